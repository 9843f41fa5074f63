/*
 * Checks the reading and writing of how-much-data lines by running txphmd, txhmdf and txtbgf on
 * small text files and comparing results, terminal output and error text. The broad tests are
 * tables: a case gives the file's content and what must come back, or the array and the exact
 * content that must be written. Several tests read one file repeatedly, so the order of their
 * reads is part of the test. The error text e and the captured output are shared within a test,
 * and the table of reads clears both before each case.
 */
#include "text_data/data_lines.h"

#include <string>
#include <vector>

#include "run_frame/errors.h"
#include "run_frame/number_files_fixture.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

using vxtest::trimmed;

class DataLines : public vxtest::text_files {};

// Put between words, since trailing blanks are trimmed before the length is tested. One copy makes
// a line of 510 characters and two make one of 1004, both above the limit of 500.
const std::string long_blanks(500, ' ');

// One how-much-data line on a file, read for data of an expected type.
struct parse_case {
  // The whole content of the file, with its line ends, so a case can spread one logical line over
  // several physical ones.
  std::string file;
  const char* type;
  int32_t ok;
  // "xxx" marks a refused line and three blanks a file with no line at all; OK is 0 for both.
  const char* order;           // DFTOPT after the read
  std::vector<int32_t> sizes;  // as found (accepted lines)
  // Given without the full stop that the message adds. An empty text means that this check is left
  // out.
  std::string refusal;         // the error text of a refusal with the expected form
  std::string shown;           // other output that must be there
  // Checked both ways: a wrong type, an early end of the file and a line that is too long must not
  // print the form.
  bool help = false;           // the expected form is printed
  bool recover = true;
};

TEST_F(DataLines, HowMuchDataLines) {
  // The cases run from accepted lines through one refusal after another to files without a line,
  // and the last repeats a refusal with recovery off. "3 4 ;" stands here twice: read as "r" it is
  // accepted, read as "i" it is refused, because a missing type counts as real.
  const parse_case cases[] = {
      {"3 4 ;\n", "r", 1, "row", {3, 4}, "", ""},
      {"3,4 REAL Col_Order ;\n", "r", 1, "col", {3, 4}, "", ""},
      {"3 4 real\n! a comment line\n\n row_order ;\n", "r", 1, "row", {3, 4}, "", ""},
      {"3 4 real ; 1 2 3\n", "r", 1, "row", {3, 4}, "", ""},
      {"3 real 4 ;\n", "r", 0, "xxx", {}, "found an integer after one of order, type etc was specified", "", true},
      {"1 2 3 4 5 6 7 8 ;\n", "r", 0, "xxx", {}, "found more than 7 sizes", "", true},
      {"3 4 5 integer ;\n", "i", 0, "xxx", {}, "more than 2 sizes were specified for integer data", "", true},
      {"3 4 ;\n", "i", 0, "xxx", {}, "", "Expected integer data but found real data on the file."},
      {"2 strings length 8 ;\n", "r", 0, "xxx", {}, "", "Expected real data but found character data on the file."},
      {"3 header \"ABCDE\" ;\n", "r", 0, "xxx", {}, "found header name with more than 4 characters", "", true},
      {"3 header \"\" ;\n", "r", 0, "xxx", {}, "did not expect two adjacent \"", "", true},
      {"3 header AB ;\n", "r", 0, "xxx", {}, "was expecting \"", "", true},
      {"3 header \"AB\" header \"CD\" ;\n", "r", 1, "row", {3}, "", ""},
      {"3 4 real real ;\n", "r", 0, "xxx", {}, "type was specified twice", "", true},
      {"3 4 row_order col_order ;\n", "r", 0, "xxx", {}, "order found specified twice", "", true},
      {"3 foo ;\n", "r", 0, "xxx", {}, "encoutered unexpected word 'foo'", "", true},
      {"3 coefficient ;\n", "r", 0, "xxx", {}, "no coefficient name was specified", "", true},
      {"3 coefficient X(REG) ;\n", "r", 1, "row", {3}, "", " Coefficient = X (REG)."},
      {"3 coefficient X Y Z ;\n", "r", 1, "row", {3}, "", ""},
      {"3 4\n", "r", 0, "xxx", {}, "", "End of file reached unexpectedly while reading data from a text file."},
      {"3 4\treal ;\n", "r", 1, "row", {3, 4}, "", "line contains 1 control characters."},
      {"3 4 " + long_blanks + "real ;\n",
       "r",
       0,
       "xxx",
       {},
       "",
       "above line from the file has more than 500 characters."},
      // Text beyond column 512 is seen too: the line is refused, not cut.
      {"3" + long_blanks + long_blanks + "4 ;\n",
       "r",
       0,
       "xxx",
       {},
       "",
       "above line from the file has more than 500 characters."},
      // An empty file, and one of comments only: no array, no refusal.
      {"", "r", 0, "   ", {}, "", "There is no \"how much data\" information on the file."},
      {"! only\n\n   ! comments\n", "r", 0, "   ", {}, "", "There is no \"how much data\" information on the file."},
      {"3 longname \"A!!B\" ; ! it ends here\n", "r", 1, "row", {3}, "", ""},
      {"2 strings length 12 ;\n", "c", 1, "row", {2, 12}, "", ""},
      {"2 4 strings length 12 ;\n",
       "c",
       0,
       "xxx",
       {},
       "more than one size was given before the word 'strings'",
       "",
       true},
      {"3 4 real ;\r\n", "r", 1, "row", {3, 4}, "", ""},
      {"3 foo ;\n",
       "r",
       0,
       "xxx",
       {},
       "encoutered unexpected word 'foo'",
       "(ERROR RETURN FROM ROUTINE: TXPHMD)",
       true,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // A case may leave a warning or an error in e, which would otherwise be taken for the result
    // of the next one.
    e.fill();
    // The recovery switch lives outside the case, so it is set each time and not only where it is
    // off.
    vxsrec(c.recover ? 1 : 0);
    const int32_t unit = open_text(c.file);
    // From here on the captured output belongs to this case alone, which the checks for absent
    // text depend on.
    term.clear();
    vx::FixArr1<int32_t, 7> sizes(1), filesizes(0), positions(0);
    vx::ftext dftopt(3, "row");
    // OK starts at -1, a value txphmd does not give, so a result that was not set would show.
    int32_t reading = 0, writing = 0, terminal = 0, nsizes = 0, exact = 0, ok = -1;
    // KNOWSZ is 0: the sizes come from the file and are not compared with SIZES, so a case fails
    // only on the line itself.
    txphmd("r", unit, c.type, 0, 0, dftopt, ",", 0, 0, sizes, reading, writing, terminal, filesizes, nsizes, positions,
           0, exact, ok, 0, "", "", e);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(dftopt.str(), c.order);
    if (c.ok) {
      // Stops the test on a wrong count, since the loop below would otherwise index past the end
      // of the expected sizes.
      ASSERT_EQ(nsizes, static_cast<int32_t>(c.sizes.size()));
      for (int32_t k = 1; k <= nsizes; ++k) EXPECT_EQ(filesizes(k), c.sizes[static_cast<std::size_t>(k - 1)]);
    }
    if (!c.refusal.empty()) {
      // The anchor before and after the text proves that the whole refusal is right, not just a
      // part of it.
      EXPECT_TRUE(has("text file,\n   " + c.refusal + ".\n")) << out();
    }
    if (!c.shown.empty()) {
      EXPECT_TRUE(has(c.shown)) << out();
    }
    EXPECT_EQ(has(" For real or integer data, the expected format is") || has(" For character string data"), c.help)
        << out();
    // A file without a line has OK 0 too, but its order is blank; no line was refused there, so
    // none may be shown.
    const bool refused = c.ok == 0 && c.order == std::string("xxx");
    EXPECT_EQ(has("Line:"), refused) << out();
    // With recovery off the refusal has to end as an error. With it on, ERRMES must be blank even
    // after a refusal, except for the case with a tab, where the warning remains.
    if (!c.recover) {
      EXPECT_EQ(err(), "E-Unexpected input in non-recovery mode");
      EXPECT_TRUE(has("(ERROR RETURN FROM ROUTINE: TXHMDF)")) << out();
    } else if (c.file.find('\t') != std::string::npos) {
      EXPECT_EQ(err(), "W-Is this really a text file?");
    } else {
      EXPECT_EQ(err(), "");
    }
    close(unit);
  }
}

TEST_F(DataLines, HeaderLongNameAndCoefficientAsFound) {
  // Two logical lines. The first is one physical line with a header given twice and marks inside
  // the quotes; the second covers three physical lines, with a comment between its parts and a
  // word after its ";".
  const int32_t unit = open_text(
      "3 header \"AB\" header \"CD\" longname \"Costs!! by, region;\" coefficient LONGCOEFNAME123 ;\n"
      "4 real\n"
      "! between the lines of one logical line\n"
      " longname \"X\" ;  ignored\n");
  vx::data_line found;
  txhmdf(unit, "r", found, e);
  EXPECT_EQ(found.accepted, 1);
  EXPECT_EQ(found.headgiven, 1);
  // The second header has replaced "AB", and the field is filled up with blanks to its four
  // characters.
  EXPECT_EQ(found.header.str(), "CD  ");
  // "!!" has become one "!", and the comma and the semicolon did not end the text, because they
  // stand between quotes.
  EXPECT_EQ(trimmed(found.longname), "Costs! by, region;");
  EXPECT_EQ(found.coefname.str(), "LONGCOEFNAME");
  // The same variable is used again, so this also shows that nothing of the first line is left
  // over: one size, and the new long name.
  txhmdf(unit, "r", found, e);
  EXPECT_EQ(found.accepted, 1);
  EXPECT_EQ(found.nsizes, 1);
  EXPECT_EQ(found.sizes(1), 4);
  EXPECT_EQ(trimmed(found.longname), "X");
  // Both lines are used up. txhmdf reports this through noword without printing anything; the
  // message about it comes from txphmd.
  txhmdf(unit, "r", found, e);
  EXPECT_EQ(found.noword, 1);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(out(), "");
}

TEST_F(DataLines, KnownSizesAreCompared) {
  const int32_t unit = open_text("3 1 4 ;\n3 4 ;\n4 3 ;\n");
  vx::FixArr1<int32_t, 7> sizes(1), filesizes(0), positions(0);
  // The expected array is 3 x 1 x 4, as the other extents are 1 from the start.
  sizes(1) = 3;
  sizes(3) = 4;
  vx::ftext dftopt(3);
  int32_t reading = 0, writing = 0, terminal = 0, nsizes = 0, exact = 0, ok = 0;
  // Each call takes the next line of the same file and overwrites the results, so the checks have
  // to follow their own read.
  const auto read = [&] {
    txphmd("r", unit, "r", 1, 0, dftopt, ",", 0, 0, sizes, reading, writing, terminal, filesizes, nsizes, positions, 0,
           exact, ok, 0, "", "", e);
  };
  read();
  // "3 1 4" agrees position by position, so it is exact and keeps its three sizes.
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(exact, 1);
  EXPECT_EQ(nsizes, 3);
  read();
  EXPECT_EQ(ok, 1);
  // "3 4" is the same array without its extent of 1: it may be read, but is not exact.
  EXPECT_EQ(exact, 0);
  EXPECT_EQ(nsizes, 2);
  EXPECT_EQ(positions(2), 3);  // the size list of the expected extents
  read();
  // "4 3" has the right number of values in the wrong shape and is refused, with both sizes named
  // without the extent of 1.
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(has(" Expecting data of size 3x4 but found\n      data of size 4x3 on the file.")) << out();
  EXPECT_EQ(err(), "");
}

TEST_F(DataLines, TheLargestSizesOnAFileAreNamedInFull) {
  // Once an internal error: the size text of seven ten-digit sizes.
  std::string big;
  // As a size text this is 7 * 10 digits and 6 separators, 76 characters.
  for (int k = 0; k < 7; ++k) big += "2147483647 ";
  // The first physical line is a comment from its first character, so the control character in it
  // is cut off before the count and gives no warning. The seven sizes of the first array then run
  // over two physical lines.
  const int32_t unit = open_text("!\xc6\xc6t\x01 eal\n0 2 7 5555555 11 12\n5 ;\n" + big + ";\n");
  vx::FixArr1<int32_t, 7> sizes(1), filesizes(0), positions(0);
  sizes(1) = 5;
  vx::ftext dftopt(3);
  int32_t reading = 0, writing = 0, terminal = 0, nsizes = 0, exact = 0, ok = 0;
  // One read for each of the two arrays. Neither has the expected size 5, so both are refused for
  // their sizes, with ERRMES blank.
  for (int n = 0; n < 2; ++n) {
    txphmd("r", unit, "r", 1, 0, dftopt, ",", 0, 0, sizes, reading, writing, terminal, filesizes, nsizes, positions, 0,
           exact, ok, 0, "", "", e);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(err(), "");
  }
  EXPECT_TRUE(has("data of size 0x2x7x5555555x11x12x5 on the file.")) << out();
  EXPECT_TRUE(has("\n 2147483647x2147483647x2147483647x2147483647x2147483647x2147483647x2147483647\n")) << out();
  // Naming the longest possible sizes must not have raised an internal error on the way.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

TEST_F(DataLines, ReadingAtTheTerminalOnlyShowsTheSize) {
  vx::FixArr1<int32_t, 7> sizes(1), filesizes(0), positions(0);
  sizes(1) = 3;
  sizes(2) = 4;
  vx::ftext dftopt(3, "col");
  int32_t reading = 0, writing = 0, terminal = 0, nsizes = 0, exact = 0, ok = 0;
  txphmd("r", 0, "r", 1, 0, dftopt, ",", 0, 0, sizes, reading, writing, terminal, filesizes, nsizes, positions, 0,
         exact, ok, 0, "", "", e);
  EXPECT_EQ(ok, 1);
  // Both are 0 or 1, so the sum is 3 only when both are set.
  EXPECT_EQ(reading + 2 * terminal, 3);
  EXPECT_TRUE(has(" Expecting input of an array of size 3x4\n")) << out();
  // Nothing was read, so the layout of the caller has to be unchanged.
  EXPECT_EQ(dftopt.str(), "col");
}

// Writes the line of an array and gives the file's content.
struct write_case {
  // The leading extents; the rest up to seven stay 1.
  std::vector<int32_t> extents;
  const char* type;
  const char* dftopt;
  int32_t showsize, labels, headgiven;
  // The complete content of the file, so an extra or missing blank line fails the case.
  std::string expected;
};

// What the message engine makes of the formats "\n%t", and "\n" followed
// by "%t\n".
std::string comment(std::string_view text) { return " \n" + std::string(text) + "\n"; }
// A line with nothing on it comes out as a single blank, which is why the breaks here carry one.
std::string line(std::string_view text) { return " \n \n" + std::string(text) + "\n \n"; }

TEST_F(DataLines, WrittenLines) {
  const std::string by_row = comment(" ! (Entries are written one \"row\" at a time - maximum of 5 per line.)");
  // The extents 3, 1, 4 must appear as 3x4, and 1, 1, 1 as the single size 1 without a comment on
  // the order. The layout "sse" writes no sizes line, and with labels the file stays empty. Labels
  // lower the maximum per line from 5 to 4 for real data but not for integer data.
  const write_case cases[] = {
      {{3, 4}, "r", "row", 0, 0, 0, by_row + line(" 3 4  real row_order;")},
      {{3, 4},
       "r",
       "col",
       0,
       1,
       0,
       comment(" ! (Entries are written one \"column\" at a time - maximum of 4 per line.)") +
           line(" 3 4  real col_order;")},
      {{3, 4},
       "i",
       "col",
       0,
       1,
       0,
       comment(" ! (Entries are written one \"column\" at a time - maximum of 5 per line.)") +
           line(" 3 4  integer col_order;")},
      {{3, 4}, "r", "sso", 0, 0, 0, line(" 3 4  real spreadsheet;")},
      {{5}, "r", "row", 0, 0, 0, line(" 5  real ;")},
      {{3, 1, 4},
       "r",
       "row",
       1,
       0,
       0,
       comment(" ! Showing this as an array of size 3x4") + by_row + line(" 3 4  real row_order;")},
      {{1, 1, 1}, "r", "col", 1, 0, 0, comment(" ! Showing this as an array of size 1") + line(" 1  real ;")},
      {{2, 3, 4, 5},
       "r",
       "sso",
       0,
       0,
       0,
       comment(" ! (The next array is shown as 20 matrices - each of size 2x3.)") +
           line(" 2 3 4 5  real spreadsheet;")},
      {{2, 3, 4}, "r", "sse", 0, 0, 0, comment(" ! (The next array is shown as 4 matrices - each of size 2x3.)")},
      {{2, 3, 4}, "r", "sse", 0, 1, 0, ""},
      {{3, 4},
       "r",
       "row",
       0,
       0,
       1,
       by_row + " \n 3 4  real row_order header \"AB  \" longname\n \"Costs by region\" ;\n \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dftopt);
    vx::FixArr1<int32_t, 7> sizes(1), filesizes(0), positions(0);
    // The vector counts from 0 and the extents from 1.
    for (std::size_t k = 0; k < c.extents.size(); ++k) sizes(static_cast<int64_t>(k + 1)) = c.extents[k];
    vx::ftext dftopt(3, c.dftopt);
    // The header is written at its full width, "AB  ", while the long name passed below loses its
    // trailing blanks.
    vx::ftext header(4, "AB");
    int32_t reading = 0, writing = 0, terminal = 0, nsizes = 0, exact = 0, ok = 0;
    const int32_t unit = create_text();
    txphmd("w", unit, c.type, 1, 0, dftopt, ",", 0, c.showsize, sizes, reading, writing, terminal, filesizes, nsizes,
           positions, c.labels, exact, ok, c.headgiven, header, "Costs by region    ", e);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(written(unit), c.expected);
  }
}

TEST_F(DataLines, TheLineOfARealMatrixHas21Characters) {
  // The lines written are read back as written.
  vx::FixArr1<int32_t, 7> sizes(1), filesizes(0), positions(0);
  sizes(1) = 3;
  sizes(2) = 4;
  vx::ftext dftopt(3, "row");
  int32_t reading = 0, writing = 0, terminal = 0, nsizes = 0, exact = 0, ok = 0;
  const int32_t unit = create_text();
  txphmd("w", unit, "r", 1, 0, dftopt, ",", 0, 0, sizes, reading, writing, terminal, filesizes, nsizes, positions, 0,
         exact, ok, 0, "", "", e);
  // The text also holds the comment about the order of the entries, which the read below has to
  // skip before it finds the sizes.
  const std::string text = written(unit);
  EXPECT_NE(text.find("\n 3 4  real row_order;\n"), std::string::npos);
  EXPECT_EQ(std::string(" 3 4  real row_order;").size(), 21u);
  const int32_t in = open_text(text);
  // The sizes are known this time, so exact shows that the two written sizes came back in their
  // places.
  txphmd("r", in, "r", 1, 0, dftopt, ",", 0, 0, sizes, reading, writing, terminal, filesizes, nsizes, positions, 0,
         exact, ok, 0, "", "", e);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(exact, 1);
}

TEST_F(DataLines, OpeningLinesOfAGamsFile) {
  const int32_t unit = create_text();
  txtbgf("top", unit, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(written(unit),
            "*\n"
            "* In what follows, any part of a line beginning with !\n"
            "* is treated as a comment.\n"
            "* [This is the VORANEX comment style.]\n"
            "*\n"
            " \n"
            "$offeolcom\n"
            "$eolcom !\n"
            " \n");
}

TEST_F(DataLines, InternalErrors) {
  vx::FixArr1<int32_t, 7> sizes(1), filesizes(0), positions(0);
  int32_t reading = 0, writing = 0, terminal = 0, nsizes = 0, exact = 0, ok = 0;
  struct tc {
    const char *acttp, *rqdtp, *dftopt;
    int32_t unit, knowsz;
    const char* error;
  };
  // Each case has one bad argument. The two for KNOWSZ differ in their reason: unit 0 is the
  // terminal, where sizes cannot be read, and a write needs them in any case. The layout "abc" is
  // noticed only when the line is put together.
  const tc cases[] = {
      {"x", "r", "row", 0, 1, "E-Unexpected ACTTP"},  {"r", "x", "row", 0, 1, "E-Unexpected RQDTP"},
      {"r", "r", "row", 0, 0, "E-Unexpected KNOWSZ"}, {"w", "r", "row", 0, 0, "E-Unexpected KNOWSZ"},
      {"w", "r", "abc", 0, 1, "E-Unexpected DFTOPT"},
  };
  for (const auto& c : cases) {
    // Each case has an error text of its own, so none sees the error of the one before.
    vx::ftext errmes(70), dftopt(3, c.dftopt);
    txphmd(c.acttp, c.unit, c.rqdtp, c.knowsz, 0, dftopt, ",", 0, 0, sizes, reading, writing, terminal, filesizes,
           nsizes, positions, 0, exact, ok, 0, "", "", errmes);
    EXPECT_EQ(trimmed(errmes), c.error);
  }
  vx::ftext errmes(70);
  txtbgf("bottom", 0, errmes);
  EXPECT_EQ(trimmed(errmes), "E-Unexpected ACTION");
  errmes.fill();
  vx::data_line found;
  // Unit 0 is refused before anything is read.
  txhmdf(0, "r", found, errmes);
  EXPECT_EQ(trimmed(errmes), "E-Unexpected ACTUN");
  // Seven internal errors were raised in this test and the value is 1, so it is a mark and not a
  // count.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

}  // namespace
