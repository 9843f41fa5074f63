#include <array>

#include "models/drabe_kint/blocks.h"

namespace drabe_kint {

namespace {

using namespace vx::rows;

// Block 3 carries the old arrays over to the rebuilt sets: for each array
// one formula copies the common elements and one fills the new ones; the
// READ, WRITE and DISPLAY statements between them come from their record
// groups.
constexpr std::array<vx::block_row, 31> block3_table = {
    formula(126, s00020, "EDP"),
    formula(127, s00021, "EDP"),
    rwd(),
    rwd(),
    formula(132, s00022, "EXI"),
    formula(133, s00023, "EXI"),
    rwd(),
    formula(136, s00024, "sGWHi"),
    rwd(),
    formula(140, s00025, "EIF"),
    formula(141, s00026, "EIF"),
    formula(142, s00027, "EIF"),
    formula(143, s00028, "EIF"),
    rwd(),
    rwd(),
    formula(148, s00029, "EIG"),
    formula(149, s00030, "EIG"),
    rwd(),
    rwd(),
    formula(154, s00031, "EIP"),
    formula(155, s00032, "EIP"),
    rwd(),
    subset(30, 7),
    rwd(),
    formula(161, s00033, "MDF"),
    formula(162, s00034, "MDF"),
    rwd(),
    rwd(),
    formula(167, s00035, "MIF"),
    formula(168, s00036, "MIF"),
    rwd(),
};

}  // namespace

const std::span<const vx::block_row> block3 = block3_table;

}  // namespace drabe_kint
