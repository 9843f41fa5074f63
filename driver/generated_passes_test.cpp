// The passes on the generated Auxiliary Statement and Table files of the
// tiny model, with the library's own routines behind every call of the
// preliminary layout and the do-flags: only the statement blocks are
// recording ones, which check where the statement file stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_file/option_blocks.h"
#include "driver/model_layer.h"
#include "driver/pass_blocks.h"
#include "driver/passes.h"
#include "model_tables/aux_prelude.h"
#include "model_tables/aux_tables.h"
#include "model_tables/aux_test_files.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc7.h"
#include "model_tables/pass_state.h"
#include "model_tables/zpzgcom1.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "tiny_model.h"
#include "vxtest.h"

namespace {

using vx::fstr;

class generated_passes : public vxtest::in_temp_dir {};

TEST_F(generated_passes, TinyModelWithoutSimulation) {
  const axgen::model m = axgen::tiny_model();
  axsprelude p;
  int32_t cp = 0, nucs = 0;
  const int32_t axs = auxtest::open_bytes("tiny.axs", m.axs().bytes, false, e);
  const int32_t axt = auxtest::open_bytes("tiny.axt", m.axt().bytes, true, e);
  zgraxs(axs, 62, p, cp, e);
  ASSERT_EQ(err(), "");
  auxtest::allocate_families(p, e);
  vx::ftext stamp(40);
  zgrxt1(axt, "zg", p, stamp, nucs, e);
  ASSERT_EQ(err(), "");
  zpzgcom1::zgallmf("p", 1, e);
  zpzgcom1::zgallmfval("p", 1, e);
  ASSERT_EQ(err(), "");

  // The model's counts, as the run's set-up keeps them.
  keep_prelude_counts(p);
  zgun1::st.axs() = axs;
  zgun1::st.axt() = axt;
  zgprei::st.prelimsets() = 1;
  zgpf1::st.nsubint() = zgpf1::st.nmstsl() = 1;
  auto& s = zgpass::st;
  s.nmodelig = p.numig;
  s.nucs = nucs;
  s.rv.numfl = p.numfl;

  // The statement blocks record the tag record that follows "BCBC" and the
  // do-flags of the pass.
  std::vector<std::string> seen;
  vx::model_layer layer;
  layer.blocks.push_back([&](vx::run_values& rv, fstr) {
    std::string r;
    ASSERT_EQ(vxfiles::read_record(rv.axsun, r), 0);
    std::string flags;
    for (int32_t k = 1; k <= kxinc5::st.numig; ++k) flags += kxinc5::st.doig(k)[0];
    seen.push_back(r.substr(4, 2) + " " + flags);
    // The sizes that the model's SET statements give.
    kxinc5::st.ssz(1) = 3;
    kxinc5::st.ssz(2) = 2;
  });
  struct : vx::coefficient_store {
    void ssctp(int32_t, vx::store_outputs&, fstr) override {}
    void ssutp(int32_t, vx::real_outputs&, fstr) override {}
    void ssvtp(int32_t, vx::real_outputs&, fstr) override {}
    void ssal1c(int32_t, int32_t, const vx::Arr1<int32_t>&, fstr) override {}
    void ssalac(int32_t, const vx::TextArr&, int32_t, const vx::Arr1<int32_t>&, fstr) override {}
    void ssdaac(fstr) override {}
  } store;
  layer.store = &store;

  vx::loop_end how{};
  zgsteps(layer, zgpcalls::table{}, how, e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(how, vx::loop_end::normal);
  ASSERT_EQ(seen.size(), 2u);
  // Both passes start at the first group, the SET of COM.
  EXPECT_EQ(seen[0].substr(0, 2), "st") << seen[0];
  EXPECT_EQ(seen[1].substr(0, 2), "st") << seen[1];
  EXPECT_NE(seen[0], seen[1]) << "the do-flags of the passes differ";
  EXPECT_EQ(zgprei::st.prelimdone(), 1);
  EXPECT_EQ(kxinc7::st.ducmemudx, 2);
  vxfiles::disconnect(axs);
  vxfiles::disconnect(axt);
}

}  // namespace
