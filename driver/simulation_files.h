// The files of a simulation that the output-file set-up names, creates and
// heads: a new or an existing Equations file with the model
// identification, the Solution file, the SLC, UDC and AVC files, and the
// Extrapolation Accuracy file.  Each answers false after a failure, with
// the set-up's line added to the trace.
#pragma once

#include "driver/output_context.h"

namespace vx {
// The Equations-file statements (equations formed).
bool equations_files(ondf_context& c);
// The Solution file (simulation).
bool solution_file(ondf_context& c);
// The SLC, UDC and AVC files up to their heading records (simulation).
bool coefficient_files(ondf_context& c);
// The Extrapolation Accuracy file, after the heading records (simulation).
bool xac_file(ondf_context& c);
}  // namespace vx
