/*
 * Runs the allocation and resize operations on the arrays of nonzeros and compares the printed
 * lines, kept lengths, array values and counters with expected ones, mostly taken from tables of
 * cases. A fixture supplies the steps: it restores the module state, makes arrays with known
 * values, and afterwards looks at what the operation left in memory and on disk. Order matters:
 * the arrays are made first, then the refusals are set, then the operation runs, so that a refusal
 * strikes the operation and not its preparation. The state under test is global, so the table
 * loops restore it before each row.
 */
#include "simulation_steps/zgmnz.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fault_loop.h"
#include "run_frame/errors.h"
#include "run_frame/fault_points.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

// The fill values are held as bit patterns, so that a check asks for exactly this single precision
// number and not for one that is merely close to it.
constexpr uint32_t allmnz2_marker = 0xC3761F7Du;  // -246.123
constexpr uint32_t grown_marker = 0xC2F63EFAu;    // -123.123

uint32_t bits(float x) { return std::bit_cast<uint32_t>(x); }

// The lengths as the module keeps them: MMNZ, MMNZ1, MMNZ2, MMNZ48,
// MINMMNZ, and the allocated lengths of EQROW, EQCOEF, EQCOL.
std::vector<int64_t> kept() {
  const auto& s = zgmnz::st;
  // An array that is not allocated counts as -1, because an allocated array may have 0 elements:
  // shrinking EQCOL to 0 must give 0 here, a failed allocation -1. The MMNZ numbers are 0 in both
  // cases and could not tell them apart.
  const auto n = [](const auto& a) { return a.allocated() ? a.size() : int64_t{-1}; };
  return {s.mmnz, s.mmnz1, s.mmnz2, s.mmnz48, s.minmmnz, n(s.eqrow), n(s.eqcoef), n(s.eqcol)};
}

// Fixture for all tests below. The usual sequence is restart() for a further table row, arrays()
// for known contents, an optional refusal rule, the operation, and then kept(), values_kept() and
// nothing_left().
class zgmnz_arrays : public vxtest::in_temp_dir {
 protected:
  void TearDown() override {
    // Some tests leave their refusal rule in force at their end, and a failed ASSERT returns
    // before the disarm in the test body. Dropping the rule here keeps it from reaching the next
    // test.
    vxfault::disarm();
    vxtest::in_temp_dir::TearDown();
  }
  // The state at load for the next row of a table, in the same directory.
  void restart() {
    // The call names the SetUp of fresh and not the one of in_temp_dir, so the state is set up
    // again while the directory stays the one in use.
    vxtest::fresh::SetUp();
    clean();
  }
  // The lines printed, without the empty ones and the blanks around them.
  std::vector<std::string> shown() const {
    std::vector<std::string> v;
    // Blank lines and indentation are layout; without them the tables can hold plain text. A test
    // that cares about indentation must look at out() instead.
    for (const auto& l : term.lines)
      if (!trimmed(l).empty()) v.emplace_back(vx::ltrim(trimmed(l)));
    return v;
  }
  // The first n lines printed (all of them when fewer).
  std::vector<std::string> first(std::size_t n) const {
    auto v = shown();
    // The list is only ever cut. Resizing a shorter list up to n would add empty strings, whereas
    // now missing output shows as a difference in length.
    if (v.size() > n) v.resize(n);
    return v;
  }
  // Nothing is left in the directory and every unit is back in the pool.
  void nothing_left() {
    // The directory as a whole must be empty, so this check cannot be used by a test that makes
    // directories of its own; such a test has to look at the work file's directory and the units
    // itself.
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "a work file was left";
    EXPECT_EQ(vxtest::units_in_use(), 0);
  }
  // Arrays of the given lengths ("p"), with EQROW k -> 10k, EQCOL k -> 20k
  // and EQCOEF k -> k + 0.5.
  void arrays(int32_t nrow, int32_t ncoef, int32_t ncol) {
    // Action "p" fails when the arrays exist already, so this helper can be called once per
    // restored state. An ASSERT that fails in here returns from the helper alone; the calling test
    // goes on.
    zgmnz::allmnz2("p", nrow, ncoef, ncol, e);
    ASSERT_EQ(err(), "");
    auto& s = zgmnz::st;
    // Each array gets its own pattern, so that values read back into the wrong array or shifted by
    // one element are noticed. Halves are exact in single precision at the lengths used here,
    // which allows comparison with ==.
    for (int32_t k = 1; k <= nrow; ++k) s.eqrow(k) = 10 * k;
    for (int32_t k = 1; k <= ncol; ++k) s.eqcol(k) = 20 * k;
    for (int32_t k = 1; k <= ncoef; ++k) s.eqcoef(k) = static_cast<float>(k) + 0.5f;
    // allmnz2 has just set flag 208. It is cleared so that a 1 found later must come from the
    // operation under test.
    zgdebg::st.debg(208) = 0;
    clean();
  }
  // The first n values of each array are those that arrays() gave; the
  // values of EQCOEF from ncoef + 1 on are the growth marker.
  void values_kept(int32_t nrow, int32_t ncoef, int32_t ncol, bool marked) {
    // The counts are numbers of values to compare, not lengths, and each must not exceed the
    // length of its array. ASSERT stops at the first difference, so a damaged array gives one
    // message and not thousands.
    auto& s = zgmnz::st;
    for (int32_t k = 1; k <= nrow; ++k) ASSERT_EQ(s.eqrow(k), 10 * k) << "EQROW " << k;
    for (int32_t k = 1; k <= ncol; ++k) ASSERT_EQ(s.eqcol(k), 20 * k) << "EQCOL " << k;
    for (int32_t k = 1; k <= ncoef; ++k) ASSERT_EQ(s.eqcoef(k), static_cast<float>(k) + 0.5f) << "EQCOEF " << k;
    if (!marked) return;
    // Begins just after the old values and runs to the allocated end. When EQCOEF did not grow the
    // loop is empty: with 1250 values kept and a length of 1250 it would start at 1251.
    for (int64_t k = ncoef + 1; k <= s.eqcoef.size(); ++k) ASSERT_EQ(bits(s.eqcoef(k)), grown_marker) << k;
  }
};

// ---------------------------------------------------------------------------
// allmnz2 and allmnz

struct allmnz2_case {
  std::string what;
  std::string action;
  int32_t n1, n2, n3;
  bool allocated_before;                 // the arrays exist (10, 10, 10)
  // Given the length asked for, returns true to refuse it. An empty function refuses nothing.
  std::function<bool(int64_t)> refused;  // lengths that cannot be had
  // Compared as a beginning: first() cuts the output to this many lines, so error lines that
  // follow need not be listed. An empty list means that the output is not compared.
  std::vector<std::string> lines;        // the lines printed from the first
  std::string error;
  // Not looked at when an error is expected; those rows leave it empty.
  std::vector<int64_t> lengths;  // as kept(), on success
};

// The cases of allmnz2: the requests, the lengths that cannot be had, and
// what is printed and kept.
std::vector<allmnz2_case> allmnz2_cases() {
  // The inner function takes n by value because it is stored in the table and called long after
  // the outer call has returned.
  const auto above = [](int64_t n) { return [n](int64_t x) { return x > n; }; };
  // Lengths are single precision products, truncated. With 1.2 possible, 100000 is tried at 120000
  // and made at (1 + 1.2) / 2, which is 110000. The factor 1.05 is stored slightly too small, so
  // 100000 gives 104999.99 and then 104999, while for 1000 the product rounds up to 1050. For
  // 2000000000 the factors 1.2 and 1.1 pass 2147483647 and are skipped; 1.05 gives 2099999872,
  // since single precision numbers of that size are 128 apart.
  return {
      {"a margin of 1.2 fits: 1.1 is used",
       "e",
       100000,
       200000,
       50000,
       true,
       {},
       {"(ALLMNZ2 - ACTION=\"e\", N1=100000, N2=200000, N3=50000, MNZNOX is FALSE)",
        "ALLMNZ2. Trying MMNZ=120000, MMNZ1=240000, MMNZ2=60000",
        "ALLMNZ2. Trying (to be used) MMNZ=110000, MMNZ1=220000, MMNZ2=55000",
        "(Reallocated MMNZ=110000, MMNZ1=220000, MMNZ2=55000)"},
       "",
       {110000, 220000, 55000, 110000, 55000, 110000, 220000, 55000}},
      {"only 1.05 fits: its truncated product, then 1.025",
       "e",
       100000,
       100000,
       100000,
       true,
       above(104999),
       {"(ALLMNZ2 - ACTION=\"e\", N1=100000, N2=100000, N3=100000, MNZNOX is FALSE)",
        "ALLMNZ2. Trying MMNZ=120000, MMNZ1=120000, MMNZ2=120000", "(ALLMNZ2 - TRY 1 did not work)",
        "ALLMNZ2. Trying MMNZ=110000, MMNZ1=110000, MMNZ2=110000", "(ALLMNZ2 - TRY 2 did not work)",
        "ALLMNZ2. Trying MMNZ=104999, MMNZ1=104999, MMNZ2=104999",
        "ALLMNZ2. Trying (to be used) MMNZ=102500, MMNZ1=102500, MMNZ2=102500",
        "(Reallocated MMNZ=102500, MMNZ1=102500, MMNZ2=102500)"},
       "",
       {102500, 102500, 102500, 102500, 102500, 102500, 102500, 102500}},
      {"no margin fits: the requests",
       "e",
       1000,
       1000,
       2000,
       true,
       above(2000),
       {"(ALLMNZ2 - ACTION=\"e\", N1=1000, N2=1000, N3=2000, MNZNOX is FALSE)",
        "ALLMNZ2. Trying MMNZ=1200, MMNZ1=1200, MMNZ2=2400", "(ALLMNZ2 - TRY 1 did not work)",
        "ALLMNZ2. Trying MMNZ=1100, MMNZ1=1100, MMNZ2=2200", "(ALLMNZ2 - TRY 2 did not work)",
        "ALLMNZ2. Trying MMNZ=1050, MMNZ1=1050, MMNZ2=2100", "(ALLMNZ2 - TRY 3 did not work)",
        "ALLMNZ2. Trying MMNZ=1000, MMNZ1=1000, MMNZ2=2000", "(Reallocated MMNZ=1000, MMNZ1=1000, MMNZ2=2000)"},
       "",
       {1000, 1000, 2000, 1000, 1000, 1000, 1000, 2000}},
      {"near the largest integer the factors that overflow are skipped",
       "e",
       10,
       10,
       2000000000,
       true,
       above(1000),
       {"(ALLMNZ2 - ACTION=\"e\", N1=10, N2=10, N3=2000000000, MNZNOX is FALSE)",
        "ALLMNZ2. Trying MMNZ=10, MMNZ1=10, MMNZ2=2099999872", "(ALLMNZ2 - TRY 3 did not work)",
        "ALLMNZ2. Trying MMNZ=10, MMNZ1=10, MMNZ2=2000000000"},
       "E-Insufficient memory",
       {}},
      {"all three overflow: the exact try",
       "e",
       10,
       10,
       2100000000,
       true,
       above(1000),
       {"(ALLMNZ2 - ACTION=\"e\", N1=10, N2=10, N3=2100000000, MNZNOX is FALSE)",
        "ALLMNZ2. Trying MMNZ=10, MMNZ1=10, MMNZ2=2100000000"},
       "E-Insufficient memory",
       {}},
      {"the length to be used cannot be had",
       "e",
       100000,
       100000,
       100000,
       true,
       [](int64_t x) { return x == 110000; },
       {"(ALLMNZ2 - ACTION=\"e\", N1=100000, N2=100000, N3=100000, MNZNOX is FALSE)",
        "ALLMNZ2. Trying MMNZ=120000, MMNZ1=120000, MMNZ2=120000",
        "ALLMNZ2. Trying (to be used) MMNZ=110000, MMNZ1=110000, MMNZ2=110000", "** Reallocation failed."},
       "E-Insufficient memory",
       {}},
      {"a first allocation has no margin and no Reallocated line",
       "p",
       5,
       7,
       3,
       false,
       {},
       {"(ALLMNZ2 - ACTION=\"p\", N1=5, N2=7, N3=3, MNZNOX is FALSE)", "ALLMNZ2. Trying MMNZ=5, MMNZ1=7, MMNZ2=3"},
       "",
       {5, 7, 3, 5, 3, 5, 7, 3}},
      {"d gives the requests exactly",
       "d",
       8,
       9,
       20,
       true,
       {},
       {"(ALLMNZ2 - ACTION=\"d\", N1=8, N2=9, N3=20, MNZNOX is FALSE)", "ALLMNZ2. Trying MMNZ=8, MMNZ1=9, MMNZ2=20",
        "(Reallocated MMNZ=8, MMNZ1=9, MMNZ2=20)"},
       "",
       {8, 9, 20, 8, 8, 8, 9, 20}},
      {"the exact try cannot be had",
       "p",
       50,
       60,
       70,
       false,
       above(60),
       {"(ALLMNZ2 - ACTION=\"p\", N1=50, N2=60, N3=70, MNZNOX is FALSE)",
        "ALLMNZ2. Trying MMNZ=50, MMNZ1=60, MMNZ2=70"},
       "E-Insufficient memory",
       {}},
      {"a first allocation finds the arrays there",
       "p",
       5,
       5,
       5,
       true,
       {},
       {"(ALLMNZ2 - ACTION=\"p\", N1=5, N2=5, N3=5, MNZNOX is FALSE)", "ALLMNZ2. Trying MMNZ=5, MMNZ1=5, MMNZ2=5"},
       "E-Insufficient memory",
       {}},
      {"d without arrays", "d", 5, 5, 5, false, {}, {}, "E-Deallocation error", {}},
      {"N1 above N2", "p", 6, 5, 5, false, {}, {}, "E-MMNZ/MMNZ1 problem", {}},
      {"a negative N3", "p", 5, 5, -1, false, {}, {}, "E-Negative integer not allowed here", {}},
      {"another action", "x", 5, 5, 5, false, {}, {}, "E-Unexpected ACTION", {}},
  };
}

TEST_F(zgmnz_arrays, Allmnz2TriesAndLengths) {
  const std::vector<allmnz2_case> cases = allmnz2_cases();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    // Made before the refusal rule is set. The rows that free first need these arrays, and one "p"
    // row needs them to show that a first allocation does not replace existing arrays.
    if (c.allocated_before) {
      zgmnz::allmnz2("p", 10, 10, 10, e);
      ASSERT_EQ(err(), "");
    }
    clean();
    zgdebg::st.debg(208) = 0;
    // Starts at 1 so that the 0 expected at the end proves that the call cleared it. If it stayed
    // set, the tries with a margin would not run.
    bqnznx::st.mnznox = 1;
    vxfault::refuse(c.refused);
    zgmnz::allmnz2(c.action, c.n1, c.n2, c.n3, e);
    // The rule must end with the call it is meant for, because the next row makes its arrays
    // through the same routine.
    vxfault::disarm();
    EXPECT_EQ(err(), c.error);
    if (!c.lines.empty()) {
      EXPECT_EQ(first(c.lines.size()), c.lines);
    }
    // Wrong arguments count as internal errors and set the mark in vxbas1. Lack of memory and
    // arrays missing at deallocation are ordinary errors and leave it at 0.
    const bool internal = c.error.find("problem") != std::string::npos ||
                          c.error.find("Unexpected") != std::string::npos ||
                          c.error.find("Negative") != std::string::npos;
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, internal ? 1 : 0);
    EXPECT_EQ(vxbas1::st.intarithproblem, 0) << "the overflows of the tries are no problem of the run";
    if (!c.error.empty()) {
      // After an error flag 208 must still be 0, since it tells that EQCOEF was filled. Lengths
      // and contents are not compared for these rows.
      EXPECT_EQ(zgdebg::st.debg(208), 0);
      continue;
    }
    EXPECT_EQ(kept(), c.lengths);
    EXPECT_EQ(zgdebg::st.debg(208), 1);
    EXPECT_EQ(bqnznx::st.mnznox, 0);
    for (const float x : zgmnz::st.eqcoef) ASSERT_EQ(bits(x), allmnz2_marker);
  }
}

// After a failure the arrays replaced are gone and the lengths say so.
TEST_F(zgmnz_arrays, Allmnz2FailureLeavesNoArrays) {
  arrays(10, 10, 10);
  // Lengths above 50 are refused. Action "d" frees the arrays of 10 before it asks for 100, and no
  // work file is involved here, so unlike the resizes nothing can be brought back: the lengths are
  // 0 and the arrays unallocated.
  vxfault::limit(50);
  zgmnz::allmnz2("d", 100, 100, 100, e);
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_EQ(kept(), (std::vector<int64_t>{0, 0, 0, 0, 0, -1, -1, -1}));
}

// allmnz: N3 is N2, and an error adds its trace line.
TEST_F(zgmnz_arrays, AllmnzTwoLengths) {
  zgmnz::allmnz("p", 4, 6, e);
  ASSERT_EQ(err(), "");
  // EQROW has 4 elements, EQCOEF and EQCOL both have 6, so MMNZ48 is min(4, 6) = 4 and MINMMNZ is
  // min(4, 6) = 4.
  EXPECT_EQ(kept(), (std::vector<int64_t>{4, 6, 6, 4, 4, 4, 6, 6}));
  clean();
  zgmnz::allmnz("x", 4, 6, e);
  EXPECT_EQ(err(), "E-Unexpected ACTION");
  // The inner routine reports first and the outer one adds its line after the message. The raw
  // output is searched because shown() would remove the indentation that belongs to the trace.
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ALLMNZ2)\n   (E-Unexpected ACTION)\n"
                       "   (ERROR RETURN FROM ROUTINE: ALLMNZ)\n"),
            std::string::npos)
      << out();
}

// ---------------------------------------------------------------------------
// zgsvraeqcol

TEST_F(zgmnz_arrays, ShrinkColumnsKeepsTheFirstValues) {
  // Lengths over several chained records of the work file.
  for (const int32_t newvalue : {20000, 12345, 0}) {
    // The first value equals the present length, which is allowed because only a larger one is
    // refused. The last leaves an allocated array without elements. The middle one makes the copy
    // end at an uneven place.
    SCOPED_TRACE(newvalue);
    restart();
    arrays(100, 100, 20000);
    zgmnz::zgsvraeqcol(newvalue, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(shown(), std::vector<std::string>{"[ZGSVRAEQCOL. Reallocating MMNZ2 from 20000 down to " +
                                                std::to_string(newvalue) + ".]"});
    // Only EQCOL changes, so MMNZ48 stays at 100. MINMMNZ follows the smaller of 100 and the new
    // length: 100 for 20000 and 12345, but 0 for 0.
    EXPECT_EQ(kept(), (std::vector<int64_t>{100, 100, newvalue, 100, std::min(100, newvalue), 100, 100, newvalue}));
    values_kept(100, 100, newvalue, false);
    nothing_left();
  }
}

TEST_F(zgmnz_arrays, ShrinkColumnsRefused) {
  arrays(10, 10, 10);
  // One more than the length of 10. The refusal has to come before anything is freed, as the
  // unchanged lengths below show.
  zgmnz::zgsvraeqcol(11, e);
  EXPECT_EQ(err(), "E-NewValue,DimOrig problem");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_EQ(kept(), (std::vector<int64_t>{10, 10, 10, 10, 10, 10, 10, 10}));
  nothing_left();

  // The shorter array cannot be had: EQCOL comes back at its old length
  // with the values that were to be kept.
  clean();
  // Refuses exactly 4 and nothing else. A plain upper limit would also refuse the old length of
  // 10, and then EQCOL could not be restored.
  vxfault::refuse([](int64_t n) { return n == 4; });
  zgmnz::zgsvraeqcol(4, e);
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_EQ(kept(), (std::vector<int64_t>{10, 10, 10, 10, 10, 10, 10, 10}));
  // Of the 10 elements that EQCOL has again, 4 are compared. The others were not among the values
  // to be kept, so a caller must not rely on them after such a failure.
  values_kept(10, 10, 4, false);
  nothing_left();
}

// ---------------------------------------------------------------------------
// zgsvramnzxx

TEST_F(zgmnz_arrays, GrowByIncrements) {
  arrays(9000, 9000, 9000);
  // The increments come in the order EQCOEF, EQROW, EQCOL, while kept() lists EQROW before EQCOEF.
  // So EQCOEF grows by 5 to 9005, EQCOL by 7001 to 16001, and EQROW with increment 0 keeps 9000
  // and prints no line.
  zgmnz::zgsvramnzxx(5, 0, 7001, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(shown(), (std::vector<std::string>{
                         "[ZGSVRAMNZ. Increasing MMNZ2 by 7001.]", "[ZGSVRAMNZ. Increasing MMNZ2 from 9000 to 16001.]",
                         "[ZGSVRAMNZ. Increasing MMNZ1 by 5.]", "[ZGSVRAMNZ. Increasing MMNZ1 from 9000 to 9005.]"}));
  EXPECT_EQ(kept(), (std::vector<int64_t>{9000, 9005, 16001, 9000, 9000, 9000, 9005, 16001}));
  // The marker check is off: this routine is asked to keep the old values, and nothing is expected
  // of the new elements.
  values_kept(9000, 9000, 9000, false);
  nothing_left();

  clean();
  // Grows the arrays a second time, from unequal lengths: 9005 + 1, 9000 + 2 and 16001 + 3. The
  // values compared are still the 9000 first stored, now carried through two work files.
  zgmnz::zgsvramnzxx(1, 2, 3, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(first(6), (std::vector<std::string>{
                          "[ZGSVRAMNZ. Increasing MMNZ2 by 3.]", "[ZGSVRAMNZ. Increasing MMNZ2 from 16001 to 16004.]",
                          "[ZGSVRAMNZ. Increasing MMNZ1 by 1.]", "[ZGSVRAMNZ. Increasing MMNZ1 from 9005 to 9006.]",
                          "[ZGSVRAMNZ. Increasing MMNZ by 2.]", "[ZGSVRAMNZ. Increasing MMNZ from 9000 to 9002.]"}));
  EXPECT_EQ(kept(), (std::vector<int64_t>{9002, 9006, 16004, 9002, 9002, 9002, 9006, 16004}));
  values_kept(9000, 9000, 9000, false);
  nothing_left();
}

TEST_F(zgmnz_arrays, GrowByIncrementsFails) {
  // A length that cannot be had: every array back as it was.
  arrays(30, 40, 50);
  // 44 is 40 + 4, the new length of EQCOEF. The other new lengths, 35 and 56, can be had, so the
  // test shows that one refusal brings all three arrays back to their old lengths.
  vxfault::refuse([](int64_t n) { return n == 44; });
  zgmnz::zgsvramnzxx(4, 5, 6, e);
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_EQ(kept(), (std::vector<int64_t>{30, 40, 50, 30, 30, 30, 40, 50}));
  values_kept(30, 40, 50, false);
  nothing_left();

  // A length beyond the largest integer cannot be had either.
  clean();
  // 50 + 2147483647 does not fit in 32 bits. The sum has to be recognised as too large; wrapped
  // around, it would be a negative length.
  zgmnz::zgsvramnzxx(0, 0, INT32_MAX, e);
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_EQ(kept(), (std::vector<int64_t>{30, 40, 50, 30, 30, 30, 40, 50}));
  values_kept(30, 40, 50, false);
  nothing_left();

  // An array to grow that is not there: nothing changes.
  clean();
  // Frees EQROW without telling the module, so MMNZ no longer matches it. That is why the sizes of
  // the two other arrays are read directly below and kept() is not used.
  zgmnz::st.eqrow.deallocate();
  zgmnz::zgsvramnzxx(1, 1, 1, e);
  EXPECT_EQ(err(), "E-Deallocation error");
  EXPECT_EQ(zgmnz::st.eqcoef.size(), 40);
  EXPECT_EQ(zgmnz::st.eqcol.size(), 50);
  nothing_left();
}

// The work file is the one the setting names, also for a servant in its own
// directory.
TEST_F(zgmnz_arrays, WorkFileFromTheSetting) {
  arrays(3, 3, 3);
  std::filesystem::create_directory("servant1");
  vxbas1::st.zgmnzworkfile = "servant1/vxxxx.w5k";
  std::filesystem::create_directory("vxxxx.w5k");  // the fixed name cannot be a file here
  zgmnz::zgsvramnzxx(1, 1, 1, e);
  EXPECT_EQ(err(), "");
  zgmnz::zgsvraeqcol(2, e);
  EXPECT_EQ(err(), "");
  int32_t flag = 0;
  // After the two calls above the lengths are 4, 4 and 2. With BEYOND 0 the single try is 10 for
  // each array, which gives the state that the failing calls below must leave alone.
  zgmnz::zgsvramnz("other", "3", 0, 10, flag, e);
  EXPECT_EQ(err(), "");
  // Checks the directory named by the setting, once for all three operations: each must have
  // deleted its own work file.
  EXPECT_TRUE(std::filesystem::is_empty("servant1"));

  // A work file that cannot be made.
  vxbas1::st.zgmnzworkfile = "missing/vxxxx.w5k";
  clean();
  // The three operations run one after the other on the same arrays without a restart. This works
  // because each fails before it changes a length, so the next finds 10, 10, 10 again. Each
  // request would be valid if the file could be opened.
  for (int32_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    if (k == 0) zgmnz::zgsvraeqcol(2, e);
    if (k == 1) zgmnz::zgsvramnzxx(1, 0, 0, e);
    if (k == 2) zgmnz::zgsvramnz("other", "3", 0, 20, flag, e);
    EXPECT_EQ(err(), "E-Unable to open work file");
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
    EXPECT_EQ(kept(), (std::vector<int64_t>{10, 10, 10, 10, 10, 10, 10, 10}));
    EXPECT_EQ(vxtest::units_in_use(), 0);
    clean();
  }
}

// ---------------------------------------------------------------------------
// zgsvramnz

struct svra_case {
  std::string what;
  std::string speed;
  std::string dowhich = "3";
  // With 0 the single try is NEWMINVALUE itself; otherwise larger lengths are tried first, unless
  // the speed is "slow".
  int32_t beyond = 1;
  std::function<bool(int64_t)> refused = {};
  std::vector<std::string> lines;
  std::vector<int64_t> lengths;  // as kept()
  int32_t nwal = 1;              // NUMNWALNZ after
  // NUMTRY1FAILS, NUMTRY2FAILS and NUMTRY3FAILS after the call, in this order.
  std::vector<int32_t> tries = {0, 0, 0};
};

// From EQROW, EQCOEF and EQCOL of 900 each to NewMinValue 1000 with the
// caller "other".
TEST_F(zgmnz_arrays, GrowToNewMinimum) {
  const auto above = [](int64_t n) { return [n](int64_t x) { return x > n; }; };
  // When a factor f fits, a smaller one is used: "fast" takes (5f + 1) / 6, so 1.3 gives 1250 and
  // 1.2 gives 1166; "medium" takes (f + 1) / 2, so 1.2 gives 1100; "veryfast" takes f itself.
  // After 1.1 has failed, a round tries two thirds and then one third of the excess, 1066 and
  // 1033. The next round does the same with the excess of 1033, giving 1022 and 1011, and so on
  // until the truncated length is 1000.
  const std::vector<svra_case> cases = {
      {"fast: 1.3 fits, 1.25 is used",
       "fast",
       "3",
       1,
       {},
       {"[ZGSVRAMNZ. Trying MMNZ=1300, MMNZ1=1300, MMNZ2=1300.]",
        "[ZGSVRAMNZ. Trying (to be used) MMNZ=1250, MMNZ1=1250, MMNZ2=1250.]",
        "[ZGSVRAMNZ. Reallocated MMNZ=1250, MMNZ1=1250, MMNZ2=1250.]"},
       {1250, 1250, 1250, 1250, 1250, 1250, 1250, 1250}},
      {"fast: 1.2 fits, (5 x 1.2 + 1) / 6 is used",
       "fast",
       "3",
       1,
       above(1200),
       {"[ZGSVRAMNZ. Trying MMNZ=1300, MMNZ1=1300, MMNZ2=1300.]", "(ZGSVRAMNZ - TRY 1 did not work)",
        "[ZGSVRAMNZ. Trying MMNZ=1200, MMNZ1=1200, MMNZ2=1200.]",
        "[ZGSVRAMNZ. Trying (to be used) MMNZ=1166, MMNZ1=1166, MMNZ2=1166.]",
        "[ZGSVRAMNZ. Reallocated MMNZ=1166, MMNZ1=1166, MMNZ2=1166.]"},
       {1166, 1166, 1166, 1166, 1166, 1166, 1166, 1166},
       1,
       {1, 0, 0}},
      {"fast: nothing above 1000 fits",
       "fast",
       "3",
       1,
       above(1000),
       {"[ZGSVRAMNZ. Trying MMNZ=1300, MMNZ1=1300, MMNZ2=1300.]",
        "(ZGSVRAMNZ - TRY 1 did not work)",
        "[ZGSVRAMNZ. Trying MMNZ=1200, MMNZ1=1200, MMNZ2=1200.]",
        "(ZGSVRAMNZ - TRY 2 did not work)",
        "[ZGSVRAMNZ. Trying MMNZ=1100, MMNZ1=1100, MMNZ2=1100.]",
        "[Trying 1100 failed. Trying smaller values.]",
        "[ZGSVRAMNZ. Trying MMNZ=1066, MMNZ1=1066, MMNZ2=1066.]",
        "(ZGSVRAMNZ - TRY 1 did not work)",
        "[ZGSVRAMNZ. Trying MMNZ=1033, MMNZ1=1033, MMNZ2=1033.]",
        "[Trying 1033 failed. Trying smaller values.]",
        "[ZGSVRAMNZ. Trying MMNZ=1022, MMNZ1=1022, MMNZ2=1022.]",
        "(ZGSVRAMNZ - TRY 1 did not work)",
        "[ZGSVRAMNZ. Trying MMNZ=1011, MMNZ1=1011, MMNZ2=1011.]",
        "[Trying 1011 failed. Trying smaller values.]",
        "[ZGSVRAMNZ. Trying MMNZ=1007, MMNZ1=1007, MMNZ2=1007.]",
        "(ZGSVRAMNZ - TRY 1 did not work)",
        "[ZGSVRAMNZ. Trying MMNZ=1003, MMNZ1=1003, MMNZ2=1003.]",
        "[Trying 1003 failed. Trying smaller values.]",
        "[ZGSVRAMNZ. Trying MMNZ=1002, MMNZ1=1002, MMNZ2=1002.]",
        "(ZGSVRAMNZ - TRY 1 did not work)",
        "[ZGSVRAMNZ. Trying MMNZ=1001, MMNZ1=1001, MMNZ2=1001.]",
        "[Trying 1001 failed. Trying smaller values.]",
        "[ZGSVRAMNZ. Trying MMNZ=1000, MMNZ1=1000, MMNZ2=1000.]",
        "[ZGSVRAMNZ. Trying (to be used) MMNZ=1000, MMNZ1=1000, MMNZ2=1000.]",
        "[ZGSVRAMNZ. Reallocated MMNZ=1000, MMNZ1=1000, MMNZ2=1000.]"},
       {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
       1,
       {5, 1, 0}},
      {"fast: a smaller round after the third try",
       "fast",
       "3",
       1,
       above(1050),
       {"[ZGSVRAMNZ. Trying MMNZ=1300, MMNZ1=1300, MMNZ2=1300.]", "(ZGSVRAMNZ - TRY 1 did not work)",
        "[ZGSVRAMNZ. Trying MMNZ=1200, MMNZ1=1200, MMNZ2=1200.]", "(ZGSVRAMNZ - TRY 2 did not work)",
        "[ZGSVRAMNZ. Trying MMNZ=1100, MMNZ1=1100, MMNZ2=1100.]", "[Trying 1100 failed. Trying smaller values.]",
        "[ZGSVRAMNZ. Trying MMNZ=1066, MMNZ1=1066, MMNZ2=1066.]", "(ZGSVRAMNZ - TRY 1 did not work)",
        "[ZGSVRAMNZ. Trying MMNZ=1033, MMNZ1=1033, MMNZ2=1033.]",
        "[ZGSVRAMNZ. Trying (to be used) MMNZ=1027, MMNZ1=1027, MMNZ2=1027.]",
        "[ZGSVRAMNZ. Reallocated MMNZ=1027, MMNZ1=1027, MMNZ2=1027.]"},
       {1027, 1027, 1027, 1027, 1027, 1027, 1027, 1027},
       1,
       {2, 1, 0}},
      {"medium: 1.2 fits, 1.1 is used",
       "medium",
       "3",
       1,
       {},
       {"[ZGSVRAMNZ. Trying MMNZ=1200, MMNZ1=1200, MMNZ2=1200.]",
        "[ZGSVRAMNZ. Trying (to be used) MMNZ=1100, MMNZ1=1100, MMNZ2=1100.]",
        "[ZGSVRAMNZ. Reallocated MMNZ=1100, MMNZ1=1100, MMNZ2=1100.]"},
       {1100, 1100, 1100, 1100, 1100, 1100, 1100, 1100}},
      {"veryfast: the factor itself is used",
       "veryfast",
       "3",
       1,
       above(1400),
       {"[ZGSVRAMNZ. Trying MMNZ=1500, MMNZ1=1500, MMNZ2=1500.]", "(ZGSVRAMNZ - TRY 1 did not work)",
        "[ZGSVRAMNZ. Trying MMNZ=1350, MMNZ1=1350, MMNZ2=1350.]",
        "[ZGSVRAMNZ. Trying (to be used) MMNZ=1350, MMNZ1=1350, MMNZ2=1350.]",
        "[ZGSVRAMNZ. Reallocated MMNZ=1350, MMNZ1=1350, MMNZ2=1350.]"},
       {1350, 1350, 1350, 1350, 1350, 1350, 1350, 1350},
       1,
       {1, 0, 0}},
      {"slow: one try",
       "slow",
       "3",
       1,
       {},
       {"[ZGSVRAMNZ. Trying MMNZ=1000, MMNZ1=1000, MMNZ2=1000.]",
        "[ZGSVRAMNZ. Reallocated MMNZ=1000, MMNZ1=1000, MMNZ2=1000.]"},
       {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}},
      {"no lengths beyond the minimum: one try",
       "fast",
       "3",
       0,
       {},
       {"[ZGSVRAMNZ. Trying MMNZ=1000, MMNZ1=1000, MMNZ2=1000.]",
        "[ZGSVRAMNZ. Reallocated MMNZ=1000, MMNZ1=1000, MMNZ2=1000.]"},
       {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}},
      {"fr leaves EQCOL alone",
       "fast",
       "fr",
       1,
       {},
       {"[ZGSVRAMNZ. Trying MMNZ=1300, MMNZ1=1300.]", "[ZGSVRAMNZ. Trying (to be used) MMNZ=1250, MMNZ1=1250.]",
        "[ZGSVRAMNZ. Reallocated MMNZ=1250, MMNZ1=1250.]"},
       {1250, 1250, 900, 1250, 900, 1250, 1250, 900}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    arrays(900, 900, 900);
    vxbas1::st.increasemmnzratema48 = c.speed;
    vxfault::refuse(c.refused);
    // Starts at a value the routine does not return, so that the 0 below shows that OUTFLAG was
    // written.
    int32_t flag = -1;
    zgmnz::zgsvramnz("other", c.dowhich, c.beyond, 1000, flag, e);
    vxfault::disarm();
    ASSERT_EQ(err(), "");
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(shown(), c.lines);
    EXPECT_EQ(kept(), c.lengths);
    // With the marker check on, every element of EQCOEF after the 900th must hold the growth
    // marker, 350 of them when the new length is 1250.
    values_kept(900, 900, 900, true);
    EXPECT_EQ(zgmnz::st.numnwalnz, c.nwal);
    // Failures followed by a round of smaller factors are not counted. When nothing above 1000
    // fits, the first try fails at 1300, 1066, 1022, 1007 and 1002 and the second at 1200, giving
    // 5, 1, 0; the failures at 1100, 1033, 1011, 1003 and 1001 appear in no counter.
    EXPECT_EQ((std::vector<int32_t>{zgmnz::st.numtry1fails, zgmnz::st.numtry2fails, zgmnz::st.numtry3fails}), c.tries);
    EXPECT_EQ(zgdebg::st.debg(208), 1);
    EXPECT_EQ(trimmed(vxbas1::st.increasemmnzratema48), c.speed);
    EXPECT_EQ(trimmed(vxbas1::st.compressma48a), "no");
    nothing_left();
  }
}

// An array whose old length lies between NewMinValue and the first try
// never gets shorter; EQCOL with "fr" stays shorter than NewMinValue.
TEST_F(zgmnz_arrays, GrowNeverShortens) {
  arrays(1250, 1250, 900);
  // Refuses the first try alone, so that the factor 1.2 is reached. Its length 1200 is below the
  // 1250 that EQROW and EQCOEF have already; these two stay at 1250 while EQCOL is tried at 1200
  // and made at 1166.
  vxfault::refuse([](int64_t n) { return n == 1300; });
  int32_t flag = 0;
  zgmnz::zgsvramnz("other", "3", 1, 1000, flag, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(shown(), (std::vector<std::string>{"[ZGSVRAMNZ. Trying MMNZ=1300, MMNZ1=1300, MMNZ2=1300.]",
                                               "(ZGSVRAMNZ - TRY 1 did not work)",
                                               "[ZGSVRAMNZ. Trying MMNZ=1250, MMNZ1=1250, MMNZ2=1200.]",
                                               "[ZGSVRAMNZ. Trying (to be used) MMNZ=1250, MMNZ1=1250, MMNZ2=1166.]",
                                               "[ZGSVRAMNZ. Reallocated MMNZ=1250, MMNZ1=1250, MMNZ2=1166.]"}));
  EXPECT_EQ(kept(), (std::vector<int64_t>{1250, 1250, 1166, 1250, 1166, 1250, 1250, 1166}));
  values_kept(1250, 1250, 900, true);
  nothing_left();

  clean();
  // The arrays of the first half still exist, and arrays() needs a state without them.
  restart();
  arrays(900, 900, 100);
  zgmnz::zgsvramnz("other", "fr", 0, 1000, flag, e);
  ASSERT_EQ(err(), "");
  // EQCOL is not named by "fr" and keeps its 100 elements, so MINMMNZ ends at 100, below the
  // minimum of 1000 that was asked for.
  EXPECT_EQ(kept(), (std::vector<int64_t>{1000, 1000, 100, 1000, 100, 1000, 1000, 100}));
  values_kept(900, 900, 100, true);
  nothing_left();
}

// Compression in place of growth for the analyse step.
TEST_F(zgmnz_arrays, CompressionInstead) {
  struct row {
    std::string what;
    int32_t try1, try2, nwal, debug138;
    std::string compress;
    // True when compression is switched on before a single length has been tried.
    bool early;
    std::string reason;
  };
  // The rows lie on both sides of the limits: 2 + 1 failed tries are enough and 1 + 1 are not; 4
  // growths are enough and 3 are not. Debug flag 138, or compression that is already on, prevents
  // the switch even with 3 failures and 9 growths.
  const std::vector<row> rows = {
      {"three failed first and second tries", 2, 1, 0, 0, "no", true, "Looks like cannot increase MMNZ etc much more"},
      {"four growths", 0, 2, 4, 0, "no", true, "Have increased MMNZ etc a few times before"},
      {"too few of both", 1, 1, 3, 0, "no", false, ""},
      {"debug flag 138", 3, 0, 9, 1, "no", false, ""},
      {"compression already on", 3, 0, 9, 0, "yes", false, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    restart();
    arrays(900, 900, 900);
    auto& s = zgmnz::st;
    s.numtry1fails = r.try1;
    s.numtry2fails = r.try2;
    s.numnwalnz = r.nwal;
    zgdebg::st.debg(138) = r.debug138;
    vxbas1::st.compressma48a = r.compress;
    int32_t flag = -1;
    zgmnz::zgsvramnz("ma48ag", "3", 1, 1000, flag, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(flag, r.early ? 1 : 0);
    if (r.early) {
      // Compares the whole output, not just its beginning: a "Trying" line in it would mean that
      // memory was asked for before the decision.
      EXPECT_EQ(shown(),
                (std::vector<std::string>{"%%INFORMATION. " + r.reason + ". So,", "instead of increasing MMNZ etc,",
                                          "are turning on compression within MA48AG and",
                                          "continuing with the same MMNZ etc values."}))
          << out();
      EXPECT_EQ(trimmed(vxbas1::st.compressma48a), "yes");
      EXPECT_EQ(kept(), (std::vector<int64_t>{900, 900, 900, 900, 900, 900, 900, 900}));
      EXPECT_EQ(s.numnwalnz, r.nwal);
    } else {
      EXPECT_EQ(trimmed(vxbas1::st.compressma48a), r.compress);
      // 1250 is the result of the speed "fast" for a minimum of 1000, the speed in force here
      // because the row does not set one.
      EXPECT_EQ(s.mmnz, 1250);
      EXPECT_EQ(s.numnwalnz, r.nwal + 1);
    }
    values_kept(900, 900, 900, !r.early);
    nothing_left();
  }
}

// Not even NewMinValue can be had: compression for the analyse step, the
// error otherwise; the arrays are back as they were either way.
TEST_F(zgmnz_arrays, LastTryFails) {
  struct row {
    std::string what, caller, compress;
    int32_t debug134;
    bool fallback;
  };
  // Compression takes the place of the error when three things hold: the caller's name begins with
  // "ma48ag", debug flag 134 is 0 and compression is not yet on. Each of the last three rows
  // breaks one of them.
  const std::vector<row> rows = {
      {"analyse step", "ma48ag", "no", 0, true},
      {"analyse step, longer name", "ma48agx", "no", 0, true},
      {"another caller", "ma48bd", "no", 0, false},
      {"debug flag 134", "ma48ag", "no", 1, false},
      {"compression already on", "ma48ag", "yes", 0, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    restart();
    arrays(900, 900, 900);
    // MMNZ2 is not updated here and still says 900. The 800 expected at the end shows that the
    // call takes the lengths from the arrays themselves, even for an array that "fr" leaves alone.
    zgmnz::st.eqcol.deallocate();  // EQCOL of 800
    ASSERT_EQ(zgmnz::st.eqcol.allocate(800), 0);
    for (int32_t k = 1; k <= 800; ++k) zgmnz::st.eqcol(k) = 20 * k;
    zgdebg::st.debg(134) = r.debug134;
    vxbas1::st.compressma48a = r.compress;
    vxbas1::st.increasemmnzratema48 = "slow";
    // Lies between the old length and the new: 1000 is refused while 900 can still be had, which
    // the return to the old arrays needs. The speed "slow" makes 1000 the only try.
    vxfault::limit(999);
    int32_t flag = -1;
    zgmnz::zgsvramnz(r.caller, "fr", 1, 1000, flag, e);
    vxfault::disarm();
    const std::vector<std::string> tried = {"[ZGSVRAMNZ. Trying MMNZ=1000, MMNZ1=1000.]",
                                            "(ZGSVRAMNZ - TRY 1 did not work)"};
    if (r.fallback) {
      ASSERT_EQ(err(), "");
      EXPECT_EQ(flag, 1);
      // The closing "Reallocated" line appears here too and names the old lengths, because the
      // arrays were freed and made again at 900.
      EXPECT_EQ(shown(),
                (std::vector<std::string>{tried[0], tried[1], "%%INFORMATION. Could not increase MMNZ etc because",
                                          "of insufficient memory.", "Instead turning on compression within MA48AG and",
                                          "continuing with the same MMNZ etc values.",
                                          "[ZGSVRAMNZ. Reallocated MMNZ=900, MMNZ1=900.]"}));
      EXPECT_EQ(trimmed(vxbas1::st.compressma48a), "yes");
      EXPECT_EQ(zgdebg::st.debg(208), 1);
    } else {
      EXPECT_EQ(err(), "E-Insufficient memory");
      EXPECT_EQ(first(2), tried);
      EXPECT_EQ(trimmed(vxbas1::st.compressma48a), r.compress);
      EXPECT_EQ(zgdebg::st.debg(208), 0);
    }
    EXPECT_EQ(zgmnz::st.numtry1fails, 1);
    // A return to the old lengths is no growth, so the counter stays at 0 even when the call ends
    // without an error.
    EXPECT_EQ(zgmnz::st.numnwalnz, 0);
    EXPECT_EQ(kept(), (std::vector<int64_t>{900, 900, 800, 900, 800, 900, 900, 800}));
    values_kept(900, 900, 800, false);
    nothing_left();
  }
}

// The length to be used cannot be had after the larger try could: the
// error, with the arrays back as they were.
TEST_F(zgmnz_arrays, LengthToBeUsedFails) {
  arrays(900, 900, 900);
  // The try at 1300 succeeds and the length derived from it, 1250, is refused. No smaller factor
  // is tried after that.
  vxfault::refuse([](int64_t n) { return n == 1250; });
  int32_t flag = 0;
  zgmnz::zgsvramnz("ma48ag", "3", 1, 1000, flag, e);
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_EQ(first(3), (std::vector<std::string>{"[ZGSVRAMNZ. Trying MMNZ=1300, MMNZ1=1300, MMNZ2=1300.]",
                                                "[ZGSVRAMNZ. Trying (to be used) MMNZ=1250, MMNZ1=1250, MMNZ2=1250.]",
                                                "** Reallocation failed."}));
  EXPECT_EQ(kept(), (std::vector<int64_t>{900, 900, 900, 900, 900, 900, 900, 900}));
  values_kept(900, 900, 900, false);
  // The caller and settings would allow compression, but it replaces the error only when the last
  // try fails, not when the length to be used does.
  EXPECT_EQ(trimmed(vxbas1::st.compressma48a), "no");
  nothing_left();
}

// Near the largest integer the speed goes down before the tries.
TEST_F(zgmnz_arrays, SpeedNearTheLargestInteger) {
  struct row {
    std::string speed;
    int32_t newmin;
    std::string lowered;  // empty: unchanged
  };
  // The rows agree with limits at the factors 1.2 and 1.3. 1800000000 x 1.2 is 2160000000, above
  // 2147483647, so the speed drops to "slow". 1700000000 x 1.2 still fits but x 1.3 gives
  // 2210000000, so faster speeds drop to "medium". 1500000000 x 1.3 is 1950000000 and "veryfast"
  // stays.
  const std::vector<row> rows = {
      {"fast", 1800000000, "slow"},   {"medium", 1800000000, "slow"}, {"veryfast", 1700000000, "medium"},
      {"fast", 1700000000, "medium"}, {"medium", 1700000000, ""},     {"slow", 1800000000, ""},
      {"veryfast", 1500000000, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.speed + " " + std::to_string(r.newmin));
    restart();
    arrays(900, 900, 900);
    vxbas1::st.increasemmnzratema48 = r.speed;
    vxfault::limit(2000);
    int32_t flag = 0;
    // BEYOND is 0, so the lowered speed has no influence on the lengths tried; the setting is
    // adjusted all the same. The call then fails at the limit of 2000.
    zgmnz::zgsvramnz("other", "3", 0, r.newmin, flag, e);
    vxfault::disarm();
    EXPECT_EQ(err(), "E-Insufficient memory");
    const std::string n = std::to_string(r.newmin);
    if (r.lowered.empty()) {
      EXPECT_EQ(first(1),
                std::vector<std::string>{"[ZGSVRAMNZ. Trying MMNZ=" + n + ", MMNZ1=" + n + ", MMNZ2=" + n + ".]"});
      EXPECT_EQ(trimmed(vxbas1::st.increasemmnzratema48), r.speed);
    } else {
      const auto v = shown();
      // An ASSERT, because the lines below take the first three elements and index the fourth;
      // with less output they would read past the end.
      ASSERT_GE(v.size(), 5u);
      EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + 3),
                (std::vector<std::string>{"Are setting INCREASE_MMNZ",
                                          "to \"" + r.lowered + "\" since new minimum value " + n + " for MMNZ",
                                          "is close to the largest value 2147483647 allowed."}));
      EXPECT_NE(v[3].find("61.2.3.2"), std::string::npos) << out();
      // The lowered speed stays in the setting although the growth failed.
      EXPECT_EQ(trimmed(vxbas1::st.increasemmnzratema48), r.lowered);
    }
    EXPECT_EQ(kept(), (std::vector<int64_t>{900, 900, 900, 900, 900, 900, 900, 900}));
    nothing_left();
  }
}

// A NewMinValue that single precision cannot hold: the rounds of smaller
// factors end at NewMinValue itself, never below it.
TEST_F(zgmnz_arrays, SmallerRoundsEndAtTheMinimum) {
  arrays(900, 900, 900);
  // From 16777216 on single precision holds only even whole numbers, so 20000001 becomes 20000000.
  // A length computed from that would be one too short and is just what this limit lets through:
  // the call would then succeed, and the error expected below would be missing.
  vxfault::limit(20000000);
  int32_t flag = 0;
  zgmnz::zgsvramnz("other", "3", 1, 20000001, flag, e);
  vxfault::disarm();
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  const auto v = shown();
  const auto last_try =
      std::find(v.rbegin(), v.rend(), "[ZGSVRAMNZ. Trying MMNZ=20000001, MMNZ1=20000001, MMNZ2=20000001.]");
  EXPECT_NE(last_try, v.rend()) << out();
  EXPECT_EQ(kept(), (std::vector<int64_t>{900, 900, 900, 900, 900, 900, 900, 900}));
  values_kept(900, 900, 900, false);
  nothing_left();
}

// "veryfast" keeps its factors up to NewMinValue x 1.3 = W: a product
// beyond the largest integer is tried at the largest integer.
TEST_F(zgmnz_arrays, ProductsBeyondTheLargestInteger) {
  arrays(900, 900, 900);
  vxbas1::st.increasemmnzratema48 = "veryfast";
  vxfault::limit(2000);
  int32_t flag = 0;
  // 1500000000 x 1.5 is 2250000000 and is cut to 2147483647. The second factor 1.35 gives
  // 2025000064 and not 2025000000, because numbers of this size are 128 apart in single precision.
  zgmnz::zgsvramnz("other", "3", 1, 1500000000, flag, e);
  vxfault::disarm();
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_EQ(first(4),
            (std::vector<std::string>{"[ZGSVRAMNZ. Trying MMNZ=2147483647, MMNZ1=2147483647, MMNZ2=2147483647.]",
                                      "(ZGSVRAMNZ - TRY 1 did not work)",
                                      "[ZGSVRAMNZ. Trying MMNZ=2025000064, MMNZ1=2025000064, MMNZ2=2025000064.]",
                                      "(ZGSVRAMNZ - TRY 2 did not work)"}));
  EXPECT_EQ(kept(), (std::vector<int64_t>{900, 900, 900, 900, 900, 900, 900, 900}));
  nothing_left();
}

TEST_F(zgmnz_arrays, GrowRefusals) {
  struct row {
    std::string what, dowhich, speed;
    int32_t newmin;
    std::vector<std::string> lines;
    std::string error;
  };
  // The minimum must lie above the shortest array concerned: that is EQCOL with 500 for "3", but
  // 900 for "fr", which leaves EQCOL out. Both rows use the equal value, so a test for "not below"
  // would wrongly accept them.
  const std::vector<row> rows = {
      {"another DOWHICH", "x", "fast", 1000, {}, "E-Unexpected DOWHICH: x"},
      {"a blank DOWHICH", " ", "fast", 1000, {}, "E-Unexpected DOWHICH:"},
      {"NewMinValue 0", "3", "fast", 0, {"NewMinValue=0"}, "E-Negative NewMinValue"},
      {"NewMinValue not above EQCOL",
       "3",
       "fast",
       500,
       {"NewMinValue=500, TestVal=500"},
       "E-NewMinValue not bigger than TESTVAL"},
      {"fr: NewMinValue not above EQROW",
       "fr",
       "fast",
       900,
       {"NewMinValue=900, TestVal=900"},
       "E-NewMinValue not bigger than TESTVAL"},
      {"an unknown speed", "3", "quick", 1000, {}, "E-Unexpected value of IncreaseMMNZRateMA48: quick"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    restart();
    arrays(900, 900, 500);
    vxbas1::st.increasemmnzratema48 = r.speed;
    int32_t flag = -1;
    zgmnz::zgsvramnz("other", r.dowhich, 1, r.newmin, flag, e);
    EXPECT_EQ(err(), r.error);
    // OUTFLAG is set even when the arguments are refused, so a caller does not find an old value
    // in it after an error.
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    if (!r.lines.empty()) {
      EXPECT_EQ(first(r.lines.size()), r.lines);
    }
    EXPECT_EQ(kept(), (std::vector<int64_t>{900, 900, 500, 900, 500, 900, 900, 500}));
    values_kept(900, 900, 500, false);
    nothing_left();
  }
}

// A fault at every fault point in turn: each resize ends with its new
// lengths or with an error and the arrays as they were, the values kept
// either way, no work file left and every unit back.
TEST_F(zgmnz_arrays, FaultAtEveryPoint) {
  struct op {
    std::string what;
    std::function<void()> call;
    int64_t least;  // MINMMNZ at least, after success
    int32_t ncol;   // the values of EQCOL kept
  };
  int32_t flag = 0;
  // The least lengths after success: zgsvramnz must reach its minimum of 10000; the increments 1,
  // 2 and 3 give EQCOEF 9001, EQROW 9002 and EQCOL 9003, the smallest being 9001; the shrink
  // leaves EQCOL at 8500.
  const std::vector<op> ops = {
      {"zgsvramnz", [&] { zgmnz::zgsvramnz("other", "3", 1, 10000, flag, e); }, 10000, 9000},
      {"zgsvramnzxx", [&] { zgmnz::zgsvramnzxx(1, 2, 3, e); }, 9001, 9000},
      {"zgsvraeqcol", [&] { zgmnz::zgsvraeqcol(8500, e); }, 8500, 8500},
  };
  const std::vector<int64_t> before = {9000, 9000, 9000, 9000, 9000, 9000, 9000, 9000};
  for (const auto& o : ops) {
    SCOPED_TRACE(o.what);
    vxtest::each_fault_point(
        false,
        [&] {
          // The arrays are made before the countdown starts.
          const int64_t n = vxfault::st.countdown;
          restart();
          arrays(9000, 9000, 9000);
          // Arms the saved count again, so that fault points are counted from the start of the
          // operation and not from the making of the arrays.
          vxfault::arm(n);
          o.call();
        },
        [&](int64_t, bool fired) {
          EXPECT_TRUE(std::filesystem::is_empty(dir)) << "a work file was left";
          EXPECT_EQ(vxtest::units_in_use(), 0);
          EXPECT_EQ(vxtest::files_connected(), 0);
          if (vx::isE(e)) {
            // An error needs a fault behind it, but a fault need not lead to an error: a refused
            // try can be followed by a smaller one that succeeds.
            EXPECT_TRUE(fired);
            EXPECT_EQ(kept(), before) << err();
            // A shrink keeps only the values it was to keep.
            values_kept(9000, 9000, o.ncol, false);
          } else {
            // A lower bound and not an exact length, since the length that zgsvramnz ends with
            // depends on which of its tries the fault hit.
            EXPECT_GE(zgmnz::st.minmmnz, o.least);
            values_kept(9000, 9000, o.ncol, false);
          }
        });
  }
}

}  // namespace
