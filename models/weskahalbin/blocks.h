// weskahalbin's statement blocks and formula routines.  Each block is a list
// of rows that the engine carries out (vx::run_block, with "M0000k" as block
// k's trace name); the layer's descriptor holds the lists in calling order,
// and tests run them in a context of their own (with recorders among its
// executors).
#pragma once

#include <span>

#include "models/common/block_runner.h"
#include "run_frame/fixed_text.h"
#include "statements/run_values.h"

namespace weskahalbin {

// Block 1: the allocations of all 32 coefficients, the 17 SET statements
// of sets 1 to 17, subsets 1 to 13, 15 READ, WRITE or DISPLAY statements
// and the formulas s00001 to s00005 (VERNUM, NATIONAL, PUR, BAS, TRADE).
extern const std::span<const vx::block_row> block1;

// Block 2: six READ, WRITE or DISPLAY statements, six groups of a SET
// statement (sets 18 to 23), its SUBSET statement (subsets 14 to 19) and
// the formulas that use it (s00006 to s00030, which split PUR, BAS and
// TRADE into 19 arrays), then seven READ, WRITE or DISPLAY statements.
extern const std::span<const vx::block_row> block2;

// Block 3: twelve READ, WRITE or DISPLAY statements.
extern const std::span<const vx::block_row> block3;

// Formula routines; each formula is written out beside its body.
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
void s00026(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00027(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00028(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00029(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00030(vx::model_context& cx, char doflag, vx::fstr errmes);

}  // namespace weskahalbin
