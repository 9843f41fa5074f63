/*
 * Runs vxcxsz2 over a table of counts and extents, then tries vxcxsz at 0 and just past its upper
 * limit, and last gives vxcxsz2 texts too short for the result.
 */
#include "header_arrays/size_text.h"

#include "vxtest.h"

namespace {

struct SizeText : vxtest::fresh {};

// Takes at most seven values; the extents not listed stay 1, so a negative count passes over them.
vx::FixArr1<int32_t, 7> ext(std::initializer_list<int32_t> v) {
  vx::FixArr1<int32_t, 7> e;
  e.fill(1);
  int64_t k = 1;
  for (int32_t x : v) e(k++) = x;
  return e;
}

TEST_F(SizeText, Texts) {
  struct size_case {
    int32_t count;
    std::initializer_list<int32_t> e;
    std::string text;
    int32_t count_after;
  };
  const size_case cases[] = {
      {3, {3, 4, 5}, "3x4x5", 3},
      {-1, {3, 1, 4}, "3x1x4", 3},
      {-1, {}, "1", 1},
      {0, {7, 7}, "1", 1},
      {-1, {2, 0}, "2x0", 2},
      {-1, {1, 1, 1, 1, 1, 1, 12}, "1x1x1x1x1x1x12", 7},
      {2, {123456, 7}, "123456x7", 2},
  };
  for (const auto& c : cases) {
    vx::ftext e(70), text(20);
    int32_t count = c.count, length = 0;
    vxcxsz2(count, ext(c.e), text, length, e);
    ASSERT_EQ(e.view(), vxtest::blank_errmes);
    // Only the first length characters are compared, since the text has room for 20.
    EXPECT_EQ(text.view().substr(0, static_cast<std::size_t>(length)), c.text);
    EXPECT_EQ(count, c.count_after);
  }
  vx::ftext e(70), text(20);
  int32_t length = 0;
  vxcxsz(0, ext({}), text, length, e);
  EXPECT_EQ(text.view().substr(0, 1), "1");
  vxcxsz(8, ext({}), text, length, e);
  EXPECT_EQ(vx::rtrim(e.view()), "E-ACDIM is out of range");
}

TEST_F(SizeText, TooShort) {
  // For 12x3, three characters hold "12x" and the 3 fails (case 2); two hold "12" and the
  // separator fails (case 1).
  for (auto [len, message] :
       {std::pair{3, "E-CHAR is not long enough (case 2)"}, std::pair{2, "E-CHAR is not long enough (case 1)"}}) {
    vx::ftext e(70), text(static_cast<std::size_t>(len));
    int32_t count = 2, length = 0;
    vxcxsz2(count, ext({12, 3}), text, length, e);
    EXPECT_EQ(vx::rtrim(e.view()), message);
  }
}

}  // namespace
