// Block 4 with recording executors, against the statement order of the
// generator's description of pilvastu, and its formulas on small arrays
// whose values are worked out by hand.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/zgincf.h"
#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"
#include "pilvastu_fixture.h"
#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "statement_records/aritherror.h"

namespace {

class block4 : public pilvastu_test::recorded {
 protected:
  void SetUp() override {
    recorded::SetUp();
    vxbas1::st.arithmeticproblemfatal = 1;
  }
  void TearDown() override {
    std::feclearexcept(FE_ALL_EXCEPT);
    recorded::TearDown();
  }

  // What blocks 1 to 3 leave for block 4: the sets that its formulas reach
  // (set 1 of N1 elements, set 2 of N2, set 19 of N19), the maps of the
  // subsets 1 (set 2 in set 6: 3, 1), 7 (set 6 in set 8: 2, 4, 1) and 18
  // (set 2 in set 15: 3, 1), so that σ7(σ1(c)) is 1, 2 and σ18(c) is 3, 1;
  // and the coefficients allocated there, filled with -1:
  //   VOM(e, r) = 100e + r, VOA(e, r) = 10e + r, PTAX(e, r) = e·r,
  //   VOM2(c, r) = 1000c + 10r, PUR(a, s, u, r) = 1000s + 100a + 10u + r.
  void prepare(int32_t n1 = 2, int32_t n2 = 2, int32_t n19 = 3) {
    const int32_t sizes[][2] = {{1, n1}, {2, n2}, {6, 3}, {8, 4}, {15, 3}, {16, 2}, {19, n19}, {29, 3}};
    for (const auto& [s, n] : sizes) kxinc5::st.ssz(s) = n;
    kxinc6::allssm("d", 10, e);
    ASSERT_EQ(err(), "");
    const int32_t maps[] = {3, 1, 2, 4, 1, 3, 1};
    for (int32_t x = 1; x <= 7; ++x) kxinc6::st.ssmp(x) = maps[x - 1];
    kxinc5::st.ssmpst(1) = 1;
    kxinc5::st.ssmpst(7) = 3;
    kxinc5::st.ssmpst(18) = 6;
    zgincf::st.value = -1.0f;
    for (int32_t c : {25, 30, 32, 33, 37, 39, 40}) ssal1c(c);
    ASSERT_EQ(err(), "");
    for (int32_t r = 1; r <= n1; ++r) {
      for (int32_t x = 1; x <= 4; ++x) {
        at(32, {x, r}) = static_cast<float>(100 * x + r);
        at(30, {x, r}) = static_cast<float>(10 * x + r);
        at(33, {x, r}) = static_cast<float>(x * r);
      }
      for (int32_t c = 1; c <= n2; ++c) at(37, {c, r}) = static_cast<float>(1000 * c + 10 * r);
      for (int32_t u = 1; u <= 3; ++u)
        for (int32_t s = 1; s <= 2; ++s)
          for (int32_t a = 1; a <= n19; ++a) at(25, {a, s, u, r}) = static_cast<float>(1000 * s + 100 * a + 10 * u + r);
    }
  }

  // Block 4 from the description: the statements after block 3's last
  // formula (191) to the end, VOMREP and VOAREP allocated after the SET of
  // set 29 in the preliminary pass; the formula row SKIPPED skipped by the
  // block.  NAMES gets the echo names of the formulas carried out.
  std::vector<std::string> expected(bool allocations, int32_t skipped, std::vector<std::string>& names) const {
    std::vector<std::string> v;
    for (int32_t k = 192; k <= static_cast<int32_t>(d.stmts.size()); ++k) {
      const axgen::stmt_d& s = d.stmts[static_cast<std::size_t>(k - 1)];
      if (s.kind == "st") {
        v.push_back("st");
        for (int32_t c = 1; allocations && c <= 41; ++c) {
          const std::vector<int32_t> sets = sets_of(c);
          if (*std::max_element(sets.begin(), sets.end()) == s.tbn) v.push_back("al " + std::to_string(c));
        }
      } else if (s.kind == "rd" || s.kind == "wr" || s.kind == "ds") {
        v.push_back("rwd");
      } else if (s.kind == "fm") {
        v.push_back("fm " + std::to_string(k == skipped ? 0 : k));
        if (k != skipped) names.push_back(d.coefs[static_cast<std::size_t>(s.csrig[0] - 1)].name);
      } else {
        EXPECT_EQ(s.kind, "cs") << k;
      }
    }
    return v;
  }
};

// The preliminary pass: set 29, the two allocations, the formulas 195 to
// 208 each reporting its own statement number and echoing its left-hand
// side, two READ, WRITE or DISPLAY statements after 199 and the last one;
// the description agrees.  The main pass: the same without the
// allocations.
TEST_F(block4, PreliminaryAndMainPass) {
  prepare();
  kxinc1::st.echo1 = 1;
  pass(1);
  vx::run_block(cx, pilvastu::block4, "M00004", e);
  ASSERT_EQ(err(), "");
  const std::vector<std::string> formulas = {"fm 195", "fm 196", "fm 197", "fm 198", "fm 199", "rwd", "rwd",
                                             "fm 203", "fm 205", "fm 206", "fm 207", "fm 208", "rwd"};
  std::vector<std::string> want = {"st", "al 38", "al 41"};
  want.insert(want.end(), formulas.begin(), formulas.end());
  EXPECT_EQ(calls, want);
  const std::vector<std::string> names = {"VOMREP", "VOMREP", "VOMREP", "VOMREP", "VOMDIF",
                                          "VOA2",   "VOAREP", "VOAREP", "VOAREP", "VOAREP"};
  EXPECT_EQ(echoes(), names);
  std::vector<std::string> described;
  EXPECT_EQ(calls, expected(true, 0, described));
  EXPECT_EQ(described, names);
  // Statement 192 defines set 29; 209 is the last of the model.
  EXPECT_EQ(d.stmts[191].kind, "st");
  EXPECT_EQ(d.stmts[191].tbn, 29);
  EXPECT_EQ(d.stmts.size(), 209u);
  EXPECT_EQ(d.stmts[208].kind, "wr");

  clean();
  pass(0);
  vx::run_block(cx, pilvastu::block4, "M00004", e);
  ASSERT_EQ(err(), "");
  want.assign({"st"});
  want.insert(want.end(), formulas.begin(), formulas.end());
  EXPECT_EQ(calls, want);
  EXPECT_EQ(echoes(), names);
}

// Each FORMULA row tests the do-flag of its own statement: with only that
// flag "n", exactly that row is skipped by the block and echoes nothing.
TEST_F(block4, EachRowTestsItsOwnDoFlag) {
  prepare();
  kxinc1::st.echo1 = 1;
  pass(1);
  vx::run_block(cx, pilvastu::block4, "M00004", e);
  ASSERT_EQ(err(), "");
  for (int32_t k = 195; k <= 208; ++k) {
    if (d.stmts[static_cast<std::size_t>(k - 1)].kind != "fm") continue;
    SCOPED_TRACE(k);
    kxinc5::st.doig(k).set("n");
    clean();
    pass(0);
    vx::run_block(cx, pilvastu::block4, "M00004", e);
    ASSERT_EQ(err(), "");
    std::vector<std::string> names;
    EXPECT_EQ(calls, expected(false, k, names));
    EXPECT_EQ(echoes(), names);
    kxinc5::st.doig(k).set("y");
  }
}

// The values, element by element (first index fastest; c = 1, 2 lie at
// 1, 2 in set 8 and at 3, 1 in set 15):
//   VOMREP(c, r, ·): VOM(1|2, r); VOM2(c, r); VOM2 − VOM.
//   VOA2(c, r) = Σ_s Σ_a PUR(a, s, σ18(c), r) − PTAX = 10200 + 60u + 6r − PTAX.
//   VOAREP(c, r, ·): VOA(1|2, r); VOA2(c, r); VOA2 − VOA.
TEST_F(block4, HandWorked) {
  prepare();
  const std::vector<float> vom = all(32), voa = all(30), ptax = all(33), vom2 = all(37), pur = all(25);
  pass(1);
  vx::run_block(cx, pilvastu::block4, "M00004", e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(all(38), (std::vector<float>{101, 201, 102, 202,      //
                                         1010, 2010, 1020, 2020,  //
                                         909, 1809, 918, 1818}));
  EXPECT_EQ(all(39), (std::vector<float>{909, 1809, 918, 1818}));
  EXPECT_EQ(all(40), (std::vector<float>{10386 - 1, 10266 - 2, 10392 - 2, 10272 - 4}));
  EXPECT_EQ(all(41), (std::vector<float>{11, 21, 12, 22,              //
                                         10385, 10264, 10390, 10268,  //
                                         10385 - 11, 10264 - 21, 10390 - 12, 10268 - 22}));
  // The inputs are only read.
  EXPECT_EQ(all(32), vom);
  EXPECT_EQ(all(30), voa);
  EXPECT_EQ(all(33), ptax);
  EXPECT_EQ(all(37), vom2);
  EXPECT_EQ(all(25), pur);
}

// The 42 of s00045 and s00051 stays in element 1 of set 29 when the
// formula that copies VOM or VOA there is not carried out; the other
// elements are computed as usual.
TEST_F(block4, FirstColumnSkipped) {
  struct row {
    int32_t statement, report;
    std::vector<float> want;
  };
  for (const row& x : std::vector<row>{
           {196, 38, {42, 42, 42, 42, 1010, 2010, 1020, 2020, 909, 1809, 918, 1818}},
           {206, 41, {42, 42, 42, 42, 10385, 10264, 10390, 10268, 10374, 10243, 10378, 10246}},
       }) {
    SCOPED_TRACE(x.statement);
    pilvastu_c1::reset();
    prepare();
    kxinc5::st.doig(x.statement).set("n");
    pass(1);
    vx::run_block(cx, pilvastu::block4, "M00004", e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(all(x.report), x.want);
    kxinc5::st.doig(x.statement).set("y");
  }
}

// VOM2 equal to VOM at every reached position: VOMDIF and element 3 of
// VOMREP hold 0.0 (not -0.0).
TEST_F(block4, NoDifference) {
  prepare();
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t c = 1; c <= 2; ++c) at(37, {c, r}) = at(32, {c, r});
  pass(1);
  vx::run_block(cx, pilvastu::block4, "M00004", e);
  ASSERT_EQ(err(), "");
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t c = 1; c <= 2; ++c) {
      SCOPED_TRACE(testing::Message() << c << ", " << r);
      EXPECT_EQ(at(38, {c, r, 1}), at(38, {c, r, 2}));
      for (float v : {at(39, {c, r}), at(38, {c, r, 3})}) {
        EXPECT_EQ(v, 0.0f);
        EXPECT_FALSE(std::signbit(v));
      }
    }
}

// VOA2 is a total over set 16 of totals over set 19: with PUR(·, 1, u, r)
// = (1e8, 4, 4) and PUR(·, 2, u, r) = (4, 4, 0), the inner totals are 1e8
// (each 4 is lost against 1e8) and 8, the outer 100000008.  A flat sum of
// the six values, or one in another order, gives 1e8.
TEST_F(block4, NestedTotals) {
  prepare();
  for (int32_t r = 1; r <= 2; ++r) {
    for (int32_t u = 1; u <= 3; ++u) {
      const float row[2][3] = {{1e8f, 4, 4}, {4, 4, 0}};
      for (int32_t s = 1; s <= 2; ++s)
        for (int32_t a = 1; a <= 3; ++a) at(25, {a, s, u, r}) = row[s - 1][a - 1];
    }
    for (int32_t x = 1; x <= 4; ++x) at(33, {x, r}) = 0;
  }
  pass(1);
  vx::run_block(cx, pilvastu::block4, "M00004", e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(all(40), std::vector<float>(4, 100000008.0f));
}

// Set 1 or set 2 empty: the block runs through, VOMREP, VOMDIF, VOA2 and
// VOAREP are empty and the inputs unchanged.  With set 19 empty, set 2, which lies
// in it, is empty too.
TEST_F(block4, EmptySets) {
  struct row {
    int32_t n1, n2, n19;
  };
  for (const row& x : std::vector<row>{{0, 2, 3}, {2, 0, 3}, {2, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << x.n1 << ", " << x.n2 << ", " << x.n19);
    pilvastu_c1::reset();
    prepare(x.n1, x.n2, x.n19);
    const int32_t inputs[] = {25, 30, 32, 33, 37};
    std::vector<std::vector<float>> before;
    for (int32_t c : inputs) before.push_back(all(c));
    pass(1);
    vx::run_block(cx, pilvastu::block4, "M00004", e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(count(calls, "fm"), 10);
    for (int32_t c : {38, 39, 40, 41}) EXPECT_TRUE(all(c).empty()) << c;
    std::vector<std::vector<float>> after;
    for (int32_t c : inputs) after.push_back(all(c));
    EXPECT_EQ(after, before);
  }
}

// An error in s00050 (its record group, or an overflow of its total):
// the trace "S00050" then "M00004", and nothing after it is carried out.
TEST_F(block4, ErrorInVoa2StopsTheBlock) {
  for (const bool overflow : {false, true}) {
    SCOPED_TRACE(overflow);
    pilvastu_c1::reset();
    clean();
    prepare();
    if (overflow) {
      for (int32_t s = 1; s <= 2; ++s) at(25, {1, s, 3, 1}) = 3e38f;
    } else {
      cx.ex.skarb = [this](int32_t, int32_t, std::string_view, vx::fstr, vx::fstr errmes) {
        calls.push_back("fm " + std::to_string(aritherror::st.currentigno));
        if (aritherror::st.currentigno == 203) vx::fail(errmes, "E-Bad record group", "SKARB");
      };
    }
    pass(1);
    vx::run_block(cx, pilvastu::block4, "M00004", e);
    EXPECT_TRUE(vx::isE(e));
    std::vector<std::string> want = {"st",     "al 38",  "al 41",  "fm 195", "fm 196",
                                     "fm 197", "fm 198", "fm 199", "rwd",    "rwd"};
    if (!overflow) want.push_back("fm 203");
    EXPECT_EQ(calls, want);
    const std::vector<std::string> t = trace();
    ASSERT_GE(t.size(), 2u) << out();
    EXPECT_EQ(t[t.size() - 2], "S00050");
    EXPECT_EQ(t.back(), "M00004");
    if (overflow) {
      EXPECT_TRUE(printed("arithmetic overflow")) << out();
    }
    // VOAREP keeps its fill.
    EXPECT_EQ(all(41), std::vector<float>(12, -1.0f));
    std::feclearexcept(FE_ALL_EXCEPT);
  }
}

// A set whose size the program fixes (16, 28 or 29) with another size
// ends the preliminary pass, in which no formula is carried out, at the
// allocation of the first coefficient over it.
TEST_F(block4, WrongSizedSetEndsThePreliminaryPass) {
  struct row {
    int32_t set, size;
    std::string alloc, block;
  };
  for (const row& x : std::vector<row>{{29, 2, "al 38", "M00004"},
                                       {29, 4, "al 38", "M00004"},
                                       {16, 3, "al 24", "M00002"},
                                       {28, 1, "al 34", "M00003"}}) {
    SCOPED_TRACE(testing::Message() << "set " << x.set << " of " << x.size);
    pilvastu_c1::reset();
    kxinc6::allssm("d", 200, e);
    for (int32_t j = 1; j <= 31; ++j) kxinc5::st.ssmpst(j) = 0;
    zgtpsi::st.nssmp() = 0;
    clean();
    all_sizes_different();
    kxinc5::st.ssz(x.set) = x.size;
    for (int32_t k = 1; k <= kxinc5::st.numig; ++k)
      if (d.stmts[static_cast<std::size_t>(k - 1)].kind == "fm") kxinc5::st.doig(k).set("n");
    pass(1);
    vx::run_block(cx, pilvastu::block1, "M00001", e);
    if (!vx::isE(e)) vx::run_block(cx, pilvastu::block2, "M00002", e);
    if (!vx::isE(e)) vx::run_block(cx, pilvastu::block3, "M00003", e);
    if (!vx::isE(e)) vx::run_block(cx, pilvastu::block4, "M00004", e);
    EXPECT_EQ(err(), "E-Set size not as built into program");
    EXPECT_EQ(calls.back(), x.alloc);
    EXPECT_EQ(count(calls, "fm "), count(calls, "fm 0"));
    const std::vector<std::string> t = trace();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), "SSAL1C");
    EXPECT_EQ(t.back(), x.block);
  }
}

}  // namespace
