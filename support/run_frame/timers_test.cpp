/*
 * Runs the timer routines on a replaceable clock and looks at the values they return, the lines
 * caught in term and the text in a report file. Tests that install no clock of their own count on
 * the fixture's fixed moment, from which start_before derives start fields. The memory tests
 * instead measure the real process, one of them in a child with a lowered limit. Stop flag, report
 * unit, random generator and captured lines are shared program state, so each test needs the fresh
 * fixture.
 */
#include "run_frame/timers.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using Timers = vxtest::fresh;

TEST_F(Timers, PresentMoment) {
  struct tc {
    vxclock::reading now;
    int32_t year, dayno, secondno;
  };
  // Worked values: 5 June 2013 is 31+28+31+30+31+5 = day 156, and 14:03:09 is 14*3600+3*60+9 =
  // 50589. 1 March is day 61 in the leap year 2012 but day 60 in 2013.
  const tc cases[] = {
      {{2013, 6, 5, 14, 3, 9}, 2013, 156, 50589},
      {{2012, 3, 1, 0, 0, 0}, 2012, 61, 0},
      {{2013, 3, 1, 23, 59, 59}, 2013, 60, 86399},
      {{2012, 12, 31, 12, 0, 0}, 2012, 366, 43200},
  };
  for (const auto& c : cases) {
    // The clock holds c by reference, so it may be asked only within this pass of the loop.
    vxclock::st.now = [&] { return c.now; };
    int32_t y = 0, d = 0, s = 0;
    vx::ftext e(70);
    vxielaps(y, d, s, e);
    EXPECT_EQ(e.str(), vxtest::blank_errmes);
    EXPECT_EQ(y, c.year);
    EXPECT_EQ(d, c.dayno);
    EXPECT_EQ(s, c.secondno);
  }
}

TEST_F(Timers, BadClockWhileStoppingIsTolerated) {
  // Month 13 makes the reading invalid. While the stop flag is set the routine answers -1 for year
  // and day; once it is cleared, the same reading must give an error.
  vxclock::st.now = [] { return vxclock::reading{2013, 13, 5, 1, 2, 3}; };
  vxsstp(1);
  int32_t y = 0, d = 0, s = 0;
  vx::ftext e(70);
  vxielaps(y, d, s, e);
  EXPECT_EQ(y, -1);
  EXPECT_EQ(d, -1);
  vxsstp(0);
  vx::ftext e2(70);
  vxielaps(y, d, s, e2);
  EXPECT_EQ(e2[0], 'E');
  EXPECT_NE(out().find("VXIELAPS"), std::string::npos);
}

// Seconds before the fixed clock (5 June 2013 14:03:09) as start fields.
void start_before(int64_t seconds, int32_t& y, int32_t& d, int32_t& s) {
  // For 90061 seconds: 50589 - 90061 = -39472, and one added day gives second 46928 of day 155.
  // The year stays 2013, so the start may lie at most 155 days back. A negative argument gives a
  // start after the clock's moment: -5 gives second 50594.
  int64_t sec = 50589 - seconds, day = 156;
  while (sec < 0) {
    sec += 86400;
    --day;
  }
  y = 2013;
  d = static_cast<int32_t>(day);
  s = static_cast<int32_t>(sec);
}

TEST_F(Timers, ElapsedTimeTexts) {
  struct tc {
    int64_t seconds;
    const char* text;
  };
  // Parts that are zero are left out, and a text without seconds keeps its comma and final blank.
  // A start in the future reads like no time at all.
  const tc cases[] = {
      {0, "less than one second."},
      {-5, "less than one second."},
      {3600, " 1 hours, "},
      {59, "59 seconds."},
      {120, " 2 minutes, "},
      {86400 + 3600 + 60 + 1, "   1 days,  1 hours,  1 minutes,  1 seconds."},
      {10 * 86400 + 5, "  10 days,  5 seconds."},
  };
  for (const auto& c : cases) {
    int32_t y, d, s;
    start_before(c.seconds, y, d, s);
    vx::ftext t(80), e(70);
    int32_t n = 0;
    // The captured lines would otherwise add up over the cases and break the count of one below.
    term.clear();
    vxrelaps2(" Elapsed time is:", " ", " ", " ", y, d, s, t, n, e);
    EXPECT_EQ(e.str(), vxtest::blank_errmes);
    // The length n includes a final blank, as in " 1 hours, ", so the untrimmed text is compared
    // here.
    EXPECT_EQ(t.view().substr(0, static_cast<std::size_t>(n)), c.text) << c.seconds;
    EXPECT_EQ(trimmed(t), trimmed(c.text));
    ASSERT_EQ(term.lines.size(), 1u);
    EXPECT_EQ(term.lines[0], "  Elapsed time is: " + trimmed(c.text));
  }
}

TEST_F(Timers, ElapsedTimeOverTheEndOfAYear) {
  struct tc {
    vxclock::reading now;
    int32_t sy, sd, ss;
    const char* text;
  };
  // The last case spans the whole of 2012: counting 365 days for that year would print 365 instead
  // of 366.
  const tc cases[] = {
      {{2014, 1, 1, 0, 0, 0}, 2013, 365, 86399, " 1 seconds."},
      {{2013, 1, 1, 0, 0, 1}, 2012, 366, 86399, " 2 seconds."},  // after a leap year
      {{2013, 1, 1, 0, 0, 0}, 2012, 1, 0, " 366 days, "},
  };
  for (const auto& c : cases) {
    vxclock::st.now = [&] { return c.now; };
    vx::ftext t(80), e(70);
    int32_t n = 0;
    vxrelaps2("x", " ", " ", " ", c.sy, c.sd, c.ss, t, n, e);
    EXPECT_EQ(t.view().substr(0, static_cast<std::size_t>(n)), c.text);
  }
}

TEST_F(Timers, ElapsedTimeLines) {
  int32_t y, d, s;
  start_before(3600, y, d, s);
  vx::ftext e(70);
  // Texts before the prefix each take a line; a long prefix takes its own.
  vxrelaps("First line", "Second", "Time:", " ", y, d, s, e);
  const std::string longprefix(70, 'p');
  vxrelaps(longprefix, " ", " ", " ", y, d, s, e);
  // Both calls add to the same captured lines: three from the first, two from the second. Each
  // line gets a blank in front, and the time loses its final one.
  const std::vector<std::string> expected = {" First line", " Second", " Time:  1 hours,", " " + longprefix,
                                             "    1 hours,"};
  EXPECT_EQ(term.lines, expected);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
}

TEST_F(Timers, TotalElapsedSecondsGoToTheReportFile) {
  std::string path;
  const int32_t unit = vxtest::temp_unit(path);
  vxsrpt(1, unit);
  int32_t y, d, s;
  start_before(3600, y, d, s);
  vx::ftext e(70);
  vxrelaps(" Elapsed:", " ", " ", " ", y, d, s, e);
  // Must be looked at before the next call, whose line puts this very text into the file.
  EXPECT_EQ(vxtest::read_file(path).find("TotalElapsedSeconds"), std::string::npos);
  vxrelaps(" Total elapsed time is:", " ", " ", " ", y, d, s, e);
  EXPECT_NE(vxtest::read_file(path).find("TotalElapsedSeconds = 3600"), std::string::npos);
  std::remove(path.c_str());
}

// The peak resident size, which Linux gives in kilobytes. It never falls, so a difference of two
// readings shows only growth beyond the earlier peak.
long max_rss_kb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

TEST_F(Timers, AllocatableMemoryIsProbedWithoutTouchingIt) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer keeps shadow bookkeeping for every block handed out, so
  // probes of gigabytes take many seconds there; the plain build runs this.
  GTEST_SKIP();
#endif
  const long before = max_rss_kb();
  float mb = -1.0f;
  vx::ftext e(70);
  vxhmem("at the start", mb, e);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_GT(mb, 0.0f);
  EXPECT_LE(mb, 8192.0f);
  // Gigabytes are asked for; touching them would show in the resident size.
  EXPECT_LT(max_rss_kb() - before, 64 * 1024);
  ASSERT_EQ(term.lines.size(), 3u);
  EXPECT_EQ(term.lines[0], "  ");
  EXPECT_EQ(term.lines[1].substr(0, 14), "  (Are approx ");
  EXPECT_NE(term.lines[1].find(" Mb of allocatable memory available"), std::string::npos);
  EXPECT_EQ(term.lines[2], "  at the start.)");
}

#if !defined(__SANITIZE_ADDRESS__)
// Under a limit of the address space the estimate follows the limit: the
// trial allocations are really made.
TEST_F(Timers, AllocatableMemoryFollowsTheAddressSpaceLimit) {
  // The statement runs in a child process, so the lowered limit ends with it and doesn't reach the
  // other tests. The child reports its result by its exit code, 0 for an estimate between 100 and
  // 256.
  EXPECT_EXIT(
      {
        // Memory that earlier tests freed goes back to the system now:
        // given back during the probes, it would widen the room above the
        // memory measured here.
        malloc_trim(0);
        long pages = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
          // The first field of statm is the total program size in pages; the limit is set 256 MiB
          // above it.
          if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
          std::fclose(f);
        }
        rlimit r{};
        getrlimit(RLIMIT_AS, &r);
        r.rlim_cur = static_cast<rlim_t>(pages) * 4096 + (256u << 20);
        setrlimit(RLIMIT_AS, &r);
        float mb = 0.0f;
        vx::ftext e(70);
        vxhmem("at the end", mb, e);
        std::_Exit(mb > 100.0f && mb < 256.0f && e[0] == ' ' ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

TEST_F(Timers, RandomGeneratorReset) {
  vxrand::reset();
  const auto a = vxrand::st.generator();
  const auto b = vxrand::st.generator();
  vx::ftext e(70);
  // Flag 0 must leave the generator alone: the next draw is the third of the sequence, not the
  // first again.
  vxsrnd(0, 0, e);
  const auto c = vxrand::st.generator();
  EXPECT_NE(c, a);  // the sequence went on
  vxsrnd(0, 1, e);
  // The order of these two draws matters, as each one moves the generator on.
  EXPECT_EQ(vxrand::st.generator(), a);
  EXPECT_EQ(vxrand::st.generator(), b);
}

TEST_F(Timers, ProcessorTime) {
  EXPECT_EQ(vxbas1::st.pgknowscputimes, 0);
  // Starts below zero, so that a call that sets nothing fails the test.
  float s = -1.0f;
  vxcpu(s);
  EXPECT_GE(s, 0.0f);
  EXPECT_EQ(vxbas1::st.pgknowscputimes, 1);
}

}  // namespace
