// tunderal's block 1 with recording executors: its rows against the
// generator's description, the calls of the preliminary pass and of pass
// 1, the placing of the subset maps, the zero-divide default, the do-flag
// and echo of each formula, and an error of an executor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "models/tunderal/blocks.h"
#include "models/tunderal/coefficients.h"
#include "tunderal_fixture.h"

namespace {

using blocks = tunderal_test::recorded;
using v = std::vector<std::string>;

// The statements that the rows of block 1 carry out are those of the
// description, in its order, up to statement 72: every SET, SUBSET, READ,
// WRITE, DISPLAY and FORMULA, formulas at their numbers, subsets with their
// small sets, and the zero-divide default from DEFSHR.  Every coefficient
// is allocated once, after the SET statements of its sets.
TEST_F(blocks, RowsFollowTheDescription) {
  v rows, stmts;
  int32_t sets = 0;
  std::vector<int32_t> allocated;
  for (const vx::block_row& r : tunderal::block1) {
    switch (r.kind) {
      case vx::row_kind::set:
        rows.push_back("st");
        ++sets;
        break;
      case vx::row_kind::subset:
        rows.push_back("ss " + std::to_string(r.object) + "/" + std::to_string(r.small));
        break;
      case vx::row_kind::rwd:
        rows.push_back("rwd");
        break;
      case vx::row_kind::formula:
        rows.push_back("fm " + std::to_string(r.object));
        break;
      case vx::row_kind::zero_divide:
        rows.push_back("zd " + std::to_string(r.object));
        break;
      case vx::row_kind::alloc:
        allocated.push_back(r.object);
        for (const int32_t s : sets_of(r.object)) EXPECT_LE(s, sets) << "coefficient " << r.object;
        break;
      default:
        rows.push_back("other");
    }
  }
  for (int32_t k = 1; k <= 72; ++k) {
    const axgen::stmt_d& s = d.stmts[static_cast<std::size_t>(k - 1)];
    if (s.kind == "st") stmts.push_back("st");
    if (s.kind == "ss")
      stmts.push_back("ss " + std::to_string(s.tbn) + "/" +
                      std::to_string(d.subsets[static_cast<std::size_t>(s.tbn - 1)].small));
    if (s.kind == "rd" || s.kind == "wr" || s.kind == "ds") stmts.push_back("rwd");
    if (s.kind == "fm") stmts.push_back("fm " + std::to_string(k));
    if (s.kind == "zd") stmts.push_back("zd " + std::to_string(s.csrig.at(0)));
  }
  EXPECT_EQ(rows, stmts);
  EXPECT_EQ(d.stmts[45].kind, "zd");  // statement 46
  std::sort(allocated.begin(), allocated.end());
  std::vector<int32_t> all(21);
  for (int32_t c = 1; c <= 21; ++c) all[static_cast<std::size_t>(c - 1)] = c;
  EXPECT_EQ(allocated, all);
}

// The calls of m00001 in the preliminary pass and, without allocations, in
// pass 1; 50 record groups are consumed in each.  The maps lie one after
// another in subset order, each the size of its small set.
TEST_F(blocks, CallsInOrder) {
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
  auto ss = [](int32_t j, int32_t small) {
    return v{"slot " + std::to_string(j) + "/" + std::to_string(small), "ss " + std::to_string(j)};
  };
  auto fm = [](int32_t g) { return v{"fm " + std::to_string(g)}; };
  const v block1 = cat({al({3}),       n("st", 3),
                        al({15, 18}),  n("st", 2),
                        al({1}),       n("st", 2),
                        al({2, 5, 7}), n("rwd", 2),
                        n("st", 3),    al({4, 8}),
                        {"st"},        al({11, 21}),
                        {"st"},        al({9, 13, 16, 19}),
                        n("st", 2),    al({10, 14, 17, 20}),
                        {"st"},        al({6}),
                        n("st", 2),    al({12}),
                        ss(1, 8),      ss(2, 13),
                        ss(3, 13),     ss(4, 10),
                        ss(5, 10),     ss(6, 8),
                        ss(7, 14),     ss(8, 14),
                        ss(9, 12),     ss(10, 12),
                        ss(11, 11),    ss(12, 9),
                        fm(40),        {"rwd"},
                        fm(44),        {"rwd"},
                        fm(49),        fm(50),
                        fm(52),        fm(53),
                        fm(54),        {"rwd"},
                        fm(57),        n("rwd", 4),
                        fm(69),        fm(70),
                        fm(71),        {"rwd"}});
  auto without = [](v x, const std::string& lead) {
    std::erase_if(x, [&](const std::string& c) { return c.starts_with(lead); });
    return x;
  };
  for (const int32_t prelim : {1, 0}) {
    SCOPED_TRACE(prelim);
    pass(prelim);
    vx::run_block(cx, tunderal::block1, "M00001", e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(calls, prelim ? block1 : without(block1, "al "));
    const int32_t small[] = {8, 13, 13, 10, 10, 8, 14, 14, 12, 12, 11, 9};
    EXPECT_EQ(kxinc5::st.ssmpst(1), 1);
    for (int32_t j = 1; j < 12; ++j) EXPECT_EQ(kxinc5::st.ssmpst(j + 1) - kxinc5::st.ssmpst(j), small[j - 1] + 3) << j;
    EXPECT_EQ(zgtpsi::st.nssmp(), kxinc5::st.ssmpst(12) - 1 + 12);
  }
  v allocs;
  for (const std::string& c : block1)
    if (c.starts_with("al ")) allocs.push_back(c.substr(3));
  EXPECT_EQ(allocs, (v{"3", "15", "18", "1",  "2",  "5",  "7",  "4",  "8", "11", "21",
                       "9", "13", "16", "19", "10", "14", "17", "20", "6", "12"}));
  EXPECT_EQ(count(block1, "st"), 17);
  EXPECT_EQ(count(block1, "ss "), 12);
  EXPECT_EQ(count(block1, "rwd"), 10);
  EXPECT_EQ(count(block1, "fm "), 11);
}

// An empty small set (set 13, of subsets 2 and 3): the map starts one past
// the used length, which does not move, the maps hold one more entry, and
// the next subset gets the same start.
TEST_F(blocks, EmptySmallSet) {
  kxinc5::st.ssz(13) = 0;
  pass(1);
  vx::run_block(cx, tunderal::block1, "M00001", e);
  ASSERT_EQ(err(), "") << out();
  const int32_t after1 = kxinc5::st.ssmpst(1) + 11;  // set 8 has 11 elements
  EXPECT_EQ(kxinc5::st.ssmpst(2), after1);
  EXPECT_EQ(kxinc5::st.ssmpst(3), after1);
  EXPECT_EQ(kxinc5::st.ssmpst(4), after1);
  EXPECT_GE(kxinc6::st.dssmp, after1);
}

// The zero-divide default sets zdzval to DEFSHR(1) in both passes: the
// value just computed (1/13 for set 10 of 13), or with DEFSHR's formula
// skipped the value it kept; in a pass with zgpostsim1 word 3 or 4 set it
// does nothing.
TEST_F(blocks, ZeroDivideDefault) {
  for (const int32_t prelim : {1, 0}) {
    pass(prelim);
    kxinc1::st.zdzval = 0.0f;
    vx::run_block(cx, tunderal::block1, "M00001", e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(kxinc1::st.zdzval, 1.0f / 13.0f);
  }
  kxinc5::st.doig(40).set("n");
  tunderal_c1::st.store.real_data(3)[0] = 0.25f;
  pass(0);
  kxinc1::st.zdzval = 0.0f;
  vx::run_block(cx, tunderal::block1, "M00001", e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(kxinc1::st.zdzval, 0.25f);
  for (const int32_t word : {3, 4}) {
    SCOPED_TRACE(word);
    pass(0);
    zgpostsim1::st.w(word) = 1;
    kxinc1::st.zdzval = 0.0f;
    vx::run_block(cx, tunderal::block1, "M00001", e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(kxinc1::st.zdzval, 0.0f);
    zgpostsim1::st.w(word) = 0;
  }
}

// Each formula row reads its own do-flag: "n" skips the statement's group
// from the block (recorded as "fm 0") and echoes nothing; the others echo
// their left-hand sides, TRADE1 three times.
TEST_F(blocks, DoFlagsAndEchoes) {
  kxinc1::st.echo1 = 1;
  pass(1);
  vx::run_block(cx, tunderal::block1, "M00001", e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(echoes(), (v{"DEFSHR", "ORGTRADE", "TRADETOT", "TRADEWGT", "TRADE1", "TRADE1", "TRADE1", "NEWTRADE",
                         "ORGROW", "ORGCOL", "ORGCROSS"}));
  const std::vector<int32_t> statements = {40, 44, 49, 50, 52, 53, 54, 57, 69, 70, 71};
  for (const int32_t g : statements) {
    SCOPED_TRACE(g);
    for (const int32_t k : statements) kxinc5::st.doig(k).set(k == g ? "n" : "y");
    pass(0);
    clean();
    vx::run_block(cx, tunderal::block1, "M00001", e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(count(calls, "fm 0"), 1);
    for (const int32_t k : statements)
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "fm " + std::to_string(k)), k == g ? 0 : 1) << k;
    EXPECT_EQ(echoes().size(), 10u);
  }
}

// An error from the fifth SUBSET: the executor's trace, then the block's;
// no later statement is done.
TEST_F(blocks, SubsetError) {
  pass(1);
  fail_at = "ss 5";
  vx::run_block(cx, tunderal::block1, "M00001", e);
  EXPECT_EQ(err(), "E-Failed here");
  EXPECT_EQ(trace(), (v{"ZGNISS", "M00001"}));
  EXPECT_EQ(calls.back(), "ss 5");
}

}  // namespace
