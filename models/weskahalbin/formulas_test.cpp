// weskahalbin's formulas s00001 to s00030 on small sets of the test's own,
// with index-encoded inputs: each source element holds a number that spells
// its indices (exact in single precision), so that every output element
// names the element it came from.  The expected values are worked out here
// from the formulas as the model states them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "command_file/zgbas1.h"
#include "header_arrays/file_opening.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/zgincf.h"
#include "models/weskahalbin/blocks.h"
#include "models/weskahalbin/coefficients.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "statements/coefficient_store.h"
#include "statements/grow_arrays.h"
#include "weskahalbin_fixture.h"

namespace {

using idx = std::vector<int32_t>;
using routine = void (*)(vx::model_context&, char, vx::fstr);

constexpr routine routines[31] = {
    nullptr,
    weskahalbin::s00001,
    weskahalbin::s00002,
    weskahalbin::s00003,
    weskahalbin::s00004,
    weskahalbin::s00005,
    weskahalbin::s00006,
    weskahalbin::s00007,
    weskahalbin::s00008,
    weskahalbin::s00009,
    weskahalbin::s00010,
    weskahalbin::s00011,
    weskahalbin::s00012,
    weskahalbin::s00013,
    weskahalbin::s00014,
    weskahalbin::s00015,
    weskahalbin::s00016,
    weskahalbin::s00017,
    weskahalbin::s00018,
    weskahalbin::s00019,
    weskahalbin::s00020,
    weskahalbin::s00021,
    weskahalbin::s00022,
    weskahalbin::s00023,
    weskahalbin::s00024,
    weskahalbin::s00025,
    weskahalbin::s00026,
    weskahalbin::s00027,
    weskahalbin::s00028,
    weskahalbin::s00029,
    weskahalbin::s00030,
};

// The left side of each formula, by formula number.
constexpr int32_t left_of[31] = {0,  1,  3,  4,  5,  7,  14, 15, 16, 17, 18, 19, 20, 21, 23, 24,
                                 26, 27, 23, 24, 26, 27, 25, 25, 31, 30, 32, 28, 29, 22, 22};

class formulas : public weskahalbin_test::recorded {
 protected:
  int32_t used = 0;                              // entries of the subset maps taken
  std::map<int32_t, std::vector<int32_t>> maps;  // the test's maps, by subset

  void SetUp() override {
    recorded::SetUp();
    sizes({});
  }
  void TearDown() override {
    std::feclearexcept(FE_ALL_EXCEPT);
    recorded::TearDown();
  }
  // Small sets, all of them with more than one element where the formulas
  // take only the first, with the changes given.
  void sizes(std::map<int32_t, int32_t> change) {
    const std::map<int32_t, int32_t> n = {{1, 3},  {2, 2},  {3, 2},  {4, 2},  {5, 2},  {6, 5},  {7, 6},  {8, 1},
                                          {9, 4},  {10, 2}, {11, 1}, {12, 3}, {13, 5}, {14, 2}, {15, 1}, {16, 4},
                                          {17, 6}, {18, 2}, {19, 2}, {20, 2}, {21, 2}, {22, 2}, {23, 2}};
    for (const auto& [s, k] : n) kxinc5::st.ssz(s) = change.contains(s) ? change[s] : k;
    used = 0;
    maps.clear();
    map(1, {5, 2, 4});
    map(2, {6, 3});
    map(3, {1, 5});
    map(5, {4, 1});
    map(7, {3, 1});
    map(9, {4, 2});
    map(10, {5, 2, 4});
    map(12, {4, 2});
    map(13, {6, 1, 3, 5});
    map(14, {3, 1});
    map(15, {2, 4});
    map(16, {2, 3});
    map(17, {3, 1});
    map(18, {2, 4});
    map(19, {4, 3});
  }
  // The map of subset SSNO, as many entries as its small set has elements.
  void map(int32_t ssno, std::vector<int32_t> at) {
    const int32_t small = d.subsets[static_cast<std::size_t>(ssno - 1)].small;
    at.resize(static_cast<std::size_t>(std::max(kxinc5::st.ssz(small), 0)));
    const auto n = static_cast<int32_t>(at.size());
    zgincp(used + std::max(n, 1), kxinc6::st.dssmp, "DSSMP", e);
    kxinc5::st.ssmpst(ssno) = used + 1;
    for (int32_t k = 0; k < n; ++k) kxinc6::st.ssmp(used + 1 + k) = at[static_cast<std::size_t>(k)];
    used += std::max(n, 1);
    maps[ssno] = at;
  }
  int32_t m(int32_t ssno, int32_t k) const { return maps.at(ssno).at(static_cast<std::size_t>(k - 1)); }

  static vx::table_store& st() { return weskahalbin_c1::st.store; }
  static int32_t rank(int32_t c) { return weskahalbin::coefficients[static_cast<std::size_t>(c - 1)].rank; }
  static float& ref(int32_t c, const idx& at) {
    int64_t off = 0, stride = 1;
    for (std::size_t k = 0; k < at.size(); ++k) {
      off += (at[k] - 1) * stride;
      stride *= st().extent(c, static_cast<int32_t>(k + 1));
    }
    return st().real_data(c)[off];
  }
  // F for every element of coefficient C, first index fastest.
  static void each(int32_t c, const std::function<void(const idx&)>& f) {
    idx at(static_cast<std::size_t>(rank(c)), 1), ext(at.size());
    for (std::size_t k = 0; k < at.size(); ++k) {
      ext[k] = st().extent(c, static_cast<int32_t>(k + 1));
      if (ext[k] <= 0) return;
    }
    while (true) {
      f(at);
      std::size_t k = 0;
      while (k < at.size() && ++at[k] > ext[k]) at[k++] = 1;
      if (k == at.size()) return;
    }
  }
  // The number that spells element AT of a source, BASE apart.
  static float code(float base, const idx& at) {
    float v = base, place = 1;
    for (int32_t i : at) {
      v += static_cast<float>(i) * place;
      place *= 10;
    }
    return v;
  }
  void allocate_all() {
    weskahalbin_c1::reset();
    for (int32_t c = 1; c <= 32; ++c) ssal1c(c);
    ASSERT_EQ(err(), "");
  }
  void encode(int32_t c, float base) {
    each(c, [&](const idx& at) { ref(c, at) = code(base, at); });
  }
  static void fill(int32_t c, float v) {
    each(c, [&](const idx& at) { ref(c, at) = v; });
  }
  void run(int32_t f) {
    routines[f](cx, 'y', e);
    ASSERT_EQ(err(), "") << "formula " << f << out();
  }
};

// Block 1: VERNUM 5 whatever it held; NATIONAL through map 1; PUR the sum
// over set 14 in ascending order; BAS at element 1 of set 14; TRADE
// through maps 13 and 1.
TEST_F(formulas, Block1) {
  allocate_all();
  ref(1, {1}) = 123.25f;
  encode(2, 0);
  encode(6, 0);
  for (int32_t f = 1; f <= 5; ++f) run(f);
  EXPECT_EQ(ref(1, {1}), 5.0f);
  int32_t checked = 0;
  each(3, [&](const idx& x) {
    ASSERT_EQ(ref(3, x), code(0, {x[0], x[1], x[2], m(1, x[3]), x[4]})) << x[0] << x[1] << x[2] << x[3] << x[4];
    ++checked;
  });
  EXPECT_EQ(checked, 5 * 2 * 4 * 3 * 2);
  each(4, [&](const idx& x) {
    float s = 0.0f;
    for (int32_t k = 1; k <= 2; ++k) s += ref(3, {x[0], x[1], x[2], x[3], k});
    ASSERT_EQ(ref(4, x), s);
    ASSERT_EQ(ref(5, x), ref(3, {x[0], x[1], x[2], x[3], 1}));
  });
  checked = 0;
  each(7, [&](const idx& x) {
    ASSERT_EQ(ref(7, x), code(0, {m(13, x[0]), x[1], m(1, x[2]), m(1, x[3])}));
    ++checked;
  });
  EXPECT_EQ(checked, 4 * 2 * 3 * 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"fm 6", "fm 41", "fm 43", "fm 45", "fm 55"}));
}

// The families of block 2, each member against its row: the left side,
// the source (PUR 4, BAS 5), p, J (set 2 or 4), a (subset 2 or 3) and, for
// family A, the subset u whose first element is taken.
struct member {
  int32_t formula, left, source, p, j_set, a, u;
};
const std::vector<member> family_a = {
    {6, 14, 4, 1, 0, 0, 14},  {7, 15, 5, 1, 0, 0, 14},  {8, 16, 4, 2, 0, 0, 14},  {9, 17, 5, 2, 0, 0, 14},
    {10, 18, 4, 1, 0, 0, 15}, {11, 19, 5, 1, 0, 0, 15}, {12, 20, 4, 2, 0, 0, 15}, {13, 21, 5, 2, 0, 0, 15},
};
const std::vector<member> family_b = {
    {14, 23, 4, 1, 2, 2, 0}, {15, 24, 4, 2, 2, 2, 0}, {16, 26, 5, 2, 2, 2, 0}, {17, 27, 5, 1, 2, 2, 0},
    {18, 23, 4, 1, 4, 3, 0}, {19, 24, 4, 2, 4, 3, 0}, {20, 26, 5, 2, 4, 3, 0}, {21, 27, 5, 1, 4, 3, 0},
};
const std::vector<member> family_c = {
    {22, 25, 5, 1, 2, 2, 0}, {23, 25, 5, 1, 4, 3, 0}, {29, 22, 4, 1, 2, 2, 0}, {30, 22, 4, 1, 4, 3, 0}};

TEST_F(formulas, FamiliesOfBlock2) {
  allocate_all();
  encode(4, 10000);
  encode(5, 20000);
  encode(7, 30000);
  for (int32_t c = 14; c <= 32; ++c) fill(c, -1.0f);
  for (int32_t f = 6; f <= 30; ++f) run(f);
  auto base = [](int32_t source) { return source == 4 ? 10000.0f : 20000.0f; };
  for (const member& x : family_a) {
    SCOPED_TRACE(x.formula);
    each(x.left, [&](const idx& at) {
      ASSERT_EQ(ref(x.left, at), code(base(x.source), {m(9, at[0]), x.p, m(x.u, 1), at[1]}));
    });
  }
  // U(j): map 5 for J = set 2, the first element of subset 16 for J = set 4.
  auto u = [&](const member& x, int32_t j) { return x.j_set == 2 ? m(5, j) : m(16, 1); };
  // The member of FAMILY, writing LEFT, whose subset a reaches position POS
  // of set 7, and its j; none: positions outside both images.
  auto writer = [&](const std::vector<member>& family, int32_t left, int32_t pos, int32_t& j) -> const member* {
    for (const member& x : family) {
      if (x.left != left) continue;
      const std::vector<int32_t>& a = maps.at(x.a);
      const auto at = std::find(a.begin(), a.end(), pos);
      if (at != a.end()) {
        j = static_cast<int32_t>(at - a.begin()) + 1;
        return &x;
      }
    }
    return nullptr;
  };
  int32_t untouched = 0;
  const std::vector<std::pair<const std::vector<member>*, std::vector<int32_t>>> lefts = {{&family_b, {23, 24, 26, 27}},
                                                                                          {&family_c, {25, 22}}};
  for (const auto& [family, of_family] : lefts)
    for (const int32_t left : of_family) {
      SCOPED_TRACE(left);
      each(left, [&](const idx& at) {
        int32_t j = 0;
        const member* x = writer(*family, left, at[1], j);
        if (x == nullptr) {
          ASSERT_EQ(ref(left, at), -1.0f) << at[1];
          ++untouched;
          return;
        }
        const int32_t first = family == &family_b ? m(9, at[0]) : m(10, m(7, at[0]));
        ASSERT_EQ(ref(left, at), code(base(x->source), {first, x->p, u(*x, j), at[2]}))
            << "formula " << x->formula << " at " << at[0] << at[1] << at[2];
      });
    }
  // Positions 2 and 4 of set 7 are in neither image: 2 of 6 places.
  EXPECT_EQ(untouched, 6 * 2 * 2 * 3);
  // Family D, from TRADE.
  auto tr = [&](int32_t t, const idx& r) { return ref(7, {t, r[0], r[1], r[2]}); };
  each(31, [&](const idx& x) { ASSERT_EQ(ref(31, x), tr(m(17, 1), x)); });
  each(30, [&](const idx& x) { ASSERT_EQ(ref(30, x), tr(m(18, 1), x) + tr(m(17, 1), x)); });
  each(32, [&](const idx& x) { ASSERT_EQ(ref(32, x), tr(m(12, x[0]), {x[1], x[2], x[3]})); });
  each(28, [&](const idx& x) {
    float s = 0.0f;
    for (int32_t t = 1; t <= 4; ++t) s += tr(t, x);
    ASSERT_EQ(ref(28, x), s);
    ASSERT_EQ(ref(29, x), s - tr(m(19, 1), x));
  });
  EXPECT_EQ(static_cast<int32_t>(calls.size()), 25);
}

// VXWD counts one element twice when subsets 17 and 18 pick the same
// position; VIWS reads VIMS as it is when formula 27 was not carried out.
TEST_F(formulas, SamePickAndVimsLeftAsItWas) {
  allocate_all();
  map(18, {3, 3});  // as subset 17's first element
  encode(7, 0);
  fill(28, 1000.5f);
  run(25);
  run(28);
  each(30, [&](const idx& x) { ASSERT_EQ(ref(30, x), 2.0f * ref(7, {3, x[0], x[1], x[2]})); });
  each(29, [&](const idx& x) { ASSERT_EQ(ref(29, x), 1000.5f - ref(7, {4, x[0], x[1], x[2]})); });
}

// Which formulas of block 2 store anything when one set is empty: each
// formula runs alone on a left side filled with -1.
TEST_F(formulas, EmptySets) {
  std::vector<int32_t> all;
  for (int32_t f = 6; f <= 30; ++f) all.push_back(f);
  auto but = [&](std::vector<int32_t> out) {
    std::vector<int32_t> v;
    for (int32_t f : all)
      if (std::find(out.begin(), out.end(), f) == out.end()) v.push_back(f);
    return v;
  };
  struct row {
    int32_t set;
    std::vector<int32_t> writing;
  };
  for (const row& x : std::vector<row>{
           {1, {}}, {2, {23, 30}}, {4, but({18, 19, 20, 21, 23, 30})}, {5, but({22, 23, 29, 30})}, {3, but({26})}}) {
    SCOPED_TRACE(x.set);
    sizes({{x.set, 0}});
    allocate_all();
    encode(4, 10000);
    encode(5, 20000);
    encode(7, 30000);
    std::vector<int32_t> writing;
    for (int32_t f = 6; f <= 30; ++f) {
      const int32_t left = left_of[f];
      fill(left, -1.0f);
      run(f);
      bool wrote = false;
      each(left, [&](const idx& at) { wrote = wrote || ref(left, at) != -1.0f; });
      if (wrote) writing.push_back(f);
    }
    EXPECT_EQ(writing, x.writing);
  }
  // Set 16 empty: formula 27 stores 0 in every element of VIMS.
  sizes({{16, 0}});
  allocate_all();
  fill(28, -1.0f);
  run(27);
  int32_t n = 0;
  each(28, [&](const idx& at) {
    ASSERT_EQ(ref(28, at), 0.0f);
    ++n;
  });
  EXPECT_EQ(n, 2 * 3 * 3);
}

// With "initialise coefficients = no" the store's arrays start at 0: the
// set-7 places that neither subset 2 nor subset 3 reaches stay 0.
TEST_F(formulas, UnreachedPlacesStayZeroWithoutInitialisation) {
  zgincf::st.flag = 0;
  zgincf::st.value = 7.0f;
  allocate_all();
  encode(4, 10000);
  encode(5, 20000);
  for (const int32_t f : {14, 18, 22, 23}) run(f);
  for (const int32_t left : {23, 25})
    each(left, [&](const idx& at) {
      if (at[1] == 2 || at[1] == 4) {
        ASSERT_EQ(ref(left, at), 0.0f) << left;
      }
    });
}

// A sum over set 16 that overflows is an arithmetic problem after formula
// 27: an error naming VIMS and its line, with the formula's and the
// block's traces, when problems are fatal; a warning that lets the block
// go on otherwise.
TEST_F(formulas, ImportSumThatOverflows) {
  allocate_all();
  encode(7, 0);
  ref(7, {1, 2, 3, 1}) = 3e38f;
  ref(7, {2, 2, 3, 1}) = 3e38f;
  // The report reads the formula's record group and writes the values of
  // TRADE to the assert-arith-fail file, its sets without element names.
  for (const int32_t s : {1, 2, 16}) kxinc5::st.stelst(s).set("u");
  axgen::seqfile g;
  for (const std::string& r : d.group_of(124).records) g.put(axgen::rec{r});
  rv.axsun = auxtest::open_bytes("s00027.axs", g.bytes, false, e);
  vxstore::use(&st());
  zgbas1::st.iszgprog = 1;
  zgbas1::st.assertfailfilename = "w-assert-arith-fail.har";
  int32_t ok = 0;
  vxunit("new", zgbas1::st.assertfailunit, e);
  opflpn(zgbas1::st.assertfailunit, "w-assert-arith-fail.har", "new", "header", ok, e);
  ASSERT_EQ(err(), "");
  for (const int32_t fatal : {0, 1}) {
    SCOPED_TRACE(fatal);
    clean();
    calls.clear();
    vxbas1::st.arithmeticproblemfatal = fatal;
    vx::run_block(cx, weskahalbin::block2.subspan(37, 1), "M00002", e);
    EXPECT_TRUE(std::isinf(ref(28, {2, 3, 1})));
    if (fatal == 0) {
      EXPECT_TRUE(err().starts_with("W-Arithmetic problem")) << err();
      EXPECT_EQ(calls, (std::vector<std::string>{"fm 124"}));
    } else {
      EXPECT_EQ(err(), "E-Arithmetic error") << out();
      EXPECT_TRUE(printed("\"VIMS\"")) << out();
      EXPECT_TRUE(printed("at line 189 in the ZEP file")) << out();
      const std::vector<std::string> t = trace();
      ASSERT_GE(t.size(), 2u) << out();
      EXPECT_EQ(std::vector<std::string>(t.end() - 2, t.end()), (std::vector<std::string>{"S00027", "M00002"}));
      EXPECT_EQ(calls, std::vector<std::string>{});
    }
    std::feclearexcept(FE_ALL_EXCEPT);
  }
}

}  // namespace
