/*
 * Exercises zgcps1 under its five actions on a small invented condensed system and checks the
 * printed report, the error text and the values it changes. A case normally calls reset_all,
 * changes a few inputs, and then calls run, which binds the fixture's vectors to the two argument
 * structures and makes the call. Results come back through three routes: the fixture's own vectors
 * and strings, the module states such as cplog2 and kxcomp, and the captured output. The helpers
 * one and aprpst must follow reset_all, because it overwrites the layout and clears the stored
 * states. Where a second run follows clean alone, the earlier inputs and module state are carried
 * over on purpose.
 */
#include "simulation_steps/complementarity_states.h"

#include <cmath>
#include <string>
#include <vector>

#include "model_tables/kxcomp.h"
#include "model_tables/pass_state.h"
#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"
#include "vxtest.h"

namespace {

// One complementarity "CompA" over the set COM (food, agr, mfg): the
// condensed variables 1 xv (X), 2 ev (E), 3 dv (the dummy), 4 lv (a levels
// variable as lower bound), 5 ld (its lower-bound-diff variable), 6 uv and
// 7 ud (the same for the upper bound), 8 zz (2 components, one shocked)
// after them.  Closure: the dummy and zz exogenous, the rest endogenous.
class states : public vxtest::fresh {
 protected:
  void SetUp() override {
    vxtest::fresh::SetUp();
    reset_all();
  }
  // Called before each table row as well as from SetUp, because zgcps1 leaves counts and decisions
  // in module state and "acc" rewrites the closure, the counts and the shocks. It does not touch
  // slc, so tests of "end" size that vector themselves.
  void reset_all() {
    zgcps1_saved::reset();
    zgdebg::reset();
    kxcomp::reset();
    for (auto r :
         {cplog1::reset, cplog2::reset, cplog3::reset, cplog5::reset, cplog9::reset, cpdbl1::reset, cpdbl2::reset})
      r();
    int32_t zero = 0;
    vxwrn("st", zero);
    const char* vn[] = {"xv", "ev", "dv", "lv", "ld", "uv", "ud", "zz"};
    for (int32_t v = 1; v <= 8; ++v) names(v).set(vn[v - 1]);
    stelst(1).set("k");
    ssz(1) = 3;
    elad(1) = 1;
    stel(1).set("food");
    stel(2).set("agr");
    stel(3).set("mfg");
    types = "cccccccc";
    // These tables must agree with one another. Component k of variable v stands at position
    // offset(v) + k of xn and yn, so the second component of zz is at 21 + 2 = 23, where yn has
    // its single "y". For each variable excmp plus endcmp equals ncomp, and excmp counts its "x"
    // letters.
    ncomp = {3, 3, 3, 3, 3, 3, 3, 2};
    offset = {0, 3, 6, 9, 12, 15, 18, 21};
    xn = "nnnnnnxxxnnnnnnnnnnnnxx";
    yn = "nnnnnnnnnnnnnnnnnnnnnny";
    shock.assign(10, 0.0f);
    // The shock of zz comes first because nothing before it is shocked. Since zz is the last
    // variable, every shock that "acc" inserts must push this 7 to the right, which makes it a
    // marker for the insertion position.
    shock[0] = 7.0f;
    tshock = 1;
    mmshk = 10;
    excmp = {0, 0, 3, 0, 0, 0, 0, 2};
    endcmp = {3, 3, 0, 3, 3, 3, 3, 0};
    shcomp = {0, 0, 0, 0, 0, 0, 0, 1};
    c = vx::cp_one{};
    c.action = "end-step";
    c.name = "CompA               ";
    c.i = c.numcp = 1;
    c.bound = 'L';
    c.nc = 3;
    c.varc = 1;
    c.expc = 2;
    c.dumc = 3;
    c.coefname = "XCOEF       ";
    c.list = list;
    // Step 2 keeps the step 1 extras, the accuracy warning on pre-simulation states and the list
    // of initial numbers, out of the tests that do not ask for them.
    c.step = 2;
    c.eactol = c.bactol = 0.00002f;
    varpre = exppre = varpost = exppost = lbpre = lbpost = ubpre = ubpost = {0, 0, 0};
    // A value zgcps1 has no reason to produce, so that a PROBLEM of 0 or 1 seen after a run must
    // have been set by the call.
    problem = -1;
  }
  void run(std::string_view action) {
    c.action = action;
    // The spans are bound again on each run because assigning to a vector may move its storage or
    // change its length, and a span taken earlier would then dangle. The writable members of the
    // system refer to the fixture's data, so changes made by "acc" are visible in excmp, shock, xn
    // and the rest after the call.
    c.varpre = varpre;
    c.exppre = exppre;
    c.varpost = varpost;
    c.exppost = exppost;
    c.lbpre = lbpre;
    c.lbpost = lbpost;
    c.ubpre = ubpre;
    c.ubpost = ubpost;
    c.slc = slc;
    vx::cp_system s;
    s.numcvc = 8;
    s.cvcncp = ncomp;
    s.offset = offset;
    s.excmp = excmp;
    s.endcmp = endcmp;
    s.shcomp = shcomp;
    s.names = &names;
    s.types = types;
    s.vnarg = vnarg;
    s.vargsets = vargsets;
    s.stelst = &stelst;
    s.ssz = &ssz;
    s.elad = &elad;
    s.stel = &stel;
    s.cpxnap = vx::fstr(xn);
    s.cpshap = vx::fstr(yn);
    s.shock = shock;
    s.tshock = &tshock;
    s.mmshk = mmshk;
    zgcps1(c, s, problem, e);
  }
  // A complementarity of one component (the other variables of one too,
  // zz of two): X and E before and after.
  void one(float xpre, float epre, float xpost, float epost) {
    // With one component per variable the offsets become 0 to 7, so position 3 of xn is the dummy
    // and positions 8 and 9 are zz. Bounds, tolerances and the step number keep the values set
    // before.
    ncomp = {1, 1, 1, 1, 1, 1, 1, 2};
    offset = {0, 1, 2, 3, 4, 5, 6, 7};
    xn = "nnxnnnnxx";
    yn = "nnnnnnnny";
    excmp = {0, 0, 1, 0, 0, 0, 0, 2};
    endcmp = {1, 1, 0, 1, 1, 1, 1, 0};
    shcomp = {0, 0, 0, 0, 0, 0, 0, 1};
    c.nc = 1;
    varpre = {xpre};
    exppre = {epre};
    varpost = {xpost};
    exppost = {epost};
  }
  // CPCST with the approximate run's states.
  void aprpst(const std::string& letters) {
    vx::ftext e2(70);
    kxcomp::st.dcpcst = static_cast<int32_t>(letters.size());
    // A failed ASSERT leaves just this helper, not the test that called it. The size has to cover
    // the offset plus the number of components of each complementarity that the test runs.
    ASSERT_EQ(kxcomp::st.cpcst.allocate(kxcomp::st.dcpcst), 0);
    for (std::size_t k = 0; k < letters.size(); ++k) kxcomp::st.cpcst(static_cast<int64_t>(k + 1)) = letters[k];
  }
  int32_t warnings() {
    int32_t n = 0;
    vxwrn("hm", n);
    return n;
  }
  // Separates internal errors from ordinary ones. The error text alone does not tell them apart:
  // both kinds begin with "E-", and SwapErrors expects 1 for some rows and 0 for others.
  int32_t boxed() const { return vxbas1::st.vxinternalerroroccurred; }

  vx::TextArr names{8, 20}, stelst{1, 1}, stel{3, 12};
  vx::Arr1<int32_t> ssz{1}, elad{1};
  std::vector<int32_t> ncomp, offset, vnarg{1, 1, 1, 1, 1, 1, 1, 1}, vargsets{1, 1, 1, 1, 1, 1, 1, 1}, list{1, 2, 3},
      excmp, endcmp, shcomp;
  std::string types, xn, yn;
  std::vector<float> shock, varpre, exppre, varpost, exppost, lbpre, lbpost, ubpre, ubpost, slc;
  int32_t tshock = 0, mmshk = 0, problem = 0;
  vx::cp_one c;
};

TEST_F(states, StatesAtTheBoundsAndRepStates) {
  struct row {
    char bound;
    float l, u, x, e;
    int32_t state;
  };
  // The comparisons are strict, so a component exactly on a bound is in state 2. For "B" with
  // bounds 1 and 2, X = 2 gives state 2 while 2.1 gives 3 and 0.9 gives 1. Replacing < by <= in
  // the classification would break the rows that sit on a bound.
  const std::vector<row> rows = {
      {'L', 1, 0, 1, 0, 2},
      {'L', 1, 0, 0.5f, 0, 1},
      {'U', 0, 1, 1, 0, 2},
      {'U', 0, 1, 1.5f, 0, 3},
      {'B', 1, 2, 1, 0, 2},
      {'B', 1, 2, 2, 0, 2},
      {'B', 1, 2, 0.9f, 0, 1},
      {'B', 1, 2, 2.1f, 0, 3},
      // d = X - E in single precision: 1 - 1.0E-8 is 1, so d equals L.
      {'L', 1, 0, 1, 1.0E-8f, 2},
      {'L', 1, 0, 3, 2, 2},  // d, not X, is compared
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(1, r.bound) + " x=" + std::to_string(r.x));
    clean();
    reset_all();
    c.bound = r.bound;
    c.lb.value = r.l;
    c.ub.value = r.u;
    one(r.x, r.e, 0, 0);
    run("rep-states");
    EXPECT_EQ(err(), "");
    EXPECT_TRUE(printed(" Complementarity CompA(food): Pre-step state is " + std::to_string(r.state) + ".")) << out();
  }
  // Bounds as vectors, one per component.
  clean();
  reset_all();
  c.lbkind = 'a';
  // Each component is measured against its own bound: food has 1 above 0, agr has 5 equal to 5,
  // and mfg has 9 below 10, which makes mfg the one component in state 1.
  lbpre = {0, 5, 10};
  varpre = {1, 5, 9};
  run("rep-states");
  EXPECT_TRUE(printed("CompA(food): Pre-step state is 2.")) << out();
  EXPECT_TRUE(printed("CompA(agr): Pre-step state is 2.")) << out();
  EXPECT_TRUE(printed("CompA(mfg): Pre-step state is 1.")) << out();
}

TEST_F(states, InaccurateStatesWarn) {
  // State 1 with X 0.5 away from L = 0 at step 1.
  one(0.5f, 1, 0.5f, 1);
  c.step = 1;
  run("end-step");
  EXPECT_EQ(err(), "W-At least one pre-sim state not very accurate");
  EXPECT_TRUE(printed("%%WARNING for Complementarity CompA(food):")) << out();
  EXPECT_TRUE(printed("Pre-sim state 1 is not very accurate.")) << out();
  EXPECT_TRUE(printed("[Difference from expected value is 0.5")) << out();
  EXPECT_EQ(warnings(), 1);
  // Not at step 2.
  clean();
  reset_all();
  one(0.5f, 1, 0.5f, 1);
  run("end-step");
  EXPECT_EQ(err(), "");
  EXPECT_EQ(warnings(), 0);

  // Post-sim form at "end-subint": state 2 with E of 0.01.
  clean();
  reset_all();
  // The stored state 2 agrees with the new one (d = 1 - 0.01 is above L = 0), so the comparison
  // passes and the warning comes from accuracy alone: E should be 0 in state 2 but is 0.01, far
  // beyond the tolerance of 0.00002.
  aprpst("2");
  one(1, 0, 1, 0.01f);
  run("end-subint");
  EXPECT_EQ(err(), "W-At least one post-sim state not very accurate");
  EXPECT_TRUE(printed("Post-sim state 2 is not very accurate.")) << out();

  // Within tolerance, but not exact: a warning only under switch 186.
  for (int32_t sw : {0, 1}) {
    clean();
    reset_all();
    zgdebg::st.debg(186) = sw;
    // Here d = 0.000001 - 1 is below 0, so the state is 1 and X should equal L. It misses by
    // 0.000001, which is inside the tolerance of 0.00002, so the switch decides whether a warning
    // appears.
    one(1.0E-6f, 1, 1.0E-6f, 1);
    c.step = 1;
    run("end-step");
    EXPECT_EQ(err(), sw ? "W-At least one pre-sim state not very accurate" : "");
  }
}

TEST_F(states, StateChangesWithinAStep) {
  struct row {
    float xpre, xpost;
    int32_t p, q;
    double f;
  };
  // "B" with L = 0, U = 10, E = 0.
  const double s = 1.0000100135803223;
  // F is the fraction of the step at which d meets the bound, assuming it moves in a straight
  // line. From 4 to -4 it meets 0 after 4/8 = 0.5; from 12 to 8 it meets 10 after 2/4 = 0.5. Rows
  // that leave state 1 or 3 for state 2 expect F multiplied by s, which lands slightly beyond the
  // bound.
  const std::vector<row> rows = {
      {4, -4, 2, 1, 0.5}, {-2, 2, 1, 2, 0.5 * s}, {12, 8, 3, 2, 0.5 * s},
      {6, 14, 2, 3, 0.5}, {-4, 0, 1, 2, 1.0 * s},  // D-POST = 0: no redo (F not below 0.999)
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.p) + "->" + std::to_string(r.q));
    clean();
    reset_all();
    c.bound = 'B';
    c.ub.value = 10;
    one(r.xpre, 0, r.xpost, 0);
    cpdbl2::st.steplen() = 0.1;
    cplog1::st.approxrun() = 1;
    run("end-step");
    EXPECT_EQ(err(), "");
    EXPECT_TRUE(printed(" [Complementarity CompA(food):")) << out();
    EXPECT_TRUE(
        printed("State change from " + std::to_string(r.p) + " to " + std::to_string(r.q) + " during this step."))
        << out();
    EXPECT_TRUE(printed("Occurs after ")) << out();
    EXPECT_EQ(cplog9::st.statechange(), 1);
    // The state change is reported in all the rows, but a step is redone just when the change
    // falls clearly before its end. In the last row F is about 1.00001, so REDOFRAC stays at 1.0
    // and CPRDOS at 0.
    const bool redo = r.f < 0.999;
    EXPECT_EQ(cplog2::st.cprdos(), redo ? 1 : 0);
    // The comparison is exact, so the increment has to be the single-precision 1.0E-4 widened to
    // double. Writing 1.0E-4 as a double would give a slightly different sum and fail.
    EXPECT_EQ(cpdbl1::st.redofrac(), redo ? r.f + static_cast<double>(1.0E-4f) : 1.0);
  }

  // The smallest F of several components; a NaN left over is replaced.
  clean();
  reset_all();
  // With redo_steps off no redo is decided, so the 1.0E-4 is not added and the plain minimum can
  // be seen. Food crosses 0 after 4/8 = 0.5, agr after 4/16 = 0.25, and mfg does not change state,
  // which leaves 0.25.
  cplog5::st.redosteps() = 0;
  varpre = {4, 4, 4};
  varpost = {-4, -12, 4};
  exppre = exppost = {0, 0, 0};
  run("end-step");
  EXPECT_EQ(cpdbl1::st.redofrac(), 0.25);
  EXPECT_EQ(cplog9::st.statechange(), 0);  // not in the approximate run
  clean();
  c.i = 2;
  c.numcp = 2;
  // Any ordering comparison with a NaN is false, so a bare test for "F smaller than the value
  // kept" would leave the NaN in place. The call has i = 2, so it is not the first of a round and
  // meets a value left by an earlier call.
  cpdbl1::st.redofrac() = std::nan("");
  run("end-step");
  EXPECT_EQ(cpdbl1::st.redofrac(), 0.25);

  // Bounds that cross at PRE: D-PRE equals D-POST.
  clean();
  reset_all();
  c.bound = 'B';
  c.lbkind = c.ubkind = 'a';
  // d is 5 before and after, yet the state goes from 1 (5 is below the lower bound 10) to 3 (5 is
  // above the upper bound 0) because the bounds moved. The fraction would divide by D-PRE minus
  // D-POST, which is 0, so an internal error is expected instead of an infinite value.
  one(5, 0, 5, 0);
  lbpre = {10};
  ubpre = {0};
  lbpost = {0};
  ubpost = {0};
  run("end-step");
  EXPECT_EQ(err(), "E-Division by zero 3");
  EXPECT_EQ(boxed(), 1);
}

TEST_F(states, RedoDecisionOverConsecutiveSteps) {
  struct row {
    std::string what;
    int32_t cprdos, change, sw;
    double len;
    int32_t redo5;
    int32_t cprdos_after, again_after;
    double f_after;
    bool message;
  };
  const double f = 0.5, e4 = static_cast<double>(1.0E-4f), e24 = static_cast<double>(2.0E-4f);
  // REDOFRAC starts at 0.7 in each row, so the result shows where it came from: 0.5 is the new
  // crossing 4/8, 1.0 means no crossing, and 0.7 means a redone step left it alone. The increment
  // is added when a redo is decided: 0.5 + 0.0001 normally, nothing under switch 183, and a
  // further 0.0002 under switch 192. A redone step that shows no change is lengthened and redone
  // again, unless switch 187 is on.
  const std::vector<row> rows = {
      {"change", 0, 1, 0, 0.1, 1, 1, 0, f + e4, false},
      {"switch 183", 0, 1, 183, 0.1, 1, 1, 0, f, false},
      {"switch 192", 0, 1, 192, 0.1, 1, 1, 0, f + e4 + e24, false},
      {"short step", 0, 1, 0, static_cast<double>(1.0E-5f), 1, 0, 0, f, false},
      {"switch 189", 0, 1, 189, 5.0E-5, 1, 0, 0, f, false},
      {"switch 189 long", 0, 1, 189, 2.0E-4, 1, 1, 0, f + e4, false},
      {"no redo_steps", 0, 1, 0, 0.1, 0, 0, 0, f, false},
      {"no change", 0, 0, 0, 0.1, 1, 0, 0, 1.0, false},
      {"redone with change", 1, 1, 0, 0.1, 1, 0, 0, 0.7, false},
      {"redone without change", 1, 0, 0, 0.1, 1, 1, 1, 0.7, true},
      {"redone, switch 187", 1, 0, 187, 0.1, 1, 0, 0, 0.7, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    reset_all();
    if (r.sw) zgdebg::st.debg(r.sw) = 1;
    cplog2::st.cprdos() = r.cprdos;
    cplog3::st.redolonger() = r.cprdos;  // cleared at the start of a redone step
    cplog5::st.redosteps() = r.redo5;
    cpdbl1::st.redofrac() = 0.7;
    cpdbl2::st.steplen() = r.len;
    one(4, 0, r.change ? -4 : 4, 0);
    run("end-step");
    EXPECT_EQ(err(), "");
    EXPECT_EQ(cplog2::st.cprdos(), r.cprdos_after);
    EXPECT_EQ(cplog3::st.redolonger(), r.again_after);
    // The tolerance of a few units in the last place matters for switch 192, where the sum of
    // three terms can round differently depending on the order in which they are added.
    EXPECT_DOUBLE_EQ(cpdbl1::st.redofrac(), r.f_after);
    EXPECT_EQ(printed("No state change when redoing this step."), r.message) << out();
    if (r.message) {
      EXPECT_TRUE(printed("Will increase step length slightly and redo the step again.")) << out();
    }
  }
  // Only the last complementarity decides.
  clean();
  reset_all();
  // With i = 1 of 2 this call is not the last of its round, so CPRDOS must still be 0 although X
  // crosses its bound just as in the row "change".
  c.numcp = 2;
  cpdbl2::st.steplen() = 0.1;
  one(4, 0, -4, 0);
  run("end-step");
  EXPECT_EQ(cplog2::st.cprdos(), 0);
}

TEST_F(states, EndOfSubintervalAgainstTheApproximateRun) {
  struct row {
    std::string what, letters;
    float x, e;
    int32_t problem;
    std::string line;
  };
  // The middle row has d = 0.000001, which is state 2, while the approximate run stored 1. X is
  // within 0.00002 of L, so state 1 holds as well to within the tolerance; the mismatch is
  // reported as information and PROBLEM stays 0. With X = 1 the distance is too large and the
  // mismatch counts.
  const std::vector<row> rows = {
      {"same", "2", 1, 0, 0, ""},
      {"close enough", "1", 1.0E-6f, 0, 0, "%%INFORMATION. Complementarity CompA(food): State 2 after"},
      {"different", "1", 1, 0, 1, "%% Complementarity CompA(food): State 2 after accurate"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    reset_all();
    aprpst(r.letters);
    one(r.x, r.e, r.x, r.e);
    run("end-subint");
    EXPECT_EQ(err(), "");
    EXPECT_EQ(problem, r.problem);
    if (!r.line.empty()) {
      EXPECT_TRUE(printed(r.line)) << out();
    }
    EXPECT_EQ(printed("Total numbers"), r.problem == 1) << out();  // the summary only with a problem
  }
  // These two checks read the output of the last row, "different", because clean runs at the start
  // of a row and not at its end. That row has to stay last.
  EXPECT_TRUE(printed("simulation is different from state 1 after approx")) << out();
  EXPECT_TRUE(printed("run (so complementarity simulation has not worked).")) << out();

  clean();
  reset_all();
  aprpst("7");
  one(1, 0, 1, 0);
  run("end-subint");
  EXPECT_EQ(err(), "E-Unexpected APRPST value");
  EXPECT_EQ(boxed(), 1);
  // A CPCST too short for the complementarity's components.
  clean();
  reset_all();
  aprpst("22");
  run("end-subint");
  EXPECT_EQ(err().substr(0, 25), "E-CPCST position problem:");
}

TEST_F(states, BoundChecksWithTheVariableTolerance) {
  struct row {
    char bound;
    float l, u, x;
    int32_t messages;
  };
  const float t = 0.01f;
  // The tolerance of 0.01 is absolute at a bound of 0 and scales with the size of the bound at 10
  // and -10, where it allows 0.1: 9.95 passes against a lower bound of 10 and 9.85 does not. The
  // nextafter rows sit one representable value beyond the limit and show that the limit itself
  // still passes.
  const std::vector<row> rows = {
      {'L', 0, 0, -t, 0},
      {'L', 0, 0, std::nextafter(-t, -1.0f), 1},
      {'L', 10, 0, 9.95f, 0},
      {'L', 10, 0, 9.85f, 1},
      {'L', -10, 0, -10.05f, 0},
      {'L', -10, 0, -10.15f, 1},
      {'U', 0, 0, t, 0},
      {'U', 0, 0, std::nextafter(t, 1.0f), 1},
      {'U', 0, 10, 10.05f, 0},
      {'U', 0, 10, 10.15f, 1},
      {'U', 0, -10, -9.95f, 0},
      {'U', 0, -10, -9.85f, 1},
      // Both bounds exceeded at once (L above U): one message each.
      {'B', 5, -5, 0, 2},
  };
  for (const std::string action : {"end-subint", "end"}) {
    for (const row& r : rows) {
      SCOPED_TRACE(action + " " + r.bound + " " + std::to_string(r.x));
      clean();
      reset_all();
      aprpst("1");
      c.bound = r.bound;
      c.lb.value = r.l;
      c.ub.value = r.u;
      c.bactol = t;
      c.eactol = 1.0E9f;
      c.statesfree = 1;
      slc.assign(10, 0.0f);
      one(r.x, 0, r.x, 0);
      // Works out the state zgcps1 will find and stores it as the approximate run's state, so the
      // comparison of states agrees and PROBLEM can come from the bound check alone. X can stand
      // for d here because E is 0. The letter given to aprpst merely reserves the position.
      const int32_t q = r.bound != 'U' && r.x < r.l ? 1 : r.bound != 'L' && r.x > r.u ? 3 : 2;
      kxcomp::st.cpcst(1) = '0' + q;
      run(action);
      EXPECT_FALSE(vx::isE(e)) << err();
      const std::string o = out();
      // Counts the messages, since printed tells just whether a text occurs and the row with
      // crossed bounds needs two. Searching on from p + 1 keeps the same match from being counted
      // twice.
      int32_t n = 0;
      for (std::size_t p = o.find("Value of complementarity variable"); p != std::string::npos;
           p = o.find("Value of complementarity variable", p + 1))
        ++n;
      EXPECT_EQ(n, r.messages) << o;
      EXPECT_EQ(problem, r.messages ? 1 : 0);
      if (r.messages) {
        EXPECT_TRUE(
            printed(action == "end" ? "XCOEF(food) after simulation is" : "XCOEF(food) after accurate simulation is"))
            << o;
        EXPECT_TRUE(printed(action == "end" ? "    so complementarity simulation has not worked."
                                            : "    (so complementarity simulation has not worked)."))
            << o;
        EXPECT_TRUE(printed(r.bound == 'U' ? "This is larger than specified upper bound of"
                                           : "This is lower than specified lower bound of"))
            << o;
      }
    }
  }
}

TEST_F(states, EndComparesWithThePreSimulationStatesAndFillsTheSlcValues) {
  // Component food changes from 2 to 1.
  c.bound = 'B';
  c.ub.value = 10;
  varpre = {4, 5, 6};
  varpost = {-4, 5, 6};
  exppre = {0, 0.5f, 0};
  exppost = {0, 0.25f, 0};
  slc.assign(30, -1.0f);
  run("end");
  EXPECT_EQ(problem, 1);
  EXPECT_TRUE(printed("%% Complementarity CompA(food): Post-sim state 1")) << out();
  EXPECT_TRUE(printed("is different from pre-sim state 2")) << out();
  // Ten blocks of three values: states before and after, X before and after, E before and after,
  // then the lower and the upper bound, each before and after. Since slc was filled with -1, an
  // element that was not written would show up.
  const std::vector<float> normal = {2, 2,     2, 1, 2, 2, 4, 5, 6, -4, 5,  6,  0,  0.5f, 0,
                                     0, 0.25f, 0, 0, 0, 0, 0, 0, 0, 10, 10, 10, 10, 10,   10};
  EXPECT_EQ(slc, normal);

  clean();
  c.i = 2;  // PROBLEM kept from complementarity 1
  c.statesfree = 1;
  zgdebg::st.debg(181) = 1;
  run("end");
  EXPECT_FALSE(printed("Post-sim state")) << out();
  EXPECT_EQ(problem, 1);
  // Switch 181 groups the same values by time instead: X, E, lower bound, upper bound and state
  // before, then the same five after. The states are still filled in although statesfree
  // suppresses the comparison message.
  const std::vector<float> d181 = {4,  5, 6, 0, 0.5f,  0, 0, 0, 0, 10, 10, 10, 2, 2, 2,
                                   -4, 5, 6, 0, 0.25f, 0, 0, 0, 0, 10, 10, 10, 1, 2, 2};
  EXPECT_EQ(slc, d181);

  // One bound: 8 elements.
  clean();
  reset_all();
  c.lbkind = 'a';
  lbpre = {1, 1, 1};
  lbpost = {2, 2, 2};
  varpre = varpost = {3, 3, 3};
  slc.assign(24, -1.0f);
  run("end");
  EXPECT_EQ(problem, 0);
  EXPECT_EQ(std::vector<float>(slc.begin() + 18, slc.end()), (std::vector<float>{1, 1, 1, 2, 2, 2}));
  // One value short of the 8 x 3 = 24 that a single bound needs. The length must be rejected as an
  // internal error before the last bound value is written past the end.
  slc.assign(23, -1.0f);
  clean();
  run("end");
  EXPECT_EQ(boxed(), 1);
}

TEST_F(states, Summaries) {
  struct row {
    char bound;
    std::vector<float> xpre, xpost;
    std::vector<std::string> lines;
  };
  // L = 0 and U = 10 where they exist; E = 0.
  const std::vector<row> rows = {
      {'L',
       {4, -4, 4},
       {-4, -4, 4},
       {"[Are 0 changing from state 1 to state 2, and", "1 changing from state 2 to state 1.]",
        "[Are 1 remaining unchanged in state 1, and", "1 remaining unchanged in state 2.]",
        "[Total numbers in post-sim states 1 and 2 are", "2 and 1 respectively.]"}},
      {'L',
       {4, -4, 4},
       {4, -4, 4},
       {"[Are no state changes.]", "[Total numbers in pre- and post-sim states 1 and 2 are", "1 and 2 respectively.]"}},
      {'U',
       {4, 14, 4},
       {14, 14, 4},
       {"[Are 1 changing from state 2 to state 3, and", "0 changing from state 3 to state 2.]",
        "[Total numbers in post-sim states 2 and 3 are", "1 and 2 respectively.]"}},
      {'U',
       {4, 4, 4},
       {4, 4, 4},
       {"[Are no state changes.]", "[Total numbers in pre- and post-sim states 2 and 3 are"}},
      {'B',
       {-4, 4, 14},
       {4, 14, 14},
       {"[Are 1 changing from state 1 to state 2, and", "0 changing from state 1 to state 3.]",
        "[Are 0 changing from state 2 to state 1, and", "1 changing from state 2 to state 3.]",
        "[Are 0 changing from state 3 to state 1, and", "0 changing from state 3 to state 2.]",
        "[Numbers remaining unchanged in states 1,2 and 3 are", "0, 0 and 1 respectively.]",
        "[Total numbers in post-sim states 1,2 and 3 are", "0, 1 and 2 respectively.]"}},
      {'B',
       {-4, 4, 14},
       {-4, 4, 14},
       {"[Are no state changes.]", "[Total numbers in pre- and post-sim states 1,2 and 3 are",
        "1, 1 and 1 respectively.]"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(1, r.bound) + std::to_string(r.xpost[0]));
    clean();
    reset_all();
    c.bound = r.bound;
    c.ub.value = 10;
    varpre = r.xpre;
    varpost = r.xpost;
    c.statesfree = 1;
    slc.assign(30, 0.0f);
    run("end");
    EXPECT_EQ(err(), "");
    for (const std::string& l : r.lines) EXPECT_TRUE(printed(l)) << l << "\n" << out();
  }

  // The numbers initially in each state, at step 1 of a step not redone.
  struct first {
    char bound;
    std::string line;
  };
  for (const first& f : std::vector<first>{{'L', "1 and 2 are 1 and 2 respectively.]"},
                                           {'U', "2 and 3 are 2 and 1 respectively.]"},
                                           {'B', "1, 2 and 3 are 1, 1 and 1 respectively.]"}}) {
    clean();
    reset_all();
    c.bound = f.bound;
    c.ub.value = 10;
    // Larger than any distance from a bound here (-4 is 4 below 0, 14 is 4 above 10), so the
    // components outside their bounds cause no accuracy warnings at step 1.
    c.bactol = c.eactol = 100;
    varpre = varpost = {-4, 4, 14};
    c.step = 1;
    run("end-step");
    EXPECT_TRUE(printed(" [Complementarity CompA. Numbers initially in states")) << out();
    EXPECT_TRUE(printed(f.line)) << out();
    clean();
    // The inputs are unchanged from the run before; marking the step as redone is the one
    // difference, and it must keep the initial numbers from being listed a second time.
    cplog2::st.cprdos() = 1;
    run("end-step");
    EXPECT_FALSE(printed("Numbers initially")) << out();
  }
}

TEST_F(states, AccurateClosureSwap) {
  // Final states food 1, agr 2, mfg 3 ("B", L = 0, U = 10): X's food and
  // mfg and E's agr become exogenous and shocked, the dummy endogenous.
  aprpst("000");
  c.bound = 'B';
  c.ub.value = 10;
  varpre = {2, 5, 8};
  varpost = {-1, 5, 11};
  exppre = {0, 0.5f, 0};
  run("acc");
  EXPECT_EQ(err(), "");
  EXPECT_EQ(xn,
            "xnx"
            "nxn"
            "nnn"
            "nnn"
            "nnn"
            "nnn"
            "nnn"
            "xx");
  EXPECT_EQ(yn,
            "yny"
            "nyn"
            "nnn"
            "nnn"
            "nnn"
            "nnn"
            "nnn"
            "ny");
  // Each swap makes one component exogenous and one dummy component endogenous, so the total of
  // exogenous components stays at 5: 3 + 2 before, and 2 + 1 + 2 after. The three count tables
  // have to change together with the letters in xn and yn.
  EXPECT_EQ(excmp, (std::vector<int32_t>{2, 1, 0, 0, 0, 0, 0, 2}));
  EXPECT_EQ(endcmp, (std::vector<int32_t>{1, 2, 3, 3, 3, 3, 3, 0}));
  EXPECT_EQ(shcomp, (std::vector<int32_t>{2, 1, 0, 0, 0, 0, 0, 1}));
  // Shocks in component order: X food 0 - 2, X mfg 10 - 8, E agr 0 - 0.5,
  // then zz's.
  EXPECT_EQ(tshock, 4);
  EXPECT_EQ(std::vector<float>(shock.begin(), shock.begin() + 4), (std::vector<float>{-2, 2, -0.5f, 7}));
  // The zeros given to aprpst only reserved three positions; "acc" must replace them with the
  // final states, which "end-subint" later compares against.
  EXPECT_EQ(std::string(1, static_cast<char>(kxcomp::st.cpcst(1))) + static_cast<char>(kxcomp::st.cpcst(2)) +
                static_cast<char>(kxcomp::st.cpcst(3)),
            "123");
  EXPECT_TRUE(printed("[Total numbers in post-sim states 1,2 and 3 are")) << out();
}

TEST_F(states, SwapToTheBoundDiffVariable) {
  // The lower bound is levels variable lv (4) with bound-diff ld (5): where
  // lv's component is endogenous ld's component is swapped in, else X's.
  aprpst("000");
  c.lbkind = 'a';
  c.lb.levels = 1;
  c.lb.levc = 4;
  c.lb.diffc = 5;
  // Position 9 + 2 = 11 is the second component of lv, index 10 in the string. The counts of lv
  // are changed by hand below to stay in step with this letter.
  xn[9 + 1] = 'x';  // lv(agr) exogenous
  excmp[3] = 1;
  endcmp[3] = 2;
  lbpre = {1, 2, 3};
  lbpost = {1.5f, 2.5f, 3.5f};
  varpre = {4, 5, 7};
  varpost = {0, 0, 0};
  // All three components end in state 1, since X = 0 is below each L-POST. For food and mfg the
  // bound-diff variable starts at X - L-PRE and must reach 0, so its shock is L-PRE - X. For agr X
  // itself is moved to L-POST. The shock of zz then follows as the fourth value, and the fifth
  // slot is unused.
  run("acc");
  EXPECT_EQ(err(), "");
  EXPECT_EQ(xn.substr(0, 15),
            "nxn"
            "nnn"
            "nnn"
            "nxn"
            "xnx");
  EXPECT_EQ(yn.substr(0, 15),
            "nyn"
            "nnn"
            "nnn"
            "nnn"
            "yny");
  EXPECT_EQ(shcomp[0], 1);
  EXPECT_EQ(shcomp[4], 2);
  // X agr: L-POST 2.5 - 5; ld food: L-PRE 1 - 4, ld mfg 3 - 7; zz's after.
  EXPECT_EQ(std::vector<float>(shock.begin(), shock.begin() + 5), (std::vector<float>{-2.5f, -3, -4, 7, 0}));
  EXPECT_EQ(tshock, 4);
}

TEST_F(states, ShockValues) {
  struct row {
    std::string what;
    char xtype, etype;
    float xpre, epre, lpost;
    int32_t state;
    float shock;
    std::string error;
  };
  // A "c" variable is shocked by the plain difference, 1 - 4 = -3, and a "p" variable by the
  // percentage change, 100 x (5 - 4) / 4 = 25. A percentage change from 0 to another value does
  // not exist and gives an error, but staying at 0 needs no division and gives a shock of 0.
  const std::vector<row> rows = {
      {"c variable", 'c', 'c', 4, 0, 1, 1, -3, ""},
      {"p at target", 'p', 'c', 4, 0, 4, 1, 0, ""},
      {"p to 0", 'p', 'c', 4, 0, 0, 1, -100, ""},
      {"p", 'p', 'c', 4, 0, 5, 1, 25, ""},
      {"p from 0", 'p', 'c', 0, 0, 5, 1, 0, "E-Division by zero getting Comp Var shock"},
      {"c expression", 'c', 'c', 4, 3, 0, 2, -3, ""},
      {"p expression", 'c', 'p', 4, 3, 0, 2, -100, ""},
      {"p expression at 0", 'c', 'p', 4, 0, 0, 2, 0, ""},
      {"p expression from 0 to a target", 'c', 'p', 4, 0, 0, 2, 0, "E-Division by zero getting Comp Exp shock"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    reset_all();
    aprpst("0");
    types[0] = r.xtype;
    types[1] = r.etype;
    c.lbkind = 'a';
    lbpre = {0};
    lbpost = {r.lpost};
    // Puts X one unit below or above L-POST with E at 0, so that d falls in the state the row asks
    // for. State 1 then shocks X and state 2 shocks E.
    one(r.xpre, r.epre, r.state == 1 ? r.lpost - 1 : r.lpost + 1, 0);
    if (!r.error.empty() && r.state == 2) c.target = 1;
    run("acc");
    EXPECT_EQ(err(), r.error);
    EXPECT_EQ(boxed(), 0);
    if (r.error.empty()) {
      EXPECT_EQ(shock[0], r.shock);
    }
  }
}

TEST_F(states, SwapErrors) {
  struct row {
    std::string what;
    int32_t at;
    char letter;
    bool y;
    std::string error;
    int32_t boxed;
  };
  // The positions count from 1 over all components: 7 is dv(food), 1 is xv(food), 4 is ev(food),
  // 13 is ld(food) and 19 is ud(food). Before a swap the dummy must be exogenous and unshocked, X
  // and E endogenous, and the bound-diff variables unshocked; each row breaks one of these
  // conditions.
  const std::vector<row> rows = {
      {"dummy endogenous", 7, 'n', false, "E-Unexpected DPOS value n", 1},
      {"X exogenous", 1, 'x', false, "E-Unexpected VPOS/EPOS value x n", 1},
      {"E exogenous", 4, 'x', false, "E-Unexpected VPOS/EPOS value n x", 1},
      {"dummy shocked", 7, 'x', true, "E-Dummy variable was shocked in approx sim", 1},
      {"bound-diff shocked", 13, 'n', true, "E-Expect no shock in approx run to lower-bound-diff", 0},
      {"upper bound-diff shocked", 19, 'n', true, "E-Expect no shock in approx run to upper-bound-diff", 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    reset_all();
    aprpst("000");
    c.bound = 'B';
    c.ub.value = 10;
    c.lb.levels = c.ub.levels = 1;
    c.lb.levc = 4;
    c.lb.diffc = 5;
    c.ub.levc = 6;
    c.ub.diffc = 7;
    c.lbkind = c.ubkind = 'a';
    lbpre = lbpost = {0, 0, 0};
    ubpre = ubpost = {10, 10, 10};
    varpost = {5, 5, 5};
    xn[static_cast<std::size_t>(r.at - 1)] = r.letter;
    if (r.y) yn[static_cast<std::size_t>(r.at - 1)] = 'y';
    run("acc");
    EXPECT_EQ(err(), r.error);
    EXPECT_EQ(boxed(), r.boxed);
  }
  // No room for another shock.
  clean();
  reset_all();
  aprpst("000");
  // One shock exists already, so there is room for one more. All three components need a shock:
  // the first brings the count to 2, and the second must be refused before anything is stored,
  // which is why the third slot is still 0 although the vector has ten.
  mmshk = 2;
  varpost = {-1, -1, -1};
  run("acc");
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_TRUE(printed("'MMSHK'")) << out();
  EXPECT_EQ(tshock, 2);
  EXPECT_EQ(shock[2], 0.0f);
}

TEST_F(states, ShocksStayInComponentOrderAcrossComplementarities) {
  // Two complementarities whose swapped variables come in decreasing
  // condensed order: the first over uv (6) and ud (7), the second over xv
  // (1) and ev (2), both with the dummy dv.
  aprpst("000000");
  c.varc = 6;
  c.expc = 7;
  c.numcp = 2;
  varpre = {3, 0, 0};
  exppre = {0, 0.5f, 0.25f};
  varpost = {-1, 5, 5};
  run("acc");
  ASSERT_EQ(err(), "");
  EXPECT_EQ(std::vector<float>(shock.begin(), shock.begin() + 4), (std::vector<float>{-3, -0.5f, -0.25f, 7}));
  c.i = 2;
  c.varc = 1;
  c.expc = 2;
  c.offset = 3;
  // The first call made the dummy endogenous, and a second swap would stop with the DPOS error if
  // its letters and counts were not restored. Nothing else is reset, because the shocks already
  // inserted are what this test builds on.
  xn.replace(6, 3, "xxx");  // the dummy exogenous again
  excmp[2] = 3;
  endcmp[2] = 0;
  varpre = {1, 1, 1};
  exppre = {0.1f, 0.2f, 0};
  varpost = {5, 5, -1};
  run("acc");
  ASSERT_EQ(err(), "");
  EXPECT_EQ(yn,
            "nny"
            "yyn"
            "nnn"
            "nnn"
            "nnn"
            "ynn"
            "nyy"
            "ny");
  // One shock from zz and three from each call. The second call's shocks belong to xv and ev,
  // which come before uv and ud, so they must go in front of the first call's shocks: -1 for
  // xv(mfg), then -0.1 and -0.2 for ev. Appending them instead would pair the values with the
  // wrong components.
  EXPECT_EQ(tshock, 7);
  EXPECT_EQ(std::vector<float>(shock.begin(), shock.begin() + 7),
            (std::vector<float>{-1, -0.1f, -0.2f, -3, -0.5f, -0.25f, 7}));
}

}  // namespace
