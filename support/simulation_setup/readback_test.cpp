/*
 * Tests the read-back routines against small work files written in a temporary directory and
 * against variable layouts built in memory. Each fixture sets up tables or files, calls one
 * routine through a short helper, and compares the tables, arrays or file blocks afterwards.
 * Buffers are filled beforehand with values that no correct result contains, so places left
 * untouched can be told from places written. The last two tests repeat a whole open, run and close
 * cycle under injected faults, and check that units and connections return to their starting
 * numbers and that the input file is unchanged.
 */
#include "simulation_setup/readback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "fault_loop.h"
#include "header_arrays/file_opening.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/layout_fixture.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "sim_files.h"
#include "statements/coefficient_store.h"
#include "vxtest.h"

namespace {

// A failed open is recorded by EXPECT and the unit number is still returned, so the test goes on
// and the path and message appear in its output.
int32_t open_unit(const std::string& path, const char* status) {
  int32_t unit = 0, ok = 0;
  vx::ftext e2(70);
  vxunit("new", unit, e2);
  opflpn(unit, path, status, "unformatted", ok, e2);
  EXPECT_EQ(ok, 1) << path << " " << e2.str();
  return unit;
}
void close_unit(int32_t& unit) {
  // Unit 0 stands for nothing open. Since the caller's variable is reset to 0 at the end, TearDown
  // and the file helpers may call this repeatedly.
  if (unit == 0) return;
  vx::ftext e2(70);
  clfile(unit, "keep", e2);
  vxunit("end", unit, e2);
  unit = 0;
}

// Condensed x(R) and z(C) of 2 and 3 components, and a one-component $n.
class closure_read : public vxtest::in_temp_dir {
 protected:
  // Room is made for 3 condensed variables, 10 list entries and 4 shock values; the limit of 4 is
  // what the five-value case in ShockValuesMustMatchTheCounts runs into.
  void SetUp() override {
    in_temp_dir::SetUp();
    auto& c = kxinc1::st;
    vx::ftext e2(70);
    kxinc1::allcvc(3, e2);
    c.numcvc = 3;
    const int32_t ncp[] = {2, 3, 1};
    for (int32_t i = 1; i <= 3; ++i) c.cvcncp(i) = ncp[i - 1];
    kxinc5::allmli(10, e2);
    kxinc5::allsh(4, e2);
    layout::expect_clean(e2);
  }
  void TearDown() override {
    close_unit(unit);
    in_temp_dir::TearDown();
  }
  // Writes a new work file and connects it. The counts and lists are fixed and only the shock
  // values vary, so a test can make their number disagree with the SHCK counts, which add up to 4.
  void work(const std::vector<float>& shocks) {
    const std::string path = dir + "/run.sw";
    std::filesystem::remove(path);
    vxtest::write_shock_work_file(path, {{1, 3, 0}, {2}}, {{1, 0, 0}, {1}}, {{1, 2, 1}, {2, 1, 3}}, shocks, 0.25f);
    close_unit(unit);
    unit = open_unit(path, "old");
  }
  int32_t unit = 0;
};

TEST_F(closure_read, ListsShocksAndU) {
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  work({1.5f, 2.5f, 3.5f, 4.5f});
  float u = 0.0f;
  zgresl(unit, u, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed(" [Reading closure and shock information.]"));
  EXPECT_EQ(u, 0.25f);
  // The variables have 2, 3 and 1 components. Counts 1, 3, 0 mean one component of the first, all
  // of the second and none of the third, so only the first needs a list entry and TEXLST is 1.
  EXPECT_EQ(std::vector<int32_t>({c.excmp(1), c.excmp(2), c.excmp(3)}), (std::vector<int32_t>{1, 3, 0}));
  EXPECT_EQ(t.texlst, 1);
  EXPECT_EQ(t.exlst(1), 2);
  EXPECT_EQ(std::vector<int32_t>({c.endcmp(1), c.endcmp(2), c.endcmp(3)}), (std::vector<int32_t>{1, 0, 0}));
  EXPECT_EQ(t.tndlst, 1);
  EXPECT_EQ(t.endlst(1), 1);
  EXPECT_EQ(std::vector<int32_t>({c.shcomp(1), c.shcomp(2), c.shcomp(3)}), (std::vector<int32_t>{1, 2, 1}));
  // Counts 1, 2, 1 leave the first two variables partly shocked: component 2 of the first, then 1
  // and 3 of the second. The third has its single component shocked and needs no entry, hence
  // three entries for four shocks.
  EXPECT_EQ(t.tshlst, 3);
  EXPECT_EQ(std::vector<int32_t>({t.shlst(1), t.shlst(2), t.shlst(3)}), (std::vector<int32_t>{2, 1, 3}));
  EXPECT_EQ(t.tshock, 4);
  EXPECT_EQ(std::vector<float>({t.shock(1), t.shock(2), t.shock(3), t.shock(4)}),
            (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f}));
}

TEST_F(closure_read, ShockValuesMustMatchTheCounts) {
  // Three values against a count sum of 4: they fit into SHOCK, so the read succeeds and the
  // comparison afterwards reports the mismatch.
  work({1.5f, 2.5f, 3.5f});
  float u = 0.0f;
  zgresl(unit, u, e);
  EXPECT_EQ(err(), "E-N1/TSHOCK problem");
  EXPECT_NE(vxbas1::st.vxinternalerroroccurred, 0);
  // More values than SHOCK holds are refused before they are stored.
  clean();
  work({1, 2, 3, 4, 5});
  zgresl(unit, u, e);
  EXPECT_TRUE(vx::isE(e));
  EXPECT_TRUE(printed("Parameter problem with 'MMSHK'"));
}

// A store holding the variables' values, as a generated program's does.
class variable_store final : public vx::coefficient_store {
 public:
  // Values by variable number. A map keeps its elements in place when others are added, so the
  // storage handed out for one variable stays where it is.
  std::map<int32_t, std::vector<float>> vars;
  void ssctp(int32_t, vx::store_outputs&, vx::fstr) override {}
  void ssutp(int32_t, vx::real_outputs&, vx::fstr) override {}
  // Sizes the variable's storage as the product of the sizes of its sets and ties the output
  // argument to it. A variable over a set of 2 gets two values.
  void ssvtp(int32_t vcno, vx::real_outputs& out, vx::fstr) override {
    std::vector<int32_t> ext;
    for (int32_t i = 0; i < kxinc1::st.vcnind(vcno); ++i)
      ext.push_back(kxinc5::st.ssz(kxinc1::st.vcstn(kxinc1::st.vcstnp(vcno) + i)));
    // A scalar has no sets; it is given one extent of 1 so that it has rank 1 and one value.
    if (ext.empty()) ext.push_back(1);
    int64_t n = 1;
    for (int32_t x : ext) n *= x;
    // The fill of -1 occurs in no expected result, so a value that was not copied would show.
    vars[vcno].assign(static_cast<std::size_t>(n), -1.0f);
    const auto rank = static_cast<int32_t>(ext.size());
    out.real(rank).associate(vars[vcno].data(), rank, ext);
  }
  void ssal1c(int32_t, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssalac(int32_t, const vx::TextArr&, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssdaac(vx::fstr) override {}
};

// Variables a(R) "c", b(C) "B", o(R) omitted, d(C) "b", s scalar "c".
class start_values : public vxtest::fresh {
 protected:
  // With sets of 2 and 3 elements the taking part variables hold 2, 3, 3 and 1 values, so they
  // start at 1, 3, 6 and 9. The omitted one has start 0, which is not looked at. The 99 in ENDSOL
  // and the tenth place of SIMRES lie beyond the nine values and must stay unused.
  void SetUp() override {
    vxtest::fresh::SetUp();
    layout::sets({2, 3});
    layout::variables({{"a", "c", {1}}, {"b", "B", {2}}, {"o", "o", {1}}, {"d", "b", {2}}, {"s", "c", {}}});
    wkst = {1, 3, 0, 6, 9};
    endsol = {11, 12, 41, 42, 43, 51, 99};
    simres.assign(10, -7.0f);
  }
  void TearDown() override {
    // The store is a local of the test body, so it is detached here before other tests run.
    vxstore::use(nullptr);
    vxtest::fresh::TearDown();
  }
  void run() { zgetsp(5, kxinc1::st.vcstat, wkst, 7, endsol, simres, e); }
  std::vector<int32_t> wkst;
  std::vector<float> endsol, simres;
};

TEST_F(start_values, Interpreter) {
  zgbas1::st.iszgprog = 0;
  zgbas1::st.iskortix = 1;
  run();
  ASSERT_EQ(err(), "");
  // The three zeros belong to the "B" variable, and the values after them continue with 41, which
  // shows that it used up nothing of ENDSOL.
  EXPECT_EQ(simres, (std::vector<float>{11, 12, 0, 0, 0, 41, 42, 43, 51, -7}));
  // A start out of step with the variables' sizes.
  wkst[3] = 7;
  run();
  EXPECT_EQ(err(), "E-VCWKST/SimResStart problem");
  EXPECT_NE(vxbas1::st.vxinternalerroroccurred, 0);
  // A SIMRES too short for the variables is refused before it is written.
  clean();
  wkst[3] = 6;
  // The fourth variable starts at 6 and has 3 values, so it ends at 8. The check comes before the
  // copy, so its first place, index 5 here, keeps -7.
  simres.assign(7, -7.0f);
  run();
  EXPECT_EQ(err(), "E-Variable 4 ends at 8 beyond SIMRES of 7");
  EXPECT_EQ(simres[5], -7.0f);
}

TEST_F(start_values, GeneratedProgram) {
  variable_store store;
  vxstore::use(&store);
  zgbas1::st.iszgprog = 1;
  run();
  ASSERT_EQ(err(), "");
  EXPECT_EQ(store.vars[1], (std::vector<float>{11, 12}));
  EXPECT_EQ(store.vars[4], (std::vector<float>{41, 42, 43}));
  EXPECT_EQ(store.vars[5], (std::vector<float>{51}));
  // No storage was requested for the "B" variable, and SIMRES is not written at all in this mode.
  EXPECT_EQ(store.vars.count(2), 0u);
  EXPECT_EQ(simres, std::vector<float>(10, -7.0f));
}

// ENSUN and PNSUN of two subtotals and four results each.
class subtotal_copies : public vxtest::in_temp_dir {
 protected:
  void TearDown() override {
    close_unit(ensun);
    close_unit(pnsun);
    in_temp_dir::TearDown();
  }
  // Both files are made afresh: ENSUN gets the given blocks, while an earlier PNSUN is removed
  // because it is opened with status "new".
  void files(const std::vector<vxtest::ensun_block>& blocks) {
    close_unit(ensun);
    close_unit(pnsun);
    std::filesystem::remove(dir + "/run.ens");
    std::filesystem::remove(dir + "/run.pns");
    vxtest::write_ensun(dir + "/run.ens", blocks);
    ensun = open_unit(dir + "/run.ens", "old");
    pnsun = open_unit(dir + "/run.pns", "new");
  }
  // TBCOL is fixed at 4 while the buffer holds 6, so the count of values in a block and the
  // capacity are tested apart.
  void run(int32_t nsubto, int32_t autoacc, int32_t force, int32_t ksint) {
    zgceps(static_cast<int32_t>(pndsol.size()), pndsol, ensun, pnsun, 1, 1, 4, nsubto, autoacc, force, ksint, e);
  }
  std::vector<vxtest::pnsun_block> written() {
    // The unit is closed before the file is read back by its path.
    close_unit(pnsun);
    return vxtest::read_pnsun(dir + "/run.pns");
  }
  int32_t ensun = 0, pnsun = 0;
  // The non-zero fill makes sure that zero blocks come from the routine clearing its buffer.
  std::vector<float> pndsol = std::vector<float>(6, 5.0f);
  const std::vector<vxtest::ensun_block> three = {{1, {1, 2, 3, 4}}, {2, {5, 6, 7, 8}}, {0, {9, 10, 11, 12}}};
};

TEST_F(subtotal_copies, Blocks) {
  struct row {
    const char* what;
    int32_t nsubto, autoacc, force, ksint;
    std::vector<int32_t> labels;
    int32_t subint;
    bool zeros;
  };
  // The rows cover the three ways through zgceps: zeros, copy and no action. The forced first
  // subinterval copies ENSUN and gets subinterval 1 - 1 = 0, the same label as the zero blocks, so
  // the values tell the two apart. The last row expects an empty PNSUN.
  const std::vector<row> rows = {
      {"no subtotals", 0, 0, 0, 1, {0}, 0, true},
      {"first subinterval", 2, 0, 0, 1, {1, 2, 0}, 0, true},
      {"first subinterval, automatic accuracy", 2, 1, 0, 1, {1, 2, 0}, 0, true},
      {"subinterval 3", 2, 0, 0, 3, {1, 2, 0}, 2, false},
      {"forced, automatic accuracy", 2, 1, 1, 2, {1, 2, 0}, 2, false},
      {"forced, first subinterval", 2, 0, 1, 1, {1, 2, 0}, 0, false},
      {"automatic accuracy after the first", 2, 1, 0, 2, {}, 0, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    files(r.nsubto == 0 ? std::vector<vxtest::ensun_block>{{0, {9, 10, 11, 12}}} : three);
    run(r.nsubto, r.autoacc, r.force, r.ksint);
    ASSERT_EQ(err(), "");
    const auto blocks = written();
    ASSERT_EQ(blocks.size(), r.labels.size());
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      EXPECT_EQ(blocks[b].label, r.labels[b]);
      EXPECT_EQ(blocks[b].subint, r.subint);
      const std::vector<float> want =
          r.zeros ? std::vector<float>(4, 0.0f) : (r.nsubto == 0 ? three[2] : three[b]).values;
      EXPECT_EQ(blocks[b].values, want);
    }
  }
}

TEST_F(subtotal_copies, Errors) {
  struct row {
    const char* what;
    std::vector<vxtest::ensun_block> blocks;
    const char* message;
  };
  // In the second row a block of 3 values fits the buffer but differs from TBCOL 4. In the third,
  // two blocks are copied and the read of the label 0 block meets the end of the file.
  const std::vector<row> rows = {
      {"labels out of order",
       {{2, {1, 2, 3, 4}}, {1, {5, 6, 7, 8}}, {0, {9, 10, 11, 12}}},
       "E-Unexepcted SubtNoRead (ENSUN)"},
      {"a short block", {{1, {1, 2, 3, 4}}, {2, {5, 6, 7}}, {0, {9, 10, 11, 12}}}, "E-Expect TBCOL values on ENSUN"},
      {"a missing block", {{1, {1, 2, 3, 4}}, {2, {5, 6, 7, 8}}}, "E--END OF FILE DURING READ"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    files(r.blocks);
    run(2, 0, 0, 2);
    // Only the beginning is compared, so text after the expected message does not matter.
    EXPECT_EQ(err().substr(0, std::string(r.message).size()), r.message) << err();
  }
  // A block longer than PNDSOL is refused before it is stored.
  clean();
  // Seven values against a buffer of 6; the buffer must come back unchanged.
  files({{0, {1, 2, 3, 4, 5, 6, 7}}});
  pndsol.assign(6, 5.0f);
  run(0, 0, 0, 2);
  EXPECT_TRUE(vx::isE(e));
  EXPECT_EQ(pndsol, std::vector<float>(6, 5.0f));
  clean();
  zgceps(6, pndsol, ensun, pnsun, 1, 0, 4, 0, 0, 0, 1, e);
  EXPECT_EQ(err(), "E - ENSUN,PNSUN not open");
}

}  // namespace

namespace {

// Opens PATH on a new unit inside a fault-injection attempt: a refused open
// is an error in E, not a test failure.
int32_t open_in_attempt(const std::string& path, const char* status, vx::fstr e) {
  // The unit number is returned even when the open failed, so the caller can still give the unit
  // back.
  int32_t unit = 0, ok = 0;
  vxunit("new", unit, e);
  if (!vx::isE(e)) opflpn(unit, path, status, "unformatted", ok, e);
  if (!vx::isE(e) && ok == 0) e.set("E-Not opened");
  return unit;
}
void close_in_attempt(int32_t unit) {
  if (unit == 0) return;
  vx::ftext e2(70);
  // A unit may have been obtained without a file being connected to it. The file is closed only if
  // there is one, but the unit is released in both cases.
  if (vxfiles::find(unit)) clfile(unit, "keep", e2);
  vxunit("end", unit, e2);
}

TEST_F(subtotal_copies, FaultPoints) {
  vxtest::write_ensun(dir + "/run.ens", three);
  // The contents of ENSUN and the numbers of units and connections are noted before the first
  // attempt, for comparison after each one.
  const std::string ens = vxtest::files_in(dir)["run.ens"];
  const int32_t units = vxtest::units_in_use(), connected = vxtest::files_connected();
  vxtest::each_fault_point(
      false,
      [&] {
        clean();
        std::filesystem::remove(dir + "/run.pns");
        const int32_t eu = open_in_attempt(dir + "/run.ens", "old", e);
        // PNSUN is not opened once ENSUN has failed, and the 0 makes the closing call below do
        // nothing for it.
        const int32_t pu = vx::isE(e) ? 0 : open_in_attempt(dir + "/run.pns", "new", e);
        if (!vx::isE(e)) zgceps(6, pndsol, eu, pu, 1, 1, 4, 2, 0, 0, 3, e);
        close_in_attempt(eu);
        close_in_attempt(pu);
      },
      [&](int64_t, bool) {
        EXPECT_EQ(vxtest::units_in_use(), units);
        EXPECT_EQ(vxtest::files_connected(), connected);
        EXPECT_EQ(vxtest::files_in(dir)["run.ens"], ens);
        // An attempt may end with an error, but one that ends without it must have produced the
        // full, correct file.
        if (vx::isE(e)) return;
        const auto blocks = vxtest::read_pnsun(dir + "/run.pns");
        ASSERT_EQ(blocks.size(), 3u);
        for (std::size_t b = 0; b < 3; ++b) {
          EXPECT_EQ(blocks[b].label, three[b].label);
          EXPECT_EQ(blocks[b].subint, 2);
          EXPECT_EQ(blocks[b].values, three[b].values);
        }
      });
}

TEST_F(closure_read, FaultPoints) {
  work({1.5f, 2.5f, 3.5f, 4.5f});
  // The fixture's own unit is closed first, so it is not part of the counts below and each attempt
  // opens the file itself.
  close_unit(unit);
  const std::string sw = vxtest::files_in(dir)["run.sw"];
  const int32_t units = vxtest::units_in_use(), connected = vxtest::files_connected();
  float u = 0.0f;
  vxtest::each_fault_point(
      false,
      [&] {
        clean();
        // Cleared in each attempt, so values left by an earlier success cannot pass for results of
        // this one.
        kxinc5::st.tshock = 0;
        u = 0.0f;
        const int32_t su = open_in_attempt(dir + "/run.sw", "old", e);
        if (!vx::isE(e)) zgresl(su, u, e);
        close_in_attempt(su);
      },
      [&](int64_t, bool) {
        EXPECT_EQ(vxtest::units_in_use(), units);
        EXPECT_EQ(vxtest::files_connected(), connected);
        EXPECT_EQ(vxtest::files_in(dir)["run.sw"], sw);
        if (vx::isE(e)) return;
        EXPECT_EQ(kxinc5::st.tshock, 4);
        EXPECT_EQ(kxinc5::st.shock(4), 4.5f);
        EXPECT_EQ(u, 0.25f);
      });
}

}  // namespace
