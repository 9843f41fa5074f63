// Module kxinc8: the real array RCOW.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace kxinc8 {

struct state {
  int32_t drcow = 0;
  vx::Arr1<float> rcow;
};
inline vx::module_state<state> st{"kxinc8"};
inline void reset() { st.reset(); }

// RCOW for N reals. "p" allocates, "d" frees and allocates anew.
void allcow(std::string_view action, int32_t n, vx::fstr errmes);

}  // namespace kxinc8
