/*
 * Records the result count, then has the family allocator make the array.
 */
#include "model_tables/simres0.h"

#include "model_tables/family_alloc.h"

namespace simres0 {

void allsmr(int32_t n, vx::fstr errmes) {
  st.dsmres = n;
  vxfam::group(false, n, {vxfam::R(st.simres)}, "ALLSMR", errmes);
}

}  // namespace simres0
