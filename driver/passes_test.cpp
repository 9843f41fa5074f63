// The passes and the step loop with a recording model layer: the blocks
// read their records from an Auxiliary Statement file of unformatted
// records, the extra statements come from an EXS file written by the test,
// and the routines outside the driver are recorded through the zgpcalls
// entries (calling the library where the test wants its effect).
#include "driver/passes.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "command_file/option_blocks.h"
#include "driver/accuracy_statements.h"
#include "driver/model_layer.h"
#include "driver/pass_blocks.h"
#include "driver/run_blocks.h"
#include "driver/run_end.h"
#include "driver/setup_steps.h"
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
  // The calls of the step loop and the passes that the test hands down.
  zgpcalls::table pc;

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
    pc = zgpcalls::table{};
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
    zgun1::st.axs() = unit_on(frame({rec().t("PREL").i(1), rec().t("BCBC"), rec().t("B1  "), rec().t("B2  ")}));
    zgprei::st.prelimsets() = 1;
    zgpf1::st.nsubint() = 1;
    zgpf1::st.nmstsl() = 1;
    auto& c = pc;
    c.doflags = [this](fstr) { log("doflags " + std::to_string(zgpf1::st.passno())); };
    c.zgbpre = [this](fstr e2) {
      zgtpsi::st.nssmp() = 9;
      zgpcalls::zgbpre0(e2);
      log("zgbpre nssmp=" + std::to_string(zgtpsi::st.nssmp()));
    };
    c.zgcdf = [this](fstr) { log("zgcdf c"); };
    c.zgapr1 = [this](fstr e2) {
      zgpcalls::zgapr10(e2);
      log("zgapr1 prelimdone=" + std::to_string(zgprei::st.prelimdone()));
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
      log("zgwacv " + std::string(code) + " " + std::string(sel) + " pass " + std::to_string(zgpf1::st.passno()));
    };
    for (int32_t b = 1; b <= 2; ++b)
      layer.blocks.push_back([this, b](vx::run_values& rv, fstr) {
        const int32_t pass = zgpf1::st.passno();
        log("block " + std::to_string(b) + " " + next_record(rv.axsun) + " pass " + std::to_string(pass) + " prelim " +
            std::to_string(zgprei::st.prelim()) + " version " + std::to_string(rv.rdfsno) + " first " +
            std::to_string(rv.fstpas) + " later " + std::to_string(rv.latpas) + " echo " +
            std::to_string(kxinc1::st.echo1));
        if (pass == out_of_range_pass) rv.allinr = 0;
      });
    layer.store = &fake;
  }

  vx::loop_end run() {
    vx::loop_end how = vx::loop_end::error;
    zgsteps(layer, pc, how, e);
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
    zgpf1::st.cputimes() = r.cpu;
    zgpass::st.cvl = r.cvl;
    zgmemwf::st.csshm = r.csshm;
    ASSERT_EQ(run(), vx::loop_end::normal) << err() << out();
    EXPECT_EQ(only("block 1").back().back(), r.echoall ? '1' : '0');
    EXPECT_EQ(printed("[CPU for reads, formulas etc is "), r.cpu != 0);
    EXPECT_EQ(printed("Elapsed time for reads, formulas etc is:"), r.cpu != 0);
    EXPECT_EQ(printed("[CPU for all of this 0-step calculation is "), r.cpu != 0);
    EXPECT_EQ(printed("Elapsed time for all this 0-step calculation is:"), r.cpu != 0);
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
  zgpf1::st.cputimes() = 1;
  EXPECT_EQ(run(), vx::loop_end::error_reported);
  EXPECT_EQ(err(), "E-Coeff out of range");
  EXPECT_EQ(calls.back(), "zgcdf c");
  expect_in_order({"[CPU for reads, formulas etc is ",
                   "Values of at least one coefficient are not in the required range.", "(See the earlier message.)",
                   "E-Coeff out of range"});
}

// The extra statements, read from the start of the EXS file in both passes
// until "dn".
class extra_statements : public passes {
 protected:
  void SetUp() override {
    passes::SetUp();
    auto& c = pc;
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
          std::to_string(kxinc5::st.ssmpst(2)) + " nssmp " + std::to_string(zgtpsi::st.nssmp()));
      last.set(actp);
      outno = 1;
    };
  }
  void exs(std::vector<std::string> records) {
    zgpass::st.exs = 1;
    zgun1::st.exs() = unit_on(frame(records));
  }
  static std::string tag(const char* code) { return rec().t("    ").t(code); }
};

TEST_F(extra_statements, EveryActionInBothPasses) {
  // Subset 1: small set 2 (size 2), not intertemporal; subset 2: an
  // intertemporal one, which gets no slot.
  exs({tag("3t"), rec().t("RWD "), tag("st"), rec().t("SETR"), tag("ss"), rec().t("FILP").i(1).t("n").i(2).t("e"),
       rec().t("SSDT"), tag("ss"), rec().t("FILP").i(2).t("i").i(2).t("e"), rec().t("SSDT"), tag("tr"), rec().t("TRDT"),
       tag("dn")});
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
  vxfiles::rewind(zgun1::st.axs());
  exs({tag("3t"), rec().t("RWD "), tag("xx")});
  EXPECT_EQ(run(), vx::loop_end::error_reported);
  EXPECT_EQ(err(), "E-Unexpected ThisACTP on extra (EXS) file");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  // A subset number outside the table is refused before it is used.
  clean();
  vxfiles::rewind(zgun1::st.axs());
  exs({tag("ss"), rec().t("FILP").i(9).t("n").i(2).t("e"), rec().t("SSDT"), tag("dn")});
  EXPECT_EQ(run(), vx::loop_end::error_reported);
  EXPECT_EQ(err(), "E-Unexpected SSNO on extra (EXS) file");

  clean();
  vxfiles::rewind(zgun1::st.axs());
  exs({tag("3t"), rec().t("RWD ")});
  EXPECT_EQ(run(), vx::loop_end::error_reported);
  EXPECT_EQ(err(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(printed("unit number " + std::to_string(zgun1::st.exs()))) << out();
}

// The servants statement: each master decision with its message or error,
// and which calculations the servants do.
TEST_F(passes, MasterDecisions) {
  struct row {
    const char* what;
    std::function<void()> set;
    const char* message;
    const char* error;
    int32_t ismaster;
    std::vector<int32_t> byslave;
  };
  const std::vector<row> rows{
      {"no simulation", [] {}, "since are not doing", "", 0, {0, 0, 0}},
      {"one calculation", [] { zgpf1::st.nmstsl() = 1; }, "since only doing 1", "", 0, {0, 0, 0}},
      {"sharing memory", [] { zgmemwf::st.nzshm = 1; }, "since are sharing", "", 0, {0, 0, 0}},
      {"existing files",
       [] { zgpf1::st.usoebc() = 1; },
       "",
       "E-Cannot be a master since are using existing EQ/BCV files",
       1,
       {0, 0, 0}},
      {"complementarities without approximate run",
       [] { kxcomp::st.numcp = 1; },
       "",
       "E-Not be master. Are complementarities but not doing approx run",
       1,
       {0, 0, 0}},
      {"complementarities without accurate run",
       [] {
         kxcomp::st.numcp = 1;
         zgpass::st.approx = 1;
         cplog7::st.noaccrun() = 1;
       },
       "",
       "E-Not a master. Complementarities but not doing accurate run",
       1,
       {0, 0, 0}},
      {"complementarity subtotals on the accurate run",
       [] {
         kxcomp::st.numcp = 1;
         zgpass::st.approx = 1;
         kxinc5::st.nsubto = 1;
       },
       "but you are not doing subtotals on the approximate run.",
       "E-When a master, complement subtots must be done on approx run",
       1,
       {0, 0, 0}},
      {"two servants for two calculations",
       [] { mslave::st.numberslaves = 2; },
       "[Will only use one servant since only doing 2 multi-step calculations.]",
       "",
       1,
       {0, 1, 0}},
      {"one servant, DEBG(145)", [] { zgdebg::st.debg(145) = 1; }, "", "", 1, {1, 0, 0}},
      {"two servants for three calculations",
       [] {
         zgpf1::st.nmstsl() = 3;
         mslave::st.numberslaves = 2;
       },
       "",
       "",
       1,
       {0, 1, 1}},
      {"two servants, DEBG(145)",
       [] {
         zgpf1::st.nmstsl() = 3;
         mslave::st.numberslaves = 2;
         zgdebg::st.debg(145) = 1;
       },
       "",
       "",
       1,
       {1, 1, 0}},
      {"one servant for three calculations, DEBG(145)",
       [] {
         zgpf1::st.nmstsl() = 3;
         zgdebg::st.debg(145) = 1;
       },
       "",
       "",
       1,
       {0, 1, 0}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    TearDown();
    SetUp();
    clean();
    mslave::st.ismaster = 1;
    mslave::st.numberslaves = 1;
    zgpf1::st.nmstsl() = 2;
    kxinc1::st.pgdsim = std::string(r.what) != "no simulation";
    std::vector<std::string> dirs;
    pc.masterslavefilenames = [](fstr) {
      for (int32_t k = 1; k <= 3; ++k) mslave::st.slaveworkdir(k).set("serv" + std::to_string(k));
    };
    pc.mkdir = [&](std::string_view d, fstr) { dirs.emplace_back(d); };
    r.set();
    zgmast(pc, e);
    EXPECT_EQ(err(), r.error);
    if (*r.message) {
      EXPECT_TRUE(printed(r.message)) << out();
    }
    EXPECT_EQ(mslave::st.ismaster, r.ismaster);
    std::vector<int32_t> by, want_slkm;
    std::vector<std::string> want_dirs;
    for (int32_t k = 1; k <= 3; ++k) {
      by.push_back(mslave::st.dokmstslbyslave(k));
      EXPECT_EQ(mslave::st.slavekmstsl(k), mslave::st.dokmstslbyslave(k) ? k : 0);
      if (r.byslave[static_cast<std::size_t>(k - 1)]) want_dirs.push_back("serv" + std::to_string(k));
    }
    EXPECT_EQ(by, r.byslave);
    EXPECT_EQ(dirs, want_dirs);
  }
}

// The default entry names a master's servants after the Solution file that
// the set-up left in the pass state.
TEST_F(passes, ServantNamesComeFromThePassState) {
  zgpass::st.slnname = "out/my run.sl4";
  pc.masterslavefilenames(e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(vxtest::trimmed(mslave::st.slaveworkdir(2)), "my@run-ms2");
}

// A servant's directory is made without a shell, whatever its name holds.
TEST_F(passes, ServantDirectoryWithShellCharacters) {
  const std::string base = ::testing::TempDir() + "serv dir 'q' \"x\";touch y";
  std::filesystem::remove_all(base);
  mslave::st.ismaster = 1;
  mslave::st.numberslaves = 1;
  zgpf1::st.nmstsl() = 2;
  kxinc1::st.pgdsim = 1;
  pc.masterslavefilenames = [&](fstr) { mslave::st.slaveworkdir(2).set(base); };
  zgmast(pc, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(std::filesystem::is_directory(base));
  EXPECT_FALSE(std::filesystem::exists("y"));
  std::filesystem::remove_all(base);
}

// The file version read by pass, and the selections of the coefficient
// values written.
TEST(pass_tables, VersionsAndSelections) {
  struct vrow {
    int32_t postsim, pass, m, ksint, want;
  };
  for (const vrow r :
       {vrow{1, 1, 1, 1, 3}, vrow{2, 2, 2, 1, 1}, vrow{3, 3, 3, 2, 1}, vrow{0, 0, 0, 1, 1}, vrow{0, 1, 1, 1, 1},
        vrow{0, 0, 0, 2, 8}, vrow{0, 1, 1, 3, 9}, vrow{0, 3, 3, 1, 4}, vrow{0, 2, 2, 2, 3}}) {
    EXPECT_EQ(vx::pass_version(r.postsim, r.pass, r.m, r.ksint), r.want)
        << r.postsim << " " << r.pass << " " << r.m << " " << r.ksint;
  }
  struct srow {
    int32_t p1, p2, p3;
    const char* code;
    int32_t postsim;
    const char* want;
  };
  for (const srow r :
       {srow{0, 0, 0, "slc", 0, "all"}, srow{1, 0, 1, "slc", 1, "none"}, srow{1, 0, 0, "slc", 1, "juststss"},
        srow{1, 0, 1, "slc", 3, "juststss"}, srow{1, 0, 1, "slc", 0, "notstss"}, srow{1, 1, 1, "udc", 1, "notstss"},
        srow{1, 0, 0, "avc", 1, "all"}, srow{1, 1, 1, "udc", 3, "juststss"}}) {
    vxtest::reset_all();
    psimmod1::st.dopostsimpass1 = r.p1;
    psimmod1::st.dopostsimpass2 = r.p2;
    psimmod1::st.dopostsimpass3 = r.p3;
    EXPECT_EQ(vx::value_selection(r.code, r.postsim), r.want) << r.code << " " << r.postsim;
  }
}

// The number of passes of a calculation.
TEST(pass_tables, PassesOfACalculation) {
  struct row {
    int32_t equations, pgdsim, kmstsl, ncalc, extrap, nmstsl;
    const char* method;
    int32_t npass, isextp;
  };
  for (const row r : {row{0, 0, 1, 1, 0, 1, "gragg", 1, 0}, row{1, 0, 1, 1, 0, 1, "gragg", 1, 0},
                      row{1, 1, 1, 4, 1, 3, "gragg", 5, 0}, row{1, 1, 2, 4, 1, 3, "euler", 6, 0},
                      row{1, 1, 4, 4, 1, 3, "gragg", 1, 1}, row{1, 1, 2, 2, 0, 1, "gragg", 1, 0}}) {
    vxtest::reset_all();
    zgpass::st.equations = r.equations;
    kxinc1::st.pgdsim = r.pgdsim;
    zgpass::st.ncalc = r.ncalc;
    zgpass::st.extrap = r.extrap;
    zgpf1::st.nmstsl() = r.nmstsl;
    kxinc5::st.mstsl(1) = 4;
    kxinc5::st.mstsl(2) = 6;
    kxinc1::st.method = r.method;
    vx::calc_passes(r.kmstsl);
    EXPECT_EQ(zgpf1::st.npasses(), r.npass) << r.kmstsl << " " << r.method;
    EXPECT_EQ(kxinc1::st.isextp, r.isextp);
  }
}

// The Newton switches: a correction on the first pass of a run, of a later
// subinterval, after the simulation on the pass loop's word, or always.
TEST(pass_tables, NewtonSwitches) {
  struct row {
    std::vector<int32_t> report;
    int32_t ksint, m, newton;
    int32_t want;
    const char* shock;
  };
  for (const row& r : {row{{1, 0, 0, 0, 0}, 1, 1, 0, 1, "y"}, row{{1, 0, 0, 0, 0}, 2, 1, 0, 0, "n"},
                       row{{0, 1, 0, 0, 0}, 2, 1, 0, 1, "y"}, row{{0, 0, 1, 0, 1}, 1, 3, 0, 1, "y"},
                       row{{0, 0, 1, 0, 0}, 1, 3, 1, 0, "y"}, row{{0, 0, 0, 1, 0}, 1, 2, 0, 1, "y"}}) {
    vxtest::reset_all();
    vx::ftext e(70);
    kxinc1::allvc(1, e);
    kxinc5::all_newterr(3, e);
    kxinc5::st.newterr.fill(5);
    delnewtl::st.exists() = 1;
    delnewtl::st.delnewti = 1;
    for (int32_t k = 1; k <= 5; ++k) newtrptlog::st.w(k) = r.report[static_cast<std::size_t>(k - 1)];
    zgpf1::st.ksint() = r.ksint;
    zgpf1::st.kmstsl() = 1;
    zgpass::st.m = r.m;
    zgpass::st.newton = r.newton;
    vx::newton_switches(r.m);
    EXPECT_EQ(delnewtl::st.addthispass(), r.want);
    EXPECT_EQ(vxtest::trimmed(kxinc1::st.smnd(1)), r.shock);
    EXPECT_EQ(kxinc5::st.newterr(1), 0);
  }
}

// A simulation run with its flags forced: a calculation of two Euler steps
// (the notes of a simulation, the last WRITEs asked for, the check of the
// shocks at its end), then the second calculation of a single-calculation
// run, which has one pass that does nothing.
TEST_F(passes, SimulationCalculations) {
  kxinc1::st.pgdsim = 1;
  zgpass::st.equations = 1;
  zgpass::st.szendn = 1;
  zgpass::st.ncalc = 2;
  kxinc5::st.mstsl(1) = 2;
  kxinc1::st.method = "euler";
  auto& c = pc;
  c.zglssw = [this](int32_t k, fstr) { log("zglssw " + std::to_string(k)); };
  c.zgnewt = recorder("zgnewt");
  c.zgcshs = recorder("zgcshs");
  c.simarrays = recorder("simarrays");
  ASSERT_EQ(run(), vx::loop_end::normal) << err() << out();
  EXPECT_EQ(only("zglssw"), (std::vector<std::string>{"zglssw 1", "zglssw 2"}));
  EXPECT_EQ(only("zgcshs").size(), 2u);
  EXPECT_EQ(only("block 1"),
            (std::vector<std::string>{"block 1 B1   pass 0 prelim 1 version 1 first 0 later 0 echo 1",
                                      "block 1 B1   pass 1 prelim 0 version 1 first 1 later 0 echo 1",
                                      "block 1 B1   pass 2 prelim 0 version 3 first 0 later 1 echo 0"}));
  expect_in_order(
      {"--->  Beginning pass number 1 of 2-pass calculation.", "--->  Beginning pass number 2 of 2-pass calculation."});

  // The model's blocks must have ended the equations on the first pass.
  TearDown();
  SetUp();
  kxinc1::st.pgdsim = 1;
  zgpass::st.equations = 1;
  kxinc5::st.mstsl(1) = 1;
  kxinc1::st.method = "euler";
  pc.zglssw = [this](int32_t k, fstr) { log("zglssw " + std::to_string(k)); };
  pc.zgnewt = recorder("zgnewt");
  pc.simarrays = recorder("simarrays");
  EXPECT_EQ(run(), vx::loop_end::error_reported);
  EXPECT_EQ(err(), "E-Expect SZENDN  true");
}

// Automatic accuracy adds a subinterval while the end fraction stays below
// the single-precision value just below 1.
TEST_F(passes, AutomaticAccuracy) {
  zgrcw1::st.autoacc() = 1;
  zgpf1::st.nsubint() = 2;
  zgdebg::st.debg(74) = 1;
  std::vector<double> ends{0.5, 0.9999994, 0.9999995231628418};
  std::size_t next = 0;
  layer.blocks.push_back([&](vx::run_values&, fstr) {
    if (zgpf1::st.passno() == 1 && next < ends.size()) zgpass::st.frend = ends[next++];
  });
  ASSERT_EQ(run(), vx::loop_end::normal) << err() << out();
  EXPECT_EQ(zgpf1::st.ksint(), 4);
  EXPECT_EQ(zgpf1::st.nsubint(), 4);
  expect_in_order({"+++>  Beginning subinterval number 1.", "+++>  Beginning subinterval number 4."});
}

// A start from existing Equations and BCV files: the tables come from the
// BCV file, every coefficient is allocated again, and the Equations file
// must agree with the model.
TEST_F(passes, ExistingEquationsFile) {
  kxinc1::reset();
  layout::coefficients({{"A", "r", {1}}, {"B", "r", {}}});
  zgpf1::st.usoebc() = 1;
  auto& c = pc;
  c.bcv_tables = recorder("bcv_tables");
  c.bcv_values = recorder("bcv_values");
  int32_t ncvc = 0;
  c.rdneq = [&](int32_t& a, int32_t& b, int32_t& d, int32_t& nz, fstr) {
    a = ncvc;
    b = 1;
    d = 0;
    nz = 10;
  };
  c.allmnz = [this](int32_t a, int32_t b, int32_t d, fstr) {
    log("allmnz " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(d));
  };
  ASSERT_EQ(run(), vx::loop_end::normal) << err() << out();
  EXPECT_TRUE(only("block").empty()) << "the blocks are not carried out";
  EXPECT_TRUE(only("zgbpre").empty());
  EXPECT_EQ(only("ssal1c"), (std::vector<std::string>{"ssal1c 1", "ssal1c 2"}));
  EXPECT_EQ(only("allmnz"), std::vector<std::string>{"allmnz 10 10 0"});
  EXPECT_EQ(only("bcv_"), (std::vector<std::string>{"bcv_tables", "bcv_values"}));
  EXPECT_EQ(nwnz::st.fromeqfile(), 1);

  TearDown();
  SetUp();
  zgpf1::st.usoebc() = 1;
  pc.bcv_tables = recorder("bcv_tables");
  ncvc = 3;
  pc.rdneq = [&](int32_t& a, int32_t& b, int32_t& d, int32_t& nz, fstr) {
    a = ncvc;
    b = 1;
    d = 0;
    nz = 10;
  };
  EXPECT_EQ(run(), vx::loop_end::error_reported);
  EXPECT_EQ(err(), "E-Eq file not compatible with Auxiliary files");
  expect_in_order(
      {"Is count mismatch between some features of the", "Equations file being used and the Auxiliary files."});

  // A simulation takes twice the file's nonzeros, or the start-with size
  // when that is more.
  TearDown();
  SetUp();
  e.fill();
  zgpf1::st.usoebc() = 1;
  kxinc1::st.pgdsim = 1;
  zgstmnz::st.mmnz = 50;
  auto& c2 = pc;
  c2.bcv_tables = recorder("bcv_tables");
  c2.bcv_values = recorder("bcv_values");
  c2.simarrays = recorder("simarrays");
  c2.zgcshs = recorder("zgcshs");
  c2.rdneq = [&](int32_t& a, int32_t& b, int32_t& d, int32_t& nz, fstr) {
    a = kxinc1::st.numcvc;
    b = kxinc5::st.mmcomp;
    d = kxinc5::st.zpcol;
    nz = 10;
  };
  c2.allmnz = [this](int32_t a, int32_t b, int32_t d, fstr) {
    log("allmnz " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(d));
  };
  ASSERT_EQ(run(), vx::loop_end::normal) << err() << out();
  EXPECT_EQ(only("allmnz"), std::vector<std::string>{"allmnz 50 20 20"});
  EXPECT_EQ(bqnz2::st.minnz(), 20);
  EXPECT_EQ(bqnz2::st.minnz1(), 20);
}

// A servant's and a master's bookkeeping of a pass.
TEST_F(passes, ServantsAndMaster) {
  // A servant past its own calculation.
  mslave::st.isslave = 1;
  mslave::st.thisslavekmstsl = 1;
  mslave::st.thisslaveksint = 1;
  zgpf1::st.ksint() = 1;
  zgpf1::st.kmstsl() = 2;
  zgpf1::st.npasses() = 1;
  vx::calc_next next{};
  zgpasses(layer, pc, next, e);
  EXPECT_EQ(err(), "E-Should not get here with servant program");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  // Before its own calculation it skips the rest of it; in another
  // subinterval it skips the subinterval.
  clean();
  mslave::st.thisslavekmstsl = 3;
  zgpasses(layer, pc, next, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(next, vx::calc_next::skip_calc);
  mslave::st.thisslaveksint = 2;
  zgpasses(layer, pc, next, e);
  EXPECT_EQ(next, vx::calc_next::skip_subinterval);
  EXPECT_TRUE(printed("So are skipping rest of subinterval number 1."));

  // At its own calculation with DEBG(142) it waits for the Enter key and
  // ends the run when its master asks it to stop.
  clean();
  mslave::st.thisslaveksint = 1;
  mslave::st.thisslavekmstsl = 2;
  zgdebg::st.debg(142) = 1;
  in.answers.push_back("");
  pc.zgslst = [](int32_t& stop, fstr) { stop = 1; };
  zgpasses(layer, pc, next, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(next, vx::calc_next::singularity_end);
  EXPECT_TRUE(printed("Is servant doing KMSTSL=2. C/R to continue"));
  zgdebg::st.debg(142) = 0;

  // A master told to jump: only to "8260".
  clean();
  mslave::st.isslave = 0;
  mslave::st.ismaster = 1;
  zgpass::st.ncalc = 2;
  vx::ftext code(10);
  pc.zgmsse = [&](int32_t& jump, fstr c, fstr) {
    jump = 1;
    c.set(code);
  };
  pc.zgmwsf = [&](int32_t& jump, fstr c, fstr) {
    jump = 1;
    c.set(code);
  };
  code = "1234";
  zgpasses(layer, pc, next, e);
  EXPECT_EQ(err(), "E-Unexpected MasterJumpsTo:1234");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  clean();
  calls.clear();
  code = "8260";
  zgpasses(layer, pc, next, e);
  EXPECT_EQ(err(), "");
  EXPECT_TRUE(only("block").empty()) << "the pass goes on with the next-pass decision";
}

// Complementarities: the approximate run, then the accurate run, and the
// approximate run cut short when its last step is reached.
TEST_F(passes, ComplementarityRuns) {
  zgpass::st.approx = 1;
  pc.zgcppr = recorder("zgcppr");
  pc.zgcpep = recorder("zgcpep");
  // The approximate run starts in the first subinterval.
  zgpf1::st.nsubint() = 2;
  cplog1::st.approxrun() = 0;
  zgpass::st.ncalc = 1;
  kxinc1::st.pgdsim = 0;
  ASSERT_EQ(run(), vx::loop_end::normal) << err() << out();
  EXPECT_EQ(only("zgcppr").size(), 1u);
  EXPECT_EQ(only("zgcpep").size(), 0u) << "the accurate run followed in subinterval 2";
  EXPECT_EQ(cplog1::st.accrun(), 1);
  EXPECT_EQ(cplog1::st.approxrun(), 0);

  // Reducing the steps.
  TearDown();
  SetUp();
  clean();
  kxinc1::st.pgdsim = 1;
  cplog1::st.approxrun() = 1;
  cpdbl2::st.fracnext() = 1.0;
  zgpf1::st.ksint() = zgpf1::st.nsubint() = zgpf1::st.kmstsl() = zgpf1::st.nmstsl() = 1;
  zgpf1::st.npasses() = 3;
  zgprei::st.prelimsets() = 0;
  vx::calc_next next{};
  zgpasses(layer, pc, next, e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_TRUE(printed("[Reducing number of steps from 3 to 1.]"));
  EXPECT_EQ(zgpf1::st.npasses(), 1);
  EXPECT_EQ(only("block 1").size(), 1u);
}

// The complementarity processing in a simulation with its flags forced:
// each step of the approximate run ends with "end-step", the accurate run
// of the next subinterval starts with "acc" and its steps have none, and
// the last subinterval ends with "end-subint" and "end" (after a warning of
// the first).  A step that stops on a singular matrix lists the states
// before it and keeps its error.
TEST_F(passes, ComplementarityActionsOfTheLoop) {
  const auto simulate = [this] {
    kxinc1::st.pgdsim = 1;
    kxcomp::st.numcp = 1;
    zgpass::st.equations = zgpass::st.szendn = 1;
    zgpass::st.ncalc = 1;
    kxinc5::st.mstsl(1) = 2;
    kxinc1::st.method = "euler";
    auto& c = pc;
    c.zglssw = [](int32_t, fstr) {};
    c.zgnewt = c.zgcshs = c.simarrays = c.zgcppr = [](fstr) {};
    c.zgcpsc = [this](std::string_view action, int32_t& ok, fstr e2) {
      log("zgcpsc " + std::string(action) + " pass " + std::to_string(zgpf1::st.passno()) + " subinterval " +
          std::to_string(zgpf1::st.ksint()));
      ok = 1;
      // A warning of the verdict does not stop the run.
      if (action == "end-subint") e2.set("W-Problem with accurate simulation");
    };
  };
  simulate();
  zgpass::st.approx = 1;
  zgpf1::st.nsubint() = 2;
  ASSERT_EQ(run(), vx::loop_end::normal) << err() << out();
  EXPECT_EQ(err(), "");
  EXPECT_EQ(only("zgcpsc"),
            (std::vector<std::string>{"zgcpsc end-step pass 1 subinterval 1", "zgcpsc end-step pass 2 subinterval 1",
                                      "zgcpsc acc pass 2 subinterval 2", "zgcpsc end-subint pass 2 subinterval 2",
                                      "zgcpsc end pass 2 subinterval 2"}));

  TearDown();
  SetUp();
  simulate();
  layer.blocks.push_back([](vx::run_values&, fstr e2) {
    if (zgpf1::st.passno() == 1) e2.set("E-LHS structurally singular");
  });
  EXPECT_EQ(run(), vx::loop_end::error);
  EXPECT_EQ(err(), "E-LHS structurally singular");
  EXPECT_EQ(only("zgcpsc"), std::vector<std::string>{"zgcpsc rep-states pass 1 subinterval 1"});
}

// The approximate run of a complementarity simulation redoes a step in
// which a state changed part way, shortened to where the change happened;
// a redone step without a change is redone slightly longer; then the run
// goes on, past its planned passes, until all of it is done.
TEST_F(passes, ApproximateRunStepsRedone) {
  kxinc1::st.pgdsim = 1;
  kxcomp::st.numcp = 1;
  zgpass::st.equations = zgpass::st.szendn = 1;
  kxinc1::st.method = "euler";
  cplog1::st.approxrun() = cplog2::st.trackapprox() = 1;
  zgpf1::st.ksint() = zgpf1::st.nsubint() = zgpf1::st.kmstsl() = zgpf1::st.nmstsl() = 1;
  zgpf1::st.nsteps() = zgpf1::st.npasses() = 2;
  zgprei::st.prelimsets() = 0;
  auto& c = pc;
  c.zglssw = [](int32_t, fstr) {};
  c.zgnewt = c.zgcshs = [](fstr) {};
  // Per call of "end-step": the redo flag and the redo-again flag it
  // leaves, and the fraction of the step where a state changed.
  struct verdict {
    int32_t redo, again;
    double fraction;
  };
  const std::vector<verdict> verdicts = {{1, 0, 0.5}, {1, 1, 0.5}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  std::size_t n = 0;
  c.zgcpsc = [&](std::string_view action, int32_t&, fstr) {
    char line[80];
    std::snprintf(line, sizeof line, "%s pass %d m %d end %.5f", std::string(action).c_str(), zgpf1::st.passno(),
                  zgpass::st.m, cpdbl2::st.fracnext());
    log(line);
    ASSERT_LT(n, verdicts.size());
    cplog2::st.cprdos() = verdicts[n].redo;
    cplog3::st.redolonger() = verdicts[n].again;
    if (verdicts[n].redo && !verdicts[n].again) cpdbl1::st.redofrac() = verdicts[n].fraction;
    ++n;
  };
  vx::calc_next next{};
  zgpasses(layer, pc, next, e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(only("end-step"),
            (std::vector<std::string>{"end-step pass 1 m 1 end 0.50000", "end-step pass 1 m 1 end 0.25000",
                                      "end-step pass 1 m 1 end 0.25005", "end-step pass 2 m 2 end 0.75005",
                                      "end-step pass 3 m 3 end 1.00000"}));
  EXPECT_EQ(cpdbl2::st.fracdone(), 1.0);
  EXPECT_EQ(cplog2::st.cprdos(), 0);
  EXPECT_TRUE(printed("Have completed"));
}

// Under automatic accuracy a subinterval whose complementarity verdict
// failed is done again with half the length; below the minimum length the
// run stops, or keeps the subinterval with "continue".
TEST_F(passes, SubintervalRedoneShorter) {
  struct row {
    const char* what;
    float minsub;
    char fails;
    vx::loop_end how;
    const char* error;
    std::vector<std::string> actions;
  };
  const std::vector<row> rows = {
      {"redone once",
       1e-6f,
       's',
       vx::loop_end::normal,
       "",
       {"end-subint 1 0.50000", "end-subint 1 0.25000", "end-subint 2 0.50000", "end-subint 3 0.75000",
        "end-subint 4 1.00000", "end 4 1.00000"}},
      {"minimum stops",
       0.3f,
       's',
       vx::loop_end::error_reported,
       "E-Minimum subinterval length fails",
       {"end-subint 1 0.50000"}},
      {"minimum continues",
       0.3f,
       'c',
       vx::loop_end::normal,
       "",
       {"end-subint 1 0.50000", "end-subint 2 0.50000", "end-subint 3 0.75000", "end-subint 4 1.00000",
        "end 4 1.00000"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    TearDown();
    SetUp();
    clean();
    kxinc1::st.pgdsim = 1;
    kxcomp::st.numcp = 1;
    zgpass::st.equations = zgpass::st.szendn = 1;
    zgpass::st.ncalc = 1;
    kxinc5::st.mstsl(1) = 1;
    kxinc1::st.method = "euler";
    zgrcw1::st.autoacc() = 1;
    zgdebg::st.debg(74) = 1;  // no work file to rewind
    zgpf1::st.nsubint() = 2;
    zgacc::st.minsub = r.minsub;
    zgacc::st.minsubfails = r.fails;
    auto& c = pc;
    c.zglssw = [](int32_t, fstr) {};
    c.zgnewt = c.zgcshs = c.simarrays = [](fstr) {};
    bool failed = false;
    c.zgcpsc = [&](std::string_view action, int32_t& ok, fstr) {
      if (action == "end-step") return;
      char line[80];
      std::snprintf(line, sizeof line, "%s %d %.5f", std::string(action).c_str(), zgpf1::st.ksint(), zgpass::st.frend);
      log(line);
      // The first verdict fails; the fractions of a later subinterval are
      // moved on here, as the accuracy checks of a step would.
      ok = failed ? 1 : 0;
      if (!failed) {
        failed = true;
      } else if (action == "end-subint") {
        zgpass::st.frstart = zgpass::st.frend;
        zgpass::st.frend = std::min(1.0, zgpass::st.frend + 0.25);
      }
    };
    EXPECT_EQ(run(), r.how) << out();
    EXPECT_EQ(err(), r.error);
    EXPECT_EQ(only("end"), r.actions);
    EXPECT_EQ(printed("Cannot reduce the subinterval length below the minimum"), r.minsub > 0.1f);
  }
}

// The run's final-update flag reaches the statements of the pass, where
// the transfers to updated files follow it.
TEST_F(passes, FinalUpdateFlagOfThePass) {
  for (const int32_t upd : {1, 0}) {
    SCOPED_TRACE(upd);
    TearDown();
    SetUp();
    zgpass::st.dofinalupd = upd;
    std::vector<int32_t> seen;
    layer.blocks.assign(1, [&](vx::run_values& rv, fstr) { seen.push_back(rv.doud); });
    ASSERT_EQ(run(), vx::loop_end::normal) << err() << out();
    EXPECT_EQ(seen, (std::vector<int32_t>{upd, upd}));
  }
}

// Without a simulation a servants statement is ignored.
TEST_F(passes, ServantsWithoutSimulation) {
  mslave::st.ismaster = 1;
  zgmast(pc, e);
  EXPECT_EQ(err(), "");
  EXPECT_TRUE(printed("INFORMATION. Ignoring servants statement in Command file since are not doing"));
  EXPECT_TRUE(printed(" [Will not be a master.]"));
  EXPECT_EQ(mslave::st.ismaster, 0);
}

// Post-simulation pass 1: the files the statements read take, in version
// 3, the name of their updated version (Header Array files) or of the
// intermediate version of the updated data file.
TEST(pass_tables, PostsimNames) {
  vxtest::reset_all();
  vx::ftext e(70);
  kxinc5::allfl(4, e);
  ASSERT_EQ(vxtest::trimmed(e), "");
  zgpass::st.rv.numfl = 3;
  zgpf1::st.nsubint() = 2;  // NSUBINT: the intermediate version is 9
  auto& k = kxinc5::st;
  struct file {
    const char *type, *form, *upd;
    int32_t sm;
  };
  const file files[] = {{"old", "h", "y", 1}, {"wuv", "t", "n", 1}, {"old", "h", "n", 0}};
  for (int32_t f = 1; f <= 4; ++f)
    for (int32_t v = 1; v <= 9; ++v) k.afn(kxinc5::afv(f, v)).set("f" + std::to_string(f) + "v" + std::to_string(v));
  k.afs.fill('n');
  for (int32_t f = 1; f <= 3; ++f) {
    const file& x = files[f - 1];
    k.fltyp(f).set(x.type);
    k.flfm(f).set(x.form);
    k.fludst(f).set(x.upd);
    k.flsm(f) = x.sm;
  }
  vx::postsim_names();
  EXPECT_EQ(vxtest::trimmed(k.afn(kxinc5::afv(1, 3))), "f1v2");
  EXPECT_EQ(vxtest::trimmed(k.afn(kxinc5::afv(2, 3))), "f4v9");
  EXPECT_EQ(vxtest::trimmed(k.afn(kxinc5::afv(3, 3))), "f3v3") << "not read by the statements";
  EXPECT_EQ(vxtest::trimmed(k.afn(kxinc5::afv(4, 3))), "f4v9");
  for (int32_t f : {1, 2, 4}) EXPECT_EQ(k.afs(kxinc5::afv(f, 3))[0], 'k') << f;
  EXPECT_EQ(k.afs(kxinc5::afv(3, 3))[0], 'n');
}

// After the preliminary pass the total of the kept updated coefficients
// sizes the extrapolation's stores; outside a simulation it is 0.
TEST(pass_tables, UpdatedCoefficientTotal) {
  vxtest::reset_all();
  layout::sets({2, 3});
  layout::coefficients({{"A", "r", {1}, "n", "y"}, {"B", "r", {1, 2}, "n", "n"}, {"C", "r", {2}, "n", "y"}});
  vx::ftext e(70);
  int32_t count = -1;
  zgpcalls::zgucwkst0(count, e);
  EXPECT_EQ(count, 0) << "laid out without a simulation";
  zgtpri::st.runtss() = 1;
  zgpcalls::zgucwkst0(count, e);
  EXPECT_EQ(vxtest::trimmed(e), "");
  EXPECT_EQ(count, 5);
  EXPECT_EQ(kxinc1::st.ucwkst(3), 3);
}

}  // namespace
