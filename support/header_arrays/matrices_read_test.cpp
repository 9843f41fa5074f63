/*
 * Writes headers of known content with the writers, then checks what the matrix readers, the
 * sizing routines and the extent comparison make of them. The fixture's file() puts four headers
 * on one unit, and the first three tests begin with it; the last test works on extents and
 * integers in memory and needs no unit. Outcomes are judged by the text in the fixture's error
 * field e, by the internal-error flag in vxbas1::st and by the captured terminal lines. These
 * outlive a single call, so they are cleared between cases where a later check depends on them.
 */
#include "header_arrays/matrices_read.h"

#include <vector>

#include "header_arrays/header_search.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxrun.h"

namespace {

using hatest::names;

// Adds to the shared file fixture a 70-character field for long names and a unit holding one
// header of each kind the tests need. The unit is not rewound after writing: the tests rely on the
// readers' own search to find a header by name.
struct ReadMatrices : hatest::files {
  vx::ftext longname{70};
  // INTS: 3 x 4 integers 1..12; REAL: the same as reals; CHAR: 5 strings;
  // RLAR: a 2 x 3 x 4 real array.
  int32_t file() {
    const int32_t u = ha_unit();
    std::vector<int32_t> iv(12);
    std::vector<float> rv(12), big(24, 1.0f);
    // Halves are exact in binary, so the float comparisons below can ask for equality: k = 11
    // gives 0.5 * 12 = 6.0.
    for (int k = 0; k < 12; ++k) {
      iv[static_cast<std::size_t>(k)] = k + 1;
      rv[static_cast<std::size_t>(k)] = 0.5f * static_cast<float>(k + 1);
    }
    putim(u, "INTS", iv, 3, 4, 3, 4, "Integers", e);
    putrm(u, "REAL", rv, 3, 4, 3, 4, "Reals", e);
    // The first argument of names is the element length, so "CHAR" holds 5 strings of length 2.
    // Read as a matrix, its extents would be 5 x 2, the sizes the character refusal case asks for.
    putcv(u, "CHAR", names(2, {"a", "b", "c", "d", "e"}), 5, 1, 5, 2, "Strings", e);
    put7r(u, "RLAR", big, ha::seven({2, 3, 4}), ha::seven({}), ha::seven({2, 3, 4}), "Array", 0, e);
    EXPECT_EQ(err(), "");
    return u;
  }
};

TEST_F(ReadMatrices, IntegerAndRealMatricesIntoSubMatrices) {
  const int32_t u = file();
  vx::ftext st(70);
  vxseha("on", st);
  // 3 x 4 into a 10 x 10 matrix at row 8, column 7: the last row and column.
  std::vector<int32_t> a(100, 0);
  getisc(u, "INTS", a, 10, 10, 8, 7, 3, 4, longname, e);
  ASSERT_EQ(err(), "");
  // A(8, 7) is a[7 + 6 * 10] and takes the first value on the file. A(10, 10) is a[99], the last
  // element, and takes the twelfth.
  EXPECT_EQ(a[7 + 6 * 10], 1);
  EXPECT_EQ(a[9 + 9 * 10], 12);
  EXPECT_EQ(vx::rtrim(longname.view()), "Integers");
  EXPECT_TRUE(printed("(Integer matrix with 3 rows and 4 columns read. Header 'INTS')")) << out();
  std::vector<float> r(12, 0.0f);
  getrmc(u, "REAL", r, 3, 4, 3, 4, longname, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(r[11], 6.0f);
  EXPECT_TRUE(printed("(Real matrix with 3 rows and 4 columns read. Header 'REAL')")) << out();
  // Twelve values stored from position 2 fill positions 2 to 13. The -1 left at positions 1 and 14
  // shows that nothing was written on either side.
  std::vector<int32_t> v(14, -1);
  int32_t rows = 0, cols = 0;
  // The name is given in lower case although the header was written as "INTS", so the search must
  // ignore case.
  getivn(u, "ints", v, 14, 2, rows, cols, longname, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(cols, 4);
  EXPECT_EQ(v, (std::vector<int32_t>{-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1}));
}

TEST_F(ReadMatrices, RefusalsBeforeAnyValueIsStored) {
  const int32_t u = file();
  struct bad {
    std::string what;
    std::string header;
    int32_t row1, col1, nrows, ncols;
    std::string message;
    bool internal;
    std::vector<std::string> lines;
  };
  // Each case trips one check. The second has the right extents but starts in row 9, so it would
  // need rows 9 to 11 of an array with 10; hence the advice of 11 rows. Its columns 7 to 10 just
  // fit. The flag tells errors of the calling program from those caused by what the file holds.
  const bad cases[] = {
      {"transposed",
       "INTS",
       1,
       1,
       4,
       3,
       "E-SIZES DO NOT MATCH",
       false,
       {"Unable to read matrix with header 'INTS'.", "The integer matrix on the file has", "3 rows and 4 columns.",
        "This does not match the specified size of", "4 rows and 3 columns."}},
      {"a row too low",
       "INTS",
       9,
       7,
       3,
       4,
       "E-INSUFFICIENT MEMORY TO READ DATA",
       true,
       {"Insufficient memory has been allocated to read this", "integer matrix, because",
        "memory with 10 rows and 10 columns altogether,", "starting in row 9 and column 7.",
        "matrix in (ii) to at least 11 rows and 10 columns."}},
      {"missing", "NONE", 1, 1, 3, 4, "E-HEADER NOT FOUND", false, {"There is no header 'NONE' on the file."}},
      {"real", "REAL", 1, 1, 3, 4, "E-Expected integer data, found real data", false, {}},
      {"character", "CHAR", 1, 1, 5, 2, "E-Expected integer data, found character data", false, {}},
      {"negative rows", "INTS", 1, 1, -1, 4, recdump::expanded("E 1 110"), true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The error text, the captured output and the global flag would otherwise carry over from the
    // previous case and could satisfy or spoil its checks.
    e.fill();
    term.clear();
    vxbas1::st.vxinternalerroroccurred = 0;
    std::vector<int32_t> a(100, 0);
    getisc(u, c.header, a, 10, 10, c.row1, c.col1, c.nrows, c.ncols, longname, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.internal ? 1 : 0);
    // The values on the file are all non-zero, so a single one stored before the refusal would
    // show among the zeros.
    EXPECT_EQ(a, std::vector<int32_t>(100, 0));
    for (const auto& l : c.lines) EXPECT_TRUE(printed(l)) << out();
  }
  // The real twin: a 3 x 4 matrix at row 2 of an array of 3 rows.
  e.fill();
  std::vector<float> r(3 * 5, 0.0f);
  // Rows 2 to 4 are needed and 3 are declared. The columns fit, and the message still names the
  // smallest sufficient count, 4, not the declared 5.
  getrsc(u, "REAL", r, 3, 5, 2, 1, 3, 4, longname, e);
  EXPECT_EQ(err(), "E-INSUFFICIENT MEMORY TO READ DATA");
  EXPECT_TRUE(printed("you are attempting to read into an real matrix in")) << out();
  EXPECT_TRUE(printed("matrix in (ii) to at least 4 rows and 4 columns.")) << out();
  e.fill();
  // "RL" also holds reals, but getrsc takes "2R", so the refusal names the type code itself and
  // not a kind of data.
  getrsc(u, "RLAR", r, 3, 5, 1, 1, 3, 4, longname, e);
  EXPECT_EQ(err(), "E-Unexpected data type: RL");
  e.fill();
  getrsc(u, "INTS", r, 3, 5, 1, 1, 3, 4, longname, e);
  EXPECT_EQ(err(), "E-Expected real data, found integer data");
  // Into a vector one element short.
  e.fill();
  std::vector<int32_t> v(12);
  int32_t rows = 0, cols = 0;
  vxbas1::st.vxinternalerroroccurred = 0;
  // Twelve values from position 2 end at position 2 + 12 - 1 = 13, one past the declared 12.
  getivn(u, "INTS", v, 12, 2, rows, cols, longname, e);
  EXPECT_EQ(err(), "E-INSUFFICIENT MEMORY TO READ DATA");
  // The file holds more than the vector: the user's error.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_TRUE(printed("vector in (ii) to at least 13.")) << out();
}

TEST_F(ReadMatrices, SizesOfHeaders) {
  const int32_t u = file();
  int32_t n = 0;
  // For strings the count is the number of strings, 5, and not the 10 characters they hold.
  hahmd1(u, "CHAR", n, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(n, 5);
  // The unit stands before the header record: found again without wrapping.
  std::string r;
  ASSERT_EQ(vxfiles::read_record(u, r), 0);
  EXPECT_EQ(r, "CHAR");
  // The read above consumed the header record. Stepping back puts the unit before it again, so
  // that the search starts from there.
  vxfiles::backspace(u);
  int32_t found = 0;
  ps4bfsbs(u, "CHAR", found, e);
  ASSERT_EQ(found, 1);
  ASSERT_EQ(vxfiles::read_record(u, r), 0);
  EXPECT_EQ(r, "CHAR");
  // hahmd0 expects the unit at the description, and the read just above has moved it past the
  // header record to that point.
  hahmd0(u, n, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(n, 5);

  vx::ftext letter(1);
  int32_t ndim = 0;
  ha::dims7 dims;
  // The description of "RLAR" carries seven dimensions although three exceed 1, so NDIM is 7 while
  // the count is 2 * 3 * 4 = 24.
  hahmd7(u, "RLAR", 1, 0, 1, "r", letter, ndim, dims, n, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(letter.view(), "r");
  EXPECT_EQ(ndim, 7);
  EXPECT_EQ(n, 24);
  EXPECT_EQ(dims(3), 4);
  hahmd7(u, "INTS", 1, 0, 1, "r", letter, ndim, dims, n, e);
  EXPECT_EQ(err(), "E-Unexpected data type");
  EXPECT_TRUE(printed("Expected real data but found integer data on the file.")) << out();
  e.fill();
  hahmd7(u, "NONE", 1, 0, 0, "r", letter, ndim, dims, n, e);
  EXPECT_EQ(err(), "E-HEADER NOT FOUND");
}

TEST_F(ReadMatrices, SizeComparisonIgnoresExtentsOfOne) {
  struct cmp {
    ha::dims7 expected;
    int32_t n;
    ha::dims7 found;
    int32_t same, exact;
    std::vector<std::string> lines;
  };
  // Dropping the 1 from 3 x 1 x 4 leaves 3 x 4, which is the same but not exact. 12 against 3 x 4
  // has equal numbers of values and is still a mismatch. 0 against 1 counts as the same, since
  // neither has an extent greater than 1.
  const cmp cases[] = {
      {ha::seven({3, 4}), 2, ha::seven({3, 4, 9, 9}), 1, 1, {}},
      {ha::seven({3, 1, 4}), 2, ha::seven({3, 4}), 1, 0, {}},
      {ha::seven({12}),
       2,
       ha::seven({3, 4}),
       0,
       0,
       {"Expecting data of size 12 but found", "data of size 3x4 on the file."}},
      {ha::seven({0}), 1, ha::seven({1}), 1, 0, {}},
  };
  for (const auto& c : cases) {
    e.fill();
    term.clear();
    // vxchmd overwrites the extents beyond N with 1, so it gets a copy of the constant table
    // entry. With N = 2, the found 3, 4, 9, 9 becomes 3, 4, 1, 1 and matches exactly.
    ha::dims7 found = c.found;
    int32_t same = -1, exact = -1;
    vxchmd(c.expected, c.n, found, same, exact, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(same, c.same);
    EXPECT_EQ(exact, c.exact);
    EXPECT_EQ(found(7), 1);
    for (const auto& l : c.lines) EXPECT_TRUE(printed(l)) << out();
  }
  int32_t total = -1;
  inttot(3, 0, std::vector<int32_t>{5, 6, 7}, total, e);
  EXPECT_EQ(total, 0);
  // The sum 2147483655 lies past the 32-bit range and wraps: 2147483655 - 4294967296 =
  // -2147483641.
  inttot(3, 3, std::vector<int32_t>{2147483647, 1, 7}, total, e);
  EXPECT_EQ(total, -2147483641);
  inttot(3, -1, std::vector<int32_t>{5, 6, 7}, total, e);
  EXPECT_EQ(err(), recdump::expanded("E 1 110"));
}

}  // namespace
