// drabe_kint's statement blocks and formula routines.  Each block is a list
// of rows that the engine carries out (vx::run_block, with "M0000k" as block
// k's trace name); the layer's descriptor holds the lists in calling order,
// and tests run them in a context of their own (with recorders among its
// executors).
#pragma once

#include <span>

#include "models/common/block_runner.h"
#include "run_frame/fixed_text.h"
#include "statements/run_values.h"

namespace drabe_kint {

// Block 1: 22 SET and 20 SUBSET statements, two READ, WRITE or DISPLAY
// statements, the allocations of 28 coefficients, and the formulas s00001
// to s00006 that fix the split positions SplitPos and SplitPos1 and the
// sets OLDCOMA, OLDCOMB, OLDCOMA1 and OLDCOMB1 on either side of them.
extern const std::span<const vx::block_row> block1;

// Block 2: 9 SET and 9 SUBSET statements, 9 READ, WRITE or DISPLAY
// statements, 10 TRANSFER statements, the allocations of NATIONAL and of
// the array it is taken from, and the formulas s00007 to s00019 (GWH,
// NATIONAL, NATd, NATi, the shares sNATd, sNATi and sGWH, EDF and EDG).
extern const std::span<const vx::block_row> block2;

// Block 3: the formulas s00020 to s00036 that carry EDP, EXI, EIF, EIG,
// EIP, MDF and MIF over to the rebuilt sets (and the share sGWHi), 13
// READ, WRITE or DISPLAY statements and subset 30.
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
void s00031(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00032(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00033(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00034(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00035(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00036(vx::model_context& cx, char doflag, vx::fstr errmes);

}  // namespace drabe_kint
