// The formulas of block 4: the reports VOMREP (38) and VOAREP (41), which
// hold for every element of set 2 and of set 1 a first value in element 1
// of set 29, a second value in element 2 and the second less the first in
// element 3; VOMDIF (39), VOM2 less VOM; and VOA2 (40), the total of PUR
// over sets 16 and 19 less PTAX.  Index letters: r over set 1, c set 2, t
// set 29, s set 16, a set 19; loops outer to inner as listed.  A set-2
// element lies in set 8 at σ7(σ1(c)) and in set 15 at σ18(c).
#include "models/common/formula_kit.h"
#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"

namespace pilvastu {

namespace {

using vx::kit::real_array;
using vx::kit::size;
using vx::kit::subset_map;
using vx::kit::sum;

// The place of each set-2 element in set 8, σ7(σ1(·)); false after an
// error.
bool in_set8(vx::kit::scope& k, subset_map& s1, subset_map& s7) {
  return k.map(1, size(2), size(6), s1) && k.map(7, size(6), size(8), s7);
}

// t › r › c: REP(c, r, t) = 42, over the whole of set 29.
template <int32_t REP>
void report_fill(vx::kit::scope& k) {
  vx::kit::fill(k, REP, 42.0f);
}

// r › c: LHS(c, r, T) (LHS(c, r) when T is 0) = X(σ7(σ1(c)), r) when Y is
// 0, Y(c, r) when X is 0, else Y(c, r) − X(σ7(σ1(c)), r).  X is VOM or VOA
// over set 8, Y VOM2 or VOA2 over set 2; T an element of set 29, whose
// extent 3 is built in.
template <int32_t X, int32_t Y, int32_t LHS, int32_t T>
void report_column(vx::kit::scope& k) {
  real_array<2> x, y;
  real_array<T == 0 ? 2 : 3> lhs;
  if ((X != 0 && !k.open(X, x)) || (Y != 0 && !k.open(Y, y)) || !k.open(LHS, lhs)) return;
  const int32_t n1 = size(1), n2 = size(2);
  subset_map s1, s7;
  if (X != 0 && !in_set8(k, s1, s7)) return;
  auto at = [&](int32_t c, int32_t r) -> float& {
    if constexpr (T == 0)
      return lhs(c, r);
    else
      return lhs(c, r, T);
  };
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c)
      if constexpr (Y == 0)
        at(c, r) = x(s7(s1(c)), r);
      else if constexpr (X == 0)
        at(c, r) = y(c, r);
      else
        at(c, r) = y(c, r) - x(s7(s1(c)), r);
}

// s00050, r › c:
// VOA2(c, r) = Σ_{s ∈ set 16} Σ_{a ∈ set 19} PUR(a, s, σ18(c), r) − PTAX(σ7(σ1(c)), r).
// The inner total over set 19 is formed for each s and added to the outer
// total; PTAX is subtracted last.
void s00050_body(vx::kit::scope& k) {
  real_array<4> pur;
  real_array<2> ptax, voa2;
  if (!k.open(coef::pur, pur) || !k.open(coef::ptax, ptax) || !k.open(coef::voa2, voa2)) return;
  const int32_t n1 = size(1), n2 = size(2), n16 = size(16), n19 = size(19);
  subset_map s1, s7, s18;
  if (!k.map(18, n2, size(15), s18) || !in_set8(k, s1, s7)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c) {
      const int32_t u = s18(c);
      voa2(c, r) = sum(n16, [&](int32_t s) { return sum(n19, [&](int32_t a) { return pur(a, s, u, r); }); }) -
                   ptax(s7(s1(c)), r);
    }
}

}  // namespace

// VOMREP(c, r, t) = 42.
void s00045(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00045", 195, 321, "VOMREP"}, doflag, report_fill<coef::vomrep>, errmes);
}
// VOMREP(c, r, 1) = VOM(σ7(σ1(c)), r).
void s00046(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00046", 196, 322, "VOMREP"}, doflag, report_column<coef::vom, 0, coef::vomrep, 1>, errmes);
}
// VOMREP(c, r, 2) = VOM2(c, r).
void s00047(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00047", 197, 323, "VOMREP"}, doflag, report_column<0, coef::vom2, coef::vomrep, 2>, errmes);
}
// VOMREP(c, r, 3) = VOM2(c, r) − VOM(σ7(σ1(c)), r).
void s00048(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00048", 198, 324, "VOMREP"}, doflag, report_column<coef::vom, coef::vom2, coef::vomrep, 3>,
                  errmes);
}
// VOMDIF(c, r) = VOM2(c, r) − VOM(σ7(σ1(c)), r).
void s00049(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00049", 199, 325, "VOMDIF"}, doflag, report_column<coef::vom, coef::vom2, coef::vomdif, 0>,
                  errmes);
}
void s00050(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00050", 203, 332, "VOA2"}, doflag, s00050_body, errmes);
}
// VOAREP(c, r, t) = 42.
void s00051(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00051", 205, 336, "VOAREP"}, doflag, report_fill<coef::voarep>, errmes);
}
// VOAREP(c, r, 1) = VOA(σ7(σ1(c)), r).
void s00052(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00052", 206, 337, "VOAREP"}, doflag, report_column<coef::voa, 0, coef::voarep, 1>, errmes);
}
// VOAREP(c, r, 2) = VOA2(c, r).
void s00053(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00053", 207, 338, "VOAREP"}, doflag, report_column<0, coef::voa2, coef::voarep, 2>, errmes);
}
// VOAREP(c, r, 3) = VOA2(c, r) − VOA(σ7(σ1(c)), r).
void s00054(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00054", 208, 339, "VOAREP"}, doflag, report_column<coef::voa, coef::voa2, coef::voarep, 3>,
                  errmes);
}

}  // namespace pilvastu
