#include "fixture_layer.h"

#include <array>

#include "models/common/block_runner.h"
#include "models/common/formula_kit.h"
#include "models/common/table_store.h"

namespace fixture_model {

namespace {

using namespace vx::rows;

// V, A, B and X, all over REG.
constexpr std::array<vx::coef_shape, 4> coefficients = {vx::real({{1, 3}}), vx::real({{1, 3}}), vx::real({{1, 3}}),
                                                        vx::real({{1, 3}})};

vx::table_store store{coefficients};

// (all,r,REG) X(r) = A(r) / B(r)
void s00001_body(vx::kit::scope& k) {
  vx::kit::real_array<1> a, b, x;
  if (!k.open(2, a) || !k.open(3, b) || !k.open(4, x)) return;
  for (int32_t r = 1; r <= vx::kit::size(1); ++r) x(r) = k.divide(a(r), b(r), 1, {{"r", 1, r}});
}

void s00001(vx::model_context& cx, char doflag, vx::fstr errmes) {
  vx::run_formula(cx, {"S00001", formula_statement, formula_line, "X", vx::zero_divide::no_default}, doflag,
                  s00001_body, errmes);
}

// The SET, the allocations, the READs of V, A and B, the formula, the WRITE
// of V and the DISPLAYs of V and X.
constexpr std::array<vx::block_row, 12> block1 = {
    set(1), alloc(1), alloc(2), alloc(3), alloc(4), rwd(), rwd(), rwd(), formula(formula_statement, s00001, "X"),
    rwd(),  rwd(),    rwd()};

}  // namespace

const vx::model_layer& layer() {
  static const vx::model_layer l{program, banner, stamp, vx::statement_blocks(store, {block1}), &store};
  return l;
}

}  // namespace fixture_model
