#include "model_tables/psimmod2.h"

#include "model_tables/coef_memory.h"

namespace psimmod2 {

void reset() {
  drcmemps = dicmemps = tprcmps = tpicmps = 0;
  rcmemps.deallocate();
  icmemps.deallocate();
}

void allrcmps(std::string_view action, int32_t n, vx::fstr errmes) {
  vxfam::memory(action, n, rcmemps, drcmemps, true, "ALLRCMPS", errmes);
}

void allicmps(std::string_view action, int32_t n, vx::fstr errmes) {
  vxfam::memory(action, n, icmemps, dicmemps, true, "ALLICMPS", errmes);
}

}  // namespace psimmod2
