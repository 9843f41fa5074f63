// Test fixture of the Command-file tests: a Command file written to a
// temporary directory and read as the driver reads it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_file/parameters.h"
#include "command_file/prototypes.h"
#include "command_file/solve_switches.h"
#include "command_file/vxcm.h"
#include "command_file/zgbas1.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "vxtest.h"

namespace cmftest {

using vxtest::trimmed;

class cmf_case : public vxtest::in_temp_dir {
 protected:
  void SetUp() override {
    vxtest::in_temp_dir::SetUp();
    zgdebg::reset();
    zg48or::st.zg48or = 0;
    zgmemwf::st.nzshm = 0;
  }
  void TearDown() override {
    zgdebg::reset();
    zg48or::st.zg48or = 0;
    zgmemwf::st.nzshm = 0;
    vxtest::in_temp_dir::TearDown();
  }

  // Back to the state at the start of a test, in the same directory.
  void restart() {
    vxtest::fresh::SetUp();
    term.clear();
    errout.clear();
    zgdebg::reset();
    zg48or::st.zg48or = 0;
    zgmemwf::st.nzshm = 0;
    counted_statements = counted_chars = -1;
    counting_output.clear();
    counting_lines = 0;
    new_name.clear();
  }

  static void write(const std::string& name, const std::string& content) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
  }

  // Gives the command-line word -pD= its value.
  static void param(int d, const std::string& value) {
    zgbas1::st.cmfparamset[d] = 1;
    zgbas1::st.cmfparam[d] = value;
    zgbas1::st.lencmfparam[d] = static_cast<int32_t>(value.size());
  }

  // Writes the Command file and reads it as the driver does: the copy with
  // parameters, the counting pass, the sizing of the store and the storing
  // pass.  Returns ERRMES (trailing blanks cut); "" on success.
  std::string read(const std::string& content, const std::string& name = "run.cmf") {
    write(name, content);
    return read_file(name);
  }
  std::string read_file(const std::string& name) {
    vx::ftext e(70), cmf(512, name), newname(512);
    vxbas1::st.cmdfil = name;
    vxscmf(1);
    zgrwcmf(cmf, newname, e);
    if (vx::isE(e)) return trimmed(e);
    new_name = vx::rtrim(newname);
    if (zgbas1::st.newcmffilewritten) vxbas1::st.cmdfil = newname.view();
    vxcm::vxalcm("p", 1, 1, e);
    zgrcmf(1, e);
    if (vx::isE(e)) return trimmed(e);
    counted_statements = vxcm::st.ncm;
    counted_chars = vxcm::st.cmst(1);
    counting_output = out();
    counting_lines = term.lines.size();
    vxcm::vxalcm("d", vxcm::st.ncm, vxcm::st.cmst(1), e);
    if (vx::isE(e)) return trimmed(e);
    zgrcmf(0, e);
    return trimmed(e);
  }

  // The stored statements.
  static std::vector<std::string> statements() {
    std::vector<std::string> s;
    for (int32_t i = 1; i <= vxcm::st.ncm; ++i) {
      std::string t;
      for (int32_t k = std::abs(vxcm::st.cmst(i)); k <= vxcm::st.cmen(i); ++k) t += vxcm::st.cmch(k);
      s.push_back(t);
    }
    return s;
  }

  // The output lines of the storing pass holding "%%", without the leading
  // blanks.
  std::vector<std::string> error_lines() const {
    std::vector<std::string> v;
    for (std::size_t i = counting_lines; i < term.lines.size(); ++i) {
      const std::string& l = term.lines[i];
      if (l.find("%%") != std::string::npos) v.push_back(l.substr(l.find_first_not_of(' ')));
    }
    return v;
  }

  // The invariants of a filled store, and the agreement of the storing
  // pass with the counting pass.
  void expect_good_store() const {
    EXPECT_EQ(vxcm::st.ncm, counted_statements);
    EXPECT_EQ(vxcm::st.mmcm, vxcm::st.ncm);
    EXPECT_EQ(vxcm::st.mmcmch, counted_chars);
    if (vxcm::st.ncm == 0) {
      EXPECT_EQ(counted_chars, 0);
      return;
    }
    EXPECT_EQ(vxcm::st.cmst(1), 1);
    EXPECT_EQ(vxcm::st.cmen(vxcm::st.ncm), vxcm::st.mmcmch);
    for (int32_t i = 1; i <= vxcm::st.ncm; ++i) {
      EXPECT_GT(vxcm::st.cmst(i), 0) << i;  // nothing consumed yet
      EXPECT_LE(vxcm::st.cmst(i), vxcm::st.cmen(i)) << i;
      EXPECT_EQ(vxcm::st.cmch(vxcm::st.cmen(i)), ';') << i;
      if (i < vxcm::st.ncm) {
        EXPECT_EQ(vxcm::st.cmst(i + 1), vxcm::st.cmen(i) + 1) << i;
      }
    }
  }

  int32_t counted_statements = -1, counted_chars = -1;
  std::string counting_output, new_name;
  std::size_t counting_lines = 0;
};

}  // namespace cmftest
