#include "simulation_steps/avc_file.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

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

// The model of the coefficient-value files with a sixth coefficient, ABC,
// real over COM x IND; every set's upper bound is above its size.  The SLC,
// UDC and AVC files are written as the driver writes them when post-
// simulation pass 3 is not done, the SLC file with the pre-simulation
// values and the UDC file with the values after.
class avc_file : public cvfiles::coef_value_files {
 protected:
  void SetUp() override {
    cvfiles::coef_value_files::SetUp();
    kxinc1::reset();
    layout::coefficients({{"PRICE", "r", {1}},
                          {"NUMS", "i", {1, 2}},
                          {"CUBE", "i", {1, 2, 3}},
                          {"POSTC", "r", {2}, "y"},
                          {"SKIP", "r", {1}},
                          {"ABC", "r", {1, 2}}});
    auto& c = kxinc1::st;
    for (int32_t i = 1; i <= 6; ++i) {
      c.cslb(i).set("Label");
      c.cscalc(i).set(i == 5 ? "n" : "y");
    }
    vx::ftext e2(70);
    kxinc1::allrd(1, e2);
    c.numrd = 1;
    c.rdtxor(1).set("c");
    c.rdlnm(1).set("Read one");
    vxbas1::st.arithmeticproblemfatal = 1;
    psimmod1::st.dopostsimpass1 = 1;
    psimmod1::st.dopostsimpass3 = 0;
  }

  // Writes the three files; ABC holds 1..6 before and 11..16 after, PRICE
  // PRE before and POST after; the integer coefficients change too.
  void write_files(int32_t nucs, float pre = 2.0f, float post = 4.0f) {
    zgpostsim1::st.w(2) = 0;
    report_file();
    slc = new_file("run.slc");
    udc = new_file("run.udc");
    avc = new_file("run.avc");
    zgslc1::st.w(1) = slc;
    zgslc1::st.w(2) = 1;
    store.reals[1] = {pre, pre};
    store.ints[2] = {1, 2, 3, 4, 5, 6};
    store.ints[3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    store.reals[6] = {1, 2, 3, 4, 5, 6};
    zgwacv("zg", "notstss", "slc", udc, "run.udc", avc, 1, nucs, 0, 1, 0, 0, 0, e);
    store.reals[1] = {post, post};
    store.ints[2] = {71, 72, 73, 74, 75, 76};
    store.ints[3] = {81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92};
    store.reals[6] = {11, 12, 13, 14, 15, 16};
    zgpostsim1::st.w(2) = 1;
    zgwacv("zg", "juststss", "slc", udc, "run.udc", avc, 1, nucs, 0, 0, 0, 0, 0, e);
    zgwacv("zg", "all", "udc", udc, "run.udc", avc, 1, nucs, 0, 0, 0, 0, 0, e);
    zgwacv("zg", "all", "avc", udc, "run.udc", avc, 1, nucs, 0, 0, 0, 0, 0, e);
    ASSERT_EQ(err(), "");
    ASSERT_FALSE(vxfiles::connected(slc));
    ASSERT_FALSE(vxfiles::connected(udc));
    vx::ftext e2(70);
    vxunit("end", slc, e2);
    vxunit("end", udc, e2);
  }
  void release_avc() {
    vx::ftext e2(70);
    if (vxfiles::connected(avc)) clseq(avc, "keep", e2);
    vxunit("end", avc, e2);
  }
  // The real array at HEADER of the AVC file, its long name and set names.
  std::vector<float> reals(std::string_view header, const std::vector<int32_t>& dims, std::string& longname,
                           std::string& sets) {
    int32_t r = 0, ok = 0;
    vxunit("new", r, e);
    opflpn(r, "run.avc", "old", "header", ok, e);
    EXPECT_EQ(ok, 1);
    int64_t n = 1;
    for (int32_t d : dims) n *= d;
    std::vector<float> v(static_cast<std::size_t>(n), -1);
    ha::dims7 d(1);
    for (std::size_t k = 0; k < dims.size(); ++k) d(static_cast<int64_t>(k) + 1) = dims[k];
    ha::setbuffers sb(20);
    ha::readsetinfo si = sb.args(1);
    vx::ftext ln(70);
    fgr7ce(r, header, v, d, ha::dims7(1), d, 0, ln, si, 1, v, 1, e);
    EXPECT_EQ(err(), "") << header;
    longname = ln.str();
    sets.clear();
    for (int32_t k = 1; k <= si.nsets; ++k) sets += std::string(vx::rtrim(sb.setnames(k))) + " ";
    clseq(r, "keep", e);
    vxunit("end", r, e);
    return v;
  }
  std::vector<int32_t> ints(std::string_view header, int32_t rows, int32_t cols) {
    int32_t r = 0, ok = 0;
    vxunit("new", r, e);
    opflpn(r, "run.avc", "old", "header", ok, e);
    std::vector<int32_t> v(static_cast<std::size_t>(rows * cols), -1);
    vx::ftext ln(70);
    getimc(r, header, v, rows, cols, rows, cols, ln, e);
    EXPECT_EQ(err(), "") << header;
    clseq(r, "keep", e);
    vxunit("end", r, e);
    return v;
  }

  int32_t slc = 0, udc = 0, avc = 0;
};

TEST_F(avc_file, AveragesOfTheSlcAndUdcValues) {
  write_files(6);
  vxseha("on", e);
  term.clear();
  const int32_t units = vxtest::units_in_use();
  zgwavc("run.udc", avc, "run.slc", 6, e);
  ASSERT_EQ(err(), "");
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
  EXPECT_EQ(ln, "ABC         " "  (Average values)" + std::string(40, ' '));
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
