#include "model_tables/kxinc3.h"

#include <algorithm>

#include "model_tables/family_alloc.h"
#include "run_frame/errors.h"

using vx::fstr;
using namespace vxfam;

namespace kxinc3 {

void reset() {
  mmel = dim_iins_values_stack = 0;
  stel.deallocate();
  iins_values_stack.deallocate();
}

void allel(std::string_view action, int32_t n, fstr errmes) {
  if (!known_letter(action, "ALLEL", errmes)) return;
  mmel = atleast1(n);
  if (!group(letter(action) == "d", mmel, {T(stel, 12)}, "ALLEL", errmes)) return;
  stel.fill(' ');
}

void zgaiinsvsk(std::string_view action, int32_t wanted, int32_t fallback, fstr errmes) {
  constexpr std::string_view name = "ZPAIINSVSK";
  if (!known_letter(action, name, errmes)) return;
  const bool grow = letter(action) == "d";
  vx::Arr1<int32_t> saved;
  auto no_memory = [&] {
    vxaerr(5014, errmes);
    peretm(name, errmes);
  };
  if (grow) {
    if (saved.allocate(iins_values_stack.size()) != 0) return no_memory();
    for (int64_t j = 1; j <= saved.size(); ++j) saved(j) = iins_values_stack(j);
    if (!iins_values_stack.allocated()) {
      vxderr(1, errmes);
      peretm(name, errmes);
      return;
    }
    iins_values_stack.deallocate();
  } else if (iins_values_stack.allocated()) {
    return no_memory();
  }
  dim_iins_values_stack = wanted;
  int rc = iins_values_stack.allocate(std::max(wanted, 0));
  if (rc != 0 && grow) {
    dim_iins_values_stack = fallback;
    rc = iins_values_stack.allocate(std::max(fallback, 0));
  }
  if (rc != 0) return no_memory();
  // Only what fits in the new stack comes back.
  const int64_t k = std::min(saved.size(), iins_values_stack.size());
  for (int64_t j = 1; j <= k; ++j) iins_values_stack(j) = saved(j);
}

}  // namespace kxinc3
