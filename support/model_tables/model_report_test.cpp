// The size of the model: object sizes, the condensed system, the lists of
// condensed and backsolved variables, the limits and the MODEL REPORT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/model_report.h"
#include "model_tables/zgcvsiz.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

// Fixture for zgapr2. A test first fills the shared tables kxinc1 and kxinc5 through the layout
// helpers, then calls apr2, which hands those tables over and catches the results in the members
// below. Calling apr2 before the layout calls would measure whatever the tables held.
class model_report : public vxtest::fresh {
 protected:
  void apr2(int32_t report, int32_t pgdsim) {
    using namespace kxinc1;
    zgapr2(st.mmnvc, st.numvc, st.vcnind, st.vcstnp, st.vcdim, st.vcstat, st.dvcstn, st.vcstn, kxinc5::st.mmnst,
           kxinc5::st.ssz, st.mmneq, st.numeq, st.eqnind, st.eqstnp, st.eqstat, st.deqstn, st.eqstn, report, pgdsim,
           nrows, ncols, maxcomp, rows, cols, maxcompr, e);
  }
  // The outputs start at -1, a value no measured size can have, so a result of 0 proves that
  // zgapr2 stored it.
  int32_t nrows = -1, ncols = -1, maxcomp = -1;
  double rows = -1, cols = -1, maxcompr = -1;
};

TEST_F(model_report, EmptyModel) {
  layout::sets({});
  layout::variables({});
  layout::equations({});
  apr2(1, 1);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(nrows, 0);
  EXPECT_EQ(ncols, 0);
  // With no variables the largest component count is still 1, not 0, in both the integer and the
  // real form, although the report prints 0 components.
  EXPECT_EQ(maxcomp, 1);
  EXPECT_EQ(maxcompr, 1);
  EXPECT_EQ(out(),
            "  \n"
            "  ------- MODEL REPORT ------\n"
            "  The un-condensed model contains:\n"
            "      0 variables comprising 0 components\n"
            "  and 0 equation blocks comprising 0 separate equations.\n"
            "  \n"
            "      0 variables (comprising 0 components) will be backsolved for.\n"
            "      0 variables (comprising 0 components) were substituted out.\n"
            "      0 variables (comprising 0 components) were omitted.\n"
            "  \n"
            "  So the condensed model contains:\n"
            "      0 variables comprising 0 components\n"
            "  and 0 equation blocks comprising 0 separate equations.\n"
            "  ------- END OF MODEL REPORT ------\n"
            "  \n");
}

// Sets of 2, 3, 4, 5000 and 3000 elements; every status of variable.
void small_report_model() {
  // The numbers in the braces of a variable or equation are positions in this list, counted from
  // 1. So {1, 2} means sets of 2 and 3 elements, which gives 6 components.
  layout::sets({2, 3, 4, 5000, 3000});
  layout::variables({
      {"p_x", "c", {1, 2}},    // 6
      {"p_y", "c", {3}},       // 4
      {"p_z", "b", {1}},       // 2, backsolved
      {"p_s", "s", {4}},       // 5000, substituted
      {"p_t", "B", {4, 1}},    // 10000, substituted with results
      {"p_o", "o", {2}},       // 3, omitted
      {"p_big", "o", {4, 5}},  // 15 million, omitted
      {"p_n", "n", {1}},       // none of these
  });
  layout::equations({
      {"E_a", "c", {1, 2}},
      {"E_b", "c", {3}},
      {"E_c", "n", {4}},
  });
}

TEST_F(model_report, SmallModel) {
  small_report_model();
  apr2(1, 1);
  ASSERT_EQ(trimmed(e), "");
  // Rows come from the blocks with status "c" only: E_a gives 2*3 = 6 and E_b gives 4. E_c has
  // status "n" and adds nothing here.
  EXPECT_EQ(nrows, 10);
  EXPECT_EQ(ncols, 10);  // the backsolved variable is no column
  EXPECT_EQ(rows, 10);
  EXPECT_EQ(cols, 10);
  // The largest of p_x (6), p_y (4) and the backsolved p_z (2). The far larger p_s, p_t and p_big
  // do not count, because they are neither condensed nor backsolved.
  EXPECT_EQ(maxcomp, 6);
  EXPECT_EQ(maxcompr, 6);
  // The report shortens large counts: the omitted p_o and p_big make 3 + 15000000 = 15000003,
  // printed as "15 million". The 8 variables are 2 condensed, 1 backsolved, 2 substituted and 2
  // omitted, plus p_n, whose status "n" has no line of its own.
  EXPECT_EQ(out(),
            "  \n"
            "  ------- MODEL REPORT ------\n"
            "  The un-condensed model contains:\n"
            "      8 variables comprising 15 million components\n"
            "  and 3 equation blocks comprising 15 thousand separate equations.\n"
            "  \n"
            "      1 variables (comprising 2 components) will be backsolved for.\n"
            "      2 variables (comprising 15 thousand components) were substituted out.\n"
            "      2 variables (comprising 15 million components) were omitted.\n"
            "  \n"
            "  So the condensed model contains:\n"
            "      2 variables comprising 10 components\n"
            "  and 2 equation blocks comprising 10 separate equations.\n"
            "  ------- END OF MODEL REPORT ------\n"
            "  \n");
  // VCDIM has seven extents per variable, and the places beyond its own arguments hold 1, so the
  // product of a row is the component count. For p_t the row 5000, 2, 1, 1, 1, 1, 1 gives 10000.
  const int32_t want[][7] = {
      {2, 3, 1, 1, 1, 1, 1}, {4, 1, 1, 1, 1, 1, 1}, {5000, 2, 1, 1, 1, 1, 1}, {3, 1, 1, 1, 1, 1, 1}};
  // Variable numbers for the rows of want, in the same order: p_x, p_y, p_t and p_o. They cover
  // statuses "c", "B" and "o", so the extents are filled for variables outside the condensed
  // system too.
  const int32_t which[] = {1, 2, 5, 6};
  for (int32_t w = 0; w < 4; ++w)
    for (int32_t i = 1; i <= 7; ++i) EXPECT_EQ(kxinc1::st.vcdim(which[w], i), want[w][i - 1]) << which[w] << " " << i;
}

TEST_F(model_report, NoReportDoesNothing) {
  small_report_model();
  // A marker that no set size can equal. Finding it again after the call shows that REPORT 0
  // returns before VCDIM is filled.
  kxinc1::st.vcdim.fill(-3);
  apr2(0, 1);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(out(), "");
  EXPECT_EQ(nrows + ncols + maxcomp, 0);
  EXPECT_EQ(rows + cols + maxcompr, 0);
  EXPECT_EQ(kxinc1::st.vcdim(1, 1), -3);
}

// Sets of 30000, 50000 and 20000 elements: products of 1.5e9, 1e9 and
// 2.5e9 values.
TEST_F(model_report, SizeLimits) {
  // The numbers are set positions, so b25 uses the set of 50000 twice: 50000 * 50000 = 2.5e9,
  // which passes 2147483647 on its own. The other two fit alone and pass the limit only when added
  // to another object.
  const std::vector<int32_t> b15{1, 2}, b10{3, 2}, b25{2, 2};
  struct {
    const char* label;
    std::vector<layout::obj> vars, eqs;
    int32_t pgdsim;
    const char* message;
    const char* line;
  } cases[] = {
      {"rows", {}, {{"E", "c", b25}}, 0, "E-Too many rows", "more than 2147483647 rows"},
      {"columns", {{"a", "c", b15}, {"b", "c", b15}}, {}, 0, "E-Too many columns", "more than 2147483647 columns"},
      {"condensed+backsolved",
       {{"a", "c", b15}, {"b", "b", b15}},
       {},
       1,
       "E-Too many condensed+backsolved components",
       "components in all condensed+backsolved variables."},
      {"all",
       {{"a", "c", b10}, {"b", "B", b15}},
       {},
       1,
       "E-Too many components of simulation variables",
       "components in all variables in the simulation."},
      {"endogenous",
       {{"a", "b", b10}},
       {{"E", "c", b15}},
       1,
       "E-Too many endog+backsolved components",
       "of endogenous (including backsolved) variables."},
      {"no simulation", {{"a", "c", b15}, {"b", "b", b15}}, {}, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // All cases run inside one test, so the tables, the captured terminal text and the error
    // message must be cleared by hand. Otherwise text left by an earlier case could satisfy the
    // searches below.
    kxinc1::reset();
    kxinc5::reset();
    term.clear();
    layout::sets({30000, 50000, 20000});
    layout::variables(c.vars);
    layout::equations(c.eqs);
    e.fill();
    apr2(1, c.pgdsim);
    EXPECT_EQ(trimmed(e), c.message);
    EXPECT_NE(out().find(c.line), std::string::npos) << out();
    if (*c.message) {
      EXPECT_NE(out().find("At present VORANEX does not allow this."), std::string::npos);
      EXPECT_NE(out().find("[TopicID:vxk9.4.1.1]"), std::string::npos);
      // The limits are checked before anything is printed, so a refused model leaves no partial
      // report.
      EXPECT_EQ(out().find("MODEL REPORT"), std::string::npos);
      // A model that is too large is not an internal error of the program, so the flag stays 0.
      EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
    }
  }
}

using object_sizes = vxtest::fresh;

TEST_F(object_sizes, ComponentsStartsAndCapacities) {
  layout::sets({2, 3, 4});
  layout::variables({
      {"a", "c", {1, 2}},
      {"b", "b", {3}, "n"},  // size not wanted: its set still takes its place
      {"c", "c", {3}},
  });
  layout::equations({{"E1", "c", {2}}, {"E2", "c", {1, 3}}});
  using namespace kxinc1;
  int32_t totcol = -1, totrow = -1;
  // The capacities 10 and 11 are MMNCOL and MMNROW, in that order, and equal the totals exactly. A
  // total that just fills its capacity is accepted.
  zgpreq(st.numvc, st.vcnind, st.vcpgch, st.ncp, st.vcstat, st.dvcstn, st.vcstn, st.numeq, st.eqnind, st.eqpgch, st.neq,
         st.eqstat, st.deqstn, st.eqstn, kxinc5::st.mmnst, kxinc5::st.ssz, 10, 11, st.colbf, totcol, st.rowbf, totrow,
         e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(std::vector<int32_t>(st.ncp.begin(), st.ncp.end()), (std::vector<int32_t>{6, 0, 4}));
  // Start positions are offsets counted from 0: a variable's first column is its COLBF plus 1.
  // Since b adds no columns, c has the same offset 6 as b, and its 4 components end at column 10.
  EXPECT_EQ(std::vector<int32_t>(st.colbf.begin(), st.colbf.end()), (std::vector<int32_t>{0, 6, 6}));
  EXPECT_EQ(totcol, 10);
  // E1 has 3 components and E2 has 2 * 4 = 8, so E2 starts after row 3 and the total is 11.
  EXPECT_EQ(std::vector<int32_t>(st.neq.begin(), st.neq.end()), (std::vector<int32_t>{3, 8}));
  EXPECT_EQ(std::vector<int32_t>(st.rowbf.begin(), st.rowbf.end()), (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(totrow, 11);
  EXPECT_EQ(out(), "");

  // Too few rows: only that parameter is reported, then the common error.
  zgpreq(st.numvc, st.vcnind, st.vcpgch, st.ncp, st.vcstat, st.dvcstn, st.vcstn, st.numeq, st.eqnind, st.eqpgch, st.neq,
         st.eqstat, st.deqstn, st.eqstn, kxinc5::st.mmnst, kxinc5::st.ssz, 10, 10, st.colbf, totcol, st.rowbf, totrow,
         e);
  EXPECT_EQ(trimmed(e), "E-At least one of MMNROW,MMNCOL is too small");
  const std::string text = out();
  EXPECT_NE(text.find("(Parameter problem with 'MMNROW'.)"), std::string::npos) << text;
  // The search text ends with a quote mark because the common message also contains MMNCOL, but
  // without a quote after it. Searching for the bare name would find that message and fail.
  EXPECT_EQ(text.find("MMNCOL'"), std::string::npos) << text;
  EXPECT_NE(text.find("%% At least one of the parameters MMNROW,MMNCOL\n has a value which is too small."),
            std::string::npos)
      << text;

  // Both too small: both are reported.
  term.clear();
  e.fill();
  // Both capacities are now one below the totals 10 and 11. The column problem must not end the
  // routine before the rows have been checked too.
  zgpreq(st.numvc, st.vcnind, st.vcpgch, st.ncp, st.vcstat, st.dvcstn, st.vcstn, st.numeq, st.eqnind, st.eqpgch, st.neq,
         st.eqstat, st.deqstn, st.eqstn, kxinc5::st.mmnst, kxinc5::st.ssz, 9, 10, st.colbf, totcol, st.rowbf, totrow,
         e);
  EXPECT_EQ(trimmed(e), "E-At least one of MMNROW,MMNCOL is too small");
  EXPECT_NE(out().find("'MMNROW'"), std::string::npos);
  EXPECT_NE(out().find("'MMNCOL'"), std::string::npos);
}

// A flag other than lower-case "y" or "n" is refused, not folded to lower case, and counts as an
// internal error.
TEST_F(object_sizes, FlagsAreLowerCaseLetters) {
  layout::sets({2});
  layout::variables({{"a", "c", {1}, "N"}});
  using namespace kxinc1;
  zgobsz(st.mmnvc, st.numvc, st.vcnind, st.dvcstn, st.vcstn, st.vcpgch, kxinc5::st.mmnst, kxinc5::st.ssz, st.ncp, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected OBINCH");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

// 100000 * 100000 = 1e10 cannot be held in 32 bits. The variable is omitted from the model, but
// zgobsz receives no status and so refuses it all the same.
TEST_F(object_sizes, SizesThatCannotBeHeld) {
  layout::sets({100000, 100000});
  layout::variables({{"a", "o", {1, 2}}});
  using namespace kxinc1;
  zgobsz(st.mmnvc, st.numvc, st.vcnind, st.dvcstn, st.vcstn, st.vcpgch, kxinc5::st.mmnst, kxinc5::st.ssz, st.ncp, e);
  EXPECT_EQ(trimmed(e), "E-One array too large");
}

// Five variables without arguments, with statuses b, c, s, c, b. The lists under test skip v3, so
// a position in a list differs from the variable number from v4 on.
class variable_lists : public vxtest::fresh {
 protected:
  void SetUp() override {
    vxtest::fresh::SetUp();
    layout::sets({2});
    layout::variables({{"v1", "b", {}, "y", 1},
                       {"v2", "c", {}, "y", 0},
                       {"v3", "s", {}},
                       {"v4", "c", {}, "y", 2},
                       {"v5", "b", {}, "y", 0}});
    // Set by hand in place of zgpreq: distinct counts show which variable an entry came from, for
    // example 40 can only be v4.
    for (int32_t j = 1; j <= 5; ++j) kxinc1::st.ncp(j) = 10 * j;
    names.allocate(4, 15);
    counts.allocate(4);
  }
  vx::TextArr names;
  vx::Arr1<int32_t> counts;
};

TEST_F(variable_lists, CondensedAndBacksolvedInVariableOrder) {
  struct {
    const char* action;
    int32_t expect;
    std::vector<std::string> names;
    std::vector<int32_t> counts;
  } cases[] = {
      {"c", 2, {"v2", "v4"}, {20, 40}},
      {"b", 4, {"v1", "v2", "v4", "v5"}, {10, 20, 40, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    using namespace kxinc1;
    zgcvc(c.action, st.numvc, st.vcnam, st.ncp, st.vcstat, c.expect, names, counts, e);
    ASSERT_EQ(trimmed(e), "");
    for (std::size_t n = 0; n < c.names.size(); ++n) {
      // Names are stored padded with blanks to the full width of 15, so the expected name is
      // padded as well.
      EXPECT_EQ(names(static_cast<int64_t>(n) + 1).view(), vx::padded(c.names[n], 15));
      EXPECT_EQ(counts(static_cast<int64_t>(n) + 1), c.counts[n]);
    }
  }
}

TEST_F(variable_lists, CountsMustAgree) {
  using namespace kxinc1;
  // Only v2 and v4 are condensed, so an expected count of 3 disagrees with the 2 found and the
  // call fails.
  zgcvc("c", st.numvc, st.vcnam, st.ncp, st.vcstat, 3, names, counts, e);
  EXPECT_EQ(trimmed(e), "E--TYPE: 1  POSITION: 100");
  e.fill();
  zgcvc("x", st.numvc, st.vcnam, st.ncp, st.vcstat, 2, names, counts, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected ACTION");
}

TEST_F(variable_lists, LevelsValues) {
  using namespace kxinc1;
  vx::TextArr lv(4, 1);
  int32_t tlval = -1;
  zglevc(st.mmnvc, st.numvc, st.vcstat, st.ncp, st.vclev, 4, 4, lv, tlval, e);
  ASSERT_EQ(trimmed(e), "");
  // 10 + 40 = 50. The levels entry of v4 is 2, not 1, and still counts, while the zero entries of
  // v2 and v5 do not.
  EXPECT_EQ(tlval, 50);  // v1 and v4
  // Indexed by place in the condensed and backsolved list, not by variable number: the third entry
  // is v4, because v3 is left out.
  const char* want[] = {"y", "n", "y", "n"};
  for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(lv(n).view(), want[n - 1]) << n;

  // The count given is 3 but four variables qualify, which is reported as an error.
  zglevc(st.mmnvc, st.numvc, st.vcstat, st.ncp, st.vclev, 4, 3, lv, tlval, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected KBVC");
}

class coefficient_sizes : public vxtest::fresh {
 protected:
  void SetUp() override {
    vxtest::fresh::SetUp();
    // The sets of 50000 and 60000 give 3e9, past the largest integer, and the size -1 stands for a
    // set that has not been sized.
    layout::sets({3, 4, 50000, 60000, -1});
    layout::coefficients({{"A", "r", {1, 2}}, {"NONE", "r", {}}, {"HUGE", "r", {3, 4}}, {"NEG", "r", {5}}});
    layout::variables({{"x", "c", {2, 1}}, {"s", "s", {3, 4}}, {"big", "B", {3, 4}}});
  }
};

TEST_F(coefficient_sizes, ProductOfTheArgumentSets) {
  struct {
    const char* kind;
    // No arguments give the empty product 1. The substituted variable s has 3e9 components, yet it
    // returns without an error and with the wrapped 32-bit value 3000000000 - 4294967296 =
    // -1294967296. The variable big has the same sets but status "B" and is refused in the next
    // test.
    int32_t n, size;
  } cases[] = {{"cs", 1, 12}, {"cs", 2, 1}, {"vc", 1, 12}, {"vc", 2, -1294967296}};
  for (const auto& c : cases) {
    int32_t size = 0;
    zgcvsiz(c.kind, c.n, size, e);
    ASSERT_EQ(trimmed(e), "") << c.kind << c.n;
    EXPECT_EQ(size, c.size) << c.kind << c.n;
  }
}

TEST_F(coefficient_sizes, Failures) {
  struct {
    const char* kind;
    int32_t n;
    const char* message;
    bool internal;
  } cases[] = {
      {"cs", 0, "E - csno out of range", true},
      {"cs", 5, "E - csno out of range", true},
      {"vc", 4, "E - vcno out of range", true},
      {"xx", 1, "E-bad csvctp (cs/vc)", true},
      // An argument set that the statement records have not sized: the
      // auxiliary files disagree, the user's error.
      {"cs", 4, "E-Set size should not be negative", false},
      {"cs", 3, "E-One array too large", false},
      {"vc", 3, "E-One array too large", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    e.fill();
    term.clear();
    // Cleared for each case, because the flag set by the first four would otherwise carry over to
    // the later ones, which expect 0.
    vxbas1::st.vxinternalerroroccurred = 0;
    int32_t size = -1;
    zgcvsiz(c.kind, c.n, size, e);
    EXPECT_EQ(trimmed(e), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.internal ? 1 : 0);
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGCVSIZ)"), std::string::npos);
  }
  e.fill();
  term.clear();
  int32_t size = -1;
  zgcvsiz("cs", 3, size, e);
  EXPECT_NE(out().find("%% It seems that the array for Coefficient HUGE has size"), std::string::npos) << out();
  EXPECT_NE(out().find("larger than 2147483647. At present VORANEX does not allow such arrays."), std::string::npos)
      << out();
}

TEST_F(coefficient_sizes, LargestIntegerTest) {
  // Each row: the extents and the size, or 0 with the refusal.  The test
  // follows every factor, so the order of the extents matters.
  struct {
    std::vector<int32_t> ext;
    int32_t size;
    bool refused;
  } cases[] = {
      {{}, 1, false},
      {{3, 0, 5}, 0, false},
      {{46341, 46341}, 0, true},          // negative at once
      {{2048, 2048, 2048}, 0, true},      // wraps to 0; the real product passes the bound
      {{2147483647}, 2147483647, false},  // exactly the largest integer
      {{46341, 46341, 0}, 0, true},
      {{0, 46341, 46341}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.ext));
    e.fill();
    term.clear();
    vxbas1::st.vxinternalerroroccurred = 0;
    vx::Arr1<int32_t> ext(static_cast<int64_t>(c.ext.size()));
    for (std::size_t i = 0; i < c.ext.size(); ++i) ext(static_cast<int64_t>(i) + 1) = c.ext[i];
    int32_t size = -1;
    zgtarsz(static_cast<int32_t>(c.ext.size()), ext, "Coefficient BIG", size, e);
    // The size is checked for refused cases too: it must be 0, not the wrapped product. For 46341
    // * 46341 = 2147488281 the wrapped value would be negative. With a trailing 0 the refusal has
    // already happened at the second factor, whereas a leading 0 keeps every partial product at 0.
    EXPECT_EQ(size, c.size);
    if (!c.refused) {
      EXPECT_EQ(trimmed(e), "");
      continue;
    }
    EXPECT_EQ(trimmed(e), "E-One array too large");
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
    const std::string o = out();
    // Each search starts where the previous one matched, so the message lines, the manual topic
    // and the trace must appear in this order. A failed search passes npos on, and the later ones
    // then fail as well.
    const std::size_t a = o.find(" %% It seems that the array for Coefficient BIG has size\n");
    const std::size_t b = o.find("   larger than 2147483647. At present VORANEX does not allow such arrays.", a);
    const std::size_t r = o.find("vxk9.4.1.1", b);
    const std::size_t t = o.find("(ERROR RETURN FROM ROUTINE: ZGTARSZ)", r);
    EXPECT_TRUE(a != std::string::npos && b != std::string::npos && r != std::string::npos && t != std::string::npos)
        << o;
  }
}

}  // namespace
