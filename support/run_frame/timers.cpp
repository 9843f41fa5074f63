/*
 * Estimates how much memory can be allocated, resets the random numbers and measures processor and
 * elapsed time. For elapsed time a caller keeps the year, day and second from `vxielaps` and later
 * passes them to `vxrelaps` or `vxrelaps2`, which take the present moment in the same way,
 * subtract and print the difference. The time routines note on entry whether an error or stop is
 * already under way; if so, they carry on past failures so that a closing report can still be
 * given.
 */
#include "run_frame/timers.h"

#include <algorithm>
#include <ctime>
#include <new>
#include <string>

#include "run_frame/constants.h"
#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

// The probes pass through here so that the compiler keeps every allocation.
void* volatile probe_sink = nullptr;

// One trial: the size (in reals) as four blocks of a quarter each, freed at
// once and never touched.  A block of more bytes than a 32-bit integer holds
// counts as a failure.
bool trial(int64_t reals, int32_t chprl) {
  // The division comes first, so sizes below 4 give blocks of zero bytes. With 4 bytes to a real,
  // the largest size gives 536870911 * 4 = 2147483644 bytes, just within the limit.
  const int64_t bytes = (reals / 4) * chprl;
  if (bytes > INT32_MAX) return false;
  void* blocks[4] = {nullptr, nullptr, nullptr, nullptr};
  bool ok = true;
  for (auto& b : blocks) {
    // The nothrow form returns null instead of throwing, so a refused block ends the trial and the
    // blocks already held are still freed below.
    b = ::operator new(static_cast<std::size_t>(bytes), std::nothrow);
    if (!b) {
      ok = false;
      break;
    }
    probe_sink = b;
  }
  for (auto b : blocks)
    if (b) ::operator delete(b);
  probe_sink = nullptr;
  return ok;
}

// C++ division rounds toward zero; this rounds down, so that -1 over 4 gives -1 and not 0.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Days in the years before the given one, counted from year 0, every year
// divisible by 4 having 366 days (the rule of the day numbers).
int64_t days_before_year(int64_t y) { return 365 * y + floor_div(y + 3, 4); }

}  // namespace

void vxhmem(std::string_view occasion, float& megabytes, vx::fstr errmes) {
  constexpr int64_t largest = 2147483647;
  int32_t chprl = 4;
  {
    // A local error text is used, so a failed lookup leaves the caller's `errmes` alone and the
    // default of 4 applies.
    vx::ftext e(70);
    vxbnf1("chprl", chprl, e);
    if (vx::isE(e) || chprl < 1) chprl = 4;
  }
  int64_t size = 1048576 / chprl;
  int64_t maxsucc = 0, minfail = 0;
  // Starting from 1 Mb, the size is doubled after a success or halved after a failure until one
  // size is known to work and another to fail. It also ends at the largest size or at 0.
  for (;;) {
    if (trial(size, chprl)) {
      maxsucc = size;
      if (minfail != 0 || size >= largest) break;
      // Doubling anything above 1073741823 would pass the largest size, so the last step goes to
      // that size itself.
      size = size > 1073741823 ? largest : size * 2;
    } else {
      minfail = size;
      if (maxsucc != 0 || size == 0) break;
      size /= 2;
    }
  }
  // With no failure known the largest trial size has succeeded: that is the
  // estimate, with nothing to bisect.
  if (minfail != 0) {
    if (minfail < maxsucc) {
      vx::interr(errmes, "E-MAXSUCC,MINFAIL problem", "VXHMEM");
      return;
    }
    const int64_t gap = 10 * 1048576 / chprl;
    // `maxsucc` has always succeeded and `minfail` has always failed, and halving the distance
    // keeps it so. It stops within 10 Mb, which is 2621440 reals of 4 bytes, and the lower bound
    // is the estimate.
    while (minfail - maxsucc > gap) {
      const int64_t mid = (minfail + maxsucc) / 2;
      if (trial(mid, chprl))
        maxsucc = mid;
      else
        minfail = mid;
    }
  }
  megabytes = static_cast<float>(static_cast<double>(maxsucc) * chprl / 1048576.0);
  vx::ftext text(9), e(70);
  rtoch(megabytes, 1, text, e);
  vx::ftext e2(70);
  vxto2("\\n (Are approx %t Mb of allocatable memory available", "\\n %t.)", text, occasion, 0, 0, e2);
}

void vxsrnd(int32_t /*ignored*/, int32_t flag, vx::fstr /*errmes*/) {
  if (flag != 0) vxrand::reset();
}

void vxcpu(float& seconds) {
  const std::clock_t c = std::clock();
  // `clock` returns -1 when processor time is not available, which is given as 0 seconds.
  seconds = c == static_cast<std::clock_t>(-1) ? 0.0f : static_cast<float>(static_cast<double>(c) / CLOCKS_PER_SEC);
  vxbas1::st.pgknowscputimes = 1;
}

void vxielaps(int32_t& year, int32_t& dayno, int32_t& secondno, vx::fstr errmes) {
  // This must be settled before the calls below, since they may set `errmes` themselves.
  const bool tolerate = vx::isE(errmes) || vxistp() != 0;
  year = dayno = secondno = -1;
  vx::ftext date(11), time(8);
  vxdate(date, errmes);
  if (vx::isE(errmes) && !tolerate) {
    peret("VXIELAPS");
    return;
  }
  vxtime(time, errmes);
  if (vx::isE(errmes) && !tolerate) {
    peret("VXIELAPS");
    return;
  }
  // Converts positions first..last of a text; in a tolerated situation a
  // text that is not all digits is skipped.
  auto number = [&](std::string_view t, std::size_t first, std::size_t last, int32_t& v) {
    // Positions count from 1. The date has its day in 1-2, month in 4-6 and year in 8-11.
    const std::string_view s = t.substr(first - 1, last - first + 1);
    if (tolerate)
      for (char c : s)
        if (!vx::is_digit(c)) return true;
    vxchti(s, v, errmes);
    if (vx::isE(errmes) && !tolerate) {
      peret("VXIELAPS");
      return false;
    }
    return true;
  };
  int32_t y = -1, d = -1, hh = -1, mm = -1, ss = -1;
  if (!number(date, 8, 11, y) || !number(date, 1, 2, d) || !number(time, 1, 2, hh) || !number(time, 4, 5, mm) ||
      !number(time, 7, 8, ss))
    return;
  static constexpr const char* months[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  static constexpr int32_t before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const std::string_view mon = date.view().substr(3, 3);
  int32_t m = -1;
  for (int k = 0; k < 12; ++k)
    if (mon == months[k]) m = k;
  if (m < 0) {
    if (tolerate) return;
    vx::interr(errmes, "E-Unexpected Month: " + std::string(mon), "VXIELAPS");
    return;
  }
  int32_t days = before[m];
  // From March on, a year divisible by 4 adds its leap day: 5 MAR 2024 is 59 + 1 + 5 = day 65.
  // `days_before_year` uses the same rule, and the two must agree for differences to come out
  // right.
  if (m >= 2 && y % 4 == 0) ++days;
  year = y;
  dayno = days + d;
  secondno = hh * 3600 + mm * 60 + ss;
}

void vxrelaps2(std::string_view text1, std::string_view text2, std::string_view text3, std::string_view text4,
               int32_t startyear, int32_t startdayno, int32_t startsecondno, vx::fstr timetext, int32_t& timelen,
               vx::fstr errmes) {
  const bool tolerate = vx::isE(errmes) || vxistp() != 0;
  timetext.fill();
  timelen = 1;
  int32_t y = 0, d = 0, s = 0;
  vxielaps(y, d, s, errmes);
  if (vx::isE(errmes) && !tolerate) {
    peret("VXRELAPS2");
    return;
  }
  // Real calendar days between the two moments, so that a run over the end
  // of any year counts right.
  const int64_t days = (days_before_year(y) + d) - (days_before_year(startyear) + startdayno);
  // From day 366 of 2024 to day 1 of 2025 is 1 day; with start second 86390 and present second 20,
  // that gives 86400 + 20 - 86390 = 30 seconds.
  const int64_t elapsed = days * 86400 + s - startsecondno;

  if (vx::same(text1, " Total elapsed time is:") && vx::rtrim(text2).empty() && vx::rtrim(text3).empty() &&
      vx::rtrim(text4).empty()) {
    vx::ftext e(70);
    int32_t unit = 0;
    if (vxrpt(unit, e) && !vx::isE(e)) {
      // The message takes a 32-bit integer, so a longer time is held at the limit instead of
      // wrapping round.
      const auto n = static_cast<int32_t>(std::clamp<int64_t>(elapsed, INT32_MIN + 1, INT32_MAX));
      vxtog("f", unit, "TotalElapsedSeconds = %i", "\\x", "\\x", " ", " ", " ", n, 0, 0.0f, 0.0f, e);
    }
  }

  std::string t;
  // A negative difference, as after the clock was set back, also ends up here.
  if (elapsed < 1) {
    t = "less than one second.";
  } else {
    // 90061 seconds split into 1 day, 1 hour, 1 minute and 1 second. Parts that are zero are left
    // out.
    const int64_t dd = elapsed / 86400, hh = elapsed % 86400 / 3600, mm = elapsed % 3600 / 60, ss = elapsed % 60;
    if (dd >= 1) t += vx::rjust(dd, 4) + " days, ";
    if (hh >= 1) t += vx::rjust(hh, 2) + " hours, ";
    if (mm >= 1) t += vx::rjust(mm, 2) + " minutes, ";
    if (ss >= 1) t += vx::rjust(ss, 2) + " seconds.";
  }
  timetext.set(t);
  timelen = static_cast<int32_t>(std::min<std::size_t>(t.size(), timetext.size()));

  const std::string_view texts[4] = {text1, text2, text3, text4};
  int pk = 0;
  // Finds the last text that is not blank. Those before it are printed on lines of their own,
  // blank ones included, and this one shares its line with the time if the two have at most 78
  // characters together.
  for (int k = 3; k >= 0; --k)
    if (!vx::rtrim(texts[k]).empty()) {
      pk = k;
      break;
    }
  for (int k = 0; k < pk; ++k) vxtowe("t", 0, "x", texts[k]);
  const std::string_view prefix = texts[pk].substr(0, static_cast<std::size_t>(zpsll(texts[pk])));
  const std::string_view tt = timetext.view().substr(0, static_cast<std::size_t>(timelen));
  if (static_cast<int64_t>(prefix.size()) + timelen > 78) {
    vxtowe("t", 0, "x", prefix);
    vxtowe("t", 0, "x", "  " + std::string(tt));
  } else {
    vxtowe("t", 0, "x", std::string(prefix) + " " + std::string(tt));
  }
}

void vxrelaps(std::string_view text1, std::string_view text2, std::string_view text3, std::string_view text4,
              int32_t startyear, int32_t startdayno, int32_t startsecondno, vx::fstr errmes) {
  const bool tolerate = vx::isE(errmes) || vxistp() != 0;
  vx::ftext t(80);
  int32_t n = 0;
  // `vxrelaps2` has already printed the result, so the text and its length are dropped here.
  vxrelaps2(text1, text2, text3, text4, startyear, startdayno, startsecondno, t, n, errmes);
  if (vx::isE(errmes) && !tolerate) peret("VXRELAPS");
}
