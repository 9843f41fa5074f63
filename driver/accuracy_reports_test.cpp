/*
 * Checks the accuracy reports by the error they leave, the exact text they print and the flags
 * they set. Most tests run a table of rows through one function and clear the output and error
 * field before each call, so a row sees only its own results. Face numbers are reached through
 * counts built by scoring, which lets a row name the score it wants. State that outlives a call,
 * such as zglowacc, the debug switches, the command-line minima and the internal-error flag, is
 * put back by the tests that depend on it.
 */
#include "driver/accuracy_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "driver/run_blocks.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/layout_fixture.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"
#include "vxtest.h"

namespace {

// Gives the tests of zgcaa, zgwmve and bqrens a common name and is the base of Face.
class Accuracy : public vxtest::fresh {};

// The second and third rows hold several conflicts at once and expect only the earliest in the
// order of the tests. Rows with an error but no line repeat a conflict whose text another row
// checks, through a different argument.
TEST_F(Accuracy, AutomaticAccuracyConflictsFirstOneOnly) {
  struct row {
    int32_t newton, lmc, ecs, scs, ucs, finalupd;
    char sup, ssl;
    std::string error, line;
  } rows[] = {
      {0, 0, 0, 0, 0, 1, 'n', 'n', "", ""},
      {1, 1, 0, 0, 0, 0, 'a', 'n', "E-Aut acc and Newton incompatible",
       "  %% Automatic accuracy cannot be used with Newton's method.\n"},
      {0, 0, 0, 0, 1, 0, 'n', 'l', "E-Aut acc and low memory options incompatible",
       "  %% Automatic accuracy cannot be used with\n  low memory options LMC,ECS,SCS,UCS.\n"},
      {0, 0, 1, 0, 0, 1, 'n', 'n', "E-Aut acc and low memory options incompatible", ""},
      {0, 0, 0, 0, 0, 0, 'a', 'a', "E-Aut acc and NUD incompatible",
       "  %% Automatic accuracy cannot be used when not doing final updates.\n"},
      {0, 0, 0, 0, 0, 1, 'n', 'a', "E-Aut acc and SUP,SSL incompatible",
       "  %% Automatic accuracy cannot be used when SUP or SSL are selected.\n"},
      {0, 0, 0, 0, 0, 1, 'l', 'n', "E-Aut acc and SUP,SSL incompatible", ""},
  };
  // The first row has no conflict and prints nothing; find and rfind below then both give npos, so
  // their comparison holds there as well.
  for (const row& r : rows) {
    SCOPED_TRACE(r.error);
    clean();
    zgcaa(r.newton, r.lmc, r.ecs, r.scs, r.ucs, r.finalupd, r.sup, r.ssl, e);
    EXPECT_EQ(err(), r.error);
    EXPECT_TRUE(printed(r.line)) << out();
    // Only the first conflict is reported.
    EXPECT_EQ(out().find("Automatic accuracy"), out().rfind("Automatic accuracy"));
    if (!r.error.empty()) {
      EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGCAA)")) << out();
    }
  }
}

// --- zgface ----------------------------------------------------------------

// Counts (0 to 20 figures) whose score, 10 times the mean number of accurate
// figures, is SCORE (at most 60): ten results, SCORE / 6 of them at 6
// figures, one at SCORE mod 6 and the rest at 0.
std::vector<int32_t> scoring(int32_t score) {
  // For score 33 this puts 5 results at 6 figures, 1 at 3 and 4 at 0: 33 figures over 10 results,
  // and 10 times the mean is 33 again.
  std::vector<int32_t> n(21, 0);
  const int32_t rest = score % 6;
  n[6] = score / 6;
  if (rest > 0) n[static_cast<std::size_t>(rest)] = 1;
  // Fills up to ten results, so that the sum of the figures is the score itself. A score above 60
  // would make this count negative.
  n[0] = 10 - n[6] - (rest > 0 ? 1 : 0);
  return n;
}

// Fixture for zgface. Its defaults describe the first of two subintervals without automatic
// accuracy, where a low variable face stops the run.
class Face : public Accuracy {
 protected:
  // zgface for one subinterval of NSUBINT, on the variables' and data
  // counts (an empty data list: none to grade).
  std::string call(std::string_view when, std::vector<int32_t> var, std::vector<int32_t> data, int32_t autoacc = 0,
                   int32_t ksint = 1, int32_t nsubint = 2, int32_t nmstsl = 3, std::string_view kase = "b",
                   int32_t mmfig = 20) {
    // grade reads elements up to MACHF + 1 whatever they hold, so "none to grade" must be a full
    // list of zeros and not an empty one.
    if (var.empty()) var.assign(21, 0);
    if (data.empty()) data.assign(21, 0);
    clean();
    // zgface takes the data counts before the variables' counts, the reverse of the order in call.
    zgface(when, kase, nmstsl, autoacc, ksint, nsubint, mmfig, data, var, e);
    return err();
  }
  // The line as it comes out in print, with the indentation the output adds.
  static std::string var_line(int32_t face) {
    return "  Variable accuracy \"face\" number is " + std::to_string(face) + " (out of 10).\n";
  }
  static std::string data_line(int32_t face) {
    return "  Data accuracy \"face\" number is " + std::to_string(face) + " (out of 10).\n";
  }
};

// The scores stand on both sides of each threshold, such as 8 and 9 or 59 and 60, so a shift of
// one in the table shows up.
TEST_F(Face, ScoresGiveTheFaceNumbersOfTheTable) {
  struct row {
    int32_t score, face;
  } rows[] = {{0, 0},  {8, 0},  {9, 1},  {16, 1}, {17, 2}, {24, 2}, {25, 3}, {32, 3}, {33, 4}, {39, 4}, {40, 5},
              {45, 5}, {46, 6}, {50, 6}, {51, 7}, {54, 7}, {55, 8}, {57, 8}, {58, 9}, {59, 9}, {60, 10}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.score);
    // With automatic accuracy on, nothing stops at any face number.
    EXPECT_EQ(call("endint", scoring(r.score), {}, 1), "");
    // The whole output is compared: the data counts are all zero, so no data line may appear.
    EXPECT_EQ(out(), "  \n" + var_line(r.face) + "  \n") << out();
  }
  // The examples: 10 at 5 figures, 10 at 6, and 5 at 3 with 5 at 4.
  std::vector<int32_t> five(21, 0), six(21, 0), mixed(21, 0);
  // Ten results at 5 figures give score 50 and face 6; ten at 6 give 60 and face 10; five at 3
  // with five at 4 give 35 figures over 10 results, score 35 and face 4.
  five[5] = 10;
  six[6] = 10;
  mixed[3] = mixed[4] = 5;
  EXPECT_EQ(call("endint", five, six, 1), "");
  EXPECT_EQ(out(), "  \n" + var_line(6) + data_line(10) + "  \n") << out();
  EXPECT_EQ(call("endint", mixed, {}, 1), "");
  EXPECT_TRUE(printed(var_line(4))) << out();
  // Counts beyond 6 figures do not count.
  std::vector<int32_t> beyond(21, 0);
  // Only the single result at 6 figures is graded, which gives score 60. Were the four at 7
  // included, 34 figures over 5 results would give 68 and the internal error.
  beyond[7] = 4;
  beyond[6] = 1;
  EXPECT_EQ(call("endint", beyond, {}, 1), "");
  EXPECT_EQ(out(), "  \n" + var_line(10) + "  \n") << out();
}

TEST_F(Face, AScoreHalfwayRoundsAwayFromZero) {
  // Four results at 3, 3, 3 and 4 figures: 10 * 13 / 4 = 32.5 gives 33,
  // face 4; one more at 3 figures 10 * 16 / 5 = 32, face 3.
  std::vector<int32_t> n(21, 0);
  // Rounding halves to even would make 32 of 32.5 and give face 3, so these counts tell the two
  // ways of rounding apart.
  n[3] = 3;
  n[4] = 1;
  EXPECT_EQ(call("endint", n, {}, 1), "");
  EXPECT_TRUE(printed(var_line(4))) << out();
  n[3] = 4;
  EXPECT_EQ(call("endint", n, {}, 1), "");
  EXPECT_TRUE(printed(var_line(3))) << out();
}

// Covers the calls that grade nothing or only one kind of counts.
TEST_F(Face, NothingToGradeAndOtherCalls) {
  // NMSTSL other than 3: nothing at all, whatever else.
  EXPECT_EQ(call("endint", scoring(0), scoring(0), 0, 2, 2, 2), "");
  // These counts have score 0 at the last subinterval, so with NMSTSL 3 the call would have
  // printed and warned.
  EXPECT_EQ(out(), "");
  // Neither "nonsense" nor CASE "x" is reported, because NMSTSL is tested before both.
  EXPECT_EQ(call("nonsense", {}, {}, 0, 1, 1, 1, "x"), "");
  // All counts 0: no line for that kind, and never low accuracy.
  EXPECT_EQ(call("endint", {}, {}, 0, 2, 2), "");
  EXPECT_EQ(out(), "");
  // KSINT equals NSUBINT, so accuracy is at risk here; score 50 is face 6 and passes.
  EXPECT_EQ(call("endint", {}, scoring(50), 0, 2, 2), "");
  EXPECT_EQ(out(), "  \n" + data_line(6) + "  \n") << out();
  // Score 10 is face 1, below the limit of 4, yet without a variable face it neither stops the run
  // nor sets the flag.
  EXPECT_EQ(call("end", {}, scoring(10)), "");
  EXPECT_EQ(zglowacc::st.w, 0);
  // CASE "v": the data are not graded.
  EXPECT_EQ(call("endint", scoring(50), scoring(10), 1, 1, 2, 3, "v"), "");
  EXPECT_EQ(out(), "  \n" + var_line(6) + "  \n") << out();
}

TEST_F(Face, InternalErrors) {
  // Counts that are not negative cannot have a mean above the highest figure graded. The count of
  // -1 at 0 figures lowers the number of results without changing the sum of figures, which lifts
  // the score past 60.
  std::vector<int32_t> over(21, 0);
  over[6] = 61;
  over[0] = -1;  // 10 * 366 / 60 = 61
  // Each row breaks one rule and keeps those tested before it: CASE first, then WHENCALLED, then
  // the two limits on MMFIG, and last the grading itself.
  struct row {
    std::string when, kase;
    int32_t mmfig;
    std::vector<int32_t> var;
    std::string error;
  } rows[] = {
      {"endint", "x", 20, {}, "E-Unexpected CASE:x"},
      {"middle", "b", 20, {}, "E-Unexpected WhenCalled:middle"},
      {"end", "b", 21, {}, "E-LMMFIG too small"},
      {"end", "b", 5, {}, "E-MMFIG to small"},
      {"end", "b", 20, over, "E-ScoreDeterminingFaceNo too large"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.error);
    // Cleared for each row, so that the check below proves this row set it and not an earlier one.
    vxbas1::st.vxinternalerroroccurred = 0;
    EXPECT_EQ(call(r.when, r.var, {}, 0, 1, 2, 3, r.kase, r.mmfig), r.error);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGFACE)")) << out();
  }
  // MMFIG equal to MACHF is enough.
  EXPECT_EQ(call("end", scoring(60), {}, 0, 1, 2, 3, "b", 6), "");
}

// The rows differ in when the call comes, in automatic accuracy and in the debug switches, which
// together decide between a stop, a warning with the flag, and silence.
TEST_F(Face, LowAccuracyStopsWarnsOrGoesOn) {
  // Score 20 is face 2, below the limit of 4, and score 50 is face 6, above it.
  const auto face2 = scoring(20), face6 = scoring(50);
  const std::string stop = "  %% Stopping because accuracy is too low.\n";
  const std::string warn = "  %%WARNING. Accuracy is too low - see the\n";
  struct row {
    const char* what;
    std::string when;
    int32_t autoacc, ksint, nsubint, debg171, debg191;
    std::vector<int32_t> var, data;
    std::string error, line;
    // The value of zglowacc::st.w expected after the call: 1 only where the run is to go on and
    // end with an error later.
    int32_t lowacc;
  } rows[] = {
      {"automatic accuracy: not at risk", "endint", 1, 1, 3, 0, 0, face2, face6, "", "", 0},
      {"before the last subinterval", "endint", 0, 1, 3, 0, 0, face2, face6, "E-Accuracy too low", stop, 0},
      {"data too low", "endint", 0, 1, 3, 0, 0, face6, face2, "E-Accuracy too low", stop, 0},
      {"the last subinterval", "endint", 0, 3, 3, 0, 0, face2, face6, "", warn, 1},
      {"the end of the simulation", "end", 1, 1, 3, 0, 0, face6, face2, "", warn, 1},
      {"debug 171: each subinterval warns", "endint", 0, 1, 3, 1, 0, face2, {}, "", warn, 1},
      {"debug 191: never stops", "endint", 0, 1, 3, 0, 1, face2, face2, "", "", 0},
      {"face 4 is enough", "endint", 0, 1, 3, 0, 0, scoring(33), scoring(39), "", "", 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // zgface sets this flag but does not clear it, so a row that warns would otherwise leave 1 for
    // the next.
    zglowacc::reset();
    zgdebg::st.debg(171) = r.debg171;
    zgdebg::st.debg(191) = r.debg191;
    EXPECT_EQ(call(r.when, r.var, r.data, r.autoacc, r.ksint, r.nsubint), r.error);
    EXPECT_EQ(zglowacc::st.w, r.lowacc);
    // Faces are printed before any judgement, so the line is there in every row, also when the run
    // stops.
    EXPECT_TRUE(printed("Variable accuracy \"face\" number is")) << out();
    if (!r.line.empty()) {
      EXPECT_TRUE(printed(r.line)) << out();
    }
    // Works both ways: a row without an expected line must show neither the warning nor the stop.
    EXPECT_EQ(printed("%%WARNING") || printed("Stopping"), !r.line.empty()) << out();
    // With the flag set, the rest of the warning must have been printed too, since the flag comes
    // after it.
    if (r.lowacc) {
      EXPECT_TRUE(printed("     latest \"face\" number(s) and the\n   accuracy summaries just above.\n")) << out();
      EXPECT_TRUE(printed("   to complete all files, but will then end with a fatal error.\n")) << out();
    }
  }
}

// Each face is set against a minimum just above it or equal to it. A kind without counts passes
// any minimum, the variables' error comes before the data error, and the overall minima matter
// only in an "end" call.
TEST_F(Face, CommandLineMinima) {
  using zgbas1::st;
  struct row {
    const char* what;
    std::string when;
    int32_t minvf, mindf, minoallvf, minoalldf;  // -1 not given
    std::vector<int32_t> var, data;
    std::string error, line;
  } rows[] = {
      {"-minvf=5 with face 4", "endint", 5, -1, -1, -1, scoring(33), scoring(60),
       "E-VarFaceNo less than MinVFaceIntCommandLine", " VarFaceNo=4 is less than MinVFaceIntCommandLine=5\n"},
      {"-minvf=4 with face 4", "endint", 4, -1, -1, -1, scoring(33), scoring(60), "", ""},
      {"no variables to grade", "endint", 5, -1, -1, -1, {}, scoring(60), "", ""},
      {"-mindf=7 with face 6", "end", -1, 7, -1, -1, scoring(60), scoring(50),
       "E-DataFaceNo less than MinDFaceIntCommandLine", " DataFaceNo=6 is less than MinDFaceIntCommandLine=7\n"},
      {"variables first", "end", 5, 7, -1, -1, scoring(33), scoring(50), "E-VarFaceNo less than MinVFaceIntCommandLine",
       ""},
      {"-minoallvf= at the end", "end", -1, -1, 9, -1, scoring(55), scoring(60),
       "E-VarFaceNo less than MinOALLVFaceIntCommandLine", " VarFaceNo=8 is less than MinOALLVFaceIntCommandLine=9\n"},
      {"-minoallvf= not at a subinterval", "endint", -1, -1, 9, 9, scoring(55), scoring(55), "", ""},
      {"-minoalldf= at the end", "end", -1, -1, -1, 9, scoring(60), scoring(55),
       "E-DataFaceNo less than MinOALLDFaceIntCommandLine",
       " DataFaceNo=8 is less than MinOALLDFaceIntCommandLine=9\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Clears the minima of the row before.
    zgbas1::reset();
    // A minimum is a value with a flag that says it was given. For -1 the flag becomes 0, and
    // zgface then does not look at the value.
    const auto given = [](int32_t v, int32_t& value, int32_t& set) {
      set = v >= 0;
      value = v;
    };
    given(r.minvf, st.minvfaceintcommandline, st.minvfacesetcommandline);
    given(r.mindf, st.mindfaceintcommandline, st.mindfacesetcommandline);
    given(r.minoallvf, st.minoallvfaceintcommandline, st.minoallvfacesetcommandline);
    given(r.minoalldf, st.minoalldfaceintcommandline, st.minoalldfacesetcommandline);
    // Automatic accuracy on: the accuracy itself never stops the run here.
    EXPECT_EQ(call(r.when, r.var, r.data, r.when == "endint" ? 1 : 0), r.error);
    // The "end" calls run without automatic accuracy, but their faces are all 4 or more, so an
    // error can only come from a minimum.
    if (!r.line.empty()) {
      EXPECT_TRUE(printed(r.line)) << out();
    }
  }
}

// "veryend" returns its error before the counts are read, so empty ones do as well as any others.
TEST_F(Face, TheVeryEnd) {
  // The first text needs debug switch 171 off; it chooses between "the final" and "one" or "each"
  // subinterval.
  zgdebg::reset();
  EXPECT_EQ(call("veryend", {}, {}), "E-Accuracy too low");
  EXPECT_EQ(out(),
            "  \n"
            "  %% Stopping with a fatal error since accuracy\n"
            "   was too low at the end of the final subinterval.\n"
            "  Check the \"face\" numbers and the accuracy summaries\n"
            "   at the end of the final subinterval.\n"
            "  \n"
            "   (ERROR RETURN FROM ROUTINE: ZGFACE)\n"
            "   (E-Accuracy too low)\n");
  zgdebg::st.debg(171) = 1;
  EXPECT_EQ(call("veryend", {}, {}), "E-Accuracy too low");
  EXPECT_TRUE(printed("   was too low at the end of one subinterval.\n")) << out();
  EXPECT_TRUE(printed("   at the end of each subinterval.\n")) << out();
}

// --- zgwmve ----------------------------------------------------------------

// Names of components as the choice of variables builds them, recorded.
std::vector<std::pair<int32_t, int32_t>> asked;
// Stands in for the names from the model tables and notes which variable and component zgwmve
// asked for.
void recorded_name(int32_t j, int32_t k, vx::fstr name, int32_t& namelen, vx::fstr) {
  asked.emplace_back(j, k);
  const std::string n = "v" + std::to_string(j) + "(c" + std::to_string(k) + ")";
  name.set(n);
  // zgwmve prints just this many characters of its 128-character field, so the length must match
  // the text.
  namelen = static_cast<int32_t>(n.size());
}

TEST_F(Accuracy, ConvergenceProblemsNameTheirComponents) {
  asked.clear();
  // Components 1 to 3 belong to the first variable, 4 and 5 to the second.
  const std::vector<int32_t> ncomp = {3, 2};
  // Element 2 is component 2 of the first variable; element 5 is component 5 - 3 = 2 of the
  // second. The -1 at element 4 is skipped like a 0.
  std::vector<int32_t> mvsint = {0, 4, 0, -1, 2};
  zgwmve(2, ncomp, 5, mvsint, e, recorded_name);
  EXPECT_EQ(err(), "W-Convergence problems");
  EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 2}}));
  EXPECT_EQ(out(),
            " %%WARNING. One or more convergence problems have been reported;\n"
            "  search for '%%Convergence problem' in your log file to see them.\n"
            "  %% v1(c2) in subinterval number 4.\n"
            "  %% v2(c2) in subinterval number 2.\n");
  // Nothing to report: ERRMES stays blank.
  clean();
  asked.clear();
  mvsint = {0, 0, 0, 0, 0};
  zgwmve(2, ncomp, 5, mvsint, e, recorded_name);
  // The warning is set only when something was listed.
  EXPECT_EQ(e.view(), vxtest::blank_errmes);
  EXPECT_EQ(out(), "");
  // A component beyond every variable.
  clean();
  // A total of 6 against 3 + 2 components leaves the sixth without a variable.
  mvsint = {0, 0, 0, 0, 0, 1};
  vxbas1::st.vxinternalerroroccurred = 0;
  zgwmve(2, ncomp, 6, mvsint, e, recorded_name);
  EXPECT_EQ(err(), "E-I,BVC problem");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGWMVE)")) << out();
  // The search for the variable fails before any name is asked for.
  EXPECT_TRUE(asked.empty());
}

// By default a component is named from the model tables, by its elements.
TEST_F(Accuracy, ConvergenceProblemsByElements) {
  // Two sets, with 2 and 3 elements, whose names lie one after the other in a single list.
  layout::sets({2, 3});
  auto& t = kxinc5::st;
  vx::ftext e2(70);
  kxinc3::allel("p", 5, e2);
  const char* elements[] = {"usa", "eu", "food", "mfg", "svc"};
  for (int32_t k = 1; k <= 5; ++k) kxinc3::st.stel(k).set(elements[k - 1]);
  for (int32_t s = 1; s <= 2; ++s) {
    t.stnm(s).set(s == 1 ? "REG" : "COM");
    t.stelst(s).set("k");
    // Where the set's names begin in that list: REG has 1 and 2, COM has 3 to 5.
    t.elad(s) = s == 1 ? 1 : 3;
  }
  kxinc1::allbvc(1, e2);
  kxinc1::allbvs(2, e2);
  layout::expect_clean(e2);
  // One backsolved variable, x, over both sets, so it has 2 * 3 = 6 components.
  kxinc1::st.numbvc = 1;
  kxinc1::st.bvcnam(1).set("x");
  kxinc1::st.bvcnin(1) = 2;
  kxinc1::st.bvcstn(1) = 1;
  kxinc1::st.bvcstn(2) = 2;
  const std::vector<int32_t> ncomp = {6};
  // The sixth component is the last in both sets, so it is x(eu,svc) whichever of the two varies
  // fastest.
  const std::vector<int32_t> mvsint = {0, 0, 0, 0, 0, 4};
  // The last argument is left out, so the name comes from from_tables.
  zgwmve(1, ncomp, 6, mvsint, e);
  EXPECT_EQ(err(), "W-Convergence problems");
  EXPECT_TRUE(printed("  %% x(eu,svc) in subinterval number 4.\n")) << out();
}

// --- bqrens ----------------------------------------------------------------

TEST_F(Accuracy, EquationWarningsSummary) {
  const std::string manref = "[TopicID:vxk3.12.6.1]";
  const std::string closing = "  indeed that one or more of the LHS matrices is not really invertible.\n";
  // A row gives the counts, the error, pieces of text that must appear, and whether the closing
  // advice and the manual reference are printed. The rows with 100 and 101 sit on both sides of
  // the limit, and those with 150 warnings show that only the ones in kept subintervals count
  // towards it.
  struct row {
    const char* what;
    int32_t nwens, autoacc, nwensok;
    std::string error;
    std::vector<std::string> lines;
    bool closing, reference;
  } rows[] = {
      {"unexpected count", 5, 0, 3, "E-Expect NWENSAllOKSubint=0", {}, false, false},
      {"none", 0, 1, 0, "", {}, false, false},
      {"without automatic accuracy",
       7,
       0,
       0,
       "",
       {"  %%WARNING. There have been 7 warnings about\n   equations not being satisfied very accurately.\n"},
       true,
       true},
      {"all in redone subintervals",
       150,
       1,
       0,
       "",
       {"  %%INFORMATION. Although there have been 150 warnings about\n",
        "  So you can ignore all of these warnings since redone\n   subintervals do not affect the solution.\n"},
       false,
       true},
      {"all in kept subintervals", 9, 1, 9, "", {"There have been 9 warnings about"}, true, true},
      {"some in redone subintervals",
       12,
       1,
       5,
       "",
       {"  %%WARNING. There have been 5 warnings about\n    equations not being satisfied very accurately in\n",
        "  There were also 7 such warnings in subintervals which\n",
        "   redone subintervals since redone subintervals do not affect the solution.\n"},
       true,
       true},
      {"exactly 100", 100, 0, 0, "", {}, true, true},
      {"101 without automatic accuracy",
       101,
       0,
       0,
       "E-Too many equations not well satisfied",
       {"    warnings, this program is ending with a fatal error.\n",
        "    since it is possible (even likely) they are not meaningful.\n"},
       true,
       true},
      {"101 in kept subintervals", 150, 1, 101, "E-Too many equations not well satisfied", {}, true, true},
      {"100 in kept subintervals", 150, 1, 100, "", {}, true, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    bqrens(r.nwens, r.autoacc, r.nwensok, e);
    EXPECT_EQ(err(), r.error);
    for (const auto& l : r.lines) EXPECT_TRUE(printed(l)) << l << "\n" << out();
    // The closing advice is missing when all the warnings were redone, as they then say nothing
    // against the solution.
    EXPECT_EQ(printed(closing), r.closing) << out();
    // The reference follows every kind of summary, but not the early returns for an unexpected
    // count or for no warnings.
    EXPECT_EQ(printed(manref), r.reference) << out();
    // Compares in both directions: the text about the large number comes with this error and with
    // no other result.
    EXPECT_EQ(printed("Because of the large number"), r.error == "E-Too many equations not well satisfied");
    if (!r.error.empty()) {
      EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: BQRENS)")) << out();
    }
  }
}

}  // namespace
