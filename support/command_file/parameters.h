// Command-file parameters, the Command file's root name and the new
// Command file.
//
// The tokens "<p0>" to "<p9>" in the Command file's text are replaced by the
// values of the command-line words -p0= to -p9= (module zgbas1) as the file
// is copied into memory; "<cmf>" in a file name stands for the Command
// file's name less ".cmf".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "run_frame/fixed_text.h"

// Most replacements of parameter tokens in one line; a line that needs more
// holds a value that contains its own token.
constexpr int32_t max_param_replacements = 1000;

// Copies the named Command file into the lines of vxcm::st with its parameter
// tokens replaced.  When -newcmf= was given, writes the lines as the new
// Command file, returns its name in newname (blank otherwise) and sets
// zgbas1::st.newcmffilewritten.  LINES_READ, when given, is called once the
// lines are in vxcm::st, before the new Command file is written; an error
// it gives stops the run there.
void zgrwcmf(std::string_view cmfname, vx::fstr newname, vx::fstr errmes,
             const std::function<void(vx::fstr)>& lines_read = {});
namespace vx {
// A word of the Command file's lines (comments left out) that names the
// existing file NAME (by any path or link), or a symbolic link NAME's file
// (made or not); "" when none does.  IN_LINE, when given, receives the
// line of the word (its comment left out).
std::string named_in_lines(std::string_view name, std::string* in_line = nullptr);
// Another name of the file NAME (a symbolic link to it, or a hard link of
// it, or where its own symbolic link leads), not NAME as spelt, among the
// words of the Command file's lines and the names that the run gives files
// after the Command file ROOT.cmf (ROOT with the suffix of each kind of
// file; none when ROOT is ""): that name, or "".
std::string linked_in_run(std::string_view name, std::string_view root);
// The name of the new Command file that -newcmf= asks for, which zgrwcmf
// writes (".cmf" added when it has none); "" when it would be too long.
std::string new_command_file_name();
}  // namespace vx

// The root of the Command file's name (vxbas1::st.cmdfil): its name less
// ".cmf".  endscmf is 0, the root blank and its length 0 when the name does
// not end in ".cmf".
void zgcmrt(int32_t& endscmf, vx::fstr root, int32_t& rootlen, vx::fstr errmes);
// The same for a given file name.
void zgcmrt2(std::string_view name, int32_t& endscmf, vx::fstr root, int32_t& rootlen, vx::fstr errmes);

// Removes surrounding double quotes from a file name and replaces "<cmf>"
// in it by the Command file's root.
void zgecmf(vx::fstr name, vx::fstr errmes);

// Removes surrounding double quotes from the name, then replaces every token
// "<" key ">" (the key compared ignoring case) by the replacement; with
// allowed 0 a token is an error.
void vxreps(std::string_view key, int32_t allowed, std::string_view replacement, vx::fstr name, vx::fstr errmes);

// Removes surrounding double quotes from the name, then the suffix from its
// end when it ends with it (ignoring case).
void vxomsf(vx::fstr name, std::string_view suffix, vx::fstr errmes);
