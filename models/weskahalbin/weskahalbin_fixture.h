// For the tests of weskahalbin's model layer: the shared fixture of the model
// layers' tests (models/common/model_test_fixture.h) over weskahalbin's store.
#pragma once

#include <cstdint>

#include "models/common/model_test_fixture.h"
#include "models/weskahalbin/coefficients.h"
#include "weskahalbin_model.h"

namespace weskahalbin_test {

struct program {
  static axgen::description description() { return axgen::weskahalbin_description(); }
  static vx::table_store& store() { return weskahalbin_c1::st.store; }
  static void ssal1c(int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
    weskahalbin_c1::st.store.ssal1c(csno, mmnst, ssz, errmes);
  }
  static int32_t rank(int32_t c) { return weskahalbin::coefficients[static_cast<std::size_t>(c - 1)].rank; }
  // Sets 10 and 14 the size built into the program (2), every other set a
  // size of its own (set s has s + 2 elements).
  static void all_sizes_different() {
    for (int32_t s = 1; s <= kxinc5::st.numst; ++s) kxinc5::st.ssz(s) = s + 2;
    kxinc5::st.ssz(10) = 2;
    kxinc5::st.ssz(14) = 2;
  }
};

using tables = model_test::tables<program>;
using recorded = model_test::recorded<program>;

}  // namespace weskahalbin_test
