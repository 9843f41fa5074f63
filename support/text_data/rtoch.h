// A real written as text with a given number of decimals.
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"

// Writes x with ndec decimals right-justified in str less its last
// character: fixed-point form when it fits with a margin, otherwise
// exponent form (0.dddE+xx).  An exact zero gets "*" in the last column.
void rtoch(float x, int32_t ndec, vx::fstr str, vx::fstr errmes);
