// The passes and the step loop with a recording model layer: the blocks
// read their records from an Auxiliary Statement file of unformatted
// records, the extra statements come from an EXS file written by the test,
// and the routines outside the driver are recorded through the zgpcalls
// entries (calling the library where the test wants its effect).
#include "driver/passes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "command_file/option_blocks.h"
#include "driver/model_layer.h"
#include "driver/pass_blocks.h"
#include "driver/run_blocks.h"
#include "model_tables/kxcomp.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/kxinc7.h"
#include "model_tables/kxinc8.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "model_tables/psimmod1.h"
#include "model_tables/zgmemwf.h"
#include "model_tables/zpzgcom1.h"
#include "recdump.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"

namespace {

using recdump::frame;
using recdump::rec;
using vx::fstr;

class passes : public recdump::files {
 protected:
  std::vector<std::string> calls;

  struct store final : vx::coefficient_store {
    std::vector<std::string>* log = nullptr;
    void ssctp(int32_t, vx::store_outputs&, fstr) override {}
    void ssutp(int32_t, vx::real_outputs&, fstr) override {}
    void ssvtp(int32_t, vx::real_outputs&, fstr) override {}
    void ssal1c(int32_t c, int32_t, const vx::Arr1<int32_t>&, fstr) override {
      log->push_back("ssal1c " + std::to_string(c));
    }
    void ssalac(int32_t, const vx::TextArr&, int32_t, const vx::Arr1<int32_t>&, fstr) override {
      log->push_back("ssalac");
    }
    void ssdaac(fstr) override { log->push_back("ssdaac"); }
  } fake;
  vx::model_layer layer;
  // A block that clears the in-range flag in this pass (-1: none).
  int32_t out_of_range_pass = -1;

  void log(const std::string& s) { calls.push_back(s); }
  zgpcalls::call recorder(const std::string& what) {
    return [this, what](fstr) { log(what); };
  }
  // The record a block reads next from the Auxiliary Statement file.
  static std::string next_record(int32_t unit) {
    std::string r;
    if (vxfiles::read_record(unit, r) != 0) return "(none)";
    return r.substr(0, 4);
  }

  void SetUp() override {
    recdump::files::SetUp();
    calls.clear();
    layer.blocks.clear();
    layout::sets({3, 2}, 2);
    layout::coefficients({});
    kxinc5::st.ssltsn(1) = 2;
    kxinc5::st.ssltsn(2) = 2;
    kxinc5::st.sspostsim.fill('n');
    kxinc6::allssm("p", 1, e);
    zpzgcom1::zgallmf("p", 1, e);
    zpzgcom1::zgallmfval("p", 1, e);
    fake.log = &calls;
    zgun1::st.w(8) = unit_on(frame({rec().t("PREL").i(1), rec().t("BCBC"), rec().t("B1  "), rec().t("B2  ")}));
    zgprei::st.w(1) = 1;
    zgpf1::st.w(2) = 1;
    zgpf1::st.w(7) = 1;
    auto& c = zgpcalls::st;
    c.doflags = [this](fstr) { log("doflags " + std::to_string(zgpf1::st.w(3))); };
    c.zgbpre = [this](fstr e2) {
      zgtpsi::st.w(1) = 9;
      zgpcalls::zgbpre0(e2);
      log("zgbpre nssmp=" + std::to_string(zgtpsi::st.w(1)));
    };
    c.zgcdf = [this](fstr) { log("zgcdf c"); };
    c.zgapr1 = [this](fstr e2) {
      zgpcalls::zgapr10(e2);
      log("zgapr1 prelimdone=" + std::to_string(zgprei::st.w(3)));
    };
    c.zgapr2 = recorder("zgapr2");
    c.zgapr3 = recorder("zgapr3");
    c.zgucwkst = [this](int32_t& n, fstr) {
      n = 4;
      log("zgucwkst");
    };
    c.zgmem1 = [this](fstr) { log("zgmem1 ducmemudx=" + std::to_string(kxinc7::st.ducmemudx)); };
    c.zgmem2 = recorder("zgmem2");
    c.zgtmem = recorder("zgtmem");
    c.simarrays = [this](fstr e2) {
      zgpcalls::simarrays0(e2);
      log("simarrays");
    };
    c.zgwacv = [this](std::string_view code, std::string_view sel, fstr) {
      log("zgwacv " + std::string(code) + " " + std::string(sel) + " pass " + std::to_string(zgpf1::st.w(3)));
    };
    for (int32_t b = 1; b <= 2; ++b)
      layer.blocks.push_back([this, b](vx::run_values& rv, fstr) {
        const int32_t pass = zgpf1::st.w(3);
        log("block " + std::to_string(b) + " " + next_record(rv.axsun) + " pass " + std::to_string(pass) +
            " prelim " + std::to_string(zgprei::st.w(2)) + " version " + std::to_string(rv.rdfsno) + " first " +
            std::to_string(rv.fstpas) + " later " + std::to_string(rv.latpas) + " echo " +
            std::to_string(kxinc1::st.echo1));
        if (pass == out_of_range_pass) rv.allinr = 0;
      });
    layer.store = &fake;
  }

  vx::loop_end run() {
    vx::loop_end how = vx::loop_end::error;
    zgsteps(layer, how, e);
    return how;
  }
  // The calls recorded whose text begins with the prefix.
  std::vector<std::string> only(std::string_view prefix) const {
    std::vector<std::string> r;
    for (const auto& c : calls)
      if (c.starts_with(prefix)) r.push_back(c);
    return r;
  }
  void expect_in_order(const std::vector<std::string>& parts) {
    const std::string o = out();
    std::size_t at = 0;
    for (const auto& p : parts) {
      const std::size_t f = o.find(p, at);
      ASSERT_NE(f, std::string::npos) << "missing or out of order: " << p << "\n" << o;
      at = f + p.size();
    }
  }
};

// A run without a simulation: the preliminary pass and pass 1, every block
// once per pass after the do-flags and right after "BCBC", the layout after
// the preliminary pass in its order, the data files closed after each pass.
TEST_F(passes, WithoutSimulationTwoPasses) {
  ASSERT_EQ(run(), vx::loop_end::normal) << err() << out();
  const std::vector<std::string> want{
      "zgbpre nssmp=0",
      "doflags 0",
      "block 1 B1   pass 0 prelim 1 version 1 first 0 later 0 echo 1",
      "block 2 B2   pass 0 prelim 1 version 1 first 0 later 0 echo 1",
      "zgcdf c",
      "zgapr1 prelimdone=1",
      "zgapr2",
      "zgapr3",
      "zgucwkst",
      "zgmem1 ducmemudx=5",
      "zgmem2",
      "zgtmem",
      "simarrays",
      "doflags 1",
      "block 1 B1   pass 1 prelim 0 version 1 first 1 later 0 echo 0",
      "block 2 B2   pass 1 prelim 0 version 1 first 1 later 0 echo 0",
      "zgcdf c",
  };
  EXPECT_EQ(calls, want);
  // The first allocations of the coefficient memories, UCMEM, COW and SSMP.
  EXPECT_EQ(kxinc4::st.drcmem, 1);
  EXPECT_EQ(kxinc4::st.dicmem, 1);
  EXPECT_EQ(kxinc8::st.drcow, 1);
  EXPECT_EQ(kxinc6::st.dssmp, 1);
  EXPECT_EQ(kxinc5::st.ssmpst(1), 0);
  expect_in_order({"--->  Beginning the preliminary pass (aimed at sets and subsets).",
                   "--->  Beginning the reads, formulas (etc).",
                   "Elapsed time to do after-first-LU-decomp part of this 1-pass calculation is:"});
  EXPECT_FALSE(printed("subinterval"));
  EXPECT_FALSE(printed("[CPU for"));
}

// The options of the run: echo all, the CPU report and a CVL file; with
// shared coefficient memory the store frees and makes its arrays again.
TEST_F(passes, OptionsOfTheRun) {
  struct row {
    int32_t echoall, cpu, cvl, csshm;
  };
  for (const row r : {row{1, 1, 1, 1}, row{0, 0, 0, 0}}) {
    SCOPED_TRACE(r.echoall);
    TearDown();
    SetUp();
    clean();
    zgpass::st.echoall = r.echoall;
    zgpf1::st.w(11) = r.cpu;
    zgpass::st.cvl = r.cvl;
    zgmemwf::st.csshm = r.csshm;
    ASSERT_EQ(run(), vx::loop_end::normal) << err() << out();
    EXPECT_EQ(only("block 1").back().back(), r.echoall ? '1' : '0');
    EXPECT_EQ(printed("[CPU for reads, formulas etc is "), r.cpu != 0);
    EXPECT_EQ(printed("Elapsed time for reads, formulas etc is:"), r.cpu != 0);
    EXPECT_EQ(only("zgwacv"), r.cvl ? std::vector<std::string>{"zgwacv slc all pass 1"} : std::vector<std::string>{});
    EXPECT_EQ(only("ssdaac").size(), static_cast<std::size_t>(r.csshm));
    EXPECT_EQ(only("ssalac").size(), static_cast<std::size_t>(r.csshm));
    if (r.csshm) {
      const auto at = [&](const std::string& s) { return std::find(calls.begin(), calls.end(), s) - calls.begin(); };
      EXPECT_LT(at("ssdaac"), at("zgapr1 prelimdone=1"));
      EXPECT_GT(at("ssalac"), at("simarrays"));
    }
  }
}

// A block that clears the in-range flag stops the run after the pass's
// files were closed and its CPU line printed.
TEST_F(passes, CoefficientOutOfRange) {
  out_of_range_pass = 1;
  zgpf1::st.w(11) = 1;
  EXPECT_EQ(run(), vx::loop_end::error_reported);
  EXPECT_EQ(err(), "E-Coeff out of range");
  EXPECT_EQ(calls.back(), "zgcdf c");
  expect_in_order({"[CPU for reads, formulas etc is ", "Values of at least one coefficient are not in the required range.",
                   "(See the earlier message.)", "E-Coeff out of range"});
}

// The extra statements, read from the start of the EXS file in both passes
// until "dn".
class extra_statements : public passes {
 protected:
  void SetUp() override {
    passes::SetUp();
    auto& c = zgpcalls::st;
    c.zgscrs = [this](vx::run_values& rv, fstr) {
      log("zgscrs " + next_record(rv.axsun));
      rv.iswr = 1;
      rv.wrstno = 7;
    };
    c.zgst = [this](int32_t& setno, vx::run_values& rv, fstr) {
      const std::string tag = next_record(rv.axsun);
      log("zgst " + tag + " " + next_record(rv.axsun));
      setno = 3;
    };
    c.zgdeac = [this](std::string_view actp, vx::run_values& rv, fstr last, int32_t& outno, fstr) {
      std::string r1 = next_record(rv.axsun);
      if (actp == "ss") r1 += " " + next_record(rv.axsun);
      log("zgdeac " + std::string(actp) + " " + r1 + " ssmpst " + std::to_string(kxinc5::st.ssmpst(1)) + "," +
          std::to_string(kxinc5::st.ssmpst(2)) + " nssmp " + std::to_string(zgtpsi::st.w(1)));
      last.set(actp);
      outno = 1;
    };
  }
  void exs(std::vector<std::string> records) {
    zgpass::st.exs = 1;
    zgun1::st.w(26) = unit_on(frame(records));
  }
  static std::string tag(const char* code) { return rec().t("    ").t(code); }
};

TEST_F(extra_statements, EveryActionInBothPasses) {
  // Subset 1: small set 2 (size 2), not intertemporal; subset 2: an
  // intertemporal one, which gets no slot.
  exs({tag("3t"), rec().t("RWD "), tag("st"), rec().t("SETR"), tag("ss"), rec().t("FILP").i(1).t("n").i(2).t("e"),
       rec().t("SSDT"), tag("ss"), rec().t("FILP").i(2).t("i").i(2).t("e"), rec().t("SSDT"), tag("tr"),
       rec().t("TRDT"), tag("dn")});
  ASSERT_EQ(run(), vx::loop_end::normal) << err() << out();
  const std::vector<std::string> one_pass{
      "zgscrs RWD ",
      "zgst      SETR",
      "zgdeac ss FILP SSDT ssmpst 1,0 nssmp 2",
      "zgdeac ss FILP SSDT ssmpst 1,0 nssmp 2",
      "zgdeac tr TRDT ssmpst 1,0 nssmp 2",
  };
  std::vector<std::string> want = one_pass;
  want.insert(want.end(), one_pass.begin(), one_pass.end());
  std::vector<std::string> got;
  for (const auto& c : calls)
    if (c.starts_with("zgscrs") || c.starts_with("zgst") || c.starts_with("zgdeac")) got.push_back(c);
  EXPECT_EQ(got, want) << "the slot is given once, in the preliminary pass";
  EXPECT_GE(kxinc6::st.dssmp, 2);
}

// Without an EXS file nothing is read; a code the driver does not know,
// and a file without "dn", stop the run.
TEST_F(extra_statements, Failures) {
  zgpass::st.exs = 0;
  ASSERT_EQ(run(), vx::loop_end::normal);
  EXPECT_TRUE(only("zgscrs").empty());

  calls.clear();
  vxfiles::rewind(zgun1::st.w(8));
  exs({tag("3t"), rec().t("RWD "), tag("xx")});
  EXPECT_EQ(run(), vx::loop_end::error_reported);
  EXPECT_EQ(err(), "E-Unexpected ThisACTP on extra (EXS) file");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  clean();
  vxfiles::rewind(zgun1::st.w(8));
  exs({tag("3t"), rec().t("RWD ")});
  EXPECT_EQ(run(), vx::loop_end::error_reported);
  EXPECT_EQ(err(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(printed("unit number " + std::to_string(zgun1::st.w(26)))) << out();
}

}  // namespace
