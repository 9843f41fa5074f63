// Module kxinc6: the subset maps. ssmp(kxinc5::st.ssmpst(k) + i - 1) is the
// position in the big set of element i of the small set of subset k.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace kxinc6 {

struct state {
  int32_t dssmp = 0;
  vx::Arr1<int32_t> ssmp;
};
inline vx::module_state<state> st{"kxinc6"};
inline void reset() { st.reset(); }

// SSMP for N entries, every entry 0. "p" allocates, "d" frees and
// allocates anew (contents lost).
void allssm(std::string_view action, int32_t n, vx::fstr errmes);

}  // namespace kxinc6
