#include <array>

#include "models/tunderal/blocks.h"
#include "models/tunderal/coefficients.h"

namespace tunderal {

namespace {

using namespace vx::rows;

// The totals of the weights, the zero-divide default (DEFSHR) between them
// and the divisions by them, NATIONAL1's five formulas and the copies of
// its new blocks; then the last sets, outputs and the two transfers.
constexpr std::array<vx::block_row, 31> block2_table = {
    rwd(),
    rwd(),
    formula(78, s00012, "ROWTOT"),
    formula(79, s00013, "COLTOT"),
    formula(80, s00014, "CROSSTOT"),
    zero_divide(coef::defshr),
    formula(82, s00015, "ROWWGT"),
    formula(83, s00016, "COLWGT"),
    formula(84, s00017, "CROSSWGT"),
    formula(86, s00018, "NATIONAL1"),
    formula(87, s00019, "NATIONAL1"),
    formula(88, s00020, "NATIONAL1"),
    formula(89, s00021, "NATIONAL1"),
    formula(90, s00022, "NATIONAL1"),
    rwd(),
    formula(95, s00023, "NEWROW"),
    formula(96, s00024, "NEWCOL"),
    formula(97, s00025, "NEWCROSS"),
    rwd(),
    rwd(),
    rwd(),
    set(18),
    set(19),
    set(20),
    set(21),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    transfer(),
    transfer(),
};

}  // namespace

const std::span<const vx::block_row> block2 = block2_table;

}  // namespace tunderal
