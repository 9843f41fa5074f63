// Module units1: the units that the extra-statement check opens for the
// parsers and the expression printer.  Its home is the statement parser's
// context header; declared here until that header is in the tree, with the
// same fields (this header then only includes it).
#pragma once

#include <cstdint>

#include "run_frame/module_state.h"

namespace units1 {

struct state {
  int32_t infun = 0;   // the INF file (0: none open)
  int32_t tkunit = 0;  // the token records of WRITE and DISPLAY (0: in memory)
  int32_t el2un = 0;   // the temporary element file
};
inline vx::module_state<state> st{"units1"};
inline void reset() { st.reset(); }

}  // namespace units1
