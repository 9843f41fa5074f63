/*
 * Allocates the mapping list and marks its entries -1 once allocation succeeds.
 */
#include "model_tables/smvlst0.h"

#include "model_tables/family_alloc.h"

namespace smvlst0 {

void all_smvlst(int32_t n, vx::fstr errmes) {
  if (!vxfam::group(false, n, {vxfam::I(st.smvlst)}, "ALL_SMVLST", errmes)) return;
  st.smvlst.fill(-1);
}

}  // namespace smvlst0
