/*
 * Loads a model's set and subset tables, its element names and its coefficient values from
 * header-array files into the shared model tables, and writes coefficient values out so that a
 * later call can read them back. The counts come first, since the table readers check the file
 * against them; the set tables must be in place before the elements are read, because element
 * reading uses the set sizes and statuses. Coefficient values move one coefficient at a time,
 * shaped by the current set sizes. A failing step puts its error in ERRMES and the callers return
 * at once, so later steps can rely on the earlier ones.
 */
#include "simulation_steps/bcv_files.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "header_arrays/copy_close.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/ha_format.h"
#include "header_arrays/ha_read.h"
#include "header_arrays/header_search.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/model_records.h"
#include "header_arrays/real_arrays.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "simulation_steps/coef_value_files.h"
#include "statements/coefficient_values.h"

using vx::fstr;

namespace {

// The echo setting at the end of the set readers.
void echo_after(int32_t echo, fstr errmes) { vxseha(echo ? "on" : "off", errmes); }

// An N x 1 integer header into A (capacity CAP within A).
bool ints(int32_t unit, std::string_view header, std::span<int32_t> a, int32_t cap, int32_t n, std::string_view name,
          fstr errmes) {
  vx::ftext ln(70);
  getimc(unit, header, a, cap, 1, n, 1, ln, errmes);
  // True means the read succeeded; on failure the error is already in ERRMES under the caller's
  // NAME, so callers only need to return.
  return !vx::passup(errmes, name);
}

// A 1C header into S (capacity CAP).
bool texts(int32_t unit, std::string_view header, vx::TextArr& s, int32_t cap, std::string_view name, fstr errmes) {
  vx::ftext ln(70);
  int32_t n = 0, l = 0;
  getcvn(unit, header, s, cap, 1, n, l, ln, errmes);
  return !vx::passup(errmes, name);
}

// The values of a count from the file that index the tables must lie in
// LO..HI; otherwise the internal error names the header.
bool within(std::span<const int32_t> v, int64_t n, int64_t lo, int64_t hi, std::string_view header,
            std::string_view name, fstr errmes) {
  // V is indexed from 1. With N of 0 nothing is tested and the result is true, with ERRMES
  // untouched.
  for (int64_t k = 1; k <= n; ++k)
    if (vx::at1(v, k) < lo || vx::at1(v, k) > hi) {
      vx::interr(errmes, "E-Value out of range on BCV file header " + std::string(header), name);
      return false;
    }
  return true;
}

}  // namespace

// Reads the sizes of three headers into the caller's counts, then checks that the model's NUMST
// sets and NUMSS subsets are all covered by the file. The counts are set even when the call ends
// in the incompatibility error.
void zgntb1(int32_t unit, int32_t numst, int32_t numss, int32_t& nstf, int32_t& nssf, int32_t& usedssmp, fstr errmes) {
  constexpr std::string_view name = "ZGNTB1";
  const std::string_view heads[3] = {"SSZ ", "SSIO", "SSMP"};
  int32_t* counts[3] = {&nstf, &nssf, &usedssmp};
  for (int k = 0; k < 3; ++k) {
    hahmd1(unit, heads[k], *counts[k], errmes);
    if (vx::passup(errmes, name)) return;
    // These counts size the model's tables.
    if (*counts[k] < 0)
      return vx::interr(errmes, "E-Value out of range on BCV file header " + std::string(heads[k]), name);
  }
  // The file may hold more than the model, but not less. With 12 sets in the model, a file of 15
  // passes, while a file of 10 gets the explanation below and then the error.
  if (numst <= nstf && numss <= nssf) return;
  vxto1("\\n The BCV file you are reading is not compatible %s.", "the model Auxiliary files", 0, errmes);
  if (vx::passup(errmes, name)) return;
  if (numst > nstf) {
    vxto2(" The BCV file has %i sets but the model has %i.", "\\x", " ", " ", nstf, numst, errmes);
    if (vx::passup(errmes, name)) return;
  }
  if (numss > nssf) {
    vxto2(" The BCV file has %i subsets but the model has %i.", "\\x", " ", " ", nssf, numss, errmes);
    if (vx::passup(errmes, name)) return;
  }
  vxto1("\\n Rerun this, creating the Equations and BCV %s.\\n", "files from scratch", 0, errmes);
  if (vx::passup(errmes, name)) return;
  vx::fail(errmes, "E-Incompatible BCV file", name);
}

// Fills the set and subset tables from the file. The subset count in the model tables and the
// length of the subset maps must already be those of the file, because they decide how many values
// are read. KNOWN is zero on each error return.
void zgrtb1(int32_t unit, int32_t nstf, std::span<int32_t> fileub, int32_t echo, int32_t& known, fstr errmes) {
  constexpr std::string_view name = "ZGRTB1";
  kxinc5::state& t = kxinc5::st;
  known = 0;
  vxseha("off", errmes);
  if (vx::passup(errmes, name)) return;

  int32_t found = 0, version = 0;
  ps4bfs(unit, "VRNO", found, errmes);
  if (vx::passup(errmes, name)) return;
  if (found) {
    std::vector<int32_t> v(1, 0);
    if (!ints(unit, "VRNO", v, 1, 1, name, errmes)) return;
    version = v[0];
  }
  // A file without the VRNO header is refused in the same way as one with another number. The test
  // comes before the reads below, so a refused file leaves the set tables as they were.
  if (!found || version != 6) {
    vxto1("\\n \\%\\% This BCV file cannot be used. It must have been\\n%s",
          "  written by a different release of VORANEX.", 0, errmes);
    if (vx::passup(errmes, name)) return;
    vxto(" Rerun this program and create new Equations/BCV files.\\n", errmes);
    if (vx::passup(errmes, name)) return;
    return vx::fail(errmes, "E-Not current BCV file", name);
  }

  // The sizes are taken from the file again, so that NSTF and the table's subset count are known
  // to match it before arrays of those lengths are read.
  int32_t n1 = 0, n2 = 0;
  hahmd1(unit, "SSZ ", n1, errmes);
  if (vx::passup(errmes, name)) return;
  hahmd1(unit, "SSIO", n2, errmes);
  if (vx::passup(errmes, name)) return;
  if (n1 != nstf || n2 != t.numss) return vx::interr(errmes, "E-NMSTF/NUMSSF problem", name);

  if (nstf > 0) {
    // The upper bounds go to the caller's FILEUB and not into the model tables. Its capacity is
    // the smaller of its own length and MMNST: a FILEUB of 50 with MMNST 40 counts as 40. The
    // reads are chained with ||, so the first failure stops the rest.
    const auto ubroom = static_cast<int32_t>(std::min<std::size_t>(fileub.size(), static_cast<std::size_t>(t.mmnst)));
    if (!ints(unit, "SZUB", fileub, ubroom, nstf, name, errmes) ||
        !ints(unit, "SSZ ", t.ssz.span(), t.mmnst, nstf, name, errmes) ||
        !ints(unit, "SIST", t.stist.span(), t.mmnst, nstf, name, errmes) ||
        !texts(unit, "STNM", t.stnm, t.mmnst, name, errmes) || !texts(unit, "STTP", t.sttp, t.mmnst, name, errmes))
      return;
  }
  const int32_t nss = t.numss, used = zgtpsi::st.nssmp();
  // SSMS holds one entry more than there are subsets, hence the capacity and the count of one more
  // than for its neighbours.
  if (!ints(unit, "SSMP", kxinc6::st.ssmp.span(), kxinc6::st.dssmp, used, name, errmes) ||
      !ints(unit, "SSIO", t.ssios.span(), t.mmnss, nss, name, errmes) ||
      !ints(unit, "SSMS", t.ssmpst.span(), t.mmnss + 1, nss + 1, name, errmes) ||
      !ints(unit, "SSLS", t.ssltsn.span(), t.mmnss, nss, name, errmes) ||
      !ints(unit, "SSBS", t.ssbgsn.span(), t.mmnss, nss, name, errmes))
    return;
  // The subset tables index the set tables and the subset maps.
  if (!within(t.ssltsn.span(), nss, 1, nstf, "SSLS", name, errmes) ||
      !within(t.ssbgsn.span(), nss, 1, nstf, "SSBS", name, errmes) ||
      !within(t.ssmpst.span(), nss + 1, 1, int64_t{used} + 1, "SSMS", name, errmes))
    return;

  // The element status of the sets must cover the same number of sets as the tables just read,
  // otherwise the sum below would use stale entries.
  int32_t size = 0;
  hahmd1(unit, "ELST", size, errmes);
  if (vx::passup(errmes, name)) return;
  if (size != nstf) return vx::interr(errmes, "E-N1/NUMSTF problem", name);
  if (nstf > 0 && !texts(unit, "ELST", t.stelst, t.mmnst, name, errmes)) return;

  // KNOWN is the total size of the sets whose status is "k"; a negative size counts as zero. Sets
  // of that status with sizes 3 and 4 give 7, and a set of size 10 with another status adds
  // nothing. The sum is kept in 64 bits so that it can be tested before it is narrowed.
  int64_t sum = 0;
  for (int32_t s = 1; s <= nstf; ++s)
    if (vx::same(t.stelst(s), "k")) sum += std::max(t.ssz(s), 0);
  if (sum > ha::int32_max) return vx::interr(errmes, "E-Value out of range on BCV file header SSZ ", name);
  known = static_cast<int32_t>(sum);
  echo_after(echo, errmes);
  vx::passup(errmes, name);
}

// Raises the set count to NUMSTF and takes upper bounds from SIZES. Each check is made before
// anything is changed, so an error leaves NUMST and BOUNDS as they were.
void zgszub(std::string_view action, int32_t mmnst, int32_t& numst, int32_t numstf, std::span<const int32_t> sizes,
            std::span<int32_t> bounds, std::span<const int32_t> limits, fstr errmes) {
  constexpr std::string_view name = "ZGSZUB";
  if (numstf < numst) return vx::interr(errmes, "E-NUMST,NUMSTF problem", name);
  // The smallest of the table limit and the three array lengths, so that an index up to NUMSTF is
  // inside each array.
  const int64_t room = std::min({int64_t{mmnst}, static_cast<int64_t>(sizes.size()),
                                 static_cast<int64_t>(bounds.size()), static_cast<int64_t>(limits.size())});
  if (numstf > room) return vx::interr(errmes, "E-NUMSTF,MMNST problem", name);
  for (int32_t i = 1; i <= numstf; ++i)
    if (vx::at1(sizes, i) > vx::at1(limits, i)) return vx::interr(errmes, "E-SZUBF/SSZ problem", name);
  // Action "o" leaves the bounds of the sets already present alone, and "e" sets them all. With
  // NUMST 2 and NUMSTF 4, "o" changes bounds 3 and 4, while "e" changes 1 to 4.
  int32_t from = 1;
  if (vx::same(action, "o"))
    from = numst + 1;
  else if (!vx::same(action, "e"))
    return vx::interr(errmes, "E-Unexpected ACTION " + std::string(vx::rtrim(action)), name);
  for (int32_t i = from; i <= numstf; ++i) vx::at1(bounds, i) = vx::at1(sizes, i);
  numst = numstf;
}

// Reads the set elements into the element table. The set count, sizes and element statuses must
// already be in the model tables, as they are passed to the reader.
void zgrtb2(int32_t unit, int32_t echo, fstr errmes) {
  constexpr std::string_view name = "ZGRTB2";
  kxinc5::state& t = kxinc5::st;
  vxseha("off", errmes);
  if (vx::passup(errmes, name)) return;
  int32_t found = 0;
  ps4bfs(unit, "STEL", found, errmes);
  if (vx::passup(errmes, name)) return;
  // The count is passed as a local copy, so the model's own set count keeps its value whatever the
  // reader does to it.
  int32_t numst = t.numst, eladfound = 0, eltread = 0, nstel = 0;
  if (found) {
    rdste2(unit, 1, "ha", t.mmnst, "MMNST", numst, t.ssz.span(), t.elad.span(), eladfound, eltread, t.stelst,
           kxinc3::st.mmel, "MMEL", kxinc3::st.stel, nstel, errmes);
    if (vx::passup(errmes, name)) return;
  }
  // ELTREAD is still zero when the STEL header is absent, so this one test covers both a missing
  // header and a reader that found no elements.
  if (!eltread) return vx::fail(errmes, "E-RDSTE2:Elements not on BCV file", name);
  echo_after(echo, errmes);
  vx::passup(errmes, name);
}

namespace {

constexpr std::string_view rwname = "ZGRWCV";

// Puts the Header Array echo setting back; a failure here cannot hide the
// outcome of the call.
void bcv_restore_echo(std::string_view setting) {
  vx::ftext scratch(70);
  vxseha(vx::rtrim(setting), scratch);
}

// The real array of coefficient I, of the extents EXT, at HEADER on UNIT:
// written from VALUES, or read into them.
bool move_reals(bool write, int32_t unit, std::string_view header, std::string_view longname, std::span<float> values,
                const ha::dims7& ext, fstr errmes) {
  // The declared dimensions are at least 1 even where a set is empty, while EXT keeps the true
  // extents. Extents 3 x 0 are moved with declared dimensions 3 x 1.
  const ha::dims7 ld = ha::seven({std::max(ext(1), 1), std::max(ext(2), 1), std::max(ext(3), 1), std::max(ext(4), 1),
                                  std::max(ext(5), 1), std::max(ext(6), 1), std::max(ext(7), 1)});
  if (write) {
    put7r(unit, header, values, ld, ha::dims7(1), ext, longname, 0, errmes);
  } else {
    vx::ftext ln(70);
    fgtr7c(unit, header, values, ld, ha::dims7(1), ext, 0, ln, static_cast<int32_t>(values.size()), values, 1, errmes);
  }
  return !vx::passup(errmes, rwname);
}

// The integer array V of coefficient I (NIND arguments, extents EXT) at
// HEADER on DATA, written or read.  Integer coefficients of more than two
// arguments are kept as real arrays of all their extents, as the SLC file
// holds them: the values go through reals (CONV).
bool move_integers(bool write, int32_t data, std::string_view header, int32_t i, int32_t nind, std::span<int32_t> v,
                   const ha::dims7& ext, std::vector<float>& conv, fstr errmes) {
  const int64_t p = static_cast<int64_t>(v.size());
  if (nind > 2) {
    // At least one element is kept, so that an empty coefficient still has storage to pass on.
    conv.assign(static_cast<std::size_t>(std::max<int64_t>(p, 1)), 0.0f);
    if (write)
      for (int64_t k = 1; k <= p; ++k) vx::at1(conv, k) = static_cast<float>(vx::at1(v, k));
    if (!move_reals(write, data, header, kxinc1::st.csnam(i), std::span<float>(conv.data(), conv.size()), ext, errmes))
      return false;
    if (!write)
      for (int64_t k = 1; k <= p; ++k) {
        // Reals read back are rounded to the nearest integer and range-tested before the cast,
        // which is undefined for a value outside the integer range. The upper test is strict
        // because 2147483647 has no exact float form and 2147483648 is already too large. Written
        // as a negation, the test also rejects NaN, for which both comparisons are false.
        const float x = std::nearbyint(vx::at1(conv, k));
        if (!(x >= -2147483648.0f && x < 2147483648.0f)) {
          vx::interr(errmes, "E-Integer coefficient value out of range", rwname);
          return false;
        }
        vx::at1(v, k) = static_cast<int32_t>(x);
      }
    return true;
  }
  if (write) {
    // An argument that is absent has extent 1, so a coefficient of one argument over 5 elements is
    // moved as 5 x 1.
    putim(data, header, v, ext(1), ext(2), ext(1), ext(2), " ", errmes);
  } else {
    vx::ftext ln(70);
    getimc(data, header, v, ext(1), ext(2), ext(1), ext(2), ln, errmes);
  }
  return !vx::passup(errmes, rwname);
}

// Coefficient I written to or read from DATA: for "zg" through the
// memories of its set sizes, for "kx" from its place in the work memory.
bool move_coefficient(int32_t i, bool write, bool zg, bool kx, int32_t data, std::vector<float>& conv, fstr errmes) {
  constexpr std::string_view name = rwname;
  kxinc1::state& c = kxinc1::st;
  // Seven is the number of extents a dims7 can hold, so the count is tested before it drives the
  // loop below.
  const int32_t nind = c.csnind(i);
  if (nind < 0 || nind > 7) {
    vx::interr(errmes, "E-CSNIND problem", name);
    return false;
  }
  // Extents start at 1, so unused ones do not affect the product: sets of sizes 2 and 3 give 6
  // values, and a coefficient without arguments gives 1. CSSTNP is the place of the first
  // argument's set in CSSTN; with 5 there and two arguments, entries 5 and 6 are used.
  ha::dims7 ext(1);
  for (int32_t k = 1; k <= nind; ++k) {
    const int32_t s = c.csstn(c.csstnp(i) + k - 1);
    if (!kxinc5::known_set(s)) {
      vx::interr(errmes, "E-CSSTN problem", name);
      return false;
    }
    ext(k) = kxinc5::st.ssz(s);
  }
  const int64_t p = ha::product(ext);
  // The size is passed on as a 32-bit number below, so it has to be tested before those casts.
  if (p > ha::int32_max) {
    vx::interr(errmes, "E-Coefficient too large", name);
    return false;
  }
  std::string header;
  if (!vx::coefficient_header(i, false, header, name, errmes)) return false;
  const int32_t start = zg ? 1 : kx ? c.cswkst(i) : 1;
  const bool integer = vx::same(c.cstp(i), "i");
  // Only the memory of the coefficient's own type is asked for at full size; the other is asked
  // for with 1. This comes before the spans are taken, since they must refer to the memory as it
  // stands after these calls.
  if (zg) {
    kxinc4::allrcm("?", integer ? 1 : static_cast<int32_t>(p), errmes);
    if (vx::passup(errmes, name)) return false;
    kxinc4::allicm("?", integer ? static_cast<int32_t>(p) : 1, errmes);
    if (vx::passup(errmes, name)) return false;
  }
  kxinc4::state& m = kxinc4::st;
  // When writing, the values have to be brought into the memory before the run is written. When
  // reading, the matching ssritc call comes after the run has been filled. Callers other than "zg"
  // use the memory directly, so they need neither.
  if (zg && write) {
    ssctri(kxinc5::st.mmnst, kxinc5::st.ssz, i, m.drcmem, m.rcmem.span(), m.dicmem, m.icmem.span(), errmes);
    if (vx::passup(errmes, name)) return false;
  }
  if (!integer) {
    std::span<float> run;
    if (!vx::memory_run(m.rcmem, m.drcmem, start, p, "DRCMEM", "real", name, errmes, run)) return false;
    if (!move_reals(write, data, header, c.csnam(i), run.first(static_cast<std::size_t>(p)), ext, errmes)) return false;
  } else {
    std::span<int32_t> run;
    if (!vx::memory_run(m.icmem, m.dicmem, start, p, "DICMEM", "integer", name, errmes, run)) return false;
    if (!move_integers(write, data, header, i, nind, run.first(static_cast<std::size_t>(p)), ext, conv, errmes))
      return false;
  }
  if (zg && !write) {
    ssritc(kxinc5::st.mmnst, kxinc5::st.ssz, i, m.drcmem, m.rcmem.span(), m.dicmem, m.icmem.span(), errmes);
    if (vx::passup(errmes, name)) return false;
  }
  return true;
}

// The current SLC file, read from the top, goes back to its end for what
// the run writes there next.
void slc_to_end(int32_t unit, std::string_view fname, fstr errmes) {
  clseq(unit, "keep", errmes);
  if (vx::passup(errmes, rwname)) return;
  int32_t ok = 0;
  opflpn(unit, fname, "wro", "header", ok, errmes);
  // ERRMES is blanked first, so the error reported is the one about repositioning and not the one
  // left by the failed open.
  if (vx::isE(errmes) || !ok) {
    errmes.set(" ");
    return vx::interr(errmes, "E-Unable to open current SLC file for repositioning", rwname);
  }
  int32_t positioned = 0;
  endseq(unit, "header", positioned, errmes);
  if (vx::isE(errmes) || !positioned) {
    errmes.set(" ");
    return vx::interr(errmes, "E-Could not go to end of SLC file", rwname);
  }
}

}  // namespace

// Writes or reads the selected coefficients. File type "u" is the Update Work file on UNIT; type
// "b" is the SLC file on UNIT in subinterval 1 and the Interval Work file on IWUNIT afterwards. A
// write and the read that follows it must use the same selection, since each coefficient is looked
// up under its own header.
void zgrwcv(std::string_view caller, std::string_view act, std::string_view cfhtp, int32_t unit, std::string_view fname,
            int32_t ksint, int32_t iwunit, int32_t echo, int32_t& uwopen, int32_t select, fstr errmes) {
  constexpr std::string_view name = rwname;
  const bool uw = vx::same(cfhtp, "u"), base = vx::same(cfhtp, "b");
  if (!uw && !base) return vx::interr(errmes, "E-Unexpected CFHTP", name);
  const bool write = vx::same(act, "w");
  if (!write && !vx::same(act, "r")) return vx::interr(errmes, "E-Unexpected ACT", name);
  // No base values file is written in the first subinterval.
  if (write && base && ksint == 1) return vx::interr(errmes, "E-Should not be called here", name);

  if (echo) {
    const char* line = nullptr;
    if (write)
      line = uw ? "\\n (Writing the Update Work file.)" : "\\n (Writing the Interval Work file.)";
    else if (uw)
      line = "\\n (Reading the Update Work file.)";
    else if (ksint > 1)
      line = "\\n (Reading the Interval Work file.)";
    // No line is chosen for base values read in subinterval 1; that case prints its own message
    // below, whatever ECHO is.
    if (line) {
      vxto(line, errmes);
      if (vx::passup(errmes, name)) return;
    }
  }

  kxinc1::state& c = kxinc1::st;
  const bool from_slc = !write && base && ksint == 1;
  // The test for a nonzero unit keeps an SLC unit that is not set from matching a UNIT of 0.
  const bool current_slc = from_slc && zgslc1::st.unit() != 0 && unit == zgslc1::st.unit();
  if (from_slc) {
    if (current_slc) {
      // The current SLC file is open for the run's own output, so it is closed and reopened as an
      // old file before it can be read from the top.
      clnwhf(unit, "keep", errmes);
      if (vx::passup(errmes, name)) return;
      int32_t ok = 0;
      opflpn(unit, fname, "old", "header", ok, errmes);
      if (vx::passup(errmes, name)) return;
      if (!ok) return vx::interr(errmes, "E-Unable to re-open current SLC file", name);
      vxto("\\n (Reading pre-sim values from the current SLC file.)", errmes);
    } else {
      vxto("\\n (Reading pre-sim values from the old SLC file.)", errmes);
    }
    if (vx::passup(errmes, name)) return;
  }

  vx::ftext echoha(5);
  vxeha(echoha, errmes);
  if (vx::passup(errmes, name)) return;
  vxseha("off", errmes);
  if (vx::passup(errmes, name)) return;

  if (write && uw) {
    vx::ftext scratch(70);
    // The file echo is switched off for this one open and put back before the error test, so a
    // failed open does not leave it off.
    const int32_t fileecho = vxefo(scratch);
    vxsefo(0);
    int32_t ok = 0;
    opflpn(unit, fname, "new", "header", ok, errmes);
    vxsefo(fileecho);
    if (vx::passup(errmes, name)) return;
    if (!ok) return vx::fail(errmes, "E-Unable to open UW file", name);
    // Set only after the open has succeeded; it stays 1 until a read has closed the file.
    uwopen = 1;
  }

  // Base values in subinterval 3 use IWUNIT, and in subinterval 1 they use UNIT. The rewind below
  // is left out only for the Update Work file just opened for writing, which is at its start
  // already.
  const int32_t data = base && ksint > 1 ? iwunit : unit;
  if (!write || base) {
    vxrew(data, errmes);
    if (vx::passup(errmes, name)) return;
  }
  if (from_slc) {
    // The tables of the READ statements of an earlier run, and which
    // coefficients that run calculated, for the rest of this run.
    vx::ftext ln(70);
    int32_t n = 0, l = 0;
    // For the current SLC file the tables of the READ statements stay as they are in memory; only
    // CSCALC is read from it.
    if (!current_slc) {
      getcvn(data, "RDTX", c.rdtxor, c.numrd, 1, n, l, ln, errmes);
      if (vx::passup(errmes, name)) return;
      getcvn(data, "RDLN", c.rdlnm, c.numrd, 1, n, l, ln, errmes);
      if (vx::passup(errmes, name)) return;
    }
    getcvn(data, "CSCL", c.cscalc, c.mmncs, 1, n, l, ln, errmes);
    if (vx::passup(errmes, name)) return;
  }

  const bool zg = vx::same(caller, "zg"), kx = vx::same(caller, "kx");
  std::vector<float> conv;
  for (int32_t i = 1; i <= c.numcs; ++i) {
    // SELECT of 0 takes every coefficient. Otherwise one is taken if its CSNUD is "y" or, for base
    // values only, if its CSMPDM is above zero.
    if (!(select == 0 || (base && c.csmpdm(i) > 0) || vx::same(c.csnud(i), "y"))) continue;
    // CSCALC was read from the SLC file just above, so this skips what the run that wrote the file
    // did not calculate.
    if (from_slc && vx::same(c.cscalc(i), "n")) continue;
    if (c.csow(i) != 0 || vx::same(c.cspostsim(i), "y")) continue;
    if (!move_coefficient(i, write, zg, kx, data, conv, errmes)) return;
  }

  if (!write && uw) {
    // With debug setting 124 on, the Update Work file is kept after it has been read back;
    // otherwise it is deleted. UWOPEN is cleared only once the close has succeeded.
    clseq(unit, zgdebg::st.debg(124) ? "keep" : "delete", errmes);
    if (vx::passup(errmes, name)) return;
    uwopen = 0;
  }
  // This has to follow the last read: later output of the run is appended, and the reads leave the
  // file positioned elsewhere.
  if (current_slc) {
    slc_to_end(unit, fname, errmes);
    if (vx::isE(errmes)) return;
  }
  bcv_restore_echo(echoha);
}
