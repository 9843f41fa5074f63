// A small program that ends through vxstop, for the tests of the stop: the
// first argument names a scenario, the second (when given) is the final
// ERRMES.  It runs in the current directory, which the test makes for it,
// with the clock fixed at 5 June 2013 14:03:09.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "run_frame/arithmetic_checks.h"
#include "run_frame/close_files.h"
#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/fault_points.h"
#include "run_frame/fixed_text.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/open_files.h"
#include "run_frame/stop.h"
#include "run_frame/terminal.h"
#include "run_frame/timers.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

vx::ftext errmes(70);

// Ends the runner with status 3 when a set-up step fails, so that the test
// sees that the scenario never reached the stop.
void check(std::string_view step) {
  if (vx::rtrim(errmes).empty()) return;
  std::fprintf(stderr, "stop_runner: %.*s failed: %s\n", static_cast<int>(step.size()), step.data(),
               errmes.str().c_str());
  std::exit(3);
}

int32_t new_file(std::string_view name, std::string_view status) {
  int32_t unit = 0, used = 0, ok = 0;
  vxunit("new", unit, errmes);
  check("vxunit");
  opseq2(unit, name, status, "formatted", 0, used, ok, 0, errmes);
  check("opseq2");
  if (!ok) {
    std::fprintf(stderr, "stop_runner: cannot open %.*s\n", static_cast<int>(name.size()), name.data());
    std::exit(3);
  }
  return unit;
}

// The temporary log, a few lines, then the real log named name.
int32_t with_real_log(std::string_view name, bool logonly, bool silent) {
  vxtlog("BANNER OF THE TEST PROGRAM", errmes);
  check("vxtlog");
  vxto(" Before the log file was named.", errmes);
  check("vxto");
  if (silent) {
    vxssil(1);
    char mode = 'n';
    int32_t tmp = 0;
    vxlog(mode, tmp, errmes);
    vxslog(1, tmp, "l", errmes);
    check("vxslog");
  }
  const int32_t real = new_file(name, "new");
  vxplog(real, errmes);
  check("vxplog");
  vxslog(1, real, logonly ? "l" : "b", errmes);
  check("vxslog");
  vxto(" After the log file was named.", errmes);
  check("vxto");
  return real;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string scenario = argc > 1 ? argv[1] : "";
  const std::string final = argc > 2 ? argv[2] : "";
  vxclock::st.now = [] { return vxclock::reading{2013, 6, 5, 14, 3, 9}; };
  vxrun::start_defaults(1, "ZGPROG", errmes);
  check("start_defaults");
  vxssil(0);
  vxielaps(vxbas1::st.runstartyear, vxbas1::st.runstartdayno, vxbas1::st.runstartsecondsno, errmes);
  check("vxielaps");
  vxbas1::st.arithmeticproblemfatal = 1;
  vxbas1::st.numberarithmeticproblemsfound = 0;

  if (scenario == "plain") {
    // only the final ERRMES
  } else if (scenario == "internal") {
    vxpger(0);
  } else if (scenario == "warnings") {
    int32_t two = 2;
    vxwrn("st", two);
  } else if (scenario == "kind-t") {
    int32_t one = 1;
    vxwrn("st", one);
    vxsapn("T");
  } else if (scenario == "arith20" || scenario == "arith21") {
    vxbas1::st.arithmeticproblemfatal = 0;
    vxbas1::st.numberarithmeticproblemsfound = scenario == "arith20" ? 20 : 21;
  } else if (scenario == "overflow-fatal" || scenario == "overflow-warn") {
    vxbas1::st.arithmeticproblemfatal = scenario == "overflow-fatal" ? 1 : 0;
    volatile float big = 3.0e38f;
    volatile float r = big * 10.0f;
    (void)r;
  } else if (scenario == "log") {
    with_real_log("run.log", false, false);
  } else if (scenario == "log-only") {
    with_real_log("run.log", true, false);
  } else if (scenario == "log-silent") {
    with_real_log("run.log", true, true);
  } else if (scenario == "no-log") {
    vxtlog("BANNER OF THE TEST PROGRAM", errmes);
    check("vxtlog");
    int32_t active = 1;
    vxtlg(active, 0, errmes);
    check("vxtlg");
  } else if (scenario == "keep-temp-log") {
    vxtlog("BANNER OF THE TEST PROGRAM", errmes);
    check("vxtlog");
    int32_t active = 1;
    vxtlg(active, 1, errmes);
    check("vxtlg");
  } else if (scenario == "marked") {
    vx::ftext okname(512, "after-ok.txt"), errname(512, "after-error.txt");
    int32_t on = 1;
    int32_t u1 = new_file("after-ok.txt", "new");
    vxdfro("so", on, u1, okname, errmes);
    int32_t u2 = new_file("after-error.txt", "new");
    vxdfro("se", on, u2, errname, errmes);
    check("vxdfro");
  } else if (scenario == "report") {
    const int32_t rpt = new_file("report.txt", "new");
    vxsrpt(1, rpt);
    with_real_log("run.log", false, false);
    vxlfrp(errmes);
    check("vxlfrp");
    vxbas1::st.programfullpathname = "/opt/prog/zgprog";
    vxbas1::st.programfullpathnameknown = 1;
  } else if (scenario == "kept-log-only") {
    // A log-only run that fails with a new file that holds some data.
    with_real_log("run.log", true, false);
    vxopen::staging_new_files staging;
    const int32_t u = new_file("out.txt", "new");
    vxfiles::mark_bare("out.txt");
    vxfiles::write_line(u, "some of the run's data");
    vxfiles::keep_staged("out.txt");
    clseq(u, "keep", errmes);
    check("clseq");
  } else if (scenario == "temp-log") {
    // The run stops before it has a log file of its own.
    vxbas1::st.programfullpathname = "/opt/prog/zgprog";
    vxbas1::st.programfullpathnameknown = 1;
    vxtlog("BANNER OF THE TEST PROGRAM", errmes);
    check("vxtlog");
    vxto(" Before the log file was named.", errmes);
    check("vxto");
  } else if (scenario.rfind("log-fault:", 0) == 0 || scenario.rfind("log-fault-once:", 0) == 0) {
    // The log on a disk that is full from the N-th fault point of the stop
    // on, or only at that point.
    with_real_log("run.log", false, false);
    vxfault::st.io_status = ENOSPC;
    const bool once = scenario[9] == '-';
    vxfault::arm(std::stoll(scenario.substr(once ? 15 : 10)), !once);
  } else if (scenario == "stored-inputs") {
    const int32_t sti = new_file("answers.sti", "old");
    vxssti('u', sti, errmes);
    check("vxssti");
    vxssif(1, new_file("stored.sti", "new"));
  } else {
    std::fprintf(stderr, "stop_runner: unknown scenario '%s'\n", scenario.c_str());
    return 3;
  }
  errmes = final;
  vxstop(errmes);
}
