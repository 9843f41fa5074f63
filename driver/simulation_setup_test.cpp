// The output-file set-up of a run that simulates: the accuracy and method
// statements, the Equations, Solution and coefficient-value files and the
// work files.  These programs never simulate, so the tests force the flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "command_file/option_blocks.h"
#include "driver/accuracy_statements.h"
#include "driver/method_statements.h"
#include "driver/output_files.h"
#include "driver/output_test_fixture.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/model_records.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgmemwf.h"
#include "run_frame/number_text.h"

namespace {

using Lines = std::vector<std::string>;

// Fixture for a run that simulates. A test adjusts the inherited run flags and the global state
// blocks, calls sim, and then examines the returned ERRMES, the shown text and those same blocks.
// Because the blocks are global and outlive a run, a second run in one test is preceded by
// again(), and whatever the last run left behind can still be examined afterwards.
class SimulationSetUp : public ondftest::ondf_case {
 protected:
  // Runs zgondf on the Command file as a simulation.
  std::string sim(const char* cmf, const std::string& name = "job.cmf") {
    // The three flags are set here on each call, so a value that a test gave them earlier is lost.
    // A test that needs another combination, such as a program that cannot simulate, has to call
    // ondf itself.
    run.eqform = run.simulation = run.simcapable = 1;
    return ondf(cmf, name);
  }

  // The method, the step counts and the number of subintervals, as
  // "gragg:2,4,6/1".
  static std::string method_summary() {
    // The summary is built from the global state blocks and not from the shown text, so it proves
    // what the set-up stored. The method is a blank-padded field, hence the trim before the colon.
    std::string s = std::string(vx::rtrim(kxinc1::st.method)) + ":";
    // The step counts are numbered from 1 and a comma goes before all but the first: counts 2, 4
    // and 6 with two subintervals and method gragg give "gragg:2,4,6/2".
    for (int32_t k = 1; k <= zgpf1::st.nmstsl(); ++k) s += (k > 1 ? "," : "") + vx::itoa(kxinc5::st.mstsl(k));
    return s + "/" + vx::itoa(zgpf1::st.nsubint());
  }

  // One case of a table: the Command file, the command-line words and
  // other settings, ERRMES, texts that must be shown, and after a success
  // the method summary.
  struct row {
    // Written out as the Command file of the run, and also used as the trace label that identifies
    // the row when an expectation fails.
    std::string cmf;
    // Called after the reset and before the run, so its settings survive. It may be empty, and it
    // cannot change the three flags that sim forces.
    std::function<void(vx::output_run&)> set = {};
    // The whole ERRMES must match, not just a part of it. Left empty, it states that the run must
    // succeed.
    std::string err = {};
    // Each text is searched for on its own in what was shown, so their order here does not matter,
    // and other output is allowed.
    Lines shown = {};
    // Compared only in a row that expects success; a row with an ERRMES can leave it out.
    std::string summary = {};
  };
  // Runs the rows in order in the same directory. Nothing is reset after the last row, and several
  // tests rely on this by examining its state after the call, so a row appended to such a table
  // changes what they see.
  void check(const std::vector<row>& rows) {
    for (const row& r : rows) {
      SCOPED_TRACE(r.cmf);
      // The reset comes before the row's own settings; the other way round it would wipe them. It
      // leaves the files of earlier rows in the directory.
      again();
      if (r.set) r.set(run);
      EXPECT_EQ(sim(r.cmf.c_str()), r.err) << out();
      for (const std::string& s : r.shown) EXPECT_TRUE(printed(s)) << s << "\n" << out();
      // The branch follows the expected ERRMES, not the actual one, so a run that fails
      // unexpectedly is reported here for its summary as well.
      if (r.err.empty()) {
        EXPECT_EQ(method_summary(), r.summary);
      } else {
        // A failure must also leave the set-up's own line in the trace, whichever routine below it
        // found the problem.
        EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGONDF)")) << out();
      }
    }
  }

  // The files of the directory.
  static Lines files() {
    // Directory iteration has no defined order, so the names are sorted to let a test compare them
    // with a sorted list.
    Lines v;
    for (const auto& f : std::filesystem::directory_iterator(".")) v.push_back(f.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
};

// The rows try both ends of the ranges: figures 1 and 6 pass while 0 and 7 fail, and percent 0 and
// 100 pass while 100.5 fails. Automatic accuracy without a steps statement gives gragg with 2, 4
// and 6 steps and two subintervals; the rows without it state their steps and get one subinterval.
TEST_F(SimulationSetUp, AccuracyStatements) {
  const std::string aa = "automatic accuracy = yes ;\n";
  check({
      {aa,
       {},
       "",
       {"(Automatic accuracy testing will be done.)", "(Using default accuracy figures value of 4.)",
        "(Using default accuracy percent value of", "(Using default accuracy criterion DATA.)",
        "(Using default minimum subinterval length of", "(Will STOP - the default - if minimum subinterval length",
        "(Will range test both updated and extrapolated values.)", "(Will range test initial values.)"},
       "gragg:2,4,6/2"},
      {aa + "accuracy figures = 1 ;", {}, "", {"(Accuracy figures set at 1.)"}, "gragg:2,4,6/2"},
      {aa + "accuracy figures = 6 ;", {}, "", {"(Accuracy figures set at 6.)"}, "gragg:2,4,6/2"},
      {aa + "accuracy figures = 7 ;",
       {},
       "E-Unexpected Accuracy figures",
       {"Accuracy figures must be between 1 and 6"}},
      {aa + "accuracy figures = 0 ;",
       {},
       "E-Unexpected Accuracy figures",
       {"Accuracy figures must be between 1 and 6"}},
      {aa + "accuracy percent = 0 ;", {}, "", {"(Accuracy percent set at"}, "gragg:2,4,6/2"},
      {aa + "accuracy percent = 100 ;", {}, "", {"(Accuracy percent set at"}, "gragg:2,4,6/2"},
      {aa + "accuracy percent = 100.5 ;", {}, "E-Unexpected Accuracy percent", {"must be positive and not more"}},
      {aa + "accuracy criterion = DATA ;", {}, "", {"(Accuracy criterion is DATA.)"}, "gragg:2,4,6/2"},
      {aa + "accuracy criterion = solution ;", {}, "", {"(Accuracy criterion is the SOLUTION.)"}, "gragg:2,4,6/2"},
      {aa + "accuracy criterion = both ;",
       {},
       "",
       {"(Accuracy criterion is both DATA and the SOLUTION.)"},
       "gragg:2,4,6/2"},
      {aa + "accuracy criterion = all ;", {}, "E-Unexpected accuracy criterion", {"expect 'data', 'solution' or"}},
      {aa + "minimum subinterval length = 0 ;", {}, "", {"(Minimum subinterval length set at"}, "gragg:2,4,6/2"},
      {aa + "minimum subinterval fails = continue ;",
       {},
       "",
       {"(Will CONTINUE if minimum subinterval length"},
       "gragg:2,4,6/2"},
      {aa + "minimum subinterval fails = stop ;",
       {},
       "",
       {"(Will STOP if minimum subinterval length fails.)"},
       "gragg:2,4,6/2"},
      {aa + "minimum subinterval fails = go ;", {}, "E-Unexpected min subint fails value", {"expect 'stop' or"}},
      {"steps = 2 4 6 ;\nrange test updated values = updated ;",
       {},
       "",
       {"(Will only range test updated values.)"},
       "gragg:2,4,6/1"},
      {"steps = 2 4 6 ;\nrange test updated values = extrapolated ;",
       {},
       "",
       {"(Will only range test extrapolated updated values.)"},
       "gragg:2,4,6/1"},
      {"steps = 2 4 6 ;\nrange test updated values = no ;",
       {},
       "",
       {"(Will range test neither updated nor extrapolated values.)"},
       "gragg:2,4,6/1"},
      {"steps = 2 4 6 ;\nrange test updated values = yes ;",
       {},
       "E-Unexpected range test upd values",
       {"Expect 'updated', 'extrapolated', 'both', 'none' or 'warn'."}},
      {"steps = 2 4 6 ;",
       {},
       "",
       {"(Range test of updated or extrapolated values will produce warnings.)",
        "(Range test of initial values will produce warnings.)"},
       "gragg:2,4,6/1"},
      // The command-line words.
      {"",
       [](vx::output_run& r) {
         // The Command file of this row is empty, so the step counts in the summary come from
         // automatic accuracy alone. A value such as af goes with its own af_given flag.
         r.cl.aa = 1;
         r.cl.af_given = 1;
         r.cl.af = 5;
         r.cl.ap_given = 1;
         r.cl.ap = 90.0f;
         r.cl.ac_given = 1;
         // The capital letter is deliberate input: the word is echoed as typed, yet the criterion
         // is stored as the lower-case 'b' checked after the table.
         r.cl.ac = "Both";
       },
       "",
       {"[Doing automatic accuracy (command line)]", "[Automatic accuracy figures set to 5 (command line).]",
        "[Automatic accuracy percent set to", "[Automatic accuracy criterion set to Both (command line).]",
        "(Accuracy criterion is both DATA and the SOLUTION.)"},
       "gragg:2,4,6/2"},
  });
  // These four checks read what the last row of the table left in the global blocks, so that row
  // must stay last.
  EXPECT_EQ(zgacc::st.criterion, 'b');
  EXPECT_EQ(zgacc::st.figures, 5);
  EXPECT_EQ(zgrcw1::st.autoacc(), 1);
  // The two range-test settings: "yb" goes with testing initial values and both kinds of updated
  // values, as automatic accuracy gives by default. The run below, without it, ends with "ww",
  // which goes with warnings.
  EXPECT_EQ(zgrcw2::st.w1.str() + zgrcw2::st.w2.str(), "yb");

  // Without automatic accuracy its statements stay unread.
  again();
  // Figures of 9 and a percent of 200 are outside the accepted ranges, so the run could not
  // succeed if these statements were read.
  EXPECT_EQ(sim("steps = 2 4 6 ;\naccuracy figures = 9 ;\naccuracy percent = 200 ;\naccuracy criterion = x ;\n"
                "minimum subinterval length = 3 ;\nminimum subinterval fails = x ;\n"),
            "");
  // Six statements went in and the steps statement was used, which leaves the five that belong to
  // automatic accuracy.
  EXPECT_EQ(unconsumed().size(), 5u);
  EXPECT_EQ(zgrcw2::st.w1.str() + zgrcw2::st.w2.str(), "ww");
}

// Johansen's method ends as one Euler step in one subinterval, even where the Command file asks
// for steps 2 and 4 and four subintervals. Newton's method is also stored as euler, with its
// corrections shown separately, and takes a single step count. The newton statements are refused
// under any other method tried here, including the default.
TEST_F(SimulationSetUp, MethodStatements) {
  check({
      {"method = johansen ;\nsubintervals = 4 ;\nsteps = 2 4 ;", {}, "", {"(Using Johansen's method.)"}, "euler:1/1"},
      {"steps = 2 4 ;",
       [](vx::output_run& r) { r.cl.meth_given = 1, r.cl.meth = "x"; },
       "",
       {"(Using Johansen's method.)"},
       "euler:1/1"},
      {"method = johansen ;\nautomatic accuracy = yes ;",
       {},
       "E-Johansen and auto accuracy inconsistent",
       {"%% Automatic accuracy cannot be used with Johansen's method"}},
      {"steps = 3 ;",
       [](vx::output_run& r) { r.cl.meth_given = 1, r.cl.meth = "Euler"; },
       "",
       {"[Method is \"Euler\" (command line)]", "(Method is euler.)", "(Doing a single 3-step euler solution.)"},
       "euler:3/1"},
      {"method = newton ;\nsteps = 10 ;",
       {},
       "",
       {"(Method is newton.)", "(Using default Newton steps-per-euler of 2.)",
        "(Doing a single 10-step euler solution.)", "(Each euler step followed by 2 newton corrections,",
        "with 4 extra newton corrections after the last step.)"},
       "euler:10/1"},
      {"method = newton ;\nnewton shock = no ;\nnewton steps-per-euler = 3 ;\nnewton extra-steps-at-end = 1 ;\n"
       "steps = 4 ;",
       {},
       "",
       {"(Usual shocks for each euler step.)", "(Newton steps-per-euler set at 3.)",
        "(Newton extra-steps-at-end set at 1.)", "(Each euler step followed by 3 newton corrections,"},
       "euler:4/1"},
      {"method = newton ;\nnewton shock = maybe ;",
       {},
       "E-Newton shock not = yes/no",
       {"Expect yes or no after \"newton shock =\""}},
      {"method = euler ;\nnewton shock = yes ;",
       {},
       "E - wrong method for newton shock command",
       {"For Command file statement \"newton shock =...\"", "method must be newton."}},
      {"newton steps-per-euler = 1 ;", {}, "E - wrong method for newton step-per-euler command"},
      {"newton extra-steps-at-end = 1 ;",
       {},
       "E - wrong method for \"newton extra-steps-at-end\" command",
       {"For CMF statement \"newton extra-steps-at-end =...\""}},
      {"method = newton ;\nsteps = 4 ;", [](vx::output_run&) { newtl::st.nwt() = 1; },
       "E-NWT not needed with method=newton"},
      {"method = newton ;\nsteps = 2 4 ;",
       {},
       "E-Newton's method and nmstsl > 1",
       {"only one number after steps is allowed, not 2."}},
  });
}

// Gragg needs counts that are all even or all odd, so 2 4 5 fails there but passes with euler. The
// digits of msc are positions in the list of counts, not counts: with 2 4 6, "23" keeps 4 and 6,
// and "2" keeps 4. A position beyond the list is an error. Counts on the command line replace
// those of a steps statement but do not stand in for a missing one.
TEST_F(SimulationSetUp, StepStatements) {
  check({
      {"steps = 2 4 6 ;",
       {},
       "",
       {"(Method is gragg.)", "(Extrapolating from 2, 4 and 6-step solutions.)"},
       "gragg:2,4,6/1"},
      {"steps = 2 4 5 ;", {}, "E-Step numbers inconsistent", {"all step numbers must be even or all must be odd."}},
      {"method = euler ;\nsteps = 2 4 5 ;",
       {},
       "",
       {"(Extrapolating from 2, 4 and 5-step solutions.)"},
       "euler:2,4,5/1"},
      {"method = midpoint ;\nsteps = 3 5 ;", {}, "", {"(Extrapolating from 3 and 5-step solutions.)"}, "midpt:3,5/1"},
      {"steps = 4 2 ;", {}, "E-Step numbers not in increasing order"},
      {"steps = 1 2 3 4 ;",
       {},
       "E-Too many solutions requested",
       {"steps = 1 2 3 4 ;", "?", "%% At most 3 separate solutions are allowed."}},
      {"steps = ;", {}, "E-No step numbers", {"%% No step numbers present."}},
      {"steps = 2 x ;", {}, "E-integer steps expected", {"Integer number of steps expected but not found."}},
      {"", {}, "E-Number of steps not specified", {"%% Number of steps has not been specified."}},
      {"", [](vx::output_run& r) { r.cl.steps_given = 1, r.cl.steps = "2,4"; }, "E-Number of steps not specified"},
      {"automatic accuracy = yes ;\nsteps = 4 8 ;",
       {},
       "E-Unexpected number of steps specified",
       {"steps = 4 8 ;", "Three different step numbers are required if"}},
      {"steps = 2 4 ;\nsteps = 2 ;",
       {},
       "E-Two 'STEPS =' statements",
       {"Only one \"steps = ... ;\" statement is allowed in a Command file."}},
      // The command-line words.
      {"steps = 2 4 6 ;",
       [](vx::output_run& r) { r.cl.msc_given = 1, r.cl.msc = "23"; },
       "",
       {"[Doing 4 and 6-step solutions (from command line).]"},
       "gragg:4,6/1"},
      {"steps = 2 4 6 ;", [](vx::output_run& r) { r.cl.msc_given = 1, r.cl.msc = "13"; }, "", {}, "gragg:2,6/1"},
      {"steps = 2 4 6 ;",
       [](vx::output_run& r) { r.cl.msc_given = 1, r.cl.msc = "2"; },
       "",
       {"[Doing a single 4-step solution (from command line).]"},
       "gragg:4/1"},
      {"steps = 4 ;", [](vx::output_run& r) { r.cl.msc_given = 1, r.cl.msc = "12"; },
       "E-Unexpected value after \"msc=\" on command line:12"},
      {"steps = 2 4 ;", [](vx::output_run& r) { r.cl.msc_given = 1, r.cl.msc = "3"; },
       "E-Unexpected value after \"msc=\" on command line:3"},
      {"steps = 2 4 ;", [](vx::output_run& r) { r.cl.msc_given = 1; }, "E-No values after -msc= on command line"},
      {"steps = 2 4 6 ;",
       [](vx::output_run& r) { r.cl.steps_given = 1, r.cl.steps = "3,6,9"; },
       "E-Step numbers inconsistent",
       {"[Steps set as 3,6,9 (from command line).]"}},
      {"steps = 2 4 6 ;", [](vx::output_run& r) { r.cl.steps_given = 1, r.cl.steps = "1,2,3,4"; },
       "E-Expect up to 3 integers after \"-steps=\" on command line"},
      {"steps = 2 4 6 ;",
       [](vx::output_run& r) {
         // Given together, the step counts win and msc has no effect: position 1 alone would have
         // left a single count, but both 4 and 8 remain.
         r.cl.steps_given = 1, r.cl.steps = "4,8";
         r.cl.msc_given = 1, r.cl.msc = "1";
       },
       "",
       {},
       "gragg:4,8/1"},
      // Subintervals.
      {"steps = 2 4 6 ;",
       [](vx::output_run& r) { r.cl.si_given = 1, r.cl.si = 3; },
       "",
       {"[Using 3 subintervals (command line)]", "(Number of subintervals is 3.)"},
       "gragg:2,4,6/3"},
      {"steps = 2 4 ;\nsubintervals = 0 ;",
       {},
       "E-Subinterval number problem",
       {"Number of subintervals must be at least 1."}},
      {"steps = 4 ;\nsubintervals = 3 ;",
       {},
       "E-Subinterval/steps problem",
       {"You have specified 3 subintervals but are only"}},
      {"subintervals = 3 ;",
       [](vx::output_run& r) { r.cl.meth_given = 1, r.cl.meth = "path"; },
       "",
       {"(Method is path.)", "(Number of subintervals is 3.)"},
       "path:1/3"},
      // The final check of the step counts.
      {"steps = 0 2 4 ;", {}, "E-Unexpected input in non-recovery mode", {" Each answer must be at least one."}},
      {"steps = 0 ;", {}, "E-Unexpected input in non-recovery mode", {" Each answer must be at least one."}},
      {"steps = 0 2 4 ;",
       [](vx::output_run&) { vxsrec(1); },
       "E-Number of steps not specified",
       {"  Please enter the information again."}},
      {"automatic accuracy = yes ;",
       [](vx::output_run& r) {
         // In recovery mode a count of zero no longer ends the run at once. The counts 0,2,4 are
         // rejected, and automatic accuracy then supplies its own 2, 4 and 6; without automatic
         // accuracy the row above ends with no step counts at all.
         vxsrec(1);
         r.cl.steps_given = 1, r.cl.steps = "0,2,4";
       },
       "",
       {"  Please enter the information again."},
       "gragg:2,4,6/2"},
  });
}

}  // namespace

namespace {

// An existing Equations file (write type "ha", with its model
// identification) and SLC file of the stem.
void existing_files(const std::string& stem) {
  // The error text s is passed from call to call and examined once at the end; ok reports the open
  // separately.
  vx::ftext s(70), wt(2, "ha");
  int32_t u = 0, ok = 0;
  vxunit("new", u, s);
  opflpn(u, stem + ".eq4", "new", "header", ok, s);
  // A failed ASSERT leaves only this helper. The calling test goes on and would then fail at its
  // own run.
  ASSERT_EQ(ok, 1);
  // The write type goes in ahead of the model identification, and "ha" is passed to both calls so
  // that the two agree.
  vxflwt("wr", u, wt, s);
  wmodel(u, "ha", vx::ftext(8, "OLDM"), 3, vx::ftext(60, "old ident"), s);
  clseq(u, "keep", s);
  // Closing keeps the file on disk, and this call then gives the unit number back, so that the run
  // under test starts without it in use.
  vxunit("end", u, s);
  ASSERT_EQ(vxtest::trimmed(s), "");
  // The stream is a temporary, so the file is closed at the end of the statement. It stays empty,
  // which is enough because the set-up is only expected to find and open it.
  std::ofstream(stem + ".slc") << "";
}

// Adds nothing to the fixture; it groups the file tests under a name of their own.
class SimulationFiles : public SimulationSetUp {};

// Naming an existing Equations file also selects the SLC file of the same stem, and the model's
// name, version and identifier are taken from the file. The table then covers statements and
// settings that cannot go with it.
TEST_F(SimulationFiles, ExistingEquationsFile) {
  // A complete method and step set-up, so that a failure in these rows comes from the file
  // statements and not from missing step counts.
  const std::string euler = "method = euler ;\nsteps = 4 ;\n";
  existing_files("old");
  ASSERT_EQ(sim((euler + "use equations file old ;\n").c_str()), "") << out();
  EXPECT_TRUE(printed("(Using existing Equations file 'old.eq4'.)")) << out();
  EXPECT_TRUE(printed("(Using existing SLC file 'old.slc'.)")) << out();
  // These are the values that existing_files wrote, so the match shows that they were read back
  // from the header and not from the Command file, which has no model statements.
  EXPECT_EQ(std::string(vx::rtrim(kxinc1::st.mname)) + "/" + vx::itoa(kxinc1::st.versn) + "/" +
                std::string(vx::rtrim(kxinc1::st.ident)),
            "OLDM/3/old ident");
  // The same flag is held in the names of the run and in a global block, and both must be set.
  EXPECT_EQ(names.usoebc, 1);
  EXPECT_EQ(zgpf1::st.usoebc(), 1);
  EXPECT_EQ(zglg1::st.oldslc(), 1);
  EXPECT_EQ(vx::rtrim(names.oldslc), "old.slc");

  check({
      // The failure of the open passes through.
      {euler + "use equations file old ;\nuse slc file other ;",
       {},
       "E-Unexpected input in non-recovery mode",
       {"UNABLE TO OPEN EXISTING FILE 'other.slc'."}},
      {euler + "use equations file old ;\nuse bcv file x ;",
       {},
       "E-Use BCV file no longer supported",
       {"It was replaced in Release 10 by \"use slc file\"."}},
      {euler + "use equations file old ;", [](vx::output_run& r) { r.wrsvi = 1; }, "E-WRSVI,USOEBC incompatible"},
      {euler + "use equations file old ;", [](vx::output_run&) { zgmemwf::st.csshm = 1; },
       "E-Sharing memory not compatible with old EQ,BCV files"},
  });
  // A program that cannot simulate opens nothing.
  again();
  // Here ondf is called directly, because sim would set simcapable back to 1.
  run.simcapable = 0;
  run.eqform = run.simulation = 1;
  EXPECT_EQ(ondf((euler + "use equations file old ;\n").c_str()), "E-Cannot do sim so cannot use Eq file");
  EXPECT_TRUE(printed("You must use BELUQ for simulations.")) << out();
  // The refusal has to come before the set-up mentions the existing file.
  EXPECT_FALSE(printed("old.eq4")) << out();
  // The new SLC file may not be the existing one.
  again();
  // The Command file run.cmf gives the new SLC file the name run.slc, which is also the name of
  // the existing one for stem run. Writing it would destroy an input of the same run.
  existing_files("run");
  EXPECT_EQ(sim((euler + "use equations file run ;\n").c_str(), "run.cmf"), "E-Old/new SLC name clash");
}

// Covers a named Equations file in a simulation, the same file without a simulation, and a run in
// which neither a simulation nor a saved file needs the equations.
TEST_F(SimulationFiles, NewEquationsFile) {
  ASSERT_EQ(sim("method = euler ;\nsteps = 4 ;\nequations file = neweq ;\nmodel = MYMOD ;\nversion = 2 ;\n"
                "identifier = my big model ;\n"),
            "");
  EXPECT_TRUE(printed("(New Equations file is 'neweq.eq4'.)")) << out();
  EXPECT_TRUE(printed("(Model is 'MYMOD'.   Version number is 2.)")) << out();
  EXPECT_TRUE(printed("(Model identifier is")) << out();
  EXPECT_EQ(vx::rtrim(kxinc1::st.ident), "my big model");
  EXPECT_EQ(names.wreq, 1);
  // The set-up leaves the file open for the records that follow, so it is closed, and kept, before
  // its headers are read from disk.
  close_kept(zgun1::st.equations());
  // The order of the records counts as well as their presence, since the two lists are compared
  // whole.
  EXPECT_EQ(headers("neweq.eq4"), (Lines{"XXCR", "XXCD", "XXCP", "XXHS", "XXWT", "XXNB", "XXPG", "XXPR", "XXVN"}));

  check({{"steps = 4 ;\nequations file = e ;",
          [](vx::output_run&) { zgmemwf::st.nzshm = 1; },
          "E-Sharing memory. Do sim or save Eq file (not both)",
          {"cannot save an Equations file"}}});

  // Without a simulation the EWK file follows the Equations file.
  again();
  // With equations but no simulation, ondf is called directly so that the simulation flag is not
  // forced on.
  run.eqform = 1;
  EXPECT_EQ(ondf("equations file = neweq ;\n"), "");
  // The Command file is still job.cmf, so this stem shows that the Equations file's name takes
  // precedence.
  EXPECT_EQ(vx::rtrim(names.ewk).substr(0, 6), "neweq.");
  EXPECT_EQ(run.eqform, 1);

  // Equations that nothing needs are not formed.
  again();
  run.eqform = 1;
  EXPECT_EQ(ondf(""), "");
  // The set-up itself clears the flag it was given, so a caller must look at it again after the
  // set-up.
  EXPECT_EQ(run.eqform, 0);
  EXPECT_TRUE(printed("(Model is ''.   Version number is 1.)")) << out();
}

// Follows the Solution, SLC, UDC and AVC files from their names to their heading records. An AVC
// file is accepted only where both the SLC and the UDC file are produced.
TEST_F(SimulationFiles, SolutionAndCoefficientFiles) {
  ASSERT_EQ(sim("method = euler ;\nsteps = 4 ;\nCVL file = yes ;\n"), "");
  EXPECT_TRUE(printed("(Solution file is 'job.sl4'.)")) << out();
  EXPECT_TRUE(printed("Ignoring request to write CVL file since are doing simulation.")) << out();
  EXPECT_FALSE(exists("job.cvl"));
  // The length of the stem shared by the files: "job" has three characters.
  EXPECT_EQ(names.lslnroot, 3);
  close_kept(zgun1::st.solution());
  close_kept(zgslc1::st.unit());
  // The Solution file carries the model identification records as well as those of the run. The
  // SLC list below is shorter and has none of XXPG, XXPR and XXVN.
  EXPECT_EQ(headers("job.sl4"), (Lines{"XXCR", "XXCD", "XXCP", "XXHS", "XXTD", "XXWT", "XXNB", "XXPG", "XXPR", "XXVN",
                                       "PGNM", "WDIR", "CMDL", "ZPFL", "XXTT", "TSFN", "CMDF", "CMFN"}));
  EXPECT_EQ(headers("job.slc"),
            (Lines{"XXCR", "XXCD", "XXCP", "XXHS", "XXTD", "XXWT", "XXNB", "XXTT", "TSFN", "CMFN"}));
  EXPECT_EQ(zgslc2::st.deleteslc(), 0);

  check({
      {"steps = 4 ;\nsolution file = sol ;\nslc file = no ;", {}, "", {"(Will not produce SLC file.)"}, "gragg:4/1"},
      {"steps = 4 ;",
       [](vx::output_run& r) { r.cl.udc = 1; },
       "",
       {"[Will produce UDC file (command line).]"},
       "gragg:4/1"},
      {"steps = 4 ;\nAVC file = yes ;",
       {},
       "E-AVC/SLC/UDC problem",
       {"Can only write AVC file if producing both SLC and UDC files."}},
      {"steps = 4 ;\nUDC file = yes ;\nAVC file = yes ;",
       {},
       "",
       {"(Will produce UDC file.)", "(Will produce AVC file.)"},
       "gragg:4/1"},
  });
  // Both files come from the first row, although it said "slc file = no". They are still here
  // because the reset between rows does not clear the directory.
  EXPECT_TRUE(exists("sol.sl4") && exists("sol.slc"));
  EXPECT_EQ(zgslc2::st.deleteslc(), 0);
  // The units belong to the last row of the table, the one that produced both a UDC and an AVC
  // file, and are still open.
  for (const auto& [unit, name, longname] : {std::tuple{names.udcun, "job.udc", "when SL4 and UDC files created"},
                                             std::tuple{names.avcun, "job.avc", "when SL4 and AVC files created"}}) {
    close_kept(unit);
    int32_t u = 0, ok = 0, found = 0;
    vxunit("new", u, e);
    // The file is opened again as an old one, so the long name is read from disk and not from
    // anything the set-up still holds.
    opflpn(u, name, "old", "header", ok, e);
    vx::ftext text(40), ln(70);
    rdtmdt(u, "unformatted", "XXTD", found, text, ln, e);
    EXPECT_EQ(vx::rtrim(ln), longname);
    clseq(u, "keep", e);
    vxunit("end", u, e);
  }

  again();
  EXPECT_EQ(sim("steps = 4 ;\nslc file = no ;\n"), "");
  // Declining the SLC file does not stop it from being made; the file exists after the set-up, and
  // this flag marks it for deletion instead.
  EXPECT_EQ(zgslc2::st.deleteslc(), 1);
  EXPECT_TRUE(exists("job.slc"));
  again();
  // The Solution file normally takes its stem from the Command file. A Command file named "job",
  // without a suffix, gives none, so the set-up stops.
  EXPECT_EQ(sim("steps = 4 ;\n", "job"), "E-Solution file name not specified");
  EXPECT_TRUE(printed("Then Solution file will be given same name as Command file.)")) << out();
}

// The file is made when several solutions are extrapolated. With a single step count the statement
// is never read, so it shows up among the unconsumed ones.
TEST_F(SimulationFiles, ExtrapolationAccuracyFile) {
  ASSERT_EQ(sim("steps = 2 4 6 ;\nextrapolation accuracy file = yes ;\n"), "");
  EXPECT_TRUE(printed("(Extrapolation Accuracy file is 'job.xac'.)")) << out();
  // The file must be closed first so that its text is complete on disk when it is read.
  close_kept(zgun1::st.xac());
  const std::string xac = vxtest::read_file("job.xac");
  // Searching backwards from position 0 can match only at the very start, so this is a test of the
  // opening lines. What follows them is left unchecked.
  EXPECT_EQ(xac.rfind(" \n  Results shown in the extrapolation part of this file are\n"
                      "   2-step,  4-step,  6-step  and extrapolated results.\n ! (This Extrapolation Accuracy file is",
                      0),
            0u)
      << xac;

  // A single calculation without debug option 1 never asks.
  again();
  EXPECT_EQ(sim("steps = 4 ;\nextrapolation accuracy file = yes ;\n"), "");
  EXPECT_EQ(unconsumed(), Lines{"extrapolation accuracy file = yes ;"});
  EXPECT_FALSE(exists("sol.xac"));

  again();
  // The file of the first run is still there and has to go before a directory can take its name. A
  // directory cannot be opened as a file, which forces the failure.
  std::filesystem::remove("job.xac");
  std::filesystem::create_directory("job.xac");
  EXPECT_EQ(sim("steps = 2 4 6 ;\nextrapolation accuracy file = yes ;\n"), "E-Could not open XAC file");
}

// The files of a simulation are made before the data files are opened:
// none of them takes the name of a file that the Command file names (an
// input, an old xfile), and the file of that name stays as it was.
TEST_F(SimulationFiles, NoneTakesTheNameOfAnInput) {
  // Each case has a Command file, the input whose name collides, and the words that tell what that
  // input is. The collision may come from a named file, from a stem taken from job.cmf as with
  // job.udc, or from another spelling of the same path, as with ./base.eq4.
  const struct {
    std::string cmf, input, says;
  } cases[] = {
      {"solution file = base ;\nfile basedata = base.sl4 ;", "base.sl4",
       "This is the data file with logical name 'basedata' of this run,"},
      {"solution file = sol ;\nfile basedata = sol.slc ;", "sol.slc",
       "This is the data file with logical name 'basedata' of this run,"},
      {"UDC file = yes ;\nxfile (old) prev \"job.udc\" ;", "job.udc",
       "This is the xfile with logical name 'prev' of this run,"},
      {"equations file = base ;\nfile basedata = ./base.eq4 ;", "base.eq4",
       "This is the data file with logical name 'basedata' of this run,"},
      {"steps = 2 4 6 ;\nextrapolation accuracy file = yes ;\nfile basedata = job.xac ;", "job.xac",
       "This is the data file with logical name 'basedata' of this run,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmf);
    again();
    std::ofstream(c.input) << "the user's input";
    // The extrapolation case brings its own three step counts, and a second steps statement would
    // be an error, so only the other cases get the euler lines in front.
    const std::string cmf = c.cmf.starts_with("steps") ? c.cmf : "method = euler ;\nsteps = 4 ;\n" + c.cmf;
    if (c.cmf.starts_with("equations")) run.eqform = 1;
    // Any ERRMES will do here; the reason for the failure is checked through the shown text below.
    EXPECT_NE(sim(cmf.c_str()).substr(0, 2), "") << out();
    EXPECT_TRUE(printed("UNABLE TO CREATE NEW FILE")) << out();
    EXPECT_TRUE(printed(c.says)) << out();
    // The input must be neither deleted nor rewritten: this rules out the message of a deletion,
    // and the next check compares the contents.
    EXPECT_FALSE(printed("(Existing file '" + c.input + "' has been deleted.)")) << out();
    EXPECT_EQ(vxtest::read_file(c.input), "the user's input");
  }
}

// Compares the whole directory after each run, so an extra work file fails the test just as a
// missing one does. Automatic accuracy adds the aal, ewk and iwk files, and a nonzero nzshm adds
// the msk, s1k and smk files.
TEST_F(SimulationFiles, WorkFiles) {
  const struct {
    std::string cmf;
    std::function<void()> set;
    Lines made;
  } cases[] = {
      {"method = euler ;\nsteps = 4 ;", {}, {"job.pwk", "job.swk"}},
      {"steps = 2 4 6 ;", {}, {"job.dwk", "job.pwk", "job.swk"}},
      {"automatic accuracy = yes ;\nmethod = euler ;", {}, {"job.aal", "job.ewk", "job.iwk", "job.pwk", "job.swk"}},
      {"method = euler ;\nsteps = 4 ;", [] { kxinc5::st.nsubto = 1; }, {"job.en0", "job.pwk", "job.swk"}},
      {"automatic accuracy = yes ;\nmethod = euler ;",
       [] { kxinc5::st.nsubto = 1; },
       {"job.aal", "job.en0", "job.ewk", "job.iwk", "job.pn0", "job.pwk", "job.swk"}},
      {"method = euler ;\nsteps = 4 ;",
       [] { zgmemwf::st.nzshm = 1; },
       {"job.msk", "job.pwk", "job.s1k", "job.smk", "job.swk"}},
      {"method = euler ;\nsteps = 2 4 ;\nsubintervals = 2 ;",
       [] { zgmemwf::st.nzshm = 1; },
       {"job.fak", "job.iwk", "job.msk", "job.mvk", "job.pwk", "job.s1k", "job.smk", "job.swk"}},
  };
  // Present in all cases, whatever the method or the memory settings; the list of a case holds
  // just what comes on top of these.
  const Lines always = {"job-assert-arith-fail.har", "job.cmf", "job.rdt", "job.sl4", "job.slc", "m.axt"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmf);
    // The directory is emptied first, since work files of the previous case would otherwise be
    // counted as made by this one.
    for (const auto& f : std::filesystem::directory_iterator(".")) std::filesystem::remove(f.path());
    again();
    // Some cases have no setting, and calling an empty function object would throw.
    if (c.set) c.set();
    ASSERT_EQ(sim(c.cmf.c_str()), "") << out();
    Lines want = always;
    want.insert(want.end(), c.made.begin(), c.made.end());
    // The two lists were simply joined, so they are sorted again to match the order that files()
    // returns.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(files(), want);
  }
  // The name is filled in although no job.cdk is among the files just listed, so a name here does
  // not mean that the file exists.
  EXPECT_EQ(vx::rtrim(zgmemwf::st.cdkfile), "job.cdk");

  // The automatic-accuracy file is empty.
  again();
  ASSERT_EQ(sim("automatic accuracy = yes ;\n"), "");
  EXPECT_EQ(std::filesystem::file_size("job.aal"), 0u);
  EXPECT_EQ(zgaal::st.on, 1);

  // Complementarities without the accurate run need a single Euler
  // calculation.
  again();
  // Set after the reset, as again() comes before every setting. Three gragg solutions are refused
  // with it, while one 3-step euler calculation below is accepted.
  cplog7::st.noaccrun() = 1;
  EXPECT_EQ(sim("steps = 2 4 6 ;\n"), "E-Problem setting up not to do accurate run");
  EXPECT_TRUE(printed("\"complementarity do_acc_run = no ;\" is only allowed")) << out();
  EXPECT_TRUE(printed("16.5.6")) << out();
  again();
  cplog7::st.noaccrun() = 1;
  EXPECT_EQ(sim("method = euler ;\nsteps = 3 ;\n"), "");
}

}  // namespace
