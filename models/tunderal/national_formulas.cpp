// NATIONAL1 and the copies of its new blocks, which block 2 computes.  t
// runs over set 1, r over set 3, s over set 2, u over set 12 or set 11 (as
// the formula says), n over set 10, c over set 14; h and q over sets 16 and
// 17, the columns and rows of NATIONAL1.  σk is the map of subset k.
//
//   NATIONAL1(q,s,h,r,t)         = 42
//   NATIONAL1(σ8(c),s,σ10(u),r,t) = C1(σ7(c), s, σ9(u), r, t)          u ∈ set 12
//   NATIONAL1(σ4(n),s,σ10(u),r,t) = ROWWGT(n,s,u,r,t) × ORGROW(s,u,r,t)  u ∈ set 12
//   NATIONAL1(σ8(c),s,σ11(u),r,t) = COLWGT(c,s,u,r,t) × ORGCOL(c,s,r,t)  u ∈ set 11
//   NATIONAL1(σ4(n),s,σ11(u),r,t) = CROSSWGT(n,s,u,r,t) × ORGCROSS(s,r,t) u ∈ set 11
//   NEWROW(n,s,u,r,t)   = NATIONAL1(σ4(n), s, σ10(u), r, t)             u ∈ set 12
//   NEWCOL(c,s,u,r,t)   = NATIONAL1(σ8(c), s, σ11(u), r, t)             u ∈ set 11
//   NEWCROSS(n,s,u,r,t) = NATIONAL1(σ4(n), s, σ11(u), r, t)             u ∈ set 11
//
// Where two maps give one position the later formula's value stands, and
// within a formula the last visited.  Copies move the value unchanged.
#include "models/common/formula_kit.h"
#include "models/tunderal/blocks.h"
#include "models/tunderal/coefficients.h"

namespace tunderal {

namespace {

using vx::kit::size;

void national_fill(vx::kit::scope& k) {
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3), n16 = size(16), n17 = size(17);
  vx::kit::real_array<5> nat;
  if (!k.open(coef::national1, nat)) return;
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t r = 1; r <= n3; ++r)
      for (int32_t h = 1; h <= n16; ++h)
        for (int32_t s = 1; s <= n2; ++s)
          for (int32_t q = 1; q <= n17; ++q) nat(q, s, h, r, t) = 42.0f;
}

void national_data(vx::kit::scope& k) {
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3), n12 = size(12), n14 = size(14);
  vx::kit::real_array<5> c1, nat;
  vx::kit::subset_map m7, m8, m9, m10;
  if (!k.open(coef::orgdata, c1) || !k.open(coef::national1, nat) || !k.map(7, n14, size(5), m7) ||
      !k.map(8, n14, size(17), m8) || !k.map(9, n12, size(4), m9) || !k.map(10, n12, size(16), m10))
    return;
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t r = 1; r <= n3; ++r)
      for (int32_t u = 1; u <= n12; ++u)
        for (int32_t s = 1; s <= n2; ++s)
          for (int32_t c = 1; c <= n14; ++c) nat(m8(c), s, m10(u), r, t) = c1(m7(c), s, m9(u), r, t);
}

void national_row(vx::kit::scope& k) {
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3), n10 = size(10), n12 = size(12);
  vx::kit::real_array<5> w, nat;
  vx::kit::real_array<4> org;
  vx::kit::subset_map m4, m10;
  if (!k.open(coef::rowwgt, w) || !k.open(coef::national1, nat) || !k.open(coef::orgrow, org) ||
      !k.map(4, n10, size(17), m4) || !k.map(10, n12, size(16), m10))
    return;
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t r = 1; r <= n3; ++r)
      for (int32_t u = 1; u <= n12; ++u)
        for (int32_t s = 1; s <= n2; ++s)
          for (int32_t n = 1; n <= n10; ++n) nat(m4(n), s, m10(u), r, t) = w(n, s, u, r, t) * org(s, u, r, t);
}

void national_col(vx::kit::scope& k) {
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3), n11 = size(11), n14 = size(14);
  vx::kit::real_array<5> w, nat;
  vx::kit::real_array<4> org;
  vx::kit::subset_map m8, m11;
  if (!k.open(coef::colwgt, w) || !k.open(coef::national1, nat) || !k.open(coef::orgcol, org) ||
      !k.map(8, n14, size(17), m8) || !k.map(11, n11, size(16), m11))
    return;
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t r = 1; r <= n3; ++r)
      for (int32_t u = 1; u <= n11; ++u)
        for (int32_t s = 1; s <= n2; ++s)
          for (int32_t c = 1; c <= n14; ++c) nat(m8(c), s, m11(u), r, t) = w(c, s, u, r, t) * org(c, s, r, t);
}

void national_cross(vx::kit::scope& k) {
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3), n10 = size(10), n11 = size(11);
  vx::kit::real_array<5> w, nat;
  vx::kit::real_array<3> org;
  vx::kit::subset_map m4, m11;
  if (!k.open(coef::crosswgt, w) || !k.open(coef::national1, nat) || !k.open(coef::orgcross, org) ||
      !k.map(4, n10, size(17), m4) || !k.map(11, n11, size(16), m11))
    return;
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t r = 1; r <= n3; ++r)
      for (int32_t u = 1; u <= n11; ++u)
        for (int32_t s = 1; s <= n2; ++s)
          for (int32_t n = 1; n <= n10; ++n) nat(m4(n), s, m11(u), r, t) = w(n, s, u, r, t) * org(s, r, t);
}

// One block of NATIONAL1 into coefficient TO: rows through subset ROWS
// (small set NR), columns through subset COLS (small set NU).
void copy_block(vx::kit::scope& k, int32_t to, int32_t rows, int32_t nr_set, int32_t cols, int32_t nu_set) {
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3), nr = size(nr_set), nu = size(nu_set);
  vx::kit::real_array<5> nat, out;
  vx::kit::subset_map mr, mc;
  if (!k.open(coef::national1, nat) || !k.open(to, out) || !k.map(rows, nr, size(17), mr) ||
      !k.map(cols, nu, size(16), mc))
    return;
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t r = 1; r <= n3; ++r)
      for (int32_t u = 1; u <= nu; ++u)
        for (int32_t s = 1; s <= n2; ++s)
          for (int32_t n = 1; n <= nr; ++n) out(n, s, u, r, t) = nat(mr(n), s, mc(u), r, t);
}

void newrow(vx::kit::scope& k) { copy_block(k, 19, 4, 10, 10, 12); }
void newcol(vx::kit::scope& k) { copy_block(k, 20, 8, 14, 11, 11); }
void newcross(vx::kit::scope& k) { copy_block(k, 21, 4, 10, 11, 11); }

}  // namespace

void s00018(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00018", 86, 175, "NATIONAL1"}, doflag, national_fill, errmes);
}
void s00019(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00019", 87, 178, "NATIONAL1"}, doflag, national_data, errmes);
}
void s00020(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00020", 88, 180, "NATIONAL1"}, doflag, national_row, errmes);
}
void s00021(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00021", 89, 182, "NATIONAL1"}, doflag, national_col, errmes);
}
void s00022(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00022", 90, 184, "NATIONAL1"}, doflag, national_cross, errmes);
}
void s00023(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00023", 95, 196, "NEWROW"}, doflag, newrow, errmes);
}
void s00024(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00024", 96, 199, "NEWCOL"}, doflag, newcol, errmes);
}
void s00025(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00025", 97, 201, "NEWCROSS"}, doflag, newcross, errmes);
}

}  // namespace tunderal
