/*
 * Runs zgcshs, and the span split zgcpsi, on a small model whose closure, shocks and results are
 * known, and reads the outcome from the shsolcheck blocks, the result tables and the printed text.
 * The fixture fills the shared kxinc1, kxinc3 and kxinc5 tables for each test; work() then writes
 * and opens a shock work file, and results() puts values in ENDSOL. The problem report carries
 * over from call to call, so restart() stands between cases that must not see each other's
 * problems. Expected shocks are worked out here with the same formulas and float rounding as in
 * zgcpsi.
 */
#include "simulation_setup/shock_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fault_loop.h"
#include "header_arrays/file_opening.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/pass_state.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"
#include "sim_files.h"
#include "simulation_setup/shocks.h"
#include "vxtest.h"

namespace {

// Variables 1 x(R) "p" condensed, 2 y(C) backsolved, 3 z(C) "c" condensed,
// 4 $del_Newton "c" condensed.  Result positions: x 1-2, y 3-5, z 6-8,
// $del_Newton 9.  The closure on the shock work file: x(1) exogenous and
// shocked, x(2) endogenous; z exogenous, z(1) and z(3) shocked, z(2) not;
// $del_Newton exogenous and shocked.  Shocks: x(1) SHVAL, z(1) 8, z(3) -4,
// $del_Newton 0.
class check : public vxtest::in_temp_dir {
 protected:
  void SetUp() override {
    in_temp_dir::SetUp();
    layout::sets({2, 3});
    vx::ftext e1(70);
    kxinc3::allel("p", 5, e1);
    kxinc3::st.mmel = 5;
    const char* els[] = {"usa", "eu", "food", "mfg", "svc"};
    for (int32_t k = 1; k <= 5; ++k) kxinc3::st.stel(k).set(els[k - 1]);
    for (int32_t s = 1; s <= 2; ++s) {
      kxinc5::st.stnm(s).set(s == 1 ? "R" : "C");
      kxinc5::st.stelst(s).set("k");
      // Both sets draw on the one element list, so R starts at element 1 (usa, eu) and C at
      // element 3 (food, mfg, svc).
      kxinc5::st.elad(s) = s == 1 ? 1 : 3;
    }
    layout::variables({{"x", "c", {1}}, {"y", "b", {2}}, {"z", "c", {2}}, {"$del_Newton", "c", {}}});
    auto& c = kxinc1::st;
    auto& t = kxinc5::st;
    vx::ftext e2(70);
    kxinc1::allcvc(3, e2);
    c.numcvc = 3;
    const char* names[] = {"x", "z", "$del_Newton"};
    const char* types[] = {"p", "c", "c"};
    // Per condensed variable: its components, how many are exogenous and how many are shocked.
    // These counts decide how the lists below are read, so a change here needs a matching change
    // there.
    const int32_t ncp[] = {2, 3, 1}, ex[] = {1, 3, 1}, sh[] = {1, 2, 1};
    for (int32_t i = 1; i <= 3; ++i) {
      c.cvcnam(i).set(names[i - 1]);
      c.cvctp(i).set(types[i - 1]);
      c.cvcncp(i) = ncp[i - 1];
      c.excmp(i) = ex[i - 1];
      c.shcomp(i) = sh[i - 1];
    }
    const int32_t vncp[] = {2, 3, 3, 1};
    for (int32_t k = 1; k <= 4; ++k) c.ncp(k) = vncp[k - 1];
    t.mmsbt = 1;
    t.dmstsl = 2;
    kxinc5::allbnc(12, e2);
    kxinc5::all_mstsol(12, e2);
    kxinc5::allmli(10, e2);
    kxinc5::allsh(10, e2);
    layout::expect_clean(e2);
    t.tbcol = 9;
    // A list has entries only for a variable with some, but not all, of its components in it. Of
    // the exogenous counts only x (1 of 2) needs one; z (3 of 3) and $del_Newton (1 of 1) are
    // complete and take none. The shocked list holds 1 for x, then 1 and 3 for z.
    t.exlst(1) = 1;
    t.texlst = 1;
    t.shlst(1) = 1;
    t.shlst(2) = 1;
    t.shlst(3) = 3;
    t.tshlst = 3;
    // Results that agree with the shocks 10, 8, -4 and with the unshocked z(2). Position 9 holds 7
    // although the Newton shock is 0, so a test without problems also shows that this component is
    // passed over.
    results({10, 5, 1, 2, 3, 8, 0, -4, 7});
  }
  void TearDown() override {
    // The work file lies in the temporary directory, so it is closed and its unit given back
    // before the base class tears down.
    close_work();
    in_temp_dir::TearDown();
  }
  static void results(const std::vector<float>& v) {
    for (std::size_t k = 0; k < v.size(); ++k) kxinc5::st.endsol(static_cast<int64_t>(k) + 1) = v[k];
  }
  // A new shock work file with the shocks and SHCI values, opened.
  void work(std::vector<float> shocks, const std::vector<float>& shci = {}) {
    // The same path is used for each file of a test, so the previous one is closed before it is
    // removed and rewritten.
    close_work();
    const std::string path = dir + "/run.sw";
    std::filesystem::remove(path);
    vxtest::write_shock_work_file(path, {{1, 3, 1}, {1}}, {{1, 0, 0}, {2}}, {{1, 2, 1}, {1, 1, 3}}, shocks, shci, 0.1f);
    vx::ftext e2(70);
    vxunit("new", unit, e2);
    int32_t ok = 0;
    opflpn(unit, path, "old", "unformatted", ok, e2);
    ASSERT_EQ(ok, 1) << e2.str();
  }
  void close_work() {
    // Unit 0 means that nothing is open, which lets work(), TearDown and the fault test call this
    // without knowing whether a file is there.
    if (unit == 0) return;
    vx::ftext e2(70);
    clfile(unit, "keep", e2);
    vxunit("end", unit, e2);
    unit = 0;
  }
  static std::string line(int32_t k) { return vxtest::trimmed(shsolcheck2::st.lines(k)); }
  void restart() {
    clean();
    shsolcheck1::reset();
    shsolcheck2::reset();
  }
  int32_t unit = 0;
};

// One shocked or exogenous component against the tolerances, at the end of
// the last subinterval (the whole simulation's shocks, nothing overwritten).
TEST_F(check, Tolerances) {
  struct row {
    const char* what;
    float shval;
    int32_t pos;  // the result changed
    float result;
    int32_t debug198;
    bool problem;
    float size;
    bool ratio;
  };
  // The rows lie on either side of the limits. For 10 with 10.2 the ratio is 0.2 / 10 = 0.02, a
  // problem, while 10.05 gives 0.005 and passes. Shocks as small as 0.0001 are judged by the
  // difference instead: 0.00025 is 2.5 times its shock but only 0.00015 away, and passes. A
  // problem row with size 0 leaves the size unchecked.
  const std::vector<row> rows = {
      {"10 with 10.05", 10, 1, 10.05f, 0, false, 0, true},
      {"10 with 10.2", 10, 1, 10.2f, 0, true, 0.02f, true},
      {"-10 with -9.95", -10, 1, -9.95f, 0, false, 0, true},
      {"-10 with -10.2", -10, 1, -10.2f, 0, true, 0.02f, true},
      {"0.0001 with 0.00025", 0.0001f, 1, 0.00025f, 0, false, 0, false},
      {"0.0001 with 0.0004", 0.0001f, 1, 0.0004f, 0, true, 0.0003f, false},
      {"exogenous not shocked 1e-9", 10, 7, 1e-9f, 0, true, 1e-9f, false},
      {"ratio 2e-7 under 198", 10, 1, 10.000002f, 1, true, 0, true},
      {"ratio 2e-7", 10, 1, 10.000002f, 0, false, 0, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    restart();
    zgdebg::st.debg(198) = r.debug198;
    work({r.shval, 8, -4, 0});
    results({r.shval, 5, 1, 2, 3, 8, 0, -4, 7});
    kxinc5::st.endsol(r.pos) = r.result;
    // Start 0.5 plus length 0.5 reaches 1.0, so the expected values are the full shocks.
    zgcshs("endint", unit, 1, 2, 0.5, 0.5, e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(shsolcheck1::st.failed, r.problem ? 1 : 0);
    EXPECT_EQ(shsolcheck1::st.count, r.problem ? 1 : 0);
    if (!r.problem) continue;
    if (r.size != 0) {
      EXPECT_NEAR(shsolcheck1::st.size, r.size, r.size * 1e-3);
    }
    EXPECT_EQ(line(4), r.ratio ? " [Error reported is a ratio.]" : " [Error reported is a difference.]");
    // A call with "endint" must leave even a wrong result as it was; replacing results belongs to
    // "end".
    EXPECT_EQ(kxinc5::st.endsol(r.pos), r.result);
  }
}

// The expected shocks of each kind of call.
TEST_F(check, ShocksOfEachCall) {
  work({10, 8, -4, 0});
  // After an earlier subinterval, the shocks from the start to its end.
  const float x5 = static_cast<float>(10.0f * 0.5 * 100 / 100);
  // The subinterval runs from 0.25 to 0.5, so half of each shock is due by its end: 5 for x(1), 4
  // for z(1) and -2 for z(3).
  results({x5, 5, 1, 2, 3, 4, 0, -2, 7});
  zgcshs("endint", unit, 1, 2, 0.25, 0.25, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(shsolcheck1::st.failed, 0);
  // The full shocks there are wrong.
  results({10, 5, 1, 2, 3, 8, 0, -4, 7});
  zgcshs("endint", unit, 1, 2, 0.25, 0.25, e);
  ASSERT_EQ(err(), "");
  // The three shocked components x(1), z(1) and z(3) each count; z(2) is still 0 and adds nothing.
  EXPECT_EQ(shsolcheck1::st.count, 3);
  EXPECT_EQ(line(3), " This happened in subinterval number 2.");

  // After a calculation, the shocks of the subinterval in MSTSOL's total.
  restart();
  auto& t = kxinc5::st;
  // A percentage change is taken from the level at the start of the subinterval. That level is
  // 102.5, so x(1) is due 250 / 102.5, about 2.439, and not 2.5. The "c" shocks take a plain
  // quarter: 2 and -1.
  const float xs = static_cast<float>(10.0f * 0.25 * 100 / (10.0f * 0.25 + 100));
  const std::vector<float> sub = {xs, 0, 0, 0, 0, 2, 0, -1, 0};
  for (int32_t p = 1; p <= 9; ++p) t.mstsol(p, kxinc5::mstsol_col(1, 2)) = sub[static_cast<std::size_t>(p - 1)];
  zgcshs("endmstsl", unit, 2, 2, 0.25, 0.25, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(shsolcheck1::st.failed, 0);
  t.mstsol(6, kxinc5::mstsol_col(1, 2)) = 2.5f;
  zgcshs("endmstsl", unit, 2, 2, 0.25, 0.25, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(shsolcheck1::st.count, 1);
  EXPECT_EQ(line(3), " This happened in subinterval number 2");
  EXPECT_EQ(line(4), "    at the end of multi-step solution number 2.");
  EXPECT_EQ(line(5), " [Error reported is a ratio.]");

  // The accurate run takes the SHCI values as they stand.
  restart();
  cplog1::st.accrun() = 1;
  // The SHCI values differ from the plain shocks, so a pass shows which of the two sets was read.
  work({10, 8, -4, 0}, {3, 6, -2, 0});
  const std::vector<float> acc = {3, 0, 0, 0, 0, 6, 0, -2, 0};
  for (int32_t p = 1; p <= 9; ++p) t.mstsol(p, kxinc5::mstsol_col(1, 1)) = acc[static_cast<std::size_t>(p - 1)];
  zgcshs("endmstsl", unit, 1, 1, 0.0, 1.0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(shsolcheck1::st.failed, 0);
  // 10 is the plain shock of x(1) but not its SHCI value of 3, so it has to be reported.
  t.mstsol(1, kxinc5::mstsol_col(1, 1)) = 10;
  zgcshs("endmstsl", unit, 1, 1, 0.0, 1.0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(shsolcheck1::st.failed, 1);
}

// "end" replaces every shocked result by its shock, passing or not; the
// first problem fills the lines, every one is counted.
TEST_F(check, EndOverwritesAndReportsTheFirst) {
  work({10, 8, -4, 0});
  // Three cases in one call: x(1) is off but within tolerance, z(1) is off by 0.5 / 8 = 0.0625,
  // and z(2) has moved without a shock. The last two are the problems counted.
  results({10.05f, 5, 1, 2, 3, 8.5f, 1e-9f, -4, 7});
  zgcshs("end", unit, 1, 3, 0.0, 1.0, e);
  ASSERT_EQ(err(), "");
  auto& t = kxinc5::st;
  EXPECT_EQ(t.endsol(1), 10.0f);
  EXPECT_EQ(t.endsol(6), 8.0f);
  EXPECT_EQ(t.endsol(8), -4.0f);
  EXPECT_EQ(t.endsol(2), 5.0f);
  // z(2) has no shock to be replaced by, so its wrong value stays in ENDSOL.
  EXPECT_EQ(t.endsol(7), 1e-9f);
  EXPECT_EQ(shsolcheck1::st.count, 2);
  EXPECT_EQ(line(1), " %%  There was a problem accumulating the results for");
  EXPECT_EQ(line(2), " z(food) (which is a shocked component).");
  EXPECT_EQ(line(3), " This happened in subinterval number 3.");
  EXPECT_EQ(line(4), " [Error reported is a ratio.]");
  EXPECT_EQ(line(5), "");
  EXPECT_EQ(shsolcheck2::st.lines(1).size(), 80u);
  EXPECT_TRUE(printed("[Information only. Found 2 new fatal errors in routine ZGCSHS."));
  EXPECT_TRUE(printed("On this call, WhenCalled=end, KMSTSL=1.]"));
  // A later problem is counted but leaves the lines alone.
  clean();
  results({10, 5, 1, 2, 3, 8, 2, -4, 7});
  zgcshs("end", unit, 1, 3, 0.0, 1.0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(shsolcheck1::st.count, 3);
  EXPECT_NE(line(2).find("(which is a shocked component)."), std::string::npos);
}

// The Newton variable and variables without an exogenous component in both
// lists are not checked.
TEST_F(check, Unchecked) {
  work({10, 8, -4, 0});
  // x(1) is twice its shock and would be reported, were it not for the exogenous count of x being
  // set to 0 below.
  results({20, 5, 1, 2, 3, 8, 0, -4, 7});
  kxinc1::st.excmp(1) = 0;
  zgcshs("endint", unit, 1, 1, 0.0, 1.0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(shsolcheck1::st.failed, 0);
  EXPECT_EQ(kxinc5::st.endsol(9), 7.0f);
}

TEST_F(check, DebugLines) {
  work({10, 8, -4, 0});
  for (int32_t d : {139, 192, 197, 199}) zgdebg::st.debg(d) = 1;
  // z(2) at 0.5 brings out the lines on an unshocked component, while the call with "end" brings
  // out those on overwriting, with z(3) giving the shock value -4.
  results({10, 5, 1, 2, 3, 8, 0.5f, -4, 7});
  zgcshs("end", unit, 1, 1, 0.0, 1.0, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("ZGCSHS. x, component 1. SHVAL=10"));
  EXPECT_TRUE(printed("[ZGCSHS. Maximum error SOLVAL/SHVAL from 1 is"));
  EXPECT_TRUE(printed("which is exogenous and not shocked."));
  EXPECT_TRUE(printed("[Size of error is 0.5"));
  EXPECT_TRUE(printed("SOLVAL=0.5"));
  EXPECT_TRUE(printed("Overwriting ENDSOL value="));
  EXPECT_TRUE(printed("with Shock value=-4"));
}

TEST_F(check, Errors) {
  zgcshs("endsim", unit, 1, 1, 0.0, 1.0, e);
  EXPECT_EQ(err(), "E-Unexpected WhenCalled:endsim");
  EXPECT_NE(vxbas1::st.vxinternalerroroccurred, 0);
  struct row {
    const char* what;
    std::vector<float> shocks;
    int32_t tbcol;
    const char* message;
  };
  // The closure needs exactly four shocks (1 + 2 + 1) and the variables fill exactly nine
  // positions (2 + 3 + 3 + 1). Each row breaks one of these totals, once above and once below.
  const std::vector<row> rows = {
      {"a value too many", {10, 8, -4, 0, 1}, 9, "E-SHKPOS/UseTShock problem"},
      {"a value short", {10, 8, -4}, 9, "E-SHKPOS/UseTShock problem"},
      {"TBCOL beyond the variables", {10, 8, -4, 0}, 10, "E-SOLSKIP/TBCOL problem"},
      {"TBCOL short of them", {10, 8, -4, 0}, 7, "E-SOLSKIP/TBCOL problem"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    restart();
    work(r.shocks);
    kxinc5::st.tbcol = r.tbcol;
    zgcshs("end", unit, 1, 1, 0.0, 1.0, e);
    EXPECT_EQ(err(), r.message);
  }
  // The current shocked list of the accurate run shorter than its counts.
  restart();
  cplog1::st.accrun() = 1;
  // The counts call for three entries, one for x and two for z, so a list of two runs out within
  // z.
  kxinc5::st.tshlst = 2;
  work({10, 8, -4, 0}, {10, 8, -4, 0});
  zgcshs("endmstsl", unit, 1, 1, 0.0, 1.0, e);
  EXPECT_EQ(err(), "E-LIST too short");
  EXPECT_EQ(shsolcheck1::st.failed, 0);
}

}  // namespace

namespace {

TEST_F(check, FaultPoints) {
  work({10, 8, -4, 0});
  // The file is written once and closed, so the counts of units and files taken next are those
  // that each run has to return to.
  close_work();
  const auto inputs = vxtest::files_in(dir);
  const int32_t units = vxtest::units_in_use(), connected = vxtest::files_connected();
  vxtest::each_fault_point(
      false,
      [&] {
        restart();
        results({10.05f, 5, 1, 2, 3, 8, 0, -4, 7});
        int32_t ok = 0;
        vxunit("new", unit, e);
        if (!vx::isE(e)) opflpn(unit, dir + "/run.sw", "old", "unformatted", ok, e);
        if (!vx::isE(e) && ok == 0) e = "E-Not opened";
        if (!vx::isE(e)) zgcshs("end", unit, 1, 1, 0.0, 1.0, e);
        // A unit number was taken but no file is open on it. Only the number is given back, and
        // the zero left in unit makes close_work() return at once.
        if (unit != 0 && !vxfiles::find(unit)) {
          vx::ftext e2(70);
          vxunit("end", unit, e2);
          unit = 0;
        }
        close_work();
      },
      [&](int64_t, bool) {
        EXPECT_EQ(vxtest::units_in_use(), units);
        EXPECT_EQ(vxtest::files_connected(), connected);
        EXPECT_EQ(vxtest::files_in(dir), inputs);
        // After an error only the clean-up is checked. Without one, 10.05 must have passed the
        // tolerance and been replaced by 10.
        if (vx::isE(e)) return;
        EXPECT_EQ(kxinc5::st.endsol(1), 10.0f);
        EXPECT_EQ(shsolcheck1::st.failed, 0);
      });
}

}  // namespace

namespace {

// The split over a span of the simulation, by type.
TEST_F(check, SpanSplit) {
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  const std::vector<int32_t> shcomp{1, 2, 1};
  work({10, 8, -4, 2});
  c.cvctp(3).set("n");
  int32_t n = 0;
  zgcpsi(unit, 3, shcomp, c.cvctp, t.mmshk, n, {t.shock.data(), 10}, 0.5, 0.25, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(n, 4);
  const double x = 10.0f;
  // x(1) starts the span at a level of 105, so its share is 250 / 105, about 2.381. The "c" shocks
  // 8 and -4 become 2 and -1, and the "n" value 2 is taken over unchanged.
  EXPECT_EQ(t.shock(1), static_cast<float>(x * 0.25 * 100 / (x * 0.5 + 100)));
  EXPECT_EQ(t.shock(2), 2.0f);
  EXPECT_EQ(t.shock(3), -1.0f);
  EXPECT_EQ(t.shock(4), 2.0f);
  // A levels value of zero at the start of the span.
  work({-200, 8, -4, 2});
  // A shock of -200 halfway through gives -200 * 0.5 + 100 = 0, and nothing can be expressed as a
  // percentage of that.
  zgcpsi(unit, 3, shcomp, c.cvctp, t.mmshk, n, {t.shock.data(), 10}, 0.5, 0.25, e);
  EXPECT_EQ(err(), "E-Partition shock error");
  EXPECT_TRUE(printed("Levels value is zero before this subinterval."));
  clean();
  c.cvctp(3).set("q");
  work({10, 8, -4, 2});
  zgcpsi(unit, 3, shcomp, c.cvctp, t.mmshk, n, {t.shock.data(), 10}, 0.5, 0.25, e);
  EXPECT_EQ(err(), "E-Cannot shock this type of variable");
  // Counts that do not match the values read.
  clean();
  c.cvctp(3).set("c");
  // The counts add up to 3 while the file holds 4 values, so the call stops before it splits any
  // of them.
  zgcpsi(unit, 3, std::vector<int32_t>{1, 2, 0}, c.cvctp, t.mmshk, n, {t.shock.data(), 10}, 0.5, 0.25, e);
  EXPECT_EQ(err(), "E--TYPE: 1  POSITION: 150");
}

}  // namespace
