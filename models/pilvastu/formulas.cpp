/*
 * Sums coefficient 16 over set 4 into BAS, inside a frame that handles the do-flag, echo,
 * arithmetic checks and record skip.
 */
#include "models/common/formula_kit.h"
#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"

namespace pilvastu {

namespace {

using vx::kit::size;

// BAS(σ22(c), 1, σ24(1), r) = Σ_{i ∈ set 4} coefficient 16 (c, σ2(i), r)
// for r ∈ set 1 › c ∈ set 2.
void s00006_body(vx::kit::scope& k) {
  const int32_t n1 = size(1), n2 = size(2), n4 = size(4);
  vx::kit::real_array<3> c16;
  vx::kit::real_array<4> bas;
  if (!k.open(coef::inp16, c16) || !k.open(coef::bas, bas)) return;
  // With set 1 or 2 empty nothing is stored, so the maps go unchecked.
  if (n1 == 0 || n2 == 0) return;
  vx::kit::subset_map s2, s22, s24;
  // Failures here come before the first store, so BAS stays unchanged; an empty set 4 still stores
  // zeros.
  if (!k.first_of(20) || !k.map(2, n4, size(6), s2) || !k.map(22, n2, size(19), s22) || !k.map(24, 1, size(15), s24))
    return;
  const int32_t u = s24(1);
  for (int32_t r = 1; r <= n1; ++r)
    for (int32_t c = 1; c <= n2; ++c)
      bas(s22(c), 1, u, r) = vx::kit::sum(n4, [&](int32_t i) { return c16(c, s2(i), r); });
}

}  // namespace

void s00006(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00006", 109, 168, "BAS"}, doflag, s00006_body, errmes);
}

}  // namespace pilvastu
