#include "fixture_layer.h"

#include <array>

#include "models/common/block_runner.h"
#include "models/common/table_store.h"

namespace fixture_model {

namespace {

using namespace vx::rows;

constexpr std::array<vx::coef_shape, 1> coefficients = {vx::real({{1, 3}})};
constexpr std::array<vx::block_row, 5> block1 = {set(1), alloc(1), rwd(), rwd(), rwd()};

vx::table_store store{coefficients};

void m00001(vx::run_values& rv, vx::fstr errmes) {
  vx::model_context cx{rv, store, vx::library_executors(store)};
  vx::run_block(cx, block1, "M00001", errmes);
}

}  // namespace

const vx::model_layer& layer() {
  static const vx::model_layer l{program, banner, stamp, {m00001}, &store};
  return l;
}

}  // namespace fixture_model
