// Module kxcomp: the complementarities of the loaded model.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace kxcomp {

inline int32_t mmncp = 0, numcp = 0;
// 11 integers per complementarity: cpint(i, c).
inline vx::Arr2<int32_t> cpint;
// 2 reals per complementarity: cpreal(2 * (c - 1) + i), i = 1, 2.
inline vx::Arr1<float> cpreal;
inline vx::TextArr cpchar;
inline vx::Arr1<float> cpeactol, cpbactol;
// Owned by the complementarity processing, which allocates it.
inline int32_t dcpcst = 0;
inline vx::Arr1<int32_t> cpcst;

void reset();

// The complementarity tables for N complementarities. "p" allocates, "d"
// frees and allocates anew (contents lost).
void zgalcp(std::string_view action, int32_t n, vx::fstr errmes);

}  // namespace kxcomp
