// Module psimmod1: the post-simulation switches, set by the driver.
#pragma once

#include <cstdint>

#include "run_frame/module_state.h"

namespace psimmod1 {

struct state {
  int32_t dopostsim = 0, dopostsimpass1 = 0, dopostsimpass2 = 0, dopostsimpass3 = 0, pgdopostsim = 0;
};
inline vx::module_state<state> st{"psimmod1"};
inline void reset() { st.reset(); }

}  // namespace psimmod1
