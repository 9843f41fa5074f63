// Module zgdebg: the driver's debug option flags, 400 of them numbered from
// 1 (1 set, 0 not), all 0 at the start of a run.  Set by the driver's -deb=n
// command-line word, the "debug options" statement and the options screen.
// Flags read by the library: 184 (write type of the program's own files),
// 185 (closing files), 214 to 218 (cut of "FULL" data records at dimension
// 1 to 5 at the latest).
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/module_state.h"

namespace zgdebg {

struct state {
  vx::FixArr1<int32_t, 400> debg;
};
inline vx::module_state<state> st{"zgdebg"};

// All flags cleared, as at load.
inline void reset() { st.reset(); }

}  // namespace zgdebg
