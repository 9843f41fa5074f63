// Finishing the work on Header Array files: copying one header from one file
// to another, writing or copying the accuracy-summary headers ACSV and ACSD,
// and closing a newly written file after checking that no two of its
// headers have the same name.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// Copies HEADER (at most 4 significant characters) of any data type and
// storage from the file on INUNIT to the file on OUTUNIT, written anew by
// the writers with the same values and the same storage: a real array
// stored "FULL" is read into one of the shared work arrays and written
// "FULL", one stored "SPSE" is held as the pairs it stores (memory for the
// values, not for the extents; positions that do not rise are damage of
// the file) and written "SPSE", or with WHS off (vxbas1::writesparseha 0)
// "FULL", once the memory of its full form is known to be there.  The
// description version follows the current write settings.  Strings longer
// than 1024 characters cannot be copied.
void vxtrhd(std::string_view header, int32_t inunit, int32_t outunit, vx::fstr errmes);

// ACTION "i" clears the accuracy-summary lines of vxaccsum; "w" writes them
// as the 1C headers ACSV (variable lines) and ACSD (data lines) to OUTUNIT;
// "rw" copies ACSV and ACSD from INUNIT to OUTUNIT, passing over those
// missing there.  The Header Array echo is off meanwhile.
void vxwiacs(std::string_view action, int32_t outunit, int32_t inunit, vx::fstr errmes);

// Closes a new Header Array file with STATUS "keep" or "delete".  Before a
// keep, the file's headers are listed and checked for duplicates (equal
// apart from letter case); duplicates are reported to the duplicate-header
// policy, which keeps the file with a warning ("w", "i"), or keeps ("k") or
// deletes ("d") it with the error "E-Duplicate headers".
void clnwhf(int32_t unit, std::string_view status, vx::fstr errmes);
