// File-kind codewords and file names.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"

namespace vx {
// A row of the file-kind codeword table: a codeword and its suffix.
struct file_kind {
  std::string_view codeword, suffix;
};
// The table vxsuf looks codewords up in, in its order.
std::span<const file_kind> file_kinds();
// Do the two names (without trailing blanks) name one file: equal as the
// case flag says (exactly when CASEFLAG is not 0, else ignoring case), or,
// when both files exist, one file under two names (same device and inode:
// "./a" and "a", or a link), or, when they do not, one place ("./a",
// "sub/../a" and the full path of "a"; the directory by any path).
bool same_file(std::string_view a, std::string_view b, int32_t caseflag);
}  // namespace vx

// The 4-character suffix of a file-kind codeword ("sln" gives ".sl4").
void vxsuf(std::string_view codeword, vx::fstr suffix, int32_t& suflen, vx::fstr errmes);
// Joins a directory and a relative name into a full path.
void vxflpn(std::string_view directory, std::string_view relative, vx::fstr full, vx::fstr errmes);
// The file name with its suffix replaced.
void vxcfe(std::string_view fname, std::string_view newsuffix, vx::fstr newfn, vx::fstr errmes);
// The file name without its directory part.
void vxshfn(std::string_view fname, vx::fstr shortname, vx::fstr errmes);
// Position of the name's last non-blank character (1 for an all-blank name).
int32_t nlfnam(std::string_view fname, int32_t unused_length, vx::fstr errmes);
// The label-and-name report of the file on a unit.
void vxiefn(int32_t outunit, int32_t unit, std::string_view label, vx::fstr errmes);
namespace vx {
// The same report of a file given by its name.
void label_file(int32_t outunit, std::string_view name, std::string_view label, vx::fstr errmes);
}  // namespace vx
