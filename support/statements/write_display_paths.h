// The WRITE and DISPLAY paths of the read, write and display executor: what
// zgscrs does with a WRITE or DISPLAY action once it has read its records,
// decided that it is due, found its destination, made its values reachable
// and set its argument ranges.
#pragma once

#include "run_frame/fixed_text.h"
#include "statements/run_values.h"
#include "statements/rwd_action.h"

// Carries out the WRITE or DISPLAY action A.  An error ends with the trace
// entry "ZGSCRS" already made.
void zgscrs_write_display(vx::rwd_action& a, vx::run_values& rv, vx::fstr errmes);
