#include "run_frame/stop.h"

#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

using Stop = vxtest::fresh;

// Runs vxstop with the terminal on the standard error stream, where the
// death test can see it.
[[noreturn]] void stop_with(const char* errmes) {
  vxterm::out = &vxterm::stderr_sink();
  vx::ftext e(70, errmes);
  vxstop(e);
}

TEST_F(Stop, ExitStatusFollowsTheFinalMessage) {
  EXPECT_EXIT(stop_with(""), ::testing::ExitedWithCode(0), "\\(The program has completed without error.\\)");
  EXPECT_EXIT(stop_with("E-Something"), ::testing::ExitedWithCode(1), "\\(The program terminated with an error.\\)");
  EXPECT_EXIT(stop_with("E2-Something"), ::testing::ExitedWithCode(2), "terminated with an error");
  EXPECT_EXIT(
      {
        vxpger(0);
        stop_with("");
      },
      ::testing::ExitedWithCode(4), "completed without error");
}

TEST_F(Stop, AWarningEndReportsTheWarningsAndTheLastOne) {
  EXPECT_EXIT(
      {
        int32_t n = 2;
        vxwrn("st", n);
        stop_with("W-Something odd");
      },
      ::testing::ExitedWithCode(0),
      "\\(There were        2 warnings.\\)\n.*search for '%%W' to see them.\\)\n +\\(The last was:\n   'Something odd'\\)");
}

TEST_F(Stop, ArithmeticProblemsCountedAsWarnings) {
  EXPECT_EXIT(
      {
        vxbas1::arithmeticproblemfatal = 0;
        vxbas1::numberarithmeticproblemsfound = 21;
        stop_with("");
      },
      ::testing::ExitedWithCode(0),
      "There have been  21 arithmetic problems.\n.*in your LOG file\n   to see the first   20 of these.\n(.|\n)*There "
      "were        1 warnings");
  EXPECT_EXIT(
      {
        vxbas1::arithmeticproblemfatal = 0;
        vxbas1::numberarithmeticproblemsfound = 20;
        stop_with("");
      },
      ::testing::ExitedWithCode(0), "in your LOG file to see them.");
}

TEST_F(Stop, ExitStatusRule) {
  EXPECT_EQ(vx_exit_status("          "), 0);
  EXPECT_EQ(vx_exit_status("W-x"), 0);
  EXPECT_EQ(vx_exit_status("E-x"), 1);
  EXPECT_EQ(vx_exit_status("E x"), 1);
  EXPECT_EQ(vx_exit_status("E2x"), 2);
  vxbas1::vxinternalerroroccurred = 1;
  EXPECT_EQ(vx_exit_status(""), 4);
}

using Dates = vxtest::fresh;

TEST_F(Dates, TextsOfTheDay) {
  vx::ftext d(11), t(8), e(70), rel(70), os(7);
  vxdate(d, e);
  vxtime(t, e);
  EXPECT_EQ(d.str(), "05-JUN-2013");
  EXPECT_EQ(t.str(), "14:03:09");
  relinf(rel, e);
  EXPECT_EQ(std::string(vx::rtrim(rel)), "<VORANEX Release 11.2.003   June 2013>");
  EXPECT_EQ(vxrun::vxruni(14), 112003);
  vxwopsys(os);
  EXPECT_EQ(os.str(), "unix   ");
  EXPECT_EQ(e.str(), std::string(70, ' '));
}

TEST_F(Dates, DayOfTheYearAndMonths) {
  EXPECT_EQ(vxdno(6, 5, 2013), 156);
  EXPECT_EQ(vxdno(3, 1, 2012), 61);
  EXPECT_EQ(vxdno(3, 1, 2013), 60);
  EXPECT_EQ(vxdno(3, 1, 2100), 61);
  int32_t m = 0, valid = 0;
  vxcmn("DEC", m, valid);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(valid, 1);
  vxcmn("dec", m, valid);
  EXPECT_EQ(valid, 0);
  vx::ftext abbrev(3), e(70);
  vxmnth("13", abbrev, e);
  EXPECT_EQ(abbrev.str(), "???");
  EXPECT_EQ(std::string(vx::rtrim(e)), "E-Unexpected MM");
  EXPECT_EQ(vxbas1::vxinternalerroroccurred, 1);
}

}  // namespace
