#include "statements/subset_chain.h"

#include <algorithm>
#include <vector>

#include "model_tables/kxinc5.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"

using vx::fstr;

void zpsssp(int32_t ssno, const vx::TextArr& sspostsim, char& flag, fstr errmes) {
  if (ssno <= 0) {
    flag = 'n';
    return;
  }
  flag = ssno <= sspostsim.size() ? sspostsim(ssno).front() : ' ';
  if (flag == 'y' || flag == 'n') return;
  constexpr std::string_view name = "ZPSSSP";
  const kxinc5::state& k = kxinc5::st;
  const int32_t lit = ssno <= k.ssltsn.size() ? k.ssltsn(ssno) : 0;
  const int32_t big = ssno <= k.ssbgsn.size() ? k.ssbgsn(ssno) : 0;
  vxto1("PSIMCH=\"%t\", SSNO=%i", std::string_view(&flag, 1), ssno, errmes);
  if (vx::passup(errmes, name)) return;
  vxto2i("LitSetNo=%i, BigSetNo=%i", "\\x", lit, big, errmes);
  if (vx::passup(errmes, name)) return;
  vx::interr(errmes, "E-Invalid value for SSPOSTSIM", name);
}

namespace {

constexpr std::string_view zpsmns_name = "ZPSMNS";

// One search: the arguments of zpsmns.
struct chain {
  int32_t start, skipps, numss;
  const vx::Arr1<int32_t>& ssltsn;
  const vx::Arr1<int32_t>& ssbgsn;
  int32_t base;
  std::span<int32_t> path;
  fstr errmes;

  int32_t& at(int32_t level) { return vx::at1(path, int64_t{base} + level); }

  // Does declaration I lead on from set FROM, its big set being neither 0,
  // nor the start, nor the small set of entries 1..BELOW of the chain?
  bool fits(int32_t i, int32_t from, int32_t below, bool& ok) {
    ok = false;
    if (skipps) {
      char flag = ' ';
      zpsssp(i, kxinc5::st.sspostsim, flag, errmes);
      if (vx::passup(errmes, zpsmns_name)) return false;
      if (flag == 'y') return true;
    }
    if (ssltsn(i) != from) return true;
    const int32_t b = ssbgsn(i);
    if (b == 0 || b == start) return true;
    for (int32_t m = 1; m <= below; ++m)
      if (b == ssltsn(at(m))) return true;
    ok = true;
    return true;
  }
};

}  // namespace

void zpsmns(int32_t start, int32_t& level, int32_t skipps, int32_t, int32_t numss, const vx::Arr1<int32_t>& ssltsn,
            const vx::Arr1<int32_t>& ssbgsn, int32_t dimpath, std::string_view pathname, int32_t base,
            std::span<int32_t> path, int32_t& more, fstr errmes) {
  more = 0;
  if (numss == 0) return;
  if (level < 0) {
    vx::fail(errmes, "E-CURLEV must not be negative", zpsmns_name);
    return;
  }
  const int64_t room = std::min<int64_t>(dimpath, static_cast<int64_t>(path.size()));
  if (numss < 0 || numss > ssltsn.size() || numss > ssbgsn.size() || base < 0 || int64_t{base} + level > room) {
    vx::interr(errmes, "E-Unexpected subset tables or chain", zpsmns_name);
    return;
  }
  chain c{start, skipps, numss, ssltsn, ssbgsn, base, path, errmes};
  for (int32_t m = 1; m <= level; ++m)
    if (c.at(m) < 1 || c.at(m) > numss) {
      vx::interr(errmes, "E-Unexpected subset number on the chain", zpsmns_name);
      return;
    }
  // Extend from the end of the chain.
  const int32_t from = level == 0 ? start : ssbgsn(c.at(level));
  for (int32_t i = 1; i <= numss; ++i) {
    bool ok = false;
    if (!c.fits(i, from, level, ok)) return;
    if (!ok) continue;
    ++level;
    incpar(static_cast<int32_t>(std::min<int64_t>(int64_t{base} + level, INT32_MAX)), static_cast<int32_t>(room),
           pathname, errmes);
    if (vx::passup(errmes, zpsmns_name)) return;
    c.at(level) = i;
    more = 1;
    return;
  }
  // Backtrack: the next declaration that fits at the deepest level possible.
  while (level >= 1) {
    const int32_t top = c.at(level);
    for (int32_t i = top + 1; i <= numss; ++i) {
      bool ok = false;
      if (!c.fits(i, ssltsn(top), level - 1, ok)) return;
      if (!ok) continue;
      c.at(level) = i;
      more = 1;
      return;
    }
    --level;
  }
}

namespace {

// The big sets of declarations 1..NUMSS with 0 for every declaration that
// leads into a set from which BIG cannot be reached at all (nor is BIG):
// the search passes those over, so that it does not walk through every
// chain of a part of the graph that never comes back to BIG.  The chains
// that remain, and so the first chain found, are those of the full search.
// Answers false (and the search goes on unpruned) when the tables are not
// what they should be or there is no room.
bool prune(int32_t big, int32_t numss, const vx::Arr1<int32_t>& ssltsn, const vx::Arr1<int32_t>& ssbgsn,
           vx::Arr1<int32_t>& pruned) {
  if (numss < 1 || numss > ssltsn.size() || numss > ssbgsn.size() || big < 1) return false;
  int32_t top = big;
  for (int32_t i = 1; i <= numss; ++i) top = std::max({top, ssltsn(i), ssbgsn(i)});
  // The declarations by big set (counting sort), then the sets that reach
  // BIG, backwards from it.
  std::vector<int32_t> first(static_cast<std::size_t>(top) + 2, 0), into(static_cast<std::size_t>(numss));
  for (int32_t i = 1; i <= numss; ++i)
    if (ssbgsn(i) > 0) ++first[static_cast<std::size_t>(ssbgsn(i)) + 1];
  for (std::size_t b = 1; b < first.size(); ++b) first[b] += first[b - 1];
  std::vector<int32_t> next(first);
  for (int32_t i = 1; i <= numss; ++i)
    if (ssbgsn(i) > 0) into[static_cast<std::size_t>(next[static_cast<std::size_t>(ssbgsn(i))]++)] = i;
  std::vector<uint8_t> reaches(static_cast<std::size_t>(top) + 1, 0);
  std::vector<int32_t> todo{big};
  reaches[static_cast<std::size_t>(big)] = 1;
  while (!todo.empty()) {
    const auto b = static_cast<std::size_t>(todo.back());
    todo.pop_back();
    for (int32_t k = first[b]; k < first[b + 1]; ++k) {
      const int32_t small = ssltsn(into[static_cast<std::size_t>(k)]);
      if (small > 0 && !reaches[static_cast<std::size_t>(small)]) {
        reaches[static_cast<std::size_t>(small)] = 1;
        todo.push_back(small);
      }
    }
  }
  if (pruned.allocate(numss) != 0) return false;
  for (int32_t i = 1; i <= numss; ++i) {
    const int32_t b = ssbgsn(i);
    pruned(i) = b > 0 && reaches[static_cast<std::size_t>(b)] ? b : 0;
  }
  return true;
}

}  // namespace

void zpsmis(int32_t small, int32_t big, int32_t skipps, int32_t mmnss, int32_t numss, const vx::Arr1<int32_t>& ssltsn,
            const vx::Arr1<int32_t>& ssbgsn, int32_t& found, int32_t& depth, int32_t dimpath, std::string_view pathname,
            int32_t base, std::span<int32_t> path, fstr errmes) {
  found = 0;
  depth = 0;
  if (small == big) {
    found = 1;
    return;
  }
  vx::Arr1<int32_t> pruned;
  const vx::Arr1<int32_t>& bigs = prune(big, numss, ssltsn, ssbgsn, pruned) ? pruned : ssbgsn;
  int32_t level = 0, more = 0;
  for (;;) {
    zpsmns(small, level, skipps, mmnss, numss, ssltsn, bigs, dimpath, pathname, base, path, more, errmes);
    if (vx::passup(errmes, "ZPSMIS")) return;
    if (!more) return;
    if (bigs(vx::at1(path, int64_t{base} + level)) == big) {
      found = 1;
      depth = level;
      return;
    }
  }
}
