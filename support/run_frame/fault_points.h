// Failures made to order, for the tests of the failure paths.
//
// The file layer (every open, close, read and write of vxfiles) and the
// allocations of the 1-based arrays (allocate and resize of Arr1, Arr2 and
// TextArr) each pass one fault point before they do anything.  While the
// countdown is 0 (as at load) a fault point costs one test of a global
// counter.  Armed with n, the n-th fault point passed fails: the operation
// does nothing and answers as the system would have failed it (an I/O
// status of ios_io_error, or the status set in io_status, such as ENOSPC
// for a full disk; an allocation status of 1).  With repeat set, every
// fault point from the n-th on fails until the countdown is disarmed.
//
// Allocations can also be refused by size: with a limit set, every
// allocation of more than that many elements fails, whatever the countdown;
// with a rule set, every allocation of a size the rule refuses fails.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "run_frame/module_state.h"

namespace vxfault {

struct state {
  // Fault points still to pass before the failing one (0: disarmed).
  int64_t countdown = 0;
  // Every fault point from the failing one on fails too.
  bool repeat = false;
  // Failures made since the last arm.
  int64_t fired = 0;
  // Allocations of more elements than this fail (0: no limit).
  int64_t limit = 0;
  // Allocations of the sizes for which this answers true fail (empty: none).
  std::function<bool(int64_t)> refuse;
  // The I/O status a failed fault point of the file layer answers (0:
  // ios_io_error).
  int32_t io_status = 0;
};
inline vx::module_state<state> st{"vxfault"};

// Does the fault point fail?
inline bool hit() {
  if (st.countdown == 0) [[likely]]
    return false;
  if (st.countdown > 1) {
    --st.countdown;
    return false;
  }
  if (!st.repeat) st.countdown = 0;
  ++st.fired;
  return true;
}

// Does the fault point of an allocation of n elements fail?  A request
// above the limit, or refused by the rule, fails without passing the
// countdown.
inline bool hit_alloc(int64_t n) {
  if ((st.limit != 0 && n > st.limit) || (st.refuse && st.refuse(n))) [[unlikely]] {
    ++st.fired;
    return true;
  }
  return hit();
}

// Makes the n-th fault point from now fail (and, with repeat, every one
// after it); n = 0 disarms.
inline void arm(int64_t n, bool again = false) {
  st.countdown = n < 0 ? 0 : n;
  st.repeat = again;
  st.fired = 0;
}
// Makes every allocation of more than n elements fail; n = 0 lifts the
// limit.
inline void limit(int64_t n) {
  st.limit = n < 0 ? 0 : n;
  st.fired = 0;
}
// Makes every allocation of a size for which rule answers true fail; an
// empty rule lifts it.
inline void refuse(std::function<bool(int64_t)> rule) {
  st.refuse = std::move(rule);
  st.fired = 0;
}
// Disarms the countdown, lifts the limit and the rule, and puts back the
// status of a failed file operation.
inline void disarm() {
  arm(0);
  limit(0);
  refuse({});
  st.io_status = 0;
}

inline void reset() { st.reset(); }

}  // namespace vxfault
