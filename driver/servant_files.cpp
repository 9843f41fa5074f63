/*
 * Creates the one-line marker files of a servant run, sets the short names of its work files and
 * lets a master clear a servant's directory. The marker names and directories are taken from the
 * shared mslave state, which must be filled before these routines run. Errors come back in errmes.
 */
#include "driver/servant_files.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "model_tables/mslave.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/open_files.h"
#include "run_frame/strings.h"
#include "run_frame/unit_pool.h"

namespace {

// Creates the named file with one line in it.
void create_marker(std::string_view fname, std::string_view line, std::string_view name, vx::fstr errmes) {
  int32_t unit = 0;
  vx::ftext desc(6, "SLVMRK");
  vxuni2("new", unit, desc, errmes);
  if (vx::passup(errmes, name)) return;
  int32_t ok = 0;
  opflpn(unit, vx::rtrim(fname), "new", "formatted", ok, errmes);
  // An open can fail without an error text; ok other than 1 is then turned into an error here.
  if (!vx::isE(errmes) && ok != 1) vx::fail(errmes, "E-Could not create " + std::string(vx::rtrim(fname)), name);
  if (!vx::isE(errmes)) {
    vxtowe("f", unit, "a", line);
    clseq(unit, "keep", errmes);
    vx::passup(errmes, name);
  }
  // The unit is given back after a failed open too, with a separate text e2 so that an error
  // already in errmes is not overwritten.
  vx::ftext e2(70);
  vxuni2("end", unit, desc, e2);
}

}  // namespace

namespace mslave {

void slaveshortnames(vx::fstr errmes) {
  (void)errmes;
  st.slaveswkshortname = "servant.swk";
  st.slavepwkshortname = "servant.pwk";
  st.slavesbtshortname = "servant.sbt";
  st.slavebcvshortname = "servant.bcv";
  st.slaveiwkshortname = "servant.iwk";
  st.slaveensshortname = "servant.ens";
  st.slavepnsshortname = "servant.pns";
}

void writeslaverunningfile(vx::fstr errmes) {
  create_marker(st.thisslaverunningfile, "running", "WRITESLAVERUNNINGFILE", errmes);
}

void writeslavefinishedfile(vx::fstr errmes) {
  create_marker(st.thisslavefinishedfile, "finished", "WRITESLAVEFINISHEDFILE", errmes);
}

void masterdeleteslaveworkfiles(int32_t k, vx::fstr errmes) {
  if (k < 1 || k > 3) {
    vx::interr(errmes, "E-Unexpected servant number", "MASTERDELETESLAVEWORKFILES");
    return;
  }
  const std::string dir(vx::rtrim(st.slaveworkdir(k)));
  // With no directory name for servant k there is nothing to delete.
  if (dir.empty()) return;
  vxdfld(dir, errmes);
  if (vx::passup(errmes, "MASTERDELETESLAVEWORKFILES")) return;
  std::error_code ec;
  // This call removes a directory only when it is empty, so the files go first; a failure stays in
  // ec and is not reported.
  std::filesystem::remove(dir, ec);
}

}  // namespace mslave

void zgcmsf(std::string_view reason, vx::fstr errmes) {
  create_marker(mslave::st.thisslave_masterstopfile, vx::rtrim(reason), "ZGCMSF", errmes);
}
