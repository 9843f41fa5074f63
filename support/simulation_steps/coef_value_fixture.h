// A small model for the tests of the coefficient-value files: its tables
// filled directly and its coefficients' values in a store of its own.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ha_files.h"
#include "header_arrays/file_opening.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/pass_state.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/log_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxrun.h"
#include "simulation_steps/coef_value_files.h"
#include "statements/coefficient_store.h"
#include "vxtest.h"

namespace cvfiles {

// The values of the model's coefficients, each array of the sizes of its
// sets as a model layer keeps it.
class value_store final : public vx::coefficient_store {
 public:
  std::map<int32_t, std::vector<float>> reals;
  std::map<int32_t, std::vector<int32_t>> ints;

  void ssctp(int32_t csno, vx::store_outputs& out, vx::fstr errmes) override {
    if (csno < 1 || csno > kxinc1::st.numcs) return vx::interr(errmes, "E-Unexpected CSNO", "SSCTP");
    std::vector<int32_t> ext;
    for (int32_t k = 0; k < kxinc1::st.csnind(csno); ++k)
      ext.push_back(kxinc5::st.ssz(kxinc1::st.csstn(kxinc1::st.csstnp(csno) + k)));
    if (ext.empty()) ext.push_back(1);
    const auto rank = static_cast<int32_t>(ext.size());
    if (vx::same(kxinc1::st.cstp(csno), "i"))
      out.integer(rank).associate(ints[csno].data(), rank, ext);
    else
      out.real(rank).associate(reals[csno].data(), rank, ext);
  }
  void ssutp(int32_t, vx::real_outputs&, vx::fstr) override {}
  void ssvtp(int32_t, vx::real_outputs&, vx::fstr) override {}
  void ssal1c(int32_t, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssalac(int32_t, const vx::TextArr&, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssdaac(vx::fstr) override {}
};

// Sets COM (c1, c2) and IND (i1, i2, i3) with known elements, REG (2
// elements, unknown) and SUB (c2), a subset of COM.  Coefficients: 1 PRICE
// real (COM), 2 NUMS integer (COM, IND), 3 CUBE integer (COM, IND, REG), 4
// POSTC real post-simulation (IND), 5 SKIP real (COM) not calculated.
class coef_value_files : public vxtest::in_temp_dir {
 protected:
  void SetUp() override {
    vxtest::in_temp_dir::SetUp();
    layout::sets({2, 3, 2, 1}, 1);
    auto& t = kxinc5::st;
    const char* names[] = {"COM", "IND", "REG", "SUB"};
    const char* known[] = {"k", "k", "u", "k"};
    const int32_t elad[] = {1, 3, 7, 6};
    for (int32_t s = 1; s <= 4; ++s) {
      t.stnm(s).set(names[s - 1]);
      t.stelst(s).set(known[s - 1]);
      t.elad(s) = elad[s - 1];
      t.szub(s) = 10 * s;
      t.stist(s) = 0;
      t.sttp(s).set("n");
      t.stlb(s).set(std::string("Set ") + names[s - 1]);
      t.stpostsim(s).set("n");
    }
    vx::ftext e2(70);
    kxinc3::allel("p", 8, e2);
    const char* elements[] = {"c1", "c2", "i1", "i2", "i3", "c2", "r1", "r2"};
    for (int32_t k = 1; k <= 8; ++k) kxinc3::st.stel(k).set(elements[k - 1]);
    kxinc3::st.mmel = 8;
    t.ssltsn(1) = 4;
    t.ssbgsn(1) = 1;
    t.ssios(1) = 0;
    t.ssmpst(1) = 1;
    t.ssmpst(2) = 2;
    t.sspostsim(1).set("n");
    kxinc6::allssm("p", 1, e2);
    kxinc6::st.ssmp(1) = 2;
    zgtpsi::st.nssmp() = 1;

    layout::coefficients({{"PRICE", "r", {1}},
                          {"NUMS", "i", {1, 2}},
                          {"CUBE", "i", {1, 2, 3}},
                          {"POSTC", "r", {2}, "y"},
                          {"SKIP", "r", {1}}});
    auto& c = kxinc1::st;
    const char* labels[] = {"Prices", "Numbers", "Cube", "After the simulation", "Not needed"};
    for (int32_t i = 1; i <= 5; ++i) {
      c.cslb(i).set(labels[i - 1]);
      c.cscalc(i).set(i == 5 ? "n" : "y");
      c.csmpdm(i) = i;
      c.csmpcd(i) = 10 + i;
    }
    kxinc1::allrd(2, e2);
    c.numrd = 2;
    c.rdtxor(1).set("c");
    c.rdtxor(2).set("r");
    c.rdlnm(1).set("Read one");
    c.rdlnm(2).set("Read two");
    kxinc5::allig(3, e2);
    t.numig = 3;
    t.igpostsim(1).set("n");
    t.igpostsim(2).set("y");
    t.igpostsim(3).set("n");
    ASSERT_EQ(vx::rtrim(e2), "");

    store.reals[1] = {1.5f, 2.5f};
    store.ints[2] = {1, 2, 3, 4, 5, 6};
    store.ints[3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    store.reals[4] = {4, 5, 6};
    store.reals[5] = {9, 9};
    vxstore::use(&store);
  }

  // A new Header Array file on a unit, as the driver's set-up opens it.
  int32_t new_file(const std::string& name) {
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, name, "new", "header", ok, e);
    EXPECT_EQ(ok, 1);
    return u;
  }
  // The Report file, empty.
  void report_file() {
    const int32_t u = vxtest::temp_unit(report_path);
    vxsrpt(1, u);
  }
  std::string report() {
    std::fflush(nullptr);
    return vxtest::read_file(report_path);
  }
  // The headers of a closed file, in order, joined by blanks; "(none)"
  // when there is no such file.
  static std::string headers(const std::string& name) {
    if (!std::filesystem::exists(name)) return "(none)";
    std::string r;
    for (const auto& h : vxtest::header_names(name)) r += (r.empty() ? "" : " ") + h;
    return r;
  }

  value_store store;
  std::string report_path;
};

inline const std::string sets_part =
    "SZUB SSZ SIST STNM STTP STIM ELST STLB ELAD STEL SSMP SSIO SSMS SSLS SSBS STPS SSPS";
inline const std::string tables_part = "RDTX RDLN LCNH CSNM CSNI CSSN CSLB CSTP CSMD CSMC CSPS IGPS CSCL";
inline const std::string all_top = "VRNO " + sets_part + " " + tables_part;

}  // namespace cvfiles
