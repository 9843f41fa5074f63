// Module vxaccsum: the lines of the accuracy summaries of a simulation, kept
// for the result files: the variable lines and the updated-data lines (132
// characters each), their counts, and the kind of each summary ("1" a
// summary of one calculation, "o" an overall summary, blank when cleared).
// The simulation side sizes and fills them; the Header Array writers write
// them as the headers ACSV and ACSD.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vxaccsum {

constexpr std::size_t linelen = 132;

struct state {
  vx::TextArr varaccsumstrings;
  vx::TextArr dataaccsumstrings;
  int32_t numvarsumstrings = 0;
  int32_t numdatasumstrings = 0;
  vx::ftext varaccsumtype{1};
  vx::ftext dataaccsumtype{1};
};
inline vx::module_state<state> st{"vxaccsum"};
// The state at load: no lines, counts 0, kinds blank.
inline void reset() { st.reset(); }

// Makes the lines of one summary anew: SUMTYPE "v" the variable lines, "d"
// the updated-data lines.  The old lines are let go; N blank lines of 132
// characters take their place, the count becomes 0 and the kind blank.  No
// memory: "E-Insufficient memory" (the lines are then absent).  Any other
// SUMTYPE is the internal error "E-Unexpected SumType".
void zgacsall(std::string_view sumtype, int32_t n, vx::fstr errmes);

}  // namespace vxaccsum
