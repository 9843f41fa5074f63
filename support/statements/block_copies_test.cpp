/*
 * Exercises the block copies on small arrays whose values equal their storage position, so a
 * gathered value tells where it came from. Requests are built by req, run through the fixture's
 * copy against one shared pair of index tables, and judged by the work vector, the array and the
 * error text. Accepted requests are gathered and scattered back, while refused ones must leave
 * both sides as they were.
 */
#include "statements/block_copies.h"

#include <numeric>
#include <string>
#include <vector>

#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

// A block copy request over an array of declared extents D (values 1, 2, ...
// in storage order).  The subset maps: a set of 5 elements with a subset
// MID = {1, 3, 5} (map at SSMP 1..3, offset 0) and, inside MID, a subset
// IN = {2, 3} of MID (map at SSMP 4..5, offset 3); intertemporal subsets 1
// and 2 with offsets 0 and 1.
struct request {
  ha::dims7 n, d, s, c;
  std::vector<int32_t> chain;
  int32_t nw;
  std::string act, wname;
};

// The defaults suit an accepted gather: no chain, a capacity of 100 that matches the work vectors
// used with them, and a named work vector.
request req(const ha::dims7& n, const ha::dims7& d, const ha::dims7& s, const ha::dims7& c,
            std::vector<int32_t> chain = {}, int32_t nw = 100, std::string act = "f", std::string wname = "DWA") {
  return request{n, d, s, c, std::move(chain), nw, std::move(act), std::move(wname)};
}

// Subset-chain counts: those given, the rest 0.
ha::dims7 counts(std::initializer_list<int32_t> v) {
  // Unlisted dimensions need 0 here, because a count of 0 takes the dimension without any map or
  // offset.
  ha::dims7 c;
  c.fill(0);
  int k = 1;
  for (int32_t x : v) c(k++) = x;
  return c;
}

// Both tables are shared by the real-array tests. Chain entries in the requests are offsets into
// ssmp (positive counts) or 1-based indexes into ssios (negative counts), so changing a value here
// changes the expected results.
const std::vector<int32_t> ssmp{1, 3, 5, 2, 3};
const std::vector<int32_t> ssios{0, 1};

int64_t size_of(const ha::dims7& d) {
  int64_t n = 1;
  for (int k = 1; k <= 7; ++k) n *= d(k);
  return n;
}

// Element j in storage order, counted from 1, holds j. No element is 0 or -1, which leaves those
// values free as marks for untouched places.
std::vector<float> counting(const ha::dims7& d) {
  std::vector<float> a(static_cast<std::size_t>(size_of(d)));
  std::iota(a.begin(), a.end(), 1.0f);
  return a;
}

class block_copies : public vxtest::fresh {
 protected:
  // Passes the real table sizes, so the limits the routine enforces are the true ends of ssmp and
  // ssios.
  void copy(const request& r, std::vector<float>& work, std::vector<float>& big) {
    zgtrss(r.act, r.nw, r.wname, work, r.n, r.d, big, r.s, static_cast<int32_t>(ssmp.size()), ssmp, r.c, 0, r.chain,
           static_cast<int32_t>(ssios.size()), ssios, e);
  }
};

TEST_F(block_copies, GatherThenScatterRestoresTheBlock) {
  // An empty gathered list skips the comparison of the work vector. For the single element (2, 3,
  // 2) of a 3x4x2 array the offset is 1 + 2*3 + 1*12 = 19, hence the value 20.
  struct {
    const char* what;
    request r;
    std::vector<float> gathered;
  } cases[] = {
      {"whole 3x4", req(ha::seven({3, 4}), ha::seven({3, 4}), ha::seven({}), counts({})), {}},
      {"column 3", req(ha::seven({3, 1}), ha::seven({3, 4}), ha::seven({1, 3}), counts({})), {7, 8, 9}},
      {"one element", req(ha::seven({1, 1, 1}), ha::seven({3, 4, 2}), ha::seven({2, 3, 2}), counts({})), {20}},
      // Dimension 1 through IN inside MID: IN's map first, then MID's.
      {"subset of a subset",
       req(ha::seven({2, 2}), ha::seven({5, 2}), ha::seven({}), counts({2}), {3, 0}),
       {3, 5, 8, 10}},
      // Dimension 2 over intertemporal subsets 1 and 2: positions shifted by 0 + 1.
      {"intertemporal",
       req(ha::seven({2, 2}), ha::seven({2, 3}), ha::seven({}), counts({0, -2}), {1, 2}),
       {3, 4, 5, 6}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> original = counting(c.r.d);
    std::vector<float> big = original, work(100, -1);
    copy(c.r, work, big);
    ASSERT_EQ(err(), "");
    int64_t t = 1;
    for (int k = 1; k <= 7; ++k) t *= c.r.n(k);
    if (!c.gathered.empty()) {
      EXPECT_EQ(std::vector<float>(work.begin(), work.begin() + t), c.gathered);
    }
    // The place just after the block still holds its fill value, so the gather wrote no more than
    // T elements there.
    EXPECT_EQ(work[static_cast<std::size_t>(t)], -1);
    // Scatter into an array of zeros: the block comes back, nothing else.
    std::vector<float> back(big.size(), 0.0f);
    request to = c.r;
    to.act = "t";
    copy(to, work, back);
    ASSERT_EQ(err(), "");
    int64_t placed = 0;
    for (std::size_t j = 0; j < back.size(); ++j) {
      // The counting values start at 1, so a 0 can only be a place the scatter did not fill.
      if (back[j] == 0.0f) continue;
      EXPECT_EQ(back[j], original[j]) << j;
      ++placed;
    }
    // Equality with T also shows that no two block positions landed on the same array element.
    EXPECT_EQ(placed, t);
  }
}

TEST_F(block_copies, IntegerArrays) {
  std::vector<int32_t> big{1, 2, 3, 4, 5, 6}, work(3, 0);
  // Row 2 of a 2x3 array: the offsets are 1, 3 and 5, giving 2, 4 and 6. With all counts 0 no
  // table is consulted, so the empty spans are enough.
  const ha::dims7 n = ha::seven({1, 3}), d = ha::seven({2, 3}), s = ha::seven({2}), c = counts({});
  zgtiss("f", 3, "DIWA", work, n, d, big, s, 0, {}, c, 0, {}, 0, {}, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(work, (std::vector<int32_t>{2, 4, 6}));
  // Changed values make the write back visible; without them the scatter would leave the array
  // equal to its start.
  for (auto& w : work) w *= 10;
  zgtiss("t", 3, "DIWA", work, n, d, big, s, 0, {}, c, 0, {}, 0, {}, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(big, (std::vector<int32_t>{1, 20, 3, 40, 5, 60}));
}

TEST_F(block_copies, ZeroExtentCopiesNothing) {
  std::vector<float> big = counting(ha::seven({3, 4})), work;
  request r = req(ha::seven({3, 0}), ha::seven({3, 4}), ha::seven({}), counts({}));
  // T is 0, so a capacity of 0 and an empty work vector both suffice.
  r.nw = 0;
  copy(r, work, big);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(big, counting(ha::seven({3, 4})));
}

TEST_F(block_copies, RefusedBeforeAnyCopy) {
  const ha::dims7 d = ha::seven({5, 2});
  // Each row fails at one particular check. Start 2 with extent 3 ends at 4, inside the extent 5,
  // and so reaches the later start rule. Chain entry 3 sends position 3 to SSMP(6), past its 5
  // entries.
  struct {
    const char* what;
    request r;
    std::string message;
  } cases[] = {
      {"work too small, named", req(ha::seven({5, 2}), d, ha::seven({}), counts({}), {}, 9, "f", "DWA"),
       "E-Parameter value problem"},
      {"work too small, into the array", req(ha::seven({5, 2}), d, ha::seven({}), counts({}), {}, 9, "t", "DWA"),
       "E-DSVECT problem"},
      {"work too small, no name", req(ha::seven({5, 2}), d, ha::seven({}), counts({}), {}, 9, "f", "?"),
       "E-DSVECT problem"},
      {"past the declared extent", req(ha::seven({1, 2}), d, ha::seven({1, 2}), counts({})), "E-BS,N,BD problem"},
      {"start 2 with extent 3", req(ha::seven({3, 1}), d, ha::seven({2}), counts({})), "E-BS,N problem"},
      {"action letter", req(ha::seven({5, 2}), d, ha::seven({}), counts({}), {}, 100, "x"), "E-ACT problem"},
      // Positions that the maps would take outside the array or the tables.
      {"map entry beyond SSMP", req(ha::seven({3}), d, ha::seven({}), counts({1}), {3}), "E-BS,N,BD problem"},
      {"mapped position beyond D", req(ha::seven({3}), ha::seven({4, 2}), ha::seven({}), counts({1}), {0}),
       "E-BS,N,BD problem"},
      {"subset number beyond the tables", req(ha::seven({1, 2}), d, ha::seven({}), counts({0, -1}), {3}),
       "E-BS,N,BD problem"},
      {"offset beyond D", req(ha::seven({1, 2}), d, ha::seven({}), counts({0, -1}), {2}), "E-BS,N,BD problem"},
      {"chain shorter than its counts", req(ha::seven({2, 2}), d, ha::seven({}), counts({2}), {3}),
       "E-BS,N,BD problem"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    e.fill();
    term.clear();
    // The flag is cleared for each row, so the 1 expected below comes from that row's own refusal.
    vxbas1::st.vxinternalerroroccurred = 0;
    const std::vector<float> original = counting(c.r.d);
    std::vector<float> big = original, work(100, -1);
    copy(c.r, work, big);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGTRSS)"), std::string::npos);
    // Comparing both sides covers the two directions, since the rows include gathers and a
    // scatter.
    EXPECT_EQ(big, original);
    EXPECT_EQ(work, std::vector<float>(100, -1));
  }
  // The shortage report names the work vector.
  e.fill();
  term.clear();
  std::vector<float> big = counting(d), work(100, -1);
  // The first row has capacity 9 for a 5x2 block, hence the 9 and 10 in the message.
  copy(cases[0].r, work, big);
  EXPECT_NE(out().find("(Parameter problem with 'DWA'.)"), std::string::npos) << out();
  EXPECT_NE(out().find("(Current value is 9 but should be at least 10.)"), std::string::npos) << out();
}

}  // namespace
