// Failures made to order, for the tests of the failure paths.
//
// The file layer (every open, close, read and write of vxfiles) and the
// allocations of the 1-based arrays (allocate and resize of Arr1, Arr2 and
// TextArr) each pass one fault point before they do anything.  While the
// countdown is 0 (as at load) a fault point costs one test of a global
// counter.  Armed with n, the n-th fault point passed fails: the operation
// does nothing and answers as the system would have failed it (an I/O
// status of ios_io_error, an allocation status of 1).  With repeat set,
// every fault point from the n-th on fails until the countdown is disarmed.
#pragma once

#include <cstdint>

namespace vxfault {

// Fault points still to pass before the failing one (0: disarmed).
inline int64_t countdown = 0;
// Every fault point from the failing one on fails too.
inline bool repeat = false;
// Failures made since the last arm.
inline int64_t fired = 0;

// Does the fault point fail?
inline bool hit() {
  if (countdown == 0) [[likely]]
    return false;
  if (countdown > 1) {
    --countdown;
    return false;
  }
  if (!repeat) countdown = 0;
  ++fired;
  return true;
}

// Makes the n-th fault point from now fail (and, with repeat, every one
// after it); n = 0 disarms.
inline void arm(int64_t n, bool again = false) {
  countdown = n < 0 ? 0 : n;
  repeat = again;
  fired = 0;
}
inline void disarm() { arm(0); }

inline void reset() { arm(0); }

}  // namespace vxfault
