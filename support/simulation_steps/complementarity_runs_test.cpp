/*
 * Checks the switching of run settings and the building of closure lists through their public
 * functions, reading results from the arguments, the error text and the printed output. The
 * fixture owns the variables that the settings struct refers to, so what one call changes is what
 * the next call sees. Saved settings are global and are reset before each test; the lists struct
 * supplies fresh output arrays for the other function.
 */
#include "simulation_steps/complementarity_runs.h"

#include <string>
#include <vector>

#include "model_tables/pass_state.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

// The driver's settings of an accurate run of three calculations of 2, 4
// and 6 steps with extrapolation, automatic accuracy, writes and displays.
class runs : public vxtest::fresh {
 protected:
  void SetUp() override {
    vxtest::fresh::SetUp();
    // The saved settings are global; clearing them here makes each test start from a known state,
    // whatever ran before.
    zgcppr_saved::reset();
    accurate_settings();
  }
  void accurate_settings() {
    method = "gragg";
    nmstsl = 3;
    mstsl = {2, 4, 6};
    nmstp = 4;
    extra = autoacc = runflag = dowr = dods = 1;
  }
  void call(std::string_view which, int32_t subint = 1, int32_t steps = 0, int32_t doaccnot = 0, int32_t keepds = 0,
            int32_t keepwr = 0, int32_t levels = 1, int32_t oldeqbcv = 0) {
    // The struct holds references and a span, so the settings zgcppr writes land in the fixture's
    // members and stay after run goes out of scope.
    vx::cp_run_settings run{method, nmstsl, mstsl, nmstp, extra, autoacc, runflag, dowr, dods};
    zgcppr(which, steps, doaccnot, run, keepds, keepwr, levels, oldeqbcv, subint, e);
  }
  vx::ftext method{6};
  int32_t nmstsl = 0;
  std::vector<int32_t> mstsl = std::vector<int32_t>(3);
  int32_t nmstp = 0, extra = 0, autoacc = 0, runflag = 0, dowr = 0, dods = 0;
};

TEST_F(runs, ApproximateRunIsOneEulerCalculation) {
  struct row {
    int32_t steps, doaccnot, keepds, keepwr;
    int32_t msteps, nmstp, dowr, dods;
  };
  // Columns are the four inputs, then the expected first step count, NMSTP, write switch and
  // display switch.
  const std::vector<row> rows = {
      {0, 0, 0, 0, 12, 1, 0, 0},  // all steps of the accurate run together
      {5, 0, 0, 0, 5, 1, 0, 0},   // "steps_approx_run"
      {0, 0, 1, 0, 12, 1, 0, 1}, {0, 0, 0, 1, 12, 1, 1, 0},
      {0, 1, 0, 0, 12, 4, 1, 1},  // no accurate run follows: NMSTP, writes and displays kept
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.steps * 1000 + r.doaccnot * 100 + r.keepds * 10 + r.keepwr);
    clean();
    // Each row changes the settings in place, so both the saved and the current ones are put back
    // before the next call.
    zgcppr_saved::reset();
    accurate_settings();
    call("approx", 1, r.steps, r.doaccnot, r.keepds, r.keepwr);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(vxtest::trimmed(method), "euler");
    EXPECT_EQ(nmstsl, 1);
    EXPECT_EQ(mstsl[0], r.msteps);
    EXPECT_EQ(nmstp, r.nmstp);
    EXPECT_EQ(autoacc, 0);
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(runflag, 1);
    EXPECT_EQ(dowr, r.dowr);
    EXPECT_EQ(dods, r.dods);
    EXPECT_TRUE(
        printed("===> Beginning approximate complementarity run (" + std::to_string(r.msteps) + "-step Euler)."))
        << out();
  }
}

TEST_F(runs, FirstSubintervalRefusesOldFilesAndNoLevels) {
  call("approx", 1, 0, 0, 0, 0, 1, 1);
  EXPECT_EQ(err(), "E-Using old Eq/BCV not allowed with complementarities");
  EXPECT_TRUE(printed("%% Cannot use existing Equations and BCV file")) << out();
  EXPECT_TRUE(printed("when model contains complementarities.")) << out();
  clean();
  call("approx", 1, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(err(), "E-Ignoring levels results not allowed with complementarities");
  EXPECT_TRUE(printed("%% You must calculate levels results")) << out();
  EXPECT_TRUE(printed("Remove \"levels results = no ;\" statement from CMF file.")) << out();
  // Both refusals are ordinary errors of the user's input, so the internal-error flag must stay 0.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  // Later subintervals check nothing again.
  clean();
  call("approx", 2, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(err(), "");
}

TEST_F(runs, AccurateRunGetsBackTheFirstSubintervalsSettings) {
  cpch1::st.w = "gragg";
  cpin1::st.nmstsl() = 3;
  cpin1::st.mstsl(1) = 2;
  cpin1::st.mstsl(2) = 4;
  cpin1::st.mstsl(3) = 6;
  cplog4::st.autoacc() = 1;
  call("approx", 1);
  // Changes in between, and a second subinterval that saves nothing.
  nmstp = 9;
  extra = dowr = dods = 0;
  mstsl = {3, 3, 3};
  nmstsl = 3;
  call("approx", 2);
  // The steps put into mstsl just before add up to 9; 12 shows that the total saved in subinterval
  // 1 was used.
  EXPECT_EQ(mstsl[0], 12);
  call("accurate");
  EXPECT_EQ(err(), "");
  EXPECT_EQ(vxtest::trimmed(method), "gragg");
  EXPECT_EQ(nmstsl, 3);
  EXPECT_EQ(mstsl, (std::vector<int32_t>{2, 4, 6}));
  EXPECT_EQ(nmstp, 4);
  EXPECT_EQ(autoacc, 1);
  EXPECT_EQ(extra, 1);
  EXPECT_EQ(dowr, 1);
  EXPECT_EQ(dods, 1);
  EXPECT_EQ(runflag, 0);
  EXPECT_TRUE(printed("===> Beginning accurate complementarity calculation.")) << out();

  clean();
  call("approxim");  // compared on 6 characters
  EXPECT_EQ(err(), "");
  clean();
  // Six characters are too few here, because this word is compared on eight.
  call("accura");
  EXPECT_EQ(err(), "E-Unexpected WHICH");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

// Two condensed variables of 3 and 2 components.
struct lists {
  std::vector<int32_t> ncomp{3, 2}, excmp = std::vector<int32_t>(2), endcmp = std::vector<int32_t>(2),
                                    shcomp = std::vector<int32_t>(2), exlst = std::vector<int32_t>(5),
                                    endlst = std::vector<int32_t>(5), shlst = std::vector<int32_t>(5);
  // A start of -1 can't be mistaken for a list length, so a total that was never written shows up.
  int32_t texlst = -1, tndlst = -1, tshlst = -1;
  void run(std::string_view xn, std::string_view yn, int32_t mmlist, vx::fstr e) {
    zgcpep(xn, yn, 2, ncomp, mmlist, excmp, endcmp, texlst, exlst, tndlst, endlst, shcomp, tshlst, shlst, e);
  }
};

TEST_F(runs, ClosureListsFromTheStrings) {
  lists l;
  // The first three letters belong to variable 1 and the last two to variable 2, so variable 1 has
  // x, n, x and variable 2 is all n.
  l.run("xnxnn", "ynnnn", 5, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(l.excmp, (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(l.endcmp, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(l.shcomp, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(l.texlst, 2);  // 1 and 3 of the first variable
  EXPECT_EQ(l.exlst[0], 1);
  EXPECT_EQ(l.exlst[1], 3);
  EXPECT_EQ(l.tndlst, 1);  // 2 of the first; the second whole
  EXPECT_EQ(l.endlst[0], 2);
  EXPECT_EQ(l.tshlst, 1);
  EXPECT_EQ(l.shlst[0], 1);

  struct row {
    std::string xn, yn;
    int32_t mmlist;
    std::string message;
    int32_t boxed;
  };
  // The first row fails while counting CPXNAP, the second at the third letter of CPSHAP after the
  // other lists are built, and the third because variable 1 alone needs two exogenous entries.
  const std::vector<row> rows = {
      {"xnynn", "nnnnn", 5, "E-Unexpected CPXNAP character y", 1},
      {"xnxnn", "nnxnn", 5, "E-Unexpected CPSHAP character x", 1},
      {"xnxnx", "nnnnn", 1, "E-Parameter value problem", 1},  // a full list (MMLIST)
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.message);
    clean();
    lists m;
    m.run(r.xn, r.yn, r.mmlist, e);
    EXPECT_EQ(err().substr(0, r.message.size()), r.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, r.boxed);
  }
}

}  // namespace
