/*
 * Puts runs of counted records through the writers, readers and skippers and checks the records,
 * the arrays and the error text they leave. Expected records are built by hand, so the layout is
 * tested without relying on the readers; a round trip then writes several runs to one unit,
 * rewinds it and reads them in the same order. Failure tests place damaged or short records on a
 * unit and look at the message in e and the trace in the captured output. Because e carries over
 * from call to call, tests with several failing calls blank it in between.
 */
#include "header_arrays/counted_records.h"

#include <functional>
#include <limits>
#include <vector>

#include "recdump.h"
#include "run_frame/arrays.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"

namespace {

using vxtest::trimmed;

using recdump::expanded;
using recdump::rec;

struct Counted : recdump::files {
  // Buffer for the lead field of each record read. Its length decides how many characters a reader
  // takes as the lead field, so it has to match the four characters the records begin with.
  vx::ftext lead{4};

  // The records of a run as built by hand: lead field, records left, total,
  // count, then the items that item(pos, r) appends for positions from 1 on.
  static std::vector<std::string> run(std::string_view filpb, int32_t total, const std::vector<int32_t>& counts,
                                      const std::function<void(int32_t first, int32_t n, rec&)>& items) {
    std::vector<std::string> out;
    // left falls to 1 on the last record, and first is a position within the run, not within the
    // array: counts {7996, 7996, 4008} give left 3, 2, 1 and first 1, 7997, 15993.
    int32_t left = static_cast<int32_t>(counts.size()), first = 1;
    for (int32_t n : counts) {
      rec r;
      r.t(filpb).i(left--).i(total).i(n);
      items(first, n, r);
      first += n;
      out.push_back(r);
    }
    return out;
  }

  // Compares runs record by record, naming the first difference.
  static void same(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      // Lengths are asserted equal first because std::mismatch gets only the start of want[k] and
      // would otherwise run past its end. With a four-character lead field, offsets 0 to 15 are
      // the lead field and the three counts; later ones are items.
      ASSERT_EQ(got[k].size(), want[k].size()) << "record " << k + 1;
      const auto d = std::mismatch(got[k].begin(), got[k].end(), want[k].begin());
      EXPECT_TRUE(d.first == got[k].end()) << "record " << k + 1 << " differs at byte " << (d.first - got[k].begin());
    }
  }
};

// Text that differs from element to element, so a string stored at the wrong position shows up:
// name_of(7, 5) is "S7...". Dots rather than blanks fill the tail, which keeps a lost tail from
// looking like blank padding.
std::string name_of(int32_t k, std::size_t len) {
  std::string s = "S" + std::to_string(k);
  s.resize(len, '.');
  return s;
}

TEST_F(Counted, NumberWritersFillRecordsOfMaxrecLessFour) {
  std::vector<int32_t> iv(20002);
  for (std::size_t k = 0; k < iv.size(); ++k) iv[k] = static_cast<int32_t>(k * 3) - 7;
  // Items 3 .. 20002 of the array.
  int32_t u = unit_on();
  // With maxrec 8000 a record takes 7996 numbers, so 20000 of them need (20000 - 1) / 7996 + 1 = 3
  // records, the last holding 20000 - 2 * 7996 = 4008. The run starts at array position 3, so run
  // position k is iv[k + 1].
  wr1i1b(u, 20002, iv, 3, 20000, 8000, "    ", e);
  ASSERT_EQ(trimmed(e), "");
  same(written(u), run("    ", 20000, {7996, 7996, 4008}, [&](int32_t f, int32_t n, rec& r) {
         for (int32_t k = f; k < f + n; ++k) r.i(iv[static_cast<std::size_t>(k + 1)]);
       }));

  std::vector<float> rv(7997);
  for (std::size_t k = 0; k < rv.size(); ++k) rv[k] = static_cast<float>(k) / 8.0f;
  // Both sides of a full record: 7996 numbers fill one exactly and no empty record may follow,
  // while 7997 leave a second record with a count of 1.
  for (int32_t num : {7996, 7997}) {
    u = unit_on();
    wr1r1b(u, 7997, rv, 1, num, 8000, "    ", e);
    ASSERT_EQ(trimmed(e), "");
    const std::vector<int32_t> counts = num == 7996 ? std::vector<int32_t>{7996} : std::vector<int32_t>{7996, 1};
    same(written(u), run("    ", num, counts, [&](int32_t f, int32_t n, rec& r) {
           for (int32_t k = f; k < f + n; ++k) r.r(vx::at1(rv, k));
         }));
  }
}

TEST_F(Counted, AnEmptyRunIsOneRecordAndNeedsNoArray) {
  int32_t u = unit_on();
  // Integer division truncates toward zero, so (0 - 1) / m + 1 is still 1, and the do loop of
  // write_run puts out one record with a count of 0.
  wr1i1b(u, 0, {}, 0, 0, 8000, "    ", e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(written(u), std::vector<std::string>{rec().t("    ").i(1).i(0).i(0)});
  u = unit_on();
  wr1irb(u, 0, {}, {}, 0, 0, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(written(u), std::vector<std::string>{rec().t("    ").i(1).i(0).i(0)});

  // Reading it stores nothing and returns total 0.
  ASSERT_EQ(vxfiles::rewind(u), 0);
  std::vector<int32_t> a(1, 42);
  // Starts at -1 so that the 0 expected below can only have come from the record.
  int32_t total = -1;
  rd1i1b(u, 1, a, 1, total, "    ", lead, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(total, 0);
  EXPECT_EQ(a[0], 42);
}

TEST_F(Counted, StringWritersSplitByTheDeclaredElementLength) {
  // 60-character elements with mmrlch: 499 a record.
  vx::TextArr s60(1000, 60);
  for (int32_t k = 1; k <= 1000; ++k) s60(k).set(name_of(k, 60));
  int32_t u = unit_on();
  // 499 elements take 499 * 60 = 29940 characters, 29956 with the 16 of lead field and counts; a
  // 500th would make 30016 and pass maxrec.
  wr1c1b(u, 1000, s60, 1, 1000, 30000, "    ", e);
  ASSERT_EQ(trimmed(e), "");
  same(written(u), run("    ", 1000, {499, 499, 2}, [&](int32_t f, int32_t n, rec& r) {
         for (int32_t k = f; k < f + n; ++k) r.t(s60(k));
       }));

  // xmpwcb: 2499 strings of 12-character elements a record even when only 5
  // characters of each are written; 749 of 40-character elements.
  for (auto [elen, l, count, per] : {std::tuple{12, 5, 2500, 2499}, std::tuple{40, 40, 750, 749}}) {
    vx::TextArr s(count + 1, static_cast<std::size_t>(elen));
    for (int32_t k = 1; k <= count + 1; ++k) s(k).set(name_of(k, static_cast<std::size_t>(elen)));
    u = unit_on();
    // The run starts at 2 and uses the array up to its last element. With l = 5 a full record is
    // only 16 + 2499 * 5 = 12511 bytes, yet the split stays at 2499. Each count is one more than
    // per, which leaves a single string for the second record.
    xmpwcb(u, count + 1, s, 2, count, l, 30000, "    ", e);
    ASSERT_EQ(trimmed(e), "");
    same(written(u), run("    ", count, {per, count - per}, [&](int32_t f, int32_t n, rec& r) {
           for (int32_t k = f; k < f + n; ++k) r.t(s(k + 1).view().substr(0, static_cast<std::size_t>(l)));
         }));
  }
}

TEST_F(Counted, PairRecordsHoldThePositionsThenTheValues) {
  std::vector<int32_t> idx(5000);
  std::vector<float> val(5000);
  for (int32_t k = 0; k < 5000; ++k) {
    idx[static_cast<std::size_t>(k)] = 3 * k + 1;
    val[static_cast<std::size_t>(k)] = 0.25f * static_cast<float>(k) + 1.0f;
  }
  const int32_t u = unit_on();
  // A full record holds 3996 pairs, leaving 5000 - 3996 = 1004 for the second. The two halves of a
  // pair lie n items apart, so a reader has to take all n positions before the first value.
  wr1irb(u, 5000, idx, val, 1, 5000, e);
  ASSERT_EQ(trimmed(e), "");
  same(written(u), run("    ", 5000, {3996, 1004}, [&](int32_t f, int32_t n, rec& r) {
         for (int32_t k = f; k < f + n; ++k) r.i(vx::at1(idx, k));
         for (int32_t k = f; k < f + n; ++k) r.r(vx::at1(val, k));
       }));

  // Read back from position 2 of arrays one longer.
  ASSERT_EQ(vxfiles::rewind(u), 0);
  std::vector<int32_t> bi(5001, -1);
  std::vector<float> bv(5001, -1.0f);
  int32_t total = 1;  // not 0: the items are read
  // Whether a record's items are taken depends on total as it stands before that record is read,
  // so the caller's value matters on entry. From start 2 the run ends at 2 + 5000 - 1 = 5001, the
  // last position.
  rd1irb(u, 5001, bi, bv, 2, total, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(total, 5000);
  EXPECT_EQ(bi[0], -1);
  EXPECT_TRUE(std::equal(idx.begin(), idx.end(), bi.begin() + 1));
  EXPECT_TRUE(std::equal(val.begin(), val.end(), bv.begin() + 1));
  // rd1irb takes no lead buffer from its caller; the lead field ends up in the shared tfilpb.
  EXPECT_EQ(vxbas1::st.tfilpb.view(), "    ");

  // Given a total of 0 the first record's items are passed over; the total
  // it sets lets the second record's items in.
  ASSERT_EQ(vxfiles::rewind(u), 0);
  std::fill(bi.begin(), bi.end(), -1);
  total = 0;
  rd1irb(u, 5001, bi, bv, 2, total, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(total, 5000);
  // The position moves on over items that are passed over: the second record goes to position 2 +
  // 3996 = 3998, index 3997, so indices 0 to 3996 keep their -1.
  EXPECT_EQ(std::count(bi.begin(), bi.begin() + 3997, -1), 3997);
  EXPECT_TRUE(std::equal(idx.begin() + 3996, idx.end(), bi.begin() + 3997));

  // A run of total 0 passes over the items of every record.
  const int32_t z = unit_on(recdump::frame({rec().t("    ").i(2).i(0).i(0).i(5), rec().t("    ").i(1).i(0).i(0).i(6)}));
  std::fill(bi.begin(), bi.end(), -1);
  total = 0;
  // The first record sets total to 0 again, so the second is passed over as well. Both counts are
  // 0, since a count may not exceed the total; the numbers 5 and 6 behind them are never stored.
  rd1irb(z, 5001, bi, bv, 1, total, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(total, 0);
  EXPECT_EQ(bi[0], -1);
}

TEST_F(Counted, ReadersReadBackWhatTheWritersWrote) {
  std::vector<float> rv(20000);
  std::vector<int32_t> iv(20000);
  for (int32_t k = 0; k < 20000; ++k) {
    rv[static_cast<std::size_t>(k)] = static_cast<float>(k) * 1.5f - 3.0f;
    // The largest square, 19999 * 19999 = 399960001, still fits in 32 bits.
    iv[static_cast<std::size_t>(k)] = k * k;
  }
  vx::TextArr s(1000, 60);
  for (int32_t k = 1; k <= 1000; ++k) s(k).set(name_of(k, 60));
  const int32_t u = unit_on();
  // Five runs stand one behind the other with nothing between them. A reader stops after the
  // record whose countdown is 1, which leaves the unit at the next run, so the reads below must
  // follow this order.
  wr1r1b(u, 20000, rv, 1, 20000, 8000, "    ", e);
  wr1i1b(u, 20000, iv, 1, 20000, 8000, "    ", e);
  wr1c1b(u, 1000, s, 1, 1000, 30000, "    ", e);
  wr1i1b(u, 20000, iv, 1, 20000, 8000, "    ", e);
  wr1c1b(u, 1000, s, 1, 1000, 30000, "    ", e);
  ASSERT_EQ(trimmed(e), "");
  ASSERT_EQ(vxfiles::rewind(u), 0);

  std::vector<float> br(20003, 7.0f);
  std::vector<int32_t> bi(20003, 7), bj(20003, 7);
  vx::TextArr bs(1002, 60), bt(1002, 60);
  int32_t total = 0;
  // The arrays have slack at both ends: from start 3 the 20000 items take positions 3 to 20002 of
  // 20003, so br[1] and br[20002] must keep their 7.
  r1r1bd(u, 20003, "MMX", br, 3, total, "    ", lead, e);
  EXPECT_EQ(total, 20000);
  r1i1bd(u, 20003, "MMX", bi, 3, total, "    ", lead, e);
  r1c1bd(u, 1002, "MMX", bs, 2, total, "    ", lead, e);
  EXPECT_EQ(total, 1000);
  rd1i1b(u, 20003, bj, 3, total, "    ", lead, e);
  rd1c1b(u, 1002, bt, 2, total, "    ", lead, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_TRUE(std::equal(rv.begin(), rv.end(), br.begin() + 2));
  EXPECT_TRUE(std::equal(iv.begin(), iv.end(), bi.begin() + 2));
  EXPECT_TRUE(std::equal(iv.begin(), iv.end(), bj.begin() + 2));
  EXPECT_EQ(br[1], 7.0f);
  EXPECT_EQ(br[20002], 7.0f);
  for (int32_t k = 1; k <= 1000; ++k) {
    EXPECT_EQ(bs(k + 1).str(), s(k).str());
    EXPECT_EQ(bt(k + 1).str(), s(k).str());
  }
  EXPECT_EQ(bs(1).str(), std::string(60, ' '));
  std::string r;
  // End of file at this point shows that the five reads together consumed every record.
  EXPECT_EQ(vxfiles::read_record(u, r), vxfiles::ios_eof);
}

TEST_F(Counted, XmrcbdFillsTheFirstCharactersOfEachElement) {
  vx::TextArr src(3, 12);
  src(1).set("abcdefghijkl");
  src(2).set("mnopqrstuvwx");
  src(3).set("yz");
  const int32_t u = unit_on();
  xmpwcb(u, 3, src, 1, 3, 3, 30000, "    ", e);
  ASSERT_EQ(trimmed(e), "");
  ASSERT_EQ(vxfiles::rewind(u), 0);
  vx::TextArr dst(4, 12);
  // The fill makes untouched characters visible. Only characters 1 to 3 of an element are set, so
  // 4 to 12 keep '#', and dst(1), which lies before the start, keeps all twelve. The blank in "yz
  // " is the third character of src(3), written and read like any other.
  dst.fill('#');
  int32_t total = 0;
  xmrcbd(u, 4, "MMEL", dst, 2, 3, total, "    ", lead, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(total, 3);
  EXPECT_EQ(dst(1).str(), "############");
  EXPECT_EQ(dst(2).str(), "abc#########");
  EXPECT_EQ(dst(3).str(), "mno#########");
  EXPECT_EQ(dst(4).str(), "yz #########");

  // An empty run reads into an array of size 0.
  const int32_t v = unit_on(recdump::frame({rec().t("    ").i(1).i(0).i(0)}));
  vx::TextArr none(0, 12);
  // Start 1 and total 0 need 1 + 0 - 1 = 0 elements, which a dimension of 0 satisfies. The length
  // 40 is accepted here although the elements have 12 characters; with elements present it is
  // refused, as the next test shows.
  xmrcbd(v, 0, "MMEL", none, 1, 40, total, "    ", lead, e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(total, 0);
}

TEST_F(Counted, XmrcbdRefusesMoreCharactersThanTheElementsHold) {
  const int32_t u = unit_on(recdump::frame({rec().t("    ").i(1).i(1).i(1).t(std::string(40, 'x'))}));
  vx::TextArr dst(2, 12);
  int32_t total = 0;
  // The record itself is whole, with all 40 characters present; the refusal comes from comparing
  // 40 with the element length 12, and dst stays blank.
  xmrcbd(u, 2, "MMEL", dst, 1, 40, total, "    ", lead, e);
  EXPECT_EQ(trimmed(e), "E-ATTEMPT TO READ TOO MANY CHARACTERS");
  EXPECT_EQ(out(),
            "  \n   **STOP because of attempt to read\n"
            "   more characters from unit " +
                std::to_string(u) +
                "\n"
                "    than there is room for in the receiving\n     character variables.\n"
                "     LENTOREAD = 40\n     LEN(ARR(1)) = 12\n  \n   (ERROR RETURN FROM ROUTINE: XMRCBD)\n"
                "   (E-ATTEMPT TO READ TOO MANY CHARACTERS)\n");
  EXPECT_EQ(dst(1).str(), std::string(12, ' '));
}

// One damaged run and the code it must give. The label in what also steers the test: "second" in
// it means that a good record comes before the failing one.
struct counted_bad_run {
  const char* what;
  std::vector<std::string> records;
  const char* code;
};

rec counted_head(int32_t left, int32_t total, int32_t n, const char* lead = "    ") {
  return std::move(rec().t(lead).i(left).i(total).i(n));
}
// The number of items appended is independent of the count already in r, so a record can hold
// fewer items than it announces, as counted_head(1, 3, 3) with n = 2 does. The items are 100, 101
// and so on.
std::string counted_with(rec r, int n) {
  for (int k = 0; k < n; ++k) r.i(100 + k);
  return r;
}

class CountedReaderChecks : public Counted, public ::testing::WithParamInterface<counted_bad_run> {};

TEST_P(CountedReaderChecks, FailWithTheirCodeAndStoreNothingOfTheFailingRecord) {
  const auto& c = GetParam();
  const int32_t u = unit_on(recdump::frame(c.records));
  std::vector<int32_t> a(10, -1);
  int32_t total = 0;
  rd1i1b(u, 10, a, 1, total, "    ", lead, e);
  EXPECT_EQ(trimmed(e), expanded(c.code));
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: RD1I1B)"), std::string::npos);
  // When the fault lies in a second record, the items of the first are already in the array, so
  // only the other cases can expect it untouched. The sum of the counts is compared after the last
  // record's items are taken.
  if (std::string(c.what).find("second") == std::string::npos) {
    EXPECT_EQ(a, std::vector<int32_t>(10, -1));
  }
}

// The array has 10 places and the start is 1. A total of 11 needs 1 + 11 - 1 = 11 places; for
// 2147483647 the sum is formed in 64 bits, as 1 + 2147483647 does not fit in 32. A countdown of 3
// must be followed by 2, not 1. Counts of 2 + 1 = 3 and 3 + 3 = 6 both miss the total of 4, though
// each count alone is within it.
INSTANTIATE_TEST_SUITE_P(
    Codes, CountedReaderChecks,
    ::testing::Values(counted_bad_run{"negative count", {counted_with(counted_head(1, 2, -1), 2)}, "E 1 210"},
                      counted_bad_run{"count above total", {counted_with(counted_head(1, 2, 3), 3)}, "E 1 220"},
                      counted_bad_run{"lead field", {counted_with(counted_head(1, 2, 2, "ABCD"), 2)}, "E 2 225"},
                      counted_bad_run{"too long for the array", {counted_with(counted_head(1, 11, 10), 10)}, "E 3 240"},
                      counted_bad_run{"wrapping room", {counted_with(counted_head(1, 2147483647, 0), 0)}, "E 3 240"},
                      counted_bad_run{"second countdown",
                                      {counted_with(counted_head(3, 4, 2), 2), counted_with(counted_head(1, 4, 2), 2)},
                                      "E 2 230"},
                      counted_bad_run{"second total",
                                      {counted_with(counted_head(2, 4, 2), 2), counted_with(counted_head(1, 5, 2), 2)},
                                      "E 4 250"},
                      counted_bad_run{"second sum",
                                      {counted_with(counted_head(2, 4, 2), 2), counted_with(counted_head(1, 4, 1), 1)},
                                      "E 4 260"},
                      counted_bad_run{"second sum above",
                                      {counted_with(counted_head(2, 4, 3), 3), counted_with(counted_head(1, 4, 3), 3)},
                                      "E 4 260"}));

TEST_F(Counted, ReaderEntryChecks) {
  const int32_t u = unit_on();
  std::vector<float> a(10);
  vx::ftext lead5(5);
  int32_t total = 0;
  // No record was put on the unit, so these codes must come from checks made before the first
  // read. Starts 0 and 11 lie just outside 1 to 10, the five-character buffer does not match the
  // four blanks expected, and a string length of 0 is refused.
  r1r1bd(u, 10, "MMX", a, 0, total, "    ", lead, e);
  EXPECT_EQ(trimmed(e), expanded("E 1 110"));
  e = "";
  r1r1bd(u, 10, "MMX", a, 11, total, "    ", lead, e);
  EXPECT_EQ(trimmed(e), expanded("E 1 120"));
  e = "";
  r1r1bd(u, 10, "MMX", a, 1, total, "    ", lead5, e);
  EXPECT_EQ(trimmed(e), expanded("E 1 130"));
  e = "";
  vx::TextArr s(1, 12);
  xmrcbd(u, 1, "MMX", s, 1, 0, total, "    ", lead, e);
  EXPECT_EQ(trimmed(e), expanded("E 1 140"));
}

TEST_F(Counted, ARunTooLongForTheArrayIsAParameterProblem) {
  const int32_t u = unit_on(recdump::frame({counted_with(counted_head(1, 8, 8), 8)}));
  std::vector<int32_t> a(10, -1);
  int32_t total = 0;
  // Eight items from position 5 end at 5 + 8 - 1 = 12, beyond 10. total is set before the room
  // check, so the caller sees 8 although nothing is stored.
  r1i1bd(u, 10, "MMSHK", a, 5, total, "    ", lead, e);
  EXPECT_EQ(trimmed(e), "E-Parameter value problem");
  EXPECT_EQ(total, 8);
  EXPECT_NE(out().find("(Parameter problem with 'MMSHK'.)"), std::string::npos);
  EXPECT_NE(out().find("(Current value is 10 but should be at least 12.)"), std::string::npos);
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: R1I1BD)"), std::string::npos);
  EXPECT_EQ(a, std::vector<int32_t>(10, -1));

  // The needed size is formed in 64 bits.
  term.clear();
  e = "";
  const int32_t v = unit_on(recdump::frame({counted_with(counted_head(1, 2147483647, 0), 0)}));
  // 5 + 2147483647 - 1 = 2147483651. The count of 0 keeps the record complete, so the short-record
  // check passes and the room check is reached.
  r1i1bd(v, 10, "MMSHK", a, 5, total, "    ", lead, e);
  EXPECT_EQ(trimmed(e), "E-Parameter value problem");
  EXPECT_NE(out().find("(Current value is 10 but should be at least 2147483651.)"), std::string::npos) << out();
}

TEST_F(Counted, ShortRecordsAndEndOfFileAreReadFailures) {
  // Three items counted, two present.
  int32_t u = unit_on(recdump::frame({counted_with(counted_head(1, 3, 3), 2)}));
  std::vector<int32_t> a(10, -1);
  int32_t total = 0;
  // The 8 bytes left in the record are compared with the 3 * 4 = 12 its count calls for before any
  // item is taken, so even the two items present are not stored.
  rd1i1b(u, 10, a, 1, total, "    ", lead, e);
  EXPECT_EQ(trimmed(e), "E-Read error");
  EXPECT_NE(out().find("Attempted to read more data than exists in a record"), std::string::npos);
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: RD1I1B)"), std::string::npos);
  EXPECT_EQ(a, std::vector<int32_t>(10, -1));

  // A count far beyond the record.
  e = "";
  u = unit_on(recdump::frame({counted_with(counted_head(1, 2147483647, 2147483647), 1)}));
  // The count would need four times 2147483647 bytes, beyond 32 bits, and 4 are there. The length
  // is checked before the total is compared with the array, so this is a read error and not an
  // array that is too small.
  rd1i1b(u, 10, a, 1, total, "    ", lead, e);
  EXPECT_EQ(trimmed(e), "E-Read error");

  e = "";
  u = unit_on(recdump::frame({counted_with(counted_head(2, 4, 2), 2)}));
  // The only record announces 2 left, so its items are stored and the reader goes on to a record
  // that does not exist. A failed read can therefore leave part of a run in the array.
  rd1i1b(u, 10, a, 1, total, "    ", lead, e);
  EXPECT_EQ(trimmed(e), "E--END OF FILE DURING READ");
  EXPECT_EQ(a[0], 100);

  // xmrcbd reports them in its own words.
  vx::TextArr s(4, 4);
  for (const auto& [bytes, want] :
       {std::pair{recdump::frame({rec().t("    ").i(1).i(2).i(2).t("abcd")}), "E--READ ERROR"},
        std::pair{recdump::frame({rec().t("    ").i(2).i(2).i(1).t("abcd")}), "E--END OF FILE DURING READ"}}) {
    e = "";
    term.clear();
    u = unit_on(bytes);
    // The first record counts two strings of 4 characters but holds only one; the second is whole
    // but promises another record after it.
    xmrcbd(u, 4, "MMEL", s, 1, 4, total, "    ", lead, e);
    EXPECT_EQ(trimmed(e), want);
    EXPECT_NE(out().find("**STOP since"), std::string::npos);
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: XMRCBD)"), std::string::npos);
  }
}

TEST_F(Counted, WriterArgumentChecks) {
  const int32_t u = unit_on();
  std::vector<int32_t> a(10);
  // For an array of 10, start 8 with 5 items ends at 8 + 5 - 1 = 12. A maxrec of 4 leaves 4 - 4 =
  // 0 numbers for a record, and write_run divides by that number.
  struct {
    int32_t dim, start, num, maxrec;
    const char* code;
  } cases[] = {{10, 0, 5, 8000, "E 1 110"},
               {10, 11, 1, 8000, "E 1 120"},
               {10, 1, -1, 8000, "E 1 130"},
               {10, 8, 5, 8000, "E 1 140"},
               {10, 1, 5, 4, "E 1 150"},
               // 2 + 2**31 - 1 - 1 wraps in 32 bits.
               {10, 2, std::numeric_limits<int32_t>::max(), 8000, "E 1 140"}};
  for (const auto& c : cases) {
    e = "";
    wr1i1b(u, c.dim, a, c.start, c.num, c.maxrec, "    ", e);
    EXPECT_EQ(trimmed(e), expanded(c.code)) << c.code;
  }
  vx::TextArr s(10, 12);
  // The start is checked even for a total of 0. 5 + 7 - 1 = 11 is one past the array, l must lie
  // within 1 to 12, and 15 characters cannot hold one 12-character string beside the lead field
  // and counts.
  struct {
    int32_t start, total, l, maxrec;
    const char* code;
  } scases[] = {{0, 0, 12, 30000, "E 1 110"}, {11, 0, 12, 30000, "E 1 120"}, {1, -1, 12, 30000, "E 1 130"},
                {5, 7, 12, 30000, "E 1 140"}, {1, 5, 0, 30000, "E 1 142"},   {1, 5, 13, 30000, "E 1 145"},
                {1, 5, 12, 15, "E 1 150"}};
  for (const auto& c : scases) {
    e = "";
    xmpwcb(u, 10, s, c.start, c.total, c.l, c.maxrec, "    ", e);
    EXPECT_EQ(trimmed(e), expanded(c.code)) << c.code;
  }
  e = "";
  wr1c1b(u, 10, s, 1, 10, 15, "    ", e);
  EXPECT_EQ(trimmed(e), expanded("E 1 150"));
  // Every call above used this unit, so finding it empty shows that each was refused before
  // writing a record.
  EXPECT_TRUE(written(u).empty());
}

TEST_F(Counted, WriteFailureIsReportedWithTheTrace) {
  std::string path;
  const int32_t u = vxtest::temp_unit(path);  // a formatted file
  std::vector<int32_t> a(3);
  // The arguments are valid, so the failure comes from the write itself: a formatted file does not
  // take unformatted records.
  wr1i1b(u, 3, a, 1, 3, 8000, "    ", e);
  EXPECT_EQ(trimmed(e), "E-WRITE ERROR");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: WR1I1B)"), std::string::npos);
  std::remove(path.c_str());
}

struct skip_case {
  // Number of arrays to skip. Each ends at the record with a count of 1, so counts {3, 2, 1, 1}
  // are two arrays.
  int32_t narr;
  std::vector<int32_t> counts;  // the first integer of each record
  const char* code;             // "" when the skip succeeds
};

class SkarCases : public Counted, public ::testing::WithParamInterface<skip_case> {};

TEST_P(SkarCases, SkipLeadlessArraysCheckingTheCountdown) {
  const auto& c = GetParam();
  std::vector<std::string> recs;
  for (int32_t n : c.counts) recs.push_back(rec().i(n).i(9).i(0));
  // A marker behind the arrays: reading 77 after the skip shows that skar stopped exactly after
  // the last array, neither short of it nor beyond.
  recs.push_back(rec().i(77));
  const int32_t u = unit_on(recdump::frame(recs));
  skar(u, c.narr, e);
  EXPECT_EQ(trimmed(e), std::string(c.code).empty() ? "" : expanded(c.code));
  if (std::string(c.code).empty()) {
    std::string r;
    ASSERT_EQ(vxfiles::read_record(u, r), 0);
    EXPECT_EQ(r, std::string(rec().i(77)));
  } else {
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: SKAR)"), std::string::npos);
  }
}

// An array's first count must be at least 1 and each later one must be one less than the count
// before. {3, 1} fails on a middle record and {3, 2, 2} on the last, which have separate codes.
INSTANTIATE_TEST_SUITE_P(Cases, SkarCases,
                         ::testing::Values(skip_case{1, {1}, ""}, skip_case{1, {2, 1}, ""},
                                           skip_case{2, {3, 2, 1, 1}, ""}, skip_case{0, {}, "E 1 110"},
                                           skip_case{1, {0}, "E 2 120"}, skip_case{1, {3, 1}, "E 2 130"},
                                           skip_case{1, {3, 2, 2}, "E 2 140"}));

// Arrays with lead fields, as the record groups of statements hold them.

// A record of a group: lead field, records left, then a count and items
// that the skip passes over.
std::string group_record(int32_t left, const char* lead = "    ") { return rec().t(lead).i(left).i(9).i(1).r(2.5f); }

struct led_skip_case {
  const char* what;
  int32_t narr;
  std::vector<std::string> records;
  const char* code;  // "" when the skip succeeds
  std::size_t read;  // records read (the next one is read after the skip)
};

class SkarbCases : public Counted, public ::testing::WithParamInterface<led_skip_case> {};

TEST_P(SkarbCases, SkipsArraysCheckingLeadFieldsAndCounts) {
  const auto& c = GetParam();
  std::vector<std::string> recs = c.records;
  recs.push_back(rec().t("NEXT"));
  const int32_t u = unit_on(recdump::frame(recs));
  skarb(u, c.narr, "    ", vxbas1::st.tfilpb, e);
  if (std::string(c.code).empty()) {
    EXPECT_EQ(trimmed(e), "") << c.what;
  } else {
    EXPECT_EQ(trimmed(e), expanded(c.code)) << c.what;
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: SKARB)"), std::string::npos) << c.what;
  }
  // The file stands after the last record read.
  std::string r;
  ASSERT_EQ(vxfiles::read_record(u, r), 0);
  // c.read serves as an index as well: after three records read, recs[3] is the next. On failure
  // the unit stands behind the offending record, except with narr 0, where nothing has been read.
  EXPECT_EQ(r, recs[c.read]) << c.what;
}

// A wrong lead field has its own code by place: 115 in the first record of an array, 125 in a
// middle one, 135 in the last. The first countdown decides which is which: after a 2 the second
// record is the last, after a 3 it is a middle one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkarbCases,
    ::testing::Values(
        led_skip_case{"one record", 1, {group_record(1)}, "", 1},
        led_skip_case{"two records", 1, {group_record(2), group_record(1)}, "", 2},
        led_skip_case{"two arrays", 2, {group_record(3), group_record(2), group_record(1), group_record(1)}, "", 4},
        led_skip_case{"no array", 0, {group_record(1)}, "E 1 110", 0},
        led_skip_case{"header lead field", 1, {group_record(1, "ABCD"), group_record(1)}, "E 2 115", 1},
        led_skip_case{"count 0", 1, {group_record(0)}, "E 2 120", 1},
        led_skip_case{
            "middle lead field", 1, {group_record(3), group_record(2, "AB  "), group_record(1)}, "E 2 125", 2},
        led_skip_case{"middle count", 1, {group_record(3), group_record(1), group_record(1)}, "E 2 130", 2},
        led_skip_case{"last lead field", 1, {group_record(2), group_record(1, "   x")}, "E 2 135", 2},
        led_skip_case{"last count", 1, {group_record(3), group_record(2), group_record(2)}, "E 2 140", 3}));

TEST_F(Counted, SkarbLeadLengthsMustAgree) {
  const int32_t u = unit_on(recdump::frame({group_record(1)}));
  vx::ftext buf(5);
  // Four characters are expected and the buffer has five, which is refused although the record on
  // the unit is good.
  skarb(u, 1, "    ", buf, e);
  EXPECT_EQ(trimmed(e), expanded("E 1 105"));
}

TEST_F(Counted, SkarbReadFailures) {
  // A record too short for its count.
  int32_t u = unit_on(recdump::frame({rec().t("    ").i(2), rec().t("    ")}));
  // The first record has the lead field and countdown that the skip checks; the second ends after
  // its lead field, so its countdown is missing.
  skarb(u, 1, "    ", vxbas1::st.tfilpb, e);
  EXPECT_EQ(trimmed(e), "E-Read error");
  EXPECT_NE(out().find("23700:tfilpb=\" \""), std::string::npos) << out();
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: SKARB)"), std::string::npos);

  e = "";
  u = unit_on(recdump::frame({group_record(2)}));
  // A countdown of 2 calls for one more record, but the file ends here.
  skarb(u, 1, "    ", vxbas1::st.tfilpb, e);
  EXPECT_EQ(trimmed(e), "E--END OF FILE DURING READ");
}

}  // namespace
