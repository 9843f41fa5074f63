#include "header_arrays/vxaccsum.h"

namespace vxaccsum {

void reset() {
  varaccsumstrings.deallocate();
  dataaccsumstrings.deallocate();
  numvarsumstrings = 0;
  numdatasumstrings = 0;
  varaccsumtype.fill();
  dataaccsumtype.fill();
}

}  // namespace vxaccsum
