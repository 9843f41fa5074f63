// The work files of a simulation and the memory-sharing rule, the last
// part of the output-file set-up.  Each answers false after a failure,
// with the set-up's line added to the trace.
#pragma once

#include "driver/output_context.h"

namespace vx {
// The SWK and PWK work files (simulation), with the echo of file openings
// off while they open.
bool swk_pwk_files(ondf_context& c);
// Everything after the Assert Fail file: the other work files, the
// subinterval count, the refusals and the memory-sharing switches.
bool work_files(ondf_context& c);
}  // namespace vx
