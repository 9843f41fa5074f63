#include "model_tables/kxinc7.h"

#include "model_tables/coef_memory.h"
#include "model_tables/family_alloc.h"

namespace kxinc7 {

void reset() {
  ducmem = ducmemudx = 0;
  for (auto* a : {&ucmem, &ucmemud5, &ucmemud6, &ucmemud7, &ucmemextrap, &ucmemud8, &ucmemud9}) a->deallocate();
}

void allucm(std::string_view action, int32_t n, vx::fstr errmes) {
  vxfam::memory(action, n, ucmem, ducmem, false, "ALLUCM", errmes);
}

void allucmextrap(int32_t n, vx::fstr errmes) {
  using vxfam::R;
  ducmemudx = n;
  vxfam::group(false, n, {R(ucmemud5), R(ucmemud6), R(ucmemud7), R(ucmemextrap)}, "ALLUCMExtrap", errmes);
}

}  // namespace kxinc7
