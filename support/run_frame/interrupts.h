// What a run ended by a signal (Ctrl-C, a termination request, a hang-up,
// a write to a pipe that nothing reads any more) leaves behind.
//
// The file layer notes here every file the run creates: its temporary
// files (the staged outputs, the temporary log, the work files that the
// run removes at its end) and the others it makes.  When the run is
// interrupted, the handler removes the temporary files and every other
// file of the run that is still empty, says that the run was interrupted
// and ends the process by the same signal, so that the status is not 0.
// A closed pipe on standard output (`pilvastu ... | head -1`) ends the run
// the same way: by SIGPIPE, or, when the process was started with SIGPIPE
// ignored, where the write to standard output fails (output_closed).
// Nothing else is done in the handler: it only removes names, writes one
// line and ends.
#pragma once

#include <csignal>
#include <cstdint>
#include <string_view>

#include "run_frame/module_state.h"

namespace vxintr {

// Installs the handler for SIGINT, SIGTERM, SIGHUP and SIGPIPE (a signal
// that the process was started to ignore stays ignored).
void install();
// The file of this name was made by the run.  A temporary one is removed
// when the run is interrupted; another only when it is empty then.
void note(std::string_view name, bool temporary);
// The file of this name is no longer the run's to remove (deleted, renamed,
// or an output that has taken its name).
void forget(std::string_view name);
// While one lives, the signals that the handler takes wait: a file that is
// made and then noted is either not made yet or noted when the handler
// runs, never made and not noted.
class signals_held {
 public:
  signals_held();
  ~signals_held();
  signals_held(const signals_held&) = delete;
  signals_held& operator=(const signals_held&) = delete;

 private:
  sigset_t old_{};
};
// Removes the files as an interrupt would (without ending the process).
void remove_noted();
// Standard output is a pipe that nothing reads any more (a write failed
// with EPIPE, SIGPIPE being ignored): removes the files, says so on the
// standard error stream and ends the process with status 141 (128 +
// SIGPIPE), as the signal would.
[[noreturn]] void output_closed();
// The run has come to its normal end and begins to give its new files
// their names: from here a closed pipe on standard output no longer ends
// it (that would leave some of its outputs named and not others); what it
// still shows there is lost, and it ends as it would have.
void outputs_named();
bool past_outputs();

// Room for the names: a slot holds a name as the run gave it (relative to
// the current directory or absolute) and the device and inode of the file
// when it was noted; a file whose name does not fit, or made when every
// slot is in use, is not noted.
constexpr int slots = 128;
constexpr int name_room = 1024;
struct state {
  struct slot {
    volatile std::sig_atomic_t used = 0;
    volatile std::sig_atomic_t temporary = 0;
    volatile std::sig_atomic_t known = 0;
    uint64_t dev = 0, ino = 0;
    char name[name_room] = {};
  };
  slot files[slots];
  volatile std::sig_atomic_t named = 0;
};
inline vx::module_state<state> st{"vxintr", vx::keep_storage};
inline void reset() { st.reset(); }

}  // namespace vxintr
