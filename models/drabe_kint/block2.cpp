/*
 * Continues the model's statement table from old data to shares and then to the EDF and EDG
 * arrays. Each formula stands after the subset rows whose maps it reads: formula 84 needs subsets
 * 25 and 26, and formula 114 needs subset 29. NATd and NATi are cut from NATIONAL before formulas
 * 90 and 92 turn them into shares.
 */
#include <array>

#include "models/drabe_kint/blocks.h"
#include "models/drabe_kint/coefficients.h"

namespace drabe_kint {

namespace {

using namespace vx::rows;

// The ten TRANSFER statements are alike: each carries out the next
// TRANSFER record group on the Auxiliary Statement file.
constexpr std::array<vx::block_row, 52> block2_table = {
    subset(21, 22),
    rwd(),
    formula(65, s00007, "GWH"),
    rwd(),
    set(23),
    set(24),
    set(25),
    set(26),
    alloc(coef::national),
    set(27),
    alloc(coef::natold),
    subset(22, 20),
    subset(23, 10),
    subset(24, 27),
    rwd(),
    formula(78, s00008, "NATIONAL"),
    set(28),
    subset(25, 28),
    set(29),
    subset(26, 29),
    formula(84, s00009, "NATd"),
    set(30),
    subset(27, 30),
    formula(88, s00010, "NATi"),
    formula(90, s00011, "sNATd"),
    formula(92, s00012, "sNATi"),
    rwd(),
    transfer(),
    transfer(),
    transfer(),
    transfer(),
    transfer(),
    transfer(),
    transfer(),
    transfer(),
    transfer(),
    transfer(),
    formula(105, s00013, "sGWH"),
    rwd(),
    formula(109, s00014, "EDF"),
    set(31),
    subset(28, 31),
    formula(112, s00015, "EDF"),
    subset(29, 31),
    formula(114, s00016, "EDF"),
    formula(115, s00017, "EDF"),
    rwd(),
    rwd(),
    formula(120, s00018, "EDG"),
    formula(121, s00019, "EDG"),
    rwd(),
    rwd(),
};

}  // namespace

// Block 1 must run first: only national and natold are allocated here, while oldgwh, gwh, the
// share arrays, edf and edg come from its alloc rows.
const std::span<const vx::block_row> block2 = block2_table;

}  // namespace drabe_kint
