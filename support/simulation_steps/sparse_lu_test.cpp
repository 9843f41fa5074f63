#include "simulation_steps/sparse_lu.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fault_loop.h"
#include "simulation_steps/factor_messages.h"
#include "vxtest.h"

// LAPACK's dense solve (liblapack-dev), the reference for the solutions.
extern "C" void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b, const int* ldb,
                       int* info);

namespace {

namespace flag = vx::sparse_flag;

// A square system as triplets, with its right-hand side.
struct sys {
  std::string name;
  int32_t n;
  std::vector<int32_t> irn, jcn;
  std::vector<float> a;
  std::vector<float> b;
  int32_t ne() const { return static_cast<int32_t>(a.size()); }
  // The dense matrix (transposed on request), column by column, duplicates
  // summed.
  std::vector<double> dense(bool trans) const {
    std::vector<double> m(static_cast<std::size_t>(n * n), 0.0);
    for (std::size_t k = 0; k < a.size(); ++k) {
      const int32_t i = (trans ? jcn[k] : irn[k]) - 1, j = (trans ? irn[k] : jcn[k]) - 1;
      m[static_cast<std::size_t>(j * n + i)] += a[k];
    }
    return m;
  }
};

// Builds a system from a dense matrix given row by row (zeros left out) and
// the solution that fixes its right-hand side.
sys from_rows(std::string name, int32_t n, const std::vector<float>& rows, const std::vector<float>& x) {
  sys s{std::move(name), n, {}, {}, {}, std::vector<float>(static_cast<std::size_t>(n), 0.0f)};
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = 1; j <= n; ++j) {
      const float v = rows[static_cast<std::size_t>((i - 1) * n + j - 1)];
      if (v == 0.0f) continue;
      s.irn.push_back(i);
      s.jcn.push_back(j);
      s.a.push_back(v);
      s.b[static_cast<std::size_t>(i - 1)] += v * x[static_cast<std::size_t>(j - 1)];
    }
  return s;
}

std::vector<float> identity(int32_t n) {
  std::vector<float> m(static_cast<std::size_t>(n * n), 0.0f);
  for (int32_t i = 0; i < n; ++i) m[static_cast<std::size_t>(i * n + i)] = 1.0f;
  return m;
}

sys hilbert4() {
  std::vector<float> h;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) h.push_back(1.0f / static_cast<float>(i + j - 1));
  return from_rows("hilbert 4 x 4", 4, h, {1, 1, 1, 1});
}

// The systems of the solve tests and the bound on their relative residual
// and on their distance from LAPACK's solution, in single-precision units
// (2^-24).  The solution of the Hilbert matrix (condition about 1.5e4) is
// given a looser bound on its distance.
struct solve_case {
  sys s;
  double residual_units, distance_units;
};
std::vector<solve_case> solve_cases() {
  return {
      {from_rows("1 x 1", 1, {4}, {0.5f}), 4, 4},
      {from_rows("3 x 3", 3, {2, 1, 0, 1, 3, 1, 0, 1, 4}, {1, 2, 3}), 4, 4},
      // Zeros on the whole diagonal: only a pivoting solve gets through.
      {from_rows("5 x 5 zero diagonal", 5, {0, 2, 0, 0, 1, 3, 0, 1, 0, 0, 0, 0, 0, 4, 0, 0, 1, 0, 0, 5, 0, 0, 2, 1, 0},
                 {1, -1, 2, 0.5f, 3}),
       4, 4},
      {hilbert4(), 4, 64},
  };
}

constexpr double unit = 0x1p-24;

// LAPACK's solution of the system (or the transposed one) in double.
std::vector<double> lapack_solution(const sys& s, bool trans) {
  std::vector<double> m = s.dense(trans), x(s.b.begin(), s.b.end());
  std::vector<int> piv(static_cast<std::size_t>(s.n));
  const int n = s.n, one = 1;
  int info = 0;
  dgesv_(&n, &one, m.data(), &n, piv.data(), x.data(), &n, &info);
  EXPECT_EQ(info, 0) << s.name;
  return x;
}

double norm_inf(const std::vector<double>& v) {
  double m = 0;
  for (double e : v) m = std::max(m, std::fabs(e));
  return m;
}

// ||b - A x|| / (||A|| ||x|| + ||b||), infinity norms, in double.
double relative_residual(const sys& s, bool trans, const std::vector<float>& x) {
  const std::vector<double> m = s.dense(trans);
  std::vector<double> r(s.b.begin(), s.b.end()), xd(x.begin(), x.end()), bd(s.b.begin(), s.b.end());
  double anorm = 0;
  for (int32_t i = 0; i < s.n; ++i) {
    double row = 0;
    for (int32_t j = 0; j < s.n; ++j) {
      const double a = m[static_cast<std::size_t>(j * s.n + i)];
      r[static_cast<std::size_t>(i)] -= a * xd[static_cast<std::size_t>(j)];
      row += std::fabs(a);
    }
    anorm = std::max(anorm, row);
  }
  return norm_inf(r) / (anorm * norm_inf(xd) + norm_inf(bd));
}

double distance(const std::vector<float>& x, const std::vector<double>& ref) {
  std::vector<double> d(ref.size());
  for (std::size_t i = 0; i < ref.size(); ++i) d[i] = x[i] - ref[i];
  return norm_inf(d) / norm_inf(ref);
}

class sparse_lu : public vxtest::fresh {
 protected:
  // Factors of the system in the MA48 form with room enough; INFO(1) 0.
  void factor48(const sys& s, vx::sparse_factors& f) {
    ma48a(s.n, s.ne(), s.irn, s.jcn, s.a, 1000, f, info);
    ASSERT_EQ(info(1), 0) << s.name;
  }
  void factor28(const sys& s, vx::sparse_factors& f) {
    int32_t iflag = 99, minicn = 0, minirn = 0;
    ma28a(s.n, s.ne(), s.irn, s.jcn, s.a, 1000, 1000, f, iflag, minicn, minirn);
    ASSERT_EQ(iflag, 0) << s.name;
  }
  std::vector<float> solve48(const sys& s, vx::sparse_factors& f, int32_t trans, int32_t job) {
    std::vector<float> x(static_cast<std::size_t>(s.n), -7.0f);
    info(1) = 99;
    ma48c(s.n, trans, job, f, s.b, x, info);
    return x;
  }
  vx::sparse_info info;
};

TEST_F(sparse_lu, KnownSystemsAgreeWithLapackInBothFormsAndBothDirections) {
  for (const solve_case& c : solve_cases()) {
    const sys& s = c.s;
    vx::sparse_factors f48, f28;
    factor48(s, f48);
    factor28(s, f28);
    for (int32_t trans = 0; trans <= 1; ++trans) {
      const std::string what = s.name + (trans ? " transposed" : "");
      const std::vector<double> ref = lapack_solution(s, trans != 0);
      const std::vector<float> x48 = solve48(s, f48, trans, 2);
      EXPECT_EQ(info(1), 0) << what;
      std::vector<float> x28 = s.b, w(static_cast<std::size_t>(s.n));
      EXPECT_EQ(ma28c(s.n, f28, 1000, x28, w, trans ? 2 : 1), 0) << what;
      EXPECT_LE(relative_residual(s, trans != 0, x48), c.residual_units * unit) << what;
      EXPECT_LE(distance(x48, ref), c.distance_units * unit) << what;
      EXPECT_EQ(x28, x48) << what;
      // Refinement inside the layer ends at the same solution.
      ma28ctl::st.noiter = -1;
      const std::vector<float> x4 = solve48(s, f48, trans, 4);
      EXPECT_EQ(info(1), 0) << what;
      EXPECT_LE(distance(x4, ref), c.distance_units * unit) << what;
      EXPECT_LE(relative_residual(s, trans != 0, x4), c.residual_units * unit) << what;
      EXPECT_GE(ma28ctl::st.noiter, 0) << what;
      EXPECT_LE(ma28ctl::st.noiter, f48.icntl(9)) << what;
    }
  }
}

TEST_F(sparse_lu, RefinementCountsItsStepsAndReportsNoConvergence) {
  const sys s = hilbert4();
  vx::sparse_factors f;
  factor48(s, f);
  const std::vector<float> x2 = solve48(s, f, 0, 2);
  // The double-precision solve is far below what single precision shows:
  // one correction settles it.
  const std::vector<float> x4 = solve48(s, f, 0, 4);
  EXPECT_EQ(info(1), 0);
  EXPECT_EQ(ma28ctl::st.noiter, 1);
  EXPECT_GT(ma28ctl::st.errmax, 0.0f);
  EXPECT_EQ(x4, x2);
  // Asked for an exact solution within one step: not converged, the last
  // iterate returned.
  f.icntl(9) = 1;
  f.refine_tolerance = 0;
  const std::vector<float> x = solve48(s, f, 0, 4);
  EXPECT_EQ(info(1), -8);
  EXPECT_EQ(ma28ctl::st.noiter, 1);
  EXPECT_LE(distance(x, lapack_solution(s, false)), 64 * unit);
  // MAXIT 0: no refinement, nothing to report.
  f.icntl(9) = 0;
  solve48(s, f, 0, 4);
  EXPECT_EQ(info(1), 0);
  EXPECT_EQ(ma28ctl::st.noiter, 0);
}

TEST_F(sparse_lu, RefactorisationTakesNewValuesOnTheSamePatternOnly) {
  sys s = solve_cases()[2].s;
  vx::sparse_factors f;
  factor48(s, f);
  for (float& v : s.a) v *= 2;  // the solution halves
  ma48b(s.n, s.ne(), s.irn, s.jcn, s.a, 1000, f, info);
  ASSERT_EQ(info(1), 0);
  const std::vector<float> x = solve48(s, f, 0, 2);
  EXPECT_LE(distance(x, lapack_solution(s, false)), 4 * unit);
  EXPECT_FLOAT_EQ(x[0], 0.5f);
  // The same entries in another order, one split into two: the same pattern.
  sys split = s;
  std::reverse(split.irn.begin(), split.irn.end());
  std::reverse(split.jcn.begin(), split.jcn.end());
  std::reverse(split.a.begin(), split.a.end());
  split.a[0] /= 2;
  split.irn.push_back(split.irn[0]);
  split.jcn.push_back(split.jcn[0]);
  split.a.push_back(split.a[0]);
  ma48b(split.n, split.ne(), split.irn, split.jcn, split.a, 1000, f, info);
  EXPECT_EQ(info(1), 0);
  EXPECT_EQ(solve48(s, f, 0, 2), x);
  // Another pattern, another N: refused, the factors kept.
  sys more = s;
  more.irn.push_back(1);
  more.jcn.push_back(1);
  more.a.push_back(1);
  ma48b(more.n, more.ne(), more.irn, more.jcn, more.a, 1000, f, info);
  EXPECT_EQ(info(1), flag::other_pattern);
  ma48b(6, s.ne(), s.irn, s.jcn, s.a, 1000, f, info);
  EXPECT_EQ(info(1), flag::bad_n);
  EXPECT_EQ(solve48(s, f, 0, 2), x);
  // Without factors of the MA48 form there is nothing to refactorise.
  vx::sparse_factors none, f28;
  factor28(s, f28);
  for (vx::sparse_factors* g : {&none, &f28}) {
    ma48b(s.n, s.ne(), s.irn, s.jcn, s.a, 1000, *g, info);
    EXPECT_EQ(info(1), flag::no_factors);
  }
}

TEST_F(sparse_lu, SingularMatricesAreFlaggedWithTheirRankAndLeaveNoFactors) {
  // Column 2 empty; rows 1 and 2 equal.
  const sys empty_col{"empty column", 3, {1, 2, 2, 3}, {1, 1, 3, 3}, {1, 2, 3, 4}, {1, 1, 1}};
  const sys equal_rows = from_rows("equal rows", 3, {1, 2, 3, 1, 2, 3, 7, 8, 10}, {1, 1, 1});
  const sys no_entries{"no entries", 2, {}, {}, {}, {1, 1}};
  struct row {
    const sys* s;
    int32_t info1, info5, info10, iflag;
  };
  for (const row& r : {row{&empty_col, -4, 0, 2, -1}, row{&equal_rows, 2, 2, 3, -2}, row{&no_entries, -4, 0, 0, -1}}) {
    const sys& s = *r.s;
    // Good factors first: a failed factorisation must not leave them usable.
    vx::sparse_factors f48, f28;
    std::vector<float> ones(static_cast<std::size_t>(s.n), 1.0f);
    factor48(from_rows("identity", s.n, identity(s.n), ones), f48);
    factor28(from_rows("identity", s.n, identity(s.n), ones), f28);
    ma48a(s.n, s.ne(), s.irn, s.jcn, s.a, 1000, f48, info);
    EXPECT_EQ(info(1), r.info1) << s.name;
    if (r.info1 == 2) {
      EXPECT_EQ(info(5), r.info5) << s.name;
    }
    EXPECT_EQ(info(10), r.info10) << s.name;
    int32_t iflag = 0, minicn = -1, minirn = -1;
    ma28a(s.n, s.ne(), s.irn, s.jcn, s.a, 1000, 1000, f28, iflag, minicn, minirn);
    EXPECT_EQ(iflag, r.iflag) << s.name;
    // The solves refuse instead of using what a failed factorisation left.
    EXPECT_FALSE(f48.usable());
    EXPECT_FALSE(f28.usable());
    std::vector<float> x(3, -7.0f), w(3);
    ma48c(s.n, 0, 2, f48, s.b, x, info);
    EXPECT_EQ(info(1), flag::no_factors);
    EXPECT_EQ(ma28c(s.n, f28, 1000, x, w, 1), flag::no_factors);
    EXPECT_EQ(x, std::vector<float>(3, -7.0f));
  }
}

// The N x N matrix of ROWS (row by row) with every entry stored, zeros
// included: the pattern is full whatever the values.
sys full_pattern(std::string name, int32_t n, const std::vector<float>& rows) {
  sys s{std::move(name), n, {}, {}, {}, std::vector<float>(static_cast<std::size_t>(n), 1.0f)};
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = 1; j <= n; ++j) {
      s.irn.push_back(i);
      s.jcn.push_back(j);
      s.a.push_back(rows[static_cast<std::size_t>((i - 1) * n + j - 1)]);
    }
  return s;
}

// Matrices of known rank whose pattern is full, so that the library meets a
// zero pivot at the column of zeros (the first, a middle or the last one)
// and stops there: INFO(5) is the rank, not the pivots taken before it.
TEST_F(sparse_lu, TheNumericalRankIsEstimatedPastTheFirstZeroPivot) {
  const std::vector<float> base = {4, 1, 2, 0, 1, 1, 5, 1, 2, 0, 2, 1, 6, 1, 1, 0, 2, 1, 7, 2, 1, 0, 1, 2, 8};
  const auto zero_columns = [&](std::initializer_list<int32_t> cols) {
    std::vector<float> m = base;
    for (int32_t j : cols)
      for (int32_t i = 1; i <= 5; ++i) m[static_cast<std::size_t>((i - 1) * 5 + j - 1)] = 0;
    return m;
  };
  // Column 4 the sum of columns 2 and 3 besides a column of zeros.
  std::vector<float> sum = zero_columns({1});
  for (int32_t i = 1; i <= 5; ++i) {
    const auto k = static_cast<std::size_t>((i - 1) * 5);
    sum[k + 3] = sum[k + 1] + sum[k + 2];
  }
  const struct {
    const char* name;
    std::vector<float> rows;
    int32_t rank;
  } cases[] = {
      {"zero pivot first", zero_columns({1}), 4},
      {"zero pivot in the middle", zero_columns({3}), 4},
      {"zero pivot last", zero_columns({5}), 4},
      {"two columns of zeros", zero_columns({1, 2}), 3},
      {"a column of zeros and a sum of two columns", sum, 3},
  };
  for (const auto& c : cases) {
    const sys s = full_pattern(c.name, 5, c.rows);
    vx::sparse_factors f;
    ma48a(s.n, s.ne(), s.irn, s.jcn, s.a, 1000, f, info);
    EXPECT_EQ(info(1), 2) << c.name;
    EXPECT_EQ(info(5), c.rank) << c.name;
    EXPECT_EQ(info(10), 5) << c.name;
    // The same values again on the pattern of good factors.
    vx::sparse_factors g;
    factor48(full_pattern("base", 5, base), g);
    ma48b(s.n, s.ne(), s.irn, s.jcn, s.a, 1000, g, info);
    EXPECT_EQ(info(1), 2) << c.name;
    EXPECT_EQ(info(5), c.rank) << c.name;
  }
}

TEST_F(sparse_lu, LengthsBelowWhatTheFactorsNeedGiveTheNeededLengths) {
  const sys s = solve_cases()[2].s;
  vx::sparse_factors f;
  factor48(s, f);
  const int32_t need = info(3);
  EXPECT_EQ(info(4), need);
  EXPECT_GE(need, 2 * s.ne());  // the kept entries and at least as many in the factors
  ma48a(s.n, s.ne(), s.irn, s.jcn, s.a, need - 1, f, info);
  EXPECT_EQ(info(1), -3);
  EXPECT_EQ(info(3), need);
  EXPECT_FALSE(f.usable());
  ma48a(s.n, s.ne(), s.irn, s.jcn, s.a, need, f, info);
  ASSERT_EQ(info(1), 0);
  // Refactorising into arrays too short: no factors until the length is
  // enough again.
  ma48b(s.n, s.ne(), s.irn, s.jcn, s.a, need - 1, f, info);
  EXPECT_EQ(info(1), -3);
  EXPECT_EQ(info(4), need);
  EXPECT_FALSE(f.usable());
  solve48(s, f, 0, 2);
  EXPECT_EQ(info(1), flag::no_factors);
  ma48b(s.n, s.ne(), s.irn, s.jcn, s.a, need, f, info);
  EXPECT_EQ(info(1), 0);
  EXPECT_TRUE(f.usable());

  // MA28: LIRN holds the kept entries, LICN the kept entries and the
  // factors.
  struct row {
    int32_t licn, lirn, iflag;
  };
  for (const row& r :
       {row{need - 1, s.ne() - 1, -3}, row{need, s.ne() - 1, -3}, row{need - 1, s.ne(), -5}, row{need, s.ne(), 0}}) {
    vx::sparse_factors g;
    int32_t iflag = 99, minicn = 0, minirn = 0;
    ma28a(s.n, s.ne(), s.irn, s.jcn, s.a, r.licn, r.lirn, g, iflag, minicn, minirn);
    EXPECT_EQ(iflag, r.iflag) << r.licn << " " << r.lirn;
    EXPECT_EQ(minicn, need);
    EXPECT_EQ(minirn, s.ne());
    EXPECT_EQ(g.usable(), r.iflag == 0);
  }
}

TEST_F(sparse_lu, BadCallsAreRefusedAndTouchNothing) {
  const sys s = solve_cases()[1].s;
  vx::sparse_factors f, f28;
  factor48(s, f);
  factor28(s, f28);
  const std::vector<float> x0 = solve48(s, f, 0, 2);
  const std::vector<int32_t> out{1, 4, 3};  // row 4 of a 3 x 3
  const std::vector<int32_t> zero{1, 0, 3};
  struct row {
    std::string what;
    int32_t n, ne;
    std::vector<int32_t> irn, jcn;
    std::vector<float> a;
    int32_t la, expected;
  };
  const std::vector<float> a3{1, 2, 3};
  const std::vector<row> rows{
      {"N 0", 0, 3, {1, 2, 3}, {1, 2, 3}, a3, 100, flag::bad_n},
      {"NE negative", 3, -1, {1, 2, 3}, {1, 2, 3}, a3, 100, flag::bad_count},
      {"NE beyond the values", 3, 4, {1, 2, 3, 1}, {1, 2, 3, 1}, a3, 100, flag::bad_count},
      {"NE beyond the rows", 3, 3, {1, 2}, {1, 2, 3}, a3, 100, flag::bad_count},
      {"LA negative", 3, 3, {1, 2, 3}, {1, 2, 3}, a3, -1, flag::bad_count},
      {"row outside", 3, 3, out, {1, 2, 3}, a3, 100, flag::bad_index},
      {"column 0", 3, 3, {1, 2, 3}, zero, a3, 100, flag::bad_index},
  };
  for (const row& r : rows) {
    info.fill(55);
    ma48a(r.n, r.ne, r.irn, r.jcn, r.a, r.la, f, info);
    EXPECT_EQ(info(1), r.expected) << r.what;
    EXPECT_EQ(info(2), 55) << r.what;
    int32_t iflag = 0, minicn = 55, minirn = 55;
    ma28a(r.n, r.ne, r.irn, r.jcn, r.a, r.la, r.la, f28, iflag, minicn, minirn);
    EXPECT_EQ(iflag, r.expected) << r.what;
    EXPECT_EQ(minicn + minirn, 110) << r.what;
  }
  // The factors made before are still there.
  EXPECT_EQ(solve48(s, f, 0, 2), x0);

  // The solves: another N, a JOB not known, arrays shorter than N, factors
  // of the other form, a negative MAXIT.
  std::vector<float> x(3, -7.0f), shortx(2, -7.0f), w(3);
  const std::vector<float> b = s.b;
  struct solve_row {
    std::string what;
    int32_t n, job;
    vx::sparse_factors* g;
    std::vector<float>* x;
    int32_t expected;
  };
  for (const solve_row& r :
       {solve_row{"N 2", 2, 2, &f, &x, flag::bad_n}, solve_row{"N 0", 0, 2, &f, &x, flag::bad_n},
        solve_row{"JOB 3", 3, 3, &f, &x, flag::bad_count}, solve_row{"X short", 3, 2, &f, &shortx, flag::bad_count},
        solve_row{"MA28 factors", 3, 2, &f28, &x, flag::no_factors}}) {
    info(1) = 0;
    ma48c(r.n, 0, r.job, *r.g, b, *r.x, info);
    EXPECT_EQ(info(1), r.expected) << r.what;
  }
  f.icntl(9) = -1;
  ma48c(3, 0, 4, f, b, x, info);
  EXPECT_EQ(info(1), flag::bad_count);
  ma48c(3, 0, 2, f, std::span<const float>(b).first(2), x, info);
  EXPECT_EQ(info(1), flag::bad_count);
  EXPECT_EQ(x, std::vector<float>(3, -7.0f));
  EXPECT_EQ(ma28c(4, f28, 1000, x, w, 1), flag::bad_n);
  EXPECT_EQ(ma28c(3, f28, -1, x, w, 1), flag::bad_count);
  EXPECT_EQ(ma28c(3, f28, 1000, x, shortx, 1), flag::bad_count);
  EXPECT_EQ(ma28c(3, f28, 1000, shortx, w, 1), flag::bad_count);
  EXPECT_EQ(ma28c(3, f, 1000, x, w, 1), flag::no_factors);
  EXPECT_EQ(x, std::vector<float>(3, -7.0f));
}

TEST_F(sparse_lu, KeptEntriesStandInColumnOrderWithDuplicatesSummed) {
  // [[1 0 2] [0 0 3] [4 5 0]] with 2 given as 0.5 + 1.5 and the entries in
  // no order.
  const sys s{"kept", 3, {3, 1, 2, 1, 3, 1}, {2, 3, 3, 1, 1, 3}, {5, 0.5f, 3, 1, 4, 1.5f}, {1, 1, 1}};
  vx::sparse_factors f;
  EXPECT_EQ(f.kept(false).n, 0);
  factor48(s, f);
  struct entry {
    int32_t col, index;
    float value;
    bool operator==(const entry&) const = default;
  };
  const auto listed = [](const vx::kept_view& v) {
    std::vector<entry> e;
    for (int32_t j = 1; j <= v.n; ++j)
      for (int32_t k = vx::at1(v.start, j); k < vx::at1(v.start, j + 1); ++k)
        e.push_back({j, vx::at1(v.index, k), vx::at1(v.value, k)});
    EXPECT_EQ(static_cast<std::size_t>(vx::at1(v.start, v.n + 1) - 1), v.index.size());
    return e;
  };
  const std::vector<entry> by_col{{1, 1, 1}, {1, 3, 4}, {2, 3, 5}, {3, 1, 2}, {3, 2, 3}};
  const std::vector<entry> by_row{{1, 1, 1}, {1, 3, 2}, {2, 3, 3}, {3, 1, 4}, {3, 2, 5}};
  EXPECT_EQ(listed(f.kept(false)), by_col);
  EXPECT_EQ(listed(f.kept(true)), by_row);
  // New values replace the kept ones.
  sys twice = s;
  for (float& v : twice.a) v *= 2;
  ma48b(3, twice.ne(), twice.irn, twice.jcn, twice.a, 1000, f, info);
  ASSERT_EQ(info(1), 0);
  std::vector<entry> doubled = by_row;
  for (entry& e : doubled) e.value *= 2;
  EXPECT_EQ(listed(f.kept(true)), doubled);
}

// The layer's flags reach the user through bqiflg.
TEST_F(sparse_lu, AnIndexOutsideTheMatrixIsReportedAsAProblemOfTheRoutine) {
  const sys s{"outside", 2, {1, 3}, {1, 2}, {1, 1}, {1, 1}};
  vx::sparse_factors f;
  ma48a(s.n, s.ne(), s.irn, s.jcn, s.a, 100, f, info);
  bqiflg("zg", "ma48a", 0, info, "1", 100, "MMNZ", 100, "MMNZ1", 0, 0, e);
  EXPECT_EQ(err(), "E--Problem detected in MA48A/MA48B");
  EXPECT_TRUE(printed("After call to MA48A, INFO(1) = " + std::to_string(flag::bad_index) + "."));
  clean();
  int32_t iflag = 0, minicn = 0, minirn = 0;
  ma28a(s.n, s.ne(), s.irn, s.jcn, s.a, 100, 100, f, iflag, minicn, minirn);
  bqiflg("zg", "ma28a", iflag, info, "1", 100, "MMNZ", 100, "MMNZ1", 0, 0, e);
  EXPECT_EQ(err(), "E--Problem detected in MA28A");
}

// Memory refused at any allocation of the layer: a refusal flag and no
// usable factors, or the right solution; never a crash or a leak.
TEST_F(sparse_lu, MemoryRefusedAnywhereGivesAFlagNeverBrokenFactors) {
  const sys s = solve_cases()[2].s;
  const std::vector<double> ref = lapack_solution(s, false);
  vxtest::each_fault_point(
      false,
      [&] {
        vx::sparse_factors f;
        ma48a(s.n, s.ne(), s.irn, s.jcn, s.a, 1000, f, info);
        const int32_t first = info(1);
        if (first == 0) ma48b(s.n, s.ne(), s.irn, s.jcn, s.a, 1000, f, info);
        EXPECT_TRUE(info(1) == 0 || info(1) == flag::library_failed) << first << " " << info(1);
        EXPECT_EQ(f.usable(), info(1) == 0);
        if (!f.usable()) return;
        const std::vector<float> x = solve48(s, f, 0, 4);
        EXPECT_EQ(info(1), 0);
        EXPECT_LE(distance(x, ref), 4 * unit);
      },
      [](int64_t, bool) {});
}

}  // namespace
