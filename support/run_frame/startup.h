// Program start-up: vxstrt is the first library routine a program calls.  It
// puts the run-control state into its start values, records the start date
// and time, begins the unit pool, opens the temporary log, reads the command
// line, runs the basic options when asked, and prints the opening lines:
// the banner and release lines, the current directory and the program's
// path, the compiler line and the operating system.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"
#include "run_frame/platform.h"

// Where vxpncd asks for the current directory and the program's path: the
// operating-system services unless a test puts others in place.
namespace vxstart {
struct state {
  std::function<void(vx::fstr, int32_t&)> getcurrentdirectory = vxjobs::vxgetcurrentdirectory;
  std::function<void(vx::fstr, int32_t&, int32_t&)> getprogrampathname = vxjobs::vxgetprogrampathname;
};
inline vx::module_state<state> st{"vxstart"};
// Puts the operating-system services back in place.
inline void reset() { st.reset(); }
}  // namespace vxstart

// Starts a run.  banner: the program's banner (70 characters); years: the
// years of the makers' notice, printed when notice is not 0; basicopts not
// 0 asks for the basic-options menu; progkind names the kind of program
// ("ZGPROG"); version is the program version integer.
void vxstrt(std::string_view banner, std::string_view years, int32_t notice, int32_t basicopts,
            std::string_view progkind, int32_t version, vx::fstr errmes);
// The banner and the release lines.
void echprv(std::string_view banner, vx::fstr errmes);
// The compiler version text of this build, cut or padded to the text.
void vxccver(vx::fstr version, vx::fstr errmes);
// The operating-system lines.
void vxeopsys(vx::fstr errmes);
// Finds and prints the current directory and the program's full path.
void vxpncd(vx::fstr errmes);

namespace vx {
// The name of a Windows version by its platform, major and minor numbers
// (empty when it has none).
std::string_view windows_name(int32_t platform, int32_t major, int32_t minor);
}  // namespace vx
