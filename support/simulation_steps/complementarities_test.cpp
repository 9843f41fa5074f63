/*
 * Checks the building blocks of the complementarity bookkeeping by calling each one directly with
 * small hand-made tables and comparing values, messages and printed lines. A call reports failure
 * through the error text e and, for internal errors, through a global flag as well, so most tests
 * check both. Tables of cases run in a loop that calls clean() first, keeping one row's outcome
 * out of the next. Some pieces also take input from global state such as zgbas1, kxcomp, cplog6,
 * zgslc1 and zgslc2, which the tests set before the call. The last two fixtures work on real
 * files: a shock work file that is repositioned and rewritten, and an SLC file that is written,
 * closed and read back.
 */
#include "simulation_steps/complementarities.h"

#include <filesystem>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "header_arrays/copy_close.h"
#include "header_arrays/counted_records.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/real_arrays.h"
#include "model_tables/kxcomp.h"
#include "model_tables/pass_state.h"
#include "recdump.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/log_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "simulation_steps/coef_value_files.h"
#include "vxtest.h"

namespace {

// Fixture for the tests that need no files of their own. It adds two probes of global state: the
// count of warnings so far and the internal-error flag.
class complementarities : public vxtest::fresh {
 protected:
  // The action word "hm" makes vxwrn hand back its warning count in n; the verdict test sets that
  // count to zero through "st" before each row.
  int32_t warnings() {
    int32_t n = 0;
    vxwrn("hm", n);
    return n;
  }
  // Tells an internal error apart from an ordinary one: both leave an "E-" text, but only the
  // internal kind is expected to set this flag.
  bool boxed() const { return vxbas1::st.vxinternalerroroccurred != 0; }
};

// Levels values of five variables: 1 "c" with coefficient 4 (3 components),
// 2 "c" without a coefficient (skipped, offset not moved), 3 "x" (not in
// VCLEV), 4 "b" with coefficient 7 (2 components), 5 "c" with coefficient 9
// (4 components).  VCLEV: 1..3 for 1, 4..5 for 4, 6..9 for 5.
struct levels {
  std::vector<float> vclev = {10, 11, 12, 40, 41, 90, 91, 92, 93};
  // Coefficient N sits at index N - 1, so csdif[3] = 1 below means that coefficient 4 holds levels
  // variable 1. The ten entries also set the highest valid coefficient number, which makes 11 the
  // first one out of range.
  std::vector<int32_t> csdif = std::vector<int32_t>(10, 0);
  std::vector<int32_t> ncomp = {3, 6, 5, 2, 4};
  std::vector<int32_t> vccoef = {4, 0, 8, 7, 9};
  std::string vcstat = "ccxbc";
  std::vector<float> work = std::vector<float>(8, -1.0f);
  levels() {
    csdif[3] = 1;
    csdif[6] = 4;
    csdif[7] = 3;
    csdif[8] = 5;
  }
  // Passes size separately from the real length of work, so a capacity error can be provoked
  // without touching memory. work is not reset between calls; values from an earlier run stay
  // where a later one does not write.
  void run(int32_t n, int32_t pick, int32_t nc, int32_t size, int32_t pos, std::vector<int32_t> list, vx::fstr e) {
    zgcplv(n, pick, nc, 0, vclev, size, work, pos, 0, csdif, 0, 5, vcstat, ncomp, vccoef, 0, list, e);
  }
};

TEST_F(complementarities, LevelsValuesPickedAndInOrder) {
  levels l;
  // Coefficient 9 holds variable 5, whose values start after 3 + 2 = 5 entries of VCLEV.
  // Components 4 and 2 are therefore VCLEV(9) = 93 and VCLEV(7) = 91, stored in list order at
  // WORK(2) and WORK(3), which are indexes 1 and 2 here.
  l.run(9, 1, 2, 8, 1, {4, 2}, e);  // after variables 1 and 4, not 2
  EXPECT_EQ(err(), "");
  EXPECT_EQ(l.work, (std::vector<float>{-1, 93, 91, -1, -1, -1, -1, -1}));
  // Coefficient 7 holds variable 4, which starts after the 3 entries of variable 1. Position 5
  // puts its two values at WORK(6) and WORK(7).
  l.run(7, 0, 2, 8, 5, {}, e);  // the backsolved variable, all in order
  EXPECT_EQ(err(), "");
  EXPECT_EQ(l.work[5], 40);
  EXPECT_EQ(l.work[6], 41);

  struct row {
    int32_t n, pick, nc, size, pos;
    std::vector<int32_t> list;
    std::string message;
  };
  // The last row matters most: component 4 of variable 1 would land on VCLEV(4) = 40, an existing
  // entry that belongs to variable 4. The limit must therefore be the variable's own component
  // count and not the length of VCLEV.
  const std::vector<row> rows = {
      {5, 0, 1, 8, 0, {}, "E-Unexpected CSDIF"},           // an ordinary coefficient
      {9, 0, 4, 8, 5, {}, "E-DRCMX too small"},            // 5 + 4 > 8
      {8, 0, 1, 8, 0, {}, "E-VCSN not found in VCLEV"},    // its variable has status "x"
      {11, 0, 1, 8, 0, {}, "E-Coefficient number 11"},     // beyond the coefficients
      {4, 1, 1, 8, 0, {4}, "E-Component 4 beyond VCLEV"},  // variable 1 has 3
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.message);
    clean();
    l.run(r.n, r.pick, r.nc, r.size, r.pos, r.list, e);
    // Only the beginning is compared, so a message may carry further detail after the expected
    // text.
    EXPECT_EQ(err().substr(0, r.message.size()), r.message);
    EXPECT_TRUE(boxed());
  }
}

TEST_F(complementarities, PreAndPostValuesPerAction) {
  // Coefficient 9 holds levels variable 5 (4 components, levels 90..93);
  // its current values at RCMEM 3..6, updated and extrapolated at 2..5.
  // Coefficient 2 is ordinary, at RCMEM 1..2.
  levels l;
  // The members are views, not copies, so the vectors assigned below must outlive every use of m
  // and must not be resized meanwhile.
  vx::cp_memories m;
  const std::vector<float> rc = {7, 8, 30, 31, 32, 33};
  const std::vector<float> uc = {0, 50, 51, 52, 53};
  const std::vector<float> ex = {0, 60, 61, 62, 63};
  m.rcmem = rc;
  m.ucmem = uc;
  m.ucmemextrap = ex;
  m.vclev = l.vclev;
  m.csdif = l.csdif;
  m.nv = 5;
  m.vcstat = l.vcstat;
  m.ncomp = l.ncomp;
  m.vccoef = l.vccoef;
  using A = vx::cp_action;
  using V = std::vector<float>;
  struct row {
    A a;
    V pre, post;
  };
  // With the list {4, 2}, RCMEM start 3 gives positions 6 and 4 (33, 31), and UCMEM start 2 gives
  // positions 5 and 3 (53, 51, or 63, 61 extrapolated). For rep_states the post vector keeps its
  // -1 fill, which shows that it is not written at all.
  const std::vector<row> rows = {
      {A::acc, {93, 91}, {53, 51}}, {A::end_step, {33, 31}, {53, 51}},   {A::end_subint, {93, 91}, {63, 61}},
      {A::end, {93, 91}, {63, 61}}, {A::rep_states, {33, 31}, {-1, -1}},
  };
  const std::vector<int32_t> list = {4, 2};
  for (const row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.a));
    V pre(2, -1), post(2, -1);
    vx::cp_values(r.a, m, 9, 3, 2, list, 2, pre, post, "E-Unexpected CSDIF for lower bound", e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(pre, r.pre);
    EXPECT_EQ(post, r.post);
  }
  // All in order without a list; an ordinary coefficient serves both.
  V pre(2, -1), post(2, -1);
  vx::cp_values(A::acc, m, 9, 3, 2, {}, 2, pre, post, "x", e);
  EXPECT_EQ(pre, (V{90, 91}));
  EXPECT_EQ(post, (V{50, 51}));
  // Coefficient 2 has CSDIF 0, so even "end" takes neither levels nor extrapolated values: both
  // vectors get RCMEM 1..2, and the UCMEM start of 0 does no harm.
  vx::cp_values(A::end, m, 2, 1, 0, {}, 2, pre, post, "x", e);
  EXPECT_EQ(pre, (V{7, 8}));
  EXPECT_EQ(post, (V{7, 8}));
  // Errors: a negative CSDIF, a position beyond the memory.
  l.csdif[1] = -1;
  m.csdif = l.csdif;
  // The text for a negative CSDIF is supplied by the caller, which lets the message say which
  // bound was being read.
  vx::cp_values(A::end, m, 2, 1, 0, {}, 2, pre, post, "E-Unexpected CSDIF for upper bound", e);
  EXPECT_EQ(err(), "E-Unexpected CSDIF for upper bound");
  EXPECT_TRUE(boxed());
  clean();
  // The valid call comes first to fix the limit: from start 3, component 4 is at 3 + 4 - 1 = 6,
  // the last entry of RCMEM. Moving the start to 4 in the next call gives position 7, one too far.
  vx::cp_values(A::end_step, m, 9, 3, 2, list, 2, pre, post, "x", e);
  EXPECT_EQ(err(), "");
  vx::cp_values(A::end_step, m, 9, 4, 2, list, 2, pre, post, "x", e);
  EXPECT_EQ(err().substr(0, 28), "E-Position 7 beyond RCMEM");
}

TEST_F(complementarities, CoefficientCopiesOnlyInAGeneratedProgram) {
  std::vector<float> a(4, 5.0f);
  // With this switch off both routines must return without an error and without altering the
  // array, which is why it is filled with a recognisable 5.
  zgbas1::st.iszgprog = 0;
  zgctri(0, 0, 3, 4, a, 1, 0, 0, 0, e);
  EXPECT_EQ(err(), "");
  zgutv(0, 0, 3, 4, a, 1, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(a, std::vector<float>(4, 5.0f));
  // In a generated program the copy goes to the store, which knows no
  // coefficient 3 here.
  zgbas1::st.iszgprog = 1;
  zgctri(0, 0, 3, 4, a, 1, 0, 0, 0, e);
  EXPECT_TRUE(vx::isE(err()));
  clean();
  zgutv(0, 0, 3, 4, a, 1, e);
  EXPECT_TRUE(vx::isE(err()));
}

TEST_F(complementarities, ActionWordsByPrefixInOrder) {
  using A = vx::cp_action;
  // Each word is compared over a fixed number of leading characters, so extra letters are accepted
  // and missing ones are not. "end-sub" is too short for "end-subint" and falls through to "end",
  // whereas "rep-state" has no shorter word to fall back on and gives none.
  const std::vector<std::pair<std::string, A>> rows = {
      {"acc", A::acc},
      {"accurate", A::acc},
      {"end-step", A::end_step},
      {"end-steps", A::end_step},  // not "end"
      {"end-subint", A::end_subint},
      {"end", A::end},
      {"end-sub", A::end},
      {"rep-states", A::rep_states},
      {"rep-state", A::none},
      {"ac", A::none},
      {"", A::none},
  };
  for (const auto& [w, a] : rows) EXPECT_EQ(vx::cp_decode(w), a) << w;
}

// Builds one 63-character CPCHAR entry: 3 characters of head (which bounds exist, lower kind,
// upper kind), then name, lower and upper bound text at 20 characters each. Short pieces are
// padded with blanks and longer ones would be cut, so the columns stay in place.
std::string cpchar(std::string_view head, std::string_view name, std::string_view lb, std::string_view ub) {
  auto pad = [](std::string_view s, std::size_t n) {
    std::string t(s);
    t.resize(n, ' ');
    return t;
  };
  return std::string(head) + pad(name, 20) + pad(lb, 20) + pad(ub, 20);
}

TEST_F(complementarities, BoundsFromTheCharacterTable) {
  // Coefficient 2 holds the levels variable 3 ("c", the second condensed);
  // coefficient 5 is ordinary.
  const std::vector<int32_t> csdif = {0, 3, 0, 0, 0};
  const std::string vcstat = "cxcbc";
  // "Bsa" means both bounds, the lower a number and the upper a coefficient. Coefficient 2 leads
  // to variable 3 through csdif, and the statuses "cxc" up to that variable contain two "c", hence
  // condensed index 2.
  auto b = vx::cp_read_bounds(cpchar("Bsa", "CompA", " 1.5", ""), 0, 2, csdif, 5, vcstat, e);
  EXPECT_EQ(err(), "");
  EXPECT_TRUE(b.lower && b.upper);
  EXPECT_EQ(b.lbvalue, 1.5f);
  EXPECT_EQ(b.ubcoef, 2);
  EXPECT_EQ(b.ubvar, 3);
  EXPECT_EQ(b.ubvarc, 2);
  EXPECT_EQ(vx::rtrim(b.name), "CompA");
  // The upper kind is "s" with blank text, yet no error arises, because a bound that does not
  // exist under "L" is not converted.
  b = vx::cp_read_bounds(cpchar("Las", "CompB", "", ""), 5, 0, csdif, 5, vcstat, e);
  EXPECT_EQ(err(), "");
  EXPECT_FALSE(b.upper);
  EXPECT_EQ(b.lbcoef, 5);
  EXPECT_EQ(b.lbvar, 0);  // an ordinary coefficient

  struct row {
    std::string cpchar;
    int32_t lb, ub;
    std::string message;
  };
  // In the "Bsz" row the lower bound is a readable 0, so the only thing wrong is the upper kind.
  // In the last row coefficient 6 is just beyond the 5 that exist.
  const std::vector<row> rows = {
      {cpchar("Lss", "C", "abc", ""), 0, 0, "E-Error converting LB to real"},
      {cpchar("Uss", "C", "", "1..2"), 0, 0, "E-Error converting UB to real"},
      {cpchar("Lqs", "C", "", ""), 0, 0, "E-Unexpected CPLBT0 q"},
      {cpchar("Bsz", "C", "0", ""), 0, 0, "E-Unexpected CPUBT0 z"},
      {cpchar("Las", "C", "", ""), 6, 0, "E-Bound coefficient number 6 out of range"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.message);
    clean();
    vx::cp_read_bounds(r.cpchar, r.lb, r.ub, csdif, 5, vcstat, e);
    EXPECT_EQ(err().substr(0, r.message.size()), r.message);
    EXPECT_TRUE(boxed());
  }
}

TEST_F(complementarities, VariablesMustBeInTheCondensedSystem) {
  vx::cp_bounds b;
  b.bound = 'L';
  b.lower = true;
  b.lbvar = 4;  // backsolved: allowed for a bound
  // Variables 1, 2 and 3 are X, E and the dummy, all "c" in "cccbc", and the bound-diff variable 5
  // is "c" too. The trailing 0 for the upper bound-diff is acceptable only because b has no upper
  // bound.
  vx::cp_check_condensed(1, 2, 3, b, 5, 0, "cccbc", e);
  EXPECT_EQ(err(), "");
  EXPECT_FALSE(boxed());
  // The bound-diff variable must be condensed.
  vx::cp_check_condensed(1, 2, 3, b, 4, 0, "cccbc", e);
  EXPECT_EQ(err().substr(0, 50), "E-Var assoc with complementarity not in condensed");
  EXPECT_TRUE(boxed());
  EXPECT_TRUE(printed("not in the condensed system."));
  clean();
  // Empty bounds have neither lower nor upper set, so the zero bound-diff numbers are not looked
  // at and the dummy alone causes the error.
  vx::cp_check_condensed(1, 2, 4, {}, 0, 0, "cccbc", e);  // the dummy backsolved
  EXPECT_EQ(err().substr(0, 50), "E-Var assoc with complementarity not in condensed");
  clean();
  // A number beyond the five status letters must give its own range message instead of being
  // reported as merely not condensed.
  vx::cp_check_condensed(1, 2, 9, {}, 0, 0, "cccbc", e);
  EXPECT_EQ(err().substr(0, 30), "E-Variable number 9 out of ran");
}

TEST_F(complementarities, ClosureCheckReportsAllThreeThenStops) {
  // X has 5 components of which 2 and 4 belong to the complementarity;
  // E and the dummy have 2.  Offsets 0, 5, 7.
  const std::vector<int32_t> list = {2, 4};
  // Components 2 and 4 of X are string positions 2 and 4, E takes 6 and 7, and the dummy 8 and 9.
  // The dummy's "x" is no problem, since for the dummy only the shock string counts.
  vx::cp_check_closure("CompA", "xv", "ev", "dv", list, 2, 0, 5, 7, "xnnnnnnxx", "nnnnnnnnn", e);
  EXPECT_EQ(err(), "");  // component 1 of X is not the complementarity's
  EXPECT_EQ(out(), "");
  // Now positions 2 and 4 (X) and 6 (E) are exogenous and 8 and 9 (dummy) are shocked, giving the
  // counts 2, 1 and 2. All three parts must be printed before the error is set, so that the user
  // sees every problem in one run.
  vx::cp_check_closure("CompA", "xv", "ev", "dv", list, 2, 0, 5, 7, "nxnxnxnxx", "nnnnnnnyy", e);
  EXPECT_EQ(err().substr(0, 51), "E-Problem with closure/shocks and complementarities");
  // A bad closure is a mistake in the user's input, so it must not raise the internal-error flag.
  EXPECT_FALSE(boxed());
  EXPECT_TRUE(printed("However, 2 such components are exogenous."));
  EXPECT_TRUE(printed("variable xv relevant to this complementarity must be endogenous."));
  EXPECT_TRUE(printed("complementarity expression variable ev must be endogenous."));
  EXPECT_TRUE(printed("However, 1 components are exogenous."));
  EXPECT_TRUE(printed("complementarity dummy variable dv can be shocked."));
  EXPECT_TRUE(printed("However, 2 components are shocked."));
  EXPECT_TRUE(printed("Complementarity CompA. No components of the"));
}

TEST_F(complementarities, ElementOrderProblem) {
  // The names arrive padded with blanks, as they are in the tables. The complementarity name must
  // be printed without its padding, while the coefficient line is checked in two halves, so blanks
  // before its closing quote do not matter.
  vx::cp_element_order("CompA               ", "Lower Bound", "lbco        ", 2, e);
  EXPECT_EQ(err().substr(0, 46), "E-Element order problem for a Complementarity");
  EXPECT_FALSE(boxed());
  EXPECT_TRUE(printed("Complementarity \"CompA\"."));
  EXPECT_TRUE(printed("The Complementarity statement ranges over 2 sets."));
  EXPECT_TRUE(printed("The Complementarity Lower Bound \"lbco"));
  EXPECT_TRUE(printed("\" has 2 arguments."));
  EXPECT_TRUE(printed("corresponding argument of the Complementarity Lower Bound."));
  EXPECT_TRUE(printed("Complementarity semantics"));  // the manual reference
  EXPECT_TRUE(printed("of the elements in the relevant subset.]"));
}

TEST_F(complementarities, StateLettersAllocatedOnceAndStringsRebuilt) {
  // Two complementarities whose expression variables are 2 and 5
  // (condensed 2 and 4, of 3 and 4 components).
  auto& kc = kxcomp::st;
  kc.numcp = 2;
  kc.cpint.allocate(11, 2);
  kc.cpint(4, 1) = 2;
  kc.cpint(4, 2) = 5;
  const std::string vcstat = "ccbcc";
  const std::vector<int32_t> cvcncp = {2, 3, 1, 4};
  // Variables 2 and 5 are the 2nd and 4th "c" in "ccbcc", so the total is CVCNCP(2) + CVCNCP(4) =
  // 3 + 4 = 7.
  vx::cp_alloc_cpcst(vcstat, cvcncp, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kc.dcpcst, 7);
  EXPECT_EQ(kc.cpcst.size(), 7);
  // Marks the array and then makes its source invalid: variable 3 is backsolved and would be an
  // error if examined. That the second call succeeds and 'q' survives proves that an existing
  // CPCST, with the states it holds, is left alone.
  kc.cpcst(1) = 'q';
  kc.cpint(4, 2) = 3;  // kept: not looked at again
  vx::cp_alloc_cpcst(vcstat, cvcncp, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(kc.cpcst(1), 'q');
  // Once the array is released the next call has to work out the size again, and only then does it
  // meet the backsolved variable.
  kc.cpcst.deallocate();
  vx::cp_alloc_cpcst(vcstat, cvcncp, e);  // a backsolved expression variable
  EXPECT_EQ(err().substr(0, 40), "E-Expression variable 3 not condensed");
  EXPECT_TRUE(boxed());

  clean();
  // Variable 1 has components 1 and 2 exogenous, variable 2 component 3
  // shocked.
  const std::vector<int32_t> excmp = {2, 0, 0, 0}, exlst = {0};
  const std::vector<int32_t> shcomp = {0, 1, 0, 0}, shlst = {3};
  // The '?' fill would show up in the results if any position were left unwritten.
  std::string xn(10, '?'), yn(10, '?');
  vx::cp_closure_strings(4, cvcncp, 10, excmp, exlst, shcomp, shlst, vx::fstr(xn), vx::fstr(yn), e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(xn, "xxnnnnnnnn");
  EXPECT_EQ(yn, "nnnnynnnnn");
}

TEST_F(complementarities, HeadersAndClosingLines) {
  // Starting from 9 shows that the flag is actively set to 0 when no header is printed, not just
  // left as it was.
  int32_t hdr = 9;
  vx::cp_headers(vx::cp_action::end_subint, 1, 0, hdr, e);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(hdr, 0);
  vx::cp_headers(vx::cp_action::end_subint, 2, 0, hdr, e);
  EXPECT_TRUE(printed("run for this subinterval:"));
  EXPECT_EQ(hdr, 1);
  clean();
  // A single subinterval still gets the header when automatic accuracy is on, as either condition
  // is enough.
  vx::cp_headers(vx::cp_action::end_subint, 1, 1, hdr, e);
  EXPECT_EQ(hdr, 1);
  clean();
  vx::cp_headers(vx::cp_action::end, 1, 0, hdr, e);
  EXPECT_TRUE(printed("Summary of state changes over whole simulation:"));
  clean();
  vx::cp_headers(vx::cp_action::rep_states, 1, 0, hdr, e);
  EXPECT_TRUE(printed("to know the effective closure."));
  EXPECT_TRUE(printed("we list the pre-step states for all complementarities."));
  clean();
  vx::cp_rep_states_end(e);
  EXPECT_EQ(err(), "");
  EXPECT_TRUE(printed("in order to analyse this singularity problem."));
  EXPECT_TRUE(printed("Earlier fatal error because LHS matrix is singular."));
  EXPECT_TRUE(printed("looking for \"singular\" in"));
  EXPECT_TRUE(printed("order to find the start of this very long error message. **"));
}

TEST_F(complementarities, SlcHeaderNamesAndInfoElements) {
  EXPECT_EQ(vx::cp_header(1), "C001");
  EXPECT_EQ(vx::cp_header(42), "C042");
  EXPECT_EQ(vx::cp_header(999), "C999");
  EXPECT_EQ(vx::cp_coefname("LongComplementName01"), "LongCompleme");
  const std::string l = vx::cp_longname("CompA");
  // 16 characters of prefix and 5 of name leave 49 blanks to reach the fixed width of 70.
  EXPECT_EQ(l, "Complementarity CompA" + std::string(49, ' '));
  auto trimmed = [](std::vector<std::string> v) {
    for (auto& s : v) {
      EXPECT_EQ(s.size(), 12u);
      s = vxtest::trimmed(s);
    }
    return v;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(trimmed(vx::cp_cpinfo(true, false, false)),
            (V{"STATE-PRE", "STATE-POST", "VAR-PRE", "VAR-POST", "EXP-PRE", "EXP-POST", "LB-PRE", "LB-POST"}));
  EXPECT_EQ(trimmed(vx::cp_cpinfo(true, true, false)).size(), 10u);
  // With the debug switch the elements are grouped as all PRE, then all POST, with the state last
  // in each group. Anyone filling the values must use the same order, since the names are only
  // labels for positions.
  EXPECT_EQ(trimmed(vx::cp_cpinfo(false, true, true)),
            (V{"VAR-PRE", "EXP-PRE", "UB-PRE", "STATE-PRE", "VAR-POST", "EXP-POST", "UB-POST", "STATE-POST"}));
}

TEST_F(complementarities, SizesInSixtyFourBits) {
  const std::vector<int32_t> zero = {3, 0, 2};
  // A zero size makes the true product 0, while the padded one raises it to 1 and gives 3 * 1 * 2
  // = 6. No sets at all give 1, the single component of a scalar complementarity.
  EXPECT_EQ(vx::cp_size(zero, false), 0);  // nothing compared
  EXPECT_EQ(vx::cp_size(zero, true), 6);   // the work arrays still get room
  EXPECT_EQ(vx::cp_size({}, false), 1);
  // The product is 10,000,000,000, beyond a 32-bit count, so the answer must be -1 and not a
  // wrapped number.
  const std::vector<int32_t> huge = {100000, 100000};
  EXPECT_EQ(vx::cp_size(huge, false), -1);  // cannot be held
}

TEST_F(complementarities, VerdictTable) {
  struct row {
    int32_t problem, accurate, autoacc, fatal, keepsln;
    std::string message, line;
    int32_t subintok, warns;
  };
  // Columns are problem, accurate, autoacc, fatal, keepsln, then the expected error text, printed
  // line, subintok and warning count. The second row shows that automatic accuracy takes
  // precedence: even with fatal set there is no error, only subintok 0. Where errors are not fatal
  // the text starts with "W-" and exactly one warning is counted.
  const std::vector<row> rows = {
      {0, 1, 0, 1, 0, "", "", 1, 0},
      {1, 1, 1, 1, 0, "", "will reduce subinterval length", 0, 0},
      {1, 1, 0, 1, 1, "E-Problem with accurate simulation", "anlayse the problem.]", 1, 0},
      {1, 1, 0, 1, 0, "E-Problem with accurate simulation", "with the accurate complementarity simulation.", 1, 0},
      {1, 1, 0, 0, 0, "W-Problem with accurate simulation", "Not stopping despite errors noted earlier", 1, 1},
      {1, 0, 0, 1, 0, "E-Need to do approx and accurate runs", "\"complementarity do_approx_run = no ;\"", 1, 0},
      {1, 0, 0, 0, 0, "W-Need to do approx and accurate runs", "Maybe you should remove the statement", 1, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.message + "|" + r.line);
    clean();
    int32_t zero = 0, subintok = 1;
    // Zeroes the warning count, so the number checked below belongs to this row alone.
    vxwrn("st", zero);
    cplog6::st.statefatal() = r.fatal;
    vx::cp_verdict(r.problem, r.accurate, r.autoacc, subintok, r.keepsln, e);
    EXPECT_EQ(err().substr(0, r.message.size()), r.message);
    // An empty expected text matches any beginning, so these rows need a separate check that there
    // is really no message.
    if (r.message.empty()) {
      EXPECT_EQ(err(), "");
    }
    if (!r.line.empty()) {
      EXPECT_TRUE(printed(r.line)) << out();
    }
    EXPECT_EQ(subintok, r.subintok);
    EXPECT_EQ(warnings(), r.warns);
    EXPECT_FALSE(boxed());
  }
  clean();
  int32_t s = 1;
  cplog6::st.statefatal() = 1;
  vx::cp_verdict(1, 1, 0, s, 0, e);
  EXPECT_FALSE(printed("Keeping Solution file"));
}

class cp_shock_file : public recdump::files {};

TEST_F(cp_shock_file, ShocksOfTheAccurateRunAfterTheirLabel) {
  using recdump::rec;
  // The record after "SHCI" stands for old shock data, which the write must replace while keeping
  // "HEAD" and the label.
  const int32_t u = unit_on(recdump::frame({rec().t("HEAD").i(1), rec().t("SHCI").i(2), rec().t("    ").i(0)}));
  const std::vector<float> shock = {1.5f, -2.0f, 3.25f, 99.0f};
  // Only 3 of the 4 shocks are to be written. The 99 must not reach the file, which is why the
  // last element of back is still 0 after reading.
  vx::cp_write_shci(u, shock, 3, 8000, e);
  ASSERT_EQ(err(), "");
  // Read back from the top, after the label: the new count and values.
  vxrew(u, e);
  vx::ftext lead(4), filpb(4);
  posfil(u, "SHCI", lead, e);
  ASSERT_EQ(err(), "");
  std::vector<float> back(4, 0.0f);
  int32_t total = 0;
  r1r1bd(u, 4, "MMSHK", back, 1, total, "    ", filpb, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(total, 3);
  EXPECT_EQ(back, (std::vector<float>{1.5f, -2.0f, 3.25f, 0.0f}));
  EXPECT_EQ(written(u).front().substr(0, 4), "HEAD");  // what comes before is kept
  // A count beyond the values is refused before the file is touched.
  vx::cp_write_shci(u, shock, 5, 8000, e);
  EXPECT_EQ(err().substr(0, 14), "E-Shock count ");
}

// Fixture that runs in a temporary directory, so the fixed name run.slc cannot clash with other
// files.
class cp_slc_file : public vxtest::in_temp_dir {
 protected:
  std::string report_path;
  // Prepares what cp_close_slc depends on: a Report file registered through vxsrpt for its closing
  // note, and zgslc1 holding the unit and the open flag, as the unit is not passed as an argument.
  // Returns the unit, which the test must give back with vxunit "end".
  int32_t open_slc() {
    const int32_t r = vxtest::temp_unit(report_path);
    vxsrpt(1, r);
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, "run.slc", "new", "header", ok, e);
    EXPECT_EQ(ok, 1);
    zgslc1::st.unit() = u;
    zgslc1::st.open() = 1;
    return u;
  }
};

TEST_F(cp_slc_file, KeptOrDeletedAtTheEnd) {
  const int32_t u = open_slc();
  vx::cp_close_slc(1, e);
  ASSERT_EQ(err(), "");
  EXPECT_FALSE(vxfiles::connected(u));
  EXPECT_TRUE(std::filesystem::exists("run.slc"));
  EXPECT_EQ(zgslc1::st.complete(), 1);
  EXPECT_EQ(zgslc1::st.open(), 0);
  // Flushes all output streams, because the Report file is still open when it is read back by its
  // path.
  std::fflush(nullptr);
  EXPECT_EQ(vxtest::read_file(report_path), "SLC file = run.slc\n");
  // A separate copy is needed because vxunit takes a modifiable unit number, as "new" stores into
  // it.
  int32_t uu = u;
  vxunit("end", uu, e);

  clean();
  // The first half left this word at 1. It must be cleared for the check after the deletion to
  // show that a deleted file is not marked complete.
  zgslc1::st.complete() = 0;
  const int32_t d = open_slc();
  zgslc2::st.deleteslc() = 1;
  vx::cp_close_slc(1, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("Closing and deleting new SLC file"));
  EXPECT_FALSE(std::filesystem::exists("run.slc"));
  EXPECT_EQ(zgslc1::st.complete(), 0);
  EXPECT_EQ(zgslc1::st.open(), 0);
  int32_t dd = d;
  vxunit("end", dd, e);
}

TEST_F(cp_slc_file, RecordOfAComplementarity) {
  // COM (food, agr, mfg) with known elements, REG (2, unknown).
  vx::TextArr stnm(2, 12), stelst(2, 1), stel(3, 12);
  stnm(1).set("COM");
  stnm(2).set("REG");
  stelst(1).set("k");
  stelst(2).set("u");
  stel(1).set("food");
  stel(2).set("agr");
  stel(3).set("mfg");
  const std::vector<int32_t> ssz = {3, 2}, elad = {1, 0}, sets = {1, 2};
  // Holds pointers and views into the tables above, so they must stay alive while cs is used. REG
  // has letter "u" and address 0, so it has no element names to write.
  vx::cp_sets cs{2, sets, &stnm, ssz, &stelst, elad, &stel};
  // The size is 3 * 2 components times 10 "$CPINFO" elements, as both bounds exist. Quarters are
  // exact in a float, so the values read back can be compared for equality.
  std::vector<float> values(60);
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<float>(k) / 4.0f;
  const int32_t u = open_slc();
  vx::cp_write_slc(u, 7, "CompWithALongName123", cs, true, true, false, values, e);
  ASSERT_EQ(err(), "");
  clnwhf(u, "keep", e);
  ASSERT_EQ(err(), "");
  int32_t uu = u;
  vxunit("end", uu, e);

  bool ok = false;
  std::string all;
  // Joins the raw records to look for the header, the names and the element lists as stored text,
  // independently of the routines that read arrays.
  for (const auto& r : recdump::records("run.slc", &ok)) all += r;
  EXPECT_TRUE(ok);
  EXPECT_NE(all.find("C007"), std::string::npos);
  EXPECT_NE(all.find("Complementarity CompWithALongName123"), std::string::npos);
  EXPECT_NE(all.find("CompWithALon"), std::string::npos);
  EXPECT_NE(all.find("$CPINFO"), std::string::npos);
  EXPECT_NE(all.find("food        agr         mfg"), std::string::npos);
  EXPECT_NE(all.find("STATE-PRE   STATE-POST  VAR-PRE"), std::string::npos);
  EXPECT_NE(all.find("UB-POST"), std::string::npos);

  int32_t r = 0, opened = 0;
  vxunit("new", r, e);
  opflpn(r, "run.slc", "old", "header", opened, e);
  ASSERT_EQ(opened, 1);
  std::vector<float> back(60, -1.0f);
  vx::ftext ln(70);
  // The "$CPINFO" elements form the third dimension after the two sets. Reading with these sizes
  // and getting the same sequence confirms that the sets vary fastest and the elements slowest.
  const auto d = ha::seven({3, 2, 10});
  fgtr7c(r, "C007", back, d, ha::dims7(1), d, 0, ln, 0, {}, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(back, values);
  clseq(r, "keep", e);
  vxunit("end", r, e);

  // Seven sets are more than the record can hold beside "$CPINFO".
  const std::vector<int32_t> seven = {1, 1, 1, 1, 1, 1, 1};
  vx::cp_sets many{7, seven, &stnm, ssz, &stelst, elad, &stel};
  // Unit u has already been closed and given back, so the number of sets has to be refused before
  // anything is written.
  vx::cp_write_slc(u, 1, "C", many, true, false, false, values, e);
  EXPECT_EQ(err(), "E-ACDIM=7 so cannot write CPINFO to SLC file");
  EXPECT_TRUE(vxbas1::st.vxinternalerroroccurred != 0);
}

}  // namespace
