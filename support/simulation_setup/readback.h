// Simulation state moved between the work files and the module tables:
// the closure and shocks read back from the shock work file (zgresl), the
// results of the condensed and backsolved variables copied into the
// variables' values for the post-simulation part of the model (zgetsp),
// and the solutions per subtotal carried from the end of one subinterval
// to the next (zgceps).
//
// ENSUN and PNSUN hold NSUBTO + 1 blocks: the subtotals 1..NSUBTO, then the
// total (label 0).  A block of ENSUN is a record of a lead field and the
// label, then TBCOL reals as counted records; a block of PNSUN is a record
// of four blanks, the label and the subinterval whose results it holds (0
// in the initial zero blocks), then TBCOL reals as counted records.
#pragma once

#include <cstdint>
#include <span>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Reads the closure (OREX, ORND and SHCK over the condensed variables into
// kxinc1 EXCMP/ENDCMP/SHCOMP and kxinc5 EXLST/ENDLST/SHLST), the shock
// values after "SHOC" into kxinc5 SHOCK (their number must be the sum of
// SHCOMP, TSHOCK) and the Harwell U parameter (header UVAL) from the shock
// work file on SWUNIT.  Trace "ZGRESL".
void zgresl(int32_t swunit, float& uval, vx::fstr errmes);

// Copies ENDSOL, the results of the variables with status "c" and "b" in
// variable order, into the variables' values: through zg1datcv in a
// translator-generated program (zgbas1 iszgprog), else into SIMRES from
// VCWKST(k) on.  A variable with status "B" has no results: its values in
// SIMRES become 0 (a generated program sets nothing).  VCWKST must follow
// the variables' sizes.  Trace "ZGETSP".
void zgetsp(int32_t numvc, const vx::TextArr& vcstat, std::span<const int32_t> vcwkst, int32_t mbncol,
            std::span<const float> endsol, std::span<float> simres, vx::fstr errmes);

// Before the passes of subinterval KSINT: for the first subinterval (FORCE
// false) PNSUN gets NSUBTO + 1 blocks of zeros; otherwise, unless AUTOACC
// is set without FORCE, every block of ENSUN is copied to PNSUN, labelled
// with the subinterval KSINT - 1 (KSINT with AUTOACC).  PNDSOL (capacity
// MBNCOL) is the buffer of one block.  Both files must be open (ENSUNOPEN,
// PNSUNOPEN).  Trace "ZGCEPS".
void zgceps(int32_t mbncol, std::span<float> pndsol, int32_t ensununit, int32_t pnsununit, int32_t ensunopen,
            int32_t pnsunopen, int32_t tbcol, int32_t nsubto, int32_t autoacc, int32_t force, int32_t ksint,
            vx::fstr errmes);
