// weskahalbin's three blocks with recording executors: their rows against
// the generator's description, their calls in the preliminary pass and in
// pass 1, the do-flag and the echo of each formula, and the errors that
// stop a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "models/weskahalbin/blocks.h"
#include "models/weskahalbin/coefficients.h"
#include "weskahalbin_fixture.h"

namespace {

using v = std::vector<std::string>;

class blocks : public weskahalbin_test::recorded {
 protected:
  // Blocks 1 to 3 in one pass.
  void run_all() {
    vx::run_block(cx, weskahalbin::block1, "M00001", e);
    if (!err().empty()) return;
    vx::run_block(cx, weskahalbin::block2, "M00002", e);
    if (!err().empty()) return;
    vx::run_block(cx, weskahalbin::block3, "M00003", e);
  }
};

v cat(std::initializer_list<v> parts) {
  v all;
  for (const v& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
v n(const std::string& c, int32_t k) { return v(static_cast<std::size_t>(k), c); }
v al(std::initializer_list<int32_t> cs) {
  v x;
  for (int32_t c : cs) x.push_back("al " + std::to_string(c));
  return x;
}
// SUBSET statements FIRST, FIRST + 1, ... with their small sets.
v ss(std::initializer_list<int32_t> smalls, int32_t first) {
  v x;
  int32_t j = first;
  for (int32_t s : smalls) {
    x.push_back("slot " + std::to_string(j) + "/" + std::to_string(s));
    x.push_back("ss " + std::to_string(j++));
  }
  return x;
}
v fm(int32_t from, int32_t to) {
  v x;
  for (int32_t g = from; g <= to; ++g) x.push_back("fm " + std::to_string(g));
  return x;
}

// The statements that the rows of the three blocks carry out are those of
// the description, in its order: every SET, SUBSET, READ, WRITE, DISPLAY
// and FORMULA, formulas at their numbers and subsets with their small
// sets; every coefficient is allocated once, in block 1, after the SETs of
// its argument sets.
TEST_F(blocks, RowsFollowTheDescription) {
  v rows, stmts;
  int32_t sets = 0;
  std::vector<int32_t> allocated;
  for (auto block : {weskahalbin::block1, weskahalbin::block2, weskahalbin::block3})
    for (const vx::block_row& r : block) {
      if (r.kind == vx::row_kind::set) {
        rows.push_back("st");
        ++sets;
      }
      if (r.kind == vx::row_kind::subset)
        rows.push_back("ss " + std::to_string(r.object) + "/" + std::to_string(r.small));
      if (r.kind == vx::row_kind::rwd) rows.push_back("rwd");
      if (r.kind == vx::row_kind::formula) rows.push_back("fm " + std::to_string(r.object));
      if (r.kind == vx::row_kind::alloc) {
        allocated.push_back(r.object);
        for (const int32_t s : sets_of(r.object)) EXPECT_LE(s, sets) << "coefficient " << r.object;
      }
    }
  for (std::size_t k = 1; k <= d.stmts.size(); ++k) {
    const axgen::stmt_d& s = d.stmts[k - 1];
    if (s.kind == "st") stmts.push_back("st");
    if (s.kind == "ss")
      stmts.push_back("ss " + std::to_string(s.tbn) + "/" +
                      std::to_string(d.subsets[static_cast<std::size_t>(s.tbn - 1)].small));
    if (s.kind == "rd" || s.kind == "wr" || s.kind == "ds") stmts.push_back("rwd");
    if (s.kind == "fm") stmts.push_back("fm " + std::to_string(k));
  }
  EXPECT_EQ(rows, stmts);
  EXPECT_EQ(weskahalbin::block1.size(), 82u);
  EXPECT_EQ(weskahalbin::block2.size(), 50u);
  EXPECT_EQ(weskahalbin::block3.size(), 12u);
  EXPECT_EQ(sets, 23);
  std::sort(allocated.begin(), allocated.end());
  std::vector<int32_t> all(32);
  for (int32_t c = 1; c <= 32; ++c) all[static_cast<std::size_t>(c - 1)] = c;
  EXPECT_EQ(allocated, all);
}

// The calls of the three blocks in the preliminary pass, and in pass 1
// the same without the allocations.
TEST_F(blocks, CallsInOrder) {
  const v block1 = cat({al({1}),
                        {"fm 6"},
                        n("rwd", 2),
                        {"st"},
                        al({9, 10, 11, 12}),
                        {"st"},
                        al({14, 15, 16, 17, 18, 19, 20, 21, 28, 29, 30, 31}),
                        {"st"},
                        al({13, 32}),
                        n("st", 2),
                        al({8}),
                        {"st"},
                        ss({1}, 1),
                        n("rwd", 5),
                        {"st"},
                        al({22, 23, 24, 25, 26, 27}),
                        ss({2, 4, 3}, 2),
                        n("st", 2),
                        ss({2, 8}, 5),
                        n("st", 3),
                        ss({5, 11}, 7),
                        {"st"},
                        al({4, 5}),
                        ss({2, 12}, 9),
                        {"st"},
                        al({2, 3}),
                        {"rwd", "fm 41", "fm 43", "fm 45"},
                        n("st", 2),
                        al({7}),
                        ss({15, 3}, 11),
                        {"st"},
                        al({6}),
                        ss({16}, 13),
                        {"rwd", "fm 55"},
                        n("rwd", 6)});
  const v block2 =
      cat({n("rwd", 6),  {"st"},       ss({18}, 14), fm(95, 98),   {"st"},       ss({19}, 15), fm(101, 108),
           {"st"},       ss({20}, 16), fm(111, 116), {"st"},       ss({21}, 17), fm(119, 119), {"st"},
           ss({22}, 18), fm(122, 124), {"st"},       ss({23}, 19), fm(127, 129), n("rwd", 7)});
  const v block3 = n("rwd", 12);
  const v all = cat({block1, block2, block3});
  auto without_allocations = [](v x) {
    std::erase_if(x, [](const std::string& c) { return c.starts_with("al "); });
    return x;
  };
  for (const int32_t prelim : {1, 0}) {
    SCOPED_TRACE(prelim);
    pass(prelim);
    run_all();
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(calls, prelim ? all : without_allocations(all));
  }
  EXPECT_EQ(count(block1, "al "), 32);
  EXPECT_EQ(count(block1, "st"), 17);
  EXPECT_EQ(count(block1, "rwd"), 15);
  EXPECT_EQ(count(block1, "ss "), 13);
  EXPECT_EQ(count(block2, "ss "), 6);
}

// Each formula row reads its own do-flag: "n" skips the statement's group
// from the block (recorded as "fm 0") and echoes nothing; with echo1 the
// others echo their left sides.
TEST_F(blocks, DoFlagsAndEchoes) {
  kxinc1::st.echo1 = 1;
  pass(1);
  run_all();
  ASSERT_EQ(err(), "") << out();
  const v names = {"VERNUM", "NATIONAL", "PUR",  "BAS",  "TRADE", "VDGA",   "VDGM", "VIGA", "VIGM", "VDPA",
                   "VDPM",   "VIPA",     "VIPM", "VDFA", "VIFA",  "VIFM",   "VDFM", "VDFA", "VIFA", "VIFM",
                   "VDFM",   "VFM",      "VFM",  "VXMD", "VXWD",  "VTMFSD", "VIMS", "VIWS", "EVFA", "EVFA"};
  EXPECT_EQ(echoes(), names);
  std::vector<int32_t> statements;
  for (std::size_t k = 1; k <= d.stmts.size(); ++k)
    if (d.stmts[k - 1].kind == "fm") statements.push_back(static_cast<int32_t>(k));
  ASSERT_EQ(statements.size(), 30u);
  for (const int32_t g : statements) {
    SCOPED_TRACE(g);
    for (const int32_t k : statements) kxinc5::st.doig(k).set(k == g ? "n" : "y");
    pass(0);
    clean();
    run_all();
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(count(calls, "fm 0"), 1);
    for (const int32_t k : statements)
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "fm " + std::to_string(k)), k == g ? 0 : 1) << k;
    EXPECT_EQ(echoes().size(), 29u);
  }
}

// A set 10 or 14 of another size than 2 stops the preliminary pass at the
// first allocation over it, before any formula.
TEST_F(blocks, SetSizeNotAsBuiltStopsBeforeTheFormulas) {
  for (const int32_t set : {10, 14}) {
    SCOPED_TRACE(set);
    weskahalbin_c1::reset();
    all_sizes_different();
    kxinc5::st.ssz(set) = 3;
    clean();
    pass(1);
    vx::run_block(cx, weskahalbin::block1, "M00001", e);
    EXPECT_EQ(err(), "E-Set size not as built into program") << out();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), set == 10 ? "al 4" : "al 2");
    EXPECT_EQ(count(calls, "fm "), 1);  // VERNUM only, which comes first
    EXPECT_EQ(trace(), (v{"SSAL1C    ", "M00001"}));
  }
}

// Element 1 of an empty set 18 to 23 is refused by the first formula that
// would store something with it, which names the set; with set 1 empty as
// well, no formula stores anything and nothing is refused.
TEST_F(blocks, EmptySmallSetIsRefused) {
  struct row {
    int32_t set, routine;
  };
  for (const row& x : std::vector<row>{{18, 6}, {19, 10}, {20, 18}, {21, 24}, {22, 25}, {23, 28}}) {
    for (const bool set1_empty : {false, true}) {
      SCOPED_TRACE(std::to_string(x.set) + (set1_empty ? " with set 1 empty" : ""));
      weskahalbin_c1::reset();
      all_sizes_different();
      kxinc5::st.ssz(x.set) = 0;
      if (set1_empty) kxinc5::st.ssz(1) = 0;
      clean();
      pass(1);
      run_all();
      if (set1_empty) {
        EXPECT_EQ(err(), "") << out();
        EXPECT_EQ(count(calls, "fm "), 30);
        continue;
      }
      EXPECT_EQ(err(), "E-Empty set in formula") << out();
      const std::string digits = std::to_string(x.routine);
      EXPECT_EQ(trace(), (v{"S" + std::string(5 - digits.size(), '0') + digits, "M00002"}));
      EXPECT_TRUE(printed("Set 'S" + std::to_string(x.set) + "' is empty")) << out();
      // It is the first formula after the set's SUBSET statement, and
      // skipped no record group.
      ASSERT_FALSE(calls.empty());
      EXPECT_EQ(calls.back(), "ss " + std::to_string(x.set - 4));
      EXPECT_EQ(count(calls, "fm "), 5 + x.routine - 6);
    }
  }
}

// An error in the fifth statement of block 3 leaves the other seven undone.
TEST_F(blocks, Block3StopsAtAnError) {
  pass(1);
  vx::run_block(cx, weskahalbin::block1, "M00001", e);
  vx::run_block(cx, weskahalbin::block2, "M00002", e);
  ASSERT_EQ(err(), "") << out();
  int32_t made = 0;
  cx.ex.zgscrs = [&](std::string_view, int32_t, vx::run_values&, vx::fstr errmes) {
    if (++made == 5) vx::fail(errmes, "E-Failed here", "ZGSCRS");
  };
  vx::run_block(cx, weskahalbin::block3, "M00003", e);
  EXPECT_EQ(err(), "E-Failed here");
  EXPECT_EQ(made, 5);
  EXPECT_EQ(trace(), (v{"ZGSCRS", "M00003"}));
}

}  // namespace
