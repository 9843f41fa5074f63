#include "run_frame/strings.h"

#include <cstring>

#include "run_frame/errors.h"

int32_t zpsll(std::string_view text) {
  const int64_t n = static_cast<int64_t>(text.size());
  if (n == 0) return 0;
  const void* b = std::memchr(text.data(), ' ', text.size());
  if (!b) return static_cast<int32_t>(n);
  const int64_t fb = static_cast<const char*>(b) - text.data();  // 0-based
  bool rest_blank = true;
  for (int64_t i = fb; i < n; ++i)
    if (text[static_cast<std::size_t>(i)] != ' ') {
      rest_blank = false;
      break;
    }
  if (rest_blank) return static_cast<int32_t>(fb > 0 ? fb : 1);
  // Skip trailing blanks 100 at a time, then one at a time.
  int64_t end = n;
  static const char blanks[100] = {
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  while (end > 100 && std::memcmp(text.data() + end - 100, blanks, 100) == 0) end -= 100;
  while (end > 1 && text[static_cast<std::size_t>(end - 1)] == ' ') --end;
  return static_cast<int32_t>(end);
}

void zptrcs(vx::fstr text, std::string_view type, vx::fstr errmes) {
  if (text.size() == 0) return;
  if (type.empty()) {
    vx::fail(errmes, "E - Empty TYPE", "ZPTRCS");
    return;
  }
  bool up;
  if (vx::same(type, "UPPER") || vx::same(type, "upper"))
    up = true;
  else if (vx::same(type, "LOWER") || vx::same(type, "lower"))
    up = false;
  else {
    vx::fail(errmes, "E - Invalid TYPE of case translation", "ZPTRCS");
    return;
  }
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = up ? vx::to_upper(text[i]) : vx::to_lower(text[i]);
}

char chcs1(char c) { return vx::swap_case(c); }

void chcs(std::string_view text, vx::fstr result, vx::fstr /*errmes*/) {
  for (std::size_t i = 0; i < text.size() && i < result.size(); ++i) result[i] = vx::swap_case(text[i]);
}

bool iccheq(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && vx::swap_case(a[i]) != b[i]) return false;
  return true;
}

int32_t vxisdg(char c) { return vx::is_digit(c) ? 1 : 0; }
int32_t vxislt(char c) { return vx::is_letter(c) ? 1 : 0; }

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

namespace {
// Writes digits (and an optional sign) left-justified into text.
void put_digits(std::string_view digits, vx::fstr text, int32_t& count, vx::fstr errmes,
                std::string_view name) {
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
  if (value >= 0) {
    vxpitc(value, text, count, errmes);
  } else if (value == INT32_MIN) {
    vxpitc(value, text, count, errmes);
  } else {
    put_digits("-" + vx::itoa(-static_cast<int64_t>(value)), text, count, errmes, "VXPITC");
  }
  vx::passup(errmes, "VXAITC");
}

void vxistc(int32_t value, vx::fstr text, int32_t& count, vx::fstr errmes) {
  if (value == INT32_MIN) {
    vxpitc(value, text, count, errmes);
  } else {
    std::string s = (value < 0 ? "-" : "+") + vx::itoa(value < 0 ? -static_cast<int64_t>(value) : value);
    put_digits(s, text, count, errmes, "VXPITC");
  }
  vx::passup(errmes, "VXISTC");
}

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

std::string rjust(int64_t value, int w) {
  std::string s = itoa(value);
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}
}  // namespace vx
