// Routines of layers built later that the openers call: reading an answer at
// the terminal, the record-format check and conversion of binary files, and
// the creation information of an existing file.  Until those layers exist,
// the versions here keep the openers working: answers are read plainly from
// the terminal source, every binary file is taken to be in this program's
// record format, and no file is taken to carry creation information.  The
// layer that brings a routine removes its version from here.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// One line from the terminal (trailing blanks dropped, cut to the line).
void vxincs(vx::fstr line, vx::fstr errmes);
// A one-letter choice among the letters of choices, asked again when wrong.
void ansck(vx::fstr answer, std::string_view choices, vx::fstr errmes);
// Whether an existing binary file must first be converted to this program's
// record format; the name to open (the file itself here).
void vxcvbf(std::string_view fname, int32_t& converted, vx::fstr nametoopen, vx::fstr errmes);
// Sets status when the file is a binary file in the other record format.
void vxlahtbf(std::string_view fname, int32_t& status, vx::fstr errmes);
// Reads (and with echo set, shows on outunit, 0 the terminal) the creation
// information at the top of the file on unit; leaves the unit rewound.
void rcrepw(int32_t unit, std::string_view filetype, int32_t echo, int32_t outunit, vx::fstr errmes);
