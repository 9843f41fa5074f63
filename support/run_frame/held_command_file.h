// The Command file that a run goes on from, held for as long as the run
// lives.
//
// The work file ROOT.exs (run_frame/held_files.h) keeps apart two runs that
// reach one Command file by names of one root (run.cmf, ./run.cmf,
// sub/../run.cmf, its full name).  Two names of one file (a symbolic or a
// hard link, lnk.cmf for run.cmf) have two roots and so two work files: a
// run therefore also holds the Command file itself, by a lock on an open
// descriptor of it.  The lock is the file's (its device and inode), whatever
// name reached it, and it needs no write permission, so a read-only Command
// file, or one in a read-only directory, is held all the same.  The system
// drops it when the run ends in any way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run_frame/held_files.h"
#include "run_frame/module_state.h"

namespace vxheldcmf {
struct state {
  int fd = -1;  // the Command file held, open and locked (-1: none)
  uint64_t dev = 0, ino = 0;
};
// Lets the Command file go.
void release();
inline vx::module_state<state> st{"vxheldcmf", release};
inline void reset() { st.reset(); }
}  // namespace vxheldcmf

namespace vx {

// Holds the Command file NAME for this run: held (also when this run holds
// it already), in_use when another living run holds it (by this name or
// another), failed (with ERROR) when the file cannot be opened or the
// system keeps no such locks for it.  A run holds one Command file: the one
// it goes on from (with -newcmf=, the new one once it is written).
hold_answer hold_command_file(std::string_view name, int& error);

// The file that NAME reaches when it is a symbolic link (a chain followed
// to its end), named from the current directory where it lies below it;
// "" when NAME is no symbolic link.
std::string linked_file(std::string_view name);

}  // namespace vx
