#include "command_file/vxcm.h"

#include "run_frame/errors.h"
#include "run_frame/strings.h"

namespace vxcm {

namespace {
// Status given to vxaerr for a failed allocation, also covering an array
// that is already allocated.
constexpr int32_t alloc_status = 5014;
// Status given to vxderr for an array that is not allocated.
constexpr int32_t not_allocated_status = 1;
}  // namespace

void reset() {
  cmflines.deallocate();
  dimcmflines = 0;
  numcmflines = 0;
  cmch.deallocate();
  mmcmch = 0;
  cmst.deallocate();
  cmen.deallocate();
  mmcm = 0;
  ncm = 0;
}

void vxalcm(std::string_view action, int32_t nstatements, int32_t nchars, vx::fstr errmes) {
  const bool replace = vx::same(action, "d");
  if (!replace && !vx::same(action, "p")) {
    vx::interr(errmes, "E-Unexpected ACTION", "VXALCM");
    return;
  }
  if (replace) {
    if (!cmst.allocated() || !cmen.allocated() || !cmch.allocated()) {
      vxderr(not_allocated_status, errmes);
      vx::passup(errmes, "VXALCM");
      return;
    }
    cmst.deallocate();
    cmen.deallocate();
    cmch.deallocate();
  } else if (cmst.allocated() || cmen.allocated() || cmch.allocated()) {
    vxaerr(alloc_status, errmes);
    vx::passup(errmes, "VXALCM");
    return;
  }
  if (cmst.allocate(nstatements, 0) != 0 || cmen.allocate(nstatements, 0) != 0 || cmch.allocate(nchars, ' ') != 0) {
    cmst.deallocate();
    cmen.deallocate();
    cmch.deallocate();
    vxaerr(alloc_status, errmes);
    vx::passup(errmes, "VXALCM");
    return;
  }
  mmcm = nstatements < 0 ? 0 : nstatements;
  mmcmch = nchars < 0 ? 0 : nchars;
}

void vxalcmfl(int32_t nlines, vx::fstr errmes) {
  if (cmflines.allocated()) cmflines.deallocate();
  dimcmflines = 0;
  if (cmflines.allocate(nlines < 0 ? 0 : nlines, linelen) != 0) {
    vxaerr(alloc_status, errmes);
    vx::passup(errmes, "VXALCMFL");
    return;
  }
  dimcmflines = nlines < 0 ? 0 : nlines;
}

}  // namespace vxcm
