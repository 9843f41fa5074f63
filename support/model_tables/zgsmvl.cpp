/*
 * Makes the stored-values array, or enlarges it through a temporary copy of the entries in use.
 */
#include "model_tables/zgsmvl.h"

#include <algorithm>

#include "model_tables/family_alloc.h"
#include "run_frame/errors.h"

namespace zgsmvl {

void allsmv(std::string_view action, int32_t n, vx::fstr errmes) {
  constexpr std::string_view name = "ALLSMV";
  const std::string_view a = vxfam::letter(action);
  if (a == "p") {
    st.dsmval = n;
    vxfam::group(false, n, {vxfam::I(st.stmval)}, name, errmes);
    return;
  }
  // A capacity already large enough is left alone, so "d" never shrinks the array.
  if (a != "d" || st.dsmval >= n) return;
  if (!st.stmval.allocated()) {
    vxderr(1, errmes);
    peretm(name, errmes);
    return;
  }
  // The entries in use, never more than the array holds.
  const int64_t used = std::clamp<int64_t>(st.tpsmvl, 0, st.stmval.size());
  vx::Arr1<int32_t> saved;
  // The copy is made while the old array still exists, so failing here leaves the values and
  // dsmval untouched.
  if (saved.allocate(used) != 0) {
    vxaerr(5014, errmes);
    peretm(name, errmes);
    return;
  }
  for (int64_t j = 1; j <= used; ++j) saved(j) = st.stmval(j);
  st.stmval.deallocate();
  st.dsmval = n;
  if (!vxfam::group(false, n, {vxfam::I(st.stmval)}, name, errmes)) return;
  for (int64_t j = 1; j <= used; ++j) st.stmval(j) = saved(j);
}

}  // namespace zgsmvl
