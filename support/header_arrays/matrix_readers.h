// Reading the arrays of character, integer and 2-D real headers into the
// caller's memory.  Each reader finds the header, reads its description and
// checks its data type, storage, sizes and the room in the caller's array,
// in that order, before it reads any value.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// The N strings of length L of the "1C" header HEADER into
// STRINGS(START..START+N-1) (DIM declared), N and L being the number and
// length expected; LONGNAME receives the header's long name.
void getcvc(int32_t unit, std::string_view header, vx::TextArr& strings, int32_t dim, int32_t start, int32_t n,
            int32_t l, vx::fstr longname, vx::fstr errmes);
