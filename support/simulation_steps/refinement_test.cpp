#include "simulation_steps/refinement.h"

#include <cmath>
#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"
#include "simulation_steps/solve_fixture.h"
#include "vxtest.h"

namespace {

using solvetest::matrix;
using solvetest::work_arrays;

// Condensed variables v1, v2, ... without arguments, all endogenous, of the
// given types ("p" or "c") and component counts.
void variables(const std::vector<std::string>& types, const std::vector<int32_t>& counts) {
  auto& k1 = kxinc1::st;
  const auto nv = static_cast<int32_t>(types.size());
  k1.numcvc = nv;
  k1.cvcnam.allocate(nv, 15);
  k1.cvctp.allocate(nv, 1);
  k1.cvcncp.allocate(nv);
  k1.endcmp.allocate(nv);
  k1.cvcnin.allocate(nv, 0);
  k1.cvcstn.allocate(1, 0);
  int32_t total = 0;
  for (int32_t v = 1; v <= nv; ++v) {
    k1.cvcnam(v).set("v" + std::to_string(v));
    k1.cvctp(v).set(types[std::size_t(v - 1)]);
    k1.cvcncp(v) = k1.endcmp(v) = counts[std::size_t(v - 1)];
    total += counts[std::size_t(v - 1)];
  }
  kxinc5::st.itrefaccwarnvalues.allocate(total);
}

// Matrix M with every entry changed by a small amount, as factors made
// for a slightly different matrix.
matrix perturbed(const matrix& m) {
  matrix p = m;
  for (std::size_t k = 0; k < p.a.size(); ++k) p.a[k] *= 1.0f + 0.01f * float(k % 3 + 1);
  return p;
}

class refinement : public vxtest::fresh {
 protected:
  // The state before the next case: no output, no warnings counted, no
  // debug flags, the refinement controls as at load.
  void restart() {
    clean();
    zgdebg::reset();
    ma28ctl::reset();
    int32_t zero = 0;
    vxwrn("st", zero);
  }
  // Solves M x = B with the factors F (MA28 form unless ma48) and the
  // residuals of M from memory.
  void solve(matrix& m, vx::sparse_factors& f, const std::vector<float>& b, bool refine, bool ma48 = false,
             const std::string& caller = "zgkx") {
    work_arrays w(m.n);
    vx::lhs_matrix l = m.memory();
    vx::solve_factors fac{&f, 10000, 9000, 0, &info};
    x.resize(b.size());
    m4828i(caller, m.n, l, fac, b, x, w.solve(), "Cumulative solution", refine ? 1 : 0, ma48 ? 1 : 0, e);
  }
  int32_t count(const std::string& text) const {
    int32_t c = 0;
    for (std::size_t p = out().find(text); p != std::string::npos; p = out().find(text, p + 1)) ++c;
    return c;
  }
  std::vector<float> x;
  vx::sparse_info info;
};

TEST_F(refinement, NoRefinementWhenExactOrNotAsked) {
  variables({"c"}, {3});
  zgdebg::st.debg(10) = 1;
  // Exact factors of a diagonal of powers of two: the first residual is 0.
  matrix d = solvetest::diagonal({2.0f, 4.0f, 0.5f});
  vx::sparse_factors f;
  solvetest::factorise(d, f);
  solve(d, f, {1.0f, 2.0f, 3.0f}, true);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(x, (std::vector<float>{0.5f, 0.5f, 6.0f}));
  EXPECT_EQ(ma28ctl::st.noiter, 0);
  EXPECT_FALSE(printed("ITERATION"));

  // MAXIT 0 or refinement off: the plain solve with factors of another
  // matrix stands.
  matrix m = solvetest::three();
  vx::sparse_factors g;
  solvetest::factorise(perturbed(m), g);
  const std::vector<float> b{1.0f, 2.0f, 3.0f};
  for (const bool refine : {true, false}) {
    ma28ctl::st.maxit = refine ? 0 : 10;
    solve(m, g, b, refine);
    const std::vector<double> ax = m.times(x);
    EXPECT_GT(std::fabs(ax[0] - 1.0), 1e-3);
    EXPECT_EQ(ma28ctl::st.noiter, 0);
    EXPECT_FALSE(printed("ITERATION"));
  }

  // ISTART 1: X already holds the solution; the first solve is skipped.
  ma28ctl::st.istart = 1;
  x = {7.0f, 8.0f, 9.0f};
  work_arrays w(3);
  vx::lhs_matrix l = m.memory();
  vx::solve_factors fac{&g, 100, 100, 0, &info};
  m4828i("zgkx", 3, l, fac, b, x, w.solve(), "Cumulative solution", 0, 0, e);
  EXPECT_EQ(x, (std::vector<float>{7.0f, 8.0f, 9.0f}));
}

TEST_F(refinement, RefinementWithFactorsOfAPerturbedMatrix) {
  variables({"c"}, {3});
  matrix m = solvetest::three();
  vx::sparse_factors f;
  solvetest::factorise(perturbed(m), f);
  const std::vector<float> b{1.0f, 2.0f, 3.0f};
  auto error = [&] {
    const std::vector<double> ax = m.times(x);
    double worst = 0;
    for (std::size_t i = 0; i < 3; ++i) worst = std::max(worst, std::fabs(ax[i] - b[i]));
    return worst;
  };

  zgdebg::st.debg(10) = zgdebg::st.debg(7) = 1;
  ma28ctl::st.maxit = 30;
  solve(m, f, b, true);
  EXPECT_EQ(err(), "");
  EXPECT_LT(error(), 1e-5);
  const int32_t steps = ma28ctl::st.noiter;
  EXPECT_GE(steps, 2);
  EXPECT_LT(steps, 30);  // stopped by the rule on steps that do not improve
  EXPECT_GT(ma28ctl::st.errmax, 0.0f);
  EXPECT_TRUE(printed("ITERATION number 1. NBAD = 0. SumResidRat="));
  EXPECT_TRUE(printed("MaxResidRat="));
  EXPECT_TRUE(printed("[0 ones from previous iteration]"));
  EXPECT_TRUE(printed(" (\"Condition\" estimate="));
  EXPECT_TRUE(printed(", Iteration number=1)"));

  // One step at most.
  clean();
  ma28ctl::st.maxit = 1;
  solve(m, f, b, true);
  EXPECT_EQ(ma28ctl::st.noiter, 1);
  EXPECT_FALSE(printed("ITERATION number 2."));

  // Debug 229 accepts every step; debug 231 compares the plain sums.
  clean();
  zgdebg::st.debg(229) = zgdebg::st.debg(231) = 1;
  ma28ctl::st.maxit = 30;
  solve(m, f, b, true);
  EXPECT_EQ(ma28ctl::st.noiter, 30);
  EXPECT_TRUE(printed(" SUMRES="));
  EXPECT_TRUE(printed("MAXRES="));
  EXPECT_FALSE(printed("SumResidRat"));
}

TEST_F(refinement, Ma48SolveFlags) {
  variables({"c"}, {3});
  matrix m = solvetest::three();
  vx::sparse_factors f;
  solvetest::factorise(m, f, true);
  const std::vector<float> b{1.0f, 2.0f, 3.0f};

  // JOB 4 under debug 77 with refinement on: the solve refines by itself.
  zgdebg::st.debg(77) = zgdebg::st.debg(10) = 1;
  solve(m, f, b, true, true);
  EXPECT_EQ(err(), "");
  EXPECT_FALSE(printed("ITERATION"));
  const std::vector<double> ax = m.times(x);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(ax[i], b[i], 1e-5);

  // Its refinement does not converge: the warning, and the solve goes on.
  clean();
  f.icntl(9) = 1;
  f.refine_tolerance = 0.0;
  solve(m, f, b, true, true);
  EXPECT_EQ(err(), "W-Iterative refinement in MA48C did not converge");
  EXPECT_TRUE(printed("Iterative refinement in MA48C has not converged."));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(m.times(x)[i], b[i], 1e-5);

  // Another flag stops the solve.
  clean();
  vx::sparse_factors g;
  solvetest::factorise(m, g);
  solve(m, g, b, true, true);
  EXPECT_EQ(err(), "E--Problem detected in MA48C");
  EXPECT_TRUE(printed("After call to MA48C, INFO(1) = -15."));
  EXPECT_TRUE(
      printed("(ERROR RETURN FROM ROUTINE: BQIFLG)\n   (E--Problem detected in MA48C)\n   (ERROR RETURN FROM ROUTINE: "
              "M4828I)"));

  // The MA28-form solve refuses factors of the other form: an internal
  // error, not a solution left unsolved.
  clean();
  solve(m, f, b, true, false);
  EXPECT_EQ(err(), "E-MA28C refused the solve: flag -15");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

// Identity matrix, the solution B reached from the starting estimate X0
// (ISTART 1): each position's candidate is |X0|.
class accuracy : public refinement {
 protected:
  void run(const std::vector<float>& b, const std::vector<float>& x0, const std::string& caller = "zgkx") {
    matrix m = solvetest::diagonal(std::vector<float>(b.size(), 1.0f));
    vx::sparse_factors f;
    solvetest::factorise(m, f);
    ma28ctl::st.istart = 1;
    work_arrays w(m.n);
    vx::lhs_matrix l = m.memory();
    vx::solve_factors fac{&f, 100, 100, 0, &info};
    x = x0;
    m4828i(caller, m.n, l, fac, b, x, w.solve(), "Subtotal number 2", 1, 0, e);
  }
};

TEST_F(accuracy, WhichElementsAreWarnedAbout) {
  // v1 p 0.05 (2000 times), v2 p 0.1 (2000 times), v3 c 4 (2000 times),
  // v4 c 5 (2000 times), v5 c 0, v6 p 0.2 only 500 times.
  variables({"p", "p", "c", "c", "c", "p"}, {1, 1, 1, 1, 1, 1});
  const std::vector<float> b{0.05f, 0.1f, 4.0f, 5.0f, 0.0f, 0.2f},
      x0{100.0f, 200.0f, 8000.0f, 10000.0f, 1000.0f, 100.0f};
  run(b, x0);
  EXPECT_EQ(x, b);
  EXPECT_EQ(err(), "W-Iterative refinement accuracy warnings");
  EXPECT_EQ(count(". Result:"), 2);
  EXPECT_TRUE(
      printed("\n   v2. Result:0.10000000, One candidate:200.00000 [Lose 3 figs.]\n"
              "   v4. Result:5.0000000, One candidate:10000.000 [Lose 3 figs.]\n"
              "  [End of iterative refinement accuracy warnings for Subtotal number 2]\n"
              "   [See Section 30.1.3 of the VORANEX Manual"));
  int32_t n = 0;
  vxwrn("hm", n);
  EXPECT_EQ(n, 2);
  const std::vector<std::string> head{"",
                                      "  ITERATIVE REFINEMENT ACCURACY WARNINGS",
                                      "  --------------------------------------",
                                      "  %%WARNING. Relatively large changes during iterative refinement indicate",
                                      "    that the Subtotal number 2 results for the following variables",
                                      "    may not be very accurate. Please be careful when using/reporting",
                                      "    results for these variables.",
                                      "  [NOTE. If you are able to backsolve for these variables,",
                                      "          you may avoid these problems.]"};
  std::vector<std::string> l;
  for (const std::string& s : term.lines) l.push_back(vxtest::trimmed(s));
  ASSERT_GE(l.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + long(head.size())), head);

  // Debug 29 warns whatever the type; an element of 0 never.
  restart();
  variables({"p", "p", "c", "c", "c", "p"}, {1, 1, 1, 1, 1, 1});
  zgdebg::st.debg(29) = 1;
  run(b, x0);
  EXPECT_EQ(count(". Result:"), 4);
  EXPECT_TRUE(printed("   v1. Result:5.00000010E-02, One candidate:100.00000 [Lose 3 figs.]"));
  EXPECT_TRUE(printed("   v3. Result:4.0000000, One candidate:8000.0000 [Lose 3 figs.]"));
  EXPECT_FALSE(printed("   v5."));
  EXPECT_FALSE(printed("   v6."));

  // The other solver keeps no candidates and warns about nothing.
  restart();
  variables({"p", "p", "c", "c", "c", "p"}, {1, 1, 1, 1, 1, 1});
  kxinc5::st.itrefaccwarnvalues.fill(-1.0f);
  run(b, x0, "bq");
  EXPECT_EQ(err(), "");
  EXPECT_EQ(out(), "");
  EXPECT_EQ(kxinc5::st.itrefaccwarnvalues(1), -1.0f);
}

TEST_F(accuracy, ElevenWarningsAndTheirCounts) {
  const std::vector<float> b(11, 5.0f), x0(11, 10000.0f);
  variables(std::vector<std::string>(11, "c"), std::vector<int32_t>(11, 1));
  run(b, x0);
  EXPECT_EQ(count(". Result:"), 10);
  EXPECT_TRUE(
      printed("\n  (%% Another 1 iterative refinement accurace warnings\n   for this RHS have been suppressed.)\n"));
  EXPECT_LT(out().find("suppressed"), out().find("[End of iterative refinement accuracy warnings"));
  int32_t n = 0;
  vxwrn("hm", n);
  EXPECT_EQ(n, 10);

  // Debug 42 prints them all.
  restart();
  variables(std::vector<std::string>(11, "c"), std::vector<int32_t>(11, 1));
  zgdebg::st.debg(42) = 1;
  run(b, x0);
  EXPECT_EQ(count(". Result:"), 11);
  EXPECT_FALSE(printed("Another"));

  // Endogenous counts that do not add up to N.
  restart();
  variables(std::vector<std::string>(11, "c"), std::vector<int32_t>(11, 1));
  kxinc1::st.endcmp(3) = 2;
  kxinc5::st.itrefaccwarnvalues.allocate(12);
  run(b, x0);
  EXPECT_EQ(err(), "E-numTested/N mismatch");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(refinement, FourPassComparison) {
  variables({"c"}, {3});
  matrix m = solvetest::three();
  vx::sparse_factors f;
  solvetest::factorise(perturbed(m), f);
  zgdebg::st.debg(228) = zgdebg::st.debg(77) = zgdebg::st.debg(229) = 1;
  solve(m, f, {1.0f, 2.0f, 3.0f}, true);
  EXPECT_EQ(err(), "");
  for (int32_t k = 1; k <= 4; ++k) EXPECT_EQ(count(" KPASS=" + std::to_string(k) + ". SumResidRat="), 1);
  EXPECT_EQ(count("MaxResidRat="), 4);
  EXPECT_EQ(zgdebg::st.debg(77), 0);
  EXPECT_EQ(zgdebg::st.debg(229), 0);
  EXPECT_EQ(zgdebg::st.debg(231), 0);
}

TEST_F(refinement, ShortWorkArraysAreAnInternalError) {
  variables({"c"}, {3});
  matrix m = solvetest::three();
  vx::sparse_factors f;
  solvetest::factorise(m, f);
  work_arrays w(3);
  w.xw.resize(2);
  vx::lhs_matrix l = m.memory();
  vx::solve_factors fac{&f, 100, 100, 0, &info};
  const std::vector<float> b{1.0f, 2.0f, 3.0f};
  x.assign(3, 0.0f);
  m4828i("zgkx", 3, l, fac, b, x, w.solve(), "x", 1, 0, e);
  EXPECT_EQ(err(), "E-Array length problem: N=3, shortest array 2");
  EXPECT_EQ(x, std::vector<float>(3, 0.0f));
}

// Sets REG (usa, eu) and COM (food, mfg, svc); variables p(REG) wholly
// endogenous, v(REG,COM) with components 2, 3 and 6 endogenous, m wholly.
TEST_F(refinement, VariableAndComponentOfAPosition) {
  vx::TextArr names(3, 15), stelst(2, 1), stel(5, 12);
  names(1).set("p");
  names(2).set("v");
  names(3).set("m");
  stelst(1).set("k");
  stelst(2).set("k");
  const char* el[] = {"usa", "eu", "food", "mfg", "svc"};
  for (int32_t j = 1; j <= 5; ++j) stel(j).set(el[j - 1]);
  vx::Arr1<int32_t> ssz(2), elad(2);
  ssz(1) = 2;
  ssz(2) = 3;
  elad(1) = 1;
  elad(2) = 3;
  const std::vector<int32_t> ncomp{2, 6, 1}, nend{2, 3, 1}, endlst{2, 3, 6}, narg{1, 2, 0}, argsets{1, 1, 2};
  struct row {
    int32_t pos;
    std::string labelled, plain;
  };
  const std::vector<row> rows{
      {1, "p(usa)", "Variable \"p\", component number 1"},     {2, "p(eu)", "Variable \"p\", component number 2"},
      {3, "v(eu,food)", "Variable \"v\", component number 2"}, {4, "v(usa,mfg)", "Variable \"v\", component number 3"},
      {5, "v(eu,svc)", "Variable \"v\", component number 6"},  {6, "m", "Variable \"m\", component number 1"},
  };
  vx::ftext out(100);
  int32_t len = 0;
  for (const row& c : rows) {
    SCOPED_TRACE(c.pos);
    for (const int32_t sets : {1, 0}) {
      eqdvlh(c.pos, 3, 3, names, 15, ncomp, nend, endlst, 1, sets, 1, narg, argsets, stelst, ssz, elad, stel, out, len,
             e);
      EXPECT_EQ(err(), "");
      EXPECT_EQ(std::string(out.view().substr(0, std::size_t(len))), sets ? c.labelled : c.plain);
    }
  }
  eqdvlh(7, 3, 3, names, 15, ncomp, nend, endlst, 1, 1, 1, narg, argsets, stelst, ssz, elad, stel, out, len, e);
  EXPECT_EQ(err(), "E-variable number not found");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: EQDVLH)"));
}

}  // namespace
