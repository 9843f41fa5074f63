// Sets that the system defines and names itself: system set names "SYS<n>"
// and the intersection of two sets, with its set expression and the two
// subset relations that it carries.
#include <algorithm>
#include <string>

#include "command_file/zgbas1.h"
#include "model_tables/set_expressions.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "statement_records/table.h"

namespace table {

namespace {

// The decimal digits of a set number (not negative).
bool digits(int32_t n, std::string& out, std::string_view name, vx::fstr errmes) {
  // Eleven places are enough for the ten digits of the largest int32_t; count then tells how many
  // of them were used.
  vx::ftext d(11);
  int32_t count = 0;
  vxpitc(n, d, count, errmes);
  if (vx::passup(errmes, name)) return false;
  out.assign(d.view().substr(0, static_cast<std::size_t>(count)));
  return true;
}

// The term count of set K and the terms P+1..P+3 of an intersection are
// checked against the storage before they are read.
bool count_stored(int32_t k, std::string_view name, vx::fstr errmes) {
  const zgbas1::state& z = zgbas1::st;
  // The recorded dimension and the real size of the array must both reach k, so a mismatch between
  // the two still ends in a message and not in a read past the end.
  if (k <= z.dimntermssetexp && k <= z.ntermssetexp.size()) return true;
  vxto2i("\\n Set %i, DimNTermsSetExp=%i", "\\x", k, z.dimntermssetexp, errmes);
  if (vx::passup(errmes, name)) return false;
  vx::interr(errmes, "E-DimNTermsSetExp is too small", name);
  return false;
}
// P is 64-bit because it is a sum of term counts over many sets. For the message the last term is
// cut to INT32_MAX, which keeps the int32_t conversion in range.
bool terms_stored(int64_t p, std::string_view name, vx::fstr errmes) {
  const zgbas1::state& z = zgbas1::st;
  if (p + 3 <= z.dimsetexparray && p + 3 <= z.setexparray.size()) return true;
  vxto2i("\\n Last term %i, DimSetExpArray=%i", "\\x", static_cast<int32_t>(std::min<int64_t>(p + 3, INT32_MAX)),
         z.dimsetexparray, errmes);
  if (vx::passup(errmes, name)) return false;
  vx::interr(errmes, "E-DimSetExpArray is too small", name);
  return false;
}

}  // namespace

void zpfindsyssetname(int32_t dim, int32_t count, const vx::TextArr& names, vx::fstr newname, vx::fstr errmes) {
  constexpr std::string_view name = "ZPFindSYSSetName";
  // Blank until a free name is found, so that after an error the caller does not see old text.
  newname.fill();
  std::string d;
  // The bound keeps each candidate within the 12 characters of a set name: SYS999999999 is exactly
  // 12 long. The lowest free number wins, so gaps between taken names are filled.
  for (int32_t n = 1; n <= 999999999; ++n) {
    if (!digits(n, d, name, errmes)) return;
    const std::string sys = "SYS" + d;
    int32_t found = 0, pos = 0;
    gicfd(sys, dim, names, 1, count, found, pos, errmes);
    if (vx::passup(errmes, name)) return;
    if (found == 0) {
      newname.set(sys);
      return;
    }
  }
  vx::interr(errmes, "E-Did not find new set name", name);
}

// The expressions lie one after another in setexparray without an index, so the search adds up the
// term counts of the sets it passes to learn where set k begins. With counts 0, 0, 2 and 3, set 4
// has p = 2 and owns terms 3 to 5. Operands are compared in their order, so (5, 2) does not match
// a set stored as (2, 5). Both "not there" and an error give found = 0; only errmes tells them
// apart.
void zpfindsetint(int32_t set1, int32_t set2, int32_t& found, int32_t& number, vx::fstr errmes) {
  constexpr std::string_view name = "ZPFindSetINT";
  found = 0;
  number = 0;
  const int32_t op = zgbas1::zgsetopasint('i', errmes);
  if (vx::passup(errmes, name)) return;
  const zgbas1::state& z = zgbas1::st;
  int64_t p = 0;  // the terms of the sets before k
  for (int32_t k = 1; k <= st.numst; ++k) {
    if (!count_stored(k, name, errmes)) return;
    const int32_t terms = z.ntermssetexp(k);
    if (vx::same(st.stelst(k), "E") && terms == 3) {
      if (!terms_stored(p, name, errmes)) return;
      if (z.setexparray(p + 1) == set1 && z.setexparray(p + 2) == op && z.setexparray(p + 3) == set2) {
        found = 1;
        number = k;
        return;
      }
    }
    // Sets of every kind add their terms, matching or not, else the start of each later set would
    // be wrong.
    p += terms;
  }
}

// Adds the intersection as a new last set without looking for an equal one; zpfindsetint answers
// that question. Nothing is undone on an error: once numst is raised the new set stays counted,
// with whatever fields were filled by then.
void zpaddsetint(int32_t set1, int32_t set2, vx::fstr errmes) {
  constexpr std::string_view name = "ZPADDSetINT";
  // The operands index the set table.
  if (set1 < 1 || set1 > st.numst || set2 < 1 || set2 > st.numst) {
    vxto2i("\\n Sets %i and %i", "\\x", set1, set2, errmes);
    if (vx::passup(errmes, name)) return;
    vx::interr(errmes, "E-Unexpected set number", name);
    return;
  }
  if (st.mmnst < st.numst + 1) {
    zpalst("d", grow_to(st.mmnst), grow_min(st.mmnst), errmes);
    if (vx::passup(errmes, name)) return;
  }
  const int32_t s = ++st.numst;
  st.sttp(s).set("n");

  // The names are viewed in place, so this has to come after zpalst, which may move the table.
  const std::string_view name1 = st.stnam(set1), name2 = st.stnam(set2);
  const std::string_view n1 = name1.substr(0, static_cast<std::size_t>(zpsll(name1)));
  const std::string_view n2 = name2.substr(0, static_cast<std::size_t>(zpsll(name2)));
  std::string d1, d2;
  if (!digits(set1, d1, name, errmes) || !digits(set2, d2, name, errmes)) return;

  // Cut to 12 characters: sets 1234 and 5678 give S1234INTS567. Two pairs can therefore share a
  // provisional name, and the search below catches that.
  vx::ftext provisional(12, "S" + d1 + "INTS" + d2);
  int32_t found = 0, pos = 0;
  gicfd(provisional, st.mmnst, st.stnam, 1, s - 1, found, pos, errmes);
  if (vx::passup(errmes, name)) return;
  if (found == 0) {
    st.stnam(s).set(provisional);
  } else {
    vx::ftext sys(12);
    zpfindsyssetname(st.mmnst, st.numst, st.stnam, sys, errmes);
    if (vx::passup(errmes, name)) return;
    st.stnam(s).set(sys);
  }
  st.stnamedby(s).set("s");
  st.stlb(s).set("Intersection of set " + d1 + " \"" + std::string(n1) + "\" and set " + d2 + " \"" + std::string(n2) +
                 "\"");

  zgbas1::state& z = zgbas1::st;
  // These two arrays, indexed by set number, are not grown here as the set and subset tables are;
  // they must have room for the new set beforehand.
  if (z.dimntermssetexp < st.numst || z.ntermssetexp.size() < st.numst) {
    vxto2i("NUMST=%i, DimNTermsSetExp=%i", "\\x", st.numst, z.dimntermssetexp, errmes);
    if (vx::passup(errmes, name)) return;
    vx::interr(errmes, "E-DimNTermsSetExp is too small", name);
    return;
  }
  if (z.dimnumsetsingleton < st.numst || z.numsetsingleton.size() < st.numst) {
    vxto2i("NUMST=%i, DimNumSetSingleton=%i", "\\x", st.numst, z.dimnumsetsingleton, errmes);
    if (vx::passup(errmes, name)) return;
    vx::interr(errmes, "E-DimNumSetSingleton is too small", name);
    return;
  }
  z.ntermssetexp(s) = 3;
  int64_t p = 0;
  for (int32_t k = 1; k < s; ++k) p += z.ntermssetexp(k);
  // Keeps the doubled size requested below within int32_t.
  if (p + 3 > INT32_MAX / 2) {
    vxaerr(5014, errmes);
    peretm(name, errmes);
    return;
  }
  // Twice the need is requested: with p = 2 five terms are needed and ten are allocated.
  if (z.dimsetexparray < p + 3) {
    zgbas1::zgrasetexparray(static_cast<int32_t>(2 * (p + 3)), errmes);
    if (vx::passup(errmes, name)) return;
  }
  const int32_t op = zgbas1::zgsetopasint('i', errmes);
  if (vx::passup(errmes, name)) return;
  z.setexparray(p + 1) = set1;
  z.setexparray(p + 2) = op;
  z.setexparray(p + 3) = set2;
  z.numsetsingleton(s) = 0;

  st.stszst(s).set("e");
  st.stelst(s).set("E");
  st.stiscn(s) = -150;
  st.stiecn(s) = -150;
  st.stszcn(s) = 0;

  if (st.mmnss < st.numss + 2) {
    // Two rows are needed at once, and one growth step from a very small table may give fewer,
    // hence the larger of the two sizes.
    const int32_t n = std::max(grow_to(st.mmnss), st.numss + 2);
    zpalss("d", n, grow_min(st.mmnss), errmes);
    if (vx::passup(errmes, name)) return;
  }
  const int32_t big[2] = {set1, set2};
  for (int32_t j = 0; j < 2; ++j) {
    const int32_t ss = st.numss + 1 + j;
    st.sstp(ss).set("e");
    st.ssltsn(ss) = s;
    st.ssbgsn(ss) = big[j];
    st.ssenhd(ss).fill();
    st.ssenfn(ss) = 0;
  }
  // Raised only after both rows are filled; the new set is the left-hand set of each, and the
  // operands are the right-hand ones.
  st.numss += 2;
}

}  // namespace table
