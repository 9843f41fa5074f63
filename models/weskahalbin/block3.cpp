#include <array>

#include "models/weskahalbin/blocks.h"

namespace weskahalbin {

namespace {

using namespace vx::rows;

constexpr std::array<vx::block_row, 12> block3 = {
    rwd(), rwd(), rwd(), rwd(), rwd(), rwd(), rwd(), rwd(), rwd(), rwd(), rwd(), rwd(),
};

}  // namespace

std::span<const vx::block_row> block3_rows() { return block3; }

void m00003(vx::model_context& cx, vx::fstr errmes) { vx::run_block(cx, block3, "M00003", errmes); }

void m00003(vx::run_values& rv, vx::fstr errmes) {
  vx::model_context cx = library_context(rv);
  m00003(cx, errmes);
}

}  // namespace weskahalbin
