/*
 * Lets a user at the terminal choose among the offered components of variables, and prints what is
 * offered or chosen. chss runs the menu and hands each answer to a direct copy or to a dialogue
 * (chfew, chsome, chssl). The dialogues share the state in vx::choice: start_choice clears a
 * status string with one letter per component and keeps the variables' offsets at the front of the
 * chosen list, chai1v works on both, and end_choice puts the chosen numbers where the offsets
 * stood. So a dialogue needs start_choice before it and end_choice after it.
 */
#include "simulation_setup/choose_interactive.h"

#include <algorithm>
#include <string>
#include <vector>

#include "run_frame/basic_options.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"
#include "run_frame/vxrun.h"
#include "simulation_setup/choose_one.h"
#include "simulation_setup/component_specs.h"
#include "simulation_setup/components.h"
#include "simulation_setup/list_parsers.h"

using vx::fstr;

namespace {

// One message with up to two parts, texts and integers, to unit 0 (the
// terminal and the log) or a file unit.
void interactive_say(int32_t unit, std::string_view f1, std::string_view f2, std::string_view t1, std::string_view t2,
                     int32_t i1, int32_t i2, fstr errmes) {
  // The separators are fixed and both reals are zero, so callers fill an unused text with a blank
  // and an unused integer with 0.
  vxtog("u", unit, f1, f2, "\\x", t1, t2, " ", i1, i2, 0.0f, 0.0f, errmes);
}

// Adds the first N places, counted from 1, and gives 0 for N of 0. The span may be longer than N.
int32_t sum(std::span<const int32_t> counts, int32_t n) {
  int32_t s = 0;
  for (int32_t v = 1; v <= n; ++v) s += vx::at1(counts, v);
  return s;
}
// The explicit span of const picks the overload above; a plain sum(counts, n) here would call
// itself without end.
int32_t sum(std::span<int32_t> counts, int32_t n) { return sum(std::span<const int32_t>(counts), n); }

// A variable's name in the messages.
std::string_view interactive_vname(const vx::TextArr& vnames, int32_t v) {
  const std::string_view n = vx::rtrim(vnames(v));
  return n.empty() ? std::string_view(" ") : n;
}

// Appends variable V to the order of choice (when it is kept and V is not
// there yet).
bool add_order(vx::choice& ch, int32_t v, std::string_view trace, fstr errmes) {
  // With no order to keep this is a success, so callers can take false to mean that an error is
  // already in ERRMES.
  if (ch.ordflag == 0) return true;
  // The order is that of first choice: choosing variables 4, 2, 4 leaves 4, 2.
  for (int32_t k = 1; k <= ch.nord; ++k)
    if (vx::at1(ch.dvord, k) == v) return true;
  if (ch.nord >= static_cast<int32_t>(ch.dvord.size())) {
    vx::interr(errmes, "E-DVORD is too small", trace);
    return false;
  }
  vx::at1(ch.dvord, ++ch.nord) = v;
  return true;
}

// The offsets of the variables in the status strings, less one, in the
// first NV places of the chosen list.
std::span<const int32_t> offsets(const vx::choice& ch) { return ch.chlist.first(static_cast<std::size_t>(ch.nv)); }

// Chooses components of the variable named TEXT through chai1v: WHICH 'a'
// all offered ones, 's' the NNUM numbers typed after the offsets.
void choose_one(vx::choice& ch, std::string_view text, char which, int32_t nnum, int32_t& vno, int32_t& notnew,
                int32_t& ok, fstr errmes) {
  // For WHICH 's' the numbers must already stand in CHLIST at NV + 1 to NV + NNUM, behind the
  // offsets that the same call reads from places 1 to NV. With 3 variables and two numbers, these
  // are places 4 and 5. A refused choice comes back as OK of 0, apart from any error in ERRMES.
  int32_t nnew = 0;
  vno = 0;
  // Both string starts are passed less one because component numbers count from 1: component 1 of
  // the first variable is letter CHSTART - 1 + 0 + 1.
  chai1v(ch.nv, ch.ncomp, *ch.vnames, offsets(ch), ch.word, ch.descr, ch.clstart - 1, ch.clstr, ch.chstart - 1,
         ch.chstr, text, which, 'y', '?', vno, ch.nv, nnum, ch.chlist, 1, 'y', ch.clcnt, ch.chcnt, 80, nnew, notnew, ok,
         errmes);
}

// The chosen lists from the choice status string, and the total.
void end_choice(vx::choice& ch, std::string_view trace, fstr errmes) {
  // The lists go into CHLIST, where the offsets stood, so choose_one cannot be used again until
  // start_choice has set the offsets anew.
  ssctl('y', ch.chstart, ch.chstr, ch.nv, ch.ncomp, 0, ch.chcnt, ch.mmlist, "MMLIST", 0, ch.chlist, ch.chtot, errmes);
  if (vx::passup(errmes, trace)) return;
  ch.total = sum(ch.chcnt, ch.nv);
}

// After a wrong answer: asked again in recovery mode, else an error.
bool again(std::string_view message, std::string_view trace, fstr errmes) {
  // True comes back only in recovery mode and tells the caller to go on asking. On false an error
  // is in ERRMES and the caller just returns.
  const int32_t rec = vxrec(errmes);
  if (vx::passup(errmes, trace)) return false;
  if (rec != 0) return true;
  vx::fail(errmes, message, trace);
  return false;
}

}  // namespace

// Throws away a choice already begun: the letters become 'n' and the counts 0. The string needs a
// letter for every component of every variable, offered or not, so its room is tested before
// anything is written to it.
void start_choice(vx::choice& ch, std::string_view trace, fstr errmes) {
  int32_t nctot = 0;
  for (int32_t v = 1; v <= ch.nv; ++v) nctot += vx::at1(ch.ncomp, v);
  // The offered lists get a status string of their own, laid out like the chosen one, so that one
  // set of offsets serves both.
  ssltc('y', 'n', ch.clcnt, ch.cllist, ch.ncomp, nctot, ch.nv, ch.mbncol, ch.clstart, ch.clstr, errmes);
  if (vx::passup(errmes, trace)) return;
  // The last letter needed is at CHSTART + NCTOT - 1: a start of 11 and 6 components give place
  // 16, which must lie within MBNCOL and within the string's real length.
  tstlei(ch.chstart + nctot - 1, std::min<int32_t>(ch.mbncol, ch.chstr.len()), "E 1 110", errmes);
  if (vx::passup(errmes, trace)) return;
  for (int32_t k = 0; k < nctot; ++k) ch.chstr.at1(ch.chstart + k) = 'n';
  for (int32_t v = 1; v <= ch.nv; ++v) vx::at1(ch.chcnt, v) = 0;
  // CHLIST needs at least NV places whatever is chosen later, because the offsets are kept there.
  incpar(ch.nv, ch.mmlist, "MMLIST", errmes);
  if (vx::passup(errmes, trace)) return;
  // For component counts 3, 1, 2 the offsets are 0, 3, 4, so component 2 of the third variable is
  // letter CHSTART + 4 + 2 - 1 = CHSTART + 5. chwch walks the string by the same rule, so the two
  // must change together.
  int32_t off = 0;
  for (int32_t v = 1; v <= ch.nv; ++v) {
    vx::at1(ch.chlist, v) = off;
    off += vx::at1(ch.ncomp, v);
  }
}

// ---------------------------------------------------------------------------
// Number lists with spaced ranges.

namespace {

// Writes TEXT at the end of BUF when it fits, keeping one position free
// after it when KEEP is set.
bool put(std::string_view text, fstr buf, int32_t& used, bool keep) {
  // ROOM can be -1, for a full buffer with KEEP set. Nothing is written unless the whole text
  // fits, so a number is not cut in two.
  const int64_t room = static_cast<int64_t>(buf.size()) - used - (keep ? 1 : 0);
  if (static_cast<int64_t>(text.size()) > room) return false;
  for (char c : text) buf.at1(++used) = c;
  return true;
}

}  // namespace

// Adds one number to the line. FULL tells the caller to start a new line, and PLACED whether the
// number got in or must be tried again there.
void prnumc(int32_t number, fstr buf, int32_t& used, int32_t& placed, int32_t& full, fstr /*errmes*/) {
  placed = 0;
  full = 0;
  // With fewer than two positions left there is room for the comma at most; it shows that the list
  // goes on.
  if (used > 0) {
    if (buf.len() - used >= 2) {
      put(", ", buf, used, false);
    } else {
      put(",", buf, used, false);
      full = 1;
      return;
    }
  }
  // The position kept free is for the comma that closes a continued line. In a buffer of 10 with 7
  // used, the separator brings it to 9, the number 12 finds no room and FULL is set, with the
  // separator left at the end.
  if (put(vx::itoa(number), buf, used, true))
    placed = 1;
  else
    full = 1;
}

void prdshc(int32_t first, int32_t last, fstr buf, int32_t& used, int32_t& placed, int32_t& full, fstr errmes) {
  placed = 0;
  full = 0;
  const std::string a = vx::itoa(first), b = vx::itoa(last);
  // The whole need is worked out first, as a range must stand on one line. For 3 to 12 it is 6 for
  // "3 - 12", 2 for a separator after earlier items and 1 kept free, so 9. With less room at most
  // a comma is written and PLACED stays 0.
  const int64_t need = (used > 0 ? 2 : 0) + static_cast<int64_t>(a.size() + 3 + b.size()) + 1;
  if (need > buf.len() - used) {
    if (used > 0) put(",", buf, used, false);
    full = 1;
    return;
  }
  // Must succeed after the test above; a failure means that the sum in NEED no longer agrees with
  // what is written.
  if ((used > 0 && !put(", ", buf, used, false)) || !put(a, buf, used, false) || !put(" - ", buf, used, false) ||
      !put(b, buf, used, true))
    return vx::interr(errmes, "E-Expected room", "PRDSHC");
  // Counts list entries, not texts: 3 to 12 gives 10, and prcmpc moves on by that many.
  placed = last - first + 1;
}

void prseqc(int32_t first, int32_t last, fstr buf, int32_t& used, int32_t& placed, int32_t& full, fstr errmes) {
  placed = 0;
  full = 0;
  // Three or more numbers make a range, two are written singly: 4 to 6 gives "4 - 6" but 4 to 5
  // gives "4, 5". The end of a line can therefore part a pair, leaving PLACED at 1, while a range
  // goes over whole.
  if (last - first >= 2) {
    prdshc(first, last, buf, used, placed, full, errmes);
    vx::passup(errmes, "PRSEQC");
    return;
  }
  for (int32_t k = first; k <= last && full == 0; ++k) {
    int32_t one = 0;
    prnumc(k, buf, used, one, full, errmes);
    if (vx::passup(errmes, "PRSEQC")) return;
    placed += one;
  }
}

void prcmpc(std::span<const int32_t> list, int32_t from, int32_t num, fstr buf, int32_t& used, int32_t& taken,
            fstr errmes) {
  taken = 0;
  int32_t i = 0;
  while (i < num) {
    int32_t j = i;
    while (j + 1 < num && vx::at1(list, int64_t{from} + j + 1) == vx::at1(list, int64_t{from} + j) + 1) ++j;
    int32_t placed = 0, full = 0;
    prseqc(vx::at1(list, int64_t{from} + i), vx::at1(list, int64_t{from} + j), buf, used, placed, full, errmes);
    if (vx::passup(errmes, "PRCMPC")) return;
    taken += placed;
    // The line is done. TAKEN also counts the written part of a run, so the caller's next line
    // begins at the first number left out.
    if (full != 0 || placed < j - i + 1) return;
    i = j + 1;
  }
}

void prcmp(int32_t unit, int32_t mmlist, std::span<const int32_t> list, int32_t num, int32_t offset, int32_t width,
           fstr errmes) {
  constexpr std::string_view trace = "PRCMP";
  // Each test runs only when those before it passed, so the first error is kept. NUM must be at
  // least 1, hence callers pass over variables with nothing to list, and the last place read,
  // OFFSET + NUM, must exist.
  tstlei(0, offset, "E 1 110", errmes);
  if (!vx::isE(errmes))
    tstlei(offset + num, std::min<int32_t>(mmlist, static_cast<int32_t>(list.size())), "E 1 120", errmes);
  if (!vx::isE(errmes)) tstlei(1, num, "E 1 130", errmes);
  if (!vx::isE(errmes)) tstlei(1, width, "E 1 140", errmes);
  if (vx::passup(errmes, trace)) return;
  vx::ftext buf(static_cast<std::size_t>(std::min(width, 200)));
  int32_t from = offset + 1, left = num;
  while (left > 0) {
    buf.fill();
    int32_t used = 0, taken = 0;
    prcmpc(list, from, left, buf, used, taken, errmes);
    if (vx::passup(errmes, trace)) return;
    // Stops an endless loop when an item is wider than an empty line. At width 5 the run 10 to 12
    // needs 8 positions, so TAKEN stays 0.
    if (taken == 0) return vx::fail(errmes, "E-No room to write next part", trace);
    interactive_say(unit, " %s", "\\x", buf.view().substr(0, static_cast<std::size_t>(used)), " ", 0, 0, errmes);
    if (vx::passup(errmes, trace)) return;
    from += taken;
    left -= taken;
  }
}

// ---------------------------------------------------------------------------
// Number lists with close ranges.

void vxlspr(int32_t unit, int32_t width, fstr line, int32_t first, int32_t last, int32_t print, vx::close_run& run,
            fstr errmes) {
  constexpr std::string_view trace = "VXLSPR";
  // Even a pair becomes a range here, unlike in prseqc: 3 to 4 gives "3-4", while 7 to 7 gives
  // just "7".
  const std::string text = first == last ? vx::itoa(first) : vx::itoa(first) + "-" + vx::itoa(last);
  const int64_t len = static_cast<int64_t>(text.size());
  auto show = [&] {
    // Prints only the used part, then empties the line together with its count, as the next put
    // relies on the two agreeing.
    interactive_say(unit, "%t", "\\x", line.view().substr(0, static_cast<std::size_t>(run.used)), " ", 0, 0, errmes);
    line.fill();
    run.used = 0;
  };
  // The 2 is for the separator, and one position is kept for the comma that ends a continued line.
  // At width 79, 70 used and 6 to add come to 78 and fit; with 71 used they come to 79, so the
  // line is closed and printed first.
  if (run.used + 2 + len > width - 1) {
    put(",", line, run.used, false);
    show();
    if (vx::passup(errmes, trace)) return;
    put(text, line, run.used, false);
  } else {
    put(run.used == 0 ? " " : ", ", line, run.used, false);
    put(text, line, run.used, false);
  }
  // The finishing call of vxlstc sets PRINT to bring out the last line, which may be only partly
  // filled.
  if (print != 0) {
    show();
    if (vx::passup(errmes, trace)) return;
  }
}

// Takes the numbers one at a time and holds the current run back in RUN, since its end is known
// only when a number does not follow on or the list is finished. After 1, 2, 3, 7 the line has "
// 1-3" and 7 is pending; the 'f' call then prints " 1-3, 7". The caller must keep LINE and RUN
// unchanged between the calls.
void vxlstc(int32_t unit, int32_t width, fstr line, char action, int32_t number, vx::close_run& run, fstr errmes) {
  constexpr std::string_view trace = "VXLSTC";
  const int32_t w = std::min(width, line.len());
  if (action == 'f') {
    // No number was given, so not even an empty line is printed.
    if (run.open == 0) return;
    vxlspr(unit, w, line, run.first, run.last, 1, run, errmes);
    run.open = 0;
    vx::passup(errmes, trace);
    return;
  }
  if (run.open == 0) {
    // The first number clears the line, so chwch can use one buffer for all its variables.
    line.fill();
    run.used = 0;
    run.first = run.last = number;
    run.open = 1;
  } else if (number == run.last + 1) {
    run.last = number;
  } else {
    vxlspr(unit, w, line, run.first, run.last, 0, run, errmes);
    if (vx::passup(errmes, trace)) return;
    run.first = run.last = number;
  }
}

// ---------------------------------------------------------------------------
// Reports.

namespace {

// One variable's line: all its N components, or just N of NC.
void count_line(int32_t unit, std::string_view name, int32_t n, int32_t nc, fstr errmes) {
  // The second form announces numbers, so the caller must print the list after it; the first
  // stands alone.
  if (n == nc)
    interactive_say(unit, " All %i components of '%t'", "\\x", name, " ", n, 0, errmes);
  else
    interactive_say(unit, " Just %i of the %i components of '%t'", " -- namely components:", name, " ", n, nc, errmes);
}

// Callers rely on 0 <= N <= NC: 0 gets no line, NC gets the "All" form, and what is left is a true
// part with numbers to show.
bool count_ok(int32_t n, int32_t nc, std::string_view trace, fstr errmes) {
  tstlei(0, n, "E 1 110", errmes);
  if (!vx::isE(errmes)) tstlei(n, nc, "E 1 120", errmes);
  return !vx::passup(errmes, trace);
}

}  // namespace

void whichc(int32_t unit, int32_t nv, const vx::TextArr& vnames, std::span<const int32_t> ncomp,
            std::span<const int32_t> clcnt, std::span<const int32_t> cllist, std::string_view word, int32_t width,
            fstr errmes) {
  constexpr std::string_view trace = "WHICHC";
  interactive_say(unit, "\\n  TOTAL NUMBER OF %t VARIABLES IS %i.", "\\n    THEY ARE AS FOLLOWS:\\n", word, " ",
                  sum(clcnt, nv), 0, errmes);
  if (vx::passup(errmes, trace)) return;
  // OFF moves only past variables offered in part, because the list has no numbers for one offered
  // whole. With component counts 3, 5 and offered counts 3, 2, the list has two numbers, and those
  // of the second variable begin at offset 0.
  int32_t off = 0;
  for (int32_t v = 1; v <= nv; ++v) {
    const int32_t n = vx::at1(clcnt, v), nc = vx::at1(ncomp, v);
    if (!count_ok(n, nc, trace, errmes)) return;
    if (n == 0) continue;
    count_line(unit, interactive_vname(vnames, v), n, nc, errmes);
    if (vx::passup(errmes, trace)) return;
    if (n == nc) continue;
    prcmp(unit, static_cast<int32_t>(cllist.size()), cllist, n, off, width, errmes);
    if (vx::passup(errmes, trace)) return;
    off += n;
  }
}

void chwch(int32_t unit, int32_t nv, const vx::TextArr& vnames, std::span<const int32_t> ncomp,
           std::span<const int32_t> chcnt, std::string_view chstr, int32_t start, std::string_view descr, char letter,
           int32_t width, fstr errmes) {
  constexpr std::string_view trace = "CHWCH";
  interactive_say(unit, "\\n  TOTAL NUMBER OF %t VARIABLES (SO FAR) IS %i.", "\\n    THEY ARE AS FOLLOWS:\\n", descr,
                  " ", sum(chcnt, nv), 0, errmes);
  if (vx::passup(errmes, trace)) return;
  vx::ftext line(200);
  // Reads the letters and not the chosen list, since during a dialogue that list holds offsets
  // instead of component numbers. This lets chssl show the choice between commands.
  int64_t p = start;
  for (int32_t v = 1; v <= nv; ++v) {
    const int32_t n = vx::at1(chcnt, v), nc = vx::at1(ncomp, v);
    if (!count_ok(n, nc, trace, errmes)) return;
    if (n > 0) {
      count_line(unit, interactive_vname(vnames, v), n, nc, errmes);
      if (vx::passup(errmes, trace)) return;
      if (n < nc) {
        // A fresh run for each variable keeps its numbers from joining on to those of the variable
        // before.
        vx::close_run run;
        for (int32_t k = 1; k <= nc; ++k) {
          if (vx::at1(chstr, p + k - 1) != letter) continue;
          vxlstc(unit, width, line, 'a', k, run, errmes);
          if (vx::passup(errmes, trace)) return;
        }
        vxlstc(unit, width, line, 'f', 0, run, errmes);
        if (vx::passup(errmes, trace)) return;
      }
    }
    // Done also for variables with none or all chosen, because each component has its letter.
    // After component counts 3 and 1, P is START + 4.
    p += nc;
  }
}

void avlc(std::string_view word, int32_t i, const vx::TextArr& vnames, std::span<const int32_t> ncomp,
          std::span<const int32_t> clcnt, std::span<const int32_t> cllist, int32_t offset, int32_t width, fstr errmes) {
  constexpr std::string_view trace = "AVLC";
  // Shows a single variable, so the caller must supply the OFFSET of its numbers in CLLIST; it
  // matters only for a variable offered in part. One with nothing offered is an error here, and
  // chsome passes over those first.
  const int32_t n = vx::at1(clcnt, i), nc = vx::at1(ncomp, i);
  tstlei(1, n, "E 1 110", errmes);
  if (!vx::isE(errmes)) tstlei(n, nc, "E 1 120", errmes);
  if (vx::passup(errmes, trace)) return;
  const std::string_view name = interactive_vname(vnames, i), w = vx::rtrim(word);
  vxto(" ", errmes);
  if (vx::passup(errmes, trace)) return;
  if (n == nc) {
    if (w.empty() || w == "original")
      vxto2(" Variable '%t' has %i components.", "\\x", name, " ", nc, 0, errmes);
    else
      vxto2(" All %i components of variable '%t' are", "\\n     %t.", name, word, nc, 0, errmes);
    if (vx::passup(errmes, trace)) return;
  } else {
    vxto2(" Just %i of the %i components of variable '%t' are", "\\n   %t. These are components numbered:", name, word,
          n, nc, errmes);
    if (vx::passup(errmes, trace)) return;
    prcmp(0, static_cast<int32_t>(cllist.size()), cllist, n, offset, width, errmes);
    if (vx::passup(errmes, trace)) return;
  }
  vxto(" ", errmes);
  vx::passup(errmes, trace);
}

// ---------------------------------------------------------------------------
// The menu.

namespace {

constexpr std::string_view chss_trace = "CHSS";

// The menu of chss: the ways of choosing allowed and how they are shown.
struct chss_menu {
  std::string_view letters;  // the ways allowed
  std::string answers;       // the answers taken (a blank for L, the default)
  std::string order;         // the order shown: L first, then the others
  // HAS_N also decides in chss_settle whether a total of 0 is accepted.
  bool has_l = false, has_n = false;
  bool single = false;   // one way only: no menu, no answer read
  bool heading = false;  // the heading and the total are shown
};

// The menu lines, one or two per way.
bool chss_full_menu(const vx::choice& ch, const chss_menu& m, fstr errmes) {
  // chss has already refused unknown letters, so the default case stands for 'w' alone.
  for (char c : m.order) {
    switch (c) {
      case 'L':
        vxto2("  L     LISTS of %s", "\\n         components are to be %t.", "variables, all or some of whose",
              ch.descr, 0, 0, errmes);
        break;
      case 'a':
        vxto2("  a     ALL components of ALL\\b ", "%t \\n         variables to be %t.", ch.word, ch.descr, 0, 0,
              errmes);
        break;
      case 'm':
        vxto2("  m     All %t MACRO", "\\n           variables to be %t.", ch.word, ch.descr, 0, 0, errmes);
        break;
      case 'n':
        vxto2("  n     NO %t", "\\n           variables to be %t.", ch.word, ch.descr, 0, 0, errmes);
        break;
      case '1':
        vxto2("  1     All components of ONE\\b ", "%t \\n         variable to be %t.", ch.word, ch.descr, 0, 0,
              errmes);
        break;
      case 'f':
        vxto2("  f     All components of a FEW\\b ", "%t \\n         variables to be %t.", ch.word, ch.descr, 0, 0,
              errmes);
        break;
      case 's':
        vxto2("  s     SOME components of SOME\\b ", "%t \\n         variables to be %t.", ch.word, ch.descr, 0, 0,
              errmes);
        break;
      default:
        vxto1("  w     WHICH are the %t variables.", ch.word, 0, errmes);
        break;
    }
    if (vx::passup(errmes, chss_trace)) return false;
  }
  vxto(m.has_l ? " Enter your choice now. ('L' is the default.)" : " Enter your choice now.", errmes);
  return !vx::passup(errmes, chss_trace);
}

// The menu as one brief line, which must fit the input line.
bool chss_brief_menu(const vx::choice& ch, const chss_menu& m, fstr errmes) {
  std::string line = "  ";
  for (char c : m.order) {
    switch (c) {
      case 'L':
        line += "L(ist - the default)  ";
        break;
      case 'a':
        line += "A(ll) ";
        break;
      case 'm':
        line += "M(acros) ";
        break;
      case 'n':
        line += "N(one) ";
        break;
      case '1':
        line += "1(one) ";
        break;
      case 'f':
        line += "F(ew) ";
        break;
      case 's':
        line += "S(ome) ";
        break;
      default:
        line += "W(hich) ";
        break;
    }
  }
  // All eight ways, once each, make 2 + 22 + 6 + 9 + 7 + 7 + 6 + 7 + 8 = 74 characters, within the
  // limit of 79. A longer entry could pass it, and LLINEW may be smaller still, so both are
  // tested.
  const int32_t len = static_cast<int32_t>(line.size());
  incpar(len, ch.llinew, "LLINEW in CHSS", errmes);
  if (!vx::isE(errmes)) incpar(len, 79, "LLTMPL in CHSS", errmes);
  if (vx::passup(errmes, chss_trace)) return false;
  vxto1("%t", line, 0, errmes);
  return !vx::passup(errmes, chss_trace);
}

// The heading and, with more than one way, the menu and the answer: the
// way chosen in CHOICE.
bool chss_ask(const vx::choice& ch, const chss_menu& m, char& choice, fstr errmes) {
  if (m.heading) {
    vxto2("\\n   CHOICE OF WHICH %t VARIABLES YOU WANT", "\\n                TO BE %t.", ch.word, ch.descr, 0, 0,
          errmes);
    if (vx::passup(errmes, chss_trace)) return false;
  }
  // With a single way this is already the result; otherwise the typed answer replaces it below.
  choice = m.letters.empty() ? ' ' : m.letters[0];
  if (m.single) return true;
  vxto(" Make ONE of the following choices:", errmes);
  if (vx::passup(errmes, chss_trace)) return false;
  const int32_t full = vxfprt(errmes);
  if (vx::passup(errmes, chss_trace)) return false;
  if (!(full != 0 ? chss_full_menu(ch, m, errmes) : chss_brief_menu(ch, m, errmes))) return false;
  vx::ftext answer(1);
  ansck(answer, m.answers, errmes);
  if (vx::passup(errmes, chss_trace)) return false;
  // A blank is among the answers only when L is allowed, so it can stand for L here.
  choice = answer[0] == ' ' ? 'L' : answer[0];
  return true;
}

// What carrying out a way of choosing came to.
enum class chss_outcome {
  made,      // a choice was made
  shown,     // the offered variables shown, or a choice of none refused: the
             // menu again
  rejected,  // no choice made: asked again
  failed,    // an error in ERRMES
};

// Carries out the way CHOICE.
chss_outcome chss_carry_out(vx::choice& ch, char choice, fstr errmes) {
  // The ways w, a, n and m return from the switch without start_choice. Their calls are not given
  // the chosen status string, so after them CHSTR need not agree with the counts and lists.
  switch (choice) {
    case 'w':
      whichc(0, ch.nv, *ch.vnames, ch.ncomp, ch.clcnt, ch.cllist, ch.word, ch.llinew, errmes);
      if (vx::passup(errmes, chss_trace)) return chss_outcome::failed;
      vxto2("\\n You will now be asked again to choose the", "\\n      %t variables.", ch.descr, " ", 0, 0, errmes);
      if (vx::passup(errmes, chss_trace)) return chss_outcome::failed;
      return chss_outcome::shown;
    case 'a':
      eqptr(ch.nv, ch.clcnt, ch.cltot, ch.cllist, ch.chcnt, ch.chtot, ch.chlist);
      return chss_outcome::made;
    case 'n':
      zroptr(ch.nv, ch.chcnt, ch.chtot);
      return chss_outcome::made;
    case 'm': {
      int32_t nmacro = 0;
      mcptr(ch.nv, ch.ncomp, ch.clcnt, ch.chcnt, ch.chtot, nmacro);
      // Finding no macros is not yet an error: chss decides that by the recovery mode.
      if (nmacro != 0) return chss_outcome::made;
      vxto1("\\n  None of the %t variables are macros.", ch.word, 0, errmes);
      return vx::passup(errmes, chss_trace) ? chss_outcome::failed : chss_outcome::rejected;
    }
    default:
      break;
  }
  start_choice(ch, chss_trace, errmes);
  // start_choice has already passed the error up under this trace, so it is only tested here.
  if (vx::isE(errmes)) return chss_outcome::failed;
  int32_t ok = 0;
  if (choice == '1' || choice == 'f') {
    chfew(ch, choice == '1' ? 1 : 0, ok, errmes);
  } else if (choice == 's') {
    chsome(ch, ok, errmes);
  } else {
    // chssl also starts and ends the choice itself; the end_choice below then makes the lists once
    // more from the status string. Quitting counts as no choice and leads to the rejected outcome.
    int32_t quit = 0;
    chssl(ch, quit, errmes);
    ok = quit == 0 ? 1 : 0;
  }
  if (vx::passup(errmes, chss_trace)) return chss_outcome::failed;
  if (ok == 0) return chss_outcome::rejected;
  end_choice(ch, chss_trace, errmes);
  return vx::isE(errmes) ? chss_outcome::failed : chss_outcome::made;
}

// The total of a choice made, refused when it is none and none is not
// allowed; the variables chosen as a whole join the order of choice.
chss_outcome chss_settle(vx::choice& ch, const chss_menu& m, char choice, fstr errmes) {
  // Summed again for all ways, since a, n and m do not go through end_choice.
  ch.total = sum(ch.chcnt, ch.nv);
  if (m.heading) {
    vxto2("\\n  Total number (of components) chosen to", "\\n   be %t is %i.", ch.descr, " ", ch.total, 0, errmes);
    if (vx::passup(errmes, chss_trace)) return chss_outcome::failed;
  }
  // A refused total of 0 comes back as shown and not as rejected, so chss returns to the menu
  // without testing the recovery mode.
  if (!m.has_n && ch.total == 0) {
    vxto("This is not a valid choice since there must be at least one.", errmes);
    if (!vx::isE(errmes)) vxto("   Please choose again. ", errmes);
    return vx::passup(errmes, chss_trace) ? chss_outcome::failed : chss_outcome::shown;
  }
  vxto(" ", errmes);
  if (vx::passup(errmes, chss_trace)) return chss_outcome::failed;
  // The ways 1, f and L enter each variable when it is chosen, in the user's order, and n has none
  // to enter. These three are entered here, by variable number.
  if (choice == 'a' || choice == 'm' || choice == 's') {
    for (int32_t v = 1; v <= ch.nv; ++v)
      if (vx::at1(ch.chcnt, v) > 0 && !add_order(ch, v, chss_trace, errmes)) return chss_outcome::failed;
  }
  return chss_outcome::made;
}

}  // namespace

void chss(vx::choice& ch, std::string_view allowed, fstr errmes) {
  chss_menu m;
  m.letters = vx::rtrim(allowed);
  // An unknown letter must stop here, because the later branches take whatever is left over as 'w'
  // or as the command language.
  for (char c : m.letters)
    if (std::string_view("amn1fsLw").find(c) == std::string_view::npos)
      return vx::fail(errmes, "E--UNEXPECTED CHOICE IN GLOBANSCHOICE", chss_trace);
  m.has_l = m.letters.find('L') != std::string_view::npos;
  m.has_n = m.letters.find('n') != std::string_view::npos;
  // For ALLOWED of "asL" the answers are "asL " with the blank for the default, while the order
  // shown becomes "Las".
  m.answers = std::string(m.letters) + (m.has_l ? " " : "");
  tstlei(static_cast<int32_t>(m.answers.size()), 20, "E 1 133", errmes);
  if (vx::passup(errmes, chss_trace)) return;
  m.single = m.letters.size() == 1;
  // Off only for a single way out of a, m, n, w and L; 1, f or s alone still gets the heading.
  m.heading = !(m.single && std::string_view("1fs").find(m.letters[0]) == std::string_view::npos);
  if (m.has_l) m.order = "L";
  for (char c : m.letters)
    if (c != 'L') m.order += c;

  while (true) {
    // Each round starts the order anew, or variables of a refused choice would stay in it.
    if (ch.ordflag != 0) ch.nord = 0;
    char choice = ' ';
    if (!chss_ask(ch, m, choice, errmes)) return;
    // With a single way allowed that reads no answer (a, m, w), asking
    // again would repeat the same choice for ever: it ends as in batch mode.
    const bool stuck = m.single && std::string_view("amw").find(choice) != std::string_view::npos;
    chss_outcome o = chss_carry_out(ch, choice, errmes);
    if (o == chss_outcome::rejected) {
      vxto("\\n Please make your choice again.", errmes);
      if (vx::passup(errmes, chss_trace)) return;
      if (stuck) return vx::fail(errmes, "E-Unexpected input in non-recovery mode", chss_trace);
      if (!again("E-Unexpected input in non-recovery mode", chss_trace, errmes)) return;
      continue;
    }
    // Settling can turn a choice made into a refused one, so the outcome is tested afterwards.
    // Only shown goes round again.
    if (o == chss_outcome::made) o = chss_settle(ch, m, choice, errmes);
    if (o == chss_outcome::failed || o == chss_outcome::made) return;
    // Reached by w as the only way, and by a alone when nothing is offered.
    if (stuck) return vx::fail(errmes, "E-Unexpected input in non-recovery mode", chss_trace);
  }
}

// ---------------------------------------------------------------------------
// The dialogues of the menu's choices.

void chfew(vx::choice& ch, int32_t one, int32_t& done, fstr errmes) {
  constexpr std::string_view trace = "CHFEW";
  done = 0;
  tstlei(static_cast<int32_t>(ch.vnames->elem_len()), 80, "E 1 110", errmes);
  if (vx::passup(errmes, trace)) return;
  // ONE is the number of names to read, with 0 to have the user asked for it; chss passes 1 for
  // way 1 and 0 for way f.
  int32_t count = one;
  if (count < 0) return vx::interr(errmes, "E-Unexpected NUMCHO", trace);
  if (count == 0) {
    vxto2("\\n  Type in the NUMBER of %t vector variables you", "\\n   wish to be %t.", ch.word, ch.descr, 0, 0,
          errmes);
    if (vx::passup(errmes, trace)) return;
    // Variables with nothing offered are not counted, so the number typed can be met with
    // different names.
    int32_t offered = 0;
    for (int32_t v = 1; v <= ch.nv; ++v)
      if (vx::at1(ch.clcnt, v) > 0) ++offered;
    vxbet(1, offered, count, errmes);
    if (vx::passup(errmes, trace)) return;
  }
  if (count >= 2) {
    vxto2("\\n  Type in the %i NAMES of the vectors you want", "\\n   to be %t    (one per line).", ch.descr, " ",
          count, 0, errmes);
    if (vx::passup(errmes, trace)) return;
  }
  for (int32_t k = 1; k <= count; ++k) {
    // Three names are asked for as first, next and last; for a single name the blank just keeps
    // the words apart.
    const std::string_view which = count == 1 ? " " : k == 1 ? " first " : k == count ? " last " : " next ";
    vxto2(" Enter the NAME of the%svector to be %t.", "\\x", which, ch.descr, 0, 0, errmes);
    if (vx::passup(errmes, trace)) return;
    vx::ftext name(ch.vnames->elem_len());
    vxincs(name, errmes);
    if (vx::passup(errmes, trace)) return;
    int32_t vno = 0, notnew = 0, ok = 0;
    choose_one(ch, name, 'a', 0, vno, notnew, ok, errmes);
    if (vx::passup(errmes, trace)) return;
    // A repeated name is refused, as COUNT stands for different variables. This test comes first,
    // and only a new variable is then tested for having nothing chosen.
    if (ok != 0 && notnew > 0) {
      vxto2("\\n   This is a repetition since vector '%t' has\\n", "    already been chosen to be %t.",
            interactive_vname(*ch.vnames, vno), ch.descr, 0, 0, errmes);
      if (vx::passup(errmes, trace)) return;
      ok = 0;
    } else if (ok != 0 && vx::at1(ch.chcnt, vno) == 0) {
      vxto2("\\n   No components of '%t' are %t.", "\\x", interactive_vname(*ch.vnames, vno), ch.descr, 0, 0, errmes);
      if (vx::passup(errmes, trace)) return;
      ok = 0;
    }
    if (ok == 0) {
      // One wrong name gives up the whole dialogue. The result of again is not needed, as DONE is
      // 0 in both modes; the names accepted so far are cleared by the next start_choice.
      again("E - Error in non-recovery mode", trace, errmes);
      return;
    }
    if (!add_order(ch, vno, trace, errmes)) return;
  }
  done = 1;
}

void chsome(vx::choice& ch, int32_t& done, fstr errmes) {
  constexpr std::string_view trace = "CHSOME";
  done = 0;
  vxto1("\\n What follows is a list of all the %t variables.", ch.word, 0, errmes);
  if (vx::passup(errmes, trace)) return;
  const int32_t full = vxfprt(errmes);
  if (vx::passup(errmes, trace)) return;
  if (full == 0) {
    vxto2("   In each case enter A(ll)/S(ome)/N(one)/W(hich) to ", "say which \\n     are to be %t.", ch.descr, " ", 0,
          0, errmes);
  } else {
    vxto1("\\n In each case type:     a, s or n     and RETURN\\n%s",
          " depending on whether you wish  ALL, SOME or NONE  of the", 0, errmes);
    if (!vx::isE(errmes)) vxto2(" %t components of this variable to", "\\n  be %t.", ch.word, ch.descr, 0, 0, errmes);
    if (!vx::isE(errmes))
      vxto1(" (Alternatively, type:   w   and RETURN  to find out %s", " which are the ", 0, errmes);
    if (!vx::isE(errmes)) vxto1("  %t components of this variable.", ch.word, 0, errmes);
  }
  if (!vx::isE(errmes)) vxto(" ", errmes);
  if (vx::passup(errmes, trace)) return;

  int32_t cloff = 0;  // the variable's place in the class list
  for (int32_t v = 1; v <= ch.nv; ++v) {
    const int32_t n = vx::at1(ch.clcnt, v), nc = vx::at1(ch.ncomp, v);
    if (n == 0) {
      vx::at1(ch.chcnt, v) = 0;
      continue;
    }
    const std::string_view name = interactive_vname(*ch.vnames, v);
    vxto1("%t", name, 0, errmes);
    if (vx::passup(errmes, trace)) return;
    while (true) {
      vx::ftext answer(1);
      ansck(answer, "asnw", errmes);
      if (vx::passup(errmes, trace)) return;
      const char a = vx::to_lower(answer[0]);
      if (a == 'w') {
        avlc(ch.word, v, *ch.vnames, ch.ncomp, ch.clcnt, ch.cllist, cloff, ch.llinew, errmes);
        if (!vx::isE(errmes)) vxto2(" Now enter a response  (a/s/n) ", " for variable '%t'.", name, " ", 0, 0, errmes);
        if (vx::passup(errmes, trace)) return;
        // Showing the components settles nothing, so the same variable is asked about again.
        continue;
      }
      if (a == 'n') {
        vx::at1(ch.chcnt, v) = 0;
        break;
      }
      int32_t ok = 0, vno = 0, notnew = 0;
      if (a == 's') {
        int32_t nnum = 0, typed = 0;
        // The numbers go behind the NV offsets in CHLIST, where choose_one looks for them. A
        // smaller place would overwrite offsets needed for this and other variables.
        chgcn(name, n, ch.descr, ch.mmlist, "MMLIST", ch.chlist, ch.nv, ch.llinew, nnum, typed, errmes);
        if (vx::passup(errmes, trace)) return;
        // When the numbers could not be read, OK stays 0 and the variable is asked about again
        // below.
        if (typed != 0) choose_one(ch, (*ch.vnames)(v), 's', nnum, vno, notnew, ok, errmes);
      } else {
        choose_one(ch, (*ch.vnames)(v), 'a', 0, vno, notnew, ok, errmes);
      }
      if (vx::passup(errmes, trace)) return;
      if (ok != 0) {
        // choose_one finds the variable by its name, so this makes sure the name led back to the
        // one being asked about.
        tsteqi(vno, v, "E 1 200", errmes);
        if (vx::passup(errmes, trace)) return;
        break;
      }
      // In recovery mode only this variable is repeated; the answers for those before it stand.
      if (!again("E - Error in non-recovery mode", trace, errmes)) return;
      vxto2(" Please enter the information for ", "variable '%t' again.", name, " ", 0, 0, errmes);
      if (!vx::isE(errmes))
        vxto1(" Begin by entering again the %s", "response (a/s/n/w) for this variable.", 0, errmes);
      if (vx::passup(errmes, trace)) return;
    }
    // Numbers stand in CLLIST only for a variable offered in part, so 3 of 3 and then 2 of 5 leave
    // the place at 2. It must move on whatever the answer was, or avlc would show the wrong
    // numbers for later variables.
    if (n < nc) cloff += n;
  }
  done = 1;
}

void chgcn(std::string_view name, int32_t clcount, std::string_view descr, int32_t mmlist, std::string_view limname,
           std::span<int32_t> list, int32_t place, int32_t width, int32_t& n, int32_t& done, fstr errmes) {
  constexpr std::string_view trace = "CHGCN";
  done = 0;
  vxto2("\\n Type in the NUMBER of components of '%t' you", " wish to set %t.", name, descr, 0, 0, errmes);
  if (vx::passup(errmes, trace)) return;
  // The bounds are 1 and the number offered, so a choice of none is not made through this
  // dialogue.
  vxbet(1, clcount, n, errmes);
  if (vx::passup(errmes, trace)) return;
  vxto2("\\n Type in the %i ACTUAL COMPONENT(S) of '%t' you", " wish to set %t.", name, descr, n, 0, errmes);
  if (vx::passup(errmes, trace)) return;
  vx::ftext result(2);
  rdcmp(mmlist, limname, list, place, n, width, result, errmes);
  if (vx::passup(errmes, trace)) return;
  // DONE of 0 means that the numbers were not accepted, with no error in ERRMES. The caller must
  // then leave N and LIST unused.
  done = result.view() == "no" ? 0 : 1;
}

void rdcmp(int32_t mmlist, std::string_view limname, std::span<int32_t> list, int32_t place, int32_t n, int32_t width,
           fstr result, fstr errmes) {
  constexpr std::string_view trace = "RDCMP";
  // Set first, so that each early return means failure; only a complete list turns it into "ok".
  result.set("no");
  tstlei(1, width, "E 1 105", errmes);
  if (vx::passup(errmes, trace)) return;
  // Too wide a line is a matter for a warning: WIDTH is cut to 200, a W- message is set and the
  // reading goes on.
  if (width > 200) {
    width = 200;
    vxto2("\\n \\%\\%WARNING from routine '%t'.", "\\n Only the first %i characters per line will be read.\\n", trace,
          " ", 200, 0, errmes);
    if (vx::passup(errmes, trace)) return;
    int32_t one = 1;
    vxwrn("in", one);
    errmes.set("W-INPUT LINE SHORTENED IN RDCMP");
  }
  // Kept outside the loop because the count goes on from line to line.
  int32_t count = 0, ok = 0, sorted = 0, finished = 0, endpos = 0;
  for (bool first = true;; first = false) {
    vx::ftext line(static_cast<std::size_t>(width));
    // The numbers may be spread over several lines: "s" starts the list and "c" continues it. For
    // N of 5 a line with 3 numbers brings another read, and the loop ends once COUNT reaches N.
    vxincs(line, errmes);
    if (vx::passup(errmes, trace)) return;
    clcmp(first ? "s" : "c", line, mmlist, limname, list, place, n, count, ok, sorted, finished, endpos, 0, 0, 0,
          errmes);
    if (vx::passup(errmes, trace)) return;
    // A bad entry ends the reading with "no" and without an error; asking again is left to the
    // callers.
    if (ok == 0) return;
    if (count >= n) {
      result.set("ok");
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// The command language.

namespace {

// chhlp looks a letter up here and passes it to detailed_help, so a new command needs its letter
// in this text and a case there. Without the case it gets the general help.
constexpr std::string_view commands = "aswfqmc?";
// Most arguments of a variable that the lists pass on.
constexpr int32_t xmmarg = 7;
static_assert(xmmarg < 16, "XMMARG too small");

// The word of LINE from WS to WE.
std::string_view word_at(std::string_view line, int32_t ws, int32_t we) {
  // WS and WE count from 1 and both belong to the word: 3 and 5 give three characters from index
  // 2.
  return line.substr(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1));
}

void general_help(std::string_view word, std::string_view descr, fstr errmes) {
  // Each further line is written only while there is no error, so the first error reaches the
  // caller's passup. detailed_help works the same way.
  vxto1("\\nThe commands are:\\n%s", "COMMAND          MEANING", 0, errmes);
  if (!vx::isE(errmes))
    vxto2("a <list>         All  %t components of", "                 the variables in the list.", word, " ", 0, 0,
          errmes);
  if (!vx::isE(errmes))
    vxto2("s <list>         Some %t components of", "                 the variables in the list.", word, " ", 0, 0,
          errmes);
  if (!vx::isE(errmes)) vxto1("m                Choose all %t MACRO variables.", word, 0, errmes);
  if (!vx::isE(errmes)) vxto1("w                Which are the %t variables?", word, 0, errmes);
  if (!vx::isE(errmes)) vxto1("c                Which are the %t variables (so far)?", descr, 0, errmes);
  if (!vx::isE(errmes)) vxto("f                Finish.", errmes);
  if (!vx::isE(errmes))
    vxto1("q                Quit. (Give up this attempt\\n%s", "                 to choose a set of variables.)", 0,
          errmes);
  if (!vx::isE(errmes))
    vxto2("?                Help.\\n", "? <list>         Detailed help for the %s", "specified commands.", " ", 0, 0,
          errmes);
}

void detailed_help(char c, std::string_view word, std::string_view descr, fstr errmes) {
  switch (c) {
    case 'a':
      vxto2("\\n TO CHOOSE ALL %t COMPONENTS OF A VARIABLE", "\\n\\n Command:  a <list>     %s", word,
            "(for 'choosing ALL components')", 0, 0, errmes);
      if (!vx::isE(errmes))
        vxto1("\\n  <list>  is the variables which %s", "are to have all components selected.", 0, errmes);
      break;
    case 's':
      vxto2("\\n TO CHOOSE SOME %t COMPONENTS OF A VARIABLE", "\\n\\n Command:  s <list>     %s", word,
            "(for 'choosing SOME components')", 0, 0, errmes);
      if (!vx::isE(errmes))
        vxto1("\\n  <list>  is the variables which %s", "are to have some components selected.", 0, errmes);
      break;
    case 'm':
      vxto2("\\n TO CHOOSE ALL %t MACRO VARIABLES", "\\n\\n Command:  m   (for 'MACRO')", word, " ", 0, 0, errmes);
      if (!vx::isE(errmes)) vxto1("\\n [Here, MACRO just means %s", "variables with exactly 1 component.]", 0, errmes);
      break;
    case 'w':
      vxto("\\n TO BE REMINDED OF WHICH COMPONENTS OF", errmes);
      if (!vx::isE(errmes))
        vxto2(" THE VARIABLES ARE %t", "\\n\\n%s", word, " Command:  w     (for 'WHICH')", 0, 0, errmes);
      break;
    case 'c':
      vxto("\\n TO BE REMINDED OF WHICH COMPONENTS OF THE VARIABLES", errmes);
      if (!vx::isE(errmes))
        vxto2(" HAVE ALREADY BEEN CHOSEN AS %t", "\\n\\n%s", word, " Command:  c     (for 'CHOSEN?')", 0, 0, errmes);
      break;
    case 'f':
      vxto1("\\n TO FINISH SELECTING A SET OF VARIABLES\\n\\n%s", " Command:  f     (for 'FINISH')", 0, errmes);
      break;
    case 'q':
      vxto1("\\n TO QUIT THIS ATTEMPT AT CHOOSING A SET OF VARIABLES\\n\\n%s", " Command  q     (for 'QUIT')", 0,
            errmes);
      if (!vx::isE(errmes))
        vxto2("\\n (Note that if you quit you will %s", "\\n and will be able to start %s",
              "lose any changes you have made,", "choosing a set of variables again.)", 0, 0, errmes);
      break;
    default:
      // "?" has no page of its own: the general help tells what it does.
      general_help(word, descr, errmes);
      break;
  }
}

}  // namespace

void chhlp(std::string_view line, int32_t pos, std::string_view word, std::string_view descr, fstr errmes) {
  constexpr std::string_view trace = "CHHLP";
  int32_t found = 0, ws = 0, we = 0, any = 0;
  // Explains the words from POS on, one after another, going on just behind the last one. Without
  // any word the general help is given, which chssl gets by passing an empty line.
  for (int32_t p = pos;; p = we + 1) {
    vxgnwl(line, p, found, ws, we, errmes);
    if (vx::passup(errmes, trace)) return;
    if (found == 0) break;
    any = 1;
    const std::string_view w = word_at(line, ws, we);
    // Only a word of one character can be a command, in upper or lower case: "A" is found at place
    // 0, while "all" is reported as unknown.
    const std::size_t k = w.size() == 1 ? commands.find(vx::to_lower(w[0])) : std::string_view::npos;
    if (k == std::string_view::npos)
      vxto1("\\n There is no command called '%t'.", w, 0, errmes);
    else
      detailed_help(commands[k], word, descr, errmes);
    if (vx::passup(errmes, trace)) return;
  }
  if (any == 0) {
    general_help(word, descr, errmes);
    vx::passup(errmes, trace);
  }
}

void chsvs(vx::choice& ch, int32_t npat, std::span<const int32_t> pattern, int32_t& nmatch, fstr errmes) {
  constexpr std::string_view trace = "CHSVS";
  nmatch = 0;
  int64_t at = 0;  // the variable's first argument in VARGSETS, less one
  for (int32_t v = 1; v <= ch.nv; ++v) {
    const int32_t na = vx::at1(ch.vnarg, v);
    // Compares set numbers and stops at the first difference. A pattern of no arguments matches
    // the offered variables without arguments, which is how the command m of chssl works.
    bool match = vx::at1(ch.clcnt, v) > 0 && na == npat;
    for (int32_t i = 1; match && i <= na; ++i) match = vx::at1(ch.vargsets, at + i) == vx::at1(pattern, i);
    // Must come before the test of MATCH, since the arguments of all variables stand one after
    // another. With argument counts 2, 0, 1 the second and the third variable both start at AT of
    // 2.
    at += na;
    if (!match) continue;
    int32_t vno = 0, notnew = 0, ok = 0;
    choose_one(ch, (*ch.vnames)(v), 'a', 0, vno, notnew, ok, errmes);
    if (vx::passup(errmes, trace)) return;
    // The variable was just seen to have something offered, so a refusal is a program error. One
    // chosen earlier is accepted and counted as a match.
    if (ok == 0) return vx::fail(errmes, "E-var by set arg choice not done correctly", trace);
    ++nmatch;
    if (!add_order(ch, vno, trace, errmes)) return;
  }
  // Below here nothing matched. The user is told, but it is no error, and NMATCH of 0 is the
  // caller's only sign.
  if (nmatch > 0) return;
  if (npat == 0) {
    vxto("\\n There are no macro variables available for selection.", errmes);
    vx::passup(errmes, trace);
    return;
  }
  // For a pattern of the sets S and T the text shown is '(S,T)'.
  std::string form = " '(";
  for (int32_t i = 1; i <= npat; ++i) {
    if (i > 1) form += ",";
    form += vx::rtrim((*ch.stnm)(vx::at1(pattern, i)));
  }
  form += ")'";
  if (form.size() > 80) return vx::interr(errmes, "E-LINE not long enough", trace);
  vxto("\\n There are no variables of the form", errmes);
  if (!vx::isE(errmes)) vxto1("%t", form, 0, errmes);
  if (!vx::isE(errmes)) vxto("\\n available for selection.", errmes);
  vx::passup(errmes, trace);
}

void chasl(vx::choice& ch, std::string_view line, int32_t pos, char command, fstr errmes) {
  constexpr std::string_view trace = "CHASL";
  int32_t found = 0, ws = 0, we = 0;
  vxgnwl(line, pos, found, ws, we, errmes);
  if (vx::passup(errmes, trace)) return;
  if (found == 0) {
    vxto("\\n No variables specified. (No change made.)", errmes);
    if (vx::passup(errmes, trace)) return;
    // The result is not needed, as there is nothing more to do in either mode; outside recovery
    // mode the error is in ERRMES.
    again("E-Unexpected input in non-recovery mode", trace, errmes);
    return;
  }
  std::vector<int32_t> argset(xmmarg, 0);
  vx::TextArr argtxt(xmmarg, 12);
  // A failed read of the next word is caught at the top of the body when FOUND is set, and by the
  // passup after the loop when it is not.
  for (; found != 0; vxgnwl(line, we + 1, found, ws, we, errmes)) {
    if (vx::passup(errmes, trace)) return;
    const std::string_view w = word_at(line, ws, we);
    const std::size_t paren = w.find('(');
    bool ok = false;
    // Only the command a knows the bracketed forms: (S,T) takes the variables with these argument
    // sets, and V(...) takes components of the one variable V. For s a bracket is just part of the
    // name looked up.
    if (command == 'a' && paren != std::string_view::npos) {
      const bool pattern = paren == 0;
      if (ch.setinfo == 0 || (!pattern && ch.subsetinfo == 0)) {
        vxto2("Cannot process '%t'.",
              pattern ? "\\n Set name and/or variable argument info is not available."
                      : "\\n Set,subset and/or variable argument info is not available.",
              w, " ", 0, 0, errmes);
        if (vx::passup(errmes, trace)) return;
      } else {
        if (!pattern && paren > 80) return vx::interr(errmes, "E-VNAME not long enough", trace);
        // The argument list, which may run over blanks up to its ")".
        const std::string_view text = line.substr(static_cast<std::size_t>(ws - 1) + paren);
        int32_t narg = 0, ok1 = 0, ok2 = 0, finished = 0, endpos = 0;
        clas("w", text, static_cast<int32_t>(ch.stnm->size()), ch.numst, *ch.stnm, pattern ? 0 : 1, xmmarg, narg,
             argset, argtxt, ok1, ok2, finished, endpos, 0, errmes);
        if (vx::passup(errmes, trace)) return;
        // After a bad argument list there is no sure place to go on from, so the rest of the line
        // is dropped. What earlier words chose stays.
        if (ok1 == 0 || ok2 == 0) {
          vxto("\\n Ignoring the rest of this input line.", errmes);
          vx::passup(errmes, trace);
          return;
        }
        if (finished == 0) return vx::interr(errmes, "E-FNDEND should be TRUE", trace);
        // Moves the end of the word to the end of its argument list, so that the next word is
        // looked for behind it. TEXT begins at position WS + PAREN of the line: with WS 3, PAREN 1
        // and ENDPOS 6 the new WE is 9.
        we = ws + static_cast<int32_t>(paren) + endpos - 1;
        if (pattern) {
          int32_t nmatch = 0;
          chsvs(ch, narg, argset, nmatch, errmes);
          if (vx::passup(errmes, trace)) return;
          // Holds even with no match, which chsvs has already told the user; the next word is
          // taken up without a call of again.
          ok = true;
        } else {
          const std::string_view name = w.substr(0, paren);
          int32_t count = 0, hit = 0, sorted = 0;
          static const vx::TextArr no_levels;
          // Turns the arguments into component numbers behind the offsets in CHLIST. COUNT says
          // how many there are, and choose_one then takes them as if they had been typed.
          clcmpa(name, narg, argset, argtxt, *ch.stnm, *ch.ssz, *ch.sttp, *ch.elad, ch.nv, *ch.vnames, ch.vnarg,
                 ch.vargsets, *ch.stel, ch.numss, *ch.ssltsn, *ch.ssbgsn, *ch.ssios, *ch.ssmpst, ch.ssmpused, *ch.ssmp,
                 ch.mmlist, "MMLIST", ch.nv, ch.chlist, count, 0, no_levels, hit, sorted, errmes);
          if (vx::isE(errmes)) return vx::interr(errmes, "E-CLCMPA error", trace);
          if (hit != 0) {
            int32_t vno = 0, notnew = 0, done = 0;
            choose_one(ch, name, 's', count, vno, notnew, done, errmes);
            if (vx::isE(errmes)) return vx::interr(errmes, "E-CHAI1V error", trace);
            // An overlap is only reported here and not refused as in chfew, since several words
            // may pick parts of the same variable.
            if (done != 0 && notnew > 0) {
              vxto2("\\n Some components of '%t' have been specified ", "more than once.",
                    interactive_vname(*ch.vnames, vno), " ", 0, 0, errmes);
              if (vx::passup(errmes, trace)) return;
            }
            ok = done != 0 && add_order(ch, vno, trace, errmes);
            if (vx::isE(errmes)) return;
          }
        }
      }
    } else {
      int32_t vno = 0, notnew = 0, done = 0, nnum = 0;
      char which = command;
      if (command == 's') {
        int32_t hit = 0, v = 0;
        // The name is looked up first so that numbers are asked for only when the variable exists.
        // An unknown name goes on to choose_one without numbers.
        gicfd(vx::rtrim(w), ch.nv, *ch.vnames, 1, ch.nv, hit, v, errmes);
        if (vx::passup(errmes, trace)) return;
        // A variable with nothing offered is refused by the one-variable
        // choice, without asking for numbers it cannot have.
        if (hit != 0 && vx::at1(ch.clcnt, v) == 0) which = 'a';
        if (hit != 0 && which == 's') {
          int32_t typed = 0;
          chgcn(interactive_vname(*ch.vnames, v), vx::at1(ch.clcnt, v), ch.descr, ch.mmlist, "MMLIST", ch.chlist, ch.nv,
                ch.llinew, nnum, typed, errmes);
          if (vx::passup(errmes, trace)) return;
          if (typed == 0) {
            vxto1(" No change made to the variable '%t'.)", interactive_vname(*ch.vnames, v), 0, errmes);
            if (vx::passup(errmes, trace)) return;
          }
          done = typed;
        } else {
          done = 1;
        }
      }
      // For a DONE is still 0 here, so the command is tested as well. For s a 0 means that no
      // numbers were read, and the choice is skipped.
      if (done != 0 || command == 'a') {
        choose_one(ch, w, which, nnum, vno, notnew, done, errmes);
        if (vx::passup(errmes, trace)) return;
        ok = done != 0 && add_order(ch, vno, trace, errmes);
        if (vx::isE(errmes)) return;
      }
    }
    // In recovery mode a refused word does not end the line; the words after it are still carried
    // out.
    if (!ok && !again("E-Unexpected input in non-recovery mode", trace, errmes)) return;
  }
  vx::passup(errmes, trace);
}

void chssl(vx::choice& ch, int32_t& quit, fstr errmes) {
  constexpr std::string_view trace = "CHSSL";
  quit = 0;
  if (ch.ordflag != 0) ch.nord = 0;
  tstlei(ch.nv, static_cast<int32_t>(ch.vnames->size()), "E 1 95", errmes);
  if (vx::passup(errmes, trace)) return;
  if (ch.llinew > 200) return vx::interr(errmes, "E-Variable LINE not long enough", trace);
  start_choice(ch, trace, errmes);
  if (vx::isE(errmes)) return;
  while (true) {
    vxto("\\n > Next command (or ? for help)", errmes);
    if (vx::passup(errmes, trace)) return;
    vx::ftext line(static_cast<std::size_t>(std::max(ch.llinew, 1)));
    vxincs(line, errmes);
    if (vx::passup(errmes, trace)) return;
    const std::string_view alone = vx::ltrim(vx::rtrim(line));
    // The letters a, s and ? fall through to the word commands below, which can take a list. The
    // others work only when alone on the line: "f x" ends as an unknown command.
    if (alone.size() == 1) {
      bool handled = true;
      switch (vx::to_lower(alone[0])) {
        case 'm': {
          int32_t nmatch = 0;
          // An empty pattern picks the macros. There is no start_choice here, so what earlier
          // commands chose is kept.
          chsvs(ch, 0, {}, nmatch, errmes);
          break;
        }
        case 'w':
          whichc(0, ch.nv, *ch.vnames, ch.ncomp, ch.clcnt, ch.cllist, ch.word, ch.llinew, errmes);
          break;
        case 'c':
          chwch(0, ch.nv, *ch.vnames, ch.ncomp, ch.chcnt, ch.chstr, ch.chstart, ch.descr, 'y', 79, errmes);
          break;
        case 'f':
          end_choice(ch, trace, errmes);
          return;
        case 'q': {
          // Quitting is confirmed only in recovery mode. The answer n leaves the switch with
          // HANDLED still true, so the next command is asked for.
          const int32_t rec = vxrec(errmes);
          if (vx::passup(errmes, trace)) return;
          if (rec != 0) {
            vxto("\\n Are you sure [y/n] ?   ", errmes);
            if (vx::passup(errmes, trace)) return;
            vx::ftext sure(1);
            ansck(sure, "yn", errmes);
            if (vx::passup(errmes, trace)) return;
            if (vx::to_lower(sure[0]) == 'n') break;
          }
          // The lists are made on quitting too, so CHLIST is not left with the offsets in it; QUIT
          // tells the caller that the choice was given up.
          end_choice(ch, trace, errmes);
          quit = 1;
          return;
        }
        default:
          handled = false;
          break;
      }
      if (vx::passup(errmes, trace)) return;
      if (handled) continue;
    }
    int32_t found = 0, ws = 0, we = 0;
    vxgnwl(line, 1, found, ws, we, errmes);
    if (vx::passup(errmes, trace)) return;
    if (found == 0) continue;
    const std::string_view w = word_at(line, ws, std::min(we, ws + 199));
    // Reading goes on right after the question mark, so "?a" and "? a" give the same page, and "?"
    // alone the general help.
    if (w[0] == '?') {
      chhlp(line, ws + 1, ch.word, ch.descr, errmes);
      if (vx::passup(errmes, trace)) return;
      continue;
    }
    // A blank stands for a word of more than one character, so "all" is not taken for a.
    const char c = w.size() == 1 ? vx::to_lower(w[0]) : ' ';
    if (c == 'a' || c == 's') {
      chasl(ch, line, we + 1, c, errmes);
      if (vx::passup(errmes, trace)) return;
      continue;
    }
    vxto("\\n This is not one of the expected commands.", errmes);
    if (vx::passup(errmes, trace)) return;
    if (!again("E - Error in non-recovery mode", trace, errmes)) return;
    vxto(" Do you want a list of the legal commands?   [Y/n]", errmes);
    if (vx::passup(errmes, trace)) return;
    vx::ftext yes(1);
    // A blank answer counts as yes, and only n skips the help.
    ansck(yes, " yn", errmes);
    if (vx::passup(errmes, trace)) return;
    if (yes[0] != 'n' && yes[0] != 'N') {
      chhlp("", 1, ch.word, ch.descr, errmes);
      if (vx::passup(errmes, trace)) return;
    }
  }
}
