// Lists of strings on a text data file, such as the element names of a set.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// Writes the NUM strings CARRAY(FIRST..FIRST+NUM-1) (DIM declared), each
// cut to L characters, on the text data file on UNIT, after their
// how-much-data line " NUM strings length L ;" (with HDR not 0 it also
// names HEADER and, on a line of its own, LONGNAME).  The arguments are
// checked first (location codes "E 1 110" to "E 1 160"); nothing is
// written then.  Trace "TXWCAR".
//
// This is the plain writer that set writes need now; the writers of text
// data files bring its full form.
void txwcar(int32_t unit, const vx::TextArr& carray, int32_t dim, int32_t first, int32_t num, int32_t l, int32_t hdr,
            std::string_view header, std::string_view longname, vx::fstr errmes);
