// The message engine and terminal output.
//
// A message is up to three format parts with the directives %i, %r, %s and
// %t and the escapes \n \f \t \b \x \% \\ ; the engine fills the directives,
// wraps the text at the width of each destination and hands every finished
// line to the checked line writer vxtow.  Destinations: "t" terminal (and the
// log as the log mode says), "f" file unit, "u" terminal when the unit is 0
// else the file unit, "b" both.  Line format kinds: "x" one leading blank,
// "a" as is.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vxmsg {
struct state {
  // Control characters replaced by "?" in terminal output since the current
  // message began.
  int32_t vxtoxx = 0;
};
inline vx::module_state<state> st{"vxmsg"};
inline void reset() { st.reset(); }
}  // namespace vxmsg

void vxtog(std::string_view dest, int32_t unit, std::string_view f1, std::string_view f2, std::string_view f3,
           std::string_view t1, std::string_view t2, std::string_view t3, int32_t i1, int32_t i2, float r1, float r2,
           vx::fstr errmes);

void vxto(std::string_view fmt, vx::fstr errmes);
void vxto1(std::string_view fmt, std::string_view text, int32_t i, vx::fstr errmes);
void vxto2(std::string_view f1, std::string_view f2, std::string_view t1, std::string_view t2, int32_t i1, int32_t i2,
           vx::fstr errmes);
void vxto2r(std::string_view f1, std::string_view f2, std::string_view t1, std::string_view t2, float r1, float r2,
            vx::fstr errmes);
void vxto2rb(std::string_view f1, std::string_view f2, float r1, float r2, vx::fstr errmes);
void vxto2i(std::string_view f1, std::string_view f2, int32_t i1, int32_t i2, vx::fstr errmes);
void vxto2c(std::string_view f1, std::string_view f2, std::string_view t1, std::string_view t2, vx::fstr errmes);
void vxtol(std::string_view name, int32_t value, vx::fstr errmes);
void vxtoac(std::string_view dest, int32_t unit, int32_t size, const vx::TextArr& lines, int32_t first, int32_t count,
            vx::fstr errmes);

namespace vx {
// Writes LINE to the file on UNIT as one line, exactly as the message engine
// writes vxtog("u", unit, "%t", "\\x", "\\x", line, ...): its trailing
// blanks dropped, checked against the unit's width, a failed write reported
// the same way.  It goes straight to the file, without the engine, and
// answers true, when the line fits the unit's width and the unit has a
// file; otherwise (the terminal, a line to be broken, no file, ERRMES
// already an error, an empty line) it does nothing and answers false.
bool direct_line(int32_t unit, std::string_view line, vx::fstr errmes);
// direct_line, or else vxtog("u", unit, "%t", ...) with the line.
void put_line(int32_t unit, std::string_view line, vx::fstr errmes);
}  // namespace vx

// Checked and unchecked line writers.
void vxtow(std::string_view dest, int32_t unit, std::string_view kind, std::string_view line, vx::fstr errmes);
void vxtowe(std::string_view dest, int32_t unit, std::string_view kind, std::string_view line);

// The full name of a relative name in a directory (through vxflpn).
void vxflfn(std::string_view directory, std::string_view relative, vx::fstr full, vx::fstr errmes);

// The unit's width from the unit pool.
void vxwide(int32_t unit, int32_t& width, vx::fstr errmes);
// "at hh:mm:ss on dd-MON-yyyy" into a text of at least 40 characters.
void vxtdc(vx::fstr stamp, vx::fstr errmes);
