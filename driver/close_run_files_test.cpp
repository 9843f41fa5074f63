/*
 * Runs zgcmf against real files in a temporary directory and checks which files survive, which
 * units are still connected, what is printed and what error is left. Each test opens files, sets
 * by hand the flags and units that mark them as open, calls close_all and then looks at the disk
 * and the shared state. Several tests go through a table of cases and call fresh::SetUp and clean
 * between them, because zgcmf works on global blocks that would otherwise carry over. The
 * fixture's own arguments are plain members, so a value set early in a test holds until that test
 * changes it.
 */
#include "driver/close_run_files.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "driver/run_blocks.h"
#include "model_tables/mslave.h"
#include "model_tables/zgmemwf.h"
#include "run_frame/open_files.h"
#include "run_frame/stop.h"
#include "run_frame/terminal.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "simulation_steps/coef_value_files.h"
#include "vxtest.h"

namespace {

namespace fs = std::filesystem;
using vxtest::trimmed;

// The member defaults describe a run without a simulation, without existing Equations files and
// without a Command file, so a test sets only the arguments it is about.
class CloseRunFiles : public vxtest::in_temp_dir {
 protected:
  // The run values zgcmf is given.
  int32_t usoebc = 0, pgdsim = 0, iscmdf = 0, levsol = 1, nsubto = 0, nsubint = 1, nmstsl = 2, numcp = 0, autoacc = 0;
  // Longer than nmstsl on purpose to the summary: with nmstsl at 2 only the steps 2 and 4 are
  // reported, and the trailing 0 is not.
  std::array<int32_t, 3> mstsl{2, 4, 0};

  static int32_t open_new(const std::string& name) { return vxtest::open_new_text(name); }
  // The file open with its flag of zglg1 and its unit in zgun1.
  static int32_t open_flagged(const std::string& name, int32_t flag, int32_t unitword) {
    // zgcmf finds such a file only through this pair, the flag word and the unit word, so both
    // have to be set for it to be closed.
    const int32_t unit = open_new(name);
    zglg1::st.w(flag) = 1;
    zgun1::st.w(unitword) = unit;
    return unit;
  }
  // PGDSIM2 is passed as 0, so pgdsim alone decides whether the Solution file is handled. The
  // error text e goes in as well as out: one set beforehand makes zgcmf treat the run as failed
  // from the start.
  void close_all(std::string_view method = "euler") {
    zgcmf(usoebc, pgdsim, 0, iscmdf, method, rdti::st.unit, rdti::st.open, levsol, nsubto, nsubint, nmstsl, mstsl,
          numcp, autoacc, e);
  }
  static std::string report() {
    // The report is still open for writing when it is read, so buffered output has to be flushed
    // first.
    std::fflush(nullptr);
    return vxtest::read_file("report.txt");
  }
  static void report_file() { vxsrpt(1, open_new("report.txt")); }
};

// Puts every row's file through three endings at once, which also shows that closing one kind does
// not disturb another.
TEST_F(CloseRunFiles, EachFileIsKeptOrDeletedByItsKindAndTheRunsEnd) {
  // name, kept at a normal end, with debug option 124, after an error.
  struct row {
    std::string name;
    bool kept, kept124, kept_failed;
    // Records the freshly opened unit in whichever block zgcmf will look it up in, since the kinds
    // of file do not share one place.
    std::function<void(int32_t)> mark;  // given the unit
  };
  const auto flag = [](int32_t f, int32_t w) {
    return [f, w](int32_t unit) {
      zglg1::st.w(f) = 1;
      zgun1::st.w(w) = unit;
    };
  };
  auto& mw = zgmemwf::st;
  // Both use and open must be nonzero, as page_out skips the file if either is 0. The fields are
  // captured by reference, so one table serves all three endings.
  const auto paged = [](int32_t& use, int32_t& open, int32_t& un) {
    return [&use, &open, &un](int32_t unit) {
      use = open = 1;
      un = unit;
    };
  };
  const std::vector<row> rows = {
      {"run.axs", true, true, true, flag(zglg1::axs, zgun1::axs)},
      {"run.axt", true, true, true, flag(zglg1::axt, zgun1::axt)},
      {"run.rdt", false, false, false, [](int32_t u) { rdti::st.unit = u, rdti::st.open = 1; }},
      {"run.dwk", false, false, false, flag(zglg1::dwk, zgun1::dwk)},
      {"run.swk", false, true, false, flag(zglg1::swk, zgun1::swk)},
      {"run.pwk", false, true, false, flag(zglg1::pwk, zgun1::pwk)},
      {"run.exs", false, false, false, flag(zglg1::exs, zgun1::exs)},
      {"run.cvl", false, true, false, [](int32_t u) { zgslc1::st.unit() = u, zgslc1::st.open() = 1; }},
      {"run.dis", true, true, true, flag(zglg1::display, zgun1::display)},
      {"run.iwk", false, true, false, flag(zglg1::iwk, zgun1::iwk)},
      {"run.ewk", false, false, false, flag(zglg1::ewk, zgun1::ewk)},
      {"run.uwk", false, true, false, flag(zglg1::uwk, zgun1::uwk)},
      {"run.e2k", false, false, false, [](int32_t u) { e2wk::st.unit = u, e2wk::st.open = 1; }},
      {"run.sbt", false, true, false, flag(zglg1::sbt, zgun1::sbt)},
      {"run.pns", false, false, false, flag(zglg1::pns, zgun1::pns)},
      {"run.ens", false, true, false, flag(zglg1::ens, zgun1::ens)},
      {"run.fak", false, true, false, paged(mw.usefgawk, mw.fgawkopen, mw.fgawkun)},
      {"run.mvk", false, true, false, paged(mw.usemvwk, mw.mvwkopen, mw.mvwkun)},
      {"run.s1k", false, true, false, paged(mw.usesol1wk, mw.sol1wkopen, mw.sol1wkun)},
      {"run.msk", false, true, false, paged(mw.usemstsolwk, mw.mstsolwkopen, mw.mstsolwkun)},
      {"run.smk", false, true, false, paged(mw.usesimwk, mw.simwkopen, mw.simwkun)},
  };
  enum ending { normal, debug124, failed };
  for (const ending how : {normal, debug124, failed}) {
    fresh::SetUp();
    clean();
    clean();
    // Files kept by the previous ending would otherwise still be there and hide a wrong deletion
    // or a missing one.
    for (const auto& f : fs::directory_iterator(".")) fs::remove(f.path());
    std::vector<int32_t> units;
    for (const auto& r : rows) {
      units.push_back(open_new(r.name));
      r.mark(units.back());
    }
    // The condensation work file is known by its name only.
    std::ofstream("run.cdk") << "x\n";
    // No unit is recorded for this file. zgcmf has to open it by this name before it can delete
    // it.
    zgmemwf::st.cdkfile = "run.cdk";
    zgmemwf::st.iscndwkfil = 1;
    if (how == debug124) zgdebg::st.debg(124) = 1;
    if (how == failed) e = "E-Earlier trouble";
    close_all();
    for (size_t k = 0; k < rows.size(); ++k) {
      const auto& r = rows[k];
      // The failed ending leaves debug option 124 at 0, so work files are deleted there just as at
      // a normal end.
      const bool want = how == normal ? r.kept : how == debug124 ? r.kept124 : r.kept_failed;
      EXPECT_EQ(fs::exists(r.name), want) << r.name << " ending " << how;
      EXPECT_FALSE(vxfiles::connected(units[k])) << r.name << " ending " << how;
    }
    // Deletion needs both the "delete" mode and a run that has not failed. Debug option 124 breaks
    // the first condition and the earlier error the second, so the file survives in both those
    // endings.
    EXPECT_EQ(fs::exists("run.cdk"), how != normal) << how;
    // The flag is cleared only once the file has really been deleted, so it goes on matching what
    // is on the disk.
    EXPECT_EQ(zgmemwf::st.iscndwkfil, how != normal ? 1 : 0) << how;
    for (int32_t w = 1; w <= zglg1::nflags; ++w) EXPECT_EQ(zglg1::st.w(w), 0) << w << " ending " << how;
    EXPECT_EQ(rdti::st.open + e2wk::st.open + zgslc1::st.open(), 0);
    EXPECT_EQ(mw.fgawkopen + mw.mvwkopen + mw.sol1wkopen + mw.mstsolwkopen + mw.simwkopen, 0);
    EXPECT_TRUE(printed("(Display file is '")) << out();
    // An error present on entry comes back unchanged: settle adds to the trace only for the first
    // failure, and here the run already counted as failed.
    EXPECT_EQ(err(), how == failed ? "E-Earlier trouble" : "") << how;
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  }
}

// The four rows cross the number of headers with failure. Only the headers matter: 1 keeps the
// file and 0 deletes it, whether or not the run failed.
TEST_F(CloseRunFiles, TheAssertFailFileIsKeptOnlyWithAHeader) {
  struct row {
    int32_t headers;
    bool failed, kept;
  } rows[] = {{1, false, true}, {0, false, false}, {1, true, true}, {0, true, false}};
  for (const auto& r : rows) {
    fresh::SetUp();
    clean();
    clean();
    zgbas1::st.assertfailunit = open_new("fails.har");
    zgbas1::st.assertfailopen = 1;
    zgbas1::st.numheadassertfailwritten = r.headers;
    if (r.failed) e = "E-Earlier trouble";
    close_all();
    EXPECT_EQ(fs::exists("fails.har"), r.kept) << r.headers << r.failed;
    EXPECT_EQ(zgbas1::st.assertfailopen, 0);
  }
}

// Keeping the file takes both conditions, complete and not marked for deletion. In the other two
// rows it is closed with the work-file mode, here "delete", and is named neither on the terminal
// nor in the report.
TEST_F(CloseRunFiles, ACompleteWantedSlcFileIsKeptAndNamed) {
  struct row {
    int32_t complete, notwanted;
    bool kept;
  } rows[] = {{1, 0, true}, {1, 1, false}, {0, 0, false}};
  for (const auto& r : rows) {
    fresh::SetUp();
    clean();
    clean();
    if (fs::exists("report.txt")) fs::remove("report.txt");
    report_file();
    zgslc1::st.unit() = open_new("run.cvl");
    zgslc1::st.open() = 1;
    zgslc1::st.complete() = r.complete;
    zgslc2::st.deleteslc() = r.notwanted;
    close_all();
    EXPECT_EQ(fs::exists("run.cvl"), r.kept);
    EXPECT_EQ(printed("(SLC file is '"), r.kept) << out();
    EXPECT_EQ(report().find("SLC file = ") != std::string::npos, r.kept) << report();
  }
}

// Option 0 keeps and names the file, and a positive value deletes it and says so. A negative value
// matches neither branch in close_equation_files, so the file stays on disk and nothing is printed
// about it.
TEST_F(CloseRunFiles, ACompleteNewEquationsFileFollowsDebugOption9) {
  struct row {
    int32_t debug9;
    bool kept;
    std::string said;
  } rows[] = {{0, true, "(New Equations file is '"}, {2, false, "(Deleted new Equations file '"}, {-1, true, ""}};
  for (const auto& r : rows) {
    fresh::SetUp();
    clean();
    clean();
    open_flagged("run.eq4", zglg1::equations, zgun1::equations);
    zglg1::st.eqcomplete() = 1;
    zgdebg::st.debg(9) = r.debug9;
    close_all();
    EXPECT_EQ(fs::exists("run.eq4"), r.kept) << r.debug9;
    if (r.said.empty()) {
      EXPECT_FALSE(printed("Equations file")) << out();
    } else {
      EXPECT_TRUE(printed(r.said)) << out();
    }
    EXPECT_EQ(err(), "");
  }
}

// The file goes in both halves, but only the first raises an internal error: an incomplete file is
// expected after a failure and a contradiction at a normal end.
TEST_F(CloseRunFiles, AnIncompleteNewEquationsFileIsDeleted) {
  open_flagged("run.eq4", zglg1::equations, zgun1::equations);
  close_all();
  EXPECT_EQ(err(), "E-EQS should be kept");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_FALSE(fs::exists("run.eq4"));
  EXPECT_TRUE(printed("(Incomplete new Equations file has been deleted.)")) << out();

  fresh::SetUp();
  clean();
  open_flagged("run.eq4", zglg1::equations, zgun1::equations);
  // With an error already present zgcmf must not replace it by its own "should be kept" message,
  // which would hide the real cause.
  e = "E-Earlier trouble";
  close_all();
  EXPECT_EQ(err(), "E-Earlier trouble");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_FALSE(fs::exists("run.eq4"));
  EXPECT_TRUE(printed("(Incomplete new Equations file has been deleted.)")) << out();
}

TEST_F(CloseRunFiles, AnIncompleteEquationsFileAtANormalEndStopsWithStatus4) {
  // The statement ends the process, so it runs in a child. Terminal output is sent to stderr
  // because the death test matches its pattern against stderr only.
  EXPECT_EXIT(
      {
        vxterm::st.out = &vxterm::stderr_sink();
        open_flagged("run.eq4", zglg1::equations, zgun1::equations);
        close_all();
        vxstop(e);
      },
      ::testing::ExitedWithCode(4), "EQS should be kept");
}

TEST_F(CloseRunFiles, CompleteSolutionAndAccuracyFilesAreKeptNamedAndSummarised) {
  report_file();
  // Without a simulation flag zgcmf would pass over the Solution file and no summary would be
  // written.
  pgdsim = 1;
  nsubto = 2;
  nsubint = 3;
  numcp = 1;
  autoacc = 1;
  // A value other than "ha" sends the Solution file through the ordinary close instead of clnwhf.
  vxbas1::st.programslfilewritetype = "4b";
  open_flagged("run.sl4", zglg1::solution, zgun1::solution);
  open_flagged("run.xac", zglg1::xac, zgun1::xac);
  zglg1::st.slncomplete() = 1;
  zglg1::st.xaccomplete() = 1;
  close_all("euler");
  EXPECT_EQ(err(), "");
  EXPECT_TRUE(fs::exists("run.sl4"));
  EXPECT_TRUE(fs::exists("run.xac"));
  EXPECT_TRUE(printed("(Solution file is '")) << out();
  EXPECT_TRUE(printed("(Extrapolation accuracy file is '")) << out();
  // The whole text is compared, so the order counts too: the summary follows directly on the line
  // naming the Solution file, and the XAC line comes last because the accuracy files are closed
  // afterwards.
  EXPECT_EQ(report(),
            "Solution file = run.sl4\n"
            "Cumulative solutions = yes\n"
            "Individual solutions = no\n"
            "Subtotal solutions = yes\n"
            "Levels solutions = yes\n"
            "Levels STLV = yes\n"
            "Number multistep solutions = 2\n"
            "Solution steps 1 = 2\n"
            "Solution steps 2 = 4\n"
            "Number subintervals = 3\n"
            "Solution method = euler\n"
            "Automatic accuracy = yes\n"
            "Number complementarities = 1\n"
            "XAC file = run.xac\n");
}

TEST_F(CloseRunFiles, IncompleteResultFilesAreDeletedAfterAnErrorAndAnInternalErrorOtherwise) {
  pgdsim = 1;
  open_flagged("run.sl4", zglg1::solution, zgun1::solution);
  open_flagged("run.xac", zglg1::xac, zgun1::xac);
  e = "E-Earlier trouble";
  close_all();
  EXPECT_FALSE(fs::exists("run.sl4"));
  EXPECT_FALSE(fs::exists("run.xac"));
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);

  // At a normal end the Solution file stays open and marked closed; the
  // accuracy file, met after that first internal error, is deleted.
  fresh::SetUp();
  clean();
  const int32_t sln = open_flagged("run.sl4", zglg1::solution, zgun1::solution);
  // pgdsim is still 1 from the start of the test, so the Solution file is handled again, this time
  // with no earlier error.
  close_all();
  EXPECT_EQ(err(), "E-SLN should be kept");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_TRUE(vxfiles::connected(sln));
  EXPECT_EQ(zglg1::st.solution(), 0);

  fresh::SetUp();
  clean();
  open_flagged("run.xac", zglg1::xac, zgun1::xac);
  close_all();
  // No Solution file is open in this part, so the accuracy file is the first to fail and its own
  // message is the one left.
  EXPECT_EQ(err(), "E-SLX should be kept");
  EXPECT_FALSE(fs::exists("run.xac"));

  // Without a simulation the Solution file is not handled.
  fresh::SetUp();
  clean();
  pgdsim = 0;
  open_flagged("run.sl4", zglg1::solution, zgun1::solution);
  close_all();
  EXPECT_EQ(err(), "");
  // The flag is untouched because the simulation check in zgcmf stands before the call that would
  // clear it.
  EXPECT_EQ(zglg1::st.solution(), 1);
}

TEST_F(CloseRunFiles, ABcvFileWithoutExistingFilesIsAnInternalError) {
  // No Equations file is flagged, so only the BCV half of close_equation_files is at work, and
  // usoebc alone selects its branch.
  const int32_t unit = open_flagged("run.bcv", zglg1::bcv, zgun1::bcv);
  close_all();
  EXPECT_EQ(err(), "E-BCVOP should not be true if USOEBC is false");
  EXPECT_EQ(zglg1::st.bcv(), 0);
  EXPECT_TRUE(vxfiles::connected(unit));

  fresh::SetUp();
  clean();
  usoebc = 1;
  const int32_t used = open_flagged("run.bcv", zglg1::bcv, zgun1::bcv);
  close_all();
  EXPECT_EQ(err(), "");
  EXPECT_EQ(zglg1::st.bcv(), 1);
  EXPECT_FALSE(vxfiles::connected(used));
  EXPECT_TRUE(fs::exists("run.bcv"));
}

TEST_F(CloseRunFiles, AMasterRemovesItsServantsDirectoriesOnlyAfterASuccess) {
  // A directory name full of shell characters, and a neighbour that must
  // stay untouched.
  const std::string sdir = dir + "/srv 2 'x\";rm -rf $(pwd)*";
  // Removal needs a run that has not failed and debug option 124 at 0. Rows two and three each
  // break one of these conditions.
  struct row {
    int32_t debug124;
    bool failed, removed;
  } rows[] = {{0, false, true}, {1, false, false}, {0, true, false}};
  for (const auto& r : rows) {
    fresh::SetUp();
    clean();
    clean();
    fs::create_directory(sdir);
    std::ofstream(sdir + "/servant-output.sl4") << "x\n";
    fs::create_directory("neighbour");
    std::ofstream("neighbour/keep.txt") << "x\n";
    mslave::st.ismaster = 1;
    // Servant 2 did a calculation; its end has been seen.
    mslave::st.dokmstslbyslave(2) = 1;
    mslave::st.slaveworkdir(2).set(sdir);
    zgdebg::st.debg(124) = r.debug124;
    if (r.failed) e = "E-Earlier trouble";
    close_all();
    EXPECT_EQ(!fs::exists(sdir), r.removed) << r.debug124 << r.failed;
    EXPECT_TRUE(fs::exists("neighbour/keep.txt"));
    EXPECT_TRUE(fs::exists(dir));
  }
}

// The failure is placed in the very first close, so that everything after it runs in the failed
// state.
TEST_F(CloseRunFiles, AFailingCloseMakesTheRestCountAsFailedAndEveryFileIsStillClosed) {
  iscmdf = 1;
  vxbas1::st.cmdfil = "run.cmf";
  // The Auxiliary Statement file's unit has lost its file: its close, the
  // first, fails.
  vx::ftext e2(70);
  int32_t lost = 0;
  vxunit("new", lost, e2);
  zglg1::st.axs() = 1;
  zgun1::st.axs() = lost;
  const int32_t dis = open_flagged("run.dis", zglg1::display, zgun1::display);
  const int32_t pwk = open_flagged("run.pwk", zglg1::pwk, zgun1::pwk);
  std::ofstream("run.cdk") << "x\n";
  zgmemwf::st.cdkfile = "run.cdk";
  zgmemwf::st.iscndwkfil = 1;
  close_all();
  EXPECT_EQ(err().substr(0, 2), "E-");
  for (const int32_t unit : {dis, pwk}) EXPECT_FALSE(vxfiles::connected(unit)) << unit;
  // The Display file is kept in spite of the failure, since its status is a fixed "keep" and does
  // not depend on how the run went.
  EXPECT_TRUE(fs::exists("run.dis"));
  // The flag is cleared even though the close failed, so a second call would not try that unit
  // again.
  EXPECT_EQ(zglg1::st.axs(), 0);
  EXPECT_TRUE(fs::exists("run.cdk"));  // left, as after any failure
  // The work-file mode is fixed on entry from debug option 124, so a failure met on the way does
  // not change it and this file is still deleted.
  EXPECT_FALSE(fs::exists("run.pwk"));
  // After a failure name_command_file uses its plain form: a blank line, the sentence and the name
  // as stored, without a directory.
  EXPECT_TRUE(printed("\n Inputs have been taken from the Command file\n run.cmf\n")) << out();
}

TEST_F(CloseRunFiles, TheLastLineNamesTheCommandFile) {
  vxbas1::st.currentdirectory = dir;
  vxbas1::st.currentdirectoryknown = 1;
  struct row {
    int32_t iscmdf;
    std::string cmdfil;
    bool failed;
    std::string said;
  } rows[] = {
      {1, "run.cmf", false, "(Inputs have been taken from the Command file"},
      {1, "/elsewhere/abs.cmf", false, "'/elsewhere/abs.cmf')"},
      {1, "run.cmf", true, "\n Inputs have been taken from the Command file\n run.cmf\n"},
      {0, "run.cmf", false, ""},
  };
  // The fourth row prints nothing whatever the state of the run, because zgcmf calls
  // name_command_file only when iscmdf is nonzero.
  for (const auto& r : rows) {
    clean();
    iscmdf = r.iscmdf;
    vxbas1::st.cmdfil = r.cmdfil;
    if (r.failed) e = "E-Earlier trouble";
    close_all();
    if (r.said.empty()) {
      EXPECT_FALSE(printed("Command file")) << out();
    } else {
      EXPECT_TRUE(printed(r.said)) << out();
    }
  }
  // The full path of a relative name; an absolute one is not joined again.
  clean();
  iscmdf = 1;
  vxbas1::st.cmdfil = "run.cmf";
  close_all();
  std::string flat = out();
  // The output may break a long path across lines, so the line ends are taken out before the
  // search.
  std::erase(flat, '\n');
  EXPECT_NE(flat.find(dir + "/run.cmf"), std::string::npos) << out();
  clean();
  vxbas1::st.cmdfil = "/elsewhere/abs.cmf";
  close_all();
  // An absolute name joined to the directory all the same would show up as the directory followed
  // by "/elsewhere".
  EXPECT_EQ(out().find(dir + "/elsewhere"), std::string::npos) << out();
}

}  // namespace
