#include "models/common/table_store.h"

#include <algorithm>
#include <cmath>

#include "model_tables/kxinc5.h"
#include "model_tables/zgcvsiz.h"
#include "model_tables/zgincf.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"

namespace vx {

namespace {

// The fill value of zgincf for an integer array: truncated toward zero and
// held within the integers.
int32_t integer_fill(float v) {
  if (std::isnan(v)) return 0;
  const double t = std::trunc(static_cast<double>(v));
  return static_cast<int32_t>(std::clamp(t, double{INT32_MIN}, double{INT32_MAX}));
}

// The name of set S as the tables hold it (blank when there is none).
std::string_view set_name(int32_t s) {
  const vx::TextArr& stnm = kxinc5::st.stnm;
  return s >= 1 && s <= stnm.size() ? stnm(s) : std::string_view{};
}

}  // namespace

std::string_view table_store::trace(std::string_view name) const {
  if (names_ == trace_names::short_names) return name;
  if (name == "SSAL1C") return "SSAL1C    ";
  if (name == "SSCTP") return "SSCTP     ";
  return name;
}

void table_store::ssal1c(int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
  const std::string_view name = trace("SSAL1C");
  // The size routine checks the number, the signs of the set sizes and that
  // the number of values can be held; its result is not needed here.
  int32_t n = 0;
  zgcvsiz("cs", csno, n, errmes);
  if (vx::passup(errmes, name)) return;
  if (csno < 1 || csno > count()) return vx::interr(errmes, "E-Unexpected CSNO", name);

  const coef_shape& s = shape(csno);
  std::array<int32_t, 7> ext{};
  int64_t total = 1;
  for (int32_t d = 0; d < s.rank; ++d) {
    const coef_dim& dim = s.dims[static_cast<std::size_t>(d)];
    if (dim.set < 1 || dim.set > mmnst || dim.set > ssz.size())
      return vx::interr(errmes, "E-Unexpected set of argument", name);
    const int32_t size = ssz(dim.set);
    // The formulas loop and stride by the current set sizes, so a set whose
    // extent is built into the program must have exactly that size.
    if (dim.fixed != 0 && size != dim.fixed) {
      vxto2("\\n \\%\\% Set '%t' has %i elements,", " but this program is built for %i elements.", set_name(dim.set),
            " ", size, dim.fixed, errmes);
      if (vx::passup(errmes, name)) return;
      return vx::fail(errmes, "E-Set size not as built into program", name);
    }
    ext[static_cast<std::size_t>(d)] = dim.fixed != 0 ? dim.fixed : size;
    total *= std::max(ext[static_cast<std::size_t>(d)], 0);
  }

  array& a = arrays_[static_cast<std::size_t>(csno - 1)];
  // A second allocation fails like one without memory (status 5014) but
  // leaves the array and its values as they are.
  int32_t status = 5014;
  if (!a.allocated) {
    // New arrays hold zeros, or the "initialise coefficients" value where
    // one is set: values never computed must not reach output files as
    // leftovers of earlier use of the memory.  The array is filled once,
    // as it is allocated.
    const bool fill = zgincf::st.flag != 0;
    const int failed = s.type == 'i' ? a.i.allocate(total, fill ? integer_fill(zgincf::st.value) : 0)
                                     : a.r.allocate(total, fill ? zgincf::st.value : 0.0f);
    if (!failed) status = 0;
  }
  if (status != 0) {
    vxaerr(status, errmes);
    peretm(name, errmes);
    return;
  }
  a.allocated = true;
  a.extents = ext;
}

void table_store::ssalac(int32_t numcs, const vx::TextArr& cspostsim, int32_t mmnst, const vx::Arr1<int32_t>& ssz,
                         vx::fstr errmes) {
  constexpr std::string_view name = "SSALAC";
  for (int32_t k = 1; k <= numcs; ++k) {
    if (k > cspostsim.size()) return vx::interr(errmes, "E-Unexpected CSPOSTSIM", name);
    if (vx::rtrim(cspostsim(k)) != "n") continue;
    ssal1c(k, mmnst, ssz, errmes);
    if (vx::passup(errmes, name)) return;
  }
}

void table_store::ssdaac(vx::fstr) {
  for (array& a : arrays_) a = array{};
}

void table_store::ssctp(int32_t csno, vx::store_outputs& out, vx::fstr errmes) {
  out.clear();
  if (csno < 1 || csno > count()) return vx::fail(errmes, "E-Unexpected CSNO", trace("SSCTP"));
  array& a = arrays_[static_cast<std::size_t>(csno - 1)];
  if (!a.allocated) return;
  const coef_shape& s = shape(csno);
  // A coefficient without arguments is seen as one value.
  const int32_t rank = std::max(s.rank, 1);
  std::array<int32_t, 7> ext = a.extents;
  if (s.rank == 0) ext[0] = 1;
  const std::span<const int32_t> e(ext.data(), static_cast<std::size_t>(rank));
  if (s.type == 'i')
    out.integer(rank).associate(a.i.data(), rank, e);
  else
    out.real(rank).associate(a.r.data(), rank, e);
}

}  // namespace vx
