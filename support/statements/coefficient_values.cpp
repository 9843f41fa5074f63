/*
 * Copies whole value arrays between a caller's flat arrays and the place where a coefficient or
 * variable lives: the registered store for caller "zg", the interpreter memories for "kx". Reading
 * goes through zgcuvtv, which checks the codes and the number, derives the extents from the
 * argument sets, finds the source values, confirms there are enough of them and then copies.
 * Writing goes through zg1datcv, which takes the shape from the store's view instead of from the
 * argument lists. The short functions at the end fix the caller, the kind and the start positions.
 * Failures travel in errmes, and a true result from passup ends the work.
 */
#include "statements/coefficient_values.h"

#include <algorithm>
#include <string>

#include "header_arrays/array_data.h"
#include "header_arrays/real_data_records.h"
#include "model_tables/aux_open.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc7.h"
#include "model_tables/psimmod2.h"
#include "model_tables/simres0.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/outside_input.h"
#include "run_frame/work_arrays.h"
#include "statements/coefficient_store.h"

namespace vx {

// Bounds a start position against the memory and hands back a span from there to the end of the
// memory, not one cut to n values. The caller must therefore keep to its own n. RUN is left
// untouched when the result is false.
template <class T>
bool memory_run(vx::Arr1<T>& mem, int32_t cap, int32_t pos, int64_t n, std::string_view capname,
                std::string_view casename, std::string_view name, vx::fstr errmes, std::span<T>& run) {
  // The smaller of the declared capacity and the real array size is the limit, so a capacity
  // larger than the allocation cannot lead past the data.
  const int64_t held = std::min<int64_t>(cap, mem.size());
  // The sum is taken in 64 bits so that a large position cannot wrap. With held 6, pos 5 and n 3
  // the last value would be at 7, which is refused; with n 0 only pos below 1 is refused.
  if (pos < 1 || (n > 0 && int64_t{pos} + n - 1 > held)) {
    const std::string line = "\\n \\%\\% CSPOS=%i, " + std::string(capname) + "=%i, CSPOS out of range";
    vxto2(line, "\\x", " ", " ", pos, cap, errmes);
    if (vx::passup(errmes, name)) return false;
    vx::interr(errmes, "E-CSPOS out of range, " + std::string(casename) + " case", name);
    return false;
  }
  // An empty object may start beyond the memory and then gets an empty span, which avoids a
  // negative length. With held 10 and pos 4 the span has 7 values.
  run = pos > held ? std::span<T>{} : std::span<T>(mem.data() + (pos - 1), static_cast<std::size_t>(held - pos + 1));
  return true;
}

// The template body is in this source file, so other sources can link only against the element
// types instantiated here.
template bool memory_run(vx::Arr1<float>&, int32_t, int32_t, int64_t, std::string_view, std::string_view,
                         std::string_view, vx::fstr, std::span<float>&);
template bool memory_run(vx::Arr1<int32_t>&, int32_t, int32_t, int64_t, std::string_view, std::string_view,
                         std::string_view, vx::fstr, std::span<int32_t>&);

}  // namespace vx

namespace {

// The first two characters of a code argument, blank-padded.
std::string values_code2(std::string_view s) {
  std::string c(s.substr(0, std::min<std::size_t>(2, s.size())));
  c.resize(2, ' ');
  return c;
}

// Extents and declared extents of an object with NIND arguments listed from
// FIRST in STN (the sizes of the argument sets; declared 1 for a size of
// 0; 1 beyond the arguments), and N, the number of values.  The tables
// checked come from the Auxiliary Statement file while its records are
// read (a damaged file is the user's error), else from the program itself.
bool object_extents(int32_t nind, int32_t first, const vx::Arr1<int32_t>& stn, ha::dims7& ext, ha::dims7& decl,
                    int64_t& n, std::string_view name, vx::fstr errmes) {
  ext.fill(1);
  decl.fill(1);
  n = 1;
  // The dimension arrays hold seven entries, so this test has to come before the loop that indexes
  // them by argument number.
  if (nind < 0 || nind > 7) {
    vx::damaged_input(errmes, "E-Unexpected number of arguments", name);
    return false;
  }
  for (int32_t i = 1; i <= nind; ++i) {
    const int64_t pos = int64_t{first} + i - 1;
    if (pos < 1 || pos > stn.size()) {
      vx::damaged_input(errmes, "E-Unexpected argument list position", name);
      return false;
    }
    // The entry in the argument list is itself an index into the set sizes, so it is range-checked
    // before it is used as one.
    const int32_t set = stn(pos);
    if (set < 1 || set > kxinc5::st.ssz.size()) {
      vx::damaged_input(errmes, "E-Unexpected set of argument", name);
      return false;
    }
    const int32_t size = kxinc5::st.ssz(set);
    if (size < 0) {
      vx::damaged_input(errmes, "E-Set size should not be negative", name);
      return false;
    }
    // The true size and the declared size part ways only for an empty set. Sizes 3, 0, 2 give ext
    // 3, 0, 2 and decl 3, 1, 2, with n 0.
    ext(i) = size;
    decl(i) = std::max(size, 1);
    n *= size;
  }
  return true;
}

// Has the coefficient K updated values?  Real, not post-simulation, and
// its updated flag set.
bool has_updated(int32_t k) {
  using kxinc1::st;
  // Only the first character of each table entry counts. As an updated coefficient must be real,
  // callers that pass this test can go straight to the real values.
  return st.cstp(k)[0] == 'r' && st.cspostsim(k)[0] == 'n' && st.csiufm(k)[0] == 'y';
}

}  // namespace

// Rejects bad codes and numbers before any table is indexed by csvcno, then selects one source
// span and copies from it. The target arrays are checked last, once the number of values is known.
void zgcuvtv(std::string_view caller, std::string_view csvctp, int32_t csvcno, int32_t copyupdated, int32_t dimoutarray,
             std::span<float> outarray, int32_t outarraystartpos, int32_t dimoutintarray,
             std::span<int32_t> outintarray, int32_t outintarraystartpos, vx::fstr errmes) {
  constexpr std::string_view name = "ZGCUVTV";
  using kxinc1::st;
  // The codes are compared in lower case exactly as given, so "CS" is refused while "csx" passes
  // as "cs".
  const std::string kind = values_code2(csvctp), who = values_code2(caller);
  const bool cs = kind == "cs";
  if (cs) {
    if (csvcno < 1 || csvcno > st.numcs) return vx::interr(errmes, "E - csno out of range", name);
  } else if (kind == "vc") {
    if (csvcno < 1 || csvcno > st.numvc) return vx::interr(errmes, "E - vcno out of range", name);
    const char s = st.vcstat(csvcno)[0];
    if (s != 'b' && s != 'c' && s != 'B') {
      vxto1(" Variable \"%t\" number %i is not in condensed model", vx::rtrim(st.vcnam(csvcno)), csvcno, errmes);
      if (vx::passup(errmes, name)) return;
      return vx::interr(errmes, "E-Variable not in condensed model", name);
    }
  } else {
    return vx::interr(errmes, "E - bad csvctp (cs/vc)", name);
  }
  const bool zg = who == "zg";
  if (!zg && who != "kx") return vx::interr(errmes, "E - caller should be zg or kx", name);
  // Variables are handled as real throughout, so the type table is consulted for coefficients
  // only.
  const bool integer = cs && st.cstp(csvcno)[0] == 'i';
  if (copyupdated) {
    if (!cs) return vx::interr(errmes, "E-Expect CS when are copying updated values", name);
    if (!has_updated(csvcno)) {
      vxto1("Coefficient is \"%t\" - not updated", vx::rtrim(st.csnam(csvcno)), 0, errmes);
      if (vx::passup(errmes, name)) return;
      return vx::interr(errmes, "E-Invalid CSNO", name);
    }
  }

  ha::dims7 ext, decl;
  int64_t n = 0;
  const int32_t nind = cs ? st.csnind(csvcno) : st.vcnind(csvcno);
  if (!object_extents(nind, cs ? st.csstnp(csvcno) : st.vcstnp(csvcno), cs ? st.csstn : st.vcstn, ext, decl, n, name,
                      errmes))
    return;

  // Where the values are.
  std::span<float> rvals;
  // Just one of the two spans is filled: ivals for an integer coefficient, rvals for everything
  // else. The later length test and copy choose by the same flag.
  std::span<int32_t> ivals;
  // An object without arguments is a single value held in a rank 1 view, so rank 0 is raised to 1;
  // this also keeps the index into the outputs valid.
  const int32_t rank = std::max(nind, 1);
  if (zg) {
    if (copyupdated || !cs) {
      vx::real_outputs out;
      if (copyupdated)
        ssutp(csvcno, out, errmes);
      else
        ssvtp(csvcno, out, errmes);
      if (vx::passup(errmes, name)) return;
      // A store without updated values or variables may return no error and simply leave the view
      // cleared, so that case is detected here.
      if (!out.real(rank).associated())
        return vx::interr(errmes,
                          copyupdated ? "E-No updated values in this program" : "E-No variables in this program", name);
      rvals = out.real(rank).values();
    } else {
      vx::store_outputs out;
      ssctp(csvcno, out, errmes);
      if (vx::passup(errmes, name)) return;
      const bool there = integer ? out.integer(rank).associated() : out.real(rank).associated();
      if (!there) return vx::interr(errmes, "E-No array in the store for this coefficient", name);
      if (integer)
        ivals = out.integer(rank).values();
      else
        rvals = out.real(rank).values();
    }
  } else {
    // Any flag other than 'n' counts as post-simulation and selects the separate psimmod2 memories
    // in place of the kxinc4 ones.
    const bool post = cs && st.cspostsim(csvcno)[0] != 'n';
    bool ok = true;
    if (!cs) {
      ok = vx::memory_run(simres0::st.simres, simres0::st.dsmres, st.vcwkst(csvcno), n, "DSMRES", "variable", name,
                          errmes, rvals);
    } else if (copyupdated) {
      ok = vx::memory_run(kxinc7::st.ucmem, kxinc7::st.ducmem, st.ucwkst(csvcno), n, "DUCMEM", "UCMEM", name, errmes,
                          rvals);
    } else if (integer) {
      ok = post ? vx::memory_run(psimmod2::st.icmemps, psimmod2::st.dicmemps, st.cswkst(csvcno), n, "DICMEMPS",
                                 "ICMEMPS", name, errmes, ivals)
                : vx::memory_run(kxinc4::st.icmem, kxinc4::st.dicmem, st.cswkst(csvcno), n, "DICMEM", "ICMEM", name,
                                 errmes, ivals);
    } else {
      ok = post ? vx::memory_run(psimmod2::st.rcmemps, psimmod2::st.drcmemps, st.cswkst(csvcno), n, "DRCMEMPS",
                                 "RCMEMPS", name, errmes, rvals)
                : vx::memory_run(kxinc4::st.rcmem, kxinc4::st.drcmem, st.cswkst(csvcno), n, "DRCMEM", "RCMEM", name,
                                 errmes, rvals);
    }
    if (!ok) return;
  }
  // For "kx" memory_run has already ensured n values, so this length test matters for views from
  // the store, whose extents come from the model layer and may disagree with the set sizes.
  const int64_t held = integer ? static_cast<int64_t>(ivals.size()) : static_cast<int64_t>(rvals.size());
  // The store's array is made for the arguments of a sound Auxiliary Table
  // file: in a statement of the model, a smaller one is that file's damage.
  if (held < n && vx::reading_outside_input())
    return vx::damaged_file(vxauxunits::st.axt, "headers 'CNIN' and 'CSTN'", errmes, "E-Array smaller than its sets",
                            name);
  if (held < n) return vx::interr(errmes, "E-Array smaller than its sets", name);

  if (!integer) {
    // The block copier, copying the whole array into OUTARRAY without gaps
    // (it refuses a target without room).
    ha::dims7 first;
    first.fill(1);
    ha::copy_mode cp;
    cp.copy = 1;
    cp.dimoutarray = dimoutarray;
    cp.outarray = outarray;
    cp.outarraystartpos = outarraystartpos;
    cp.copystyle = "nogaps";
    int32_t numnz = 0;
    wr7rbss(0, "seq", decl, rvals, first, ext, cp, 0, {}, decl, ha::submaps{}, 0, 0, numnz, errmes);
    vx::passup(errmes, name);
    return;
  }
  // An empty integer object ends here with success, before the target's size and start are looked
  // at. An empty real object does go through the block copier above.
  if (n == 0) return;
  // The last position written must lie within the declared size: start 4 with 6 values ends at 9,
  // so a declared size of 8 is refused.
  if (int64_t{outintarraystartpos} + n - 1 > dimoutintarray) {
    vxto2("DimOutIntArray=%i and OutIntArrayStartPos=%i", "\\x", " ", " ", dimoutintarray, outintarraystartpos, errmes);
    if (vx::passup(errmes, name)) return;
    vxto1(" So not enough room for array of size %i.", " ", static_cast<int32_t>(n), errmes);
    if (vx::passup(errmes, name)) return;
    return vx::interr(errmes, "E-DimOutIntArray is too small", name);
  }
  // The declared size is only the caller's word, so the span itself must be at least that long;
  // otherwise the subspan below could start or run past its end.
  if (outintarraystartpos < 1 || static_cast<int64_t>(outintarray.size()) < dimoutintarray)
    return vx::interr(errmes, "E-OutIntArray smaller than declared", name);
  ha::dims7 ones;
  ones.fill(1);
  vxeqai(decl, ivals, outintarray.subspan(static_cast<std::size_t>(outintarraystartpos - 1)), ones, ext, errmes);
  vx::passup(errmes, name);
}

// Finds the store's array through its view, checks that the input holds enough values and writes
// them in place. The element type comes from the model table, the shape from the view.
void zg1datcv(std::string_view caller, std::string_view csvctp, int32_t csvcno, int32_t diminrealarray,
              std::span<const float> inrealarray, int32_t inrealarraystartpos, int32_t dimintarray,
              std::span<const int32_t> inintarray, int32_t inintarraystartpos, vx::fstr errmes) {
  constexpr std::string_view name = "ZG1DATCV";
  const std::string who = values_code2(caller), kind = values_code2(csvctp);
  if (who != "zg") return vx::interr(errmes, "E-Unexpected CALLER: " + who, name);

  // The array the store hands out, of the object's type: the associated
  // output of that type.
  vx::store_outputs out;
  bool integer = false;
  if (kind == "cs") {
    ssctp(csvcno, out, errmes);
    if (vx::passup(errmes, name)) return;
    // The store is asked first, so its own error for an unknown number takes precedence. This test
    // still has to precede the type lookup, which indexes a table by csvcno.
    if (csvcno < 1 || csvcno > kxinc1::st.numcs) return vx::interr(errmes, "E - csno out of range", name);
    integer = kxinc1::st.cstp(csvcno)[0] == 'i';
  } else if (kind == "vc") {
    // Called through the real part of the outputs, this clears only the real views; the integer
    // ones are still in their initial cleared state.
    ssvtp(csvcno, out, errmes);
    if (vx::passup(errmes, name)) return;
  } else {
    return vx::interr(errmes, "E-Unexpected CSVCTP: " + std::string(vx::rtrim(csvctp)), name);
  }
  const vx::store_view<float>* rv = nullptr;
  const vx::store_view<int32_t>* iv = nullptr;
  // The rank is not looked up but found by scanning for an associated view of the right type.
  // Should several be associated, the highest rank wins.
  for (int r = 1; r <= 7; ++r) {
    if (integer && out.integer(r).associated()) iv = &out.integer(r);
    if (!integer && out.real(r).associated()) rv = &out.real(r);
  }
  if (!rv && !iv) {
    if (kind == "vc") return vx::interr(errmes, "E-No variables in this program", name);
    return vx::interr(errmes, "E-No array in the store for this coefficient", name);
  }

  ha::dims7 decl;
  int64_t n = 1;
  for (int i = 1; i <= 7; ++i) {
    const int64_t e = integer ? iv->extent(i) : rv->extent(i);
    // Extents beyond the rank read as 1, and an empty dimension is declared as 1 while n becomes
    // 0. A view of 4 by 0 gives decl 4, 1, 1, 1, 1, 1, 1.
    decl(i) = static_cast<int32_t>(std::max<int64_t>(e, 1));
    n *= e;
  }
  if (integer) {
    if (int64_t{inintarraystartpos} + n - 1 > dimintarray)
      return vx::interr(errmes, "E-Not enough values in InIntArray", name);
  } else if (int64_t{inrealarraystartpos} + n - 1 > diminrealarray) {
    return vx::interr(errmes, "E-Not enough values in InRealArray", name);
  }
  // An empty object has nothing to copy, and leaving now lets its view have no data. The
  // declared-size test above has already applied to it: start 1 with size 0 passes.
  if (n <= 0) return;
  const int32_t start = integer ? inintarraystartpos : inrealarraystartpos;
  const int64_t given = integer ? static_cast<int64_t>(inintarray.size()) : static_cast<int64_t>(inrealarray.size());
  // The declared size was checked above; this checks the real length of the span, so that the
  // subspan below stays inside it.
  if (start < 1 || given < int64_t{start} + n - 1)
    return vx::interr(errmes, integer ? "E-InIntArray smaller than declared" : "E-InRealArray smaller than declared",
                      name);
  // An associated view may carry a null pointer, which is acceptable only for an empty set; here n
  // is positive, so values() would be empty and the copy would have no target.
  if (integer ? iv->data == nullptr : rv->data == nullptr)
    return vx::interr(errmes, "E-No array in the store for this coefficient", name);
  const auto from = static_cast<std::size_t>(start - 1), count = static_cast<std::size_t>(n);
  // The view is const but its values() span is not, so the copy writes straight into the model
  // layer's own array.
  if (integer)
    vxeqi7(decl, inintarray.subspan(from, count), iv->values(), errmes);
  else
    vxeqr7(decl, inrealarray.subspan(from, count), rv->values(), errmes);
  vx::passup(errmes, name);
}

void ssctri(int32_t, const vx::Arr1<int32_t>&, int32_t csno, int32_t dimoutarray, std::span<float> outarray,
            int32_t dimoutintarray, std::span<int32_t> outintarray, vx::fstr errmes) {
  zgcuvtv("zg", "cs", csno, 0, dimoutarray, outarray, 1, dimoutintarray, outintarray, 1, errmes);
  vx::passup(errmes, "SSCTRI");
}

void ssctu(int32_t, const vx::Arr1<int32_t>&, int32_t csno, int32_t dimoutarray, std::span<float> outarray,
           vx::fstr errmes) {
  // Updated values exist only for real coefficients, so the integer target is never written; one
  // element is enough to fill the argument.
  int32_t scratch[1] = {0};
  zgcuvtv("zg", "cs", csno, 1, dimoutarray, outarray, 1, 1, scratch, 1, errmes);
  vx::passup(errmes, "SSCTU");
}

void ssritc(int32_t, const vx::Arr1<int32_t>&, int32_t csno, int32_t diminrealarray, std::span<const float> inrealarray,
            int32_t dimintarray, std::span<const int32_t> inintarray, vx::fstr errmes) {
  zg1datcv("zg", "cs", csno, diminrealarray, inrealarray, 1, dimintarray, inintarray, 1, errmes);
  vx::passup(errmes, "SSRITC");
}
