// Block 1 up to its first READ among the library's own executors, on the
// auxiliary files that the generator writes from its description of
// drabe_kint: the fixed sets, the split positions, the sets on either side
// of them, their unions with the new elements and the subsets between
// them, in the preliminary pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drabe_kint_model.h"
#include "model_tables/aux_prelude.h"
#include "model_tables/aux_tables.h"
#include "model_tables/aux_test_files.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgincf.h"
#include "models/drabe_kint/blocks.h"
#include "models/drabe_kint/coefficients.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

class block1_run : public vxtest::in_temp_dir {
 protected:
  vx::run_values rv;

  void SetUp() override {
    in_temp_dir::SetUp();
    const axgen::model m = axgen::drabe_kint_model();
    const int32_t axs = auxtest::open_bytes("d.axs", m.axs().bytes, false, e);
    const int32_t axt = auxtest::open_bytes("d.axt", m.axt().bytes, true, e);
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
    kxinc3::allel("p", 100, e);
    kxinc6::allssm("p", 1, e);
    ASSERT_EQ(err(), "");
    // The fixed elements, as the driver loads them from the table file.
    int32_t at = 0;
    for (const axgen::set_d& s : axgen::drabe_kint_description().sets)
      for (const std::string& el : s.elements) kxinc3::st.stel(++at).set(el);
    zgtpei::st.tpstel() = at;
    zgincf::st.flag = 1;
    zgincf::st.value = 0.0f;
    rv.axsun = axs;
    zgprei::st.prelimsets() = 1;
    zgprei::st.prelim() = 1;
    zgtpsi::st.prelimsets() = 1;
    for (int32_t k = 1; k <= kxinc5::st.numig; ++k) kxinc5::st.doig(k).set("y");
    posfil(rv.axsun, "BCBC", vxbas1::st.tfilpb, e);
    ASSERT_EQ(err(), "");
  }
  // The element names of set S.
  static std::vector<std::string> elements(int32_t s) {
    std::vector<std::string> v;
    for (int32_t k = 0; k < kxinc5::st.ssz(s); ++k) v.emplace_back(vx::rtrim(kxinc3::st.stel(kxinc5::st.elad(s) + k)));
    return v;
  }
  // The map of subset J.
  static std::vector<int32_t> map(int32_t j, int32_t small) {
    const int32_t* p = kxinc6::st.ssmp.data() + kxinc5::st.ssmpst(j) - 1;
    return {p, p + kxinc5::st.ssz(small)};
  }
};

TEST_F(block1_run, SetsOnEitherSideOfTheSplit) {
  vx::model_context cx{rv, drabe_kint_c1::st.store, vx::library_executors(drabe_kint_c1::st.store)};
  // Up to the first READ (position 43), which would need the data file.
  vx::run_block(cx, drabe_kint::block1.first(42), "M00001", e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(drabe_kint_c1::st.store.integer_data(1)[0], 3);  // SPLIT is c3, the third of COM
  using s = std::vector<std::string>;
  EXPECT_EQ(elements(11), (s{"c1", "c2"}));  // OLDCOMA
  EXPECT_EQ(elements(12), (s{"c4", "c5"}));  // OLDCOMB
  EXPECT_EQ(elements(13), (s{"c1", "c2", "n1", "n2"}));
  EXPECT_EQ(elements(14), (s{"c1", "c2", "n1", "n2", "c4", "c5"}));
  EXPECT_EQ(elements(15), (s{"c1", "c2", "c4", "c5"}));
  EXPECT_EQ(map(3, 11), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(map(4, 12), (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(map(6, 10), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(map(7, 13), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(map(10, 15), (std::vector<int32_t>{1, 2, 4, 5}));
  EXPECT_EQ(map(11, 15), (std::vector<int32_t>{1, 2, 5, 6}));
  EXPECT_TRUE(drabe_kint_c1::st.store.allocated(28));
}

}  // namespace
