/*
 * Reports arithmetic errors with one fixed message, whatever the integer arguments.
 */
#include "run_frame/pending_services.h"

#include "run_frame/errors.h"

void zgier(int32_t, int32_t, vx::fstr errmes) { vx::fail(errmes, "E-Arithmetic error", "ZGIER"); }
