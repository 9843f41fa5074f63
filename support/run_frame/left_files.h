// The list of the files that a run of a Command file makes, so that what a
// killed run leaves does not pile up.
//
// A run killed outright (SIGKILL, a machine that lost power) removes
// nothing: its staged outputs, the files of its temporary names and its
// work files stay, and each later run that finds a name taken picks
// another, until no free name is left.  So a run of a Command file keeps
// beside the Command file's work file (ROOT.exs, run_frame/held_files.h)
// the list ROOT.exl of every file that it makes (each name, device, inode
// and, where the file system tells it, time of birth) and of each that is
// no longer its own (deleted, renamed, an output that took its name).  It
// takes the list just before the work file, and gives it up when it does
// not get the work file.  The list begins with a mark, appears under its
// name only with the mark in it and is held with a lock while the run
// lives; the run removes it at its end, and the interrupt handler with the
// run's other files.
//
// The next run finds a killed run's list unlocked and does what the
// killed run's interrupt handler would have done: it removes the temporary
// files and work files that the list names, and the other files named
// there that are still empty, each only while its name still reaches the
// very file listed.  No living run can be using them: a run holds its list
// until it ends.  A file of the list's name without the mark (the user's)
// is left as it is, and the run keeps no list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run_frame/module_state.h"

namespace vxleft {
struct state {
  int fd = -1;       // the list, open for appending and locked (-1: none)
  std::string name;  // its name as the run gave it
  std::string key;   // its absolute name
  uint64_t dev = 0, ino = 0;
};
// Removes the list (when its name still reaches it) and lets it go.
void release();
inline vx::module_state<state> st{"vxleft", release};
inline void reset() { st.reset(); }

// The file of this name was made by the run (TEMPORARY: one that it removes
// itself), or is no longer the run's: written to the list while there is
// one (the interrupt layer tells every file it notes and forgets).
void noted(std::string_view name, bool temporary);
void forgotten(std::string_view name);
}  // namespace vxleft

namespace vx {
// The list of the run's files beside the work file HELD that the run takes
// next (ROOT.exl for ROOT.exs): what a killed run's list there names is
// removed as described above (not HELD itself), and the list is the run's
// from now on, beginning with the files that the run has made so far.
// Nothing is done where no list can be kept (a list that another living
// run holds, a file of the name that is not such a list, a directory
// without room).
void keep_file_list(std::string_view held);
// The name of the list kept beside the work file HELD.
std::string file_list_name(std::string_view held);
}  // namespace vx
