// A small model layer for the end-to-end runs of the driver: the logical
// files "in" (old) and "out" (new), the set REG with the fixed elements
// north, south and east, the coefficient V(REG) read from header "VVAL"
// of in, written to header "VOUT" of out and displayed, and the formula
// X = A / B over REG with A and B read from headers "AVAL" and "BVAL", X
// displayed.
#pragma once

#include "driver/model_layer.h"

namespace fixture_model {

inline constexpr std::string_view program = "fixture_model";
inline constexpr std::string_view banner = "<fixture_model 17-DEC-2026 (a ZEPLA-generated program)>";
inline constexpr std::string_view stamp = "at 12:00:00 on 17-DEC-2026";

// The formula's statement number and its line in the ZEP file.
inline constexpr int32_t formula_statement = 11;
inline constexpr int32_t formula_line = 12;

// The layer's descriptor.
const vx::model_layer& layer();

}  // namespace fixture_model
