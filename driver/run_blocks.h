// The driver's shared blocks of open run files (zglg1), range-check
// warnings (zgrcw1), low accuracy (zglowacc) and equations not satisfied
// accurately (bqwens).  Words are counted from 1, as the driver names them.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/module_state.h"

namespace zglg1 {
// One flag per run file, not 0 while that file is open; the driver's
// closing of the run files closes each file whose flag is set.  Flag 5: the
// Display file.
constexpr int32_t nflags = 29;
constexpr int32_t display = 5;
struct state {
  vx::FixArr1<int32_t, nflags> w;
};
inline vx::module_state<state> st{"zglg1"};
inline void reset() { st.reset(); }
}  // namespace zglg1

namespace zgrcw1 {
// 1 the automatic-accuracy flag; then a pair (limit, count) of range-check
// warnings for initial (2, 3), updated (4, 5) and extrapolated (6, 7)
// values.
struct state {
  vx::FixArr1<int32_t, 7> w;
};
inline vx::module_state<state> st{"zgrcw1"};
inline void reset() { st.reset(); }
}  // namespace zgrcw1

namespace zglowacc {
// 1 once a subinterval ended with accuracy too low at the last subinterval
// (or with debug option 171): the run completes its files and then ends
// with an error.  Never cleared again.
struct state {
  int32_t w = 0;
};
inline vx::module_state<state> st{"zglowacc"};
inline void reset() { st.reset(); }
}  // namespace zglowacc

namespace bqwens {
// 1 the number of warnings that equations were not satisfied very
// accurately.
struct state {
  vx::FixArr1<int32_t, 1> w;
};
inline vx::module_state<state> st{"bqwens"};
inline void reset() { st.reset(); }
}  // namespace bqwens
