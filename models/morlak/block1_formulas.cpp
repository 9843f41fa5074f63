// The formulas of block 1: the set mapping UMAP (coefficient 1) from set 18
// to set 20, and the default weights.  UMAP is 1 (the first element of set
// 20) at the elements of set 17 and, at the elements of set 3, the position
// in set 20 of the element of the same name; σ12 and σ13 place sets 17 and
// 3 in set 18.  DEFSHR is one over the number of elements of set 11, WGT0
// (set 11) starts at DEFSHR and is divided by its total TOT, and TEXP and
// TIMP (sets 11 and 4) spread WGT0 over set 4.
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "models/common/formula_kit.h"
#include "models/morlak/blocks.h"
#include "models/morlak/coefficients.h"
#include "statements/set_mappings.h"

namespace morlak {

namespace {

using vx::kit::size;

// The mapping's name as zgepos reports it, a 12-character field.
constexpr std::string_view umap_field = "UMAP        ";

// UMAP(σ12(k)) = 1, k ∈ set 17.
void umap_first(vx::kit::scope& k) {
  vx::kit::int_array<1> umap;
  vx::kit::subset_map s12;
  if (!k.open(coef::umap, umap)) return;
  const int32_t n17 = size(17);
  if (!k.map(12, n17, size(18), s12)) return;
  for (int32_t x = 1; x <= n17; ++x) umap(s12(x)) = 1;
}

// UMAP(σ13(k)) = the position in set 20 of the element named as element k
// of set 3, k ∈ set 3.  A name not in set 20 ends the formula at once: the
// elements before it keep their new values, the others their old ones.
void umap_by_name(vx::kit::scope& k) {
  vx::kit::int_array<1> umap;
  vx::kit::subset_map s13;
  if (!k.open(coef::umap, umap)) return;
  const int32_t n3 = size(3);
  if (!k.map(13, n3, size(18), s13)) return;
  const auto& t5 = kxinc5::st;
  const auto& t3 = kxinc3::st;
  for (int32_t x = 1; x <= n3; ++x) {
    const int32_t pos =
        zgepos(umap_field, x, 3, 20, t5.mmnst, t5.ssz, t5.elad, t5.stnm, t5.stelst, t3.mmel, t3.stel, k.errmes());
    if (!k.ok()) return;
    umap(s13(x)) = pos;
  }
}

// DEFSHR = 1 / N, N = Σ_{i ∈ set 11} 1 as a guarded integer sum, taken as a
// real.
void default_share(vx::kit::scope& k) { vx::kit::reciprocal_of_count(k, coef::defshr, 11); }

// WGT0(i) = DEFSHR, i ∈ set 11.
void default_weights(vx::kit::scope& k) {
  vx::kit::real_array<1> defshr, wgt0;
  if (!k.open(coef::defshr, defshr) || !k.open(coef::wgt0, wgt0)) return;
  const int32_t n11 = size(11);
  for (int32_t i = 1; i <= n11; ++i) wgt0(i) = defshr(1);
}

// TOT = Σ_{i ∈ set 11} WGT0(i).
void total(vx::kit::scope& k) { vx::kit::total(k, coef::wgt0, coef::tot, {1}); }

// WGT0(n) = WGT0(n) / TOT, n ∈ set 11.
void normalise(vx::kit::scope& k) { vx::kit::divide_by_total(k, coef::wgt0, coef::tot, {1}, "n"); }

// A(i, j) = WGT0(i), j ∈ set 4, i ∈ set 11 (TEXP, coefficient 5, or TIMP,
// coefficient 6).
template <int32_t A>
void spread(vx::kit::scope& k) {
  vx::kit::real_array<1> wgt0;
  vx::kit::real_array<2> a;
  if (!k.open(coef::wgt0, wgt0) || !k.open(A, a)) return;
  const int32_t n4 = size(4), n11 = size(11);
  for (int32_t j = 1; j <= n4; ++j)
    for (int32_t i = 1; i <= n11; ++i) a(i, j) = wgt0(i);
}

}  // namespace

void s00001(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00001", 43, 70, "UMAP"}, doflag, umap_first, errmes);
}
void s00002(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00002", 44, 71, "UMAP"}, doflag, umap_by_name, errmes);
}
void s00003(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00003", 46, 74, "DEFSHR", vx::zero_divide::no_default}, doflag, default_share, errmes);
}
void s00004(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00004", 48, 77, "WGT0"}, doflag, default_weights, errmes);
}
void s00005(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00005", 52, 81, "TOT"}, doflag, total, errmes);
}
void s00006(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00006", 53, 82, "WGT0", vx::zero_divide::no_default}, doflag, normalise, errmes);
}
void s00007(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00007", 55, 87, "TEXP"}, doflag, spread<coef::texp>, errmes);
}
void s00008(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00008", 59, 92, "TIMP"}, doflag, spread<coef::timp>, errmes);
}

}  // namespace morlak
