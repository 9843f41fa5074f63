#include "run_frame/stop.h"

#include <cstdio>
#include <cstdlib>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/terminal.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

int32_t vx_exit_status(std::string_view errmes) {
  if (vxbas1::vxinternalerroroccurred == 1) return 4;
  if (errmes.size() >= 2 && errmes[0] == 'E' && errmes[1] == '2') return 2;
  if (vx::isE(errmes)) return 1;
  return 0;
}

namespace {
void say(std::string_view line) { vxtowe("t", 0, "x", line); }
}  // namespace

void vxstop(vx::fstr errmes) {
  vxsstp(1);

  // Duplicate headers seen under a policy that allowed them.
  {
    vx::ftext policy(1), occurred(1);
    vxdphs("m", policy, occurred, 0, errmes);
  }

  // Arithmetic problems counted as warnings.
  const int32_t nprob = vxbas1::numberarithmeticproblemsfound;
  if (!vxbas1::arithmeticproblemfatal && nprob > 0) {
    say(" ");
    say("  %%WARNING. There have been" + vx::rjust(nprob, nprob > 9999 ? 9 : 4) + " arithmetic problems.");
    if (nprob > 20) {
      say(" Search for \"arithmetic problem\" in your LOG file");
      say("  to see the first" + vx::rjust(20, 5) + " of these.");
    } else {
      say(" Search for \"arithmetic problem\" in your LOG file to see them.");
    }
    if (!vx::isE(errmes)) {
      int32_t one = 1;
      vxwrn("in", one);
      errmes.set("W-Have been arithmetic problems");
    }
  }

  // With a log-only run on a terminal that is not silent, the closing lines
  // also reach the terminal.
  vx::ftext st(70);
  char mode = 'n';
  int32_t logunit = 0;
  vxlog(mode, logunit, st);
  const bool silent = vxsil(st) != 0;
  if (mode == 'l' && !silent) vxslog(1, logunit, "b", st);

  say(" ");
  say(vx::isE(errmes) ? " (The program terminated with an error.)" : " (The program has completed without error.)");

  int32_t nwarn = 0;
  vxwrn("hm", nwarn);
  if (nwarn > 0) {
    say(" (There were" + vx::rjust(nwarn, 9) + " warnings.)");
    say(" (If you have a LOG file, search for '%%W' to see them.)");
    vx::ftext kind(1);
    vxapn(kind);
    if (kind[0] == 'T') say(" (Alternatively, search the Information file for '%%W'.)");
    if (vx::isW(errmes)) {
      say(" (The last was:");
      const std::string_view e = errmes.view();
      const int32_t n = zpsll(e);
      const std::string_view body = n >= 3 ? e.substr(2, static_cast<std::size_t>(n - 2)) : std::string_view();
      say("  '" + std::string(body) + "')");
    }
  }
  say(" ");

  // Close the log, keeping it.
  vxlog(mode, logunit, st);
  if (mode == 'l' || mode == 'b') {
    vxslog(0, logunit, "n", st);
    if (vxfiles::find(logunit)) {
      vx::ftext stamp(40), st2(70);
      vxtdc(stamp, st2);
      vxtowe("f", logunit, "x", " ");
      vxtowe("f", logunit, "x", " This run ended " + std::string(vx::rtrim(stamp)));
      vxfiles::disconnect(logunit);
    }
  }

  // The Report file.
  int32_t rptunit = 0;
  if (vxrpt(rptunit, st)) {
    auto put = [&](std::string_view s) { vxtowe("f", rptunit, "a", s); };
    if (vxbas1::programfullpathnameknown) {
      put("Full path name of EXE known = yes");
      put("Full path name of EXE = " + std::string(vx::rtrim(vxbas1::programfullpathname)));
    } else {
      put("Full path name of EXE known = no");
    }
    if (vxbas1::currentdirectoryknown) {
      put("Current directory known = yes");
      put("CurrentDirectory = " + std::string(vx::rtrim(vxbas1::currentdirectory)));
    } else {
      put("Current directory known = no");
    }
    put(vxbas1::vxinternalerroroccurred == 1 ? "Internal error = yes" : "Internal error = no");
    if (vx::isE(errmes)) {
      put("Status = error");
      put(std::string("Error = ") + std::string(errmes.view()).substr(0, 92));
    } else {
      put("Status = ok");
    }
    vxfiles::disconnect(rptunit);
  }

  const int32_t status = vx_exit_status(errmes);
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(status);
}
