// The formulas of block 3.  σS is the map of subset S; σS(1) is the place
// of the first element of S's small set (set 31 for subsets 28 and 29),
// which must then not be empty.  o8 = σ28(1), o3 = σ29(1), ν(n) =
// σ17(σ16(n)).  Loops are written outermost first.
//   copies                                                r ∈ 1 › i ∈ 21
//   s00020 EDP(σ20(i), r) = c16(σ19(i), r)
//   s00029 EIG(σ20(i), r) = c23(σ19(i), r)
//   s00031 EIP(σ20(i), r) = c25(σ19(i), r)
//   s00022 EXI(σ20(i), s, r) = c18(σ19(i), s, r)          r ∈ 1 › s ∈ 1 › i ∈ 21
//   s00025 EIF(σ20(i), σ11(j), r) = c21(σ19(i), σ10(j), r)  r ∈ 1 › j ∈ 15 › i ∈ 21
//   s00033 MDF(f, σ11(j), r) = c27(f, σ10(j), r)          r ∈ 1 › j ∈ 15 › f ∈ 7
//   s00035 MIF(f, σ11(j), r) = c29(f, σ10(j), r)
//   shares                                                r ∈ 1 › n ∈ 16
//   s00021 EDP(ν(n), r) = sGWH(n, r) × c16(o8, r)
//   s00030 EIG(ν(n), r) = sGWHi(n, r) × c23(o8, r)
//   s00032 EIP(ν(n), r) = sGWHi(n, r) × c25(o8, r)
//   s00023 EXI(ν(n), s, r) = sGWH(n, s) × c18(o8, s, r)   r ∈ 1 › s ∈ 1 › n ∈ 16
//   s00026 EIF(ν(n), σ11(j), r) = sGWHi(n, r) × c21(o8, σ10(j), r)
//                                                         r ∈ 1 › j ∈ 15 › n ∈ 16
//   s00027 EIF(σ20(i), σ7(σ6(j)), r) = sNATi(σ20(i), j, r) × c21(σ19(i), o3, r)
//                                                         r ∈ 1 › j ∈ 10 › i ∈ 21
//   s00028 EIF(ν(n), σ7(σ6(j)), r) = (sGWHi(n, r) × c21(o8, o3, r)) × sNATi(ν(n), j, r)
//                                                         r ∈ 1 › j ∈ 10 › n ∈ 16
//   s00034 MDF(f, σ7(σ6(j)), r) = sNATd(σ30(f), j, r) × c27(f, o3, r)
//   s00036 MIF(f, σ7(σ6(j)), r) = sNATi(σ30(f), j, r) × c29(f, o3, r)
//                                                         r ∈ 1 › j ∈ 10 › f ∈ 7
//   s00024 sGWHi(n, r) = N / D,  N = Σ_{s ∈ 1} EXI(ν(n), s, r),
//          D = Σ_{s ∈ 1} (Σ_{m ∈ 16} EXI(ν(m), s, r))   r ∈ 1 › n ∈ 16
//     a zero D gives 1 and the first one is an arithmetic error (division
//     by zero) reported after the loops; a NaN D divides.
#include "models/common/formula_kit.h"
#include "models/drabe_kint/blocks.h"
#include "models/drabe_kint/coefficients.h"

namespace drabe_kint {

namespace {

using vx::kit::size;
using vx::kit::sum;

// The maps of the old set 8's and the new set 20's common elements.
bool common_rows(vx::kit::scope& k, int32_t n21, vx::kit::subset_map& s20, vx::kit::subset_map& s19) {
  return k.map(20, n21, size(20), s20) && k.map(19, n21, size(8), s19);
}
// The places in set 20 of set 16's elements.
bool new_rows(vx::kit::scope& k, int32_t n16, vx::kit::subset_map& s16, vx::kit::subset_map& s17) {
  return k.map(16, n16, size(19), s16) && k.map(17, size(19), size(20), s17);
}
// The maps of the old set 3's and the new set 14's common elements.
bool common_columns(vx::kit::scope& k, int32_t n15, vx::kit::subset_map& s11, vx::kit::subset_map& s10) {
  return k.map(11, n15, size(14), s11) && k.map(10, n15, size(3), s10);
}
// The places in set 14 of set 10's elements.
bool new_columns(vx::kit::scope& k, int32_t n10, vx::kit::subset_map& s6, vx::kit::subset_map& s7) {
  return k.map(6, n10, size(13), s6) && k.map(7, size(13), size(14), s7);
}
// The place of set 31's first element in set 8 (subset 28) or in set 3
// (subset 29).
bool first_of_31(vx::kit::scope& k, int32_t ssno, int32_t big, int32_t& at) {
  vx::kit::subset_map m;
  if (!k.first_of(31) || !k.map(ssno, 1, size(big), m)) return false;
  at = m(1);
  return true;
}

// LHS(σ20(i), r) = SRC(σ19(i), r).
template <int32_t SRC, int32_t LHS>
void copy_rows(vx::kit::scope& k) {
  vx::kit::real_array<2> src, lhs;
  if (!k.open(SRC, src) || !k.open(LHS, lhs)) return;
  const int32_t n1 = size(1), n21 = size(21);
  if (n1 == 0 || n21 == 0) return;
  vx::kit::subset_map s20, s19;
  if (!common_rows(k, n21, s20, s19)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t i = 1; i <= n21; ++i) lhs(s20(i), r) = src(s19(i), r);
}

// LHS(ν(n), r) = SHARE(n, r) × SRC(o8, r).
template <int32_t SHARE, int32_t SRC, int32_t LHS>
void share_rows(vx::kit::scope& k) {
  vx::kit::real_array<2> share, src, lhs;
  if (!k.open(SHARE, share) || !k.open(SRC, src) || !k.open(LHS, lhs)) return;
  const int32_t n1 = size(1), n16 = size(16);
  if (n1 == 0 || n16 == 0) return;
  vx::kit::subset_map s16, s17;
  int32_t o8 = 0;
  if (!first_of_31(k, 28, 8, o8) || !new_rows(k, n16, s16, s17)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t n = 1; n <= n16; ++n) lhs(s17(s16(n)), r) = share(n, r) * src(o8, r);
}

void s00022_body(vx::kit::scope& k) {
  vx::kit::real_array<3> c18, exi;
  if (!k.open(coef::exi0, c18) || !k.open(coef::exi, exi)) return;
  const int32_t n1 = size(1), n21 = size(21);
  if (n1 == 0 || n21 == 0) return;
  vx::kit::subset_map s20, s19;
  if (!common_rows(k, n21, s20, s19)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t i = 1; i <= n21; ++i) exi(s20(i), s, r) = c18(s19(i), s, r);
}

void s00023_body(vx::kit::scope& k) {
  vx::kit::real_array<2> sgwh;
  vx::kit::real_array<3> c18, exi;
  if (!k.open(coef::sgwh, sgwh) || !k.open(coef::exi0, c18) || !k.open(coef::exi, exi)) return;
  const int32_t n1 = size(1), n16 = size(16);
  if (n1 == 0 || n16 == 0) return;
  vx::kit::subset_map s16, s17;
  int32_t o8 = 0;
  if (!first_of_31(k, 28, 8, o8) || !new_rows(k, n16, s16, s17)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t s = 1; s <= n1; ++s)
      for (int32_t n = 1; n <= n16; ++n) exi(s17(s16(n)), s, r) = sgwh(n, s) * c18(o8, s, r);
}

void s00024_body(vx::kit::scope& k) {
  vx::kit::real_array<3> exi;
  vx::kit::real_array<2> sgwhi;
  if (!k.open(coef::exi, exi) || !k.open(coef::sgwhi, sgwhi)) return;
  const int32_t n1 = size(1), n16 = size(16);
  if (n1 == 0 || n16 == 0) return;
  vx::kit::subset_map s16, s17;
  if (!new_rows(k, n16, s16, s17)) return;
  for (int32_t r = 1; r <= n1; ++r) {
    // The denominator does not depend on n: each s's sum over set 16 is
    // finished, then added to the total.
    const float d = sum(n1, [&](int32_t s) { return sum(n16, [&](int32_t m) { return exi(s17(s16(m)), s, r); }); });
    for (int32_t n = 1; n <= n16; ++n) {
      const int32_t e = s17(s16(n));
      const float num = sum(n1, [&](int32_t s) { return exi(e, s, r); });
      sgwhi(n, r) = k.divide(num, d, 1, {{"n", 16, n}, {"r", 1, r}});
    }
  }
}

void s00025_body(vx::kit::scope& k) {
  vx::kit::real_array<3> c21, eif;
  if (!k.open(coef::eif0, c21) || !k.open(coef::eif, eif)) return;
  const int32_t n1 = size(1), n15 = size(15), n21 = size(21);
  if (n1 == 0 || n15 == 0 || n21 == 0) return;
  vx::kit::subset_map s20, s19, s11, s10;
  if (!common_rows(k, n21, s20, s19) || !common_columns(k, n15, s11, s10)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= n15; ++j)
      for (int32_t i = 1; i <= n21; ++i) eif(s20(i), s11(j), r) = c21(s19(i), s10(j), r);
}

void s00026_body(vx::kit::scope& k) {
  vx::kit::real_array<2> sgwhi;
  vx::kit::real_array<3> c21, eif;
  if (!k.open(coef::sgwhi, sgwhi) || !k.open(coef::eif0, c21) || !k.open(coef::eif, eif)) return;
  const int32_t n1 = size(1), n15 = size(15), n16 = size(16);
  if (n1 == 0 || n15 == 0 || n16 == 0) return;
  vx::kit::subset_map s16, s17, s11, s10;
  int32_t o8 = 0;
  if (!first_of_31(k, 28, 8, o8) || !new_rows(k, n16, s16, s17) || !common_columns(k, n15, s11, s10)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= n15; ++j)
      for (int32_t n = 1; n <= n16; ++n) eif(s17(s16(n)), s11(j), r) = sgwhi(n, r) * c21(o8, s10(j), r);
}

void s00027_body(vx::kit::scope& k) {
  vx::kit::real_array<3> snati, c21, eif;
  if (!k.open(coef::snati, snati) || !k.open(coef::eif0, c21) || !k.open(coef::eif, eif)) return;
  const int32_t n1 = size(1), n10 = size(10), n21 = size(21);
  if (n1 == 0 || n10 == 0 || n21 == 0) return;
  vx::kit::subset_map s20, s19, s6, s7;
  int32_t o3 = 0;
  if (!first_of_31(k, 29, 3, o3) || !common_rows(k, n21, s20, s19) || !new_columns(k, n10, s6, s7)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= n10; ++j)
      for (int32_t i = 1; i <= n21; ++i) eif(s20(i), s7(s6(j)), r) = snati(s20(i), j, r) * c21(s19(i), o3, r);
}

void s00028_body(vx::kit::scope& k) {
  vx::kit::real_array<2> sgwhi;
  vx::kit::real_array<3> snati, c21, eif;
  if (!k.open(coef::snati, snati) || !k.open(coef::sgwhi, sgwhi) || !k.open(coef::eif0, c21) || !k.open(coef::eif, eif))
    return;
  const int32_t n1 = size(1), n10 = size(10), n16 = size(16);
  if (n1 == 0 || n10 == 0 || n16 == 0) return;
  vx::kit::subset_map s16, s17, s6, s7;
  int32_t o8 = 0, o3 = 0;
  if (!first_of_31(k, 28, 8, o8) || !first_of_31(k, 29, 3, o3) || !new_rows(k, n16, s16, s17) ||
      !new_columns(k, n10, s6, s7))
    return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= n10; ++j)
      for (int32_t n = 1; n <= n16; ++n) {
        const int32_t e = s17(s16(n));
        eif(e, s7(s6(j)), r) = (sgwhi(n, r) * c21(o8, o3, r)) * snati(e, j, r);
      }
}

// LHS(f, σ11(j), r) = SRC(f, σ10(j), r).
template <int32_t SRC, int32_t LHS>
void copy_columns(vx::kit::scope& k) {
  vx::kit::real_array<3> src, lhs;
  if (!k.open(SRC, src) || !k.open(LHS, lhs)) return;
  const int32_t n1 = size(1), n15 = size(15), n7 = size(7);
  if (n1 == 0 || n15 == 0 || n7 == 0) return;
  vx::kit::subset_map s11, s10;
  if (!common_columns(k, n15, s11, s10)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= n15; ++j)
      for (int32_t f = 1; f <= n7; ++f) lhs(f, s11(j), r) = src(f, s10(j), r);
}

// LHS(f, σ7(σ6(j)), r) = SHARE(σ30(f), j, r) × SRC(f, o3, r).
template <int32_t SHARE, int32_t SRC, int32_t LHS>
void share_columns(vx::kit::scope& k) {
  vx::kit::real_array<3> share, src, lhs;
  if (!k.open(SHARE, share) || !k.open(SRC, src) || !k.open(LHS, lhs)) return;
  const int32_t n1 = size(1), n10 = size(10), n7 = size(7);
  if (n1 == 0 || n10 == 0 || n7 == 0) return;
  vx::kit::subset_map s30, s6, s7;
  int32_t o3 = 0;
  if (!first_of_31(k, 29, 3, o3) || !k.map(30, n7, size(20), s30) || !new_columns(k, n10, s6, s7)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= n10; ++j)
      for (int32_t f = 1; f <= n7; ++f) lhs(f, s7(s6(j)), r) = share(s30(f), j, r) * src(f, o3, r);
}

}  // namespace

void s00020(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00020", 126, 216, "EDP"}, doflag, copy_rows<coef::edp0, coef::edp>, errmes);
}
void s00021(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00021", 127, 218, "EDP"}, doflag, share_rows<coef::sgwh, coef::edp0, coef::edp>, errmes);
}
void s00022(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00022", 132, 231, "EXI"}, doflag, s00022_body, errmes);
}
void s00023(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00023", 133, 233, "EXI"}, doflag, s00023_body, errmes);
}
void s00024(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00024", 136, 239, "sGWHi", vx::zero_divide::no_default}, doflag, s00024_body, errmes);
}
void s00025(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00025", 140, 249, "EIF"}, doflag, s00025_body, errmes);
}
void s00026(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00026", 141, 251, "EIF"}, doflag, s00026_body, errmes);
}
void s00027(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00027", 142, 253, "EIF"}, doflag, s00027_body, errmes);
}
void s00028(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00028", 143, 255, "EIF"}, doflag, s00028_body, errmes);
}
void s00029(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00029", 148, 267, "EIG"}, doflag, copy_rows<coef::eig0, coef::eig>, errmes);
}
void s00030(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00030", 149, 269, "EIG"}, doflag, share_rows<coef::sgwhi, coef::eig0, coef::eig>, errmes);
}
void s00031(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00031", 154, 281, "EIP"}, doflag, copy_rows<coef::eip0, coef::eip>, errmes);
}
void s00032(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00032", 155, 283, "EIP"}, doflag, share_rows<coef::sgwhi, coef::eip0, coef::eip>, errmes);
}
void s00033(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00033", 161, 303, "MDF"}, doflag, copy_columns<coef::mdf0, coef::mdf>, errmes);
}
void s00034(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00034", 162, 305, "MDF"}, doflag, share_columns<coef::snatd, coef::mdf0, coef::mdf>, errmes);
}
void s00035(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00035", 167, 318, "MIF"}, doflag, copy_columns<coef::mif0, coef::mif>, errmes);
}
void s00036(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00036", 168, 320, "MIF"}, doflag, share_columns<coef::snati, coef::mif0, coef::mif>, errmes);
}

}  // namespace drabe_kint
