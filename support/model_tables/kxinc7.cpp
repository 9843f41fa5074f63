/*
 * Hands the updated-coefficient memory to vxfam::memory, and four equally long extrapolation
 * buffers to vxfam::group after recording their length.
 */
#include "model_tables/kxinc7.h"

#include "model_tables/coef_memory.h"
#include "model_tables/family_alloc.h"

namespace kxinc7 {

void allucm(std::string_view action, int32_t n, vx::fstr errmes) {
  vxfam::memory(action, n, st.ucmem, st.ducmem, false, "ALLUCM", errmes);
}

void allucmextrap(int32_t n, vx::fstr errmes) {
  using vxfam::R;
  st.ducmemudx = n;
  vxfam::group(false, n, {R(st.ucmemud5), R(st.ucmemud6), R(st.ucmemud7), R(st.ucmemextrap)}, "ALLUCMExtrap", errmes);
}

}  // namespace kxinc7
