// morlak's block 1 with recording executors: its rows against the
// generator's description, its calls in the preliminary pass and in pass 1,
// the do-flag and the echo of each formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "models/morlak/blocks.h"
#include "models/morlak/coefficients.h"
#include "morlak_fixture.h"

namespace {

class blocks : public morlak_test::recorded {
 protected:
  void SetUp() override {
    recorded::SetUp();
    // UMAP's second formula looks the names of set 3 up in set 20.
    names(20, 1, {"USA", "EU", "ROW", "JPN"});
    names(3, 5, {"eu", "usa"});
  }
};

// The statements that the rows carry out are those of the description, in
// its order: every SET, SUBSET, READ, WRITE, DISPLAY and FORMULA, formulas
// at their numbers and subsets with their small sets; every coefficient is
// allocated once, after the SETs of its argument sets.
TEST_F(blocks, RowsFollowTheDescription) {
  std::vector<std::string> rows, stmts;
  int32_t sets = 0;
  std::vector<int32_t> allocated;
  for (const vx::block_row& r : morlak::block1) {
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
  // Block 1 ends with statement 62, a placeholder.
  for (std::size_t k = 1; k <= 62; ++k) {
    const axgen::stmt_d& s = d.stmts[k - 1];
    if (s.kind == "st") stmts.push_back("st");
    if (s.kind == "ss")
      stmts.push_back("ss " + std::to_string(s.tbn) + "/" +
                      std::to_string(d.subsets[static_cast<std::size_t>(s.tbn - 1)].small));
    if (s.kind == "rd" || s.kind == "wr" || s.kind == "ds") stmts.push_back("rwd");
    if (s.kind == "fm") stmts.push_back("fm " + std::to_string(k));
  }
  EXPECT_EQ(rows, stmts);
  EXPECT_EQ(morlak::block1.size(), 72u);
  std::sort(allocated.begin(), allocated.end());
  std::vector<int32_t> all(22);
  for (int32_t c = 1; c <= 22; ++c) all[static_cast<std::size_t>(c - 1)] = c;
  EXPECT_EQ(allocated, all);
}

// The calls of m00001 in the preliminary pass, and in pass 1 the same
// without the allocations.
TEST_F(blocks, CallsInOrder) {
  using v = std::vector<std::string>;
  auto n = [](std::string c, int32_t k) { return v(static_cast<std::size_t>(k), c); };
  auto cat = [](std::initializer_list<v> parts) {
    v all;
    for (const v& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  auto al = [](std::initializer_list<int32_t> cs) {
    v x;
    for (int32_t c : cs) x.push_back("al " + std::to_string(c));
    return x;
  };
  auto ss = [](std::initializer_list<int32_t> smalls, int32_t first) {
    v x;
    int32_t j = first;
    for (int32_t s : smalls) {
      x.push_back("slot " + std::to_string(j) + "/" + std::to_string(s));
      x.push_back("ss " + std::to_string(j++));
    }
    return x;
  };
  auto fm = [](std::initializer_list<int32_t> gs) {
    v x;
    for (int32_t g : gs) x.push_back("fm " + std::to_string(g));
    return x;
  };
  const v block1 = cat({al({2, 4, 22}),
                        n("st", 11),
                        al({3, 5, 6, 7, 8}),
                        {"st"},
                        al({13, 14, 18, 19, 20, 21}),
                        {"st"},
                        al({12}),
                        n("st", 2),
                        al({15, 16, 17}),
                        n("st", 3),
                        al({1}),
                        {"st"},
                        ss({9, 14, 14, 11, 11, 9, 15, 15, 13, 13, 12, 17, 3, 12, 10}, 1),
                        {"st"},
                        al({9, 10, 11}),
                        ss({3}, 16),
                        fm({43, 44, 46, 48}),
                        n("rwd", 2),
                        fm({52, 53, 55}),
                        n("rwd", 2),
                        fm({59}),
                        n("rwd", 2)});
  auto without_allocations = [](v x) {
    std::erase_if(x, [](const std::string& c) { return c.starts_with("al "); });
    return x;
  };
  for (const int32_t prelim : {1, 0}) {
    SCOPED_TRACE(prelim);
    pass(prelim);
    vx::run_block(cx, morlak::block1, "M00001", e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(calls, prelim ? block1 : without_allocations(block1));
  }
  EXPECT_EQ(count(block1, "al "), 22);
  EXPECT_EQ(count(block1, "st"), 20);
  EXPECT_EQ(count(block1, "rwd"), 6);
  EXPECT_EQ(count(block1, "ss "), 16);
}

// Each formula row reads its own do-flag: "n" skips the statement's group
// from the block (recorded as "fm 0") and echoes nothing; with echo1 the
// others echo their left sides, UMAP twice.
TEST_F(blocks, DoFlagsAndEchoes) {
  kxinc1::st.echo1 = 1;
  pass(1);
  vx::run_block(cx, morlak::block1, "M00001", e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(echoes(), (std::vector<std::string>{"UMAP", "UMAP", "DEFSHR", "WGT0", "TOT", "WGT0", "TEXP", "TIMP"}));
  // The division counts of DEFSHR and WGT0 print nothing.
  EXPECT_FALSE(printed("ZERO DIVIDED")) << out();
  const std::vector<int32_t> statements = {43, 44, 46, 48, 52, 53, 55, 59};
  for (const int32_t g : statements) {
    SCOPED_TRACE(g);
    for (const int32_t k : statements) kxinc5::st.doig(k).set(k == g ? "n" : "y");
    pass(0);
    clean();
    vx::run_block(cx, morlak::block1, "M00001", e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(count(calls, "fm 0"), 1);
    for (const int32_t k : statements)
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "fm " + std::to_string(k)), k == g ? 0 : 1) << k;
    EXPECT_EQ(echoes().size(), 7u);
  }
}

// A set 1, 2 or 20 of another size than built into the program stops the
// preliminary pass at the first allocation over it, before any formula.
TEST_F(blocks, SetSizeNotAsBuiltStopsBeforeTheFormulas) {
  struct row {
    int32_t set, size, coefficient;
  };
  for (const row& x : std::vector<row>{{1, 3, 21}, {2, 3, 20}, {20, 5, 9}}) {
    SCOPED_TRACE(x.set);
    morlak_c1::reset();
    all_sizes_different();
    names(20, 1, {"USA", "EU", "ROW", "JPN"});
    names(3, 5, {"eu", "usa"});
    kxinc5::st.ssz(x.set) = x.size;
    clean();
    pass(1);
    vx::run_block(cx, morlak::block1, "M00001", e);
    EXPECT_EQ(err(), "E-Set size not as built into program") << out();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "al " + std::to_string(x.coefficient));
    EXPECT_EQ(count(calls, "fm "), 0);
    EXPECT_EQ(trace(), (std::vector<std::string>{"SSAL1C    ", "M00001"}));
  }
}

}  // namespace
