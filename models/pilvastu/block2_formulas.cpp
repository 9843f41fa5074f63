// The formulas of block 2: BAS (24) and PUR (25), set to zero and then
// filled slice by slice.  In the second place, 1 and 2 are the elements of
// set 16 (extent 2 built in); σ24(1), σ25(1) and σ26(1) are element 1 of
// sets 20, 21 and 22 placed in set 15.  The loops run r ∈ set 1 outermost.
#include "models/common/formula_kit.h"
#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"

namespace pilvastu {

namespace {

using vx::kit::size;
using vx::kit::sum;

// LHS(c, s, u, r) = 0 for r ∈ set 1 › u ∈ set 15 › s ∈ set 16 › c ∈ set 19.
template <int32_t LHS>
void zero_all(vx::kit::scope& k) {
  vx::kit::fill(k, LHS, 0.0f);
}

// LHS(σ22(c), S, σ18(j), r) = C(c, σ1(j), r)
// for r ∈ set 1 › j ∈ set 2 › c ∈ set 2.
template <int32_t C, int32_t LHS, int32_t S>
void by_user(vx::kit::scope& k) {
  vx::kit::real_array<3> c3;
  vx::kit::real_array<4> x;
  if (!k.open(C, c3) || !k.open(LHS, x)) return;
  const int32_t n1 = size(1), n2 = size(2);
  vx::kit::subset_map s1, s18, s22;
  if (!k.map(1, n2, size(6), s1) || !k.map(18, n2, size(15), s18) || !k.map(22, n2, size(19), s22)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= n2; ++j)
      for (int32_t c = 1; c <= n2; ++c) x(s22(c), S, s18(j), r) = c3(c, s1(j), r);
}

// LHS(σ23(σ20(m)), 1, σ18(j), r) = C(m, σ1(j), r)
// for r ∈ set 1 › j ∈ set 2 › m ∈ set 5.
template <int32_t C, int32_t LHS>
void capital_by_user(vx::kit::scope& k) {
  vx::kit::real_array<3> c3;
  vx::kit::real_array<4> x;
  if (!k.open(C, c3) || !k.open(LHS, x)) return;
  const int32_t n1 = size(1), n2 = size(2), n5 = size(5);
  vx::kit::subset_map s1, s18, s20, s23;
  if (!k.map(1, n2, size(6), s1) || !k.map(18, n2, size(15), s18) || !k.map(20, n5, size(18), s20) ||
      !k.map(23, size(18), size(19), s23))
    return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= n2; ++j)
      for (int32_t m = 1; m <= n5; ++m) x(s23(s20(m)), 1, s18(j), r) = c3(m, s1(j), r);
}

// LHS(σ22(c), S, σ24(1), r) = Σ_{i ∈ set 4} C(c, σ2(i), r)
// for r ∈ set 1 › c ∈ set 2.
template <int32_t C, int32_t LHS, int32_t S>
void household_total(vx::kit::scope& k) {
  vx::kit::real_array<3> c3;
  vx::kit::real_array<4> x;
  if (!k.open(C, c3) || !k.open(LHS, x)) return;
  const int32_t n1 = size(1), n2 = size(2), n4 = size(4);
  if (n1 == 0 || n2 == 0) return;
  vx::kit::subset_map s2, s22, s24;
  if (!k.first_of(20) || !k.map(2, n4, size(6), s2) || !k.map(22, n2, size(19), s22) || !k.map(24, 1, size(15), s24))
    return;
  const int32_t u = s24(1);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c) x(s22(c), S, u, r) = sum(n4, [&](int32_t i) { return c3(c, s2(i), r); });
}

// LHS(σ23(σ20(m)), 1, σ24(1), r) = Σ_{i ∈ set 4} C(m, σ2(i), r)
// for r ∈ set 1 › m ∈ set 5.
template <int32_t C, int32_t LHS>
void capital_household_total(vx::kit::scope& k) {
  vx::kit::real_array<3> c3;
  vx::kit::real_array<4> x;
  if (!k.open(C, c3) || !k.open(LHS, x)) return;
  const int32_t n1 = size(1), n4 = size(4), n5 = size(5);
  if (n1 == 0 || n5 == 0) return;
  vx::kit::subset_map s2, s20, s23, s24;
  if (!k.first_of(20) || !k.map(2, n4, size(6), s2) || !k.map(20, n5, size(18), s20) ||
      !k.map(23, size(18), size(19), s23) || !k.map(24, 1, size(15), s24))
    return;
  const int32_t u = s24(1);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t m = 1; m <= n5; ++m) x(s23(s20(m)), 1, u, r) = sum(n4, [&](int32_t i) { return c3(m, s2(i), r); });
}

// LHS(σ22(c), S, σK(1), r) = C(c, r) for r ∈ set 1 › c ∈ set 2, where
// subset K places the one-element set SMALL in set 15.
template <int32_t C, int32_t LHS, int32_t S, int32_t K, int32_t SMALL>
void final_user(vx::kit::scope& k) {
  vx::kit::real_array<2> c2;
  vx::kit::real_array<4> x;
  if (!k.open(C, c2) || !k.open(LHS, x)) return;
  const int32_t n1 = size(1), n2 = size(2);
  if (n1 == 0 || n2 == 0) return;
  vx::kit::subset_map s22, sk;
  if (!k.first_of(SMALL) || !k.map(22, n2, size(19), s22) || !k.map(K, 1, size(15), sk)) return;
  const int32_t u = sk(1);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c) x(s22(c), S, u, r) = c2(c, r);
}

}  // namespace

// BAS(c, s, u, r) = 0.
void s00001(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00001", 102, 160, "BAS"}, doflag, zero_all<coef::bas>, errmes);
}
// PUR(c, s, u, r) = 0.
void s00002(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00002", 103, 162, "PUR"}, doflag, zero_all<coef::pur>, errmes);
}
// BAS(σ22(c), 1, σ18(j), r) = C16(c, σ1(j), r).
void s00003(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00003", 104, 164, "BAS"}, doflag, by_user<coef::inp16, coef::bas, 1>, errmes);
}
// BAS(σ22(c), 2, σ18(j), r) = C15(c, σ1(j), r).
void s00004(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00004", 105, 165, "BAS"}, doflag, by_user<coef::inp15, coef::bas, 2>, errmes);
}
// BAS(σ23(σ20(m)), 1, σ18(j), r) = C14(m, σ1(j), r).
void s00005(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00005", 106, 166, "BAS"}, doflag, capital_by_user<coef::inp14, coef::bas>, errmes);
}
// s00006 (BAS(σ22(c), 1, σ24(1), r) = Σ_{i ∈ set 4} C16(c, σ2(i), r)) is in formulas.cpp.
// BAS(σ22(c), 2, σ24(1), r) = Σ_{i ∈ set 4} C15(c, σ2(i), r).
void s00007(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00007", 110, 169, "BAS"}, doflag, household_total<coef::inp15, coef::bas, 2>, errmes);
}
// BAS(σ23(σ20(m)), 1, σ24(1), r) = Σ_{i ∈ set 4} C14(m, σ2(i), r).
void s00008(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00008", 111, 170, "BAS"}, doflag, capital_household_total<coef::inp14, coef::bas>, errmes);
}
// BAS(σ22(c), 1, σ25(1), r) = C4(c, r).
void s00009(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00009", 114, 172, "BAS"}, doflag, final_user<coef::inp04, coef::bas, 1, 25, 21>, errmes);
}
// BAS(σ22(c), 2, σ25(1), r) = C6(c, r).
void s00010(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00010", 115, 173, "BAS"}, doflag, final_user<coef::inp06, coef::bas, 2, 25, 21>, errmes);
}
// BAS(σ22(c), 1, σ26(1), r) = C8(c, r).
void s00011(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00011", 118, 175, "BAS"}, doflag, final_user<coef::inp08, coef::bas, 1, 26, 22>, errmes);
}
// BAS(σ22(c), 2, σ26(1), r) = C10(c, r).
void s00012(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00012", 119, 176, "BAS"}, doflag, final_user<coef::inp10, coef::bas, 2, 26, 22>, errmes);
}
// PUR(σ22(c), 1, σ18(j), r) = C12(c, σ1(j), r).
void s00013(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00013", 120, 180, "PUR"}, doflag, by_user<coef::inp12, coef::pur, 1>, errmes);
}
// PUR(σ22(c), 2, σ18(j), r) = C13(c, σ1(j), r).
void s00014(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00014", 121, 181, "PUR"}, doflag, by_user<coef::inp13, coef::pur, 2>, errmes);
}
// PUR(σ23(σ20(m)), 1, σ18(j), r) = C11(m, σ1(j), r).
void s00015(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00015", 122, 182, "PUR"}, doflag, capital_by_user<coef::inp11, coef::pur>, errmes);
}
// PUR(σ22(c), 1, σ24(1), r) = Σ_{i ∈ set 4} C12(c, σ2(i), r).
void s00016(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00016", 123, 184, "PUR"}, doflag, household_total<coef::inp12, coef::pur, 1>, errmes);
}
// PUR(σ22(c), 2, σ24(1), r) = Σ_{i ∈ set 4} C13(c, σ2(i), r).
void s00017(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00017", 124, 185, "PUR"}, doflag, household_total<coef::inp13, coef::pur, 2>, errmes);
}
// PUR(σ23(σ20(m)), 1, σ24(1), r) = Σ_{i ∈ set 4} C11(m, σ2(i), r).
void s00018(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00018", 125, 186, "PUR"}, doflag, capital_household_total<coef::inp11, coef::pur>, errmes);
}
// PUR(σ22(c), 1, σ25(1), r) = C3(c, r).
void s00019(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00019", 126, 190, "PUR"}, doflag, final_user<coef::inp03, coef::pur, 1, 25, 21>, errmes);
}
// PUR(σ22(c), 2, σ25(1), r) = C5(c, r).
void s00020(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00020", 127, 191, "PUR"}, doflag, final_user<coef::inp05, coef::pur, 2, 25, 21>, errmes);
}
// PUR(σ22(c), 1, σ26(1), r) = C7(c, r).
void s00021(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00021", 128, 193, "PUR"}, doflag, final_user<coef::inp07, coef::pur, 1, 26, 22>, errmes);
}
// PUR(σ22(c), 2, σ26(1), r) = C9(c, r).
void s00022(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00022", 129, 194, "PUR"}, doflag, final_user<coef::inp09, coef::pur, 2, 26, 22>, errmes);
}

}  // namespace pilvastu
