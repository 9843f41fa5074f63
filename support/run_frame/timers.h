// Machine settings and timers: allocatable memory, the random generator,
// processor time and the elapsed time of the run.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vxrand {
struct state {
  // The run's random-number generator, at its default seed at load.
  std::mt19937 generator;
};
inline vx::module_state<state> st{"vxrand"};
// Puts the generator back to its default seed.
inline void reset() { st.reset(); }
}  // namespace vxrand

// Estimates the memory that can still be allocated (megabytes) by trial
// allocations that are never touched, and prints it with the occasion.
void vxhmem(std::string_view occasion, float& megabytes, vx::fstr errmes);
// With flag not 0, puts the random generator back to its default seed.
void vxsrnd(int32_t ignored, int32_t flag, vx::fstr errmes);
// Processor time used by the process so far, in seconds.
void vxcpu(float& seconds);
// The present moment: year, day of the year (1 to 366) and second of the
// day (0 to 86399).
void vxielaps(int32_t& year, int32_t& dayno, int32_t& secondno, vx::fstr errmes);
// Prints the elapsed time since the given start after the texts (the last
// non-blank of them is the prefix of the time line).
void vxrelaps(std::string_view text1, std::string_view text2, std::string_view text3, std::string_view text4,
              int32_t startyear, int32_t startdayno, int32_t startsecondno, vx::fstr errmes);
// As vxrelaps, also returning the time text (80 characters) and its length.
void vxrelaps2(std::string_view text1, std::string_view text2, std::string_view text3, std::string_view text4,
               int32_t startyear, int32_t startdayno, int32_t startsecondno, vx::fstr timetext, int32_t& timelen,
               vx::fstr errmes);
