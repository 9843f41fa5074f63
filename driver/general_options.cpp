/*
 * Turns the general option statements of a Command file into settings that the rest of the run
 * reads from shared state. zgopcf wraps the Command file's arrays and the error text in one
 * queries object and passes it through a fixed series of steps, log statements first. A step
 * returns false to stop the run of steps, with the reason left in the error text. The order
 * matters: some defaults are taken from words that an earlier statement or step has set, and
 * echoes should reach the log just chosen. The second entry point, settle_early_files, gives files
 * written under staged names their real names and then opens the pending log.
 */
#include "driver/general_options.h"

#include <string>
#include <vector>

#include "command_file/option_blocks.h"
#include "command_file/parameters.h"
#include "command_file/solve_switches.h"
#include "command_file/statement_queries.h"
#include "command_file/zgbas1.h"
#include "data_files/naming.h"
#include "driver/cmf_queries.h"
#include "driver/run_state.h"
#include "header_arrays/file_opening.h"
#include "manual_refs/vxmanref.h"
#include "model_tables/kxinc1.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgincf.h"
#include "model_tables/zgmemwf.h"
#include "run_frame/basic_options.h"
#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

constexpr std::string_view zgopcf_name = "ZGOPCF";
// Shared by the refusals that first explain themselves in a message, so that the error text itself
// can stay general.
constexpr std::string_view nonrecovery = "E-Unexpected input in non-recovery mode";

using queries = vx::cmf_queries;

// The log statements: the log file is named, opened and made the run's log.
// cmf is the run's Command file, endscmf and root its root name.
bool log_statements(queries& q, std::string_view cmf, int32_t endscmf, std::string_view root, std::string_view banner) {
  // A reference into shared state: the name read here, and the changes made to it below, stay
  // there as the run's log name. The LOG ONLY name goes to a local first and is copied over only
  // when that statement is the one in force.
  vx::ftext& logfil = vxbas1::st.logfil;
  vx::ftext logonly(512);
  int32_t foundfile = 0, foundonly = 0;
  if (!q.text("log file", 4, foundfile, logfil)) return false;
  if (!q.text("log only", 4, foundonly, logonly)) return false;
  // The two statements ask for different modes, so neither is given precedence. This is tested
  // before the servant case, so a servant is refused too.
  if (foundfile && foundonly) {
    if (!q.say("\\n \"LOG FILE =\" and \"LOG ONLY =\" cannot both occur.")) return false;
    return q.refuse(nonrecovery);
  }

  // A servant takes the log name it was given, whatever its Command file says, and since that
  // branch comes first its mode stays 'b' even with a LOG ONLY statement.
  const bool servant = mslave::st.isslave != 0;
  char mode = 'b';
  if (servant) {
    logfil = mslave::st.thisslavelogfile.view();
  } else if (!foundfile && !foundonly) {
    return true;  // the run keeps the log it has
  } else if (foundonly) {
    mode = 'l';
    logfil = logonly.view();
  }

  char current = 'n';
  int32_t currentunit = 0;
  vxlog(current, currentunit, q.e);
  if (!q.ok()) return false;
  // An open log is acceptable here only while templog is set, because it is then the temporary
  // one, whose contents are moved below. Any other open log means that the run already has its
  // final log.
  if (zgdrv::st.templog == 0 && current != 'n') {
    if (!q.say1("\\n \\%\\% LOG file command invalid since a %s.", "log file is already open.")) return false;
    return q.refuse("E-Log command invalid");
  }

  // The unit is taken before the name is worked out, so the failure exits from here until the file
  // is open must call release, or the pool would lose a unit.
  int32_t unit = 0;
  vx::ftext desc(6, "LOGUN ");
  vxuni2("new", unit, desc, q.e);
  if (!q.ok()) return false;
  // A unit that is not used (the run fails) goes back to the pool.
  auto release = [&] {
    vx::ftext scratch(70);
    vxunit("end", unit, scratch);
  };

  // Said before the switch of logs further down, so this line goes to whatever output is current
  // now.
  if (!q.say(mode == 'b' ? "\\n (Writing output to log file, and also to the terminal.)"
                         : "\\n (Writing output to log file only.)")) {
    release();
    return false;
  }
  // The replacement can change the name, so the test for "yes" and the opening must both come
  // after it.
  vxreps("cmf", endscmf, root, logfil, q.e);
  if (!q.ok()) {
    release();
    return false;
  }
  // The length test keeps a longer name that merely begins with these letters, such as
  // yesterday.log, as an ordinary file name. For a servant the word has no special meaning, since
  // its name did not come from the statement.
  if (zpsll(logfil) == 3 && !servant && iccheq(logfil.view().substr(0, 3), "yes")) {
    // Zero means that the Command file's name gave no root, so there is nothing to build the log's
    // name from.
    if (!endscmf) {
      release();
      const std::string_view f = mode == 'b' ? "\\n \\%\\% \"log file = yes ;\" statement not allowed\\n%s"
                                             : "\\n \\%\\% \"log only = yes ;\" statement not allowed\\n%s";
      if (!q.say1(f, "    because Command file name does not end with \".CMF\".")) return false;
      return q.refuse("E-\"Log=yes\" problem");
    }
    // With the Command file run.cmf the root is "run", and "log file = yes ;" gives run.log.
    // Trailing blanks of the root are cut first, or they would end up inside the name.
    logfil = std::string(vx::rtrim(root)) + ".log";
  }

  // The inner block sets the life of the guard on the data file names: it holds through both the
  // link check and the opening, and ends before the log becomes current.
  int32_t opened = 0;
  {
    // The data files are not open yet: their names are guarded here.
    const vx::data_files_guarded named(cmf);
    // Nor is the log another name (a hard or symbolic link) of a file that
    // the run writes later, which the log would replace before that file
    // is refused.
    std::string what;
    // Links are looked for only when check_new accepts the name. Otherwise the result stays empty
    // and opflpn is left to meet the same obstacle and report it. The root is passed only if the
    // Command file's name has one.
    const std::string other = vxfiles::check_new(vx::rtrim(logfil), what) == 0
                                  ? vx::linked_in_run(vx::rtrim(logfil), endscmf ? vx::rtrim(root) : "")
                                  : std::string();
    if (!other.empty()) {
      release();
      if (!q.say1("\\n \\%\\% UNABLE TO CREATE NEW FILE \\b'%t'.", vx::rtrim(logfil)) ||
          !q.say1(" This is another name of '%t', a file that this run writes,", other) ||
          !q.say("  which the run must not write over: give the log file another name."))
        return false;
      return q.refuse("E-Unable to open log file");
    }
    opflpn(unit, vx::rtrim(logfil), "nwk", "formatted", opened, q.e);
  }
  // Two kinds of failure are told apart: an error already in the error text is passed on as it is,
  // while opened left at zero without one still needs a refusal of its own.
  if (!q.ok()) {
    release();
    return false;
  }
  if (!opened) {
    release();
    return q.refuse("E-Unable to open log file");
  }
  // From this point the unit holds the open log, so later failures no longer release it.
  vxfiles::guard_unit(unit, "the log file");

  const std::string_view m = mode == 'b' ? "b" : "l";
  // Two ways to start the log. A temporary log already carries the heading, so its text is moved
  // and no second heading is written; without one the new file is empty and gets its heading
  // further down.
  if (zgdrv::st.templog == 1) {
    // The temporary log, which begins with the heading, moves into the file.
    vxplog(unit, q.e);
    if (!q.ok()) return false;
    // Cleared only after the move has succeeded. With zero here and a log open, a later log
    // statement is refused by the test above.
    zgdrv::st.templog = 0;
    vxslog(1, unit, m, q.e);
    return q.ok();
  }
  vxslog(1, unit, m, q.e);
  if (!q.ok()) return false;
  // The date and release texts are fetched only on this path, as they serve just the heading,
  // which is written straight to the new unit.
  vx::ftext stamp(40), release_text(70);
  vxtdc(stamp, q.e);
  if (!q.ok()) return false;
  relinf(release_text, q.e);
  if (!q.ok()) return false;
  vxtog("f", unit, "\\n This VORANEX log file was created %t by the program",
        "\\n  %t\\n which accesses some of the routines in", " the VORANEX software release\\n  %t\\n", stamp, banner,
        release_text, 0, 0, 0.0f, 0.0f, q.e);
  if (!q.ok()) return false;
  zgdrv::st.templog = 0;
  return true;
}

// Table A up to the assertions.
bool run_actions(queries& q) {
  auto& d = zgdrv::st;
  int32_t found = 0;
  char c = ' ';
  // The string lists the letters the statement may take, and the last branch below relies on it:
  // after y, n and a, only p is left.
  if (!q.letter("simulation", 3, "ynap", found, c)) return false;
  if (found) {
    if (c == 'y') {
      // Echoed once the tables show that the program can simulate.
      d.nosim = 0;
      d.simasked = 1;
    } else if (c == 'n') {
      d.nosim = 1;
      if (!q.say("\\n (Not doing a simulation.)")) return false;
    } else if (c == 'a') {
      // Both kinds of closure analysis only set a switch here; nosim and simasked keep the values
      // they had.
      zgclospluszeros::st.on = 1;
      if (!q.say("\\n (Creating SLC and SL4 files for closure analysis.)")) return false;
    } else {
      zganalpolclosure::st.on = 1;
      if (!q.say("\\n (Creating SLC and SL4 files for analysis of Policy closure.)")) return false;
    }
  }
  // In the negated queries the statement and the stored word have opposite senses: NIR asks for no
  // refinement, while itrefine says that refinement is done. The first text is the echo for "yes",
  // the second for "no".
  if (!q.yn_negated("NIR", zgpf1::st.itrefine(), "Not doing iterative refinement of solutions",
                    "Doing iterative refinement of solutions"))
    return false;
  if (!q.yn("CPU", zgpf1::st.cputimes(), "Reporting CPU times", "Not reporting CPU times")) return false;

  // Withdrawn statements are looked for by keyword alone, whatever their value, so "NSC = no ;"
  // stops the run just as "NSC = yes ;" does.
  for (const std::string_view kw : {"nsc", "nse"}) {
    int32_t istat = 0;
    cmgnck(kw, istat, q.mmcmch, q.cmch, q.mmcm, q.cmst, q.cmen, q.ncm);
    if (istat == 0) continue;
    if (!q.say2("\\n \\%\\% The statements \"NSC = yes|no ;\" and %t", "\\n  are no longer available.",
                "\"NSE = yes|no ;\""))
      return false;
    vxmanref::manreftt("vxk3.14.4", "[See section 14.4 of VXK-3.]", q.e);
    if (!q.ok()) return false;
    return q.refuse("E-NSC/NSE statements no longer available");
  }

  if (!q.letter("EAA", 3, "yn", found, c)) return false;
  if (found) {
    d.echo = c;
    if (!q.say(c == 'y' ? "\\n (Echoing all activity.)" : "\\n (Not echoing all activity.)")) return false;
  }
  if (!q.yn_negated("NRP", zgpf1::st.reusepiv(), "Not reusing pivots", "Reusing pivots")) return false;
  if (!q.yn_negated("NWE", zgpf1::st.warnsolve(), "Not warning how well equations are solved",
                    "Warning how well equations are solved"))
    return false;
  if (!q.yn_negated("IZ1", d.kzero1, "Ignoring zero coefficients on step 1",
                    "Not ignoring zero coefficients on step 1"))
    return false;
  if (!q.yn("KZ2", d.kzero2, "Keeping zero coefficients on steps 2,3 etc",
            "Not keeping zero coefficients on steps 2,3 etc"))
    return false;
  if (!q.yn("DWS", d.dispall, "Doing displays and writes to terminal at all steps",
            "Not doing displays and writes to terminal at all steps"))
    return false;
  // One statement governs both words, so DWS also decides about writes to the terminal.
  d.twall = d.dispall;
  // The order is kept as a word but asked for as yes or no, so it is turned into 1 or 0 and back.
  // Starting from the present word lets an earlier "col" serve as the default; a word other than
  // "col" counts as row order.
  int32_t col = vx::same(d.tworder, "col") ? 1 : 0;
  if (!q.yn("TWC", col, "Writes to the terminal will be in column order",
            "Writes to the terminal will be in row order"))
    return false;
  d.tworder = col ? "col" : "row";
  if (!q.yn("NEQ", d.noeq, "Doing no equations", "Doing equations")) return false;
  if (!q.yn("NDS", d.nodisp, "Doing no displays", "Doing displays")) return false;
  if (!q.yn("NWR", d.nowrite, "Doing no writes", "Doing writes")) return false;
  if (!q.yn("NUD", d.noupd, "Not doing the final updates", "Doing the final updates")) return false;
  if (!q.yn("NAS", d.noassert, "Doing no assertions", "Doing assertions")) return false;

  // Read after NAS so that this statement has the last word: with "NAS = yes ;" and "assertions =
  // warn ;", noassert goes from 1 back to 0 and doasch becomes "w".
  if (!q.letter("assertions", 3, "ywn", found, c)) return false;
  if (found) {
    zgbas1::st.doasch = std::string_view(&c, 1);
    d.noassert = c == 'n' ? 1 : 0;
    const std::string_view echo = c == 'y'   ? "(Assertion failures will be treated as fatal.)"
                                  : c == 'w' ? "(Will only warn about assertion failures.)"
                                             : "(Will ignore any assertion failures.)";
    if (!q.say(echo)) return false;
  } else {
    // Without an assertions statement the letter is derived from noassert, so the two words agree:
    // 1 gives "n", and 0 gives "y", which makes failures fatal.
    zgbas1::st.doasch = d.noassert ? "n" : "y";
  }
  return true;
}

// Table B: the required accuracy and the Display file's layout.
bool display_layout(queries& q) {
  int32_t found = 0, v = 0;
  if (!q.integer("RQF =", 3, found, v)) return false;
  if (found) {
    kxinc1::st.reqf = v;
    if (!q.say1("\\n (Requiring %i figures accuracy.)", " ", v)) return false;
  }
  // One row for each ranged Display setting. The word is held as a pointer to the state's
  // accessor, which returns a reference, so the loop can store through it without knowing which
  // setting it handles.
  struct bound {
    std::string_view keyword;
    int32_t& (zgdspi::state::*word)();
    int32_t low, high;
    std::string_view refusal, echo;
  };
  // Both limits are allowed values: a width of 70 or 200 passes, while 69 or 201 is refused.
  // INT32_MAX as the upper limit means that the length is bounded only from below.
  const bound bounds[3] = {
      {"display width =", &zgdspi::state::dspwid, 70, 200, "\\n \\%\\% Display width must be between 70 and 200.",
       "\\n (Display file width set to %i.)"},
      {"display length =", &zgdspi::state::dsplpg, 20, INT32_MAX, "\\n \\%\\% Display length must be at least 20.",
       "\\n (Display file length set to %i.)"},
      {"display decimals =", &zgdspi::state::decimals, 0, 10, "\\n \\%\\% Display decimals must be between 0 and 10.",
       "\\n (%i figures after decimal place in display files.)"},
  };
  for (const bound& b : bounds) {
    if (!q.integer(b.keyword, 4, found, v)) return false;
    if (!found) continue;
    // The test comes before the store, so a refused value never reaches the Display state. The
    // offending statement's value is shown first, then the permitted range.
    if (v < b.low || v > b.high) {
      if (!q.show_value_of(b.keyword) || !q.say(b.refusal)) return false;
      return q.refuse(nonrecovery);
    }
    (zgdspi::st.*b.word)() = v;
    if (!q.say1(b.echo, " ", v)) return false;
  }
  return true;
}

// Table A continued, and the three file names.
bool display_and_solve(queries& q, int32_t endscmf, std::string_view root) {
  auto& d = zgdrv::st;
  if (!q.yn_negated("DPN", zgdspl::st.newpage(), "New page will be started on display file only when needed",
                    "New page will be started on display file for each coefficient"))
    return false;
  if (!q.yn_negated("D1C", zgdspl::st.rows1d(), "Will display 1-dimensional arrays as columns",
                    "Will display 1-dimensional arrays as rows"))
    return false;
  if (!q.yn("DOI", zgdspl::st.omitident(), "\"Identical\" row messages will be suppressed in displays",
            "\"Identical\" row messages will be shown in displays"))
    return false;
  if (!q.yn("NEL", d.noelab, "No element labels will be written on text files",
            "Element labels will be written on text files"))
    return false;
  if (!q.yn_negated("M28", d.usema48, "Using MA28 routines (rather than MA48)",
                    "Using MA48 routines (rather than MA28)"))
    return false;
  if (!q.yn("NWT", newtl::st.nwt(), "Using Newtons method", "Not using Newtons method")) return false;
  // The word is tested, not whether the statement occurred, so Newton's method switched on earlier
  // has the same effects: it is recorded in two further words and error reporting at the start is
  // turned on.
  if (newtl::st.nwt()) {
    d.newton = 1;
    newtl::st.asknewton() = 1;
    newtrptlog::st.atstart() = 1;
  }
  if (!q.yn("SUI", d.saveinit, "Saving updated formula(initial) data", "Not saving updated formula(initial) data"))
    return false;

  int32_t found = 0;
  float r = 0.0f;
  if (!q.real("report newton min_error =", 5, found, r)) return false;
  if (found) {
    newtr::st.w1 = r;
    // Giving a threshold also implies a report, so reporting at the start is switched on even
    // without a "report newton errors" statement.
    newtrptlog::st.atstart() = 1;
    if (!q.say_real("(Will only report equations where %t exceeds %r.)", "Newton residual", r)) return false;
  }
  char c = ' ';
  // This must follow NWT and the threshold, both of which turn on reporting at the start; read
  // earlier, its "n" would be undone by them.
  if (!q.letter("report newton errors =", 5, "ifsan", found, c)) return false;
  if (found) {
    auto& rpt = newtrptlog::st;
    std::string_view echo;
    // The choices are cumulative: i sets one flag, f two, s three and a all four. They only add
    // flags, so one set before stays set; "n" alone clears them.
    if (c == 'i') {
      rpt.atstart() = 1;
      echo = "(Report Newton errors at the start)";
    } else if (c == 'f') {
      rpt.atstart() = rpt.aftersim() = 1;
      echo = "(Report Newton errors after the simulation)";
    } else if (c == 's') {
      rpt.atstart() = rpt.aftersubint() = rpt.aftersim() = 1;
      echo = "(Report Newton errors after each subinterval)";
    } else if (c == 'a') {
      rpt.atstart() = rpt.aftersubint() = rpt.aftersim() = rpt.allstages() = 1;
      echo = "(Report Newton errors at all stages)";
    } else {
      rpt.atstart() = rpt.aftersubint() = rpt.aftersim() = rpt.allstages() = 0;
      echo = "(Do not report Newton errors)";
    }
    if (!q.say(echo)) return false;
  }
  // These two letters are read straight into the run state and are not echoed at this point.
  if (!q.letter("SSL", 3, "aln", found, d.ssl)) return false;
  if (!q.letter("SUP", 3, "aln", found, d.sup)) return false;
  if (!q.yn("Statements to shock variable with none exogenous are ok", sh0x::st.on,
            "\"Shock <x> = select from ..\" ok even if <x> has none exogenous",
            "\"Shock <x> = select from ..\" not ok if <x> has none exogenous"))
    return false;
  if (!q.yn("levels results", d.levres, "Will put levels results on Solution file",
            "Will not put levels results on Solution file"))
    return false;

  // The name and the found flag are references to the run state, so filling a row fills the state
  // itself and later code can tell a given name from an absent one.
  struct named_file {
    std::string_view keyword;
    int32_t wordno;
    vx::ftext& name;
    int32_t& found;
  };
  const named_file files[3] = {{"closure information file =", 5, d.clsfile, d.clsfound},
                               {"SVI file =", 4, d.svifile, d.svifound},
                               {"condensation information file =", 5, d.cndfile, d.cndfound}};
  // The root is put into a name only when its statement occurred; an absent statement leaves found
  // at zero and skips the replacement.
  for (const named_file& f : files) {
    if (!q.text(f.keyword, f.wordno, f.found, f.name)) return false;
    if (!f.found) continue;
    vxreps("cmf", endscmf, root, f.name, q.e);
    if (!q.ok()) return false;
  }
  return true;
}

// Table C: check-on-read, duplicate headers, the random generator and the
// syntax of set elements read.
bool reading_checks(queries& q) {
  // Four letters by position: 0 for sets, 1 for elements, 2 for coefficients and 3 for the exact
  // check. The loops over k rely on this order and stop short of position 3.
  vx::ftext& chel = zgchel::st.chel;
  int32_t found = 0;
  char c = ' ';
  if (!q.letter("check-on-read exact", 4, "ywn", found, c)) return false;
  if (found) {
    // The letter w is let through by the query on purpose, so that it can be refused here with a
    // message of its own.
    if (c == 'w') {
      if (!q.say1("\\n \\%\\% The statement \"check-on-read exact = warn ;\" %s.", "is not allowed")) return false;
      return q.refuse("E-Unexpected check-on-read statement");
    }
    chel[3] = c;
  }
  if (!q.letter("check-on-read all", 4, "ywn", found, c)) return false;
  if (found) {
    chel[0] = chel[1] = chel[2] = c;
    int32_t istat = 0;
    // A general statement and particular ones would contradict each other, so a check-on-read
    // statement that cmgnck still finds at this point is refused, even if it gives the same
    // letter.
    cmgnck("check-on-read", istat, q.mmcmch, q.cmch, q.mmcm, q.cmst, q.cmen, q.ncm);
    if (istat != 0) {
      if (!q.say1("\\n \\%\\% Since is a \"check-on-read all\" statement,\\n%s",
                  "  cannot have any \"check-on-read coeff|sets|elem\" ones."))
        return false;
      return q.refuse("E:Check-on-read problem");
    }
  } else {
    const std::string_view kinds[3] = {"check-on-read sets", "check-on-read elements", "check-on-read coefficients"};
    for (std::size_t k = 0; k < 3; ++k) {
      // The present letter is loaded first because c is stored back whether or not the statement
      // occurred. Without this, an absent statement would pass on the letter of the kind before
      // it.
      c = chel[k];
      if (!q.letter(kinds[k], 4, "ywn", found, c)) return false;
      chel[k] = c;
    }
  }
  // In the first three positions "yes" is stored as f, so "check-on-read all = yes ;" goes from
  // yyy to fff, while w and n stay. The exact letter keeps its y.
  for (std::size_t k = 0; k < 3; ++k)
    if (chel[k] == 'y') chel[k] = 'f';

  if (!q.letter("duplicate headers", 4, "dkwi", found, c)) return false;
  if (found) {
    // The policy is handed to the duplicate header routine, with "s" to set it, and is not kept in
    // the run state. The variable occurred is there only because the call needs an argument in
    // that place.
    vx::ftext policy(1, std::string_view(&c, 1)), occurred(1);
    vxdphs("s", policy, occurred, 0, q.e);
    if (!q.ok()) return false;
    const bool fatal = c == 'd' || c == 'k';
    const std::string_view f = fatal ? "(Duplicate headers on any file are a fatal error.\\n%s"
                                     : "(Duplicate headers on any file are not a fatal error.\\n%s";
    const std::string_view t = c == 'd'   ? " A new file with them will be DELETED.)"
                               : c == 'k' ? " A new file with them will be KEPT.)"
                               : c == 'w' ? " A warning only will be issued.)"
                                          : " They will be ignored - not even a warning  will be issued.)";
    if (!q.say1(f, t)) return false;
  }
  if (!q.yn("randomize", zgdrv::st.randomize, "Randomizing at the start", "Not randomizing at the start")) return false;
  if (!q.letter("set elements read style", 6, "zf", found, c)) return false;
  if (found) {
    zgdrv::st.zeplasyntax = c == 'z' ? 1 : 0;
    if (!q.say(c == 'z' ? "(Will check set elements read using ZEPLA style syntax.)"
                        : "(Will check set elements read using flexible style syntax.)"))
      return false;
  }
  return true;
}

// Table D: complementarities.
bool complementarity_options(queries& q) {
  auto& d = zgdrv::st;
  if (!q.yn("complementarity do_approx_run", d.cpapprox, "Will do approx run for complementarities",
            "Will not do approx run for complementarities"))
    return false;
  if (!q.yn("complementarity report_state_changes", d.cpreport, "Will report state changes for complementarities",
            "Not reporting state changes for complementarities"))
    return false;
  int32_t found = 0, steps = 0;
  if (!q.integer("complementarity steps_approx_run =", 4, found, steps)) return false;
  if (found) {
    // Tested before the store: 1 step is the least allowed, and a refused count leaves cpsteps as
    // it was.
    if (steps < 1) return q.refuse("E-Must be at least 1 Euler step in approx run");
    d.cpsteps = steps;
    if (!q.say1("\\n (Approximate run will use %i Euler steps.)", " ", steps)) return false;
  }
  if (!q.yn("complementarity redo_steps", cplog5::st.redosteps(), "Will redo steps if state changes during approx run",
            "Will not redo steps if state changes during approx run"))
    return false;
  float fraction = 0.0f;
  if (!q.real("complementarity redo_step_min_fraction =", 4, found, fraction)) return false;
  if (found) {
    // Both ends are allowed, so 0 and 0.9 pass. The fraction is stored only after this test.
    if (fraction < 0.0f || fraction > 0.9f) {
      if (!q.say1("\\n \\%\\% redo_step_min_fraction value must be %t", "between zero and 0.9.")) return false;
      return q.refuse("E-Unexpected redo_step_min_fraction");
    }
    d.cpredofrac = fraction;
    if (!q.say_real("(Complmentarities: redo_step_min_fraction set at %r.)", " ", fraction)) return false;
  }
  char c = ' ';
  if (!q.letter("complementarity state/bound_error", 4, "fw", found, c)) return false;
  if (found) {
    cplog6::st.statefatal() = c == 'f' ? 1 : 0;
    if (!q.say(c == 'f' ? "(State/bound errors for complementarities will be fatal.)"
                        : "(State/bound errors for complementarities will not be fatal.)"))
      return false;
  }
  if (!q.yn_negated("complementarity do_acc_run", cplog7::st.noaccrun(), "Will do accurate run for complementarities",
                    "Will not do accurate run for complementarities"))
    return false;

  vx::ftext subtotals(80);
  if (!q.text("complementarity subtotals", 4, found, subtotals)) return false;
  if (found) {
    // Two letters are enough to tell the choices apart, so "approx" and "approximate" both count
    // as "ap", and "accurate" as "ac". Other beginnings are refused with the full statement shown.
    const std::string_view two = subtotals.view().substr(0, 2);
    if (iccheq(two, "ap")) {
      cplog8::st.subtotapprox() = 1;
      if (!q.say("\\n (Subtotals will be calculated on approximate run.)")) return false;
    } else if (iccheq(two, "ac")) {
      cplog8::st.subtotapprox() = 0;
      if (!q.say("\\n (Subtotals will be calculated on accurate run.)")) return false;
    } else {
      if (!q.say2("\\n \\%\\% Invalid statement \"COMPLEMENTARITY SUBTOTALS = %t\"",
                  "\\n   [Should be \"APPROXIMATE\" or \"ACCURATE\" after \"=\".]", subtotals))
        return false;
      return q.refuse(nonrecovery);
    }
  } else {
    // By default subtotals go with the approximate run if there is one. This uses the answer to
    // do_approx_run, which must therefore be read earlier in this function.
    cplog8::st.subtotapprox() = d.cpapprox ? 1 : 0;
  }

  // Reset to blank before the query, so that a blank afterwards means no statement was given, as
  // distinct from n.
  d.cpapproxsub = ' ';
  if (!q.letter("complementarity approx_as_subtot", 4, "flyn", found, c)) return false;
  if (found) {
    // The letter y is another way to say "first", so only f, l and n are stored and later code
    // need not know y.
    d.cpapproxsub = c == 'y' ? 'f' : c;
    const std::string_view echo = d.cpapproxsub == 'f'   ? "\\n (Approximate solution will be first subtotal.)"
                                  : d.cpapproxsub == 'l' ? "\\n (Approximate solution will be last subtotal.)"
                                                         : "\\n (Approximate solution will not be a subtotal.)";
    if (!q.say(echo)) return false;
  }
  if (!q.yn("auto_shocks", d.autoshocks, "Will appply any automatic shocks", "Will not appply any automatic shocks"))
    return false;
  return q.yn("structurally singular solve modified equations", orsng::st.solvemodified(),
              "Will solve modified equations if structurally singular",
              "Will not solve modified equations if structurally singular");
}

// The fill of new coefficient memories.
bool initialisation(queries& q) {
  vx::ftext s(80), z(80);
  int32_t founds = 0, foundz = 0;
  // Both spellings are accepted, and each is read into its own text so that the use of both can be
  // noticed. Both together are refused even when their values agree.
  if (!q.text("initialise coefficients", 4, founds, s)) return false;
  if (!q.text("initialize coefficients", 4, foundz, z)) return false;
  if (founds && foundz) {
    if (!q.say2("\\n \"INITIALISE COEFFICIENTS =\" and", "\\n \"INITIALIZE COEFFICIENTS =\" cannot both occur."))
      return false;
    return q.refuse(nonrecovery);
  }
  // Without a statement the flag and the value stay as they were set before.
  if (!founds && !foundz) return true;
  const std::string_view v = founds ? s.view() : z.view();
  const int32_t len = zpsll(v);
  const std::string_view word = v.substr(0, static_cast<std::size_t>(len));
  // The word is tried as yes, then as no, then as a number. The length is compared as well, so
  // that only the whole word counts: "2.5" also has length 3 but is not "yes", and goes on to give
  // flag 1 and value 2.5.
  if (len == 3 && iccheq(word, "yes")) {
    if (!q.say("\\n (Will initialise all coefficients to zero.)")) return false;
    zgincf::st.flag = 1;
    zgincf::st.value = 0.0f;
    return true;
  }
  if (len == 2 && iccheq(word, "no")) {
    if (!q.say("\\n (Will not initialise coefficients.)")) return false;
    zgincf::st.flag = 0;
    zgincf::st.value = 0.0f;
    return true;
  }
  int32_t valid = 0;
  float number = 0.0f;
  vxchtr(word, valid, number, q.e);
  if (!q.ok()) return false;
  // A text that is no number is reported through valid, not through the error text, so it needs
  // this test besides the one above.
  if (!valid) {
    if (!q.say2("\\n Problem interpreting \"INITIALISE COEFFICIENTS =\" statement",
                "\\n  since \"%t\" does not represent a real number.", word))
      return false;
    return q.refuse(nonrecovery);
  }
  if (!q.say1("\\n (Will initialise all coefficients to %t.)", word)) return false;
  zgincf::st.flag = 1;
  zgincf::st.value = number;
  return true;
}

// The share_memory statements.  Every one of them is read and judged, however
// many there are.
bool memory_sharing_options(queries& q, std::string_view caller) {
  // The words are collected first and judged together afterwards, so the order of the statements
  // in the Command file makes no difference.
  std::vector<std::string> words;
  while (true) {
    int32_t istat = 0;
    cmgnck("share_memory", istat, q.mmcmch, q.cmch, q.mmcm, q.cmst, q.cmen, q.ncm);
    // The only normal way out of the loop: it goes on until cmgnck finds no further statement. The
    // position is started afresh at zero for the next one.
    if (istat == 0) break;
    vx::ftext word(20);
    int32_t endpos = 0;
    cmgnwc(word, istat, 1, endpos, 1, q.mmcmch, q.cmch, q.mmcm, q.cmst, q.cmen, q.ncm, q.e);
    if (!q.ok()) return false;
    // The equals sign is optional. In "share_memory yes ;" word 1 is the answer; in "share_memory
    // = yes ;" word 1 is "=", so word 2 is read in its place.
    if (vx::same(word, "=")) {
      cmgnwc(word, istat, 1, endpos, 2, q.mmcmch, q.cmch, q.mmcm, q.cmst, q.cmen, q.ncm, q.e);
      if (!q.ok()) return false;
    }
    words.emplace_back(word.view());
  }
  bool yes = false, no = false, nocoeff = false;
  for (const std::string& w : words) {
    const std::string_view t = vx::rtrim(w);
    if (iccheq(t, "yes"))
      yes = true;
    else if (iccheq(t, "no"))
      no = true;
    else if (iccheq(t, "no_coeff"))
      nocoeff = true;
  }
  // Only yes with no is a contradiction. Yes with no_coeff is a valid pair: it asks for sharing
  // that leaves the coefficients out.
  if (yes && no) {
    vxtog("t", 0, "\\%\\% Statements \"%t\" and \"%t\" not both allowed.", "\\x", "\\x", "share_memory yes ;",
          "share_memory no ;", " ", 0, 0, 0.0f, 0.0f, q.e);
    if (!q.ok()) return false;
    return q.refuse("E-Problem with share_memory statements");
  }
  // For the caller "kx" the offer of coefficient sharing must already have been set. If it is not,
  // the program itself is inconsistent, so an internal error is raised whether or not the user
  // asked for sharing.
  if (vx::same(caller, "kx") && !zgdrv::st.offercsshm) {
    vx::interr(q.e, "E-OFFER_CSSHM problem in KORTIX", zgopcf_name);
    return false;
  }
  if (yes) {
    // Coefficients are shared only if this is on offer and no_coeff is absent. Otherwise csshm
    // keeps its earlier value, and the echo is chosen by that value, so it tells what is really in
    // force.
    if (zgdrv::st.offercsshm && !nocoeff) {
      zgmemwf::st.csshm = 1;
      if (!q.say(" [Sharing memory.]")) return false;
    } else if (!q.say(zgmemwf::st.csshm ? " [Sharing memory.]" : " [Sharing memory, but coefficients do not.]")) {
      return false;
    }
    // Set for every accepted "yes", with or without the coefficients. solve_options takes its MA48
    // defaults from this word, so it has to run after this function.
    zgmemwf::st.nzshm = 1;
  }
  return true;
}

// The MA48 and solve options.
bool solve_options(queries& q) {
  if (!q.yn("Markowitz pivots in MA48", zgmkow::st.zgmkow, "Will select Markowitz pivots in MA48",
            "Will not select Markowitz pivots in MA48"))
    return false;
  if (!q.yn("ma48 use_original", zg48or::st.zg48or, "Will use original version of MA48 routines",
            "Will not use original version of MA48 routines"))
    return false;
  constexpr std::string_view sharing = "since are sharing memory";
  int32_t found = 0;
  char c = ' ';
  if (!q.letter("ma48 compress", 4, "yfn", found, c)) return false;
  if (found) {
    // The values are all three characters long, which is why "no" carries a trailing blank.
    vxbas1::st.compressma48a = c == 'y' ? "yes" : c == 'f' ? "few" : "no ";
    if (!q.say(c == 'y'   ? "(Will do compressions in MA48A.)"
               : c == 'f' ? "(Will do only a FEW compressions in MA48A.)"
                          : "(Will NOT do compressions in MA48A.)"))
      return false;
  } else if (zgmemwf::st.nzshm) {
    // Sharing memory changes the default to full compression, but only when no statement was
    // given; an explicit choice wins. The rate of increase below follows the same rule, with
    // "medium" as its default.
    vxbas1::st.compressma48a = "yes";
    if (!q.say1("(Will do compressions in MA48A %t.)", sharing)) return false;
  }
  if (!q.letter("ma48 increase_mmnz", 4, "smfv", found, c)) return false;
  if (found) {
    struct rate {
      char letter;
      std::string_view word, echo;
    };
    static constexpr rate rates[] = {{'s', "slow", "(Will increase MMNZ slowly in MA48.)"},
                                     {'m', "medium", "(Will increase MMNZ at a medium rate in MA48.)"},
                                     {'f', "fast", "(Will increase MMNZ fast in MA48.)"},
                                     {'v', "veryfast", "(Will increase MMNZ very fast in MA48.)"}};
    // The table has a row for each letter the query accepts, so exactly one row matches and sets
    // the word together with its echo.
    for (const rate& r : rates)
      if (r.letter == c) {
        vxbas1::st.increasemmnzratema48 = r.word;
        if (!q.say(r.echo)) return false;
      }
  } else if (zgmemwf::st.nzshm) {
    vxbas1::st.increasemmnzratema48 = "medium";
    if (!q.say1("(Will increase MMNZ at a medium rate in MA48 %t.)", sharing)) return false;
  }
  return q.yn("LU decompose transpose", zgdrv::st.lutranspose, "Will LU decompose transpose of LHS Matrix",
              "Will LU decompose the usual LHS Matrix (not its transpose)");
}

// Table E: arithmetic problems, post-simulation processing, Header Array
// writes, servants, MA48 pivots and version-2 header arrays.
bool run_settings(queries& q) {
  int32_t found = 0;
  char c = ' ';
  if (!q.letter("arithmetic problems", 4, "fw", found, c)) return false;
  if (found) {
    vxbas1::st.arithmeticproblemfatal = c == 'f' ? 1 : 0;
    if (!q.say(c == 'f' ? "\\n (Arithmetic problems will be fatal.)" : "\\n (Arithmetic problems will not be fatal.)"))
      return false;
  }
  if (!q.yn_negated("postsim", zgdrv::st.nopostsim, "Will do postsim processing", "Will NOT do postsim processing"))
    return false;
  if (!q.yn("WHS", vxbas1::st.writesparseha, "Writing Header arrays Sparsely", "Not Writing Header arrays Sparsely"))
    return false;
  if (!q.yn("ESH", vxbas1::st.echosparseheaderreadswrites, "Echoing Sparse Header Reads and Writes",
            "Not Echoing Sparse Header Reads and Writes"))
    return false;

  auto& ms = mslave::st;
  // A servant skips this whole part, so its own Command file cannot make it a master.
  if (!ms.isslave) {
    // A number of servants from the command line takes precedence: the "servants" statement is
    // then not read at all.
    if (zgdrv::st.servcml) {
      ms.ismaster = 1;
      ms.numberslaves = ms.maxnumberslaves = zgdrv::st.servcount;
      if (!q.say1("[Will be master with %i servants (from command line)]", " ", zgdrv::st.servcount)) return false;
    } else {
      if (!q.letter("servants", 3, "n12", found, c)) return false;
      if (found && c == 'n') {
        ms.ismaster = 0;
        if (!q.say("\\n (Will not be a master program.)")) return false;
      } else if (found) {
        int32_t count = 0;
        // The answer is a single character, so the count is its digit: '2' becomes 2, and that is
        // the most a statement can ask for. The present number and the maximum start out equal.
        vxchti(std::string_view(&c, 1), count, q.e);
        if (!q.ok()) return false;
        ms.ismaster = 1;
        ms.numberslaves = ms.maxnumberslaves = count;
        if (!q.say1("\\n (Will be a master program with %i servants.)", " ", ms.numberslaves)) return false;
      }
    }
  }

  if (!q.letter("pivots modify MA48", 5, "nay", found, c)) return false;
  if (found) {
    if (c == 'n') {
      zgdrv::st.pivmodify = "no";
      if (!q.say("\\n (Will not modify pivots for MA48.)")) return false;
    } else {
      // The letter a is the stricter choice, with entries above the diagonal only; y also admits
      // entries on it.
      zgdrv::st.pivmodify = c == 'a' ? "above" : "yes";
      if (!q.say1("\\n (Will modify pivots for MA48\\n   %t.)",
                  c == 'a' ? "only if all new entries are above diagonal in permuted LHS"
                           : "if all new entries are above or in diagonal in permuted LHS"))
        return false;
    }
  }
  if (!q.letter("pivots keep adding MA48", 6, "ny", found, c)) return false;
  if (found) {
    zgdrv::st.pivkeepadding = c == 'n' ? "no" : "yes";
    if (!q.say(c == 'n' ? "\\n (Will NOT keep adding to pivot set for MA48.)"
                        : "\\n (Will keep adding to pivot set for MA48.)"))
      return false;
  }
  if (!q.letter("writehav2", 3, "nai", found, c)) return false;
  if (found) {
    // The answer i, for "if needed", is stored as y, so after a statement the word holds n, a or
    // y.
    vxbas1::st.writehav2char = c == 'i' ? 'y' : c;
    if (!q.say(c == 'n'   ? "\\n (Will never write version 2 header arrays.)"
               : c == 'a' ? "\\n (Will always write version 2 header arrays.)"
                          : "\\n (Will write version 2 header arrays only if needed.)"))
      return false;
  }
  return true;
}

}  // namespace

void zgopcf(std::string_view caller, std::string_view banner, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm,
            vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, int32_t ncm, const vx::run_names& files,
            vx::fstr errmes) {
  // Two callers are known, and memory_sharing_options treats them differently, so another name is
  // an internal error rather than a fault in the Command file.
  if (!vx::same(caller, "zg") && !vx::same(caller, "kx")) {
    vx::interr(errmes, "E-Unexpected CALLER", zgopcf_name);
    return;
  }
  queries q{mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes, zgopcf_name};
  const int32_t endscmf = files.endscmf;
  // Only the first rootlen characters belong to the root; the rest of the fixed-length text is
  // filling.
  const std::string_view r = files.root.view().substr(0, static_cast<std::size_t>(files.rootlen));

  // The log comes first so that the echoes of the steps after it are recorded there. A step that
  // fails ends the series, and settings made by the earlier ones stay in place.
  if (!log_statements(q, files.cmf.view(), endscmf, r, banner)) return;
  if (!run_actions(q)) return;
  if (!display_layout(q)) return;
  if (!display_and_solve(q, endscmf, r)) return;
  if (!reading_checks(q)) return;
  if (!complementarity_options(q)) return;
  if (!initialisation(q)) return;
  if (!memory_sharing_options(q, caller)) return;
  if (!solve_options(q)) return;
  // Being the last step, its result decides nothing further; a failure is seen by the caller in
  // errmes.
  run_settings(q);
}

namespace {

// Gives the staged file NAME, which the run wrote before it knew every file
// it reads, its name; a name that reaches one of the run's files is
// refused as the opening of a new file of that name would be.
bool settle_one(std::string_view name, std::string_view message, vx::fstr errmes) {
  std::string what;
  // Zero means that the file now has its real name. Otherwise the function returns false in every
  // case, and the rest only decides what is reported.
  const int32_t s = vxfiles::settle_staged(name, what);
  if (s == 0) return true;
  vxto1("\\n \\%\\% UNABLE TO CREATE NEW FILE \\b'%t'.", name, 0, errmes);
  if (vx::isE(errmes)) return false;
  // A clash with a file of the run is explained by naming that file's role from what; for other
  // failures the system's status number is shown instead.
  if (s == vxfiles::ios_guarded) {
    vxto1(" This is %t of this run,", what, 0, errmes);
    if (!vx::isE(errmes)) vxto("  which the run must not write over: give the new file another name.", errmes);
  } else {
    vxtios(s);
    vxto1("     [IOSTAT value is %i.]", " ", s, errmes);
  }
  // An error raised while writing the messages is kept. Only if there was none is the caller's own
  // message set.
  if (vx::isE(errmes)) return false;
  vx::fail(errmes, message, "ZGSEF");
  return false;
}

}  // namespace

// Returns false with errmes set as soon as one file cannot be settled. The stored-input file comes
// first, then the report file, then the files to delete, and the log is opened last, when the
// names it could clash with are settled.
bool vx::settle_early_files(vx::fstr errmes) {
  std::string sif;
  // The tests build on each other: there must be a unit, the unit must have a name, and the name
  // must still be staged. If one fails there is nothing to settle and the step is passed over.
  if (vxbopts::st.sifun != 0 && vxfiles::name_of(vxbopts::st.sifun, sif) && vxfiles::staged(sif)) {
    // The log file, made next, is not another name of it (a link).
    if (const std::string& log = vxbopts::st.pending_log; vxfiles::linked_names(sif, log)) {
      // The clash is reported here since settle_one could not find it: the log is not open yet. An
      // error while writing one line stops the following ones and is returned in place of the
      // usual message.
      vxto1("\\n \\%\\% UNABLE TO CREATE NEW FILE \\b'%t'.", sif, 0, errmes);
      if (!vx::isE(errmes)) vxto1(" This is the log file '%t' of this run,", log, 0, errmes);
      if (!vx::isE(errmes)) vxto("  which the run must not write over: give the new file another name.", errmes);
      if (vx::isE(errmes)) return false;
      vx::fail(errmes, "E-Unable to open Stored-input file", "ZGSEF");
      return false;
    }
    if (!settle_one(sif, "E-Unable to open Stored-input file", errmes)) return false;
  }
  // The report file chosen at the options screen, likewise.
  vx::ftext scratch(70);
  int32_t rptunit = 0;
  std::string rpt;
  // The tests run from left to right, so the file is settled only if a report unit exists, has a
  // name and is still staged. A run without a report file goes straight on.
  if (vxrpt(rptunit, scratch) && vxfiles::name_of(rptunit, rpt) && vxfiles::staged(rpt) &&
      !settle_one(rpt, "E-Unable to open report file", errmes))
    return false;
  // The files to delete at the end, chosen at the options screen: not a
  // file that the run reads.
  if (!vx::check_files_to_delete(errmes)) return false;
  vx::open_pending_log(errmes);
  if (vx::isE(errmes)) {
    peret("ZGSEF");
    return false;
  }
  return true;
}
