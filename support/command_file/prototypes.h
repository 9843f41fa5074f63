// The prototype commands: the grammar of the Command file, and the reading
// of the Command file against it.
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"

constexpr int32_t nscmd = 106;        // number of prototype commands
constexpr std::size_t scmdlen = 256;  // length of one prototype command

// Fills scmd (allocated here with nscmd texts of scmdlen characters) with
// the prototype commands in table order.  Returns the allocation status (0,
// or 1 when the memory could not be had and scmd is left as it was).
int zgscmd(vx::TextArr& scmd);

// Reads the Command file's lines stored in vxcm::st against the prototype commands:
// with counting 1 the counting pass, with 0 the storing pass, which frees
// the lines and turns any statement error into "E-Error in command file
// input".
void zgrcmf(int32_t counting, vx::fstr errmes);
