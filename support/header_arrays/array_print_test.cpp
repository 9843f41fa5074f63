// A real array printed as lines of numbers.
#include "header_arrays/array_print.h"

#include <gtest/gtest.h>

#include <vector>

#include "vxtest.h"

namespace {

using vxtoar_lines = vxtest::fresh;

TEST_F(vxtoar_lines, FiveValuesToALineAndOneEmptyLineForNone) {
  const std::vector<float> a = {1, 2, 3, 4, 5, 6, 7};
  vx::ftext e(70);
  vxtoar("t", 0, 7, a, 1, 7, 1, e);
  ASSERT_EQ(vx::rtrim(e), "");
  ASSERT_EQ(term.lines.size(), 2u);
  EXPECT_EQ(term.lines[1], "   6.0000000       7.0000000");
  // A leading blank, five fields of 15 and four blanks between make 80; the last field's four
  // trailing blanks are dropped, leaving 76.
  EXPECT_EQ(term.lines[0].size(), 1 + 16 * 5 - 1 - 4u);

  term.clear();
  vxtoar("t", 0, 7, a, 7, 3, -3, e);  // backwards: 7, 4, 1
  EXPECT_EQ(term.lines, std::vector<std::string>{"   7.0000000       4.0000000       1.0000000"});

  term.clear();
  vxtoar("t", 0, 7, a, 1, 0, 1, e);
  // Adds no line, so the single one expected below comes from the count of 0.
  vxtoar("t", 0, 7, a, 1, -1, 1, e);
  EXPECT_EQ(term.lines, std::vector<std::string>{" "});  // the leading blank of every line

  // Asks for positions 5 to 8, and 8 is past the declared length of 7.
  vxtoar("t", 0, 7, a, 5, 4, 1, e);
  EXPECT_EQ(vx::rtrim(e), "E-Unexpected array positions");
}

}  // namespace
