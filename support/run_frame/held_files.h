// The work file that a run holds for as long as it lives.
//
// Two runs of one Command file in one directory cannot share the work
// files named after it (ROOT.exs for ROOT.cmf).  A run takes ROOT.exs
// before it creates, replaces or deletes any other file, and holds it with
// a lock on the open file until the process ends: the system drops the
// lock of a run that has ended in any way, a kill or a machine that lost
// power included.  The file begins with the mark given when it is taken,
// which tells a work file of these programs from a user's file of the
// same name.
//
// Taking it, a run finds one of four things:
//   - no file of the name: it makes one, marked and locked before it takes
//     the name (made under a temporary name beside it and linked to the
//     name, which fails when another run has taken the name meanwhile), so
//     that two runs started at once cannot both take it;
//   - a marked file that another living run holds locked: the run is
//     refused, and changes nothing;
//   - a marked file that no run holds (left by a run that was killed): the
//     run takes it over, locks it and goes on with it;
//   - anything else (a file without the mark, a directory, a link): the
//     user's, never written over or removed here.
// At the end of the run the file is removed when the name still reaches
// it (never another file that has taken the name).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run_frame/module_state.h"

namespace vxheld {
struct state {
  int fd = -1;       // the file held, open and locked (-1: none)
  std::string name;  // its name as the run gave it
  uint64_t dev = 0, ino = 0;
  bool refused = false;  // the run was refused because another run holds its file
};
// Lets the file held go (removed, as at the end of a run).
void release();
inline vx::module_state<state> st{"vxheld", release};
inline void reset() { st.reset(); }
}  // namespace vxheld

namespace vx {

enum class hold_answer {
  held,      // the run holds the file (made now, or taken over)
  in_use,    // another living run holds it
  not_ours,  // a file of the name that is not a work file of these programs
  failed,    // the system refused (ERROR holds its error number)
};

// Takes the work file NAME for this run, a file that begins with the
// bytes MARK (see above).  A name already held by this run answers held.
// The file held is removed if the run is interrupted.
hold_answer hold_work_file(std::string_view name, std::string_view mark, int& error);
// Does the run hold the work file NAME (the name as it was given)?
bool holds_work_file(std::string_view name);
// The descriptor of the file held (-1 when none).
int held_descriptor();
// Removes the file held when its name still reaches it, and lets it go.
void release_work_file();
// Lets the file held go and leaves it where it is (one that the run took
// over from a killed run stays as it was found).
void let_go_work_file();
// The run is refused because another run holds its work file: it leaves
// no file behind (not even its temporary log).
void refused_for_another_run();
bool refused_for_another_run_seen();
// Locks the open file FD as the work file held is locked (false, with
// ERROR, when it cannot be: EAGAIN when another holds it).
bool lock_held_way(int fd, int& error);

}  // namespace vx
