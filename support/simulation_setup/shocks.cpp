/*
 * Turns the total shocks of a simulation, kept on the shock work file, into the shocks of a single
 * pass or of a span of the simulation, and sets up the column tables that a pass needs. zgprs does
 * the work of a pass: it marks the closure in SHENV, reads the totals, has zgpshk split them and
 * zgnwsh put in the Newton shock, and spreads the outcome over the columns. zgnewt picks the
 * letter that steers those steps, and zgcpsi makes the separate split over a span. SHOCK in kxinc5
 * is shared and split in place, so the totals must be read again before each new split. Errors
 * travel in errmes, and a step that finds one returns at once.
 */
#include "simulation_setup/shocks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "header_arrays/counted_records.h"
#include "header_arrays/record_runs.h"
#include "manual_refs/vxmanref.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "run_frame/binary_fields.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "simulation_setup/components.h"

using vx::fstr;

namespace {

constexpr std::string_view shocks_blanks4 = "    ";

bool shocks_debug(int32_t n) { return zgdebg::st.debg(n) != 0; }

bool gragg() { return vx::rtrim(cpch1::st.w.view()) == "gragg"; }

// A message of up to three parts to the terminal.
void shocks_say(fstr errmes, std::string_view f1, std::string_view f2 = {}, std::string_view f3 = {},
                std::string_view t1 = " ", std::string_view t2 = " ", std::string_view t3 = " ", int32_t i1 = 0,
                int32_t i2 = 0, float r1 = 0.0f, float r2 = 0.0f) {
  // Nothing is shown once an error stands, so a caller can issue several messages in a row and
  // test errmes once after the last.
  if (vx::isE(errmes)) return;
  // An unused part is the escape that adds nothing.
  if (f2.empty()) f2 = "\\x";
  if (f3.empty()) f3 = "\\x";
  vxtog("t", 0, f1, f2, f3, t1, t2, t3, i1, i2, r1, r2, errmes);
}

// The shock values of the condensed variables must number TSHOCK and fit
// in SHOCK; checked before any value is read.
bool counts_fit(int32_t numcvc, std::span<const int32_t> shcomp, const vx::TextArr& cvctp, int32_t tshock,
                std::size_t room, std::string_view name, fstr errmes) {
  // The loops here and in the callers index SHCOMP and CVCTP up to NUMCVC, so the bound has to
  // hold first.
  if (numcvc < 0 || static_cast<std::size_t>(numcvc) > shcomp.size() || numcvc > cvctp.size()) {
    vx::interr(errmes, "E-NUMCVC " + std::to_string(numcvc) + " beyond the condensed tables", name);
    return false;
  }
  // The sum is kept in 64 bits so that large counts cannot wrap round to a value that happens to
  // equal TSHOCK.
  int64_t sum = 0;
  for (int32_t i = 1; i <= numcvc; ++i) {
    const int32_t n = vx::at1(shcomp, i);
    if (n < 0) {
      vx::interr(errmes, "E-Shocked count " + std::to_string(n) + " of variable " + std::to_string(i), name);
      return false;
    }
    sum += n;
  }
  // Counts 1, 2, 0 against four values read, for example, fail here. Without this the values would
  // be matched to the wrong variables, or the index would run past those read.
  if (!vx::runs::eq(sum, tshock, "E 1 150", errmes)) {
    vx::passup(errmes, name);
    return false;
  }
  if (static_cast<uint64_t>(tshock) > room) {
    vx::interr(errmes, "E-TSHOCK " + std::to_string(tshock) + " beyond SHOCK of " + std::to_string(room), name);
    return false;
  }
  return true;
}

// Zero-levels check of a "p" shock X at the first pass of the run.
bool zero_levels(const vx::shock_pass& p, float x, std::string_view vname, fstr errmes) {
  constexpr std::string_view name = "ZGPSHK";
  const bool gr = gragg();
  // One pass over the subintervals and up to three calculations covers the whole run, which is why
  // the caller asks for this only at the very first pass.
  for (int32_t t = 1; t <= p.nsubint; ++t)
    for (int32_t k = 1; k <= std::min(p.nmstsl, 3); ++k) {
      const int32_t n = p.mstsl[static_cast<std::size_t>(k - 1)];
      // Gragg's method makes one pass more than its step count, so its last pass starts from the
      // level at the end of the subinterval.
      const int32_t np = gr ? n + 1 : n;
      for (int32_t j = 2; j <= np; ++j) {
        // This is the level before pass j, scaled by n times the number of subintervals so that no
        // division is needed. With x = -200, n = 2 and one subinterval, pass 2 gives 1 * -200 +
        // 100 * 2 = 0: half of the shock has removed the whole level. Only an exact zero is
        // refused; a negative level goes through.
        const double lev = (static_cast<double>(t - 1) * n + j - 1) * static_cast<double>(x) +
                           100.0 * static_cast<double>(n) * p.nsubint;
        if (lev != 0.0) continue;
        const std::string_view f1 = "\\n The shock of %r %s to one of the components of '%t'";
        const std::string_view f2 = "\\n  would result in that variable being exactly zero (in";
        if (p.nsubint == 1) {
          shocks_say(errmes, f1, f2, "\\n  levels) after %i passes of the %i-pass simulation.", "per cent", vname, " ",
                     j - 1, np, x);
        } else {
          shocks_say(errmes, f1, f2, "\\n  levels) during subinterval number %i,", "per cent", vname, " ", t, 0, x);
          shocks_say(errmes, "  after %i passes of the %i-pass simulation.", {}, {}, " ", " ", " ", j - 1, np);
        }
        shocks_say(errmes, " This would make it impossible to assign a shock to this",
                   "\\n  percentage-change variable on pass number %i.", {}, " ", " ", " ", j);
        shocks_say(errmes, "\\n To rectify this, either change the number of passes",
                   "\\n  in this simulation or change the shock slightly.");
        // A zero at the extra pass of Gragg's method does not arise with the midpoint method,
        // which has no such pass, so the advice is given only in this case.
        if (gr && j == np) {
          shocks_say(errmes, "\\n You may be able to apply this shock if you use the",
                     "\\n  midpoint method rather than Gragg's method.");
          if (!vx::isE(errmes)) vxmanref::manreftt("vxk3.12.2", " ", errmes);
        }
        if (vx::passup(errmes, name)) return false;
        vx::fail(errmes, "E-Will not be able to partition shock", name);
        return false;
      }
    }
  return true;
}

// Gragg check of a "p" shock X at the first pass of the run.
bool gragg_check(const vx::shock_pass& p, float x, std::string_view vname, fstr errmes) {
  constexpr std::string_view name = "ZGPSHK";
  for (int32_t k = 1; k <= std::min(p.nmstsl, 3); ++k) {
    const double n = p.mstsl[static_cast<std::size_t>(k - 1)];
    const double ns = p.nsubint;
    const double total = 100.0 * n * ns;
    // This comes down to 1 + x / 100, the share of the starting level left at the end of the
    // simulation.
    const double levels = (total + ns * n * static_cast<double>(x)) / total;
    // A levels value of zero makes the last Gragg shock unbounded.
    const float e = levels == 0.0 ? HUGE_VALF : static_cast<float>((100.0 / (n * ns)) / levels);
    // The shock of the last Gragg step is an equal share of 100 divided by the level left. For n =
    // 4 and one subinterval, x = -99.95 gives 25 / 0.0005 = 50000 and passes, while x = -99.99
    // gives 25 / 0.0001 = 250000 and is refused.
    if (std::fabs(e) < 200000.0f) continue;
    shocks_say(errmes, "\\n \\%\\% The shock of %r %s to one of the components of '%t'",
               "\\n  would result in that variable being very close to zero",
               "\\n  (in levels) prior to the last Gragg step in %t %i.", "per cent", vname, "subinterval number",
               p.nsubint, 0, x);
    shocks_say(errmes, " That would result in a very large shock of %r to",
               "\\n  that component on this last Gragg step.",
               "\\n As a consequence, numerical results after that step\\n%t.", "  would be completely unreliable", " ",
               " ", 0, 0, e);
    shocks_say(errmes, "\\n Hence Gragg's method is not suitable for this simulation.",
               "\\n We STRONGLY recommend that you change to the \\n%t\\n%t.", {},
               "  midpoint method [\"method = midpoint ;\"] or", "  to Euler's method [\"method = Euler ;\"]");
    shocks_say(errmes, " [If you want to insist on Gragg, you can put the statement",
               "   \"debug options = 223 ;\" in your Command file\\n%t.]", {},
               "   but we STRONGLY recommend against doing that");
    if (vx::passup(errmes, name)) return false;
    // Debug option 223 turns the refusal into a counted warning. The loop then goes on, so a later
    // calculation can warn again.
    if (!shocks_debug(223)) {
      vx::fail(errmes, "E-Gragg not suitable this shock", name);
      return false;
    }
    int32_t one = 1;
    vxwrn("in", one);
    errmes.set("W-Gragg not suitable this shock");
  }
  return true;
}

// The levels value before the pass was zero.
bool zero_before_pass(fstr errmes) {
  shocks_say(errmes, "\\n Error partitioning shock in automatic accuracy case.",
             "\\n Levels value is zero before this substep.");
  if (vx::passup(errmes, "ZGPSHK")) return false;
  vx::fail(errmes, "E-Partition shock error", "ZGPSHK");
  return false;
}

// The split of one "p" value.
bool split_p(const vx::shock_pass& p, float xs, bool accurate, bool varlen, float& out, fstr errmes) {
  // The values are widened so that the arithmetic runs in double; only the finished share is
  // rounded to float.
  const double x = xs, steps = p.steps, ns = p.nsubint, pass = p.pass;
  const double start = p.start, length = p.length;
  double num = 0.0, b = 0.0;
  // Debug option 43 gives each pass the same percentage, compounded: x = 21 over two passes gives
  // 10 and 10, as 1.1 * 1.1 = 1.21. The root needs a positive base, hence the limit at -100.
  if (p.autoacc == 0 && !varlen && xs > -100.0f && shocks_debug(43)) {
    const float ex = 1.0f / static_cast<float>(p.nsubint * p.steps);
    out = static_cast<float>((std::pow(1.0 + x / 100.0, static_cast<double>(ex)) - 1.0) * 100.0);
    return true;
  }
  if (p.autoacc == 0 && !varlen) {
    // Each share is the equal part of x as a percentage of the level already reached. For x = 10,
    // two steps and one subinterval, pass 1 gives 1000 / 200 = 5 and pass 2 gives 1000 / 210,
    // about 4.762, which compound to 10. In the accurate run x already belongs to the subinterval,
    // so neither the number of subintervals nor the earlier ones enter.
    num = 100.0 * x;
    b = accurate ? 100.0 * steps + (pass - 1.0) * x : 100.0 * steps * ns + (pass - 1.0 + steps * (p.ksint - 1.0)) * x;
  } else if (p.autoacc == 0) {
    if (accurate) {
      vx::interr(errmes, "E-CPVRSL and CPCASE not consistent", "ZGPSHK");
      return false;
    }
    // With steps of varying length the pass covers length * steplen of the simulation, and the
    // level before it is the one at start + length * fracdone.
    num = 100.0 * x * length * cpdbl2::st.steplen();
    b = 100.0 + x * start + x * length * cpdbl2::st.fracdone();
  } else if (!accurate) {
    // With automatic accuracy the subinterval is given by its start and length, and its steps are
    // equal. The accurate case below drops both, because its x is the shock of the subinterval
    // itself.
    num = 100.0 * (x * length / steps);
    b = 100.0 + x * start + (pass - 1.0) * x * length / steps;
  } else {
    num = 100.0 * (x / steps);
    b = 100.0 + (pass - 1.0) * x / steps;
  }
  // This has to come before the division. With x = -200, two steps and one subinterval, pass 2 has
  // b = 200 - 200 = 0.
  if (b == 0.0) return zero_before_pass(errmes);
  out = static_cast<float>(num / b);
  return true;
}

// The split of one "c" value.
bool split_c(const vx::shock_pass& p, float xs, bool accurate, bool varlen, float& out, fstr errmes) {
  const double x = xs, steps = p.steps;
  double v = 0.0;
  // Changes add up, so the share does not depend on the level reached or on the pass number: 8
  // over two subintervals of four steps is 1 at each pass. In the accurate run x is the shock of
  // the subinterval, and only the steps divide it.
  if (p.autoacc != 0)
    v = accurate ? x / steps : x * p.length / steps;
  else if (varlen) {
    if (accurate) {
      vx::interr(errmes, "E-CPVRSL and CPCASE not consistent", "ZGPSHK");
      return false;
    }
    v = x * p.length * cpdbl2::st.steplen();
  } else
    v = accurate ? x / steps : x / (static_cast<double>(p.nsubint) * steps);
  out = static_cast<float>(v);
  return true;
}

// The total shocks after MARKER into SHOCK, TSHOCK the number read.
bool read_totals(int32_t unit, std::string_view marker, int32_t mmshk, std::span<float> shock, int32_t& tshock,
                 std::string_view name, fstr errmes) {
  // Rewinding first makes the search for the marker independent of where an earlier read left the
  // unit, so the totals can be read several times in one pass.
  vxrew(unit, errmes);
  if (vx::passup(errmes, name)) return false;
  vx::ftext lead(4);
  posfil(unit, marker, lead, errmes);
  if (vx::passup(errmes, name)) return false;
  // The count goes to a local first, so TSHOCK keeps its old value when the read fails.
  int32_t total = 0;
  // The reader refuses a run longer than its room before it stores.
  r1r1bd(unit, static_cast<int32_t>(std::min<int64_t>(mmshk, static_cast<int64_t>(shock.size()))), "MMSHK", shock, 1,
         total, shocks_blanks4, lead, errmes);
  if (vx::passup(errmes, name)) return false;
  tshock = total;
  return true;
}

// The letters of SHENV for the total (S = 0) or subtotal S: MMNCOL letters.
fstr env(int32_t s) {
  auto& t = kxinc5::st;
  // The result is a view into SHENV and not a copy: letters written through it change the table.
  // It is built without a bound check, so prs_body tests the size of SHENV before the first use.
  return fstr(t.shenv(kxinc5::shenv_at(1, s + 1)).data(), static_cast<std::size_t>(t.mmncol));
}

// Walks the components listed by COUNT and LIST (TOTAL entries) over the
// condensed variables, calling F(column) for each in order.  Counts, list
// entries and columns are checked before they are used; the column offset
// must end at TOTCOL (assertion CODE).
template <class F>
bool walk_list(std::span<const int32_t> count, std::span<const int32_t> list, int32_t total, int32_t totcol,
               std::string_view code, F&& f, fstr errmes) {
  constexpr std::string_view name = "ZGPRS";
  auto& c = kxinc1::st;
  // Entries past TOTAL may be left over from an earlier list, so the shorter of TOTAL and the
  // table's size is the limit.
  const int64_t used = std::min<int64_t>(total, static_cast<int64_t>(list.size()));
  int64_t offset = 0, at = 0;
  for (int32_t i = 1; i <= c.numcvc; ++i) {
    const int32_t ncp = c.cvcncp(i), n = vx::at1(count, i);
    if (n < 0 || n > ncp) {
      vx::interr(errmes,
                 "E-Count " + std::to_string(n) + " of condensed variable " + std::to_string(i) + " not in 0.." +
                     std::to_string(ncp),
                 name);
      return false;
    }
    for (int32_t k = 1; k <= n; ++k) {
      int32_t cmp = k;
      // A variable with all its components in the list has no entries of its own, and k itself is
      // the component. With 2, 3, 1 components, counts 1, 2, 1 and list 1, 1, 3 the columns are 1,
      // then 3 and 5, then 6. Reading entries for the last variable would run past the list.
      if (n < ncp) {
        if (++at > used) {
          vx::interr(errmes, "E-List shorter than its counts: " + std::to_string(total), name);
          return false;
        }
        cmp = vx::at1(list, at);
        if (cmp < 1 || cmp > ncp) {
          vx::interr(errmes,
                     "E-Component " + std::to_string(cmp) + " of condensed variable " + std::to_string(i) +
                         " not in 1.." + std::to_string(ncp),
                     name);
          return false;
        }
      }
      const int64_t col = offset + cmp;
      if (col > totcol) {
        vx::interr(errmes, "E-Column " + std::to_string(col) + " beyond TOTCOL " + std::to_string(totcol), name);
        return false;
      }
      // F reports its own error in errmes before it returns false; nothing is added here.
      if (!f(static_cast<int32_t>(col))) return false;
    }
    offset += ncp;
  }
  // This comes after the walk, so F has already been called for the columns when a mismatch is
  // found.
  if (!vx::runs::eq(offset, totcol, code, errmes)) {
    vx::passup(errmes, name);
    return false;
  }
  return true;
}

// Spreads SHOCK(1..TSHOCK) over the shocked columns of the closure into X;
// with MARK the columns are also marked "s" in SHENV of the total.
bool spread(vx::Arr1<float>* x, bool mark, int32_t totcol, std::string_view code, fstr errmes) {
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  const fstr total = env(0);
  // SHOCK holds the values in the same order in which the walk meets the shocked columns, so a
  // running count pairs them up.
  const int64_t room = std::min<int64_t>(t.tshock, t.shock.size());
  int64_t k = 0;
  return walk_list(
      {c.shcomp.data(), static_cast<std::size_t>(c.shcomp.size())},
      {t.shlst.data(), static_cast<std::size_t>(t.shlst.size())}, t.tshlst, totcol, code,
      [&](int32_t col) {
        if (mark) total.at1(col) = 's';
        // Without X only the marking is done, which is what a pass that reads no shocks needs:
        // SHOCK holds nothing new then.
        if (x != nullptr) {
          if (++k > room) {
            vx::interr(errmes, "E-More shocked components than TSHOCK " + std::to_string(t.tshock), "ZGPRS");
            return false;
          }
          (*x)(col) = t.shock(k);
        }
        return true;
      },
      errmes);
}

// MSTSOL's solution M cleared for rows 1..TOTROW, the total and every
// subtotal.
bool clear_mstsol(int32_t m, int32_t totrow, fstr errmes) {
  auto& t = kxinc5::st;
  // Both bounds are tested before mstsol_col is used, since the column is worked out from the
  // subtotal and the solution together.
  if (m > t.dmstsl || t.nsubto > t.mmsbt) {
    vx::interr(errmes, "E-MSTSOL has no solution " + std::to_string(m), "ZGPRS");
    return false;
  }
  const int64_t rows = std::min<int64_t>(totrow, t.mstsol.size1());
  // Column 1 of a solution is the total and subtotal s follows at s + 1, so the loop runs to
  // NSUBTO + 1.
  for (int32_t s = 1; s <= t.nsubto + 1; ++s)
    for (int64_t r = 1; r <= rows; ++r) t.mstsol(r, kxinc5::mstsol_col(s, m)) = 0.0f;
  return true;
}

// One whole record of the subtotal work file holding an integer after its
// lead field.
bool read_int(int32_t unit, int32_t& value, fstr errmes) {
  std::string rec;
  if (!vx::runs::read(unit, rec, vx::runs::read_report::common, "ZGPRS", errmes)) return false;
  // Four bytes of lead and four of integer are the least the record can hold; anything shorter is
  // reported, and VALUE is left alone.
  if (rec.size() < 8) {
    vx::runs::short_record(unit, vx::runs::read_report::common, "ZGPRS", errmes);
    return false;
  }
  value = vx::le_i32(rec.data() + 4);
  return true;
}

// Step 5: the subtotals' shocked components marked in SHENV.
bool subtotals(const vx::prs_pass& p, fstr errmes) {
  constexpr std::string_view name = "ZGPRS";
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  // The file is read strictly in order from its start. Each subtotal has a number, a description,
  // the length of its list, its shocked counts and the list, so leaving out one read would shift
  // all that follow.
  vxrew(p.subunit, errmes);
  if (vx::passup(errmes, name)) return false;
  for (int32_t i = 1; i <= t.nsubto; ++i) {
    int32_t no = 0, tsubli = 0;
    if (!read_int(p.subunit, no, errmes)) return false;
    // The stored number must match the loop, otherwise the marks would go to the letters of
    // another subtotal.
    tsteqi(no, i, "E 2 310", errmes);
    if (vx::passup(errmes, name)) return false;
    // The description is not used here; it is read to get past its record.
    std::string desc;
    if (!vx::runs::read(p.subunit, desc, vx::runs::read_report::common, name, errmes)) return false;
    if (!read_int(p.subunit, tsubli, errmes)) return false;
    // The list's length sizes the read that follows.
    if (tsubli < 0) {
      vx::interr(errmes, "E-TSUBLI " + std::to_string(tsubli), name);
      return false;
    }
    incpar(tsubli, static_cast<int32_t>(std::min<int64_t>(t.mmlist, t.sblist.size())), "MMLIST", errmes);
    if (vx::passup(errmes, name)) return false;
    vx::ftext lead(4);
    int32_t n = 0;
    r1i1bd(p.subunit, static_cast<int32_t>(std::min<int64_t>(c.numcvc, c.sbcomp.size())), "NUMCVC",
           {c.sbcomp.data(), static_cast<std::size_t>(c.sbcomp.size())}, 1, n, shocks_blanks4, lead, errmes);
    if (vx::passup(errmes, name)) return false;
    tsteqi(n, c.numcvc, "E 2 460", errmes);
    if (vx::passup(errmes, name)) return false;
    r1i1bd(p.subunit, tsubli, "MMLIST", {t.sblist.data(), static_cast<std::size_t>(t.sblist.size())}, 1, n,
           shocks_blanks4, lead, errmes);
    if (vx::passup(errmes, name)) return false;
    tsteqi(n, tsubli, "E 2 470", errmes);
    if (vx::passup(errmes, name)) return false;
    // TSUBLI is stored only once both the counts and the list have come in at full length.
    t.tsubli = tsubli;
    // The letters already hold the closure from step 2, and "s" is written over those of the
    // shocked columns, so the marking has to follow that step.
    const fstr sub = env(i);
    if (!walk_list(
            {c.sbcomp.data(), static_cast<std::size_t>(c.sbcomp.size())},
            {t.sblist.data(), static_cast<std::size_t>(t.sblist.size())}, tsubli, p.totcol, "E 1 345",
            [&](int32_t col) {
              sub.at1(col) = 's';
              return true;
            },
            errmes))
      return false;
  }
  return true;
}

// The shocks of calculation M (2 or 3) at the first pass, into X.
bool later_calculation(const vx::prs_pass& p, int32_t m, std::string_view marker, vx::Arr1<float>& x,
                       std::string_view code, fstr errmes) {
  constexpr std::string_view name = "ZGPRS";
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  // SHOCK was split in place for the calculation before this one, so the totals are fetched
  // afresh.
  if (!read_totals(p.swunit, marker, t.mmshk, {t.shock.data(), static_cast<std::size_t>(t.shock.size())}, t.tshock,
                   name, errmes))
    return false;
  if (p.letter == 'u' || p.letter == 'c') {
    // The copy keeps the pass data and changes only the step count and the calculation number. As
    // the number is then not 1, zgpshk leaves out its first-pass checks, which already looked at
    // up to three calculations.
    vx::shock_pass q = p;
    q.steps = p.mstsl[static_cast<std::size_t>(m - 1)];
    q.kmstsl = m;
    zgpshk(q, c.numcvc, {c.shcomp.data(), static_cast<std::size_t>(c.shcomp.size())}, c.cvctp, c.cvcnam, t.tshock,
           {t.shock.data(), static_cast<std::size_t>(t.shock.size())}, errmes);
    if (vx::passup(errmes, name)) return false;
  }
  if (!spread(&x, false, p.totcol, code, errmes)) return false;
  return clear_mstsol(m, p.totrow, errmes);
}

void prs_body(const vx::prs_pass& p, fstr errmes) {
  constexpr std::string_view name = "ZGPRS";
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  // The accurate run takes its shocks from the SHCI values, already meant for its subinterval; the
  // splits leave out the subinterval factors to match.
  const std::string_view marker = cplog1::st.accrun() != 0 ? "SHCI" : "SHOC";
  tstlei(p.totcol, t.mmncol, "E 1 123", errmes);
  if (vx::passup(errmes, name)) return;
  tstlei(p.totrow, t.mmnrow, "E 1 134", errmes);
  if (vx::passup(errmes, name)) return;
  // The letter views and the cumulative solutions are reached by computed positions, so the tables
  // are measured here once. The product is formed in 64 bits to avoid overflow.
  if (t.nsubto < 0 || t.nsubto > t.mmsbt || t.shenv.size() < (int64_t{t.mmsbt} + 1) * t.mmncol ||
      t.cumcol.size2() < int64_t{t.nsubto} + 1 || t.cumcol.size1() < p.totrow)
    return vx::interr(errmes, "E-NSUBTO " + std::to_string(t.nsubto) + " or the column tables out of step", name);
  const int32_t ncv = c.numcvc;
  if (ncv < 0 || ncv > c.cvcncp.size() || ncv > c.excmp.size() || ncv > c.endcmp.size() || ncv > c.shcomp.size() ||
      (t.nsubto > 0 && ncv > c.sbcomp.size()))
    return vx::interr(errmes, "E-NUMCVC " + std::to_string(ncv) + " beyond the condensed tables", name);

  // Step 2: the closure's statuses for the total and every subtotal.
  const std::span<const int32_t> ncp{c.cvcncp.data(), static_cast<std::size_t>(c.cvcncp.size())};
  for (int32_t s = 0; s <= t.nsubto; ++s) {
    // Exogenous columns get "x" and the others "n". Every set of letters starts from the same
    // closure; the shocked marks come later and differ between the total and the subtotals.
    ssltc('x', 'n', {c.excmp.data(), static_cast<std::size_t>(c.excmp.size())},
          {t.exlst.data(), static_cast<std::size_t>(std::min<int64_t>(t.texlst, t.exlst.size()))}, ncp, p.totcol,
          c.numcvc, t.mmncol, 1, env(s), errmes);
    if (vx::passup(errmes, name)) return;
  }

  // Step 3: the shocks of this pass.
  const bool read = p.read1 != 0 || p.read2 != 0;
  const bool first_pass = p.passno == 1 && p.kmstsl == 1;
  const std::span<float> shock{t.shock.data(), static_cast<std::size_t>(t.shock.size())};
  const std::span<const int32_t> shcomp{c.shcomp.data(), static_cast<std::size_t>(c.shcomp.size())};
  if (read) {
    for (int32_t k = 1; k <= p.totcol; ++k) {
      // Only shocked columns are filled later, so the rest must be zero beforehand. The tables of
      // calculations 2 and 3 are cleared only at the pass that fills them and keep their values
      // through the later passes.
      t.xshock(k) = 0.0f;
      if (first_pass) t.xshoc2(k) = t.xshoc3(k) = 0.0f;
    }
    if (!read_totals(p.swunit, marker, t.mmshk, shock, t.tshock, name, errmes)) return;
    // Letter "u" splits the totals, "c" splits them and adds the Newton shock, and "n" leaves out
    // the split and keeps the Newton shock alone. The split must come first, or the Newton value
    // would be divided as well.
    if (p.letter == 'u' || p.letter == 'c') {
      zgpshk(p, c.numcvc, shcomp, c.cvctp, c.cvcnam, t.tshock, shock, errmes);
      if (vx::passup(errmes, name)) return;
    }
    if (p.letter == 'c' || p.letter == 'n') {
      zgnwsh(p.letter == 'c' ? "add" : "only", c.numcvc, c.cvcnam, shcomp, t.mmshk, t.tshock, shock, errmes);
      if (vx::passup(errmes, name)) return;
    }
  }

  // Step 4: the shocked columns of the total, and the pass's shocks.
  if (!spread(read ? &t.xshock : nullptr, true, p.totcol, "E 1 345", errmes)) return;

  // Step 5: the subtotals.
  if (t.nsubto > 0 && !subtotals(p, errmes)) return;

  // Step 6: the later calculations' shocks at the first pass.
  if (read && first_pass) {
    // This reuses SHOCK, so it has to wait until step 4 has moved this pass's shocks to XSHOCK.
    if (p.nmstsl > 1 && !later_calculation(p, 2, marker, t.xshoc2, "E 1 355", errmes)) return;
    if (p.nmstsl > 2 && !later_calculation(p, 3, marker, t.xshoc3, "E 1 365", errmes)) return;
  }

  // Step 7: the endogenous columns numbered.
  const fstr total = env(0);
  int32_t n = 0;
  // Endogenous columns get 1, 2, 3 and so on, and the others 0. Letters s, n, s, x give 0, 1, 0,
  // 0. The letters must be final by now, as a shocked column no longer counts as "x" or "n".
  for (int32_t k = 1; k <= p.totcol; ++k) t.lhsmap(k) = total.at1(k) == 'n' ? ++n : 0;

  // Step 8: the cumulative solutions cleared.
  for (int32_t s = 1; s <= t.nsubto + 1; ++s)
    for (int32_t r = 1; r <= p.totrow; ++r) t.cumcol(r, s) = 0.0f;

  // Step 9: at the very first pass, the variables with results.
  if (p.ksint == 1 && first_pass) {
    int32_t i = 0;
    for (int32_t k = 1; k <= c.numvc; ++k) {
      bool y = false;
      // i moves on for each condensed variable met, whether or not it has results, and so stays in
      // step with the condensed tables. A variable that is exogenous throughout and not shocked
      // gets "n".
      if (c.vcstat(k)[0] == 'c' && ++i <= c.numcvc) y = c.endcmp(i) > 0 || c.shcomp(i) > 0;
      c.smnd(k).set(y ? "y" : "n");
    }
  }
}

}  // namespace

void zgpshk(const vx::shock_pass& p, int32_t numcvc, std::span<const int32_t> shcomp, const vx::TextArr& cvctp,
            const vx::TextArr& cvcnam, int32_t tshock, std::span<float> shock, fstr errmes) {
  constexpr std::string_view name = "ZGPSHK";
  // All counts are checked before the first value changes, so a mismatch leaves SHOCK as it was
  // read.
  if (!counts_fit(numcvc, shcomp, cvctp, tshock, shock.size(), name, errmes)) return;
  if (numcvc > cvcnam.size()) return vx::interr(errmes, "E-NUMCVC beyond CVCNAM", name);
  const bool accurate = cplog1::st.accrun() != 0;
  const bool varlen = cplog2::st.trackapprox() != 0;
  const bool first = p.ksint == 1 && p.kmstsl == 1 && p.passno == 1;
  int32_t at = 0;
  for (int32_t i = 1; i <= numcvc; ++i) {
    const char type = cvctp(i)[0];
    const std::string_view vname = vx::rtrim(cvcnam(i));
    for (int32_t k = 1; k <= vx::at1(shcomp, i); ++k) {
      float& x = vx::at1(shock, ++at);
      if (type == 'p') {
        // The level can fall to zero only when the whole shock is -100 or below, since no pass
        // starts with more than the whole shock applied. Other values skip the search.
        if (first && x <= -100.0f && !zero_levels(p, x, vname, errmes)) return;
        // Only shocks just above -100 leave so little of the level that the last Gragg step could
        // become huge.
        if (first && x >= -100.0f && x < -99.9f && gragg() && !gragg_check(p, x, vname, errmes)) return;
        float v = 0.0f;
        if (!split_p(p, x, accurate, varlen, v, errmes)) return;
        // The total is replaced by the share of this pass. A second call without reading again
        // would split the share.
        x = v;
      } else if (type == 'c') {
        float v = 0.0f;
        if (!split_c(p, x, accurate, varlen, v, errmes)) return;
        x = v;
      } else if (type != 'n') {
        // Type "n" values are left as they stand and any other letter ends the call. Values ahead
        // of it have been split by then, so SHOCK must not be used after an error.
        vx::fail(errmes, "E-Cannot shock this type of variable", name);
        return;
      }
    }
  }
}

void zgcpsi(int32_t swunit, int32_t numcvc, std::span<const int32_t> shcomp, const vx::TextArr& cvctp, int32_t mmshk,
            int32_t& tshock, std::span<float> shock, double start, double length, fstr errmes) {
  constexpr std::string_view name = "ZGCPSI";
  // The marker is fixed, so the plain totals are split here even during the accurate run.
  if (!read_totals(swunit, "SHOC", mmshk, shock, tshock, name, errmes)) return;
  if (!counts_fit(numcvc, shcomp, cvctp, tshock, shock.size(), name, errmes)) return;
  int32_t at = 0;
  for (int32_t i = 1; i <= numcvc; ++i) {
    const char type = cvctp(i)[0];
    for (int32_t k = 1; k <= vx::at1(shcomp, i); ++k) {
      float& x = vx::at1(shock, ++at);
      const double xd = x;
      if (type == 'p') {
        // This is the level at the start of the span, with 100 for the start of the simulation.
        // For x = 10, start 0.5 and length 0.25 it is 105, and the share is 10 * 0.25 * 100 / 105,
        // about 2.381. For x = -200 it is 0 and the split is refused.
        const double b = xd * start + 100.0;
        if (b == 0.0) {
          shocks_say(errmes, "\\n Error partitioning shock.", "\\n Levels value is zero before this subinterval.");
          if (vx::passup(errmes, name)) return;
          return vx::fail(errmes, "E-Partition shock error", name);
        }
        x = static_cast<float>(xd * length * 100.0 / b);
      } else if (type == 'c') {
        x = static_cast<float>(xd * length);
      } else if (type != 'n') {
        return vx::fail(errmes, "E-Cannot shock this type of variable", name);
      }
    }
  }
}

void zgnwsh(std::string_view action, int32_t numcvc, const vx::TextArr& cvcnam, std::span<const int32_t> shcomp,
            int32_t mmshk, int32_t tshock, std::span<float> shock, fstr errmes) {
  constexpr std::string_view name = "ZGNWSH";
  int32_t found = 0, pos = 0;
  gicfd("$del_Newton", static_cast<int32_t>(cvcnam.size()), cvcnam, 1, numcvc, found, pos, errmes);
  if (vx::passup(errmes, name)) return;
  if (found == 0) return vx::interr(errmes, "E-Newton variable not found", name);
  if (static_cast<std::size_t>(pos) > shcomp.size()) return vx::interr(errmes, "E-NUMCVC beyond SHCOMP", name);
  // The Newton shock stands after those of all the condensed variables before it: with counts 1,
  // 2, 1 and the Newton variable third, p is 1 + 1 + 2 = 4.
  int64_t p = 1;
  for (int32_t i = 1; i < pos; ++i) p += vx::at1(shcomp, i);
  // The Newton variable must have a shock of its own, within SHOCK.
  const int64_t room = std::min<int64_t>({tshock, mmshk, static_cast<int64_t>(shock.size())});
  if (p > tshock || p > room || vx::at1(shcomp, pos) < 1) return vx::interr(errmes, "E-NBEF problem", name);
  const std::string_view act = vx::rtrim(action);
  if (act == "add") {
    vx::at1(shock, p) = 1.0f;
  } else if (act == "only") {
    // The other shocks are cleared before the Newton value is set, so that it is the one left
    // standing.
    for (int32_t k = 1; k <= tshock && k <= room; ++k) vx::at1(shock, k) = 0.0f;
    vx::at1(shock, p) = 1.0f;
  } else {
    vx::interr(errmes, "E-Unexpected ACTION", name);
  }
}

void zgnewt(int32_t isextp, int32_t newtonmodel, int32_t& usual, int32_t newtonwanted, char& letter, int32_t& ncorr,
            int32_t passno, int32_t& npass, std::string_view method, int32_t kmstsl, int32_t nmstsl, int32_t prelim,
            int32_t simulating, int32_t asked, fstr errmes) {
  constexpr std::string_view name = "ZGNEWT";
  // The outputs start at the usual case. After an error the letter is still blank, which matches
  // none of the steps in prs_body.
  usual = 1;
  letter = ' ';
  if (simulating != 0 && newtonwanted != 0 && vx::rtrim(method) != "euler") {
    shocks_say(errmes, "\\n For Newton solution, you must select Newton's  method", " or Euler's method.");
    if (!vx::isE(errmes)) vxmanref::manreftt("vxk3.7.5", " ", errmes);
    if (vx::passup(errmes, name)) return;
    return vx::fail(errmes, "E - Newton solution needs Euler method", name);
  }
  // Here NPASS is left as it is, because no corrections are added.
  if (newtonwanted == 0 || prelim != 0 || simulating == 0) {
    ncorr = 0;
    letter = 'u';
    return;
  }
  // Past the ordinary calculations there are no usual shocks left to give, so the pass carries the
  // Newton shock alone.
  if (isextp != 0 || kmstsl > nmstsl || newtonmodel == 0) {
    usual = 0;
    ncorr = 0;
    letter = 'n';
    return;
  }
  if (asked != 0) {
    shocks_say(errmes, "\\n Do you want to", "\\n    give the usual shocks                        [u] or",
               "    add a Newton correction to the usual shocks  [c], or");
    if (vx::passup(errmes, name)) return;
    vx::ftext answer(1);
    ansck(answer, "uc", errmes);
    if (vx::passup(errmes, name)) return;
    letter = answer[0];
    shocks_say(errmes, "\\n How many (if any) %s", {}, {}, "subsequent Newton corrections do you want?");
    if (vx::passup(errmes, name)) return;
    int32_t n = 0;
    vxinnt(n, errmes);
    if (vx::passup(errmes, name)) return;
    // A negative answer counts as none, so NPASS can never shrink below.
    ncorr = n < 0 ? 0 : n;
  } else {
    letter = newtc::st.w1;
    ncorr = newti::st.w1;
    // The comparison needs NPASS as it was before this call's corrections are added. At pass 4 of
    // 4, with 1 correction per pass and 2 more at the end, NCORR becomes 3 and NPASS 7.
    if (passno == npass) ncorr += newti::st.w2;
  }
  npass += ncorr;
}

void zgprs(const vx::prs_pass& p, fstr errmes) {
  constexpr std::string_view name = "ZGPRS";
  vx::ftext echo(5);
  vxeha(echo, errmes);
  if (vx::passup(errmes, name)) return;
  vxseha("off", errmes);
  if (vx::passup(errmes, name)) return;
  prs_body(p, errmes);
  // The echo setting is put back whatever happened.
  vx::ftext e2(70);
  // After an error the message of this call goes to a scratch text, so that restoring the echo
  // cannot replace the first error. Otherwise a failure to restore it is itself reported.
  vxseha(echo.view(), vx::isE(errmes) ? fstr(e2) : errmes);
  vx::passup(errmes, name);
}
