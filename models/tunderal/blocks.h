// tunderal's statement blocks and formula routines.  Each block is a list of
// rows that the engine carries out (vx::run_block, with "M0000k" as block k's
// trace name); the layer's descriptor holds the lists in calling order, and
// tests run them in a context of their own (with recorders among its
// executors).
#pragma once

#include <span>

#include "models/common/block_runner.h"
#include "run_frame/fixed_text.h"
#include "statements/run_values.h"

namespace tunderal {

// Block 1: 17 SET and 12 SUBSET statements, 10 READ, WRITE or DISPLAY
// statements, the allocations of all 21 coefficients, the zero-divide
// default before TRADETOT, and the formulas s00001 to s00011 (DEFSHR, the
// trade split and the row, column and cross totals of the read data).
extern const std::span<const vx::block_row> block1;

// Block 2: the totals of the row, column and cross weights (s00012 to
// s00014), the zero-divide default from DEFSHR, the weights divided by
// their totals (s00015 to s00017), NATIONAL1's five formulas (s00018 to
// s00022) and the copies of its new blocks (s00023 to s00025), with 10
// READ, WRITE or DISPLAY statements, 4 SET statements and 2 TRANSFERs.
extern const std::span<const vx::block_row> block2;

// Formula routines; each formula is written out beside its body.  Block 1
// calls s00001 to s00011, block 2 s00012 to s00025.
void s00001(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00002(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00003(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00004(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00005(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00006(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00007(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00008(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00009(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00010(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00011(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00012(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00013(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00014(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00015(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00016(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00017(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00018(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00019(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00020(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00021(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00022(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00023(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00024(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00025(vx::model_context& cx, char doflag, vx::fstr errmes);

}  // namespace tunderal
