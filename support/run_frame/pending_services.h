// Routines of layers built later that the run frame calls: the record-format
// check and conversion of binary files, and the Arithmetic error report of a
// formula.  Until those layers exist, the versions here keep the callers
// working: every binary file is taken to be in this program's record format,
// and an arithmetic error in a formula is reported without the formula's
// details.  The layer that brings a routine removes its version from here.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// Whether an existing binary file must first be converted to this program's
// record format; the name to open (the file itself here).
void vxcvbf(std::string_view fname, int32_t& converted, vx::fstr nametoopen, vx::fstr errmes);
// Sets status when the file is a binary file in the other record format.
void vxlahtbf(std::string_view fname, int32_t& status, vx::fstr errmes);
// Reads (and with echo set, shows on outunit, 0 the terminal) the creation
// information at the top of the file on unit (built with the Header Array
// listing services, header_arrays/header_listing.cpp).
void rcrepw(int32_t unit, std::string_view filetype, int32_t echo, int32_t outunit, vx::fstr errmes);
// The Arithmetic error report of the formula whose token records are on unit
// (ier -100 after a formula, -120 while completing one).  Ends with ERRMES
// "E-Arithmetic error" and the error trace begun at "ZGIER".  The layer of
// statement records and expressions replaces this version, which reports
// the error without showing the failing operation.
void zgier(int32_t ier, int32_t unit, vx::fstr errmes);
