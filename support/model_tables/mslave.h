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

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace mslave {

struct state {
  // 1 when the program runs as a servant.
  int32_t isslave = 0;
  // The servant's multi-step calculation (2 or 3) and its directory, both
  // from its command-line word -servantK=dir.
  int32_t thisslavekmstsl = 0;
  vx::ftext thisslaveworkdir{512};
  // The servant's files in its directory: its Running and Finished files,
  // what it reads from its master (SLC information, top of the Solution
  // file, job, Command file) and what it writes (output, stop files), its
  // work files and their short names.
  vx::ftext thisslaverunningfile{512}, thisslavefinishedfile{512}, thisslaveslcinfofile{512}, thisslavetopsolfile{512},
      thisslaveoutputfile{512}, thisslavejobinfofile{512}, thisslavecmffile{512};
  vx::ftext thisslaveswkfile{512}, thisslavepwkfile{512}, thisslavesbtfile{512}, thisslavebcvfile{512},
      thisslaveiwkfile{512}, thisslaveensfile{512}, thisslavepnsfile{512};
  vx::ftext thisslave_slavestopfile{512}, thisslave_masterstopfile{512};
  vx::ftext slaveswkshortname{12}, slavepwkshortname{12}, slavesbtshortname{12}, slavebcvshortname{12},
      slaveiwkshortname{12}, slaveensshortname{12}, slavepnsshortname{12};
  vx::ftext slavezgmnzworkshortname{12, "vxxxx.w5k"};
  // A master: which of the multi-step calculations 1 to 3 a servant did,
  // and the directory of the servant of each.
  vx::FixArr1<int32_t, 3> doingkmstslbyslave;
  vx::TextArr slaveworkdir{3, 512};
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
  // A servant's subinterval.
  int32_t thisslaveksint = 0;
  // A master's calculations done by servants: for calculation k (1..3)
  // whether a servant is to do it, and k when it does (else 0).
  vx::FixArr1<int32_t, 3> dokmstslbyslave, slavekmstsl;
};
inline vx::module_state<state> st{"mslave"};
// Puts the state back to its state at load.
inline void reset() { st.reset(); }

}  // namespace mslave
