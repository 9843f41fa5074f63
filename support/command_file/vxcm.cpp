#include "command_file/vxcm.h"

#include <algorithm>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"

namespace vxcm {

namespace {
// Status given to vxaerr for a failed allocation, also covering an array
// that is already allocated.
constexpr int32_t alloc_status = 5014;
// Status given to vxderr for an array that is not allocated.
constexpr int32_t not_allocated_status = 1;
}  // namespace

void vxalcm(std::string_view action, int32_t nstatements, int32_t nchars, vx::fstr errmes) {
  const bool replace = vx::same(action, "d");
  if (!replace && !vx::same(action, "p")) {
    vx::interr(errmes, "E-Unexpected ACTION", "VXALCM");
    return;
  }
  if (replace) {
    if (!st.cmst.allocated() || !st.cmen.allocated() || !st.cmch.allocated()) {
      vxderr(not_allocated_status, errmes);
      vx::passup(errmes, "VXALCM");
      return;
    }
    st.cmst.deallocate();
    st.cmen.deallocate();
    st.cmch.deallocate();
  } else if (st.cmst.allocated() || st.cmen.allocated() || st.cmch.allocated()) {
    vxaerr(alloc_status, errmes);
    vx::passup(errmes, "VXALCM");
    return;
  }
  if (st.cmst.allocate(nstatements, 0) != 0 || st.cmen.allocate(nstatements, 0) != 0 ||
      st.cmch.allocate(nchars, ' ') != 0) {
    st.cmst.deallocate();
    st.cmen.deallocate();
    st.cmch.deallocate();
    vxaerr(alloc_status, errmes);
    vx::passup(errmes, "VXALCM");
    return;
  }
  st.mmcm = nstatements < 0 ? 0 : nstatements;
  st.mmcmch = nchars < 0 ? 0 : nchars;
  st.linepos.clear();
}

void vxalcmfl(int32_t nlines, vx::fstr errmes) {
  if (st.cmflines.allocated()) st.cmflines.deallocate();
  st.dimcmflines = 0;
  if (st.cmflines.allocate(nlines < 0 ? 0 : nlines, linelen) != 0) {
    vxaerr(alloc_status, errmes);
    vx::passup(errmes, "VXALCMFL");
    return;
  }
  st.dimcmflines = nlines < 0 ? 0 : nlines;
}

int32_t line_of(int64_t pos) {
  // The last line whose text begins at or before POS: a line that stores
  // nothing (blank, or a comment) begins where the next one does.
  const auto after = std::upper_bound(st.linepos.begin(), st.linepos.end(), pos);
  return static_cast<int32_t>(after - st.linepos.begin());
}

void name_line(int32_t lineno) {
  if (st.source.empty() || lineno < 1) return;
  vxtowe("t", 0, "x", " (Line " + vx::itoa(lineno) + " of the file.)");
  vxtowe("t", 0, "x", "  File is: " + st.source);
  vxtowe("t", 0, "x", " ");
}

}  // namespace vxcm
