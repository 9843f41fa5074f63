// The text of one component's arguments: the element names (or positions)
// of its arguments, such as (usa,food).  It names the element an index
// stands at in the report of an arithmetic error in a formula, and the
// arguments of a component of a variable or coefficient in the simulation
// set-up, which builds on it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Writes into OUT the arguments of NARG (at most MAXARG, location "E 1
// 110") elements: argument i is element ARGPOS(i) of set SETNO(i).  When
// the set's element status STELST is "k" the element's name is written
// (STEL from ELAD of the set on; names of at least 12 characters, location
// "E 1 120"; the first 12 characters up to the last non-blank), with QUOTE
// not 0 between double quotes; otherwise the position's digits.  SEP is
// written whole between arguments; two or more arguments stand in
// parentheses, one stands bare, and none gives "1".  OUTLEN is the length
// written.  Every piece is checked for room: "E-CHAR too short" (no box)
// when OUT cannot hold it.  A set number or element address outside the
// tables is an internal error.  Trace "VXATC2".
void vxatc2(int32_t narg, int32_t maxarg, std::span<const int32_t> argpos, std::span<const int32_t> setno,
            const vx::TextArr& stelst, const vx::Arr1<int32_t>& elad, const vx::TextArr& stel, std::string_view sep,
            int32_t quote, vx::fstr out, int32_t& outlen, vx::fstr errmes);
