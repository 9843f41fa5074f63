/*
 * Each layout here is a running sum: an object starts where the sum stands, and the sum then grows
 * by its size. zgapr1 reads and fills the shared tables, with the zgprei flag choosing the phase,
 * and afterwards makes room for the set-mapping values. zgapr3 first counts the stores of a
 * simulation and then, if asked, walks the same objects again to assign starts, comparing the two
 * counts. zgrcbf stands apart and works only on its arguments. Starts are one-based in zgapr1 and
 * zgapr3 but zero-based offsets in zgrcbf. An error ends a routine at once, leaving what it had
 * filled so far.
 */
#include "model_tables/coef_layout.h"

#include <limits>
#include <span>

#include "command_file/zgbas1.h"
#include "header_arrays/chained_records.h"
#include "manual_refs/vxmanref.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/model_report.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgcvsiz.h"
#include "model_tables/zpzgcom1.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"

namespace {

// Held in 64 bits so that the int64_t sums are compared with it before they are narrowed to
// int32_t.
constexpr int64_t layout_int_max = std::numeric_limits<int32_t>::max();

// An empty text gives a blank, which matches none of the letters tested here.
char layout_first(std::string_view s) { return s.empty() ? ' ' : s[0]; }

// Counting, starts and column totals in zgapr3 all ask this function, so they agree on which
// variables have results; other statuses get start 0.
bool has_room(char status) { return status == 'c' || status == 'b' || status == 'B'; }

// Adds N to a used length in 32-bit arithmetic (it may wrap, as the size
// test of the interpreter expects).
void add_wrapping(int32_t& used, int32_t n) {
  // Unsigned addition wraps by definition, where signed overflow would be undefined. 1500000000
  // added twice gives -1294967296, which zgapr1 recognises by its sign.
  used = static_cast<int32_t>(static_cast<uint32_t>(used) + static_cast<uint32_t>(n));
}

// The span only views the array's storage, so it must not be kept past a reallocation.
std::span<const int32_t> span_of(const vx::Arr1<int32_t>& a) { return {a.data(), static_cast<std::size_t>(a.size())}; }

// The room needed by the set-mapping values of this phase.
bool mapping_room(bool prelim, int64_t& sum, std::string_view name, vx::fstr errmes) {
  sum = 0;
  // With this flag set the statements are not looked at and a single value is asked for.
  if (zpzgcom1::st.haveconvertediinstosums) {
    sum = 1;
    return true;
  }
  // The letter is 'g' only when iskortix is set and iszgprog is not; with both or neither set it
  // is 't'.
  const char letter = zgbas1::st.iszgprog ? 't' : zgbas1::st.iskortix ? 'g' : 't';
  for (int32_t i = 1; i <= kxinc5::st.numig; ++i) {
    if (vx::rtrim(kxinc5::st.igtp(i)) != "mf") continue;
    // The preliminary pass counts only statements marked 'n'. The later pass counts them all,
    // because its array also holds the values of the first pass.
    if (prelim && layout_first(kxinc5::st.igpostsim(i)) != 'n') continue;
    const int32_t m = kxinc5::st.igtbn(i);
    // The mapping number indexes both arrays, so it must lie within each before either is read.
    if (m < 1 || m > zpzgcom1::st.mfneededforzgorkx.size() || m > zpzgcom1::st.mfdomain.size()) {
      vx::interr(errmes, "E-Unexpected set mapping number", name);
      return false;
    }
    if (layout_first(zpzgcom1::st.mfneededforzgorkx(m)) != letter) continue;
    const int32_t set = zpzgcom1::st.mfdomain(m);
    if (set < 1 || set > kxinc5::st.ssz.size()) {
      vx::interr(errmes, "E-Unexpected set of argument", name);
      return false;
    }
    // Room is counted per statement, so a mapping named by two statements counts twice. A set size
    // of zero or less adds nothing.
    sum += kxinc5::st.ssz(set) > 0 ? kxinc5::st.ssz(set) : 0;
  }
  return true;
}

}  // namespace

void zgapr1(int32_t& tprcmps, int32_t& tpicmps, double& rtot, double& itot, double& rtotps, double& itotps,
            vx::fstr errmes) {
  constexpr std::string_view name = "ZGAPR1";
  int32_t maxint = 0;
  float x = 0;
  if (!vx::max_int_limit(maxint, x, name, errmes)) return;

  // Set before any work, in both phases, so it stays 1 even if the layout then fails.
  zgprei::st.prelimdone() = 1;
  const bool prelim = zgprei::st.prelim() != 0;
  int32_t& tprcm = zgtpri::st.tprcm();
  int32_t& tpicm = zgtpri::st.tpicm();
  // Only the counters of the current phase are cleared; those of the other phase keep their
  // figures.
  if (prelim) {
    tprcm = tpicm = 0;
    rtot = itot = 0;
  } else {
    tprcmps = tpicmps = 0;
    rtotps = itotps = 0;
  }
  // These references pick the phase once, so the loop below serves both. The used lengths may
  // wrap, while the double sums keep the true size.
  int32_t& rused = prelim ? tprcm : tprcmps;
  int32_t& iused = prelim ? tpicm : tpicmps;
  double& rsum = prelim ? rtot : rtotps;
  double& isum = prelim ? itot : itotps;

  for (int32_t k = 1; k <= kxinc1::st.numcs; ++k) {
    const bool post = layout_first(kxinc1::st.cspostsim(k)) == 'y';
    // Skips a post-simulation coefficient in the preliminary pass and any other one in the later
    // pass, so each is laid out in just one phase.
    if (post == prelim) continue;
    const int32_t nind = kxinc1::st.csnind(k);
    for (int32_t i = 1; i <= nind && i <= 7; ++i) {
      // The argument sets of a coefficient lie side by side in CSSTN: with CSSTNP 4 the second
      // argument is at 5. The 64-bit sum cannot overflow before the range test.
      const int64_t pos = static_cast<int64_t>(kxinc1::st.csstnp(k)) + i - 1;
      if (pos < 1 || pos > kxinc1::st.csstn.size() || kxinc1::st.csstn(pos) < 1 ||
          kxinc1::st.csstn(pos) > kxinc5::st.ssz.size())
        return vx::interr(errmes, "E-Unexpected set of argument", name);
      kxinc1::st.csdim(k, i) = kxinc5::st.ssz(kxinc1::st.csstn(pos));
    }
    int32_t n = 0;
    zgcvsiz("cs", k, n, errmes);
    if (vx::passup(errmes, name)) return;
    // Dimensions beyond the arguments become 1. Arguments over sets of 3 and 4 elements give 3 4 1
    // 1 1 1 1, and a coefficient without arguments gets seven ones.
    for (int32_t i = nind < 0 ? 1 : nind + 1; i <= 7; ++i) kxinc1::st.csdim(k, i) = 1;

    // A start of -1 on entry marks a coefficient that needs no room. It gets its dimensions but
    // does not move the counters, and as the mark is overwritten here it must be set anew before
    // another preliminary pass.
    if (prelim && kxinc1::st.cswkst(k) == -1) {
      kxinc1::st.cswkst(k) = 0;
      continue;
    }
    const char tp = layout_first(kxinc1::st.cstp(k));
    if (tp == 'r') {
      // The start is one past the used length: after 12 reals the next real coefficient starts at
      // 13.
      kxinc1::st.cswkst(k) = rused + 1;
      add_wrapping(rused, n);
      rsum += n;
    } else if (tp == 'i') {
      kxinc1::st.cswkst(k) = iused + 1;
      add_wrapping(iused, n);
      isum += n;
    } else {
      return vx::interr(errmes, "E-Unexpected CSTP", name);
    }

    if (!zgbas1::st.iskortix) continue;
    std::string_view over;
    // Both tests are needed: a total of 4500000000 wraps to the positive 205032704, which only the
    // double sum reveals. If both memories are too large, the integer one is named.
    if (rused < 0 || rsum > static_cast<double>(x)) over = prelim ? "RCMEM" : "RCMEMPS";
    if (iused < 0 || isum > static_cast<double>(x)) over = prelim ? "ICMEM" : "ICMEMPS";
    if (over.empty()) continue;
    vxtog("t", 0, "\\n \\%\\% Size of %t exceeds %i. This is not allowed %t.", "\\x", "\\x", over, "with KORTIX", " ",
          maxint, 0, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, name)) return;
    vxmanref::manreftt("vxk9.4.1.2", "[See section 4.1.2 of VXK-9.]", errmes);
    if (vx::passup(errmes, name)) return;
    // Raised with fail and not interr, since too large a model is not an internal error.
    return vx::fail(errmes, "E-Important array too large for KORTIX", name);
  }

  // The entry after the last subset holds the next free place for subset maps: with 3 subsets and
  // 17 places used, entry 4 becomes 18.
  const int32_t nss1 = kxinc5::st.numss + 1;
  if (nss1 >= 1 && nss1 <= kxinc5::st.ssmpst.size()) kxinc5::st.ssmpst(nss1) = zgtpsi::st.nssmp() + 1;

  // Set-mapping values.
  if (prelim) {
    // The preliminary pass replaces the array, so one must exist already, if only of one value.
    if (!zpzgcom1::st.mfvaluesarray.allocated()) {
      vxderr(1, errmes);
      peretm(name, errmes);
      return;
    }
    // Only the first post-simulation pass goes on to make room; other passes leave the values as
    // they are.
    zpzgcom1::st.mfvaluesarray.deallocate();
  } else if (!zgpostsim1::st.postsimpass1()) {
    return;
  }
  int64_t sum = 0;
  if (!mapping_room(prelim, sum, name, errmes)) return;
  // Must come before the casts below, which would cut off a larger sum.
  if (sum > layout_int_max) {
    vxaerr(5014, errmes);
    peretm(name, errmes);
    return;
  }
  if (prelim) {
    zpzgcom1::zgallmfval("p", static_cast<int32_t>(sum), errmes);
    if (vx::passup(errmes, name)) return;
    // The new array starts with nothing in use and -1 in each place. With no mappings at all the
    // work counts as done from the start.
    zpzgcom1::st.topmfvaluesarray = 0;
    zpzgcom1::st.mfvaluesarray.fill(-1);
    if (zpzgcom1::st.mfskippos.allocated()) zpzgcom1::st.mfskippos.fill(-1);
    zpzgcom1::st.mfalldonefstpas = zpzgcom1::st.nummf == 0 ? 1 : 0;
  } else {
    // Unlike the preliminary branch, this one resets neither the top nor the skip positions, so
    // the values in use survive the growth.
    zpzgcom1::zgallmfval("d", static_cast<int32_t>(sum), errmes);
    if (vx::passup(errmes, name)) return;
  }
}

void zgapr3(std::string_view caller, int32_t didpre, int32_t keepuc, int32_t mmncs, int32_t numcs,
            const vx::Arr1<int32_t>& csnind, const vx::Arr1<int32_t>& csstnp, const vx::TextArr& cstp,
            const vx::TextArr& csiufm, vx::Arr1<int32_t>& ucwkst, vx::Arr1<int32_t>& dwkpos,
            const vx::Arr1<int32_t>& cswkst, const vx::TextArr& cspostsim, int32_t dcsstn,
            const vx::Arr1<int32_t>& csstn, int32_t mmnvc, int32_t numvc, vx::Arr1<int32_t>& vcwkst,
            const vx::Arr1<int32_t>& vcnind, const vx::Arr1<int32_t>& vcstnp, const vx::TextArr& vcstat, int32_t dvcstn,
            const vx::Arr1<int32_t>& vcstn, int32_t mmnst, const vx::Arr1<int32_t>& ssz, int32_t dosim, int32_t ucshm,
            int32_t basecols, int32_t& nupdval, int32_t& nsimres, int32_t& ncolcb, int32_t& ncolb, int32_t& maxupd,
            vx::fstr errmes) {
  constexpr std::string_view name = "ZGAPR3";
  // Cleared first, so that every early return leaves zeros or finished totals and not the caller's
  // old figures.
  nupdval = nsimres = ncolcb = ncolb = maxupd = 0;
  if (dosim != 1) return;
  const std::string_view who = vx::rtrim(caller);
  const bool kx = who == "kx";
  if (numcs > mmncs || numvc > mmnvc) return vx::interr(errmes, "E-Unexpected count above capacity", name);
  int32_t maxint = 0;
  float x = 0;
  if (!vx::max_int_limit(maxint, x, name, errmes)) return;

  // Updated values and results.
  int64_t upd = 0;
  for (int32_t k = 1; k <= numcs; ++k) {
    if (layout_first(cspostsim(k)) == 'y') continue;
    int32_t n = 0;
    zgcvsiz("cs", k, n, errmes);
    if (vx::passup(errmes, name)) return;
    // The type matters only for a coefficient that has been given room.
    if (cswkst(k) > 0 && layout_first(cstp(k)) != 'r' && layout_first(cstp(k)) != 'i')
      return vx::interr(errmes, "E-Unexpected CSTP", name);
    if (layout_first(csiufm(k)) == 'y') {
      if (ucshm == 1) return vx::interr(errmes, "E-Expect UCSHM to be false", name);
      upd += n;
    }
  }
  if (upd > layout_int_max) return vx::array_too_large("updated coefficient values", maxint, name, errmes);
  nupdval = static_cast<int32_t>(upd);

  int64_t res = 0;
  for (int32_t j = 1; j <= numvc; ++j) {
    if (!has_room(layout_first(vcstat(j)))) continue;
    int32_t n = 0;
    zgcvsiz("vc", j, n, errmes);
    if (vx::passup(errmes, name)) return;
    res += n;
  }
  if (res > layout_int_max) return vx::array_too_large("simulation results", maxint, name, errmes);
  nsimres = static_cast<int32_t>(res);

  // Without kept updated values "zg" needs just the two totals. Any other caller goes on and must
  // have DIDPRE set, even with KEEPUC 0.
  if (who == "zg" && keepuc != 1) return;
  if (didpre != 1) return vx::interr(errmes, "E-Expect DIDPRE to be true here", name);

  if (keepuc) {
    if (kx) {
      int64_t p = 1;
      for (int32_t k = 1; k <= numcs; ++k) {
        if (layout_first(csiufm(k)) == 'y') {
          int32_t n = 0;
          zgcvsiz("cs", k, n, errmes);
          if (vx::passup(errmes, name)) return;
          ucwkst(k) = static_cast<int32_t>(p);
          p += n;
        } else {
          ucwkst(k) = 0;
        }
      }
      // The extra entry holds the last place used, not the next free one: sizes 6, none, 500 and 4
      // give 1 0 7 507 and then 510. UCWKST therefore needs NUMCS + 1 entries.
      ucwkst(numcs + 1) = static_cast<int32_t>(p - 1);
    }
    int64_t q = 0;
    for (int32_t j = 1; j <= numvc; ++j) {
      if (has_room(layout_first(vcstat(j)))) {
        int32_t n = 0;
        zgcvsiz("vc", j, n, errmes);
        if (vx::passup(errmes, name)) return;
        vcwkst(j) = static_cast<int32_t>(q + 1);
        q += n;
      } else {
        vcwkst(j) = 0;
      }
    }
    // The second walk must reach the total of the first, otherwise the starts would not fit the
    // store sized from NSIMRES.
    tsteqi(static_cast<int32_t>(q), nsimres, "E 1 100", errmes);
    if (vx::passup(errmes, name)) return;
    if (q + 1 > layout_int_max) return vx::array_too_large("simulation results", maxint, name, errmes);
    // Here the extra entry is the next free place: sizes 2, 3, none, 6 and none give 1 3 0 6 0 and
    // then 12.
    vcwkst(numvc + 1) = static_cast<int32_t>(q + 1);

    // r is the next free record and s the number of values. Record counts of 2, 4 and 1 put the
    // updated coefficients at records 1, 3 and 7.
    int64_t r = 1, s = 0;
    for (int32_t k = 1; k <= numcs; ++k) {
      if (layout_first(csiufm(k)) != 'y') {
        dwkpos(k) = 0;
        continue;
      }
      if (r > layout_int_max) return vx::array_too_large("updated coefficient records", maxint, name, errmes);
      dwkpos(k) = static_cast<int32_t>(r);
      const int32_t recs =
          zgcsmr(k, mmncs, span_of(csnind), span_of(csstnp), dcsstn, span_of(csstn), mmnst, span_of(ssz), errmes);
      if (vx::passup(errmes, name)) return;
      r += recs;
      int32_t n = 0;
      zgcvsiz("cs", k, n, errmes);
      if (vx::passup(errmes, name)) return;
      s += n;
      if (n > maxupd) maxupd = n;
    }
    tsteqi(static_cast<int32_t>(s), nupdval, "E 1 110", errmes);
    if (vx::passup(errmes, name)) return;

    // Result counts of the columns.
    const int32_t first_count = nsimres;
    // Variables of 2 ('c'), 3 ('b') and 6 ('B') elements with BASECOLS 5 give sim 11, cb 5 and b
    // 8; 'B' counts in sim alone.
    int64_t sim = 0, cb = 0, b = basecols;
    for (int32_t j = 1; j <= numvc; ++j) {
      const char st = layout_first(vcstat(j));
      if (!has_room(st)) continue;
      vx::arg_count a;
      if (!vx::count_args(vcnind(j), vcstnp(j), vcstn, dvcstn, mmnst, ssz, a, name, errmes)) return;
      const int64_t c = a.count;
      sim += c;
      if (st == 'c' || st == 'b') cb += c;
      if (st == 'b') b += c;
    }
    if (sim > layout_int_max || cb > layout_int_max || b > layout_int_max)
      return vx::array_too_large("simulation results", maxint, name, errmes);
    nsimres = static_cast<int32_t>(sim);
    ncolcb = static_cast<int32_t>(cb);
    ncolb = static_cast<int32_t>(b);
    if (kx && nsimres != first_count) return vx::interr(errmes, "E-XXSMRS problem", name);
  }
}

void zgrcbf(int32_t numvc, const vx::Arr1<int32_t>& vccomp, const vx::TextArr& vcstat, int32_t numeq,
            const vx::Arr1<int32_t>& eqcomp, const vx::TextArr& eqstat, vx::Arr1<int32_t>& vcbeg,
            vx::Arr1<int32_t>& eqbeg, int32_t& nvcomp, int32_t& neqcomp, vx::fstr errmes) {
  constexpr std::string_view name = "ZGRCBF";
  int32_t maxint = 0;
  float x = 0;
  if (!vx::max_int_limit(maxint, x, name, errmes)) return;
  // The members are references, so the loop writes straight into the caller's arrays and totals.
  // Columns are done first: an error there leaves the equation results unset.
  struct side {
    int32_t n;
    const vx::Arr1<int32_t>& count;
    const vx::TextArr& status;
    vx::Arr1<int32_t>& start;
    int32_t& total;
    std::string_view none;
    std::string_view what;
    std::string_view limit;
  } sides[] = {
      {numvc, vccomp, vcstat, vcbeg, nvcomp, "E-No vectors in condensed system", "columns ", "E-Too many columns"},
      {numeq, eqcomp, eqstat, eqbeg, neqcomp, "E-No equations in condensed system", "rows ", "E-Too many rows"},
  };
  for (side& s : sides) {
    s.total = 0;
    if (s.n <= 0) continue;
    int64_t at = 0;
    for (int32_t i = 1; i <= s.n; ++i) {
      // Each step adds the object before it, so a start never includes the object's own size.
      // Objects outside the system get a start too: "cnc" with 4, 5, 6 gives 0 4 4.
      if (i > 1 && layout_first(s.status(i - 1)) == 'c') at += s.count(i - 1);
      if (at > layout_int_max)
        return vx::too_many(s.what, "     in the Equations Matrix.", maxint, s.limit, name, errmes);
      s.start(i) = static_cast<int32_t>(at);
    }
    // The loop only looks back, so the last object is added here, making the total 10 for that
    // example. A single object outside the system is an error, while several of them give a total
    // of 0.
    if (layout_first(s.status(s.n)) == 'c') {
      at += s.count(s.n);
    } else if (s.n == 1) {
      return vx::interr(errmes, s.none, name);
    }
    if (at > layout_int_max)
      return vx::too_many(s.what, "     in the Equations Matrix.", maxint, s.limit, name, errmes);
    s.total = static_cast<int32_t>(at);
  }
}
