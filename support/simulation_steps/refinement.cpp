/*
 * Solves A x = b with factors made earlier by MA28 or MA48 and improves the answer by iterative
 * refinement. m4828i checks the arrays and runs solve_once, which solves, hands the correction
 * steps to refine_solution and then lets accuracy_warnings judge the result. The step count and
 * the largest correction are kept in ma28ctl::st, and debug options in zgdebg::st choose the
 * measures and the stopping rule. Unless the caller is "bq", the largest size each value has taken
 * is kept in kxinc5::st, and eqdvlh names the variables that shrank too much from it.
 */
#include "simulation_steps/refinement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "manual_refs/vxmanref.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/zgdebg.h"
#include "simulation_setup/components.h"
#include "simulation_steps/factor_messages.h"

namespace {

using vx::at1;

constexpr std::string_view m4828i_name = "M4828I";

bool refinement_debug(int32_t flag) { return zgdebg::st.debg(flag) != 0; }
// Writes the words that refinement_debug reads, so a change made between passes steers the next
// solve_once.
void set_debug(int32_t flag, bool on) { zgdebg::st.debg(flag) = on ? 1 : 0; }

// A window on the array's own storage, not a copy; it is good only as long as the array is neither
// resized nor destroyed.
template <class T>
std::span<const T> view(const vx::Arr1<T>& a) {
  return {a.data(), static_cast<std::size_t>(a.size())};
}

// One message to the terminal (and the log).  False when ERRMES then holds
// an error (the trace line added).
bool refinement_say(vx::fstr errmes, std::string_view f1, std::string_view f2 = "\\x", std::string_view t1 = " ",
                    std::string_view t2 = " ", int32_t i1 = 0, int32_t i2 = 0, float r1 = 0.0f, float r2 = 0.0f) {
  vxtog("t", 0, f1, f2, "\\x", t1, t2, " ", i1, i2, r1, r2, errmes);
  return !vx::passup(errmes, m4828i_name);
}

// The largest |v(i)| of the first n values; a NaN counts as a maximum.
double refinement_max_abs(std::span<const float> v, int32_t n) {
  double m = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    const double a = std::fabs(static_cast<double>(at1(v, i)));
    // Returned at once because std::max(m, a) would keep m when a is a NaN, and the NaN would be
    // lost.
    if (std::isnan(a)) return a;
    m = std::max(m, a);
  }
  return m;
}

// One solve with the factors: RHS in, the solution in OUT (which may be RHS
// itself).  MA28 form in place; MA48 form through RHS48 with JOB, INFO(1)
// reported through bqiflg.  False after an error.
bool solve(int32_t n, vx::solve_factors& fac, bool ma48, int32_t job, std::span<const float> rhs, std::span<float> out,
           const vx::solve_work& work, vx::fstr errmes) {
  if (!ma48) {
    // MA28C overwrites its right-hand side with the solution, so B has to be copied to OUT first
    // to stay intact; when both are the same storage the copy is not needed.
    if (out.data() != rhs.data())
      for (int32_t i = 1; i <= n; ++i) at1(out, i) = at1(rhs, i);
    const int32_t flag = ma28c(n, *fac.f, std::min(fac.len1, fac.len2), out, work.w, 1);
    if (flag != 0) {
      vx::interr(errmes, "E-MA28C refused the solve: flag " + vx::itoa(flag), m4828i_name);
      return false;
    }
    return true;
  }
  // Copying to RHS48 first lets RHS and OUT be the same array, as in the correction step, where
  // the residual is replaced by the correction.
  for (int32_t i = 1; i <= n; ++i) at1(work.rhs48, i) = at1(rhs, i);
  ma48c(n, fac.trans, job, *fac.f, work.rhs48, out, *fac.info);
  if ((*fac.info)(1) != 0) {
    bqiflg("zg", "ma48c", 0, *fac.info, "1", 0, " ", 0, " ", 0, 0, errmes);
    // Only an error ends the solve. INFO(1) = -8, refinement not converged, leaves a warning in
    // ERRMES and the solution is still used; -15 gives an error and returns false.
    if (vx::passup(errmes, m4828i_name)) return false;
  }
  return true;
}

// The measures of one refinement step.
struct measures {
  // sumrat and maxrat are the residual ratios from bqrsid; sumres and maxres are the sum and the
  // largest of the absolute residuals, added up from R.
  double sumrat = 0, maxrat = 0, sumres = 0, maxres = 0;
};

// Iterative refinement of X (steps 0, 1, ... as described in m4828i).
bool refine_solution(std::string_view caller, int32_t n, vx::lhs_matrix& lhs, vx::solve_factors& fac, bool ma48,
                     std::span<const float> b, std::span<float> x, const vx::solve_work& work, std::string_view label,
                     std::span<float> cand, vx::fstr errmes) {
  auto& ctl = ma28ctl::st;
  const bool keep = caller != "bq";
  std::span<float> xw = work.xw, r = work.r;
  // Steps are tried on XW, and X takes the new values only when a step is accepted, so X always
  // holds the last accepted solution.
  for (int32_t i = 1; i <= n; ++i) at1(xw, i) = at1(x, i);
  const double xmax = refinement_max_abs(x, n), bmax = refinement_max_abs(b, n);
  // Runs over all the steps and is not set back after a good one: two separate steps that each add
  // 1 end the refinement.
  int32_t nbad = 0;
  measures last;
  for (int32_t k = 0; k <= ctl.maxit; ++k) {
    measures now;
    // Fills R with the residuals of XW. The later solve overwrites R with the correction, so the
    // sums over R have to be taken before it.
    bqrsid(n, lhs, 0, label, b, xw, r, work.sums, 0, now.sumrat, now.maxrat, errmes);
    if (vx::passup(errmes, m4828i_name)) return false;
    for (int32_t i = 1; i <= n; ++i) {
      const double a = std::fabs(static_cast<double>(at1(r, i)));
      now.sumres += a;
      now.maxres = std::max(now.maxres, a);
    }
    if (k == 0) {
      // Every residual is exactly zero, so there is nothing to correct and no step is counted.
      if (now.maxres == 0.0) return true;
      last = now;
    } else {
      // Debug option 231 judges the steps by the absolute residuals instead of the ratios.
      const bool sums = refinement_debug(231);
      const double m1 = sums ? now.sumres : now.sumrat, m2 = sums ? now.maxres : now.maxrat;
      const double l1 = sums ? last.sumres : last.sumrat, l2 = sums ? last.maxres : last.maxrat;
      const bool dec1 = m1 < l1, dec2 = m2 < l2;
      // Adds 1 for each of the two measures that did not fall, but nothing when one fell and the
      // other is exactly equal. From 8 and 2, a step to 5 and 2 adds 0, one to 5 and 3 adds 1, and
      // one to 8 and 2 adds 2. With a NaN all comparisons are false, so two NaN measures add 2 and
      // the step is refused.
      if (!((dec1 && m2 == l2) || (m1 == l1 && dec2))) nbad += (dec1 ? 0 : 1) + (dec2 ? 0 : 1);
      if (refinement_debug(10)) {
        const auto f = [](double v) { return static_cast<float>(v); };
        if (!refinement_say(errmes, "ITERATION number %i. NBAD = %i.",
                            sums ? " SUMRES=%r, SUMRS0=%r." : " SumResidRat=%r, SumResidRat0=%r.", " ", " ", k, nbad,
                            f(m1), f(l1)) ||
            !refinement_say(errmes, sums ? "MAXRES=%r, MAXRS0=%r " : "MaxResidRat=%r, MaxResidRat0=%r ",
                            "[0 ones from previous iteration]", " ", " ", 0, 0, f(m2), f(l2)))
          return false;
      }
      // Each divisor is tested first, and ctl.errmax still holds the correction that led to this
      // XW. With a correction of 0.01, xmax 10, maxres 0.0001 and bmax 1 the estimate is 0.001 /
      // 0.0001 = 10.
      if (now.maxres != 0.0 && xmax != 0.0 && bmax != 0.0 && refinement_debug(7)) {
        const double estimate = (ctl.errmax / xmax) / (now.maxres / bmax);
        if (!refinement_say(errmes, " (\"Condition\" estimate=%r, Iteration number=%i)", "\\x", " ", " ", k, 0,
                            static_cast<float>(estimate)))
          return false;
      }
      // The refused XW is simply dropped, as X has not been touched. Option 229 accepts every
      // step, leaving the iteration limit or a zero residual to end the loop.
      if (!(refinement_debug(229) || nbad <= 1)) return true;
      last = now;
      ++ctl.noiter;
      for (int32_t i = 1; i <= n; ++i) at1(x, i) = at1(xw, i);
      // Leaves before a further correction is computed, since no step would remain to judge it.
      if (k == ctl.maxit) return true;
    }
    // The correction: A d = R, then XW = XW + d.
    if (now.maxres == 0.0) return true;
    if (!solve(n, fac, ma48, 2, r, r, work, errmes)) return false;
    double errmax = 0.0;
    for (int32_t i = 1; i <= n; ++i) {
      at1(xw, i) += at1(r, i);
      errmax = std::max(errmax, std::fabs(static_cast<double>(at1(r, i))));
      // Taken before the step is judged, so values from a step that is later refused count as
      // candidates too.
      if (keep) at1(cand, i) = std::max(at1(cand, i), std::fabs(at1(xw, i)));
    }
    ctl.errmax = static_cast<float>(errmax);
  }
  // Reached only if ctl.maxit is below 1, since the test on the last step returns first;
  // solve_once calls this routine only for a positive limit.
  vx::interr(errmes, "E-Should not reach here", m4828i_name);
  return false;
}

// The warnings about positions whose largest value during the refinement
// was at least 1000 times their final value.
bool accuracy_warnings(int32_t n, std::span<const float> x, std::span<const float> cand, std::string_view label,
                       vx::fstr errmes) {
  const kxinc1::state& k1 = kxinc1::st;
  const kxinc5::state& k5 = kxinc5::st;
  const int32_t nv = k1.numcvc;
  int64_t total = 0;
  for (int32_t v = 1; v <= nv; ++v) total += k1.endcmp(v);
  // Positions are turned into variables by walking endcmp, which works only if its total is N;
  // otherwise the warnings would name the wrong variables.
  if (total != n) {
    vx::interr(errmes, "E-numTested/N mismatch", m4828i_name);
    return false;
  }
  const bool all = refinement_debug(42);
  int32_t warned = 0, pos = 0;
  vx::ftext text(200);
  for (int32_t v = 1; v <= nv; ++v) {
    const std::string_view tp = k1.cvctp(v);
    const char type = vx::to_lower(tp.empty() ? ' ' : tp[0]);
    for (int32_t c = 1; c <= k1.endcmp(v); ++c) {
      ++pos;
      const float xi = at1(x, pos);
      // A zero result has no ratio to test, and the division below would give infinity.
      if (xi == 0.0f) continue;
      const float ax = std::fabs(xi);
      // The number of figures lost. A "p" variable that ends at 0.5 after a candidate of 2500 has
      // a ratio of 5000 and a log of about 3.7, so it is reported as losing 3 figures. For type
      // "c" the same values give no warning, because 0.5 is below 5, unless option 29 is set.
      const double lose = std::log10(static_cast<double>(at1(cand, pos)) / ax);
      if (!(lose >= 3.0 && (refinement_debug(29) || (type == 'p' && ax >= 0.1f) || (type == 'c' && ax >= 5.0f))))
        continue;
      ++warned;
      if (warned == 1) {
        if (!refinement_say(errmes, "\\n ITERATIVE REFINEMENT ACCURACY WARNINGS",
                            "\\n --------------------------------------") ||
            !refinement_say(errmes, " \\%\\%WARNING. Relatively large changes during iterative %t",
                            "\\n   that the %t results for the following variables", "refinement indicate", label) ||
            !refinement_say(errmes, "   may not be very accurate. Please be careful when %t",
                            "\\n   results for these variables.", "using/reporting") ||
            !refinement_say(errmes, " [NOTE. If you are able to backsolve for these variables,",
                            "\\n         you may avoid these problems.]"))
          return false;
      }
      // Later cases are still counted for the closing message but not printed: 13 cases give 10
      // warnings and "Another 3". Option 42 prints them all.
      if (warned > 10 && !all) continue;
      int32_t len = 0;
      eqdvlh(pos, nv, nv, k1.cvcnam, 15, view(k1.cvcncp), view(k1.endcmp), view(k5.endlst), 1, 1, 1, view(k1.cvcnin),
             view(k1.cvcstn), k5.stelst, k5.ssz, k5.elad, kxinc3::st.stel, text, len, errmes);
      if (vx::passup(errmes, m4828i_name)) return false;
      const std::string_view name = text.view().substr(0, static_cast<std::size_t>(std::max(len, 0)));
      if (!refinement_say(errmes, "  %t. Result:%r, \\bOne candidate:%r\\b [Lose %i figs.]", "\\x", name, " ",
                          static_cast<int32_t>(lose), 0, xi, at1(cand, pos)))
        return false;
      // Counts each warning that is printed. vxwrn takes its number by reference, hence the
      // variable.
      int32_t one = 1;
      vxwrn("in", one);
      errmes.set("W-Iterative refinement accuracy warnings");
    }
  }
  if (warned == 0) return true;
  if (warned > 10 && !all &&
      !refinement_say(errmes, " (\\%\\% Another %i iterative refinement accurace warnings\\n%s", "\\x",
                      "  for this RHS have been suppressed.)", " ", warned - 10))
    return false;
  if (!refinement_say(errmes, " [End of iterative refinement accuracy warnings for %t]", "\\x", label)) return false;
  vxmanref::manreftt("vxk9.7.6", " ", errmes);
  return !vx::passup(errmes, m4828i_name);
}

// One whole solve (steps 1 to 5).
bool solve_once(std::string_view caller, int32_t n, vx::lhs_matrix& lhs, vx::solve_factors& fac,
                std::span<const float> b, std::span<float> x, const vx::solve_work& work, std::string_view label,
                bool refine, bool ma48, std::span<float> cand, vx::fstr errmes) {
  auto& ctl = ma28ctl::st;
  const bool keep = caller != "bq";
  // Set back for every solve, so that afterwards both describe the latest solve only.
  ctl.noiter = 0;
  ctl.errmax = 0.0f;
  bool own_refinement = true;
  if (!ma48) {
    // With istart 1 X is taken as given, as a starting estimate, and the solve with B is left out;
    // X must then hold values on entry.
    if (ctl.istart != 1 && !solve(n, fac, false, 0, b, x, work, errmes)) return false;
  } else {
    // For MA48 the iteration limit comes from the factors' own controls and replaces whatever
    // ctl.maxit held; for MA28 the value already there is used.
    ctl.maxit = fac.f->icntl(9);
    const int32_t job = refine && refinement_debug(77) ? 4 : 2;
    if (!solve(n, fac, true, job, b, x, work, errmes)) return false;
    // With job 4 the steps of refine_solution are left out, so the result of MA48C stands as it
    // is.
    own_refinement = job == 2;
  }
  // The first solution is the first candidate. Since the refinement only raises these values, they
  // are never below the size of the final result.
  if (keep)
    for (int32_t i = 1; i <= n; ++i) at1(cand, i) = std::fabs(at1(x, i));
  if (refine && own_refinement && ctl.maxit > 0 &&
      !refine_solution(caller, n, lhs, fac, ma48, b, x, work, label, cand, errmes))
    return false;
  return !keep || accuracy_warnings(n, x, cand, label, errmes);
}

}  // namespace

// FAC must hold factors of the matrix in LHS: residuals are formed with LHS and corrections with
// FAC. B is read again for every residual, so X must not share its storage.
void m4828i(std::string_view caller, int32_t n, vx::lhs_matrix& lhs, vx::solve_factors& fac, std::span<const float> b,
            std::span<float> x, const vx::solve_work& work, std::string_view label, int32_t refine, int32_t ma48,
            vx::fstr errmes) {
  const std::string_view code = vx::rtrim(caller);
  const bool keep = code != "bq";
  {
    // Every array must hold N values before anything is read or written.
    std::span<float> cand(kxinc5::st.itrefaccwarnvalues.data(),
                          static_cast<std::size_t>(kxinc5::st.itrefaccwarnvalues.size()));
    // For "bq" this value stands in for the length of the warning array in the minimum below, so
    // an array that is not used cannot cause the refusal.
    const auto un = static_cast<std::size_t>(std::max(n, 0));
    const std::size_t shortest =
        std::min({b.size(), x.size(), work.r.size(), work.w.size(), work.xw.size(), work.rhs48.size(),
                  work.sums.rowsum.size(), work.sums.abssum.size(), work.sums.xmax.size(), keep ? cand.size() : un});
    // INFO is read only after MA48C, so it may be null for MA28.
    if (n < 1 || shortest < un || fac.f == nullptr || (ma48 != 0 && fac.info == nullptr)) {
      vx::interr(errmes, "E-Array length problem: N=" + vx::itoa(n) + ", shortest array " + vx::itoa(int64_t(shortest)),
                 m4828i_name);
      return;
    }
  }
  std::span<float> cand;
  if (keep) cand = {kxinc5::st.itrefaccwarnvalues.data(), static_cast<std::size_t>(n)};
  const bool passes = refinement_debug(228);
  if (passes) {
    // Settings for the first of the four passes made under option 228; the switch below sets those
    // for each following pass.
    set_debug(231, true);
    set_debug(77, false);
  }
  for (int32_t kpass = 1; kpass <= (passes ? 4 : 1); ++kpass) {
    if (!solve_once(code, n, lhs, fac, b, x, work, label, refine != 0, ma48 != 0, cand, errmes)) return;
    if (!passes) break;
    double sumrat = 0.0, maxrat = 0.0;
    // Measures X again after the solve, because refine_solution keeps its own measures to itself
    // and may have stopped on a refused step. R is overwritten here.
    bqrsid(n, lhs, 0, label, b, x, work.r, work.sums, 0, sumrat, maxrat, errmes);
    if (vx::passup(errmes, m4828i_name)) return;
    if (!refinement_say(errmes, " KPASS=%i. SumResidRat=%r, MaxResidRat=%r", "\\x", " ", " ", kpass, 0,
                        static_cast<float>(sumrat), static_cast<float>(maxrat)))
      return;
    // Pass 1 judges by absolute residuals, pass 2 asks MA48C for job 4, pass 3 accepts every step
    // by option 229, and pass 4 uses the ordinary rule on the ratios. X holds the result of the
    // latest pass. After the fourth pass options 77, 229 and 231 are off, whatever they were
    // before the call.
    switch (kpass) {
      case 1:
        set_debug(77, true);
        set_debug(231, true);
        break;
      case 2:
        set_debug(77, false);
        set_debug(229, true);
        set_debug(231, false);
        break;
      case 3:
        set_debug(229, false);
        set_debug(231, false);
        break;
      default:
        set_debug(231, false);
        break;
    }
  }
}

// Turns a position in the solution into a variable and component. Only variables with NEND below
// NCOMP have entries in ENDLST. With NCOMP 4, 3, 5, NEND 2, 3, 1 and ENDLST 2, 4, 5, position 6
// lies past the first 2 + 3 and is the first of variable 3; variable 1 used two entries and
// variable 2 none, so entry 3 gives component 5.
void eqdvlh(int32_t pos, int32_t dimv, int32_t nv, const vx::TextArr& names, int32_t namelen,
            std::span<const int32_t> ncomp, std::span<const int32_t> nend, std::span<const int32_t> endlst,
            int32_t usesets, int32_t elements, int32_t labels, std::span<const int32_t> narg,
            std::span<const int32_t> argsets, const vx::TextArr& stelst, const vx::Arr1<int32_t>& ssz,
            const vx::Arr1<int32_t>& elad, const vx::TextArr& stel, vx::fstr out, int32_t& outlen, vx::fstr errmes) {
  constexpr std::string_view name = "EQDVLH";
  outlen = 0;
  // Limits the walk to what all the tables hold, so a count that is too large ends in the not
  // found error and not in a read past an array.
  const int32_t count = std::min(
      {nv, dimv, static_cast<int32_t>(std::min(ncomp.size(), nend.size())), static_cast<int32_t>(names.size())});
  int64_t before = 0, offset = 0;
  for (int32_t v = 1; v <= count; ++v) {
    const int32_t end = at1(nend, v), all = at1(ncomp, v);
    if (pos > before && pos <= before + end) {
      const int64_t within = pos - before;
      int32_t cmp = static_cast<int32_t>(within);
      // When all components are present they are in order, and the place within the variable is
      // already the component number.
      if (end != all) {
        if (offset + within > static_cast<int64_t>(endlst.size())) {
          vx::interr(errmes, "E-ENDLST too short: need " + vx::itoa(offset + within), name);
          return;
        }
        cmp = at1(endlst, offset + within);
      }
      if (usesets != 0 && elements != 0 && labels != 0) {
        vxcta2(v, cmp, count, names, narg, argsets, stelst, ssz, elad, stel, ",", 0, out, outlen, errmes);
        vx::passup(errmes, name);
        return;
      }
      const std::string_view full = names(v);
      const std::string_view vname =
          vx::rtrim(full.substr(0, static_cast<std::size_t>(std::clamp<int64_t>(namelen, 0, int64_t(full.size())))));
      const std::string text = "Variable \"" + std::string(vname) + "\", component number " + vx::itoa(cmp);
      out.set(text);
      // OUTLEN never exceeds the room in OUT, even when the text had to be cut.
      outlen = static_cast<int32_t>(std::min(text.size(), out.size()));
      return;
    }
    before += end;
    if (end != all) offset += end;
  }
  // Reached for a position below 1 or beyond the last one counted; OUTLEN is then 0.
  vx::interr(errmes, "E-variable number not found", name);
}
