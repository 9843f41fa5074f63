#include "run_frame/number_input.h"

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "run_frame/number_files_fixture.h"
#include "run_frame/terminal_input.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

using vxtest::trimmed;

class NumberInput : public vxtest::text_files {
 protected:
  // Reads NUM numbers of the kind ('r' or 'i') from a file of this content
  // into positions 1 .. NUM; gives OK and the values.
  int32_t read_numbers(char kind, const std::string& content, int32_t num, std::vector<double>& values) {
    const int32_t unit = open_text(content);
    const int32_t dim = std::max(num, 1);
    int32_t ok = -1;
    values.clear();
    if (kind == 'r') {
      std::vector<float> a(static_cast<std::size_t>(dim), -99.0f);
      vxinra(unit, "vx", dim, a, 1, num, 1, ok, e);
      values.assign(a.begin(), a.begin() + num);
    } else {
      std::vector<int32_t> a(static_cast<std::size_t>(dim), -99);
      vxini2(unit, "vx", dim, a, 1, num, 1, ok, e);
      values.assign(a.begin(), a.begin() + num);
    }
    close(unit);
    return ok;
  }
};

// A number line on a file: the values read, or the line shown with its
// mark and the problem.
struct line_case {
  char kind;
  std::string file;
  int32_t num;
  std::vector<double> values;  // empty: the read fails
  std::string shown;           // the line, the mark line and the problem
};

std::string shown(std::string_view line, std::string_view mark, std::string_view problem) {
  return "\n " + std::string(line) + "\n " + std::string(mark) + "\n " + std::string(problem) + "\n";
}

TEST_F(NumberInput, NumberLines) {
  const std::string real_bad = "Expecting one or more real numbers.";
  const std::string long_line = "1 2" + std::string(100, ' ') + "4x7";
  const line_case cases[] = {
      // The comma rule.
      {'r', "1,2, 3 ,4\n", 4, {1, 2, 3, 4}, ""},
      {'r', "1,,2\n", 2, {}, shown("1,,2", "  ?", real_bad)},
      {'r', ",1\n", 1, {}, shown(",1", "?", real_bad)},
      {'r', "1 2,\n3\n", 3, {1, 2, 3}, ""},
      {'i', "1,,2\n", 2, {}, shown("1,,2", "  ?", "Expecting an integer.")},
      // Repeats.
      {'r', "3*2.5\n", 3, {2.5, 2.5, 2.5}, ""},
      {'r', "0*7 1\n", 1, {1}, ""},
      {'r', "*4\n", 1, {}, shown("*4", "?", real_bad)},
      {'r', "1 3*\n", 2, {}, shown("1 3*", "   ?", real_bad)},
      {'r', "x*4\n", 1, {}, shown("x*4", "?", real_bad)},
      {'r', "3*4*5\n", 3, {}, shown("3*4*5", "  ?", real_bad)},
      {'i', "2*-7 3\n", 3, {-7, -7, 3}, ""},
      {'i', "*4\n", 1, {}, shown("*4", "?", "Expecting a (positive) integer.")},
      {'i', "1 3*\n", 2, {}, shown("1 3*", "   ?", "Expecting an integer.")},
      {'i', "x*4\n", 1, {}, shown("x*4", "?", "Expecting a (positive) integer.")},
      {'i', "3*4*5\n", 3, {}, shown("3*4*5", "  ?", "Expecting an integer.")},
      // Reals and integers, valid and not.
      {'r', "+5 .5 1e5 2.E3 1.5D-3 -1.25\n", 6, {5, 0.5, 1e5, 2e3, 1.5e-3, -1.25}, ""},
      {'r', "1e\n", 1, {}, shown("1e", "?", real_bad)},
      {'r', "1.2.3\n", 1, {}, shown("1.2.3", "?", real_bad)},
      {'r', "1e2e3\n", 1, {}, shown("1e2e3", "?", real_bad)},
      {'r', "e5.1\n", 1, {}, shown("e5.1", "?", real_bad)},
      {'r', "-\n", 1, {}, shown("-", "?", real_bad)},
      {'r', "3.5e38\n", 1, {}, shown("3.5e38", "?", real_bad)},  // beyond the range of a real
      {'i', "-7 2147483647\n", 2, {-7, 2147483647}, ""},
      {'i', "+7\n", 1, {}, shown("+7", "?", "Expecting an integer.")},
      {'i', "7.0\n", 1, {}, shown("7.0", "?", "Expecting an integer.")},
      {'i', "2147483648\n", 1, {}, shown("2147483648", "?", "Expecting an integer.")},
      // Too many numbers: the count is compared at the end of the line.
      {'r', "1 2 3 4\n", 3, {}, shown("1 2 3 4", "      ?", "Expecting 3 real numbers but found (at least) 4.")},
      {'r', "2*1 2*2\n", 3, {}, shown("2*1 2*2", "      ?", "Expecting 3 real numbers but found (at least) 4.")},
      {'i', "1 2 3 4\n", 3, {}, shown("1 2 3 4", "      ?", "Expecting 3 integers but found (at least) 4.")},
      {'i', "2147483647*1 2147483647*1\n", 1, {}, "Expecting 1 integers but found (at least) 4294967294."},
      // A tab: the mark line has it in the same place (the terminal shows
      // both as "?").
      {'r',
       "1\tx\n",
       2,
       {},
       "\n 1?x\n [[1 control characters replaced in above by ?]]\n  ??\n"
       " [[1 control characters replaced in above by ?]]\n " +
           real_bad},
      // A long line in a file: the bad word alone.
      {'r', long_line + "\n", 3, {}, " 4x7\n   ?\n " + real_bad + "\n"},
      // Comments, blank lines and CRLF line ends.
      {'r', "! heading\n\n1 2 ! two\r\n3\r\n", 3, {1, 2, 3}, ""},
      // The end of the file.
      {'r', "1 2\n", 3, {}, "(Expected 3 real numbers; found 2 before the end of the file.)"},
      {'r', "", 0, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    e.fill();
    term.clear();
    std::vector<double> got;
    const int32_t ok = read_numbers(c.kind, c.file, c.num, got);
    const bool reads = !c.values.empty() || c.num == 0;
    EXPECT_EQ(ok, reads ? 1 : 0);
    if (reads) {
      std::vector<double> expected;
      for (double v : c.values) expected.push_back(c.kind == 'r' ? static_cast<float>(v) : v);
      EXPECT_EQ(got, expected);
      EXPECT_EQ(out(), "");
    }
    if (!c.shown.empty()) {
      EXPECT_TRUE(has(c.shown)) << out();
    }
    EXPECT_EQ(err(), "");
  }
}

TEST_F(NumberInput, TextBeyondColumn500IsRefused) {
  // Formerly the text after column 512 was lost and the values shifted.
  std::vector<double> got;
  EXPECT_EQ(read_numbers('r', "1" + std::string(600, ' ') + "2\n", 2, got), 0);
  EXPECT_TRUE(
      has(" (Reading real data from a text file.)\n"
          "  %% Line is too long. Line length should not exceed 500.\n"
          "  Positions 1 to 70 in this line are\n"
          "  '1"))
      << out();
  EXPECT_TRUE(has(" Positions 460 to 510 in this line are")) << out();
  term.clear();
  EXPECT_EQ(read_numbers('i', std::string(499, ' ') + "12 ! a comment may go on\n", 1, got), 0);
  EXPECT_TRUE(has("(Reading integer data from a text file.)")) << out();
  EXPECT_EQ(read_numbers('i', std::string(498, ' ') + "12 ! a comment may go on past column 500\n", 1, got), 1);
  EXPECT_EQ(got, std::vector<double>{12});
}

TEST_F(NumberInput, RealsAreCorrectlyRounded) {
  std::string up = "1.0000000596046447753906250";
  up += std::string(69 - up.size(), '0') + "1";  // 70 characters
  ASSERT_EQ(up.size(), 70u);
  struct tc {
    std::string text;
    float value;
  };
  const tc cases[] = {
      {"0.1", 0.1f},
      {"16777217", 16777216.0f},
      {"16777219", 16777220.0f},
      {"1.00000005960464477539062500000001", std::nextafter(1.0f, 2.0f)},
      {up, std::nextafter(1.0f, 2.0f)},
      {"1.4e-45", std::nextafter(0.0f, 1.0f)},
      {"3.4028235e38", 3.4028235e38f},
      {"-2.5D-1", -0.25f},
      {"4*1.5d2", 150.0f},
  };
  for (const auto& c : cases) {
    const int32_t num = c.text[0] == '4' ? 4 : 1;
    const int32_t unit = open_text(c.text + "\n");
    std::vector<float> a(4, 0.0f);
    int32_t ok = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    vxinra(unit, "vx", 4, a, 1, num, 1, ok, e);
    // No floating-point flag is left for the check after the next formula.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << c.text;
    EXPECT_EQ(ok, 1) << c.text;
    EXPECT_EQ(a[static_cast<std::size_t>(num - 1)], c.value) << c.text;
    close(unit);
  }
  EXPECT_EQ(err(), "");
}

TEST_F(NumberInput, AtTheTerminal) {
  std::vector<float> a(3, 0.0f);
  int32_t ok = 0;
  // Recovery on: a wrong line, and all the numbers are asked for again.
  in.answers = {"1 x", "4 5", "6"};
  vxinra(0, "vx", 3, a, 1, 3, 1, ok, e);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(a, (std::vector<float>{4, 5, 6}));
  EXPECT_TRUE(has("\n 1 x\n   ?\n Expecting one or more real numbers.\n")) << out();
  EXPECT_TRUE(has(" Please input the 3 numbers again.")) << out();
  term.clear();
  in.answers = {"1 2", "7"};
  vxinra(0, "vx", 3, a, 3, 1, 1, ok, e);
  EXPECT_TRUE(has(" Please input the number again.")) << out();
  EXPECT_EQ(a[2], 7.0f);
  // The integers of the run frame's prompts.
  term.clear();
  in.answers = {"x", "42"};
  int32_t v = 0;
  vxinnt(v, e);
  EXPECT_EQ(v, 42);
  EXPECT_TRUE(has(" Please input the integer again.")) << out();
  vx::Arr1<int32_t> list(4);
  in.answers = {"1 2 3 4 5", "2*9 2*8"};
  vxinia(4, list, 1, 4, 1, e);
  EXPECT_TRUE(has(" Please input the 4 integers again.")) << out();
  EXPECT_EQ(list(2), 9);
  EXPECT_EQ(list(4), 8);
  EXPECT_EQ(err(), "");
  // Recovery off: the run stops.
  vxsrec(0);
  in.answers = {"1 x"};
  vxinra(0, "vx", 3, a, 1, 3, 1, ok, e);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(err(), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(has("(ERROR RETURN FROM ROUTINE: VXINRA)")) << out();
}

TEST_F(NumberInput, FileReadsWithRecoveryOff) {
  vxsrec(0);
  std::vector<double> got;
  EXPECT_EQ(read_numbers('i', "1 x\n", 2, got), 0);
  EXPECT_EQ(err(), "E-Unexpected input in non-recovery mode");
  e.fill();
  // A file that ends early ends the read with OK 0, as in recovery mode:
  // the caller stops on it.
  EXPECT_EQ(read_numbers('r', "1\n", 2, got), 0);
  EXPECT_EQ(err(), "");
}

TEST_F(NumberInput, InternalErrors) {
  std::vector<float> a(3, 0.0f);
  int32_t ok = 0;
  struct tc {
    const char* style;
    int32_t first, num, inc;
    const char* error;
  };
  const tc cases[] = {
      {"xx", 1, 1, 1, "E-Unexpected STYLE"},         {"vx", 0, 1, 1, "E--TYPE: 1  POSITION: 110"},
      {"vx", 1, -1, 1, "E--TYPE: 1  POSITION: 120"}, {"vx", 2, 2, 2, "E--TYPE: 1  POSITION: 130"},
      {"vx", 3, 3, -2, "E--TYPE: 1  POSITION: 110"},
  };
  for (const auto& c : cases) {
    vx::ftext errmes(70);
    vxinra(7, c.style, 3, a, c.first, c.num, c.inc, ok, errmes);
    EXPECT_EQ(trimmed(errmes), c.error) << c.style << c.first;
  }
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(NumberInput, RepeatWords) {
  struct tc {
    const char* word;
    int32_t ok, repeat;
    float value;
    int32_t pos;
  };
  const tc cases[] = {
      {"2.5", 1, 1, 2.5f, 1}, {"3*2.5", 1, 3, 2.5f, 3}, {"0*7", 1, 0, 7.0f, 3},   {"*4", 0, 1, 0.0f, 1},
      {"3*", 0, 1, 0.0f, 2},  {"x*4", 0, 1, 0.0f, 1},   {"3*4*5", 0, 3, 0.0f, 3},
  };
  for (const auto& c : cases) {
    int32_t ok = -1, repeat = -1, pos = -1;
    float value = -1.0f;
    vxctmr(c.word, ok, repeat, value, pos, e);
    EXPECT_EQ(ok, c.ok) << c.word;
    if (c.ok) {
      EXPECT_EQ(repeat, c.repeat) << c.word;
      EXPECT_EQ(value, c.value) << c.word;
    } else {
      EXPECT_EQ(pos, c.pos) << c.word;
    }
  }
}

TEST_F(NumberInput, SliceSizeTexts) {
  struct tc {
    int32_t acdim;
    std::vector<int32_t> start, n;
    std::size_t width;
    const char* text;
    int32_t length;
    const char* error;
  };
  const tc cases[] = {
      {3, {1, 2, 1}, {4, 1, 1}, 20, "(1-4, 2, 1)", 11, ""},
      {2, {-1, -1}, {1, 1}, 20, "(%1, %2)", 8, ""},
      {2, {2, 5}, {1, 0}, 20, "(2, 0)", 6, ""},
      {3, {1, 2, 1}, {4, 1, 1}, 10, "", 0, "E-CHAR not long enough"},
      {0, {1}, {1}, 20, "", 0, "E-Expected ACDIM at least 1"},
      {1, {1}, {-1}, 20, "", 0, "E-Unexpected N value"},
  };
  for (const auto& c : cases) {
    vx::FixArr1<int32_t, 7> start(1), n(1);
    for (std::size_t k = 0; k < c.start.size(); ++k) start(static_cast<int64_t>(k + 1)) = c.start[k];
    for (std::size_t k = 0; k < c.n.size(); ++k) n(static_cast<int64_t>(k + 1)) = c.n[k];
    vx::ftext text(c.width), errmes(70);
    int32_t length = -1;
    vxcpsz(c.acdim, start, n, text, length, errmes);
    EXPECT_EQ(trimmed(errmes), c.error) << c.text;
    if (*c.error == '\0') {
      EXPECT_EQ(trimmed(text), c.text);
      EXPECT_EQ(length, c.length);
    }
  }
}

// A spreadsheet row: the values, or the message of a failed read.
struct row_case {
  std::string file;
  int32_t num;
  std::vector<float> values;  // empty: the read fails
  std::string shown;
};

TEST_F(NumberInput, StrictSpreadsheetRows) {
  const std::string bad = "\n   There was an error reading data from a text file.\n";
  // The report of a bad line: the heading, the line with the mark, the
  // problem, then where (the line and the file).
  const auto shown = [&](const std::string& line, const std::string& mark, const std::string& problem,
                         const std::string& where) {
    return bad + "  \n " + line + "\n " + mark + "\n " + problem + "\n  " + where + "\n   File is: ";
  };
  const std::string real_bad = "Expecting one or more real numbers.";
  const std::string wide(600, ' ');
  const row_case cases[] = {
      {"1 2 3\n", 3, {1, 2, 3}, ""},
      {"1,2,3,\n", 3, {1, 2, 3}, ""},
      {"1;2;3; ! and a comment\n", 3, {1, 2, 3}, ""},
      {"1,\t2\n! a comment line\n\n3\n", 3, {1, 2, 3}, ""},
      {"2*5,1\n", 3, {5, 5, 1}, ""},
      {"3*5\n", 3, {5, 5, 5}, ""},
      // A row may be longer than a number line.
      {"1 " + wide + "2\n", 2, {1, 2}, ""},
      // More values than the row has, as values or by a repeat count.
      {"1 2\n",
       1,
       {},
       shown("1 2", "  ?", "Expecting 1 real numbers but found (at least) 2.", "(Line 1 of the file.)")},
      {"1 2 3 4*5\n",
       3,
       {},
       shown("1 2 3 4*5", "        ?", "Expecting 3 real numbers but found (at least) 7.", "(Line 1 of the file.)")},
      {"3*5\n",
       2,
       {},
       shown("3*5", "  ?", "Expecting 2 real numbers but found (at least) 3.", "(Line 1 of the file.)")},
      // What follows the last value on its line is not passed over.
      {"1,2,3, and the rest\n",
       3,
       {},
       shown("1,2,3, and the rest", "       ?", real_bad,
             "(Expected 3 real numbers; found 0 before line 1 and 3 on it.)")},
      {"1 2 3x\n",
       3,
       {},
       shown("1 2 3x", "    ?", real_bad, "(Expected 3 real numbers; found 0 before line 1 and 2 on it.)")},
      {"1,,2\n",
       2,
       {},
       shown("1,,2", "  ?", real_bad, "(Expected 2 real numbers; found 0 before line 1 and 1 on it.)")},
      {",1,2\n", 2, {}, shown(",1,2", "?", real_bad, "(Expected 2 real numbers; found 0 before line 1.)")},
      // No "/" that ends the row early.
      {"1\n/ 2\n", 2, {}, shown("/ 2", "?", real_bad, "(Expected 2 real numbers; found 1 before line 2.)")},
      {"1 2*\n",
       2,
       {},
       shown("1 2*", "   ?", real_bad, "(Expected 2 real numbers; found 0 before line 1 and 1 on it.)")},
      // A long line: the bad word alone.
      {"1 " + wide + "2x\n", 2, {}, bad + " 2x\n  ?\n " + real_bad + "\n  (Expected 2 real numbers;"},
      {"1 2\n",
       3,
       {},
       "\n   End of file reached unexpectedly while reading data from a text file.\n"
       "  (Expected 3 real numbers; found 2 before the end of the file.)\n   File is: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    term.clear();
    const int32_t unit = open_text(c.file);
    std::vector<float> a(static_cast<std::size_t>(c.num), -1.0f);
    int32_t ok = -1;
    vx::read_row(unit, c.num, a, 1, c.num, 1, ok, e);
    EXPECT_EQ(ok, c.values.empty() ? 0 : 1);
    if (!c.values.empty()) {
      EXPECT_EQ(a, c.values);
    }
    if (!c.shown.empty()) {
      EXPECT_TRUE(has(c.shown)) << out();
    }
    EXPECT_EQ(err(), "");
    close(unit);
  }
  // Each row begins on a new line; integers alike.
  const int32_t unit = open_text("1 2\n3,4,\n");
  std::vector<int32_t> m(4, 0);
  int32_t ok = 0;
  vx::read_row(unit, 4, m, 1, 2, 2, ok, e);
  vx::read_row(unit, 4, m, 2, 2, 2, ok, e);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(m, (std::vector<int32_t>{1, 3, 2, 4}));
}

}  // namespace
