// The driver's own command-line words.
//
// Start-up leaves every command-line word that the library does not take
// to the program (vxbas1's other words).  The driver reads them once, right
// after start-up: a word beginning "-" is split at its first "=" (the name
// before it lower-cased, the value after it), recognised, checked and
// stored; -servantK=dir makes the run a servant of a master run and names
// all its files in dir.  Any other word is refused.
#pragma once

#include <cstdint>

#include "driver/run_end.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

// Module zgcml: the driver's simulation switches from its command line,
// each with its value where it takes one.  The Command-file parameters,
// -newcmf=, the face limits (zgbas1), the debug flags (zgdebg), the
// servants asked for (zgdrv::servcml, servcount) and the servant's
// identity (mslave) are stored in their modules.
namespace zgcml {
struct state {
  int32_t si = 0, sival = 0;  // -si=n: number of subintervals
  int32_t meth = 0;           // -meth=: the solution method
  vx::ftext methval{6};
  int32_t shm = 0, nrp = 0, aa = 0;  // share LU memory, no reuse of pivots, automatic accuracy
  int32_t ap = 0;                    // -ap=r: accuracy percentage
  float apval = 0;
  int32_t af = 0, afval = 0;  // -af=n: accuracy figures
  int32_t ac = 0;             // -ac=: accuracy criterion
  vx::ftext acval{10};
  int32_t tr = 0, m28 = 0, nosim = 0, nps = 0, udc = 0;
  int32_t steps = 0;  // -steps=: the step counts
  vx::ftext stepsval{40};
  int32_t msc = 0;  // -msc=: the multi-step calculation
  vx::ftext mscval{6};
};
inline vx::module_state<state> st{"zgcml"};
inline void reset() { st.reset(); }
}  // namespace zgcml

namespace vx {
// Reads the other words of the command line (vxbas1).  Answers none when
// all is well, else the entry of the error exit by which the run stops
// (ERRMES set): e3 for a word refused, e4 for the internal errors, e2 when a
// routine called for the servant set-up failed.  The words without "-"
// that remain are moved to the front of the other words, which then count
// only them.
exit_entry read_driver_words(vx::fstr errmes);
}  // namespace vx
