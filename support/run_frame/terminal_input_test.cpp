/*
 * Checks the line-reading routines from typed answers and small files through to the returned
 * text, the error text and what the run printed. The fixture gives each test a clean run state:
 * answers queued in `in.answers` stand for the keyboard, a Stored-input file can take their place,
 * and `out()` holds the terminal output. Most checks read until an error, because the end of the
 * input is itself reported as one. Recovery is on unless a test calls `vxsrec(0)`, and that choice
 * decides whether a fault is asked again or ends the read.
 */
#include "run_frame/terminal_input.h"

#include <cstdio>
#include <string>
#include <vector>

#include "run_frame/errors.h"
#include "run_frame/open_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

using vxtest::blank;
using vxtest::trimmed;

class Input : public vxtest::in_temp_dir {
 protected:
  bool has(std::string_view text) const { return out().find(text) != std::string::npos; }
  // A fresh run state in the same directory.
  void restart() {
    // The state, the captured output and the queued answers are reset together; otherwise a row of
    // a table could find its report in the output of the row before.
    vxtest::fresh::SetUp();
    term.clear();
    in.answers.clear();
  }

  // Binary mode keeps bytes such as a carriage return or a Control-Z exactly as given. The
  // function must return void, since ASSERT_NE leaves it with a plain return; that ends only this
  // function, not the test that called it.
  static void make_file(const std::string& name, const std::string& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // Opens a text file of the given content for reading and writing, on a
  // unit of width 512 as the Stored-input options open it.
  static int32_t open_text(const std::string& name, const std::string& content) {
    make_file(name, content);
    vx::ftext e(70);
    int32_t unit = 0, used = 0, ok = 0;
    vxunit("new", unit, e);
    // `vxunit` can change its second argument, so the width request gets a copy and `unit` keeps
    // the number to open and return.
    int32_t w = unit;
    vxunit("w512", w, e);
    opseq2(unit, name, "wro", "formatted", 0, used, ok, 0, e);
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(blank(e)) << e.str();
    return unit;
  }
  // Takes further terminal answers from a Stored-input file of this content.
  static int32_t stored_input(const std::string& content, char state = 'u') {
    // State 'u' makes the end of this file an error, while 'a' lets reading go on with
    // `in.answers`.
    const int32_t unit = open_text("answers.sti", content);
    vx::ftext e(70);
    vxssti(state, unit, e);
    return unit;
  }
  // Reads terminal answers until an error, giving them trimmed.
  static std::vector<std::string> read_all(vx::fstr e) {
    std::vector<std::string> got;
    // The bound ends the loop even if no error ever comes. The line is 600 wide, beyond the 500
    // characters accepted, so no accepted answer is cut here. The read that fails adds nothing to
    // the result.
    for (int k = 0; k < 50; ++k) {
      vx::ftext line(600);
      vxincs(line, e);
      if (vx::isE(e)) break;
      got.push_back(trimmed(line));
    }
    return got;
  }
  static int32_t lines_counted(char source) {
    char ch = ' ';
    int32_t line = 0, pos = 0, count = 0;
    vx::ftext e(70);
    vxstil("L", source, ch, line, pos, count, e);
    return count;
  }
};

TEST_F(Input, StoredInputLinesLoseTheirCommentsButAreEchoedWithThem) {
  stored_input(
      "! a comment line is skipped\n"
      "first answer ! with a comment\n"
      "a!!b\n"
      "tab\there\n"
      "\n"
      "   ! blanks before a comment\n"
      "from windows\r\n");
  vx::ftext e(70);
  // Seven lines give six answers. Only the line with "!" in its first column is skipped; the empty
  // line and the one with blanks before its comment both count as blank answers. "a!!b" comes back
  // as "a!b", and the carriage return is dropped.
  const std::vector<std::string> want = {"first answer", "a!b", "tab here", "", "", "from windows"};
  EXPECT_EQ(read_all(e), want);
  // Every line is counted, the comment line and the failed read at the end
  // included.
  EXPECT_EQ(lines_counted('u'), 8);
  EXPECT_EQ(lines_counted('n'), 0);
  EXPECT_TRUE(has(" ! a comment line is skipped\n")) << out();
  EXPECT_TRUE(has(" first answer ! with a comment\n")) << out();
  EXPECT_TRUE(has(" a!!b\n")) << out();
  EXPECT_TRUE(has(" tab here\n")) << out();
  // The end of a complete Stored-input file stops the run.
  EXPECT_EQ(trimmed(e), "E--END OF FILE DURING READ");
  EXPECT_TRUE(has("\n   ** END OF FILE reached during a read from\n     the Stored-input file on unit number"))
      << out();
}

TEST_F(Input, EveryTerminalReadBeginsWithThePromptMarker) {
  in.answers = {"one"};
  vx::ftext e(70), line(10);
  vxincs(line, e);
  EXPECT_TRUE(blank(e));
  // Comparing the whole output, not a part of it, also shows that nothing else is printed. The
  // echo itself starts with one blank.
  EXPECT_EQ(out(), "  \n  \n one\n");
}

TEST_F(Input, AnIncompleteStoredInputFileGoesOnAtTheKeyboardAndKeepsTheAnswers) {
  const int32_t sti = stored_input("from the file\n", 'a');
  std::string logpath;
  const int32_t log = vxtest::temp_unit(logpath);
  vx::ftext e(70);
  vxslog(1, log, "l", e);
  // The first answer has a comment, which is left out of the returned text but kept in the file.
  // The second is all blanks and is recorded as a line of one blank.
  in.answers = {"typed ! a note", "  "};
  const std::vector<std::string> want = {"from the file", "typed", ""};
  EXPECT_EQ(read_all(e), want);
  EXPECT_EQ(trimmed(e), "E--END OF FILE DURING READ");

  char state = '?';
  int32_t unit = 0;
  vx::ftext st(70);
  vxsti(state, unit, st);
  // After the switch the source is standard input, and the unit that was being read has become the
  // stored-inputs file, so the typed answers go to the end of the same file. The log mode has
  // changed from "l" to "b".
  EXPECT_EQ(state, 'n');
  int32_t sifunit = 0;
  EXPECT_EQ(vxsif(sifunit, st), 1);
  EXPECT_EQ(sifunit, sti);
  char mode = '?';
  int32_t logunit = 0;
  vxlog(mode, logunit, st);
  EXPECT_EQ(mode, 'b');
  EXPECT_EQ(logunit, log);

  // The answers typed are added to the file, as typed.
  std::fflush(nullptr);
  EXPECT_EQ(vxtest::read_file(dir + "/answers.sti"), "from the file\ntyped ! a note\n \n");
  EXPECT_TRUE(has(" (Finished reading incomplete Stored-input file 'answers.sti'.)\n")) << out();
  EXPECT_TRUE(
      has("\n   Please respond to the previous prompt and to all that follow.\n"
          "   Your answers will be added to this Stored-input file.\n"));
  // Before the switch the terminal showed nothing: the log mode was "l".
  EXPECT_FALSE(has("from the file"));
  EXPECT_NE(vxtest::read_file(logpath).find(" from the file\n"), std::string::npos);
}

TEST_F(Input, ControlCharactersAreRefusedWithTheirPlace) {
  struct row {
    const char* content;  // of the Stored-input file ("" reads the terminal)
    const char* typed;
    int answers;  // lines returned before the report
    const char* report;
  };
  const row rows[] = {
      {"first\nab\x01"
       "cd\n",
       "", 1,
       "\n  %% Found a Control Character in the Stored-input file\n"
       "  \n"
       "    at character position 3 in line 2\n"
       " ab?cd\n"
       " [[1 control characters replaced in above by ?]]\n"
       "  \n"
       "    Please remove this character and try again.\n"
       "  \n"
       "    [The offending character has ICHAR value 1.]\n"},
      {"", "x\x1ay ", 0,
       "\n  %% Found a Control-Z character in the terminal data (or input file)\n"
       "  \n"
       "    at character position 2 in line 1\n"
       " x?y\n"},
      {"", "del\x7f", 0, "[The offending character has ICHAR value 127.]"},
      // A Control-Z that ends the file is tolerated; a line after it is not.
      {"last\x1a\nmore\n", "", 1,
       "\n  %% Found a Control-Z character in the Stored-input file\n"
       "  \n"
       "    at character position 5 in line 1.\n"
       "  \n"
       "    Please remove this character and try again.\n"
       "  \n"
       " [Having such a character before the end of the file will\n"
       "   confuse some compilers and editors.]\n"},
  };
  for (const auto& r : rows) {
    restart();
    // An empty content opens no file, so that row is read from the typed answers.
    if (*r.content) stored_input(r.content);
    if (*r.typed) in.answers = {r.typed};
    vx::ftext e(70);
    const std::vector<std::string> got = read_all(e);
    EXPECT_EQ(static_cast<int>(got.size()), r.answers) << r.content << r.typed;
    EXPECT_EQ(trimmed(e), "E-Control character in Stored-input file/terminal input") << r.content << r.typed;
    EXPECT_TRUE(has(r.report)) << out();
  }
}

TEST_F(Input, AControlZThatEndsTheFileIsTolerated) {
  // A blank line after the Control-Z does not count as further text, unlike "more" in the table
  // above.
  stored_input("last\x1a\n\n");
  vx::ftext e(70);
  const std::vector<std::string> want = {"last", ""};
  EXPECT_EQ(read_all(e), want);
  EXPECT_EQ(trimmed(e), "E--END OF FILE DURING READ");
  EXPECT_FALSE(has("Control-Z"));
}

TEST_F(Input, AtMost500CharactersBeforeTheComment) {
  const std::string s500(500, 'x');
  // The first line is longer than 500 characters in all but has exactly 500 before its "!", so it
  // passes; in the second the "y" is the 501st.
  in.answers = {s500 + "! a comment beyond the limit", s500 + "y"};
  vx::ftext e(70), line(600);
  vxincs(line, e);
  EXPECT_TRUE(blank(e));
  EXPECT_EQ(trimmed(line), s500);
  vxincs(line, e);
  EXPECT_EQ(trimmed(e), "E-Terminal input too long");
  // The text was copied before it was refused.
  EXPECT_EQ(trimmed(line), s500 + "y");
  EXPECT_TRUE(
      has("\n  %% Problem reading input from terminal (or STI file).\n"
          "   Maximum number of characters accepted is 500 but\n"
          "    input line has at least 501 non-comment characters.\n"));
}

TEST_F(Input, TheEndOfTerminalInputStopsEvenAQuestionAskedAgain) {
  vx::ftext e(70), line(10);
  vxincs(line, e);
  EXPECT_EQ(trimmed(e), "E--END OF FILE DURING READ");
  EXPECT_TRUE(has("\n   **STOP since end of file reached during\n     a read statement from default input unit *.\n"))
      << out();

  restart();
  // "q" is refused and asked again. The second read then meets the end of the input, which is not
  // asked again even with recovery on; otherwise the question would repeat without end.
  in.answers = {"q"};
  vx::ftext a(1), e2(70);
  ansck(a, "yn", e2);
  EXPECT_EQ(trimmed(e2), "E--END OF FILE DURING READ");
  EXPECT_TRUE(has("Please enter your choice again.")) << out();
}

// A terminal whose reads fail: the first `failures` reads, or all of them.
class failing_source final : public vxterm::source {
 public:
  explicit failing_source(int failures) : left_(failures) {}
  int32_t read_line(std::string& line) override {
    ++reads;
    // A positive count runs down to 0, after which reads succeed. A start value of -1 is never
    // changed, so each read fails.
    if (left_ != 0) {
      if (left_ > 0) --left_;
      return 5;
    }
    line = "fine";
    return 0;
  }
  int reads = 0;

 private:
  int left_;
};

TEST_F(Input, ReadErrorsAreAskedAgainOnlyWithRecoveryAndNotForever) {
  {
    failing_source src(1);
    // The run state holds a plain pointer to this local object, so each block sets its own source
    // before reading, and the fixture's source is put back at the end.
    vxterm::st.in = &src;
    vx::ftext e(70), line(10);
    vxincs(line, e);
    EXPECT_TRUE(blank(e));
    EXPECT_EQ(trimmed(line), "fine");
    EXPECT_TRUE(has("\n  Error reading your input.\n  \n  Please input it again.\n")) << out();
  }
  {
    failing_source src(-1);
    vxterm::st.in = &src;
    vx::ftext e(70), line(10);
    vxincs(line, e);
    EXPECT_EQ(trimmed(e), "E--READ ERROR");
    // With recovery on, a source that keeps failing is given up after 10 reads; with recovery off,
    // below, the first failure is final.
    EXPECT_EQ(src.reads, 10);
  }
  {
    vxsrec(0);
    failing_source src(-1);
    vxterm::st.in = &src;
    vx::ftext e(70), line(10);
    vxincs(line, e);
    EXPECT_EQ(trimmed(e), "E-Unexpected input in non-recovery mode");
    EXPECT_EQ(src.reads, 1);
  }
  vxterm::st.in = &in;
}

TEST_F(Input, AFileUnitIsReadWithoutEchoAndItsEndDependsOnRecovery) {
  const int32_t unit = open_text("data.txt", "! heading\nvalue 7 ! seven\n");
  // Clearing here means the empty output checked below speaks for the reads alone, not for the
  // opening of the file.
  term.clear();
  vx::ftext e(70), line(20);
  int32_t found = -1;
  vxinc2(unit, line, found, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(line.str(), "value 7             ");
  EXPECT_EQ(out(), "");
  vxinc2(unit, line, found, e);
  // With recovery on, the end of the file shows only as found 0 and a printed message, while
  // `errmes` stays blank. A caller has to test found as well.
  EXPECT_EQ(found, 0);
  EXPECT_TRUE(blank(e));
  EXPECT_EQ(out(), "  \n  Error reading from file.\n");
  vxsrec(0);
  vxinc2(unit, line, found, e);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(trimmed(e), "E-Unexpected input in non-recovery mode");
}

TEST_F(Input, AFileLineIsReadWholeAndItsLengthGiven) {
  // Text past the 512th character is not lost: the caller learns how far
  // the text before the comment goes ("!!" counts as one character).
  const std::string long_line = "1" + std::string(600, ' ') + "2 ! note";
  const int32_t unit = open_text("data.txt", long_line + "\nab!!c ! d\n");
  vx::ftext e(70), line(510);
  int32_t found = 0, length = 0;
  vxinc2(unit, line, found, length, e);
  EXPECT_EQ(found, 1);
  // "1", 600 blanks and "2" make 602; the blank before "!" is not counted. The line is 510 wide,
  // so it holds the "1" and blanks, and only the length shows that text was lost.
  EXPECT_EQ(length, 602);
  EXPECT_EQ(trimmed(line), "1");
  vxinc2(unit, line, found, length, e);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(trimmed(line), "ab!c");
  EXPECT_TRUE(blank(e));
}

TEST_F(Input, TerminalLinesWithACarriageReturnReadAlike) {
  in.answers = {"yes\r"};
  vx::ftext e(70), line(10);
  vxincs(line, e);
  EXPECT_TRUE(blank(e));
  EXPECT_EQ(trimmed(line), "yes");
}

TEST_F(Input, StoredInputsAreWrittenAsTyped) {
  const int32_t sif = open_text("stored.sti", "");
  vxssif(1, sif);
  in.answers = {"answer ! and its comment", "y"};
  vx::ftext e(70), line(30), a(1);
  vxincs(line, e);
  // The answer to a choice is recorded in the same way as a plain line.
  ansck(a, "yn", e);
  EXPECT_TRUE(blank(e));
  std::fflush(nullptr);
  EXPECT_EQ(vxtest::read_file(dir + "/stored.sti"), "answer ! and its comment\ny\n");
}

TEST_F(Input, ChoicesIgnoreCaseOnlyWhenTheOtherCaseIsNotAllowed) {
  struct row {
    const char* choices;
    const char* typed;
    char chosen;
  };
  // With "aB", "b" is matched to 'B', since only that case is allowed; with "bB" both are allowed
  // and the typed case is kept. An empty answer counts as a blank, which " yn" permits, and "yes"
  // is judged by its first character.
  const row rows[] = {
      {"yn", "Y", 'y'}, {"yn", "n", 'n'}, {" yn", "", ' '}, {"aB", "b", 'B'}, {"bB", "b", 'b'}, {"yn", "yes", 'y'},
  };
  for (const auto& r : rows) {
    in.answers = {r.typed};
    vx::ftext a(1), e(70);
    ansck(a, r.choices, e);
    EXPECT_TRUE(blank(e)) << r.typed;
    EXPECT_EQ(a[0], r.chosen) << r.choices << " " << r.typed;
  }
}

TEST_F(Input, AWrongChoiceIsListedAndAskedAgainOrStopsInBatch) {
  in.answers = {"q", "N"};
  vx::ftext a(1), e(70);
  ansck(a, "yn", e);
  EXPECT_TRUE(blank(e));
  EXPECT_EQ(a[0], 'n');
  EXPECT_TRUE(
      has("\n  Your choice 'q' is not one of those expected.\n"
          "  Your choice must be one of the following:\n"
          "   y  n\n"
          " Please enter your choice again.\n"));

  // More than 20 choices are not listed.
  term.clear();
  // The choices are the 21 letters a to u, one more than are listed.
  in.answers = {"?", "k"};
  ansck(a, "abcdefghijklmnopqrstu", e);
  EXPECT_EQ(a[0], 'k');
  EXPECT_FALSE(has("must be one of the following"));

  vxsrec(0);
  term.clear();
  in.answers = {"q"};
  ansck(a, "yn", e);
  EXPECT_EQ(trimmed(e), "E-Unexpected choice in batch");
  EXPECT_FALSE(has("Please enter your choice again."));
  EXPECT_TRUE(has(" ANSCK")) << out();
}

TEST_F(Input, AnAnswerOfMoreThanOneCharacterIsAnInternalError) {
  in.answers = {"y"};
  vx::ftext a(2), e(70);
  ansck(a, "yn", e);
  EXPECT_EQ(e.first(), 'E');
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  // The answer is still queued: the width of the field is checked before anything is read.
  EXPECT_EQ(in.answers.size(), 1u);
}

TEST_F(Input, APauseReadsOneLine) {
  in.answers = {"anything", "next"};
  vx::ftext e(70), line(20);
  vxpaus(line, e);
  EXPECT_TRUE(blank(e));
  // One of two answers is left, so the pause took a single line. Once the queue is empty, the
  // pause reports the end of the input like any other read.
  EXPECT_EQ(in.answers.size(), 1u);
  in.answers.clear();
  vxpaus(line, e);
  EXPECT_EQ(trimmed(e), "E--END OF FILE DURING READ");
  EXPECT_TRUE(has(" VXPAUS")) << out();
}

}  // namespace
