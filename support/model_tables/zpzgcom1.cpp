#include "model_tables/zpzgcom1.h"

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

void zpalmf(std::string_view action, int32_t n, int32_t /*nmin*/, vx::fstr errmes) {
  const std::string_view a = vxfam::letter(action);
  if (a != "p" && n <= st.mmnmf) return;
  if (a != "p" && a != "d" && a != "dnc") {
    vx::interr(errmes, "E-Unexpected ACTION", "ZPALMF");
    return;
  }
  // Entries kept by "d".
  const int32_t keep = a == "d" ? st.mmnmf : 0;
  vx::Arr1<int32_t> dom, cod;
  vx::TextArr need, here, post, checked;
  if (keep > 0) {
    dom = st.mfdomain;
    cod = st.mfcodomain;
    need = st.mfneededforzgorkx;
    here = st.mfneededhere;
    post = st.mfpostsim;
    checked = st.mfvalueschecked;
  }
  st.mmnmf = n;
  if (!vxfam::group(a != "p", n, mapping_group(), "ZPALMF", errmes)) return;
  for (int32_t i = 1; i <= keep && i <= n; ++i) {
    st.mfdomain(i) = dom(i);
    st.mfcodomain(i) = cod(i);
    st.mfneededforzgorkx(i).set(need(i));
    st.mfneededhere(i).set(here(i));
    st.mfpostsim(i).set(post(i));
    st.mfvalueschecked(i).set(checked(i));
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
  if (!vxfam::group(a == "d", st.mmnmf, {vxfam::I(st.mfskippos)}, "ZGALLMF", errmes)) return;
  st.mfskippos.fill(-1);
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
    if (!st.mfvaluesarray.allocated()) {
      vxderr(1, errmes);
      peretm("ZGALLMFVAL", errmes);
      return;
    }
    const int64_t top = st.topmfvaluesarray < st.mfvaluesarray.size() ? st.topmfvaluesarray : st.mfvaluesarray.size();
    for (int64_t i = 1; i <= top; ++i) saved.push_back(st.mfvaluesarray(i));
  }
  const int32_t m = n < 1 ? 1 : n;
  if (keep && m < static_cast<int64_t>(saved.size())) {
    vx::interr(errmes, "E-Unexpected N below TOPMFVALUESARRAY", "ZGALLMFVAL");
    return;
  }
  st.dimmfvaluesarray = m;
  if (!vxfam::group(keep, m, {vxfam::I(st.mfvaluesarray)}, "ZGALLMFVAL", errmes)) return;
  st.mfvaluesarray.fill(-1);
  if (keep) {
    for (std::size_t i = 0; i < saved.size(); ++i) st.mfvaluesarray(static_cast<int64_t>(i) + 1) = saved[i];
  } else {
    st.topmfvaluesarray = 0;
  }
}

}  // namespace zpzgcom1
