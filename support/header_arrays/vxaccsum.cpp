/*
 * Replaces one of the two accuracy summaries in the module state, the variable or the updated-data
 * one, and leaves the other untouched.
 */
#include "header_arrays/vxaccsum.h"

#include "run_frame/errors.h"

namespace vxaccsum {

void zgacsall(std::string_view sumtype, int32_t n, vx::fstr errmes) {
  constexpr std::string_view name = "ZGACSALL";
  const std::string_view type = vx::rtrim(sumtype);
  const bool var = type == "v";
  if (!var && type != "d") return vx::interr(errmes, "E-Unexpected SumType", name);
  vx::TextArr& lines = var ? st.varaccsumstrings : st.dataaccsumstrings;
  int32_t& count = var ? st.numvarsumstrings : st.numdatasumstrings;
  vx::ftext& kind = var ? st.varaccsumtype : st.dataaccsumtype;
  if (lines.allocated()) lines.deallocate();
  // Count and kind are cleared only after this succeeds, so a failed call keeps both.
  if (lines.allocate(n, linelen) != 0) {
    vxaerr(5014, errmes);
    peretm(name, errmes);
    return;
  }
  lines.fill(' ');
  count = 0;
  kind.fill();
}

}  // namespace vxaccsum
