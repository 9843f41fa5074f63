// Reading a Command file as the driver does, with a failure made at every
// fault point of the file layer and of the array allocations in turn
// (run_frame/fault_points.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmf_test_fixture.h"
#include "command_file/vxcm.h"
#include "command_file/zgbas1.h"
#include "fault_loop.h"
#include "run_frame/vxbas1.h"

namespace {

class CommandFileFaults : public cmftest::cmf_case {
 protected:
  // The state at the start of a run with the parameter -p1= and, when
  // newcmf is set, -newcmf=.
  void prepare(bool newcmf) {
    restart();
    param(1, "model");
    zgbas1::st.newcmfsetcommandline = newcmf ? 1 : 0;
    zgbas1::st.newcmfnamecommandline = newcmf ? "copy" : "";
  }
};

TEST_F(CommandFileFaults, EveryFaultPointOfTheRead) {
  write("run.cmf",
        "! A Command file with a parameter\n"
        "auxiliary files = <p1> ;\n"
        "log file = <p1>.log ;\n"
        "file BASE = \"base data.har\" ;\n"
        "exogenous a b\n  c ;\n"
        "method = gragg ; cpu = yes ;\n");
  for (bool newcmf : {false, true}) {
    SCOPED_TRACE(newcmf ? "with a new Command file" : "without a new Command file");
    prepare(newcmf);
    ASSERT_EQ(read_file("run.cmf"), "");
    const std::vector<std::string> good = statements();
    ASSERT_EQ(good.size(), 6u);
    EXPECT_EQ(good[0], "Auxiliary files = model ;");
    const auto files = vxtest::files_in(dir);  // with the new Command file, when there is one
    EXPECT_EQ(files.count("copy.cmf"), newcmf ? 1u : 0u);
    for (bool repeat : {false, true}) {
      prepare(newcmf);
      std::string e;
      const int64_t points = vxtest::each_fault_point(
          repeat, [&] { e = read_file("run.cmf"); },
          [&](int64_t, bool fired) {
            if (!e.empty()) {
              EXPECT_EQ(e[0], 'E') << e;
              EXPECT_GT(e.size(), 2u) << e;
            } else {
              EXPECT_EQ(statements(), good) << "a read reported as done is whole";
            }
            if (!fired) {
              EXPECT_EQ(e, "");
            }
            // The reader gives back its units itself, after an error too.
            EXPECT_EQ(vxtest::units_in_use(), 0);
            EXPECT_EQ(vxtest::files_connected(), 0);
            auto now = vxtest::files_in(dir);
            if (newcmf && !e.empty() && !now.count("copy.cmf")) now["copy.cmf"] = files.at("copy.cmf");
            EXPECT_EQ(now, files) << "the Command file is unchanged, and a new one whole or not there";
            EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0) << "an I/O failure is no internal error" << out();
            prepare(newcmf);
            EXPECT_EQ(read_file("run.cmf"), "");
            EXPECT_EQ(statements(), good);
            EXPECT_EQ(vxtest::units_in_use(), 0);
            EXPECT_EQ(vxtest::files_in(dir), files);
            prepare(newcmf);
          });
      EXPECT_GT(points, 10);
      RecordProperty(std::string(newcmf ? "newcmf_" : "") + (repeat ? "fault_points_failing_on" : "fault_points"),
                     static_cast<int>(points));
    }
  }
}

}  // namespace
