/*
 * Module-level entry points that hand each call unchanged to the one store in morlak_c1::st, so
 * allocations, outputs and formulas share the same 22 coefficients.
 */
#include "models/morlak/coefficients.h"

#include "models/morlak/blocks.h"

// Sets 1, 2 and 20 must have sizes 2, 2 and 4: with ssz(20) = 5, allocating ROWC (csno 9) is
// refused through errmes.
void morlak_c5::ssal1c(int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
  morlak_c1::st.store.ssal1c(csno, mmnst, ssz, errmes);
}

void morlak_c0::ssalac(int32_t numcs, const vx::TextArr& cspostsim, int32_t mmnst, const vx::Arr1<int32_t>& ssz,
                       vx::fstr errmes) {
  morlak_c1::st.store.ssalac(numcs, cspostsim, mmnst, ssz, errmes);
}

void morlak_c6::ssdaac(vx::fstr errmes) { morlak_c1::st.store.ssdaac(errmes); }

void morlak_c3::ssctp(int32_t csno, vx::store_outputs& out, vx::fstr errmes) {
  morlak_c1::st.store.ssctp(csno, out, errmes);
}

void morlak_c3::ssvtp(int32_t vcno, vx::real_outputs& out, vx::fstr errmes) {
  morlak_c1::st.store.ssvtp(vcno, out, errmes);
}

void morlak_c3::ssutp(int32_t csno, vx::real_outputs& out, vx::fstr errmes) {
  morlak_c1::st.store.ssutp(csno, out, errmes);
}

// The executors are built on the same store that the context carries, so statements and formulas
// work on the same arrays.
vx::model_context morlak::library_context(vx::run_values& rv) {
  return {rv, morlak_c1::st.store, vx::library_executors(morlak_c1::st.store)};
}
