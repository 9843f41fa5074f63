/*
 * Holds a run's log in a temporary file until it is settled whether a real log takes over. vxtlog
 * opens that file, records its unit and name in vxtlogn::st and starts logging; later either
 * vxplog copies the lines into the real log, or vxtlg deletes the file or lets it stay. Both check
 * the log mode before they touch the file. The other functions write names to the Report file,
 * append a text file, or answer questions about the temporary log. Errors travel in errmes, which
 * vx::passup tests after a call so that the function can return early.
 */
#include "run_frame/log_files.h"

#include <filesystem>
#include <string>

#include "run_frame/close_files.h"
#include "run_frame/creation_records.h"
#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/interrupts.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/open_files.h"
#include "run_frame/startup.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {
// The last line written to the temporary log before it is copied.
constexpr std::string_view end_marker = "$$$XYXYXY$$$";
// Bounds the search in vxtlog: after 200 refused names it reports a failure instead of trying on.
constexpr int temp_log_tries = 200;
}  // namespace

void vxtlog(std::string_view banner, fstr errmes) {
  int32_t unit = 0;
  vxunit("new", unit, errmes);
  if (vx::passup(errmes, "VXTLOG")) return;
  vx::ftext suffix(4);
  int32_t suflen = 0;
  vxsuf("log", suffix, suflen, errmes);
  if (vx::passup(errmes, "VXTLOG")) return;

  // Stays 0 while names are tried and goes back to 1 after the loop, ahead of the failure lines or
  // of the start of logging.
  vxsefo(0);
  vx::ftext name(512), avoid(512);
  std::string first;  // the first name tried
  bool opened = false;
  for (int t = 1; t <= temp_log_tries && !opened; ++t) {
    // Only the first suflen characters of suffix count. After a refused open, avoid holds the
    // refused name, so that the next try can differ from it.
    vxtmn2(suffix.view().substr(0, static_cast<std::size_t>(suflen)), avoid, name, errmes);
    if (vx::passup(errmes, "VXTLOG")) return;
    if (t == 1) first = vx::rtrim(name);
    int32_t used = 0, ok = 0;
    opseq2(unit, vx::rtrim(name), "nwk", "formatted", 0, used, ok, 0, errmes);
    if (vx::passup(errmes, "VXTLOG")) return;
    if (ok)
      opened = true;
    else
      avoid = name.view();
    // A file that was made but could not be written (a full disk): no
    // other name would do better.
    if (!ok && vxopen::st.oseq.omess == 3) break;
  }
  if (!opened) {
    vxsefo(1);
    // The status comes from the last open tried, and is shown only if the file layer recorded one.
    if (vxopen::st.oseq.iostat_known) vxtios(vxopen::st.oseq.iostat);
    // The log is made in the current directory (the other names tried
    // failed alike).
    if (!first.empty()) vxtowe("t", 0, "x", "  File is: " + first);
    vx::ftext dir(512);
    int32_t found = 0;
    vxstart::st.getcurrentdirectory(dir, found);
    if (found && !vx::rtrim(dir).empty()) vxtowe("t", 0, "x", "  Current directory is: " + std::string(vx::rtrim(dir)));
    vx::fail(errmes, "E-Unable to open temporary log file", "VXTLOG");
    return;
  }
  // Recorded only once the file is open; vxtlis compares with both values, and vxtlg needs the
  // name when the log is kept.
  vxtlogn::st.unit = unit;
  vxtlogn::st.name = std::string(vx::rtrim(name));
  vxfiles::working(unit);
  vxsefo(1);
  // Logging must be on before vxplog or vxtlg is called, since both reject a log in mode "n".
  vxslog(1, unit, "b", errmes);
  if (vx::passup(errmes, "VXTLOG")) return;

  vx::ftext stamp(40), release(70);
  vxtdc(stamp, errmes);
  if (vx::passup(errmes, "VXTLOG")) return;
  relinf(release, errmes);
  if (vx::passup(errmes, "VXTLOG")) return;
  // The three %t take stamp, banner and release in that order. The heading goes to the log's unit
  // alone, not to the terminal.
  vxtog("f", unit, "\\n This VORANEX log file was created %t by the program",
        "\\n  %t\\n which accesses some of the routines in", " the VORANEX software release\\n  %t\\n", stamp, banner,
        release, 0, 0, 0.0f, 0.0f, errmes);
  vx::passup(errmes, "VXTLOG");
}

// Works in a fixed order: mark the end, rewind, copy up to the mark, stop logging, delete, give
// the unit back. A failure on the way returns before the deletion, so the temporary log is still
// there.
void vxplog(int32_t realunit, fstr errmes) {
  const int32_t silent = vxsil(errmes);
  if (vx::passup(errmes, "VXPLOG")) return;
  char mode = 'n';
  int32_t tmpunit = 0;
  vxlog(mode, tmpunit, errmes);
  if (vx::passup(errmes, "VXPLOG")) return;
  // A silent terminal calls for mode 'l', any other for 'b'. With silent 0 and mode 'l' the copy
  // is refused as an internal error.
  if (mode != (silent ? 'l' : 'b')) {
    vx::interr(errmes, "E-Unexpected TLOGCH", "VXPLOG");
    return;
  }

  // The marker lets the copy tell a complete log from one cut short: end of file before the marker
  // is an error below, not a normal end.
  int32_t ios = vxfiles::write_line(tmpunit, end_marker);
  if (ios != 0) {
    vxwerr(tmpunit, ios, errmes);
    peret("VXPLOG");
    return;
  }
  vxrew(tmpunit, errmes);
  if (vx::passup(errmes, "VXPLOG")) return;
  while (true) {
    std::string line;
    ios = vxfiles::read_line(tmpunit, line);
    if (ios == vxfiles::ios_eof) {
      vxto2("\\n  **STOP since end of file reached during", "\\n    a read statement from unit number %i.", " ", " ",
            tmpunit, 0, errmes);
      // An error already in errmes is kept, as it is nearer to the cause than this general text.
      if (!vx::isE(errmes)) errmes.set("E--END OF FILE DURING READ");
      peret("VXPLOG");
      return;
    }
    if (ios != 0) {
      vxto2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ",
            tmpunit, ios, errmes);
      if (!vx::isE(errmes)) errmes.set("E--READ ERROR");
      peret("VXPLOG");
      return;
    }
    // Trailing blanks go before the comparison and are not copied either; leading blanks stay, so
    // indented lines keep their form.
    const std::string_view kept = vx::rtrim(line);
    if (kept == end_marker) break;
    ios = vxfiles::write_line(realunit, kept);
    if (ios != 0) {
      vxwerr(realunit, ios, errmes);
      peret("VXPLOG");
      return;
    }
  }
  // Nothing more may go to the temporary log once it is closed; the caller
  // starts logging to the real log.
  vxslog(0, tmpunit, "n", errmes);
  // The unit goes back to the pool only after the file on it is closed.
  clseq(tmpunit, "delete", errmes);
  if (vx::passup(errmes, "VXPLOG")) return;
  vxunit("end", tmpunit, errmes);
  vx::passup(errmes, "VXPLOG");
}

void vxtlg(int32_t& active, int32_t keep, fstr errmes) {
  if (active) {
    char mode = 'n';
    int32_t unit = 0;
    vxlog(mode, unit, errmes);
    if (vx::passup(errmes, "VXTLG ")) return;
    // Unlike vxplog, this accepts 'b' alone, whatever the terminal's silence.
    if (mode != 'b') {
      vx::interr(errmes, "E-Unexpected TLOGCH", "VXTLG ");
      return;
    }
    if (!keep) {
      vxslog(0, unit, "n", errmes);
      clseq(unit, "delete", errmes);
      if (vx::passup(errmes, "VXTLG ")) return;
      vxunit("end", unit, errmes);
      if (vx::passup(errmes, "VXTLG ")) return;
    } else {
      // Kept as the run's log, under its own name.
      vxtlogn::st.unit = 0;
      // An interrupt would otherwise still remove the file as a working file. Logging is not
      // stopped here, so the mode stays 'b'.
      vxintr::forget(vxtlogn::st.name);
    }
    // Reached only when the steps above succeeded; an early return leaves active set.
    active = 0;
  }
  // Runs for an inactive log too. After a deletion the mode is 'n' and nothing is noted; a kept
  // log is noted under its temporary name.
  vxlfrp(errmes);
  vx::passup(errmes, "VXTLG ");
}

void vxlfrp(fstr errmes) {
  const bool tolerate = vx::isE(errmes) || vxistp() != 0;
  // In a run already failing, or with vxistp() nonzero, this answers false without calling passup,
  // so an earlier error does not keep the log's name out of the report.
  auto failed = [&] { return !tolerate && vx::passup(errmes, "VXLFRP"); };
  int32_t rptunit = 0;
  const int32_t report = vxrpt(rptunit, errmes);
  if (failed() || !report) return;
  char mode = 'n';
  int32_t logunit = 0;
  vxlog(mode, logunit, errmes);
  if (failed() || mode == 'n') return;
  vxfnrp("Log file", logunit, errmes);
  failed();
}

void vxfnrp(std::string_view label, int32_t unit, fstr errmes) {
  const bool fatal = vx::isE(errmes);
  int32_t rptunit = 0;
  vx::ftext st(70);
  // Uses a status text of its own, so that an error already in errmes cannot disturb the question.
  if (!vxrpt(rptunit, st)) return;
  std::string name;
  if (!vxfiles::name_of(unit, name)) {
    // A failing run keeps its first error and shows nothing more.
    if (fatal) return;
    const int32_t ios = vxfiles::ios_not_connected;
    vxtowe("t", 0, "x", " ");
    vxtowe("t", 0, "x", "   ** INQUIRE ERROR on unit number" + vx::rjust(unit, 6) + ".");
    vxtowe("t", 0, "x", "      (IOSTAT value is" + vx::rjust(ios, 6) + ".)");
    vx::fail(errmes, "E-INQUIRE ERROR", "VXFNRP");
    return;
  }
  if (name.size() > 512) name.resize(512);
  std::string line = std::string(label) + " = " + name;
  if (line.size() > 612) line.resize(612);
  vxtowe("f", rptunit, "a", vx::rtrim(line));
}

void vxaptf(int32_t target, std::string_view fname, fstr errmes) {
  int32_t unit = 0;
  vx::ftext desc(6, "TXTFIL");
  vxuni2("new", unit, desc, errmes);
  if (vx::passup(errmes, "VXAPTF")) return;
  int32_t ok = 0;
  vx::opflpn_with(vx::plain_creation, unit, fname, "old", "formatted", ok, errmes);
  if (vx::passup(errmes, "VXAPTF")) return;
  if (!ok) {
    // The unit was taken before the open, so it must go back here as well.
    vxunit("end", unit, errmes);
    vx::fail(errmes, "E-Unable to open old text file", "VXAPTF");
    return;
  }
  vxrew(unit, errmes);
  if (vx::passup(errmes, "VXAPTF")) return;
  while (true) {
    std::string line;
    int32_t ios = vxfiles::read_line(unit, line);
    if (ios == vxfiles::ios_eof) break;
    if (ios != 0) {
      vxrerr(unit, ios, errmes);
      peret("VXAPTF");
      return;
    }
    // Whole lines, however long.
    ios = vxfiles::write_line(target, vx::rtrim(line));
    if (ios != 0) {
      vxwerr(target, ios, errmes);
      peret("VXAPTF");
      return;
    }
  }
  clseq(unit, "keep", errmes);
  if (vx::passup(errmes, "VXAPTF")) return;
  vxunit("end", unit, errmes);
  vx::passup(errmes, "VXAPTF");
}

bool vxtlis(int32_t unit) {
  std::string name;
  // The unit number alone is not enough, since a unit given back can later carry another file; the
  // name must match too.
  return unit != 0 && unit == vxtlogn::st.unit && vxfiles::name_of(unit, name) && name == vxtlogn::st.name;
}

std::string vxtlkn(std::string_view program) {
  // For example "bin/solve.exe" gives the stem "solve" and the result "solve-stopped.log"; a blank
  // program name gives "vxprogram-stopped.log".
  std::string stem = std::filesystem::path(std::string(vx::rtrim(program))).stem().string();
  if (stem.empty()) stem = "vxprogram";
  return stem + "-stopped.log";
}
