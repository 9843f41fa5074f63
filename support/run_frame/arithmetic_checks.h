// Arithmetic-problem checks.
//
// Floating-point problems (overflow, division by zero, invalid operation)
// are read from the processor's sticky status flags, which gather every
// problem since they were last cleared; integer overflow is recorded by the
// overflow-detecting operations vxintop and vxrintop in the sticky flag
// vxbas1::st.intarithproblem.  A generated formula calls vxaprw before it
// computes (problems left over from earlier work are reported and the flags
// cleared) and vxaprw2 after it.  By default a problem is fatal; with
// vxbas1::st.arithmeticproblemfatal 0 it is a counted warning, and only the
// first 20 of a run are shown.
#pragma once

#include <cfenv>
#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

// Access to the floating-point status flags.  The six low bits of a status
// value are those of the processor's control and status register: bit 0
// invalid operation, bit 1 denormal operand, bit 2 division by zero, bit 3
// overflow, bit 4 underflow, bit 5 inexact result.  They are read and
// written through <cfenv>, which reaches the same flags (the denormal flag
// is not exposed there and always reads 0).
namespace mxcsr {
// Clears the processor's status flags.
void clear_flags();

struct state {
  int32_t mxcsr_allocated = 0;
};
inline vx::module_state<state> st{"mxcsr", clear_flags};
// Back to the state at load; also clears the processor's status flags.
inline void reset() { st.reset(); }

// Makes the two register operations ready, once per run.
void mxcsr_init();
// The status flags, as the six low bits.
int32_t stmxcsr();
// Sets the status flags to the six low bits of value (the other bits are
// ignored: no part of the system changes the exception masks or rounding).
void ldmxcsr(int32_t value);
}  // namespace mxcsr

namespace vx {
// Puts the floating-point status flags back, when it goes out of scope, as
// they were when it was made: the work in its scope (a display's sums and
// layout, for instance) then leaves the run's arithmetic-problem state as
// it found it, and what that work raises is no problem of a formula.
class kept_status_flags {
 public:
  kept_status_flags() { std::fegetexceptflag(&saved_, FE_ALL_EXCEPT); }
  ~kept_status_flags() { std::fesetexceptflag(&saved_, FE_ALL_EXCEPT); }
  kept_status_flags(const kept_status_flags&) = delete;
  kept_status_flags& operator=(const kept_status_flags&) = delete;

 private:
  std::fexcept_t saved_{};
};
}  // namespace vx

// Reads the floating-point status flags and describes the problems among
// them in text (" arithmetic overflow, division by zero, invalid
// operation"); with clear not 0 the six flags are cleared.  Underflow,
// denormal and inexact results are no problem.  Never changes ERRMES.
void vxaprb(int32_t clear, int32_t& found, vx::fstr text, vx::fstr errmes);

namespace vx {
// The Arithmetic error report of a formula that a fatal problem after it
// calls for: the report for code IER of the statement whose records stand
// next on UNIT, which ends with ERRMES beginning "E".  A formula's caller
// hands in the statement records' zgier (statement_records/aritherror.h).
using formula_report = void (*)(int32_t ier, int32_t unit, vx::fstr errmes);
}  // namespace vx

// The common check: reads and clears the flags, adds a pending integer
// overflow, counts and reports a problem.  report not null: the caller is a
// formula, and a fatal problem is reported by it with code -100 and unit
// (or, with completion not 0, -120 and unit2); null: an ordinary check.
// makeerror 0: a fatal problem is only reported and foundfatal set, ERRMES
// stays as it was.
void vxapw3(vx::formula_report report, int32_t unit, int32_t completion, int32_t unit2, std::string_view where,
            std::string_view where2, int32_t makeerror, int32_t& foundfatal, vx::fstr errmes);
// The check before a formula or other computation.
void vxaprw(std::string_view where, std::string_view where2, vx::fstr errmes);
// The check after a formula, whose Arithmetic error report is REPORT.
void vxaprw2(vx::formula_report report, int32_t unit, int32_t completion, int32_t unit2, std::string_view where,
             std::string_view where2, vx::fstr errmes);
// The check for callers that decide themselves what a fatal problem means.
void vxapw2(std::string_view where, std::string_view where2, int32_t makeerror, int32_t& foundfatal, vx::fstr errmes);

// i op j for op "+", "-", "*" or "^" in 32-bit integers; on overflow (and
// while vxbas1::st.intarithproblem is set) 1, with the flag set.
int32_t vxintop(std::string_view op, int32_t i, int32_t j);
// x op j for op "+", "-", "*" or "^", truncated toward zero to an integer;
// on overflow (and while vxbas1::st.intarithproblem is set) 1, with the flag
// set.  Any other operator is an internal error.
int32_t vxrintop(std::string_view op, float x, int32_t j, vx::fstr errmes);
