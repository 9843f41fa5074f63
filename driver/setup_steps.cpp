/*
 * Settles, before the step loop, whether a run can go ahead and what it will do. The functions
 * read counts and flags from the Auxiliary files, pass the sizes the model needs to incpar, and
 * decide on subtotals, post-simulation work, Newton's method and the number of calculations. Their
 * results go into shared module state such as kxinc1, kxinc5, zgpass and psimmod1. A stage that
 * can fail returns none to go on, e2 when a called routine has set the error, or e3 when it sets
 * its own message. The counts must be in place before the checks that use them.
 */
#include "driver/setup_steps.h"

#include <numeric>
#include <span>
#include <string>

#include "command_file/driver_scans.h"
#include "command_file/option_blocks.h"
#include "command_file/vxcm.h"
#include "driver/command_words.h"
#include "driver/pass_blocks.h"
#include "driver/run_blocks.h"
#include "driver/run_state.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "manual_refs/vxmanref.h"
#include "model_tables/aux_prelude.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc7.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "model_tables/psimmod1.h"
#include "model_tables/simres0.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/outside_input.h"
#include "run_frame/strings.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"

using vx::fstr;

namespace vx {

namespace {

bool setup_debg(int32_t k) { return zgdebg::st.debg(k) != 0; }

// For errors found in this file itself: the message replaces what errmes held, and the caller
// returns the result directly.
exit_entry setup_own(fstr errmes, std::string_view message, exit_entry how = exit_entry::e3) {
  errmes.set(message);
  return how;
}

// A called routine's error has its trace; a warning does not stop.
exit_entry after(fstr errmes) { return vx::isE(errmes) ? exit_entry::e2 : exit_entry::none; }

// A count of header HEADER of the Auxiliary Table file on AXTUNIT that is
// none: the line FMT (after the header's name) with the integer I, and the
// file named as damaged.
exit_entry not_a_count(std::string_view header, std::string_view fmt, int32_t i, int32_t axtunit, fstr errmes) {
  // If writing the explanation fails, that error is returned instead and the file is not named.
  vxto1("\\n \\%\\% Auxiliary Table file header " + std::string(header) + ": " + std::string(fmt), " ", i, errmes);
  if (vx::isE(errmes)) return exit_entry::e2;
  vx::say_damaged_file(axtunit, "header '" + std::string(header) + "'");
  return setup_own(errmes, "E-Incompatible Auxiliary files");
}

}  // namespace

// Only reports, and only under DEBG 47. Options 148 and 100 count as a pair: both set gives the
// first note, neither gives the second, and just one of them gives no note.
exit_entry pivot_strategy_notes(fstr errmes) {
  if (!setup_debg(47)) return exit_entry::none;
  if (setup_debg(148) && setup_debg(100))
    vxto(" ** DEBG(100,148) set so get Rel 9 reuse of pivots strategy. **", errmes);
  else if (!setup_debg(148) && !setup_debg(100))
    vxto(" ** [Now using Release 10 reuse of pivots strategy.] **", errmes);
  return after(errmes);
}

exit_entry check_program_flags(const axsprelude& p, int32_t runtss, int32_t axsunit, fstr errmes) {
  const bool lowmem = p.pf(pflag_lowmem) != 0;
  // No sound Auxiliary Statement file of a generated program sets LOWMEM
  // (below): the file is named with the error that the option meets.
  if (lowmem && runtss) {
    vx::say_damaged_file(axsunit, "the prelude");
    return setup_own(errmes, "E-LOWMEM and RUNTSS incompatible");
  }
  // The program counts as generated only if every flag in pflag_kind_clear is zero and every flag
  // in pflag_kind_set is nonzero. The result matters only when flag 2 is set; with flag 2 zero and
  // no LOWMEM the prelude passes.
  bool generated = true;
  for (int32_t k : pflag_kind_clear) generated = generated && p.pf(k) == 0;
  for (int32_t k : pflag_kind_set) generated = generated && p.pf(k) != 0;
  if (lowmem || (p.pf(2) != 0 && !generated)) {
    vx::damaged_file(axsunit, "the prelude", errmes, "E-Program flag inconsistency", "ZGPFLG");
    return exit_entry::e2;
  }
  return exit_entry::none;
}

// False only when flag 2 and all the flags in pflag_kind_clear are zero; one nonzero flag among
// them is enough for true.
bool reads_variable_tables(const axsprelude& p) {
  if (p.pf(2) != 0) return true;
  for (int32_t k : pflag_kind_clear)
    if (p.pf(k) != 0) return true;
  return false;
}

exit_entry read_program_counts(int32_t axtunit, fstr errmes) {
  auto& k1 = kxinc1::st;
  vx::ftext longname(70);
  int32_t one[1] = {0};
  getimc(axtunit, "TPCR", std::span<int32_t>(one, 1), 1, 1, 1, 1, longname, errmes);
  if (vx::isE(errmes)) return exit_entry::e2;
  k1.tpcsvr = one[0];
  // Every count here sizes a table: it is checked against the header that
  // holds the table before the memory is taken.
  if (!vx::aux_count_held(axtunit, "TPCR", "TPCR", k1.tpcsvr, "CSRT", 1, "ALCSVR", errmes)) return exit_entry::e2;
  // At least one element is asked for, so the table exists even when the count is zero.
  kxinc1::alcsvr(std::max(1, k1.tpcsvr), errmes);
  if (vx::isE(errmes)) return exit_entry::e2;

  // The program counts: a local table with room for more than are written.
  int32_t pgcn[20] = {};
  getimc(axtunit, "PGCN", std::span<int32_t>(pgcn, 20), 20, 1, 13, 1, longname, errmes);
  if (vx::isE(errmes)) return exit_entry::e2;
  // Index 10 is the 11th entry of PGCN, which the messages call PGCN(11). A negative value is
  // refused before it can be used as a size.
  k1.numud = pgcn[10];
  if (k1.numud < 0) return not_a_count("PGCN", "%i UPDATE statements.", k1.numud, axtunit, errmes);
  if (!vx::aux_count_held(axtunit, "PGCN(11)", "PGCN", k1.numud, "UDTP", 1, "ALLUD", errmes)) return exit_entry::e2;
  kxinc1::allud(std::max(1, k1.numud), errmes);
  if (vx::isE(errmes)) return exit_entry::e2;
  // Without updates there are no UD headers to read; a table of one element is still allocated.
  if (k1.numud < 1) {
    kxinc1::alludcvi(1, errmes);
    return after(errmes);
  }
  const int32_t n = k1.numud;
  getcvc(axtunit, "UDTP", k1.udtp, n, 1, n, 1, longname, errmes);
  if (!vx::isE(errmes)) getimc(axtunit, "UDNC", k1.udlscn.span(), n, 1, n, 1, longname, errmes);
  if (!vx::isE(errmes)) getimc(axtunit, "UDNC", k1.udncvi.span(), n, 1, n, 1, longname, errmes);
  if (vx::isE(errmes)) return exit_entry::e2;
  // The sum is kept in 64 bits and tested after each addition, so it is caught before it can wrap.
  // A negative entry is refused before it is added. For example, entries 2, 0 and 3 give a total
  // of 5, and UDCV must then hold 5 values.
  int64_t total = 0;
  for (int32_t k = 1; k <= n; ++k) {
    if (k1.udncvi(k) < 0 || (total += k1.udncvi(k)) > INT32_MAX)
      return not_a_count("UDNC", "entry %i is not a count.", k, axtunit, errmes);
  }
  const int32_t tot = static_cast<int32_t>(total);
  if (!vx::aux_count_held(axtunit, "total of UDNC", "UDNC", tot, "UDCV", 1, "ALLUDCVI", errmes)) return exit_entry::e2;
  kxinc1::alludcvi(std::max(1, tot), errmes);
  if (!vx::isE(errmes)) getimc(axtunit, "UDCP", k1.udcvip.span(), n, 1, n, 1, longname, errmes);
  // UDCP has one entry for each update and is read in any case; UDCV is skipped when the counts
  // add up to zero.
  if (!vx::isE(errmes) && tot > 0) getimc(axtunit, "UDCV", k1.udcvi.span(), tot, 1, tot, 1, longname, errmes);
  return after(errmes);
}

// The need is taken from the entry after the last coefficient's, numcs + 1. Nothing is checked
// with runtss, or when the table is too short to have that entry.
exit_entry check_ucmem(int32_t runtss, fstr errmes) {
  const auto& k1 = kxinc1::st;
  if (runtss || k1.numcs + 1 > k1.ucwkst.size()) return exit_entry::none;
  incpar(k1.ucwkst(k1.numcs + 1), kxinc7::st.ducmem, "DUCMEM", errmes);
  return after(errmes);
}

exit_entry check_rcmem(fstr errmes) {
  const auto& k1 = kxinc1::st;
  // The loop stops at the shorter of the count and the table, so a start position is not read past
  // the end.
  for (int32_t c = std::min<int64_t>(k1.numcs, k1.cswkst.size()); c >= 1; --c) {
    int64_t size = 1;
    // The size is the product of up to 7 dimensions, and 1 for a coefficient without any. A start
    // of 101 with dimensions 4 and 5 gives size 20 and last position 120.
    for (int32_t i = 1; i <= std::min(k1.csnind(c), 7); ++i) size *= k1.csdim(c, i);
    const int64_t end = k1.cswkst(c) + size - 1;
    // The end is cut to the largest 32-bit value before the conversion, so a very large
    // coefficient does not turn into a small or negative need.
    incpar(static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX)), kxinc4::st.drcmem, "DRCMEM", errmes);
    if (vx::isE(errmes)) return exit_entry::e2;
  }
  return exit_entry::none;
}

// Works as check_ucmem does, with the variables' table and the entry numvc + 1.
exit_entry check_smres(int32_t runtss, fstr errmes) {
  const auto& k1 = kxinc1::st;
  if (runtss || k1.numvc + 1 > k1.vcwkst.size()) return exit_entry::none;
  incpar(k1.vcwkst(k1.numvc + 1), simres0::st.dsmres, "DSMRES", errmes);
  return after(errmes);
}

// Copies settled options into the blocks that the step loop reads, so it has to run after they are
// final; later changes to the sources do not reach the copies.
void step_loop_copies(int32_t pgdsim) {
  auto& k5 = kxinc5::st;
  const int32_t nmstsl = zgpf1::st.nmstsl();
  k5.dmstsl = nmstsl;
  cpch1::st.w = std::string_view(kxinc1::st.method.view());
  cpin1::st.nmstsl() = nmstsl;
  // At most three step counts are copied, and none without a simulation.
  if (pgdsim)
    for (int32_t k = 1; k <= std::min(nmstsl, 3); ++k) cpin1::st.mstsl(k) = k5.mstsl(k);
  cplog4::st.autoacc() = zgrcw1::st.autoacc();
  zgpass::st.pnscopy = zglg1::st.pns();
  zgpass::st.enscopy = zglg1::st.ens();
}

// The closure, shocks and subtotals of a simulation from the Command file,
// and the subtotal of the approximate run of a complementarity simulation.
exit_entry subtotal_decisions(int32_t cmfuse, int32_t pgdsim, int32_t numcp, fstr errmes) {
  auto& ps = zgpass::st;
  auto& k5 = kxinc5::st;
  if (cmfuse && pgdsim) {
    auto& cm = vxcm::st;
    int32_t needdata = 0;
    // The closure and shocks are handled before the subtotal statements, and an error in them ends
    // the stage first.
    zgclos(ps.closure, ps.shocks, needdata, cm.mmcmch, cm.cmch, cm.mmcm, cm.cmst, cm.cmen, cm.ncm, errmes);
    if (vx::isE(errmes)) return exit_entry::e2;
    zgcsbt(cmfuse, pgdsim, cm.mmcmch, cm.cmch, cm.mmcm, cm.cmst, cm.cmen, cm.ncm, k5.nsubto, zgdebg::st.debg, errmes);
    if (vx::isE(errmes)) return exit_entry::e2;
    zgsubt1::st.nsubtot() = k5.nsubto;
  }
  // An explicit "f" or "l" adds the approximate solution as a subtotal even if there are no
  // others. When nothing was given it is added first, but only beside existing subtotals: 2 become
  // 3, while 0 stay 0. Otherwise the position is blank and the count is unchanged.
  if (ps.approx && cplog8::st.subtotapprox()) {
    const char given = zgdrv::st.cpapproxsub;
    if (given == 'f' || given == 'l') {
      cpch2::st.w = std::string_view(&given, 1);
      ++k5.nsubto;
    } else if (given == ' ' && k5.nsubto > 0) {
      cpch2::st.w = std::string_view("f");
      vxto("\\n (Approximate solution will be first subtotal.)", errmes);
      if (vx::isE(errmes)) return exit_entry::e2;
      ++k5.nsubto;
    } else {
      cpch2::st.w = std::string_view(" ");
    }
    zgsubt1::st.nsubtot() = k5.nsubto;
  }
  // A servant in a run with complementarities carries no subtotals, whatever was counted above;
  // mmsbt is therefore set after this.
  if (mslave::st.isslave && numcp > 0) k5.nsubto = zgsubt1::st.nsubtot() = 0;
  k5.mmsbt = zgsubt1::st.nsubtot();
  return exit_entry::none;
}

// Whether the post-simulation statements are carried out: only in a run
// that simulates.  A model with such statements that cannot simulate, or a
// run that does not, says so with a counted warning and goes on without
// them.  CANSIM is the prelude's simulation flag, PGDSIM the run's.
exit_entry postsim_decisions(int32_t cansim, int32_t pgdsim, fstr errmes) {
  auto& p = psimmod1::st;
  const auto& k5 = kxinc5::st;
  // One statement marked "y" is enough to turn this on; the flag is rebuilt from zero at each
  // call.
  p.pgdopostsim = 0;
  for (int32_t k = 1; k <= k5.numig && k <= k5.igpostsim.size(); ++k)
    if (k5.igpostsim(k)[0] == 'y') p.pgdopostsim = 1;
  if (p.pgdopostsim && !pgdsim) {
    vxtog("t", 0, "\\n \\%\\%WARNING. ",
          cansim ? "\\n    Are not doing a simulation so the postsim"
                 : "\\n    There are no EQUATIONs or UPDATEs so the postsim",
          "\\n     statements will be ignored.", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (vx::isE(errmes)) return exit_entry::e2;
    int32_t one = 1;
    vxwrn("in", one);
    // The text starts with W, so callers that test for an error go on. The flag is cleared below,
    // which also skips the checks meant for simulating runs.
    errmes.set(cansim ? "W-Postsim actions will be ignored (not doing sim)"
                      : "W-Postsim actions will be ignored (no Eq etc)");
    p.pgdopostsim = 0;
  }
  // With zgclospluszeros on, the statements are not carried out, yet pgdopostsim stays set and the
  // checks below still apply.
  p.dopostsim = zgclospluszeros::st.on ? 0 : p.pgdopostsim;
  if (p.pgdopostsim && pgdsim) {
    // The post-simulation part starts from the updated data, and its sets
    // cannot come from an existing BCV file.
    if (zgdrv::st.noupd) {
      vxto1("\\n \\%\\% Cannot do postsim statements since you are %t.", "not writing updated data", 0, errmes);
      if (!vx::isE(errmes)) vxto1("  [Remove \"nud = yes ;\" from your Command file if %t.]", "it is there", 0, errmes);
      if (vx::isE(errmes)) return exit_entry::e2;
      return setup_own(errmes, "E-Must do updated data for postsim statements");
    }
    bool postsim_sets = false;
    for (int32_t k = 1; k <= k5.numst && k <= k5.stpostsim.size(); ++k)
      if (k5.stpostsim(k)[0] == 'y') postsim_sets = true;
    if (zgpf1::st.usoebc() && postsim_sets) {
      vxto1("\\n \\%\\% Sorry, you cannot start from Equations %t", "and BCV files", 0, errmes);
      if (!vx::isE(errmes)) vxto("\\n   since there are postsim sets in the model.\\n", errmes);
      if (vx::isE(errmes)) return exit_entry::e2;
      return setup_own(errmes, "E-Using Eq,SLC not allowed with postsim sets");
    }
  }
  // This comes after the checks, so -nps does not avoid their errors. It clears dopostsim but
  // leaves pgdopostsim as it was.
  if (zgcml::st.nps) {
    vxto("[Postsim processing suppressed (from command line)]", errmes);
    if (vx::isE(errmes)) return exit_entry::e2;
    p.dopostsim = 0;
  } else if (p.dopostsim) {
    p.dopostsimpass1 = p.dopostsimpass2 = p.dopostsimpass3 = 1;
  }
  return exit_entry::none;
}

exit_entry newton_variable(fstr errmes) {
  auto& d = delnewtl::st;
  // Earlier results are cleared first; delnewti stays -1 unless the variable is found.
  d.exists() = d.addthispass() = 0;
  d.delnewti = -1;
  const auto& k1 = kxinc1::st;
  int32_t found = 0, position = 0;
  // The name is looked up only when there are equations and at least one variable.
  if (zgpass::st.equations && k1.numvc > 0) {
    gicfd("$del_Newton", static_cast<int32_t>(k1.vcnam.size()), k1.vcnam, 1, k1.numvc, found, position, errmes);
    if (vx::isE(errmes)) return exit_entry::e2;
  }
  // The request may come from the driver's own option or from newtl. It is an error only if the
  // model has equations but lacks the variable.
  const bool asked = zgdrv::st.newton || newtl::st.newton();
  if (found) {
    d.exists() = 1;
    d.delnewti = position;
  } else if (asked && zgpass::st.equations) {
    vxto1("\\n \\%\\% The Newton variable \"$del_Newton\" is not %s.", "in the model", 0, errmes);
    if (!vx::isE(errmes)) vxto("\\n   Did you use option NWT when you ran ZEPLA?", errmes);
    if (!vx::isE(errmes)) vxmanref::manreftt("vxk3.7.5", "[See section 7.5 of VXK-3.]", errmes);
    if (vx::isE(errmes)) return exit_entry::e2;
    return setup_own(errmes, "E-Newton variable not found");
  } else {
    // Without the variable (and without equations) Newton's method has
    // nothing to correct.
    zgdrv::st.newton = 0;
    newtl::st.w.fill(0);
    newtrptlog::st.w.fill(0);
  }
  // The variable alone does not switch the method on: if it is found but not asked for, exists is
  // 1 and this is 0.
  zgpass::st.newton = zgdrv::st.newton || newtl::st.newton() ? 1 : 0;
  // Reporting after the simulation needs the first post-simulation pass even when the model has no
  // such statements.
  if (newtrptlog::st.aftersim()) psimmod1::st.dopostsimpass1 = 1;
  return exit_entry::none;
}

// A simulation with equations gets one calculation more than nmstsl, so 3 gives 4. Any other run
// makes a single calculation, with extrapolation turned off.
void loop_calculations(int32_t pgdsim) {
  auto& s = zgpass::st;
  s.ncalc = s.equations && pgdsim ? zgpf1::st.nmstsl() + 1 : 1;
  if (!s.equations || !pgdsim) s.extrap = 0;
}

exit_entry subinterval_options(int32_t pgdsim, fstr errmes) {
  auto& d = zgdrv::st;
  if (pgdsim && zgpf1::st.nsubint() > 1 && (d.ssl != 'n' || d.sup != 'n')) {
    vxto1("\\n \\%\\% Options SSL and SUP %t", "are not", 0, errmes);
    if (!vx::isE(errmes)) vxto("   allowed when you have more than one subinterval.", errmes);
    if (!vx::isE(errmes)) vxmanref::manreftt("vxk3.7.7.1", "[See section 7.7.1 of VXK-3.]", errmes);
    if (vx::isE(errmes)) return exit_entry::e2;
    return setup_own(errmes, "E-SSL/SUP incompatible with more than one subinterval");
  }
  // With a single solution there is nothing for these options to act on, so both go back to "n".
  // The check above comes first, so several subintervals with SSL or SUP are refused even then.
  if (zgpf1::st.nmstsl() == 1) d.ssl = d.sup = 'n';
  return exit_entry::none;
}

}  // namespace vx
