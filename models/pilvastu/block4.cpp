#include <array>

#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"

namespace pilvastu {

namespace {

using namespace vx::rows;

// Set 29 with VOMREP and VOAREP allocated after it, the report on VOM,
// two READ, WRITE or DISPLAY statements, VOA2, the report on VOA and the
// model's last READ, WRITE or DISPLAY statement.  The COEFFICIENT
// statements among them have no row.
constexpr std::array<vx::block_row, 16> block4_table = {
    set(29),
    alloc(coef::vomrep),
    alloc(coef::voarep),
    formula(195, s00045, "VOMREP"),
    formula(196, s00046, "VOMREP"),
    formula(197, s00047, "VOMREP"),
    formula(198, s00048, "VOMREP"),
    formula(199, s00049, "VOMDIF"),
    rwd(),
    rwd(),
    formula(203, s00050, "VOA2"),
    formula(205, s00051, "VOAREP"),
    formula(206, s00052, "VOAREP"),
    formula(207, s00053, "VOAREP"),
    formula(208, s00054, "VOAREP"),
    rwd(),
};

}  // namespace

const std::span<const vx::block_row> block4 = block4_table;

}  // namespace pilvastu
