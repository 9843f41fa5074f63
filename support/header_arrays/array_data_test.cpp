/*
 * Checks the records that wr7rbss and wr7rm leave on a unit, and the values the copy modes leave
 * in memory. Most tests fill an array with its own linear positions, write a block to a fresh
 * unit, read the records back and compare them with hand-built records or with the values
 * take_full reassembles. The fixture's numnz links two calls: a counting call sets it and the
 * sparse write after it passes it on, so the count must come first. The message field e and the
 * debug flags also outlive a call, so tests that loop or provoke errors reset them between calls.
 */
#include "header_arrays/array_data.h"

#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

#include "header_arrays/writer_tests.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"

namespace {

using ha::dims7;
using ha::seven;
using recdump::ints;
using recdump::rec;

struct Data : hatest::files {
  // Output of a counting call and input of a sparse one. Tests that want a particular count, such
  // as the empty block or the mismatch cases, assign it directly before writing.
  int32_t numnz = 0;

  // wr7rbss in the mode the flags ask, over the whole array of extents ld.
  void write(int32_t u, const std::vector<float>& a, const dims7& ld, const dims7& f, const dims7& d, int32_t count = 0,
             int32_t sparse = 0, const ha::submaps& sm = {}) {
    // LD is passed again as LD7 and both copy flags stay 0, so only count and sparse choose the
    // mode; with both 0 the block is written in "FULL".
    wr7rbss(u, "seq", ld, a, f, d, ha::copy_mode{}, 0, {}, ld, sm, count, sparse, numnz, e);
  }
  std::vector<float> copy(const std::vector<float>& a, const dims7& ld, const dims7& f, const dims7& d,
                          const ha::submaps& sm = {}) {
    // The result has exactly one element per block value, prefilled with -99, so a position the
    // copy skipped shows up as a wrong value and not as a plausible zero.
    std::vector<float> out(static_cast<std::size_t>(ha::product(d)), -99.0f);
    ha::copy_mode cp;
    cp.copy = 1;
    cp.dimoutarray = static_cast<int32_t>(out.size());
    cp.outarray = out;
    // Unit 0 is enough here, because copy mode writes nothing to the file.
    wr7rbss(0, "seq", ld, a, f, d, cp, 0, {}, ld, sm, 0, 0, numnz, e);
    return out;
  }
};

// The "FULL" records of one header taken apart: the dimension record, the
// records-left countdown, and blocks that follow one another in
// column-major order.  Returns the block extents and the values in linear
// order.
struct full_view {
  int32_t nrec = 0;
  // S1, E1, ..., S7, E7 of each block, so dimension i has its start at index 2i - 2 and its end at
  // 2i - 1. The bounds count from 1 within the block written, not within the array it was taken
  // from.
  std::vector<std::array<int32_t, 14>> blocks;
  std::vector<float> values;
};

full_view take_full(const std::vector<std::string>& recs, const dims7& d) {
  full_view v;
  EXPECT_FALSE(recs.empty());
  // A function that returns a value cannot use the ASSERT macros, so the early return is what
  // keeps recs[0] from being read when nothing was written.
  if (recs.empty()) return v;
  const auto head = ints(recs[0], 4);
  EXPECT_EQ(recs[0].substr(0, 4), "    ");
  EXPECT_EQ(head.size(), 9u);
  v.nrec = head[0];
  EXPECT_EQ(head[1], 7);
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(head[static_cast<std::size_t>(i + 1)], d(i));
  // The record count includes the dimension record itself, so a header with b blocks has 1 + 2b
  // records.
  EXPECT_EQ(static_cast<int32_t>(recs.size()), v.nrec);
  int64_t next = 0;  // linear position (0-based) where the next block must start
  // Record 0 holds the dimensions; after it come pairs, the bounds at odd k and the values at k +
  // 1.
  for (std::size_t k = 1; k + 1 < recs.size(); k += 2) {
    const auto ext = ints(recs[k], 4);
    EXPECT_EQ(ext.size(), 15u);
    // The countdown includes the record that carries it. With 5 records in all, records 1 to 4
    // show 4, 3, 2 and 1.
    EXPECT_EQ(ext[0], v.nrec - static_cast<int32_t>(k));
    std::array<int32_t, 14> b{};
    std::copy(ext.begin() + 1, ext.end(), b.begin());
    v.blocks.push_back(b);
    int64_t count = 1, first = 0, stride = 1;
    for (int i = 0; i < 7; ++i) {
      count *= b[static_cast<std::size_t>(2 * i + 1)] - b[static_cast<std::size_t>(2 * i)] + 1;
      // Turns the block's start into a 0-based linear position. For extents 20 x 500 a block
      // starting at column 400 gives 399 * 20 = 7980, which is also the number of values in the
      // block of columns 1 to 399 before it.
      first += (b[static_cast<std::size_t>(2 * i)] - 1) * stride;
      stride *= d(i + 1);
    }
    if (ha::product(d) > 0) {
      EXPECT_EQ(first, next) << "block " << v.blocks.size();
    }
    next = first + count;
    EXPECT_EQ(recdump::i32(recs[k + 1], 4), v.nrec - static_cast<int32_t>(k) - 1);
    // Four bytes of lead field and four of countdown precede the values, so the length shows that
    // no padding follows them. An empty block has just those 8 bytes.
    EXPECT_EQ(static_cast<int64_t>(recs[k + 1].size()), 8 + 4 * (ha::product(d) > 0 ? count : 0));
    for (std::size_t at = 8; at + 4 <= recs[k + 1].size(); at += 4) v.values.push_back(recdump::f32(recs[k + 1], at));
  }
  // Together with the start check on each block, this proves that the blocks cover the whole
  // extent once, with no gap or overlap.
  EXPECT_EQ(next, ha::product(d));
  return v;
}

// Each value equals its 1-based linear position, so a misplaced value names where it came from.
// The floats are exact at these sizes (up to 20000 here), which lets the tests compare with plain
// equality.
std::vector<float> counting(int64_t n) {
  std::vector<float> a(static_cast<std::size_t>(n));
  std::iota(a.begin(), a.end(), 1.0f);
  return a;
}

TEST_F(Data, FullRecordsAreCutAtTheFirstDimensionThatOverflows) {
  struct cut {
    dims7 d;
    int forced;  // debug flag 214..218, or 0
    int32_t nrec;
    std::vector<std::pair<int32_t, int32_t>> chunks;  // S, E of the cut dimension in each block (first few)
    int cutdim;
  };
  // A record holds 7996 values. For 20 x 500 that is 399 whole columns, so two blocks and 1 + 2 *
  // 2 = 5 records. In the seven-dimensional case one step of dimension 7 is 10 * 10 * 20 = 2000
  // values, so three steps fit. Flag 214 splits 3 x 2 into six single values (13 records), while
  // flag 218 changes nothing for 20 x 500, which is already cut at dimension 2. An extent of
  // exactly 7996 still fits in one block.
  const cut cuts[] = {
      {seven({20, 500}), 0, 5, {{1, 399}, {400, 500}}, 2},
      {seven({20000}), 0, 7, {{1, 7996}, {7997, 15992}, {15993, 20000}}, 1},
      {seven({10, 10, 20, 1, 1, 1, 6}), 0, 5, {{1, 3}, {4, 6}}, 7},
      {seven({3, 2}), 214, 13, {{1, 1}, {2, 2}, {3, 3}, {1, 1}}, 1},
      {seven({3, 2}), 215, 5, {{1, 1}, {2, 2}}, 2},
      {seven({20, 500}), 214, 1001, {{1, 20}, {1, 20}}, 1},
      {seven({20, 500}), 218, 5, {{1, 399}, {400, 500}}, 2},
      {seven({7996}), 0, 3, {{1, 7996}}, 1},
  };
  for (const auto& c : cuts) {
    SCOPED_TRACE("nrec " + std::to_string(c.nrec) + " flag " + std::to_string(c.forced));
    // The flags are global, so one forced by the previous case would otherwise cut this one too.
    zgdebg::reset();
    if (c.forced) zgdebg::st.debg(c.forced) = 1;
    const auto a = counting(ha::product(c.d));
    const int32_t u = unit_on();
    e.fill();
    write(u, a, c.d, seven({}), c.d);
    ASSERT_EQ(err(), "");
    const full_view v = take_full(written(u), c.d);
    EXPECT_EQ(v.nrec, c.nrec);
    EXPECT_EQ(v.values, a);
    // Only the first few chunks are listed for long cases, and this check keeps the indexing below
    // within the blocks found.
    ASSERT_GE(v.blocks.size(), c.chunks.size());
    for (std::size_t k = 0; k < c.chunks.size(); ++k) {
      const auto& b = v.blocks[k];
      EXPECT_EQ(b[static_cast<std::size_t>(2 * c.cutdim - 2)], c.chunks[k].first) << "block " << k;
      EXPECT_EQ(b[static_cast<std::size_t>(2 * c.cutdim - 1)], c.chunks[k].second) << "block " << k;
    }
  }
}

TEST_F(Data, AnEmptyBlockIsOnePairWithoutValues) {
  const int32_t u = unit_on();
  write(u, {}, seven({3, 0, 2}), seven({}), seven({3, 0, 2}));
  ASSERT_EQ(err(), "");
  const auto recs = written(u);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0], rec().t("    ").i(3).i(7).i(3).i(0).i(2).i(1).i(1).i(1).i(1).str());
  // The empty dimension appears as start 1, end 0, so end - start + 1 still gives its extent.
  EXPECT_EQ(recs[1], rec().t("    ").i(2).i(1).i(3).i(1).i(0).i(1).i(2).i(1).i(1).i(1).i(1).i(1).i(1).i(1).i(1).str());
  EXPECT_EQ(recs[2], rec().t("    ").i(1).str());
  // Sparse: the head record and one empty pair record.
  const int32_t w = unit_on();
  // No counting call precedes this sparse write, so the expected count is set by hand.
  numnz = 0;
  write(w, {}, seven({3, 0}), seven({}), seven({3, 0}), 0, 1);
  ASSERT_EQ(err(), "");
  const auto srecs = written(w);
  ASSERT_EQ(srecs.size(), 2u);
  EXPECT_EQ(srecs[0], rec().t("    ").i(0).i(4).i(4).t(std::string(80, ' ')).str());
  // Records left, total number of nonzero values, pairs in this record: even with no pairs one
  // such record follows the head.
  EXPECT_EQ(srecs[1], rec().t("    ").i(1).i(0).i(0).str());
}

TEST_F(Data, ABlockOfALargerArrayIsWrittenFromItsFirstPositions) {
  // The 2 x 3 block at (2, 3) of a 5 x 6 array, through the cut with flag
  // 214 too: positions are those of the block.
  const auto a = counting(30);
  for (int flag : {0, 214}) {
    zgdebg::reset();
    if (flag) zgdebg::st.debg(flag) = 1;
    const int32_t u = unit_on();
    write(u, a, seven({5, 6}), seven({2, 3}), seven({2, 3}));
    ASSERT_EQ(err(), "");
    const full_view v = take_full(written(u), seven({2, 3}));
    // Element (i, j) of the 5 x 6 array holds i + 5 * (j - 1), so the first value is 2 + 5 * 2 =
    // 12, and each further column adds 5.
    EXPECT_EQ(v.values, (std::vector<float>{12, 13, 17, 18, 22, 23}));
    EXPECT_EQ(v.blocks[0][0], 1);
  }
}

TEST_F(Data, CountingAndSparsePositions) {
  const std::vector<float> signs{0.0f, -0.0f, 1.5f, -2.0f};
  write(0, signs, seven({4}), seven({}), seven({4}), 1);
  ASSERT_EQ(err(), "");
  // Negative zero compares equal to zero and is not counted, which leaves 1.5 and -2.
  EXPECT_EQ(numnz, 2);

  // The 2 x 2 block at (5, 5) of a 10 x 10 array with one nonzero value at
  // its second row, second column: position 4 of the block.
  std::vector<float> big(100, 0.0f);
  big[5 + 5 * 10] = 3.5f;
  big[0] = 1.0f;  // outside the block
  write(0, big, seven({10, 10}), seven({5, 5}), seven({2, 2}), 1);
  ASSERT_EQ(numnz, 1);
  const int32_t u = unit_on();
  write(u, big, seven({10, 10}), seven({5, 5}), seven({2, 2}), 0, 1);
  ASSERT_EQ(err(), "");
  const auto recs = written(u);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[1], rec().t("    ").i(1).i(1).i(1).i(4).r(3.5f).str());

  // 5000 nonzero values take two pair records.
  std::vector<float> many(10000, 0.0f);
  // Index 2k + 1 is linear position 2k + 2, so the nonzero values sit at the even positions and
  // the k-th of them has the value k.
  for (int32_t k = 0; k < 5000; ++k) many[static_cast<std::size_t>(2 * k + 1)] = static_cast<float>(k + 1);
  write(0, many, seven({100, 100}), seven({}), seven({100, 100}), 1);
  ASSERT_EQ(numnz, 5000);
  const int32_t w = unit_on();
  write(w, many, seven({100, 100}), seven({}), seven({100, 100}), 0, 1);
  ASSERT_EQ(err(), "");
  const auto s = written(w);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(ints(s[1], 4, 4), (std::vector<int32_t>{2, 5000, 3996, 2}));
  // The first record takes 3996 pairs, leaving 1004. Its first pair is nonzero number 3997, at
  // position 2 * 3997 = 7994.
  EXPECT_EQ(ints(s[2], 4, 4), (std::vector<int32_t>{1, 5000, 1004, 2 * 3996 + 2}));
  // All positions of a record come before its values, so the values start after 16 bytes of header
  // and 4 * 1004 of positions; the last one is 5000.
  EXPECT_EQ(recdump::f32(s[2], 16 + 4 * 1004 + 4 * 1003), 5000.0f);

  // A count that does not match the values is an internal error; the
  // records written before it was found stay.
  for (int32_t wrong : {4999, 5001}) {
    numnz = wrong;
    e.fill();
    const int32_t x = unit_on();
    write(x, many, seven({100, 100}), seven({}), seven({100, 100}), 0, 1);
    EXPECT_EQ(err(), "E-Bad NUMNZThisHA count");
    EXPECT_TRUE(printed("Bad count of non-zero values. Found 5000 but expected " + std::to_string(wrong) + "."))
        << out();
    // The head record goes out before the values have been counted, so it carries the caller's
    // wrong number.
    EXPECT_EQ(ints(written(x)[0], 4, 1), std::vector<int32_t>{wrong});
  }
}

TEST_F(Data, SubsetMapsChooseThePositionsRead) {
  // A big set of 6 elements, values 10 x position; dimension 2 of extent 2.
  std::vector<float> a(12);
  for (int32_t k = 0; k < 12; ++k)
    a[static_cast<std::size_t>(k)] = static_cast<float>(10 * (k % 6 + 1) + 100 * (k / 6));
  // Subset 1 is (2, 4, 6) of the big set; subset 2 is (1, 3) of subset 1.
  const std::vector<int32_t> ssmp{2, 4, 6, 1, 3}, ssmpst{1, 4}, ssios{3, 1};
  struct mapped {
    int32_t stx1;
    std::vector<int32_t> ssmpsk;
    int32_t d1;
    std::vector<float> want;
  };
  // In the second case position 2 goes first through subset 2, to 3, and then through subset 1, to
  // 6, giving 60; the order in ssmpsk matters. The negative cases add offsets instead: 3 turns
  // positions 1, 2 into 4, 5, and 3 + 1 turns them into 5, 6.
  const mapped cases[] = {
      {1, {1}, 3, {20, 40, 60, 120, 140, 160}},
      {2, {2, 1}, 2, {20, 60, 120, 160}},
      {-1, {1}, 2, {40, 50, 140, 150}},
      {-2, {1, 2}, 2, {50, 60, 150, 160}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("stx " + std::to_string(c.stx1));
    ha::submaps sm;
    sm.stx(1) = c.stx1;
    sm.ssmpsk = c.ssmpsk;
    sm.ssmp = ssmp;
    sm.ssmpst = ssmpst;
    sm.ssios = ssios;
    e.fill();
    EXPECT_EQ(copy(a, seven({6, 2}), seven({}), seven({c.d1, 2}), sm), c.want);
    ASSERT_EQ(err(), "");
    // The file gets the same values.
    const int32_t u = unit_on();
    write(u, a, seven({6, 2}), seven({}), seven({c.d1, 2}), 0, 0, sm);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(take_full(written(u), seven({c.d1, 2})).values, c.want);
  }
  // A map in dimension 2 as well: subset 2 of the big set of dimension 2 is
  // read through an offset.
  ha::submaps sm;
  sm.stx(1) = 1;
  sm.stx(2) = -1;
  // Dimension 1 uses the first entry and dimension 2 the one after it, because the entries are
  // taken in turn by |STX|. Subset 2 has offset 1, so column 1 is read from column 2, where the
  // values are 100 higher.
  const std::vector<int32_t> sk{1, 2};
  sm.ssmpsk = sk;
  sm.ssmp = ssmp;
  sm.ssmpst = ssmpst;
  sm.ssios = ssios;
  EXPECT_EQ(copy(a, seven({6, 2}), seven({}), seven({3, 1}), sm), (std::vector<float>{120, 140, 160}));
  ASSERT_EQ(err(), "");
}

TEST_F(Data, CopiesWithAndWithoutGaps) {
  const auto a = counting(16);  // 4 x 4
  // "gaps" with OutAD equal to the extents places the values as "nogaps".
  std::vector<float> out(4, 0.0f);
  ha::copy_mode cp;
  cp.copy = 1;
  cp.dimoutarray = 4;
  cp.outarray = out;
  cp.copystyle = "gaps";
  cp.outad = seven({2, 2});
  wr7rbss(0, "seq", seven({4, 4}), a, seven({}), seven({2, 2}), cp, 0, {}, seven({4, 4}), {}, 0, 0, numnz, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(out, (std::vector<float>{1, 2, 5, 6}));
  EXPECT_EQ(copy(a, seven({4, 4}), seven({}), seven({2, 2})), out);

  // With a wider OutAD each value goes to its source position.
  std::vector<float> wide(17, 0.0f);
  cp.outarray = wide;
  cp.dimoutarray = 17;
  // Element 1 of the output stays outside the addressed array, so its zero shows that the start
  // position is honoured.
  cp.outarraystartpos = 2;
  cp.outad = seven({4, 4});
  wr7rbss(0, "seq", seven({4, 4}), a, seven({3, 2}), seven({2, 3}), cp, 0, {}, seven({4, 4}), {}, 0, 0, numnz, e);
  ASSERT_EQ(err(), "");
  std::vector<float> want(17, 0.0f);
  for (int j = 2; j <= 4; ++j)
    for (int i = 3; i <= 4; ++i)
      want[static_cast<std::size_t>(1 + (i - 1) + 4 * (j - 1))] = a[static_cast<std::size_t>((i - 1) + 4 * (j - 1))];
  EXPECT_EQ(wide, want);

  // Source positions beyond OutAD are refused before anything is stored.
  std::vector<float> small(4, 0.0f);
  cp.outarray = small;
  cp.dimoutarray = 4;
  cp.outarraystartpos = 1;
  // Four values would fit the four elements, but rows and columns 3 to 4 lie outside a 2 x 2
  // OutAD; the check is on positions, not only on size.
  cp.outad = seven({2, 2});
  wr7rbss(0, "seq", seven({4, 4}), a, seven({3, 3}), seven({2, 2}), cp, 0, {}, seven({4, 4}), {}, 0, 0, numnz, e);
  EXPECT_EQ(err(), "E-Source position beyond OutAD");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_EQ(small, std::vector<float>(4, 0.0f));

  // Copy to a second array of the same declared extents.
  e.fill();
  std::vector<float> a7(16, 0.0f);
  wr7rbss(0, "seq", seven({4, 4}), a, seven({2, 2}), seven({2, 2}), ha::copy_mode{}, 1, a7, seven({4, 4}), {}, 0, 0,
          numnz, e);
  ASSERT_EQ(err(), "");
  // The block's values 6, 7, 10 and 11 land at their own linear positions, and the rest of the
  // array is untouched.
  EXPECT_EQ(a7, (std::vector<float>{0, 0, 0, 0, 0, 6, 7, 0, 0, 10, 11, 0, 0, 0, 0, 0}));
}

TEST_F(Data, FaultsAreInternalErrorsAndWriteNothing) {
  const auto a = counting(16);
  std::vector<float> outbuf(3, 0.0f), a7(16, 0.0f);
  const std::vector<int32_t> ssmp{7}, ssmpst{1}, sk{1};
  // A call that must fail, with the message expected. The callback takes the unit and message
  // field as arguments because the loop below opens a new unit for each case.
  struct fault {
    const char* message;
    std::function<void(int32_t u, vx::fstr e)> call;
  };
  auto plain = [&](std::string_view access, const dims7& ld, std::span<const float> arr, const dims7& f, const dims7& d,
                   int32_t count, int32_t sparse, const ha::submaps& sm, int32_t u, vx::fstr e) {
    int32_t nz = 0;
    wr7rbss(u, access, ld, arr, f, d, ha::copy_mode{}, 0, {}, ld, sm, count, sparse, nz, e);
  };
  ha::submaps stx_f;
  stx_f.stx(1) = 1;
  ha::submaps too_many;
  // The chains need 31 + 30 = 61 subset numbers; a negative STX counts by its absolute value.
  too_many.stx(1) = 31;
  too_many.stx(2) = -30;
  ha::submaps outside;
  // Subset 1 sends position 1 to 7, past the declared extent of 4, so the mapped result has to be
  // checked as well as the block bounds.
  outside.stx(1) = 1;
  outside.ssmpsk = sk;
  outside.ssmp = ssmp;
  outside.ssmpst = ssmpst;
  // Names subset 1 but supplies no map tables, so the lookup itself is out of range.
  ha::submaps no_map;
  no_map.stx(1) = 1;
  no_map.ssmpsk = sk;
  const fault faults[] = {
      {"E-Unexpected access type. Expect sequential here",
       [&](int32_t u, vx::fstr e) {
         plain("dir", seven({4, 4}), a, seven({}), seven({4, 4}), 0, 0, {}, u, e);
       }},
      {"E-Conflicting options selected",
       [&](int32_t u, vx::fstr e) {
         plain("seq", seven({4, 4}), a, seven({}), seven({4, 4}), 1, 1, {}, u, e);
       }},
      {"E-Unexpected STx value",
       [&](int32_t u, vx::fstr e) {
         plain("seq", seven({4, 4}), a, seven({2}), seven({1, 4}), 0, 0, stx_f, u, e);
       }},
      {"E-DimSSMPSK in WR7RBSS is too small",
       [&](int32_t u, vx::fstr e) {
         plain("seq", seven({4, 4}), a, seven({}), seven({4, 4}), 0, 0, too_many, u, e);
       }},
      {"E-Block outside the array",
       [&](int32_t u, vx::fstr e) {
         // Rows 3 to 5 of an array with 4 rows.
         plain("seq", seven({4, 4}), a, seven({3}), seven({3, 4}), 0, 0, {}, u, e);
       }},
      {"E-Block outside the array",
       [&](int32_t u, vx::fstr e) {
         plain("seq", seven({4, 4}), a, seven({}), seven({-1, 4}), 0, 0, {}, u, e);
       }},
      {"E-Array smaller than its declared extents",
       [&](int32_t u, vx::fstr e) {
         // The declared 4 x 5 needs 20 values and the array has 16, although the block asked for
         // would fit in it.
         plain("seq", seven({4, 5}), a, seven({}), seven({4, 4}), 0, 0, {}, u, e);
       }},
      {"E-Mapped position outside the array",
       [&](int32_t u, vx::fstr e) {
         plain("seq", seven({4, 4}), a, seven({}), seven({1, 4}), 0, 0, outside, u, e);
       }},
      {"E-Subset map index out of range",
       [&](int32_t u, vx::fstr e) {
         plain("seq", seven({4, 4}), a, seven({}), seven({1, 4}), 0, 0, no_map, u, e);
       }},
      {"E-DimOutArray is too small",
       [&](int32_t, vx::fstr e) {
         ha::copy_mode cp;
         cp.copy = 1;
         cp.dimoutarray = 3;
         cp.outarray = outbuf;
         int32_t nz = 0;
         wr7rbss(0, "seq", seven({4, 4}), a, seven({}), seven({2, 2}), cp, 0, {}, seven({4, 4}), {}, 0, 0, nz, e);
       }},
      {"E-Unexpected CopyStyle: other",
       [&](int32_t, vx::fstr e) {
         ha::copy_mode cp;
         cp.copy = 1;
         // DimOutArray is still 0 here, and the unknown style is expected to be reported ahead of
         // the size.
         cp.copystyle = "other";
         int32_t nz = 0;
         wr7rbss(0, "seq", seven({4, 4}), a, seven({}), seven({2, 2}), cp, 0, {}, seven({4, 4}), {}, 0, 0, nz, e);
       }},
      {"E-OutAD size problem",
       [&](int32_t, vx::fstr e) {
         ha::copy_mode cp;
         cp.copy = 1;
         cp.copystyle = "gaps";
         cp.outad = seven({1, 2});
         int32_t nz = 0;
         wr7rbss(0, "seq", seven({4, 4}), a, seven({}), seven({2, 2}), cp, 0, {}, seven({4, 4}), {}, 0, 0, nz, e);
       }},
      {"E-Dims do not matck - CopyTo7DimArray case",
       [&](int32_t, vx::fstr e) {
         int32_t nz = 0;
         // LD7 has the same 16 elements as LD but another shape; the extents must agree one by
         // one, not just in total.
         wr7rbss(0, "seq", seven({4, 4}), a, seven({}), seven({2, 2}), ha::copy_mode{}, 1, a7, seven({16}), {}, 0, 0,
                 nz, e);
       }},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.message);
    // Cleared for each case, so that the check below proves this call raised the error.
    vxbas1::st.vxinternalerroroccurred = 0;
    e.fill();
    const int32_t u = unit_on();
    f.call(u, e);
    EXPECT_EQ(err(), f.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_TRUE(written(u).empty());
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: WR7RBSS)")) << out();
  }
  EXPECT_EQ(outbuf, std::vector<float>(3, 0.0f));
}

TEST_F(Data, TheOlderWriterSequentialAndDirect) {
  const auto a = counting(15);  // 3 x 5
  // Sequential: the records of "FULL" with the caller's lead field.
  int32_t u = unit_on();
  wr7rm(u, "seq", "LEAD", 0, seven({3, 5}), a, seven({}), seven({3, 5}), 14, e);
  ASSERT_EQ(err(), "");
  auto recs = written(u);
  ASSERT_EQ(recs.size(), 5u);  // 10 values a record: columns 1..3 and 4..5
  // take_full insists on a blank lead field, so the caller's "LEAD" is checked and then blanked.
  for (auto& r : recs) {
    EXPECT_EQ(r.substr(0, 4), "LEAD");
    r.replace(0, 4, "    ");
  }
  const full_view v = take_full(recs, seven({3, 5}));
  EXPECT_EQ(v.values, a);
  // Index 2 is S2: ten values hold three columns of 3, so the second block starts at column 4.
  EXPECT_EQ(v.blocks[1][2], 4);

  // Direct access: MMRECL - 20 values a record, no lead fields.
  std::string path;
  u = vxtest::temp_unit(path);
  // The temporary unit is already connected, and is released so that the same path can be reopened
  // for direct access.
  ASSERT_EQ(vxfiles::disconnect(u), 0);
  vxfiles::open_options opts;
  opts.access = 'd';
  opts.form = 'u';
  // The record length is in bytes here, while MMRECL counts four-byte words.
  opts.recl = 4 * 30;
  ASSERT_EQ(vxfiles::open(u, path, opts), 0);
  wr7rm(u, "dir", "    ", 3, seven({3, 5}), a, seven({}), seven({3, 5}), 30, e);
  ASSERT_EQ(err(), "");
  std::string r;
  ASSERT_EQ(vxfiles::read_direct(u, 3, r), 0);
  // Three records in all, the dimension record and two blocks, at record numbers 3, 4 and 5
  // because FIRSTREC is 3.
  EXPECT_EQ(ints(r, 0, 9), (std::vector<int32_t>{3, 7, 3, 5, 1, 1, 1, 1, 1}));
  ASSERT_EQ(vxfiles::read_direct(u, 4, r), 0);
  EXPECT_EQ(ints(r, 0, 15), (std::vector<int32_t>{2, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  // The records-left count and 14 bounds take 15 * 4 = 60 bytes, and the values follow directly.
  EXPECT_EQ(recdump::f32(r, 60), 1.0f);
  EXPECT_EQ(recdump::f32(r, 60 + 4 * 8), 9.0f);
  ASSERT_EQ(vxfiles::read_direct(u, 5, r), 0);
  EXPECT_EQ(ints(r, 0, 5), (std::vector<int32_t>{1, 1, 3, 4, 5}));
  EXPECT_EQ(recdump::f32(r, 60 + 4 * 5), 15.0f);
  vxfiles::disconnect(u);
  std::remove(path.c_str());

  wr7rm(unit_on(), "xyz", "    ", 1, seven({3, 5}), a, seven({}), seven({3, 5}), 30, e);
  EXPECT_EQ(err(), "E-Unexpected access type");
  e.fill();
  // MMRECL - 4 leaves room for no value at all, so the call is refused.
  wr7rm(unit_on(), "seq", "    ", 1, seven({3, 5}), a, seven({}), seven({3, 5}), 4, e);
  EXPECT_EQ(err(), "E-MMRECL too small");
}

}  // namespace
