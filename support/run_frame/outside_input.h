// Data that come from outside the program, and the report of a file found
// damaged while they are read.
//
// A reader of a file that the user gives (a Header Array file, an auxiliary
// file, a text data file) marks what it is reading with a reading_input
// while it reads.  A check of the data that fails there is the user's
// error, not the program's: damaged_input names the file and the part of it
// being read, and the run ends with an ordinary error (never the
// internal-error box).  The same check on data that the program wrote
// itself (no reading_input in force) is a fault of the program: an internal
// error, as before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vxinput {

// What is being read from outside, the innermost last: the unit of the
// file and the part being read, in the words of a message ("header
// 'INP1'", "the statement records").
struct source {
  int32_t unit = 0;
  std::string what;
};

struct state {
  std::vector<source> reading;
};
inline vx::module_state<state> st{"vxinput"};
inline void reset() { st.reset(); }

}  // namespace vxinput

namespace vx {

// While one lives, the data read from the file on UNIT come from outside
// the program; WHAT names the part being read.
class reading_input {
 public:
  reading_input(int32_t unit, std::string what) { vxinput::st.reading.push_back({unit, std::move(what)}); }
  ~reading_input() {
    if (!vxinput::st.reading.empty()) vxinput::st.reading.pop_back();
  }
  reading_input(const reading_input&) = delete;
  reading_input& operator=(const reading_input&) = delete;
};

// Is a file from outside being read?
inline bool reading_outside_input() { return !vxinput::st.reading.empty(); }

// A check of data read from the file on UNIT failed: the file is damaged.
// The lines name the file and PART (the part of it being read, in the words
// of a message: "header 'INP1'"); ERRMES gets MESSAGE and the trace starts
// with NAME.  A user's error: the run ends with status 1.  A file that the
// run made itself (vxfiles::made_by_run) holds what the program wrote: then
// the failure is an internal error.
void damaged_file(int32_t unit, std::string_view part, fstr errmes, std::string_view message, std::string_view name);
// Only the lines of damaged_file, for an error that its check sets itself.
void say_damaged_file(int32_t unit, std::string_view part);

// A check of the data just read failed.  While a reading_input is in force
// the file is damaged: the lines name the file and what was being read,
// ERRMES gets MESSAGE and the trace starts with NAME (a user's error).
// Otherwise the data are the program's own and this is an internal error
// (vx::interr).
void damaged_input(fstr errmes, std::string_view message, std::string_view name);

}  // namespace vx
