// Switches of the sparse-solve set-up that the Command-file scans read
// (zgsnz).  They are set by the driver's general options from the
// Command file ("ma48 use_original" and "share_memory" statements, the
// -shm command-line word); both are 0 at load.
#pragma once

#include <cstdint>

// zgmemwf::st.nzshm, the LU arrays' sharing switch, lives with the rest of the
// memory-saving state.
#include "model_tables/zgmemwf.h"
#include "run_frame/module_state.h"

namespace zg48or {
struct state {
  // The original MA48 routines are in use.
  int32_t zg48or = 0;
};
inline vx::module_state<state> st{"zg48or"};
inline void reset() { st.reset(); }
}  // namespace zg48or
