/*
 * Passes the storage calls on to the single table_store in weskahalbin_c1::st and builds the model
 * context over that same store. Whatever one call allocates is therefore what the others work on,
 * until weskahalbin_c1::reset().
 */
#include "models/weskahalbin/coefficients.h"

#include "models/weskahalbin/blocks.h"

void weskahalbin_c5::ssal1c(int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
  weskahalbin_c1::st.store.ssal1c(csno, mmnst, ssz, errmes);
}

void weskahalbin_c0::ssalac(int32_t numcs, const vx::TextArr& cspostsim, int32_t mmnst, const vx::Arr1<int32_t>& ssz,
                            vx::fstr errmes) {
  weskahalbin_c1::st.store.ssalac(numcs, cspostsim, mmnst, ssz, errmes);
}

void weskahalbin_c6::ssdaac(vx::fstr errmes) { weskahalbin_c1::st.store.ssdaac(errmes); }

void weskahalbin_c3::ssctp(int32_t csno, vx::store_outputs& out, vx::fstr errmes) {
  weskahalbin_c1::st.store.ssctp(csno, out, errmes);
}

void weskahalbin_c3::ssvtp(int32_t vcno, vx::real_outputs& out, vx::fstr errmes) {
  weskahalbin_c1::st.store.ssvtp(vcno, out, errmes);
}

void weskahalbin_c3::ssutp(int32_t csno, vx::real_outputs& out, vx::fstr errmes) {
  weskahalbin_c1::st.store.ssutp(csno, out, errmes);
}

// The store is given both to the context and to its executors; with two different stores, formulas
// would not find the arrays allocated for them.
vx::model_context weskahalbin::library_context(vx::run_values& rv) {
  return {rv, weskahalbin_c1::st.store, vx::library_executors(weskahalbin_c1::st.store)};
}
