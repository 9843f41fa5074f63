/*
 * Feeds short Command files to zgopcf and compares the error text it returns, the lines it echoes
 * and the settings that end up different from a baseline. Most cases are table rows passed to
 * check: the statements, the expected error (empty when they are accepted), the echoed lines, the
 * changed settings and, in two rows, a function that presets state. The settings live in global
 * blocks, so a test that makes several runs by hand calls fresh_case between them and presets
 * state after that call, not before it.
 */
#include "driver/general_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/option_test_fixture.h"
#include "run_frame/log_files.h"
#include "run_frame/vxbas1.h"

namespace {

using Lines = std::vector<std::string>;

// Shared by the refusals of an out-of-range display size, a word or number that cannot be
// interpreted, and two spellings that exclude each other. A sign in an integer query ends with a
// different text, "E-Expected integer in Command file statement".
constexpr const char* nonrecovery = "E-Unexpected input in non-recovery mode";

class GeneralOptions : public opttest::options_case {};

// Neither statement is a general option, so the run must leave no trace: no error, no echo, no
// changed setting, and both statements still waiting for their own readers.
TEST_F(GeneralOptions, WithoutTheirStatementsEverySettingStaysAndNothingIsShown) {
  // The baseline has to be taken before the run, because changes compares it with the settings
  // read afterwards.
  const opttest::Settings base = without_statements();
  EXPECT_EQ(run("steps = 2 4 ;\nmethod = euler ;\n"), "");
  EXPECT_EQ(out(), "");
  EXPECT_EQ(changes(base, settings()), Lines{});
  // The letters stand for sets, elements, coefficients and exact, in that order, as the
  // check-on-read rows further down show: "elements = no" turns wfnn into wnnn, and "sets = yes"
  // with "coefficients = warn" turns it into ffwn.
  EXPECT_EQ(zgchel::st.chel.str(), "wfnn");
  // Statements of other readers stay for them.
  EXPECT_EQ(unconsumed(), (Lines{"steps = 2 4 ;", "method = euler ;"}));
}

// The statements are deliberately out of order: the log statement stands last in the file but is
// echoed first, and writehav2 stands first but is echoed last. A change in the order of the
// queries in zgopcf breaks this test even when every setting is still right.
TEST_F(GeneralOptions, EchoesComeInTheFixedOrderOfTheQueries) {
  // The log statement takes over the temporary log, so that log has to be running first. The error
  // text is checked at once, or a failure here would look like one of the run below.
  vxtlog("A BANNER", e);
  ASSERT_EQ(err(), "");
  // The share_memory statement is written without "=", which is accepted just as the form with "="
  // is. No statement sets the MA48 compressions or the growth of MMNZ, so both follow from the
  // sharing and are echoed with "since are sharing memory".
  EXPECT_EQ(run("writehav2 = always ;\n"
                "share_memory yes ;\n"
                "ma48 use_original = yes ;\n"
                "initialise coefficients = 2 ;\n"
                "complementarity do_approx_run = no ;\n"
                "duplicate headers = keep ;\n"
                "check-on-read all = warn ;\n"
                "SVI file = <cmf>.svi ;\n"
                "DPN = yes ;\n"
                "display width = 100 ;\n"
                "assertions = no ;\n"
                "simulation = no ;\n"
                "log file = golden.log ;\n"),
            "");
  // The whole output is compared, including the lines of two blanks that come before some echoes
  // and not others. The check-on-read and SVI file statements show nothing, so they have no line
  // here; the checks after this one prove that they were read.
  EXPECT_EQ(out(),
            "  \n"
            "  (Writing output to log file, and also to the terminal.)\n"
            " (Opened new text file 'golden.log'.)\n"
            "  \n"
            "  (Not doing a simulation.)\n"
            " (Will ignore any assertion failures.)\n"
            "  \n"
            "  (Display file width set to 100.)\n"
            "  \n"
            "  (New page will be started on display file only when needed.)\n"
            " (Duplicate headers on any file are a fatal error.\n"
            "  A new file with them will be KEPT.)\n"
            "  \n"
            "  (Will not do approx run for complementarities.)\n"
            "  \n"
            "  (Will initialise all coefficients to 2.)\n"
            "  [Sharing memory.]\n"
            "  \n"
            "  (Will use original version of MA48 routines.)\n"
            " (Will do compressions in MA48A since are sharing memory.)\n"
            " (Will increase MMNZ at a medium rate in MA48 since are sharing memory.)\n"
            "  \n"
            "  (Will always write version 2 header arrays.)\n");
  // In the file name <cmf> becomes the Command file's name without its suffix, so run.cmf gives
  // run.svi. Comparing eight characters takes in the blank after the name and shows that nothing
  // follows it directly.
  EXPECT_EQ(zgdrv::st.svifile.view().substr(0, 8), "run.svi ");
  EXPECT_TRUE(unconsumed().empty());
}

// Table A, table B and table E: what each statement sets and shows.
TEST_F(GeneralOptions, EachStatementSetsItsSettingAndShowsIt) {
  // An empty settings list means that the statement restates the baseline: "IZ1 = yes" is echoed
  // but changes nothing. The display sizes start from 132,58,6 (width, length, decimals), so
  // length 20 gives 132,20,6. Rows on both sides of a limit pin it down: widths 70 to 200, lengths
  // from 20, decimals 0 to 10. A value of -1 fails earlier, because the query takes digits only.
  // With "NAS = yes" and "assertions = warn" together both are echoed, but the assertions
  // statement decides: doasch is w and noassert is back at its baseline.
  check({
      {"simulation = no ;", "", {"(Not doing a simulation.)"}, {"nosim=1"}},
      {"simulation = analyse-closure ;",
       "",
       {"(Creating SLC and SL4 files for closure analysis.)"},
       {"clospluszeros=1"}},
      {"NIR = yes ;", "", {"(Not doing iterative refinement of solutions.)"}, {"itref=0"}},
      {"CPU = yes ;", "", {"(Reporting CPU times.)"}, {"cpu=1"}},
      {"EAA = yes ;", "", {"(Echoing all activity.)"}, {"echo=y"}},
      {"IZ1 = no ;", "", {"(Not ignoring zero coefficients on step 1.)"}, {"kzero1=1"}},
      {"IZ1 = yes ;", "", {"(Ignoring zero coefficients on step 1.)"}, {}},
      {"DWS = yes ;", "", {"(Doing displays and writes to terminal at all steps.)"}, {"dispall=1", "twall=1"}},
      {"TWC = yes ;", "", {"(Writes to the terminal will be in column order.)"}, {"tworder=col"}},
      {"TWC = no ;", "", {"(Writes to the terminal will be in row order.)"}, {}},
      {"NAS = yes ;", "", {"(Doing no assertions.)"}, {"doasch=n", "noassert=1"}},
      {"NAS = no ;", "", {"(Doing assertions.)"}, {}},
      {"NAS = yes ;\nassertions = warn ;",
       "",
       {"(Doing no assertions.)", "(Will only warn about assertion failures.)"},
       {"doasch=w"}},
      {"RQF = 0 ;", "", {"(Requiring 0 figures accuracy.)"}, {}},
      {"RQF = 4 ;", "", {"(Requiring 4 figures accuracy.)"}, {"reqf=4"}},
      // The integer queries take digits only.
      {"RQF = -3 ;", "E-Expected integer in Command file statement", {"RQF = -3 ;"}},
      {"display width = 70 ;", "", {"(Display file width set to 70.)"}, {"zgdspi=70,58,6"}},
      {"display width = 200 ;", "", {"(Display file width set to 200.)"}, {"zgdspi=200,58,6"}},
      // A value out of range: the statement with the marker, its line and
      // the file, then the limit.
      {"display width = 69 ;",
       nonrecovery,
       {"display width = 69 ;", "?", "%% Semantic error in Command file statement number 1 near",
        "character number 17.", "(Line 1 of the file.)", "File is: run.cmf",
        "%% Display width must be between 70 and 200."}},
      {"display width = 201 ;", nonrecovery, {"display width = 201 ;", "?"}},
      {"display length = 20 ;", "", {"(Display file length set to 20.)"}, {"zgdspi=132,20,6"}},
      {"display length = 19 ;", nonrecovery, {"display length = 19 ;", "?"}},
      {"display decimals = 0 ;", "", {"(0 figures after decimal place in display files.)"}, {"zgdspi=132,58,0"}},
      {"display decimals = 10 ;", "", {"(10 figures after decimal place in display files.)"}, {"zgdspi=132,58,10"}},
      {"display decimals = 11 ;", nonrecovery, {"display decimals = 11 ;", "?"}},
      {"display decimals = -1 ;", "E-Expected integer in Command file statement", {"display decimals = -1 ;"}},
      {"D1C = yes ;", "", {"(Will display 1-dimensional arrays as columns.)"}, {"zgdspl=0,0,0"}},
      {"M28 = yes ;", "", {"(Using MA28 routines (rather than MA48).)"}, {"usema48=0"}},
      {"NWT = yes ;", "", {"(Using Newtons method.)"}, {"newton=1", "newtl=1010", "newtrptlog=10000"}},
      {"NWT = no ;", "", {"(Not using Newtons method.)"}, {}},
      {"report newton min_error = 0.5 ;",
       "",
       {"(Will only report equations where Newton residual exceeds 0.50000000.)"},
       {"newtr=0.50000000", "newtrptlog=10000"}},
      {"report newton errors = s ;", "", {"(Report Newton errors after each subinterval)"}, {"newtrptlog=11100"}},
      {"SSL = all ;", "", {}, {"ssl=a"}},
      {"Statements to shock variable with none exogenous are ok = yes ;",
       "",
       {"(\"Shock <x> = select from ..\" ok even if <x> has none exogenous.)"},
       {"sh0x=1"}},
      {"closure information file = \"<cmf>.cls\" ;", "", {}, {"clsfile=run.cls/1"}},
      {"randomize = no ;", "", {"(Not randomizing at the start.)"}, {"randomize=0"}},
      {"set elements read style = flexible ;",
       "",
       {"(Will check set elements read using flexible style syntax.)"},
       {"zeplasyntax=0"}},
      {"arithmetic problems = warn ;", "", {"(Arithmetic problems will not be fatal.)"}, {"arithfatal=0"}},
      {"postsim = no ;", "", {"(Will NOT do postsim processing.)"}, {"nopostsim=1"}},
      {"WHS = no ;", "", {"(Not Writing Header arrays Sparsely.)"}, {"whs=0"}},
      {"pivots modify MA48 = above ;",
       "",
       {"(Will modify pivots for MA48", "only if all new entries are above diagonal in permuted LHS.)"},
       {"pivmodify=above"}},
      {"pivots keep adding MA48 = no ;", "", {"(Will NOT keep adding to pivot set for MA48.)"}, {"pivkeepadding=no"}},
      {"writehav2 = IfNeeded ;", "", {"(Will write version 2 header arrays only if needed.)"}, {"writehav2=y"}},
      {"ma48 compress = few ;", "", {"(Will do only a FEW compressions in MA48A.)"}, {"compress=few"}},
      {"ma48 increase_mmnz = veryfast ;", "", {"(Will increase MMNZ very fast in MA48.)"}, {"increase=veryfast"}},
      {"LU decompose transpose = yes ;", "", {"(Will LU decompose transpose of LHS Matrix.)"}, {"lutranspose=1"}},
  });
}

// The "all" form sets the first three letters together and so cannot stand beside a sets, elements
// or coefficients statement. It can stand beside "exact", which has the fourth letter to itself:
// "exact = yes" with "all = warn" gives wwwy.
TEST_F(GeneralOptions, CheckOnReadLettersAndDuplicateHeaders) {
  // A yes becomes the letter f, warn becomes w and no becomes n, except that exact takes y and
  // refuses warn. The accepted check-on-read rows expect no echo. Deleting a new file with
  // duplicate headers is the baseline, so that row has an echo but no changed setting.
  check({
      {"check-on-read all = yes ;", "", {}, {"zgchel=fffn"}},
      {"check-on-read exact = yes ;\ncheck-on-read all = warn ;", "", {}, {"zgchel=wwwy"}},
      {"check-on-read sets = yes ;\ncheck-on-read coefficients = warn ;", "", {}, {"zgchel=ffwn"}},
      {"check-on-read elements = no ;", "", {}, {"zgchel=wnnn"}},
      {"check-on-read all = yes ;\ncheck-on-read sets = no ;",
       "E:Check-on-read problem",
       {"%% Since is a \"check-on-read all\" statement,", "cannot have any \"check-on-read coeff|sets|elem\" ones."}},
      {"check-on-read exact = warn ;",
       "E-Unexpected check-on-read statement",
       {"%% The statement \"check-on-read exact = warn ;\" is not allowed."}},
      {"duplicate headers = delete ;",
       "",
       {"(Duplicate headers on any file are a fatal error.", "A new file with them will be DELETED.)"},
       {}},
      {"duplicate headers = keep ;",
       "",
       {"(Duplicate headers on any file are a fatal error.", "A new file with them will be KEPT.)"},
       {"duplicates=k"}},
      {"duplicate headers = warn ;",
       "",
       {"(Duplicate headers on any file are not a fatal error.", "A warning only will be issued.)"},
       {"duplicates=w"}},
      {"duplicate headers = ignore ;",
       "",
       {"(Duplicate headers on any file are not a fatal error.",
        "They will be ignored - not even a warning  will be issued.)"},
       {"duplicates=i"}},
  });
}

// The setting is a pair, a flag and the value used. The baseline is 1 with zero, which is why YES
// changes nothing, while "no" clears the flag and 1.5 replaces the value.
TEST_F(GeneralOptions, InitialisingCoefficients) {
  // A word other than yes or no has to read as a real number, so abc is refused. The two
  // spellings, with s and with z, are both accepted but exclude each other, even when they ask for
  // the same value as in the last row.
  check({
      {"initialise coefficients = 1.5 ;", "", {"(Will initialise all coefficients to 1.5.)"}, {"zgincf=1,1.5000000"}},
      {"initialise coefficients = YES ;", "", {"(Will initialise all coefficients to zero.)"}, {}},
      {"initialize coefficients = no ;", "", {"(Will not initialise coefficients.)"}, {"zgincf=0,0.0000000"}},
      {"initialise coefficients = abc ;",
       nonrecovery,
       {"Problem interpreting \"INITIALISE COEFFICIENTS =\" statement",
        "since \"abc\" does not represent a real number."}},
      {"initialise coefficients = 1 ;\ninitialize coefficients = 1 ;",
       nonrecovery,
       {"\"INITIALISE COEFFICIENTS =\" and", "\"INITIALIZE COEFFICIENTS =\" cannot both occur."}},
  });
}

// Two things can be shared, the nonzeros (nzshm) and the coefficients (csshm). The coefficients
// take part only when the run offers it through offercsshm and no statement withdraws them, and
// the echo in square brackets tells which case applies.
TEST_F(GeneralOptions, SharingMemory) {
  // These echoes appear when sharing is on and no MA48 statement has chosen for itself. The row
  // with "compress = no" and "increase_mmnz = slow" shows the statements' own echoes in their
  // place.
  const Lines since = {"(Will do compressions in MA48A since are sharing memory.)",
                       "(Will increase MMNZ at a medium rate in MA48 since are sharing memory.)"};
  // The changes that sharing makes whether or not the coefficients take part; rows where they
  // newly do so add csshm=1. The blanks after medium belong to the value, which is compared at its
  // full width of eight characters.
  const Lines shared = {"compress=yes", "increase=medium  ", "nzshm=1"};
  // The first list is taken by value, so appending to it leaves the caller's list as it was and
  // the shared lists can be used in every row.
  auto with = [](Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Ten statements that do not settle the matter come before the "yes" that does. A reader that
  // stopped after ten would miss it and the row would fail.
  std::string eleven;
  for (int k = 1; k <= 10; ++k) eleven += "share_memory coeff ;\n";
  eleven += "share_memory yes ;\n";
  // "nz" followed by "no_nz" cancels out quietly, while "yes" together with "no" is refused. A
  // preset csshm of 1 survives "no_coeff": the full sharing is echoed and csshm is not listed as a
  // change, since it already had that value. With offercsshm at 0, "yes" still shares the nonzeros
  // but leaves the coefficients out.
  check({
      {"share_memory no ;", "", {}, {}},
      {"share_memory nz ;\nshare_memory no_nz ;", "", {}, {}},
      {"share_memory yes ;", "", with({"[Sharing memory.]"}, since), with({"csshm=1"}, shared)},
      {"share_memory = yes ;", "", with({"[Sharing memory.]"}, since), with({"csshm=1"}, shared)},
      {"share_memory no_coeff ;\nshare_memory yes ;", "", with({"[Sharing memory, but coefficients do not.]"}, since),
       shared},
      {"share_memory no_coeff ;\nshare_memory yes ;", "", with({"[Sharing memory.]"}, since), shared,
       [] { zgmemwf::st.csshm = 1; }},
      {"share_memory yes ;", "", with({"[Sharing memory, but coefficients do not.]"}, since), shared,
       [] { zgdrv::st.offercsshm = 0; }},
      {"share_memory yes ;\nma48 compress = no ;\nma48 increase_mmnz = slow ;",
       "",
       {"[Sharing memory.]", "(Will NOT do compressions in MA48A.)", "(Will increase MMNZ slowly in MA48.)"},
       {"csshm=1", "increase=slow    ", "nzshm=1"}},
      // Every statement counts, however many there are.
      {eleven, "", with({"[Sharing memory.]"}, since), with({"csshm=1"}, shared)},
      {"share_memory yes ;\nshare_memory no ;",
       "E-Problem with share_memory statements",
       {"%% Statements \"share_memory yes ;\" and \"share_memory no ;\" not both allowed."}},
  });
}

TEST_F(GeneralOptions, ComplementaritiesAndRefusedStatements) {
  // The fraction may be from zero to 0.9 inclusive. It is held in single precision, so 0.9 shows
  // as 0.89999998 and is still accepted, while 0.95 and -0.1 are refused. Turning the approximate
  // run off changes two settings, cpapprox and cplog8, because the subtotals then come from the
  // accurate run. The NSC and NSE statements are refused for yes and for no alike.
  check({
      {"complementarity steps_approx_run = 3 ;", "", {"(Approximate run will use 3 Euler steps.)"}, {"cpsteps=3"}},
      {"complementarity steps_approx_run = 0 ;", "E-Must be at least 1 Euler step in approx run", {}},
      {"complementarity redo_step_min_fraction = 0.9 ;",
       "",
       {"(Complmentarities: redo_step_min_fraction set at 0.89999998.)"},
       {"cpredofrac=0.89999998"}},
      {"complementarity redo_step_min_fraction = 0.95 ;",
       "E-Unexpected redo_step_min_fraction",
       {"%% redo_step_min_fraction value must be between zero and 0.9."}},
      {"complementarity redo_step_min_fraction = -0.1 ;",
       "E-Unexpected redo_step_min_fraction",
       {"%% redo_step_min_fraction value must be between zero and 0.9."}},
      {"complementarity do_acc_run = no ;", "", {"(Will not do accurate run for complementarities.)"}, {"cplog7=1"}},
      // The accurate subtotals win over the approximate run; without the
      // statement the subtotals follow the approximate run.
      {"complementarity subtotals = accurate ;", "", {"(Subtotals will be calculated on accurate run.)"}, {"cplog8=0"}},
      {"complementarity do_approx_run = no ;",
       "",
       {"(Will not do approx run for complementarities.)"},
       {"cpapprox=0", "cplog8=0"}},
      {"complementarity subtotals = total ;",
       nonrecovery,
       {"%% Invalid statement \"COMPLEMENTARITY SUBTOTALS = total\"",
        "[Should be \"APPROXIMATE\" or \"ACCURATE\" after \"=\".]"}},
      {"complementarity approx_as_subtot = y ;",
       "",
       {"(Approximate solution will be first subtotal.)"},
       {"cpapproxsub=f"}},
      {"complementarity state/bound_error = warn ;",
       "",
       {"(State/bound errors for complementarities will not be fatal.)"},
       {"cplog6=0"}},
      {"auto_shocks = no ;", "", {"(Will not appply any automatic shocks.)"}, {"autoshocks=0"}},
      {"nsc = yes ;",
       "E-NSC/NSE statements no longer available",
       {"%% The statements \"NSC = yes|no ;\" and \"NSE = yes|no ;\"", "are no longer available."}},
      {"nse = no ;",
       "E-NSC/NSE statements no longer available",
       {"%% The statements \"NSC = yes|no ;\" and \"NSE = yes|no ;\""}},
  });
  // The manual reference follows the refusal.
  EXPECT_NE(out().find("33.4"), std::string::npos) << out();
}

// The caller is checked before any statement takes effect. For "kx" the coefficient sharing must
// also be on offer; the sharing test shows that the default caller may run without it.
TEST_F(GeneralOptions, OnlyTheTwoKnownCallers) {
  EXPECT_EQ(run("CPU = yes ;", "run.cmf", "kx"), "");
  EXPECT_EQ(zgpf1::st.cputimes(), 1);

  // Resets the CPU setting left by the run above. The offer is withdrawn after the reset, so that
  // the reset cannot restore it.
  fresh_case();
  zgdrv::st.offercsshm = 0;
  EXPECT_EQ(run("CPU = yes ;", "run.cmf", "kx"), "E-OFFER_CSSHM problem in KORTIX");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  // Without this reset the internal error flag would still be 1 from the case above, and the check
  // of it below would prove nothing.
  fresh_case();
  EXPECT_EQ(run("CPU = yes ;", "run.cmf", "zp"), "E-Unexpected CALLER");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  // The statement asks for CPU times, so a zero here shows that the refusal came before the
  // general options were read.
  EXPECT_EQ(zgpf1::st.cputimes(), 0);
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGOPCF)"), std::string::npos) << out();
}

TEST_F(GeneralOptions, ServantsFromTheCommandLineOrTheStatement) {
  // The first number of master is the switch and the other two follow the count of servants, 1,1,1
  // for one servant. "servants = no" is the baseline and is only echoed.
  check({
      {"servants = 1 ;", "", {"(Will be a master program with 1 servants.)"}, {"master=1,1,1"}},
      {"servants = no ;", "", {"(Will not be a master program.)"}, {}},
  });

  // A count from the command line wins over the statement: with 2 there and 1 in the file, the run
  // becomes master with 2 and master reads 1,2,2.
  fresh_case();
  zgdrv::st.servcml = 1;
  zgdrv::st.servcount = 2;
  EXPECT_EQ(run("servants = 1 ;\n"), "");
  EXPECT_EQ(lines(), Lines{"[Will be master with 2 servants (from command line)]"});
  EXPECT_EQ(settings()["master"], "1,2,2");
  // The statement is left in the store, since the command line had already settled the matter and
  // it was not queried.
  EXPECT_EQ(unconsumed(), Lines{"servants = 1 ;"});
}

}  // namespace
