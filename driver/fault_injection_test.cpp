// The general option statements with a log file, with a failure made at
// every fault point of the file layer and of the array allocations in turn
// (run_frame/fault_points.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/general_options.h"
#include "driver/option_test_fixture.h"
#include "fault_loop.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/vxrun.h"

namespace {

class DriverFaults : public opttest::options_case {
 protected:
  // A run at the general options: the temporary log open and the Command file
  // read, with the fault countdown held meanwhile.
  void prepare() {
    const int64_t countdown = vxfault::st.countdown;
    const bool repeat = vxfault::st.repeat;
    fresh_case();
    // The temporary logs that failed runs left behind.
    for (const auto& f : std::filesystem::directory_iterator(dir))
      if (f.path().filename().string().rfind("vxxx", 0) == 0) std::filesystem::remove(f.path());
    vxtlog("A BANNER", e);
    ASSERT_EQ(err(), "");
    ASSERT_EQ(read_file("run.cmf"), "");
    term.clear();
    vxfault::st.countdown = countdown;
    vxfault::st.repeat = repeat;
    vxfault::st.fired = 0;
  }
  void options() {
    vx::run_names files;
    vx::settle_run_names(files, e);
    zgopcf("zg", "A BANNER", vxcm::st.mmcmch, vxcm::st.cmch, vxcm::st.mmcm, vxcm::st.cmst, vxcm::st.cmen, vxcm::st.ncm,
           files, e);
  }
};

TEST_F(DriverFaults, EveryFaultPointOfTheLogFileAndOptions) {
  write("run.cmf", "log file = yes ;\nshare_memory yes ;\nduplicate headers = warn ;\nCPU = yes ;\n");
  for (bool repeat : {false, true}) {
    SCOPED_TRACE(repeat ? "every fault point from the n-th" : "the n-th fault point");
    const int64_t points = vxtest::each_fault_point(
        repeat,
        [&] {
          prepare();
          options();
        },
        [&](int64_t, bool fired) {
          const std::string got = err();
          if (!got.empty()) {
            EXPECT_EQ(got[0], 'E') << got;
          } else {
            EXPECT_EQ(zgdrv::st.templog, 0);
            EXPECT_EQ(zgpf1::st.cputimes(), 1);
          }
          if (!fired) {
            EXPECT_EQ(got, "");
          }
          // The same run goes through right after.
          prepare();
          options();
          EXPECT_EQ(err(), "") << out();
          vxto(" The last line.", e);
          const std::string log = vxtest::read_file("run.log");
          EXPECT_NE(log.find("This VORANEX log file was created"), std::string::npos);
          EXPECT_NE(log.find("The last line."), std::string::npos);
        });
    EXPECT_GT(points, 3);
  }
}

}  // namespace
