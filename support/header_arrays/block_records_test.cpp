/*
 * Exercises the block writers and readers on actual records and compares bytes, array contents,
 * error codes and message text. Two table-driven suites cover how matrices are split into records
 * and which code each malformed run produces. The single tests cover round trips, placement inside
 * larger arrays, 32-bit overflow, argument checks and input or output failures. The fixture
 * supplies the units, the error text e and the captured output. Where a test goes on after an
 * expected error it clears e first, so that an old message cannot be taken for a new one.
 */
#include "header_arrays/block_records.h"

#include <limits>
#include <vector>

#include "recdump.h"
#include "run_frame/unit_files.h"

namespace {

using vxtest::trimmed;

using recdump::expanded;
using recdump::rec;

struct Blocks : recdump::files {
  // Four characters, to match the four blanks passed as the expected lead field; readers refuse
  // unequal lengths.
  vx::ftext lead{4};
};

// A block: records left, first row, last row, first column, last column.
struct block_case {
  int32_t left, r1, r2, c1, c2;
};

// The blocks are listed in the order in which their records must appear.
struct split_case {
  int32_t nrows, ncols;
  std::vector<block_case> blocks;
};

class BlockSplits : public Blocks, public ::testing::WithParamInterface<split_case> {};

// Element (i, j) of the test matrices: distinct and exact as an integer.
int32_t value(int64_t i, int64_t j) { return static_cast<int32_t>(i * 100000 + j); }

// Both writer forms make the records of the split; the sub-matrix sits at
// row 2, column 3 of a larger array.
TEST_P(BlockSplits, WritersMakeTheRecordsOfTheSplit) {
  const auto& c = GetParam();
  // Leaves one row above and one below the sub-matrix, two columns before it and one after. They
  // hold -1, so a wrong offset shows up in the records.
  const int32_t dim1 = c.nrows + 2, dim2 = c.ncols + 3;
  std::vector<int32_t> a(static_cast<std::size_t>(dim1) * dim2, -1), v(static_cast<std::size_t>(c.nrows) * c.ncols);
  for (int32_t j = 1; j <= c.ncols; ++j)
    for (int32_t i = 1; i <= c.nrows; ++i) {
      // The zero-based place of A(i + 1, j + 2). The largest value in the table, for row 10000 and
      // column 2, is 1000000002 and still fits in 32 bits.
      a[static_cast<std::size_t>(i) + static_cast<std::size_t>(j + 1) * dim1] = value(i, j);
      v[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * c.nrows] = value(i, j);
    }
  const int32_t u1 = unit_on(), u2 = unit_on();
  xw2i2b(u1, dim1, dim2, a, 2, 3, c.nrows, c.ncols, 8000, "    ", e);
  ASSERT_EQ(trimmed(e), "");
  // For the empty matrices the declared length is 0 while start is 1; this passes because the
  // position is not checked when there are no values.
  xw1i2b(u2, static_cast<int32_t>(v.size()), v, 1, c.nrows, c.ncols, 8000, "    ", e);
  ASSERT_EQ(trimmed(e), "");

  const auto recs = written(u1);
  // The memory layout must leave no mark on the records, so both forms are compared byte for byte.
  EXPECT_EQ(recs, written(u2));
  ASSERT_EQ(recs.size(), c.blocks.size());
  for (std::size_t k = 0; k < recs.size(); ++k) {
    const block_case& b = c.blocks[k];
    const std::string& r = recs[k];
    SCOPED_TRACE("record " + std::to_string(k + 1));
    EXPECT_EQ(r.substr(0, 4), "    ");
    // The seven integers follow the four lead characters, which puts the first value at byte 4 + 7
    // * 4 = 32.
    EXPECT_EQ(recdump::ints(r, 4, 7), (std::vector<int32_t>{b.left, c.nrows, c.ncols, b.r1, b.r2, b.c1, b.c2}));
    std::vector<int32_t> want;
    for (int32_t j = b.c1; j <= b.c2; ++j)
      for (int32_t i = b.r1; i <= b.r2; ++i) want.push_back(value(i, j));
    EXPECT_EQ(recdump::ints(r, 32), want);
    EXPECT_EQ(r.size(), 32 + 4 * want.size());
  }
}

// A maxrec of 8000 leaves 7991 values per record. The cases cover one record, tall columns cut in
// two, groups of 3995 whole columns with a shorter last group, both kinds of empty matrix, and the
// boundary: 7991 rows fit in one record and 7992 need two.
INSTANTIATE_TEST_SUITE_P(
    Splits, BlockSplits,
    ::testing::Values(
        split_case{3, 4, {{1, 1, 3, 1, 4}}},
        split_case{10000, 2, {{4, 1, 7991, 1, 1}, {3, 7992, 10000, 1, 1}, {2, 1, 7991, 2, 2}, {1, 7992, 10000, 2, 2}}},
        split_case{2, 10000, {{3, 1, 2, 1, 3995}, {2, 1, 2, 3996, 7990}, {1, 1, 2, 7991, 10000}}},
        split_case{0, 5, {{1, 1, 0, 1, 5}}}, split_case{4, 0, {{1, 1, 4, 1, 0}}},
        split_case{7991, 1, {{1, 1, 7991, 1, 1}}}, split_case{7992, 1, {{2, 1, 7991, 1, 1}, {1, 7992, 7992, 1, 1}}}));

TEST_F(Blocks, RealMatrixIsOneRecordOfColumnsAndReadsBack) {
  // 3 x 4 at (1, 1) of a 3 x 4 array.
  std::vector<float> a(12);
  // The values run from -1.0 to 4.5 in steps of a half, which floats hold exactly, so plain
  // equality is a fair test.
  for (int k = 0; k < 12; ++k) a[static_cast<std::size_t>(k)] = 0.5f * static_cast<float>(k) - 1.0f;
  const int32_t u = unit_on();
  xw2r2b(u, 3, 4, a, 1, 1, 3, 4, 8000, "    ", e);
  ASSERT_EQ(trimmed(e), "");
  rec want;
  want.t("    ").i(1).i(3).i(4).i(1).i(3).i(1).i(4);
  for (float x : a) want.r(x);
  EXPECT_EQ(written(u), std::vector<std::string>{want});

  // Back into row 2, column 2 of a 4 x 6 array, and into a vector at 3.
  ASSERT_EQ(vxfiles::rewind(u), 0);
  // 9.0 does not occur in the matrix, so it marks untouched elements. The vector has room for two
  // elements before the 12 values and one after.
  std::vector<float> b(24, 9.0f), v(15, 9.0f);
  // Starting from -1 shows that the reader really sets both extents.
  int32_t nr = -1, nc = -1;
  xr2r2b(u, 4, 6, b, 2, 2, nr, nc, "    ", lead, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(nr, 3);
  EXPECT_EQ(nc, 4);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 4; ++i) {
      const float got = b[static_cast<std::size_t>((i - 1) + (j - 1) * 4)];
      // The 3 x 4 matrix lands on rows 2 to 4 and columns 2 to 5, so the first row and the first
      // and last columns must stay as they were.
      const bool inside = i >= 2 && j >= 2 && j <= 5;
      EXPECT_EQ(got, inside ? a[static_cast<std::size_t>((i - 2) + (j - 2) * 3)] : 9.0f) << i << "," << j;
    }
  ASSERT_EQ(vxfiles::rewind(u), 0);
  xr2r1b(u, 15, v, 3, nr, nc, "    ", lead, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(std::vector<float>(v.begin() + 2, v.begin() + 14), a);
  EXPECT_EQ(v[0], 9.0f);
  EXPECT_EQ(v[14], 9.0f);
}

TEST_F(Blocks, LargeMatricesRoundTripThroughEverySplit) {
  // One shape for each path of the writer: cut columns, grouped whole columns and an empty matrix.
  for (auto [nr, nc] : {std::pair{10000, 2}, std::pair{2, 10000}, std::pair{0, 5}}) {
    std::vector<int32_t> v(static_cast<std::size_t>(nr) * nc);
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<int32_t>(k * 7 + 1);
    const int32_t u = unit_on();
    xw1i2b(u, static_cast<int32_t>(v.size()), v, 1, nr, nc, 8000, "    ", e);
    ASSERT_EQ(trimmed(e), "");
    ASSERT_EQ(vxfiles::rewind(u), 0);
    // One guard element sits before the data, which is read in from position 2. For the empty
    // matrix the array is just that guard, and the room check still passes because 0 + 2 - 1 = 1.
    std::vector<int32_t> back(v.size() + 1, -5);
    int32_t gr = -1, gc = -1;
    xr2i1b(u, static_cast<int32_t>(back.size()), back, 2, gr, gc, "    ", lead, e);
    ASSERT_EQ(trimmed(e), "");
    EXPECT_EQ(gr, nr);
    EXPECT_EQ(gc, nc);
    EXPECT_EQ(back[0], -5);
    EXPECT_TRUE(std::equal(v.begin(), v.end(), back.begin() + 1));
    // The file stands after the run.
    std::string r;
    // Proves that the reader stopped at the record counting 1 without reading past it or leaving
    // one behind.
    EXPECT_EQ(vxfiles::read_record(u, r), vxfiles::ios_eof);
  }
}

TEST_F(Blocks, ReaderTakesAnySplitThatCoversTheMatrix) {
  // A 3 x 3 matrix as a 2 x 3 block, then its last row.
  const std::string bytes =
      recdump::frame({rec().t("    ").i(2).i(3).i(3).i(1).i(2).i(1).i(3).i(11).i(21).i(12).i(22).i(13).i(23),
                      rec().t("    ").i(1).i(3).i(3).i(3).i(3).i(1).i(3).i(31).i(32).i(33)});
  const int32_t u = unit_on(bytes);
  std::vector<int32_t> a(9);
  int32_t nr = 0, nc = 0;
  xr2i2b(u, 3, 3, a, 1, 1, nr, nc, "    ", lead, e);
  ASSERT_EQ(trimmed(e), "");
  // The second block supplies 31, 32 and 33, which must land at every third element because the
  // array is column-major.
  EXPECT_EQ(a, (std::vector<int32_t>{11, 21, 31, 12, 22, 32, 13, 23, 33}));
}

// The text in what is more than a label: the word "second" in it tells the test that an earlier
// record was valid and may have been stored.
struct block_bad_run {
  const char* what;
  std::vector<std::string> records;
  const char* code;
};

// A 2 x 2 matrix read into a 2 x 2 array from (1, 1).
rec block_head(int32_t left, int32_t nr, int32_t nc, int32_t r1, int32_t r2, int32_t c1, int32_t c2,
               const char* lead = "    ") {
  return std::move(rec().t(lead).i(left).i(nr).i(nc).i(r1).i(r2).i(c1).i(c2));
}
// Appends 100, 101 and so on. The count n is independent of the header, so a record can be made
// shorter than its block claims.
std::string block_with(rec r, int n) {
  for (int k = 0; k < n; ++k) r.i(100 + k);
  return r;
}

class BlockReaderChecks : public Blocks, public ::testing::WithParamInterface<block_bad_run> {};

TEST_P(BlockReaderChecks, FailWithTheirCodeAndStoreNothingOfTheFailingRecord) {
  const auto& c = GetParam();
  const int32_t u = unit_on(recdump::frame(c.records));
  std::vector<int32_t> a(4, -1);
  int32_t nr = 0, nc = 0;
  xr2i2b(u, 2, 2, a, 1, 1, nr, nc, "    ", lead, e);
  EXPECT_EQ(trimmed(e), expanded(c.code));
  // The routine name must appear in the trace as well as the code in e.
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: XR2I2B)"), std::string::npos);
  // Only records before the failing one were stored.
  if (std::string(c.what).find("second") == std::string::npos) {
    // Nothing may be stored if the very first record is the bad one.
    EXPECT_EQ(a, std::vector<int32_t>(4, -1));
  }
}

// Each record carries as many values as its block claims, since a shorter one would end as a read
// error before the check under test. Rows 0 to 2 by two columns need 6, for example, and a
// reversed range needs none. In the last case the blocks hold 2 + 1 = 3 values of a 2 x 2 matrix,
// so only the total gives it away.
INSTANTIATE_TEST_SUITE_P(
    Codes, BlockReaderChecks,
    ::testing::Values(
        block_bad_run{"lead field", {block_with(block_head(1, 2, 2, 1, 2, 1, 2, "ABCD"), 4)}, "E 2 205"},
        block_bad_run{"second countdown",
                      {block_with(block_head(2, 2, 2, 1, 2, 1, 1), 2), block_with(block_head(2, 2, 2, 1, 2, 2, 2), 2)},
                      "E 2 210"},
        block_bad_run{"first row", {block_with(block_head(1, 2, 2, 0, 2, 1, 2), 6)}, "E 2 220"},
        block_bad_run{"first column", {block_with(block_head(1, 2, 2, 1, 2, 0, 2), 6)}, "E 2 230"},
        block_bad_run{"rows reversed", {block_with(block_head(1, 2, 2, 2, 1, 1, 2), 0)}, "E 2 240"},
        block_bad_run{"columns reversed", {block_with(block_head(1, 2, 2, 1, 2, 2, 1), 0)}, "E 2 250"},
        block_bad_run{"last row", {block_with(block_head(1, 2, 2, 1, 3, 1, 2), 6)}, "E 2 260"},
        block_bad_run{"last column", {block_with(block_head(1, 2, 2, 1, 2, 1, 3), 6)}, "E 2 270"},
        block_bad_run{"too many rows", {block_with(block_head(1, 3, 2, 1, 3, 1, 2), 6)}, "E 3 310"},
        block_bad_run{"too many columns", {block_with(block_head(1, 2, 3, 1, 2, 1, 3), 6)}, "E 3 320"},
        block_bad_run{"second rows",
                      {block_with(block_head(2, 2, 2, 1, 2, 1, 1), 2), block_with(block_head(1, 1, 2, 1, 1, 2, 2), 1)},
                      "E 3 330"},
        block_bad_run{"second columns",
                      {block_with(block_head(2, 2, 2, 1, 2, 1, 1), 2), block_with(block_head(1, 2, 1, 1, 2, 1, 1), 2)},
                      "E 3 340"},
        block_bad_run{"second total",
                      {block_with(block_head(2, 2, 2, 1, 2, 1, 1), 2), block_with(block_head(1, 2, 2, 1, 1, 2, 2), 1)},
                      "E 4 360"}));

TEST_F(Blocks, RoomIsCheckedIn64Bits) {
  // 65536 x 65536 is 2**32 values: a 32-bit product would be 0 and pass.
  const int32_t u = unit_on(recdump::frame({block_with(block_head(1, 65536, 65536, 1, 1, 1, 1), 1)}));
  std::vector<int32_t> v(10, -1);
  int32_t nr = 0, nc = 0;
  xr2i1b(u, 10, v, 1, nr, nc, "    ", lead, e);
  EXPECT_EQ(trimmed(e), expanded("E 3 310"));
  // The number reported is the last position needed, 65536 * 65536 + 1 - 1, and must appear
  // unwrapped.
  EXPECT_NE(out().find("One integer with value 4294967296"), std::string::npos) << out();
  EXPECT_EQ(v, std::vector<int32_t>(10, -1));
}

TEST_F(Blocks, ShortRecordsAndEndOfFileAreReadFailures) {
  // The block claims 4 values and holds 3.
  int32_t u = unit_on(recdump::frame({block_with(block_head(1, 2, 2, 1, 2, 1, 2), 3)}));
  std::vector<int32_t> a(4, -1);
  int32_t nr = 0, nc = 0;
  xr2i2b(u, 2, 2, a, 1, 1, nr, nc, "    ", lead, e);
  EXPECT_EQ(trimmed(e), "E--READ ERROR");
  EXPECT_NE(out().find("**STOP since error during read from unit number " + std::to_string(u) + "."),
            std::string::npos);
  EXPECT_NE(out().find("(IOSTAT value is 5016.)"), std::string::npos);
  EXPECT_EQ(a, std::vector<int32_t>(4, -1));

  // A block whose value count is far beyond what its record holds.
  e = "";
  // With extents of 0 these ranges would also fail as E 2 260. The read error shows that the
  // record's length is tested first, and without multiplying the two huge counts.
  u = unit_on(recdump::frame({block_with(block_head(1, 0, 0, 1, 2147483647, 1, 2147483647), 1)}));
  xr2i2b(u, 2, 2, a, 1, 1, nr, nc, "    ", lead, e);
  EXPECT_EQ(trimmed(e), "E--READ ERROR");

  // The run ends before its last record.
  e = "";
  term.clear();
  u = unit_on(recdump::frame({block_with(block_head(2, 2, 2, 1, 2, 1, 1), 2)}));
  xr2i2b(u, 2, 2, a, 1, 1, nr, nc, "    ", lead, e);
  EXPECT_EQ(trimmed(e), "E--END OF FILE DURING READ");
  EXPECT_NE(out().find("a read statement from unit number " + std::to_string(u) + "."), std::string::npos);
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: XR2I2B)"), std::string::npos);
  // The first block was valid and went into column 1 before the missing record was noticed, so a
  // failed read can leave a partly filled array.
  EXPECT_EQ(a, (std::vector<int32_t>{100, 101, -1, -1}));
}

TEST_F(Blocks, EntryChecksOfTheReaders) {
  const int32_t u = unit_on();
  std::vector<float> a(4);
  int32_t nr = 0, nc = 0;
  // One character longer than the expected lead field, to trigger the length check.
  vx::ftext lead5(5);
  struct {
    int32_t row1, col1;
    vx::fstr buf;
    const char* code;
  } cases[] = {{0, 1, lead, "E 1 110"}, {1, 0, lead, "E 1 120"}, {1, 1, lead5, "E 1 150"}};
  // These calls are refused before anything is read, so the unit needs no records.
  for (auto& c : cases) {
    e = "";
    xr2r2b(u, 2, 2, a, c.row1, c.col1, nr, nc, "    ", c.buf, e);
    EXPECT_EQ(trimmed(e), expanded(c.code));
  }
  e = "";
  xr2r1b(u, 4, a, 0, nr, nc, "    ", lead, e);
  EXPECT_EQ(trimmed(e), expanded("E 1 110"));
}

TEST_F(Blocks, WriterArgumentChecks) {
  const int32_t u = unit_on();
  std::vector<int32_t> a(12);
  struct {
    int32_t dim1, dim2, row1, col1, nrows, ncols, maxrec;
    const char* code;
  } cases[] = {
      {3, 4, 1, 1, -1, 4, 8000, "E 1 150"}, {3, 4, 1, 1, 3, -1, 8000, "E 1 160"}, {3, 4, 0, 1, 3, 4, 8000, "E 1 110"},
      {3, 4, 4, 1, 1, 4, 8000, "E 1 130"},  {3, 4, 2, 1, 3, 4, 8000, "E 1 170"},  {3, 4, 1, 0, 3, 4, 8000, "E 1 120"},
      {3, 4, 1, 5, 3, 1, 8000, "E 1 140"},  {3, 4, 1, 2, 3, 4, 8000, "E 1 180"},  {3, 4, 1, 1, 3, 4, 9, "E 1 190"},
  };
  // Each row passes the checks made before the one it names. Starting at row 2, for example, 3
  // rows end at 2 + 3 - 1 = 4, beyond dim1 = 3, and a maxrec of 9 leaves 0 values per record.
  for (const auto& c : cases) {
    e = "";
    xw2i2b(u, c.dim1, c.dim2, a, c.row1, c.col1, c.nrows, c.ncols, c.maxrec, "    ", e);
    EXPECT_EQ(trimmed(e), expanded(c.code)) << c.code;
  }
  struct {
    int32_t dim, start, nrows, ncols, maxrec;
    const char* code;
  } vcases[] = {{12, 1, -1, 4, 8000, "E 1 120"},
                {12, 1, 3, -1, 8000, "E 1 130"},
                {12, 0, 3, 4, 8000, "E 1 110"},
                {12, 2, 3, 4, 8000, "E 1 140"},
                {12, 1, 3, 4, 9, "E 1 150"},
                // 65536 x 65536 is 2**32 values: a 32-bit product would pass.
                {12, 1, 65536, 65536, 8000, "E 1 140"}};
  // Start 2 with 12 values ends at 13, one past the declared length.
  for (const auto& c : vcases) {
    e = "";
    xw1i2b(u, c.dim, a, c.start, c.nrows, c.ncols, c.maxrec, "    ", e);
    EXPECT_EQ(trimmed(e), expanded(c.code)) << c.code;
  }
  // No refused call may leave even a header behind.
  EXPECT_TRUE(written(u).empty());
}

TEST_F(Blocks, RecordCountTooLargeIsRefusedBeforeWriting) {
  // One row per record: 2 x (2**30 + 1) pieces cannot be counted in 32 bits.
  const int32_t u = unit_on();
  const int32_t ncols = (1 << 30) + 1;
  // A maxrec of 10 gives one value per record, so the count is 2147483650, above the 32-bit limit
  // of 2147483647. The empty span is harmless because the refusal comes before an element is
  // fetched.
  xw2r2b(u, 2, ncols, {}, 1, 1, 2, ncols, 10, "    ", e);
  EXPECT_EQ(trimmed(e), expanded("E 4 310"));
  EXPECT_NE(out().find("KREC="), std::string::npos);
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: XW2R2B)"), std::string::npos);
  EXPECT_TRUE(written(u).empty());
}

TEST_F(Blocks, WriteFailureIsReportedWithTheTrace) {
  std::string path;
  const int32_t u = vxtest::temp_unit(path);  // a formatted file: records cannot go there
  std::vector<float> a(4);
  // The arguments are valid, so the error can come only from the write itself.
  xw1r2b(u, 4, a, 1, 2, 2, 8000, "    ", e);
  EXPECT_EQ(trimmed(e), "E-WRITE ERROR");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: XW1R2B)"), std::string::npos);
  std::remove(path.c_str());
}

}  // namespace
