/*
 * Converts between the ways of describing components of variables and coefficients. One group of
 * functions keeps selections in two forms, a string with one letter per component and packed
 * counts with a list, and moves between them. Another turns a component number into argument
 * positions and back, and builds readable names from set or element names. The last function
 * follows subset relations from a position in a subset to one in the enclosing set. Positions and
 * component numbers start at 1, and errors are returned through errmes, which callers must test
 * before using a result.
 */
#include "simulation_setup/components.h"

#include <algorithm>
#include <array>
#include <string>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "statement_records/argument_text.h"

using vx::fstr;

namespace {

// A count of arguments or positions as a 32-bit value for a message.
int32_t as_i32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The name of a component text: NAME read on WIDTH characters, up to its
// last non-blank.
std::string_view cut_name(std::string_view nm, std::size_t width) {
  const std::string_view w = nm.substr(0, std::min(width, nm.size()));
  return w.substr(0, static_cast<std::size_t>(zpsll(w)));
}

// OUT = NAME alone (no arguments), NAME(ARGS) for one argument, NAME ARGS
// for more (ARGS already in parentheses).  No room is "E-CHAR too short".
void join_name(std::string_view nm, int32_t narg, std::string_view args, fstr out, int32_t& outlen,
               std::string_view trace, fstr errmes) {
  // The text is built in full before its length is tested, so when there is no room out is left as
  // it was and outlen is 0.
  std::string text(nm);
  if (narg == 1)
    text += "(" + std::string(args) + ")";
  else if (narg >= 2)
    text += args;
  outlen = 0;
  if (text.size() > out.size()) return vx::fail(errmes, "E-CHAR too short", trace);
  out.set(text);
  outlen = static_cast<int32_t>(text.size());
}

// Set S numbers one of the NUMST sets of the tables, else an internal error
// naming both.
bool set_ok(int32_t s, int64_t numst, std::string_view trace, fstr errmes) {
  if (s >= 1 && s <= numst) return true;
  vxto2i("Set number=%i, NUMST=%i", "\\x", s, as_i32(numst), errmes);
  if (vx::passup(errmes, trace)) return false;
  vx::interr(errmes, "E-Unexpected set number", trace);
  return false;
}

}  // namespace

// Writes the selection as letters from start on, one for each component of the group. The list
// holds entries just for variables chosen in part; a count equal to ncomp, or 0, needs none. With
// ncomp 3, 2, 4, count 3, 1, 0, list 2, letter x and fill '.', the string becomes xxx.x....
void ssltc2(int32_t keep, char letter, char fill, std::span<const int32_t> count, std::span<const int32_t> list,
            std::span<const int32_t> ncomp, int32_t nctot, int32_t nv, int32_t length, int32_t start, fstr string,
            fstr errmes) {
  constexpr std::string_view name = "SSLTC2";
  const int64_t last = int64_t{start} + nctot - 1;
  const int32_t room = static_cast<int32_t>(std::min<int64_t>(length, static_cast<int64_t>(string.size())));
  // The end of the whole group is tested before anything is written, so a group that does not fit
  // changes no letter.
  tstlei(as_i32(last), room, "E 1 110", errmes);
  if (vx::isE(errmes)) return peretm(name, errmes);
  if (start < 1 && nctot > 0) return vx::interr(errmes, "E-Unexpected START", name);
  // With keep not 0 the old letters stay, so a selection can be laid over what the string already
  // holds.
  if (keep == 0)
    for (int64_t k = start; k <= last; ++k) string.at1(k) = fill;
  int64_t p = start;
  std::size_t e = 0;
  for (int32_t v = 1; v <= nv; ++v) {
    const int32_t nc = vx::at1(ncomp, v), c = vx::at1(count, v);
    // The variable's letters lie inside the group's.
    tstlei(as_i32(p + nc - 1), as_i32(last), "E 1 110", errmes);
    if (vx::isE(errmes)) return peretm(name, errmes);
    // Tested before the partial case because a variable chosen whole has no list entries to read.
    // One without components also comes here and writes nothing.
    if (c == nc) {
      for (int32_t k = 0; k < nc; ++k) string.at1(p + k) = letter;
    } else if (c > 0) {
      if (e + static_cast<std::size_t>(c) > list.size()) return vx::interr(errmes, "E-LIST too short", name);
      for (int32_t k = 0; k < c; ++k) {
        const int32_t comp = list[e + static_cast<std::size_t>(k)];
        // An entry outside the variable would write another's letter.
        tstlei(1, comp, "E 1 110", errmes);
        if (!vx::isE(errmes)) tstlei(comp, nc, "E 1 110", errmes);
        if (vx::isE(errmes)) return peretm(name, errmes);
        string.at1(p + comp - 1) = letter;
      }
      // Only a variable chosen in part has entries.
      e += static_cast<std::size_t>(c);
    }
    // Moves on by all components, chosen or not, since each has its own letter in the string.
    p += nc;
  }
}

void ssltc(char letter, char fill, std::span<const int32_t> count, std::span<const int32_t> list,
           std::span<const int32_t> ncomp, int32_t nctot, int32_t nv, int32_t length, int32_t start, fstr string,
           fstr errmes) {
  ssltc2(0, letter, fill, count, list, ncomp, nctot, nv, length, start, string, errmes);
  vx::passup(errmes, "SSLTC");
}

// The way back from ssltc2: reads the letters into list entries after loff and compares the number
// found for each variable with expect. For xxx.x.... with ncomp 3, 2, 4 and letter x it finds 3, 1
// and 0, stores the single entry 2 and returns total 1. total counts list entries, not chosen
// components.
void ssctl(char letter, int32_t start, std::string_view string, int32_t nv, std::span<const int32_t> ncomp,
           int32_t coff, std::span<const int32_t> expect, int32_t limit, std::string_view limname, int32_t loff,
           std::span<int32_t> list, int32_t& total, fstr errmes) {
  constexpr std::string_view name = "SSCTL";
  total = 0;
  const int32_t cap = static_cast<int32_t>(std::min<int64_t>(limit, static_cast<int64_t>(list.size())));
  int64_t p = start;
  for (int32_t v = 1; v <= nv; ++v) {
    const int32_t nc = vx::at1(ncomp, v);
    int32_t got = 0;
    // A variable without components has no first letter to look at, but its count of 0 is still
    // compared with expect below.
    if (nc > 0) {
      tstlei(as_i32(p + nc - 1), static_cast<int32_t>(string.size()), "E 1 110", errmes);
      if (!vx::isE(errmes) && p < 1) tstlei(1, as_i32(p), "E 1 110", errmes);
      if (vx::isE(errmes)) return peretm(name, errmes);
      const std::string_view letters = string.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(nc));
      // Equal letters mean the variable is chosen whole or not at all, and neither case takes list
      // entries. A variable with one component always ends up here.
      if (letters.find_first_not_of(letters[0]) == std::string_view::npos) {
        got = letters[0] == letter ? nc : 0;
      } else {
        for (int32_t c = 1; c <= nc; ++c) {
          if (vx::at1(letters, c) != letter) continue;
          ++total;
          // The new length is tested against both limit and the real size of list before the entry
          // is stored.
          incpar(as_i32(int64_t{loff} + total), cap, limname, errmes);
          if (vx::passup(errmes, name)) return;
          vx::at1(list, int64_t{loff} + total) = c;
          ++got;
        }
      }
      p += nc;
    }
    // A mismatch shows only after the entries of this variable are stored, so on error list and
    // total hold a partial result.
    if (got != vx::at1(expect, int64_t{coff} + v)) return vx::interr(errmes, "E-Count mismatch", name);
  }
}

// Copies a selection in packed form. count2 needs nv places and list2 needs total, the number of
// list entries, which can be far below the number of chosen components.
void eqptr(int32_t nv, std::span<const int32_t> count, int32_t total, std::span<const int32_t> list,
           std::span<int32_t> count2, int32_t& total2, std::span<int32_t> list2) {
  for (int32_t v = 1; v <= nv; ++v) vx::at1(count2, v) = vx::at1(count, v);
  total2 = total;
  for (int32_t k = 1; k <= total; ++k) vx::at1(list2, k) = vx::at1(list, k);
}

// The list needs no clearing, because a total of 0 says that none of its entries are in use.
void zroptr(int32_t nv, std::span<int32_t> count, int32_t& total) {
  for (int32_t v = 1; v <= nv; ++v) vx::at1(count, v) = 0;
  total = 0;
}

// Chooses the variables that have one component and a class count of 1. Such a variable is chosen
// whole, so it needs no list entry and total is 0.
void mcptr(int32_t nv, std::span<const int32_t> ncomp, std::span<const int32_t> classcount, std::span<int32_t> count,
           int32_t& total, int32_t& nmacro) {
  nmacro = 0;
  for (int32_t v = 1; v <= nv; ++v) {
    const bool chosen = vx::at1(ncomp, v) == 1 && vx::at1(classcount, v) == 1;
    vx::at1(count, v) = chosen ? 1 : 0;
    if (chosen) ++nmacro;
  }
  total = 0;
}

// Splits a component number into argument positions, the reverse of vxparg with 'f'. It works from
// the last argument down, dividing what is left by the step of each. With sizes 2 and 3, component
// 4 leaves 3 after the shift to zero: 3 / 2 gives position 2 for argument 2, and the remainder 1
// gives position 2 for argument 1.
void vxcnta(int32_t cmpno, int32_t narg, std::span<const int32_t> setsz, std::span<int32_t> argpos, fstr errmes) {
  constexpr std::string_view name = "VXCNTA";
  if (narg > 7) return vx::interr(errmes, "E-NARG too big", name);
  if (narg <= 0) return;
  if (narg > static_cast<int64_t>(setsz.size()) || narg > static_cast<int64_t>(argpos.size()))
    return vx::interr(errmes, "E-SETSZ or ARGPOS too short", name);
  // DIV(i): the number of components one step of argument i moves.
  int64_t div[8] = {1};
  for (int32_t i = 1; i < narg; ++i) div[i] = div[i - 1] * vx::at1(setsz, i);
  int64_t r = int64_t{cmpno} - 1;
  for (int32_t i = narg; i >= 1; --i) {
    const int64_t d = div[i - 1];
    // A set of size 0 makes the step of each later argument 0, so this must stand before the
    // division.
    if (d <= 0) return vx::interr(errmes, "E-Cannot divide by DIV here", name);
    const int64_t q = r / d;
    const int32_t sz = vx::at1(setsz, i);
    // Only the last argument can show a number that is too big: for the others the remainder is
    // already smaller than their size times their step.
    if (i == narg && q >= sz) {
      vxtog("t", 0, "CMPNO=%i, NARG=%i, N1=%r, SETSZ(NARG)=%r", "\\x", "\\x", "", "", "", cmpno, narg,
            static_cast<float>(q), static_cast<float>(sz), errmes);
      if (vx::passup(errmes, name)) return;
      return vx::interr(errmes, "E-CMPNO too big", name);
    }
    // Stops numbers below 1. With sizes 2 and 3, cmpno 0 leaves -1, which division cuts to 0 for
    // argument 2 but gives -1 for argument 1.
    if (q + 1 < 1 || q + 1 > sz) return vx::interr(errmes, "E-Argument out of range", name);
    vx::at1(argpos, i) = static_cast<int32_t>(q + 1);
    r -= q * d;
  }
}

// Folds argument positions into one component number, with the first argument moving fastest for
// 'f' and the last for 'l'. Sizes 2 and 3 with positions 1 and 2 give 1 + 2 * 1 = 3 for 'f' and 0
// * 3 + 2 = 2 for 'l'. The positions are not compared with the sizes, so callers must keep them in
// range. On error it returns 0 with errmes set.
int32_t vxparg(char fastin, int32_t mmarg, int32_t narg, std::span<const int32_t> sizes,
               std::span<const int32_t> indices, fstr errmes) {
  constexpr std::string_view name = "VXPARG";
  if (narg > mmarg || narg > static_cast<int64_t>(sizes.size()) || narg > static_cast<int64_t>(indices.size())) {
    vx::interr(errmes, "E-MMARG is not large enough", name);
    return 0;
  }
  if (fastin != 'f' && fastin != 'l') {
    vx::interr(errmes, "E-Unexpected FASTIN", name);
    return 0;
  }
  if (narg > (fastin == 'f' ? 10 : 7)) {
    vx::interr(errmes, "E-Not implemented", name);
    return 0;
  }
  // An object without arguments has a single component, number 1.
  if (narg <= 0) return 1;
  int64_t pos = 0;
  if (fastin == 'f') {
    // I1 + S1 (I2 - 1) + S1 S2 (I3 - 1) + ...
    int64_t step = 1;
    pos = vx::at1(indices, 1);
    for (int32_t i = 2; i <= narg; ++i) {
      // The step uses the size of the argument before, so the size of the last one does not affect
      // the result.
      step *= vx::at1(sizes, i - 1);
      pos += step * (int64_t{vx::at1(indices, i)} - 1);
    }
  } else {
    // ((I1 - 1) S2 + I2 - 1) S3 + ... + IN, built from the left.
    pos = int64_t{vx::at1(indices, 1)} - 1;
    for (int32_t i = 2; i <= narg; ++i) pos = pos * vx::at1(sizes, i) + vx::at1(indices, i) - 1;
    pos += 1;
  }
  return static_cast<int32_t>(pos);
}

// Writes the set names of an argument list in parentheses, such as (REG,COM), reading narg set
// numbers from setno(ist) on. outlen grows with the text, so after an error it covers the part
// already written.
void vxagst(int32_t narg, std::span<const int32_t> setno, int32_t ist, const vx::TextArr& names, std::string_view sep,
            fstr out, int32_t& outlen, fstr errmes) {
  constexpr std::string_view name = "VXAGST";
  outlen = 0;
  if (narg <= 0) return;
  const int32_t room = static_cast<int32_t>(out.size());
  const char sepc = sep.empty() ? ' ' : sep[0];
  for (int32_t i = 1; i <= narg; ++i) {
    if (i == 1) {
      tstlei(1, room, "E 3 110", errmes);
      if (vx::isE(errmes)) return peretm(name, errmes);
      out.at1(1) = '(';
      outlen = 1;
    }
    const int64_t at = int64_t{ist} + i - 1;
    if (at < 1 || at > static_cast<int64_t>(setno.size())) return vx::interr(errmes, "E-SETNO too short", name);
    const int32_t s = vx::at1(setno, at);
    if (!set_ok(s, names.size(), name, errmes)) return;
    const std::string_view nm = names(s);
    const int32_t l = zpsll(nm);
    // The extra place is for the separator or closing parenthesis after the name. After '(' a name
    // of 3 letters needs 1 + 3 + 1 = 5 places.
    tstlei(outlen + l + 1, room, "E 3 110", errmes);
    if (vx::isE(errmes)) return peretm(name, errmes);
    for (int32_t k = 1; k <= l; ++k) out.at1(outlen + k) = vx::at1(nm, k);
    outlen += l + 1;
    out.at1(outlen) = i < narg ? sepc : ')';
  }
}

// Names a component by its elements. The packed argument sets of the variable give the sizes,
// vxcnta turns the number into positions, and vxatc2 writes the elements at those positions.
void vxcta2(int32_t vcno, int32_t cmpno, int32_t nv, const vx::TextArr& vnames, std::span<const int32_t> vnarg,
            std::span<const int32_t> vargsets, const vx::TextArr& stelst, const vx::Arr1<int32_t>& ssz,
            const vx::Arr1<int32_t>& elad, const vx::TextArr& stel, std::string_view sep, int32_t quote, fstr out,
            int32_t& outlen, fstr errmes) {
  constexpr std::string_view name = "VXCTA2";
  outlen = 0;
  if (vcno < 1 || vcno > nv) return vx::interr(errmes, "E-VCNO out of range", name);
  int64_t first = 1;
  for (int32_t v = 1; v < vcno; ++v) first += vx::at1(vnarg, v);
  const int32_t narg = vx::at1(vnarg, vcno);
  if (narg > 7) return vx::interr(errmes, "E-NARG too big", name);
  // The smallest of the tables sets the limit, so a set number that passes can be looked up in
  // each of them.
  const int64_t numst = std::min({ssz.size(), stelst.size(), elad.size()});
  std::array<int32_t, 7> sets{}, sizes{}, pos{};
  for (int32_t i = 1; i <= narg; ++i) {
    const int64_t at = first + i - 1;
    if (at < 1 || at > static_cast<int64_t>(vargsets.size())) return vx::interr(errmes, "E-VARGSETS too short", name);
    const int32_t s = vx::at1(vargsets, at);
    if (!set_ok(s, numst, name, errmes)) return;
    vx::at1(sets, i) = s;
    vx::at1(sizes, i) = ssz(s);
  }
  vxcnta(cmpno, narg, sizes, pos, errmes);
  if (vx::passup(errmes, name)) return;
  vx::ftext args(100);
  int32_t len = 0;
  // Without arguments len stays 0 and join_name writes the name alone.
  if (narg > 0) {
    vxatc2(narg, 7, pos, sets, stelst, elad, stel, sep, quote, args, len, errmes);
    if (vx::passup(errmes, name)) return;
  }
  join_name(cut_name(vnames(vcno), 20), narg, args.view().substr(0, static_cast<std::size_t>(len)), out, outlen, name,
            errmes);
}

// Names an object of one of four kinds in three ways: by its sets when bynumber is not 0 and cmpno
// is 0, by component number when both are not 0, and by the positions in p when bynumber is 0. The
// kind decides just where name, argument count and set numbers are found; the rest is shared.
void zgcvac(std::string_view kind, int32_t no, int32_t bynumber, int32_t cmpno, const vx::FixArr1<int32_t, 7>& p,
            std::string_view sep, int32_t quote, fstr out, int32_t& outlen, fstr errmes) {
  constexpr std::string_view name = "ZGCVAC";
  outlen = 0;
  const kxinc1::state& k1 = kxinc1::st;
  const kxinc5::state& k5 = kxinc5::st;
  const std::string k2 = vx::padded(kind, 2);
  // The object's name, argument count and argument sets: coefficients and
  // variables through their start pointers, backsolved and condensed
  // variables packed in variable order.
  const vx::TextArr* names = nullptr;
  const vx::Arr1<int32_t>* stn = nullptr;
  int32_t count = 0;
  int64_t first = 1;
  int32_t narg = 0;
  if (k2 == "cs" || k2 == "va") {
    const bool cs = k2 == "cs";
    count = cs ? k1.numcs : k1.numvc;
    names = cs ? &k1.csnam : &k1.vcnam;
    stn = cs ? &k1.csstn : &k1.vcstn;
    // The pointer tables are read only for a number in range. Otherwise narg stays 0 and the test
    // after the branches reports the number.
    if (no >= 1 && no <= count) {
      narg = cs ? k1.csnind(no) : k1.vcnind(no);
      first = cs ? k1.csstnp(no) : k1.vcstnp(no);
    }
  } else if (k2 == "vb" || k2 == "vc") {
    const bool vb = k2 == "vb";
    count = vb ? k1.numbvc : k1.numcvc;
    names = vb ? &k1.bvcnam : &k1.cvcnam;
    stn = vb ? &k1.bvcstn : &k1.cvcstn;
    const vx::Arr1<int32_t>& nin = vb ? k1.bvcnin : k1.cvcnin;
    if (no >= 1 && no <= count) {
      for (int32_t j = 1; j < no; ++j) first += nin(j);
      narg = nin(no);
    }
  } else {
    return vx::interr(errmes, "E-Unexpected CSVCTP:" + std::string(vx::rtrim(kind)), name);
  }
  if (no < 1 || no > count || no > names->size()) {
    vxto2("CSVCNO=%i, CSVCTP=%t", "\\x", kind, "", no, 0, errmes);
    if (vx::passup(errmes, name)) return;
    return vx::interr(errmes, "E-Unexpected CSVCNO", name);
  }
  if (narg < 0 || narg > 7) return vx::interr(errmes, "E-NARG too big", name);
  // The set numbers come from files: each must name a set of the tables.
  const int64_t numst = std::min({int64_t{k5.numst}, k5.ssz.size(), k5.stnm.size(), k5.stelst.size(), k5.elad.size()});
  std::array<int32_t, 7> sets{}, pos{};
  // Starts at 1 so that an object without arguments has one component and cmpno 1 is accepted.
  int64_t size = 1;
  for (int32_t i = 1; i <= narg; ++i) {
    const int64_t at = first + i - 1;
    if (at < 1 || at > stn->size()) return vx::interr(errmes, "E-Unexpected argument list position", name);
    const int32_t s = (*stn)(at);
    if (!set_ok(s, numst, name, errmes)) return;
    vx::at1(sets, i) = s;
    size *= k5.ssz(s);
  }
  const std::string_view nm = cut_name((*names)(no), 15);
  vx::ftext args(128);
  int32_t len = 0;
  if (bynumber != 0 && cmpno == 0) {
    // The whole object by its sets.
    vxagst(narg, sets, 1, k5.stnm, ",", args, len, errmes);
    if (vx::passup(errmes, name)) return;
    const std::string_view t = args.view().substr(0, static_cast<std::size_t>(len));
    // The text from vxagst already has its parentheses, so join_name is given 2 even for one
    // argument; with 1 it would add a second pair.
    return join_name(nm, narg >= 1 ? 2 : 0, t, out, outlen, name, errmes);
  }
  if (bynumber != 0) {
    if (cmpno < 0) return vx::interr(errmes, "E-Unexpected Cmpno", name);
    // Tested ahead of vxcnta, so that the message can name the object and its size.
    if (cmpno > size) {
      vxto2("ThisName=%t, cmpno=%i, ThisSize=%i", "\\x", nm, "", cmpno, as_i32(size), errmes);
      if (!vx::isE(errmes)) vxto2("CSVCNO=%i, CSVCTP=%t", "\\x", kind, "", no, 0, errmes);
      if (vx::passup(errmes, name)) return;
      return vx::interr(errmes, "E-CMPNO out of range", name);
    }
    std::array<int32_t, 7> sizes{};
    for (int32_t i = 1; i <= narg; ++i) vx::at1(sizes, i) = k5.ssz(vx::at1(sets, i));
    vxcnta(cmpno, narg, sizes, pos, errmes);
    if (vx::passup(errmes, name)) return;
  } else {
    // Positions in p are taken as given and not compared with the set sizes here.
    for (int32_t i = 1; i <= narg; ++i) vx::at1(pos, i) = p(i);
  }
  if (narg > 0) {
    vxatc2(narg, 7, pos, sets, k5.stelst, k5.elad, kxinc3::st.stel, sep, quote, args, len, errmes);
    if (vx::passup(errmes, name)) return;
  }
  join_name(nm, narg, args.view().substr(0, static_cast<std::size_t>(len)), out, outlen, name, errmes);
}

// Turns position pos in the set written for argument k into the position in the required set, one
// relation of the chain at a time. The result of each step is the input of the next, so the chain
// must run from the written set outwards.
void clcma1(int32_t pos, int32_t k, const vx::Arr1<int32_t>& ssmpst, const vx::TextArr& sttp, int32_t numss,
            const vx::Arr1<int32_t>& ssios, int32_t narg, std::span<const int32_t> argset,
            std::span<const int32_t> argval, int32_t ssmpused, const vx::Arr1<int32_t>& ssmp,
            std::span<const int32_t> chainstart, int32_t chainend, std::span<const int32_t> chain, int32_t& out,
            fstr errmes) {
  constexpr std::string_view name = "CLCMA1";
  // Places beyond the arguments in use get position 1, the value that adds nothing to a component
  // number.
  if (k > narg) {
    out = 1;
    return;
  }
  if (k < 1 || k > static_cast<int64_t>(argset.size())) return vx::interr(errmes, "E-Unexpected ARG value", name);
  const int32_t set = vx::at1(argset, k);
  if (set < 0) {
    out = vx::at1(argval, k);
    return;
  }
  const int32_t from = vx::at1(chainstart, k);
  // The last argument ends at chainend, so chainstart needs no entry after narg for this function.
  const int32_t to = k < narg ? vx::at1(chainstart, k + 1) : chainend;
  if (to < from || from < 0 || to > static_cast<int64_t>(chain.size())) return vx::interr(errmes, "E-Bad LEVEL", name);
  out = pos;
  // With no relations the position already counts in the required set. This comes before the test
  // of the set number, so an element, whose number is 0, returns here too.
  if (to == from) return;
  if (set < 1 || set > sttp.size()) return vx::interr(errmes, "E-Unexpected ARG value", name);
  // The type of the written set decides how the whole chain is followed.
  const bool intertemporal = sttp(set).substr(0, 1) == "i";
  for (int32_t c = from + 1; c <= to; ++c) {
    const int32_t r = vx::at1(chain, c);
    if (intertemporal) {
      if (r < 1 || r > numss || r > ssios.size()) return vx::interr(errmes, "E-Bad SSIOS POS", name);
      // Intertemporal sets are mapped by a shift: with an offset of 2, positions 1, 2, 3 become 3,
      // 4, 5.
      out += ssios(r);
    } else {
      if (r < 1 || r > numss || r > ssmpst.size()) return vx::interr(errmes, "E-Bad POS1", name);
      // Other sets use a stored map whose part for relation r begins at ssmpst(r). If that is 4,
      // position 2 reads entry 4 + 2 - 1 = 5. The sum is made in 64 bits so that a bad value is
      // caught below and does not wrap.
      const int64_t j = int64_t{ssmpst(r)} + out - 1;
      if (j < 1 || j > ssmpused || j > ssmp.size()) return vx::interr(errmes, "E-Bad SSMP POS", name);
      out = ssmp(j);
    }
  }
}
