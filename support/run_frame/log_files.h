// The temporary log, the Report file and appending text files.
//
// From start-up a temporary log (a free temporary name with the suffix of
// file kind "log") receives everything shown on the terminal.  When the run
// names a log file its lines are copied there (vxplog) and the temporary log
// is deleted; when it names none the temporary log is deleted (vxtlg) unless
// it is to be kept.  The Report file, when asked for, receives lines of a
// key, " = " and a value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vxtlogn {
// The temporary log that vxtlog opened: its unit and name (a run that stops
// while its log is still this file keeps it under a name of its own).
struct state {
  int32_t unit = 0;
  std::string name;
};
inline vx::module_state<state> st{"vxtlogn"};
inline void reset() { st.reset(); }
}  // namespace vxtlogn

// Opens the temporary log, logs to it in mode "b" and writes its heading.
// It is a working file of the run (removed if the run is interrupted).
void vxtlog(std::string_view banner, vx::fstr errmes);
// Copies the temporary log into the real log open on realunit and deletes
// it; logging stops until the caller starts it on the real log.
void vxplog(int32_t realunit, vx::fstr errmes);
// When no log file is named: ends the temporary log (deleting it unless
// keep is set) and clears active; then notes the log in the Report file.
void vxtlg(int32_t& active, int32_t keep, vx::fstr errmes);
// "Log file = " and the log's name to the Report file, when both are open.
void vxlfrp(vx::fstr errmes);
// The label, " = " and the name of the file on unit to the Report file.
void vxfnrp(std::string_view label, int32_t unit, vx::fstr errmes);
// Appends the lines of the text file fname to the file open on target.
void vxaptf(int32_t target, std::string_view fname, vx::fstr errmes);
// Is the log open on UNIT the temporary log?
bool vxtlis(int32_t unit);
// The name under which a run that stops while its log is the temporary log
// keeps that log: the program's name (PROGRAM, its directory and suffix
// left out) and "-stopped.log", in the current directory; the next such
// run of the program replaces it.
std::string vxtlkn(std::string_view program);
