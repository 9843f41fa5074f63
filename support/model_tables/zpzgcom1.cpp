#include "model_tables/zpzgcom1.h"

#include <vector>

#include "model_tables/family_alloc.h"
#include "run_frame/errors.h"

namespace zpzgcom1 {

void reset() {
  nummf = mmnmf = 0;
  mfdomain.deallocate();
  mfcodomain.deallocate();
  mfneededforzgorkx.deallocate();
  mfneededhere.deallocate();
  mfpostsim.deallocate();
  mfvalueschecked.deallocate();
  mfskippos.deallocate();
  dimmfvaluesarray = topmfvaluesarray = 0;
  mfvaluesarray.deallocate();
  mfalldonefstpas = haveconvertediinstosums = 0;
}

namespace {

// The six per-mapping arrays as one group.
std::vector<vxfam::slot> mapping_group() {
  return {vxfam::I(mfdomain),        vxfam::I(mfcodomain),   vxfam::T(mfneededforzgorkx, 1),
          vxfam::T(mfneededhere, 1), vxfam::T(mfpostsim, 1), vxfam::T(mfvalueschecked, 1)};
}

}  // namespace

void zpalmf(std::string_view action, int32_t n, int32_t /*nmin*/, vx::fstr errmes) {
  const std::string_view a = vxfam::letter(action);
  if (a != "p" && n <= mmnmf) return;
  if (a != "p" && a != "d" && a != "dnc") {
    vx::interr(errmes, "E-Unexpected ACTION", "ZPALMF");
    return;
  }
  // Entries kept by "d".
  const int32_t keep = a == "d" ? mmnmf : 0;
  vx::Arr1<int32_t> dom, cod;
  vx::TextArr need, here, post, checked;
  if (keep > 0) {
    dom = mfdomain;
    cod = mfcodomain;
    need = mfneededforzgorkx;
    here = mfneededhere;
    post = mfpostsim;
    checked = mfvalueschecked;
  }
  mmnmf = n;
  if (!vxfam::group(a != "p", n, mapping_group(), "ZPALMF", errmes)) return;
  for (int32_t i = 1; i <= keep && i <= n; ++i) {
    mfdomain(i) = dom(i);
    mfcodomain(i) = cod(i);
    mfneededforzgorkx(i).set(need(i));
    mfneededhere(i).set(here(i));
    mfpostsim(i).set(post(i));
    mfvalueschecked(i).set(checked(i));
  }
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
  if (!vxfam::group(a == "d", mmnmf, {vxfam::I(mfskippos)}, "ZGALLMF", errmes)) return;
  mfskippos.fill(-1);
}

void zgallmfval(std::string_view action, int32_t n, vx::fstr errmes) {
  const std::string_view a = vxfam::letter(action);
  if (a != "p" && a != "d") {
    vx::interr(errmes, "E-Unexpected ACTION", "ZGALLMFVAL");
    return;
  }
  const bool keep = a == "d";
  // The values in use, saved around "d".
  std::vector<int32_t> saved;
  if (keep) {
    if (!mfvaluesarray.allocated()) {
      vxderr(1, errmes);
      peretm("ZGALLMFVAL", errmes);
      return;
    }
    const int64_t top = topmfvaluesarray < mfvaluesarray.size() ? topmfvaluesarray : mfvaluesarray.size();
    for (int64_t i = 1; i <= top; ++i) saved.push_back(mfvaluesarray(i));
  }
  const int32_t m = n < 1 ? 1 : n;
  if (keep && m < static_cast<int64_t>(saved.size())) {
    vx::interr(errmes, "E-Unexpected N below TOPMFVALUESARRAY", "ZGALLMFVAL");
    return;
  }
  dimmfvaluesarray = m;
  if (!vxfam::group(keep, m, {vxfam::I(mfvaluesarray)}, "ZGALLMFVAL", errmes)) return;
  mfvaluesarray.fill(-1);
  if (keep) {
    for (std::size_t i = 0; i < saved.size(); ++i) mfvaluesarray(static_cast<int64_t>(i) + 1) = saved[i];
  } else {
    topmfvaluesarray = 0;
  }
}

}  // namespace zpzgcom1
