// Module kxinc8: the real array RCOW.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace kxinc8 {

inline int32_t drcow = 0;
inline vx::Arr1<float> rcow;

void reset();

// RCOW for N reals. "p" allocates, "d" frees and allocates anew.
void allcow(std::string_view action, int32_t n, vx::fstr errmes);

}  // namespace kxinc8
