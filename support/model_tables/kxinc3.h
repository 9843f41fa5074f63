// Module kxinc3: the element names of all sets, and the integer stack of
// the array-growing routine.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace kxinc3 {

struct state {
  // Element j of set s is stel(kxinc5::st.elad(s) + j - 1).
  int32_t mmel = 0;
  vx::TextArr stel;
  int32_t dim_iins_values_stack = 0;
  vx::Arr1<int32_t> iins_values_stack;
};
inline vx::module_state<state> st{"kxinc3"};
inline void reset() { st.reset(); }

// STEL for N names (raised to 1), every name blank. "p" allocates, "d"
// frees and allocates anew (contents lost).
void allel(std::string_view action, int32_t n, vx::fstr errmes);
// The integer stack with WANTED entries. "p" allocates; "d" grows it
// keeping its contents, taking FALLBACK entries when WANTED cannot be had.
void zgaiinsvsk(std::string_view action, int32_t wanted, int32_t fallback, vx::fstr errmes);

}  // namespace kxinc3
