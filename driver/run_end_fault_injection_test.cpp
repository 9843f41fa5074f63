// The closing of the run's files with a failure made at every fault point
// of the file layer in turn (run_frame/fault_points.h).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "driver/close_run_files.h"
#include "driver/run_blocks.h"
#include "fault_loop.h"
#include "model_tables/zgmemwf.h"
#include "run_frame/open_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

namespace fs = std::filesystem;

class CloseFaults : public vxtest::in_temp_dir {
 protected:
  // A run at its end with a Display file, an RDT file, a PWK work file and
  // a condensation work file, the countdown held meanwhile.
  void prepare() {
    const int64_t countdown = vxfault::st.countdown;
    const bool repeat = vxfault::st.repeat;
    vxfault::disarm();
    fresh::SetUp();
    clean();
    for (const auto& f : fs::directory_iterator(dir)) fs::remove(f.path());
    open_flagged("run.dis", zglg1::display, zgun1::display);
    open_flagged("run.pwk", zglg1::pwk, zgun1::pwk);
    rdti::st.unit = open_new("run.rdt");
    rdti::st.open = 1;
    std::ofstream("run.cdk") << "x\n";
    zgmemwf::st.cdkfile = "run.cdk";
    zgmemwf::st.iscndwkfil = 1;
    vxbas1::st.cmdfil = "run.cmf";
    vxfault::st.countdown = countdown;
    vxfault::st.repeat = repeat;
    vxfault::st.fired = 0;
  }
  void close_all() {
    const std::array<int32_t, 3> mstsl{1, 0, 0};
    zgcmf(0, 0, 0, 1, "johansen", rdti::st.unit, rdti::st.open, 0, 0, 1, 1, mstsl, 0, 0, e);
  }
  static int32_t open_new(const std::string& name) { return vxtest::open_new_text(name); }
  static void open_flagged(const std::string& name, int32_t flag, int32_t word) {
    zgun1::st.w(word) = open_new(name);
    zglg1::st.w(flag) = 1;
  }
};

TEST_F(CloseFaults, EveryFaultPointOfTheClosing) {
  for (bool repeat : {false, true}) {
    SCOPED_TRACE(repeat ? "every fault point from the n-th" : "the n-th fault point");
    const int64_t points = vxtest::each_fault_point(
        repeat,
        [&] {
          prepare();
          close_all();
        },
        [&](int64_t, bool fired) {
          const std::string got = err();
          if (!got.empty()) {
            EXPECT_EQ(got[0], 'E') << got;
          }
          if (!fired) {
            EXPECT_EQ(got, "");
          }
          // Every file was dealt with, whatever failed; the Display file
          // stays.
          for (int32_t w = 1; w <= zglg1::nflags; ++w) EXPECT_EQ(zglg1::st.w(w), 0) << w;
          EXPECT_EQ(rdti::st.open, 0);
          EXPECT_TRUE(fs::exists("run.dis"));
          if (got.empty()) {
            EXPECT_FALSE(fs::exists("run.pwk"));
            EXPECT_FALSE(fs::exists("run.rdt"));
          }
          // The condensation work file goes only when it could be opened;
          // its flag says whether it is still there.
          EXPECT_EQ(fs::exists("run.cdk"), zgmemwf::st.iscndwkfil == 1);
          // The same closing goes through right after.
          prepare();
          close_all();
          EXPECT_EQ(err(), "") << out();
          EXPECT_EQ(vxtest::files_connected(), 0);
        });
    EXPECT_GT(points, 3);
  }
}

}  // namespace
