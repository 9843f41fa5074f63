/*
 * Passes stop requests and stop reasons between a master and up to three servants as small files,
 * and has the master wait for its servants. zgmwsf loops over one servant at a time: zgmsse looks
 * for Master Stop files, then the Finished file is tested, then it sleeps. zgmsse reads a stop
 * line, copies that servant's log through zgaslf and tells the others to stop through zgcssf. The
 * flags in mslave::st.doingkmstslbyslave join these steps: a flag is 1 while a servant is watched
 * and 0 once its stop or finish is handled, so its log is copied once.
 */
#include "simulation_steps/servants.h"

#include <algorithm>
#include <string>

#include "header_arrays/file_opening.h"
#include "model_tables/mslave.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/platform.h"
#include "run_frame/strings.h"
#include "run_frame/temp_names.h"
#include "run_frame/timers.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxrun.h"
#include "simulation_steps/mslave.h"

namespace {

constexpr std::size_t stopline_len = 70;

// The text padded or cut to the 70 characters of a Master Stop line.
std::string stop_line(std::string_view text) {
  // "outrange" has 8 characters, so 62 blanks follow it; a text of 80 characters loses its last
  // 10.
  std::string s(text.substr(0, std::min(text.size(), stopline_len)));
  s.resize(stopline_len, ' ');
  return s;
}

// substr stops at the end of a short text, so a line shorter than the head compares unequal.
bool begins(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// Reads the one line of servant k's Master Stop file.
void read_master_stop(int32_t k, std::string& line, vx::fstr errmes) {
  constexpr std::string_view name = "ZGMSSE";
  int32_t unit = 0;
  vx::ftext desc(6, "MSTPUN");
  vxuni2("new", unit, desc, errmes);
  // Nothing is held yet, so returning here needs no release; the later paths all go through the
  // close and release below.
  if (vx::passup(errmes, name)) return;
  int32_t ok = 0;
  opflpn(unit, vx::rtrim(mslave::st.masterstopfile(k)), "old", "formatted", ok, errmes);
  if (vx::isE(errmes)) {
    peret(name);
  } else if (ok != 1) {
    vx::interr(errmes, "E-Unable to open Master Stop file", name);
  } else {
    const int32_t ios = vxfiles::read_line(unit, line);
    // An empty file comes here on its first read, apart from the other read errors.
    if (ios == vxfiles::ios_eof) {
      vxeofe(unit, errmes);
      peret(name);
    } else if (ios != 0) {
      vxrerr(unit, ios, errmes);
      peret(name);
    }
  }
  // The file closed and the unit released whatever happened, the first
  // error kept.
  const bool failed = vx::isE(errmes);
  vx::ftext scratch(70);
  // After an earlier error the close and the release report into scratch, so errmes keeps the
  // first message. With no earlier error, a failure of theirs becomes the error returned.
  const vx::fstr target = failed ? vx::fstr(scratch) : errmes;
  // The open may have failed, leaving a unit number with no file on it; the number is given back
  // either way.
  if (vxfiles::connected(unit)) clseq(unit, "keep", target);
  vxuni2("end", unit, desc, target);
  if (failed || vx::passup(errmes, name)) return;
  line = stop_line(line);
}

}  // namespace

void zgslst(int32_t& stopped, vx::fstr errmes) {
  constexpr std::string_view name = "ZGSLST";
  // Set before the role check, so a refused call still reports no stop.
  stopped = 0;
  auto& ms = mslave::st;
  if (ms.isslave == 0) return vx::interr(errmes, "E-Non-servant should not call this routine", name);
  const std::string stopfile(vx::rtrim(ms.thisslave_slavestopfile));
  vxflexst(stopfile, stopped, errmes);
  if (vx::passup(errmes, name) || !stopped) return;
  // Seen once: a stop file that cannot be removed is no reason to fail.
  vx::ftext ignored(70);
  vxd1fl(stopfile, 0, ignored);
  vxto1(" [Servant running KMSTSL=%i has been told to stop by %t", "the master program.]", ms.thisslavekmstsl, errmes);
  vx::passup(errmes, name);
}

void zgaslf(int32_t k, vx::fstr errmes) {
  constexpr std::string_view name = "ZGASLF";
  auto& ms = mslave::st;
  if (ms.ismaster == 0) return vx::interr(errmes, "E-Non-master should not call this routine", name);
  if (k < 1 || k > 3) return vx::interr(errmes, "E-Unexpected servant number", name);
  char mode = 'n';
  int32_t logunit = 0;
  vxlog(mode, logunit, errmes);
  // Without a log the call ends here, before its first message.
  if (vx::passup(errmes, name) || mode == 'n') return;
  vxto1("Appending servant log from KMSTSL=%i to master log file", " ", k, errmes);
  if (vx::passup(errmes, name)) return;
  vxto1("\\n &&& SERVANT LOG && Begin servant log file for %t %i.\\n", "multi-step calculation number", k, errmes);
  if (vx::passup(errmes, name)) return;
  vxaptf(logunit, vx::rtrim(ms.slavelogfile(k)), errmes);
  if (vx::passup(errmes, name)) return;
  vxto1("\\n &&& SERVANT LOG && End of servant log file for %t %i.\\n", "multi-step calculation number", k, errmes);
  vx::passup(errmes, name);
}

void zgcssf(int32_t k, vx::fstr errmes) {
  // The check comes before k is used as an index. The word written to the file carries no meaning
  // for the servant: zgslst tests only that the file exists.
  if (k < 1 || k > 3) return vx::interr(errmes, "E-Unexpected servant number", "ZGCSSF");
  int32_t opened = 0;
  mslave::create_signal_file(mslave::st.slavestopfile(k), "SLAVSF", "slave-stop", 1, opened, errmes);
  vx::passup(errmes, "ZGCSSF");
}

void zgcmsf(std::string_view stopreason, vx::fstr errmes) {
  constexpr std::string_view name = "ZGCMSF";
  std::string line;
  if (vx::same(stopreason, "fatal")) {
    // errmes is input here. The line must begin with "E", as "E-Unable to read" does, or zgmsse
    // will take it for an unexpected word.
    line = stop_line(errmes);
  } else if (vx::same(stopreason, "outrange")) {
    line = stop_line(stopreason);
  } else {
    return vx::interr(errmes, "E-Unexpected StopReason: " + std::string(vx::rtrim(stopreason)), name);
  }
  int32_t opened = 0;
  // A failure to make the file lands in this local text, so the error the caller is already
  // carrying is not overwritten.
  vx::ftext own(70);
  mslave::create_signal_file(mslave::st.thisslave_masterstopfile, "MASTSF", line, 0, opened, own);
}

void zgmsse(int32_t autac0, int32_t& stopped, vx::fstr stopreason, vx::fstr jumpto, int32_t& i1, int32_t& i2,
            vx::fstr errmes) {
  constexpr std::string_view name = "ZGMSSE";
  stopped = 0;
  auto& ms = mslave::st;
  if (ms.ismaster == 0) return vx::interr(errmes, "E-Non-master should not call this routine", name);
  // Remembers a fatal stop for the rest of this look, so that an "outrange" from a later servant
  // does not replace the reason.
  bool fatal = false;
  for (int32_t k = 1; k <= 3; ++k) {
    if (ms.doingkmstslbyslave(k) == 0) continue;
    int32_t exists = 0;
    vxflexst(vx::rtrim(ms.masterstopfile(k)), exists, errmes);
    if (vx::passup(errmes, name)) return;
    if (!exists) continue;
    // Set before the file is read, so an unreadable or unexpected stop line also returns with
    // STOPPED 1.
    stopped = 1;
    std::string line;
    read_master_stop(k, line, errmes);
    if (vx::passup(errmes, name)) return;
    if (begins(line, "outrange")) {
      vxto1("\\n \\%\\% Servant running KMSTSL=%i has encountered \\n%t",
            "     Coefficient out of range, so must stop.", k, errmes);
      if (vx::passup(errmes, name)) return;
      if (!fatal) stopreason.set(line);
    } else if (begins(line, "E")) {
      vxto1("\\n \\%\\% Servant running KMSTSL=%i has had fatal error\\n%t\\n", "    so must stop.", k, errmes);
      if (vx::passup(errmes, name)) return;
      stopreason.set("fatal");
      fatal = true;
    } else {
      return vx::interr(errmes, "E-Unexpected word in stop file: " + std::string(vx::rtrim(line)), name);
    }
    zgaslf(k, errmes);
    if (vx::passup(errmes, name)) return;
    // Cleared before the loop below, which would otherwise tell the servant that has just stopped
    // to stop.
    ms.doingkmstslbyslave(k) = 0;
    for (int32_t j = 1; j <= 3; ++j) {
      // If servants 2 and 3 have both stopped, handling 2 still sends 3 a stop file, since its
      // flag is 1; the outer loop then reaches 3 and reads its Master Stop file.
      if (ms.doingkmstslbyslave(j) == 0) continue;
      vxto1("Master telling servant %i to stop ASAP", " ", j, errmes);
      if (vx::passup(errmes, name)) return;
      zgcssf(j, errmes);
      if (vx::passup(errmes, name)) return;
    }
  }
  // Raised after the loop and not inside it, so the logs of other servants found stopped in the
  // same look are copied first.
  if (fatal) return vx::fail(errmes, "E-Stopping because a servant has stopped with fatal error", name);
  if (!stopped) return;
  if (vx::same(stopreason, "outrange")) {
    if (!autac0) return vx::interr(errmes, "E-Expect AUTAC0 true here", name);
    i1 = 0;
    i2 = 0;
    jumpto.set("8260");
    return;
  }
  vx::interr(errmes, "E-Unexpected StopReason:" + std::string(vx::rtrim(stopreason)), name);
}

namespace {

// The two lines and the error of a servant that did not run or ended
// without its Finished file.
void servant_failed(std::string_view first, std::string_view firsttext, std::string_view second,
                    std::string_view secondtext, int32_t k, std::string_view message, vx::fstr errmes) {
  vxto1(first, firsttext, k, errmes);
  // A failure while printing returns its own error, and the servant's message is then not given.
  if (vx::passup(errmes, "ZGMWSF")) return;
  vxto1(second, secondtext, 0, errmes);
  if (vx::passup(errmes, "ZGMWSF")) return;
  vxto(" [This may be caused by a run-time error in the servant program.]", errmes);
  if (vx::passup(errmes, "ZGMWSF")) return;
  vx::interr(errmes, message, "ZGMWSF");
}

}  // namespace

void zgmwsf(int32_t ncalc, int32_t autac0, int32_t reporttime, int32_t& stopped, vx::fstr stopreason, vx::fstr jumpto,
            int32_t& i1, int32_t& i2, vx::fstr errmes) {
  constexpr std::string_view name = "ZGMWSF";
  stopped = 0;
  auto& ms = mslave::st;
  // NCALC limits which servants are waited for, not which are watched: with NCALC 2, zgmsse still
  // looks at servant 3.
  for (int32_t k = 1; k <= std::min(ncalc, 3); ++k) {
    if (ms.doingkmstslbyslave(k) == 0) continue;
    int32_t absences = 0;
    bool firstlook = true;
    int32_t y = 0, d = 0, sec = 0;
    while (true) {
      // Fresh for each look because zgmsse zeroes its flag on entry. Passing the caller's STOPPED
      // straight in would lose a stop found in an earlier look.
      int32_t s = 0;
      vx::ftext reason(70), jump(10);
      zgmsse(autac0, s, reason, jump, i1, i2, errmes);
      if (vx::passup(errmes, name)) return;
      if (s) {
        stopped = 1;
        stopreason.set(reason);
        jumpto.set(jump);
      }
      int32_t finished = 0;
      mslave::vxisslavejobfinished(k, finished, errmes);
      if (vx::passup(errmes, name)) return;
      // A stop does not end the wait: a servant whose flag zgmsse has cleared is still waited for
      // until it counts as finished.
      if (finished) break;
      if (firstlook) {
        vxto1(" [Waiting for multi-step calculation %i to finish.]", " ", k, errmes);
        if (vx::passup(errmes, name)) return;
        vx::ftext stamp(40);
        vxtdc(stamp, errmes);
        if (vx::passup(errmes, name)) return;
        vxto1(" [Started waiting %t ]", vx::rtrim(stamp), 0, errmes);
        if (vx::passup(errmes, name)) return;
        // Start of the wait, kept in y, d and sec for vxrelaps after the loop.
        if (reporttime) {
          vxielaps(y, d, sec, errmes);
          if (vx::passup(errmes, name)) return;
        }
        firstlook = false;
      }
      // Reached when this look found the job not finished, so a job reported done is taken to have
      // ended without its Finished file.
      if (ms.masterusesvxisjobdone) {
        int32_t done = 0;
        vxjobs::vxisjobdone(ms.slavethreadhandle(k), ms.slaveprocesshandle(k), 300, done);
        if (done == 1)
          return servant_failed("\\n \\%\\% Sorry, it seems that the servant running %t %i", "multi-step calculation",
                                "\\n   %t abnormally.", "has terminated", k, "E-Servant job has terminated abnormally",
                                errmes);
      }
      int32_t running = 0;
      mslave::isslavejobrunning(k, running, errmes);
      if (vx::passup(errmes, name)) return;
      // The count rises only on looks that find the servant not running, and is not reset between
      // them. With no Running file at all, ten sleeps pass before the eleventh look gives the
      // error.
      if (!running && ++absences >= 11)
        return servant_failed("\\n \\%\\% Sorry, it seems that the servant to run KMSTSL=%i %t", "did not",
                              "\\n    actually run.", " ", k, "E-Servant job did not actually run", errmes);
      vxjobs::vxsleep(1000);
    }
    // zgmsse has already copied this servant's log when it handled the stop; going on would copy
    // it twice.
    if (ms.doingkmstslbyslave(k) == 0) continue;
    ms.doingkmstslbyslave(k) = 0;
    // Still true only if the first look found the job finished, so no start time was taken and no
    // elapsed time can be shown.
    if (firstlook) {
      vxto1(" [Servant doing multi-step calculation %i has already %t.]", "finished", k, errmes);
      if (vx::passup(errmes, name)) return;
    } else {
      vx::ftext stamp(40);
      vxtdc(stamp, errmes);
      if (vx::passup(errmes, name)) return;
      vxto1(" [Waiting finished %t ]", vx::rtrim(stamp), 0, errmes);
      if (vx::passup(errmes, name)) return;
      if (reporttime) {
        vxrelaps(" Elapsed time for this wait is:", " ", " ", " ", y, d, sec, errmes);
        if (vx::passup(errmes, name)) return;
      }
    }
    zgaslf(k, errmes);
    if (vx::passup(errmes, name)) return;
  }
}
