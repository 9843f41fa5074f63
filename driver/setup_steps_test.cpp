// Single steps of the run's set-up: the program flags, the program counts
// and UPDATE tables of the Auxiliary Table file (written here with the
// library's writers), the capacity checks, the copies for the step loop,
// the Newton variable, the calculations of the loop and the SSL and SUP
// options.
#include "driver/setup_steps.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "command_file/option_blocks.h"
#include "driver/pass_blocks.h"
#include "driver/run_blocks.h"
#include "driver/run_state.h"
#include "header_arrays/matrix_writers.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc7.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "model_tables/psimmod1.h"
#include "model_tables/simres0.h"
#include "recdump.h"
#include "run_frame/close_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"

namespace {

using vx::exit_entry;
using ints = std::vector<int32_t>;

// Adds nothing to recdump::files; the derived name only groups the tests, and program_counts below
// builds on it.
class setup_steps : public recdump::files {};

// Each row lists the flags by their one-based numbers, as the constants of the header do. Rows 4
// and 5 differ only in flags 10 and 11: with flag 2 set, both must be there for the check to pass,
// and row 6 shows that flag 6 on top of them spoils it again.
TEST_F(setup_steps, ProgramFlags) {
  struct row {
    std::vector<int> set;  // the prelude flags set
    int32_t runtss;
    exit_entry how;
    const char* message;
    bool variable_tables;
  };
  const row rows[] = {
      {{}, 1, exit_entry::none, "", false},
      {{3}, 1, exit_entry::e3, "E-LOWMEM and RUNTSS incompatible", false},
      // Flags that no sound Auxiliary Statement file holds: its damage.
      {{3}, 0, exit_entry::e2, "E-Program flag inconsistency", false},
      // A model with equations must come with a generated program's kind.
      {{2}, 1, exit_entry::e2, "E-Program flag inconsistency", true},
      {{2, 10, 11}, 1, exit_entry::none, "", true},
      {{2, 6, 10, 11}, 1, exit_entry::e2, "E-Program flag inconsistency", true},
      // Without equations the kind flags are not looked at, but one that a
      // generated program keeps clear asks for the variable tables.
      {{7}, 1, exit_entry::none, "", true},
  };
  for (const row& r : rows) {
    clean();
    axsprelude p;
    // Flag numbers count from 1 and the array from 0, so flag 11 goes to pflag[10]. The prelude is
    // made anew for each row, so no flag is carried over from the row before.
    for (int k : r.set) p.pflag[static_cast<std::size_t>(k - 1)] = 1;
    EXPECT_EQ(vx::check_program_flags(p, r.runtss, 0, e), r.how) << r.set.size();
    EXPECT_EQ(err(), r.message);
    EXPECT_EQ(vx::reads_variable_tables(p), r.variable_tables);
    if (r.how == exit_entry::e3) {
      EXPECT_NE(out().find("is damaged\n   (found in the prelude)."), std::string::npos) << out();
    } else if (r.how != exit_entry::e2) {
      EXPECT_EQ(out(), "") << "the error exit reports";
    }
  }
}

// Option 47 alone decides whether anything is said. With it set, 100 and 148 both set give the
// Release 9 line and both clear the Release 10 line; row 3, with only 100 set, fits neither and
// prints nothing.
TEST_F(setup_steps, PivotStrategyNotes) {
  struct row {
    int32_t d47, d100, d148;
    const char* line;
  } rows[] = {{1, 1, 1, "  ** DEBG(100,148) set so get Rel 9 reuse of pivots strategy. **\n"},
              {1, 0, 0, "  ** [Now using Release 10 reuse of pivots strategy.] **\n"},
              {1, 1, 0, ""},
              {0, 0, 0, ""}};
  for (const row& r : rows) {
    clean();
    zgdebg::st.debg(47) = r.d47;
    zgdebg::st.debg(100) = r.d100;
    zgdebg::st.debg(148) = r.d148;
    EXPECT_EQ(vx::pivot_strategy_notes(e), exit_entry::none);
    EXPECT_EQ(out(), r.line);
  }
}

class program_counts : public setup_steps {
 protected:
  // One record to be written for the reader. Strings take precedence: values are used only when
  // strings is empty, so a row fills one of the two and leaves the other as {}.
  struct header {
    std::string name;
    ints values;
    std::vector<std::string> strings;
  };
  // Writes the headers to a file and reads the program counts from it.
  exit_entry load(const std::vector<header>& hs) {
    // Clears the counts and tables of an earlier load, so a test that loads several times sees
    // only what the last file gave.
    kxinc1::reset();
    const int32_t u = unit_on();
    // The unit is marked as a Header Array file before the first record is written, and the reader
    // is later given the same unit.
    vxbas1::setvxishafile(u, 1, e);
    for (const header& h : hs) {
      if (h.strings.empty()) {
        // The values go out as a matrix of n rows and one column, the whole of it in one piece
        // (rows 1 to n).
        const auto n = static_cast<int32_t>(h.values.size());
        putim(u, h.name, std::span<const int32_t>(h.values), n, 1, n, 1, "Program counts " + h.name, e);
      } else {
        // Elements are one character wide, enough for entries such as "p" and "c"; the array
        // counts from 1, hence the k + 1 in the loop.
        vx::TextArr s(static_cast<int64_t>(h.strings.size()), 1);
        for (std::size_t k = 0; k < h.strings.size(); ++k) s(static_cast<int64_t>(k) + 1).set(h.strings[k]);
        const auto n = static_cast<int32_t>(h.strings.size());
        putcv(u, h.name, s, n, 1, n, 1, "Program counts " + h.name, e);
      }
      // A failed write is reported here under the header's name, so it is not mistaken for a
      // failure of the reader under test.
      EXPECT_EQ(err(), "") << h.name;
    }
    // Writing leaves the unit behind the last record; the reader has to begin at the first.
    vxrew(u, e);
    return vx::read_program_counts(u, e);
  }
  // A PGCN record of 13 counts, all zero but element 11, the number of UPDATE statements, which
  // stands at index 10 of the zero-based vector.
  static ints pgcn(int32_t numud) {
    ints v(13, 0);
    v[10] = numud;
    return v;
  }
};

// With a count of 0 the file need not hold UDTP, UDNC, UDCP or UDCV, and the load still succeeds.
// The sizes mmnud and dimudcvi are then 1, not 0, while numud keeps the true count.
TEST_F(program_counts, WithoutUpdateStatements) {
  ASSERT_EQ(load({{"TPCR", {3}, {}}, {"CSRT", {}, {"a", "b", "c"}}, {"PGCN", pgcn(0), {}}}), exit_entry::none) << err();
  const auto& k1 = kxinc1::st;
  EXPECT_EQ(k1.tpcsvr, 3);
  EXPECT_EQ(k1.dcsvrs, 3);
  EXPECT_EQ(k1.numud, 0);
  EXPECT_EQ(k1.mmnud, 1);
  EXPECT_EQ(k1.dimudcvi, 1);
}

// Statement 1 has two values and statement 2 has one, so the value table gets 2 + 1 = 3 entries.
// UDCP gives where each statement's values begin: those of statement 2 begin at 3, which is the
// value 6 in UDCV.
TEST_F(program_counts, UpdateTables) {
  ASSERT_EQ(load({{"TPCR", {0}, {}},
                  {"PGCN", pgcn(2), {}},
                  {"UDTP", {}, {"p", "c"}},
                  {"UDNC", {2, 1}, {}},
                  {"UDCP", {1, 3}, {}},
                  {"UDCV", {4, 5, 6}, {}}}),
            exit_entry::none)
      << err();
  const auto& k1 = kxinc1::st;
  EXPECT_EQ(k1.dcsvrs, 1) << "the value-range list has room for one";
  EXPECT_EQ(k1.numud, 2);
  EXPECT_EQ(k1.udtp(1), "p");
  EXPECT_EQ(k1.udtp(2), "c");
  EXPECT_EQ(k1.udlscn(2), 1);
  EXPECT_EQ(k1.udncvi(1), 2);
  EXPECT_EQ(k1.dimudcvi, 3);
  EXPECT_EQ(k1.udcvip(2), 3);
  EXPECT_EQ(k1.udcvi(3), 6);
}

TEST_F(program_counts, Failures) {
  // Without TPCR the library's own read fails, which gives e2. Its wording is not the subject
  // here, so only the error mark "E-" is looked for.
  EXPECT_EQ(load({{"PGCN", pgcn(0), {}}}), exit_entry::e2);
  EXPECT_NE(err().find("E-"), std::string::npos);

  clean();
  // The record itself can be read but its count makes no sense, so the exit is the driver's own e3
  // and not e2.
  EXPECT_EQ(load({{"TPCR", {0}, {}}, {"PGCN", pgcn(-1), {}}}), exit_entry::e3);
  EXPECT_EQ(err(), "E-Incompatible Auxiliary files");

  // A negative count of values would make the total wrong.
  clean();
  EXPECT_EQ(load({{"TPCR", {0}, {}}, {"PGCN", pgcn(1), {}}, {"UDTP", {}, {"p"}}, {"UDNC", {-4}, {}}}), exit_entry::e3);
  EXPECT_EQ(err(), "E-Incompatible Auxiliary files");
  EXPECT_TRUE(printed("UDNC: entry 1 is not a count"));
}

// A count that sizes a table is held to the header that holds the table
// before the memory is taken: one of 10^8 in a small file takes none.
TEST_F(program_counts, CountsBeyondTheirTables) {
  // In each row one count is larger than the table behind it. Where the header is absent the
  // message says so, otherwise it gives the number of entries found; routine is the name that must
  // appear in the trace.
  const struct {
    std::string what;
    std::vector<header> hs;
    std::string says, routine;
  } rows[] = {
      {"value-range entries without their header",
       {{"TPCR", {100000000}, {}}, {"PGCN", pgcn(0), {}}},
       "The count TPCR of the AXT file is 100000000,\n   but the file has no header 'CSRT'.",
       "ALCSVR"},
      {"more value-range entries than their header holds",
       {{"TPCR", {4}, {}}, {"CSRT", {}, {"a", "b", "c"}}, {"PGCN", pgcn(0), {}}},
       "The count TPCR of the AXT file is 4,\n   but header 'CSRT' holds 3.",
       "ALCSVR"},
      {"UPDATE statements without their header",
       {{"TPCR", {0}, {}}, {"PGCN", pgcn(100000000), {}}},
       "The count PGCN(11) of the AXT file is 100000000,\n   but the file has no header 'UDTP'.",
       "ALLUD"},
      {"more values of UPDATE statements than their header holds",
       {{"TPCR", {0}, {}}, {"PGCN", pgcn(1), {}}, {"UDTP", {}, {"p"}}, {"UDNC", {100000000}, {}}, {"UDCV", {4}, {}}},
       "The count total of UDNC of the AXT file is 100000000,\n   but header 'UDCV' holds 1.",
       "ALLUDCVI"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    EXPECT_EQ(load(r.hs), exit_entry::e2);
    EXPECT_EQ(err(), "E-Incompatible Auxiliary files");
    EXPECT_TRUE(printed(r.says)) << out();
    EXPECT_TRUE(printed("is damaged"));
    EXPECT_TRUE(printed(r.routine));
    // The sizes must not have followed the false counts. The limits hold for all rows at once: 3
    // is the length of CSRT where a row has it, and 1 is the least size of the UPDATE tables,
    // which also fits the row with one statement.
    EXPECT_LE(kxinc1::st.dcsvrs, 3);
    EXPECT_LE(kxinc1::st.mmnud, 1);
    EXPECT_LE(kxinc1::st.dimudcvi, 1);
  }
}

TEST_F(setup_steps, CapacityChecks) {
  auto& k1 = kxinc1::st;
  k1.numcs = 2;
  // The coefficient arrays have to be allocated before their elements can be set below; allvc does
  // the same for the variables further on.
  kxinc1::allcs(2, e);
  ASSERT_EQ(err(), "");
  // The entry one past the last coefficient, ucwkst(numcs + 1), tells how much memory is needed.
  // The need is 8 here, so a DUCMEM of 7 is one short.
  k1.ucwkst(3) = 8;
  kxinc7::st.ducmem = 7;
  EXPECT_EQ(vx::check_ucmem(1, e), exit_entry::none) << "the preliminary pass lays the memory out";
  EXPECT_EQ(vx::check_ucmem(0, e), exit_entry::e2);
  EXPECT_TRUE(printed("'DUCMEM'"));
  EXPECT_EQ(err(), "E-Parameter value problem");

  // Coefficient 2 (2 x 3 values from 5) ends at 10, coefficient 1 (a
  // scalar) at 4.
  clean();
  k1.csnind(1) = 0;
  k1.cswkst(1) = 4;
  k1.csnind(2) = 2;
  k1.cswkst(2) = 5;
  k1.csdim(2, 1) = 2;
  k1.csdim(2, 2) = 3;
  // Coefficient 2 takes 2 x 3 = 6 values from position 5, so its last is 5 + 6 - 1 = 10. A memory
  // of 10 fits exactly and one of 9 is refused, which pins the limit to the single value.
  kxinc4::st.drcmem = 10;
  EXPECT_EQ(vx::check_rcmem(e), exit_entry::none) << err();
  kxinc4::st.drcmem = 9;
  EXPECT_EQ(vx::check_rcmem(e), exit_entry::e2);
  EXPECT_TRUE(printed("'DRCMEM'"));

  clean();
  k1.numvc = 1;
  kxinc1::allvc(1, e);
  ASSERT_EQ(err(), "");
  // As with the coefficients, the entry after the last variable holds the need: 6 is enough for it
  // and 5 is not. With RUNTSS set the same 5 passes, since the check is then left out.
  k1.vcwkst(2) = 6;
  simres0::st.dsmres = 6;
  EXPECT_EQ(vx::check_smres(0, e), exit_entry::none);
  simres0::st.dsmres = 5;
  EXPECT_EQ(vx::check_smres(1, e), exit_entry::none);
  EXPECT_EQ(vx::check_smres(0, e), exit_entry::e2);
  EXPECT_TRUE(printed("'DSMRES'"));
}

// The approximate solution as a subtotal of a complementarity simulation.
TEST_F(setup_steps, SubtotalOfTheApproximateRun) {
  // A given letter 'l' or 'f' is kept and adds one subtotal, and 'n' adds none. A blank leaves the
  // choice to the program: with two subtotals already asked for, the approximate run becomes the
  // first of three and the note is printed; with none, nothing is added. The last row is a
  // servant, whose count falls to 0 although its letter stays.
  struct row {
    int32_t approx, oncp8, subtotals;
    char given;
    int32_t slave, nsubto;
    const char* cpch2;
    bool note;
  } rows[] = {
      {1, 1, 0, 'l', 0, 1, "l", false}, {1, 1, 2, ' ', 0, 3, "f", true},  {1, 1, 0, ' ', 0, 0, " ", false},
      {1, 1, 2, 'n', 0, 2, " ", false}, {1, 0, 2, 'f', 0, 2, "?", false}, {0, 1, 2, 'f', 0, 2, "?", false},
      {1, 1, 2, 'f', 1, 0, "f", false},
  };
  for (const row& r : rows) {
    clean();
    zgpass::st.approx = r.approx;
    cplog8::st.subtotapprox() = r.oncp8;
    kxinc5::st.nsubto = zgsubt1::st.nsubtot() = r.subtotals;
    zgdrv::st.cpapproxsub = r.given;
    mslave::st.isslave = r.slave;
    // The question mark shows whether the word was written at all: in the rows where approx or the
    // option is clear it must still be there afterwards.
    cpch2::st.w = std::string_view("?");
    EXPECT_EQ(vx::subtotal_decisions(0, 1, 2, e), exit_entry::none);
    EXPECT_EQ(kxinc5::st.nsubto, r.nsubto) << r.given;
    EXPECT_EQ(zgsubt1::st.nsubtot(), r.nsubto);
    EXPECT_EQ(kxinc5::st.mmsbt, r.nsubto);
    EXPECT_EQ(cpch2::st.w.view(), r.cpch2) << r.given;
    EXPECT_EQ(printed("(Approximate solution will be first subtotal.)"), r.note);
  }
}

// Post-simulation statements in a run that simulates need the updated
// data, and cannot start from an existing BCV file with post-simulation
// sets.
TEST_F(setup_steps, PostsimStatementsOfASimulation) {
  // One set and one statement marked "y" as post-simulation ones are enough to ask for the third
  // pass. The marks stay as they are for all the calls below; only the run's options change
  // between them.
  auto& k5 = kxinc5::st;
  kxinc5::allig(1, e);
  kxinc5::allst("p", 1, e);
  ASSERT_EQ(err(), "");
  k5.numig = 1;
  k5.igpostsim(1).set("y");
  k5.numst = 1;
  k5.stpostsim(1).set("y");
  EXPECT_EQ(vx::postsim_decisions(1, 1, e), exit_entry::none) << err();
  EXPECT_EQ(psimmod1::st.dopostsimpass3, 1);

  zgdrv::st.noupd = 1;
  EXPECT_EQ(vx::postsim_decisions(1, 1, e), exit_entry::e3);
  EXPECT_EQ(err(), "E-Must do updated data for postsim statements");
  EXPECT_TRUE(printed("Cannot do postsim statements since you are not writing updated data."));
  EXPECT_TRUE(printed("[Remove \"nud = yes ;\" from your Command file if it is there.]"));

  clean();
  // Updated data are allowed again, so the refusal that follows can come only from the existing
  // BCV file.
  zgdrv::st.noupd = 0;
  zgpf1::st.usoebc() = 1;
  EXPECT_EQ(vx::postsim_decisions(1, 1, e), exit_entry::e3);
  EXPECT_EQ(err(), "E-Using Eq,SLC not allowed with postsim sets");
  EXPECT_TRUE(printed("Sorry, you cannot start from Equations and BCV files"));

  // Without a simulation neither is looked at: the statements are ignored.
  clean();
  zgdrv::st.noupd = 1;
  EXPECT_EQ(vx::postsim_decisions(1, 0, e), exit_entry::none);
  EXPECT_EQ(err(), "W-Postsim actions will be ignored (not doing sim)");
  EXPECT_EQ(psimmod1::st.dopostsim, 0);
}

// The method comes back as "gragg " because the copy is padded with a blank to six characters. PNS
// and ENS of zglg1 are kept in zgpass under the names pnscopy and enscopy.
TEST_F(setup_steps, CopiesForTheStepLoop) {
  zgpf1::st.nmstsl() = 2;
  kxinc5::st.mstsl(1) = 4;
  kxinc5::st.mstsl(2) = 8;
  kxinc1::st.method = "gragg";
  zgrcw1::st.autoacc() = 1;
  zglg1::st.pns() = 1;
  zglg1::st.ens() = 1;
  vx::step_loop_copies(1);
  EXPECT_EQ(kxinc5::st.dmstsl, 2);
  EXPECT_EQ(cpch1::st.w.view(), "gragg ");
  EXPECT_EQ(cpin1::st.nmstsl(), 2);
  EXPECT_EQ(cpin1::st.mstsl(1), 4);
  EXPECT_EQ(cpin1::st.mstsl(2), 8);
  EXPECT_EQ(cplog4::st.autoacc(), 1);
  EXPECT_EQ(zgpass::st.pnscopy, 1);
  EXPECT_EQ(zgpass::st.enscopy, 1);

  // Without a simulation the step counts are not copied.
  cpin1::reset();
  vx::step_loop_copies(0);
  EXPECT_EQ(cpin1::st.nmstsl(), 2);
  EXPECT_EQ(cpin1::st.mstsl(1), 0);
}

TEST_F(setup_steps, NewtonVariable) {
  auto& k1 = kxinc1::st;
  kxinc1::allvc(2, e);
  ASSERT_EQ(err(), "");
  k1.numvc = 2;
  k1.vcnam(1).set("p");
  // Written in capitals to show that case does not matter in the search. The variable stands
  // second, so delnewti must be 2.
  k1.vcnam(2).set("$DEL_NEWTON");
  zgpass::st.equations = 1;
  newtrptlog::st.aftersim() = 1;
  EXPECT_EQ(vx::newton_variable(e), exit_entry::none) << err();
  EXPECT_EQ(delnewtl::st.exists(), 1);
  EXPECT_EQ(delnewtl::st.delnewti, 2);
  EXPECT_EQ(psimmod1::st.dopostsimpass1, 1) << "the Newton report needs the first post-simulation pass";

  // Missing while asked for.
  clean();
  // Renaming the second variable takes the Newton variable out of the model, and asking for
  // Newton's method then makes its absence an error.
  k1.vcnam(2).set("q");
  zgdrv::st.newton = 1;
  EXPECT_EQ(vx::newton_variable(e), exit_entry::e3);
  EXPECT_EQ(err(), "E-Newton variable not found");
  EXPECT_TRUE(printed("The Newton variable \"$del_Newton\" is not in the model."));
  EXPECT_TRUE(printed("Did you use option NWT when you ran ZEPLA?"));

  // Without equations Newton's method has nothing to correct: its switches
  // are cleared and the run goes on.
  clean();
  zgpass::st.equations = 0;
  newtl::st.newton() = 1;
  newtrptlog::st.atstart() = 1;
  EXPECT_EQ(vx::newton_variable(e), exit_entry::none);
  EXPECT_EQ(zgdrv::st.newton, 0);
  EXPECT_EQ(newtl::st.newton(), 0);
  EXPECT_EQ(newtrptlog::st.atstart(), 0);
  EXPECT_EQ(zgpass::st.newton, 0);
  EXPECT_EQ(delnewtl::st.exists(), 0);
  EXPECT_EQ(out(), "");
}

TEST_F(setup_steps, CalculationsAndSubintervalOptions) {
  // Only the first row has both equations and a simulation, so it alone gets 3 + 1 = 4
  // calculations and keeps the extrapolation. Every other combination gives one calculation,
  // whatever nmstsl holds, and clears the switch.
  struct row {
    int32_t equations, pgdsim, nmstsl, ncalc, extrap;
  } rows[] = {{1, 1, 3, 4, 1}, {1, 0, 3, 1, 0}, {0, 1, 3, 1, 0}, {0, 0, 1, 1, 0}};
  for (const row& r : rows) {
    zgpass::st.equations = r.equations;
    // Set again for each row, because loop_calculations clears it in the rows without a full
    // simulation.
    zgpass::st.extrap = 1;
    zgpf1::st.nmstsl() = r.nmstsl;
    vx::loop_calculations(r.pgdsim);
    EXPECT_EQ(zgpass::st.ncalc, r.ncalc);
    EXPECT_EQ(zgpass::st.extrap, r.extrap);
  }

  auto& d = zgdrv::st;
  // Two subintervals and an SSL of 'l' conflict, which stops the run. With one subinterval and
  // three step counts the letter is left as given; once nmstsl is 1, both options are turned into
  // 'n' without an error.
  zgpf1::st.nsubint() = 2;
  zgpf1::st.nmstsl() = 3;
  d.ssl = 'l';
  EXPECT_EQ(vx::subinterval_options(1, e), exit_entry::e3);
  EXPECT_EQ(err(), "E-SSL/SUP incompatible with more than one subinterval");
  EXPECT_TRUE(printed("Options SSL and SUP are not"));
  EXPECT_TRUE(printed("allowed when you have more than one subinterval."));

  clean();
  zgpf1::st.nsubint() = 1;
  EXPECT_EQ(vx::subinterval_options(1, e), exit_entry::none);
  EXPECT_EQ(d.ssl, 'l');
  zgpf1::st.nmstsl() = 1;
  d.sup = 'a';
  EXPECT_EQ(vx::subinterval_options(1, e), exit_entry::none);
  EXPECT_EQ(d.ssl, 'n');
  EXPECT_EQ(d.sup, 'n');
}

}  // namespace
