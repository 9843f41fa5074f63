// The simulation arrays of kxinc5: their allocators and deallocators.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "model_tables/kxinc5.h"
#include "run_frame/errors.h"

using vx::fstr;

namespace kxinc5 {

void reset_sim() {
  mmsbt = nsubto = dmstsl = newterr_dim = dkeep1 = dscal = dim1_mstsol = dim1_lstsol = dlevres = 0;
  dimmv = tnummv = dvnfga = tvnfga = mmlval = tlval = dsimrw = mmncol = zpcol = mmcomp = 0;
  mmnrow = totrow = mbncol = tbcol = mmlist = texlst = tndlst = tshlst = tsubli = tcnlst = tsxlst = 0;
  mmshk = tshock = 0;
  for (auto* a : {&newterr, &rhs,    &itrefy, &itrefr, &itrfar, &itrefaccwarnvalues,
                  &rscal,   &cscal,  &fulsol, &cpmsol, &levres, &mvmaxp,
                  &mvmaxc,  &mvmeap, &mvmeac, &prelev, &pstlev, &prelvi,
                  &pstlvi,  &simrw,  &xshock, &xshoc2, &xshoc3, &cpfsol,
                  &endsol,  &pndsol, &shock})
    a->deallocate();
  for (auto* a : {&iww, &ikeep1, &mvsint, &colptr, &lhsmap, &exlst, &endlst, &shlst, &sblist}) a->deallocate();
  for (auto* t : {&mvxtpc, &vnfga, &env, &bgset1, &sbset1, &cpxnap, &cpshap, &shenv}) t->deallocate();
  itrfdr.deallocate();
  mstsol.deallocate();
  lstsol.deallocate();
  cumcol.deallocate();
}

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
    if (a < 0) a = 0;
    if (b < 0) b = 0;
    int64_t p = 0;
    if (__builtin_mul_overflow(a, b, &p) || __builtin_add_overflow(p, c, &p)) ok_ = false;
    return p < 0 ? 0 : p;
  }
  // An element count of an array of ELEM-byte elements.
  int64_t count(int64_t n, std::size_t elem) {
    if (n < 0) return 0;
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
  if (!z.ok()) return no_memory("ALL_NewtErr", errmes);
  newterr_dim = n;
  if (!take(newterr, k)) no_memory("ALL_NewtErr", errmes);
}

void all_sim1(int32_t n, fstr errmes) {
  constexpr std::string_view name = "ALL_SIM1";
  sizes z;
  const int64_t k = z.count(n, sizeof(double));
  const int64_t kw = z.count32(z.mul(9, n), sizeof(int32_t));
  const int64_t keep = int64_t{n} * 10 + 7;
  const int64_t kk = z.count32(keep < 0 ? 0 : keep, sizeof(int32_t));
  if (!z.ok()) return no_memory(name, errmes);
  if (itrefy.allocated() &&
      !free_group(name, errmes, rhs, itrefy, itrefr, itrfar, itrefaccwarnvalues, itrfdr, iww, ikeep1))
    return;
  if (!take(rhs, k) || !take(itrefy, k) || !take(itrefr, k) || !take(itrfar, k) || !take(itrefaccwarnvalues, k) ||
      !take(itrfdr, k) || !take(iww, kw))
    return no_memory(name, errmes);
  dkeep1 = static_cast<int32_t>(keep);
  if (!take(ikeep1, kk)) no_memory(name, errmes);
}

void all_scal(int32_t n, fstr errmes) {
  sizes z;
  const int64_t k = z.count(n, sizeof(float));
  if (!z.ok()) return no_memory("ALL_SCAL", errmes);
  dscal = n;
  if (rscal.allocated() && !free_group("ALL_SCAL", errmes, rscal, cscal)) return;
  if (!take(rscal, k) || !take(cscal, k)) no_memory("ALL_SCAL", errmes);
}

void all_mstsol(int32_t n, fstr errmes) {
  sizes z;
  const int64_t cols = z.mul(int64_t{mmsbt} + 1, dmstsl);
  z.count(z.mul(n, cols), sizeof(float));
  if (!z.ok() || !take(mstsol, n, cols, 0.0f)) return no_memory("ALL_MSTSOL", errmes);
  dim1_mstsol = n;
}

void all_lstsol(int32_t n, fstr errmes) {
  sizes z;
  const int64_t cols = z.mul(int64_t{mmsbt} + 1, 1);
  z.count(z.mul(n, cols), sizeof(float));
  if (!z.ok() || !take(lstsol, n, cols, lstsol_start)) return no_memory("ALL_LSTSOL", errmes);
  dim1_lstsol = n;
}

void all_sol1(int32_t n, fstr errmes) {
  if (!take(fulsol, n, 0.0f) || !take(cpmsol, n, 0.0f)) no_memory("ALL_SOL1", errmes);
}

void all_levres(int32_t n, fstr errmes) {
  dlevres = n;
  if (!take(levres, n)) no_memory("ALL_LEVRES", errmes);
}

void allmv(int32_t n, fstr errmes) {
  dimmv = n;
  if (!take(mvmaxp, n, 0.0f) || !take(mvmaxc, n, 0.0f) || !take(mvmeap, n, 0.0f) || !take(mvmeac, n, 0.0f) ||
      !take(mvsint, n, 0) || !take(mvxtpc, n, 1))
    no_memory("ALLMV", errmes);
}

void allfga(int32_t n, fstr errmes) {
  dvnfga = n;
  if (!take(vnfga, n, 6)) no_memory("ALLFGA", errmes);
}

void alllva(int32_t n, int32_t zero, fstr errmes) {
  constexpr std::string_view name = "ALLLVA";
  mmlval = n;
  if (prelev.allocated() && !free_group(name, errmes, prelev, pstlev, prelvi, pstlvi)) return;
  if (!take(prelev, n) || !take(pstlev, n) || !take(prelvi, n) || !take(pstlvi, n)) return no_memory(name, errmes);
  if (zero != 0)
    for (auto* a : {&prelev, &pstlev, &prelvi, &pstlvi}) a->fill(0.0f);
}

void allsrw(int32_t n, fstr errmes) {
  dsimrw = n;
  if (simrw.allocated()) simrw.deallocate();
  if (!take(simrw, n)) no_memory("ALLSRW", errmes);
}

void allmnc(int32_t n, fstr errmes) {
  constexpr std::string_view name = "ALLMNC";
  sizes z;
  const int64_t k = z.count(n, sizeof(float));
  const int64_t kp = z.count(int64_t{n} + 1, sizeof(int32_t));
  const int64_t ks = z.count(z.mul(n, int64_t{mmsbt} + 1), 1);
  if (!z.ok()) return no_memory(name, errmes);
  mmncol = n;
  if (!take(colptr, kp) || !take(xshock, k) || !take(xshoc2, k) || !take(xshoc3, k) || !take(cpfsol, k) ||
      !take(lhsmap, k) || !take(env, k, 1) || !take(bgset1, k, 1) || !take(sbset1, k, 1) || !take(cpxnap, k, 1) ||
      !take(cpshap, k, 1) || !take(shenv, ks, 1))
    no_memory(name, errmes);
}

void allmnr(int32_t n, fstr errmes) {
  sizes z;
  z.count(z.mul(n, int64_t{mmsbt} + 1), sizeof(float));
  if (!z.ok()) return no_memory("ALLMNR", errmes);
  mmnrow = n;
  if (!take(cumcol, n, int64_t{mmsbt} + 1)) no_memory("ALLMNR", errmes);
}

void allbnc(int32_t n, fstr errmes) {
  mbncol = n;
  if (!take(endsol, n, 0.0f) || !take(pndsol, n, 0.0f)) no_memory("ALLBNC", errmes);
}

void allmli(int32_t n, fstr errmes) {
  mmlist = n;
  if (!take(exlst, n) || !take(endlst, n) || !take(shlst, n) || !take(sblist, n)) no_memory("ALLMLI", errmes);
}

void allsh(int32_t n, fstr errmes) {
  mmshk = n;
  if (!take(shock, n)) no_memory("ALLSH", errmes);
}

void dall_newterr(fstr) { newterr.deallocate(); }

void dall_mstsol(fstr) {
  mstsol.deallocate();
  dim1_mstsol = 0;
}

void dall_lstsol(fstr) { lstsol.deallocate(); }

void dall_levres(fstr) { levres.deallocate(); }

void dalfga(fstr) { vnfga.deallocate(); }

void dall_sol1(fstr errmes) {
  if (!fulsol.allocated()) return;
  fulsol.deallocate();
  if (!cpmsol.allocated()) {
    vxderr(1, errmes);
    peretm("DALL_SOL1", errmes);
    return;
  }
  cpmsol.deallocate();
}

void dallmv(fstr errmes) {
  if (!mvmaxp.allocated()) return;
  const int32_t missing =
      !mvmaxc.allocated() + !mvmeap.allocated() + !mvmeac.allocated() + !mvsint.allocated() + !mvxtpc.allocated();
  mvmaxp.deallocate();
  mvmaxc.deallocate();
  mvmeap.deallocate();
  mvmeac.deallocate();
  mvsint.deallocate();
  mvxtpc.deallocate();
  if (missing != 0) {
    vxderr(missing, errmes);
    peretm("DALLMV", errmes);
  }
}

void dallbnc(fstr errmes) {
  if (!endsol.allocated()) return;
  endsol.deallocate();
  if (!pndsol.allocated()) {
    vxderr(1, errmes);
    peretm("DALLBNC", errmes);
    return;
  }
  pndsol.deallocate();
}

}  // namespace kxinc5
