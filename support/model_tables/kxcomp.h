// Module kxcomp: the complementarities of the loaded model.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace kxcomp {

struct state {
  int32_t mmncp = 0, numcp = 0;
  // 11 integers per complementarity: cpint(i, c).
  vx::Arr2<int32_t> cpint;
  // 2 reals per complementarity: cpreal(2 * (c - 1) + i), i = 1, 2.
  vx::Arr1<float> cpreal;
  vx::TextArr cpchar;
  vx::Arr1<float> cpeactol, cpbactol;
  // Owned by the complementarity processing, which allocates it.
  int32_t dcpcst = 0;
  vx::Arr1<int32_t> cpcst;
};
inline vx::module_state<state> st{"kxcomp"};
inline void reset() { st.reset(); }

// The complementarity tables for N complementarities. "p" allocates, "d"
// frees and allocates anew (contents lost).
void zgalcp(std::string_view action, int32_t n, vx::fstr errmes);

}  // namespace kxcomp
