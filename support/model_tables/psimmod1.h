// Module psimmod1: the post-simulation switches, set by the driver.
#pragma once

#include <cstdint>

namespace psimmod1 {

inline int32_t dopostsim = 0, dopostsimpass1 = 0, dopostsimpass2 = 0, dopostsimpass3 = 0, pgdopostsim = 0;

inline void reset() { dopostsim = dopostsimpass1 = dopostsimpass2 = dopostsimpass3 = pgdopostsim = 0; }

}  // namespace psimmod1
