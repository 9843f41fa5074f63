// Whole arrays written to and read from text data files and the terminal.
#include "text_data/array_output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fault_loop.h"
#include "header_arrays/header_listing.h"
#include "run_frame/errors.h"
#include "run_frame/fault_points.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxrun.h"
#include "text_data/writer_fixture.h"

namespace {

// Positions count from 1 and those past the end of V take REST, so d7({3, 4}) is 3, 4, 1, 1, 1, 1,
// 1 and the product of all seven is still the number of values. V may hold at most 7 numbers. Pass
// REST 0 where the numbers are sets or elements, since 1 would be a real one.
ha::dims7 d7(std::initializer_list<int32_t> v, int32_t rest = 1) {
  ha::dims7 d(rest);
  int k = 0;
  for (int32_t x : v) d(++k) = x;
  return d;
}

// One real array to write.
struct real_case {
  const char* golden;  // file under tests/data/text_data
  int32_t ndim;
  ha::dims7 sizes;
  const char* opt;
  int32_t maxlen = 0, names = 1;
  // The zeros are written out because d7 would fill the missing positions with 1.
  ha::dims7 setn = d7({0, 0, 0, 0, 0, 0, 0});
  ha::dims7 fixel = d7({0, 0, 0, 0, 0, 0, 0});
  const char* sep = " ";
  int32_t width = 200;  // of the unit; 0 leaves the pool's 80
};

class array_writers : public vxtest::text_writers {
 protected:
  vx::set_labels labels{stnm, stelst, elad, ssz, stel};

  // Writes the array with values 1, 2, ... (times 0.25) and gives the file.
  std::string write(const real_case& c, int32_t& ok) {
    // All seven sizes are multiplied whatever NDIM is, which works because the unused ones are 1.
    int64_t n = 1;
    for (int k = 1; k <= 7; ++k) n *= c.sizes(k);
    // A size of 0 makes the product 0; the vector still gets one element, so that the call has a
    // real vector and a DIM of 1.
    std::vector<float> v(static_cast<std::size_t>(std::max<int64_t>(n, 1)));
    // Multiples of 0.25 are exact in binary, so the printed digits do not depend on rounding. A
    // 2x3 array holds 0.25 to 1.5, running down the columns.
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = 0.25f * static_cast<float>(k + 1);
    const int32_t unit = create_text();
    if (c.width > 0) vxunit("w" + std::to_string(c.width), const_cast<int32_t&>(unit), e);
    ha::dims7 orsz = c.sizes;
    vx::ftext opt(3, c.opt);
    // With AVCH 'v' the values come from the vector, so the array span is empty and its origin is
    // all ones. ORSZ is passed twice, as the extents and as the sizes of the part, so the whole
    // array is written. OK and the message in e are left for the caller to check.
    rwr7tx('w', unit, 'v', 1, 0, c.ndim, orsz, {}, d7({}), static_cast<int32_t>(v.size()), "MMVEC", v, 1, orsz, opt,
           c.sep, 0, c.maxlen, 0, c.names, "V", c.setn, c.fixel, labels, 0, ok, 0, " ", " ", e);
    return written(unit);
  }
};

// A full disk met at any write point of a text file's array is reported
// there, with the file and the reason, and the array is not said to have
// been written.
TEST_F(array_writers, AFullDiskIsReportedWhereItIsMet) {
  std::vector<float> v(6);
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = 0.25f * static_cast<float>(k + 1);
  int32_t unit = 0, ok = 0, full = 0;
  vxseha("on", e);
  // The first function runs once for each fault position and the second judges that run.
  // Everything a run leaves behind (message, terminal text, unit) is reset or released within the
  // round, so that no round sees the output of another.
  vxtest::each_fault_point(
      false,
      [&] {
        // The file is opened whole; the faults are for the writes.
        const int64_t countdown = vxfault::st.countdown;
        vxfault::disarm();
        e.fill();
        term.clear();
        unit = create_text();
        vxunit("w200", unit, e);
        vxfault::st.countdown = countdown;
        vxfault::st.fired = 0;
        // The reason the fault reports; its system text is the "No space left on device" looked
        // for below.
        vxfault::st.io_status = ENOSPC;
        ha::dims7 sizes = d7({2, 3});
        vx::ftext opt(3, "row");
        rwr7tx('w', unit, 'v', 1, 0, 2, sizes, {}, d7({}), 6, "MMVEC", v, 1, sizes, opt, " ", 0, 0, 0, 1, "V",
               d7({ROW, COL}), d7({0, 0}), labels, 1, ok, 0, " ", " ", e);
      },
      [&](int64_t, bool fired) {
        // Either the write failed, and then a fault must have fired and been explained, or it went
        // through, and then none may have fired and the echo must appear. A fault that fired
        // without an error would fail in the second branch.
        if (vx::isE(e)) {
          EXPECT_TRUE(fired);
          EXPECT_TRUE(has("No space left on device")) << out();
          EXPECT_TRUE(has("File is: out")) << out();
          EXPECT_FALSE(has("(Written real array")) << out();
          ++full;
        } else {
          EXPECT_FALSE(fired);
          EXPECT_EQ(ok, 1);
          EXPECT_TRUE(has("(Written real array, size 2x3.)")) << out();
        }
        vxfiles::disconnect(unit);
        // The clean-up has its own message field, so it neither starts from the error left in e
        // nor alters it.
        vx::ftext e2(70);
        vxunit("end", unit, e2);
      });
  // Without this the test would also pass if no fault ever reached a write, since every round
  // would then take the success branch.
  EXPECT_GT(full, 0);
}

TEST_F(array_writers, GoldenFiles) {
  // The fields follow the order of real_case: file, dimensions, sizes, layout, longest line,
  // names, sets, fixed elements, separator, width. In the 2x1x3 case the middle dimension has
  // extent 1, and FIXEL 2 picks the second element of SRC for it; the zeros leave the other two
  // running over their sets.
  const real_case cases[] = {
      {"rows_2x3_named.txt", 2, d7({2, 3}), "row", 0, 1, d7({ROW, COL})},
      {"fixel_2x1x3.txt", 3, d7({2, 1, 3}), "row", 0, 1, d7({ROW, SRC, COL}), d7({0, 2, 0})},
      {"cols_2x3x4.txt", 3, d7({2, 3, 4}), "col", 0, 0},
      {"sso_nolimit.txt", 2, d7({2, 3}), "sso", 0, 0, d7({}), d7({}), ","},
      {"sso_81.txt", 2, d7({2, 10}), "sso", 81, 0, d7({}), d7({}), ","},
      {"sse_named.txt", 2, d7({2, 3}), "sse", 0, 1, d7({ROW, COL}), d7({0, 0}), ","},
      {"all_sizes_0.txt", 2, d7({0, 0}), "row", 0, 0},
      {"heading_third_named.txt", 3, d7({2, 3, 3}), "row", 0, 1, d7({ROW, COL, SRC})},
      // Spreadsheet lines are as long as their layout makes them, not cut to
      // the unit's width (80 here): a labelled spreadsheet's column-label
      // line alone is 52 characters before its first column.
      {"sse_2x6_semicolon.txt", 2, d7({2, 6}), "sse", 0, 1, d7({ROW, COL}), d7({0, 0}), ";", 0},
      {"sse_2x6x3_tab.txt", 3, d7({2, 6, 3}), "sse", 0, 1, d7({ROW, COL, SRC}), d7({0, 0, 0}), "\t", 0},
      {"sse_7_dimensions.txt", 7, d7({2, 2, 2, 2, 2, 2, 2}), "sse", 0, 1, d7({ROW, COL, SRC, ROW, SRC, NUM, COL}),
       d7({0, 0, 0, 0, 0, 0, 0}), ",", 0},
      {"sse_unnamed_columns.txt", 2, d7({2, 4}), "sse", 0, 1, d7({ROW, NUM}), d7({0, 0}), ",", 0},
      {"sse_without_names.txt", 3, d7({2, 10, 2}), "sse", 0, 0, d7({}), d7({}), ",", 0},
      {"sse_96.txt", 2, d7({2, 6}), "sse", 96, 1, d7({ROW, COL}), d7({0, 0}), ",", 0},
  };
  // Setting the variable to any value rewrites the expected files from the present output. The
  // comparison then reads back what was just written and passes, so the changed files have to be
  // looked over by hand.
  const bool update = std::getenv("VX_UPDATE_GOLDEN") != nullptr;
  for (const auto& c : cases) {
    int32_t ok = 0;
    const std::string got = write(c, ok);
    EXPECT_TRUE(vxtest::blank(e)) << c.golden << ": " << e.str();
    EXPECT_EQ(ok, 1) << c.golden;
    const std::string path = std::string(VX_TEST_DATA_DIR) + "/text_data/" + c.golden;
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // it is read on the next line. Binary mode keeps the line ends as they were produced.
    if (update) std::ofstream(path, std::ios::binary) << got;
    EXPECT_EQ(got, vxtest::read_file(path)) << c.golden;
  }
}

// Reads a real array of NDIM dimensions and SIZES into a vector of DIM.
struct read_result {
  int32_t ok = 0;
  std::string opt;
  std::vector<float> v;
};

class array_io : public array_writers {
 protected:
  // ECHO is passed on, and OPT goes in as the caller's layout and comes back as the one found on
  // the file or answered at the terminal. The message stays in e for the test to check.
  read_result read(int32_t unit, int32_t ndim, ha::dims7 sizes, int32_t dim, const char* opt = "row",
                   int32_t echo = 0) {
    read_result r;
    // The vector has exactly DIM elements, even when the array needs more. The -1 marks elements
    // that the reading did not set.
    r.v.assign(static_cast<std::size_t>(dim), -1.0f);
    vx::ftext o(3, opt);
    rwr7tx('r', unit, 'v', 1, 0, ndim, sizes, {}, d7({}), dim, "MMVEC", r.v, 1, sizes, o, " ", 0, 0, 0, 1, "V",
           d7({}, 0), d7({}, 0), labels, echo, r.ok, 0, " ", " ", e);
    r.opt = std::string(o.view());
    return r;
  }
};

// Both spreadsheet layouts must be refused on unit 0, and early enough that no part of the array
// has appeared.
TEST_F(array_io, SpreadsheetToTheTerminalRefusedBeforeWriting) {
  std::vector<float> v = {1, 2};
  ha::dims7 orsz = d7({2});
  for (const char* opt : {"sso", "sse"}) {
    term.clear();
    vx::ftext o(3, opt);
    int32_t ok = 0;
    rwr7tx('w', 0, 'v', 1, 0, 1, orsz, {}, d7({}), 2, "MMVEC", v, 1, orsz, o, ",", 0, 0, 0, 1, "V", d7({}, 0),
           d7({}, 0), labels, 0, ok, 0, " ", " ", e);
    EXPECT_EQ(err(), "E - bad call to RWR7TX");
    EXPECT_NE(out().find("Terminal writes (unit 0) are not allowed for DFTOPT = '" + std::string(opt) + "'"),
              std::string::npos);
    EXPECT_EQ(out().find("real"), std::string::npos);  // no how-much-data line
    // The error of this pass is blanked so that the next layout starts without one.
    e.fill();
  }
}

TEST_F(array_io, LayoutQuestionAtTheTerminal) {
  // A blank answer means row order; the rows are then typed.
  in.answers = {"", "1 2 3 4", "5 6 7 8", "9 10 11 12"};
  // The first answer goes to the layout question and the other three are the rows. The vector is
  // filled by columns, so typed rows starting 1, 5 and 9 put 1, 5, 9 first.
  auto r = read(0, 2, d7({3, 4}), 12);
  EXPECT_TRUE(vxtest::blank(e)) << e.str();
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(r.opt, "row");
  EXPECT_NE(out().find("Are you going to input the data in row order [R]   (the default)"), std::string::npos);
  EXPECT_EQ(r.v, (std::vector<float>{1, 5, 9, 2, 6, 10, 3, 7, 11, 4, 8, 12}));
  // A vector is read without the question.
  term.clear();
  // The only answer is the data; a layout question would have used it up.
  in.answers = {"1 2 3"};
  r = read(0, 1, d7({3}), 3);
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(out().find("Are you going"), std::string::npos);
  EXPECT_EQ(r.v, (std::vector<float>{1, 2, 3}));
}

TEST_F(array_io, SizesOnTheFileAgainstThoseExpected) {
  const struct {
    const char* file;
    int32_t ok;
  } cases[] = {{"3 4 real row_order;\n1 2 3 4\n5 6 7 8\n9 10 11 12\n", 1}, {"4 3 real row_order;\n1 2 3\n", 0}};
  for (const auto& c : cases) {
    const int32_t unit = open_text(c.file);
    // The file says 3 4 and the caller expects 3x1x4: a dimension of extent 1 does not count in
    // the comparison. Sizes 4 3 hold as many values but are refused, with OK 0 and a blank
    // message.
    const auto r = read(unit, 3, d7({3, 1, 4}), 12);
    EXPECT_TRUE(vxtest::blank(e)) << e.str();
    EXPECT_EQ(r.ok, c.ok) << c.file;
    if (c.ok) {
      EXPECT_EQ(r.v[11], 12.0f);
    }
    close(unit);
  }
}

TEST_F(array_io, VectorTooSmall) {
  const int32_t unit = open_text("3 4 real row_order;\n1 2 3 4\n5 6 7 8\n9 10 11 12\n");
  // 3 x 4 needs 12 values and DIM is 10, so the reading has to stop before it stores past the end
  // of the vector.
  const auto r = read(unit, 2, d7({3, 4}), 10);
  EXPECT_TRUE(vxtest::blank(e)) << e.str();
  EXPECT_EQ(r.ok, 0);
  EXPECT_TRUE(has("the value of the parameter 'MMVEC' would need to"));
  EXPECT_TRUE(has("be increased from its present value of 10 to at least 12."));
  close(unit);
}

TEST_F(array_io, EchoAfterAFileNotAtTheTerminal) {
  vxseha("on", e);
  const int32_t unit = open_text("2 real;\n1 2\n");
  read(unit, 1, d7({2}), 2, "row", 1);
  EXPECT_TRUE(has("(Read real array, size 2.)"));
  close(unit);
  // The text of the first reading is removed, or the check that nothing is echoed would find it.
  term.clear();
  in.answers = {"1 2"};
  read(0, 1, d7({2}), 2, "row", 1);
  EXPECT_FALSE(has("(Read real array"));
}

TEST_F(array_io, RoundTripsInEveryLayout) {
  // The index is the number of dimensions, so the order matters. Entry 0 is a single value, and
  // several shapes have extents of 1 in between.
  const ha::dims7 shapes[] = {d7({}),
                              d7({3}),
                              d7({2, 3}),
                              d7({2, 1, 3}),
                              d7({1, 2, 2, 3}),
                              d7({2, 2, 1, 2, 3}),
                              d7({1, 2, 1, 2, 1, 3}),
                              d7({2, 1, 2, 1, 2, 1, 2})};
  for (int32_t ndim = 0; ndim <= 7; ++ndim) {
    const ha::dims7& sz = shapes[ndim];
    int32_t n = 1;
    for (int k = 1; k <= 7; ++k) n *= sz(k);
    std::vector<float> v(static_cast<std::size_t>(n));
    // The steps grow with k (-1.5, -1.375, -1, -0.375, ...), so no two values are equal and a
    // misplaced one shows. All are exact in binary, which allows the comparison by equality.
    for (int32_t k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = -1.5f + 0.125f * static_cast<float>(k * k);
    // Spreadsheets with each separator that keeps the values apart.
    for (const auto& [opt, sep] : {std::pair{"row", ","}, {"col", ","}, {"sso", ","}, {"sso", ";"}}) {
      const int32_t unit = create_text();
      vxunit("w200", const_cast<int32_t&>(unit), e);
      ha::dims7 orsz = sz;
      vx::ftext o(3, opt);
      int32_t ok = 0;
      rwr7tx('w', unit, 'v', 1, 0, ndim, orsz, {}, d7({}), n, "MMVEC", v, 1, orsz, o, sep, 0, 0, 0, 0, "V", d7({}, 0),
             d7({}, 0), labels, 0, ok, 0, " ", " ", e);
      ASSERT_EQ(ok, 1);
      const std::string text = written(unit);
      const int32_t in_unit = open_text(text);
      // The reader is given "row" and a blank separator whatever was written, so the layout and
      // separator have to be recognised from the file.
      const auto r = read(in_unit, ndim, sz, n, "row");
      close(in_unit);
      EXPECT_TRUE(vxtest::blank(e)) << e.str();
      ASSERT_EQ(r.ok, 1) << ndim << " " << opt << sep << "\n" << text;
      EXPECT_EQ(r.v, v) << ndim << " " << opt << sep;
    }
  }
}

TEST_F(array_io, IntegerParts) {
  // A 3 x 4 matrix; parts of it in each layout.
  std::vector<int32_t> m(12);
  // Stored by columns: k = 7 is row 7 % 3 + 1 = 2 and column 7 / 3 + 1 = 3, giving 23. Each value
  // thus names its own position.
  for (int32_t k = 0; k < 12; ++k) m[static_cast<std::size_t>(k)] = 10 * (k % 3 + 1) + k / 3 + 1;  // 10*row + col
  // Each text is a fragment to be found in the output. R0, C0 and NR, NC select the part: 1, 2 and
  // 2, 2 give rows 1 to 2 of columns 2 to 3, that is 12, 13 and 22, 23.
  const struct {
    const char* opt;
    int32_t ndim, r0, c0, nr, nc;
    const char* text;
    const char* sep = ",";
  } cases[] = {
      // NR 1: one run, no heading.
      {"row", 2, 2, 1, 1, 4,
       " 4  integer ;\n \n \n !            c1          c2          c3          c4\n"
       "              21          22          23          24\n"},
      // The sizes are separated by blanks, whatever the separator of the values.
      {"sso", 2, 1, 2, 2, 2, " 2 2  integer spreadsheet;\n \n         12,        13,\n         22,        23,\n"},
      {"sso", 2, 1, 2, 2, 2, " 2 2  integer spreadsheet;\n \n         12;        13;\n         22;        23;\n", ";"},
      {"col", 2, 2, 2, 2, 3, "! The matrix K(%1,%2) with %1 in ROW and %2 in COL."},
  };
  for (const auto& c : cases) {
    const int32_t unit = create_text();
    vx::ftext o(3, c.opt);
    int32_t ok = 0;
    rwi2tx('w', unit, o, c.ndim, m, c.sep, 0, 3, 4, c.r0, c.c0, c.nr, c.nc, 0, 1, "K", ROW, COL, labels, 0, ok, 0, " ",
           " ", e);
    EXPECT_TRUE(vxtest::blank(e)) << e.str();
    EXPECT_EQ(ok, 1);
    const std::string text = written(unit);
    if (c.text) {
      EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
    EXPECT_EQ(text.find("! The matrix"), c.nr == 1 ? std::string::npos : text.find("! The matrix")) << text;
    // Read back the part into a fresh matrix.
    const int32_t in_unit = open_text(text);
    // No element of m is 0, so one that was not read back cannot pass for a right value.
    std::vector<int32_t> back(12, 0);
    vx::ftext ro(3, "row");
    rwi2tx('r', in_unit, ro, c.ndim, back, ",", 0, 3, 4, c.r0, c.c0, c.nr, c.nc, 0, 1, "K", ROW, COL, labels, 0, ok, 0,
           " ", " ", e);
    close(in_unit);
    EXPECT_EQ(ok, 1) << text;
    for (int32_t i = c.r0; i < c.r0 + c.nr; ++i)
      for (int32_t j = c.c0; j < c.c0 + c.nc; ++j)
        EXPECT_EQ(back[static_cast<std::size_t>(i - 1 + 3 * (j - 1))], 10 * i + j) << c.opt << c.sep;
  }
  // Positions outside the matrix.
  vx::ftext o(3, "row");
  int32_t ok = 0;
  // Three rows from row 2 would end at row 4 of a matrix with 3, while the columns 1 to 4 just
  // fit.
  rwi2tx('w', 0, o, 2, m, ",", 0, 3, 4, 2, 1, 3, 4, 0, 1, "K", ROW, COL, labels, 0, ok, 0, " ", " ", e);
  EXPECT_EQ(err(), "E-End pos error");
}

}  // namespace
