/*
 * Each function here works on the one table store in tunderal_c1's state, so arrays allocated
 * through ssal1c or ssalac are in the same store that library_context gives to the blocks.
 */
#include "models/tunderal/coefficients.h"

#include "models/tunderal/blocks.h"

void tunderal_c5::ssal1c(int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
  tunderal_c1::st.store.ssal1c(csno, mmnst, ssz, errmes);
}

void tunderal_c0::ssalac(int32_t numcs, const vx::TextArr& cspostsim, int32_t mmnst, const vx::Arr1<int32_t>& ssz,
                         vx::fstr errmes) {
  tunderal_c1::st.store.ssalac(numcs, cspostsim, mmnst, ssz, errmes);
}

void tunderal_c6::ssdaac(vx::fstr errmes) { tunderal_c1::st.store.ssdaac(errmes); }

void tunderal_c3::ssctp(int32_t csno, vx::store_outputs& out, vx::fstr errmes) {
  tunderal_c1::st.store.ssctp(csno, out, errmes);
}

void tunderal_c3::ssvtp(int32_t vcno, vx::real_outputs& out, vx::fstr errmes) {
  tunderal_c1::st.store.ssvtp(vcno, out, errmes);
}

void tunderal_c3::ssutp(int32_t csno, vx::real_outputs& out, vx::fstr errmes) {
  tunderal_c1::st.store.ssutp(csno, out, errmes);
}

vx::model_context tunderal::library_context(vx::run_values& rv) {
  // The store goes in twice, as the context's own and as the one its executors are built on; with
  // two different stores, the executors' statements and the formulas run with this context would
  // work on different arrays.
  return {rv, tunderal_c1::st.store, vx::library_executors(tunderal_c1::st.store)};
}
