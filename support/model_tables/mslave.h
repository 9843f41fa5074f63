// Module mslave: the master and servant state of a simulation run.  A
// servant is a process of the same program that does one multi-step
// calculation for its master; it works on its own copies of the files, in
// its own directory, under the names held here.  Only the servant's
// identity, its log file and its copies of the auxiliary files, and the
// master's count of servants, are kept so far.  The
// state lives with the data model, below its first reader (the opening of
// the auxiliary files); the driver and the simulation steps set it.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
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
  // A servant's Slave Set file: the sets, elements and subset maps that its
  // master worked out, read in the servant's preliminary pass.
  vx::ftext thisslavesetinfofile{512};
  // A servant's calculation and subinterval, and its directory.
  int32_t thisslavekmstsl = 0, thisslaveksint = 0;
  vx::ftext thisslaveworkdir{512};
  // A master's calculations done by servants: for calculation k (1..3)
  // whether a servant does it, and k when it does (else 0); the servants'
  // directories.
  vx::FixArr1<int32_t, 3> dokmstslbyslave, slavekmstsl;
  vx::TextArr slaveworkdir{3, 512};
};
inline vx::module_state<state> st{"mslave"};
// Puts the state back to its state at load.
inline void reset() { st.reset(); }

}  // namespace mslave
