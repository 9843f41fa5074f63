/*
 * Checks the subset search on small graphs, both as a whole and one step at a time. A test states
 * its graph as a list of declarations, the fixture writes them to the tables, and the search
 * leaves its result in the fixture's found flag, depth and path. Running the step routine until it
 * reports no more gives the unpruned order, and the chain from the whole search has to equal the
 * first one that reaches the target there. The last tests cover the offset into the path, the
 * error reports and the postsim flag of subset number 0.
 */
#include "statements/subset_chain.h"

#include <string>
#include <utility>
#include <vector>

#include "model_tables/kxinc5.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

// Sets 1 to 5, each named by its letter and number.
enum : int32_t { S1 = 1, T2, U3, V4, W5 };

struct decl {
  int32_t small, big;
  char postsim = 'n';
};

struct SubsetChain : vxtest::fresh {
  vx::Arr1<int32_t> ssltsn, ssbgsn;
  // The starting values are ones no search reports: -7 is no subset number, and -1 is neither a
  // found flag nor a depth.
  std::vector<int32_t> path = std::vector<int32_t>(8, -7);
  int32_t numss = 0, found = -1, depth = -1;

  // Declarations 1, 2, ... in the model's subset tables.
  void declare(const std::vector<decl>& ds) {
    numss = static_cast<int32_t>(ds.size());
    kxinc5::allss("p", numss, e);
    ASSERT_EQ(err(), "");
    kxinc5::st.numss = numss;
    ASSERT_EQ(ssltsn.allocate(numss), 0);
    ASSERT_EQ(ssbgsn.allocate(numss), 0);
    for (int32_t d = 1; d <= numss; ++d) {
      const decl& x = ds[static_cast<std::size_t>(d - 1)];
      // The sets go both to the fixture's arrays, which are passed as arguments, and to the
      // model's tables. The postsim flag goes to the model's table only, which is where a search
      // with skipps set looks for it.
      ssltsn(d) = kxinc5::st.ssltsn(d) = x.small;
      ssbgsn(d) = kxinc5::st.ssbgsn(d) = x.big;
      kxinc5::st.sspostsim(d).set(std::string(1, x.postsim));
    }
  }
  // The capacity dimpath is independent of the real size of path, so a test that passes more than
  // 8 has to enlarge path first.
  void is(int32_t small, int32_t big, int32_t skipps = 0, int32_t base = 0, int32_t dimpath = 8) {
    zpsmis(small, big, skipps, numss, numss, ssltsn, ssbgsn, found, depth, dimpath, "CHAIN declared in the test", base,
           path, e);
  }
  // A clean start within a test.
  void again() {
    kxinc5::reset();
    vxbas1::st.vxinternalerroroccurred = 0;
    e.fill();
    term.clear();
  }
  // Meaningful only after is(), which sets depth, and with the same base as that call.
  std::vector<int32_t> chain(int32_t base = 0) const { return {path.begin() + base, path.begin() + base + depth}; }
  // The first chain from START to TARGET that the steps reach, every way
  // walked (empty when there is none).
  std::vector<int32_t> first_by_steps(int32_t start, int32_t target) {
    // The steps write to a path of their own, so the chain that is() left in the fixture can still
    // be compared afterwards.
    std::vector<int32_t> p(path.size());
    int32_t level = 0, more = 0;
    do {
      zpsmns(start, level, 0, numss, numss, ssltsn, ssbgsn, static_cast<int32_t>(p.size()), "P", 0, p, more, e);
      // The chain ends in the big set of its top entry, so only that entry is compared with the
      // target.
      if (more && ssbgsn(p[static_cast<std::size_t>(level - 1)]) == target) return {p.begin(), p.begin() + level};
    } while (more);
    return {};
  }
};

// In "through a cycle", declaration 1 leads to T2, declaration 2 would return to the start and is
// passed over, and 3 reaches U3: {1, 3}. A set declared inside itself is entered once more,
// because it has not yet been left at that point, hence {1, 2, 3}.
TEST_F(SubsetChain, ChainsThroughTheDeclarations) {
  const struct {
    const char* why;
    std::vector<decl> ds;
    int32_t small, big, skipps, found;
    std::vector<int32_t> chain;
  } rows[] = {
      {"a set inside itself", {}, T2, T2, 0, 1, {}},
      {"S in T in U", {{T2, U3}, {S1, T2}}, S1, U3, 0, 1, {2, 1}},
      {"not the other way", {{T2, U3}, {S1, T2}}, U3, S1, 0, 0, {}},
      {"a cycle ends", {{S1, T2}, {T2, S1}, {T2, U3}}, S1, V4, 0, 0, {}},
      {"through a cycle", {{S1, T2}, {T2, S1}, {T2, U3}}, S1, U3, 0, 1, {1, 3}},
      {"the lowest-numbered first, not the shortest", {{S1, T2}, {S1, U3}, {T2, U3}}, S1, U3, 0, 1, {1, 3}},
      {"a dead end is left for the next", {{S1, V4}, {S1, T2}, {T2, U3}}, S1, U3, 0, 1, {2, 3}},
      {"a big set 0 takes no part", {{S1, 0}, {S1, T2}}, S1, T2, 0, 1, {2}},
      {"a set declared inside itself", {{S1, T2}, {T2, T2}, {T2, U3}}, S1, U3, 0, 1, {1, 2, 3}},
      {"postsim declarations followed", {{S1, T2, 'y'}, {T2, U3}}, S1, U3, 0, 1, {1, 2}},
      {"postsim declarations passed over", {{S1, T2, 'y'}, {T2, U3}}, S1, U3, 1, 0, {}},
      {"around a postsim one", {{S1, T2, 'y'}, {S1, W5}, {W5, U3}, {T2, U3}}, S1, U3, 1, 1, {2, 3}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    // The fixture is new for each test but not for each row, so the model's tables are emptied
    // here.
    kxinc5::reset();
    declare(r.ds);
    is(r.small, r.big, r.skipps);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(found, r.found);
    // For a row without a chain this also requires depth 0 after a failed search.
    EXPECT_EQ(depth, static_cast<int32_t>(r.chain.size()));
    EXPECT_EQ(chain(), r.chain);
  }
}

TEST_F(SubsetChain, StepsInDepthFirstOrder) {
  declare({{S1, T2}, {T2, U3}, {S1, U3}});
  // Level 0 starts a search; after that, level and path carry its whole state from call to call
  // and must not be changed in between.
  int32_t level = 0, more = -1;
  std::vector<std::vector<int32_t>> seen;
  do {
    zpsmns(S1, level, 0, numss, numss, ssltsn, ssbgsn, 8, "P", 0, path, more, e);
    ASSERT_EQ(err(), "");
    if (more) seen.emplace_back(path.begin(), path.begin() + level);
  } while (more);
  // Declaration 1 leads to T2 and 2 on to U3. Nothing leaves U3 and no later declaration leaves
  // T2, so the deepest entry that can be replaced is 1, by 3, and level 2 is dropped.
  EXPECT_EQ(seen, (std::vector<std::vector<int32_t>>{{1}, {1, 2}, {3}}));
  EXPECT_EQ(level, 0);
}

// Each call of the step on small graphs: its found flag, depth and the
// subset on top; and the search for a target over the same graph, which
// gives the chain the unpruned steps reach first.
TEST_F(SubsetChain, StepByStep) {
  enum : int32_t { P = 1, Q, R };
  struct call {
    int32_t found, depth, top;
    bool operator==(const call&) const = default;
  };
  // In "a set inside itself taken once" the chains are {1}, {1, 2}, {1, 2, 3} and {1, 3}. The last
  // one appears as depth 2 with 3 on top, once entry 2 has been replaced by 3.
  const struct {
    const char* why;
    std::vector<decl> ds;
    int32_t start, skipps;
    std::vector<call> calls;
    int32_t target, found;
    std::vector<int32_t> chain;
  } rows[] = {
      {"P in Q in R", {{P, Q}, {Q, R}}, P, 0, {{1, 1, 1}, {1, 2, 2}, {0, 0, 0}}, R, 1, {1, 2}},
      {"a cycle passes over the way back", {{P, Q}, {Q, P}}, P, 0, {{1, 1, 1}, {0, 0, 0}}, R, 0, {}},
      {"back to the start is no chain", {{P, Q}, {Q, P}}, P, 0, {{1, 1, 1}, {0, 0, 0}}, P, 1, {}},
      {"a set inside itself taken once",
       {{P, Q}, {Q, Q}, {Q, R}},
       P,
       0,
       {{1, 1, 1}, {1, 2, 2}, {1, 3, 3}, {1, 2, 3}, {0, 0, 0}},
       R,
       1,
       {1, 2, 3}},
      {"two ways out of P in their order",
       {{P, Q}, {P, R}, {Q, R}},
       P,
       0,
       {{1, 1, 1}, {1, 2, 3}, {1, 1, 2}, {0, 0, 0}},
       R,
       1,
       {1, 3}},
      {"the second way only", {{P, Q}, {P, R}, {Q, R}}, P, 0, {{1, 1, 1}, {1, 2, 3}, {1, 1, 2}, {0, 0, 0}}, Q, 1, {1}},
      {"postsim followed", {{P, Q, 'y'}, {Q, R}}, P, 0, {{1, 1, 1}, {1, 2, 2}, {0, 0, 0}}, R, 1, {1, 2}},
      {"postsim passed over", {{P, Q, 'y'}, {Q, R}}, P, 1, {{0, 0, 0}}, R, 0, {}},
      {"no subsets", {}, P, 0, {{0, 0, 0}}, R, 0, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    kxinc5::reset();
    declare(r.ds);
    std::vector<call> calls;
    int32_t level = 0, more = 0;
    std::vector<int32_t> first;  // the first chain the steps bring to the target
    // The limit of 20 calls ends the loop even if a search never finishes; the comparison of the
    // calls then fails.
    do {
      zpsmns(r.start, level, r.skipps, numss, numss, ssltsn, ssbgsn, 8, "P", 0, path, more, e);
      ASSERT_EQ(err(), "");
      // At the end level is 0 and there is no top entry to read, so 0 is recorded for it.
      calls.push_back({more, level, more ? path[static_cast<std::size_t>(level - 1)] : 0});
      if (more && first.empty() && ssbgsn(path[static_cast<std::size_t>(level - 1)]) == r.target)
        first.assign(path.begin(), path.begin() + level);
    } while (more && calls.size() < 20);
    EXPECT_EQ(calls, r.calls);
    is(r.start, r.target, r.skipps);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(found, r.found);
    EXPECT_EQ(chain(), r.chain);
    // A start equal to the target is found at depth 0 without following a declaration, so the
    // steps have no say in it.
    if (r.start != r.target) {
      EXPECT_EQ(chain(), first);
    }
  }
}

// The search passes over the sets from which the target cannot be reached;
// the chain it finds is the one of the full search.
TEST_F(SubsetChain, DeadEndsLeftOutKeepTheChain) {
  // Sets 1..12, each a subset of every later one (declarations 1..66); set
  // 13 a subset of 12 (67) and of 1 (68).  Nothing leads to 13; from 13 to 5
  // the dead end through 12 is passed over.
  std::vector<decl> ds;
  // The declarations from a set to the next one get the numbers 1, 12, 22, 31 and so on. From 1 to
  // 12 the chain therefore takes 11 declarations through every set, although number 11 alone leads
  // there.
  for (int32_t a = 1; a <= 12; ++a)
    for (int32_t b = a + 1; b <= 12; ++b) ds.push_back({a, b});
  ds.push_back({13, 12});
  ds.push_back({13, 1});
  declare(ds);
  // Room for the capacity of 64 passed below; the fixture's 8 entries could not hold the chain of
  // 11.
  path.assign(64, -7);
  const struct {
    int32_t start, target, found;
    std::vector<int32_t> chain;
  } rows[] = {
      {1, 13, 0, {}},
      {1, 12, 1, {1, 12, 22, 31, 39, 46, 52, 57, 61, 64, 66}},
      {13, 5, 1, {68, 1, 12, 22, 31}},
      {3, 1, 0, {}},
  };
  for (const auto& r : rows) {
    is(r.start, r.target, 0, 0, 64);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(found, r.found);
    EXPECT_EQ(chain(), r.chain);
    // For target 13 the steps walk one chain for each non-empty selection from sets 2 to 12, which
    // is 2047 chains. One more set would double that.
    EXPECT_EQ(chain(), first_by_steps(r.start, r.target));
  }
}

TEST_F(SubsetChain, TheChainStandsBehindTheBase) {
  declare({{S1, T2}, {T2, U3}, {U3, V4}});
  // With base 2 the chain starts at path[2], so these two marks must survive the search.
  path[0] = path[1] = 99;
  is(S1, V4, 0, 2);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(chain(2), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(path[0], 99);
  EXPECT_EQ(path[1], 99);
}

TEST_F(SubsetChain, Failures) {
  declare({{S1, T2}, {T2, U3}, {U3, V4}});
  // A chain longer than its capacity.
  is(S1, V4, 0, 0, 2);
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_NE(out().find("  (Parameter problem with 'CHAIN declared in the test'.)\n"
                       "  (Current value is 2 but should be at least 3.)\n"),
            std::string::npos)
      << out();
  // The step routine detects the overflow and the search passes it up, so the inner routine is
  // named first.
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZPSMNS)\n   (ERROR RETURN FROM ROUTINE: ZPSMIS)"),
            std::string::npos);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  // A negative level, without the box.
  again();
  declare({{S1, T2}});
  // The 1 in more shows that the failing call itself sets it to 0.
  int32_t level = -1, more = 1;
  zpsmns(S1, level, 0, 1, 1, ssltsn, ssbgsn, 8, "P", 0, path, more, e);
  EXPECT_EQ(err(), "E-CURLEV must not be negative");
  EXPECT_EQ(more, 0);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);

  // A postsim flag that is neither "y" nor "n", when it is asked for.
  again();
  declare({{S1, T2, '?'}});
  // Without skipps the flag is not looked at, so the same declaration that fails below is followed
  // here.
  is(S1, T2);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(found, 1);
  is(S1, T2, 1);
  EXPECT_EQ(err(), "E-Invalid value for SSPOSTSIM");
  EXPECT_NE(out().find("PSIMCH=\"?\", SSNO=1\n LitSetNo=1, BigSetNo=2\n"), std::string::npos) << out();
}

TEST_F(SubsetChain, PostsimFlagOfNoSubset) {
  vx::TextArr flags(1, 1);
  // Entry 1 holds an invalid flag, which would be reported if number 0 were looked up there
  // instead of being answered with "n" directly.
  flags(1).set("?");
  char flag = ' ';
  zpsssp(0, flags, flag, e);
  EXPECT_EQ(flag, 'n');
  EXPECT_EQ(err(), "");
}

}  // namespace
