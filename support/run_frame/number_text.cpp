#include "run_frame/number_text.h"

#include <algorithm>
#include <charconv>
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

}  // namespace vx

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
  if (l > 64) {
    vx::interr(errmes, "E-LocalCh not long enough", "VXCHTR");
    return;
  }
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
  float f = 0.0f;
  const auto res = std::from_chars(conv.data(), conv.data() + conv.size(), f, std::chars_format::general);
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
