// The report of a semantic error in an extra statement, as the statement
// routines that also serve the statement parser make it.
//
// The parser's report (zpsme2) shows the statement being parsed at its
// position in the Command-file store, counts the error and clears the
// parser's all-good flags.  The parser sits above the statements, so it
// hands its report down with the site of the statement
// (vx::statement_site::zpsme2) to the routines here that it calls.  A site
// made without it holds the report's least form: the statement shown with
// its "?" marker and the line naming a semantic error (cmsep), without the
// parser's counts and flags.
#pragma once

#include <cstdint>
#include <functional>

#include "run_frame/fixed_text.h"

namespace vx {

struct statement_site;

// The least form of the report: cmsep with the kind "sm" at the site.
void least_semantic_report(const statement_site& site, fstr errmes);

// Where the statement being parsed stands: what the report needs to show
// it, and the report itself.  The store is vxcm's.
struct statement_site {
  int32_t fromstore = 1;  // the statement is an extra statement of the store
  int32_t lineno = 0;     // line number (not used for the store)
  int32_t position = 0;   // store position of the token in question
  int32_t statement = 0;  // number of the statement in the store
  int32_t lastpos = 0;    // store position of its last character
  // Reports a semantic error at the site; ERRMES carries only failures of
  // the report itself.  The parser puts its own here.
  std::function<void(const statement_site&, fstr)> zpsme2 = least_semantic_report;
};

}  // namespace vx
