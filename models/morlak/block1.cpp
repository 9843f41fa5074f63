/*
 * Lists the statements of the model's first block in the order they are to run: sets, subsets and
 * allocations first, then the formulas with the READ, WRITE or DISPLAY rows behind them. The
 * formula order matters because WGT0 is filled from DEFSHR, summed into TOT and divided by it
 * before TEXP and TIMP copy it. With four elements in set 11, DEFSHR is 0.25 and TOT is 1.
 */
#include <array>

#include "models/morlak/blocks.h"
#include "models/morlak/coefficients.h"

namespace morlak {

namespace {

using namespace vx::rows;

// Each coefficient is allocated after the SET statements of its argument
// sets; UMAP's formulas come after set 20 and the subsets that place sets
// 17 and 3 in its domain, set 18.
constexpr std::array<vx::block_row, 72> block1_table = {
    alloc(coef::defshr),
    alloc(coef::tot),
    alloc(coef::tradescal),
    set(1),
    set(2),
    set(3),
    set(4),
    set(5),
    set(6),
    set(7),
    set(8),
    set(9),
    set(10),
    set(11),
    alloc(coef::wgt0),
    alloc(coef::texp),
    alloc(coef::timp),
    alloc(coef::tradefob),
    alloc(coef::tradewgt),
    set(12),
    alloc(coef::cold),
    alloc(coef::colc),
    alloc(coef::crossc),
    alloc(coef::crossb),
    alloc(coef::crossa),
    alloc(coef::crosswgt),
    set(13),
    alloc(coef::rowwgt),
    set(14),
    set(15),
    alloc(coef::colb),
    alloc(coef::cola),
    alloc(coef::colwgt),
    set(16),
    set(17),
    set(18),
    alloc(coef::umap),
    set(19),
    subset(1, 9),
    subset(2, 14),
    subset(3, 14),
    subset(4, 11),
    subset(5, 11),
    subset(6, 9),
    subset(7, 15),
    subset(8, 15),
    subset(9, 13),
    subset(10, 13),
    subset(11, 12),
    subset(12, 17),
    subset(13, 3),
    subset(14, 12),
    subset(15, 10),
    set(20),
    alloc(coef::rowc),
    alloc(coef::rowb),
    alloc(coef::rowa),
    subset(16, 3),
    formula(43, s00001, "UMAP"),
    formula(44, s00002, "UMAP"),
    formula(46, s00003, "DEFSHR"),
    formula(48, s00004, "WGT0"),
    rwd(),
    rwd(),
    formula(52, s00005, "TOT"),
    formula(53, s00006, "WGT0"),
    formula(55, s00007, "TEXP"),
    rwd(),
    rwd(),
    formula(59, s00008, "TIMP"),
    rwd(),
    rwd(),
};

}  // namespace

// The span copies no rows but points into block1_table, whose static storage keeps it valid for
// the whole run. Its length comes from the array, so an added row needs only the 72 raised.
const std::span<const vx::block_row> block1 = block1_table;

}  // namespace morlak
