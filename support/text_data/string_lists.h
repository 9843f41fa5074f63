// Set mappings and lists of strings on a text data file, each after its own
// how-much-data line.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Writes the NUM strings CARRAY(FIRST..FIRST+NUM-1) (DIM declared), each
// cut to L characters, on the text data file on UNIT, after their
// how-much-data line " NUM strings length L ;" (with HDR not 0 it also
// names HEADER and, on a line of its own, LONGNAME).  The arguments are
// checked first (location codes "E 1 110" to "E 1 160"); nothing is
// written then.  Trace "TXWCAR".
void txwcar(int32_t unit, const vx::TextArr& carray, int32_t dim, int32_t first, int32_t num, int32_t l, int32_t hdr,
            std::string_view header, std::string_view longname, vx::fstr errmes);

// Writes the mapping MAPNAME from set S1 to set S2 (element i of S1 maps to
// element MAP(OFFSET + i) of S2) on the text data file on UNIT: a
// how-much-data line with the long name "Mapping M from S1(n1) to S2(n2)",
// then one line per element of S1 with a comment naming both elements.
// WRTP "i" writes element numbers, "c" the names of the S2 elements (S2
// must have element names: ELAD(S2) at least 1).  A MAP value outside 1 to
// the size of S2 gets the range comment instead of a name.  Trace "WRMPTX".
void wrmptx(char wrtp, int32_t unit, std::string_view mapname, std::span<const int32_t> map, int32_t offset, int32_t s1,
            int32_t s2, const vx::Arr1<int32_t>& ssz, const vx::TextArr& stnm, const vx::Arr1<int32_t>& elad,
            const vx::TextArr& stel, vx::fstr errmes);
