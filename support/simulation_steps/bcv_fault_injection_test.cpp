// The average coefficient values file and the Update Work file with a fault
// at every fault point in turn: each call fails with an error in ERRMES or
// does the whole work; the files read are unchanged, and after the
// caller's clean-up no file is left open and no unit taken.
#include <filesystem>
#include <string>

#include "avc_fixture.h"
#include "fault_loop.h"
#include "header_arrays/file_opening.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "simulation_steps/avc_file.h"
#include "simulation_steps/bcv_files.h"

namespace {

struct AvcFaults : avcfile::avc_file {};

TEST_F(AvcFaults, AvcValuesWholeOrAnError) {
  write_files(6);
  release_avc();
  std::filesystem::remove("run.avc");
  const auto inputs = vxtest::files_in(".");
  // The Report file stays open.
  const int32_t units = vxtest::units_in_use(), connected = vxtest::files_connected();
  int32_t u = 0;
  vxtest::each_fault_point(
      false,
      [&] {
        e.fill();
        u = 0;
        int32_t ok = 0;
        vxunit("new", u, e);
        if (!vx::isE(e)) opflpn(u, "run.avc", "new", "header", ok, e);
        if (!vx::isE(e) && ok) zgwavc("run.udc", u, "run.slc", 6, e);
        if (!vx::isE(e) && !ok) e = "E-not opened";
      },
      [&](int64_t, bool fired) {
        // The driver's clean-up of the AVC file.
        vx::ftext e2(70);
        if (u != 0 && vxfiles::connected(u)) clseq(u, "keep", e2);
        if (u != 0) vxunit("end", u, e2);
        EXPECT_EQ(vxtest::units_in_use(), units);
        EXPECT_EQ(vxtest::files_connected(), connected);
        if (!vx::isE(e))
          EXPECT_EQ(headers("run.avc"), "0001 0002 0003 0006");
        else
          EXPECT_TRUE(fired) << err();
        auto now = vxtest::files_in(".");
        now.erase("run.avc");
        EXPECT_EQ(now, inputs);
        std::filesystem::remove("run.avc");
      });
}

struct UpdateWorkFaults : cvfiles::coef_value_files {};

TEST_F(UpdateWorkFaults, ValuesBackOrAnError) {
  const auto before = store;
  const int32_t units = vxtest::units_in_use();
  int32_t u = 0, uw = 0;
  vxtest::each_fault_point(
      false,
      [&] {
        e.fill();
        store = before;
        u = 0;
        uw = 0;
        vxunit("new", u, e);
        if (!vx::isE(e)) zgrwcv("zg", "w", "u", u, "run.uw", 1, 0, 0, uw, 0, e);
        if (!vx::isE(e)) {
          for (auto& [k, v] : store.reals) std::fill(v.begin(), v.end(), 0.0f);
          for (auto& [k, v] : store.ints) std::fill(v.begin(), v.end(), 0);
          zgrwcv("zg", "r", "u", u, "run.uw", 1, 0, 0, uw, 0, e);
        }
      },
      [&](int64_t, bool fired) {
        if (!vx::isE(e)) {
          EXPECT_EQ(uw, 0);
          EXPECT_EQ(store.reals[1], before.reals.at(1));
          EXPECT_EQ(store.ints[3], before.ints.at(3));
        } else {
          EXPECT_TRUE(fired) << err();
        }
        // The driver's clean-up of the Update Work file.
        vx::ftext e2(70);
        if (u != 0 && vxfiles::connected(u)) clseq(u, "delete", e2);
        if (u != 0) vxunit("end", u, e2);
        std::filesystem::remove("run.uw");
        EXPECT_EQ(vxtest::units_in_use(), units);
        EXPECT_EQ(vxtest::files_connected(), 0);
      });
}

}  // namespace
