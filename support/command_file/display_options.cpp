/*
 * Runs the dialogue for the display, terminal and text-file options. zgcxo1 owns the loop: it has
 * zgdxo1 print the list, reads an answer, and then either asks zghxo1 for help or changes the
 * caller's variables directly. Most options are plain 0/1 switches, while page width, page length
 * and decimal figures pair a flag with a value and its default. Errors are carried in errmes, and
 * each routine adds its own name with passup before it returns.
 */
#include "command_file/display_options.h"

#include <string>
#include <vector>

#include "command_file/option_help.h"
#include "run_frame/basic_options.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/option_help.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"

using vx::fstr;

namespace {

// Both results are three characters wide, so the codes line up whether or not an option is in
// effect.
std::string_view display_marker(int32_t on) { return on == 1 ? "-->" : "   "; }

// The text followed by the digits of a non-negative value.
std::string with_value(std::string_view text, int32_t value, fstr errmes) {
  // Twelve characters are enough for the digits of the largest int32_t, which has ten. The count
  // cuts off the unused rest of the field. An error is left in errmes for the caller to test after
  // it has the text.
  vx::ftext digits(12);
  int32_t count = 0;
  vxpitc(value, digits, count, errmes);
  return std::string(text) + std::string(digits.view().substr(0, static_cast<std::size_t>(count)));
}

// The list is built on the first call and kept for later ones. Its order is the order in which
// help on all options is printed. The codes to match are in lower case because zgcxo1 lowers the
// answer before it passes it on.
const std::vector<vx::help_entry>& display_help_entries() {
  static const std::vector<vx::help_entry> entries = {
      {"DPW",
       "Change page width of display file",
       {"dpw"},
       {" Option DPW allows you to change the page width in DISPLAY files.", "",
        " Page width can vary from 70 to 200 characters."}},
      {"DPL",
       "Change page length of display file",
       {"dpl"},
       {" Option DPL allows you to change the page length in DISPLAY files.", "",
        " Page length can be greater than or equal to 20 lines."}},
      {"DDC",
       "Change number of figures after decimal point in displays",
       {"ddc"},
       {" Option DDC allows you to change the number of figures", "  after the decimal point in DISPLAY files.", "",
        " The number of figures after the decimal point can be", "  between 0 and 10."}},
      {"DWS",
       "Do displays and terminal writes at all steps",
       {"dws"},
       {" The default is to carry out DISPLAY and WRITE statements",
        " to the terminal only at the first step, but not at", " subsequent steps of a multistep simulation.", "",
        " Option DWS allows these displays and terminal writes at all", " steps.", "",
        " Used in conjunction with a LOG file, this can be useful to",
        " trace values of a coefficient during the steps of the", " simulation.", ""}},
      {"TWC",
       "Terminal writes in column order",
       {"twc"},
       {" Option TWC selects column order for arrays written to",
        " the terminal instead of the  default which is row order.", "",
        " Column order is the same as col_order as described", "  the VORANEX documentation.", "@vxk4.6", ""}},
      {"DPN",
       "New page in display files only if needed",
       {"dpn"},
       {" By default, option DPN is selected.", " This means that a page break in inserted in the",
        " Display file only when needed.", "", " If you want a new page begun each time a different",
        " coefficient is displayed, remove option DPN by", " entering \"-DPN\" at the options screen.", "",
        " [The default changed with Release 7.0.", "  Before Release 7.0, DPN was not the default.]"}},
      {"D1C",
       "In display files, show 1-dimensional array as a column",
       {"d1c"},
       {" By default, a 1-dimensional array is shown as a row", " (that is, across the page) on display files.", "",
        " If option D1C is selected, these are shown as columns", " (that is, down the page).", ""}},
      {"DOI",
       "In display files, omit \"identical\" row messages",
       {"doi"},
       {" By default, if two or more rows in a displayed matrix are",
        " equal, the entries in the second and subsequent rows are",
        " not shown but a message indicating how many \"identical\" rows", " is given.",
        " If option DOI is selected, all values are shown and these", "  \"identical\" rows messages are suppressed."}},
      {"NEL",
       "No element labels on ROW_ORDER or COL_ORDER text files",
       {"nel"},
       {" Normally writes to ROW_ORDER and COL_ORDER text files",
        "  show element names or numbers to indicate the position in", "  the array of each number.",
        " (Element names are used if available, otherwise numbers are given.)", "",
        " If you select option NEL, the element names or numbers are", " omitted.",
        " This option only affects ROW_ORDER and COL_ORDER output."}},
  };
  return entries;
}

}  // namespace

// For dpwf, dplf and ddcf the marker means that a value has been entered to replace the default;
// the value itself is not shown. The other arguments are the switches themselves.
void zgdxo1(int32_t dws, int32_t twc, int32_t dpwf, int32_t dplf, int32_t ddcf, int32_t dpn, int32_t d1c, int32_t doi,
            int32_t nel, fstr errmes) {
  struct row {
    int32_t on;
    std::string_view code, desc;
  };
  // The order here is the order on the screen. Four blanks, a three-character marker and a
  // five-character code put the descriptions at column 13; the longest, for DWS, has 58 characters
  // and so ends at column 70 of the 79 in the line.
  const row rows[] = {
      {dws, " DWS ", "Displays, terminal writes at all steps of a multi-step sim"},
      {twc, " TWC ", "Terminal writes in column order"},
      {dpwf, " DPW ", "Change page width of display file"},
      {dplf, " DPL ", "Change page length of display file"},
      {ddcf, " DDC ", "Change number of figures after decimal point in displays"},
      {dpn, " DPN ", "New page in display files only if needed"},
      {d1c, " D1C ", "In display files, show 1-dimensional array as a column"},
      {doi, " DOI ", "In display files, omit \"identical\" row messages"},
      {nel, " NEL ", "No element labels on ROW_ORDER or COL_ORDER text files"},
  };
  // The two strings join into one rule of 49 + 11 = 60 plus signs.
  vxto2("\\n\\n %s%s", "\\x", std::string(49, '+'), std::string(11, '+'), 0, 0, errmes);
  // Each further write is skipped once errmes holds an error, so the first error survives until
  // the single passup after the group.
  if (!vx::isE(errmes))
    vxto2("\\n\\n%s%s OPTIONS", "\\x", std::string(14, ' '), "DISPLAY/TERMINAL/TEXT FILE", 0, 0, errmes);
  if (!vx::isE(errmes)) vxto1("%s ( --> indicates those in effect )\\n\\n", std::string(13, ' '), 0, errmes);
  if (vx::passup(errmes, "ZGDXO1")) return;
  for (const row& r : rows) {
    vx::ftext line(79, "    " + std::string(display_marker(r.on)) + std::string(r.code) + std::string(r.desc));
    vxto1("%t", line, 0, errmes);
    if (vx::passup(errmes, "ZGDXO1")) return;
  }
  vxto1("\\n  Select an option   :  <opt>%s", "      Deselect an option      : -<opt>", 0, errmes);
  if (!vx::isE(errmes)) vxto1("  Help for an option : ?<opt>%s", "      Help on all options     : ??", 0, errmes);
  if (!vx::isE(errmes))
    vxto1("  Redisplay options  : /     %s", "      Return to other Options : Carriage return", 0, errmes);
  vx::passup(errmes, "ZGDXO1");
}

void zghxo1(std::string_view answer, int32_t n, fstr code, fstr errmes) {
  int32_t isbasic = 0, all = 0;
  vxibop(answer, n, code, isbasic, all, errmes);
  if (vx::passup(errmes, "ZGHXO1")) return;
  const auto& entries = display_help_entries();
  // An unknown code is settled before the printing loop, which would otherwise end silently
  // without a match. It gets a message but is not an error, so the dialogue goes on.
  if (!all) {
    bool known = false;
    for (const vx::help_entry& e : entries) known = known || e.asks(code);
    if (!known) {
      vxto1(" Either '%t' is not an option or help is not available yet.", code, 0, errmes);
      vx::passup(errmes, "ZGHXO1");
      return;
    }
  }
  for (const vx::help_entry& e : entries) {
    if (!all && !e.asks(code)) continue;
    vx::print_help_entry(e, errmes);
    if (vx::passup(errmes, "ZGHXO1")) return;
    // For a single code the first matching entry ends the search, so the pause below applies to
    // the full listing alone.
    if (!all) return;
    int32_t stop = 0;
    // Called after each entry of the full listing; a nonzero stop abandons the remaining entries
    // without an error.
    vxbbm(stop, errmes);
    if (vx::passup(errmes, "ZGHXO1")) return;
    if (stop) return;
  }
}

// Changes take effect as soon as a code is handled, so those made before an error or before the
// final empty answer remain in the caller's variables. The values pwid, plen and decs must be set
// on entry, since the prompts show them as current.
void zgcxo1(int32_t batch, char stiletter, int32_t& dws, int32_t& twc, int32_t& dplf, int32_t& plen, int32_t defplen,
            int32_t& dpwf, int32_t& pwid, int32_t defpwid, int32_t& ddcf, int32_t& decs, int32_t defdecs, int32_t& dpn,
            int32_t& d1c, int32_t& doi, int32_t& nel, fstr errmes) {
  vx::ftext sel(70), msg(70), hcode(3);
  // True for the first pass and after "/" only. A changed option is confirmed by a message and
  // does not bring the whole list back.
  bool show = true;
  while (true) {
    if (show) {
      zgdxo1(dws, twc, dpwf, dplf, ddcf, dpn, d1c, doi, nel, errmes);
      if (vx::passup(errmes, "ZGCXO1")) return;
      show = false;
    }
    vxto("\\nYour selection >", errmes);
    if (vx::passup(errmes, "ZGCXO1")) return;
    // Empties the field so that the previous answer is gone before the next one is read.
    sel.fill();
    vxincs(sel, errmes);
    if (vx::passup(errmes, "ZGCXO1")) return;
    // The codes below are compared in lower case, so "DPW" and "dpw" select the same option.
    zptrcs(sel, "LOWER", errmes);
    if (vx::passup(errmes, "ZGCXO1")) return;
    const std::string_view s = sel.view();
    // This test comes before the looks at s[0], which therefore deal with an answer that holds
    // some text.
    if (vx::rtrim(s).empty()) return;
    if (s[0] == '/') {
      show = true;
      continue;
    }
    if (s[0] == '?') {
      zghxo1(s.substr(1), 3, hcode, errmes);
      if (vx::passup(errmes, "ZGCXO1")) return;
      continue;
    }
    const bool off = s[0] == '-';
    // Takes three characters after an optional minus sign and ignores what follows: "-dpn" and
    // "-dpnxyz" both give off with code "dpn".
    const std::string_view code = off ? s.substr(1, 3) : s.substr(0, 3);
    std::string text;
    bool accepted = true;
    if (code == "dws") {
      dws = off ? 0 : 1;
      text = off ? "Not doing displays and terminal writes at all steps"
                 : "Doing displays and terminal writes at all steps";
    } else if (code == "twc") {
      twc = off ? 0 : 1;
      text = off ? "Terminal writes will be in row order" : "Terminal writes will be in column order";
    } else if (code == "dpw") {
      // Deselecting restores the default and clears the flag without a question. Selecting asks
      // for a value between 70 and 200 and sets the flag even if the value entered equals the
      // default.
      if (off) {
        pwid = defpwid;
        dpwf = 0;
        text = with_value("Resetting display page width to its default value of ", defpwid, errmes);
      } else {
        vxto2("\\n Please enter new page width (between 70 and 200).", "\\n  (Current value is %i.)", " ", " ", pwid, 0,
              errmes);
        if (!vx::isE(errmes)) vxbet(70, 200, pwid, errmes);
        if (vx::passup(errmes, "ZGCXO1")) return;
        // Set after the error test, so a failed read does not mark the width as changed.
        dpwf = 1;
        text = with_value("Display page width changed to ", pwid, errmes);
      }
    } else if (code == "dpl") {
      if (off) {
        plen = defplen;
        dplf = 0;
        text = with_value("Resetting display page length to its default value of ", defplen, errmes);
      } else {
        vxto2("\\n Please enter new page length (at least 20).", "\\n  (Current value is %i.)", " ", " ", plen, 0,
              errmes);
        // Page length has a lower limit of 20 and no upper one, hence a different input routine
        // from width and figures; it also takes the variable first and the limit second.
        if (!vx::isE(errmes)) vxinim(plen, 20, errmes);
        if (vx::passup(errmes, "ZGCXO1")) return;
        dplf = 1;
        text = with_value("Display page length changed to ", plen, errmes);
      }
    } else if (code == "ddc") {
      if (off) {
        decs = defdecs;
        ddcf = 0;
        text = with_value("Resetting number of figures after decimal point in displays to ", defdecs, errmes);
      } else {
        // The range starts at 0, so displays without any decimal figures can be chosen. The two
        // strings fill the single %s in this prompt, where the other prompts pass blanks.
        vxto2("\\n Please enter number of figures after the %s", "\\n  (Current value is %i.)",
              "decimal place (between 0 and 10).", " ", decs, 0, errmes);
        if (!vx::isE(errmes)) vxbet(0, 10, decs, errmes);
        if (vx::passup(errmes, "ZGCXO1")) return;
        ddcf = 1;
        text = with_value("Resetting number of figures after decimal point indisplays to ", decs, errmes);
      }
    } else if (code == "dpn") {
      // Here 1 is the sparing setting, with a page break when needed; entering "-dpn" gives 0 and
      // starts each coefficient on a new page.
      dpn = off ? 0 : 1;
      text = off ? "Each coefficient displayed will start on a new page"
                 : "Will start a new page on display file only when needed";
    } else if (code == "d1c") {
      d1c = off ? 0 : 1;
      text = off ? "Any one dimensional array will be displayed as a row"
                 : "Any one dimensional array will be displayed as a column";
    } else if (code == "doi") {
      doi = off ? 0 : 1;
      text = off ? "\"Identical\" messages will be given in displays"
                 : "\"Identical\" messages will be not be given in displays";
    } else if (code == "nel") {
      nel = off ? 0 : 1;
      text = off ? "Element labels will be written onROW_ORDER or COL_ORDER text files."
                 : "Element labels will be not written onROW_ORDER or COL_ORDER text files";
    } else {
      accepted = false;
    }
    // Catches an error that with_value left in errmes, before its incomplete text could be
    // printed.
    if (vx::passup(errmes, "ZGCXO1")) return;
    if (!accepted) {
      vxto("\\n Invalid option code", errmes);
      if (vx::passup(errmes, "ZGCXO1")) return;
      // Comes before the choice below, so it is done both when the run stops and when the question
      // is asked again.
      vx::name_stored_input_line();
      // The question is repeated only if batch is not 1 and stiletter is 'n'. Any other
      // combination makes an invalid code fatal, so a wrong line in prepared input does not shift
      // the meaning of the lines after it.
      if (batch == 1 || stiletter != 'n') {
        vx::fail(errmes, "E-Unexpected input in non-recovery mode", "ZGCXO1");
        return;
      }
      continue;
    }
    // The field holds 70 characters and the longest text, the one for "nel" switched on, takes
    // exactly 70. A longer message needs a wider field.
    msg = text;
    vxto1("%t", msg, 0, errmes);
    if (vx::passup(errmes, "ZGCXO1")) return;
  }
}
