/*
 * Checks the date routines against fixed clocks and known calendar values. A test that needs a
 * certain moment puts a lambda in vxclock::st.now, and vxdate and vxtime then read that instead of
 * the system clock. The other tests call the month, day-number and release routines directly and
 * compare whole padded texts, so widths are checked along with contents.
 */
#include "run_frame/dates.h"

#include <string>

#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using Dates = vxtest::fresh;

TEST_F(Dates, DateAndTimeTexts) {
  struct tc {
    vxclock::reading now;
    const char* date;
    const char* time;
  };
  const tc cases[] = {
      {{2013, 6, 5, 14, 3, 9}, "05-JUN-2013", "14:03:09"},
      {{2000, 12, 31, 0, 0, 0}, "31-DEC-2000", "00:00:00"},
      {{987, 1, 1, 23, 59, 59}, "01-JAN-0987", "23:59:59"},
  };
  for (const auto& c : cases) {
    // The lambda holds C by reference, so it is good for this pass of the loop and is replaced in
    // the next.
    vxclock::st.now = [&] { return c.now; };
    vx::ftext d(11), t(8), e(70);
    vxdate(d, e);
    vxtime(t, e);
    EXPECT_EQ(d.str(), c.date);
    EXPECT_EQ(t.str(), c.time);
    EXPECT_EQ(e.str(), vxtest::blank_errmes);
  }
}

TEST_F(Dates, BadMonthFromTheClock) {
  // Month 13 becomes the text "13", which matches none of the twelve, so the error starts in
  // vxmnth and vxdate adds its own trace line.
  vxclock::st.now = [] { return vxclock::reading{2013, 13, 5, 1, 2, 3}; };
  vx::ftext d(11), e(70);
  vxdate(d, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected MM");
  EXPECT_EQ(d.str(), std::string(2, '?') + "-" + std::string(3, '?') + "-" + std::string(4, '?'));
  EXPECT_NE(out().find("VXDATE"), std::string::npos);
  // While the run is stopping the date is made with "???" for its month.
  vxsstp(1);
  vx::ftext d2(11), e2(70);
  vxdate(d2, e2);
  EXPECT_EQ(d2.str(), std::string("05-") + "???" + "-2013");
}

TEST_F(Dates, Months) {
  const char* abbrevs[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int m = 1; m <= 12; ++m) {
    vx::ftext a(3), e(70);
    const std::string mm = (m < 10 ? "0" : "") + std::to_string(m);
    vxmnth(mm, a, e);
    EXPECT_EQ(a.str(), abbrevs[m - 1]);
    int32_t n = 0, valid = 0;
    vxcmn(abbrevs[m - 1], n, valid);
    EXPECT_EQ(valid, 1);
    EXPECT_EQ(n, m);
  }
  vx::ftext a(3), e(70);
  vxmnth("13", a, e);
  EXPECT_EQ(a.str(), "???");
  EXPECT_EQ(trimmed(e), "E-Unexpected MM");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  // N starts at 7 and VALID at 1 to show that a failed lookup clears VALID but leaves the month
  // alone.
  int32_t n = 7, valid = 1;
  vxcmn("jan", n, valid);
  EXPECT_EQ(valid, 0);
  EXPECT_EQ(n, 7);
}

TEST_F(Dates, DayNumbers) {
  struct tc {
    int32_t month, day, year, dayno;
  };
  // The pairs around 1 March and 31 December show the leap day being added after February and not
  // before: 29 February 2012 is 60, 1 March is 61.
  const tc cases[] = {
      {6, 5, 2013, 156}, {3, 1, 2012, 61},    {3, 1, 2013, 60},    {3, 1, 2100, 61},
      {1, 1, 2013, 1},   {12, 31, 2012, 366}, {12, 31, 2013, 365}, {2, 29, 2012, 60},
  };
  for (const auto& c : cases) EXPECT_EQ(vxdno(c.month, c.day, c.year), c.dayno) << c.day << "/" << c.month;
}

TEST_F(Dates, ReleaseAndOperatingSystem) {
  vx::ftext r(70), e(70), os(7), shortos(2);
  relinf(r, e);
  // The text takes 38 characters, and 32 blanks fill the width of 70.
  EXPECT_EQ(r.str(), "<VORANEX Release 11.2.003   June 2013>" + std::string(32, ' '));
  EXPECT_EQ(vxrun::st.vxruni(14), 112003);
  vxwopsys(os);
  EXPECT_EQ(os.str(), "unix   ");
  vxwopsys(shortos);
  EXPECT_EQ(shortos.str(), "un");
}

}  // namespace
