/*
 * Passes calls on the coefficient store to the object held in vxstore::st, so a store must be
 * registered with vxstore::use before the first call. The three functions that return views clear
 * them first, even when no store is there to fill them.
 */
#include "statements/coefficient_store.h"

#include "run_frame/errors.h"

namespace {

// The registered store, or the internal error of a program that has none.
vx::coefficient_store* registered(std::string_view name, vx::fstr errmes) {
  // When interr returns, the null pointer is still handed back, so callers test the result and
  // skip the forwarding; the caller then learns of the failure from errmes.
  if (vxstore::st.store == nullptr) vx::interr(errmes, "E-No coefficient store", name);
  return vxstore::st.store;
}

}  // namespace

void ssctp(int32_t csno, vx::store_outputs& out, vx::fstr errmes) {
  out.clear();
  if (auto* s = registered("SSCTP", errmes)) s->ssctp(csno, out, errmes);
}

void ssutp(int32_t csno, vx::real_outputs& out, vx::fstr errmes) {
  out.clear();
  if (auto* s = registered("SSUTP", errmes)) s->ssutp(csno, out, errmes);
}

void ssvtp(int32_t vcno, vx::real_outputs& out, vx::fstr errmes) {
  out.clear();
  if (auto* s = registered("SSVTP", errmes)) s->ssvtp(vcno, out, errmes);
}

void ssal1c(int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
  if (auto* s = registered("SSAL1C", errmes)) s->ssal1c(csno, mmnst, ssz, errmes);
}

void ssalac(int32_t numcs, const vx::TextArr& cspostsim, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
  if (auto* s = registered("SSALAC", errmes)) s->ssalac(numcs, cspostsim, mmnst, ssz, errmes);
}

void ssdaac(vx::fstr errmes) {
  if (auto* s = registered("SSDAAC", errmes)) s->ssdaac(errmes);
}

void ssdauc(vx::fstr) {}

void ssalvc(int32_t, const vx::Arr1<int32_t>&, vx::fstr) {}
