// Module kxinc4: the real and integer memories of the pre-simulation
// coefficients; coefficient k from kxinc1::st.cswkst(k) on.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace kxinc4 {

struct state {
  int32_t drcmem = 0, dicmem = 0;
  vx::Arr1<float> rcmem;
  vx::Arr1<int32_t> icmem;
};
inline vx::module_state<state> st{"kxinc4"};
inline void reset() { st.reset(); }

// "p" allocates N elements; "d" frees and allocates anew; "?" keeps a
// memory that already holds N elements. A new memory takes the start value
// of zgincf.
void allrcm(std::string_view action, int32_t n, vx::fstr errmes);
void allicm(std::string_view action, int32_t n, vx::fstr errmes);

}  // namespace kxinc4
