// The average coefficient values file (AVC file): for every real
// coefficient the average of its pre-simulation values on the SLC file and
// its post-simulation values on the UDC file, element by element; integer
// coefficients as they are on the SLC file.  zgwacv writes the file's top
// part; zgwavc then writes the values and closes the file.
//
// The tables come from the loaded model (kxinc1 coefficients, kxinc5 sets,
// kxinc3 element names).
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// Writes to the AVC file on AVCUNIT, under the four-digit header of each
// coefficient up to NUCS that is on the SLC file (neither post-simulation,
// nor kept elsewhere, nor left uncalculated), the average of its values on
// the SLC file SLCNAME and on the UDC file UDCNAME (a real coefficient; an
// integer one is copied from the SLC file), then notes the AVC file in the
// Report file and closes it.  The SLC and UDC files are read on units of
// their own and closed again.  An arithmetic problem while averaging is
// "E-Arithmetic problem encountered during routine ZGWAVC".  The Header
// Array echo setting is as before on a normal return.  Trace "ZGWAVC".
void zgwavc(std::string_view udcname, int32_t avcunit, std::string_view slcname, int32_t nucs, vx::fstr errmes);
