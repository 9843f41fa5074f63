#include "simulation_steps/uc_stores.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc7.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/pass_state.h"
#include "run_frame/arithmetic_checks.h"
#include "run_frame/errors.h"
#include "run_frame/fault_points.h"
#include "run_frame/vxbas1.h"
#include "statements/coefficient_store.h"
#include "vxtest.h"

namespace {

// Updated values of the coefficients as a model layer hands them out.
class updated_store final : public vx::coefficient_store {
 public:
  std::map<int32_t, std::vector<float>> updated;

  void ssctp(int32_t, vx::store_outputs&, vx::fstr) override {}
  void ssutp(int32_t csno, vx::real_outputs& out, vx::fstr) override {
    std::vector<int32_t> ext;
    for (int32_t k = 0; k < kxinc1::st.csnind(csno); ++k)
      ext.push_back(kxinc5::st.ssz(kxinc1::st.csstn(kxinc1::st.csstnp(csno) + k)));
    if (ext.empty()) ext.push_back(1);
    const auto rank = static_cast<int32_t>(ext.size());
    out.real(rank).associate(updated[csno].data(), rank, ext);
  }
  void ssvtp(int32_t, vx::real_outputs&, vx::fstr) override {}
  void ssal1c(int32_t, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssalac(int32_t, const vx::TextArr&, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssdaac(vx::fstr) override {}
};

std::vector<float> values(const vx::Arr1<float>& a) { return {a.data(), a.data() + a.size()}; }
std::vector<int32_t> starts() {
  std::vector<int32_t> v;
  for (int32_t c = 1; c <= kxinc1::st.numcs + 1; ++c) v.push_back(kxinc1::st.ucwkst(c));
  return v;
}

// Sets of sizes 2 and 3.  Coefficients: 1 A (set 1) kept, 2 B (sets 1, 2)
// not kept, 3 C (set 2) kept, 4 D (no arguments) kept: positions 1-2, 3-5
// and 6; stores of 7 elements.
class uc_stores : public vxtest::fresh {
 protected:
  void SetUp() override {
    vxtest::fresh::SetUp();
    model(
        {2, 3},
        {{"A", "r", {1}, "n", "y"}, {"B", "r", {1, 2}, "n", "n"}, {"C", "r", {2}, "n", "y"}, {"D", "r", {}, "n", "y"}});
    zgtpri::st.runtss() = 1;
  }
  // Sets of the given sizes and the coefficients, in place of those before.
  static void model(const std::vector<int32_t>& sets, const std::vector<layout::coef>& coefficients) {
    kxinc5::reset();
    kxinc1::reset();
    layout::sets(sets);
    layout::coefficients(coefficients);
  }
  void TearDown() override {
    mxcsr::clear_flags();
    vxtest::fresh::TearDown();
  }
  // The layout and the stores' length as the driver makes them, and the
  // updated values of the interpreter's memory (UCMEM, laid out as the
  // stores) for the copies.
  void laid_out() {
    zgucwkst(e);
    ASSERT_EQ(err(), "");
    kxinc7::st.ducmemudx = 7;
    kxinc7::allucm("p", 6, e);
    ASSERT_EQ(err(), "");
    zgbas1::st.iskortix = 1;
  }
  void updated(const std::vector<float>& v) {
    for (int32_t i = 1; i <= 6; ++i) kxinc7::st.ucmem(i) = vx::at1(v, i);
  }
  // Stores 5, 6 and 7 filled directly, as the servant files would.
  static void stores(const std::vector<std::vector<float>>& s) {
    vx::Arr1<float>* all[] = {&kxinc7::st.ucmemud5, &kxinc7::st.ucmemud6, &kxinc7::st.ucmemud7};
    for (std::size_t k = 0; k < s.size(); ++k) {
      all[k]->allocate(static_cast<int64_t>(s[k].size()));
      for (std::size_t i = 0; i < s[k].size(); ++i) (*all[k])(static_cast<int64_t>(i) + 1) = s[k][i];
    }
    kxinc7::st.ducmemudx = static_cast<int32_t>(s[0].size());
  }
  static bool any_store() {
    const auto& k7 = kxinc7::st;
    return k7.ucmemud5.allocated() || k7.ucmemud6.allocated() || k7.ucmemud7.allocated();
  }
};

TEST_F(uc_stores, LayoutInCoefficientOrderWithoutGaps) {
  kxinc1::st.ucwkst.fill(-7);
  zgtpri::st.runtss() = 0;
  zgucwkst(e);
  EXPECT_EQ(starts(), (std::vector<int32_t>{-7, -7, -7, -7, -7})) << "laid out outside a simulation";

  zgtpri::st.runtss() = 1;
  zgucwkst(e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(starts(), (std::vector<int32_t>{1, 0, 3, 6, 6}));

  // Nothing kept, and no coefficients at all: total 0.
  for (int32_t c = 1; c <= 4; ++c) kxinc1::st.csiufm(c).set("n");
  zgucwkst(e);
  EXPECT_EQ(starts(), (std::vector<int32_t>{0, 0, 0, 0, 0}));
  kxinc1::reset();
  layout::coefficients({});
  kxinc1::st.ucwkst.fill(-7);
  zgucwkst(e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(starts(), (std::vector<int32_t>{0}));
  EXPECT_EQ(out(), "");
}

TEST_F(uc_stores, ATotalBeyondAStoresLengthIsRefused) {
  // 2147483645 values and two single values: a total of 2147483647 leaves
  // no room for the store's extra element.
  model({2147483645}, {{"BIG", "r", {1}, "n", "y"}, {"ONE", "r", {}, "n", "y"}});
  zgucwkst(e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(starts(), (std::vector<int32_t>{1, 2147483646, 2147483646}));

  model({2147483645}, {{"BIG", "r", {1}, "n", "y"}, {"ONE", "r", {}, "n", "y"}, {"TWO", "r", {}, "n", "y"}});
  zgucwkst(e);
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGUCWKST)")) << out();

  // A coefficient too large by itself is refused by its size.
  clean();
  model({2147483645, 2}, {{"HUGE", "r", {1, 2}, "n", "y"}});
  zgucwkst(e);
  EXPECT_EQ(err(), "E-One array too large");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGUCWKST)")) << out();
}

TEST_F(uc_stores, CopiesAfterEachCalculation) {
  laid_out();
  updated({1, 2, 3, 4, 5, 6});
  zgucm567(1, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(values(kxinc7::st.ucmemud5), (std::vector<float>{1, 2, 3, 4, 5, 6, 0}));
  EXPECT_FALSE(kxinc7::st.ucmemud6.allocated());

  // A later copy overwrites the same store in place; the position of no
  // coefficient is not written.
  kxinc7::st.ucmemud5(7) = 42;
  const float* where = kxinc7::st.ucmemud5.data();
  updated({10, 20, 30, 40, 50, 60});
  zgucm567(1, e);
  EXPECT_EQ(values(kxinc7::st.ucmemud5), (std::vector<float>{10, 20, 30, 40, 50, 60, 42}));
  EXPECT_EQ(kxinc7::st.ucmemud5.data(), where);

  zgucm567(3, e);
  EXPECT_EQ(values(kxinc7::st.ucmemud7), (std::vector<float>{10, 20, 30, 40, 50, 60, 0}));
  EXPECT_FALSE(kxinc7::st.ucmemud6.allocated());
  for (int32_t other : {0, 4, -1}) zgucm567(other, e);
  EXPECT_FALSE(kxinc7::st.ucmemud6.allocated());
  EXPECT_EQ(err(), "");

  // Nothing kept: nothing allocated.
  for (int32_t c = 1; c <= 4; ++c) kxinc1::st.ucwkst(c) = 0;
  zgucm567(2, e);
  EXPECT_EQ(err(), "");
  EXPECT_FALSE(kxinc7::st.ucmemud6.allocated());
  EXPECT_EQ(out(), "");
}

TEST_F(uc_stores, AGeneratedProgramCopiesFromItsStore) {
  updated_store store;
  store.updated[1] = {1.5f, 2.5f};
  store.updated[2] = {9, 9, 9, 9, 9, 9};
  store.updated[3] = {3, 4, 5};
  store.updated[4] = {7};
  vxstore::use(&store);
  laid_out();
  zgbas1::st.iskortix = 0;
  zgucm567(2, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(values(kxinc7::st.ucmemud6), (std::vector<float>{1.5f, 2.5f, 3, 4, 5, 7, 0}));
  vxstore::use(nullptr);
}

TEST_F(uc_stores, FailedCopiesPassUp) {
  laid_out();
  updated({1, 2, 3, 4, 5, 6});
  vxfault::arm(1);
  zgucm567(1, e);
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGUCM567)")) << out();
  EXPECT_FALSE(kxinc7::st.ucmemud5.allocated());
  vxfault::disarm();

  // A store too short for the layout: the copy refuses it.
  clean();
  kxinc7::st.ducmemudx = 5;
  zgucm567(1, e);
  EXPECT_EQ(err(), "E-DimOutArray is too small");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGCUVTV)\n   (ERROR RETURN FROM ROUTINE: ZGUCM567)")) << out();

  // A store already there (from another process) and shorter than the
  // layout: refused the same way, nothing written beyond it.
  clean();
  kxinc7::st.ducmemudx = 7;
  kxinc7::st.ucmemud6.allocate(4);
  zgucm567(2, e);
  EXPECT_EQ(err(), "E-DimOutArray is too small");
  EXPECT_EQ(values(kxinc7::st.ucmemud6), (std::vector<float>{1, 2, 0, 0}));
}

TEST_F(uc_stores, OneSolutionIsCopiedAndTheStoresFreed) {
  stores({{1, 2, 3}});
  zgucmext(0, 1, 4, 0, 0, 0, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(values(kxinc7::st.ucmemextrap), (std::vector<float>{1, 2, 3}));
  EXPECT_FALSE(any_store());

  // A second extrapolation finds no store of the first calculation.
  zgucmext(0, 1, 4, 0, 0, 0, e);
  EXPECT_EQ(err(), "E-Expect UcmemUD5 to be allocated");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGUCMExt)")) << out();
  // The extrapolated values stay.
  EXPECT_EQ(values(kxinc7::st.ucmemextrap), (std::vector<float>{1, 2, 3}));
}

TEST_F(uc_stores, TwoSolutionsNeedNoThirdStore) {
  kxinc1::st.method = "euler";
  stores({{2, 1, 0, -4}, {1.5f, 1, 1, -2}});
  zgucmext(0, 2, 1, 2, 0, 0, e);
  EXPECT_EQ(err(), "");
  // 2 V2 - V1, value by value.
  EXPECT_EQ(values(kxinc7::st.ucmemextrap), (std::vector<float>{1, 1, 2, 0}));
  EXPECT_FALSE(any_store());
}

TEST_F(uc_stores, ThreeSolutionsFollowTheClassOfEachValue) {
  kxinc1::st.method = "gragg";
  // By position: class 8 (the estimate 2.025 V3 + V1 / 24 - 16 / 15 V2),
  // class 16 (V3), class 13 (V3), all zero, class 9 (the mean).
  stores({{1.0f, 1.0f, 1.0f, 0, 1}, {1.2f, 1.3f, 1.5f, 0, 1.00001f}, {1.25f, 1.2f, 3.2f, 0, 1.00003f}});
  zgucmext(0, 3, 2, 4, 6, 0, e);
  EXPECT_EQ(err(), "");
  const auto x = values(kxinc7::st.ucmemextrap);
  ASSERT_EQ(x.size(), 5u);
  EXPECT_NEAR(x[0], 2.025 * 1.25 + 1.0 / 24 - 16.0 / 15 * 1.2, 1e-6);
  EXPECT_EQ(x[1], 1.2f);
  EXPECT_EQ(x[2], 3.2f);
  EXPECT_EQ(x[3], 0);
  EXPECT_NEAR(x[4], (1 + 1.00001 + 1.00003) / 3, 1e-6);
  EXPECT_FALSE(any_store());
}

TEST_F(uc_stores, AWarningGoesOnAndIsReturnedAnErrorStops) {
  kxinc1::st.method = "gragg";
  const float inf = std::numeric_limits<float>::infinity();
  stores({{1, 1, 1}, {1.5f, 1.3f, 1.3f}, {inf, 1.2f, 1.2f}});
  zgucmext(0, 3, 2, 4, 6, 0, e);
  EXPECT_EQ(err(), "W-Implied floating point overflow detected in routineZGNFA");
  EXPECT_EQ(values(kxinc7::st.ucmemextrap), (std::vector<float>{inf, 1.2f, 1.2f}));
  EXPECT_FALSE(any_store());

  // Estimates near the largest real overflow while they are judged: the
  // loop stops at that value and the stores are kept.
  clean();
  kxinc1::st.method = "euler";
  stores({{2, -3e38f, 2}, {1.5f, 0, 1.5f}, {1.25f, -1.5e38f, 1.25f}});
  kxinc7::st.ucmemextrap.fill(-5);
  zgucmext(0, 3, 1, 2, 4, 0, e);
  EXPECT_EQ(err(), "E-Arithmetic problems in ZGNFA");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGUCMExt)")) << out();
  EXPECT_EQ(values(kxinc7::st.ucmemextrap), (std::vector<float>{1, -5, -5}));
  EXPECT_TRUE(kxinc7::st.ucmemud5.allocated());
}

TEST_F(uc_stores, MissingStoresAndNoMemory) {
  struct row {
    int32_t nsol;
    std::vector<std::vector<float>> stores;
    std::string error;
  };
  const std::vector<row> rows = {
      {1, {}, "E-Expect UcmemUD5 to be allocated"},
      {2, {{1, 2}}, "E-Expect UcmemUD6 to be allocated"},
      {3, {{1, 2}, {1, 2}}, "E-Expect UcmemUD7 to be allocated"},
      {4, {{1, 2}, {1, 2}, {1, 2}}, "E-Unexpected number of solutions"},
      // A store shorter than the length of the others.
      {2, {{1, 2}, {1}}, "E-DUCMEMUDX/UcmemUD6 size problem"},
  };
  for (const row& r : rows) {
    kxinc7::reset();
    kxinc7::st.ducmemudx = 2;
    if (!r.stores.empty()) stores(r.stores);
    kxinc7::st.ducmemudx = 2;
    zgucmext(0, r.nsol, 1, 2, 4, 0, e);
    EXPECT_EQ(err(), r.error) << r.nsol;
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1) << r.nsol;
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGUCMExt)")) << out();
    clean();
  }

  kxinc7::reset();
  stores({{1, 2}});
  vxfault::arm(1);
  zgucmext(0, 1, 1, 2, 4, 0, e);
  vxfault::disarm();
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGUCMExt)")) << out();
  EXPECT_FALSE(kxinc7::st.ucmemextrap.allocated());
  EXPECT_TRUE(kxinc7::st.ucmemud5.allocated());
}

}  // namespace
