// Header Array files found damaged while they are read.
//
// A check of what a Header Array file holds (a record count out of step, an
// extent that the data do not fill, a block outside its array) that fails
// is the user's error, never the program's: the file is named with the
// header being read, and the run ends with an ordinary error.  The header
// search records the header it has found on each unit, so that a reader
// deep in the data records can name it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace hafound {

// The header last found on each unit, with the name of the file it was
// found on (a unit opened on another file since has no header known).
struct state {
  struct found {
    std::string file, header;
  };
  std::map<int32_t, found> on_unit;
};
inline vx::module_state<state> st{"hafound"};
inline void reset() { st.reset(); }

}  // namespace hafound

namespace ha {

// The header search has found HEADER on UNIT.
void found_header(int32_t unit, std::string_view header);
// The header last found on UNIT ("" when none is known for its file).
std::string header_on(int32_t unit);
// The Header Array file on UNIT is damaged: the lines name the file and the
// header being read, ERRMES gets MESSAGE and the trace starts with NAME.
void damaged(int32_t unit, vx::fstr errmes, std::string_view message, std::string_view name);
// Only the lines of damaged, for an error that its check sets itself.
void say_damaged(int32_t unit);

}  // namespace ha
