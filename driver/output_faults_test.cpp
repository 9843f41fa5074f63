// The output-file set-up with a failure made at every fault point of the
// file layer and of the array allocations in turn: a run with a CVL file and
// a Display file, and a simulation with its files.
#include <gtest/gtest.h>

#include <string>

#include "driver/output_files.h"
#include "driver/output_test_fixture.h"
#include "fault_loop.h"

namespace {

class OutputFaults : public ondftest::ondf_case {
 protected:
  // A fresh run with the Command file read, the fault countdown held
  // meanwhile.
  void prepare_run(const char* cmf, bool simulation) {
    const int64_t countdown = vxfault::st.countdown;
    const bool repeat = vxfault::st.repeat;
    again();
    run.displays = 1;
    run.eqform = run.simulation = run.simcapable = simulation ? 1 : 0;
    ASSERT_EQ(read(cmf), "");
    term.clear();
    vxfault::st.countdown = countdown;
    vxfault::st.repeat = repeat;
    vxfault::st.fired = 0;
  }

  void every_point(const char* cmf, bool simulation) {
    for (bool repeat : {false, true}) {
      SCOPED_TRACE(repeat ? "every fault point from the n-th" : "the n-th fault point");
      const int64_t points = vxtest::each_fault_point(
          repeat,
          [&] {
            prepare_run(cmf, simulation);
            vx::settle_run_names(run.files, e);
            zgondf(run, names, e);
          },
          [&](int64_t, bool fired) {
            const std::string got = err();
            if (!got.empty()) {
              EXPECT_EQ(got[0], 'E') << got;
            }
            if (!fired) {
              EXPECT_EQ(got, "") << out();
            }
            // The same run goes through right after.
            prepare_run(cmf, simulation);
            vx::settle_run_names(run.files, e);
            zgondf(run, names, e);
            EXPECT_EQ(err(), "") << out();
            EXPECT_EQ(zgbas1::st.assertfailopen, 1);
          });
      EXPECT_GT(points, 10);
    }
  }
};

TEST_F(OutputFaults, RunWithCvlAndDisplayFiles) { every_point("CVL file = yes ;\n", false); }

TEST_F(OutputFaults, Simulation) {
  every_point(
      "automatic accuracy = yes ;\nequations file = eq ;\nUDC file = yes ;\nAVC file = yes ;\n"
      "extrapolation accuracy file = yes ;\n",
      true);
}

}  // namespace
