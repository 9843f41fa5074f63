// The Command-file reader: turns the Command file's lines into checked
// statements in the store of module vxcm.
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"

// Reads the Command file and checks every statement against the nproto
// prototype commands of protos.  unit 0 takes the lines stored in
// vxcm::st; any other unit is an open formatted file, rewound first
// and closed (kept) at the end of the storing pass.
//
// Counting pass (counting not 0): measures the store; vxcm::st.ncm is the
// number of statements and cmst(1) the number of characters they need.
// Storing pass (counting 0): echoes every line, fills cmch, cmst and cmen
// and prints every statement error.
//
// ok is 1 when every statement matched a prototype and 0 otherwise (the
// errors were listed); errors that stop the reading come back in ERRMES.
void cmrdf(int32_t unit, int32_t nproto, const vx::TextArr& protos, int32_t counting, int32_t& ok, vx::fstr errmes);
