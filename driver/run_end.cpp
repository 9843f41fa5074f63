/*
 * Ends a run, either after its work is done or after an error. The normal end goes through a fixed
 * series of closing steps and reports, and at the first error it hands over to the error exit,
 * whose entry chooses how the error is reported before files are closed. Both ways finish with the
 * same stop step, which gets the run's message. The larger steps are reached through a table of
 * replaceable calls, and both exits share flags for closing the data files and leaving out the log
 * note.
 */
#include "driver/run_end.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "command_file/option_blocks.h"
#include "command_file/solve_switches.h"
#include "command_file/vxcm.h"
#include "command_file/zgbas1.h"
#include "data_files/closing.h"
#include "data_files/naming.h"
#include "driver/accuracy_reports.h"
#include "driver/close_run_files.h"
#include "driver/run_blocks.h"
#include "driver/run_reports.h"
#include "driver/run_state.h"
#include "manual_refs/vxmanref.h"
#include "model_tables/kxcomp.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/memory_estimates.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgmemwf.h"
#include "run_frame/basic_options.h"
#include "run_frame/errors.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/stop.h"
#include "run_frame/strings.h"
#include "run_frame/timers.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "simulation_steps/mslave.h"
#include "simulation_steps/servants.h"
#include "simulation_steps/zgmnz.h"
#include "statements/element_file.h"

namespace zgend {

// The counts are summed in 64 bits so that the sum cannot overflow, and n and the total are cut to
// the sizes of their arrays: counts 3 and 4 give 7, or 5 if mvsint has only 5 elements.
void warn_subintervals(zgwmvn::name_fn name, vx::fstr errmes) {
  const auto& k1 = kxinc1::st;
  const int32_t n = std::min<int32_t>(k1.numbvc, static_cast<int32_t>(k1.bvcncp.size()));
  int64_t total = 0;
  for (int32_t v = 1; v <= n; ++v) total += k1.bvcncp(v);
  const auto& mv = kxinc5::st.mvsint;
  total = std::min<int64_t>(total, mv.size());
  zgwmve(n, std::span<const int32_t>(k1.bvcncp.data(), static_cast<std::size_t>(k1.bvcncp.size())),
         static_cast<int32_t>(total), std::span<const int32_t>(mv.data(), static_cast<std::size_t>(mv.size())), errmes,
         name);
}

// The defaults capture nothing: each reads the shared blocks when it is called, so values set
// after the table is built still count.
calls::calls() {
  close_data_files = [](vx::fstr e) {
    auto& z = st;
    zgcdfe(z.numfl, zgun1::st.rdun(), z.lfnord, zgun1::st.wrun(), z.lfnowr, z.rdfsno, z.wrfsno, z.extif, z.isextp,
           z.extp, e);
  };
  report_warnings = [](vx::fstr e) { zgerwa(e); };
  close_run_files = [](vx::fstr e) {
    auto& z = st;
    // levres is passed on only when needlevels() is not 0; otherwise zgcmf gets 0 whatever levres
    // holds.
    const int32_t levsol = dolevl::st.needlevels() != 0 ? zgdrv::st.levres : 0;
    zgcmf(z.usoebc, z.pgdsim, z.pgdsimcopy, z.iscmdf, z.method, rdti::st.unit, rdti::st.open, levsol, kxinc5::st.nsubto,
          zgpf1::st.nsubint(), zgpf1::st.nmstsl(), std::span<const int32_t>(z.mstsl.data(), 3), kxcomp::st.numcp,
          zgrcw1::st.autoacc(), e);
  };
  // The simulation side's reports of accuracy, of convergence problems and
  // of badly solved equations (a run without a simulation never reaches
  // them).
  accuracy_report = [](vx::fstr e) {
    auto& z = st;
    zgface("veryend", "b", zgpf1::st.nmstsl(), zgrcw1::st.autoacc(), zgpf1::st.ksint(), zgpf1::st.nsubint(), 20,
           z.datcnt, z.varcnt, e);
  };
  subinterval_warning = [](vx::fstr e) { warn_subintervals(zgwmvn::from_tables, e); };
  equations_warning = [](vx::fstr e) { bqrens(bqwens::st.nbadeq(), zgrcw1::st.autoacc(), st.nwensalloksubint, e); };
  memory_report = [](vx::fstr e) {
    auto& z = st;
    zgtmem(zgrcw1::st.autoacc(), zgpf1::st.nsubint(), z.pgdsim, z.eqonly, zgmnz::st.mmnz, zgmnz::st.mmnz1,
           zgmnz::st.mmnz2, zgnzbg::st.mmnzuse(), zgnzbg::st.mmnz1use(), zgnzbg::st.mmnz2use(), zgdrv::st.usema48,
           zgnzbg::st.lhsnzbig(), zgdebg::st.debg, e);
  };
  master_stop_file = [](vx::fstr e) { zgcmsf("fatal", e); };
  servant_finished_file = [](vx::fstr e) { mslave::writeslavefinishedfile(e); };
  stop = [](vx::fstr e) { vxstop(e); };
}

}  // namespace zgend

namespace {

constexpr std::string_view run_end_name = "ZGPROG";

// A line through the message engine with up to three parts, two texts, two
// integers and one real.
void say(vx::fstr errmes, std::string_view f1, std::string_view f2 = "\\x", std::string_view f3 = "\\x",
         std::string_view t1 = " ", std::string_view t2 = " ", int32_t i1 = 0, int32_t i2 = 0, float r1 = 0) {
  vxtog("t", 0, f1, f2, f3, t1, t2, " ", i1, i2, r1, 0.0f, errmes);
}

// Normal-end steps 3 and 4: the compression time and the sizes of the LU
// arrays.
void lu_reports(bool simulating, vx::fstr errmes) {
  auto& b = vxbas1::st;
  // This advice does not depend on a simulation, so it comes before the early return below; it
  // needs known CPU times and more than 150 seconds.
  if (b.pgknowscputimes != 0 && b.totalcpuforcompressionsma48a > 150.0f) {
    say(errmes, "\\n Total CPU time for compressions %t %r seconds.", "\\x", "\\x", "in MA48A was about", " ", 0, 0,
        b.totalcpuforcompressionsma48a);
    if (vx::isE(errmes)) return;
    say(errmes, "\\n  You might like to consider not allowing compressions\\n%t", "\\x", "\\x",
        "   (though larger values of MMNZ may then be needed).");
    if (vx::isE(errmes)) return;
    vxmanref::manreftt("vxk5.5.2.1", "[See section 5.2.1 of VXK-5.]", errmes);
    if (vx::isE(errmes)) return;
  }
  if (!simulating) return;
  auto& least = bqnz2::st;
  // Without MA48 the third size takes the value of the second. The shared block itself is changed,
  // so size_reports, which runs later, writes the same value on its MINNZ2 line.
  if (zgdrv::st.usema48 == 0) least.minnz2() = least.minnz1();
  // say carries only two integers, so the third size is made into text first; 12 characters hold
  // the longest 32-bit value, -2147483648, which takes 11.
  vx::ftext digits(12);
  int32_t n = 0;
  vxpitc(least.minnz2(), digits, n, errmes);
  if (vx::isE(errmes)) return;
  say(errmes, "\\n (Minimum values for successful completion seem to be:", "\\n   MMNZ=%i, MMNZ1=%i, MMNZ2=%t.)", "\\x",
      digits.view().substr(0, static_cast<size_t>(n)), " ", least.minnz(), least.minnz1());
  if (vx::isE(errmes)) return;
  if (!vx::same(b.compressma48a, "no")) {
    say(errmes, "  (But if you reset these parameters,\\n %t", "\\x", "\\x",
        "   ideally set them a few percent higher.)");
    if (vx::isE(errmes)) return;
  }
  if (zgmnz::st.numnwalnz <= 0) return;
  say(errmes, "\\n \\%\\% ADVICE. During this run MMNZ,MMNZ1 were",
      "\\n      reallocated %i times. This may have\\n %t.", "\\x", "   slowed down this run considerably", " ",
      zgmnz::st.numnwalnz);
  if (vx::isE(errmes)) return;
  // Debug switch 178 lowers the limit from 200 seconds to 0, so that even a short reallocation
  // time is reported.
  const float limit = zgdebg::st.debg(178) != 0 ? 0.0f : 200.0f;
  if (b.pgknowscputimes != 0 && b.totalcpuforreallocatesma48 > limit) {
    say(errmes, "  These reallocations added about %r seconds to", "\\n   the total CPU time for this run.", "\\x", " ",
        " ", 0, 0, b.totalcpuforreallocatesma48);
    if (vx::isE(errmes)) return;
  }
  say(errmes, "  We strongly suggest that you include an appropriate", "\\n    statement of the form %t\\n    %t.",
      "\\x", "\"start with mmnz = <value> ;\"", "  in your Command file");
  if (vx::isE(errmes)) return;
  vxmanref::manreftt("vxk3.13.3", "[See section 13.3 of VXK-3.]", errmes);
  if (vx::isE(errmes)) return;
  vxto("  [Be guided by the minimum values shown just above.]", errmes);
}

// Normal-end step 5: the Report-file lines of the LU sizes and the memory
// report.
void size_reports(const zgend::calls& c, vx::fstr errmes) {
  int32_t rptun = 0;
  const int32_t isrpt = vxrpt(rptun, errmes);
  if (vx::isE(errmes)) return;
  if (isrpt != 0) {
    // Does nothing once errmes holds an error, so the first failure stops the remaining lines and
    // is seen by the single test after them.
    const auto line = [&](std::string_view fmt, int32_t value) {
      if (!vx::isE(errmes)) vxtog("f", rptun, fmt, "\\x", "\\x", " ", " ", " ", value, 0, 0.0f, 0.0f, errmes);
    };
    line("MINNZ = %i", bqnz2::st.minnz());
    line("MINNZ1 = %i", bqnz2::st.minnz1());
    line("MINNZ2 = %i", bqnz2::st.minnz2());
    line("NUMNWALNZ = %i", zgmnz::st.numnwalnz);
    line("MMNZUSE = %i", zgnzbg::st.mmnzuse());
    line("MMNZ1USE = %i", zgnzbg::st.mmnz1use());
    line("MMNZ2USE = %i", zgnzbg::st.mmnz2use());
    if (vxbas1::st.pgknowscputimes != 0) {
      // The seconds are cut to a whole number for %i: 12.9 is written as 12.
      line("TotalCPUForReallocatesMA48 = %i", static_cast<int32_t>(vxbas1::st.totalcpuforreallocatesma48));
    }
    if (vx::isE(errmes)) return;
  }
  c.memory_report(errmes);
  if (vx::isE(errmes)) return;
  vxto1(" [The likely maximum memory used in this run has \\n%t.]\\n",
        "   been reported earlier - search for \"most memory\"", 0, errmes);
}

// Normal-end step 15: the report of a failed shock/solution check, with a
// scratch status.  Answers whether the run is to fail.
bool shock_check_failed() {
  auto& c = shsolcheck1::st;
  if (c.failed == 0) return false;
  // Message trouble stays in this scratch status, so it can neither change the answer nor reach
  // the run's errmes. The answer depends only on the failed flag and debug switch 30.
  vx::ftext e(70);
  vxto(" ", e);
  for (int32_t k = 1; k <= 5; ++k) {
    const std::string_view line = vx::rtrim(shsolcheck2::st.lines(k));
    if (!line.empty() && !vx::isE(e)) vxto1("%t", line, 0, e);
  }
  if (!vx::isE(e)) say(e, " [Size of error is %r.]", "\\x", "\\x", " ", " ", 0, 0, c.size);
  if (c.count > 1 && !vx::isE(e)) {
    say(e, "There were a total of %i such errors during the run.",
        "The information above relates to the first of these.", "\\x", " ", " ", c.count);
  }
  if (!vx::isE(e)) vxto1("%t above probably indicates a bug in this program.", "Sorry, the", 0, e);
  if (zgdebg::st.debg(30) == 0) return true;
  // With debug switch 30 set the error is reported but does not fail the run. The status is
  // cleared so that this note is tried even if an earlier message failed.
  e = " ";
  vxto(" [Suppress the associated fatal error.]", e);
  return false;
}

}  // namespace

namespace vx {

// A failing step returns at once through error_exit, so each step can count on the ones before it.
// A servant skips the closing of the data files and the reports beside it, and writes its finished
// file at the end. A step after the closings can still fail, and error_exit then calls both
// closings again, so a replacement must accept a second call.
void normal_end(const zgend::calls& c, vx::fstr errmes) {
  auto& z = zgend::st;
  const bool servant = mslave::st.isslave == 1;
  // filesset makes error_exit close the data files, and skiplognote keeps it from calling vxlfrp.
  // Both are set before the call, because error_exit reads them.
  const auto fail_out = [&](exit_entry entry) {
    z.filesset = 1;
    z.skiplognote = 1;
    error_exit(entry, c, errmes);
  };

  float now = 0;
  // Read once, before the closing work, and used for both the printed total and the 600-second
  // test below: a start of 50 and a reading of 700 give 650.
  vxcpu(now);
  if (zgpf1::st.cputimes() != 0) {
    vxtog("t", 0, " [Total CPU is %r seconds.]", "\\x", "\\x", " ", " ", " ", 0, 0, now - z.startcpu, 0.0f, errmes);
    if (vx::isE(errmes)) return fail_out(exit_entry::e2);
  }

  if (!servant) {
    c.close_data_files(errmes);
    if (vx::isE(errmes)) return fail_out(exit_entry::e2);
    lu_reports(z.pgdsim != 0, errmes);
    if (vx::isE(errmes)) return fail_out(exit_entry::e2);
    if (z.pgdsim != 0 || z.eqonly != 0) {
      size_reports(c, errmes);
      if (vx::isE(errmes)) return fail_out(exit_entry::e2);
    }
    if (zgbas1::st.iskortix != 0 && now - z.startcpu > 600.0f) {
      say(errmes, "\\n \\%\\% Information. If you had a source-code version of %s",
          "\\n   were using a ZEPLA-generated program instead of KORTIX,",
          "\\n  the total CPU time would have been considerably less\\n%s", "VORANEX and",
          "  (probably 50 to 80 per cent less).");
      if (vx::isE(errmes)) return fail_out(exit_entry::e2);
    }
    if (zgrcw1::st.autoacc() != 0 || zgpf1::st.nsubint() > 1) {
      // With usemvwk set, the warning, which reads the mvsint table, runs between zgarmv and
      // zgwdmv. An error in one skips those after it, and the test below catches it.
      const bool paged = zgmemwf::st.usemvwk != 0;
      if (paged) kxinc5::zgarmv(1, errmes);
      if (!vx::isE(errmes)) c.subinterval_warning(errmes);
      if (paged && !vx::isE(errmes)) kxinc5::zgwdmv(errmes);
      if (vx::isE(errmes)) return fail_out(exit_entry::e2);
    }
    c.report_warnings(errmes);
    if (vx::isE(errmes)) return fail_out(exit_entry::e2);
    if (zglowacc::st.w != 0) {
      c.accuracy_report(errmes);
      if (vx::isE(errmes)) return fail_out(exit_entry::e2);
    }
  }

  // A model solved only after its equations were modified counts as a failed run. The explanation
  // goes out first, while errmes still serves as the status of the message calls.
  if (orsng::st.modified() != 0) {
    say(errmes, "\\n \\%\\% LHS Matrix was structurally singular and have\\n%t.", "\\x", "\\x",
        "   modified one or more equations in order to solve the model");
    if (!vx::isE(errmes)) vxmanref::manreftt("vxk3.15.2", "[See section 15.2 of VXK-3.]", errmes);
    if (!vx::isE(errmes)) {
      say(errmes, "  Check the LOG file to see the details.",
          "\\n  Keep this in mind when looking at the simulation\\n%t\\n", "\\x", "   results and updated data.");
    }
    if (vx::isE(errmes)) return fail_out(exit_entry::e2);
    errmes.set("E-LHS Structurally Singular");
    return fail_out(exit_entry::e3);
  }

  if (z.pgdsim != 0) {
    auto& b = zgbas1::st;
    // Takes the largest of the three ratios, starting from 0 and skipping NaN: 0.2, NaN and 0.5
    // give 0.5, and three NaN give 0.
    float most = 0;
    for (const float r : {b.maxresidrat1wholesim, b.maxresidrat2wholesim, b.maxresidrat3wholesim}) {
      if (!std::isnan(r) && r > most) most = r;
    }
    b.maxresidratwholesim = most;
    vxto2rb(servant ? "\\n Maximum residual ratio from this servant is %r\\n"
                    : "\\n Maximum residual ratio across whole simulation is %r\\n",
            "\\x", most, 0.0f, errmes);
    if (vx::isE(errmes)) return fail_out(exit_entry::e2);
  }

  if (servant) {
    zglg1::st.slncomplete() = 1;
    zglg1::st.xaccomplete() = 1;
  }

  if (zgdebg::st.debg(95) != 0) {
    float mb = 0;
    vxhmem("at the end", mb, errmes);
    if (vx::isE(errmes)) return fail_out(exit_entry::e2);
  }

  c.close_run_files(errmes);
  if (vx::isE(errmes)) return fail_out(exit_entry::e2);

  if (z.pgdsim != 0 && zgpf1::st.warnsolve() != 0) {
    c.equations_warning(errmes);
    if (vx::isE(errmes)) return fail_out(exit_entry::e2);
  }

  // Tested after the run files are closed and the other reports are out, so a failed check does
  // not cut those short.
  if (shock_check_failed()) {
    errmes.set("E-Shock/Solution check problem");
    return fail_out(exit_entry::e4);
  }

  if (servant) {
    // A separate status keeps trouble with the finished file or the elapsed time out of errmes,
    // which alone decides how the run stops.
    vx::ftext e(70);
    c.servant_finished_file(e);
    if (repmastservelapsed::st.on != 0) {
      e = " ";
      auto& b = vxbas1::st;
      const std::string second = " " + vx::itoa(zgpf1::st.npasses()) + "-pass calculation is:";
      vxrelaps("Elapsed time for servant to do this", second, " ", " ", b.runstartyear, b.runstartdayno,
               b.runstartsecondsno, e);
    }
  }
  c.stop(errmes);
}

// The entries differ in the report; the tail after the switch is common. e1 asks for the log note
// and leaves the data files alone, whatever the flags held; none and e2 report without errmes, e3
// reports with it, and e4 calls vxpger first and goes on as e3.
void error_exit(exit_entry entry, const zgend::calls& c, vx::fstr errmes) {
  auto& z = zgend::st;
  if (vx::log_pending()) {
    // The log chosen at the start, not made yet: made now, unless its name
    // reaches a file that the run reads (the data files that the Command
    // file names among them) or writes.  While the files it reads are not
    // known (no Command file, or one not read yet) a file of its name stays
    // as it is, and the temporary log is kept as the log of a run that
    // stopped.
    vx::ftext e(70);
    const int32_t cmf = vxcmdf(e);
    if (vx::pending_log_made_at_stop(cmf && vxcm::st.ncm > 0)) {
      // This has to be a named variable that lives to the end of the block, so that the guard is
      // still in place while open_pending_log runs.
      const vx::data_files_guarded named(vx::rtrim(vxbas1::st.cmdfil.view()));
      vx::open_pending_log(e);
    }
  }
  // Comes before the switch, so e1 still overrides both values.
  if (z.templogended != 0) {
    z.skiplognote = 1;
    z.filesset = 1;
  }
  switch (entry) {
    case exit_entry::e1:
      z.skiplognote = 0;
      z.filesset = 0;
      [[fallthrough]];
    case exit_entry::none:
    case exit_entry::e2:
      if (z.skiplognote == 0) vxlfrp(errmes);
      peret(run_end_name);
      break;
    case exit_entry::e4:
      vxpger(0);
      [[fallthrough]];
    case exit_entry::e3:
      if (z.skiplognote == 0) vxlfrp(errmes);
      peretm(run_end_name, errmes);
      break;
  }
  // The tail.  A temporary element file still open goes with the run.
  drop_element_file(errmes);
  if (z.filesset != 0) c.close_data_files(errmes);
  c.close_run_files(errmes);
  if (mslave::st.isslave == 1) {
    // The Master Stop file carries the servant's error to its master.
    vx::ftext e(70, errmes);
    // Goes out before the finished file, and works on a copy of the error, so errmes still holds
    // the original for the final stop.
    c.master_stop_file(e);
    e = " ";
    c.servant_finished_file(e);
  }
  c.stop(errmes);
}

}  // namespace vx
