// The formulas of block 3: TRADE (27) by slices and its check TRADECHK
// (28); VFA, VOA, VDM, VOM and PTAX (29 to 33); PUR completed with PTAX, TAX
// as PUR less BAS, NATIONAL (34) and VOM2 (37).  Index letters: r and d
// over set 1, c set 2, g set 3, i set 4, m set 5, k set 6, f set 7, e set
// 8, h set 9, u set 15, s set 16, a set 19, n set 24; loops outer to inner
// as listed.  σ29(1), σ30(1), σ31(1) are element 1 of sets 25, 26, 27
// placed in set 24; σ23(σ21(1)) is element 1 of set 17 placed in set 19.
#include "models/common/formula_kit.h"
#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"

namespace pilvastu {

namespace {

using vx::kit::real_array;
using vx::kit::size;
using vx::kit::subset_map;
using vx::kit::sum;

// s00023, d › r › c › n: TRADE(n, σ12(c), r, d) = 0.
void s00023_body(vx::kit::scope& k) {
  real_array<4> trade;
  if (!k.open(coef::trade, trade)) return;
  const int32_t n1 = size(1), n2 = size(2), n24 = size(24);
  subset_map s12;
  if (!k.map(12, n2, size(11), s12)) return;
  for (int32_t d = 1; d <= n1; ++d)
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t c = 1; c <= n2; ++c)
        for (int32_t n = 1; n <= n24; ++n) trade(n, s12(c), r, d) = 0.0f;
}

// TRADE(σK(1), σ12(c), r, d) = A(c, r, d) − B(c, r, d) (B 0: A alone),
// d › r › c, where subset K places the one-element set SMALL in set 24.
template <int32_t A, int32_t B, int32_t K, int32_t SMALL>
void trade_slice(vx::kit::scope& k) {
  real_array<3> a, b;
  real_array<4> trade;
  if (!k.open(A, a) || (B != 0 && !k.open(B, b)) || !k.open(coef::trade, trade)) return;
  const int32_t n1 = size(1), n2 = size(2);
  if (n1 == 0 || n2 == 0) return;
  subset_map s12, sk;
  if (!k.first_of(SMALL) || !k.map(12, n2, size(11), s12) || !k.map(K, 1, size(24), sk)) return;
  const int32_t n = sk(1);
  for (int32_t d = 1; d <= n1; ++d)
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t c = 1; c <= n2; ++c)
        if constexpr (B == 0)
          trade(n, s12(c), r, d) = a(c, r, d);
        else
          trade(n, s12(c), r, d) = a(c, r, d) - b(c, r, d);
}

// s00026, d › r › c › g: TRADE(σ28(g), σ12(c), r, d) = C23(g, c, r, d).
void s00026_body(vx::kit::scope& k) {
  real_array<4> c23, trade;
  if (!k.open(coef::inp23, c23) || !k.open(coef::trade, trade)) return;
  const int32_t n1 = size(1), n2 = size(2), n3 = size(3);
  subset_map s12, s28;
  if (!k.map(12, n2, size(11), s12) || !k.map(28, n3, size(24), s28)) return;
  for (int32_t d = 1; d <= n1; ++d)
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t c = 1; c <= n2; ++c)
        for (int32_t g = 1; g <= n3; ++g) trade(s28(g), s12(c), r, d) = c23(g, c, r, d);
}

// s00028, d › r › c: TRADECHK(c, r, d) = Σ_{n ∈ set 24} TRADE(n, σ12(c), r, d) − C18(c, r, d).
void s00028_body(vx::kit::scope& k) {
  real_array<3> c18, chk;
  real_array<4> trade;
  if (!k.open(coef::inp18, c18) || !k.open(coef::trade, trade) || !k.open(coef::tradechk, chk)) return;
  const int32_t n1 = size(1), n2 = size(2), n24 = size(24);
  subset_map s12;
  if (!k.map(12, n2, size(11), s12)) return;
  for (int32_t d = 1; d <= n1; ++d)
    for (int32_t r = 1; r <= n1; ++r)
      for (int32_t c = 1; c <= n2; ++c)
        chk(c, r, d) = sum(n24, [&](int32_t n) { return trade(n, s12(c), r, d); }) - c18(c, r, d);
}

// s00029, r › k › m: VFA(σ3(m), k, r) = C11(m, k, r).
void s00029_body(vx::kit::scope& k) {
  real_array<3> c11, vfa;
  if (!k.open(coef::inp11, c11) || !k.open(coef::vfa, vfa)) return;
  const int32_t n1 = size(1), n5 = size(5), n6 = size(6);
  subset_map s3;
  if (!k.map(3, n5, size(7), s3)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t kk = 1; kk <= n6; ++kk)
      for (int32_t m = 1; m <= n5; ++m) vfa(s3(m), kk, r) = c11(m, kk, r);
}

// s00030, r › k › c: VFA(σ4(c), k, r) = C12(c, k, r) + C13(c, k, r).
void s00030_body(vx::kit::scope& k) {
  real_array<3> c12, c13, vfa;
  if (!k.open(coef::inp12, c12) || !k.open(coef::inp13, c13) || !k.open(coef::vfa, vfa)) return;
  const int32_t n1 = size(1), n2 = size(2), n6 = size(6);
  subset_map s4;
  if (!k.map(4, n2, size(7), s4)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t kk = 1; kk <= n6; ++kk)
      for (int32_t c = 1; c <= n2; ++c) vfa(s4(c), kk, r) = c12(c, kk, r) + c13(c, kk, r);
}

// s00031, r › m: VOA(σ5(σ3(m)), r) = C1(m, r).
void s00031_body(vx::kit::scope& k) {
  real_array<2> c1, voa;
  if (!k.open(coef::inp01, c1) || !k.open(coef::voa, voa)) return;
  const int32_t n1 = size(1), n5 = size(5);
  subset_map s3, s5;
  if (!k.map(3, n5, size(7), s3) || !k.map(5, size(7), size(8), s5)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t m = 1; m <= n5; ++m) voa(s5(s3(m)), r) = c1(m, r);
}

// s00032, r › k: VOA(σ7(k), r) = Σ_{f ∈ set 7} VFA(f, k, r).
void s00032_body(vx::kit::scope& k) {
  real_array<3> vfa;
  real_array<2> voa;
  if (!k.open(coef::vfa, vfa) || !k.open(coef::voa, voa)) return;
  const int32_t n1 = size(1), n6 = size(6), n7 = size(7);
  subset_map s7;
  if (!k.map(7, n6, size(8), s7)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t kk = 1; kk <= n6; ++kk) voa(s7(kk), r) = sum(n7, [&](int32_t f) { return vfa(f, kk, r); });
}

// s00033, r › c: VDM(c, r) = Σ_{k ∈ set 6} C16(c, k, r) + (C8(c, r) + C4(c, r)).
void s00033_body(vx::kit::scope& k) {
  real_array<2> c4, c8, vdm;
  real_array<3> c16;
  if (!k.open(coef::inp04, c4) || !k.open(coef::inp08, c8) || !k.open(coef::inp16, c16) || !k.open(coef::vdm, vdm))
    return;
  const int32_t n1 = size(1), n2 = size(2), n6 = size(6);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c)
      vdm(c, r) = sum(n6, [&](int32_t kk) { return c16(c, kk, r); }) + (c8(c, r) + c4(c, r));
}

// s00034, r › m: VOM(σ5(σ3(m)), r) = Σ_{k ∈ set 6} C14(m, k, r).
void s00034_body(vx::kit::scope& k) {
  real_array<3> c14;
  real_array<2> vom;
  if (!k.open(coef::inp14, c14) || !k.open(coef::vom, vom)) return;
  const int32_t n1 = size(1), n5 = size(5), n6 = size(6);
  subset_map s3, s5;
  if (!k.map(3, n5, size(7), s3) || !k.map(5, size(7), size(8), s5)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t m = 1; m <= n5; ++m) vom(s5(s3(m)), r) = sum(n6, [&](int32_t kk) { return c14(m, kk, r); });
}

// s00035, r › g:
// VOM(σ7(σ1(σ8(g))), r) = (Σ_{d ∈ set 1} C21(σ8(g), r, d) + VDM(σ8(g), r)) + C22(g, r).
void s00035_body(vx::kit::scope& k) {
  real_array<3> c21;
  real_array<2> c22, vdm, vom;
  if (!k.open(coef::inp21, c21) || !k.open(coef::inp22, c22) || !k.open(coef::vdm, vdm) || !k.open(coef::vom, vom))
    return;
  const int32_t n1 = size(1), n3 = size(3);
  subset_map s1, s7, s8;
  if (!k.map(8, n3, size(2), s8) || !k.map(1, size(2), size(6), s1) || !k.map(7, size(6), size(8), s7)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t g = 1; g <= n3; ++g) {
      const int32_t c = s8(g);
      vom(s7(s1(c)), r) = (sum(n1, [&](int32_t d) { return c21(c, r, d); }) + vdm(c, r)) + c22(g, r);
    }
}

// s00036, r › h: VOM(σ7(σ1(σ9(h))), r) = Σ_{d ∈ set 1} C21(σ9(h), r, d) + VDM(σ9(h), r).
void s00036_body(vx::kit::scope& k) {
  real_array<3> c21;
  real_array<2> vdm, vom;
  if (!k.open(coef::inp21, c21) || !k.open(coef::vdm, vdm) || !k.open(coef::vom, vom)) return;
  const int32_t n1 = size(1), n9 = size(9);
  subset_map s1, s7, s9;
  if (!k.map(9, n9, size(2), s9) || !k.map(1, size(2), size(6), s1) || !k.map(7, size(6), size(8), s7)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t h = 1; h <= n9; ++h) {
      const int32_t c = s9(h);
      vom(s7(s1(c)), r) = sum(n1, [&](int32_t d) { return c21(c, r, d); }) + vdm(c, r);
    }
}

// s00037, r › i: VOM(σ7(σ2(i)), r) = VOA(σ7(σ2(i)), r).
void s00037_body(vx::kit::scope& k) {
  real_array<2> voa, vom;
  if (!k.open(coef::voa, voa) || !k.open(coef::vom, vom)) return;
  const int32_t n1 = size(1), n4 = size(4);
  subset_map s2, s7;
  if (!k.map(2, n4, size(6), s2) || !k.map(7, size(6), size(8), s7)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t i = 1; i <= n4; ++i) vom(s7(s2(i)), r) = voa(s7(s2(i)), r);
}

// s00038, r › e: PTAX(e, r) = VOM(e, r) − VOA(e, r).
void s00038_body(vx::kit::scope& k) {
  real_array<2> voa, vom, ptax;
  if (!k.open(coef::voa, voa) || !k.open(coef::vom, vom) || !k.open(coef::ptax, ptax)) return;
  const int32_t n1 = size(1), n8 = size(8);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t e = 1; e <= n8; ++e) ptax(e, r) = vom(e, r) - voa(e, r);
}

// The place of element 1 of set 17 in set 19, σ23(σ21(1)); false after an
// error.
bool margin_user(vx::kit::scope& k, int32_t& a) {
  subset_map s21, s23;
  if (!k.first_of(17) || !k.map(21, 1, size(18), s21) || !k.map(23, size(18), size(19), s23)) return false;
  a = s23(s21(1));
  return true;
}

// s00039, r › c: PUR(σ23(σ21(1)), 1, σ18(c), r) = PTAX(σ7(σ1(c)), r).
void s00039_body(vx::kit::scope& k) {
  real_array<4> pur;
  real_array<2> ptax;
  if (!k.open(coef::pur, pur) || !k.open(coef::ptax, ptax)) return;
  const int32_t n1 = size(1), n2 = size(2);
  if (n1 == 0 || n2 == 0) return;
  int32_t a = 0;
  subset_map s1, s7, s18;
  if (!margin_user(k, a) || !k.map(18, n2, size(15), s18) || !k.map(1, n2, size(6), s1) ||
      !k.map(7, size(6), size(8), s7))
    return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c) pur(a, 1, s18(c), r) = ptax(s7(s1(c)), r);
}

// s00040, r: PUR(σ23(σ21(1)), 1, σ24(1), r) = Σ_{i ∈ set 4} PTAX(σ7(σ2(i)), r).
void s00040_body(vx::kit::scope& k) {
  real_array<4> pur;
  real_array<2> ptax;
  if (!k.open(coef::pur, pur) || !k.open(coef::ptax, ptax)) return;
  const int32_t n1 = size(1), n4 = size(4);
  if (n1 == 0) return;
  int32_t a = 0;
  subset_map s2, s7, s24;
  if (!margin_user(k, a) || !k.first_of(20) || !k.map(24, 1, size(15), s24) || !k.map(2, n4, size(6), s2) ||
      !k.map(7, size(6), size(8), s7))
    return;
  const int32_t u = s24(1);
  for (int32_t r = 1; r <= n1; ++r) pur(a, 1, u, r) = sum(n4, [&](int32_t i) { return ptax(s7(s2(i)), r); });
}

// s00041, r › u › s › a: TAX(a, s, u, r) = PUR(a, s, u, r) − BAS(a, s, u, r).
void s00041_body(vx::kit::scope& k) {
  real_array<4> bas, pur, tax;
  if (!k.open(coef::bas, bas) || !k.open(coef::pur, pur) || !k.open(coef::tax, tax)) return;
  const int32_t n1 = size(1), n15 = size(15), n16 = size(16), n19 = size(19);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t u = 1; u <= n15; ++u)
      for (int32_t s = 1; s <= n16; ++s)
        for (int32_t a = 1; a <= n19; ++a) tax(a, s, u, r) = pur(a, s, u, r) - bas(a, s, u, r);
}

// NATIONAL(a, s, u, r, E) = X(a, s, u, r), r › u › s › a, E the element of
// set 28 (extent 2 built in).
template <int32_t X, int32_t E>
void national_slice(vx::kit::scope& k) {
  real_array<4> x;
  real_array<5> nat;
  if (!k.open(X, x) || !k.open(coef::national, nat)) return;
  const int32_t n1 = size(1), n15 = size(15), n16 = size(16), n19 = size(19);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t u = 1; u <= n15; ++u)
      for (int32_t s = 1; s <= n16; ++s)
        for (int32_t a = 1; a <= n19; ++a) nat(a, s, u, r, E) = x(a, s, u, r);
}

// s00044, r › c:
// VOM2(c, r) = Σ_{u ∈ set 15} BAS(σ22(c), 1, u, r) + Σ_{d ∈ set 1} TRADE(σ29(1), σ12(c), r, d).
void s00044_body(vx::kit::scope& k) {
  real_array<4> bas, trade;
  real_array<2> vom2;
  if (!k.open(coef::bas, bas) || !k.open(coef::trade, trade) || !k.open(coef::vom2, vom2)) return;
  const int32_t n1 = size(1), n2 = size(2), n15 = size(15);
  if (n1 == 0 || n2 == 0) return;
  subset_map s12, s22, s29;
  if (!k.first_of(25) || !k.map(12, n2, size(11), s12) || !k.map(22, n2, size(19), s22) || !k.map(29, 1, size(24), s29))
    return;
  const int32_t n = s29(1);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c)
      vom2(c, r) = sum(n15, [&](int32_t u) { return bas(s22(c), 1, u, r); }) +
                   sum(n1, [&](int32_t d) { return trade(n, s12(c), r, d); });
}

}  // namespace

void s00023(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00023", 135, 207, "TRADE"}, doflag, s00023_body, errmes);
}
// TRADE(σ29(1), σ12(c), r, d) = C21(c, r, d).
void s00024(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00024", 138, 210, "TRADE"}, doflag, trade_slice<coef::inp21, 0, 29, 25>, errmes);
}
// TRADE(σ30(1), σ12(c), r, d) = C20(c, r, d) − C21(c, r, d).
void s00025(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00025", 141, 212, "TRADE"}, doflag, trade_slice<coef::inp20, coef::inp21, 30, 26>, errmes);
}
void s00026(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00026", 142, 214, "TRADE"}, doflag, s00026_body, errmes);
}
// TRADE(σ31(1), σ12(c), r, d) = C18(c, r, d) − C19(c, r, d).
void s00027(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00027", 145, 216, "TRADE"}, doflag, trade_slice<coef::inp18, coef::inp19, 31, 27>, errmes);
}
void s00028(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00028", 147, 222, "TRADECHK"}, doflag, s00028_body, errmes);
}
void s00029(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00029", 150, 230, "VFA"}, doflag, s00029_body, errmes);
}
void s00030(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00030", 151, 231, "VFA"}, doflag, s00030_body, errmes);
}
void s00031(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00031", 153, 236, "VOA"}, doflag, s00031_body, errmes);
}
void s00032(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00032", 154, 237, "VOA"}, doflag, s00032_body, errmes);
}
void s00033(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00033", 156, 241, "VDM"}, doflag, s00033_body, errmes);
}
void s00034(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00034", 158, 245, "VOM"}, doflag, s00034_body, errmes);
}
void s00035(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00035", 159, 247, "VOM"}, doflag, s00035_body, errmes);
}
void s00036(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00036", 160, 249, "VOM"}, doflag, s00036_body, errmes);
}
void s00037(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00037", 161, 251, "VOM"}, doflag, s00037_body, errmes);
}
void s00038(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00038", 163, 257, "PTAX"}, doflag, s00038_body, errmes);
}
void s00039(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00039", 165, 262, "PUR"}, doflag, s00039_body, errmes);
}
void s00040(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00040", 166, 263, "PUR"}, doflag, s00040_body, errmes);
}
void s00041(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00041", 167, 265, "TAX"}, doflag, s00041_body, errmes);
}
// NATIONAL(a, s, u, r, 1) = BAS(a, s, u, r).
void s00042(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00042", 173, 277, "NATIONAL"}, doflag, national_slice<coef::bas, 1>, errmes);
}
// NATIONAL(a, s, u, r, 2) = TAX(a, s, u, r).
void s00043(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00043", 174, 280, "NATIONAL"}, doflag, national_slice<coef::tax, 2>, errmes);
}
void s00044(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00044", 191, 313, "VOM2"}, doflag, s00044_body, errmes);
}

}  // namespace pilvastu
