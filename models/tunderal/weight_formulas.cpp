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

using vx::kit::size;

void rowtot(vx::kit::scope& k) {
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3), n10 = size(10), n12 = size(12);
  vx::kit::real_array<5> w;
  vx::kit::real_array<4> tot;
  if (!k.open(coef::rowwgt, w) || !k.open(coef::rowtot, tot)) return;
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t r = 1; r <= n3; ++r)
      for (int32_t u = 1; u <= n12; ++u)
        for (int32_t s = 1; s <= n2; ++s)
          tot(s, u, r, t) = vx::kit::sum(n10, [&](int32_t n) { return w(n, s, u, r, t); });
}

void coltot(vx::kit::scope& k) {
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3), n11 = size(11), n14 = size(14);
  vx::kit::real_array<5> w;
  vx::kit::real_array<4> tot;
  if (!k.open(coef::colwgt, w) || !k.open(coef::coltot, tot)) return;
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t r = 1; r <= n3; ++r)
      for (int32_t s = 1; s <= n2; ++s)
        for (int32_t c = 1; c <= n14; ++c)
          tot(c, s, r, t) = vx::kit::sum(n11, [&](int32_t u) { return w(c, s, u, r, t); });
}

// The inner sum over set 10 is finished for each u before it is added.
void crosstot(vx::kit::scope& k) {
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3), n10 = size(10), n11 = size(11);
  vx::kit::real_array<5> w;
  vx::kit::real_array<3> tot;
  if (!k.open(coef::crosswgt, w) || !k.open(coef::crosstot, tot)) return;
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t r = 1; r <= n3; ++r)
      for (int32_t s = 1; s <= n2; ++s)
        tot(s, r, t) = vx::kit::sum(
            n11, [&](int32_t u) { return vx::kit::sum(n10, [&](int32_t n) { return w(n, s, u, r, t); }); });
}

void rowwgt(vx::kit::scope& k) {
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3), n10 = size(10), n12 = size(12);
  vx::kit::real_array<5> w;
  vx::kit::real_array<4> tot;
  if (!k.open(coef::rowwgt, w) || !k.open(coef::rowtot, tot)) return;
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t r = 1; r <= n3; ++r)
      for (int32_t u = 1; u <= n12; ++u)
        for (int32_t s = 1; s <= n2; ++s)
          for (int32_t n = 1; n <= n10; ++n)
            w(n, s, u, r, t) = k.divide(w(n, s, u, r, t), tot(s, u, r, t), 1,
                                        {{"n", 10, n}, {"s", 2, s}, {"u", 12, u}, {"r", 3, r}, {"t", 1, t}});
}

void colwgt(vx::kit::scope& k) {
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3), n11 = size(11), n14 = size(14);
  vx::kit::real_array<5> w;
  vx::kit::real_array<4> tot;
  if (!k.open(coef::colwgt, w) || !k.open(coef::coltot, tot)) return;
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t r = 1; r <= n3; ++r)
      for (int32_t u = 1; u <= n11; ++u)
        for (int32_t s = 1; s <= n2; ++s)
          for (int32_t c = 1; c <= n14; ++c)
            w(c, s, u, r, t) = k.divide(w(c, s, u, r, t), tot(c, s, r, t), 1,
                                        {{"c", 14, c}, {"s", 2, s}, {"u", 11, u}, {"r", 3, r}, {"t", 1, t}});
}

void crosswgt(vx::kit::scope& k) {
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3), n10 = size(10), n11 = size(11);
  vx::kit::real_array<5> w;
  vx::kit::real_array<3> tot;
  if (!k.open(coef::crosswgt, w) || !k.open(coef::crosstot, tot)) return;
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t r = 1; r <= n3; ++r)
      for (int32_t u = 1; u <= n11; ++u)
        for (int32_t s = 1; s <= n2; ++s)
          for (int32_t n = 1; n <= n10; ++n)
            w(n, s, u, r, t) = k.divide(w(n, s, u, r, t), tot(s, r, t), 1,
                                        {{"n", 10, n}, {"s", 2, s}, {"u", 11, u}, {"r", 3, r}, {"t", 1, t}});
}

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
