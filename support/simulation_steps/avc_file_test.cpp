#include "simulation_steps/avc_file.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "avc_fixture.h"
#include "coef_value_fixture.h"
#include "fault_loop.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/real_arrays.h"
#include "model_tables/kxinc1.h"
#include "model_tables/pass_state.h"
#include "model_tables/psimmod1.h"
#include "run_frame/close_files.h"
#include "run_frame/open_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "simulation_steps/coef_value_files.h"
#include "vxtest.h"

namespace {

using cvfiles::all_top;

using avcfile::avc_file;

TEST_F(avc_file, AveragesOfTheSlcAndUdcValues) {
  write_files(6);
  vxseha("on", e);
  term.clear();
  const int32_t units = vxtest::units_in_use(), files = vxtest::files_connected();
  zgwavc("run.udc", avc, "run.slc", 6, e);
  ASSERT_EQ(err(), "");
  // The AVC file closed, and the SLC and UDC files read on units of their
  // own closed again.
  EXPECT_EQ(vxtest::files_connected(), files - 1);
  EXPECT_TRUE(printed("(Writing Average values of all Coefficients to AVC file.)")) << out();
  EXPECT_FALSE(vxfiles::connected(avc));
  EXPECT_EQ(vxtest::units_in_use(), units);
  EXPECT_EQ(report(), "SLC file = run.slc\nUDC file = run.udc\nAVC file = run.avc\n");
  vx::ftext echo(5);
  vxeha(echo, e);
  EXPECT_EQ(vxtest::trimmed(echo), "on");
  // Not the post-simulation coefficient, nor the one not calculated.
  EXPECT_EQ(headers("run.avc"), all_top + " 0001 0002 0003 0006");
  release_avc();

  std::string ln, sets;
  EXPECT_EQ(reals("0001", {2}, ln, sets), (std::vector<float>{3, 3}));
  EXPECT_EQ(sets, "COM ");
  // Averaged element by element, in the order of the set sizes although
  // the upper bounds are larger.
  EXPECT_EQ(reals("0006", {2, 3}, ln, sets), (std::vector<float>{6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(sets, "COM IND ");
  EXPECT_EQ(ln, "ABC" + std::string(9, ' ') + "  (Average values)" + std::string(40, ' '));
  // Integer coefficients as on the SLC file; one of three arguments stays
  // the real array the SLC file holds.
  EXPECT_EQ(ints("0002", 2, 3), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(reals("0003", {2, 3, 2}, ln, sets), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(sets, "COM IND REG ");
}

TEST_F(avc_file, OnlyCoefficientsUpToNucs) {
  write_files(2);
  zgwavc("run.udc", avc, "run.slc", 2, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(headers("run.avc"), all_top + " 0001 0002");
  release_avc();
}

TEST_F(avc_file, Refusals) {
  struct {
    const char* what;
    const char* remove;  // a file deleted before the call
    int32_t ssz1;        // the size of COM when the AVC file is written
    const char* cstp1;
    const char* message;
    bool box;
  } cases[] = {
      {"no SLC file", "run.slc", 2, "r", "E-Unable to reopen SLC file", false},
      {"no UDC file", "run.udc", 2, "r", "E-Unable to reopen UDC file", false},
      {"sizes differ", "", 1, "r", "E-RDSZ() and N() differ", true},
      {"unknown type", "", 2, "x", "E-Unexpected CSTP: x", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clean();
    vxbas1::st.vxinternalerroroccurred = 0;
    write_files(6);
    if (*c.remove) std::filesystem::remove(c.remove);
    kxinc5::st.ssz(1) = c.ssz1;
    kxinc1::st.cstp(1).set(c.cstp1);
    const int32_t units = vxtest::units_in_use();
    zgwavc("run.udc", avc, "run.slc", 6, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.box ? 1 : 0);
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGWAVC)"));
    // The files read are closed and their units given back.
    EXPECT_EQ(vxtest::units_in_use(), units);
    kxinc5::st.ssz(1) = 2;
    kxinc1::st.cstp(1).set("r");
    release_avc();
    for (const char* f : {"run.slc", "run.udc", "run.avc"}) std::filesystem::remove(f);
  }
}

TEST_F(avc_file, AverageThatOverflows) {
  write_files(6, 3e38f, 3e38f);
  zgwavc("run.udc", avc, "run.slc", 6, e);
  EXPECT_EQ(err(), "E-Arithmetic problem encountered during routine ZGWAVC");
  EXPECT_TRUE(printed("The problem occurred while extrapolating")) << out();
  EXPECT_TRUE(printed("to find updated values of coefficient \"PRICE\".")) << out();
  // The file is complete and closed all the same.
  EXPECT_FALSE(vxfiles::connected(avc));
  EXPECT_EQ(headers("run.avc"), all_top + " 0001 0002 0003 0006");
  release_avc();
}

}  // namespace
