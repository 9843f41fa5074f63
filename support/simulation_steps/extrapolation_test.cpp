#include "simulation_steps/extrapolation.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "run_frame/arithmetic_checks.h"
#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"
#include "vxtest.h"

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
const std::string overflow_warning = "W-Implied floating point overflow detected in routineZGNFA ";
const std::string overflow_line = " %%Warning. Implied floating point overflow detected while extrapolating.";

// How often the terminal output holds the overflow warning.
int32_t warned(const std::string& out) {
  int32_t n = 0;
  for (auto p = out.find(overflow_line); p != std::string::npos; p = out.find(overflow_line, p + 1)) ++n;
  return n;
}

int32_t warnings() {
  int32_t n = 0;
  vxwrn("hm", n);
  return n;
}

class extrapolation : public vxtest::fresh {
 protected:
  void TearDown() override {
    mxcsr::clear_flags();
    vxtest::fresh::TearDown();
  }
};

TEST_F(extrapolation, FiguresOfAgreement) {
  struct row {
    float a, b;
    int32_t wanted, nfa;
  };
  const std::vector<row> rows = {
      {1.234f, 1.2344f, 6, 4},
      {100, 100.04f, 6, 4},
      {1, 3, 6, 0},
      {2.5f, 2.5f, 6, 6},
      {2.5f, 2.5f, 3, 3},
      {0, 0, 6, 6},
      {-0.0f, 0, 6, 6},
      // B 0: measured against A.
      {0.001f, 0, 6, 0},
      // Within half a unit of the last figure wanted.
      {1, 1.0000004f, 6, 6},
      {3, -3, 6, 0},
      // Far from 1: more than twenty powers of ten, taken one at a time.
      {1e-30f, 1.0001e-30f, 6, 4},
      {1e25f, 1.0001e25f, 6, 4},
      {-7.5e-12f, -7.5001e-12f, 6, 4},
  };
  for (const row& r : rows) {
    int32_t nfa = -9;
    zgnfa(r.a, r.b, r.wanted, nfa, e);
    EXPECT_EQ(nfa, r.nfa) << r.a << " " << r.b << " " << r.wanted;
    EXPECT_EQ(err(), "");
  }
  EXPECT_EQ(out(), "");
  EXPECT_EQ(warnings(), 0);
}

TEST_F(extrapolation, AValueThatIsNotFiniteIsAnImpliedOverflowWarnedOnce) {
  // ERRMES of the warning's own length: the text fills it exactly.
  vx::ftext w(59);
  int32_t nfa = -9;
  zgnfa(1, inf, 6, nfa, w);
  EXPECT_EQ(nfa, 0);
  EXPECT_EQ(w.str(), overflow_warning);
  EXPECT_EQ(overflow_warning.size(), 59u);
  EXPECT_EQ(warned(out()), 1) << out();
  EXPECT_EQ(warnings(), 1);

  // While ERRMES holds the warning, further overflows are neither printed
  // nor counted.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (auto [a, b] : std::vector<std::pair<float, float>>{{inf, 1}, {nan, 1}, {2, -inf}, {inf, -inf}}) {
    nfa = -9;
    zgnfa(a, b, 6, nfa, w);
    EXPECT_EQ(nfa, 0) << a << " " << b;
  }
  EXPECT_EQ(w.str(), overflow_warning);
  EXPECT_EQ(warned(out()), 1) << out();
  EXPECT_EQ(warnings(), 1);

  // Another warning in ERRMES does not hide it.
  vx::ftext other(70, "W-Something else");
  zgnfa(nan, nan, 6, nfa, other);
  EXPECT_EQ(vxtest::trimmed(other), vx::rtrim(overflow_warning));
  EXPECT_EQ(warnings(), 2);
  // Equal infinities are equal values.
  e.fill();
  zgnfa(inf, inf, 6, nfa, e);
  EXPECT_EQ(nfa, 6);
  EXPECT_EQ(err(), "");
}

// The classes of three solutions and what the extrapolation makes of them.
// Gragg 2, 4, 6: h = 4, 16, 36; the three-solution estimate is
// 2.025 V3 + V1 / 24 - 16 / 15 V2.
TEST_F(extrapolation, ClassesAndReplacements) {
  struct row {
    std::string method;
    int32_t n1, n2, n3;
    double v1, v2, v3;
    int32_t reqf, flag;  // required figures; a debug flag set (0 none)
    int32_t code, nfa, nfa2;
    double result;
  };
  auto gragg = [](double v1, double v2, double v3) { return 2.025 * v3 + v1 / 24 - 16.0 / 15 * v2; };
  const std::vector<row> rows = {
      {"euler", 1, 2, 4, 2, 1.5, 1.25, 0, 0, 3, 6, 6, 1},
      {"euler", 1, 2, 4, 0, 0, 0, 0, 0, 3, 6, 6, 0},
      {"gragg", 2, 4, 6, 1.0, 1.2, 1.25, 0, 0, 8, 2, 2, gragg(1.0, 1.2, 1.25)},
      // The differences change sign and shrink: the third solution.
      {"gragg", 2, 4, 6, 1.0, 1.3, 1.2, 0, 0, 16, 1, 1, 1.2},
      {"gragg", 2, 4, 6, 1.0, 1.3, 1.2, 0, 196, 16, 1, 1, gragg(1.0, 1.3, 1.2)},
      {"gragg", 2, 4, 6, 1.0, 1.3, 1.2, 0, 194, 16, 1, 1, gragg(1.0, 1.3, 1.2)},
      {"gragg", 2, 4, 6, 1.0, 1.3, 1.2, 0, 195, 16, 1, 1, 1.2},
      // The differences grow more than twofold: the third solution.
      {"gragg", 2, 4, 6, 1.0, 1.5, 3.2, 0, 0, 13, 0, 0, 3.2},
      {"gragg", 2, 4, 6, 1.0, 1.5, 3.2, 0, 195, 13, 0, 0, gragg(1.0, 1.5, 3.2)},
      {"gragg", 2, 4, 6, 1.0, 1.5, 3.2, 0, 194, 13, 0, 0, gragg(1.0, 1.5, 3.2)},
      {"gragg", 2, 4, 6, 1.0, 1.5, 3.2, 0, 196, 13, 0, 0, 3.2},
      {"gragg", 2, 4, 6, 1.0, 1.5, 1.7, 0, 0, 11, 1, 1, 1.7},
      {"gragg", 2, 4, 6, 1.0, 1.1, 1.25, 0, 0, 12, 1, 1, 1.25},
      {"gragg", 2, 4, 6, 1.0, 1.1, 0.95, 0, 0, 17, 0, 0, 0.95},
      {"gragg", 2, 4, 6, 1.0, 1.1, 0.7, 0, 0, 18, 0, 0, 0.7},
      // The ratio of the differences as the error model predicts.
      {"gragg", 2, 4, 6, 1.0, 1.1, 1.12, 0, 0, 7, 3, 3, gragg(1.0, 1.1, 1.12)},
      // ... but no figure of agreement: as class 11 (from class 7, then 8).
      {"gragg", 2, 4, 6, -1, 0, 0.13, 0, 0, 11, 0, 0, 0.13},
      {"gragg", 2, 4, 6, -1, 0, 0.08, 0, 0, 11, 0, 0, 0.08},
      {"gragg", 2, 4, 6, -1, 0, 0.08, 0, 196, 11, 0, 0, gragg(-1, 0, 0.08)},
      // Four figures: class 4 only when four are required.
      {"gragg", 2, 4, 6, 1.0, 1.1, 1.11855, 4, 0, 4, 4, 4, gragg(1.0, 1.1, 1.11855)},
      {"gragg", 2, 4, 6, 1.0, 1.1, 1.11855, 0, 0, 7, 4, 4, gragg(1.0, 1.1, 1.11855)},
      {"gragg", 2, 4, 6, 1.0, 1.1, 1.11855, 5, 0, 7, 4, 4, gragg(1.0, 1.1, 1.11855)},
      // Near zero.
      {"gragg", 2, 4, 6, 1e-9, 3e-9, 2e-9, 0, 0, 5, -1, 6, gragg(1e-9, 3e-9, 2e-9)},
      {"gragg", 2, 4, 6, 1e-6, 3e-6, 2e-6, 0, 0, 6, -1, 6, gragg(1e-6, 3e-6, 2e-6)},
      {"gragg", 2, 4, 6, 1e-5, 2e-5, 5e-5, 0, 0, 10, 0, 5, (1e-5 + 2e-5 + 5e-5) / 3},
      {"gragg", 2, 4, 6, 1e-5, 3e-5, 2e-5, 0, 0, 15, 0, 5, 2e-5},
      // The solutions themselves agree to five figures: their mean.
      {"gragg", 2, 4, 6, 1, 1.00001, 1.00003, 0, 0, 9, 5, 5, (1 + 1.00001 + 1.00003) / 3},
      {"gragg", 2, 4, 6, 1, 1.00002, 1.00001, 0, 0, 14, 5, 5, (1 + 1.00002 + 1.00001) / 3},
  };
  for (const row& r : rows) {
    const std::string what = r.method + " " + std::to_string(r.v1) + " " + std::to_string(r.v2) + " " +
                             std::to_string(r.v3) + " reqf " + std::to_string(r.reqf) + " flag " +
                             std::to_string(r.flag);
    int32_t code = 0, nfa = -9, nfa2 = -9;
    zgtds(0, 3, r.n1, r.n2, r.n3, static_cast<float>(r.v1), static_cast<float>(r.v2), static_cast<float>(r.v3),
          r.method, 6, r.reqf, code, nfa, " ", nfa2, e);
    EXPECT_EQ(err(), "") << what;
    EXPECT_EQ(code, r.code) << what;
    EXPECT_EQ(nfa, r.nfa) << what;
    EXPECT_EQ(nfa2, r.nfa2) << what;

    kxinc1::st.method = r.method;
    kxinc1::st.reqf = r.reqf;
    zgdebg::reset();
    if (r.flag) zgdebg::st.debg(r.flag) = 1;
    double result = -99;
    zgrex1(3, r.n1, r.n2, r.n3, r.v1, r.v2, r.v3, result, e);
    EXPECT_EQ(err(), "") << what;
    EXPECT_NEAR(result, r.result, 1e-6 * std::fabs(r.result) + 1e-15) << what;
  }
  EXPECT_EQ(out(), "");
}

TEST_F(extrapolation, PercentageChangesJudgeTheSecondCountOnHalfThePercentPlusFifty) {
  int32_t code = 0, nfa = 0, nfa2 = 0;
  zgtds(0, 3, 2, 4, 6, 1.0f, 1.1f, 1.12f, "gragg", 6, 0, code, nfa, "p", nfa2, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(code, 7);
  EXPECT_EQ(nfa, 3);
  EXPECT_EQ(nfa2, 4);
}

TEST_F(extrapolation, TwoSolutionsAreExtrapolatedLinearlyWithoutAClass) {
  struct row {
    std::string method;
    int32_t n1, n2;
    double v1, v2, result;
  };
  // Linear in 1/n (Euler) or 1/n^2: 2 V2 - V1, and (4 V2 - V1) / 3 for
  // two and four steps.  Values that three solutions would replace by the
  // third are kept.
  const std::vector<row> rows = {{"euler", 1, 2, 2, 1.5, 1},
                                 {"euler", 2, 4, 1.0, 1.3, 1.6},
                                 {"gragg", 2, 4, 1.0, 1.3, (4 * 1.3 - 1.0) / 3},
                                 {"midpt", 1, 2, 4, 1, 0}};
  for (const row& r : rows) {
    kxinc1::st.method = r.method;
    double result = -99;
    // The third value is not read.
    zgrex1(2, r.n1, r.n2, 0, r.v1, r.v2, std::numeric_limits<double>::quiet_NaN(), result, e);
    EXPECT_EQ(err(), "");
    EXPECT_NEAR(result, r.result, 1e-12) << r.method << " " << r.v1 << " " << r.v2;
  }
  // Another number of solutions leaves the result as it was.
  for (int32_t nsol : {0, 1, 4}) {
    double result = -99;
    zgrex1(nsol, 1, 2, 4, 1, 2, 3, result, e);
    EXPECT_EQ(result, -99);
    EXPECT_EQ(err(), "");
  }
  EXPECT_EQ(out(), "");

  // The classification is for three solutions only.
  int32_t code = 0, nfa = 0, nfa2 = 0;
  zgtds(0, 2, 1, 2, 4, 1, 2, 3, "euler", 6, 0, code, nfa, " ", nfa2, e);
  EXPECT_EQ(err(), "E-Not implemented");
  EXPECT_EQ(code, -1);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGTDS)")) << out();
}

// Two-solution estimates near the largest real: 3e38, -3e38 and -1e38,
// whose differences overflow while the figures are judged.
TEST_F(extrapolation, NewArithmeticProblemsWhileJudgingAreAnInternalError) {
  const double v1 = -3e38, v2 = 0, v3 = -1.5e38;
  kxinc1::st.method = "euler";
  double result = 0;
  zgrex1(3, 1, 2, 4, v1, v2, v3, result, e);
  EXPECT_EQ(err(), "E-Arithmetic problems in ZGNFA");
  EXPECT_TRUE(printed("%% Has been arithmetic problems in ZGNFA. PRBDSC=\" arithmetic overflow\"")) << out();
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGTDS)\n")) << out();
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGREX1)")) << out();
  // The flags are read, not cleared.
  EXPECT_NE(mxcsr::stmxcsr() & 8, 0);

  // A problem flagged before is not blamed on the judgement.
  clean();
  mxcsr::clear_flags();
  mxcsr::ldmxcsr(8);
  int32_t code = 0, nfa = 0, nfa2 = 0;
  zgtds(0, 3, 1, 2, 4, static_cast<float>(v1), static_cast<float>(v2), static_cast<float>(v3), "euler", 6, 0, code, nfa,
        " ", nfa2, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(out(), "");
  EXPECT_EQ(nfa, 0);
  EXPECT_EQ(code, 16);
}

TEST_F(extrapolation, AnOverflowWarningIsPassedOnAndTheClassStillFound) {
  kxinc1::st.method = "gragg";
  double result = 0;
  zgrex1(3, 2, 4, 6, 1, 1.5, std::numeric_limits<double>::infinity(), result, e);
  EXPECT_EQ(e.str().substr(0, overflow_warning.size()), overflow_warning);
  EXPECT_EQ(warned(out()), 1) << out();
  EXPECT_EQ(warnings(), 1);
  // Class 13: the third solution.
  EXPECT_EQ(result, std::numeric_limits<double>::infinity());
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

}  // namespace
