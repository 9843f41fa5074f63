/*
 * Builds the records of a real data header in memory or in a temporary file, reads them back
 * through the rd7* readers, and compares the destination value by value, with the vxeqar and
 * vxeqr7 copies checked at the end. A test usually frames its records, puts them on a unit, calls
 * a reader and then looks at the message text, the array and sometimes the printed lines.
 * Destinations are often filled with -1 or made larger than the data, so that a write outside the
 * block shows. A marker record after the data proves where the file stands once the reader
 * returns. The unit, the message and the extents f are carried from one call to the next, so the
 * message is emptied before a call that follows a failure.
 */
#include "header_arrays/real_data_records.h"

#include <filesystem>
#include <vector>

#include "header_arrays/array_data.h"
#include "header_arrays/data_record_builders.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"

namespace {

using recdump::rec;

using hatest::extents;
using hatest::first;
using hatest::head;
using hatest::marker;
using hatest::pairs;
using hatest::values;

// Adds to the shared fixture the extents that the readers hand back and a raw read of one record.
// Reading "NEXT" this way shows that a reader consumed its own records and no more.
struct ReadDataRecords : hatest::files {
  ha::dims7 f;
  std::string next_record(int32_t u) {
    std::string r;
    EXPECT_EQ(vxfiles::read_record(u, r), 0);
    return r;
  }
};

TEST_F(ReadDataRecords, FullRecordsInOneBlockAndInSeveral) {
  // A 2 x 3 array: one block, and the same as blocks of columns 1-2 and 3.
  const ha::dims7 x = ha::seven({2, 3});
  // NREC counts the first record too: one block gives 3, 2, 1 and two blocks give 5, 4, 3, 2, 1.
  const std::string one =
      recdump::frame({first(3, x), extents(2, {{1, 2}, {1, 3}}), values(1, {1, 2, 3, 4, 5, 6}), marker});
  // The second block covers rows 1-2 of column 3, which are elements 5 and 6 of the file array, so
  // both framings must give the same result.
  const std::string two = recdump::frame({first(5, x), extents(4, {{1, 2}, {1, 2}}), values(3, {1, 2, 3, 4}),
                                          extents(2, {{1, 2}, {3, 3}}), values(1, {5, 6}), marker});
  for (const auto& bytes : {one, two}) {
    const int32_t u = unit_on(bytes);
    std::vector<float> w(8, -1.0f);
    // START is 1-based: with 2, the six values fill w[1] to w[6], and the -1 at either end must
    // survive.
    rd7rb1(u, "    ", 8, w, 2, f, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(w, (std::vector<float>{-1, 1, 2, 3, 4, 5, 6, -1}));
    EXPECT_EQ(f(2), 3);
    EXPECT_EQ(next_record(u), "NEXT");

    // Into a sub-block at (2, 2) of a 3 x 4 array.
    refill(u, bytes);
    std::vector<float> t(12, 0.0f);
    // File element (1,1) goes to (2,2) of the 3 x 4 target, offset (2-1) + (2-1)*3 = 4. The next
    // column begins at offset 7, so t[6] and t[9], in row 1, stay 0.
    rd7rm(u, "seq", "    ", 0, ha::seven({3, 4}), t, ha::seven({2, 2}), f, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(t, (std::vector<float>{0, 0, 0, 0, 1, 2, 0, 3, 4, 0, 5, 6}));
    EXPECT_EQ(next_record(u), "NEXT");
  }
}

TEST_F(ReadDataRecords, RoomIsCheckedBeforeAnythingIsPlaced) {
  const ha::dims7 x = ha::seven({2, 3});
  const std::string bytes = recdump::frame({first(3, x), extents(2, {{1, 2}, {1, 3}}), values(1, {1, 2, 3, 4, 5, 6})});
  const int32_t u = unit_on(bytes);
  std::vector<float> w(8, -1.0f);
  rd7rb1(u, "    ", 8, w, 3, f, e);  // exactly 6 + 3 - 1
  ASSERT_EQ(err(), "");
  refill(u, bytes);
  std::fill(w.begin(), w.end(), -1.0f);
  // Six values from position 3 end at 8, one more than the declared size of 7. The vector still
  // has 8 elements, so it is the declared size that must cause the refusal, and w must be
  // unchanged.
  rd7rb1(u, "    ", 7, w, 3, f, e);
  EXPECT_EQ(err(), "E-Not enough room in array");
  EXPECT_EQ(w, std::vector<float>(8, -1.0f));
  EXPECT_TRUE(printed("Not enough room in array to read data.")) << out();
  EXPECT_TRUE(printed("Start at position 3.")) << out();
  EXPECT_TRUE(printed("Data size is:       2      3      1      1      1      1      1")) << out();
  EXPECT_TRUE(printed("Array size is 7.")) << out();

  e.fill();
  refill(u, bytes);
  std::vector<float> t(12, 0.0f);
  // Columns 3 to 5 would be needed, but the target has 4. The start is legal in itself; start and
  // extent together do not fit.
  rd7rm(u, "seq", "    ", 0, ha::seven({3, 4}), t, ha::seven({2, 3}), f, e);
  EXPECT_EQ(err(), "E-Not enough room in array");
  EXPECT_TRUE(printed("Start at positions:       2      3      1      1      1      1      1.")) << out();
  EXPECT_EQ(t, std::vector<float>(12, 0.0f));
}

TEST_F(ReadDataRecords, RecordsThatDisagreeAreRefused) {
  const ha::dims7 x = ha::seven({2, 3});
  struct bad {
    std::string what;
    std::vector<std::string> recs;
    std::string message;
    bool damaged;  // said so, with the file's name (never an internal error)
  };
  // Each case departs from a good file in one respect. The two bad extents come with as many
  // values as they span (2 x 3 = 6 and 3 x 3 = 9), so the length of the values record cannot be
  // what gives them away. In "count out of step" NREC falls from 3 to 1 where 2 is due.
  const bad cases[] = {
      {"block outside the extents",
       {first(3, x), extents(2, {{1, 2}, {2, 4}}), values(1, {1, 2, 3, 4, 5, 6})},
       "E-Block extents out of range",
       true},
      {"start below 1",
       {first(3, x), extents(2, {{0, 2}, {1, 3}}), values(1, {1, 2, 3, 4, 5, 6, 7, 8, 9})},
       "E-Block extents out of range",
       true},
      {"values short of the block",
       {first(3, x), extents(2, {{1, 2}, {1, 3}}), values(1, {1, 2, 3, 4, 5})},
       "E-Values record does not hold the block",
       true},
      {"values beyond the block",
       {first(3, x), extents(2, {{1, 2}, {1, 3}}), values(1, {1, 2, 3, 4, 5, 6, 7})},
       "E-Values record does not hold the block",
       true},
      {"count out of step",
       {first(3, x), extents(1, {{1, 2}, {1, 3}}), values(0, {1, 2, 3, 4, 5, 6})},
       "E-NREC not as expected",
       true},
      {"lead field",
       {rec().t("XXXX").i(3).i(7).i(2).i(3).i(1).i(1).i(1).i(1).i(1)},
       "E-Expected blanks not found",
       false},
      {"values record lead field",
       {first(3, x), extents(2, {{1, 2}, {1, 3}}), rec().t("XXXX").i(1).r(1).r(2).r(3).r(4).r(5).r(6)},
       "E-Expected blanks not found",
       false},
      {"fewer dimensions", {first(3, x, 3)}, "E-Unexpected value of DIM", true},
      {"more dimensions", {first(3, x, 9)}, "E-DIM out of range", true},
      {"end of file", {first(3, x), extents(2, {{1, 2}, {1, 3}})}, "E--END OF FILE DURING READ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e.fill();
    // The flag is global and would carry over from an earlier case or test, so it is reset before
    // each read; a bad file must leave it at 0.
    vxbas1::st.vxinternalerroroccurred = 0;
    const int32_t u = unit_on(recdump::frame(c.recs));
    std::vector<float> w(7, -1.0f);
    rd7rb1(u, "    ", 7, w, 1, f, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
    if (c.damaged) {
      EXPECT_TRUE(printed("is damaged")) << out();
    }
    // This also holds where the extents record was good and the values record was not: the length
    // of the values is checked before the first one is placed.
    EXPECT_EQ(w, std::vector<float>(7, -1.0f));
  }
  EXPECT_TRUE(printed(" Not yet implemented.")) << out();
}

TEST_F(ReadDataRecords, DirectAccessRecordsRoundTrip) {
  std::string path = (std::filesystem::temp_directory_path() / "vx_rd7rm_dir.bin").string();
  // The open below uses status 'n', so a file left at this path by an interrupted run is removed
  // first.
  std::filesystem::remove(path);
  int32_t u = 0;
  vx::ftext desc(6);
  vxuni2("new", u, desc, e);
  vxfiles::open_options opts;
  opts.status = 'n';
  opts.access = 'd';
  opts.form = 'u';
  // 120 bytes, or 30 four-byte words, matching the 30 given to wr7rm. An extents record without
  // its lead field takes 15 of them: NREC and seven start and end pairs.
  opts.recl = 4 * 30;
  ASSERT_EQ(vxfiles::open(u, path, opts), 0);
  std::vector<float> a(4 * 5);
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<float>(k) + 0.5f;
  const ha::dims7 d = ha::seven({4, 5});
  // Writing begins at record 3, and the read below must name the same record, because direct
  // access has no current position to continue from.
  wr7rm(u, "dir", "    ", 3, d, a, ha::seven({}), d, 30, e);  // 10 values a record
  ASSERT_EQ(err(), "");
  std::vector<float> t(6 * 5, 0.0f);
  rd7rm(u, "dir", "", 3, ha::seven({6, 5}), t, ha::seven({3}), f, e);
  ASSERT_EQ(err(), "");
  // Rows 3 to 6 of the target hold rows 1 to 4 of a, and rows 1 and 2 stay 0. For i = 3, j = 2,
  // t[8] must equal a[4], which is 4.5.
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 6; ++i)
      EXPECT_EQ(t[static_cast<std::size_t>((i - 1) + (j - 1) * 6)],
                i >= 3 ? a[static_cast<std::size_t>((i - 3) + (j - 1) * 4)] : 0.0f);
  rd7rm(u, "seq", "    ", 3, ha::seven({6, 5}), t, ha::seven({3}), f, e);  // the wrong access: a read error
  EXPECT_TRUE(vx::isE(e));
  e.fill();
  rd7rm(u, "ran", "    ", 3, ha::seven({6, 5}), t, ha::seven({3}), f, e);
  EXPECT_EQ(err(), "E-Unexpected access type");
  vxfiles::close(u, true);
}

TEST_F(ReadDataRecords, SparseRecords) {
  const ha::dims7 x = ha::seven({2, 3});
  // Zero-filled, then the values at their positions; a duplicated position
  // keeps the value read last.
  const int32_t u = unit_on(recdump::frame({head(3), pairs(1, 3, {2, 5, 5}, {7, 8, 9}), marker}));
  std::vector<float> w(8, -1.0f);
  rd7rs1(u, 8, w, x, 2, f, e);
  ASSERT_EQ(err(), "");
  // Position p lands at w[START + p - 2]: with START 2, position 2 is w[2] and position 5 is w[5],
  // where 9 has replaced 8.
  EXPECT_EQ(w, (std::vector<float>{-1, 0, 7, 0, 0, 9, 0, -1}));
  EXPECT_EQ(next_record(u), "NEXT");

  // No nonzero values: the block is zero-filled.
  refill(u, recdump::frame({head(0), pairs(1, 0, {}, {})}));
  std::fill(w.begin(), w.end(), -1.0f);
  rd7rs1(u, 8, w, x, 1, f, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(w, (std::vector<float>{0, 0, 0, 0, 0, 0, -1, -1}));
  refill(u, recdump::frame({head(0), pairs(1, 0, {}, {})}));
  std::vector<float> t(12, -1.0f);
  rd7rsp(u, ha::seven({3, 4}), t, ha::seven({2, 2}), x, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(t, (std::vector<float>{-1, -1, -1, -1, 0, 0, -1, 0, 0, -1, 0, 0}));

  // Into a sub-block: positions out of order place what they can, then fail.
  e.fill();
  refill(u, recdump::frame({head(2), pairs(1, 2, {5, 3}, {50, 30})}));
  std::fill(t.begin(), t.end(), -1.0f);
  rd7rsp(u, ha::seven({3, 4}), t, ha::seven({2, 2}), x, e);
  EXPECT_EQ(err(), "E-Have not used all NumNZThisHA values");
  // The sub-block is walked in order, so the pair for 5 waits until point 5, which is target
  // element (2,4), offset 1 + 3*3 = 10. By then point 3 has passed, and its value 30 can no longer
  // be placed.
  EXPECT_EQ(t, (std::vector<float>{-1, -1, -1, -1, 0, 0, -1, 0, 0, -1, 50, 0}));

  // A position repeated is matched once only.
  e.fill();
  refill(u, recdump::frame({head(2), pairs(1, 2, {3, 3}, {30, 31})}));
  rd7rsp(u, ha::seven({3, 4}), t, ha::seven({2, 2}), x, e);
  EXPECT_EQ(err(), "E-Have not used all NumNZThisHA values");
  // Point 3 is target element (2,3), offset 1 + 2*3 = 7. It takes the first value, and 31 is left
  // over; rd7rs1, which places by position, keeps the last one instead.
  EXPECT_EQ(t[7], 30.0f);

  struct bad {
    std::string what;
    std::vector<std::string> recs;
    std::string message;
  };
  // The array has 2 x 3 = 6 values, so 7 is the first position beyond it. The case of two billion
  // announces that count in both records but holds a single pair, and must end with an ordinary
  // message.
  const bad cases[] = {
      {"position beyond the array", {head(1), pairs(1, 1, {7}, {1})}, "E-Sparse position out of range"},
      {"position 0", {head(1), pairs(1, 1, {0}, {1})}, "E-Sparse position out of range"},
      {"total unlike the count", {head(2), pairs(1, 1, {1}, {1})}, "E-NTOT/NumNZThisHA problem"},
      {"integer kind", {head(1, 8)}, "E - Wrong KIND_INT on file"},
      {"real kind", {head(1, 4, 8)}, "E - Wrong KIND_REAL on file"},
      {"fewer pairs than the count",
       {head(2000000000), pairs(1, 2000000000, {1}, {1})},
       "E-Sparse data records out of step"},
      {"positions short of their count", {head(2), rec().t("    ").i(1).i(2).i(2).i(1).i(2).r(1)}, "E-Read error"},
      {"count out of step",
       {head(2), pairs(2, 2, {1}, {1}), pairs(2, 2, {2}, {2})},
       "E-Sparse data records out of step"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e.fill();
    refill(u, recdump::frame(c.recs));
    std::fill(w.begin(), w.end(), -1.0f);
    rd7rs1(u, 8, w, x, 1, f, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0) << "a damaged file is the user's error";
    EXPECT_EQ(w[6], -1.0f);  // nothing beyond the block
    EXPECT_EQ(w[7], -1.0f);
  }
  EXPECT_TRUE(printed("Wrong KIND_INT = 8 read from file.")) << out();
}

// rd7rsp against the walk it stands for: every point of the sub-block
// visited in order (dimension 1 fastest), taking the next pair when its
// position is the point's number and storing 0 otherwise; the target is
// untouched outside the sub-block.  The shapes give a sub-block that is one
// stretch of the target, stretches of a few rows, rows apart (short and
// long), rows of one value, and a long stretch inside a larger array; the
// pairs come in records of up to 300, the densities leave long gaps or none.
// Each pattern is also read with a pair out of order, a position repeated
// and a position beyond the block part-way.
TEST_F(ReadDataRecords, SparseSubBlocksMatchThePointByPointWalk) {
  struct shape {
    std::string what;
    ha::dims7 d, s, n;
  };
  // The first dimension that the sub-block does not fill decides how long a run of adjacent target
  // values is. In "stretches of three rows" dimension 1 is full, so 4 x 3 = 12 values lie
  // together, followed by a gap of 8 before the next plane.
  const shape shapes[] = {
      {"whole array of short rows", ha::seven({5, 7, 3}), ha::seven({}), ha::seven({5, 7, 3})},
      {"rows apart", ha::seven({6, 5, 4}), ha::seven({2, 2, 1}), ha::seven({3, 3, 4})},
      {"stretches of three rows", ha::seven({4, 5, 3}), ha::seven({1, 2, 1}), ha::seven({4, 3, 3})},
      {"rows of one value", ha::seven({1, 9000}), ha::seven({}), ha::seven({1, 9000})},
      {"one long stretch inside a larger array", ha::seven({100, 100}), ha::seven({1, 6}), ha::seven({100, 90})},
      {"long rows apart", ha::seven({5000, 3}), ha::seven({2, 2}), ha::seven({4990, 2})},
  };
  const double densities[] = {0.03, 0.4, 1.0};
  enum class fault { none, out_of_order, repeated, beyond };
  for (const auto& sh : shapes) {
    const int64_t npoints = ha::product(sh.n);
    for (const double density : densities) {
      // Positions spread with the density (a fixed sequence, so that a
      // failure repeats), each with its own value.
      std::vector<int32_t> pos;
      uint32_t seed = 12345;
      for (int32_t p = 1; p <= npoints; ++p) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on each platform.
        // The low bits of such a generator repeat quickly and are shifted away before use; a
        // density of 1.0 accepts each position.
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 8) % 1000 < density * 1000) pos.push_back(p);
      }
      for (const fault how : {fault::none, fault::out_of_order, fault::repeated, fault::beyond}) {
        SCOPED_TRACE(sh.what + ", density " + std::to_string(density) + ", fault " +
                     std::to_string(static_cast<int>(how)));
        std::vector<int32_t> p = pos;
        const std::size_t mid = p.size() / 2;
        // Each fault keeps the number of pairs and makes the walk stall at index mid: the smaller
        // of two swapped positions has passed, a repeat was already matched, and npoints + 1 is
        // never reached. The mid > 0 tests keep p[mid - 1] inside the vector.
        if (how == fault::out_of_order && mid > 0) std::swap(p[mid - 1], p[mid]);
        if (how == fault::repeated && mid > 0) p[mid] = p[mid - 1];
        if (how == fault::beyond && !p.empty()) p[mid] = static_cast<int32_t>(npoints) + 1;
        std::vector<float> v(p.size());
        for (std::size_t k = 0; k < v.size(); ++k) v[k] = 0.5f + static_cast<float>(k);
        const int32_t nnz = static_cast<int32_t>(p.size());
        std::vector<std::string> recs{head(nnz)};
        // Rounded up, and at least 1, because an empty list is still written as one pair record.
        // 9000 pairs make 30 records, whose NREC runs from 30 down to 1.
        const std::size_t per = 300, nrecs = std::max<std::size_t>(1, (p.size() + per - 1) / per);
        for (std::size_t r = 0; r < nrecs; ++r) {
          const std::size_t a = r * per, b = std::min(p.size(), a + per);
          recs.push_back(pairs(static_cast<int32_t>(nrecs - r), nnz, {p.begin() + a, p.begin() + b},
                               {v.begin() + a, v.begin() + b}));
        }
        recs.push_back(marker);

        // The walk, and what it leaves in the target.
        const std::size_t size = static_cast<std::size_t>(ha::product(sh.d));
        std::vector<float> want(size, -1.0f);
        std::size_t k = 0;
        int64_t point = 0;
        // Each step of r is one row along dimension 1, with r(j) its indices in the target. at
        // becomes the row's 0-based offset there: for "rows apart" the first row starts at
        // (2,2,1), which gives 1 + 1*6 + 0 = 7.
        for (auto r = ha::block_rows::counted(sh.s, sh.n); !r.done(); r.next()) {
          int64_t at = 0, stride = 1;
          for (int64_t j = 1; j <= 7; ++j) {
            at += (r(j) - 1) * stride;
            stride *= sh.d(j);
          }
          for (int64_t i = 0; i < sh.n(1); ++i) {
            // Points are numbered within the sub-block and not within the target, since the
            // positions on file refer to an array of extents N.
            ++point;
            // k moves on only at a match, so one pair that cannot match holds back the ones after
            // it, and their points become 0.
            const bool taken = k < p.size() && p[k] == point;
            want[static_cast<std::size_t>(at + i)] = taken ? v[k++] : 0.0f;
          }
        }

        e.fill();
        const int32_t u = unit_on(recdump::frame(recs));
        std::vector<float> t(size, -1.0f);
        rd7rsp(u, sh.d, t, sh.s, sh.n, e);
        EXPECT_EQ(err(), k == p.size() ? "" : "E-Have not used all NumNZThisHA values");
        EXPECT_EQ(t, want);
        // Expected for the faulty patterns too: when pairs are left over, the reader has still
        // consumed the remaining pair records, and the file stands at the marker.
        EXPECT_EQ(next_record(u), "NEXT");
      }
    }
  }
}

TEST_F(ReadDataRecords, BlockCopies) {
  const ha::dims7 d = ha::seven({3, 2});
  const std::vector<float> a{1, 2, 3, 4, 5, 6};
  std::vector<float> b(6, 0.0f);
  // One row by two columns from (3,1): offsets 2 and 5 are copied, and the rest of b stays 0.
  vxeqar(d, a, b, ha::seven({3, 1}), ha::seven({1, 2}), e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(b, (std::vector<float>{0, 0, 3, 0, 0, 6}));
  // An amount of 0 is accepted as an empty block, while the negative amount among the cases below
  // is an error.
  vxeqar(d, a, b, ha::seven({1, 1}), ha::seven({3, 0}), e);
  ASSERT_EQ(err(), "");
  struct bad {
    ha::dims7 s, n;
    std::string code;
  };
  ha::dims7 s7 = ha::seven({});
  // seven() fills the places not given with 1, so a bad start in dimension 7 alone is set
  // afterwards.
  s7(7) = 0;
  // In these codes the hundreds tell the check and the tens the dimension: 110 and 170 are starts
  // below 1 in dimensions 1 and 7, 220 a negative amount in dimension 2, and 310 a block past the
  // end of dimension 1, as 3 + 2 - 1 = 4 exceeds 3.
  const bad cases[] = {{ha::seven({0}), ha::seven({1}), "E 1 110"},
                       {s7, ha::seven({1}), "E 1 170"},
                       {ha::seven({}), ha::seven({1, -1}), "E 1 220"},
                       {ha::seven({3}), ha::seven({2}), "E 1 310"}};
  for (const auto& c : cases) {
    e.fill();
    vxeqar(d, a, b, c.s, c.n, e);
    EXPECT_EQ(err(), recdump::expanded(c.code));
  }
  // The whole array.
  e.fill();
  const std::vector<float> r{1.5f, 2.5f};
  std::vector<float> rb(2);
  vxeqr7(ha::seven({2}), r, rb, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(rb, r);
}

}  // namespace
