/*
 * Runs zgssim, zgbvc1 and zgwcva on a five-variable model small enough to check by hand. The
 * fixture loads that model into the shared module state, which the routines read and change. A
 * typical test then opens a Solution file, queues the terminal answers, calls zgssim, and closes
 * the file before reading its headers or records back. Derived fixtures replace the closure,
 * supply Command file statements and write a base Solution file to compare against. Tests that
 * call zgssim repeatedly must reset its written flag between successful calls, because a second
 * top is refused.
 */
#include "simulation_setup/solution_top.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "command_file/option_blocks.h"
#include "command_file/vxcm.h"
#include "fault_loop.h"
#include "ha_files.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/model_records.h"
#include "header_arrays/variable_lists.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgmemwf.h"
#include "recdump.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "sim_files.h"
#include "vxtest.h"

namespace {

// Five variables over REG (2) and COM (3): v1(REG,COM) condensed, v2(REG)
// backsolved, v3(COM) condensed, v4(COM) "B", v5 omitted.  The closure:
// v1 exogenous 1-4, endogenous 5-6, shocked 1-3; v3 exogenous 1 and 3,
// endogenous 2, shocked 1 and 3.
class top : public vxtest::in_temp_dir {
 protected:
  // Fills the module tables that earlier stages of a run would leave behind. The c+b arrays run
  // over v1, v2, v3, while the condensed arrays run over v1 and v3 only, so position 2 means v2 in
  // the first kind and v3 in the second.
  void SetUp() override {
    in_temp_dir::SetUp();
    vxsrec(1);
    vxsfpr(1);
    vxscmf(0);
    layout::sets({2, 3});
    auto& t = kxinc5::st;
    // Collects errors from the allocations below and is checked once, near the end of the set-up.
    vx::ftext e2(70);
    kxinc3::allel("p", 5, e2);
    kxinc3::st.mmel = 5;
    const char* names[] = {"REG", "COM"};
    const std::vector<std::vector<std::string>> els = {{"usa", "eu"}, {"food", "mfg", "svc"}};
    // Running position in the single element list: REG starts at 1 and takes two places, so COM
    // starts at 3 and ends at 5.
    int32_t at = 1;
    for (int32_t s = 1; s <= 2; ++s) {
      t.stnm(s).set(names[s - 1]);
      t.stlb(s).set(std::string("Set ") + names[s - 1]);
      t.stelst(s).set("k");
      t.sttp(s).set("n");
      t.stpostsim(s).set("n");
      t.stistm(s).set("");
      t.stist(s) = 0;
      t.elad(s) = at;
      for (const std::string& el : els[static_cast<std::size_t>(s - 1)]) kxinc3::st.stel(at++).set(el);
    }
    layout::variables({{"v1", "c", {1, 2}}, {"v2", "b", {1}}, {"v3", "c", {2}}, {"v4", "B", {2}}, {"v5", "o", {}}});
    auto& c = kxinc1::st;
    const char* types = "pcpcp";
    for (int32_t k = 1; k <= 5; ++k) {
      c.vctp(k).set(std::string(1, types[k - 1]));
      c.vclb(k).set("Label of v" + std::to_string(k));
    }
    c.mname = std::string_view("TESTMOD");
    c.versn = 2;
    c.ident = "A model for the top of the Solution file";
    c.method = "euler";
    // The sizes are exact: three c+b variables, four argument slots (2 for v1, 1 for v2, 1 for v3)
    // and two condensed variables.
    kxinc1::allbvc(3, e2);
    kxinc1::allbvs(4, e2);
    kxinc1::allcvc(2, e2);
    c.numbvc = 3;
    c.numcvc = 2;
    // Component counts are products of the set sizes: v1 has 2 x 3 = 6, v2 has 2 and v3 has 3.
    const int32_t bnc[] = {6, 2, 3};
    const char* bn[] = {"v1", "v2", "v3"};
    for (int32_t j = 1; j <= 3; ++j) {
      c.bvcnam(j).set(bn[j - 1]);
      c.bvcncp(j) = bnc[j - 1];
    }
    // Indexed over the condensed variables, so entry 2 is v3 with 3 components.
    c.cvcncp(1) = 6;
    c.cvcncp(2) = 3;
    // For each condensed variable the exogenous and endogenous counts must add up to its
    // components: 4 + 2 = 6 for v1 and 2 + 1 = 3 for v3.
    c.excmp(1) = 4;
    c.excmp(2) = 2;
    c.endcmp(1) = 2;
    c.endcmp(2) = 1;
    c.shcomp(1) = 3;
    c.shcomp(2) = 2;
    kxinc5::allbnc(20, e2);
    kxinc5::allmli(20, e2);
    kxinc5::allsh(10, e2);
    t.mmcomp = 10;
    // The lists are packed variable after variable and split by the counts above: the first four
    // entries are components of v1, the last two are components of v3. Numbering restarts at 1
    // within each variable.
    fill(t.exlst, {1, 2, 3, 4, 1, 3}, t.texlst);
    fill(t.endlst, {5, 6, 2}, t.tndlst);
    fill(t.shlst, {1, 2, 3, 1, 3}, t.tshlst);
    int32_t ns = 0;
    // One value for each entry of the shocked list, in the same order: 1.5 to 3.5 go to v1
    // components 1-3, 4.5 and 5.5 to v3 components 1 and 3.
    for (float v : {1.5f, 2.5f, 3.5f, 4.5f, 5.5f}) t.shock(++ns) = v;
    t.tshock = ns;
    zgpf1::st.nsubint() = 1;
    zgpf1::st.nmstsl() = 1;
    t.mstsl(1) = 4;
    zgmemwf::st.cdkfile = std::string_view(dir + "/run.cdk");
    layout::expect_clean(e2);
    // The run block points at fixture fields, so changes zgssim makes to the open and keep flags
    // are visible to the tests and to close_solution.
    run.solution_open = &open_flag;
    run.solution_keep = &keep_flag;
    run.uval = 0.25f;
  }
  void TearDown() override {
    close_solution();
    in_temp_dir::TearDown();
  }
  // Stores the values from position 1 and leaves their number in n, so a list and its total cannot
  // disagree. The array must already have room.
  static void fill(vx::Arr1<int32_t>& a, std::initializer_list<int32_t> v, int32_t& n) {
    n = 0;
    for (int32_t x : v) a(++n) = x;
  }
  // Opens the Solution file of the write type on a unit of the pool.
  void open_solution(const std::string& wt) {
    // Set before the open, since the tests expect the layout of the file to follow this write
    // type.
    vxbas1::st.programslfilewritetype = wt;
    path = dir + "/sol.sl4";
    vx::ftext e2(70);
    vxunit("new", run.solution_unit, e2);
    int32_t ok = 0;
    opflpn(run.solution_unit, path, "new", "header", ok, e2);
    ASSERT_EQ(ok, 1);
    open_flag = 1;
  }
  // Gives the unit back, and closes the file first only if it is still open. A closure analysis
  // closes the file itself and clears the flag, leaving just the unit to return. With unit 0 there
  // is nothing to do, so a call from a test followed by the one in TearDown is harmless.
  void close_solution() {
    if (run.solution_unit == 0) return;
    vx::ftext e2(70);
    if (open_flag != 0) clfile(run.solution_unit, "keep", e2);
    vxunit("end", run.solution_unit, e2);
    run.solution_unit = 0;
    open_flag = 0;
  }
  // The terminal's answers: all endogenous components retained, then a
  // one-line description.
  void answers() { in.answers.assign({"a", "A test simulation", "**end"}); }
  // The usual call: shocks already in memory, no subtotals, no automatic accept. Tests that need
  // other arguments call zgssim directly.
  void ssim(std::string_view action) { zgssim(action, 0, 'n', 0, run, e); }

  // Readers of the closed 'ha' Solution file.
  struct reader {
    int32_t u = 0;
    vx::ftext e{70};
    // Holds a pool unit for the reader's lifetime, and the destructor returns it. The open is
    // checked with EXPECT because the fatal ASSERT macros cannot be used in a constructor.
    explicit reader(const std::string& p) {
      int32_t ok = 0;
      vxunit("new", u, e);
      opflpn(u, p, "old", "header", ok, e);
      EXPECT_EQ(ok, 1);
    }
    ~reader() {
      vx::ftext e2(70);
      clseq(u, "keep", e2);
      vxunit("end", u, e2);
    }
    // Reads at most 40 strings of up to 80 characters and returns the n found, each cut to the
    // stored length and stripped of trailing blanks. The long name keeps its blanks, which is why
    // it is compared with a pad70 string.
    std::vector<std::string> strings(const std::string& h, std::string* longname = nullptr) {
      vx::TextArr s(40, 80);
      int32_t n = 0, l = 0;
      vx::ftext lnm(70);
      getcvn(u, h, s, 40, 1, n, l, lnm, e);
      EXPECT_FALSE(vx::isE(e)) << h << ": " << vx::rtrim(e);
      if (longname) *longname = std::string(lnm.view());
      std::vector<std::string> r;
      for (int32_t k = 1; k <= n; ++k) r.emplace_back(vx::rtrim(s(k).view().substr(0, static_cast<std::size_t>(l))));
      return r;
    }
    // Returns the matrix as one flat vector of rows x cols values, with room for 40.
    std::vector<int32_t> ints(const std::string& h, std::string* longname = nullptr) {
      std::vector<int32_t> v(40, 0);
      int32_t rows = 0, cols = 0;
      vx::ftext lnm(70);
      getivn(u, h, v, 40, 1, rows, cols, lnm, e);
      EXPECT_FALSE(vx::isE(e)) << h << ": " << vx::rtrim(e);
      if (longname) *longname = std::string(lnm.view());
      v.resize(static_cast<std::size_t>(rows * cols));
      return v;
    }
    // Reads a per-variable count array and its packed component list. A variable with none or all
    // of its components chosen has no list entries, so ncomp is needed to tell a full count from a
    // partial one. The -1 fill makes a value that was not read stand out.
    vxtest::ptr_list ptr(const std::string& h, std::vector<int32_t> ncomp) {
      vxtest::ptr_list p;
      p.counts.assign(ncomp.size(), -1);
      std::vector<int32_t> list(20, -1);
      int32_t total = 0;
      ptrd(h, ncomp, p.counts, total, list);
      list.resize(static_cast<std::size_t>(total));
      p.list = list;
      return p;
    }
    // The list has room for 20 entries, matching the size that ptr allocates.
    void ptrd(const std::string& h, const std::vector<int32_t>& ncomp, std::vector<int32_t>& counts, int32_t& total,
              std::vector<int32_t>& list) {
      rptrd(u, h, 1, "ha", static_cast<int32_t>(ncomp.size()), ncomp, counts, total, 20, "MMLIST", list, e);
      EXPECT_FALSE(vx::isE(e)) << h << ": " << vx::rtrim(e);
    }
  };

  vx::ssim_run run;
  int32_t open_flag = 0, keep_flag = 0;
  std::string path;
};

// Long names come back padded to 70 characters, so the expected text has to be padded too.
std::string pad70(std::string s) {
  s.resize(70, ' ');
  return s;
}

TEST_F(top, AllInHaWritesTheItemsInOrderWithTheirContents) {
  open_solution("ha");
  answers();
  ssim("all");
  ASSERT_EQ(err(), "") << out();
  close_solution();

  const std::vector<std::string> want = {"VCNM", "VCNI", "VCSP", "VCSN", "VCS0", "VCT0", "VCL0", "MODL", "VDSC",
                                         "VARS", "OREX", "ORND", "UVAL", "SHCK", "PSHK", "SHOC", "CINA", "CMND",
                                         "PCUM", "STNM", "SIST", "STIM", "ELST", "VCNA", "VCST"};
  const std::vector<std::string> heads = vxtest::header_names(path);
  std::size_t at = 0;
  // Matches want as a subsequence: other headers may stand in between, but at moves on only when
  // the next wanted one appears. If one is missing or late, at stops there and the message names
  // it.
  for (const std::string& h : heads)
    if (at < want.size() && h == want[at]) ++at;
  EXPECT_EQ(at, want.size()) << "missing or out of order: " << (at < want.size() ? want[at] : "");
  // CUMS and ANCL belong to a closure analysis and must not appear in an ordinary simulation.
  EXPECT_EQ(std::count(heads.begin(), heads.end(), "CUMS"), 0);
  EXPECT_EQ(std::count(heads.begin(), heads.end(), "ANCL"), 0);

  EXPECT_EQ(vxtest::read_reals(path, "SHOC", {5}), (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f, 5.5f}));
  EXPECT_EQ(vxtest::read_reals(path, "UVAL", {1}), (std::vector<float>{0.25f}));
  reader r(path);
  std::string lnm;
  EXPECT_EQ(r.strings("VCNM", &lnm), (std::vector<std::string>{"v1", "v2", "v3", "v4", "v5"}));
  EXPECT_EQ(lnm, pad70("VCNAM(NUMVC) - names of all the variables"));
  // The status "B" that v4 has in memory goes to the file as "s".
  EXPECT_EQ(r.strings("VCS0", &lnm), (std::vector<std::string>{"c", "b", "c", "s", "o"}));
  EXPECT_EQ(lnm, pad70("VCSTAT(NUMVC) - c=condensed b=backsolved o=omitted s=subbed out"));
  EXPECT_EQ(r.strings("VCT0", &lnm), (std::vector<std::string>{"p", "c", "p", "c", "p"}));
  EXPECT_EQ(lnm, pad70("VCTP(NUMVC) p=%-change, c=change"));
  EXPECT_EQ(r.strings("VCL0")[2], "Label of v3");
  EXPECT_EQ(r.ints("VCNI"), (std::vector<int32_t>{2, 1, 1, 1, 0}));
  // Each start is the previous start plus the previous argument count: 1, 1+2=3, 3+1=4, 4+1=5,
  // 5+1=6. v5 has no arguments, so its 6 points one past the five set numbers.
  EXPECT_EQ(r.ints("VCSP"), (std::vector<int32_t>{1, 3, 4, 5, 6}));
  EXPECT_EQ(r.ints("VCSN"), (std::vector<int32_t>{1, 2, 1, 2, 2}));
  EXPECT_EQ(r.strings("VDSC", &lnm)[0], "A test simulation");
  EXPECT_EQ(lnm, pad70("Verbal description of this simulation"));
  // v1's shocks start at 1 and take three places, so v3's start at 4; the 0 marks v2 as unshocked.
  EXPECT_EQ(r.ints("PSHK", &lnm), (std::vector<int32_t>{1, 0, 4}));
  EXPECT_EQ(lnm, pad70("Start pos of shocks for vars [header VARS] in shocks [header SHOC]"));
  EXPECT_EQ(r.strings("CINA"), (std::vector<std::string>{"y", "n"}));
  // All endogenous components retained: v1 5-6, v2 all, v3 2.
  EXPECT_EQ(r.ints("PCUM"), (std::vector<int32_t>{1, 3, 5}));

  const std::vector<int32_t> ncomp = {6, 2, 3};
  auto orex = r.ptr("OREX", ncomp);
  EXPECT_EQ(orex.counts, (std::vector<int32_t>{4, 0, 2}));
  EXPECT_EQ(orex.list, (std::vector<int32_t>{1, 2, 3, 4, 1, 3}));
  auto ornd = r.ptr("ORND", ncomp);
  // v2 is wholly endogenous, so it counts 2 but adds nothing to the list, which holds only v1's 5
  // and 6 and v3's 2.
  EXPECT_EQ(ornd.counts, (std::vector<int32_t>{2, 2, 1}));
  EXPECT_EQ(ornd.list, (std::vector<int32_t>{5, 6, 2}));
  auto shck = r.ptr("SHCK", ncomp);
  EXPECT_EQ(shck.counts, (std::vector<int32_t>{3, 0, 2}));
  auto cmnd = r.ptr("CMND", ncomp);
  EXPECT_EQ(cmnd.counts, (std::vector<int32_t>{2, 2, 1}));

  // The module values and the CND Work file.
  auto& c = kxinc1::st;
  // Five components are retained (2 + 2 + 1) but only three are listed, because v2 is retained
  // whole.
  EXPECT_EQ(c.tcndr, 5);
  EXPECT_EQ(kxinc5::st.tcnlst, 3);
  EXPECT_EQ(kxinc5::st.tsxlst, 0);
  std::string smnd;
  // The flag is "y" for the condensed v1 and v3 only; the backsolved v2 gets "n" although its
  // components are retained.
  for (int32_t k = 1; k <= 5; ++k) smnd += c.smnd(k)[0];
  EXPECT_EQ(smnd, "ynynn");
  EXPECT_EQ(c.bvcnin(1), 2);
  EXPECT_EQ(zgmemwf::st.iscndwkfil, 1);
  EXPECT_EQ(zgmemwf::st.cdkslxr, 0);
  EXPECT_EQ(vxtest::header_names(dir + "/run.cdk"), (std::vector<std::string>{"CMND", "CMNL"}));
}

TEST_F(top, AllIn4bWritesShocksAsCountedRecordsAndPcumAsHeader) {
  open_solution("4b");
  answers();
  ssim("all");
  ASSERT_EQ(err(), "") << out();
  close_solution();
  const std::vector<std::string> recs = recdump::records(path);
  // Returns the record count when the label is absent, so the same search proves both presence and
  // absence. Callers that read the following record first assert that it exists.
  auto find = [&](std::string_view label, std::size_t from = 0) {
    for (std::size_t k = from; k < recs.size(); ++k)
      if (recs[k] == label) return k;
    return recs.size();
  };
  // The shock values follow the SHCK list directly: no PSHK, no SHOC label.
  const std::size_t uval = find("UVAL");
  ASSERT_LT(uval + 1, recs.size());
  // Four lead bytes and one 4-byte real make 8 bytes, so the value is at offset 4. The CINA record
  // has the same four-byte lead before its two letters.
  EXPECT_EQ(recs[uval + 1].size(), 8u);
  EXPECT_EQ(recdump::f32(recs[uval + 1], 4), 0.25f);
  EXPECT_EQ(find("PSHK"), recs.size());
  EXPECT_EQ(find("SHOC"), recs.size());
  const std::size_t cina = find("CINA");
  ASSERT_LT(cina + 1, recs.size());
  EXPECT_EQ(recs[cina + 1], "    yn");
  // The last shock run stands just before CINA: lead, left 1, total 5, count 5.
  const std::string& shocks = recs[cina - 1];
  // Four lead bytes and three 4-byte integers fill the first 16 bytes, and five reals take the
  // other 20. The last value is therefore at 16 + 4 x 4 = 32.
  ASSERT_EQ(shocks.size(), 16u + 20u);
  EXPECT_EQ(recdump::ints(shocks, 4, 3), (std::vector<int32_t>{1, 5, 5}));
  EXPECT_EQ(recdump::f32(shocks, 16), 1.5f);
  EXPECT_EQ(recdump::f32(shocks, 32), 5.5f);
  // PCUM and the variable tables are headers whatever the write type.
  EXPECT_LT(find("VCNM"), find("VDSC"));
  EXPECT_LT(cina, find("PCUM"));
  const std::size_t vdsc = find("VDSC");
  ASSERT_LT(vdsc + 1, recs.size());
  EXPECT_NE(recs[vdsc + 1].find("A test simulation"), std::string::npos);
}

TEST_F(top, NotstssLeavesOutTheSetsAndJuststssWritesThemAlone) {
  open_solution("ha");
  answers();
  ssim("notstss");
  ASSERT_EQ(err(), "") << out();
  // The sets follow later, also while the accurate run is under way.
  cplog1::st.accrun() = 1;
  // The trailing blanks are deliberate, as they must not affect the comparison of the action.
  // Unlike "all", this action still writes when the accurate run flag is set.
  ssim("juststss  ");
  ASSERT_EQ(err(), "") << out();
  close_solution();
  const std::vector<std::string> heads = vxtest::header_names(path);
  auto pos = [&](const std::string& h) { return std::find(heads.begin(), heads.end(), h) - heads.begin(); };
  EXPECT_LT(pos("VCST"), pos("STNM"));
  EXPECT_LT(pos("STNM"), pos("SIST"));
  EXPECT_EQ(heads.back() == "VCST", false);
  EXPECT_EQ(std::count(heads.begin(), heads.end(), "STNM"), 1);
}

// No answers are queued, because zgssim has to return before it asks anything. The written flag
// must stay 0 as well.
TEST_F(top, AccurateRunWritesNothing) {
  open_solution("ha");
  cplog1::st.accrun() = 1;
  ssim("all");
  EXPECT_EQ(err(), "");
  close_solution();
  EXPECT_TRUE(vxtest::header_names(path).empty());
  EXPECT_EQ(solution_top::st.written, 0);
}

// Each row breaks one precondition: the action in the wrong case, an action with an extra letter,
// the redo flag, the SCSHM flag, and a top already written. All are reported as internal program
// errors.
TEST_F(top, RefusedActionsAndStates) {
  struct row {
    std::string action;
    int cprdos, scshm, written;
    std::string want;
  } rows[] = {
      {"ALL", 0, 0, 0, "E-Unexpected ACTION:ALL"},
      {"alls", 0, 0, 0, "E-Unexpected ACTION:alls"},
      {"all", 1, 0, 0, "E-Expect CPRDOS false here"},
      {"all", 0, 1, 0, "E-Expect SCSHM false"},
      {"all", 0, 0, 1, "E-Top of Solution file written twice"},
  };
  open_solution("ha");
  for (const row& r : rows) {
    clean();
    // Cleared for each row so that an internal error from the previous row does not carry over.
    vxbas1::st.vxinternalerroroccurred = 0;
    answers();
    cplog1::st.approxrun() = r.cprdos;
    run.cprdos = r.cprdos;
    kxinc1::st.scshm = r.scshm;
    solution_top::st.written = r.written;
    ssim(r.action);
    EXPECT_EQ(err().substr(0, r.want.size()), r.want) << r.action;
    EXPECT_TRUE(printed("internal program error")) << r.want << out();
  }
}

// More than one calculation brings in the XAC-retained choice. The queued answers hold nothing for
// it, and it takes the endogenous components: 2 + 2 + 1 = 5 in total, with three list entries as
// v2 is taken whole. The Work file then gains the SLXR and SLXL pair.
TEST_F(top, TwoCalculationsKeepTheEndogenousForXacAndWriteSlxr) {
  open_solution("ha");
  answers();
  run.ncalc = 2;
  ssim("all");
  ASSERT_EQ(err(), "") << out();
  EXPECT_TRUE(printed("  Total number (of components) chosen to")) << out();
  EXPECT_TRUE(printed("   be XAC-retained is 5.")) << out();
  EXPECT_EQ(zgmemwf::st.cdkslxr, 1);
  EXPECT_EQ(kxinc5::st.tsxlst, 3);
  EXPECT_EQ(vxtest::header_names(dir + "/run.cdk"), (std::vector<std::string>{"CMND", "CMNL", "SLXR", "SLXL"}));
}

TEST_F(top, CndWorkFileThatCannotBeOpened) {
  open_solution("ha");
  answers();
  // The directory does not exist, so the open fails, and the flag that announces a CND Work file
  // must stay 0.
  zgmemwf::st.cdkfile = std::string_view(dir + "/no/such/dir/run.cdk");
  ssim("all");
  EXPECT_EQ(err().substr(0, 30), "E-Unable to open CND Work file");
  EXPECT_EQ(zgmemwf::st.iscndwkfil, 0);
}

TEST_F(top, ClosureAnalysisKeepsTheFileAndEndsWithAnError) {
  open_solution("ha");
  answers();
  zgclospluszeros::st.on = 1;
  ssim("all");
  EXPECT_EQ(err().substr(0, 54), "E-Solution contains closure and zero endogenous values");
  // zgssim has closed the file itself, so TearDown only has to give the unit back.
  EXPECT_EQ(open_flag, 0);
  EXPECT_EQ(keep_flag, 1);
  EXPECT_TRUE(printed(" %% Have now completed the \"simulation = analyse-closure ;\" case.")) << out();
  EXPECT_TRUE(printed("  Are about to end with a fatal error.")) << out();
  EXPECT_TRUE(printed("files into Calverix")) << out();
  EXPECT_TRUE(printed(" Good luck with sorting out your closure problem!")) << out();
  EXPECT_FALSE(std::filesystem::exists(dir + "/run.cdk"));
  const std::vector<std::string> heads = vxtest::header_names(path);
  ASSERT_FALSE(heads.empty());
  EXPECT_EQ(heads.back(), "ANCL");
  // One zero for each of the five retained components, standing in the place of simulation
  // results.
  EXPECT_EQ(vxtest::read_reals(path, "CUMS", {5}), std::vector<float>(5, 0.0f));
}

TEST_F(top, ShocksAreReadFromTheShockWorkFile) {
  const std::string swk = dir + "/run.swk";
  // The lists repeat the fixture's closure while the values differ from those set in memory.
  // Finding 11 as the fifth shock therefore proves that the file was read.
  vxtest::write_shock_work_file(swk, {{4, 0, 2}, {1, 2, 3, 4, 1, 3}}, {{2, 2, 1}, {5, 6, 2}},
                                {{3, 0, 2}, {1, 2, 3, 1, 3}}, {7.0f, 8.0f, 9.0f, 10.0f, 11.0f}, 0.5f);
  vx::ftext e2(70);
  vxunit("new", run.shock_unit, e2);
  int32_t ok = 0;
  opflpn(run.shock_unit, swk, "old", "unformatted", ok, e2);
  ASSERT_EQ(ok, 1);
  kxinc5::st.tshock = 0;
  open_solution("ha");
  answers();
  zgssim("all", 1, 'n', 0, run, e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(kxinc5::st.tshock, 5);
  EXPECT_EQ(kxinc5::st.shock(5), 11.0f);
  // The shock unit stays with the caller after zgssim returns, so the test closes it and returns
  // it to the pool.
  clseq(run.shock_unit, "keep", e2);
  vxunit("end", run.shock_unit, e2);
}

TEST_F(top, SubtotalAnswerGivesBoth) {
  open_solution("ha");
  answers();
  zgssim("all", 0, 'y', 0, run, e);
  ASSERT_EQ(err(), "") << out();
  close_solution();
  reader r(path);
  // With subtotals the first answer becomes "b" where a run without them stores "y"; the second is
  // unaffected.
  EXPECT_EQ(r.strings("CINA"), (std::vector<std::string>{"b", "n"}));
}

// Adds nothing to the fixture and only gives the tests of zgbvc1 and zgwcva a suite name of their
// own.
class bvc : public top {};

TEST_F(bvc, Zgbvc1CopiesTheArgumentsOfTheCondensedAndBacksolved) {
  zgbvc1(e);
  ASSERT_EQ(err(), "");
  auto& c = kxinc1::st;
  EXPECT_EQ(c.bvcnin(1), 2);
  EXPECT_EQ(c.bvcnin(2), 1);
  EXPECT_EQ(c.bvcnin(3), 1);
  // The argument sets are packed in c+b order: REG and COM for v1, then REG for v2. v3's COM would
  // be the fourth entry, which is the one that no longer fits once the room is cut to three.
  EXPECT_EQ((std::vector<int32_t>{c.bvcstn(1), c.bvcstn(2), c.bvcstn(3)}), (std::vector<int32_t>{1, 2, 1}));
  // Room for three argument sets: the fourth (v3's) is refused.
  c.dbvcsn = 3;
  zgbvc1(e);
  EXPECT_EQ(err().substr(0, 14), "E-DBVCSN error");
}

TEST_F(bvc, ZgwcvaWritesTheChosenVariablesArgumentLists) {
  // Action "b" takes v1, v2 and v3, giving 1,2 then 1 then 2; action "c" skips the backsolved v2,
  // giving 1,2 then 2.
  struct row {
    std::string action;
    int renumber;
    std::vector<int32_t> args;
  } rows[] = {{"b", 0, {1, 2, 1, 2}}, {"c", 0, {1, 2, 2}}, {"b", 1, {1, 0, 1, 0}}};
  auto& c = kxinc1::st;
  // Renumbering: REG is a post-simulation set, COM the first ordinary one.
  for (const row& r : rows) {
    clean();
    kxinc5::st.stpostsim(1).set("n");
    // With "y" here set 2 has no ordinal and is written as 0, while set 1 stays 1. The list
    // 1,2,1,2 thus becomes 1,0,1,0.
    kxinc5::st.stpostsim(2).set(r.renumber ? "y" : "n");
    const std::string p = dir + "/va_" + r.action + std::to_string(r.renumber) + ".har";
    int32_t u = 0, ok = 0;
    vx::ftext e2(70);
    vxunit("new", u, e2);
    opflpn(u, p, "new", "header", ok, e2);
    ASSERT_EQ(ok, 1);
    zgwcva(r.action, u, "ha", c.numvc, c.vcstat, std::span<const int32_t>(c.vcnind.data(), 5),
           std::span<const int32_t>(c.vcstn.data(), 5), c.vclb, r.renumber, kxinc5::st.mmnst, 2, kxinc5::st.stpostsim,
           e);
    clfile(u, "keep", e2);
    vxunit("end", u, e2);
    ASSERT_EQ(err(), "") << r.action;
    const auto heads = vxtest::header_names(p);
    // Statuses are written for action "b" alone, since with "c" they would all be the same.
    EXPECT_EQ(std::count(heads.begin(), heads.end(), "VCST"), r.action == "b" ? 1 : 0) << r.action;
    reader rd(p);
    std::vector<int32_t> v(10, 0);
    int32_t rows_ = 0, cols = 0;
    vx::ftext lnm(70);
    getivn(rd.u, "VCAR", v, 10, 1, rows_, cols, lnm, rd.e);
    ASSERT_FALSE(vx::isE(rd.e)) << vx::rtrim(rd.e);
    v.resize(static_cast<std::size_t>(rows_ * cols));
    EXPECT_EQ(v, r.args) << r.action << r.renumber;
  }
}

TEST_F(bvc, ZgwcvaRefusals) {
  auto& c = kxinc1::st;
  const std::span<const int32_t> narg(c.vcnind.data(), 5), sets(c.vcstn.data(), 5);
  // Unit 0 is not an open file, which is enough here because both refusals must come before any
  // writing.
  zgwcva("x", 0, "ha", c.numvc, c.vcstat, narg, sets, c.vclb, 0, 2, 2, kxinc5::st.stpostsim, e);
  EXPECT_EQ(err().substr(0, 19), "E-Unexpected ACTION");
  clean();
  // With all variables omitted none is chosen, and a count of zero is refused.
  for (int32_t k = 1; k <= 5; ++k) c.vcstat(k).set("o");
  zgwcva("b", 0, "ha", c.numvc, c.vcstat, narg, sets, c.vclb, 0, 2, 2, kxinc5::st.stpostsim, e);
  EXPECT_EQ(err().substr(0, 22), "E-Unexpected TempNUMVC");
}

// A policy-closure analysis against the base closure of "run-base.sl4".
// Now: v1 exogenous 1-5 and shocked 1-3 (s s s y y n), v3 exogenous all and
// shocked 1 and 3 (s y s).  Base: v1 exogenous 2, 3, 5 and shocked 2 and 5
// (n s y n s n), v3 all shocked (s s s), base shocks 20, 50, 31, 32, 33.
class policy : public top {
 protected:
  void SetUp() override {
    top::SetUp();
    auto& c = kxinc1::st;
    auto& t = kxinc5::st;
    // v1 now has one endogenous component (5 + 1 = 6) and v3 none (3 + 0 = 3). As v3 is wholly
    // exogenous it has no list entries, so both lists below cover v1 only. The shocked lists of
    // the parent fixture stay in force.
    c.excmp(1) = 5;
    c.excmp(2) = 3;
    c.endcmp(1) = 1;
    c.endcmp(2) = 0;
    fill(t.exlst, {1, 2, 3, 4, 5}, t.texlst);
    fill(t.endlst, {6}, t.tndlst);
    zganalpolclosure::st.on = 1;
    vxscmf(1);
    // The Command file's name gives "<cmf>" its value, so "<cmf>-base.sl4" in a statement leads to
    // run-base.sl4.
    vxbas1::st.cmdfil = std::string_view("run.cmf");
    base.names = {"v1", "v2", "v3", "v4", "v5"};
    base.status = {"c", "b", "c", "s", "o"};
    base.cbnames = {"v1", "v2", "v3"};
    base.cbncomp = {6, 2, 3};
    // v3 is full in the base for both lists, so it has a count of 3 and no entries; the entries
    // shown are all v1's. The five base shocks are two for v1 followed by three for v3.
    base.orex = {{3, 0, 3}, {2, 3, 5}};
    base.shck = {{2, 0, 3}, {2, 5}};
    base.shocks = {20.0f, 50.0f, 31.0f, 32.0f, 33.0f};
  }
  // Lays the statements end to end in one character array and records the first and last position
  // of each, counted from 1 and inclusive. Statements of 5 and 3 characters would occupy 1-5 and
  // 6-8.
  void store(const std::vector<std::string>& stmts) {
    auto& s = vxcm::st;
    std::string all;
    for (const std::string& x : stmts) all += x;
    vx::ftext e2(70);
    // Tests that store statements more than once find the tables already allocated, so the mode
    // depends on that.
    vxcm::vxalcm(s.cmst.allocated() ? "d" : "p", static_cast<int32_t>(stmts.size()), static_cast<int32_t>(all.size()),
                 e2);
    ASSERT_EQ(vxtest::trimmed(e2), "");
    int32_t p = 1, i = 0;
    for (const std::string& x : stmts) {
      s.cmst(++i) = p;
      for (char ch : x) s.cmch(p++) = ch;
      s.cmen(i) = p - 1;
    }
    s.ncm = i;
  }
  vxtest::base_solution base;
};

TEST_F(policy, ShocksAreRebuiltAgainstTheBaseClosure) {
  vxtest::write_base_solution(dir + "/run-base.sl4", base);
  store({"base analyse-closure file = <cmf>-base.sl4 ;", "verbal description = Policy test ;"});
  open_solution("ha");
  ssim("all");
  EXPECT_EQ(err().substr(0, 54), "E-Solution contains closure and zero endogenous values") << out();
  EXPECT_TRUE(printed("\"simulation = policy-closure-analyse ;\"")) << out();
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  std::vector<float> shocks;
  for (int32_t k = 1; k <= t.tshock; ++k) shocks.push_back(t.shock(k));
  // In order, v1 then v3: shocked now but endogenous in the base gives 222; shocked in both gives
  // 333; shocked now and exogenous unshocked in the base keeps its own 3.5; exogenous now and
  // endogenous in the base gives 111; unshocked now but shocked in the base takes the base value,
  // 50 and 32. v1's component 6 is endogenous and gets none, leaving 5 + 3 = 8 values.
  EXPECT_EQ(shocks, (std::vector<float>{222.0f, 333.0f, 3.5f, 111.0f, 50.0f, 333.0f, 32.0f, 333.0f}));
  EXPECT_EQ(c.shcomp(1), 5);
  EXPECT_EQ(c.shcomp(2), 3);
  // The fully shocked v3 keeps no list entries.
  ASSERT_EQ(t.tshlst, 5);
  for (int32_t k = 1; k <= 5; ++k) EXPECT_EQ(t.shlst(k), k);
  EXPECT_EQ(keep_flag, 1);
}

TEST_F(policy, BaseFileProblems) {
  struct row {
    std::vector<std::string> stmts;
    bool write;
    std::string want;
  } rows[] = {
      {{"verbal description = x ;"}, true, "E-Base analyse-closure file not specified"},
      {{"base analyse-closure file = missing ;"}, true, "E-Cannot open Base analyse-closure file"},
  };
  for (const row& r : rows) {
    clean();
    // The base file exists in both rows, so the first fails purely for want of the statement and
    // the second because it names another file.
    if (r.write) vxtest::write_base_solution(dir + "/run-base.sl4", base);
    store(r.stmts);
    ssim("all");
    EXPECT_EQ(err().substr(0, r.want.size()), r.want) << out();
    const bool told = printed(" %% Expect statement of the form \"base analyse-closure file = * ;\"") &&
                      printed("   but did not find one on the Command file.");
    // The advice on the statement's form belongs only to the row that lacks it, not to the one
    // whose file cannot be opened.
    EXPECT_EQ(told, r.stmts.size() == 1 && r.stmts[0].starts_with("verbal")) << out();
  }
}

TEST_F(policy, WrongVariableCountsOnTheBaseFile) {
  // Making v3 backsolved leaves one condensed variable in the base against two now. The lists and
  // shocks are cut to v1's share so that the status is the only thing that disagrees.
  base.status = {"c", "b", "b", "s", "o"};
  base.orex = {{3, 0, 0}, {2, 3, 5}};
  base.shck = {{2, 0, 0}, {2, 5}};
  base.shocks = {20.0f, 50.0f};
  vxtest::write_base_solution(dir + "/run-base.sl4", base);
  store({"base analyse-closure file = run-base ;"});
  ssim("all");
  EXPECT_EQ(err().substr(0, 21), "E-KCVC/NUMCVC problem") << out();
}

TEST_F(policy, OutOfRangeBaseComponentIsRefusedBeforeUse) {
  // v1 has 6 components, so 9 is out of range. The refusal must come before the shocks are
  // rebuilt, which the unchanged total of 5 and v1's count of 3 confirm.
  base.orex = {{3, 0, 3}, {2, 3, 9}};
  vxtest::write_base_solution(dir + "/run-base.sl4", base);
  store({"base analyse-closure file = run-base ;"});
  ssim("all");
  EXPECT_TRUE(vx::isE(e)) << out();
  EXPECT_TRUE(printed("internal program error")) << out();
  EXPECT_EQ(kxinc5::st.tshock, 5);
  EXPECT_EQ(kxinc1::st.shcomp(1), 3);
}

TEST_F(policy, RebuiltShocksBeyondMmshkAreRefused) {
  vxtest::write_base_solution(dir + "/run-base.sl4", base);
  store({"base analyse-closure file = run-base ;", "verbal description = Policy test ;"});
  // The rebuilt set needs 8 values, one more than allowed here. The old total of 5 must survive
  // the refusal.
  kxinc5::st.mmshk = 7;
  open_solution("ha");
  ssim("all");
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_TRUE(printed("  (Current value is 7 but should be at least 8.)")) << out();
  EXPECT_EQ(kxinc5::st.tshock, 5);
}

TEST_F(top, NothingRetainedIsAskedAgainOrEndsTheRun) {
  open_solution("ha");
  // The command language finished with nothing chosen, then all.
  in.answers.assign({"L", "f", "a", "A test simulation", "**end"});
  ssim("notstss");
  ASSERT_EQ(err(), "") << out();
  EXPECT_TRUE(printed("    Please choose again.")) << out();
  EXPECT_EQ(kxinc5::st.tcnlst, 3);

  // Without more input the run ends before anything is written.
  clean();
  // The first call succeeded and set the flag, so without this reset the second would be refused
  // as a second top. Reopening also gives an empty file, which the last check relies on.
  solution_top::st.written = 0;
  close_solution();
  open_solution("ha");
  in.answers.assign({"L", "f"});
  ssim("notstss");
  EXPECT_TRUE(vx::isE(e)) << out();
  EXPECT_EQ(solution_top::st.written, 0);
  close_solution();
  EXPECT_TRUE(vxtest::header_names(path).empty());
}

TEST_F(top, EveryFaultEndsInAnErrorWithUnitsGivenBack) {
  // Taken before any unit is requested, as the level to which each pass must return.
  const int32_t units_before = vxtest::units_in_use();
  vxtest::each_fault_point(
      false,
      [&] {
        clean();
        // Each pass starts afresh: flags cleared and both files deleted, so that nothing left by
        // an earlier pass can make a failed one look complete.
        solution_top::st.written = 0;
        zgmemwf::st.iscndwkfil = 0;
        std::filesystem::remove(dir + "/run.cdk");
        std::filesystem::remove(dir + "/sol.sl4");
        vx::ftext e2(70);
        vxunit("new", run.solution_unit, e2);
        int32_t ok = 0;
        vxbas1::st.programslfilewritetype = "ha";
        path = dir + "/sol.sl4";
        opflpn(run.solution_unit, path, "new", "header", ok, e2);
        // Records whether the open worked, so that close_solution closes the file only if there is
        // one and returns the unit either way.
        open_flag = ok;
        if (ok == 0) return;
        answers();
        ssim("all");
      },
      [&](int64_t, bool fired) {
        if (!fired) {
          EXPECT_EQ(err(), "") << out();
        }
        // An empty error text is accepted only if the CND Work file was written; otherwise the run
        // must report an error, so a fault cannot pass silently.
        if (err().empty()) {
          EXPECT_EQ(zgmemwf::st.iscndwkfil, 1);
        } else {
          EXPECT_EQ(err()[0], 'E');
        }
        // The test's own unit must go back first, or the count below would include it.
        close_solution();
        EXPECT_EQ(vxtest::units_in_use(), units_before);
        EXPECT_EQ(vxtest::files_connected(), 0);
      });
}

// The choices and the description from the Command file.
class from_cmf : public policy {
 protected:
  void SetUp() override {
    policy::SetUp();
    // Keeps the parent's closure and Command file input but turns the policy analysis off, so no
    // base file is needed.
    zganalpolclosure::st.on = 0;
  }
};

TEST_F(from_cmf, RetainedChoicesFromStatementsAndDefaults) {
  struct row {
    std::vector<std::string> stmts;
    int32_t ncalc;
    std::vector<int32_t> cmnd, slxr;  // counts per c+b variable
  } rows[] = {
      // Defaults: all endogenous retained; for XAC the endogenous ones.
      {{"verbal description = Cmf test ;"}, 2, {1, 2, 0}, {1, 2, 0}},
      {{"verbal description = Cmf test ;", "cumulatively-retained endogenous v2 ;", "XAC-retained v1 v3 ;"},
       2,
       {0, 2, 0},
       {6, 0, 3}},
      {{"verbal description = Cmf test ;", "cumulatively-retained endogenous v1 ;"}, 1, {1, 0, 0}, {}},
  };
  int n = 0;
  for (const row& r : rows) {
    SCOPED_TRACE(++n);
    clean();
    solution_top::st.written = 0;
    // Closes the file left by the previous row, since the loop reopens the same path for each one.
    close_solution();
    open_solution("ha");
    store(r.stmts);
    run.ncalc = r.ncalc;
    ssim("all");
    ASSERT_EQ(err(), "") << out();
    EXPECT_TRUE(printed("  CUMULATIVELY-RETAINED ENDOGENOUS\n  --------------------------------\n")) << out();
    EXPECT_GE(verbal_description::st.numdes, 1);
    reader rd(dir + "/run.cdk");
    const std::vector<int32_t> ncomp = {6, 2, 3};
    EXPECT_EQ(rd.ptr("CMND", ncomp).counts, r.cmnd);
    if (!r.slxr.empty()) {
      EXPECT_EQ(rd.ptr("SLXR", ncomp).counts, r.slxr);
    }
    EXPECT_EQ(zgmemwf::st.cdkslxr, r.slxr.empty() ? 0 : 1);
    // Removed so that the next row cannot read the lists of this one.
    std::filesystem::remove(dir + "/run.cdk");
  }
}

}  // namespace
