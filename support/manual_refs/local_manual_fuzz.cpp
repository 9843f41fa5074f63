// Fuzz target: arbitrary bytes as the local manual file "vxmanual.htm" in
// the product directory, read by the first manual reference of a run, and
// the references then laid out from its table and the built-in one (the
// topic ids of the file's own entries, a built-in one and an unknown one,
// through manreftt and manrefr2l).  Any crash, hang, sanitizer report or
// internal error is a finding; a damaged block gives its warning and the
// built-in table is used.
//
//   FUZZ_BUILD_DIR=build-fuzz scripts/fuzz.sh local_manual_fuzz 600
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "manual_refs/vxmanref.h"
#include "run_frame/errors.h"
#include "run_frame/module_state.h"
#include "run_frame/open_files.h"
#include "run_frame/strings.h"
#include "run_frame/terminal.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"

#include "fuzz_harness.h"

namespace {

void start() {
  vx::reset_modules();
  vxfuzz::quiet_terminal();
  vx::ftext e(70);
  vxrun::start_defaults(1, "ZGFUZZ", e);
  vxssil(0);
  vxbas1::st.envvaluevxdirknown = 1;
  vxbas1::st.envvaluevxdirasstring = vxfuzz::workdir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vxfuzz::enter_workdir("vxmanfuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  start();
  {
    const std::string name = vxfuzz::workdir + "/" + std::string(vxmanref::manual_file_name);
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  // The first reference loads both tables.
  vx::ftext e(70);
  vxmanref::manreftt("newcmf", "", e);
  vxfuzz::check("manreftt", e);

  // Topic ids of the built-in table (a reference to any other is a fault of
  // its caller): the first, the last, and those of the file's first entries.
  const auto builtin = [](std::string_view id) {
    for (int32_t b = 1; b <= vxmanref::st.nmanref; ++b)
      if (vx::rtrim(vxmanref::st.manref_id(b).view()) == vx::rtrim(id)) return true;
    return false;
  };
  std::vector<std::string> ids{"vxk3.7.5"};
  if (vxmanref::st.nmanref >= 1) ids.emplace_back(vxmanref::st.manref_id(1).view());
  if (vxmanref::st.nmanref >= 1) ids.emplace_back(vxmanref::st.manref_id(vxmanref::st.nmanref).view());
  for (int32_t k = 1; k <= std::min(vxmanref::st.htm_nmanref, 6); ++k) {
    const std::string id(vxmanref::st.htm_manref_id(k).view());
    if (builtin(id)) ids.push_back(id);
  }
  vx::ftext m1(79), m2(79);
  int32_t l1 = 0, l2 = 0;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    e.fill();
    vxmanref::manreftt(ids[k], "", e);
    vxfuzz::check("manreftt", e);
    e.fill();
    // The widths and indents of the callers: the option help texts, and
    // those of manreftt.  (Narrower widths with wider indents are allowed
    // by the contract, but a section number of 12 characters from the file
    // can then not fit, and no caller asks for them.)
    constexpr int32_t layouts[][3] = {{67, 11, 12}, {79, 2, 3}, {0, 2, 3}};
    const auto& l = layouts[k % 3];
    vxmanref::manrefr2l(ids[k], "", l[0], l[1], m1, l1, l[2], m2, l2, e);
    vxfuzz::check("manrefr2l", e);
  }
  return 0;
}
