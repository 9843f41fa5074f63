/*
 * Turns the status returned by the sparse-matrix routines MA28A, MA48A, MA48B and MA48C into
 * messages for the user and an error or warning in ERRMES. bqiflg hands an MA48C status to
 * solve_flag and sorts the others into singular matrices, too little memory and other problems.
 * The lines are written through factor_say; when it returns false the caller stops at once, so
 * ERRMES keeps the error of the failed write. A singular matrix also sets the shared flag
 * zgsin1::st.singular().
 */
#include "simulation_steps/factor_messages.h"

#include <string>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"

namespace {

constexpr std::string_view bqiflg_name = "BQIFLG";

// One message to the terminal (and the log): up to two format parts, two
// texts and two integers.  False when it could not be written.
bool factor_say(vx::fstr errmes, std::string_view f1, std::string_view f2 = "\\x", std::string_view t1 = " ",
                std::string_view t2 = " ", int32_t i1 = 0, int32_t i2 = 0, std::string_view f3 = "\\x") {
  // Placeholders are filled in order across F1, F2 and F3: the texts from T1 then T2, the integers
  // from I1 then I2.
  vxtog("t", 0, f1, f2, f3, t1, t2, " ", i1, i2, 0.0f, 0.0f, errmes);
  return !vx::passup(errmes, bqiflg_name);
}

constexpr std::string_view nomem1 = "\\n  \\%\\% Not enough memory has been allocated to carry out";
constexpr std::string_view nomem2 = "\\n    the LU decomposition of the left-hand-side matrix.";

// The lines asking for one length (MA28) or the two lengths of the one LU
// array (MA48) to be increased.
bool increase_one(vx::fstr errmes, std::string_view name, int32_t present, int32_t required) {
  // With PRESENT 100 and REQUIRED 150 the second part reads "from its present value of 100 to
  // 150."
  return factor_say(errmes, "\\n  The parameter %t must be increased", "\\n   from its present value of %i to %i.",
                    name, " ", present, required);
}
bool increase_both(vx::fstr errmes, std::string_view name1, std::string_view name2, int32_t required) {
  // One figure serves both names and no present value is shown, so LEN1 and LEN2 play no part in
  // the MA48 messages.
  return factor_say(errmes, "\\n  The parameters %t and %t", "\\n   must be increased from their present value to %i.",
                    name1, name2, required);
}
// Used only after a failure while analysing, where the required length is no guarantee that the
// factorisation will then complete.
bool however(vx::fstr errmes, int32_t required) {
  return factor_say(errmes, "  However the value %i may not be large enough to %s",
                    "   the LU decomposition, so we suggest using a larger %s", "ensure completion of",
                    "value if possible.", required);
}

// The flag of MA48C: the solve goes on after a refinement that has not
// converged.
void solve_flag(int32_t flag, vx::fstr errmes) {
  if (flag == 0) return;
  // Only -8 lets the caller go on: the warning is counted and ERRMES gets a "W-" text. Any other
  // nonzero flag, positive ones included, ends as an error below.
  if (flag == -8) {
    if (!factor_say(errmes, "\\n \\%\\%WARNING. Iterative refinement in MA48C %s",
                    "\\n   The LHS matrix may be very ill-conditioned.", "has not converged."))
      return;
    int32_t one = 1;
    vxwrn("in", one);
    errmes.set("W-Iterative refinement in MA48C did not converge");
    return;
  }
  if (!factor_say(errmes, "\\n  After call to MA48C, INFO(1) = %i.", "\\x", " ", " ", flag)) return;
  vx::fail(errmes, "E--Problem detected in MA48C", bqiflg_name);
}

}  // namespace

void bqiflg(std::string_view caller, std::string_view whichr, int32_t iflag, const vx::sparse_info& info,
            std::string_view calctp, int32_t len1, std::string_view name1, int32_t len2, std::string_view name2,
            int32_t req1, int32_t req2, vx::fstr errmes) {
  // Trailing blanks are ignored but case counts: "MA28A" in capitals is refused as unexpected.
  const std::string_view routine = vx::rtrim(whichr);
  const bool r28a = routine == "ma28a", r48a = routine == "ma48a", r48b = routine == "ma48b";
  // This comes before the checks of CALCTP and CALLER and before ERRMES is blanked, so for MA48C
  // those two are not examined, and an INFO(1) of 0 leaves ERRMES as it was.
  if (routine == "ma48c") {
    solve_flag(info(1), errmes);
    return;
  }
  if (!r28a && !r48a && !r48b) {
    vx::interr(errmes, "E-Unexpected WHICHR", bqiflg_name);
    return;
  }
  const std::string_view kind = vx::rtrim(calctp), code = vx::rtrim(caller);
  if (kind != "1" && kind != "m") {
    vx::interr(errmes, "E-Unexpected CALCTP", bqiflg_name);
    return;
  }
  if (code != "zg" && code != "kx" && code != "bq") {
    vx::interr(errmes, "E-Unexpected CALLER", bqiflg_name);
    return;
  }
  errmes.fill();
  // The same number differs in meaning between routines: -3 is a shortage while analysing for
  // MA28A and MA48A, but while factorising for MA48B. Each test below therefore pairs the flag
  // with its routine.
  const int32_t flag = r28a ? iflag : info(1);
  std::string upper(routine);
  for (char& c : upper) c = vx::to_upper(c);

  if ((r28a && flag == -1) || (r48a && flag == -4)) {
    if (!factor_say(errmes, "\\n  \\%\\% Left-hand-side matrix is STRUCTURALLY singular.") ||
        !factor_say(errmes, "   This indicates that either the exogenous/endogenous %s",
                    "    appropriate or else there is an error in %s", "split is not", "the model implementation.") ||
        (r48a && !factor_say(errmes, "   (Structural rank is %i.)", "\\x", " ", " ", info(10))))
      return;
    // Reached only once the messages are written; a failed write returns with the flag unchanged.
    zgsin1::st.singular() = 1;
    vx::fail(errmes, "E-LHS structurally singular", bqiflg_name);
    return;
  }
  // MA48A and MA48B report this as a positive 2, yet it is treated as an error just like the -2 of
  // MA28A.
  if ((r28a && flag == -2) || ((r48a || r48b) && flag == 2)) {
    if (!factor_say(errmes, "\\n  \\%\\% Left-hand-side matrix is NUMERICALLY singular.") ||
        (!r28a && !factor_say(errmes, "  (Numerical rank seems to be %i.)", "\\x", " ", " ", info(5))))
      return;
    zgsin1::st.singular() = 1;
    vx::fail(errmes, "E-LHS numerically singular", bqiflg_name);
    return;
  }

  // Filled only by the two memory branches. The other branches return by themselves, so the advice
  // at the end is reached only when a length must grow.
  std::string xerrm;
  const std::string_view n1 = vx::rtrim(name1), n2 = vx::rtrim(name2);
  if ((r28a && flag == -5) || (r48b && flag == -3)) {
    // Too little memory while factorising.
    if (!factor_say(errmes, nomem1, nomem2)) return;
    if (r28a) {
      if (!factor_say(errmes, "    (IFLAG returned from MA28A has the value %i.)", "\\x", " ", " ", iflag) ||
          !increase_one(errmes, name1, len1, req1))
        return;
    } else if (!factor_say(errmes, "    (INFO(1) returned from MA48B has the value %i.)", "\\x", " ", " ", flag) ||
               !increase_both(errmes, name1, name2, info(4))) {
      return;
    }
    // The figure covers only the matrix just factorised, so in a multi-step calculation a later
    // step may need more.
    if (kind == "m" && (!factor_say(errmes, "  (Increasing to this value will ensure completion of %s", "\\x",
                                    "the LU decomposition") ||
                        !factor_say(errmes, "   for the current step of your multi-step ",
                                    "calculation, but it may need to \\n%s", "   be more for subsequent steps.)")))
      return;
    xerrm = "E-Must increase " + std::string(n1);
  } else if ((r28a && (flag == -3 || flag == -4 || flag == -6)) || (r48a && flag == -3)) {
    // Too little memory while analysing: every length that is short.
    if (r48a || len1 < req1) {
      if (!factor_say(errmes, nomem1, nomem2)) return;
      if (r28a) {
        if (!factor_say(errmes, "   (IFLAG returned from MA28A has the value %i.)", "\\x", " ", " ", iflag) ||
            !increase_one(errmes, name1, len1, req1) || !however(errmes, req1))
          return;
      } else if (!factor_say(errmes, "   (INFO(1) returned from MA48A has the value %i.)", "\\x", " ", " ", flag) ||
                 !increase_both(errmes, name1, name2, info(3)) || !however(errmes, info(3))) {
        return;
      }
    }
    if (r28a && len2 < req2) {
      // The two memory lines fill F1 and F2, so the line with the flag goes in F3; it holds the
      // only %i and takes IFLAG.
      if (!factor_say(errmes, nomem1, nomem2, " ", " ", iflag, 0,
                      "\\n   (IFLAG returned from MA28A has the value %i.)") ||
          !increase_one(errmes, name2, len2, req2) || !however(errmes, req2))
        return;
    }
    xerrm = "E-Must increase " + std::string(n1) + " and/or " + std::string(n2);
  } else if (flag == 0) {
    // Success: ERRMES was blanked above and stays so.
    return;
  } else if (r28a) {
    if (!factor_say(errmes, "\\n  After call to MA28A, IFLAG = %i.", "\\x", " ", " ", flag)) return;
    vx::fail(errmes, "E--Problem detected in MA28A", bqiflg_name);
    return;
  } else if (r48a && flag == 4) {
    // For MA48A a 4 is only noted on the terminal and is no error; the same flag from MA48B falls
    // to the branch below.
    factor_say(errmes, "  [After call to %t, INFO(1) = %i.]", "\\x", upper, " ", flag);
    return;
  } else {
    if (!factor_say(errmes, "\\n  After call to %t, INFO(1) = %i.", "\\x", upper, " ", flag)) return;
    vx::fail(errmes, "E--Problem detected in MA48A/MA48B", bqiflg_name);
    return;
  }

  // The lengths are settings of the program: how to change them.
  if (code == "zg" && (!factor_say(errmes, "\\n  You should edit this ZEPLA-generated program to %s",
                                   "\\n   rerun ZEPLA and choose Code option CDM to set %s", "make this change or",
                                   "the desired values.") ||
                       !factor_say(errmes, "  In either case you must then recompile and relink\\n%s", "\\x",
                                   "   the program before running it again.")))
    return;
  if (vx::rtrim(xerrm).empty()) {
    vx::interr(errmes, "E-Unexpected XERRM", bqiflg_name);
    return;
  }
  // ERRMES is given its final text last, after the advice, because factor_say uses ERRMES for its
  // own outcome.
  vx::fail(errmes, xerrm, bqiflg_name);
}
