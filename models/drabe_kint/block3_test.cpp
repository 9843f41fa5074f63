// drabe_kint's block 3: its rows against the generator's description, its
// calls in the preliminary pass and in pass 1, do-flags and echoes, and
// the formulas s00020 to s00036 on small sets of the test's own whose maps
// keep every subset relation of the model.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgincf.h"
#include "models/drabe_kint/blocks.h"
#include "models/drabe_kint/coefficients.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "statement_records/aritherror.h"
#include "statements/coefficient_store.h"
#include "statements/grow_arrays.h"

namespace {

using routine = void (*)(vx::model_context&, char, vx::fstr);
using v = std::vector<std::string>;

class block3 : public drabe_kint_test::recorded {
 protected:
  void SetUp() override {
    recorded::SetUp();
    zgincf::st.value = 0.5f;
  }
  void TearDown() override {
    std::feclearexcept(FE_ALL_EXCEPT);
    recorded::TearDown();
  }
  // Blocks 1 and 2 in the preliminary pass: the sets, the subsets and the
  // coefficients that block 3 needs.
  void first_blocks() {
    zgtpsi::st.prelimsets() = 1;
    pass(1);
    vx::run_block(cx, drabe_kint::block1, "M00001", e);
    vx::run_block(cx, drabe_kint::block2, "M00002", e);
    ASSERT_EQ(err(), "") << out();
  }
};

// The statements that block 3's rows carry out are those of the
// description from statement 126 to the last, in its order.
TEST_F(block3, RowsFollowTheDescription) {
  v rows, stmts;
  for (const vx::block_row& r : drabe_kint::block3) {
    if (r.kind == vx::row_kind::subset)
      rows.push_back("ss " + std::to_string(r.object) + "/" + std::to_string(r.small));
    if (r.kind == vx::row_kind::rwd) rows.push_back("rwd");
    if (r.kind == vx::row_kind::formula) rows.push_back("fm " + std::to_string(r.object));
    EXPECT_NE(r.kind, vx::row_kind::set_formula);
  }
  ASSERT_EQ(d.stmts.size(), 169u);
  for (int32_t k = 126; k <= 169; ++k) {
    const axgen::stmt_d& s = d.stmts[static_cast<std::size_t>(k - 1)];
    EXPECT_NE(s.kind, "st") << k;
    EXPECT_NE(s.kind, "tr") << k;
    if (s.kind == "ss")
      stmts.push_back("ss " + std::to_string(s.tbn) + "/" +
                      std::to_string(d.subsets[static_cast<std::size_t>(s.tbn - 1)].small));
    if (s.kind == "rd" || s.kind == "wr" || s.kind == "ds") stmts.push_back("rwd");
    if (s.kind == "fm") stmts.push_back("fm " + std::to_string(k));
  }
  EXPECT_EQ(rows, stmts);
  EXPECT_EQ(drabe_kint::block3.size(), 31u);
}

// The calls of m00003, the same in the preliminary pass and in pass 1:
// every formula skips its own record group, subset 30 gets the room of
// set 7 and zgniss in every pass.
TEST_F(block3, CallsInOrder) {
  first_blocks();
  auto fm = [](int32_t g) { return "fm " + std::to_string(g); };
  const v expected = {fm(126),     fm(127), "rwd", "rwd",   fm(132), fm(133), "rwd", fm(136), "rwd",   fm(140), fm(141),
                      fm(142),     fm(143), "rwd", "rwd",   fm(148), fm(149), "rwd", "rwd",   fm(154), fm(155), "rwd",
                      "slot 30/7", "ss 30", "rwd", fm(161), fm(162), "rwd",   "rwd", fm(167), fm(168), "rwd"};
  for (const int32_t prelim : {1, 0}) {
    SCOPED_TRACE(prelim);
    pass(prelim);
    const int32_t used = zgtpsi::st.nssmp();
    vx::run_block(cx, drabe_kint::block3, "M00003", e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(count(calls, "rwd"), 13);
    // The map of subset 30 is reserved once, with set 7's size (10 here).
    if (prelim)
      EXPECT_EQ(zgtpsi::st.nssmp() - used, 10);
    else
      EXPECT_EQ(zgtpsi::st.nssmp(), used);
    EXPECT_GE(kxinc5::st.ssmpst(30), 1);
  }
}

// Each formula row reads its own do-flag: "n" skips the statement's group
// from the block (recorded as "fm 0") and echoes nothing; the others echo
// their names.  An error of an executor ends the block with its trace.
TEST_F(block3, DoFlagsEchoesAndErrors) {
  first_blocks();
  vx::run_block(cx, drabe_kint::block3, "M00003", e);
  ASSERT_EQ(err(), "") << out();
  kxinc1::st.echo1 = 1;
  clean();
  pass(0);
  vx::run_block(cx, drabe_kint::block3, "M00003", e);
  ASSERT_EQ(err(), "") << out();
  const v names = {"EDP", "EDP", "EXI", "EXI", "sGWHi", "EIF", "EIF", "EIF", "EIF",
                   "EIG", "EIG", "EIP", "EIP", "MDF",   "MDF", "MIF", "MIF"};
  EXPECT_EQ(echoes(), names);
  const std::vector<int32_t> statements = {126, 127, 132, 133, 136, 140, 141, 142, 143,
                                           148, 149, 154, 155, 161, 162, 167, 168};
  for (std::size_t x = 0; x < statements.size(); ++x) {
    const int32_t g = statements[x];
    SCOPED_TRACE(g);
    for (const int32_t k : statements) kxinc5::st.doig(k).set(k == g ? "n" : "y");
    pass(0);
    clean();
    vx::run_block(cx, drabe_kint::block3, "M00003", e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(count(calls, "fm 0"), 1);
    EXPECT_EQ(count(calls, "rwd"), 13);
    for (const int32_t k : statements)
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "fm " + std::to_string(k)), k == g ? 0 : 1) << k;
    v left = names;
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(x));
    EXPECT_EQ(echoes(), left);
  }
  for (const int32_t k : statements) kxinc5::st.doig(k).set("y");
  // The failing zgniss of subset 30: nothing after it is done.
  fail_at = "ss 30";
  pass(0);
  clean();
  vx::run_block(cx, drabe_kint::block3, "M00003", e);
  EXPECT_EQ(err(), "E-Failed here");
  EXPECT_EQ(trace(), (v{"ZGNISS", "M00003"}));
  EXPECT_EQ(calls.back(), "ss 30");
  EXPECT_EQ(count(calls, "fm 161"), 0);
}

// The formulas on sets of 1 to 4 elements.  Old rows (set 8) a, b, c
// split at b (set 31 = {b}); set 21 = {a, c} goes to places 1 and 4 of set
// 20, set 16's two elements through set 19 to places 2 and 3.  Old columns
// (set 3) x, y, z split at y; set 15 = {x, z} goes to places 1 and 4 of set
// 14, set 10's two elements through set 13 to places 2 and 3.  Set 7 lies
// in set 20 at places 2 and 3.
class values : public block3 {
 protected:
  int32_t used = 0;

  void SetUp() override {
    block3::SetUp();
    for (int32_t s = 1; s <= kxinc5::st.numst; ++s) kxinc5::st.ssz(s) = 1;
    sizes({{1, 2},
           {3, 3},
           {7, 2},
           {8, 3},
           {10, 2},
           {13, 2},
           {14, 4},
           {15, 2},
           {16, 2},
           {19, 3},
           {20, 4},
           {21, 2},
           {31, 1}});
    map(6, {1, 2});
    map(7, {2, 3});
    map(10, {1, 3});
    map(11, {1, 4});
    map(16, {2, 3});
    map(17, {1, 2, 3});
    map(19, {1, 3});
    map(20, {1, 4});
    map(28, {2});
    map(29, {2});
    map(30, {2, 3});
    alloc();
    inputs();
  }
  static void sizes(std::initializer_list<std::pair<int32_t, int32_t>> s) {
    for (const auto& [set, n] : s) kxinc5::st.ssz(set) = n;
  }
  void map(int32_t ssno, std::vector<int32_t> at) {
    const auto n = static_cast<int32_t>(at.size());
    zgincp(used + std::max(n, 1), kxinc6::st.dssmp, "DSSMP", e);
    kxinc5::st.ssmpst(ssno) = used + 1;
    for (int32_t k = 0; k < n; ++k) kxinc6::st.ssmp(used + 1 + k) = at[static_cast<std::size_t>(k)];
    used += std::max(n, 1);
    zgtpsi::st.nssmp() = used;
  }
  void alloc() {
    for (int32_t c = 9; c <= 30; ++c)
      if (c != 12 && c != 13 && c != 14 && c != 15) ssal1c(c);
    ASSERT_EQ(err(), "");
  }
  // Inputs: the old arrays numbered by their indices, the shares read.
  void inputs() {
    for (int32_t r = 1; r <= 2; ++r) {
      for (int32_t x = 1; x <= 3; ++x) {
        at(16, {x, r}) = static_cast<float>(10 * r + x);
        at(23, {x, r}) = static_cast<float>(20 * r + x);
        at(25, {x, r}) = static_cast<float>(30 * r + x);
        for (int32_t s = 1; s <= 2; ++s) at(18, {x, s, r}) = static_cast<float>(100 * r + 10 * s + x);
        for (int32_t y = 1; y <= 3; ++y) at(21, {x, y, r}) = static_cast<float>(100 * r + 10 * y + x);
      }
      for (int32_t f = 1; f <= 2; ++f)
        for (int32_t y = 1; y <= 3; ++y) {
          at(27, {f, y, r}) = static_cast<float>(200 * r + 10 * y + f);
          at(29, {f, y, r}) = static_cast<float>(400 * r + 10 * y + f);
        }
      for (int32_t e = 1; e <= 4; ++e)
        for (int32_t j = 1; j <= 2; ++j) {
          at(9, {e, j, r}) = static_cast<float>(e) / 8 + static_cast<float>(j) / 2;  // sNATd
          at(10, {e, j, r}) = static_cast<float>(e) / 4 + static_cast<float>(j);     // sNATi
        }
    }
    // sGWH(n, r)
    at(11, {1, 1}) = 0.25f;
    at(11, {2, 1}) = 0.75f;
    at(11, {1, 2}) = 0.5f;
    at(11, {2, 2}) = 0.5f;
  }
  void all_formulas() {
    using namespace drabe_kint;
    for (routine f : {s00020, s00021, s00022, s00023, s00024, s00025, s00026, s00027, s00028, s00029, s00030, s00031,
                      s00032, s00033, s00034, s00035, s00036}) {
      run(f);
      ASSERT_EQ(err(), "") << out();
    }
  }
  void run(routine f) { f(cx, 'y', e); }
  static vx::table_store& st() { return drabe_kint_c1::st.store; }
};

// One element of each formula's result, worked out by hand.
TEST_F(values, OneElementOfEachFormula) {
  all_formulas();
  // sGWHi(n, 1): EXI(ν(n), s, 1) = sGWH(n, s) × c18(b, s, 1) = sGWH(n, s) × (112,
  // 122); numerators 0.25 × 112 + 0.5 × 122 = 89 and 0.75 × 112 + 0.5 × 122 = 145.
  const float g11 = 89.0f / 234.0f, g21 = 145.0f / 234.0f;
  // r 2: (0.25 × 212 + 0.5 × 222) = 164, (0.75 × 212 + 0.5 × 222) = 270.
  const float g12 = 164.0f / 434.0f;
  struct row {
    std::string what;
    int32_t c;
    std::vector<int32_t> idx;
    float value;
  };
  const std::vector<row> rows = {
      {"s00020 EDP copy", 17, {4, 2}, 23},
      {"s00021 EDP share", 17, {3, 1}, 0.75f * 12},
      {"s00022 EXI copy", 19, {4, 1, 2}, 213},
      {"s00023 EXI share at s", 19, {2, 1, 2}, 0.25f * 212},
      {"s00024 sGWHi", 20, {1, 1}, g11},
      {"s00024 sGWHi", 20, {2, 1}, g21},
      {"s00024 sGWHi", 20, {1, 2}, g12},
      {"s00025 EIF copy", 22, {4, 4, 2}, 233},
      {"s00026 EIF share of rows", 22, {3, 1, 1}, g21 * 112},
      {"s00027 EIF share of columns", 22, {4, 3, 1}, (1.0f + 2) * 123},
      {"s00028 EIF both", 22, {2, 2, 2}, (g12 * 222) * (0.5f + 1)},
      {"s00029 EIG copy", 24, {1, 1}, 21},
      {"s00030 EIG share", 24, {2, 2}, g12 * 42},
      {"s00031 EIP copy", 26, {4, 1}, 33},
      {"s00032 EIP share", 26, {3, 1}, g21 * 32},
      {"s00033 MDF copy", 28, {2, 4, 1}, 232},
      {"s00034 MDF share at map30(f)", 28, {1, 3, 2}, (2.0f / 8 + 1) * 421},
      {"s00035 MIF copy", 30, {1, 1, 2}, 811},
      {"s00036 MIF share at map30(f)", 30, {2, 2, 1}, (3.0f / 4 + 1) * 422},
  };
  for (const row& x : rows) {
    SCOPED_TRACE(x.what);
    int64_t off = 0, stride = 1;
    for (std::size_t dim = 0; dim < x.idx.size(); ++dim) {
      off += (x.idx[dim] - 1) * stride;
      stride *= st().extent(x.c, static_cast<int32_t>(dim) + 1);
    }
    EXPECT_EQ(st().real_data(x.c)[off], x.value);
  }
  // Every element of the new sets is reached (none keeps the fill).
  for (const int32_t c : {17, 19, 20, 22, 24, 26, 28, 30})
    for (const float y : all(c)) EXPECT_NE(y, 0.5f) << c;
  EXPECT_FALSE(printed("Arithmetic"));
}

// sGWHi's denominator adds, for each s, the finished sum over set 16: a
// running total over (s, m) in loop order would differ.  EXI at places 2
// and 3 (set 16's) for s 1 and 2: (1e8, 4) and (-1e8, 12), the inner sums
// 1e8 and -99999984, the denominator 16 (a running total gives 12).
TEST_F(values, DenominatorSumsInnerSumsFirst) {
  for (int32_t r = 1; r <= 2; ++r) {
    at(19, {2, 1, r}) = 1e8f;
    at(19, {3, 1, r}) = 4;
    at(19, {2, 2, r}) = -1e8f;
    at(19, {3, 2, r}) = 12;
  }
  run(drabe_kint::s00024);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(all(20), (std::vector<float>{0, 1, 0, 1}));
}

// A zero denominator gives 1 for every n of its r; the first in loop order
// is recorded and reported after the loops; the group is not skipped.  A
// NaN denominator divides without a record.
TEST_F(values, ZeroAndNaNDenominators) {
  axgen::seqfile group;
  for (const std::string& r : d.group_of(136).records) group.put(axgen::rec{r});
  rv.axsun = auxtest::open_bytes("s00024.axs", group.bytes, false, e);
  // The report writes the values of EXI to the assert-arith-fail file, its
  // sets as SET statements without element names would have left them.
  for (const int32_t s : {1, 16, 20}) kxinc5::st.stelst(s).set("u");
  kxinc3::allel("p", 10, e);
  kxinc3::st.mmel = 10;
  vxstore::use(&st());
  zgbas1::st.iszgprog = 1;
  zgbas1::st.assertfailfilename = "d-assert-arith-fail.har";
  int32_t ok = 0;
  vxunit("new", zgbas1::st.assertfailunit, e);
  opflpn(zgbas1::st.assertfailunit, "d-assert-arith-fail.har", "new", "header", ok, e);
  ASSERT_EQ(err(), "");
  for (int32_t s = 1; s <= 2; ++s)
    for (int32_t n = 2; n <= 3; ++n) {
      at(19, {n, s, 1}) = 1;
      at(19, {n, s, 2}) = 0;
    }
  at(19, {2, 1, 2}) = 3;
  at(19, {3, 1, 2}) = -3;
  calls.clear();
  vx::run_block(cx, drabe_kint::block3.subspan(7, 2), "M00003", e);
  EXPECT_EQ(err(), "E-Division by zero") << out();
  EXPECT_EQ(all(20), (std::vector<float>{0.5f, 0.5f, 1, 1}));
  EXPECT_EQ(calls, v{});
  const aritherror::state& a = aritherror::st;
  EXPECT_EQ(a.errordivno, 1);
  EXPECT_EQ(a.numactiveind, 2);
  EXPECT_EQ(a.errorindname(1), "n           ");
  EXPECT_EQ(a.errorindsetno(1), 16);
  EXPECT_EQ(a.errorindval(1), 1);
  EXPECT_EQ(a.errorindname(2), "r           ");
  EXPECT_EQ(a.errorindsetno(2), 1);
  EXPECT_EQ(a.errorindval(2), 2);
  EXPECT_EQ(a.errorrval1, 3.0f);
  EXPECT_EQ(a.errorrval2, 0.0f);
  EXPECT_TRUE(printed("at line 239 in the ZEP file")) << out();
  const v t = trace();
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ(v(t.end() - 2, t.end()), (v{"S00024", "M00003"}));

  clean();
  aritherror::reset();
  calls.clear();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  at(19, {2, 1, 2}) = nan;
  at(19, {3, 1, 2}) = 2;
  at(19, {2, 2, 2}) = 0;
  at(19, {3, 2, 2}) = 2;
  run(drabe_kint::s00024);
  ASSERT_EQ(err(), "") << out();
  const std::vector<float> g = all(20);
  EXPECT_EQ(g[0], 0.5f);
  EXPECT_TRUE(std::isnan(g[2]) && std::isnan(g[3]));
  EXPECT_EQ(aritherror::st.errordivno, 0);
}

// An empty set 16 leaves what its formulas write unchanged; an empty set 1
// every formula of the block.
TEST_F(values, EmptySets) {
  using namespace drabe_kint;
  struct row {
    int32_t set;
    std::vector<routine> unchanged;
  };
  const std::vector<row> rows = {
      {16, {s00021, s00023, s00024, s00026, s00028, s00030, s00032}},
      {1,
       {s00020, s00021, s00022, s00023, s00024, s00025, s00026, s00027, s00028, s00029, s00030, s00031, s00032, s00033,
        s00034, s00035, s00036}},
  };
  for (const row& x : rows) {
    SCOPED_TRACE(x.set);
    drabe_kint_c1::reset();
    const int32_t keep = kxinc5::st.ssz(x.set);
    kxinc5::st.ssz(x.set) = 0;
    alloc();
    for (int32_t c = 9; c <= 30; ++c) {
      if (!st().allocated(c)) continue;
      const std::size_t n = all(c).size();
      for (std::size_t k = 0; k < n; ++k) st().real_data(c)[k] = static_cast<float>(k + 2);
    }
    std::vector<std::vector<float>> before;
    for (int32_t c = 17; c <= 30; ++c) before.push_back(st().allocated(c) ? all(c) : std::vector<float>{});
    for (routine f : x.unchanged) {
      run(f);
      ASSERT_EQ(err(), "") << out();
    }
    for (int32_t c = 17; c <= 30; ++c)
      if (st().allocated(c)) {
        EXPECT_EQ(all(c), before[static_cast<std::size_t>(c - 17)]) << c;
      }
    kxinc5::st.ssz(x.set) = keep;
  }
}

// An empty set 31 stops the first formula that needs its element 1 before
// it stores anything.
TEST_F(values, FirstElementOfAnEmptySet31) {
  kxinc5::st.ssz(31) = 0;
  const std::vector<float> before = all(17);
  vx::run_block(cx, drabe_kint::block3.subspan(0, 2), "M00003", e);
  EXPECT_EQ(err(), "E-Empty set in formula");
  EXPECT_EQ(trace(), (v{"S00021", "M00003"}));
  EXPECT_EQ(calls, v{"fm 126"});
  // s00020 copied the common rows; the share rows keep their values.
  const std::vector<float> edp = all(17);
  EXPECT_EQ(edp[1], before[1]);
  EXPECT_EQ(edp[2], before[2]);
  EXPECT_EQ(edp[0], 11.0f);
}

}  // namespace
