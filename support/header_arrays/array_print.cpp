#include "header_arrays/array_print.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"

namespace vx {

std::string real_field15(float x) {
  char buf[64];
  const double v = x;
  if (std::isnan(v)) {
    std::snprintf(buf, sizeof buf, "%15s", "NaN");
    return buf;
  }
  if (std::isinf(v)) {
    std::snprintf(buf, sizeof buf, "%15s", v < 0 ? "-Infinity" : "Infinity");
    return buf;
  }
  // The decimal exponent after rounding to 8 significant digits.
  char e[32];
  std::snprintf(e, sizeof e, "%.7e", std::fabs(v));
  const int ex = std::atoi(std::strchr(e, 'e') + 1);
  if (v == 0.0 || (ex >= -1 && ex <= 7)) {
    const int decimals = v == 0.0 ? 7 : 7 - ex;
    char f[32];
    std::snprintf(f, sizeof f, "%#.*f", decimals, v);
    std::snprintf(buf, sizeof buf, "%11s    ", f);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%15.8E", v);
  return buf;
}

}  // namespace vx

void vxtoar(std::string_view dest, int32_t unit, int32_t dim, std::span<const float> arr, int32_t start, int32_t count,
            int32_t stride, vx::fstr errmes) {
  constexpr std::string_view name = "VXTOAR";
  if (count < 0) return;
  if (count > 0) {
    const int64_t last = start + int64_t{stride} * (count - 1);
    const int64_t lo = std::min<int64_t>(start, last), hi = std::max<int64_t>(start, last);
    if (lo < 1 || hi > dim || hi > static_cast<int64_t>(arr.size())) {
      vx::interr(errmes, "E-Unexpected array positions", name);
      return;
    }
  }
  std::string line;
  int64_t pos = start;
  for (int32_t k = 1; k <= count || (count == 0 && k == 1); ++k) {
    if (count > 0) {
      if (!line.empty()) line += ' ';
      line += vx::real_field15(vx::at1(arr, pos));
      pos += stride;
    }
    if (count == 0 || k % 5 == 0 || k == count) {
      vxtow(dest, unit, "x", vx::rtrim(line), errmes);
      if (vx::passup(errmes, name)) return;
      line.clear();
    }
  }
}
