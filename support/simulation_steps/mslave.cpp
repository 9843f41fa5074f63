/*
 * Names the directories and files through which a master and its three servants work together, and
 * creates, looks for and removes them. masterslavefilenames fills the tables of names in the
 * shared module state from the Solution file's name, and the other procedures only read those
 * tables, so it has to run first. slavefilenames then copies one servant's row into the single
 * names that a servant uses for itself. Progress is signalled by the existence of small files,
 * made through create_signal_file and tested by isslavejobrunning and vxisslavejobfinished.
 */
#include "simulation_steps/mslave.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "header_arrays/file_opening.h"
#include "model_tables/mslave.h"
#include "run_frame/close_files.h"
#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/messages.h"
#include "run_frame/platform.h"
#include "run_frame/strings.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/zgdebg.h"

namespace mslave {

namespace {

// The name tables have rows 1 to 3, so this must hold before K is used as an index.
bool valid(int32_t k) { return k >= 1 && k <= 3; }

}  // namespace

void create_signal_file(std::string_view fname, std::string_view desc, std::string_view line, int32_t keepexisting,
                        int32_t& opened, vx::fstr errmes) {
  opened = 0;
  // Trouble in getting a unit or opening the file stays in this private ERRMES; the caller learns
  // of it from OPENED being 0 and decides what to report.
  vx::ftext own(70);
  const std::string name(vx::rtrim(fname));
  if (keepexisting) {
    int32_t exists = 0;
    vxflexst(name, exists, own);
    // A failed existence test is treated like a file that exists: nothing is created and OPENED
    // stays 0.
    if (vx::isE(own) || exists) return;
  }
  int32_t unit = 0;
  // The same description is used to take the unit and to give it back at the end.
  vx::ftext d(6, desc);
  vxuni2("new", unit, d, own);
  if (vx::isE(own)) return;
  int32_t ok = 0;
  opflpn(unit, name, "new", "formatted", ok, own);
  if (!vx::isE(own) && ok == 1) {
    // Set before the line is written, so 1 means that the file was made, not that its text is
    // complete.
    opened = 1;
    const int32_t ios = vxfiles::write_line(unit, line);
    if (ios != 0) {
      vxwerr(unit, ios, errmes);
      // The close after a failed write reports to the private ERRMES, so that it cannot replace
      // the write error already in the caller's.
      clseq(unit, "keep", own);
    } else {
      clseq(unit, "keep", errmes);
    }
  }
  vx::ftext e2(70);
  // An open that failed may still have left the unit connected. It is closed before the unit goes
  // back to the pool, and errors of this clean-up are dropped so as not to hide the first one.
  if (!opened && vxfiles::connected(unit)) clseq(unit, "keep", e2);
  vxuni2("end", unit, d, e2);
}

void slaveshortnames(vx::fstr errmes) {
  auto& s = st;
  const std::pair<std::string_view, vx::ftext*> kinds[] = {{"swk", &s.slaveswkshortname},
                                                           {"pwk", &s.slavepwkshortname},
                                                           {"sbt", &s.slavesbtshortname},
                                                           {"bcv", &s.slavebcvshortname},
                                                           {"iwk", &s.slaveiwkshortname}};
  // Each short name is "servant-output" followed by the suffix that vxsuf gives for the kind. The
  // first kind it refuses ends the routine, leaving the later names as they were.
  for (const auto& [kind, shortname] : kinds) {
    vx::ftext suffix(4);
    int32_t len = 0;
    vxsuf(kind, suffix, len, errmes);
    if (vx::passup(errmes, "SlaveShortNames")) return;
    *shortname = std::string(outputname) + std::string(vx::rtrim(suffix));
  }
  s.slaveensshortname = std::string(outputname) + ".en0";
  s.slavepnsshortname = std::string(outputname) + ".pn0";
}

void masterslavefilenames(std::string_view caller, std::string_view solutionfile, vx::fstr errmes) {
  constexpr std::string_view name = "MasterSlaveFileNames";
  (void)caller;
  auto& s = st;
  vx::ftext os(7);
  vxwopsys(os);
  // Only ever cleared here and never set, so a value of 0 chosen earlier stays.
  if (vx::same(os, "unix") || zgdebg::st.debg(204) != 0) s.masterusesvxisjobdone = 0;
  // Has to come before the loop over the servants, whose table reads the short names set here.
  slaveshortnames(errmes);
  if (vx::passup(errmes, name)) return;

  // The Solution file's name without its directory part and its suffix.
  vx::ftext shortname(512);
  vxshfn(vx::rtrim(solutionfile), shortname, errmes);
  if (vx::passup(errmes, name)) return;
  vx::ftext suffix(4);
  int32_t suflen = 0;
  vxsuf("sln", suffix, suflen, errmes);
  if (vx::passup(errmes, name)) return;
  std::string stem(vx::rtrim(shortname));
  // Drops as many characters as the suffix has, whatever they are. With a suffix length of 4, "my
  // run.abc" becomes "my run", then "my@run", and servant 2 gets the directory "my@run-ms2". A
  // name no longer than the suffix leaves an empty stem.
  stem.resize(stem.size() > static_cast<std::size_t>(suflen) ? stem.size() - static_cast<std::size_t>(suflen) : 0);
  // Blanks up to the last non-blank become "@".
  stem.resize(vx::rtrim(stem).size());
  // Works on the trimmed stem, as trailing blanks would otherwise become "@" too.
  std::replace(stem.begin(), stem.end(), ' ', '@');

  for (int32_t k = 1; k <= 3; ++k) {
    const std::string dir = stem + "-ms" + std::to_string(k);
    s.slaveworkdir(k).set(dir);
    const std::pair<std::string_view, vx::TextArr*> names[] = {{setinfoname, &s.slavesetinfofile},
                                                               {slcinfoname, &s.slaveslcinfofile},
                                                               {topsolname, &s.slavetopsolfile},
                                                               {outputname, &s.slaveoutputfile},
                                                               {jobinfoname, &s.slavejobinfofile},
                                                               {logname, &s.slavelogfile},
                                                               {cmfname, &s.slavecmffile},
                                                               {xsname, &s.slavexsfile},
                                                               {xtname, &s.slavextfile},
                                                               {s.slaveswkshortname, &s.slaveswkfile},
                                                               {s.slavepwkshortname, &s.slavepwkfile},
                                                               {s.slavesbtshortname, &s.slavesbtfile},
                                                               {s.slavebcvshortname, &s.slavebcvfile},
                                                               {s.slaveiwkshortname, &s.slaveiwkfile},
                                                               {s.slavepnsshortname, &s.slavepnsfile},
                                                               {s.slaveensshortname, &s.slaveensfile},
                                                               {slavestopname, &s.slavestopfile},
                                                               {masterstopname, &s.masterstopfile},
                                                               {finishedname, &s.slavefinishedfile},
                                                               {runningname, &s.slaverunningfile},
                                                               {stderrorname, &s.slavestandarderrorfile}};
    // Joins the directory and the short name into row K of each table. An error stops at once, so
    // the tables may then be filled only in part.
    for (const auto& [shortfile, full] : names) {
      vxflfn(dir, vx::rtrim(shortfile), (*full)(k), errmes);
      if (vx::passup(errmes, name)) return;
    }
  }
}

void slavefilenames(int32_t k) {
  // A bad number is ignored without a message, and the names of the last valid servant remain.
  if (!valid(k)) return;
  auto& s = st;
  s.thisslaveworkdir = s.slaveworkdir(k);
  s.thisslavelogfile = s.slavelogfile(k);
  s.thisslavesetinfofile = s.slavesetinfofile(k);
  s.thisslaveslcinfofile = s.slaveslcinfofile(k);
  s.thisslavetopsolfile = s.slavetopsolfile(k);
  s.thisslavejobinfofile = s.slavejobinfofile(k);
  s.thisslaveoutputfile = s.slaveoutputfile(k);
  s.thisslaveswkfile = s.slaveswkfile(k);
  s.thisslavepwkfile = s.slavepwkfile(k);
  s.thisslavesbtfile = s.slavesbtfile(k);
  s.thisslavebcvfile = s.slavebcvfile(k);
  s.thisslaveiwkfile = s.slaveiwkfile(k);
  s.thisslaveensfile = s.slaveensfile(k);
  s.thisslavepnsfile = s.slavepnsfile(k);
  // Both stop files lie in the servant's own directory; the one the master writes is kept under
  // this name.
  s.thisslave_masterstopfile = s.masterstopfile(k);
  s.thisslave_slavestopfile = s.slavestopfile(k);
}

void isslavejobrunning(int32_t k, int32_t& running, vx::fstr errmes) {
  // Set before the check so that an error return also answers 0.
  running = 0;
  if (!valid(k)) return vx::interr(errmes, "E-Unexpected servant number", "IsSlaveJobRunning");
  vxflexst(vx::rtrim(st.slaverunningfile(k)), running, errmes);
  vx::passup(errmes, "IsSlaveJobRunning");
}

void vxisslavejobfinished(int32_t k, int32_t& finished, vx::fstr errmes) {
  finished = 0;
  if (!valid(k)) return vx::interr(errmes, "E-Unexpected servant number", "VxIsSlaveJobFinished");
  if (zgdebg::st.debg(143) != 0) {
    int32_t done = 0;
    vxjobs::vxisjobdone(st.slavethreadhandle(k), st.slaveprocesshandle(k), 300, done);
    // Any answer of the query other than 1 counts as not finished.
    finished = done == 1 ? 1 : 0;
    return;
  }
  vxflexst(vx::rtrim(st.slavefinishedfile(k)), finished, errmes);
  vx::passup(errmes, "VxIsSlaveJobFinished");
}

void writeslaverunningfile(vx::fstr errmes) {
  int32_t opened = 0;
  create_signal_file(st.thisslaverunningfile, "SLFIN ", "Running", 0, opened, errmes);
  if (vx::passup(errmes, "WriteSlaveRunningFile")) return;
  // Reached when no unit or file could be had, which create_signal_file shows only through OPENED.
  // A write or close error has already returned above.
  if (!opened) vx::fail(errmes, "E-Could not open Servant Running file", "WriteSlaveRunningFile");
}

void writeslavefinishedfile(vx::fstr errmes) {
  // Everything on a private ERRMES: this runs on the error exit too.
  vx::ftext own(70);
  int32_t opened = 0;
  create_signal_file(st.thisslavefinishedfile, "SLFIN ", "Finished", 0, opened, own);
  // An error already in ERRMES is the reason the servant is stopping, so it is not replaced.
  if (!opened && !vx::isE(errmes)) vx::fail(errmes, "E-Could not open Servant Finished file", "WriteSlaveFinishedFile");
}

void masterdeleteslaveworkfiles(int32_t k) {
  if (!valid(k)) return;
  const std::string dir(vx::rtrim(st.slaveworkdir(k)));
  // A blank name means that no directory has been set for this servant, so there is nothing to
  // remove.
  if (dir.empty()) return;
  // Only the files that the master and its servant make there: every name
  // of theirs begins "servant-" or "master-".  A file of any other name is
  // the user's (the directory may have been there before the run), and is
  // left with the directory.  Through the file system, never a shell.
  namespace fs = std::filesystem;
  // The paths are gathered first and removed afterwards, because removing entries during the walk
  // leaves it unspecified whether the iterator still meets them.
  std::vector<fs::path> ours;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    const std::string n = it->path().filename().string();
    // symlink_status does not follow links, so a link to a directory is not taken for a directory,
    // and removing it deletes the link and not what it points to. An entry whose status cannot be
    // read is left alone.
    if (it->symlink_status(e2).type() == fs::file_type::directory || e2) continue;
    if (n.rfind("servant-", 0) == 0 || n.rfind("master-", 0) == 0) ours.push_back(it->path());
  }
  // The error code is overwritten each time and not looked at, so one file that cannot be removed
  // does not keep the others.
  for (const fs::path& p : ours) fs::remove(p, ec);
  // The directory itself, when that leaves it empty.
  fs::remove(dir, ec);
}

}  // namespace mslave
