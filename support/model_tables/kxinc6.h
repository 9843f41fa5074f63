// Module kxinc6: the subset maps. ssmp(kxinc5::ssmpst(k) + i - 1) is the
// position in the big set of element i of the small set of subset k.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace kxinc6 {

inline int32_t dssmp = 0;
inline vx::Arr1<int32_t> ssmp;

void reset();

// SSMP for N entries, every entry 0. "p" allocates, "d" frees and
// allocates anew (contents lost).
void allssm(std::string_view action, int32_t n, vx::fstr errmes);

}  // namespace kxinc6
