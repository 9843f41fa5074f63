// Operating-system services: the program's path, the current directory,
// existence of files and directories, environment variables, sleeping, the
// processor count and physical memory, directories and shell commands.
//
// Results that can fail come back as a success flag (1 or 0) with blank
// texts or -1 values; only vxgetenv, getvxdir and vxadqn1 set ERRMES, and
// only for out-arguments too short (an internal error).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vxjobs {

struct state {
  // Test only: when set, vxsleep hands its milliseconds to this instead of
  // pausing, so that a test of a polling loop spends no real time and can
  // change the files polled between two looks.
  std::function<void(int32_t)> sleep_hook;
};
inline vx::module_state<state> st{"vxjobs"};
inline void reset() { st.reset(); }

// The memory-status record.
struct memstatus {
  int64_t total_physical = 0;      // bytes
  int64_t available_physical = 0;  // bytes
};

// The operating system's version numbers (the kernel release major.minor.
// patch; platform id 0); all -1 and success 0 when they cannot be had.
void vxosversion(int32_t& platform, int32_t& major, int32_t& minor, int32_t& build, int32_t& success);
void mem_stat(memstatus& m);
// The most memory in bytes that one allocation of this process can have:
// the physical memory, and the address-space and data limits of the
// process where they are set (-1 when none of them is known).
int64_t memory_limit();
// Total physical memory in bytes (at most the largest 4-byte integer).
void vxgetphysicalram(int32_t& bytes);
// The value of an environment variable through 513-character buffers.
void vxgetenvwin32(std::string_view name, vx::fstr value, int32_t& length, int32_t& success);
// Pauses for whole seconds: milliseconds / 1000, rounded toward zero (or
// calls st.sleep_hook when a test has set it).
void vxsleep(int32_t milliseconds);
int32_t winexecwait();
void vxisjobdone(int32_t id1, int32_t id2, int32_t wait, int32_t& done);
// Runs the command with " &" appended; both identifiers 0.  Returns 0, or -1
// on failure.
int32_t vxlaunchjob(std::string_view command, int32_t unused1, int32_t unused2, int32_t& id1, int32_t& id2);
// The full path of the running program.
void vxgetprogrampathname(vx::fstr path, int32_t& success, int32_t& status);
void vxgetcurrentdirectory(vx::fstr directory, int32_t& success);
// Is the name (up to its significant length) a directory?
void vxdirexists(std::string_view name, int32_t& success, int32_t& exists);
// Is the name (up to its significant length) an existing file that is not a
// directory?
void vxfileexists(std::string_view name, int32_t& success, int32_t& exists, vx::fstr errmes);
int32_t getnumlogicalproc();

}  // namespace vxjobs

// The value of an environment variable: leading blanks kept, trailing blanks
// dropped, cut to the value's length less 2; blank with length 1 when the
// variable is unset or blank.
void vxgetenv(std::string_view name, vx::fstr value, int32_t& length, vx::fstr errmes);
// The product directory (environment variable VXDIR), found once and kept.
void getvxdir(vx::fstr directory, int32_t& length, vx::fstr errmes);
// Makes a directory (an existing one, or one that cannot be made, is not
// reported).
void vxmkdir(std::string_view directory, vx::fstr errmes);
// Runs a shell command after writing out every open file; returns its exit
// status.  Never built from file names: files are made and removed through
// the file layer and std::filesystem.
int32_t vxsyst(std::string_view command, vx::fstr errmes);
// The name in double quotes when it holds a blank, else unchanged.
void vxadqn1(std::string_view name, vx::fstr quoted, vx::fstr errmes);
