#include "header_arrays/array_print.h"

#include <algorithm>
#include <string>

#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"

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
