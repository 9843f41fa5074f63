// Residual checks of a linear solution: how well a solution X of A x = B
// satisfies each equation.  bqrsid forms the residuals B - A X and the
// residual ratios (a residual relative to the size of the equation's
// terms); with reports it warns about equations that are not satisfied
// accurately and prints a summary.  bqrsos repeats the check on the
// unscaled problem.  vxeqn1 names an equation for the messages.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"
#include "simulation_steps/sparse_lu.h"

namespace bqwens {
// Words:
//   1 nbadeq: the number of equations reported as not satisfied accurately over
//     the whole simulation.
struct state {
  vx::FixArr1<int32_t, 1> w;
  int32_t& nbadeq() { return w(1); }
};
inline vx::module_state<state> st{"bqwens"};
inline void reset() { st.reset(); }
}  // namespace bqwens

namespace vx {

// The unfactorised left-hand-side matrix as the residual checks read it,
// from the first of these that applies:
//   ma48       the entries kept beside the MA48-form factors (`factors`),
//              of the transposed matrix when `trans` is set;
//   fromfile   the LHS work file open on `unit`, rewound first: without
//              `posathead`, `count` records of (value, row, column); with
//              it, after the record whose lead field is `header`, a record
//              (lead field, number of entries) and one record (lead field,
//              value, row, column) per entry.  The entries are read into
//              `a`, `irn` and `icn` from position 1;
//   memory     `count` entries of `a`, `irn` and `icn` from position `start`.
struct lhs_matrix {
  int32_t start = 1, count = 0;
  std::span<float> a;
  std::span<int32_t> irn, icn;
  int32_t fromfile = 0, unit = 0, posathead = 0;
  std::string_view header = "    ";
  int32_t ma48 = 0, trans = 0;
  const sparse_factors* factors = nullptr;
};

// Work arrays of the residual checks, N values each: row sums (double),
// sums of the absolute values of the row's terms, largest solution value
// of the row.  NAME names equation ROW for the reports (the name and its
// length); empty, the checks ask vxeqn1, which names none in this system.
// A test puts a namer here to see the names in the reports.
struct residual_work {
  std::span<double> rowsum;
  std::span<float> abssum, xmax;
  std::function<void(int32_t row, fstr name, int32_t& length)> name;
};

}  // namespace vx

// The residuals R = B - A X of the N equations and the residual ratios
// SumResidRat and MaxResidRat.  With REPORTS: the warnings about equations
// not satisfied accurately (headed by LABEL), counted in bqwens and in the
// run's warnings ("W-One equation is not satisfied very accurately" in
// ERRMES), the debug lines of flags 99, 225 and 226, the whole-simulation
// maxima of zgbas1, and with SUMMARY the summary lines.  Every array must
// hold N values.  Trace "BQRSID".
void bqrsid(int32_t n, vx::lhs_matrix& lhs, int32_t reports, std::string_view label, std::span<const float> b,
            std::span<const float> x, std::span<float> r, const vx::residual_work& work, int32_t summary,
            double& sumresidrat, double& maxresidrat, vx::fstr errmes);

// The check of the unscaled problem when the system was solved scaled by
// the row factors RSCAL and the column factors CSCAL: every entry divided
// by the factors of its row and column and every B(i) by that of its row,
// then bqrsid with reports (and the summary when SUMMARY is set).  The
// entries and B are left as they were: the unscaled values are formed as
// they are read, so nothing has to be scaled back.  Trace "BQRSOS".
void bqrsos(int32_t n, vx::lhs_matrix& lhs, std::string_view label, std::span<const float> b, std::span<const float> x,
            std::span<float> r, const vx::residual_work& work, int32_t summary, std::span<const float> rscal,
            std::span<const float> cscal, double& sumresidrat, double& maxresidrat, vx::fstr errmes);

// The name of equation ROW when the system can name equations; in this
// system it cannot, and returns without setting NAME or LENGTH (callers
// blank the name and set its length to 0 first).
void vxeqn1(int32_t row, vx::fstr name, int32_t& length, vx::fstr errmes);
