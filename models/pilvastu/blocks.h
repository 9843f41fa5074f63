// pilvastu's statement blocks and formula routines.  Each block is a list of
// rows that the engine carries out (vx::run_block, with "M0000k" as block k's
// trace name); the layer's descriptor holds the lists in calling order, and
// tests run them in a context of their own (with recorders among its
// executors).
#pragma once

#include <span>

#include "models/common/block_runner.h"
#include "run_frame/fixed_text.h"
#include "statements/run_values.h"

namespace pilvastu {

// Block 1: the first 13 SET, 17 SUBSET and 20 READ, WRITE or DISPLAY
// statements, and the allocations of 34 coefficients.
extern const std::span<const vx::block_row> block1;

// Block 2: nine READ, WRITE or DISPLAY statements, the sets 14 to 23 and
// subsets 18 to 26, the allocations of BAS, PUR and TAX, and the formulas
// s00001 to s00022 that build BAS and PUR.
extern const std::span<const vx::block_row> block2;

// Block 3: the sets 24 to 28 and subsets 27 to 31, the allocations of
// TRADE and NATIONAL, eighteen READ, WRITE or DISPLAY statements, and the
// formulas s00023 to s00044 (TRADE to VOM2).
extern const std::span<const vx::block_row> block3;

// Block 4: set 29, the allocations of VOMREP and VOAREP, the formulas
// s00045 to s00054 (the reports on VOM and VOA, VOMDIF and VOA2) and three
// READ, WRITE or DISPLAY statements, the last of the model.
extern const std::span<const vx::block_row> block4;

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
void s00037(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00038(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00039(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00040(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00041(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00042(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00043(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00044(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00045(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00046(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00047(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00048(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00049(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00050(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00051(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00052(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00053(vx::model_context& cx, char doflag, vx::fstr errmes);
void s00054(vx::model_context& cx, char doflag, vx::fstr errmes);

}  // namespace pilvastu
