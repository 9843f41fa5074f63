#include "simulation_steps/avc_file.h"

#include <algorithm>
#include <span>
#include <string>

#include "header_arrays/copy_close.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/real_arrays.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "run_frame/arithmetic_checks.h"
#include "run_frame/arrays.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxrun.h"
#include "simulation_steps/coef_value_files.h"

using vx::fstr;

namespace {

constexpr std::string_view zgwavc_name = "ZGWAVC";

// The SLC and UDC files read here, each on a unit of its own: on every way
// out the files still open are closed (kept) and the units given back.
struct reader_units {
  int32_t unit[2] = {0, 0};
  vx::ftext desc[2] = {vx::ftext(6, "TMPUN1"), vx::ftext(6, "TMPUN2")};
  ~reader_units() {
    vx::ftext scratch(70);
    for (int k = 0; k < 2; ++k) {
      if (unit[k] == 0) continue;
      if (vxfiles::connected(unit[k])) clseq(unit[k], "keep", scratch);
      vxuni2("end", unit[k], desc[k], scratch);
    }
  }
};

// Puts the Header Array echo setting back; a failure here cannot hide the
// outcome of the call.
void avc_restore_echo(std::string_view setting) {
  vx::ftext scratch(70);
  vxseha(vx::rtrim(setting), scratch);
}

// The real array of coefficient I at HEADER of the file on UNIT into
// TARGET, packed in the extents of its sets; the extents read must be
// exactly the set sizes EXT.
bool read_real(int32_t unit, std::string_view header, std::span<float> target, const ha::dims7& ext, int32_t nind,
               fstr errmes) {
  ha::dims7 got(1);
  vx::ftext longname(70);
  gtrvad(unit, header, target, static_cast<int32_t>(target.size()), 0, 1, got, nind, longname, 0, errmes);
  if (vx::passup(errmes, zgwavc_name)) return false;
  for (int64_t k = 1; k <= 7; ++k)
    if (got(k) != ext(k)) {
      vx::interr(errmes, "E-RDSZ() and N() differ", zgwavc_name);
      return false;
    }
  return true;
}

// A buffer that cannot be had.
void avc_no_memory(fstr errmes) {
  vxaerr(5014, errmes);
  peretm(zgwavc_name, errmes);
}

}  // namespace

void zgwavc(std::string_view udcname, int32_t avcunit, std::string_view slcname, int32_t nucs, fstr errmes) {
  const kxinc1::state& c = kxinc1::st;
  const kxinc5::state& t = kxinc5::st;

  vx::ftext echoha(5);
  vxeha(echoha, errmes);
  if (vx::passup(errmes, zgwavc_name)) return;
  vxseha("off", errmes);
  if (vx::passup(errmes, zgwavc_name)) return;

  vxaprw("before calling subroutine ZGWAVC", " ", errmes);
  if (vx::passup(errmes, zgwavc_name)) return;

  reader_units ru;
  for (int k = 0; k < 2; ++k) {
    int32_t u = 0;
    vxuni2("new", u, ru.desc[k], errmes);
    if (vx::passup(errmes, zgwavc_name)) return;
    ru.unit[k] = u;
  }
  vxto1("\\n (Writing Average values of all %t.)\\n", "Coefficients to AVC file", 0, errmes);
  if (vx::passup(errmes, zgwavc_name)) return;
  const int32_t slc = ru.unit[0], udc = ru.unit[1];
  int32_t ok = 0;
  opflpn(slc, slcname, "old", "header", ok, errmes);
  if (vx::passup(errmes, zgwavc_name)) return;
  if (!ok) return vx::fail(errmes, "E-Unable to reopen SLC file", zgwavc_name);
  opflpn(udc, udcname, "old", "header", ok, errmes);
  if (vx::passup(errmes, zgwavc_name)) return;
  if (!ok) return vx::fail(errmes, "E-Unable to reopen UDC file", zgwavc_name);

  // The buffers, reused from one coefficient to the next: the SLC values in
  // the first half, the UDC values in the second.
  vx::Arr1<float> both;
  vx::Arr1<int32_t> ints;
  bool problem = false;
  const int32_t last = std::min(nucs, c.numcs);
  for (int32_t i = 1; i <= last; ++i) {
    if (c.csow(i) != 0 || vx::same(c.cspostsim(i), "y")) continue;
    // A coefficient left uncalculated has no values on the SLC file.
    if (vx::same(c.cscalc(i), "n")) continue;
    const int32_t nind = c.csnind(i);
    if (nind < 0 || nind > 7) return vx::interr(errmes, "E-CSNIND problem", zgwavc_name);
    ha::dims7 ext(1), ub(1);
    vx::TextArr setname(7, 12), status(7, 1);
    ha::dims7 elpos(0), argint(0);
    for (int32_t k = 1; k <= nind; ++k) {
      const int32_t s = c.csstn(c.csstnp(i) + k - 1);
      if (!kxinc5::known_set(s)) return vx::interr(errmes, "E-CSSTN problem", zgwavc_name);
      ext(k) = t.ssz(s);
      ub(k) = t.szub(s);
      setname(k).set(t.stnm(s));
      status(k).set(t.stelst(s));
      elpos(k) = t.elad(s);
    }
    std::string header;
    if (!vx::coefficient_header(i, false, header, zgwavc_name, errmes)) return;
    const std::string longname = std::string(c.csnam(i)) + "  (Average values)";
    const bool integer = vx::same(c.cstp(i), "i");
    if (!integer && !vx::same(c.cstp(i), "r"))
      return vx::interr(errmes, "E-Unexpected CSTP: " + std::string(vx::rtrim(c.cstp(i))), zgwavc_name);

    if (integer && nind <= 2) {
      const int64_t n = std::max<int64_t>(ha::product(ext), 1);
      if (ints.size() < n && ints.resize(n) != 0) return avc_no_memory(errmes);
      const std::span<int32_t> v(ints.data(), static_cast<std::size_t>(n));
      vx::ftext ln(70);
      getisc(slc, header, v, ext(1), ext(2), 1, 1, ext(1), ext(2), ln, errmes);
      if (vx::passup(errmes, zgwavc_name)) return;
      putim(avcunit, header, v, ext(1), ext(2), ext(1), ext(2), longname, errmes);
      if (vx::passup(errmes, zgwavc_name)) return;
    } else {
      // Real values (and an integer coefficient of more than two arguments,
      // which the SLC file holds as a real array): the buffer holds the
      // arrays at their upper bounds.  The values are read packed in the
      // set sizes and written in that same layout.
      const int64_t n = std::max(std::max<int64_t>(ha::product(ub), ha::product(ext)), int64_t{1});
      if (both.size() < 2 * n && both.resize(2 * n) != 0) return avc_no_memory(errmes);
      std::fill(both.data(), both.data() + 2 * n, 0.0f);
      const std::span<float> first(both.data(), static_cast<std::size_t>(n));
      if (!read_real(slc, header, first, ext, nind, errmes)) return;
      if (!integer) {
        const std::span<float> second(both.data() + n, static_cast<std::size_t>(n));
        if (!read_real(udc, header, second, ext, nind, errmes)) return;
        for (int64_t k = 1; k <= n; ++k) both(k) = (both(k) + both(k + n)) * 0.5f;
      }
      ha::setinfo si;
      si.dimflag = 1;
      si.acdim = nind;
      si.coefname = c.csnam(i);
      si.eltflag = 1;
      si.stname = &setname;
      si.stelst = &status;
      si.argint = std::span<const int32_t>(argint.data(), 7);
      si.elad = std::span<const int32_t>(elpos.data(), 7);
      si.mmel = kxinc3::st.mmel;
      si.stel = &kxinc3::st.stel;
      const ha::dims7 ld =
          ha::seven({std::max(ext(1), 1), std::max(ext(2), 1), std::max(ext(3), 1), std::max(ext(4), 1),
                     std::max(ext(5), 1), std::max(ext(6), 1), std::max(ext(7), 1)});
      put7re(avcunit, header, first, ld, ha::dims7(1), ext, 1, si, longname, 0, errmes);
      if (vx::passup(errmes, zgwavc_name)) return;
    }
    int32_t found = 0;
    vxapw2(" The problem occurred while extrapolating",
           "\\n  to find updated values of coefficient \"" + std::string(vx::rtrim(c.csnam(i))) + "\".", 0, found,
           errmes);
    if (vx::passup(errmes, zgwavc_name)) return;
    if (found) problem = true;
  }

  vxfnrp("AVC file", avcunit, errmes);
  if (vx::passup(errmes, zgwavc_name)) return;
  clnwhf(avcunit, "keep", errmes);
  if (vx::passup(errmes, zgwavc_name)) return;
  for (int k = 0; k < 2; ++k) {
    clseq(ru.unit[k], "keep", errmes);
    if (vx::passup(errmes, zgwavc_name)) return;
    vxuni2("end", ru.unit[k], ru.desc[k], errmes);
    ru.unit[k] = 0;
    if (vx::passup(errmes, zgwavc_name)) return;
  }
  avc_restore_echo(echoha);
  if (problem) return vx::fail(errmes, "E-Arithmetic problem encountered during routine ZGWAVC", zgwavc_name);
  vxaprw("while updating coefficients in subroutine ZGWAVC", " ", errmes);
  vx::passup(errmes, zgwavc_name);
}
