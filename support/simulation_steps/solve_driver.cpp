/*
 * Solves groups of right-hand side columns in place against an already factorised matrix. zgs3c
 * settles how many groups to treat, scales each one if asked and hands it to zgs1c, which negates,
 * solves, checks and unscales one column at a time. The right-hand side array is both input and
 * output, and the factors and work arrays are reused for every column. Errors travel in errmes: a
 * passup that finds one ends the routine, so later columns keep their input values.
 */
#include "simulation_steps/solve_driver.h"

#include <algorithm>
#include <string>

#include "run_frame/arithmetic_checks.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/timers.h"

namespace {

using vx::at1;

// Does RHS hold GROUPS groups of K + 1 columns of LDR values (the last
// column N values), with N, K and LDR sensible?  Otherwise an internal error
// naming the lengths.
bool room_for(int32_t n, std::span<float> rhs, int32_t ldr, int32_t k, int32_t groups, std::string_view name,
              vx::fstr errmes) {
  const int64_t columns = static_cast<int64_t>(groups) * (static_cast<int64_t>(k) + 1);
  // The last column needs only N values, not LDR. With N=3, K=2, LDR=4 and 3 groups: 9 columns, so
  // 8 * 4 + 3 = 35.
  const int64_t need = (columns - 1) * ldr + n;
  if (n >= 1 && k >= 0 && ldr >= n && need <= static_cast<int64_t>(rhs.size())) return true;
  vx::interr(errmes,
             "E-RHS length problem: N=" + vx::itoa(n) + ", K=" + vx::itoa(k) + ", LDR=" + vx::itoa(ldr) + ", need " +
                 vx::itoa(need) + ", have " + vx::itoa(static_cast<int64_t>(rhs.size())),
             name);
  return false;
}

// The N values of column c (1-based) of group g of RHS.
std::span<float> column(std::span<float> rhs, int32_t n, int32_t ldr, int32_t k, int32_t g, int32_t c) {
  // With K=2 and LDR=4, group 2 column 1 starts at offset (1 * 3 + 0) * 4 = 12.
  const int64_t first = ((static_cast<int64_t>(g) - 1) * (k + 1) + (c - 1)) * ldr;
  return rhs.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(n));
}

}  // namespace

void zgs1c(int32_t n, std::span<float> rhs, int32_t ldr, int32_t k, vx::lhs_matrix& lhs, vx::solve_factors& fac,
           const vx::solve_work& work, std::span<float> bcopy, const vx::solve_switches& sw,
           std::span<const float> scale, vx::fstr errmes) {
  constexpr std::string_view name = "ZGS1C";
  if (!room_for(n, rhs, ldr, k, 1, name, errmes)) return;
  // The solve overwrites x, so anything that needs the right-hand side afterwards must have a
  // copy.
  const bool keepb = sw.refine != 0 || sw.resid != 0;
  const auto un = static_cast<std::size_t>(n);
  if ((keepb && bcopy.size() < un) || (sw.scaled != 0 && scale.size() < un)) {
    vx::interr(errmes,
               "E-Array length problem: N=" + vx::itoa(n) + ", B copy " + vx::itoa(static_cast<int64_t>(bcopy.size())) +
                   ", scale factors " + vx::itoa(static_cast<int64_t>(scale.size())),
               name);
    return;
  }
  // The header is changed on a local copy, leaving the caller's lhs as it was.
  vx::lhs_matrix l = lhs;
  if (keepb) l.header = "LIW ";
  float start = 0.0f, now = 0.0f;
  vxcpu(start);
  const float all_start = start;
  vx::ftext label(64);
  for (int32_t i = 1; i <= k + 1; ++i) {
    label = i <= k ? "Subtotal number " + vx::itoa(i) : std::string("Cumulative solution");
    const std::string named(vx::rtrim(label));
    // Reports arithmetic problems still pending from earlier work before this column is touched; a
    // fatal one leaves it unnegated.
    vxaprw("before calculating " + named, " ", errmes);
    if (vx::passup(errmes, name)) return;
    std::span<float> x = column(rhs, n, ldr, k, 1, i);
    for (float& v : x) v = -v;
    // Without a copy, b and x are the same storage.
    std::span<const float> b = x;
    if (keepb) {
      std::copy(x.begin(), x.end(), bcopy.begin());
      b = bcopy.first(un);
    }
    m4828i("zgkx", n, l, fac, b, x, work, label.view(), sw.refine, sw.ma48, errmes);
    if (vx::passup(errmes, name)) return;
    vxcpu(now);
    // Separate times are given only for a single column; with K > 0 one total follows the loop.
    if (sw.times != 0 && k == 0) {
      vxto2rb(" [CPU time for MA48C/MA28I is %r seconds.]", "\\x", now - start, 0.0f, errmes);
      if (vx::passup(errmes, name)) return;
    }
    double sumrat = 0.0, maxrat = 0.0;
    if (sw.resid != 0) {
      if (k == 0) vxcpu(start);
      bqrsid(n, l, 1, label.view(), b, x, work.r, work.sums, 1, sumrat, maxrat, errmes);
      if (vx::passup(errmes, name)) return;
      if (sw.times != 0 && k == 0) {
        vxcpu(now);
        vxto2rb(" [CPU time for solution accuracy check is %r seconds.]", "\\x", now - start, 0.0f, errmes);
        if (vx::passup(errmes, name)) return;
      }
    }
    if (sw.scaled != 0) {
      // Must follow the residual check above, which pairs the scaled solution with the scaled
      // matrix and b.
      for (int32_t j = 1; j <= n; ++j) at1(x, j) *= at1(scale, j);
      if (sw.resid != 0 && sw.unscaled != 0) {
        bqrsos(n, l, "Cumulative solution", b, x, work.r, work.sums, 1, scale, scale, sumrat, maxrat, errmes);
        if (vx::passup(errmes, name)) return;
      }
    }
    vxaprw("while calculating " + named, " ", errmes);
    if (vx::passup(errmes, name)) return;
  }
  if (sw.times != 0 && k > 0) {
    vxcpu(now);
    vxto2rb(" [CPU time for solving all RH sides is %r seconds.]", "\\x", now - all_start, 0.0f, errmes);
    vx::passup(errmes, name);
  }
}

void zgs3c(int32_t n, std::span<float> rhs, int32_t ldr, int32_t k, int32_t ngroups, int32_t ctl1, int32_t ctl2,
           vx::lhs_matrix& lhs, vx::solve_factors& fac, const vx::solve_work& work, std::span<float> bcopy,
           const vx::solve_switches& sw, std::span<const float> scale, vx::fstr errmes) {
  constexpr std::string_view name = "ZGS3C";
  const bool more = ctl1 == 1 && ctl2 == 1 && ngroups > 1;
  // At most 3, which also keeps the index into obtained in range: NGROUPS=5 gives 3, and CTL2=2
  // gives 1.
  const int32_t groups = !more ? 1 : ngroups >= 3 ? 3 : 2;
  // Room for all groups is checked first, so a short array fails before group 1 is altered.
  if (!room_for(n, rhs, ldr, k, groups, name, errmes)) return;
  // zgs1c checks this too, but the scaling below reads scale before that call.
  if (sw.scaled != 0 && scale.size() < static_cast<std::size_t>(n)) {
    vx::interr(
        errmes,
        "E-Array length problem: N=" + vx::itoa(n) + ", scale factors " + vx::itoa(static_cast<int64_t>(scale.size())),
        name);
    return;
  }
  constexpr std::string_view obtained[4] = {"", " (Cumulative solution obtained.)",
                                            " (Second cumulative solution obtained.)",
                                            " (Third cumulative solution obtained.)"};
  const std::size_t group_len = static_cast<std::size_t>(k + 1) * static_cast<std::size_t>(ldr);
  for (int32_t g = 1; g <= groups; ++g) {
    // With S the factors and SAS the factorised matrix, this forms Sb; zgs1c solves SASy = -Sb and
    // multiplies by S again, giving x = Sy with Ax = -b.
    if (sw.scaled != 0)
      for (int32_t c = 1; c <= k + 1; ++c) {
        std::span<float> col = column(rhs, n, ldr, k, g, c);
        for (int32_t j = 1; j <= n; ++j) at1(col, j) *= at1(scale, j);
      }
    // Runs to the end of rhs rather than for group_len values, since the last group may stop after
    // N values of its final column.
    std::span<float> group = rhs.subspan((g - 1) * group_len);
    zgs1c(n, group, ldr, k, lhs, fac, work, bcopy, sw, scale, errmes);
    if (vx::passup(errmes, name)) return;
    vxto(obtained[g], errmes);
    if (vx::passup(errmes, name)) return;
  }
}
