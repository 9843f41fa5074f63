// Small linear systems for the tests of the solve chain: a matrix as
// triplets, the work arrays of the solves and the residual checks, and the
// view of the matrix that the residual checks read from memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run_frame/fixed_text.h"
#include "simulation_steps/refinement.h"
#include "simulation_steps/residual_checks.h"
#include "simulation_steps/sparse_lu.h"
#include "vxtest.h"

namespace solvetest {

// A square matrix of N rows as triplets (row, column, value).
struct matrix {
  int32_t n = 0;
  std::vector<int32_t> irn, icn;
  std::vector<float> a;

  void add(int32_t i, int32_t j, float v) {
    irn.push_back(i);
    icn.push_back(j);
    a.push_back(v);
  }
  int32_t ne() const { return static_cast<int32_t>(a.size()); }
  // The entries as the residual checks read them from memory.
  vx::lhs_matrix memory() {
    vx::lhs_matrix l;
    l.count = ne();
    l.a = a;
    l.irn = irn;
    l.icn = icn;
    return l;
  }
  // The product A x in double precision.
  std::vector<double> times(const std::vector<float>& x) const {
    std::vector<double> y(static_cast<std::size_t>(n), 0.0);
    for (std::size_t k = 0; k < a.size(); ++k)
      y[static_cast<std::size_t>(irn[k] - 1)] += double(a[k]) * double(x[static_cast<std::size_t>(icn[k] - 1)]);
    return y;
  }
};

// A diagonal matrix.
inline matrix diagonal(const std::vector<float>& d) {
  matrix m;
  m.n = static_cast<int32_t>(d.size());
  for (int32_t i = 1; i <= m.n; ++i) m.add(i, i, d[static_cast<std::size_t>(i - 1)]);
  return m;
}

// A nonsymmetric 3 x 3 matrix without a simple structure.
inline matrix three() {
  matrix m;
  m.n = 3;
  const float v[3][3] = {{4.0f, -1.0f, 0.5f}, {0.3f, 3.0f, -1.2f}, {-0.7f, 0.2f, 5.0f}};
  for (int32_t i = 1; i <= 3; ++i)
    for (int32_t j = 1; j <= 3; ++j) m.add(i, j, v[i - 1][j - 1]);
  return m;
}

// The work arrays of the solve and the residual checks, N values each.
struct work_arrays {
  explicit work_arrays(int32_t n)
      : rowsum(std::size_t(n)),
        abssum(std::size_t(n)),
        xmax(std::size_t(n)),
        r(std::size_t(n)),
        w(std::size_t(n)),
        xw(std::size_t(n)),
        rhs48(std::size_t(n)) {}
  std::vector<double> rowsum;
  std::vector<float> abssum, xmax, r, w, xw, rhs48;
  vx::residual_work sums() { return {rowsum, abssum, xmax, {}}; }
  vx::solve_work solve() { return {r, w, xw, rhs48, sums()}; }
};

// Factorises M in the MA28 form (or, with ma48, the MA48 form) into F;
// fails the test when it cannot.
inline void factorise(const matrix& m, vx::sparse_factors& f, bool ma48 = false) {
  if (ma48) {
    vx::sparse_info info;
    ma48a(m.n, m.ne(), m.irn, m.icn, m.a, 10000, f, info);
    ASSERT_EQ(info(1), 0);
  } else {
    int32_t iflag = 0, minicn = 0, minirn = 0;
    ma28a(m.n, m.ne(), m.irn, m.icn, m.a, 10000, 10000, f, iflag, minicn, minirn);
    ASSERT_EQ(iflag, 0);
  }
}

}  // namespace solvetest
