// The report of a semantic error in an extra statement, as the statement
// routines that also serve the statement parser make it.
//
// The parser's report (zpsme2) shows the statement being parsed at its
// position in the Command-file store, counts the error and clears the
// parser's all-good flags.  The parser sits above the statements, so the
// routines here reach its report through a hook, zpsem::st.zpsme2, which
// the parser puts in place before it checks the extra statements.  Until it
// does, the hook holds the report's least form: the statement shown with
// its "?" marker and the line naming a semantic error (cmsep), without the
// parser's counts and flags.
#pragma once

#include <cstdint>
#include <functional>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vx {

// Where the statement being parsed stands: what the report needs to show
// it.  The store itself is vxcm's.
struct statement_site {
  int32_t fromstore = 1;  // the statement is an extra statement of the store
  int32_t lineno = 0;     // line number (not used for the store)
  int32_t position = 0;   // store position of the token in question
  int32_t statement = 0;  // number of the statement in the store
  int32_t lastpos = 0;    // store position of its last character
};

// The least form of the report: cmsep with the kind "sm" at the site.
void least_semantic_report(const statement_site& site, fstr errmes);

}  // namespace vx

namespace zpsem {
struct state {
  // Reports a semantic error at the site; ERRMES carries only failures of
  // the report itself.
  std::function<void(const vx::statement_site&, vx::fstr)> zpsme2 = vx::least_semantic_report;
};
inline vx::module_state<state> st{"zpsem"};
// Puts the least form back in place.
inline void reset() { st.reset(); }
}  // namespace zpsem
