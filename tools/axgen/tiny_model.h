// A tiny synthetic model for tests and examples: an input and an output
// file, a set of fixed elements and a set defined from it by an expression,
// one subset, two coefficients, a read, a formula that depends on it and a
// write.
#pragma once

#include <string>
#include <string_view>

#include "description.h"

namespace axgen {

inline constexpr std::string_view tiny_stamp = "at 09:30:00 on 01-MAR-2026";

description tiny_description(std::string_view stamp = tiny_stamp);

inline model tiny_model(std::string_view stamp = tiny_stamp) { return tiny_description(stamp).build(); }

}  // namespace axgen
