// The step loop around the passes: the master decisions, the subintervals,
// the multi-step calculations of each and the end of each calculation.
#include <algorithm>
#include <string>

#include "command_file/option_blocks.h"
#include "driver/accuracy_statements.h"
#include "driver/pass_blocks.h"
#include "driver/passes.h"
#include "driver/run_blocks.h"
#include "driver/run_state.h"
#include "model_tables/kxcomp.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc7.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgmemwf.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/timers.h"
#include "run_frame/zgdebg.h"
#include "statements/coefficient_store.h"

using vx::fstr;

namespace {

constexpr std::string_view step_loop_name = "ZGPROG";

// Fails with a message of this file's own and sets reported, so that zgsteps ends as
// error_reported instead of error.
void loop_own(fstr errmes, std::string_view message) {
  vx::fail(errmes, message, step_loop_name);
  zgpass::st.reported = 1;
}

void loop_clock(vx::FixArr1<int32_t, 3>& c, fstr errmes) { vxielaps(c(1), c(2), c(3), errmes); }

// The subinterval head.  Answers false when a servant skips the
// subinterval.
bool subinterval_head(const zgpcalls::table& c, fstr errmes) {
  auto& s = zgpass::st;
  const bool autoacc = zgrcw1::st.autoacc() != 0;
  // The number goes up before anything else, so zgsteps starts it at 0 and subinterval_redone
  // leaves it one below the number to be done next.
  const int32_t ksint = ++zgpf1::st.ksint();
  const bool is_servant = mslave::st.isslave != 0;
  if ((autoacc || zgpf1::st.nsubint() > 1) && !cplog1::st.approxrun() && !zgpostsim1::st.postsim() &&
      (!is_servant || ksint == mslave::st.thisslaveksint)) {
    vxto1("\\n +++>  Beginning subinterval number %i.", " ", ksint, errmes);
    if (vx::isE(errmes)) return false;
  }
  // Without automatic accuracy the fractions follow from the number alone: subinterval 3 of 4 runs
  // from 0.5 to 0.75. Under automatic accuracy they are carried in the pass state, so a halved
  // length survives into this head.
  if (!autoacc) {
    s.frstart = static_cast<double>(ksint - 1) / zgpf1::st.nsubint();
    s.frlen = 1.0 / zgpf1::st.nsubint();
    s.frend = ksint == zgpf1::st.nsubint() ? 1.0 : static_cast<double>(ksint) / zgpf1::st.nsubint();
  }
  s.rewind = autoacc && !zgdebg::st.debg(74) && (ksint > 1 || !s.eqonly) ? 1 : 0;
  // Counts repeats too, while ksint is set back for them; the approximate run below uses it to
  // tell the first entry from later ones.
  ++s.subdone;
  auto& k7 = kxinc7::st;
  k7.ucmemud5.deallocate();
  k7.ucmemud6.deallocate();
  k7.ucmemud7.deallocate();
  if (!zgpostsim1::st.postsim()) k7.ucmemextrap.deallocate();

  // A servant whose own number is 3 goes on with subinterval 1 for the preliminary pass, answers
  // false for 2 and goes on again with 3. A skip answers false with no error, so zgsteps has to
  // test errmes to tell it from a failure.
  if (is_servant) {
    if (ksint == 1) {
      c.zgrjsl(errmes);
      if (vx::isE(errmes)) return false;
    }
    const int32_t own_ksint = mslave::st.thisslaveksint;
    if (ksint != own_ksint && ksint > 1) {
      vxto2i("Is a servant, only doing subinterval number %i.", "\\n So are skipping subinterval number %i.", own_ksint,
             ksint, errmes);
      return false;
    }
    if (ksint != own_ksint) {
      vxto1("Is a servant but will do preliminary pass\\n%t.", "   and then skip rest of subinterval number 1.", 0,
            errmes);
      if (vx::isE(errmes)) return false;
    }
  }
  if (autoacc) {
    // An end this near to 1 is set to exactly 1.0 and nsubint becomes the current number, which
    // lets zgsteps stop. Otherwise nsubint is kept one ahead: at subinterval 3 it is 4, and the
    // loop goes round again.
    if (s.frend >= 0.9999995231628418) {
      zgpf1::st.nsubint() = ksint;
      s.frend = 1.0;
    } else {
      zgpf1::st.nsubint() = ksint + 1;
    }
  }
  // The two runs take turns on the approxrun flag found on entry: when it is set this head begins
  // the accurate run, otherwise an approximate one. Each head uses up a subinterval number, which
  // is why subinterval_redone may step back by 2.
  if (s.approx && !zgpostsim1::st.postsim()) {
    if (cplog1::st.approxrun()) {
      // The approximate run's final states set the closure and shocks of
      // the accurate run.
      if (kxcomp::st.numcp > 0 && kxinc1::st.pgdsim) {
        c.zgcpsc("acc", s.subintok, errmes);
        if (vx::isE(errmes)) return false;
      }
      cplog1::st.approxrun() = 0;
      cplog1::st.accrun() = 1;
    } else {
      if (s.subdone > 1) {
        c.zgcpep(errmes);
        if (vx::isE(errmes)) return false;
      }
      c.zgcppr(errmes);
      if (vx::isE(errmes)) return false;
      cplog1::st.approxrun() = 1;
      cplog1::st.accrun() = 0;
      if (zgdebg::st.debg(182)) {
        cplog2::st.trackapprox() = 0;
      } else {
        cplog2::st.trackapprox() = 1;
        cpdbl2::st.fracdone() = cpdbl2::st.fracnext() = 0;
      }
    }
  }
  if (!zgpostsim1::st.postsim() && s.approx) {
    const bool on_this_run = cplog1::st.approxrun() ? cplog8::st.subtotapprox() != 0 : cplog8::st.subtotapprox() == 0;
    kxinc5::st.nsubto = on_this_run ? zgsubt1::st.nsubtot() : 0;
    // The subtotal work files of the set-up go with the run that does the
    // subtotals.
    const bool subtotals = kxinc5::st.nsubto > 0;
    // On the run without subtotals both flags drop to 0, so the test below passes over zgceps; on
    // the run that has them they return to the values kept in pnscopy and enscopy.
    if (subtotals || !on_this_run) {
      zglg1::st.pns() = subtotals ? s.pnscopy : 0;
      zglg1::st.ens() = subtotals ? s.enscopy : 0;
    }
  }
  // The subtotal solutions of the last subinterval carried into this one.
  if (kxinc1::st.pgdsim && !zgpostsim1::st.postsim() && zglg1::st.pns() && zglg1::st.ens()) {
    c.zgceps(errmes);
    if (vx::isE(errmes)) return false;
  }
  vxcpu(s.cpucalc);
  loop_clock(s.elsub, errmes);
  if (vx::isE(errmes)) return false;
  if (zgpostsim1::st.postsim()) zgpf1::st.nmstsl() = 1;
  return true;
}

// The end of a calculation (its reports).  Answers true when the run ends
// here (a servant at its own calculation).
bool end_of_calc(const zgpcalls::table& c, fstr errmes) {
  auto& s = zgpass::st;
  const bool extp = kxinc1::st.isextp != 0;
  if (kxinc1::st.pgdsim && !extp && !zgpostsim1::st.postsim()) {
    c.zgcshs(errmes);
    if (vx::isE(errmes)) return false;
  }
  const bool is_servant = mslave::st.isslave != 0;
  const std::string passes = " of this " + std::to_string(zgpf1::st.npasses()) + "-pass calculation is:";
  if (!is_servant && !extp && repmastservelapsed::st.on) {
    const std::string_view what = mslave::st.ismaster ? "Elapsed time for master to do after-first-LU-decomp part"
                                                      : "Elapsed time to do after-first-LU-decomp part";
    vxrelaps(std::string(what) + passes, " ", " ", " ", s.elfirst(1), s.elfirst(2), s.elfirst(3), errmes);
    if (vx::isE(errmes)) return false;
  }
  float now = 0;
  vxcpu(now);
  if (zgpf1::st.cputimes() && !extp) {
    vxtog("t", 0, "[CPU for all of this %i-step calculation is %r seconds.]", "\\x", "\\x", " ", " ", " ",
          zgpf1::st.nsteps(), 0, now - s.cpucalc, 0, errmes);
    if (vx::isE(errmes)) return false;
    const std::string steps =
        "Elapsed time for all this " + std::to_string(zgpf1::st.nsteps()) + "-step calculation is:";
    vxrelaps(steps, " ", " ", " ", s.elcalc(1), s.elcalc(2), s.elcalc(3), errmes);
    if (vx::isE(errmes)) return false;
  }
  // A servant stops after its own calculation: zgwslo is called, and the answer true ends zgsteps
  // normally without the remaining calculations, subintervals or complementarity reports.
  if (is_servant && zgpf1::st.kmstsl() == mslave::st.thisslavekmstsl) {
    c.zgwslo(errmes);
    if (vx::isE(errmes)) return false;
    s.frend = 1.0;
    return true;
  }
  return false;
}

// The complementarity reports at the end of a subinterval (when the
// simulation has more than one or sets their lengths itself) and at the end
// of the simulation; not on the approximate run, whose states the accurate
// run is judged against, nor in a servant.
void subinterval_end(const zgpcalls::table& c, fstr errmes) {
  auto& s = zgpass::st;
  if (!kxinc1::st.pgdsim || kxcomp::st.numcp <= 0 || zgpostsim1::st.postsim() || cplog1::st.approxrun() ||
      mslave::st.isslave)
    return;
  s.subintok = 1;
  // A warning has been printed and counted; the run goes on.
  const auto go_on = [&] {
    if (vx::isE(errmes)) return false;
    errmes.fill();
    return true;
  };
  // The last of several subintervals gets both reports, first as a subinterval and then as the end
  // of the simulation.
  if (zgpf1::st.nsubint() > 1 || zgrcw1::st.autoacc()) {
    c.zgcpsc("end-subint", s.subintok, errmes);
    if (!go_on()) return;
  }
  if (zgpf1::st.ksint() >= zgpf1::st.nsubint()) {
    c.zgcpsc("end", s.subintok, errmes);
    go_on();
  }
}

// A subinterval whose complementarity verdict failed under automatic
// accuracy is done again from its start with half the length.  Answers
// true when it is redone; a length that would fall below the minimum
// subinterval length stops the run, or with "continue" keeps the
// subinterval as done.
bool subinterval_redone(fstr errmes) {
  auto& s = zgpass::st;
  // A false answer can mean nothing to redo, a length kept with "continue" or a failure, so the
  // caller has to look at errmes afterwards.
  if (s.subintok || !zgrcw1::st.autoacc()) return false;
  s.subintok = 1;
  const double len = s.frlen / 2;
  // With a minimum of 0.01 a length of 0.03 becomes 0.015 and is accepted, while 0.015 would
  // become 0.0075 and is refused; a half equal to the minimum still passes.
  if (len < zgacc::st.minsub) {
    vxto2rb("\\n \\%\\% Cannot reduce the subinterval length below the minimum of %r.", "\\x", zgacc::st.minsub, 0,
            errmes);
    if (vx::isE(errmes) || zgacc::st.minsubfails == 'c') return false;
    loop_own(errmes, "E-Minimum subinterval length fails");
    return false;
  }
  s.frlen = len;
  s.frend = s.frstart + len;
  // After an accurate run the approximate run of the subinterval, one
  // subinterval number before it, is done again too.
  zgpf1::st.ksint() = std::max(0, zgpf1::st.ksint() - (s.approx && cplog1::st.accrun() ? 2 : 1));
  // If accurate run 4 failed, ksint is now 2, and the next heads make 3 the approximate run and 4
  // the accurate one. The limit has to stay above the lowered number for the loop to go on.
  zgpf1::st.nsubint() = std::max(zgpf1::st.nsubint(), zgpf1::st.ksint() + 1);
  return true;
}

}  // namespace

// Works out the passes of one calculation. The extrapolation is recognised first, by being number
// ncalc. The branches with a fixed single pass do not touch nsteps, which keeps the value of an
// earlier calculation.
void vx::calc_passes(int32_t kmstsl) {
  const auto& s = zgpass::st;
  kxinc1::st.isextp = 0;
  if (!s.equations || !kxinc1::st.pgdsim) {
    zgpf1::st.npasses() = 1;
  } else if (kmstsl == s.ncalc && s.extrap) {
    zgpf1::st.npasses() = 1;
    kxinc1::st.isextp = 1;
  } else if (zgpf1::st.nmstsl() == 1 && kmstsl == 2) {
    zgpf1::st.npasses() = 1;
  } else {
    // mstsl is read for calculations 1 to 3; another number counts as 0 steps. Gragg takes one
    // pass more than its steps, so 4 steps make 5 passes there and 4 with another method.
    zgpf1::st.nsteps() = kmstsl >= 1 && kmstsl <= 3 ? kxinc5::st.mstsl(kmstsl) : 0;
    zgpf1::st.npasses() = zgpf1::st.nsteps() + (vx::rtrim(kxinc1::st.method) == "gragg" ? 1 : 0);
  }
}

// Settles whether the run stays a master and which calculations go to servants. The first group of
// conditions clears ismaster with a notice and lets the run go on; conflicts found after that stop
// it through loop_own.
void zgmast(const zgpcalls::table& c, fstr errmes) {
  auto& ms = mslave::st;
  if (!ms.ismaster) return;
  const int32_t nmstsl = zgpf1::st.nmstsl();
  if (!kxinc1::st.pgdsim || nmstsl == 1 || zgmemwf::st.nzshm || zgmemwf::st.csshm) {
    if (!kxinc1::st.pgdsim)
      vxto1(
          "\\n \\%\\% INFORMATION. Ignoring servants statement in Command"
          " file since are not doing a simulation. %t",
          " [Will not be a master.]", 0, errmes);
    else if (nmstsl == 1)
      vxto1(
          "\\n \\%\\% INFORMATION. Ignoring servants statement in Command"
          " file since only doing 1 multi-step calculation.\\n  %t",
          " [Will not be a master.]", 0, errmes);
    else
      vxto(
          "\\n \\%\\% INFORMATION. Ignoring servants statement in Command"
          " file since are sharing memory. [Will not be a master.]",
          errmes);
    ms.ismaster = 0;
    return;
  }
  if (zgpf1::st.usoebc()) return loop_own(errmes, "E-Cannot be a master since are using existing EQ/BCV files");
  if (kxcomp::st.numcp > 0) {
    if (!zgpass::st.approx) return loop_own(errmes, "E-Not be master. Are complementarities but not doing approx run");
    if (cplog7::st.noaccrun()) return loop_own(errmes, "E-Not a master. Complementarities but not doing accurate run");
    if (kxinc5::st.nsubto > 0 && !cplog8::st.subtotapprox()) {
      vxtog("t", 0, "\\n \\%\\% Cannot be a master. There are complementarities %t",
            "\\n   but you are not doing subtotals on the %t.\\n", "\\x", "and subtotals", "approximate run", " ", 0, 0,
            0, 0, errmes);
      if (vx::isE(errmes)) return;
      return loop_own(errmes, "E-When a master, complement subtots must be done on approx run");
    }
  }
  if (nmstsl == 2 && ms.numberslaves == 2) {
    ms.numberslaves = 1;
    vxto1(" [Will only use one servant since only doing 2 %t.]", "multi-step calculations", 0, errmes);
    if (vx::isE(errmes)) return;
  }
  const bool d145 = zgdebg::st.debg(145) != 0;
  for (int32_t k = 1; k <= 3; ++k) ms.dokmstslbyslave(k) = 0;
  // A lone servant gets the last calculation, 3 of 3 or 2 of 2; debug flag 145 shifts this to 2 of
  // 3 or 1 of 2. Two or more servants get calculations 2 and 3, or 1 and 2 with the flag.
  if (ms.numberslaves == 1) {
    int32_t k = nmstsl;
    if (d145) k = nmstsl == 2 ? 1 : 2;
    if (k >= 1 && k <= 3) ms.dokmstslbyslave(k) = 1;
  } else if (ms.numberslaves >= 2) {
    ms.dokmstslbyslave(d145 ? 1 : 2) = 1;
    ms.dokmstslbyslave(d145 ? 2 : 3) = 1;
  }
  for (int32_t k = 1; k <= 3; ++k) ms.slavekmstsl(k) = ms.dokmstslbyslave(k) ? k : 0;
  c.masterslavefilenames(errmes);
  if (vx::isE(errmes)) return;
  for (int32_t k = 1; k <= 3; ++k)
    if (ms.dokmstslbyslave(k)) {
      c.mkdir(vx::rtrim(ms.slaveworkdir(k)), errmes);
      if (vx::isE(errmes)) return;
    }
}

// Takes each subinterval through its head, its calculations and its end reports until ksint
// reaches nsubint. Both numbers can move on the way, as the head rewrites nsubint under automatic
// accuracy and a repeat lowers ksint, so they are read afresh at each test.
void zgsteps(const vx::model_layer& layer, const zgpcalls::table& c, vx::loop_end& how, fstr errmes) {
  auto& s = zgpass::st;
  s.reported = 0;
  how = vx::loop_end::normal;
  auto finish = [&](vx::loop_end ok) {
    if (vx::isE(errmes))
      how = s.reported ? vx::loop_end::error_reported : vx::loop_end::error;
    else
      how = ok;
  };
  // Has to come before the first head, which replaces nsubint by the current number or the next: a
  // starting count of 4 gives a first length of 0.25.
  if (zgrcw1::st.autoacc()) {
    s.frstart = 0;
    s.frlen = s.frend = 1.0 / zgpf1::st.nsubint();
  }
  zgpf1::st.ksint() = 0;
  s.subdone = 0;
  s.doflagsset = 0;
  while (true) {
    if (!subinterval_head(c, errmes)) {
      if (vx::isE(errmes)) return finish(how);
      if (zgpf1::st.ksint() >= zgpf1::st.nsubint()) return finish(vx::loop_end::normal);
      continue;
    }
    if (s.ncalc < 1) return finish(vx::loop_end::normal);
    if (zgmemwf::st.udcshm) {
      ssdauc(errmes);
      if (vx::isE(errmes)) return finish(how);
    }
    bool skip_subinterval = false;
    // The counter is the shared one in zgpf1, which end_of_calc compares with the servant's own
    // calculation number.
    for (zgpf1::st.kmstsl() = 1; zgpf1::st.kmstsl() <= s.ncalc; ++zgpf1::st.kmstsl()) {
      const int32_t kmstsl = zgpf1::st.kmstsl();
      vxcpu(s.cpucalc);
      loop_clock(s.elcalc, errmes);
      if (vx::isE(errmes)) return finish(how);
      vx::calc_passes(kmstsl);
      if (zgpostsim1::st.postsim()) kxinc1::st.isextp = 0;
      // If the passes leave this answer alone, the calculation ends in the ordinary way. An answer
      // not named below moves on to the next calculation without end_of_calc.
      vx::calc_next next = vx::calc_next::end_calc;
      zgpasses(layer, c, next, errmes);
      if (vx::isE(errmes)) return finish(how);
      if (next == vx::calc_next::normal_end) return finish(vx::loop_end::normal);
      if (next == vx::calc_next::singularity_end) return finish(vx::loop_end::singularity_end);
      if (next == vx::calc_next::skip_subinterval) {
        skip_subinterval = true;
        break;
      }
      if (next == vx::calc_next::end_calc) {
        if (end_of_calc(c, errmes)) return finish(vx::loop_end::normal);
        if (vx::isE(errmes)) return finish(how);
      }
    }
    // A skipped subinterval gets no reports, no repeat and no end test; the next head decides what
    // follows, for a servant by skipping on to its own number.
    if (!skip_subinterval) {
      subinterval_end(c, errmes);
      if (vx::isE(errmes)) return finish(how);
      if (subinterval_redone(errmes)) continue;
      if (vx::isE(errmes)) return finish(how);
    }
    if (!skip_subinterval && zgpf1::st.ksint() >= zgpf1::st.nsubint()) return finish(vx::loop_end::normal);
  }
}
