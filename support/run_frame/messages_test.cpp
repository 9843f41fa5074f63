/*
 * Checks the message engine and the line writers by comparing exact output lines, error texts and
 * trace lines. Terminal output is captured by the fixture and read through out() or term.lines,
 * while file output goes to temporary units and is read back from disk. Most expected terminal
 * lines start with one blank that is not in the format, because the terminal engine writes kind
 * "x". Tests that send several messages clear the captured lines in between or search within them.
 * The stop of the run is tested in a child process.
 */
#include "run_frame/messages.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "run_frame/errors.h"
#include "run_frame/fault_points.h"
#include "run_frame/stop.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using Engine = vxtest::fresh;

// One message and its expected terminal output. The table leaves out the second and third text,
// the second integer and the reals, which the test fills with blanks and zeros.
struct golden {
  const char* name;
  std::string f1, f2, f3;
  std::string t1;
  int32_t i1;
  std::string expected;  // terminal lines, each ending "\n"
};

std::string rep(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// 120 characters with a blank at every tenth. At width 79 the last blank that fits is character
// 70, so the first line shows 69 characters and the remaining 50 show 49, their closing blank
// being dropped.
const std::string words120 = rep("abcdefghi ", 12);

// Backslashes are doubled for C++, so "\\n" reaches the engine as the two characters of its
// escape. Unused parts are "\\x", since an empty part would be an error.
std::vector<golden> terminal_cases() {
  return {
      {"BlankLineThenMessage", "\\n \\%\\% Unable to allocate sufficient memory.", "\\x", "\\x", " ", 0,
       "  \n  %% Unable to allocate sufficient memory.\n"},
      {"Literal79FitsOneLine", std::string(79, 'a'), "\\x", "\\x", " ", 0, " " + std::string(79, 'a') + "\n"},
      {"Literal80WithoutBlanks", std::string(80, 'a'), "\\x", "\\x", " ", 0, " " + std::string(79, 'a') + "\n a\n"},
      {"Literal120WithoutBlanks", std::string(120, 'b'), "\\x", "\\x", " ", 0,
       " " + std::string(79, 'b') + "\n " + std::string(41, 'b') + "\n"},
      {"Literal120WithBlanksCutsAtLastBlank", words120, "\\x", "\\x", " ", 0,
       " " + words120.substr(0, 69) + "\n " + words120.substr(70, 49) + "\n"},
      {"BreakPointMovesTextWithValue", "Value is \\b'%t'.", "\\x", "\\x", std::string(75, 'v'), 0,
       " Value is\n '" + std::string(75, 'v') + "'.\n"},
      {"NewLinesAtBothEnds", "\\nabc\\n", "\\x", "\\x", " ", 0, "  \n abc\n  \n"},
      {"CommentFlagCarriesToNextLine", "!abc\\ndef", "\\x", "\\x", " ", 0, " !abc\n  !def\n"},
      {"LongCommentContinuesWithBang", "!" + words120, "\\x", "\\x", " ", 0,
       " !" + words120.substr(0, 69) + "\n !" + words120.substr(70, 49) + "\n"},
      {"AllBlankTextGivesOneBlank", "[%t]", "\\x", "\\x", "    ", 0, " [ ]\n"},
      {"SKeepsTrailingBlanks", "[%s]", "\\x", "\\x", "ab        ", 0, " [ab        ]\n"},
      {"IntegersAndEscapes", "%i \\\\ \\% end", "\\x", "\\x", " ", -42, " -42 \\ % end\n"},
      {"EveryIntegerHasItsDigits", "[%i]", "\\x", "\\x", " ", std::numeric_limits<int32_t>::min(), " [-2147483648]\n"},
      {"LargestInteger", "[%i]", "\\x", "\\x", " ", std::numeric_limits<int32_t>::max(), " [2147483647]\n"},
      {"TabIsShownAsQuestionMark", "a\\tb", "\\x", "\\x", " ", 0,
       " a?b\n [[1 control characters replaced in above by ?]]\n"},
      {"PartsJoinOnOneLine", "one ", "two ", "three", " ", 0, " one two three\n"},
      {"EmptyMessageIsOneBlankLine", "\\x", "\\x", "\\x", " ", 0, "  \n"},
      {"FormFeed", "ab\\fcd", "\\x", "\\x", " ", 0, " ab\n?\n cd\n [[1 control characters replaced in above by ?]]\n"},
  };
}

TEST_F(Engine, TerminalGoldenTable) {
  for (const auto& c : terminal_cases()) {
    term.clear();
    vx::ftext e(70);
    // ERRMES is new for each case, because an error left in it would stop the run at the next
    // call.
    vxtog("t", 0, c.f1, c.f2, c.f3, c.t1, " ", " ", c.i1, 0, 0.0f, 0.0f, e);
    EXPECT_EQ(e.str(), vxtest::blank_errmes) << c.name;
    EXPECT_EQ(out(), c.expected) << c.name;
  }
}

TEST_F(Engine, RealLayout) {
  // Values of 0.5 and 12345678 print in fixed form, 0.02 and 1.5e9 with an exponent. As a float
  // 99999999 rounds to 100000000, so it prints as 1.00000000E+08.
  const std::pair<float, const char*> cases[] = {
      {1.0f, "1.0000000"},
      {0.001f, "1.00000000E-03"},
      {-2.5e8f, "-2.50000000E+08"},
      {0.0f, "0.0000000"},
      {12345678.0f, "12345678."},
      {0.5f, "0.50000000"},
      {123.456f, "123.45600"},
      {0.02f, "2.00000000E-02"},
      {1.5e9f, "1.50000000E+09"},
      {99999999.0f, "1.00000000E+08"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const auto& [r, text] : cases) {
    term.clear();
    vx::ftext e(70);
    vxto2r("[%r]", "\\x", " ", " ", r, 0.0f, e);
    EXPECT_EQ(out(), std::string(" [") + text + "]\n") << text;
  }
}

TEST_F(Engine, TwoRealsInOrder) {
  vx::ftext e(70);
  // The second "%r" stands in another part and still takes the second real, as the counters run on
  // across parts.
  vxto2rb("%r and ", "%r", 1.0f, 2.0f, e);
  EXPECT_EQ(out(), " 1.0000000 and 2.0000000\n");
}

TEST_F(Engine, TrailingBlankPieceGivesAnExtraLineWhenTheLastLineIsFull) {
  vx::ftext e(70);
  // vxto2rb passes a blank as its third part. The 79 characters fill the line, so the blank needs
  // column 80 and becomes a line of its own, shown as two blanks with the one from kind "x".
  vxto2rb(std::string(79, 'z'), "\\x", 0.0f, 0.0f, e);
  EXPECT_EQ(out(), " " + std::string(79, 'z') + "\n  \n");
}

TEST_F(Engine, FileDestinationsUseTheUnitWidthWithoutLeadingBlank) {
  std::string path;
  const int32_t unit = vxtest::temp_unit(path);
  vx::ftext e(70), d(6);
  // vxuni2 is given a copy, so that UNIT keeps the number for the calls below.
  int32_t u = unit;
  vxuni2("w40", u, d, e);
  // One call, two layouts: the terminal breaks at 79 into two lines, the file at 40 into three. In
  // the file each cut falls right after a blank, leaving 39 characters and no leading blank.
  vxtog("b", unit, words120, "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, e);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_EQ(out(), " " + words120.substr(0, 69) + "\n " + words120.substr(70, 49) + "\n");
  EXPECT_EQ(vxtest::read_file(path),
            words120.substr(0, 39) + "\n" + words120.substr(40, 39) + "\n" + words120.substr(80, 39) + "\n");

  // "u" with a unit writes the file only; a tab stays a tab there and no
  // note follows.
  term.clear();
  vxtog("u", unit, "x\\ty", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, e);
  EXPECT_EQ(out(), "");
  // Searched for and not compared whole, since the file still has the three lines written before.
  EXPECT_NE(vxtest::read_file(path).find("x\ty\n"), std::string::npos);

  // "u" with unit 0 is the terminal.
  vxtog("u", 0, "to terminal", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, e);
  EXPECT_EQ(out(), " to terminal\n");
  std::remove(path.c_str());
}

TEST_F(Engine, LogModeSendsTerminalLinesToTheLog) {
  std::string path;
  const int32_t unit = vxtest::temp_unit(path);
  vx::ftext e(70);
  // Mode "l" sends terminal lines to the log alone, "b" to both. The log lines keep the leading
  // blank of kind "x", unlike lines written to a file unit by "f" or "u".
  vxslog(1, unit, "l", e);
  vxto("only in the log", e);
  EXPECT_EQ(out(), "");
  vxslog(1, unit, "b", e);
  vxto("in both", e);
  EXPECT_EQ(out(), " in both\n");
  EXPECT_EQ(vxtest::read_file(path), " only in the log\n in both\n");
  std::remove(path.c_str());
}

TEST_F(Engine, InternalErrorsSetTheirMessageAndTheFlag) {
  // Each format fails in its own way with two integers, two reals and three texts on hand.
  // "%s%t%s%t" fails at the fourth directive because both kinds draw on the same texts.
  const std::pair<std::string, const char*> cases[] = {
      {"", "E - Error in format message"},      {"abc\\", "E Missing escape character"},
      {"\\q", "E Error in escape character"},   {"abc%", "E Missing percent character"},
      {"%q", "E - Error in percent character"}, {"%i%i%i", "E - Too many integer strings"},
      {"%r%r%r", "E - Too many real strings"},  {"%s%t%s%t", "E -Too many character strings"},
  };
  for (const auto& [fmt, msg] : cases) {
    // Cleared for each case, so that the 1 found below comes from this case.
    vxbas1::st.vxinternalerroroccurred = 0;
    term.clear();
    vx::ftext e(70);
    vxtog("t", 0, fmt, "\\x", "\\x", "a", "b", "c", 1, 2, 1.0f, 2.0f, e);
    EXPECT_EQ(trimmed(e), msg) << fmt;
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1) << fmt;
    EXPECT_EQ(term.lines.back(), "   (" + std::string(msg) + ")") << fmt;
  }
}

TEST_F(Engine, PendingTextIsWrittenBeforeAnInternalError) {
  vx::ftext e(70);
  vxto("before %q", e);
  ASSERT_GE(term.lines.size(), 2u);
  // The text before the bad directive is still pending when the error is found, and comes out
  // ahead of the report.
  EXPECT_EQ(term.lines[0], " before");
}

TEST_F(Engine, WidthProblemsOfTheUnit) {
  std::string path;
  const int32_t unit = vxtest::temp_unit(path);
  vx::ftext e(70), d(6);
  int32_t u = unit;
  // A width of 0 is accepted here and refused only by vxtog, before an engine is started.
  vxuni2("w0", u, d, e);
  vxtog("f", unit, "x", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, e);
  EXPECT_EQ(trimmed(e), "E Output width not positive integer");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  vx::ftext e2(70);
  // With "b" unit 0 does not stand for the terminal, so the width lookup fails.
  vxtog("b", 0, "x", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, e2);
  EXPECT_EQ(trimmed(e2), "E - LUNIT does not exist");
  EXPECT_EQ(term.lines.back(), "   (ERROR RETURN FROM ROUTINE: VXTOG )");
  std::remove(path.c_str());
}

TEST_F(Engine, LineWritersCheckTheirArguments) {
  vx::ftext e(70);
  vxtow("q", 0, "x", "abc", e);
  EXPECT_EQ(trimmed(e), "E-Unexpected ACT");
  vx::ftext e2(70);
  vxtow("t", 0, "z", "abc", e2);
  EXPECT_EQ(trimmed(e2), "E-Unexpected SPACE");
  vx::ftext e3(70);
  int32_t unit = 0;
  // A unit fresh from the pool has no file yet, which vxtow finds out before it writes.
  vxunit("new", unit, e3);
  vxtow("f", unit, "a", "abc", e3);
  EXPECT_EQ(trimmed(e3), "E-No file connected to unit");
}

TEST_F(Engine, WrappersAddTheirOwnTraceNames) {
  vx::ftext e(70);
  vxto("%q", e);
  // The trace grows outwards from the engine, so the wrapper's name is the last line.
  EXPECT_EQ(term.lines.back(), "   (ERROR RETURN FROM ROUTINE: VXTO  )");
  vx::ftext e2(70);
  vxtol("FLAG", 1, e2);
  vxtol("FLAG", 0, e2);
  // Two blanks come before the name: one from kind "x" and one from the format in vxtol. The
  // output still holds the earlier trace, hence the search.
  EXPECT_NE(out().find("  FLAG is true\n  FLAG is false\n"), std::string::npos);
}

TEST_F(Engine, TimeStamp) {
  vx::ftext stamp(40), e(70);
  vxtdc(stamp, e);
  EXPECT_EQ(trimmed(stamp), "at 14:03:09 on 05-JUN-2013");
  // 30 characters would hold the stamp of 26, but fewer than 40 are refused.
  vx::ftext small(30);
  vxtdc(small, e);
  EXPECT_EQ(trimmed(e), "E-LEN(TMDATE) problem");
}

TEST_F(Engine, PrintsLinesOfATextArray) {
  vx::TextArr lines(3, 8);
  lines(1).set("one");
  lines(2).set("two");
  lines(3).set("three");
  vx::ftext e(70);
  vxtoac("t", 0, 3, lines, 2, 2, e);
  EXPECT_EQ(out(), " two\n three\n");
  vxtoac("t", 0, 3, lines, 2, 3, e);
  EXPECT_EQ(trimmed(e), "E--TYPE: 1  POSITION: 130");
}

// Lines written straight to a file unit are those the engine writes for
// "%t": trailing blanks dropped, one blank for a blank line; a line that
// does not fit, an empty one, the terminal or a unit without a file go
// through the engine.  A failed write is reported as the engine reports it.
TEST_F(Engine, DirectLinesAsTheEngineWritesThem) {
  std::string p1, p2;
  // The first unit gets each line from the engine and the second from direct_line or put_line;
  // both have width 20, so the files must end up equal.
  const int32_t u1 = vxtest::temp_unit(p1), u2 = vxtest::temp_unit(p2);
  vx::ftext e(70), d(6);
  for (int32_t u : {u1, u2}) {
    int32_t w = u;
    vxuni2("w20", w, d, e);
  }
  // The lengths lie around the width of 20: the y line fits once its blanks are dropped, the z
  // line is one too long. The form feed here is a character of the text and not an escape, so it
  // is written like other text.
  const std::string lines[] = {"abc",
                               "  leading blanks",
                               "trailing blanks     ",
                               std::string(20, 'x'),
                               std::string(20, 'y') + "   ",
                               std::string(21, 'z'),
                               "words that need to be broken here",
                               "     ",
                               "",
                               "\f",
                               "a\tb"};
  for (const std::string& line : lines) {
    vxtog("u", u1, "%t", "\\x", "\\x", line, " ", " ", 0, 0, 0.0f, 0.0f, e);
    const bool direct = vx::direct_line(u2, line, e);
    // A line of blanks counts as direct, since one blank of it is written; an empty line does not.
    EXPECT_EQ(direct, !line.empty() && vx::rtrim(line).size() <= 20) << line;
    if (!direct) vx::put_line(u2, line, e);
  }
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(vxtest::read_file(p2), vxtest::read_file(p1));
  // The blank line must be in the file as a single blank, which also shows that kind "a" adds
  // none.
  EXPECT_NE(vxtest::read_file(p1).find("\n \n"), std::string::npos);

  // Not for the terminal, a unit outside the pool, or a unit without a file.
  EXPECT_FALSE(vx::direct_line(0, "abc", e));
  EXPECT_FALSE(vx::direct_line(7, "abc", e));
  int32_t spare = 0;
  vxunit("new", spare, e);
  EXPECT_FALSE(vx::direct_line(spare, "abc", e));
  // put_line falls back on the engine here, and the missing file is then reported as an error
  // where direct_line just answered false.
  vx::put_line(spare, "abc", e);
  EXPECT_EQ(trimmed(e), "E-No file connected to unit");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  // A failed write: the same message and trace as from the engine.
  std::string reports[2], errors[2];
  // The first round fails in the engine and the second in direct_line; the fault is disarmed after
  // each write so that nothing later is hit.
  for (int32_t way = 0; way < 2; ++way) {
    term.clear();
    vx::ftext e2(70);
    vxfault::arm(1);
    if (way == 0)
      vxtog("u", u1, "%t", "\\x", "\\x", "abc", " ", " ", 0, 0, 0.0f, 0.0f, e2);
    else
      EXPECT_TRUE(vx::direct_line(u2, "abc", e2));
    vxfault::disarm();
    // The report names the file: the same apart from that.
    reports[way] = out();
    const std::string& path = way == 0 ? p1 : p2;
    // If the report did not name the file, find would give npos and replace would throw, so this
    // also checks that the path is there.
    reports[way].replace(reports[way].find(path), path.size(), "FILE");
    errors[way] = e2.str();
  }
  EXPECT_EQ(trimmed(errors[1]), "E-WRITE ERROR in VXTOW");
  EXPECT_EQ(errors[1], errors[0]);
  EXPECT_EQ(reports[1], reports[0]);
  EXPECT_NE(reports[1].find("(ERROR RETURN FROM ROUTINE: VXTOG )"), std::string::npos);
  std::remove(p1.c_str());
  std::remove(p2.c_str());
}

using EngineDeath = vxtest::fresh;
// Both runs end in the stop that vxtog makes on entry. Terminal output is sent to stderr because
// EXPECT_EXIT matches that stream only, and the change stays in the child process. The exit code
// is 1 for the earlier error by itself and 4 when vxpger(0) has been called before.
TEST_F(EngineDeath, EnteredInAFatalErrorSituationItStopsTheRun) {
  EXPECT_EXIT(
      {
        vxterm::st.out = &vxterm::stderr_sink();
        vx::ftext e(70, "E-Earlier failure");
        vxto("never shown", e);
      },
      ::testing::ExitedWithCode(1),
      "\\(Stopping because VXTOG called in a fatal error situation.\\)\n +E-Earlier failure");
  EXPECT_EXIT(
      {
        vxterm::st.out = &vxterm::stderr_sink();
        vxpger(0);
        vx::ftext e(70, "E-Earlier failure");
        vxto("never shown", e);
      },
      ::testing::ExitedWithCode(4), "terminated with an error");
}

}  // namespace

namespace {
TEST_F(Engine, FullNameThroughTheFileNameRules) {
  vx::ftext full(40), e(70);
  // The directory has no closing slash, so the one in the result is put in when the names are
  // joined.
  vxflfn("/tmp", "x.har", full, e);
  EXPECT_EQ(trimmed(full), "/tmp/x.har");
}
}  // namespace
