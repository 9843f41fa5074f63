// SET statements: the size of a set, room for its element names in
// kxinc3::st.stel, the names themselves (statements/element_names.h) and the
// set tables' record of the result.  A SET is carried out once per run for
// its part (main or post-simulation); in every other pass the executor only
// consumes its records.
//
// The element names of the sets that have room lie in STEL in blocks in
// set-number order: walking the sets with status "k" that have a size
// (SSZ >= 0) or room (ELAD > 0), each starts right after the previous one,
// whose block length is its size, or SZUB while the size is unknown.  The
// executor checks this layout at the end of every SET.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "statements/run_values.h"

// Carries out the SET whose record group stands next on RV.axsun.  CALLER
// "zg" (a generated program, or the driver on the extra-statement file)
// reads the group ahead for SETNO and the coefficients' values, then the tag
// record and the set record; "kx" (the tag already consumed) reads the set
// record and takes SETNO from it.  The current read file of RV changes when
// the names are read from a file.  Trace "ZGST".
void zgst(std::string_view caller, int32_t& setno, vx::run_values& rv, vx::fstr errmes);

// Reads the SET group on AXSUN ahead: SETNO, and the numbers of the
// coefficients that give the size (SZCN) and the start and end offsets
// (ISCN, IECN).  "zg" reads the tag record (ACTP "st") and the set record
// and steps back over both; "kx" reads the set record and steps back over
// it; any other CALLER reads the set record and stays after it.  Read
// failures in the executors' own form.  Trace "ZGRSTI".
void zgrsti(std::string_view caller, int32_t axsun, int32_t& setno, int32_t& szcn, int32_t& iscn, int32_t& iecn,
            vx::fstr errmes);
