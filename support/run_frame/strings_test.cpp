#include "run_frame/strings.h"

#include <string>
using namespace std::string_literals;

#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using Strings = vxtest::fresh;

std::string trimmed(std::string_view s) { return std::string(vx::rtrim(s)); }

TEST_F(Strings, SignificantLength) {
  const std::pair<std::string, int32_t> cases[] = {
      {"abc       ", 3}, {std::string(10, ' '), 1}, {"", 0}, {"a b" + std::string(600, ' '), 3},
      {std::string(250, 'x') + " y" + std::string(333, ' '), 252}, {"\t  ", 1}, {" \0"s, 2},
  };
  for (const auto& [text, len] : cases) EXPECT_EQ(zpsll(text), len) << text.size();
}

TEST_F(Strings, CaseTranslation) {
  vx::ftext t(4, "a1-b"), e(70);
  zptrcs(t, "UPPER", e);
  EXPECT_EQ(t.str(), "A1-B");
  zptrcs(t, "lower", e);
  EXPECT_EQ(t.str(), "a1-b");
  zptrcs(t, "Upper", e);
  EXPECT_EQ(trimmed(e), "E - Invalid TYPE of case translation");
  EXPECT_EQ(vxbas1::vxinternalerroroccurred, 0);
  vx::ftext e2(70);
  zptrcs(t, "", e2);
  EXPECT_EQ(trimmed(e2), "E - Empty TYPE");
}

TEST_F(Strings, EqualityIgnoringCaseNeedsEqualLengths) {
  EXPECT_TRUE(iccheq("Header", "HEADER"));
  EXPECT_FALSE(iccheq("header", "header   "));
  EXPECT_FALSE(iccheq("a[", "A{"));
  EXPECT_TRUE(iccheq("", ""));
}

TEST_F(Strings, IntegersToText) {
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

TEST_F(Strings, DigitsToInteger) {
  vx::ftext e(70);
  int32_t v = 0;
  vxchti("0042", v, e);
  EXPECT_EQ(v, 42);
  vxchti("4 2", v, e);
  EXPECT_EQ(trimmed(e), "E-Character is not a digit");
  EXPECT_EQ(vxbas1::vxinternalerroroccurred, 1);
}

}  // namespace
