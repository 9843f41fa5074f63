/*
 * Checks what bqiflg makes of the flag of each factorisation and solve routine. The helpers build
 * the expected terminal text from blocks; the first test runs a table of calls and compares
 * ERRMES, the printed lines, the singular word, the warning count and the internal error word. The
 * other two tests cover a solve without trouble and arguments that bqiflg refuses. The calls share
 * module state and the captured terminal, so the loops clean up before each row, or the output of
 * one row would count against the next.
 */
#include "simulation_steps/factor_messages.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using lines = std::vector<std::string>;

// Appends the groups in the order given; the order matters, as the result is compared line by line
// with what was printed.
lines join(std::initializer_list<lines> parts) {
  lines all;
  for (const lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Expected lines keep their leading blanks, and an empty string stands for the blank line printed
// before a block.
const lines structural{"", "   %% Left-hand-side matrix is STRUCTURALLY singular.",
                       "    This indicates that either the exogenous/endogenous split is not",
                       "     appropriate or else there is an error in the model implementation."};
const lines numerical{"", "   %% Left-hand-side matrix is NUMERICALLY singular."};
// Opens every report of too little memory. When both lengths are short while analysing it is
// expected twice, once before each length.
const lines no_memory{"", "   %% Not enough memory has been allocated to carry out",
                      "     the LU decomposition of the left-hand-side matrix."};
// The lines for one short length: increase("MMNZ", 100, 150) gives "from its present value of 100
// to 150."
lines increase(const std::string& name, int present, int required) {
  return {"", "   The parameter " + name + " must be increased",
          "    from its present value of " + std::to_string(present) + " to " + std::to_string(required) + "."};
}
// The MA48 form names both parameters with one required value and gives no present value.
lines increase_both(int required) {
  return {"", "   The parameters MMNZ and MMNZ1",
          "    must be increased from their present value to " + std::to_string(required) + "."};
}
// Expected only for shortages found while analysing, where the length asked for is not sure to be
// enough: MA28A flags -3, -4 and -6, and MA48A flag -3.
lines however(int required) {
  return {"   However the value " + std::to_string(required) + " may not be large enough to ensure completion of",
          "    the LU decomposition, so we suggest using a larger value if possible."};
}
// Expected for kind "m" when the shortage comes while factorising (MA28A flag -5, MA48B flag -3).
// The MA48A row of kind "m" does not have it.
const lines multi_step{"   (Increasing to this value will ensure completion of the LU decomposition",
                       "    for the current step of your multi-step calculation, but it may need to",
                       "    be more for subsequent steps.)"};
// Expected only when the caller is "zg", after the last length block and before the trace.
const lines zepla{"", "   You should edit this ZEPLA-generated program to make this change or",
                  "    rerun ZEPLA and choose Code option CDM to set the desired values.",
                  "   In either case you must then recompile and relink", "    the program before running it again."};
// The trace that ends an error report. It repeats the text of ERRMES in brackets, so each error
// row gives the same message twice, once for ERRMES and once here.
lines traced(const std::string& message) {
  return {"", "   (ERROR RETURN FROM ROUTINE: BQIFLG)", "   (" + message + ")"};
}

class factor_messages : public vxtest::fresh {
 protected:
  // Gives the captured lines without their padding, so that they can be compared as whole vectors;
  // a missing, extra or reordered line then fails the row.
  lines printed_lines() const {
    lines l;
    for (const std::string& s : term.lines) l.push_back(vxtest::trimmed(s));
    return l;
  }
};

TEST_F(factor_messages, EveryFlagOfEveryRoutineGivesItsLinesAndErrmes) {
  // INFO(3) 333 and INFO(4) 444 are the lengths MA48 needs; MA28A's are
  // given.  The present lengths are MMNZ 100 and MMNZ1 200.
  struct row {
    std::string caller, routine;
    // iflag is what MA28A rows test, info1 what MA48 rows test. The one not in use is 0.
    int32_t iflag, info1;
    std::string kind;
    // The lengths MA28A requires. A length block is expected only where the requirement exceeds
    // the present length: the flag -4 row asks for 150 and 200 against 100 and 200, so only MMNZ
    // is reported, and the flag -6 row asks for 100 and 250, so only MMNZ1 is.
    int32_t req1, req2;
    std::string errmes;
    lines out;
    // The last two fields have defaults because few rows need them: singular is true for the rank
    // failures alone, and warnings is 1 only for refinement that did not converge.
    bool singular = false;
    int32_t warnings = 0;
  };
  const std::string more = "E-Must increase MMNZ and/or MMNZ1";
  const std::vector<row> rows{
      {"kx", "ma28a", -1, 0, "1", 0, 0, "E-LHS structurally singular",
       join({structural, traced("E-LHS structurally singular")}), true},
      {"bq", "ma48a", 0, -4, "m", 0, 0, "E-LHS structurally singular",
       join({structural, {"    (Structural rank is 2.)"}, traced("E-LHS structurally singular")}), true},
      {"kx", "ma28a", -2, 0, "1", 0, 0, "E-LHS numerically singular",
       join({numerical, traced("E-LHS numerically singular")}), true},
      {"kx", "ma48a", 0, 2, "1", 0, 0, "E-LHS numerically singular",
       join({numerical, {"   (Numerical rank seems to be 5.)"}, traced("E-LHS numerically singular")}), true},
      {"kx", "ma48b", 0, 2, "1", 0, 0, "E-LHS numerically singular",
       join({numerical, {"   (Numerical rank seems to be 5.)"}, traced("E-LHS numerically singular")}), true},
      // Too little memory while factorising: the extra lines for a
      // multi-step calculation, the ZEPLA lines for a generated program.
      {"kx", "ma28a", -5, 0, "1", 150, 0, "E-Must increase MMNZ",
       join({no_memory,
             {"     (IFLAG returned from MA28A has the value -5.)"},
             increase("MMNZ", 100, 150),
             traced("E-Must increase MMNZ")})},
      {"zg", "ma28a", -5, 0, "m", 150, 0, "E-Must increase MMNZ",
       join({no_memory,
             {"     (IFLAG returned from MA28A has the value -5.)"},
             increase("MMNZ", 100, 150),
             multi_step,
             zepla,
             traced("E-Must increase MMNZ")})},
      {"bq", "ma48b", 0, -3, "m", 0, 0, "E-Must increase MMNZ",
       join({no_memory,
             {"     (INFO(1) returned from MA48B has the value -3.)"},
             increase_both(444),
             multi_step,
             traced("E-Must increase MMNZ")})},
      // Too little memory while analysing: a block for each short length.
      {"zg", "ma28a", -3, 0, "1", 150, 250, more,
       join({no_memory,
             {"    (IFLAG returned from MA28A has the value -3.)"},
             increase("MMNZ", 100, 150),
             however(150),
             no_memory,
             {"    (IFLAG returned from MA28A has the value -3.)"},
             increase("MMNZ1", 200, 250),
             however(250),
             zepla,
             traced(more)})},
      {"kx", "ma28a", -4, 0, "1", 150, 200, more,
       join({no_memory,
             {"    (IFLAG returned from MA28A has the value -4.)"},
             increase("MMNZ", 100, 150),
             however(150),
             traced(more)})},
      {"kx", "ma28a", -6, 0, "1", 100, 250, more,
       join({no_memory,
             {"    (IFLAG returned from MA28A has the value -6.)"},
             increase("MMNZ1", 200, 250),
             however(250),
             traced(more)})},
      {"kx", "ma48a", 0, -3, "m", 0, 0, more,
       join({no_memory,
             {"    (INFO(1) returned from MA48A has the value -3.)"},
             increase_both(333),
             however(333),
             traced(more)})},
      // Other flags.
      {"kx", "ma48a", 0, 4, "1", 0, 0, "", {"   [After call to MA48A, INFO(1) = 4.]"}},
      {"kx", "ma28a", -13, 0, "1", 0, 0, "E--Problem detected in MA28A",
       join({{"", "   After call to MA28A, IFLAG = -13."}, traced("E--Problem detected in MA28A")})},
      {"kx", "ma48a", 0, -13, "1", 0, 0, "E--Problem detected in MA48A/MA48B",
       join({{"", "   After call to MA48A, INFO(1) = -13."}, traced("E--Problem detected in MA48A/MA48B")})},
      {"kx", "ma48b", 0, 4, "1", 0, 0, "E--Problem detected in MA48A/MA48B",
       join({{"", "   After call to MA48B, INFO(1) = 4."}, traced("E--Problem detected in MA48A/MA48B")})},
      {"kx", "ma28a", 0, 0, "1", 0, 0, "", {}},
      {"kx", "ma48b", 0, 0, "m", 0, 0, "", {}},
      // The solve: caller and kind are not looked at.
      {"??",
       "ma48c",
       0,
       -8,
       "?",
       0,
       0,
       "W-Iterative refinement in MA48C did not converge",
       {"", "  %%WARNING. Iterative refinement in MA48C has not converged.",
        "    The LHS matrix may be very ill-conditioned."},
       false,
       1},
      {"??", "ma48c", 0, -15, "?", 0, 0, "E--Problem detected in MA48C",
       join({{"", "   After call to MA48C, INFO(1) = -15."}, traced("E--Problem detected in MA48C")})},
  };
  for (const row& r : rows) {
    const std::string what = r.routine + " " + std::to_string(r.iflag) + " " + std::to_string(r.info1);
    clean();
    // Cleared for each row, as the driver does before a pass; otherwise a 1 from a singular row
    // would still be there for the rows after it.
    zgsin1::st.singular() = 0;
    int32_t warnings = 0;
    // Starts the count of warnings at 0; the "hm" call below reads it back into the same variable.
    vxwrn("st", warnings);
    vx::sparse_info info;
    info(1) = r.info1;
    // The values differ from each other so that the text shows which one was used: 333 appears for
    // MA48A, 444 for MA48B, 5 as the numerical rank and 2 as the structural rank.
    info(3) = 333;
    info(4) = 444;
    info(5) = 5;
    info(10) = 2;
    // A warning left by an earlier call does not survive these routines.
    if (r.routine != "ma48c") e.f().set("W-earlier");
    // The names are passed with trailing blanks while the expected text has none, so the row also
    // checks that bqiflg trims them.
    bqiflg(r.caller, r.routine, r.iflag, info, r.kind, 100, "MMNZ  ", 200, "MMNZ1 ", r.req1, r.req2, e);
    EXPECT_EQ(err(), r.errmes) << what;
    EXPECT_EQ(printed_lines(), r.out) << what;
    EXPECT_EQ(zgsin1::st.singular(), r.singular ? 1 : 0) << what;
    vxwrn("hm", warnings);
    EXPECT_EQ(warnings, r.warnings) << what;
    // A flag that reports trouble in the factorisation is an ordinary error and must not be
    // recorded as an internal one.
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0) << what;
  }
}

TEST_F(factor_messages, TheSolveWithoutTroubleLeavesErrmesAsItWas) {
  // An earlier warning has to outlive a solve whose INFO(1) is 0. The caller and kind passed here
  // are not ones the other routines would accept, which must not matter for "ma48c".
  e.f().set("W-Iterative refinement accuracy warnings");
  vx::sparse_info info;
  bqiflg("zgkx", "ma48c", 0, info, " ", 0, " ", 0, " ", 0, 0, e);
  EXPECT_EQ(err(), "W-Iterative refinement accuracy warnings");
  EXPECT_EQ(out(), "");
}

TEST_F(factor_messages, UnexpectedRoutineKindOrCallerAreInternalErrors) {
  struct row {
    std::string caller, routine, kind, errmes;
  };
  // Each row has one bad argument and is otherwise acceptable, so the message tells which check
  // refused it.
  for (const row& r : {row{"zg", "ma99a", "1", "E-Unexpected WHICHR"}, row{"zg", "ma28a", "2", "E-Unexpected CALCTP"},
                       row{"zz", "ma48b", "m", "E-Unexpected CALLER"}}) {
    clean();
    // Set back for each row, so that the 1 expected below comes from this call and not from the
    // one before.
    vxbas1::st.vxinternalerroroccurred = 0;
    vx::sparse_info info;
    info(1) = -3;
    // Both flags are -3 and the lengths are 1 against 9 required, which would give a memory report
    // if the arguments were good. The last expectation shows that the argument checks come before
    // any such text.
    bqiflg(r.caller, r.routine, -3, info, r.kind, 1, "MMNZ", 1, "MMNZ1", 9, 9, e);
    EXPECT_EQ(err(), r.errmes);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1) << r.errmes;
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: BQIFLG)")) << r.errmes;
    EXPECT_FALSE(printed("Not enough memory")) << r.errmes;
  }
}

}  // namespace
