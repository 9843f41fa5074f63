#include "model_tables/simres0.h"

#include "model_tables/family_alloc.h"

namespace simres0 {

void reset() {
  dsmres = 0;
  simres.deallocate();
}

void allsmr(int32_t n, vx::fstr errmes) {
  dsmres = n;
  vxfam::group(false, n, {vxfam::R(simres)}, "ALLSMR", errmes);
}

}  // namespace simres0
