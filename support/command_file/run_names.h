// The run's Command file and the root of its name.  The command line gives
// the name (vxpcml, into vxbas1), the options stage may choose it at the
// terminal or write a new Command file, and a servant takes the one its
// master gave it; once those steps are done the run sequence makes this
// value, once, and hands it on to the steps that read the Command file or
// name files after it (the general options, the output files, the data
// files).  The log file's name is not in it: it is read only where it is
// chosen and opened.
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"

namespace vx {

struct run_names {
  vx::ftext cmf{512};   // the Command file; blank without one
  vx::ftext root{512};  // the Command file's name less ".cmf"; blank when it does not end so
  int32_t rootlen = 0;  // the significant length of root
  int32_t endscmf = 0;  // the Command file's name ends in ".cmf"
};

// The Command file as the command line and the options stage have settled
// it, with the root of its name (zgcmrt2).
void settle_run_names(run_names& names, vx::fstr errmes);

}  // namespace vx
