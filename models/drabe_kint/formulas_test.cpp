// drabe_kint's formulas s00001 to s00019 on small sets of the test's own:
// the split positions and the sets on either side of them, block 2's
// values on one fixture that keeps every subset relation of the model,
// the shares, empty sets and the first element of an empty set.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "command_file/zgbas1.h"
#include "drabe_kint_fixture.h"
#include "header_arrays/file_opening.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgincf.h"
#include "models/drabe_kint/blocks.h"
#include "models/drabe_kint/coefficients.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "statements/coefficient_store.h"
#include "statements/grow_arrays.h"

namespace {

class formulas : public drabe_kint_test::recorded {
 protected:
  int32_t used = 0;  // entries of the subset maps taken

  void SetUp() override {
    recorded::SetUp();
    for (int32_t s = 1; s <= kxinc5::st.numst; ++s) kxinc5::st.ssz(s) = 1;
    zgincf::st.value = 0.5f;
  }
  void TearDown() override {
    std::feclearexcept(FE_ALL_EXCEPT);
    recorded::TearDown();
  }
  static void sizes(std::initializer_list<std::pair<int32_t, int32_t>> s) {
    for (const auto& [set, n] : s) kxinc5::st.ssz(set) = n;
  }
  // The map of subset SSNO: the positions of its small set's elements.
  void map(int32_t ssno, std::vector<int32_t> at) {
    const auto n = static_cast<int32_t>(at.size());
    zgincp(used + std::max(n, 1), kxinc6::st.dssmp, "DSSMP", e);
    kxinc5::st.ssmpst(ssno) = used + 1;
    for (int32_t k = 0; k < n; ++k) kxinc6::st.ssmp(used + 1 + k) = at[static_cast<std::size_t>(k)];
    used += std::max(n, 1);
    zgtpsi::st.nssmp() = used;
  }
  void alloc(std::initializer_list<int32_t> cs) {
    for (int32_t c : cs) ssal1c(c);
    ASSERT_EQ(err(), "");
  }
  // Runs formula routine F as its block would.
  void run(void (*f)(vx::model_context&, char, vx::fstr)) { f(cx, 'y', e); }
  static vx::table_store& st() { return drabe_kint_c1::st.store; }
  static std::vector<int32_t> flags(int32_t ssno, int32_t n) {
    const int32_t* p = kxinc6::st.ssmp.data() + kxinc5::st.ssmpst(ssno) - 1;
    return {p, p + n};
  }
};

// SplitPos is the sum of the positions of set 9's elements in set 3;
// OLDCOMA and OLDCOMB flag the elements strictly below and above it.  The
// same over set 8 for SplitPos1, OLDCOMA1 and OLDCOMB1.
TEST_F(formulas, SplitPositions) {
  struct row {
    std::vector<int32_t> positions;
    int32_t split;
    std::vector<int32_t> below, above;
  };
  const std::vector<row> rows = {
      {{3}, 3, {1, 1, 0, 0, 0}, {0, 0, 0, 1, 1}},    {{1}, 1, {0, 0, 0, 0, 0}, {0, 1, 1, 1, 1}},
      {{5}, 5, {1, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},    {{}, 0, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}},
      {{2, 3}, 5, {1, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
  };
  zgprei::st.prelim() = 1;
  zgtpsi::st.prelimsets() = 1;
  for (const bool second : {false, true}) {
    for (const row& r : rows) {
      SCOPED_TRACE(std::to_string(r.split) + (second ? " over set 8" : " over set 3"));
      drabe_kint_c1::reset();
      sizes({{3, 5}, {8, 5}, {9, static_cast<int32_t>(r.positions.size())}});
      alloc({1, 2});
      map(second ? 2 : 1, r.positions);
      run(second ? drabe_kint::s00004 : drabe_kint::s00001);
      ASSERT_EQ(err(), "") << out();
      EXPECT_EQ(st().integer_data(second ? 2 : 1)[0], r.split);
      run(second ? drabe_kint::s00005 : drabe_kint::s00002);
      ASSERT_EQ(err(), "") << out();
      EXPECT_EQ(kxinc5::st.ssmpst(second ? 13 : 3), used + 1);
      EXPECT_EQ(flags(second ? 13 : 3, 5), r.below);
      run(second ? drabe_kint::s00006 : drabe_kint::s00003);
      ASSERT_EQ(err(), "") << out();
      EXPECT_EQ(flags(second ? 14 : 4, 5), r.above);
    }
  }
}

// With statement 22's do-flag "n", SplitPos keeps its value and OLDCOMA is
// built from it.
TEST_F(formulas, SplitPosKeptWhenNotDone) {
  zgprei::st.prelim() = 1;
  zgtpsi::st.prelimsets() = 1;
  sizes({{3, 5}, {9, 1}});
  alloc({1});
  map(1, {3});
  st().integer_data(1)[0] = 4;
  kxinc5::st.doig(22).set("n");
  vx::run_block(cx, drabe_kint::block1.subspan(23, 2), "M00001", e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(calls, (std::vector<std::string>{"fm 0", "grow", "fm 24"}));
  EXPECT_EQ(st().integer_data(1)[0], 4);
  EXPECT_EQ(flags(3, 5), (std::vector<int32_t>{1, 1, 1, 0, 0}));
}

// Block 2's formulas on sets of 1 to 5 elements whose maps keep every
// subset relation: set 3 and set 8 (a, b, c) split at b, set 10 (n1, n2)
// the new elements, set 16 placed in set 19 so that its first element
// falls where set 21's does (the later formula's value stands) and set
// 20's second element is reached by no formula (it keeps the fill).
class block2_values : public formulas {
 protected:
  void SetUp() override {
    formulas::SetUp();
    sizes({{1, 2},  {3, 3},  {8, 3},  {10, 2}, {13, 3}, {14, 4}, {15, 2}, {16, 2}, {19, 3}, {20, 4}, {21, 2},
           {22, 1}, {23, 5}, {24, 2}, {25, 3}, {26, 2}, {27, 1}, {28, 1}, {29, 1}, {30, 1}, {31, 1}});
    map(6, {2, 3});
    map(7, {1, 2, 3});
    map(10, {1, 3});
    map(11, {1, 4});
    map(12, {1, 2});
    map(16, {1, 3});
    map(17, {1, 2, 3});
    map(19, {1, 3});
    map(20, {1, 4});
    map(21, {2});
    map(22, {1, 3, 4, 5});
    map(23, {2, 3});
    map(24, {2});
    map(25, {2});
    map(26, {2});
    map(27, {1});
    map(28, {2});
    map(29, {2});
    alloc({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    put(3, {1, 1}, 1);
    put(3, {2, 1}, 3);
    // c5(a, b, c, 1, 2) at the places that NATd (b 2) and NATi (b 1) read.
    const float natd[4][2] = {{1, 3}, {2, 6}, {0, 0}, {-1, -3}};
    const float nati[4][2] = {{4, 4}, {3, 5}, {1, 1}, {8, 8}};
    const int32_t a[4] = {1, 3, 4, 5};
    for (int32_t e = 0; e < 4; ++e)
      for (int32_t j = 0; j < 2; ++j) {
        at(5, {a[e], 2, j + 2, 1, 2}) = natd[e][j];
        at(5, {a[e], 1, j + 2, 1, 2}) = nati[e][j];
      }
    for (int32_t r = 1; r <= 2; ++r)
      for (int32_t y = 1; y <= 3; ++y) {
        at(14, {y, r}) = static_cast<float>(10 * r + y);
        for (int32_t x = 1; x <= 3; ++x) at(12, {x, y, r}) = static_cast<float>(100 * r + 10 * y + x);
      }
  }
  void all_formulas() {
    for (auto f : {drabe_kint::s00007, drabe_kint::s00008, drabe_kint::s00009, drabe_kint::s00010, drabe_kint::s00011,
                   drabe_kint::s00012, drabe_kint::s00013, drabe_kint::s00014, drabe_kint::s00015, drabe_kint::s00016,
                   drabe_kint::s00017, drabe_kint::s00018, drabe_kint::s00019}) {
      run(f);
      ASSERT_EQ(err(), "") << out();
    }
  }
  // The values of coefficient C, in storage order.
  static std::vector<float> values(int32_t c) { return all(c); }
};

TEST_F(block2_values, ValuesWorkedOutByHand) {
  all_formulas();
  const float o = 0.5f;                                    // the fill
  EXPECT_EQ(values(4), (std::vector<float>{o, o, 1, 3}));  // GWH(n, r)
  EXPECT_EQ(at(6, {1, 2, 2, 2, 2}), 1.0f);                 // NATIONAL = c5 at set 27's place in set 1
  EXPECT_EQ(at(6, {5, 1, 3, 2, 2}), 8.0f);
  EXPECT_EQ(at(6, {1, 2, 2, 1, 2}), o);  // set 1's first element is not in set 27
  // NATd(e, j, r), NATi(e, j, r): r 1 reads NATIONAL where nothing was
  // written.
  EXPECT_EQ(values(7), (std::vector<float>{o, o, o, o, o, o, o, o, 1, 2, 0, -1, 3, 6, 0, -3}));
  EXPECT_EQ(values(8), (std::vector<float>{o, o, o, o, o, o, o, o, 4, 3, 1, 8, 4, 5, 1, 8}));
  // The shares: sums 4, 8, 0 and -4 over set 10; 8 four times.
  const std::vector<float> snatd = values(9);
  EXPECT_EQ(std::vector<float>(snatd.begin() + 8, snatd.end()),
            (std::vector<float>{0.25f, 0.25f, 0, -0.0f, 0.75f, 0.75f, 0, -0.0f}));
  EXPECT_TRUE(std::signbit(snatd[11]));
  EXPECT_FALSE(std::signbit(snatd[10]));
  EXPECT_EQ(std::vector<float>(snatd.begin(), snatd.begin() + 8), std::vector<float>(8, 0.5f));
  const std::vector<float> snati = values(10);
  EXPECT_EQ(std::vector<float>(snati.begin() + 8, snati.end()),
            (std::vector<float>{0.5f, 0.375f, 0.5f, 0.5f, 0.5f, 0.625f, 0.5f, 0.5f}));
  EXPECT_EQ(values(11), (std::vector<float>{o, o, 0.25f, 0.75f}));  // sGWH
  // EDF(e, j, r): rows 1 and 3 of the copy overwritten by the fill from
  // set 16, row 2 untouched.
  const std::vector<float> r1 = {56, o, 56, 113, 30.5f, o, 30.5f, 61.5f, 30.5f, o, 30.5f, 61.5f, 66, o, 66, 133};
  const std::vector<float> r2 = {53, o, 159, 213, 13.875f, o, 0, -0.0f, 41.625f, o, 0, -0.0f, 58, o, 174, 233};
  std::vector<float> edf = r1;
  edf.insert(edf.end(), r2.begin(), r2.end());
  EXPECT_EQ(values(13), edf);
  EXPECT_EQ(values(15), (std::vector<float>{6, o, 6, 13, 5.5f, o, 16.5f, 23}));  // EDG(e, r)
}

// An empty set 16 leaves what s00007, s00013, s00015, s00017 and s00019
// write unchanged; an empty set 1 every formula of the block.
TEST_F(block2_values, EmptySets) {
  struct row {
    int32_t set;
    std::vector<void (*)(vx::model_context&, char, vx::fstr)> unchanged;
    std::vector<int32_t> coefs;
  };
  using namespace drabe_kint;
  const std::vector<row> rows = {
      {16, {s00007, s00013, s00015, s00017, s00019}, {4, 11, 13, 15}},
      {1,
       {s00007, s00008, s00009, s00010, s00011, s00012, s00013, s00014, s00015, s00016, s00017, s00018, s00019},
       {4, 6, 7, 8, 9, 10, 11, 13, 15}},
  };
  for (const row& x : rows) {
    SCOPED_TRACE(x.set);
    drabe_kint_c1::reset();
    const int32_t keep = kxinc5::st.ssz(x.set);
    kxinc5::st.ssz(x.set) = 0;
    if (x.set == 1) kxinc5::st.ssz(22) = kxinc5::st.ssz(27) = 0;  // subsets of set 1
    alloc({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    for (int32_t c : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
      const std::size_t n = values(c).size();
      for (std::size_t k = 0; k < n; ++k) st().real_data(c)[k] = static_cast<float>(k + 2);
    }
    std::vector<std::vector<float>> before;
    for (int32_t c : x.coefs) before.push_back(values(c));
    for (auto f : x.unchanged) {
      run(f);
      ASSERT_EQ(err(), "") << out();
    }
    for (std::size_t k = 0; k < x.coefs.size(); ++k) EXPECT_EQ(values(x.coefs[k]), before[k]) << x.coefs[k];
    kxinc5::st.ssz(x.set) = keep;
    kxinc5::st.ssz(22) = kxinc5::st.ssz(27) = 1;
  }
}

// Element 1 of an empty set 28, 29, 30 or 31: the first formula that uses
// it refuses with its own trace and the block's; with the formula's loops
// empty there is nothing to refuse.
TEST_F(block2_values, FirstElementOfAnEmptySet) {
  struct row {
    int32_t set;
    std::string trace;
    void (*f)(vx::model_context&, char, vx::fstr);
    int32_t loop_set;  // a set of the formula's loops
  };
  using namespace drabe_kint;
  for (const row& x : std::vector<row>{{28, "S00009", s00009, 20},
                                       {29, "S00009", s00009, 10},
                                       {30, "S00010", s00010, 1},
                                       {31, "S00015", s00015, 16}}) {
    SCOPED_TRACE(x.set);
    clean();
    kxinc5::st.ssz(x.set) = 0;
    calls.clear();
    pass(0);
    vx::run_block(cx, drabe_kint::block2, "M00002", e);
    EXPECT_EQ(err(), "E-Empty set in formula");
    const std::vector<std::string> t = trace();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(t.end() - 2, t.end()), (std::vector<std::string>{x.trace, "M00002"})) << out();
    // With a set of its loops empty the formula stores nothing and refuses
    // nothing.
    clean();
    const int32_t keep = kxinc5::st.ssz(x.loop_set);
    kxinc5::st.ssz(x.loop_set) = 0;
    drabe_kint_c1::reset();
    alloc({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    run(x.f);
    EXPECT_EQ(err(), "") << out();
    kxinc5::st.ssz(x.loop_set) = keep;
    kxinc5::st.ssz(x.set) = 1;
    drabe_kint_c1::reset();
    alloc({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  }
}

// The shares, on sNATd over a set 10 of two elements: S > 0 gives the
// reciprocal times the element (which can differ from the quotient in the
// last bit); S 0, negative or NaN gives 0 times the element, never an
// arithmetic error.
TEST_F(formulas, Shares) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct row {
    float x1, x2;
    float s1, s2;
  };
  // 5/6 rounds to 0x1.aaaaaap-1; (1/6) * 5 to 0x1.aaaaacp-1.
  const std::vector<row> rows = {
      {5, 1, 0x1.aaaaacp-1f, 0x1.555556p-3f},
      {0, 0, 0, 0},
      {-3, 1, -0.0f, 0},
      {nan, 1, nan, 0},
  };
  sizes({{10, 2}});
  alloc({7, 9});
  for (const row& x : rows) {
    SCOPED_TRACE(x.x1);
    clean();
    st().real_data(7)[0] = x.x1;
    st().real_data(7)[1] = x.x2;
    vx::run_block(cx, drabe_kint::block2.subspan(24, 1), "M00002", e);
    ASSERT_EQ(err(), "") << out();
    const float* v = st().real_data(9);
    if (std::isnan(x.s1))
      EXPECT_TRUE(std::isnan(v[0]));
    else
      EXPECT_EQ(v[0], x.s1);
    EXPECT_EQ(std::signbit(v[0]), std::signbit(x.s1));
    EXPECT_EQ(v[1], x.s2);
    EXPECT_FALSE(printed("Arithmetic"));
  }
  EXPECT_NE(0x1.aaaaacp-1f, 5.0f / 6.0f);
}

// A positive sum whose reciprocal overflows is an arithmetic problem after
// the formula: an error with the formula's and the block's traces when
// problems are fatal, a warning that lets the block go on otherwise.
TEST_F(formulas, ShareWhoseReciprocalOverflows) {
  sizes({{10, 2}});
  alloc({7, 8, 9, 10});
  // The report reads the formula's record group and writes the values of
  // NATd to the assert-arith-fail file, its sets as SET statements without
  // element names would have left them.
  for (const int32_t s : {1, 10, 20}) kxinc5::st.stelst(s).set("u");
  axgen::seqfile g;
  for (const std::string& r : d.group_of(90).records) g.put(axgen::rec{r});
  rv.axsun = auxtest::open_bytes("s00011.axs", g.bytes, false, e);
  vxstore::use(&st());
  zgbas1::st.iszgprog = 1;
  zgbas1::st.assertfailfilename = "d-assert-arith-fail.har";
  int32_t ok = 0;
  vxunit("new", zgbas1::st.assertfailunit, e);
  opflpn(zgbas1::st.assertfailunit, "d-assert-arith-fail.har", "new", "header", ok, e);
  ASSERT_EQ(err(), "");
  for (const int32_t fatal : {0, 1}) {
    SCOPED_TRACE(fatal);
    clean();
    calls.clear();
    vxbas1::st.arithmeticproblemfatal = fatal;
    st().real_data(7)[0] = 1e-39f;
    st().real_data(7)[1] = 0;
    vx::run_block(cx, drabe_kint::block2.subspan(24, 2), "M00002", e);
    if (fatal == 0) {
      EXPECT_TRUE(err().starts_with("W-Arithmetic problem")) << err();
      EXPECT_EQ(calls, (std::vector<std::string>{"fm 90", "fm 92"}));
    } else {
      EXPECT_EQ(err(), "E-Arithmetic error") << out();
      const std::vector<std::string> t = trace();
      ASSERT_GE(t.size(), 2u) << out();
      EXPECT_EQ(std::vector<std::string>(t.end() - 2, t.end()), (std::vector<std::string>{"S00011", "M00002"}));
      EXPECT_EQ(calls, std::vector<std::string>{});
    }
    std::feclearexcept(FE_ALL_EXCEPT);
  }
}

}  // namespace
