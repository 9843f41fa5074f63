/*
 * Runs the dialogue in which the options of a run are chosen, and prints the screen that lists
 * them. zgcop binds its reference arguments into a cop_menu; start writes the defaults, and run
 * then loops, with read_selection turning an answer into a step and choose and choose_more
 * carrying out a code. Settings bound by reference reach the driver as they are made, while those
 * held in the menu itself are handed over by zgcop after run ends well. Errors travel in errmes: a
 * routine that finds it set gives up, and the dialogue stops. start has to come before run, since
 * it fills the values that the screen prints.
 */
#include "command_file/options_screen.h"

#include <string>

#include "command_file/display_options.h"
#include "command_file/option_blocks.h"
#include "command_file/option_help.h"
#include "header_arrays/file_opening.h"
#include "run_frame/basic_options.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {

// Both results are three characters wide, so marked and unmarked options take the same room and
// the columns stay aligned.
std::string_view screen_marker(bool on) { return on ? "-->" : "   "; }

// zgcop and zgdop both test this first. zgdop then gives the second title to whatever is not "zg",
// so a third caller would need a title there as well.
bool caller_ok(std::string_view caller) { return caller == "zg" || caller == "kx"; }

// Opens the Command file (CMF).  done: 1 when it was opened, -1 when the
// file named on the command line cannot be opened.
void select_cmf(int32_t& cmfuse, int32_t& cmfunit, int32_t& batch, char stiletter, int32_t sif, int32_t logf, fstr msg,
                int32_t& done, fstr errmes) {
  // done stays 0 after an error as well as after a file that was not opened at the terminal, so
  // the caller has to look at errmes before it looks at done.
  done = 0;
  const bool fromline = vxbas1::st.cmfcml != 0;
  // The question where output goes needs a log in use and an interactive run without stored input.
  // It is left out when the Command file came from the command line, where nothing may be read.
  const bool ask = logf == 1 && stiletter == 'n' && batch == 0 && sif == 0 && !fromline;
  char logmode = 'n', chosen = 'b';
  int32_t logunit = 0;
  if (ask) {
    // The unit of the log is fetched here, but the answer is applied to it only at the end,
    // through vxslog, once the Command file is open.
    vxlog(logmode, logunit, errmes);
    if (!vx::isE(errmes))
      vxto2(" Do you want output to go both to the terminal%s", "  or just to the log file  [L]?  %s",
            " and the log file   [B]", "([B] is the default)", 0, 0, errmes);
    vx::ftext answer(1);
    if (!vx::isE(errmes)) ansck(answer, "bl ", errmes);
    if (vx::isE(errmes)) return;
    // Whatever is not 'l' counts as 'b', so a blank answer gives the default named in the prompt.
    chosen = answer[0] == 'l' ? 'l' : 'b';
  }
  if (!fromline) {
    vxto("\\n Command file to use", errmes);
    if (vx::isE(errmes)) return;
  }
  vx::ftext desc(6, "CMDFUN");
  vxuni2("new", cmfunit, desc, errmes);
  if (vx::isE(errmes)) return;
  int32_t opened = 0;
  // The call with 1 follows the open directly, ahead of the error test, so that the 0 set here
  // does not outlast the open even when the open reports an error.
  vxseci(0);
  if (fromline) {
    opflpn(cmfunit, vxbas1::st.cmdfil, "old", "formatted", opened, errmes);
  } else {
    opfile(cmfunit, "old", "formatted", vxbas1::st.cmdfil, opened, errmes);
  }
  vxseci(1);
  if (vx::isE(errmes)) return;
  if (!opened) {
    // The unit goes back to the pool: a later try takes a new one.
    vxunit("end", cmfunit, errmes);
    // Zero is the value for "no Command file", so the driver is not left with the number of a unit
    // that has just been released.
    cmfunit = 0;
    if (vx::isE(errmes)) return;
    if (fromline) {
      // A name fixed on the command line cannot be asked for again, so -1 makes choose end the
      // run. At the terminal done stays 0, and msg is shown before the next prompt.
      done = -1;
      return;
    }
    msg.set("Unable to open Command file");
    return;
  }
  cmfuse = 1;
  vxto(" (Taking inputs from a command file.)", errmes);
  if (vx::isE(errmes)) return;
  vxscmf(1);
  // A run fed from a Command file counts as batch; zgcop passes this value on through vxsbop when
  // the dialogue is over.
  batch = 1;
  vxsrec(0);
  if (ask) {
    vxslog(1, logunit, std::string_view(&chosen, 1), errmes);
    if (vx::isE(errmes)) return;
  }
  done = 1;
}

// Each further pair of lines is printed only while errmes is clear, so the first failure ends the
// text. The caller has to test errmes afterwards.
void explain_check_on_read(fstr errmes) {
  vxto2("\\n %t", "\\n %t", "There are several options related to how check-on-read", " discrepancies are treated.", 0,
        0, errmes);
  if (!vx::isE(errmes))
    vxto2("\\n %t", "\\n %t", "You can select these options directly from the main",
          " options menu (even though they are not shown on it).", 0, 0, errmes);
  if (!vx::isE(errmes))
    vxto2("\\n %t", "\\n %t", "  Option      Meaning", "   CRN       No check-on-read (ie, turned off)", 0, 0, errmes);
  if (!vx::isE(errmes))
    vxto2(" %t", "\\n %t\\n", "   CRW       Check-on-read discrepancies generate warnings",
          "   CRF       Check-on-read discrepancies are fatal", 0, 0, errmes);
}

}  // namespace

// Prints in three parts: vxdbop gives the heading with the basic options, the table of rows gives
// the program's own, and vxdbop closes with the instructions. A failed print ends it with errmes
// set.
void zgdop(std::string_view caller, char echo, int32_t reqf, int32_t kzero1, int32_t kzero2, int32_t cmfuse,
           int32_t cpu, int32_t selvar, int32_t noeq, int32_t nodisp, int32_t nowrite, int32_t noupd, int32_t reusepiv,
           int32_t itref, int32_t batch, int32_t bprompt, char stiletter, int32_t sif, int32_t logf, int32_t nosim,
           int32_t nwe, int32_t ssi, int32_t m28, int32_t newton, int32_t noassert, int32_t sui, int32_t crchanged,
           fstr errmes) {
  if (!caller_ok(caller)) {
    vx::interr(errmes, "E-Unexpected CALLER", "ZGDOP");
    return;
  }
  vxdbop(caller == "zg" ? "ZEPLA-GENERATED PROGRAM" : "KORTIX", "top", batch, bprompt, stiletter, sif, logf, errmes);
  if (vx::passup(errmes, "ZGDOP")) return;
  // One half of a screen line. A left half that has a right half beside it must come to 29
  // characters: 3 for the marker, 5 for the code and 21 for the description, which is why "Echo
  // all activity" carries four blanks. The value 1 for has works only on the right; on the left it
  // prints blanks.
  struct side {
    int has;  // 0 nothing, 1 description only, 2 marker, code and description
    bool on;
    std::string_view code, desc;
  };
  struct row {
    side left, right;
  };
  const side none{0, false, "", ""};
  // IZ1, NRP and NIR say that something is not done, so they are marked when kzero1, reusepiv and
  // itref are 0. Of these three, start sets only kzero1 to 0, which puts the one default mark on
  // IZ1.
  const row rows[] = {
      {none, {2, cmfuse == 1, " CMF ", "Take inputs from a Command file"}},
      {{2, echo == 'y', " EAA ", "Echo all activity    "},
       {2, selvar == 1, "   SVX ", "Select variables on XAC file (later)"}},
      {{2, cpu == 1, " CPU ", "Report CPU times     "},
       {2, reqf != 0, "   RQF ", "Required figures agreement (extrap)"}},
      {{2, reusepiv == 0, " NRP ", "Don't reuse pivots   "},
       {2, itref == 0, " NIR ", "Don't do solution iterative refinement"}},
      {none, {2, kzero1 == 0, " IZ1 ", "Ignore zero coefficients in step 1"}},
      {none, {2, kzero2 == 1, " KZ2 ", "Keep zero coefficients in steps 2,3 etc"}},
      {{2, noeq == 1, " NEQ ", "Do no equations      "},
       {2, nwe == 1, " NWE ", "Don't warn how well equations solved"}},
      {{2, nodisp == 1, " NDS ", "Do no displays       "},
       {2, ssi == 1, " SSI ", "Several subintervals; extrap after each"}},
      {{2, nowrite == 1, " NWR ", "Do no writes         "},
       {2, m28 == 1, " M28 ", "Use MA28 routines (rather than MA48)"}},
      {{2, noassert == 1, " NAS ", "Do no assertions     "},
       {2, sui == 1, " SUI ", "Save updated formula(initial) data"}},
      {{2, noupd == 1, " NUD ", "Do no final updates  "}, {1, false, "", "           Extra Options Screen"}},
      {{2, nosim == 1, " NSM ", "Don't do simulation  "}, {1, false, "", "           --------------------"}},
      {{2, newton == 1, " NWT ", "Use Newton's method  "},
       {1, false, "", "   DTO Display, Terminal/Text write Options"}},
      {{2, crchanged == 1, " CR  ", "Check-on-read options "}, none},
  };
  for (const row& r : rows) {
    std::string line = "  ";
    if (r.left.has == 2)
      line += std::string(screen_marker(r.left.on)) + std::string(r.left.code) + std::string(r.left.desc);
    else
      line += std::string(29, ' ');
    // Right halves start after 2 + 29 + 1 = 32 characters, whether the left half is filled or
    // blank.
    if (r.right.has > 0) {
      line += " ";
      if (r.right.has == 2) line += std::string(screen_marker(r.right.on)) + std::string(r.right.code);
      line += r.right.desc;
    }
    // The KZ2 and SSI rows use all 79 characters: 32 before the right half, 3 + 5 for marker and
    // code, and 39 for the description. A longer description would not fit.
    vx::ftext text(79, line);
    vxto1("%t", text, 0, errmes);
    if (vx::passup(errmes, "ZGDOP")) return;
  }
  vxdbop(" ", "bot", batch, bprompt, stiletter, sif, logf, errmes);
  vx::passup(errmes, "ZGDOP");
}

namespace {

// What a selection on the options screen leads to: OPTION an option code
// read, which is chosen next; CONFIRM an option chosen, whose message is
// shown.
enum class cop_step { option, confirm, next, redisplay, done, stop, invalid };

// The options screen: the options it sets and the choices made so far.
struct cop_menu {
  // zgcop fills the members from here to errmes by position. Two neighbours of the same type that
  // change places here but not there would still compile and tie an option to the wrong argument.
  std::string_view caller, banner;
  char& echo;
  int32_t &reqf, &kzero1, &kzero2, &cmfuse, &cmfunit, &cpu, &selvar, &reusepiv, &itref, &pagewidth, &pagelength,
      &decimals, &nsubint;
  vx::FixArr1<int32_t, 400>& debg;
  int32_t &noeq, &nodisp, &nowrite, &noupd, &nosim, &templog, &keeptlog, &noassert, &newton, &saveinit;
  fstr errmes;

  // Basic options.
  int32_t batch = 0, bprompt = 0, sif = 0, rpt = 0, logf = 0;
  char stiletter = 'n';
  // The program's own options kept on the screen only.
  int32_t nwe = 0, ssi = 0, m28 = 0, crchanged = 0;
  // Display options.
  int32_t dws = 0, twc = 0, dplf = 0, dpwf = 0, ddcf = 0, dpn = 1, d1c = 0, doi = 0, nel = 0;
  int32_t defwidth = 0, deflength = 0, defdecimals = 0;
  vx::ftext sel{70}, msg{70}, hcode{3};
  static constexpr std::string_view defchel = "wynn";

  bool start();
  bool run();
  cop_step read_selection(std::string& code, bool& off, bool& show);
  cop_step choose(std::string_view code, bool off);
  cop_step choose_more(std::string_view code, bool off);
  // Sets a flag and the confirmation of the choice.
  void flag(bool off, int32_t& f, int32_t onvalue, std::string_view ontext, std::string_view offtext) {
    // With onvalue 0 the option takes something away: NIR stores 0 in itref, and -NIR stores 1 - 0
    // = 1. With onvalue 1, CPU stores 1 and -CPU stores 0.
    f = off ? 1 - onvalue : onvalue;
    msg = off ? offtext : ontext;
  }
};

// The defaults of every option.
bool cop_menu::start() {
  // Either setting counts as a log already chosen: logf then starts at 1 and templog at 0. With
  // neither it is the other way round.
  const bool logline = vxbas1::st.logcml != 0 || vxbas1::st.loncml != 0;
  logf = logline ? 1 : 0;
  stiletter = vxbas1::st.sticml ? 'u' : 'n';
  reqf = kzero1 = kzero2 = cmfuse = cmfunit = cpu = selvar = 0;
  reusepiv = itref = nsubint = 1;
  noeq = nodisp = nowrite = noupd = nosim = 0;
  echo = ' ';
  templog = logline ? 0 : 1;
  keeptlog = 0;
  noassert = newton = saveinit = 0;
  zgchel::st.chel = defchel;
  vxbnf1("page width", pagewidth, errmes);
  if (vx::passup(errmes, "ZGCOP")) return false;
  vxbnf1("page length", pagelength, errmes);
  if (vx::passup(errmes, "ZGCOP")) return false;
  decimals = 6;
  // Copied only after the vxbnf1 calls have supplied the page sizes, so that deselecting a display
  // option can go back to the value from before the dialogue.
  defwidth = pagewidth;
  deflength = pagelength;
  defdecimals = decimals;
  return true;
}

// The next selection: CODE and OFF (a leading '-') for an option; the
// screen again after '/', help after '?', the end at a blank line.
cop_step cop_menu::read_selection(std::string& code, bool& off, bool& show) {
  // show is cleared once the screen has been printed; run sets it again after '/' and after the
  // display options. Other answers go straight to the next prompt.
  if (show) {
    zgdop(caller, echo, reqf, kzero1, kzero2, cmfuse, cpu, selvar, noeq, nodisp, nowrite, noupd, reusepiv, itref, batch,
          bprompt, stiletter, sif, logf, nosim, nwe, ssi, m28, newton, noassert, saveinit, crchanged, errmes);
    if (vx::passup(errmes, "ZGCOP")) return cop_step::stop;
    show = false;
  }
  sel.fill();
  // The answer is supplied here and nothing is read. choose then either ends the dialogue or stops
  // the run, so this branch is not taken twice in one dialogue.
  if (vxbas1::st.cmfcml) {
    sel = std::string_view("cmf");
    batch = 1;
    vxsrec(0);
  } else {
    vxto("Your selection >", errmes);
    if (!vx::isE(errmes)) vxincs(sel, errmes);
    if (!vx::isE(errmes)) zptrcs(sel, "LOWER", errmes);
    if (vx::passup(errmes, "ZGCOP")) return cop_step::stop;
  }
  // "?cr" and "?crn" both become plain "cr", whose explanation serves as their help. This has to
  // come before s is taken, so that s shows the new text.
  if (sel.view().substr(0, 3) == "?cr") sel = std::string_view("cr");
  const std::string_view s = sel.view();
  if (vx::rtrim(s).empty()) return cop_step::done;
  if (s[0] == '/') return cop_step::redisplay;
  if (s[0] == '?') {
    zghop(caller, s.substr(1), 3, hcode, errmes);
    return vx::passup(errmes, "ZGCOP") ? cop_step::stop : cop_step::next;
  }
  off = s[0] == '-';
  // Three characters count, so "cpux" gives "cpu". sel is filled up with blanks, so "cr" gives "cr
  // " and "cp" gives "cp ".
  code = off ? s.substr(1, 3) : s.substr(0, 3);
  int32_t isbasic = 0;
  vxbop(code, isbasic, errmes);
  if (vx::passup(errmes, "ZGCOP")) return cop_step::stop;
  if (!isbasic) return cop_step::option;
  msg.fill();
  // The basic settings change in place, and later answers see them: after "bat" an invalid code
  // ends the run. The message is shown here, not through the confirm step.
  vxpbop(off ? "-" : "+", code, batch, bprompt, stiletter, sif, logf, msg, banner, templog, rpt, keeptlog, errmes);
  if (!vx::isE(errmes)) vxto1("%t", msg, 0, errmes);
  return vx::passup(errmes, "ZGCOP") ? cop_step::stop : cop_step::next;
}

// The program's option CODE: the Command file, echoing and the flags of
// what the run does.
cop_step cop_menu::choose(std::string_view code, bool off) {
  if (code == "cmf") {
    // Nothing has to be undone, because opening a Command file ends the dialogue: cmfuse is still
    // 0 whenever this answer can be given.
    if (off) {
      msg = std::string_view("Not taking inputs from a Command file");
      return cop_step::confirm;
    }
    int32_t done = 0;
    msg.fill();
    select_cmf(cmfuse, cmfunit, batch, stiletter, sif, logf, msg, done, errmes);
    if (vx::passup(errmes, "ZGCOP")) return cop_step::stop;
    if (done == -1) {
      vx::fail(errmes, "E-Unable to open Command file", "ZGCOP");
      return cop_step::stop;
    }
    return done == 1 ? cop_step::done : cop_step::confirm;
  }
  if (code == "eaa") {
    echo = off ? 'n' : 'y';
    msg = off ? "Not echoing all activity" : "Echoing all activity";
  } else if (code == "iz1") {
    flag(off, kzero1, 0, "Ignoring zero coefficients in step 1", "Not ignoring zero coefficients in step 1");
  } else if (code == "kz2") {
    flag(off, kzero2, 1, "Keeping zero coefficients in steps 2,3 etc",
         "Not keeping zero coefficients in steps 2,3 etc");
  } else if (code == "cpu") {
    flag(off, cpu, 1, "Reporting CPU times", "Not reporting CPU times");
  } else if (code == "svx") {
    flag(off, selvar, 1, "Selecting variables on SLX file (later)", "Not selecting variables on SLX file");
  } else if (code == "neq") {
    flag(off, noeq, 1, "Not doing equations", "Doing equations");
  } else if (code == "nds") {
    flag(off, nodisp, 1, "Not doing displays", "Doing displays");
  } else if (code == "nwr") {
    flag(off, nowrite, 1, "Not doing writes", "Doing writes");
  } else if (code == "nud") {
    flag(off, noupd, 1, "Not doing updates", "Doing updates");
  } else if (code == "nsm") {
    flag(off, nosim, 1, "Not doing simulation", "Doing simulation");
  } else if (code == "rqf") {
    if (off) {
      reqf = 0;
      msg = std::string_view("Not changing default figures of accuracy");
    } else {
      // Read into a local, so that reqf keeps its value when the read fails. A negative number is
      // stored as 0, the same state that -RQF leaves.
      int32_t figures = 0;
      vxto("\\n Input number of figures required", errmes);
      if (!vx::isE(errmes)) vxinnt(figures, errmes);
      if (vx::passup(errmes, "ZGCOP")) return cop_step::stop;
      reqf = figures < 0 ? 0 : figures;
      msg = std::string_view("Default figures of accuracy changed");
    }
  } else if (code == "nir") {
    flag(off, itref, 0, "Not doing iterative refinement", "Doing iterative refinement");
  } else if (code == "nrp") {
    flag(off, reusepiv, 0, "Not reusing pivots", "Reusing pivots");
  } else if (code == "nwe") {
    flag(off, nwe, 1, "Warnings will not be given re how well equations are solved",
         "Warnings will be given re how well equations are solved");
  } else {
    return choose_more(code, off);
  }
  return cop_step::confirm;
}

// The program's option CODE: subintervals, the solution methods, checks on
// reading, debugging and the display options.
cop_step cop_menu::choose_more(std::string_view code, bool off) {
  if (code == "ssi") {
    if (off) {
      ssi = 0;
      nsubint = 1;
      msg = std::string_view("Only one subinterval");
    } else {
      vxto("\\n How many subintervals?", errmes);
      // 2 is the smallest number accepted, since 1 is the state that -SSI restores. ssi is set
      // only after the read has worked, so the marker does not run ahead of nsubint.
      if (!vx::isE(errmes)) vxinim(nsubint, 2, errmes);
      if (vx::passup(errmes, "ZGCOP")) return cop_step::stop;
      ssi = 1;
      msg = std::string_view("More than one subinterval");
    }
  } else if (code == "nax") {
    // off is not looked at for the retired codes, so "-nax" ends the run too. Without these
    // branches they would be invalid codes, which an interactive run merely asks for again.
    vx::fail(errmes, "E-Option NAX no longer supported", "ZGCOP");
    return cop_step::stop;
  } else if (code == "nsc" || code == "nse") {
    vxto2("\\n \\%\\% The options NSC and NSE are no longer available.",
          "\\n See section 14.4 of the Release 8 version of VXK-3.", " ", " ", 0, 0, errmes);
    if (vx::passup(errmes, "ZGCOP")) return cop_step::stop;
    vx::fail(errmes, "E-Options NSC/NSE no longer available", "ZGCOP");
    return cop_step::stop;
  } else if (code == "m28") {
    flag(off, m28, 1, "Will use MA28 routines to solve equations", "Will use MA48 routines to solve equations");
  } else if (code == "nwt") {
    flag(off, newton, 1, "Will use Newton's method to solve equations",
         "Will not use Newton's method to solve equations");
  } else if (code == "nas") {
    flag(off, noassert, 1, "Not checking assertions", "Will check assertions");
  } else if (code == "sui") {
    flag(off, saveinit, 1, "Saving updated values of data initialised via formula(initial)s",
         "Not saving updated values of data initialised via formula(initial)s");
  } else if (code == "cr " && !off) {
    // Changes no setting. "-cr" fails the condition above and ends up as an invalid code.
    explain_check_on_read(errmes);
    return vx::passup(errmes, "ZGCOP") ? cop_step::stop : cop_step::next;
  } else if (code == "crn" || code == "crw" || code == "crf") {
    if (off) {
      // Each of the three codes undoes whichever was chosen: "crf" followed by "-crw" goes back to
      // "wynn" and clears the CR mark.
      zgchel::st.chel = defchel;
      crchanged = 0;
      msg = std::string_view("Check-on-read reverts to the default checks");
    } else {
      zgchel::st.chel = code == "crn" ? "nnnn" : code == "crw" ? "wwwn" : "yyyn";
      crchanged = 1;
      msg = code == "crn"   ? "Check-on-read turned off"
            : code == "crw" ? "Check-on-read discrepancies generate warnings"
                            : "Check-on-read discrepancies are fatal";
    }
  } else if (code == "deb" && !off) {
    vxdbsl(400, debg, errmes);
    if (vx::passup(errmes, "ZGCOP")) return cop_step::stop;
    msg = std::string_view("Debug options selected");
  } else if (code == "dto") {
    // Page width, page length and decimals are the driver's own arguments and change during this
    // call. The other display choices wait in the menu until zgcop hands them over.
    zgcxo1(batch, stiletter, dws, twc, dplf, pagelength, deflength, dpwf, pagewidth, defwidth, ddcf, decimals,
           defdecimals, dpn, d1c, doi, nel, errmes);
    return vx::passup(errmes, "ZGCOP") ? cop_step::stop : cop_step::redisplay;
  } else {
    return cop_step::invalid;
  }
  return cop_step::confirm;
}

// Selections until a blank line (or a Command file); false when the run
// stops.
bool cop_menu::run() {
  bool show = true;
  // The loop is left only through done or stop. Input that runs out sets errmes and so gives stop,
  // which keeps the loop from asking for ever.
  while (true) {
    std::string code;
    bool off = false;
    cop_step step = read_selection(code, off, show);
    if (step == cop_step::option) step = choose(code, off);
    switch (step) {
      case cop_step::stop:
        return false;
      case cop_step::done:
        return true;
      case cop_step::redisplay:
        show = true;
        continue;
      case cop_step::option:  // chosen above: choose answers another step
      case cop_step::next:
        continue;
      case cop_step::invalid:
        vxto("\\n Invalid option code", errmes);
        if (vx::passup(errmes, "ZGCOP")) return false;
        vx::name_stored_input_line();
        // In batch, or with stored input, nobody can correct the answer, so a bad code ends the
        // run. An interactive run gets the prompt again without the screen.
        if (batch == 1 || stiletter != 'n') {
          vx::fail(errmes, "E-Unexpected input in non-recovery mode", "ZGCOP");
          return false;
        }
        continue;
      case cop_step::confirm:
        vxto1("%t", msg, 0, errmes);
        if (vx::passup(errmes, "ZGCOP")) return false;
        continue;
    }
  }
}

}  // namespace

void zgcop(std::string_view caller, int32_t& ascpv, int32_t& scpvoc, int32_t& reqf, int32_t& kzero1, int32_t& kzero2,
           int32_t& cmfuse, int32_t& cmfunit, int32_t& cpu, int32_t& selvar, int32_t& reusepiv, int32_t& itref,
           int32_t& pagewidth, int32_t& pagelength, int32_t& decimals, int32_t& dispall, int32_t& twall, fstr tworder,
           int32_t& warneq, int32_t& nsubint, std::string_view banner, vx::FixArr1<int32_t, 400>& debg,
           int32_t& newpage, int32_t& omitident, int32_t& onedrow, int32_t& noelab, int32_t& drvflag, int32_t& noeq,
           int32_t& nodisp, int32_t& nowrite, int32_t& noupd, int32_t& nosim, char& echo, int32_t& usema48,
           int32_t& templog, int32_t& keeptlog, int32_t& noassert, int32_t& newton, int32_t& saveinit, fstr errmes) {
  if (!caller_ok(caller)) {
    vx::interr(errmes, "E-Unexpected CALLER", "ZGCOP");
    return;
  }
  ascpv = 1;
  scpvoc = 0;
  cop_menu menu{caller,   banner, echo,      reqf,       kzero1,   kzero2,  cmfuse,   cmfunit, cpu,    selvar,
                reusepiv, itref,  pagewidth, pagelength, decimals, nsubint, debg,     noeq,    nodisp, nowrite,
                noupd,    nosim,  templog,   keeptlog,   noassert, newton,  saveinit, errmes};
  // On false errmes is already set, and the arguments assigned below keep what the driver had in
  // them.
  if (!menu.start() || !menu.run()) return;
  vxsbop(menu.batch, menu.bprompt, errmes);
  if (vx::passup(errmes, "ZGCOP")) return;
  dispall = menu.dws;
  twall = menu.dws;
  tworder.set(menu.twc == 1 ? "col" : "row");
  // Four arguments say the opposite of their options. By default nwe 0 gives warneq 1, dpn 1 gives
  // newpage 0, d1c 0 gives onedrow 1 and m28 0 gives usema48 1.
  warneq = 1 - menu.nwe;
  drvflag = 0;
  newpage = 1 - menu.dpn;
  omitident = menu.doi;
  onedrow = 1 - menu.d1c;
  noelab = menu.nel;
  usema48 = 1 - menu.m28;
}
