// The formulas of block 2: the trade weights, and the row, column and cross
// families of weight arrays, each built from WGT0 by adding one argument at
// a time.  ROWWGT reads ROWA through the set mapping UMAP.  Index letters:
// i set 11, j and k set 4, n set 8, m set 2, p set 15, r set 12 (set 13 in
// ROWWGT), s set 20, t set 1; the loops run the left side's last argument
// outermost and its first innermost.
#include "model_tables/kxinc5.h"
#include "models/common/formula_kit.h"
#include "models/morlak/blocks.h"
#include "models/morlak/coefficients.h"
#include "run_frame/errors.h"

namespace morlak {

namespace {

using vx::kit::size;
template <std::size_t N>
using real = vx::kit::real_array<N>;

// TRADEFOB(i, j, k) = TEXP(i, j) × TIMP(i, k).
void trade_fob(vx::kit::scope& k) {
  real<2> texp, timp;
  real<3> fob;
  if (!k.open(coef::texp, texp) || !k.open(coef::timp, timp) || !k.open(coef::tradefob, fob)) return;
  const int32_t n4 = size(4), n11 = size(11);
  for (int32_t c = 1; c <= n4; ++c)
    for (int32_t j = 1; j <= n4; ++j)
      for (int32_t i = 1; i <= n11; ++i) fob(i, j, c) = texp(i, j) * timp(i, c);
}

// TRADEWGT(n, i, j, k) = TRADEFOB(i, j, k).
void trade_weights(vx::kit::scope& k) {
  real<3> fob;
  real<4> wgt;
  if (!k.open(coef::tradefob, fob) || !k.open(coef::tradewgt, wgt)) return;
  const int32_t n4 = size(4), n11 = size(11), n8 = size(8);
  for (int32_t c = 1; c <= n4; ++c)
    for (int32_t j = 1; j <= n4; ++j)
      for (int32_t i = 1; i <= n11; ++i)
        for (int32_t n = 1; n <= n8; ++n) wgt(n, i, j, c) = fob(i, j, c);
}

// ROWC(i, s) = WGT0(i).
void row_c(vx::kit::scope& k) {
  real<1> wgt0;
  real<2> rowc;
  if (!k.open(coef::wgt0, wgt0) || !k.open(coef::rowc, rowc)) return;
  const int32_t n20 = size(20), n11 = size(11);
  for (int32_t s = 1; s <= n20; ++s)
    for (int32_t i = 1; i <= n11; ++i) rowc(i, s) = wgt0(i);
}

// COLC(r, k) = COLD(r).
void col_c(vx::kit::scope& k) {
  real<1> cold;
  real<2> colc;
  if (!k.open(coef::cold, cold) || !k.open(coef::colc, colc)) return;
  const int32_t n4 = size(4), n12 = size(12);
  for (int32_t c = 1; c <= n4; ++c)
    for (int32_t r = 1; r <= n12; ++r) colc(r, c) = cold(r);
}

// B(i, x, k) = A(i, x), k ∈ set 4, x ∈ set X, i ∈ set 11: ROWB (from ROWC,
// x over set 20) and CROSSB (from CROSSC, x over set 12).
template <int32_t A, int32_t B, int32_t X>
void spread_over_4(vx::kit::scope& k) {
  real<2> a;
  real<3> b;
  if (!k.open(A, a) || !k.open(B, b)) return;
  const int32_t n4 = size(4), nx = size(X), n11 = size(11);
  for (int32_t c = 1; c <= n4; ++c)
    for (int32_t x = 1; x <= nx; ++x)
      for (int32_t i = 1; i <= n11; ++i) b(i, x, c) = a(i, x);
}

// B(f, m, x, k) = A(f, x, k), k ∈ set 4, x ∈ set X, m ∈ set 2, f ∈ set F:
// ROWA (from ROWB; F 11, X 20), COLA (from COLB; F 15, X 12) and CROSSA
// (from CROSSB; F 11, X 12).
template <int32_t A, int32_t B, int32_t F, int32_t X>
void insert_2(vx::kit::scope& k) {
  real<3> a;
  real<4> b;
  if (!k.open(A, a) || !k.open(B, b)) return;
  const int32_t n4 = size(4), nx = size(X), n2 = size(2), nf = size(F);
  for (int32_t c = 1; c <= n4; ++c)
    for (int32_t x = 1; x <= nx; ++x)
      for (int32_t m = 1; m <= n2; ++m)
        for (int32_t f = 1; f <= nf; ++f) b(f, m, x, c) = a(f, x, c);
}

// B(f, m, r, k, t) = A(f, m, r, k), t ∈ set 1, k ∈ set 4, r ∈ set 12,
// m ∈ set 2, f ∈ set F: COLWGT (from COLA, F 15) and CROSSWGT (from
// CROSSA, F 11).
template <int32_t A, int32_t B, int32_t F>
void spread_over_1(vx::kit::scope& k) {
  real<4> a;
  real<5> b;
  if (!k.open(A, a) || !k.open(B, b)) return;
  const int32_t n1 = size(1), n4 = size(4), n12 = size(12), n2 = size(2), nf = size(F);
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t c = 1; c <= n4; ++c)
      for (int32_t r = 1; r <= n12; ++r)
        for (int32_t m = 1; m <= n2; ++m)
          for (int32_t f = 1; f <= nf; ++f) b(f, m, r, c, t) = a(f, m, r, c);
}

// ROWWGT(i, m, r, k, t) = ROWA(i, m, UMAP(σ10(r)), k), r ∈ set 13, σ10
// placing set 13 in set 18.  UMAP's values serve as positions in set 20:
// those the loops read are checked before them (the set-mapping step has
// checked them in every pass that computes UMAP).
void row_weights(vx::kit::scope& k) {
  vx::kit::int_array<1> umap;
  real<4> rowa;
  real<5> wgt;
  vx::kit::subset_map s10;
  if (!k.open(coef::umap, umap) || !k.open(coef::rowa, rowa) || !k.open(coef::rowwgt, wgt)) return;
  const int32_t n1 = size(1), n4 = size(4), n13 = size(13), n2 = size(2), n11 = size(11), n20 = size(20);
  if (!k.map(10, n13, size(18), s10)) return;
  for (int32_t r = 1; r <= n13; ++r) {
    const int32_t v = umap(s10(r));
    if (v < 1 || v > n20) return vx::interr(k.errmes(), "E-Set mapping value out of range", "S00014");
  }
  for (int32_t t = 1; t <= n1; ++t)
    for (int32_t c = 1; c <= n4; ++c)
      for (int32_t r = 1; r <= n13; ++r) {
        const int32_t s = umap(s10(r));
        for (int32_t m = 1; m <= n2; ++m)
          for (int32_t i = 1; i <= n11; ++i) wgt(i, m, r, c, t) = rowa(i, m, s, c);
      }
}

// COLD(r) = WGT0(σ14(r)), σ14 placing set 12 in set 11.
void col_d(vx::kit::scope& k) {
  real<1> wgt0, cold;
  vx::kit::subset_map s14;
  if (!k.open(coef::wgt0, wgt0) || !k.open(coef::cold, cold)) return;
  const int32_t n12 = size(12);
  if (!k.map(14, n12, size(11), s14)) return;
  for (int32_t r = 1; r <= n12; ++r) cold(r) = wgt0(s14(r));
}

// COLB(p, r, k) = COLC(r, k).
void col_b(vx::kit::scope& k) {
  real<2> colc;
  real<3> colb;
  if (!k.open(coef::colc, colc) || !k.open(coef::colb, colb)) return;
  const int32_t n4 = size(4), n12 = size(12), n15 = size(15);
  for (int32_t c = 1; c <= n4; ++c)
    for (int32_t r = 1; r <= n12; ++r)
      for (int32_t p = 1; p <= n15; ++p) colb(p, r, c) = colc(r, c);
}

// CROSSC(i, r) = WGT0(i) × WGT0(σ14(r)).
void cross_c(vx::kit::scope& k) {
  real<1> wgt0;
  real<2> crossc;
  vx::kit::subset_map s14;
  if (!k.open(coef::wgt0, wgt0) || !k.open(coef::crossc, crossc)) return;
  const int32_t n12 = size(12), n11 = size(11);
  if (!k.map(14, n12, n11, s14)) return;
  for (int32_t r = 1; r <= n12; ++r)
    for (int32_t i = 1; i <= n11; ++i) crossc(i, r) = wgt0(i) * wgt0(s14(r));
}

// TRADESCAL = 1.
void trade_scale(vx::kit::scope& k) {
  real<1> scale;
  if (!k.open(coef::tradescal, scale)) return;
  scale(1) = 1.0f;
}

void run(vx::model_context& cx, const vx::formula_info& f, char doflag, vx::formula_body body, vx::fstr errmes) {
  vx::run_formula(cx, f, doflag, body, errmes);
}

}  // namespace

void s00009(vx::model_context& cx, char d, vx::fstr e) { run(cx, {"S00009", 63, 98, "TRADEFOB"}, d, trade_fob, e); }
void s00010(vx::model_context& cx, char d, vx::fstr e) {
  run(cx, {"S00010", 67, 105, "TRADEWGT"}, d, trade_weights, e);
}
void s00011(vx::model_context& cx, char d, vx::fstr e) { run(cx, {"S00011", 72, 116, "ROWC"}, d, row_c, e); }
void s00012(vx::model_context& cx, char d, vx::fstr e) {
  run(cx, {"S00012", 76, 122, "ROWB"}, d, spread_over_4<coef::rowc, coef::rowb, 20>, e);
}
void s00013(vx::model_context& cx, char d, vx::fstr e) {
  run(cx, {"S00013", 80, 128, "ROWA"}, d, insert_2<coef::rowb, coef::rowa, 11, 20>, e);
}
void s00014(vx::model_context& cx, char d, vx::fstr e) { run(cx, {"S00014", 84, 135, "ROWWGT"}, d, row_weights, e); }
void s00015(vx::model_context& cx, char d, vx::fstr e) { run(cx, {"S00015", 88, 143, "COLD"}, d, col_d, e); }
void s00016(vx::model_context& cx, char d, vx::fstr e) { run(cx, {"S00016", 92, 149, "COLC"}, d, col_c, e); }
void s00017(vx::model_context& cx, char d, vx::fstr e) { run(cx, {"S00017", 96, 155, "COLB"}, d, col_b, e); }
void s00018(vx::model_context& cx, char d, vx::fstr e) {
  run(cx, {"S00018", 100, 161, "COLA"}, d, insert_2<coef::colb, coef::cola, 15, 12>, e);
}
void s00019(vx::model_context& cx, char d, vx::fstr e) {
  run(cx, {"S00019", 104, 168, "COLWGT"}, d, spread_over_1<coef::cola, coef::colwgt, 15>, e);
}
void s00020(vx::model_context& cx, char d, vx::fstr e) { run(cx, {"S00020", 108, 177, "CROSSC"}, d, cross_c, e); }
void s00021(vx::model_context& cx, char d, vx::fstr e) {
  run(cx, {"S00021", 112, 184, "CROSSB"}, d, spread_over_4<coef::crossc, coef::crossb, 12>, e);
}
void s00022(vx::model_context& cx, char d, vx::fstr e) {
  run(cx, {"S00022", 116, 191, "CROSSA"}, d, insert_2<coef::crossb, coef::crossa, 11, 12>, e);
}
void s00023(vx::model_context& cx, char d, vx::fstr e) {
  run(cx, {"S00023", 120, 198, "CROSSWGT"}, d, spread_over_1<coef::crossa, coef::crosswgt, 11>, e);
}
void s00024(vx::model_context& cx, char d, vx::fstr e) {
  run(cx, {"S00024", 124, 205, "TRADESCAL"}, d, trade_scale, e);
}

}  // namespace morlak
