// Module zpkxim: the stacks of the function calls inside an expression
// (name, number of arguments and type of value of each call being walked),
// and six further groups of arrays that have only their allocators here.
// Arrays that share a size form a group with one allocator; the tops are
// moved by the walker.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace zpkxim {

struct state {
  // zpafsk: the functions being called, innermost last.
  int32_t mmfsk = 0;
  vx::TextArr fnsk;  // 12 characters
  vx::Arr1<int32_t> fnnask;
  // zpafskzprwof: the same for the walker's function step, with the number
  // of arguments read so far and the type of each function's value.
  int32_t mmfskzprwof = 0;
  vx::TextArr fnskzprwof;  // 12 characters
  vx::Arr1<int32_t> fnnaskzprwof;
  vx::TextArr fnvtskzprwof;  // 1 character
  // zpafxk: the FX group.
  int32_t mmfxsk = 0;
  vx::Arr1<int32_t> fnrssk, fnlnsk;
  vx::TextArr fnvtsk;  // 1 character
  // zpakxk: the KX group.
  int32_t mmkxsk = 0;
  vx::TextArr kxvtsk;  // 1 character
  vx::Arr1<int32_t> kxrssk, kxlnsk;
  // zpagic, zpagrc, zpagin, zpagop.
  int32_t mmkxic = 0;
  vx::TextArr kxic;  // 20 characters
  int32_t mmkxrc = 0;
  vx::TextArr kxrc;  // 20 characters
  int32_t mmkxin = 0;
  vx::Arr1<int32_t> kxint;
  int32_t mmkxop = 0;
  vx::TextArr kxop;  // 2 characters

  // Entries in use on FNSK and on the three stacks of the function step.
  int32_t tpfsk = 0, tpfskzprwof = 0;
  // Set while the walker generates code.
  int32_t doingcode = 0;
};
inline vx::module_state<state> st{"zpkxim"};
inline void reset() { st.reset(); }

// The group allocators, with the protocol of zpstack's: "p" allocates with
// NEWDIM entries, "d" resizes to NEWDIM (MINDIM when NEWDIM cannot be had)
// keeping the entries that fit; after a failure the group is as it was.
// Every array of a group has the group's size.
void zpafsk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpafskzprwof(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpafxk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpakxk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpagic(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpagrc(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpagin(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpagop(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);

}  // namespace zpkxim
