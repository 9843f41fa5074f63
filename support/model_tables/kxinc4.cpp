/*
 * Passes each request to vxfam::memory with the array and its capacity variable, the same way for
 * both memories.
 */
#include "model_tables/kxinc4.h"

#include "model_tables/coef_memory.h"

namespace kxinc4 {

void allrcm(std::string_view action, int32_t n, vx::fstr errmes) {
  vxfam::memory(action, n, st.rcmem, st.drcmem, true, "ALLRCM", errmes);
}

void allicm(std::string_view action, int32_t n, vx::fstr errmes) {
  vxfam::memory(action, n, st.icmem, st.dicmem, true, "ALLICM", errmes);
}

}  // namespace kxinc4
