// The default zgpcalls entries of the simulation side with the driver's own
// state: each reaches the library's routine, seen by the files it reads or
// writes and the driver state it changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "command_file/option_blocks.h"
#include "command_file/zgbas1.h"
#include "driver/accuracy_statements.h"
#include "driver/pass_blocks.h"
#include "driver/run_blocks.h"
#include "driver/run_end.h"
#include "driver/run_state.h"
#include "ha_files.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/model_records.h"
#include "header_arrays/model_sets.h"
#include "header_arrays/variable_lists.h"
#include "model_tables/kxcomp.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/kxinc7.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "model_tables/psimmod1.h"
#include "model_tables/simres0.h"
#include "model_tables/zgmemwf.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "sim_files.h"
#include "simulation_setup/shock_check.h"
#include "simulation_steps/coef_value_fixture.h"
#include "simulation_steps/mslave.h"
#include "slave_job.h"
#include "vxtest.h"

namespace {

// The calls of the passes as the run sequence makes them: the library's.
const zgpcalls::table library_calls;

using vx::fstr;
using vxtest::trimmed;

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class pass_calls : public vxtest::in_temp_dir {
 protected:
  // A master of calculations 2 and 3, its servant directories made from
  // the Solution file "run.sl4".
  void master() {
    mslave::st.ismaster = 1;
    mslave::masterslavefilenames("TEST", "run.sl4", e);
    ASSERT_EQ(err(), "");
    for (int32_t k = 1; k <= 3; ++k) vxmkdir(dir_of(k), e);
    mslave::st.doingkmstslbyslave(2) = 1;
    mslave::st.doingkmstslbyslave(3) = 1;
  }
  static std::string dir_of(int32_t k) { return trimmed(mslave::st.slaveworkdir(k)); }
  bool boxed() const { return vxbas1::st.vxinternalerroroccurred != 0; }
};

// The simulation arrays after the preliminary pass take the sizes of the
// layout (3 rows, 5 columns, largest variable of 2 components, 4 condensed
// and backsolved columns); the run's switches keep the arrays they do not
// need at one place.
TEST_F(pass_calls, SimulationArraysSizedFromTheLayout) {
  struct row {
    const char* what;
    int32_t pgdsim, runtss, lushared, nsubint, scale, sol1paged;
    const char* method;
    // mmnrow, mmncol, mmlist, mmshk, mbncol, fulsol, lstsol, mstsol,
    // levres, simrw, vnfga, dimmv, sim1 (dkeep1), dscal, mmcomp
    std::vector<int64_t> sizes;
  };
  const std::vector<row> rows = {
      {"everything", 1, 1, 0, 2, 1, 0, "gragg", {4, 6, 6, 7, 5, 5, 5, 5, 5, 15, 5, 5, 47, 4, 2}},
      {"switches off", 1, 0, 1, 1, 1, 1, "euler", {4, 6, 6, 7, 1, 1, 1, 1, 1, 1, 1, 1, 17, 1, 2}},
      {"paged solutions", 1, 1, 0, 1, 0, 1, "midpt", {4, 6, 6, 7, 5, 1, 1, 5, 5, 15, 1, 1, 47, 1, 2}},
      {"no simulation", 0, 1, 0, 2, 1, 0, "gragg", {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 17, 1, 1}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    kxinc5::reset();
    simres0::reset();
    kxinc1::st.pgdsim = r.pgdsim;
    kxinc1::st.method = r.method;
    zgtpri::st.runtss() = r.runtss;
    zgmemwf::st.nzshm = r.lushared;
    zgmemwf::st.usesol1wk = r.sol1paged;
    zgpf1::st.nsubint() = r.nsubint;
    zgacc::st.scale = r.scale;
    auto& s = zgpass::st;
    s.nrows = 3;
    s.ncols = 5;
    s.maxcomp = 2;
    s.ncolcb = 4;
    s.nsimres = 9;
    auto& t = kxinc5::st;
    t.mmsbt = 1;
    t.dmstsl = 1;
    library_calls.simarrays(e);
    ASSERT_EQ(err(), "") << out();
    const std::vector<int64_t> got = {t.mmnrow,        t.mmncol,      t.mmlist,      t.mmshk,   t.mbncol,
                                      t.fulsol.size(), t.dim1_lstsol, t.dim1_mstsol, t.dlevres, t.dsimrw,
                                      t.dvnfga,        t.dimmv,       t.dkeep1,      t.dscal,   t.mmcomp};
    EXPECT_EQ(got, r.sizes);
    EXPECT_EQ(simres0::st.dsmres, 1);
    // A repeated layout (a first subinterval done again) sizes them anew.
    if (r.pgdsim) {
      library_calls.simarrays(e);
      EXPECT_EQ(err(), "") << out();
      EXPECT_EQ(t.fulsol.size(), r.sizes[5]);
    }
  }
}

// A master's look at its servants: an out-of-range stop of servant 2 asks
// for the jump to the retry point with automatic accuracy (the run's
// switch), and is an internal error without it.
TEST_F(pass_calls, MasterLooksForStoppedServants) {
  for (const int32_t autoacc : {1, 0}) {
    SCOPED_TRACE(autoacc);
    clean();
    master();
    write(dir_of(2) + "/master-stop", std::string("outrange").append(62, ' ') + "\n");
    zgrcw1::st.autoacc() = autoacc;
    int32_t jump = 0;
    vx::ftext code(10);
    library_calls.zgmsse(jump, code, e);
    EXPECT_EQ(jump, 1);
    EXPECT_EQ(err(), autoacc ? "" : "E-Expect AUTAC0 true here");
    EXPECT_EQ(trimmed(code), autoacc ? "8260" : "");
    EXPECT_EQ(boxed(), autoacc == 0);
  }
}

// The master's wait covers the calculations 1 to NMSTSL only: servant 3,
// which never ran, is not waited for in a run of two calculations.
TEST_F(pass_calls, MasterWaitsForTheServantsOfTheRunsCalculations) {
  master();
  write(dir_of(2) + "/servant-finished.ms0", "Finished\n");
  zgpf1::st.nmstsl() = 2;
  int32_t jump = 0;
  vx::ftext code(10);
  library_calls.zgmwsf(jump, code, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(jump, 0);
  EXPECT_EQ(trimmed(code), "");
}

// A jump asked for by the master's look survives its wait for the other
// servants, which no longer looks at the stopped one.
TEST_F(pass_calls, JumpOfTheLookKeptThroughTheWait) {
  master();
  zgrcw1::st.autoacc() = 1;
  zgpf1::st.nmstsl() = 3;
  write(dir_of(2) + "/master-stop", std::string("outrange").append(62, ' ') + "\n");
  write(dir_of(3) + "/servant-finished.ms0", "Finished\n");
  int32_t jump = 0;
  vx::ftext code(10);
  library_calls.zgmsse(jump, code, e);
  ASSERT_EQ(err(), "");
  library_calls.zgmwsf(jump, code, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(jump, 1);
  EXPECT_EQ(trimmed(code), "8260");
}

// A servant told to stop by its master.
TEST_F(pass_calls, ServantLooksForItsStopFile) {
  master();
  mslave::st.ismaster = 0;
  mslave::st.isslave = 1;
  mslave::st.thisslavekmstsl = 2;
  mslave::slavefilenames(2);
  write(dir_of(2) + "/servant-stop", "slave-stop\n");
  int32_t stop = 0;
  library_calls.zgslst(stop, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(stop, 1);
  EXPECT_FALSE(std::filesystem::exists(dir_of(2) + "/servant-stop"));
}

// The servant's Slave Job file gives its subinterval (and the second
// value) and the fractions of the driver.
TEST_F(pass_calls, ServantReadsItsSubinterval) {
  mslave::st.isslave = 1;
  mslave::st.thisslavejobinfofile = "job.ms0";
  vxtest::slave_job job;
  job.ksint_only = true;
  job.ks1 = 3;
  job.ks2 = 4;
  job.sidn = {0.5, 0.25, 0.75};
  vxtest::write_slave_job("job.ms0", job);
  library_calls.zgrjsl(e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(mslave::st.thisslaveksint, 3);
  EXPECT_EQ(mslave::st.thisslaveksinta, 4);
  const auto& s = zgpass::st;
  EXPECT_EQ((std::vector<double>{s.frstart, s.frlen, s.frend}), (std::vector<double>{0.5, 0.25, 0.75}));
}

// The post-simulation part of the Slave Job file says whether the servant
// does the first post-simulation pass.
TEST_F(pass_calls, ServantReadsItsPostsimPart) {
  mslave::st.isslave = 1;
  mslave::st.thisslavejobinfofile = "job.ms0";
  for (int32_t psp1 : {1, 0}) {
    vxtest::slave_job job;
    job.psp1 = psp1;
    vxtest::write_slave_job("job.ms0", job);
    psimmod1::st.dopostsimpass1 = 1 - psp1;
    library_calls.zgrjsl_psp1(e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(psimmod1::st.dopostsimpass1, psp1);
  }
}

// Where the updates end: the last WRITE to a new file among all statements
// (K 1) and among the Command file's extra statements, with the mark after
// them when none of those qualifies (K 2).
TEST_F(pass_calls, EndOfTheUpdates) {
  auto& k5 = kxinc5::st;
  kxinc5::allig(4, e);
  kxinc5::allwr(2, e);
  kxinc5::allfl(2, e);
  ASSERT_EQ(err(), "");
  k5.numig = 4;
  const char* kinds[] = {"wr", "fm", "wr", "rd"};
  for (int32_t k = 1; k <= 4; ++k) {
    k5.igtp(k).set(kinds[k - 1]);
    k5.igpostsim(k).set("n");
  }
  k5.wrfln(1) = 1;
  k5.wrfln(2) = 2;
  k5.fltyp(1).set("new");
  k5.fltyp(2).set("old");
  zgpass::st.nmodelig = 2;  // statements 3 and 4 are extra statements
  library_calls.zglssw(1, e);
  library_calls.zglssw(2, e);
  ASSERT_EQ(err(), "");
  const auto& s = zgpass::st;
  EXPECT_EQ(s.lsswcode.view(), "wr");
  EXPECT_EQ(s.lsswpos, 1);
  EXPECT_EQ(s.eucode.view(), "eu");
  EXPECT_EQ(s.eupos, 5);
  EXPECT_EQ(s.eunotafter, 1);
}

// A servant's set-up of the equations: the tables first, then the
// equations and the preparation of the solve between the page-in and the
// page-out of the multi-step solutions.
TEST_F(pass_calls, ServantSetsUpTheEquations) {
  std::vector<std::string> calls;
  zgpcalls::table c;
  c.zgresl = [&](fstr) { calls.push_back("zgresl"); };
  c.zgprs = [&](fstr) { calls.push_back("zgprs"); };
  c.servant_equations(c, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(calls, (std::vector<std::string>{"zgresl", "zgprs"}));

  // A failure of the equations stops the set-up there.
  calls.clear();
  c.zgresl = [&](fstr errmes) {
    calls.push_back("zgresl");
    errmes.set("E-Cannot read equations");
  };
  c.servant_equations(c, e);
  EXPECT_EQ(err(), "E-Cannot read equations");
  EXPECT_EQ(calls, std::vector<std::string>{"zgresl"});
}

// The counts of an existing Equations file as the check of a start from it
// takes them: its variables, their largest number of components, its rows
// and its nonzeros.
TEST_F(pass_calls, CountsOfAnExistingEquationsFile) {
  int32_t u = 0, ok = 0;
  vxunit("new", u, e);
  opflpn(u, "old.eq4", "new", "header", ok, e);
  ASSERT_EQ(ok, 1);
  vx::ftext wt(2, "ha");
  vxflwt("wr", u, wt, e);
  wmodel(u, "ha", "OLDMODEL", 3, vx::padded("An earlier model", 60), e);
  vx::TextArr names(2, 15), stnm(1, 12), stlb(1, 80), sttp(1, 1);
  names(1).set("x1");
  names(2).set("x2");
  stnm(1).set("COM");
  stlb(1).set("c");
  sttp(1).set("n");
  wrvars(u, "ha", "?", 2, 2, names, std::vector<int32_t>{3, 5}, e);
  wrsts(u, "ha", 1, 1, stnm, std::vector<int32_t>{2}, stlb, 0, 0, 1, sttp, e);
  putiv(u, "NROW", std::vector<int32_t>{8}, 1, 1, 1, 1, "Rows", e);
  for (const auto& [h, n] : {std::pair{"VCAR", 2}, {"NONZ", 40}, {"CPTR", 9}, {"EQNM", 2}, {"EQAR", 2}}) {
    std::vector<int32_t> v(static_cast<std::size_t>(n), 1);
    putiv(u, h, v, n, 1, n, 1, "Sizes", e);
  }
  ASSERT_EQ(err(), "");
  clseq(u, "keep", e);
  opflpn(u, "old.eq4", "old", "header", ok, e);
  ASSERT_EQ(ok, 1);
  zgun1::st.equations() = u;
  int32_t ncvc = 0, ncomp = 0, ncol = 0, nz = 0;
  library_calls.rdneq(ncvc, ncomp, ncol, nz, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(ncvc, 2);
  EXPECT_EQ(ncomp, 5);
  EXPECT_EQ(ncol, 8);
  EXPECT_EQ(nz, 40);
  clseq(u, "keep", e);
  vxunit("end", u, e);
}

// The Slave Output file of servant 2, written by the servant and read by
// the master, with the model's complementarities: the updated-coefficient
// store of the calculation goes with it.
TEST_F(pass_calls, SlaveOutputFileBetweenServantAndMaster) {
  auto& s = kxinc5::st;
  s.mmsbt = 1;
  s.nsubto = 1;
  s.dmstsl = 3;
  s.tbcol = 3;
  ASSERT_EQ(s.mstsol.allocate(4, 2 * 3, 0.0f), 0);
  for (int32_t i = 1; i <= 3; ++i)
    for (int32_t c = 1; c <= 2; ++c) s.mstsol(i, kxinc5::mstsol_col(c, 2)) = static_cast<float>(10 * i + c);
  mslave::st.thisslavekmstsl = 2;
  mslave::st.thisslaveoutputfile = "servant-output";
  mslave::st.slaveoutputfile(2).set("servant-output");
  kxinc7::st.ducmemudx = 3;
  ASSERT_EQ(kxinc7::st.ucmemud6.allocate(3, 2.0f), 0);
  kxcomp::st.numcp = 1;
  library_calls.zgwslo(e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(vxtest::header_names("servant-output"), (std::vector<std::string>{"MSTS", "MXRR", "UCMX"}));

  s.mstsol.fill(0.0f);
  kxinc7::st.ucmemud6.deallocate();
  library_calls.zgrslo(2, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(s.mstsol(3, kxinc5::mstsol_col(2, 2)), 32.0f);
  EXPECT_TRUE(kxinc7::st.ucmemud6.allocated()) << "the store of calculation 2 read with the complementarities";
}

// The approximate run of a complementarity simulation takes over the
// driver's settings; a start from existing files is refused.
TEST_F(pass_calls, ApproximateRunSettings) {
  auto& s = zgpass::st;
  kxinc1::st.method = "gragg";
  zgpf1::st.nmstsl() = 2;
  zgpf1::st.ksint() = 1;
  kxinc5::st.mstsl(1) = 4;
  kxinc5::st.mstsl(2) = 6;
  s.ncalc = 3;
  s.extrap = 1;
  s.dowrites = s.dodisplays = 1;
  zgrcw1::st.autoacc() = 1;
  dolevl::st.needlevels() = 1;
  library_calls.zgcppr(e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(trimmed(kxinc1::st.method), "euler");
  EXPECT_EQ((std::vector<int32_t>{zgpf1::st.nmstsl(), kxinc5::st.mstsl(1), s.ncalc, s.extrap, zgrcw1::st.autoacc(),
                                  s.dowrites, s.dodisplays}),
            (std::vector<int32_t>{1, 10, 1, 0, 0, 0, 0}));
  EXPECT_TRUE(printed("Beginning approximate complementarity run (10-step Euler).")) << out();

  // The steps of the complementarity option, and no accurate run: the
  // writes and displays are kept.
  clean();
  zgdrv::st.cpsteps = 3;
  cplog7::st.noaccrun() = 1;
  s.dowrites = 1;
  zgpf1::st.ksint() = 2;
  library_calls.zgcppr(e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc5::st.mstsl(1), 3);
  EXPECT_EQ(s.dowrites, 1);

  clean();
  zgpf1::st.ksint() = 1;
  zgpf1::st.usoebc() = 1;
  library_calls.zgcppr(e);
  EXPECT_EQ(err(), "E-Using old Eq/BCV not allowed with complementarities");
}

// The closure lists from the model's closure strings.
TEST_F(pass_calls, ClosureListsFromTheStateStrings) {
  auto& k1 = kxinc1::st;
  auto& k5 = kxinc5::st;
  k1.numcvc = 2;
  for (auto* a : {&k1.cvcncp, &k1.excmp, &k1.endcmp, &k1.shcomp}) ASSERT_EQ(a->allocate(2), 0);
  k1.cvcncp(1) = 2;
  k1.cvcncp(2) = 3;
  k5.mmlist = 5;
  for (auto* a : {&k5.exlst, &k5.endlst, &k5.shlst}) ASSERT_EQ(a->allocate(5), 0);
  ASSERT_EQ(k5.cpxnap.allocate(5, 1), 0);
  ASSERT_EQ(k5.cpshap.allocate(5, 1), 0);
  const std::string x = "xnnnx", y = "nynny";
  for (int32_t i = 1; i <= 5; ++i) {
    k5.cpxnap(i).set(x.substr(static_cast<std::size_t>(i - 1), 1));
    k5.cpshap(i).set(y.substr(static_cast<std::size_t>(i - 1), 1));
  }
  library_calls.zgcpep(e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ((std::vector<int32_t>{k1.excmp(1), k1.excmp(2), k1.endcmp(1), k1.endcmp(2), k1.shcomp(1), k1.shcomp(2)}),
            (std::vector<int32_t>{1, 1, 1, 2, 1, 1}));
  EXPECT_EQ((std::vector<int32_t>{k5.texlst, k5.tndlst, k5.tshlst}), (std::vector<int32_t>{2, 3, 2}));
}

// A start from existing Equations and BCV files: the SLC file of an earlier
// run of the coefficient-value model is the BCV file on its unit.
class bcv_start : public cvfiles::coef_value_files {
 protected:
  void SetUp() override {
    coef_value_files::SetUp();
    const int32_t u = new_file("old.slc");
    zgslc1::st.unit() = u;
    zgslc1::st.open() = 0;
    zgwacv("zg", "all", "slc", 0, " ", 0, 1, 5, 0, 1, 0, 1, 0, e);
    ASSERT_EQ(err(), "");
    zgslc1::st.unit() = 0;
    int32_t ok = 0;
    bcv = 0;
    vxunit("new", bcv, e);
    opflpn(bcv, "old.slc", "old", "header", ok, e);
    ASSERT_EQ(ok, 1);
    zgun1::st.bcv() = bcv;
    zglg1::st.bcv() = 1;
  }
  void TearDown() override {
    vx::ftext e2(70);
    if (vxfiles::connected(bcv)) clseq(bcv, "keep", e2);
    vxunit("end", bcv, e2);
    coef_value_files::TearDown();
  }
  int32_t bcv = 0;
};

// The preliminary pass: a model of two sets, no subsets and room for one
// element name takes the file's four sets, its subset and its map, and
// the names of the sets whose elements are known.
TEST_F(bcv_start, SetTablesGrownAndReadFromTheFile) {
  kxinc5::reset();
  kxinc6::reset();
  kxinc3::reset();
  zgtpsi::st.nssmp() = 0;
  layout::sets({5, 6}, 0);
  kxinc6::allssm("p", 1, e);
  kxinc3::allel("p", 1, e);
  library_calls.bcv_tables(e);
  ASSERT_EQ(err(), "");
  const auto& t = kxinc5::st;
  EXPECT_EQ((std::vector<int32_t>{t.numst, t.numss, t.mmnst >= 4, t.mmnss >= 1}), (std::vector<int32_t>{4, 1, 1, 1}));
  std::vector<int32_t> ssz, szub;
  std::vector<std::string> names;
  for (int32_t k = 1; k <= 4; ++k) {
    ssz.push_back(t.ssz(k));
    szub.push_back(t.szub(k));
    names.emplace_back(trimmed(t.stnm(k)));
  }
  EXPECT_EQ(ssz, (std::vector<int32_t>{2, 3, 2, 1}));
  EXPECT_EQ(szub, (std::vector<int32_t>{2, 3, 2, 1}));
  EXPECT_EQ(names, (std::vector<std::string>{"COM", "IND", "REG", "SUB"}));
  EXPECT_EQ(zgtpsi::st.nssmp(), 1);
  EXPECT_EQ(kxinc6::st.ssmp(1), 2);
  std::vector<std::string> elements;
  for (int32_t k = 1; k <= 6; ++k) elements.emplace_back(trimmed(kxinc3::st.stel(k)));
  EXPECT_EQ(elements, (std::vector<std::string>{"c1", "c2", "i1", "i2", "i3", "c2"}));
  EXPECT_TRUE(vxfiles::connected(bcv)) << "the file stays open for the first pass";
}

// The first pass: the coefficients' base values come through the store
// from the BCV file, which is then closed and its flag cleared.
TEST_F(bcv_start, BaseValuesReadAndTheFileClosed) {
  store.reals[1] = {0, 0};
  store.ints[2] = std::vector<int32_t>(6, 0);
  zgpf1::st.ksint() = 1;
  library_calls.bcv_values(e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(store.reals[1], (std::vector<float>{1.5f, 2.5f}));
  EXPECT_EQ(store.ints[2], (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(vxfiles::connected(bcv));
  EXPECT_EQ(zglg1::st.bcv(), 0);
}

// One condensed variable x(R) of two components, x(1) exogenous and
// shocked by 10 over the whole simulation, x(2) endogenous; the shock work
// file of the run on zgun1 word 11.
class simulation : public vxtest::in_temp_dir {
 protected:
  void SetUp() override {
    in_temp_dir::SetUp();
    layout::sets({2});
    kxinc3::allel("p", 2, e);
    kxinc3::st.mmel = 2;
    kxinc3::st.stel(1).set("usa");
    kxinc3::st.stel(2).set("eu");
    kxinc5::st.stnm(1).set("R");
    kxinc5::st.stelst(1).set("k");
    kxinc5::st.elad(1) = 1;
    layout::variables({{"x", "c", {1}}});
    auto& c = kxinc1::st;
    auto& t = kxinc5::st;
    kxinc1::allcvc(1, e);
    c.numcvc = 1;
    c.cvcnam(1).set("x");
    c.cvctp(1).set("c");
    c.cvcncp(1) = 2;
    c.ncp(1) = 2;
    c.vcwkst(1) = 1;
    t.mmsbt = 1;
    t.dmstsl = 1;
    kxinc5::allbnc(4, e);
    kxinc5::all_mstsol(4, e);
    kxinc5::allmli(4, e);
    kxinc5::allsh(4, e);
    simres0::allsmr(4, e);
    ASSERT_EQ(err(), "");
    t.tbcol = 2;
    const std::string path = dir + "/run.sw";
    vxtest::write_shock_work_file(path, {{1}, {1}}, {{1}, {2}}, {{1}, {1}}, {10}, 0.5f);
    int32_t ok = 0;
    vxunit("new", unit, e);
    opflpn(unit, path, "old", "unformatted", ok, e);
    ASSERT_EQ(ok, 1) << err();
    zgun1::st.swk() = unit;
  }
  void TearDown() override {
    vx::ftext e2(70);
    clfile(unit, "keep", e2);
    vxunit("end", unit, e2);
    in_temp_dir::TearDown();
  }
  int32_t unit = 0;
};

// A servant's closure and shocks come back from the shock work file, with
// the U parameter kept by the driver.
TEST_F(simulation, ServantReadsTheClosureBack) {
  library_calls.zgresl(e);
  ASSERT_EQ(err(), "") << out();
  const auto& c = kxinc1::st;
  const auto& t = kxinc5::st;
  EXPECT_EQ(zgpass::st.uval, 0.5f);
  EXPECT_EQ(c.excmp(1), 1);
  EXPECT_EQ(c.endcmp(1), 1);
  EXPECT_EQ(t.endlst(1), 2);
  EXPECT_EQ(t.tshock, 1);
  EXPECT_EQ(t.shock(1), 10.0f);
}

// The results of calculation KMSTSL of subinterval KSINT are checked
// against the shocks of the driver's subinterval: the full shock over the
// whole run passes, a result of 12 is a problem reported for the end of
// the run.
TEST_F(simulation, ShockCheckAtTheEndOfACalculation) {
  zgpf1::st.ksint() = 1;
  zgpf1::st.kmstsl() = 1;
  zgpass::st.frstart = 0;
  zgpass::st.frlen = 1;
  auto& t = kxinc5::st;
  kxinc1::st.excmp(1) = kxinc1::st.shcomp(1) = 1;
  t.exlst(1) = 1;
  t.texlst = 1;
  t.shlst(1) = 1;
  t.tshlst = 1;
  for (const float x1 : {10.0f, 12.0f}) {
    SCOPED_TRACE(x1);
    shsolcheck1::reset();
    t.mstsol(1, kxinc5::mstsol_col(1, 1)) = x1;
    t.mstsol(2, kxinc5::mstsol_col(1, 1)) = 3;
    library_calls.zgcshs(e);
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(shsolcheck1::st.failed, x1 == 10.0f ? 0 : 1);
    if (x1 != 10.0f) {
      EXPECT_NE(trimmed(shsolcheck2::st.lines(3)).find("subinterval number 1"), std::string::npos);
      EXPECT_NE(trimmed(shsolcheck2::st.lines(4)).find("multi-step solution number 1"), std::string::npos);
    }
  }
}

// The post-simulation part takes the results at the end of the simulation
// as the variables' values.
TEST_F(simulation, EndResultsBecomeTheVariablesValues) {
  zgbas1::st.iszgprog = 0;
  kxinc5::st.endsol(1) = 3;
  kxinc5::st.endsol(2) = 4;
  library_calls.zgetsp(e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(simres0::st.simres(1), 3.0f);
  EXPECT_EQ(simres0::st.simres(2), 4.0f);
}

// A servant's pass prepared from the closure over the columns its set-up
// found: the endogenous column numbered for the solve, the cumulative
// solutions cleared.
TEST_F(simulation, ServantPassPrepared) {
  kxinc5::allmnc(3, e);
  kxinc5::allmnr(2, e);
  ASSERT_EQ(err(), "");
  auto& t = kxinc5::st;
  kxinc1::st.excmp(1) = 1;
  t.exlst(1) = 1;
  t.texlst = 1;
  t.totrow = 1;
  t.cumcol(1, 1) = 5;
  zgpass::st.totcol = 2;
  zgpass::st.m = 1;
  zgpf1::st.ksint() = zgpf1::st.kmstsl() = zgpf1::st.nmstsl() = 1;
  library_calls.zgprs(e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(t.lhsmap(1), 0);
  EXPECT_EQ(t.lhsmap(2), 1);
  EXPECT_EQ(t.cumcol(1, 1), 0.0f);
}

// Before the first subinterval the solutions carried between subintervals
// start as one block of zeros on the PNS work file, which must be open with
// the ENS work file.
TEST_F(simulation, SubtotalSolutionsIntoTheFirstSubinterval) {
  library_calls.zgceps(e);
  EXPECT_EQ(err(), "E - ENSUN,PNSUN not open");
  clean();
  for (const int32_t w : {zgun1::pns, zgun1::ens}) {
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, w == zgun1::pns ? "run.pns" : "run.ens", "new", "unformatted", ok, e);
    ASSERT_EQ(ok, 1) << err();
    zgun1::st.w(w) = u;
    zglg1::st.w(w == zgun1::pns ? zglg1::pns : zglg1::ens) = 1;
  }
  zgpf1::st.ksint() = 1;
  library_calls.zgceps(e);
  ASSERT_EQ(err(), "") << out();
  for (const int32_t w : {zgun1::pns, zgun1::ens}) {
    int32_t u = zgun1::st.w(w);
    clfile(u, "keep", e);
    vxunit("end", u, e);
  }
  // The label record and the two values of the total.
  EXPECT_GT(std::filesystem::file_size("run.pns"), 2 * sizeof(float));
  EXPECT_EQ(std::filesystem::file_size("run.ens"), 0u);
}

// The Newton set-up of a pass: no Newton solution gives the usual shocks;
// the Command file's answers add their corrections to the calculation
// (the extra ones at its last pass); Newton corrections need Euler's method.
TEST_F(simulation, NewtonSetUpOfAPass) {
  struct row {
    const char* what;
    int32_t wanted, passno;
    const char* method;
    char letter;
    int32_t npass;
    const char* error;
  };
  const std::vector<row> rows = {
      {"no Newton solution", 0, 1, "euler", 'u', 2, ""},
      {"answers of the Command file", 1, 1, "euler", 'c', 3, ""},
      {"last pass adds the extra ones", 1, 2, "euler", 'c', 6, ""},
      {"needs Euler", 1, 1, "gragg", ' ', 2, "E - Newton solution needs Euler method"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    kxinc1::st.pgdsim = 1;
    kxinc1::st.method = r.method;
    delnewtl::st.exists() = 1;
    zgend::st.iscmdf = 1;
    newtc::st.w1 = 'c';
    newti::st.w1 = 1;
    newti::st.w2 = 3;
    zgpass::st.newton = r.wanted;
    zgpass::st.m = r.passno;
    zgpf1::st.npasses() = 2;
    zgpf1::st.kmstsl() = zgpf1::st.nmstsl() = 1;
    zgprei::st.prelim() = 0;
    library_calls.zgnewt(e);
    EXPECT_EQ(err(), r.error) << out();
    EXPECT_EQ(zgpass::st.newtletter, r.letter);
    EXPECT_EQ(zgpf1::st.npasses(), r.npass);
  }
}

// The complementarity processing reached with each action word: after a
// singular left-hand-side matrix the pre-step states end with their closing
// lines; a word it does not know is an internal error.
TEST_F(simulation, ComplementarityActions) {
  int32_t ok = 1;
  library_calls.zgcpsc("rep-states", ok, e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_TRUE(printed("End of pre-step state information which you may need"));
  EXPECT_TRUE(printed("Earlier fatal error because LHS matrix is singular."));
  clean();
  library_calls.zgcpsc("sideways", ok, e);
  EXPECT_EQ(err(), "E-Unexpected ACTION");
  EXPECT_NE(vxbas1::st.vxinternalerroroccurred, 0);
}

}  // namespace
