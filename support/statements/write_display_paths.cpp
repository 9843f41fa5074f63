#include "statements/write_display_paths.h"

#include "run_frame/errors.h"

void zgscrs_write_display(vx::rwd_action&, vx::run_values&, vx::fstr errmes) {
  // The writers of these paths are not part of the library yet.
  vx::interr(errmes, "E-WRITE and DISPLAY not available", "ZGSCRS");
}
