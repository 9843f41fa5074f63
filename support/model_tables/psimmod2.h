// Module psimmod2: the real and integer memories of the post-simulation
// coefficients.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace psimmod2 {

struct state {
  // Entries 1..tprcmps and 1..tpicmps are in use.
  int32_t drcmemps = 0, dicmemps = 0, tprcmps = 0, tpicmps = 0;
  vx::Arr1<float> rcmemps;
  vx::Arr1<int32_t> icmemps;
};
inline vx::module_state<state> st{"psimmod2"};
inline void reset() { st.reset(); }

// As kxinc4::allrcm and allicm.
void allrcmps(std::string_view action, int32_t n, vx::fstr errmes);
void allicmps(std::string_view action, int32_t n, vx::fstr errmes);

}  // namespace psimmod2
