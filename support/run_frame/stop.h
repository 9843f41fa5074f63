// The end of every run: summaries, the final line, closing the log and the
// Report file, and the exit status (0 success, 1 error, 2 an error whose
// message begins "E2", 4 after an internal error).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run_frame/fixed_text.h"

// The exit status that the given final ERRMES gives now.
int32_t vx_exit_status(std::string_view errmes);

// The name of the log that holds what the log open on LOGUNIT holds once
// the run has stopped: for the temporary log, the log file still to be made
// when the stop makes it (vx::pending_log_made_at_stop with
// STATEMENTS_READ), else the name the temporary log is kept under (vxtlkn);
// for any other log its own name.
namespace vx {
std::string log_name_at_stop(int32_t logunit, bool statements_read);
}  // namespace vx

// Ends the run; never returns.
[[noreturn]] void vxstop(vx::fstr errmes);
