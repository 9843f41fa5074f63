#include "model_tables/coef_memory.h"

#include <cmath>

#include "model_tables/family_alloc.h"
#include "model_tables/zgincf.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"

namespace vxfam {
namespace {

// The start value of a memory: the real value as given, or for an integer
// memory that value truncated toward zero.  False when an integer memory
// cannot hold it (beyond the 32-bit range, or not a number).
bool start_value(float& out) {
  out = zgincf::st.value;
  return true;
}

bool start_value(int32_t& out) {
  const double v = std::trunc(static_cast<double>(zgincf::st.value));
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return false;
  out = static_cast<int32_t>(v);
  return true;
}

template <class T>
void alloc_memory(std::string_view action, int32_t n, vx::Arr1<T>& mem, int32_t& cap, bool fill, std::string_view name,
                  vx::fstr errmes) {
  const std::string_view a = letter(action);
  T start{};
  if (fill && zgincf::st.flag != 0 && (a == "d" || a == "?" || a == "p") && !start_value(start)) {
    // Refused before anything changes: an integer coefficient cannot take
    // the value asked for by "initialise coefficients".
    vxto2r(" Cannot initialise integer coefficients to %r:", "\n it is outside the range of integers.", " ", " ",
           zgincf::st.value, 0.0f, errmes);
    if (vx::passup(errmes, name)) return;
    return vx::fail(errmes, "E-Initial value outside the range of integers", name);
  }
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
  if (fill && zgincf::st.flag != 0) mem.fill(start);
}

}  // namespace

void memory(std::string_view action, int32_t n, vx::Arr1<float>& mem, int32_t& cap, bool fill, std::string_view name,
            vx::fstr errmes) {
  alloc_memory(action, n, mem, cap, fill, name, errmes);
}

void memory(std::string_view action, int32_t n, vx::Arr1<int32_t>& mem, int32_t& cap, bool fill, std::string_view name,
            vx::fstr errmes) {
  alloc_memory(action, n, mem, cap, fill, name, errmes);
}

}  // namespace vxfam
