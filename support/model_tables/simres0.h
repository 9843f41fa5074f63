// Module simres0: the simulation results of the variables; variable j from
// kxinc1::vcwkst(j) on.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace simres0 {

inline int32_t dsmres = 0;
inline vx::Arr1<float> simres;

void reset();

// SIMRES for N results; it must not be allocated yet.
void allsmr(int32_t n, vx::fstr errmes);

}  // namespace simres0
