/*
 * Checks ha::block_rows by walking blocks to their end and comparing the whole ordered list of
 * positions, so that a wrong order fails as well as a missing or extra row. The first test sets
 * hand-written lists against blocks given by first and last positions; the second takes that form
 * as the reference for the other ways of giving a block.
 */
#include "header_arrays/ha_format.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The positions of every row a walk visits, as "d1.d2.d3.d4.d5.d6.d7".
std::vector<std::string> visits(ha::block_rows r) {
  std::vector<std::string> out;
  for (; !r.done(); r.next()) {
    std::string s;
    for (int64_t k = 1; k <= 7; ++k) s += (k > 1 ? "." : "") + std::to_string(r(k));
    out.push_back(s);
    // The cut comes at 101 rows, well beyond the 6 of the longest list expected here.
    if (out.size() > 100) break;  // a walk that never ends fails below
  }
  return out;
}

TEST(BlockRows, VisitEveryRowDimensionTwoFastest) {
  const struct {
    const char* what;
    ha::dims7 first, last;
    std::vector<std::string> rows;
  } cases[] = {
      {"one row", ha::seven({1}), ha::seven({5}), {"1.1.1.1.1.1.1"}},
      {"dimension 1 stays at its first position",
       ha::seven({3, 1}),
       ha::seven({9, 2}),
       {"3.1.1.1.1.1.1", "3.2.1.1.1.1.1"}},
      {"dimension 2 fastest, then 3",
       ha::seven({1, 1, 1}),
       ha::seven({1, 2, 2}),
       {"1.1.1.1.1.1.1", "1.2.1.1.1.1.1", "1.1.2.1.1.1.1", "1.2.2.1.1.1.1"}},
      {"starts other than 1 come back at each wrap",
       ha::seven({1, 4, 1, 1, 1, 1, 7}),
       ha::seven({1, 5, 1, 1, 1, 1, 8}),
       {"1.4.1.1.1.1.7", "1.5.1.1.1.1.7", "1.4.1.1.1.1.8", "1.5.1.1.1.1.8"}},
      {"dimension 7 slowest",
       ha::seven({1, 1, 1, 1, 1, 1, 1}),
       ha::seven({1, 1, 1, 1, 1, 2, 2}),
       {"1.1.1.1.1.1.1", "1.1.1.1.1.2.1", "1.1.1.1.1.1.2", "1.1.1.1.1.2.2"}},
      {"an empty dimension: no rows", ha::seven({1, 1, 1}), ha::seven({4, 3, 0}), {}},
      {"an empty dimension 1: no rows", ha::seven({2}), ha::seven({1, 5}), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(visits(ha::block_rows(c.first, c.last)), c.rows) << c.what;
}

// The other ways of giving the block name the same rows.
TEST(BlockRows, ExtentsCountsAndPlainArraysGiveTheSameRows) {
  // LAST is START + COUNT - 1, as 5 + 3 - 1 = 7 in dimension 4. The rows are 2 x 1 x 3 = 6,
  // dimension 1 adding none.
  const ha::dims7 start = ha::seven({2, 3, 1, 5}), count = ha::seven({4, 2, 1, 3}), last = ha::seven({5, 4, 1, 7});
  const auto want = visits(ha::block_rows(start, last));
  ASSERT_EQ(want.size(), 6u);
  EXPECT_EQ(visits(ha::block_rows::counted(start, count)), want);
  const std::array<int32_t, 7> s{2, 3, 1, 5, 1, 1, 1}, e{5, 4, 1, 7, 1, 1, 1};
  EXPECT_EQ(visits(ha::block_rows(s, e)), want);

  // Extent 7 against 1 in dimension 1 makes no difference, as the walk does not step through it.
  EXPECT_EQ(visits(ha::block_rows(ha::seven({7, 2}))), visits(ha::block_rows(ha::seven({}), ha::seven({1, 2}))));
  EXPECT_TRUE(visits(ha::block_rows(ha::seven({3, 0}))).empty());
  // A count of 0 puts the last position at 1 + 0 - 1 = 0, below the first.
  EXPECT_TRUE(visits(ha::block_rows::counted(start, ha::seven({1, 1, 0}))).empty());
}

}  // namespace
