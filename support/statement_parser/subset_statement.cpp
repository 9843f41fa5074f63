/*
 * Parses one SUBSET statement token by token, checks the two named sets against each other and
 * adds the pair to the subset table. A loop fetches a token, hands it to the method for the
 * current state and moves to the state that method returns, until the statement is done. Both set
 * numbers go into the slot just past the counted entries as the names are read. The count is
 * raised only at the closing semicolon, so a statement that stops early adds no entry. Syntax
 * errors end the parse, while semantic errors let it go on so that later checks can report too.
 */
#include "statement_parser/subset_statement.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "model_tables/kxinc5.h"
#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "statement_parser/file_clause.h"
#include "statement_parser/parse_pieces.h"
#include "statements/subset_chain.h"

using vx::fstr;

namespace {

constexpr std::string_view zpsss_name = "ZPSSS";

// The states of the SUBSET parser.  IS, SUBSET and OF are one word each, as
// are READ, ELEMENT and NUMBERS.
enum class ss_state {
  done = 0,
  small = 1,
  qualifier = 2,
  close = 3,
  is = 4,
  subset = 41,
  of = 42,
  big = 5,
  read = 6,
  element = 61,
  numbers = 62,
  file_part = 7,
  end = 8,
};

// The demanded words and the state after each.
struct subset_word_step {
  ss_state at;
  std::string_view word;
  ss_state next;
};
// Searched before the switch in step, so a state with a row here needs no case of its own. The
// first three rows lead from the small set name to the big one; the last three are reached only
// for BY_NUMBERS.
constexpr subset_word_step subset_word_steps[] = {
    {ss_state::is, "IS", ss_state::subset},
    {ss_state::subset, "SUBSET", ss_state::of},
    {ss_state::of, "OF", ss_state::big},
    {ss_state::read, "READ", ss_state::element},
    {ss_state::element, "ELEMENT", ss_state::numbers},
    {ss_state::numbers, "NUMBERS", ss_state::file_part},
};

// The messages.
constexpr std::string_view msg_small = " Expecting name of the small set.";
constexpr std::string_view msg_big = " Expecting name of the big set.";
constexpr std::string_view msg_subset_qualifier = " Expecting a SUBSET qualifier (BY_ELEMENTS or BY_NUMBERS).";
constexpr std::string_view msg_subset_expecting = " Expecting '%s'.";
constexpr std::string_view msg_no_elements = " Cannot be a subset (BY_ELEMENTS) as no elements ";
constexpr std::string_view msg_no_elements2 = "of it have been specified.";
constexpr std::string_view msg_intertemporal = " Intertemporal sets are not allowed in SUBSET (BY_NUMBERS).";
constexpr std::string_view msg_types = " Sets '%t' and '%t' are of different types; one is";
constexpr std::string_view msg_types2 = "\\n  intertemporal, the other is not.";
constexpr std::string_view msg_by_numbers = " Cannot be 'BY_NUMBERS' as both sets have elements ";
constexpr std::string_view msg_by_numbers2 = "specified.";
constexpr std::string_view msg_missing = " Element '%t' of the first set is not in this set.";
constexpr std::string_view msg_gap = " This intertemporal set has a gap in its elements.";
constexpr std::string_view msg_subset_stems = " The sets have different intertemporal elements stems.";
constexpr std::string_view msg_first = " The first element of '%t' is not in '%t'.";
constexpr std::string_view msg_last = " The last element of '%t' is not in '%t'.";
constexpr std::string_view msg_before = " This subset declaration has been made before.";
constexpr std::string_view msg_implied = "Declaration of '%t' as a SUBSET of '%t'.";
constexpr std::string_view msg_implied2 = "\\n%s Information only. \\n    This subset relation is a";
constexpr std::string_view msg_implied3 = " consequence of earlier subset declarations.";

// The room of the chain search: a chain has at most one edge per declared
// subset, and never less room than the fixed stack it replaces.
constexpr int32_t subset_min_chain = 200;
constexpr std::string_view subset_chain_name = "MSSDEC declared locally in ZPSSS";

// One SUBSET statement.
struct subset_parser {
  int32_t& eos;
  int32_t mmnfl, numfl;
  const vx::TextArr &fllnam, &fltyp, &flfm;
  int32_t mmnss;
  int32_t& numss;
  vx::Arr1<int32_t>&ssltsn, &ssbgsn;
  const subset_sets& s;
  // Number of the entry added, or 0 when the statement added none.
  int32_t& newss;
  // 'e' for BY_ELEMENTS or 'n' for BY_NUMBERS. It must be settled before a set name is read,
  // because check_set tests each set against it.
  char& kind;
  int32_t& elfile;
  fstr elhead;
  const vx::statement_context& ctx;
  fstr errmes;

  int32_t n = 0;  // the new entry
  // Lets only one qualifier through: a second "(" falls to the name test in small and is rejected
  // there.
  bool qualified = false;
  // Stays 0 until the file part begins, then carries the position within the clause from one token
  // to the next.
  int32_t substate = 0;  // of the file part
  // Cleared when the file clause ends on a token it did not use, so that end looks at that same
  // token.
  bool reread = true;    // the next state reads a token of its own
  vx::token t{};
  // Set where parser_interr has already been given this routine's name; zpsss then leaves out its
  // closing passup.
  bool own_error = false;  // the trace starts here

  bool failed() const { return vx::isE(errmes); }
  int32_t unit() const { return units1::st.infun; }
  std::string_view name(int32_t set) const { return s.stnm(set); }

  // A syntax error at the token with its message; an error token has been
  // reported by the tokenizer already.  The statement ends.
  ss_state wrong(std::string_view f1, std::string_view f2 = "\\x", std::string_view t1 = " ") {
    if (t.kind != 'e') {
      zpsse2(zpsdec::st.rdlno, t.pos, ctx, errmes);
      if (failed()) return ss_state::done;
    }
    vx::parser_line(f1, f2, t1, " ", 0, 0, errmes);
    return ss_state::done;
  }
  // Unlike wrong, this returns no state, so the caller carries on and several faults of one
  // statement can be reported. It does nothing once errmes holds an error.
  void semantic(std::string_view f1, std::string_view f2 = "\\x", std::string_view t1 = " ",
                std::string_view t2 = " ") {
    if (failed()) return;
    zpsme2(zpsdec::st.rdlno, t.pos, ctx, errmes);
    if (!failed()) vx::parser_line(f1, f2, t1, t2, 0, 0, errmes);
  }

  // A set name looked up: its number, or 0 when it is unknown.
  int32_t set_named() {
    int32_t setno = 0;
    zpsmst(t.word(), t.pos, s.mmnst, s.numst, s.stnm, 0, 0, 1, ssltsn, zpsdec::st.rdlno, unit(),
           zpsdec::st.currentpostsim, setno, ctx, errmes);
    if (failed()) return 0;
    // A 0 must not reach check_set, which uses the number as an index into the set tables.
    if (setno > 0) check_set(setno);
    return setno;
  }

  // What one set must be for this kind of subset.
  void check_set(int32_t set) {
    if (kind == 'e' && vx::same(s.stelst(set), "u")) semantic(msg_no_elements, msg_no_elements2);
    if (kind == 'n' && vx::same(s.sttp(set), "i")) semantic(msg_intertemporal);
  }

  // Entered a second time after a qualifier: "(BY_NUMBERS) A" goes small, qualifier, close, small,
  // and the last visit takes A.
  ss_state small() {
    if (t.is_op("(") && !qualified) return ss_state::qualifier;
    if (t.kind != 'n') return wrong(msg_small);
    ssltsn(n) = set_named();
    return ss_state::is;
  }

  ss_state qualifier() {
    if (t.is_word("BY_ELEMENTS"))
      kind = 'e';
    else if (t.is_word("BY_NUMBERS"))
      kind = 'n';
    else
      return wrong(msg_subset_qualifier);
    qualified = true;
    return ss_state::close;
  }

  ss_state close() { return t.is_op(")") ? ss_state::small : wrong(msg_subset_expecting, "\\x", ")"); }

  // A nonzero stop ends the statement here; an error left in errmes without it is caught by the
  // loop in run.
  ss_state word(const subset_word_step& w) {
    int32_t stop = 0;
    zpsxw(t.word(), t.kind, zpsdec::st.rdlno, t.pos, w.word, unit(), stop, ctx, errmes);
    return stop ? ss_state::done : w.next;
  }

  ss_state big() {
    if (t.kind != 'n') return wrong(msg_big);
    ssbgsn(n) = set_named();
    // The checks index the set tables by both numbers, so they wait until both names have been
    // read without trouble.
    if (!failed() && zpsdec::st.vxok) cross_checks(ssltsn(n), ssbgsn(n));
    // BY_ELEMENTS needs no file and goes straight to the semicolon; BY_NUMBERS must go on with
    // READ ELEMENT NUMBERS and a file clause.
    return kind == 'e' ? ss_state::end : ss_state::read;
  }

  // The pair against each other; every check runs.
  void cross_checks(int32_t small, int32_t big) {
    const bool small_i = vx::same(s.sttp(small), "i"), big_i = vx::same(s.sttp(big), "i");
    const bool small_n = vx::same(s.sttp(small), "n"), big_n = vx::same(s.sttp(big), "n");
    // Only an 'i' set paired with an 'n' set is refused; a set of some other type passes with
    // either.
    if ((small_n && big_i) || (small_i && big_n)) semantic(msg_types, msg_types2, name(small), name(big));
    const bool small_u = vx::same(s.stelst(small), "u"), big_u = vx::same(s.stelst(big), "u");
    // BY_NUMBERS requires at least one of the two sets to have status 'u'.
    if (kind == 'n' && !small_u && !big_u) semantic(msg_by_numbers, msg_by_numbers2);
    // Contents are compared only when both statuses agree: two 'f' sets element by element, two
    // 'i' sets by their end points. A mixed pair gets neither comparison.
    const char small_st = s.stelst(small).front(), big_st = s.stelst(big).front();
    if (small_st == 'f' && big_st == 'f')
      element_check(small, big, small_i);
    else if (small_st == 'i' && big_st == 'i')
      range_check(small, big);
  }

  // The names of a set's elements from the element file.
  std::vector<std::string> elements(int32_t set) {
    std::vector<std::string> names;
    vx::ftext el(12);
    // Element k sits in record elad + k - 1: with elad 51 and szub 3, records 51 to 53 are read. A
    // failed read ends the loop early, so callers must test failed before relying on the list.
    for (int32_t k = 1; k <= s.szub(set) && !failed(); ++k) {
      zpgtrc(units1::st.el2un, s.elad(set) + k - 1, el, errmes);
      names.emplace_back(el.view());
    }
    return names;
  }

  // Every element of SMALL among those of BIG; an intertemporal small set at
  // consecutive places.
  void element_check(int32_t small, int32_t big, bool intertemporal) {
    const std::vector<std::string> bigs = elements(big);
    const std::vector<std::string> smalls = elements(small);
    // Places count from 1, so 0 means that none has been found yet and the first element found
    // cannot raise a gap.
    int32_t last = 0;  // where the last element found is in BIG
    for (const std::string& el : smalls) {
      // Also catches a failed read in either call of elements, before a short list could make an
      // element look missing.
      if (failed()) return;
      const auto at = std::find_if(bigs.begin(), bigs.end(), [&el](const std::string& b) { return iccheq(el, b); });
      if (at == bigs.end()) {
        semantic(msg_missing, "\\x", el);
        continue;
      }
      const int32_t p = static_cast<int32_t>(at - bigs.begin()) + 1;
      // Small elements at places 2 and 4 of the big set give a gap, as 4 is not 2 + 1; so do
      // places 3 then 2, since order counts. A missing element leaves last alone, so places 2,
      // missing, 3 report only the missing one.
      if (intertemporal && last != 0 && p != last + 1) semantic(msg_gap);
      last = p;
    }
  }

  // The first and last elements of two intertemporal sets.
  void range_check(int32_t small, int32_t big) {
    if (!iccheq(s.stistm(small), s.stistm(big))) semantic(msg_subset_stems);
    // Starts are compared only when stiscn is the same non-negative value in both sets; then
    // stisin 1 against 3 is reported, as the small set starts first. With differing or negative
    // values nothing is said. The test of the ends below works the same way with the sign turned
    // round.
    if (s.stiscn(small) >= 0 && s.stiscn(small) == s.stiscn(big) && s.stisin(small) < s.stisin(big))
      semantic(msg_first, "\\x", name(small), name(big));
    if (s.stiecn(small) >= 0 && s.stiecn(small) == s.stiecn(big) && s.stiein(small) > s.stiein(big))
      semantic(msg_last, "\\x", name(small), name(big));
  }

  ss_state file_part() {
    int32_t complete = 0, stop = 0, consumed = 0;
    vx::ftext longname(70);
    // Called once per token; while complete stays 0 the state remains file_part and substate
    // remembers how far the clause has come.
    zpsloc('r', substate, t, 1, elfile, elhead, longname, complete, stop, consumed, mmnfl, numfl, fllnam, fltyp, flfm,
           ctx, errmes);
    if (failed() || stop) return ss_state::done;
    if (!complete) return ss_state::file_part;
    reread = consumed != 0;
    return ss_state::end;
  }

  ss_state end() {
    if (!t.is_op(";")) return wrong(msg_subset_expecting, "\\x", ";");
    // A statement with earlier errors is still read to its semicolon but is not entered.
    if (zpsdec::st.vxok) enter(ssltsn(n), ssbgsn(n));
    return ss_state::done;
  }

  // The final checks and the entry.
  void enter(int32_t small, int32_t big) {
    // Stops at numss because the slot after it already holds this very pair and would match
    // itself. The reversed pair, big in small, is not a repeat.
    for (int32_t i = 1; i <= numss; ++i)
      if (ssltsn(i) == small && ssbgsn(i) == big) semantic(msg_before);
    // Tested again since the repeat check above may just have reported an error.
    if (failed() || !zpsdec::st.vxok) return;
    // With 150 subsets declared the chain gets 200 places, with 350 it gets 350.
    std::vector<int32_t> chain(static_cast<std::size_t>(std::max(subset_min_chain, numss)));
    int32_t found = 0, depth = 0;
    // The search is given the old count, so it sees only earlier declarations and cannot find the
    // new pair itself.
    zpsmis(small, big, zpsdec::st.currentpostsim == 'n', mmnss, numss, ssltsn, ssbgsn, found, depth,
           static_cast<int32_t>(chain.size()), subset_chain_name, 0, chain, errmes);
    if (failed()) return;
    // A relation that already follows from others only earns a message; the entry is still made
    // below.
    if (found) {
      vxtog(unit() != 0 ? "b" : "t", unit(), msg_implied, msg_implied2, msg_implied3, name(small), name(big), "%%", 0,
            0, 0.0f, 0.0f, errmes);
      if (failed()) return;
    }
    // Raising the count is what makes slot n part of the table, so it comes after every check, and
    // newss then equals n.
    if (zpsdec::st.vxok) newss = ++numss;
  }

  ss_state step(ss_state at) {
    for (const subset_word_step& w : subset_word_steps)
      if (w.at == at) return word(w);
    switch (at) {
      case ss_state::small:
        return small();
      case ss_state::qualifier:
        return qualifier();
      case ss_state::close:
        return close();
      case ss_state::big:
        return big();
      case ss_state::file_part:
        return file_part();
      case ss_state::end:
        return end();
      default:
        own_error = true;
        vx::parser_interr(errmes, "E-Unexpected state", zpsss_name);
        return ss_state::done;
    }
  }

  // The caller must have made sure that entry numss + 1 fits, since it is written before the first
  // token is read.
  void run() {
    n = numss + 1;
    ssltsn(n) = 0;
    ssbgsn(n) = 0;
    ss_state at = ss_state::small;
    while (at != ss_state::done && !failed()) {
      if (reread) {
        vx::next_token(ctx, t, errmes);
        if (failed()) return;
        // Only noted for the caller; the token still goes to the current state like any other.
        if (t.kind == 'f') eos = 1;
      }
      reread = true;
      // Starts the clause on its first token only; the test for 0 keeps later tokens from sending
      // it back to the beginning.
      if (at == ss_state::file_part && substate == 0) substate = static_cast<int32_t>(clause_state::keyword);
      at = step(at);
    }
  }
};

}  // namespace

void zpsss(int32_t& eos, int32_t mmnfl, int32_t numfl, const vx::TextArr& fllnam, const vx::TextArr& fltyp,
           const vx::TextArr& flfm, int32_t mmnss, int32_t& numss, vx::Arr1<int32_t>& ssltsn, vx::Arr1<int32_t>& ssbgsn,
           const subset_sets& sets, int32_t& newss, char& kind, int32_t& elfile, fstr elhead,
           const vx::statement_context& ctx, fstr errmes) {
  eos = 0;
  newss = 0;
  // BY_ELEMENTS holds when the statement has no qualifier. All these outputs are set before the
  // first possible return, so the caller finds them defined after an error too.
  kind = 'e';
  elfile = 0;
  elhead.fill();
  // Comes before the parser runs because run writes to slot numss + 1 at once.
  incpar(numss + 1, mmnss, "MMNSS", errmes);
  if (vx::passup(errmes, zpsss_name)) return;
  subset_parser p{eos,    mmnfl, numfl, fllnam, fltyp,  flfm,   mmnss, numss, ssltsn,
                  ssbgsn, sets,  newss, kind,   elfile, elhead, ctx,   errmes};
  p.run();
  if (!p.own_error) vx::passup(errmes, zpsss_name);
}

// Runs the parser on the tables of kxinc5::st, so a successful statement raises the count kept
// there; only numfl and the results come from the caller.
void zpsss_model(int32_t& eos, int32_t numfl, int32_t& newss, char& kind, int32_t& elfile, fstr elhead,
                 const vx::statement_context& ctx, fstr errmes) {
  kxinc5::state& k = kxinc5::st;
  // The values are matched by position, so their order must follow the fields of subset_sets.
  const subset_sets sets{k.mmnst, k.numst,  k.stnm,   k.sttp,   k.elad,   k.stelst,
                         k.szub,  k.stistm, k.stiscn, k.stiecn, k.stisin, k.stiein};
  zpsss(eos, k.mmnfl, numfl, k.fllnam, k.fltyp, k.flfm, k.mmnss, k.numss, k.ssltsn, k.ssbgsn, sets, newss, kind, elfile,
        elhead, ctx, errmes);
}
