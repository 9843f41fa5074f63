// The formulas of block 2.  σS is the map of subset S; σS(1) is the place
// of the first element of S's small set, which must then not be empty.
// Loops are written outermost first.
//   s00007 GWH(n, σ21(k)) = c3(σ12(n), k)                 k ∈ 22 › n ∈ 16
//   s00008 NATIONAL(a, b, c, σ24(d), f) = c5(a, b, c, d, f)
//                                      f ∈ 26 › d ∈ 27 › c ∈ 25 › b ∈ 24 › a ∈ 23
//   s00009 NATd(e, j, r) = NATIONAL(σ22(e), σ25(1), σ23(j), r, σ26(1))
//   s00010 NATi(e, j, r) = NATIONAL(σ22(e), σ27(1), σ23(j), r, σ26(1))
//                                                  r ∈ 1 › j ∈ 10 › e ∈ 20
//   s00011 sNATd(e, j, r) = F × NATd(e, j, r), S = Σ_{m ∈ 10} NATd(e, m, r)
//   s00012 sNATi(e, j, r) = F × NATi(e, j, r), S = Σ_{m ∈ 10} NATi(e, m, r)
//                                                  r ∈ 1 › j ∈ 10 › e ∈ 20
//   s00013 sGWH(n, r) = F × GWH(n, r), S = Σ_{m ∈ 16} GWH(m, r)  r ∈ 1 › n ∈ 16
//     with F = 1/S where S > 0, else 0
//   s00014 EDF(σ20(i), σ11(j), r) = c12(σ19(i), σ10(j), r)  r ∈ 1 › j ∈ 15 › i ∈ 21
//   s00015 EDF(σ17(σ16(n)), σ11(j), r) = sGWH(n, r) × c12(σ28(1), σ10(j), r)
//                                                  r ∈ 1 › j ∈ 15 › n ∈ 16
//   s00016 EDF(σ20(i), σ7(σ6(j)), r) = sNATd(σ20(i), j, r) × c12(σ19(i), σ29(1), r)
//                                                  r ∈ 1 › j ∈ 10 › i ∈ 21
//   s00017 EDF(σ17(σ16(n)), σ7(σ6(j)), r)
//            = (sGWH(n, r) × c12(σ28(1), σ29(1), r)) × sNATd(σ17(σ16(n)), j, r)
//                                                  r ∈ 1 › j ∈ 10 › n ∈ 16
//   s00018 EDG(σ20(i), r) = c14(σ19(i), r)                r ∈ 1 › i ∈ 21
//   s00019 EDG(σ17(σ16(n)), r) = sGWH(n, r) × c14(σ28(1), r)  r ∈ 1 › n ∈ 16
#include <cmath>

#include "models/common/formula_kit.h"
#include "models/drabe_kint/blocks.h"
#include "models/drabe_kint/coefficients.h"

namespace drabe_kint {

namespace {

using vx::kit::size;
using vx::kit::sum;

void s00007_body(vx::kit::scope& k) {
  vx::kit::real_array<2> c3, gwh;
  if (!k.open(coef::oldgwh, c3) || !k.open(coef::gwh, gwh)) return;
  const int32_t n22 = size(22), n16 = size(16);
  if (n22 == 0 || n16 == 0) return;
  vx::kit::subset_map s21, s12;
  if (!k.map(21, n22, size(1), s21) || !k.map(12, n16, size(10), s12)) return;
  for (int32_t kk = 1; kk <= n22; ++kk)
    for (int32_t n = 1; n <= n16; ++n) gwh(n, s21(kk)) = c3(s12(n), kk);
}

void s00008_body(vx::kit::scope& k) {
  vx::kit::real_array<5> c5, nat;
  if (!k.open(coef::natold, c5) || !k.open(coef::national, nat)) return;
  const int32_t n23 = size(23), n24 = size(24), n25 = size(25), n26 = size(26), n27 = size(27);
  if (n23 == 0 || n24 == 0 || n25 == 0 || n26 == 0 || n27 == 0) return;
  vx::kit::subset_map s24;
  if (!k.map(24, n27, size(1), s24)) return;
  for (int32_t f = 1; f <= n26; ++f)
    for (int32_t d = 1; d <= n27; ++d)
      for (int32_t c = 1; c <= n25; ++c)
        for (int32_t b = 1; b <= n24; ++b)
          for (int32_t a = 1; a <= n23; ++a) nat(a, b, c, s24(d), f) = c5(a, b, c, d, f);
}

// LHS(e, j, r) = NATIONAL(σ22(e), σS(1), σ23(j), r, σ26(1)), S = 25 (the
// first element of set 28) or 27 (of set 30).
template <int32_t LHS, int32_t S, int32_t SMALL>
void slice(vx::kit::scope& k) {
  vx::kit::real_array<5> nat;
  vx::kit::real_array<3> x;
  if (!k.open(coef::national, nat) || !k.open(LHS, x)) return;
  const int32_t n1 = size(1), n10 = size(10), n20 = size(20);
  if (n1 == 0 || n10 == 0 || n20 == 0) return;
  vx::kit::subset_map s22, s23, sb, s26;
  if (!k.first_of(SMALL) || !k.first_of(29) || !k.map(22, n20, size(23), s22) || !k.map(23, n10, size(25), s23) ||
      !k.map(S, 1, size(24), sb) || !k.map(26, 1, size(26), s26))
    return;
  const int32_t b = sb(1), f = s26(1);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= n10; ++j)
      for (int32_t e = 1; e <= n20; ++e) x(e, j, r) = nat(s22(e), b, s23(j), r, f);
}

// The share F × X(e, j, r) with F the reciprocal of S = Σ_{m ∈ 10} X(e, m, r)
// where S > 0, else 0.
template <int32_t X, int32_t LHS>
void share_over_10(vx::kit::scope& k) {
  vx::kit::real_array<3> x, s;
  if (!k.open(X, x) || !k.open(LHS, s)) return;
  const int32_t n1 = size(1), n10 = size(10), n20 = size(20);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= n10; ++j)
      for (int32_t e = 1; e <= n20; ++e) {
        const float total = sum(n10, [&](int32_t m) { return x(e, m, r); });
        const float f = std::isgreater(total, 0.0f)
                            ? k.divide_constant(1.0f, total, 1, {{"e", 20, e}, {"j", 10, j}, {"r", 1, r}})
                            : 0.0f;
        s(e, j, r) = f * x(e, j, r);
      }
}

void s00013_body(vx::kit::scope& k) {
  vx::kit::real_array<2> gwh, s;
  if (!k.open(coef::gwh, gwh) || !k.open(coef::sgwh, s)) return;
  const int32_t n1 = size(1), n16 = size(16);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t n = 1; n <= n16; ++n) {
      const float total = sum(n16, [&](int32_t m) { return gwh(m, r); });
      const float f =
          std::isgreater(total, 0.0f) ? k.divide_constant(1.0f, total, 1, {{"n", 16, n}, {"r", 1, r}}) : 0.0f;
      s(n, r) = f * gwh(n, r);
    }
}

void s00014_body(vx::kit::scope& k) {
  vx::kit::real_array<3> c12, edf;
  if (!k.open(coef::edf0, c12) || !k.open(coef::edf, edf)) return;
  const int32_t n1 = size(1), n15 = size(15), n21 = size(21);
  if (n1 == 0 || n15 == 0 || n21 == 0) return;
  vx::kit::subset_map s20, s11, s19, s10;
  if (!k.map(20, n21, size(20), s20) || !k.map(11, n15, size(14), s11) || !k.map(19, n21, size(8), s19) ||
      !k.map(10, n15, size(3), s10))
    return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= n15; ++j)
      for (int32_t i = 1; i <= n21; ++i) edf(s20(i), s11(j), r) = c12(s19(i), s10(j), r);
}

void s00015_body(vx::kit::scope& k) {
  vx::kit::real_array<2> sgwh;
  vx::kit::real_array<3> c12, edf;
  if (!k.open(coef::sgwh, sgwh) || !k.open(coef::edf0, c12) || !k.open(coef::edf, edf)) return;
  const int32_t n1 = size(1), n15 = size(15), n16 = size(16);
  if (n1 == 0 || n15 == 0 || n16 == 0) return;
  vx::kit::subset_map s16, s17, s11, s10, s28;
  if (!k.first_of(31) || !k.map(16, n16, size(19), s16) || !k.map(17, size(19), size(20), s17) ||
      !k.map(11, n15, size(14), s11) || !k.map(10, n15, size(3), s10) || !k.map(28, 1, size(8), s28))
    return;
  const int32_t o = s28(1);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= n15; ++j)
      for (int32_t n = 1; n <= n16; ++n) edf(s17(s16(n)), s11(j), r) = sgwh(n, r) * c12(o, s10(j), r);
}

void s00016_body(vx::kit::scope& k) {
  vx::kit::real_array<3> snatd, c12, edf;
  if (!k.open(coef::snatd, snatd) || !k.open(coef::edf0, c12) || !k.open(coef::edf, edf)) return;
  const int32_t n1 = size(1), n10 = size(10), n21 = size(21);
  if (n1 == 0 || n10 == 0 || n21 == 0) return;
  vx::kit::subset_map s20, s6, s7, s19, s29;
  if (!k.first_of(31) || !k.map(20, n21, size(20), s20) || !k.map(6, n10, size(13), s6) ||
      !k.map(7, size(13), size(14), s7) || !k.map(19, n21, size(8), s19) || !k.map(29, 1, size(3), s29))
    return;
  const int32_t o = s29(1);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= n10; ++j)
      for (int32_t i = 1; i <= n21; ++i) edf(s20(i), s7(s6(j)), r) = snatd(s20(i), j, r) * c12(s19(i), o, r);
}

void s00017_body(vx::kit::scope& k) {
  vx::kit::real_array<2> sgwh;
  vx::kit::real_array<3> snatd, c12, edf;
  if (!k.open(coef::snatd, snatd) || !k.open(coef::sgwh, sgwh) || !k.open(coef::edf0, c12) || !k.open(coef::edf, edf))
    return;
  const int32_t n1 = size(1), n10 = size(10), n16 = size(16);
  if (n1 == 0 || n10 == 0 || n16 == 0) return;
  vx::kit::subset_map s16, s17, s6, s7, s28, s29;
  if (!k.first_of(31) || !k.map(16, n16, size(19), s16) || !k.map(17, size(19), size(20), s17) ||
      !k.map(6, n10, size(13), s6) || !k.map(7, size(13), size(14), s7) || !k.map(28, 1, size(8), s28) ||
      !k.map(29, 1, size(3), s29))
    return;
  const int32_t o8 = s28(1), o3 = s29(1);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t j = 1; j <= n10; ++j)
      for (int32_t n = 1; n <= n16; ++n) {
        const int32_t e = s17(s16(n));
        edf(e, s7(s6(j)), r) = (sgwh(n, r) * c12(o8, o3, r)) * snatd(e, j, r);
      }
}

void s00018_body(vx::kit::scope& k) {
  vx::kit::real_array<2> c14, edg;
  if (!k.open(coef::edg0, c14) || !k.open(coef::edg, edg)) return;
  const int32_t n1 = size(1), n21 = size(21);
  if (n1 == 0 || n21 == 0) return;
  vx::kit::subset_map s20, s19;
  if (!k.map(20, n21, size(20), s20) || !k.map(19, n21, size(8), s19)) return;
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t i = 1; i <= n21; ++i) edg(s20(i), r) = c14(s19(i), r);
}

void s00019_body(vx::kit::scope& k) {
  vx::kit::real_array<2> sgwh, c14, edg;
  if (!k.open(coef::sgwh, sgwh) || !k.open(coef::edg0, c14) || !k.open(coef::edg, edg)) return;
  const int32_t n1 = size(1), n16 = size(16);
  if (n1 == 0 || n16 == 0) return;
  vx::kit::subset_map s16, s17, s28;
  if (!k.first_of(31) || !k.map(16, n16, size(19), s16) || !k.map(17, size(19), size(20), s17) ||
      !k.map(28, 1, size(8), s28))
    return;
  const int32_t o = s28(1);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t n = 1; n <= n16; ++n) edg(s17(s16(n)), r) = sgwh(n, r) * c14(o, r);
}

}  // namespace

void s00007(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00007", 65, 101, "GWH"}, doflag, s00007_body, errmes);
}
void s00008(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00008", 78, 122, "NATIONAL"}, doflag, s00008_body, errmes);
}
void s00009(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00009", 84, 127, "NATd"}, doflag, slice<coef::natd, 25, 28>, errmes);
}
void s00010(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00010", 88, 132, "NATi"}, doflag, slice<coef::nati, 27, 30>, errmes);
}
void s00011(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00011", 90, 137, "sNATd", vx::zero_divide::no_default}, doflag,
                  share_over_10<coef::natd, coef::snatd>, errmes);
}
void s00012(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00012", 92, 142, "sNATi", vx::zero_divide::no_default}, doflag,
                  share_over_10<coef::nati, coef::snati>, errmes);
}
void s00013(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00013", 105, 174, "sGWH", vx::zero_divide::no_default}, doflag, s00013_body, errmes);
}
void s00014(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00014", 109, 184, "EDF"}, doflag, s00014_body, errmes);
}
void s00015(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00015", 112, 186, "EDF"}, doflag, s00015_body, errmes);
}
void s00016(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00016", 114, 188, "EDF"}, doflag, s00016_body, errmes);
}
void s00017(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00017", 115, 190, "EDF"}, doflag, s00017_body, errmes);
}
void s00018(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00018", 120, 202, "EDG"}, doflag, s00018_body, errmes);
}
void s00019(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00019", 121, 204, "EDG"}, doflag, s00019_body, errmes);
}

}  // namespace drabe_kint
