/*
 * Lays out block 1 as a constant table of rows and hands it to the library's block runner. A
 * caller with only run values goes through the second m00001, which wraps them in a context and
 * calls the first.
 */
#include <array>

#include "models/weskahalbin/blocks.h"

namespace weskahalbin {

namespace {

using namespace vx::rows;

// Order matters: TRADE reads through subsets 1 and 13, so it follows both, and PUR and BAS follow
// NATIONAL, which they read. A formula's number is its statement number, not its row: 41 stands on
// row 64. Removing a row without lowering 82 would compile and leave an empty last row.
constexpr std::array<vx::block_row, 82> block1 = {
    alloc(1),
    formula(6, s00001, "VERNUM"),
    rwd(),
    rwd(),
    set(1),
    alloc(9),
    alloc(10),
    alloc(11),
    alloc(12),
    set(2),
    alloc(14),
    alloc(15),
    alloc(16),
    alloc(17),
    alloc(18),
    alloc(19),
    alloc(20),
    alloc(21),
    alloc(28),
    alloc(29),
    alloc(30),
    alloc(31),
    set(3),
    alloc(13),
    alloc(32),
    set(4),
    set(5),
    alloc(8),
    set(6),
    subset(1, 1),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    set(7),
    alloc(22),
    alloc(23),
    alloc(24),
    alloc(25),
    alloc(26),
    alloc(27),
    subset(2, 2),
    subset(3, 4),
    subset(4, 3),
    set(8),
    set(9),
    subset(5, 2),
    subset(6, 8),
    set(10),
    set(11),
    set(12),
    subset(7, 5),
    subset(8, 11),
    set(13),
    alloc(4),
    alloc(5),
    subset(9, 2),
    subset(10, 12),
    set(14),
    alloc(2),
    alloc(3),
    rwd(),
    formula(41, s00002, "NATIONAL"),
    formula(43, s00003, "PUR"),
    formula(45, s00004, "BAS"),
    set(15),
    set(16),
    alloc(7),
    subset(11, 15),
    subset(12, 3),
    set(17),
    alloc(6),
    subset(13, 16),
    rwd(),
    formula(55, s00005, "TRADE"),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
};

}  // namespace

std::span<const vx::block_row> block1_rows() { return block1; }

void m00001(vx::model_context& cx, vx::fstr errmes) { vx::run_block(cx, block1, "M00001", errmes); }

void m00001(vx::run_values& rv, vx::fstr errmes) {
  vx::model_context cx = library_context(rv);
  m00001(cx, errmes);
}

}  // namespace weskahalbin
