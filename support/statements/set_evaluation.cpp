/*
 * Evaluates the expression that defines a set, held as integer terms (sets, quoted names,
 * operators), and can store the resulting element names; it also turns a range of terms back into
 * text for messages. A two-state loop scans the terms once, pushing operands and operators on the
 * shared stacks of zgbas1 and reducing the two top operands as soon as an operator can be applied.
 * The element names of each operand lie on a third stack, in the order of the operands. Those
 * stacks are global and are reset at the start of an evaluation, so two evaluations cannot be
 * interleaved.
 */
#include "statements/set_evaluation.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "command_file/zgbas1.h"
#include "header_arrays/matrices_read.h"
#include "model_tables/aux_open.h"
#include "model_tables/kxinc3.h"
#include "model_tables/set_expressions.h"
#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/outside_input.h"
#include "run_frame/strings.h"
#include "statements/element_names.h"

using vx::fstr;

namespace vx {

// Checks that positions first to first+count-1 lie in 1..cap. A count of zero or less passes
// whatever first is, since no name is then touched. The sum is taken in 64 bits so that a huge
// first cannot wrap round; with first=98, count=3 and cap=100 it gives 100 and passes, while
// count=4 fails.
bool names_within(int64_t first, int64_t count, int64_t cap, std::string_view name, fstr errmes) {
  if (count <= 0 || (first >= 1 && first + count - 1 <= cap)) return true;
  // The message takes 32-bit values, so the numbers are clamped for display only, after the test
  // has been made on the full values.
  auto i32 = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  vxto2i("First position=%i,", " number of names=%i", i32(first), i32(count), errmes);
  if (passup(errmes, name)) return false;
  vx::damaged_input(errmes, "E-Unexpected element positions", name);
  return false;
}

}  // namespace vx

namespace {

constexpr std::string_view zgstexp_name = "ZGSTEXP";
constexpr std::string_view bad_set = "E-Unexpected set number in set expression";
constexpr std::size_t exptext = 2048;  // length of the text of an operand in messages

// What a term of an expression stands for.
enum class term_kind { set, single, op, bad };

// The order of the tests matters for 0: it is a quoted name, but would also satisfy the operator
// test term >= -7 below.
term_kind kind_of(int32_t term) {
  if (term > 0) return term_kind::set;
  if (term == 0 || term <= -zgbas1::singletonbase) return term_kind::single;
  if (term >= -7) return term_kind::op;
  return term_kind::bad;  // -8 .. -19: codes no operator has
}

// The quoted name at position POS of SETSINGLETONARRAY, checked against its
// capacity.
bool single_name(int32_t pos, std::string_view& name, std::string_view trace, fstr errmes) {
  // The view handed back points into SETSINGLETONARRAY itself, and both the recorded capacity and
  // the real size of the array bound the position.
  const zgbas1::state& z = zgbas1::st;
  if (pos < 1 || pos > z.dimsetsingletonarray || pos > z.setsingletonarray.size()) {
    vxto2i("SingletonPos=%i, DimSetSingletonArray=%i", "\\x", pos, z.dimsetsingletonarray, errmes);
    if (vx::passup(errmes, trace)) return false;
    vx::interr(errmes, "E-DimSetSingletonArray problem", trace);
    return false;
  }
  name = z.setsingletonarray(pos);
  return true;
}

// Grows a stack (through GROW) so that it holds NEED entries.
bool room(int64_t need, int32_t dim, void (*grow)(int32_t, fstr), fstr errmes) {
  // Asks for at least twice the present capacity, so that repeated pushes seldom grow the stack:
  // dim=10 with need=11 asks for 20, and need=25 asks for 25. A capacity of 0 works too, because
  // need is then the larger value.
  if (need <= dim) return true;
  if (need > INT32_MAX) {
    vxaerr(5014, errmes);
    peretm(zgstexp_name, errmes);
    return false;
  }
  grow(static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(need, 2 * int64_t{dim}), INT32_MAX)), errmes);
  return !vx::passup(errmes, zgstexp_name);
}

// One evaluation of zgstexp.
struct evaluation {
  // True for caller "zp", whose element names are read and written through ELTUN; for "zg" they
  // are in the STEL array in memory.
  bool zp;
  int32_t setno, mmnst, numst;
  const vx::Arr1<int32_t>& ssz;
  const vx::Arr1<int32_t>& elad;
  const vx::TextArr& stnm;
  int32_t eltun;
  bool names;  // the element names are worked out (not JustDoSize)
  int32_t msgunit;
  const vx::statement_site& site;
  fstr errortype, errmes;

  int32_t first = 0;  // position of the first term
  int32_t s0 = 0;     // quoted names of the sets before
  int32_t nsing = 0;  // quoted names of this expression taken so far

  zgbas1::state& z = zgbas1::st;

  // Must run before the operand's names are pushed, because the start recorded is the next free
  // place of the element stack. The two term positions both begin at pos and widen as operands are
  // combined, which lets a message quote the whole operand.
  bool push_operand(int32_t size, int32_t pos) {
    if (!room(int64_t{z.topsetexpstack} + 1, z.dimsetexpstack, zgbas1::zgrasetexpstack, errmes)) return false;
    const int32_t k = ++z.topsetexpstack;
    z.setexpsizestack(k) = size;
    z.setexpstartstack(k) = z.topsetexpeltstack + 1;
    z.setexpstposstack(k) = z.setexpendposstack(k) = pos;
    return true;
  }

  bool push_op(char c, int32_t pos) {
    if (!room(int64_t{z.topsetexpopstack} + 1, z.dimsetexpopstack, zgbas1::zgrasetexpopstack, errmes)) return false;
    const int32_t k = ++z.topsetexpopstack;
    z.setexpopstack(k).set(std::string_view(&c, 1));
    z.setexpopposstack(k) = pos;
    return true;
  }

  // Set T as an operand; its names go on the element stack.
  bool push_set(int32_t t, int32_t pos) {
    // Covers the number of sets and the real size of each array, since t comes straight from the
    // expression's terms.
    if (t > numst || t > ssz.size() || t > elad.size() || t > stnm.size() || ssz(t) < 0) {
      vx::damaged_input(errmes, bad_set, zgstexp_name);
      return false;
    }
    const int32_t n = ssz(t);
    if (names && n > 0) {
      // With "zp" the names are not in memory, so the only limit is that a position fits 32 bits;
      // this also keeps elad(t) + j in the loop below from overflowing.
      const int64_t cap = zp ? int64_t{INT32_MAX} : std::min<int64_t>(kxinc3::st.mmel, kxinc3::st.stel.size());
      const int64_t e0 = elad(t);
      if (e0 < 1 || e0 + n - 1 > cap) {
        vx::damaged_input(errmes, bad_set, zgstexp_name);
        return false;
      }
      // Room for all n names is made here at once, as the loop below writes its slots without
      // looking at the capacity.
      if (!room(int64_t{z.topsetexpeltstack} + n, z.dimsetexpeltstack, zgbas1::zgrasetexpeltstack, errmes))
        return false;
    }
    if (!push_operand(n, pos)) return false;
    if (!names) return true;
    for (int32_t j = 0; j < n; ++j) {
      const vx::fstr to = z.setexpeltstack(z.topsetexpeltstack + 1);
      if (zp) {
        zpgtrc(eltun, elad(t) + j, to, errmes);
        if (vx::passup(errmes, zgstexp_name)) return false;
      } else {
        to.set(kxinc3::st.stel(int64_t{elad(t)} + j));
      }
      // The top moves only after the name has been placed, so a failed read does not count as an
      // entry.
      ++z.topsetexpeltstack;
    }
    return true;
  }

  // The next quoted name of the expression as an operand of size 1.
  bool push_single(int32_t pos) {
    std::string_view name;
    // Quoted names carry no index in their terms: they are matched by order of appearance. With
    // s0=4, the second quoted name of this expression is at position 6. The scan must therefore
    // take each one exactly once, from left to right.
    if (!single_name(s0 + ++nsing, name, zgstexp_name, errmes)) return false;
    if (names && !room(int64_t{z.topsetexpeltstack} + 1, z.dimsetexpeltstack, zgbas1::zgrasetexpeltstack, errmes))
      return false;
    if (!push_operand(1, pos)) return false;
    if (names) z.setexpeltstack(++z.topsetexpeltstack).set(name);
    return true;
  }

  // Is NAME among the N names of the element stack from position FROM?
  bool among(std::string_view name, int32_t from, int32_t n, bool& found) {
    int32_t f = 0, p = 0;
    gicfd(name, z.dimsetexpeltstack, z.setexpeltstack, from, n, f, p, errmes);
    found = f != 0;
    return !vx::passup(errmes, zgstexp_name);
  }

  // Reduces operator C over the two top operands.  An operand check that
  // fails sets ERRORTYPE and the offending name BAD.
  bool reduce(char c, std::string& bad) {
    // Without names only "+" and "-" can be sized, because their results follow from the operand
    // sizes alone; union and intersection depend on which names the operands share.
    if (!names) {
      if (c != '+' && c != '-') {
        vx::interr(errmes, std::string("E-When JustDoSize is true, do not expect ") + c, zgstexp_name);
        return false;
      }
    } else if (std::string_view("ui+-\\").find(c) == std::string_view::npos) {
      vx::damaged_input(errmes, std::string("E-Unexpected operator in state 2: ") + c, zgstexp_name);
      return false;
    }
    // The right operand B is on top and A is just below it. When names are kept, B's names start
    // directly after A's last one, and the compaction below relies on this.
    const int32_t kb = z.topsetexpstack, ka = kb - 1;
    if (ka < 1) {
      vx::damaged_input(errmes, std::string("E-Expect two operands for operator ") + c, zgstexp_name);
      return false;
    }
    const int32_t sa = z.setexpstartstack(ka), a = z.setexpsizestack(ka);
    const int32_t sb = z.setexpstartstack(kb), b = z.setexpsizestack(kb);
    int32_t size = 0;
    if (!names) {
      // Takes for granted that the operands are disjoint for "+" and that B lies within A for "-",
      // as there are no names to check: sizes 5 and 2 give 7 or 3.
      size = c == '+' ? a + b : a - b;
    } else if (c == 'u') {
      // B's names not in A move down behind A's, in B's order.
      int32_t w = sb;
      for (int32_t m = 0; m < b; ++m) {
        // Copied out because the slot written may be the very slot the name came from. For A={x,y}
        // and B={y,z} at positions 1 to 4, y is dropped, z moves from 4 to 3 and the size is 3.
        const std::string name(z.setexpeltstack(sb + m));
        bool found = false;
        if (!among(name, sa, a, found)) return false;
        if (!found) z.setexpeltstack(w++).set(name);
      }
      size = a + (w - sb);
    } else if (c == '+' || c == '-') {
      for (int32_t m = 0; m < b; ++m) {
        const std::string_view name = z.setexpeltstack(sb + m);
        bool found = false;
        if (!among(name, sa, a, found)) return false;
        // One test serves two rules: "+" fails on a name of B that is in A, "-" on a name of B
        // that is not in A. On failure nothing is popped, so operand_error can still find both
        // operands on the stack.
        if (found == (c == '+')) {
          errortype.set(c == '+' ? "disj union" : "set comp");
          bad = name;
          return true;
        }
      }
      // For "+" B's names already follow A's and need no move. For "-" this value is replaced by
      // the block below.
      size = a + b;
    }
    if (names && (c == '-' || c == '\\' || c == 'i')) {
      // A's names not in B (in B for "i") keep their order from A's start.
      const bool keep_found = c == 'i';
      // The write position never passes the name being read, so B's names stay intact for the
      // later lookups. With A={x,y,z} and B={y}, "-" and "\" leave x,z and "i" leaves y.
      int32_t w = sa;
      for (int32_t m = 0; m < a; ++m) {
        const std::string name(z.setexpeltstack(sa + m));
        bool found = false;
        if (!among(name, sb, b, found)) return false;
        if (found == keep_found) z.setexpeltstack(w++).set(name);
      }
      size = w - sa;
    }
    // The result takes A's place: it keeps A's start and first term position and takes B's last
    // term position. Lowering the element top to the last kept name discards the leftovers, so the
    // next operand again starts directly behind.
    z.setexpsizestack(ka) = size;
    z.setexpendposstack(ka) = z.setexpendposstack(kb);
    z.topsetexpstack = ka;
    if (names) z.topsetexpeltstack = sa + size - 1;
    --z.topsetexpopstack;
    return true;
  }

  // The messages of a failed operand check of operator C.
  void operand_error(char c, std::string_view bad, int32_t& doneok) {
    // Relies on reduce having left both operands on the stack, because their term positions are
    // what zgstexp1 turns into text.
    const int32_t kb = z.topsetexpstack, ka = kb - 1;
    vx::ftext ta(exptext), tb(exptext);
    int32_t singlea = 0, singleb = 0;
    zgstexp1(first, s0, z.setexpstposstack(ka), z.setexpendposstack(ka), setno, mmnst, numst, stnm, singlea, ta,
             errmes);
    if (vx::passup(errmes, zgstexp_name)) return;
    zgstexp1(first, s0, z.setexpstposstack(kb), z.setexpendposstack(kb), setno, mmnst, numst, stnm, singleb, tb,
             errmes);
    if (vx::passup(errmes, zgstexp_name)) return;
    std::string_view dest = "t";
    int32_t unit = 0;
    if (zp) {
      site.zpsme2(site, errmes);
      if (vx::passup(errmes, zgstexp_name)) return;
      if (msgunit != 0) {
        dest = "b";
        unit = msgunit;
      }
    } else {
      vxtog("t", 0, "\\n \\%\\% Sorry, there was an error while working out the", "\\n     expression for set \"%t\".",
            "\\x", stnm(setno), " ", " ", 0, 0, 0.0f, 0.0f, errmes);
      if (vx::passup(errmes, zgstexp_name)) return;
    }
    // The shorter wording with set names is used only if each operand is one plain set; a quoted
    // name or a compound operand selects the wording for expressions.
    const bool sets = singlea && singleb;
    auto say = [&](std::string_view f1, std::string_view f2, std::string_view t1, std::string_view t2,
                   std::string_view t3) {
      vxtog(dest, unit, f1, f2, "\\x", t1, t2, t3, 0, 0, 0.0f, 0.0f, errmes);
      return !vx::passup(errmes, zgstexp_name);
    };
    if (c == '+') {
      if (sets ? !say(" Problem forming disjoint union of sets \"%t\" and \"%t\"",
                      "\\n  since element \"%t\" is in both sets.", ta, tb, bad)
               : !say(" Problem forming disjoint union of expressions\\b  <%t> and",
                      "\\n  <%t>\\b  since element \"%t\" is in both sets.", ta, tb, bad))
        return;
      if (!say(" Maybe use operator \"UNION\" here instead of \"%t\"?", "\\x", "+", " ", " ")) return;
    } else {
      // B is named first here: A - B is the complement of B in A, and the offending element is in
      // B but not in A.
      if (sets ? !say(" Problem forming complement of set \"%t\" in \"%t\"",
                      "\\n  since element \"%t\" is in first set above but not in second.", tb, ta, bad)
               : !say(" Problem forming complement of expression <%t> in <%t>",
                      "\\n  since element \"%t\" is in first expression above but not in second.", tb, ta, bad))
        return;
      if (!say(" Maybe use relative complement operator \"%t\" here ", "instead of \"-\"?", "\\", " ", " ")) return;
    }
    doneok = 0;
    // Sets whose names only the Table file gives cannot meet here unless
    // that file is damaged.
    if (!zp && vx::names_from_table(setno)) vx::say_damaged_file(vxauxunits::st.axt, "header 'SXPA'");
    // For "zp" errmes is not set by this failure; the caller learns of it from DONEOK=0 and
    // ERRORTYPE.
    if (!zp) vx::fail(errmes, c == '+' ? "E-Sets not disjoint" : "E-Error forming set complement", zgstexp_name);
  }

  // The result's names go to the set.
  bool store(int32_t size) {
    // The finished result is the one operand left, so its names start where operand 1 starts. They
    // reach the set only now, after the whole expression has been worked out.
    const int32_t k0 = z.setexpstartstack(1);
    if (zp) {
      if (eltun == 0) {
        vx::interr(errmes, "E-Expect ELTUN nonzero", zgstexp_name);
        return false;
      }
      if (!vx::names_within(elad(setno), size, INT32_MAX, zgstexp_name, errmes)) return false;
      for (int32_t j = 0; j < size; ++j) {
        zpptrc(eltun, elad(setno) + j, z.setexpeltstack(k0 + j), errmes);
        if (vx::passup(errmes, zgstexp_name)) return false;
      }
      return true;
    }
    vx::TextArr& stel = kxinc3::st.stel;
    if (!vx::names_within(elad(setno), size, std::min<int64_t>(kxinc3::st.mmel, stel.size()), zgstexp_name, errmes))
      return false;
    for (int32_t j = 0; j < size; ++j) stel(int64_t{elad(setno)} + j).set(z.setexpeltstack(k0 + j));
    return true;
  }

  // Every stack holds as many entries as its capacity says.
  bool stacks_allocated() const {
    const int32_t n = z.dimsetexpstack, m = z.dimsetexpopstack;
    // The room checks compare with the recorded capacities only, so arrays shorter than these
    // would be overrun. The element stack may have capacity 0, since room enlarges it when the
    // first name arrives.
    return n >= 1 && m >= 1 && z.setexpsizestack.size() >= n && z.setexpstartstack.size() >= n &&
           z.setexpstposstack.size() >= n && z.setexpendposstack.size() >= n && z.setexpopstack.size() >= m &&
           z.setexpopposstack.size() >= m && z.setexpeltstack.size() >= z.dimsetexpeltstack;
  }

  void run(int32_t doelements, int32_t& doneok, int32_t& thissetsize) {
    if (setno < 1 || setno > numst || setno > ssz.size() || setno > elad.size() || setno > stnm.size() ||
        setno > z.ntermssetexp.size() || setno > z.numsetsingleton.size()) {
      vx::damaged_input(errmes, bad_set, zgstexp_name);
      return;
    }
    int32_t p = 0;
    // The terms of all sets lie end to end, so the counts of the sets before give the offset. With
    // counts 3, 5 and 4, set 3 has p=8, first=9 and end=12. The quoted names are located in the
    // same way through s0.
    inttot(z.dimntermssetexp, setno - 1, std::span<const int32_t>(z.ntermssetexp.data(), z.ntermssetexp.size()), p,
           errmes);
    if (vx::passup(errmes, zgstexp_name)) return;
    inttot(z.dimnumsetsingleton, setno - 1,
           std::span<const int32_t>(z.numsetsingleton.data(), z.numsetsingleton.size()), s0, errmes);
    if (vx::passup(errmes, zgstexp_name)) return;
    const int64_t end = int64_t{p} + z.ntermssetexp(setno);
    if (p < 0 || z.ntermssetexp(setno) < 0 || end > z.setexparray.size()) {
      vx::damaged_input(errmes, "E-Unexpected number of terms in set expression", zgstexp_name);
      return;
    }
    if (!stacks_allocated()) {
      vx::interr(errmes, "E-Expect the set-expression stacks to be allocated", zgstexp_name);
      return;
    }
    first = p + 1;
    z.topsetexpstack = z.topsetexpeltstack = z.topsetexpopstack = 0;
    // "B" marks the bottom of the operator stack: reductions stop at it, and at the end it must be
    // the only operator left.
    if (!push_op('B', p)) return;
    // State 1 expects an operand or "(", state 2 an operator, ")" or the end.
    int32_t pos = p, state = 1;
    for (;;) {
      const bool at_end = pos >= end;
      int32_t term = 0;
      if (at_end) {
        // An expression with no terms also ends up here, as it is still in state 1.
        if (state != 2) {
          vx::damaged_input(errmes, "E-Expect STATE=2 at end of expression", zgstexp_name);
          return;
        }
      } else {
        term = z.setexparray(++pos);
      }
      // At the end term is 0, which would class as a quoted name; the tests that follow in state 2
      // therefore look at at_end first.
      const term_kind kind = kind_of(term);
      char c = ' ';
      if (!at_end && kind == term_kind::op) {
        zgbas1::zgsetopaschar(term, c, errmes);
        if (vx::passup(errmes, zgstexp_name)) return;
      }
      if (state == 1) {
        if (kind == term_kind::set) {
          if (!push_set(term, pos)) return;
          state = 2;
        } else if (kind == term_kind::single) {
          if (!push_single(pos)) return;
          state = 2;
        } else if (kind == term_kind::op && c == '(') {
          // The state stays 1, because an operand or another "(" must follow.
          if (!push_op(c, pos)) return;
        } else if (kind == term_kind::op) {
          vx::damaged_input(errmes, std::string("E-Unexpected OP in state 1: ") + c, zgstexp_name);
          return;
        } else {
          vx::damaged_input(errmes, "E-Unexpected value in state 1", zgstexp_name);
          return;
        }
        continue;
      }
      if (!at_end && kind != term_kind::op) {
        vxto1("ThisOpInt=%i", " ", term, errmes);
        if (vx::passup(errmes, zgstexp_name)) return;
        vx::damaged_input(errmes, "E-Unexpected value in state 2", zgstexp_name);
        return;
      }
      // Applies the waiting operators until "B" or "(" is on top, and only then pushes the new
      // one. All operators thus have equal rank and work from left to right: with sizes 5, 2 and
      // 3, A - B + C gives 3 and then 6.
      for (;;) {
        if (z.topsetexpopstack < 1) {
          vx::damaged_input(errmes, "E-Expect at least one operator on stack in STATE 2", zgstexp_name);
          return;
        }
        const char t = z.setexpopstack(z.topsetexpopstack).first();
        if (at_end && t == 'B') {
          if (z.topsetexpstack != 1 || z.topsetexpopstack != 1) {
            vxto2i("TopSetExpStack=%i, TopSetExpOpStack=%i", "\\x", z.topsetexpstack, z.topsetexpopstack, errmes);
            if (vx::passup(errmes, zgstexp_name)) return;
            vx::damaged_input(errmes, "E-Expect TopSetExpStack=1 and TopSetExpOpStack=1", zgstexp_name);
            return;
          }
          // The size is handed back before the names are stored, whereas DONEOK becomes 1 only if
          // storing succeeds.
          thissetsize = z.setexpsizestack(1);
          if (doelements && !store(thissetsize)) return;
          doneok = 1;
          return;
        }
        if (!at_end && c == ')' && t == '(') {
          // The operand's term positions are widened by one on each side so that messages show the
          // parentheses: an operand at terms 6 to 8 becomes 5 to 9. The state stays 2, as an
          // operator, ")" or the end comes next.
          --z.topsetexpopstack;
          --z.setexpstposstack(z.topsetexpstack);
          ++z.setexpendposstack(z.topsetexpstack);
          break;
        }
        if (!at_end && (t == 'B' || t == '(')) {
          if (!push_op(c, pos)) return;
          state = 1;
          break;
        }
        std::string bad;
        // A "(" that was not closed is still on top at the end; it arrives here and reduce refuses
        // it as an operator.
        if (!reduce(t, bad)) return;
        if (!bad.empty()) {
          operand_error(t, bad, doneok);
          return;
        }
      }
    }
  }
};

}  // namespace

// Sets DONEOK to 0 first and to 1 only on full success, so each early return reads as a failure.
// THISSETSIZE is cleared only after the caller and the flags have been accepted. With neither
// DoElements nor JustDoSize the names are still worked out and the operands checked, but nothing
// is stored.
void zgstexp(std::string_view caller, int32_t setno, int32_t mmnst, int32_t numst, const vx::Arr1<int32_t>& ssz,
             const vx::Arr1<int32_t>& elad, const vx::TextArr&, const vx::TextArr& stnm, int32_t eltun,
             int32_t doelements, int32_t justdosize, int32_t msgunit, const vx::statement_site& site, int32_t& doneok,
             fstr errortype, int32_t& thissetsize, fstr errmes) {
  errortype.fill();
  doneok = 0;
  const bool zp = vx::same(caller, "zp");
  if (!zp && !vx::same(caller, "zg")) {
    vx::interr(errmes, "E-Unexpected CALLER: " + std::string(caller), zgstexp_name);
    return;
  }
  if (doelements && justdosize) {
    vx::interr(errmes, "E-Do not allow both JustDoSize and DoElements true", zgstexp_name);
    return;
  }
  thissetsize = 0;
  // An expression that the Table file holds and that cannot be worked out
  // is damage of that file.
  std::optional<vx::reading_input> table;
  if (setno >= 1 && setno <= zgbas1::st.tablesetexps) table.emplace(vxauxunits::st.axt, "header 'SXPA'");
  evaluation ev{zp, setno, mmnst, numst, ssz, elad, stnm, eltun, justdosize == 0, msgunit, site, errortype, errmes};
  ev.run(doelements, doneok, thissetsize);
}

// Builds the text of terms stpos to endpos, with quoted names in quotes and no blanks added round
// operators. TEXT is blanked at the start and filled only at the end, so it stays blank after an
// error. SINGLE becomes 1 only when the range is one term that is a set.
void zgstexp1(int32_t first, int32_t nsing0, int32_t stpos, int32_t endpos, int32_t, int32_t, int32_t numst,
              const vx::TextArr& stnm, int32_t& single, fstr text, fstr errmes) {
  constexpr std::string_view name = "ZGSTEXP1";
  text.fill();
  single = 0;
  const zgbas1::state& z = zgbas1::st;
  if (first < 1 || stpos < first || endpos > z.setexparray.size()) {
    vx::damaged_input(errmes, "E-Unexpected term positions", name);
    return;
  }
  // Finds which quoted name comes next by counting those before stpos: with nsing0=4 and one
  // quoted name between first and stpos, k is 5 and the range's first quoted name is at position
  // 6.
  int32_t k = nsing0;
  for (int32_t p = first; p < stpos; ++p)
    if (kind_of(z.setexparray(p)) == term_kind::single) ++k;
  std::string out;
  for (int32_t p = stpos; p <= endpos; ++p) {
    const int32_t term = z.setexparray(p);
    switch (kind_of(term)) {
      case term_kind::set:
        if (term > numst || term > stnm.size()) {
          vx::damaged_input(errmes, bad_set, name);
          return;
        }
        out += stnm(term).substr(0, static_cast<std::size_t>(zpsll(stnm(term))));
        if (stpos == endpos) single = 1;
        break;
      case term_kind::single: {
        std::string_view s;
        if (!single_name(++k, s, name, errmes)) return;
        out += '"';
        out += s.substr(0, static_cast<std::size_t>(zpsll(s)));
        out += '"';
        break;
      }
      default: {
        char c = ' ';
        zgbas1::zgsetopaschar(term, c, errmes);
        if (vx::passup(errmes, name)) return;
        out += c;
      }
    }
    // Tested after each term, so a text that is too long is reported as an error and not cut off.
    if (out.size() > text.size()) {
      vxto2i("ExpLen=%i, LenOutputString=%i", "\\x", static_cast<int32_t>(out.size()), text.len(), errmes);
      if (vx::passup(errmes, name)) return;
      vx::damaged_input(errmes, "E-ThisExpression not long enough", name);
      return;
    }
  }
  text.set(out);
}
