/*
 * Opens the work files that a run needs and refuses options that cannot go together. work_files
 * runs the helpers in order and stops at the first that answers false, while swk_pwk_files handles
 * its two files separately. The helpers choose files from shared settings such as the method, the
 * subinterval count, automatic accuracy and servant status. A servant takes several names from
 * mslave where another run builds them from the solution root. Except for the AAL file, a
 * successful opening is recorded in a flag of a shared block.
 */
#include "driver/work_files.h"

#include <string>

#include "command_file/option_blocks.h"
#include "command_file/parameters.h"
#include "driver/method_statements.h"
#include "driver/run_blocks.h"
#include "header_arrays/file_opening.h"
#include "manual_refs/vxmanref.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgmemwf.h"
#include "run_frame/close_files.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"

namespace {

using vx::ondf_context;

std::string work_rooted(const ondf_context& c, std::string_view suffix) {
  return std::string(vx::solution_root(c)) + std::string(vx::rtrim(suffix));
}

// Opens NAME on UNIT with the status and type, setting FLAG on success;
// MESSAGE is the failure (an internal error when INTERNAL is set).
bool open_work(ondf_context& c, int32_t unit, std::string_view name, std::string_view status, std::string_view type,
               int32_t& flag, std::string_view message, bool internal = false) {
  // Two kinds of failure are kept apart: an error already in c.q.e goes back as it is, while ok
  // still at 0 gets MESSAGE. FLAG is untouched in both cases.
  int32_t ok = 0;
  opflpn(unit, vx::rtrim(name), status, type, ok, c.q.e);
  if (!c.ok()) return false;
  if (!ok) return internal ? c.q.internal(message) : c.q.refuse(message);
  flag = 1;
  return true;
}

bool work_take_unit(ondf_context& c, std::string_view desc, int32_t& unit) {
  vx::ftext d(6, desc);
  vxuni2("new", unit, d, c.q.e);
  return c.ok();
}

bool work_automatic_accuracy() { return zgrcw1::st.autoacc() != 0; }

// DWK, IWK, EWK and E2K, with the echo of file openings still off.
bool step_files(ondf_context& c) {
  auto& o = c.out;
  const bool sim = c.run.simulation != 0;
  const bool servant = mslave::st.isslave != 0;
  const std::string_view method = vx::rtrim(kxinc1::st.method);
  // DWK is opened by opdpfn instead of open_work, so its flag has to be set here by hand.
  if (sim && (method == "gragg" || method == "midpt")) {
    o.dwk = work_rooted(c, c.sufdwk);
    int32_t ok = 0;
    opdpfn(zgun1::st.dwk(), vx::rtrim(o.dwk), "new", "unformatted", 0, 0, o.mmrdr, ok, c.q.e);
    if (!c.ok()) return false;
    if (!ok) return c.q.refuse("E-Unable to open DWK file");
    zglg1::st.dwk() = 1;
  }
  if (sim && (zgpf1::st.nsubint() > 1 || work_automatic_accuracy() || newtrptlog::st.aftersim())) {
    o.iwk = servant ? std::string(mslave::st.thisslaveiwkfile.view()) : work_rooted(c, c.sufiwk);
    if (!open_work(c, zgun1::st.iwk(), o.iwk, servant ? "wro" : "new", "header", zglg1::st.iwk(),
                   "E-Unable to open IWK file"))
      return false;
  }
  // The test of debug flag 74 matches the one for rewind in the subinterval head: with the flag
  // on, automatic accuracy alone neither opens EWK nor sets rewind. The name must already be in
  // o.ewk, as it is not built here.
  if (c.run.eqform && (c.run.ewkrequest || (work_automatic_accuracy() && !zgdebg::st.debg(74)))) {
    if (!open_work(c, zgun1::st.ewk(), o.ewk, "new", "unformatted", zglg1::st.ewk(), "E-EWK file not opened", true))
      return false;
  }
  if (c.run.eqform && e2wk::st.wanted) {
    vx::ftext name(512);
    vxtmpn(".e2k", name, c.q.e);
    if (!c.ok()) return false;
    // The temporary name is the fallback; with cmf and endscmf both set, the name comes from the
    // root instead.
    if (c.cmf && c.endscmf) name = std::string(vx::rtrim(c.root)) + ".e2k";
    if (!open_work(c, e2wk::st.unit, name, "new", "unformatted", e2wk::st.open, "E-E2K file not opened", true))
      return false;
  }
  vxsefo(1);
  return true;
}

bool subtotal_files(ondf_context& c) {
  auto& o = c.out;
  if (kxinc5::st.nsubto <= 0) return true;
  const bool servant = mslave::st.isslave != 0;
  const std::string_view status = servant ? "wro" : "new";
  // PNS is opened when there can be more than one subinterval, ENS below whenever there are
  // subtotals.
  if (work_automatic_accuracy() || zgpf1::st.nsubint() > 1) {
    o.pns = servant ? std::string(mslave::st.thisslavepnsfile.view()) : work_rooted(c, ".pn0");
    if (!open_work(c, zgun1::st.pns(), o.pns, status, "unformatted", zglg1::st.pns(), "E-Unable to open PNS work file"))
      return false;
  }
  o.ens = servant ? std::string(mslave::st.thisslaveensfile.view()) : work_rooted(c, ".en0");
  if (!open_work(c, zgun1::st.ens(), o.ens, status, "unformatted", zglg1::st.ens(), "E-Unable to open ENS work file"))
    return false;
  if (!servant) return true;
  return open_work(c, zgun1::st.sbt(), mslave::st.thisslavesbtfile, "old", "unformatted", zglg1::st.sbt(),
                   "E-Unable to open SBT file");
}

// The AAL file of automatic accuracy: created empty and closed again.
bool aal_file(ondf_context& c) {
  auto& q = c.q;
  // Cleared first, so that a run without simulation or automatic accuracy leaves the block off and
  // without a name.
  zgaal::st.on = 0;
  zgaal::st.name.fill();
  if (!c.run.simulation || !work_automatic_accuracy()) return true;
  zgaal::st.on = 1;
  vx::ftext name(512, c.out.slnname.view());
  vxomsf(name, ".sl4", q.e);
  if (!c.ok()) return false;
  zgaal::st.name = std::string(vx::rtrim(name)) + ".aal";
  int32_t unit = 0, open = 0;
  if (!work_take_unit(c, "AA1UN ", unit)) return false;
  if (!open_work(c, unit, zgaal::st.name, "new", "formatted", open, "E-Could not open AAL file")) return false;
  clseq(unit, "keep", q.e);
  if (!c.ok()) return false;
  vxunit("end", unit, q.e);
  return c.ok();
}

bool complementarity_check(ondf_context& c) {
  if (!cplog7::st.noaccrun() || !c.run.simulation) return true;
  // The one combination that may go without the accurate run in a simulation; Euler with two
  // multi-step calculations, for example, is refused.
  if (vx::rtrim(kxinc1::st.method) == "euler" && zgpf1::st.nmstsl() == 1 && zgpf1::st.nsubint() == 1 &&
      !work_automatic_accuracy())
    return true;
  auto& q = c.q;
  if (!q.say("\\n \"complementarity do_acc_run = no ;\" is only allowed\\n  if are doing single multi-step Euler "
             "solve over one\\n  subinterval without automatic accuracy. Since this\\n  not the case here, will not "
             "continue."))
    return false;
  vxmanref::manreftt("vxk3.16.5.6", "[See section 16.5.6 of VXK-3.]", q.e);
  if (!c.ok()) return false;
  return q.refuse("E-Problem setting up not to do accurate run");
}

bool memory_sharing_files(ondf_context& c) {
  auto& q = c.q;
  auto& m = zgmemwf::st;
  const bool sim = c.run.simulation != 0;
  // Clearing the sharing flags when the run neither simulates nor saves an Equations file has to
  // come before the test of existing files, which then no longer applies to such a run.
  if (sim || c.out.wreq) {
    if (m.nzshm && sim && c.out.wreq) {
      if (!q.say("\\n \\%\\% When sharing memory, cannot save an Equations file\\n  and do a simulation on the same "
                 "run. \\n Please choose one or the other."))
        return false;
      return q.refuse("E-Sharing memory. Do sim or save Eq file (not both)");
    }
  } else if (m.csshm || m.nzshm) {
    if (!q.say("\\n [Memory sharing not relevant since not doing simulation or saving Equations file.]")) return false;
    m.csshm = m.nzshm = 0;
  }
  if ((m.csshm || m.nzshm) && c.out.usoebc) {
    if (!q.say("\\n \\%\\% Cannot share memory when use existing Eq and BCV files.")) return false;
    return q.refuse("E-Sharing memory not compatible with old EQ,BCV files");
  }

  // The flags start from nzshm and are then narrowed, so csshm alone opens no work file. With
  // sharing on in a simulation of one subinterval without automatic accuracy, FGA and MV drop out
  // and SOL1, MSTSOL and SIM remain. udcshm is not narrowed; zgsteps reads it before the
  // calculations of a subinterval.
  const int32_t share = m.nzshm;
  m.usefgawk = m.usemvwk = m.usesol1wk = m.usemstsolwk = m.usesimwk = m.udcshm = m.vcshm = share;
  const bool several = work_automatic_accuracy() || zgpf1::st.nsubint() > 1;
  if (!(share && sim && several)) m.usefgawk = m.usemvwk = 0;
  if (!(share && sim)) m.usesol1wk = m.usemstsolwk = m.usesimwk = 0;
  m.fgawkopen = m.mvwkopen = m.sol1wkopen = m.mstsolwkopen = m.simwkopen = 0;

  // The references point into zgmemwf, so opening a row fills the shared unit, flag and name. The
  // use field is a copy, so the table has to be built after the narrowing above.
  struct work {
    int32_t use;
    std::string_view desc, suffix;
    int32_t &unit, &open;
    vx::ftext& name;
    std::string_view message;
  };
  const work files[] = {
      {m.usefgawk, "FGAWUN", zgmemwf::fgawksuffix, m.fgawkun, m.fgawkopen, m.fgawkfile,
       "E-Unable to open FGA work file"},
      {m.usemvwk, "MVWKUN", zgmemwf::mvwksuffix, m.mvwkun, m.mvwkopen, m.mvwkfile, "E-Unable to open MV work file"},
      {m.usesol1wk, "SL1WKU", zgmemwf::sol1wksuffix, m.sol1wkun, m.sol1wkopen, m.sol1wkfile,
       "E-Unable to open SOL1 work file"},
      {m.usemstsolwk, "MSTSLK", zgmemwf::mstsolwksuffix, m.mstsolwkun, m.mstsolwkopen, m.mstsolwkfile,
       "E-Unable to open MSTSOL work file"},
      {m.usesimwk, "SIMWK ", zgmemwf::simwksuffix, m.simwkun, m.simwkopen, m.simwkfile,
       "E-Unable to open Simulation work file"},
  };
  for (const work& w : files) {
    // The CDK name is settled on this row even when SIMWK itself is not used, since the test
    // stands before the continue; no file is opened for it here.
    if (w.desc == "SIMWK ") {
      if (sim)
        m.cdkfile = work_rooted(c, zgmemwf::cdksuffix);
      else
        m.cdkfile.fill();
    }
    if (!w.use) continue;
    if (!work_take_unit(c, w.desc, w.unit)) return false;
    w.name = work_rooted(c, w.suffix);
    if (!open_work(c, w.unit, w.name, "new", "unformatted", w.open, w.message)) return false;
  }
  return true;
}

}  // namespace

bool vx::swk_pwk_files(ondf_context& c) {
  auto& o = c.out;
  const bool servant = mslave::st.isslave != 0;
  vxsefo(0);
  // For a servant SWK has to exist already, as its status is old, and PWK is opened as wro;
  // another run opens both as new.
  o.swk = servant ? std::string(mslave::st.thisslaveswkfile.view()) : work_rooted(c, c.sufswk);
  if (!open_work(c, zgun1::st.swk(), o.swk, servant ? "old" : "new", "unformatted", zglg1::st.swk(),
                 "E-Unable to open SWK file"))
    return false;
  o.pwk = servant ? std::string(mslave::st.thisslavepwkfile.view()) : work_rooted(c, c.sufpwk);
  if (!open_work(c, zgun1::st.pwk(), o.pwk, servant ? "wro" : "new", "unformatted", zglg1::st.pwk(),
                 "E-Unable to open PWK file"))
    return false;
  vxsefo(1);
  return true;
}

bool vx::work_files(ondf_context& c) {
  auto& q = c.q;
  if (!step_files(c)) return false;
  zglg1::st.oldslc() = c.out.usoebc;
  // Has to come before the helpers below, which test nsubint: with it at 1 and no automatic
  // accuracy, PNS, FGA and MV are not opened.
  if (!zgmeth::st.extrap && vx::rtrim(kxinc1::st.method) != "path") zgpf1::st.nsubint() = 1;
  if (c.run.wrsvi && c.out.usoebc) {
    if (!q.say("\\n \\%\\% Writing SVI file is not allowed when using existing Equations/BCV files.")) return false;
    return q.refuse("E-WRSVI,USOEBC incompatible");
  }
  if (!subtotal_files(c) || !aal_file(c) || !complementarity_check(c) || !memory_sharing_files(c)) return false;

  // Cleared first, so that without current-step subtotals in a simulation the block shows no unit
  // and no open file.
  cstswk::st.unit = cstswk::st.open = 0;
  if (!c.run.cststotals || !c.run.simulation) return true;
  if (!work_take_unit(c, "CSTSUN", cstswk::st.unit)) return false;
  return open_work(c, cstswk::st.unit, work_rooted(c, ".css"), "new", "unformatted", cstswk::st.open,
                   "E-Unable to open Current Step Subtotals work file");
}
