// Numbers as text and text as numbers: the real formatter in every layout,
// rtoch, and the integer and real texts.
#include "run_frame/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
// Also used as -nan, since the sign of a NaN must not reach the text: both signs give "NaN".
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// The two share descriptor, width and decimals, but msg first rounds to eight significant digits
// and cuts the blanks. The smallest subnormal shows it: 1.40129850E-45 with msg, 1.40129846E-45
// with arr.
constexpr vx::real_form msg = vx::message_form;
constexpr vx::real_form arr = vx::array_form;
// The helpers set only the options they name, so scale, kept_digits and trimmed keep their
// defaults. The expected texts therefore contain the padding blanks of the whole field.
constexpr vx::real_form F(int32_t w, int32_t d) { return {.descriptor = vx::edit::F, .width = w, .decimals = d}; }
constexpr vx::real_form E(int32_t w, int32_t d, int32_t e = 0) {
  return {.descriptor = vx::edit::E, .width = w, .decimals = d, .exponent_digits = e};
}
constexpr vx::real_form D(int32_t w, int32_t d) { return {.descriptor = vx::edit::D, .width = w, .decimals = d}; }
constexpr vx::real_form ES(int32_t w, int32_t d, int32_t e = 0) {
  return {.descriptor = vx::edit::ES, .width = w, .decimals = d, .exponent_digits = e};
}
// The exponent is settled after rounding: 999.9999 at two decimals rounds to 1000.00, which has
// four digits before the point, so the text moves on to 1.00E+03.
constexpr vx::real_form EN(int32_t w, int32_t d) { return {.descriptor = vx::edit::EN, .width = w, .decimals = d}; }
// The d counts significant digits, not decimals. In G(12, 4) the value 123.456 has three digits
// before the point, which leaves one after it: 123.5, right-justified in eight columns and
// followed by four blanks. In G(4, 1) those four blanks use up the whole field, hence stars.
constexpr vx::real_form G(int32_t w, int32_t d) { return {.descriptor = vx::edit::G, .width = w, .decimals = d}; }

// msg is the message engine's %r, arr the field of the array prints.
TEST(format_real, EveryLayout) {
  struct form_case {
    vx::real_form form;
    float x;
    const char* text;
  };
  // Halfway rows need values that binary holds exactly, or there is no tie to decide. 1.00390625
  // cut to eight digits leaves 1.0039062 and a 5, and the even 2 stays; 1.01171875 leaves
  // 1.0117187 and a 5, and the odd 7 goes up to 8.
  const form_case cases[] = {
      // Inside and outside the fixed range of the message and array layouts.
      {msg, 1.0f, "1.0000000"},
      {arr, 1.0f, "  1.0000000    "},
      {arr, -2.5f, " -2.5000000    "},
      {msg, 0.5f, "0.50000000"},
      {msg, 123.456f, "123.45600"},
      {arr, 12345678.0f, "  12345678.    "},
      {msg, 0.001f, "1.00000000E-03"},  // eight digits kept, the ninth 0
      {arr, 0.05f, " 5.00000007E-02"},  // nine digits of the value
      {arr, 1.0e10f, " 1.00000000E+10"},
      {msg, -2.5e8f, "-2.50000000E+08"},
      {arr, -1.5e-30f, "-1.50000000E-30"},    // just fits the 15 columns
      {msg, 0.099999994f, "9.99999940E-02"},  // the real just below 0.1
      {arr, 0.099999994f, " 9.99999940E-02"},
      {msg, 0.1f, "0.10000000"},
      {arr, 0.1f, " 0.10000000    "},
      {msg, 99999992.0f, "99999992."},  // the real just below 10^8
      {arr, 99999992.0f, "  99999992.    "},
      {msg, 99999999.5f, "1.00000000E+08"},  // 10^8 as a real
      {arr, 99999999.5f, " 1.00000000E+08"},
      // Zeros of both signs: no sign; a negative value that rounds to zero
      // keeps its sign.
      {msg, 0.0f, "0.0000000"},
      {msg, -0.0f, "0.0000000"},
      {arr, 0.0f, "  0.0000000    "},
      {arr, -0.0f, "  0.0000000    "},
      {F(6, 2), -0.0f, "  0.00"},
      {E(10, 3), -0.0f, " 0.000E+00"},
      {ES(10, 3), -0.0f, " 0.000E+00"},
      {EN(10, 2), -0.0f, "  0.00E+00"},
      {G(10, 3), -0.0f, "  0.00    "},
      {F(6, 2), -0.001f, " -0.00"},
      // Subnormals.
      {msg, 1.4e-45f, "1.40129850E-45"},
      {arr, 1.4e-45f, " 1.40129846E-45"},
      {msg, 1.0e-40f, "9.99994610E-41"},
      {E(12, 4), 1.4e-45f, "  0.1401E-44"},
      {F(6, 2), 1.0e-40f, "  0.00"},
      // The largest real, and 3.4E38 (3.39999995E+38 as a real).
      {msg, 3.40282347e38f, "3.40282350E+38"},
      {arr, 3.40282347e38f, " 3.40282347E+38"},
      {arr, -3.40282347e38f, "-3.40282347E+38"},
      {msg, 3.4e38f, "3.40000000E+38"},
      {arr, 3.4e38f, " 3.39999995E+38"},
      {E(12, 4), 3.40282347e38f, "  0.3403E+39"},
      {ES(10, 3, 3), 3.40282347e38f, "3.403E+038"},
      {F(10, 2), 3.40282347e38f, "**********"},
      // Halfway cases go to the even digit.
      {msg, 1.00390625f, "1.0039062"},
      {arr, 1.00390625f, "  1.0039062    "},
      {msg, 1.01171875f, "1.0117188"},
      {msg, 0.0107421875f, "1.07421880E-02"},
      {arr, 0.0107421875f, " 1.07421875E-02"},
      {F(5, 2), 0.125f, " 0.12"},
      {F(5, 2), 0.375f, " 0.38"},
      {ES(8, 1), 0.125f, " 1.2E-01"},
      // NaN and the infinities, shortened in narrow fields.
      {msg, nan, "NaN"},
      {msg, -nan, "NaN"},
      {msg, inf, "Infinity"},
      {msg, -inf, "-Infinity"},
      {arr, nan, "            NaN"},
      {arr, inf, "       Infinity"},
      {arr, -inf, "      -Infinity"},
      {F(10, 2), inf, "  Infinity"},
      {F(8, 2), inf, "Infinity"},
      {F(7, 2), inf, "    Inf"},
      {F(9, 2), -inf, "-Infinity"},
      {F(8, 2), -inf, "    -Inf"},
      {F(3, 0), inf, "Inf"},
      {F(3, 0), -inf, "***"},
      {F(3, 0), nan, "NaN"},
      {F(2, 0), nan, "**"},
      {E(12, 4), -inf, "   -Infinity"},
      {G(12, 4), nan, "         NaN"},
      // Widths that just fit and just do not; the optional leading zero goes
      // first.
      {F(4, 2), 0.5f, "0.50"},
      {F(3, 2), 0.5f, ".50"},
      {F(2, 2), 0.5f, "**"},
      {F(5, 2), -0.5f, "-0.50"},
      {F(4, 2), -0.5f, "-.50"},
      {F(3, 2), -0.5f, "***"},
      {F(7, 2), 1234.5f, "1234.50"},
      {F(6, 2), 1234.5f, "******"},
      {F(3, 0), 2.0f, " 2."},
      {E(8, 2), 12345.6f, "0.12E+05"},
      {E(7, 2), 12345.6f, ".12E+05"},
      {E(6, 2), 12345.6f, "******"},
      {E(12, 4, 1), 12345.6f, "   0.1235E+5"},
      {E(12, 4, 1), 1.0e10f, "************"},  // the exponent needs two digits
      {D(12, 4), 12345.6f, "  0.1235D+05"},
      {ES(9, 3), 12345.6f, "1.235E+04"},
      {ES(8, 3), 12345.6f, "********"},
      {EN(9, 2), 12345.6f, "12.35E+03"},
      {EN(8, 2), 12345.6f, "********"},
      {EN(12, 2), 999.9999f, "    1.00E+03"},
      {G(12, 4), 123.456f, "   123.5    "},
      {G(12, 4), 1.0e7f, "  0.1000E+08"},
      {G(12, 4), 0.1f, "  0.1000    "},
      {G(12, 4), 0.09999f, "  0.9999E-01"},
      {G(6, 1), 5.0f, "5.    "},
      {G(4, 1), 5.0f, "****"},  // no room for the fixed part
  };
  // Many rows share a value and differ only in layout, so the value alone would not identify a
  // failing row. Rows count from 1.
  int row = 0;
  for (const form_case& c : cases) {
    ++row;
    // Nine significant digits are enough to tell any two reals apart, so neighbours such as
    // 0.099999994 and 0.1 print differently in a failure.
    EXPECT_EQ(vx::format_real(c.x, c.form), c.text) << "row " << row << ": " << std::setprecision(9) << c.x;
  }
}

using Rtoch = vxtest::fresh;

TEST_F(Rtoch, RealsAsText) {
  // len is the length of the whole STR, so the number itself has len - 1 columns. The text column
  // shows all len characters, with the last one blank or "*".
  struct tc {
    float x;
    int32_t ndec;
    std::size_t len;
    const char* text;
  };
  // The star in the last column marks an exact zero: 0.04 with one decimal also reads 0.0 but ends
  // in a blank. The switch to the exponent form depends on the width: 1234567 with three decimals
  // fills the 11 columns of a 12-character STR as 1234567.000, while 12345678 would need 12 and
  // becomes 0.123E+08.
  const tc cases[] = {
      {0.0f, 2, 8, "   0.00*"},
      {0.0f, 1, 9, "     0.0*"},
      {0.0f, 0, 4, " 0.*"},
      {-0.5f, 1, 5, "-0.5 "},
      {8192.0f, 1, 9, "  8192.0 "},
      {1.26f, 1, 9, "     1.3 "},
      {0.04f, 1, 9, "     0.0 "},
      {3.0f, 0, 5, "  3. "},
      {-12.5f, 2, 9, "  -12.50 "},
      {949999.9f, 1, 9, "949999.9 "},  // still below the 5% margin
      {1234567.0f, 1, 9, " 0.1E+07 "},
      {-1234567.0f, 1, 9, "-0.1E+07 "},
      {1234567.0f, 3, 12, "1234567.000 "},
      {12345678.0f, 3, 12, "  0.123E+08 "},
      {0.5f, 1, 4, "0.5 "},
      {-0.5f, 1, 4, "-.5 "},   // no room for the leading zero
      {-0.96f, 1, 4, "*** "},  // exponent form does not fit either
      {9.99e-30f, 2, 10, "     0.00 "},
      {3.0e38f, 2, 10, " 0.30E+39 "},
      {1234567.0f, 0, 6, "+**** "},  // the exponent form needs digits
      {-1234567.0f, 0, 6, "-**** "},
      {inf, 1, 9, "Infinity "},
      {-inf, 1, 6, " -Inf "},
      {-0.0f, 2, 8, "   0.00*"},              // a zero of either sign
      {-1.4e-45f, 2, 10, "    -0.00 "},       // a negative value keeps its sign
      {3.40282347e38f, 2, 10, " 0.34E+39 "},  // the largest real
      {0.25f, 1, 9, "     0.2 "},             // halfway: to the even digit
      {0.75f, 1, 9, "     0.8 "},
      {nan, 1, 9, "     NaN "},
      {nan, 0, 3, "** "},
  };
  for (const auto& c : cases) {
    // STR starts with other text, so letters that rtoch failed to overwrite would show up in the
    // comparison.
    vx::ftext t(c.len, "garbage"), e(70);
    rtoch(c.x, c.ndec, t, e);
    // This holds for the rows that end in stars too: a number that does not fit is shown in STR
    // and is not reported through errmes.
    EXPECT_EQ(e.str(), std::string(70, ' ')) << c.x;
    EXPECT_EQ(t.str(), c.text) << c.x << " ndec " << c.ndec << " len " << c.len;
  }
}

TEST_F(Rtoch, DecimalsThatDoNotFit) {
  vx::ftext t(9, "x"), e(70);
  // Seven decimals and the point take all eight columns before the last one, leaving none for a
  // digit in front of the point. The call then reports an error and leaves STR blank.
  rtoch(1.0f, 7, t, e);
  EXPECT_EQ(std::string(vx::rtrim(e)), "E-NDEC too large");
  EXPECT_EQ(t.str(), std::string(9, ' '));
  // A new errmes, so that the message checked below can come only from the second call.
  vx::ftext e2(70);
  rtoch(1.0f, -1, t, e2);
  EXPECT_EQ(std::string(vx::rtrim(e2)), "E-NDEC too small");
  // A bad NDEC sets errmes and leaves the routine's name in the output, but does not raise the
  // internal error flag. A non-digit given to vxchti does raise it.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_NE(out().find("RTOCH"), std::string::npos);
}

using NumberText = vxtest::fresh;

using vxtest::trimmed;

TEST_F(NumberText, IntegersToText) {
  struct tc {
    int kind;  // 0 vxpitc, 1 vxaitc, 2 vxistc
    int32_t value;
    std::size_t width;
    const char* text;
    int32_t count;
    const char* error;
  };
  // INT32_MIN fails in vxaitc, although other negative values are accepted, because its magnitude
  // 2147483648 has no int32_t value. The message is the one vxpitc gives for -1.
  const tc cases[] = {
      {0, 0, 5, "0    ", 1, ""},
      {1, -17, 5, "-17  ", 3, ""},
      {2, 5, 3, "+5 ", 2, ""},
      {2, -5, 3, "-5 ", 2, ""},
      {0, 2147483647, 10, "2147483647", 10, ""},
      {0, -1, 5, "     ", 0, "E-Negative integer not allowed here"},
      {1, INT32_MIN, 12, "            ", 0, "E-Negative integer not allowed here"},
      {0, 12345, 3, "123", 5, "E-CHAR not long enough"},
  };
  for (const auto& c : cases) {
    vx::ftext t(c.width), e(70);
    int32_t n = 0;
    if (c.kind == 0) vxpitc(c.value, t, n, e);
    if (c.kind == 1) vxaitc(c.value, t, n, e);
    if (c.kind == 2) vxistc(c.value, t, n, e);
    EXPECT_EQ(trimmed(e), c.error) << c.value;
    // Where an error is expected only the message is compared; the text and count given in those
    // rows are not checked.
    if (!*c.error) {
      EXPECT_EQ(t.str(), c.text) << c.value;
      EXPECT_EQ(n, c.count) << c.value;
    }
  }
}

TEST_F(NumberText, DigitsToInteger) {
  vx::ftext e(70);
  int32_t v = 0;
  // Leading zeros do not change the base: the text is read as decimal 42, not as octal.
  vxchti("0042", v, e);
  EXPECT_EQ(v, 42);
  // A non-digit here is an internal error, so text from outside has to pass a check such as
  // vxctip2 first, which reports the same fault through valid and an explanation.
  vxchti("4 2", v, e);
  EXPECT_EQ(trimmed(e), "E-Character is not a digit");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

// The whole errmes is compared with this, so its length must equal the 70 given to the errmes
// variables of the tests.
std::string blank70() { return std::string(70, ' '); }

TEST_F(NumberText, IntegersInText) {
  struct tc {
    const char* text;
    int32_t valid, toolarge, value;  // of vxctip2
    const char* explanation;
  };
  // 4294967301 is 2^32 + 5 and wraps to a positive 5, so neither the sign nor the size of a 32-bit
  // result reveals the overflow. Length does not decide either: a long run of zeros before 17 is
  // still 17. An empty text counts as a valid 0, whereas vxchtr rejects one.
  const tc cases[] = {
      {"2147483647", 1, 0, 2147483647, ""},
      {"2147483648", 1, 1, -1, "largest integer allowed is 2147483647"},
      {"99999999999", 1, 1, -1, "largest integer allowed is 2147483647"},
      {"4294967301", 1, 1, -1, "largest integer allowed is 2147483647"},  // wraps to 5 in 32 bits
      {"0042   ", 1, 0, 42, ""},
      {"", 1, 0, 0, ""},
      {"12a", 0, 0, -1, "found a which is not a digit"},
      {"-5", 0, 0, -1, "found - which is not a digit"},
      {"+5", 0, 0, -1, "found + which is not a digit"},
      {"1 2", 0, 0, -1, "found   which is not a digit"},
      {"0000000000000000000000000000000000000000000000000000000000000000000000017", 1, 0, 17, ""},
      {"1000000000000000000000000000000000000000000000000000000000000000000000000", 1, 1, -1,
       "largest integer allowed is 2147483647"},
  };
  for (const auto& c : cases) {
    // The explanation starts as "old", so the rows that expect an empty one prove that vxctip2
    // clears it.
    vx::ftext e(70), ex(60, "old");
    // No row expects 9 in these three, so an output that was never set fails the comparison.
    int32_t valid = 9, big = 9, value = 9;
    vxctip2(c.text, valid, big, ex, value, e);
    EXPECT_EQ(e.str(), blank70()) << c.text;
    EXPECT_EQ(valid, c.valid) << c.text;
    EXPECT_EQ(big, c.toolarge) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(trimmed(ex), c.explanation) << c.text;
    // vxctip: valid only when valid and not too large.
    int32_t v2 = 0, val2 = 0;
    vxctip(c.text, v2, val2, e);
    // The expectation is derived from the vxctip2 columns: 2147483648 is valid but too large
    // there, which vxctip folds into valid 0 and value -1.
    EXPECT_EQ(v2, c.valid && !c.toolarge ? 1 : 0) << c.text;
    EXPECT_EQ(val2, v2 ? c.value : -1) << c.text;
  }
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

TEST_F(NumberText, SignedIntegersInText) {
  struct tc {
    const char* text;
    int32_t valid, value;
  };
  // The digits after the "-" must themselves fit an int32_t, so -2147483647 is the lowest value
  // accepted: 2147483648 is already too large before the sign is applied. Only one "-" is taken
  // off, so "--5" leaves a "-" among the digits and fails.
  const tc cases[] = {
      {"-5", 1, -5}, {"17", 1, 17},  {"-2147483647", 1, -2147483647}, {"-2147483648", 0, -1}, {"--5", 0, -1},
      {"+5", 0, -1}, {"-", 0, 1234},  // a lone minus leaves the value alone
  };
  for (const auto& c : cases) {
    vx::ftext e(70);
    // 1234 is the value the lone "-" row expects back, which shows that vxctai did not touch it;
    // the other rejected texts give -1.
    int32_t valid = 9, value = 1234;
    vxctai(c.text, valid, value, e);
    EXPECT_EQ(e.str(), blank70()) << c.text;
    EXPECT_EQ(valid, c.valid) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST_F(NumberText, RealsInText) {
  struct tc {
    const char* text;
    int32_t valid;
    float value;
  };
  // Some rejected rows, such as "0x10", "inf", "nan" and " 12", are texts that strtof accepts, so
  // the syntax has to be checked apart from the conversion. The two ends of the range differ:
  // 1E-50 is a valid zero, while 1E39 is not a real.
  const tc cases[] = {
      {"12", 1, 12.0f},
      {"-1.5", 1, -1.5f},
      {".5", 1, 0.5f},
      {"3.", 1, 3.0f},
      {"1E5", 1, 1e5f},
      {"1.5d-3", 1, 1.5e-3f},
      {"1.5D3", 1, 1500.0f},
      {"-.5e-1", 1, -0.05f},
      {"+7", 1, 7.0f},
      {"0.1", 1, 0.1f},
      {"3.4E38", 1, 3.4e38f},
      {"1E-50", 1, 0.0f},    // below the smallest real: zero
      {"1E-45", 1, 1e-45f},  // the smallest real
      {"1.5    ", 1, 1.5f},  // trailing blanks do not count
      {"1.2.3", 0, 0.0f},
      {"1E5E6", 0, 0.0f},
      {"1E5.2", 0, 0.0f},
      {"1E", 0, 0.0f},
      {"5-", 0, 0.0f},
      {"+", 0, 0.0f},
      {"1 2", 0, 0.0f},
      {" 12", 0, 0.0f},
      {"", 0, 0.0f},
      {"    ", 0, 0.0f},
      {"1,5", 0, 0.0f},
      {"0x10", 0, 0.0f},
      {"inf", 0, 0.0f},
      {"nan", 0, 0.0f},
      // Well formed but without digits: not a real.
      {".", 0, 0.0f},
      {"-.", 0, 0.0f},
      {"E5", 0, 0.0f},
      {"1E+", 0, 0.0f},
      // Beyond the range of a real: not a real.
      {"1E39", 0, 0.0f},
      {"-5E99999999999", 0, 0.0f},
  };
  for (const auto& c : cases) {
    vx::ftext e(70);
    int32_t valid = 9;
    // Starting from 99 shows that a rejected text stores 0 rather than leaving the old value.
    float value = 99.0f;
    vxchtr(c.text, valid, value, e);
    EXPECT_EQ(e.str(), blank70()) << c.text;
    EXPECT_EQ(valid, c.valid) << c.text;
    // The comparison is exact, without a tolerance: the result must be the very real that the
    // literal stands for.
    EXPECT_EQ(value, c.value) << c.text;
  }
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

TEST_F(NumberText, LongRealTextsAreConvertedLikeShortOnes) {
  // A number word of a data file may be of any length: no internal error.
  struct tc {
    std::string text;
    int32_t valid;
    float value;
  };
  // The digits are 1 + 2^-24, an exact tie that would go to the even neighbour, 1.
  std::string up = "1.0000000596046447753906250";  // halfway between 1 and the next real
  // The final 1 lifts the value above the tie, so the right answer is the next real. Dropping the
  // late digits, or rounding to double first and then to float, would lose that 1 and give 1.0.
  // The 27 characters above, 42 zeros and the 1 make 70.
  up += std::string(69 - up.size(), '0') + "1";    // 70 characters, a little above it
  const tc cases[] = {
      {std::string(70, '1'), 0, 0.0f},  // beyond the range of a real
      {std::string(68, '0') + "25", 1, 25.0f},
      {up, 1, std::nextafter(1.0f, 2.0f)},
  };
  for (const auto& c : cases) {
    vx::ftext e(70);
    int32_t valid = 9;
    float value = 99.0f;
    vxchtr(c.text, valid, value, e);
    EXPECT_EQ(e.str(), blank70()) << c.text;
    EXPECT_EQ(valid, c.valid) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

TEST_F(NumberText, ListsOfIntegers) {
  struct tc {
    const char* text;
    int32_t max, count, valid;
    std::vector<int32_t> values;
    const char* error;
  };
  // The count includes an item that was found but is not a number, which is stored as -1: "3,x"
  // and "3," both give 2. An empty item before a comma ends the list uncounted, so "3,,4" gives 1.
  // With room for two values, "3,1,2" gives a count of 3 and stores only the first two.
  const tc cases[] = {
      {"1,22,333", 5, 3, 1, {1, 22, 333}, ""},
      {"7", 5, 1, 1, {7}, ""},
      {"3,x", 5, 2, 0, {3, -1}, ""},
      {"3,,4", 5, 1, 0, {3}, ""},
      {",3", 5, 0, 0, {}, ""},
      {"3,", 5, 2, 0, {3, -1}, ""},
      {"3, 4", 5, 2, 0, {3, -1}, ""},
      {"    ", 5, 1, 0, {-1}, ""},
      {"3,1,2", 2, 3, 0, {3, 1}, "E-MaxNumValues is not large enough"},
  };
  for (const auto& c : cases) {
    vx::ftext e(70);
    vx::Arr1<int32_t> values(5, 0);
    int32_t count = 9, valid = 9;
    vxpli(c.text, c.max, count, values, valid, e);
    EXPECT_EQ(trimmed(e), c.error) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
    EXPECT_EQ(valid, c.valid) << c.text;
    // Arr1 is indexed from 1 and the vector from 0. Only the elements a row lists are compared.
    for (std::size_t k = 0; k < c.values.size(); ++k) EXPECT_EQ(values(k + 1), c.values[k]) << c.text;
  }
  // A trailing comma at the very end of a 128-character text.
  vx::ftext e(70);
  vx::Arr1<int32_t> values(200, 0);
  int32_t count = 0, valid = 9;
  std::string t;
  while (t.size() < 126) t += "1,";
  // The loop stops at 126 characters, and this last pair makes 128: 64 ones, each with its comma.
  // The list ends in a comma with no item after it, so it is not valid.
  t += "1,";
  ASSERT_EQ(t.size(), 128u);
  vxpli(t, 200, count, values, valid, e);
  EXPECT_EQ(valid, 0);
  vx::ftext e2(70);
  // One character more than the text above brings an error message, even though the text holds
  // nothing but digits.
  vxpli(std::string(129, '1'), 200, count, values, valid, e2);
  EXPECT_EQ(trimmed(e2), "E-TempString is not long enough");
}

// An error already in errmes on entry neither stops vxistc from writing its result nor adds output
// of its own, unlike the failure inside rtoch, which leaves its name there. Both calls share the
// text, so only the second result is seen, and it must cover the longer "-17".
TEST_F(NumberText, ErrorsOnEntryAddNoTraceLines) {
  vx::ftext t(5), e(70, "E-Earlier error");
  int32_t n = 0;
  vxaitc(-17, t, n, e);
  vxistc(5, t, n, e);
  EXPECT_EQ(t.str(), "+5   ");
  EXPECT_EQ(out(), "");
}

// The characters that the table lines lay out without strings are those of
// the formatter: fixed point at every width and number of decimals (the
// exact conversion and, beyond 16 decimals, the formatter itself), for
// values that end half-way between two results at some number of decimals,
// special values and any bit pattern; integers right-justified.
TEST(put_fixed, SameCharactersAsTheFormatter) {
  std::vector<float> values = {0.0f,
                               -0.0f,
                               inf,
                               -inf,
                               nan,
                               -nan,
                               1.0f,
                               -1.0f,
                               0.5f,
                               1.5f,
                               2.5f,
                               -2.5f,
                               9.995f,
                               99.995f,
                               0.9999995f,
                               1e-30f,
                               -1e-30f,
                               16777217.0f,
                               1e18f,
                               1e19f,
                               -1e20f,
                               3.4e38f,
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::max()};
  // An odd number over 2^n has exactly n decimals and ends in 5, so it is a tie when written with
  // n - 1 of them: 3/8 = 0.375 goes to 0.38 and 1/8 = 0.125 to 0.12. With d up to 18 the ties are
  // met for n up to 19.
  for (int32_t n = 1; n <= 24; ++n)
    for (int32_t odd = 1; odd <= 41; odd += 2)
      for (float sign : {1.0f, -1.0f}) values.push_back(sign * std::ldexp(static_cast<float>(odd), -n));
  // A fixed start and unsigned arithmetic that wraps at 2^32 give the same values in each run, so
  // a failure can be repeated.
  uint32_t state = 12345;
  for (int32_t k = 0; k < 3000; ++k) {
    state = state * 1664525u + 1013904223u;
    float f = 0;
    // The 32 bits are taken over as they are, so NaNs, infinities and subnormals can turn up among
    // the values.
    std::memcpy(&f, &state, sizeof f);
    values.push_back(f);
    // Raw bit patterns spread over all exponents and seldom have an ordinary size. This adds
    // values from -1000 to 1000 in steps of about 0.001.
    values.push_back(static_cast<float>(state % 2000001) / 1000.0f - 1000.0f);
  }
  char out[64];
  // The largest reals have 39 digits before the point and need 40 columns with it, so they give
  // stars even in the widest field here. The buffer of 64 leaves room for the guard character
  // after each field.
  for (int32_t w : {1, 3, 6, 9, 12, 16, 25, 39})
    for (int32_t d = 0; d <= 18; ++d)
      for (float v : values) {
        // Neither routine writes a "#", so one left inside the field is a column that was skipped,
        // and out[w] must still hold one afterwards.
        std::memset(out, '#', sizeof out);
        vx::put_fixed(v, w, d, out);
        // An assertion that ends the test, because over a million combinations are tried and one
        // fault could otherwise fill the log.
        ASSERT_EQ(std::string(out, static_cast<std::size_t>(w)), vx::format_real(v, F(w, d)))
            << std::setprecision(9) << v << " in F" << w << "." << d;
        ASSERT_EQ(out[w], '#') << "written past the field";
      }
  // The lowest int64_t is the hard case: its magnitude does not fit the type, so it cannot simply
  // be negated. With its sign it has 20 characters and just fills the field of 20; -2147483648
  // does the same at 11.
  for (int64_t v : {int64_t{0}, int64_t{7}, int64_t{-7}, int64_t{123456}, int64_t{-2147483648LL},
                    std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()})
    for (int32_t w : {1, 2, 6, 11, 20, 25}) {
      std::memset(out, '#', sizeof out);
      vx::put_rjust(v, w, out);
      EXPECT_EQ(std::string(out, static_cast<std::size_t>(w)), vx::rjust(v, w)) << v << " in " << w;
      EXPECT_EQ(out[w], '#');
    }
}

}  // namespace
