// Page-out and page-in of the simulation arrays of kxinc5 through their work
// files.  Each work file holds the last page-out of its group only: chained
// records, one array after another, in this order:
//   multi-step solutions  MSTSOL(1..NCOL, s, m) for s = 1..MMSBT+1, and within
//                         it m = 1..DMSTSL
//   solution vectors      FULSOL(1..NCOL), CPMSOL(1..NCOL), then for the
//                         methods "gragg" and "midpt" LSTSOL(1..NCOL, s) for
//                         s = 1..MMSBT+1
//   max/mean changes      MVMAXP, MVMAXC, MVMEAP, MVMEAC, MVSINT, MVXTPC,
//                         each 1..TNUMMV
//   FGA names             VNFGA(1..TVNFGA)
//   simulation work       when TLVAL > 0 PRELEV, PSTLEV, PRELVI, PSTLVI
//                         (1..TLVAL); ENDSOL, PNDSOL (1..TBCOL); LHSMAP,
//                         CPFSOL, CPXNAP, CPSHAP (1..NCOL)
//
// Every array is written and read with its own extent as capacity, so a
// group that is not in memory (freed, or shrunk to one element by an earlier
// page-out) is never read or written outside its arrays.  A page-out finds
// a group it would free not wholly allocated before it writes anything, and
// the paged-out flags of zgmemwf refuse a second page-out of a group that is
// paged out and a page-in that reads a group that is not.
#include <algorithm>
#include <span>
#include <string_view>

#include "header_arrays/array_print.h"
#include "header_arrays/chained_records.h"
#include "model_tables/kxinc5.h"
#include "model_tables/zgmemwf.h"
#include "run_frame/close_files.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"

using vx::fstr;

namespace kxinc5 {

namespace {

constexpr std::string_view paged_twice = "E-Unexpected page-out of arrays already paged out";
constexpr std::string_view not_paged = "E-Unexpected page-in of arrays not paged out";

// Views the whole array, so that the span handed to a read or write has the same extent as the
// capacity that dim gives beside it.
template <class T>
std::span<T> all(vx::Arr1<T>& a) {
  return {a.data(), static_cast<std::size_t>(a.size())};
}
template <class T>
int32_t dim(const vx::Arr1<T>& a) {
  // Sizes are 64-bit while the record routines take a 32-bit capacity, so a larger extent is cut
  // to INT32_MAX instead of wrapping to a negative number.
  return static_cast<int32_t>(std::min<int64_t>(a.size(), INT32_MAX));
}
int32_t dim(const vx::TextArr& a) { return static_cast<int32_t>(std::min<int64_t>(a.size(), INT32_MAX)); }

// Column j of a 2-D real array, and its extent.
std::span<float> column(vx::Arr2<float>& a, int64_t j) {
  // Columns lie one after another in storage and j counts from 1. With 100 rows, column 3 starts
  // at offset (3 - 1) * 100 = 200. The index j is not checked here, so callers must keep it within
  // the second extent.
  return {a.data() + (j - 1) * a.size1(), static_cast<std::size_t>(a.size1())};
}
int32_t dim1(const vx::Arr2<float>& a) { return static_cast<int32_t>(std::min<int64_t>(a.size1(), INT32_MAX)); }

// MSTSOL and LSTSOL must still have the subtotal and calculation extents
// that MMSBT and DMSTSL give.
bool shaped(const vx::Arr2<float>& a, int64_t cols, std::string_view name, fstr errmes) {
  // An array that is not allocated passes, because its absence is reported elsewhere: the
  // page-outs call resident first and readpartmstsol tests allocated itself.
  if (!a.allocated() || a.size2() == cols) return true;
  vx::interr(errmes, "E-Unexpected subtotal or calculation extent", name);
  return false;
}
// One column for each pair of subtotal level and multi-step solution. MMSBT = 2 and DMSTSL = 4
// give (2 + 1) * 4 = 12. The widening to 64 bits comes before the addition, so neither step can
// overflow 32 bits.
int64_t mstsol_cols() { return (int64_t{st.mmsbt} + 1) * st.dmstsl; }

// The group about to be paged out must be wholly allocated: the number of
// its arrays that are not goes to vxderr, as freeing them would report.
template <class... A>
bool resident(std::string_view name, fstr errmes, const A&... a) {
  // Each test becomes 0 or 1 and the fold adds them up, so two freed arrays out of three give 2.
  // Nothing is changed here, which lets a page-out stop with its group as it was.
  const int32_t missing = (static_cast<int32_t>(!a.allocated()) + ...);
  if (missing == 0) return true;
  vxderr(missing, errmes);
  peretm(name, errmes);
  return false;
}

// A record length of the basic constants.
bool record_length(std::string_view key, int32_t& n, std::string_view name, fstr errmes) {
  vxbnf1(key, n, errmes);
  // True means that n can be used. Callers join these checks with || and return on the first
  // failure, so a failed lookup also keeps the file from being rewound.
  return !vx::passup(errmes, name);
}

// Every page-out and page-in starts here, since a work file has one group image that begins at its
// first record. A write without the rewind would not replace the earlier image, and a read would
// start at the wrong array.
bool rewound(int32_t unit, std::string_view name, fstr errmes) {
  vxrew(unit, errmes);
  return !vx::passup(errmes, name);
}

// "gragg" and "midpt" keep LSTSOL beside the solution vectors.
bool lstsol_too(std::string_view method) {
  // Only the first five characters count, so a longer or blank-padded method still matches, while
  // a shorter one such as "mid" does not. The comparison is case-sensitive. Page-out and page-in
  // must get the same answer, because it decides whether LSTSOL records are on the file.
  const std::string_view m = method.substr(0, std::min<std::size_t>(5, method.size()));
  return m == "gragg" || m == "midpt";
}

// The debug print of MSTSOL: DMSTSL x TBCOL x (MMSBT+1) values from the
// first, as far as the array holds them.
void print_mstsol(std::string_view name, fstr errmes) {
  // An unallocated array gives a total of 0, so the count below becomes 0 as well.
  const int64_t total = st.mstsol.allocated() ? st.mstsol.size1() * st.mstsol.size2() : 0;
  const int64_t want = int64_t{st.dmstsl} * st.tbcol * (int64_t{st.mmsbt} + 1);
  // With DMSTSL = 2, TBCOL = 10 and MMSBT = 1 the print wants 40 values. If the array holds only
  // 4, the count is 4. The lower bound turns a negative product into 0.
  const int32_t count = static_cast<int32_t>(std::clamp<int64_t>(std::min(want, total), 0, INT32_MAX));
  const int32_t d = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
  vxtoar("t", 0, d, {st.mstsol.data(), static_cast<std::size_t>(total)}, 1, count, 1, errmes);
  vx::passup(errmes, name);
}

}  // namespace

void zgwdmstsol(int32_t ncol, int32_t debug, fstr errmes) {
  constexpr std::string_view name = "ZGWDMSTSOL";
  // The print comes before the test for a work file, so it also runs when MSTSOL is not paged at
  // all, and it shows the values while they are still in memory.
  if (debug != 0) {
    print_mstsol(name, errmes);
    if (vx::isE(errmes)) return;
  }
  if (zgmemwf::st.usemstsolwk == 0) return;
  if (zgmemwf::st.mstsolpaged != 0) return vx::interr(errmes, paged_twice, name);
  // Both checks must pass before the rewind, as from there on the previous image is being
  // overwritten.
  if (!resident(name, errmes, st.mstsol) || !shaped(st.mstsol, mstsol_cols(), name, errmes)) return;
  int32_t mmrlr = 0;
  if (!record_length("mmrlr", mmrlr, name, errmes) || !rewound(zgmemwf::st.mstsolwkun, name, errmes)) return;
  // The subtotal level is the outer loop and the solution the inner one. zgarmstsol and
  // readpartmstsol walk the file in the same order and find a column by position alone, so the
  // three loops must change together.
  for (int32_t s = 1; s <= st.mmsbt + 1; ++s)
    for (int32_t m = 1; m <= st.dmstsl; ++m) {
      wr1r1(zgmemwf::st.mstsolwkun, dim1(st.mstsol), column(st.mstsol, mstsol_col(s, m)), 1, ncol, mmrlr, errmes);
      if (vx::passup(errmes, name)) return;
    }
  // Memory is given up only after the last column has been written. The array is allocated again
  // with an extent of one, so it still exists while paged out and the flag, not its allocation,
  // tells the state.
  dall_mstsol(errmes);
  all_mstsol(1, errmes);
  if (vx::passup(errmes, name)) return;
  // Set last, so a failed write leaves the flag at 0 and the values in memory.
  zgmemwf::st.mstsolpaged = 1;
}

void zgarmstsol(int32_t read, int32_t& ncol, int32_t debug, fstr errmes) {
  constexpr std::string_view name = "ZGARMSTSOL";
  if (zgmemwf::st.usemstsolwk != 0) {
    // Tested before the array is dropped, so a refused read leaves the values in memory intact.
    if (read != 0 && zgmemwf::st.mstsolpaged == 0) return vx::interr(errmes, not_paged, name);
    dall_mstsol(errmes);
    // The new extent is MBNCOL, which the reads below use as their capacity, not the count held in
    // the records. With read = 0 the work ends here: the array has room but no restored values.
    all_mstsol(st.mbncol, errmes);
    if (vx::passup(errmes, name)) return;
    if (read != 0) {
      if (!rewound(zgmemwf::st.mstsolwkun, name, errmes)) return;
      for (int32_t s = 1; s <= st.mmsbt + 1; ++s)
        for (int32_t m = 1; m <= st.dmstsl; ++m) {
          // ncol is passed on to each read as its count, so after the loop the caller sees what
          // the last record left there.
          rd1r1(zgmemwf::st.mstsolwkun, dim1(st.mstsol), column(st.mstsol, mstsol_col(s, m)), 1, ncol, errmes);
          if (vx::passup(errmes, name)) return;
        }
    }
    // Cleared for read = 0 as well: the array in memory is now the current one, and the next
    // page-out is accepted.
    zgmemwf::st.mstsolpaged = 0;
  }
  if (debug != 0) print_mstsol(name, errmes);
}

void readpartmstsol(int32_t thissubto, int32_t thismstsl, int32_t dimworkarray, std::span<float> workarray,
                    fstr errmes) {
  constexpr std::string_view name = "ReadPartMSTSOL";
  // The stated dimension is not taken on its own: a span of 50 with dimworkarray = 80 gives room
  // for 50.
  const int32_t room = static_cast<int32_t>(std::min<int64_t>(dimworkarray, static_cast<int64_t>(workarray.size())));
  if (room < st.tbcol) return vx::interr(errmes, "E-DimWorkArray is too small", name);
  // The level must lie within both NSUBTO + 1, the levels in use, and MMSBT + 1, the levels
  // written to the file.
  if (thismstsl > st.dmstsl || thissubto > st.nsubto + 1 || thissubto > st.mmsbt + 1 || thismstsl < 1 || thissubto < 1)
    return vx::interr(errmes, "E-ThisSubto or ThisMSTSL out of expected range", name);
  if (zgmemwf::st.usemstsolwk != 0 && zgmemwf::st.mstsolpaged != 0) {
    if (!rewound(zgmemwf::st.mstsolwkun, name, errmes)) return;
    // Records can only be passed by reading them, so each one goes into workarray over the one
    // before, and the last one read is the one wanted. With DMSTSL = 3, level 2 and solution 2
    // take 3 + 2 = 5 reads. After an error workarray may hold another column. The paged-out flag
    // is not touched, so MSTSOL stays on the file.
    for (int32_t s = 1; s <= thissubto; ++s)
      for (int32_t m = 1; m <= st.dmstsl && (s < thissubto || m <= thismstsl); ++m) {
        rd1r1(zgmemwf::st.mstsolwkun, room, workarray, 1, st.tbcol, errmes);
        if (vx::passup(errmes, name)) return;
      }
    return;
  }
  // In memory: the values there are the current ones.
  if (!st.mstsol.allocated() || st.mstsol.size1() < st.tbcol)
    return vx::interr(errmes, "E-Unexpected size of MSTSOL", name);
  // The column is picked only once the extents agree, since a changed MMSBT or DMSTSL would make
  // the same pair point to another column.
  if (!shaped(st.mstsol, mstsol_cols(), name, errmes)) return;
  const std::span<float> col = column(st.mstsol, mstsol_col(thissubto, thismstsl));
  // The tests above ensure that both the column and workarray hold TBCOL values. A negative TBCOL
  // copies nothing.
  std::copy_n(col.begin(), std::max(st.tbcol, 0), workarray.begin());
}

void zgwdsol1(int32_t ncol, std::string_view method, fstr errmes) {
  constexpr std::string_view name = "ZGWDSOL1";
  if (zgmemwf::st.usesol1wk == 0) return;
  if (zgmemwf::st.sol1paged != 0) return vx::interr(errmes, paged_twice, name);
  const bool too = lstsol_too(method);
  // LSTSOL is required only for the methods that use it; for others its state does not matter and
  // it is neither written nor freed.
  if (!(too ? resident(name, errmes, st.fulsol, st.cpmsol, st.lstsol) : resident(name, errmes, st.fulsol, st.cpmsol)))
    return;
  if (too && !shaped(st.lstsol, int64_t{st.mmsbt} + 1, name, errmes)) return;
  int32_t mmrlr = 0;
  const int32_t unit = zgmemwf::st.sol1wkun;
  if (!record_length("mmrlr", mmrlr, name, errmes) || !rewound(unit, name, errmes)) return;
  wr1r1(unit, dim(st.fulsol), all(st.fulsol), 1, ncol, mmrlr, errmes);
  if (vx::passup(errmes, name)) return;
  wr1r1(unit, dim(st.cpmsol), all(st.cpmsol), 1, ncol, mmrlr, errmes);
  if (vx::passup(errmes, name)) return;
  if (too)
    for (int32_t s = 1; s <= st.mmsbt + 1; ++s) {
      wr1r1(unit, dim1(st.lstsol), column(st.lstsol, s), 1, ncol, mmrlr, errmes);
      if (vx::passup(errmes, name)) return;
    }
  // From here on the file has the only full copy, so the release waits until all records are
  // written.
  dall_sol1(errmes);
  if (vx::passup(errmes, name)) return;
  if (too) {
    dall_lstsol(errmes);
    // LSTSOL is left allocated with an extent of one, as MSTSOL is after its page-out.
    all_lstsol(1, errmes);
    if (vx::passup(errmes, name)) return;
  }
  zgmemwf::st.sol1paged = 1;
}

void zgarsol1(int32_t read, int32_t& ncol, std::string_view method, fstr errmes) {
  constexpr std::string_view name = "ZGARSOL1";
  if (zgmemwf::st.usesol1wk == 0) return;
  if (read != 0 && zgmemwf::st.sol1paged == 0) return vx::interr(errmes, not_paged, name);
  const bool too = lstsol_too(method);
  // With read = 0 the paged-out flag is not tested, so these two may still be in memory here. They
  // are dropped before all_sol1 makes them anew.
  st.fulsol.deallocate();
  st.cpmsol.deallocate();
  all_sol1(st.mbncol, errmes);
  if (vx::passup(errmes, name)) return;
  if (too) {
    dall_lstsol(errmes);
    all_lstsol(st.mbncol, errmes);
    if (vx::passup(errmes, name)) return;
  }
  if (read != 0) {
    const int32_t unit = zgmemwf::st.sol1wkun;
    if (!rewound(unit, name, errmes)) return;
    // The reads follow the write order of zgwdsol1: FULSOL, CPMSOL, then the LSTSOL columns.
    rd1r1(unit, dim(st.fulsol), all(st.fulsol), 1, ncol, errmes);
    if (vx::passup(errmes, name)) return;
    rd1r1(unit, dim(st.cpmsol), all(st.cpmsol), 1, ncol, errmes);
    if (vx::passup(errmes, name)) return;
    if (too)
      for (int32_t s = 1; s <= st.mmsbt + 1; ++s) {
        rd1r1(unit, dim1(st.lstsol), column(st.lstsol, s), 1, ncol, errmes);
        if (vx::passup(errmes, name)) return;
      }
  }
  zgmemwf::st.sol1paged = 0;
}

// Writes the group but neither frees it nor sets the paged-out flag; zgwdmv adds both around this
// call.
void zgwmvk(fstr errmes) {
  constexpr std::string_view name = "ZGWMVK";
  if (zgmemwf::st.usemvwk == 0) return;
  if (!resident(name, errmes, st.mvmaxp, st.mvmaxc, st.mvmeap, st.mvmeac, st.mvsint, st.mvxtpc)) return;
  int32_t mmrlr = 0, mmrli = 0, mmrlch = 0;
  const int32_t unit = zgmemwf::st.mvwkun;
  if (!record_length("mmrlr", mmrlr, name, errmes) || !record_length("mmrli", mmrli, name, errmes) ||
      !record_length("mmrlch", mmrlch, name, errmes) || !rewound(unit, name, errmes))
    return;
  // zgrmvk has the same list in the same order. Records are matched to arrays by position, so a
  // change to one list needs the same change in the other.
  for (auto* a : {&st.mvmaxp, &st.mvmaxc, &st.mvmeap, &st.mvmeac}) {
    wr1r1(unit, dim(*a), all(*a), 1, st.tnummv, mmrlr, errmes);
    if (vx::passup(errmes, name)) return;
  }
  wr1i1(unit, dim(st.mvsint), all(st.mvsint), 1, st.tnummv, mmrli, errmes);
  if (vx::passup(errmes, name)) return;
  wr1c1(unit, dim(st.mvxtpc), st.mvxtpc, 1, st.tnummv, mmrlch, errmes);
  vx::passup(errmes, name);
}

void zgrmvk(fstr errmes) {
  constexpr std::string_view name = "ZGRMVK";
  if (zgmemwf::st.usemvwk == 0) return;
  const int32_t unit = zgmemwf::st.mvwkun;
  // The arrays must already be allocated at their full extent, because that extent is the capacity
  // of each read. zgarmv sees to this before it calls.
  if (!rewound(unit, name, errmes)) return;
  for (auto* a : {&st.mvmaxp, &st.mvmaxc, &st.mvmeap, &st.mvmeac}) {
    rd1r1(unit, dim(*a), all(*a), 1, st.tnummv, errmes);
    if (vx::passup(errmes, name)) return;
  }
  rd1i1(unit, dim(st.mvsint), all(st.mvsint), 1, st.tnummv, errmes);
  if (vx::passup(errmes, name)) return;
  rd1c1(unit, dim(st.mvxtpc), st.mvxtpc, 1, st.tnummv, errmes);
  vx::passup(errmes, name);
}

void zgwdmv(fstr errmes) {
  constexpr std::string_view name = "ZGWDMV";
  // This test stands here and not in zgwmvk, which can therefore write the group again as long as
  // it is in memory.
  if (zgmemwf::st.usemvwk != 0 && zgmemwf::st.mvpaged != 0) return vx::interr(errmes, paged_twice, name);
  zgwmvk(errmes);
  if (vx::passup(errmes, name)) return;
  // Runs even without a work file. In that case zgwmvk has returned without writing, the values
  // are dropped and the flag stays at 0.
  dallmv(errmes);
  if (vx::passup(errmes, name)) return;
  if (zgmemwf::st.usemvwk != 0) zgmemwf::st.mvpaged = 1;
}

void zgarmv(int32_t read, fstr errmes) {
  constexpr std::string_view name = "ZGARMV";
  if (read != 0 && zgmemwf::st.usemvwk != 0 && zgmemwf::st.mvpaged == 0) return vx::interr(errmes, not_paged, name);
  dallmv(errmes);
  if (vx::passup(errmes, name)) return;
  // At least one element is allocated, so the arrays exist even when TNUMMV is 0.
  allmv(std::max(st.tnummv, 1), errmes);
  if (vx::passup(errmes, name)) return;
  if (read != 0) {
    // Without a work file this returns at once, and the arrays stay as allmv left them.
    zgrmvk(errmes);
    if (vx::passup(errmes, name)) return;
  }
  zgmemwf::st.mvpaged = 0;
}

void zgwfga(fstr errmes) {
  constexpr std::string_view name = "ZGWFGA";
  if (zgmemwf::st.usefgawk == 0) return;
  if (!resident(name, errmes, st.vnfga)) return;
  int32_t mmrlch = 0;
  if (!record_length("mmrlch", mmrlch, name, errmes) || !rewound(zgmemwf::st.fgawkun, name, errmes)) return;
  wr1c1(zgmemwf::st.fgawkun, dim(st.vnfga), st.vnfga, 1, st.tvnfga, mmrlch, errmes);
  if (vx::passup(errmes, name)) return;
  // The names are marked as paged out although VNFGA is not freed here. A further call while it is
  // allocated writes the current names over the earlier image.
  zgmemwf::st.fgapaged = 1;
}

void zgrfga(fstr errmes) {
  constexpr std::string_view name = "ZGRFGA";
  if (zgmemwf::st.usefgawk == 0) return;
  if (!rewound(zgmemwf::st.fgawkun, name, errmes)) return;
  // Reads into VNFGA as it stands, so zgarfga allocates it first.
  rd1c1(zgmemwf::st.fgawkun, dim(st.vnfga), st.vnfga, 1, st.tvnfga, errmes);
  vx::passup(errmes, name);
}

void zgarfga(int32_t read, fstr errmes) {
  constexpr std::string_view name = "ZGARFGA";
  if (read != 0 && zgmemwf::st.usefgawk != 0 && zgmemwf::st.fgapaged == 0) return vx::interr(errmes, not_paged, name);
  // VNFGA may still be allocated after zgwfga, so it is released before allfga sizes it for
  // TVNFGA, with one element as the least.
  dalfga(errmes);
  allfga(std::max(st.tvnfga, 1), errmes);
  if (vx::passup(errmes, name)) return;
  if (read != 0) {
    zgrfga(errmes);
    if (vx::passup(errmes, name)) return;
  }
  zgmemwf::st.fgapaged = 0;
}

// With full = 0 nothing is written and the record lengths are not looked up, but the arrays are
// freed and the group is marked as paged out all the same.
void zgwdsimwk(int32_t ncol, int32_t full, fstr errmes) {
  constexpr std::string_view name = "ZGWDSIMWK";
  if (zgmemwf::st.usesimwk == 0) return;
  if (zgmemwf::st.simpaged != 0) return vx::interr(errmes, paged_twice, name);
  // The second list also names arrays that are only freed further down, so that no deallocation
  // fails halfway through the page-out.
  if (!resident(name, errmes, st.endsol, st.pndsol) ||
      !resident(name, errmes, st.env, st.bgset1, st.sbset1, st.xshock, st.xshoc2, st.xshoc3, st.lhsmap, st.cpxnap,
                st.cpshap, st.cpfsol))
    return;
  const int32_t unit = zgmemwf::st.simwkun;
  int32_t mmrlr = 0, mmrli = 0, mmrlch = 0;
  if (full != 0) {
    if (!record_length("mmrlr", mmrlr, name, errmes) || !record_length("mmrli", mmrli, name, errmes) ||
        !record_length("mmrlch", mmrlch, name, errmes) || !rewound(unit, name, errmes))
      return;
    if (st.tlval > 0)
      for (auto* a : {&st.prelev, &st.pstlev, &st.prelvi, &st.pstlvi}) {
        wr1r1(unit, dim(*a), all(*a), 1, st.tlval, mmrlr, errmes);
        if (vx::passup(errmes, name)) return;
      }
  }
  // Called with one level in place of TLVAL, so it has to follow the writes of the level arrays.
  // Writing and releasing in turns lowers memory use step by step, while the record order stays
  // the one that zgarsimwk expects.
  alllva(1, 0, errmes);
  if (vx::passup(errmes, name)) return;
  if (full != 0)
    for (auto* a : {&st.endsol, &st.pndsol}) {
      wr1r1(unit, dim(*a), all(*a), 1, st.tbcol, mmrlr, errmes);
      if (vx::passup(errmes, name)) return;
    }
  st.endsol.deallocate();
  st.pndsol.deallocate();
  if (full != 0) {
    wr1i1(unit, dim(st.lhsmap), all(st.lhsmap), 1, ncol, mmrli, errmes);
    if (vx::passup(errmes, name)) return;
    wr1r1(unit, dim(st.cpfsol), all(st.cpfsol), 1, ncol, mmrlr, errmes);
    if (vx::passup(errmes, name)) return;
    for (auto* t : {&st.cpxnap, &st.cpshap}) {
      wr1c1(unit, dim(*t), *t, 1, ncol, mmrlch, errmes);
      if (vx::passup(errmes, name)) return;
    }
  }
  // ENV, BGSET1, SBSET1 and the three shock arrays go without having been written, so their values
  // are lost at this point.
  for (auto* t : {&st.env, &st.bgset1, &st.sbset1, &st.cpxnap, &st.cpshap}) t->deallocate();
  for (auto* a : {&st.xshock, &st.xshoc2, &st.xshoc3, &st.cpfsol}) a->deallocate();
  st.lhsmap.deallocate();
  zgmemwf::st.simpaged = 1;
}

void zgarsimwk(int32_t ncol, fstr errmes) {
  constexpr std::string_view name = "ZGARSIMWK";
  if (zgmemwf::st.usesimwk == 0) return;
  // Unlike the other page-ins there is no read switch: this one always needs an image on the file.
  if (zgmemwf::st.simpaged == 0) return vx::interr(errmes, not_paged, name);
  const int32_t unit = zgmemwf::st.simwkun;
  if (!rewound(unit, name, errmes)) return;
  alllva(std::max(st.tlval, 1), 0, errmes);
  if (vx::passup(errmes, name)) return;
  int32_t nhere = 0;
  if (st.tlval > 0)
    for (auto* a : {&st.prelev, &st.pstlev, &st.prelvi, &st.pstlvi}) {
      rd1r1(unit, dim(*a), all(*a), 1, nhere, errmes);
      if (vx::passup(errmes, name)) return;
      // The count found in the record must equal the current TLVAL. If 8 levels were written and
      // TLVAL is now 6, the page-in stops here instead of going on with mismatched arrays.
      if (nhere != st.tlval) return vx::interr(errmes, "E-NHERE,TLVAL problem", name);
    }
  // Has to come before the next reads, since the page-out deallocated ENDSOL and PNDSOL and their
  // extents serve as the read capacity.
  allbnc(st.mbncol, errmes);
  if (vx::passup(errmes, name)) return;
  for (auto* a : {&st.endsol, &st.pndsol}) {
    rd1r1(unit, dim(*a), all(*a), 1, nhere, errmes);
    if (vx::passup(errmes, name)) return;
    if (nhere != st.tbcol) return vx::interr(errmes, "E-NHERE,TBCOL problem", name);
  }
  // COLPTR and SHENV stayed in memory; the others come back at full size,
  // ENV, BGSET1, SBSET1 and the shocks unset.
  const int64_t n = std::max(st.mmncol, 0);
  bool ok = true;
  for (auto* t : {&st.env, &st.bgset1, &st.sbset1, &st.cpxnap, &st.cpshap})
    ok = ok && !t->allocated() && t->allocate(n, 1) == 0;
  for (auto* a : {&st.xshock, &st.xshoc2, &st.xshoc3, &st.cpfsol}) ok = ok && !a->allocated() && a->allocate(n) == 0;
  ok = ok && !st.lhsmap.allocated() && st.lhsmap.allocate(n) == 0;
  if (!ok) {
    vxaerr(5014, errmes);
    peretm(name, errmes);
    return;
  }
  rd1i1(unit, dim(st.lhsmap), all(st.lhsmap), 1, nhere, errmes);
  if (vx::passup(errmes, name)) return;
  // ncol is the count the caller expects. The arrays are sized by MMNCOL, which may be larger, so
  // only this comparison shows that the image belongs to the same number of columns.
  if (nhere != ncol) return vx::interr(errmes, "E-NHERE,TOTCOL problem", name);
  rd1r1(unit, dim(st.cpfsol), all(st.cpfsol), 1, nhere, errmes);
  if (vx::passup(errmes, name)) return;
  if (nhere != ncol) return vx::interr(errmes, "E-NHERE,TOTCOL problem", name);
  for (auto* t : {&st.cpxnap, &st.cpshap}) {
    rd1c1(unit, dim(*t), *t, 1, nhere, errmes);
    if (vx::passup(errmes, name)) return;
    if (nhere != ncol) return vx::interr(errmes, "E-NHERE,TOTCOL problem", name);
  }
  // Reached only when every array has been read with the expected count; after an error the group
  // still counts as paged out.
  zgmemwf::st.simpaged = 0;
}

}  // namespace kxinc5
