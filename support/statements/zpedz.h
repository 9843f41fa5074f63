// The division-count report after a formula that divides: how many of its
// divisions took a zero-divide default, and the default used for them.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// Prints, when NZD is 1 or more, the count of zero-divided-by-zero
// divisions with their default ZDZVAL, then, when NNZD is 1 or more, the
// count of nonzero-divided-by-zero divisions with NDZVAL.  KIND "fm" (a
// formula; compared over two characters, trailing blanks ignored) gives the
// bracketed forms, any other kind the "%%WARNING." forms, which are printed
// only and not counted as warnings.  ERRMES is unchanged on success; a
// failure of the message engine ends the report with the trace "ZPEDZ ".
void zpedz(int32_t nzd, float zdzval, int32_t nnzd, float ndzval, std::string_view kind, vx::fstr errmes);
