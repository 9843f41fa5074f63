#include "run_frame/stop.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "run_frame/arithmetic_checks.h"
#include "run_frame/basic_options.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/held_files.h"
#include "run_frame/interrupts.h"
#include "run_frame/left_files.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/startup.h"
#include "run_frame/strings.h"
#include "run_frame/terminal.h"
#include "run_frame/timers.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

int32_t vx_exit_status(std::string_view errmes) {
  if (vxbas1::st.vxinternalerroroccurred == 1) return 4;
  if (errmes.size() >= 2 && errmes[0] == 'E' && errmes[1] == '2') return 2;
  if (vx::isE(errmes)) return 1;
  return 0;
}

namespace {

// Every line of the stop goes through the plain line writer: the message
// engine would stop the run again when ERRMES holds an error.
void stop_say(std::string_view line) { vxtowe("t", 0, "x", line); }

[[noreturn]] void end_process(std::string_view errmes) {
  // The work file that the run holds goes with it, and so do the names it
  // took for files of its own.
  vxfiles::release_reserved();
  vxleft::release();
  vx::release_work_file();
  const int32_t status = vx_exit_status(errmes);
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(status);
}

// Closes a file of the stop (keep or delete) when one is open on the unit.
// A file that was marked for deletion but is no longer open is deleted by
// its name.
void close_marked(int32_t unit, std::string_view name, bool del, vx::fstr errmes) {
  if (vxfiles::connected(unit)) {
    clseq(unit, del ? "delete" : "keep", errmes);
  } else if (del && !vx::rtrim(name).empty()) {
    vxd1fl(vx::rtrim(name), 0, errmes);
  }
}

// Lines held back from the terminal.
struct held_lines : vxterm::sink {
  std::vector<std::string> lines;
  int32_t write_line(std::string_view line) override {
    lines.emplace_back(line);
    return 0;
  }
};

// The name under which the temporary log of a run that stops is kept: the
// program's one name for it, or "" when that name may not be made.
std::string temporary_log_kept_as() {
  // The program's name, also when the run stopped before it was shown.
  vx::ftext path(512);
  int32_t found = 0, status = 0;
  if (vxbas1::st.programfullpathnameknown)
    path = vxbas1::st.programfullpathname.view();
  else
    vxstart::st.getprogrampathname(path, found, status);
  std::string kept = vxtlkn(vx::rtrim(path));
  std::string what;
  if (vxfiles::check_new(kept, what) != 0) return {};
  return kept;
}

// The temporary log NAME of a run that stops before it has a log file of
// its own, kept under the program's one name for it (replacing what an
// earlier such run kept there); the name it is kept under.
std::string keep_temporary_log(const std::string& name) {
  const std::string kept = temporary_log_kept_as();
  if (kept.empty()) return name;
  const vxintr::signals_held held;
  std::error_code ec;
  std::filesystem::rename(name, kept, ec);
  if (ec) return name;
  vxintr::forget(name);
  // Until the run has ended it is still removed by an interrupt, as when
  // the closing lines meet a closed pipe.
  vxintr::note(kept, true);
  return kept;
}

// The summary of arithmetic problems counted as warnings.
void arithmetic_summary(vx::fstr errmes) {
  const int32_t n = vxbas1::st.numberarithmeticproblemsfound;
  if (vxbas1::st.arithmeticproblemfatal != 0 || n <= 0) return;
  stop_say(" ");
  stop_say("  %%WARNING. There have been" + vx::rjust(n, n > 9999 ? 9 : 4) + " arithmetic problems.");
  if (n > 20) {
    stop_say(" Search for \"arithmetic problem\" in your LOG file");
    stop_say("  to see the first" + vx::rjust(20, 5) + " of these.");
  } else {
    stop_say(" Search for \"arithmetic problem\" in your LOG file to see them.");
  }
  if (!vx::isE(errmes)) {
    int32_t one = 1;
    vxwrn("in", one);
    errmes.set("W-Have been arithmetic problems");
  }
}

void report_file(vx::fstr errmes) {
  vx::ftext st(70);
  int32_t unit = 0;
  if (!vxrpt(unit, st)) return;
  auto put = [&](std::string_view s) { vxtowe("f", unit, "a", s); };
  if (vxbas1::st.programfullpathnameknown) {
    put("Full path name of EXE known = yes");
    put("Full path name of EXE = " + std::string(vx::rtrim(vxbas1::st.programfullpathname)));
  } else {
    put("Full path name of EXE known = no");
  }
  if (vxbas1::st.currentdirectoryknown) {
    put("Current directory known = yes");
    put("CurrentDirectory = " + std::string(vx::rtrim(vxbas1::st.currentdirectory)));
  } else {
    put("Current directory known = no");
  }
  put(vxbas1::st.vxinternalerroroccurred == 1 ? "Internal error = yes" : "Internal error = no");
  if (vx::isE(errmes)) {
    put("Status = error");
    put(("Error = " + errmes.str()).substr(0, 100));
  } else {
    put("Status = ok");
  }
  close_marked(unit, " ", false, errmes);
}

}  // namespace

std::string vx::log_name_at_stop(int32_t logunit, bool statements_read) {
  std::string name;
  vxfiles::name_of(logunit, name);
  if (!vxtlis(logunit)) return name;
  if (vx::pending_log_made_at_stop(statements_read)) return vxbopts::st.pending_log;
  const std::string kept = temporary_log_kept_as();
  return kept.empty() ? name : kept;
}

void vxstop(vx::fstr errmes) {
  // A stop entered again from one of its own steps ends at once.
  static bool entered = false;
  if (entered) end_process(errmes);
  entered = true;

  vxsstp(1);

  // Duplicate headers seen under a policy that allowed them.
  {
    vx::ftext policy(1), occurred(1);
    vxdphs("m", policy, occurred, 0, errmes);
  }

  // Floating-point problems still flagged.
  {
    int32_t found = 0;
    vx::ftext problem(128);
    vxaprb(1, found, problem, errmes);
    if (found) {
      if (vxbas1::st.arithmeticproblemfatal == 1) {
        stop_say("%% Have encountered the arithmetic problem:");
        stop_say(problem);
        if (!vx::isE(errmes)) errmes.set("E-Arithmetic problem");
      } else {
        stop_say("%%WARNING. Have encountered the arithmetic problem:");
        stop_say(problem);
        if (!vx::isE(errmes)) errmes.set("W-Arithmetic problem");
      }
    }
  }

  arithmetic_summary(errmes);

  // The Stored-input file, and the file that stores the inputs.
  {
    char state = 'n';
    int32_t unit = 0;
    vxsti(state, unit, errmes);
    if (state != 'n') close_marked(unit, " ", false, errmes);
    if (vxsif(unit, errmes)) {
      vxiefn(0, unit, "Inputs are stored on file", errmes);
      close_marked(unit, " ", false, errmes);
    }
  }

  // Files to delete after success, and after an error.  One chosen at the
  // options screen is not open: it is deleted by its name, when it is
  // still the file named (or one the run made under its name) and not a
  // file of the run (keep_file_to_delete says why not).
  {
    const auto settle = [&](int32_t unit, const vx::ftext& name, bool del, bool after_ok) {
      if (vxfiles::connected(unit)) return close_marked(unit, name, del, errmes);
      if (!del) return;
      const std::string n(vx::rtrim(name));
      if (const std::string why = vx::keep_file_to_delete(n, after_ok); !why.empty()) {
        stop_say("(The file is kept: " + why + ".)");
        return;
      }
      std::error_code ec;
      std::filesystem::remove(n, ec);
      if (ec) stop_say("(The file could not be deleted: " + ec.message() + ".)");
    };
    int32_t del = 0, unit = 0;
    vx::ftext name(512);
    vxdfro("?o", del, unit, name, errmes);
    if (del) {
      if (vx::isE(errmes)) {
        settle(unit, name, false, true);
      } else {
        stop_say(" ");
        stop_say("(Ran ok so deleting specified file)");
        stop_say("(Specified file is " + std::string(vx::rtrim(name)));
        settle(unit, name, true, true);
      }
    }
    del = 0;
    vxdfro("?e", del, unit, name, errmes);
    if (del) {
      if (vx::isE(errmes)) {
        stop_say(" ");
        stop_say("(Ran with error so deleting specified file)");
        stop_say("(Specified file is " + std::string(vx::rtrim(name)));
        settle(unit, name, true, false);
      } else {
        settle(unit, name, false, false);
      }
    }
  }

  // New files that the run did not give their names.
  vx::drop_unwritten_outputs();

  // (A run that failed before its settings were made, as when no file at
  // all could be made, is not an internal error here.)
  vx::ftext st(70, errmes.view());
  char mode = 'n';
  int32_t logunit = 0;
  vxlog(mode, logunit, st);
  const bool silent = vxsil(st) != 0;
  const bool logging = mode == 'l' || mode == 'b';
  // With a log-only run on a terminal that is not silent, the closing lines
  // also reach the terminal.
  const bool on_terminal = mode != 'l' || !silent;

  // The files kept after the error: the terminal names them too.
  if (mode == 'l' && !silent && !vxfiles::st.retained.empty()) {
    vxslog(0, logunit, "n", st);
    for (const std::string& kept : vxfiles::st.retained) {
      vx::ftext e(70);
      vx::label_file(0, kept, "%%Information. Retained (possibly incomplete) file", e);
    }
    vxslog(1, logunit, "l", st);
  }

  // The log is written out before the closing lines, and again after them:
  // a log that cannot be written in full is an error of the run, which the
  // closing lines on the terminal (and the status) say.
  bool log_failed = false;
  const auto log_written = [&](int32_t ios) {
    if (ios == 0 || log_failed) return;
    log_failed = true;
    vxslog(0, logunit, "n", st);
    vx::ftext e(70);
    vxwerr(logunit, ios, e);
    if (!vx::isE(errmes)) errmes.set("E-Log file not written in full");
  };
  // (A line of the log may have been lost earlier, its failure unseen.)
  const auto written_out = [&] {
    const int32_t ios = vxfiles::flush(logunit);
    return ios != 0 ? ios : vxfiles::lost_line(logunit);
  };
  if (logging) log_written(written_out());

  const auto verdict = [&] {
    return std::string(vx::isE(errmes) ? " (The program terminated with an error.)"
                                       : " (The program has completed without error.)");
  };
  // The closing lines; VERDICT_AT is where the line that says how the run
  // ended goes among the lines HELD.
  std::size_t verdict_at = 0;
  held_lines held;
  const auto closing_lines = [&] {
    stop_say(" ");
    verdict_at = held.lines.size();
    stop_say(verdict());

    int32_t nwarn = 0;
    vxwrn("hm", nwarn);
    if (nwarn > 0) {
      stop_say(nwarn <= 999999999 ? " (There were" + vx::rjust(nwarn, 9) + " warnings.)"
                                  : " (There have been warnings.)");
      stop_say(" (If you have a LOG file, search for '%%W' to see them.)");
      vx::ftext kind(1);
      vxapn(kind);
      if (kind[0] == 'T') stop_say(" (Alternatively, search the Information file for '%%W'.)");
      if (vx::isW(errmes)) {
        stop_say(" (The last was:");
        const std::string_view e = errmes.view();
        const auto n = static_cast<std::size_t>(zpsll(e));
        const std::string_view body = n >= 3 ? e.substr(2, n - 2) : std::string_view();
        stop_say("  '" + std::string(body) + "')");
      }
    }

    vxrelaps(" Total elapsed time is:", " ", " ", " ", vxbas1::st.runstartyear, vxbas1::st.runstartdayno,
             vxbas1::st.runstartsecondsno, errmes);
    stop_say(" ");
  };

  // The log: the closing lines and its last line, then it is closed and
  // kept.  The terminal's closing lines are held until the log is known to
  // hold everything, so that they say how the run ended, log included.  A
  // run that stops while its log is still the temporary log keeps it under
  // the program's one name for such a log.
  std::string logname;
  // A run refused because another run holds its work file leaves no file,
  // not even its temporary log.
  bool dropped = false;
  if (logging) {
    vxfiles::name_of(logunit, logname);
    if (!log_failed) {
      vxterm::sink* const terminal = vxterm::st.out;
      if (on_terminal) vxterm::st.out = &held;
      vxslog(1, logunit, on_terminal ? "b" : "l", st);
      closing_lines();
      vxterm::st.out = terminal;
      vxslog(0, logunit, "n", st);
      vx::ftext stamp(40), st2(70);
      vxtdc(stamp, st2);
      vxtowe("f", logunit, "x", " ");
      vxtowe("f", logunit, "x", " This run ended " + std::string(vx::rtrim(stamp)));
      log_written(written_out());
    }
    // (Written out already, or known not to be.)
    const bool temporary = vxtlis(logunit);
    vxfiles::disconnect(logunit);
    if (temporary && !log_failed && vx::refused_for_another_run_seen()) {
      std::error_code ec;
      std::filesystem::remove(logname, ec);
      vxintr::forget(logname);
      dropped = !ec;
    } else if (temporary && !log_failed) {
      logname = keep_temporary_log(logname);
    }
  }
  if (on_terminal) {
    if (held.lines.empty()) {
      closing_lines();
    } else {
      if (verdict_at < held.lines.size()) held.lines[verdict_at] = " " + verdict();
      for (const std::string& line : held.lines) vxterm::terminal_out().write_line(line);
    }
  }
  if (logging) {
    vx::ftext e(70);
    if (log_failed) {
      vx::label_file(0, logname, "Output could not all be written to log file", e);
      // A log that got none of its lines (a disk that the outputs filled)
      // is said to be empty, so that no one looks in it for the run.
      std::error_code ec;
      if (std::filesystem::file_size(logname, ec) == 0 && !ec)
        vx::label_file(0, logname, "The log is empty: nothing could be written to log file", e);
    } else if (!silent && !dropped)
      vx::label_file(0, logname, "Output has also been written to log file", e);
  }

  report_file(errmes);

  end_process(errmes);
}
