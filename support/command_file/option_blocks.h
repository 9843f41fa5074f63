// The driver's blocks of run options that the options screen sets first:
// the option flags (zgpf1), the display integers (zgdspi), the display
// flags (zgdspl) and the check-on-read letters (zgchel).  The driver passes
// their words to zgcop; zgchel is set by zgcop itself.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace zgpf1 {
// Integer run values and option flags by word:
//   1 KSINT, the subinterval in progress (0 before the step loop);
//   2 NSUBINT, the number of subintervals (1 unless the options ask for
//     several);
//   3 the pass number within the step (0 the preliminary pass);
//   4 the steps of the current multi-step calculation;
//   5 the number of passes of the current multi-step calculation (1 in a
//     run without a simulation);
//   6 KMSTSL, the multi-step calculation in progress;
//   7 NMSTSL, the number of multi-step calculations (at most 3);
//   11 report CPU times;
//   12 select variables for the extrapolation accuracy file;
//   13 a flag that the run sequence sets to 0 before the passes and that
//      nothing reads;
//   14 reuse pivots;
//   15 iterative refinement;
//   16 warn how well equations are solved;
//   17 USOEBC, the run starts from existing Equations and BCV files.
// The other words are not used by these programs.
struct state {
  vx::FixArr1<int32_t, 20> w;
};
inline vx::module_state<state> st{"zgpf1"};
inline void reset() { st.reset(); }
}  // namespace zgpf1

namespace zgdspi {
// Display page width, page length and figures after the decimal point; the
// number of the current page of the Display file and the lines already used
// on it, which continuously paged displays carry from one to the next.
struct state {
  vx::FixArr1<int32_t, 5> w;
};
inline vx::module_state<state> st{"zgdspi"};
inline void reset() { st.reset(); }
}  // namespace zgdspi

namespace zgdspl {
// Display flags: each displayed coefficient starts on a new page, omit
// "identical" row messages, one-dimensional arrays displayed as rows.
struct state {
  vx::FixArr1<int32_t, 3> w;
};
inline vx::module_state<state> st{"zgdspl"};
inline void reset() { st.reset(); }
}  // namespace zgdspl

namespace zgchel {
// Check-on-read of sets, elements, coefficients and the exact check: "y"
// (or "f") fatal, "w" warning, "n" none.
struct state {
  vx::ftext chel{4};
};
inline vx::module_state<state> st{"zgchel"};
inline void reset() { st.reset(); }
}  // namespace zgchel
