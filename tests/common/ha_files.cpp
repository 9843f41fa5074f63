#include "ha_files.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "header_arrays/header_listing.h"
#include "header_arrays/matrix_writers.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/open_files.h"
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

}  // namespace vxtest
