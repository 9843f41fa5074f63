// Bounds checks of the 1-based arrays and fixed texts: on in debug and
// sanitizer builds (VX_BOUNDS_CHECK), free otherwise.
#pragma once

#include <cstdint>

namespace vx {
[[noreturn]] void bounds_failure(const char* file, int line, long long index, long long extent);
}

#if defined(VX_BOUNDS_CHECK) && VX_BOUNDS_CHECK
#define VX_CHECK_INDEX(ok, index, extent)                                                                      \
  do {                                                                                                         \
    if (!(ok))                                                                                                 \
      ::vx::bounds_failure(__FILE__, __LINE__, static_cast<long long>(index), static_cast<long long>(extent)); \
  } while (0)
#else
#define VX_CHECK_INDEX(ok, index, extent) \
  do {                                    \
  } while (0)
#endif
