#include <array>

#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"

namespace pilvastu {

namespace {

using namespace vx::rows;

// Each coefficient is allocated right after the SET statement of the
// highest-numbered set among its dimensions.
constexpr std::array<vx::block_row, 84> block1_table = {
    set(1),       alloc(2),      alloc(17),      alloc(35),    alloc(36),  //
    set(2),       alloc(3),      alloc(4),       alloc(5),     alloc(6),   //
    alloc(7),     alloc(8),      alloc(9),       alloc(10),    alloc(18),  //
    alloc(19),    alloc(20),     alloc(21),      alloc(28),    alloc(31),  //
    alloc(37),    alloc(39),     alloc(40),                                //
    set(3),       alloc(22),     alloc(23),                                //
    set(4),                                                                //
    set(5),       alloc(1),                                                //
    set(6),       alloc(11),     alloc(12),      alloc(13),    alloc(14),  //
    alloc(15),    alloc(16),                                               //
    subset(1, 2), subset(2, 4),                                            //
    set(7),       alloc(29),     subset(3, 5),   subset(4, 2),             //
    set(8),       alloc(30),     alloc(32),      alloc(33),                //
    subset(5, 7), subset(6, 4),  subset(7, 6),   subset(8, 3),             //
    set(9),       subset(9, 9),                                            //
    set(10),      subset(10, 2), subset(11, 10),                           //
    set(11),      subset(12, 2), subset(13, 11),                           //
    set(12),      subset(14, 5), subset(15, 12),                           //
    set(13),      subset(16, 3), subset(17, 13),                           //
    rwd(),        rwd(),         rwd(),          rwd(),        rwd(),      //
    rwd(),        rwd(),         rwd(),          rwd(),        rwd(),      //
    rwd(),        rwd(),         rwd(),          rwd(),        rwd(),      //
    rwd(),        rwd(),         rwd(),          rwd(),        rwd(),      //
};

}  // namespace

const std::span<const vx::block_row> block1 = block1_table;

}  // namespace pilvastu
