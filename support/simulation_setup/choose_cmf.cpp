/*
 * Turns the Command-file statements of one role into a choice of components. cmchss finds the
 * statements by keyword, and cmchss_items sends % words, set patterns, variables with arguments
 * and plain variables down separate paths. These mark components in the status string chstr and
 * the counts chcnt; the list chlist is built from the string after the last item and holds no
 * result before that. Word positions count from 1 within a statement, and the readers hand back
 * the position where the next one goes on. A false return from a helper means that ERRMES is set
 * and the call must stop.
 */
#include "simulation_setup/choose_cmf.h"

#include <algorithm>
#include <string>
#include <vector>

#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "header_arrays/matrices_read.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "simulation_setup/choose_one.h"
#include "simulation_setup/component_specs.h"
#include "simulation_setup/components.h"
#include "simulation_setup/list_parsers.h"

using vx::fstr;

namespace vx {
// The sizes and the statement count are copied while the arrays are pointed to, so a store taken
// before vxcm is refilled keeps the old numbers. Take a fresh one after such a change.
cm_store vxcm_store() {
  auto& c = vxcm::st;
  return {c.mmcmch, &c.cmch, c.mmcm, &c.cmst, &c.cmen, c.ncm};
}
}  // namespace vx

namespace {

constexpr int32_t maxarg = 7;  // arguments of a set pattern or a variable

// One word of a statement.
struct word {
  std::string text;   // the word
  int32_t start = 0;  // its statement position
  int32_t after = 0;  // the statement position just after it
};

// The first word of statement STMT at or after statement position POS.
bool next_word(const vx::cm_store& cm, int32_t stmt, int32_t pos, word& w, std::string_view trace, fstr errmes) {
  vx::ftext buf(512);
  cmgnwc(buf, stmt, pos, w.after, 0, cm.mmcmch, *cm.cmch, cm.mmcm, *cm.cmst, *cm.cmen, cm.ncm, errmes);
  if (vx::passup(errmes, trace)) return false;
  w.text = vx::rtrim(buf.view());
  // Relies on cmgnwc leaving AFTER directly behind the word: "%foo" with AFTER 40 starts at 40 - 4
  // = 36.
  w.start = w.after - static_cast<int32_t>(w.text.size());
  return true;
}

// Shows statement STMT with a marker under statement position POS.
bool marker(const vx::cm_store& cm, int32_t stmt, int32_t pos, std::string_view trace, fstr errmes) {
  // Both positions count from 1, so position 36 of a statement stored from 101 on is 101 + 36 - 1
  // = 136. The sign of the stored start is dropped to give a store position, and a POS below 1
  // marks the first character.
  const int32_t at = std::abs((*cm.cmst)(stmt)) + std::max(pos, 1) - 1;
  cmsep("sm", stmt, at, cm.mmcmch, *cm.cmch, cm.mmcm, *cm.cmst, *cm.cmen, cm.ncm, errmes);
  return !vx::passup(errmes, trace);
}

// A variable's name in the messages.
std::string_view cmf_vname(const vx::TextArr& vnames, int32_t v) {
  // A number outside the table and an empty name both give one blank, so the messages receive a
  // text that is not empty.
  if (v < 1 || v > vnames.size()) return " ";
  const std::string_view n = vx::rtrim(vnames(v));
  return n.empty() ? std::string_view(" ") : n;
}

// Letter case is ignored but the lengths must agree, so an abbreviation does not match: "al" is
// not "all".
bool iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (vx::to_lower(a[i]) != vx::to_lower(b[i])) return false;
  return true;
}

}  // namespace

// Cuts off what stands before the "(" and feeds the rest to clas word by word until clas reports
// the list finished. For x(REG, "food") the first call gets (REG, with action "s" and the second
// gets "food") with action "c". NARG, ARGSET and ARGTXT build up over these calls, so they are
// complete only after a return without an error.
void cmgas(int32_t stmt, int32_t pos, int32_t& endpos, int32_t setdim, int32_t numst, const vx::TextArr& setnames,
           int32_t elemok, int32_t maxargs, int32_t& narg, std::span<int32_t> argset, vx::TextArr& argtxt,
           const vx::cm_store& cm, fstr errmes) {
  constexpr std::string_view trace = "CMGAS";
  word w;
  if (!next_word(cm, stmt, pos, w, trace, errmes)) return;
  // What a word holds beyond 80 characters is dropped, so a "(" further on counts as missing.
  std::string text = w.text.substr(0, 80);
  const std::size_t paren = text.find('(');
  if (paren == std::string::npos) return vx::interr(errmes, "E-no (", trace);
  text.erase(0, paren);
  std::string_view action = "s";
  int32_t ok1 = 1, ok2 = 1;  // kept by clas over the words of one list
  while (true) {
    int32_t finished = 0, end = 0;
    clas(action, text, setdim, numst, setnames, elemok, maxargs, narg, argset, argtxt, ok1, ok2, finished, end, 0,
         errmes);
    if (vx::passup(errmes, trace)) return;
    if (ok1 == 0 || ok2 == 0) return vx::fail(errmes, "E-Error reading set arguments", trace);
    if (finished != 0) {
      endpos = w.after;
      return;
    }
    if (!next_word(cm, stmt, w.after, w, trace, errmes)) return;
    text = w.text.substr(0, 80);
    action = "c";
  }
}

// The name is looked up in VNAMES first and, with USELEVELS, in LEVNAMES when that finds nothing.
// Both tables give the same kind of variable number V, which selects the component count handed to
// clcmp2. An unknown name is marked in the statement before the error is set.
void cmgvcl(int32_t stmt, int32_t pos, int32_t& endpos, fstr name, char& which, int32_t nv, const vx::TextArr& vnames,
            std::span<const int32_t> ncomp, int32_t uselevels, const vx::TextArr& levnames, int32_t limit,
            std::string_view limname, std::span<int32_t> nums, int32_t& nnum, int32_t& sorted, const vx::cm_store& cm,
            fstr errmes) {
  constexpr std::string_view trace = "CMGVCL";
  nnum = 0;
  which = 'a';
  word w;
  if (!next_word(cm, stmt, pos, w, trace, errmes)) return;
  name.set(w.text);
  int32_t found = 0, v = 0;
  gicfd(w.text, nv, vnames, 1, nv, found, v, errmes);
  if (found == 0 && uselevels != 0) gicfd(w.text, nv, levnames, 1, nv, found, v, errmes);
  if (vx::passup(errmes, trace)) return;
  if (found == 0) {
    if (!marker(cm, stmt, w.start, trace, errmes)) return;
    vxto1(
        uselevels != 0 ? " '%t' is not one of the variables (linear or levels)." : " '%t' is not one of the variables.",
        w.text, 0, errmes);
    if (vx::passup(errmes, trace)) return;
    return vx::fail(errmes, "E-Unknown variable", trace);
  }

  // The component numbers, as many words as they take; the word that ends
  // them is the next item.
  int32_t from = w.after;
  if (!next_word(cm, stmt, from, w, trace, errmes)) return;
  // A word without a leading digit is the next item or the end word. ENDPOS stays just after the
  // name, so the caller reads that word again.
  if (w.text.empty() || !vx::is_digit(w.text[0])) {
    endpos = from;
    return;
  }
  which = 's';
  std::string_view action = "s";
  while (true) {
    int32_t ok = 0, finished = 0, end = 0;
    clcmp2(action, std::string_view(w.text).substr(0, 256), 1, cmf_vname(vnames, v), vx::at1(ncomp, v), limit, limname,
           nums, 0, 0, nnum, ok, sorted, finished, end, 1, 0, 0, errmes);
    if (vx::passup(errmes, trace)) return;
    if (ok == 0) return vx::fail(errmes, "E- can not find components.", trace);
    if (finished != 0) {
      // FROM still lies before the word that ended the numbers. In "z 3 - 5, 7 p" the word p ends
      // them, FROM is just after the 7, and the caller reads p again as a new variable.
      endpos = from;
      return;
    }
    from = w.after;
    if (!next_word(cm, stmt, from, w, trace, errmes)) return;
    action = "c";
  }
}

namespace {

constexpr std::string_view cmchss_trace = "CMCHSS";

// What a set or subset table of the choice gives when it is not there.
const vx::TextArr& texts_or_none(const vx::TextArr* t) {
  // Static because a reference to it is returned and must outlive the call.
  static const vx::TextArr none;
  return t ? *t : none;
}
const vx::Arr1<int32_t>& numbers_or_none(const vx::Arr1<int32_t>* t) {
  static const vx::Arr1<int32_t> none;
  return t ? *t : none;
}

// One call of cmchss: the choice, the store and what its items need.
struct cmf_choice {
  vx::choice& ch;
  const vx::cm_store& cm;
  std::string_view role;  // the role text of the messages
  int32_t nctot = 0;      // the components of all variables
  int32_t uselevels = 0;
  const vx::TextArr& levnames;
  int32_t mmcomp = 0;
  std::span<int32_t> nums;
  // Both tables are sized by maxarg, the limit that cmgas hands to clas, so a change of the limit
  // must go through that constant.
  std::vector<int32_t> argset = std::vector<int32_t>(maxarg, 0);
  vx::TextArr argtxt = vx::TextArr(maxarg, 12);
};

// The chosen list from the chosen string.
bool cmchss_rebuild(vx::choice& ch, fstr errmes) {
  // Turns the 'y' marks of the status string into chcnt, chlist and chtot. It must come after the
  // last item, because cmchss_arguments uses chlist as work space on the way.
  ssctl('y', ch.chstart, ch.chstr, ch.nv, ch.ncomp, 0, ch.chcnt, ch.mmlist, "MMLIST", 0, ch.chlist, ch.chtot, errmes);
  return !vx::passup(errmes, cmchss_trace);
}

// Without a statement: the default DEFLT.
bool cmchss_default(vx::choice& ch, char deflt, std::string_view key, std::span<const int32_t> dfcount, int32_t dftot,
                    std::span<const int32_t> dflist, fstr errmes) {
  // Counts and list are set directly and the status string is left alone, unlike on the path with
  // statements.
  switch (deflt) {
    case 'a':
      eqptr(ch.nv, ch.clcnt, ch.cltot, ch.cllist, ch.chcnt, ch.chtot, ch.chlist);
      break;
    case 'n':
      zroptr(ch.nv, ch.chcnt, ch.chtot);
      break;
    case 'd':
      eqptr(ch.nv, dfcount, dftot, dflist, ch.chcnt, ch.chtot, ch.chlist);
      break;
    case '?':
      vxto1("\\n The %t variables have not been specified.", key, 0, errmes);
      if (!vx::passup(errmes, cmchss_trace)) vx::fail(errmes, "E-set not specified", cmchss_trace);
      break;
    default:
      vx::interr(errmes, "E-Unexpected DEFLT", cmchss_trace);
      break;
  }
  return !vx::isE(errmes);
}

// Chooses components of NAME through cai1v2, refusing components chosen
// already.
bool cmchss_choose(cmf_choice& c, int32_t istat, const word& at, std::string_view name, char which, int32_t noff,
                   int32_t nnum, std::span<const int32_t> list, std::string_view notnew_message, fstr errmes) {
  vx::choice& ch = c.ch;
  int32_t vno = 0, nnew = 0, notnew = 0, ok = 0;
  // The first nv entries of chlist go in as an argument of their own, so component numbers passed
  // in chlist must lie behind them. NOFF tells how many entries of LIST to pass over: 0 for nums,
  // nv for chlist.
  cai1v2(ch.nv, ch.ncomp, *ch.vnames, ch.chlist.first(static_cast<std::size_t>(ch.nv)), ch.word, c.role, ch.clstart - 1,
         ch.clstr, ch.chstart - 1, ch.chstr, name, which, 'y', '?', vno, noff, nnum, list, 1, 'y', ch.clcnt, ch.chcnt,
         80, nnew, notnew, c.uselevels, c.levnames, ch.vnarg, ch.vargsets, ch.setinfo, texts_or_none(ch.stelst),
         numbers_or_none(ch.ssz), numbers_or_none(ch.elad), texts_or_none(ch.stel), 1, istat,
         std::abs((*c.cm.cmst)(istat)) + at.start - 1, ok, errmes);
  if (vx::isE(errmes) || ok == 0) {
    vx::interr(errmes, "E-CHAI1V error", cmchss_trace);
    return false;
  }
  // NOTNEW counts the components asked for that were chosen before. One is enough to refuse the
  // item, also across statements: "p" followed by a statement with "p 1" fails.
  if (notnew == 0) return true;
  if (!marker(c.cm, istat, at.start, cmchss_trace, errmes)) return false;
  vxto2("\\n Some components of '%t' have been specified ", "more than once.", cmf_vname(*ch.vnames, vno), " ", 0, 0,
        errmes);
  if (vx::passup(errmes, cmchss_trace)) return false;
  vx::fail(errmes, notnew_message, cmchss_trace);
  return false;
}

// A word W beginning with "%": all, none, or the macros.
bool cmchss_percent(cmf_choice& c, int32_t istat, const word& w, fstr errmes) {
  vx::choice& ch = c.ch;
  const std::string_view what = std::string_view(w.text).substr(1);
  // The longest known word, "scalar", has 6 letters. A "%" alone and longer words go straight to
  // the error.
  const bool known = !what.empty() && what.size() <= 6;
  if (known && iequal(what, "all")) {
    // Replaces what was chosen so far instead of adding to it, so "p %all" passes while "%all p"
    // is refused as a duplicate. Counts and status string must change together, since later items
    // are given both.
    for (int32_t v = 1; v <= ch.nv; ++v) vx::at1(ch.chcnt, v) = vx::at1(ch.clcnt, v);
    // One character for each component of the whole group, offered or not. K starts at 0 because
    // clstart and chstart are themselves the positions of the first character.
    for (int32_t k = 0; k < c.nctot; ++k) ch.chstr.at1(ch.chstart + k) = ch.clstr.at1(ch.clstart + k);
  } else if (known && iequal(what, "none")) {
    // Earlier items are forgotten too: "p q %none m" ends with m alone.
    for (int32_t v = 1; v <= ch.nv; ++v) vx::at1(ch.chcnt, v) = 0;
    for (int32_t k = 0; k < c.nctot; ++k) ch.chstr.at1(ch.chstart + k) = 'n';
  } else if (known && (iequal(what, "macro") || iequal(what, "scalar"))) {
    int32_t nmatch = 0;
    // Called with no set arguments, chsvs picks the macros. NMATCH stays 0 when none is on offer,
    // which is refused below.
    chsvs(ch, 0, {}, nmatch, errmes);
    if (vx::passup(errmes, cmchss_trace)) return false;
    if (nmatch == 0) {
      vx::fail(errmes, "E-No macros chosen", cmchss_trace);
      return false;
    }
  } else {
    if (!marker(c.cm, istat, w.start, cmchss_trace, errmes)) return false;
    vxto1("\\n Unknown \\% command '%t',.", w.text, 0, errmes);
    if (vx::passup(errmes, cmchss_trace)) return false;
    vx::fail(errmes, "E-Unknown % command", cmchss_trace);
    return false;
  }
  return true;
}

// A word W holding "(" at PAREN: a pattern of sets when it begins with it,
// else a variable with arguments.  POS receives the position after the
// argument list.
bool cmchss_arguments(cmf_choice& c, int32_t istat, const word& w, std::size_t paren, int32_t& pos, fstr errmes) {
  vx::choice& ch = c.ch;
  const std::string_view t = w.text;
  // What stands before the bracket is the variable's name: "(REG,COM)" has PAREN 0 and is a
  // pattern, "x(REG,COM)" has PAREN 1 and names x.
  const bool pattern = paren == 0;
  // The tables that a pattern and an argument list need.
  const bool sets = ch.setinfo != 0 && ch.stnm && ch.ssz && ch.elad && ch.stelst && ch.stel;
  // A pattern can do without these tables, a named variable cannot. The test must stay ahead of
  // the clcmpa call, which dereferences these pointers.
  const bool subsets = ch.subsetinfo != 0 && ch.sttp && ch.ssltsn && ch.ssbgsn && ch.ssios && ch.ssmpst && ch.ssmp;
  if (!sets || (!pattern && !subsets)) {
    if (!marker(c.cm, istat, w.start, cmchss_trace, errmes)) return false;
    vxto2("Cannot process '%t'.",
          pattern ? "\\n Set name and/or variable argument info is not available."
                  : "\\n Set,subset and/or variable argument info is not available.",
          t, " ", 0, 0, errmes);
    if (vx::passup(errmes, cmchss_trace)) return false;
    vx::fail(errmes, "E-Set or variable info not available", cmchss_trace);
    return false;
  }
  const vx::TextArr& stnm = texts_or_none(ch.stnm);
  int32_t narg = 0;
  // Starts again at the word itself, since cmgas cuts off the name. POS moves past the whole list,
  // which may reach over several words. Element names are accepted after a variable name but not
  // in a pattern.
  cmgas(istat, w.start, pos, static_cast<int32_t>(stnm.size()), ch.numst, stnm, pattern ? 0 : 1, maxarg, narg, c.argset,
        c.argtxt, c.cm, errmes);
  if (vx::passup(errmes, cmchss_trace)) return false;
  if (pattern) {
    int32_t nmatch = 0;
    chsvs(ch, narg, c.argset, nmatch, errmes);
    if (vx::passup(errmes, cmchss_trace)) return false;
    if (nmatch != 0) return true;
    vx::fail(errmes, "E-None chosen from set specification", cmchss_trace);
    return false;
  }
  const std::string name(t.substr(0, paren));
  int32_t count = 0, found = 0, sorted = 0;
  // The matching component numbers go into chlist behind its first nv entries: with 7 variables,
  // two matches land in entries 8 and 9. The call of cmchss_choose below must pass the same
  // offset.
  clcmpa(name, narg, c.argset, c.argtxt, stnm, numbers_or_none(ch.ssz), *ch.sttp, numbers_or_none(ch.elad), ch.nv,
         *ch.vnames, ch.vnarg, ch.vargsets, texts_or_none(ch.stel), ch.numss, *ch.ssltsn, *ch.ssbgsn, *ch.ssios,
         *ch.ssmpst, ch.ssmpused, *ch.ssmp, ch.mmlist, "MMLIST", ch.nv, ch.chlist, count, c.uselevels, c.levnames,
         found, sorted, errmes);
  if (vx::isE(errmes) || found == 0) {
    vx::interr(errmes, "E-CLCMPA error", cmchss_trace);
    return false;
  }
  return cmchss_choose(c, istat, w, name, 's', ch.nv, count, ch.chlist, "E-NOTNEW > 0 after CLCMPA called.", errmes);
}

// The items of statement ISTAT, past its NKEYWORDS keyword words, up to the
// word ENDWORD, which W receives.
bool cmchss_items(cmf_choice& c, int32_t istat, int32_t nkeywords, std::string_view endword, word& w, fstr errmes) {
  vx::choice& ch = c.ch;
  int32_t pos = 1;
  // The keyword's words are stepped over by count and not compared, since cmgnck has matched them
  // already.
  for (int32_t k = 1; k <= nkeywords; ++k) {
    if (!next_word(c.cm, istat, pos, w, cmchss_trace, errmes)) return false;
    pos = w.after;
  }
  while (true) {
    if (!next_word(c.cm, istat, pos, w, cmchss_trace, errmes)) return false;
    const std::string_view t = w.text;
    // The end word must stand as a word by itself. W is left on it, because cmchss_description
    // finds its text from there.
    if (t == endword) return true;
    // Enough for an item of one word; cmchss_arguments and cmgvcl move POS on when the item takes
    // more.
    pos = w.after;
    if (t[0] == '%') {
      if (!cmchss_percent(c, istat, w, errmes)) return false;
      continue;
    }
    const std::size_t paren = t.find('(');
    if (paren != std::string_view::npos) {
      if (!cmchss_arguments(c, istat, w, paren, pos, errmes)) return false;
      continue;
    }
    vx::ftext name(256);
    char which = 'a';
    int32_t nnum = 0, sorted = 0;
    // Gets the word's start and not POS, because cmgvcl reads the name again itself.
    cmgvcl(istat, w.start, pos, name, which, ch.nv, *ch.vnames, ch.ncomp, c.uselevels, c.levnames, c.mmcomp, "MMCOMP",
           c.nums, nnum, sorted, c.cm, errmes);
    if (vx::passup(errmes, cmchss_trace)) return false;
    if (!cmchss_choose(c, istat, w, vx::rtrim(name.view()), which, 0, nnum, c.nums, "E-NOTNEW > 0 after CHAI1V called.",
                       errmes))
      return false;
  }
}

// A subtotal's description, after the "=" that W is and its blank, up to
// the blank before the final ";".
bool cmchss_description(const vx::cm_store& cm, int32_t istat, const word& w, fstr descr, fstr errmes) {
  const std::string_view stmt = vx::cm_statement(istat, 1, cm.mmcmch, *cm.cmch, cm.mmcm, *cm.cmst, *cm.cmen, cm.ncm);
  std::string_view text;
  // A position counted from 1 used as an index from 0, which skips the blank. In "subtotal p =
  // Price effects ;" the "=" is at 12, w.after is 13, and index 13 is the P.
  const auto from = static_cast<std::size_t>(w.after);  // just after the blank
  // The length leaves out the final ";": here 28 - 1 - 13 = 14 characters, of which rtrim drops
  // the last blank. The test on FROM keeps the unsigned subtraction from wrapping.
  if (!stmt.empty() && from < stmt.size()) text = vx::rtrim(stmt.substr(from, stmt.size() - 1 - from));
  if (text.size() > descr.size()) {
    if (!marker(cm, istat, w.after + 1, cmchss_trace, errmes)) return false;
    vxto("\\n Subtotal description is too long.", errmes);
    if (!vx::isE(errmes))
      vxto1("\\n  (Subtotal descriptions cannot exceed %i characters.)", " ", static_cast<int32_t>(descr.size()),
            errmes);
    if (vx::passup(errmes, cmchss_trace)) return false;
    vx::fail(errmes, "E-Subtotal too long", cmchss_trace);
    return false;
  }
  descr.set(text);
  vxto1(" (Subtotal description is\\b '%s'.)", descr.view(), 0, errmes);
  return !vx::passup(errmes, cmchss_trace);
}

}  // namespace

// Works through the statements that cmgnck still finds, and their items add up to one choice.
// Statement number 0 ends the loop: the default applies if nothing was read, otherwise the list is
// rebuilt, so a statement with "%none" gives an empty choice even with DEFLT 'a'. A subtotal
// leaves the loop after one statement. An error on the way returns before ch.total is set.
void cmchss(vx::choice& ch, std::string_view keyword, char deflt, std::span<const int32_t> dfcount, int32_t dftot,
            std::span<const int32_t> dflist, int32_t uselevels, const vx::TextArr& levnames, int32_t mmcomp,
            std::span<int32_t> nums, const vx::cm_store& cm, fstr descr, fstr errmes) {
  const std::string_view key = vx::rtrim(keyword);
  const bool subtotal = iequal(key, "subtotal");
  cmf_choice c{.ch = ch,
               .cm = cm,
               .role = subtotal ? std::string_view("summed over") : key,
               .uselevels = uselevels,
               .levnames = levnames,
               .mmcomp = mmcomp,
               .nums = nums};
  for (int32_t v = 1; v <= ch.nv; ++v) c.nctot += vx::at1(ch.ncomp, v);
  ch.descr = c.role;
  const std::string_view endword = subtotal ? "=" : ";";
  // Counts on single blanks between the words: "cumulatively-retained endogenous" has one blank,
  // so 2 words are stepped over.
  const auto nkeywords = static_cast<int32_t>(std::count(key.begin(), key.end(), ' ')) + 1;

  // The statements of the keyword, one when it is a subtotal's.
  bool started = false;
  while (true) {
    int32_t istat = 0;
    cmgnck(key, istat, cm.mmcmch, *cm.cmch, cm.mmcm, *cm.cmst, *cm.cmen, cm.ncm);
    if (istat == 0) {
      const bool ok =
          started ? cmchss_rebuild(ch, errmes) : cmchss_default(ch, deflt, key, dfcount, dftot, dflist, errmes);
      if (!ok) return;
      break;
    }
    if (!started) {
      // Done once, ahead of the first statement, because it clears the choice; a repeat would lose
      // the items of the statements before.
      start_choice(ch, cmchss_trace, errmes);
      if (vx::isE(errmes)) return;
      started = true;
    }
    word w;
    if (!cmchss_items(c, istat, nkeywords, endword, w, errmes)) return;
    if (!subtotal) continue;
    if (!cmchss_description(cm, istat, w, descr, errmes) || !cmchss_rebuild(ch, errmes)) return;
    break;
  }

  int32_t total = 0;
  // Summed from chcnt, which both the default and the rebuild fill: counts 2, 2, 1, 6, 24, 4, 0
  // give 39.
  inttot(ch.nv, ch.nv, ch.chcnt, total, errmes);
  if (vx::passup(errmes, cmchss_trace)) return;
  ch.total = total;
  vxto2("\\n  Total number (of components) chosen to", "\\n   be %t is %i.\\n", c.role, " ", total, 0, errmes);
  vx::passup(errmes, cmchss_trace);
}
