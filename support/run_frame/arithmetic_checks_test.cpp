/*
 * Tests the arithmetic checks against real status flags: small helpers raise chosen floating-point
 * problems at run time, and the tests then look at the message text, the counters in vxbas1::st
 * and the captured output. The Arith fixture clears the status flags around each test and makes
 * problems fatal; tests of warnings switch that off. recording_report plays the part of a
 * formula's report and keeps its latest call in last_report, which outlives a test, so tests that
 * count its calls reset it first. Tables of operands, results and expected flags drive vxintop and
 * vxrintop.
 */
#include "run_frame/arithmetic_checks.h"

#include <cmath>
#include <limits>
#include <string>

#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

// Real floating-point operations on volatile operands, so that they happen
// at run time and raise their flags.
void overflow() {
  volatile float big = 3.0e38f;
  // 3e39 is past the largest float, about 3.4e38, so this raises overflow, and with it inexact,
  // which the checks pass over.
  volatile float r = big * 10.0f;
  (void)r;
}
void divide_by_zero() {
  volatile float one = 1.0f, zero = 0.0f;
  volatile float r = one / zero;
  (void)r;
}
void invalid() {
  volatile float zero = 0.0f;
  volatile float r = zero / zero;
  (void)r;
}
void underflow() {
  volatile float tiny = 1.0e-30f;
  // The product, 1e-60, is below the smallest positive float, about 1.4e-45, and becomes 0.
  volatile float r = tiny * tiny;
  (void)r;
}
// The formula's Arithmetic error report as the check calls it: records the
// code and unit, and ends as the report does, with its error.
struct report_call {
  int32_t ier = 0, unit = 0, calls = 0;
};
report_call last_report;
void recording_report(int32_t ier, int32_t unit, vx::fstr errmes) {
  // calls is carried over from the old record, so the count grows while ier and unit are replaced.
  last_report = {ier, unit, last_report.calls + 1};
  vx::fail(errmes, "E-Arithmetic error", "ZGIER");
}

void inexact() {
  volatile float one = 1.0f, three = 3.0f;
  volatile float r = one / three;
  (void)r;
}

class Arith : public vxtest::fresh {
 protected:
  void SetUp() override {
    vxtest::fresh::SetUp();
    // The status flags belong to the thread rather than to an object, so a problem raised in one
    // test would still be there for the next.
    mxcsr::reset();
    vxbas1::st.arithmeticproblemfatal = 1;  // as start-up sets it
  }
  void TearDown() override {
    mxcsr::reset();
    vxtest::fresh::TearDown();
  }
  bool has(std::string_view text) const { return out().find(text) != std::string::npos; }
  int count(std::string_view text) const {
    int n = 0;
    const std::string o = out();
    for (auto p = o.find(text); p != std::string::npos; p = o.find(text, p + 1)) ++n;
    return n;
  }
};

TEST_F(Arith, TheFlagsTellWhichProblemsOccurred) {
  struct row {
    void (*ops[3])();
    int32_t found;
    const char* text;
  };
  const row rows[] = {
      {{nullptr}, 0, ""},
      {{underflow, inexact}, 0, ""},
      {{divide_by_zero}, 1, " division by zero"},
      {{overflow, invalid}, 1, " arithmetic overflow, invalid operation"},
      {{invalid, divide_by_zero, overflow}, 1, " arithmetic overflow, division by zero, invalid operation"},
  };
  for (const auto& r : rows) {
    for (auto op : r.ops)
      if (op) op();
    // Starts at -1 so that a call that does not store found shows up.
    int32_t found = -1;
    vx::ftext text(78), e(70);
    vxaprb(1, found, text, e);
    EXPECT_EQ(found, r.found) << r.text;
    EXPECT_EQ(trimmed(text), r.text);
    EXPECT_EQ(mxcsr::stmxcsr(), 0) << "flags left after " << r.text;
    EXPECT_TRUE(trimmed(e).empty());
  }
  // Without the clear flag the flags stay; a short text is cut.
  divide_by_zero();
  int32_t found = 0;
  vx::ftext text(9), e(70);
  vxaprb(0, found, text, e);
  EXPECT_EQ(text.str(), " division");
  // 4 is bit 2, division by zero; it is still set because clear was 0.
  EXPECT_EQ(mxcsr::stmxcsr() & 4, 4);
  EXPECT_EQ(mxcsr::st.mxcsr_allocated, 1);
}

TEST_F(Arith, OnlyUnderflowOrInexactIsNoProblem) {
  underflow();
  inexact();
  vx::ftext e(70);
  vxaprw("  before calculating formula", " ", e);
  EXPECT_TRUE(trimmed(e).empty());
  EXPECT_EQ(vxbas1::st.numberarithmeticproblemsfound, 0);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(mxcsr::stmxcsr(), 0);
}

TEST_F(Arith, AProblemBeforeAFormulaIsFatalWithItsPlace) {
  divide_by_zero();
  vx::ftext e(70);
  vxaprw(" before calculating formula for coefficient \"COEF\"", "at line 160 in the ZEP file", e);
  // Of the two blanks after the hyphen, one ends the prefix and the other starts the text from
  // vxaprb. An integer overflow on its own has no such leading blank.
  EXPECT_EQ(trimmed(e), "E-Arithmetic problem -  division by zero");
  EXPECT_EQ(vxbas1::st.numberarithmeticproblemsfound, 1);
  EXPECT_TRUE(
      has("  %% Have encountered the following arithmetic problem(s)\n"
          "     division by zero\n"
          "  This problem occurred   before calculating formula for coefficient \"COEF\"\n"
          "  at line 160 in the ZEP file\n"))
      << out();
  EXPECT_TRUE(has("34.3")) << out();
  EXPECT_FALSE(has("WARNING"));
  EXPECT_FALSE(has("Arithmetic error report"));
  // The trace runs outward: vx::fail names VXAPW3, then vxaprw2 and vxaprw add their names as they
  // pass the error up.
  EXPECT_TRUE(
      has("   (ERROR RETURN FROM ROUTINE: VXAPW3)\n"
          "   (E-Arithmetic problem -  division by zero)\n"
          "   (ERROR RETURN FROM ROUTINE: VXAPRW2)\n"
          "   (ERROR RETURN FROM ROUTINE: VXAPRW)\n"))
      << out();
}

TEST_F(Arith, AProblemInAFormulaLeadsToTheArithmeticErrorReport) {
  last_report = {};
  overflow();
  vx::ftext e(70);
  vxaprw2(recording_report, 77, 0, 0, " while calculating formula for coefficient \"COEF\"",
          "at line 160 in the ZEP file", e);
  // The formula's report ends the check with its own error.
  EXPECT_EQ(trimmed(e), "E-Arithmetic error");
  EXPECT_EQ(last_report.calls, 1);
  EXPECT_EQ(last_report.ier, -100);
  EXPECT_EQ(last_report.unit, 77);
  EXPECT_TRUE(
      has("  \n     Arithmetic error report\n     -----------------------\n"
          "  \n  %% Have encountered the following arithmetic problem(s)\n"
          "     arithmetic overflow\n"))
      << out();
  // The report shows the formula itself, so no place line and no manual
  // reference of the check's own.
  EXPECT_FALSE(has("This problem occurred"));
  EXPECT_FALSE(has("34.3"));
  EXPECT_TRUE(
      has("   (ERROR RETURN FROM ROUTINE: ZGIER)\n"
          "   (E-Arithmetic error)\n"
          "   (ERROR RETURN FROM ROUTINE: VXAPW3)\n"
          "   (ERROR RETURN FROM ROUTINE: VXAPRW2)\n"))
      << out();

  // Completing an update reports from the second unit with its own code.
  overflow();
  vx::ftext e2(70);
  vxaprw2(recording_report, 77, 1, 88, " while completing", " ", e2);
  EXPECT_EQ(last_report.calls, 2);
  EXPECT_EQ(last_report.ier, -120);
  EXPECT_EQ(last_report.unit, 88);
}

TEST_F(Arith, AFatalProblemCanBeLeftToTheCaller) {
  invalid();
  vx::ftext e(70);
  int32_t foundfatal = 0;
  vxapw2(" in the test", " ", 0, foundfatal, e);
  EXPECT_EQ(foundfatal, 1);
  EXPECT_TRUE(trimmed(e).empty());
  EXPECT_TRUE(has("     invalid operation\n"));
  EXPECT_TRUE(has("  This problem occurred   in the test\n")) << out();

  // The first call cleared the flags, so the second finds nothing and sets foundfatal back to 0.
  vxapw2(" in the test", " ", 0, foundfatal, e);
  EXPECT_EQ(foundfatal, 0);
}

TEST_F(Arith, ACheckInAFailingRunOnlyClearsTheFlags) {
  overflow();
  // errmes already holds an error, so vxapw3 returns right after vxaprb: the flags are cleared,
  // nothing is counted, and just the trace lines are printed.
  vx::ftext e(70, "E-Earlier failure");
  vxaprw(" before", " ", e);
  EXPECT_EQ(trimmed(e), "E-Earlier failure");
  EXPECT_EQ(mxcsr::stmxcsr(), 0);
  EXPECT_EQ(vxbas1::st.numberarithmeticproblemsfound, 0);
  EXPECT_EQ(out(),
            "   (ERROR RETURN FROM ROUTINE: VXAPW3)\n"
            "   (ERROR RETURN FROM ROUTINE: VXAPRW2)\n"
            "   (ERROR RETURN FROM ROUTINE: VXAPRW)\n");
}

TEST_F(Arith, AsWarningsOnlyTheFirstTwentyAreShownButAllAreCounted) {
  last_report = {};
  vxbas1::st.arithmeticproblemfatal = 0;
  // Rounds 21 to 25 print no heading, yet each still sets the W message, adds to the count and
  // calls vxwrn.
  for (int k = 1; k <= 25; ++k) {
    divide_by_zero();
    vx::ftext e(70);
    vxaprw2(recording_report, 77, 0, 0, " while calculating formula", " ", e);
    EXPECT_EQ(trimmed(e), "W-Arithmetic problem -  division by zero") << k;
  }
  EXPECT_EQ(count("%%WARNING. Have encountered the following arithmetic problem(s)"), 20);
  EXPECT_EQ(vxbas1::st.numberarithmeticproblemsfound, 25);
  int32_t warnings = 0;
  // Reads back the number of warnings that vxwrn has gathered, one from each round.
  vxwrn("hm", warnings);
  EXPECT_EQ(warnings, 25);
  EXPECT_FALSE(has("Arithmetic error report"));
  EXPECT_EQ(last_report.calls, 0);
}

TEST_F(Arith, IntegerOverflowIsStickyAndJoinsTheFloatingPointProblems) {
  vxbas1::st.arithmeticproblemfatal = 0;
  EXPECT_EQ(vxintop("+", 2147483647, 1), 1);
  EXPECT_EQ(vxbas1::st.intarithproblem, 1);
  EXPECT_EQ(vxintop("+", 2, 3), 1);  // no computing while the flag is set
  vx::ftext e(70);
  vxaprw(" here", " ", e);
  EXPECT_EQ(trimmed(e), "W-Arithmetic problem - integer overflow");
  // The checks never clear it: the next check reports it again, now with
  // the floating-point problems before it.
  overflow();
  divide_by_zero();
  invalid();
  // The full message takes 23 + 75 = 98 characters, more than the 70 used elsewhere.
  vx::ftext wide(120);
  vxaprw(" here", " ", wide);
  EXPECT_EQ(trimmed(wide),
            "W-Arithmetic problem -  arithmetic overflow, division by zero, invalid operation, integer overflow");
  EXPECT_EQ(vxbas1::st.intarithproblem, 1);
  // One for each of the two checks, though the same integer overflow was reported in both.
  EXPECT_EQ(vxbas1::st.numberarithmeticproblemsfound, 2);
}

TEST_F(Arith, IntegerOperationsDetectOverflow) {
  struct row {
    const char* op;
    int32_t i, j, result;
    int32_t overflowed;
  };
  // 46340 squared is 2147395600 and fits; 46341 squared is 2147488281, 4634 past the limit. That
  // is less than the margin of 10000, but the wrapped result is -2147479015, so it is still
  // caught. 10 to the power 10 wraps to 1410065408, a positive number that looks ordinary and is
  // found by the comparison with the double.
  const row rows[] = {
      {"+", 2, 3, 5, 0},
      {"+", 2147483647, 1, 1, 1},
      {"+", -2147483647, -1, -2147483647 - 1, 0},
      {"-", -2147483647, 2, 1, 1},
      {"-", 7, 9, -2, 0},
      {"*", 46340, 46340, 2147395600, 0},
      {"*", 46341, 46341, 1, 1},
      {"*", -65536, 32768, -2147483647 - 1, 0},
      {"^", 2, 30, 1073741824, 0},
      {"^", 2, 31, 1, 1},
      {"^", -2, 31, -2147483647 - 1, 0},
      {"^", 10, 10, 1, 1},
      {"^", 7, 0, 1, 0},
      {"^", 1, -5, 1, 0},
      {"^", -1, -3, -1, 0},
      {"^", -1, -4, 1, 0},
      {"^", 5, -2, 0, 0},
      {"^", 0, -1, 1, 1},
  };
  for (const auto& r : rows) {
    // Needed in each round: a flag left set by an overflowing row would make the next call return
    // 1 without computing.
    vxbas1::st.intarithproblem = 0;
    EXPECT_EQ(vxintop(r.op, r.i, r.j), r.result) << r.i << r.op << r.j;
    EXPECT_EQ(vxbas1::st.intarithproblem, r.overflowed) << r.i << r.op << r.j;
    // Measuring the result leaves no floating-point problem behind.
    int32_t found = 0;
    vx::ftext text(78), e(70);
    // The row with 0 to the power -1 makes std::pow raise division by zero; found stays 0 because
    // vxintop puts the flags back.
    vxaprb(1, found, text, e);
    EXPECT_EQ(found, 0) << r.i << r.op << r.j << text.str();
  }
}

TEST_F(Arith, RealTimesIntegerOperationsDetectOverflow) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct row {
    const char* op;
    float x;
    int32_t j, result;
    int32_t overflowed;
  };
  // Results are truncated toward zero: 5.5 gives 5 and -2.5 gives -2. Just below 2 to the 31st
  // floats lie 128 apart, so -2147483520 is the first float above -2147483648. 10 to the power 20
  // is past the 64-bit range and, like infinity and NaN, becomes the smallest int64_t, which the
  // lower bound turns away.
  const row rows[] = {
      {"*", 1.2f, 2000000000, 1, 1},
      {"*", 1.1f, 1000, 1100, 0},
      {"*", 1.5f, -100, -150, 0},
      {"+", 2.5f, 3, 5, 0},
      {"-", -0.5f, 2, -2, 0},
      {"^", 2.0f, 10, 1024, 0},
      {"^", 2.0f, -1, 0, 0},
      {"^", 10.0f, 20, 1, 1},
      {"+", -2147483520.0f, 0, -2147483520, 0},
      {"+", -2147483648.0f, 0, 1, 1},  // below the smallest integer allowed
      {"+", 1.0e30f, 0, 1, 1},         // beyond the 64-bit range
      {"+", inf, 1, 1, 1},
      {"+", nan, 1, 1, 1},
  };
  for (const auto& r : rows) {
    vxbas1::st.intarithproblem = 0;
    vx::ftext e(70);
    EXPECT_EQ(vxrintop(r.op, r.x, r.j, e), r.result) << r.x << r.op << r.j;
    EXPECT_EQ(vxbas1::st.intarithproblem, r.overflowed) << r.x << r.op << r.j;
    EXPECT_TRUE(trimmed(e).empty());
  }
  vxbas1::st.intarithproblem = 1;
  vx::ftext e(70);
  // 1 + 1 would be 2; the 1 shows that nothing was computed.
  EXPECT_EQ(vxrintop("+", 1.0f, 1, e), 1);
}

TEST_F(Arith, AnUnknownOperationIsAnInternalError) {
  vx::ftext e(70);
  EXPECT_EQ(vxrintop("/", 4.0f, 2, e), 1);
  EXPECT_EQ(trimmed(e), "E-Unexpected OpType: /");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  // The return value is 1 for an overflow too; the message in errmes and the unset integer flag
  // tell the two apart.
  EXPECT_EQ(vxbas1::st.intarithproblem, 0);
  EXPECT_TRUE(has("(ERROR RETURN FROM ROUTINE: VXRINTOP)"));
}

}  // namespace
