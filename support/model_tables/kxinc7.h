// Module kxinc7: the memory of updated coefficient values (coefficient k
// from kxinc1::st.ucwkst(k) on) and the buffers of an extrapolating simulation.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace kxinc7 {

struct state {
  int32_t ducmem = 0, ducmemudx = 0;
  vx::Arr1<float> ucmem;
  // Buffers 5, 6 and 7 of the multi-step calculations, and the extrapolated
  // values; one size for all four.
  vx::Arr1<float> ucmemud5, ucmemud6, ucmemud7, ucmemextrap;
  // Declared only; nothing allocates them.
  vx::Arr1<float> ucmemud8, ucmemud9;
};
inline vx::module_state<state> st{"kxinc7"};
inline void reset() { st.reset(); }

// As kxinc4::allrcm, without the start value.
void allucm(std::string_view action, int32_t n, vx::fstr errmes);
// The four extrapolation buffers with N elements each.
void allucmextrap(int32_t n, vx::fstr errmes);

}  // namespace kxinc7
