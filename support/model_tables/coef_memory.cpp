#include "model_tables/coef_memory.h"

#include <cmath>

#include "model_tables/family_alloc.h"
#include "model_tables/zgincf.h"
#include "run_frame/errors.h"

namespace vxfam {
namespace {

float start_value(float) { return zgincf::value; }

int32_t start_value(int32_t) {
  // Truncated toward zero; values beyond the integer range are held at its ends.
  const double v = std::trunc(static_cast<double>(zgincf::value));
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

template <class T>
void alloc_memory(std::string_view action, int32_t n, vx::Arr1<T>& mem, int32_t& cap, bool fill,
                  std::string_view name, vx::fstr errmes) {
  const std::string_view a = letter(action);
  if (a == "d") {
    if (!mem.allocated()) {
      vxderr(1, errmes);
      peretm(name, errmes);
      return;
    }
    mem.deallocate();
  } else if (a == "?") {
    if (mem.allocated() && mem.size() >= n) return;
    mem.deallocate();
  } else if (a != "p") {
    vx::interr(errmes, "E-Unexpected ACTION", name);
    return;
  }
  cap = n;
  if (mem.allocated() || mem.allocate(n < 0 ? 0 : n) != 0) {
    vxaerr(5014, errmes);
    peretm(name, errmes);
    return;
  }
  if (fill && zgincf::flag != 0) mem.fill(start_value(T{}));
}

}  // namespace

void memory(std::string_view action, int32_t n, vx::Arr1<float>& mem, int32_t& cap, bool fill,
            std::string_view name, vx::fstr errmes) {
  alloc_memory(action, n, mem, cap, fill, name, errmes);
}

void memory(std::string_view action, int32_t n, vx::Arr1<int32_t>& mem, int32_t& cap, bool fill,
            std::string_view name, vx::fstr errmes) {
  alloc_memory(action, n, mem, cap, fill, name, errmes);
}

}  // namespace vxfam
