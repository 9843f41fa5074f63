// Help on the basic options: "?" followed by an option code gives the help
// page of that option, "??" the pages of all of them.  The page heading
// (vxbhm) and the pause between pages (vxbbm) serve the help of the
// program's own options as well.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// Help for what the user typed after the "?" (already in lower case); n is
// the length of an option code (3), code the code asked for.
void vxhop(std::string_view request, int32_t n, vx::fstr code, vx::fstr errmes);
// Reads the code asked for: all 1 for "?" (the user typed "??"), else code
// and whether it is a basic option.  An empty request is asked for again.
void vxibop(std::string_view request, int32_t n, vx::fstr code, int32_t& isopt, int32_t& all, vx::fstr errmes);
// Prints the help page of the option code (lower case), or all pages.
void vxbhop(std::string_view code, int32_t all, vx::fstr errmes);
// The three heading lines of a help page of the given width.
void vxbhm(std::string_view code, std::string_view title, int32_t width, vx::fstr line1, vx::fstr line2,
           vx::fstr line3);
// The pause between help pages: stop 1 unless the user just pressed RETURN.
void vxbbm(int32_t& stop, vx::fstr errmes);
