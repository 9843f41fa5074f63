/*
 * Feeds small hand-built data records to rd7rbss and compares the target array, the error text and
 * the file position with values worked out beforehand. Record builders make the records,
 * recdump::frame joins them into bytes, unit_on or refill puts the bytes on a unit, and the
 * fixture's read() hands that unit to the reader together with the map arrays held in the fixture.
 * Those arrays and the error text last from one read to the next within a test, so a case must set
 * the arrays it relies on and blank the text after a failure. Files that end in a marker record
 * let a test check that a successful read consumed its own records and no more.
 */
#include "header_arrays/subblock_records.h"

#include <vector>

#include "header_arrays/data_record_builders.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/unit_files.h"

namespace {

using recdump::rec;

using hatest::extents;
using hatest::first;
using hatest::head;
using hatest::marker;
using hatest::pairs;
using hatest::values;

// Builds one "2R" record: four blanks, the records left counted with this one, the matrix's row
// and column totals, then the first and last row and column of the block, and its values with rows
// fastest. The values are not checked against the block, so a test can describe a block that the
// record does not hold.
std::string matrix(int32_t left, int32_t nr, int32_t nc, int32_t r1, int32_t r2, int32_t c1, int32_t c2,
                   const std::vector<float>& v) {
  rec r;
  r.t("    ").i(left).i(nr).i(nc).i(r1).i(r2).i(c1).i(c2);
  for (float x : v) r.r(x);
  return r;
}

// The layouts of rd7rbss.
enum layout { full = 0, sparse = 1, mat = 2 };

// The map arrays are members so that a test can change one of them and read again. A change stays
// in force for the later reads of the same test, while the next test starts with a new fixture and
// empty arrays.
struct ReadSubblock : hatest::files {
  ha::dims7 nomaps;  // all 0
  std::vector<int32_t> maplist, ssmp, ssmpst, ssios;

  // The layout becomes two separate flags, and "full" is the case where both are 0. The error text
  // goes to the fixture's e, which err() reports.
  void read(int32_t u, const ha::dims7& d, std::vector<float>& t, const ha::dims7& s, const ha::dims7& n,
            const ha::dims7& f, layout kind, const ha::dims7& m) {
    rd7rbss(u, "seq", d, t, s, n, f, kind == sparse, kind == mat, m, maplist, ssmp, ssmpst, ssios, e);
  }
  // Call this only after a successful read of a file with a marker: the record it returns is
  // whatever the reader left next, so a reader that stops early or goes too far gives something
  // other than "NEXT".
  std::string next_record(int32_t u) {
    std::string r;
    EXPECT_EQ(vxfiles::read_record(u, r), 0);
    return r;
  }
};

TEST_F(ReadSubblock, SubsetMapsAndOffsetsPlaceEachIndex) {
  // A coefficient over a set of 10 read from a header of 4 values through
  // the subset map (4, 7, 8, 9), in all three layouts.
  const std::vector<float> v{1, 2, 3, 4};
  // Dimensions not given to seven() are 1. That is why seven({}) serves below as a start of 1 in
  // all seven dimensions.
  const ha::dims7 f = ha::seven({4});
  const std::pair<layout, std::string> files[] = {
      {full, recdump::frame({first(3, f), extents(2, {{1, 4}}), values(1, v), marker})},
      {sparse, recdump::frame({head(4), pairs(1, 4, {1, 2, 3, 4}, v), marker})},
      {mat, recdump::frame({matrix(1, 4, 1, 1, 4, 1, 1, v), marker})},
  };
  maplist = {2};
  // Subset 2 starts at SSMP(3), so loop index 2 goes to SSMP(3 + 2 - 1) = SSMP(4) = 7. The two
  // zeros in front belong to subset 1; a reader that ignored the start would map index 1 to 0 and
  // fail.
  ssmpst = {1, 3};
  ssmp = {0, 0, 4, 7, 8, 9};
  ha::dims7 m = nomaps;
  m(1) = 1;
  for (const auto& [kind, bytes] : files) {
    SCOPED_TRACE(kind);
    const int32_t u = unit_on(bytes);
    // The -1 fill marks elements that no loop point reaches, so a stray write shows up in the
    // comparison as well as a missing one.
    std::vector<float> t(10, -1.0f);
    read(u, ha::seven({10}), t, ha::seven({}), f, f, kind, m);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(t, (std::vector<float>{-1, -1, -1, 1, -1, -1, 2, 3, 4, -1}));
    EXPECT_EQ(next_record(u), "NEXT");
  }

  // An offset of 6: loop indices 1..3 land on 7..9.
  ssios = {0, 6};
  // The list still names subset 2, but a negative count makes it pick SSIOS(2) = 6 instead of a
  // map; the values left in ssmp and ssmpst play no part.
  m(1) = -1;
  const ha::dims7 f3 = ha::seven({3});
  const int32_t u = unit_on(recdump::frame({first(3, f3), extents(2, {{1, 3}}), values(1, {5, 6, 7})}));
  std::vector<float> t(10, -1.0f);
  read(u, ha::seven({10}), t, ha::seven({}), f3, f3, full, m);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(t, (std::vector<float>{-1, -1, -1, -1, -1, -1, 5, 6, 7, -1}));

  // Two maps in a chain, on the second dimension of a 2 x 3 block.
  maplist = {1, 2};
  ssmpst = {1, 4};
  // Loop index 1 goes to SSMP(1) = 2 and then to SSMP(4 + 2 - 1) = SSMP(5) = 3. Indices 2 and 3
  // end at 5 and 6 in the same way. The entry 1 at SSMP(4) is not reached, because the first map
  // never gives 1.
  ssmp = {2, 3, 4, 1, 3, 5, 6};  // first 1..3 -> 2..4, then 2..4 -> 3, 5, 6
  m = nomaps;
  m(2) = 2;
  const ha::dims7 f23 = ha::seven({2, 3});
  refill(u, recdump::frame({first(3, f23), extents(2, {{1, 2}, {1, 3}}), values(1, {1, 2, 3, 4, 5, 6})}));
  std::vector<float> t2(2 * 6, 0.0f);
  read(u, ha::seven({2, 6}), t2, ha::seven({}), f23, f23, full, m);
  ASSERT_EQ(err(), "");
  // Columns 3, 5 and 6 of the 2 x 6 target hold the three file columns. Column 3 starts at offset
  // (3 - 1) * 2 = 4.
  EXPECT_EQ(t2, (std::vector<float>{0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 5, 6}));
}

// The file itself is valid, so the refusals can come only from the map arguments.
TEST_F(ReadSubblock, MapsThatPointOutsideAreRefusedBeforeAnythingIsWritten) {
  const std::vector<float> v{1, 2, 3, 4};
  const ha::dims7 f = ha::seven({4});
  const std::string bytes = recdump::frame({first(3, f), extents(2, {{1, 4}}), values(1, v)});
  ha::dims7 m = nomaps;
  m(1) = 1;
  struct bad {
    std::string what;
    std::vector<int32_t> maplist, ssmp, ssmpst, ssios;
    int32_t m1;
  };
  // The loop runs over 1..4, and one bad index at its end is enough. In the first case index 4
  // maps to 11 in a target of 10, in the third it needs SSMP(4) of an array of 3, and with an
  // offset of 7 it lands on 4 + 7 = 11.
  const bad cases[] = {
      {"mapped beyond the target", {1}, {4, 7, 8, 11}, {1}, {}, 1},
      {"mapped to 0", {1}, {0, 7, 8, 9}, {1}, {}, 1},
      {"map beyond its array", {1}, {4, 7, 8}, {1}, {}, 1},
      {"subset number beyond the starts", {2}, {4, 7, 8, 9}, {1}, {}, 1},
      {"map list too short", {}, {4, 7, 8, 9}, {1}, {}, 1},
      {"offset beyond the target", {1}, {}, {}, {7}, -1},
      {"subset number beyond the offsets", {3}, {}, {}, {0}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Blanks the error text of the case before, which would otherwise still be there when this
    // case is checked.
    e.fill();
    maplist = c.maplist;
    ssmp = c.ssmp;
    ssmpst = c.ssmpst;
    ssios = c.ssios;
    m(1) = c.m1;
    const int32_t u = unit_on(bytes);
    std::vector<float> t(10, -1.0f);
    read(u, ha::seven({10}), t, ha::seven({}), f, f, full, m);
    EXPECT_EQ(err(), "E-Subset map index out of range");
    // A check made point by point during the read would already have placed the values of the good
    // indices 1 to 3 in the first case.
    EXPECT_EQ(t, std::vector<float>(10, -1.0f));
  }
  // More than 60 maps in all.
  e.fill();
  maplist.assign(61, 1);
  m = nomaps;
  // The counts are added by size, 31 + 30 = 61, one above the limit. A signed sum would give 1 and
  // let the list through.
  m(1) = 31;
  m(2) = -30;
  const int32_t u = unit_on(bytes);
  std::vector<float> t(10);
  read(u, ha::seven({10}), t, ha::seven({}), f, f, full, m);
  EXPECT_EQ(err(), "E-DimSSMPSK in RD7RBSS is too small");
  EXPECT_TRUE(printed("DimSSMPSK=60, Number of subset maps is 61")) << out();
}

TEST_F(ReadSubblock, SparseHeaders) {
  const ha::dims7 f = ha::seven({2, 3});
  // No nonzero values: the whole sub-block becomes 0.
  const int32_t u = unit_on(recdump::frame({head(0), pairs(1, 0, {}, {}), marker}));
  std::vector<float> t(12, -1.0f);
  // The sub-block covers rows 2..3 and columns 2..4 of a 3 x 4 target. Its first point has offset
  // (2 - 1) + (2 - 1) * 3 = 4, and row 1 and column 1 must keep their -1.
  read(u, ha::seven({3, 4}), t, ha::seven({2, 2}), f, f, sparse, nomaps);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(t, (std::vector<float>{-1, -1, -1, -1, 0, 0, -1, 0, 0, -1, 0, 0}));
  EXPECT_EQ(next_record(u), "NEXT");

  // Pairs over two records.
  refill(u, recdump::frame({head(3), pairs(2, 3, {2, 3}, {20, 30}), pairs(1, 3, {6}, {60}), marker}));
  // Position 3 is the third point visited, row 1 of column 2 in the file, so 30 lands on target
  // element (2, 3) at offset 7. Both records repeat the total of 3, while their records left go
  // from 2 to 1.
  read(u, ha::seven({3, 4}), t, ha::seven({2, 2}), f, f, sparse, nomaps);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(t, (std::vector<float>{-1, -1, -1, -1, 0, 20, -1, 30, 0, -1, 0, 60}));
  EXPECT_EQ(next_record(u), "NEXT");

  // Positions 5 then 3: 5 is placed, the rest zero, and the end check fails.
  refill(u, recdump::frame({head(2), pairs(1, 2, {5, 3}, {50, 30})}));
  read(u, ha::seven({3, 4}), t, ha::seven({2, 2}), f, f, sparse, nomaps);
  EXPECT_EQ(err(), "E-k_NZ/NumNZThisHA problem - sparse case");
  // The 20, 30 and 60 of the read before have become 0, so points without a match are cleared even
  // when the read ends in an error. Position 5 is target element (2, 4), offset 10.
  EXPECT_EQ(t, (std::vector<float>{-1, -1, -1, -1, 0, 0, -1, 0, 0, -1, 50, 0}));

  struct bad {
    std::string what;
    std::vector<std::string> recs;
    std::string message;
  };
  // The fields after the blanks are records left, total, number in this record, positions and
  // values. The two records written out by hand break this where pairs() cannot: one gives a count
  // of -3, the other claims 2 pairs but holds a single position and value. An empty record is
  // refused here although it is accepted when the total is 0.
  const bad cases[] = {
      {"total unlike the count", {head(2), pairs(1, 3, {1, 2}, {1, 2})}, "E-NTOT/NumNZThisHA problem"},
      {"a later total unlike the count",
       {head(2), pairs(2, 2, {1}, {1}), pairs(1, 5, {2}, {2})},
       "E-NTOT/NumNZThisHA problem"},
      {"an empty record among the pairs",
       {head(2), pairs(2, 2, {}, {}), pairs(1, 2, {1, 2}, {1, 2})},
       "E-Expect some to be unused - sparse case"},
      {"records left at the end",
       {head(1), pairs(2, 1, {1}, {1}), pairs(1, 1, {}, {})},
       "E-Expect KREC=1 at end of reading of array"},
      {"a negative count", {head(1), rec().t("    ").i(1).i(1).i(-3)}, "E-Negative count in data record"},
      {"more positions than its record holds", {head(1), rec().t("    ").i(1).i(1).i(2).i(1).r(1)}, "E-Read error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e.fill();
    refill(u, recdump::frame(c.recs));
    read(u, ha::seven({3, 4}), t, ha::seven({2, 2}), f, f, sparse, nomaps);
    // Only the message is compared, since the damage may be found after part of the sub-block has
    // been filled.
    EXPECT_EQ(err(), c.message);
  }
  // A record of more than 5000 positions is refused before it is taken in.
  e.fill();
  std::vector<int32_t> pos(5001);
  std::vector<float> val(5001, 1.0f);
  // The positions are 1..5001 without a gap and agree with the head record and the extents, so the
  // record's size is the one thing left to refuse.
  for (int k = 0; k < 5001; ++k) pos[static_cast<std::size_t>(k)] = k + 1;
  const ha::dims7 big = ha::seven({5001});
  refill(u, recdump::frame({head(5001), pairs(1, 5001, pos, val)}));
  std::vector<float> tb(5001);
  read(u, big, tb, ha::seven({}), big, big, sparse, nomaps);
  EXPECT_EQ(err(), "E-DimIntTempArray is too small");
  EXPECT_TRUE(printed("NumberThisRecord=5001, DimIntTempArray=5000")) << out();

  // Extreme integers in the head record's kind fields and in the records
  // left are damage, reported with their values.
  struct extreme {
    std::string what;
    std::vector<std::string> recs;
    std::string message, shown;
  };
  // INT32_MIN has no positive counterpart in 32 bits, so code that negates one of these fields or
  // takes its absolute value would overflow. The real kind case passes a good integer kind of 4
  // first, so that the check before it is passed.
  const extreme extremes[] = {
      {"integer kind", {head(1, INT32_MIN)}, "E - Wrong KIND_INT on file", "Wrong KIND_INT = -2147483648"},
      {"real kind", {head(1, 4, INT32_MIN)}, "E - Wrong KIND_REAL on file", "Wrong KIND_REAL = -2147483648"},
      {"records left",
       {head(1), pairs(INT32_MIN, 1, {1}, {1})},
       "E-Expect KREC=1 at end of reading of array",
       "KREC=-2147483648"},
  };
  for (const auto& c : extremes) {
    SCOPED_TRACE(c.what);
    e.fill();
    // The flag is global and not part of the fixture's arrays. Setting it to 0 here ties the check
    // after the read to this case alone.
    vxbas1::st.vxinternalerroroccurred = 0;
    refill(u, recdump::frame(c.recs));
    read(u, ha::seven({3, 4}), t, ha::seven({2, 2}), f, f, sparse, nomaps);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
    EXPECT_TRUE(printed(c.shown)) << out();
    EXPECT_TRUE(printed("is damaged")) << out();
  }
}

// Records left count down through the header: a "FULL" header of one block has 3, 2 and 1 for its
// first, extents and values records, and a header of two blocks starts at 5.
TEST_F(ReadSubblock, FullRecordsMustFollowOneAnother) {
  const ha::dims7 f = ha::seven({2, 3});
  // What the target holds after the failure: a block is placed only when
  // its values record passes every check.
  const std::vector<float> untouched(6, 0.0f), first_block{1, 2, 0, 0, 0, 0}, whole{1, 2, 3, 4, 5, 6};
  struct bad {
    std::string what;
    std::vector<std::string> recs;
    std::string message;
    std::vector<float> left;
  };
  // Blocks must follow one another in the file's element order. In the first case columns 1 and 3
  // are given, so the second block starts at element 5 where element 3 is due. In the last case
  // the first block fills the whole array while its count still says 3, so the values are placed
  // before the error; the empty second block serves to make that count consistent.
  const bad cases[] = {
      {"second block one position late",
       {first(5, f), extents(4, {{1, 2}, {1, 1}}), values(3, {1, 2}), extents(2, {{1, 2}, {3, 3}}), values(1, {5, 6})},
       "E-Start/end pos problem",
       first_block},
      {"first block not at the start",
       {first(3, f), extents(2, {{1, 2}, {2, 3}}), values(1, {1, 2, 3, 4})},
       "E-Start pos problem",
       untouched},
      {"block end beyond the extents",
       {first(3, f), extents(2, {{1, 2}, {1, 4}}), values(1, {1, 2, 3, 4, 5, 6})},
       "E-Block extents out of range",
       untouched},
      {"values unlike the block",
       {first(3, f), extents(2, {{1, 2}, {1, 3}}), values(1, {1, 2, 3})},
       "E-Values record does not hold the block",
       untouched},
      {"values beyond the block",
       {first(3, f), extents(2, {{1, 2}, {1, 3}}), values(1, {1, 2, 3, 4, 5, 6, 7})},
       "E-Values record does not hold the block",
       untouched},
      {"extents unlike the description",
       {first(3, ha::seven({3, 2}))},
       "E-Problem with size of array on file",
       untouched},
      {"lead field",
       {rec().t("ABCD").i(3).i(7).i(2).i(3).i(1).i(1).i(1).i(1).i(1)},
       "E-Expected blanks not found: ABCD",
       untouched},
      {"values record lead field",
       {first(3, f), extents(2, {{1, 2}, {1, 3}}), rec().t("ABCD").i(1).r(1).r(2).r(3).r(4).r(5).r(6)},
       "E-Expected blanks not found: ABCD",
       untouched},
      {"count out of step",
       {first(3, f), extents(2, {{1, 2}, {1, 3}}), values(2, {1, 2, 3, 4, 5, 6})},
       "E-NREC not as expected",
       untouched},
      {"records left of the most negative integer",
       {first(3, f), extents(2, {{1, 2}, {1, 3}}), values(INT32_MIN, {1, 2, 3, 4, 5, 6})},
       "E-NREC not as expected",
       untouched},
      {"last block ending short of the array",
       {first(3, f), extents(2, {{1, 2}, {1, 2}}), values(1, {1, 2, 3, 4})},
       "E-Start/end pos problem",
       untouched},
      {"records left at the end",
       {first(5, f), extents(4, {{1, 2}, {1, 3}}), values(3, {1, 2, 3, 4, 5, 6}), extents(2, {{1, 2}, {1, 0}}),
        values(1, {})},
       "E-Expect KREC=1 at end of reading of array",
       whole},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e.fill();
    vxbas1::st.vxinternalerroroccurred = 0;
    const int32_t u = unit_on(recdump::frame(c.recs));
    std::vector<float> t(6, 0.0f);
    // The target has the file's extents and no maps, so file order and target order are the same
    // and c.left can be compared directly.
    read(u, f, t, ha::seven({}), f, f, full, nomaps);
    EXPECT_EQ(err(), c.message);
    // The file is damaged: the user's error, with the file named.
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
    EXPECT_TRUE(printed("is damaged")) << out();
    EXPECT_EQ(t, c.left);
  }
  // A values record cut short by the end of the file is refused before any
  // of it is placed.
  {
    e.fill();
    const std::string cut = recdump::frame({first(3, f), extents(2, {{1, 2}, {1, 3}}), values(1, whole)});
    // Removes the 4-byte length that closes the last record and 2 bytes of its last value. The
    // record's opening length still promises all six values.
    const int32_t u = unit_on(cut.substr(0, cut.size() - 6));
    std::vector<float> t(6, 0.0f);
    read(u, f, t, ha::seven({}), f, f, full, nomaps);
    EXPECT_EQ(err(), "E-Read error");
    EXPECT_EQ(t, untouched);
  }
  // A record of more than 10000 values.
  e.fill();
  const ha::dims7 big = ha::seven({10001});
  const int32_t u =
      unit_on(recdump::frame({first(3, big), extents(2, {{1, 10001}}), values(1, std::vector<float>(10001, 1.0f))}));
  std::vector<float> t(10001);
  read(u, big, t, ha::seven({}), big, big, full, nomaps);
  EXPECT_EQ(err(), "E-DimRealTempArray is too small");
  e.fill();
  // Called directly because read() passes "seq" in all cases. The map arrays may be empty here, as
  // no dimension has a map count.
  rd7rbss(u, "dir", big, t, ha::seven({}), big, big, 0, 0, nomaps, {}, {}, {}, {}, e);
  EXPECT_EQ(err(), "E-Unexpected access type");
}

// Values in file order, one per loop point, whatever the target's layout.
// "FULL": each block is read straight into the target when its values are
// one run there, and row by row otherwise; "SPSE": rows that are one
// stretch of the target are cleared together.  The blocks of a 4 x 5 array
// (two columns, half a column twice, two columns), and the same array as
// sparse pairs (every third value 0), go into targets where the sub-block's
// rows follow one another (the whole array, an offset or a map on dimension
// 2 that keeps them in order), where only some do (a map with a gap), and
// where none do (rows apart, rows in reverse, a map or an offset on
// dimension 1).
TEST_F(ReadSubblock, ValuesLandAtTheirLoopPointsInEveryLayout) {
  const ha::dims7 f = ha::seven({4, 5});
  std::vector<float> v(20);
  // A nonzero value equals its 1-based position in the file: position 3 holds 3. A misplaced value
  // therefore tells where it came from. Positions 2, 5, 8 and so on to 20 are 0.
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = k % 3 == 1 ? 0.0f : 1.0f + static_cast<float>(k);
  auto part = [&](std::size_t a, std::size_t b) { return std::vector<float>(v.begin() + a, v.begin() + b); };
  // Four blocks take two records each, which with the first record makes 9; the marker is not
  // counted. The blocks hold elements 1-8, 9-10, 11-12 and 13-20.
  const std::string full_bytes =
      recdump::frame({first(9, f), extents(8, {{1, 4}, {1, 2}}), values(7, part(0, 8)), extents(6, {{1, 2}, {3, 3}}),
                      values(5, part(8, 10)), extents(4, {{3, 4}, {3, 3}}), values(3, part(10, 12)),
                      extents(2, {{1, 4}, {4, 5}}), values(1, part(12, 20)), marker});
  std::vector<int32_t> nzpos;
  std::vector<float> nzval;
  for (std::size_t k = 0; k < v.size(); ++k)
    if (v[k] != 0.0f) {
      nzpos.push_back(static_cast<int32_t>(k) + 1);
      nzval.push_back(v[k]);
    }
  const int32_t nnz = static_cast<int32_t>(nzpos.size());
  // The 13 nonzero values are split into 5 and 8: positions 1, 3, 4, 6 and 7 come first, then 9 to
  // 19. Both records carry the full total of 13.
  const std::string sparse_bytes =
      recdump::frame({head(nnz), pairs(2, nnz, {nzpos.begin(), nzpos.begin() + 5}, {nzval.begin(), nzval.begin() + 5}),
                      pairs(1, nnz, {nzpos.begin() + 5, nzpos.end()}, {nzval.begin() + 5, nzval.end()}), marker});
  struct target {
    std::string what;
    ha::dims7 d, s, m;
    std::vector<int32_t> maplist, ssmp, ssmpst, ssios;
  };
  const ha::dims7 none = nomaps;
  // Changes a copy, so the map count of one target does not leak into the next.
  auto m_at = [&](int64_t k, int32_t count) {
    ha::dims7 x = none;
    x(k) = count;
    return x;
  };
  // With rows apart, columns of 4 stand in a target column of 6, so two elements separate one from
  // the next. The gap map sends columns 1..3 to neighbouring columns and then jumps to 8, and the
  // map (2, 3, 5, 8) on dimension 1 splits even a single column.
  const target targets[] = {
      {"the whole array", f, ha::seven({}), none, {}, {}, {}, {}},
      {"an offset of 3 on dimension 2", ha::seven({4, 9}), ha::seven({}), m_at(2, -1), {1}, {}, {}, {3}},
      {"a map in order on dimension 2", ha::seven({4, 9}), ha::seven({}), m_at(2, 1), {1}, {3, 4, 5, 6, 7}, {1}, {}},
      {"a map with a gap on dimension 2", ha::seven({4, 9}), ha::seven({}), m_at(2, 1), {1}, {1, 2, 3, 8, 9}, {1}, {}},
      {"a map in reverse on dimension 2", ha::seven({4, 9}), ha::seven({}), m_at(2, 1), {1}, {9, 7, 5, 3, 1}, {1}, {}},
      {"rows apart", ha::seven({6, 7}), ha::seven({2, 2}), none, {}, {}, {}, {}},
      {"an offset of 2 on dimension 1", ha::seven({7, 5}), ha::seven({}), m_at(1, -1), {1}, {}, {}, {2}},
      {"a map on dimension 1", ha::seven({8, 5}), ha::seven({}), m_at(1, 1), {1}, {2, 3, 5, 8}, {1}, {}},
  };
  for (const auto& [kind, bytes] : {std::pair{full, full_bytes}, std::pair{sparse, sparse_bytes}})
    for (const auto& tg : targets) {
      SCOPED_TRACE(tg.what + (kind == full ? " (FULL)" : " (SPSE)"));
      maplist = tg.maplist;
      ssmp = tg.ssmp;
      ssmpst = tg.ssmpst;
      ssios = tg.ssios;
      // Where each loop point goes, worked out on its own.
      const std::size_t size = static_cast<std::size_t>(ha::product(tg.d));
      std::vector<float> want(size, -1.0f);
      std::size_t k = 0;
      // Dimension 1 is the inner loop, which gives the file's element order, and k must move on
      // once per point.
      for (int32_t j = 1; j <= 5; ++j)
        for (int32_t i = 1; i <= 4; ++i) {
          int32_t ti = tg.s(1) + i - 1, tj = tg.s(2) + j - 1;
          // Indexes the map directly, which holds only because each target here has at most one
          // map and its subset starts at 1. A target with a chain or a later start would need
          // SSMPST taken into account here too.
          if (tg.m(1) > 0) ti = tg.ssmp[static_cast<std::size_t>(ti - 1)];
          if (tg.m(1) < 0) ti += tg.ssios[0];
          if (tg.m(2) > 0) tj = tg.ssmp[static_cast<std::size_t>(tj - 1)];
          if (tg.m(2) < 0) tj += tg.ssios[0];
          // For rows apart, the first point is (2, 2) in a 6 x 7 target, giving (2 - 1) + (2 - 1)
          // * 6 = 7.
          want[static_cast<std::size_t>((ti - 1) + (tj - 1) * tg.d(1))] = v[k++];
        }
      e.fill();
      const int32_t u = unit_on(bytes);
      std::vector<float> t(size, -1.0f);
      read(u, tg.d, t, tg.s, f, f, kind, tg.m);
      ASSERT_EQ(err(), "");
      EXPECT_EQ(t, want);
      EXPECT_EQ(next_record(u), "NEXT");
    }
}

TEST_F(ReadSubblock, MatrixRecordsAndEmptySubBlocks) {
  // A 2R matrix of 3 x 2 in two blocks of one column each.
  const ha::dims7 f = ha::seven({3, 2});
  const int32_t u =
      unit_on(recdump::frame({matrix(2, 3, 2, 1, 3, 1, 1, {1, 2, 3}), matrix(1, 3, 2, 1, 3, 2, 2, {4, 5, 6}), marker}));
  std::vector<float> t(6, 0.0f);
  read(u, f, t, ha::seven({}), f, f, mat, nomaps);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(t, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(next_record(u), "NEXT");
  // The record gives 4 rows in all where the description says 3. Its block and values fit the
  // description, so only the totals disagree.
  refill(u, recdump::frame({matrix(1, 4, 2, 1, 3, 1, 2, {1, 2, 3, 4, 5, 6})}));
  read(u, f, t, ha::seven({}), f, f, mat, nomaps);
  EXPECT_EQ(err(), "E-TOTROW/TOTCOL problem. 2R case");
  // A block that ends at row 2^30: more values than a record may hold,
  // reported with their true count.
  e.fill();
  // The block has 2^30 rows and 2 columns, 2^31 values, one more than a signed 32-bit integer can
  // hold. The count must be formed in 64 bits for the message to show 2147483648.
  refill(u, recdump::frame({matrix(1, 3, 2, 1, 1 << 30, 1, 2, {1, 2, 3})}));
  read(u, f, t, ha::seven({}), f, f, mat, nomaps);
  EXPECT_EQ(err(), "E-DimRealTempArray is too small");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_TRUE(printed("NumberThisRecord=2147483648, DimRealTempArray=10000")) << out();

  // An amount of 0 still reads the header's records, so that the file stands
  // at the next header.
  const ha::dims7 f0 = ha::seven({2, 0});
  // An empty range is written with its end one below its start, as in 1..0. Even an empty array
  // has its full set of records, with a records-left count that ends at 1.
  const std::pair<layout, std::string> empties[] = {
      {full, recdump::frame({first(3, f0), extents(2, {{1, 2}, {1, 0}}), values(1, {}), marker})},
      {sparse, recdump::frame({head(0), pairs(1, 0, {}, {}), marker})},
      {mat, recdump::frame({matrix(1, 2, 0, 1, 2, 1, 0, {}), marker})},
  };
  for (const auto& [kind, bytes] : empties) {
    SCOPED_TRACE(kind);
    e.fill();
    refill(u, bytes);
    read(u, ha::seven({2, 2}), t, ha::seven({}), f0, f0, kind, nomaps);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(next_record(u), "NEXT");
  }
  e.fill();
  // With an extent of 0 in dimension 2, a block ending at column 1 already lies outside the array,
  // although its two values match its own size.
  refill(u, recdump::frame({first(3, f0), extents(2, {{1, 2}, {1, 1}}), values(1, {1, 2})}));
  read(u, ha::seven({2, 2}), t, ha::seven({}), f0, f0, full, nomaps);
  EXPECT_EQ(err(), "E-Block extents out of range");
}

}  // namespace
