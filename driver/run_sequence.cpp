#include "driver/run_sequence.h"

#include <algorithm>
#include <string>

#include "command_file/debug_statement.h"
#include "command_file/driver_scans.h"
#include "command_file/option_blocks.h"
#include "command_file/options_screen.h"
#include "command_file/parameters.h"
#include "command_file/prototypes.h"
#include "command_file/run_names.h"
#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "command_file/zgbas1.h"
#include "data_files/naming.h"
#include "driver/accuracy_reports.h"
#include "driver/command_words.h"
#include "driver/general_options.h"
#include "driver/output_files.h"
#include "driver/pass_blocks.h"
#include "driver/passes.h"
#include "driver/run_blocks.h"
#include "driver/run_checks.h"
#include "driver/run_end.h"
#include "driver/run_state.h"
#include "driver/setup_steps.h"
#include "driver/table_sizing.h"
#include "header_arrays/copy_close.h"
#include "model_tables/aux_open.h"
#include "model_tables/aux_prelude.h"
#include "model_tables/aux_tables.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "model_tables/psimmod1.h"
#include "model_tables/zgincf.h"
#include "model_tables/zgmemwf.h"
#include "model_tables/zpzgcom1.h"
#include "run_frame/close_files.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/interrupts.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/startup.h"
#include "run_frame/timers.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "simulation_steps/coef_value_files.h"
#include "simulation_steps/complementarity_tolerances.h"
#include "simulation_steps/run_actions.h"
#include "statement_records/extra_check.h"
#include "statements/coefficient_store.h"
#include "statements/element_file.h"
#include "statements/set_names.h"

namespace vx {

namespace {

constexpr std::string_view run_sequence_name = "ZGPROG";
constexpr int32_t rqvno = 62;
constexpr int32_t maxwords = 15;

// The run's state that the sequence keeps between its steps.
struct run {
  const model_layer& layer;
  vx::ftext e{70};
  int32_t cmfuse = 0, cmfunit = 0, keeptlog = 0;
  extra_counts x;
  axsprelude p;
  int32_t cpflag = 1, nucs = 0, el2un = 0;
  vx::ftext axtstamp{40};
  // The run's Command file and its root, once the options stage has
  // settled them.
  run_names files;
  output_run out;
  output_names names;
  // The error exit has been taken (it returns only under a test's stop).
  bool stopped = false;
  // The calls of the step loop and the passes, and those of the two ends
  // of the run: the library's.
  zgpcalls::table calls;
  zgend::calls ends;
};

bool sequence_debg(int32_t k) { return zgdebg::st.debg(k) != 0; }

// ERRMES after a call: the run goes on unless it begins "E".
bool failed(run& r) { return vx::isE(r.e); }

void stop_with(exit_entry entry, run& r) {
  r.stopped = true;
  error_exit(entry, r.ends, r.e);
}

// The driver's own error: ERRMES set to MESSAGE.
void own_error(run& r, std::string_view message) {
  r.e = std::string_view(message);
  stop_with(exit_entry::e3, r);
}

// How the run goes on after a set-up step: an error of a called routine
// goes back to the caller's error exit, the driver's own error leaves here.
bool go_on(run& r, exit_entry how) {
  if (how == exit_entry::none) return true;
  if (how != exit_entry::e2) stop_with(how, r);
  return false;
}

// Defaults, start-up, the command line and the options.
bool start(run& r) {
  zgbas1::st.iszgprog = 1;
  zgbas1::st.iskortix = 0;
  zgipfl();
  // The complementarity processing reads the coefficients' values where
  // the interpreter keeps them; a generated program's are copied out.
  cinril::st.inplace() = zgbas1::st.iskortix;
  zgincf::st.flag = 1;
  zgincf::st.value = 0.0f;
  vxbas1::st.pgmaxotherwordscommandline = maxwords;

  vxstrt(r.layer.banner, "2013-2026", 1, 0, run_sequence_name, 41000, r.e);
  if (vx::isE(r.e)) {
    stop_with(exit_entry::e1, r);
    return false;
  }
  if (r.layer.store != nullptr) vxstore::use(r.layer.store);
  if (vxbas1::st.logcml || vxbas1::st.loncml) {
    zgdrv::st.templog = 0;
    zgend::st.skiplognote = 1;
  }
  if (vxbas1::st.pgmaxotherwordscommandline > maxwords) {
    r.e = std::string_view("E-LocalDimOtherWords too small");
    stop_with(exit_entry::e4, r);
    return false;
  }
  if (const exit_entry how = read_driver_words(r.e); how != exit_entry::none) {
    stop_with(how, r);
    return false;
  }
  if (const exit_entry how = pivot_strategy_notes(r.e); how != exit_entry::none) {
    stop_with(how, r);
    return false;
  }

  auto& d = zgdrv::st;
  int32_t ascpv = 0, scpvoc = 0, drvflag = 0;
  zgcop("zg", ascpv, scpvoc, kxinc1::st.reqf, d.kzero1, d.kzero2, r.cmfuse, r.cmfunit, zgpf1::st.cputimes(),
        zgpf1::st.selxac(), zgpf1::st.reusepiv(), zgpf1::st.itrefine(), zgdspi::st.dspwid(), zgdspi::st.dsplpg(),
        zgdspi::st.decimals(), d.dispall, d.twall, d.tworder, zgpf1::st.warnsolve(), zgpf1::st.nsubint(),
        r.layer.banner, zgdebg::st.debg, zgdspl::st.newpage(), zgdspl::st.omitident(), zgdspl::st.rows1d(), d.noelab,
        drvflag, d.noeq, d.nodisp, d.nowrite, d.noupd, d.nosim, d.echo, d.usema48, d.templog, r.keeptlog, d.noassert,
        d.newton, d.saveinit, r.e);
  if (failed(r)) return stop_with(exit_entry::e2, r), false;
  zgend::st.iscmdf = r.cmfuse;

  if (r.cmfuse) {
    // The options stage leaves the Command file open on its unit.
    if (r.cmfunit > 0) {
      clseq(r.cmfunit, "keep", r.e);
      if (failed(r)) return stop_with(exit_entry::e2, r), false;
    }
    // Before the run makes, replaces or deletes any file of its own (the new
    // Command file, the log, the Display file, the outputs), once the
    // Command file's lines are read: the work file of the Command file it
    // runs from, which another run of it may hold.
    const std::string runs_from =
        zgbas1::st.newcmfsetcommandline ? new_command_file_name() : std::string(vx::rtrim(vxbas1::st.cmdfil));
    vx::ftext newname(512);
    // The Command file itself is held too, so that a run of another name of
    // it (a link) is refused; with -newcmf=, the new one once it is written.
    const std::string reads = zgbas1::st.newcmfsetcommandline ? std::string() : runs_from;
    zgrwcmf(vx::rtrim(vxbas1::st.cmdfil.view()), newname, r.e, [&](vx::fstr e) { zgpelk(runs_from, reads, e); });
    if (failed(r)) return stop_with(exit_entry::e2, r), false;
    if (zgbas1::st.newcmffilewritten) {
      vxbas1::st.cmdfil = std::string_view(newname.view());
      if (!vx::hold_run_command_file(vx::rtrim(newname.view()), r.e)) return stop_with(exit_entry::e2, r), false;
    }
  } else if (zgbas1::st.newcmfsetcommandline) {
    vxto1("\\n \\%\\%WARNING. Command line option -newcmf= ignored\\n%t.", "   since no Command file being used here",
          0, r.e);
    if (failed(r)) return stop_with(exit_entry::e2, r), false;
    int32_t one = 1;
    vxwrn("in", one);
    r.e = std::string_view("W-NEWCMF= on command line ignored");
  }
  // The Command file is settled: the run's names from here on.
  settle_run_names(r.files, r.e);
  if (failed(r)) return stop_with(exit_entry::e2, r), false;
  if (d.newton) newtl::st.asknewton() = newtl::st.nwtset() = 1;
  int32_t rptunit = 0;
  vxrpt(rptunit, r.e);
  vxcm::vxalcm("p", 1, 1, r.e);
  if (failed(r)) return stop_with(exit_entry::e2, r), false;
  auto& cm = vxcm::st;
  if (r.cmfuse) {
    zgrcmf(1, r.e);
    if (!failed(r)) vxcm::vxalcm("d", cm.ncm, cm.cmst(1), r.e);
    if (!failed(r)) zgrcmf(0, r.e);
    if (!failed(r)) cmdbop(cm.mmcmch, cm.cmch, cm.mmcm, cm.cmst, cm.cmen, cm.ncm, 400, zgdebg::st.debg, r.e);
    if (failed(r)) return stop_with(exit_entry::e2, r), false;
  }
  if (sequence_debg(95)) {
    float megabytes = 0;
    vxhmem("at the start", megabytes, r.e);
    if (failed(r)) return stop_with(exit_entry::e2, r), false;
  }
  zgcexs(r.cmfuse, cm.mmcmch, cm.cmch, cm.mmcm, cm.cmst, cm.cmen, cm.ncm, r.x.nexfl, r.x.nexst, r.x.nexss, r.x.nexwr,
         r.x.nexds, r.x.nexig, r.x.nextr, zgdebg::st.debg, r.e);
  if (failed(r)) return stop_with(exit_entry::e2, r), false;
  // The preliminary pass is wanted, and its copies.
  zgprei::st.prelimsets() = 1;
  zgprei::st.prelim() = zgprei::st.prelimdone() = 0;
  zgtpri::st.runtss() = zgtpei::st.elfile() = zgtpei::st.prelimsets() = zgtpsi::st.prelimsets() =
      zgprei::st.prelimsets();
  return true;
}

// The answer to a simulation asked for ("simulation = yes ;", "method =",
// "use equations file" or -meth=), once the prelude tells whether the
// program has equations: with equations the echo of "simulation = yes ;";
// without, nothing can be simulated, and one counted warning says so (the
// statements are then ignored).
bool simulation_asked(run& r) {
  auto& d = zgdrv::st;
  if (r.p.numeq > 0) {
    if (d.simasked) vxto("\\n (Doing a simulation.)", r.e);
    return !failed(r);
  }
  bool asked = d.simasked != 0 || zgcml::st.meth != 0;
  if (r.cmfuse) {
    auto& cm = vxcm::st;
    for (const std::string_view keyword : {"use equations file", "method ="}) {
      int32_t istat = 0;
      cmgnck(keyword, istat, cm.mmcmch, cm.cmch, cm.mmcm, cm.cmst, cm.cmen, cm.ncm);
      asked = asked || istat != 0;
    }
  }
  if (!asked) return true;
  vxto1("\\n \\%\\%WARNING. This program has no equations, so no simulation is done\\n%t\\n",
        "   and the statements asking for one are ignored.", 0, r.e);
  if (failed(r)) return false;
  int32_t one = 1;
  vxwrn("in", one);
  r.e = std::string_view("W-No equations so no simulation");
  return true;
}

// The statement files of the program (Auxiliary Statement and Auxiliary
// Table files), checked against the program, and the Command file.
bool open_statement_files(run& r) {
  auto& cm = vxcm::st;
  auto& u = zgun1::st;
  vx::ftext axsstem(512), axtstem(512);
  int32_t axsopened = 0, axtopened = 0;
  zgoaxf("zg", axsstem, axtstem, u.axs(), u.axt(), axsopened, axtopened, r.cmfuse, cm.mmcmch, cm.cmch, cm.mmcm, cm.cmst,
         cm.cmen, cm.ncm, r.e);
  zglg1::st.axs() = axsopened;
  zglg1::st.axt() = axtopened;
  if (failed(r)) return false;
  vx::ftext ident(70);
  zgipnv("zg", r.layer.banner, u.axt(), ident, r.e);
  if (failed(r)) return false;
  if (!r.cmfuse) return true;
  zgopcf("zg", r.layer.banner, cm.mmcmch, cm.cmch, cm.mmcm, cm.cmst, cm.cmen, cm.ncm, r.files, r.e);
  return !failed(r);
}

// The choices of the command line, the accuracy of the machine, the forms
// of the files written, and what a servant leaves to its master.
bool command_line_choices(run& r) {
  auto& d = zgdrv::st;
  if (zgcml::st.tr) {
    vxto("[Will LU decompose transpose (command line)]", r.e);
    d.lutranspose = 1;
  }
  if (zgcml::st.shm) {
    zgmemwf::st.nzshm = 1;
    vxto("[Will share memory (command line)]", r.e);
  }
  if (zgcml::st.nrp) {
    zgpf1::st.reusepiv() = 0;
    vxto("[Will not reuse pivots (command line)]", r.e);
  }
  if (zgcml::st.m28) {
    vxto("[Will use MA28 (command line)]", r.e);
    d.usema48 = 0;
  }
  if (zgcml::st.nosim) {
    vxto("[Not doing a simulation (command line)]", r.e);
    d.nosim = 1;
  }
  if (d.lutranspose && !d.usema48) {
    vxto1("\\n \\%\\% Sorry. You cannot LU decompose the tranpose %t", "of the LHS Matrix", 0, r.e);
    vxto("\\n   when using the MA28 routines.", r.e);
    own_error(r, "E-Cannot LU decomp tranpose if using MA28");
    return false;
  }
  int32_t machf = 0;
  vxbnf1("machf", machf, r.e);
  if (failed(r)) return false;
  kxinc1::st.reqf = std::clamp(kxinc1::st.reqf, 0, machf);
  vxbas1::st.programslfilewritetype = std::string_view(sequence_debg(184) ? "4b" : "ha");
  vxbas1::st.programenvfilewritetype = std::string_view(vxbas1::st.programslfilewritetype.view());
  vxbas1::st.programeqfilewritetype = std::string_view(vxbas1::st.programslfilewritetype.view());
  if (!mslave::st.isslave) return true;
  // A servant leaves the displays of all steps to its master.
  cplog1a::st.noallwrites() = 1;
  if (!d.dispall) return true;
  d.dispall = 0;
  vxto2c("\\n [This servant program will not do Displays at all steps",
         "\\n   though the master program will do so for steps %t.]", "it carries out", " ", r.e);
  if (failed(r)) return false;
  if (d.twall)
    vxto2c(" [However this program will do writes to the terminal", "\\n  for all steps it carries out.]\\n", " ", " ",
           r.e);
  else
    vxto(" ", r.e);
  return !failed(r);
}

// The prelude of the Auxiliary Statement file, the simulation asked for,
// the model's tables sized and allocated, and the stamps of the files.
bool size_run_tables(run& r) {
  auto& u = zgun1::st;
  // The approximate run of a complementarity simulation needs a simulation
  // as well; the run's decision comes after zgpop.
  vxsrnd(0, zgdrv::st.randomize, r.e);
  vxcpu(zgend::st.startcpu);
  zgraxs(u.axs(), rqvno, r.p, r.cpflag, r.e);
  if (failed(r)) return false;
  if (!simulation_asked(r)) return false;
  kxinc1::st.pgdsim = r.p.pf(5);
  zgcaxc(u.axs(), u.axt(), r.p, r.e);
  if (failed(r)) return false;
  allocate_tables(size_tables(r.p, r.x, sequence_debg(165)), r.e);
  if (vx::isE(r.e)) return false;
  zgiafs(kxinc5::st.mmnfl, kxinc5::st.afs, kxinc5::st.fltempcopy, r.e);
  zgslc1::st.open() = zgslc1::st.complete() = 0;
  zgend::st.pgdsimcopy = kxinc1::st.pgdsim;
  vxseha("off", r.e);
  if (!sequence_debg(26)) {
    zgcaxd("zg", u.axs(), r.p.axsstamp.view(), r.axtstamp, u.axt(), r.layer.stamp, r.e);
    zgend::st.filesset = 1;
    if (failed(r)) return false;
  }
  zgend::st.filesset = 1;
  zgcgrn(u.axt(), r.e);
  if (failed(r)) return false;
  if (!go_on(r, check_program_flags(r.p, zgtpri::st.runtss(), u.axs(), r.e))) return false;
  kxinc1::st.zdzval = 0;
  kxinc1::st.ndzval = 0;
  zgpf1::st.spareflag() = 0;
  zgpass::st.rv.allinr = 1;
  return true;
}

// The model's counts, as the run keeps them, and its tables from the
// Auxiliary Table file.
bool read_model_tables(run& r) {
  auto& cm = vxcm::st;
  auto& u = zgun1::st;
  keep_prelude_counts(r.p);
  if (!go_on(r, read_program_counts(u.axt(), r.e))) return false;
  zgrxt1(u.axt(), "zg", r.p, r.axtstamp, r.nucs, r.e);
  if (!failed(r)) zgrxtmf(u.axt(), r.p, r.e);
  if (!failed(r) && reads_variable_tables(r.p)) zgrxt2(u.axt(), "zg", r.p, r.p.pf(5), r.e);
  if (!failed(r)) kxinc3::zgaiinsvsk("p", 1, 1, r.e);
  if (failed(r)) return false;
  if (r.p.numcp > 0) {
    zgcpbt(r.cmfuse, cm.mmcmch, cm.cmch, cm.mmcm, cm.cmst, cm.cmen, cm.ncm, r.e);
    if (failed(r)) return false;
  }
  if (!go_on(r, check_ucmem(zgtpri::st.runtss(), r.e))) return false;
  auto& k5 = kxinc5::st;
  zgrfe(u.axt(), k5.mmnst, k5.numst, k5.stelst, k5.elad, k5.szub, r.el2un, r.e);
  if (failed(r)) return false;
  vxseha("on", r.e);
  if (!zgprei::st.prelimsets() && !go_on(r, check_rcmem(r.e))) return false;
  return true;
}

// The extra statements of the Command file: checked, entered in the tables
// and compiled into the actions of the EXS file.
bool extra_statements(run& r) {
  auto& k5 = kxinc5::st;
  zglg1::st.exs() = 0;
  zgpass::st.exs = 0;
  if (!r.cmfuse) return true;
  const int32_t numfl = r.p.numfl;
  const std::string after = numfl + 1 <= k5.mmnfl ? std::string(k5.fludst(numfl + 1)) : std::string(" ");
  zgpeac(zgun1::st.exs(), zglg1::st.exs(), zgpass::st.exs, 1, r.p.numfl, r.p.ncount9, 1, r.p.dcsrigm, r.el2un, r.e);
  if (failed(r)) return false;
  // The files the extra statements added update nothing; the letter that
  // followed the model's files moves behind them.
  if (r.p.numfl > numfl) {
    if (r.p.numfl + 1 <= k5.mmnfl) k5.fludst(r.p.numfl + 1).set(after);
    for (int32_t f = numfl + 1; f <= r.p.numfl; ++f) k5.fludst(f).set("n");
  }
  return true;
}

// With debug option 81, the model's counts against the room the tables
// were given.
bool report_table_counts(run& r) {
  if (!sequence_debg(81)) return true;
  auto& k5 = kxinc5::st;
  const struct {
    std::string_view format;
    int32_t count, room;
  } counts[] = {{"\\n [NUMST=%i, MMNST=%i]", k5.numst, k5.mmnst}, {" [NUMSS=%i, MMNSS=%i]", k5.numss, k5.mmnss},
                {" [NUMIG=%i, MMNIG=%i]", k5.numig, k5.mmnig},    {" [NUMFL=%i, MMNFL=%i]", r.p.numfl, k5.mmnfl},
                {" [NUMWR=%i, MMNWR=%i]", k5.numwr, k5.mmnwr},    {" [NUMTR=%i, MMNTR=%i]\\n", k5.numtr, k5.mmntr}};
  for (const auto& c : counts) {
    vxtog("t", 0, c.format, "\\x", "\\x", " ", " ", " ", c.count, c.room, 0.0f, 0.0f, r.e);
    if (failed(r)) return false;
  }
  return true;
}

// The model's tables from the Auxiliary Statement and Table files.
bool tables(run& r) {
  if (!open_statement_files(r) || !command_line_choices(r) || !size_run_tables(r) || !read_model_tables(r) ||
      !extra_statements(r))
    return false;
  auto& k5 = kxinc5::st;
  zgtpsi::st.nssmp() = k5.numss >= 1 ? k5.ssmpst(k5.numss + 1) - 1 : 0;
  if (!report_table_counts(r)) return false;
  zgtem(k5.mmnst, k5.numst, k5.stelst, k5.elad, k5.szub, r.el2un, r.e);
  return !failed(r);
}

// The decisions of a run that simulates, after the master decisions: the
// copies for the step loop, the accuracy summary, automatic accuracy, the
// levels results, the Newton variable and a servant's post-simulation part.
bool simulation_checks(run& r, int32_t pgdsim) {
  auto& ps = zgpass::st;
  step_loop_copies(pgdsim);
  if (pgdsim) {
    vxwiacs("i", 0, 0, r.e);
    if (failed(r)) return false;
  }
  if (kxinc5::st.numig > ps.nmodelig && zgpf1::st.usoebc()) {
    vxto1("\\n Using existing BCV file is not compatible with\\n%s", "  extra ZEPLA-like statements on Command file.",
          0, r.e);
    if (failed(r)) return false;
    own_error(r, "E-BCV and extra statements not compatible");
    return false;
  }
  if (pgdsim && zgrcw1::st.autoacc()) {
    auto& d = zgdrv::st;
    zgcaa(ps.newton || d.newton || newtl::st.newton(), 0, 0, 0, ps.ucs, ps.dofinalupd, d.sup, d.ssl, r.e);
    if (failed(r)) return false;
  }
  // Levels results need a simulation and a variable with levels values.
  int32_t levels = 0;
  for (int32_t v = 1; v <= kxinc1::st.numvc && v <= kxinc1::st.vclev.size(); ++v)
    if (kxinc1::st.vclev(v) != 0) levels = 1;
  dolevl::st.needlevels() = pgdsim && levels ? 1 : 0;
  if (dolevl::st.needlevels() && zgpf1::st.usoebc()) {
    dolevl::st.needlevels() = 0;
    if (zgdrv::st.levres) {
      vxto1("\\n Levels results will not be available since are\\n%s.",
            " starting from existing Equations and BCV files", 0, r.e);
      if (failed(r)) return false;
    }
  }
  if (!go_on(r, newton_variable(r.e))) return false;
  if (mslave::st.isslave) {
    // A servant's post-simulation part comes from its Slave Job file.
    r.calls.zgrjsl_psp1(r.e);
    if (failed(r)) return false;
  }
  return true;
}

// What the run does, its banner and its output and data files.
bool decisions(run& r) {
  auto& d = zgdrv::st;
  auto& k5 = kxinc5::st;
  auto& ps = zgpass::st;
  int32_t doeq = r.p.pf(4), dods = r.p.pf(1), dowr = r.p.pf(8), pgdsim = r.p.pf(5), doupd = r.p.pf(5),
          doassert = r.p.pf(16);
  int32_t dofinalupd = 0, eqnosim = 0, dscount = r.p.ndisplays, wrcount = r.p.nwrites, ascount = r.p.numassert;
  zgpop(doeq, dods, dowr, pgdsim, doupd, doassert, r.p.numcp > 0 ? 1 : 0, d.noeq, d.nodisp, d.nowrite, d.nosim, d.noupd,
        d.echo, dofinalupd, ps.echoall, eqnosim, d.noassert, r.p.ndisplays + r.x.nexds, r.p.ndisplays, dscount,
        k5.numwr, r.p.numwr, wrcount, r.p.numassert, r.p.numassert, ascount, k5.numtr, r.e);
  if (failed(r)) return false;
  kxinc1::st.pgdsim = pgdsim;
  zgend::st.pgdsim = pgdsim;
  ps.dowrites = ps.dowrites0 = dowr;
  ps.dofinalupd = dofinalupd;
  ps.dodisplays = ps.dodisplays0 = dods;
  ps.doassert = doassert;
  ps.nmodelig = r.p.numig;
  ps.nucs = r.nucs;
  ps.equations = r.p.pf(2);
  // The approximate run of a complementarity simulation: only in a run
  // that simulates, and not in a servant or with the option off.
  ps.approx = (pgdsim && !mslave::st.isslave && d.cpapprox) ? 1 : 0;
  zgmels(k5.mmnst, k5.numst, k5.stelst, r.e);
  if (failed(r)) return false;
  if (!go_on(r, subtotal_decisions(r.cmfuse, pgdsim, r.p.numcp, r.e))) return false;

  vxtog("t", 0, "\\n++++++++++++++++++++++++++++++++++++++++++++++++++",
        "\\n This program was written by the VORANEX program ZEPLA \\n as described in the Information file\\n '%t'",
        "\\n This run of the ZEPLA-generated program", vx::rtrim(r.p.infofile.view()), " ", " ", 0, 0, 0.0f, 0.0f, r.e);
  if (failed(r)) return false;
  zpcdpd(0, doeq ? 1 : 0, r.p.neqcond, r.p.numeq, dscount, wrcount, ascount, k5.numtr, doeq, pgdsim, 1, r.e);
  if (failed(r)) return false;
  vxto("++++++++++++++++++++++++++++++++++++++++++++++++++", r.e);

  zgdspi::st.pageno() = 1;
  zgdspi::st.linesused() = 15;
  r.out.eqform = doeq;
  r.out.simulation = pgdsim;
  r.out.simcapable = r.p.pf(5);
  r.out.displays = dscount > 0 ? 1 : 0;
  r.out.program = r.layer.banner;
  r.out.files = r.files;
  zgondf(r.out, r.names, r.e);
  if (failed(r)) return false;
  zgend::st.usoebc = r.names.usoebc;
  if (!go_on(r, postsim_decisions(r.p.pf(5), pgdsim, r.e))) return false;
  ps.slc = r.names.doslc;
  ps.udc = r.names.doudc;
  ps.avc = r.names.doavc;
  ps.cvl = r.names.wrcvl;
  // The coefficient-value files after a pass and the servant directories
  // and files of a master, with the names and units that the output-file
  // set-up gave them.
  ps.udcname = vx::rtrim(r.names.udcname.view());
  ps.udcun = r.names.udcun;
  ps.avcun = r.names.avcun;
  ps.slcname = vx::rtrim(r.names.slcname.view());
  ps.slnname = vx::rtrim(r.names.slnname.view());
  // The master decisions of a run whose options made it a master.
  zgmast(r.calls, r.e);
  if (failed(r)) return false;
  if (!simulation_checks(r, pgdsim)) return false;

  data_file_run df;
  df.numfl = r.p.numfl;
  // New files are made only in a run that carries out writes: with NWR a
  // TRANSFER statement or an xtransfer makes none, and earlier files of
  // those names stay as they are.
  df.writes = dowr;
  df.pgdsim = pgdsim;
  df.program = r.layer.banner;
  df.cmf = r.files.cmf.view();
  df.nsubint = zgpf1::st.nsubint();
  auto& rv = ps.rv;
  char lffowr = ' ';
  int32_t savefi = 0, savefi0 = 0;
  vx::ftext finame(512);
  zgoadf(df, rv.rdun, rv.wrun, rv.lfnord, rv.lfnowr, lffowr, savefi, savefi0, finame, r.e);
  rv.lffowr = lffowr;
  zgun1::st.rdun() = rv.rdun;
  zgun1::st.wrun() = rv.wrun;
  zgend::st.numfl = r.p.numfl;
  if (failed(r)) return false;
  zgntds(k5.mmnfl, r.p.numfl, k5.afn, k5.fllnam, k5.fltyp, zglg1::st.display(), r.names.dspname.view(), r.names.ldspf,
         r.e);
  if (failed(r)) return false;
  if (r.cmfuse) {
    // The starting sizes of the LU arrays that the Command file asks for.
    auto& cm = vxcm::st;
    auto& z = zgstmnz::st;
    zgsnz("zg", d.usema48, z.mmnz, z.mmnz1, z.mmnz2, cm.mmcmch, cm.cmch, cm.mmcm, cm.cmst, cm.cmen, cm.ncm, r.e);
    if (failed(r)) return false;
  }
  zgirwa();
  // The variables of a model with equations are all shocked until the
  // closure says otherwise; no READ has been given its text order yet.
  if (ps.equations)
    for (int32_t v = 1; v <= kxinc1::st.numvc && v <= kxinc1::st.smnd.size(); ++v) kxinc1::st.smnd(v).set("y");
  for (int64_t k = 1; k <= std::min<int64_t>(kxinc1::st.numrd, kxinc1::st.rdtxor.size()); ++k)
    kxinc1::st.rdtxor(k).set(" ");
  vxseha("off", r.e);
  if (!go_on(r, check_smres(zgtpri::st.runtss(), r.e))) return false;
  // Every file the run reads is known: the files written before, the log
  // chosen at the start among them, take their names.
  if (!settle_early_files(r.e)) return false;
  vxtlg(d.templog, r.keeptlog, r.e);
  zgend::st.templogended = 1;
  if (failed(r)) return false;
  vxseha("on", r.e);
  loop_calculations(pgdsim);
  if (!go_on(r, subinterval_options(pgdsim, r.e))) return false;

  // The run values of the passes.
  rv.numfl = r.p.numfl;
  rv.dsunit = zgun1::st.display();
  rv.rdtun = zgun1::st.rdt();
  rv.nsubint = zgpf1::st.nsubint();
  rv.dspwid = zgdspi::st.dspwid();
  rv.dsplen = zgdspi::st.dsplpg();
  rv.dspdec = zgdspi::st.decimals();
  rv.dsppag = zgdspi::st.pageno();
  rv.dsplin = zgdspi::st.linesused();
  rv.dspnpg = zgdspl::st.newpage();
  rv.dspoir = zgdspl::st.omitident();
  rv.dsprow = zgdspl::st.rows1d();
  rv.termtx = std::string_view(d.tworder.view());
  rv.sertab = d.zeplasyntax;
  rv.nolabels = d.noelab;
  ps.kzero1 = d.kzero1;
  ps.kzero2 = d.kzero2;
  ps.actp = std::string_view("1 ");
  ps.actno = 0;
  zgpf1::st.ksint() = 0;
  return true;
}

}  // namespace

void run_program(const model_layer& layer) {
  // A run ended by a signal removes its temporary files.
  vxintr::install();
  run r{layer, vx::ftext(70), 0, 0, 0, {}, {}, 1, 0, 0, vx::ftext(40), {}, {}, {}, false, {}, {}};
  if (!start(r)) return;
  if (!tables(r) || !decisions(r)) {
    if (!r.stopped) stop_with(exit_entry::e2, r);
    return;
  }
  loop_end how{};
  zgsteps(layer, r.calls, how, r.e);
  switch (how) {
    case loop_end::normal:
    case loop_end::singularity_end:
      return normal_end(r.ends, r.e);
    case loop_end::error:
      return stop_with(exit_entry::e3, r);
    case loop_end::error_reported:
      return stop_with(exit_entry::e2, r);
  }
}

}  // namespace vx
