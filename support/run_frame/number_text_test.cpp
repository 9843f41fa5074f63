// Numbers as text and text as numbers: the integer and real texts.
#include "run_frame/number_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using NumberText = vxtest::fresh;

std::string trimmed(std::string_view s) { return std::string(vx::rtrim(s)); }

TEST_F(NumberText, IntegersToText) {
  struct tc {
    int kind;  // 0 vxpitc, 1 vxaitc, 2 vxistc
    int32_t value;
    std::size_t width;
    const char* text;
    int32_t count;
    const char* error;
  };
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
    if (!*c.error) {
      EXPECT_EQ(t.str(), c.text) << c.value;
      EXPECT_EQ(n, c.count) << c.value;
    }
  }
}

TEST_F(NumberText, DigitsToInteger) {
  vx::ftext e(70);
  int32_t v = 0;
  vxchti("0042", v, e);
  EXPECT_EQ(v, 42);
  vxchti("4 2", v, e);
  EXPECT_EQ(trimmed(e), "E-Character is not a digit");
  EXPECT_EQ(vxbas1::vxinternalerroroccurred, 1);
}

std::string blank70() { return std::string(70, ' '); }

TEST_F(NumberText, IntegersInText) {
  struct tc {
    const char* text;
    int32_t valid, toolarge, value;  // of vxctip2
    const char* explanation;
  };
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
    vx::ftext e(70), ex(60, "old");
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
    EXPECT_EQ(v2, c.valid && !c.toolarge ? 1 : 0) << c.text;
    EXPECT_EQ(val2, v2 ? c.value : -1) << c.text;
  }
  EXPECT_EQ(vxbas1::vxinternalerroroccurred, 0);
}

TEST_F(NumberText, SignedIntegersInText) {
  struct tc {
    const char* text;
    int32_t valid, value;
  };
  const tc cases[] = {
      {"-5", 1, -5}, {"17", 1, 17},  {"-2147483647", 1, -2147483647}, {"-2147483648", 0, -1}, {"--5", 0, -1},
      {"+5", 0, -1}, {"-", 0, 1234},  // a lone minus leaves the value alone
  };
  for (const auto& c : cases) {
    vx::ftext e(70);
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
    float value = 99.0f;
    vxchtr(c.text, valid, value, e);
    EXPECT_EQ(e.str(), blank70()) << c.text;
    EXPECT_EQ(valid, c.valid) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  EXPECT_EQ(vxbas1::vxinternalerroroccurred, 0);
}

TEST_F(NumberText, RealTextLongerThanTheWorkText) {
  vx::ftext e(70);
  int32_t valid = 0;
  float value = 1.0f;
  vxchtr(std::string(70, '1'), valid, value, e);
  EXPECT_EQ(trimmed(e), "E-LocalCh not long enough");
  EXPECT_EQ(valid, 1);
  EXPECT_EQ(vxbas1::vxinternalerroroccurred, 1);
  EXPECT_NE(out().find("VXCHTR"), std::string::npos);
  // 64 characters are still converted.
  vx::ftext e2(70);
  vxchtr(std::string(62, '0') + "25", valid, value, e2);
  EXPECT_EQ(e2.str(), blank70());
  EXPECT_EQ(value, 25.0f);
}

TEST_F(NumberText, ListsOfIntegers) {
  struct tc {
    const char* text;
    int32_t max, count, valid;
    std::vector<int32_t> values;
    const char* error;
  };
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
    for (std::size_t k = 0; k < c.values.size(); ++k) EXPECT_EQ(values(k + 1), c.values[k]) << c.text;
  }
  // A trailing comma at the very end of a 128-character text.
  vx::ftext e(70);
  vx::Arr1<int32_t> values(200, 0);
  int32_t count = 0, valid = 9;
  std::string t;
  while (t.size() < 126) t += "1,";
  t += "1,";
  ASSERT_EQ(t.size(), 128u);
  vxpli(t, 200, count, values, valid, e);
  EXPECT_EQ(valid, 0);
  vx::ftext e2(70);
  vxpli(std::string(129, '1'), 200, count, values, valid, e2);
  EXPECT_EQ(trimmed(e2), "E-TempString is not long enough");
}

TEST_F(NumberText, ErrorsOnEntryAddNoTraceLines) {
  vx::ftext t(5), e(70, "E-Earlier error");
  int32_t n = 0;
  vxaitc(-17, t, n, e);
  vxistc(5, t, n, e);
  EXPECT_EQ(t.str(), "+5   ");
  EXPECT_EQ(out(), "");
}

}  // namespace
