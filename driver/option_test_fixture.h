// Test fixture of the general option statements: a Command file read as the
// driver reads it, the option settings at the values the options stage gives
// a run with a Command file, and all settings as one table of texts.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "command_file/cmf_test_fixture.h"
#include "command_file/option_blocks.h"
#include "command_file/solve_switches.h"
#include "command_file/vxcm.h"
#include "command_file/zgbas1.h"
#include "driver/general_options.h"
#include "driver/run_state.h"
#include "model_tables/kxinc1.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgincf.h"
#include "model_tables/zgmemwf.h"
#include "run_frame/number_text.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace opttest {

using Settings = std::map<std::string, std::string>;

class options_case : public cmftest::cmf_case {
 protected:
  void SetUp() override {
    cmf_case::SetUp();
    options_stage();
  }
  void fresh_case() {
    restart();
    e.fill();
    options_stage();
  }

  // What the options stage leaves for a run with a Command file.
  static void options_stage() {
    zgchel::st.chel = "wynn";
    zgdspi::st.dspwid() = 132;
    zgdspi::st.dsplpg() = 58;
    zgdspi::st.decimals() = 6;
    zgdspl::st.rows1d() = 1;
    zgpf1::st.reusepiv() = zgpf1::st.itrefine() = zgpf1::st.warnsolve() = 1;
    vxbas1::st.arithmeticproblemfatal = 1;
    // The driver's defaults: new coefficient memories are filled with zero.
    zgincf::st.flag = 1;
  }

  // The settings that a Command file without any general option statement
  // leaves: the elements check-on-read letter "y" means fatal, and the
  // subtotals follow the approximate run.
  static Settings without_statements() {
    Settings s = settings();
    s["zgchel"] = "wfnn";
    s["cplog8"] = "1";
    return s;
  }

  // The output lines with their leading and trailing blanks cut, blank lines
  // left out.
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::istringstream in(out());
    std::string l;
    while (std::getline(in, l)) {
      const std::string_view t = vx::ltrim(vx::rtrim(l));
      if (!t.empty()) v.emplace_back(t);
    }
    return v;
  }

  // One case of a table: the Command file, ERRMES after zgopcf, the output
  // lines (all of them after a success, the first ones after a failure), and
  // after a success every setting that differs from a run without
  // statements, as "name=value".  before, when given, runs before the
  // Command file is read.
  struct row {
    std::string cmf, err;
    std::vector<std::string> out = {}, changed = {};
    std::function<void()> before = {};
  };
  void check(const std::vector<row>& rows) {
    for (const row& r : rows) {
      SCOPED_TRACE(r.cmf);
      fresh_case();
      if (r.before) r.before();
      const Settings base = without_statements();
      EXPECT_EQ(run(r.cmf), r.err) << out();
      const std::vector<std::string> got = lines();
      if (r.err.empty()) {
        EXPECT_EQ(got, r.out);
        std::vector<std::string> want = r.changed;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(changes(base, settings()), want);
        EXPECT_TRUE(unconsumed().empty());
      } else {
        ASSERT_GE(got.size(), r.out.size()) << out();
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(r.out.size())),
                  r.out);
      }
    }
  }

  // Reads the Command file and runs zgopcf on it; returns its ERRMES, with
  // the output of zgopcf alone in out().
  std::string run(const std::string& content, const std::string& name = "run.cmf", std::string_view caller = "zg") {
    const std::string r = read(content, name);
    EXPECT_EQ(r, "") << out();
    term.clear();
    vx::run_names files;
    vx::settle_run_names(files, e);
    zgopcf(caller, "A BANNER", vxcm::st.mmcmch, vxcm::st.cmch, vxcm::st.mmcm, vxcm::st.cmst, vxcm::st.cmen,
           vxcm::st.ncm, files, e);
    return err();
  }

  // The statements not consumed.
  static std::vector<std::string> unconsumed() {
    std::vector<std::string> v, all = statements();
    for (int32_t i = 1; i <= vxcm::st.ncm; ++i)
      if (vxcm::st.cmst(i) > 0) v.push_back(all[static_cast<std::size_t>(i - 1)]);
    return v;
  }

  // Every setting that the general options may change, by name.
  static Settings settings() {
    const auto i = [](int64_t v) { return vx::itoa(v); };
    const auto r = [](float v) { return vx::format_real(v, vx::message_form); };
    const auto t = [](std::string_view v) { return std::string(vx::rtrim(v)); };
    const auto c = [](char v) { return std::string(1, v); };
    const auto& d = zgdrv::st;
    Settings s = {
        {"nosim", i(d.nosim)},
        {"noeq", i(d.noeq)},
        {"nodisp", i(d.nodisp)},
        {"nowrite", i(d.nowrite)},
        {"noupd", i(d.noupd)},
        {"noassert", i(d.noassert)},
        {"nopostsim", i(d.nopostsim)},
        {"echo", c(d.echo)},
        {"kzero1", i(d.kzero1)},
        {"kzero2", i(d.kzero2)},
        {"dispall", i(d.dispall)},
        {"twall", i(d.twall)},
        {"tworder", t(d.tworder)},
        {"noelab", i(d.noelab)},
        {"usema48", i(d.usema48)},
        {"newton", i(d.newton)},
        {"saveinit", i(d.saveinit)},
        {"ssl", c(d.ssl)},
        {"sup", c(d.sup)},
        {"levres", i(d.levres)},
        {"clsfile", t(d.clsfile) + "/" + i(d.clsfound)},
        {"svifile", t(d.svifile) + "/" + i(d.svifound)},
        {"cndfile", t(d.cndfile) + "/" + i(d.cndfound)},
        {"randomize", i(d.randomize)},
        {"zeplasyntax", i(d.zeplasyntax)},
        {"cpapprox", i(d.cpapprox)},
        {"cpreport", i(d.cpreport)},
        {"cpsteps", i(d.cpsteps)},
        {"cpredofrac", r(d.cpredofrac)},
        {"autoshocks", i(d.autoshocks)},
        {"cpapproxsub", c(d.cpapproxsub)},
        {"lutranspose", i(d.lutranspose)},
        {"pivmodify", t(d.pivmodify)},
        {"pivkeepadding", t(d.pivkeepadding)},
        {"templog", i(d.templog)},
        {"cpu", i(zgpf1::st.cputimes())},
        {"reusepiv", i(zgpf1::st.reusepiv())},
        {"itref", i(zgpf1::st.itrefine())},
        {"warneq", i(zgpf1::st.warnsolve())},
        {"zgdspi", i(zgdspi::st.dspwid()) + "," + i(zgdspi::st.dsplpg()) + "," + i(zgdspi::st.decimals())},
        {"zgdspl", i(zgdspl::st.newpage()) + "," + i(zgdspl::st.omitident()) + "," + i(zgdspl::st.rows1d())},
        {"zgchel", zgchel::st.chel.str()},
        {"doasch", zgbas1::st.doasch.str()},
        {"reqf", i(kxinc1::st.reqf)},
        {"zgincf", i(zgincf::st.flag) + "," + r(zgincf::st.value)},
        {"sh0x", i(sh0x::st.on)},
        {"orsng", i(orsng::st.solvemodified())},
        {"cplog5", i(cplog5::st.redosteps())},
        {"cplog6", i(cplog6::st.statefatal())},
        {"cplog7", i(cplog7::st.noaccrun())},
        {"cplog8", i(cplog8::st.subtotapprox())},
        {"clospluszeros", i(zgclospluszeros::st.on)},
        {"analpolclosure", i(zganalpolclosure::st.on)},
        {"zgmkow", i(zgmkow::st.zgmkow)},
        {"zg48or", i(zg48or::st.zg48or)},
        {"csshm", i(zgmemwf::st.csshm)},
        {"nzshm", i(zgmemwf::st.nzshm)},
        {"compress", vxbas1::st.compressma48a.str()},
        {"increase", vxbas1::st.increasemmnzratema48.str()},
        {"arithfatal", i(vxbas1::st.arithmeticproblemfatal)},
        {"whs", i(vxbas1::st.writesparseha)},
        {"esh", i(vxbas1::st.echosparseheaderreadswrites)},
        {"writehav2", c(vxbas1::st.writehav2char)},
        {"master", i(mslave::st.ismaster) + "," + i(mslave::st.numberslaves) + "," + i(mslave::st.maxnumberslaves)},
        {"logfil", t(vxbas1::st.logfil)},
        {"duplicates", c(vxrun::col(16))}};
    std::string newt, rpt;
    for (int64_t k = 1; k <= 4; ++k) newt += i(newtl::st.w(k));
    for (int64_t k = 1; k <= 5; ++k) rpt += i(newtrptlog::st.w(k));
    s["newtl"] = newt;
    s["newtrptlog"] = rpt;
    s["newtr"] = r(newtr::st.w1);
    return s;
  }

  // The settings that differ between two tables, as "name=after" texts.
  static std::vector<std::string> changes(const Settings& before, const Settings& after) {
    std::vector<std::string> v;
    for (const auto& [k, a] : after)
      if (before.at(k) != a) v.push_back(k + "=" + a);
    return v;
  }
};

}  // namespace opttest
