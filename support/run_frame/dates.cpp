/*
 * Supplies the date, time, month names, day number, release text and system word. vxdate and
 * vxtime each take one reading through clock_now, which prefers the replaceable function in
 * vxclock::st, and turn its numbers into zero-padded fields. vxdate hands its month to vxmnth as a
 * two-digit text, so a month outside 1 to 12 is caught there.
 */
#include "run_frame/dates.h"

#include <ctime>

#include "run_frame/errors.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/vxrun.h"

namespace vxclock {
reading system_now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}
}  // namespace vxclock

namespace {
vxclock::reading clock_now() { return vxclock::st.now ? vxclock::st.now() : vxclock::system_now(); }

std::string two(int32_t v) {
  std::string s = vx::itoa(v);
  return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

constexpr const char* months[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
}  // namespace

void relinf(vx::fstr release, vx::fstr /*errmes*/) {
  vxrun::st.vxruni(14) = 112003;
  // The digits are cut by position, 11 then 2 then 003, so 112003 reads 11.2.003; the number has
  // to keep six digits.
  const std::string d = vx::itoa(112003);
  const std::string version = d.substr(0, 2) + "." + d.substr(2, 1) + "." + d.substr(3, 3);
  release.set("<VORANEX Release " + version + "   June 2013>");
}

// This build runs under a Unix-like system.
void vxwopsys(vx::fstr word) { word.set("unix"); }

void vxdate(vx::fstr date, vx::fstr errmes) {
  // Both states are sampled before vxmnth can set ERRMES. A bad month ends the call with the
  // question marks left in DATE, unless an error or a stop was already in force.
  const bool failing = vx::isE(errmes);
  const bool stopping = vxistp() != 0;
  date.set(std::string(2, '?') + "-" + std::string(3, '?') + "-" + std::string(4, '?'));
  const vxclock::reading r = clock_now();
  vx::ftext mon(3);
  vxmnth(two(r.month), mon, errmes);
  if (vx::isE(errmes) && !failing && !stopping) {
    peret("VXDATE");
    return;
  }
  std::string year = vx::itoa(r.year);
  while (year.size() < 4) year = "0" + year;
  std::string m = mon.str();
  zptrcs(vx::fstr(m), "UPPER", errmes);
  date.set(two(r.day) + "-" + m + "-" + year);
}

void vxtime(vx::fstr time, vx::fstr /*errmes*/) {
  time.set("??:??:??");
  const vxclock::reading r = clock_now();
  time.set(two(r.hour) + ":" + two(r.minute) + ":" + two(r.second));
}

void vxmnth(std::string_view mm, vx::fstr abbrev, vx::fstr errmes) {
  for (int k = 0; k < 12; ++k)
    if (vx::same(mm, two(k + 1))) {
      abbrev.set(months[k]);
      return;
    }
  abbrev.set("???");
  if (!vx::isE(errmes)) vx::interr(errmes, "E-Unexpected MM", "VXMNTH");
}

void vxcmn(std::string_view abbrev, int32_t& month, int32_t& valid) {
  valid = 0;
  // The match is exact, capitals included. Without one MONTH keeps its old value, so a caller must
  // look at VALID.
  for (int k = 0; k < 12; ++k)
    if (abbrev == months[k]) {
      month = k + 1;
      valid = 1;
      return;
    }
}

int32_t vxdno(int32_t month, int32_t day, int32_t year) {
  static constexpr int32_t before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  if (month < 1 || month > 12) return day;
  int32_t n = before[month - 1] + day;
  // 1 March 2012 gives 59 + 1, and 1 more for the leap day: 61.
  if (month > 2 && year % 4 == 0) ++n;
  return n;
}
