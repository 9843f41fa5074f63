// Temporary file names, direct-access files and the file-existence test.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// A free short name in the current directory: vxxx1, vxxx2, ..., vxx99
// followed by the suffix (such as vxxx1.log).
void vxtmpn(std::string_view suffix, vx::fstr name, vx::fstr errmes);
// The same, never giving the name to avoid (compared ignoring letter case;
// texts of different lengths always differ).
void vxtmn2(std::string_view suffix, std::string_view avoid, vx::fstr name, vx::fstr errmes);
namespace vx {
// The name of a work file of the run (one it removes at its end): PREFERRED
// when nothing has that name, else a free name of vxtmpn with SUFFIX, so
// that a file of the preferred name (a user's) is never replaced.
void work_file_name(std::string_view preferred, std::string_view suffix, vx::fstr name, vx::fstr errmes);
}  // namespace vx
// A name for a temporary converted copy in the directory of TEMP (TMPDIR,
// then "."), proved usable by creating the file exclusively and deleting it.
void vxlahtmn(std::string_view suffix, vx::fstr name, vx::fstr errmes);
// Opens a direct-access file: STATUS "old" (read only) or "new" (an existing
// file is deleted first), FORM "formatted" (records of nchars characters) or
// "unformatted" (nchars + 4 * (nints + nreals) bytes).  opdpfn echoes and
// explains; opdir does neither.
void opdpfn(int32_t unit, std::string_view fname, std::string_view status, std::string_view form, int32_t nchars,
            int32_t nints, int32_t nreals, int32_t& ok, vx::fstr errmes);
void opdir(int32_t unit, std::string_view fname, std::string_view status, std::string_view form, int32_t nchars,
           int32_t nints, int32_t nreals, int32_t& ok, vx::fstr errmes);
// Does a file (not a directory) of this name exist?  1 or 0.
void vxflexst(std::string_view fname, int32_t& exists, vx::fstr errmes);
