// Numbers as text and text as numbers.
//
// Every routine that writes a number as characters, or reads one from
// characters, lives here: integers as digits, reals in the layouts of the
// edit descriptors (one formatter, `vx::format_real`, with the layout given
// by named options), and the checks and conversions of digit and real texts.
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
// The characters of rjust(value, w) written into OUT[0, w), without a
// string (for lines laid out in one buffer).  w at least 1.
void put_rjust(int64_t value, int32_t w, char* out);

// ---------------------------------------------------------------------------
// Reals as text.

// The edit descriptors a real can be written with.
enum class edit : char {
  F,   // Fw.d: fixed point with d decimals.
  E,   // Ew.dEe: 0.ddd, the letter E, the exponent (d significant digits).
  D,   // Dw.d: as E with the letter D.
  EN,  // ENw.dEe: 1 to 3 digits before the point, the exponent a multiple of 3.
  ES,  // ESw.dEe: one nonzero digit before the point, d after it.
  G,   // Gw.dEe: F with d significant digits followed by e+2 blanks (4 without
       // e) when the value lies in [0.1 - 0.5*10^(-d-1), 10^d - 0.5), that is
       // when rounded to d digits it lies in [0.1, 10^d); otherwise E.
};

// A layout of a real: an edit descriptor and its options.
struct real_form {
  edit descriptor = edit::F;
  int32_t width = 1;            // w, at least 1
  int32_t decimals = 0;         // d
  int32_t exponent_digits = 0;  // e; 0: two digits after the letter, or the
                                // letter dropped for exponents of 100 to 999
  int32_t scale = 0;            // 1: the 1P scale factor, one digit before the
                                // point in the exponent form of E and G
  int32_t kept_digits = 0;      // not 0: the value is first rounded to this
                                // many significant digits (later digits 0)
  bool trimmed = false;         // blanks cut on both sides of the field
};

// X written in the layout FORM: a field of FORM.width characters, the text
// right-justified in it (unless trimmed).  Rules shared by every layout:
// - a zero of either sign is written without a sign; any other negative
//   value has "-" (also when it rounds to zero, as -0.00);
// - a text too wide for the field that begins with "0." or "-0." loses that
//   optional zero; a text still too wide gives asterisks;
// - a NaN is "NaN", an infinity "Infinity" or "-Infinity", shortened to
//   "Inf" or "-Inf" when the field is narrower, asterisks when narrower still.
std::string format_real(float x, const real_form& form);
// The same for a double: the layout of its value, for sums kept in double
// precision that may lie beyond the range of a real.
std::string format_real(double x, const real_form& form);

// The message engine's "%r": 1PG15.8E2 of the value rounded to eight
// significant digits, blanks cut (1.0000000, 0.50000000, 12345678.,
// 1.00000000E-03 for 0.001).
inline constexpr real_form message_form{.descriptor = edit::G,
                                        .width = 15,
                                        .decimals = 8,
                                        .exponent_digits = 2,
                                        .scale = 1,
                                        .kept_digits = 8,
                                        .trimmed = true};
// A value of an array print and of a text data file: 1PG15.8E2
// ("  1.0000000    ", " 5.00000007E-02" for 0.05).
inline constexpr real_form array_form{
    .descriptor = edit::G, .width = 15, .decimals = 8, .exponent_digits = 2, .scale = 1};

// The characters of format_real(X, {.descriptor = edit::F, .width = W,
// .decimals = D}) written into OUT[0, W), without a string (for lines laid
// out in one buffer).  A finite value is converted exactly from its binary
// digits with integer arithmetic where they fit in 64 bits (ties go to the
// even digit, as in format_real); other values go through format_real.
void put_fixed(float x, int32_t w, int32_t d, char* out);

// The text of a real as "%r" shows it.
std::string real_text(float r);
// One real in the 15-character field of the array prints.
std::string real_field15(float x);

}  // namespace vx

// X with NDEC decimals right-justified in STR less its last character
// (which stays blank): the F form when the value fits with a margin of 5%,
// otherwise the E form (0.dddE+xx); an exact zero gets "*" in the last
// column.  The E form without decimals is "+" or "-" followed by stars.
void rtoch(float x, int32_t ndec, vx::fstr str, vx::fstr errmes);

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
// A text of any length is converted, correctly rounded to the nearest real,
// and the floating-point status flags are left as they were.
void vxchtr(std::string_view text, int32_t& valid, float& value, vx::fstr errmes);
// A comma-separated list of non-negative integers ("1,22,333") into
// values(1..count); at most maxnumvalues of them.
void vxpli(std::string_view text, int32_t maxnumvalues, int32_t& count, vx::Arr1<int32_t>& values, int32_t& valid,
           vx::fstr errmes);
