// Queries on the statements of the Command file.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// equal is 1 when the two texts are equal ignoring letter case and trailing
// blanks (leading blanks count), else 0.  Two all-blank texts are equal; an
// all-blank text never equals a one-character word.  ERRMES is not changed.
void icceq2(std::string_view a, std::string_view b, int32_t& equal, vx::fstr errmes);
