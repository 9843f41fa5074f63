// The options screen: the screen itself, every code of it and of the display
// options, option help, the Command-file choice and the fatal paths.
#include "command_file/options_screen.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "command_file/display_options.h"
#include "command_file/option_blocks.h"
#include "command_file/option_help.h"
#include "manual_refs/vxmanref.h"
#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/log_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

// Everything zgcop gives back through its arguments, preset to values it
// never writes so that a missing write shows.
struct results {
  int32_t ascpv = -9, scpvoc = -9, reqf = -9, kzero1 = -9, kzero2 = -9, cmfuse = -9, cmfunit = -9;
  int32_t dispall = -9, twall = -9, noelab = -9, drvflag = -9;
  int32_t noeq = -9, nodisp = -9, nowrite = -9, noupd = -9, nosim = -9, usema48 = -9;
  int32_t templog = -9, keeptlog = -9, noassert = -9, newton = -9, saveinit = -9;
  vx::ftext tworder{3, "???"};
  char echo = '?';
};

// Drives the dialogue with scripted answers and looks at the captured terminal lines. Settings
// that have a place in the option blocks are bound to the blocks themselves; the other arguments
// land in r.
class options_screen : public vxtest::in_temp_dir {
 protected:
  void SetUp() override {
    vxtest::in_temp_dir::SetUp();
    // The debug flags are shared by the whole program and the DEB case sets some of them. They are
    // cleared before and after a test, so that no test sees the flags of another.
    zgdebg::reset();
  }
  void TearDown() override {
    zgdebg::reset();
    vxtest::in_temp_dir::TearDown();
  }

  // Runs the screen with the given answers; returns ERRMES trimmed.
  std::string run(const std::vector<std::string>& answers, std::string_view caller = "zg") {
    // The answers are added to whatever is still queued. A test that runs the dialogue a second
    // time calls restart first, which empties the queue.
    for (const std::string& a : answers) in.answers.push_back(a);
    vx::ftext e(70);
    // The arguments follow the declaration of zgcop by position. Long stretches of them are
    // int32_t references, so a swap would compile and show up only as a wrong value in one of the
    // tests.
    zgcop(caller, r.ascpv, r.scpvoc, r.reqf, r.kzero1, r.kzero2, r.cmfuse, r.cmfunit, zgpf1::st.cputimes(),
          zgpf1::st.selxac(), zgpf1::st.reusepiv(), zgpf1::st.itrefine(), zgdspi::st.dspwid(), zgdspi::st.dsplpg(),
          zgdspi::st.decimals(), r.dispall, r.twall, r.tworder, zgpf1::st.warnsolve(), zgpf1::st.nsubint(),
          "TEST PROGRAM BANNER", zgdebg::st.debg, zgdspl::st.newpage(), zgdspl::st.omitident(), zgdspl::st.rows1d(),
          r.noelab, r.drvflag, r.noeq, r.nodisp, r.nowrite, r.noupd, r.nosim, r.echo, r.usema48, r.templog, r.keeptlog,
          r.noassert, r.newton, r.saveinit, e);
    return trimmed(e);
  }
  // Starts again from the state at load in a new directory.
  void restart() {
    // Calling the two hooks by hand gives one test several fresh starts. The terminal lines, the
    // queue and r are cleared as well, so that counts begin at 0 and a missing write shows again
    // in every round.
    TearDown();
    SetUp();
    term.clear();
    in.answers.clear();
    r = results{};
  }
  // The captured output from the first line that contains marker on.
  std::string from(std::string_view marker) const {
    const std::string o = out();
    const auto p = o.find(marker);
    // Goes back to the newline before the marker and starts after it. When the marker is on the
    // first line there is no such newline, and npos + 1 wraps to 0, the start of the output.
    return p == std::string::npos ? "" : o.substr(o.rfind('\n', p) + 1);
  }
  // The line is printed, and the next line that is not blank is a prompt.
  bool confirmed(const std::string& line) const {
    const auto& lines = term.lines;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      // The terminal puts a blank in front of the text. A match that no prompt follows does not
      // end the search, since the same line may come again later.
      if (lines[k] != " " + line) continue;
      std::size_t j = k + 1;
      while (j < lines.size() && vx::rtrim(lines[j]).empty()) ++j;
      // Running off the end of the output is no match: a confirmation has to be followed by a new
      // prompt.
      if (j < lines.size() && lines[j] == " Your selection >") return true;
    }
    return false;
  }
  int count(std::string_view what) const {
    const std::string o = out();
    int n = 0;
    // The search goes on one character after each hit, so overlapping matches would count as well.
    for (auto p = o.find(what); p != std::string::npos; p = o.find(what, p + 1)) ++n;
    return n;
  }
  results r;
};

// The screen with every option at its default: only IZ1 is marked.
const char* const main_screen_golden =
    "  \n"
    "  \n"
    "  ++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++\n"
    "  \n"
    "  \n"
    "                    ZEPLA-GENERATED PROGRAM OPTIONS\n"
    "               ( --> indicates those in effect )\n"
    "  \n"
    "       BAT Run in batch              STI Take inputs from a Stored-input file\n"
    "       BPR Brief prompts             SIF Store inputs on a file\n"
    "       LOG Output to log file        ASI Add to incomplete Stored-input file\n"
    "                                     CMF Take inputs from a Command file\n"
    "       EAA Echo all activity           SVX Select variables on XAC file (later)\n"
    "       CPU Report CPU times            RQF Required figures agreement (extrap)\n"
    "       NRP Don't reuse pivots        NIR Don't do solution iterative refinement\n"
    "                                 --> IZ1 Ignore zero coefficients in step 1\n"
    "                                     KZ2 Keep zero coefficients in steps 2,3 etc\n"
    "       NEQ Do no equations           NWE Don't warn how well equations solved\n"
    "       NDS Do no displays            SSI Several subintervals; extrap after each\n"
    "       NWR Do no writes              M28 Use MA28 routines (rather than MA48)\n"
    "       NAS Do no assertions          SUI Save updated formula(initial) data\n"
    "       NUD Do no final updates              Extra Options Screen\n"
    "       NSM Don't do simulation              --------------------\n"
    "       NWT Use Newton's method      DTO Display, Terminal/Text write Options\n"
    "       CR  Check-on-read options\n"
    "  \n"
    "  Select an option   :  <opt>      Deselect an option      : -<opt>\n"
    "  Help for an option : ?<opt>      Help on all options     : ??\n"
    "  Redisplay options  : /           Finish option selection : Carriage return\n"
    "  \n"
    " Your selection >\n";

// The display list with its defaults: only DPN is marked.
const char* const display_list_golden =
    "  \n"
    "  \n"
    "  ++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++\n"
    "  \n"
    "  \n"
    "               DISPLAY/TERMINAL/TEXT FILE OPTIONS\n"
    "               ( --> indicates those in effect )\n"
    "  \n"
    "  \n"
    "         DWS Displays, terminal writes at all steps of a multi-step sim\n"
    "         TWC Terminal writes in column order\n"
    "         DPW Change page width of display file\n"
    "         DPL Change page length of display file\n"
    "         DDC Change number of figures after decimal point in displays\n"
    "     --> DPN New page in display files only if needed\n"
    "         D1C In display files, show 1-dimensional array as a column\n"
    "         DOI In display files, omit \"identical\" row messages\n"
    "         NEL No element labels on ROW_ORDER or COL_ORDER text files\n"
    "  \n"
    "   Select an option   :  <opt>      Deselect an option      : -<opt>\n"
    "   Help for an option : ?<opt>      Help on all options     : ??\n"
    "   Redisplay options  : /           Return to other Options : Carriage return\n";

// A blank answer at the first prompt ends the dialogue, so the values are those that start writes,
// together with those that zgcop derives from the untouched menu.
TEST_F(options_screen, EmptyFirstAnswerGivesTheDefaults) {
  ASSERT_EQ(run({""}), "");
  const std::string golden = main_screen_golden;
  // Only the front of the output is compared, up to and including the first prompt.
  EXPECT_EQ(out().substr(0, golden.size()), golden);
  EXPECT_EQ(r.ascpv, 1);
  EXPECT_EQ(r.scpvoc, 0);
  EXPECT_EQ(r.reqf, 0);
  EXPECT_EQ(r.kzero1, 0);
  EXPECT_EQ(r.kzero2, 0);
  EXPECT_EQ(r.cmfuse, 0);
  EXPECT_EQ(r.cmfunit, 0);
  EXPECT_EQ(r.echo, ' ');
  EXPECT_EQ(zgpf1::st.nsubint(), 1);
  EXPECT_EQ(zgpf1::st.cputimes(), 0);
  EXPECT_EQ(zgpf1::st.selxac(), 0);
  EXPECT_EQ(zgpf1::st.reusepiv(), 1);
  EXPECT_EQ(zgpf1::st.itrefine(), 1);
  // This word is stored the other way round from its option, so the default nwe 0 shows as 1. In
  // the same way dpn 1 shows below as newpage 0, and d1c 0 as rows1d 1.
  EXPECT_EQ(zgpf1::st.warnsolve(), 1);
  // The page width and length are fetched by start through vxbnf1, so these two lines also hold
  // the library's defaults; the 6 decimals are set by start itself.
  EXPECT_EQ(zgdspi::st.dspwid(), 132);
  EXPECT_EQ(zgdspi::st.dsplpg(), 58);
  EXPECT_EQ(zgdspi::st.decimals(), 6);
  EXPECT_EQ(zgdspl::st.newpage(), 0);
  EXPECT_EQ(zgdspl::st.omitident(), 0);
  EXPECT_EQ(zgdspl::st.rows1d(), 1);
  EXPECT_EQ(zgchel::st.chel.str(), "wynn");
  EXPECT_EQ(r.dispall, 0);
  EXPECT_EQ(r.twall, 0);
  EXPECT_EQ(r.tworder.str(), "row");
  EXPECT_EQ(r.noelab, 0);
  EXPECT_EQ(r.drvflag, 0);
  // One sum tests five flags. A flag that was not written would still be -9, and the other four
  // could add at most 4, so the sum could not come to 0.
  EXPECT_EQ(r.noeq + r.nodisp + r.nowrite + r.noupd + r.nosim, 0);
  EXPECT_EQ(r.usema48, 1);
  EXPECT_EQ(r.templog, 1);
  EXPECT_EQ(r.keeptlog, 0);
  EXPECT_EQ(r.noassert + r.newton + r.saveinit, 0);
}

TEST_F(options_screen, DisplayListWithDefaults) {
  vx::ftext e(70);
  // The sixth number is the only 1, just as dpn is the only display option that starts at 1 in the
  // menu. The expected list therefore marks DPN alone.
  zgdxo1(0, 0, 0, 0, 0, 1, 0, 0, 0, e);
  EXPECT_EQ(vx::rtrim(e.view()), "");
  EXPECT_EQ(out(), display_list_golden);
}

// The caller is tested before anything is printed or read, so the error return names the routine
// and no title appears.
TEST_F(options_screen, UnexpectedCallerIsAnInternalError) {
  EXPECT_EQ(run({""}, "xx"), "E-Unexpected CALLER");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGCOP)"), std::string::npos);
  EXPECT_EQ(out().find("OPTIONS"), std::string::npos);
}

// Only the title depends on the caller here; the text is centred by the same leading blanks as the
// other one.
TEST_F(options_screen, KortixTitle) {
  ASSERT_EQ(run({""}, "kx"), "");
  EXPECT_NE(out().find("                    KORTIX OPTIONS\n"), std::string::npos);
}

// One answer (with any further answers it asks for), its confirmation and
// the state it leaves.
struct code_case {
  // Given without the blank answer that ends the main dialogue, which the loop adds. Codes that
  // ask for a value have it next, as in "rqf", "4".
  std::vector<std::string> answers;
  std::string confirmation;
  // Gets the arguments that run collected. Settings kept in the option blocks are read from there,
  // and those checks ignore the parameter.
  std::function<bool(const results&)> state;
};

TEST_F(options_screen, EveryCodeConfirmsAndSetsItsState) {
  // Compares six words at once, so a code that also disturbed a neighbour would fail. The defaults
  // in this order are 1, 0, 0, 1, 1, 1; "nir" changes only the fifth and expects 1, 0, 0, 1, 0, 1.
  const auto blocks = [](int nsubint, int cputimes, int selxac, int reusepiv, int itrefine, int warnsolve) {
    // The numbers are captured by value, because the check is called long after this function has
    // returned and its parameters are gone.
    return [=](const results&) {
      return zgpf1::st.nsubint() == nsubint && zgpf1::st.cputimes() == cputimes && zgpf1::st.selxac() == selxac &&
             zgpf1::st.reusepiv() == reusepiv && zgpf1::st.itrefine() == itrefine && zgpf1::st.warnsolve() == warnsolve;
    };
  };
  // The check-on-read letters are not an argument of zgcop, so these cases look at the shared
  // block.
  const auto chel = [](std::string letters) {
    return [=](const results&) { return zgchel::st.chel.str() == letters; };
  };
  // Many cases select an option and then deselect it, which shows that "-" really undoes the
  // choice. "CPU" and "cpux" show that letter case and characters after the third are ignored. The
  // display cases carry a blank answer of their own, which leaves the display dialogue; the one
  // added by the loop then leaves the main one.
  const code_case cases[] = {
      {{"-cmf"}, "Not taking inputs from a Command file", [](const results& x) { return x.cmfuse == 0; }},
      {{"eaa"}, "Echoing all activity", [](const results& x) { return x.echo == 'y'; }},
      {{"EAA", "-eaa"}, "Not echoing all activity", [](const results& x) { return x.echo == 'n'; }},
      {{"iz1"}, "Ignoring zero coefficients in step 1", [](const results& x) { return x.kzero1 == 0; }},
      {{"-iz1"}, "Not ignoring zero coefficients in step 1", [](const results& x) { return x.kzero1 == 1; }},
      {{"kz2"}, "Keeping zero coefficients in steps 2,3 etc", [](const results& x) { return x.kzero2 == 1; }},
      {{"kz2", "-kz2"},
       "Not keeping zero coefficients in steps 2,3 etc",
       [](const results& x) { return x.kzero2 == 0; }},
      {{"cpu"}, "Reporting CPU times", blocks(1, 1, 0, 1, 1, 1)},
      {{"CPU"}, "Reporting CPU times", blocks(1, 1, 0, 1, 1, 1)},
      {{"cpux"}, "Reporting CPU times", blocks(1, 1, 0, 1, 1, 1)},
      {{"cpu", "-cpu"}, "Not reporting CPU times", blocks(1, 0, 0, 1, 1, 1)},
      {{"svx"}, "Selecting variables on SLX file (later)", blocks(1, 0, 1, 1, 1, 1)},
      {{"svx", "-svx"}, "Not selecting variables on SLX file", blocks(1, 0, 0, 1, 1, 1)},
      {{"neq"}, "Not doing equations", [](const results& x) { return x.noeq == 1; }},
      {{"neq", "-neq"}, "Doing equations", [](const results& x) { return x.noeq == 0; }},
      {{"nds"}, "Not doing displays", [](const results& x) { return x.nodisp == 1; }},
      {{"-nds"}, "Doing displays", [](const results& x) { return x.nodisp == 0; }},
      {{"nwr"}, "Not doing writes", [](const results& x) { return x.nowrite == 1; }},
      {{"-nwr"}, "Doing writes", [](const results& x) { return x.nowrite == 0; }},
      {{"nud"}, "Not doing updates", [](const results& x) { return x.noupd == 1; }},
      {{"-nud"}, "Doing updates", [](const results& x) { return x.noupd == 0; }},
      {{"nsm"}, "Not doing simulation", [](const results& x) { return x.nosim == 1; }},
      {{"-nsm"}, "Doing simulation", [](const results& x) { return x.nosim == 0; }},
      {{"rqf", "4"}, "Default figures of accuracy changed", [](const results& x) { return x.reqf == 4; }},
      {{"rqf", "-3"}, "Default figures of accuracy changed", [](const results& x) { return x.reqf == 0; }},
      {{"rqf", "4", "-rqf"}, "Not changing default figures of accuracy", [](const results& x) { return x.reqf == 0; }},
      {{"nir"}, "Not doing iterative refinement", blocks(1, 0, 0, 1, 0, 1)},
      {{"nir", "-nir"}, "Doing iterative refinement", blocks(1, 0, 0, 1, 1, 1)},
      {{"nrp"}, "Not reusing pivots", blocks(1, 0, 0, 0, 1, 1)},
      {{"nrp", "-nrp"}, "Reusing pivots", blocks(1, 0, 0, 1, 1, 1)},
      {{"nwe"}, "Warnings will not be given re how well equations are solved", blocks(1, 0, 0, 1, 1, 0)},
      {{"nwe", "-nwe"}, "Warnings will be given re how well equations are solved", blocks(1, 0, 0, 1, 1, 1)},
      {{"ssi", "3"}, "More than one subinterval", blocks(3, 0, 0, 1, 1, 1)},
      {{"ssi", "1", "2"}, "More than one subinterval", blocks(2, 0, 0, 1, 1, 1)},  // 1 is asked again
      {{"ssi", "3", "-ssi"}, "Only one subinterval", blocks(1, 0, 0, 1, 1, 1)},
      {{"m28"}, "Will use MA28 routines to solve equations", [](const results& x) { return x.usema48 == 0; }},
      {{"m28", "-m28"}, "Will use MA48 routines to solve equations", [](const results& x) { return x.usema48 == 1; }},
      {{"nwt"}, "Will use Newton's method to solve equations", [](const results& x) { return x.newton == 1; }},
      {{"nwt", "-nwt"},
       "Will not use Newton's method to solve equations",
       [](const results& x) { return x.newton == 0; }},
      {{"nas"}, "Not checking assertions", [](const results& x) { return x.noassert == 1; }},
      {{"nas", "-nas"}, "Will check assertions", [](const results& x) { return x.noassert == 0; }},
      {{"sui"},
       "Saving updated values of data initialised via formula(initial)s",
       [](const results& x) { return x.saveinit == 1; }},
      {{"sui", "-sui"},
       "Not saving updated values of data initialised via formula(initial)s",
       [](const results& x) { return x.saveinit == 0; }},
      {{"crn"}, "Check-on-read turned off", chel("nnnn")},
      {{"crw"}, "Check-on-read discrepancies generate warnings", chel("wwwn")},
      {{"crf"}, "Check-on-read discrepancies are fatal", chel("yyyn")},
      {{"crf", "-crw"}, "Check-on-read reverts to the default checks", chel("wynn")},
      {{"crn", "-crn"}, "Check-on-read reverts to the default checks", chel("wynn")},
      {{"crw", "-crf"}, "Check-on-read reverts to the default checks", chel("wynn")},
      {{"deb", "2", "7 400"},
       "Debug options selected",
       [](const results&) { return zgdebg::st.debg(7) == 1 && zgdebg::st.debg(400) == 1 && zgdebg::st.debg(8) == 0; }},
      // The display options, through DTO.
      {{"dto", "dws", ""},
       "Doing displays and terminal writes at all steps",
       [](const results& x) { return x.dispall == 1 && x.twall == 1; }},
      {{"dto", "dws", "-dws", ""},
       "Not doing displays and terminal writes at all steps",
       [](const results& x) { return x.dispall == 0 && x.twall == 0; }},
      {{"dto", "twc", ""},
       "Terminal writes will be in column order",
       [](const results& x) { return x.tworder.str() == "col"; }},
      {{"dto", "twc", "-twc", ""},
       "Terminal writes will be in row order",
       [](const results& x) { return x.tworder.str() == "row"; }},
      {{"dto", "dpw", "70", ""},
       "Display page width changed to 70",
       [](const results&) { return zgdspi::st.dspwid() == 70; }},
      {{"dto", "dpw", "200", "-dpw", ""},
       "Resetting display page width to its default value of 132",
       [](const results&) { return zgdspi::st.dspwid() == 132; }},
      {{"dto", "dpl", "20", ""},
       "Display page length changed to 20",
       [](const results&) { return zgdspi::st.dsplpg() == 20; }},
      {{"dto", "dpl", "999", "-dpl", ""},
       "Resetting display page length to its default value of 58",
       [](const results&) { return zgdspi::st.dsplpg() == 58; }},
      {{"dto", "ddc", "0", ""},
       "Resetting number of figures after decimal point indisplays to 0",
       [](const results&) { return zgdspi::st.decimals() == 0; }},
      {{"dto", "ddc", "10", "-ddc", ""},
       "Resetting number of figures after decimal point in displays to 6",
       [](const results&) { return zgdspi::st.decimals() == 6; }},
      {{"dto", "dpn", ""},
       "Will start a new page on display file only when needed",
       [](const results&) { return zgdspl::st.newpage() == 0; }},
      {{"dto", "-dpn", ""},
       "Each coefficient displayed will start on a new page",
       [](const results&) { return zgdspl::st.newpage() == 1; }},
      {{"dto", "d1c", ""},
       "Any one dimensional array will be displayed as a column",
       [](const results&) { return zgdspl::st.rows1d() == 0; }},
      {{"dto", "-d1c", ""},
       "Any one dimensional array will be displayed as a row",
       [](const results&) { return zgdspl::st.rows1d() == 1; }},
      {{"dto", "doi", ""},
       "\"Identical\" messages will be not be given in displays",
       [](const results&) { return zgdspl::st.omitident() == 1; }},
      {{"dto", "doi", "-doi", ""},
       "\"Identical\" messages will be given in displays",
       [](const results&) { return zgdspl::st.omitident() == 0; }},
      {{"dto", "nel", ""},
       "Element labels will be not written onROW_ORDER or COL_ORDER text files",
       [](const results& x) { return x.noelab == 1; }},
      {{"dto", "nel", "-nel", ""},
       "Element labels will be written onROW_ORDER or COL_ORDER text files.",
       [](const results& x) { return x.noelab == 0; }},
  };
  for (const code_case& c : cases) {
    SCOPED_TRACE(c.answers.back() + " after " + c.answers.front());
    // Without a fresh start the lines of an earlier case would still be there, and an old
    // confirmation could satisfy the check for this one.
    restart();
    std::vector<std::string> answers = c.answers;
    // Ends the main dialogue. Without it the read after the last answer would report the end of
    // the input, and errmes would not be blank.
    answers.push_back("");
    ASSERT_EQ(run(answers), "");
    // The confirmation is the line before the next prompt.
    EXPECT_TRUE(confirmed(c.confirmation)) << out();
    EXPECT_TRUE(c.state(r));
    // Catches an answer on the way that was not recognised, which the last confirmation and the
    // final state alone might not show.
    EXPECT_EQ(count("Invalid option code"), 0);
  }
}

TEST_F(options_screen, InvalidCodesAreAskedAgainInAnInteractiveRun) {
  // "cp" is read as "cp " and "bogus" as "bog", and neither is a code. "-cr" and "-deb" fail
  // because these two codes are accepted only without the "-".
  for (const std::string answer : {"cp", "-cr", "-deb", "bogus", "?"}) {
    SCOPED_TRACE(answer);
    restart();
    if (answer == "?") {
      // "?" alone asks which help is wanted.
      ASSERT_EQ(run({"?", "   ", "xyz", ""}), "");
      // The blank answer to the help question is asked again, which makes two questions. "xyz"
      // then gets its message, and the last blank answer ends the main dialogue.
      EXPECT_EQ(count("Please enter help option"), 2);
      EXPECT_EQ(count(" Either 'xyz' is not an option or help is not available yet."), 1);
      continue;
    }
    ASSERT_EQ(run({answer, ""}), "");
    EXPECT_EQ(count("\n  Invalid option code\n"), 1);
    // The second prompt shows that the dialogue went on after the message; the blank answer was
    // given to that one.
    EXPECT_EQ(count("Your selection >"), 2);
  }
}

TEST_F(options_screen, CheckOnReadExplanation) {
  const std::string explanation =
      "  There are several options related to how check-on-read\n"
      "   discrepancies are treated.\n"
      "  \n"
      "  You can select these options directly from the main\n"
      "   options menu (even though they are not shown on it).\n"
      "  \n"
      "    Option      Meaning\n"
      "     CRN       No check-on-read (ie, turned off)\n"
      "     CRW       Check-on-read discrepancies generate warnings\n"
      "     CRF       Check-on-read discrepancies are fatal\n"
      "  \n";
  // All four lead to the same text: "?cr" and "?crn" are rewritten to "cr", and "CR" is put into
  // lower case before it is compared.
  for (const std::string answer : {"cr", "?cr", "?crn", "CR"}) {
    SCOPED_TRACE(answer);
    restart();
    ASSERT_EQ(run({answer, ""}), "");
    EXPECT_EQ(count("There are several options"), 1);
    EXPECT_NE(out().find(explanation), std::string::npos) << out();
    // Asking for the explanation chooses nothing, so the default letters are still in place.
    EXPECT_EQ(zgchel::st.chel.str(), "wynn");
    EXPECT_EQ(count("Invalid option code"), 0);
    // The explanation leads to the next prompt and not to a new screen, so the title is printed
    // only at the start.
    EXPECT_EQ(count("ZEPLA-GENERATED PROGRAM OPTIONS"), 1);
  }
}

TEST_F(options_screen, RedisplayAndDisplayOptionsShowTheScreenAgainButHelpDoesNot) {
  // The first blank answer leaves the display dialogue, and the second ends the main one.
  ASSERT_EQ(run({"/", "?eaa", "dto", "", ""}), "");
  EXPECT_EQ(count("ZEPLA-GENERATED PROGRAM OPTIONS"), 3);  // start, "/", after the display options
  EXPECT_EQ(count("DISPLAY/TERMINAL/TEXT FILE OPTIONS"), 1);
  // The help page has two blanks between code and title where the screen has one, so the three
  // screens do not add to this count.
  EXPECT_EQ(count(" EAA  Echo all activity "), 1);
  // The display choices are given back only at the end: the screen shows
  // the main options again after the display dialogue.
  EXPECT_NE(from("DISPLAY/TERMINAL/TEXT FILE OPTIONS").find("ZEPLA-GENERATED PROGRAM OPTIONS"), std::string::npos);
}

TEST_F(options_screen, MarkersFollowTheChoices) {
  ASSERT_EQ(run({"-iz1", "kz2", "eaa", "nrp", "crw", "rqf", "2", "/", ""}), "");
  // Takes the last screen, the one printed for "/" after all the choices. The first screen still
  // shows the defaults and would give the wrong marks.
  const std::string screen = out().substr(out().rfind("ZEPLA-GENERATED PROGRAM OPTIONS"));
  // IZ1 is marked by default, so blanks in the place of the arrow show that "-iz1" took the mark
  // away.
  EXPECT_NE(screen.find("                                     IZ1 Ignore"), std::string::npos);
  EXPECT_NE(screen.find("                                 --> KZ2 Keep"), std::string::npos);
  EXPECT_NE(screen.find("   --> EAA Echo all activity           SVX"), std::string::npos) << screen;
  // Both halves of one line are tested together: CPU was not chosen and stays bare, while RQF is
  // marked because reqf is 2 and not 0.
  EXPECT_NE(screen.find("       CPU Report CPU times      -->   RQF"), std::string::npos) << screen;
  EXPECT_NE(screen.find("   --> NRP Don't reuse pivots"), std::string::npos);
  // CR stands for all three check-on-read codes, so "crw" marks it although CRW has no line of its
  // own.
  EXPECT_NE(screen.find("   --> CR  Check-on-read options"), std::string::npos);
}

TEST_F(options_screen, DisplayOptionMarkersAndRanges) {
  // Out-of-range answers are asked again in an interactive run.
  ASSERT_EQ(run({"dto", "dpw", "69", "201", "150", "dpl", "19", "25", "ddc", "11", "3", "-dpn", "/", "", ""}), "");
  // Each of the three options refuses an answer before it takes one: 69 and 201 lie outside 70 to
  // 200, 19 is below 20, and 11 is above 10.
  EXPECT_EQ(zgdspi::st.dspwid(), 150);
  EXPECT_EQ(zgdspi::st.dsplpg(), 25);
  EXPECT_EQ(zgdspi::st.decimals(), 3);
  // newpage is 1 - dpn, so deselecting DPN turns it from 0 to 1.
  EXPECT_EQ(zgdspl::st.newpage(), 1);
  const std::string list = from("DISPLAY/TERMINAL/TEXT FILE OPTIONS\n");
  const std::string second = list.substr(list.find("DISPLAY", 10));
  // With the defaults only DPN is marked. Marks on DPW, DPL and DDC and a bare DPN can therefore
  // only come from a list printed after the changes.
  EXPECT_NE(second.find("     --> DPW Change page width"), std::string::npos) << second;
  EXPECT_NE(second.find("     --> DPL Change page length"), std::string::npos);
  EXPECT_NE(second.find("     --> DDC Change number"), std::string::npos);
  EXPECT_NE(second.find("         DPN New page"), std::string::npos);
  // The value quoted is the one in force before the change, here still the default.
  EXPECT_NE(out().find("  Please enter new page width (between 70 and 200).\n   (Current value is 132.)"),
            std::string::npos);
  EXPECT_NE(out().find("  Please enter number of figures after the decimal place (between 0 and 10).\n"
                       "   (Current value is 6.)"),
            std::string::npos);
}

TEST_F(options_screen, DisplayOptionsRefuseBasicOptionsAndGiveTheirHelp) {
  // BAT belongs to the main screen. The display dialogue takes neither the code nor the question
  // for its help, although both work one level up, while "?dpl" gets its page here.
  ASSERT_EQ(run({"dto", "bat", "?bat", "?dpl", "", ""}), "");
  EXPECT_EQ(count("\n  Invalid option code\n"), 1);
  EXPECT_EQ(count(" Either 'bat' is not an option or help is not available yet."), 1);
  EXPECT_EQ(count(" DPL  Change page length of display file "), 1);
  EXPECT_EQ(count("Page length can be greater than or equal to 20 lines."), 1);
}

TEST_F(options_screen, RetiredOptionsEndTheRun) {
  struct retired {
    std::string answer, errmes;
  };
  // The answers with and without "-" end in the same way, because the retired codes are refused
  // before the sign is looked at.
  for (const retired& c :
       {retired{"nax", "E-Option NAX no longer supported"}, retired{"-nax", "E-Option NAX no longer supported"},
        retired{"nsc", "E-Options NSC/NSE no longer available"},
        retired{"-nse", "E-Options NSC/NSE no longer available"}}) {
    SCOPED_TRACE(c.answer);
    restart();
    EXPECT_EQ(run({c.answer, ""}), c.errmes);
    EXPECT_EQ(count("(ERROR RETURN FROM ROUTINE: ZGCOP)"), 1);
    // Only NSC and NSE print the reference to the manual before they fail. "nax" contains no "ns"
    // and so skips this check.
    if (c.answer.find("ns") != std::string::npos) {
      EXPECT_NE(out().find("  %% The options NSC and NSE are no longer available.\n"
                           "  See section 14.4 of the Release 8 version of VXK-3."),
                std::string::npos)
          << out();
    }
  }
}

TEST_F(options_screen, InvalidCodeIsFatalInBatch) {
  // "bat" is carried out as a basic option and switches batch on, so the wrong code after it ends
  // the run, where an interactive run would ask again. The blank answer is not reached.
  EXPECT_EQ(run({"bat", "cp", ""}), "E-Unexpected input in non-recovery mode");
  EXPECT_EQ(count("\n  Invalid option code\n"), 1);
  restart();
  // The batch setting is passed down to the display dialogue, which applies the same rule and
  // reports the error under its own routine name.
  EXPECT_EQ(run({"bat", "dto", "xyz", ""}), "E-Unexpected input in non-recovery mode");
  EXPECT_EQ(count("(ERROR RETURN FROM ROUTINE: ZGCXO1)"), 1);
}

TEST_F(options_screen, EndOfInputEndsTheRun) {
  // No empty answer ever comes: the dialogue must not ask for ever.
  EXPECT_EQ(run({"cp", "cp"}), "E--END OF FILE DURING READ");
  // Both wrong codes are still answered; the error comes from the third read, which finds the
  // queue empty.
  EXPECT_EQ(count("Invalid option code"), 2);
  restart();
  // The same holds one level down: the read that fails belongs to the display dialogue, and the
  // main dialogue stops on the error it gets back.
  EXPECT_EQ(run({"dto", "xx"}), "E--END OF FILE DURING READ");
  EXPECT_EQ(count("(ERROR RETURN FROM ROUTINE: ZGCXO1)"), 1);
}

TEST_F(options_screen, CommandFileChosenOnTheScreen) {
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before the dialogue tries to open it.
  std::ofstream("run.cmf") << "method = euler ;\n";
  // The first name cannot be opened, "y" agrees to another try, and the second name works. "neq"
  // is queued only to show that nothing more is read.
  ASSERT_EQ(run({"cmf", "nofile.cmf", "y", "run.cmf", "neq"}), "");
  EXPECT_EQ(r.cmfuse, 1);
  EXPECT_GT(r.cmfunit, 0);
  // The name that was opened in the end is kept, not the one that failed.
  EXPECT_EQ(vx::rtrim(vxbas1::st.cmdfil.view()), "run.cmf");
  EXPECT_NE(out().find(" Command file to use"), std::string::npos);
  EXPECT_NE(out().find(" (Taking inputs from a command file.)"), std::string::npos);
  // The dialogue ends with the Command file: "neq" is never read.
  EXPECT_EQ(r.noeq, 0);
  // One answer left over is the "neq" that the dialogue did not take.
  EXPECT_EQ(in.answers.size(), 1u);
  vx::ftext e(70);
  // The library agrees with the arguments: a Command file is in use, and recovery from bad input
  // is off.
  EXPECT_EQ(vxcmdf(e), 1);
  EXPECT_EQ(vxrec(e), 0);
}

TEST_F(options_screen, CommandFileThatCannotBeOpenedIsNoErrorInAnInteractiveRun) {
  // "n" declines another name. The message is then shown like a confirmation, and the blank answer
  // ends the dialogue in the usual way with errmes blank.
  ASSERT_EQ(run({"cmf", "missing.cmf", "n", ""}), "");
  EXPECT_EQ(r.cmfuse, 0);
  // The unit taken for the attempt was given back, and the argument was set to 0 again.
  EXPECT_EQ(r.cmfunit, 0);
  EXPECT_NE(out().find("\n Unable to open Command file\n"), std::string::npos);
}

TEST_F(options_screen, LogThenCommandFileAsksTerminalOrLogFirst) {
  std::ofstream("run.cmf") << "method = euler ;\n";
  // Start-up has the temporary log running.
  vx::ftext e(70);
  vxtlog("TEST PROGRAM BANNER", e);
  ASSERT_EQ(vx::rtrim(e.view()), "");
  // "log" and its file name switch the log on, which is what makes "cmf" ask where output goes.
  // "l" answers that question, and only then is the Command file's name read.
  ASSERT_EQ(run({"log", "run.log", "cmf", "l", "run.cmf"}), "") << out();
  // The flag starts at 1 when no log is chosen beforehand, so the 0 is the effect of "log".
  EXPECT_EQ(r.templog, 0);
  EXPECT_EQ(r.cmfuse, 1);
  const std::string o = out();
  const auto question = o.find("  or just to the log file  [L]?  ([B] is the default)");
  const auto name = o.rfind(" Command file to use");
  ASSERT_NE(question, std::string::npos) << o;
  ASSERT_NE(name, std::string::npos);
  // Were the name asked for first, "l" would be taken as the file name.
  EXPECT_LT(question, name);
  char mode = ' ';
  int32_t unit = 0;
  // Reads back the mode now in force, to show that the answer "l" reached the log and was not
  // merely accepted.
  vxlog(mode, unit, e);
  EXPECT_EQ(mode, 'l');
}

TEST_F(options_screen, CommandFileFromTheCommandLine) {
  std::ofstream("given.cmf") << "method = euler ;\n";
  // These two fields are what the dialogue looks at to learn that a Command file was named on the
  // command line, so the test sets them directly.
  vxbas1::st.cmfcml = 1;
  vxbas1::st.cmdfil = std::string_view("given.cmf");
  // With no answers queued, a single read would end in the end-of-file error. A blank errmes
  // therefore shows that nothing was asked.
  ASSERT_EQ(run({}), "");
  EXPECT_EQ(r.cmfuse, 1);
  EXPECT_EQ(count("ZEPLA-GENERATED PROGRAM OPTIONS"), 1);
  EXPECT_EQ(count("Your selection >"), 0);
  EXPECT_EQ(count("Command file to use"), 0);
  EXPECT_NE(out().find("\n  (Taking inputs from a command file.)\n"), std::string::npos) << out();

  restart();
  // restart puts the state back to that at load, so both fields have to be set again.
  vxbas1::st.cmfcml = 1;
  vxbas1::st.cmdfil = std::string_view("absent.cmf");
  // The same failure that only gives a message at the terminal is an error here, since no other
  // name can be asked for.
  EXPECT_EQ(run({}), "E-Unable to open Command file");
  EXPECT_EQ(r.cmfunit, 0);
}

// Help: each code gives its entry (by heading) and its number of lines.
struct help_case {
  std::string code;
  int entry;  // position in the table of help pages
  int lines;  // lines of the page
};

TEST_F(options_screen, HelpEntriesAndTheirLengths) {
  // Twenty-one codes share fifteen pages: NSM, NAS, NEQ, NDS, NWR and NUD all lead to page 4, and
  // IZ1 and KZ2 to page 7. The pages are counted from 1.
  const help_case cases[] = {
      {"eaa", 1, 18}, {"cpu", 2, 12},  {"cmf", 3, 22},  {"nsm", 4, 15},  {"nas", 4, 15},  {"neq", 4, 15},
      {"nds", 4, 15}, {"nwr", 4, 15},  {"nud", 4, 15},  {"nir", 5, 15},  {"nrp", 6, 17},  {"iz1", 7, 20},
      {"kz2", 7, 20}, {"rqf", 8, 18},  {"svx", 9, 21},  {"nwe", 10, 15}, {"ssi", 11, 16}, {"dto", 12, 10},
      {"m28", 13, 9}, {"sui", 14, 16}, {"nwt", 15, 12},
  };
  const auto& entries = vx::option_help_entries();
  ASSERT_EQ(entries.size(), 15u);
  for (const help_case& c : cases) {
    SCOPED_TRACE(c.code);
    restart();
    vx::ftext e(70), code(3);
    zghop("zg", c.code, 3, code, e);
    ASSERT_EQ(vx::rtrim(e.view()), "");
    const vx::help_entry& entry = vx::at1(entries, c.entry);
    EXPECT_TRUE(entry.asks(c.code));
    EXPECT_EQ(entry.lines(), c.lines);
    // Help on a single code prints its page and nothing else, so the terminal holds exactly as
    // many lines as the page.
    ASSERT_EQ(static_cast<int>(term.lines.size()), c.lines);
    // The heading is on the second line of the page, index 1, with two blanks between code and
    // title.
    EXPECT_NE(term.lines[1].find(" " + std::string(entry.head) + "  " + std::string(entry.title) + " "),
              std::string::npos);
  }
}

TEST_F(options_screen, HelpReferenceLinesComeFromTheManualReferences) {
  vx::ftext e(70), code(3), l1(79), l2(79);
  int32_t n1 = 0, n2 = 0;
  // Fetches the two reference lines from the source that the page should use, so the test does not
  // depend on how the reference is worded.
  vxmanref::manrefr2l("vxk3.12.5", " ", 67, 11, l1, n1, 12, l2, n2, e);
  ASSERT_EQ(vx::rtrim(e.view()), "");
  zghop("zg", "kz2", 3, code, e);
  ASSERT_EQ(vx::rtrim(e.view()), "");
  ASSERT_EQ(term.lines.size(), 20u);
  EXPECT_EQ(term.lines[7], " " + trimmed(l1));
  // Trailing blanks are cut on both sides, because an empty second line would otherwise leave a
  // single blank in the expected text.
  EXPECT_EQ(vx::rtrim(term.lines[8]), vx::rtrim(" " + trimmed(l2)));
  EXPECT_EQ(term.lines[3], "            Zero coefficients in this context are coefficients");
}

TEST_F(options_screen, HelpOfOtherCodes) {
  vx::ftext e(70), code(3);
  // "deb" and "nax" are codes that the screen itself recognises, but they have no help page and
  // get the same reply as an unknown code.
  for (const std::string c : {"xyz", "deb", "nax"}) {
    term.clear();
    zghop("zg", c, 3, code, e);
    ASSERT_EQ(vx::rtrim(e.view()), "");
    EXPECT_EQ(out(), "  Either '" + c + "' is not an option or help is not available yet.\n");
  }
  // A basic option's help comes from the basic options.
  term.clear();
  zghop("zg", "bat", 3, code, e);
  ASSERT_EQ(vx::rtrim(e.view()), "");
  EXPECT_NE(out().find("BAT"), std::string::npos);
  EXPECT_EQ(out().find("is not an option"), std::string::npos);
  // NSC and NSE end the run after the manual reference.
  term.clear();
  zghop("zg", "nsc", 3, code, e);
  // Asking for help on a retired code is an error as well, and here it is reported under the name
  // of the help routine.
  EXPECT_EQ(vx::rtrim(e.view()), "E-Options NSC/NSE no longer available");
  EXPECT_NE(out().find("  %% The options NSC and NSE are no longer available."), std::string::npos);
  EXPECT_EQ(count("(ERROR RETURN FROM ROUTINE: ZGHOP)"), 1);
}

TEST_F(options_screen, HelpOnAllOptions) {
  // A blank answer at every page break: all fifteen pages, then the basic
  // options' help.
  std::vector<std::string> answers = {"??"};
  for (int k = 0; k < 15; ++k) answers.push_back(" ");
  for (int k = 0; k < 40; ++k) answers.push_back("");
  answers.push_back("q");  // stops the basic options' help
  answers.push_back("");
  ASSERT_EQ(run(answers), "");
  for (const vx::help_entry& entry : vx::option_help_entries())
    EXPECT_EQ(count(" " + std::string(entry.head) + "  " + std::string(entry.title) + " "), 1) << entry.head;
  // The fifteen pages of the program's own options give one break each, so the sixteenth has to
  // come from the basic options.
  EXPECT_GE(count("Enter <Carriage Return> to continue HELP information"), 16);
  EXPECT_NE(out().find("STI"), out().rfind("STI"));  // the basic options' pages follow
  // BAT also stands in the screen at the top, so the last place is taken: the page for it has to
  // come after the last page of the program's own options.
  EXPECT_LT(out().find(" NWT  Use Newton's method "), out().rfind(" BAT "));

  // A stop answer at the first break ends the help at once.
  restart();
  ASSERT_EQ(run({"??", "x", ""}), "");
  EXPECT_EQ(count(" EAA  Echo all activity "), 1);
  EXPECT_EQ(count(" CPU  Report CPU times "), 0);
  EXPECT_EQ(count("Enter <Carriage Return> to continue HELP information"), 1);
  // The stop answer ends only the help. The main dialogue prompts once more, and the blank answer
  // goes to that prompt.
  EXPECT_EQ(count("Your selection >"), 2);
}

TEST_F(options_screen, DisplayHelpOnAll) {
  vx::ftext e(70), code(3);
  // One blank answer for each of the nine pages. The empty queue tested below shows that there is
  // a break after every page, the last one included.
  in.answers = {"", "", "", "", "", "", "", "", ""};
  zghxo1("?", 3, code, e);
  ASSERT_EQ(vx::rtrim(e.view()), "");
  for (const std::string h : {" DPW  Change page width", " DPL  ", " DDC  ", " DWS  ", " TWC  ", " DPN  ", " D1C  ",
                              " DOI  ", " NEL  No element labels"})
    EXPECT_EQ(count(h), 1) << h;
  EXPECT_EQ(count("Enter <Carriage Return> to continue HELP information"), 9);
  EXPECT_TRUE(in.answers.empty());
  // One code: its page only, with the manual reference lines.
  term.clear();
  zghxo1("twc", 3, code, e);
  ASSERT_EQ(vx::rtrim(e.view()), "");
  // Eleven lines for one page, with no break question after it.
  EXPECT_EQ(term.lines.size(), 11u);
}

}  // namespace
