/*
 * Looks through the stored Command-file statements ahead of their real readers and returns counts,
 * yes/no answers and starting sizes. A positive cmst entry is a statement still to be read, and a
 * search that finds one makes the entry negative. zgcexs and zgcsbt walk the statements by index
 * and leave the marks alone, whereas zgclos searches by keyword and has to restore what it finds.
 * zgsnz consumes its statements for good, so that what is left over can be refused.
 */
#include "command_file/driver_scans.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "command_file/solve_switches.h"
#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/vxrun.h"

namespace {

constexpr int32_t debug_counts = 81;  // debug flag: print the counts

// Bundles the arrays that describe the statements. It holds references, so a mark changed through
// it changes the caller's cmst, and it must not outlive those arrays.
struct store {
  int32_t mmcmch;
  const vx::Arr1<char>& cmch;
  int32_t mmcm;
  vx::Arr1<int32_t>& cmst;
  const vx::Arr1<int32_t>& cmen;
  int32_t ncm;

  // Limits the count to what both arrays can hold: with ncm 10 and arrays of 8 entries, loops stop
  // at 8.
  int32_t statements() const {
    return static_cast<int32_t>(std::min<int64_t>(ncm, std::min(cmst.size(), cmen.size())));
  }
  std::string_view first_word(int32_t i) const { return vx::cm_first_word(i, mmcmch, cmch, mmcm, cmst, cmen, ncm); }
  // Returns 0 when nothing matches. A hit stays marked as consumed, so calling again with the same
  // keyword moves on to the next statement, and the caller must restore the marks afterwards.
  int32_t find(std::string_view keyword) {
    int32_t i = 0;
    cmgnck(keyword, i, mmcmch, cmch, mmcm, cmst, cmen, ncm);
    return i;
  }
  // The next word of statement i from statement position pos, which then
  // moves past it.
  bool next_word(int32_t i, int32_t& pos, std::string& word, vx::fstr errmes) {
    // On an error word and pos keep their old values, and the caller adds its own name to the
    // message.
    vx::ftext w(vxcm::linelen);
    int32_t endpos = 0;
    cmgnwc(w, i, pos, endpos, 0, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
    if (vx::isE(errmes)) return false;
    word = vx::rtrim(w);
    pos = endpos;
    return true;
  }
  // Clears the consumed mark of every statement whose first word is one of
  // the words.
  void restore(std::initializer_list<std::string_view> words) {
    // Goes by first word alone and cannot tell who consumed a statement. It would also revive one
    // taken by an earlier reader, so zgclos belongs before the real reading of the shocks.
    for (int32_t i = 1; i <= statements(); ++i) {
      if (cmst(i) > 0) continue;
      const std::string_view f = first_word(i);
      for (const std::string_view w : words)
        if (iccheq(f, w)) {
          vx::cm_restore(i, cmst);
          break;
        }
    }
  }
};

// The length test comes first, so a word shorter than the head cannot match.
bool begins_with(std::string_view word, std::string_view head) {
  return word.size() >= head.size() && iccheq(word.substr(0, head.size()), head);
}

}  // namespace

void zgcexs(int32_t cmfused, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm, vx::Arr1<int32_t>& cmst,
            const vx::Arr1<int32_t>& cmen, int32_t ncm, int32_t& nexfl, int32_t& nexst, int32_t& nexss, int32_t& nexwr,
            int32_t& nexds, int32_t& nexig, int32_t& nextr, const vx::FixArr1<int32_t, 400>& debg, vx::fstr errmes) {
  // Set before the early return, so the caller gets zeros when no Command file is used.
  nexfl = nexst = nexss = nexwr = nexds = nexig = nextr = 0;
  if (!cmfused) return;
  store s{mmcmch, cmch, mmcm, cmst, cmen, ncm};
  for (int32_t i = 1; i <= s.statements(); ++i) {
    if (cmst(i) <= 0) continue;
    int32_t pos = 1;
    std::string first;
    if (!s.next_word(i, pos, first, errmes)) {
      peret("ZGCEXS");
      return;
    }
    if (first == "xfile") {
      ++nexfl;
    } else if (first == "xsubset") {
      ++nexss;
    } else if (first == "xwrite") {
      ++nexwr;
    } else if (first == "xdisplay") {
      ++nexds;
    } else if (first == "xtransfer") {
      ++nextr;
    } else if (first == "xset") {
      ++nexst;
      // The subsets that the set statement implies.
      std::string word;
      // The first telling word decides and ends the loop: one containing "=" adds 2 subsets, one
      // containing "-" adds 1, and one beginning with "union" or "intersect" adds 2. A statement
      // that reaches ";" without any of these adds none.
      while (true) {
        if (!s.next_word(i, pos, word, errmes)) {
          peret("ZGCEXS");
          return;
        }
        if (word.find('=') != std::string::npos) {
          nexss += 2;
          break;
        }
        if (word.find('-') != std::string::npos) {
          nexss += 1;
          break;
        }
        if (begins_with(word, "union") || begins_with(word, "intersect")) {
          nexss += 2;
          break;
        }
        if (word == ";") break;
      }
    }
  }
  // Implied subsets are part of the total: one "xfile" and one "xset" with "=" give 1 + 1 + 2 = 4.
  nexig = nexfl + nexst + nexss + nexwr + nexds + nextr;
  if (debg(debug_counts) == 0) return;
  vxto2(" NEXFL=%i, NEXIG=%i", "\\x", " ", " ", nexfl, nexig, errmes);
  if (vx::passup(errmes, "ZGCEXS")) return;
  vxto2(" NEXST=%i, NEXSS=%i", "\\x", " ", " ", nexst, nexss, errmes);
  if (vx::passup(errmes, "ZGCEXS")) return;
  vxto2(" NEXWR=%i, NEXDS=%i", "\\x", " ", " ", nexwr, nexds, errmes);
  if (vx::passup(errmes, "ZGCEXS")) return;
  vxto2(" NEXTR=%i", "\\x", " ", " ", nextr, 0, errmes);
  vx::passup(errmes, "ZGCEXS");
}

// Answers in stages, and a later stage runs only if the earlier ones leave something open. Without
// a closure statement it returns at once with all three results 0, even if shocks are present.
void zgclos(int32_t& closure, int32_t& shocks, int32_t& needdata, int32_t mmcmch, const vx::Arr1<char>& cmch,
            int32_t mmcm, vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, int32_t ncm, vx::fstr errmes) {
  store s{mmcmch, cmch, mmcm, cmst, cmen, ncm};
  needdata = 0;
  closure = 0;
  shocks = 0;

  // The closure.
  int32_t i = 0;
  for (const std::string_view k : {"exogenous", "endogenous", "modify", "rest", "swap", "use", "take"})
    if ((i = s.find(k)) != 0) break;
  if (i == 0) return;
  // One closure statement of any kind is enough, so a single mark has to be undone.
  vx::cm_restore(i, cmst);
  closure = 1;

  // Levels changes need data.
  for (const std::string_view k : {"final_level", "tfinal_level", "change", "achange", "tchange", "percent_change",
                                   "apercent_change", "tpercent_change"})
    if ((i = s.find(k)) != 0) {
      // A levels change settles both remaining answers, so the whole search through the shock
      // statements is skipped.
      needdata = 1;
      vx::cm_restore(i, cmst);
      shocks = 1;
      break;
    }

  if (!needdata) {
    // Rate shocks ("rate%") need data.
    while (!needdata && (i = s.find("shock")) != 0) {
      const std::string_view t = vx::cm_statement(i, 1, mmcmch, cmch, mmcm, cmst, cmen, ncm);
      // p is the 1-based position of the "%" and starts at 5 so that four characters precede it; a
      // smaller start would make p - 5 wrap around. In "shock x = rate%" the sign is at p = 15 and
      // the four characters from index 10 are "rate".
      for (std::size_t p = 5; p <= t.size(); ++p)
        if (t[p - 1] == '%' && iccheq(t.substr(p - 5, 4), "rate")) {
          needdata = 1;
          break;
        }
    }
    // The loop above consumed the "shock" statements it looked at; without this the next search
    // would miss them.
    s.restore({"shock"});

    // The shocks.
    for (const std::string_view k : {"shock", "ashock", "tshock"})
      if ((i = s.find(k)) != 0) break;
    if (i == 0) return;
    // Put back at once, so that the coefficient search below examines this statement too.
    vx::cm_restore(i, cmst);
    shocks = 1;

    // Shocks taken from a coefficient need data.
    while (!needdata) {
      // Each find consumes its statement, which is what moves the loop forward and lets it end
      // when none is left.
      for (const std::string_view k : {"shock", "ashock", "tshock"})
        if ((i = s.find(k)) != 0) break;
      if (i == 0) break;
      int32_t pos = 1;
      std::string word;
      while (true) {
        if (!s.next_word(i, pos, word, errmes)) {
          peret("ZGCLOS");
          return;
        }
        if (word == ";") break;
        if (word != "=") continue;
        // Only what follows the first "=" counts. An optional "select" is stepped over, so "=
        // coefficient" and "= select coefficient" both set needdata.
        if (!s.next_word(i, pos, word, errmes)) {
          peret("ZGCLOS");
          return;
        }
        if (iccheq(word, "select") && !s.next_word(i, pos, word, errmes)) {
          peret("ZGCLOS");
          return;
        }
        if (iccheq(word, "coefficient")) needdata = 1;
        break;
      }
    }
  }
  // Undoes the marks of the coefficient search for all three kinds of shock.
  s.restore({"shock", "ashock", "tshock"});
}

void zgcsbt(int32_t cmfused, int32_t simulation, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm,
            vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, int32_t ncm, int32_t& nsubto,
            const vx::FixArr1<int32_t, 400>& debg, vx::fstr errmes) {
  nsubto = 0;
  if (!cmfused || !simulation) return;
  store s{mmcmch, cmch, mmcm, cmst, cmen, ncm};
  // Reads first words by index and consumes nothing, so there are no marks to restore.
  for (int32_t i = 1; i <= s.statements(); ++i)
    if (cmst(i) > 0 && s.first_word(i) == "subtotal") ++nsubto;
  if (debg(debug_counts) == 0) return;
  vxto1(" NSUBTO=%i", " ", nsubto, errmes);
  vx::passup(errmes, "ZGCSBT");
}

void zgsnz(std::string_view caller, int32_t ma48, int32_t& mmnz, int32_t& mmnz1, int32_t& mmnz2, int32_t mmcmch,
           const vx::Arr1<char>& cmch, int32_t mmcm, vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen,
           int32_t ncm, vx::fstr errmes) {
  // "zg" and "kx" also accept MMNZ2. For "bq" that statement is not read, so it is left for the
  // check at the end, which refuses it.
  const bool zgkx = vx::same(caller, "zg") || vx::same(caller, "kx");
  if (!zgkx && !vx::same(caller, "bq")) {
    vx::interr(errmes, "E-Unexpected CALLER: " + std::string(caller), "ZGSNZ");
    return;
  }
  mmnz = mmnz1 = mmnz2 = -1;
  const int32_t cmfused = vxcmdf(errmes);
  if (vx::passup(errmes, "ZGSNZ")) return;
  if (!cmfused) return;

  // The three sizes.
  vx::ftext text(vxcm::linelen);
  float real = 0.0f;
  int32_t gave2 = 0, gave1 = 0, gave = 0, v = -1;
  if (zgkx) {
    cmpsc("start with MMNZ2 =", "i", 5, gave2, text, mmnz2, real, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
    if (vx::passup(errmes, "ZGSNZ")) return;
  }
  cmpsc("start with MMNZ1 =", "i", 5, gave1, text, mmnz1, real, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (vx::passup(errmes, "ZGSNZ")) return;
  cmpsc("start with MMNZ =", "i", 5, gave, text, v, real, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (vx::passup(errmes, "ZGSNZ")) return;

  if (gave) {
    // MMNZ also serves as a lower bound for MMNZ1: 100 alone gives 100 for both, while 100 with
    // MMNZ1 = 300 leaves 300 in place.
    mmnz = v;
    mmnz1 = std::max(mmnz1, v);
  }
  // A missing MMNZ2 is derived from the others: from MMNZ if ma48 is set and MMNZ was given,
  // otherwise from MMNZ1.
  if ((gave || gave1) && !gave2) mmnz2 = ma48 && gave ? mmnz : mmnz1;
  bool report = gave || gave1 || gave2;
  if (report && zg48or::st.zg48or) {
    if (gave2) {
      vxto1("\\n(Ignoring \"start with mmnz2\" statement since %t.)", "are using original MA48 routines", 0, errmes);
      if (vx::passup(errmes, "ZGSNZ")) return;
    }
    // Replaces any MMNZ2 that was given. If it was the only size, the result is max(-1, -1) = -1
    // and the report is dropped.
    mmnz2 = std::max(mmnz, mmnz1);
    // With the MMNZ2 statement ignored, nothing may be left to report.
    report = mmnz2 >= 0;
  }
  if (report) {
    // Two of the sizes are made equal, and ma48 decides which. MMNZ = 100 and MMNZ1 = 300 become
    // 300, 300, 100 with ma48 set and 100, 300, 300 without it.
    if (ma48)
      mmnz = mmnz1 = std::max(mmnz, mmnz1);
    else
      mmnz1 = mmnz2 = std::max(mmnz1, mmnz2);
    if (!zgkx) {
      vxto2("\\n (Starting with MMNZ=%i, MMNZ1=%i.)", "\\x", " ", " ", mmnz, mmnz1, errmes);
    } else {
      // The message call has room for two integers, so the third size is passed as text.
      vx::ftext digits(10);
      int32_t n = 0;
      vxpitc(mmnz2, digits, n, errmes);
      if (vx::passup(errmes, "ZGSNZ")) return;
      vxto2(zgmemwf::st.nzshm ? "\\n (Will start with MMNZ=%i, MMNZ1=%i, MMNZ2=%t.)"
                              : "\\n (Starting with MMNZ=%i, MMNZ1=%i, MMNZ2=%t.)",
            "\\x", digits, " ", mmnz, mmnz1, errmes);
    }
    if (vx::passup(errmes, "ZGSNZ")) return;
  }

  // Any other "start with" statement.
  int32_t i = 0;
  // Must follow the reads above: they consumed the statements they accept, so a hit here is one
  // that none of them took.
  cmgnck("start with", i, mmcmch, cmch, mmcm, cmst, cmen, ncm);
  if (i == 0) return;
  // The search has just made cmst(i) negative, so abs recovers the position where the statement
  // starts.
  cmsep("sm", i, std::abs(cmst(i)) + 1, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (vx::passup(errmes, "ZGSNZ")) return;
  vxto("\\n Unexpected statement.", errmes);
  if (vx::passup(errmes, "ZGSNZ")) return;
  vx::fail(errmes, "E-Unexpected \"start with\" statement", "ZGSNZ");
}
