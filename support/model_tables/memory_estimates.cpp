/*
 * Estimates the memory that a program's arrays need and prints the figures. zgmem1 adds up the
 * coefficient and simulation arrays, zgmem2 those whose size follows from counts of sets, reads
 * and the like, and both leave their results in zgmemwf::st. zgtmem joins those results with the
 * sizes of the factorisation arrays, so it has to run after the other two. The stored figures are
 * in bytes and are scaled only where they are shown or combined. Errors travel in errmes, and a
 * step that meets one ends the routine early. vxrpsize and zgr2dnc turn single numbers into short
 * text.
 */
#include "model_tables/memory_estimates.h"

#include <string>

#include "model_tables/zgmemwf.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"

namespace {

// Bytes to megabytes and kilobytes.
constexpr float to_mb = 9.5367431640625e-07f;
// This is 1/1024 and the factor above 1/1048576. Both are exact powers of two, so scaling a figure
// adds no rounding error.
constexpr float to_kb = 9.765625e-04f;

// Text of a figure in megabytes as the estimates show it.
bool mb_text(float mb, vx::ftext& text, int32_t& len, std::string_view name, vx::fstr errmes) {
  // Two decimals below 10000 and one from there on, in a field of 10. False means that errmes
  // holds an error and the caller must stop.
  zgr2dnc(mb, "F", 10, mb < 10000.0f ? 2 : 1, 0, text, len, errmes);
  return !vx::passup(errmes, name);
}

// The first len characters of t, without the padding behind them; a negative len gives an empty
// text. The result points into t, so t must outlive it and stay unchanged while it is used.
std::string_view estimates_head(const vx::ftext& t, int32_t len) {
  return t.view().substr(0, static_cast<std::size_t>(len < 0 ? 0 : len));
}

// One message line with up to two reals and one integer.
bool say(std::string_view fmt, float r1, float r2, int32_t i1, std::string_view name, vx::fstr errmes) {
  // r1 and r2 serve the %r marks of fmt in order and i1 its %i; callers pass 0 for the values that
  // their line does not use.
  vxtog("t", 0, fmt, "\\x", "\\x", " ", " ", " ", i1, 0, r1, r2, errmes);
  return !vx::passup(errmes, name);
}

// The bytes taken by one real (chprl) and one integer (chpi). Both outputs are written only after
// both lookups have succeeded, and as floats, so that products with them are not formed in 32-bit
// integers.
bool byte_sizes(float& chprl, float& chpi, std::string_view name, vx::fstr errmes) {
  int32_t r = 0, i = 0;
  vxbnf1("chprl", r, errmes);
  if (vx::passup(errmes, name)) return false;
  vxbnf1("chpi", i, errmes);
  if (vx::passup(errmes, name)) return false;
  chprl = static_cast<float>(r);
  chpi = static_cast<float>(i);
  return true;
}

// Only the first five characters count, so text may follow the name; a shorter method never
// matches, and neither do capitals.
bool gragg_or_midpt(std::string_view method) {
  const std::string_view m = method.substr(0, method.size() < 5 ? method.size() : 5);
  return m == "gragg" || m == "midpt";
}

}  // namespace

void vxrpsize(float x, vx::fstr out, vx::fstr errmes) {
  constexpr std::string_view name = "VXRPSIZE";
  // Written as a negated test so that a NaN is refused along with the negative values; 0 passes.
  if (!(x >= 0.0f)) return vx::interr(errmes, "E-Expect InputReal to be positive", name);
  float q = x;
  std::string_view word;
  // Counts below 10000 are shown in full, so at least two digits stand before a word: 9999 gives
  // "9999", 12345 gives "12 thousand" and 10000000 gives "10 million".
  if (x < 10000.0f) {
    q = x;
  } else if (x < 10000000.0f) {
    q = x / 1000.0f;
    word = "thousand";
  } else {
    q = x / 1000000.0f;
    word = "million";
  }
  // Truncated; a count beyond the 64-bit range shows the largest one.
  const int64_t n = q < 9.2e18f ? static_cast<int64_t>(q) : INT64_MAX;
  const std::string digits = vx::itoa(n);
  // The 1 is for the blank before the word. It is counted without a word as well, so "9999" needs
  // an output of 5 characters.
  if (digits.size() + word.size() + 1 > out.size()) return vx::interr(errmes, "E-OutputString too short", name);
  out.set(word.empty() ? digits : digits + " " + std::string(word));
}

void zgr2dnc(float x, std::string_view type, int32_t width, int32_t ndec, int32_t nexp, vx::fstr out, int32_t& outlen,
             vx::fstr errmes) {
  constexpr std::string_view name = "ZGR2DNC";
  // Set first, so that the refusals before the formatting leave a length of 0.
  outlen = 0;
  if (static_cast<int64_t>(out.size()) < width)
    return vx::interr(errmes, "E-char string too small for field width", name);
  // Summed in 64 bits so that large arguments cannot overflow. A width of 10 with 2 decimals and
  // no exponent passes, as 10 is more than 4.
  if (width <= static_cast<int64_t>(ndec) + nexp + 2) return vx::interr(errmes, "E-ndecimal+nexponents too big", name);
  // Blanks around the type are dropped, but capitals are required. The choice of kind below takes
  // ES for whatever is left over, so it relies on this list; a new type has to be added in both
  // places.
  const std::string_view t = vx::rtrim(vx::ltrim(type));
  if (t != "F" && t != "E" && t != "D" && t != "G" && t != "EN" && t != "ES")
    return vx::interr(errmes, "E-illegal formattype", name);
  // Negative counts need their own test, because they lower the sum above and so pass it.
  if (ndec < 0 || nexp < 0) return vx::interr(errmes, "E-ndecimal+nexponents too big", name);
  // The descriptor's letters; the exponent digits count for every type but F.
  const vx::edit kind = t == "F"    ? vx::edit::F
                        : t == "E"  ? vx::edit::E
                        : t == "D"  ? vx::edit::D
                        : t == "G"  ? vx::edit::G
                        : t == "EN" ? vx::edit::EN
                                    : vx::edit::ES;
  out.set(vx::format_real(
      x,
      {.descriptor = kind, .width = width, .decimals = ndec, .exponent_digits = t != "F" ? nexp : 0, .trimmed = true}));
  outlen = zpsll(out);
  if (outlen > width) return vx::interr(errmes, "E-charstring too long", name);
}

// Runs three counts side by side, of reals, integers and plain bytes, and weighs them with the
// byte sizes only at the end to get tmem1. Along the way it works out the bytes of single groups,
// which go to zgmemwf::st or to the printed lines. Products are formed in double and rounded to
// float when added. report brings in the condensed matrix, and pgdsim or extrasim the simulation
// steps.
void zgmem1(std::string_view caller, int32_t pgdsim, int32_t extrasim, std::string_view method, int32_t solve,
            int32_t report, int32_t rows2, int32_t tlval, double rtot, double itot, int32_t ncols, int32_t nrows,
            int32_t maxcomp, int32_t newterr_dim, double rows, double cols, double maxcompr, int32_t nupdval,
            int32_t nsimres, int32_t ncolcb, int32_t maxupd, int32_t mmsbt, int32_t nsubint, int32_t subintwk,
            int32_t nmstsl, const vx::FixArr1<int32_t, 400>& debg, vx::fstr errmes) {
  constexpr std::string_view name = "ZGMEM1";
  const std::string_view who = vx::rtrim(caller);
  if (who != "zg" && who != "kx") return vx::interr(errmes, "E-Unexpected CALLER", name);
  float chprl = 0, chpi = 0;
  if (!byte_sizes(chprl, chpi, name, errmes)) return;
  const double sbt1 = static_cast<double>(mmsbt) + 1;
  const double cb = ncolcb;

  // Running counts of reals, integers and plain bytes.
  float reals = static_cast<float>(rtot), ints = static_cast<float>(itot), bytes = 0;
  // These four are filled only when there are simulation steps. Without the reset, figures of an
  // earlier call would enter the sums below.
  zgmemwf::st.mstsolmem = zgmemwf::st.vnfgamem = zgmemwf::st.dimmvmem = zgmemwf::st.sol1mem = 0;

  // The condensed matrix.
  float xmnrowmem = 0, xmncolmem = 0, mmlistmem = 0, mcomem = 0;
  if (report) {
    // The counts and the group figures below describe the same arrays and must be changed
    // together. With mmsbt = 2 the bytes come to 3 + 5 = 8 per column, which is the 6 + mmsbt in
    // xmncolmem.
    reals += static_cast<float>(4 * cols + sbt1 * rows + 2 * maxcompr);
    ints += static_cast<float>(2 * cols + 1 + 4 * (cols + 1));
    bytes += static_cast<float>(sbt1 * cols + 5 * cols);
    // This figure and the next two only feed the printed lines; mcomem is also stored and taken
    // out of the unshareable part.
    xmnrowmem = static_cast<float>(rows * sbt1 * chprl + chpi);
    xmncolmem = static_cast<float>((2.0 * chpi + 3.0 * chprl + 6 + mmsbt) * cols + 1);
    mmlistmem = static_cast<float>(4 * (cols + 1) * chpi);
    mcomem = static_cast<float>(maxcompr * (3.0 * chpi + chprl));
  }

  // The simulation steps.
  const bool steps = pgdsim || extrasim;
  const bool gm = gragg_or_midpt(method);
  int32_t mmshkuse = 0, dimmvuse = 0, dvnfgause = 0, dlevresuse = 0;
  float mmshkmem = 0, xbncolmem = 0, levresmem = 0, release8 = 0;
  if (steps) {
    // The same number as s below, once as an integer for the printout and once in double for the
    // sums: 100 columns, 60 rows and a maxcomp of 5 give 46.
    mmshkuse = ncols + maxcomp - nrows + 1;
    const double s = cols - rows + maxcompr + 1;
    reals += static_cast<float>(s);
    mmshkmem = static_cast<float>(s * chprl);
    if (pgdsim) reals += static_cast<float>(nupdval);
    reals += static_cast<float>(static_cast<double>(nsimres) + 2 * cb + newterr_dim);
    xbncolmem = static_cast<float>(2 * cb * chprl);
    // The shape that all_mstsol allocates, rows times (mmsbt + 1) times the number of solutions.
    // ncolcb = 1000, mmsbt = 2 and nmstsl = 3 give 9000 reals.
    const double m = sbt1 * cb * nmstsl;
    reals += static_cast<float>(m);
    zgmemwf::st.mstsolmem = static_cast<float>(m * chprl);
    // With subintervals these arrays have an element for each of the ncolcb columns, otherwise a
    // single one. An element takes 4 reals, 1 integer and 7 bytes; 6 of the bytes belong to
    // vnfgamem and 1 to dimmvmem. With 4-byte reals and integers, dimmvmem is 21 bytes an element.
    if (nsubint > 1 || subintwk) {
      zgmemwf::st.vnfgamem = static_cast<float>(6 * cb);
      dvnfgause = ncolcb;
      reals += static_cast<float>(4 * cb);
      ints += static_cast<float>(cb);
      bytes += static_cast<float>(7 * cb);
      zgmemwf::st.dimmvmem = static_cast<float>(cb * (1.0 + chpi + 4.0 * chprl));
      dimmvuse = ncolcb;
    } else {
      zgmemwf::st.vnfgamem = 6;
      dvnfgause = 1;
      reals += 4;
      ints += 1;
      bytes += 7;
      zgmemwf::st.dimmvmem = 1 + chpi + 4 * chprl;
      dimmvuse = 1;
    }
    // An extra simulation without pgdsim counts just one element here.
    const double l = pgdsim ? cb : 1;
    reals += static_cast<float>(l);
    levresmem = static_cast<float>(l * chprl);
    dlevresuse = static_cast<int32_t>(l);
    // Two solution columns, and mmsbt + 1 more for the methods gragg and midpt: mmsbt = 2 gives 5
    // instead of 2.
    const double q = gm ? sbt1 + 2 : 2;
    reals += static_cast<float>(q * cb);
    zgmemwf::st.sol1mem = static_cast<float>(q * cb * chprl);
    // Enters no sum; it is only printed for comparison.
    release8 = static_cast<float>(cb * ((4.0 * mmsbt + 17) * chprl + 2.0 * chpi + 28));
  }

  // The factorisation work.
  float luints = 26, lureals = 5;
  // The factorisation counts are kept apart from the running ones because lu needs them alone. For
  // 100 rows there are 1907 integers, and 1100 reals, or 1300 with rows2. Without pgdsim the small
  // fixed counts above stand.
  if (pgdsim) {
    if (gm) reals += static_cast<float>(maxupd);
    luints = static_cast<float>(19 * rows + 7);
    lureals = static_cast<float>((rows2 ? 13 : 11) * rows);
  }
  ints += luints;
  reals += lureals;
  reals += 4.0f * static_cast<float>(tlval);
  zgmemwf::st.tmem1 = reals * chprl + ints * chpi + bytes;

  // Figures for the total.
  using namespace zgmemwf;
  // rtot and itot are taken as the coefficients' own reals and integers; they were also the start
  // values of the running counts.
  st.coeffmem = static_cast<float>(rtot * chprl + itot * chpi);
  st.updatedcoeffmem = pgdsim ? static_cast<float>(nupdval) * chprl : 0.0f;
  st.variablesmem = static_cast<float>(nsimres) * chprl;
  st.formulasmem = st.coeffmem + st.updatedcoeffmem;
  const float lu = luints * chpi + lureals * chprl;
  // From here to extrapmem each figure is the memory of one stage of the work. The stages overlap,
  // coeffmem for one being part of several, so zgtmem takes the largest of them and does not add
  // them up.
  st.lusolvememexcmmnz = lu + st.mstsolmem;
  st.submatricesmem = mcomem;
  st.backsolvemem = st.coeffmem + st.variablesmem + st.dimmvmem + st.sol1mem + st.mstsolmem;
  st.updatemem = st.coeffmem + st.updatedcoeffmem + st.variablesmem;
  st.extrapmem = st.mstsolmem + st.dimmvmem + st.vnfgamem;
  const float mmlvalmem = 4.0f * static_cast<float>(tlval) * chprl;
  const float simwk =
      static_cast<float>(2 * cb * chprl) + mmlvalmem + static_cast<float>((chpi + 4.0 * chprl + 5) * cols);
  // What is left of tmem1 once the groups with figures of their own, the factorisation work, simwk
  // and mcomem are taken out. With pgdsim or withlu, zgtmem counts it in full whether memory is
  // shared or not.
  st.unshareablezgmem1 = st.tmem1 - (st.coeffmem + st.updatedcoeffmem + st.variablesmem) -
                         (st.dimmvmem + st.vnfgamem + st.sol1mem + st.mstsolmem) - (lu + simwk) - mcomem;

  // Every figure that zgtmem reads has been stored by now, so leaving here skips nothing but the
  // printout.
  if (!debg(96)) return;
  vx::ftext t(20);
  int32_t len = 0;
  if (!mb_text(st.tmem1 * to_mb, t, len, name, errmes)) return;
  vxtog("t", 0, "\\n Memory required for coefficient and sim-related",
        "\\n  arrays (ZGMEM1 part) in this program will be", "\\n   approximately %t MB (megabytes).",
        estimates_head(t, len), " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, name)) return;
  vxto2r("  [This includes %r MB for the Coefficients and\\x", "\\n   %r MB for the Updated Coefficients.]", " ", " ",
         st.coeffmem * to_mb, st.updatedcoeffmem * to_mb, errmes);
  if (vx::passup(errmes, name)) return;
  if (pgdsim) {
    // For the caller "zg" the printed figure is doubled; st.variablesmem keeps the single amount.
    const float v = static_cast<float>(nsimres) * chprl * (who == "zg" ? 2.0f : 1.0f);
    if (!say("  [It also includes %r MB for the Variables.]", v * to_mb, 0, 0, name, errmes)) return;
  }
  if (solve && !say("  [This does NOT include memory related to MMNZ,MMNZ1.]", 0, 0, 0, name, errmes)) return;
  if (!say("  [Some of the associated arrays may not have been allocated memory at this\\n   point.]", 0, 0, 0, name,
           errmes))
    return;
  if (report) {
    // Each line is printed only if the one before it raised no error.
    if (!say("\\n  [XMNROWMEM=%r MB (MMNROW=%i).]", xmnrowmem * to_mb, 0, nrows, name, errmes) ||
        !say("  [XMNCOLMEM=%r MB (MMNCOL=%i).]", xmncolmem * to_mb, 0, ncols, name, errmes) ||
        !say("  [MMLISTMEM=%r MB (MMLIST=%i).]", mmlistmem * to_mb, 0, ncols + 1, name, errmes) ||
        !say("  [MCOMEM=%r MB (MMCOMP=%i).]", mcomem * to_mb, 0, maxcomp, name, errmes))
      return;
  }
  if (steps) {
    if (!say("  [XBNCOLMEM=%r MB (MBNCOL=%i).]", xbncolmem * to_mb, 0, ncolcb, name, errmes) ||
        !say("  [XBNCOLMEM was %r MB for Release 8.0.]", release8 * to_mb, 0, 0, name, errmes) ||
        !say("  [MMSHKMEM=%r MB (MMSHKUSE=%i).]", mmshkmem * to_mb, 0, mmshkuse, name, errmes) ||
        !say("  [DIMMVMEM=%r MB (DIMMVUSE=%i).]", st.dimmvmem * to_mb, 0, dimmvuse, name, errmes) ||
        !say("  [VNFGAMEM=%r MB (DVNFGAUSE=%i).]", st.vnfgamem * to_mb, 0, dvnfgause, name, errmes) ||
        !say("  [LEVRESMEM is %r MB (DLEVRESUSE=%i).]", levresmem * to_mb, 0, dlevresuse, name, errmes) ||
        !say("  [SOL1MEM is %r MB (MBNCOL=%i).]", st.sol1mem * to_mb, 0, ncolcb, name, errmes) ||
        !say("  [MSTSOLMEM is %r MB (MBNCOL=%i).]", st.mstsolmem * to_mb, 0, ncolcb, name, errmes) ||
        !say("  [MMLVALMEM is %r MB (TLVAL=%i).]", mmlvalmem * to_mb, 0, tlval, name, errmes) ||
        !say("  [SIMWKMEM is %r MB.]", simwk * to_mb, 0, 0, name, errmes))
      return;
  }
  if (!say("  [FormulasMem is %r MB, LUSolveMemExcMMNZ is %r MB.]", st.formulasmem * to_mb,
           st.lusolvememexcmmnz * to_mb, 0, name, errmes) ||
      !say("  [BacksolveMem is %r MB, UpdateMem is %r MB.]", st.backsolvemem * to_mb, st.updatemem * to_mb, 0, name,
           errmes) ||
      !say("  [ExtrapMem is %r MB, UnShareableZGMem1 is %r MB.]", st.extrapmem * to_mb, st.unshareablezgmem1 * to_mb, 0,
           name, errmes) ||
      !say("  [SubmatricesMem is %r MB, Sim1Mem is %r MB.]", st.submatricesmem * to_mb, lu * to_mb, 0, name, errmes))
    return;
}

// Gathers integers in m, plain bytes in n and reals in o, then weighs them into tmem2. The part
// for solve and the part for pgdsim are added on request, and the last part only for the caller
// "kx".
void zgmem2(std::string_view caller, int32_t solve, int32_t pgdsim, const zgmem2_counts& c,
            const vx::FixArr1<int32_t, 400>& debg, vx::fstr errmes) {
  constexpr std::string_view name = "ZGMEM2";
  const std::string_view who = vx::rtrim(caller);
  if (who != "zg" && who != "kx") return vx::interr(errmes, "E-Unexpected CALLER", name);
  float chprl = 0, chpi = 0;
  if (!byte_sizes(chprl, chpi, name, errmes)) return;
  using d = double;
  // The counts are widened to double one by one, since a 32-bit sum could overflow. A set costs 8
  // integers here and 104 bytes in n, which is 136 bytes with 4-byte integers.
  d m = d(c.s1) + c.s2 + c.s3 + 8 * d(c.sets) + 4 * d(c.subsets) + 16 * d(c.coefficients) + c.coefficient_args +
        c.writes + 10 * d(c.reads) + 2 * d(c.s4);
  d n = 104 * d(c.sets) + 3 * d(c.s1) + 96 * d(c.coefficients) + 4 * d(c.writes) + 72 * d(c.reads) + 1231 * d(c.s4);
  d o = 0;
  if (solve) {
    m += 14 * d(c.variables) + c.variable_args + 4 * d(c.equations) + c.equation_args + 7 * d(c.condensed);
    n += 114 * d(c.variables) + 102 * d(c.equations) + 31 * d(c.condensed);
  }
  if (pgdsim) {
    m += 3 * d(c.backsolved) + c.s5 + c.s6;
    n += 29 * d(c.backsolved);
  }
  if (who == "kx") {
    m += d(c.v) * (d(c.mxgslg) + c.mxgsis) + c.mxgsin + c.mxgsic;
    n += 2 * d(c.mxgsop);
    o = d(c.mxgsrs) * (1 + d(c.v));
  }
  const float t = static_cast<float>(m * chpi + o * chprl + n);
  // Stored before the test of debg(96), because zgtmem needs it even when nothing is printed.
  zgmemwf::st.tmem2 = t;

  if (!debg(96)) return;
  vx::ftext text(20);
  int32_t len = 0;
  // Up to 999999 bytes the figure is shown in kilobytes, above that in megabytes: 500000 gives
  // 488.28 KB. The same flag must pick the message text below, or number and unit would not match.
  const bool small = t <= 999999.0f;
  zgr2dnc(small ? t * to_kb : t * to_mb, "F", 10, (small ? t * to_kb : t * to_mb) < 10000.0f ? 2 : 1, 0, text, len,
          errmes);
  if (vx::passup(errmes, name)) return;
  vxtog("t", 0,
        small ? "\\n Memory required for arrays whose size is \\n%s\\n  (the ZGMEM2 part) in this program will be "
                "approximately %s KB (kilobytes)."
              : "\\n Memory required for arrays whose size is \\n%s\\n  (the ZGMEM2 part) in this program will be "
                "approximately %s MB (megabytes).",
        "\\x", "\\x", "   determined by the ZEPLA file and condensation", estimates_head(text, len), " ", 0, 0, 0.0f,
        0.0f, errmes);
  if (vx::passup(errmes, name)) return;
  if (solve && !say("  [This does NOT include memory related to MMNZ,MMNZ1.]", 0, 0, 0, name, errmes)) return;
  say("  [Some of the associated arrays may not have been allocated memory at this\\n   point.]", 0, 0, 0, name,
      errmes);
}

// Works out two totals, all without sharing and shared with it, and shows the one that applies. It
// may be called while an error is being reported, and then gives that error back unchanged on
// every return.
void zgtmem(int32_t subintwk, int32_t nsubint, int32_t pgdsim, int32_t withlu, int32_t mmnz, int32_t mmnz1,
            int32_t mmnz2, int32_t mmnzsh, int32_t mmnz1sh, int32_t mmnz2sh, int32_t ma48flag, int32_t lhsnzbig,
            const vx::FixArr1<int32_t, 400>& debg, vx::fstr errmes) {
  constexpr std::string_view name = "ZGTMEM";
  // An error that the caller is already reporting is kept aside.
  const bool entered_with_error = vx::isE(errmes);
  const std::string saved = errmes.str();
  // Blanked because the tests after each print would take the old error for a new one and stop the
  // report.
  if (entered_with_error) errmes.fill();
  // Has to be called on every way out from here on. With an error on entry the saved text replaces
  // whatever came up here; without one, a new error stays in errmes for the caller.
  auto finish = [&] {
    if (entered_with_error) errmes.set(saved);
  };

  using namespace zgmemwf;
  float chprl = 0, chpi = 0;
  if (!byte_sizes(chprl, chpi, name, errmes)) return finish();
  // With nzshm set, the counts whose names end in sh take the place of the plain ones.
  const int32_t z = st.nzshm ? mmnzsh : mmnz;
  const int32_t z1 = st.nzshm ? mmnz1sh : mmnz1;
  const int32_t z2 = st.nzshm ? mmnz2sh : mmnz2;
  const float mmnzmb =
      static_cast<float>((static_cast<double>(z) + z2) * chpi + static_cast<double>(z1) * chprl) * to_mb;
  float ma48b = 0, lumb = mmnzmb;
  // Here the kinds are the other way round: z counts reals, and z1 with lhsnzbig integers. The
  // larger of the two layouts goes into the shared figure, while noshare keeps to the first.
  if (ma48flag) {
    ma48b = static_cast<float>(static_cast<double>(z) * chprl + (static_cast<double>(z1) + lhsnzbig) * chpi) * to_mb;
    lumb = mmnzmb > ma48b ? mmnzmb : ma48b;
  }
  const float excmb = st.lusolvememexcmmnz * to_mb;
  const float noshare = mmnzmb + excmb;
  const float share = lumb + excmb;
  const bool subints = nsubint > 1 || subintwk;
  // Sharing counts only if each group in use is shared: the solution flags matter just with
  // pgdsim, and the last two flags just with subintervals.
  const bool sharing = st.nzshm && st.csshm && (!pgdsim || (st.usesol1wk && st.usemstsolwk)) &&
                       (!subints || (st.usemvwk && st.usefgawk));

  float all = 0, shared = 0;
  const float t2 = st.tmem2 * to_mb, un = st.unshareablezgmem1 * to_mb;
  if (pgdsim) {
    all = noshare + (t2 + un + st.coeffmem * to_mb + st.updatedcoeffmem * to_mb + st.variablesmem * to_mb +
                     st.dimmvmem * to_mb + st.vnfgamem * to_mb + st.sol1mem * to_mb + st.mstsolmem * to_mb);
    // Shared stages are not held at the same time, so only the largest counts. If share is 50 MB,
    // backsolvemem 70 MB and the others less, 70 is added to t2 and un.
    float biggest = st.formulasmem;
    for (float f : {st.backsolvemem, st.updatemem, st.extrapmem})
      if (f > biggest) biggest = f;
    shared = t2 + un + (share > biggest * to_mb ? share : biggest * to_mb);
  } else if (withlu) {
    // As above, but without updated coefficients and variables, and with formulasmem as the only
    // stage set against share.
    all = noshare + (t2 + un + st.coeffmem * to_mb + st.dimmvmem * to_mb + st.vnfgamem * to_mb + st.sol1mem * to_mb +
                     st.mstsolmem * to_mb);
    shared = t2 + un + (share > st.formulasmem * to_mb ? share : st.formulasmem * to_mb);
  } else {
    all = t2 + un + st.coeffmem * to_mb;
    shared = t2;
  }
  const float shown = sharing ? shared : all;

  vx::ftext t(20);
  int32_t len = 0;
  if (!mb_text(shown, t, len, name, errmes)) return finish();
  vxtog("t", 0,
        st.nzshm ? "\\n Total memory estimate %s is approximately %t megabytes."
                 : "\\n Total memory currently %s is approximately %t megabytes.",
        "\\x", "\\x", st.nzshm ? "for all arrays" : "used for all arrays", estimates_head(t, len), " ", 0, 0, 0.0f,
        0.0f, errmes);
  if (vx::passup(errmes, name)) return finish();
  if (pgdsim || withlu) {
    // Counts of 1 in all three places stand for arrays that are not allocated.
    if (z == 1 && z1 == 1 && z2 == 1) {
      vxto(
          " [This does NOT include memory related to MMNZ, MMNZ1 and MMNZ2. The\\n  associated arrays are not "
          "allocated.]",
          errmes);
    } else {
      // The call has room for two integers only, so the third count is passed as text for a %t
      // mark.
      vxtog("t", 0, " [This includes %t values: \\b   MMNZ=%i, MMNZ1=%i and MMNZ2=%t.]", "\\x", "\\x",
            "memory relating to current", vx::itoa(z2), " ", z, z1, 0.0f, 0.0f, errmes);
    }
    if (vx::passup(errmes, name)) return finish();
  }
  vxto1(" [Add about %s for the memory used by the code.]", "5-10 megabytes", 0, errmes);
  if (vx::passup(errmes, name)) return finish();
  if (sharing) {
    // Reuses t and len; the text of the total has been printed by now.
    if (!mb_text(all, t, len, name, errmes)) return finish();
    vxtog("t", 0, " [If memory sharing was not %s %t megabytes.]", "\\x", "\\x", "being used, this would be approx",
          estimates_head(t, len), " ", 0, 0, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, name)) return finish();
  }

  // The details are also printed when the caller came in with an error, whatever debg(96) says.
  if (debg(96) || entered_with_error) {
    // The chain ends at the first line that fails. The test of !ma48flag lets it go on where the
    // LHSNZBIG line is not wanted.
    const bool ok =
        say(" [FormulasMem=%r MB, LUSolveMemExcMMNZ=%r MB.]", st.formulasmem * to_mb, excmb, 0, name, errmes) &&
        say(" [BacksolveMem=%r MB, UpdateMem=%r MB.]", st.backsolvemem * to_mb, st.updatemem * to_mb, 0, name,
            errmes) &&
        say(" [ExtrapMem=%r MB.]", st.extrapmem * to_mb, 0, 0, name, errmes) &&
        (!ma48flag || say(" [LHSNZBIG=%i.]", 0, 0, lhsnzbig, name, errmes)) &&
        say(" In megabytes, LUSolveMemUse_RMB = %r", sharing ? share : noshare, 0, 0, name, errmes) &&
        say(" In megabytes, TmemUseIfShare_RMB = %r", shared, 0, 0, name, errmes) &&
        say(" In megabytes, ZGMem1UseIfShare_RMB= %r", shared - t2, 0, 0, name, errmes);
    if (!ok) return finish();
    if (ma48flag) {
      struct {
        const char* f1;
        const char* f2;
        float r1, r2;
      } pairs[] = {
          {" In megabytes, LUSolveMemUseIfShare_RMB = %r,", "\\n               LUSolveMemUseNoShare_RMB = %r", share,
           noshare},
          {" In megabytes, MA48AMMNZMemUseIfShare_RMB= %r\\n", "\\n               MA48BMMNZMemUseIfShare_RMB= %r",
           mmnzmb, ma48b},
          {" In megabytes, MMNZMemUseIfShare_RMB = %r,", "\\n               MMNZMemUseNoShare_RMB = %r", lumb, mmnzmb},
      };
      for (const auto& p : pairs) {
        vxto2r(p.f1, p.f2, " ", " ", p.r1, p.r2, errmes);
        if (vx::passup(errmes, name)) return finish();
      }
    }
    if (sharing) {
      // The groups kept in work files plus a tenth: 10 MB gives 11.0. Sizes of 0.1 MB or less are
      // not mentioned.
      const float w = 1.1f * ((st.vnfgamem + st.dimmvmem + st.sol1mem + st.mstsolmem + st.coeffmem) * to_mb + lumb);
      if (w > 0.1f) {
        zgr2dnc(w, "F", 10, 1, 0, t, len, errmes);
        if (vx::passup(errmes, name)) return finish();
        vxtog("t", 0, " [Total size of work files used to share memory", " is about %t MB.]", "\\x",
              estimates_head(t, len), " ", " ", 0, 0, 0.0f, 0.0f, errmes);
        if (vx::passup(errmes, name)) return finish();
      }
    }
  }
  // The normal end needs this too, or an error held on entry would be lost.
  finish();
}
