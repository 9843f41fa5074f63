// Blocks 2 and 3 with recording executors, against the statement order of
// the generator's description of pilvastu; the formula routines run on the
// store, and their record groups are skipped through the recorder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"
#include "pilvastu_fixture.h"
#include "run_frame/errors.h"
#include "statement_records/aritherror.h"
#include "statements/subsets.h"

namespace {

class block23 : public pilvastu_test::tables {
 protected:
  vx::run_values rv;
  std::vector<std::string> calls;
  std::string fail_at;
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
      record("st", "ZGST", errmes);
    };
    cx.ex.subset_slot = [this](int32_t ssno, int32_t small, vx::fstr errmes) {
      calls.push_back("slot " + std::to_string(ssno) + "/" + std::to_string(small));
      vx::give_subset_slot(ssno, small, errmes);
    };
    // Every entry of the map places its element at element 1 of the big
    // set, which every set of the run has.
    cx.ex.zgniss = [=, this](std::string_view caller, int32_t ssno, vx::run_values&, vx::fstr errmes) {
      EXPECT_EQ(caller, "zg");
      const int32_t small = d.subsets[static_cast<std::size_t>(ssno - 1)].small;
      for (int32_t x = 0; x < std::max(kxinc5::st.ssz(small), 1); ++x) kxinc6::st.ssmp(kxinc5::st.ssmpst(ssno) + x) = 1;
      record("ss " + std::to_string(ssno), "ZGNISS", errmes);
    };
    cx.ex.zgscrs = [=, this](std::string_view caller, int32_t count, vx::run_values&, vx::fstr errmes) {
      EXPECT_EQ(caller, "zg");
      EXPECT_EQ(count, 1);
      record("rwd", "ZGSCRS", errmes);
    };
    cx.ex.ssal1c = [this](int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
      calls.push_back("al " + std::to_string(csno));
      pilvastu_c5::ssal1c(csno, mmnst, ssz, errmes);
    };
    // The routine's frame has set the statement number it reports; a skip
    // by the block (do-flag "n") finds 0 there.
    cx.ex.skarb = [this](int32_t unit, int32_t narr, std::string_view lead, vx::fstr, vx::fstr) {
      EXPECT_EQ(unit, rv.axsun);
      EXPECT_EQ(narr, 1);
      EXPECT_EQ(lead, "    ");
      calls.push_back("fm " + std::to_string(aritherror::st.currentigno));
      aritherror::st.currentigno = 0;
    };
    for (int32_t k = 1; k <= kxinc5::st.numig; ++k) kxinc5::st.doig(k).set("y");
  }

  void pass(int32_t prelim) {
    calls.clear();
    zgprei::st.w(2) = prelim;
    zgpostsim1::st.w(1) = 0;
    zgpostsim1::st.w(3) = 0;
  }

  // Blocks 1 to 3, or from block 2 on.
  void run(bool with_block1) {
    if (with_block1) {
      pilvastu::m00001(cx, e);
      ASSERT_EQ(err(), "");
      calls.clear();
    }
    pilvastu::m00002(cx, e);
    if (vx::isE(e)) return;
    calls.push_back("--");
    pilvastu::m00003(cx, e);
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

  // The names of the formula echoes printed, in order.
  std::vector<std::string> echoes() const {
    std::vector<std::string> v;
    const std::string lead = " Formula for '";
    for (std::size_t at = out().find(lead); at != std::string::npos; at = out().find(lead, at + 1))
      v.push_back(out().substr(at + lead.size(), out().find('\'', at + lead.size()) - at - lead.size()));
    return v;
  }

  static int64_t count(const std::vector<std::string>& v, std::string_view lead) {
    return std::count_if(v.begin(), v.end(), [&](const std::string& c) { return c.starts_with(lead); });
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
  const int32_t tpsi = zgtpsi::st.w(1);

  clean();
  pass(0);
  run(false);
  ASSERT_EQ(err(), "");
  names.clear();
  EXPECT_EQ(calls, expected(false, 0, names));
  EXPECT_EQ(zgtpsi::st.w(1), tpsi);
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
  pilvastu::m00001(cx, e);
  ASSERT_EQ(err(), "");
  fail_at = "ss 23";
  calls.clear();
  pilvastu::m00002(cx, e);
  EXPECT_TRUE(vx::isE(e));
  EXPECT_EQ(calls.back(), "ss 23");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: M00002)"));
}

}  // namespace
