// tunderal's block 2 with recording executors: its rows against the
// generator's description, its calls in the preliminary pass and in pass
// 1, the do-flag and echo of each formula, the zero-divide default from
// DEFSHR between the totals and the divisions, and an error of an
// executor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "models/tunderal/blocks.h"
#include "models/tunderal/coefficients.h"
#include "tunderal_fixture.h"

namespace {

using v = std::vector<std::string>;

class block2 : public tunderal_test::recorded {
 protected:
  // Block 1 in the preliminary pass: every coefficient allocated (zeros)
  // and every map placed.
  void SetUp() override {
    recorded::SetUp();
    pass(1);
    vx::run_block(cx, tunderal::block1, "M00001", e);
    ASSERT_EQ(err(), "") << out();
  }
  // Both blocks in a new pass, on zero weights; the preliminary pass
  // allocates the coefficients anew.
  void both(int32_t prelim) {
    if (prelim) tunderal_c1::reset();
    pass(prelim);
    clean();
    if (!prelim)
      for (const int32_t c : {9, 10, 11}) std::fill_n(tunderal_c1::st.store.real_data(c), all(c).size(), 0.0f);
    vx::run_block(cx, tunderal::block1, "M00001", e);
    calls.clear();
    vx::run_block(cx, tunderal::block2, "M00002", e);
  }
};

const std::vector<int32_t> statements = {78, 79, 80, 82, 83, 84, 86, 87, 88, 89, 90, 95, 96, 97};

// The rows of both blocks carry out the description's statements in its
// order: formulas at their numbers with their left-hand sides, the
// zero-divide defaults from DEFSHR, the SETs, READ/WRITE/DISPLAYs and
// TRANSFERs.
TEST_F(block2, RowsFollowTheDescription) {
  v rows, stmts;
  for (auto blk : {tunderal::block1, tunderal::block2})
    for (const vx::block_row& r : blk) {
      if (r.kind == vx::row_kind::set) rows.push_back("st");
      if (r.kind == vx::row_kind::subset) rows.push_back("ss " + std::to_string(r.object));
      if (r.kind == vx::row_kind::rwd) rows.push_back("rwd");
      if (r.kind == vx::row_kind::transfer) rows.push_back("tr");
      if (r.kind == vx::row_kind::zero_divide) rows.push_back("zd " + std::to_string(r.object));
      if (r.kind == vx::row_kind::formula) rows.push_back("fm " + std::to_string(r.object) + " " + std::string(r.lhs));
    }
  for (std::size_t k = 1; k <= d.stmts.size(); ++k) {
    const axgen::stmt_d& s = d.stmts[k - 1];
    if (s.kind == "st") stmts.push_back("st");
    if (s.kind == "ss") stmts.push_back("ss " + std::to_string(s.tbn));
    if (s.kind == "rd" || s.kind == "wr" || s.kind == "ds") stmts.push_back("rwd");
    if (s.kind == "tr") stmts.push_back("tr");
    if (s.kind == "zd") stmts.push_back("zd " + std::to_string(s.csrig.at(0)));
    if (s.kind == "fm") {
      const auto& fs = axgen::tunderal_formulas();
      const auto f =
          std::find_if(fs.begin(), fs.end(), [&](auto& x) { return x.statement == static_cast<int32_t>(k); });
      ASSERT_NE(f, fs.end()) << k;
      stmts.push_back("fm " + std::to_string(k) + " " + d.coefs[static_cast<std::size_t>(f->lhs - 1)].name);
    }
  }
  EXPECT_EQ(rows, stmts);
  EXPECT_EQ(tunderal::block2.size(), 31u);
}

// The calls of m00002, the same in both passes: 30 record groups (10
// READ/WRITE/DISPLAY, 14 formulas, 4 SETs, 2 TRANSFERs), each formula's
// group skipped by its own routine, and the echoes, NATIONAL1 five times.
TEST_F(block2, CallsAndEchoesInBothPasses) {
  auto fm = [](int32_t k) { return "fm " + std::to_string(k); };
  const v want = {"rwd",  "rwd",  fm(78), fm(79), fm(80), fm(82), fm(83), fm(84), fm(86), fm(87),
                  fm(88), fm(89), fm(90), "rwd",  fm(95), fm(96), fm(97), "rwd",  "rwd",  "rwd",
                  "st",   "st",   "st",   "st",   "rwd",  "rwd",  "rwd",  "rwd",  "tr",   "tr"};
  kxinc1::st.echo1 = 1;
  for (const int32_t prelim : {1, 0}) {
    SCOPED_TRACE(prelim);
    both(prelim);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(calls, want);
    const v names = echoes();
    ASSERT_GE(names.size(), 11u);
    EXPECT_EQ(v(names.end() - 14, names.end()),
              (v{"ROWTOT", "COLTOT", "CROSSTOT", "ROWWGT", "COLWGT", "CROSSWGT", "NATIONAL1", "NATIONAL1", "NATIONAL1",
                 "NATIONAL1", "NATIONAL1", "NEWROW", "NEWCOL", "NEWCROSS"}));
  }
}

// Each formula row reads its own do-flag: "n" skips the group from the
// block (recorded as "fm 0") without echo; another character than "y" and
// "n" runs the formula without echo.
TEST_F(block2, DoFlags) {
  kxinc1::st.echo1 = 1;
  for (const int32_t g : statements) {
    SCOPED_TRACE(g);
    for (const int32_t k : statements) kxinc5::st.doig(k).set(k == g ? "n" : k == 97 ? "x" : "y");
    both(0);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(count(calls, "fm 0"), 1);
    for (const int32_t k : statements)
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "fm " + std::to_string(k)), k == g ? 0 : 1) << k;
    const v names = echoes();
    EXPECT_EQ(std::count(names.begin(), names.end(), "NEWCROSS"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "NATIONAL1"), g >= 86 && g <= 90 ? 4 : 5);
  }
}

// A zero weight over a zero total takes DEFSHR's element as it stands when
// block 2 reaches its default: the value of this pass's formula, or with
// that formula skipped the value it kept; with zgpostsim1 word 3 set the
// default of block 1 stays (block 1 does not set it either then).
TEST_F(block2, ZeroDivideDefaultFromDefshr) {
  const float defshr = 1.0f / 13.0f;  // set 10 of 13
  both(0);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(kxinc1::st.zdzval, defshr);
  for (const int32_t c : {9, 10, 11}) EXPECT_EQ(all(c), std::vector<float>(all(c).size(), defshr)) << c;
  EXPECT_EQ(kxinc1::st.ndzval, 0.0f);

  // DEFSHR's formula skipped and its element changed after block 1.
  kxinc5::st.doig(40).set("n");
  pass(0);
  vx::run_block(cx, tunderal::block1, "M00001", e);
  tunderal_c1::st.store.real_data(3)[0] = 0.25f;
  kxinc1::st.zdzval = 0.75f;
  for (const int32_t c : {9, 10, 11}) std::fill_n(tunderal_c1::st.store.real_data(c), all(c).size(), 0.0f);
  vx::run_block(cx, tunderal::block2, "M00002", e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(all(9), std::vector<float>(all(9).size(), 0.25f));

  pass(0);
  zgpostsim1::st.postsimpass2() = 1;
  kxinc1::st.zdzval = 0.5f;
  for (const int32_t c : {9, 10, 11}) std::fill_n(tunderal_c1::st.store.real_data(c), all(c).size(), 0.0f);
  vx::run_block(cx, tunderal::block1, "M00001", e);
  vx::run_block(cx, tunderal::block2, "M00002", e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(all(11), std::vector<float>(all(11).size(), 0.5f));
  zgpostsim1::st.postsimpass2() = 0;
}

// An error of an executor ends the block with its trace and no later
// statement is done: the first SET, the second TRANSFER.
TEST_F(block2, ExecutorErrors) {
  struct row {
    std::string at;
    int32_t transfer;
    std::string err, routine;
    std::size_t calls;
  };
  const std::vector<row> rows_ = {
      {"st", 0, "E-Failed here", "ZGST", 21},
      {"", 2, "E-Expected TR", "ZGTRHD", 30},
  };
  for (const row& x : rows_) {
    SCOPED_TRACE(x.routine);
    pass(0);
    clean();
    fail_at = x.at;
    fail_transfer = x.transfer;
    transfers = 0;
    vx::run_block(cx, tunderal::block2, "M00002", e);
    EXPECT_EQ(err(), x.err);
    EXPECT_EQ(trace(), (v{x.routine, "M00002"}));
    EXPECT_EQ(calls.size(), x.calls);
  }
}

}  // namespace
