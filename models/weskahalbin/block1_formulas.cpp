// The formulas of block 1.  σS is the map of subset S.  Loops are written
// outermost first.
//   s00001 VERNUM = 5
//   s00002 NATIONAL(a, b, c, d, f) = c2(a, b, c, σ1(d), f)
//                                  f ∈ 14 › d ∈ 1 › c ∈ 9 › b ∈ 10 › a ∈ 13
//   s00003 PUR(a, b, c, d) = Σ_{k ∈ 14} NATIONAL(a, b, c, d, k)
//   s00004 BAS(a, b, c, d) = NATIONAL(a, b, c, d, 1)
//                                          d ∈ 1 › c ∈ 9 › b ∈ 10 › a ∈ 13
//   s00005 TRADE(a, b, c, d) = c6(σ13(a), b, σ1(c), σ1(d))
//                                           d ∈ 1 › c ∈ 1 › b ∈ 2 › a ∈ 16
// The copies move the stored values unchanged; PUR sums in single
// precision from 0 in ascending k.  Element 1 of set 14 always exists: the
// store refuses a set 14 of another size than 2 at the allocation.
#include "models/common/formula_kit.h"
#include "models/weskahalbin/blocks.h"
#include "models/weskahalbin/coefficients.h"

namespace weskahalbin {

namespace {

using vx::kit::size;

void vernum(vx::kit::scope& k) {
  vx::kit::real_array<1> v;
  if (!k.open(coef::vernum, v)) return;
  v(1) = 5.0f;
}

void national(vx::kit::scope& k) {
  vx::kit::real_array<5> c2, nat;
  if (!k.open(coef::nat0, c2) || !k.open(coef::national, nat)) return;
  const int32_t n14 = size(14), n1 = size(1), n9 = size(9), n10 = size(10), n13 = size(13);
  vx::kit::subset_map s1;
  if (!k.map(1, n1, size(6), s1)) return;
  for (int32_t f = 1; f <= n14; ++f)
    for (int32_t d = 1; d <= n1; ++d)
      for (int32_t c = 1; c <= n9; ++c)
        for (int32_t b = 1; b <= n10; ++b)
          for (int32_t a = 1; a <= n13; ++a) nat(a, b, c, d, f) = c2(a, b, c, s1(d), f);
}

void purchases(vx::kit::scope& k) { vx::kit::total(k, coef::national, coef::pur, {5}); }

void basic(vx::kit::scope& k) {
  vx::kit::real_array<5> nat;
  vx::kit::real_array<4> bas;
  if (!k.open(coef::national, nat) || !k.open(coef::bas, bas)) return;
  const int32_t n1 = size(1), n9 = size(9), n10 = size(10), n13 = size(13);
  for (int32_t d = 1; d <= n1; ++d)
    for (int32_t c = 1; c <= n9; ++c)
      for (int32_t b = 1; b <= n10; ++b)
        for (int32_t a = 1; a <= n13; ++a) bas(a, b, c, d) = nat(a, b, c, d, 1);
}

void trade(vx::kit::scope& k) {
  vx::kit::real_array<4> c6, tr;
  if (!k.open(coef::trade0, c6) || !k.open(coef::trade, tr)) return;
  const int32_t n1 = size(1), n2 = size(2), n16 = size(16);
  vx::kit::subset_map s13, s1;
  if (!k.map(13, n16, size(17), s13) || !k.map(1, n1, size(6), s1)) return;
  for (int32_t d = 1; d <= n1; ++d)
    for (int32_t c = 1; c <= n1; ++c)
      for (int32_t b = 1; b <= n2; ++b)
        for (int32_t a = 1; a <= n16; ++a) tr(a, b, c, d) = c6(s13(a), b, s1(c), s1(d));
}

}  // namespace

void s00001(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00001", 6, 8, "VERNUM"}, doflag, vernum, errmes);
}
void s00002(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00002", 41, 50, "NATIONAL"}, doflag, national, errmes);
}
void s00003(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00003", 43, 55, "PUR"}, doflag, purchases, errmes);
}
void s00004(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00004", 45, 59, "BAS"}, doflag, basic, errmes);
}
void s00005(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00005", 55, 77, "TRADE"}, doflag, trade, errmes);
}

}  // namespace weskahalbin
