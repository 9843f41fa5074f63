// The coefficient memory layout: start positions and dimensions of the
// coefficients of each phase, the room of the set-mapping values, the
// stores of a simulation and the start positions of the condensed system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "model_tables/coef_layout.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/pass_state.h"
#include "model_tables/zpzgcom1.h"
#include "run_frame/arrays.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

// Fixture for zgapr1. The mapping arrays have to exist before a test starts, because the
// preliminary pass gives back the old values array and reports an error if there is none.
class coef_layout : public vxtest::fresh {
 protected:
  void SetUp() override {
    vxtest::fresh::SetUp();
    // The driver's start-up: room for one mapping and one value.
    zpzgcom1::zgallmf("p", 1, e);
    zpzgcom1::zgallmfval("p", 1, e);
    ASSERT_EQ(trimmed(e), "");
  }
  // Runs zgapr1 for the preliminary pass or the first post-simulation pass.
  void apr1(bool prelim) {
    // The two flags are set as opposites. Without postsimpass1 a later pass would return before it
    // reached the set-mapping values.
    zgprei::st.prelim() = prelim ? 1 : 0;
    zgpostsim1::st.postsimpass1() = prelim ? 0 : 1;
    zgapr1(tprcmps, tpicmps, rtot, itot, rtotps, itotps, e);
  }
  // Collects all seven dimensions, so that the ones filled in beyond the arguments are compared
  // too.
  std::vector<int32_t> dims(int32_t k) {
    std::vector<int32_t> d;
    for (int32_t i = 1; i <= 7; ++i) d.push_back(kxinc1::st.csdim(k, i));
    return d;
  }
  // No layout yields -5, so a figure still at -5 shows that the pass did not touch it.
  int32_t tprcmps = -5, tpicmps = -5;
  double rtot = -5, itot = -5, rtotps = -5, itotps = -5;
};

// Reals and integers of both phases: each phase takes its own memories,
// starting at 1, and leaves the coefficients of the other phase alone.
TEST_F(coef_layout, MixedTypesBeforeAndAfterTheSimulation) {
  layout::sets({3, 4, 5});
  layout::coefficients({
      {"A", "r", {1, 2}},       // 12
      {"B", "i", {3}},          // 5
      {"C", "r", {}},           // 1
      {"D", "r", {2}, "y"},     // 4, post-simulation
      {"E", "i", {1, 3}, "y"},  // 15, post-simulation
      {"F", "r", {3}},          // needs no room
      {"G", "i", {1}},          // 3
  });
  // Marks F as needing no room; the pass must turn this into 0 and give F no part of the real
  // memory.
  kxinc1::st.cswkst(6) = -1;

  apr1(true);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(zgprei::st.prelimdone(), 1);
  // A takes reals 1 to 12 and C the 13th, while B takes integers 1 to 5 and G 6 to 8. D and E wait
  // for the other phase and F has no room, hence their zeros.
  const std::vector<int32_t> starts{1, 1, 13, 0, 0, 0, 6};
  for (int32_t k = 1; k <= 7; ++k) EXPECT_EQ(kxinc1::st.cswkst(k), starts[k - 1]) << k;
  EXPECT_EQ(zgtpri::st.tprcm(), 13);
  EXPECT_EQ(zgtpri::st.tpicm(), 8);
  EXPECT_EQ(rtot, 13);
  EXPECT_EQ(itot, 8);
  EXPECT_EQ(rtotps, -5);  // the other phase's figures are not touched
  EXPECT_EQ(tprcmps, -5);
  EXPECT_EQ(dims(1), (std::vector<int32_t>{3, 4, 1, 1, 1, 1, 1}));
  EXPECT_EQ(dims(3), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1}));
  // F has its dimensions although it got no room, since these are filled before the mark is
  // tested.
  EXPECT_EQ(dims(6), (std::vector<int32_t>{5, 1, 1, 1, 1, 1, 1}));
  // D is skipped before its dimensions are set, so they are still zero after the preliminary pass.
  EXPECT_EQ(dims(4), (std::vector<int32_t>(7, 0)));

  apr1(false);
  ASSERT_EQ(trimmed(e), "");
  // D and E both start at 1, as one is real and the other integer and each memory of this phase
  // begins empty. The five other starts stay as the first pass left them.
  const std::vector<int32_t> after{1, 1, 13, 1, 1, 0, 6};
  for (int32_t k = 1; k <= 7; ++k) EXPECT_EQ(kxinc1::st.cswkst(k), after[k - 1]) << k;
  EXPECT_EQ(tprcmps, 4);
  EXPECT_EQ(tpicmps, 15);
  EXPECT_EQ(rtotps, 4);
  EXPECT_EQ(itotps, 15);
  EXPECT_EQ(rtot, 13);  // kept from the preliminary pass
  EXPECT_EQ(zgtpri::st.tprcm(), 13);
  EXPECT_EQ(dims(5), (std::vector<int32_t>{3, 5, 1, 1, 1, 1, 1}));
}

// With 3 subsets the next start belongs in entry 4, one past the 17 places already used.
TEST_F(coef_layout, NextSubsetMapStart) {
  layout::sets({2}, 3);
  layout::coefficients({});
  zgtpsi::st.nssmp() = 17;
  apr1(true);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(kxinc5::st.ssmpst(4), 18);
}

// The first coefficient is laid out normally; the second has a type that is neither real nor
// integer and stops the pass as an internal error.
TEST_F(coef_layout, UnknownTypeIsInternal) {
  layout::sets({2});
  layout::coefficients({{"A", "r", {1}}, {"B", "x", {1}}});
  apr1(true);
  EXPECT_EQ(trimmed(e), "E-Unexpected CSTP");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGAPR1)"), std::string::npos);
}

// Two real coefficients of 1.5e9 values each: together they pass the
// largest integer.
class size_limit : public coef_layout {
 protected:
  // Sets of 30000 and 50000 elements make 1500000000 values, which fits once but not twice. LAST
  // shows by its start whether the layout got past the second big coefficient.
  void big(const std::string& t1, const std::string& t2) {
    layout::sets({30000, 50000});
    layout::coefficients({{"BIG1", t1, {1, 2}}, {"BIG2", t2, {1, 2}}, {"LAST", "r", {1}}});
  }
};

// Each case must name its own memory, so both the phase and the type are varied.
TEST_F(size_limit, TheInterpreterRefusesEachMemory) {
  struct {
    bool prelim;
    const char* type;
    const char* name;
  } cases[] = {
      {true, "r", "RCMEM"},
      {true, "i", "ICMEM"},
      {false, "r", "RCMEMPS"},
      {false, "i", "ICMEMPS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case follows a failed one, so the state, the terminal text and the error text are
    // cleared first. SetUp comes after that because it requires an empty error text, and the
    // program flags are set last.
    vxtest::reset_all();
    term.clear();
    e.fill();
    SetUp();
    zgbas1::st.iszgprog = 0;
    zgbas1::st.iskortix = 1;
    big(c.type, c.type);
    // Moves all three coefficients into the phase under test.
    for (int32_t k = 1; k <= 3; ++k) kxinc1::st.cspostsim(k).set(c.prelim ? "n" : "y");
    apr1(c.prelim);
    EXPECT_EQ(trimmed(e), "E-Important array too large for KORTIX");
    // A model that is too large is refused without raising the internal-error flag.
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
    const std::string text = out();
    EXPECT_NE(text.find(std::string(" %% Size of ") + c.name + " exceeds 2147483647. This is not allowed with KORTIX."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[TopicID:vxk9.4.1.2]"), std::string::npos) << text;
    EXPECT_EQ(kxinc1::st.cswkst(3), 0);  // the layout stopped at the second coefficient
  }
}

// The same sizes pass when the interpreter's flag is not set.
TEST_F(size_limit, AGeneratedProgramMakesNoSizeTest) {
  big("r", "r");
  apr1(true);
  ASSERT_EQ(trimmed(e), "");
  // Twice 1500000000 and 30000 more for LAST; the total is held as a double and so is exact beyond
  // the 32-bit range.
  EXPECT_EQ(rtot, 3000030000.0);
  EXPECT_EQ(kxinc1::st.cswkst(2), 1500000001);
  EXPECT_EQ(out().find("KORTIX"), std::string::npos);
}

// The set mappings: statements 1, 2 and 4 are mapping statements over
// mappings 1 to 3, whose domains have 3, 4 and 5 elements.
class mapping_values : public coef_layout {
 protected:
  // Mapping m has set m as its domain, so the room asked for tells which mappings were counted.
  // Statement 3 is of another kind and must add nothing, although its table number is a valid
  // mapping.
  void SetUp() override {
    coef_layout::SetUp();
    layout::sets({3, 4, 5});
    layout::coefficients({});
    kxinc5::allig(4, e);
    kxinc5::st.numig = 4;
    const char* kind[] = {"mf", "mf", "cs", "mf"};
    const char* post[] = {"n", "y", "n", "n"};
    const int32_t tbn[] = {1, 2, 1, 3};
    for (int32_t i = 1; i <= 4; ++i) {
      kxinc5::st.igtp(i).set(kind[i - 1]);
      kxinc5::st.igpostsim(i).set(post[i - 1]);
      kxinc5::st.igtbn(i) = tbn[i - 1];
    }
    zpzgcom1::zgallmf("d", 3, e);
    zpzgcom1::st.nummf = 3;
    const char* need[] = {"t", "t", "g"};
    for (int32_t m = 1; m <= 3; ++m) {
      zpzgcom1::st.mfdomain(m) = m;
      zpzgcom1::st.mfneededforzgorkx(m).set(need[m - 1]);
      // A value other than -1, so that a reset of the skip positions can be seen.
      zpzgcom1::st.mfskippos(m) = 9;
    }
    ASSERT_EQ(trimmed(e), "");
  }
};

// The expected room is the sum of the domains counted: 3 for mapping 1, 5 for mapping 3, and 3 + 4
// = 7 when the later pass takes mappings 1 and 2 together.
TEST_F(mapping_values, RoomForTheValuesThisKindOfProgramNeeds) {
  struct {
    int32_t zgprog, kortix, converted;
    bool prelim;
    int32_t room;
  } cases[] = {
      {1, 0, 0, true, 3},   // mapping 1 only: 2 is post-simulation, 3 is the interpreter's
      {0, 0, 0, true, 3},   // neither flag: a generated program
      {1, 1, 0, true, 3},   // the generated program's flag first
      {0, 1, 0, true, 5},   // the interpreter: mapping 3
      {1, 0, 1, true, 1},   // converted to sums
      {1, 0, 0, false, 7},  // post-simulation: mappings 1 and 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zgprog << c.kortix << c.converted << c.prelim);
    zgbas1::st.iszgprog = c.zgprog;
    zgbas1::st.iskortix = c.kortix;
    zpzgcom1::st.haveconvertediinstosums = c.converted;
    // Without this a room left by the case before could pass for the result of this one.
    zpzgcom1::zgallmfval("d", 1, e);  // back to one value
    zpzgcom1::st.topmfvaluesarray = 0;
    apr1(c.prelim);
    ASSERT_EQ(trimmed(e), "");
    // The recorded dimension and the real size of the array must agree.
    EXPECT_EQ(zpzgcom1::st.dimmfvaluesarray, c.room);
    ASSERT_EQ(zpzgcom1::st.mfvaluesarray.size(), c.room);
  }
}

// The old value 42 and the top of 1 have to disappear, even though the top said that the value was
// in use.
TEST_F(mapping_values, PreliminaryPassStartsAfresh) {
  zpzgcom1::st.topmfvaluesarray = 1;
  zpzgcom1::st.mfvaluesarray(1) = 42;
  apr1(true);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(zpzgcom1::st.topmfvaluesarray, 0);
  for (int32_t v : zpzgcom1::st.mfvaluesarray) EXPECT_EQ(v, -1);
  for (int32_t v : zpzgcom1::st.mfskippos) EXPECT_EQ(v, -1);
  // Three mappings are still to be done, so the flag is 0; only with none at all, as below, does
  // it start as 1.
  EXPECT_EQ(zpzgcom1::st.mfalldonefstpas, 0);

  zpzgcom1::st.nummf = 0;
  apr1(true);
  EXPECT_EQ(zpzgcom1::st.mfalldonefstpas, 1);
}

// The first pass makes room for 3 values and the second for 7. The two values below the top must
// survive, and the five places after them must hold -1.
TEST_F(mapping_values, PostSimulationPassKeepsTheValues) {
  apr1(true);
  zpzgcom1::st.topmfvaluesarray = 2;
  zpzgcom1::st.mfvaluesarray(1) = 7;
  zpzgcom1::st.mfvaluesarray(2) = 8;
  // Stands for a position found between the passes; the later pass must not reset it.
  zpzgcom1::st.mfskippos(1) = 4;
  apr1(false);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(zpzgcom1::st.topmfvaluesarray, 2);
  EXPECT_EQ(zpzgcom1::st.mfskippos(1), 4);
  const std::vector<int32_t> want{7, 8, -1, -1, -1, -1, -1};
  EXPECT_EQ(std::vector<int32_t>(zpzgcom1::st.mfvaluesarray.begin(), zpzgcom1::st.mfvaluesarray.end()), want);
}

// Calls zgapr1 directly, because the helper would set postsimpass1. With both flags 0 the room
// stays at the 3 values of the preliminary pass, not the 7 of the first post-simulation pass.
TEST_F(mapping_values, OtherPassesLeaveTheValuesAlone) {
  apr1(true);
  zgpostsim1::st.postsimpass1() = 0;
  zgprei::st.prelim() = 0;
  zgapr1(tprcmps, tpicmps, rtot, itot, rtotps, itotps, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(zpzgcom1::st.dimmfvaluesarray, 3);
}

// Takes away what SetUp provided, so that the pass finds no array to give back.
TEST_F(mapping_values, ValuesMissingBeforeThePreliminaryPass) {
  zpzgcom1::st.mfvaluesarray.deallocate();
  apr1(true);
  EXPECT_EQ(trimmed(e), "E-Trying to deallocate something not allocated");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGAPR1)"), std::string::npos);
}

// The stores of a simulation.  Sets of 2, 3, 4, 10 and 50 elements.
class simulation_stores : public vxtest::fresh {
 protected:
  // The statuses cover the three that have results, "c", "b" and "B", and two that have none. B is
  // the one coefficient without updated values.
  void SetUp() override {
    vxtest::fresh::SetUp();
    layout::sets({2, 3, 4, 10, 50});
    layout::coefficients({
        {"A", "r", {1, 2}, "n", "y"},  // 6 values, 2 records
        {"B", "i", {3}},               // 4 values, not updated
        {"C", "r", {4, 5}, "n", "y"},  // 500 values, 4 records
        {"D", "r", {3}, "n", "y"},     // 4 values
    });
    layout::variables({
        {"x", "c", {1}},     // 2
        {"y", "b", {2}},     // 3
        {"z", "s", {3}},     // none
        {"w", "B", {1, 2}},  // 6
        {"u", "o", {}},      // none
    });
    // A positive start means that the coefficient has room, which makes zgapr3 check its type.
    for (int32_t k = 1; k <= 4; ++k) kxinc1::st.cswkst(k) = k;
  }
  // Passes the shared tables as the arguments and fixes BASECOLS at 5, so NCOLB is 5 plus the
  // elements of the "b" variables.
  void apr3(std::string_view caller, int32_t didpre, int32_t keepuc, int32_t dosim = 1, int32_t ucshm = 0) {
    using namespace kxinc1;
    zgapr3(caller, didpre, keepuc, st.mmncs, st.numcs, st.csnind, st.csstnp, st.cstp, st.csiufm, st.ucwkst, st.dwkpos,
           st.cswkst, st.cspostsim, st.dcsstn, st.csstn, st.mmnvc, st.numvc, st.vcwkst, st.vcnind, st.vcstnp, st.vcstat,
           st.dvcstn, st.vcstn, kxinc5::st.mmnst, kxinc5::st.ssz, dosim, ucshm, 5, nupdval, nsimres, ncolcb, ncolb,
           maxupd, e);
  }
  // Copies the whole array, so that the extra entry after the last object is compared as well.
  template <class A>
  std::vector<int32_t> values(const A& a) {
    return std::vector<int32_t>(a.begin(), a.end());
  }
  // Starting at -1 shows that a zero was really written.
  int32_t nupdval = -1, nsimres = -1, ncolcb = -1, ncolb = -1, maxupd = -1;
};

// Updated values are 6 + 500 + 4 = 510 and results 2 + 3 + 6 = 11. NCOLCB takes x and y, 2 + 3 =
// 5.
TEST_F(simulation_stores, InterpreterKeepingUpdatedValues) {
  apr3("kx", 1, 1);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(nupdval, 510);
  EXPECT_EQ(nsimres, 11);
  EXPECT_EQ(ncolcb, 5);
  EXPECT_EQ(ncolb, 8);  // 5 condensed rows and the backsolved variable
  EXPECT_EQ(maxupd, 500);
  // The last entry, 510, is the end of the values of D, which start at 507.
  EXPECT_EQ(values(kxinc1::st.ucwkst), (std::vector<int32_t>{1, 0, 7, 507, 510}));
  // The last entry, 12, is one past the 11 results.
  EXPECT_EQ(values(kxinc1::st.vcwkst), (std::vector<int32_t>{1, 3, 0, 6, 0, 12}));
  // A has 2 records and C has 4, so C starts at record 3 and D at record 7.
  EXPECT_EQ(values(kxinc1::st.dwkpos), (std::vector<int32_t>{1, 0, 3, 7}));
}

// The first call may have DIDPRE 0, because without kept values the routine returns after the two
// totals and leaves the starts at zero. The second call goes the whole way, except for UCWKST,
// which is filled for "kx" alone.
TEST_F(simulation_stores, GeneratedProgram) {
  apr3("zg", 0, 0);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(nupdval, 510);
  EXPECT_EQ(nsimres, 11);
  EXPECT_EQ(ncolcb, 0);
  EXPECT_EQ(values(kxinc1::st.vcwkst), (std::vector<int32_t>(6, 0)));

  apr3("zg", 1, 1);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(ncolcb, 5);
  EXPECT_EQ(values(kxinc1::st.ucwkst), (std::vector<int32_t>(5, 0)));  // the statement layer's work
  EXPECT_EQ(values(kxinc1::st.vcwkst), (std::vector<int32_t>{1, 3, 0, 6, 0, 12}));
}

// All five figures begin at -1, so the zero sum comes from the clearing that precedes the DOSIM
// test.
TEST_F(simulation_stores, NoSimulationNoStores) {
  apr3("kx", 1, 1, 0);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(nupdval + nsimres + ncolcb + ncolb + maxupd, 0);
}

// The first case fails at the first updated coefficient. The second shows that "kx" needs DIDPRE
// even without kept values, the third that "zg" needs it once they are kept.
TEST_F(simulation_stores, InternalErrors) {
  struct {
    const char* caller;
    int32_t didpre, keepuc, ucshm;
    const char* message;
  } cases[] = {
      {"kx", 1, 1, 1, "E-Expect UCSHM to be false"},
      {"kx", 0, 0, 0, "E-Expect DIDPRE to be true here"},
      {"zg", 0, 1, 0, "E-Expect DIDPRE to be true here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The error text and the flag of the case before would otherwise remain and hide a missing
    // error.
    e.fill();
    vxbas1::st.vxinternalerroroccurred = 0;
    apr3(c.caller, c.didpre, c.keepuc, 1, c.ucshm);
    EXPECT_EQ(trimmed(e), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  }
}

// Coefficient 2 has no updated values, yet its type is checked as long as it has room.
TEST_F(simulation_stores, RoomOnlyForKnownTypes) {
  kxinc1::st.cstp(2).set("q");
  apr3("kx", 1, 1);
  EXPECT_EQ(trimmed(e), "E-Unexpected CSTP");
  e.fill();
  kxinc1::st.cswkst(2) = 0;  // no room: the type does not matter
  apr3("kx", 1, 1);
  EXPECT_EQ(trimmed(e), "");
}

// Both sides get the same input, so a single table of expected starts and totals serves for
// variables and equations.
class condensed_starts : public vxtest::fresh {
 protected:
  // Runs zgrcbf with the same statuses and counts for variables and
  // equations.
  void run(const std::string& status, const std::vector<int32_t>& count) {
    const int32_t n = static_cast<int32_t>(status.size());
    // One entry is made even when there are no objects; the count passed to zgrcbf is still 0.
    vx::TextArr st(n < 1 ? 1 : n, 1);
    vx::Arr1<int32_t> c(n < 1 ? 1 : n);
    for (int32_t i = 1; i <= n; ++i) {
      st(i).set(status.substr(static_cast<std::size_t>(i - 1), 1));
      c(i) = vx::at1(count, i);
    }
    // The filler -7 is no possible start, so an entry that was not written would be noticed.
    vcbeg.allocate(n < 1 ? 1 : n, -7);
    eqbeg.allocate(n < 1 ? 1 : n, -7);
    zgrcbf(n, c, st, n, c, st, vcbeg, eqbeg, nvc, neq, e);
  }
  vx::Arr1<int32_t> vcbeg, eqbeg;
  int32_t nvc = -1, neq = -1;
};

// In "ccn" the third object starts at 4 + 5 = 9 though it is outside the system, and the total is
// 9 too. In "nnc" nothing is added before the last object, so all starts are 0 and the total is
// its own 6.
TEST_F(condensed_starts, StartsAndTotals) {
  struct {
    const char* status;
    std::vector<int32_t> count, starts;
    int32_t total;
  } cases[] = {
      {"cnc", {4, 5, 6}, {0, 4, 4}, 10},
      {"ccn", {4, 5, 6}, {0, 4, 9}, 9},
      {"c", {7}, {0}, 7},
      {"nnc", {4, 5, 6}, {0, 0, 0}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    run(c.status, c.count);
    ASSERT_EQ(trimmed(e), "");
    EXPECT_EQ(std::vector<int32_t>(vcbeg.begin(), vcbeg.end()), c.starts);
    EXPECT_EQ(std::vector<int32_t>(eqbeg.begin(), eqbeg.end()), c.starts);
    EXPECT_EQ(nvc, c.total);
    EXPECT_EQ(neq, c.total);
  }
}

// The totals start at -1 and must become 0, without the error that a single object outside the
// system causes.
TEST_F(condensed_starts, NoneAtAllGivesZero) {
  run("", {});
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(nvc, 0);
  EXPECT_EQ(neq, 0);
}

// With both sides outside the system the message is about vectors, since the columns are handled
// first.
TEST_F(condensed_starts, ASingleObjectOutsideTheSystem) {
  run("n", {3});
  EXPECT_EQ(trimmed(e), "E-No vectors in condensed system");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  // Equations alone.
  vx::TextArr vst(1, 1), est(1, 1);
  vst(1).set("c");
  est(1).set("b");
  // One entry of value 3, used as the count of both sides.
  vx::Arr1<int32_t> c(1, 3);
  e.fill();
  zgrcbf(1, c, vst, 1, c, est, vcbeg, eqbeg, nvc, neq, e);
  EXPECT_EQ(trimmed(e), "E-No equations in condensed system");
  // The variables were finished before the equations failed, so their total is already there.
  EXPECT_EQ(nvc, 3);
}

// The second start, 2000000000, still fits; the third would be 4000000000 and stops the loop. The
// message speaks of columns because the rows are never reached.
TEST_F(condensed_starts, TotalsBeyondTheIntegerRange) {
  run("ccc", {2000000000, 2000000000, 5});
  EXPECT_EQ(trimmed(e), "E-Too many columns");
  EXPECT_NE(out().find("It seems that there are more than 2147483647 columns"), std::string::npos) << out();
}

// The set-mapping values array as the layout relies on it.
using mapping_tables = vxtest::fresh;

TEST_F(mapping_tables, ValuesGrowKeepingThoseInUse) {
  zpzgcom1::zgallmfval("p", 5, e);
  for (int32_t i = 1; i <= 5; ++i) zpzgcom1::st.mfvaluesarray(i) = 10 * i;
  // Only the first two of the five values count as in use, so growing the array must keep 10 and
  // 20 and replace the rest by -1.
  zpzgcom1::st.topmfvaluesarray = 2;
  zpzgcom1::zgallmfval("d", 8, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(std::vector<int32_t>(zpzgcom1::st.mfvaluesarray.begin(), zpzgcom1::st.mfvaluesarray.end()),
            (std::vector<int32_t>{10, 20, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(zpzgcom1::st.topmfvaluesarray, 2);
  EXPECT_EQ(zpzgcom1::st.dimmfvaluesarray, 8);
}

// A request for no entries still gives arrays of one entry holding -1, with nothing in use.
TEST_F(mapping_tables, AtLeastOneEntry) {
  zpzgcom1::zgallmf("p", 0, e);
  zpzgcom1::zgallmfval("p", 0, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(zpzgcom1::st.mmnmf, 1);
  EXPECT_EQ(zpzgcom1::st.mfskippos.size(), 1);
  EXPECT_EQ(zpzgcom1::st.mfskippos(1), -1);
  EXPECT_EQ(zpzgcom1::st.dimmfvaluesarray, 1);
  EXPECT_EQ(zpzgcom1::st.mfvaluesarray(1), -1);
  EXPECT_EQ(zpzgcom1::st.topmfvaluesarray, 0);
}

// Growing from 3 to 7 mappings keeps the entries already filled and lengthens the skip positions
// with them.
TEST_F(mapping_tables, MappingsGrowKeepingTheirEntries) {
  zpzgcom1::zgallmf("p", 3, e);
  for (int32_t m = 1; m <= 3; ++m) {
    zpzgcom1::st.mfdomain(m) = m;
    zpzgcom1::st.mfneededforzgorkx(m).set(m == 2 ? "g" : "t");
  }
  zpzgcom1::zgallmf("d", 7, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(zpzgcom1::st.mmnmf, 7);
  EXPECT_EQ(zpzgcom1::st.mfdomain(3), 3);
  EXPECT_EQ(zpzgcom1::st.mfneededforzgorkx(2).view(), "g");
  EXPECT_EQ(zpzgcom1::st.mfskippos.size(), 7);
}

// The error text has to be blanked between the two calls, as both give the same message; the
// routine name in the trace shows that the second one failed as well.
TEST_F(mapping_tables, UnknownLetters) {
  zpzgcom1::zgallmf("p", 3, e);
  zpzgcom1::zgallmf("dnc", 5, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected ACTION");
  EXPECT_EQ(zpzgcom1::st.mmnmf, 5);  // the per-mapping arrays were made anew first
  e.fill();
  zpzgcom1::zgallmfval("q", 5, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected ACTION");
  EXPECT_NE(out().find("ZGALLMFVAL"), std::string::npos);
}

}  // namespace
