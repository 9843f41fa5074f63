// The allocation steps shared by the coefficient memories: the ACTION
// letters "d", "?" and "p", and the fill with the start value of zgincf.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace vxfam {

// Allocates MEM with N elements as ACTION says and stores N in CAP; with
// FILL a new memory takes the start value of zgincf when its flag is set.
void memory(std::string_view action, int32_t n, vx::Arr1<float>& mem, int32_t& cap, bool fill, std::string_view name,
            vx::fstr errmes);
void memory(std::string_view action, int32_t n, vx::Arr1<int32_t>& mem, int32_t& cap, bool fill, std::string_view name,
            vx::fstr errmes);

}  // namespace vxfam
