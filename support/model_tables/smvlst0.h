// Module smvlst0: the set-mapping list of a model's statement blocks.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace smvlst0 {

inline vx::Arr1<int32_t> smvlst;

void reset();

// SMVLST for N entries, every entry -1.
void all_smvlst(int32_t n, vx::fstr errmes);

}  // namespace smvlst0
