// The verbal description of a simulation: a few lines of free text typed at
// the terminal or given by the Command-file statement "verbal description
// = ... ;", followed by a line naming the solution method and, room
// allowing, lines naming the Command file.  The set-up writes lines 1 to
// NUMDES to the top of the Solution file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace verbal_description {

constexpr std::size_t linelen = 79;  // characters of one description line

struct state {
  vx::TextArr desc;    // DESC(1..MMDESC), lines of 79 characters
  int32_t mmdesc = 0;  // lines allocated
  int32_t numdes = 0;  // lines in use
};
inline vx::module_state<state> st{"verbal_description"};
inline void reset() { st.reset(); }

}  // namespace verbal_description

// The run's solution method as the method line states it: METHOD (its
// trailing blanks dropped), the step counts STEPS(1..NCALC) of the
// multi-step calculations, NSUBINT subintervals and the automatic-accuracy
// flag AUTOACC.
namespace vx {
struct method_line {
  std::string_view method;
  int32_t ncalc = 0;
  std::span<const int32_t> steps;
  int32_t nsubint = 1;
  int32_t autoacc = 0;
};
}  // namespace vx

// Reads the description at the terminal (or from the Stored-input file),
// one line of 79 characters at a time until a line "**end" (any letter
// case), then adds the method line.  Trace "VBDSC ".
void vbdsc(const vx::method_line& m, vx::fstr errmes);

// Takes the description from the next unconsumed "verbal description"
// statement of the Command-file store, one line per line of the Command
// file, adds the method line and the Command-file lines and lists the
// description.  No statement is "E-no verbal description"; a second one
// "E-Repeated verbal description".  Trace "BQVDCF".
void bqvdcf(int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm, vx::Arr1<int32_t>& cmst,
            const vx::Arr1<int32_t>& cmen, int32_t ncm, const vx::method_line& m, vx::fstr errmes);

// Appends to DESC(1..MMDESC), after its NUMDES lines, the method line when
// there is room, and then, when a Command file is in use and all of them
// fit, the lines "[CMF file: name]".  Trace "VBDSCE".
void vbdsce(int32_t mmdesc, int32_t& numdes, vx::TextArr& desc, const vx::method_line& m, vx::fstr errmes);
