/*
 * Manages the storage of the set mappings and looks up their numbers. zgallmf sizes the
 * per-mapping arrays through zpalmf and then mfskippos to match; zgallmfval separately sizes the
 * shared values array. findmfnumber scans entries 1..nummf, so the per-mapping arrays have to
 * cover nummf before it is called.
 */
#include "model_tables/zpzgcom1.h"

#include <algorithm>
#include <vector>

#include "model_tables/family_alloc.h"
#include "run_frame/errors.h"

namespace zpzgcom1 {

namespace {

// The six per-mapping arrays as one group.
std::vector<vxfam::slot> mapping_group() {
  return {vxfam::I(st.mfdomain),        vxfam::I(st.mfcodomain),   vxfam::T(st.mfneededforzgorkx, 1),
          vxfam::T(st.mfneededhere, 1), vxfam::T(st.mfpostsim, 1), vxfam::T(st.mfvalueschecked, 1)};
}

}  // namespace

void zpalmf(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes) {
  // No second try at NMIN: a grow needs N entries.
  vxfam::keeping(action, n, nmin, st.mmnmf, mapping_group(), {vxfam::early_return::unless_p, false, true}, "ZPALMF",
                 errmes);
}

void zgallmf(std::string_view action, int32_t n, vx::fstr errmes) {
  const int32_t m = n < 1 ? 1 : n;
  zpalmf(action, m, m, errmes);
  if (vx::passup(errmes, "ZGALLMF")) return;
  const std::string_view a = vxfam::letter(action);
  if (a != "p" && a != "d") {
    vx::interr(errmes, "E-Unexpected ACTION", "ZGALLMF");
    return;
  }
  // Sized by mmnmf rather than m because zpalmf keeps a larger capacity: with mmnmf 10, "d" for 4
  // leaves 10 entries in both.
  if (!vxfam::group(a == "d", st.mmnmf, {vxfam::I(st.mfskippos)}, "ZGALLMF", errmes)) return;
  st.mfskippos.fill(-1);
}

void zgallmfval(std::string_view action, int32_t n, vx::fstr errmes) {
  constexpr std::string_view name = "ZGALLMFVAL";
  const std::string_view a = vxfam::letter(action);
  if (a != "p" && a != "d") return vx::interr(errmes, "E-Unexpected ACTION", name);
  const bool keep = a == "d";
  const std::vector<vxfam::slot> values{vxfam::I(st.mfvaluesarray)};
  // "p" needs the array absent and "d" needs it present; either mismatch stops here before the
  // array changes.
  if (keep != st.mfvaluesarray.allocated()) {
    if (keep) {
      vxderr(5014, errmes);
    } else {
      vxaerr(5014, errmes);
    }
    peretm(name, errmes);
    return;
  }
  // The values in use, kept by "d".
  const int64_t top = keep ? std::clamp<int64_t>(st.topmfvaluesarray, 0, st.mfvaluesarray.size()) : 0;
  const int32_t m = n < 1 ? 1 : n;
  if (m < top) return vx::interr(errmes, "E-Unexpected N below TOPMFVALUESARRAY", name);
  // The new array is made before the old one is let go.
  if (vxfam::renew(values, m, top) != 0) {
    vxaerr(5014, errmes);
    peretm(name, errmes);
    return;
  }
  st.dimmfvaluesarray = m;
  // Growing from 5 to 8 with 2 in use sets entries 3..8 to -1, so a leftover in entry 3 is not
  // carried over.
  for (int64_t i = top + 1; i <= m; ++i) st.mfvaluesarray(i) = -1;
  if (!keep) st.topmfvaluesarray = 0;
}

void findmfnumber(int32_t domain, int32_t codomain, std::string_view neededfor, int32_t& found, int32_t& number,
                  vx::fstr /*errmes*/) {
  found = 0;
  number = 0;
  // Ascending order makes the lowest number win among duplicates, and with nummf 0 no array is
  // read.
  for (int32_t i = 1; i <= st.nummf; ++i)
    if (st.mfdomain(i) == domain && st.mfcodomain(i) == codomain && vx::same(st.mfneededforzgorkx(i), neededfor)) {
      found = 1;
      number = i;
      return;
    }
}

}  // namespace zpzgcom1
