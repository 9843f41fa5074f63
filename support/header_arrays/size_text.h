// The size text of an array: its extents joined by "x", as in 3x4x5.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// The size text of the first COUNT extents into TEXT, its length into
// LENGTH.  A negative COUNT stands for the position of the last extent that
// is 0 or greater than 1 (0 when there is none) and comes back as that
// position; a COUNT of 0 gives the text "1" and comes back as 1.
void vxcxsz2(int32_t& count, const vx::FixArr1<int32_t, 7>& e, vx::fstr text, int32_t& length, vx::fstr errmes);
// The size text of the first ACDIM (0 to 7) extents; "1" for none.
void vxcxsz(int32_t acdim, const vx::FixArr1<int32_t, 7>& e, vx::fstr text, int32_t& length, vx::fstr errmes);
