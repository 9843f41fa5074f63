// Block zgincf: the start value of new coefficient memories. When flag is
// not 0 every new real or integer coefficient memory is filled with value
// (integer memories with value truncated toward zero).
#pragma once

#include <cstdint>

#include "run_frame/module_state.h"

namespace zgincf {

struct state {
  int32_t flag = 0;
  float value = 0.0f;
};
inline vx::module_state<state> st{"zgincf"};
inline void reset() { st.reset(); }

}  // namespace zgincf
