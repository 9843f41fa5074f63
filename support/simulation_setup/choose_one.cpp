/*
 * Adds all or listed components of one named variable to a role's choice string, in two stages.
 * First the variable is looked up, and unknown names, empty classes and bad numbers are refused
 * before a letter changes, so a refusal leaves the string and the counts as they were. Then a
 * temporary mark replaces each chosen letter, and the report scans for the marks, prints the
 * numbers and writes the final letters. The mark must therefore not be a letter that unchosen
 * components carry. Errors travel back through errmes, tested after the calls, and ok becomes 1
 * only as the last step.
 */
#include "simulation_setup/choose_one.h"

#include <algorithm>
#include <string>

#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "model_tables/pass_state.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/vxrun.h"
#include "simulation_setup/choose_interactive.h"
#include "simulation_setup/components.h"

using vx::fstr;

namespace {

constexpr std::string_view cai1v2_name = "CAI1V2";

// A text shorter than head gives false, since substr stops at the end of the text and the lengths
// then differ.
bool begins(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// The letter that a marked component ends with: outside shock mode FINAL;
// in shock mode N for a newly shocked one (MARK), A or T for one that was
// chosen before ('+').  Anything else is an internal error.
bool final_letter(char& letter, bool shock, char final, char mark, std::string_view code, fstr errmes) {
  if (!shock) {
    letter = final;
  } else if (letter == mark) {
    letter = 'N';
  } else if (letter == '+') {
    // Capitals set this call's letters apart from neighbours it left alone: nyatnn with 1 and 2
    // chosen and final t ends as NTatnn.
    letter = vx::to_upper(final);
  } else {
    vx::interr(errmes, std::string("E-Unexpected SUBSET case ") + std::string(code), cai1v2_name);
    return false;
  }
  return true;
}

// The variable that cai1v2 chooses from, and where its statement is.
struct cai1v2_var {
  int32_t v = 0, nc = 0;                     // its number and its components
  std::string name;                          // its name in the messages, 15 characters
  int64_t clbase = 0;                        // its place in the class string, less one
  int64_t chbase = 0;                        // its place in the choice string, less one
  int32_t classon = 0;                       // the class restricts the choice
  char cllet = ' ';                          // the class letter
  std::string_view clstr;                    // the class string
  int32_t point = 0, stmt = 0, wordpos = 0;  // the statement to point at
  // With classon 0 the class string is not read at all. Otherwise c must lie in 1..nc, or the
  // letter read belongs to another variable.
  bool in_class(int32_t c) const { return classon == 0 || vx::at1(clstr, clbase + c) == cllet; }
};

// A refusal: the statement pointed at first (with its name line after the
// MESSAGES), then asking again or failing.
template <class F>
void cai1v2_refuse(const cai1v2_var& var, F&& messages, fstr errmes) {
  // An empty name means that the variable was not found, so an unknown name is refused without
  // showing the statement or the closing "No change made" line.
  const bool pointing = var.point != 0 && !var.name.empty() && vxcmdf(errmes) != 0;
  if (pointing) {
    const auto& c = vxcm::st;
    cmsep("sm", var.stmt, var.wordpos, c.mmcmch, c.cmch, c.mmcm, c.cmst, c.cmen, c.ncm, errmes);
    if (vx::passup(errmes, cai1v2_name)) return;
  }
  messages();
  if (vx::passup(errmes, cai1v2_name)) return;
  if (pointing) {
    vxto1(" (No change made to components of '%t'.)", var.name, 0, errmes);
    if (vx::passup(errmes, cai1v2_name)) return;
  }
  // With recovery on, errmes stays blank, and the caller learns of the refusal only from ok, which
  // is still 0.
  if (vxrec(errmes) != 0) return;
  vx::fail(errmes, "E-Unexpected input in non-recovery mode", cai1v2_name);
}

// What names a component by its arguments in the messages.
struct cai1v2_sets {
  int32_t setinfo = 0, nv = 0;
  const vx::TextArr& vnames;
  std::span<const int32_t> vnarg, vargsets;
  const vx::TextArr& stelst;
  const vx::Arr1<int32_t>& ssz;
  const vx::Arr1<int32_t>& elad;
  const vx::TextArr& stel;
};

// Refuses listed numbers NUMS(NOFF+1..NOFF+NNUM) out of range or outside
// the class CLSS; true when every one may be chosen.
bool cai1v2_listed(const cai1v2_var& var, int32_t noff, int32_t nnum, std::span<const int32_t> nums,
                   std::string_view clss, std::string_view roletext, const cai1v2_sets& sets, fstr errmes) {
  const int32_t nc = var.nc;
  if (nnum > nc) {
    cai1v2_refuse(
        var,
        [&] {
          vxto1("\\n The number of components nominated (%i) %s", "is out of range.", nnum, errmes);
          if (!vx::isE(errmes)) vxto1(" Variable '%t' only has %i components. ", var.name, nc, errmes);
        },
        errmes);
    return false;
  }
  for (int32_t i = 1; i <= nnum; ++i) {
    const int32_t k = vx::at1(nums, int64_t{noff} + i);
    // This test has to come before in_class. For a variable at offset 2, number 0 would read place
    // 2, the last component of the variable before it.
    if (k < 1 || k > nc) {
      cai1v2_refuse(
          var,
          [&] {
            vxto1("\\n Component number %i chosen is out of range.", " ", k, errmes);
            if (!vx::isE(errmes)) vxto1(" Variable '%t' only has %i components. ", var.name, nc, errmes);
          },
          errmes);
      return false;
    }
    if (var.in_class(k)) continue;
    if (sets.setinfo != 0) {
      // The text replaces the bare number in the message, as in x("eu","food"), and only its first
      // tlen characters are used.
      vx::ftext text(256);
      int32_t tlen = 0;
      vxcta2(var.v, k, sets.nv, sets.vnames, sets.vnarg, sets.vargsets, sets.stelst, sets.ssz, sets.elad, sets.stel,
             ",", 1, text, tlen, errmes);
      if (vx::passup(errmes, cai1v2_name)) return false;
      cai1v2_refuse(
          var,
          [&] {
            vxto2("\\n %t [this is component number %i]", " is not\\b %t", text.view().substr(0, std::size_t(tlen)),
                  vx::rtrim(clss), k, 0, errmes);
            if (!vx::isE(errmes)) vxto1("  and so it cannot be chosen to be %t.", roletext, 0, errmes);
          },
          errmes);
      return false;
    }
    cai1v2_refuse(
        var,
        [&] {
          vxto2("\\n Component number %i of variable '%t'", " is not\\b %t", var.name, vx::rtrim(clss), k, 0, errmes);
          if (!vx::isE(errmes)) vxto1("  and so it cannot be chosen to be %t.", roletext, 0, errmes);
        },
        errmes);
    return false;
  }
  return true;
}

// Reports the TAKEN components marked in CHSTR and gives them their final
// letters.
bool cai1v2_report(const cai1v2_var& var, fstr chstr, bool shock, char final, char mark, std::string_view roletext,
                   int32_t taken, int32_t line, fstr errmes) {
  const int32_t nc = var.nc;
  // When every component was taken there are no marks to search for: all nc letters are rewritten
  // and no numbers are listed. A variable with no components also comes this way, and its loop
  // does nothing.
  if (taken == nc) {
    vxto2(" (All components of '%t' chosen to be\\b %t.)", "\\x", var.name, roletext, 0, 0, errmes);
    if (vx::passup(errmes, cai1v2_name)) return false;
    for (int32_t c = 1; c <= nc; ++c)
      if (!final_letter(chstr.at1(var.chbase + c), shock, final, mark, "1", errmes)) return false;
    return true;
  }
  vx::ftext buf(200);
  vx::close_run run;
  int32_t marked = 0;
  for (int32_t c = 1; c <= nc; ++c) {
    char& letter = chstr.at1(var.chbase + c);
    // Outside shock mode only the mark counts. In shock mode '+' counts too, because it stands for
    // a component that had been chosen before this call.
    if (letter != mark && !(shock && letter == '+')) continue;
    // The heading waits for the first marked component, so that a choice of none prints only the
    // "Zero components" line below.
    if (marked++ == 0) {
      vxto2(" (The following components of '%t'", " have been chosen to be\\b %t :", var.name, roletext, 0, 0, errmes);
      if (vx::passup(errmes, cai1v2_name)) return false;
    }
    // Code 'a' adds one number to the list and the 'f' call after the loop finishes it. The state
    // in buf and run joins neighbours, so 1, 2, 3, 4, 7, 9, 10 prints as 1-4, 7, 9-10.
    vxlstc(0, line, buf, 'a', c, run, errmes);
    if (vx::passup(errmes, cai1v2_name)) return false;
    if (!final_letter(letter, shock, final, mark, "1", errmes)) return false;
  }
  vxlstc(0, line, buf, 'f', 0, run, errmes);
  if (vx::passup(errmes, cai1v2_name)) return false;
  // Compares the letters found marked with the number that the selection counted, so that a letter
  // lost or marked twice does not pass unnoticed.
  tsteqi(marked, taken, "E 1 320", errmes);
  if (vx::passup(errmes, cai1v2_name)) return false;
  if (taken == 0) {
    vxto2(" (Zero components of '%t'", " have been chosen to be\\b %t.)", var.name, roletext, 0, 0, errmes);
    if (vx::passup(errmes, cai1v2_name)) return false;
  }
  return true;
}

}  // namespace

void cai1v2(int32_t nv, std::span<const int32_t> ncomp, const vx::TextArr& vnames, std::span<const int32_t> offs,
            std::string_view clss, std::string_view role, int32_t cloff, std::string_view clstr, int32_t choff,
            fstr chstr, std::string_view vtext, char which, char final, char mark, int32_t& vno, int32_t noff,
            int32_t nnum, std::span<const int32_t> nums, int32_t classon, char cllet, std::span<const int32_t> clcount,
            std::span<int32_t> chcount, int32_t line, int32_t& nnew, int32_t& notnew, int32_t uselevels,
            const vx::TextArr& levnames, std::span<const int32_t> vnarg, std::span<const int32_t> vargsets,
            int32_t setinfo, const vx::TextArr& stelst, const vx::Arr1<int32_t>& ssz, const vx::Arr1<int32_t>& elad,
            const vx::TextArr& stel, int32_t point, int32_t stmt, int32_t wordpos, int32_t& ok, fstr errmes) {
  ok = 0;
  nnew = 0;
  notnew = 0;
  // These checks come before the lookup and the selection, so a wrong argument is reported with
  // the choice string and counts untouched.
  if (which != 'a' && which != 's') return vx::interr(errmes, "E-Unexpected WHICH", cai1v2_name);
  if (line > 80) return vx::interr(errmes, "E-LINE not long enough", cai1v2_name);
  if (vx::rtrim(role).size() > 80) return vx::interr(errmes, "E-SSDSC2 not long enough", cai1v2_name);

  // All three conditions are needed. Role "shocked" with final 'y' is handled as a plain choice,
  // and its name is printed without quotes.
  const bool shock = begins(role, "shocked") && mark == '?' && (final == 'a' || final == 't');
  const std::string roletext = shock ? std::string("\"") + final + "shocked\"" : std::string(vx::rtrim(role));

  // The variable.
  const std::string_view want = vx::rtrim(vtext);
  int32_t found = 0, pos = 0;
  gicfd(want, nv, vnames, 1, nv, found, pos, errmes);
  // Levels names are tried only when the ordinary names gave nothing, so an ordinary name wins if
  // both tables hold the text.
  if (found == 0 && uselevels != 0 && !vx::isE(errmes)) gicfd(want, nv, levnames, 1, nv, found, pos, errmes);
  if (vx::passup(errmes, cai1v2_name)) return;

  cai1v2_var var;
  var.classon = classon;
  var.cllet = cllet;
  var.clstr = clstr;
  var.point = point;
  var.stmt = stmt;
  var.wordpos = wordpos;
  if (found == 0) {
    return cai1v2_refuse(
        var, [&] { vxto1(" '%t' is not one of the variables.", want, 0, errmes); }, errmes);
  }
  const int32_t v = pos;
  vno = v;
  var.v = v;
  var.name = std::string(vx::rtrim(vnames(v).substr(0, std::min<std::size_t>(15, vnames.elem_len()))));
  // A blank keeps the name from being empty, which cai1v2_refuse would take for a variable that
  // was not found.
  if (var.name.empty()) var.name = " ";
  const int32_t nc = var.nc = vx::at1(ncomp, v);
  // offs counts the components of the variables before v. With cloff 0 and an offset of 6,
  // component 2 has its letter at place 8.
  var.clbase = int64_t{cloff} + vx::at1(offs, v);
  var.chbase = int64_t{choff} + vx::at1(offs, v);

  // Nothing of the class: refused unless the role may take none.
  if (classon != 0 && vx::at1(clcount, v) == 0) {
    const bool may_be_none = nc == 0 || begins(role, "summed over") || (begins(role, "shocked") && sh0x::st.on != 0);
    // A list with no numbers passes even when the class is empty and ends in the "Zero components"
    // report. A list with numbers is refused here whatever the role.
    if ((which == 's' && nnum > 0) || (which == 'a' && !may_be_none)) {
      return cai1v2_refuse(
          var,
          [&] {
            vxto2("\\n No components of '%t' are %t.", "\\x", var.name, vx::rtrim(clss), 0, 0, errmes);
            if (!vx::isE(errmes)) vxto1(" Hence none can be chosen to be %t.", roletext, 0, errmes);
          },
          errmes);
    }
  }

  // The listed numbers.
  const cai1v2_sets sets{setinfo, nv, vnames, vnarg, vargsets, stelst, ssz, elad, stel};
  // The whole list is checked before the selection starts, so one bad number at its end cannot
  // leave earlier ones marked.
  if (which == 's' && !cai1v2_listed(var, noff, nnum, nums, clss, roletext, sets, errmes)) return;

  // Selection.
  const int32_t nsel = which == 'a' ? nc : nnum;
  int32_t taken = 0, newshock = 0;
  for (int32_t i = 1; i <= nsel; ++i) {
    const int32_t c = which == 'a' ? i : vx::at1(nums, int64_t{noff} + i);
    // Listed numbers have passed this test already, so the skip matters only for 'a', where it
    // leaves out components outside the class.
    if (!var.in_class(c)) continue;
    char& letter = chstr.at1(var.chbase + c);
    // Must be tested before the letter is overwritten below. With final t an earlier a counts as
    // chosen already, but with final a an earlier t does not: nyatnn gives 2 for t and 1 for a.
    if (letter == final || (shock && final == 't' && letter == 'a')) ++notnew;
    if (!shock) {
      letter = mark;
    } else if (letter == 'n') {
      letter = mark;
      ++newshock;
    } else if (letter == 'y' || letter == 'a' || letter == 't') {
      letter = '+';
    } else {
      // Only n, y, a and t are accepted, so a capital left by an earlier shock choice is an
      // internal error here.
      return vx::interr(errmes, "E-Unexpected SUBSET case 0", cai1v2_name);
    }
    ++taken;
  }
  // Ties the caller's clcount to the class string: letters yny need a count of 2.
  if (which == 'a' && classon != 0 && taken != vx::at1(clcount, v))
    return vx::interr(errmes, "E-BGCOMP,BIGSET,BIGVAL problem", cai1v2_name);
  // In shock mode only former n letters raise the count. Taking all of nyatnn with final t gives
  // taken 6, newshock 3 and notnew 2, so the count grows by 3 while nnew is 4.
  vx::at1(chcount, v) += shock ? newshock : taken - notnew;

  // Report, and the final letters.
  if (!cai1v2_report(var, chstr, shock, final, mark, roletext, taken, line, errmes)) return;
  if (notnew > 0) {
    vxto1("\\n (%i of these components were already %t.)", roletext, notnew, errmes);
    if (vx::passup(errmes, cai1v2_name)) return;
  }
  nnew = taken - notnew;
  ok = 1;
}

void chai1v(int32_t nv, std::span<const int32_t> ncomp, const vx::TextArr& vnames, std::span<const int32_t> offs,
            std::string_view clss, std::string_view role, int32_t cloff, std::string_view clstr, int32_t choff,
            fstr chstr, std::string_view vtext, char which, char final, char mark, int32_t& vno, int32_t noff,
            int32_t nnum, std::span<const int32_t> nums, int32_t classon, char cllet, std::span<const int32_t> clcount,
            std::span<int32_t> chcount, int32_t line, int32_t& nnew, int32_t& notnew, int32_t& ok, fstr errmes) {
  // Empty tables to fill the unused arguments. They are not read, because uselevels and setinfo
  // are passed as 0.
  static const vx::TextArr no_names;
  static const vx::Arr1<int32_t> no_table;
  cai1v2(nv, ncomp, vnames, offs, clss, role, cloff, clstr, choff, chstr, vtext, which, final, mark, vno, noff, nnum,
         nums, classon, cllet, clcount, chcount, line, nnew, notnew, 0, no_names, {}, {}, 0, no_names, no_table,
         no_table, no_names, 0, 0, 0, ok, errmes);
  vx::passup(errmes, "CHAI1V");
}
