// The library's routines as the passes call them, with the driver's
// arguments: the defaults of the zgpcalls entries.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "command_file/option_blocks.h"
#include "data_files/closing.h"
#include "driver/pass_blocks.h"
#include "driver/run_blocks.h"
#include "driver/run_checks.h"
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
#include "simulation_setup/solution_top.h"
#include "simulation_steps/bcv_files.h"
#include "simulation_steps/complementarity_runs.h"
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
  const auto& w = zgpf1::st.w;
  zgrftd(zgdebg::st.debg(14), zgun1::st.w(9), zgrcw2::st.w1, w(3), w(6), w(1), s.dowrites, s.dodisplays, s.doassert,
         s.wrallsteps, s.dsallsteps, kxinc1::st.pgdsim, s.pflag2, s.nmodelig, s.dodisplays0, s.dowrites0, s.allcsnops,
         s.allcs, s.nucs, s.allcsnum, errmes);
}

void zgbpre0(fstr errmes) {
  auto& k1 = kxinc1::st;
  zgbpre(zgtpri::st.w(1), zgtpri::st.w(2), k1.numcs, k1.cssmch, k1.cswkst, k1.csnind, k1.csdim, zgtpsi::st.w(1),
         kxinc5::st.numss, kxinc5::st.ssmpst, errmes);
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
  const auto& w = zgpf1::st.w;
  zgcdf("c", rv.numfl, rv.rdun, rv.lfnord, rv.wrun, rv.lfnowr, rv.lffowr, rv.rdfsno, rv.wrfsno, zgpass::st.extif,
        zgpass::st.ucs, zgrcw1::st.w(1), 0, w(1), w(2), errmes);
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
  zgapr3("zg", zgprei::st.w(1), k1.pgdsim, k1.mmncs, k1.numcs, k1.csnind, k1.csstnp, k1.cstp, k1.csiufm, k1.ucwkst,
         k1.dwkpos, k1.cswkst, k1.cspostsim, k1.dcsstn, k1.csstn, k1.mmnvc, k1.numvc, k1.vcwkst, k1.vcnind, k1.vcstnp,
         k1.vcstat, k1.dvcstn, k1.vcstn, kxinc5::st.mmnst, kxinc5::st.ssz, k1.pgdsim, zgmemwf::st.udcshm, 0, s.nupdval,
         s.nsimres, s.ncolcb, s.ncolb, s.maxupd, errmes);
}

// The start positions of the kept updated coefficients and their total,
// which sizes the stores of the extrapolation.  Outside a simulation
// nothing is laid out and the total is 0.
void zgucwkst0(int32_t& count, fstr errmes) {
  count = 0;
  zgucwkst(errmes);
  if (vx::isE(errmes) || zgtpri::st.w(3) == 0) return;
  count = kxinc1::st.ucwkst(kxinc1::st.numcs + 1);
}

void zgmem10(fstr errmes) {
  auto& s = zgpass::st;
  const auto& w = zgpf1::st.w;
  zgmem1("zg", kxinc1::st.pgdsim, s.extrap, vx::rtrim(kxinc1::st.method), kxinc1::st.pgdsim, 1, 0, 0, s.rtot, s.itot,
         s.ncols, s.nrows, s.maxcomp, kxinc5::st.newterr_dim, s.rows, s.cols, s.maxcompr, s.nupdval, s.nsimres,
         s.ncolcb, s.maxupd, kxinc5::st.mmsbt, w(2), zgrcw1::st.w(1), w(7), zgdebg::st.debg, errmes);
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
  zgtmem(zgrcw1::st.w(1), zgpf1::st.w(2), kxinc1::st.pgdsim, 0, 0, 0, 0, 0, 0, 0, zgdrv::st.usema48, 0, zgdebg::st.debg,
         errmes);
}

// The simulation arrays; without a simulation each is allocated with one
// place, or not at all.
void simarrays0(fstr errmes) {
  if (kxinc1::st.pgdsim) return absent("ZGSIMARRAYS")(errmes);
  kxinc5::st.mmcomp = 1;
  for (auto* a :
       {kxinc5::allsh, kxinc5::allbnc, kxinc5::all_sol1, kxinc5::all_lstsol, kxinc5::all_mstsol, kxinc5::all_levres,
        kxinc5::allsrw, kxinc5::allfga, kxinc5::allmv, kxinc5::all_sim1, kxinc5::all_scal, simres0::allsmr}) {
    a(1, errmes);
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
  zgmsse(zgrcw1::st.w(1), jump, reason, code, i1, i2, errmes);
}

// The wait keeps a jump that the look before it asked for: the servant
// that stopped is no longer looked at, so the wait itself reports only
// stops found meanwhile.
void zgmwsf0(int32_t& jump, fstr code, fstr errmes) {
  vx::ftext reason(70), jumpto(10);
  int32_t stopped = 0, i1 = 0, i2 = 0;
  zgmwsf(zgpf1::st.w(7), zgrcw1::st.w(1), repmastservelapsed::st.on, stopped, reason, jumpto, i1, i2, errmes);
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
  vx::cp_run_settings run{kxinc1::st.method, zgpf1::st.w(7), std::span<int32_t>(kxinc5::st.mstsl.data(), 3),
                          s.ncalc,           s.extrap,       zgrcw1::st.w(1),
                          runflag,           s.dowrites,     s.dodisplays};
  zgcppr("approx", d.cpsteps, cplog7::st.w(1), run, 0, 0, dolevl::st.w(1), zgpf1::st.w(17), zgpf1::st.w(1), errmes);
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

// A start from existing Equations and BCV files: the set and subset tables,
// grown to the file's counts first, the set sizes and the element names
// come from the BCV file.
void bcv_tables0(fstr errmes) {
  auto& t = kxinc5::st;
  const int32_t unit = zgun1::st.w(zgun1::bcv), echo = kxinc1::st.echo1;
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
  zgtpsi::st.w(1) = used;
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
  const int32_t unit = zgun1::st.w(zgun1::bcv);
  int32_t uwopen = 0;
  zgrwcv("zg", "r", "b", unit, " ", zgpf1::st.w(1), zgun1::st.w(zgun1::iwk), kxinc1::st.echo1, uwopen, 0, errmes);
  if (vx::isE(errmes)) return;
  clseq(unit, "keep", errmes);
  if (vx::isE(errmes)) return;
  zglg1::st.w(zglg1::bcv) = 0;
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
void zgssim0(fstr errmes) {
  vx::ssim_run run;
  run.solution_unit = zgun1::st.w(zgun1::solution);
  run.shock_unit = zgun1::st.w(zgun1::sh);
  run.solution_open = &zglg1::st.w(zglg1::solution);
  run.solution_keep = &zglg1::st.w(zglg1::slncomplete);
  run.nsubtotals = kxinc5::st.nsubto;
  run.ncalc = zgpf1::st.w(7);
  run.cmf_method.method = vx::rtrim(kxinc1::st.method);
  run.cmf_method.ncalc = zgpf1::st.w(7);
  run.cmf_method.steps = std::span<const int32_t>(kxinc5::st.mstsl.data(), 3);
  run.cmf_method.nsubint = zgpf1::st.w(2);
  run.cmf_method.autoacc = zgrcw1::st.w(1);
  zgssim("juststss", 0, 'n', zgrcw1::st.w(1), run, errmes);
}

// A servant does not carry out the statements of its first main pass: it
// sets up the condensed system from the tables and the equations its
// master's Equations file holds.
void servant_equations0(fstr errmes) {
  auto& k1 = kxinc1::st;
  auto& k5 = kxinc5::st;
  int32_t totcol = 0, totrow = 0;
  zgpreq(k1.numvc, k1.vcnind, k1.vcpgch, k1.ncp, k1.vcstat, k1.dvcstn, k1.vcstn, k1.numeq, k1.eqnind, k1.eqpgch, k1.neq,
         k1.eqstat, k1.deqstn, k1.eqstn, k5.mmnst, k5.ssz, k5.mmncol, k5.mmnrow, k1.colbf, totcol, k1.rowbf, totrow,
         errmes);
  if (vx::isE(errmes)) return;
  k5.totrow = totrow;
  zgcvc("c", k1.numvc, k1.vcnam, k1.ncp, k1.vcstat, k1.numcvc, k1.cvcnam, k1.cvcncp, errmes);
  if (vx::isE(errmes)) return;
  zgbvc1(errmes);
  if (vx::isE(errmes)) return;
  zgpcalls::st.zgresl(errmes);
  if (vx::isE(errmes)) return;
  const int32_t debug = zgdebg::st.debg(123);
  kxinc5::zgarmstsol(0, k5.zpcol, debug, errmes);
  if (vx::isE(errmes)) return;
  zgpcalls::st.zgprs(errmes);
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
  rdneq(zgun1::st.w(zgun1::equations), 0, "?", ncvc, nvcar, ncomp, neqnm, neqar, ncol, nz, ncptr, stnm, numst, numel,
        elst, vclb, eqlb, ssflag, numss, nssmp, errmes);
}

}  // namespace zgpcalls
