// The simulation arrays of kxinc5: their allocators and deallocators.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "model_tables/kxinc5.h"
#include "run_frame/errors.h"

using vx::fstr;

namespace kxinc5 {

namespace {

// The start value of LSTSOL, -167.123 as a 32-bit real.
const float lstsol_start = std::bit_cast<float>(0xC3271F7Du);

// Sizes of the arrays of a group, formed in 64 bits.  A size is refused when
// a product overflows or the array could not be addressed; negative sizes
// give empty arrays.
class sizes {
 public:
  // a * b (+ c), the factors clamped at 0.
  int64_t mul(int64_t a, int64_t b, int64_t c = 0) {
    // Clamped one by one before multiplying, since two negative factors would otherwise give a
    // positive size.
    if (a < 0) a = 0;
    if (b < 0) b = 0;
    int64_t p = 0;
    // An overflow leaves a wrapped value in p, so a result means nothing until ok() has been
    // asked. The flag is never set back, so one test after the last size covers the whole group.
    if (__builtin_mul_overflow(a, b, &p) || __builtin_add_overflow(p, c, &p)) ok_ = false;
    return p < 0 ? 0 : p;
  }
  // An element count of an array of ELEM-byte elements.
  int64_t count(int64_t n, std::size_t elem) {
    if (n < 0) return 0;
    // Dividing the limit keeps the test itself from overflowing. A refused n is still returned;
    // only the flag tells.
    if (n > std::numeric_limits<std::ptrdiff_t>::max() / static_cast<int64_t>(elem)) ok_ = false;
    return n;
  }
  // A count that must fit a 32-bit capacity or position.
  int64_t count32(int64_t n, std::size_t elem) {
    if (n > std::numeric_limits<int32_t>::max()) ok_ = false;
    return count(n, elem);
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = true;
};

// The report of an allocation that failed or was refused.
void no_memory(std::string_view name, fstr errmes) {
  vxaerr(5014, errmes);
  peretm(name, errmes);
}

// Allocates one array that must not be allocated yet; false when it is, or
// when the memory cannot be had.
template <class T>
bool take(vx::Arr1<T>& a, int64_t n, const T& init = T{}) {
  // The allocated() test comes first, so an array in use is refused with its contents untouched;
  // allocate reports success as 0.
  return !a.allocated() && a.allocate(n, init) == 0;
}
template <class T>
bool take(vx::Arr2<T>& a, int64_t n1, int64_t n2, const T& init = T{}) {
  return !a.allocated() && a.allocate(n1, n2, init) == 0;
}
bool take(vx::TextArr& a, int64_t n, std::size_t len) { return !a.allocated() && a.allocate(n, len) == 0; }

// Frees a group that must be wholly allocated; the number of its arrays not
// allocated goes to vxderr and stops the caller (false).
template <class... A>
bool free_group(std::string_view name, fstr errmes, A&... a) {
  // Everything is counted before anything is freed: with one of two arrays missing, the count is 1
  // and the other array stays allocated.
  const int32_t missing = (static_cast<int32_t>(!a.allocated()) + ...);
  if (missing != 0) {
    vxderr(missing, errmes);
    peretm(name, errmes);
    return false;
  }
  (a.deallocate(), ...);
  return true;
}

}  // namespace

void all_newterr(int32_t n, fstr errmes) {
  sizes z;
  const int64_t k = z.count(n, sizeof(float));
  // A refused size returns here with newterr_dim still at its old value.
  if (!z.ok()) return no_memory("ALL_NewtErr", errmes);
  st.newterr_dim = n;
  if (!take(st.newterr, k)) no_memory("ALL_NewtErr", errmes);
}

void all_sim1(int32_t n, fstr errmes) {
  constexpr std::string_view name = "ALL_SIM1";
  sizes z;
  const int64_t k = z.count(n, sizeof(double));
  const int64_t kw = z.count32(z.mul(9, n), sizeof(int32_t));
  // Formed in 64 bits, because n * 10 leaves the 32-bit range long before n does. n = 214748364
  // gives exactly 2147483647 and is the largest n that count32 accepts; one more is refused.
  const int64_t keep = int64_t{n} * 10 + 7;
  const int64_t kk = z.count32(keep < 0 ? 0 : keep, sizeof(int32_t));
  if (!z.ok()) return no_memory(name, errmes);
  // itrefy stands for the whole group: if it is allocated, all eight arrays must be, and they are
  // freed because take refuses an allocated array.
  if (st.itrefy.allocated() && !free_group(name, errmes, st.rhs, st.itrefy, st.itrefr, st.itrfar, st.itrefaccwarnvalues,
                                           st.itrfdr, st.iww, st.ikeep1))
    return;
  // The chain stops at the first array that fails, and those taken before it stay allocated.
  if (!take(st.rhs, k) || !take(st.itrefy, k) || !take(st.itrefr, k) || !take(st.itrfar, k) ||
      !take(st.itrefaccwarnvalues, k) || !take(st.itrfdr, k) || !take(st.iww, kw))
    return no_memory(name, errmes);
  // For n from 0 up the cast loses nothing, because count32 has already held keep to 32 bits.
  st.dkeep1 = static_cast<int32_t>(keep);
  if (!take(st.ikeep1, kk)) no_memory(name, errmes);
}

void all_scal(int32_t n, fstr errmes) {
  sizes z;
  const int64_t k = z.count(n, sizeof(float));
  if (!z.ok()) return no_memory("ALL_SCAL", errmes);
  st.dscal = n;
  if (st.rscal.allocated() && !free_group("ALL_SCAL", errmes, st.rscal, st.cscal)) return;
  if (!take(st.rscal, k) || !take(st.cscal, k)) no_memory("ALL_SCAL", errmes);
}

void all_mstsol(int32_t n, fstr errmes) {
  sizes z;
  // mmsbt and dmstsl must be set before this call. With mmsbt = 2 and dmstsl = 3 each of the n
  // rows has (2 + 1) * 3 = 9 columns.
  const int64_t cols = z.mul(int64_t{st.mmsbt} + 1, st.dmstsl);
  // Called for its effect on z alone: it tests the byte size of the whole n by cols array.
  z.count(z.mul(n, cols), sizeof(float));
  if (!z.ok() || !take(st.mstsol, n, cols, 0.0f)) return no_memory("ALL_MSTSOL", errmes);
  // Set only after take has succeeded, so a failure leaves the old dimension.
  st.dim1_mstsol = n;
}

void all_lstsol(int32_t n, fstr errmes) {
  sizes z;
  // The factor 1 does not change the size; mul is used to clamp a negative column count to 0.
  const int64_t cols = z.mul(int64_t{st.mmsbt} + 1, 1);
  z.count(z.mul(n, cols), sizeof(float));
  if (!z.ok() || !take(st.lstsol, n, cols, lstsol_start)) return no_memory("ALL_LSTSOL", errmes);
  st.dim1_lstsol = n;
}

void all_sol1(int32_t n, fstr errmes) {
  if (!take(st.fulsol, n, 0.0f) || !take(st.cpmsol, n, 0.0f)) no_memory("ALL_SOL1", errmes);
}

void all_levres(int32_t n, fstr errmes) {
  st.dlevres = n;
  if (!take(st.levres, n)) no_memory("ALL_LEVRES", errmes);
}

void allmv(int32_t n, fstr errmes) {
  st.dimmv = n;
  if (!take(st.mvmaxp, n, 0.0f) || !take(st.mvmaxc, n, 0.0f) || !take(st.mvmeap, n, 0.0f) ||
      !take(st.mvmeac, n, 0.0f) || !take(st.mvsint, n, 0) || !take(st.mvxtpc, n, 1))
    no_memory("ALLMV", errmes);
}

void allfga(int32_t n, fstr errmes) {
  st.dvnfga = n;
  if (!take(st.vnfga, n, 6)) no_memory("ALLFGA", errmes);
}

void alllva(int32_t n, int32_t zero, fstr errmes) {
  constexpr std::string_view name = "ALLLVA";
  st.mmlval = n;
  if (st.prelev.allocated() && !free_group(name, errmes, st.prelev, st.pstlev, st.prelvi, st.pstlvi)) return;
  if (!take(st.prelev, n) || !take(st.pstlev, n) || !take(st.prelvi, n) || !take(st.pstlvi, n))
    return no_memory(name, errmes);
  if (zero != 0)
    for (auto* a : {&st.prelev, &st.pstlev, &st.prelvi, &st.pstlvi}) a->fill(0.0f);
}

void allsrw(int32_t n, fstr errmes) {
  st.dsimrw = n;
  // Freed first, since take refuses an allocated array; the old contents are lost.
  if (st.simrw.allocated()) st.simrw.deallocate();
  if (!take(st.simrw, n)) no_memory("ALLSRW", errmes);
}

void allmnc(int32_t n, fstr errmes) {
  constexpr std::string_view name = "ALLMNC";
  sizes z;
  const int64_t k = z.count(n, sizeof(float));
  // colptr has one entry more than n; n is widened first so that n + 1 cannot overflow.
  const int64_t kp = z.count(int64_t{n} + 1, sizeof(int32_t));
  const int64_t ks = z.count(z.mul(n, int64_t{st.mmsbt} + 1), 1);
  if (!z.ok()) return no_memory(name, errmes);
  st.mmncol = n;
  if (!take(st.colptr, kp) || !take(st.xshock, k) || !take(st.xshoc2, k) || !take(st.xshoc3, k) ||
      !take(st.cpfsol, k) || !take(st.lhsmap, k) || !take(st.env, k, 1) || !take(st.bgset1, k, 1) ||
      !take(st.sbset1, k, 1) || !take(st.cpxnap, k, 1) || !take(st.cpshap, k, 1) || !take(st.shenv, ks, 1))
    no_memory(name, errmes);
}

void allmnr(int32_t n, fstr errmes) {
  sizes z;
  z.count(z.mul(n, int64_t{st.mmsbt} + 1), sizeof(float));
  if (!z.ok()) return no_memory("ALLMNR", errmes);
  st.mmnrow = n;
  if (!take(st.cumcol, n, int64_t{st.mmsbt} + 1)) no_memory("ALLMNR", errmes);
}

void allbnc(int32_t n, fstr errmes) {
  st.mbncol = n;
  if (!take(st.endsol, n, 0.0f) || !take(st.pndsol, n, 0.0f)) no_memory("ALLBNC", errmes);
}

void allmli(int32_t n, fstr errmes) {
  st.mmlist = n;
  if (!take(st.exlst, n) || !take(st.endlst, n) || !take(st.shlst, n) || !take(st.sblist, n))
    no_memory("ALLMLI", errmes);
}

void allsh(int32_t n, fstr errmes) {
  st.mmshk = n;
  if (!take(st.shock, n)) no_memory("ALLSH", errmes);
}

void dall_newterr(fstr) { st.newterr.deallocate(); }

void dall_mstsol(fstr) {
  st.mstsol.deallocate();
  st.dim1_mstsol = 0;
}

void dall_lstsol(fstr) { st.lstsol.deallocate(); }

void dall_levres(fstr) { st.levres.deallocate(); }

void dalfga(fstr) { st.vnfga.deallocate(); }

void dall_sol1(fstr errmes) {
  // fulsol stands for the pair: without it nothing is done, and nothing is reported even if cpmsol
  // is allocated.
  if (!st.fulsol.allocated()) return;
  st.fulsol.deallocate();
  if (!st.cpmsol.allocated()) {
    vxderr(1, errmes);
    peretm("DALL_SOL1", errmes);
    return;
  }
  st.cpmsol.deallocate();
}

void dallmv(fstr errmes) {
  if (!st.mvmaxp.allocated()) return;
  // Counted before the frees below, after which the arrays could no longer be told apart. mvmaxp
  // is known to be allocated here, so the count runs from 0 to 5. Unlike free_group, this frees
  // first and reports afterwards.
  const int32_t missing = !st.mvmaxc.allocated() + !st.mvmeap.allocated() + !st.mvmeac.allocated() +
                          !st.mvsint.allocated() + !st.mvxtpc.allocated();
  st.mvmaxp.deallocate();
  st.mvmaxc.deallocate();
  st.mvmeap.deallocate();
  st.mvmeac.deallocate();
  st.mvsint.deallocate();
  st.mvxtpc.deallocate();
  if (missing != 0) {
    vxderr(missing, errmes);
    peretm("DALLMV", errmes);
  }
}

void dallbnc(fstr errmes) {
  // The same order as in dall_sol1: endsol decides, is freed, and only then is a missing pndsol
  // reported.
  if (!st.endsol.allocated()) return;
  st.endsol.deallocate();
  if (!st.pndsol.allocated()) {
    vxderr(1, errmes);
    peretm("DALLBNC", errmes);
    return;
  }
  st.pndsol.deallocate();
}

}  // namespace kxinc5
