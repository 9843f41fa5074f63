/*
 * Checks the start-up of a run at two levels. The tests on the first fixture call vxstrt and its
 * helper routines inside the test process, then read the global state blocks and the captured
 * terminal text. As that state is shared by the whole process, the fixture resets it around each
 * test. The tests on the second fixture spawn a runner program with real arguments, standard input
 * and environment, and compare its exit status, its masked output and the log files it leaves.
 * Both rest on the same convention: an empty error text means success, and one beginning with "E"
 * is an error.
 */
#include "run_frame/startup.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "run_frame/basic_options.h"
#include "run_frame/close_files.h"
#include "run_frame/command_line.h"
#include "run_frame/errors.h"
#include "run_frame/open_files.h"
#include "run_frame/strings.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

constexpr std::string_view banner = "ZGPROG  A test program of the run frame";

// Asks the routine under test for the version, so expected lines and masks follow whichever
// compiler built the tests.
std::string compiler_version() {
  vx::ftext v(50), e(70);
  vxccver(v, e);
  return trimmed(v);
}

// Works on process-wide state, so SetUp clears what an earlier test may have left and TearDown
// clears what this one changed. The base class is set up first and torn down last, so the resets
// run while its directory and terminal still stand.
class Startup : public vxtest::in_temp_dir {
 protected:
  void SetUp() override {
    vxtest::in_temp_dir::SetUp();
    vxcmdarg::reset();
    vxbopts::reset();
    vxstart::reset();
  }
  void TearDown() override {
    vxcmdarg::reset();
    vxbopts::reset();
    vxstart::reset();
    zgdebg::reset();
    vxtest::in_temp_dir::TearDown();
  }
  // Runs vxstrt once and returns its error text without padding, "" when start-up succeeded. ARGS
  // holds only the words after the program name. REQUEST 1 asks for the options menu. Nothing is
  // reset here, so a second call in the same test starts from the state the first one left.
  std::string start(const std::vector<std::string>& args = {}, int32_t request = 0) {
    vxcmdarg::st.args = args;
    vxbas1::st.pgmaxotherwordscommandline = 15;
    vx::ftext e(70);
    vxstrt(banner, "2013", 1, request, "ZGPROG", 7, e);
    return trimmed(e);
  }
};

TEST_F(Startup, StartValuesOfTheRun) {
  // These two values are spoiled on purpose: the checks further down for '?' and 0 can then pass
  // only if start-up itself sets them.
  zgdebg::st.debg(5) = 1;
  vxrun::col(40) = 'x';
  ASSERT_EQ(start(), "");
  // Day of the year: 31 + 28 + 31 + 30 + 31 = 151 days to the end of May, plus 5 gives 156.
  EXPECT_EQ(vxrun::st.vxruni(49), 156);  // 5 June 2013
  EXPECT_EQ(vxrun::st.vxruni(50), 2013);
  // The 7 is the number that start() passes to vxstrt after the program name.
  EXPECT_EQ(vxrun::st.vxruni(15), 7);
  EXPECT_EQ(vxbas1::st.runstartyear, 2013);
  EXPECT_EQ(vxbas1::st.runstartdayno, 156);
  // 14:03:09 as seconds since midnight, 50589. The date and time checks hold only with a fixed
  // clock, which this test does not set itself.
  EXPECT_EQ(vxbas1::st.runstartsecondsno, 14 * 3600 + 3 * 60 + 9);
  EXPECT_EQ(vxrun::col(40), '?');
  EXPECT_EQ(zgdebg::st.debg(5), 0);
  EXPECT_EQ(vxbas1::st.arithmeticproblemfatal, 1);
  // Reads two characters from the address of column 27, so columns 27 and 28 must lie next to each
  // other in memory.
  EXPECT_EQ(std::string(&vxrun::col(27), 2), "G3");
  vx::ftext code(6), name(8), e(70);
  vxccmp(code, e);
  EXPECT_EQ(trimmed(code), "GF32");
  vxprn(name);
  // str() keeps the padding: six letters and two blanks fill the width of 8.
  EXPECT_EQ(name.str(), "ZGPROG  ");
  EXPECT_EQ(vxrec(e), 1);
  EXPECT_EQ(vxsil(e), 0);
  // The temporary log is open and receives everything shown.
  char mode = ' ';
  int32_t unit = 0;
  vxlog(mode, unit, e);
  EXPECT_EQ(mode, 'b');
}

// Each search begins where the previous match ended, so a line that appears too early is not
// found. Other text may stand between the expected lines.
TEST_F(Startup, TheOpeningLinesComeInTheirOrder) {
  ASSERT_EQ(start(), "");
  const std::string o = out();
  const std::vector<std::string> lines = {
      " ZGPROG  A test program of the run frame\n",
      "   This program accesses some of the routines in the VORANEX software release\n  \n",
      " <VORANEX Release 11.2.003   June 2013>\n  \n",
      "   Copyright (C) 2013, the makers of the VORANEX software.\n",
      "  Current directory is: " + dir + "\n",
      "  Full path name of running EXE is:",  // the path follows, perhaps on a line of its own
      " GF32  " + compiler_version() + "\n",
      "  Operating system is Unix\n",
  };
  std::size_t at = 0;
  for (const auto& l : lines) {
    const std::size_t p = o.find(l, at);
    // This has to be an ASSERT: going on with npos would wrap when the length is added, and the
    // next search would begin near the start again.
    ASSERT_NE(p, std::string::npos) << l << "\n" << o;
    at = p + l.size();
  }
  EXPECT_EQ(trimmed(vxbas1::st.currentdirectory), dir);
  EXPECT_EQ(vxbas1::st.currentdirectoryknown, 1);
  EXPECT_EQ(vxbas1::st.programfullpathnameknown, 1);
  EXPECT_NE(o.find(trimmed(vxbas1::st.programfullpathname)), std::string::npos);
}

TEST_F(Startup, ARefusedCommandLineStopsStartUpBeforeTheBanner) {
  EXPECT_EQ(start({"-in=a.har"}), "E-No -in=<filename> allowed on the Command line here");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: VXSTRT)")) << out();
  EXPECT_FALSE(printed("VORANEX Release")) << out();
}

// Makes three starts in one test. The terminal text is cleared between them, since printed() would
// otherwise still find lines of an earlier start.
TEST_F(Startup, TheBasicOptionsRunForTheMenuOrForStiLogAndLonOnly) {
  // -cmf alone: no basic-options stage.
  ASSERT_EQ(start({"-cmf", "run.cmf"}), "");
  EXPECT_FALSE(printed("Processing command line options")) << out();
  EXPECT_EQ(vxbas1::st.cmfcml, 1);
  vx::ftext e(70);
  // Recovery stays on when the options stage is skipped; the batch answer in the last start turns
  // it off.
  EXPECT_EQ(vxrec(e), 1);
  // The menu asked for, with another word on the command line: no menu.
  term.clear();
  ASSERT_EQ(start({"-log", "run.log", "word"}, 1), "");
  EXPECT_TRUE(printed(" Sending output to a log file (and the terminal)")) << out();
  EXPECT_FALSE(printed("OPTIONS")) << out();
  // The menu asked for: shown and answered.
  term.clear();
  // "bat" chooses batch and the empty answer leaves the menu.
  in.answers = {"bat", ""};
  ASSERT_EQ(start({}, 1), "");
  EXPECT_TRUE(printed("VORANEX OPTIONS")) << out();
  EXPECT_TRUE(printed(" Running in batch")) << out();
  EXPECT_EQ(vxrec(e), 0);
}

// A log file named on the command line that cannot be opened is an error
// when the run comes to make it (once it knows the files it reads), never
// a run without the log it was asked to write, nor an internal error.
// (Found by the start-up fuzz target.)
TEST_F(Startup, ALogFileThatCannotBeOpened) {
  for (const char* key : {"-log", "-lon", "-los"}) {
    SCOPED_TRACE(key);
    term.clear();
    // Cleared in every round, because a flag left at 1 by one key would make the check fail for
    // the keys after it.
    vxbas1::st.vxinternalerroroccurred = 0;
    // Start-up succeeds although the directory does not exist: the name is only kept as pending,
    // and the error comes from open_pending_log below.
    EXPECT_EQ(start({key, "no_such_directory/run.log"}), "");
    vx::ftext e(70);
    vx::open_pending_log(e);
    EXPECT_EQ(vx::rtrim(e), "E-Unable to open log file");
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  }
}

TEST_F(Startup, ThePathOfTheProgramAndTheCurrentDirectory) {
  // One case: what the two lookups report, and what must come of it. An absolute path is taken as
  // it is, a relative one is joined to the current directory, and a relative one without a known
  // directory gives no full path.
  struct row {
    const char* cwd;  // nullptr: not found
    const char* path;
    const char* full;  // nullptr: not found
    const char* printed;
  };
  const row rows[] = {
      {"/home/user/work", "/opt/prog/zgprog", "/opt/prog/zgprog",
       "  Full path name of running EXE is: /opt/prog/zgprog"},
      {"/home/user/work", "bin/zgprog", "/home/user/work/bin/zgprog",
       "  Full path name of running EXE is: /home/user/work/bin/zgprog"},
      {nullptr, "bin/zgprog", nullptr, "  Cannot find current directory.\n"},
      {"/home/user/work", nullptr, nullptr, "  Cannot find full pathname of running EXE.\n"},
  };
  for (const auto& r : rows) {
    term.clear();
    // Both lookups are replaced by lambdas that refer to the current row of a local table, so they
    // may be called only while this test body runs.
    vxstart::st.getcurrentdirectory = [&](vx::fstr d, int32_t& ok) {
      d.set(r.cwd ? r.cwd : "");
      ok = r.cwd ? 1 : 0;
    };
    vxstart::st.getprogrampathname = [&](vx::fstr p, int32_t& ok, int32_t& status) {
      p.set(r.path ? r.path : "");
      ok = r.path ? 1 : 0;
      status = 0;
    };
    vx::ftext e(70);
    vxpncd(e);
    // A lookup that finds nothing is reported on the terminal but is not an error, so the text is
    // empty for every row.
    ASSERT_EQ(trimmed(e), "");
    EXPECT_TRUE(printed(r.printed)) << out();
    EXPECT_EQ(vxbas1::st.currentdirectoryknown, r.cwd ? 1 : 0);
    EXPECT_EQ(vxbas1::st.programfullpathnameknown, r.full ? 1 : 0);
    // State carries over between rows, so the third row also shows that the path found by the
    // second is blanked again.
    EXPECT_EQ(trimmed(vxbas1::st.programfullpathname), r.full ? r.full : "");
  }
}

TEST_F(Startup, TheOperatingSystemAndCompilerLines) {
  vx::ftext e(70);
  vxeopsys(e);
  EXPECT_EQ(out(), "  Operating system is Unix\n");
  struct row {
    int32_t platform, major, minor;
    const char* name;
  };
  // The platform counts as well as the version: 6.1 is Windows 7 on platform 2 but has no name on
  // platform 0. Unknown combinations give an empty name.
  const row rows[] = {{2, 6, 1, "Windows 7"},
                      {2, 6, 3, "a successor to Windows 7"},
                      {2, 5, 1, "Windows XP"},
                      {2, 3, 51, "Windows NT 3.51"},
                      {1, 4, 90, "Windows Me"},
                      {2, 10, 0, ""},
                      {1, 4, 1, ""},
                      {0, 6, 1, ""}};
  for (const auto& r : rows) EXPECT_EQ(vx::windows_name(r.platform, r.major, r.minor), r.name);

  const std::string v = compiler_version();
  EXPECT_FALSE(v.empty());
  EXPECT_LE(v.size(), 44u);
  // A variable too short for the version gets its first characters: here the first five.
  vx::ftext shortv(5);
  vxccver(shortv, e);
  EXPECT_EQ(shortv.str(), v.substr(0, 5));
}

// Start-up as a whole process: the runner program (tests/startup_runner)
// starts with the given arguments and standard input in the test's
// directory.
class StartupRun : public vxtest::in_temp_dir {
 protected:
  // The status stays -1 when the program could not be spawned or did not exit normally, so it
  // cannot be mistaken for a real exit status.
  struct result {
    int status = -1;
    std::string out;  // standard output, masked
  };
  // Runs the program to its end and returns its exit status and masked output. INPUT goes through
  // a file, whose stream is closed by the inner braces so that everything is written before the
  // child opens it. The call blocks until the child ends.
  result run(const std::vector<std::string>& args, const std::string& input = "", bool menu = false) {
    result r;
    { std::ofstream("runner-stdin.txt") << input; }
    const std::string outname = "runner-stdout.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets files as descriptors 0 and 1. Standard error is not redirected, so nothing
    // written there reaches the result. The relative names are resolved in the current directory,
    // which the child inherits.
    posix_spawn_file_actions_addopen(&actions, 0, "runner-stdin.txt", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outname.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = VX_STARTUP_RUNNER;
    // argv needs writable char pointers, so the arguments are copied. The copies must stay alive
    // and unmoved until the spawn has been made.
    std::vector<std::string> all = args;
    std::vector<char*> argv = {program.data()};
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The environment is passed on without any VX_STARTUP_MENU of the caller, so only the MENU
    // argument decides whether the menu is asked for.
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("VX_STARTUP_MENU=", 0) != 0) envs.emplace_back(*e);
    if (menu) envs.emplace_back("VX_STARTUP_MENU=1");
    std::vector<char*> envp;
    // Pointers are taken only once the list is complete, as a growing vector would move its
    // strings and leave the pointers dangling.
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << program;
    // posix_spawn returns its error number directly. After a failure there is no child, so waitpid
    // must not be reached.
    if (rc != 0) return r;
    int wstatus = 0;
    EXPECT_EQ(waitpid(pid, &wstatus, 0), pid);
    EXPECT_TRUE(WIFEXITED(wstatus));
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    r.out = mask(vxtest::read_file(outname));
    // The helper's own files are removed so that a test can list the directory and see only what
    // the run left there.
    std::filesystem::remove(outname);
    std::filesystem::remove("runner-stdin.txt");
    return r;
  }
  // Masks what changes from run to run: the directory, the program's path,
  // the compiler, dates and times.
  std::string mask(std::string s) const {
    // The search goes on after the inserted text, so a replacement is never searched again. FROM
    // must not be empty, since an empty string matches at every position.
    const auto replace_all = [&](const std::string& from, const std::string& to) {
      for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    };
    // The program's path is masked first because the joining of the split line below looks for
    // <EXE>. The mask matches only if the program prints the canonical form of its path.
    replace_all(std::filesystem::canonical(VX_STARTUP_RUNNER).string(), "<EXE>");
    replace_all(dir, "<DIR>");
    replace_all(compiler_version(), "<COMPILER>");
    // A long path goes on a line of its own.
    replace_all("EXE is:\n <EXE>", "EXE is: <EXE>");
    // For example, "14:03:09 on 05-JUN-2013" becomes <TIME>.
    s = std::regex_replace(s, std::regex("[0-9][0-9]:[0-9][0-9]:[0-9][0-9] on [0-9][0-9]-[A-Z]{3}-[0-9]{4}"), "<TIME>");
    s = std::regex_replace(s, std::regex("Total elapsed time is:.*"), "Total elapsed time is: <ELAPSED>");
    return s;
  }
  static bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

TEST_F(StartupRun, ARunWithOtherWordsAndAnAnswer) {
  // The second word holds a blank: it arrives as one word of length 11 and is shown in quotes when
  // the command line is printed.
  const result r = run({"-answer", "my file.txt", "-P1=X"}, "hello there\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            " VXPCML. OrigWord='\"my file.txt\"', LenThisWord=11\n"
            "  \n"
            " STARTUP_RUNNER  Test program of the run frame's start-up\n"
            "   This program accesses some of the routines in the VORANEX software release\n"
            "  \n"
            " <VORANEX Release 11.2.003   June 2013>\n"
            "  \n"
            "   Copyright (C) 2013, the makers of the VORANEX software.\n"
            "  \n"
            "  Current directory is: <DIR>\n"
            "  \n"
            "  \n"
            "  Full path name of running EXE is: <EXE>\n"
            " GF32  <COMPILER>\n"
            "  Operating system is Unix\n"
            "  \n"
            "  Command line:  -answer \"my file.txt\" -P1=X\n"
            "  Other words: 3\n"
            "   [-answer] length 7\n"
            "   [my file.txt] length 11\n"
            "   [-P1=X] length 5\n"
            "  Log file: none\n"
            "  Stored-input file: none\n"
            "  Command file: none\n"
            "  Log mode n, Stored-input n, recovery on, silent no\n"
            "  \n"
            "  \n"
            " hello there\n"
            "  Answer: hello there\n"
            "  \n"
            "  (The program has completed without error.)\n"
            "  Total elapsed time is: <ELAPSED>\n"
            "  \n");
  // The temporary log has gone.
  for (const auto& f : std::filesystem::directory_iterator(dir)) ADD_FAILURE() << f.path();
}

TEST_F(StartupRun, EveryRefusalOfTheCommandLineStopsBeforeTheBanner) {
  // PRINTED is the explanation on the terminal; ERRMES is the error text, shown in brackets
  // directly above the line that names VXSTRT.
  struct row {
    std::vector<std::string> args;
    std::string printed;
    std::string errmes;
  };
  // The "-log" with "-LOG" row shows that keys are matched without regard to case. In the last row
  // the message names the sixteenth word.
  const std::vector<row> rows = {
      {{"-p1=\"abc"},
       " %% Processing command line. Did not find matching \" after -p1=\"abc.",
       "E-Did not find matching \" after -p1=\"abc"},
      {{"-cmf"},
       " %% Expected a file name to follow '-cmf' on the command line.",
       "E-File name missing on command line"},
      {{"-log", "a.log", "-LOG", "b.log"},
       " %% \"-log\" appears twice on the command line.",
       "E-Repeated key on command line"},
      {{"-sti", "a.sti", "-cmf", "b.cmf"},
       " %% Both \"-sti\" and \"-cmf\" appear on the command line.",
       "E-sti and cmf both on command line"},
      {{"-lon", "a.log", "-log", "b.log"},
       " %% Both \"-log\" and \"-lon\" appear on the command line.",
       "E-log and lon both on command line"},
      {{"-log", "%sti"},
       " %% \"-log %sti\" can only appear after \"-sti\" part of the command line.",
       "E-Need \"-sti\" first"},
      {{"-log", "#cmf.log"},
       " %% \"-log #cmf.log\" can only appear after \"-cmf\" part of the command line.",
       "E-Need \"-cmf\" first"},
      {{"-in=x.har"},
       " %% Found -in=x.har on the Command line",
       "E-No -in=<filename> allowed on the Command line here"},
      {{"-out="}, " %% Found -out= on the Command line", "E-No -out=<filename> allowed on the Command line here"},
      {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"},
       " %% Found 16 on the Command line",
       "E-Too many extra words on the Command line"},
  };
  for (const auto& r : rows) {
    const result got = run(r.args);
    // vx_exit_status gives 1 for these texts: they are errors, and none begins with "E2", which
    // would give 2.
    EXPECT_EQ(got.status, 1) << r.errmes;
    EXPECT_TRUE(contains(got.out, r.printed)) << got.out;
    EXPECT_TRUE(contains(got.out, "   (" + r.errmes + ")\n   (ERROR RETURN FROM ROUTINE: VXSTRT)\n")) << got.out;
    EXPECT_TRUE(contains(got.out, "  (The program terminated with an error.)")) << got.out;
    EXPECT_FALSE(contains(got.out, "VORANEX Release")) << got.out;
  }
}

TEST_F(StartupRun, AStoredInputRunWithItsLogNamedAfterIt) {
  std::ofstream("job.sti") << "first answer\n";
  // "%sti" takes the log's name from the Stored-input file, so job.sti gives job.log. "-sti" has
  // to come first, as the refusals above show.
  const result r = run({"-sti", "job.sti", "-log", "%sti", "-answer"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "  Log file: -log job.log\n  Stored-input file: job.sti\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "  Log mode b, Stored-input u, recovery off, silent no\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "  Answer: first answer\n")) << r.out;
  const std::string log = mask(vxtest::read_file("job.log"));
  // The log holds what the terminal showed from the very start.
  EXPECT_EQ(log.find("\n This VORANEX log file was created at <TIME> by the program\n"
                     "  STARTUP_RUNNER  Test program of the run frame's start-up\n"),
            0u)
      << log;
  EXPECT_TRUE(contains(log, "  (Processing command line options.)\n")) << log;
  EXPECT_TRUE(contains(log, "  Answer: first answer\n")) << log;
  EXPECT_TRUE(contains(log, " This run ended at <TIME>")) << log;
}

TEST_F(StartupRun, ALogOnlyRunWithASilentTerminal) {
  const result r = run({"-los", "quiet.log", "-answer"}, "typed\n");
  EXPECT_EQ(r.status, 0);
  // With a log-only mode and a silent terminal vxstop sends even its closing lines to the log
  // alone, so everything else is checked there.
  EXPECT_EQ(r.out, "");
  const std::string log = vxtest::read_file("quiet.log");
  EXPECT_TRUE(contains(log, "  Log mode l, Stored-input n, recovery on, silent yes\n")) << log;
  EXPECT_TRUE(contains(log, "  Answer: typed\n")) << log;
  EXPECT_TRUE(contains(log, "  (The program has completed without error.)\n")) << log;
}

TEST_F(StartupRun, TheBasicOptionsMenuAnsweredOnStandardInput) {
  // Once in batch the mode of the log file is asked.
  const result r = run({}, "?bpr\nxyz\nbat\nlog\nb\nmenu.log\n\n", true);
  EXPECT_EQ(r.status, 0) << r.out;
  const std::size_t menu = r.out.find("                    VORANEX OPTIONS\n");
  const std::size_t help = r.out.find(" BPR  Brief Prompts ");
  const std::size_t batch = r.out.find("\n Running in batch\n");
  const std::size_t invalid = r.out.find("\n Invalid option\n");
  const std::size_t log = r.out.find("\n Sending output to a log file (and the terminal)\n");
  const std::size_t release = r.out.find("VORANEX Release");
  ASSERT_NE(menu, std::string::npos) << r.out;
  EXPECT_LT(menu, help);
  EXPECT_LT(help, invalid);
  EXPECT_LT(invalid, batch);
  EXPECT_LT(batch, log);
  EXPECT_LT(log, release);
  // Needed as well as the chain above: npos is the largest value, so a missing release line would
  // still pass the last comparison.
  EXPECT_NE(release, std::string::npos) << r.out;
  EXPECT_TRUE(contains(r.out, "  Log mode b, Stored-input n, recovery off, silent no\n")) << r.out;
  // The menu was shown before the log had a name, so the log must also take in the earlier output.
  EXPECT_TRUE(contains(vxtest::read_file("menu.log"), "VORANEX OPTIONS")) << r.out;
}

TEST_F(StartupRun, AnErrorAfterStartUpEndsWithItsStatus) {
  const result r = run({"-stop=E-Something failed"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out, "  (The program terminated with an error.)\n")) << r.out;
  // A warning text does not count as an error in vx_exit_status, so the run still ends with 0.
  EXPECT_EQ(run({"-stop=W-Only a warning"}).status, 0);
}

}  // namespace
