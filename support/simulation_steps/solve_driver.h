// The solve of the right-hand sides of a step once the left-hand side has
// been factorised: zgs1c solves the columns of one group (the subtotals and
// the cumulative solution) one after the other, zgs3c scales and solves up
// to three such groups.
#pragma once

#include <cstdint>
#include <span>

#include "run_frame/fixed_text.h"
#include "simulation_steps/refinement.h"
#include "simulation_steps/residual_checks.h"

namespace vx {

// What the caller asks of the solves: the MA48 form (else the MA28 form),
// iterative refinement, the residual check with its reports, processor-time
// reports, a problem solved in scaled form, and the check of the unscaled
// problem as well.
struct solve_switches {
  int32_t ma48 = 0, refine = 0, resid = 0, times = 0, scaled = 0, unscaled = 0;
};

}  // namespace vx

// Solves the K + 1 columns of RHS (N values each, column c from position
// (c - 1) LDR + 1): columns 1 to K the subtotals ("Subtotal number c"),
// column K + 1 the cumulative solution ("Cumulative solution").  Each
// column is negated and solved in place (m4828i with the caller code
// "zgkx"); with refinement or the residual check its copy in BCOPY is the
// right-hand side and the LHS work file's header is "LIW ".  Scaled: each
// solution element is multiplied by its factor in SCALE.  Arithmetic
// problems are checked before and after each column.  Trace "ZGS1C".
void zgs1c(int32_t n, std::span<float> rhs, int32_t ldr, int32_t k, vx::lhs_matrix& lhs, vx::solve_factors& fac,
           const vx::solve_work& work, std::span<float> bcopy, const vx::solve_switches& sw,
           std::span<const float> scale, vx::fstr errmes);

// Scales (when the problem was scaled: every row by its factor in SCALE)
// and solves the first group of K + 1 columns in RHS, then the second and
// the third group (stored after it, K + 1 columns of LDR values each) when
// CTL1 and CTL2 are both 1 and NGROUPS is above 1, or at least 3.  Each
// group solved is reported as obtained.  Trace "ZGS3C".
void zgs3c(int32_t n, std::span<float> rhs, int32_t ldr, int32_t k, int32_t ngroups, int32_t ctl1, int32_t ctl2,
           vx::lhs_matrix& lhs, vx::solve_factors& fac, const vx::solve_work& work, std::span<float> bcopy,
           const vx::solve_switches& sw, std::span<const float> scale, vx::fstr errmes);
