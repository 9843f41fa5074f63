/*
 * Holds the patterns of the statements a Command file may contain and checks the file's stored
 * lines against them. The patterns are copied into a text array that is handed to the command
 * reader, which runs in a counting pass or a storing pass. The counting pass leaves the lines in
 * place and reports no bad statements; the storing pass frees the lines when all is well, or tells
 * the user where to find the errors and ends with an error of its own. Errors travel up through
 * errmes, each routine on the way adding its name.
 */
#include "command_file/prototypes.h"

#include <string_view>

#include "command_file/command_reader.h"
#include "command_file/vxcm.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/messages.h"
#include "run_frame/stop.h"
#include "run_frame/vxrun.h"

namespace {

// "*" takes any one word, "..." every word up to and including the ";", and
// "a|b|c" one of the alternatives, abbreviated uniquely; a keyword is stored
// in the spelling given here.
// clang-format off
constexpr std::string_view prototypes[nscmd] = {
    "equations file = * ;",  // 1
    "solution file = * ;",  // 2
    "exogenous ... ;",  // 3
    "endogenous ... ;",  // 4
    "rest exogenous|endogenous ;",  // 5
    "use environment|lu|equations|slc|bcv file * ;",  // 6
    "take closure from environment|lu|solution file * ;",  // 7
    "modify closure from environment|lu|solution file * ;",  // 8
    "swap ... ;",  // 9
    "cumulatively-retained endogenous ... ;",  // 10
    "shock ... ;",  // 11
    "Harwell parameter = * ;",  // 12
    "save environment|LU file * ;",  // 13
    "verbal description = ... ;",  // 14
    "method = johansen|euler|midpoint|GRAGG|newton ;",  // 15
    "steps = ... ;",  // 16
    "SSL = NONE|all|last ;",  // 17
    "SUP = NONE|all|last ;",  // 18
    "display file|width|length|decimals = * ;",  // 19
    "extrapolation accuracy file = yes|NO ;",  // 20
    "file * = * ;",  // 21
    "updated file|terminal|formula ... ;",  // 22
    "intermediate file|extra * = * ;",  // 23
    "model = * ;",  // 24
    "version = * ;",  // 25
    "identifier = ... ;",  // 26
    "XAC-retained ... ;",  // 27
    "log file|only = * ;",  // 28
    "simulation = YES|no|analyse-closure|policy-closure-analyse ;",  // 29
    "CPU = yes|NO ;",  // 30
    "EAA = yes|NO ;",  // 31
    "NRP = yes|NO ;",  // 32
    "NEQ = yes|NO ;",  // 33
    "NDS = yes|NO ;",  // 34
    "NWR = yes|NO ;",  // 35
    "NUD = yes|NO ;",  // 36
    "NIR = yes|NO ;",  // 37
    "IZ1 = yes|NO ;",  // 38
    "KZ2 = yes|NO ;",  // 39
    "DWS = yes|NO ;",  // 40
    "RQF = * ;",  // 41
    "TWC = yes|NO ;",  // 42
    "NWE = yes|NO ;",  // 43
    "subintervals = * ;",  // 44
    "Auxiliary files = * ;",  // 45
    "BCV file = * ;",  // 46
    "NSC = yes|NO ;",  // 47
    "DPN = yes|NO ;",  // 48
    "D1C = yes|NO ;",  // 49
    "DOI = yes|NO ;",  // 50
    "NEL = yes|NO ;",  // 51
    "NSE = yes|NO ;",  // 52
    "M28 = yes|NO ;",  // 53
    "xwrite ... ;",  // 54
    "xdisplay ... ;",  // 55
    "xfile ... ;",  // 56
    "xset ... ;",  // 57
    "xsubset ... ;",  // 58
    "NAS = yes|NO ;",  // 59
    "NWT = yes|NO ;",  // 60
    "SUI = yes|NO ;",  // 61
    "automatic accuracy = yes|NO ;",  // 62
    "accuracy figures|percent|criterion = * ;",  // 63
    "minimum subinterval length|fails = * ;",  // 64
    "range test updated|initial values = updated|extrapolated|BOTH|no|YES|warn ;",  // 65
    "scale equations = yes|NO ;",  // 66
    "statements to shock variable with none exogenous are ok = yes|NO ;",  // 67
    "debug options = ... ;",  // 68
    "levels results = YES|no ;",  // 69
    "closure information file = * ;",  // 70
    "SVI file = * ;",  // 71
    "start with * = * ;",  // 72
    "check-on-read coefficients|sets|elements|all|exact = yes|warn|no ;",  // 73
    "ashock ... ;",  // 74
    "assertions = YES|no|warn ;",  // 75
    "subtotal ... ;",  // 76
    "slc file|system_coefficients = YES|no ;",  // 77
    "xtransfer ... ;",  // 78
    "tshock ... ;",  // 79
    "duplicate headers = DELETE|keep|warn|ignore ;",  // 80
    "randomize = YES|no ;",  // 81
    "set elements read style = ZEPLA|flexible ;",  // 82
    "complementarity steps_approx_run|do_approx_run|report_state_changes|redo_steps|redo_step_min_fraction|state/bound_error|do_acc_run|approx_as_subtot|subtotals|tolerance|expression_tolerance|variable_tolerance = ... ;",  // 83
    "auto_shocks = YES|no ;",  // 84
    "CVL file|system_coefficients = * ;",  // 85
    "UDC file = * ;",  // 86
    "AVC file = * ;",  // 87
    "final_level|change|percent_change|tfinal_level|achange|tchange|apercent_change|tpercent_change ... ;",  // 88
    "structurally singular solve modified equations = yes|NO ;",  // 89
    "initialise|initialize coefficients = * ;",  // 90
    "share_memory ... ;",  // 91
    "Markowitz pivots in MA48 = yes|NO ;",  // 92
    "ma48 use_original|compress|increase_mmnz = yes|no|few|slow|medium|fast|veryfast ;",  // 93
    "Newton shock|steps-per-euler|extra-steps-at-end = * ;",  // 94
    "report Newton errors|min_error = * ;",  // 95
    "xpostsim ... ;",  // 96
    "arithmetic problems = fatal|warn ;",  // 97
    "LU decompose transpose = yes|NO ;",  // 98
    "postsim = YES|no ;",  // 99
    "WHS = YES|no ;",  // 100
    "ESH = yes|NO ;",  // 101
    "servants = no|1|2 ;",  // 102
    "condensation information file = * ;",  // 103
    "pivots ... ;",  // 104
    "base analyse-closure file = * ;",  // 105
    "WriteHAV2 = Never|Always|IfNeeded ;",  // 106
};
// clang-format on
}  // namespace

// Fills scmd with the patterns and returns 0, or returns the status of the failed allocation with
// no pattern copied, so the caller must test it before using scmd.
int zgscmd(vx::TextArr& scmd) {
  const int status = scmd.allocate(nscmd, scmdlen);
  if (status != 0) return status;
  // The array counts from 1 and the table from 0, so scmd(21) is prototypes[20], "file * = * ;". A
  // pattern's place is its number: one inserted in the middle shifts all those after it. nscmd
  // must grow with the table, since too many entries do not compile and too few leave empty
  // patterns at the end.
  for (int32_t k = 1; k <= nscmd; ++k) scmd(k).set(prototypes[k - 1]);
  return 0;
}

// Runs one pass over the Command file's lines. A nonzero counting asks for the counting pass, zero
// for the storing pass. A blank errmes after the counting pass does not mean that the statements
// are right; only the storing pass tells.
void zgrcmf(int32_t counting, vx::fstr errmes) {
  vx::TextArr scmd;
  if (zgscmd(scmd) != 0) {
    vxaerr(5014, errmes);  // the status of "no memory" in these reports
    vx::passup(errmes, "ZGRCMF");
    return;
  }
  int32_t ok = 0;
  // Two results come back: errmes for a failure that stops the reading itself, and ok for whether
  // the statements were acceptable. That is why errmes is tested first and ok only in the storing
  // pass.
  cmrdf(0, nscmd, scmd, counting, ok, errmes);
  if (vx::passup(errmes, "ZGRCMF")) return;
  // The counting pass reports nothing: the storing pass lists the errors.
  if (counting != 0) return;

  if (ok) {
    // A storing pass that succeeded needs the lines in memory, so finding none is reported as an
    // error instead of being passed over.
    if (!vxcm::lines_allocated()) {
      vxderr(1, errmes);
      vx::passup(errmes, "ZGRCMF");
      return;
    }
    // From here on the text of the lines is gone; a search through them, such as
    // vx::named_in_lines, has to come earlier.
    vxcm::free_lines();
    return;
  }

  vxto("\\n There is at least one error in your Command file.", errmes);
  if (vx::passup(errmes, "ZGRCMF")) return;
  // Mode 'n' is the value for which no log file is named below, so it is also the starting value
  // until vxlog fills in the real one.
  char mode = 'n';
  int32_t logunit = 0;
  vxlog(mode, logunit, errmes);
  if (vx::passup(errmes, "ZGRCMF")) return;
  if (mode != 'n') {
    // The run stops here: a log that is still the temporary one is named
    // as the stop leaves it.
    vx::label_file(0, vx::log_name_at_stop(logunit, vxcm::st.ncm > 0), "To see the error(s), look at the LOG file",
                   errmes);
    if (vx::passup(errmes, "ZGRCMF")) return;
    // The reports of bad statements begin with "%%", as in "%% Unknown keyword 'CREI'", so this is
    // the text to search for.
    vxto("(Search for \\%\\% in this LOG file.)", errmes);
    if (vx::passup(errmes, "ZGRCMF")) return;
  }
  // Reached with or without a log, so bad statements always leave an error in errmes; if one of
  // the messages above fails, that failure is returned instead.
  vx::fail(errmes, "E-Error in command file input", "ZGRCMF");
}
