// READ, WRITE and DISPLAY statements: the executor zgscrs reads each
// action's record group, decides whether the action is due in this pass,
// finds the data file or terminal it reads from or writes to, makes the
// object's values reachable (straight in the coefficient store's array, or
// staged in RCMEM or ICMEM), and carries out READs from Header Array files
// (with check-on-read), text files and the terminal.  WRITEs and DISPLAYs
// go on in zgscrs_write_display.
#pragma once

#include <cstdint>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"
#include "statements/run_values.h"
#include "statements/rwd_action.h"
#include "statements/value_writer.h"
#include "statements/write_display_paths.h"

// Carries out NACT actions from the statement file RV.axsun (none for NACT
// below 1).  CALLER "zg" is a generated program, "kx" the interpreter, whose
// coefficients live in the coefficient memories.  RV's current files change
// as the actions need; RV.iswr and RV.wrstno tell whether the last action
// was a WRITE and its statement number.  The first error ends the call (the
// actions after it are not attempted).  Trace "ZGSCRS".
void zgscrs(std::string_view caller, int32_t nact, vx::run_values& rv, vx::fstr errmes);

namespace zgscrs_links {

// The restore of a coefficient's values from its updated values in a later
// pass (CSIUFM "y"): zgutca.
using restore_fn = void (*)(std::string_view caller, int32_t csno, int32_t usearginfo, const ha::dims7& argsetno,
                            const ha::dims7& eltno, int32_t skippostsimsubsets, int32_t subsetcount, vx::fstr errmes);

// The WRITE and DISPLAY paths, where zgscrs hands those actions on.
using write_fn = void (*)(vx::rwd_action& a, vx::run_values& rv, vx::fstr errmes);

// The library's own, unless a test puts a recorder in their place.
struct state {
  restore_fn zgutca = ::zgutca;
  write_fn write_display = zgscrs_write_display;
};
inline vx::module_state<state> st{"zgscrs_links"};
inline void reset() { st.reset(); }

}  // namespace zgscrs_links
