/*
 * Keeps the updated coefficient values of repeated calculations and combines them into one
 * extrapolated set. The layout step must come first, because the copy step reads the start
 * positions it leaves in kxinc1. The copy step then runs after each calculation and fills that
 * calculation's store in kxinc7. The extrapolation step combines the stores element by element,
 * without looking at coefficient boundaries, and frees them on success. Errors travel through
 * errmes, and each step stops when one is passed up.
 */
#include "simulation_steps/uc_stores.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "command_file/zgbas1.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc7.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgcvsiz.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "simulation_steps/extrapolation.h"
#include "statements/coefficient_values.h"

using vx::fstr;

namespace {

// Allocates STORE with kxinc7's DUCMEMUDX elements when it is not
// allocated yet.
bool have_store(vx::Arr1<float>& store, std::string_view name, fstr errmes) {
  // A store that already exists is accepted whatever its length, so callers must check or limit by
  // its real size.
  if (store.allocated()) return true;
  if (const int status = store.allocate(kxinc7::st.ducmemudx)) {
    vxaerr(status, errmes);
    if (vx::isE(errmes)) peretm(name, errmes);
    return false;
  }
  return true;
}

// A store that must be there for the extrapolation, with DUCMEMUDX elements
// at least.
bool expect_store(const vx::Arr1<float>& store, std::string_view label, std::string_view name, fstr errmes) {
  if (!store.allocated()) {
    vx::interr(errmes, "E-Expect " + std::string(label) + " to be allocated", name);
    return false;
  }
  // The extrapolation loops index every store up to DUCMEMUDX, so a shorter one must be refused
  // here; a longer one is accepted.
  if (store.size() < kxinc7::st.ducmemudx) {
    vx::interr(errmes, "E-DUCMEMUDX/" + std::string(label) + " size problem", name);
    return false;
  }
  return true;
}

}  // namespace

void zgucwkst(fstr errmes) {
  constexpr std::string_view name = "ZGUCWKST";
  if (zgtpri::st.runtss() == 0) return;
  auto& k1 = kxinc1::st;
  // Every store holds the total and one element more in a 32-bit length.
  constexpr int64_t most = std::numeric_limits<int32_t>::max() - 1;
  // Next free position, counted from 1. Kept sizes 2, 3 and 1 with an unkept coefficient after the
  // first give starts 1, 0, 3, 6 and total 6.
  int64_t b = 1;
  for (int32_t c = 1; c <= k1.numcs; ++c) {
    if (k1.csiufm(c)[0] != 'y') {
      k1.ucwkst(c) = 0;
      continue;
    }
    int32_t size = 0;
    zgcvsiz("cs", c, size, errmes);
    if (vx::passup(errmes, name)) return;
    k1.ucwkst(c) = static_cast<int32_t>(b);
    b += size;
    // Checking after each addition keeps b within 32 bits, so the casts of the next start and of
    // the total cannot overflow.
    if (b - 1 > most) {
      vxto("\\n \\%\\% Too many updated coefficient values to keep for the extrapolation.", errmes);
      if (vx::passup(errmes, name)) return;
      return vx::fail(errmes, "E-Insufficient memory", name);
    }
  }
  k1.ucwkst(k1.numcs + 1) = static_cast<int32_t>(b - 1);
}

void zgucm567(int32_t nsol, fstr errmes) {
  constexpr std::string_view name = "ZGUCM567";
  auto& k7 = kxinc7::st;
  vx::Arr1<float>* store = nsol == 1 ? &k7.ucmemud5 : nsol == 2 ? &k7.ucmemud6 : nsol == 3 ? &k7.ucmemud7 : nullptr;
  if (!store) return;
  const std::string_view caller = zgbas1::st.iskortix ? "kx" : "zg";
  const auto& k1 = kxinc1::st;
  for (int32_t c = 1; c <= k1.numcs; ++c) {
    // Allocation waits for the first kept coefficient, so a model that keeps none gets no store.
    if (k1.ucwkst(c) <= 0) continue;
    if (!have_store(*store, name, errmes)) return;
    // The room is what the store holds (one from another process may be
    // shorter than DUCMEMUDX): the copy refuses values beyond it.
    const auto room = static_cast<int32_t>(std::min<int64_t>(k7.ducmemudx, store->size()));
    zgcuvtv(caller, "cs", c, 1, room, std::span<float>(store->data(), static_cast<std::size_t>(store->size())),
            k1.ucwkst(c), 0, {}, 0, errmes);
    if (vx::passup(errmes, name)) return;
  }
}

void zgucmext(int32_t, int32_t nsol, int32_t n1, int32_t n2, int32_t n3, int32_t, fstr errmes) {
  constexpr std::string_view name = "ZGUCMExt";
  auto& k7 = kxinc7::st;
  if (!have_store(k7.ucmemextrap, name, errmes)) return;
  if (!expect_store(k7.ucmemextrap, "UcmemExtrap", name, errmes)) return;
  if (!expect_store(k7.ucmemud5, "UcmemUD5", name, errmes)) return;
  if (nsol >= 2 && !expect_store(k7.ucmemud6, "UcmemUD6", name, errmes)) return;
  if (nsol >= 3 && !expect_store(k7.ucmemud7, "UcmemUD7", name, errmes)) return;
  // The extrapolation knows two and three solutions only.
  if (nsol > 3) return vx::interr(errmes, "E-Unexpected number of solutions", name);

  const int32_t n = k7.ducmemudx;
  if (nsol == 1) {
    for (int32_t i = 1; i <= n; ++i) k7.ucmemextrap(i) = k7.ucmemud5(i);
  } else if (nsol >= 2) {
    for (int32_t i = 1; i <= n; ++i) {
      double result = 0;
      // With two solutions the third store may be unallocated, so it must not be read.
      const double v3 = nsol >= 3 ? k7.ucmemud7(i) : 0.0;
      zgrex1(nsol, n1, n2, n3, k7.ucmemud5(i), k7.ucmemud6(i), v3, result, errmes);
      // Leaving here keeps the calculation stores allocated, with the elements before i already
      // extrapolated.
      if (vx::passup(errmes, name)) return;
      k7.ucmemextrap(i) = static_cast<float>(result);
    }
  }
  // Once freed, the stores must be filled again before another extrapolation, and the next copy
  // allocates them at the DUCMEMUDX then in force.
  k7.ucmemud5.deallocate();
  k7.ucmemud6.deallocate();
  k7.ucmemud7.deallocate();
}
