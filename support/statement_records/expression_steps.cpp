/*
 * Rebuilds the token records of an expression while its operators are met one by one. Values lie
 * back to back on VESK, each described by a type (VTSK), a length (VELSK) and a form (ECSK);
 * pending operators lie likewise on OESK, with their names in OPSK and lengths in OELSK. zprwof
 * assembles function calls, zprwou and zprwob apply prefix and binary operators, and zprwoe closes
 * begin-end pairs. Operands are found by counting back from the tops, so lengths and tops have to
 * agree after each step. zptoix stands apart and marks the numbers that a stretch of tokens uses.
 */
#include "statement_records/expression_steps.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "statement_records/stack_groups.h"
#include "statement_records/token_records.h"
#include "statement_records/units1.h"
#include "statement_records/zpkxim.h"
#include "statement_records/zpstack.h"

namespace {

using zpstack::st;
using records = std::vector<std::string>;

bool steps_is(std::string_view text, std::string_view word) { return vx::rtrim(text) == word; }
bool in(char c, std::string_view letters) { return letters.find(c) != std::string_view::npos; }
// An empty entry gives a blank, which is in none of the letter lists, so the form checks refuse
// it.
char steps_letter(std::string_view s) { return s.empty() ? ' ' : s[0]; }
// Trailing blanks of the operator are ignored, so "R+    " finds "R+".
template <std::size_t N>
bool steps_one_of(const std::array<std::string_view, N>& list, std::string_view op) {
  return std::find(list.begin(), list.end(), vx::rtrim(op)) != list.end();
}

// The switches of the translator are not built: a call with one on is an
// internal error of the step.
bool switches_off(int32_t codemode, int32_t intmode, std::string_view name, vx::fstr errmes) {
  if (codemode == 0 && intmode == 0 && zprw::st.arefixing == 0) return true;
  vx::interr(errmes, "E-Code, integer or fix switch set", name);
  return false;
}

// The tops of the stacks within their capacities.
bool tops_sound(std::string_view name, vx::fstr errmes) {
  // Run before the steps index by these tops. Empty stacks pass, so a step that needs values or an
  // operator tests for them itself.
  if (st.tpvtsk >= 0 && st.tpvtsk <= st.mmvtsk && st.tpopsk >= 0 && st.tpopsk <= st.mmopsk && st.tpvesk >= 0 &&
      st.tpvesk <= st.mmvesk && st.tpoesk >= 0 && st.tpoesk <= st.mmoesk)
    return true;
  vx::interr(errmes, "E-Stack top beyond its capacity", name);
  return false;
}

// The records of one token, encoded apart from the stacks (a token of at
// most 128 characters takes at most 43 records).
bool token(std::string_view tktp, std::string_view text, records& out, std::string_view name, vx::fstr errmes) {
  constexpr int32_t room = 48;
  // Encoded in a scratch array because the stacks still hold operands that have yet to be copied.
  // The records are appended to OUT, so the order of the calls is the order of the text.
  vx::TextArr tmp(room, 4);
  int32_t n = 0;
  zpttk0(0, room, "TOKEN", tmp, 1, tktp, 0, text, n, 0, errmes);
  if (vx::passup(errmes, name)) return false;
  for (int32_t i = 1; i <= n; ++i) out.emplace_back(tmp(i));
  return true;
}

// Appends records FIRST..LAST of the stack A.
bool take(const vx::TextArr& a, int64_t first, int64_t last, records& out, std::string_view name, vx::fstr errmes) {
  // A value without records gives LAST = FIRST - 1, which is valid and adds nothing.
  if (last < first) return true;
  if (first < 1 || last > a.size()) {
    vx::interr(errmes, "E-Records outside the stack", name);
    return false;
  }
  // The records are copied, not moved: the result is later written over the same positions.
  for (int64_t p = first; p <= last; ++p) out.emplace_back(a(p).substr(0, 4));
  return true;
}

// Writes R on VESK from position START (growing VESK to twice the need
// first) and makes its last record the top.
bool put_values(int32_t start, const records& r, std::string_view name, vx::fstr errmes) {
  // Three records from position 5 end at 7. With no records the last position is START - 1, so the
  // top drops to just below the place of the result.
  const int64_t last = int64_t{start} + static_cast<int64_t>(r.size()) - 1;
  if (start < 1) {
    vx::interr(errmes, "E-Records outside the stack", name);
    return false;
  }
  if (last > st.mmvesk) {
    vxstk::grow(last, zpstack::zpavek, name, errmes);
    if (vx::isE(errmes)) return false;
  }
  for (std::size_t i = 0; i < r.size(); ++i) st.vesk(start + static_cast<int64_t>(i)).set(r[i]);
  st.tpvesk = static_cast<int32_t>(last);
  return true;
}

// The operator on top of OPSK: its number of records, within OESK.
bool top_operator(int32_t& nop, std::string_view name, vx::fstr errmes) {
  // Needs at least one operator on OPSK, which the callers test first. An operator may have no
  // records.
  nop = st.oelsk(st.tpopsk);
  if (nop >= 0 && nop <= st.tpoesk) return true;
  vx::interr(errmes, "E-Operator records outside OESK", name);
  return false;
}

// Takes the top operator off the stacks.
void pop_operator(int32_t nop) {
  // Only the tops move; the operator's records stay in OESK until something is written over them,
  // so they must be copied before this call if they are wanted.
  st.tpoesk -= nop;
  --st.tpopsk;
}

// Grows the value descriptions or the operator stack before a push.
bool room_for_value(std::string_view name, vx::fstr errmes) {
  if (st.tpvtsk < st.mmvtsk) return true;
  vxstk::grow(int64_t{st.tpvtsk} + 1, zpstack::zpavtk, name, errmes);
  return !vx::isE(errmes);
}

}  // namespace

// Walks the tokens from RDSTART and sets MARK at the number of each token of type KIND. A number
// that occurs twice is simply marked again. The range is tested after a token has been handled, so
// at least one token is read, and one that begins within the range counts even if its records run
// past RDEND.
void zptoix(int32_t unit, int32_t dim, const vx::TextArr& rec, int32_t rdstart, int32_t rdend, std::string_view kind,
            std::string_view mark, int32_t count, vx::TextArr& marks, vx::fstr errmes) {
  constexpr std::string_view name = "ZPTOIX";
  vx::ftext tktp(2), tkop(6), tkcha(128);
  int32_t tkint = 0, tkoff = 0, tkchal = 0, next = 0;
  // A number has to fit both COUNT and the array: with a count of 10 and 8 places, 9 is refused
  // and not written outside the array.
  const int64_t limit = std::min<int64_t>(count, marks.size());
  for (int32_t pos = rdstart;; pos = next) {
    zpnxpt(unit, dim, rec, pos, dim, next, tktp, tkint, tkop, tkoff, tkcha, tkchal, errmes);
    if (vx::passup(errmes, name)) return;
    // The token type is a fixed field of two characters, so KIND is padded to the same width
    // before the comparison.
    if (tktp.view() == vx::padded(kind, 2)) {
      if (tkint < 1 || tkint > limit) {
        vxpger(0);
        if (units1::st.infun > 0) vxpger(units1::st.infun);
        return vx::fail(errmes, "E-TKINT out of range", name);
      }
      marks(tkint).set(mark);
    }
    if (next > rdend) return;
  }
}

// Replaces the two top values A and B (B on top) and the top operator by one value. The operands
// are checked first, then zeros and ones are simplified away, and what remains is written as A,
// operator, B with the brackets it needs. On a division by zero ZEROHIT becomes 1; if ZEROERR is 0
// there is no error message and the stacks are left as they were, so the caller has to look at
// ZEROHIT.
void zprwob(std::string_view op, int32_t zeroerr, int32_t& zerohit, int32_t codemode, int32_t intmode,
            vx::fstr errmes) {
  constexpr std::string_view name = "ZPRWOB";
  constexpr std::array<std::string_view, 17> binary{"*",  "/",  "SM", "R+", "R-", "V+",  "V-", "^", "LT",
                                                    "LE", "GT", "GE", "NE", "EQ", "AND", "OR", ":="};
  constexpr std::array<std::string_view, 6> comparisons{"LT", "LE", "GT", "GE", "NE", "EQ"};
  zerohit = 0;
  if (!switches_off(codemode, intmode, name, errmes)) return;
  const std::string_view o = vx::rtrim(op);
  if (!steps_one_of(binary, o)) return vx::interr(errmes, "E-UNEXPECTED OPERATION [2]:" + vx::padded(op, 6), name);
  if (!tops_sound(name, errmes)) return;
  if (st.tpvtsk < 2 || st.tpopsk < 1) return vx::interr(errmes, "E-TOO FEW VALUES ON STACK", name);
  int32_t nop = 0;
  if (!top_operator(nop, name, errmes)) return;

  const int32_t t = st.tpvesk, k1 = st.tpvtsk - 1, k2 = st.tpvtsk;
  const int32_t lv1 = st.velsk(k1), lv2 = st.velsk(k2);
  const char vt1 = steps_letter(st.vtsk(k1)), vt2 = steps_letter(st.vtsk(k2));
  const char ec1 = steps_letter(st.ecsk(k1)), ec2 = steps_letter(st.ecsk(k2));

  // The types each operation takes.
  bool typed = false;
  // The letters are r for a real value, v for a vector, l for a condition, 0 and z for a real and
  // a vector zero, and 1 for a real value known to be one. The zeros have no records on VESK.
  if (o == "V+" || o == "V-")
    typed = in(vt1, "vz") && in(vt2, "vz");
  else if (o == "SM")
    typed = vt1 == 'r' && in(vt2, "vz");
  else if (o == ":=")
    typed = vt1 == 'r' ? in(vt2, "r01") : vt1 == 'v' ? in(vt2, "vzr") : true;
  else if (o == "AND" || o == "OR")
    typed = vt1 == 'l' && vt2 == 'l';
  else
    typed = in(vt1, "r01") && in(vt2, "r01");
  if (!typed) {
    vxto2i("LV1=%i, LV2=%i", "\\x", lv1, lv2, errmes);
    if (vx::passup(errmes, name)) return;
    // The lengths have not been checked yet, so the start of the listing is held at 1 or above.
    const int64_t first = std::max<int64_t>(int64_t{t} - lv1 - lv2 + 1, 1);
    for (int64_t p = first; p <= t; ++p) {
      vxto1("VESK(%i)=\"%t\"", st.vesk(p).view().substr(0, 4), static_cast<int32_t>(p), errmes);
      if (vx::passup(errmes, name)) return;
    }
    vxto1(" ZPRWOB. OP=\"%t\"", op, 0, errmes);
    vxto2c(" ZPRWOB. VT1=\"%t\", VT2=\"%t\"", "\\x", std::string(1, vt1), std::string(1, vt2), errmes);
    if (vx::passup(errmes, name)) return;
    return vx::interr(errmes, "E-Unexpected value types", name);
  }
  // The form decides on brackets below: products and AND give s, comparisons and closed pairs give
  // t, and sums give w, the loosest, which needs brackets inside a product.
  if (!in(ec1, "stw") || !in(ec2, "stw")) return vx::interr(errmes, "E-unexpected expression complexity", name);
  if (o == "AND" && (ec1 == 'w' || ec2 == 'w')) return vx::interr(errmes, "E-Unexpected EC for AND", name);
  if ((in(vt2, "z0") && lv2 != 0) || (in(vt1, "z0") && lv1 != 0)) return vx::interr(errmes, "E-length error", name);
  // The sum is formed in 64 bits, so that two large lengths cannot overflow. Once it passes, the
  // first record of A is at position 1 or later.
  if (lv1 < 0 || lv2 < 0 || int64_t{lv1} + lv2 > t) return vx::interr(errmes, "E-LV error", name);

  // With the top at 10 and lengths 3 and 2, A starts at 6 and B at 9: A has records 6 to 8, B has
  // 9 and 10.
  const int32_t a0 = t - lv1 - lv2 + 1, b0 = t - lv2 + 1;
  // The result in A's place: its type, records and form.
  auto finish = [&](char type, const records& r, char form) {
    // The records go first, because growing VESK can fail and the descriptions then stay
    // unchanged. R must be complete by now, since this writes over both operands.
    if (!put_values(a0, r, name, errmes)) return;
    st.vtsk(k1).set(std::string(1, type));
    st.velsk(k1) = static_cast<int32_t>(r.size());
    st.ecsk(k1).set(std::string(1, form));
    --st.tpvtsk;
    pop_operator(nop);
  };
  records r;
  auto a_records = [&] { return take(st.vesk, a0, b0 - 1, r, name, errmes); };
  auto b_records = [&] { return take(st.vesk, b0, t, r, name, errmes); };

  // A product with a zero is that zero: both operands vanish and the result has no records.
  if ((o == "SM" && vt2 == 'z') || (o == "*" && vt2 == '0')) return finish(vt2, {}, 't');
  if (o == "/" && vt2 == '0') {
    zerohit = 1;
    if (zeroerr == 0) return;
    return vx::interr(errmes, "E-Division by zero", name);
  }
  // Must stand before the next case, which would turn zero to the power zero into 1.0.
  if (o == "^" && vt1 == '0' && vt2 == '0')
    return vx::fail(errmes, "E-Zero raised to the power zero is undefined", name);
  if (o == "^" && vt2 == '0') {
    if (!token("rc", "1.0", r, name, errmes)) return;
    return finish('1', r, 't');
  }
  // Division of zero by zero does not get here, as a zero divisor was dealt with above.
  if (vt1 == '0' && (o == "*" || o == "/")) return finish('0', {}, 't');
  // B changes nothing here, as in X + 0, X * 1 or X ^ 1, and 1 ^ X is 1, so A is kept with its
  // type and form.
  if ((vt2 == '0' && (o == "R+" || o == "R-")) || (vt2 == '1' && (o == "*" || o == "/")) ||
      (vt2 == 'z' && (o == "V+" || o == "V-")) || (o == "^" && (vt1 == '1' || vt2 == '1'))) {
    if (!a_records()) return;
    return finish(vt1, r, ec1);
  }
  // The same for a neutral A. Subtraction is missing because 0 - X needs a sign, which the general
  // combination writes.
  if ((vt1 == '0' && o == "R+") || (vt1 == '1' && o == "*") || (vt1 == 'z' && o == "V+")) {
    if (!b_records()) return;
    return finish(vt2, r, ec2);
  }
  // The zero on the right has no records, so a 0.0 token is written for it, giving X := 0.0. The
  // result keeps the type and form of A.
  if (o == ":=" && in(vt2, "0z")) {
    if (!a_records() || !take(st.oesk, st.tpoesk - nop + 1, st.tpoesk, r, name, errmes) ||
        !token("rc", "0.0", r, name, errmes))
      return;
    return finish(vt1, r, ec1);
  }

  // The general combination.
  const bool comparison = steps_one_of(comparisons, o);
  const bool negation = (o == "R-" && vt1 == '0') || (o == "V-" && vt1 == 'z');
  char form = 'w';
  // A loose operand is bracketed after the minus sign, so its negation counts as t; a negated
  // product stays s.
  if (negation)
    form = ec2 == 's' ? 's' : 't';
  else if (o == "*" || o == "SM" || o == "AND")
    form = 's';
  else if (comparison)
    form = 't';
  else if (o == "/") {
    // The form of a quotient is a setting of the translator, so it decides whether a later product
    // puts the quotient in brackets.
    form = steps_letter(st.divisionecskchar.view());
    if (form != 's' && form != 'w')
      return vx::interr(errmes, "E-Unexpected value for DivisionECSKChar:" + std::string(1, form), name);
  }
  // V+, := and the logical operators keep the type of A.
  char type = vt1;
  if (o == "SM" || o == "V-")
    type = 'v';
  else if (o == "*" || o == "/" || o == "^" || o == "R+" || o == "R-")
    type = 'r';
  else if (comparison)
    type = 'l';

  // The left side of a product or quotient needs brackets if it is loose: X + Y times Z becomes (X
  // + Y) * Z. A power puts both sides in brackets whatever their form.
  const bool bracket_a = o == "^" || ((o == "SM" || o == "*" || o == "/") && ec1 == 'w');
  // The right side is stricter. X - (Y + Z) without brackets would read as X - Y + Z, and X / (Y *
  // Z) as X / Y * Z, so minus brackets a sum and division also brackets a product.
  const bool bracket_b = o == "^" || ((o == "SM" || o == "*" || o == "R-" || o == "V-") && ec2 == 'w') ||
                         (o == "/" && (ec2 == 'w' || ec2 == 's'));
  if (bracket_a && !token("op", "(", r, name, errmes)) return;
  // A zero A is written as 0, as in 0 LT X, except before a minus, where the sign RN alone takes
  // its place. A vector zero adds nothing through its empty range.
  if (vt1 == '0') {
    if (o != "R-" && !token("rc", "0", r, name, errmes)) return;
  } else if (!a_records()) {
    return;
  }
  if (bracket_a && !token("op", ")", r, name, errmes)) return;
  bool written = true;
  // The SM step gives form s to a vector that begins with its real factor. An operator in front of
  // it therefore meets a real value: R SM (S SM V) is written R * S SM V, and a minus becomes RN
  // instead of VN.
  if (o == "SM" && ec2 == 's')
    written = token("op", "*", r, name, errmes);
  else if (o == "R-" && vt1 == '0')
    written = token("op", "RN", r, name, errmes);
  else if (o == "V-" && vt1 == 'z')
    written = token("op", ec2 == 's' ? "RN" : "VN", r, name, errmes);
  else
    written = take(st.oesk, st.tpoesk - nop + 1, st.tpoesk, r, name, errmes);
  if (!written) return;
  if (bracket_b && !token("op", "(", r, name, errmes)) return;
  // Only a comparison reaches this with a zero B; the other operators that admit one were settled
  // above.
  if (vt2 == '0') {
    if (!token("rc", "0", r, name, errmes)) return;
  } else if (!b_records()) {
    return;
  }
  if (bracket_b && !token("op", ")", r, name, errmes)) return;
  finish(type, r, form);
}

// Takes the end records from VESK when UNIT is 0. The array read is then the stack being
// rewritten, which works because the end records are copied out before anything is written.
void zprwoe(std::string_view topop, std::string_view tkop, int32_t unit, int32_t tkpos, int32_t nxtpos,
            int32_t& bodystart, int32_t codemode, int32_t intmode, vx::fstr errmes) {
  zprwoe(topop, tkop, unit, st.vesk, tkpos, nxtpos, bodystart, codemode, intmode, errmes);
}

// Closes a begin-end pair: the records of the top operator, the top value and the end records
// become one value in the place of the old one. Two cases differ. ECOND moves the condition to the
// operator below and leaves no value, and round brackets around anything but a condition are
// dropped.
void zprwoe(std::string_view topop, std::string_view tkop, int32_t unit, const vx::TextArr& rec, int32_t tkpos,
            int32_t nxtpos, int32_t& bodystart, int32_t codemode, int32_t intmode, vx::fstr errmes) {
  constexpr std::string_view name = "ZPRWOE";
  struct pair {
    std::string_view begin, end, types;
  };
  // The begin-end pairs with the value types each admits ("*": any).
  constexpr std::array<pair, 15> pairs{{{"BEQ", "EEQ", "vzr"},
                                        {"BUD", "EUD", "r0"},
                                        {"BFM", "EFM", "r0"},
                                        {"BBS", "EBS", "*"},
                                        {"RSUM", "ESUM", "r01"},
                                        {"VSUM", "ESUM", "vz"},
                                        {"ALL", "EALL", "vrz01"},
                                        {"BCOND", "ECOND", "l"},
                                        {"(", ")", "vrz01l"},
                                        {"BFARG", "EFARG", "r01"},
                                        {"BCE", "ECE", "r01zv"},
                                        {"BCE", "ESUM", "r01zv"},
                                        {"RPROD", "EPROD", "r"},
                                        {"MAXS", "EMAXS", "r"},
                                        {"MINS", "EMINS", "r"}}};
  if (!switches_off(codemode, intmode, name, errmes)) return;
  const std::string_view b = vx::rtrim(topop), e = vx::rtrim(tkop);
  const pair* found = nullptr;
  for (const pair& p : pairs)
    if (p.begin == b && p.end == e) found = &p;
  if (found == nullptr) return vx::interr(errmes, "E-UNEXPECTED OPERATIONS", name);
  if (!tops_sound(name, errmes)) return;
  if (st.tpvtsk < 1 || st.tpopsk < 1) return vx::interr(errmes, "E-TOO FEW VALUES", name);
  int32_t nop = 0;
  if (!top_operator(nop, name, errmes)) return;

  const int32_t t = st.tpvesk, k = st.tpvtsk;
  const int32_t lv = st.velsk(k);
  const char vt = steps_letter(st.vtsk(k)), ec = steps_letter(st.ecsk(k));
  if (found->types != "*" && !in(vt, found->types)) {
    vxto1("ZPRWOE. VT=\"%t\"", std::string(1, vt), 0, errmes);
    vxto2c("ZPRWOE. TOPOP=\"%t\", TKOP=\"%t\"", "\\x", topop, tkop, errmes);
    if (vx::passup(errmes, name)) return;
    return vx::interr(errmes, "E-UNEXPECTED VALUE TYPE: " + std::string(1, vt), name);
  }
  if (!in(ec, "stw")) return vx::interr(errmes, "E-Unexpected expression complexity", name);
  if (in(vt, "z0") && lv != 0) return vx::interr(errmes, "E-length mismatch", name);
  if (lv < 0 || lv > t) return vx::interr(errmes, "E-length mismatch", name);

  // The end records, taken before anything moves: the single token ECE for
  // a conditional expression closed by ESUM, else the end operation's own.
  records end;
  if (b == "BCE" && e == "ESUM") {
    if (!token("op", "ECE", end, name, errmes)) return;
    tsteqi(static_cast<int32_t>(end.size()), 1, "E 1 210", errmes);
    if (vx::passup(errmes, name)) return;
  } else {
    // NXTPOS is the position after the end operation: 150 and 151 give one record, and equal
    // positions give none.
    if (nxtpos < tkpos) return vx::interr(errmes, "E-Unexpected TKPOS, NXTPOS", name);
    if (unit == 0) {
      if (!take(rec, tkpos, int64_t{nxtpos} - 1, end, name, errmes)) return;
    } else {
      vx::ftext record(4);
      for (int32_t p = tkpos; p < nxtpos; ++p) {
        zpgtrc(unit, p, record, errmes);
        if (vx::passup(errmes, name)) return;
        end.push_back(record.str());
      }
    }
  }
  const auto nend = static_cast<int32_t>(end.size());

  if (e == "ECOND") {
    constexpr std::array<std::string_view, 7> owners{"ALL", "VSUM", "RSUM", "RPROD", "MAXS", "MINS", "BCE"};
    // The operator below BCOND will carry the condition, so it must be one that can have one.
    if (st.tpopsk < 2 || !steps_one_of(owners, st.opsk(st.tpopsk - 1)))
      return vx::interr(errmes, "E-Unexp OPSK at ECOND", name);
    // The records of BCOND already lie on OESK directly behind those of the owner. Adding the
    // condition and the end records there makes one unbroken run, and nothing has to be shifted.
    records fold;
    if (!take(st.vesk, int64_t{t} - lv + 1, t, fold, name, errmes)) return;
    fold.insert(fold.end(), end.begin(), end.end());
    const int64_t need = int64_t{st.tpoesk} + static_cast<int64_t>(fold.size());
    if (need > st.mmoesk) {
      vxstk::grow(need, zpstack::zpaoek, name, errmes);
      if (vx::isE(errmes)) return;
    }
    for (std::size_t i = 0; i < fold.size(); ++i) st.oesk(st.tpoesk + 1 + static_cast<int64_t>(i)).set(fold[i]);
    st.tpoesk = static_cast<int32_t>(need);
    --st.tpopsk;
    // TPOPSK has just been lowered, so this is the owner's length. An owner of 3 records, BCOND
    // with 1, a condition of 3 and ECOND with 1 give 8. The general pop is not used here because
    // the records of BCOND must stay on OESK.
    st.oelsk(st.tpopsk) += nop + lv + nend;
    --st.tpvtsk;
    st.tpvesk -= lv;
    return;
  }
  // A bracketed, summed or conditional zero is still zero, so the pair is dropped and the value
  // goes on without records.
  if (in(vt, "z0") && (e == ")" || e == "ESUM" || e == "ECE")) {
    st.ecsk(k).set("t");
    return pop_operator(nop);
  }
  // The form is kept, so brackets come back where they are needed: (X + Y) stays w, and a
  // following product brackets it again. A condition falls through and keeps its brackets as
  // written.
  if (e == ")" && vt != 'l') return pop_operator(nop);

  records r;
  if (!take(st.oesk, st.tpoesk - nop + 1, st.tpoesk, r, name, errmes)) return;
  // A constant without records gets a token of its own, so that the pair does not close around an
  // empty body.
  if (lv == 0 && (vt == '0' || vt == '1')) {
    if (!token("rc", vt == '0' ? "0" : "1", r, name, errmes)) return;
  } else if (!take(st.vesk, int64_t{t} - lv + 1, t, r, name, errmes)) {
    return;
  }
  r.insert(r.end(), end.begin(), end.end());
  // The value is the topmost one and can grow in place. With the top at 10, a length of 3, one
  // operator record and one end record, the result runs from 8 to 12.
  if (!put_values(t - lv + 1, r, name, errmes)) return;
  st.velsk(k) = static_cast<int32_t>(r.size());
  char type = vt;
  // Once enclosed, a constant has records and must no longer be simplified as 0 or 1, so it
  // becomes an ordinary real value. For the same reason a vector zero closed by EEQ or EALL
  // becomes v.
  if (vt == '0' || vt == '1') type = 'r';
  if (vt == 'z' && (e == "EEQ" || e == "EALL")) type = 'v';
  st.vtsk(k).set(std::string(1, type));
  st.ecsk(k).set("t");
  // The begin records now stand in front of the body on VESK, so the start of the body moves up by
  // their number.
  if (e == "EEQ" || e == "EUD" || e == "EALL") bodystart += nop;
  pop_operator(nop);
}

// Applies a sign or NOT to the top value, which stays in its slot and grows by the prefix and any
// brackets.
void zprwou(std::string_view op, int32_t codemode, int32_t intmode, vx::fstr errmes) {
  constexpr std::string_view name = "ZPRWOU";
  constexpr std::array<std::string_view, 5> prefix{"RP", "RN", "VP", "VN", "NOT"};
  // An error of the step: the records of the top value listed first, then
  // the box and ERRMES.
  auto fail = [&](const std::string& message) {
    const int32_t k = st.tpvtsk;
    // Some calls come before the tops have been checked, so the listing has its own test that the
    // entry exists.
    if (k >= 1 && k <= st.mmvtsk && st.tpvesk <= st.mmvesk) {
      const int64_t first = std::max<int64_t>(int64_t{st.tpvesk} - st.velsk(k) + 1, 1);
      for (int64_t p = first; p <= st.tpvesk; ++p) {
        vxto1("VESK(%i)=\"%t\"", st.vesk(p).view().substr(0, 4), static_cast<int32_t>(p), errmes);
        if (vx::passup(errmes, name)) return;
      }
    }
    vx::interr(errmes, message, name);
  };
  if (codemode != 0 || intmode != 0 || zprw::st.arefixing != 0) return fail("E-Code, integer or fix switch set");
  const std::string_view o = vx::rtrim(op);
  if (!steps_one_of(prefix, o)) return fail("E-UNEXPECTED OPERATION [2]:" + vx::padded(op, 6));
  if (!tops_sound(name, errmes)) return;
  if (st.tpvtsk < 1 || st.tpopsk < 1) return fail("E-TOO FEW VALUES ON STACK");
  const int32_t nop = st.oelsk(st.tpopsk);
  if (nop < 0 || nop > st.tpoesk) return fail("E-Operator records outside OESK");

  const int32_t t = st.tpvesk, k = st.tpvtsk;
  const int32_t lv = st.velsk(k);
  const char vt = steps_letter(st.vtsk(k)), ec = steps_letter(st.ecsk(k));
  const std::string vts(1, vt);
  if (o == "RP" || o == "RN") {
    if (!in(vt, "r01")) {
      vxtol("AreFixing", zprw::st.arefixing, errmes);
      vxto2c("VT=\"%t\", OP=\"%t\"", "\\x", vts, op, errmes);
      if (vx::passup(errmes, name)) return;
      return fail("E-UNEXPECTED VALUE TYPE FOR REAL OPERATION [2]:" + vts);
    }
  } else if (o == "VP" || o == "VN") {
    if (!in(vt, "vz")) return fail("E-UNEXPECTED VALUE TYPE FOR VECTOR OPERATION:" + vts);
  } else if (vt != 'l') {
    return fail("E-UNEXPECTED VALUE TYPE FOR LOGICAL OPERATION:" + vts);
  }
  if (!in(ec, "tsw")) return fail("E-Unexpected expression complexity");
  if (in(vt, "z0") && lv != 0) return fail("E-length error");
  if (lv < 0 || lv > t) return fail("E-length error");

  // A plus sign changes nothing and the negative of a zero is that zero, so just the operator is
  // taken off.
  if (vt == 'z' || o == "RP" || o == "VP" || (o == "RN" && vt == '0')) return pop_operator(nop);

  records r;
  // A loose value needs brackets after a sign: minus X + Y has to become -(X + Y).
  const bool bracket = ec == 'w' && o != "NOT";
  // A vector of form s begins with a real factor, so the sign before it is the real one, as in
  // zprwob.
  if (o == "VN" && ec == 's') {
    if (!token("op", "RN", r, name, errmes)) return;
  } else if (!take(st.oesk, st.tpoesk - nop + 1, st.tpoesk, r, name, errmes)) {
    return;
  }
  if (bracket && !token("op", "(", r, name, errmes)) return;
  if (!take(st.vesk, int64_t{t} - lv + 1, t, r, name, errmes)) return;
  if (bracket && !token("op", ")", r, name, errmes)) return;
  if (!put_values(t - lv + 1, r, name, errmes)) return;
  st.velsk(k) = static_cast<int32_t>(r.size());
  if (o == "NOT") {
    if (ec != 't') return fail("E-NOT only applies to t");
  } else {
    // A loose value has just been bracketed and counts as t from here on; s and t stay. The type
    // becomes r even for a value of one, since its negative must not be simplified as 1.
    if (ec == 'w') st.ecsk(k).set("t");
    st.vtsk(k).set(o == "RN" ? "r" : "v");
  }
  pop_operator(nop);
}

// Assembles a function call on VESK one token at a time, with STATE telling which token may come
// next. The name leads from 1 to 6, "(" to 7, and BFARG back to 1 for the argument's own tokens.
// The caller must set 8 once the argument is closed; a comma then returns to 7 and ")" ends the
// call with 2. Calls can nest, because a function name is also accepted in state 1 inside an
// argument.
void zprwof(int32_t& state, std::string_view tktp, std::string_view tkop, std::string_view func, int32_t funclen,
            int32_t codemode, int32_t intmode, vx::fstr errmes) {
  constexpr std::string_view name = "ZPRWOF";
  auto& k = zpkxim::st;
  if (!switches_off(codemode, intmode, name, errmes)) return;
  if (!tops_sound(name, errmes)) return;
  int32_t n = 0;
  if (state == 1) {
    if (!steps_is(tktp, "fn")) return vx::interr(errmes, "E-Expected function", name);
    const std::string_view text = func.substr(0, static_cast<std::size_t>(std::clamp<int32_t>(funclen, 0, 128)));
    zpttk(0, st.mmvesk, "MMVESK", st.vesk, st.tpvesk + 1, "fn", 0, text, n, errmes);
    if (vx::passup(errmes, name)) return;
    // The name is already written, but above the top. If this fails, the tops are unchanged and
    // the stacks hold what they held before.
    if (!room_for_value(name, errmes)) return;
    st.tpvesk += n;
    ++st.tpvtsk;
    // Type f and a blank form keep the unfinished call from being used as an operand: the other
    // steps refuse that form.
    st.vtsk(st.tpvtsk).set("f");
    st.velsk(st.tpvtsk) = n;
    st.ecsk(st.tpvtsk).set(" ");
    state = 6;
    if (k.tpfskzprwof >= k.mmfskzprwof) {
      // Capacities grow as 0, 3, 12, 39; the added 3 makes the first step work from an empty
      // stack. A negative result means that the size wanted is too large.
      const int32_t more = vxstk::fits(3 * int64_t{k.mmfskzprwof} + 3);
      if (more < 0) {
        vxaerr(5014, errmes);
        return peretm(name, errmes);
      }
      zpkxim::zpafskzprwof(k.mmfskzprwof == 0 ? "p" : "d", more, k.tpfskzprwof + 1, errmes);
      if (vx::passup(errmes, name)) return;
    }
    ++k.tpfskzprwof;
    k.fnskzprwof(k.tpfskzprwof).set(func.substr(0, std::min<std::size_t>(func.size(), 12)));
    k.fnvtskzprwof(k.tpfskzprwof).set(" ");
    k.fnnaskzprwof(k.tpfskzprwof) = 0;
    return;
  }
  if (state != 6 && state != 7 && state != 8) return vx::interr(errmes, "E-Unexpected state", name);
  if (!steps_is(tktp, "op")) {
    vxto1("STATE=%i, TKTP=\"%t\"", tktp, state, errmes);
    if (vx::passup(errmes, name)) return;
    return vx::interr(errmes, "E-Expected operator", name);
  }
  const std::string_view o = vx::rtrim(tkop);
  if (state == 7 && o == "BFARG") {
    if (st.tpopsk >= st.mmopsk) {
      // Doubling alone would leave an empty stack at 0, so one more than the present top is the
      // minimum: 0 becomes 1 and 4 becomes 8.
      const int32_t more = vxstk::fits(std::max<int64_t>(2 * int64_t{st.tpopsk}, int64_t{st.tpopsk} + 1));
      if (more < 0) {
        vxaerr(5014, errmes);
        return peretm(name, errmes);
      }
      zpstack::zpaopk("d", more, st.tpopsk + 1, errmes);
      if (vx::passup(errmes, name)) return;
    }
    zpttk(0, st.mmoesk, "MMOESK", st.oesk, st.tpoesk + 1, "op", 0, "BFARG", n, errmes);
    if (vx::passup(errmes, name)) return;
    // BFARG goes on the operator stack, so that zprwoe can close the argument when EFARG arrives.
    ++st.tpopsk;
    st.opsk(st.tpopsk).set("BFARG");
    st.oelsk(st.tpopsk) = n;
    st.tpoesk += n;
    state = 1;
    return;
  }
  if (state == 6 && o == "(") {
    if (st.tpvtsk < 1) return vx::interr(errmes, "E-Expected TPVTSK at least 1", name);
    zpttk(0, st.mmvesk, "MMVESK", st.vesk, st.tpvesk + 1, "op", 0, "(", n, errmes);
    if (vx::passup(errmes, name)) return;
    // The bracket belongs to the function value, which is on top as long as no argument has been
    // pushed, so its length grows with the top.
    st.velsk(st.tpvtsk) += n;
    st.tpvesk += n;
    state = 7;
    return;
  }
  if (state == 8 && (o == "," || o == ")")) {
    if (st.tpvtsk < 2) return vx::interr(errmes, "E-Expected TPVTSK at least 2", name);
    zpttk(0, st.mmvesk, "MMVESK", st.vesk, st.tpvesk + 1, "op", 0, o, n, errmes);
    if (vx::passup(errmes, name)) return;
    st.tpvesk += n;
    --st.tpvtsk;
    // The function, the argument and the separator already lie side by side on VESK, so joining
    // them is a matter of lengths: 3 and 4 with a one-record comma make 8. TPVTSK was lowered
    // first, so the entry above it is still the argument.
    st.velsk(st.tpvtsk) += st.velsk(st.tpvtsk + 1) + n;
    if (o == ",") {
      state = 7;
      return;
    }
    // The finished call is an ordinary real value that needs no brackets.
    st.vtsk(st.tpvtsk).set("r");
    st.ecsk(st.tpvtsk).set("t");
    state = 2;
    // The stack of names has one entry for each open call, so the call that ends here must still
    // have its own.
    if (k.tpfskzprwof <= 0) {
      vxto1("\\n  tpfskZPRWOF=%i", " ", k.tpfskzprwof, errmes);
      if (vx::passup(errmes, name)) return;
      return vx::interr(errmes, "E-Expect tpfskZPRWOF>0 at end of a function", name);
    }
    --k.tpfskzprwof;
    return;
  }
  vxto1("STATE=%i, TKOP=\"%t\"", tkop, state, errmes);
  if (vx::passup(errmes, name)) return;
  vx::interr(errmes, "E-Unexpected operator for this state", name);
}
