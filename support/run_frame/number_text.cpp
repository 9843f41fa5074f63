#include "run_frame/number_text.h"

#include <algorithm>
#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/strings.h"

namespace {

std::string stars(int32_t w) { return std::string(static_cast<std::size_t>(w < 0 ? 0 : w), '*'); }

// TEXT right-justified in a field of width W; W asterisks when it does not
// fit.
std::string field(const std::string& text, int32_t w) {
  if (static_cast<int32_t>(text.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Integers as text.

namespace vx {

std::string itoa(int64_t value) {
  char buf[24];
  int n = 0;
  uint64_t a = value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1u : static_cast<uint64_t>(value);
  do {
    buf[n++] = static_cast<char>('0' + a % 10);
    a /= 10;
  } while (a);
  std::string s;
  if (value < 0) s.push_back('-');
  while (n) s.push_back(buf[--n]);
  return s;
}

std::string rjust(int64_t value, int w) { return field(itoa(value), w); }

void put_rjust(int64_t value, int32_t w, char* out) {
  char buf[24];
  char* p = buf + sizeof buf;
  uint64_t a = value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1u : static_cast<uint64_t>(value);
  do {
    *--p = static_cast<char>('0' + a % 10);
    a /= 10;
  } while (a);
  if (value < 0) *--p = '-';
  const auto n = static_cast<int32_t>(buf + sizeof buf - p);
  if (n > w) {
    std::memset(out, '*', static_cast<std::size_t>(w));
    return;
  }
  std::memset(out, ' ', static_cast<std::size_t>(w - n));
  std::memcpy(out + (w - n), p, static_cast<std::size_t>(n));
}

}  // namespace vx

// ---------------------------------------------------------------------------
// Reals as text.

namespace {

// One double in the fixed ('f') or exponent ('e') form of printf with the
// given precision, at any length.  std::to_chars writes exactly what printf
// writes in the C locale, in one pass; printf serves the rare value too long
// for the buffer.
std::string printed(char form, int32_t precision, double a) {
  char buf[400];
  const auto fmt = form == 'f' ? std::chars_format::fixed : std::chars_format::scientific;
  const auto r = std::to_chars(buf, buf + sizeof buf, a, fmt, static_cast<int>(precision));
  if (r.ec == std::errc()) return std::string(buf, r.ptr);
  const char* format = form == 'f' ? "%.*f" : "%.*e";
  const int n = std::snprintf(nullptr, 0, format, static_cast<int>(precision), a);
  std::string s(static_cast<std::size_t>(n), '\0');
  std::snprintf(s.data(), s.size() + 1, format, static_cast<int>(precision), a);
  return s;
}

// A >= 0 with D decimals; the point is always written.
std::string fixed_digits(double a, int32_t d) {
  std::string s = printed('f', d, a);
  if (d == 0) s += '.';
  return s;
}

// The N significant digits (N >= 1) of A > 0, rounded, and the exponent K
// for which A is about 0.digits x 10^K.
struct decimal {
  std::string digits;
  int32_t k = 0;
};
decimal significant_digits(double a, int32_t n) {
  const std::string s = printed('e', n - 1, a);  // d.ddde+xx
  decimal r;
  const std::size_t epos = s.find('e');
  for (std::size_t i = 0; i < epos; ++i)
    if (vx::is_digit(s[i])) r.digits.push_back(s[i]);
  r.k = std::atoi(s.c_str() + epos + 1) + 1;
  return r;
}

// A rounded to N significant digits.
double rounded(double a, int32_t n) {
  const std::string s = printed('e', n - 1, a);
  double r = a;
  std::from_chars(s.data(), s.data() + s.size(), r);
  return r;
}

// The exponent part of an E, D, EN or ES field: LETTER, sign and at least
// two (or E) digits; empty when the exponent does not fit.
std::string exponent_text(char letter, int32_t k, int32_t e) {
  const int32_t ak = k < 0 ? -k : k;
  const std::string num = vx::itoa(ak);
  const char sign = k < 0 ? '-' : '+';
  if (e > 0) {
    if (static_cast<int32_t>(num.size()) > e) return {};
    return std::string(1, letter) + sign + std::string(static_cast<std::size_t>(e) - num.size(), '0') + num;
  }
  if (ak <= 99) return std::string(1, letter) + sign + (num.size() < 2 ? "0" + num : num);
  if (ak <= 999) return std::string(1, sign) + num;
  return {};
}

// The field of width W, right-justified; W asterisks when the text does
// not fit (a lone leading "0" before the point is dropped first).
std::string fit(std::string_view sign, const std::string& body, int32_t w) {
  std::string s = std::string(sign) + body;
  if (static_cast<int32_t>(s.size()) > w && body.size() > 1 && body[0] == '0' && body[1] == '.')
    s = std::string(sign) + body.substr(1);
  return field(s, w);
}

// "-" for a negative value; none for a zero of either sign.
std::string_view sign_of(double x) { return x < 0 ? "-" : ""; }

std::string non_finite(double x, int32_t w) {
  std::string s = std::isnan(x) ? "NaN" : x > 0 ? "Infinity" : "-Infinity";
  if (static_cast<int32_t>(s.size()) > w && !std::isnan(x)) s = x > 0 ? "Inf" : "-Inf";
  return field(s, w);
}

std::string f_field(double x, int32_t w, int32_t d) { return fit(sign_of(x), fixed_digits(std::fabs(x), d), w); }

std::string e_field(double x, char letter, int32_t w, int32_t d, int32_t e) {
  const double a = std::fabs(x);
  decimal v;
  if (a == 0) {
    v.digits.assign(static_cast<std::size_t>(d), '0');
  } else {
    v = significant_digits(a, d < 1 ? 1 : d);
    if (d < 1) v.digits.clear();
  }
  const std::string ex = exponent_text(letter, v.k, e);
  if (ex.empty()) return stars(w);
  return fit(sign_of(x), "0." + v.digits + ex, w);
}

std::string es_field(double x, int32_t w, int32_t d, int32_t e) {
  const double a = std::fabs(x);
  decimal v;
  v.k = 1;
  if (a == 0) {
    v.digits.assign(static_cast<std::size_t>(d + 1), '0');
  } else {
    v = significant_digits(a, d + 1);
  }
  const std::string ex = exponent_text('E', v.k - 1, e);
  if (ex.empty()) return stars(w);
  return fit(sign_of(x), v.digits.substr(0, 1) + "." + v.digits.substr(1) + ex, w);
}

std::string en_field(double x, int32_t w, int32_t d, int32_t e) {
  const double a = std::fabs(x);
  int32_t k3 = 0;
  std::string m = fixed_digits(0, d);
  if (a != 0) {
    // a = 0.digits x 10^k, so its integer-part exponent is k - 1.
    const int32_t p = significant_digits(a, 17).k - 1;
    k3 = (p >= 0 ? p / 3 : -((-p + 2) / 3)) * 3;
    m = fixed_digits(a / std::pow(10.0, k3), d);
    if (m.find('.') > 3) {
      k3 += 3;
      m = fixed_digits(a / std::pow(10.0, k3), d);
    }
  }
  const std::string ex = exponent_text('E', k3, e);
  if (ex.empty()) return stars(w);
  return fit(sign_of(x), m + ex, w);
}

std::string g_field(double x, int32_t w, int32_t d, int32_t e, int32_t scale) {
  const double a = std::fabs(x);
  const int32_t n = e > 0 ? e + 2 : 4;
  const std::string blanks(static_cast<std::size_t>(n), ' ');
  if (a == 0) return w - n < 1 ? stars(w) : f_field(x, w - n, d > 0 ? d - 1 : 0) + blanks;
  if (a < 0.1 - 0.5 * std::pow(10.0, -d - 1) || a >= std::pow(10.0, d) - 0.5)
    return scale == 1 ? es_field(x, w, d, e) : e_field(x, 'E', w, d, e);
  if (w - n < 1) return stars(w);
  return f_field(x, w - n, d - significant_digits(a, d < 1 ? 1 : d).k) + blanks;
}

}  // namespace

namespace vx {

std::string format_real(float x, const real_form& form) { return format_real(static_cast<double>(x), form); }

std::string format_real(double x, const real_form& form) {
  const int32_t w = std::max<int32_t>(form.width, 1);
  const int32_t d = std::max<int32_t>(form.decimals, 0);
  const int32_t e = std::max<int32_t>(form.exponent_digits, 0);
  double v = x;
  std::string text;
  if (!std::isfinite(v)) {
    text = non_finite(v, w);
  } else {
    if (form.kept_digits > 0 && v != 0) v = rounded(v, form.kept_digits);
    switch (form.descriptor) {
      case edit::F:
        text = f_field(v, w, d);
        break;
      case edit::E:
        text = form.scale == 1 ? es_field(v, w, d, e) : e_field(v, 'E', w, d, e);
        break;
      case edit::D:
        text = e_field(v, 'D', w, d, e);
        break;
      case edit::EN:
        text = en_field(v, w, d, e);
        break;
      case edit::ES:
        text = es_field(v, w, d, e);
        break;
      case edit::G:
        text = g_field(v, w, d, e, form.scale);
        break;
    }
  }
  if (form.trimmed) return std::string(rtrim(ltrim(text)));
  return text;
}

namespace {

// The two digits of N below 100.
const char* digit_pair(uint64_t n) {
  static constexpr char table[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  return table + 2 * n;
}

// The digits of |X| rounded to D decimals, as an integer N (|X| is about
// N / 10^D), computed exactly: |X| = m 2^e with m below 2^24, so that
// |X| 10^D = m 5^D 2^(e + D), an integer shifted left or right.  A shift
// to the right rounds half-way cases to the even result, as the decimal
// conversion does.  False when the result would not fit in 64 bits.
bool scaled_digits(float x, int32_t d, uint64_t& n) {
  static constexpr uint64_t pow5[] = {1,         5,          25,         125,         625,         3125,
                                      15625,     78125,      390625,     1953125,     9765625,     48828125,
                                      244140625, 1220703125, 6103515625, 30517578125, 152587890625};
  if (d < 0 || d > 16) return false;
  const auto bits = std::bit_cast<uint32_t>(x);
  const uint32_t biased = (bits >> 23) & 0xffu;
  const uint32_t frac = bits & 0x7fffffu;
  const uint64_t m = biased == 0 ? frac : frac | 0x800000u;
  const int32_t e = biased == 0 ? -149 : static_cast<int32_t>(biased) - 150;
  const uint64_t p = m * pow5[d];  // below 2^24 5^16 < 2^62
  const int32_t s = e + d;
  if (p == 0) {
    n = 0;
  } else if (s >= 0) {
    if (s > 63 - static_cast<int32_t>(std::bit_width(p))) return false;
    n = p << s;
  } else if (s < -63) {
    n = 0;  // p is below 2^62, far under one half of 2^-s
  } else {
    const int32_t sh = -s;
    uint64_t q = p >> sh;
    const uint64_t r = p - (q << sh);
    const uint64_t half = uint64_t{1} << (sh - 1);
    if (r > half || (r == half && (q & 1u))) ++q;
    n = q;
  }
  return true;
}

}  // namespace

void put_fixed(float x, int32_t w, int32_t d, char* out) {
  w = std::max<int32_t>(w, 1);
  uint64_t n = 0;
  if (!std::isfinite(x) || !scaled_digits(x, d, n)) {
    const std::string s = format_real(x, {.descriptor = edit::F, .width = w, .decimals = d});
    std::memcpy(out, s.data(), static_cast<std::size_t>(w));
    return;
  }
  // The text backwards from the end of the buffer: the decimals, the point,
  // the integer part (at least one digit), the sign.
  char buf[48];
  char* p = buf + sizeof buf;
  int32_t k = 0;
  for (; k + 2 <= d; k += 2) {
    p -= 2;
    std::memcpy(p, digit_pair(n % 100), 2);
    n /= 100;
  }
  if (k < d) {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  *--p = '.';
  char* const int_part = p;
  while (n >= 10) {
    p -= 2;
    std::memcpy(p, digit_pair(n % 100), 2);
    n /= 100;
  }
  if (n > 0 || p == int_part) *--p = static_cast<char>('0' + n);
  // A lone zero before the point is given up when the field is too narrow.
  const bool negative = x < 0;
  auto len = static_cast<int32_t>(buf + sizeof buf - p) + (negative ? 1 : 0);
  if (len > w && int_part - p == 1 && *p == '0') {
    ++p;
    --len;
  }
  if (len > w) {
    std::memset(out, '*', static_cast<std::size_t>(w));
    return;
  }
  if (negative) *--p = '-';
  std::memset(out, ' ', static_cast<std::size_t>(w - len));
  std::memcpy(out + (w - len), p, static_cast<std::size_t>(len));
}

std::string real_text(float r) { return format_real(r, message_form); }

std::string real_field15(float x) { return format_real(x, array_form); }

}  // namespace vx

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
  const vx::fstr shown = str.sub(1, l - 1);
  if (x == 0.0f) {
    shown.set(vx::format_real(x, {.descriptor = vx::edit::F, .width = static_cast<int32_t>(l - 1), .decimals = ndec}));
    str.at1(l) = '*';
    return;
  }
  // The F form when the value fits with a margin of 5% (one column less for
  // a minus sign); otherwise the E form in the same width.
  const double v = static_cast<double>(x);
  const double room = 0.95 * std::pow(10.0, static_cast<double>(l - ndec - 2));
  const bool fixed = (v > 0 && v < room) || (v < 0 && -v < room / 10.0);
  if (!fixed && std::isfinite(v) && ndec < 1) {
    // The E form cannot be written without digits.
    str.at1(1) = x > 0 ? '+' : '-';
    for (int64_t i = 2; i <= l - 1; ++i) str.at1(i) = '*';
    return;
  }
  shown.set(vx::format_real(
      x, {.descriptor = fixed ? vx::edit::F : vx::edit::E, .width = static_cast<int32_t>(l - 1), .decimals = ndec}));
}

// ---------------------------------------------------------------------------
// Integers to left-justified digits.

namespace {
// Writes digits (and an optional sign) left-justified into text.
void put_digits(std::string_view digits, vx::fstr text, int32_t& count, vx::fstr errmes, std::string_view name) {
  count = static_cast<int32_t>(digits.size());
  text.set(digits);
  if (text.size() < digits.size()) vx::interr(errmes, "E-CHAR not long enough", name);
}
}  // namespace

void vxpitc(int32_t value, vx::fstr text, int32_t& count, vx::fstr errmes) {
  if (value < 0) {
    vx::interr(errmes, "E-Negative integer not allowed here", "VXPITC");
    return;
  }
  put_digits(vx::itoa(value), text, count, errmes, "VXPITC");
}

void vxaitc(int32_t value, vx::fstr text, int32_t& count, vx::fstr errmes) {
  const bool failing = vx::isE(errmes);
  if (value >= 0) {
    vxpitc(value, text, count, errmes);
  } else if (value == INT32_MIN) {
    vxpitc(value, text, count, errmes);
  } else {
    put_digits("-" + vx::itoa(-static_cast<int64_t>(value)), text, count, errmes, "VXPITC");
  }
  if (!failing) vx::passup(errmes, "VXAITC");
}

void vxistc(int32_t value, vx::fstr text, int32_t& count, vx::fstr errmes) {
  const bool failing = vx::isE(errmes);
  if (value == INT32_MIN) {
    vxpitc(value, text, count, errmes);
  } else {
    std::string s = (value < 0 ? "-" : "+") + vx::itoa(value < 0 ? -static_cast<int64_t>(value) : value);
    put_digits(s, text, count, errmes, "VXPITC");
  }
  if (!failing) vx::passup(errmes, "VXISTC");
}

// ---------------------------------------------------------------------------
// Text to numbers.

void vxchti(std::string_view text, int32_t& value, vx::fstr errmes) {
  uint32_t v = 0, place = 1;
  value = 0;
  for (std::size_t k = text.size(); k > 0; --k) {
    char c = text[k - 1];
    if (!vx::is_digit(c)) {
      vx::interr(errmes, "E-Character is not a digit", "VXCHTI");
      return;
    }
    v += static_cast<uint32_t>(c - '0') * place;  // wraps in 32 bits
    place *= 10u;
  }
  value = static_cast<int32_t>(v);
}

void vxctip2(std::string_view text, int32_t& valid, int32_t& toolarge, vx::fstr explanation, int32_t& value,
             vx::fstr errmes) {
  value = -1;
  toolarge = 0;
  explanation.fill();
  valid = 0;
  const auto l = static_cast<std::size_t>(zpsll(text));
  for (std::size_t i = 0; i < l; ++i)
    if (!vx::is_digit(text[i])) {
      explanation.set("found " + std::string(1, text[i]) + " which is not a digit");
      return;
    }
  valid = 1;
  // Exact comparison with the largest integer, without overflow.
  int64_t v = 0;
  for (std::size_t i = 0; i < l; ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > INT32_MAX) {
      toolarge = 1;
      break;
    }
  }
  if (toolarge) {
    vx::ftext maxint(16);
    int32_t n = 0;
    vxbnfc("max int", maxint, n, errmes);
    if (vx::passup(errmes, "VXCTIP2")) return;
    explanation.set("largest integer allowed is " + std::string(maxint.view().substr(0, static_cast<std::size_t>(n))));
    return;
  }
  value = static_cast<int32_t>(v);
}

void vxctip(std::string_view text, int32_t& valid, int32_t& value, vx::fstr errmes) {
  vx::ftext explanation(128);
  int32_t toolarge = 0;
  vxctip2(text, valid, toolarge, explanation, value, errmes);
  if (vx::passup(errmes, "VXCTIP")) return;
  valid = valid && !toolarge ? 1 : 0;
  if (!valid) value = -1;
}

void vxctai(std::string_view text, int32_t& valid, int32_t& value, vx::fstr errmes) {
  if (!text.empty() && text[0] == '-') {
    if (text.size() == 1) {
      valid = 0;
      return;
    }
    vxctip(text.substr(1), valid, value, errmes);
    if (vx::passup(errmes, "VXCTAI")) return;
    if (valid) value = -value;
    return;
  }
  vxctip(text, valid, value, errmes);
  vx::passup(errmes, "VXCTAI");
}

namespace {
bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }
}  // namespace

void vxchtr(std::string_view text, int32_t& valid, float& value, vx::fstr errmes) {
  valid = 0;
  value = 0.0f;
  const int32_t l = zpsll(text);
  if (l == 0) return;
  int32_t npoint = 0, nexp = 0, ppoint = 0, pexp = 0;
  for (int32_t i = 1; i <= l; ++i) {
    const char c = text[static_cast<std::size_t>(i - 1)];
    if (i == 1 && (c == '+' || c == '-')) {
      if (l == 1) return;
    } else if (c == '.') {
      ++npoint;
      ppoint = i;
    } else if (is_exponent_letter(c)) {
      ++nexp;
      pexp = i;
    } else if ((c == '+' || c == '-') && pexp > 0 && i == pexp + 1) {
    } else if (!vx::is_digit(c)) {
      return;
    }
  }
  if (npoint > 1 || nexp > 1 || (npoint == 1 && nexp == 1 && ppoint > pexp) || (nexp == 1 && pexp == l)) return;

  // Mantissa and exponent digits: a text without either is not a real.
  const std::string_view t = text.substr(0, static_cast<std::size_t>(l));
  const std::size_t mend = nexp ? static_cast<std::size_t>(pexp - 1) : t.size();
  bool mdigits = false, edigits = false;
  for (std::size_t i = 0; i < mend; ++i) mdigits = mdigits || vx::is_digit(t[i]);
  for (std::size_t i = mend; i < t.size(); ++i) edigits = edigits || vx::is_digit(t[i]);
  if (!mdigits || (nexp && !edigits)) return;

  valid = 1;
  const bool negative = t[0] == '-';

  // The decimal order of magnitude (value = 0.d... x 10**order) decides
  // overflow and underflow before the conversion.
  int64_t expo = 0;
  if (nexp) {
    std::size_t i = mend + 1;
    bool eneg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) eneg = t[i++] == '-';
    for (; i < t.size(); ++i) expo = std::min<int64_t>(expo * 10 + (t[i] - '0'), 1000000);
    if (eneg) expo = -expo;
  }
  int64_t order = 0;
  bool nonzero = false, before_point = true;
  int64_t intdigits = 0, leadzeros = 0;
  for (std::size_t i = 0; i < mend; ++i) {
    const char c = t[i];
    if (c == '.') {
      before_point = false;
    } else if (vx::is_digit(c)) {
      if (!nonzero && c != '0') nonzero = true;
      if (before_point && nonzero) ++intdigits;
      if (!before_point && !nonzero) ++leadzeros;
    }
  }
  if (!nonzero) {
    value = negative ? -0.0f : 0.0f;
    return;
  }
  order = (intdigits > 0 ? intdigits : -leadzeros) + expo;
  if (order > 39) {
    valid = 0;  // beyond the range of a real
    return;
  }
  if (order < -46) {
    value = negative ? -0.0f : 0.0f;
    return;
  }
  std::string conv;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (i == 0 && c == '+') continue;
    conv.push_back(is_exponent_letter(c) ? 'e' : c);
  }
  // The conversion rounds correctly however many digits the text has; the
  // status flags it raises (inexact, underflow) are put back as they were,
  // so that the check after the next formula does not see them.
  float f = 0.0f;
  std::fexcept_t flags{};
  std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
  const auto res = std::from_chars(conv.data(), conv.data() + conv.size(), f, std::chars_format::general);
  std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
  if (res.ec == std::errc::result_out_of_range) {
    if (order > 0) {
      valid = 0;
      return;
    }
    value = negative ? -0.0f : 0.0f;
    return;
  }
  if (res.ec != std::errc() || res.ptr != conv.data() + conv.size()) {
    vx::interr(errmes, "E-Conversion error", "VXCHTR");
    return;
  }
  value = f;
}

void vxpli(std::string_view text, int32_t maxnumvalues, int32_t& count, vx::Arr1<int32_t>& values, int32_t& valid,
           vx::fstr errmes) {
  count = 0;
  valid = 0;
  if (zpsll(text) > 128) {
    vx::interr(errmes, "E-TempString is not long enough", "VXPLI");
    return;
  }
  const std::string temp = vx::padded(text, 128);
  std::size_t pos = 0;
  for (;;) {
    const std::string_view rest = std::string_view(temp).substr(pos);
    const std::size_t comma = rest.find(',');
    if (comma == 0) return;
    std::string_view item =
        comma == std::string_view::npos ? rest.substr(0, static_cast<std::size_t>(zpsll(rest))) : rest.substr(0, comma);
    ++count;
    if (count > maxnumvalues || count > values.size()) {
      vx::interr(errmes, "E-MaxNumValues is not large enough", "VXPLI");
      return;
    }
    int32_t ok = 0;
    if (item.empty()) item = " ";  // a comma at the very end of the text
    vxctip(item, ok, values(count), errmes);
    if (vx::passup(errmes, "VXPLI")) return;
    if (!ok) return;
    if (comma == std::string_view::npos) {
      valid = 1;
      return;
    }
    pos += comma + 1;
  }
}
