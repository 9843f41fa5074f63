/*
 * Drives the normal end and the error exit of a run and checks which routines they call, in what
 * order, and with which ERRMES the stop is reached. Tests set the module state that the ends read,
 * call an end, then look at the list of recorded calls, the terminal text and, in some tests, the
 * files written. The recorded stop returns, so one test can take several ends in turn. Where the
 * effect itself matters (a servant's files, the exit status, the default reports) the real
 * routines are used instead.
 */
#include "driver/run_end.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "command_file/option_blocks.h"
#include "command_file/solve_switches.h"
#include "command_file/zgbas1.h"
#include "driver/accuracy_reports.h"
#include "driver/run_blocks.h"
#include "driver/run_state.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/mslave.h"
#include "run_frame/open_files.h"
#include "run_frame/terminal.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "simulation_steps/zgmnz.h"
#include "statements/element_file.h"
#include "vxtest.h"

namespace {

using vx::exit_entry;
using vxtest::trimmed;

// The ends with every routine they call replaced by a recorder of its name
// (and of ERRMES as it was given), and a stop that returns.
class RunEnd : public vxtest::in_temp_dir {
 protected:
  // Names in the order of the calls. The list grows from one end to the next, so a test that takes
  // a second end empties it first.
  std::vector<std::string> calls;
  // ERRMES as the stop received it, without trailing blanks; empty means that the run ended
  // without an error.
  std::string stopped_with;
  // The routines of the ends that the test hands to them.
  zgend::calls ends;
  void SetUp() override {
    in_temp_dir::SetUp();
    install_recorders();
  }
  // Begins with the default table and then replaces each of its routines. A routine added to
  // zgend::calls later would run for real in these tests until it gets a recorder here.
  void install_recorders() {
    calls.clear();
    ends = zgend::calls{};
    auto& z = ends;
    // The name is captured by value because the recorder outlives the call of rec. It also keeps a
    // pointer to the fixture, whose list it fills.
    const auto rec = [this](std::string name) { return [this, name](vx::fstr) { calls.push_back(name); }; };
    z.close_data_files = rec("zgcdfe");
    z.report_warnings = rec("zgerwa");
    z.close_run_files = rec("zgcmf");
    z.accuracy_report = rec("zgface");
    z.subinterval_warning = rec("zgwmve");
    z.equations_warning = rec("bqrens");
    z.memory_report = rec("zgtmem");
    z.master_stop_file = rec("zgcmsf");
    z.servant_finished_file = rec("finished");
    // Unlike the real stop this one returns, so control comes back to the test through the end
    // routine.
    z.stop = [this](vx::fstr e) {
      calls.push_back("vxstop");
      stopped_with = trimmed(e);
    };
  }
  using names = std::vector<std::string>;
  // A Report file in the temporary directory.
  int32_t report_file() {
    // A message buffer of its own, so that opening the file leaves the fixture's ERRMES alone.
    vx::ftext e2(70);
    int32_t unit = 0, used = 0, ok = 0;
    vxunit("new", unit, e2);
    opseq2(unit, "report.txt", "new", "formatted", 0, used, ok, 0, e2);
    vxsrpt(1, unit);
    return unit;
  }
  // The Report file is still open on its unit when it is read by name, so buffered output is
  // flushed first.
  static std::string report() {
    std::fflush(nullptr);
    return vxtest::read_file("report.txt");
  }
};

TEST_F(RunEnd, ARunWithoutASimulationClosesItsFilesInOrderAndStops) {
  vx::normal_end(ends, e);
  EXPECT_EQ(calls, (names{"zgcdfe", "zgerwa", "zgcmf", "vxstop"}));
  EXPECT_EQ(stopped_with, "");
  EXPECT_FALSE(printed("Total CPU"));
  EXPECT_FALSE(printed("residual"));

  // The second pass turns on only the CPU times: the terminal gains a line, but the calls stay the
  // same.
  calls.clear();
  zgpf1::st.cputimes() = 1;
  vx::normal_end(ends, e);
  EXPECT_TRUE(printed(" [Total CPU is ")) << out();
  EXPECT_EQ(calls, (names{"zgcdfe", "zgerwa", "zgcmf", "vxstop"}));
}

TEST_F(RunEnd, TheLuSizesAreReportedWithTheMinimaOfTheRun) {
  zgend::st.pgdsim = 1;
  zgdrv::st.usema48 = 0;  // MA28: no MINNZ2 of its own
  bqnz2::st.minnz() = 100;
  bqnz2::st.minnz1() = 200;
  // 999 must not survive. With usema48 at 0 the end puts MINNZ1, here 200, in its place, both in
  // the message and in the block.
  bqnz2::st.minnz2() = 999;
  vx::normal_end(ends, e);
  EXPECT_TRUE(printed("MMNZ=100, MMNZ1=200, MMNZ2=200.)")) << out();
  EXPECT_EQ(bqnz2::st.minnz2(), 200);
  EXPECT_FALSE(printed("ADVICE"));
  // The memory report comes after the data files are closed and before the range-check warnings.
  EXPECT_EQ(calls, (names{"zgcdfe", "zgtmem", "zgerwa", "zgcmf", "vxstop"}));
}

TEST_F(RunEnd, ReallocationsOfTheLuArraysGiveAdviceWithItsManualReference) {
  zgend::st.pgdsim = 1;
  zgmnz::st.numnwalnz = 3;
  vx::normal_end(ends, e);
  EXPECT_TRUE(printed("reallocated 3 times. This may have")) << out();
  EXPECT_TRUE(printed("\"start with mmnz = <value> ;\"")) << out();
  EXPECT_TRUE(printed("13.3")) << out();
  EXPECT_TRUE(printed("[Be guided by the minimum values shown just above.]")) << out();
  // The advice leaves ERRMES blank, so the run still counts as successful.
  EXPECT_EQ(stopped_with, "");
}

TEST_F(RunEnd, LongCompressionsGiveANoteWithItsManualReference) {
  vxbas1::st.pgknowscputimes = 1;
  // The limit itself gives no note: 150 seconds is silent and 151 is reported. No simulation flag
  // is needed for it.
  vxbas1::st.totalcpuforcompressionsma48a = 150.0f;
  vx::normal_end(ends, e);
  EXPECT_FALSE(printed("compressions")) << out();
  clean();
  vxbas1::st.totalcpuforcompressionsma48a = 151.0f;
  vx::normal_end(ends, e);
  EXPECT_TRUE(printed("Total CPU time for compressions in MA48A was about")) << out();
  EXPECT_TRUE(printed("5.2.1")) << out();
}

TEST_F(RunEnd, TheReportFileGetsTheLuFigures) {
  report_file();
  zgend::st.pgdsim = 1;
  vxbas1::st.pgknowscputimes = 1;
  // 0.75 tells cutting off from rounding: the report shows 0, where rounding would give 1.
  vxbas1::st.totalcpuforreallocatesma48 = 0.75f;
  for (int32_t k = 1; k <= 3; ++k) {
    // Every word gets a different value, so that two exchanged lines in the report would show.
    bqnz2::st.w(k) = k;
    zgnzbg::st.w(k) = 10 * k;
  }
  zgmnz::st.numnwalnz = 0;
  vx::normal_end(ends, e);
  EXPECT_EQ(report(),
            "MINNZ = 1\nMINNZ1 = 2\nMINNZ2 = 3\nNUMNWALNZ = 0\nMMNZUSE = 10\nMMNZ1USE = 20\nMMNZ2USE = 30\n"
            "TotalCPUForReallocatesMA48 = 0\n");
  EXPECT_TRUE(printed("search for \"most memory\"")) << out();
}

TEST_F(RunEnd, TheLargestResidualRatioPassesOverOnesThatAreNotNumbers) {
  zgend::st.pgdsim = 1;
  zgbas1::st.maxresidrat1wholesim = 0.5f;
  // A comparison with a NaN is false, so a running maximum that once took it would never let go of
  // it. Placed between 0.5 and 0.25, it must be passed over and leave 0.5.
  zgbas1::st.maxresidrat2wholesim = std::nanf("");
  zgbas1::st.maxresidrat3wholesim = 0.25f;
  vx::normal_end(ends, e);
  EXPECT_EQ(zgbas1::st.maxresidratwholesim, 0.5f);
  EXPECT_TRUE(printed("Maximum residual ratio across whole simulation is")) << out();
}

TEST_F(RunEnd, AStructurallySingularMatrixEndsTheRunInError) {
  orsng::st.modified() = 1;
  vx::normal_end(ends, e);
  EXPECT_TRUE(printed("LHS Matrix was structurally singular")) << out();
  EXPECT_TRUE(printed("15.2")) << out();
  EXPECT_EQ(stopped_with, "E-LHS Structurally Singular");
  // The error exit closes the data files again and the run's files once.
  EXPECT_EQ(calls, (names{"zgcdfe", "zgerwa", "zgcdfe", "zgcmf", "vxstop"}));
  // The test sets neither flag; both are raised on the way from the normal end to the error exit.
  // That filesset is 1 explains the second zgcdfe in the list.
  EXPECT_EQ(zgend::st.filesset, 1);
  EXPECT_EQ(zgend::st.skiplognote, 1);
}

TEST_F(RunEnd, AFailedShockCheckIsAnInternalErrorUnlessSuppressed) {
  shsolcheck1::st.failed = 1;
  shsolcheck1::st.size = 0.5f;
  shsolcheck1::st.count = 2;
  shsolcheck2::st.lines(1).set("Shock to x(1) not matched");
  vx::normal_end(ends, e);
  EXPECT_TRUE(printed("Shock to x(1) not matched")) << out();
  EXPECT_TRUE(printed("There were a total of 2 such errors during the run.")) << out();
  EXPECT_TRUE(printed("Sorry, the above probably indicates a bug in this program.")) << out();
  EXPECT_EQ(stopped_with, "E-Shock/Solution check problem");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  calls.clear();
  clean();
  // The failed check still stands from the first pass, so debug option 30 alone makes the
  // difference. The internal-error mark is cleared because that pass left it at 1.
  vxbas1::st.vxinternalerroroccurred = 0;
  zgdebg::st.debg(30) = 1;
  vx::normal_end(ends, e);
  EXPECT_TRUE(printed(" [Suppress the associated fatal error.]")) << out();
  EXPECT_EQ(stopped_with, "");
  EXPECT_EQ(calls, (names{"zgcdfe", "zgerwa", "zgcmf", "vxstop"}));
}

TEST_F(RunEnd, AServantSkipsTheDataFilesAndMarksItsResultsComplete) {
  mslave::st.isslave = 1;
  zgend::st.pgdsim = 1;
  vx::normal_end(ends, e);
  // Even with a simulation, a servant makes no memory report and no range-check report; its
  // finished file is written last before the stop.
  EXPECT_EQ(calls, (names{"zgcmf", "finished", "vxstop"}));
  EXPECT_EQ(zglg1::st.slncomplete(), 1);
  EXPECT_EQ(zglg1::st.xaccomplete(), 1);
  EXPECT_TRUE(printed("Maximum residual ratio from this servant is")) << out();
  EXPECT_TRUE(printed("Elapsed time for servant to do this")) << out();
}

// The third row is the special one: a start-up failure (e1) leaves the data files alone even with
// filesset at 1. The last row shows what a servant adds after closing the run's files.
TEST_F(RunEnd, TheErrorExitClosesTheDataFilesOnlyOnceTheyAreSetUp) {
  struct row {
    exit_entry entry;
    int32_t filesset, servant;
    names want;
  } rows[] = {
      {exit_entry::e3, 0, 0, {"zgcmf", "vxstop"}},
      {exit_entry::e2, 1, 0, {"zgcdfe", "zgcmf", "vxstop"}},
      {exit_entry::e1, 1, 0, {"zgcmf", "vxstop"}},
      {exit_entry::e3, 0, 1, {"zgcmf", "zgcmsf", "finished", "vxstop"}},
  };
  for (const auto& r : rows) {
    // Only the base fixture is set up again for each row; the recorders are then put back, which
    // also empties the list.
    fresh::SetUp();
    install_recorders();
    zgend::st.filesset = r.filesset;
    mslave::st.isslave = r.servant;
    e = "E-Something";
    vx::error_exit(r.entry, ends, e);
    EXPECT_EQ(calls, r.want) << static_cast<int>(r.entry);
    EXPECT_EQ(stopped_with, "E-Something");
  }
}

TEST_F(RunEnd, TheLogFileLineGoesToTheReportFileOnlyWhileTheLogIsNotSkipped) {
  struct row {
    int32_t skip, templogended;
    bool line;
  } rows[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}};
  // Either flag alone is enough to suppress the line: skiplognote directly, or templogended, which
  // makes the error exit raise it.
  for (const auto& r : rows) {
    fresh::SetUp();
    install_recorders();
    // The rows share one directory, and a report left by the row before could hold the very line
    // searched for.
    std::filesystem::remove("report.txt");
    report_file();
    vx::ftext le(70);
    int32_t log = 0, used = 0, ok = 0;
    vxunit("new", log, le);
    opseq2(log, "run.log", "new", "formatted", 0, used, ok, 0, le);
    vxslog(1, log, "l", le);
    zgend::st.skiplognote = r.skip;
    zgend::st.templogended = r.templogended;
    e = "E-Something";
    vx::error_exit(exit_entry::e3, ends, e);
    EXPECT_EQ(report().find("Log file = run.log") != std::string::npos, r.line) << r.skip << r.templogended;
  }
}

TEST_F(RunEnd, AServantTellsItsMasterBeforeItFinishes) {
  // The real servant files, in the servant's directory.
  ends = zgend::calls{};
  // The real stop would end the test program, so it alone is replaced.
  ends.stop = [this](vx::fstr) { calls.push_back("vxstop"); };
  auto& ms = mslave::st;
  ms.isslave = 1;
  ms.thisslave_masterstopfile = dir + "/master-stop";
  ms.thisslavefinishedfile = dir + "/servant-finished.ms0";
  e = "E-Something";
  vx::error_exit(exit_entry::e3, ends, e);
  // The servant's error, as its master reads it (70 characters).
  EXPECT_EQ(vxtest::read_file(dir + "/master-stop"), "E-Something" + std::string(59, ' ') + "\n");
  EXPECT_TRUE(std::filesystem::exists(dir + "/servant-finished.ms0"));
  // Equal times are accepted, since both files may be written within one tick of the file system's
  // clock.
  EXPECT_LE(std::filesystem::last_write_time(dir + "/master-stop"),
            std::filesystem::last_write_time(dir + "/servant-finished.ms0"));
}

TEST_F(RunEnd, ATemporaryElementFileStillOpenIsDeletedByTheErrorExit) {
  vx::ftext e2(70);
  int32_t unit = 0, used = 0, ok = 0;
  vxunit("new", unit, e2);
  opseq2(unit, "run.el2", "new", "unformatted", 0, used, ok, 0, e2);
  // Without a file really opened, the two checks after the exit would pass for nothing.
  ASSERT_EQ(ok, 1);
  // The error exit finds the file through this unit. The closing routines are recorders here, so
  // the deletion is the work of the exit itself.
  zgtemf::st.unit = unit;
  e = "E-Something";
  vx::error_exit(exit_entry::e2, ends, e);
  EXPECT_FALSE(vxfiles::connected(unit));
  EXPECT_FALSE(std::filesystem::exists("run.el2"));
  EXPECT_EQ(stopped_with, "E-Something");
}

// Sends the terminal to the standard error stream, where a death test sees
// it.
void end_terminal_to_stderr() { vxterm::st.out = &vxterm::stderr_sink(); }

TEST_F(RunEnd, TheExitStatusFollowsTheEntry) {
  zgend::reset();
  // The real stop is needed here, as a death test must see the process end.
  ends = zgend::calls{};
  // Each block runs in a child process, so what it sets is lost afterwards: the failed check of
  // the third block does not reach the fourth, which ends with 0.
  EXPECT_EXIT(
      {
        end_terminal_to_stderr();
        e = "E-Driver trouble";
        vx::error_exit(exit_entry::e4, ends, e);
      },
      ::testing::ExitedWithCode(4), "Driver trouble");
  EXPECT_EXIT(
      {
        end_terminal_to_stderr();
        e = "E-Driver trouble";
        vx::error_exit(exit_entry::e3, ends, e);
      },
      ::testing::ExitedWithCode(1), "ZGPROG");
  // A run that began its normal end still gets status 4 here, the same as entry e4, because a
  // failed check counts as an internal error.
  EXPECT_EXIT(
      {
        end_terminal_to_stderr();
        shsolcheck1::st.failed = 1;
        vx::normal_end(ends, e);
      },
      ::testing::ExitedWithCode(4), "Shock/Solution check problem");
  EXPECT_EXIT(
      {
        end_terminal_to_stderr();
        vx::normal_end(ends, e);
      },
      ::testing::ExitedWithCode(0), "completed without error");
}

}  // namespace

namespace {

// The simulation side's reports as the ends call them by default: the
// closing accuracy report of a run with too low an accuracy, the
// convergence problems of the backsolved components and the equations not
// satisfied accurately.
class RunEndReports : public vxtest::in_temp_dir {};

// Calls the routines of a default table directly, without an end around them, to show that each is
// bound to its library routine and the run's blocks.
TEST_F(RunEndReports, DefaultsReachTheLibrary) {
  zgend::reset();
  const zgend::calls z;
  zgpf1::st.nmstsl() = 3;  // the accuracy is judged from three calculations
  z.accuracy_report(e);
  EXPECT_EQ(err(), "E-Accuracy too low");

  clean();
  bqwens::st.nbadeq() = 101;
  z.equations_warning(e);
  EXPECT_EQ(err(), "E-Too many equations not well satisfied");
  EXPECT_TRUE(printed("There have been 101 warnings about"));

  // Component 2 of the first backsolved variable had a convergence problem
  // in subinterval 3.
  clean();
  kxinc1::allbvc(1, e);
  // One entry for each component, here the two of variable 1. The 3 put in entry 2 comes out as
  // "x(1,2) in subinterval number 3."
  kxinc5::st.mvsint = vx::Arr1<int32_t>(2);
  ASSERT_EQ(err(), "");
  kxinc1::st.numbvc = 1;
  kxinc1::st.bvcncp(1) = 2;
  kxinc5::st.mvsint(2) = 3;
  zgend::warn_subintervals(
      [](int32_t j, int32_t k, vx::fstr name, int32_t& len, vx::fstr) {
        // The length is fixed at 6, which fits "x(1,2)" and any other pair of one-digit numbers.
        name.set("x(" + std::to_string(j) + "," + std::to_string(k) + ")");
        len = 6;
      },
      e);
  // The message begins with W, not E, so it does not count as an error.
  EXPECT_EQ(err(), "W-Convergence problems");
  EXPECT_TRUE(printed("x(1,2) in subinterval number 3."));
}

}  // namespace
