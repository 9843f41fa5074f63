/*
 * Twelve READ, WRITE or DISPLAY rows and no formula, carried out in order until one reports an
 * error.
 */
#include <array>

#include "models/weskahalbin/blocks.h"

namespace weskahalbin {

namespace {

using namespace vx::rows;

constexpr std::array<vx::block_row, 12> block3_table = {
    rwd(), rwd(), rwd(), rwd(), rwd(), rwd(), rwd(), rwd(), rwd(), rwd(), rwd(), rwd(),
};

}  // namespace

const std::span<const vx::block_row> block3 = block3_table;

}  // namespace weskahalbin
