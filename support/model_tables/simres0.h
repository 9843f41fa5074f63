// Module simres0: the simulation results of the variables; variable j from
// kxinc1::st.vcwkst(j) on.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace simres0 {

struct state {
  int32_t dsmres = 0;
  vx::Arr1<float> simres;
};
inline vx::module_state<state> st{"simres0"};
inline void reset() { st.reset(); }

// SIMRES for N results; it must not be allocated yet.
void allsmr(int32_t n, vx::fstr errmes);

}  // namespace simres0
