// Runs of reals and integers written as lines of text, with label lines and
// row comments, and integers in spreadsheet form.
#include "header_arrays/number_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "run_frame/number_text.h"
#include "text_data/writer_fixture.h"

namespace {

using number_writers = vxtest::text_writers;

// The lines of a written file, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    out.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return out;
}

TEST_F(number_writers, EachRealInItsFifteenCharacterField) {
  const struct {
    float x;
    const char* field;
  } cases[] = {
      {1.0f, "  1.0000000    "},
      {-2.5f, " -2.5000000    "},
      {0.0f, "  0.0000000    "},
      {1.0e10f, " 1.00000000E+10"},
      {0.05f, " 5.00000007E-02"},
      {0.5f, " 0.50000000    "},
      {12345678.0f, "  12345678.    "},
      {99999992.0f, "  99999992.    "},
      {0.1f, " 0.10000000    "},
      {std::nextafter(0.1f, 0.0f), " 9.99999940E-02"},
      {1e-45f, " 1.40129846E-45"},
      {std::ldexp(1.0f, -13), " 1.22070312E-04"},  // exact tie: to even
      {1234567.25f, "  1234567.2    "},            // exact tie: to even
      {std::numeric_limits<float>::quiet_NaN(), nullptr},
      {std::numeric_limits<float>::infinity(), nullptr},
      {-std::numeric_limits<float>::infinity(), nullptr},
  };
  for (const auto& c : cases) {
    const std::string field = c.field ? c.field : vx::real_field15(c.x);
    ASSERT_EQ(field.size(), 15u);
    // Two values a line: the field of the first stands in columns 1 to 15.
    const std::vector<float> a = {c.x, 1.0f};
    term.clear();
    vx::ftext e(70);
    vxoare("t", 0, 2, a, 1, 2, 1, 0, 0, 0, ' ', ' ', 0, 0, 0, nsets, stelst, elad, nelements, stel, e);
    ASSERT_TRUE(vxtest::blank(e)) << e.str();
    ASSERT_EQ(term.lines.size(), 1u);
    EXPECT_EQ(term.lines[0], " " + field + "   1.0000000") << c.x;
  }
}

// One call of vxoare or vxoaie to a new file; the file's lines.
struct run {
  bool reals;
  int32_t num, labels, names, always, rowset, rowpos, colset;
  char dimtxt = '1', lbltxt = '2';
};

class number_runs : public number_writers {
 protected:
  std::vector<std::string> write(const run& r, const std::vector<float>& rv, const std::vector<int32_t>& iv) {
    const int32_t unit = create_text();
    vx::ftext e(70);
    if (r.reals)
      vxoare("f", unit, static_cast<int32_t>(rv.size()), rv, 1, r.num, 1, r.labels, r.names, r.always, r.dimtxt,
             r.lbltxt, r.rowset, r.rowpos, r.colset, nsets, stelst, elad, nelements, stel, e);
    else
      vxoaie("f", unit, static_cast<int32_t>(iv.size()), iv, 1, r.num, 1, r.labels, r.names, r.always, r.dimtxt,
             r.lbltxt, r.rowset, r.rowpos, r.colset, nsets, stelst, elad, nelements, stel, e);
    EXPECT_TRUE(vxtest::blank(e)) << e.str();
    return lines_of(written(unit));
  }
};

TEST_F(number_runs, LineShapes) {
  const std::vector<float> r = {1, 2, 3, 4, 5, 6, 7};
  const std::vector<int32_t> i = {1, 2, 3, 4, 5, 6, 7};
  const struct {
    run r;
    std::vector<std::string> lines;
  } cases[] = {
      // 7 reals: 5 and 2 without labels.
      {{true, 7, 0, 0, 0, 0, 0, 0},
       {"   1.0000000       2.0000000       3.0000000       4.0000000       5.0000000",
        "   6.0000000       7.0000000"}},
      // 4 and 3 with labels, by position (NUM has no names), row by name.
      {{true, 7, 1, 1, 0, ROW, 1, NUM},
       {" ", " !%2=      1              2               3               4",
        "   1.0000000       2.0000000       3.0000000       4.0000000     !%1=r1",
        " !%2=      5              6               7", "   5.0000000       6.0000000       7.0000000"}},
      // Names of COL in columns 6, 21, 37, 53; the 12-character row name cut
      // to end at column 79; blank LBLTXT.
      {{true, 4, 1, 1, 1, ROW, 2, COL, '2', ' '},
       {" ", " !    c1             c2              c3              c4",
        "   1.0000000       2.0000000       3.0000000       4.0000000     !%2=longrowna.."}},
      // Without names the row position is shown in digits.
      {{true, 1, 1, 0, 0, ROW, 2, COL}, {"   1.0000000     !%1=2"}},
      // 5 integers: no label line unless ALWAYS; 6 integers: label lines.
      {{false, 5, 1, 1, 0, 0, 0, COL}, {"               1           2           3           4           5"}},
      {{false, 5, 1, 1, 1, 0, 0, COL},
       {" ", " !%2=         c1          c2          c3          c4          c5",
        "               1           2           3           4           5"}},
      {{false, 6, 1, 1, 0, ROW, 2, COL},
       {" ", " !%2=         c1          c2          c3          c4          c5",
        "               1           2           3           4           5  !%1=longrown..", " !%2=abcdefghi..",
        "               6"}},
      {{false, 6, 1, 0, 0, NUM, 3, NUM},
       {" ", " !%2=         #1          #2          #3          #4          #5",
        "               1           2           3           4           5  !%1=3", " !%2=         #6",
        "               6"}},
      // Integers without labels: fields of 10 after one blank.
      {{false, 7, 0, 0, 0, 0, 0, 0},
       {"           1          2          3          4          5", "           6          7"}},
      // NUM 0 writes one empty line, a negative NUM nothing.
      {{true, 0, 0, 0, 0, 0, 0, 0}, {" "}},
      {{false, 0, 0, 0, 0, 0, 0, 0}, {" "}},
      {{true, -1, 0, 0, 0, 0, 0, 0}, {}},
  };
  for (const auto& c : cases) {
    const auto got = write(c.r, r, i);
    EXPECT_EQ(got, c.lines) << "reals " << c.r.reals << " num " << c.r.num << " labels " << c.r.labels;
  }
}

TEST_F(number_runs, LabelColumnsMatchTheValues) {
  // Integers under labels: label k and value k both end in column 12k+3 of
  // the buffer, one further right in the written line.
  const std::vector<int32_t> i = {10, 20, 30, 40, 50};
  const auto got = write({false, 5, 1, 0, 1, 0, 0, NUM}, {}, i);
  ASSERT_EQ(got.size(), 3u);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(got[1].substr(12 * k + 2, 2), "#" + std::to_string(k));
    EXPECT_EQ(got[2].substr(12 * k + 2, 2), std::to_string(10 * k));
  }
}

TEST_F(number_runs, TooWideIntegerIsAsterisksOnlyWithoutLabels) {
  const std::vector<int32_t> i = {-1000000000};
  EXPECT_EQ(write({false, 1, 0, 0, 0, 0, 0, 0}, {}, i), std::vector<std::string>{"  **********"});
  EXPECT_EQ(write({false, 1, 1, 0, 0, 0, 0, 0}, {}, i), std::vector<std::string>{"     -1000000000"});
}

TEST_F(number_writers, Destinations) {
  const std::vector<float> a = {1};
  const struct {
    const char* dest;
    int32_t unit_of;  // 1: the file's unit, 0: unit 0
    bool on_terminal, on_file;
  } cases[] = {{"t", 1, true, false}, {"f", 1, false, true}, {"b", 1, true, true},
               {"u", 1, false, true}, {"u", 0, true, false}, {"x", 1, false, false}};
  for (const auto& c : cases) {
    term.clear();
    const int32_t unit = create_text();
    vx::ftext e(70);
    vxoare(c.dest, c.unit_of ? unit : 0, 1, a, 1, 1, 1, 0, 0, 0, ' ', ' ', 0, 0, 0, nsets, stelst, elad, nelements,
           stel, e);
    EXPECT_TRUE(vxtest::blank(e)) << e.str();
    EXPECT_EQ(term.lines, c.on_terminal ? std::vector<std::string>{"   1.0000000"} : std::vector<std::string>{})
        << c.dest;
    EXPECT_EQ(written(unit), c.on_file ? "   1.0000000\n" : "") << c.dest;
  }
}

TEST_F(number_writers, BadSetsAndPositionsAreInternalErrors) {
  const std::vector<float> a = {1, 2};
  const std::vector<int32_t> i = {1, 2};
  const struct {
    int32_t rowset, rowpos, colset;
    const char* error;
  } cases[] = {
      {-1, 1, 0, "E-Bad SETNO"},
      {0, 1, -2, "E-Bad SETNO"},
      {ROW, 3, 0, nullptr},  // ROW has 2 names; the table has more
      {ROW, 0, 0, "E-Element position out of range"},
      {SRC, 4, 0, "E-Element position out of range"},  // past the end of the table
      {5, 1, 0, "E-Set number out of range"},
  };
  for (const auto& c : cases) {
    for (const bool reals : {true, false}) {
      vx::ftext e(70);
      if (reals)
        vxoare("t", 0, 2, a, 1, 2, 1, 1, 1, 1, '1', '2', c.rowset, c.rowpos, c.colset, nsets, stelst, elad, nelements,
               stel, e);
      else
        vxoaie("t", 0, 2, i, 1, 2, 1, 1, 1, 1, '1', '2', c.rowset, c.rowpos, c.colset, nsets, stelst, elad, nelements,
               stel, e);
      EXPECT_EQ(vx::rtrim(e), c.error ? c.error : "") << c.rowset << " " << c.rowpos;
    }
  }
}

TEST_F(number_writers, SpreadsheetIntegers) {
  std::vector<int32_t> v(13);
  for (int32_t k = 1; k <= 13; ++k) v[k - 1] = k;
  // MAXLEN 0 puts a whole run on one line, however wide the unit is (the
  // units here are 80 wide; 13 values take 144 characters).
  const struct {
    int32_t maxlen, num;
    std::vector<int32_t> per_line;
  } cases[] = {{80, 13, {6, 6, 1}}, {0, 6, {6}}, {0, 13, {13}}, {5, 13, std::vector<int32_t>(13, 1)}};
  for (const auto& c : cases) {
    const int32_t unit = create_text();
    vx::ftext e(70);
    int32_t ok = 0;
    txwiss(unit, 13, v, 1, c.num, 1, c.maxlen, ",", ok, e);
    EXPECT_TRUE(vxtest::blank(e)) << e.str();
    EXPECT_EQ(ok, 1);
    const auto got = lines_of(written(unit));
    ASSERT_EQ(got.size(), c.per_line.size()) << c.maxlen;
    for (std::size_t l = 0; l < got.size(); ++l) EXPECT_EQ(got[l].size(), 1 + 11u * c.per_line[l]);
  }
  const int32_t unit = create_text();
  vx::ftext e(70);
  int32_t ok = 0;
  txwiss(unit, 13, v, 12, 2, 1, 0, ";", ok, e);
  EXPECT_EQ(written(unit), "         12;        13;\n");
}

}  // namespace
