#include "sim_files.h"

#include <gtest/gtest.h>

#include <array>

#include "header_arrays/counted_records.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/record_runs.h"
#include "header_arrays/variable_lists.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/open_files.h"
#include "run_frame/unit_pool.h"

namespace vxtest {

namespace {
void put_list(int32_t u, const char* header, const ptr_list& p, vx::fstr e) {
  if (vx::isE(e)) return;
  const auto nv = static_cast<int32_t>(p.counts.size());
  const auto nl = static_cast<int32_t>(p.list.size());
  std::vector<int32_t> list = p.list;
  if (list.empty()) list.push_back(0);
  wrptr(u, header, "ha", "List", nv, nv, p.counts, nl, static_cast<int32_t>(list.size()), list, e);
}
}  // namespace

void write_shock_work_file(const std::string& path, const ptr_list& orex, const ptr_list& ornd, const ptr_list& shck,
                           const std::vector<float>& shocks, float u) {
  int32_t unit = 0, ok = 0;
  vx::ftext e(70);
  vxunit("new", unit, e);
  opflpn(unit, path, "new", "header", ok, e);
  ASSERT_EQ(ok, 1) << path;
  put_list(unit, "OREX", orex, e);
  put_list(unit, "ORND", ornd, e);
  put_list(unit, "SHCK", shck, e);
  if (!vx::isE(e)) vx::runs::write(unit, "SHOC", "TEST", e);
  std::vector<float> v = shocks;
  if (v.empty()) v.push_back(0.0f);
  if (!vx::isE(e))
    wr1r1b(unit, static_cast<int32_t>(v.size()), v, 1, static_cast<int32_t>(shocks.size()), 8000, "    ", e);
  const std::array<float, 1> uv{u};
  if (!vx::isE(e)) putrv(unit, "UVAL", uv, 1, 1, 1, 1, "Value of Harwell U parameter", e);
  vx::ftext e2(70);
  clfile(unit, "keep", e2);
  vxunit("end", unit, e2);
  EXPECT_FALSE(vx::isE(e)) << vx::rtrim(e);
  EXPECT_FALSE(vx::isE(e2)) << vx::rtrim(e2);
}

}  // namespace vxtest
