// Module zgsmvl: values of set mappings stored at run time.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace zgsmvl {

struct state {
  // Entries 1..tpsmvl of stmval are in use.
  int32_t dsmval = 0, tpsmvl = 0;
  vx::Arr1<int32_t> stmval;
};
inline vx::module_state<state> st{"zgsmvl"};
inline void reset() { st.reset(); }

// "p": STMVAL for N entries. "d": grows STMVAL to N entries when it is
// smaller, keeping the entries in use. Any other letter does nothing.
void allsmv(std::string_view action, int32_t n, vx::fstr errmes);

}  // namespace zgsmvl
