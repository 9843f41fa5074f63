/*
 * Works out how many values a coefficient or variable holds by multiplying the sizes of its
 * argument sets, and refuses totals beyond the largest integer. zgcvsiz finds the sets in kxinc1
 * and their sizes in kxinc5, forms a wrapping 32-bit product and, where the limit applies, passes
 * the extents to zgtarsz for the overflow check. zgtarsz takes its limit from max_int_limit and
 * reports through array_too_large. count_args multiplies for callers that supply their own lists,
 * without refusing large totals. Failures travel in errmes, which has to be checked before a size
 * is used.
 */
#include "model_tables/zgcvsiz.h"

#include <algorithm>
#include <string>

#include "manual_refs/vxmanref.h"
#include "model_tables/aux_open.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"

namespace vx {

bool max_int_limit(int32_t& maxint, float& x, std::string_view name, vx::fstr errmes) {
  vx::ftext text(20);
  int32_t length = 0, valid = 0;
  vxbnfc("max int", text, length, errmes);
  if (vx::passup(errmes, name)) return false;
  // A negative length would turn into a huge unsigned count, so it is taken as empty text.
  vxctip(text.view().substr(0, static_cast<std::size_t>(length < 0 ? 0 : length)), valid, maxint, errmes);
  if (vx::passup(errmes, name)) return false;
  if (!valid) {
    vx::interr(errmes, "E-Expect integer from max int call", name);
    return false;
  }
  // With a maximum of 2147483647 the limit is about 2.169e9, so a total slightly above the maximum
  // does not pass it; zgtarsz finds those by the sign of its 32-bit product.
  x = static_cast<float>(maxint) * 1.01f;
  return true;
}

void array_too_large(std::string_view object, int32_t maxint, std::string_view name, vx::fstr errmes) {
  vxto2("\\n \\%\\% It seems that the array for %t has size", "\\n   larger than %i. At present VORANEX does not %t.",
        object, "allow such arrays", maxint, 0, errmes);
  if (vx::passup(errmes, name)) return;
  vxmanref::manreftt("vxk9.4.1.1", "[See section 4.1.1 of VXK-9.]", errmes);
  if (vx::passup(errmes, name)) return;
  vx::fail(errmes, "E-One array too large", name);
}

bool count_args(int32_t nind, int64_t first, const vx::Arr1<int32_t>& stn, int32_t dstn, int32_t mmnst,
                const vx::Arr1<int32_t>& ssz, arg_count& out, std::string_view name, vx::fstr errmes) {
  constexpr int64_t held = int64_t{1} << 40;
  out = arg_count{};
  uint32_t w = 1;
  for (int32_t i = 1; i <= nind; ++i) {
    const int64_t pos = first + i - 1;
    if (pos < 1 || pos > dstn || pos > stn.size()) {
      vx::interr(errmes, "E-Unexpected argument list position", name);
      return false;
    }
    const int32_t set = stn(pos);
    if (set < 1 || set > mmnst || set > ssz.size() || ssz(set) < 0) {
      vx::interr(errmes, "E-Unexpected set of argument", name);
      return false;
    }
    // Once held, a count stays held.
    if (out.count < held) out.count = std::min(out.count * ssz(set), held);
    out.real *= ssz(set);
    // Unsigned arithmetic wraps modulo 2^32 where signed overflow would be undefined: sizes 65536
    // and 65536 leave 0 here, while real holds 4294967296.
    w *= static_cast<uint32_t>(ssz(set));
  }
  out.wrapped = static_cast<int32_t>(w);
  return true;
}

}  // namespace vx

void zgtarsz(int32_t ndim, const vx::Arr1<int32_t>& e, std::string_view object, int32_t& size, vx::fstr errmes) {
  constexpr std::string_view name = "ZGTARSZ";
  int32_t maxint = 0;
  float x = 0;
  if (!vx::max_int_limit(maxint, x, name, errmes)) return;
  uint32_t isize = 1;
  double dsize = 1.0;
  bool big = false;
  for (int32_t i = 1; i <= ndim && !big; ++i) {
    isize *= static_cast<uint32_t>(e(i));
    // 50000 by 50000 is 2500000000, which sets the top bit and reads as negative.
    if (static_cast<int32_t>(isize) < 0) {
      big = true;
    } else {
      dsize *= e(i);
    }
  }
  // A product can wrap past the sign bit unnoticed: 65536 by 65536 leaves isize at 0, but dsize is
  // 4294967296 and exceeds the limit.
  if (!big && dsize > static_cast<double>(x)) big = true;
  if (big) {
    size = 0;
    vx::array_too_large(vx::rtrim(object), maxint, name, errmes);
    return;
  }
  size = static_cast<int32_t>(isize);
}

void zgcvsiz(std::string_view kind, int32_t n, int32_t& size, vx::fstr errmes) {
  constexpr std::string_view name = "ZGCVSIZ";
  const std::string_view k = vx::rtrim(kind);
  int32_t nind = 0, first = 0;
  const vx::Arr1<int32_t>* stn = nullptr;
  std::string object;
  bool checked = true;
  if (k == "cs") {
    if (n < 1 || n > kxinc1::st.numcs) return vx::interr(errmes, "E - csno out of range", name);
    nind = kxinc1::st.csnind(n);
    first = kxinc1::st.csstnp(n);
    stn = &kxinc1::st.csstn;
    object = "Coefficient " + std::string(kxinc1::st.csnam(n));
  } else if (k == "vc") {
    if (n < 1 || n > kxinc1::st.numvc) return vx::interr(errmes, "E - vcno out of range", name);
    nind = kxinc1::st.vcnind(n);
    first = kxinc1::st.vcstnp(n);
    stn = &kxinc1::st.vcstn;
    object = "Variable " + std::string(kxinc1::st.vcnam(n));
    const char s = kxinc1::st.vcstat(n)[0];
    // Variables of any other status get a size but skip the limit, so theirs may be a wrapped
    // product.
    checked = s == 'b' || s == 'c' || s == 'B';
  } else {
    return vx::interr(errmes, "E-bad csvctp (cs/vc)", name);
  }
  vx::Arr1<int32_t> ext(nind > 0 ? nind : 0);
  uint32_t prod = 1;
  for (int32_t i = 1; i <= nind; ++i) {
    // The sum is formed in 64 bits so that a large first cannot wrap back into range.
    const int64_t pos = static_cast<int64_t>(first) + i - 1;
    if (pos < 1 || pos > stn->size()) return vx::interr(errmes, "E-Unexpected argument list position", name);
    const int32_t set = (*stn)(pos);
    if (set < 1 || set > kxinc5::st.ssz.size()) return vx::interr(errmes, "E-Unexpected set of argument", name);
    ext(i) = kxinc5::st.ssz(set);
    // The argument list names a set that the statement records have not
    // sized before the object needs it.
    if (ext(i) < 0)
      return vx::aux_files_disagree(
          std::string(vx::rtrim(object)) + " has an argument set (set " + std::to_string(set) + ") without a size yet",
          k == "cs" ? "CSTN" : "VSTN", errmes, "E-Set size should not be negative", name);
    prod *= static_cast<uint32_t>(ext(i));
  }
  // Set before the limit check, so after an error from it size still holds the wrapped product,
  // not 0.
  size = static_cast<int32_t>(prod);
  if (!checked) return;
  int32_t size2 = 0;
  zgtarsz(nind, ext, object, size2, errmes);
  if (vx::passup(errmes, name)) return;
  // Both products are taken modulo 2^32 over the same extents, so a difference is an internal
  // error.
  if (size2 != size) return vx::interr(errmes, "E-SIZE1 problem", name);
}
