// Module aritherror: the context of the formula being computed and of its
// first arithmetic problem, which the Arithmetic error report (zgier) shows.
// Every formula routine sets the four current-statement fields before it
// computes; they keep their values until the next one sets them.  The
// first-problem fields are set by the computing code at the first failing
// element and left alone afterwards.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace aritherror {

struct state {
  vx::ftext currentaction{120};   // what is computed: formula for coefficient "BAS"
  vx::ftext currentaction2{120};  // where it comes from: at line 168 in the ZEP file
  int32_t currentigno = 0;        // the statement number
  vx::ftext currentigtp{2};       // the statement kind, "fm" for a formula
  // The active indices at the first problem (0 to 10): names, their sets and
  // the element numbers they stood at.
  int32_t numactiveind = 0;
  vx::TextArr errorindname{10, 12};
  vx::FixArr1<int32_t, 10> errorindsetno, errorindval;
  // The operands of the failing operation: numerator, base or argument, and
  // the power.
  float errorrval1 = 0.0f, errorrval2 = 0.0f;
  // Which occurrence of its kind failed, counted from 1 in the order in
  // which the expression walker reduces the statement's operations.
  int32_t errordivno = 0, errorpowerno = 0, errorsqrtno = 0, errorlogeno = 0, errorlog10no = 0, errorlognormalno = 0,
          errorcumlognormalno = 0;
};
inline vx::module_state<state> st{"aritherror"};
inline void reset() { st.reset(); }

}  // namespace aritherror

// The Arithmetic error report (defined in arithmetic_report.cpp) for code
// IER, the statement's record group next on UNIT (for -120 the coefficient
// being updated).  Always ends with ERRMES beginning "E" and the trace begun
// at "ZGIER".  The formula routines call it for a failed division and hand
// it to the check after the formula (vxaprw2), which calls it for a fatal
// floating-point problem.
void zgier(int32_t ier, int32_t unit, vx::fstr errmes);
