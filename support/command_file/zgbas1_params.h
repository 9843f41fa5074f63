// The Command-file parameters of module zgbas1: the values of the
// command-line words -p0= to -p9= and -newcmf=, set by the driver while it
// reads its command line and used when the Command file is copied into
// memory (zgrwcmf).  The rest of module zgbas1 lives with the parts of the
// program that use it.
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"

namespace zgbas1 {

constexpr int32_t numcmfparams = 10;  // -p0= to -p9=

// Parameter d (0 to 9): its value, whether the word was given, and the
// length of the value.
inline vx::ftext cmfparam[numcmfparams] = {vx::ftext(512), vx::ftext(512), vx::ftext(512), vx::ftext(512),
                                           vx::ftext(512), vx::ftext(512), vx::ftext(512), vx::ftext(512),
                                           vx::ftext(512), vx::ftext(512)};
inline int32_t cmfparamset[numcmfparams] = {};
inline int32_t lencmfparam[numcmfparams] = {};

// -newcmf= was given, and its value.
inline int32_t newcmfsetcommandline = 0;
inline vx::ftext newcmfnamecommandline{512};
// Set by zgrwcmf when it has written the new Command file: its name then
// replaces the Command file's name for the rest of the run.
inline int32_t newcmffilewritten = 0;

// Puts the Command-file parameters back to their state at load.
inline void reset_cmfparams() {
  for (int32_t d = 0; d < numcmfparams; ++d) {
    cmfparam[d].fill();
    cmfparamset[d] = 0;
    lencmfparam[d] = 0;
  }
  newcmfsetcommandline = 0;
  newcmfnamecommandline.fill();
  newcmffilewritten = 0;
}

}  // namespace zgbas1
