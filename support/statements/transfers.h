// TRANSFER statements: headers copied unchanged from an old Header Array
// data file to a new one, or to the updated version of the old file; one
// header, or every header the model does not read or does not write.
#pragma once

#include <string_view>

#include "run_frame/fixed_text.h"
#include "statements/run_values.h"

// One TRANSFER action from the statement file RV.axsun (CALLER "zg" reads
// its tag record first).  The copy is made only in the first main pass when
// writes (or, to an updated file, updates) are done.  RV's current read and
// write files are switched as the copy needs; the write file is closed
// (checking its headers) and reopened at its end afterwards.  Trace
// "ZGTRHD".
void zgtrhd(std::string_view caller, vx::run_values& rv, vx::fstr errmes);

// Hands one action of the extra-statement file (its tag record ACTP already
// read from RV.axsun) to its executor: "ss" (after the subset pre-record)
// and "tr"; other callers than "zg" also "st" and "3t", whose executors
// are not part of these programs' extra statements.  LASTACTP is the code
// of the action done and OUTNO the subset's number ("tr" leaves it).
// Trace "ZGDEAC".
void zgdeac(std::string_view caller, std::string_view actp, int32_t lowmem, vx::run_values& rv, vx::fstr lastactp,
            int32_t& outno, vx::fstr errmes);
