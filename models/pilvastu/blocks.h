// pilvastu's statement blocks and formula routines.  Each block is a table
// of rows that the engine carries out; its entry point takes the run values
// and ERRMES, as the driver calls the blocks, or a context of one's own
// (the tests put recorders among its executors).
#pragma once

#include <span>

#include "models/common/block_runner.h"
#include "run_frame/fixed_text.h"
#include "statements/run_values.h"

namespace pilvastu {

// Block 1: the first 13 SET, 17 SUBSET and 20 READ, WRITE or DISPLAY
// statements, and the allocations of 34 coefficients.
std::span<const vx::block_row> block1_rows();
void m00001(vx::model_context& cx, vx::fstr errmes);
void m00001(vx::run_values& rv, vx::fstr errmes);

// Formula routines.
// BAS(σ22(c), 1, σ24(1), r) = Σ_{i ∈ set 4} coefficient 16 (c, σ2(i), r).
void s00006(vx::model_context& cx, char doflag, vx::fstr errmes);

}  // namespace pilvastu
