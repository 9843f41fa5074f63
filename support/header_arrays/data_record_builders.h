// Test builders of the data records of real arrays, made field by field with
// the independent record writer (no code shared with the production writers).
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "header_arrays/ha_format.h"
#include "recdump.h"

namespace hatest {

// "FULL": the first record (records left, NDIM, the extents), then pairs of
// an extents record and a values record.
inline std::string first(int32_t nrec, const ha::dims7& f, int32_t ndim = 7) {
  recdump::rec r;
  r.t("    ").i(nrec).i(ndim);
  for (int k = 1; k <= std::min(ndim, 7); ++k) r.i(f(k));
  return r;
}
inline std::string extents(int32_t nrec, std::initializer_list<std::pair<int32_t, int32_t>> se) {
  recdump::rec r;
  r.t("    ").i(nrec);
  int n = 0;
  for (auto [s, e] : se) {
    r.i(s).i(e);
    ++n;
  }
  for (; n < 7; ++n) r.i(1).i(1);
  return r;
}
inline std::string values(int32_t nrec, const std::vector<float>& v) {
  recdump::rec r;
  r.t("    ").i(nrec);
  for (float x : v) r.r(x);
  return r;
}

// "SPSE": the head record and one record of pairs.
inline std::string head(int32_t nnz, int32_t ikind = 4, int32_t rkind = 4) {
  return recdump::rec().t("    ").i(nnz).i(ikind).i(rkind).t(std::string(80, ' '));
}
inline std::string pairs(int32_t left, int32_t total, const std::vector<int32_t>& pos, const std::vector<float>& val) {
  recdump::rec r;
  r.t("    ").i(left).i(total).i(static_cast<int32_t>(pos.size()));
  for (int32_t p : pos) r.i(p);
  for (float x : val) r.r(x);
  return r;
}

// A record that stands after the data, to show where reading stopped.
inline const std::string marker = recdump::rec().t("NEXT");

}  // namespace hatest
