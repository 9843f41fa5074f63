/*
 * Lists the opening statements of the model as table rows, which the block runner takes as one
 * span. The order carries the data dependencies: an array takes the sizes its sets have when it is
 * allocated, so its alloc row follows their set rows. Formula 22 sums the map of subset 1 into
 * SplitPos, and set formulas 24 and 27 then compare positions with that sum. Formulas 43, 45 and
 * 48 repeat the pattern with subset 2 and SplitPos1.
 */
#include <array>

#include "models/drabe_kint/blocks.h"
#include "models/drabe_kint/coefficients.h"

namespace drabe_kint {

namespace {

using namespace vx::rows;

// Each set formula is followed by the SET statement that turns its flags
// into the set and by the SUBSET statement of that set, whose map start the
// formula has already fixed.
constexpr std::array<vx::block_row, 78> block1_table = {
    alloc(coef::splitpos),
    alloc(coef::splitpos1),
    set(1),
    set(2),
    set(3),
    set(4),
    set(5),
    set(6),
    set(7),
    alloc(coef::mdf0),
    alloc(coef::mif0),
    set(8),
    alloc(coef::edf0),
    alloc(coef::edg0),
    alloc(coef::edp0),
    alloc(coef::exi0),
    alloc(coef::eif0),
    alloc(coef::eig0),
    alloc(coef::eip0),
    set(9),
    subset(1, 9),
    subset(2, 9),
    set(10),
    formula(22, s00001, "SplitPos"),
    set_formula(24, s00002, "OLDCOMA"),
    set(11),
    subset(3, 11),
    set_formula(27, s00003, "OLDCOMB"),
    set(12),
    subset(4, 12),
    set(13),
    subset(5, 11),
    subset(6, 10),
    set(14),
    alloc(coef::mdf),
    alloc(coef::mif),
    subset(7, 13),
    subset(8, 12),
    subset(9, 10),
    set(15),
    subset(10, 15),
    subset(11, 15),
    rwd(),
    set(16),
    alloc(coef::gwh),
    alloc(coef::sgwh),
    alloc(coef::sgwhi),
    subset(12, 16),
    formula(43, s00004, "SplitPos1"),
    set_formula(45, s00005, "OLDCOMA1"),
    set(17),
    subset(13, 17),
    set_formula(48, s00006, "OLDCOMB1"),
    set(18),
    subset(14, 18),
    set(19),
    subset(15, 17),
    subset(16, 16),
    set(20),
    alloc(coef::natd),
    alloc(coef::nati),
    alloc(coef::snatd),
    alloc(coef::snati),
    alloc(coef::edf),
    alloc(coef::edg),
    alloc(coef::edp),
    alloc(coef::exi),
    alloc(coef::eif),
    alloc(coef::eig),
    alloc(coef::eip),
    subset(17, 19),
    subset(18, 18),
    set(21),
    subset(19, 21),
    subset(20, 21),
    rwd(),
    set(22),
    alloc(coef::oldgwh),
};

}  // namespace

// The block 1 run test takes first(42) of this span, the rows ahead of the first rwd() at position
// 43, so a row added or removed before that point changes what it runs.
const std::span<const vx::block_row> block1 = block1_table;

}  // namespace drabe_kint
