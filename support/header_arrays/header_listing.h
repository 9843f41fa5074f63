// Services around whole Header Array files and single headers: the list of
// the headers of a file, the warning about headers that occur twice, the
// echo line of a header read or written, and the creation information at
// the top of a file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"

// Rewinds the unit and reads every header to the end of the file, counting
// them in NHEAD and, unless COUNTONLY, storing each (40 characters) in
// HEADS(1..).  More headers than CAPACITY is the parameter problem naming
// CAPNAME.  Long version-2 headers are accepted only when the elements of
// HEADS have 40 or more characters.  The unit is left rewound.
void lsthd2(int32_t unit, int32_t countonly, int32_t capacity, std::string_view capname, vx::TextArr& heads,
            int32_t& nhead, vx::fstr errmes);

// Warns about headers among HEADS(1..N) that are equal apart from letter
// case, one block of details for each group.  NODUP is 1 when there is no
// duplicate; otherwise 0, one warning is counted and ERRMES comes back as
// "W-Duplicate headers".
void duphd(int32_t unused, int32_t n, const vx::TextArr& heads, int32_t& nodup, vx::fstr errmes);

// The echo line of an array read (ACTION "r") or written ("w"), real (TYPE
// "r") or integer ("i"), of extents DIMS(1..NDIM), with its header when
// SHOWHEADER is set, such as
//     (Read real array, size 3x4, header "ABCD".)
// Nothing is printed while the Header Array echo setting is "off".
void rprwhs(std::string_view action, std::string_view type, int32_t ndim, std::span<const int32_t> dims,
            int32_t showheader, std::string_view header, int32_t linwid, vx::fstr errmes);

// Reads the creation information at the top of the file on UNIT, of type
// FILETYPE ("header", "formatted" or "unformatted"), and with WRITEFLAG set
// shows it as comment lines on OUTUNIT (0: the terminal).  A Header Array
// file carries it in its headers XXCR, XXCD and XXCP and is left rewound;
// another binary file in a record labelled "CREI" and the record after it,
// a text file in a first line "CREI" and the two lines after it, and such a
// file is left after those records.  A file without it is left rewound.
void rcrepw(int32_t unit, std::string_view filetype, int32_t writeflag, int32_t outunit, vx::fstr errmes);
