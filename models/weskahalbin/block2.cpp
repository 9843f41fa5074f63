/*
 * Lists the statements that vx::run_block carries out for block 2, in order. A SET comes before
 * its SUBSET, numbered four lower, and the first formula after them reads that subset. s00028 must
 * follow s00027, whose VIMS it reads.
 */
#include <array>

#include "models/weskahalbin/blocks.h"

namespace weskahalbin {

namespace {

using namespace vx::rows;

// Formula numbers also count the SET and SUBSET rows: after 98 these take 99 and 100, so the next
// formula is 101.
constexpr std::array<vx::block_row, 50> block2_table = {
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    set(18),
    subset(14, 18),
    formula(95, s00006, "VDGA"),
    formula(96, s00007, "VDGM"),
    formula(97, s00008, "VIGA"),
    formula(98, s00009, "VIGM"),
    set(19),
    subset(15, 19),
    formula(101, s00010, "VDPA"),
    formula(102, s00011, "VDPM"),
    formula(103, s00012, "VIPA"),
    formula(104, s00013, "VIPM"),
    formula(105, s00014, "VDFA"),
    formula(106, s00015, "VIFA"),
    formula(107, s00016, "VIFM"),
    formula(108, s00017, "VDFM"),
    set(20),
    subset(16, 20),
    formula(111, s00018, "VDFA"),
    formula(112, s00019, "VIFA"),
    formula(113, s00020, "VIFM"),
    formula(114, s00021, "VDFM"),
    formula(115, s00022, "VFM"),
    formula(116, s00023, "VFM"),
    set(21),
    subset(17, 21),
    formula(119, s00024, "VXMD"),
    set(22),
    subset(18, 22),
    formula(122, s00025, "VXWD"),
    formula(123, s00026, "VTMFSD"),
    formula(124, s00027, "VIMS"),
    set(23),
    subset(19, 23),
    formula(127, s00028, "VIWS"),
    formula(128, s00029, "EVFA"),
    formula(129, s00030, "EVFA"),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
    rwd(),
};

}  // namespace

// The extern declaration in blocks.h gives this const external linkage; without it the name would
// be local here.
const std::span<const vx::block_row> block2 = block2_table;

}  // namespace weskahalbin
