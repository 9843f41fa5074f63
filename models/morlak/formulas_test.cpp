// morlak's formulas s00001 to s00008 on small sets of the test's own: the
// set mapping UMAP by both formulas, the default share and weights, their
// total and the spread over set 4, with the failures of each.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "command_file/zgbas1.h"
#include "header_arrays/file_opening.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgincf.h"
#include "models/morlak/blocks.h"
#include "models/morlak/coefficients.h"
#include "morlak_fixture.h"
#include "run_frame/unit_files.h"
#include "statement_records/aritherror.h"
#include "statements/coefficient_store.h"
#include "statements/grow_arrays.h"

namespace {

class formulas : public morlak_test::recorded {
 protected:
  int32_t used = 0;  // entries of the subset maps taken

  void SetUp() override {
    recorded::SetUp();
    zgincf::st.value = 0.5f;
    names(20, 1, {"USA", "EU", "ROW", "JPN"});
  }
  void TearDown() override {
    std::feclearexcept(FE_ALL_EXCEPT);
    recorded::TearDown();
  }
  // The map of subset SSNO: the positions of its small set's elements.
  void map(int32_t ssno, std::vector<int32_t> at) {
    const auto n = static_cast<int32_t>(at.size());
    zgincp(used + std::max(n, 1), kxinc6::st.dssmp, "DSSMP", e);
    kxinc5::st.ssmpst(ssno) = used + 1;
    for (int32_t k = 0; k < n; ++k) kxinc6::st.ssmp(used + 1 + k) = at[static_cast<std::size_t>(k)];
    used += std::max(n, 1);
  }
  void alloc(std::initializer_list<int32_t> cs) {
    for (int32_t c : cs) ssal1c(c);
    ASSERT_EQ(err(), "");
  }
  static vx::table_store& st() { return morlak_c1::st.store; }
  static std::vector<int32_t> umap() {
    const int32_t* p = st().integer_data(1);
    return {p, p + st().extent(1, 1)};
  }
  // The formula's record group, next on the Auxiliary Statement unit, for
  // the Arithmetic error report.
  // The report also lists the values of the formula's coefficients.
  void group_of(int32_t statement, const std::string& file) {
    axgen::seqfile g;
    for (const std::string& r : d.group_of(statement).records) g.put(axgen::rec{r});
    vxstore::use(&st());
    rv.axsun = auxtest::open_bytes(file, g.bytes, false, e);
    ASSERT_EQ(err(), "");
  }
};

// UMAP over a set 18 of 5 elements: 1 at σ12's positions, set 3's
// positions in set 20 at σ13's ("usa" finds "USA"); formula 2 wins where
// both reach; an element reached by neither keeps the fill.
TEST_F(formulas, Mapping) {
  kxinc5::st.ssz(18) = 5;
  names(3, 10, {"jpn", "usa", "Eu"});
  kxinc5::st.ssz(17) = 2;
  map(12, {1, 4});
  map(13, {2, 4, 5});
  alloc({1});
  morlak::s00001(cx, 'y', e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(umap(), (std::vector<int32_t>{1, 0, 0, 1, 0}));
  morlak::s00002(cx, 'y', e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(umap(), (std::vector<int32_t>{1, 4, 0, 1, 2}));
  EXPECT_EQ(calls, (std::vector<std::string>{"fm 43", "fm 44"}));
  // Set 17 empty: formula 1 stores nothing.
  kxinc5::st.ssz(17) = 0;
  std::fill(st().integer_data(1), st().integer_data(1) + 5, 7);
  morlak::s00001(cx, 'y', e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(umap(), std::vector<int32_t>(5, 7));
}

// A name of set 3 not in set 20: zgepos's message and error; the elements
// before it hold their positions, the rest their old values, and the
// record group is not skipped.
TEST_F(formulas, MappingNameNotInCodomain) {
  kxinc5::st.ssz(18) = 3;
  names(3, 10, {"row", "mars", "eu"});
  map(13, {1, 2, 3});
  alloc({1});
  vx::run_block(cx, morlak::block1.subspan(59, 1), "M00001", e);
  EXPECT_EQ(err(), "E-Element not in codomain") << out();
  EXPECT_EQ(umap(), (std::vector<int32_t>{3, 0, 0}));
  const std::vector<std::string> t = trace();
  ASSERT_GE(t.size(), 3u) << out();
  EXPECT_EQ(std::vector<std::string>(t.end() - 3, t.end()), (std::vector<std::string>{"ZGEPOS", "S00002", "M00001"}));
  EXPECT_EQ(calls, std::vector<std::string>{});
}

// DEFSHR, WGT0, TOT, the divided WGT0, TEXP and TIMP over set 11 of 3
// elements and set 4 of 2.
TEST_F(formulas, DefaultWeights) {
  kxinc5::st.ssz(11) = 3;
  kxinc5::st.ssz(4) = 2;
  alloc({2, 3, 4, 5, 6});
  kxinc1::st.echo1 = 1;
  for (auto* f : {morlak::s00003, morlak::s00004, morlak::s00005}) f(cx, 'y', e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(st().real_data(2)[0], 1.0f / 3.0f);
  EXPECT_EQ(st().real_data(2)[0], 0.33333334f);
  EXPECT_EQ(all(3), std::vector<float>(3, 1.0f / 3.0f));
  const float tot = (1.0f / 3.0f + 1.0f / 3.0f) + 1.0f / 3.0f;
  EXPECT_EQ(st().real_data(4)[0], tot);
  for (auto* f : {morlak::s00006, morlak::s00007, morlak::s00008}) f(cx, 'y', e);
  ASSERT_EQ(err(), "") << out();
  const float w = (1.0f / 3.0f) / tot;
  EXPECT_EQ(all(3), std::vector<float>(3, w));
  EXPECT_EQ(all(5), std::vector<float>(6, w));
  EXPECT_EQ(all(6), std::vector<float>(6, w));
  EXPECT_FALSE(printed("ZERO DIVIDED")) << out();
  EXPECT_EQ(calls, (std::vector<std::string>{"fm 46", "fm 48", "fm 52", "fm 53", "fm 55", "fm 59"}));
}

// Set 11 empty: DEFSHR is 1, IER 2 with no active index, numerator 1 and
// denominator 0, and the run stops with the report for statement 46.
TEST_F(formulas, DefaultShareOfAnEmptySet) {
  kxinc5::st.ssz(11) = 0;
  alloc({2});
  group_of(46, "s46.axs");
  vx::run_block(cx, morlak::block1.subspan(60, 1), "M00001", e);
  EXPECT_EQ(err(), "E-Division by zero") << out();
  EXPECT_EQ(st().real_data(2)[0], 1.0f);
  EXPECT_EQ(aritherror::st.errordivno, 1);
  EXPECT_EQ(aritherror::st.numactiveind, 0);
  EXPECT_EQ(aritherror::st.errorrval1, 1.0f);
  EXPECT_EQ(aritherror::st.errorrval2, 0.0f);
  EXPECT_TRUE(printed("at line 74 in the ZEP file")) << out();
  const std::vector<std::string> t = trace();
  ASSERT_GE(t.size(), 2u) << out();
  EXPECT_EQ(std::vector<std::string>(t.end() - 2, t.end()), (std::vector<std::string>{"S00003", "M00001"}));
  EXPECT_EQ(calls, std::vector<std::string>{});
}

// TOT of +0 or -0: every element of WGT0 becomes 1, the first is recorded
// with index "n" at element 1 of set 11, and the run stops.
TEST_F(formulas, WeightsOverAZeroTotal) {
  // The report writes the values of WGT0 to the assert-arith-fail file.
  zgbas1::st.iszgprog = 1;
  zgbas1::st.assertfailfilename = "m-assert-arith-fail.har";
  int32_t ok = 0;
  vxunit("new", zgbas1::st.assertfailunit, e);
  opflpn(zgbas1::st.assertfailunit, "m-assert-arith-fail.har", "new", "header", ok, e);
  ASSERT_EQ(err(), "");
  for (const float zero : {0.0f, -0.0f}) {
    SCOPED_TRACE(zero);
    morlak_c1::reset();
    aritherror::reset();
    clean();
    kxinc5::st.ssz(11) = 3;
    // The report writes WGT0 over set 11, whose names the test leaves
    // unknown.
    kxinc5::st.stelst(11).set("u");
    alloc({3, 4});
    float* w = st().real_data(3);
    w[0] = 2;
    w[1] = 0;
    w[2] = -1;
    st().real_data(4)[0] = zero;
    group_of(53, std::signbit(zero) ? "minus.axs" : "plus.axs");
    vx::run_block(cx, morlak::block1.subspan(65, 1), "M00001", e);
    EXPECT_EQ(err(), "E-Division by zero") << out();
    EXPECT_EQ(all(3), std::vector<float>(3, 1.0f));
    EXPECT_EQ(aritherror::st.numactiveind, 1);
    EXPECT_EQ(std::string(aritherror::st.errorindname(1)), "n           ");
    EXPECT_EQ(aritherror::st.errorindsetno(1), 11);
    EXPECT_EQ(aritherror::st.errorindval(1), 1);
    EXPECT_EQ(aritherror::st.errorrval1, 2.0f);
    const std::vector<std::string> t = trace();
    ASSERT_GE(t.size(), 2u) << out();
    EXPECT_EQ(std::vector<std::string>(t.end() - 2, t.end()), (std::vector<std::string>{"S00006", "M00001"}));
  }
}

}  // namespace
