#include "sim_files.h"

#include <gtest/gtest.h>

#include <array>

#include "header_arrays/counted_records.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/model_records.h"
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

void write_base_solution(const std::string& path, const base_solution& b) {
  int32_t unit = 0, ok = 0;
  vx::ftext e(70);
  vxunit("new", unit, e);
  opflpn(unit, path, "new", "header", ok, e);
  ASSERT_EQ(ok, 1) << path;
  const auto nvc = static_cast<int32_t>(b.names.size());
  const auto nb = static_cast<int32_t>(b.cbnames.size());
  vx::TextArr names(nvc, 15), status(nvc, 1), cbnames(nb, 15);
  for (int32_t k = 1; k <= nvc; ++k) {
    names(k).set(b.names[static_cast<std::size_t>(k - 1)]);
    status(k).set(b.status[static_cast<std::size_t>(k - 1)]);
  }
  for (int32_t j = 1; j <= nb; ++j) cbnames(j).set(b.cbnames[static_cast<std::size_t>(j - 1)]);
  vxflwt("wr", unit, vx::ftext(2, "ha"), e);
  if (!vx::isE(e)) putcv(unit, "VCNM", names, nvc, 1, nvc, 15, "Names", e);
  if (!vx::isE(e)) putcv(unit, "VCS0", status, nvc, 1, nvc, 1, "Statuses", e);
  if (!vx::isE(e)) wmodel(unit, "ha", "BASEMOD", 1, "The base closure", e);
  if (!vx::isE(e)) wrvars(unit, "ha", "b", nb, nb, cbnames, b.cbncomp, e);
  put_list(unit, "OREX", b.orex, e);
  put_list(unit, "SHCK", b.shck, e);
  std::vector<float> v = b.shocks;
  if (v.empty()) v.push_back(0.0f);
  if (!vx::isE(e) && !b.shocks.empty())
    putrv(unit, "SHOC", v, static_cast<int32_t>(v.size()), 1, static_cast<int32_t>(b.shocks.size()), 1,
          "Shock values (nonzero ones only)", e);
  vx::ftext e2(70);
  clfile(unit, "keep", e2);
  vxunit("end", unit, e2);
  EXPECT_FALSE(vx::isE(e)) << vx::rtrim(e);
  EXPECT_FALSE(vx::isE(e2)) << vx::rtrim(e2);
}

}  // namespace vxtest
