/*
 * Drives the basic option menu through its public calls and checks the description, the caller's
 * flags, the module states and the files left on disk. A fixture holds the option state as a
 * caller would, so successive choices in one test act like one menu session, with prepared answers
 * standing in for the terminal. Files chosen for output stay under a temporary name or pending at
 * first, so several tests look at the disk before and after. Both interactive runs, where a wrong
 * choice merely gets a description, and non-interactive ones, where it becomes an error, are
 * covered, as are the bounded integer prompts and the DEBUG numbers.
 */
#include "run_frame/basic_options.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

// The caller's option state, as the menus keep it between selections.
struct option_state {
  // With batch 0 and the letter 'n' the run starts out interactive. A test that expects a wrong
  // choice to stop the run has to change one of the two first.
  int32_t batch = 0, bprompt = 0, sif = 0, logf = 0, templog = 0, rpt = 0, klg = 0;
  char sti = 'n';
};

// Keeps the option state and the last description across calls of choose, so a test can check what
// a second choice does after a first one.
class BasicOptions : public vxtest::in_temp_dir {
 protected:
  // The option and debug states outlive the test object, so they are put back here as well as in
  // TearDown. Otherwise units, a pending log name or debug flags of one test could reach the next.
  void SetUp() override {
    vxtest::in_temp_dir::SetUp();
    vxbopts::reset();
    zgdebg::reset();
  }
  void TearDown() override {
    vxbopts::reset();
    zgdebg::reset();
    vxtest::in_temp_dir::TearDown();
  }
  // One selection ("+") or deselection ("-"); ERRMES trimmed.  desc keeps
  // the last description.
  std::string choose(std::string_view onoff, std::string_view code) {
    // A fresh text for every call keeps the error of one choice from being taken for that of the
    // next. The flags in s go in by reference, so what vxpbop changes is what the following call
    // starts from.
    vx::ftext e(70);
    vxpbop(onoff, code, s.batch, s.bprompt, s.sti, s.sif, s.logf, desc, "TEST PROGRAM", s.templog, s.rpt, s.klg, e);
    return trimmed(e);
  }
  std::string description() const { return trimmed(desc); }
  static void make_file(const std::string& name, const std::string& content) { std::ofstream(name) << content; }
  // Tells whether a wrong input may be made again (1) or ends in an error (0), as vxrec reports
  // it. Any text vxrec puts in e is dropped.
  static int32_t recovery() {
    vx::ftext e(70);
    return vxrec(e);
  }

  option_state s;
  // Not cleared between choices, which lets a test see that a choice answered by a message alone
  // left the earlier description standing.
  vx::ftext desc{70};
};

// The rows separate the rules of the match: "BAT" fails on letter case, "bat  " passes because
// trailing blanks do not count, " bat" fails because leading ones do, and "ba" and "batch" show
// that the whole code has to agree.
TEST_F(BasicOptions, TheFourteenCodesAreOptionsExactlyAsWritten) {
  struct row {
    const char* code;
    int32_t isopt;
  };
  const row rows[] = {{"bat", 1}, {"BAT", 0}, {"bat  ", 1}, {"batch", 0}, {"dre", 1},
                      {"esh", 1}, {"sh2", 1}, {"  ", 0},    {"ba", 0},    {" bat", 0}};
  for (const auto& r : rows) {
    // Starts at a value that is neither answer, so a call that left isopt untouched would fail the
    // comparison.
    int32_t isopt = -1;
    vx::ftext e(70);
    vxbop(r.code, isopt, e);
    EXPECT_EQ(isopt, r.isopt) << r.code;
  }
}

TEST_F(BasicOptions, SimpleSwitchesDescribeTheirOutcome) {
  struct row {
    const char* onoff;
    const char* code;
    const char* desc;
  };
  // The rows run in order on one state: a "+" row for a switch is followed by its "-" row, so that
  // the switch ends up off. The bare "-" rows deselect options that were not chosen, which gives a
  // description and no error.
  const row rows[] = {
      {"+", "bat", "Running in batch"},
      {"-", "bat", "Not running in batch"},
      {"+", "bpr", "Brief prompts"},
      {"-", "bpr", "Full prompts"},
      {"+", "klg", "Keeping temporary log file"},
      {"-", "klg", "Not keeping temporary log file"},
      {"+", "whs", "Writing Header Arrays in sparse format"},
      {"-", "whs", "Not writing Header Arrays in sparse format"},
      {"+", "esh", "Echoing sparse header reads and writes"},
      {"-", "esh", "Not echoing sparse header reads and writes"},
      {"-", "sti", "Not taking inputs from a Stored-input file"},
      {"-", "asi", "Not adding to an incomplete Stored-input file"},
      {"-", "sif", "Not storing inputs on a file"},
      {"-", "log", "Not sending output to a log file"},
      {"-", "rpt", "Not writing a Report file"},
      {"-", "dro", "Invalid option"},
      {"-", "sh2", "Invalid option"},
      {"+", "xyz", "Invalid option"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(choose(r.onoff, r.code), "") << r.onoff << r.code;
    EXPECT_EQ(description(), r.desc) << r.onoff << r.code;
  }
  // The last two flags of each pair were deselected.
  EXPECT_EQ(s.batch + s.bprompt + s.klg, 0);
  // These two switches are kept in the vxbas1 state and not in the caller's flags, so they have to
  // be checked there.
  EXPECT_EQ(vxbas1::st.writesparseha, 0);
  EXPECT_EQ(vxbas1::st.echosparseheaderreadswrites, 0);
  // Batch is selected last because a run in batch turns an invalid choice, such as "xyz" in the
  // table, into an error.
  EXPECT_EQ(choose("+", "bat"), "");
  EXPECT_EQ(s.batch, 1);
}

// Selecting sh2 asks for a letter: a blank answer gives 'y', and a capital "A" is stored as 'a'.
// Selecting rh2 afterwards changes nothing and describes the letter now in effect.
TEST_F(BasicOptions, VersionTwoHeadersAreSetByTheAnswerAndReported) {
  struct row {
    const char* answer;
    char letter;
    const char* report;
  };
  const row rows[] = {{"", 'y', "Only writing V2 header arrays if needed"},
                      {"A", 'a', "Always writing V2 header arrays"},
                      {"n", 'n', "Never writing V2 header arrays"}};
  for (const auto& r : rows) {
    // One answer per round is enough, since rh2 reports without asking.
    in.answers = {r.answer};
    EXPECT_EQ(choose("+", "sh2"), "");
    EXPECT_EQ(vxbas1::st.writehav2char, r.letter);
    EXPECT_EQ(description(), std::string("Set WriteHAV2Char=") + r.letter);
    EXPECT_EQ(choose("+", "rh2"), "");
    EXPECT_EQ(description(), r.report);
  }
  EXPECT_TRUE(printed("  Enter N if never write V2 arrays,")) << out();
}

// Covers both ways of not being interactive: first the batch flag alone, then the Stored-input
// letter alone. In either case the message is still printed, but the choice also ends in an error.
TEST_F(BasicOptions, ChoicesThatABatchRunCannotMakeStopIt) {
  s.batch = 1;
  EXPECT_EQ(choose("+", "xyz"), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(printed(" Invalid option")) << out();
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: VXPBOP)")) << out();
  // Batch goes back to 0 so that the errors below can come from the letter 'u' and from nothing
  // else.
  s.batch = 0;
  s.sti = 'u';
  EXPECT_EQ(choose("-", "sti"), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(printed(" Cannot turn off Stored-input file input.")) << out();
  EXPECT_EQ(choose("+", "asi"), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(printed(" Input is already being taken from a Stored-input file.")) << out();
}

TEST_F(BasicOptions, AWrongSignIsAnInternalError) {
  EXPECT_EQ(choose("x", "bat"), "E-Unexpcted ONOFF");
  // A sign other than "+" or "-" is a fault of the calling code and not of the user, so the
  // internal error flag is raised as well.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(BasicOptions, StoringInputsWritesTheBatchLineAndTurnsBatchOn) {
  // The first answer names the file and is used up by the choice. The second stays for vxincs,
  // which reads it as an ordinary input and stores it.
  in.answers = {"stored.sti", "an answer ! with its comment"};
  ASSERT_EQ(choose("+", "sif"), "");
  EXPECT_EQ(description(), "Storing inputs on a file");
  EXPECT_TRUE(printed("  FILE TO STORE INPUTS ON")) << out();
  EXPECT_EQ(s.sif, 1);
  EXPECT_EQ(s.batch, 1);
  // Choosing sif turned batch on, and with it recovery went off, without a call of vxsbop.
  EXPECT_EQ(recovery(), 0);
  vx::ftext line(80), e(70);
  vxincs(line, e);
  ASSERT_EQ(trimmed(e), "");
  // Written under a temporary name until the run knows the files it reads.
  EXPECT_FALSE(std::filesystem::exists("stored.sti"));
  // The batch line comes first, so that a later run taking its inputs from this file also runs in
  // batch. The answer follows with its comment after the "!" kept.
  EXPECT_EQ(vxtest::read_file(vxfiles::staged_file("stored.sti")),
            "bat  !  This runs the program in \"batch\" mode\nan answer ! with its comment\n");
  // Deselecting closes and deletes the file and stops storing.
  ASSERT_EQ(choose("-", "sif"), "");
  EXPECT_FALSE(std::filesystem::exists("stored.sti"));
  int32_t unit = 0;
  // Both records of the unit have to be cleared: the one behind vxsif, which stores the inputs,
  // and the one in vxbopts, which deselecting uses to close the file.
  EXPECT_EQ(vxsif(unit, e), 0);
  EXPECT_EQ(vxbopts::st.sifun, 0);
}

TEST_F(BasicOptions, ASecondLogFileIsRefusedAndTheDescriptionStays) {
  vx::ftext e(70);
  vxtlog("TEST PROGRAM", e);
  // Tells vxpbop that a temporary log is running, so that the log chosen next takes over its
  // lines. The flag drops to 0 once that choice is made.
  s.templog = 1;
  vxto(" On the temporary log.", e);
  // In an interactive run the name is the one answer needed; the output goes to the terminal as
  // well without a question about it.
  in.answers = {"run.log"};
  ASSERT_EQ(choose("+", "log"), "");
  EXPECT_EQ(description(), "Sending output to a log file (and the terminal)");
  EXPECT_EQ(s.logf, 1);
  EXPECT_EQ(s.templog, 0);
  ASSERT_EQ(choose("+", "log"), "");
  EXPECT_TRUE(printed(" There is already a log file in use.")) << out();
  EXPECT_EQ(description(), "Sending output to a log file (and the terminal)");
  // The file is made once the run knows the files it reads.
  EXPECT_FALSE(std::filesystem::exists("run.log"));
  vx::open_pending_log(e);
  ASSERT_TRUE(vxtest::blank(e)) << e.str();
  // The line was written before the log was chosen, so finding it here proves that the temporary
  // log was moved into the new file. It was given to vxto with one blank in front and stands in
  // the file with two.
  EXPECT_NE(vxtest::read_file("run.log").find("  On the temporary log."), std::string::npos);
  // Deselecting stops the log and deletes its file.
  ASSERT_EQ(choose("-", "log"), "");
  EXPECT_FALSE(std::filesystem::exists("run.log"));
  char mode = ' ';
  int32_t unit = 0;
  // The letter 'n' is what vxlog gives when no log is in use; starting from a blank shows that the
  // call really set it.
  vxlog(mode, unit, e);
  EXPECT_EQ(mode, 'n');
}

TEST_F(BasicOptions, ALogFileWithoutTheTemporaryLogGetsItsOwnHeading) {
  s.batch = 1;  // not interactive: the mode is asked
  // The order of the answers matters: "l" picks output to the log alone, then comes the file name.
  in.answers = {"l", "own.log"};
  ASSERT_EQ(choose("+", "log"), "");
  EXPECT_EQ(description(), "Sending output just to a log file");
  EXPECT_EQ(recovery(), 1);  // switched off only for the answer
  vx::ftext e(70);
  vx::open_pending_log(e);
  ASSERT_TRUE(vxtest::blank(e)) << e.str();
  vxto(" After the heading.", e);
  const std::string log = vxtest::read_file("own.log");
  // A find result of 0 asks for the heading at the very start of the file, before any other line.
  EXPECT_EQ(log.find("\n This VORANEX log file was created at 14:03:09 on 05-JUN-2013 by the program\n"
                     "  TEST PROGRAM\n"),
            0u)
      << log;
  EXPECT_NE(log.find("  After the heading."), std::string::npos) << log;
}

// The caller may still take the temporary log to be in use when it has
// ended (the start-up menu ends it when it closes without a log): the log
// chosen then starts with its own heading.
TEST_F(BasicOptions, ALogChosenAfterTheTemporaryLogEndedGetsItsOwnHeading) {
  vx::ftext e(70);
  vxtlog("TEST PROGRAM", e);
  int32_t active = 1;
  // Ends the temporary log behind the caller's back. Setting templog to 1 just below then gives
  // vxpbop a flag that is out of date, which is the case under test.
  vxtlg(active, 0, e);
  ASSERT_TRUE(vxtest::blank(e)) << e.str();
  s.templog = 1;
  in.answers = {"late.log"};
  ASSERT_EQ(choose("+", "log"), "");
  EXPECT_EQ(description(), "Sending output to a log file (and the terminal)");
  EXPECT_EQ(s.templog, 0);
  vx::open_pending_log(e);
  ASSERT_TRUE(vxtest::blank(e)) << e.str();
  vxto(" After the heading.", e);
  const std::string log = vxtest::read_file("late.log");
  EXPECT_EQ(log.find("\n This VORANEX log file was created at"), 0u) << log;
  EXPECT_NE(log.find("  After the heading."), std::string::npos) << log;
}

TEST_F(BasicOptions, TheLogNamedOnTheCommandLineCannotBeTurnedOff) {
  // Stands for a log given on the command line. The refusal comes as a description and not as an
  // error, so the caller's menu can go on.
  vxbas1::st.loncml = 1;
  ASSERT_EQ(choose("-", "log"), "");
  EXPECT_EQ(description(), "Cannot turn off since -LOG or -LON was on command line");
}

TEST_F(BasicOptions, AStoredInputFileThatDoesNotOpenIsDescribedInAnInteractiveRun) {
  // The first answer names a file that does not exist, the "n" turns down another try. The choice
  // is then dropped without an error, and both the letter and the unit stay as if nothing had been
  // selected.
  in.answers = {"missing.sti", "n"};
  ASSERT_EQ(choose("+", "sti"), "");
  EXPECT_EQ(description(), "(Not taking inputs from a Stored-input file)");
  EXPECT_TRUE(printed("  STORED-INPUT FILE TO USE")) << out();
  EXPECT_EQ(s.sti, 'n');
  EXPECT_EQ(vxbopts::st.stiun, 0);
  vx::ftext e(70);
  EXPECT_EQ(vxeci(e), 1);  // the echo of creation information is back on
}

TEST_F(BasicOptions, AddingToAStoredInputFileStopsStoringInputs) {
  make_file("half.sti", "first\n");
  // The two names are taken in turn: "inputs.sti" by sif, then "half.sti" by asi.
  in.answers = {"inputs.sti", "half.sti"};
  ASSERT_EQ(choose("+", "sif"), "");
  ASSERT_TRUE(std::filesystem::exists(vxfiles::staged_file("inputs.sti")));
  ASSERT_EQ(choose("+", "asi"), "");
  EXPECT_EQ(description(), "Adding to incomplete Stored-input file");
  EXPECT_EQ(s.sti, 'a');
  // An unfinished file being added to receives the inputs itself, so the separate file that sif
  // had begun is given up.
  EXPECT_EQ(s.sif, 0);
  EXPECT_FALSE(std::filesystem::exists("inputs.sti"));
  vx::ftext line(80), e(70);
  char sti = ' ';
  int32_t unit = 0;
  vxsti(sti, unit, e);
  EXPECT_EQ(sti, 'a');
  EXPECT_EQ(vxsif(unit, e), 0);
  // Reading now starts with the line already in half.sti, which shows that inputs come from that
  // file before any new ones are added.
  vxincs(line, e);
  EXPECT_EQ(trimmed(line), "first");
}

TEST_F(BasicOptions, TheReportFileBeginsWithTheVersionsAndGetsTheReleaseAtTheEnd) {
  vx::ftext release(70), e(70);
  relinf(release, e);
  in.answers = {"report.txt"};
  ASSERT_EQ(choose("+", "rpt"), "");
  EXPECT_EQ(description(), "Writing a report file");
  EXPECT_EQ(s.rpt, 1);
  // No second answer is prepared: with a Report file open the choice is refused before a name is
  // asked for.
  ASSERT_EQ(choose("+", "rpt"), "");
  EXPECT_EQ(description(), "Is already a report file open");
  vxsbop(0, 0, e);
  ASSERT_EQ(trimmed(e), "");
  // Written under a temporary name until the run knows the files it reads.
  EXPECT_FALSE(std::filesystem::exists("report.txt"));
  const std::string temp = vxfiles::staged_file("report.txt");
  EXPECT_EQ(vxtest::read_file(temp),
            "[Result]\nVXVer Large = 112003\nPRVer Integer = 1\nCompiler code = GF32\n"
            "Release = 11.2.003   June 2013>\n");
  ASSERT_EQ(choose("-", "rpt"), "");
  EXPECT_FALSE(std::filesystem::exists("report.txt"));
  // Both names are checked, since deselecting has to remove the staged file and must not leave one
  // under the final name either.
  EXPECT_FALSE(std::filesystem::exists(temp));
  int32_t unit = 0;
  EXPECT_EQ(vxrpt(unit, e), 0);
}

TEST_F(BasicOptions, AFileToDeleteIsChosenOnce) {
  make_file("scratch.txt", "x\n");
  in.answers = {"scratch.txt"};
  ASSERT_EQ(choose("+", "dre"), "");
  EXPECT_EQ(description(), "Deleting specified file if run with error");
  EXPECT_TRUE(printed("  FILE TO DELETE IF RUN OK")) << out();
  vx::ftext name(512), e(70);
  int32_t chosen = 0, unit = 0;
  // The "?e" form asks what was chosen for the error case: the flag comes back in chosen and the
  // file in name.
  vxdfro("?e", chosen, unit, name, e);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(trimmed(name), "scratch.txt");
  ASSERT_EQ(choose("+", "dre"), "");
  EXPECT_EQ(description(), "DRE already chosen");
  // The file has to exist when it is chosen; the "n" declines another name, and dro stays
  // unselected without an error.
  in.answers = {"absent.txt", "n"};
  ASSERT_EQ(choose("+", "dro"), "");
  EXPECT_EQ(description(), "(Could not open file to delete)");
}

TEST_F(BasicOptions, TheMenuMarksTheOptionsInEffect) {
  vx::ftext e(70);
  // The arguments mark BAT (batch 1), SIF (sif 1) and ASI (letter 'a'). BPR and LOG are 0, and STI
  // stays unmarked because its letter would be 'u'.
  vxdbop("VORANEX", "top", 1, 0, 'a', 1, 0, e);
  vxdbop("VORANEX", "bot", 1, 0, 'a', 1, 0, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(out(), "  \n  \n  " + std::string(60, '+') +
                       "\n  \n  \n                    VORANEX OPTIONS\n"
                       "               ( --> indicates those in effect )\n"
                       "  \n"
                       "   --> BAT Run in batch              STI Take inputs from a Stored-input file\n"
                       "       BPR Brief prompts         --> SIF Store inputs on a file\n"
                       "       LOG Output to log file    --> ASI Add to incomplete Stored-input file\n"
                       "  \n"
                       "  Select an option   :  <opt>      Deselect an option      : -<opt>\n"
                       "  Help for an option : ?<opt>      Help on all options     : ??\n"
                       "  Redisplay options  : /           Finish option selection : Carriage return\n"
                       "  \n");
  // A part other than "top" and "bot" is an error of the caller.
  vxdbop("VORANEX", "mid", 0, 0, 'n', 0, 0, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected PART");
}

TEST_F(BasicOptions, ApplyingTheChoiceKeepsTheDebugFlags) {
  zgdebg::st.debg(184) = 1;
  vx::ftext e(70);
  // Batch 1 switches recovery off, and brief prompts 1 switches the full prompts off, so both
  // queries below give 0. The flag set beforehand has to survive the call.
  vxsbop(1, 1, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(zgdebg::st.debg(184), 1);
  EXPECT_EQ(recovery(), 0);
  EXPECT_EQ(vxfprt(e), 0);
}

TEST_F(BasicOptions, IntegersOutsideTheirBoundsAreAskedForAgain) {
  // Against the bounds 1 to 5, 7 is too large, -1 too small and "x" no integer, and each brings
  // its own message before the question comes again. The fourth answer, 2, is accepted.
  in.answers = {"7", "-1", "x", "2"};
  int32_t value = 0;
  vx::ftext e(70);
  vxbet(1, 5, value, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(value, 2);
  EXPECT_TRUE(printed("  Your input 7 is larger than expected.\n   It must not be more than 5.")) << out();
  EXPECT_TRUE(printed("  Your input -1 is lower than expected.\n   It must be at least 1.")) << out();
  EXPECT_TRUE(printed("  Please input the integer again.\n   (It must be between 1 and 5.)")) << out();
  EXPECT_TRUE(printed("  \n x\n ?\n Expecting an integer.\n  \n  Please input the integer again.\n")) << out();

  in.answers = {"-3", "4"};
  vxinim(value, 0, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(value, 4);
  EXPECT_TRUE(printed("  Your response must be greater than or equal to 0.\n  Please enter your response again."))
      << out();

  // With recovery off there is no second question, so one wrong answer ends the call with an
  // error.
  vxsrec(0);
  in.answers = {"9"};
  vxbet(1, 5, value, e);
  EXPECT_EQ(trimmed(e), "E-INVALID INPUT IN NON-RECOVERY MODE");
  // Clears the error already checked, so that the next check cannot pass or fail on old text.
  e.fill();
  in.answers = {"-9"};
  vxinim(value, 0, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected input in non-recovery mode");
  e.fill();
  // Bounds the wrong way round admit no integer at all, so this is reported as a fault of the
  // call.
  vxbet(5, 1, value, e);
  EXPECT_EQ(trimmed(e), "E--TYPE: 1  POSITION: 110");
}

TEST_F(BasicOptions, DebugNumbersChosenAtTheTerminal) {
  zgdebg::st.debg(9) = 1;
  // The first answer says how many numbers follow, the second gives them on one line. The 0 lies
  // outside 1 to 10 and is ignored, which leaves 5 and 7; the flag for 9 set beforehand is cleared
  // by the new choice.
  in.answers = {"3", "5 0 7"};
  vx::ftext e(70);
  vxdbsl(10, zgdebg::st.debg, e);
  ASSERT_EQ(trimmed(e), "");
  std::vector<int32_t> set;
  // Goes through all 400 flags and not just the ten on offer, so a flag set out of range would
  // show up.
  for (int32_t k = 1; k <= 400; ++k)
    if (zgdebg::st.debg(k)) set.push_back(k);
  EXPECT_EQ(set, (std::vector<int32_t>{5, 7}));
  const std::string o = out();
  const std::string message = " DEBUG option number 0 is invalid and has been ignored.";
  ASSERT_NE(o.find(message), std::string::npos) << o;
  // The first and last places found agree only if the message was printed once.
  EXPECT_EQ(o.find(message), o.rfind(message));

  vxsrec(0);
  // One number is announced and 11 lies above the limit of 10. With recovery off it is no longer
  // ignored but ends the call.
  in.answers = {"1", "11"};
  vxdbsl(10, zgdebg::st.debg, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected input in non-recovery mode");
  e.fill();
  // There are 400 flags, so 401 options cannot be held; this counts as an internal error, not as a
  // wrong input.
  vxdbsl(401, zgdebg::st.debg, e);
  EXPECT_EQ(trimmed(e), "E-Must increase DDNO");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

}  // namespace
