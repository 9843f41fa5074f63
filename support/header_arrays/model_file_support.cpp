/*
 * Reads the variable, set, element and subset sizes of Equations and Solution files, and holds a
 * few helpers for the set-up behind them. Each reader first settles the write type, "4b" for
 * labelled counted records or "ha" for headers, and then takes the matching branch. The size
 * routine at the centre asks for a count, tests it against the file, allocates temporary arrays of
 * that size and only then calls the list readers to fill them. Errors travel in the last argument,
 * and a routine returns as soon as a call has set it. The readers move the file position, so the
 * order of searches and reads matters.
 */
#include "header_arrays/model_file_support.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "header_arrays/counted_records.h"
#include "header_arrays/damaged_headers.h"
#include "header_arrays/header_search.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/model_records.h"
#include "run_frame/arrays.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"

using vx::fstr;

namespace {

constexpr std::string_view support_blanks4 = "    ";

// The first character of a text (a blank for an empty one).
char support_first(std::string_view s) { return s.empty() ? ' ' : s[0]; }

// A temporary array of at least one entry; false (with the allocation
// report) when there is no memory.
template <class A, class... Args>
bool temporary(A& a, int64_t n, std::string_view name, fstr errmes, Args... args) {
  if (a.allocate(std::max<int64_t>(n, 1), args...) == 0) return true;
  vxaerr(5014, errmes);
  peretm(name, errmes);
  return false;
}

// The strings of header HEADER of an "ha" file into ARR(1..N): refused
// (the file damaged, PROBLEM) unless they have LEN characters, and checked
// against the capacity DIM before anything is stored.
bool ha_strings(int32_t unit, std::string_view header, int32_t len, std::string_view problem, int32_t dim,
                std::string_view capname, vx::TextArr& arr, int32_t& n, std::string_view name, fstr errmes) {
  // The header is read in two passes: the first takes only its type and dimensions, so that a
  // wrong length or too many strings is refused before the second stores anything in the caller's
  // array.
  int32_t found = 0;
  ps4bfs(unit, header, found, errmes);
  if (vx::passup(errmes, name)) return false;
  if (found) {
    vx::ftext letter(1);
    int32_t ndim = 0, items = 0;
    ha::dims7 dims;
    hahmd7(unit, header, 1, 1, 0, "c", letter, ndim, dims, items, errmes);
    if (vx::passup(errmes, name)) return false;
    if (letter.view() == "c") {
      if (dims(2) != len) {
        ha::damaged(unit, errmes, problem, name);
        return false;
      }
      incpar(items, dim, capname, errmes);
      if (vx::passup(errmes, name)) return false;
    }
  }
  // A missing header or one of another type is reported here.
  int32_t l = 0;
  vx::ftext longname(70);
  getcvn(unit, header, arr, dim, 1, n, l, longname, errmes);
  if (vx::passup(errmes, name)) return false;
  // The length is tested again on what the reader returned, because the first test is skipped when
  // the header was not found or had another type.
  if (l != len) {
    ha::damaged(unit, errmes, problem, name);
    return false;
  }
  return true;
}

}  // namespace

// Only the "n" sets advance the count, so the flags n, y, n give 1, 0, 2. An unexpected flag ends
// the loop with an internal error, and the ordinals before it stay stored.
void zgords(int32_t /*dim*/, int32_t n, const vx::TextArr& flags, std::span<int32_t> ordinals, fstr errmes) {
  constexpr std::string_view name = "ZGORDS";
  int32_t count = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const char f = support_first(flags(i));
    int32_t& o = vx::at1(ordinals, i);
    if (f == 'y') {
      o = 0;
    } else if (f == 'n') {
      o = ++count;
    } else {
      return vx::interr(errmes, "E-Unexpected STPOSTSIM: " + std::string(flags(i)), name);
    }
  }
}

// Works through the variables with one running position in LIST, marks the components listed for a
// variable and appends the unmarked ones. With NCOMP 3, 5, 4, COUNT 0, 2, 4 and LIST 2, 5, COUNT2
// becomes 3, 3, 0 and LIST2 becomes 1, 3, 4.
void opptr(int32_t nv, std::span<const int32_t> ncomp, std::span<const int32_t> count, int32_t /*total*/,
           std::span<const int32_t> list, int32_t mmlist, int32_t /*mmcomp*/, std::span<int32_t> count2,
           int32_t& total2, std::span<int32_t> list2, std::span<int32_t> work, fstr errmes) {
  constexpr std::string_view name = "OPPTR";
  total2 = 0;
  std::size_t e = 0;
  for (int32_t v = 1; v <= nv; ++v) {
    const auto iv = static_cast<std::size_t>(v - 1);
    const int32_t nc = ncomp[iv], c = count[iv];
    count2[iv] = nc - c;
    // A variable with none or all of its components takes no entries from LIST, so the running
    // position stays where it is. Entries written for such a variable would shift those of the
    // variables after it.
    if (c == 0 || c == nc) continue;
    // The work array and the list must hold what this variable needs.
    if (static_cast<std::size_t>(nc) > work.size() || e + static_cast<std::size_t>(c) > list.size())
      return vx::interr(errmes, "E-WORK or LIST too short", name);
    // The marks of the previous variable must be cleared, or its components would be missing from
    // this complement.
    std::fill(work.begin(), work.begin() + nc, 0);
    for (int32_t k = 0; k < c; ++k) {
      const int32_t comp = list[e++];
      if (comp >= 1 && comp <= nc) vx::at1(work, comp) = 1;
    }
    int32_t added = 0;
    for (int32_t comp = 1; comp <= nc; ++comp) {
      if (vx::at1(work, comp)) continue;
      // The room is tested for each entry before it is stored, against the smaller of MMLIST and
      // the real length of LIST2.
      incpar(total2 + 1, std::min<int32_t>(mmlist, static_cast<int32_t>(list2.size())), "MMLIST", errmes);
      if (vx::passup(errmes, name)) return;
      list2[static_cast<std::size_t>(total2++)] = comp;
      ++added;
    }
    // Catches duplicates and components out of range, which mark fewer entries than COUNT says.
    // With 5 components and the list 2, 2 only one is marked, so 4 are added where 3 are expected.
    if (added != nc - c) return vx::fail(errmes, "E-addition check failed", name);
  }
}

// Reads the names first, which fixes NV, and then the component counts, which must agree with it
// in number. The largest count is worked out last, from the stored array.
void rdvars(int32_t unit, int32_t known, std::string_view wtype, int32_t dim, std::string_view capname,
            int32_t& maxcomp, int32_t& nv, vx::TextArr& names, std::span<int32_t> ncomp, fstr errmes) {
  constexpr std::string_view name = "RDVARS";
  vx::ftext wt(2);
  if (!ha::write_type(unit, known, wtype, wt, name, errmes)) return;
  if (wt.view() == "4b") {
    posfil(unit, "VARS", vxbas1::st.tfilpb, errmes);
    if (vx::passup(errmes, name)) return;
    r1c1bd(unit, dim, capname, names, 1, nv, support_blanks4, vxbas1::st.tfilpb, errmes);
    if (vx::passup(errmes, name)) return;
    int32_t total = 0;
    // The counts follow the names directly in a "4b" file, under no label of their own, so this
    // read relies on the position the names left.
    r1i1bd(unit, dim, capname, ncomp, 1, total, support_blanks4, vxbas1::st.tfilpb, errmes);
    if (!vx::isE(errmes)) tsteqi(total, nv, "E 2 110", errmes);
    if (vx::passup(errmes, name)) return;
  } else if (wt.view() == "ha") {
    int32_t len = 0;
    vx::ftext longname(70);
    getcvn(unit, "VARS", names, dim, 1, nv, len, longname, errmes);
    if (vx::passup(errmes, name)) return;
    if (len != 15) return ha::damaged(unit, errmes, "E-NCRead/LLVC problem", name);
    getimc(unit, "VNCP", ncomp, dim, 1, nv, 1, longname, errmes);
    if (vx::passup(errmes, name)) return;
  } else {
    return vx::interr(errmes, "E-Unexpected ReadType:" + wt.str(), name);
  }
  maxcomp = 0;
  for (int32_t v = 1; v <= nv; ++v) {
    const int32_t c = vx::at1(ncomp, v);
    // The first variable sets the maximum whatever its value, so a single count of -3 gives -3.
    // Without variables the result stays 0.
    if (v == 1 || c > maxcomp) maxcomp = c;
  }
}

// NUMST comes from the names alone; in a "4b" file the numbers of sizes and of labels are then
// compared with it. Those arrays are filled before the comparison, so after a mismatch they hold
// what was read.
void rdsts(int32_t unit, int32_t known, std::string_view wtype, int32_t dim, std::string_view capname, int32_t& numst,
           vx::TextArr& stnm, std::span<int32_t> ssz, vx::TextArr& stlb, fstr errmes) {
  constexpr std::string_view name = "RDSTS ";
  vx::ftext wt(2);
  if (!ha::write_type(unit, known, wtype, wt, name, errmes)) return;
  // Nothing is stored beyond what every output array holds.
  const auto cap = static_cast<int32_t>(
      std::min<int64_t>({int64_t{dim}, stnm.size(), stlb.size(), static_cast<int64_t>(ssz.size())}));
  int32_t found = 0;
  if (wt.view() == "4b") {
    ps4bfs(unit, "STNM", found, errmes);
    // A label that is not there ends the reading without an error. The outputs not yet reached
    // keep the caller's values, which is why callers preset them.
    if (vx::passup(errmes, name) || !found) return;
    r1c1bd(unit, cap, capname, stnm, 1, numst, support_blanks4, vxbas1::st.tfilpb, errmes);
    if (vx::passup(errmes, name)) return;
    ps4bfs(unit, "STSZ", found, errmes);
    if (vx::passup(errmes, name) || !found) return;
    int32_t total = 0;
    r1i1bd(unit, cap, capname, ssz, 1, total, support_blanks4, vxbas1::st.tfilpb, errmes);
    // The counts are compared only after a good read, so that a read error is not followed by a
    // second test on a meaningless total.
    if (!vx::isE(errmes)) tsteqi(total, numst, "E 1 110", errmes);
    if (vx::passup(errmes, name)) return;
    ps4bfs(unit, "STLB", found, errmes);
    if (vx::passup(errmes, name) || !found) return;
    r1c1bd(unit, cap, capname, stlb, 1, total, support_blanks4, vxbas1::st.tfilpb, errmes);
    if (!vx::isE(errmes)) tsteqi(total, numst, "E 1 120", errmes);
    vx::passup(errmes, name);
  } else if (wt.view() == "ha") {
    if (!ha_strings(unit, "STNM", 12, "E-NCRead/LLST problem", cap, capname, stnm, numst, name, errmes)) return;
    vx::ftext longname(70);
    getimc(unit, "SSZ ", ssz, cap, 1, numst, 1, longname, errmes);
    if (vx::passup(errmes, name)) return;
    int32_t n = 0;
    // The label count goes to a local variable, and NUMST keeps the number of names.
    ha_strings(unit, "STLB", 80, "E-NCRead/LLABEL problem", cap, capname, stlb, n, name, errmes);
  }
}

// Prefers the item count of STEL and falls back on the status letters with the set sizes. When
// STEL is found, ELSTFLAG and STELST are not touched.
void vxhmel(int32_t unit, int32_t known, std::string_view wtype, int32_t dim, int32_t numst,
            std::span<const int32_t> ssz, int32_t& elstflag, vx::TextArr& stelst, int32_t& numel, fstr errmes) {
  constexpr std::string_view name = "VXHMEL";
  int32_t found = 0;
  ps4bfs(unit, "STEL", found, errmes);
  if (vx::passup(errmes, name)) return;
  if (found) {
    int32_t n = 0;
    hahmd1(unit, "STEL", n, errmes);
    if (vx::passup(errmes, name)) return;
    // The count sizes the caller's element arrays: the names must be there.
    if (!ha::file_holds(unit, n, 1, name, errmes)) return;
    numel = n;
    return;
  }
  ps4bfs(unit, "ELST", elstflag, errmes);
  // With neither header on the file ELSTFLAG is 0 and NUMEL keeps the value it came in with.
  if (vx::passup(errmes, name) || !elstflag) return;
  const auto cap =
      static_cast<int32_t>(std::min<int64_t>({int64_t{dim}, stelst.size(), static_cast<int64_t>(ssz.size())}));
  int32_t total = 0;
  // An "ha" file holds the letters as a header of its own; a "4b" file as
  // counted records after the label.
  vx::ftext wt(2);
  if (!ha::write_type(unit, known, wtype, wt, name, errmes)) return;
  if (wt.view() == "ha") {
    int32_t len = 0;
    vx::ftext longname(70);
    getcvn(unit, "ELST", stelst, cap, 1, total, len, longname, errmes);
  } else {
    // Reading the write type rewinds the file, so the label found above has to be searched for
    // again before its records can be read.
    ps4bfs(unit, "ELST", found, errmes);
    if (!vx::isE(errmes)) r1c1bd(unit, cap, "MMNST", stelst, 1, total, support_blanks4, vxbas1::st.tfilpb, errmes);
  }
  if (vx::passup(errmes, name)) return;
  if (total != numst) return ha::damaged(unit, errmes, "E-NUMST problem", name);
  // Summed in 64 bits: a count beyond 32 bits comes from a damaged file.
  int64_t sum = numel;
  // Only "k" sets with a size of at least zero count: the letters k, u, k with the sizes 2, 3, 4
  // add 2 + 4 = 6.
  for (int32_t s = 1; s <= numst; ++s)
    if (support_first(stelst(s)) == 'k' && vx::at1(ssz, s) >= 0) sum += vx::at1(ssz, s);
  if (sum > std::numeric_limits<int32_t>::max()) return vx::fail(errmes, "E-Too many element names", name);
  numel = static_cast<int32_t>(sum);
}

// Takes the groups in turn: variables, sets with their elements, argument lists, subsets. A
// failure returns at once, leaving the sizes of the later groups at their presets.
void rdneqsl(int32_t unit, int32_t known, std::string_view wtype, int32_t& nvar, int32_t& nvcar, int32_t& maxcomp,
             int32_t& stnmflag, int32_t& numst, int32_t& numel, int32_t& elstflag, int32_t& vclbflag, int32_t& ssflag,
             int32_t& numss, int32_t& nssmp, fstr errmes) {
  constexpr std::string_view name = "RDNEQSL";
  vx::ftext wt(2);
  if (!ha::write_type(unit, known, wtype, wt, name, errmes)) return;
  const bool b4 = wt.view() == "4b";
  if (!b4 && wt.view() != "ha") return vx::interr(errmes, "E-Unexpected ThisReadType:" + wt.str(), name);
  // Preset before any search, so that an absent optional array reports -1 and its flag 0.
  nvcar = nssmp = numss = -1;
  vclbflag = ssflag = elstflag = 0;
  numel = 0;

  // Variables.
  int32_t found = 0;
  rhmdv2(unit, wt, "VARS", 1, found, nvar, errmes);
  if (vx::passup(errmes, name)) return;
  // Every variable takes at least 4 bytes of the file: a count beyond that
  // comes from a damaged file and is never allocated.
  if (!ha::file_holds(unit, nvar, 4, name, errmes)) return;
  {
    // The names are read only because the component counts come with them; the block frees both
    // arrays once the largest count is known.
    vx::TextArr names;
    vx::Arr1<int32_t> ncomp;
    if (!temporary(names, nvar, name, errmes, std::size_t{15}) || !temporary(ncomp, nvar, name, errmes)) return;
    int32_t nv = 0;
    rdvars(unit, 1, wt, static_cast<int32_t>(ncomp.size()), "MMNVC - local to this routine", maxcomp, nv, names,
           std::span<int32_t>(ncomp.data(), static_cast<std::size_t>(ncomp.size())), errmes);
    if (vx::passup(errmes, name)) return;
  }

  // Sets and their elements.
  rhmdv2(unit, wt, "STNM", 1, stnmflag, numst, errmes);
  if (vx::passup(errmes, name)) return;
  if (!ha::file_holds(unit, numst, 4, name, errmes)) return;
  ps4bfs(unit, "ELST", elstflag, errmes);
  if (vx::passup(errmes, name)) return;
  // Element names are counted only when ELST is present. A file with STEL but no ELST therefore
  // leaves NUMEL at 0.
  if (stnmflag && elstflag) {
    vx::TextArr stnm, stlb, status;
    if (!temporary(stnm, numst, name, errmes, std::size_t{12}) ||
        !temporary(stlb, numst, name, errmes, std::size_t{80}) ||
        !temporary(status, numst, name, errmes, std::size_t{1}))
      return;
    // Sets without sizes on the file count as empty.
    std::vector<int32_t> sizes(static_cast<std::size_t>(std::max(numst, 1)), 0);
    const auto cap = static_cast<int32_t>(sizes.size());
    int32_t nst = 0, elst = 0;
    rdsts(unit, 1, wt, cap, "MMNST - local to this routine", nst, stnm, sizes, stlb, errmes);
    if (vx::passup(errmes, name)) return;
    // The flag goes to a local variable because this call leaves it unset when STEL supplies the
    // count; the caller's flag was already settled by the search above.
    vxhmel(unit, 1, wt, cap, numst, sizes, elst, status, numel, errmes);
    if (vx::passup(errmes, name)) return;
  }

  // Argument lists of the variables.
  rhmdv2(unit, wt, "VCAR", b4 ? 0 : 1, found, nvcar, errmes);
  if (vx::passup(errmes, name)) return;
  if (found) {
    ps4bfs(unit, "VCLB", vclbflag, errmes);
    if (vx::passup(errmes, name)) return;
  }

  // Subsets.
  rhmdv2(unit, wt, b4 ? "SSI1" : "SSLS", 0, ssflag, numss, errmes);
  if (vx::passup(errmes, name)) return;
  if (ssflag) {
    rhmdv2(unit, wt, "SSMP", 0, ssflag, nssmp, errmes);
    vx::passup(errmes, name);
  }
}

void tmodel(int32_t unit, std::string_view mname, int32_t version, std::string_view ident, fstr errmes) {
  constexpr std::string_view name = "TMODEL";
  // Unit 0 is the terminal and passes; a negative unit is refused before anything is printed.
  tstlei(0, unit, "E 1 110", errmes);
  if (vx::passup(errmes, name)) return;
  vxtog("u", unit, "\\n THE UNDERLYING MODEL IS '%t'.", "\\n  VERSION NUMBER IS %i", "\\n   IDENTIFIER IS \\b'%t'",
        mname, ident, " ", version, 0, 0.0f, 0.0f, errmes);
  vx::passup(errmes, name);
}
