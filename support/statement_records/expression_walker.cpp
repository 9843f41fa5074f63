/*
 * Parses one statement's records by operator precedence in a single pass. zprwovc points the table
 * set at the translator's own module and calls zprwov2, which checks its arguments, copies the
 * records when they lie on VESK, and then loops: zpnxt3 reads a token and the current state
 * decides whether it is pushed, copied or made to reduce what is stacked. Operators, values, modes
 * and set indexes sit on separate stacks of module zpstack, whose tops each walk resets, so a
 * second walk must not start while the first still needs them. Errors travel in ERRMES and are
 * tested after each step that can raise one.
 */
#include "statement_records/expression_walker.h"

#include <algorithm>
#include <array>
#include <string>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "statement_records/expression_steps.h"
#include "statement_records/operator_steps.h"
#include "statement_records/stack_groups.h"
#include "statement_records/table.h"
#include "statement_records/token_records.h"
#include "statement_records/zpkxim.h"
#include "statement_records/zpstack.h"

// The initialiser is positional: its order must follow the members of walker_tables. The count
// arrays and text tables are passed by address, so the model's tables must outlive the walk.
walker_tables model_walker_tables() {
  const auto& c = kxinc1::st;
  const auto& s = kxinc5::st;
  return {c.mmncs, &c.csnind, &c.cstp, c.mmnvc, &c.vcnind, s.mmnst, s.numst, &s.stelst, &s.ssz, &s.stnm};
}

namespace {

constexpr std::string_view zprwov2_name = "ZPRWOV2";
constexpr int32_t walker_max_args = 7;    // the most arguments a coefficient or variable has
constexpr int32_t walker_max_maps = 100;  // set mappings within the arguments of one token
// Entries given to each stack when a search starts; room() still grows a stack that needs more.
constexpr int32_t search_room = 10000;

using zpstack::st;

// Only TEXT is trimmed, so WORD must be written without trailing blanks, or the two can never be
// equal.
bool walker_is(std::string_view text, std::string_view word) { return vx::rtrim(text) == word; }
template <std::size_t N>
bool walker_one_of(const std::array<std::string_view, N>& list, std::string_view op) {
  return std::find(list.begin(), list.end(), vx::rtrim(op)) != list.end();
}
// An empty text reads as a blank, so callers can compare the letter without testing the length
// first.
char walker_letter(std::string_view s) { return s.empty() ? ' ' : s[0]; }

// Allocates a stack group afresh with room for N entries (an existing one is
// resized; its contents no longer matter since its top starts at 0).
template <class Alloc>
bool fresh(int32_t size, Alloc alloc, int32_t n, vx::fstr errmes) {
  // A size of 0 means the group is not allocated yet and selects "p"; any other size selects "d".
  alloc(size == 0 ? "p" : "d", n, n, errmes);
  return !vx::passup(errmes, zprwov2_name);
}

// Grows a stack group before a push that would pass its capacity.
template <class Alloc>
bool room(int64_t need, int32_t size, Alloc alloc, vx::fstr errmes) {
  // NEED is 64-bit and is the index about to be written, not the current top, so a stack of 100 is
  // left alone at NEED 100 and grows at 101.
  if (need <= size) return true;
  vxstk::grow(need, alloc, zprwov2_name, errmes);
  return !vx::passup(errmes, zprwov2_name);
}

// One walk: the statement's source, the walker's state and counters.
struct walk {
  int32_t unit = 0;
  const vx::TextArr* src = nullptr;  // UNIT 0: the copy of the records
  int32_t rdend = 0;
  vx::fstr errmes;

  // Appends records FIRST..LAST of the statement above the top of VESK.
  bool copy(int32_t first, int32_t last) {
    // Widened before the subtraction so that extreme positions cannot overflow. An empty range,
    // LAST = FIRST - 1, gives 0 and counts as success.
    const int64_t n = int64_t{last} - first + 1;
    if (n <= 0) return true;
    if (!room(int64_t{st.tpvesk} + n, st.mmvesk, zpstack::zpavek, errmes)) return false;
    vx::ftext record(4);
    for (int32_t p = first; p <= last; ++p) {
      if (unit == 0) {
        // UNIT 0 must read the copy, never VESK: by now rebuilt values may have overwritten the
        // original records.
        record = (*src)(p).substr(0, 4);
      } else {
        zpgtrc(unit, p, record, errmes);
        if (vx::passup(errmes, zprwov2_name)) return false;
      }
      st.vesk(++st.tpvesk).set(record.view());
    }
    return true;
  }

  // Pushes the operator TKOP with its records FIRST..NEXT - 1.
  bool push_operator(std::string_view tkop, int32_t first, int32_t next) {
    if (!room(int64_t{st.tpopsk} + 1, st.mmopsk, zpstack::zpaopk, errmes)) return false;
    ++st.tpopsk;
    st.opsk(st.tpopsk).set(vx::rtrim(tkop));
    // OPSK holds only the operator's name; its records go to zppsop, which gets the copy for UNIT
    // 0 and the unit number otherwise. The top must already be raised here.
    zppsop(unit, unit == 0 ? rdend : 0, *src, first, next, errmes);
    return !vx::passup(errmes, zprwov2_name);
  }

  // MOSK remembers which construct is open: 's' sum, 'e' BCE, 'p' product, 'x' and 'n' for MAXS
  // and MINS, 'a' a conditional ALL, 'c' a condition. The closing operators check these letters,
  // so each push needs its matching pop.
  bool push_mode(char m) {
    if (!room(int64_t{st.tpmosk} + 1, st.mmmosk, zpstack::zpamok, errmes)) return false;
    st.mosk(++st.tpmosk).set(std::string(1, m));
    return true;
  }

  // A value of TYPE and FORM whose LEN records are already on VESK.
  bool push_value(char type, char form, int32_t len) {
    // VTSK, ECSK, EISK and VELSK are parallel and share the top TPVTSK, so all four are set for
    // each value. LEN is what later locates an operand on VESK, hence it must equal the number of
    // records copied just before.
    if (!room(int64_t{st.tpvtsk} + 1, st.mmvtsk, zpstack::zpavtk, errmes)) return false;
    ++st.tpvtsk;
    st.vtsk(st.tpvtsk).set(std::string(1, type));
    st.ecsk(st.tpvtsk).set(std::string(1, form));
    st.eisk(st.tpvtsk).set(" ");
    st.velsk(st.tpvtsk) = len;
    return true;
  }

  // Unlike the other pushes this one has no top of its own: the caller gives the position, and the
  // walker tracks the last used one in INTOP.
  bool push_index(int32_t pos, int32_t index, int32_t set) {
    if (!room(int64_t{pos}, st.mminsk, zpstack::zpaink, errmes)) return false;
    st.innisk(pos) = index;
    st.stnisk(pos) = set;
    return true;
  }

  bool fail(std::string_view message, bool box) {
    if (box)
      vx::interr(errmes, message, zprwov2_name);
    else
      vx::fail(errmes, message, zprwov2_name);
    return false;
  }
};

// The statement kinds: begin operator, left-hand side, ALL conditions.
struct walker_kinds {
  std::string_view begin;  // empty: no known kind
  char lhs = ' ';          // 'r' a coefficient, 'v' a variable, ' ' none
  bool all_cond = false;
};

// The checks of a walk's arguments, and the stacks of an arithmetic-error
// search made afresh.
bool walker_start(std::string_view caller, bool zepla, int32_t checkfornewmfactions, std::string_view checkfixaction,
                  arith_search& search, vx::fstr errmes) {
  auto& k = zpkxim::st;
  const std::string_view who = vx::rtrim(caller);
  if (!zepla && who != "zgkx")
    return vx::interr(errmes, "E-unexpected caller: " + std::string(caller), zprwov2_name), false;
  if (checkfornewmfactions != 0 && !zepla)
    return vx::interr(errmes, "E-Expect IsZEPLA true when CheckForNewMFActions is true", zprwov2_name), false;
  // The action is stored in module zprw rather than passed on, so it must be set before any step
  // runs.
  if (walker_is(checkfixaction, "check"))
    zprw::st.arefixing = 0;
  else if (walker_is(checkfixaction, "fix"))
    zprw::st.arefixing = 1;
  else
    return vx::interr(errmes, "E-Unexpected CheckFixACTION:" + std::string(checkfixaction), zprwov2_name), false;
  // Cleared even with the search off; FOUND is reset only when FIND is on.
  search.top = search.len1 = search.len2 = 0;
  if (search.find != 0) {
    // These names must agree with those compared in the reduction loop and in the function table
    // of state 8; a type accepted here but tested nowhere would never be found.
    constexpr std::array<std::string_view, 7> types{"divz", "power", "log10", "loge", "logn", "clogn", "sqrt"};
    if (!walker_one_of(types, vx::rtrim(search.type)))
      return vx::interr(errmes, "E-Unexpected ArithErrorType: " + std::string(search.type), zprwov2_name), false;
    search.found = 0;
    // VESK is left out on purpose: with UNIT 0 it holds the statement that is still to be read,
    // and a fresh allocation would lose it.
    if (!fresh(st.mmopsk, zpstack::zpaopk, search_room, errmes) ||
        !fresh(st.mmvtsk, zpstack::zpavtk, search_room, errmes) ||
        !fresh(st.mmmosk, zpstack::zpamok, search_room, errmes) ||
        !fresh(st.mminsk, zpstack::zpaink, search_room, errmes) ||
        !fresh(st.mmoesk, zpstack::zpaoek, search_room, errmes) || !fresh(k.mmfsk, zpkxim::zpafsk, search_room, errmes))
      return false;
    k.tpfsk = 0;
  }
  k.tpfskzprwof = 0;
  // Allocated only while its size is 0; on later walks just the top goes back to 0.
  if (k.mmfskzprwof == 0) {
    zpkxim::zpafskzprwof("p", 100, 100, errmes);
    if (vx::passup(errmes, zprwov2_name)) return false;
  }
  st.tpncsk = 0;
  return true;
}

// The kind of statement IGTP, as the translator ("zepla") or the program
// reads it.
bool kinds_of(bool zepla, std::string_view igtp, walker_kinds& kd, vx::fstr errmes) {
  // The translator accepts eq, ud and fm and rejects the rest at once. For the program an unknown
  // kind passes with an empty begin operator, and the walk then fails on its first token in state
  // -1.
  const std::string_view t = vx::rtrim(igtp);
  if (zepla) {
    if (t == "eq")
      kd = {"BEQ", ' ', false};
    else if (t == "ud")
      kd = {"BUD", 'r', true};
    else if (t == "fm")
      kd = {"BFM", 'r', true};
    else
      return vx::interr(errmes, "E-Unexpected type:" + std::string(igtp), zprwov2_name), false;
  } else if (t == "ud") {
    kd = {"BUD", 'r', true};
  } else if (t == "fm") {
    kd = {"BFM", 'r', true};
  } else if (t == "bs") {
    // A backsolve opens with BEQ like an equation, so the begin operator alone cannot tell them
    // apart; the 'v' makes state 1 insist on a variable on the left.
    kd = {"BEQ", 'v', false};
  } else if (t == "sm") {
    kd = {"BEQ", ' ', false};
  }
  return true;
}

// The records to read: with UNIT 0 a copy of VESK's, so that values built
// from VESKSTART + 1 on can grow over records not read yet.
bool copy_of_records(int32_t unit, int32_t rdstart, int32_t rdend, vx::TextArr& copy, vx::fstr errmes) {
  if (unit != 0) return true;
  // RDEND = RDSTART - 1 is let through as an empty range; anything shorter, or reaching past
  // VESK's capacity, is refused.
  if (rdstart < 1 || rdend > st.mmvesk || rdend < rdstart - 1)
    return vx::interr(errmes, "E-Records outside the stack", zprwov2_name), false;
  // Sized to RDEND, not to the number of records, so that a record keeps the same position in the
  // copy as on VESK. At least one entry is allocated even when RDEND is 0.
  if (copy.allocate(std::max(rdend, 1), 4) != 0) {
    vxaerr(5014, errmes);
    peretm(zprwov2_name, errmes);
    return false;
  }
  for (int32_t p = rdstart; p <= rdend; ++p) copy(p).set(st.vesk(p).view().substr(0, 4));
  return true;
}

// The token reader's outputs, checked against the walk's tables.
struct walker_tokens : token_outputs {
  // The outputs take pointers into TABLES, so the tables must live as long as this object.
  explicit walker_tokens(const walker_tables& tables)
      : token_outputs(walker_max_args, walker_max_maps, "DSTMAP local to ZPRWOV") {
    a.nargcs = tables.csnind;
    a.nargvc = tables.vcnind;
    a.numst = tables.numst;
    a.stelst = tables.stelst;
    a.ssz = tables.ssz;
    a.stnm = tables.stnm;
  }
};

}  // namespace

// A state machine over the tokens of the statement: the state says what
// may come next (-1 the begin operator, 0 ALL quantifiers, 1 an operand or
// prefix operator, 2 an infix or closing operator with the reductions of
// the operator stack, 16 a condition, 26 and 27 an index expression's IN
// and set, 6 to 8 the arguments of a function), and each token moves it on.
void zprwov2(std::string_view caller, int32_t igno, std::string_view igtp, int32_t unit, int32_t checkfornewmfactions,
             std::string_view checkfixaction, int32_t rdstart, int32_t rdend, const vx::TextArr& keep, int32_t zeroerr,
             int32_t& zerohit, int32_t veskstart, int32_t& bodystart, int32_t& bodyend, int32_t inskip, int32_t& nquant,
             const walker_tables& tables, int32_t intmode, arith_search& search, vx::fstr errmes) {
  (void)igno;  // IGNO serves only the translator's set checks, which are not made
  auto& k = zpkxim::st;
  const bool zepla = vx::rtrim(caller) == "zepla";
  if (!walker_start(caller, zepla, checkfornewmfactions, checkfixaction, search, errmes)) return;
  const std::string_view stype = vx::rtrim(search.type);
  // INTOP is the last index stack position in use; it starts at INSKIP so that the caller's
  // entries stay untouched.
  int32_t intop = inskip;
  const std::string_view t = vx::rtrim(igtp);
  walker_kinds kd;
  if (!kinds_of(zepla, igtp, kd, errmes)) return;
  vx::TextArr copy;
  walk w{unit, &copy, rdend, errmes};
  if (!copy_of_records(unit, rdstart, rdend, copy, errmes)) return;
  walker_tokens tok(tables);

  int32_t state = -1, prev = -1, nxtpos = rdstart;
  // From here on VESK above VESKSTART is free for building, which is why the copy had to be taken
  // first.
  st.tpvesk = veskstart;
  st.tpvtsk = st.tpopsk = st.tpoesk = st.tpmosk = 0;
  // Occurrences met so far, one counter per kind of operation that can be sought; only the counter
  // of the sought type ever moves.
  int32_t ndiv = 0, npow = 0, nlog10 = 0, nloge = 0, nsqrt = 0, nlogn = 0, nclogn = 0;
  int32_t neall = 0, nvsum = 0, bodylen = 0, iepos = 0;
  bool lhs_expected = false, assign_expected = false, body_marked = false;
  nquant = 0;
  const int32_t dim = unit == 0 ? rdend : 0;

  // Must be called before the step that reduces the operands, while they still lie apart at the
  // top of VESK. It returns void so that "return found(...)" leaves the walk; BODYEND is then not
  // set.
  auto found = [&](int32_t len1) {
    search.found = 1;
    search.top = st.tpvesk;
    search.len2 = st.velsk(st.tpvtsk);
    search.len1 = len1;
  };

  while (true) {
    const int32_t tokpos = nxtpos;
    int32_t next = 0;
    zpnxt3(caller, unit, dim, copy, tokpos, rdend, next, tok.tktp, tok.tkint, tok.tkop, tok.tkcha, tok.tkchal, tok.a,
           errmes);
    if (vx::passup(errmes, zprwov2_name)) return;
    // With INTMODE 0 a constant becomes an ordinary operand. It therefore also passes the
    // left-hand side test of an update or formula: "1.0 := A" is accepted.
    if (walker_is(tok.tktp, "rc") && intmode == 0) tok.tktp = "rv";
    // TK and OP are views into the token's buffers, valid only until the next call of zpnxt3;
    // whatever must last longer is copied.
    const std::string_view tk = vx::rtrim(tok.tktp.view());
    const std::string_view op = vx::rtrim(tok.tkop.view());
    nxtpos = next;
    // Saved because STATE may change below; PREV takes it at the end of the turn, so it names the
    // state in which the previous token was read.
    const int32_t here = state;

    switch (state) {
      case -1:
        if (tk != "op") return vx::fail(errmes, "E-BEQ operator expected", zprwov2_name);
        if (kd.begin.empty() || op != kd.begin)
          return vx::interr(errmes, "E-Begin operator expected. TKOP=" + tok.tkop.str(), zprwov2_name);
        if (!w.push_operator(op, tokpos, nxtpos)) return;
        state = 0;
        neall = nvsum = 0;
        bodystart = veskstart + 1;
        body_marked = false;
        break;

      case 0:
        if (tk == "op" && op == "ALL") {
          if (!w.push_operator(op, tokpos, nxtpos)) return;
          ++nquant;
          // Each ALL takes the next index position: with INSKIP 1 the first goes to 2, the second
          // to 3.
          intop = inskip + nquant;
          if (!w.push_index(intop, tok.a.qindex, tok.a.qset)) return;
          if (tok.a.qcond != 0) {
            if (!kd.all_cond) return vx::interr(errmes, "E-ALL condition not allowed in eq/bs", zprwov2_name);
            if (!w.push_mode('a')) return;
            state = 16;
          }
        } else {
          // The first token that is not ALL is not consumed: NXTPOS goes back, and the same token
          // is read again in state 1.
          nxtpos = tokpos;
          if (kd.lhs != ' ') lhs_expected = true;
          state = 1;
        }
        break;

      case 1:
        // Set only once the quantifiers are done, and cleared by the first operand, so only that
        // operand is held to the kind's left-hand side.
        if (lhs_expected) {
          if (kd.lhs == 'r' && tk != "rv") return vx::interr(errmes, "E-Expected LHS of update/formula", zprwov2_name);
          if (kd.lhs == 'v' && tk != "vv") return vx::interr(errmes, "E-Expected LHS of backsolve", zprwov2_name);
        }
        if (tk == "op") {
          constexpr std::array<std::string_view, 12> prefix{"(",    "RN",  "RP",    "VN",   "VP",   "NOT",
                                                            "RSUM", "BCE", "RPROD", "MAXS", "MINS", "VSUM"};
          if (!walker_one_of(prefix, op))
            return vx::fail(errmes, "E-Invalid operator for state 1: " + tok.tkop.str(), zprwov2_name);
          if (!w.push_operator(op, tokpos, nxtpos)) return;
          char mode = ' ';
          // Matches both RSUM and VSUM, since ESUM closes either; the length test keeps substr
          // within the name.
          if (op.size() >= 4 && op.substr(1, 3) == "SUM")
            mode = 's';
          else if (op == "BCE")
            mode = 'e';
          else if (op == "RPROD")
            mode = 'p';
          else if (op == "MAXS")
            mode = 'x';
          else if (op == "MINS")
            mode = 'n';
          // Brackets and signs have no mode and no condition. For the others the state stays 1 and
          // the body follows, unless a condition comes first, which state 16 opens.
          if (mode != ' ') {
            if (!w.push_mode(mode)) return;
            if (tok.a.qcond != 0) state = 16;
          }
          if (op == "VSUM") {
            ++nvsum;
            // The position this VSUM's index will get, equal to INTOP + 1. With INSKIP 1, two ALLs
            // and a first VSUM it is 1 + 2 + 1 = 4, so positions 2 and 3 are searched for the same
            // index.
            const int32_t inpos = inskip + nquant + nvsum;
            for (int32_t p = inskip + 1; p <= inpos - 1 && p <= st.mminsk; ++p) {
              if (st.innisk(p) != tok.a.qindex) continue;
              vxto2i("\\n INSKIP=%i, TKINDN=%i\\x", "\\x", inskip, tok.a.qindex, errmes);
              vxto2i("TKSETN=%i, NVSUM=%i\\x", "\\x", tok.a.qset, nvsum, errmes);
              vxto2i("NQUANT=%i, POS=%i\\x", "\\x", nquant, p, errmes);
              vxto1("INPOS=%i", " ", inpos, errmes);
              // The trace starts from 1, below INSKIP, so it also shows entries that the duplicate
              // test skips.
              for (int32_t q = 1; q <= inpos - 1 && q <= st.mminsk; ++q) {
                const int32_t s = st.stnisk(q);
                const std::string sname =
                    tables.stnm && s >= 1 && s <= tables.stnm->size() ? std::string((*tables.stnm)(s)) : std::string();
                vxto2i("INNISK(%i)=%i\\x", "\\x", q, st.innisk(q), errmes);
                vxto2("STNISK(%i)=%i \"%t\"\\x", "\\x", sname, " ", q, s, errmes);
              }
              if (vx::passup(errmes, zprwov2_name)) return;
              return vx::interr(errmes, "E-VSUM Index TKINDN is already on index stack", zprwov2_name);
            }
            if (!w.push_index(++intop, tok.a.qindex, tok.a.qset)) return;
          }
        } else if (tk == "rv" || tk == "vv" || tk == "$p") {
          char type = 'r';
          bool records = true;
          if (tk == "vv") {
            // A variable number outside KEEP yields a blank and so ends in the error below rather
            // than in a read past the table.
            const char kp = tok.tkint >= 1 && tok.tkint <= keep.size() ? walker_letter(keep(tok.tkint)) : ' ';
            if (kp != 'k' && kp != 'o')
              return vx::interr(errmes, "E-unexpected keep character:" + std::string(1, kp), zprwov2_name);
            if (kp == 'k') {
              // A kept variable stays 'v' only in kinds eq and sm; elsewhere it counts as an 'r'
              // value.
              type = t == "eq" || t == "sm" ? 'v' : 'r';
            } else {
              // An omitted variable leaves no records, so its value has length 0 and only the type
              // letter stands for it: 'z' in an equation, '0' otherwise.
              type = t == "eq" ? 'z' : '0';
              records = false;
            }
          }
          // The length is taken as the growth of TPVESK, which is right for an omitted variable
          // too.
          const int32_t before = st.tpvesk;
          if (records && !w.copy(tokpos, nxtpos - 1)) return;
          if (!w.push_value(type, 't', st.tpvesk - before)) return;
          if (lhs_expected) {
            lhs_expected = false;
            assign_expected = true;
          }
          state = 2;
        } else if (tk == "fn") {
          const std::string fname(tok.tkcha.view().substr(0, 12));
          // Function names are stacked because calls nest: the ")" that ends a call in state 8
          // must find the name of its own function.
          if (search.find != 0) {
            if (!room(int64_t{k.tpfsk} + 1, k.mmfsk, zpkxim::zpafsk, errmes)) return;
            k.fnsk(++k.tpfsk).set(fname);
          }
          // A RAS_MATRIX statement is not parsed at all: everything built so far is dropped, the
          // whole statement is copied unchanged above VESKSTART, and the walk ends without a
          // search hit or the end checks.
          if (vx::rtrim(fname) == "RAS_MATRIX") {
            st.tpvesk = veskstart;
            if (!w.copy(rdstart, rdend)) return;
            bodyend = st.tpvesk;
            return;
          }
          zprwof(state, tok.tktp, tok.tkop, tok.tkcha, tok.tkchal, 0, intmode, errmes);
          if (vx::passup(errmes, zprwov2_name)) return;
        } else if (tk == "ie") {
          // An index expression may only come right after BCOND, and only in the condition of a
          // BCE, whose 'e' then lies just under the 'c'.
          if (prev != 16 || st.tpmosk < 2 || walker_letter(st.mosk(st.tpmosk - 1)) != 'e')
            return vx::interr(errmes, "E-IE not allowed here", zprwov2_name);
          // Remembered because the index, IN and the set are copied in three states but become one
          // value in state 27.
          iepos = st.tpvesk + 1;
          if (!w.copy(tokpos, nxtpos - 1)) return;
          if (tok.a.narg < 1 || walker_letter(tok.iekind(1)) != 'i')
            return vx::interr(errmes, "E-Expect index here", zprwov2_name);
          state = 26;
        } else {
          return vx::fail(errmes, "E-Invalid token type", zprwov2_name);
        }
        break;

      case 2: {
        if (tk != "op") return vx::interr(errmes, "E-Expected OP in state 2", zprwov2_name);
        // The IN test must be the whole condition: after its set even AND is refused.
        if (prev == 27 && op != "ECOND") return vx::interr(errmes, "E-Expect ECOND", zprwov2_name);
        if (assign_expected) {
          if (op != ":=") return vx::interr(errmes, "E-Expected :=", zprwov2_name);
          assign_expected = false;
        }
        // Reduction loop.
        std::string topop;
        // A smaller zpprec number binds tighter. The loop reduces until the incoming operator
        // binds tighter than the stacked one; equal ranks reduce, so A / B / Z is (A / B) / Z, and
        // powers group to the left as well. In A - B / Z the "/" stops the loop and the minus
        // waits.
        while (true) {
          if (st.tpopsk < 1) return vx::fail(errmes, "E- No operators in stack", zprwov2_name);
          // Copied, because the reduction changes the operator stack while the name is still
          // needed, also after the loop.
          topop = std::string(vx::rtrim(st.opsk(st.tpopsk).view()));
          const int32_t pin = zpprec(tok.tkop.view(), errmes);
          if (vx::passup(errmes, zprwov2_name)) return;
          const int32_t ptop = zpprec(vx::padded(topop, 6), errmes);
          if (vx::passup(errmes, zprwov2_name)) return;
          if (pin < ptop) break;
          constexpr std::array<std::string_view, 5> unary{"RP", "RN", "NOT", "VP", "VN"};
          constexpr std::array<std::string_view, 17> binary{"*",  "/",  "R+", "R-",  "V+", "V-", "LT", "LE", "GT",
                                                            "GE", "EQ", "NE", "AND", "OR", "^",  ":=", "SM"};
          if (walker_one_of(unary, topop)) {
            zprwou(topop, 0, intmode, errmes);
            if (vx::passup(errmes, zprwov2_name)) return;
          } else if (walker_one_of(binary, topop)) {
            // Tested before zprwob joins the two operands. Occurrences count in the order of
            // reduction: in A / (B / Z) the inner division is number 1 and the outer one number 2.
            if (search.find != 0 && st.tpvtsk >= 2) {
              if (stype == "divz" && topop == "/" && ++ndiv == search.divno) return found(st.velsk(st.tpvtsk - 1));
              if (stype == "power" && topop == "^" && ++npow == search.powerno) return found(st.velsk(st.tpvtsk - 1));
            }
            zprwob(topop, zeroerr, zerohit, 0, intmode, errmes);
            if (vx::passup(errmes, zprwov2_name)) return;
            // A hit is not an error: the walk just stops, ERRMES stays clear and BODYEND is not
            // set.
            if (zerohit != 0) return;
          } else {
            vxto1("\\n [TOPOP=\"%t\"]", topop, 0, errmes);
            if (vx::passup(errmes, zprwov2_name)) return;
            return vx::fail(errmes, "E-Invalid use of an operation", zprwov2_name);
          }
        }
        constexpr std::array<std::string_view, 12> closing{")",   "ESUM",  "EALL",  "EEQ",   "EUD",   "EFM",
                                                           "ECE", "EPROD", "EMAXS", "EMINS", "ECOND", "EFARG"};
        // An infix operator waits on the stack for its right operand, which state 1 reads. A
        // closing one goes on to zprwoe together with the opener that stopped the loop.
        if (!walker_one_of(closing, op)) {
          if (!w.push_operator(op, tokpos, nxtpos)) return;
          state = 1;
          break;
        }
        const bool ends = op == "EEQ" || op == "EUD" || op == "EFM";
        // Measured before zprwoe adds the closing records, and only at the first EALL or end
        // operator, so that the closers of outer quantifiers do not count as body.
        if (!body_marked && (ends || op == "EALL")) {
          body_marked = true;
          bodylen = st.tpvesk - veskstart;
        }
        if (op == "EALL") ++neall;
        // Decided here because TOPOP tells a VSUM from an RSUM, both closed by ESUM; the mode
        // letter is 's' for each.
        const bool closes_vsum = op == "ESUM" && topop == "VSUM";
        if (closes_vsum) --nvsum;
        zprwoe(vx::padded(topop, 6), tok.tkop.view(), unit, copy, tokpos, nxtpos, bodystart, 0, intmode, errmes);
        if (vx::passup(errmes, zprwov2_name)) return;
        if (ends) {
          // A complete statement leaves no operator, has as many EALLs as ALLs, has used exactly
          // the records up to RDEND and is down to one value. The counts go to the trace first to
          // show which test failed.
          if (st.tpopsk != 0 || neall != nquant || nxtpos != rdend + 1 || st.tpvtsk != 1) {
            vxto2i("TPOPSK=%i, TPVTSK=%i\\x", "\\x", st.tpopsk, st.tpvtsk, errmes);
            vxto2i("NEALL=%i, NQUANT=%i\\x", "\\x", neall, nquant, errmes);
            vxto2i("NXTPOS=%i, RDEND=%i\\x", "\\x", nxtpos, rdend, errmes);
            if (vx::passup(errmes, zprwov2_name)) return;
            return vx::interr(errmes, "E-problem at EEQ", zprwov2_name);
          }
          // Uses BODYSTART as it stands after zprwoe. With BODYSTART 2 and a length of 5 the body
          // ends at 2 + 5 - 1 = 6.
          bodyend = bodystart + bodylen - 1;
          if (search.find == 0 && k.tpfskzprwof != 0) {
            vxto1("\\n  tpfskZPRWOF=%i", " ", k.tpfskzprwof, errmes);
            if (vx::passup(errmes, zprwov2_name)) return;
            return vx::interr(errmes, "E-Expect tpfskZPRWOF=0 at end of ZPRWOV2", zprwov2_name);
          }
          return;
        }
        if (op == "ESUM" || op == "ECE" || op == "EPROD" || op == "EMAXS" || op == "EMINS") {
          // A closer must meet the letter its opener pushed; ECE also takes 'E', which state 26
          // writes for an IN test. The state stays 2, as the closed construct is itself an
          // operand.
          const char m = st.tpmosk >= 1 ? walker_letter(st.mosk(st.tpmosk)) : ' ';
          const bool ok = (op == "ESUM" && m == 's') || (op == "ECE" && (m == 'e' || m == 'E')) ||
                          (op == "EPROD" && m == 'p') || (op == "EMAXS" && m == 'x') || (op == "EMINS" && m == 'n');
          if (!ok) return vx::interr(errmes, "E-Expect s/e/p/x/n on MOSK", zprwov2_name);
          --st.tpmosk;
          // Frees the index position of the VSUM, so a later VSUM at the same level takes it
          // again.
          if (closes_vsum) --intop;
        } else if (op == "ECOND") {
          if (st.tpmosk < 2) return vx::interr(errmes, "E-TPMOSK too small at ECOND", zprwov2_name);
          const char below = walker_letter(st.mosk(st.tpmosk - 1));
          if (walker_letter(st.mosk(st.tpmosk)) != 'c' ||
              std::string_view("asEepxn").find(below) == std::string_view::npos)
            return vx::interr(errmes, "E-Expect 'c' and 's/a/e' on MOSK", zprwov2_name);
          if (below == 'a') {
            st.tpmosk -= 2;
            state = 0;
          } else {
            --st.tpmosk;
            state = 1;
          }
        } else if (op == "EFARG") {
          state = 8;
        }
        break;
      }

      case 16:
        if (tk != "op" || op != "BCOND") return vx::interr(errmes, "E-Expected BCOND", zprwov2_name);
        if (!w.push_operator(op, tokpos, nxtpos) || !w.push_mode('c')) return;
        state = 1;
        break;

      case 26:
        if (tk != "op" || op != "IN") return vx::interr(errmes, "E-Expected IN", zprwov2_name);
        if (!w.copy(tokpos, nxtpos - 1)) return;
        if (st.tpmosk < 2) return vx::interr(errmes, "E-Unexpected TPMOSK", zprwov2_name);
        if (walker_letter(st.mosk(st.tpmosk - 1)) != 'e') return vx::interr(errmes, "E-Expect e on MOSK", zprwov2_name);
        // Marks the BCE as holding an IN test; ECE accepts either letter, while a second index
        // expression in it would fail the 'e' test of state 1.
        st.mosk(st.tpmosk - 1).set("E");
        state = 27;
        break;

      case 27:
        if (tk != "st") return vx::interr(errmes, "E-Expected set", zprwov2_name);
        if (!w.copy(tokpos, nxtpos - 1)) return;
        // The value spans index, IN and set: with IEPOS 5 and three records copied, TPVESK is 7
        // and the length 7 - 5 + 1 = 3.
        if (!w.push_value('l', 's', st.tpvesk - iepos + 1)) return;
        state = 2;
        break;

      case 6:
      case 7:
      case 8:
        // The ")" after EFARG completes a call, so inner calls count before outer ones. The name
        // is popped even when it is not the one sought, or the outer calls would read the wrong
        // name.
        if (search.find != 0 && state == 8 && tk == "op" && op == ")") {
          if (k.tpfsk < 1) return vx::interr(errmes, "E-Expect TPFSK>=1", zprwov2_name);
          const std::string_view fname = vx::rtrim(k.fnsk(k.tpfsk--).view());
          struct fcount {
            std::string_view type, fn;
            int32_t* n;
            int32_t sought;
          };
          const std::array<fcount, 5> fns{{{"log10", "LOG10", &nlog10, search.log10no},
                                           {"loge", "LOGE", &nloge, search.logeno},
                                           {"sqrt", "SQRT", &nsqrt, search.sqrtno},
                                           {"logn", "LOGNORMAL", &nlogn, search.lognormalno},
                                           {"clogn", "CUMLOGNORMAL", &nclogn, search.cumlognormalno}}};
          // The counter moves only when both type and name match, thanks to the order of the
          // tests. LEN1 is 0, as a function has just its argument on VESK.
          for (const fcount& f : fns)
            if (stype == f.type && fname == f.fn && ++*f.n == f.sought) return found(0);
        }
        zprwof(state, tok.tktp, tok.tkop, tok.tkcha, tok.tkchal, 0, intmode, errmes);
        if (vx::passup(errmes, zprwov2_name)) return;
        break;

      default:
        return vx::interr(errmes, "E-Unexpected state", zprwov2_name);
    }
    // State 2 relies on this to see that a set was just read (27), and state 1 to see that BCOND
    // was (16).
    prev = here;
  }
}

// The results stay on the stacks of zpstack; ZEROHIT, the body limits and the quantifier count are
// local and are dropped.
void zprwovc(int32_t igno, int32_t unit, int32_t rdstart, int32_t rdend, int32_t veskstart, int32_t inskip,
             vx::fstr errmes) {
  auto& tb = table::st;
  vx::ftext igtp(2, "  ");
  // An IGNO outside the table leaves the kind blank, which the walker refuses as an unexpected
  // type.
  if (igno >= 1 && igno <= tb.igtp.size()) igtp = tb.igtp(igno).view();
  // Every variable is kept, so the rebuilt statement omits none. One entry is made even when the
  // table has no variables.
  vx::TextArr keep(std::max(tb.mmnvc, 1), 1);
  for (int32_t i = 1; i <= keep.size(); ++i) keep(i).set("k");
  const walker_tables tables{tb.mmncs, &tb.csnind, &tb.cstp,   tb.mmnvc,   &tb.vcnind,
                             tb.mmnst, tb.numst,   &tb.stelst, &tb.stszub, &tb.stnam};
  int32_t zerohit = 0, bodystart = 0, bodyend = 0, nquant = 0;
  arith_search none;
  zprwov2("zepla", igno, igtp.view(), unit, 1, "check", rdstart, rdend, keep, 1, zerohit, veskstart, bodystart, bodyend,
          inskip, nquant, tables, 0, none, errmes);
  vx::passup(errmes, "ZPRWOVC");
}
