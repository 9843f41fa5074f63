// The formulas of block 1.  Index letters: x runs over set 7, f and t over
// set 3 in the trade arrays, n over set 10; in the row, column and cross
// arrays t runs over set 1, r over set 3, s over set 2, u over set 12 and c
// over set 14.  σk is the map of subset k.
//
//   DEFSHR   = 1 / Σ_{i ∈ set 10} 1
//   ORGTRADE(x,f,t) = Σ_{i ∈ set 8} C2(x, σ1(i), f, t)
//   TRADETOT(x,f,t) = Σ_{n ∈ set 10} TRADEWGT(x,n,f,t)
//   TRADEWGT(x,n,f,t) = TRADEWGT(x,n,f,t) / TRADETOT(x,f,t)  where TRADETOT > 0
//   TRADE1(x,j,f,t) = 42
//   TRADE1(x,σ3(k),f,t) = C2(x, σ2(k), f, t),  k ∈ set 13
//   TRADE1(x,σ5(n),f,t) = TRADEWGT(x,n,f,t) × ORGTRADE(x,f,t)
//   NEWTRADE(x,n,f,t) = TRADE1(x, σ5(n), f, t)
//   ORGROW(s,u,r,t) = Σ_{i ∈ set 8} C1(σ6(i), s, σ9(u), r, t)
//   ORGCOL(c,s,r,t) = Σ_{j ∈ set 9} C1(σ7(c), s, σ12(j), r, t)
//   ORGCROSS(s,r,t) = Σ_{j ∈ set 9} Σ_{i ∈ set 8} C1(σ6(i), s, σ12(j), r, t)
//
// Loops run the left side's last argument outermost; a sum is innermost.
#include <cmath>

#include "models/common/formula_kit.h"
#include "models/tunderal/blocks.h"
#include "models/tunderal/coefficients.h"

namespace tunderal {

namespace {

using vx::kit::size;

// DEFSHR: the count of set 10 is an integer sum; an empty set 10 divides
// the constant 1 by zero, which fails (code 2) with DEFSHR at 1.
void defshr(vx::kit::scope& k) { vx::kit::reciprocal_of_count(k, coef::defshr, 10); }

void orgtrade(vx::kit::scope& k) {
  const int32_t n3 = size(3), n7 = size(7), n8 = size(8);
  vx::kit::real_array<4> c2;
  vx::kit::real_array<3> org;
  vx::kit::subset_map m1;
  if (!k.open(coef::tradedat, c2) || !k.open(coef::orgtrade, org) || !k.map(1, n8, size(6), m1)) return;
  for (int32_t t = 1; t <= n3; ++t)
    for (int32_t f = 1; f <= n3; ++f)
      for (int32_t x = 1; x <= n7; ++x) org(x, f, t) = vx::kit::sum(n8, [&](int32_t i) { return c2(x, m1(i), f, t); });
}

void tradetot(vx::kit::scope& k) { vx::kit::total(k, coef::tradewgt, coef::tradetot, {2}); }

// Divides only where the total is positive (a quiet comparison: zero,
// negative and NaN totals leave the weights as they are).
void tradewgt(vx::kit::scope& k) { vx::kit::divide_by_total(k, coef::tradewgt, coef::tradetot, {2}, "xnft", true); }

void trade1_fill(vx::kit::scope& k) { vx::kit::fill(k, coef::trade1, 42.0f); }

void trade1_copy(vx::kit::scope& k) {
  const int32_t n3 = size(3), n7 = size(7), n13 = size(13);
  vx::kit::real_array<4> c2, tr;
  vx::kit::subset_map m2, m3;
  if (!k.open(coef::tradedat, c2) || !k.open(coef::trade1, tr) || !k.map(2, n13, size(6), m2) ||
      !k.map(3, n13, size(15), m3))
    return;
  for (int32_t t = 1; t <= n3; ++t)
    for (int32_t f = 1; f <= n3; ++f)
      for (int32_t j = 1; j <= n13; ++j)
        for (int32_t x = 1; x <= n7; ++x) tr(x, m3(j), f, t) = c2(x, m2(j), f, t);
}

void trade1_split(vx::kit::scope& k) {
  const int32_t n3 = size(3), n7 = size(7), n10 = size(10);
  vx::kit::real_array<4> w, tr;
  vx::kit::real_array<3> org;
  vx::kit::subset_map m5;
  if (!k.open(coef::tradewgt, w) || !k.open(coef::orgtrade, org) || !k.open(coef::trade1, tr) ||
      !k.map(5, n10, size(15), m5))
    return;
  for (int32_t t = 1; t <= n3; ++t)
    for (int32_t f = 1; f <= n3; ++f)
      for (int32_t n = 1; n <= n10; ++n)
        for (int32_t x = 1; x <= n7; ++x) tr(x, m5(n), f, t) = w(x, n, f, t) * org(x, f, t);
}

void newtrade(vx::kit::scope& k) {
  const int32_t n3 = size(3), n7 = size(7), n10 = size(10);
  vx::kit::real_array<4> tr, nt;
  vx::kit::subset_map m5;
  if (!k.open(coef::trade1, tr) || !k.open(coef::newtrade, nt) || !k.map(5, n10, size(15), m5)) return;
  for (int32_t t = 1; t <= n3; ++t)
    for (int32_t f = 1; f <= n3; ++f)
      for (int32_t n = 1; n <= n10; ++n)
        for (int32_t x = 1; x <= n7; ++x) nt(x, n, f, t) = tr(x, m5(n), f, t);
}

void orgrow(vx::kit::scope& k) {
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3), n8 = size(8), n12 = size(12);
  vx::kit::real_array<5> c1;
  vx::kit::real_array<4> row;
  vx::kit::subset_map m6, m9;
  if (!k.open(coef::orgdata, c1) || !k.open(coef::orgrow, row) || !k.map(6, n8, size(5), m6) ||
      !k.map(9, n12, size(4), m9))
    return;
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t r = 1; r <= n3; ++r)
      for (int32_t u = 1; u <= n12; ++u)
        for (int32_t s = 1; s <= n2; ++s)
          row(s, u, r, t) = vx::kit::sum(n8, [&](int32_t i) { return c1(m6(i), s, m9(u), r, t); });
}

void orgcol(vx::kit::scope& k) {
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3), n9 = size(9), n14 = size(14);
  vx::kit::real_array<5> c1;
  vx::kit::real_array<4> col;
  vx::kit::subset_map m7, m12;
  if (!k.open(coef::orgdata, c1) || !k.open(coef::orgcol, col) || !k.map(7, n14, size(5), m7) ||
      !k.map(12, n9, size(4), m12))
    return;
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t r = 1; r <= n3; ++r)
      for (int32_t s = 1; s <= n2; ++s)
        for (int32_t c = 1; c <= n14; ++c)
          col(c, s, r, t) = vx::kit::sum(n9, [&](int32_t j) { return c1(m7(c), s, m12(j), r, t); });
}

// The inner sum over set 8 is finished for each j before it is added.
void orgcross(vx::kit::scope& k) {
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3), n8 = size(8), n9 = size(9);
  vx::kit::real_array<5> c1;
  vx::kit::real_array<3> cross;
  vx::kit::subset_map m6, m12;
  if (!k.open(coef::orgdata, c1) || !k.open(coef::orgcross, cross) || !k.map(6, n8, size(5), m6) ||
      !k.map(12, n9, size(4), m12))
    return;
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t r = 1; r <= n3; ++r)
      for (int32_t s = 1; s <= n2; ++s)
        cross(s, r, t) = vx::kit::sum(
            n9, [&](int32_t j) { return vx::kit::sum(n8, [&](int32_t i) { return c1(m6(i), s, m12(j), r, t); }); });
}

constexpr vx::zero_divide block1_zd = vx::zero_divide::zero_by_zero;

}  // namespace

void s00001(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00001", 40, 66, "DEFSHR", block1_zd}, doflag, defshr, errmes);
}
void s00002(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00002", 44, 77, "ORGTRADE"}, doflag, orgtrade, errmes);
}
void s00003(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00003", 49, 85, "TRADETOT"}, doflag, tradetot, errmes);
}
void s00004(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00004", 50, 88, "TRADEWGT", block1_zd}, doflag, tradewgt, errmes);
}
void s00005(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00005", 52, 92, "TRADE1"}, doflag, trade1_fill, errmes);
}
void s00006(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00006", 53, 95, "TRADE1"}, doflag, trade1_copy, errmes);
}
void s00007(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00007", 54, 97, "TRADE1"}, doflag, trade1_split, errmes);
}
void s00008(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00008", 57, 104, "NEWTRADE"}, doflag, newtrade, errmes);
}
void s00009(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00009", 69, 134, "ORGROW"}, doflag, orgrow, errmes);
}
void s00010(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00010", 70, 137, "ORGCOL"}, doflag, orgcol, errmes);
}
void s00011(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00011", 71, 139, "ORGCROSS"}, doflag, orgcross, errmes);
}

}  // namespace tunderal
