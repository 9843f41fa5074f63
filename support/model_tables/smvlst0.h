// Module smvlst0: the set-mapping list of a model's statement blocks.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace smvlst0 {

struct state {
  vx::Arr1<int32_t> smvlst;
};
inline vx::module_state<state> st{"smvlst0"};
inline void reset() { st.reset(); }

// SMVLST for N entries, every entry -1.
void all_smvlst(int32_t n, vx::fstr errmes);

}  // namespace smvlst0
