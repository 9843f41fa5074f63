/*
 * Hands the module's real and integer arrays, with their size fields, to the shared vxfam::memory
 * under separate labels.
 */
#include "model_tables/psimmod2.h"

#include "model_tables/coef_memory.h"

namespace psimmod2 {

void allrcmps(std::string_view action, int32_t n, vx::fstr errmes) {
  vxfam::memory(action, n, st.rcmemps, st.drcmemps, true, "ALLRCMPS", errmes);
}

void allicmps(std::string_view action, int32_t n, vx::fstr errmes) {
  vxfam::memory(action, n, st.icmemps, st.dicmemps, true, "ALLICMPS", errmes);
}

}  // namespace psimmod2
