// morlak's statement blocks and formula routines.  Each block is a list of
// rows that the engine carries out (vx::run_block, with "M0000k" as block k's
// trace name); the layer's descriptor holds the lists in calling order, and
// tests run them in a context of their own (with recorders among its
// executors).
#pragma once

#include <span>

#include "models/common/block_runner.h"
#include "run_frame/fixed_text.h"
#include "statements/run_values.h"

namespace morlak {

// Block 1: the allocations of all 22 coefficients, the 20 SET and 16
// SUBSET statements, six READ, WRITE or DISPLAY statements, and the
// formulas s00001 to s00008: the set mapping UMAP from set 18 to set 20 and
// the default weights DEFSHR, WGT0 (with its total TOT), TEXP and TIMP.
extern const std::span<const vx::block_row> block1;

// Block 2: the formulas s00009 to s00024, each followed by its READ, WRITE
// or DISPLAY statements (34 in all), with the check and storage of UMAP
// before ROWWGT.  Block 3: three READ, WRITE or DISPLAY statements.
extern const std::span<const vx::block_row> block2;
extern const std::span<const vx::block_row> block3;

// Block 2's step between ROWA's statements and ROWWGT: in the preliminary
// pass and the first pass, checks that UMAP maps set 18 onto set 20 (as
// "USER1" onto "AGGUSER") and stores a copy of its values in the
// set-mapping value store; in other passes it does nothing.
void check_and_store_umap(vx::model_context& cx, vx::fstr errmes);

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

}  // namespace morlak
