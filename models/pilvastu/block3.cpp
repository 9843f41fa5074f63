#include <array>

#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"

namespace pilvastu {

namespace {

using namespace vx::rows;

// The sets 24 to 28 with the subsets 27 to 31, TRADE allocated after set
// 24 and NATIONAL after set 28, eighteen READ, WRITE or DISPLAY statements
// and the formulas from TRADE to VOM2.  The COEFFICIENT statements among
// them have no row.
constexpr std::array<vx::block_row, 52> block3_table = {
    set(24),
    alloc(coef::trade),
    subset(27, 23),
    subset(28, 3),
    formula(135, s00023, "TRADE"),
    set(25),
    subset(29, 25),
    formula(138, s00024, "TRADE"),
    set(26),
    subset(30, 26),
    formula(141, s00025, "TRADE"),
    formula(142, s00026, "TRADE"),
    set(27),
    subset(31, 27),
    formula(145, s00027, "TRADE"),
    formula(147, s00028, "TRADECHK"),
    rwd(),
    formula(150, s00029, "VFA"),
    formula(151, s00030, "VFA"),
    formula(153, s00031, "VOA"),
    formula(154, s00032, "VOA"),
    formula(156, s00033, "VDM"),
    formula(158, s00034, "VOM"),
    formula(159, s00035, "VOM"),
    formula(160, s00036, "VOM"),
    formula(161, s00037, "VOM"),
    formula(163, s00038, "PTAX"),
    rwd(),
    formula(165, s00039, "PUR"),
    formula(166, s00040, "PUR"),
    formula(167, s00041, "TAX"),
    rwd(),
    rwd(),
    rwd(),
    set(28),
    alloc(coef::national),
    formula(173, s00042, "NATIONAL"),
    formula(174, s00043, "NATIONAL"),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    formula(191, s00044, "VOM2"),
};

}  // namespace

const std::span<const vx::block_row> block3 = block3_table;

}  // namespace pilvastu
