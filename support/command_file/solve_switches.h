// Switches of the sparse-solve set-up that the Command-file scans read
// (zgsnz).  They are set by the driver's general options from the
// Command file ("ma48 use_original" and "share_memory" statements, the
// -shm command-line word); both are 0 at load.
#pragma once

#include <cstdint>

// zgmemwf::nzshm, the LU arrays' sharing switch, lives with the rest of the
// memory-saving state.
#include "model_tables/zgmemwf.h"

namespace zg48or {
// The original MA48 routines are in use.
inline int32_t zg48or = 0;
}  // namespace zg48or
