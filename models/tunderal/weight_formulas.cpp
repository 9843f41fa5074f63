// The totals and shares of the row, column and cross weights, which block
// 2 computes.  t runs over set 1, r over set 3, s over set 2, n over set
// 10, u over set 12 (rows) or set 11 (columns and cross), c over set 14.
//
//   ROWTOT(s,u,r,t)   = Σ_{n ∈ set 10} ROWWGT(n,s,u,r,t)
//   COLTOT(c,s,r,t)   = Σ_{u ∈ set 11} COLWGT(c,s,u,r,t)
//   CROSSTOT(s,r,t)   = Σ_{u ∈ set 11} Σ_{n ∈ set 10} CROSSWGT(n,s,u,r,t)
//   ROWWGT(n,s,u,r,t)   = ROWWGT(n,s,u,r,t) / ROWTOT(s,u,r,t)
//   COLWGT(c,s,u,r,t)   = COLWGT(c,s,u,r,t) / COLTOT(c,s,r,t)
//   CROSSWGT(n,s,u,r,t) = CROSSWGT(n,s,u,r,t) / CROSSTOT(s,r,t)
//
// A zero weight over a zero total takes the zero-divide default (DEFSHR,
// set by the block before these); a nonzero one fails (code 4) with 1.0
// there, and the loops run on.
#include "models/common/formula_kit.h"
#include "models/tunderal/blocks.h"
#include "models/tunderal/coefficients.h"

namespace tunderal {

namespace {

void rowtot(vx::kit::scope& k) { vx::kit::total(k, coef::rowwgt, coef::rowtot, {1}); }

void coltot(vx::kit::scope& k) { vx::kit::total(k, coef::colwgt, coef::coltot, {3}); }

// The inner sum over set 10 is finished for each u before it is added.
void crosstot(vx::kit::scope& k) { vx::kit::total(k, coef::crosswgt, coef::crosstot, {1, 3}); }

void rowwgt(vx::kit::scope& k) { vx::kit::divide_by_total(k, coef::rowwgt, coef::rowtot, {1}, "nsurt"); }

void colwgt(vx::kit::scope& k) { vx::kit::divide_by_total(k, coef::colwgt, coef::coltot, {3}, "csurt"); }

void crosswgt(vx::kit::scope& k) { vx::kit::divide_by_total(k, coef::crosswgt, coef::crosstot, {1, 3}, "nsurt"); }

constexpr vx::zero_divide weight_zd = vx::zero_divide::zero_by_zero;

}  // namespace

void s00012(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00012", 78, 158, "ROWTOT"}, doflag, rowtot, errmes);
}
void s00013(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00013", 79, 161, "COLTOT"}, doflag, coltot, errmes);
}
void s00014(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00014", 80, 163, "CROSSTOT"}, doflag, crosstot, errmes);
}
void s00015(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00015", 82, 166, "ROWWGT", weight_zd}, doflag, rowwgt, errmes);
}
void s00016(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00016", 83, 169, "COLWGT", weight_zd}, doflag, colwgt, errmes);
}
void s00017(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00017", 84, 171, "CROSSWGT", weight_zd}, doflag, crosswgt, errmes);
}

}  // namespace tunderal
