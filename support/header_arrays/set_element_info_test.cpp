/*
 * Exercises the reading and skipping of set and element information on two golden files and on
 * records built in memory. The builders setrec and element_block make the bytes, the fixture
 * ReadSetInfo holds the outputs that a set-record call hands to the element-block call, and its
 * mode method runs one step of rdhse on them. Good headers are checked for start positions, counts
 * and the record that comes next; damaged ones for the exact message and for not being counted as
 * an internal error.
 */
#include "header_arrays/set_element_info.h"

#include <array>
#include <optional>
#include <vector>

#include "header_arrays/header_search.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"

namespace {

using hatest::names;
using recdump::rec;

std::string pad(std::string_view s, std::size_t n = 12) { return vx::padded(s, n); }

// A version-1 set record.
struct setrec {
  int32_t nblocks = 0, logical = 1, eltinfo = 1;
  std::string coef = "COEF";
  std::vector<std::string> sets, status;
  std::vector<int32_t> sizes;
  std::vector<std::string> fixed;
  // These replace only the written counts, not the lists, so a record can claim more or fewer
  // entries than it holds.
  std::optional<int32_t> nsets, nfix;  // as written, when given
  std::string bytes() const {
    rec r;
    // The fields must stay in the order in which read_set_record takes them: all names, then all
    // status letters, then all sizes.
    r.t("    ").i(nblocks).i(logical).i(nsets ? *nsets : static_cast<int32_t>(sets.size())).t(pad(coef)).i(eltinfo);
    for (const auto& s : sets) r.t(pad(s));
    for (const auto& s : status) r.t(s);
    for (int32_t s : sizes) r.i(s);
    r.i(nfix ? *nfix : static_cast<int32_t>(fixed.size()));
    for (const auto& f : fixed) r.t(pad(f));
    return r;
  }
};

// One element block: a single counted record of 12-character names.
std::string element_block(std::initializer_list<std::string_view> v) {
  rec r;
  // The number of names is written twice, so three names give the integers 1, 3 and 3 before the
  // text.
  r.t("    ").i(1).i(static_cast<int32_t>(v.size())).i(static_cast<int32_t>(v.size()));
  for (auto s : v) r.t(pad(s));
  return r;
}

struct ReadSetInfo : hatest::files {
  ha::setbuffers b{20, 12};
  vxbas1::haextrainfo v1 = vxbas1::inithaextrainfo();
  // Starting from -1 shows a count that was never written, where a start at 0 would look like a
  // header without blocks.
  int32_t nblocks = -1, nfix = -1, blockcount = -1, nelnames = 0;
  // Seven names is the least that rdhse accepts.
  vx::TextArr fixnames{7, 40};
  std::array<int32_t, 7> blocksizes{};

  // Nothing is reset between calls: the counts and fixed names left by "T" or "t" are what the
  // following "B" or "b" receives.
  void mode(int32_t u, std::string_view m, const ha::dims7& d, ha::readsetinfo& s,
            const vxbas1::haextrainfo* extra = nullptr) {
    rdhse(u, m, d, extra ? *extra : v1, s, nblocks, nfix, fixnames, blockcount, blocksizes, nelnames, e);
  }
  // The next record's first four bytes.
  static std::string next_lead(int32_t u) {
    std::string r;
    // This consumes the record, so a test can ask only once for the record after the header.
    EXPECT_EQ(vxfiles::read_record(u, r), 0);
    return r.substr(0, 4);
  }
};

TEST_F(ReadSetInfo, ReadsTheSetsOfTheGoldenHeaders) {
  // REK(COM, com, REG) of 2 x 2 x 1: COM and com share one block (c1, c2);
  // REG is fixed at r2.
  int32_t found = 0;
  const int32_t u = ha_unit(golden("rek_re_v1.har"));
  ps4bfs(u, "REK", found, e);
  ASSERT_EQ(found, 1);
  vx::ftext dtype(2), storage(4), longname(70);
  std::array<int32_t, 7> dims{};
  int32_t ndim = 0, v2 = 0;
  vxbas1::haextrainfo extra;
  rdr2hav2(u, dtype, storage, 7, ndim, dims, longname, "REK", 0, 0, v2, extra, e);
  ASSERT_EQ(err(), "");
  ha::dims7 d;
  // The extents come back in an array counted from 0, while dims7 counts from 1.
  for (int k = 0; k < 7; ++k) d(k + 1) = dims[static_cast<std::size_t>(k)];
  ha::readsetinfo s = b.args(1);
  rdhase(u, d, extra, s, blockcount, blocksizes, nelnames, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(s.nsets, 3);
  EXPECT_EQ(s.logical, 1);
  EXPECT_EQ(s.eltinfo, 1);
  EXPECT_EQ(vx::rtrim(b.coefname.view()), "V");
  EXPECT_EQ(blockcount, 1);
  EXPECT_EQ(blocksizes[0], 2);
  // COM brings two names, com reuses them and the fixed REG adds one, so the total is 3 and not 5.
  EXPECT_EQ(nelnames, 3);
  // The second dimension points to the first, whose block it shares; the four slots after the
  // third set are cleared.
  EXPECT_EQ(b.setpos, (std::vector<int32_t>{1, 1, 3, 0, 0, 0, 0}));
  EXPECT_EQ(b.elstart[0], 1);
  EXPECT_EQ(b.elstart[1], 1);
  EXPECT_EQ(b.elstart[2], 3);
  // The set sizes are those written in the set record and are independent of the extents, here 2
  // and 1.
  EXPECT_EQ(b.setsizes[0], 11);
  EXPECT_EQ(b.setsizes[2], 13);
  EXPECT_EQ(b.ellist(1).view(), pad("c1"));
  EXPECT_EQ(b.ellist(2).view(), pad("c2"));
  EXPECT_EQ(b.ellist(3).view(), pad("r2"));
  EXPECT_EQ(b.status(3).view(), "e");
  // The data records follow.
  EXPECT_EQ(next_lead(u), "    ");

  // Version 2: names come back blank-padded.
  const int32_t w = ha_unit(golden("regional_re_v2.har"));
  ps4bfs(w, "REGIONAL", found, e);
  rdr2hav2(w, dtype, storage, 7, ndim, dims, longname, "REGIONAL", 1, 0, v2, extra, e);
  ASSERT_EQ(err(), "");
  for (int k = 0; k < 7; ++k) d(k + 1) = dims[static_cast<std::size_t>(k)];
  // Buffers of width 40 hold the longest names a version-2 header can have.
  ha::setbuffers b40(4, 40);
  ha::readsetinfo s40 = b40.args(1);
  rdhase(w, d, extra, s40, blockcount, blocksizes, nelnames, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(b40.coefname.view(), pad("REGVAL", 40));
  EXPECT_EQ(b40.setnames(1).view(), pad("REG", 40));
  EXPECT_EQ(b40.ellist(2).view(), pad("south", 40));
}

// COM and com differ only in case, so they count as one set: the three names are stored once and
// both dimensions start at position 1.
TEST_F(ReadSetInfo, MatrixOverOneKnownSetHasOneBlock) {
  setrec r;
  r.nblocks = 1;
  r.sets = {"COM", "com"};
  r.status = {"k", "k"};
  r.sizes = {0, 0};
  const std::string bytes = recdump::frame({r.bytes(), element_block({"food", "cars", "oil"})});
  const int32_t u = unit_on(bytes);
  ha::readsetinfo s = b.args(1);
  mode(u, "T", ha::seven({3, 3}), s);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(nelnames, 3);
  mode(u, "B", ha::seven({3, 3}), s);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(blockcount, 1);
  EXPECT_EQ(b.setpos[0], 1);
  EXPECT_EQ(b.setpos[1], 1);
  EXPECT_EQ(b.elstart[0], 1);
  EXPECT_EQ(b.elstart[1], 1);
  EXPECT_EQ(b.ellist(3).view(), pad("oil"));

  // Two dimensions of different sizes over the one set: refused in "T",
  // a damaged file (the user's error).
  refill(u, bytes);
  // The second dimension is compared with the extent of the first, 3 against 2, so the mismatch
  // shows before any element block is read.
  mode(u, "T", ha::seven({3, 2}), s);
  EXPECT_EQ(err(), "E-Size problem (known elements case)");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_TRUE(printed("is damaged")) << out();
}

// Each kind of dimension adds its own share to the total: the unknown REG none, the fixed COM one
// and the known TIME two, which makes 3. The start positions are therefore 0, 1 and 2.
TEST_F(ReadSetInfo, FixedAndUnknownDimensions) {
  // V(REG, COM, TIME) with REG unknown, COM fixed at food and TIME known.
  setrec r;
  r.nblocks = 1;
  r.sets = {"REG", "COM", "TIME"};
  r.status = {"u", "e", "k"};
  r.sizes = {1, 2, 3};
  r.fixed = {"food"};
  const int32_t u = unit_on(recdump::frame({r.bytes(), element_block({"t1", "t2"}), rec().t("    ").i(3)}));
  ha::readsetinfo s = b.args(1);
  mode(u, "T", ha::seven({4, 1, 2}), s);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(nelnames, 3);
  EXPECT_EQ(nfix, 1);
  EXPECT_EQ(vx::rtrim(fixnames(1)), "food");
  // The size 2 is the one from the record, although the extent of this dimension is 1.
  EXPECT_EQ(b.setsizes[1], 2);
  mode(u, "B", ha::seven({4, 1, 2}), s);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(b.elstart[0], 0);
  EXPECT_EQ(b.elstart[1], 1);
  EXPECT_EQ(b.elstart[2], 2);
  EXPECT_EQ(b.ellist(1).view(), pad("food"));
  EXPECT_EQ(b.ellist(2).view(), pad("t1"));
  EXPECT_EQ(b.ellist(3).view(), pad("t2"));
  EXPECT_EQ(blocksizes[0], 2);
  // The blocks must be used up exactly, leaving the unit at the data record appended after them.
  EXPECT_EQ(next_lead(u), "    ");
}

// In both halves the number in the last record, 77 or 78, shows that the unit stopped right after
// the header and neither short of it nor beyond.
TEST_F(ReadSetInfo, PassingOverReadsOnlyWhatItMust) {
  // No "k" set: "t" reads the set record, "b" nothing.
  setrec r;
  r.sets = {"REG"};
  r.status = {"u"};
  r.sizes = {0};
  const int32_t u = unit_on(recdump::frame({r.bytes(), rec().t("    ").i(77)}));
  ha::readsetinfo s = b.args(0);
  // Passing over takes only the number of blocks from the set record, so the extents given here
  // are not looked at.
  mode(u, "t", ha::seven({4}), s);
  mode(u, "b", ha::seven({4}), s);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(nblocks, 0);
  std::string next;
  ASSERT_EQ(vxfiles::read_record(u, next), 0);
  EXPECT_EQ(recdump::i32(next, 4), 77);

  // Two blocks passed over.
  setrec k;
  k.nblocks = 2;
  k.sets = {"A", "B"};
  k.status = {"k", "k"};
  k.sizes = {0, 0};
  refill(u, recdump::frame({k.bytes(), element_block({"a1"}), element_block({"b1", "b2"}), rec().t("    ").i(78)}));
  mode(u, "t", ha::seven({1, 2}), s);
  mode(u, "b", ha::seven({1, 2}), s);
  ASSERT_EQ(err(), "");
  ASSERT_EQ(vxfiles::read_record(u, next), 0);
  EXPECT_EQ(recdump::i32(next, 4), 78);
}

TEST_F(ReadSetInfo, RecordsThatCannotBeTrustedAreRefusedBeforeAnythingIsStored) {
  struct bad {
    std::string what;
    setrec r;
    ha::dims7 d;
    std::string modes;
    std::string message;
  };
  // Starts from a valid record with one unknown set, so that each case departs from it only in
  // what its change sets.
  auto with = [](auto change) {
    setrec r;
    r.sets = {"A"};
    r.status = {"u"};
    r.sizes = {0};
    change(r);
    return r;
  };
  // Cases with the modes "TB" get through the set record and fail at the blocks. In the short
  // record, three sets are claimed but only 21 bytes follow the element-information field, while
  // three names alone need 36, so the fault is a read error and not a bad count.
  const bad cases[] = {
      {"eight sets", with([](setrec& r) {
         r.sets.assign(8, "S");
         r.status.assign(8, "u");
         r.sizes.assign(8, 0);
       }),
       ha::seven({}), "T", "E-ACDIM problem"},
      {"negative sets", with([](setrec& r) { r.nsets = -1000; }), ha::seven({}), "T", "E-ACDIM problem"},
      {"eight fixed", with([](setrec& r) { r.fixed.assign(8, "f"); }), ha::seven({}), "T", "E-NELTRD problem"},
      {"more e than fixed", with([](setrec& r) {
         r.sets = {"A", "B"};
         r.status = {"e", "e"};
         r.sizes = {0, 0};
         r.fixed = {"f"};
       }),
       ha::seven({}), "T", "E-NELTRD problem"},
      {"letter", with([](setrec& r) { r.status = {"x"}; }), ha::seven({}), "T", "E-Unexpected RDELST x"},
      {"unknown sizes", with([](setrec& r) {
         r.sets = {"A", "a"};
         r.status = {"u", "u"};
         r.sizes = {0, 0};
       }),
       ha::seven({2, 3}), "TB", "E-Size problem (Unknown elements case)"},
      {"blocks without element information", with([](setrec& r) {
         r.eltinfo = 0;
         r.nblocks = 1;
       }),
       ha::seven({}), "TB", "E-Element blocks not as the set record says"},
      {"short record", with([](setrec& r) { r.nsets = 3; }), ha::seven({}), "T", "E-Read error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The message and the names are shared by all cases, so without this reset an earlier case's
    // text could be taken for the result of this one.
    e.fill();
    b.setnames.fill('?');
    const int32_t u = unit_on(recdump::frame({c.r.bytes()}));
    ha::readsetinfo s = b.args(1);
    for (char m : c.modes) {
      mode(u, std::string(1, m), c.d, s);
      // A "B" after a failed "T" would work on counts that were not delivered, and could replace
      // the message under test.
      if (vx::isE(e)) break;
    }
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0) << "a damaged file is the user's error";
    // Bad counts are found while the record is still in local storage, so the fill must survive.
    // The check is limited to these messages because others, such as the one for the status
    // letter, come from the walk, after the names have been stored.
    if (c.message == "E-ACDIM problem" || c.message == "E-NELTRD problem") {
      EXPECT_EQ(b.setnames(1).view(), std::string(12, '?'));
    }
  }

  // Version-2 names longer than 40 characters.
  vxbas1::haextrainfo v2 = v1;
  v2.version = 2;
  // One more than the limit of 40. The lengths are checked before the record is read, so its
  // contents play no part.
  v2.setnamelen = 41;
  e.fill();
  const int32_t u = unit_on(recdump::frame({with([](setrec&) {}).bytes()}));
  ha::readsetinfo s = b.args(1);
  mode(u, "T", ha::seven({}), s, &v2);
  EXPECT_EQ(err(), "E-Name length in set record out of range");

  // Element names of no characters where a block of them is to be read.
  vxbas1::haextrainfo v2e = v2;
  v2e.setnamelen = 12;
  // "T" accepts a length of 0 because this record has no fixed names to read with it, and it takes
  // the element count from the extent. The refusal comes in "B", when the block of the "k" set is
  // reached.
  v2e.eltnamelen = 0;
  e.fill();
  {
    const setrec known = with([](setrec& r) {
      r.status = {"k"};
      r.sizes = {2};
      r.nblocks = 1;
    });
    const int32_t uk = unit_on(recdump::frame({known.bytes(), element_block({"x", "y"})}));
    ha::readsetinfo sk = b.args(1);
    mode(uk, "T", ha::seven({2}), sk, &v2e);
    ASSERT_EQ(err(), "");
    mode(uk, "B", ha::seven({2}), sk, &v2e);
    EXPECT_EQ(err(), "E-Name length in set record out of range");
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  }

  // Capacity and mode.
  e.fill();
  // One slot fewer than the seven required, which is the caller's mistake and is found before the
  // unit is read.
  s.capacity = 6;
  mode(u, "T", ha::seven({}), s);
  EXPECT_EQ(err(), "E-DDSET problem");
  e.fill();
  // The capacity is still 6 here; the message is about the mode because the mode is examined
  // first.
  mode(u, "X", ha::seven({}), s);
  EXPECT_EQ(err(), "E-Unexpected HMTORD");
}

}  // namespace
