// A real array printed as lines of numbers, five to a line, each in a field
// of 15 characters with one blank between (the unlabelled form of the text
// data files' value lines).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"

// COUNT values of ARR (declared length DIM) from position START in steps of
// STRIDE, to destination DEST ("t", "f", "u" or "b") and UNIT.  A COUNT of 0
// prints one empty line, a negative COUNT nothing.  Positions outside
// 1..DIM are an internal error.
void vxtoar(std::string_view dest, int32_t unit, int32_t dim, std::span<const float> arr, int32_t start, int32_t count,
            int32_t stride, vx::fstr errmes);
