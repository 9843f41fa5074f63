// morlak's blocks 2 and 3 with recording executors: their rows against the
// generator's description, their calls, the check and storage of UMAP
// before ROWWGT, and the values of the sixteen formulas on small sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "model_tables/smvlst0.h"
#include "model_tables/zgsmvl.h"
#include "models/morlak/blocks.h"
#include "models/morlak/coefficients.h"
#include "morlak_fixture.h"
#include "statements/coefficient_store.h"
#include "statements/grow_arrays.h"

namespace {

using strings = std::vector<std::string>;

class block2 : public morlak_test::recorded {
 protected:
  int32_t used = 0;  // entries of the subset maps taken

  void SetUp() override {
    recorded::SetUp();
    zgsmvl::reset();
    smvlst0::reset();
    zgbas1::st.iszgprog = 1;
    // zgrsmv reads UMAP through the store's views.
    vxstore::use(&st());
    zgsmvl::allsmv("p", 100, e);
    if (kxinc1::st.mmncs < 22) kxinc1::st.mmncs = 22;
    smvlst0::all_smvlst(kxinc1::st.mmncs, e);
    ASSERT_EQ(err(), "");
    names(20, 1, {"USA", "EU", "ROW", "JPN"});
  }
  static vx::table_store& st() { return morlak_c1::st.store; }
  // The map of subset SSNO: the positions of its small set's elements.
  void map(int32_t ssno, std::vector<int32_t> at) {
    const auto n = static_cast<int32_t>(at.size());
    zgincp(used + std::max(n, 1), kxinc6::st.dssmp, "DSSMP", e);
    kxinc5::st.ssmpst(ssno) = used + 1;
    for (int32_t k = 0; k < n; ++k) kxinc6::st.ssmp(used + 1 + k) = at[static_cast<std::size_t>(k)];
    used += std::max(n, 1);
  }
  void alloc_all() {
    for (int32_t c = 1; c <= 22; ++c) ssal1c(c);
    ASSERT_EQ(err(), "");
  }
  static void set_umap(std::vector<int32_t> v) {
    ASSERT_EQ(static_cast<int32_t>(v.size()), st().extent(1, 1));
    std::copy(v.begin(), v.end(), st().integer_data(1));
  }
  // Small sets of different sizes; UMAP over set 18 (5 elements) reaches
  // every element of set 20, σ10 places set 13 in set 18 and σ14 set 12
  // in set 11.
  void small_sets() {
    const std::vector<std::pair<int32_t, int32_t>> sizes = {{4, 3},  {8, 2},  {11, 3}, {12, 2},
                                                            {13, 2}, {15, 2}, {18, 5}};
    for (auto [s, n] : sizes) kxinc5::st.ssz(s) = n;
    alloc_all();
    set_umap({2, 4, 1, 3, 2});
    map(10, {5, 2});
    map(14, {3, 1});
  }
  // The passes: the first-pass flag and the preliminary-pass flag.
  void flags(int32_t fstpas, int32_t prelim) {
    pass(prelim);
    rv.fstpas = fstpas;
  }
};

// The rows of the three blocks carry out the description's statements in
// its order, formulas at their numbers; the only row without a statement
// is UMAP's step, between ROWA's statements and ROWWGT.
TEST_F(block2, RowsFollowTheDescription) {
  strings rows, stmts;
  for (auto blk : {morlak::block1, morlak::block2, morlak::block3})
    for (const vx::block_row& r : blk) {
      if (r.kind == vx::row_kind::set) rows.push_back("st");
      if (r.kind == vx::row_kind::subset) rows.push_back("ss " + std::to_string(r.object));
      if (r.kind == vx::row_kind::rwd) rows.push_back("rwd");
      if (r.kind == vx::row_kind::formula) rows.push_back("fm " + std::to_string(r.object) + " " + std::string(r.lhs));
    }
  for (std::size_t k = 1; k <= d.stmts.size(); ++k) {
    const axgen::stmt_d& s = d.stmts[k - 1];
    if (s.kind == "st") stmts.push_back("st");
    if (s.kind == "ss") stmts.push_back("ss " + std::to_string(s.tbn));
    if (s.kind == "rd" || s.kind == "wr" || s.kind == "ds") stmts.push_back("rwd");
    if (s.kind == "fm") {
      const auto& fs = axgen::morlak_formulas();
      const auto f =
          std::find_if(fs.begin(), fs.end(), [&](auto& x) { return x.statement == static_cast<int32_t>(k); });
      ASSERT_NE(f, fs.end()) << k;
      stmts.push_back("fm " + std::to_string(k) + " " + d.coefs[static_cast<std::size_t>(f->lhs - 1)].name);
    }
  }
  EXPECT_EQ(rows, stmts);
  const auto b2 = morlak::block2;
  EXPECT_EQ(std::count_if(b2.begin(), b2.end(), [](auto& r) { return r.kind == vx::row_kind::formula; }), 16);
  EXPECT_EQ(std::count_if(b2.begin(), b2.end(), [](auto& r) { return r.kind == vx::row_kind::rwd; }), 34);
  ASSERT_EQ(b2.size(), 51u);
  EXPECT_EQ(b2[16].kind, vx::row_kind::hook);
  EXPECT_EQ(b2[15].kind, vx::row_kind::rwd);
  EXPECT_EQ(b2[17].object, 84);
  EXPECT_EQ(morlak::block3.size(), 3u);
}

// The calls of m00002 and m00003, the same in the preliminary pass and in
// pass 1, with the echo of each formula; UMAP is stored at the start of
// the emptied value store.
TEST_F(block2, CallsAndEchoesInBothPasses) {
  small_sets();
  kxinc1::st.echo1 = 1;
  const std::vector<int32_t> fm = {63, 67, 72, 76, 80, 84, 88, 92, 96, 100, 104, 108, 112, 116, 120, 124};
  const std::vector<int32_t> rwd = {2, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3};
  strings want;
  for (std::size_t f = 0; f < fm.size(); ++f) {
    want.push_back("fm " + std::to_string(fm[f]));
    want.insert(want.end(), static_cast<std::size_t>(rwd[f]), "rwd");
  }
  const strings names = {"TRADEFOB", "TRADEWGT", "ROWC",   "ROWB",   "ROWA",   "ROWWGT", "COLD",     "COLC",
                         "COLB",     "COLA",     "COLWGT", "CROSSC", "CROSSB", "CROSSA", "CROSSWGT", "TRADESCAL"};
  for (const auto& [fst, prelim] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 0}}) {
    SCOPED_TRACE(prelim);
    flags(fst, prelim);
    clean();
    zgsmvl::st.tpsmvl = 0;
    smvlst0::st.smvlst(1) = -1;
    vx::run_block(cx, morlak::block2, "M00002", e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(calls, want);
    EXPECT_EQ(echoes(), names);
    EXPECT_EQ(smvlst0::st.smvlst(1), 1);
    EXPECT_EQ(zgsmvl::st.tpsmvl, 5);
    EXPECT_EQ(std::vector<int32_t>(zgsmvl::st.stmval.data(), zgsmvl::st.stmval.data() + 5),
              (std::vector<int32_t>{2, 4, 1, 3, 2}));
    calls.clear();
    vx::run_block(cx, morlak::block3, "M00003", e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(calls, strings(3, "rwd"));
  }
}

// The step runs when the first-pass flag or the preliminary-pass flag is
// set and leaves the store alone otherwise; UMAP's values are checked only
// where it runs (a later pass with an out-of-range value leaves it to
// ROWWGT, which refuses it as an internal error).
TEST_F(block2, StepOnlyInTheMappingPasses) {
  small_sets();
  struct row {
    int32_t fstpas, prelim;
    bool runs;
  };
  for (const row& x : std::vector<row>{{0, 0, false}, {1, 0, true}, {0, 1, true}, {1, 1, true}}) {
    SCOPED_TRACE(testing::Message() << x.fstpas << x.prelim);
    flags(x.fstpas, x.prelim);
    clean();
    zgsmvl::st.tpsmvl = 7;
    smvlst0::st.smvlst(1) = -1;
    set_umap({2, 4, 1, 3, 2});
    morlak::check_and_store_umap(cx, e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(zgsmvl::st.tpsmvl, x.runs ? 12 : 7);
    EXPECT_EQ(smvlst0::st.smvlst(1), x.runs ? 8 : -1);
    // A value that the step would refuse.
    set_umap({2, 4, 1, 3, 5});
    morlak::check_and_store_umap(cx, e);
    EXPECT_EQ(err(), x.runs ? "E-Set mapping goes out of range" : "") << out();
  }
  // Outside the mapping passes ROWWGT finds UMAP(σ10(1)) = 5 > 4.
  flags(0, 0);
  clean();
  morlak::s00014(cx, 'y', e);
  EXPECT_EQ(err(), "E-Set mapping value out of range") << out();
  EXPECT_EQ(trace(), strings{"S00014"});
}

// A value out of range, or an element of set 20 that no value reaches,
// stops block 2 before ROWWGT: it and every later formula keep their
// values, the messages name the mapping, USER1, AGGUSER and the missed
// element of set 20.
TEST_F(block2, BadMappingStopsBeforeRowWeights) {
  struct row {
    std::vector<int32_t> umap;
    std::string error;
    strings lines;
  };
  const std::vector<row> rows = {
      {{2, 0, 1, 3, 9},
       "E-Set mapping goes out of range",
       {"The value 0 in position 2 of set mapping 'UMAP", "The value 9 in position 5 of set mapping 'UMAP",
        "(This value should be between 1 and 4.)"}},
      {{2, 4, 2, 4, 2},
       "E-Mapping UMAP         is not onto",
       {" %% Set mapping \"UMAP\" is not onto since nothing from",
        "set \"USER1\" maps onto element \"USA\" of set \"AGGUSER\".",
        "set \"USER1\" maps onto element \"ROW\" of set \"AGGUSER\"."}},
  };
  small_sets();
  for (const row& x : rows) {
    SCOPED_TRACE(x.error);
    flags(1, 0);
    clean();
    set_umap(x.umap);
    for (const int32_t c : {12, 13, 21}) st().real_data(c)[0] = -3.0f;
    st().real_data(22)[0] = -3.0f;
    vx::run_block(cx, morlak::block2, "M00002", e);
    EXPECT_EQ(err(), x.error) << out();
    for (const std::string& l : x.lines) EXPECT_TRUE(printed(l)) << l << "\n" << out();
    EXPECT_EQ(calls.back(), "rwd");
    EXPECT_EQ(count(calls, "fm "), 5);
    for (const int32_t c : {12, 13, 21}) EXPECT_EQ(st().real_data(c)[0], -3.0f) << c;
    EXPECT_EQ(st().real_data(22)[0], -3.0f);
    EXPECT_EQ(trace(), (strings{"ZGCHMR", "M00002"}));
  }
}

// The sixteen formulas on small sets of their own (set 4 of 3, set 8 of
// 2, set 11 of 3, set 12 of 2, set 13 of 2, set 15 of 2, set 18 of 5; sets
// 1 and 2 of 2 and set 20 of 4 as built in), each value worked out here.
TEST_F(block2, FormulaValues) {
  small_sets();
  float* wgt0 = st().real_data(3);
  for (int32_t i = 0; i < 3; ++i) wgt0[i] = 0.5f + static_cast<float>(i);
  for (int32_t j = 1; j <= 3; ++j)
    for (int32_t i = 1; i <= 3; ++i) {
      at(5, {i, j}) = 0.1f * static_cast<float>(i) + static_cast<float>(j);
      at(6, {i, j}) = 3.0f * static_cast<float>(i) - 0.7f * static_cast<float>(j);
    }
  st().real_data(22)[0] = 42.0f;
  flags(1, 0);
  vx::run_block(cx, morlak::block2, "M00002", e);
  ASSERT_EQ(err(), "") << out();
  auto w = [&](int32_t i) { return wgt0[i - 1]; };
  const int32_t s14[] = {0, 3, 1};
  const int32_t umap_s10[] = {0, 2, 2};  // UMAP(5) and UMAP(2): elements 2 and 4 of set 20
  const int32_t row_of[] = {0, 2, 4};
  (void)umap_s10;
  for (int32_t t = 1; t <= 2; ++t)
    for (int32_t k = 1; k <= 3; ++k)
      for (int32_t m = 1; m <= 2; ++m) {
        for (int32_t i = 1; i <= 3; ++i) {
          for (int32_t j = 1; j <= 3; ++j) {
            const float fob = at(5, {i, j}) * at(6, {i, k});
            EXPECT_EQ(at(7, {i, j, k}), fob);
            for (int32_t n = 1; n <= 2; ++n) EXPECT_EQ(at(8, {n, i, j, k}), fob);
          }
          for (int32_t s = 1; s <= 4; ++s) {
            EXPECT_EQ(at(9, {i, s}), w(i));
            EXPECT_EQ(at(10, {i, s, k}), w(i));
            EXPECT_EQ(at(11, {i, m, s, k}), w(i));
          }
          for (int32_t r = 1; r <= 2; ++r) {
            EXPECT_EQ(at(12, {i, m, r, k, t}), at(11, {i, m, row_of[r], k}));
            EXPECT_EQ(at(18, {i, r}), w(i) * w(s14[r]));
            EXPECT_EQ(at(19, {i, r, k}), w(i) * w(s14[r]));
            EXPECT_EQ(at(20, {i, m, r, k}), w(i) * w(s14[r]));
            EXPECT_EQ(at(21, {i, m, r, k, t}), w(i) * w(s14[r]));
          }
        }
        for (int32_t r = 1; r <= 2; ++r) {
          EXPECT_EQ(at(13, {r}), w(s14[r]));
          EXPECT_EQ(at(14, {r, k}), w(s14[r]));
          for (int32_t p = 1; p <= 2; ++p) {
            EXPECT_EQ(at(15, {p, r, k}), w(s14[r]));
            EXPECT_EQ(at(16, {p, m, r, k}), w(s14[r]));
            EXPECT_EQ(at(17, {p, m, r, k, t}), w(s14[r]));
          }
        }
      }
  // ROWA is the same along set 20, so ROWWGT's reading through UMAP shows
  // only when ROWA differs there: give it values of its own and run ROWWGT.
  for (int32_t s = 1; s <= 4; ++s)
    for (int32_t i = 1; i <= 3; ++i) at(11, {i, 1, s, 1}) = static_cast<float>(10 * s + i);
  morlak::s00014(cx, 'y', e);
  ASSERT_EQ(err(), "");
  for (int32_t t = 1; t <= 2; ++t)
    for (int32_t i = 1; i <= 3; ++i) {
      EXPECT_EQ(at(12, {i, 1, 1, 1, t}), static_cast<float>(20 + i));
      EXPECT_EQ(at(12, {i, 1, 2, 1, t}), static_cast<float>(40 + i));
    }
  EXPECT_EQ(st().real_data(22)[0], 1.0f);
  EXPECT_EQ(std::vector<float>(st().real_data(12), st().real_data(12) + 36),
            std::vector<float>(st().real_data(12) + 36, st().real_data(12) + 72));
}

// Do-flag "n" for one formula: its left side keeps its values and exactly
// one record group is skipped by the block, nothing echoed for it.
TEST_F(block2, DoFlagNoKeepsTheLeftSide) {
  small_sets();
  kxinc1::st.echo1 = 1;
  for (const int32_t g : {63, 84, 124}) {
    SCOPED_TRACE(g);
    for (int32_t k = 63; k <= 124; ++k) kxinc5::st.doig(k).set(k == g ? "n" : "y");
    const int32_t lhs = g == 63 ? 7 : g == 84 ? 12 : 22;
    st().real_data(lhs)[0] = -5.0f;
    flags(1, 0);
    clean();
    vx::run_block(cx, morlak::block2, "M00002", e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(st().real_data(lhs)[0], -5.0f);
    EXPECT_EQ(count(calls, "fm 0"), 1);
    EXPECT_EQ(count(calls, "fm " + std::to_string(g)), 0);
    EXPECT_EQ(echoes().size(), 15u);
  }
}

}  // namespace
