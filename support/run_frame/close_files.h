// Closing, deleting and positioning files.
//
// The close routines never release the unit: the caller gives it back to the
// pool ("end") afterwards.  When ERRMES already holds an error on entry, or
// while the run is stopping, the close routines carry on past failures
// (closing what they can) and leave the first error in ERRMES.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// Closes the unit with status "keep" or "delete" (lower case); a temporary
// converted copy is deleted whatever the status.
void clfile(int32_t unit, std::string_view status, vx::fstr errmes);
// Checks that a file is connected, rewinds it, closes it and clears the
// unit's Header Array mark.
void clseq(int32_t unit, std::string_view status, vx::fstr errmes);
void vxrew(int32_t unit, vx::fstr errmes);
// Backspaces n records (nothing when n <= 0).
void vxbsp(int32_t unit, int32_t n, vx::fstr errmes);
// Positions a sequential file after its last record, so that writing
// appends; filetype "header", "unformatted" or "formatted".
void endseq(int32_t unit, std::string_view filetype, int32_t& positioned, vx::fstr errmes);
// Positions a binary file just after the record whose lead field equals the
// label, searching from the current position and then from the top.
void posfil(int32_t unit, std::string_view label, vx::fstr leadfield, vx::fstr errmes);
// The label search of posfil: found 1 with the file after the record, or 0
// with the file rewound.  Exact comparison, letter case included.
void psfils(int32_t unit, std::string_view label, vx::fstr leadfield, int32_t& found, vx::fstr errmes);
// Writes an end-of-file record.
void vxwndf(int32_t unit, vx::fstr errmes);
// Deletes the named file, trying up to six times; with report 0 a file that
// cannot be deleted is no error.
void vxd1fl(std::string_view fname, int32_t report, vx::fstr errmes);
// One delete attempt: method "opsys" (removes the directory entry) or
// "filelayer" (opens the file and closes it with delete).
void vxtd1fl(std::string_view fname, std::string_view method, vx::fstr errmes);
// Deletes every file (not the subdirectories) of the directory.
void vxdfld(std::string_view directory, vx::fstr errmes);

namespace vx {
// A run that ends without its normal end: every new file still under its
// temporary name (vxfiles::stage) is removed, and one line for each says
// that the file of its own name was not written.  A file that the run keeps
// (vxfiles::keep_staged) and that holds some of the run's data is kept
// under the output's one name for an incomplete file, which a second line
// gives.  Without OPEN_TOO a file still open on a unit is left for later.
void drop_unwritten_outputs(bool open_too = true);
}  // namespace vx
