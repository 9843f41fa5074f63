/*
 * Calls each start-up check on state set by hand and compares the shared blocks, the output
 * arguments, the terminal text and the message left in e. The tables hold one case per row, and
 * the loops that compare reports empty the terminal and e before each case. Stops of the process
 * are tried in death tests. The Display-name tests share a fixture with a small table of file
 * versions and mostly pass the case rule themselves, so that both rules can be tried on one
 * system.
 */
#include "driver/run_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "command_file/zgbas1.h"
#include "driver/run_blocks.h"
#include "run_frame/stop.h"
#include "run_frame/terminal.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

class RunChecks : public vxtest::in_temp_dir {};

// Sends the terminal to the standard error stream, where a death test sees
// it.
void checks_terminal_to_stderr() { vxterm::st.out = &vxterm::stderr_sink(); }

// Each block is first filled with values other than the cleared ones, so a word that the call
// misses shows up.
TEST_F(RunChecks, StartUpClearsTheFileFlagsAndThePassesStartWithFreshWarningCounts) {
  for (int32_t k = 1; k <= zglg1::nflags; ++k) zglg1::st.w(k) = k;
  zgipfl();
  for (int32_t k = 1; k <= zglg1::nflags; ++k) EXPECT_EQ(zglg1::st.w(k), 0) << k;

  // Words 1 to 7 hold 11 to 17 here. After the call words 2, 4 and 6 are limits of 5, words 3, 5
  // and 7 are counts of 0, and word 1 keeps its 11.
  for (int32_t k = 1; k <= 7; ++k) zgrcw1::st.w(k) = 10 + k;
  zgbas1::st.naswn = 3;
  zgbas1::st.mxaswn = 9;
  zgbas1::st.mxassfailpos = 9;
  zgbas1::st.assertfailfilename = "fails.har";
  zgirwa();
  // Word 1, the automatic-accuracy flag, is not a warning count.
  const int32_t want[] = {11, 5, 0, 5, 0, 5, 0};
  for (int32_t k = 1; k <= 7; ++k) EXPECT_EQ(zgrcw1::st.w(k), want[k - 1]) << k;
  // The count drops from 3 and the limit from 9, but mxassfailpos goes up to 20, not 5. The file
  // name must survive the reset.
  EXPECT_EQ(zgbas1::st.naswn, 0);
  EXPECT_EQ(zgbas1::st.mxaswn, 5);
  EXPECT_EQ(zgbas1::st.mxassfailpos, 20);
  EXPECT_EQ(trimmed(zgbas1::st.assertfailfilename), "fails.har");
  EXPECT_EQ(out(), "");
}

TEST_F(RunChecks, ThePreliminaryPassStartsFromEmptyMemoriesAndMaps) {
  // Coefficients 1 to 3 of 4 are laid out again; subsets 1 and 2 of 3 lose
  // their maps.  Each row: CSSMCH, CSNIND, then the work start and the
  // extents wanted.
  struct row {
    const char* smch;
    int32_t nind, wkst;
    // Wanted extents of places 1 to 7: the first nind are -1 and the rest 1, so nind 0 gives no -1
    // and nind 7 no 1.
    int32_t dim[7];
  } rows[] = {
      {"y", 2, 0, {-1, -1, 1, 1, 1, 1, 1}},
      {"n", 0, -1, {1, 1, 1, 1, 1, 1, 1}},
      {" ", 7, -1, {-1, -1, -1, -1, -1, -1, -1}},
  };
  vx::TextArr cssmch(4, 1);
  vx::Arr1<int32_t> cswkst, csnind, ssmpst;
  vx::Arr2<int32_t> csdim;
  // The fills 77, 40 and 9 are values that zgbpre does not write, so an element still holding one
  // was left alone.
  ASSERT_EQ(cswkst.allocate(4, 77) + csnind.allocate(4) + ssmpst.allocate(3, 40) + csdim.allocate(4, 7, 9), 0);
  for (int32_t c = 1; c <= 3; ++c) {
    cssmch(c).set(rows[c - 1].smch);
    csnind(c) = rows[c - 1].nind;
  }
  // Coefficient 4 is marked y on purpose: a loop running past NUMCS would turn its work start from
  // 77 into 0.
  cssmch(4).set("y");
  int32_t tprcm = 100, tpicm = 50, nssmp = 30;
  zgbpre(tprcm, tpicm, 3, cssmch, cswkst, csnind, csdim, nssmp, 2, ssmpst, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(tprcm, 0);
  EXPECT_EQ(tpicm, 0);
  EXPECT_EQ(nssmp, 0);
  for (int32_t c = 1; c <= 3; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(cswkst(c), rows[c - 1].wkst);
    for (int32_t k = 1; k <= 7; ++k) EXPECT_EQ(csdim(c, k), rows[c - 1].dim[k - 1]) << k;
  }
  // Beyond NUMCS and NUMSS nothing changes.
  EXPECT_EQ(cswkst(4), 77);
  EXPECT_EQ(csdim(4, 1), 9);
  EXPECT_EQ(ssmpst(1), 0);
  EXPECT_EQ(ssmpst(2), 0);
  EXPECT_EQ(ssmpst(3), 40);
}

// The list of what the run can do, one row per call of zpcdpd.  (Every line
// at the terminal has one leading blank more than its message.)
TEST_F(RunChecks, TheListOfActionsShowsEachCountAndStopsARunWithNothingToDo) {
  struct row {
    const char* what;
    int32_t eqcount, eqcond, numeq, ds, wr, as, tr, eqflag, pgdsim, stop;
    const char* out;
    const char* errmes;
  } rows[] = {
      {"equations", 1, 40, 40, 0, 0, 0, 0, 1, 0, 1, "      o can create the Equations file\n", ""},
      {"condensed", 1, 30, 40, 0, 0, 0, 0, 1, 0, 1,
       "      o can create the Equations file (for the condensed system)\n", ""},
      {"no equations without EQCOUNT", 0, 30, 40, 0, 0, 0, 0, 1, 0, 0, "      o can carry out no actions (as yet)\n",
       ""},
      {"displays", 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, "      o can produce 3 DISPLAYs\n", ""},
      {"writes", 0, 0, 0, 0, 12, 0, 0, 0, 0, 1, "      o can carry out 12 WRITEs\n", ""},
      {"assertions", 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, "      o can check 1 ASSERTIONs\n", ""},
      {"transfers", 0, 0, 0, 0, 0, 0, 2, 0, 0, 1, "      o can carry out 2 TRANSFERs\n", ""},
      {"all in order", 2, 5, 5, 4, 3, 2, 1, 1, 1, 1,
       "      o can create the Equations file\n"
       "      o can produce 4 DISPLAYs\n"
       "      o can carry out 3 WRITEs\n"
       "      o can check 2 ASSERTIONs\n"
       "      o can carry out 1 TRANSFERs\n"
       "      o can carry out multi-step simulations\n",
       ""},
      {"negative counts are none", 0, 0, 0, -1, -2, -3, -4, 0, 0, 0, "      o can carry out no actions (as yet)\n", ""},
      {"nothing, not stopping", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "      o can carry out no actions (as yet)\n", ""},
      {"nothing, stopping", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
       "      o can carry out no actions (as yet)\n"
       "  \n"
       "  %% Stopping because are no actions to carry out.\n"
       "  \n"
       "   (ERROR RETURN FROM ROUTINE: ZPCDPD)\n"
       "   (E-No actions to carry out)\n",
       "E-No actions to carry out"},
      {"a simulation never stops", 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, "      o can carry out multi-step simulations\n", ""},
  };
  // No row may raise the internal-error flag, not even the one that stops, since a run with
  // nothing to do is an ordinary error.
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    term.clear();
    e = "";
    zpcdpd(0, r.eqcount, r.eqcond, r.numeq, r.ds, r.wr, r.as, r.tr, r.eqflag, r.pgdsim, r.stop, e);
    EXPECT_EQ(out(), r.out);
    EXPECT_EQ(err(), r.errmes);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  }
}

TEST_F(RunChecks, EquationsToWriteWithoutTheMeansToWriteThemAreAnInternalError) {
  // EQCOUNT 1 with EQFLAG 0 is the contradiction. The 3 displays and the simulation would give
  // lines of their own, so finding no "o can" shows that the check comes before the listing.
  zpcdpd(0, 1, 5, 5, 3, 0, 0, 0, 0, 1, 0, e);
  EXPECT_EQ(err(), "E-SKPSMD problem");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_EQ(out().find("o can"), std::string::npos);
}

TEST_F(RunChecks, ARunWithNothingToDoEndsWithStatus1) {
  // The terminal is switched inside the child's statement, since the pattern is matched against
  // the child's standard error. zpcdpd itself only sets e and returns; vxstop turns that into exit
  // status 1.
  EXPECT_EXIT(
      {
        checks_terminal_to_stderr();
        zpcdpd(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, e);
        vxstop(e);
      },
      ::testing::ExitedWithCode(1), "Stopping because are no actions to carry out");
}

// A Display file against the versions of the data files: 2 model files
// (1 "INDATA", old; 2 "RESULTS", new), the two extra rows 3 and 4, and a
// row 5 that no file should use.
class DisplayName : public RunChecks {
 protected:
  static constexpr int32_t mmnfl = 5, numfl = 2;
  vx::TextArr afn{mmnfl * 9, 512}, fllnam{mmnfl, 20}, fltyp{mmnfl, 3};
  void SetUp() override {
    RunChecks::SetUp();
    fllnam(1).set("INDATA");
    fllnam(2).set("RESULTS");
    fltyp(1).set("old");
    fltyp(2).set("new");
  }
  // With 5 rows, row 2 version 9 lands at 2 + 8*5 = 42 of the 45 names.
  void name(int32_t l, int32_t j, const std::string& n) { afn(l + (j - 1) * mmnfl).set(n); }
  void check(int32_t caseflag, const std::string& dsp, int32_t flag = 1) {
    vx::ftext dspname(512, dsp);
    vx::check_display_name(caseflag, mmnfl, numfl, afn, fllnam, fltyp, flag, dspname, static_cast<int32_t>(dsp.size()),
                           e);
  }
  static void touch(const std::string& path) { std::ofstream(path) << "x\n"; }
};

TEST_F(DisplayName, AClashNamesTheKindOfTheOtherFile) {
  struct row {
    const char* what;
    // The kind follows from l and j: version 1 of a model file is "original" when its type is old
    // and "output" when new, version 2 is "updated", and the later ones tried are "intermediate".
    // Version 1 of row 3 and a hit in row 5 have no wording and end as internal errors.
    int32_t l, j, caseflag;
    const char* file;     // AFN(L, J); every other version is blank
    const char* display;  // the Display file's name
    const char* first;    // the first line of the report at the terminal, "" none
    const char* errmes;
  } rows[] = {
      {"original", 1, 1, 1, "out.dis", "out.dis", "  %% The name of the original file with logical name 'INDATA'",
       "E-Display file is same as for another file"},
      {"output", 2, 1, 1, "out.dis", "out.dis", "  %% The name of the output file with logical name 'RESULTS'",
       "E-Display file is same as for another file"},
      {"updated", 1, 2, 1, "out.dis", "out.dis", "  %% The name of the updated file with logical name 'INDATA'",
       "E-Display file is same as for another file"},
      {"intermediate", 2, 9, 1, "out.dis", "out.dis",
       "  %% The name of the intermediate file with logical name 'RESULTS'",
       "E-Display file is same as for another file"},
      {"updated terminal", 3, 2, 1, "out.dis", "out.dis",
       "  %% The name of the updated terminal or formula initial file", "E-Display file is same as for another file"},
      {"intermediate extra", 4, 3, 1, "out.dis", "out.dis", "  %% The name of the intermediate extra file",
       "E-Display file is same as for another file"},
      {"version 1 of an extra row", 3, 1, 1, "out.dis", "out.dis", "", "E-Unexpected FSNO"},
      {"a row after the extra rows", 5, 4, 1, "out.dis", "out.dis", "", "E-Unexpected LFNO"},
      {"case ignored", 1, 1, 0, "OUT.Dis", "out.dis", "  %% The name of the original file with logical name 'INDATA'",
       "E-Display file is same as for another file"},
      {"case kept", 1, 1, 1, "OUT.Dis", "out.dis", "", ""},
      {"a longer name", 1, 1, 0, "out.dis2", "out.dis", "", ""},
      {"another name", 2, 2, 0, "res.dis", "out.dis", "", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    term.clear();
    e = "";
    // Two rows raise this flag, so it is reset each time. Blanking the names below keeps the
    // previous row's file from clashing again.
    vxbas1::st.vxinternalerroroccurred = 0;
    afn.fill(' ');
    name(r.l, r.j, r.file);
    check(r.caseflag, r.display);
    EXPECT_EQ(err(), r.errmes);
    const bool internal = std::string(r.errmes).find("Unexpected") != std::string::npos;
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, internal ? 1 : 0);
    if (*r.first) {
      ASSERT_GE(term.lines.size(), 2u);
      EXPECT_EQ(term.lines[1], r.first);
    } else if (!internal) {
      EXPECT_EQ(out(), "");
    }
  }
}

TEST_F(DisplayName, TheReportAndItsEnd) {
  name(1, 3, "other.har");
  name(2, 1, "results.dis");
  check(1, "results.dis");
  EXPECT_EQ(err(), "E-Display file is same as for another file");
  EXPECT_EQ(out(),
            "  \n"
            "  %% The name of the output file with logical name 'RESULTS'\n"
            "   must be different from the name 'results.dis' of the Display file.\n"
            "  You must change one of these names and rerun this.\n"
            "  \n"
            "   (ERROR RETURN FROM ROUTINE: ZGNTDS)\n"
            "   (E-Display file is same as for another file)\n");
  // The child has e as check left it, so the stop acts on the error just reported.
  EXPECT_EXIT(
      {
        checks_terminal_to_stderr();
        vxstop(e);
      },
      ::testing::ExitedWithCode(1), "The program terminated with an error");
}

TEST_F(DisplayName, TheFirstEqualNameEndsTheSearch) {
  // In storage order this name is at 2 and the next one at 1 + 6*5 = 31, yet the second is
  // reported: the search takes the versions of one row before it goes to the next row.
  name(2, 1, "out.dis");
  name(1, 7, "out.dis");
  check(1, "out.dis");
  ASSERT_GE(term.lines.size(), 2u);
  EXPECT_EQ(term.lines[1], "  %% The name of the intermediate file with logical name 'INDATA'");
}

TEST_F(DisplayName, WithoutADisplayFileNothingIsChecked) {
  // The names are equal, so only DSPFLAG 0 keeps the error away. The second call also passes
  // length 0, which would be an internal error with the flag set.
  name(1, 1, "out.dis");
  check(1, "out.dis", 0);
  zgntds(mmnfl, numfl, afn, fllnam, fltyp, 0, vx::ftext(512, "out.dis"), 0, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(out(), "");
}

TEST_F(DisplayName, ADisplayFileWithoutItsLengthIsAnInternalError) {
  name(1, 1, "in.har");
  check(1, "", 1);
  EXPECT_EQ(err(), "E-FLEN/LDSPF problem");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

// Names that differ as text but lead to one file clash, before the file
// exists (one place) and once it does.
TEST_F(DisplayName, OneFileUnderTwoNamesClashes) {
  name(1, 1, "./out.dis");
  check(1, "out.dis");
  EXPECT_EQ(err(), "E-Display file is same as for another file") << "no file yet: one place";
  e = "";
  touch("out.dis");
  check(1, "out.dis");
  EXPECT_EQ(err(), "E-Display file is same as for another file");
  e = "";
  // The link has another name and leads to out.dis. The table is blanked so that "./out.dis" in
  // row 1 does not clash first; the 7 below is the length of "out.dis".
  std::filesystem::create_symlink("out.dis", "link.dis");
  afn.fill(' ');
  name(2, 2, "link.dis");
  term.clear();
  zgntds(mmnfl, numfl, afn, fllnam, fltyp, 1, vx::ftext(512, "out.dis"), 7, e);
  EXPECT_EQ(err(), "E-Display file is same as for another file");
  ASSERT_GE(term.lines.size(), 2u);
  EXPECT_EQ(term.lines[1], "  %% The name of the updated file with logical name 'RESULTS'");
}

// Through zgntds the case rule is the system's: names are case-sensitive.
TEST_F(DisplayName, TheSystemsCaseRuleKeepsCase) {
  // No file is created here, so identity cannot join the two spellings and only the case rule
  // decides. The second call, with equal spelling, shows that the check does run.
  name(1, 1, "OUT.DIS");
  zgntds(mmnfl, numfl, afn, fllnam, fltyp, 1, vx::ftext(512, "out.dis"), 7, e);
  EXPECT_EQ(err(), "");
  name(1, 1, "out.dis");
  zgntds(mmnfl, numfl, afn, fllnam, fltyp, 1, vx::ftext(512, "out.dis"), 7, e);
  EXPECT_EQ(err(), "E-Display file is same as for another file");
}

}  // namespace
