#include "statements/subset_chain.h"

#include <string>
#include <utility>
#include <vector>

#include "model_tables/kxinc5.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

// Sets are numbered 1 (S), 2 (T), 3 (U), 4 (V), 5 (W).
enum : int32_t { S = 1, T, U, V, W };

struct decl {
  int32_t small, big;
  char postsim = 'n';
};

struct SubsetChain : vxtest::fresh {
  vx::Arr1<int32_t> ssltsn, ssbgsn;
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
      ssltsn(d) = kxinc5::st.ssltsn(d) = x.small;
      ssbgsn(d) = kxinc5::st.ssbgsn(d) = x.big;
      kxinc5::st.sspostsim(d).set(std::string(1, x.postsim));
    }
  }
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
  std::vector<int32_t> chain(int32_t base = 0) const { return {path.begin() + base, path.begin() + base + depth}; }
};

TEST_F(SubsetChain, ChainsThroughTheDeclarations) {
  const struct {
    const char* why;
    std::vector<decl> ds;
    int32_t small, big, skipps, found;
    std::vector<int32_t> chain;
  } rows[] = {
      {"a set inside itself", {}, T, T, 0, 1, {}},
      {"S in T in U", {{T, U}, {S, T}}, S, U, 0, 1, {2, 1}},
      {"not the other way", {{T, U}, {S, T}}, U, S, 0, 0, {}},
      {"a cycle ends", {{S, T}, {T, S}, {T, U}}, S, V, 0, 0, {}},
      {"through a cycle", {{S, T}, {T, S}, {T, U}}, S, U, 0, 1, {1, 3}},
      {"the lowest-numbered first, not the shortest", {{S, T}, {S, U}, {T, U}}, S, U, 0, 1, {1, 3}},
      {"a dead end is left for the next", {{S, V}, {S, T}, {T, U}}, S, U, 0, 1, {2, 3}},
      {"a big set 0 takes no part", {{S, 0}, {S, T}}, S, T, 0, 1, {2}},
      {"a set declared inside itself", {{S, T}, {T, T}, {T, U}}, S, U, 0, 1, {1, 2, 3}},
      {"postsim declarations followed", {{S, T, 'y'}, {T, U}}, S, U, 0, 1, {1, 2}},
      {"postsim declarations passed over", {{S, T, 'y'}, {T, U}}, S, U, 1, 0, {}},
      {"around a postsim one", {{S, T, 'y'}, {S, W}, {W, U}, {T, U}}, S, U, 1, 1, {2, 3}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    kxinc5::reset();
    declare(r.ds);
    is(r.small, r.big, r.skipps);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(found, r.found);
    EXPECT_EQ(depth, static_cast<int32_t>(r.chain.size()));
    EXPECT_EQ(chain(), r.chain);
  }
}

TEST_F(SubsetChain, StepsInDepthFirstOrder) {
  declare({{S, T}, {T, U}, {S, U}});
  int32_t level = 0, more = -1;
  std::vector<std::vector<int32_t>> seen;
  do {
    zpsmns(S, level, 0, numss, numss, ssltsn, ssbgsn, 8, "P", 0, path, more, e);
    ASSERT_EQ(err(), "");
    if (more) seen.emplace_back(path.begin(), path.begin() + level);
  } while (more);
  EXPECT_EQ(seen, (std::vector<std::vector<int32_t>>{{1}, {1, 2}, {3}}));
  EXPECT_EQ(level, 0);
}

TEST_F(SubsetChain, TheChainStandsBehindTheBase) {
  declare({{S, T}, {T, U}, {U, V}});
  path[0] = path[1] = 99;
  is(S, V, 0, 2);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(chain(2), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(path[0], 99);
  EXPECT_EQ(path[1], 99);
}

TEST_F(SubsetChain, Failures) {
  declare({{S, T}, {T, U}, {U, V}});
  // A chain longer than its capacity.
  is(S, V, 0, 0, 2);
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_NE(out().find("  (Parameter problem with 'CHAIN declared in the test'.)\n"
                       "  (Current value is 2 but should be at least 3.)\n"),
            std::string::npos)
      << out();
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZPSMNS)\n   (ERROR RETURN FROM ROUTINE: ZPSMIS)"),
            std::string::npos);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  // A negative level, without the box.
  again();
  declare({{S, T}});
  int32_t level = -1, more = 1;
  zpsmns(S, level, 0, 1, 1, ssltsn, ssbgsn, 8, "P", 0, path, more, e);
  EXPECT_EQ(err(), "E-CURLEV must not be negative");
  EXPECT_EQ(more, 0);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);

  // A postsim flag that is neither "y" nor "n", when it is asked for.
  again();
  declare({{S, T, '?'}});
  is(S, T);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(found, 1);
  is(S, T, 1);
  EXPECT_EQ(err(), "E-Invalid value for SSPOSTSIM");
  EXPECT_NE(out().find("PSIMCH=\"?\", SSNO=1\n LitSetNo=1, BigSetNo=2\n"), std::string::npos) << out();
}

TEST_F(SubsetChain, PostsimFlagOfNoSubset) {
  vx::TextArr flags(1, 1);
  flags(1).set("?");
  char flag = ' ';
  zpsssp(0, flags, flag, e);
  EXPECT_EQ(flag, 'n');
  EXPECT_EQ(err(), "");
}

}  // namespace
