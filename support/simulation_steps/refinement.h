// The solve of one right-hand side with the LU factors of the left-hand
// side, improved by iterative refinement against the unfactorised matrix,
// with warnings about solution elements that changed so much during the
// refinement that they may not be accurate (m4828i); and the name of the
// variable and component at a position of the solution (eqdvlh).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "simulation_steps/residual_checks.h"
#include "simulation_steps/sparse_lu.h"

namespace vx {

// The factors and what the solves need beside them.  MA28 form: the two
// lengths of the caller's factor arrays (the smaller is the one passed to
// the solve).  MA48 form: the transposed flag and INFO.
struct solve_factors {
  sparse_factors* f = nullptr;
  int32_t len1 = 0, len2 = 0;
  int32_t trans = 0;
  sparse_info* info = nullptr;
};

// Work arrays of the solve, N values each: the residual and correction R,
// the solve's own work array W, the refined solution being built XW, the
// right-hand side handed to the MA48-form solve RHS48, and the sums of the
// residual checks.
struct solve_work {
  std::span<float> r, w, xw, rhs48;
  residual_work sums;
};

}  // namespace vx

// Solves A x = B into X with the factors (MA48 form when MA48 is set, else
// MA28 form), then, with REFINE and MAXIT of ma28ctl above 0, refines X by
// iterative refinement with the residuals of LHS (bqrsid).  NOITER of
// ma28ctl counts the accepted refinement steps, ERRMAX holds the largest
// correction of the last step.  Unless CALLER is "bq", kxinc5's
// itrefaccwarnvalues keeps the largest |x| of each position and the
// positions that changed too much are warned about under LABEL ("W-Iterative
// refinement accuracy warnings" in ERRMES).  B may be X itself when no
// refinement is done.  Debug flags 7, 10, 29, 42, 77, 228, 229, 231.  Every
// array must hold N values.  Trace "M4828I".
void m4828i(std::string_view caller, int32_t n, vx::lhs_matrix& lhs, vx::solve_factors& fac, std::span<const float> b,
            std::span<float> x, const vx::solve_work& work, std::string_view label, int32_t refine, int32_t ma48,
            vx::fstr errmes);

// The text naming position POS of the solution: the unknowns are the
// endogenous components of the NV condensed variables in order (names
// NAMES, read on NAMELEN characters; component counts NCOMP; endogenous
// counts NEND; the endogenous component numbers of the partly endogenous
// variables in ENDLST, in variable order).  When USESETS, ELEMENTS and
// LABELS are all set, the labelled component from vxcta2 (argument counts
// NARG, argument sets ARGSETS, the set tables); otherwise
//     Variable "v", component number 3
// A position past all variables is "E-variable number not found".  Trace
// "EQDVLH".
void eqdvlh(int32_t pos, int32_t dimv, int32_t nv, const vx::TextArr& names, int32_t namelen,
            std::span<const int32_t> ncomp, std::span<const int32_t> nend, std::span<const int32_t> endlst,
            int32_t usesets, int32_t elements, int32_t labels, std::span<const int32_t> narg,
            std::span<const int32_t> argsets, const vx::TextArr& stelst, const vx::Arr1<int32_t>& ssz,
            const vx::Arr1<int32_t>& elad, const vx::TextArr& stel, vx::fstr out, int32_t& outlen, vx::fstr errmes);
