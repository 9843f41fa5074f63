// For the tests of tunderal's model layer: the shared fixture of the model
// layers' tests (models/common/model_test_fixture.h) over tunderal's store.
#pragma once

#include <cstdint>

#include "models/common/model_test_fixture.h"
#include "models/tunderal/coefficients.h"
#include "tunderal_model.h"

namespace tunderal_test {

struct program {
  static axgen::description description() { return axgen::tunderal_description(); }
  static vx::table_store& store() { return tunderal_c1::st.store; }
  static void ssal1c(int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
    tunderal_c1::st.store.ssal1c(csno, mmnst, ssz, errmes);
  }
  static int32_t rank(int32_t c) { return tunderal::coefficients[static_cast<std::size_t>(c - 1)].rank; }
  // Sets 1 and 2 have the 2 elements built into the program; every other
  // set a size of its own (set s has s + 3 elements).
  static void all_sizes_different() {
    for (int32_t s = 1; s <= kxinc5::st.numst; ++s) kxinc5::st.ssz(s) = s <= 2 ? 2 : s + 3;
  }
};

using tables = model_test::tables<program>;
using recorded = model_test::recorded<program>;

}  // namespace tunderal_test
