// READ, WRITE and DISPLAY statements: the executor zgscrs reads each
// action's record group, decides whether the action is due in this pass,
// finds the data file or terminal it reads from or writes to, makes the
// object's values reachable (straight in the coefficient store's array, or
// staged in RCMEM or ICMEM), and carries out READs from Header Array files
// (with check-on-read), text files and the terminal.  WRITEs and DISPLAYs
// go on in zgscrs_write_display.
#pragma once

#include <cstdint>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"
#include "statements/run_values.h"
#include "statements/rwd_action.h"
#include "statements/value_writer.h"
#include "statements/write_display_paths.h"

// Carries out NACT actions from the statement file RV.axsun (none for NACT
// below 1).  CALLER "zg" is a generated program, "kx" the interpreter, whose
// coefficients live in the coefficient memories.  RV's current files change
// as the actions need; RV.iswr and RV.wrstno tell whether the last action
// was a WRITE and its statement number.  The first error ends the call (the
// actions after it are not attempted).  Trace "ZGSCRS".
void zgscrs(std::string_view caller, int32_t nact, vx::run_values& rv, vx::fstr errmes);
