/*
 * Lays out block 1 of pilvastu as a table of rows that vx::run_block carries out from top to
 * bottom, stopping at the first error. In the preliminary pass the alloc rows size coefficients
 * from set sizes, so each must follow the sets it uses; the main pass skips them and keeps the
 * values. A subset row names the subset and its small set, whose size fixes the map space taken:
 * with sets 2 and 4 of two elements each, subset 1 starts at 1, subset 2 at 3 and subset 3 at 5.
 */
#include <array>

#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"

namespace pilvastu {

namespace {

using namespace vx::rows;

// Each coefficient is allocated right after the SET statement of the
// highest-numbered set among its dimensions.
// clang-format off
constexpr std::array<vx::block_row, 84> block1_table = {
    set(1),                alloc(coef::inp02),    alloc(coef::inp17),    alloc(coef::aux35),    alloc(coef::aux36),
    set(2),                alloc(coef::inp03),    alloc(coef::inp04),    alloc(coef::inp05),    alloc(coef::inp06),
    alloc(coef::inp07),    alloc(coef::inp08),    alloc(coef::inp09),    alloc(coef::inp10),    alloc(coef::inp18),
    alloc(coef::inp19),    alloc(coef::inp20),    alloc(coef::inp21),    alloc(coef::tradechk), alloc(coef::vdm),
    alloc(coef::vom2),     alloc(coef::vomdif),   alloc(coef::voa2),
    set(3),                alloc(coef::inp22),    alloc(coef::inp23),
    set(4),
    set(5),                alloc(coef::inp01),
    set(6),                alloc(coef::inp11),    alloc(coef::inp12),    alloc(coef::inp13),    alloc(coef::inp14),
    alloc(coef::inp15),    alloc(coef::inp16),    subset(1, 2),          subset(2, 4),
    set(7),                alloc(coef::vfa),      subset(3, 5),          subset(4, 2),
    set(8),                alloc(coef::voa),      alloc(coef::vom),      alloc(coef::ptax),     subset(5, 7),
    subset(6, 4),          subset(7, 6),          subset(8, 3),
    set(9),                subset(9, 9),
    set(10),               subset(10, 2),         subset(11, 10),
    set(11),               subset(12, 2),         subset(13, 11),
    set(12),               subset(14, 5),         subset(15, 12),
    set(13),               subset(16, 3),         subset(17, 13),
    rwd(),                 rwd(),                 rwd(),                 rwd(),                 rwd(),
    rwd(),                 rwd(),                 rwd(),                 rwd(),                 rwd(),
    rwd(),                 rwd(),                 rwd(),                 rwd(),                 rwd(),
    rwd(),                 rwd(),                 rwd(),                 rwd(),                 rwd(),
};
// clang-format on

}  // namespace

// The span only points at the table, which has static storage and so outlives its users. Keep the
// array's 84 equal to the rows written: too few would leave value-initialised rows at the end.
const std::span<const vx::block_row> block1 = block1_table;

}  // namespace pilvastu
