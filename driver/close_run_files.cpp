#include "driver/close_run_files.h"

#include <string>

#include "command_file/zgbas1.h"
#include "driver/run_blocks.h"
#include "header_arrays/copy_close.h"
#include "header_arrays/file_opening.h"
#include "model_tables/mslave.h"
#include "model_tables/zgmemwf.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/interrupts.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "simulation_steps/coef_value_files.h"
#include "simulation_steps/mslave.h"

namespace {

constexpr std::string_view zgcmf_name = "ZGCMF";

// What the Solution file holds, for its summary in the Report file.
struct solution_facts {
  std::string_view method;
  int32_t levsol, nsubto, nsubint, nmstsl;
  std::span<const int32_t> mstsl;
  int32_t numcp, autoacc;
};

// The Report-file summary of a kept Solution file.
void solution_summary(int32_t rptunit, const solution_facts& f) {
  const auto put = [&](const std::string& line) { vxtowe("f", rptunit, "a", line.substr(0, 80)); };
  const auto yn = [](bool b) { return std::string(b ? "yes" : "no"); };
  put("Cumulative solutions = yes");
  put("Individual solutions = no");
  put("Subtotal solutions = " + yn(f.nsubto != 0));
  put("Levels solutions = " + yn(f.levsol != 0));
  put("Levels STLV = yes");
  put("Number multistep solutions = " + vx::itoa(f.nmstsl));
  for (int32_t k = 1; k <= f.nmstsl; ++k) {
    const int32_t steps = k <= static_cast<int32_t>(f.mstsl.size()) ? vx::at1(f.mstsl, k) : 0;
    put("Solution steps " + vx::itoa(k) + " = " + vx::itoa(steps));
  }
  put("Number subintervals = " + vx::itoa(f.nsubint));
  put("Solution method = " + std::string(vx::rtrim(f.method)));
  put("Automatic accuracy = " + yn(f.autoacc != 0));
  put("Number complementarities = " + vx::itoa(f.numcp));
}

// The closing of the run's files, which goes on past a failure: the first
// failure joins the trace, and from then on the run counts as failed.
struct closer {
  vx::fstr errmes;
  bool failed;
  std::string_view mode;  // work files: "keep" with debug option 124, else "delete"

  // After every step that may fail.
  void settle() {
    if (vx::isE(errmes) && !failed) peret(zgcmf_name);
    if (vx::isE(errmes)) failed = true;
  }
  void close(int32_t unit, std::string_view status) {
    clseq(unit, status, errmes);
    settle();
  }
  void internal(std::string_view message) {
    vx::interr(errmes, message, zgcmf_name);
    failed = true;
  }
  void label(int32_t unit, std::string_view text) {
    vxiefn(0, unit, text, errmes);
    settle();
  }
  void report(std::string_view text, int32_t unit) {
    vxfnrp(text, unit, errmes);
    settle();
  }
  // A file closed by its flag of zglg1 and its unit of zgun1.
  void by_flag(int32_t flag, int32_t unitword, std::string_view status) {
    if (zglg1::st.w(flag) == 0) return;
    close(zgun1::st.w(unitword), status);
    zglg1::st.w(flag) = 0;
  }
  // A paged work file in use and open.
  void page_out(int32_t use, int32_t& open, int32_t unit) {
    if (use == 0 || open == 0) return;
    close(unit, mode);
    open = 0;
  }
};

// The statement files, the RDT file, the assertion file and the direct
// work file.
void close_statement_files(closer& c, int32_t rdtunit, int32_t& rdtopen) {
  auto& lg = zglg1::st;
  c.by_flag(zglg1::axs, zgun1::axs, "keep");
  c.by_flag(zglg1::axt, zgun1::axt, "keep");
  if (rdtopen != 0) {
    c.close(rdtunit, "delete");
    rdtopen = 0;
  }
  if (zgbas1::st.assertfailopen != 0) {
    const bool keep = zgbas1::st.numheadassertfailwritten > 0;
    c.close(zgbas1::st.assertfailunit, keep ? "keep" : "delete");
    if (keep) vxintr::forget(vx::rtrim(zgbas1::st.assertfailfilename));
    zgbas1::st.assertfailopen = 0;
  }
  if (lg.dwk() != 0) {
    clfile(zgun1::st.dwk(), "delete", c.errmes);
    c.settle();
    lg.dwk() = 0;
  }
}

// A new Equations file is kept only when complete; the BCV file goes with
// a reused Equations file.
void close_equation_files(closer& c, int32_t usoebc) {
  auto& lg = zglg1::st;
  if (lg.equations() != 0) {
    const int32_t unit = zgun1::st.equations();
    if (usoebc != 0) {
      c.close(unit, "keep");
    } else if (lg.eqcomplete() != 0) {
      const int32_t d9 = zgdebg::st.debg(9);
      if (d9 == 0) {
        c.label(unit, "New Equations file is");
        c.close(unit, "keep");
      } else if (d9 > 0) {
        c.label(unit, "Deleted new Equations file");
        c.close(unit, "delete");
      }
    } else {
      if (!c.failed) c.internal("E-EQS should be kept");
      c.close(unit, "delete");
      vxtowe("t", 0, "x", "(Incomplete new Equations file has been deleted.)");
    }
    lg.equations() = 0;
  }
  if (lg.bcv() == 0) return;
  if (usoebc != 0) {
    c.close(zgun1::st.bcv(), "keep");
  } else {
    lg.bcv() = 0;
    if (!c.failed) c.internal("E-BCVOP should not be true if USOEBC is false");
  }
}

// A complete Solution file is kept (and summarised in the Report file);
// an incomplete one is deleted after a failure, and is a fault otherwise.
void close_solution_file(closer& c, const solution_facts& f) {
  auto& lg = zglg1::st;
  const int32_t unit = zgun1::st.solution();
  if (lg.slncomplete() != 0) {
    c.label(unit, "Solution file is");
    c.report("Solution file", unit);
    vx::ftext e(70);
    int32_t rptunit = 0;
    if (vxrpt(rptunit, e) != 0) solution_summary(rptunit, f);
    if (vx::same(vxbas1::st.programslfilewritetype, "ha")) {
      clnwhf(unit, "keep", c.errmes);
      c.settle();
    } else {
      c.close(unit, "keep");
    }
  } else if (c.failed) {
    c.close(unit, "delete");
  } else {
    c.internal("E-SLN should be kept");
  }
  lg.solution() = 0;
}

// The extrapolation accuracy file (kept when complete) and the SLC file.
void close_accuracy_files(closer& c) {
  auto& lg = zglg1::st;
  if (lg.xac() != 0) {
    const int32_t unit = zgun1::st.xac();
    if (lg.xaccomplete() != 0) {
      c.label(unit, "Extrapolation accuracy file is");
      c.report("XAC file", unit);
      c.close(unit, "keep");
    } else {
      if (!c.failed) c.internal("E-SLX should be kept");
      c.close(unit, "delete");
    }
    lg.xac() = 0;
  }
  if (zgslc1::st.open() == 0) return;
  const int32_t unit = zgslc1::st.unit();
  if (zgslc1::st.complete() != 0 && zgslc2::st.deleteslc() == 0) {
    c.label(unit, "SLC file is");
    c.report("SLC file", unit);
    c.close(unit, "keep");
  } else {
    c.close(unit, c.mode);
  }
  zgslc1::st.open() = 0;
}

// The Display file and the work files of the simulation.
void close_work_files(closer& c) {
  auto& lg = zglg1::st;
  auto& mw = zgmemwf::st;
  if (lg.display() != 0) {
    // A Display file that has not taken its name (the run failed) is not
    // named as the Display file.
    std::string given;
    if (!vxfiles::name_of(zgun1::st.display(), given) || !vxfiles::staged(given))
      c.label(zgun1::st.display(), "Display file is");
    c.close(zgun1::st.display(), "keep");
    lg.display() = 0;
  }
  c.by_flag(zglg1::iwk, zgun1::iwk, c.mode);
  c.by_flag(zglg1::ewk, zgun1::ewk, "delete");
  c.by_flag(zglg1::uwk, zgun1::uwk, c.mode);
  if (e2wk::st.open != 0) {
    c.close(e2wk::st.unit, "delete");
    e2wk::st.open = 0;
  }
  c.by_flag(zglg1::sbt, zgun1::sbt, c.mode);
  c.by_flag(zglg1::pns, zgun1::pns, "delete");
  c.by_flag(zglg1::ens, zgun1::ens, c.mode);
  c.page_out(mw.usefgawk, mw.fgawkopen, mw.fgawkun);
  c.page_out(mw.usemvwk, mw.mvwkopen, mw.mvwkun);
  c.page_out(mw.usesol1wk, mw.sol1wkopen, mw.sol1wkun);
  c.page_out(mw.usemstsolwk, mw.mstsolwkopen, mw.mstsolwkun);

  // The condensation work file is known by name only: opened to be deleted.
  if (mw.iscndwkfil != 0 && !c.failed && c.mode == "delete") {
    int32_t unit = 0, ok = 0;
    vx::ftext desc(6, "CNDWKU");
    vxuni2("new", unit, desc, c.errmes);
    c.settle();
    if (!c.failed) {
      vx::ftext e(70);
      opflpn(unit, vx::rtrim(mw.cdkfile), "old", "unformatted", ok, e);
      if (ok == 1 && !vx::isE(e)) {
        c.close(unit, "delete");
        if (!c.failed) mw.iscndwkfil = 0;
      }
      vx::ftext e2(70);
      vxuni2("end", unit, desc, e2);
    }
  }
  c.page_out(mw.usesimwk, mw.simwkopen, mw.simwkun);
}

// The line that names the Command file the inputs came from (its full
// name when the run knows its directory).
void name_command_file(bool failed) {
  const std::string_view cmdfil = vx::rtrim(vxbas1::st.cmdfil);
  bool said = false;
  if (!failed) {
    vx::ftext full(512), e(70);
    if (vxbas1::st.currentdirectoryknown != 0) {
      vxflpn(vx::rtrim(vxbas1::st.currentdirectory), cmdfil, full, e);
    } else {
      full = cmdfil;
    }
    if (!vx::isE(e)) vxto1("\\n (Inputs have been taken from the Command file\\b '%t') ", vx::rtrim(full), 0, e);
    said = !vx::isE(e);
  }
  if (said) return;
  vxtowe("t", 0, "x", " ");
  vxtowe("t", 0, "x", "Inputs have been taken from the Command file");
  vxtowe("t", 0, "x", cmdfil.empty() ? std::string_view(" ") : cmdfil);
}

}  // namespace

void zgcmf(int32_t usoebc, int32_t pgdsim, int32_t pgdsim2, int32_t iscmdf, std::string_view method, int32_t rdtunit,
           int32_t& rdtopen, int32_t levsol, int32_t nsubto, int32_t nsubint, int32_t nmstsl,
           std::span<const int32_t> mstsl, int32_t numcp, int32_t autoacc, vx::fstr errmes) {
  closer c{errmes, vx::isE(errmes), zgdebg::st.debg(124) != 0 ? "keep" : "delete"};
  close_statement_files(c, rdtunit, rdtopen);
  close_equation_files(c, usoebc);
  if ((pgdsim != 0 || pgdsim2 != 0) && zglg1::st.solution() != 0)
    close_solution_file(c, {method, levsol, nsubto, nsubint, nmstsl, mstsl, numcp, autoacc});
  c.by_flag(zglg1::swk, zgun1::swk, c.mode);
  c.by_flag(zglg1::pwk, zgun1::pwk, c.mode);
  c.by_flag(zglg1::exs, zgun1::exs, "delete");
  close_accuracy_files(c);
  close_work_files(c);

  if (mslave::st.ismaster != 0 && !c.failed && zgdebg::st.debg(124) == 0) {
    for (int32_t k = 1; k <= 3; ++k) {
      // A servant that did a calculation: its end has been seen by now, so
      // the flag of the servants still working is clear.
      if (mslave::st.dokmstslbyslave(k) == 0) continue;
      mslave::masterdeleteslaveworkfiles(k);
    }
  }
  if (iscmdf != 0) name_command_file(c.failed);
}
