// drabe_kint's blocks 1 and 2 with recording executors: the order of their
// calls against the generator's description, the preliminary pass against
// the others, the do-flag and the echo of each formula, and an error of an
// executor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drabe_kint_fixture.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "models/drabe_kint/blocks.h"
#include "models/drabe_kint/coefficients.h"

namespace {

using blocks = drabe_kint_test::recorded;

// The statements that the rows of blocks 1 and 2 carry out are those of
// the description, in its order, up to statement 125: every SET, SUBSET,
// READ, WRITE, DISPLAY, TRANSFER and FORMULA, formulas at their numbers
// and subsets with their small sets.
TEST_F(blocks, RowsFollowTheDescription) {
  std::vector<std::string> rows, stmts;
  for (const auto& block : {drabe_kint::block1, drabe_kint::block2})
    for (const vx::block_row& r : block) {
      switch (r.kind) {
        case vx::row_kind::set:
          rows.push_back("st");
          break;
        case vx::row_kind::subset:
          rows.push_back("ss " + std::to_string(r.object) + "/" + std::to_string(r.small));
          break;
        case vx::row_kind::rwd:
          rows.push_back("rwd");
          break;
        case vx::row_kind::transfer:
          rows.push_back("tr");
          break;
        case vx::row_kind::formula:
        case vx::row_kind::set_formula:
          rows.push_back("fm " + std::to_string(r.object));
          break;
        default:
          break;
      }
    }
  for (int32_t k = 1; k <= 125; ++k) {
    const axgen::stmt_d& s = d.stmts[static_cast<std::size_t>(k - 1)];
    if (s.kind == "st") stmts.push_back("st");
    if (s.kind == "ss")
      stmts.push_back("ss " + std::to_string(s.tbn) + "/" +
                      std::to_string(d.subsets[static_cast<std::size_t>(s.tbn - 1)].small));
    if (s.kind == "rd" || s.kind == "wr" || s.kind == "ds") stmts.push_back("rwd");
    if (s.kind == "tr") stmts.push_back("tr");
    if (s.kind == "fm") stmts.push_back("fm " + std::to_string(k));
  }
  EXPECT_EQ(rows, stmts);
  // Each coefficient is allocated once, after the SET statements of the
  // sets of its arguments (sets are numbered in the order of their SETs).
  int32_t sets = 0;
  std::vector<int32_t> allocated;
  for (const auto& block : {drabe_kint::block1, drabe_kint::block2})
    for (const vx::block_row& r : block) {
      if (r.kind == vx::row_kind::set) ++sets;
      if (r.kind != vx::row_kind::alloc) continue;
      allocated.push_back(r.object);
      for (const int32_t s : sets_of(r.object)) EXPECT_LE(s, sets) << "coefficient " << r.object;
    }
  std::sort(allocated.begin(), allocated.end());
  std::vector<int32_t> all(30);
  for (int32_t c = 1; c <= 30; ++c) all[static_cast<std::size_t>(c - 1)] = c;
  EXPECT_EQ(allocated, all);
  // The set formulas are those whose first coefficient entry is -1.
  for (const auto& block : {drabe_kint::block1, drabe_kint::block2})
    for (const vx::block_row& r : block) {
      if (r.kind != vx::row_kind::formula && r.kind != vx::row_kind::set_formula) continue;
      EXPECT_EQ(d.stmts[static_cast<std::size_t>(r.object - 1)].csrig.front() == -1,
                r.kind == vx::row_kind::set_formula)
          << r.object;
    }
}

// The calls of m00001 and m00002 in the preliminary pass, and in pass 1
// the same without allocations and without the set formulas' room.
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
  auto ss = [](int32_t j, int32_t small) {
    return v{"slot " + std::to_string(j) + "/" + std::to_string(small), "ss " + std::to_string(j)};
  };
  const v grow{"grow"};
  auto fm = [](int32_t g) { return v{"fm " + std::to_string(g)}; };
  const v block1 = cat({al({1, 2}),
                        n("st", 7),
                        al({27, 29}),
                        {"st"},
                        al({12, 14, 16, 18, 21, 23, 25}),
                        {"st"},
                        ss(1, 9),
                        ss(2, 9),
                        {"st"},
                        fm(22),
                        grow,
                        fm(24),
                        {"st"},
                        ss(3, 11),
                        grow,
                        fm(27),
                        {"st"},
                        ss(4, 12),
                        {"st"},
                        ss(5, 11),
                        ss(6, 10),
                        {"st"},
                        al({28, 30}),
                        ss(7, 13),
                        ss(8, 12),
                        ss(9, 10),
                        {"st"},
                        ss(10, 15),
                        ss(11, 15),
                        {"rwd", "st"},
                        al({4, 11, 20}),
                        ss(12, 16),
                        fm(43),
                        grow,
                        fm(45),
                        {"st"},
                        ss(13, 17),
                        grow,
                        fm(48),
                        {"st"},
                        ss(14, 18),
                        {"st"},
                        ss(15, 17),
                        ss(16, 16),
                        {"st"},
                        al({7, 8, 9, 10, 13, 15, 17, 19, 22, 24, 26}),
                        ss(17, 19),
                        ss(18, 18),
                        {"st"},
                        ss(19, 21),
                        ss(20, 21),
                        {"rwd", "st"},
                        al({3})});
  const v block2 =
      cat({ss(21, 22),  {"rwd"},    fm(65),         {"rwd"},    n("st", 4), al({6}),       {"st"},     al({5}),
           ss(22, 20),  ss(23, 10), ss(24, 27),     {"rwd"},    fm(78),     {"st"},        ss(25, 28), {"st"},
           ss(26, 29),  fm(84),     {"st"},         ss(27, 30), fm(88),     fm(90),        fm(92),     {"rwd"},
           n("tr", 10), fm(105),    {"rwd"},        fm(109),    {"st"},     ss(28, 31),    fm(112),    ss(29, 31),
           fm(114),     fm(115),    {"rwd", "rwd"}, fm(120),    fm(121),    {"rwd", "rwd"}});
  auto without = [](v x, const std::string& lead) {
    std::erase_if(x, [&](const std::string& c) { return c.starts_with(lead); });
    return x;
  };
  zgtpsi::st.prelimsets() = 1;
  for (const int32_t prelim : {1, 0}) {
    SCOPED_TRACE(prelim);
    pass(prelim);
    vx::run_block(cx, drabe_kint::block1, "M00001", e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(calls, prelim ? block1 : without(without(block1, "al "), "grow"));
    // A reservation takes the size of the subset's small set (set s has
    // s + 3 elements here).
    EXPECT_EQ(kxinc5::st.ssmpst(2) - kxinc5::st.ssmpst(1), 12);
    EXPECT_EQ(kxinc5::st.ssmpst(6) - kxinc5::st.ssmpst(5), 14);
    EXPECT_EQ(kxinc5::st.ssmpst(11) - kxinc5::st.ssmpst(10), 18);
    calls.clear();
    vx::run_block(cx, drabe_kint::block2, "M00002", e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(calls, prelim ? block2 : without(block2, "al "));
  }
  EXPECT_EQ(count(block1, "st"), 22);
  EXPECT_EQ(count(block2, "st"), 9);
  EXPECT_EQ(count(block1, "rwd") + count(block2, "rwd"), 11);
}

// Each formula row reads its own do-flag: "n" skips the statement's group
// from the block (recorded as "fm 0") and echoes nothing; the others echo
// their names.
TEST_F(blocks, DoFlagsAndEchoes) {
  // The flags and echoes do not depend on the sizes: with small sets the
  // twenty runs of the blocks stay quick (NATIONAL has five dimensions).
  for (int32_t s = 1; s <= kxinc5::st.numst; ++s) kxinc5::st.ssz(s) = 2;
  zgtpsi::st.prelimsets() = 1;
  kxinc1::st.echo1 = 1;
  pass(1);
  vx::run_block(cx, drabe_kint::block1, "M00001", e);
  vx::run_block(cx, drabe_kint::block2, "M00002", e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(echoes(), (std::vector<std::string>{"SplitPos", "SplitPos1", "GWH", "NATIONAL", "NATd", "NATi", "sNATd",
                                                "sNATi", "sGWH", "EDF", "EDF", "EDF", "EDF", "EDG", "EDG"}));
  for (const char* set : {"OLDCOMA", "OLDCOMB", "OLDCOMA1", "OLDCOMB1"})
    EXPECT_TRUE(printed(std::string(" Formula for set '") + set + "'")) << set;

  const std::vector<int32_t> statements = {22, 24, 27,  43,  45,  48,  65,  78,  84, 88,
                                           90, 92, 105, 109, 112, 114, 115, 120, 121};
  for (const int32_t g : statements) {
    SCOPED_TRACE(g);
    for (const int32_t k : statements) kxinc5::st.doig(k).set(k == g ? "n" : "y");
    pass(0);
    clean();
    vx::run_block(cx, drabe_kint::block1, "M00001", e);
    vx::run_block(cx, drabe_kint::block2, "M00002", e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(count(calls, "fm 0"), 1);
    for (const int32_t k : statements)
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "fm " + std::to_string(k)), k == g ? 0 : 1) << k;
    std::size_t set_echoes = 0;
    for (std::size_t at = out().find(" Formula for set '"); at != std::string::npos;
         at = out().find(" Formula for set '", at + 1))
      ++set_echoes;
    EXPECT_EQ(echoes().size() + set_echoes, 18u);
  }
}

// An error from the fifth TRANSFER: the executor's trace, then the
// block's; sGWH's formula is not called and no later statement is done.
TEST_F(blocks, TransferError) {
  zgtpsi::st.prelimsets() = 1;
  pass(1);
  vx::run_block(cx, drabe_kint::block1, "M00001", e);
  ASSERT_EQ(err(), "");
  calls.clear();
  fail_transfer = 5;
  vx::run_block(cx, drabe_kint::block2, "M00002", e);
  EXPECT_EQ(err(), "E-Expected TR");
  EXPECT_EQ(trace(), (std::vector<std::string>{"ZGTRHD", "M00002"}));
  EXPECT_EQ(count(calls, "tr"), 5);
  EXPECT_EQ(calls.back(), "tr");
}

}  // namespace
