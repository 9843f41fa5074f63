/*
 * Checks how a real is laid out in a text of given length by comparing whole strings, last column
 * included, and how a decimal count that the length cannot hold is refused.
 */
#include "text_data/rtoch.h"

#include <limits>
#include <string>

#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using Rtoch = vxtest::fresh;

TEST_F(Rtoch, RealsAsText) {
  struct tc {
    float x;
    int32_t ndec;
    std::size_t len;
    const char* text;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // The length counts the reserved last column. With length 9 and 1 decimal the fixed-point limit
  // is 0.95 * 10^6 = 950000, so 949999.9 stays fixed and 1234567 turns to exponent form; for
  // negative values the limit is ten times smaller.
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
  };
  for (const auto& c : cases) {
    vx::ftext t(c.len, "garbage"), e(70);
    rtoch(c.x, c.ndec, t, e);
    EXPECT_EQ(e.str(), vxtest::blank_errmes) << c.x;
    EXPECT_EQ(t.str(), c.text) << c.x << " ndec " << c.ndec << " len " << c.len;
  }
}

// A length of 9 is below 7 + 3, so 7 decimals are refused; the old text is blanked before that
// check.
TEST_F(Rtoch, DecimalsThatDoNotFit) {
  vx::ftext t(9, "x"), e(70);
  rtoch(1.0f, 7, t, e);
  EXPECT_EQ(trimmed(e), "E-NDEC too large");
  EXPECT_EQ(t.str(), std::string(9, ' '));
  vx::ftext e2(70);
  rtoch(1.0f, -1, t, e2);
  EXPECT_EQ(trimmed(e2), "E-NDEC too small");
  EXPECT_EQ(vxbas1::vxinternalerroroccurred, 0);
  EXPECT_NE(out().find("RTOCH"), std::string::npos);
}

}  // namespace
