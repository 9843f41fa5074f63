/*
 * Builds small header files through the library's writers and reads them back for comparison. The
 * functions that use the library follow one path: take a unit from the pool, open the file, work
 * on it unless the open failed, then close the file and give the unit back. The expectations come
 * after that, so a failed step still reaches the close. header_records instead splits the raw
 * bytes of the file into records.
 */
#include "ha_files.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "header_arrays/file_opening.h"
#include "header_arrays/header_listing.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/real_arrays.h"
#include "recdump.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/strings.h"
#include "run_frame/unit_pool.h"
#include "vxtest.h"

namespace vxtest {

void write_int_headers(const std::string& path, const std::vector<std::string>& heads) {
  int32_t u = 0, ok = 0;
  vx::ftext e(70);
  vxunit("new", u, e);
  opflpn(u, path, "new", "header", ok, e);
  for (std::size_t k = 0; k < heads.size() && !vx::isE(e); ++k) {
    const std::vector<int32_t> v{static_cast<int32_t>(k + 1)};
    putiv(u, heads[k], v, 1, 1, 1, 1, "h", e);
  }
  clseq(u, "keep", e);
  vxunit("end", u, e);
  EXPECT_FALSE(vx::isE(e)) << "writing " << path << ": " << vx::rtrim(e);
}

std::vector<std::string> header_names(const std::string& path) {
  int32_t u = 0, ok = 0, n = 0;
  vx::ftext e(70);
  vxunit("new", u, e);
  opflpn(u, path, "old", "header", ok, e);
  vx::TextArr h(100, 40);
  // After a failed open n stays 0, so the result is an empty list and not a hundred blank names.
  // The limit passed equals the rows of h.
  if (!vx::isE(e)) lsthd2(u, 0, 100, "MMHEAD", h, n, e);
  clseq(u, "keep", e);
  vxunit("end", u, e);
  EXPECT_FALSE(vx::isE(e)) << "listing " << path << ": " << vx::rtrim(e);
  std::vector<std::string> r;
  for (int32_t k = 1; k <= n; ++k) r.emplace_back(vx::rtrim(h(k)));
  return r;
}

std::vector<float> read_reals(const std::string& path, const std::string& header, const std::vector<int32_t>& dims) {
  ha::dims7 d = ha::seven({});
  int64_t n = 1;
  // Extents past the seventh are left out of both d and n. Extents {2, 3} give n = 6.
  for (std::size_t k = 0; k < dims.size() && k < 7; ++k) {
    d(static_cast<int32_t>(k + 1)) = dims[k];
    n *= dims[k];
  }
  std::vector<float> v(static_cast<std::size_t>(n));
  int32_t u = 0, ok = 0;
  vx::ftext e(70), ln(70);
  vxunit("new", u, e);
  opflpn(u, path, "old", "header", ok, e);
  // v already has its full size and holds zeros, so a caller can index the result even when the
  // file did not open.
  if (ok == 1) fgtr7c(u, header, v, d, ha::seven({}), d, 0, ln, 1, v, 1, e);
  clseq(u, "keep", e);
  vxunit("end", u, e);
  EXPECT_EQ(ok, 1) << path;
  EXPECT_FALSE(vx::isE(e)) << "reading " << header << " of " << path << ": " << vx::rtrim(e);
  return v;
}

void write_real_headers(const std::string& path, const std::vector<real_header>& heads) {
  int32_t u = 0, ok = 0;
  vx::ftext e(70);
  vxunit("new", u, e);
  opflpn(u, path, "new", "header", ok, e);
  for (const real_header& h : heads) {
    if (vx::isE(e)) break;
    ha::dims7 d = ha::seven({});
    for (std::size_t k = 0; k < h.dims.size() && k < 7; ++k) d(static_cast<int32_t>(k + 1)) = h.dims[k];
    if (h.sparse) {
      std::vector<ha::sparse_pair> pairs;
      for (const auto& [pos, val] : h.values) pairs.push_back({pos, val});
      put7rpairs(u, h.name, pairs, d, h.re ? 1 : 0, ha::setinfo{}, "h", 0, e);
    } else {
      std::vector<float> v(static_cast<std::size_t>(ha::product(d)));
      // Positions count from 1: with extents 2 x 3, position 4 is element (2,2) and lands in v[3].
      // A position of 0 or past the last element makes at() throw, where plain indexing would
      // write outside v.
      for (const auto& [pos, val] : h.values) v.at(static_cast<std::size_t>(pos - 1)) = val;
      put7rfull(u, h.name, v, d, ha::seven({}), d, h.re ? 1 : 0, ha::setinfo{}, "h", 0, e);
    }
  }
  clseq(u, "keep", e);
  vxunit("end", u, e);
  EXPECT_FALSE(vx::isE(e)) << "writing " << path << ": " << vx::rtrim(e);
}

std::vector<std::string> header_records(const std::string& path, const std::string& header) {
  const std::vector<std::string> all = recdump::split(read_file(path));
  const auto is_header = [](const std::string& r) { return r.size() == 4 && r != "    "; };
  std::vector<std::string> r;
  for (std::size_t k = 0; k < all.size(); ++k) {
    // The name is padded to four characters, so "AB" finds the record "AB  ".
    if (all[k] != vx::padded(header, 4)) continue;
    r.push_back(all[k]);
    // The inner loop moves the same k on, and the break after it ends the search: a later header
    // of the same name is not added.
    for (++k; k < all.size() && !is_header(all[k]); ++k) r.push_back(all[k]);
    break;
  }
  return r;
}

}  // namespace vxtest
