// The solution-method statements of a simulation: the method, the Newton
// settings, the step counts of the multi-step calculations and the number
// of subintervals, with their command-line overrides.  The results are
// kxinc1::method, NMSTSL (zgpf1 word 7), kxinc5::mstsl, the extrapolating
// flag (zgmeth), NSUBINT (zgpf1 word 2) and the Newton blocks.
#pragma once

#include <cstdint>

#include "driver/output_context.h"
#include "run_frame/module_state.h"

namespace zgmeth {
// 1 when the results of two or three calculations are extrapolated.
struct state {
  int32_t extrap = 0;
};
inline vx::module_state<state> st{"zgmeth"};
inline void reset() { st.reset(); }
}  // namespace zgmeth

namespace vx {
// Read only in a simulation, after the accuracy statements.
bool method_statements(ondf_context& c);
}  // namespace vx
