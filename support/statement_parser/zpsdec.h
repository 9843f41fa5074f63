// The statement reader's state and the flags that the parsers of the extra
// statements share, and the statement context that every parser hands on.
//
// Module zpsdec is the reader: the reading position in the Command-file
// store, a saved copy of it for look-ahead, the all-good flag of the current
// statement, the error counts and the postsim flags.  The check of the extra
// statements sets it up before the first statement and, per statement, the
// reading position behind the keyword and vxok.  pflgl, units1 and nssbfi
// are the small shared blocks of flags, units and counts beside it.
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace zpsdec {

constexpr std::size_t linelen = 255;  // a model-description line

struct state {
  // Index into vxcm cmch of the last character read.
  int32_t rdcpos = 0;
  // Line of a model-description file: never read here, stays blank.
  int32_t rdlno = 0;
  vx::ftext rdlin{linelen};
  int32_t rdlen = 0;
  // The saved position (zpssrp) and whether one is held.
  int32_t stlno = 0, stcpos = 0;
  vx::ftext stlin{linelen};
  int32_t stlen = 0;
  int32_t stok = 0;
  // The current statement has no error so far.
  int32_t vxok = 1;
  // Counts of syntax and of semantic errors.
  int32_t nsyer = 0, nsmer = 0;
  // Postsim flag given to the extra statements that follow, and the one the
  // parsers test before they accept a post-simulation object.
  char dfpostsim = 'n';
  char currentpostsim = 'n';
  int32_t rqszub = 0;
};
inline vx::module_state<state> st{"zpsdec"};
inline void reset() { st.reset(); }

}  // namespace zpsdec

// Semantic checking on (always so here), and all extra statements good so
// far (cleared by every error report).
namespace pflgl {
struct state {
  int32_t semchk = 1;
  int32_t allok = 1;
};
inline vx::module_state<state> st{"pflgl"};
inline void reset() { st.reset(); }
}  // namespace pflgl

// The units of the check: the INF file that receives every parser message
// beside the terminal, the token records of WRITE and DISPLAY statements (0:
// in memory) and the temporary element file.
namespace units1 {
struct state {
  int32_t infun = 0;
  int32_t tkunit = 0;
  int32_t el2un = 0;
};
inline vx::module_state<state> st{"units1"};
inline void reset() { st.reset(); }
}  // namespace units1

// The number of subsets that existed before the current extra statement.
namespace nssbfi {
struct state {
  int32_t nssbfi = 0;
};
inline vx::module_state<state> st{"nssbfi"};
inline void reset() { st.reset(); }
}  // namespace nssbfi

namespace vx {

// What every parser receives from its driver and hands on unchanged to the
// tokenizer and the error reports.  The store is vxcm's.
struct statement_context {
  int32_t statement = 0;  // number of the statement in the store
  int32_t lastpos = 0;    // store position of its last character (its cmen)
  int32_t extras = 1;     // an extra statement read from the store
};

}  // namespace vx
