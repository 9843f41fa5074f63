/*
 * Drives zgwacv and the helpers for header names and long names with the fixture's
 * five-coefficient model, then checks the file contents, printed lines, Report file and module
 * state they leave. A test opens a file with new_file, puts its unit in zgslc1 or passes it as an
 * argument, makes the call, and reads the closed file back by header names or by arrays. The pass,
 * the open and complete words and the delete word are module state shared with the code under
 * test, so they must be set before the call. Many expected header lists follow from two fixture
 * facts: coefficient 4 is post-simulation and coefficient 5 is not calculated.
 */
#include "simulation_steps/coef_value_files.h"

#include <string>
#include <vector>

#include "coef_value_fixture.h"
#include "fault_loop.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/model_records.h"
#include "header_arrays/real_arrays.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "model_tables/psimmod1.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

using cvfiles::all_top;
using cvfiles::coef_value_files;
using cvfiles::sets_part;
using cvfiles::tables_part;
// The open word of zgslc1 is not set here and CVLWANTED is 1, so the action "slc" falls through to
// the CVL file on the unit in word 1. NUCS is 3 while the model has 5 coefficients, which lets the
// LCNH check below tell the two counts apart.
TEST_F(coef_value_files, CvlFileOfARunWithoutSimulation) {
  report_file();
  const int32_t u = new_file("out.cvl");
  zgslc1::st.unit() = u;
  // Echo is switched on first so that the check after the call can tell a restored setting from
  // one left off by the header writing.
  vxseha("on", e);
  const int32_t units = vxtest::units_in_use();
  zgwacv("zg", "all", "slc", 0, " ", 0, 1, 3, 1, 1, 0, 1, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("(CVL (Coefficient Values) file [for Calverix] is 'out.cvl'.)")) << out();
  EXPECT_TRUE(printed("\n  (Writing the Coefficient Values (CVL) file.)\n")) << out();
  // Closed, its unit released, noted in the Report file, the echo setting
  // as before (and off while the headers were written).
  EXPECT_FALSE(vxfiles::connected(u));
  // The count was taken after new_file had acquired u, so releasing u leaves one unit fewer than
  // before the call.
  EXPECT_EQ(vxtest::units_in_use(), units - 1);
  EXPECT_EQ(report(), "cvl file = out.cvl\n");
  vx::ftext echo(5);
  vxeha(echo, e);
  EXPECT_EQ(vxtest::trimmed(echo), "on");
  EXPECT_FALSE(printed("written")) << out();

  // LCNH is NUMCS for the SLC and CVL files; the post-simulation and
  // uncalculated coefficients have no header; CUBE goes as a real array.
  EXPECT_EQ(headers("out.cvl"), all_top + " 0001 0002 0003");

  // The file is reopened on a unit of its own because u has been given back. The lambdas below
  // capture n, len and ln by reference, so these hold the results of the latest read only, and a
  // check on them must come straight after the read it concerns.
  int32_t r = 0, ok = 0, n = 0, len = 0;
  vxunit("new", r, e);
  opflpn(r, "out.cvl", "old", "header", ok, e);
  ASSERT_EQ(ok, 1);
  vx::ftext ln(70);
  auto ints = [&](std::string_view h, int32_t rows, int32_t cols) {
    // The buffer starts at -1, a value no expected array contains, so an entry that the read
    // leaves unfilled shows up in the comparison.
    std::vector<int32_t> v(static_cast<std::size_t>(rows * cols), -1);
    getimc(r, h, v, rows, cols, rows, cols, ln, e);
    EXPECT_EQ(err(), "") << h;
    return v;
  };
  // Up to 20 strings of 80 characters are fetched. Only the n strings reported by the read are
  // compared, with their trailing blanks removed.
  auto texts = [&](std::string_view h) {
    vx::TextArr s(20, 80);
    getcvn(r, h, s, 20, 1, n, len, ln, e);
    EXPECT_EQ(err(), "") << h;
    std::vector<std::string> v;
    for (int32_t k = 1; k <= n; ++k) v.emplace_back(vx::rtrim(s(k)));
    return v;
  };
  EXPECT_EQ(ints("VRNO", 1, 1), std::vector<int32_t>{6});
  EXPECT_EQ(vxtest::trimmed(ln), "SLC version number");
  EXPECT_EQ(ints("SSZ ", 4, 1), (std::vector<int32_t>{2, 3, 2, 1}));
  EXPECT_EQ(ints("SZUB", 4, 1), (std::vector<int32_t>{10, 20, 30, 40}));
  // The names up to the last known set's: not those of REG.
  EXPECT_EQ(texts("STEL"), (std::vector<std::string>{"c1", "c2", "i1", "i2", "i3", "c2"}));
  // Element names are 12 characters long on the file. The six names end with SUB, whose one
  // element sits at position 6; REG starts at position 7 and is unknown, so r1 and r2 stay off
  // although the element table holds eight names.
  EXPECT_EQ(len, 12);
  EXPECT_EQ(texts("STNM"), (std::vector<std::string>{"COM", "IND", "REG", "SUB"}));
  EXPECT_EQ(texts("ELST"), (std::vector<std::string>{"k", "k", "u", "k"}));
  // The subset map gives positions in the larger set: the one element of SUB, c2, is the second
  // element of COM, hence 2.
  EXPECT_EQ(ints("SSMP", 1, 1), std::vector<int32_t>{2});
  // There is one start more than there are subsets, so the map of subset 1 runs from entry 1 up to
  // the entry before 2.
  EXPECT_EQ(ints("SSMS", 2, 1), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(ints("SSLS", 1, 1), std::vector<int32_t>{4});
  EXPECT_EQ(texts("RDLN"), (std::vector<std::string>{"Read one", "Read two"}));
  EXPECT_EQ(len, 70);
  EXPECT_EQ(ints("LCNH", 1, 1), std::vector<int32_t>{5});
  EXPECT_EQ(vxtest::trimmed(ln), "Last coefficient number which may be here");
  EXPECT_EQ(ints("CSNI", 5, 1), (std::vector<int32_t>{1, 2, 3, 1, 1}));
  // The set numbers of all coefficients stand end to end, and CSNI says how many belong to each: 1
  // for PRICE, 1 2 for NUMS, 1 2 3 for CUBE, 2 for POSTC and 1 for SKIP, eight in all.
  EXPECT_EQ(ints("CSSN", 8, 1), (std::vector<int32_t>{1, 1, 2, 1, 2, 3, 2, 1}));
  EXPECT_EQ(ints("CSMC", 5, 1), (std::vector<int32_t>{11, 12, 13, 14, 15}));
  EXPECT_EQ(texts("CSPS"), (std::vector<std::string>{"n", "n", "n", "y", "n"}));
  EXPECT_EQ(texts("IGPS"), (std::vector<std::string>{"n", "y", "n"}));
  EXPECT_EQ(texts("CSCL"), (std::vector<std::string>{"y", "y", "y", "y", "n"}));
  EXPECT_EQ(texts("STTP"), (std::vector<std::string>{"n", "n", "n", "n"}));
  EXPECT_EQ(vxtest::trimmed(ln), "STTP - set types: i (intertemporal) or n (non-intertemporal)");

  // The values.
  EXPECT_EQ(ints("0002", 2, 3), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(vxtest::trimmed(ln), "NUMS Numbers");
  // CUBE is an integer coefficient with three sets, so its 2 x 3 x 2 = 12 values are read back as
  // reals. Its sizes are padded with ones to the seven dimensions that the read takes.
  std::vector<float> cube(12, -1);
  const ha::dims7 d = ha::seven({2, 3, 2, 1, 1, 1, 1}), s = ha::seven({1, 1, 1, 1, 1, 1, 1});
  fgtr7c(r, "0003", cube, d, s, d, 0, ln, 1, cube, 1, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(cube, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(vxtest::trimmed(ln), "CUBE Cube");
  std::vector<float> price(2, -1);
  const ha::dims7 d1 = ha::seven({2, 1, 1, 1, 1, 1, 1});
  fgtr7c(r, "0001", price, d1, s, d1, 0, ln, 1, price, 1, e);
  EXPECT_EQ(price, (std::vector<float>{1.5f, 2.5f}));
  EXPECT_EQ(vxtest::trimmed(ln), "PRICE Prices");
  clseq(r, "keep", e);
  vxunit("end", r, e);
}

// With no known set and no subset, the headers for element names and subset maps would have no
// entries and must be left out altogether. ECHO is 0 here, so the progress line must be missing
// too.
TEST_F(coef_value_files, CvlFileWithoutKnownElementsOrSubsets) {
  for (int32_t s = 1; s <= 4; ++s) kxinc5::st.stelst(s).set("u");
  kxinc5::st.numss = 0;
  zgtpsi::st.nssmp() = 0;
  const int32_t u = new_file("bare.cvl");
  zgslc1::st.unit() = u;
  zgwacv("zg", "all", "slc", 0, " ", 0, 1, 3, 0, 1, 0, 1, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_FALSE(printed("(Writing"));
  int32_t r = 0, ok = 0, n = -1;
  vxunit("new", r, e);
  opflpn(r, "bare.cvl", "old", "header", ok, e);
  for (const char* h : {"STEL", "SSIO", "SSPS", "SSMP"}) {
    hahmd1(r, h, n, e);
    EXPECT_EQ(n, 0) << h;
  }
  // SSMS survives because it has one entry more than the number of subsets, which is still one
  // entry when there are none.
  hahmd1(r, "SSMS", n, e);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(err(), "");
  clseq(r, "keep", e);
}

// What is written and what is closed, by the action, the top part asked
// for and the pass.
TEST_F(coef_value_files, SelectionAndClosing) {
  const std::string notstss_top = "VRNO " + tables_part;
  const char* slc_line = "(Writing the Solution Coefficients (SLC) file.)";
  const char* completing = "(Completing the Solution Coefficients (SLC) file.)";
  const char* udc_line = "(Writing post-simulation values of all Coefficients to UDC file.)";
  // Each row gives the call's arguments and pass state first, then the expected results. The
  // fields dops1 and dops3 say which passes the run will do, while pass is the one under way, so
  // pass 1 with dops3 set means that more is still to be written.
  struct {
    const char *what, *acttp, *stssact;
    int32_t first, pass, dops1, dops3, numcp, deleteslc;
    std::string top;     // the top part on the file written
    const char* values;  // the headers of the values
    const char* progress;
    bool closed;  // the file written is closed
    // These are the open and complete words of zgslc1 after the call. They are separate facts: in
    // the first row the file is complete yet still open, and in the deleted row it is closed but
    // not complete.
    int32_t slcopen, completed;
    const char* report;
  } cases[] = {
      {"first step, no pass 1", "slc", "all", 1, 0, 0, 0, 0, 0, all_top, "0001 0002 0003", slc_line, false, 1, 1, ""},
      {"first step, pass 1 to come", "slc", "notstss", 1, 0, 1, 1, 0, 0, notstss_top, "0001 0002 0003", slc_line, false,
       1, 0, ""},
      {"later pass", "slc", "all", 0, 0, 0, 0, 0, 0, all_top, "0001 0002 0003 0004", slc_line, false, 1, 0, ""},
      {"pass 1, pass 3 to come", "slc", "none", 0, 1, 1, 1, 0, 0, "", "U001 U002 U003", slc_line, false, 1, 0, ""},
      {"pass 1 completes", "slc", "juststss", 0, 1, 1, 0, 0, 0, sets_part, "", completing, true, 0, 1,
       "SLC file = slc.slc\n"},
      {"pass 3 completes", "slc", "juststss", 0, 3, 1, 1, 0, 0, sets_part, "0004", completing, true, 0, 1,
       "SLC file = slc.slc\n"},
      {"pass 3, deleted", "slc", "juststss", 0, 3, 1, 1, 0, 1, "(none)", "0004", completing, true, 0, 0, ""},
      {"pass 3, complementarities", "slc", "juststss", 0, 3, 1, 1, 1, 0, sets_part, "0004", completing, false, 1, 0,
       ""},
      {"udc, pass 1 completes", "udc", "all", 0, 1, 1, 0, 0, 0, all_top, "0001 0002 0003", udc_line, true, 1, 0,
       "UDC file = run.udc\n"},
      {"udc, pass 1, pass 3 to come", "udc", "notstss", 0, 1, 1, 1, 0, 0, notstss_top, "0001 0002 0003", udc_line,
       false, 1, 0, ""},
      {"udc, pass 3", "udc", "juststss", 0, 3, 1, 1, 1, 0, sets_part, "0004", udc_line, true, 1, 0,
       "UDC file = run.udc\n"},
      {"avc, pass 1", "avc", "all", 0, 1, 1, 0, 0, 0, all_top, "", "", false, 1, 0, ""},
      {"avc, pass 3", "avc", "juststss", 0, 3, 1, 1, 0, 0, sets_part, "0004", "", false, 1, 0, ""},
      {"top", "top", "all", 0, 0, 0, 0, 0, 0, all_top, "", "", false, 1, 0, ""},
      {"top, none", "top", "none", 0, 0, 0, 0, 0, 0, "", "", "", false, 1, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clean();
    zgpostsim1::st.postsimpass1() = c.pass == 1;
    zgpostsim1::st.postsimpass3() = c.pass == 3;
    psimmod1::st.dopostsimpass1 = c.dops1;
    psimmod1::st.dopostsimpass3 = c.dops3;
    zgslc2::st.deleteslc() = c.deleteslc;
    report_file();
    const int32_t slc = new_file("slc.slc"), udc = new_file("run.udc"), avc = new_file("run.avc");
    zgslc1::st.unit() = slc;
    // The SLC file is open in every row, including those for the UDC and AVC files, so the checks
    // also show that those actions leave its words at open 1 and complete 0.
    zgslc1::st.open() = 1;
    zgslc1::st.complete() = 0;
    // NUCS is 4 here, so the post-simulation coefficient 4 is within range and its absence from a
    // row comes from the pass, not from the limit.
    zgwacv("zg", c.stssact, c.acttp, udc, "run.udc", avc, 1, 4, 1, c.first, c.numcp, 0, 0, e);
    ASSERT_EQ(err(), "");
    const std::string acttp = c.acttp;
    // The actions "udc" and "top" share the UDC unit, so both fall into the last branch.
    const int32_t unit = acttp == "slc" ? slc : acttp == "avc" ? avc : udc;
    const std::string file = acttp == "slc" ? "slc.slc" : acttp == "avc" ? "run.avc" : "run.udc";
    EXPECT_EQ(vxfiles::connected(unit), !c.closed);
    EXPECT_EQ(zgslc1::st.open(), c.slcopen);
    EXPECT_EQ(zgslc1::st.complete(), c.completed);
    EXPECT_EQ(printed("Closing and deleting new SLC file"), c.deleteslc == 1);
    EXPECT_EQ(report(), c.report);
    if (*c.progress)
      EXPECT_TRUE(printed(c.progress)) << out();
    else
      EXPECT_FALSE(printed("(Writing") || printed("(Completing")) << out();
    // Files that zgwacv left open are closed here, since headers reads a closed file. A separate
    // message text keeps this tidying apart from e, the message of the call under test.
    for (int32_t u : {slc, udc, avc}) {
      vx::ftext e2(70);
      if (vxfiles::connected(u)) clseq(u, "keep", e2);
      vxunit("end", u, e2);
    }
    // Top part and values are joined by a blank only when both are present, matching how headers
    // joins names. A top of "(none)" stands for a file that must no longer exist.
    const std::string values = c.values;
    EXPECT_EQ(headers(file), c.top == "(none)" ? c.top
                             : c.top.empty()   ? values
                             : values.empty()  ? c.top
                                               : c.top + " " + values);
  }
}

// The first call has neither an open SLC file nor CVLWANTED, so there is no file to write to, even
// though word 1 holds a valid unit.
TEST_F(coef_value_files, NothingWrittenWithoutAnSlcFileOrDuringTheAccurateRun) {
  const int32_t u = new_file("slc.slc");
  zgslc1::st.unit() = u;
  zgwacv("zg", "all", "slc", 0, " ", 0, 1, 3, 1, 1, 0, 0, 0, e);
  EXPECT_EQ(err(), "");
  EXPECT_FALSE(printed("(Writing"));
  // During the accurate complementarity run: the SLC file stays open, the
  // CVL file is named but not written.
  zgslc1::st.open() = 1;
  cplog1::st.accrun() = 1;
  zgwacv("zg", "all", "slc", 0, " ", 0, 1, 3, 1, 1, 0, 0, 0, e);
  EXPECT_EQ(zgslc1::st.open(), 1);
  zgslc1::st.open() = 0;
  zgwacv("zg", "all", "slc", 0, " ", 0, 1, 3, 1, 1, 0, 1, 0, e);
  EXPECT_EQ(err(), "");
  EXPECT_TRUE(printed("(CVL (Coefficient Values) file [for Calverix] is 'slc.slc'.)"));
  EXPECT_FALSE(printed("(Writing"));
  EXPECT_TRUE(vxfiles::connected(u));
  clseq(u, "keep", e);
  // An empty string means that the file exists without any header; a deleted file would give
  // "(none)".
  EXPECT_EQ(headers("slc.slc"), "");
}

TEST_F(coef_value_files, TemporaryUdcFile) {
  const int32_t units = vxtest::units_in_use();
  // Written without a top part and without the post-simulation
  // coefficient, the progress line shown even without ECHO; the system
  // coefficients (above NUCS) only with their flag.
  struct {
    // The expected name drops quotes and a suffix .udc in either case, then adds .uc and KMSTSL +
    // 4, so "run2.UDC" with KMSTSL 1 gives run2.uc5. In the last row NUCS is 2 but SYSCOEFS lifts
    // the limit to all 5 coefficients; 4 and 5 are still passed over, which leaves 0001 to 0003.
    const char* udcname;
    int32_t kmstsl, nucs, syscoefs;
    const char *file, *values;
  } cases[] = {{"run1.udc", 2, 3, 0, "run1.uc6", "0001 0002 0003"},
               {"\"run2.UDC\"", 1, 2, 0, "run2.uc5", "0001 0002"},
               {"run3", 3, 2, 1, "run3.uc7", "0001 0002 0003"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    clean();
    zgwacv("zg", "all", "udctmp", 0, c.udcname, 0, c.kmstsl, c.nucs, 0, 0, 0, 0, c.syscoefs, e);
    ASSERT_EQ(err(), "");
    EXPECT_TRUE(printed("\n  (Writing Coefficient values to temporary UDC file.)\n")) << out();
    // The temporary file takes its own unit and must return it, so the count equals the one taken
    // before the first call.
    EXPECT_EQ(vxtest::units_in_use(), units);
    EXPECT_EQ(vxtest::files_connected(), 0);
    EXPECT_EQ(headers(c.file), c.values);
  }
  // A directory that refuses the file.
  clean();
  zgwacv("zg", "all", "udctmp", 0, "missing/run1.udc", 0, 2, 3, 0, 0, 0, 0, 0, e);
  EXPECT_EQ(err(), "E-Could not open temporary UDC file");
  // A file that cannot be created is an ordinary error, so the internal error flag stays at 0,
  // unlike in the refusals of bad arguments below.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGWACV)"));
  // The unit taken for the failed opening must be given back on the error path as well.
  EXPECT_EQ(vxtest::units_in_use(), units);
}

// The actions are matched exactly, so "SLC" in capitals is refused. NUCS 6 is refused because it
// exceeds the model's 5 coefficients.
TEST_F(coef_value_files, Refusals) {
  struct {
    const char *stssact, *acttp;
    int32_t nucs;
    const char* message;
  } cases[] = {{"most", "slc", 3, "E-Unexpected STSSACT:most"},
               {"all", "slcx", 3, "E-Unexpected ACTTP: slcx"},
               {"all", "SLC", 3, "E-Unexpected ACTTP: SLC"},
               {"all", "udc", 6, "E-NUCS,NUMCS problem"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    clean();
    // The flag is cleared before each call because the previous refusal set it, and a stale 1
    // would let the check below pass by itself.
    vxbas1::st.vxinternalerroroccurred = 0;
    zgwacv("zg", c.stssact, c.acttp, 0, " ", 0, 1, c.nucs, 1, 1, 0, 1, 0, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGWACV)"));
  }
  // A coefficient that would be written must have CSOW 0; one that is not
  // calculated is passed over before the check.
  kxinc1::st.csow(5) = 1;
  clean();
  const int32_t u = new_file("out.cvl");
  zgslc1::st.unit() = u;
  zgwacv("zg", "all", "slc", 0, " ", 0, 1, 3, 0, 1, 0, 1, 0, e);
  EXPECT_EQ(err(), "");
  // NUMS is to be written, so its nonzero CSOW is an error. It is found only when the writing
  // reaches coefficient 2, which is why the top part and 0001 are already on the file.
  kxinc1::st.csow(2) = 1;
  clean();
  vxbas1::st.vxinternalerroroccurred = 0;
  const int32_t v = new_file("again.cvl");
  zgslc1::st.unit() = v;
  zgwacv("zg", "all", "slc", 0, " ", 0, 1, 3, 0, 1, 0, 1, 0, e);
  EXPECT_EQ(err(), "E-CSCALC,CSOW mismatch");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  clseq(v, "keep", e);
  EXPECT_EQ(headers("again.cvl"), all_top + " 0001");
}

TEST_F(coef_value_files, HeaderAndLongNames) {
  // The rows sit on the edges of the letter ranges: 1234 has 1 thousand and gives V234, 6
  // thousands give "[", 7 to 23 give A to Q, and 24 gives T, the last one available.
  struct {
    int32_t number;
    bool letters;
    const char* header;
  } cases[] = {{7, false, "0007"},    {9999, false, "9999"}, {7, true, "U007"},    {1234, true, "V234"},
               {6000, true, "[000"},  {6999, true, "[999"},  {7000, true, "A000"}, {23999, true, "Q999"},
               {24000, true, "T000"}, {24999, true, "T999"}};
  for (const auto& c : cases) {
    std::string h;
    EXPECT_TRUE(vx::coefficient_header(c.number, c.letters, h, "ZGWACV", e));
    EXPECT_EQ(h, c.header);
  }
  EXPECT_EQ(err(), "");
  std::string h;
  // 25000 is the first number beyond the letters.
  EXPECT_FALSE(vx::coefficient_header(25000, true, h, "ZGWACV", e));
  EXPECT_EQ(err(), "E-Not enough headers");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGWACV)"));
  // Four digits cannot hold 10000: refused as a failed internal write, not
  // written as a header that another coefficient may have.
  clean();
  EXPECT_FALSE(vx::coefficient_header(10000, false, h, "ZGWACV", e));
  EXPECT_EQ(err(), "E-Internal write error");
  EXPECT_TRUE(printed("** ERROR during internal write."));

  // The label is filled to its full 80 characters (14 + 66), as the function expects. With "ABC
  // [Postsim] " in front, the cut at 70 leaves 28 characters of text and 42 blanks.
  const std::string label = "Sales of goods" + std::string(66, ' ');
  EXPECT_EQ(vx::coefficient_long_name("ABC         ", label, false, true),
            "ABC [Postsim] Sales of goods" + std::string(42, ' '));
  // When both flags are set, the prefix for updated values wins and the post-simulation mark is
  // not added.
  EXPECT_EQ(vx::rtrim(vx::coefficient_long_name("ABC         ", label, true, true)), "[Updated] ABC Sales of goods");
  EXPECT_EQ(vx::rtrim(vx::coefficient_long_name("ABC         ", label, false, false)), "ABC Sales of goods");
  // The prefix, the 12-character name and the blank take 10 + 12 + 1 = 23 of the 70 characters, so
  // 47 of the label's 80 are kept.
  const std::string longlabel(80, 'x');
  EXPECT_EQ(vx::coefficient_long_name("LONGNAMEABCD", longlabel, true, false),
            "[Updated] LONGNAMEABCD " + std::string(47, 'x'));
}

}  // namespace
