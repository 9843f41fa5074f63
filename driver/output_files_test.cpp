/*
 * Runs zgondf on set-ups that do no simulation and compares the error text, the terminal output,
 * the shared state and the files on disk with what is expected. A test sets fields of run and
 * module state first, then calls ondf with the Command-file text, or with nullptr for a run
 * without one, and reads the results from names and the state modules. Tests that run several
 * set-ups call again() or restart() between them. Display and CVL files exist only under a staged
 * name after zgondf, so a test that reads one by its own name closes its unit and commits it
 * first.
 */
#include "driver/output_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "data_files/naming.h"
#include "driver/output_test_fixture.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_readers.h"
#include "model_tables/kxinc1.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgmemwf.h"
#include "run_frame/unit_files.h"

namespace {

using Lines = std::vector<std::string>;

class OutputFiles : public ondftest::ondf_case {};

// The Command file mixes statements on purpose. set_up calls range_test_statements in every run
// but the accuracy and method statements only in a simulation, so the other four lines must be
// left over as unconsumed.
TEST_F(OutputFiles, RunWithoutSimulationTakesItsUnitsAndOpensItsFiles) {
  run.displays = 1;
  EXPECT_EQ(ondf("method = euler ;\nsteps = 2 4 ;\nautomatic accuracy = yes ;\nrange test initial values = warn ;\n"
                 "solution file = s ;\n"),
            "");
  EXPECT_TRUE(printed("(Range test of initial values will produce warnings.)")) << out();
  EXPECT_EQ(zgrcw2::st.w1.str(), "w");
  // Only the statements of a run without a simulation are consumed.
  EXPECT_EQ(unconsumed(),
            (Lines{"method = euler ;", "steps = 2 4 ;", "automatic accuracy = yes ;", "solution file = s ;"}));
  // defaults() blanks the method and nothing fills it afterwards, although the Command file says
  // euler.
  EXPECT_EQ(vx::rtrim(kxinc1::st.method), "");

  // The 23 units, each under its description, the words after the Equations
  // and Display units -1.
  const std::pair<int32_t, std::string_view> units[] = {
      {zgun1::equations, "EQSUN "}, {zgun1::display, "DSPUN "}, {zgun1::bcv, "BCVUN "},      {zgun1::cwk, "CWKUN "},
      {zgun1::swk, "SWKUN "},       {zgun1::pwk, "PWKUN "},     {zgun1::solution, "SLNUN "}, {zgun1::dwk, "DWKUN "},
      {zgun1::iwk, "IWKUN "},       {zgun1::xac, "SLXUN "},     {zgun1::ewk, "EWKUN "},      {zgun1::uwk, "UWUN  "},
      {zgun1::env, "ENVUN "},       {zgun1::sh, "SHUN  "},      {zgun1::ux1, "UXUN1 "},      {zgun1::ux1 + 1, "UXUN2 "},
      {zgun1::ux1 + 2, "UXUN3 "},   {zgun1::ux1 + 3, "UXUN4 "}, {zgun1::rdt, "RDTUN "},      {zgun1::e2k, "E2KUN "},
      {zgun1::pns, "PNSUN "},       {zgun1::ens, "ENSUN "},     {zgun1::sbt, "SBTUN "}};
  // Asking the pool for the description shows that each unit number went into the right word. Two
  // swapped rows in take_units would still give usable units, and only this comparison would
  // notice.
  for (const auto& [word, desc] : units) {
    int32_t u = zgun1::st.w(word);
    vx::ftext d(6);
    vxuni2("desc", u, d, e);
    EXPECT_EQ(d.str(), desc) << word;
  }
  EXPECT_EQ(zgun1::st.w(zgun1::equations + 1), -1);
  EXPECT_EQ(zgun1::st.w(zgun1::display + 1), -1);

  // The Display file: named from the root, labelled, counted.
  EXPECT_EQ(vx::rtrim(names.dspname), "job.dis");
  // The length of the name without its trailing blanks: root "job" (3) and ".dis" (4) make 7.
  EXPECT_EQ(names.ldspf, 7);
  EXPECT_EQ(zglg1::st.display(), 1);
  EXPECT_EQ(niouf::st.count, 1);
  EXPECT_TRUE(printed("(Display file is 'job.dis'.)")) << out();
  // vxunit takes the unit and gives its answer in the same argument, so width goes in as a unit
  // number and comes out as the line width that display_file set with its "w" call.
  int32_t width = zgun1::st.display();
  vxunit("width", width, e);
  EXPECT_EQ(width, 100);
  close_kept(zgun1::st.display());
  // Under a temporary name until the run ends normally, like the data files.
  EXPECT_FALSE(exists("job.dis"));
  // Starts as true so that the check for false proves that commit_staged set it.
  bool replaced = true;
  ASSERT_EQ(vxfiles::commit_staged("job.dis", replaced), 0);
  EXPECT_FALSE(replaced);
  const std::string dis = vxtest::read_file("job.dis");
  // Searching backwards from position 0 can match only at the start of the file, so this is a
  // "starts with" test: the label must come before the program's identification.
  EXPECT_EQ(dis.rfind(" ! (This Display file is 'job.dis'.)", 0), 0u) << dis;
  EXPECT_NE(dis.find("PROG (test build)"), std::string::npos) << dis;

  // RDT and Assert Fail files.
  EXPECT_EQ(rdti::st.open, 1);
  EXPECT_TRUE(exists("job.rdt"));
  EXPECT_EQ(zgbas1::st.assertfailopen, 1);
  // assert_fail_file drops ".rdt" from "job.rdt" and adds its tail and ".har". It may take this
  // name because the Command file does not name such a file.
  EXPECT_EQ(vx::rtrim(zgbas1::st.assertfailfilename), "job-assert-arith-fail.har");
  EXPECT_TRUE(exists("job-assert-arith-fail.har"));
  // No CVL file, no work file; one subinterval.
  EXPECT_EQ(zgslc1::st.open(), 0);
  EXPECT_EQ(zgpf1::st.nsubint(), 1);
  EXPECT_FALSE(printed("Memory sharing"));
}

// The stored letter is the lower-case initial of the accepted value, so "YES" gives y. The refused
// rows also expect w: a refused value must not leave a letter of its own, such as e for
// "extrapolated".
TEST_F(OutputFiles, RangeTestOfInitialValuesAndTheBcvStatement) {
  const struct {
    const char* cmf;
    std::string err, echo, letter;
  } cases[] = {
      {"range test initial values = YES ;", "", "(Will range test initial values.)", "y"},
      {"range test initial values = no ;", "", "(Will not range test initial values.)", "n"},
      {"range test initial values = warn ;", "", "(Range test of initial values will produce warnings.)", "w"},
      {"range test initial values = extrapolated ;", "E-Unexpected range test initial values",
       "Unexpected \"range test initial values =\" value.", "w"},
      {"BCV file = x ;", "E-BCV files no longer produced", "statements are no lonber allowed on a Command file.", "w"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmf);
    again();
    EXPECT_EQ(ondf(c.cmf), c.err);
    EXPECT_TRUE(printed(c.echo)) << out();
    EXPECT_EQ(zgrcw2::st.w1.str(), c.letter);
    if (!c.err.empty()) {
      EXPECT_TRUE(printed("ZGONDF")) << out();
    }
  }
  // Looks at the output of the last case run, so the BCV row has to stay last in the table.
  EXPECT_TRUE(printed("     Please delete that statement.")) << out();
}

TEST_F(OutputFiles, EquationsNeedACommandFile) {
  run.eqform = 1;
  EXPECT_EQ(ondf(nullptr), "E-Must use Command file");
  // The expected text has one more leading blank on each line than the string in set_up, because
  // the terminal layer adds it: five blanks before "are" there become six here.
  EXPECT_TRUE(printed("  %% You must use a Command file when there\n      are Equations in the ZEP file.")) << out();
}

// The rows cover the sources of the name when there is a Command file: the root of "job.CMF", a
// name as given, and "<cmf>" replaced by the root. "job" has no ".cmf" suffix, hence no root, and
// is refused. With displays 0 the same set-up makes no file and is no error.
TEST_F(OutputFiles, DisplayFileNames) {
  const struct {
    const char* cmf;
    std::string file, err, name;
    int32_t displays = 1;
  } cases[] = {
      {"", "job.CMF", "", "job.dis"},
      {"display file = x.txt ;", "job.cmf", "", "x.txt"},
      {"display file = <cmf>-out ;", "job.cmf", "", "job-out"},
      {"", "job", "E-Display file name not specified", ""},
      {"", "job.cmf", "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmf);
    again();
    run.displays = c.displays;
    EXPECT_EQ(ondf(c.cmf, c.file), c.err) << out();
    EXPECT_EQ(vx::rtrim(names.dspname), c.name);
    if (!c.name.empty()) {
      EXPECT_FALSE(exists(c.name));
      EXPECT_TRUE(exists(vxfiles::staged_file(c.name)));
      EXPECT_EQ(niouf::st.count, 1);
    } else {
      EXPECT_EQ(zglg1::st.display(), 0);
    }
    if (!c.err.empty()) {
      EXPECT_TRUE(printed("Display file name has not been specified.")) << out();
      EXPECT_TRUE(printed("Then Display file will be given same root name as the Command file.)")) << out();
    }
  }
}

TEST_F(OutputFiles, DisplayFileAtThePromptWithoutACommandFile) {
  run.displays = 1;
  in.answers = {"shown.dis"};
  EXPECT_EQ(ondf(nullptr), "");
  EXPECT_TRUE(printed(" Name of the Display file\n  ------------------------\n")) << out();
  EXPECT_EQ(vx::rtrim(names.dspname), "shown.dis");
  EXPECT_TRUE(exists(vxfiles::staged_file("shown.dis")));
  // The RDT file has a temporary name, and the Assert Fail file follows it.
  std::string rdt;
  // Without a Command file rdt_file has no preferred name, so the test cannot know the name
  // beforehand and asks for it by unit.
  ASSERT_TRUE(vxfiles::name_of(rdti::st.unit, rdt));
  rdt = vx::rtrim(rdt);
  ASSERT_EQ(rdt.substr(rdt.size() - 4), ".rdt");
  EXPECT_EQ(vx::rtrim(zgbas1::st.assertfailfilename), rdt.substr(0, rdt.size() - 4) + "-assert-arith-fail.har");

  // A name that cannot be opened, and no other name tried.
  again();
  vxsrec(1);
  run.displays = 1;
  // The first answer names a file in a directory that does not exist, and the second declines
  // another try. opsfl then reports not ok without an error of its own, and display_file makes the
  // refusal.
  in.answers = {"gone/shown.dis", "n"};
  EXPECT_EQ(ondf(nullptr), "E-Display file not opened");
}

TEST_F(OutputFiles, ServantsAndUnusableDirectories) {
  // A servant opens no Display file; its Assert Fail file tells its
  // calculation.
  mslave::st.isslave = 1;
  mslave::st.thisslavekmstsl = 2;
  run.displays = 1;
  EXPECT_EQ(ondf(""), "");
  EXPECT_EQ(zglg1::st.display(), 0);
  EXPECT_EQ(vx::rtrim(zgbas1::st.assertfailfilename), "job-assert-arith-fail-ms2.har");

  again();
  mslave::st.isslave = 1;
  // Only 2 and 3 are accepted for a servant. Any other value is an internal error, which also sets
  // the flag checked below.
  mslave::st.thisslavekmstsl = 4;
  EXPECT_EQ(ondf(""), "E-Unexpected ThisSlaveKMSTSL value");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  // A Command-file root in a directory that does not exist.
  again();
  // ondf is bypassed because the Command file must be read under its real name before the name is
  // changed. settle_run_names then gives the root "gone/job", and the refusal comes only after all
  // 30 attempts in rdt_file have failed. run.displays must stay 0, since the Display file is
  // opened earlier.
  ASSERT_EQ(read(""), "");
  vxbas1::st.cmdfil = "gone/job.cmf";
  term.clear();
  vx::settle_run_names(run.files, e);
  zgondf(run, names, e);
  EXPECT_EQ(err(), "E-Unable to open RDT file");
}

// A three-letter "yes" in either case becomes "<cmf>" and so the root. For other names a ".cvl"
// suffix is removed whatever its case and put back in lower case: "out.CVL" becomes "out", then
// "out.cvl". "run.txt" has no root to put in place of "<cmf>", so that row fails.
TEST_F(OutputFiles, CvlFileNames) {
  const struct {
    const char* cmf;
    std::string file, err, name;
  } cases[] = {
      {"CVL file = yes ;", "base.cmf", "", "base.cvl"},
      {"CVL file = YES ;", "base.cmf", "", "base.cvl"},
      {"CVL file = out.CVL ;", "base.cmf", "", "out.cvl"},
      {"CVL file = \"my out\" ;", "base.cmf", "", "my out.cvl"},
      {"CVL file = yes ;", "run.txt", "E", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmf);
    again();
    const std::string r = ondf(c.cmf, c.file);
    // Where an error is expected only its first letter is compared, so its wording is left open;
    // otherwise the whole text must be empty.
    EXPECT_EQ(r.substr(0, c.err.empty() ? r.size() : 1), c.err);
    if (c.err.empty()) {
      EXPECT_TRUE(printed("  (Will write CVL file).")) << out();
      EXPECT_EQ(vx::rtrim(names.cvlname), c.name);
      EXPECT_EQ(names.wrcvl, 1);
      // Written under a temporary name until the normal end of the run.
      EXPECT_TRUE(exists(vxfiles::staged_file(c.name)));
      EXPECT_FALSE(exists(c.name));
    }
  }
}

TEST_F(OutputFiles, CvlFileHeadingRecordsReadBack) {
  ASSERT_EQ(ondf("CVL file = yes ;\n", "base.cmf"), "");
  ASSERT_EQ(zgslc1::st.open(), 1);
  close_kept(zgslc1::st.unit());
  bool replaced = false;
  ASSERT_EQ(vxfiles::commit_staged("base.cvl", replaced), 0);
  // The order is the order of writing: cvl_file writes the first seven and heading_records the
  // rest. STFL is absent because it is copied only in a simulation.
  EXPECT_EQ(headers("base.cvl"),
            (Lines{"XXTD", "XXWT", "XXNB", "XXCR", "XXCD", "XXCP", "XXHS", "ZPFL", "XXTT", "TSFN", "CMDF", "CMFN"}));

  int32_t u = 0, ok = 0, found = 0;
  vxunit("new", u, e);
  opflpn(u, "base.cvl", "old", "header", ok, e);
  ASSERT_EQ(ok, 1);
  vx::ftext text(40), longname(70);
  rdtmdt(u, "unformatted", "XXTD", found, text, longname, e);
  EXPECT_EQ(vx::rtrim(longname), "when CVL file created");
  // This stamp is taken from the clock when the file is made, so the test relies on a fixed time.
  // XXTT below is copied from the Auxiliary Table file instead.
  EXPECT_EQ(vx::rtrim(text), "at 14:03:09 on 05-JUN-2013");
  rdtmdt(u, "unformatted", "XXTT", found, text, longname, e);
  EXPECT_EQ(vx::rtrim(text), "at 10:11:12 on 01-JAN-2013");
  EXPECT_EQ(vx::rtrim(longname), "when ZEPLA created MIN,AXT/KXT files");
  int32_t nb = 0;
  vxflnb("rd", u, nb, e);
  EXPECT_EQ(nb, 4);
  vx::ftext wt(2);
  vxflwt("rd", u, wt, e);
  EXPECT_EQ(wt.str(), "ha");
  vx::TextArr t(2, 256);
  getcvc(u, "TSFN", t, 2, 1, 2, 256, longname, e);
  EXPECT_EQ(vx::rtrim(t(2)), "model.sti");
  getcvc(u, "CMFN", t, 2, 1, 1, 256, longname, e);
  EXPECT_EQ(vx::rtrim(t(1)), "base.cmf");
  EXPECT_EQ(vx::rtrim(longname), "Name of the Command file");
  vx::TextArr hist(20, 60);
  int32_t n = 0, len = 0;
  getcvn(u, "XXHS", hist, 20, 1, n, len, longname, e);
  // cvl_file passes "slc" to zgwhs, so the history of a CVL file speaks of an SLC file.
  EXPECT_EQ(vx::rtrim(hist(1)), "This SLC file was created");
  EXPECT_EQ(err(), "");
}

// The stamp is the one record that heading_records insists on; TSFN and ZPFL are skipped when they
// are not found.
TEST_F(OutputFiles, CvlFileNeedsTheStampOfTheAuxiliaryTableFile) {
  restart();
  prepare(false, false, false);
  EXPECT_EQ(ondf("CVL file = yes ;\n", "base.cmf"), "E-Time/date stamp not found on AXT/KXT file");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  // Without TSFN and ZPFL the other headers are still written.
  restart();
  // Blanks the error that the first half left before e is used again.
  e.fill();
  prepare(true, false, false);
  EXPECT_EQ(ondf("CVL file = yes ;\n", "base.cmf"), "");
  close_kept(zgslc1::st.unit());
  bool replaced = false;
  ASSERT_EQ(vxfiles::commit_staged("base.cvl", replaced), 0);
  EXPECT_EQ(headers("base.cvl"),
            (Lines{"XXTD", "XXWT", "XXNB", "XXCR", "XXCD", "XXCP", "XXHS", "XXTT", "CMDF", "CMFN"}));
}

TEST_F(OutputFiles, MemorySharingIsSwitchedOffWithoutSimulation) {
  // Values that a run with memory sharing and three subintervals would have, so that the checks
  // below show a reset and not just untouched zeros.
  zgmemwf::st.csshm = 1;
  zgmemwf::st.nzshm = 1;
  zgpf1::st.nsubint() = 3;
  EXPECT_EQ(ondf(""), "");
  EXPECT_TRUE(printed("  [Memory sharing not relevant since not doing simulation or saving Equations")) << out();
  EXPECT_EQ(zgmemwf::st.csshm, 0);
  EXPECT_EQ(zgmemwf::st.nzshm, 0);
  EXPECT_EQ(zgmemwf::st.usesimwk, 0);
  EXPECT_EQ(zgpf1::st.nsubint(), 1);
  const std::vector<std::string> made = [] {
    std::vector<std::string> v;
    for (const auto& f : std::filesystem::directory_iterator(".")) v.push_back(f.path().filename().string());
    // The directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(v.begin(), v.end());
    return v;
  }();
  // The full list also proves that nothing else was left behind: zgondf made only the RDT and
  // Assert Fail files, beside the Command file and the Auxiliary Table file.
  EXPECT_EQ(made, (Lines{"job-assert-arith-fail.har", "job.cmf", "job.rdt", "m.axt"}));
}

}  // namespace
