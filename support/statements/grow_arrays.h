// Arrays whose need becomes known only while statements run (the element
// names, the subset maps, the coefficient memories and an integer stack)
// grow on demand, keeping their contents.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// Makes the array whose capacity variable is named DNAME ("MMEL", "DRCMEM",
// "DICMEM", "DRCMEMPS", "DICMEMPS", "DSSMP" or "Dim_IINS_Values_Stack",
// letter case as written) hold at least NEEDED elements.  CURVAL is the
// caller's view of the present capacity and must equal it.  Elements
// 1..CURVAL are kept; positions stay valid, pointers into the array do not.
// The capacity grows to max(NEEDED, 3 * CURVAL / 2), the stack to
// 2 * NEEDED (NEEDED when that cannot be had), held at the largest integer.
// When the new array cannot be had the old one stays as it was.  Trace
// "ZGINCP".
void zgincp(int32_t needed, int32_t curval, std::string_view dname, vx::fstr errmes);
