#include "model_tables/kxinc4.h"

#include "model_tables/coef_memory.h"

namespace kxinc4 {

void reset() {
  drcmem = dicmem = 0;
  rcmem.deallocate();
  icmem.deallocate();
}

void allrcm(std::string_view action, int32_t n, vx::fstr errmes) {
  vxfam::memory(action, n, rcmem, drcmem, true, "ALLRCM", errmes);
}

void allicm(std::string_view action, int32_t n, vx::fstr errmes) {
  vxfam::memory(action, n, icmem, dicmem, true, "ALLICM", errmes);
}

}  // namespace kxinc4
