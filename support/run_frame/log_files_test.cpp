/*
 * Runs the log functions on real files in a temporary directory and judges them by file contents,
 * terminal text, errmes and the number of units in use. In a fresh state the first temporary name
 * is vxxx1.log, which is why the tests look for that file. Most cases start with vxtlog and then
 * change one condition, such as the terminal's silence or the log mode, before the call under
 * test. Units opened through new_file stay open, so buffered output is flushed before such a file
 * is read.
 */
#include "run_frame/log_files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "run_frame/errors.h"
#include "run_frame/fault_points.h"
#include "run_frame/messages.h"
#include "run_frame/open_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

using vxtest::blank;
using vxtest::trimmed;

class Logs : public vxtest::in_temp_dir {
 protected:
  bool has(std::string_view text) const { return out().find(text) != std::string::npos; }
  static bool exists(const std::string& name) { return std::filesystem::exists(name); }

  // Writes the bytes unchanged through stdio, taking no unit from the pool, so the counts of
  // units_in_use are not affected.
  static void make_file(const std::string& name, const std::string& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  static std::string content(const std::string& name) { return vxtest::read_file(name); }
  // A new text file on a unit of the pool.
  static int32_t new_file(const std::string& name) {
    // The status "new" is passed to the open and success is expected, so a test must pick a name
    // not yet in its directory.
    vx::ftext e(70);
    int32_t unit = 0, used = 0, ok = 0;
    vxunit("new", unit, e);
    opseq2(unit, name, "new", "formatted", 0, used, ok, 0, e);
    EXPECT_EQ(ok, 1) << name;
    return unit;
  }
  // Asks with an error text of its own, leaving the one under test untouched.
  static void log_mode(char& mode, int32_t& unit) {
    vx::ftext e(70);
    vxlog(mode, unit, e);
  }
  // The lines of a text, each cut after its last non-blank character.
  static std::string cut_lines(const std::string& text) {
    // A last line without a newline gets one, as the line-by-line copy in vxplog gives it.
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) out += trimmed(line) + "\n";
    return out;
  }
  static int32_t units_in_use() {
    int32_t n = 0;
    // A nonzero entry counts as a unit in use; the pool is numbered from 1 to npool.
    for (int32_t i = 1; i <= vxbas1::npool; ++i) n += vxbas1::st.unitalloc(i) != 0;
    return n;
  }
};

TEST_F(Logs, TheTemporaryLogBeginsWithItsHeadingAndReceivesTheTerminal) {
  vx::ftext e(70);
  vxtlog("A BANNER OF THE PROGRAM", e);
  ASSERT_TRUE(blank(e)) << out();
  char mode = '?';
  int32_t unit = 0;
  log_mode(mode, unit);
  EXPECT_EQ(mode, 'b');
  EXPECT_EQ(out(), "");  // neither the opening nor the heading is shown
  // The line has one leading blank here and two in the log.
  vxto(" A line shown.", e);
  EXPECT_EQ(content("vxxx1.log"),
            " \n"
            " This VORANEX log file was created at 14:03:09 on 05-JUN-2013 by the program\n"
            "  A BANNER OF THE PROGRAM\n"
            " which accesses some of the routines in the VORANEX software release\n"
            "  <VORANEX Release 11.2.003   June 2013>\n"
            " \n"
            "  A line shown.\n");
  // Checks that vxtlog has set the value back to 1 after holding it at 0 during the open.
  EXPECT_EQ(vxefo(e), 1);
}

TEST_F(Logs, TheTemporaryLogTakesTheFirstFreeName) {
  make_file("vxxx1.log", "someone else's\n");
  vx::ftext e(70);
  vxtlog("BANNER", e);
  EXPECT_TRUE(blank(e));
  EXPECT_TRUE(exists("vxxx2.log"));
  EXPECT_EQ(content("vxxx1.log"), "someone else's\n");
}

// A current directory where no file can be made (a read-only file system):
// the report of the file layer's status, then the name tried and the
// directory, and nothing made.
TEST_F(Logs, ATemporaryLogThatCannotBeMadeIsNamedWithTheDirectory) {
  // The status the armed fault reports; its system text, "Read-only file system", is looked for
  // below.
  vxfault::st.io_status = EROFS;
  vxfault::arm(1, true);
  vx::ftext e(70);
  vxtlog("BANNER", e);
  vxfault::disarm();
  EXPECT_EQ(trimmed(e), "E-Unable to open temporary log file");
  const std::string o = out();
  const std::size_t layer = o.find("Read-only file system"), file = o.find("File is: vxxx1.log\n"),
                    dir = o.find("Current directory is: " + std::filesystem::current_path().string() + "\n");
  // A text not found gives npos, the largest value, so without these checks the order tests below
  // could pass with the directory line absent.
  EXPECT_NE(layer, std::string::npos) << o;
  EXPECT_NE(file, std::string::npos) << o;
  EXPECT_NE(dir, std::string::npos) << o;
  EXPECT_LT(layer, file);
  EXPECT_LT(file, dir);
  EXPECT_FALSE(exists("vxxx1.log"));
}

TEST_F(Logs, TheTemporaryLogIsCopiedIntoTheRealLogAndDeleted) {
  vx::ftext e(70);
  vxtlog("BANNER", e);
  vxto("\\n First line\\n   indented line   \\n", e);
  // Taken before vxplog, which adds the end marker and then deletes the file.
  const std::string before = content("vxxx1.log");
  // Counted with the temporary log's unit in use. Opening run.log takes one more and vxplog gives
  // one back, so the number must come out the same.
  const int32_t used = units_in_use();
  const int32_t real = new_file("run.log");
  vxplog(real, e);
  ASSERT_TRUE(blank(e)) << out();
  EXPECT_FALSE(exists("vxxx1.log"));
  EXPECT_EQ(units_in_use(), used);  // the temporary log's unit is given back
  std::fflush(nullptr);
  // Every line up to the end marker, cut after its last non-blank.
  EXPECT_EQ(content("run.log"), cut_lines(before));
  EXPECT_EQ(content("run.log").find("$$$"), std::string::npos);

  // vxplog leaves logging off, so it has to be started on the real log before the next line can
  // arrive there.
  vxslog(1, real, "b", e);
  vxto(" After the copy.", e);
  EXPECT_NE(content("run.log").find("\n  After the copy.\n"), std::string::npos);
}

TEST_F(Logs, TheLogModeMustSuitTheTerminal) {
  vx::ftext e(70);
  vxtlog("BANNER", e);
  vxssil(1);  // a silent terminal needs the log-only mode
  const int32_t real = new_file("run.log");
  // The mode is still "b" while a silent terminal needs "l". The refusal comes before any copying,
  // so the same real unit serves for the second call.
  vxplog(real, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected TLOGCH");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_TRUE(exists("vxxx1.log"));

  // The first text now holds an error, which would make the later calls look failed.
  vx::ftext e2(70);
  char mode = '?';
  int32_t tmp = 0;
  log_mode(mode, tmp);
  vxslog(1, tmp, "l", e2);
  vxplog(real, e2);
  EXPECT_TRUE(blank(e2)) << out();
  EXPECT_FALSE(exists("vxxx1.log"));
}

TEST_F(Logs, WithoutALogFileTheTemporaryLogGoesUnlessKept) {
  for (int32_t keep : {0, 1}) {
    vxtest::fresh::SetUp();
    // A log left by an earlier pass would otherwise push the new one to another name, and the
    // check on vxxx1.log would look at the old file.
    std::filesystem::remove("vxxx1.log");
    vx::ftext e(70);
    vxtlog("BANNER", e);
    int32_t active = 1;
    vxtlg(active, keep, e);
    EXPECT_TRUE(blank(e));
    EXPECT_EQ(active, 0);
    EXPECT_EQ(exists("vxxx1.log"), keep == 1);
    char mode = '?';
    int32_t unit = 0;
    log_mode(mode, unit);
    // A kept log goes on receiving lines; a deleted one has logging switched off.
    EXPECT_EQ(mode, keep ? 'b' : 'n');
  }
  // Not active: only the Report-file note, and nothing to note.
  int32_t active = 0;
  vx::ftext e(70);
  vxtlg(active, 0, e);
  EXPECT_TRUE(blank(e));
}

TEST_F(Logs, ATemporaryLogNotInModeBIsAnInternalError) {
  vx::ftext e(70);
  vxtlog("BANNER", e);
  char mode = '?';
  int32_t unit = 0;
  log_mode(mode, unit);
  // The terminal is not silent here, but vxtlg would refuse "l" on a silent one too.
  vxslog(1, unit, "l", e);
  int32_t active = 1;
  vxtlg(active, 0, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected TLOGCH");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(Logs, TheReportFileNamesTheLogAndOtherFiles) {
  const int32_t rpt = new_file("report.txt");
  const int32_t log = new_file("run.log");
  const int32_t display = new_file("results.dis");
  vx::ftext e(70);
  // This call and the next but one must write nothing; the exact comparison at the end would show
  // any extra line.
  vxlfrp(e);  // no Report file yet
  vxsrpt(1, rpt);
  vxlfrp(e);  // no log yet
  vxslog(1, log, "l", e);
  vxlfrp(e);
  vxfnrp("display file", display, e);
  vxfnrp("Solution file  ", display, e);
  EXPECT_TRUE(blank(e));
  std::fflush(nullptr);
  // The label is written as given: the two blanks that end "Solution file  " stand before the " =
  // ", making three.
  EXPECT_EQ(content("report.txt"),
            "Log file = run.log\n"
            "display file = results.dis\n"
            "Solution file   = results.dis\n");
}

TEST_F(Logs, AFileThatCannotBeNamedIsAnErrorUnlessTheRunIsFailing) {
  const int32_t rpt = new_file("report.txt");
  vxsrpt(1, rpt);
  vx::ftext e(70);
  // No file is open on unit 250, so its name cannot be found. Both numbers are right-justified in
  // six columns, hence "   250" and "  5005".
  vxfnrp("display file", 250, e);
  EXPECT_EQ(trimmed(e), "E-INQUIRE ERROR");
  EXPECT_TRUE(has("  \n    ** INQUIRE ERROR on unit number   250.\n       (IOSTAT value is  5005.)\n")) << out();

  term.clear();
  vx::ftext failing(70, "E-Earlier");
  vxfnrp("display file", 250, failing);
  EXPECT_EQ(trimmed(failing), "E-Earlier");
  EXPECT_EQ(out(), "");
  // Noting the log keeps going in a failing run.
  vxslog(1, 250, "b", failing);
  // There is a log unit without a name and an error already set; the note must neither replace
  // that error nor add its own.
  vxlfrp(failing);
  EXPECT_EQ(trimmed(failing), "E-Earlier");
}

TEST_F(Logs, ATextFileIsAppendedWholeLineByLine) {
  const std::string longline(300, 'L');
  // Covers trailing blanks, an empty line, a line of 300 characters and a last line without a
  // newline.
  make_file("notes.txt", "first   \n\n" + longline + "\nlast");
  const int32_t target = new_file("target.txt");
  vxfiles::write_line(target, "already there");
  const int32_t used = units_in_use();
  vx::ftext e(70);
  vxaptf(target, "notes.txt", e);
  EXPECT_TRUE(blank(e)) << out();
  EXPECT_EQ(units_in_use(), used);
  std::fflush(nullptr);
  EXPECT_EQ(content("target.txt"), "already there\nfirst\n\n" + longline + "\nlast\n");
  EXPECT_EQ(content("notes.txt"), "first   \n\n" + longline + "\nlast");

  vxaptf(target, "missing.txt", e);
  EXPECT_EQ(trimmed(e), "E-Unable to open old text file");
  // The unit taken for the missing file must be given back on the failing path as well.
  EXPECT_EQ(units_in_use(), used);
}

}  // namespace
