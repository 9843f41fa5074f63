// For the tests of pilvastu's model layer: the model tables loaded from the
// auxiliary files that the generator writes from its description of
// pilvastu (a second source of the coefficients' sets and the statement
// order), with set sizes of the test's choice.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model_tables/aux_prelude.h"
#include "model_tables/aux_tables.h"
#include "model_tables/aux_test_files.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/zgincf.h"
#include "models/pilvastu/coefficients.h"
#include "pilvastu_model.h"
#include "run_frame/unit_files.h"
#include "vxtest.h"

namespace pilvastu_test {

class tables : public vxtest::in_temp_dir {
 protected:
  axgen::description d = axgen::pilvastu_description();

  void SetUp() override {
    in_temp_dir::SetUp();
    const axgen::model m = d.build();
    const int32_t axs = auxtest::open_bytes("p.axs", m.axs().bytes, false, e);
    const int32_t axt = auxtest::open_bytes("p.axt", m.axt().bytes, true, e);
    axsprelude p;
    int32_t cp = 0;
    zgraxs(axs, 62, p, cp, e);
    ASSERT_EQ(err(), "");
    vxfiles::disconnect(axs);
    auxtest::allocate_families(p, e);
    ASSERT_EQ(err(), "");
    vx::ftext stamp(40);
    int32_t nucs = 0;
    zgrxt1(axt, "zg", p, stamp, nucs, e);
    ASSERT_EQ(err(), "");
    zgrxt2(axt, "zg", p, p.pf(5), e);
    ASSERT_EQ(err(), "");
    vxfiles::disconnect(axt);
    // The counts of the prelude, as the driver keeps them.
    kxinc1::st.numcs = p.numcs;
    kxinc5::st.numst = p.numst;
    kxinc5::st.numss = p.numss;
    kxinc5::st.numig = p.numig;
    kxinc6::allssm("p", 1, e);
    ASSERT_EQ(err(), "");
    // The driver's start-up values of the fill setting.
    zgincf::st.flag = 1;
    zgincf::st.value = 0.0f;
    all_sizes_different();
  }

  // Every set a size of its own (set s has s + 3 elements), except the
  // sets whose sizes the program fixes.
  void all_sizes_different() {
    for (int32_t s = 1; s <= kxinc5::st.numst; ++s) kxinc5::st.ssz(s) = s + 3;
    kxinc5::st.ssz(16) = 2;
    kxinc5::st.ssz(28) = 2;
    kxinc5::st.ssz(29) = 3;
  }

  // The argument sets of coefficient C in the generator's description.
  std::vector<int32_t> sets_of(int32_t c) const { return d.coefs.at(static_cast<std::size_t>(c - 1)).sets; }

  void ssal1c(int32_t c) { pilvastu_c5::ssal1c(c, kxinc5::st.mmnst, kxinc5::st.ssz, e); }
};

}  // namespace pilvastu_test
