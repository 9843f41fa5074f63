/*
 * Moves a driver's run settings back and forth between a one-calculation Euler run and the run
 * originally asked for, and rebuilds closure lists from strings of one letter per component. The
 * two settings branches share zgcppr_saved: the approximate branch fills it in subinterval 1 and
 * the accurate branch reads it, so an approximate call with subinterval 1 has to come first. The
 * list builder keeps no state; it counts letters per variable, then hands strings and counts to
 * ssctl, stopping at the first error.
 */
#include "simulation_steps/complementarity_runs.h"

#include <string>

#include "model_tables/pass_state.h"
#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "simulation_setup/components.h"

namespace {

constexpr std::string_view zgcppr_name = "ZGCPPR";
constexpr std::string_view zgcpep_name = "ZGCPEP";

// The first n characters of a word, blank-padded.
std::string runs_first(std::string_view s, std::size_t n) {
  std::string t(s.substr(0, std::min(n, s.size())));
  // Padding keeps a short word from matching a longer one: "accura" gets two trailing blanks and
  // so differs from "accurate".
  t.resize(n, ' ');
  return t;
}

void approx(int32_t stepsapprox, int32_t doaccnot, vx::cp_run_settings& run, int32_t keepds, int32_t keepwr,
            int32_t levels, int32_t oldeqbcv, int32_t subint, vx::fstr errmes) {
  if (subint == 1) {
    if (oldeqbcv != 0) {
      vxto1("\\n \\%\\% Cannot use existing Equations and BCV file\\n%t.", "   when model contains complementarities",
            0, errmes);
      if (vx::passup(errmes, zgcppr_name)) return;
      return vx::fail(errmes, "E-Using old Eq/BCV not allowed with complementarities", zgcppr_name);
    }
    if (levels == 0) {
      vxtog("t", 0, "\\n \\%\\% You must calculate levels results \\n%s.",
            "\\n  Remove \"levels results = no ;\" statement from CMF file.", "\\x",
            "   when model contains complementarities", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
      if (vx::passup(errmes, zgcppr_name)) return;
      return vx::fail(errmes, "E-Ignoring levels results not allowed with complementarities", zgcppr_name);
    }
    auto& s = zgcppr_saved::st;
    // These values are saved before the assignments below overwrite them. Later subintervals skip
    // the block, since run may by then hold other values.
    s.nmstp0 = run.nmstp;
    s.nstep = 0;
    // Three calculations of 2, 4 and 6 steps give 12, the length of the approximate run when
    // stepsapprox is 0 or negative.
    for (int32_t k = 1; k <= run.nmstsl; ++k) s.nstep += vx::at1(run.mstsl, k);
    s.extra0 = run.extra;
    s.dowr0 = run.dowr;
    s.dods0 = run.dods;
  }
  run.method.set("euler");
  run.nmstsl = 1;
  if (doaccnot == 0) run.nmstp = 1;
  vx::at1(run.mstsl, 1) = stepsapprox > 0 ? stepsapprox : zgcppr_saved::st.nstep;
  run.autoacc = 0;
  run.extra = 0;
  if (keepwr == 0 && doaccnot == 0) run.dowr = 0;
  if (keepds == 0 && doaccnot == 0) run.dods = 0;
  vxto1("\\n ===> Beginning approximate %t run (%i-step Euler).", "complementarity", vx::at1(run.mstsl, 1), errmes);
  vx::passup(errmes, zgcppr_name);
}

void accurate(vx::cp_run_settings& run, vx::fstr errmes) {
  const auto& s = zgcppr_saved::st;
  run.method.set(cpch1::st.w.view());
  const int32_t n = cpin1::st.nmstsl();
  // The count is checked against both the limit of 3 and the caller's span before anything but the
  // method is changed, so the loop below can't write past mstsl.
  if (n < 0 || n > 3 || static_cast<std::size_t>(n) > run.mstsl.size())
    return vx::interr(errmes, "E-Unexpected NMSTSL " + std::to_string(n), zgcppr_name);
  run.nmstsl = n;
  run.nmstp = s.nmstp0;
  for (int32_t k = 1; k <= n; ++k) vx::at1(run.mstsl, k) = cpin1::st.mstsl(k);
  run.autoacc = cplog4::st.autoacc();
  run.extra = s.extra0;
  run.dowr = s.dowr0;
  run.dods = s.dods0;
  run.runflag = 0;
  vxto("\\n ===> Beginning accurate complementarity calculation.\\n", errmes);
  vx::passup(errmes, zgcppr_name);
}

// Counts the letters of each variable's components in STRING into the
// counts: letter a into ca, letter b into cb (when given).  Another letter
// is the internal error MESSAGE followed by it.
bool count_letters(std::string_view string, int32_t numcvc, std::span<const int32_t> cvcncp, char a,
                   std::span<int32_t> ca, char b, std::span<int32_t> cb, std::string_view message, vx::fstr errmes) {
  // The position runs on across variables: with 3 and 2 components, the second variable owns
  // letters 4 and 5.
  int64_t p = 0;
  for (int32_t v = 1; v <= numcvc; ++v) {
    int32_t na = 0, nb = 0;
    for (int32_t c = 1; c <= vx::at1(cvcncp, v); ++c) {
      ++p;
      // Letters beyond the last component are not looked at; only a string that is too short is an
      // error.
      if (p > static_cast<int64_t>(string.size())) {
        vx::interr(errmes, "E-String too short: " + std::to_string(string.size()), zgcpep_name);
        return false;
      }
      const char l = vx::at1(string, p);
      if (l == a)
        ++na;
      else if (l == b)
        ++nb;
      else {
        vx::interr(errmes, std::string(message) + l, zgcpep_name);
        return false;
      }
    }
    // A later failure leaves the counts of the variables already finished in place, so after false
    // the counts are only partly filled.
    vx::at1(ca, v) = na;
    if (!cb.empty()) vx::at1(cb, v) = nb;
  }
  return true;
}

}  // namespace

void zgcppr(std::string_view which, int32_t stepsapprox, int32_t doaccnot, vx::cp_run_settings& run, int32_t keepds,
            int32_t keepwr, int32_t levels, int32_t oldeqbcv, int32_t subint, vx::fstr errmes) {
  errmes.fill();
  if (runs_first(which, 6) == "approx")
    approx(stepsapprox, doaccnot, run, keepds, keepwr, levels, oldeqbcv, subint, errmes);
  else if (runs_first(which, 8) == "accurate")
    accurate(run, errmes);
  else
    vx::interr(errmes, "E-Unexpected WHICH", zgcppr_name);
}

void zgcpep(std::string_view cpxnap, std::string_view cpshap, int32_t numcvc, std::span<const int32_t> cvcncp,
            int32_t mmlist, std::span<int32_t> excmp, std::span<int32_t> endcmp, int32_t& texlst,
            std::span<int32_t> exlst, int32_t& tndlst, std::span<int32_t> endlst, std::span<int32_t> shcomp,
            int32_t& tshlst, std::span<int32_t> shlst, vx::fstr errmes) {
  errmes.fill();
  if (!count_letters(cpxnap, numcvc, cvcncp, 'x', excmp, 'n', endcmp, "E-Unexpected CPXNAP character ", errmes)) return;
  // The counts have to be filled before this call, which takes them along with the same string.
  ssctl('x', 1, cpxnap, numcvc, cvcncp, 0, excmp, mmlist, "MMLIST", 0, exlst, texlst, errmes);
  if (vx::passup(errmes, zgcpep_name)) return;
  ssctl('n', 1, cpxnap, numcvc, cvcncp, 0, endcmp, mmlist, "MMLIST", 0, endlst, tndlst, errmes);
  if (vx::passup(errmes, zgcpep_name)) return;
  // "n" letters of CPSHAP are counted nowhere.
  if (!count_letters(cpshap, numcvc, cvcncp, 'y', shcomp, 'n', {}, "E-Unexpected CPSHAP character ", errmes)) return;
  ssctl('y', 1, cpshap, numcvc, cvcncp, 0, shcomp, mmlist, "MMLIST", 0, shlst, tshlst, errmes);
  vx::passup(errmes, zgcpep_name);
}
