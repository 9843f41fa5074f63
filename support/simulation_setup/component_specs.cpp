/*
 * Turns a variable name with written arguments into the component numbers it selects. The name is
 * looked up first, then each argument is checked against the set the variable ranges over in that
 * place, and last every combination of positions is walked like a counter with seven digits. The
 * checks fill tables indexed by argument, which the walk then reads, so they must be complete
 * before it starts. Positions within a subset are mapped by clcma1, and vxparg folds the finished
 * tuple into one number. Mistakes in the written choice are explained and refused, while
 * inconsistent tables are internal errors.
 */
#include "simulation_setup/component_specs.h"

#include <algorithm>
#include <array>
#include <string>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/vxrun.h"
#include "simulation_setup/components.h"
#include "statements/subset_chain.h"

using vx::fstr;

namespace {

constexpr std::string_view clcmpa_name = "CLCMPA";
// The chains of all arguments, one after another.
constexpr int32_t chain_room = 200;
constexpr std::string_view chain_name = "DSMAP declared in subroutine CLCMPA";

// The refusal: FOUND stays 0; without recovery the call fails.
void refuse(fstr errmes) {
  // The caller has already printed the explanation. When vxrec answers non-zero errmes stays
  // blank, so a refusal then shows only in found.
  const int32_t can = vxrec(errmes);
  if (vx::passup(errmes, clcmpa_name)) return;
  if (!can) vx::fail(errmes, "E-Unexpected input in non-recovery mode", clcmpa_name);
}

}  // namespace

void clcmpa(std::string_view vname, int32_t narg, std::span<const int32_t> argset, const vx::TextArr& argtxt,
            const vx::TextArr& stnm, const vx::Arr1<int32_t>& ssz, const vx::TextArr& sttp,
            const vx::Arr1<int32_t>& elad, int32_t nv, const vx::TextArr& vnames, std::span<const int32_t> vnarg,
            std::span<const int32_t> vargsets, const vx::TextArr& stel, int32_t numss, const vx::Arr1<int32_t>& ssltsn,
            const vx::Arr1<int32_t>& ssbgsn, const vx::Arr1<int32_t>& ssios, const vx::Arr1<int32_t>& ssmpst,
            int32_t ssmpused, const vx::Arr1<int32_t>& ssmp, int32_t limit, std::string_view limname, int32_t offset,
            std::span<int32_t> list, int32_t& count, int32_t uselevels, const vx::TextArr& levnames, int32_t& found,
            int32_t& sorted, fstr errmes) {
  // Must precede all indexing by argument: the tables below hold seven entries, and chainstart one
  // more for the end mark.
  if (narg >= 8) return vx::interr(errmes, "E-XMMARG too small", clcmpa_name);
  found = 0;
  const std::string_view written = vx::rtrim(vname);

  // The variable, among the names or else the levels names.
  int32_t hit = 0, v = 0;
  gicfd(vname, static_cast<int32_t>(std::min<int64_t>(nv, vnames.size())), vnames, 1,
        static_cast<int32_t>(std::min<int64_t>(nv, vnames.size())), hit, v, errmes);
  if (vx::passup(errmes, clcmpa_name)) return;
  // Levels names share the numbering of the variables, so a v found here indexes the same vnarg
  // and vargsets.
  if (!hit && uselevels != 0) {
    const auto n = static_cast<int32_t>(std::min<int64_t>(nv, levnames.size()));
    gicfd(vname, n, levnames, 1, n, hit, v, errmes);
    if (vx::passup(errmes, clcmpa_name)) return;
  }
  if (!hit) {
    vxto1("\\n Unknown variable '%t'.", written, 0, errmes);
    if (vx::passup(errmes, clcmpa_name)) return;
    return refuse(errmes);
  }
  const int32_t want = vx::at1(vnarg, v);
  if (want != narg) {
    vxto2("\\n Expected %i arguments for variable '%t',", " but found %i.", written, "", want, narg, errmes);
    if (vx::passup(errmes, clcmpa_name)) return;
    return refuse(errmes);
  }
  if (narg > static_cast<int64_t>(argset.size()) || narg > argtxt.size())
    return vx::interr(errmes, "E-ARGSET or ARGTXT too short", clcmpa_name);

  // The required set of each argument, checked against the set tables
  // (the numbers come from files), and the element or chain written.
  const int64_t numst = std::min({stnm.size(), ssz.size(), sttp.size(), elad.size()});
  const auto set_ok = [&](int32_t s) {
    if (s >= 1 && s <= numst) return true;
    vxto2i("Set number=%i, NUMST=%i", "\\x", s, static_cast<int32_t>(numst), errmes);
    if (!vx::passup(errmes, clcmpa_name)) vx::interr(errmes, "E-Unexpected set number", clcmpa_name);
    return false;
  };
  int64_t first = 1;
  // Argument sets are packed in variable order. With counts 2, 1, 3 and v = 3, first becomes 4.
  for (int32_t j = 1; j < v; ++j) first += vx::at1(vnarg, j);
  std::array<int32_t, 7> req{}, size{}, low{}, high{}, elpos{};
  std::array<int32_t, 8> chainstart{};
  std::array<int32_t, chain_room> chain{};
  int32_t chainend = 0;
  for (int32_t i = 1; i <= narg; ++i) {
    const int64_t at = first + i - 1;
    if (at < 1 || at > static_cast<int64_t>(vargsets.size()))
      return vx::interr(errmes, "E-VARGSETS too short", clcmpa_name);
    const int32_t s = vx::at1(vargsets, at);
    if (!set_ok(s)) return;
    vx::at1(req, i) = s;
    vx::at1(size, i) = ssz(s);
    // Offsets into chain count from zero: the relations of argument i are entries chainstart(i) +
    // 1 to chainstart(i + 1), and equal offsets mean that no mapping is needed.
    vx::at1(chainstart, i) = chainend;
    const int32_t a = vx::at1(argset, i);
    if (a <= 0) {
      // An element of the required set, letter case ignored.
      const std::string el = vx::padded(argtxt(i).substr(0, 12), 12);
      int32_t p = 0;
      for (int32_t j = 1; j <= ssz(s) && p == 0; ++j) {
        const int64_t e = int64_t{elad(s)} + j - 1;
        if (e < 1 || e > stel.size()) return vx::interr(errmes, "E-Unexpected element address", clcmpa_name);
        if (iccheq(el, vx::padded(stel(e).substr(0, 12), 12))) p = j;
      }
      if (p == 0) {
        vxto2("\\n Argument number %i of variable '%t' is '\"%t\"'.", "\\x", written, vx::rtrim(el), i, 0, errmes);
        // Printed only if the line before it went well, so that an earlier error in errmes is
        // kept.
        if (!vx::isE(errmes)) vxto1("\\n  This is not an element of the required set '%t'.", stnm(s), 0, errmes);
        if (vx::passup(errmes, clcmpa_name)) return;
        return refuse(errmes);
      }
      vx::at1(elpos, i) = p;
    } else {
      if (!set_ok(a)) return;
      int32_t in = 0, depth = 0;
      // The relations found go behind the chainend entries already used, so all arguments share
      // the room of one array.
      zpsmis(a, s, 0, numss, numss, ssltsn, ssbgsn, in, depth, chain_room, chain_name, chainend, chain, errmes);
      if (vx::passup(errmes, clcmpa_name)) return;
      if (!in) {
        vxto2("\\n Argument number %i of variable '%t' is '%t'.", "\\x", written, stnm(a), i, 0, errmes);
        if (!vx::isE(errmes)) vxto1("\\n  This is not a subset of the required set '%t'.", stnm(s), 0, errmes);
        if (vx::passup(errmes, clcmpa_name)) return;
        return refuse(errmes);
      }
      chainend += depth;
    }
  }
  // Closes the slice of the last argument, since the walk reads chainstart(i + 1) for i = narg
  // too.
  vx::at1(chainstart, narg + 1) = chainend;

  // The range each argument runs through.
  for (int32_t i = 1; i <= 7; ++i) {
    // Places beyond narg run from 1 to 1 and add no tuples. With no arguments the one tuple left
    // gives component 1.
    vx::at1(low, i) = vx::at1(high, i) = 1;
    if (i > narg) continue;
    const int32_t a = vx::at1(argset, i);
    if (a == 0) {
      vx::at1(low, i) = vx::at1(high, i) = vx::at1(elpos, i);
    } else if (a > 0) {
      vx::at1(high, i) = ssz(a);
    } else {
      return vx::interr(errmes, "E-Unexpected ARG value", clcmpa_name);
    }
  }

  // Every position tuple, argument 7 outermost and argument 1 innermost.
  const int32_t cap = static_cast<int32_t>(std::min<int64_t>(limit, static_cast<int64_t>(list.size())));
  if (offset < 0) return vx::interr(errmes, "E-Unexpected OFFSET", clcmpa_name);
  std::array<int32_t, 7> loop{}, place{};
  for (int32_t i = 1; i <= 7; ++i) vx::at1(loop, i) = vx::at1(low, i);
  bool empty = false;
  // A written set of size 0 has high 0 below low 1. The walk is then skipped, and the choice is
  // accepted with count 0 and sorted 1.
  for (int32_t i = 1; i <= 7; ++i) empty = empty || vx::at1(low, i) > vx::at1(high, i);
  int32_t last = 0;
  count = 0;
  sorted = 1;
  while (!empty) {
    for (int32_t i = 1; i <= 7; ++i) {
      int32_t& at = vx::at1(place, i);
      at = vx::at1(loop, i);
      if (i <= narg && vx::at1(chainstart, i + 1) > vx::at1(chainstart, i)) {
        clcma1(vx::at1(loop, i), i, ssmpst, sttp, numss, ssios, narg, argset, elpos, ssmpused, ssmp, chainstart,
               chainend, chain, at, errmes);
        if (vx::passup(errmes, clcmpa_name)) return;
      }
    }
    // The sizes are those of the required sets, not of the written ones, because component numbers
    // count over the full range. With sizes 2 and 3, place (1, 2) gives 1 + 2 * (2 - 1) = 3.
    const int32_t c = vxparg('f', 7, narg, size, place, errmes);
    if (vx::passup(errmes, clcmpa_name)) return;
    ++count;
    // Room is tested before the write, and the sum is made in 64 bits and capped so that it cannot
    // wrap.
    incpar(static_cast<int32_t>(std::min<int64_t>(int64_t{offset} + count, INT32_MAX)), cap, limname, errmes);
    if (vx::passup(errmes, clcmpa_name)) return;
    vx::at1(list, int64_t{offset} + count) = c;
    if (count > 1 && c <= last) sorted = 0;
    last = c;
    // The next tuple.
    int32_t i = 1;
    // Arguments at their top go back to their low value and carry into the next. With tops 2 and
    // 3, (2, 1) is followed by (1, 2); a carry past argument 7 ends the walk.
    while (i <= 7 && vx::at1(loop, i) == vx::at1(high, i)) {
      vx::at1(loop, i) = vx::at1(low, i);
      ++i;
    }
    if (i > 7) break;
    ++vx::at1(loop, i);
  }
  // Set last, so an error during the walk leaves found at 0 although count and list may have
  // changed.
  found = 1;
}
