// The WRITE and DISPLAY paths of the read, write and display executor: what
// zgscrs does with a WRITE or DISPLAY action once it has read its records,
// decided that it is due, found its destination, made its values reachable
// and set its argument ranges.  A due WRITE may still be left out (later
// passes, complementarity runs, the last pass of an update-mode write); a
// WRITE to a Header Array file without a long name gets a default one; text
// output gets its comment lines; then the values go to the writer of their
// type and destination.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"
#include "statements/run_values.h"
#include "statements/rwd_action.h"
#include "statements/value_writer.h"

// Carries out the WRITE or DISPLAY action A.  An error ends with the trace
// entry "ZGSCRS" made.
void zgscrs_write_display(vx::rwd_action& a, vx::run_values& rv, vx::fstr errmes);
