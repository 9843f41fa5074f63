/*
 * Checks what the error routines print, what they leave in ERRMES and whether they set the
 * internal-error flag or the warning count. The tests read the captured terminal as one text
 * through out() or line by line through term.lines, where each line begins with one blank more
 * than the text given to vxtowe. Expected lines therefore look one column wider than in the
 * routines. Tests with several reports clear the terminal or use a fresh ERRMES in between, since
 * an old error would change the path taken.
 */
#include "run_frame/errors.h"

#include "run_frame/messages.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using Errors = vxtest::fresh;

// With middle and outer this makes a call chain three deep: the innermost sets ERRMES and starts
// the trace, the others add a line each.
void inner(vx::fstr e) { vx::fail(e, "E-Something went wrong", "INNER"); }
void middle(vx::fstr e) {
  inner(e);
  if (vx::passup(e, "MIDDLE")) return;
}
void outer(vx::fstr e) {
  middle(e);
  // The blank after OUTER is deliberate: the name must be printed untrimmed.
  if (vx::passup(e, "OUTER ")) return;
}

TEST_F(Errors, ThreeDeepTracePrintsBlankReturnMessageThenOneLinePerCaller) {
  vx::ftext e(70);
  outer(e);
  EXPECT_EQ(out(),
            "  \n"
            "   (ERROR RETURN FROM ROUTINE: INNER)\n"
            "   (E-Something went wrong)\n"
            "   (ERROR RETURN FROM ROUTINE: MIDDLE)\n"
            "   (ERROR RETURN FROM ROUTINE: OUTER )\n");
  EXPECT_EQ(trimmed(e), "E-Something went wrong");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

TEST_F(Errors, TraceLinesThatDoNotFitGiveTheFixedFallback) {
  // 75 characters and the 4 around them fill the line of 79 exactly. The next call has 76 and goes
  // over, its trailing blanks not being counted.
  peretm("R", std::string(75, 'm'));
  EXPECT_EQ(term.lines.back(), "   (" + std::string(75, 'm') + ")");
  term.clear();
  peretm("R", std::string(76, 'm') + "   ");
  EXPECT_EQ(term.lines.back(), "  **ERROR during internal write in PERETM.");
  term.clear();
  peretm("R", "     ");
  EXPECT_EQ(term.lines.back(), "   ( )");
  term.clear();
  // A name of 50 makes a return line of 81 characters, so peretm prints its fallback and nothing
  // else.
  const std::string long_name(50, 'N');
  peretm(long_name, "E-x");
  ASSERT_EQ(term.lines.size(), 1u);
  EXPECT_EQ(term.lines[0], "  **ERROR during internal write in PERETM.");
  term.clear();
  peret(long_name);
  EXPECT_EQ(term.text(), "  **ERROR during internal write in PERET.\n");
}

TEST_F(Errors, InternalErrorBoxSetsTheFlagAndLeavesErrmes) {
  vxpger(0);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  // Stops the test here if the box is too short, because the lines below are read by index.
  ASSERT_GE(term.lines.size(), 5u);
  EXPECT_EQ(term.lines[0], "  ");
  EXPECT_EQ(term.lines[1], "   " + std::string(56, '%'));
  EXPECT_EQ(term.lines[2], "   A fatal error has occurred while running this program.");
  EXPECT_EQ(term.lines[term.lines.size() - 2], term.lines[1]);
  EXPECT_EQ(term.lines.back(), "  ");
}

TEST_F(Errors, FailedAllocationUnderGF32IsLackOfMemoryWithoutTraceLine) {
  vx::ftext e(70);
  // 151 means a double allocation under other compiler codes. The plain memory message expected
  // here shows that status and compiler are judged together, and that no trace line is printed.
  vxaerr(151, e);
  EXPECT_EQ(trimmed(e), "E-Insufficient memory");
  EXPECT_EQ(out(),
            "  \n"
            "  %% Unable to allocate sufficient memory.\n"
            "  (IOSTAT value is 151.)\n");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

TEST_F(Errors, DeallocationWithStatusOneIsAnInternalError) {
  vx::ftext e(70);
  // Status 1 has this meaning under the GF codes alone, so the result depends on the code that
  // vxccmp answers; status 7 below is an ordinary failure.
  vxderr(1, e);
  EXPECT_EQ(trimmed(e), "E-Trying to deallocate something not allocated");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_NE(out().find("%% Trying to deallocate something not allocated."), std::string::npos);
  EXPECT_EQ(term.lines.back(), "   (E-Trying to deallocate something not allocated)");

  vx::ftext e2(70);
  vxderr(7, e2);
  EXPECT_EQ(trimmed(e2), "E-Deallocation error");
}

TEST_F(Errors, WarningCount) {
  int32_t n = 5;
  vxwrn("st", n);
  n = 1;
  vxwrn("in", n);
  // Trailing blanks do not matter and "xx" does nothing, so the count goes 5, 6, 7.
  vxwrn("in  ", n);
  vxwrn("xx", n);
  int32_t got = 0;
  vxwrn("hm", got);
  EXPECT_EQ(got, 7);
}

TEST_F(Errors, IncparReportsTheCapacity) {
  vx::ftext e(70);
  // The boundary case: needing 5 with 5 available must leave ERRMES blank.
  incpar(5, 5, "MMX", e);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  incpar(9, 4, "MMX", e);
  EXPECT_EQ(trimmed(e), "E-Parameter value problem");
  EXPECT_NE(out().find("  (Parameter problem with 'MMX'.)\n"), std::string::npos);
  EXPECT_NE(out().find("  (Current value is 4 but should be at least 9.)\n"), std::string::npos);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

// A location code and the text that dcdev should make of it.
struct dcdev_case {
  const char* code;
  const char* expected;
};
// Runs one test per dcdev_case, with the fixture of the other tests.
class Dcdev : public vxtest::fresh, public ::testing::WithParamInterface<dcdev_case> {};
TEST_P(Dcdev, ExpandsTheLocationCode) {
  vx::ftext e(70);
  dcdev(GetParam().code, e);
  EXPECT_EQ(trimmed(e), GetParam().expected);
}
// The lengths 1, 2, 3 and 7 reach each of the three forms, and the W code shows that the first
// letter is carried over as it is.
INSTANTIATE_TEST_SUITE_P(Codes, Dcdev,
                         ::testing::Values(dcdev_case{"E 1 110", "E--TYPE: 1  POSITION: 110"}, dcdev_case{"E", "E"},
                                           dcdev_case{"E7", "E- TYPE:7"}, dcdev_case{"E 3", "E- TYPE: 3"},
                                           dcdev_case{"W 4 210", "W--TYPE: 4  POSITION: 210"}));

TEST_F(Errors, AssertionsPassQuietlyOrFailWithTheExpandedCode) {
  vx::ftext e(70);
  tstlei(3, 3, "E 1 110", e);
  tsteqi(4, 4, "E 1 110", e);
  tsteqc("ab", "ab", "E 1 110", e);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(e.str(), vxtest::blank_errmes);

  tstlei(4, 3, "E 1 110", e);
  EXPECT_EQ(trimmed(e), "E--TYPE: 1  POSITION: 110");
  EXPECT_NE(out().find("  %% One integer with value 4  should not have been greater than 3.\n"), std::string::npos);
  EXPECT_EQ(term.lines.back(), "   (E--TYPE: 1  POSITION: 110)");
  // The trace ends with the return line and then the message, so the routine name stands last but
  // one.
  EXPECT_EQ(term.lines[term.lines.size() - 2], "   (ERROR RETURN FROM ROUTINE: TSTLEI)");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(Errors, TsteqcWarnsOnUnequalLengthsAndComparesPadded) {
  vx::ftext e(70);
  // The texts differ just in trailing blanks, so the check passes after the length warning: W in
  // ERRMES, one warning counted, no internal error.
  tsteqc("abc", "abc  ", "E 1 110", e);
  EXPECT_EQ(trimmed(e), "W-Warning in TSTEQC");
  EXPECT_NE(out().find("  Unequal lengths 3 and 5."), std::string::npos);
  int32_t n = 0;
  vxwrn("hm", n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);

  vx::ftext e2(70);
  tsteqc("abc", "abd", "E 2 200", e2);
  EXPECT_NE(out().find("  Their values are 'abc' and 'abd'."), std::string::npos);
  EXPECT_EQ(trimmed(e2), "E--TYPE: 2  POSITION: 200");
}

TEST_F(Errors, ACodeNotBeginningWithEIsAFaultOfTheCaller) {
  // Equal and unequal values must behave alike, since the code is refused before they are
  // compared; hence two warnings in the end.
  for (int b : {4, 5}) {
    vx::ftext e(70, "Xrest of text");
    tsteqi(4, b, "W 1 110", e);
    EXPECT_EQ(trimmed(e), "Erest of text");
  }
  int32_t n = 0;
  vxwrn("hm", n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_NE(out().find(" %%WARNING in subroutine 'TSTEQI'\n"), std::string::npos);
  EXPECT_NE(out().find("  ERRVAL is 'W 1 110'.\n"), std::string::npos);
}

TEST_F(Errors, StatusExplanations) {
  vxtios(0);
  EXPECT_EQ(out(), "");
  vxtios(-1);
  EXPECT_EQ(out(),
            "  \n"
            " %% C++ file layer error message is:\n"
            " end-of-file condition occurred\n"
            "  \n");
  term.clear();
  // Status 0 printed nothing above; with a stored message the same status now prints that message.
  vxbas1::st.iomsgstring = "No such file or directory";
  vxtios(0);
  EXPECT_EQ(term.lines[2], " No such file or directory");
}

TEST_F(Errors, InputOutputReports) {
  // ERRMES starts with an error to show that vxefer reports its own failure without replacing it.
  vx::ftext e(70, "E-Earlier error");
  vxefer(60, 3, e);
  EXPECT_EQ(trimmed(e), "E-Earlier error");
  EXPECT_NE(out().find("   **STOP since error putting ENDFILE record on unit number 60."), std::string::npos);

  vx::ftext e2(70);
  vxwerr(55, 28, e2);
  EXPECT_EQ(trimmed(e2), "E-WRITE ERROR");
  EXPECT_EQ(vxrun::col(25), 'y');
  EXPECT_NE(out().find("      (IOSTAT value is 28.)\n  Is the disk full?\n  \n"), std::string::npos);

  vx::ftext e3(70);
  vxeofe(52, e3);
  EXPECT_EQ(trimmed(e3), "E--END OF FILE DURING READ");
  vx::ftext e4(70);
  // 5001 selects the text for a read from the opposite file type.
  vxrerr(52, 5001, e4);
  EXPECT_EQ(trimmed(e4), "E-Read error");
  EXPECT_NE(out().find(" Tried formatted or unf read from opposite file type"), std::string::npos);
}

TEST_F(Errors, RoutinesThatMustNotBeCalledAndFileHandleAdvice) {
  vx::ftext e(70);
  // The status is the right one but the compiler code is not LF90, so opnofh must stay silent.
  opnofh("x.dat", 5, 141, e);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  vxncal("ZPSTUB", e);
  EXPECT_EQ(trimmed(e), "E-Routine should not be called");
  EXPECT_NE(out().find("  Subroutine 'ZPSTUB' should not be called in this setting."), std::string::npos);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

}  // namespace
