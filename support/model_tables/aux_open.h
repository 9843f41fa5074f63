// Naming and opening the Auxiliary Statement and Table files, the report of
// the ZEP and stored-input files the translator used, and the short
// identification text of the program.
//
// Both files share one stem (the file name without suffix); the suffixes
// are those of the codewords "axs" and "axt" for a ZEPLA-generated program
// ("zg") and "kxs" and "kxt" for the interpreter ("kx").
#pragma once

#include <cstdint>
#include <string_view>

#include "command_file/zgbas1.h"
#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

// The units of the Auxiliary Statement and Table files that zgoaxf opened
// (0 before), for the checks of their tables made after they were read: a
// table that fails one is damage of the file.
namespace vxauxunits {
struct state {
  int32_t axs = 0, axt = 0;
};
inline vx::module_state<state> st{"vxauxunits"};
inline void reset() { st.reset(); }
}  // namespace vxauxunits

namespace vx {
// What header HEADER of the Auxiliary Table file says and what the
// statement records of the Auxiliary Statement file say disagree, which no
// sound pair of files does: one of the two is damaged, and the run cannot
// tell which.  The lines say WHAT and name both files; ERRMES gets MESSAGE
// and the trace starts with NAME (a user's error).
void aux_files_disagree(std::string_view what, std::string_view header, vx::fstr errmes, std::string_view message,
                        std::string_view name);
// A count of the prelude of the Auxiliary Statement file and the extent of
// header HEADER of the Auxiliary Table file that holds its table disagree:
// one of the two files is damaged, or the Table file is another program's.
// The lines name both files; ERRMES gets MESSAGE and the trace starts with
// NAME (a user's error).
void aux_prelude_disagrees(std::string_view header, vx::fstr errmes, std::string_view message, std::string_view name);
// The lines that say that the Command file and header HEADER of the
// Auxiliary Table file disagree, followed by the line WHAT (what the
// header holds), after the Command file's own error has been reported:
// either can be the one at fault.  Only lines; the caller's error stands.
void aux_command_disagrees(std::string_view header, std::string_view what);
// Whether a name of the Table file (a logical file name, a fixed element
// name) can be one: not blank and without a control character.
bool aux_name_ok(std::string_view name);
}  // namespace vx

// Chooses the stem of the two files, opens both on new units described
// "AXSUN " and "AXTUN " and prints the Table file's creation stamp.  The
// stem is, by the first rule that applies:
//   - in a servant run, the servant's own copies (module mslave);
//   - for "zg" when the program's full path is known, the stem taken from
//     that path (vx::aux_stem);
//   - with a Command file, the fourth word of the statement beginning
//     "Auxiliary files =", "<cmf>" in it replaced by the Command file's
//     root; without such a statement "kx" fails and other callers keep the
//     stems they passed;
//   - without a Command file, "kx" asks for its Statement file at the
//     terminal and other callers keep the stems they passed.
// The program's full path is vxbas1::st.programfullpathname with its known-flag
// vxbas1::st.programfullpathnameknown, which start-up (vxstrt, through vxpncd)
// fills from the operating system.
// On return both files are open for reading from their start, except that
// the Table file has been searched for DTXT; the echo of creation
// information is on and the Header Array echo setting as it was.
// The Command-file store is passed as MMCMCH, CMCH, MMCM, CMST, CMEN, NCM.
void zgoaxf(std::string_view caller, vx::fstr axsstem, vx::fstr axtstem, int32_t& axsunit, int32_t& axtunit,
            int32_t& axsopened, int32_t& axtopened, int32_t cmfused, int32_t mmcmch, const vx::Arr1<char>& cmch,
            int32_t mmcm, vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, int32_t ncm, vx::fstr errmes);

// Reads header TSFN from the Table file on AXTUNIT into zgbas1::st.zepfilename
// and zgbas1::st.zeplastifilename, reports both names, and builds IDENT (70
// characters): the short form of PROGNV (abtpnv) followed by the ZEP and
// stored-input file names without their directories, such as
//   <pilvastu.for 23-APR-2015> [pilvastu.zep,pilvastu.sti]
// shortened to fit 70 characters.  When no field of at least 3 characters
// is left for a name, IDENT is the short form alone.
void zgipnv(std::string_view caller, std::string_view prognv, int32_t axtunit, vx::fstr ident, vx::fstr errmes);

// The short form of a program's name-and-version text.  For "zg" the phrase
// "(a ZEPLA-generated program)" and the blank before it are removed; for
// "kx" a text such as <KORTIX Version 11.0 April 2013> becomes
// <KORTIX v11.0 Apr 2013>.  Any other text is copied unchanged.
void abtpnv(std::string_view caller, std::string_view prognv, vx::fstr shortnv, vx::fstr errmes);

// Whether WORD names a month by its first three letters in any letter case:
// ISMONTH 1 and MONTH the capitalised abbreviation ("Dec"), or ISMONTH 0 and
// MONTH the first three characters of the word.
void ssmnth(std::string_view word, int32_t& ismonth, vx::fstr month, vx::fstr errmes);

namespace vx {
// The stem of the auxiliary files from the program's full path on the
// operating system OPSYS (vxwopsys): on "unix" the whole path; on "windows"
// the path less its ending ".exe" (any letter case), which it must have,
// with at least one character before it.  The failures are reported as
// zgoaxf's own.
void aux_stem(std::string_view opsys, std::string_view path, vx::fstr stem, vx::fstr errmes);
}  // namespace vx
