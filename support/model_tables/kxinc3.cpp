/*
 * Allocates the element names and the integer stack; the names lose their contents on a new
 * allocation, while the stack carries its entries over through a temporary copy.
 */
#include "model_tables/kxinc3.h"

#include <algorithm>

#include "model_tables/family_alloc.h"
#include "run_frame/errors.h"

using vx::fstr;
using namespace vxfam;

namespace kxinc3 {

void allel(std::string_view action, int32_t n, fstr errmes) {
  if (!known_letter(action, "ALLEL", errmes)) return;
  st.mmel = atleast1(n);
  if (!group(letter(action) == "d", st.mmel, {T(st.stel, 12)}, "ALLEL", errmes)) return;
  st.stel.fill(' ');
}

// For "d" the old stack is freed before the new one is requested, so from then on SAVED holds the
// only copy.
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
    if (saved.allocate(st.iins_values_stack.size()) != 0) return no_memory();
    for (int64_t j = 1; j <= saved.size(); ++j) saved(j) = st.iins_values_stack(j);
    if (!st.iins_values_stack.allocated()) {
      vxderr(1, errmes);
      peretm(name, errmes);
      return;
    }
    st.iins_values_stack.deallocate();
  } else if (st.iins_values_stack.allocated()) {
    return no_memory();
  }
  st.dim_iins_values_stack = wanted;
  int rc = st.iins_values_stack.allocate(std::max(wanted, 0));
  if (rc != 0 && grow) {
    // The capacity must follow the size really requested: WANTED 200 refused and FALLBACK 120
    // granted leaves 120.
    st.dim_iins_values_stack = fallback;
    rc = st.iins_values_stack.allocate(std::max(fallback, 0));
  }
  if (rc != 0) return no_memory();
  // Only what fits in the new stack comes back.
  const int64_t k = std::min(saved.size(), st.iins_values_stack.size());
  // With 100 saved entries and a new stack of 80, entries 1 to 80 return.
  for (int64_t j = 1; j <= k; ++j) st.iins_values_stack(j) = saved(j);
}

}  // namespace kxinc3
