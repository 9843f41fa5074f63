// A set formula among the library's own executors, on generated auxiliary
// files: SET B, the formula for OLDA (k < P over B), the condition SET
// OLDA that turns the flags into the set, and the SUBSET of OLDA in B.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "description.h"
#include "model_tables/aux_prelude.h"
#include "model_tables/aux_tables.h"
#include "model_tables/aux_test_files.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "models/common/block_runner.h"
#include "models/common/formula_kit.h"
#include "models/common/table_store.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

constexpr std::array<vx::coef_shape, 1> set_formula_table = {vx::integer({})};  // P

void run_olda_body(vx::kit::scope& k) {
  vx::kit::int_array<1> p;
  vx::kit::set_flags f;
  if (!k.open(1, p) || !k.flags(f)) return;
  for (int32_t i = 1; i <= vx::kit::size(1); ++i) f(i) = i < p(1) ? 1 : 0;
}
void s00001(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_set_formula(cx, {"S00001", 3, 54, "OLDA", 1, 1}, doflag, run_olda_body, errmes);
}
int32_t split = 0;
void set_p(vx::model_context& cx, vx::fstr) { cx.store.integer_data(1)[0] = split; }

constexpr std::array<vx::block_row, 6> block = {
    vx::rows::set(1), vx::rows::alloc(1),     vx::rows::hook(set_p), vx::rows::set_formula(3, s00001, "OLDA"),
    vx::rows::set(2), vx::rows::subset(1, 2),
};

class set_formula_run : public vxtest::in_temp_dir {
 protected:
  vx::table_store store{set_formula_table};
  vx::run_values rv;
  vx::model_context cx{rv, store, vx::library_executors(store)};

  void SetUp() override {
    in_temp_dir::SetUp();
    axgen::description d;
    d.id.stamp = "at 10:00:00 on 01-MAR-2026";
    d.id.zep = "sf.zep";
    d.id.infofile = "sf.inf";
    const int32_t b = d.set({.name = "B", .elements = {"b1", "b2", "b3", "b4", "b5"}});
    const int32_t p = d.coefficient({.name = "P", .type = "i"});
    d.formula(p, {}, 54, "P = 1");  // the group that the set formula skips
    const int32_t olda = d.set({.name = "OLDA", .szub = 5, .elst = "F", .opno1 = b, .opno2 = 1});
    d.subset({.small = olda, .big = b, .sstp = "f"});
    const axgen::model m = d.build();
    const int32_t axs = auxtest::open_bytes("sf.axs", m.axs().bytes, false, e);
    const int32_t axt = auxtest::open_bytes("sf.axt", m.axt().bytes, true, e);
    axsprelude pre;
    int32_t cp = 0;
    zgraxs(axs, 62, pre, cp, e);
    ASSERT_EQ(err(), "");
    auxtest::allocate_families(pre, e);
    ASSERT_EQ(err(), "");
    vx::ftext stamp(40);
    int32_t nucs = 0;
    zgrxt1(axt, "zg", pre, stamp, nucs, e);
    ASSERT_EQ(err(), "");
    zgrxt2(axt, "zg", pre, pre.pf(5), e);
    ASSERT_EQ(err(), "");
    vxfiles::disconnect(axt);
    kxinc1::st.numcs = pre.numcs;
    kxinc5::st.numst = pre.numst;
    kxinc5::st.numss = pre.numss;
    kxinc5::st.numig = pre.numig;
    kxinc3::allel("p", 20, e);
    kxinc6::allssm("p", 1, e);
    ASSERT_EQ(err(), "");
    rv.axsun = axs;
    zgprei::st.prelimsets() = 1;
    zgtpsi::st.prelimsets() = 1;
    for (int32_t k = 1; k <= kxinc5::st.numig; ++k) kxinc5::st.doig(k).set("y");
  }

  void pass(int32_t prelim) {
    zgprei::st.prelim() = prelim;
    zgprei::st.prelimdone() = prelim == 0 ? 1 : 0;
    rv.fstpas = prelim == 0 ? 1 : 0;
    posfil(rv.axsun, "BCBC", vxbas1::st.tfilpb, e);
    ASSERT_EQ(err(), "");
    vx::run_block(cx, block, "M00001", e);
  }
  static std::vector<int32_t> map() {
    const int32_t start = kxinc5::st.ssmpst(1);
    return {kxinc6::st.ssmp.data() + start - 1, kxinc6::st.ssmp.data() + start - 1 + kxinc5::st.ssz(2)};
  }
};

// The preliminary pass reserves the flags after the used maps, the SET
// makes OLDA of the flagged elements and advances the used length by its
// size, and the SUBSET reserves nothing more; the main pass keeps the
// start.
TEST_F(set_formula_run, FlagsBecomeTheSet) {
  split = 3;
  pass(1);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(kxinc5::st.ssmpst(1), 1);
  EXPECT_EQ(kxinc5::st.ssz(2), 2);
  EXPECT_EQ(map(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(zgtpsi::st.nssmp(), 2);

  split = 5;
  pass(0);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(kxinc5::st.ssmpst(1), 1);
  EXPECT_EQ(zgtpsi::st.nssmp(), 2);
}

}  // namespace
