// The history of a file a run creates: what kind of file it is, when and by
// which program it was created, how the simulation was solved and which
// Command file drove the run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"

// Writes the history of a file of kind FTYPE ("header", "text", "eq4",
// "slc", "sl4") on UNIT: the header XXHS, or for "text" comment lines " !".
// PROGRAM identifies the program; STEPS are the step counts of the
// multi-step calculations and METHOD the method word ("euler", "midpt",
// "gragg").  Lines are 60 characters, at most 20 of them.  Trace "ZGWHS".
void zgwhs(int32_t unit, std::string_view ftype, std::string_view program, int32_t unused,
           std::span<const int32_t> steps, std::string_view method, vx::fstr errmes);
