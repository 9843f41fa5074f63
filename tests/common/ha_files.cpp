#include "ha_files.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "header_arrays/file_opening.h"
#include "header_arrays/header_listing.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/real_arrays.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/unit_pool.h"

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
  for (std::size_t k = 0; k < dims.size() && k < 7; ++k) {
    d(static_cast<int32_t>(k + 1)) = dims[k];
    n *= dims[k];
  }
  std::vector<float> v(static_cast<std::size_t>(n));
  int32_t u = 0, ok = 0;
  vx::ftext e(70), ln(70);
  vxunit("new", u, e);
  opflpn(u, path, "old", "header", ok, e);
  if (ok == 1) fgtr7c(u, header, v, d, ha::seven({}), d, 0, ln, 1, v, 1, e);
  clseq(u, "keep", e);
  vxunit("end", u, e);
  EXPECT_EQ(ok, 1) << path;
  EXPECT_FALSE(vx::isE(e)) << "reading " << header << " of " << path << ": " << vx::rtrim(e);
  return v;
}

}  // namespace vxtest
