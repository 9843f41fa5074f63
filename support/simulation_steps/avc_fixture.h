// The model of the coefficient-value files with a further real coefficient
// over two sets, and the SLC, UDC and AVC files written as the driver
// writes them, for the tests of the average coefficient values file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "coef_value_fixture.h"
#include "fault_loop.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/real_arrays.h"
#include "model_tables/kxinc1.h"
#include "model_tables/pass_state.h"
#include "model_tables/psimmod1.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "simulation_steps/coef_value_files.h"
#include "vxtest.h"

namespace avcfile {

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
    zgpostsim1::st.postsimpass1() = 0;
    report_file();
    slc = new_file("run.slc");
    udc = new_file("run.udc");
    avc = new_file("run.avc");
    zgslc1::st.unit() = slc;
    zgslc1::st.open() = 1;
    store.reals[1] = {pre, pre};
    store.ints[2] = {1, 2, 3, 4, 5, 6};
    store.ints[3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    store.reals[6] = {1, 2, 3, 4, 5, 6};
    zgwacv("zg", "notstss", "slc", udc, "run.udc", avc, 1, nucs, 0, 1, 0, 0, 0, e);
    store.reals[1] = {post, post};
    store.ints[2] = {71, 72, 73, 74, 75, 76};
    store.ints[3] = {81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92};
    store.reals[6] = {11, 12, 13, 14, 15, 16};
    zgpostsim1::st.postsimpass1() = 1;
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

}  // namespace avcfile
