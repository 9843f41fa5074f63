// Fuzz target: the command line, a Stored-input file and the terminal's
// lines, through start-up (vxstrt: the command line, the basic options and
// their menu), the options screen, and answers read with vxinc2 and its
// callers.  The terminal is replaced, as the tests do.  Any crash, hang,
// sanitizer report, run stop or internal error is a finding; errors in
// ERRMES are the answers to bad input.
//
// The input is a settings byte and three parts ended by NUL bytes:
//   settings   bit 0 the basic-options menu is asked for at start-up, bit 1
//              the options screen follows start-up, bit 2 the makers'
//              notice is printed, bit 3 the program is an interpreter
//              ("kx" screen);
//   part 1     the command line, one argument a line;
//   part 2     the Stored-input file "in.sti" (in the working directory);
//   part 3     the terminal's lines (standard input).
// A command line such as "-sti\nin.sti" makes start-up read the second part.
//
//   FUZZ_BUILD_DIR=build-fuzz scripts/fuzz.sh startup_fuzz 600
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "command_file/option_blocks.h"
#include "command_file/options_screen.h"
#include "command_file/vxcm.h"
#include "command_file/zgbas1.h"
#include "manual_refs/vxmanref.h"
#include "run_frame/basic_options.h"
#include "run_frame/command_line.h"
#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/module_state.h"
#include "run_frame/open_files.h"
#include "run_frame/startup.h"
#include "run_frame/terminal.h"
#include "run_frame/terminal_input.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"

#include "fuzz_harness.h"

namespace {

// The terminal's lines, then the end of input.
class script final : public vxterm::source {
 public:
  std::vector<std::string> lines;
  std::size_t next = 0;
  int32_t read_line(std::string& line) override {
    if (next >= lines.size()) return -1;
    line = lines[next++];
    return 0;
  }
};
script terminal;

void reset() {
  vx::reset_modules();
  vxclock::st.now = [] { return vxclock::reading{2013, 6, 5, 14, 3, 9}; };
  vxstart::st.getprogrampathname = [](vx::fstr path, int32_t& success, int32_t& status) {
    path.set("/opt/vx/zgprog");
    success = 1;
    status = 0;
  };
  vxfuzz::quiet_terminal(&terminal);
}

// Splits the next part off the input at its NUL byte.
std::string_view part(std::string_view& in) {
  const std::size_t end = in.find('\0');
  const std::string_view p = in.substr(0, end);
  in.remove_prefix(end == std::string_view::npos ? in.size() : end + 1);
  return p;
}

std::vector<std::string> lines(std::string_view text) {
  std::vector<std::string> v;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    v.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return v;
}

// Removes what a run left in the working directory.
void clean() {
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator(vxfuzz::workdir, ec))
    std::filesystem::remove_all(f.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vxfuzz::enter_workdir("vxstartfuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset();
  clean();
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const uint8_t settings = in.empty() ? 0 : static_cast<uint8_t>(in.front());
  if (!in.empty()) in.remove_prefix(1);
  std::vector<std::string> args = lines(part(in));
  if (args.size() > 40) args.resize(40);
  {
    const std::string_view sti = part(in);
    std::FILE* f = std::fopen("in.sti", "wb");
    if (!f) std::abort();
    if (!sti.empty()) std::fwrite(sti.data(), 1, sti.size(), f);
    std::fclose(f);
  }
  terminal.lines = lines(part(in));
  terminal.next = 0;

  std::vector<const char*> argv{"zgprog"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  vxcmdarg::set(static_cast<int>(argv.size()), argv.data());
  vxbas1::st.pgmaxotherwordscommandline = 15;

  vx::ftext e(70);
  vxstrt("ZGFUZZ  Fuzz target of start-up", "2013", settings & 4 ? 1 : 0, settings & 1, "ZGPROG", 7, e);
  vxfuzz::check("vxstrt", e);
  if (vx::isE(e)) return 0;

  if (settings & 2) {
    int32_t ascpv = 0, scpvoc = 0, reqf = 0, kzero1 = 0, kzero2 = 0, cmfuse = 0, cmfunit = 0;
    int32_t dispall = 0, twall = 0, newpage = 0, omitident = 0, onedrow = 0, noelab = 0, drvflag = 0;
    int32_t noeq = 0, nodisp = 0, nowrite = 0, noupd = 0, nosim = 0, usema48 = 0, templog = 0, keeptlog = 0;
    int32_t noassert = 0, newton = 0, saveinit = 0;
    vx::ftext tworder(3);
    char echo = ' ';
    zgcop(settings & 8 ? "kx" : "zg", ascpv, scpvoc, reqf, kzero1, kzero2, cmfuse, cmfunit, zgpf1::st.cputimes(),
          zgpf1::st.selxac(), zgpf1::st.reusepiv(), zgpf1::st.itrefine(), zgdspi::st.dspwid(), zgdspi::st.dsplpg(),
          zgdspi::st.decimals(), dispall, twall, tworder, zgpf1::st.warnsolve(), zgpf1::st.nsubint(),
          "ZGFUZZ  Fuzz target of start-up", zgdebg::st.debg, newpage, omitident, onedrow, noelab, drvflag, noeq,
          nodisp, nowrite, noupd, nosim, echo, usema48, templog, keeptlog, noassert, newton, saveinit, e);
    vxfuzz::check("zgcop", e);
    if (vx::isE(e)) return 0;
  }

  // The answers a driver goes on to read.
  vx::ftext line(512), answer(1);
  for (int k = 0; k < 6; ++k) {
    int32_t found = 0;
    e.fill();
    vxinc2(0, line, found, e);
    vxfuzz::check("vxinc2", e);
    if (vx::isE(e)) return 0;
  }
  e.fill();
  ansck(answer, "yYnN", e);
  vxfuzz::check("ansck", e);
  if (vx::isE(e)) return 0;
  int32_t value = 0;
  vxinnt(value, e);
  vxfuzz::check("vxinnt", e);
  return 0;
}
