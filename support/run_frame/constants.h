// Basic constants looked up by key, machine settings and timers.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// The integer constant of the key ("mmrli", "tab", "dirsep", ...).
void vxbnf1(std::string_view key, int32_t& value, vx::fstr errmes);
// The text constant of the key ("max int", ...) and its length.
void vxbnfc(std::string_view key, vx::fstr value, int32_t& length, vx::fstr errmes);
