// String and number utilities on fixed-width, blank-padded texts.
// Character classes and letter case use fixed ASCII tables, never the locale.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

namespace vx {
constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_letter(char c) { return is_lower(c) || is_upper(c); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char swap_case(char c) { return is_lower(c) ? to_upper(c) : is_upper(c) ? to_lower(c) : c; }
}  // namespace vx

// Significant length: position of the last non-blank; 1 for an all-blank
// text, 0 for a text of length 0.
int32_t zpsll(std::string_view text);

// Converts the letters of text to upper case (type "UPPER"/"upper") or lower
// case ("LOWER"/"lower").
void zptrcs(vx::fstr text, std::string_view type, vx::fstr errmes);

// Letter case swapped; other characters unchanged.
char chcs1(char c);
void chcs(std::string_view text, vx::fstr result, vx::fstr errmes);

// Equality ignoring letter case; texts of different declared lengths are
// unequal.
bool iccheq(std::string_view a, std::string_view b);

int32_t vxisdg(char c);
int32_t vxislt(char c);

// The digits of text as a non-negative integer (wraps in 32 bits).
void vxchti(std::string_view text, int32_t& value, vx::fstr errmes);

// Integer to left-justified digits: non-negative only (vxpitc), with a "-"
// when negative (vxaitc), with the sign always written (vxistc).
void vxpitc(int32_t value, vx::fstr text, int32_t& count, vx::fstr errmes);
void vxaitc(int32_t value, vx::fstr text, int32_t& count, vx::fstr errmes);
void vxistc(int32_t value, vx::fstr text, int32_t& count, vx::fstr errmes);

namespace vx {
// The digits of any integer with "-" when negative, as a plain string
// (for building messages; -2147483648 included).
std::string itoa(int64_t value);
// The integer right-justified in a field of width w (stars when too wide).
std::string rjust(int64_t value, int w);
}  // namespace vx
