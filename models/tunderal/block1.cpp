/*
 * Lays out block 1 as a constant table of rows that vx::run_block carries out in order, calling
 * the formula routines the rows point to. Allocation rows act in the preliminary pass only; later
 * passes reuse the arrays. Row order matters: subset maps are placed one after another, and each
 * formula reads what earlier rows left. TRADETOT must sum the weights before TRADEWGT divides
 * them, and TRADE1 is filled with 42 before statements 53 and 54 overwrite the elements their
 * subset maps select.
 */
#include <array>

#include "models/tunderal/blocks.h"
#include "models/tunderal/coefficients.h"

namespace tunderal {

namespace {

using namespace vx::rows;

// Every coefficient is allocated after the SET statements of its sets; the
// zero-divide default (DEFSHR) stands before the formula for TRADETOT.
constexpr std::array<vx::block_row, 72> block1_table = {
    alloc(coef::defshr),
    set(1),
    set(2),
    set(3),
    alloc(coef::orgcross),
    alloc(coef::crosstot),
    set(4),
    set(5),
    alloc(coef::orgdata),
    set(6),
    set(7),
    alloc(coef::tradedat),
    alloc(coef::orgtrade),
    alloc(coef::tradetot),
    rwd(),
    rwd(),
    set(8),
    set(9),
    set(10),
    alloc(coef::tradewgt),
    alloc(coef::newtrade),
    set(11),
    alloc(coef::crosswgt),
    alloc(coef::newcross),
    set(12),
    alloc(coef::rowwgt),
    alloc(coef::orgrow),
    alloc(coef::rowtot),
    alloc(coef::newrow),
    set(13),
    set(14),
    alloc(coef::colwgt),
    alloc(coef::orgcol),
    alloc(coef::coltot),
    alloc(coef::newcol),
    set(15),
    alloc(coef::trade1),
    set(16),
    set(17),
    alloc(coef::national1),
    subset(1, 8),
    subset(2, 13),
    subset(3, 13),
    subset(4, 10),
    subset(5, 10),
    subset(6, 8),
    subset(7, 14),
    subset(8, 14),
    subset(9, 12),
    subset(10, 12),
    subset(11, 11),
    subset(12, 9),
    formula(40, s00001, "DEFSHR"),
    rwd(),
    formula(44, s00002, "ORGTRADE"),
    rwd(),
    zero_divide(coef::defshr),
    formula(49, s00003, "TRADETOT"),
    formula(50, s00004, "TRADEWGT"),
    formula(52, s00005, "TRADE1"),
    formula(53, s00006, "TRADE1"),
    formula(54, s00007, "TRADE1"),
    rwd(),
    formula(57, s00008, "NEWTRADE"),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    formula(69, s00009, "ORGROW"),
    formula(70, s00010, "ORGCOL"),
    formula(71, s00011, "ORGCROSS"),
    rwd(),
};

}  // namespace

// The span only points at the table, which has static storage, so it stays valid for the whole run
// and takes its length of 72 from the array. A namespace-scope const is local to its source file
// unless declared extern first, so the header's declaration must be seen before this line.
const std::span<const vx::block_row> block1 = block1_table;

}  // namespace tunderal
