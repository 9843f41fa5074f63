// The driver's shared blocks of open run files (zglg1, with their units in
// zgun1, rdti and e2wk), range-check warnings (zgrcw1), low accuracy
// (zglowacc) and equations not satisfied accurately (bqwens).  Words are
// counted from 1, as the driver names them.  The SLC file's blocks zgslc1
// and zgslc2 belong to the coefficient-value files
// (simulation_steps/coef_value_files.h).
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/module_state.h"

namespace zglg1 {
// One flag per run file, not 0 while that file is open; the driver's
// closing of the run files closes each file whose flag is set.  The words
// of the files sit beside their units in zgun1 where one is named there;
// words 20 to 22 say that the new Equations, Solution and Extrapolation
// Accuracy files have been written completely.
constexpr int32_t nflags = 29;
constexpr int32_t equations = 1, bcv = 3, display = 5, axs = 8, axt = 9, solution = 10, swk = 11, dwk = 13, ewk = 14,
                  uwk = 15, xac = 16, pwk = 17, eqcomplete = 20, slncomplete = 21, xaccomplete = 22, iwk = 23, exs = 26,
                  sbt = 27, pns = 28, ens = 29;
struct state {
  vx::FixArr1<int32_t, nflags> w;
};
inline vx::module_state<state> st{"zglg1"};
inline void reset() { st.reset(); }
}  // namespace zglg1

namespace zgun1 {
// The units of the run's files by word: 1 Equations, 3 Display, 5 BCV (an
// existing SLC file), 6 and 7 the current read and write data files, 8 and
// 9 the Auxiliary Statement and Table files, 10 CWK, 11 SWK (shocks), 12
// Solution, 13 DWK, 14 EWK, 15 UWK, 16 Extrapolation Accuracy, 17 PWK, 18
// ENV, 19 to 22 the extrapolation pass's data files, 23 IWK, 24 SH, 26
// extra statements, 27 SBT, 28 PNS, 29 ENS.  Words 2 and 4 are -1 once the
// Equations and Display units are taken.
constexpr int32_t equations = 1, display = 3, bcv = 5, rdun = 6, wrun = 7, axs = 8, axt = 9, cwk = 10, swk = 11,
                  solution = 12, dwk = 13, ewk = 14, uwk = 15, xac = 16, pwk = 17, env = 18, iwk = 23, sh = 24,
                  exs = 26, sbt = 27, pns = 28, ens = 29;
struct state {
  vx::FixArr1<int32_t, 29> w;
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
// The E2K work file: its unit and whether it is open.
struct state {
  int32_t unit = 0, open = 0;
};
inline vx::module_state<state> st{"e2wk"};
inline void reset() { st.reset(); }
}  // namespace e2wk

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

namespace bqwens {
// 1 the number of warnings that equations were not satisfied very
// accurately.
struct state {
  vx::FixArr1<int32_t, 1> w;
};
inline vx::module_state<state> st{"bqwens"};
inline void reset() { st.reset(); }
}  // namespace bqwens
