/*
 * Builds names in fixed 12-character fields for product sets, rewrites a set's names in ranked
 * order, and marks sets as known. For a product, zgelpr copies both factors' names into memory,
 * derives one length limit and one coding choice per factor from the longest names, then writes
 * the pairs in a double loop. Position ranges are checked before names are read or written, so a
 * refused call leaves the names as they were. Positions in STEL and on the file count from 1,
 * while the local vectors count from 0, hence the many "- 1" terms.
 */
#include "statements/set_names.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "statements/set_evaluation.h"

using vx::fstr;

namespace {

constexpr std::string_view elpr = "ZGELPR";
constexpr std::size_t namelen = 12;

// The N names from FIRST on: from STEL, or the records of the file on UNIT.
bool read_names(int32_t unit, const vx::TextArr& stel, int32_t first, int32_t n, std::vector<std::string>& names,
                fstr errmes) {
  // A negative N gives an empty list, and the loop below then does not run.
  names.assign(static_cast<std::size_t>(std::max(n, 0)), std::string(namelen, ' '));
  vx::ftext rec(namelen);
  for (int32_t j = 0; j < n; ++j) {
    if (unit == 0) {
      names[static_cast<std::size_t>(j)] = vx::padded(stel(int64_t{first} + j), namelen);
      continue;
    }
    zpgtrc(unit, first + j, rec, errmes);
    if (vx::passup(errmes, elpr)) return false;
    names[static_cast<std::size_t>(j)] = rec.str();
  }
  return true;
}

// The longest significant length among NAMES (0 for none).
int32_t longest(const std::vector<std::string>& names) {
  int32_t d = 0;
  for (const auto& s : names) d = std::max(d, zpsll(s));
  return d;
}

// The part of a product name from element J (named NAME) of a factor whose
// initial is LETTER: coded or not, then cut to LIMIT and its significant
// length.
std::string part(std::string_view name, char letter, int32_t j, bool coded, int32_t limit) {
  std::string p(name);
  if (coded) {
    const std::string code = vx::to_upper(letter) + vx::itoa(j);
    // The length test comes first because a name shorter than the code cannot begin with it. With
    // code "C1" the name "c1x" matches, so only "x" follows the code and the result is "C1x", not
    // "C1c1x".
    const bool has = name.size() >= code.size() && iccheq(name.substr(0, code.size()), code);
    p = code + std::string(has ? name.substr(code.size()) : name);
    p.resize(namelen, ' ');
  }
  // Padding is dropped here so that the "_" follows the text directly. For "agriculture" as
  // element 1 with letter C and limit 6, the coded text is "C1agricultur" after the resize and
  // "C1agri" after this cut.
  p.resize(static_cast<std::size_t>(std::min(zpsll(p), limit)));
  return p;
}

}  // namespace

void zgelpr(int32_t eltun, int32_t mmel, vx::TextArr& stel, std::string_view stnm1, std::string_view stnm2,
            std::string_view, int32_t elad1, int32_t elad2, int32_t eladp, int32_t ssz1, int32_t ssz2, int32_t& ok,
            fstr badname1, fstr badname2, int32_t& badnum1, int32_t& badnum2, fstr errmes) {
  ok = 0;
  const int32_t n1 = std::max(ssz1, 0), n2 = std::max(ssz2, 0);
  // Multiplied in 64 bits: two factors of 50000 elements give 2500000000, which does not fit in
  // int32_t.
  const int64_t count = int64_t{n1} * n2;
  // On the file the positions need only fit in int32_t, which the cast of the record number below
  // relies on. In STEL both MMEL and the table's real size limit them.
  const int64_t cap = eltun != 0 ? int64_t{INT32_MAX} : std::min<int64_t>(mmel, stel.size());
  if (!vx::names_within(elad1, n1, cap, elpr, errmes) || !vx::names_within(elad2, n2, cap, elpr, errmes) ||
      !vx::names_within(eladp, count, cap, elpr, errmes))
    return;
  // Both factors are copied before the first product name is written, so writing cannot alter a
  // name that is still to be used.
  std::vector<std::string> names1, names2;
  if (!read_names(eltun, stel, elad1, n1, names1, errmes) || !read_names(eltun, stel, elad2, n2, names2, errmes))
    return;

  const int32_t d1 = longest(names1), d2 = longest(names2);
  // Limits of the two parts and which of them are coded.
  int32_t l1 = d1, l2 = d2;
  bool code1 = false, code2 = false;
  // The "_" takes one of the 12 characters and leaves 11 for both parts. With D1 = 2 and D2 = 12
  // only the second part is coded and cut to 9, since the first is short enough to stay whole.
  if (d1 + d2 > 11) {
    if (d1 > 5 && d2 > 5) {
      l1 = 6;
      l2 = 5;
      code1 = code2 = true;
    } else if (d1 > 5) {
      l1 = 11 - d2;
      code1 = true;
    } else {
      l2 = 11 - d1;
      code2 = true;
    }
  }
  const char letter1 = stnm1.empty() ? ' ' : stnm1.front(), letter2 = stnm2.empty() ? ' ' : stnm2.front();

  // Earlier names of the product in upper case: equal ones clash.
  std::unordered_set<std::string> made;
  made.reserve(static_cast<std::size_t>(count));
  bool clash = false;
  int64_t at = eladp;
  // AT moves on by one for each pair, so the inner loop over the first factor gives the order in
  // which that factor varies fastest.
  for (int32_t k = 1; k <= n2; ++k) {
    const std::string p2 = part(names2[static_cast<std::size_t>(k - 1)], letter2, k, code2, l2);
    for (int32_t j = 1; j <= n1; ++j, ++at) {
      const std::string& name1 = names1[static_cast<std::size_t>(j - 1)];
      std::string name = vx::padded(part(name1, letter1, j, code1, l1) + "_" + p2, namelen);
      std::string key = name;
      for (char& c : key) c = vx::to_upper(c);
      // The insertion fails when the upper-case key is already there. CLASH keeps the first pair
      // from being overwritten by later clashes, and the loop goes on so that the remaining names
      // are still written.
      if (!made.insert(key).second && !clash) {
        clash = true;
        badname1.set(name1);
        badname2.set(names2[static_cast<std::size_t>(k - 1)]);
        badnum1 = j;
        badnum2 = k;
      }
      if (eltun == 0) {
        stel(at).set(name);
        continue;
      }
      zpptrc(eltun, static_cast<int32_t>(at), name, errmes);
      if (vx::passup(errmes, elpr)) return;
    }
  }
  // Set only after the last write, so a return on an error leaves OK at 0.
  ok = clash ? 0 : 1;
}

void zgstrnk(int32_t n, int32_t down, int32_t eladranked, int32_t eladnew, int32_t mmel, vx::TextArr& stel,
             const vx::Arr1<float>& values, fstr errmes) {
  constexpr std::string_view name = "ZGSTRNK";
  const int64_t cap = std::min<int64_t>(mmel, stel.size());
  if (!vx::names_within(eladranked, n, cap, name, errmes) || !vx::names_within(eladnew, n, cap, name, errmes)) return;
  vx::Arr1<float> sorted;
  vx::Arr1<int32_t> index;
  // At least one entry is allocated, so an empty set passes through here and the loops below copy
  // nothing.
  if (sorted.allocate(std::max(n, 1)) != 0 || index.allocate(std::max(n, 1)) != 0) {
    vxaerr(5014, errmes);
    peretm(name, errmes);
    return;
  }
  vxrank(n, down, values, sorted, index);
  // Through a copy, so that the order does not depend on where the two
  // blocks lie.
  std::vector<std::string> ranked;
  // index(i) is the place within the set, counted from 1, of the name ranked i-th. Values 1, 30,
  // 2.5 with the largest first give places 2, 3, 1.
  for (int32_t i = 1; i <= n; ++i) ranked.emplace_back(stel(int64_t{eladranked} + index(i) - 1));
  for (int32_t i = 1; i <= n; ++i) stel(int64_t{eladnew} + i - 1).set(ranked[static_cast<std::size_t>(i - 1)]);
}

void zgmels(int32_t, int32_t numst, vx::TextArr& stelst, fstr) {
  // A NUMST beyond the table marks only the entries that exist.
  const int64_t n = std::min<int64_t>(numst, stelst.size());
  for (int64_t i = 1; i <= n; ++i)
    if (stelst(i).first() != 'u') stelst(i).set("k");
}
