/*
 * Checks the writers and readers of chained records and the record planner against hand-worked
 * layouts and counts. The tests put arrays on work-file units and compare either the raw records
 * or the values that the readers bring back. Damaged files are built record by record, so that one
 * number at a time is wrong. Messages come back in the shared text e, which is blanked before a
 * case that needs a fresh start.
 */
#include "header_arrays/chained_records.h"

#include <string_view>
#include <vector>

#include "recdump.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"

namespace {

using vxtest::trimmed;

using recdump::expanded;
using recdump::rec;

using Chained = recdump::files;

// With maxrec 8000 a record takes 8000 - 3 = 7997 numbers, so 16000 values split into 7997 + 7997
// + 6, and the records-left field runs 3, 2, 1.
TEST_F(Chained, WritersFillRecordsOfMaxrecLessThreeWithoutLeadFields) {
  std::vector<float> a(16000);
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<float>(k) * 0.75f;
  int32_t u = unit_on();
  wr1r1(u, 16000, a, 1, 16000, 8000, e);
  ASSERT_EQ(trimmed(e), "");
  auto recs = written(u);
  ASSERT_EQ(recs.size(), 3u);
  const int32_t counts[] = {7997, 7997, 6};
  // Runs on across the records: the third must begin with a[15994], so a value lost or repeated at
  // a record boundary shows.
  std::size_t next = 0;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(recdump::ints(recs[static_cast<std::size_t>(k)], 0, 3), (std::vector<int32_t>{3 - k, 16000, counts[k]}));
    // Three 4-byte integers lead each record; the last one is 12 + 4 * 6 = 36 bytes long.
    ASSERT_EQ(recs[static_cast<std::size_t>(k)].size(), 12 + 4u * static_cast<std::size_t>(counts[k]));
    for (int32_t i = 0; i < counts[k]; ++i)
      ASSERT_EQ(recdump::f32(recs[static_cast<std::size_t>(k)], 12 + 4 * static_cast<std::size_t>(i)), a[next++]);
  }

  // An empty array needs no array at all.
  u = unit_on();
  wr1i1(u, 0, {}, 0, 0, 8000, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(written(u), std::vector<std::string>{rec().i(1).i(0).i(0)});

  // 100 strings of 40 characters are one record; 749 fit in one.
  for (auto [count, records] : {std::pair{100, 1u}, std::pair{749, 1u}, std::pair{750, 2u}}) {
    // (30000 - 3) div 40 is 749, so 750 strings push a single one into a second record. The
    // expected first record is built from at most 749 strings.
    vx::TextArr s(count, 40);
    for (int32_t k = 1; k <= count; ++k) s(k).set("string " + std::to_string(k));
    u = unit_on();
    wr1c1(u, count, s, 1, count, 30000, e);
    ASSERT_EQ(trimmed(e), "");
    recs = written(u);
    ASSERT_EQ(recs.size(), records);
    rec want;
    want.i(static_cast<int32_t>(records)).i(count).i(std::min(count, 749));
    for (int32_t k = 1; k <= std::min(count, 749); ++k) want.t(s(k));
    EXPECT_EQ(recs[0], want.str());
  }
}

// The arrays carry no names on the file, so they must be read in the order and with the types in
// which they were written; each reader has to stop exactly at the end of its own array for the
// next one to succeed.
TEST_F(Chained, ArraysWrittenOneAfterAnotherReadBackInTurn) {
  std::vector<float> r(16000);
  std::vector<int32_t> i(9);
  for (std::size_t k = 0; k < r.size(); ++k) r[k] = 1.0f / static_cast<float>(k + 1);
  for (std::size_t k = 0; k < i.size(); ++k) i[k] = -static_cast<int32_t>(k);
  vx::TextArr s(3, 5);
  s(1).set("one");
  s(2).set("two");
  s(3).set("three");
  const int32_t u = unit_on();
  wr1r1(u, 16000, r, 1, 16000, 8000, e);
  // Start 2 and total 8 write i[1] to i[8], the values -1 to -8; i[0] stays off the file.
  wr1i1(u, 9, i, 2, 8, 8000, e);
  wr1c1(u, 3, s, 1, 3, 30000, e);
  wr1r1(u, 0, {}, 0, 0, 8000, e);
  ASSERT_EQ(trimmed(e), "");
  ASSERT_EQ(vxfiles::rewind(u), 0);

  // The targets are larger than the data and filled with 5, so a store before the start position
  // or past the last item is seen.
  std::vector<float> br(16001, 5.0f), none(1, 5.0f);
  std::vector<int32_t> bi(10, 5);
  vx::TextArr bs(3, 5);
  int32_t total = -1;
  rd1r1(u, 16001, br, 2, total, e);
  EXPECT_EQ(total, 16000);
  rd1i1(u, 10, bi, 1, total, e);
  EXPECT_EQ(total, 8);
  rd1c1(u, 3, bs, 1, total, e);
  EXPECT_EQ(total, 3);
  rd1r1(u, 1, none, 1, total, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(total, 0);
  EXPECT_EQ(br[0], 5.0f);
  EXPECT_TRUE(std::equal(r.begin(), r.end(), br.begin() + 1));
  EXPECT_TRUE(std::equal(i.begin() + 1, i.end(), bi.begin()));
  EXPECT_EQ(bi[8], 5);
  EXPECT_EQ(bs(3).str(), "three");
  EXPECT_EQ(none[0], 5.0f);
  // End of file here shows that the fourth read took the record of the empty array and that
  // nothing was left over.
  std::string last;
  EXPECT_EQ(vxfiles::read_record(u, last), vxfiles::ios_eof);
}

// A code that begins with "E-" is the whole message and stands for damage of the file; the others
// are short codes that expanded() turns into the message of a caller's error, which also sets the
// internal-error flag.
TEST_F(Chained, ReaderChecks) {
  struct {
    const char* what;
    std::vector<std::string> records;
    int32_t dim, start;
    const char* code;
  } cases[] = {
      // What the records say that cannot be: the file is damaged.
      {"room", {rec().i(1).i(4).i(4).i(1).i(2).i(3).i(4)}, 5, 3, "E-More items than the array holds"},
      {"count above total", {rec().i(1).i(2).i(3).i(1).i(2).i(3)}, 5, 1, "E-Item count of a record out of range"},
      {"negative count", {rec().i(1).i(2).i(-1)}, 5, 1, "E-Item count of a record out of range"},
      {"repeated countdown", {rec().i(2).i(2).i(1).i(1), rec().i(2).i(2).i(1).i(2)}, 5, 1, "E-Records out of step"},
      {"changed total", {rec().i(2).i(2).i(1).i(1), rec().i(1).i(3).i(1).i(2)}, 5, 1, "E-Records out of step"},
      {"short sum", {rec().i(2).i(3).i(1).i(1), rec().i(1).i(3).i(1).i(2)}, 5, 1, "E-Records out of step"},
      // The caller's own arguments.
      {"start", {}, 5, 0, "E 1 110"},
      {"start beyond", {}, 5, 6, "E 1 120"},
  };
  // In "room", start 3 of 5 leaves three places for four items. In "repeated countdown" the second
  // record says 2 left where 1 is due. In "short sum" the countdown ends properly, but 1 + 1 items
  // do not make the total of 3.
  for (const auto& c : cases) {
    e = "";
    term.clear();
    // The argument cases have no records, so getting their codes instead of an end-of-file error
    // shows that the arguments are checked before reading.
    const int32_t u = unit_on(recdump::frame(c.records));
    std::vector<int32_t> a(5, -1);
    int32_t total = 0;
    rd1i1(u, c.dim, a, c.start, total, e);
    const bool damaged = std::string_view(c.code).substr(0, 2) == "E-";
    EXPECT_EQ(trimmed(e), damaged ? std::string(c.code) : expanded(c.code)) << c.what;
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, damaged ? 0 : 1) << c.what;
    // Put back to 0 so that a 1 from this case cannot be taken for the result of the next.
    vxbas1::st.vxinternalerroroccurred = 0;
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: RD1I1)"), std::string::npos) << c.what;
  }
  // A record holding fewer items than it counts, and a run cut short.
  for (const auto& [bytes, want] :
       {std::pair{recdump::frame({rec().i(1).i(3).i(3).i(1)}), "E-Read error"},
        std::pair{recdump::frame({rec().i(2).i(3).i(1).i(1)}), "E--END OF FILE DURING READ"}}) {
    e = "";
    const int32_t u = unit_on(bytes);
    std::vector<int32_t> a(5, -1);
    int32_t total = 0;
    rd1i1(u, 5, a, 1, total, e);
    EXPECT_EQ(trimmed(e), want);
  }
}

// The cases break one rule each: 8 + 5 - 1 = 12 runs past the 10 elements, and maxrec 3 leaves no
// room for a number after the three lead fields.
TEST_F(Chained, WriterChecks) {
  const int32_t u = unit_on();
  std::vector<float> a(10);
  struct {
    int32_t dim, start, total, maxrec;
    const char* code;
  } cases[] = {{10, 0, 5, 8000, "E 1 110"},
               {10, 11, 1, 8000, "E 1 120"},
               {10, 1, -1, 8000, "E 1 130"},
               {10, 8, 5, 8000, "E 1 140"},
               {10, 1, 5, 3, "E 1 150"}};
  for (const auto& c : cases) {
    e = "";
    wr1r1(u, c.dim, a, c.start, c.total, c.maxrec, e);
    EXPECT_EQ(trimmed(e), expanded(c.code)) << c.code;
  }
  vx::TextArr s(2, 40);
  e = "";
  wr1c1(u, 2, s, 1, 2, 42, e);  // (42 - 3) div 40 = 0 strings a record
  EXPECT_EQ(trimmed(e), expanded("E 1 150"));
  // The refusals come before the first write, so the file is still empty after six bad calls.
  EXPECT_TRUE(written(u).empty());
}

// The sizes of a coefficient's arguments and the result expected of zgcsmr, which includes the one
// record added to the count.
struct plan_case {
  std::vector<int32_t> sizes;
  int32_t records;
};

class RecordPlans : public Chained, public ::testing::WithParamInterface<plan_case> {};

// For sizes 10 and 50, 180 div 10 = 18 values of the second argument share a record: ceil(50 / 18)
// = 3, plus one gives 4. For 200 and 3 the first argument alone needs ceil(200 / 180) = 2 records,
// three times over: 6 + 1 = 7.
TEST_P(RecordPlans, CountRecordsOfAtMost180Values) {
  // Coefficient 2 over the sets at argument-list positions 3.., sets 4.. .
  const auto& c = GetParam();
  const int32_t n = static_cast<int32_t>(c.sizes.size());
  std::vector<int32_t> csnind{0, n, 0}, csstnp{1, 3, 1}, csstn(static_cast<std::size_t>(n) + 2),
      ssz(static_cast<std::size_t>(n) + 3);
  // List position a + 3 names set a + 4, and that set has size c.sizes[a]. The two offsets differ,
  // so mixing up positions and set numbers would pick a wrong size.
  for (int32_t a = 0; a < n; ++a) {
    csstn[static_cast<std::size_t>(a) + 2] = a + 4;
    ssz[static_cast<std::size_t>(a) + 3] = c.sizes[static_cast<std::size_t>(a)];
  }
  EXPECT_EQ(zgcsmr(2, 3, csnind, csstnp, n + 2, csstn, n + 3, ssz, e), c.records);
  EXPECT_EQ(trimmed(e), "");
}

INSTANTIATE_TEST_SUITE_P(Plans, RecordPlans,
                         ::testing::Values(plan_case{{10, 50}, 4}, plan_case{{200, 3}, 7}, plan_case{{12, 15}, 2},
                                           plan_case{{}, 2}, plan_case{{0, 5000}, 2}, plan_case{{181}, 3},
                                           // 21 values of the first two arguments, 8 of them a
                                           // record: ceil(100 / 8) * 2 records.
                                           plan_case{{3, 7, 100, 2}, 27}));

TEST_F(Chained, RecordPlansRefuseTablesOutsideTheirCapacities) {
  // The second argument names set 9 while only two sets exist; the later call asks for coefficient
  // 2 of one.
  std::vector<int32_t> csnind{2}, csstnp{1}, csstn{1, 9}, ssz{5, 5};
  EXPECT_EQ(zgcsmr(1, 1, csnind, csstnp, 2, csstn, 2, ssz, e), 0);
  EXPECT_EQ(trimmed(e), "E-Unexpected set of argument");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  e = "";
  EXPECT_EQ(zgcsmr(2, 1, csnind, csstnp, 2, csstn, 2, ssz, e), 0);
  EXPECT_EQ(trimmed(e), "E-Unexpected coefficient number");

  // 6 * 1000**3 records cannot be counted in 32 bits.
  std::vector<int32_t> nind{4}, stnp{1}, stn{1, 1, 1, 1}, sz{1000};
  e = "";
  // The four arguments are the same set of 1000 elements; the 6 is ceil(1000 / 180).
  EXPECT_EQ(zgcsmr(1, 1, nind, stnp, 4, stn, 1, sz, e), 0);
  EXPECT_EQ(trimmed(e), "E-Unexpected number of records");
}

}  // namespace
