// Spreadsheet files and the labels of text files as pilvastu reads and
// writes them: the rows of its weights in spreadsheet order, read when
// they end with empty cells and refused with the file and the line when
// they are wrong (and so a list that its file ends in); the separators that a
// spreadsheet file may have, each read back, wide rows included; and
// NEL = yes, which leaves the element labels out of its text files.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ha_files.h"
#include "pilvastu_run.h"

namespace {

using pilvastu_test::run;

// The second array of weights.txt, which a run reads after the first.
const std::string second_weights = " 3 real ;\n 11 3 6\n";

// The LINES in this order in OUT.
void expect_shown_in_order(const std::string& out, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    at = out.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << "\n" << out;
    if (at == std::string::npos) return;
    at += line.size();
  }
}

// A wrong row of the first array of weights.txt in spreadsheet order, and
// a list in row or column order that the file ends in: the run ends with
// status 1 after a report that shows the line, what is wrong with it, its
// number and the file.
TEST_F(run, SpreadsheetReadErrorsNameTheFileAndTheLine) {
  const std::string bad = "There was an error reading data from a text file.";
  const std::string real_bad = "Expecting one or more real numbers.";
  const std::string file = "File is: weights.txt";
  const std::string stop = "(E-Stop because of RWR7TX error)";
  const struct {
    const char* what;
    std::string weights;
    std::vector<std::string> lines;
  } cases[] = {
      {"more values than the row has",
       " 3 1 real spreadsheet ;\n1 2\n3 4\n5 6\n" + second_weights,
       {bad, "\n 1 2\n   ?\n", "Expecting 1 real numbers but found (at least) 2.", "(Line 2 of the file.)", file,
        stop}},
      {"a repeat count past the row's end",
       " 3 real spreadsheet ;\n1 2 3 4*5\n" + second_weights,
       {bad, "\n 1 2 3 4*5\n         ?\n", "Expecting 3 real numbers but found (at least) 7.", "(Line 2 of the file.)",
        file, stop}},
      {"a word that is no number",
       " 3 real spreadsheet ;\n1 2 3x\n" + second_weights,
       {bad, "\n 1 2 3x\n     ?\n", real_bad, "(Expected 3 real numbers; found 0 before line 2 and 2 on it.)", file,
        stop}},
      {"a slash",
       " 3 real spreadsheet ;\n1 / 3\n" + second_weights,
       {bad, "\n 1 / 3\n   ?\n", real_bad, "(Expected 3 real numbers; found 0 before line 2 and 1 on it.)", file,
        stop}},
      {"an empty value",
       " 3 real spreadsheet ;\n1,,3\n" + second_weights,
       {bad, "\n 1,,3\n   ?\n", real_bad, "(Expected 3 real numbers; found 0 before line 2 and 1 on it.)", file, stop}},
      {"a repeat count without a value",
       " 3 real spreadsheet ;\n1 2 2*\n" + second_weights,
       {bad, "\n 1 2 2*\n      ?\n", real_bad, "(Expected 3 real numbers; found 0 before line 2 and 2 on it.)", file,
        stop}},
      {"a lone carriage return",
       " 3 real spreadsheet ;\n1 2\r3\n" + second_weights,
       {bad, "[[1 control characters replaced in above by ?]]", real_bad,
        "(Expected 3 real numbers; found 0 before line 2 and 1 on it.)", file, stop}},
      {"a row continued on the next line, past its end",
       " 3 real spreadsheet ;\n1 2\n3 4\n" + second_weights,
       {bad, "\n 3 4\n   ?\n", "Expecting 3 real numbers but found (at least) 4.", "(Line 3 of the file.)", file,
        stop}},
      {"the file ends inside the row",
       " 3 real spreadsheet ;\n1 2\n",
       {"End of file reached unexpectedly while reading data from a text file.",
        "(Expected 3 real numbers; found 2 before the end of the file.)", file, stop}},
      // An empty cell before the row's last value, and a value or a word
      // after the empty cells that end a row.
      {"an empty cell between two values",
       " 3 real spreadsheet ;\n1 ;; 2 ; 3\n" + second_weights,
       {bad, "\n 1 ;; 2 ; 3\n    ?\n", real_bad, "(Expected 3 real numbers; found 0 before line 2 and 1 on it.)", file,
        stop}},
      {"a value after the empty cells",
       " 3 1 real spreadsheet ;\n1\n2\n3 ;; 4\n" + second_weights,
       {bad, "\n 3 ;; 4\n      ?\n", "Expecting 1 real numbers but found (at least) 2.", "(Line 4 of the file.)", file,
        stop}},
      {"a word after the empty cells",
       " 3 1 real spreadsheet ;\n1\n2\n3 ;; x\n" + second_weights,
       {bad, "\n 3 ;; x\n      ?\n", real_bad, file, stop}},
      // A list in row or column order that the file ends in, as a row: the
      // numbers that the list (or the column being read) needed and found.
      {"the file ends inside a list",
       " 3 real ;\n1 2\n",
       {"End of file reached unexpectedly while reading data from a text file.",
        "(Expected 3 real numbers; found 2 before the end of the file.)", file, stop}},
      {"the file ends after a how-much-data line and comments",
       " 3 real ;\n\n! no values\n",
       {"End of file reached unexpectedly while reading data from a text file.",
        "(Expected 3 real numbers; found 0 before the end of the file.)", file, stop}},
      {"the file ends inside the second list",
       " 3 real ;\n1 2 3\n 3 real ;\n11\n",
       {"End of file reached unexpectedly while reading data from a text file.",
        "(Expected 3 real numbers; found 1 before the end of the file.)", file, stop}},
      {"the file ends inside a column",
       " 3 1 real col_order ;\n1 2\n",
       {"End of file reached unexpectedly while reading data from a text file.",
        "(Expected 3 real numbers; found 2 before the end of the file.)", file, stop}},
      // A row longer than a number line: the bad word alone.
      {"a wrong word in a long row",
       " 3 real spreadsheet ;\n1 2" + std::string(600, ' ') + "3x\n" + second_weights,
       {bad, "\n 3x\n  ?\n", real_bad, "(Expected 3 real numbers; found 0 before line 2 and 2 on it.)", file, stop}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_inputs(3);
    std::ofstream("weights.txt") << c.weights;
    write_cmf("");
    const vxtest::process_result r = start({"-cmf", "pilvastu.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    expect_shown_in_order(r.out, c.lines);
    EXPECT_EQ(r.out.find("A fatal error has occurred"), std::string::npos) << r.out;
  }
}

// A spreadsheet file written with each separator that is taken is read
// back: the rows of VDM with 40 regions (641 characters each) as written,
// under how-much-data lines of a row of 40, are the weights of a second
// run, which holds them as AUX35 and AUX36.
TEST_F(run, WideSpreadsheetsReadBackWithEachSeparator) {
  constexpr int32_t nreg = 40;
  for (const std::string sep : {",", ";", "tab", " "}) {
    SCOPED_TRACE("separator \"" + sep + "\"");
    write_inputs(nreg);
    write_cmf("xfile (new, text, spreadsheet, separator = \"" + sep + "\") s \"s.csv\" ;\nxwrite VDM to file s ;\n");
    const vxtest::process_result first = start({"-cmf", "pilvastu.cmf"});
    ASSERT_EQ(first.status, 0) << first.out;
    const std::vector<float> vdm = vxtest::read_reals("output.har", "VDM ", {4, nreg});
    // The first two rows of VDM, as the file holds them.
    std::istringstream in(vxtest::read_file("s.csv"));
    std::vector<std::string> rows;
    bool values = false;
    for (std::string line; std::getline(in, line) && rows.size() < 2;) {
      if (line.find("real spreadsheet;") != std::string::npos)
        values = true;
      else if (values && line.find_first_not_of(' ') != std::string::npos)
        rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), 2u) << vxtest::read_file("s.csv");
    EXPECT_EQ(rows[0].size(), 1u + 16u * nreg);
    const char want_sep = sep == "tab" ? '\t' : sep[0];
    EXPECT_EQ(rows[0].back(), want_sep);
    std::ofstream("weights.txt") << " 1 40 real spreadsheet ;\n"
                                 << rows[0] << "\n 1 40 real spreadsheet ;\n"
                                 << rows[1] << "\n";
    write_cmf(
        "xfile (new) back \"back.har\" ;\nxwrite AUX35 to file back header \"AU35\" ;\n"
        "xwrite AUX36 to file back header \"AU36\" ;\n");
    const vxtest::process_result second = start({"-cmf", "pilvastu.cmf"});
    ASSERT_EQ(second.status, 0) << second.out;
    const std::vector<float> a35 = vxtest::read_reals("back.har", "AU35", {nreg});
    const std::vector<float> a36 = vxtest::read_reals("back.har", "AU36", {nreg});
    for (std::size_t j = 0; j < static_cast<std::size_t>(nreg); ++j) {
      EXPECT_EQ(a35[j], vdm[4 * j]) << j;
      EXPECT_EQ(a36[j], vdm[4 * j + 1]) << j;
    }
  }
}

// A separator that the spreadsheet reader does not part values at is
// refused at the xfile statement, which names it, and nothing is written.
TEST_F(run, SeparatorsThatAreNotReadBackAreRefused) {
  const std::string unread = "\" would not be read back: use \",\", \";\", \" \" or \"tab\".";
  const std::string number = "\" can stand in a written number.";
  const struct {
    const char* sep;
    const std::string& why;
  } cases[] = {{"D", number}, {"d", number}, {"e", number}, {"|", unread}, {"#", unread},
               {":", unread}, {"(", unread}, {"*", unread}, {"/", unread}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sep);
    write_inputs(3);
    write_cmf(std::string("xfile (new, text, spreadsheet, separator = \"") + c.sep +
              "\") s \"s.csv\" ;\nxwrite VDM to file s ;\n");
    const vxtest::process_result r = start({"-cmf", "pilvastu.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    expect_shown_in_order(r.out, {"%% Semantic error in Command file statement number 6 near", "(Line 8 of the file.)",
                                  "File is: pilvastu.cmf", " SEPARATOR \"" + std::string(c.sep) + c.why,
                                  "(E-Errors found in \"extra\" statements on Command file)"});
    EXPECT_FALSE(std::filesystem::exists("s.csv"));
  }
}

// NEL = yes leaves the element labels (the label lines and the row
// comments) out of the row-order and column-order text files: summary.txt
// and those of xwrite, which hold five values a line and say so.  The
// summary read back as the weights gives the same values.
TEST_F(run, NoElementLabelsOnTextFiles) {
  write_inputs(3);
  const std::string writes =
      "xfile (new, text) r \"r.txt\" ;\nxwrite VDM to file r ;\nxwrite TRADECHK to file r ;\n"
      "xfile (new, text, col_order) c \"c.txt\" ;\nxwrite VDM to file c ;\n"
      "xfile (new) back \"back.har\" ;\nxwrite AUX35 to file back header \"AU35\" ;\n"
      "xwrite AUX36 to file back header \"AU36\" ;\n";
  write_cmf(writes);
  ASSERT_EQ(start({"-cmf", "pilvastu.cmf"}).status, 0);
  const std::vector<float> a35 = vxtest::read_reals("back.har", "AU35", {3});
  const std::vector<float> a36 = vxtest::read_reals("back.har", "AU36", {3});
  // The labels of a run without NEL name the elements.
  for (const char* f : {"summary.txt", "r.txt", "c.txt"})
    EXPECT_NE(vxtest::read_file(f).find("REG2"), std::string::npos);
  write_cmf("NEL = yes ;\n" + writes);
  const vxtest::process_result r = start({"-cmf", "pilvastu.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("(No element labels will be written on text files.)"), std::string::npos);
  for (const char* f : {"summary.txt", "r.txt", "c.txt"}) {
    SCOPED_TRACE(f);
    const std::string text = vxtest::read_file(f);
    // Only the matrix headings of TRADECHK name an element.
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (line.find("! The matrix TRADECHK(") != std::string::npos) continue;
      for (const char* name : {"REG1", "REG2", "food", "mnfcs", "!%"})
        EXPECT_EQ(line.find(name), std::string::npos) << line;
    }
  }
  EXPECT_NE(vxtest::read_file("r.txt").find(" ! (Entries are written one \"row\" at a time - maximum of 5 per line.)"),
            std::string::npos);
  EXPECT_NE(vxtest::read_file("c.txt").find("   51.000000       67.000000       50.000000       44.000000\n"),
            std::string::npos)
      << vxtest::read_file("c.txt");
  std::filesystem::rename("summary.txt", "weights.txt");
  write_cmf(
      "xfile (new) back \"back.har\" ;\nxwrite AUX35 to file back header \"AU35\" ;\n"
      "xwrite AUX36 to file back header \"AU36\" ;\n");
  ASSERT_EQ(start({"-cmf", "pilvastu.cmf"}).status, 0);
  EXPECT_EQ(vxtest::read_reals("back.har", "AU35", {3}), a35);
  EXPECT_EQ(vxtest::read_reals("back.har", "AU36", {3}), a36);
}

}  // namespace

// Rows ended with empty cells, as spreadsheet programs export them, are
// read: after a row's last value its line may hold any separators.  (An
// empty cell before it, and a value or a word after them, are refused:
// SpreadsheetReadErrorsNameTheFileAndTheLine.)
TEST_F(run, RowsEndedByEmptyCellsAreRead) {
  const struct {
    const char* what;
    const char* rows;
  } read[] = {{"semicolons", "1 ;\n2 ;\n3 ;;\n"},
              {"commas", "1\n2\n3 ,,\n"},
              {"a comma and a semicolon", "1\n2\n3 , ;\n"},
              {"empty cells and a comment", "1 ;;;\n2,,,\n3 ; , ; ! the last row\n"}};
  for (const auto& c : read) {
    SCOPED_TRACE(c.what);
    write_inputs(3);
    std::ofstream("weights.txt") << " 3 1 real spreadsheet ;\n" << c.rows << second_weights;
    write_cmf("xfile (new) back \"back.har\" ;\nxwrite AUX35 to file back header \"AU35\" ;\n");
    const vxtest::process_result r = start({"-cmf", "pilvastu.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(vxtest::read_reals("back.har", "AU35", {3}), (std::vector<float>{1, 2, 3}));
  }
}
