// The coefficient-value files written with a fault at every fault point in
// turn: each call fails with an error in ERRMES or writes the whole file,
// and after the caller's clean-up no file is left open and no unit taken.
#include <string>

#include "coef_value_fixture.h"
#include "fault_loop.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "simulation_steps/coef_value_files.h"

namespace {

struct CoefValueFaults : cvfiles::coef_value_files {};

TEST_F(CoefValueFaults, CvlFileWholeOrAnError) {
  const int32_t units = vxtest::units_in_use();
  int32_t u = 0;
  const std::string whole = cvfiles::all_top + " 0001 0002 0003";
  vxtest::each_fault_point(
      false,
      [&] {
        e.fill();
        u = new_file("out.cvl");
        zgslc1::st.unit() = u;
        if (!vx::isE(e)) zgwacv("zg", "all", "slc", 0, " ", 0, 1, 3, 0, 1, 0, 1, 0, e);
      },
      [&](int64_t, bool fired) {
        if (!vx::isE(e)) {
          EXPECT_EQ(vxtest::units_in_use(), units);
          EXPECT_EQ(headers("out.cvl"), whole);
          return;
        }
        EXPECT_TRUE(fired);
        // The driver's clean-up of the CVL file.
        vx::ftext e2(70);
        if (vxfiles::connected(u)) clseq(u, "keep", e2);
        vxunit("end", u, e2);
        EXPECT_EQ(vxtest::units_in_use(), units);
        EXPECT_EQ(vxtest::files_connected(), 0);
      });
}

TEST_F(CoefValueFaults, TemporaryUdcFileWholeOrNone) {
  const int32_t units = vxtest::units_in_use();
  vxtest::each_fault_point(
      false,
      [&] {
        e.fill();
        zgwacv("zg", "all", "udctmp", 0, "run.udc", 0, 1, 3, 0, 0, 0, 0, 0, e);
      },
      [&](int64_t, bool fired) {
        // The call cleans up after itself: an incomplete file is deleted.
        EXPECT_EQ(vxtest::units_in_use(), units);
        EXPECT_EQ(vxtest::files_connected(), 0);
        if (!vx::isE(e)) {
          EXPECT_EQ(headers("run.uc5"), "0001 0002 0003");
        } else {
          EXPECT_TRUE(fired);
          EXPECT_EQ(headers("run.uc5"), "(none)") << err();
        }
      });
}

}  // namespace
