#include "model_tables/kxinc6.h"

#include "model_tables/family_alloc.h"

namespace kxinc6 {

void reset() {
  dssmp = 0;
  ssmp.deallocate();
}

void allssm(std::string_view action, int32_t n, vx::fstr errmes) {
  if (!vxfam::known_letter(action, "ALLSSM", errmes)) return;
  dssmp = n;
  if (!vxfam::group(vxfam::letter(action) == "d", n, {vxfam::I(ssmp)}, "ALLSSM", errmes)) return;
  ssmp.fill(0);
}

}  // namespace kxinc6
