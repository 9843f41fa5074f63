// Test fixture of the output-file set-up (zgondf): a Command file read as
// the driver reads it, an Auxiliary Table file with the headers the
// heading records copy, and the headers of a Header Array file read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command_file/cmf_test_fixture.h"
#include "command_file/option_blocks.h"
#include "command_file/zgbas1.h"
#include "driver/output_files.h"
#include "driver/run_blocks.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/model_records.h"
#include "recdump.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "simulation_steps/coef_value_files.h"

namespace ondftest {

inline constexpr std::string_view program = "PROG (test build)";

class ondf_case : public cmftest::cmf_case {
 protected:
  void SetUp() override {
    cmf_case::SetUp();
    prepare();
  }

  // The driver's state before zgondf: the display width, one subinterval,
  // the write types of the model files, the Auxiliary Table file open.
  void prepare(bool dtxt = true, bool tsfn = true, bool zpfl = true) {
    zgdspi::st.dspwid() = 100;
    zgpf1::st.nsubint() = 1;
    vxbas1::st.programslfilewritetype = "ha";
    vxbas1::st.programeqfilewritetype = "ha";
    vxsrec(0);
    write_axt(dtxt, tsfn, zpfl);
  }

  // A new case of a table, in the same directory.
  void again() {
    restart();
    // The work files that the end of a run would have removed: a file of
    // their names would make the next run name them otherwise.
    for (const auto& f : std::filesystem::directory_iterator("."))
      if (f.path().extension() == ".rdt" ||
          f.path().filename().string().find("-assert-arith-fail") != std::string::npos)
        std::filesystem::remove(f.path());
    e.fill();
    run = vx::output_run();
    run.program = program;
    names = vx::output_names();
    prepare();
  }

  // An Auxiliary Table file "m.axt" with DTXT, TSFN and ZPFL as asked, open
  // for reading on zgun1 word 9.
  void write_axt(bool dtxt, bool tsfn, bool zpfl) {
    vx::ftext s(70);
    int32_t u = 0, ok = 0;
    vxunit("new", u, s);
    opflpn(u, "m.axt", "new", "header", ok, s);
    ASSERT_EQ(ok, 1);
    if (dtxt) wrtmdt(u, "unformatted", vx::ftext(40, "at 10:11:12 on 01-JAN-2013"), "DTXT", "stamp", s);
    if (tsfn) {
      vx::TextArr t(2, 256);
      t(1).set("model.zep");
      t(2).set("model.sti");
      putcv(u, "TSFN", t, 2, 1, 2, 256, "ZEP and STI files", s);
    }
    if (zpfl) {
      vx::TextArr t(1, 20);
      t(1).set("zep file line");
      putcv(u, "ZPFL", t, 1, 1, 1, 20, "The ZEP file", s);
    }
    clseq(u, "keep", s);
    opflpn(u, "m.axt", "old", "header", ok, s);
    ASSERT_EQ(ok, 1) << vxtest::trimmed(s) << out();
    ASSERT_EQ(vxtest::trimmed(s), "");
    zgun1::st.axt() = u;
  }

  // Reads the Command file (none when content is null) and runs zgondf.
  // Returns its ERRMES; out() holds zgondf's output only.
  std::string ondf(const char* content, const std::string& name = "job.cmf") {
    if (content) {
      const std::string r = read(content, name);
      EXPECT_EQ(r, "") << out();
    } else {
      vxscmf(0);
    }
    term.clear();
    vx::settle_run_names(run.files, e);
    zgondf(run, names, e);
    return err();
  }

  // The statements not consumed.
  static std::vector<std::string> unconsumed() {
    std::vector<std::string> v, all = statements();
    for (int32_t i = 1; i <= vxcm::st.ncm; ++i)
      if (vxcm::st.cmst(i) > 0) v.push_back(all[static_cast<std::size_t>(i - 1)]);
    return v;
  }

  static bool exists(const std::string& name) { return std::filesystem::exists(name); }

  // The header names of a Header Array file, in order (records of exactly
  // four characters).
  static std::vector<std::string> headers(const std::string& path) {
    std::vector<std::string> h;
    for (const std::string& r : recdump::records(path))
      if (r.size() == 4) h.push_back(r);
    return h;
  }

  // Closes the file on the unit (kept), so that it can be read back.
  static void close_kept(int32_t unit) {
    vx::ftext s(70);
    clseq(unit, "keep", s);
  }

  vx::output_run run = [] {
    vx::output_run r;
    r.program = program;
    return r;
  }();
  vx::output_names names;
};

}  // namespace ondftest
