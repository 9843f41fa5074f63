// A small model layer for the end-to-end runs of the driver: the logical
// files "in" (old) and "out" (new), the set REG with the fixed elements
// north, south and east, and the coefficient V(REG) read from header "VVAL"
// of in, written to header "VOUT" of out and displayed.
#pragma once

#include "driver/model_layer.h"

namespace fixture_model {

inline constexpr std::string_view program = "fixture_model";
inline constexpr std::string_view banner = "<fixture_model 17-DEC-2026 (a ZEPLA-generated program)>";
inline constexpr std::string_view stamp = "at 12:00:00 on 17-DEC-2026";

// The layer's descriptor.
const vx::model_layer& layer();

}  // namespace fixture_model
