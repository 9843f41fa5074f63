// The end of every run: summaries, the final line, closing the log and the
// Report file, and the exit status (0 success, 1 error, 2 an error whose
// message begins "E2", 4 after an internal error).
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"

// The exit status that the given final ERRMES gives now.
int32_t vx_exit_status(std::string_view errmes);

// Ends the run; never returns.
[[noreturn]] void vxstop(vx::fstr errmes);
