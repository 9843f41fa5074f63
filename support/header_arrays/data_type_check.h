// The check that the data found on a file is of the type expected.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// EXPECTED and FOUND are the type letters "r" (real), "i" (integer) or "c"
// (character).  MATCH is 1 when they are equal; otherwise 0, after the line
// naming both types.  ERRMES stays blank on a mismatch.
void vxcdt(std::string_view expected, std::string_view found, int32_t& match, vx::fstr errmes);
