// For the tests of drabe_kint's model layer: the shared fixture of the model
// layers' tests (models/common/model_test_fixture.h) over drabe_kint's store.
#pragma once

#include <cstdint>

#include "drabe_kint_model.h"
#include "models/common/model_test_fixture.h"
#include "models/drabe_kint/coefficients.h"

namespace drabe_kint_test {

struct program {
  static axgen::description description() { return axgen::drabe_kint_description(); }
  static vx::table_store& store() { return drabe_kint_c1::st.store; }
  static void ssal1c(int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
    drabe_kint_c1::st.store.ssal1c(csno, mmnst, ssz, errmes);
  }
  static int32_t rank(int32_t c) { return drabe_kint::coefficients[static_cast<std::size_t>(c - 1)].rank; }
  // Every set a size of its own (set s has s + 3 elements).
  static void all_sizes_different() {
    for (int32_t s = 1; s <= kxinc5::st.numst; ++s) kxinc5::st.ssz(s) = s + 3;
  }
};

using tables = model_test::tables<program>;
using recorded = model_test::recorded<program>;

}  // namespace drabe_kint_test
