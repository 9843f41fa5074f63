/*
 * Writes the set, element and subset tables of a model to a unit, either as named headers ("ha")
 * or as labelled runs ("4b"). Each writer starts with open_writer, which settles the form and
 * decides whether sets flagged 'y' are to be left out. If nothing is left out, the caller's arrays
 * go straight to strings_out and ints_out; otherwise the entries flagged 'n' are first packed into
 * temporaries, with set numbers and start positions worked out again. Errors travel in errmes, and
 * a writer stops at the first one, leaving what it has already written in place. Set numbers and
 * stored positions count from 1.
 */
#include "header_arrays/model_sets.h"

#include <algorithm>
#include <string>

#include "header_arrays/counted_records.h"
#include "header_arrays/ha_read.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/model_file_support.h"
#include "header_arrays/model_records.h"
#include "header_arrays/record_runs.h"
#include "run_frame/arrays.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"

using vx::fstr;

namespace {

constexpr std::string_view sets_blanks4 = "    ";

using ispan = std::span<const int32_t>;

// The first character of a text (a blank for an empty one).
char sets_first(std::string_view s) { return s.empty() ? ' ' : s[0]; }

// The span borrows the array's storage, so the array must outlive it. It covers the whole
// allocation, including the spare entry of an empty temporary, which is why the count to write is
// passed separately.
template <class T>
ispan view(const vx::Arr1<T>& a) {
  return ispan(a.data(), static_cast<std::size_t>(a.size()));
}

// What the opening of every writer finds.
struct opening {
  bool b4 = false;
  // Both limits stay 0 for "ha". The integer limit also stays 0 when the writer did not ask for
  // it, so such an opening must not be used for integer runs in "4b".
  int32_t mmrli = 0, mmrlch = 0;
  bool asked = false;   // both flags set
  bool filter = false;  // the set filter is in force
  // Counted only when both flags are set; otherwise it stays 0 and says nothing about the number
  // of sets.
  int32_t nord = 0;     // ordinary sets counted
};

// The write type, the record limits and the scan of the set postsim flags.
bool open_writer(std::string_view wtype, bool need_mmrli, int32_t numst, int32_t know, int32_t ignore, int32_t dimpost,
                 const vx::TextArr& stpost, std::string_view name, opening& o, fstr errmes) {
  // Trailing blanks are dropped, so a padded "4b  " is accepted; the comparison is otherwise
  // exact, including case.
  const std::string_view wt = vx::rtrim(wtype);
  if (wt == "4b") {
    o.b4 = true;
    if (need_mmrli) {
      vxbnf1("mmrli", o.mmrli, errmes);
      if (vx::passup(errmes, name)) return false;
    }
    vxbnf1("mmrlch", o.mmrlch, errmes);
    if (vx::passup(errmes, name)) return false;
  } else if (wt != "ha") {
    vx::interr(errmes, "E-Unexpected WriteType:" + std::string(wtype), name);
    return false;
  }
  // Unless both flags are nonzero the postsim flags are never looked at, so neither their
  // dimension nor their values are checked.
  o.asked = know && ignore;
  if (!o.asked) return true;
  // Must come before the scan, which reads entries 1 to numst.
  if (dimpost < numst) {
    vx::interr(errmes, "E-DimSTPostsim error", name);
    return false;
  }
  bool any_y = false;
  for (int32_t s = 1; s <= numst; ++s) {
    const char f = sets_first(stpost(s));
    if (f == 'n') {
      ++o.nord;
    } else if (f == 'y') {
      any_y = true;
    } else {
      vx::interr(errmes, "E-Unexpected STPostsim value:" + std::string(stpost(s)), name);
      return false;
    }
  }
  // One 'y' is enough to turn the filter on. Flags n, y, n give nord 2 and a filter; n, n, n give
  // nord 3 and no filter, so the arrays can be written without copying.
  o.filter = any_y;
  return true;
}

// Always returns false, so an allocation test can end in "|| sets_no_memory(...)" and report the
// failure in the same expression.
bool sets_no_memory(std::string_view name, fstr errmes) {
  vxaerr(5014, errmes);
  peretm(name, errmes);
  return false;
}

// A temporary array of at least one entry.
bool temp_ints(vx::Arr1<int32_t>& a, int64_t n, std::string_view name, fstr errmes) {
  // A request for 0 entries still allocates one, so size() can serve as a declared dimension of at
  // least 1 while the count remains 0.
  return a.allocate(std::max<int64_t>(n, 1), 0) == 0 || sets_no_memory(name, errmes);
}
bool temp_texts(vx::TextArr& a, int64_t n, std::size_t len, std::string_view name, fstr errmes) {
  return a.allocate(std::max<int64_t>(n, 1), len) == 0 || sets_no_memory(name, errmes);
}

// N strings of an array of DIM as header HEADER ("ha", strings of HALEN) or
// as label LABEL (blank for none) and a run of strings at their declared
// length ("4b").
bool strings_out(int32_t unit, const opening& o, std::string_view header, std::string_view label, const vx::TextArr& a,
                 int32_t dim, int32_t n, int32_t halen, std::string_view longname, std::string_view name, fstr errmes) {
  // An empty array is written from a declared size of at least one.
  if (n == 0) dim = std::max(dim, 1);
  // The label goes out as a run of its own ahead of the data. With a blank label the data simply
  // follows the previous run, so the order of calls is part of the "4b" layout.
  if (o.b4) {
    if (!label.empty() && !vx::runs::write(unit, label, name, errmes)) return false;
    wr1c1b(unit, dim, a, 1, n, o.mmrlch, sets_blanks4, errmes);
  } else {
    putcv(unit, header, a, dim, 1, n, halen, longname, errmes);
  }
  return !vx::passup(errmes, name);
}

// N integers of an array of DIM as a 2I header of N rows and 1 column
// ("ha") or as label LABEL (blank for none) and an integer run ("4b").
bool ints_out(int32_t unit, const opening& o, std::string_view header, std::string_view label, ispan a, int32_t dim,
              int32_t n, std::string_view longname, std::string_view name, fstr errmes) {
  // Same scheme as strings_out, but limited by mmrli. The header name and long name are used only
  // for "ha", the label only for "4b".
  if (o.b4) {
    if (!label.empty() && !vx::runs::write(unit, label, name, errmes)) return false;
    wr1i1b(unit, dim, a, 1, n, o.mmrli, sets_blanks4, errmes);
  } else {
    putiv(unit, header, a, dim, 1, n, 1, longname, errmes);
  }
  return !vx::passup(errmes, name);
}

// Ask this only when the filter is on: only then are the flags known to exist and to be 'n' or
// 'y'.
bool ordinary(const vx::TextArr& stpost, int32_t s) { return sets_first(stpost(s)) == 'n'; }

}  // namespace

// Writes names, sizes and labelling information, in that order, for all sets or only the ordinary
// ones.
void wrsts(int32_t unit, std::string_view wtype, int32_t mmnst, int32_t numst, const vx::TextArr& stnm,
           std::span<const int32_t> ssz, const vx::TextArr& stlb, int32_t know, int32_t ignore, int32_t dimpost,
           const vx::TextArr& stpost, fstr errmes) {
  constexpr std::string_view name = "WRSTS";
  opening o;
  if (!open_writer(wtype, true, numst, know, ignore, dimpost, stpost, name, o, errmes)) return;
  constexpr std::string_view ln1 = "STNAM(NUMST) - names of the sets";
  constexpr std::string_view ln2 = "SSZ(NUMST) - sizes of the sets";
  constexpr std::string_view ln3 = "STLB(NUMST) - labelling information for the sets";
  if (!o.filter) {
    // The && chain keeps the order and skips the remaining tables once one has failed.
    if (strings_out(unit, o, "STNM", "STNM", stnm, mmnst, numst, 12, ln1, name, errmes) &&
        ints_out(unit, o, "SSZ ", "STSZ", ssz, mmnst, numst, ln2, name, errmes))
      strings_out(unit, o, "STLB", "STLB", stlb, mmnst, numst, 80, ln3, name, errmes);
    return;
  }
  vx::TextArr names, labels;
  vx::Arr1<int32_t> sizes;
  if (!temp_texts(names, o.nord, 12, name, errmes) || !temp_ints(sizes, o.nord, name, errmes) ||
      !temp_texts(labels, o.nord, 80, name, errmes))
    return;
  // k is the packed position, s the original set number. With flags n, y, n, sets 1 and 3 land in
  // positions 1 and 2.
  int32_t k = 0;
  for (int32_t s = 1; s <= numst; ++s) {
    if (!ordinary(stpost, s)) continue;
    // Stops before a write past the temporaries; k is then nord + 1, so the test after the loop
    // reports it.
    if (++k > o.nord) break;
    names(k).set(stnm(s));
    sizes(k) = vx::at1(ssz, s);
    labels(k).set(stlb(s));
  }
  if (k != o.nord) return vx::interr(errmes, "E-NumOrdSets problem", name);
  const auto dim = static_cast<int32_t>(sizes.size());
  if (strings_out(unit, o, "STNM", "STNM", names, dim, k, 12, ln1, name, errmes) &&
      ints_out(unit, o, "SSZ ", "STSZ", view(sizes), dim, k, ln2, name, errmes))
    strings_out(unit, o, "STLB", "STLB", labels, dim, k, 80, ln3, name, errmes);
}

// Writes the statuses, then in "4b" a block of names for each known set, then the joined name list
// and, on request, the start addresses. The last two use the header form whatever the write type.
void wrstel(int32_t unit, std::string_view wtype, int32_t mmnst, int32_t numst, std::span<const int32_t> ssz,
            const vx::TextArr& stelst, int32_t mmel, const vx::TextArr& stel, int32_t know, int32_t ignore,
            int32_t dimpost, const vx::TextArr& stpost, int32_t wrelad, std::span<const int32_t> elad, fstr errmes) {
  constexpr std::string_view name = "WRSTEL";
  opening o;
  // No integer limit is fetched, because the only integers here, ELAD, are written in header form.
  if (!open_writer(wtype, false, numst, know, ignore, dimpost, stpost, name, o, errmes)) return;
  const auto size = [&](int32_t s) { return vx::at1(ssz, s); };
  const auto known = [&](int32_t s) { return sets_first(stelst(s)) == 'k'; };

  // 1. The element statuses.
  constexpr std::string_view ln1 = "STELST(NUMST) - whether sets have known elements (k means known)";
  if (!o.filter) {
    if (!strings_out(unit, o, "ELST", "ELST", stelst, mmnst, numst, 1, ln1, name, errmes)) return;
  } else {
    vx::TextArr st;
    if (!temp_texts(st, o.nord, 1, name, errmes)) return;
    int32_t k = 0;
    // The second ++k test keeps the store inside the temporary, and the loop condition ends the
    // scan once k has passed nord.
    for (int32_t s = 1; s <= numst && k <= o.nord; ++s)
      if (ordinary(stpost, s) && ++k <= o.nord) st(k).set(stelst(s));
    if (k != o.nord) return vx::interr(errmes, "E-NumOrdSets problem", name);
    if (!strings_out(unit, o, "ELST", "ELST", st, static_cast<int32_t>(st.size()), k, 1, ln1, name, errmes)) return;
  }

  // 2. The element total and, in "4b", the block of each known set.
  int64_t total = 0;
  // p walks through stel on the basis that the known sets' names lie back to back in set order.
  // Known sets of sizes 3 and 2 start at 1 and 4. It does not consult elad.
  int32_t p = 1;
  for (int32_t s = 1; s <= numst; ++s) {
    if (size(s) < 0 || !known(s)) continue;
    // The filter affects only the total. In "4b" a known set flagged 'y' still gets its block, and
    // p has to move past its names in any case. The sum is 64-bit so that it can be compared with
    // the 32-bit limit below.
    if (!o.filter || ordinary(stpost, s)) total += size(s);
    if (!o.b4) continue;
    std::string label;
    if (!ha::element_header(s, label, name, errmes) || !vx::runs::write(unit, label, name, errmes)) return;
    wr1c1b(unit, mmel, stel, p, size(s), o.mmrlch, sets_blanks4, errmes);
    if (vx::passup(errmes, name)) return;
    p += size(s);
  }
  if (total > ha::int32_max) return vx::interr(errmes, "E-NumEltToWrite2 problem", name);
  const auto n = static_cast<int32_t>(total);

  // 3. The element names are 12 characters long.
  if (mmel >= 1 && stel.elem_len() != 12) return vx::interr(errmes, "E-Unexpected size of STEL(1)", name);

  // 4. STEL, in both write types.
  const opening ha_form;
  if (!o.filter) {
    // Without a filter the first n names of stel are written as they stand, on the same
    // back-to-back basis as the blocks.
    if (!strings_out(unit, ha_form, "STEL", "", stel, mmel, n, 12, "STEL array", name, errmes)) return;
  } else {
    vx::TextArr names;
    if (!temp_texts(names, n, 12, name, errmes)) return;
    int64_t k = 0;
    for (int32_t s = 1; s <= numst; ++s) {
      if (!known(s) || !ordinary(stpost, s)) continue;
      // The total above passes over negative sizes; here one is an error, so the address step
      // below can add up sizes without meeting a negative one.
      if (size(s) < 0) return vx::interr(errmes, "E-STSZ should not be negative here", name);
      const int32_t a = vx::at1(elad, s);
      // The set's names must lie in the element list.
      tstlei(1, a, "E 3 110", errmes);
      // Equivalent to a + size - 1 <= mmel, but without a sum that could overflow. With mmel 10
      // and size 4, a = 7 fits (6 <= 6) and a = 8 does not (7 <= 6). The isE test keeps a first
      // failure from being followed by a second check.
      if (!vx::isE(errmes)) tstlei(a - 1, mmel - size(s), "E 3 120", errmes);
      if (vx::passup(errmes, name)) return;
      for (int32_t j = 0; j < size(s); ++j) {
        if (++k > n) return vx::interr(errmes, "E-NumEltToWrite2 problem", name);
        names(k).set(stel(a + j));
      }
    }
    // Catches a shortfall; the test inside the loop catches an excess. Both mean that this pass
    // and the total disagree.
    if (k != n) return vx::interr(errmes, "E-NumEltToWrite2 problem", name);
    if (!strings_out(unit, ha_form, "STEL", "", names, static_cast<int32_t>(names.size()), n, 12, "STEL array", name,
                     errmes))
      return;
  }

  // 5. ELAD, in both write types.
  if (!wrelad) return;
  // The caller's addresses still hold when no set was left out.
  if (!o.filter) {
    ints_out(unit, ha_form, "ELAD", "", elad, mmnst, numst, "ELAD array", name, errmes);
    return;
  }
  vx::Arr1<int32_t> addr;
  if (!temp_ints(addr, o.nord, name, errmes)) return;
  int32_t k = 0;
  int64_t before = 0;
  for (int32_t s = 1; s <= numst; ++s) {
    if (!ordinary(stpost, s)) continue;
    if (++k > o.nord) break;
    // The address is 1 plus the sizes of the known ordinary sets before this one. Kept sets of
    // sizes 3 (known), 5 (not known) and 2 (known) get 1, 4 and 4: a set without known elements
    // takes no room in the packed STEL.
    addr(k) = static_cast<int32_t>(1 + before);
    if (known(s)) before += size(s);
  }
  if (k != o.nord) return vx::interr(errmes, "E-NumOrdSets3 problem", name);
  ints_out(unit, ha_form, "ELAD", "", view(addr), static_cast<int32_t>(addr.size()), k, "ELAD array", name, errmes);
}

// Writes the set types, then the subset tables and their mappings. Sets and subsets have separate
// flags, and a 'y' among either sends the subset tables through packing and renumbering.
void wrssmp(int32_t unit, std::string_view wtype, int32_t mmnss, int32_t numss, std::span<const int32_t> ssltsn,
            std::span<const int32_t> ssbgsn, std::span<const int32_t> ssios, std::span<const int32_t> ssmpst,
            int32_t mmnst, int32_t numst, const vx::TextArr& sttp, std::span<const int32_t> ssz, int32_t dssmp,
            int32_t nssmp, std::span<const int32_t> ssmp, int32_t know, int32_t ignore, int32_t dimstpost,
            const vx::TextArr& stpost, int32_t /*dimsspost*/, const vx::TextArr& sspost, fstr errmes) {
  constexpr std::string_view name = "WRSSMP";
  opening o;
  if (!open_writer(wtype, true, numst, know, ignore, dimstpost, stpost, name, o, errmes)) return;
  int32_t nssord = 0;
  bool any_y = false;
  // sspost is read only when both flags are set, and must then hold numss flags. nssord is not
  // needed otherwise, because packing is reached only through a 'y' found by one of the two scans.
  if (o.asked) {
    for (int32_t k = 1; k <= numss; ++k) {
      const char f = sets_first(sspost(k));
      if (f == 'n') {
        ++nssord;
      } else if (f == 'y') {
        any_y = true;
      } else {
        return vx::interr(errmes, "E-Unexpected SSPostsim value:" + std::string(sspost(k)), name);
      }
    }
  }

  // 1. The set types.
  constexpr std::string_view ln_tp = "STTP(NUMST) - set types (n=nonintertemporal, i=intertemporal)";
  // Depends on the set flags alone, so the types can go out in full even when some subsets are
  // dropped.
  if (!o.filter) {
    if (!strings_out(unit, o, "STTP", "STTP", sttp, mmnst, numst, 1, ln_tp, name, errmes)) return;
  } else {
    vx::TextArr tp;
    if (!temp_texts(tp, o.nord, 1, name, errmes)) return;
    int32_t k = 0;
    for (int32_t s = 1; s <= numst; ++s)
      if (ordinary(stpost, s) && ++k <= o.nord) tp(k).set(sttp(s));
    if (k != o.nord) return vx::interr(errmes, "E-NumOrdSets problem", name);
    if (!strings_out(unit, o, "STTP", "STTP", tp, static_cast<int32_t>(tp.size()), k, 1, ln_tp, name, errmes)) return;
  }

  constexpr std::string_view ln_ls = "SSLTSN(NUMSS) - Subsets. Small set numbers";
  constexpr std::string_view ln_bs = "SSBGSN(NUMSS) - Subsets. Big set numbers";
  constexpr std::string_view ln_io = "SSIOS(NUMSS) - Subsets. Offsets when sets are intertemporal";
  constexpr std::string_view ln_ms = "SSMPST(NUMSS) - Start position in SSMP of subset mappings";
  constexpr std::string_view ln_mp = "SSMP(NSSMP) - Values of subset mappings - starts at header SSMS";

  // 2. The subsets as given.
  if (!o.filter && !any_y) {
    // In "4b" the four integer tables follow one another under the single label SSI1, so they can
    // be told apart only by their order. The mappings have a label of their own.
    if (ints_out(unit, o, "SSLS", "SSI1", ssltsn, mmnss, numss, ln_ls, name, errmes) &&
        ints_out(unit, o, "SSBS", "", ssbgsn, mmnss, numss, ln_bs, name, errmes) &&
        ints_out(unit, o, "SSIO", "", ssios, mmnss, numss, ln_io, name, errmes) &&
        ints_out(unit, o, "SSMS", "", ssmpst, mmnss, numss, ln_ms, name, errmes))
      ints_out(unit, o, "SSMP", "SSMP", ssmp, dssmp, nssmp, ln_mp, name, errmes);
    return;
  }

  // 3. The ordinary subsets, their sets renumbered.
  vx::Arr1<int32_t> ord;
  // Indexed by the original set number, hence numst entries rather than nord; it yields the number
  // to write in its place.
  if (!temp_ints(ord, numst, name, errmes)) return;
  zgords(dimstpost, numst, stpost, std::span<int32_t>(ord.data(), static_cast<std::size_t>(ord.size())), errmes);
  if (vx::passup(errmes, name)) return;
  vx::Arr1<int32_t> small, big, offs, starts;
  if (!temp_ints(small, nssord, name, errmes) || !temp_ints(big, nssord, name, errmes) ||
      !temp_ints(offs, nssord, name, errmes) || !temp_ints(starts, nssord, name, errmes))
    return;
  // A set number of a subset must name a set.
  const auto set_of = [&](int32_t s) {
    // Has to pass before the number is used as an index into ord or ssz.
    tstlei(1, s, "E 3 210", errmes);
    if (!vx::isE(errmes)) tstlei(s, numst, "E 3 220", errmes);
    return !vx::passup(errmes, name);
  };
  int32_t k = 0;
  int64_t t = 0;
  for (int32_t j = 1; j <= numss; ++j) {
    if (sets_first(sspost(j)) != 'n') continue;
    // The spans are indexed from 0, while ord, small and the other temporaries are indexed from 1.
    const auto ij = static_cast<std::size_t>(j - 1);
    if (!set_of(ssltsn[ij]) || !set_of(ssbgsn[ij])) return;
    if (++k > nssord) break;
    small(k) = ord(ssltsn[ij]);
    big(k) = ord(ssbgsn[ij]);
    offs(k) = ssios[ij];
    // Each map starts right after the previous one and is as long as its small set. Small sets of
    // sizes 3, 0 and 2 give starts 1, 4 and 4 and a total t of 5. A negative size counts as 0,
    // matching the skip in the copying pass.
    starts(k) = static_cast<int32_t>(1 + t);
    t += std::max(vx::at1(ssz, ssltsn[ij]), 0);
  }
  if (k != nssord) return vx::interr(errmes, "E-NumOrdSubsets2 problem", name);
  const auto dim = static_cast<int32_t>(small.size());
  if (!ints_out(unit, o, "SSLS", "SSI1", view(small), dim, k, ln_ls, name, errmes) ||
      !ints_out(unit, o, "SSBS", "", view(big), dim, k, ln_bs, name, errmes) ||
      !ints_out(unit, o, "SSIO", "", view(offs), dim, k, ln_io, name, errmes))
    return;

  // The new maps: each ordinary subset's values, one after another.
  if (t > ha::int32_max) return vx::interr(errmes, "E-NumOrdSubsets2 problem", name);
  vx::Arr1<int32_t> map;
  if (!temp_ints(map, t, name, errmes)) return;
  // The second pass visits the same subsets in the same order, so k finds the start computed for
  // each in the first.
  k = 0;
  for (int32_t j = 1; j <= numss; ++j) {
    if (sets_first(sspost(j)) != 'n') continue;
    ++k;
    const auto ij = static_cast<std::size_t>(j - 1);
    const int32_t n = vx::at1(ssz, ssltsn[ij]);
    if (n <= 0) continue;
    const int32_t from = ssmpst[ij];
    // The subset's map must lie within the maps given.
    tstlei(1, from, "E 3 230", errmes);
    // As with the element names, the size is subtracted on the right so that no sum of position
    // and length can overflow.
    if (!vx::isE(errmes)) tstlei(from - 1, nssmp - n, "E 3 240", errmes);
    if (vx::passup(errmes, name)) return;
    // The mapping values are copied unchanged; only the place where each map starts is new.
    for (int32_t i = 0; i < n; ++i) map(starts(k) + i) = ssmp[static_cast<std::size_t>(from - 1 + i)];
  }
  // Nothing may be written between SSIO and this table, since in "4b" it is the fourth run under
  // SSI1.
  if (ints_out(unit, o, "SSMS", "", view(starts), dim, nssord, ln_ms, name, errmes))
    ints_out(unit, o, "SSMP", "SSMP", view(map), static_cast<int32_t>(map.size()), static_cast<int32_t>(t), ln_mp, name,
             errmes);
}
