#include "text_data/rtoch.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "run_frame/errors.h"

namespace {

// The value in fixed-point form with ndec decimals; the leading zero of a
// value below 1 is dropped when the width has no room for it.
std::string fixed_form(double x, int32_t ndec, std::size_t width) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(ndec), x);
  std::string s(buf);
  if (ndec == 0) s += ".";
  if (s.size() > width) {
    if (s.compare(0, 2, "0.") == 0)
      s.erase(0, 1);
    else if (s.compare(0, 3, "-0.") == 0)
      s.erase(1, 1);
  }
  return s;
}

// The value as 0.dddE+xx with ndec digits; empty when ndec is 0 (the form
// then has no digits to show).
std::string exponent_form(double x, int32_t ndec, std::size_t width) {
  if (ndec < 1) return {};
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.*e", static_cast<int>(ndec - 1), std::fabs(x));
  // buf: d[.ddd]e+xx
  const std::string b(buf);
  const std::size_t epos = b.find('e');
  std::string digits;
  for (std::size_t i = 0; i < epos; ++i)
    if (b[i] != '.') digits.push_back(b[i]);
  int e = std::atoi(b.c_str() + epos + 1);
  if (x != 0.0) ++e;
  const int ae = e < 0 ? -e : e;
  std::string ex = std::to_string(ae);
  if (ex.size() < 2) ex = "0" + ex;
  std::string s = std::string(x < 0 ? "-" : "") + "0." + digits + "E" + (e < 0 ? "-" : "+") + ex;
  if (s.size() > width) {
    const std::size_t z = x < 0 ? 1 : 0;
    s.erase(z, 1);  // the optional leading zero
  }
  return s;
}

}  // namespace

void rtoch(float x, int32_t ndec, vx::fstr str, vx::fstr errmes) {
  str.fill();
  const int64_t l = static_cast<int64_t>(str.size());
  if (l < static_cast<int64_t>(ndec) + 3) {
    vx::fail(errmes, "E-NDEC too large", "RTOCH");
    return;
  }
  if (ndec < 0) {
    vx::fail(errmes, "E-NDEC too small", "RTOCH");
    return;
  }
  const auto width = static_cast<std::size_t>(l - 1);
  std::string text;
  if (x == 0.0f) {
    text = "0." + std::string(static_cast<std::size_t>(ndec), '0');
    str.sub(l - static_cast<int64_t>(text.size()), l - 1).set(text);
    str.at1(l) = '*';
    return;
  }
  const double v = static_cast<double>(x);
  const double room = 0.95 * std::pow(10.0, static_cast<double>(l - ndec - 2));
  if ((v > 0 && v < room) || (v < 0 && -v < room / 10.0)) {
    text = fixed_form(v, ndec, width);
  } else if (std::isnan(v)) {
    text = "NaN";
  } else if (std::isinf(v)) {
    text = v > 0 ? "Infinity" : "-Infinity";
    if (text.size() > width) text = v > 0 ? "Inf" : "-Inf";
  } else {
    text = exponent_form(v, ndec, width);
    if (text.empty()) {
      // The exponent form cannot be written without digits.
      str.at1(1) = x > 0 ? '+' : '-';
      for (int64_t i = 2; i <= l - 1; ++i) str.at1(i) = '*';
      return;
    }
  }
  if (text.size() > width) text = std::string(width, '*');
  str.sub(l - static_cast<int64_t>(text.size()), l - 1).set(text);
}
