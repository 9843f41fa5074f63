// The library's routines as the passes call them, with the driver's
// arguments: the defaults of the zgpcalls entries.
#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "command_file/option_blocks.h"
#include "data_files/closing.h"
#include "driver/accuracy_statements.h"
#include "driver/pass_blocks.h"
#include "driver/run_blocks.h"
#include "driver/run_checks.h"
#include "driver/run_end.h"
#include "driver/run_state.h"
#include "header_arrays/variable_lists.h"
#include "model_tables/coef_layout.h"
#include "model_tables/do_flags.h"
#include "model_tables/kxcomp.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/kxinc7.h"
#include "model_tables/kxinc8.h"
#include "model_tables/memory_estimates.h"
#include "model_tables/model_report.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "model_tables/psimmod1.h"
#include "model_tables/psimmod2.h"
#include "model_tables/simres0.h"
#include "model_tables/zgmemwf.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/zgdebg.h"
#include "simulation_setup/readback.h"
#include "simulation_setup/shock_check.h"
#include "simulation_setup/shocks.h"
#include "simulation_setup/solution_top.h"
#include "simulation_steps/avc_file.h"
#include "simulation_steps/bcv_files.h"
#include "simulation_steps/coef_value_files.h"
#include "simulation_steps/complementarities.h"
#include "simulation_steps/complementarity_runs.h"
#include "simulation_steps/mslave.h"
#include "simulation_steps/run_actions.h"
#include "simulation_steps/servant_files.h"
#include "simulation_steps/servants.h"
#include "simulation_steps/uc_stores.h"
#include "statements/data_actions.h"
#include "statements/set_executor.h"
#include "statements/slave_sets.h"
#include "statements/transfers.h"

using vx::fstr;

namespace zgpcalls {

call absent(std::string_view name) {
  return [n = std::string(name)](fstr errmes) { vx::interr(errmes, "E-" + n + " is not part of this program", n); };
}

void doflags0(fstr errmes) {
  const auto& s = zgpass::st;
  auto& pf = zgpf1::st;
  zgrftd(zgdebg::st.debg(14), zgun1::st.axt(), zgrcw2::st.w1, pf.passno(), pf.kmstsl(), pf.ksint(), s.dowrites,
         s.dodisplays, s.doassert, s.wrallsteps, s.dsallsteps, kxinc1::st.pgdsim, s.pflag2, s.nmodelig, s.dodisplays0,
         s.dowrites0, s.allcsnops, s.allcs, s.nucs, s.allcsnum, errmes);
}

void zgbpre0(fstr errmes) {
  auto& k1 = kxinc1::st;
  zgbpre(zgtpri::st.tprcm(), zgtpri::st.tpicm(), k1.numcs, k1.cssmch, k1.cswkst, k1.csnind, k1.csdim,
         zgtpsi::st.nssmp(), kxinc5::st.numss, kxinc5::st.ssmpst, errmes);
}

// The preliminary pass gives each memory its first allocation of one
// place; a memory already there (from an earlier calculation, or made by
// the set-up) is made anew.
void firstalloc0(fstr errmes) {
  const auto act = [](bool allocated) { return allocated ? "d" : "p"; };
  kxinc4::allrcm(act(kxinc4::st.rcmem.allocated()), 1, errmes);
  if (!vx::isE(errmes)) kxinc4::allicm(act(kxinc4::st.icmem.allocated()), 1, errmes);
  if (!vx::isE(errmes)) psimmod2::allrcmps(act(psimmod2::st.rcmemps.allocated()), 1, errmes);
  if (!vx::isE(errmes)) psimmod2::allicmps(act(psimmod2::st.icmemps.allocated()), 1, errmes);
  if (!vx::isE(errmes)) kxinc7::allucm(act(kxinc7::st.ucmem.allocated()), 1, errmes);
  if (!vx::isE(errmes)) kxinc8::allcow(act(kxinc8::st.rcow.allocated()), 1, errmes);
  if (!vx::isE(errmes)) kxinc6::allssm(act(kxinc6::st.ssmp.allocated()), 1, errmes);
}

void zgcdf0(fstr errmes) {
  auto& rv = zgpass::st.rv;
  auto& pf = zgpf1::st;
  zgcdf("c", rv.numfl, rv.rdun, rv.lfnord, rv.wrun, rv.lfnowr, rv.lffowr, rv.rdfsno, rv.wrfsno, zgpass::st.extif,
        zgpass::st.ucs, zgrcw1::st.autoacc(), 0, pf.ksint(), pf.nsubint(), errmes);
}

void zgrssl0(fstr errmes) { zgrssl(errmes); }

void zgst0(int32_t& setno, vx::run_values& rv, fstr errmes) { zgst("zg", setno, rv, errmes); }

void zgscrs0(vx::run_values& rv, fstr errmes) { zgscrs("zg", 1, rv, errmes); }

void zgdeac0(std::string_view actp, vx::run_values& rv, fstr lastactp, int32_t& outno, fstr errmes) {
  zgdeac("zg", actp, zgpass::st.lowmem, rv, lastactp, outno, errmes);
}

void zgapr10(fstr errmes) {
  auto& s = zgpass::st;
  zgapr1(s.tprcmps, s.tpicmps, s.rtot, s.itot, s.rtotps, s.itotps, errmes);
}

void zgapr20(fstr errmes) {
  auto& s = zgpass::st;
  auto& k1 = kxinc1::st;
  zgapr2(k1.mmnvc, k1.numvc, k1.vcnind, k1.vcstnp, k1.vcdim, k1.vcstat, k1.dvcstn, k1.vcstn, kxinc5::st.mmnst,
         kxinc5::st.ssz, k1.mmneq, k1.numeq, k1.eqnind, k1.eqstnp, k1.eqstat, k1.deqstn, k1.eqstn, s.equations,
         k1.pgdsim, s.nrows, s.ncols, s.maxcomp, s.rows, s.cols, s.maxcompr, errmes);
}

void zgapr30(fstr errmes) {
  auto& s = zgpass::st;
  auto& k1 = kxinc1::st;
  zgapr3("zg", zgprei::st.prelimsets(), k1.pgdsim, k1.mmncs, k1.numcs, k1.csnind, k1.csstnp, k1.cstp, k1.csiufm,
         k1.ucwkst, k1.dwkpos, k1.cswkst, k1.cspostsim, k1.dcsstn, k1.csstn, k1.mmnvc, k1.numvc, k1.vcwkst, k1.vcnind,
         k1.vcstnp, k1.vcstat, k1.dvcstn, k1.vcstn, kxinc5::st.mmnst, kxinc5::st.ssz, k1.pgdsim, zgmemwf::st.udcshm, 0,
         s.nupdval, s.nsimres, s.ncolcb, s.ncolb, s.maxupd, errmes);
}

// The start positions of the kept updated coefficients and their total,
// which sizes the stores of the extrapolation.  Outside a simulation
// nothing is laid out and the total is 0.
void zgucwkst0(int32_t& count, fstr errmes) {
  count = 0;
  zgucwkst(errmes);
  if (vx::isE(errmes) || zgtpri::st.runtss() == 0) return;
  count = kxinc1::st.ucwkst(kxinc1::st.numcs + 1);
}

void zgmem10(fstr errmes) {
  auto& s = zgpass::st;
  auto& pf = zgpf1::st;
  zgmem1("zg", kxinc1::st.pgdsim, s.extrap, vx::rtrim(kxinc1::st.method), kxinc1::st.pgdsim, 1, 0, 0, s.rtot, s.itot,
         s.ncols, s.nrows, s.maxcomp, kxinc5::st.newterr_dim, s.rows, s.cols, s.maxcompr, s.nupdval, s.nsimres,
         s.ncolcb, s.maxupd, kxinc5::st.mmsbt, pf.nsubint(), zgrcw1::st.autoacc(), pf.nmstsl(), zgdebg::st.debg,
         errmes);
}

void zgmem20(fstr errmes) {
  zgmem2_counts c;
  c.s1 = kxinc5::st.numig;
  c.sets = kxinc5::st.numst;
  c.subsets = kxinc5::st.numss;
  c.coefficients = kxinc1::st.numcs;
  c.coefficient_args = kxinc1::st.ncsstn;
  c.writes = kxinc5::st.numwr;
  c.reads = kxinc1::st.numrd;
  c.variables = kxinc1::st.numvc;
  c.variable_args = kxinc1::st.nvcstn;
  c.equations = kxinc1::st.numeq;
  c.equation_args = kxinc1::st.neqstn;
  c.condensed = kxinc1::st.numcvc;
  c.backsolved = kxinc1::st.numbvc;
  zgmem2("zg", kxinc1::st.pgdsim, kxinc1::st.pgdsim, c, zgdebg::st.debg, errmes);
}

void zgtmem0(fstr errmes) {
  zgtmem(zgrcw1::st.autoacc(), zgpf1::st.nsubint(), kxinc1::st.pgdsim, 0, 0, 0, 0, 0, 0, 0, zgdrv::st.usema48, 0,
         zgdebg::st.debg, errmes);
}

// The simulation arrays of an earlier layout (a first subinterval done
// again repeats the preliminary pass) are freed before they are sized anew.
void release_simarrays(fstr errmes) {
  auto& k5 = kxinc5::st;
  for (auto* d : {kxinc5::dall_newterr, kxinc5::dall_mstsol, kxinc5::dall_lstsol, kxinc5::dall_levres, kxinc5::dalfga,
                  kxinc5::dall_sol1, kxinc5::dallmv, kxinc5::dallbnc}) {
    d(errmes);
    if (vx::isE(errmes)) return;
  }
  k5.cumcol.deallocate();
  for (auto* a : {&k5.colptr, &k5.lhsmap, &k5.exlst, &k5.endlst, &k5.shlst, &k5.sblist}) a->deallocate();
  for (auto* a : {&k5.xshock, &k5.xshoc2, &k5.xshoc3, &k5.cpfsol, &k5.shock}) a->deallocate();
  for (auto* a : {&k5.env, &k5.bgset1, &k5.sbset1, &k5.cpxnap, &k5.cpshap, &k5.shenv}) a->deallocate();
  simres0::st.simres.deallocate();
}

// The simulation arrays.  Without a simulation each is allocated with one
// place.  With one they take the sizes of the storage layout: NROWS rows
// (the components of the equations), NCOLS columns, MAXCOMP components of
// the largest variable, NCOLCB columns of the condensed and backsolved
// variables and NSIMRES results; an array that a switch of the run does
// not need, or that is paged to its work file, keeps one place.
void simarrays0(fstr errmes) {
  auto& k5 = kxinc5::st;
  if (!kxinc1::st.pgdsim) {
    k5.mmcomp = 1;
    for (auto* a :
         {kxinc5::allsh, kxinc5::allbnc, kxinc5::all_sol1, kxinc5::all_lstsol, kxinc5::all_mstsol, kxinc5::all_levres,
          kxinc5::allsrw, kxinc5::allfga, kxinc5::allmv, kxinc5::all_sim1, kxinc5::all_scal, simres0::allsmr}) {
      a(1, errmes);
      if (vx::isE(errmes)) return;
    }
    return;
  }
  const auto& s = zgpass::st;
  const auto& mw = zgmemwf::st;
  const bool runtss = zgtpri::st.runtss() != 0;
  const bool lushared = mw.nzshm != 0;
  const bool subints = zgpf1::st.nsubint() > 1 || cplog4::st.autoacc() != 0;
  const std::string_view method = vx::rtrim(kxinc1::st.method);
  const bool lstsol = method.starts_with("gragg") || method.starts_with("midpt");
  // The sizes after MBNCOL are read when their allocator is reached.
  const auto mbncol = [&k5](bool full) { return full ? std::max(1, k5.mbncol) : 1; };
  const auto mmnrow = [&k5](bool full) { return full ? std::max(1, k5.mmnrow) : 1; };
  using sized = std::function<int32_t()>;
  const std::vector<std::pair<void (*)(int32_t, fstr), sized>> steps = {
      {kxinc5::allmnr, [&] { return s.nrows + 1; }},
      {kxinc5::all_newterr, [&] { return delnewtl::st.exists() ? s.nrows + 2 : 1; }},
      {kxinc5::allmnc, [&] { return s.ncols + 1; }},
      {kxinc5::allmli, [&] { return s.ncols + 1; }},
      {kxinc5::allsh, [&] { return std::max(1, s.ncols + 2 * s.maxcomp - s.nrows + 1); }},
      // The results are sized here only by the interpreter; a generated
      // program keeps one place.
      {simres0::allsmr, [] { return 1; }},
      {kxinc5::allbnc, [&] { return runtss ? s.ncolcb + 1 : 1; }},
      {kxinc5::all_sol1, [&] { return mbncol(runtss && !mw.usesol1wk); }},
      {kxinc5::all_lstsol, [&] { return mbncol(runtss && lstsol && !mw.usesol1wk); }},
      {kxinc5::all_mstsol, [&] { return mbncol(runtss && !mw.usemstsolwk); }},
      {kxinc5::all_levres, [&] { return mbncol(runtss); }},
      {kxinc5::allsrw, [&] { return runtss && !lushared ? std::max(1, 5 * s.nrows) : 1; }},
      {kxinc5::allfga, [&] { return mbncol(subints && !mw.usefgawk); }},
      {kxinc5::allmv, [&] { return mbncol(subints); }},
      {kxinc5::all_sim1, [&] { return mmnrow(!lushared); }},
      {kxinc5::all_scal, [&] { return mmnrow(zgacc::st.scale && !lushared); }},
  };
  k5.mmcomp = std::max(1, s.maxcomp);
  release_simarrays(errmes);
  if (vx::isE(errmes)) return;
  for (const auto& [allocate, size] : steps) {
    allocate(size(), errmes);
    if (vx::isE(errmes)) return;
  }
}

void zgslst0(int32_t& stop, fstr errmes) { zgslst(stop, errmes); }

// A jump asked for by a master's look at its servants is the retry point
// its code names; the loop counters that the look would reset are the
// pass loop's own, which the jump starts again anyway.
void zgmsse0(int32_t& jump, fstr code, fstr errmes) {
  vx::ftext reason(70);
  int32_t i1 = 0, i2 = 0;
  zgmsse(zgrcw1::st.autoacc(), jump, reason, code, i1, i2, errmes);
}

// The wait keeps a jump that the look before it asked for: the servant
// that stopped is no longer looked at, so the wait itself reports only
// stops found meanwhile.
void zgmwsf0(int32_t& jump, fstr code, fstr errmes) {
  vx::ftext reason(70), jumpto(10);
  int32_t stopped = 0, i1 = 0, i2 = 0;
  zgmwsf(zgpf1::st.nmstsl(), zgrcw1::st.autoacc(), repmastservelapsed::st.on, stopped, reason, jumpto, i1, i2, errmes);
  if (stopped) {
    jump = 1;
    code.set(jumpto);
  }
}

void zgrslo0(int32_t k, fstr errmes) { zgrslo(k, kxcomp::st.numcp, errmes); }

void zgwslo0(fstr errmes) { zgwslo(kxcomp::st.numcp, errmes); }

// The servant's own subinterval (and its second value) and the fractions
// of the subinterval it does.
void zgrjsl0(fstr errmes) {
  auto& ms = mslave::st;
  auto& s = zgpass::st;
  int32_t lnz1 = 0, use48 = 0, nz1 = 0, nz2 = 0, nz3 = 0, cpdoac = 0, dopsp1 = 0;
  zgrjsl("ksint", 0, ms.thisslaveksint, ms.thisslaveksinta, s.frstart, s.frlen, s.frend, lnz1, use48, nz1, nz2, nz3,
         cpdoac, dopsp1, errmes);
}

// The approximate run of a complementarity simulation: the driver's method,
// calculations, extrapolation, automatic accuracy and write and display
// switches are changed in place.
void zgcppr0(fstr errmes) {
  auto& s = zgpass::st;
  const auto& d = zgdrv::st;
  int32_t runflag = 0;
  vx::cp_run_settings run{kxinc1::st.method, zgpf1::st.nmstsl(), std::span<int32_t>(kxinc5::st.mstsl.data(), 3),
                          s.ncalc,           s.extrap,           zgrcw1::st.autoacc(),
                          runflag,           s.dowrites,         s.dodisplays};
  zgcppr("approx", d.cpsteps, cplog7::st.noaccrun(), run, 0, 0, dolevl::st.needlevels(), zgpf1::st.usoebc(),
         zgpf1::st.ksint(), errmes);
}

void zgcpep0(fstr errmes) {
  auto& k1 = kxinc1::st;
  auto& k5 = kxinc5::st;
  const auto text = [](const vx::TextArr& t) {
    std::string out;
    for (int64_t i = 1; i <= t.size(); ++i) out += t(i);
    return out;
  };
  const auto span = [](vx::Arr1<int32_t>& a) {
    return std::span<int32_t>(a.data(), static_cast<std::size_t>(a.size()));
  };
  zgcpep(text(k5.cpxnap), text(k5.cpshap), k1.numcvc, span(k1.cvcncp), k5.mmlist, span(k1.excmp), span(k1.endcmp),
         k5.texlst, span(k5.exlst), k5.tndlst, span(k5.endlst), span(k1.shcomp), k5.tshlst, span(k5.shlst), errmes);
}

namespace {

// A table of one-letter texts as one text (empty when not allocated).
std::string_view letters(const vx::TextArr& t) {
  if (!t.allocated() || t.size() == 0) return {};
  return {t(1).data(), static_cast<std::size_t>(t.size()) * t.elem_len()};
}
fstr letters(vx::TextArr& t) {
  if (!t.allocated() || t.size() == 0) return {};
  return {t(1).data(), static_cast<std::size_t>(t.size()) * t.elem_len()};
}

}  // namespace

// The model's tables as the complementarity processing reads them: the
// coefficient memories, the sets, the coefficients with their places in
// RCMEM and UCMEM, the variables with their levels coefficients and the
// levels results, the closure lists and strings and the shocks over the
// condensed system.  The step is the pass just done; states may change
// freely while the approximate run is in progress.
void zgcpsc0(std::string_view action, int32_t& subintok, fstr errmes) {
  auto& k1 = kxinc1::st;
  auto& k5 = kxinc5::st;
  auto& k4 = kxinc4::st;
  auto& k7 = kxinc7::st;
  vx::cp_tables t;
  t.drcmem = k4.drcmem;
  t.rcmem = k4.rcmem.span();
  t.ducmem = k7.ducmem;
  t.ucmem = k7.ucmem.span();
  t.ucmemextrap = k7.ucmemextrap.span();
  t.stnm = &k5.stnm;
  t.sttp = &k5.sttp;
  t.stelst = &k5.stelst;
  t.stel = &kxinc3::st.stel;
  t.ssz = &k5.ssz;
  t.elad = &k5.elad;
  t.numss = k5.numss;
  t.ssmpused = zgtpsi::st.nssmp();
  t.ssltsn = &k5.ssltsn;
  t.ssbgsn = &k5.ssbgsn;
  t.ssios = &k5.ssios;
  t.ssmpst = &k5.ssmpst;
  t.ssmp = &kxinc6::st.ssmp;
  t.numcs = k1.numcs;
  t.csnam = &k1.csnam;
  t.csnind = k1.csnind.span();
  t.csstnp = k1.csstnp.span();
  t.csstn = k1.csstn.span();
  t.csdif = k1.csdif.span();
  t.csrcst = k1.cswkst.span();
  t.csucst = k1.ucwkst.span();
  t.vcstat = letters(std::as_const(k1.vcstat)).substr(0, static_cast<std::size_t>(std::max(k1.numvc, 0)));
  t.ncomp = k1.ncp.span();
  t.vccoef = k1.vclev.span();
  t.vclev = k5.levres.span();
  t.mmlist = k5.mmlist;
  t.exlst = k5.exlst.span();
  t.endlst = k5.endlst.span();
  t.shlst = k5.shlst.span();
  t.texlst = &k5.texlst;
  t.tndlst = &k5.tndlst;
  t.tshlst = &k5.tshlst;
  t.mmcomp = k5.mmcomp;

  // The condensed system, each variable's components after those of the
  // variables before it.
  const int32_t numcvc = std::max(0, std::min<int32_t>(k1.numcvc, static_cast<int32_t>(k1.cvcncp.size())));
  std::vector<int32_t> offset(static_cast<std::size_t>(numcvc));
  for (int32_t v = 1, sum = 0; v <= numcvc; sum += k1.cvcncp(v), ++v) offset[static_cast<std::size_t>(v - 1)] = sum;
  vx::cp_system sys;
  sys.numcvc = numcvc;
  sys.cvcncp = k1.cvcncp.span();
  sys.offset = offset;
  sys.excmp = k1.excmp.span();
  sys.endcmp = k1.endcmp.span();
  sys.shcomp = k1.shcomp.span();
  sys.names = &k1.cvcnam;
  sys.types = letters(std::as_const(k1.cvctp));
  sys.vnarg = k1.cvcnin.span();
  sys.vargsets = k1.cvcstn.span();
  sys.stelst = &k5.stelst;
  sys.ssz = &k5.ssz;
  sys.elad = &k5.elad;
  sys.stel = &kxinc3::st.stel;
  sys.cpxnap = letters(k5.cpxnap);
  sys.cpshap = letters(k5.cpshap);
  sys.shock = k5.shock.span();
  sys.tshock = &k5.tshock;
  sys.mmshk = k5.mmshk;

  vx::cp_run run;
  run.step = zgpf1::st.passno();
  run.nsubint = zgpf1::st.nsubint();
  run.accurate = cplog1::st.accrun();
  run.autoacc = zgrcw1::st.autoacc();
  run.statesfree = cplog1::st.approxrun();
  run.slcopen = zgslc1::st.open();
  run.swku = zgun1::st.swk();
  run.keepsln = zglg1::st.slncomplete();
  zgcpsc(action, run, subintok, t, sys, errmes);
}

// The Newton set-up of each pass: the pass's shock letter and the
// corrections that lengthen the calculation.  The answers come from the
// Newton statements of the Command file; only a run without one asks them
// at the terminal.
void zgnewt0(fstr errmes) {
  auto& s = zgpass::st;
  auto& pf = zgpf1::st;
  zgnewt(kxinc1::st.isextp, delnewtl::st.exists(), s.newtusual, s.newton, s.newtletter, s.newtncorr, s.m, pf.npasses(),
         vx::rtrim(kxinc1::st.method), pf.kmstsl(), pf.nmstsl(), zgprei::st.prelim(), kxinc1::st.pgdsim,
         zgend::st.iscmdf == 0 ? 1 : 0, errmes);
}

// A servant's closure and total shocks, read back from the shock work file
// its master wrote.
void zgresl0(fstr errmes) { zgresl(zgun1::st.swk(), zgpass::st.uval, errmes); }

// A servant's preparation of its pass: the column statuses and the
// endogenous numbering; the shocks are not read here.
void zgprs0(fstr errmes) {
  const auto& s = zgpass::st;
  auto& pf = zgpf1::st;
  vx::prs_pass p;
  p.pass = pf.passno();
  p.passno = s.m;
  p.steps = pf.nsteps();
  p.ksint = pf.ksint();
  p.nsubint = pf.nsubint();
  p.kmstsl = pf.kmstsl();
  p.nmstsl = pf.nmstsl();
  for (int32_t k = 1; k <= 3; ++k) p.mstsl[static_cast<std::size_t>(k - 1)] = kxinc5::st.mstsl(k);
  p.autoacc = zgrcw1::st.autoacc();
  p.start = s.frstart;
  p.length = s.frlen;
  p.totrow = kxinc5::st.totrow;
  p.totcol = s.totcol;
  p.swunit = zgun1::st.swk();
  p.subunit = zgun1::st.sbt();
  p.read1 = p.read2 = 0;
  p.letter = s.newtletter;
  zgprs(p, errmes);
}

// The end-of-simulation results of the condensed and backsolved variables
// into the variables' values for the post-simulation part.
void zgetsp0(fstr errmes) {
  auto& k1 = kxinc1::st;
  auto& k5 = kxinc5::st;
  zgetsp(k1.numvc, k1.vcstat, k1.vcwkst.span(), k5.mbncol, k5.endsol.span(), simres0::st.simres.span(), errmes);
}

// The solutions per subtotal at the end of the last subinterval carried
// into this one (zeros before the first).
void zgceps0(fstr errmes) {
  auto& k5 = kxinc5::st;
  auto& u = zgun1::st;
  auto& g = zglg1::st;
  zgceps(k5.mbncol, k5.pndsol.span(), u.ens(), u.pns(), g.ens(), g.pns(), k5.tbcol, k5.nsubto, cplog4::st.autoacc(), 0,
         zgpf1::st.ksint(), errmes);
}

// The results of the calculation just done against its shocks.
void zgcshs0(fstr errmes) {
  const auto& s = zgpass::st;
  zgcshs("endmstsl", zgun1::st.swk(), zgpf1::st.kmstsl(), zgpf1::st.ksint(), s.frstart, s.frlen, errmes);
}

// A start from existing Equations and BCV files: the set and subset tables,
// grown to the file's counts first, the set sizes and the element names
// come from the BCV file.
void bcv_tables0(fstr errmes) {
  auto& t = kxinc5::st;
  const int32_t unit = zgun1::st.bcv(), echo = kxinc1::st.echo1;
  int32_t nstf = 0, nssf = 0, used = 0, known = 0;
  zgntb1(unit, t.numst, t.numss, nstf, nssf, used, errmes);
  if (vx::isE(errmes)) return;
  if (nstf > t.mmnst) {
    kxinc5::allst("d", nstf, errmes);
    if (!vx::isE(errmes)) incpar(nstf, t.mmnst, "MMNST", errmes);
    if (vx::isE(errmes)) return;
  }
  if (nssf > t.mmnss) {
    kxinc5::allss("d", nssf, errmes);
    if (!vx::isE(errmes)) incpar(nssf, t.mmnss, "MMNSS", errmes);
    if (vx::isE(errmes)) return;
  }
  t.numss = nssf;
  zgtpsi::st.nssmp() = used;
  if (used > kxinc6::st.dssmp) {
    kxinc6::allssm("d", used, errmes);
    if (!vx::isE(errmes)) incpar(used, kxinc6::st.dssmp, "DSSMP", errmes);
    if (vx::isE(errmes)) return;
  }
  std::vector<int32_t> fileub(static_cast<std::size_t>(std::max(nstf, 1)));
  zgrtb1(unit, nstf, fileub, echo, known, errmes);
  if (vx::isE(errmes)) return;
  zgszub("e", t.mmnst, t.numst, nstf, std::span<const int32_t>(t.ssz.data(), static_cast<std::size_t>(t.ssz.size())),
         std::span<int32_t>(t.szub.data(), static_cast<std::size_t>(t.szub.size())), fileub, errmes);
  if (vx::isE(errmes)) return;
  if (known + 1 > kxinc3::st.mmel) {
    kxinc3::allel("d", known + 1, errmes);
    if (vx::isE(errmes)) return;
  }
  zgrtb2(unit, echo, errmes);
}

// The first pass of such a start: the coefficients' base values from the
// BCV file, which is then closed.
void bcv_values0(fstr errmes) {
  const int32_t unit = zgun1::st.bcv();
  int32_t uwopen = 0;
  zgrwcv("zg", "r", "b", unit, " ", zgpf1::st.ksint(), zgun1::st.iwk(), kxinc1::st.echo1, uwopen, 0, errmes);
  if (vx::isE(errmes)) return;
  clseq(unit, "keep", errmes);
  if (vx::isE(errmes)) return;
  zglg1::st.bcv() = 0;
}

// The post-simulation part of a servant's Slave Job file sets whether the
// first post-simulation pass is done.
void zgrjsl_psp10(fstr errmes) {
  int32_t ks1 = 0, ks2 = 0, lnz1 = 0, use48 = 0, nz1 = 0, nz2 = 0, nz3 = 0, cpdoac = 0, dopsp1 = 0;
  double d1 = 0, d2 = 0, d3 = 0;
  zgrjsl("psp1", 0, ks1, ks2, d1, d2, d3, lnz1, use48, nz1, nz2, nz3, cpdoac, dopsp1, errmes);
  if (!vx::isE(errmes)) psimmod1::st.dopostsimpass1 = dopsp1;
}

// The set information of the Solution file, written on the third
// post-simulation pass once the post-simulation sets are known.  It reads
// no shocks and takes no answers, so the method line and the U parameter
// of a whole top are not needed here.
void zgwacv0(std::string_view code, std::string_view selection, fstr errmes) {
  const auto& z = zgpass::st;
  zgwacv("zg", selection, code, z.udcun, z.udcname, z.avcun, zgpf1::st.kmstsl(), z.nucs, z.echoall,
         z.m == 1 && zgpf1::st.kmstsl() == 1 && zgpf1::st.ksint() == 1 ? 1 : 0, kxcomp::st.numcp, z.cvl, 0, errmes);
}

void zgwavc0(fstr errmes) {
  const auto& z = zgpass::st;
  zgwavc(z.udcname, z.avcun, z.slcname, z.nucs, errmes);
}

void masterslavefilenames0(fstr errmes) { mslave::masterslavefilenames("ZGPROG", zgpass::st.slnname, errmes); }

void zgssim0(fstr errmes) {
  vx::ssim_run run;
  run.solution_unit = zgun1::st.solution();
  run.shock_unit = zgun1::st.sh();
  run.solution_open = &zglg1::st.solution();
  run.solution_keep = &zglg1::st.slncomplete();
  run.nsubtotals = kxinc5::st.nsubto;
  run.ncalc = zgpf1::st.nmstsl();
  run.cmf_method.method = vx::rtrim(kxinc1::st.method);
  run.cmf_method.ncalc = zgpf1::st.nmstsl();
  run.cmf_method.steps = std::span<const int32_t>(kxinc5::st.mstsl.data(), 3);
  run.cmf_method.nsubint = zgpf1::st.nsubint();
  run.cmf_method.autoacc = zgrcw1::st.autoacc();
  zgssim("juststss", 0, 'n', zgrcw1::st.autoacc(), run, errmes);
}

// A servant does not carry out the statements of its first main pass: it
// sets up the condensed system from the tables and the equations its
// master's Equations file holds.
void servant_equations0(const table& c, fstr errmes) {
  auto& k1 = kxinc1::st;
  auto& k5 = kxinc5::st;
  int32_t totrow = 0;
  int32_t& totcol = zgpass::st.totcol;
  zgpreq(k1.numvc, k1.vcnind, k1.vcpgch, k1.ncp, k1.vcstat, k1.dvcstn, k1.vcstn, k1.numeq, k1.eqnind, k1.eqpgch, k1.neq,
         k1.eqstat, k1.deqstn, k1.eqstn, k5.mmnst, k5.ssz, k5.mmncol, k5.mmnrow, k1.colbf, totcol, k1.rowbf, totrow,
         errmes);
  if (vx::isE(errmes)) return;
  k5.totrow = totrow;
  zgcvc("c", k1.numvc, k1.vcnam, k1.ncp, k1.vcstat, k1.numcvc, k1.cvcnam, k1.cvcncp, errmes);
  if (vx::isE(errmes)) return;
  zgbvc1(errmes);
  if (vx::isE(errmes)) return;
  c.zgresl(errmes);
  if (vx::isE(errmes)) return;
  const int32_t debug = zgdebg::st.debg(123);
  kxinc5::zgarmstsol(0, k5.zpcol, debug, errmes);
  if (vx::isE(errmes)) return;
  c.zgprs(errmes);
  if (vx::isE(errmes)) return;
  kxinc5::zgwdmstsol(k5.zpcol, debug, errmes);
}

// K 1: the last WRITE to a new file among all statements; K 2: the same
// among the Command file's extra statements, with the end-of-updates mark
// after them when none of them writes to a new file.
void zglssw0(int32_t k, fstr errmes) {
  if (vx::isE(errmes)) return;
  auto& s = zgpass::st;
  const auto& k5 = kxinc5::st;
  vx::ftext code(2);
  int32_t pos = 0, notafter = 0;
  zglssw(k5.numig, k5.igtp, k5.igpostsim, s.nmodelig, k5.wrfln, k5.fltyp, k == 2 ? 1 : 0, code, pos, notafter);
  if (k == 1) {
    s.lsswcode = code;
    s.lsswpos = pos;
  } else {
    s.eucode = code;
    s.eupos = pos;
    s.eunotafter = notafter;
  }
}

// The counts of an existing Equations file: its variables are the
// condensed ones, its largest number of components and its rows (the
// condensed system is square) are checked against the layout, and its
// nonzeros size the LU arrays.
void rdneq0(int32_t& ncvc, int32_t& ncomp, int32_t& ncol, int32_t& nz, fstr errmes) {
  int32_t nvcar = 0, neqnm = 0, neqar = 0, ncptr = 0, stnm = 0, numst = 0, numel = 0, elst = 0, vclb = 0, eqlb = 0,
          ssflag = 0, numss = 0, nssmp = 0;
  rdneq(zgun1::st.equations(), 0, "?", ncvc, nvcar, ncomp, neqnm, neqar, ncol, nz, ncptr, stnm, numst, numel, elst,
        vclb, eqlb, ssflag, numss, nssmp, errmes);
}

}  // namespace zgpcalls
