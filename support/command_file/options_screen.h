// The options screen that every program shows at start-up.
//
// Without a Command file on the command line the screen is answered at the
// terminal (or from a Stored-input file) until an empty answer, or until
// CMF opens a Command file.  With -cmf it is printed once, nothing is read,
// and the Command file named on the command line is opened.  An answer is
// a three-letter code (letter case ignored, characters after the code
// ignored): the code selects an option, "-" and the code deselects it, "?"
// and the code gives its help, "??" the help of all options, "/" shows the
// screen again.  The basic options of the library come first; then the
// program's own options.  Settings go back to the driver through the
// arguments and the blocks of option_blocks.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// caller "zg" or "kx".  The arguments in order: ascpv, scpvoc, reqf
// (required figures of agreement), keep zeros in step 1, keep zeros in
// steps 2,3 etc, Command file in use, Command-file unit (0 when none),
// report CPU times, select variables, reuse pivots, iterative refinement
// (zgpf1 words 11, 12, 14, 15), page width, page length, decimals (zgdspi
// words 1 to 3), displays at all steps, terminal writes at all steps,
// terminal-write order ("row"/"col"), warn how well equations are solved
// (zgpf1 word 16), number of subintervals (zgpf1 word 2), the program's
// banner, the debug flags (zgdebg), new page for each coefficient, omit
// "identical" messages, one-dimensional arrays as rows (zgdspl words 1 to
// 3), no element labels, a driver flag set to 0, no equations, no displays,
// no writes, no final updates, no simulation, echo letter (" ", "y", "n"),
// use MA48, temporary-log flag (in/out), keep-temporary-log flag, no
// assertions, Newton's method, save updated formula(initial) data.
// ascpv to the decimals, the number of subintervals, no equations to the
// echo letter, the log flags and the last three are written on entry; the
// others only when the dialogue ends without an error.
void zgcop(std::string_view caller, int32_t& ascpv, int32_t& scpvoc, int32_t& reqf, int32_t& kzero1, int32_t& kzero2,
           int32_t& cmfuse, int32_t& cmfunit, int32_t& cpu, int32_t& selvar, int32_t& reusepiv, int32_t& itref,
           int32_t& pagewidth, int32_t& pagelength, int32_t& decimals, int32_t& dispall, int32_t& twall,
           vx::fstr tworder, int32_t& warneq, int32_t& nsubint, std::string_view banner,
           vx::FixArr1<int32_t, 400>& debg, int32_t& newpage, int32_t& omitident, int32_t& onedrow, int32_t& noelab,
           int32_t& drvflag, int32_t& noeq, int32_t& nodisp, int32_t& nowrite, int32_t& noupd, int32_t& nosim,
           char& echo, int32_t& usema48, int32_t& templog, int32_t& keeptlog, int32_t& noassert, int32_t& newton,
           int32_t& saveinit, vx::fstr errmes);

// Prints the screen from the current state; changes nothing.
void zgdop(std::string_view caller, char echo, int32_t reqf, int32_t kzero1, int32_t kzero2, int32_t cmfuse,
           int32_t cpu, int32_t selvar, int32_t noeq, int32_t nodisp, int32_t nowrite, int32_t noupd, int32_t reusepiv,
           int32_t itref, int32_t batch, int32_t bprompt, char stiletter, int32_t sif, int32_t logf, int32_t nosim,
           int32_t nwe, int32_t ssi, int32_t m28, int32_t newton, int32_t noassert, int32_t sui, int32_t crchanged,
           vx::fstr errmes);
