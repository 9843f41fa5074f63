// tunderal's formulas s00001 to s00017 on small sets of the test's own:
// DEFSHR, the trade split on one table of sets of different sizes, the
// row, column and cross totals of the read data and of the weights (the
// inner sum of a double sum finished first), empty sets, and the division
// of the weights by their totals with the zero-divide default and the
// Arithmetic error report of a nonzero weight over a zero total;
// NATIONAL1's five formulas and the copies of its blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "command_file/zgbas1.h"
#include "header_arrays/file_opening.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgincf.h"
#include "models/tunderal/blocks.h"
#include "models/tunderal/coefficients.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "statement_records/aritherror.h"
#include "statements/coefficient_store.h"
#include "statements/grow_arrays.h"
#include "tunderal_fixture.h"

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
using fm = void (*)(vx::model_context&, char, vx::fstr);

class formulas : public tunderal_test::recorded {
 protected:
  int32_t used = 0;  // entries of the subset maps taken
  int32_t groups = 0;

  void SetUp() override {
    recorded::SetUp();
    for (int32_t s = 1; s <= kxinc5::st.numst; ++s) kxinc5::st.ssz(s) = s <= 2 ? 2 : 1;
    zgincf::st.value = 5.0f;
  }
  void TearDown() override {
    std::feclearexcept(FE_ALL_EXCEPT);
    if (zgbas1::st.assertfailunit != 0) {
      clseq(zgbas1::st.assertfailunit, "keep", e);
      vxunit("end", zgbas1::st.assertfailunit, e);
    }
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
  }
  void alloc(std::initializer_list<int32_t> cs) {
    for (int32_t c : cs) ssal1c(c);
    ASSERT_EQ(err(), "");
  }
  void run(fm f, char doflag = 'y') { f(cx, doflag, e); }
  static vx::table_store& st() { return tunderal_c1::st.store; }
  bool named = false;
  // Element names for the active indices of the report: the
  // description's, and made-up ones past them.
  void name_elements() {
    named = true;
    int32_t total = 0;
    for (int32_t s = 1; s <= kxinc5::st.numst; ++s)
      total += std::max<int32_t>(kxinc5::st.ssz(s),
                                 static_cast<int32_t>(d.sets[static_cast<std::size_t>(s - 1)].elements.size()));
    kxinc3::allel("p", total, e);
    kxinc3::st.mmel = total;
    int32_t at = 1;
    for (int32_t s = 1; s <= kxinc5::st.numst; ++s) {
      const std::vector<std::string>& names = d.sets[static_cast<std::size_t>(s - 1)].elements;
      kxinc5::st.elad(s) = at;
      kxinc5::st.stelst(s).set("k");
      const int32_t n = std::max<int32_t>(kxinc5::st.ssz(s), static_cast<int32_t>(names.size()));
      for (int32_t k = 1; k <= n; ++k)
        kxinc3::st.stel(at++).set(k <= static_cast<int32_t>(names.size()) ? names[static_cast<std::size_t>(k - 1)]
                                                                          : "e" + std::to_string(k));
    }
  }
  // What the Arithmetic error report reads: the record group of formula
  // STATEMENT on the Auxiliary Statement unit and the assert-arith-fail
  // file for the values of its coefficients.
  void report_of(int32_t statement) {
    if (!named) name_elements();
    axgen::seqfile g;
    for (const std::string& r : d.group_of(statement).records) g.put(axgen::rec{r});
    rv.axsun = auxtest::open_bytes("f" + std::to_string(++groups) + ".axs", g.bytes, false, e);
    vxstore::use(&st());
    zgbas1::st.iszgprog = 1;
    if (zgbas1::st.assertfailunit == 0) {
      zgbas1::st.assertfailfilename = "t-assert-arith-fail.har";
      int32_t ok = 0;
      vxunit("new", zgbas1::st.assertfailunit, e);
      opflpn(zgbas1::st.assertfailunit, "t-assert-arith-fail.har", "new", "header", ok, e);
    }
    ASSERT_EQ(err(), "");
  }
};

// DEFSHR = 1/|set 10|: 1/3 rounds to 0.33333334; the division count is
// never printed when nothing was divided by zero, with echo or without.
TEST_F(formulas, Defshr) {
  sizes({{10, 3}});
  alloc({3});
  for (const int32_t echo : {0, 1}) {
    SCOPED_TRACE(echo);
    clean();
    kxinc1::st.echo1 = echo;
    run(tunderal::s00001);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(st().real_data(3)[0], 0.33333334f);
    EXPECT_FALSE(printed("ZERO DIVIDED"));
    EXPECT_EQ(calls.back(), "fm 40");
  }
}

// Set 10 empty: DEFSHR becomes 1 and the constant 1 over 0 is reported as
// a division by zero, with no active index; the block stops there.
TEST_F(formulas, DefshrOfAnEmptySet) {
  sizes({{10, 0}});
  alloc({3});
  report_of(40);
  vx::run_block(cx, tunderal::block1.subspan(52, 3), "M00001", e);
  EXPECT_EQ(err(), "E-Division by zero") << out();
  EXPECT_TRUE(printed("Division by zero when this is not allowed")) << out();
  EXPECT_EQ(trace(), (std::vector<std::string>{"ZGIER", "S00001", "M00001"})) << out();
  EXPECT_EQ(st().real_data(3)[0], 1.0f);
  const aritherror::state& a = aritherror::st;
  EXPECT_EQ(a.errordivno, 1);
  EXPECT_EQ(a.numactiveind, 0);
  EXPECT_EQ(a.errorrval1, 1.0f);
  EXPECT_EQ(a.errorrval2, 0.0f);
  EXPECT_EQ(calls, std::vector<std::string>{});
}

// The trade split on one table: set 3 of 2, set 6 of 4, set 7 of 2, set 8
// of 2, set 10 of 3, set 13 of 2, set 15 of 6.  σ1 = (2, 4) in set 6, σ2 =
// (1, 3) in set 6, σ3 = (5, 2) in set 15, σ5 = (4, 2, 6) in set 15: position
// 2 of set 15 is reached by both, 1 and 3 by neither.
class trade : public formulas {
 protected:
  void SetUp() override {
    formulas::SetUp();
    sizes({{3, 2}, {6, 4}, {7, 2}, {8, 2}, {10, 3}, {13, 2}, {15, 6}});
    map(1, {2, 4});
    map(2, {1, 3});
    map(3, {5, 2});
    map(5, {4, 2, 6});
    alloc({2, 4, 5, 6, 7, 8});
    for (int32_t t = 1; t <= 2; ++t)
      for (int32_t f = 1; f <= 2; ++f)
        for (int32_t x = 1; x <= 2; ++x) {
          for (int32_t k = 1; k <= 4; ++k) at(2, {x, k, f, t}) = static_cast<float>(1000 * x + 100 * k + 10 * f + t);
          for (int32_t n = 1; n <= 3; ++n) at(4, {x, n, f, t}) = static_cast<float>(n + x) / 7.0f;
        }
    // Totals of 0 (all zero weights, and weights cancelling), below 0 and
    // NaN.
    for (int32_t n = 1; n <= 3; ++n) {
      at(4, {1, n, 1, 1}) = 0.0f;
      at(4, {2, n, 1, 1}) = -static_cast<float>(n);
    }
    at(4, {1, 1, 2, 1}) = nan;
    at(4, {2, 1, 2, 1}) = 0.5f;
    at(4, {2, 2, 2, 1}) = -0.5f;
    at(4, {2, 3, 2, 1}) = 0.0f;
  }
};

TEST_F(trade, Split) {
  std::vector<float> read(static_cast<std::size_t>(2 * 3 * 2 * 2));
  std::copy_n(st().real_data(4), read.size(), read.begin());
  for (const fm f : {tunderal::s00002, tunderal::s00003, tunderal::s00004, tunderal::s00005, tunderal::s00006,
                     tunderal::s00007, tunderal::s00008}) {
    run(f);
    ASSERT_EQ(err(), "") << out();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"fm 44", "fm 49", "fm 50", "fm 52", "fm 53", "fm 54", "fm 57"}));
  EXPECT_FALSE(printed("Arithmetic"));
  for (int32_t t = 1; t <= 2; ++t)
    for (int32_t f = 1; f <= 2; ++f)
      for (int32_t x = 1; x <= 2; ++x) {
        SCOPED_TRACE(std::to_string(x) + std::to_string(f) + std::to_string(t));
        const float org = at(5, {x, f, t});
        EXPECT_EQ(org, at(2, {x, 2, f, t}) + at(2, {x, 4, f, t}));
        const float tot = at(7, {x, f, t});
        // Only the positive totals (t = 2) divide; at t = 1 they are 0
        // (all weights 0, or cancelling), below 0, or NaN.
        const bool positive = std::isgreater(tot, 0.0f);
        EXPECT_EQ(positive, t == 2) << tot;
        float sum = 0.0f;
        for (int32_t n = 1; n <= 3; ++n) {
          const float w = at(4, {x, n, f, t});
          const float was = read[static_cast<std::size_t>((x - 1) + 2 * ((n - 1) + 3 * ((f - 1) + 2 * (t - 1))))];
          if (positive)
            EXPECT_EQ(w, was / tot);
          else if (std::isnan(was))
            EXPECT_TRUE(std::isnan(w));
          else
            EXPECT_EQ(w, was);
          sum += w;
          // σ5 positions: the weight times ORGTRADE, and NEWTRADE the same.
          const int32_t j = n == 1 ? 4 : n == 2 ? 2 : 6;
          const float want = w * org;
          if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(at(6, {x, j, f, t})));
            EXPECT_TRUE(std::isnan(at(8, {x, n, f, t})));
          } else {
            EXPECT_EQ(at(6, {x, j, f, t}), want);
            EXPECT_EQ(at(8, {x, n, f, t}), want);
          }
        }
        if (positive) {
          EXPECT_NEAR(sum, 1.0f, 1e-6f);
        }
        // σ3 position 5 holds C2 at σ2 position 1; position 2 went to
        // s00007; 1 and 3 keep 42.
        EXPECT_EQ(at(6, {x, 5, f, t}), at(2, {x, 1, f, t}));
        EXPECT_EQ(at(6, {x, 1, f, t}), 42.0f);
        EXPECT_EQ(at(6, {x, 3, f, t}), 42.0f);
      }
}

// With TRADE1's first formula skipped and the other two carried out, the
// positions that neither map reaches keep their earlier values.
TEST_F(trade, SkippedFill) {
  for (float* p = st().real_data(6); p != st().real_data(6) + 2 * 6 * 2 * 2; ++p) *p = 7.0f;
  for (const fm f : {tunderal::s00002, tunderal::s00003, tunderal::s00004}) run(f);
  run(tunderal::s00005, 'n');
  run(tunderal::s00006);
  run(tunderal::s00007);
  ASSERT_EQ(err(), "") << out();
  for (int32_t x = 1; x <= 2; ++x) {
    EXPECT_EQ(at(6, {x, 1, 1, 2}), 7.0f);
    EXPECT_EQ(at(6, {x, 3, 2, 1}), 7.0f);
    EXPECT_EQ(at(6, {x, 5, 1, 1}), at(2, {x, 1, 1, 1}));
  }
}

// Set 8 empty: ORGTRADE is 0 everywhere, and so is TRADE1 where s00007
// writes it.
TEST_F(trade, EmptySet8) {
  sizes({{8, 0}});
  for (const fm f : {tunderal::s00002, tunderal::s00005, tunderal::s00007}) run(f);
  ASSERT_EQ(err(), "") << out();
  for (int32_t t = 1; t <= 2; ++t)
    for (int32_t f = 1; f <= 2; ++f)
      for (int32_t x = 1; x <= 2; ++x) {
        EXPECT_EQ(at(5, {x, f, t}), 0.0f);
        if (t == 2) {
          EXPECT_EQ(at(6, {x, 4, f, t}), 0.0f);
        }
      }
}

// The sums of the read data through the maps σ6, σ9, σ7 and σ12: set 4 of
// 4, set 5 of 5, sets 8, 9, 12 and 14 of 2, set 3 of 1.  C1 holds 1e8 at
// (σ6(1), s, σ12(1)) and 4 at (σ6(i), s, σ12(2)): the cross total with the
// inner sum first is 1e8 + 8, a flat sum would give 1e8.
class rows : public formulas {
 protected:
  void SetUp() override {
    formulas::SetUp();
    sizes({{3, 1}, {4, 4}, {5, 5}, {8, 2}, {9, 2}, {12, 2}, {14, 2}});
    map(6, {5, 2});
    map(9, {3, 1});
    map(7, {4, 1});
    map(12, {2, 4});
    alloc({1, 13, 14, 15});
    for (int32_t t = 1; t <= 2; ++t)
      for (int32_t s = 1; s <= 2; ++s)
        for (int32_t b = 1; b <= 4; ++b)
          for (int32_t a = 1; a <= 5; ++a) at(1, {a, s, b, 1, t}) = static_cast<float>(a + 10 * s + 100 * b + 1000 * t);
  }
  static float c1(int32_t a, int32_t s, int32_t b, int32_t t) { return at(1, {a, s, b, 1, t}); }
};

TEST_F(rows, Totals) {
  for (const fm f : {tunderal::s00009, tunderal::s00010, tunderal::s00011}) run(f);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(calls, (std::vector<std::string>{"fm 69", "fm 70", "fm 71"}));
  const int32_t m6[] = {5, 2}, m9[] = {3, 1}, m7[] = {4, 1}, m12[] = {2, 4};
  for (int32_t t = 1; t <= 2; ++t)
    for (int32_t s = 1; s <= 2; ++s) {
      for (int32_t u = 1; u <= 2; ++u)
        EXPECT_EQ(at(13, {s, u, 1, t}), c1(m6[0], s, m9[u - 1], t) + c1(m6[1], s, m9[u - 1], t));
      for (int32_t c = 1; c <= 2; ++c)
        EXPECT_EQ(at(14, {c, s, 1, t}), c1(m7[c - 1], s, m12[0], t) + c1(m7[c - 1], s, m12[1], t));
      float cross = 0.0f;
      for (const int32_t j : m12) cross += c1(m6[0], s, j, t) + c1(m6[1], s, j, t);
      EXPECT_EQ(at(15, {s, 1, t}), cross);
    }
}

TEST_F(rows, CrossSumsTheInnerSumFirst) {
  for (float* p = st().real_data(1); p != st().real_data(1) + 5 * 2 * 4 * 2; ++p) *p = 0.0f;
  at(1, {5, 1, 2, 1, 1}) = 1e8f;
  at(1, {5, 1, 4, 1, 1}) = 4.0f;
  at(1, {2, 1, 4, 1, 1}) = 4.0f;
  run(tunderal::s00011);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(at(15, {1, 1, 1}), 100000008.0f);
  EXPECT_EQ(((1e8f + 0.0f) + 4.0f) + 4.0f, 1e8f);
}

// Empty sets: set 8 gives ORGROW and ORGCROSS 0, set 9 ORGCOL and ORGCROSS
// 0.
TEST_F(rows, EmptySets) {
  for (const int32_t empty : {8, 9}) {
    SCOPED_TRACE(empty);
    for (const int32_t c : {13, 14, 15})
      for (float* p = st().real_data(c); p != st().real_data(c) + 4; ++p) *p = 5.0f;
    sizes({{8, 2}, {9, 2}, {empty, 0}});
    for (const fm f : {tunderal::s00009, tunderal::s00010, tunderal::s00011}) run(f);
    ASSERT_EQ(err(), "") << out();
    for (int32_t k = 0; k < 2 * 2 * 2; ++k) EXPECT_EQ(st().real_data(13)[k] == 0.0f, empty == 8) << k;
    for (int32_t k = 0; k < 2 * 2 * 2; ++k) EXPECT_EQ(st().real_data(14)[k] == 0.0f, empty == 9) << k;
    for (int32_t k = 0; k < 2 * 2; ++k) EXPECT_EQ(st().real_data(15)[k], 0.0f) << k;
  }
}

// The weights: sets 1, 2 of 2, set 3 of 1, set 10 of 2, set 11 of 3, set
// 12 of 2, set 14 of 2; every weight n + 10u + 100s + 1000t (or with c).
class weights : public formulas {
 protected:
  void SetUp() override {
    formulas::SetUp();
    sizes({{3, 1}, {10, 2}, {11, 3}, {12, 2}, {14, 2}});
    alloc({9, 10, 11, 16, 17, 18});
    for (const int32_t c : {9, 10, 11}) {
      const int32_t nu = c == 9 ? 2 : 3;
      for (int32_t t = 1; t <= 2; ++t)
        for (int32_t u = 1; u <= nu; ++u)
          for (int32_t s = 1; s <= 2; ++s)
            for (int32_t n = 1; n <= 2; ++n)
              at(c, {n, s, u, 1, t}) = static_cast<float>(n + 10 * u + 100 * s + 1000 * t);
    }
    kxinc1::st.zdzval = 0.5f;
  }
  static float w(int32_t c, int32_t n, int32_t s, int32_t u, int32_t t) { return at(c, {n, s, u, 1, t}); }
  // Element IDX of coefficient C.
  static float& el(int32_t c, const std::vector<int32_t>& idx) {
    int64_t off = 0, stride = 1;
    for (std::size_t k = 0; k < idx.size(); ++k) {
      off += (idx[k] - 1) * stride;
      stride *= st().extent(c, static_cast<int32_t>(k + 1));
    }
    return st().real_data(c)[off];
  }
  void totals() {
    for (const fm f : {tunderal::s00012, tunderal::s00013, tunderal::s00014}) run(f);
    ASSERT_EQ(err(), "") << out();
  }
};

TEST_F(weights, TotalsAndShares) {
  totals();
  for (int32_t t = 1; t <= 2; ++t)
    for (int32_t s = 1; s <= 2; ++s) {
      for (int32_t u = 1; u <= 2; ++u) EXPECT_EQ(at(16, {s, u, 1, t}), w(9, 1, s, u, t) + w(9, 2, s, u, t));
      for (int32_t c = 1; c <= 2; ++c)
        EXPECT_EQ(at(17, {c, s, 1, t}), (w(10, c, s, 1, t) + w(10, c, s, 2, t)) + w(10, c, s, 3, t));
      float cross = 0.0f;
      for (int32_t u = 1; u <= 3; ++u) cross += w(11, 1, s, u, t) + w(11, 2, s, u, t);
      EXPECT_EQ(at(18, {s, 1, t}), cross);
    }
  for (const fm f : {tunderal::s00015, tunderal::s00016, tunderal::s00017}) run(f);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(calls, (std::vector<std::string>{"fm 78", "fm 79", "fm 80", "fm 82", "fm 83", "fm 84"}));
  for (int32_t t = 1; t <= 2; ++t)
    for (int32_t s = 1; s <= 2; ++s) {
      for (int32_t u = 1; u <= 2; ++u) EXPECT_NEAR(w(9, 1, s, u, t) + w(9, 2, s, u, t), 1.0f, 1e-6f);
      for (int32_t c = 1; c <= 2; ++c)
        EXPECT_NEAR(w(10, c, s, 1, t) + w(10, c, s, 2, t) + w(10, c, s, 3, t), 1.0f, 1e-6f);
      float cross = 0.0f;
      for (int32_t u = 1; u <= 3; ++u) cross += w(11, 1, s, u, t) + w(11, 2, s, u, t);
      EXPECT_NEAR(cross, 1.0f, 1e-6f);
    }
}

// Set 10 empty: every ROWTOT element becomes 0.
TEST_F(weights, EmptySet10) {
  tunderal_c1::reset();
  sizes({{10, 0}});
  alloc({9, 16});
  run(tunderal::s00012);
  ASSERT_EQ(err(), "");
  for (int32_t k = 0; k < 2 * 2 * 2; ++k) EXPECT_EQ(st().real_data(16)[k], 0.0f);
}

// A zero total (+0 or -0) whose weights are all 0: each becomes ZDZVAL,
// counted; with echo the count and the default are printed, without echo
// nothing.
TEST_F(weights, ZeroOverZero) {
  struct row {
    fm f;
    int32_t wgt, tot;
    std::vector<int32_t> total;                  // the total's element
    std::vector<std::vector<int32_t>> elements;  // weights that get ZDZVAL
  };
  const std::vector<row> rows_ = {
      {tunderal::s00015, 9, 16, {2, 1, 1, 2}, {{1, 2, 1, 1, 2}, {2, 2, 1, 1, 2}}},
      {tunderal::s00016, 10, 17, {1, 2, 1, 2}, {{1, 2, 1, 1, 2}, {1, 2, 2, 1, 2}, {1, 2, 3, 1, 2}}},
      {tunderal::s00017,
       11,
       18,
       {2, 1, 2},
       {{1, 2, 1, 1, 2}, {2, 2, 1, 1, 2}, {1, 2, 2, 1, 2}, {2, 2, 2, 1, 2}, {1, 2, 3, 1, 2}, {2, 2, 3, 1, 2}}},
  };
  for (const float zero : {0.0f, -0.0f})
    for (const int32_t echo : {0, 1})
      for (const row& x : rows_) {
        SCOPED_TRACE(std::to_string(x.wgt) + " echo " + std::to_string(echo) + (std::signbit(zero) ? " -0" : " +0"));
        clean();
        for (const auto& i : x.elements) el(x.wgt, i) = 0.0f;
        el(x.tot, x.total) = zero;
        kxinc1::st.echo1 = echo;
        run(x.f);
        ASSERT_EQ(err(), "") << out();
        for (const auto& i : x.elements) EXPECT_EQ(el(x.wgt, i), 0.5f);
        const std::string count =
            " (Number of ZERO DIVIDED BY ZERO operations was " + std::to_string(x.elements.size()) + ".)";
        EXPECT_EQ(printed(count), echo == 1) << out();
        EXPECT_EQ(printed("Default value used was"), echo == 1);
        for (const auto& i : x.elements) el(x.wgt, i) = 1.0f;
      }
}

// A nonzero weight over a zero total: 1.0 there, the first in loop order
// (t outermost, the first argument innermost) recorded with its five
// indices, every other element still divided, and the Arithmetic error
// report after the loops.
TEST_F(weights, NonzeroOverZero) {
  struct row {
    fm f;
    int32_t statement, wgt, tot;
    std::vector<int32_t> total;
    std::vector<std::string> names;
    std::vector<int32_t> sets;
    std::string trace;
  };
  const std::vector<row> rows_ = {
      {tunderal::s00015, 82, 9, 16, {2, 1, 1, 2}, {"n", "s", "u", "r", "t"}, {10, 2, 12, 3, 1}, "S00015"},
      {tunderal::s00016, 83, 10, 17, {2, 2, 1, 2}, {"c", "s", "u", "r", "t"}, {14, 2, 11, 3, 1}, "S00016"},
      {tunderal::s00017, 84, 11, 18, {2, 1, 2}, {"n", "s", "u", "r", "t"}, {10, 2, 11, 3, 1}, "S00017"},
  };
  for (const row& x : rows_) {
    SCOPED_TRACE(x.trace);
    clean();
    calls.clear();
    aritherror::reset();
    report_of(x.statement);
    // Under the zero total: (1, s 2, u 1) is 0 and (2, s 2, u 1) is 3, the
    // first nonzero in loop order; elsewhere the weights as set up.
    at(x.wgt, {1, 2, 1, 1, 2}) = 0.0f;
    at(x.wgt, {2, 2, 1, 1, 2}) = 3.0f;
    el(x.tot, x.total) = 0.0f;
    const float other = w(x.wgt, 1, 1, 1, 1);
    run(x.f);
    EXPECT_EQ(err(), "E-Unexpected division of nonzero by zero") << out();
    EXPECT_TRUE(printed("Division of a nonzero by zero when this is not allowed")) << out();
    EXPECT_EQ(trace(), (std::vector<std::string>{"ZGIER", x.trace}));
    EXPECT_EQ(calls, std::vector<std::string>{});
    EXPECT_EQ(w(x.wgt, 2, 2, 1, 2), 1.0f);
    EXPECT_EQ(w(x.wgt, 1, 2, 1, 2), x.wgt == 10 ? 0.0f : 0.5f);
    EXPECT_NE(w(x.wgt, 1, 1, 1, 1), other);
    const aritherror::state& a = aritherror::st;
    EXPECT_EQ(a.errordivno, 1);
    ASSERT_EQ(a.numactiveind, 5);
    const int32_t want[] = {2, 2, 1, 1, 2};
    for (int32_t k = 1; k <= 5; ++k) {
      EXPECT_EQ(a.errorindname(k).substr(0, 1), x.names[static_cast<std::size_t>(k - 1)]);
      EXPECT_EQ(a.errorindsetno(k), x.sets[static_cast<std::size_t>(k - 1)]);
      EXPECT_EQ(a.errorindval(k), want[k - 1]);
    }
    EXPECT_EQ(a.errorrval1, 3.0f);
    EXPECT_EQ(a.errorrval2, 0.0f);
  }
}

// Weights that cancel to a zero total fail at the first of them in loop
// order; a NaN weight over a given zero total fails too; a NaN total gives
// NaN weights and no record.
TEST_F(weights, CancellingAndNaN) {
  report_of(82);
  at(9, {1, 1, 2, 1, 1}) = 2.0f;
  at(9, {2, 1, 2, 1, 1}) = -2.0f;
  at(9, {1, 2, 1, 1, 2}) = 2.0f;
  at(9, {2, 2, 1, 1, 2}) = -2.0f;
  totals();
  run(tunderal::s00015);
  EXPECT_EQ(err(), "E-Unexpected division of nonzero by zero") << out();
  const int32_t want[] = {1, 1, 2, 1, 1};
  for (int32_t k = 1; k <= 5; ++k) EXPECT_EQ(aritherror::st.errorindval(k), want[k - 1]) << k;
  EXPECT_EQ(w(9, 1, 2, 1, 2), 1.0f);
  EXPECT_NEAR(w(9, 1, 1, 1, 1) + w(9, 2, 1, 1, 1), 1.0f, 1e-6f);
  EXPECT_NEAR(w(9, 1, 2, 2, 2) + w(9, 2, 2, 2, 2), 1.0f, 1e-6f);

  // (A NaN weight in the first place of loop order.)
  clean();
  report_of(82);
  aritherror::reset();
  at(9, {1, 1, 1, 1, 1}) = nan;
  at(16, {1, 1, 1, 1}) = 0.0f;
  at(16, {2, 2, 1, 2}) = nan;
  run(tunderal::s00015);
  EXPECT_EQ(err(), "E-Unexpected division of nonzero by zero") << out();
  EXPECT_EQ(aritherror::st.errorindval(1), 1);
  EXPECT_TRUE(std::isnan(aritherror::st.errorrval1));
  EXPECT_TRUE(std::isnan(w(9, 1, 2, 2, 2)));
  EXPECT_TRUE(std::isnan(w(9, 2, 2, 2, 2)));
}

// NATIONAL1 on one table of small sets of different sizes: set 3 of 1,
// set 4 of 3, set 5 of 4, set 10 of 2, set 11 of 3, set 12 of 2, set 14 of
// 3, set 16 of 5, set 17 of 6.  Rows: σ4 = (1, 3) and σ8 = (3, 5, 2) share
// row 3, and rows 4 and 6 are in neither; columns: σ10 = (2, 4) and σ11 =
// (4, 1, 5) share column 4, and column 3 is in neither.  σ7 = (4, 1, 2) in
// set 5, σ9 = (3, 1) in set 4.
class national : public formulas {
 protected:
  const std::vector<int32_t> m4 = {1, 3}, m8 = {3, 5, 2}, m10 = {2, 4}, m11 = {4, 1, 5}, m7 = {4, 1, 2}, m9 = {3, 1};
  void SetUp() override {
    formulas::SetUp();
    sizes({{3, 1}, {4, 3}, {5, 4}, {10, 2}, {11, 3}, {12, 2}, {14, 3}, {16, 5}, {17, 6}});
    map(4, m4);
    map(7, m7);
    map(8, m8);
    map(9, m9);
    map(10, m10);
    map(11, m11);
    alloc({1, 9, 10, 11, 12, 13, 14, 15, 19, 20, 21});
    // Distinct values everywhere; a -0 weight and a NaN weight, whose
    // copies must keep their bits.
    for (const int32_t c : {1, 9, 10, 11, 13, 14, 15}) {
      float* p = st().real_data(c);
      for (std::size_t k = 0; k < all(c).size(); ++k) p[k] = static_cast<float>(c) + 0.001f * static_cast<float>(k);
    }
    at(9, {2, 1, 1, 1, 2}) = -0.0f;
    at(10, {2, 2, 3, 1, 1}) = -nan;
  }
  // NATIONAL1 as the four blocks make it, the later one standing where
  // two reach a position.
  float want(int32_t q, int32_t s, int32_t h, int32_t t) const {
    auto pos = [](const std::vector<int32_t>& m, int32_t x) {
      const auto it = std::find(m.begin(), m.end(), x);
      return it == m.end() ? 0 : static_cast<int32_t>(it - m.begin()) + 1;
    };
    const int32_t n = pos(m4, q), c = pos(m8, q), u12 = pos(m10, h), u11 = pos(m11, h);
    float v = 42.0f;
    if (c && u12) v = at(1, {m7[static_cast<std::size_t>(c - 1)], s, m9[static_cast<std::size_t>(u12 - 1)], 1, t});
    if (n && u12) v = at(9, {n, s, u12, 1, t}) * at(13, {s, u12, 1, t});
    if (c && u11) v = at(10, {c, s, u11, 1, t}) * at(14, {c, s, 1, t});
    if (n && u11) v = at(11, {n, s, u11, 1, t}) * at(15, {s, 1, t});
    return v;
  }
  static bool same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
  void run_all() {
    for (const fm f : {tunderal::s00018, tunderal::s00019, tunderal::s00020, tunderal::s00021, tunderal::s00022,
                       tunderal::s00023, tunderal::s00024, tunderal::s00025})
      run(f);
  }
};

TEST_F(national, BlocksAndCopies) {
  run_all();
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(calls, (std::vector<std::string>{"fm 86", "fm 87", "fm 88", "fm 89", "fm 90", "fm 95", "fm 96", "fm 97"}));
  for (int32_t t = 1; t <= 2; ++t)
    for (int32_t s = 1; s <= 2; ++s) {
      for (int32_t h = 1; h <= 5; ++h)
        for (int32_t q = 1; q <= 6; ++q) {
          const float w = want(q, s, h, t);
          EXPECT_TRUE(same(at(12, {q, s, h, 1, t}), w))
              << q << s << h << t << " " << at(12, {q, s, h, 1, t}) << " " << w;
          if (q == 4 || q == 6 || h == 3) {
            EXPECT_EQ(at(12, {q, s, h, 1, t}), 42.0f);
          }
        }
      for (int32_t u = 1; u <= 3; ++u) {
        for (int32_t n = 1; n <= 2; ++n) {
          if (u <= 2) {
            EXPECT_TRUE(same(at(19, {n, s, u, 1, t}), at(12, {m4[n - 1], s, m10[u - 1], 1, t})));
          }
          EXPECT_TRUE(same(at(21, {n, s, u, 1, t}), at(12, {m4[n - 1], s, m11[u - 1], 1, t})));
        }
        for (int32_t c = 1; c <= 3; ++c)
          EXPECT_TRUE(same(at(20, {c, s, u, 1, t}), at(12, {m8[c - 1], s, m11[u - 1], 1, t})));
      }
    }
  EXPECT_TRUE(std::signbit(at(19, {2, 1, 1, 1, 2})));
  EXPECT_TRUE(std::isnan(at(20, {2, 2, 3, 1, 1})));
  EXPECT_FALSE(printed("Arithmetic"));
}

// A loop set of size 0 (set 12: the data and row blocks, NEWROW): nothing
// assigned, the routine still ends with its check and skips its group.
TEST_F(national, EmptyLoopSet) {
  tunderal_c1::reset();
  sizes({{12, 0}});
  alloc({1, 9, 12, 13, 19});
  run(tunderal::s00018);
  for (const fm f : {tunderal::s00019, tunderal::s00020, tunderal::s00023}) run(f);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(calls, (std::vector<std::string>{"fm 86", "fm 87", "fm 88", "fm 95"}));
  EXPECT_EQ(all(12), std::vector<float>(all(12).size(), 42.0f));
  EXPECT_EQ(all(19), std::vector<float>{});
}

// A product that overflows: the arithmetic problem after that formula's
// loops, an error with the formula's trace when problems are fatal, a
// warning otherwise.
TEST_F(national, OverflowingProduct) {
  report_of(90);
  at(11, {1, 1, 1, 1, 1}) = 1e30f;
  at(15, {1, 1, 1}) = 1e30f;
  for (const int32_t fatal : {0, 1}) {
    SCOPED_TRACE(fatal);
    clean();
    calls.clear();
    vxbas1::st.arithmeticproblemfatal = fatal;
    run(tunderal::s00022);
    EXPECT_TRUE(std::isinf(at(12, {1, 1, 4, 1, 1})));
    if (fatal == 0) {
      EXPECT_TRUE(err().starts_with("W-Arithmetic problem")) << err();
      EXPECT_NE(err().find("arithmetic overflow"), std::string::npos) << err();
      EXPECT_EQ(calls, std::vector<std::string>{"fm 90"});
    } else {
      EXPECT_EQ(err(), "E-Arithmetic error") << out();
      EXPECT_EQ(trace().back(), "S00022") << out();
      EXPECT_EQ(calls, std::vector<std::string>{});
    }
    std::feclearexcept(FE_ALL_EXCEPT);
  }
}

}  // namespace
