// Module aritherror: the context of the formula being computed, which the
// Arithmetic error report names.  Every formula routine sets the four fields
// before it computes; they keep their values until the next one sets them.
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace aritherror {

struct state {
  vx::ftext currentaction{120};   // what is computed: formula for coefficient "BAS"
  vx::ftext currentaction2{120};  // where it comes from: at line 168 in the ZEP file
  int32_t currentigno = 0;        // the statement number
  vx::ftext currentigtp{2};       // the statement kind, "fm" for a formula
};
inline vx::module_state<state> st{"aritherror"};
inline void reset() { st.reset(); }

}  // namespace aritherror
