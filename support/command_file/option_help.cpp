/*
 * Answers a request for help on the options screen by printing stored pages. zghop has the answer
 * decoded into a code and two flags, then either hands a basic option to the basic help or looks
 * the code up in a fixed table of entries. A matching entry is laid out as a page in memory and
 * printed in one go; the request for all pages walks the table in order, pausing after each page,
 * and ends with the basic options. Errors travel in errmes, and each step must test it before the
 * next one runs. The table is the only data kept between calls, and it is constant.
 */
#include "command_file/option_help.h"

#include <string>

#include "manual_refs/vxmanref.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/option_help.h"

using vx::fstr;

namespace vx {

// Starts from the three heading lines and adds two for a reference and one for any other text, the
// empty ones included. The NWT page has 8 texts, one of them a reference, so it takes 3 + 7 + 2 =
// 12 lines. The count has to follow the same rule as the row counter in print_help_entry.
int32_t help_entry::lines() const {
  int32_t n = 3;
  // The test for an empty text comes first because an empty string_view has no character 0 to look
  // at.
  for (std::string_view t : text) n += !t.empty() && t[0] == '@' ? 2 : 1;
  return n;
}

// Compares with the listed codes only, never with the heading. That is how "neq" finds the page
// headed "N**", and "kz2" the one headed "IZ1 and KZ2".
bool help_entry::asks(std::string_view code) const {
  for (std::string_view c : codes)
    if (vx::same(code, c)) return true;
  return false;
}

// The page is built completely before anything is printed, with n as the last row filled. Rows 1
// to 3 hold the heading, which leaves 21 rows for the text, a reference taking two of them. The
// longest entry, CMF, has 15 plain texts and two references and so ends at row 22.
void print_help_entry(const help_entry& entry, fstr errmes) {
  vx::TextArr page(24, 79);
  page.fill();
  vxbhm(entry.head, entry.title, 79, page(1), page(2), page(3));
  int32_t n = 3;
  for (std::string_view t : entry.text) {
    if (!t.empty() && t[0] == '@') {
      int32_t len1 = 0, len2 = 0;
      // substr(1) drops the "@" and leaves the topic id. The reference is written straight into
      // the next two rows, and the lengths that come back are not needed, since both rows are
      // counted whatever they hold.
      vxmanref::manrefr2l(t.substr(1), " ", 67, 11, page(n + 1), len1, 12, page(n + 2), len2, errmes);
      // Leaves before the print call, so a failed reference shows no part of the page. The error
      // stays in errmes for zghop to pass on.
      if (vx::isE(errmes)) return;
      n += 2;
    } else {
      ++n;
      // The 10 blanks leave 69 of the 79 columns for the text itself.
      page(n).set(std::string(10, ' ') + std::string(t));
    }
  }
  // Only rows 1 to n are printed, not the unused end of the 24.
  vxtoac("t", 0, 24, page, 1, n, errmes);
}

// The table is built once, at the first call, and lives until the program ends, so callers may
// keep the reference. Its string_views point to string literals, which last as long; a text made
// at run time could not be stored here without an owner.
const std::vector<help_entry>& option_help_entries() {
  static const std::vector<help_entry> entries = {
      {"EAA",
       "Echo all activity",
       {"eaa"},
       {" \"Echoing activity\" means reporting all reads, formulas, sets,",
        "  subsets, displays, writes, backsolves and updates as they are",
        "  calculated, and reporting how many nonzeros are in each submatrix.", "",
        " If you are carrying out a simulation, the default is to echo",
        "  activity only during the first step. In this case,",
        "  selecting EAA (or putting \"eaa = yes ;\" in your Command file)",
        "  means that activity will be echoed during all steps", "  of a multi-step calculation.", "",
        " If you are not carrying out a simulation, the default is to echo",
        "  all activity. In this case, de-selecting EAA by entering \"-eaa\"",
        "  (or putting \"eaa = no ;\" in your Command file)", "  means that no activity echoing is done.", ""}},
      {"CPU",
       "Report CPU times",
       {"cpu"},
       {" Option CPU reports CPU processing times  to the screen and", " your Log file if you have one.", "",
        " The times given are the actual processing time - not",
        " the elapsed time - for each stage of the simulation.", "",
        " Note that this option only produces valid reports under",
        " some operating systems (such as VAX/VMS) but not others.", ""}},
      {"CMF",
       "Input from a VORANEX command file",
       {"cmf"},
       {" ZEPLA-Generated programs can be run using a VORANEX",
        " Command file. This is a text file containing a sequence",
        " of brief commands to give input details such as method,", " number of steps, filenames, closure and shocks.",
        "", " The syntax is very simple and commands are largely", " order-independent.",
        " This avoids a large amount of user input and Command", " files are simple to prepare and edit.", "",
        " After selecting CMF and giving the name of the Command",
        " file, the program runs without further input (except for reads", " from files or the terminal).", "",
        "@vxk1.2.8.1", "@vxk3.2", ""}},
      {"N**",
       "Do no eq,displays,writes,assertions,updates,simulations",
       {"nsm", "neq", "nds", "nwr", "nud", "nas"},
       {" Options NEQ, NDS, NWR, NAS, NUD, and NSM allow", " you to omit the specified action.", "",
        " For the NUD option, updates occur at intermediate steps",
        " but the final update of the data file does not occur.", "",
        " For NEQ, no equations are calculated so no simulation", " can be carried out.", "", "@vxk3.6.1", ""}},
      {"NIR",
       "Don't do solution iterative refinement",
       {"nir"},
       {" The default for ZEPLA-generated programs is to carry", " out iterative refinement of the solution.",
        " In general, iterative refinement provides a correction to",
        " to the solution of the equations which improves the", " accuracy for little extra time and memory.", "",
        " You have the option of turning OFF iterative refinement", " by choosing NIR, if the time taken is excessive.",
        "", "@vxk3.12.1", ""}},
      {"NRP",
       "Don't reuse pivots",
       {"nrp"},
       {" The default for ZEPLA-Generated programs is to save the",
        " pivots used to calculate the LU decomposition in the first",
        " step of a multi-step solution and reuse them for later", " steps.", "",
        " Often this increases the solution speed but does not work", " for all models.", "",
        " You have the option of turning OFF reuse of pivots", " by choosing NRP.", "", "@vxk3.12.3", ""}},
      {"IZ1 and KZ2",
       "Zero coefficients options",
       {"iz1", "kz2"},
       {" Zero coefficients in this context are coefficients", " (that is entries in the Equations matrix C) which",
        " are calculated to be zero from the current base data,",
        " but may conceivably be nonzero for some other base data.", "@vxk3.12.5", "",
        " The default is not to store on the Equations file in step 1",
        " of the multi-step solution, zero coefficients.", "", " Retaining zero coefficients at the first step helps",
        " the reuse of pivots to be successful.", "", " So if you are using more than one or two steps, it may be",
        " more efficient to choose -IZ1, to keep zero coefficients,",
        " that is, to save them at step 1 to speed up later steps.", ""}},
      {"RQF",
       "Required figures agreement (extrap)",
       {"rqf"},
       {" An XAC file or Extrapolation Accuracy file contains",
        " information which makes it easy to assess how accurate", " your solution is.", "",
        " The number of figures of accuracy is reported for each",
        " component of each endogenous variable of the solution,", " and for backsolved variables.", "",
        " Option RQF allows you to set the number of figures of",
        " agreement which you require. This is used to determine",
        " which results are annotated with the comments ERA and XRA.", "", "@vxk3.7.2.3", ""}},
      {"SVX",
       "Select variables on XAC file (later)",
       {"svx"},
       {" An XAC file or Extrapolation Accuracy file contains",
        " information which makes it easy to assess how accurate your", " solution is.",
        " For each component of each endogenous variable, the number",
        " of figures of accuracy which you can be sure of is", " reported.", "",
        " The default is to report this information for ALL endogenous", " variables plus backsolved variables.", "",
        " Option SVX allows you to select the variables for which this", " information is given.", "", "@vxk3.7.2.4",
        "@vxk3.14.2", ""}},
      {"NWE",
       "Dont't warn how well equations solved",
       {"nwe"},
       {" Normally warnings are given to indicate if one or", "  more equations has not been solved very accurately.",
        " These warn if the LHS differs from the RHS.", "", " Option NWE suppresses these warnings.", "",
        " However, you should take these warnings very seriously so",
        " we advise you never to suppress these messages.", "", "@vxk3.12.6.1", ""}},
      {"SSI",
       "Several subintervals; extrap after each",
       {"ssi"},
       {" Normally when calculating 3 multi-step solutions and", " extrapolating from these to obtain a more accurate",
        " result, the extrapolation is carried out after", " the third and final solution  has been completed.", "",
        " Option SSI splits the simulation into subintervals.",
        " In each subinterval 3 multistep calculations occur and", " the extrapolation is done for  that subinterval",
        " before starting the next subinterval.", "", "@vxk3.7.3", ""}},
      {"DTO",
       "Display, Terminal/Text write Options",
       {"dto"},
       {" Select DTO to see the extra options available relating to",
        "  DISPLAYs and writes to text files or the terminal.", "",
        " If you select this option, you will see a new options screen.",
        " Once you have made those choices you desire, you must return to",
        "  the main options menu by entering a Carriage-Return.", ""}},
      {"M28",
       "Use MA28 routines (rather than MA48)",
       {"m28"},
       {" By default, KORTIX and ZEPLA-generated programs use the newer",
        " MA48 Harwell routines to solve the linear equations,", " rather than the older MA28 routines.", "",
        " Select option M28 if you wish to use the MA28 routines.", ""}},
      {"SUI",
       "Save updated formula(initial) data",
       {"sui"},
       {" By default, KORTIX and ZEPLA-generated programs do not save",
        "  updated values of coefficients whose initial values are", "  are specified via a FORMULA(INITIAL).", "",
        " Select option SUI if you wish to save the updated values of",
        "  these coefficients. In this case an extra updated data file",
        "  containing just these values will be produced.", "", " To use option SUI, put statements",
        "  \"sui = yes ;\"", "  \"updated formula initial data = <filename> ;\"", " on your Command file.", ""}},
      {"NWT",
       "Use Newton's method",
       {"nwt"},
       {" Newton's method may be useful for solving models in which", " all equations are written as levels equations",
        " in the Zepla Input file.", "", " It should rarely (if ever) be used in other cases.", "", "@vxk3.7.5", ""}},
  };
  return entries;
}

}  // namespace vx

// The request takes one of five ways: a basic option, an unknown code, one page of the table, a
// retired option, or all pages. The first two are settled before the loop over the entries, the
// others inside it, and only the request for all pages gets past the loop.
void zghop(std::string_view /*caller*/, std::string_view answer, int32_t n, fstr code, fstr errmes) {
  int32_t isbasic = 0, all = 0;
  // Fills in the code and the two flags that decide everything below, so its error must be tested
  // before they are used.
  vxibop(answer, n, code, isbasic, all, errmes);
  if (vx::passup(errmes, "ZGHOP")) return;
  // The test of all keeps a request for every page out of this branch; the basic pages then come
  // last, after the table.
  if (!all && isbasic) {
    vxbhop(code, 0, errmes);
    vx::passup(errmes, "ZGHOP");
    return;
  }
  const auto& entries = vx::option_help_entries();
  // No entry lists these two codes. Without this flag the check below would report them as unknown
  // and the loop would never reach their own answer.
  const bool retired = !all && (vx::same(code, "nsc") || vx::same(code, "nse"));
  if (!all && !retired) {
    bool known = false;
    for (const vx::help_entry& e : entries) known = known || e.asks(code);
    if (!known) {
      // An unknown code gets a message and a normal return. errmes is given an error only if the
      // printing itself fails, so the caller can go on asking.
      vxto1(" Either '%t' is not an option or help is not available yet.", code, 0, errmes);
      vx::passup(errmes, "ZGHOP");
      return;
    }
  }
  for (const vx::help_entry& e : entries) {
    if (all || e.asks(code)) {
      vx::print_help_entry(e, errmes);
      if (vx::passup(errmes, "ZGHOP")) return;
      // A single code is done after its page, without the pause that follows each page of the full
      // list.
      if (!all) return;
      // A nonzero stop after a page ends the whole request: the return skips the remaining entries
      // and the basic options too.
      int32_t stop = 0;
      vxbbm(stop, errmes);
      if (vx::passup(errmes, "ZGHOP")) return;
      if (stop) return;
    }
    // The retired options are answered after the Command-file page.
    if (retired && e.head == "CMF") {
      vxto1("\\n \\%\\% The options NSC and NSE are no longer available.", " ", 0, errmes);
      // The reference is printed only if the message went out. The one passup below then serves a
      // failure of either call.
      if (!vx::isE(errmes)) vxmanref::manreftt("vxk3.14.4", " ", errmes);
      if (vx::passup(errmes, "ZGHOP")) return;
      // Even when the answer was printed in full, a retired option comes back to the caller as an
      // error, unlike an unknown code.
      vx::fail(errmes, "E-Options NSC/NSE no longer available", "ZGHOP");
      return;
    }
  }
  // Reached once every page of the table was shown and none was answered with a stop. The blank
  // code with 1 asks for all the basic pages, where the call above passes one code with 0.
  if (all) {
    vxbhop(" ", 1, errmes);
    vx::passup(errmes, "ZGHOP");
  }
}
