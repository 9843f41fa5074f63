// Switches of the sparse solve.  The Command-file scans read two of them
// (zgsnz): the original MA48 routines and the LU arrays' memory sharing.
// All are set by the driver's general options from the Command file ("ma48
// use_original", "share_memory", "Markowitz pivots in MA48", "structurally
// singular solve modified equations"; the -shm command-line word) and are
// 0 at load.
#pragma once

#include <cstdint>

// zgmemwf::st.nzshm, the LU arrays' sharing switch, lives with the rest of the
// memory-saving state.
#include "model_tables/zgmemwf.h"
#include "run_frame/arrays.h"
#include "run_frame/module_state.h"

namespace zg48or {
struct state {
  // The original MA48 routines are in use.
  int32_t zg48or = 0;
};
inline vx::module_state<state> st{"zg48or"};
inline void reset() { st.reset(); }
}  // namespace zg48or

namespace zgmkow {
struct state {
  // Markowitz pivots are selected in MA48.
  int32_t zgmkow = 0;
};
inline vx::module_state<state> st{"zgmkow"};
inline void reset() { st.reset(); }
}  // namespace zgmkow

namespace orsng {
// Words:
//   1 modified: the left-hand side was structurally singular and some equations
//     were modified to solve the model;
//   2 solvemodified: when the equations are structurally singular, modified
//     equations are solved.
struct state {
  vx::FixArr1<int32_t, 2> w;
  int32_t& modified() { return w(1); }
  int32_t& solvemodified() { return w(2); }
};
inline vx::module_state<state> st{"orsng"};
inline void reset() { st.reset(); }
}  // namespace orsng
