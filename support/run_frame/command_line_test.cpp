/*
 * Drives argument lists through joining, parsing and the basic-options stage, and checks the state
 * left in vxbas1, the returned error text and the terminal output. Parsing reads the list kept in
 * vxcmdarg, so the tests set it directly. Tests that reach vxcbop open a temporary log first, then
 * parse, then apply the options, and two of them go on to open the pending log file. What one step
 * leaves in vxbas1 is the input of the next, so that order matters.
 */
#include "run_frame/command_line.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_frame/basic_options.h"
#include "run_frame/errors.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

// The word limit of 15 set in SetUp belongs to the state that vxbas1::reset() clears. A test that
// resets vxbas1 halfway has to set the limit again before it parses.
class CommandLine : public vxtest::in_temp_dir {
 protected:
  void SetUp() override {
    vxtest::in_temp_dir::SetUp();
    vxcmdarg::reset();
    vxbopts::reset();
    vxbas1::st.pgmaxotherwordscommandline = 15;
  }
  void TearDown() override {
    vxcmdarg::reset();
    vxbopts::reset();
    vxtest::in_temp_dir::TearDown();
  }
  // Analyses the command line made of the arguments; ERRMES trimmed.
  std::string parse(const std::vector<std::string>& args, std::string_view kind = "ZGPROG") {
    // The list goes straight into the state without vxcmdarg::set, so it holds no program name in
    // front.
    vxcmdarg::st.args = args;
    vx::ftext e(70);
    vxpcml(kind, e);
    return trimmed(e);
  }
  static std::vector<std::string> other_words() {
    std::vector<std::string> w;
    // Words are numbered from 1 and cut to their recorded length, not trimmed. A wrong length
    // therefore shows up as a wrong word, even when the stored text is right.
    for (int32_t k = 1; k <= vxbas1::st.pgnumotherwordscommandline; ++k)
      w.emplace_back(vxbas1::st.pgotherwordscommandline(k).view().substr(
          0, static_cast<std::size_t>(vxbas1::st.lenpgotherwordscmdline(k))));
    return w;
  }
  // Opens the temporary log as start-up does before the command line.
  static void temporary_log() {
    vx::ftext e(70);
    vxtlog("TEST PROGRAM", e);
    // A fatal assertion leaves only this helper, so the calling test still runs on after a failure
    // here.
    ASSERT_EQ(trimmed(e), "");
  }
  static void make_file(const std::string& name, const std::string& content) { std::ofstream(name) << content; }
};

TEST_F(CommandLine, ArgumentsAreJoinedWithABlankBeforeEachAndQuotedWhenTheyHoldBlanks) {
  struct row {
    std::vector<std::string> args;
    std::string line;
  };
  // The line begins with one blank of its own and each argument adds another, hence the two blanks
  // in front. An argument of blanks shrinks to one blank in quotes, while the trailing blanks of
  // "a  " are dropped before the choice of quoting and bring no quotes.
  const row rows[] = {
      {{}, ""},
      {{"-sti", "job.sti"}, "  -sti job.sti"},
      {{"-sti", "my job.sti", "x"}, "  -sti \"my job.sti\" x"},
      {{"  "}, "  \" \""},
      {{"a  "}, "  a"},
  };
  for (const auto& r : rows) {
    vxcmdarg::st.args = r.args;
    vx::ftext line(1024), e(70);
    vxcml(line, e);
    EXPECT_EQ(trimmed(line), r.line);
    EXPECT_EQ(trimmed(e), "");
  }
  // An argument is taken with at most 512 characters; the line is cut.
  vxcmdarg::st.args = std::vector<std::string>(3, std::string(600, 'x'));
  vx::ftext line(1024), e(70);
  vxcml(line, e);
  // Two blanks, 512 letters, one blank and 509 letters fill the 1024 characters. The second
  // argument is cut by the end of the line and the third is lost, with no error text asked for
  // here.
  EXPECT_EQ(line.str(), " " + std::string(" ") + std::string(512, 'x') + " " + std::string(509, 'x'));
}

TEST_F(CommandLine, GeneralWordsNameTheFilesAndOtherWordsAreKeptForTheDriver) {
  struct row {
    std::vector<std::string> args;
    int32_t logcml, loncml, sticml, cmfcml;
    std::string logfil, stifil, cmdfil;
    std::vector<std::string> others;
  };
  // A general word must match as a whole, so "-logfile" stays a driver word. "%sti" takes the name
  // given with -sti and puts .log in place of its extension, so job.sti gives job.log;
  // "#sti-b.txt" puts the rest of the word there instead and gives job-b.txt. The directory and
  // letter case of dir/Run.CMF survive in dir/Run.log. Text after a closing quote is dropped, so
  // -P2="x"y becomes -P2=x.
  const row rows[] = {
      {{"-LOG", "x.log"}, 1, 0, 0, 0, "x.log", "", "", {}},
      {{"-logfile", "x.log"}, 0, 0, 0, 0, "", "", "", {"-logfile", "x.log"}},
      {{"-sti", "job.sti", "-log", "%sti"}, 1, 0, 1, 0, "job.log", "job.sti", "", {}},
      {{"-sti", "job.sti", "-log", "#sti-b.txt"}, 1, 0, 1, 0, "job-b.txt", "job.sti", "", {}},
      {{"-Cmf", "dir/Run.CMF", "-lon", "%CMF"}, 0, 1, 0, 1, "dir/Run.log", "", "dir/Run.CMF", {}},
      {{"-sti", "my job.sti", "-p1=X", "rest"}, 0, 0, 1, 0, "", "my job.sti", "", {"-p1=X", "rest"}},
      {{"\"quoted\"", "-P2=\"x\"y"}, 0, 0, 0, 0, "", "", "", {"quoted", "-P2=x"}},
      {{"-P3=\"quoted\""}, 0, 0, 0, 0, "", "", "", {"-P3=quoted"}},
  };
  for (const auto& r : rows) {
    vxbas1::reset();
    vxbas1::st.pgmaxotherwordscommandline = 15;
    ASSERT_EQ(parse(r.args), "") << r.args[0];
    EXPECT_EQ(vxbas1::st.logcml, r.logcml) << r.args[0];
    EXPECT_EQ(vxbas1::st.loncml, r.loncml) << r.args[0];
    EXPECT_EQ(vxbas1::st.sticml, r.sticml) << r.args[0];
    EXPECT_EQ(vxbas1::st.cmfcml, r.cmfcml) << r.args[0];
    EXPECT_EQ(trimmed(vxbas1::st.logfil), r.logfil) << r.args[0];
    EXPECT_EQ(trimmed(vxbas1::st.stifil), r.stifil) << r.args[0];
    EXPECT_EQ(trimmed(vxbas1::st.cmdfil), r.cmdfil) << r.args[0];
    EXPECT_EQ(other_words(), r.others) << r.args[0];
    vx::ftext e(70);
    // Naming a log with -log or -lon leaves the terminal talking; -los is the word that silences
    // it.
    EXPECT_EQ(vxsil(e), 0);
  }
}

TEST_F(CommandLine, QuotedWordsLoseTheirQuotesAndTheLengthCountsNoQuotes) {
  // An argument with a blank reaches the line in double quotes.
  ASSERT_EQ(parse({"my file.txt"}), "");
  EXPECT_EQ(other_words(), std::vector<std::string>{"my file.txt"});
  // The 11 characters include the inner blank; with its two quotes the word takes 13 in the line.
  EXPECT_EQ(vxbas1::st.lenpgotherwordscmdline(1), 11);
  EXPECT_TRUE(printed("VXPCML. OrigWord='\"my file.txt\"', LenThisWord=11")) << out();
  EXPECT_EQ(trimmed(vxbas1::st.vxcommandline), "  \"my file.txt\"");

  // A value in quotes after "=" that holds a blank spans two arguments.
  vxbas1::reset();
  vxbas1::st.pgmaxotherwordscommandline = 15;
  term.clear();
  // Neither of the first two arguments holds a blank, so joining adds no quotes and the line reads
  // -p1="a b" next. The quote opened in one argument is closed in the following one, and the blank
  // between them becomes part of the value.
  ASSERT_EQ(parse({"-p1=\"a", "b\"", "next"}), "");
  EXPECT_EQ(other_words(), (std::vector<std::string>{"-p1=a b", "next"}));
  EXPECT_EQ(vxbas1::st.lenpgotherwordscmdline(1), 7);
  EXPECT_TRUE(printed("LenThisWord for word '-p1=a b' is 7 [2]")) << out();
}

TEST_F(CommandLine, AnEmptyCommandLineLeavesEverythingFalseAndTheTerminalNotSilent) {
  // Old values are planted first, to show that a parse clears what an earlier one left even when
  // there are no words to look at.
  vxbas1::st.logcml = vxbas1::st.sticml = 1;
  vxbas1::st.stifil = "old.sti";
  ASSERT_EQ(parse({}), "");
  EXPECT_EQ(vxbas1::st.logcml + vxbas1::st.loncml + vxbas1::st.sticml + vxbas1::st.cmfcml, 0);
  EXPECT_EQ(trimmed(vxbas1::st.stifil), "");
  EXPECT_EQ(vxbas1::st.pgnumotherwordscommandline, 0);
  EXPECT_EQ(vxrun::col(8), 'n');
  EXPECT_EQ(vxbas1::st.vxcommandline.size(), 2048u);
}

TEST_F(CommandLine, TheFifteenOtherWordsAreKeptAndTheSixteenthIsRefused) {
  std::vector<std::string> args;
  for (int k = 1; k <= 15; ++k) args.push_back("w" + std::to_string(k));
  ASSERT_EQ(parse(args), "");
  EXPECT_EQ(other_words(), args);
  vxbas1::reset();
  vxbas1::st.pgmaxotherwordscommandline = 15;
  // The limit is inclusive: fifteen words pass, and the scan stops at w16. The -log pair is placed
  // behind it to prove that the stop is immediate.
  args.push_back("w16");
  args.push_back("-log");
  args.push_back("after.log");
  EXPECT_EQ(parse(args), "E-Too many extra words on the Command line");
  EXPECT_TRUE(printed(" %% Found w16 on the Command line")) << out();
  EXPECT_EQ(vxbas1::st.logcml, 0);  // nothing after the refusal is looked at
}

// Each row gives the arguments, a line that must be printed and the returned error; the word limit
// and program kind are given only where they differ from the defaults.
TEST_F(CommandLine, EveryRefusalPrintsItsMessageAndSetsItsError) {
  struct row {
    std::vector<std::string> args;
    std::string printed;
    std::string errmes;
    int32_t maxother = 15;
    std::string kind = "ZGPROG";
  };
  // The general word -los shares its flag and file name with -lon, which is why its messages speak
  // of '-lon' and why -los followed by -lon counts as a repeat. A "%" or "#" name is resolved when
  // it is met, so -sti or -cmf has to come earlier in the line. The last row uses a limit of 0,
  // which has its own message instead of the one for too many words.
  const row rows[] = {
      {{"-p1=\"abc"},
       " %% Processing command line. Did not find matching \" after -p1=\"abc.",
       "E-Did not find matching \" after -p1=\"abc"},
      {{"-sti"},
       " %% Expected a file name to follow '-sti' on the command line.",
       "E-File name missing on command line"},
      {{"x", "-LOS"},
       " %% Expected a file name to follow '-lon' on the command line.",
       "E-File name missing on command line"},
      {{"-sti", "a.sti", "-STI", "b.sti"},
       " %% \"-sti\" appears twice on the command line.",
       "E-Repeated key on command line"},
      {{"-cmf", "a.cmf", "-cmf", "b.cmf"},
       " %% \"-cmf\" appears twice on the command line.",
       "E-Repeated key on command line"},
      {{"-log", "a.log", "-log", "b.log"},
       " %% \"-log\" appears twice on the command line.",
       "E-Repeated key on command line"},
      {{"-los", "a.log", "-lon", "b.log"},
       " %% \"-lon\" appears twice on the command line.",
       "E-Repeated key on command line"},
      {{"-sti", "a.sti", "-cmf", "b.cmf"},
       " %% Both \"-sti\" and \"-cmf\" appear on the command line.",
       "E-sti and cmf both on command line"},
      {{"-cmf", "b.cmf", "-sti", "a.sti"},
       " %% Both \"-sti\" and \"-cmf\" appear on the command line.",
       "E-sti and cmf both on command line"},
      {{"-log", "a.log", "-lon", "b.log"},
       " %% Both \"-log\" and \"-lon\" appear on the command line.",
       "E-log and lon both on command line"},
      {{"-lon", "a.log", "-log", "b.log"},
       " %% Both \"-log\" and \"-lon\" appear on the command line.",
       "E-log and lon both on command line"},
      {{"-cmf", "a.cmf"},
       " %% \"-cmf\" cannot appear on the command line with this program.",
       "E-\"-cmf\" not allowed here on command line",
       15,
       "OTHERP"},
      {{"-log", "%sti", "-sti", "job.sti"},
       " %% \"-log %sti\" can only appear after \"-sti\" part of the command line.",
       "E-Need \"-sti\" first"},
      {{"-lon", "#CMF.txt"},
       " %% \"-log #CMF.txt\" can only appear after \"-cmf\" part of the command line.",
       "E-Need \"-cmf\" first"},
      {{"-in=data.har"},
       " %% Found -in=data.har on the Command line",
       "E-No -in=<filename> allowed on the Command line here"},
      {{"-OUT=new.har"},
       " %% Found -OUT=new.har on the Command line",
       "E-No -out=<filename> allowed on the Command line here"},
      {{"-in="}, " %% Found -in= on the Command line", "E-No -in=<filename> allowed on the Command line here"},
      {{"x"}, " %% Found unexpected word x on the Command line.", "E-No extra words allowed on the Command line", 0},
  };
  for (const auto& r : rows) {
    vxbas1::reset();
    vxbas1::st.pgmaxotherwordscommandline = r.maxother;
    // Clearing the terminal text for each row keeps a message printed by an earlier row from
    // satisfying this one.
    term.clear();
    EXPECT_EQ(parse(r.args, r.kind), r.errmes) << r.args[0];
    EXPECT_TRUE(printed(r.printed)) << out();
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: VXPCML)")) << out();
  }
}

TEST_F(CommandLine, FileListWordsAreKeptUpToTheAllowedNumber) {
  // With one input file allowed, the second -in= is refused. The count is already 2 by then, so
  // after this error it is larger than the limit and must not be taken as the number of accepted
  // names.
  vxbas1::st.pgmaxallowedinfiles = 1;
  EXPECT_EQ(parse({"-in=\"My", "Data.har\"", "-in=b.har"}), "E-Too many -in=<filename> on the Command line");
  EXPECT_EQ(vxbas1::st.pgnuminfiles, 2);
  EXPECT_EQ(trimmed(vxbas1::st.pginfiles(1)), "My Data.har");  // the letter case of a quoted name stays
  EXPECT_TRUE(printed(" %% Found -in=b.har on the Command line")) << out();
}

TEST_F(CommandLine, LosMakesTheTemporaryLogLogOnlyAndTheTerminalSilent) {
  // The temporary log has to be open before the parse, because -los changes its mode during the
  // parse itself and not later in vxcbop.
  temporary_log();
  ASSERT_EQ(parse({"-los", "x.log"}), "");
  EXPECT_EQ(vxbas1::st.loncml, 1);
  EXPECT_EQ(trimmed(vxbas1::st.logfil), "x.log");
  vx::ftext e(70);
  char mode = ' ';
  int32_t unit = 0;
  // The mode is already 'l' here although vxcbop has not run.
  vxlog(mode, unit, e);
  EXPECT_EQ(mode, 'l');
  EXPECT_EQ(vxsil(e), 1);
  EXPECT_EQ(vxrun::col(8), 's');
  // Without a temporary log in mode "b" the request is an internal error.
  vxslog(0, 0, "n", e);
  // The same arguments now fail, since the log mode has been set to "n" and there is no "b" to
  // turn into 'l'.
  EXPECT_EQ(parse({"-los", "x.log"}), "E-Unexpected TLOGCH");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(CommandLine, TheLineIsKeptButNotAnalysedWhenTheDriverSaysSo) {
  // The joined line is stored before this flag takes effect, so a driver that does its own
  // analysis can still read it.
  vxbas1::st.donovxparsecommandline = 1;
  ASSERT_EQ(parse({"-log", "x.log", "word"}), "");
  EXPECT_EQ(trimmed(vxbas1::st.vxcommandline), "  -log x.log word");
  EXPECT_EQ(vxbas1::st.logcml, 0);
  EXPECT_EQ(vxbas1::st.pgnumotherwordscommandline, 0);
}

// The basic-options stage of start-up.
TEST_F(CommandLine, LogOnTheCommandLineOpensTheLogAndCopiesTheTemporaryLog) {
  temporary_log();
  vx::ftext e(70);
  vxto(" Shown before the log file was named.", e);
  ASSERT_EQ(parse({"-log", "run.log"}), "");
  // The first flag turns the general words into selections and the second suppresses the menu, so
  // no answers are needed.
  vxcbop("TEST PROGRAM", 1, 1, e);
  ASSERT_EQ(trimmed(e), "");
  // The file is made once the run knows every file it reads.
  EXPECT_FALSE(std::filesystem::exists("run.log"));
  vx::open_pending_log(e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_TRUE(printed(" (Processing command line options.)\n")) << out();
  EXPECT_TRUE(printed(" (Opening log file 'run.log')")) << out();
  EXPECT_TRUE(printed(" Sending output to a log file (and the terminal)\n")) << out();
  char mode = ' ';
  int32_t unit = 0;
  vxlog(mode, unit, e);
  EXPECT_EQ(mode, 'b');
  // The unit reported by vxlog has to be the one the options stage holds, otherwise later lines
  // would go to a different file.
  EXPECT_EQ(unit, vxbopts::st.logun);
  vxto(" Shown after.", e);
  // The log must hold text from before and after it was opened. Messages sent with one leading
  // blank are looked for with two.
  const std::string log = vxtest::read_file("run.log");
  EXPECT_NE(log.find(" This VORANEX log file was created"), std::string::npos) << log;
  EXPECT_NE(log.find("  Shown before the log file was named."), std::string::npos) << log;
  EXPECT_NE(log.find("  Shown after."), std::string::npos) << log;
  EXPECT_EQ(vxrec(e), 1);  // not in batch: recovery stays on
}

TEST_F(CommandLine, StiOnTheCommandLineTakesInputsFromTheFileInBatch) {
  // The file has to exist before vxcbop, which opens it; the parse merely records the name.
  make_file("job.sti", "first answer\n");
  temporary_log();
  ASSERT_EQ(parse({"-sti", "job.sti", "-lon", "%sti"}), "");
  vx::ftext e(70);
  vxcbop("TEST PROGRAM", 1, 1, e);
  ASSERT_EQ(trimmed(e), "");
  vx::open_pending_log(e);
  ASSERT_EQ(trimmed(e), "");
  // From the log-only mode on, the lines go to the log file only.
  EXPECT_TRUE(printed(" (Opening log file 'job.log')")) << out();
  EXPECT_FALSE(printed("Opening Stored-input file")) << out();
  char mode = ' ', sti = ' ';
  int32_t unit = 0;
  vxlog(mode, unit, e);
  EXPECT_EQ(mode, 'l');  // -lon with -sti: the log only
  vxsti(sti, unit, e);
  EXPECT_EQ(sti, 'u');
  // Reading answers from a file switches recovery off, since nobody is there to answer a repeated
  // question.
  EXPECT_EQ(vxrec(e), 0);
  vx::ftext line(80);
  // The next input comes from the first line of job.sti, which shows that the file is positioned
  // at its start and none of its lines was used up by the options stage.
  vxincs(line, e);
  EXPECT_EQ(trimmed(line), "first answer");
  const std::string log = vxtest::read_file("job.log");
  EXPECT_NE(log.find("  (Opening Stored-input file 'job.sti')"), std::string::npos) << log;
  EXPECT_NE(log.find("\n Taking inputs from a Stored-input file\n"), std::string::npos) << log;
  // The name came from the command line, so the question for it must not appear.
  EXPECT_EQ(log.find("STORED-INPUT FILE TO USE"), std::string::npos) << log;
}

TEST_F(CommandLine, AStoredInputFileThatCannotBeOpenedStopsTheRun) {
  temporary_log();
  // Parsing succeeds with a name that does not exist. The failure appears in vxcbop, where VXPBOP
  // and then VXCBOP each add a line to the error trace.
  ASSERT_EQ(parse({"-sti", "missing.sti"}), "");
  vx::ftext e(70);
  vxcbop("TEST PROGRAM", 1, 1, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: VXPBOP)")) << out();
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: VXCBOP)")) << out();
}

TEST_F(CommandLine, TheMenuSelectsDeselectsHelpsAndEndsWithABlankLine) {
  temporary_log();
  ASSERT_EQ(parse({}), "");
  // In order: select brief prompts, select keeping the temporary log in small letters, take that
  // back with "-", give an unknown option, ask for help, show the menu again, and finish with a
  // blank line.
  in.answers = {"BPR", "klg", "-klg", "xyz", "?rpt", "/", ""};
  vx::ftext e(70);
  vxcbop("TEST PROGRAM", 1, 0, e);
  ASSERT_EQ(trimmed(e), "");
  const std::string o = out();
  EXPECT_NE(o.find("                    VORANEX OPTIONS"), std::string::npos) << o;
  EXPECT_NE(o.find(" Brief prompts\n"), std::string::npos) << o;
  EXPECT_NE(o.find(" Keeping temporary log file\n"), std::string::npos) << o;
  EXPECT_NE(o.find(" Not keeping temporary log file\n"), std::string::npos) << o;
  EXPECT_NE(o.find(" Invalid option\n"), std::string::npos) << o;
  EXPECT_NE(o.find(" End of help - Returned to main menu"), std::string::npos) << o;
  // The menu was shown twice (at the start and after "/"), the second time
  // with BPR marked.
  const std::size_t second = o.rfind("OPTIONS");
  // The last heading must lie at another place than the first, which proves that the menu came up
  // more than once. Searching for the mark from there on keeps the first menu out of the check.
  ASSERT_NE(second, o.find("OPTIONS"));
  EXPECT_NE(o.find("--> BPR Brief prompts", second), std::string::npos) << o;
  EXPECT_EQ(vxfprt(e), 0);  // brief prompts applied
  EXPECT_EQ(vxrec(e), 1);
  // No log file chosen: the temporary log has ended.
  char mode = ' ';
  int32_t unit = 0;
  // Since -klg undid klg and no log was named, nothing keeps the temporary log open.
  vxlog(mode, unit, e);
  EXPECT_EQ(mode, 'n');
}

}  // namespace
