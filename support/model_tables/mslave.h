// Module mslave: the master and servant state of a simulation run.  A
// servant is a process of the same program that does one multi-step
// calculation for its master; it works on its own copies of the files, in
// its own directory, under the names held here.  Only the servant's
// identity and its copies of the auxiliary files are kept so far.  The
// state lives with the data model, below its first reader (the opening of
// the auxiliary files); the driver and the simulation steps set it.
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"

namespace mslave {

// 1 when the program runs as a servant.
inline int32_t isslave = 0;
// The servant's stems of its Auxiliary Statement and Table files (without
// suffix), in its directory.
inline vx::ftext thisslavexsfile{512};
inline vx::ftext thisslavextfile{512};

// Puts the state back to its state at load.
inline void reset() {
  isslave = 0;
  thisslavexsfile.fill();
  thisslavextfile.fill();
}

}  // namespace mslave
