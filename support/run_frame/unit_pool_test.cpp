/*
 * Exercises the unit pool through vxuni2 and vxunit, from handing out and releasing units to the
 * stored widths and marks and the refusals. The tests compare both the message text and, where it
 * matters, the internal error flag in vxbas1::st.
 */
#include "run_frame/unit_pool.h"

#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using UnitPool = vxtest::fresh;

TEST_F(UnitPool, HandsOutUnitsInOrderUntilNoneAreLeft) {
  vx::ftext e(70), d(6, "log");
  for (int32_t want = 51; want <= 290; ++want) {
    int32_t unit = 0;
    vxuni2("new", unit, d, e);
    ASSERT_EQ(unit, want);
  }
  int32_t unit = 0;
  vxuni2("new", unit, d, e);
  EXPECT_EQ(trimmed(e), "E - No unit numbers left");

  // A second error text keeps the "no units left" message out of the calls that follow.
  vx::ftext e2(70);
  // With the pool full, 60 becomes the one free unit, so "new" has to find it in the middle.
  unit = 60;
  vxunit("end", unit, e2);
  vxunit("new", unit, e2);
  EXPECT_EQ(unit, 60);
  // Filled with x so that a blank result proves the text was overwritten.
  vx::ftext desc(6, "xxxxxx");
  vxuni2("desc", unit, desc, e2);
  EXPECT_EQ(desc.str(), "      ");
}

TEST_F(UnitPool, DescriptionsWidthsAndMarks) {
  vx::ftext e(70), d(6, "log");
  int32_t unit = 0;
  vxuni2("new", unit, d, e);
  vx::ftext six(6), two(2);
  vxuni2("desc", unit, six, e);
  EXPECT_EQ(six.str(), "log   ");
  vxuni2("desc", unit, two, e);
  EXPECT_EQ(two.str(), "lo");

  for (const auto& [action, width] : {std::pair{"w1500", 999}, {"w512", 512}, {"w", 0}}) {
    int32_t u = unit;
    vxunit(action, u, e);
    // "width" returns its result through the unit argument, so u is set again before each call.
    u = unit;
    vxunit("width", u, e);
    EXPECT_EQ(u, width) << action;
  }

  vx::ftext mark(3);
  vxuni2("tempc?", unit, mark, e);
  EXPECT_EQ(mark.str(), "n  ");
  vxuni2("tempcopy", unit, mark, e);
  vxuni2("tempc?", unit, mark, e);
  EXPECT_EQ(mark.str(), "y  ");
  EXPECT_EQ(e.str(), vxtest::blank_errmes);

  int32_t u = unit;
  vxunit("end", u, e);
  vxunit("end", u, e);  // releasing a free unit is no error
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  vxuni2("tempc?", unit, mark, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected value \"?\" in IsTempCopyOpen array");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(UnitPool, RefusedActions) {
  struct refused {
    const char* action;
    int32_t unit;
    const char* message;
    bool internal;
  };
  // 50 and 291 lie just outside the pool, and "END" shows that case counts.
  const refused cases[] = {
      {"end", 50, "E - LUNIT does not exist", false},    {"end", 291, "E - LUNIT does not exist", false},
      {"END", 51, "E - Unexpected Action - END", false}, {"w?", 51, "E - bad VXUNIT action (w?)", true},
      {"w12x", 51, "E-Character is not a digit", true},
  };
  for (const auto& c : cases) {
    // Cleared for each case so that a flag raised by an earlier one is not counted.
    vxbas1::st.vxinternalerroroccurred = 0;
    vx::ftext e(70), d(6);
    int32_t u = c.unit;
    vxuni2(c.action, u, d, e);
    EXPECT_EQ(trimmed(e), c.message) << c.action;
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.internal ? 1 : 0) << c.action;
  }
  vx::ftext e(70);
  int32_t u = 51;
  vxunit("tempc?", u, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected ACTION:tempc?");
}

}  // namespace
