// Module vxaccsum: the lines of the accuracy summaries of a simulation, kept
// for the result files: the variable lines and the updated-data lines (132
// characters each), their counts, and the kind of each summary ("1" a
// summary of one calculation, "o" an overall summary, blank when cleared).
// The simulation side sizes and fills them; the Header Array writers write
// them as the headers ACSV and ACSD.
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"

namespace vxaccsum {

constexpr std::size_t linelen = 132;

inline vx::TextArr varaccsumstrings;
inline vx::TextArr dataaccsumstrings;
inline int32_t numvarsumstrings = 0;
inline int32_t numdatasumstrings = 0;
inline vx::ftext varaccsumtype{1};
inline vx::ftext dataaccsumtype{1};

// The state at load: no lines, counts 0, kinds blank.
void reset();

}  // namespace vxaccsum
