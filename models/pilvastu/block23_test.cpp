// Blocks 2 and 3 with recording executors, against the statement order of
// the generator's description of pilvastu; the formula routines run on the
// store, and their record groups are skipped through the recorder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgincf.h"
#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"
#include "pilvastu_fixture.h"
#include "run_frame/errors.h"
#include "statement_records/aritherror.h"
#include "statements/subsets.h"

namespace {

class block23 : public pilvastu_test::recorded {
 protected:
  // Blocks 1 to 3, or from block 2 on.
  void run(bool with_block1) {
    if (with_block1) {
      vx::run_block(cx, pilvastu::block1, "M00001", e);
      ASSERT_EQ(err(), "");
      calls.clear();
    }
    vx::run_block(cx, pilvastu::block2, "M00002", e);
    if (vx::isE(e)) return;
    calls.push_back("--");
    vx::run_block(cx, pilvastu::block3, "M00003", e);
  }

  // Blocks 2 and 3 from the description: after block 1's 20th READ, WRITE
  // or DISPLAY up to set 23, then up to statement 191; each coefficient
  // allocated after the SET of its highest-numbered set in the preliminary
  // pass; the formula row SKIPPED skipped by the block.  NAMES gets the
  // echo names of the formulas carried out.
  std::vector<std::string> expected(bool allocations, int32_t skipped, std::vector<std::string>& names) const {
    std::vector<std::string> v;
    int32_t rwd = 0;
    for (int32_t k = 1; k <= 191; ++k) {
      const axgen::stmt_d& s = d.stmts[static_cast<std::size_t>(k - 1)];
      const bool rwd_kind = s.kind == "rd" || s.kind == "wr" || s.kind == "ds";
      if (rwd_kind) ++rwd;
      if (rwd <= 20) continue;
      if (s.kind == "st") {
        v.push_back("st");
        for (int32_t c = 1; allocations && c <= 41; ++c) {
          const std::vector<int32_t> sets = sets_of(c);
          if (*std::max_element(sets.begin(), sets.end()) == s.tbn) v.push_back("al " + std::to_string(c));
        }
        if (s.tbn == 23) v.push_back("--");
      } else if (s.kind == "ss") {
        v.push_back("slot " + std::to_string(s.tbn) + "/" +
                    std::to_string(d.subsets[static_cast<std::size_t>(s.tbn - 1)].small));
        v.push_back("ss " + std::to_string(s.tbn));
      } else if (rwd_kind) {
        v.push_back("rwd");
      } else if (s.kind == "fm") {
        v.push_back("fm " + std::to_string(k == skipped ? 0 : k));
        if (k != skipped) names.push_back(d.coefs[static_cast<std::size_t>(s.csrig[0] - 1)].name);
      }
    }
    return v;
  }
};

// The preliminary pass: the rows in the description's order, the five
// allocations at their points, the 9 and 18 READ, WRITE or DISPLAY calls,
// each formula reporting its own statement number and echoing its own
// left-hand side.  The main pass: the same calls without the allocations,
// and no map space reserved again.
TEST_F(block23, PreliminaryAndMainPass) {
  kxinc1::st.echo1 = 1;
  pass(1);
  run(true);
  ASSERT_EQ(err(), "");
  std::vector<std::string> names;
  std::vector<std::string> want = expected(true, 0, names);
  EXPECT_EQ(calls, want);
  const auto split = std::find(calls.begin(), calls.end(), "--");
  const std::vector<std::string> b2(calls.begin(), split), b3(split + 1, calls.end());
  EXPECT_EQ(count(b2, "rwd"), 9);
  EXPECT_EQ(count(b3, "rwd"), 18);
  EXPECT_EQ(count(b2, "fm"), 22);
  EXPECT_EQ(count(b3, "fm"), 22);
  // BAS, PUR and TAX right after set 19; TRADE after set 24, NATIONAL
  // after set 28.
  const std::vector<std::string> al{"al 24", "al 25", "al 26", "al 27", "al 34"};
  std::vector<std::string> got_al;
  for (const std::string& c : calls)
    if (c.starts_with("al")) got_al.push_back(c);
  EXPECT_EQ(got_al, al);
  EXPECT_EQ(b2.size() - count(b2, "slot"), 53u);
  EXPECT_EQ(b3.size() - count(b3, "slot"), 52u);
  EXPECT_EQ(echoes(), names);
  for (int32_t j = 18; j <= 31; ++j) EXPECT_GT(kxinc5::st.ssmpst(j), 0) << j;
  const int32_t tpsi = zgtpsi::st.nssmp();

  clean();
  pass(0);
  run(false);
  ASSERT_EQ(err(), "");
  names.clear();
  EXPECT_EQ(calls, expected(false, 0, names));
  EXPECT_EQ(zgtpsi::st.nssmp(), tpsi);
  EXPECT_EQ(echoes(), names);
}

// Each FORMULA row tests the do-flag of its own statement: with only that
// flag "n", exactly that row is skipped by the block and echoes nothing.
TEST_F(block23, EachRowTestsItsOwnDoFlag) {
  kxinc1::st.echo1 = 1;
  pass(1);
  run(true);
  ASSERT_EQ(err(), "");
  for (int32_t k = 102; k <= 191; ++k) {
    if (d.stmts[static_cast<std::size_t>(k - 1)].kind != "fm") continue;
    SCOPED_TRACE(k);
    kxinc5::st.doig(k).set("n");
    clean();
    pass(0);
    run(false);
    ASSERT_EQ(err(), "");
    std::vector<std::string> names;
    EXPECT_EQ(calls, expected(false, k, names));
    EXPECT_EQ(echoes(), names);
    kxinc5::st.doig(k).set("y");
  }
}

// An error stops the block at once with the executor's trace and the
// block's, and nothing after it is called.
TEST_F(block23, ErrorStopsTheBlock) {
  pass(1);
  vx::run_block(cx, pilvastu::block1, "M00001", e);
  ASSERT_EQ(err(), "");
  fail_at = "ss 23";
  calls.clear();
  vx::run_block(cx, pilvastu::block2, "M00002", e);
  EXPECT_TRUE(vx::isE(e));
  EXPECT_EQ(calls.back(), "ss 23");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: M00002)"));
}

// A small run of blocks 1 to 3 in which every subset relation holds: sets
// of 1 to 5 elements, every map placing its elements as a set definition
// would, integer inputs, the allocations filled with -1.
class values : public block23 {
 protected:
  // The maps, subset by subset; those that no formula uses place
  // everything at element 1.
  std::vector<std::vector<int32_t>> maps = std::vector<std::vector<int32_t>>(32);

  void SetUp() override {
    block23::SetUp();
    const int32_t sizes[] = {1, 2, 1, 2, 1, 4, 3, 5, 1, 1, 3, 1, 1, 3, 5, 2, 1, 2, 4, 1, 1, 1, 1, 5, 1, 1, 1, 2, 3};
    for (int32_t s = 1; s <= 29; ++s) kxinc5::st.ssz(s) = sizes[s - 1];
    maps[1] = {1, 2};        // set 2 in set 6: the commodities first
    maps[2] = {3, 4};        // set 4 in set 6: then the endowments
    maps[3] = {1};           // set 5 in set 7
    maps[4] = {2, 3};        // set 2 in set 7
    maps[5] = {1, 2, 3};     // set 7 in set 8
    maps[7] = {2, 3, 4, 5};  // set 6 in set 8
    maps[8] = {2};           // set 3 in set 2: the second commodity
    maps[9] = {1};           // set 9 in set 2: the first
    maps[12] = {1, 2};       // set 2 in set 11, element 3 outside it
    maps[18] = {1, 2};       // set 2 in set 15
    maps[20] = {1};          // set 5 in set 18
    maps[21] = {2};          // set 17 in set 18
    maps[22] = {1, 2};       // set 2 in set 19
    maps[23] = {3, 4};       // set 18 in set 19
    maps[24] = {3};          // sets 20, 21, 22 in set 15
    maps[25] = {4};
    maps[26] = {5};
    maps[28] = {1};  // sets 3, 25, 26, 27 in set 24, element 5 outside them
    maps[29] = {2};
    maps[30] = {3};
    maps[31] = {4};
    cx.ex.zgniss = [this](std::string_view, int32_t ssno, vx::run_values&, vx::fstr) {
      const int32_t small = d.subsets[static_cast<std::size_t>(ssno - 1)].small;
      for (int32_t x = 1; x <= kxinc5::st.ssz(small); ++x)
        kxinc6::st.ssmp(kxinc5::st.ssmpst(ssno) + x - 1) =
            maps[ssno].empty() ? 1 : maps[ssno][static_cast<std::size_t>(x - 1)];
    };
    zgincf::st.value = -1.0f;
  }

  // Block 1 of the preliminary pass, then the inputs:
  //   coefficient 1 (m) = 101;  3..10 (c) = 100n + c;
  //   11, 14 (m, k) = 100n + 10 + k;  12, 13, 15, 16 (c, k) = 100n + 10c + k;
  //   18..21 (c) = 100n + c;  22 (g) = 2201;  23 (g, c) = 2310 + c.
  void inputs() {
    pass(1);
    vx::run_block(cx, pilvastu::block1, "M00001", e);
    ASSERT_EQ(err(), "");
    set_inputs();
  }
  void set_inputs() {
    put(1, {1, 1}, 101);
    for (int32_t n = 3; n <= 10; ++n)
      for (int32_t c = 1; c <= 2; ++c) put(n, {c, 1}, static_cast<float>(100 * n + c));
    for (int32_t n : {11, 14})
      for (int32_t k = 1; k <= 4; ++k) put(n, {1, k, 1}, static_cast<float>(100 * n + 10 + k));
    for (int32_t n : {12, 13, 15, 16})
      for (int32_t c = 1; c <= 2; ++c)
        for (int32_t k = 1; k <= 4; ++k) put(n, {c, k, 1}, static_cast<float>(100 * n + 10 * c + k));
    for (int32_t n = 18; n <= 21; ++n)
      for (int32_t c = 1; c <= 2; ++c) put(n, {c, 1, 1}, static_cast<float>(100 * n + c));
    put(22, {1, 1}, 2201);
    for (int32_t c = 1; c <= 2; ++c) put(23, {1, c, 1, 1}, static_cast<float>(2310 + c));
  }
  void blocks23() {
    calls.clear();
    vx::run_block(cx, pilvastu::block2, "M00002", e);
    ASSERT_EQ(err(), "");
    vx::run_block(cx, pilvastu::block3, "M00003", e);
    ASSERT_EQ(err(), "");
  }

  // A coefficient over sets 19, 16, 15 and 1 from rows (s, a) of five
  // values over set 15.
  static std::vector<float> flows(const std::array<std::array<float, 5>, 8>& rows) {
    std::vector<float> v(4 * 2 * 5);
    for (int32_t s = 1; s <= 2; ++s)
      for (int32_t a = 1; a <= 4; ++a)
        for (int32_t u = 1; u <= 5; ++u)
          v[static_cast<std::size_t>((a - 1) + 4 * ((s - 1) + 2 * (u - 1)))] =
              rows[static_cast<std::size_t>((s - 1) * 4 + a - 1)][static_cast<std::size_t>(u - 1)];
    return v;
  }
};

// The values worked out by hand from the formulas, element by element.
TEST_F(values, HandWorked) {
  inputs();
  blocks23();
  // BAS: (c, 1|2, σ18(j)) copies, the capital-goods row a = 3 through
  // σ23(σ20(1)), the household column u = 3 summed over set 4, the
  // government and investor columns 4 and 5; row 4 keeps the 0 of s00001.
  const std::vector<float> bas = flows({{
      {1611, 1612, 1613 + 1614, 401, 801},
      {1621, 1622, 1623 + 1624, 402, 802},
      {1411, 1412, 1413 + 1414, 0, 0},
      {0, 0, 0, 0, 0},
      {1511, 1512, 1513 + 1514, 601, 1001},
      {1521, 1522, 1523 + 1524, 602, 1002},
      {0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0},
  }});
  EXPECT_EQ(all(24), bas);
  // PTAX = VOM - VOA over set 8.
  EXPECT_EQ(all(30), (std::vector<float>{101, 6175, 6180, 6185, 6190}));
  EXPECT_EQ(all(31), (std::vector<float>{6450 + 1202, 6490 + 1204}));
  EXPECT_EQ(all(32), (std::vector<float>{5650, 2101 + 7652, (2102 + 7694) + 2201, 6185, 6190}));
  EXPECT_EQ(all(33), (std::vector<float>{5549, 3578, 5817, 0, 0}));
  // PUR: like BAS from 12, 13, 11, 3, 5, 7, 9; row a = 4 (element 1 of set
  // 17) from PTAX at σ7(σ1(c)) and, in column 3, the total of PTAX over set
  // 4's places (0 here: s00037 made VOM equal VOA there).
  const std::vector<float> pur = flows({{
      {1211, 1212, 1213 + 1214, 301, 701},
      {1221, 1222, 1223 + 1224, 302, 702},
      {1111, 1112, 1113 + 1114, 0, 0},
      {3578, 5817, 0, 0, 0},
      {1311, 1312, 1313 + 1314, 501, 901},
      {1321, 1322, 1323 + 1324, 502, 902},
      {0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0},
  }});
  EXPECT_EQ(all(25), pur);
  const std::vector<float> tax = flows({{
      {-400, -400, -800, -100, -100},
      {-400, -400, -800, -100, -100},
      {-300, -300, -600, 0, 0},
      {3578, 5817, 0, 0, 0},
      {-200, -200, -400, -100, -100},
      {-200, -200, -400, -100, -100},
      {0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0},
  }});
  EXPECT_EQ(all(26), tax);
  // TRADE(n, x): n = 1 (set 3) from C23, 2 (set 25) C21, 3 (set 26)
  // C20 - C21, 4 (set 27) C18 - C19, 5 the 0 of s00023; x = 3 lies outside
  // set 2 and keeps the fill.
  EXPECT_EQ(all(27), (std::vector<float>{2311, 2101, -100, -100, 0,  //
                                         2312, 2102, -100, -100, 0,  //
                                         -1, -1, -1, -1, -1}));
  EXPECT_EQ(all(28), (std::vector<float>{4212 - 1801, 4214 - 1802}));
  EXPECT_EQ(all(29), (std::vector<float>{1111, 2522, 2542, 1112, 2524, 2544,  //
                                         1113, 2526, 2546, 1114, 2528, 2548}));
  std::vector<float> national = bas;
  national.insert(national.end(), tax.begin(), tax.end());
  EXPECT_EQ(all(34), national);
  EXPECT_EQ(all(37), (std::vector<float>{7652 + 2101, 7694 + 2102}));
}

// The routines straight, with the store as the run above left it.
using routine = void (*)(vx::model_context&, char, vx::fstr);

// Single precision, each sum from 0.0 in ascending order and the terms
// grouped as the formulas write them.
TEST_F(values, OrderOfEvaluation) {
  // Set 4 of three elements, placed in a set 6 of five.
  kxinc5::st.ssz(4) = 3;
  kxinc5::st.ssz(6) = 5;
  kxinc5::st.ssz(8) = 6;
  maps[2] = {3, 4, 5};
  maps[7] = {2, 3, 4, 5, 6};
  inputs();
  blocks23();
  // 1e8 + 4 + 4, one after the other: 1e8.
  at(16, {1, 3, 1}) = 1e8f;
  at(16, {1, 4, 1}) = 4;
  at(16, {1, 5, 1}) = 4;
  pilvastu::s00006(cx, 'y', e);
  EXPECT_EQ(at(24, {1, 1, 3, 1}), 1e8f);
  // VDM = Σ C16 + (C8 + C4): 1e8 + 8.
  for (int32_t k = 1; k <= 5; ++k) at(16, {1, k, 1}) = k == 1 ? 1e8f : 0.0f;
  at(8, {1, 1}) = 4;
  at(4, {1, 1}) = 4;
  pilvastu::s00033(cx, 'y', e);
  EXPECT_EQ(at(31, {1, 1}), 100000008.0f);
  // VOM = (Σ C21 + VDM) + C22 at σ7(σ1(σ8(1))) = 3: 1e8.
  at(21, {2, 1, 1}) = 1e8f;
  at(31, {2, 1}) = 4;
  at(22, {1, 1}) = 4;
  pilvastu::s00035(cx, 'y', e);
  EXPECT_EQ(at(32, {3, 1}), 1e8f);
  // VOM2 = Σ_u BAS + Σ_d TRADE: (4 + 4) + 1e8.
  for (int32_t u = 1; u <= 5; ++u) at(24, {1, 1, u, 1}) = u <= 2 ? 4.0f : 0.0f;
  at(27, {2, 1, 1, 1}) = 1e8f;
  pilvastu::s00044(cx, 'y', e);
  EXPECT_EQ(at(37, {1, 1}), 100000008.0f);
  // TRADECHK = Σ_n TRADE - C18: (4 + 4) - 1e8.
  for (int32_t n = 1; n <= 5; ++n) at(27, {n, 1, 1, 1}) = n <= 2 ? 4.0f : 0.0f;
  at(18, {1, 1, 1}) = 1e8f;
  pilvastu::s00028(cx, 'y', e);
  EXPECT_EQ(at(28, {1, 1, 1}), -99999992.0f);
  EXPECT_EQ(err(), "");
}

// Empty sets and a do-flag "n": each case runs blocks 1 to 3, then the
// routines named once more, which must leave their left-hand sides as
// they were (or as the case says).
TEST_F(values, EdgeCases) {
  struct edge {
    int32_t set;  // emptied
    std::vector<routine> unchanged;
    std::vector<int32_t> lhs;
  };
  using namespace pilvastu;
  const std::vector<edge> edges = {
      {5, {s00005, s00008, s00015, s00018}, {24, 25}},
      {4, {s00037}, {32}},
      {3, {s00035}, {32}},
      {9, {s00036}, {32}},
      {24, {s00023}, {27}},
      {1,
       {s00001, s00002, s00003, s00004, s00005, s00006, s00007, s00008, s00009, s00010, s00011,
        s00012, s00013, s00014, s00015, s00016, s00017, s00018, s00019, s00020, s00021, s00022,
        s00023, s00024, s00025, s00026, s00027, s00028, s00029, s00030, s00031, s00032, s00033,
        s00034, s00035, s00036, s00037, s00038, s00039, s00040, s00041, s00042, s00043, s00044},
       {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 37}},
  };
  for (const edge& x : edges) {
    SCOPED_TRACE(x.set);
    pilvastu_c1::reset();
    kxinc6::allssm("d", 200, e);
    for (int32_t j = 1; j <= 31; ++j) kxinc5::st.ssmpst(j) = 0;
    zgtpsi::st.nssmp() = 0;
    // Sets 3, 25, 26 and 27 lie in set 24: with it they are empty, and
    // s00024 refuses to place element 1 of set 25.
    const std::vector<int32_t> emptied = x.set == 24 ? std::vector<int32_t>{24, 3, 25, 26, 27} : std::vector{x.set};
    std::vector<int32_t> was;
    for (int32_t s : emptied) {
      was.push_back(kxinc5::st.ssz(s));
      kxinc5::st.ssz(s) = 0;
    }
    inputs();
    if (x.set == 24) {
      vx::run_block(cx, pilvastu::block2, "M00002", e);
      vx::run_block(cx, pilvastu::block3, "M00003", e);
      EXPECT_EQ(err(), "E-Empty set in formula");
      EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: S00024)"));
      clean();
    } else {
      blocks23();
    }
    for (int32_t c : x.lhs)
      for (float& v : std::span<float>(pilvastu_c1::st.store.real_data(c), all(c).size())) v = -9;
    std::vector<std::vector<float>> before;
    for (int32_t c : x.lhs) before.push_back(all(c));
    for (routine f : x.unchanged) f(cx, 'y', e);
    ASSERT_EQ(err(), "");
    for (std::size_t i = 0; i < x.lhs.size(); ++i) EXPECT_EQ(all(x.lhs[i]), before[i]) << x.lhs[i];
    if (x.set == 4) {
      // The sums over set 4 store 0.0: BAS and PUR at σ24(1), and PUR at
      // element 1 of set 17 once for the one element of set 1.
      for (int32_t a = 1; a <= 3; ++a)
        for (int32_t s = 1; s <= 2; ++s) at(24, {a, s, 3, 1}) = at(25, {a, s, 3, 1}) = -9;
      at(25, {4, 1, 3, 1}) = -9;
      for (routine f : {s00006, s00007, s00008, s00016, s00017, s00018, s00040}) f(cx, 'y', e);
      ASSERT_EQ(err(), "");
      for (int32_t c : {24, 25}) {
        EXPECT_EQ(at(c, {1, 1, 3, 1}), 0.0f);
        EXPECT_EQ(at(c, {2, 2, 3, 1}), 0.0f);
        EXPECT_EQ(at(c, {3, 1, 3, 1}), 0.0f);
        EXPECT_EQ(at(c, {3, 2, 3, 1}), -9.0f);
      }
      EXPECT_EQ(at(25, {4, 1, 3, 1}), 0.0f);
    }
    if (x.set == 24) {
      s00028(cx, 'y', e);
      EXPECT_EQ(all(28), (std::vector<float>{-1801, -1802}));
    }
    for (std::size_t i = 0; i < emptied.size(); ++i) kxinc5::st.ssz(emptied[i]) = was[i];
  }
}

// Do-flag "n" on PTAX's statement: PTAX keeps its values and the two
// formulas after it use them.
TEST_F(values, PtaxNotComputed) {
  inputs();
  const float ptax[] = {10, 20, 30, 40, 50};
  for (int32_t x = 1; x <= 5; ++x) at(33, {x, 1}) = ptax[x - 1];
  kxinc5::st.doig(163).set("n");
  blocks23();
  EXPECT_EQ(all(33), (std::vector<float>{10, 20, 30, 40, 50}));
  EXPECT_EQ(at(25, {4, 1, 1, 1}), 20.0f);
  EXPECT_EQ(at(25, {4, 1, 2, 1}), 30.0f);
  EXPECT_EQ(at(25, {4, 1, 3, 1}), 90.0f);
  EXPECT_EQ(at(26, {4, 1, 3, 1}), 90.0f);
}

// A formula that needs element 1 of an empty set refuses, the first one
// of the run that needs it; a set whose extent is built in stops the run
// at the allocation.
TEST_F(values, EmptyAndWrongSizedSets) {
  struct row {
    int32_t set, size;
    std::string routine, message;
  };
  for (const row& r : std::vector<row>{{20, 0, "S00006", "E-Empty set in formula"},
                                       {21, 0, "S00009", "E-Empty set in formula"},
                                       {22, 0, "S00011", "E-Empty set in formula"},
                                       {25, 0, "S00024", "E-Empty set in formula"},
                                       {26, 0, "S00025", "E-Empty set in formula"},
                                       {27, 0, "S00027", "E-Empty set in formula"},
                                       {17, 0, "S00039", "E-Empty set in formula"},
                                       {16, 3, "SSAL1C", "E-Set size not as built into program"},
                                       {28, 1, "SSAL1C", "E-Set size not as built into program"}}) {
    SCOPED_TRACE(r.set);
    pilvastu_c1::reset();
    kxinc6::allssm("d", 200, e);
    for (int32_t j = 1; j <= 31; ++j) kxinc5::st.ssmpst(j) = 0;
    zgtpsi::st.nssmp() = 0;
    clean();
    const int32_t was = kxinc5::st.ssz(r.set);
    kxinc5::st.ssz(r.set) = r.size;
    inputs();
    calls.clear();
    vx::run_block(cx, pilvastu::block2, "M00002", e);
    if (!vx::isE(e)) vx::run_block(cx, pilvastu::block3, "M00003", e);
    EXPECT_NE(err().find(r.message), std::string::npos) << err();
    const std::string lead = "(ERROR RETURN FROM ROUTINE: ";
    const std::size_t at = out().find(lead);
    ASSERT_NE(at, std::string::npos) << out();
    EXPECT_EQ(out().substr(at + lead.size(), r.routine.size()), r.routine);
    if (r.set == 16) {
      EXPECT_EQ(calls.back(), "al 24");
    }
    if (r.set == 28) {
      EXPECT_EQ(calls.back(), "al 34");
    }
    kxinc5::st.ssz(r.set) = was;
  }
}

// A failing formula: its trace, the block's, and nothing after it.
TEST_F(values, FormulaErrorStopsTheBlock) {
  inputs();
  for (const int32_t statement : {167, 120}) {
    SCOPED_TRACE(statement);
    clean();
    calls.clear();
    cx.ex.skarb = [this, statement](int32_t, int32_t, std::string_view, vx::fstr, vx::fstr errmes) {
      calls.push_back("fm " + std::to_string(aritherror::st.currentigno));
      if (aritherror::st.currentigno == statement) vx::fail(errmes, "E-Bad record group", "SKARB");
    };
    vx::run_block(cx, pilvastu::block2, "M00002", e);
    if (!vx::isE(e)) vx::run_block(cx, pilvastu::block3, "M00003", e);
    EXPECT_TRUE(vx::isE(e));
    EXPECT_EQ(calls.back(), "fm " + std::to_string(statement));
    const std::string s = statement == 120 ? "S00013" : "S00041", m = statement == 120 ? "M00002" : "M00003";
    const std::size_t at = out().find("(ERROR RETURN FROM ROUTINE: " + s + ")");
    ASSERT_NE(at, std::string::npos) << out();
    EXPECT_EQ(out().find("(ERROR RETURN FROM ROUTINE: ", at + 1), out().find("(ERROR RETURN FROM ROUTINE: " + m + ")"));
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: " + m + ")"), std::string::npos);
    pass(0);
  }
}

// Adding 1 to one input element at a time changes exactly the outputs the
// formulas carry it to, each by +1 or -1; every other element of the
// outputs stays bit-identical.
TEST_F(values, Perturbations) {
  using change = std::map<std::pair<int32_t, int64_t>, int32_t>;
  auto off = [](int32_t c, std::initializer_list<int32_t> idx) {
    return &at(c, idx) - pilvastu_c1::st.store.real_data(c);
  };
  // The chains through the formulas of this run, r = 1 throughout.
  struct chains {
    decltype(off) o;
    change w;
    void add(int32_t c, std::initializer_list<int32_t> idx, int32_t d) { w[{c, o(c, idx)}] += d; }
    void pur(int32_t a, int32_t s, int32_t u, int32_t d) {  // then TAX, NATIONAL(·, 2)
      add(25, {a, s, u, 1}, d);
      add(26, {a, s, u, 1}, d);
      add(34, {a, s, u, 1, 2}, d);
    }
    void bas(int32_t a, int32_t s, int32_t u, int32_t d) {  // then TAX, NATIONAL, VOM2
      add(24, {a, s, u, 1}, d);
      add(26, {a, s, u, 1}, -d);
      add(34, {a, s, u, 1, 1}, d);
      add(34, {a, s, u, 1, 2}, -d);
      if (s == 1 && a <= 2) add(37, {a, 1}, d);
    }
    void ptax(int32_t x, int32_t d) {  // then PUR at element 1 of set 17
      add(33, {x, 1}, d);
      if (x == 2 || x == 3) pur(4, 1, x - 1, d);
      if (x >= 4) pur(4, 1, 3, d);
    }
    void vom(int32_t x, int32_t d) {
      add(32, {x, 1}, d);
      ptax(x, d);
    }
    void voa(int32_t x, int32_t d) {  // VOM copies VOA at set 4's places
      add(30, {x, 1}, d);
      if (x >= 4)
        add(32, {x, 1}, d);
      else
        ptax(x, -d);
    }
    void vdm(int32_t c, int32_t d) {
      add(31, {c, 1}, d);
      vom(c + 1, d);
    }
    void vfa(int32_t f, int32_t k, int32_t d) {
      add(29, {f, k, 1}, d);
      voa(k + 1, d);
    }
  };
  inputs();
  blocks23();
  const std::vector<int32_t> outputs{24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 37};
  std::vector<std::vector<float>> base;
  for (int32_t c : outputs) base.push_back(all(c));

  struct input {
    int32_t c;
    std::vector<int32_t> idx;
  };
  std::vector<input> in{{1, {1, 1}}, {22, {1, 1}}};
  for (int32_t n = 3; n <= 10; ++n)
    for (int32_t c = 1; c <= 2; ++c) in.push_back({n, {c, 1}});
  for (int32_t n = 11; n <= 16; ++n)
    for (int32_t c = 1; c <= (n == 11 || n == 14 ? 1 : 2); ++c)
      for (int32_t k = 1; k <= 4; ++k) in.push_back({n, {c, k, 1}});
  for (int32_t n = 18; n <= 21; ++n)
    for (int32_t c = 1; c <= 2; ++c) in.push_back({n, {c, 1, 1}});
  for (int32_t c = 1; c <= 2; ++c) in.push_back({23, {1, c, 1, 1}});

  for (const input& x : in) {
    SCOPED_TRACE(testing::Message() << x.c << " at " << testing::PrintToString(x.idx));
    chains p{off, {}};
    const int32_t i1 = x.idx[0], i2 = x.idx[1];
    const int32_t u = x.idx.size() == 3 ? (i2 <= 2 ? i2 : 3) : 0;  // σ18 or σ24(1) of a set-6 element
    switch (x.c) {
      case 1:
        p.voa(1, 1);
        break;
      case 3:
        p.pur(i1, 1, 4, 1);
        break;
      case 5:
        p.pur(i1, 2, 4, 1);
        break;
      case 7:
        p.pur(i1, 1, 5, 1);
        break;
      case 9:
        p.pur(i1, 2, 5, 1);
        break;
      case 4:
        p.bas(i1, 1, 4, 1);
        p.vdm(i1, 1);
        break;
      case 8:
        p.bas(i1, 1, 5, 1);
        p.vdm(i1, 1);
        break;
      case 6:
        p.bas(i1, 2, 4, 1);
        break;
      case 10:
        p.bas(i1, 2, 5, 1);
        break;
      case 16:
        p.bas(i1, 1, u, 1);
        p.vdm(i1, 1);
        break;
      case 15:
        p.bas(i1, 2, u, 1);
        break;
      case 14:
        p.bas(3, 1, u, 1);
        p.vom(1, 1);
        break;
      case 12:
        p.pur(i1, 1, u, 1);
        p.vfa(i1 + 1, i2, 1);
        break;
      case 13:
        p.pur(i1, 2, u, 1);
        p.vfa(i1 + 1, i2, 1);
        break;
      case 11:
        p.pur(3, 1, u, 1);
        p.vfa(1, i2, 1);
        break;
      case 18:
        p.add(27, {4, i1, 1, 1}, 1);
        break;  // and TRADECHK: +1 - 1
      case 19:
        p.add(27, {4, i1, 1, 1}, -1);
        p.add(28, {i1, 1, 1}, -1);
        break;
      case 20:
        p.add(27, {3, i1, 1, 1}, 1);
        p.add(28, {i1, 1, 1}, 1);
        break;
      case 21:
        p.add(27, {2, i1, 1, 1}, 1);
        p.add(27, {3, i1, 1, 1}, -1);
        p.add(37, {i1, 1}, 1);
        p.vom(i1 + 1, 1);
        break;
      case 22:
        p.vom(3, 1);
        break;
      case 23:
        p.add(27, {1, i2, 1, 1}, 1);
        p.add(28, {i2, 1, 1}, 1);
        break;
    }
    change want;
    for (const auto& [k, d] : p.w)
      if (d != 0) want[k] = d;

    set_inputs();
    float& v = x.idx.size() == 2   ? at(x.c, {i1, i2})
               : x.idx.size() == 3 ? at(x.c, {i1, i2, x.idx[2]})
                                   : at(x.c, {i1, i2, 1, 1});
    v += 1;
    pass(0);
    blocks23();
    change got;
    for (std::size_t j = 0; j < outputs.size(); ++j) {
      const std::vector<float> now = all(outputs[j]);
      for (std::size_t z = 0; z < now.size(); ++z)
        if (std::bit_cast<uint32_t>(now[z]) != std::bit_cast<uint32_t>(base[j][z])) {
          const float d = now[z] - base[j][z];  // anything but ±1 shows as 1000
          got[{outputs[j], static_cast<int64_t>(z)}] = d == 1.0f ? 1 : d == -1.0f ? -1 : 1000;
        }
    }
    EXPECT_EQ(got, want);
  }
  set_inputs();
}

}  // namespace
