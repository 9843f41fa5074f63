// For the tests of morlak's model layer: the shared fixture of the model
// layers' tests (models/common/model_test_fixture.h) over morlak's store.
#pragma once

#include <cstdint>

#include "models/common/model_test_fixture.h"
#include "models/morlak/coefficients.h"
#include "morlak_model.h"

namespace morlak_test {

struct program {
  static axgen::description description() { return axgen::morlak_description(); }
  static vx::table_store& store() { return morlak_c1::st.store; }
  static void ssal1c(int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
    morlak_c1::st.store.ssal1c(csno, mmnst, ssz, errmes);
  }
  static int32_t rank(int32_t c) { return morlak::coefficients[static_cast<std::size_t>(c - 1)].rank; }
  // Sets 1, 2 and 20 the sizes built into the program (2, 2 and 4), every
  // other set a size of its own (set s has s + 4 elements).
  static void all_sizes_different() {
    for (int32_t s = 1; s <= kxinc5::st.numst; ++s) kxinc5::st.ssz(s) = s + 4;
    kxinc5::st.ssz(1) = 2;
    kxinc5::st.ssz(2) = 2;
    kxinc5::st.ssz(20) = 4;
  }
};

using tables = model_test::tables<program>;
using recorded = model_test::recorded<program>;

}  // namespace morlak_test
