#include "simulation_steps/solve_driver.h"

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "simulation_steps/solve_fixture.h"
#include "vxtest.h"

namespace {

using solvetest::matrix;
using solvetest::work_arrays;

// A 3 x 3 system with two subtotals: groups of three columns, stored with a
// leading dimension of 4 (the fourth value of each column is not touched).
class solve_driver : public vxtest::fresh {
 protected:
  void SetUp() override {
    vxtest::fresh::SetUp();
    auto& k1 = kxinc1::st;
    k1.numcvc = 1;
    k1.cvcnam.allocate(1, 15);
    k1.cvcnam(1).set("x");
    k1.cvctp.allocate(1, 1);
    k1.cvctp(1).set("c");
    k1.cvcncp.allocate(1, 3);
    k1.endcmp.allocate(1, 3);
    k1.cvcnin.allocate(1, 0);
    k1.cvcstn.allocate(1, 0);
    kxinc5::st.itrefaccwarnvalues.allocate(3);
  }
  // Three groups of right-hand sides: column c of group g is (g, c, 1) times
  // a different vector each, and 99 at the unused fourth place.
  static std::vector<float> groups() {
    std::vector<float> rhs;
    for (int32_t g = 1; g <= 3; ++g)
      for (int32_t c = 1; c <= 3; ++c) {
        rhs.push_back(float(g));
        rhs.push_back(float(c) * 0.5f);
        rhs.push_back(float(g + c));
        rhs.push_back(99.0f);
      }
    return rhs;
  }
  // Solves the groups of RHS with factors of FACTORED and the residuals of
  // M (MA28 form).
  void run(matrix& m, const matrix& factored, std::vector<float>& rhs, vx::solve_switches sw, int32_t k,
           int32_t ngroups, int32_t ctl1, int32_t ctl2, const std::vector<float>& scale = {}) {
    vx::sparse_factors f;
    solvetest::factorise(factored, f);
    work_arrays w(3);
    std::vector<float> bcopy(3);
    vx::lhs_matrix l = m.memory();
    vx::solve_factors fac{&f, 1000, 1000, 0, &info};
    zgs3c(3, rhs, 4, k, ngroups, ctl1, ctl2, l, fac, w.solve(), bcopy, sw, scale, e);
  }
  int32_t count(const std::string& text) const {
    int32_t c = 0;
    for (std::size_t p = out().find(text); p != std::string::npos; p = out().find(text, p + 1)) ++c;
    return c;
  }
  // Does column (g, c) of SOLVED hold the solution of A x = -b for column
  // (g, c) of the original groups?
  static void expect_solution(const matrix& m, const std::vector<float>& solved, int32_t g, int32_t c) {
    const std::vector<float> all = groups();
    const std::size_t at = std::size_t(((g - 1) * 3 + (c - 1)) * 4);
    const std::vector<float> x(solved.begin() + long(at), solved.begin() + long(at) + 3);
    const std::vector<double> ax = m.times(x);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(ax[i], -all[at + i], 1e-5) << "group " << g << " column " << c;
    EXPECT_EQ(solved[at + 3], 99.0f);
  }
  vx::sparse_info info;
};

TEST_F(solve_driver, EveryColumnSolvesWithItsRightHandSideNegated) {
  matrix m = solvetest::three();
  struct row {
    int32_t ngroups, ctl1, ctl2, solved;
  };
  const std::vector<row> rows{{1, 1, 1, 1}, {2, 1, 1, 2}, {3, 1, 1, 3}, {5, 1, 1, 3},
                              {3, 0, 1, 1}, {3, 1, 2, 1}, {2, 1, 0, 1}};
  for (const row& c : rows) {
    SCOPED_TRACE(std::to_string(c.ngroups) + " " + std::to_string(c.ctl1) + " " + std::to_string(c.ctl2));
    clean();
    std::vector<float> rhs = groups();
    // Scale factors given but the problem not scaled: nothing is multiplied.
    run(m, m, rhs, {}, 2, c.ngroups, c.ctl1, c.ctl2, {2.0f, 2.0f, 2.0f});
    EXPECT_EQ(err(), "");
    for (int32_t g = 1; g <= 3; ++g)
      for (int32_t col = 1; col <= 3; ++col) {
        if (g <= c.solved) {
          expect_solution(m, rhs, g, col);
        } else {
          const std::size_t at = std::size_t(((g - 1) * 3 + (col - 1)) * 4);
          const std::vector<float> all = groups();
          EXPECT_EQ(std::vector<float>(rhs.begin() + long(at), rhs.begin() + long(at) + 4),
                    std::vector<float>(all.begin() + long(at), all.begin() + long(at) + 4));
        }
      }
    EXPECT_EQ(count(" (Cumulative solution obtained.)"), 1);
    EXPECT_EQ(count(" (Second cumulative solution obtained.)"), c.solved >= 2 ? 1 : 0);
    EXPECT_EQ(count(" (Third cumulative solution obtained.)"), c.solved >= 3 ? 1 : 0);
  }
}

TEST_F(solve_driver, ScaledProblem) {
  // The factors are those of S A S; the right-hand sides are scaled by S
  // before the solve and the solutions after it, which gives the solution
  // of the original problem.  With the unscaled check, its report is headed
  // by the line on the original problem and follows every column.
  matrix m = solvetest::three();
  const std::vector<float> s{2.0f, 0.5f, 4.0f};
  matrix scaled = m;
  for (std::size_t k = 0; k < scaled.a.size(); ++k)
    scaled.a[k] *= s[std::size_t(m.irn[k] - 1)] * s[std::size_t(m.icn[k] - 1)];
  std::vector<float> rhs = groups();
  vx::solve_switches sw;
  sw.scaled = 1;
  run(scaled, scaled, rhs, sw, 2, 2, 1, 1, s);
  EXPECT_EQ(err(), "");
  for (int32_t g = 1; g <= 2; ++g)
    for (int32_t c = 1; c <= 3; ++c) expect_solution(m, rhs, g, c);
  EXPECT_FALSE(printed("Above relates"));

  clean();
  rhs = groups();
  sw.resid = sw.unscaled = 1;
  run(scaled, scaled, rhs, sw, 2, 1, 1, 1, s);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(count("\n  [Above relates to scaled problem, below to original.]\n"), 3);
  EXPECT_EQ(count(" Number of residual ratios is 3."), 6);
}

TEST_F(solve_driver, LabelsInTheReportsOfEachColumn) {
  // Residuals of another matrix than the one factorised: every column has
  // equations that are not satisfied, reported under its label; the
  // unscaled check names the cumulative solution whatever the column.
  matrix m = solvetest::three();
  matrix other = m;
  for (float& a : other.a) a *= 2.0f;
  std::vector<float> rhs = groups();
  vx::solve_switches sw;
  sw.resid = 1;
  run(other, m, rhs, sw, 2, 1, 1, 1);
  EXPECT_EQ(err(), "W-One equation is not satisfied very accurately");
  const std::string o = out();
  const std::size_t s1 = o.find("\n  Subtotal number 1\n"), s2 = o.find("\n  Subtotal number 2\n"),
                    cum = o.find("\n  Cumulative solution\n");
  ASSERT_NE(s1, std::string::npos);
  ASSERT_NE(s2, std::string::npos);
  ASSERT_NE(cum, std::string::npos);
  EXPECT_LT(s1, s2);
  EXPECT_LT(s2, cum);

  clean();
  rhs = groups();
  sw.scaled = sw.unscaled = 1;
  run(other, m, rhs, sw, 0, 1, 1, 1, {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(count("\n  Cumulative solution\n"), 2);

  clean();
  rhs = groups();
  run(other, m, rhs, sw, 2, 1, 1, 1, {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(count("\n  Subtotal number 1\n"), 1);
  EXPECT_EQ(count("\n  Cumulative solution\n"), 4);
}

TEST_F(solve_driver, ProcessorTimeLines) {
  matrix m = solvetest::three();
  vx::solve_switches sw;
  sw.times = sw.resid = 1;
  std::vector<float> rhs = groups();
  run(m, m, rhs, sw, 0, 1, 1, 1);
  EXPECT_EQ(count(" [CPU time for MA48C/MA28I is "), 1);
  EXPECT_EQ(count(" [CPU time for solution accuracy check is "), 1);
  EXPECT_EQ(count("[CPU time for solving all RH sides"), 0);

  clean();
  rhs = groups();
  run(m, m, rhs, sw, 2, 1, 1, 1);
  EXPECT_EQ(count("[CPU time for MA48C/MA28I"), 0);
  EXPECT_EQ(count("[CPU time for solution accuracy check"), 0);
  EXPECT_EQ(count(" [CPU time for solving all RH sides is "), 1);

  clean();
  rhs = groups();
  sw.times = 0;
  run(m, m, rhs, sw, 0, 1, 1, 1);
  EXPECT_EQ(count("CPU time"), 0);
}

TEST_F(solve_driver, ArithmeticProblemsNameTheColumn) {
  matrix m = solvetest::three();
  vxbas1::st.arithmeticproblemfatal = 0;
  std::vector<float> rhs = groups();
  std::feraiseexcept(FE_DIVBYZERO);
  run(m, m, rhs, {}, 2, 1, 1, 1);
  EXPECT_TRUE(printed("before calculating Subtotal number 1"));
  EXPECT_EQ(err(), "W-Arithmetic problem -  division by zero");

  // Fatal: the solve stops with the trace of both routines.
  clean();
  vxbas1::st.arithmeticproblemfatal = 1;
  rhs = groups();
  std::feraiseexcept(FE_OVERFLOW);
  run(m, m, rhs, {}, 0, 1, 1, 1);
  EXPECT_TRUE(printed("before calculating Cumulative solution"));
  EXPECT_EQ(err().substr(0, 22), "E-Arithmetic problem -");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGS1C)\n   (ERROR RETURN FROM ROUTINE: ZGS3C)"));
  EXPECT_EQ(rhs, groups());
}

TEST_F(solve_driver, ShortArraysAreInternalErrors) {
  matrix m = solvetest::three();
  std::vector<float> rhs = groups();
  rhs.resize(4 * 3 * 2 + 2);  // two groups and part of a column
  run(m, m, rhs, {}, 2, 3, 1, 1);
  EXPECT_EQ(err(), "E-RHS length problem: N=3, K=2, LDR=4, need 35, have 26");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  clean();
  rhs = groups();
  vx::solve_switches sw;
  sw.scaled = 1;
  run(m, m, rhs, sw, 2, 1, 1, 1, {1.0f, 1.0f});
  EXPECT_EQ(err(), "E-Array length problem: N=3, scale factors 2");
  EXPECT_EQ(rhs, groups());
}

}  // namespace
