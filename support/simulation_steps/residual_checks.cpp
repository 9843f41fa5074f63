/*
 * Measures how well a solution X satisfies A x = B and warns about equations it misses by too
 * much. One pass over the matrix, whether it lies in kept factors, in memory or in a file, gathers
 * for each row the sum of its terms, the sum of their absolute values and the largest solution
 * value in it. The residuals, their ratios, the warnings and the summary all come from those sums
 * and B, so the matrix is not read again. The caller's work arrays carry the sums, while the
 * whole-simulation maxima and the count of bad equations live in global state and build up from
 * call to call. Both entry points share the same check, one of them undoing scale factors on the
 * way.
 */
#include "simulation_steps/residual_checks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "command_file/zgbas1.h"
#include "header_arrays/record_runs.h"
#include "manual_refs/vxmanref.h"
#include "run_frame/binary_fields.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"

namespace {

using vx::at1;

// The shared check and its helpers report under this name even when bqrsos called them; bqrsos
// then adds its own trace line.
constexpr std::string_view bqrsid_name = "BQRSID";

bool residual_debug(int32_t flag) { return zgdebg::st.debg(flag) != 0; }

// One message to the terminal (and the log).  False when ERRMES then holds
// an error (the trace line added).
bool residual_say(vx::fstr errmes, std::string_view f1, std::string_view f2 = "\\x", std::string_view t1 = " ",
                  std::string_view t2 = " ", int32_t i1 = 0, int32_t i2 = 0, float r1 = 0.0f, float r2 = 0.0f) {
  vxtog("t", 0, f1, f2, "\\x", t1, t2, " ", i1, i2, r1, r2, errmes);
  return !vx::passup(errmes, bqrsid_name);
}

std::string residual_num(int64_t v) { return vx::itoa(v); }

// The entries of the matrix, one by one, as (row, column, value) of the
// matrix whose residuals are formed.  False after an error (reported).
template <class Visit>
bool each_entry(int32_t n, vx::lhs_matrix& lhs, Visit&& visit, vx::fstr errmes) {
  // Kept entries are stored by column: column col owns positions start(col) to start(col+1)-1, and
  // index gives the row. The order of the factors must equal N, because rows and columns index
  // arrays of N values.
  if (lhs.ma48 != 0) {
    if (lhs.factors == nullptr || lhs.factors->n() != n) {
      vx::interr(errmes,
                 "E-Kept entries problem: N=" + residual_num(n) + ", factors of " +
                     residual_num(lhs.factors ? lhs.factors->n() : 0),
                 bqrsid_name);
      return false;
    }
    const vx::kept_view k = lhs.factors->kept(lhs.trans != 0);
    for (int32_t col = 1; col <= k.n; ++col)
      for (int32_t p = at1(k.start, col); p < at1(k.start, col + 1); ++p) visit(at1(k.index, p), col, at1(k.value, p));
    return true;
  }

  // An entry needs a place in all three arrays, so the shortest one sets the limit.
  const int64_t room = static_cast<int64_t>(std::min({lhs.a.size(), lhs.irn.size(), lhs.icn.size()}));
  int64_t first = lhs.start, count = lhs.count;
  if (lhs.fromfile != 0) {
    // File data: the count and every row and column number are checked
    // before they size or index anything.
    vxrew(lhs.unit, errmes);
    if (vx::passup(errmes, bqrsid_name)) return false;
    constexpr auto how = vx::runs::read_report::own;
    std::string rec;
    // With a header, the record read after positioning holds four characters and then the entry
    // count, which replaces the caller's count. Each entry record then starts with four characters
    // as well, skipped below.
    if (lhs.posathead != 0) {
      vx::ftext lead(4);
      posfil(lhs.unit, lhs.header, lead, errmes);
      if (vx::passup(errmes, bqrsid_name)) return false;
      if (!vx::runs::read(lhs.unit, rec, how, bqrsid_name, errmes)) return false;
      vx::recreader rd(rec);
      rd.text(4);
      count = rd.i32();
      if (rd.short_read()) {
        vx::runs::short_record(lhs.unit, how, bqrsid_name, errmes);
        return false;
      }
    }
    // This must come before the loop, which stores entries 1 to count in the caller's arrays.
    if (count < 0 || count > room) {
      vx::interr(errmes,
                 "E-LHS file count problem: " + residual_num(count) + " entries, room for " + residual_num(room),
                 bqrsid_name);
      return false;
    }
    for (int64_t k = 1; k <= count; ++k) {
      if (!vx::runs::read(lhs.unit, rec, how, bqrsid_name, errmes)) return false;
      vx::recreader rd(rec);
      if (lhs.posathead != 0) rd.text(4);
      const float a = rd.f32();
      const int32_t i = rd.i32(), j = rd.i32();
      if (rd.short_read()) {
        vx::runs::short_record(lhs.unit, how, bqrsid_name, errmes);
        return false;
      }
      if (i < 1 || i > n || j < 1 || j > n) {
        vx::interr(errmes,
                   "E-LHS file entry problem: row " + residual_num(i) + ", column " + residual_num(j) +
                       ", N=" + residual_num(n),
                   bqrsid_name);
        return false;
      }
      // The file's entries overwrite what the caller's arrays held, from position 1 on.
      at1(lhs.a, k) = a;
      at1(lhs.irn, k) = i;
      at1(lhs.icn, k) = j;
    }
    // The start position given by the caller does not apply to file data. Only the local copies of
    // start and count change, not those in lhs.
    first = 1;
  } else if (first < 1 || count < 0 || first + count - 1 > room) {
    // The last position used is first + count - 1. With room for 10 and a start of 4, a count of 7
    // ends at 10 and is accepted, while 8 would end at 11 and is refused.
    vx::interr(errmes,
               "E-LHS entries problem: start " + residual_num(first) + ", count " + residual_num(count) + ", room " +
                   residual_num(room),
               bqrsid_name);
    return false;
  }
  // Entries are visited as they are checked, so a bad one stops the loop after earlier ones have
  // already been added to the caller's sums. Those sums are of no use after a false return.
  for (int64_t k = first; k < first + count; ++k) {
    const int32_t i = at1(lhs.irn, k), j = at1(lhs.icn, k);
    if (i < 1 || i > n || j < 1 || j > n) {
      vx::interr(
          errmes,
          "E-LHS entry problem: row " + residual_num(i) + ", column " + residual_num(j) + ", N=" + residual_num(n),
          bqrsid_name);
      return false;
    }
    visit(i, j, at1(lhs.a, k));
  }
  return true;
}

// The name of equation i (empty when the system cannot name it): from the
// work's namer when it has one.
bool equation_name(const vx::residual_work& work, int32_t i, vx::ftext& name, std::string_view& shown,
                   vx::fstr errmes) {
  // The name is cleared first, so a namer that writes nothing leaves an empty text and not the
  // name of the previous equation. The result in shown is a view into name and holds only until
  // name is filled again.
  name.fill();
  int32_t len = 0;
  if (work.name)
    work.name(i, name, len);
  else
    vxeqn1(i, name, len, errmes);
  if (vx::passup(errmes, bqrsid_name)) return false;
  // The length comes from the namer, so it is held to the 128 characters that the callers' buffer
  // has.
  shown = name.view().substr(0, static_cast<std::size_t>(std::clamp<int32_t>(len, 0, 128)));
  return true;
}

// The report of one equation that is not satisfied accurately.
bool report_equation(std::string_view eqname, float resid, float s, vx::fstr errmes) {
  if (!residual_say(errmes, " \\%\\%WARNING. Equation %t is not satisfied %s.", "\\x", eqname, "very accurately") ||
      !residual_say(errmes, "\\n (Sum of its terms is %r while\\b %s is %r.)", "\\x", "sum of their absolute values",
                    " ", 0, 0, resid, s) ||
      !residual_say(errmes, " This is serious since it means that the LHS matrix may\\n%s", "\\x",
                    "  not be really invertible."))
    return false;
  vxmanref::manreftt("vxk3.12.6.1", " ", errmes);
  if (vx::passup(errmes, bqrsid_name)) return false;
  // The hint about the map is for equations known only by a number, that is "number " with
  // something after it.
  if (eqname.size() > 7 && iccheq(eqname.substr(0, 7), "number ") &&
      !residual_say(errmes, " (Look at Map produced by program DOLAV to see which \\n%s.)", "\\x",
                    "  equation this is"))
    return false;
  int32_t one = 1;
  vxwrn("in", one);
  // This text is a warning, not an error, so the function returns true and the check goes on to
  // the next equation.
  errmes.set("W-One equation is not satisfied very accurately");
  return true;
}

// The check itself; with scale factors the entries and B are unscaled as
// they are read.
void check(int32_t n, vx::lhs_matrix& lhs, int32_t reports, std::string_view label, std::span<const float> b,
           std::span<const float> x, std::span<float> r, const vx::residual_work& work, int32_t summary,
           std::span<const float> rscal, std::span<const float> cscal, double& sumresidrat, double& maxresidrat,
           vx::fstr errmes) {
  sumresidrat = 0.0;
  maxresidrat = 0.0;
  const bool unscale = !rscal.empty();
  {
    const auto un = static_cast<std::size_t>(std::max(n, 0));
    // Without scale factors their place in the minimum is taken by N itself, so the empty spans do
    // not count as too short.
    const std::size_t shortest = std::min({b.size(), x.size(), r.size(), work.rowsum.size(), work.abssum.size(),
                                           work.xmax.size(), unscale ? std::min(rscal.size(), cscal.size()) : un});
    if (n < 1 || shortest < un) {
      vx::interr(errmes,
                 "E-Array length problem: N=" + residual_num(n) + ", shortest array " + residual_num(int64_t(shortest)),
                 bqrsid_name);
      return;
    }
  }
  std::span<double> c = work.rowsum;
  std::span<float> d = work.abssum, m = work.xmax;
  for (int32_t i = 1; i <= n; ++i) {
    at1(c, i) = 0.0;
    at1(d, i) = 0.0f;
    at1(m, i) = 0.0f;
  }
  // Only B and the entries are unscaled. X is used as given, so with scale factors it must already
  // be the solution of the original problem.
  auto bval = [&](int32_t i) { return unscale ? at1(b, i) / at1(rscal, i) : at1(b, i); };

  if (!each_entry(
          n, lhs,
          [&](int32_t i, int32_t j, float a) {
            // A scaled entry is the original times its row and column factors: 12 with row factor
            // 2 and column factor 3 gives back 2.
            if (unscale) a = a / (at1(rscal, i) * at1(cscal, j));
            const float xj = at1(x, j);
            const float prod = a * xj;
            // Products are formed in single precision but summed in double, which keeps rounding
            // in the sum from hiding a small residual.
            at1(c, i) += static_cast<double>(prod);
            at1(d, i) += std::fabs(prod);
            // An entry stored as 0 does not bring its unknown into the row. Once a NaN is stored
            // it stays, since no number compares greater than it, and the row is then sure to take
            // part.
            if (a != 0.0f && (xj > at1(m, i) || std::isnan(xj))) at1(m, i) = xj;
          },
          errmes))
    return;
  // Residuals are written only after the whole matrix has been read, so after an error R is
  // unchanged and both results are 0.
  for (int32_t i = 1; i <= n; ++i) at1(r, i) = static_cast<float>(static_cast<double>(bval(i)) - at1(c, i));

  vx::ftext name(128);
  std::string_view eqname;
  if (residual_debug(99)) {
    for (int32_t i = 1; i <= n; ++i) {
      if (!equation_name(work, i, name, eqname, errmes)) return;
      if (reports != 0 && std::fabs(at1(r, i)) > 0.00001f &&
          !residual_say(errmes, "For equation %t, residual (RHS-LHS)=%r,", "  sum of ABS values on LHS=%r. I=%i",
                        eqname, " ", i, 0, at1(r, i), at1(d, i)))
        return;
    }
  }

  // A row takes part when its right-hand side is not 0 or a solution value
  // in it is above 0.00001 (or not a number).
  auto takes_part = [&](int32_t i) { return bval(i) != 0.0f || at1(m, i) > 0.00001f || std::isnan(at1(m, i)); };
  auto size_of = [&](int32_t i) { return std::fabs(bval(i)) + at1(d, i); };
  // The ratio sets the residual against the size of the equation's terms. With B = 2 and products
  // 1.5 and 0.4 the residual is 0.1, the size 2 + 1.9 = 3.9 and the ratio about 0.026. Below a
  // size of 0.00001 the ratio counts as 0, which also avoids dividing by 0.
  auto ratio_of = [&](int32_t i) {
    const float s = size_of(i);
    return s >= 0.00001f ? std::fabs(at1(r, i)) / s : 0.0f;
  };
  for (int32_t i = 1; i <= n; ++i) {
    if (!takes_part(i)) continue;
    const float ratio = ratio_of(i);
    sumresidrat += ratio;
    maxresidrat = std::max(maxresidrat, static_cast<double>(ratio));
  }
  // A caller that wants no reports has R and both ratio results by now; the global maxima and the
  // bad equation count stay untouched.
  if (reports == 0) return;

  // Three bands by the size S of the equation's terms, each with the
  // divisor that makes a residual too large.
  float bandmax[4] = {0, 0, 0, 0};
  int32_t bandrow[4] = {0, 0, 0, 0};
  float* whole[4] = {nullptr, &zgbas1::st.maxresidrat1wholesim, &zgbas1::st.maxresidrat2wholesim,
                     &zgbas1::st.maxresidrat3wholesim};
  // The larger the terms, the stricter the test: the limits are ratios of 0.02, 0.1 and 0.2. At
  // size 4 a residual of 0.1 exceeds 4/50 = 0.08 and is reported; at size 0.5 a residual of 0.04
  // is under 0.5/10 = 0.05 and is not.
  constexpr float divisor[4] = {0.0f, 50.0f, 10.0f, 5.0f};
  int32_t found = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (!takes_part(i)) continue;
    const float s = size_of(i), ratio = ratio_of(i), resid = at1(r, i);
    if (residual_debug(225) && ratio >= 0.000001f) {
      if (!equation_name(work, i, name, eqname, errmes) ||
          !residual_say(errmes, "ThisResidRat=%r, Eqno=%i. %t", "\\x", eqname, " ", i, 0, ratio))
        return;
    }
    const int32_t band = s >= 1.0f ? 1 : s >= 0.01f ? 2 : s >= 0.00001f ? 3 : 0;
    if (band == 0) continue;
    // The maxima are taken before the test for a warning, so they cover satisfied equations too.
    // Row 0 means that no ratio above 0 was met in the band.
    if (ratio > bandmax[band]) {
      bandmax[band] = ratio;
      bandrow[band] = i;
    }
    *whole[band] = std::max(*whole[band], ratio);
    if (!(std::fabs(resid) >= s / divisor[band])) continue;
    // Counting goes on past the ten equations that are reported, for the message about suppressed
    // warnings and for the global count.
    ++found;
    if (found == 1 && !residual_say(errmes, "\\n %t", "\\x", label)) return;
    if (found <= 10) {
      if (!equation_name(work, i, name, eqname, errmes) || !report_equation(eqname, resid, s, errmes)) return;
    }
  }

  if (residual_debug(226)) {
    constexpr std::string_view line[4] = {"", "MaxResidRat1=%r, Eqno=%i. %t", "MaxResidRat2=%r, Eqno=%i. %t",
                                          "MaxResidRat3=%r, Eqno=%i. %t"};
    for (int32_t band = 1; band <= 3; ++band) {
      if (bandrow[band] == 0) continue;
      if (!equation_name(work, bandrow[band], name, eqname, errmes) ||
          !residual_say(errmes, line[band], "\\x", eqname, " ", bandrow[band], 0, bandmax[band]))
        return;
    }
    if (!residual_say(errmes, " MaxResidRat1WholeSim=%r, MaxResidRat2WholeSim=%r", "\\x", " ", " ", 0, 0,
                      zgbas1::st.maxresidrat1wholesim, zgbas1::st.maxresidrat2wholesim) ||
        !residual_say(errmes, " MaxResidRat3WholeSim=%r", "\\x", " ", " ", 0, 0, zgbas1::st.maxresidrat3wholesim))
      return;
  }
  // With 13 bad equations ten are printed and this line speaks of another 3.
  if (found > 10 && !residual_say(errmes, " (\\%\\% Another %i such warnings %s.)", "\\x",
                                  "for this RHS have been suppressed", " ", found - 10))
    return;
  bqwens::st.nbadeq() += found;

  if (summary == 0) return;
  float rmax = 0.0f, rsum = 0.0f, ratmax = 0.0f, ratsum = 0.0f;
  int32_t nratios = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const float ar = std::fabs(at1(r, i));
    rmax = std::max(rmax, ar);
    rsum += ar;
    // The absolute residuals above cover all rows, the ratios only rows that take part and have a
    // size other than 0. A size above 0 but below 0.00001 still counts, with ratio 0, and so
    // lowers the average.
    if (!takes_part(i) || size_of(i) == 0.0f) continue;
    const float ratio = ratio_of(i);
    ++nratios;
    ratmax = std::max(ratmax, ratio);
    ratsum += ratio;
  }
  if (!residual_say(errmes, "\\n Max (absolute) residual is %r.", "\\n Sum of (absolute) residuals is %r.", " ", " ", 0,
                    0, rmax, rsum) ||
      !residual_say(errmes, " Average (absolute) residual is %r.", "\\x", " ", " ", 0, 0,
                    rsum / static_cast<float>(n)) ||
      !residual_say(errmes, "\\n Number of residual ratios is %i.\\n Max residual ",
                    "ratio is %r.\\n Sum of residual ratios is %r.", " ", " ", nratios, 0, ratmax, ratsum))
    return;
  // When no row qualified there is no average, and the division by 0 is avoided.
  if (nratios > 0)
    residual_say(errmes, " Average residual ratio is %r.", "\\x", " ", " ", 0, 0, ratsum / static_cast<float>(nratios));
}

}  // namespace

// The empty scale factors tell the check to use the matrix and B as they stand.
void bqrsid(int32_t n, vx::lhs_matrix& lhs, int32_t reports, std::string_view label, std::span<const float> b,
            std::span<const float> x, std::span<float> r, const vx::residual_work& work, int32_t summary,
            double& sumresidrat, double& maxresidrat, vx::fstr errmes) {
  check(n, lhs, reports, label, b, x, r, work, summary, {}, {}, sumresidrat, maxresidrat, errmes);
}

// Checks the original problem behind a scaled one, always with warnings on. The line it prints
// first refers to output above it, so the report on the scaled problem must come before this call.
// Without both sets of factors it stops before the check, leaving the two ratio results as the
// caller had them.
void bqrsos(int32_t n, vx::lhs_matrix& lhs, std::string_view label, std::span<const float> b, std::span<const float> x,
            std::span<float> r, const vx::residual_work& work, int32_t summary, std::span<const float> rscal,
            std::span<const float> cscal, double& sumresidrat, double& maxresidrat, vx::fstr errmes) {
  constexpr std::string_view name = "BQRSOS";
  if (rscal.empty() || cscal.empty()) {
    vx::interr(errmes, "E-Scale factors problem: N=" + residual_num(n) + ", none given", name);
    return;
  }
  vxto("\\n [Above relates to scaled problem, below to original.]", errmes);
  if (vx::passup(errmes, name)) return;
  check(n, lhs, 1, label, b, x, r, work, summary, rscal, cscal, sumresidrat, maxresidrat, errmes);
  // Adds this routine's trace line if the check ended in an error; there is nothing left to skip.
  vx::passup(errmes, name);
}

// Used when the work arrays bring no namer. It sets neither name nor length, so the equation's
// name stays empty in the messages.
void vxeqn1(int32_t, vx::fstr, int32_t&, vx::fstr) {}
