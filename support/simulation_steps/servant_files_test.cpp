/*
 * Drives the servant file routines against real files in a temporary directory. The first fixture
 * plays a servant reading a job file prepared by a helper. The second fills one column block, lets
 * the servant write it and then turns the same shared state into the master's, so that what comes
 * back must have come from the file. Further tests feed refused values and make faults occur at
 * successive points, and check that units, open files and echo settings are left as they were.
 */
#include "simulation_steps/servant_files.h"

#include <filesystem>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "fault_loop.h"
#include "ha_files.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrices_read.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc7.h"
#include "model_tables/mslave.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "slave_job.h"
#include "vxtest.h"

namespace {

using vxtest::slave_job;
using vxtest::trimmed;

// A servant with its Slave Job file "job.ms0" and room for 3 rows and one
// subtotal in CUMCOL.
class servant_files : public vxtest::in_temp_dir {
 protected:
  void SetUp() override {
    in_temp_dir::SetUp();
    mslave::st.isslave = 1;
    mslave::st.thisslavejobinfofile = "job.ms0";
    auto& s = kxinc5::st;
    s.mmnrow = 3;
    s.mmsbt = 1;
    s.nsubto = 1;
    // Filled with -1, which is not among the expected data, so cells the read leaves alone can be
    // told apart.
    ASSERT_EQ(s.cumcol.allocate(3, 2, -1.0f), 0);
  }
  // Reads the job file with the action; the outputs start at -9.
  void read(std::string_view action, int32_t nrow = 2) {
    // Outputs that do not belong to the action must still be -9 afterwards, which the tests use to
    // see what was touched.
    ks1 = ks2 = lnz1 = use48 = nz1 = nz2 = nz3 = cpdoac = dopsp1 = -9;
    d1 = d2 = d3 = -9;
    zgrjsl(action, nrow, ks1, ks2, d1, d2, d3, lnz1, use48, nz1, nz2, nz3, cpdoac, dopsp1, e);
  }
  // The flag separates an internal error from an ordinary failure such as a file that cannot be
  // opened.
  bool boxed() const { return vxbas1::st.vxinternalerroroccurred != 0; }
  int32_t ks1 = 0, ks2 = 0, lnz1 = 0, use48 = 0, nz1 = 0, nz2 = 0, nz3 = 0, cpdoac = 0, dopsp1 = 0;
  double d1 = 0, d2 = 0, d3 = 0;
};

TEST_F(servant_files, JobFileByAction) {
  slave_job job;
  job.psp1 = 1;
  job.mcmf = "/home/u/sim one.cmf";
  vxtest::write_slave_job("job.ms0", job);
  term.clear();
  // Both echoes are switched on first; had they been off, a routine that forgot to put them back
  // would pass unseen.
  vxseha("on", e);
  vxsefo(1);
  const int32_t units = vxtest::units_in_use();

  read("psp1");
  ASSERT_EQ(err(), "");
  EXPECT_EQ(dopsp1, 1);
  EXPECT_EQ(ks1, -9);

  read("cmffile");
  ASSERT_EQ(err(), "");
  EXPECT_EQ(trimmed(mslave::st.mastercmffile), "/home/u/sim one.cmf");
  EXPECT_EQ(dopsp1, -9);

  read("rest");
  ASSERT_EQ(err(), "");
  EXPECT_EQ((std::vector<int32_t>{ks1, ks2, lnz1, nz1, nz2, nz3, use48, cpdoac, zgpiv2lh2::st.piv2lh2}),
            (std::vector<int32_t>{2, 5, 77, 4, 5, 6, 1, 1, 1}));
  EXPECT_EQ((std::vector<double>{d1, d2, d3}), (std::vector<double>{1.5, -2.25, 1.0e10}));
  EXPECT_EQ(dopsp1, -9);
  // The read asked for 2 rows of the 3 in CUMCOL, so row 3 keeps its -1 in both columns, while 1,
  // 2 and 3, 4 fill the columns in turn.
  const auto& c = kxinc5::st.cumcol;
  EXPECT_EQ((std::vector<float>{c(1, 1), c(2, 1), c(3, 1), c(1, 2), c(2, 2), c(3, 2)}),
            (std::vector<float>{1, 2, -1, 3, 4, -1}));

  // The echo settings as they were, nothing shown, the units given back.
  vx::ftext echo(5);
  vxeha(echo, e);
  EXPECT_EQ(trimmed(echo), "on");
  EXPECT_EQ(vxefo(e), 1);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(vxtest::units_in_use(), units);
}

TEST_F(servant_files, JobFileWithOnlyTheSubinterval) {
  slave_job job;
  job.ksint_only = true;
  job.ks1 = 3;
  job.ks2 = 1;
  job.sidn = {0.25, 0, -7};
  vxtest::write_slave_job("job.ms0", job);
  // The action "ksint" is done after the SIDN record, so a job with nothing more must do; LNZ1 and
  // CUMCOL stay as set up.
  read("ksint");
  ASSERT_EQ(err(), "");
  EXPECT_EQ(ks1, 3);
  EXPECT_EQ(ks2, 1);
  EXPECT_EQ((std::vector<double>{d1, d2, d3}), (std::vector<double>{0.25, 0, -7}));
  EXPECT_EQ(lnz1, -9);
  EXPECT_EQ(kxinc5::st.cumcol(1, 1), -1.0f);
}

TEST_F(servant_files, JobFileRefusals) {
  struct row {
    std::string name, action;
    void (*change)(slave_job&);
    std::string err;
    bool box;
  } rows[] = {
      {"psp1 2", "psp1", [](slave_job& j) { j.psp1 = 2; }, "E-Unexpected integer value for MasterDoPostsimPass1", true},
      {"cpda 2", "rest", [](slave_job& j) { j.cpda = 2; }, "E-Unexpected integer value for MasterCPDOAC", true},
      {"us48 -1", "rest", [](slave_job& j) { j.us48 = -1; }, "E-Unexpected value for USE48", true},
      {"p2l2 5", "rest", [](slave_job& j) { j.p2l2 = 5; }, "E-Unexpected value for PIV2LH2", true},
      {"action", "xx", [](slave_job&) {}, "E-Unexpected ACTION: xx", true},
      // The record after "SIDN" must hold exactly three 8-byte reals.
      {"short SIDN record", "ksint",
       [](slave_job& j) {
         // Two reals make a record of 4 + 2 x 8 = 20 bytes where 28 are wanted.
         j.sidn = {1, 2};
       },
       "E-Read error", false},
      {"long SIDN record", "rest",
       [](slave_job& j) {
         j.sidn = {1, 2, 3, 4};
       },
       "E-Read error", false},
      // MSTS of other extents than those read.
      {"MSTS rows", "rest",
       [](slave_job& j) {
         // A job of 3 rows and 2 columns, 6 values, against a read that asks for 2 rows.
         j.rows = 3;
         j.msts.assign(6, 1.0f);
       },
       "E-SIZES DO NOT MATCH", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    clean();
    slave_job job;
    r.change(job);
    vxtest::write_slave_job("job.ms0", job);
    const int32_t units = vxtest::units_in_use();
    read(r.action);
    EXPECT_EQ(err(), r.err);
    EXPECT_TRUE(!r.box || boxed());
    EXPECT_EQ(vxtest::units_in_use(), units);
  }
  clean();
  std::filesystem::remove("job.ms0");
  read("psp1");
  EXPECT_EQ(err(), "E-Unable to open Slave Job file");
  EXPECT_FALSE(boxed());

  // More rows than CUMCOL holds, refused before anything is read.
  clean();
  vxtest::write_slave_job("job.ms0", slave_job{});
  read("rest", 4);
  EXPECT_EQ(err(), "E-NROW,MMNROW problem");
}

// A servant of calculation 2 with three rows and one subtotal, and a
// master with room for the three calculations.
class output_files : public vxtest::in_temp_dir {
 protected:
  void SetUp() override {
    in_temp_dir::SetUp();
    auto& s = kxinc5::st;
    s.mmsbt = 1;
    s.nsubto = 1;
    s.dmstsl = 3;
    s.tbcol = 3;
    // Three blocks of MMSBT + 1 = 2 columns, with 4 rows of which TBCOL uses 3, so row 4 shows
    // whether more than the used rows is moved.
    ASSERT_EQ(s.mstsol.allocate(4, 2 * 3, 0.0f), 0);
    // Cell values tell their own place: row 2, column 1 of block 2 holds 21.
    for (int32_t i = 1; i <= 3; ++i)
      for (int32_t c = 1; c <= 2; ++c) s.mstsol(i, kxinc5::mstsol_col(c, 2)) = static_cast<float>(10 * i + c);
    mslave::st.thisslavekmstsl = 2;
    mslave::st.thisslaveoutputfile = "servant-output";
    // The servant writes under one setting and the master reads under another, so both must name
    // the same file.
    mslave::st.slaveoutputfile(2).set("servant-output");
    kxinc7::st.ducmemudx = 3;
    auto& b = zgbas1::st;
    // Against the master's ratios of 1 just the second is larger, so both outcomes of the
    // comparison are met.
    b.maxresidrat1wholesim = 0.5f;
    b.maxresidrat2wholesim = 4.0f;
    b.maxresidrat3wholesim = 0.0f;
  }
  // The master's state before it reads: its own ratios and nothing in
  // MSTSOL.
  void as_master() {
    kxinc5::st.mstsol.fill(0.0f);
    auto& b = zgbas1::st;
    b.maxresidrat1wholesim = 1.0f;
    b.maxresidrat2wholesim = 1.0f;
    b.maxresidrat3wholesim = 1.0f;
  }
  static std::vector<float> block(int32_t k) {
    std::vector<float> v;
    for (int32_t c = 1; c <= 2; ++c)
      for (int32_t i = 1; i <= 4; ++i) v.push_back(kxinc5::st.mstsol(i, kxinc5::mstsol_col(c, k)));
    return v;
  }
  bool boxed() const { return vxbas1::st.vxinternalerroroccurred != 0; }
};

TEST_F(output_files, RoundTripWithoutComplementarities) {
  zgwslo(0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(vxtest::header_names("servant-output"), (std::vector<std::string>{"MSTS", "MXRR"}));
  as_master();
  zgrslo(2, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(block(2), (std::vector<float>{11, 21, 31, 0, 12, 22, 32, 0}));
  EXPECT_EQ(block(1), std::vector<float>(8, 0.0f));
  // Each ratio of the master raised to the servant's when that is larger.
  const auto& b = zgbas1::st;
  EXPECT_EQ((std::vector<float>{b.maxresidrat1wholesim, b.maxresidrat2wholesim, b.maxresidrat3wholesim}),
            (std::vector<float>{1.0f, 4.0f, 1.0f}));
  EXPECT_FALSE(kxinc7::st.ucmemud6.allocated());
}

TEST_F(output_files, RoundTripWithComplementarities) {
  ASSERT_EQ(kxinc7::st.ucmemud6.allocate(3), 0);
  for (int32_t i = 1; i <= 3; ++i) kxinc7::st.ucmemud6(i) = 0.5f * static_cast<float>(i);
  zgwslo(1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(vxtest::header_names("servant-output"), (std::vector<std::string>{"MSTS", "MXRR", "UCMX"}));
  // The long names.
  int32_t u = 0, ok = 0;
  vx::ftext ln(70);
  vxunit("new", u, e);
  opflpn(u, "servant-output", "old", "header", ok, e);
  float v[3];
  const std::pair<std::string, std::string> names[] = {{"MXRR", "MaxResidRatxWholeSim results (x=1,2,3) from servant"},
                                                       {"UCMX", "UcmemUD6 results from servant"}};
  // Reads the headers directly, because zgrslo does not hand back the long names. V fits both, as
  // MXRR and UCMX here hold 3 values each.
  for (const auto& [h, want] : names) {
    getrmc(u, h, v, 3, 1, 3, 1, ln, e);
    EXPECT_EQ(trimmed(ln), want);
  }
  clseq(u, "keep", e);
  vxunit("end", u, e);
  ASSERT_EQ(err(), "");

  as_master();
  // Drops the store so that the values checked below can have come from nowhere but the file, and
  // so that zgrslo has to allocate it.
  kxinc7::st.ucmemud6.deallocate();
  zgrslo(2, 1, e);
  ASSERT_EQ(err(), "");
  ASSERT_TRUE(kxinc7::st.ucmemud6.allocated());
  const auto& w = kxinc7::st.ucmemud6;
  EXPECT_EQ((std::vector<float>{w(1), w(2), w(3)}), (std::vector<float>{0.5f, 1.0f, 1.5f}));
  EXPECT_EQ(block(2), (std::vector<float>{11, 21, 31, 0, 12, 22, 32, 0}));
}

TEST_F(output_files, Refusals) {
  zgwslo(1, e);  // the store of calculation 2 not allocated
  EXPECT_EQ(err(), "E-Expect UcmemUD6 to be allocated");
  EXPECT_TRUE(boxed());
  // The store is checked before the file is opened, so the refusal creates none.
  EXPECT_FALSE(std::filesystem::exists("servant-output"));

  // The missing directory makes the creation fail for the servant and the opening fail for the
  // master, with one message for both.
  for (const bool write : {true, false}) {
    SCOPED_TRACE(write ? "write" : "read");
    clean();
    mslave::st.thisslaveoutputfile = "no-such-dir/servant-output";
    mslave::st.slaveoutputfile(2).set("no-such-dir/servant-output");
    const int32_t units = vxtest::units_in_use();
    if (write)
      zgwslo(0, e);
    else
      zgrslo(2, 0, e);
    EXPECT_EQ(err(), "E-Unable to open Slave Output file");
    EXPECT_FALSE(boxed());
    EXPECT_EQ(vxtest::units_in_use(), units);
  }

  // More rows in use than MSTSOL holds.
  clean();
  kxinc5::st.tbcol = 5;
  zgwslo(0, e);
  EXPECT_EQ(err(), "E-TBCOL,MSTSOL problem");
}

TEST_F(output_files, AFaultAnywhereLeavesNoUnitAndNoHalfWrittenFile) {
  ASSERT_EQ(kxinc7::st.ucmemud6.allocate(3), 0);
  const int32_t units = vxtest::units_in_use();
  const int64_t points = vxtest::each_fault_point(
      false,
      [&] {
        clean();
        // The file of the pass before must go, or the test for its absence after an error would
        // look at an old one.
        std::filesystem::remove("servant-output");
        zgwslo(1, e);
      },
      [&](int64_t, bool fired) {
        EXPECT_EQ(vxtest::units_in_use(), units);
        EXPECT_EQ(vxtest::files_connected(), 0);
        // A failed write leaves no file the master could take for a whole
        // one.
        EXPECT_TRUE(err().empty() || !std::filesystem::exists("servant-output")) << err();
        // An error is accepted just when a fault was made to occur in that pass.
        EXPECT_TRUE(fired || err().empty()) << err();
      });
  // Guards against a loop that met hardly a fault point and so proved nothing.
  EXPECT_GT(points, 3);
  // The file written whole, then read back under the same faults.
  const int64_t reads = vxtest::each_fault_point(
      false,
      [&] {
        clean();
        zgrslo(2, 1, e);
      },
      [&](int64_t, bool fired) {
        EXPECT_EQ(vxtest::units_in_use(), units);
        EXPECT_EQ(vxtest::files_connected(), 0) << err() << out();
        EXPECT_TRUE(fired || err().empty()) << err();
      });
  EXPECT_GT(reads, 3);
}

TEST_F(servant_files, AFaultAnywhereGivesBackTheUnitAndTheEchoes) {
  vxtest::write_slave_job("job.ms0", slave_job{});
  // Switched on once, before the passes: a pass that failed to restore the echoes would be caught
  // by the check at its own end.
  vxseha("on", e);
  vxsefo(1);
  const int32_t units = vxtest::units_in_use();
  vxtest::each_fault_point(
      false,
      [&] {
        clean();
        read("rest");
      },
      [&](int64_t, bool fired) {
        EXPECT_EQ(vxtest::units_in_use(), units);
        EXPECT_EQ(vxtest::files_connected(), 0);
        // A message of its own for the query, so the check of the error below still sees that of
        // the read.
        vx::ftext echo(5), e2(70);
        vxeha(echo, e2);
        EXPECT_EQ(trimmed(echo), "on");
        EXPECT_EQ(vxefo(e2), 1);
        EXPECT_TRUE(fired || err().empty()) << err();
      });
}

}  // namespace
