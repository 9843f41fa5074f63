// The terminal: one replaceable sink for standard output, one for the
// standard error stream and one replaceable source for standard input.
// Every line the programs show goes through vxterm::st.out; every answer read
// from the terminal comes from vxterm::st.in.  Tests put their own sink and
// source in place to capture output and feed answers in-process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run_frame/module_state.h"

namespace vxterm {

class sink {
 public:
  virtual ~sink() = default;
  // Writes one line and its line end.  Returns 0, or an I/O status > 0.
  virtual int32_t write_line(std::string_view line) = 0;
};

class source {
 public:
  virtual ~source() = default;
  // Reads one line without its line end.  Returns 0, -1 at end of input,
  // or an I/O status > 0.
  virtual int32_t read_line(std::string& line) = 0;
};

// The process's own streams.
sink& stdout_sink();
sink& stderr_sink();
source& stdin_source();

struct state {
  sink* out = &stdout_sink();    // standard output
  sink* err = &stderr_sink();    // standard error stream
  source* in = &stdin_source();  // standard input
};
inline vx::module_state<state> st{"vxterm"};
// Puts the process's own streams back in place.
inline void reset() { st.reset(); }

// Convenience for writers: the current sinks, never null.
sink& terminal_out();
sink& terminal_err();
source& terminal_in();

// At the run's normal end, before its new files take their names: what it
// has shown goes out, so that a pipe on standard output that was closed
// ends the run before any output is named; a pipe closed after that does
// not (vxintr::outputs_named).
void flush_before_naming();

}  // namespace vxterm
