/*
 * Carries a program from its first library call to the point where its own work can begin,
 * printing the opening lines on the way. vxstrt runs the steps in a fixed order: run-control
 * defaults, start date and clock, log, command line, basic options, and then the lines printed
 * through echprv, vxpncd and vxeopsys. Later steps read what earlier ones left in the shared state
 * of vxbas1 and vxrun, so the order matters. Errors travel in errmes, and the first one ends the
 * start-up with the remaining steps undone.
 */
#include "run_frame/startup.h"

#include <string>

#include "run_frame/command_line.h"
#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/timers.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"

using vx::fstr;

namespace {

constexpr std::size_t bannerlen = 70;

// The compiler and the target of this build.
#if defined(__clang__)
constexpr std::string_view compiler_text = "clang++ " __clang_version__;
#elif defined(__GNUC__)
// Clang defines __GNUC__ as well, so its own test has to come first; in the other order a Clang
// build would call itself g++.
constexpr std::string_view compiler_text = "g++ " __VERSION__;
#else
constexpr std::string_view compiler_text = "C++";
#endif
#if defined(__x86_64__)
// The leading blank is the separator, since vxccver joins the two texts without adding one.
constexpr std::string_view target_text = " for x86-64";
#elif defined(__aarch64__)
constexpr std::string_view target_text = " for AArch64";
#elif defined(__i386__)
constexpr std::string_view target_text = " for x86";
#else
constexpr std::string_view target_text = "";
#endif
constexpr std::size_t compiler_version_len = 44;

// Whether a path names its file from the root of the file system.
bool full_path(std::string_view path) {
  // On Windows a colon in second place or two leading backslashes count, so C:\run\a.exe passes
  // and \run\a.exe does not; on other systems only a leading slash does. The length is tested
  // first so that a short path is not read past its end.
  vx::ftext os(7);
  vxwopsys(os);
  if (vx::same(os, "windows"))
    return (path.size() >= 2 && path[1] == ':') || (path.size() >= 2 && path[0] == '\\' && path[1] == '\\');
  return !path.empty() && path[0] == '/';
}

}  // namespace

namespace vx {
// The views returned point to string literals and stay valid for the whole run. Numbers without an
// entry, such as platform 2 with a major above 6, give the empty text, and vxeopsys then prints
// the numbers alone.
std::string_view windows_name(int32_t platform, int32_t major, int32_t minor) {
  if (platform == 2) {
    if (major == 3 && minor == 51) return "Windows NT 3.51";
    if (major == 4 && minor == 0) return "Windows NT 4.0";
    if (major == 5 && minor == 0) return "Windows 2000";
    if (major == 5 && minor == 1) return "Windows XP";
    if (major == 5 && minor == 2) return "Windows Server 2003";
    if (major == 6 && minor == 0) return "Windows Vista";
    if (major == 6 && minor == 1) return "Windows 7";
    if (major == 6 && minor >= 2) return "a successor to Windows 7";
  } else if (platform == 1 && major == 4) {
    if (minor == 0) return "Windows 95";
    if (minor == 10) return "Windows 98";
    if (minor == 90) return "Windows Me";
  }
  return {};
}
}  // namespace vx

void vxstrt(std::string_view banner, std::string_view years, int32_t notice, int32_t basicopts,
            std::string_view progkind, int32_t version, fstr errmes) {
  errmes.fill();
  // The debug flags start cleared here, and only here: every later choice
  // of them (command line, options screen, Command file) stands.
  zgdebg::reset();
  // Run-control columns and integers, program name, unit pool and the
  // run-control defaults (the trace line is added there on an error).
  vxrun::start_defaults(version, progkind, errmes);
  if (vx::isE(errmes)) return;

  // The start date: day of the year and year, when the date can be read.
  vx::ftext date(11);
  vxdate(date, errmes);
  if (vx::passup(errmes, "VXSTRT")) return;
  int32_t dayok = 0, day = -1, monthok = 0, month = 0, yearok = 0, year = -1;
  // The date text is cut by position: day in characters 0 to 1, month name in 3 to 5, year in 7 to
  // 10, with the separators at 2 and 6 skipped. Another layout from vxdate would need other
  // positions here.
  vxctip(date.view().substr(0, 2), dayok, day, errmes);
  if (vx::passup(errmes, "VXSTRT")) return;
  vxcmn(date.view().substr(3, 3), month, monthok);
  vxctip(date.view().substr(7, 4), yearok, year, errmes);
  if (vx::passup(errmes, "VXSTRT")) return;
  // If one part cannot be read, both entries keep what start_defaults gave them and the run goes
  // on.
  if (dayok && monthok && yearok) {
    vxrun::st.vxruni(49) = vxdno(month, day, year);
    vxrun::st.vxruni(50) = year;
  }
  vxielaps(vxbas1::st.runstartyear, vxbas1::st.runstartdayno, vxbas1::st.runstartsecondsno, errmes);
  if (vx::passup(errmes, "VXSTRT")) return;

  const std::string bannertext = vx::padded(banner, bannerlen);
  vxtlog(bannertext, errmes);
  if (vx::passup(errmes, "VXSTRT")) return;
  vxpcml(progkind, errmes);
  if (vx::passup(errmes, "VXSTRT")) return;

  if (basicopts != 0 || vxbas1::st.sticml || vxbas1::st.logcml || vxbas1::st.loncml) {
    // The menu is wanted only when the program asks for the options and the command line names no
    // files or other words. With basicopts 1 and an empty command line nomenu is 0; one input file
    // makes it 1; with basicopts 0, where a command-line flag led here, it is 1 from the start.
    // The counts come from vxpcml, which must have run before.
    int32_t nomenu = basicopts != 0 ? 0 : 1;
    if (vxbas1::st.pgnuminfiles > 0 || vxbas1::st.pgnumoutfiles > 0 || vxbas1::st.pgnumotherwordscommandline > 0)
      nomenu = 1;
    vxcbop(bannertext, 1, nomenu, errmes);
    if (vx::passup(errmes, "VXSTRT")) return;
  }

  echprv(bannertext, errmes);
  if (vx::passup(errmes, "VXSTRT")) return;
  if (notice != 0) {
    vxto1("  Copyright (C) %t, the makers of the VORANEX software.", years, 0, errmes);
    if (vx::passup(errmes, "VXSTRT")) return;
  }
  vxpncd(errmes);
  if (vx::passup(errmes, "VXSTRT")) return;

  vx::ftext code(6), compiler(50);
  vxccmp(code, errmes);
  if (vx::passup(errmes, "VXSTRT")) return;
  vxccver(compiler, errmes);
  if (vx::passup(errmes, "VXSTRT")) return;
  // The code is joined at its full width of 6, so a 4-letter code such as GF64 is followed by two
  // blanks and the compiler text starts in the same column.
  vxto1("%t", std::string(code.view()) + std::string(compiler.view()), 0, errmes);
  if (vx::passup(errmes, "VXSTRT")) return;

  vxeopsys(errmes);
  if (vx::passup(errmes, "VXSTRT")) return;
  // Reached only when every step above ended without an error; after an earlier return both values
  // stay as they were.
  vxbas1::st.arithmeticproblemfatal = 1;
  vxbas1::st.numberarithmeticproblemsfound = 0;
}

void echprv(std::string_view banner, fstr errmes) {
  const std::string b = vx::padded(banner, bannerlen);
  vx::ftext release(70);
  // The release text is fetched before the first line is printed, so a failure here leaves no
  // half-printed heading.
  relinf(release, errmes);
  if (vx::passup(errmes, "ECHPRV")) return;
  vxto1("\\n%t", b, 0, errmes);
  if (vx::passup(errmes, "ECHPRV")) return;
  vxto1("  This program accesses some of the routines in the %s%t\\n", "VORANEX software release", 0, errmes);
  if (vx::passup(errmes, "ECHPRV")) return;
  vxto1("%t\\n", release, 0, errmes);
  if (vx::passup(errmes, "ECHPRV")) return;
  // The product directory, found once for the run: the manual references
  // look for the local manual file there.
  vx::ftext dir(512);
  int32_t len = 0;
  getvxdir(dir, len, errmes);
  vx::passup(errmes, "ECHPRV");
}

void vxccver(fstr version, fstr /*errmes*/) {
  const std::string text = std::string(compiler_text) + std::string(target_text);
  // The cut comes after the joining, so with a long compiler version it is the target at the end
  // that is lost.
  version.set(std::string_view(text).substr(0, std::min(text.size(), compiler_version_len)));
}

void vxeopsys(fstr errmes) {
  vx::ftext word(7);
  vxwopsys(word);
  if (vx::same(word, "unix")) {
    vxto(" Operating system is Unix", errmes);
    vx::passup(errmes, "VXEOPSYS");
    return;
  }
  if (!vx::same(word, "windows")) {
    vx::interr(errmes, "E-Unexpected OpSystem::" + std::string(vx::rtrim(word)), "VXEOPSYS");
    return;
  }
  int32_t platform = 0, major = 0, minor = 0, build = 0, ok = 0;
  vxjobs::vxosversion(platform, major, minor, build, ok);
  // A version that cannot be read is no error: nothing is printed and errmes stays as it is.
  if (!ok) return;
  const std::string numbers =
      vx::itoa(platform) + ":" + vx::itoa(major) + ":" + vx::itoa(minor) + ":" + vx::itoa(build);
  vxto1(" Op system is: [%t]", numbers, 0, errmes);
  if (vx::passup(errmes, "VXEOPSYS")) return;
  const std::string_view name = vx::windows_name(platform, major, minor);
  if (name.empty()) return;
  vxto1(" Operating system is %t", name, 0, errmes);
  vx::passup(errmes, "VXEOPSYS");
}

void vxpncd(fstr errmes) {
  using namespace vxbas1;
  // Cleared first, so that a search that fails below leaves blank names and flags of 0 rather than
  // the values of an earlier call.
  st.programfullpathname.fill();
  st.currentdirectory.fill();
  st.programfullpathnameknown = 0;
  st.currentdirectoryknown = 0;

  vx::ftext dir(512);
  int32_t found = 0;
  vxstart::st.getcurrentdirectory(dir, found);
  // A blank name counts as not found, even if the service reports success. Neither outcome stops
  // the run.
  if (found && !vx::rtrim(dir).empty()) {
    st.currentdirectory = dir.view();
    st.currentdirectoryknown = 1;
    vxto1("\\n Current directory is: %t\\n", dir, 0, errmes);
  } else {
    vxto("\\n Cannot find current directory.\\n", errmes);
  }
  if (vx::passup(errmes, "VXPNCD")) return;

  vx::ftext path(512);
  int32_t status = 0;
  // The result is judged by found and the path itself; status is not looked at.
  vxstart::st.getprogrampathname(path, found, status);
  const std::string_view p = vx::rtrim(path);
  if (found && full_path(p)) {
    st.programfullpathname = p;
    st.programfullpathnameknown = 1;
  } else if (found && !p.empty() && st.currentdirectoryknown) {
    // A relative path such as bin/prog is completed with the current directory, which is why that
    // directory has to be found first. Without it the name stays unknown, a line says so, and the
    // guard below is not set.
    vx::ftext joined(512);
    vxflpn(vx::rtrim(st.currentdirectory), p, joined, errmes);
    if (vx::passup(errmes, "VXPNCD")) return;
    st.programfullpathname = joined.view();
    st.programfullpathnameknown = 1;
  } else {
    vxto("\\n Cannot find full pathname of running EXE.", errmes);
    vx::passup(errmes, "VXPNCD");
    return;
  }
  // No new file of the run may replace the program itself.
  vxfiles::guard(vx::rtrim(st.programfullpathname), "the program file");
  vxto1("\\n Full path name of running EXE is: %t", st.programfullpathname, 0, errmes);
  vx::passup(errmes, "VXPNCD");
}
