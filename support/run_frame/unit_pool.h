// The unit pool: every file is opened on a unit handed out from the 240
// units 51 to 290, and the unit is given back after the file is closed.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// action: "begin", "new", "end", "width", "w<digits>", "desc", "tempcopy",
// "nottempc", "tempc?".  lunit: the unit acted on, or the unit handed out, or
// the width returned.  undesc: the description given or returned.
void vxuni2(std::string_view action, int32_t& lunit, vx::fstr undesc, vx::fstr errmes);
// The same actions without a description ("desc", "tempcopy", "nottempc" and
// "tempc?" are refused).
void vxunit(std::string_view action, int32_t& lunit, vx::fstr errmes);

namespace vx {
// The slot (1 to vxbas1::npool) of UNIT in the pool, or 0 when UNIT is not
// one of its units: the pool's units are numbered in order from
// vxbas1::first_unit, so no search is needed.
int32_t unit_slot(int32_t unit);
}  // namespace vx
