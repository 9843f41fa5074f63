/*
 * Allocates RCOW or frees and renews it; an unknown action letter returns before the size changes.
 */
#include "model_tables/kxinc8.h"

#include "model_tables/family_alloc.h"

namespace kxinc8 {

void allcow(std::string_view action, int32_t n, vx::fstr errmes) {
  if (!vxfam::known_letter(action, "ALLCOW", errmes)) return;
  st.drcow = n;
  vxfam::group(vxfam::letter(action) == "d", n, {vxfam::R(st.rcow)}, "ALLCOW", errmes);
}

}  // namespace kxinc8
