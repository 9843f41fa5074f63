/*
 * Runs the master and servant routines against real files in a temporary directory, with one
 * process playing both roles by setting the flags in mslave::st. The fixture makes the servant
 * directories, and each test then writes by hand the signal files the other side would have left.
 * Results are read from the error text, the captured output, the files and the shared flags. Tests
 * with several cases loop over rows and must put files and flags back before each one, since the
 * routines change both. Waits are driven by a hook that counts sleeps, so no time passes.
 */
#include "simulation_steps/servants.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fault_loop.h"
#include "model_tables/mslave.h"
#include "run_frame/close_files.h"
#include "run_frame/platform.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "simulation_steps/mslave.h"
#include "vxtest.h"

namespace {

namespace fs = std::filesystem;
using vxtest::read_file;
using vxtest::trimmed;

// The stream is a temporary, closed at the end of the statement, so the text is on disk before the
// next call looks for it. An existing file is replaced.
void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Gives the fixed width of a Master Stop line, so "outrange" becomes 8 characters and 62 blanks.
std::string pad70(std::string s) {
  s.resize(70, ' ');
  return s;
}

// A master with its three servant directories made and servants 2 and 3 at
// work, or a servant of calculation 2 in its directory.
class servants : public vxtest::in_temp_dir {
 protected:
  // Names come first, since the directories are made from them. Servant 1 keeps its flag at 0 and
  // is passed over by the looks and waits. A failed ASSERT here leaves this helper only, not the
  // test that called it.
  void master() {
    mslave::st.ismaster = 1;
    mslave::masterslavefilenames("TEST", "run.sl4", e);
    ASSERT_EQ(err(), "");
    for (int32_t k = 1; k <= 3; ++k) vxmkdir(dir_of(k), e);
    mslave::st.doingkmstslbyslave(2) = 1;
    mslave::st.doingkmstslbyslave(3) = 1;
  }
  void servant() {
    // The master's setup is needed even for a servant: it makes the directory and fills the name
    // tables that the servant's own names are taken from. The roles are switched afterwards.
    master();
    mslave::st.ismaster = 0;
    mslave::st.isslave = 1;
    mslave::st.thisslavekmstsl = 2;
    mslave::slavefilenames(2);
    mslave::st.thisslaverunningfile = mslave::st.slaverunningfile(2);
    mslave::st.thisslavefinishedfile = mslave::st.slavefinishedfile(2);
  }
  // The master's log on "master.log".
  void log_on() {
    // With this log set, zgaslf no longer returns early and copies servant logs into the file.
    logunit = vxtest::open_new_text("master.log");
    vxslog(1, logunit, "b", e);
  }
  // Closes the log and gives its text.
  std::string log_text() {
    // The log is closed before it is read, so that text still held in a buffer is not missed.
    log_off();
    return read_file("master.log");
  }
  void log_off() {
    // Makes a second call harmless: log_text has already closed the log when the next row of a
    // loop calls this again.
    if (logunit == 0) return;
    // Errors of the closing go to a separate text, so the error under test in e stays as it was.
    vx::ftext e2(70);
    // Logging is switched off before the unit is closed and given back, so no message can go to a
    // unit that is no longer open.
    vxslog(0, 0, "n", e2);
    clseq(logunit, "keep", e2);
    vxunit("end", logunit, e2);
    logunit = 0;
  }
  static std::string dir_of(int32_t k) { return trimmed(mslave::st.slaveworkdir(k)); }
  static std::string file(const vx::TextArr& a, int32_t k) { return trimmed(a(k)); }
  // Tells errors raised through vx::interr from plain ones: an unexpected stop word sets the flag,
  // while the fatal stop that zgmsse raises through vx::fail does not.
  bool boxed() const { return vxbas1::st.vxinternalerroroccurred != 0; }
  int32_t logunit = 0;
};

TEST_F(servants, DirectoryAndFileNamesFromTheSolutionFile) {
  // The directory part and the suffix are dropped and the blank becomes "@", so "out/my run.sl4"
  // gives "my@run-ms1" to "my@run-ms3".
  mslave::masterslavefilenames("TEST", "out/my run.sl4", e);
  ASSERT_EQ(err(), "");
  const auto& ms = mslave::st;
  EXPECT_EQ(ms.masterusesvxisjobdone, 0);  // the operating-system word is "unix"
  const std::pair<const vx::TextArr*, std::string> table[] = {{&ms.slavesetinfofile, "servant-set.ms0"},
                                                              {&ms.slaveslcinfofile, "servant-slc.ms0"},
                                                              {&ms.slavetopsolfile, "servant-topsol.ms0"},
                                                              {&ms.slaveoutputfile, "servant-output"},
                                                              {&ms.slavejobinfofile, "servant-job.ms0"},
                                                              {&ms.slavelogfile, "servant-log.ms0"},
                                                              {&ms.slavecmffile, "servant-cmf.cmf"},
                                                              {&ms.slavexsfile, "servant-xs"},
                                                              {&ms.slavextfile, "servant-xt"},
                                                              {&ms.slaveswkfile, "servant-output.swk"},
                                                              {&ms.slavepwkfile, "servant-output.pwk"},
                                                              {&ms.slavesbtfile, "servant-output.sbt"},
                                                              {&ms.slavebcvfile, "servant-output.bcv"},
                                                              {&ms.slaveiwkfile, "servant-output.iwk"},
                                                              {&ms.slaveensfile, "servant-output.en0"},
                                                              {&ms.slavepnsfile, "servant-output.pn0"},
                                                              {&ms.slavestopfile, "servant-stop"},
                                                              {&ms.masterstopfile, "master-stop"},
                                                              {&ms.slavefinishedfile, "servant-finished.ms0"},
                                                              {&ms.slaverunningfile, "servant-running.ms0"},
                                                              {&ms.slavestandarderrorfile, "servant-stderror.ms0"}};
  for (int32_t k = 1; k <= 3; ++k) {
    const std::string d = "my@run-ms" + std::to_string(k);
    EXPECT_EQ(dir_of(k), d);
    for (const auto& [names, shortname] : table) EXPECT_EQ(file(*names, k), d + "/" + shortname);
  }
  // Copies the table entries of one calculation into the thisslave names. Using 3 would show up a
  // copy that took the first entry by mistake.
  mslave::slavefilenames(3);
  const std::pair<const vx::ftext*, const vx::TextArr*> copies[] = {
      {&ms.thisslavelogfile, &ms.slavelogfile},         {&ms.thisslavesetinfofile, &ms.slavesetinfofile},
      {&ms.thisslaveslcinfofile, &ms.slaveslcinfofile}, {&ms.thisslavetopsolfile, &ms.slavetopsolfile},
      {&ms.thisslavejobinfofile, &ms.slavejobinfofile}, {&ms.thisslaveoutputfile, &ms.slaveoutputfile},
      {&ms.thisslaveswkfile, &ms.slaveswkfile},         {&ms.thisslavepwkfile, &ms.slavepwkfile},
      {&ms.thisslavesbtfile, &ms.slavesbtfile},         {&ms.thisslavebcvfile, &ms.slavebcvfile},
      {&ms.thisslaveiwkfile, &ms.slaveiwkfile},         {&ms.thisslaveensfile, &ms.slaveensfile},
      {&ms.thisslavepnsfile, &ms.slavepnsfile},         {&ms.thisslave_masterstopfile, &ms.masterstopfile},
      {&ms.thisslave_slavestopfile, &ms.slavestopfile}};
  EXPECT_EQ(trimmed(ms.thisslaveworkdir), "my@run-ms3");
  for (const auto& [mine, names] : copies) EXPECT_EQ(trimmed(*mine), file(*names, 3));
}

TEST_F(servants, RunningAndFinishedFiles) {
  servant();
  mslave::writeslaverunningfile(e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(read_file(dir_of(2) + "/servant-running.ms0"), "Running\n");
  // On the error exit: the caller's error stays as it was.
  e = "E-Earlier failure";
  mslave::writeslavefinishedfile(e);
  EXPECT_EQ(err(), "E-Earlier failure");
  EXPECT_EQ(read_file(dir_of(2) + "/servant-finished.ms0"), "Finished\n");

  // A directory that cannot take the files.
  struct row {
    // Each row carries the routine and the name it writes to, so the loop can spoil just that
    // name.
    void (*call)(vx::fstr);
    vx::ftext* name;
    std::string before, after;
  } rows[] = {
      {mslave::writeslaverunningfile, &mslave::st.thisslaverunningfile, "", "E-Could not open Servant Running file"},
      {mslave::writeslavefinishedfile, &mslave::st.thisslavefinishedfile, "", "E-Could not open Servant Finished file"},
      {mslave::writeslavefinishedfile, &mslave::st.thisslavefinishedfile, "E-First", "E-First"},
  };
  for (auto& r : rows) {
    clean();
    *r.name = "no-such-dir/signal";
    // The earlier error is input as well: the Finished routine reports its own failure when this
    // is blank, but leaves "E-First" in place.
    e = r.before;
    r.call(e);
    EXPECT_EQ(err(), r.after);
    EXPECT_FALSE(fs::exists("no-such-dir"));
  }
}

TEST_F(servants, ServantLooksForItsStopFile) {
  servant();
  // Starts at 1 so that the 0 expected below must come from the call.
  int32_t stopped = 1;
  zgslst(stopped, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(stopped, 0);

  zgcssf(2, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(read_file(dir_of(2) + "/servant-stop"), "slave-stop\n");
  zgslst(stopped, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(stopped, 1);
  // The file is gone after one look, so the same request is not seen twice.
  EXPECT_FALSE(fs::exists(dir_of(2) + "/servant-stop"));
  EXPECT_TRUE(printed(" [Servant running KMSTSL=2 has been told to stop by the master program.]")) << out();

  clean();
  mslave::st.isslave = 0;
  zgslst(stopped, e);
  EXPECT_EQ(err(), "E-Non-servant should not call this routine");
  EXPECT_TRUE(boxed());
}

// Different text in the file shows whether zgcssf rewrote it; finding the file already there must
// not be an error either.
TEST_F(servants, StopFileThatExistsIsLeftAlone) {
  master();
  write(dir_of(3) + "/servant-stop", "earlier\n");
  zgcssf(3, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(read_file(dir_of(3) + "/servant-stop"), "earlier\n");
}

TEST_F(servants, MasterStopFileOfAServant) {
  struct row {
    // errmes goes in and after comes out: for "fatal" the error text is both the line written and
    // the error left with the caller. An empty line means no file may appear.
    std::string reason, errmes, line, after;
  } rows[] = {
      {"fatal", "E-Unable to read the data file", pad70("E-Unable to read the data file"),
       "E-Unable to read the data file"},
      {"outrange", "", pad70("outrange"), ""},
      {"x", "", "", "E-Unexpected StopReason: x"},
  };
  servant();
  const std::string stopfile = dir_of(2) + "/master-stop";
  for (const auto& r : rows) {
    clean();
    // A file left by the previous row could pass for this row's result, or make the last row fail.
    fs::remove(stopfile);
    e = r.errmes;
    zgcmsf(r.reason, e);
    EXPECT_EQ(err(), r.after) << r.reason;
    if (r.line.empty())
      EXPECT_FALSE(fs::exists(stopfile)) << r.reason;
    else
      EXPECT_EQ(read_file(stopfile), r.line + "\n") << r.reason;
  }
}

TEST_F(servants, MasterLooksForStoppedServants) {
  struct row {
    std::string name;
    // The second of these tests the order of reasons: servant 2 is fatal and servant 3 out of
    // range, and "fatal" must remain.
    std::string stop2, stop3;  // Master Stop lines ("": no file)
    int32_t autac0;
    std::string err, reason;
    bool box;
  } rows[] = {
      {"none", "", "", 1, "", "", false},
      {"outrange with AUTAC0", "outrange", "", 1, "", "outrange", false},
      {"outrange without AUTAC0", "outrange", "", 0, "E-Expect AUTAC0 true here", "outrange", true},
      {"fatal", "E-Could not read", "", 1, "E-Stopping because a servant has stopped with fatal error", "fatal", false},
      {"fatal then outrange", "E-Could not read", "outrange", 1,
       "E-Stopping because a servant has stopped with fatal error", "fatal", false},
      {"unknown word", "hello there", "", 1, "E-Unexpected word in stop file: hello there", "", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    clean();
    // Rows that never call log_text leave their log open, so it is closed here before the next one
    // starts.
    log_off();
    // Stop files and logs of the previous row would be found again, so the directories go, and
    // master() makes them anew after the reset.
    for (const char* d : {"run-ms1", "run-ms2", "run-ms3"}) fs::remove_all(d);
    mslave::reset();
    master();
    log_on();
    write(dir_of(2) + "/servant-log.ms0", "servant two says\n");
    write(dir_of(3) + "/servant-log.ms0", "servant three says\n");
    if (!r.stop2.empty()) write(dir_of(2) + "/master-stop", pad70(r.stop2) + "\n");
    if (!r.stop3.empty()) write(dir_of(3) + "/master-stop", pad70(r.stop3) + "\n");
    // Values other than 0, so the retry case must set them and the other cases must leave them
    // alone.
    int32_t stopped = 0, i1 = 7, i2 = 8;
    vx::ftext reason(70), jumpto(10);
    zgmsse(r.autac0, stopped, reason, jumpto, i1, i2, e);
    EXPECT_EQ(err(), r.err);
    EXPECT_EQ(boxed(), r.box);
    EXPECT_EQ(trimmed(reason), r.reason);
    // Holds for the unknown word too, because zgmsse sets the flag before it reads the line.
    EXPECT_EQ(stopped, r.stop2.empty() ? 0 : 1);
    if (r.name == "outrange with AUTAC0") {
      EXPECT_EQ(trimmed(jumpto), "8260");
      EXPECT_EQ(i1, 0);
      EXPECT_EQ(i2, 0);
      EXPECT_TRUE(printed("\n  %% Servant running KMSTSL=2 has encountered\n")) << out();
      EXPECT_TRUE(printed("     Coefficient out of range, so must stop.")) << out();
      EXPECT_TRUE(printed("Master telling servant 3 to stop ASAP")) << out();
      EXPECT_EQ(read_file(dir_of(3) + "/servant-stop"), "slave-stop\n");
      EXPECT_EQ(mslave::st.doingkmstslbyslave(2), 0);
      // Servant 3 has been told to stop but has not yet done so, so it is still being watched.
      EXPECT_EQ(mslave::st.doingkmstslbyslave(3), 1);
      EXPECT_NE(log_text().find("servant two says\n"), std::string::npos);
    } else {
      EXPECT_EQ(trimmed(jumpto), "");
      EXPECT_EQ(i1, 7);
    }
    if (r.name == "fatal") {
      EXPECT_TRUE(printed("  %% Servant running KMSTSL=2 has had fatal error\n     so must stop.\n")) << out();
    }
    if (r.name == "none") {
      // With no stop found, the other servants must not be told to stop.
      EXPECT_FALSE(fs::exists(dir_of(3) + "/servant-stop"));
    }
  }
  clean();
  mslave::st.ismaster = 0;
  int32_t stopped = 0, i1 = 0, i2 = 0;
  vx::ftext reason(70), jumpto(10);
  zgmsse(1, stopped, reason, jumpto, i1, i2, e);
  EXPECT_EQ(err(), "E-Non-master should not call this routine");
  EXPECT_TRUE(boxed());
}

// The waits of a master, with the sleep counted instead of slept.
class waits : public servants {
 protected:
  void SetUp() override {
    servants::SetUp();
    master();
    // Leaves servant 2 as the one at work, so the sleeps counted belong to a single wait.
    mslave::st.doingkmstslbyslave(3) = 0;
    vxjobs::st.sleep_hook = [this](int32_t ms) {
      if (ms != 1000) return;  // the file layer's short retries
      ++sleeps;
      // Written during a sleep, so the look after it is the first to see the file. With finish_at
      // -1 it is not written, as the count starts at 1.
      if (sleeps == finish_at) write(dir_of(2) + "/servant-finished.ms0", "Finished\n");
    };
  }
  void wait(int32_t reporttime) {
    vx::ftext reason(70), jumpto(10);
    int32_t stopped = 0, i1 = 0, i2 = 0;
    zgmwsf(3, 1, reporttime, stopped, reason, jumpto, i1, i2, e);
    // No Master Stop file is written in these tests, so a wait must not report a stop.
    EXPECT_EQ(stopped, 0);
  }
  int32_t sleeps = 0, finish_at = -1;
};

TEST_F(waits, ServantAlreadyFinished) {
  write(dir_of(2) + "/servant-running.ms0", "Running\n");
  write(dir_of(2) + "/servant-finished.ms0", "Finished\n");
  wait(1);
  ASSERT_EQ(err(), "");
  // The whole output is compared: a job finished at the first look gives no waiting lines and no
  // elapsed time, even with reporting on. No log is set, so zgaslf prints nothing.
  EXPECT_EQ(out(), "  [Servant doing multi-step calculation 2 has already finished.]\n");
  EXPECT_EQ(sleeps, 0);
  EXPECT_EQ(mslave::st.doingkmstslbyslave(2), 0);
}

TEST_F(waits, ServantFinishesOnTheThirdLook) {
  for (int32_t reporttime : {0, 1}) {
    SCOPED_TRACE(reporttime);
    clean();
    // The first pass leaves this file behind and clears the flag; without putting both back, the
    // second pass would have nothing to wait for.
    fs::remove(dir_of(2) + "/servant-finished.ms0");
    mslave::st.doingkmstslbyslave(2) = 1;
    write(dir_of(2) + "/servant-running.ms0", "Running\n");
    sleeps = 0;
    // Looks 1 and 2 each end in a sleep, the second sleep writes the file, and look 3 finds it:
    // three looks, two sleeps.
    finish_at = 2;
    wait(reporttime);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(sleeps, 2);
    EXPECT_TRUE(
        printed("  [Waiting for multi-step calculation 2 to finish.]\n"
                "  [Started waiting at 14:03:09 on 05-JUN-2013 ]\n"))
        << out();
    EXPECT_TRUE(printed("  [Waiting finished at 14:03:09 on 05-JUN-2013 ]\n")) << out();
    EXPECT_EQ(printed("Elapsed time for this wait is:"), reporttime == 1) << out();
    EXPECT_FALSE(printed("has already")) << out();
    EXPECT_EQ(mslave::st.doingkmstslbyslave(2), 0);
  }
}

// Neither a Running nor a Finished file exists, so every look counts as an absence. The eleventh
// returns the error before its sleep.
TEST_F(waits, ServantThatNeverRan) {
  wait(0);
  EXPECT_EQ(err(), "E-Servant job did not actually run");
  EXPECT_TRUE(boxed());
  // Eleven looks, one second apart.
  EXPECT_EQ(sleeps, 10);
  EXPECT_TRUE(printed("  %% Sorry, it seems that the servant to run KMSTSL=2 did not\n")) << out();
  EXPECT_TRUE(printed("\n     actually run.\n")) << out();
}

TEST_F(servants, ServantLogIntoTheMasterLog) {
  master();
  write(dir_of(2) + "/servant-log.ms0", "first line\n  second line\n");
  zgaslf(2, e);  // no log: nothing
  ASSERT_EQ(err(), "");
  EXPECT_EQ(out(), "");
  log_on();
  zgaslf(2, e);
  ASSERT_EQ(err(), "");
  const std::string log = log_text();
  // The framing lines around the servant's lines, in order.
  std::size_t at = 0;
  for (const char* piece : {"&&& SERVANT LOG && Begin servant log file for multi-step calculation number 2.",
                            "\nfirst line\n  second line\n",
                            "&&& SERVANT LOG && End of servant log file for multi-step calculation number 2"}) {
    // Each search starts where the last piece was found, so a piece out of order is not found.
    // After one miss the later pieces fail as well.
    at = log.find(piece, at);
    EXPECT_NE(at, std::string::npos) << piece << "\n" << log;
  }
  EXPECT_TRUE(printed("Appending servant log from KMSTSL=2 to master log file")) << out();
}

TEST_F(servants, DeletingServantDirectoriesStartsNoShell) {
  // A shell would expand or split these names. Two of them would then leave the files pwned1 and
  // pwned2, and "a;b-ms1" would be cut at the semicolon.
  const std::string names[] = {"my@run-ms1",          "it's \"q\"-ms1",     "a;b-ms1",
                               "$(touch pwned1)-ms1", "`touch pwned2`-ms1", "x y-ms1"};
  for (const auto& d : names) {
    SCOPED_TRACE(d);
    fs::create_directory(d);
    write(d + "/servant-output", "x");
    write(d + "/servant-log.ms0", "y");
    mslave::st.slaveworkdir(1).set(d);
    mslave::masterdeleteslaveworkfiles(1);
    EXPECT_FALSE(fs::exists(d));
  }
  EXPECT_FALSE(fs::exists("pwned1"));
  EXPECT_FALSE(fs::exists("pwned2"));
  EXPECT_FALSE(fs::exists("b-ms1"));
  // A directory named from a Solution file with the same characters.
  mslave::masterslavefilenames("TEST", "sub/$(touch pwned3) `x`;y.sl4", e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(dir_of(1), "$(touch@pwned3)@`x`;y-ms1");
  fs::create_directory(dir_of(1));
  write(file(mslave::st.slavejobinfofile, 1), "job");
  mslave::masterdeleteslaveworkfiles(1);
  EXPECT_FALSE(fs::exists(dir_of(1)));
  EXPECT_FALSE(fs::exists("pwned3"));
}

// A directory of a servant's name that was there before the run, holding
// a file of the user's: only the servants' files are deleted, and the
// directory is left with the user's file.
TEST_F(servants, DeletingAServantDirectoryKeepsTheUsersFiles) {
  master();
  // master() has already made this directory; creating it again is not an error and leaves it as
  // it is.
  fs::create_directory(dir_of(1));
  write(file(mslave::st.slavejobinfofile, 1), "job");
  write(file(mslave::st.slavelogfile, 1), "log");
  write(dir_of(1) + "/master-stop", "stop");
  write(dir_of(1) + "/results.har", "the user's");
  fs::create_directory(dir_of(1) + "/keep");
  mslave::masterdeleteslaveworkfiles(1);
  std::vector<std::string> left;
  for (const auto& f : fs::directory_iterator(dir_of(1))) left.push_back(f.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"keep", "results.har"}));
  EXPECT_EQ(vxtest::read_file(dir_of(1) + "/results.har"), "the user's");
}

TEST_F(servants, AFaultAnywhereInTheStopHandlingGivesBackEveryUnit) {
  master();
  write(dir_of(2) + "/master-stop", pad70("outrange") + "\n");
  // Taken before the first run, so units already in use are not counted as lost.
  const int32_t units = vxtest::units_in_use();
  vxtest::each_fault_point(
      false,
      [&] {
        clean();
        // Each run must start alike: zgmsse clears the flag of servant 2 and leaves a stop file
        // for servant 3. The Master Stop file needs no rewriting, since it is closed with "keep".
        fs::remove(dir_of(3) + "/servant-stop");
        mslave::st.doingkmstslbyslave(2) = 1;
        mslave::st.doingkmstslbyslave(3) = 1;
        int32_t stopped = 0, i1 = 0, i2 = 0;
        vx::ftext reason(70), jumpto(10);
        zgmsse(1, stopped, reason, jumpto, i1, i2, e);
      },
      [&](int64_t, bool fired) {
        EXPECT_EQ(vxtest::units_in_use(), units);
        EXPECT_EQ(vxtest::files_connected(), 0);
        // An error is accepted only when a fault was set off; a run without one must succeed.
        EXPECT_TRUE(fired || err().empty()) << err();
      });
}

TEST_F(servants, FinishedFromTheFileOrWithDebug143FromTheJobDoneQuery) {
  master();
  write(dir_of(2) + "/servant-finished.ms0", "Finished\n");
  // Both start at the opposite of the expected answer, so a call that set nothing would be
  // noticed.
  int32_t finished = 0, running = 1;
  mslave::vxisslavejobfinished(2, finished, e);
  mslave::isslavejobrunning(2, running, e);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(running, 0);
  // The job-done query of this system never answers "done".
  zgdebg::st.debg(143) = 1;
  mslave::vxisslavejobfinished(2, finished, e);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(err(), "");
}

}  // namespace
