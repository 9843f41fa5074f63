// The servant's files that the driver's ends and its command-line words
// need: least forms, which give the servant its work files' short names,
// create its Running and Finished files and its Master Stop file, and let a
// master remove a servant's directory.  The simulation side's own forms
// (their contents, the servant's protocol) replace them.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

namespace mslave {
// The short names of the servant's work files (SWK, PWK, SBT, BCV, IWK, ENS,
// PNS) in mslave.
void slaveshortnames(vx::fstr errmes);
// Creates the servant's Running file (mslave's thisslaverunningfile).
void writeslaverunningfile(vx::fstr errmes);
// Creates the servant's Finished file (thisslavefinishedfile).
void writeslavefinishedfile(vx::fstr errmes);
// Deletes every file of servant k's directory (mslave's slaveworkdir(k)),
// then the directory; names never reach a shell.
void masterdeleteslaveworkfiles(int32_t k, vx::fstr errmes);
}  // namespace mslave

// The servant's Master Stop file, telling its master why it stopped
// ("fatal").
void zgcmsf(std::string_view reason, vx::fstr errmes);
