// Module mslave: the master and servant state of a simulation run.  A
// servant is a process of the same program that does one multi-step
// calculation for its master; it works on its own copies of the files, in
// its own directory, under the names held here.  The state lives with the
// data model, below its first reader (the opening of the auxiliary files);
// the driver and the simulation steps set it, and the procedures that name
// and use the files are in simulation_steps/mslave.h.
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
  vx::ftext slaveswkshortname{512}, slavepwkshortname{512}, slavesbtshortname{512}, slavebcvshortname{512},
      slaveiwkshortname{512}, slaveensshortname{512}, slavepnsshortname{512};
  vx::ftext slavezgmnzworkshortname{512, "vxxxx.w5k"};
  // A master: servant k has been started and its end not yet seen (set by
  // whatever starts the servants, cleared when the end is seen), and the
  // handles of its process for the job-done query.
  vx::FixArr1<int32_t, 3> doingkmstslbyslave;
  vx::FixArr1<int32_t, 3> slaveprocesshandle, slavethreadhandle;
  // A master: the directory of servant k and the names of its files there.
  vx::TextArr slaveworkdir{3, 512};
  vx::TextArr slavesetinfofile{3, 512}, slaveslcinfofile{3, 512}, slavetopsolfile{3, 512}, slaveoutputfile{3, 512},
      slavejobinfofile{3, 512}, slavelogfile{3, 512}, slavecmffile{3, 512}, slavexsfile{3, 512}, slavextfile{3, 512};
  vx::TextArr slaveswkfile{3, 512}, slavepwkfile{3, 512}, slavesbtfile{3, 512}, slavebcvfile{3, 512},
      slaveiwkfile{3, 512}, slavepnsfile{3, 512}, slaveensfile{3, 512};
  vx::TextArr slavestopfile{3, 512}, masterstopfile{3, 512}, slavefinishedfile{3, 512}, slaverunningfile{3, 512},
      slavestandarderrorfile{3, 512};
  // Whether a servant's standard error goes to its own file, and whether
  // the master asks the job-done query while it waits (not on unix).
  int32_t createslavestandarderrorfile = 1;
  int32_t masterusesvxisjobdone = 1;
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
  // A servant's subinterval and the second subinterval value, from its job
  // file.
  int32_t thisslaveksint = 0, thisslaveksinta = 0;
  // A master's calculations done by servants: for calculation k (1..3)
  // whether a servant is to do it, and k when it does (else 0).
  vx::FixArr1<int32_t, 3> dokmstslbyslave, slavekmstsl;
};
inline vx::module_state<state> st{"mslave"};
// Puts the state back to its state at load.
inline void reset() { st.reset(); }

}  // namespace mslave
