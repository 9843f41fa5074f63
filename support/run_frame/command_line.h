// The command line.
//
// At start-up the program reads its command line once: vxcml joins the
// process arguments into one line, vxpcml splits it into words, takes the
// general words that the library understands (-log, -lon, -los, -sti,
// -cmf, -in=, -out=; letter case ignored) and keeps every other word, in
// order, for the driver.  The results go to vxbas1.  vxcbop then turns the
// general words into basic-option selections, or shows the basic-options
// menu when the driver asks for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

// The process arguments after the program's own name, as main received them.
namespace vxcmdarg {
struct state {
  std::vector<std::string> args;
};
inline vx::module_state<state> st{"vxcmdarg"};
inline void reset() { st.reset(); }
// Takes the arguments from main.
void set(int argc, const char* const* argv);
}  // namespace vxcmdarg

// The arguments joined into one line (1024 characters): each argument
// after a blank, in double quotes when it holds a blank.
void vxcml(vx::fstr line, vx::fstr errmes);
// Analyses the command line for a program of the given kind ("ZGPROG").
void vxpcml(std::string_view progkind, vx::fstr errmes);
// The basic-options stage of start-up: with apply set, the general words
// -sti, -cmf, -log and -lon become selections; the menu follows unless
// nomenu is set.
void vxcbop(std::string_view banner, int32_t apply, int32_t nomenu, vx::fstr errmes);
