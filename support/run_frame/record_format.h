// Binary files in the other record format.
//
// This program's binary files frame each record with its 4-byte
// little-endian length before and after the bytes.  Programs built with the
// other compiler family frame them differently (the other record format):
//   - the file begins with one byte 253 (hexadecimal FD);
//   - each record is a leading marker, the L bytes, and a trailing marker;
//   - a marker holds a value V as M = 4V + (N - 1) in N bytes (N is 1 for
//     V < 64, 2 for V < 16384, 3 for V < 4194304, else 4; V < 2^30): the
//     leading marker holds V = L least significant byte first, the trailing
//     one V = L + N1 (N1 the leading marker's byte count) most significant
//     byte first, so that the file can also be read backwards.
//
// Which format is looked for and which one it is converted into follows
// from the compiler code of the build: "LF95", "IF32", "IF64", "GF32",
// "GF64" and "IF64IT" convert from the other format into the system's
// (status 22 from vxlahtbf), "LF90" the reverse (status 21); any other code
// converts nothing.  Run-control column 10 switches the check of sequential
// binary files before reading (vxlahtbf), column 12 the conversion of
// Header Array files opened "old" (vxcvbf).
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// Whether an existing Header Array file must first be converted; when it is
// converted, CONVERTED is 1 and NAMETOOPEN the temporary copy's name (else
// the file's own name).  NAMETOOPEN must be at least as long as FNAME.
void vxcvbf(std::string_view fname, int32_t& converted, vx::fstr nametoopen, vx::fstr errmes);
// Sets STATUS to 22 (21 for "LF90") when column 10 is on and the file is in
// the foreign format; leaves it unchanged otherwise.
void vxlahtbf(std::string_view fname, int32_t& status, vx::fstr errmes);
// Converts the file into a new temporary copy (suffix ".tmg" in the
// directory of TEMP) when it is in the foreign format; with REPORT set one
// line tells of the conversion.  Thirty failed attempts give "E-Could not do
// file conversion".
void vxlahcvb(std::string_view fname, int32_t report, int32_t& converted, vx::fstr nametoopen, vx::fstr errmes);

// Reads the file FNAME record by record in the format of MODE and writes it
// under TNAME in the format of TMODE, or only checks its first record.
//   MODE   "other", "own" (the system's format): read the whole file;
//          "otherchk", "ownchk": check the first record only.
//   TMODE  "other", "own", or blank: no target (for the checks).
// DONE is 1 whenever the routine reached its end without an error; RESULT
// is 1 when a check found a first record of 4 bytes or no record at all, or
// when a conversion copied the whole file.  A file that cannot be opened or
// is not in the format of MODE is no error (RESULT 0); without QUIET the
// reason is printed.  A target that is not completed is deleted.
void vxtclf(std::string_view mode, std::string_view fname, std::string_view tmode, std::string_view tname,
            int32_t quiet, int32_t& done, int32_t& result, vx::fstr errmes);

// Reads one leading marker of the other format from a unit open for stream
// reading: the record length and the extra byte count (N - 1) of the
// marker; at the end of the file EOF is 1 and the length -1.
void get_rl(int32_t unit, int32_t unused, int32_t& reclen, int32_t& extra, int32_t& eof, vx::fstr errmes);
// Writes one marker of the other format to a unit open for stream writing:
// ACTION "s" a leading marker (least significant byte first), "e" a
// trailing marker (most significant byte first).  EXTRA receives N - 1.
void wr_lse(int32_t unit, std::string_view action, int32_t value, int32_t& extra, vx::fstr errmes);
