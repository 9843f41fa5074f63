// The check of results against shocks.  After a multi-step calculation
// ("endmstsl"), after a subinterval ("endint") and at the end of a
// simulation ("end") every shocked component must have moved by its shock
// and every exogenous component that is not shocked must not have moved.
// zgcshs compares the results with the shocks read back from the shock work
// file, records the first problem of the run in the report blocks below,
// counts every problem, and at the end of the simulation replaces the
// results of the shocked components by their exact shocks.  A problem is
// not an error of zgcshs: the driver shows the report at the end of the run
// and fails the run then.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

// The report of the check: failed (a problem was found; cleared by the
// driver at start-up), the size of the first recorded problem, and the
// number of problems found in the run.
namespace shsolcheck1 {
struct state {
  int32_t failed = 0;
  float size = 0;
  int32_t count = 0;
};
inline vx::module_state<state> st{"shsolcheck1"};
inline void reset() { st.reset(); }
}  // namespace shsolcheck1
// Five lines of 80 characters describing the first recorded problem.
namespace shsolcheck2 {
struct state {
  vx::TextArr lines{5, 80};
};
inline vx::module_state<state> st{"shsolcheck2"};
inline void reset() { st.reset(); }
}  // namespace shsolcheck2

// WHENCALLED "endmstsl", "end" or "endint" (compared whole); SWUNIT the
// shock work file's unit; KMSTSL the calculation just finished; KSINT the
// subinterval; START and LENGTH the subinterval as fractions of the whole
// simulation.  The results are MSTSOL's total of calculation KMSTSL for
// "endmstsl", ENDSOL otherwise; the closure is the shock work file's OREX
// and SHCK lists (the current kxinc1/kxinc5 lists during the accurate run
// of a simulation with complementarities, for "endmstsl").  Debug options
// 123, 139, 192, 197, 198 and 199.  Trace "ZGCSHS".
void zgcshs(std::string_view whencalled, int32_t swunit, int32_t kmstsl, int32_t ksint, double start, double length,
            vx::fstr errmes);
