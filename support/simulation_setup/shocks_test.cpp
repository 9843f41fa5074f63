/*
 * Checks the shock arithmetic and the pass preparation against values worked out by hand. The
 * tests on zgpshk, zgnwsh and zgnewt pass small arguments directly and set the global flags they
 * depend on. The zgprs tests run on a fixture that fills the closure tables kxinc1 and kxinc5 and
 * writes real shock and subtotal work files, so reading, splitting and column marking are
 * exercised together. Arrays are often filled with a marker value beforehand, so that a test can
 * tell what was written from what was left alone. A last test repeats the preparation under
 * injected faults and checks that units and files are given back.
 */
#include "simulation_setup/shocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "fault_loop.h"
#include "header_arrays/file_opening.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/pass_state.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"
#include "sim_files.h"
#include "vxtest.h"

namespace {

// One condensed variable named VNAME of TYPE with the given shocks.
struct one_var {
  vx::TextArr type{1, 1}, name{1, 15};
  std::vector<int32_t> shcomp;
  std::vector<float> shock;
  one_var(char t, std::vector<float> values, std::string_view vname = "xv") : shock(std::move(values)) {
    type(1).set(std::string(1, t));
    name(1).set(vname);
    // Counts the member, not the parameter, since VALUES has already been moved from when this
    // line runs.
    shcomp = {static_cast<int32_t>(shock.size())};
  }
  // Passes the length of the vector as TSHOCK, which equals the single count in SHCOMP, so the
  // count assertion holds. The split is done in place: read the result from the member afterwards.
  void split(const vx::shock_pass& p, vx::fstr e) {
    zgpshk(p, 1, shcomp, type, name, static_cast<int32_t>(shock.size()), shock, e);
  }
};

using split = vxtest::fresh;

// The split of one value by each row of the table, against the value
// computed in double from the single input and rounded to single.
TEST_F(split, OneValuePerCase) {
  struct row {
    const char* what;
    char type;
    float x;
    int32_t pass, steps, ksint, nsubint;
    int32_t autoacc, accurate, varlen, debug43;
    double start, length;
    double expected;
  };
  // The two fractions of the variable-step rows: 0.1 of the subinterval is this step's length and
  // 0.3 is already done.
  const double f1 = 0.1, f2 = 0.3;
  // Widened from single because the split works in double on the stored single values; the
  // expected formulas must start from the same inputs.
  const double x10 = 10.0f, x8 = 8.0f;
  // A "p" shock is a step of the original base restated as a percentage of the level reached so
  // far. For 10 per cent in 4 steps a step is 2.5 of 100; pass 2 starts from 102.5, which gives
  // 100 * 10 / 410, about 2.439. In subinterval 2 of 2 a step is 1.25 and the first pass starts
  // from 105, giving 1000 / 840. Debug option 43 takes equal ratios instead, but the "p autoacc"
  // row sets it too and still expects the automatic accuracy formula. The accurate rows ignore
  // subinterval, start and length.
  const std::vector<row> rows = {
      {"p pass 1", 'p', 10, 1, 4, 1, 1, 0, 0, 0, 0, 0, 1, 2.5},
      {"p pass 2", 'p', 10, 2, 4, 1, 1, 0, 0, 0, 0, 0, 1, 100 * x10 / (400 + x10)},
      {"p pass 4", 'p', 10, 4, 4, 1, 1, 0, 0, 0, 0, 0, 1, 100 * x10 / (400 + 3 * x10)},
      {"p subinterval 2", 'p', 10, 1, 4, 2, 2, 0, 0, 0, 0, 0, 1, 100 * x10 / (800 + 4 * x10)},
      {"p equal ratios", 'p', 10, 3, 4, 1, 1, 0, 0, 0, 1, 0, 1, (std::pow(1.0 + x10 / 100, 0.25) - 1) * 100},
      {"p accurate", 'p', 10, 2, 4, 1, 2, 0, 1, 0, 0, 0, 1, 100 * x10 / (400 + x10)},
      {"p autoacc", 'p', 10, 2, 4, 1, 1, 1, 0, 0, 1, 0.25, 0.5,
       100 * (x10 * 0.5 / 4) / (100 + x10 * 0.25 + 1 * x10 * 0.5 / 4)},
      {"p autoacc accurate", 'p', 10, 3, 4, 1, 1, 1, 1, 0, 0, 0.25, 0.5, 100 * (x10 / 4) / (100 + 2 * x10 / 4)},
      {"p variable steps", 'p', 10, 2, 4, 1, 1, 0, 0, 1, 0, 0.25, 0.5,
       100 * x10 * 0.5 * f1 / (100 + x10 * 0.25 + x10 * 0.5 * f2)},
      {"c", 'c', 8, 1, 4, 1, 2, 0, 0, 0, 0, 0, 1, 1},
      {"c later pass", 'c', 8, 3, 4, 2, 2, 0, 0, 0, 1, 0, 1, 1},
      {"c accurate", 'c', 8, 1, 4, 1, 2, 0, 1, 0, 0, 0, 1, x8 / 4},
      {"c autoacc", 'c', 8, 1, 4, 1, 2, 1, 0, 0, 0, 0.25, 0.5, x8 * 0.5 / 4},
      {"c autoacc accurate", 'c', 8, 1, 4, 1, 2, 1, 1, 0, 0, 0.25, 0.5, x8 / 4},
      {"c variable steps", 'c', 8, 1, 4, 1, 2, 0, 0, 1, 0, 0.25, 0.5, x8 * 0.5 * f1},
      {"n", 'n', 7, 2, 4, 1, 2, 1, 1, 0, 1, 0.25, 0.5, 7},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    // The flags are global, so the row sets all four explicitly, zeros included; otherwise a value
    // from the previous row could choose another formula.
    cplog1::st.accrun() = r.accurate;
    cplog2::st.trackapprox() = r.varlen;
    cpdbl2::st.steplen() = f1;
    cpdbl2::st.fracdone() = f2;
    zgdebg::st.debg(43) = r.debug43;
    vx::shock_pass p;
    p.pass = r.pass;
    p.passno = 2;  // past the first pass: no zero-levels check
    p.steps = r.steps;
    p.ksint = r.ksint;
    p.nsubint = r.nsubint;
    p.autoacc = r.autoacc;
    p.start = r.start;
    p.length = r.length;
    one_var v(r.type, {r.x});
    v.split(p, e);
    ASSERT_EQ(err(), "");
    // Exact equality is intended: the result is rounded to single once, at the end, so
    // intermediate rounding to single would show up here.
    EXPECT_EQ(v.shock[0], static_cast<float>(r.expected));
  }
}

// Two variables: the values are walked variable by variable, each split by
// its own type.
TEST_F(split, ValuesWalkedByVariable) {
  vx::TextArr type(2, 1), name(2, 15);
  type(1).set("c");
  type(2).set("p");
  std::vector<int32_t> shcomp{2, 1};
  std::vector<float> shock{8, 4, 10};
  vx::shock_pass p;
  // With 4 steps the "c" values 8 and 4 become 2 and 1, and the "p" value 10 becomes 2.5. Mixing
  // up the types would not show at pass 1, where the base is still 100; the walk over the counts
  // is what matters.
  p.steps = 4;
  zgpshk(p, 2, shcomp, type, name, 3, shock, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(shock, (std::vector<float>{2, 1, 2.5f}));
  // Counts that do not add up to TSHOCK are refused before any value is
  // touched.
  std::vector<float> more{8, 4, 10, 1};
  // The counts add up to 2 + 1 = 3 while TSHOCK says 4.
  zgpshk(p, 2, shcomp, type, name, 4, more, e);
  EXPECT_EQ(err(), "E--TYPE: 1  POSITION: 150");
  EXPECT_EQ(more, (std::vector<float>{8, 4, 10, 1}));
}

TEST_F(split, Errors) {
  vx::shock_pass p;
  // Skips the check made at the first pass of the run, so that the errors below come from the
  // split itself.
  p.passno = 2;
  p.steps = 4;
  {
    one_var v('x', {1});
    v.split(p, e);
    EXPECT_EQ(err(), "E-Cannot shock this type of variable");
  }
  for (char t : {'p', 'c'}) {
    clean();
    // The accurate run and variable step lengths exclude each other; with both flags set, "p" and
    // "c" alike must stop with an internal error instead of picking one formula.
    cplog1::st.accrun() = 1;
    cplog2::st.trackapprox() = 1;
    one_var v(t, {1});
    v.split(p, e);
    EXPECT_EQ(err(), "E-CPVRSL and CPCASE not consistent");
    EXPECT_NE(vxbas1::st.vxinternalerroroccurred, 0);
  }
  // A levels value of exactly zero before the pass.
  clean();
  cplog1::st.accrun() = 1;
  cplog2::st.trackapprox() = 0;
  // One step of -100 per cent takes the level from 100 to 0, so pass 2 would have to divide by 100
  // + 1 * (-100) / 1 = 0.
  p.autoacc = 1;
  p.steps = 1;
  p.pass = 2;
  one_var v('p', {-100});
  v.split(p, e);
  EXPECT_EQ(err(), "E-Partition shock error");
  EXPECT_TRUE(printed("Error partitioning shock in automatic accuracy case."));
  EXPECT_TRUE(printed("Levels value is zero before this substep."));
}

// The first pass of the run refuses a shock that would make the levels
// value zero before some pass.
TEST_F(split, ZeroLevelsCheck) {
  vx::shock_pass p;
  p.steps = 2;
  // Two Gragg steps make three passes. At -50 of the base per step the levels before them are 100,
  // 50 and 0, so the run is refused at pass 1 although the division by zero would only come at
  // pass 3.
  p.mstsl = {2, 1, 1};
  cpch1::st.w = "gragg";
  {
    one_var v('p', {-100}, "xdemand");
    v.split(p, e);
    EXPECT_EQ(err(), "E-Will not be able to partition shock");
    const std::string o = out();
    std::size_t at = 0;
    for (const char* part :
         {"The shock of -100", "per cent to one of the components of 'xdemand'",
          "would result in that variable being exactly zero (in", "levels) after 2 passes of the 3-pass simulation.",
          "on pass number 3.", "To rectify this, either change the number of passes",
          "midpoint method rather than Gragg's"}) {
      // Searching on from the previous match makes the order of the message parts matter, not just
      // their presence.
      const std::size_t f = o.find(part, at);
      ASSERT_NE(f, std::string::npos) << part << "\n" << o;
      at = f;
    }
  }
  // The midpoint method takes two passes: the levels value never reaches
  // zero before one.
  clean();
  cpch1::st.w = "midpt";
  {
    one_var v('p', {-100});
    v.split(p, e);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(v.shock[0], -50.0f);
  }
  // With two subintervals the message names the subinterval.
  clean();
  cpch1::st.w = "gragg";
  // The run now has four steps of -25. Subinterval 1 goes from 100 to 50; the passes of
  // subinterval 2 start at 50, 25 and 0, so the message must name subinterval 2.
  p.nsubint = 2;
  {
    one_var v('p', {-100});
    v.split(p, e);
    EXPECT_EQ(err(), "E-Will not be able to partition shock");
    EXPECT_TRUE(printed("levels) during subinterval number 2,"));
    EXPECT_TRUE(printed("after 2 passes of the 3-pass simulation."));
  }
  // Past the first pass there is no check.
  clean();
  p.nsubint = 1;
  p.passno = 2;
  cpch1::st.w = "euler";
  {
    one_var v('p', {-100});
    v.split(p, e);
    EXPECT_EQ(err(), "");
  }
}

TEST_F(split, GraggCheck) {
  vx::shock_pass p;
  p.steps = 2;
  p.mstsl = {2, 1, 1};
  cpch1::st.w = "gragg";
  {
    // Leaves a level of 0.05 from 100 before the last Gragg step, which is still accepted. The
    // next block leaves 0.01 and is refused, so the limit lies between these two.
    one_var v('p', {-99.95f});
    v.split(p, e);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(out(), "");
  }
  {
    one_var v('p', {-99.99f});
    v.split(p, e);
    EXPECT_EQ(err(), "E-Gragg not suitable this shock");
    EXPECT_TRUE(printed("would result in that variable being very close to zero"));
    EXPECT_TRUE(printed("(in levels) prior to the last Gragg step in subinterval number 1."));
    EXPECT_TRUE(printed("That would result in a very large shock of"));
    EXPECT_TRUE(printed("\"debug options = 223 ;\" in your Command file"));
  }
  clean();
  zgdebg::st.debg(223) = 1;
  int32_t before = 0;
  // Reads the warning count before the split, so the test checks the increase and not an absolute
  // number.
  vxwrn("hm", before);
  one_var v('p', {-99.99f});
  v.split(p, e);
  int32_t after = 0;
  vxwrn("hm", after);
  EXPECT_EQ(err(), "W-Gragg not suitable this shock");
  EXPECT_EQ(after, before + 1);
  const double x = -99.99f;
  // The warning must not stop the split: half of -99.99 is still stored as the first pass's shock.
  EXPECT_EQ(v.shock[0], static_cast<float>(100 * x / 200));
}

using newton = vxtest::fresh;

TEST_F(newton, NewtonShock) {
  vx::TextArr names(3, 15);
  names(1).set("xv");
  // Mixed case on purpose, as the name is matched in any letter case. The two shocks of "xv" come
  // first, so the Newton value is number 3.
  names(2).set("$DEL_newton");
  names(3).set("zv");
  const std::vector<int32_t> shcomp{2, 1, 1};
  std::vector<float> shock{1, 2, 3, 4};
  zgnwsh("add", 3, names, shcomp, 4, 4, shock, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(shock, (std::vector<float>{1, 2, 1, 4}));
  shock = {1, 2, 3, 4};
  zgnwsh("only", 3, names, shcomp, 4, 4, shock, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(shock, (std::vector<float>{0, 0, 1, 0}));
  zgnwsh("other", 3, names, shcomp, 4, 4, shock, e);
  EXPECT_EQ(err(), "E-Unexpected ACTION");
  clean();
  // The Newton variable without a shock of its own.
  const std::vector<int32_t> none{3, 0, 1};
  zgnwsh("add", 3, names, none, 4, 4, shock, e);
  EXPECT_EQ(err(), "E-NBEF problem");
  clean();
  // Four values precede the Newton variable, so its position would be 5, past the end of the
  // array.
  zgnwsh("add", 3, names, std::vector<int32_t>{4, 0, 0}, 4, 4, shock, e);
  EXPECT_EQ(err(), "E-NBEF problem");
  clean();
  names(2).set("delnewton");
  zgnwsh("add", 3, names, shcomp, 4, 4, shock, e);
  EXPECT_EQ(err(), "E-Newton variable not found");
}

TEST_F(newton, PassDecisions) {
  struct row {
    const char* what;
    int32_t isextp, model, wanted, passno, kmstsl, nmstsl, prelim, simulating;
    int32_t usual;
    char letter;
    int32_t ncorr;
  };
  newtc::st.w1 = 'c';
  newti::st.w1 = 2;
  newti::st.w2 = 4;
  // With 2 and 4 stored in newti, a pass before the last expects 2 corrections, and pass 4 of 4
  // expects 6, which is 2 + 4. In the rows with letter "n" or a plain usual pass no corrections
  // follow, even though newtc asks for "c".
  const std::vector<row> rows = {
      {"not simulating", 0, 1, 1, 1, 1, 1, 0, 0, 1, 'u', 0},
      {"no Newton wanted", 0, 1, 0, 1, 1, 1, 0, 1, 1, 'u', 0},
      {"preliminary pass", 0, 1, 1, 1, 1, 1, 1, 1, 1, 'u', 0},
      {"extrapolation pass", 1, 1, 1, 1, 1, 1, 0, 1, 0, 'n', 0},
      {"correction calculation", 0, 1, 1, 1, 3, 2, 0, 1, 0, 'n', 0},
      {"no Newton variable", 0, 0, 1, 1, 1, 1, 0, 1, 0, 'n', 0},
      {"a pass before the last", 0, 1, 1, 2, 1, 1, 0, 1, 1, 'c', 2},
      {"the last pass", 0, 1, 1, 4, 1, 1, 0, 1, 1, 'c', 6},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Starting values that no row expects, so an output left unset is caught. NPASS starts at 4,
    // the last pass of the table, and must grow by exactly NCORR.
    int32_t usual = -1, ncorr = -1, npass = 4;
    char letter = '?';
    zgnewt(r.isextp, r.model, usual, r.wanted, letter, ncorr, r.passno, npass, "euler", r.kmstsl, r.nmstsl, r.prelim,
           r.simulating, 0, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(usual, r.usual);
    EXPECT_EQ(letter, r.letter);
    EXPECT_EQ(ncorr, r.ncorr);
    EXPECT_EQ(npass, 4 + r.ncorr);
  }
}

TEST_F(newton, MethodAndTerminal) {
  int32_t usual = 0, ncorr = 0, npass = 4;
  char letter = ' ';
  zgnewt(0, 1, usual, 1, letter, ncorr, 1, npass, "gragg", 1, 1, 0, 1, 0, e);
  EXPECT_EQ(err(), "E - Newton solution needs Euler method");
  EXPECT_TRUE(printed("For Newton solution, you must select Newton's  method or Euler's method."));
  clean();
  // Asked at the terminal: the letter, then the number of corrections (a
  // negative number is none).
  in.answers = {"c", "-2"};
  // The answer -2 counts as zero, so NPASS stays at 4; the next call starts from that 4 and ends
  // at 7. That call also shows that corrections may follow a pass with the usual shocks.
  zgnewt(0, 1, usual, 1, letter, ncorr, 1, npass, "euler", 1, 1, 0, 1, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(letter, 'c');
  EXPECT_EQ(ncorr, 0);
  EXPECT_EQ(npass, 4);
  EXPECT_TRUE(printed("add a Newton correction to the usual shocks  [c], or"));
  EXPECT_TRUE(printed("How many (if any) subsequent Newton corrections do you want?"));
  in.answers = {"u", "3"};
  zgnewt(0, 1, usual, 1, letter, ncorr, 1, npass, "euler", 1, 1, 0, 1, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(letter, 'u');
  EXPECT_EQ(ncorr, 3);
  EXPECT_EQ(npass, 7);
}

// Three condensed variables over two sets and one backsolved variable:
//   1 x(R) "p", 2 y(C) backsolved, 3 z(C) "c", 4 $del_Newton "c".
// Columns: x 1-2, z 3-5, $del_Newton 6.  The closure: x(1) exogenous and
// shocked 10, x(2) endogenous; z(1) and z(3) exogenous and shocked 8 and
// -4, z(2) endogenous; $del_Newton exogenous, shocked 0.  Subtotal 1 is the
// shock to x, subtotal 2 the shocks to z.
class pass_setup : public vxtest::with_temp_copies {
 protected:
  void SetUp() override {
    with_temp_copies::SetUp();
    layout::sets({2, 3});
    layout::variables({{"x", "c", {1}}, {"y", "b", {2}}, {"z", "c", {2}}, {"$del_Newton", "c", {}}});
    auto& c = kxinc1::st;
    auto& t = kxinc5::st;
    vx::ftext e2(70);
    kxinc1::allcvc(3, e2);
    c.numcvc = 3;
    const char* names[] = {"x", "z", "$del_Newton"};
    const char* types[] = {"p", "c", "c"};
    // Counts per condensed variable: components, exogenous, endogenous, shocked. The backsolved y
    // has no entry, so z is number 2 here. Exogenous and endogenous add up to the components, e.g.
    // 2 + 1 = 3 for z.
    const int32_t ncp[] = {2, 3, 1}, ex[] = {1, 2, 1}, en[] = {1, 1, 0}, sh[] = {1, 2, 1};
    for (int32_t i = 1; i <= 3; ++i) {
      c.cvcnam(i).set(names[i - 1]);
      c.cvctp(i).set(types[i - 1]);
      c.cvcncp(i) = ncp[i - 1];
      c.excmp(i) = ex[i - 1];
      c.endcmp(i) = en[i - 1];
      c.shcomp(i) = sh[i - 1];
    }
    kxinc1::allbvc(3, e2);
    t.mmsbt = 2;
    t.nsubto = 2;
    t.dmstsl = 3;
    // Room for 8 columns and 7 rows, more than the 6 and 3 in use. The Assertions test depends on
    // these sizes, and the spare rows show whether clearing stops at TOTROW.
    kxinc5::allmnc(8, e2);
    kxinc5::allmnr(7, e2);
    kxinc5::all_mstsol(7, e2);
    kxinc5::allmli(10, e2);
    kxinc5::allsh(10, e2);
    layout::expect_clean(e2);
    // Component numbers run on from variable to variable: 1 for x, then 1 and 3 for z. $del_Newton
    // has its one component exogenous and shocked, so it needs no entry in the lists.
    fill(t.exlst, {1, 1, 3}, t.texlst);
    fill(t.endlst, {2, 2}, t.tndlst);
    fill(t.shlst, {1, 1, 3}, t.tshlst);
    t.cumcol.fill(9.0f);
    t.mstsol.fill(9.0f);
    for (int32_t k = 1; k <= 3; ++k) c.smnd(k).set("?");

    // The second set of values, the one used in the accurate run, is twice the first, so a test
    // can tell from the result which record was read.
    vxtest::write_shock_work_file(dir + "/run.sw", {{1, 2, 1}, {1, 3}}, {{1, 1, 0}, {2, 2}}, {{1, 2, 1}, {1, 3}},
                                  {10, 8, -4, 0}, {20, 16, -8, 0}, 0.1f);
    vxtest::write_subtotal_file(dir + "/run.sbt",
                                {{1, "Shock to x", {1, 0, 0}, {1}}, {2, "Shocks to z", {0, 2, 0}, {1, 3}}});
    p.totcol = 6;
    p.totrow = 3;
    p.steps = 4;
    // Different step counts for the three calculations, so XSHOCK, XSHOC2 and XSHOC3 come out
    // different and cannot be mistaken for one another.
    p.mstsl = {4, 2, 8};
    p.nmstsl = 3;
    p.read1 = 1;
    p.swunit = open_old(dir + "/run.sw", "unformatted");
    p.subunit = open_old(dir + "/run.sbt", "unformatted");
  }
  // Closes both work files before the base class tears down, with a message text of its own.
  void TearDown() override {
    vx::ftext e2(70);
    for (int32_t u : {p.swunit, p.subunit}) {
      clfile(u, "keep", e2);
      vxunit("end", u, e2);
    }
    in_temp_dir::TearDown();
  }
  // Appends from index 1 and leaves the number of entries in N, the way the list and its total are
  // kept side by side in kxinc5.
  static void fill(vx::Arr1<int32_t>& a, std::initializer_list<int32_t> v, int32_t& n) {
    n = 0;
    for (int32_t x : v) a(++n) = x;
  }
  static int32_t open_old(const std::string& path, const char* form) {
    int32_t unit = 0, ok = 0;
    vx::ftext e2(70);
    vxunit("new", unit, e2);
    opflpn(unit, path, "old", form, ok, e2);
    EXPECT_EQ(ok, 1) << path << " " << e2.str();
    return unit;
  }
  // The statuses of the six columns as one string. The total is stored in the first column of
  // SHENV, hence s + 1.
  static std::string env(int32_t s) {
    std::string r;
    for (int32_t k = 1; k <= 6; ++k) r += kxinc5::st.shenv(kxinc5::shenv_at(k, s + 1))[0];
    return r;
  }
  static std::vector<float> cols(const vx::Arr1<float>& a) {
    std::vector<float> v;
    for (int32_t k = 1; k <= 6; ++k) v.push_back(a(k));
    return v;
  }
  vx::prs_pass p;
};

TEST_F(pass_setup, FirstPassOfTheRun) {
  auto& t = kxinc5::st;
  zgprs(p, e);
  ASSERT_EQ(err(), "");
  // Columns run x(1), x(2), z(1), z(2), z(3), $del_Newton. The last is "s" although its shock is
  // 0. In a subtotal, a shocked column that does not belong to it turns to "x", while endogenous
  // columns stay "n".
  EXPECT_EQ(env(0), "snsnss");
  EXPECT_EQ(env(1), "snxnxx");
  EXPECT_EQ(env(2), "xnsnsx");
  // The shocks 10, 8 and -4 divided by 4 steps; XSHOC2 divides by 2 and XSHOC3 by 8, following
  // MSTSL. Unshocked columns get 0.
  EXPECT_EQ(cols(t.xshock), (std::vector<float>{2.5f, 0, 2, 0, -1, 0}));
  EXPECT_EQ(cols(t.xshoc2), (std::vector<float>{5, 0, 4, 0, -2, 0}));
  EXPECT_EQ(cols(t.xshoc3), (std::vector<float>{1.25f, 0, 1, 0, -0.5f, 0}));
  // Endogenous columns are numbered in column order: x(2) is 1 and z(2) is 2. Zero marks a column
  // that is not endogenous.
  EXPECT_EQ(t.lhsmap(2), 1);
  EXPECT_EQ(t.lhsmap(4), 2);
  for (int32_t k : {1, 3, 5, 6}) EXPECT_EQ(t.lhsmap(k), 0) << k;
  for (int32_t s = 1; s <= 3; ++s)
    for (int32_t r = 1; r <= 7; ++r) EXPECT_EQ(t.cumcol(r, s), r <= 3 ? 0.0f : 9.0f) << r << " " << s;
  // MSTSOL's later solutions are cleared over the rows, the first kept.
  for (int32_t s = 1; s <= 3; ++s) {
    EXPECT_EQ(t.mstsol(1, kxinc5::mstsol_col(s, 1)), 9.0f);
    EXPECT_EQ(t.mstsol(3, kxinc5::mstsol_col(s, 2)), 0.0f);
    EXPECT_EQ(t.mstsol(3, kxinc5::mstsol_col(s, 3)), 0.0f);
  }
  const char* smnd[] = {"y", "n", "y", "y"};
  // Indexed by the four variables of the layout, not by the condensed ones, so entry 2 is the
  // backsolved y and the one with "n".
  for (int32_t k = 1; k <= 4; ++k) EXPECT_EQ(kxinc1::st.smnd(k)[0], smnd[k - 1][0]) << k;
}

TEST_F(pass_setup, LaterPassesAndLetters) {
  auto& t = kxinc5::st;
  p.passno = 2;
  p.pass = 2;
  p.letter = 'c';
  t.xshoc2.fill(7.0f);
  zgprs(p, e);
  ASSERT_EQ(err(), "");
  // At pass 2 the "p" shock is 100 * 10 / 410, while the "c" shocks stay at a quarter. Letter "c"
  // adds the 1 for $del_Newton to the usual shocks; letter "n" below leaves just that 1.
  EXPECT_EQ(cols(t.xshock), (std::vector<float>{static_cast<float>(1000.0 / 410), 0, 2, 0, -1, 1}));
  EXPECT_EQ(t.xshoc2(1), 7.0f);  // prepared at the first pass only
  EXPECT_EQ(kxinc1::st.smnd(1)[0], '?');
  p.letter = 'n';
  zgprs(p, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(cols(t.xshock), (std::vector<float>{0, 0, 0, 0, 0, 1}));
  // During the accurate run the values after "SHCI" are split.
  cplog1::st.accrun() = 1;
  p.letter = 'u';
  zgprs(p, e);
  ASSERT_EQ(err(), "");
  // Pass 2 of the doubled values: 100 * 20 / (400 + 20) for x, then 16 / 4 and -8 / 4.
  EXPECT_EQ(cols(t.xshock), (std::vector<float>{static_cast<float>(2000.0 / 420), 0, 4, 0, -2, 0}));
  // Without READ1 or READ2 the shocks are left alone.
  p.read1 = 0;
  t.xshock.fill(3.0f);
  zgprs(p, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(t.xshock(1), 3.0f);
  // The statuses are still prepared when no shocks are read.
  EXPECT_EQ(env(0), "snsnss");
}

TEST_F(pass_setup, Assertions) {
  auto& t = kxinc5::st;
  {
    vx::prs_pass q = p;
    // One more than the 8 columns allocated; 8 rows below likewise exceed the 7 allocated. The
    // third case, 7 columns, fits the arrays but not the 2 + 3 + 1 = 6 columns of the variables.
    q.totcol = 9;
    zgprs(q, e);
    EXPECT_EQ(err(), "E--TYPE: 1  POSITION: 123");
  }
  {
    clean();
    vx::prs_pass q = p;
    q.totrow = 8;
    zgprs(q, e);
    EXPECT_EQ(err(), "E--TYPE: 1  POSITION: 134");
  }
  {
    // The columns of the variables do not reach TOTCOL.
    clean();
    vx::prs_pass q = p;
    q.totcol = 7;
    zgprs(q, e);
    EXPECT_EQ(err(), "E--TYPE: 1  POSITION: 345");
  }
  struct row {
    const char* what;
    std::vector<vxtest::subtotal> subs;
    int32_t tsubli;
    const char* code;
  };
  // The first row numbers its second subtotal 3 instead of 2, the second gives two counts for
  // three condensed variables, and the third declares 2 list entries where the subtotals hold 1 +
  // 2 = 3.
  const std::vector<row> rows = {
      {"numbered wrongly", {{1, "", {1, 0, 0}, {1}}, {3, "", {0, 2, 0}, {1, 3}}}, -1, "E--TYPE: 2  POSITION: 310"},
      {"short SBCOMP", {{1, "", {1, 0}, {1}}, {2, "", {0, 2, 0}, {1, 3}}}, -1, "E--TYPE: 2  POSITION: 460"},
      {"short SBLIST", {{1, "", {1, 0, 0}, {1}}, {2, "", {0, 2, 0}, {1, 3}}}, 2, "E--TYPE: 2  POSITION: 470"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    vx::ftext e2(70);
    // The old file is closed and removed before the new one is written. The new unit goes back
    // into the fixture, so that TearDown closes it.
    clfile(p.subunit, "keep", e2);
    vxunit("end", p.subunit, e2);
    std::filesystem::remove(dir + "/run.sbt");
    vxtest::write_subtotal_file(dir + "/run.sbt", r.subs, r.tsubli);
    p.subunit = open_old(dir + "/run.sbt", "unformatted");
    zgprs(p, e);
    EXPECT_EQ(err(), r.code);
  }
  // A component number outside its variable is refused before it marks
  // SHENV.
  clean();
  // x has two components, so a 3 would mark column 3, which is z(1). The faulty subtotal file of
  // the last row is still open here, so the component must be refused before that file's list is
  // checked.
  t.shlst(1) = 3;
  zgprs(p, e);
  EXPECT_EQ(err(), "E-Component 3 of condensed variable 1 not in 1..2");
}

}  // namespace

namespace {

TEST_F(pass_setup, FaultPoints) {
  vx::ftext e2(70);
  // Gives up the fixture's own units before the counts below are taken, since the body under test
  // opens and closes both files itself on every run.
  for (int32_t* u : {&p.swunit, &p.subunit}) {
    clfile(*u, "keep", e2);
    vxunit("end", *u, e2);
    *u = 0;
  }
  const auto inputs = vxtest::files_in(dir);
  const int32_t units = vxtest::units_in_use(), connected = vxtest::files_connected();
  // Turns a file that did not open into an error in the common message, so the steps after it are
  // skipped.
  const auto open = [&](const std::string& path, int32_t& unit) {
    int32_t ok = 0;
    vxunit("new", unit, e);
    if (!vx::isE(e)) opflpn(unit, path, "old", "unformatted", ok, e);
    if (!vx::isE(e) && ok == 0) e = "E-Not opened";
  };
  // Uses a separate message so that closing cannot hide the error under test. A unit may have been
  // obtained without a file being connected, so the file is closed only if there is one, but the
  // unit is returned either way.
  const auto close = [&](int32_t& unit) {
    if (unit == 0) return;
    vx::ftext e3(70);
    if (vxfiles::find(unit)) clfile(unit, "keep", e3);
    vxunit("end", unit, e3);
    unit = 0;
  };
  vxtest::each_fault_point(
      false,
      [&] {
        clean();
        // Wipes the result of the previous run; otherwise a run that wrongly reported success
        // could pass on old values.
        kxinc5::st.xshoc3.fill(0.0f);
        open(dir + "/run.sw", p.swunit);
        if (!vx::isE(e)) open(dir + "/run.sbt", p.subunit);
        if (!vx::isE(e)) zgprs(p, e);
        close(p.swunit);
        close(p.subunit);
      },
      [&](int64_t, bool) {
        EXPECT_EQ(vxtest::units_in_use(), units);
        EXPECT_EQ(vxtest::files_connected(), connected);
        EXPECT_EQ(vxtest::files_in(dir), inputs);
        // After an error only the clean-up is checked. A run that reports no error must have
        // produced the full result.
        if (vx::isE(e)) return;
        EXPECT_EQ(env(2), "xnsnsx");
        EXPECT_EQ(cols(kxinc5::st.xshoc3), (std::vector<float>{1.25f, 0, 1, 0, -0.5f, 0}));
      });
}

}  // namespace
