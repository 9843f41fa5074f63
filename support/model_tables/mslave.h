// Module mslave: the master and servant state of a simulation run.  A
// servant is a process of the same program that does one multi-step
// calculation for its master; it works on its own copies of the files, in
// its own directory, under the names held here.  Only the servant's
// identity, its multi-step calculation, its log file and its copies of the
// auxiliary files, and the master's count of servants, are kept so far.  The
// state lives with the data model, below its first reader (the opening of
// the auxiliary files); the driver and the simulation steps set it.
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace mslave {

struct state {
  // 1 when the program runs as a servant.
  int32_t isslave = 0;
  // The servant's log file, in its directory.
  vx::ftext thisslavelogfile{512};
  // 1 when the program runs as a master, with numberslaves servants (at
  // most maxnumberslaves).
  int32_t ismaster = 0;
  int32_t numberslaves = 0, maxnumberslaves = 0;
  // The servant's stems of its Auxiliary Statement and Table files (without
  // suffix), in its directory.
  vx::ftext thisslavexsfile{512};
  vx::ftext thisslavextfile{512};
  // A servant's master's Command file, read from the servant's job file.
  vx::ftext mastercmffile{512};
  // The multi-step calculation (1 to 3) that a servant carries out.
  int32_t thisslavekmstsl = 0;
  // The servant's output files named by its master: the stem of its
  // Solution file, its SLC information file and its work files.
  vx::ftext thisslaveoutputfile{512}, thisslaveslcinfofile{512};
  vx::ftext thisslaveswkfile{512}, thisslavepwkfile{512}, thisslavesbtfile{512}, thisslaveiwkfile{512},
      thisslaveensfile{512}, thisslavepnsfile{512};
};
inline vx::module_state<state> st{"mslave"};
// Puts the state back to its state at load.
inline void reset() { st.reset(); }

}  // namespace mslave
