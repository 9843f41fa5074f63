/*
 * Compares the results for exogenous and shocked components with the shocks given on the shock
 * work file. The public routine checks the calling point and keeps echo handling around
 * check_body, which reads the original closure and shock lists into local tables, obtains the
 * expected shock values and turns the lists into letter strings with one place per component.
 * run_walk then follows results, letters and shock values in step through the variables.
 * Mismatches are not returned as errors: they are recorded in the shared blocks shsolcheck1 and
 * shsolcheck2, while ERRMES reports failed calls and inconsistent tables. At "end" the shocked
 * results are also overwritten with their shock values.
 */
#include "simulation_setup/shock_check.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "header_arrays/counted_records.h"
#include "header_arrays/variable_lists.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "simulation_setup/components.h"
#include "simulation_setup/shocks.h"

using vx::fstr;

namespace {

constexpr std::string_view zgcshs_name = "ZGCSHS";

// The shock value below which a shock is checked by difference.
constexpr float difference_bound = 0.0002f;

bool check_debug(int32_t n) { return zgdebg::st.debg(n) != 0; }

// A pointer list over the condensed variables.
struct ptr_list {
  // COUNT has one number per condensed variable. LIST holds entries only for variables that are
  // partly included; none or all components are told by the count alone.
  vx::Arr1<int32_t> count, list;
  int32_t total = 0;
};

// A list of the shock work file, read in the 'ha' form.  The reader's
// warning about the order of a variable's entries is not an error here.
bool read_shock_list(int32_t unit, std::string_view header, ptr_list& l, fstr errmes) {
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  rptrd(unit, header, 1, "ha", c.numcvc, c.cvcncp.span(), l.count.span(), l.total,
        static_cast<int32_t>(std::min<int64_t>(t.mmlist, l.list.size())), "MMLIST", l.list.span(), errmes);
  if (errmes[0] == 'W') errmes.fill();
  return !vx::passup(errmes, zgcshs_name);
}

// The values after MARKER as they stand, into SHVAL.
bool read_values(int32_t unit, std::string_view marker, vx::Arr1<float>& shval, int32_t& n, fstr errmes) {
  // The rewind lets the marker be found wherever the preceding reads left the file.
  vxrew(unit, errmes);
  if (vx::passup(errmes, zgcshs_name)) return false;
  vx::ftext lead(4);
  posfil(unit, marker, lead, errmes);
  if (vx::passup(errmes, zgcshs_name)) return false;
  r1r1bd(unit, static_cast<int32_t>(shval.size()), "MMSHK", shval.span(), 1, n, "    ", lead, errmes);
  return !vx::passup(errmes, zgcshs_name);
}

// One report line, padded or cut to 80.
void line(int32_t k, const std::string& text) { shsolcheck2::st.lines(k).set(text); }

// What the walk knows of one problem.
struct problem {
  int32_t var = 0, cmp = 0;
  // SHOCKED false means exogenous without a shock, where the expected result is zero. RATIO tells
  // whether SIZE is relative or a plain difference.
  bool shocked = false, ratio = false;
  float size = 0.0f, shval = 0.0f, solval = 0.0f;
};

// Records a problem in the report blocks (the five lines for the first of
// the run, or for each under debug option 197).
bool record(const problem& pr, std::string_view when, int32_t kmstsl, int32_t ksint, fstr errmes) {
  vx::ftext cname(200);
  int32_t clen = 0;
  zgcvac("va", pr.var, 1, pr.cmp, vx::FixArr1<int32_t, 7>{}, ",", 0, cname, clen, errmes);
  if (vx::passup(errmes, zgcshs_name)) return false;
  auto& r = shsolcheck1::st;
  const bool d197 = check_debug(197);
  // Without option 197 the text and size stay those of the first problem, although COUNT goes on
  // rising for later ones.
  if (r.failed == 0 || d197) {
    const std::string kind = pr.ratio ? " [Error reported is a ratio.]" : " [Error reported is a difference.]";
    const bool calc = when == "endmstsl";
    // Cleared first because the report uses five lines at the end of a multi-step solution and
    // four otherwise; an old fifth line would remain.
    shsolcheck2::st.lines.fill();
    line(1, " %%  There was a problem accumulating the results for");
    line(2, " " + std::string(cname.view().substr(0, static_cast<std::size_t>(clen))) +
                (pr.shocked ? " (which is a shocked component)." : " which is exogenous and not shocked."));
    line(3, " This happened in subinterval number " + vx::itoa(ksint) + (calc ? "" : "."));
    if (calc) {
      line(4, "    at the end of multi-step solution number " + vx::itoa(kmstsl) + ".");
      line(5, kind);
    } else {
      line(4, kind);
    }
    r.size = pr.size;
  }
  r.failed = 1;
  ++r.count;
  if (d197) {
    // Printing stops at the first message error, and blank lines are left out.
    for (int32_t k = 1; k <= 5 && !vx::isE(errmes); ++k) {
      const std::string_view l = vx::rtrim(shsolcheck2::st.lines(k));
      if (!l.empty()) vxto1("%t", l, 0, errmes);
    }
    if (!vx::isE(errmes)) vxto2rb(" [Size of error is %r.]", "\\x", pr.size, 0.0f, errmes);
    if (!vx::isE(errmes)) {
      if (pr.shocked)
        vxto2rb("SHVAL=%r, SOLVAL=%r", "\\x", pr.shval, pr.solval, errmes);
      else
        vxto2rb("SOLVAL=%r", "\\x", pr.solval, 0.0f, errmes);
    }
    if (vx::passup(errmes, zgcshs_name)) return false;
  }
  return true;
}

// The walk over the variables (steps 7 to 10).
struct walk {
  std::string_view when;
  int32_t kmstsl = 0, ksint = 0;
  // FINAL selects the full shocks from the file, and ACCURATE the "SHCI" values at the end of a
  // multi-step solution.
  bool final = false, accurate = false;
  // W is the relative tolerance for ordinary shocks and A the absolute one for very small shocks.
  float w = 0.0f, a = 0.0f;
  const vx::Arr1<float>* shval = nullptr;
  // The number of shock values read or computed; the walk must use up exactly this many.
  int32_t useshock = 0;
  ptr_list *origex = nullptr, *origsh = nullptr, *usesh = nullptr;
  // One letter per component of the condensed variables, "y" for those on the matching list. All
  // three strings have the same length.
  std::string sorigex, sorigsh, susesh;
  float largest = 0.0f;
  // Counts the problems of this call only, whereas the count in shsolcheck1 is carried on.
  int32_t found = 0;
};

bool run_walk(walk& wk, fstr errmes) {
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  const bool calc = wk.when == "endmstsl";
  const bool end = wk.when == "end";
  const int32_t tbcol = t.tbcol;
  // A result position may exceed neither TBCOL nor the rows really present in the array being
  // checked.
  int64_t room = std::min<int64_t>(tbcol, calc ? t.mstsol.size1() : t.endsol.size());
  const int64_t mcol = calc ? kxinc5::mstsol_col(1, wk.kmstsl) : 0;
  if (calc && (wk.kmstsl < 1 || wk.kmstsl > t.dmstsl || mcol > t.mstsol.size2())) {
    vx::interr(errmes, "E-KMSTSL " + std::to_string(wk.kmstsl) + " beyond MSTSOL", zgcshs_name);
    return false;
  }
  // Three positions advance together: SOLSKIP counts result rows before the current variable, Q
  // counts components of earlier condensed variables, and K is the place of the last shock value
  // reached. Backsolved variables move only SOLSKIP.
  int64_t solskip = 0, q = 0, k = 0;
  int64_t exskip = 0, useskip = 0, shskip = 0;
  int32_t i = 0;
  for (int32_t v = 1; v <= c.numvc; ++v) {
    const char status = c.vcstat(v)[0];
    if (status != 'b' && status != 'c') continue;
    if (status == 'c') {
      if (++i > c.numcvc) {
        vx::interr(errmes, "E-More condensed variables than NUMCVC " + std::to_string(c.numcvc), zgcshs_name);
        return false;
      }
      const int32_t ncp = c.cvcncp(i);
      // A variable is compared only if it has exogenous components both in the original closure
      // from the file and in the current one.
      const bool checked = wk.origex->count(i) > 0 && c.excmp(i) > 0;
      // This variable is left out of the accuracy test for shocks, but its shocked results are
      // still overwritten at "end".
      const bool newton = iccheq(vx::rtrim(c.vcnam(v)), "$del_Newton");
      for (int32_t cmp = 1; cmp <= ncp; ++cmp) {
        const int64_t pos = q + cmp;
        // Since the letter strings are equally long, this one test covers the reads from all
        // three.
        if (pos > static_cast<int64_t>(wk.susesh.size())) {
          vx::interr(errmes, "E-Column " + std::to_string(pos) + " beyond TOTCOL", zgcshs_name);
          return false;
        }
        // K must advance before any component is skipped, because a skipped component still owns a
        // value in the shock array.
        if (wk.susesh[static_cast<std::size_t>(pos - 1)] == 'y') ++k;
        if (!checked) continue;
        const bool shocked = wk.sorigsh[static_cast<std::size_t>(pos - 1)] == 'y';
        const bool exog = wk.sorigex[static_cast<std::size_t>(pos - 1)] == 'y';
        if (!shocked && !exog) continue;
        // Each position is checked before what it points at is read.
        const int64_t p = solskip + cmp;
        if (p > room) {
          vx::interr(errmes, "E-SOLSKIP/TBCOL problem", zgcshs_name);
          return false;
        }
        if (shocked && (k < 1 || k > wk.useshock || k > wk.shval->size())) {
          vx::interr(errmes, "E-SHKPOS/UseTShock problem", zgcshs_name);
          return false;
        }
        // A reference, so that the overwriting below reaches the solution array; R keeps the
        // computed value for the test and the report.
        float& res = calc ? t.mstsol(p, mcol) : t.endsol(p);
        const float r = res;
        problem pr;
        pr.var = v;
        pr.cmp = cmp;
        pr.solval = r;
        pr.shocked = shocked;
        bool bad = false;
        if (shocked) {
          const float sv = (*wk.shval)(k);
          pr.shval = sv;
          if (check_debug(139)) {
            vxtog("t", 0, "%t. %t, component %i. SHVAL=%r, SOLVAL=%r", "\\x", "\\x", zgcshs_name, vx::rtrim(c.vcnam(v)),
                  " ", cmp, 0, sv, r, errmes);
            if (vx::passup(errmes, zgcshs_name)) return false;
          }
          if (!newton) {
            // Small shocks, zero included, are compared by difference, which also keeps zero out
            // of the division below. A shock of 0.0001 with a result of 0.00015 differs by 0.00005
            // and passes at the normal tolerance of 0.0002.
            if (std::fabs(sv) < difference_bound) {
              pr.size = std::fabs(r - sv);
              bad = pr.size > wk.a;
            } else {
              pr.ratio = true;
              pr.size = std::fabs(1.0f - r / sv);
              // The bounds change places with the sign so that the lower one stays lower. At 0.01,
              // a shock of 2 accepts about 1.98 to 2.02 and a shock of -2 about -2.02 to -1.98.
              if (sv > 0.0f)
                bad = r < sv * (1.0f - wk.w) || r > sv * (1.0f + wk.w);
              else
                bad = r < sv * (1.0f + wk.w) || r > sv * (1.0f - wk.w);
            }
            wk.largest = std::max(wk.largest, pr.size);
          }
          if (end) {
            if (check_debug(199)) {
              vx::ftext cname(200);
              int32_t clen = 0;
              zgcvac("va", v, 1, cmp, vx::FixArr1<int32_t, 7>{}, ",", 0, cname, clen, errmes);
              if (!vx::isE(errmes))
                vxtog("t", 0, " [%t. Overwriting ENDSOL value=%r", "\\n            with Shock value=%r.]", "\\x",
                      cname.view().substr(0, static_cast<std::size_t>(clen)), " ", " ", 0, 0, r, sv, errmes);
              if (vx::passup(errmes, zgcshs_name)) return false;
            }
            // Done whether or not the comparison failed; the problem record already holds the
            // computed value.
            res = sv;
          }
        } else if (r != 0.0f) {
          pr.size = std::fabs(r);
          bad = true;
          wk.largest = std::max(wk.largest, pr.size);
        }
        if (bad) {
          ++wk.found;
          if (!record(pr, wk.when, wk.kmstsl, wk.ksint, errmes)) return false;
        }
      }
      // Rebuilds how many list entries the variables account for. With 3 components, a count of 2
      // adds 2, while a count of 3 adds nothing because a full variable has no entries. The sums
      // must match the list totals at the end.
      if (wk.origex->count(i) < ncp) exskip += wk.origex->count(i);
      if (wk.usesh->count(i) < ncp) useskip += wk.usesh->count(i);
      if (wk.origsh->count(i) < ncp) shskip += wk.origsh->count(i);
      q += ncp;
    }
    // Advances for condensed and backsolved variables alike, as both occupy rows in the results.
    solskip += c.ncp(v);
  }
  // Consistency of the walk.
  const auto check = [&](bool ok, std::string_view message) {
    if (!ok) vx::interr(errmes, message, zgcshs_name);
    return ok;
  };
  // The tests stop at the first failure, so its message is the one that stays in ERRMES. A
  // mismatch here means the positions used in the walk were out of step with the tables.
  return check(k == wk.useshock, "E-SHKPOS/UseTShock problem") && check(solskip == tbcol, "E-SOLSKIP/TBCOL problem") &&
         check(exskip == wk.origex->total, "E-OrigExLstSkip/TOrigExLst problem") &&
         check(useskip == wk.usesh->total, "E-UseShLstSkip/UseTShLst problem") &&
         check(shskip == wk.origsh->total, "E-OrigShLstSkip/TOrigShLst problem");
}

// A status string over the TOTCOL columns: "y" for the listed components.
bool letters(const ptr_list& l, int32_t totcol, std::string& s, fstr errmes) {
  auto& c = kxinc1::st;
  // At least one character is kept even for no columns, so the text handed on is not empty.
  s.assign(static_cast<std::size_t>(std::max(totcol, 1)), ' ');
  ssltc('y', 'n', l.count.span(),
        l.list.span().first(static_cast<std::size_t>(std::min<int64_t>(l.total, l.list.size()))), c.cvcncp.span(),
        totcol, c.numcvc, static_cast<int32_t>(s.size()), 1, fstr(s), errmes);
  return !vx::passup(errmes, zgcshs_name);
}

void check_body(std::string_view when, int32_t swunit, int32_t kmstsl, int32_t ksint, double start, double length,
                fstr errmes) {
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  walk wk;
  wk.when = when;
  wk.kmstsl = kmstsl;
  wk.ksint = ksint;
  // Option 198 tightens both tolerances together.
  wk.w = check_debug(198) ? 1e-7f : 0.01f;
  wk.a = check_debug(198) ? 2e-11f : 0.0002f;
  // An "endint" call counts as final when the interval reaches the whole shock; the bound slightly
  // below 1 allows for rounding. Start 0.75 with length 0.25 gives 1 and is final, while 0.5 with
  // 0.25 is not.
  wk.final = when == "end" || (when == "endint" && static_cast<float>(start + length) >= 0.999995f);
  wk.accurate = cplog1::st.accrun() != 0;
  const bool calc = when == "endmstsl";
  const bool current = calc && wk.accurate;

  if (c.numcvc < 0 || c.numcvc > c.cvcncp.size() || c.numcvc > c.excmp.size() || c.numcvc > c.shcomp.size() ||
      c.numcvc > c.cvctp.size() || c.numvc > c.ncp.size() || c.numvc > c.vcstat.size())
    return vx::interr(errmes, "E-NUMCVC or NUMVC beyond the variable tables", zgcshs_name);
  // Summed in 64 bits over the condensed variables; this is the length of the letter strings.
  int64_t totcol = 0;
  for (int32_t i = 1; i <= c.numcvc; ++i) totcol += c.cvcncp(i);
  // The lists from the file go into local tables, so the current closure and shocks in kxinc1 and
  // kxinc5 are not replaced.
  vx::Arr1<float> shval;
  ptr_list origex, origsh, usesh;
  for (ptr_list* l : {&origex, &origsh, &usesh})
    if (!vx::allocate_or_fail(l->count, c.numcvc, zgcshs_name, errmes) ||
        !vx::allocate_or_fail(l->list, t.mmlist, zgcshs_name, errmes))
      return;
  if (!vx::allocate_or_fail(shval, t.mmshk, zgcshs_name, errmes)) return;

  vxrew(swunit, errmes);
  if (vx::passup(errmes, zgcshs_name)) return;
  if (!read_shock_list(swunit, "OREX", origex, errmes) || !read_shock_list(swunit, "SHCK", origsh, errmes)) return;

  int32_t nread = 0;
  // The expected values come from one of three sources: the full shocks after "SHOC", the values
  // after "SHCI" for an accurate multi-step solution, or zgcpsi, which is given the original shock
  // counts and an interval.
  if (wk.final) {
    if (!read_values(swunit, "SHOC", shval, nread, errmes)) return;
  } else if (calc && wk.accurate) {
    if (!read_values(swunit, "SHCI", shval, nread, errmes)) return;
  } else {
    // A multi-step solution is checked over its own interval, but "endint" over everything since
    // the beginning: start 0.25 and length 0.25 are passed as 0 and 0.5.
    const double s = calc ? start : 0.0;
    const double l = calc ? length : start + length;
    zgcpsi(swunit, c.numcvc, origsh.count.span(), c.cvctp, t.mmshk, nread, shval.span(), s, l, errmes);
    if (vx::passup(errmes, zgcshs_name)) return;
  }
  wk.useshock = nread;
  wk.shval = &shval;

  if (calc) {
    int32_t ncol = t.tbcol;
    kxinc5::zgarmstsol(1, ncol, zgdebg::st.debg(123), errmes);
    if (vx::passup(errmes, zgcshs_name)) return;
  }

  // The "SHCI" values are matched to the current shock lists in the tables, the other two sources
  // to the original ones. This choice decides how K moves in the walk, so it has to agree with the
  // source used above.
  if (current) {
    eqptr(c.numcvc, c.shcomp.span(), t.tshlst, t.shlst.span(), usesh.count.span(), usesh.total, usesh.list.span());
  } else {
    eqptr(c.numcvc, origsh.count.span(), origsh.total, origsh.list.span(), usesh.count.span(), usesh.total,
          usesh.list.span());
  }
  const int32_t tc = static_cast<int32_t>(totcol);
  if (!letters(origex, tc, wk.sorigex, errmes) || !letters(origsh, tc, wk.sorigsh, errmes) ||
      !letters(usesh, tc, wk.susesh, errmes))
    return;
  wk.origex = &origex;
  wk.origsh = &origsh;
  wk.usesh = &usesh;
  // A false return means a failed call or inconsistent tables, with ERRMES set; mismatched results
  // alone still return true and are counted in FOUND.
  if (!run_walk(wk, errmes)) return;

  if (check_debug(192)) {
    vxtog("t", 0, "[%t. Maximum error SOLVAL/SHVAL from 1 is %r.]", "\\x", "\\x", zgcshs_name, " ", " ", 0, 0,
          wk.largest, 0.0f, errmes);
    if (vx::passup(errmes, zgcshs_name)) return;
  }
  if (calc) {
    kxinc5::zgwdmstsol(t.tbcol, zgdebg::st.debg(123), errmes);
    if (vx::passup(errmes, zgcshs_name)) return;
  }
  // The message only informs, so the caller has to look at shsolcheck1 to learn that a comparison
  // failed.
  if (wk.found > 0) {
    vxtog("t", 0, " [Information only. Found %i new fatal errors in routine %t.",
          "   On this call, WhenCalled=%t, KMSTSL=%i.]", "\\x", zgcshs_name, when, " ", wk.found, kmstsl, 0.0f, 0.0f,
          errmes);
    vx::passup(errmes, zgcshs_name);
  }
}

}  // namespace

void zgcshs(std::string_view whencalled, int32_t swunit, int32_t kmstsl, int32_t ksint, double start, double length,
            fstr errmes) {
  // Trailing blanks are removed, so a blank-padded name matches, and the trimmed form is what the
  // rest of the code compares.
  const std::string_view when = vx::rtrim(whencalled);
  if (when != "endmstsl" && when != "end" && when != "endint")
    return vx::interr(errmes, "E-Unexpected WhenCalled:" + std::string(whencalled), zgcshs_name);
  vx::ftext echo(5);
  vxeha(echo, errmes);
  if (vx::passup(errmes, zgcshs_name)) return;
  vxseha("off", errmes);
  if (vx::passup(errmes, zgcshs_name)) return;
  check_body(when, swunit, kmstsl, ksint, start, length, errmes);
  vx::ftext e2(70);
  // The setting is restored after a failure too, with a scratch message then, so the first error
  // is kept.
  vxseha(echo.view(), vx::isE(errmes) ? fstr(e2) : errmes);
  vx::passup(errmes, zgcshs_name);
}
