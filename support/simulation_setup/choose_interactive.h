// The interactive choice of variables and components for a role, at the
// terminal or from a Stored-input file: the menu chss, the command language
// chssl with its lists, patterns and help, the dialogues of the menu's
// choices, the reports of what may be and what has been chosen, and the two
// printers of component-number lists.
//
// Nothing here owns module data: the variables, the class lists offered,
// the lists chosen and the status strings are the caller's, described by one
// vx::choice.  Recovery mode (vxrec) decides throughout: with it a wrong
// answer is explained and asked again, without it the first one ends the
// choice with an error.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace vx {

// The line and the open run of vxlstc.
struct close_run {
  int32_t first = 0, last = 0;
  int32_t open = 0;  // 1 while a run is open
  int32_t used = 0;  // characters of the line in use
};

// The tables of one choice.  Component lists and status strings have the
// forms of components.h.
struct choice {
  // The role word (the class of the candidates, "endogenous") and the
  // description (what the chosen components become) in the messages.
  std::string_view word, descr;
  // The variables: names (at most 80 characters), component counts,
  // argument counts and argument sets packed in variable order.
  int32_t nv = 0;
  const TextArr* vnames = nullptr;
  std::span<const int32_t> ncomp, vnarg, vargsets;
  // Set tables (SETINFO: set and argument information is there) and subset
  // tables (SUBSETINFO), for patterns and element arguments.
  int32_t setinfo = 0, subsetinfo = 0;
  int32_t numst = 0;
  const TextArr *stnm = nullptr, *stelst = nullptr, *sttp = nullptr, *stel = nullptr;
  const Arr1<int32_t>*ssz = nullptr, *elad = nullptr;
  int32_t numss = 0, ssmpused = 0;
  const Arr1<int32_t>*ssltsn = nullptr, *ssbgsn = nullptr, *ssios = nullptr, *ssmpst = nullptr, *ssmp = nullptr;
  // The components offered (the class list).
  std::span<const int32_t> clcnt, cllist;
  int32_t cltot = 0;
  // The components chosen.  While a choice is made the first NV places of
  // CHLIST hold the variables' offsets in the status strings and typed
  // numbers follow them; the list is written at the end.  TOTAL is the sum
  // of CHCNT.
  std::span<int32_t> chcnt, chlist;
  int32_t chtot = 0, total = 0;
  int32_t mmlist = 0;  // capacity of CLLIST and CHLIST, named "MMLIST"
  // The class and choice status strings from their start positions; their
  // capacity MBNCOL.
  fstr clstr, chstr;
  int32_t clstart = 1, chstart = 1, mbncol = 0;
  // With ORDFLAG not 0 the variables chosen, in the order of choosing:
  // DVORD(1..NORD).
  int32_t ordflag = 0, nord = 0;
  std::span<int32_t> dvord;
  // Width of input lines and of the brief menu line (at most 200).
  int32_t llinew = 80;
};

}  // namespace vx

// The start of a choice made component by component: the class string from
// the class lists, nothing chosen, and the offsets of the variables in the
// first NV places of CHLIST.  Errors are traced under TRACE.
void start_choice(vx::choice& ch, std::string_view trace, vx::fstr errmes);

// The menu of ways of choosing.  ALLOWED holds the ways offered, letters of
// "amn1fsLw": a all offered components, m the macro variables, n none, 1 one
// variable, f a few, s some components of some variables, L the command
// language, w which are offered.  Ends with the chosen lists and TOTAL.
// Trace "CHSS".
void chss(vx::choice& ch, std::string_view allowed, vx::fstr errmes);

// The command language of choice L.  QUIT 1 when the user gave up.
// Trace "CHSSL".
void chssl(vx::choice& ch, int32_t& quit, vx::fstr errmes);
// The lists of commands a and s: LINE from position POS.  Trace "CHASL".
void chasl(vx::choice& ch, std::string_view line, int32_t pos, char command, vx::fstr errmes);
// Chooses all offered components of every variable whose arguments are the
// NPAT sets PATTERN (NPAT 0: the variables without arguments); NMATCH
// receives how many.  Trace "CHSVS".
void chsvs(vx::choice& ch, int32_t npat, std::span<const int32_t> pattern, int32_t& nmatch, vx::fstr errmes);
// The help of the command language for the words of LINE from POS (the
// general help without one).  Trace "CHHLP".
void chhlp(std::string_view line, int32_t pos, std::string_view word, std::string_view descr, vx::fstr errmes);

// All offered components of one (ONE 1) or a few named variables.
// Trace "CHFEW".
void chfew(vx::choice& ch, int32_t one, int32_t& done, vx::fstr errmes);
// All, some or none of the offered components, variable by variable.
// Trace "CHSOME".
void chsome(vx::choice& ch, int32_t& done, vx::fstr errmes);
// Asks how many and which components of variable NAME (CLCOUNT offered)
// are to be chosen; the N numbers go to LIST(PLACE + 1 ..).  Trace "CHGCN".
void chgcn(std::string_view name, int32_t clcount, std::string_view descr, int32_t mmlist, std::string_view limname,
           std::span<int32_t> list, int32_t place, int32_t width, int32_t& n, int32_t& done, vx::fstr errmes);
// Reads N component numbers from lines of WIDTH characters into
// LIST(PLACE + 1 ..); RESULT "ok" or "no".  Trace "RDCMP".
void rdcmp(int32_t mmlist, std::string_view limname, std::span<int32_t> list, int32_t place, int32_t n, int32_t width,
           vx::fstr result, vx::fstr errmes);

// The components offered, variable by variable.  Unit 0 is the terminal.
// Trace "WHICHC".
void whichc(int32_t unit, int32_t nv, const vx::TextArr& vnames, std::span<const int32_t> ncomp,
            std::span<const int32_t> clcnt, std::span<const int32_t> cllist, std::string_view word, int32_t width,
            vx::fstr errmes);
// The components chosen so far: those whose letter in CHSTR (from START) is
// LETTER.  Trace "CHWCH".
void chwch(int32_t unit, int32_t nv, const vx::TextArr& vnames, std::span<const int32_t> ncomp,
           std::span<const int32_t> chcnt, std::string_view chstr, int32_t start, std::string_view descr, char letter,
           int32_t width, vx::fstr errmes);
// The components of variable I offered, CLLIST(OFFSET + 1 ..) when only some
// are.  Trace "AVLC".
void avlc(std::string_view word, int32_t i, const vx::TextArr& vnames, std::span<const int32_t> ncomp,
          std::span<const int32_t> clcnt, std::span<const int32_t> cllist, int32_t offset, int32_t width,
          vx::fstr errmes);

// Prints LIST(OFFSET + 1 .. OFFSET + NUM) in lines of at most WIDTH (cut at
// 200) characters after a blank: runs of three or more as "first - last",
// parts separated by ", ".  MMLIST is the list's capacity.  Trace "PRCMP".
void prcmp(int32_t unit, int32_t mmlist, std::span<const int32_t> list, int32_t num, int32_t offset, int32_t width,
           vx::fstr errmes);
// One line of prcmp: as many of the NUM numbers from LIST(FROM) as fit in
// BUF; USED its length, TAKEN how many numbers it holds.
void prcmpc(std::span<const int32_t> list, int32_t from, int32_t num, vx::fstr buf, int32_t& used, int32_t& taken,
            vx::fstr errmes);
// Places the run FIRST..LAST in BUF; PLACED how many of its numbers went in,
// FULL 1 when the line is done.
void prseqc(int32_t first, int32_t last, vx::fstr buf, int32_t& used, int32_t& placed, int32_t& full, vx::fstr errmes);
// A run of three or more as one item "first - last", or none.
void prdshc(int32_t first, int32_t last, vx::fstr buf, int32_t& used, int32_t& placed, int32_t& full, vx::fstr errmes);
// One number as one item.
void prnumc(int32_t number, vx::fstr buf, int32_t& used, int32_t& placed, int32_t& full, vx::fstr errmes);

// Prints numbers fed in ascending order in lines of at most WIDTH
// characters (and of LINE's length), runs of two or more as "first-last":
// ACTION 'a' adds NUMBER, 'f' prints what is left.  Trace "VXLSTC".
void vxlstc(int32_t unit, int32_t width, vx::fstr line, char action, int32_t number, vx::close_run& run,
            vx::fstr errmes);
// Puts the run FIRST..LAST on the line, printing the line first when it
// would not fit, and after the run with PRINT not 0.  Trace "VXLSPR".
void vxlspr(int32_t unit, int32_t width, vx::fstr line, int32_t first, int32_t last, int32_t print, vx::close_run& run,
            vx::fstr errmes);
