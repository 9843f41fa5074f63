// Numbers as text and text as numbers.
//
// Every routine that writes a number as characters, or reads one from
// characters, lives here: integers as digits, and the checks and
// conversions of digit and real texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace vx {

// ---------------------------------------------------------------------------
// Integers as text.

// The digits of any integer with "-" when negative, as a plain string
// (for building messages; -2147483648 included).
std::string itoa(int64_t value);
// The integer right-justified in a field of width w (stars when too wide).
std::string rjust(int64_t value, int w);

}  // namespace vx

// ---------------------------------------------------------------------------
// Integers to left-justified digits.

// Non-negative only (vxpitc), with a "-" when negative (vxaitc), with the
// sign always written (vxistc).
void vxpitc(int32_t value, vx::fstr text, int32_t& count, vx::fstr errmes);
void vxaitc(int32_t value, vx::fstr text, int32_t& count, vx::fstr errmes);
void vxistc(int32_t value, vx::fstr text, int32_t& count, vx::fstr errmes);

// ---------------------------------------------------------------------------
// Text to numbers.

// The digits of text as a non-negative integer (wraps in 32 bits).
void vxchti(std::string_view text, int32_t& value, vx::fstr errmes);
// A non-negative integer in text: valid 0 (with an explanation) when a
// character up to the significant length is not a digit; too large 1 when
// the value exceeds the largest integer.  value is -1 unless valid and not
// too large.
void vxctip2(std::string_view text, int32_t& valid, int32_t& toolarge, vx::fstr explanation, int32_t& value,
             vx::fstr errmes);
// Valid only when all digits and not too large; value -1 otherwise.
void vxctip(std::string_view text, int32_t& valid, int32_t& value, vx::fstr errmes);
// As vxctip, also accepting one leading "-" (a lone "-" leaves value alone).
void vxctai(std::string_view text, int32_t& valid, int32_t& value, vx::fstr errmes);
// Syntax check and conversion of a real number ("12", "-1.5", "1.5D3",
// ".5", "+7").  A well-formed text without digits in its mantissa or
// exponent, or a value beyond the range of a real, is not a real (valid 0).
void vxchtr(std::string_view text, int32_t& valid, float& value, vx::fstr errmes);
// A comma-separated list of non-negative integers ("1,22,333") into
// values(1..count); at most maxnumvalues of them.
void vxpli(std::string_view text, int32_t maxnumvalues, int32_t& count, vx::Arr1<int32_t>& values, int32_t& valid,
           vx::fstr errmes);
