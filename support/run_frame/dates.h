// Dates, times, the release text and the operating-system word.
// The calendar comes through an injectable clock so that tests can fix it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vxclock {
struct reading {
  int32_t year, month, day, hour, minute, second;
};
// The system clock.
reading system_now();
struct state {
  // The local date and time now; tests put a fixed clock in place.
  std::function<reading()> now = system_now;
};
inline vx::module_state<state> st{"vxclock"};
// Puts the system clock back in place.
inline void reset() { st.reset(); }
}  // namespace vxclock

void relinf(vx::fstr release, vx::fstr errmes);
void vxwopsys(vx::fstr word);
void vxdate(vx::fstr date, vx::fstr errmes);
void vxtime(vx::fstr time, vx::fstr errmes);
void vxmnth(std::string_view mm, vx::fstr abbrev, vx::fstr errmes);
void vxcmn(std::string_view abbrev, int32_t& month, int32_t& valid);
int32_t vxdno(int32_t month, int32_t day, int32_t year);
