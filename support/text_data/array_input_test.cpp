/*
 * Checks the reading of arrays from text: small files or prepared terminal answers are fed to
 * r7rvtx or r2iatx, and the array, OK, the error text and the printed output are compared with
 * what is expected. Several tests fill the array with -1 first, so that elements outside the
 * requested part can be seen to stay untouched. A failed read must give OK 0 and leave the error
 * text blank, while a wrong call must set the error text. The fixture supplies the files, the
 * terminal and the error text shared by the calls.
 */
#include "text_data/array_input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "run_frame/number_files_fixture.h"
#include "run_frame/vxrun.h"
#include "text_data/data_lines.h"

namespace {

using vxtest::trimmed;

class ArrayInput : public vxtest::text_files {
 protected:
  // Extents beyond those given stay 1, which r7rvtx needs for its products and for stepping from
  // matrix to matrix.
  static vx::FixArr1<int32_t, 7> extents(std::initializer_list<int32_t> e) {
    vx::FixArr1<int32_t, 7> d(1);
    int64_t k = 1;
    for (int32_t x : e) d(k++) = x;
    return d;
  }
};

// The 2x3x2 array with A(i,j,k) = 100i + 10j + k, first index fastest.
std::vector<float> cube() {
  std::vector<float> v;
  for (int k = 1; k <= 2; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 2; ++i) v.push_back(static_cast<float>(100 * i + 10 * j + k));
  return v;
}

// The numbers of cube() as text. The digits of a value tell where it must land: 231 is A(2,3,1).
std::string value(int i, int j, int k) { return std::to_string(100 * i + 10 * j + k); }

TEST_F(ArrayInput, ARealArrayInEachOrder) {
  std::string row, col, sso;
  for (int k = 1; k <= 2; ++k) {
    // A comment line stands before each matrix, and the values are parted by a blank in one place
    // and a comma in the other; the reader must cope with both.
    row += "! matrix " + std::to_string(k) + "\n";
    for (int i = 1; i <= 2; ++i) row += value(i, 1, k) + " " + value(i, 2, k) + "," + value(i, 3, k) + "\n";
    for (int j = 1; j <= 3; ++j) col += value(1, j, k) + "\n" + value(2, j, k) + "\n";
    // A spreadsheet row here runs over two lines: the first ends in a comma after two values, and
    // the third value follows with a comment behind it.
    for (int i = 1; i <= 2; ++i) sso += value(i, 1, k) + "," + value(i, 2, k) + ",\n" + value(i, 3, k) + ", !\n";
  }
  // Each file behind its how-much-data line; CRLF line ends read alike,
  // without a control-character warning.
  const auto crlf = [](std::string text) {
    // After the insertion P is at the CR and the LF is one further on. Stepping by 2 passes both;
    // a step of 1 would find the same LF again and never end.
    for (std::size_t p = 0; (p = text.find('\n', p)) != std::string::npos; p += 2) text.insert(p, "\r");
    return text;
  };
  struct tc {
    const char* order;
    std::string values;
  };
  const tc cases[] = {{"row_order", row}, {"col_order", col}, {"spreadsheet", sso}};
  for (const auto& c : cases) {
    for (const std::string& content : {" 2 3 2 real " + std::string(c.order) + ";\n" + c.values,
                                       crlf(" 2 3 2 real " + std::string(c.order) + ";\n" + c.values)}) {
      SCOPED_TRACE(content);
      const int32_t unit = open_text(content);
      const vx::FixArr1<int32_t, 7> sizes = extents({2, 3, 2});
      vx::FixArr1<int32_t, 7> filesizes(0), positions(0);
      vx::ftext dftopt(3);
      int32_t reading = 0, writing = 0, terminal = 0, nsizes = 0, exact = 0, ok = 0;
      // txphmd takes the how-much-data line off the file and yields the option and the sizes, so
      // it must run before r7rvtx, which reads the values that follow.
      txphmd("r", unit, "r", 1, 0, dftopt, ",", 0, 0, sizes, reading, writing, terminal, filesizes, nsizes, positions,
             0, exact, ok, 0, "", "", e);
      ASSERT_EQ(ok, 1);
      // With START 3 the 12 values fill places 3 to 14. The first of the two places in front must
      // still be -1 afterwards.
      std::vector<float> a(14, -1.0f);
      r7rvtx(unit, dftopt, filesizes, nsizes, a, 14, 3, ok, e);
      EXPECT_EQ(ok, 1);
      EXPECT_EQ(std::vector<float>(a.begin() + 2, a.end()), cube());
      EXPECT_EQ(a[0], -1.0f);
      EXPECT_EQ(err(), "");
      EXPECT_EQ(out(), "");
      close(unit);
    }
  }
}

// OK starts at -1, so a match shows that r7rvtx set it. The case with extents 3 and 0 has an empty
// file and must still succeed without touching the array. In the failing row case the first line
// gives 2 of the 3 values and the next line brings the count to 5, the number in the message.
TEST_F(ArrayInput, VectorsZeroSizesAndFailedReads) {
  struct tc {
    const char* opt;
    std::vector<int32_t> sizes;
    std::string file;
    int32_t ok;
    std::vector<float> values;  // the first of the array
    std::string shown;
  };
  const tc cases[] = {
      {"row", {3}, "1 2\n3\n", 1, {1, 2, 3}, ""},
      {"sso", {3}, "1,2,\n3,\n", 1, {1, 2, 3}, ""},
      {"col", {3, 0}, "", 1, {-1}, ""},
      {"row", {2, 3}, "1 2\n3 4 5\n", 0, {}, "Expecting 3 real numbers but found (at least) 5."},
      {"col", {2, 3}, "1 2\n3 4\n", 0, {}, "(Expected 2 real numbers; found 0 before the end of the file.)"},
      {"sso", {2, 3}, "1 2 3\n", 0, {}, "End of file reached unexpectedly while reading data from a text file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    term.clear();
    vx::FixArr1<int32_t, 7> sizes(1);
    for (std::size_t k = 0; k < c.sizes.size(); ++k) sizes(static_cast<int64_t>(k + 1)) = c.sizes[k];
    const int32_t unit = open_text(c.file);
    std::vector<float> a(6, -1.0f);
    int32_t ok = -1;
    r7rvtx(unit, c.opt, sizes, static_cast<int32_t>(c.sizes.size()), a, 6, 1, ok, e);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(err(), "");
    for (std::size_t k = 0; k < c.values.size(); ++k) EXPECT_EQ(a[k], c.values[k]);
    if (c.shown.empty()) {
      EXPECT_EQ(out(), "");
    } else {
      EXPECT_TRUE(has(c.shown)) << out();
    }
    close(unit);
  }
}

TEST_F(ArrayInput, RealArraysAtTheTerminal) {
  std::vector<float> a(12, 0.0f);
  int32_t ok = 0;
  in.answers = {"1 2 3", "4 5 6", "7 8 9", "10 11 12"};
  r7rvtx(0, "col", extents({3, 4}), 2, a, 12, 1, ok, e);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(a[11], 12.0f);
  EXPECT_TRUE(has(" Please input the (1-3, 1) entries.")) << out();
  EXPECT_TRUE(has(" Please input the (1-3, 2) entries.")) << out();
  term.clear();
  in.answers = {"1 2 3 4", "5 6 7 8", "9 10 11 12"};
  r7rvtx(0, "row", extents({3, 4}), 2, a, 12, 1, ok, e);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(a[1], 5.0f);  // A(2,1)
  EXPECT_TRUE(has(" Please input the (2, 1-4) entries.")) << out();
  term.clear();
  in.answers = {"1 2", "3 4", "5 6", "7 8"};
  // Two matrices of two columns make four prompts; the last asks for column 2 of matrix 2.
  r7rvtx(0, "col", extents({2, 2, 2}), 3, a, 12, 1, ok, e);
  EXPECT_TRUE(has(" Please input the (1-2, 2, 2) entries.")) << out();
  EXPECT_EQ(a[7], 8.0f);
  EXPECT_EQ(err(), "");
}

// The three calls fail before a value is read, so they can share one unit.
TEST_F(ArrayInput, RealArrayInternalErrors) {
  std::vector<float> a(6, 0.0f);
  int32_t ok = 0;
  const int32_t unit = open_text("1 2 3\n");
  r7rvtx(unit, "abc", extents({2, 3}), 2, a, 6, 1, ok, e);
  EXPECT_EQ(err(), "E- Bad value of data format option DFTOPT on file");
  e.fill();
  // One dimension but a second extent of 2: the product of RDSZ(2..7) is 2 and not 1.
  r7rvtx(unit, "row", extents({3, 2}), 1, a, 6, 1, ok, e);
  EXPECT_EQ(err(), "E-Unexpected RDSZ(2..7)");
  e.fill();
  r7rvtx(unit, "row", extents({2, 3}), 2, a, 5, 1, ok, e);
  EXPECT_EQ(err(), "E--TYPE: 1  POSITION: 130");
}

// A part of the 3x4 integer matrix read from a file or the terminal: the
// elements (row, column, value) set, the rest left at -1.
struct part_case {
  int32_t unit;  // 0 the terminal, else from the file
  std::string input;
  const char* opt;
  // The part wanted, then the sizes a how-much-data line would give. Terminal cases carry such
  // sizes too, but r2iatx does not look at them there.
  int32_t r0, c0, nr, nc, flndim, flsz1, flsz2;
  std::vector<std::vector<int32_t>> set;
  std::string prompt;
  int32_t ok = 1;
};

TEST_F(ArrayInput, IntegerMatrixParts) {
  const part_case cases[] = {
      // The whole matrix on the file, or at the terminal.
      {1, "1 2\n3 4\n5 6\n", "col", 2, 1, 2, 3, 2, 2, 3, {{2, 1, 1}, {3, 1, 2}, {2, 2, 3}, {3, 2, 4}, {2, 3, 5}}, ""},
      {1, "1 2 3\n4 5 6\n", "row", 2, 1, 2, 3, 2, 2, 3, {{2, 1, 1}, {2, 3, 3}, {3, 1, 4}, {3, 3, 6}}, ""},
      {1, "1,2,3, ! rest\n4,\n5,6\n", "sso", 2, 1, 2, 3, 2, 2, 3, {{2, 1, 1}, {2, 3, 3}, {3, 1, 4}, {3, 3, 6}}, ""},
      {0,
       "1 2|3 4|5 6",
       "col",
       2,
       1,
       2,
       3,
       1,
       1,
       1,
       {{2, 1, 1}, {3, 3, 6}},
       " Please input the 2 entries in column 3 of this matrix."},
      {0,
       "1 2 3|4 5 6",
       "row",
       2,
       1,
       2,
       3,
       1,
       1,
       1,
       {{2, 1, 1}, {3, 3, 6}},
       " Please input the 3 entries in row 2 of this matrix."},
      // Other shapes at the terminal: all values at once.
      {0, "1 2 3", "row", 1, 2, 1, 3, 2, 1, 3, {{1, 2, 1}, {1, 4, 3}}, " Please input the 3 integers."},
      {0, "1 2 3", "col", 1, 4, 3, 1, 2, 1, 3, {{1, 4, 1}, {3, 4, 3}}, " Please input the 3 integers."},
      // A vector on the file: down column C0 or along row R0.
      {1, "1 2\n3\n", "row", 1, 2, 3, 1, 1, 3, 1, {{1, 2, 1}, {3, 2, 3}}, ""},
      {1, "1 2\n3\n", "col", 2, 1, 1, 3, 1, 3, 1, {{2, 1, 1}, {2, 3, 3}}, ""},
      {1, "1,2,\n3\n", "sso", 2, 1, 1, 3, 1, 3, 1, {{2, 1, 1}, {2, 3, 3}}, ""},
      // Other sizes on the file: a part of one row is a file column, a
      // part of one column a file row.
      {1, "1 2 3\n", "col", 2, 1, 1, 3, 2, 3, 2, {{2, 1, 1}, {2, 3, 3}}, ""},
      {1, "1\n2\n3\n", "row", 2, 1, 1, 3, 2, 3, 2, {{2, 1, 1}, {2, 3, 3}}, ""},
      {1, "1,\n2, ! x\n3\n", "sso", 2, 1, 1, 3, 2, 3, 2, {{2, 1, 1}, {2, 3, 3}}, ""},
      {1, "1 2 3\n", "row", 1, 2, 3, 1, 2, 2, 3, {{1, 2, 1}, {3, 2, 3}}, ""},
      {1, "1\n2\n3\n", "col", 1, 2, 3, 1, 2, 2, 3, {{1, 2, 1}, {3, 2, 3}}, ""},
      {1, "1,2,\n3\n", "sso", 1, 2, 3, 1, 2, 2, 3, {{1, 2, 1}, {3, 2, 3}}, ""},
      {1, "1 2\n", "row", 1, 1, 2, 2, 2, 3, 3, {}, ""},  // nothing read
      // A failed read ends the call with OK 0.
      {1, "1 2\n3\n", "row", 1, 1, 2, 2, 2, 2, 2, {{1, 1, 1}, {1, 2, 2}}, "", 0},
      // A spreadsheet row with more values than the part's row.
      {1,
       "1 2 9\n3 4\n",
       "sso",
       1,
       1,
       2,
       2,
       2,
       2,
       2,
       {{1, 1, 1}, {1, 2, 2}},
       "Expecting 2 integers but found (at least) 3.",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input + " " + c.opt);
    term.clear();
    int32_t unit = 0;
    if (c.unit) {
      unit = open_text(c.input);
    } else {
      in.answers.clear();
      // A bar parts answers that are typed one after another: 1 2|3 4|5 6 becomes three answers.
      std::string rest = c.input;
      for (std::size_t bar; (bar = rest.find('|')) != std::string::npos; rest.erase(0, bar + 1))
        in.answers.push_back(rest.substr(0, bar));
      in.answers.push_back(rest);
    }
    std::vector<int32_t> m(12, -1);
    // r2iatx does not set OK at its start, so the caller has to pass 1.
    int32_t ok = 1;
    r2iatx(unit, 3, 4, m, c.r0, c.c0, c.nr, c.nc, c.flndim, c.flsz1, c.flsz2, c.opt, ok, e);
    EXPECT_EQ(ok, c.ok);
    // Element (i, j) of a matrix with 3 rows, counted from 0: (2, 3) is at 1 + 3 * 2 = 7.
    for (const auto& s : c.set) EXPECT_EQ(m[static_cast<std::size_t>(s[0] - 1 + 3 * (s[1] - 1))], s[2]);
    // A failed read may leave the part half filled, so the untouched elements are counted after a
    // success: a 2 by 3 part leaves 12 - 6 = 6.
    if (c.ok && !c.set.empty()) {
      EXPECT_EQ(std::count(m.begin(), m.end(), -1), 12 - c.nr * c.nc);
    }
    // A 2 by 2 part against file sizes 3 by 3 matches no layout in r2iatx: the matrix stays
    // untouched and OK stays 1.
    if (c.set.empty()) {
      EXPECT_EQ(std::count(m.begin(), m.end(), -1), 12);
    }
    if (!c.prompt.empty()) {
      EXPECT_TRUE(has(c.prompt)) << out();
    }
    EXPECT_EQ(err(), "");
    if (unit) close(unit);
  }
}

// NC is 4 in these calls. Three rows from row 2 would end at row 4 of a matrix with 3 rows, and a
// file vector of 3 values fits neither 2 rows nor 4 columns. The calls stop before reading, so one
// unit serves them.
TEST_F(ArrayInput, IntegerMatrixInternalErrors) {
  struct tc {
    const char* opt;
    int32_t r0, nr, flndim, flsz1, flsz2;
    const char* error;
  };
  const tc cases[] = {
      {"abc", 1, 3, 2, 3, 4, "E-Unexpected DFTOPT"},
      {"row", 2, 3, 2, 3, 4, "E-Not enough room in array"},
      {"row", 1, 3, 1, 3, 2, "E-Unexpected FLSZ2"},
      {"row", 1, 2, 1, 3, 1, "E-FLSZ1 problem"},
  };
  const int32_t unit = open_text("1 2 3 4\n");
  for (const auto& c : cases) {
    std::vector<int32_t> m(12, 0);
    vx::ftext errmes(70);
    int32_t ok = 1;
    r2iatx(unit, 3, 4, m, c.r0, 1, c.nr, 4, c.flndim, c.flsz1, c.flsz2, c.opt, ok, errmes);
    EXPECT_EQ(trimmed(errmes), c.error);
  }
}

}  // namespace
