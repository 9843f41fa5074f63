// Module lengths: the token records of the fixed operators that the
// expression walker compares stack records with.
#pragma once

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace lengths {

struct state {
  // The records of the operators BCOND and ECOND (code X, their first three
  // letters).
  vx::ftext bcoop{4, "XBCO"}, ecoop{4, "XECO"};
};
inline vx::module_state<state> st{"lengths"};
inline void reset() { st.reset(); }

}  // namespace lengths
