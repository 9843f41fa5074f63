// The terminal: one replaceable sink for standard output, one for the
// standard error stream and one replaceable source for standard input.
// Every line the programs show goes through vxterm::out; every answer read
// from the terminal comes from vxterm::in.  Tests put their own sink and
// source in place to capture output and feed answers in-process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

inline sink* out = nullptr;   // standard output (set by reset)
inline sink* err = nullptr;   // standard error stream
inline source* in = nullptr;  // standard input

// Puts the process's own streams back in place.
void reset();

// Convenience for writers: the current sinks, never null.
sink& terminal_out();
sink& terminal_err();
source& terminal_in();

}  // namespace vxterm
