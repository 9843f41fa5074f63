/*
 * Stores statement tokens as runs of four-character records and reads them back, in a memory array
 * with UNIT 0 or through a record unit above 0. For writing, zpttk sees to the room and zpttk0
 * lays out the records. For reading, zpnxpt2 picks the type from the first character and leaves
 * the payload to zpnxti or zpnxtc; zpnxt4 builds on it to gather arguments, sets and mappings, and
 * the outer variants rename operators. Positions count from 1, and errors travel in ERRMES, which
 * has to be checked before the outputs are used.
 */
#include "statement_records/token_records.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "statement_records/stack_groups.h"
#include "statement_records/zpstack.h"

namespace {

struct token_kinds {
  std::string_view tktp;
  char code;
};
// The types with an integer payload, then those with a text payload.
constexpr std::array<token_kinds, 15> integer_kinds{{{"rv", 'C'},
                                                     {"ar", 'A'},
                                                     {"vv", 'V'},
                                                     {"ln", 'F'},
                                                     {"st", 'S'},
                                                     {"in", 'I'},
                                                     {"el", 'E'},
                                                     {"jn", 'J'},
                                                     {"os", 'o'},
                                                     {"i*", 'i'},
                                                     {"j*", 'j'},
                                                     {"ex", 'e'},
                                                     {"df", 'd'},
                                                     {"mp", 'm'},
                                                     {"np", 'n'}}};
constexpr std::array<token_kinds, 6> text_kinds{
    {{"op", 'O'}, {"rc", 'R'}, {"fn", 'f'}, {"hd", 'H'}, {"lg", 'L'}, {"$p", 'p'}}};

// The codes as the reader takes them: J, j and n carry an offset record.
constexpr std::array<token_kinds, 14> integer_codes{{{"in", 'I'},
                                                     {"in", 'J'},
                                                     {"i*", 'i'},
                                                     {"i*", 'j'},
                                                     {"el", 'E'},
                                                     {"st", 'S'},
                                                     {"vv", 'V'},
                                                     {"ar", 'A'},
                                                     {"rv", 'C'},
                                                     {"ln", 'F'},
                                                     {"ex", 'e'},
                                                     {"df", 'd'},
                                                     {"mp", 'm'},
                                                     {"mp", 'n'}}};
constexpr std::array<token_kinds, 7> text_codes{
    {{"op", 'O'}, {"op", 'X'}, {"rc", 'R'}, {"fn", 'f'}, {"hd", 'H'}, {"lg", 'L'}, {"$p", 'p'}}};

// The operator names longer than three characters, stored as code X and
// their first three letters.
constexpr std::array<std::string_view, 25> long_operators{
    "RSUM",  "VSUM",  "ESUM",  "EALL", "BREAD", "EREAD", "BWRIT", "EWRIT", "BDISP", "EDISP", "BFARG", "EFARG", "BCOND",
    "ECOND", "RPROD", "EPROD", "MAXS", "EMAXS", "MINS",  "EMINS", "ISUM",  "IPROD", "IMAXS", "IMINS", "BICE"};

constexpr int32_t max_text = 128;

template <std::size_t N>
const token_kinds* find_type(const std::array<token_kinds, N>& t, std::string_view tktp) {
  for (const token_kinds& k : t)
    if (k.tktp == tktp) return &k;
  return nullptr;
}
template <std::size_t N>
const token_kinds* find_code(const std::array<token_kinds, N>& t, char code) {
  for (const token_kinds& k : t)
    if (k.code == code) return &k;
  return nullptr;
}

// The last position a reader may take: MAXPOS, and with UNIT 0 no further
// than the array.
int32_t last_readable(int32_t unit, const vx::TextArr& rec, int32_t maxpos) {
  if (unit > 0) return maxpos;
  return static_cast<int32_t>(std::min<int64_t>(maxpos, rec.size()));
}

// Record POS of the store into OUT (four characters).
bool get(int32_t unit, const vx::TextArr& rec, int32_t pos, vx::ftext& out, std::string_view name, vx::fstr errmes) {
  if (unit > 0) {
    zpgtrc(unit, pos, out, errmes);
    return !vx::passup(errmes, name);
  }
  if (pos < 1 || pos > rec.size()) {
    vx::interr(errmes, "E-Impossible starting position", name);
    return false;
  }
  out = rec(pos).substr(0, 4);
  return true;
}

// A digit text with blanks ignored (all blanks read as 0).
bool decimal(std::string_view s, int32_t& value, vx::fstr errmes) {
  // Blanks are dropped wherever they stand, which lets zpnxti join "12" and "34  " into 1234. A
  // false result without an error in ERRMES means the text was no number, and the caller then
  // reports the record itself.
  std::string digits;
  for (char c : s)
    if (c != ' ') digits += c;
  value = 0;
  if (digits.empty()) return true;
  int32_t valid = 0;
  vxctai(digits, valid, value, errmes);
  return valid != 0 && !vx::isE(errmes);
}

void unexpected_record(std::string_view record, std::string_view name, vx::fstr errmes) {
  vx::interr(errmes, "E-Unexpected next token: \"" + std::string(record) + "\"", name);
}

// The integer forms of the operators under their real names.
void real_forms(vx::fstr tkop) {
  constexpr std::array<std::array<std::string_view, 2>, 5> renames{
      {{"ISUM", "RSUM"}, {"IPROD", "RPROD"}, {"IMAXS", "MAXS"}, {"IMINS", "MINS"}, {"BICE", "BCE"}}};
  for (const auto& r : renames)
    if (vx::rtrim(tkop.view()) == r[0]) return tkop.set(r[1]);
}

bool token_is(std::string_view text, std::string_view word) { return vx::rtrim(text) == word; }

}  // namespace

// Lays out one token from STPOS and returns its record count in NREC0. With COUNTONLY set and UNIT
// 0 it stops after the count, which zpttk uses to make room before the real write; with a unit
// above 0 the count comes back as 0.
void zpttk0(int32_t unit, int32_t dim, std::string_view dname, vx::TextArr& rec, int32_t stpos, std::string_view tktp,
            int32_t tkint, std::string_view tkcha2, int32_t& nrec0, int32_t countonly, vx::fstr errmes) {
  constexpr std::string_view name = "ZPTTK0";
  // DIM + 1 is accepted as the position behind a full array: zpttk counts a token there before it
  // grows a stack. The sum is taken in 64 bits so that the largest DIM does not overflow.
  if (unit == 0 && (stpos < 1 || static_cast<int64_t>(stpos) > int64_t{dim} + 1))
    return vx::interr(errmes, "E-Impossible starting position", name);
  const std::string_view type = vx::rtrim(tktp);
  const token_kinds* k = find_type(integer_kinds, type);
  const bool integer = k != nullptr;
  if (!integer) k = find_type(text_kinds, type);
  if (k == nullptr) return vx::interr(errmes, "E-Unexpected TKTP", name);

  // The payload text and the number of records.
  std::string payload;
  char code = k->code;
  if (integer) {
    // The bounds keep the text, sign included, to six characters: two in the first record before
    // its star and four in the second. 999999 and -99999 just fit.
    if (tkint > 999999 || tkint < -99999) return vx::interr(errmes, "E-TKINT too large", name);
    vx::ftext digits(12);
    int32_t d = 0;
    if (tkint >= 0)
      vxpitc(tkint, digits, d, errmes);
    else
      vxaitc(tkint, digits, d, errmes);
    if (vx::passup(errmes, name)) return;
    payload = digits.view().substr(0, static_cast<std::size_t>(d));
    nrec0 = d <= 3 ? 1 : 2;
  } else {
    if (tkcha2.size() > max_text) return vx::interr(errmes, "E-TKCHA2 too short", name);
    payload = type == "$p" ? " " : std::string(tkcha2);
    // An operator takes one record whatever its length, measured up to the first blank: ALL is
    // kept as "OALL", RSUM as "XRSU", and zpnxpt2 restores the rest from long_operators.
    if (type == "op") {
      const std::size_t blank = payload.find(' ');
      if ((blank == std::string::npos ? payload.size() : blank) > 3) code = 'X';
      nrec0 = 1;
    } else {
      // Rounds up to three characters a record: "12.345" needs (6 - 1) / 3 + 1 = 2, stored for
      // "rc" as "R12." and "*345". The empty text is handled apart because 0 - 1 would wrap around
      // in the unsigned size.
      nrec0 = payload.empty() ? 1 : static_cast<int32_t>((payload.size() - 1) / 3 + 1);
    }
  }

  if (unit == 0) {
    if (countonly != 0) return;
    incpar(stpos + nrec0 - 1, static_cast<int32_t>(std::min<int64_t>(dim, rec.size())), dname, errmes);
    if (vx::passup(errmes, name)) return;
  } else if (countonly != 0) {
    nrec0 = 0;
    return;
  }

  std::vector<std::string> records;
  // 1234 of type "in" becomes "I12*" and "34  ", while 123 stays in "I123". The second record
  // carries neither code nor mark, so it can only be understood when reached through the first.
  if (integer && nrec0 == 2) {
    records.push_back(std::string(1, code) + payload.substr(0, 2) + "*");
    records.push_back(vx::padded(payload.substr(2), 4));
  } else {
    records.push_back(std::string(1, code) + vx::padded(std::string_view(payload).substr(0, 3), 3));
    for (int32_t r = 1; r < nrec0; ++r)
      records.push_back(
          "*" + vx::padded(std::string_view(payload).substr(std::min<std::size_t>(3 * r, payload.size()), 3), 3));
  }
  for (int32_t r = 0; r < nrec0; ++r) {
    if (unit > 0) {
      zpptrc(unit, stpos + r, records[r], errmes);
      if (vx::passup(errmes, name)) return;
    } else {
      rec(stpos + r).set(records[r]);
    }
  }
}

void zpttk1(int32_t unit, int32_t dim, std::string_view dname, vx::TextArr& rec, int32_t stpos, std::string_view tktp,
            int32_t tkint, std::string_view tkcha2, int32_t& nrec0, vx::fstr errmes) {
  zpttk0(unit, dim, dname, rec, stpos, tktp, tkint, tkcha2, nrec0, 0, errmes);
  vx::passup(errmes, "ZPTTK1");
}

// Writes a token to the place that DNAME names. A unit above 0 goes straight to zpttk0; MMREC is
// written to REC within DIM; MMVESK and MMOESK go to the stacks in zpstack, for which REC and DIM
// are not used; another name ends in zpttk9.
void zpttk(int32_t unit, int32_t dim, std::string_view dname, vx::TextArr& rec, int32_t stpos, std::string_view tktp,
           int32_t tkint, std::string_view tkcha2, int32_t& nrec0, vx::fstr errmes) {
  constexpr std::string_view name = "ZPTTK";
  if (unit > 0) {
    zpttk0(unit, dim, dname, rec, stpos, tktp, tkint, tkcha2, nrec0, 0, errmes);
    vx::passup(errmes, name);
    return;
  }
  const std::string_view dn = vx::rtrim(dname);
  const bool values = dn == "MMVESK";
  if (dn != "MMREC" && !values && dn != "MMOESK") {
    zpttk9(unit, dim, dname, rec, stpos, tktp, tkint, tkcha2, nrec0, errmes);
    vx::passup(errmes, name);
    return;
  }
  const int32_t size = dn == "MMREC" ? dim : values ? zpstack::st.mmvesk : zpstack::st.mmoesk;
  int32_t n = 0;
  // A counting pass, needed because the length depends on the payload. With STPOS 10 and a token
  // of two records, last below is 10 + 2 - 1 = 11.
  zpttk0(unit, size, dname, rec, stpos, tktp, tkint, tkcha2, n, 1, errmes);
  if (vx::passup(errmes, name)) return;
  const int64_t last = int64_t{stpos} + n - 1;
  if (dn == "MMREC") {
    if (dim < last) {
      vxto2(" %t. STPOS=%i, NREC0=%i, DNAME=MMREC", "\\x", "ZPTTK", " ", stpos, n, errmes);
      vxto1(" But DIM=%i", " ", dim, errmes);
      if (vx::passup(errmes, name)) return;
      return vx::interr(errmes, "E-Not enough room in REC [declared in ZGPE3T?]", name);
    }
    zpttk0(unit, dim, dname, rec, stpos, tktp, tkint, tkcha2, nrec0, 0, errmes);
    vx::passup(errmes, name);
    return;
  }
  // The walker's stacks grow to twice the need.
  if (last > size) {
    vxstk::grow(last, values ? zpstack::zpavek : zpstack::zpaoek, name, errmes);
    if (vx::isE(errmes)) return;
  }
  // Stack and bound are taken from zpstack after the growth; size may still hold the bound from
  // before it, against which zpttk0 would refuse the token.
  vx::TextArr& stack = values ? zpstack::st.vesk : zpstack::st.oesk;
  zpttk0(unit, values ? zpstack::st.mmvesk : zpstack::st.mmoesk, dname, stack, stpos, tktp, tkint, tkcha2, nrec0, 0,
         errmes);
  if (vx::passup(errmes, name)) return;
  if (nrec0 != n) vx::interr(errmes, "E-NREC problem", name);
}

// Writes an index, or an index pointer with PTR set, followed by its offset if that is not 0.
// Index 4 with offset -2 gives "J4  " and "o-2 " and NREC 2; with offset 0 it is "I4  " alone, for
// which zpnxpt2 returns TKOFF 0.
void zptio(int32_t unit, int32_t dim, std::string_view dname, vx::TextArr& rec, int32_t stpos, int32_t ptr,
           int32_t tkint, int32_t offset, int32_t& nrec, vx::fstr errmes) {
  constexpr std::string_view name = "ZPTIO";
  nrec = 0;
  int32_t n = 0;
  if (offset == 0) {
    zpttk(unit, dim, dname, rec, stpos, ptr != 0 ? "i*" : "in", tkint, " ", n, errmes);
    if (vx::passup(errmes, name)) return;
    nrec = n;
    return;
  }
  zpttk(unit, dim, dname, rec, stpos, ptr != 0 ? "j*" : "jn", tkint, " ", n, errmes);
  if (vx::passup(errmes, name)) return;
  nrec = n;
  zpttk(unit, dim, dname, rec, stpos + n, "os", offset, " ", n, errmes);
  if (vx::passup(errmes, name)) return;
  nrec += n;
}

void zpttk9(int32_t /*unit*/, int32_t /*dim*/, std::string_view /*dname*/, vx::TextArr& /*rec*/, int32_t /*stpos*/,
            std::string_view /*tktp*/, int32_t /*tkint*/, std::string_view /*tkcha2*/, int32_t& /*nrec0*/,
            vx::fstr errmes) {
  vxncal("ZPTTK9", errmes);
  vx::passup(errmes, "ZPTTK9");
}

void zpnxti(int32_t unit, int32_t /*dim*/, const vx::TextArr& rec, int32_t stpos, int32_t maxpos,
            std::string_view curcon, int32_t& tkint, int32_t& nrec, vx::fstr errmes) {
  constexpr std::string_view name = "ZPNXTI";
  const int32_t last = last_readable(unit, rec, maxpos);
  const std::string cur = vx::padded(curcon, 4);
  if (last < stpos) {
    vxto2("ZPNXTI. STPOS=%i, MAXPOS=%i, CURCON=", "\"%s\"", cur, " ", stpos, last, errmes);
    if (vx::passup(errmes, name)) return;
    return vx::interr(errmes, "E-MAXPOS too small", name);
  }
  // A star in the fourth place means the number goes on. "I12*" and "34  " give characters 2 and 3
  // of the first record and all four of the second, hence 1234 and NREC 2. The second record has
  // to lie within the readable range as well.
  if (cur[3] == '*') {
    if (last < stpos + 1) return vx::interr(errmes, "E-MAXPOS too small", name);
    vx::ftext second(4);
    if (!get(unit, rec, stpos + 1, second, name, errmes)) return;
    if (!decimal(cur.substr(1, 2) + second.str(), tkint, errmes)) {
      if (vx::passup(errmes, name)) return;
      return unexpected_record(cur, name, errmes);
    }
    nrec = 2;
    return;
  }
  if (!decimal(cur.substr(1, 3), tkint, errmes)) {
    if (vx::passup(errmes, name)) return;
    return unexpected_record(cur, name, errmes);
  }
  nrec = 1;
}

// Collects a text by following the records that open with a star; CURCON is the first record,
// already fetched by the caller. TKCHAL grows by three a record, padding included, so a text of
// four characters comes back with length 6 and blanks at its end.
void zpnxtc(int32_t unit, int32_t /*dim*/, const vx::TextArr& rec, int32_t stpos, int32_t maxpos,
            std::string_view curcon, vx::fstr tkcha, int32_t& tkchal, int32_t& nrec, vx::fstr errmes) {
  constexpr std::string_view name = "ZPNXTC";
  const int32_t last = last_readable(unit, rec, maxpos);
  if (last < stpos) return vx::interr(errmes, "E-MAXPOS too small", name);
  const auto room = static_cast<int32_t>(tkcha.size());
  // Characters 2 to 4 of a record after the text so far, as far as TKCHA
  // has room.
  auto append = [&](std::string_view record) {
    const std::string r = vx::padded(record, 4);
    for (int32_t i = 1; i <= 3; ++i)
      if (tkchal + i <= room) tkcha.at1(tkchal + i) = r[static_cast<std::size_t>(i)];
    tkchal += 3;
  };
  tkcha.fill();
  tkchal = 0;
  nrec = 1;
  append(curcon);
  vx::ftext next(4);
  // The length is not stored, so the record behind the token has to be looked at to find its end;
  // it is not counted in NREC. At the last readable position the text ends without that look.
  while (stpos + nrec <= last) {
    if (!get(unit, rec, stpos + nrec, next, name, errmes)) return;
    if (next[0] != '*') break;
    if (tkchal >= room) return vx::interr(errmes, "E-No room for continuation", name);
    append(next);
    ++nrec;
  }
  if (tkchal > room) vx::interr(errmes, "E-CHAR not long enough", name);
}

// Reads the one token at STPOS, without its arguments, and sets NEXTPOS behind it. An integer type
// blanks TKOP, sets TKCHAL to 1 and leaves TKCHA untouched; a text type fills TKCHA and sets TKINT
// and TKOFF to 0.
void zpnxpt2(int32_t unit, int32_t dim, const vx::TextArr& rec, int32_t stpos, int32_t maxpos, int32_t& nextpos,
             vx::fstr tktp, int32_t& tkint, vx::fstr tkop, int32_t& tkoff, vx::fstr tkcha, int32_t& tkchal,
             vx::fstr errmes) {
  constexpr std::string_view name = "ZPNXPT2";
  const int32_t last = last_readable(unit, rec, maxpos);
  if (last < stpos) return vx::interr(errmes, "E-MAXPOS too small", name);
  vx::ftext curcon(4);
  if (!get(unit, rec, stpos, curcon, name, errmes)) return;
  const char code = curcon[0];
  int32_t used = 0;
  // "jn" comes back as "in" with its offset in TKOFF. Code o is not in integer_codes, so an offset
  // that does not follow J, j or n is refused as an unexpected token.
  if (const token_kinds* k = find_code(integer_codes, code)) {
    tktp.set(k->tktp);
    zpnxti(unit, dim, rec, stpos, last, curcon, tkint, used, errmes);
    if (vx::passup(errmes, name)) return;
    tkop.fill();
    tkchal = 1;
    tkoff = 0;
    // The offset counts as part of the token: "J4  " at position 1 and "o-2 " at 2 give TKINT 4,
    // TKOFF -2 and NEXTPOS 3.
    if (code == 'J' || code == 'j' || code == 'n') {
      const int32_t pos = stpos + used;
      if (pos > last) return vx::interr(errmes, "E-MAXPOS too small", name);
      vx::ftext offset(4);
      if (!get(unit, rec, pos, offset, name, errmes)) return;
      if (offset[0] != 'o') return vx::interr(errmes, "E-Expected offset", name);
      int32_t more = 0;
      zpnxti(unit, dim, rec, pos, last, offset, tkoff, more, errmes);
      if (vx::passup(errmes, name)) return;
      used += more;
    }
  } else if (const token_kinds* t = find_code(text_codes, code)) {
    tktp.set(t->tktp);
    zpnxtc(unit, dim, rec, stpos, last, curcon, tkcha, tkchal, used, errmes);
    if (vx::passup(errmes, name)) return;
    tkint = 0;
    tkoff = 0;
  } else {
    return unexpected_record(curcon, name, errmes);
  }
  nextpos = stpos + used;

  if (!token_is(tktp, "op")) return;
  tkop.set(tkcha.view().substr(0, static_cast<std::size_t>(std::clamp<int32_t>(tkchal, 0, tkcha.len()))));
  if (code != 'X') return;
  const std::string_view three = tkop.view().substr(0, 3);
  // The first match wins, so the first three letters have to be unique in long_operators: a new
  // name sharing them with an earlier one would be read back as the earlier one.
  for (std::string_view full : long_operators)
    if (full.substr(0, 3) == three) return tkop.set(full);
  vx::interr(errmes, "E-Unexpected operator:" + tkop.str(), name);
}

// Reads as zpnxpt2 does and then renames the operator in TKOP alone; TKCHA keeps the letters as
// stored.
void zpnxpt(int32_t unit, int32_t dim, const vx::TextArr& rec, int32_t stpos, int32_t maxpos, int32_t& nextpos,
            vx::fstr tktp, int32_t& tkint, vx::fstr tkop, int32_t& tkoff, vx::fstr tkcha, int32_t& tkchal,
            vx::fstr errmes) {
  zpnxpt2(unit, dim, rec, stpos, maxpos, nextpos, tktp, tkint, tkop, tkoff, tkcha, tkchal, errmes);
  if (vx::passup(errmes, "ZPNXPT")) return;
  if (token_is(tktp, "op")) real_forms(tkop);
}

namespace {

// The operators read with an index and its set, and those after which a
// condition block may follow.
constexpr std::array<std::string_view, 10> quantifiers{"ALL",  "VSUM", "RSUM",  "RPROD", "MAXS",
                                                       "MINS", "ISUM", "IPROD", "IMAXS", "IMINS"};
// The quantifiers plus BCE and BICE, which take a condition but no index or set. Integer and real
// forms are both listed because zpnxt4 tests TKOP before zpnxt3 renames it.
constexpr std::array<std::string_view, 12> conditioned{"ALL",  "VSUM", "RSUM", "BCE",   "RPROD", "MAXS",
                                                       "MINS", "ISUM", "BICE", "IPROD", "IMAXS", "IMINS"};

template <std::size_t N>
bool token_one_of(const std::array<std::string_view, N>& list, std::string_view op) {
  return std::find(list.begin(), list.end(), vx::rtrim(op)) != list.end();
}

// One further token read by zpnxt4 (its payload texts are not returned).
struct reader {
  int32_t unit, dim;
  const vx::TextArr& rec;
  int32_t maxpos;
  // Separate buffers, so that reading further leaves the caller's TKTP, TKINT and TKOP on the main
  // token. next is separate too: a token counts as consumed only once zpnxt4 copies next to
  // NEXTPOS.
  vx::ftext tktp{2}, tkop{6}, tkcha{max_text};
  int32_t tkint = 0, tkoff = 0, tkchal = 0, next = 0;
  bool read(int32_t pos, vx::fstr errmes) {
    zpnxpt2(unit, dim, rec, pos, maxpos, next, tktp, tkint, tkop, tkoff, tkcha, tkchal, errmes);
    return !vx::passup(errmes, "ZPNXT4");
  }
  bool type(std::string_view t) const { return token_is(tktp.view(), t); }
};

// A table that is not set counts as size 0, so the range checks refuse a number into it before the
// pointer is followed.
int64_t token_extent(const vx::Arr1<int32_t>* a) { return a ? a->size() : 0; }

}  // namespace

// Reads the token at STPOS and what belongs to it: index, set and condition for an operator, the
// arguments for a coefficient, variable or index expression, one argument and a set for $POS.
// Results go to a, and NEXTPOS ends behind the last part consumed. CALLER sets the rules: zepla
// accepts an index pointer standing alone and wants elements of fixed sets, zgkx refuses such a
// pointer and wants known sets.
void zpnxt4(std::string_view caller, int32_t unit, int32_t dim, const vx::TextArr& rec, int32_t stpos, int32_t maxpos,
            int32_t& nextpos, vx::fstr tktp, int32_t& tkint, vx::fstr tkop, vx::fstr tkcha, int32_t& tkchal,
            token_arguments& a, vx::fstr errmes) {
  constexpr std::string_view name = "ZPNXT4";
  const std::string_view who = vx::rtrim(caller);
  const bool zepla = who == "zepla";
  if (!zepla && who != "zgkx") return vx::interr(errmes, "E-unexpected caller: " + std::string(caller), name);
  a.qindex = a.qset = a.qcond = a.narg = a.nmap = 0;
  int32_t tkoff = 0;
  zpnxpt2(unit, dim, rec, stpos, maxpos, nextpos, tktp, tkint, tkop, tkoff, tkcha, tkchal, errmes);
  if (vx::passup(errmes, name)) return;
  reader r{unit, dim, rec, maxpos};

  if (token_is(tktp, "in") || token_is(tktp, "el") || token_is(tktp, "mp")) {
    // The token is itself the argument, or a mapping in front of it. Going back to STPOS lets the
    // argument loop read it again: "mp" 3 and "in" 1 give type "ie" with one argument and one
    // mapping.
    tktp.set("ie");
    nextpos = stpos;
  }
  if (token_is(tktp, "op")) {
    if (token_one_of(quantifiers, tkop)) {
      if (!r.read(nextpos, errmes)) return;
      if (r.type("i*"))
        a.qindex = -r.tkint;
      else if (r.type("in"))
        a.qindex = r.tkint;
      else
        return vx::interr(errmes, "E-Index expected", name);
      if (!r.read(r.next, errmes)) return;
      if (!r.type("st")) return vx::interr(errmes, "E-Set expected", name);
      a.qset = r.tkint;
      nextpos = r.next;
    }
    // A condition block may follow; nothing after the stretch is none.
    if (token_one_of(conditioned, tkop) && nextpos <= last_readable(unit, rec, maxpos)) {
      // Looks ahead without moving NEXTPOS, so a BCOND found here is still the next token for the
      // caller.
      if (!r.read(nextpos, errmes)) return;
      a.qcond = r.type("op") && token_is(r.tkop, "BCOND") ? 1 : 0;
    }
    return;
  }
  const bool pos_fn = token_is(tktp, "$p");
  if (!token_is(tktp, "rv") && !token_is(tktp, "vv") && !pos_fn && !token_is(tktp, "ie")) {
    if (token_is(tktp, "i*") && !zepla) vx::interr(errmes, "E-Index pointers not expected here", name);
    return;
  }

  // The number of arguments, each value checked before it is used as an
  // index.
  if (token_is(tktp, "rv") && tkint < 1) {
    // A coefficient number below 1 carries the argument count negated in place of a table number:
    // -2 means two arguments, 0 none.
    a.narg = -tkint;
  } else if (token_is(tktp, "rv") || token_is(tktp, "vv")) {
    const vx::Arr1<int32_t>* counts = token_is(tktp, "rv") ? a.nargcs : a.nargvc;
    if (tkint < 1 || tkint > token_extent(counts))
      return vx::interr(errmes,
                        "E-Unexpected " + std::string(token_is(tktp, "rv") ? "coefficient" : "variable") + " number " +
                            vx::itoa(tkint) + " (tables of " + vx::itoa(token_extent(counts)) + ")",
                        name);
    a.narg = (*counts)(tkint);
  } else {
    a.narg = 1;
  }
  // The shortest of the arrays filled below decides. One that is not set makes the room 0, which
  // still lets a token without arguments pass.
  const int64_t room = std::min({token_extent(a.ieint), token_extent(a.ieoff), token_extent(a.elstn),
                                 token_extent(a.argnmap), a.iekind ? a.iekind->size() : int64_t{0}});
  if (a.narg < 0 || a.narg > room)
    return vx::interr(errmes, "E-Unexpected NARG " + vx::itoa(a.narg) + " (room for " + vx::itoa(room) + ")", name);

  // The set tables and the mapping arrays as far as they reach.
  const int64_t sets = std::min({int64_t{a.numst}, token_extent(a.ssz), a.stelst ? a.stelst->size() : int64_t{0},
                                 a.stnm ? a.stnm->size() : int64_t{0}});
  const auto maps = static_cast<int32_t>(std::min({int64_t{a.mxmap}, token_extent(a.mapint), token_extent(a.mapoff)}));
  for (int32_t j = 1; j <= a.narg; ++j) {
    (*a.argnmap)(j) = 0;
    if (!r.read(nextpos, errmes)) return;
    // Mappings stand before the index they belong to. Their entries run on over all arguments
    // while argnmap counts per argument: with counts 1 and 2, the second argument owns entries 2
    // and 3.
    while (r.type("mp")) {
      ++(*a.argnmap)(j);
      ++a.nmap;
      incpar(a.nmap, maps, a.mxmap_name, errmes);
      if (vx::passup(errmes, name)) return;
      (*a.mapint)(a.nmap) = r.tkint;
      (*a.mapoff)(a.nmap) = r.tkoff;
      if (!r.read(r.next, errmes)) return;
    }
    const char k = r.type("in") ? 'i' : r.type("el") ? 'e' : r.type("i*") ? '*' : ' ';
    if (k == ' ') return vx::interr(errmes, "E-Unexpected TKTP1: " + r.tktp.str(), name);
    (*a.ieint)(j) = r.tkint;
    (*a.ieoff)(j) = r.tkoff;
    (*a.iekind)(j).set(std::string(1, k));
    nextpos = r.next;
    if (k != 'e') {
      (*a.elstn)(j) = 0;
      continue;
    }
    if (!r.read(nextpos, errmes)) return;
    if (!r.type("st")) return vx::interr(errmes, "E-Expect set following element", name);
    nextpos = r.next;
    const int32_t set = r.tkint;
    (*a.elstn)(j) = set;
    if (set < 1 || set > sets) {
      vxto2i("\\n ELSTN(%i)=%i is out of range.", "\\x", j, set, errmes);
      if (vx::passup(errmes, name)) return;
      return vx::interr(errmes, "E-ELSTN out of range", name);
    }
    const std::string_view status = (*a.stelst)(set);
    // The status has to match exactly: a set marked f is refused under zgkx, and one marked k
    // under zepla.
    const std::string_view wanted = zepla ? "f" : "k";
    if (vx::rtrim(status) != wanted) {
      vxto1("tkint1=%i, stelst(tkint1)=%t", status, set, errmes);
      vxto1(zepla ? "\\n Set '%t' does not have fixed elements." : "\\n Set '%t' does not have known elements.",
            (*a.stnm)(set), 0, errmes);
      if (vx::passup(errmes, name)) return;
      return vx::interr(errmes, zepla ? "E-STELST not fixed" : "E-STELST not known", name);
    }
    if ((*a.ieint)(j) < 1 || (*a.ieint)(j) > (*a.ssz)(set)) {
      vxto1("\\n Element number %i is out of range for set '%t'.", (*a.stnm)(set), (*a.ieint)(j), errmes);
      if (vx::passup(errmes, name)) return;
      return vx::interr(errmes, "E-IEINT(INDREC) out of range", name);
    }
  }
  // The set of $POS follows its one argument: "$p", "in" 3 and "st" 2 from position 1 give ieint
  // 3, qset 2 and NEXTPOS 4.
  if (pos_fn) {
    if (!r.read(nextpos, errmes)) return;
    if (!r.type("st")) return vx::interr(errmes, "E-Expect set for $POS", name);
    a.qset = r.tkint;
    nextpos = r.next;
  }
}

// The renaming waits until zpnxt4 has tested the stored name against its operator lists; a is
// filled by then and only the returned TKOP changes.
void zpnxt3(std::string_view caller, int32_t unit, int32_t dim, const vx::TextArr& rec, int32_t stpos, int32_t maxpos,
            int32_t& nextpos, vx::fstr tktp, int32_t& tkint, vx::fstr tkop, vx::fstr tkcha, int32_t& tkchal,
            token_arguments& a, vx::fstr errmes) {
  zpnxt4(caller, unit, dim, rec, stpos, maxpos, nextpos, tktp, tkint, tkop, tkcha, tkchal, a, errmes);
  if (vx::passup(errmes, "ZPNXT3")) return;
  if (token_is(tktp, "op")) real_forms(tkop);
}

// Reads under the rules of zepla, so a lone index pointer is accepted and elements have to come
// from sets with status f; operators come back in their real forms through zpnxt3.
void zpnxt2(int32_t unit, int32_t dim, const vx::TextArr& rec, int32_t stpos, int32_t maxpos, int32_t& nextpos,
            vx::fstr tktp, int32_t& tkint, vx::fstr tkop, vx::fstr tkcha, int32_t& tkchal, token_arguments& a,
            vx::fstr errmes) {
  zpnxt3("zepla", unit, dim, rec, stpos, maxpos, nextpos, tktp, tkint, tkop, tkcha, tkchal, a, errmes);
  vx::passup(errmes, "ZPNXT2");
}
