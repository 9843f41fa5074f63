// Dates, times, the release text and the operating-system word.
// The calendar comes through an injectable clock so that tests can fix it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "run_frame/fixed_text.h"

namespace vxclock {
struct reading {
  int32_t year, month, day, hour, minute, second;
};
// The local date and time now; tests put a fixed clock in place.
inline std::function<reading()> now;
// The system clock.
reading system_now();
// Puts the system clock back in place.
void reset();
}  // namespace vxclock

void relinf(vx::fstr release, vx::fstr errmes);
void vxwopsys(vx::fstr word);
void vxdate(vx::fstr date, vx::fstr errmes);
void vxtime(vx::fstr time, vx::fstr errmes);
void vxmnth(std::string_view mm, vx::fstr abbrev, vx::fstr errmes);
void vxcmn(std::string_view abbrev, int32_t& month, int32_t& valid);
int32_t vxdno(int32_t month, int32_t day, int32_t year);
