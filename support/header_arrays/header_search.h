// Finding a header on an open Header Array file, stepping from one header
// record to the next, and reading the description that follows a header
// record (version 1 or 2).
//
// The file position is the only state: ps4bfs and fndarr leave the unit at
// the first description record of the header found (on files without the
// Header Array mark, just after the label record); getnextheaderon4bfile
// leaves it after the description (Header Array file) or after the header
// record (other files); rdr2hav2 leaves it after the description unless
// asked to backspace.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"

namespace vxbas1 {
// The extra information of a header description (HAExtraInfo).  A version-1
// description leaves the defaults; a version-2 description fills every field
// from its records R2 to R8.
struct haextrainfo {
  int32_t headerlen = 4;     // HL
  int32_t longnamelen = 70;  // LNL
  int32_t setnamelen = 12;   // SNL: set names in the set record
  int32_t coefnamelen = 12;  // CNL: the coefficient name in the set record
  int32_t eltnamelen = 12;   // ENL: element names in the set record and element blocks
  int32_t version = 1;
  vx::ftext header{40};           // the header of R5, blank-padded
  int32_t bytespervalue = -1;     // R8: 4, or 1 for "1C"
  int32_t recordsafterfirst = 0;  // description records after the first (NSKIP + 7)
  int32_t countsknown = 0;        // KnowNumSetAndElt
  int32_t nelementblocks = 0;     // NSETEL
  int32_t nelementnames = 0;      // NELT
};
// The extra information that a version-1 description leaves.
haextrainfo inithaextrainfo();
}  // namespace vxbas1

// Positions the unit after the header record of HEADER, searching from the
// current position to the end of the file and then once more from the top,
// comparing 40 characters without regard to case.  FOUND 1, or 0 with the
// unit rewound and ERRMES blank.
void ps4bfs(int32_t unit, std::string_view header, int32_t& found, vx::fstr errmes);

// Reads forward to the next header record (a record whose lead field is not
// blank) and, on a unit with the Header Array mark, through its description.
// HEADER receives the header (the lead field on other files); COUNT the
// number of description records read (1, or NSKIP + 8 for version 2; 0 on
// other files).  At the end of the file EOF is 1 and FOUND 0.
void getnextheaderon4bfile(int32_t unit, int32_t allowlong, int32_t& found, vx::fstr header, int32_t& count,
                           int32_t& eof, vx::fstr errmes);

// Reads and checks one description from the current record.  DTYPE and
// STORAGE must be declared with 2 and 4 characters.  DIMS (at least DIMCAP
// entries) receives at most DIMCAP extents.  EXPECTED, unless blank, must
// equal the header of a version-2 description (ignoring case).  With
// ALLOWLONG 0 a version-2 header of more than 4 characters is refused; with
// BACKSPACE set the unit is stepped back over the description afterwards.
void rdr2hav2(int32_t unit, vx::fstr dtype, vx::fstr storage, int32_t dimcap, int32_t& ndim, std::span<int32_t> dims,
              vx::fstr longname, std::string_view expected, int32_t allowlong, int32_t backspace, int32_t& v2flag,
              vxbas1::haextrainfo& extra, vx::fstr errmes);
// The version-1 entry: no expected header, long headers refused, no
// backspacing.
void rdr2ha(int32_t unit, vx::fstr dtype, vx::fstr storage, int32_t dimcap, int32_t& ndim, std::span<int32_t> dims,
            vx::fstr longname, vx::fstr errmes);

// 1 when DTYPE is one of "2R", "2I", "1C", "RL", "RE".
void ishav1dtype(std::string_view dtype, int32_t& result);
// MARKER 1 when DTYPE has two characters, both digits (the version marker of
// a version-2 description), VERSION their value; else 0 and -1099.
void isdummyhav2dtype(std::string_view dtype, int32_t& marker, int32_t& version, vx::fstr errmes);

namespace ha {
// Does a scan read a description of this type, storage and extents (NDIM
// of DIMS) as sound, the type and storage as they stand on the file (2 and
// 4 characters, cut or padded)?
bool description_sound(std::string_view dtype, std::string_view storage, int32_t ndim, std::span<const int32_t> dims);
// The report of a header that the file on UNIT does not hold: the line that
// says so, the file's name, and ERRMES "E-HEADER NOT FOUND" with the trace
// NAME.  Always false.
bool header_not_found(int32_t unit, std::string_view header, std::string_view name, vx::fstr errmes);
}  // namespace ha

// Finds a "1C", "2I" or "2R" header and gives its type, its two extents and
// its long name, leaving the unit at the first description record.
void fndarr(int32_t unit, std::string_view header, vx::fstr dtype, int32_t& d1, int32_t& d2, vx::fstr longname,
            int32_t& found, vx::fstr errmes);
