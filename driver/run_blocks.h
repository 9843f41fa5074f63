// The driver's shared blocks of open run files (zglg1), their units (zgun1
// and the blocks of single files), range-check warnings (zgrcw1), low
// accuracy (zglowacc); the count of equations not satisfied accurately
// (bqwens) is the residual checks' (simulation_steps/residual_checks.h).
// Words are counted from 1, as the driver names them.  The SLC file's
// blocks zgslc1 and zgslc2 are the coefficient-value files'
// (simulation_steps/coef_value_files.h).
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"
#include "simulation_steps/residual_checks.h"

namespace zglg1 {
// One flag per run file, not 0 while that file is open; the driver's
// closing of the run files closes each file whose flag is set.  The
// complete flags are set when the file has been written completely;
// oldslc is the copy of the existing-SLC flag.
constexpr int32_t nflags = 29;
constexpr int32_t equations = 1, bcv = 3, display = 5, axs = 8, axt = 9, solution = 10, swk = 11, dwk = 12, iwk = 13,
                  ewk = 14, uwk = 15, pwk = 16, xac = 17, eqcomplete = 20, slncomplete = 21, xaccomplete = 22,
                  oldslc = 23, exs = 26, sbt = 27, pns = 28, ens = 29;
struct state {
  vx::FixArr1<int32_t, nflags> w;
};
inline vx::module_state<state> st{"zglg1"};
inline void reset() { st.reset(); }
}  // namespace zglg1

namespace zgrcw1 {
// 1 the automatic-accuracy flag; then a pair (limit, count) of range-check
// warnings for initial (2, 3), updated (4, 5) and extrapolated (6, 7)
// values.
struct state {
  vx::FixArr1<int32_t, 7> w;
};
inline vx::module_state<state> st{"zgrcw1"};
inline void reset() { st.reset(); }
}  // namespace zgrcw1

namespace zgun1 {
// The unit of each run file.  The output-file set-up takes the units of
// its files whether or not it opens them; the word after the Equations and
// the Display unit holds -1 (no file attached yet).
constexpr int32_t nwords = 30;
constexpr int32_t equations = 1, display = 3, bcv = 5, rdun = 6, wrun = 7, axs = 8, axt = 9, rdt = 10, swk = 11,
                  solution = 12, cwk = 13, pwk = 14, dwk = 15, xac = 16, ewk = 17, uwk = 18, ux1 = 19, iwk = 23,
                  env = 24, sh = 25, exs = 26, sbt = 27, pns = 28, ens = 29, e2k = 30;
struct state {
  vx::FixArr1<int32_t, nwords> w;
};
inline vx::module_state<state> st{"zgun1"};
inline void reset() { st.reset(); }
}  // namespace zgun1

namespace rdti {
// The RDT file: its unit and whether it is open.
struct state {
  int32_t unit = 0, open = 0;
};
inline vx::module_state<state> st{"rdti"};
inline void reset() { st.reset(); }
}  // namespace rdti

namespace e2wk {
// The E2K work file: its unit, whether the simulation asks for it, and
// whether it is open.
struct state {
  int32_t unit = 0, wanted = 0, open = 0;
};
inline vx::module_state<state> st{"e2wk"};
inline void reset() { st.reset(); }
}  // namespace e2wk

namespace zgaal {
// The AAL file of automatic accuracy: whether there is one, and its name.
struct state {
  int32_t on = 0;
  vx::ftext name{512};
};
inline vx::module_state<state> st{"zgaal"};
inline void reset() { st.reset(); }
}  // namespace zgaal

namespace cstswk {
// The work file of the current-step subtotals: its unit and whether it is
// open.
struct state {
  int32_t unit = 0, open = 0;
};
inline vx::module_state<state> st{"cstswk"};
inline void reset() { st.reset(); }
}  // namespace cstswk

namespace zglowacc {
// 1 once a subinterval ended with accuracy too low at the last subinterval
// (or with debug option 171): the run completes its files and then ends
// with an error.  Never cleared again.
struct state {
  int32_t w = 0;
};
inline vx::module_state<state> st{"zglowacc"};
inline void reset() { st.reset(); }
}  // namespace zglowacc
