// Block 1 with recording executors, against the statement order of the
// generator's description of pilvastu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"
#include "pilvastu_fixture.h"
#include "run_frame/errors.h"
#include "statements/subsets.h"

namespace {

class block1 : public pilvastu_test::tables {
 protected:
  vx::run_values rv;
  std::vector<std::string> calls;
  std::string fail_at;  // the call that fails, as recorded
  int32_t sets = 0, rwds = 0;
  vx::model_context cx{rv, pilvastu_c1::st.store, {}};

  void SetUp() override {
    tables::SetUp();
    auto record = [this](const std::string& c, std::string_view name, vx::fstr errmes) {
      calls.push_back(c);
      if (c == fail_at) vx::fail(errmes, "E-Failed here", name);
    };
    cx.ex.zgst = [=, this](std::string_view caller, int32_t&, vx::run_values& r, vx::fstr errmes) {
      EXPECT_EQ(caller, "zg");
      EXPECT_EQ(&r, &rv);
      record("st " + std::to_string(++sets), "ZGST", errmes);
    };
    cx.ex.subset_slot = vx::give_subset_slot;
    cx.ex.zgniss = [=, this](std::string_view caller, int32_t ssno, vx::run_values&, vx::fstr errmes) {
      EXPECT_EQ(caller, "zg");
      record("ss " + std::to_string(ssno), "ZGNISS", errmes);
    };
    cx.ex.zgscrs = [=, this](std::string_view caller, int32_t count, vx::run_values&, vx::fstr errmes) {
      EXPECT_EQ(caller, "zg");
      EXPECT_EQ(count, 1);
      record("rwd " + std::to_string(++rwds), "ZGSCRS", errmes);
    };
    cx.ex.ssal1c = [this](int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
      calls.push_back("al " + std::to_string(csno));
      pilvastu_c1::st.store.ssal1c(csno, mmnst, ssz, errmes);
    };
    cx.ex.skarb = [](int32_t, int32_t, std::string_view, vx::fstr, vx::fstr) { ADD_FAILURE() << "no formula here"; };
  }

  // A new pass: the record starts again.
  void pass(int32_t prelim, int32_t postsim2) {
    calls.clear();
    sets = rwds = 0;
    zgprei::st.prelim() = prelim;
    zgpostsim1::st.postsim() = postsim2;
    zgpostsim1::st.postsimpass2() = postsim2;
  }

  // Block 1 from the description: its statements up to the 20th READ,
  // WRITE or DISPLAY, each coefficient allocated right after the SET of its
  // highest-numbered set (in the preliminary pass).
  std::vector<std::string> expected(bool allocations) const {
    std::vector<std::string> v;
    int32_t rwd = 0;
    for (const axgen::stmt_d& s : d.stmts) {
      if (s.kind == "st") {
        v.push_back("st " + std::to_string(s.tbn));
        for (int32_t c = 1; allocations && c <= 41; ++c) {
          const std::vector<int32_t> sets = sets_of(c);
          if (*std::max_element(sets.begin(), sets.end()) == s.tbn) v.push_back("al " + std::to_string(c));
        }
      } else if (s.kind == "ss") {
        v.push_back("ss " + std::to_string(s.tbn));
      } else if (s.kind == "rd" || s.kind == "wr" || s.kind == "ds") {
        v.push_back("rwd " + std::to_string(++rwd));
        if (rwd == 20) break;
      }
    }
    return v;
  }
};

// The preliminary pass allocates 34 coefficients at their points and gives
// the subsets their map space; the main pass calls the same executors in
// the same order, allocates nothing and keeps the values.
TEST_F(block1, PreliminaryAndMainPass) {
  pass(1, 0);
  vx::run_block(cx, pilvastu::block1, "M00001", e);
  ASSERT_EQ(err(), "");
  const std::vector<std::string> want = expected(true);
  EXPECT_EQ(calls, want);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("al"); }), 34);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("ss"); }), 17);
  EXPECT_EQ(calls.size(), 84u);

  // The maps lie one after the other in subset order, each as long as its
  // small set.
  int32_t tpsi = 0;
  for (int32_t j = 1; j <= 17; ++j) {
    EXPECT_EQ(kxinc5::st.ssmpst(j), tpsi + 1) << j;
    tpsi += kxinc5::st.ssz(d.subsets[static_cast<std::size_t>(j - 1)].small);
  }
  EXPECT_EQ(zgtpsi::st.nssmp(), tpsi);
  EXPECT_GE(kxinc6::st.dssmp, tpsi);

  vx::store_outputs v;
  pilvastu_c1::st.store.ssctp(17, v, e);
  v.real(1).values()[0] = 4.25f;
  pass(0, 0);
  vx::run_block(cx, pilvastu::block1, "M00001", e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(calls, expected(false));
  EXPECT_EQ(zgtpsi::st.nssmp(), tpsi);
  pilvastu_c1::st.store.ssctp(17, v, e);
  EXPECT_EQ(v.real(1).values()[0], 4.25f);
}

// Map space: an empty small set takes start TPSI + 1 and one place, a
// placed subset keeps its place, a post-simulation subset gets its place
// only in the second post-simulation pass.
TEST_F(block1, MapSpace) {
  // Every set empty: every map starts at 1 and needs one place.
  for (int32_t s = 1; s <= 13; ++s) kxinc5::st.ssz(s) = 0;
  kxinc6::reset();
  pass(1, 0);
  vx::run_block(cx, pilvastu::block1, "M00001", e);
  ASSERT_EQ(err(), "");
  for (int32_t j = 1; j <= 17; ++j) EXPECT_EQ(kxinc5::st.ssmpst(j), 1) << j;
  EXPECT_EQ(zgtpsi::st.nssmp(), 0);
  EXPECT_EQ(kxinc6::st.dssmp, 1);

  // Subset 5 placed already, subset 3 post-simulation.
  pilvastu_c1::reset();
  all_sizes_different();
  for (int32_t j = 1; j <= 17; ++j) kxinc5::st.ssmpst(j) = 0;
  zgtpsi::st.nssmp() = 0;
  kxinc5::st.ssmpst(5) = 1000;
  kxinc5::st.sspostsim(3).set("y");
  pass(1, 0);
  vx::run_block(cx, pilvastu::block1, "M00001", e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc5::st.ssmpst(5), 1000);
  EXPECT_EQ(kxinc5::st.ssmpst(3), 0);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ss 3"), calls.end());
  int32_t tpsi = 0;
  for (int32_t j = 1; j <= 17; ++j)
    if (j != 3 && j != 5) tpsi += kxinc5::st.ssz(d.subsets[static_cast<std::size_t>(j - 1)].small);
  EXPECT_EQ(zgtpsi::st.nssmp(), tpsi);

  // The main pass places nothing; the second post-simulation pass places
  // subset 3 and nothing else.
  pass(0, 0);
  vx::run_block(cx, pilvastu::block1, "M00001", e);
  EXPECT_EQ(kxinc5::st.ssmpst(3), 0);
  pass(0, 1);
  vx::run_block(cx, pilvastu::block1, "M00001", e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc5::st.ssmpst(3), tpsi + 1);
  EXPECT_EQ(zgtpsi::st.nssmp(), tpsi + kxinc5::st.ssz(5));
}

// An error stops the block at once: the executor's trace, then M00001, and
// no later call.
TEST_F(block1, ErrorStopsTheBlock) {
  struct row {
    std::string at, routine;
  };
  for (const row& r : std::vector<row>{
           {"st 3", "ZGST"}, {"ss 5", "ZGNISS"}, {"rwd 7", "ZGSCRS"}, {"rwd 20", "ZGSCRS"}, {"al 17", "SSAL1C"}}) {
    SCOPED_TRACE(r.at);
    pilvastu_c1::reset();
    clean();
    fail_at = r.at;
    if (r.routine == "SSAL1C") ssal1c(17);  // a second allocation fails
    pass(1, 0);
    vx::run_block(cx, pilvastu::block1, "M00001", e);
    EXPECT_TRUE(vx::isE(e));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), r.at);
    const std::string trace = "(ERROR RETURN FROM ROUTINE: " + r.routine + ")";
    const std::size_t at = out().find(trace);
    ASSERT_NE(at, std::string::npos) << out();
    EXPECT_EQ(out().find("(ERROR RETURN FROM ROUTINE: ", at + trace.size()),
              out().find("(ERROR RETURN FROM ROUTINE: M00001)"));
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: M00001)"), std::string::npos);
  }
}

}  // namespace
