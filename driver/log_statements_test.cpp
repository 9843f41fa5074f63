// The "log file" and "log only" statements, on real files in a temporary
// directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/general_options.h"
#include "driver/option_test_fixture.h"
#include "header_arrays/file_opening.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

using Lines = std::vector<std::string>;

// The opening words of a log heading. Counting them in a finished log shows whether the heading
// was written once, or a second time when the temporary log was copied in.
constexpr std::string_view heading = "This VORANEX log file was created";

// Adds ways to look at the log from outside: which files exist, what they hold, how many units are
// taken and where output currently goes.
class LogStatements : public opttest::options_case {
 protected:
  static bool exists(const std::string& name) { return std::filesystem::exists(name); }
  static std::string content(const std::string& name) { return vxtest::read_file(name); }
  // The pool is numbered from 1, so the loop includes npool. Comparing the count before and after
  // a refused statement shows whether a unit taken for the log was given back.
  static int32_t units_in_use() {
    int32_t n = 0;
    for (int32_t i = 1; i <= vxbas1::npool; ++i) n += vxbas1::st.unitalloc(i) != 0;
    return n;
  }
  // Returns b when output goes to the log and the terminal, l when it goes to the log alone, and
  // puts the log's unit in the argument. It has its own error text, so asking does not disturb the
  // one that the test checks.
  static char log_mode(int32_t& unit) {
    vx::ftext e(70);
    char mode = '?';
    vxlog(mode, unit, e);
    return mode;
  }
  static std::size_t count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }
  // A run that started as the driver starts: the temporary log is the log.
  void with_temporary_log() {
    vxtlog("A BANNER", e);
    ASSERT_EQ(err(), "");
  }
};

TEST_F(LogStatements, LogFileYesIsNamedAfterTheCommandFile) {
  struct row {
    std::string cmf, value, log;
  };
  // Yes counts in upper, lower or mixed case, but only as the whole word: yes2 is a file name. The
  // suffix is recognised in either case and the rest of the name keeps its own, so MODEL.CMF gives
  // MODEL.log. Quotes allow a blank in the name.
  const std::vector<row> rows = {{"model.cmf", "yes", "model.log"},
                                 {"MODEL.CMF", "yes", "MODEL.log"},
                                 {"model.cmf", "YES", "model.log"},
                                 {"model.cmf", "Yes", "model.log"},
                                 {"model.cmf", "yes2", "yes2"},
                                 {"model.cmf", "<cmf>-a.txt", "model-a.txt"},
                                 {"model.cmf", "\"my log.txt\"", "my log.txt"}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.cmf + " " + r.value);
    fresh_case();
    // Several rows end in model.log, so a log left by an earlier row must not be there to be met
    // or counted.
    std::filesystem::remove(r.log);
    with_temporary_log();
    // Written while only the temporary log is open. Finding it once in the named log below proves
    // that the earlier output was copied.
    vxto(" Before the log statement.", e);
    EXPECT_EQ(run("log file = " + r.value + " ;\n", r.cmf), "") << out();
    EXPECT_EQ(vx::rtrim(vxbas1::st.logfil), r.log);
    EXPECT_EQ(zgdrv::st.templog, 0);
    EXPECT_FALSE(exists("vxxx1.log"));  // the temporary log is gone
    int32_t unit = 0;
    EXPECT_EQ(log_mode(unit), 'b');
    vxto(" After the log statement.", e);
    EXPECT_EQ(lines().back(), "After the log statement.");  // still on the terminal
    const std::string log = content(r.log);
    EXPECT_EQ(count(log, heading), 1u) << log;
    EXPECT_EQ(count(log, "Before the log statement."), 1u) << log;
    EXPECT_EQ(count(log, "(Writing output to log file, and also to the terminal.)"), 1u) << log;
    EXPECT_EQ(count(log, "After the log statement."), 1u) << log;
  }
}

TEST_F(LogStatements, YesNeedsACommandFileEndingInCmf) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"log file", "%% \"log file = yes ;\" statement not allowed"},
      {"log only", "%% \"log only = yes ;\" statement not allowed"}};
  for (const auto& [statement, message] : rows) {
    SCOPED_TRACE(statement);
    fresh_case();
    with_temporary_log();
    // Counted after the temporary log has taken its unit, so that only what the refused statement
    // does can change the number.
    const int32_t units = units_in_use();
    EXPECT_EQ(run(statement + " = yes ;\n", "run.txt"), "E-\"Log=yes\" problem");
    const Lines got = lines();
    ASSERT_GE(got.size(), 3u) << out();
    // The first line of output is passed over and the next two are compared; the size check above
    // keeps these iterators within the list.
    EXPECT_EQ(Lines(got.begin() + 1, got.begin() + 3),
              (Lines{message, "because Command file name does not end with \".CMF\"."}));
    EXPECT_EQ(units_in_use(), units);
    // A refused "yes" must not be used as a plain file name instead.
    EXPECT_FALSE(exists("yes"));
  }
}

TEST_F(LogStatements, LogOnlyWritesToTheLogFileAlone) {
  with_temporary_log();
  EXPECT_EQ(run("log only = x.log ;\n"), "") << out();
  // Both notices still reach the terminal, although output after them goes to the log alone.
  EXPECT_EQ(lines(), (Lines{"(Writing output to log file only.)", "(Opened new text file 'x.log'.)"}));
  int32_t unit = 0;
  EXPECT_EQ(log_mode(unit), 'l');
  EXPECT_EQ(vx::rtrim(vxbas1::st.logfil), "x.log");
  // Empties the captured terminal text, so that the check below sees only what is written after
  // the switch.
  term.clear();
  vxto(" Only in the log.", e);
  EXPECT_EQ(out(), "");
  const std::string log = content("x.log");
  EXPECT_EQ(count(log, heading), 1u);
  EXPECT_EQ(count(log, "(Writing output to log file only.)"), 1u);
  EXPECT_EQ(count(log, "Only in the log."), 1u);
}

TEST_F(LogStatements, RefusedCombinations) {
  with_temporary_log();
  EXPECT_EQ(run("log file = a.log ;\nlog only = b.log ;\n"), "E-Unexpected input in non-recovery mode");
  EXPECT_EQ(lines().front(), "\"LOG FILE =\" and \"LOG ONLY =\" cannot both occur.");
  // The conflict is found before either file is opened, so neither name may exist.
  EXPECT_FALSE(exists("a.log"));
  EXPECT_FALSE(exists("b.log"));

  // -log on the command line: the log is open before the statements.
  fresh_case();
  // Opens a log by hand and makes it the run's log in mode b, with templog at 0, which is the
  // state that a log from the command line leaves.
  int32_t unit = 0, ok = 0;
  vxunit("new", unit, e);
  opflpn(unit, "cml.log", "new", "formatted", ok, e);
  ASSERT_EQ(ok, 1);
  vxslog(1, unit, "b", e);
  zgdrv::st.templog = 0;
  const int32_t units = units_in_use();
  EXPECT_EQ(run("log file = a.log ;\n"), "E-Log command invalid");
  EXPECT_EQ(lines().front(), "%% LOG file command invalid since a log file is already open..");
  EXPECT_FALSE(exists("a.log"));
  EXPECT_EQ(units_in_use(), units);

  // A name that cannot be opened.
  fresh_case();
  // After a failed open the run must go on as before: the unit is returned, the temporary log
  // stays the log and templog stays 1.
  with_temporary_log();
  const int32_t before = units_in_use();
  EXPECT_EQ(run("log file = nodir/x.log ;\n"), "E-Unable to open log file");
  EXPECT_EQ(units_in_use(), before);
  int32_t tmp = 0;
  EXPECT_EQ(log_mode(tmp), 'b');
  EXPECT_EQ(zgdrv::st.templog, 1);
}

// With no temporary log to copy, the log statement writes the heading itself, and only to the
// file.
TEST_F(LogStatements, WithoutTheTemporaryLogTheHeadingGoesToTheLogOnly) {
  zgdrv::st.templog = 0;  // the temporary log has ended, no log is open
  EXPECT_EQ(run("log file = h.log ;\n"), "") << out();
  EXPECT_EQ(out().find(heading), std::string::npos);
  EXPECT_EQ(zgdrv::st.templog, 0);
  vxto(" Afterwards.", e);
  // The exact match also shows that the notices about the log are not in the file here: the first
  // line after the heading is the one written afterwards.
  EXPECT_EQ(content("h.log"),
            " \n"
            " This VORANEX log file was created at 14:03:09 on 05-JUN-2013 by the program\n"
            "  A BANNER\n"
            " which accesses some of the routines in the VORANEX software release\n"
            "  <VORANEX Release 11.2.003   June 2013>\n"
            " \n"
            "  Afterwards.\n");
}

TEST_F(LogStatements, WithoutEitherStatementNothingIsOpened) {
  with_temporary_log();
  // A stale name is planted so that the blank found below can only come from the run clearing it.
  vxbas1::st.logfil = "earlier.log";
  int32_t tmp = 0;
  log_mode(tmp);
  const int32_t units = units_in_use();
  EXPECT_EQ(run("CPU = yes ;\n"), "");
  EXPECT_EQ(vx::rtrim(vxbas1::st.logfil), "");
  EXPECT_EQ(units_in_use(), units);
  int32_t unit = 0;
  EXPECT_EQ(log_mode(unit), 'b');
  EXPECT_EQ(unit, tmp);
  EXPECT_EQ(zgdrv::st.templog, 1);
  EXPECT_TRUE(exists("vxxx1.log"));
}

// A servant's own log file replaces the name in the statement, and the mode is b although the
// statement says "log only". That statement is still consumed, while the servants statement stays
// in the store and ismaster stays 0.
TEST_F(LogStatements, AServantLogsToItsOwnFileAndSkipsTheServantsStatement) {
  with_temporary_log();
  mslave::st.isslave = 1;
  mslave::st.thisslavelogfile = "servant-log.ms0";
  EXPECT_EQ(run("log only = x.log ;\nservants = 2 ;\n"), "") << out();
  EXPECT_EQ(vx::rtrim(vxbas1::st.logfil), "servant-log.ms0");
  int32_t unit = 0;
  EXPECT_EQ(log_mode(unit), 'b');
  EXPECT_FALSE(exists("x.log"));
  EXPECT_EQ(count(content("servant-log.ms0"), heading), 1u);
  EXPECT_EQ(mslave::st.ismaster, 0);
  EXPECT_EQ(unconsumed(), Lines{"servants = 2 ;"});
}

}  // namespace
