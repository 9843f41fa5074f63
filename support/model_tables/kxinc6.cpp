/*
 * Checks the action letter, records the size, allocates or renews the map and zeroes it once
 * allocation has succeeded.
 */
#include "model_tables/kxinc6.h"

#include "model_tables/family_alloc.h"

namespace kxinc6 {

void allssm(std::string_view action, int32_t n, vx::fstr errmes) {
  if (!vxfam::known_letter(action, "ALLSSM", errmes)) return;
  st.dssmp = n;
  if (!vxfam::group(vxfam::letter(action) == "d", n, {vxfam::I(st.ssmp)}, "ALLSSM", errmes)) return;
  st.ssmp.fill(0);
}

}  // namespace kxinc6
