#include <array>

#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"

namespace pilvastu {

namespace {

using namespace vx::rows;

// Nine READ, WRITE or DISPLAY statements, the sets 14 to 23 with the
// subsets 18 to 26, BAS, PUR and TAX allocated after set 19, and the
// formulas that build BAS and PUR.
constexpr std::array<vx::block_row, 53> block2_table = {
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    set(14),
    set(15),
    subset(18, 2),
    subset(19, 14),
    set(16),
    set(17),
    set(18),
    subset(20, 5),
    subset(21, 17),
    set(19),
    alloc(coef::bas),
    alloc(coef::pur),
    alloc(coef::tax),
    subset(22, 2),
    subset(23, 18),
    formula(102, s00001, "BAS"),
    formula(103, s00002, "PUR"),
    formula(104, s00003, "BAS"),
    formula(105, s00004, "BAS"),
    formula(106, s00005, "BAS"),
    set(20),
    subset(24, 20),
    formula(109, s00006, "BAS"),
    formula(110, s00007, "BAS"),
    formula(111, s00008, "BAS"),
    set(21),
    subset(25, 21),
    formula(114, s00009, "BAS"),
    formula(115, s00010, "BAS"),
    set(22),
    subset(26, 22),
    formula(118, s00011, "BAS"),
    formula(119, s00012, "BAS"),
    formula(120, s00013, "PUR"),
    formula(121, s00014, "PUR"),
    formula(122, s00015, "PUR"),
    formula(123, s00016, "PUR"),
    formula(124, s00017, "PUR"),
    formula(125, s00018, "PUR"),
    formula(126, s00019, "PUR"),
    formula(127, s00020, "PUR"),
    formula(128, s00021, "PUR"),
    formula(129, s00022, "PUR"),
    set(23),
};

}  // namespace

const std::span<const vx::block_row> block2 = block2_table;

}  // namespace pilvastu
