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
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "simulation_steps/coef_value_files.h"
#include "simulation_steps/mslave.h"

namespace {

constexpr std::string_view zgcmf_name = "ZGCMF";

// The Report-file summary of a kept Solution file.
void solution_summary(int32_t rptunit, int32_t levsol, int32_t nsubto, int32_t nsubint, int32_t nmstsl,
                      std::span<const int32_t> mstsl, std::string_view method, int32_t numcp, int32_t autoacc) {
  const auto put = [&](const std::string& line) { vxtowe("f", rptunit, "a", line.substr(0, 80)); };
  const auto yn = [](bool b) { return std::string(b ? "yes" : "no"); };
  put("Cumulative solutions = yes");
  put("Individual solutions = no");
  put("Subtotal solutions = " + yn(nsubto != 0));
  put("Levels solutions = " + yn(levsol != 0));
  put("Levels STLV = yes");
  put("Number multistep solutions = " + vx::itoa(nmstsl));
  for (int32_t k = 1; k <= nmstsl; ++k) {
    const int32_t steps = k <= static_cast<int32_t>(mstsl.size()) ? vx::at1(mstsl, k) : 0;
    put("Solution steps " + vx::itoa(k) + " = " + vx::itoa(steps));
  }
  put("Number subintervals = " + vx::itoa(nsubint));
  put("Solution method = " + std::string(vx::rtrim(method)));
  put("Automatic accuracy = " + yn(autoacc != 0));
  put("Number complementarities = " + vx::itoa(numcp));
}

}  // namespace

void zgcmf(int32_t usoebc, int32_t pgdsim, int32_t pgdsim2, int32_t iscmdf, std::string_view method, int32_t rdtunit,
           int32_t& rdtopen, int32_t levsol, int32_t nsubto, int32_t nsubint, int32_t nmstsl,
           std::span<const int32_t> mstsl, int32_t numcp, int32_t autoacc, vx::fstr errmes) {
  auto& lg = zglg1::st;
  auto& un = zgun1::st;
  auto& mw = zgmemwf::st;
  bool failed = vx::isE(errmes);
  // After every step that may fail: the first failure of the closing joins
  // the trace, and from then on the run counts as failed.
  const auto settle = [&] {
    if (vx::isE(errmes) && !failed) peret(zgcmf_name);
    if (vx::isE(errmes)) failed = true;
  };
  const auto close = [&](int32_t unit, std::string_view status) {
    clseq(unit, status, errmes);
    settle();
  };
  const auto internal = [&](std::string_view message) {
    vx::interr(errmes, message, zgcmf_name);
    failed = true;
  };
  const auto label = [&](int32_t unit, std::string_view text) {
    vxiefn(0, unit, text, errmes);
    settle();
  };
  const auto report = [&](std::string_view text, int32_t unit) {
    vxfnrp(text, unit, errmes);
    settle();
  };
  // A file closed by its flag of zglg1 and its unit of zgun1.
  const auto by_flag = [&](int32_t flag, int32_t unitword, std::string_view status) {
    if (lg.w(flag) == 0) return;
    close(un.w(unitword), status);
    lg.w(flag) = 0;
  };

  const std::string_view mode = zgdebg::st.debg(124) != 0 ? "keep" : "delete";

  by_flag(zglg1::axs, zgun1::axs, "keep");
  by_flag(zglg1::axt, zgun1::axt, "keep");
  if (rdtopen != 0) {
    close(rdtunit, "delete");
    rdtopen = 0;
  }
  if (zgbas1::st.assertfailopen != 0) {
    close(zgbas1::st.assertfailunit, zgbas1::st.numheadassertfailwritten > 0 ? "keep" : "delete");
    zgbas1::st.assertfailopen = 0;
  }
  if (lg.dwk() != 0) {
    clfile(un.dwk(), "delete", errmes);
    settle();
    lg.dwk() = 0;
  }

  // A new Equations file is kept only when complete.
  if (lg.equations() != 0) {
    const int32_t unit = un.equations();
    if (usoebc != 0) {
      close(unit, "keep");
    } else if (lg.eqcomplete() != 0) {
      const int32_t d9 = zgdebg::st.debg(9);
      if (d9 == 0) {
        label(unit, "New Equations file is");
        close(unit, "keep");
      } else if (d9 > 0) {
        label(unit, "Deleted new Equations file");
        close(unit, "delete");
      }
    } else {
      if (!failed) internal("E-EQS should be kept");
      close(unit, "delete");
      vxtowe("t", 0, "x", "(Incomplete new Equations file has been deleted.)");
    }
    lg.equations() = 0;
  }

  if (lg.bcv() != 0) {
    if (usoebc != 0) {
      close(un.bcv(), "keep");
    } else {
      lg.bcv() = 0;
      if (!failed) internal("E-BCVOP should not be true if USOEBC is false");
    }
  }

  if ((pgdsim != 0 || pgdsim2 != 0) && lg.solution() != 0) {
    const int32_t unit = un.solution();
    if (lg.slncomplete() != 0) {
      label(unit, "Solution file is");
      report("Solution file", unit);
      vx::ftext e(70);
      int32_t rptunit = 0;
      if (vxrpt(rptunit, e) != 0) {
        solution_summary(rptunit, levsol, nsubto, nsubint, nmstsl, mstsl, method, numcp, autoacc);
      }
      if (vx::same(vxbas1::st.programslfilewritetype, "ha")) {
        clnwhf(unit, "keep", errmes);
        settle();
      } else {
        close(unit, "keep");
      }
    } else if (failed) {
      close(unit, "delete");
    } else {
      internal("E-SLN should be kept");
    }
    lg.solution() = 0;
  }

  by_flag(zglg1::swk, zgun1::swk, mode);
  by_flag(zglg1::pwk, zgun1::pwk, mode);
  by_flag(zglg1::exs, zgun1::exs, "delete");

  if (lg.xac() != 0) {
    const int32_t unit = un.xac();
    if (lg.xaccomplete() != 0) {
      label(unit, "Extrapolation accuracy file is");
      report("XAC file", unit);
      close(unit, "keep");
    } else {
      if (!failed) internal("E-SLX should be kept");
      close(unit, "delete");
    }
    lg.xac() = 0;
  }

  if (zgslc1::st.open() != 0) {
    const int32_t unit = zgslc1::st.unit();
    if (zgslc1::st.complete() != 0 && zgslc2::st.deleteslc() == 0) {
      label(unit, "SLC file is");
      report("SLC file", unit);
      close(unit, "keep");
    } else {
      close(unit, mode);
    }
    zgslc1::st.open() = 0;
  }

  if (lg.display() != 0) {
    label(un.display(), "Display file is");
    close(un.display(), "keep");
    lg.display() = 0;
  }

  by_flag(zglg1::iwk, zgun1::iwk, mode);
  by_flag(zglg1::ewk, zgun1::ewk, "delete");
  by_flag(zglg1::uwk, zgun1::uwk, mode);
  if (e2wk::st.open != 0) {
    close(e2wk::st.unit, "delete");
    e2wk::st.open = 0;
  }
  by_flag(zglg1::sbt, zgun1::sbt, mode);
  by_flag(zglg1::pns, zgun1::pns, "delete");
  by_flag(zglg1::ens, zgun1::ens, mode);

  const auto page_out = [&](int32_t use, int32_t& open, int32_t unit) {
    if (use == 0 || open == 0) return;
    close(unit, mode);
    open = 0;
  };
  page_out(mw.usefgawk, mw.fgawkopen, mw.fgawkun);
  page_out(mw.usemvwk, mw.mvwkopen, mw.mvwkun);
  page_out(mw.usesol1wk, mw.sol1wkopen, mw.sol1wkun);
  page_out(mw.usemstsolwk, mw.mstsolwkopen, mw.mstsolwkun);

  // The condensation work file is known by name only: opened to be deleted.
  if (mw.iscndwkfil != 0 && !failed && mode == "delete") {
    int32_t unit = 0, ok = 0;
    vx::ftext desc(6, "CNDWKU");
    vxuni2("new", unit, desc, errmes);
    settle();
    if (!failed) {
      vx::ftext e(70);
      opflpn(unit, vx::rtrim(mw.cdkfile), "old", "unformatted", ok, e);
      if (ok == 1 && !vx::isE(e)) {
        close(unit, "delete");
        if (!failed) mw.iscndwkfil = 0;
      }
      vx::ftext e2(70);
      vxuni2("end", unit, desc, e2);
    }
  }
  page_out(mw.usesimwk, mw.simwkopen, mw.simwkun);

  if (mslave::st.ismaster != 0 && !failed && zgdebg::st.debg(124) == 0) {
    for (int32_t k = 1; k <= 3; ++k) {
      // A servant that did a calculation: its end has been seen by now, so
      // the flag of the servants still working is clear.
      if (mslave::st.dokmstslbyslave(k) == 0) continue;
      mslave::masterdeleteslaveworkfiles(k);
    }
  }

  if (iscmdf == 0) return;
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
  if (!said) {
    vxtowe("t", 0, "x", " ");
    vxtowe("t", 0, "x", "Inputs have been taken from the Command file");
    vxtowe("t", 0, "x", cmdfil.empty() ? std::string_view(" ") : cmdfil);
  }
}
