/*
 * Checks how a run ends: its exit status, its closing lines on the terminal and the files it
 * leaves behind. The first tests call the stop inside a death test and match what reaches standard
 * error. The StopRun tests start a separate runner program for one scenario, wait for it, and
 * compare its exit status, its captured standard output and the files in the current directory, so
 * a test that starts several runs must clear leftovers wherever they could blur the next check.
 * The last tests call the date, time, release and month routines directly.
 */
#include "run_frame/stop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using Stop = vxtest::fresh;

// Runs vxstop with the terminal on the standard error stream, where the
// death test can see it.
[[noreturn]] void stop_with(const char* errmes) {
  // EXPECT_EXIT runs its statement in a child process, so this redirection and the state changed
  // by the stop do not reach the parent test process.
  vxterm::st.out = &vxterm::stderr_sink();
  vx::ftext e(70, errmes);
  vxstop(e);
}

// The start of the final message chooses the status: blank gives 0, E gives 1 and E2 gives 2. The
// stop does not return, so each case needs a child process of its own. ExitedWithCode also fails
// when the child is killed by a signal.
TEST_F(Stop, ExitStatusFollowsTheFinalMessage) {
  EXPECT_EXIT(stop_with(""), ::testing::ExitedWithCode(0), "\\(The program has completed without error.\\)");
  EXPECT_EXIT(stop_with("E-Something"), ::testing::ExitedWithCode(1), "\\(The program terminated with an error.\\)");
  EXPECT_EXIT(stop_with("E2-Something"), ::testing::ExitedWithCode(2), "terminated with an error");
  // Status and closing text are decided separately: after vxpger the status is 4, yet the empty
  // final message still yields the line about completing without error.
  EXPECT_EXIT(
      {
        vxpger(0);
        stop_with("");
      },
      ::testing::ExitedWithCode(4), "completed without error");
}

// The expected total equals n, 2, although the stop receives a further W- message. That message is
// shown as the last warning, without its prefix, and does not raise the count.
TEST_F(Stop, AWarningEndReportsTheWarningsAndTheLastOne) {
  EXPECT_EXIT(
      {
        int32_t n = 2;
        vxwrn("st", n);
        stop_with("W-Something odd");
      },
      ::testing::ExitedWithCode(0),
      "\\(There were        2 warnings.\\)\n.*search for '%%W' to see them.\\)\n +\\(The last was:\n   'Something "
      "odd'\\)");
}

// With the fatal flag at 0 the problems count as warnings, so the status stays 0. All 21 of them
// together add one warning to the total, not 21.
TEST_F(Stop, ArithmeticProblemsCountedAsWarnings) {
  EXPECT_EXIT(
      {
        vxbas1::st.arithmeticproblemfatal = 0;
        vxbas1::st.numberarithmeticproblemsfound = 21;
        stop_with("");
      },
      ::testing::ExitedWithCode(0),
      "There have been  21 arithmetic problems.\n.*in your LOG file\n   to see the first   20 of these.\n(.|\n)*There "
      "were        1 warnings");
  // Twenty is the boundary: with 21 problems the text offers the first 20 of them, with exactly 20
  // it offers them all.
  EXPECT_EXIT(
      {
        vxbas1::st.arithmeticproblemfatal = 0;
        vxbas1::st.numberarithmeticproblemsfound = 20;
        stop_with("");
      },
      ::testing::ExitedWithCode(0), "in your LOG file to see them.");
}

// The second character matters just when it changes the class of error: "E x" and "E-x" both give
// 1, while "E2x" gives 2 without needing a dash.
TEST_F(Stop, ExitStatusRule) {
  EXPECT_EQ(vx_exit_status("          "), 0);
  EXPECT_EQ(vx_exit_status("W-x"), 0);
  EXPECT_EQ(vx_exit_status("E-x"), 1);
  EXPECT_EQ(vx_exit_status("E x"), 1);
  EXPECT_EQ(vx_exit_status("E2x"), 2);
  // Set last because it overrides the message: even an empty one now gives 4, so the expectations
  // above would fail if the flag were set before them.
  vxbas1::st.vxinternalerroroccurred = 1;
  EXPECT_EQ(vx_exit_status(""), 4);
}

// The stop runs to its end in a program of its own: the scenario and the
// final ERRMES are its arguments (see tests/stop_runner).
class StopRun : public vxtest::in_temp_dir {
 protected:
  // A status of -1 means that the runner could not be started or did not exit normally. Exit
  // statuses are never negative, so no expected value can match it by accident.
  struct result {
    int status = -1;
    std::string out;  // standard output
  };
  // Starts the runner, waits for it to end and returns its status and standard output. Standard
  // input is empty, so a runner that tries to read gets end of file instead of hanging the test.
  // Standard error is not redirected and shows up in the test's own output.
  static result run(const std::string& scenario, const std::string& errmes = "") {
    result r;
    const std::string outname = "runner-stdout.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outname.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = VX_STOP_RUNNER;
    // posix_spawn wants non-const pointers but does not change the strings, hence the casts. The
    // message is passed even when it is empty, so the runner gets the same number of arguments in
    // every scenario. The strings must live until the call returns.
    std::vector<char*> argv = {program.data(), const_cast<char*>(scenario.c_str()), const_cast<char*>(errmes.c_str()),
                               nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // Destroyed before the result is examined, so that the early return below does not leak the
    // actions.
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << program;
    // When the start failed, pid names no child and must not be waited for.
    if (rc != 0) return r;
    int wstatus = 0;
    EXPECT_EQ(waitpid(pid, &wstatus, 0), pid);
    EXPECT_TRUE(WIFEXITED(wstatus));
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    // Read after waitpid, when the runner has ended and its output is complete. The file is then
    // removed because a test that lists the directory expects to find just what the run itself
    // left.
    r.out = vxtest::read_file(outname);
    std::filesystem::remove(outname);
    return r;
  }
  static std::string file(const std::string& name) { return vxtest::read_file(name); }
  static bool exists(const std::string& name) { return std::filesystem::exists(name); }
  static bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

TEST_F(StopRun, TheExitStatusTellsSuccessErrorAndInternalError) {
  struct row {
    const char* scenario;
    const char* errmes;
    int status;
    const char* closing;
  };
  // The closing line follows the final message in every row, while the status follows it just in
  // the "plain" rows. The last row shows the split: the line reports an error, but the status is 4
  // and not 2.
  const row rows[] = {
      {"plain", "", 0, "  (The program has completed without error.)\n"},
      {"plain", "W-Only a warning", 0, "  (The program has completed without error.)\n"},
      {"plain", "E-Something failed", 1, "  (The program terminated with an error.)\n"},
      {"plain", "E2-Something worse", 2, "  (The program terminated with an error.)\n"},
      // The internal-error box wins over every message.
      {"internal", "", 4, "  (The program has completed without error.)\n"},
      {"internal", "E2-Something worse", 4, "  (The program terminated with an error.)\n"},
  };
  for (const auto& r : rows) {
    const result got = run(r.scenario, r.errmes);
    EXPECT_EQ(got.status, r.status) << r.scenario << " " << r.errmes;
    EXPECT_TRUE(contains(got.out, r.closing)) << got.out;
  }
  // Comparing the whole output also proves absence: a run without warnings prints no warning count
  // at all.
  EXPECT_EQ(run("plain").out,
            "  \n"
            "  (The program has completed without error.)\n"
            "  Total elapsed time is: less than one second.\n"
            "  \n");
}

TEST_F(StopRun, WarningsAreCountedAndTheLastIsShown) {
  const result got = run("warnings", "W-Something odd");
  EXPECT_EQ(got.status, 0);
  // The W- message passed as the final one appears under "The last was" with its prefix removed,
  // and the total is 2 with that message not added on top.
  EXPECT_EQ(got.out,
            "  \n"
            "  (The program has completed without error.)\n"
            "  (There were        2 warnings.)\n"
            "  (If you have a LOG file, search for '%%W' to see them.)\n"
            "  (The last was:\n"
            "   'Something odd')\n"
            "  Total elapsed time is: less than one second.\n"
            "  \n");
  // An error is not "the last warning"; a program of kind T also names its
  // Information file.
  EXPECT_FALSE(contains(run("warnings", "E-Failed").out, "The last was"));
  EXPECT_TRUE(contains(run("kind-t").out, "  (Alternatively, search the Information file for '%%W'.)\n"));
}

TEST_F(StopRun, ArithmeticProblemsCountedAsWarningsAreSummed) {
  // The status stays 0 because these problems are warnings here. Their summary comes first, then
  // they enter the count as a single warning, whose text is also the one shown as the last.
  const result many = run("arith21");
  EXPECT_EQ(many.status, 0);
  EXPECT_TRUE(contains(many.out,
                       "  \n"
                       "   %%WARNING. There have been  21 arithmetic problems.\n"
                       "  Search for \"arithmetic problem\" in your LOG file\n"
                       "   to see the first   20 of these.\n"))
      << many.out;
  EXPECT_TRUE(contains(many.out, "(There were        1 warnings.)\n"));
  EXPECT_TRUE(contains(many.out, "   'Have been arithmetic problems')\n"));

  const result twenty = run("arith20");
  EXPECT_TRUE(contains(twenty.out,
                       "   %%WARNING. There have been  20 arithmetic problems.\n"
                       "  Search for \"arithmetic problem\" in your LOG file to see them.\n"))
      << twenty.out;
  // After an error the summary stays but adds no warning.
  const result failed = run("arith21", "E-Failed");
  // The closing lines of a failed run carry no warning count, which is what the missing
  // "warnings.)" checks; the summary of the problems is still printed.
  EXPECT_EQ(failed.status, 1);
  EXPECT_TRUE(contains(failed.out, "There have been  21 arithmetic problems."));
  EXPECT_FALSE(contains(failed.out, "warnings.)"));
}

TEST_F(StopRun, AProblemStillFlaggedAtTheEndIsReported) {
  // A problem still flagged at the stop turns a run with an empty message into a failed one when
  // it is fatal. In the second scenario the same problem is printed with the WARNING label and
  // leaves the status at 0.
  const result fatal = run("overflow-fatal");
  EXPECT_EQ(fatal.status, 1);
  EXPECT_TRUE(contains(fatal.out,
                       " %% Have encountered the arithmetic problem:\n"
                       "  arithmetic overflow\n"))
      << fatal.out;
  EXPECT_TRUE(contains(fatal.out, "(The program terminated with an error.)"));

  const result warned = run("overflow-warn");
  EXPECT_EQ(warned.status, 0);
  EXPECT_TRUE(contains(warned.out,
                       " %%WARNING. Have encountered the arithmetic problem:\n"
                       "  arithmetic overflow\n"))
      << warned.out;
  EXPECT_TRUE(contains(warned.out, "(The program has completed without error.)"));
}

TEST_F(StopRun, TheTemporaryLogIsCopiedAndTheLogEndsWithTheRun) {
  const result got = run("log");
  EXPECT_EQ(got.status, 0);
  EXPECT_FALSE(exists("vxxx1.log"));
  EXPECT_TRUE(contains(got.out, "  After the log file was named.\n"));
  EXPECT_TRUE(contains(got.out, "  \n (Output has also been written to log file 'run.log'.)\n")) << got.out;
  // The line written before the log was named shows that the temporary log was copied in, ahead of
  // later output. The comparison is exact, so it also shows that the notice naming the log file
  // goes to the terminal and not into the log.
  EXPECT_EQ(file("run.log"),
            "\n"
            " This VORANEX log file was created at 14:03:09 on 05-JUN-2013 by the program\n"
            "  BANNER OF THE TEST PROGRAM\n"
            " which accesses some of the routines in the VORANEX software release\n"
            "  <VORANEX Release 11.2.003   June 2013>\n"
            "\n"
            "  Before the log file was named.\n"
            "  After the log file was named.\n"
            "  \n"
            "  (The program has completed without error.)\n"
            "  Total elapsed time is: less than one second.\n"
            "  \n"
            "  \n"
            "  This run ended at 14:03:09 on 05-JUN-2013\n");
}

TEST_F(StopRun, ALogOnlyRunShowsTheClosingLinesUnlessTheTerminalIsSilent) {
  // Once the log is named, ordinary output goes to the log alone, but the closing lines still
  // appear in both places.
  const result loud = run("log-only");
  EXPECT_EQ(loud.status, 0);
  EXPECT_FALSE(contains(loud.out, "After the log file was named."));
  EXPECT_TRUE(contains(loud.out, "  (The program has completed without error.)\n"));
  EXPECT_TRUE(contains(loud.out, "(Output has also been written to log file 'run.log'.)"));
  EXPECT_TRUE(contains(file("run.log"), "  After the log file was named.\n  \n  (The program has completed"));

  // Without this the checks on run.log below could pass on the file left by the first run.
  std::filesystem::remove("run.log");
  const result silent = run("log-silent");
  EXPECT_EQ(silent.status, 0);
  // In the silent scenario the terminal shows nothing after the log is named, not even the closing
  // lines; those are found in the log.
  EXPECT_EQ(silent.out, "  Before the log file was named.\n");
  EXPECT_TRUE(contains(file("run.log"), "  (The program has completed without error.)\n"));
  EXPECT_TRUE(contains(file("run.log"), "  This run ended at 14:03:09 on 05-JUN-2013\n"));
}

TEST_F(StopRun, WithoutALogFileTheTemporaryLogIsDeletedUnlessKept) {
  // This run must come first: the file kept by the second one would make the absence check fail.
  EXPECT_EQ(run("no-log").status, 0);
  EXPECT_FALSE(exists("vxxx1.log"));
  EXPECT_EQ(run("keep-temp-log").status, 0);
  ASSERT_TRUE(exists("vxxx1.log"));
  EXPECT_TRUE(contains(file("vxxx1.log"), "  This run ended at 14:03:09 on 05-JUN-2013\n"));
}

// A file that a failed log-only run keeps is named on the terminal too.
TEST_F(StopRun, TheTerminalNamesTheFilesKeptAfterAnError) {
  // The retained file is announced in both the terminal output and the log, so a user who looks at
  // just one of them still learns of it. The partial data stay under the ".incomplete" name and
  // nothing appears under the final name.
  const result got = run("kept-log-only", "E-Failed");
  EXPECT_EQ(got.status, 1);
  EXPECT_FALSE(contains(got.out, "not written: new file"));
  EXPECT_TRUE(contains(got.out, "(%%Information. Retained (possibly incomplete) file 'out.txt.incomplete'.)"))
      << got.out;
  EXPECT_TRUE(contains(file("run.log"), "(%%Information. Retained (possibly incomplete) file 'out.txt.incomplete'.)"));
  EXPECT_EQ(file("out.txt.incomplete"), "some of the run's data\n");
  EXPECT_FALSE(exists("out.txt"));
}

// A run that stops while its log is still the temporary log keeps it
// under the program's one name for it, which the next such run replaces:
// no number of such runs leaves more than one file.
TEST_F(StopRun, AStopBeforeTheLogFileKeepsTheTemporaryLogUnderOneName) {
  // The second pass finds the file kept by the first and has to replace it.
  for (const char* final : {"", "E-Second"}) {
    const result got = run("temp-log", final);
    EXPECT_EQ(got.status, *final ? 1 : 0);
    EXPECT_TRUE(contains(got.out, "(Output has also been written to log file 'zgprog-stopped.log'.)")) << got.out;
  }
  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(".")) names.push_back(f.path().filename().string());
  // An exact listing: one file after two runs, with no temporary log and no numbered copies beside
  // it.
  EXPECT_EQ(names, std::vector<std::string>{"zgprog-stopped.log"});
  const std::string log = file("zgprog-stopped.log");
  EXPECT_TRUE(contains(log, "  Before the log file was named.\n")) << log;
  EXPECT_TRUE(contains(log, "  (The program terminated with an error.)\n")) << log;
  // The first run wrote this phrase, so its absence shows that the log was replaced and not
  // appended to.
  EXPECT_FALSE(contains(log, "completed without error")) << log;
  EXPECT_TRUE(contains(log, "  This run ended at 14:03:09 on 05-JUN-2013\n")) << log;
}

// A log that cannot be written in full (the disk full from any point of the
// stop on, or only at that point: a line lost) is an error of the run: the closing line says so, the status is
// 1 and the terminal says that the log is not complete; a run whose log was
// written whole says so and ends with status 0.
TEST_F(StopRun, TheClosingLineAndTheStatusAgreeWhenTheLogCannotBeWritten) {
  for (const std::string fault : {"log-fault:", "log-fault-once:"}) {
    int failures = 0;
    // Moves the fault one point later on each pass until a run completes, which means the fault
    // lay beyond the last write. Each earlier pass must report the failure in its closing line,
    // its status and the notice on the log.
    for (int n = 1;; ++n) {
      SCOPED_TRACE(fault + std::to_string(n));
      // Bounds the loop, which would otherwise never end if no run completed.
      ASSERT_LT(n, 200);
      std::filesystem::remove("run.log");
      const result got = run(fault + std::to_string(n));
      // The closing line picks the branch, and the status and the notice must then agree with it.
      if (contains(got.out, "(The program has completed without error.)")) {
        EXPECT_EQ(got.status, 0) << got.out;
        EXPECT_TRUE(contains(got.out, "(Output has also been written to log file 'run.log'.)")) << got.out;
        EXPECT_TRUE(contains(file("run.log"), "  This run ended at 14:03:09 on 05-JUN-2013\n"));
        break;
      }
      ++failures;
      EXPECT_EQ(got.status, 1) << got.out;
      EXPECT_TRUE(contains(got.out, "  (The program terminated with an error.)\n")) << got.out;
      EXPECT_TRUE(contains(got.out, "No space left on device")) << got.out;
      EXPECT_TRUE(contains(got.out, "(Output could not all be written to log file 'run.log'.)")) << got.out;
      EXPECT_FALSE(contains(got.out, "(Output has also been written")) << got.out;
    }
    // Guards against a fault that never takes effect: the first run would then complete and the
    // loop would prove nothing.
    EXPECT_GE(failures, 2);
  }
}

TEST_F(StopRun, FilesMarkedForDeletionGoOnlyAfterTheirOutcome) {
  // Each outcome deletes the file marked for it and leaves the other one alone.
  const result ok = run("marked");
  EXPECT_EQ(ok.status, 0);
  EXPECT_FALSE(exists("after-ok.txt"));
  EXPECT_TRUE(exists("after-error.txt"));
  EXPECT_TRUE(contains(ok.out, "  \n (Ran ok so deleting specified file)\n (Specified file is after-ok.txt\n"))
      << ok.out;

  // Clears the file that the first run rightly kept, so that the second run starts without
  // leftovers.
  std::filesystem::remove("after-error.txt");
  const result failed = run("marked", "E-Failed");
  EXPECT_EQ(failed.status, 1);
  EXPECT_TRUE(exists("after-ok.txt"));
  EXPECT_FALSE(exists("after-error.txt"));
  EXPECT_TRUE(
      contains(failed.out, "  \n (Ran with error so deleting specified file)\n (Specified file is after-error.txt\n"))
      << failed.out;
  EXPECT_FALSE(contains(failed.out, "Ran ok"));
}

TEST_F(StopRun, TheReportFileEndsWithTheStatus) {
  const result ok = run("report");
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(file("report.txt"),
            "Log file = run.log\n"
            "TotalElapsedSeconds = 0\n"
            "Full path name of EXE known = yes\n"
            "Full path name of EXE = /opt/prog/zgprog\n"
            "Current directory known = no\n"
            "Internal error = no\n"
            "Status = ok\n");

  const std::string message =
      "E-A failure whose message is long enough to be cut at the end of its line " + std::string(60, 'x');
  const result failed = run("report", message);
  EXPECT_EQ(failed.status, 1);
  const std::string report = file("report.txt");
  // The line is cut to 78 characters: "Error = " takes 8 and leaves 70 for the message. This
  // message is 134 characters long, so the cut falls after "its l" and none of the x characters
  // appear.
  const std::string tail = "Status = error\n" + ("Error = " + message).substr(0, 78) + "\n";
  // Stops the test before the subtraction below could wrap around on a report that is too short.
  ASSERT_GE(report.size(), tail.size());
  EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
}

TEST_F(StopRun, TheStoredInputFilesAreClosed) {
  std::FILE* f = std::fopen("answers.sti", "w");
  // An assertion that ends the test, since fclose must not be given a null pointer.
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  const result got = run("stored-inputs");
  EXPECT_EQ(got.status, 0);
  EXPECT_TRUE(contains(got.out, " (Inputs are stored on file 'stored.sti'.)\n")) << got.out;
}

using Dates = vxtest::fresh;

TEST_F(Dates, TextsOfTheDay) {
  vx::ftext d(11), t(8), e(70), rel(70), os(7);
  // The buffers for the date and the time are exactly as long as their texts, 11 and 8 characters.
  vxdate(d, e);
  vxtime(t, e);
  EXPECT_EQ(d.str(), "05-JUN-2013");
  EXPECT_EQ(t.str(), "14:03:09");
  relinf(rel, e);
  EXPECT_EQ(trimmed(rel), "<VORANEX Release 11.2.003   June 2013>");
  // The release number packs the parts of the release text: 11, 2 and 003 give 112003.
  EXPECT_EQ(vxrun::st.vxruni(14), 112003);
  vxwopsys(os);
  // The name is padded with blanks to the 7 characters of the buffer.
  EXPECT_EQ(os.str(), "unix   ");
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
}

TEST_F(Dates, DayOfTheYearAndMonths) {
  // The full months before it add up to 31 + 28 + 31 + 30 + 31 = 151, and 5 more days give 156.
  EXPECT_EQ(vxdno(6, 5, 2013), 156);
  EXPECT_EQ(vxdno(3, 1, 2012), 61);
  EXPECT_EQ(vxdno(3, 1, 2013), 60);
  EXPECT_EQ(vxdno(3, 1, 2100), 61);
  int32_t m = 0, valid = 0;
  vxcmn("DEC", m, valid);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(valid, 1);
  // Month names are matched in capitals; the lower-case form is refused through the flag, with no
  // error message involved.
  vxcmn("dec", m, valid);
  EXPECT_EQ(valid, 0);
  vx::ftext abbrev(3), e(70);
  vxmnth("13", abbrev, e);
  EXPECT_EQ(abbrev.str(), "???");
  EXPECT_EQ(trimmed(e), "E-Unexpected MM");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

}  // namespace
