// Routines of layers built later that the run frame calls.  Until those
// layers exist, the versions here keep the callers working (an arithmetic
// error in a formula, for instance, is reported without the formula's
// details).  The layer that brings a routine removes its version from here.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Reads (and with echo set, shows on outunit, 0 the terminal) the creation
// information at the top of the file on unit (built with the Header Array
// listing services, header_arrays/header_listing.cpp).
void rcrepw(int32_t unit, std::string_view filetype, int32_t echo, int32_t outunit, vx::fstr errmes);
// The Arithmetic error report of the formula whose token records are next
// on unit (ier -100 after a formula, -120 while completing an update, whose
// coefficient unit then is).  Ends with ERRMES beginning "E" and the error
// trace begun at "ZGIER".  Brought by the statement records layer
// (statement_records/arithmetic_report.cpp).
void zgier(int32_t ier, int32_t unit, vx::fstr errmes);
// Reads num integers from the terminal (or the Stored-input file) into
// array(first), array(first+inc), ...: blanks, tabs and one comma after a
// number separate them, n*v stands for n copies of v, and a wrong line is
// shown and asked for again while recovery is on.  Brought by the text-data
// layer (text_data/number_input.cpp).
void vxinia(int32_t dim, vx::Arr1<int32_t>& array, int32_t first, int32_t num, int32_t inc, vx::fstr errmes);
