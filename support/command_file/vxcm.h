// Module vxcm: the Command-file store.
//
// The Command file is read once at start-up.  Its lines, with the
// command-line parameters already put in, are kept in cmflines until the
// reader has turned them into checked statements; the statements are then
// kept for the whole run as characters in cmch, one statement after
// another, with the position of the first character of each statement in
// cmst and of its last character (the ";") in cmen.  A query that reads a
// statement marks it consumed by making its cmst entry negative, so that
// the start of statement i is always |cmst(i)|.
//
// Every routine that reads statements receives the store as six arguments
// in the order MMCMCH, CMCH, MMCM, CMST, CMEN, NCM.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vxcm {

constexpr std::size_t linelen = 512;  // length of one Command-file line

struct state {
  // The Command file's lines after parameter substitution.
  vx::TextArr cmflines;
  int32_t dimcmflines = 0;  // allocated number of lines
  int32_t numcmflines = 0;  // number of lines in use

  // The statements.
  vx::Arr1<char> cmch;
  int32_t mmcmch = 0;  // capacity of cmch
  vx::Arr1<int32_t> cmst;
  vx::Arr1<int32_t> cmen;
  int32_t mmcm = 0;  // capacity of cmst and cmen
  int32_t ncm = 0;   // number of stored statements
};
inline vx::module_state<state> st{"vxcm"};

// Puts the store back to its state at load (nothing allocated).
inline void reset() { st.reset(); }

// Allocates cmst and cmen with room for nstatements statements and cmch with
// room for nchars characters.  ACTION "p" is a first allocation; "d" frees
// the three arrays (which must be allocated) and allocates them again.
// Contents are not kept.
void vxalcm(std::string_view action, int32_t nstatements, int32_t nchars, vx::fstr errmes);

// Frees cmflines when allocated and allocates it with nlines blank lines.
void vxalcmfl(int32_t nlines, vx::fstr errmes);

}  // namespace vxcm
