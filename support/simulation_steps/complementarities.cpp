/*
 * Drives the handling of complementarities at set points of a simulation, which the caller names
 * by an action word. zgcpsc decodes the word, builds the closure strings where needed, allocates
 * the state store once, prints headings and then runs one object per row of the kxcomp tables.
 * That object checks the row, gathers pre and post values of the variable, expression and bounds,
 * and hands them to zgcps1. A running offset gives each complementarity its stretch of the shared
 * state store, so rows must be taken in table order. Errors travel in errmes: routines blank it on
 * entry, and callers test it with passup after a call and leave at once.
 */
#include "simulation_steps/complementarities.h"

#include <algorithm>
#include <limits>

#include "command_file/zgbas1.h"
#include "header_arrays/copy_close.h"
#include "header_arrays/counted_records.h"
#include "header_arrays/header_writers.h"
#include "manual_refs/vxmanref.h"
#include "model_tables/kxcomp.h"
#include "model_tables/pass_state.h"
#include "run_frame/arrays.h"
#include "run_frame/close_files.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/zgdebg.h"
#include "simulation_setup/component_specs.h"
#include "simulation_setup/components.h"
#include "simulation_steps/coef_value_files.h"
#include "statements/coefficient_values.h"

namespace {

constexpr std::string_view zgcpsc_name = "ZGCPSC";

// The first n characters of a word, blank-padded.
std::string complementarities_first(std::string_view s, std::size_t n) {
  // The copy is cut to n as well as padded to n, so a comparison sees the first n characters and
  // nothing after them.
  std::string t(s.substr(0, std::min(n, s.size())));
  t.resize(n, ' ');
  return t;
}

// Characters a..b (1-based) of a text, blank where the text is shorter.
std::string part(std::string_view s, std::size_t a, std::size_t b) {
  // Short records are legal input: part("Lsa", 3, 5) gives "a" and two blanks, where a plain
  // substr could throw or return fewer characters than the field has.
  std::string t;
  for (std::size_t k = a; k <= b; ++k) t += k <= s.size() ? s[k - 1] : ' ';
  return t;
}

// Removes blanks at both ends. An all-blank text gives an empty string, tested first because
// substr cannot start at npos.
std::string trim(std::string_view s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(vx::rtrim(s.substr(a)));
}

// V counts from 1 and is not checked here, so callers must have passed it through in_range or an
// equivalent test first.
char status(std::string_view vcstat, int32_t v) { return vcstat[static_cast<std::size_t>(v - 1)]; }

// The test for v >= 1 has to come before the cast, because a negative number cast to size_t would
// become huge instead of negative.
bool in_range(int32_t v, std::size_t n) { return v >= 1 && static_cast<std::size_t>(v) <= n; }

// One bound of kind "s" or "a".
void read_bound(char kind, std::string_view text, int32_t coef, std::span<const int32_t> csdif, int32_t numcs,
                std::string_view vcstat, char which, float& value, int32_t& coefout, int32_t& var, int32_t& varc,
                vx::fstr errmes) {
  const std::string lu = which == 'l' ? "LB" : "UB";
  if (kind == 's') {
    // Conversion can fail in two ways: vxchtr may leave an error in errmes, or it may leave valid
    // at 0. Both are tested, so value is used only when neither happened.
    int32_t valid = 0;
    vxchtr(trim(text), valid, value, errmes);
    if (vx::passup(errmes, zgcpsc_name)) return;
    if (valid == 0) return vx::interr(errmes, "E-Error converting " + lu + " to real", zgcpsc_name);
  } else if (kind == 'a') {
    // The coefficient number comes from the Auxiliary Table file: checked
    // before it indexes the tables.
    if (coef < 1 || coef > numcs || !in_range(coef, csdif.size()))
      return vx::interr(errmes, "E-Bound coefficient number " + std::to_string(coef) + " out of range", zgcpsc_name);
    // The outputs are set in steps: coefout as soon as the number has been checked, var and varc
    // only if CSDIF links the coefficient to a variable. A bound that is an ordinary coefficient
    // therefore returns with coefout set and the other two untouched, which is how later code
    // tells the two sorts apart.
    coefout = coef;
    const int32_t d = vx::at1(csdif, coef);
    if (d > 0) {
      if (!in_range(d, vcstat.size()))
        return vx::interr(errmes, "E-Bound variable number " + std::to_string(d) + " out of range", zgcpsc_name);
      var = d;
      // For a variable whose status letter is not 'c' this is the count of condensed variables
      // before it, not a number of its own. cp_check_condensed accepts such a bound variable only
      // when its letter is 'b'.
      varc = vx::cp_condensed(vcstat, d);
    }
  } else {
    return vx::interr(errmes, std::string(which == 'l' ? "E-Unexpected CPLBT0 " : "E-Unexpected CPUBT0 ") + kind,
                      zgcpsc_name);
  }
}

}  // namespace

// Copies the values of coefficient n into array from pos on by way of zgcuvtv, with 0 as the
// selecting argument where zgutv passes 1. The unnamed parameters are ignored. When iszgprog is 0
// it returns with array unchanged and no error.
void zgctri(int32_t, int32_t, int32_t n, int32_t size, std::span<float> array, int32_t pos, int32_t, int32_t, int32_t,
            vx::fstr errmes) {
  errmes.fill();
  if (zgbas1::st.iszgprog == 0) return;
  zgcuvtv("zg", "cs", n, 0, size, array, pos, 0, {}, 0, errmes);
  vx::passup(errmes, "ZGCTRI");
}

// Twin of zgctri for the updated values: one::copies uses this one to fill UCMEM and zgctri to
// fill RCMEM. It has the same silent return when iszgprog is 0.
void zgutv(int32_t, int32_t, int32_t n, int32_t size, std::span<float> array, int32_t pos, vx::fstr errmes) {
  errmes.fill();
  if (zgbas1::st.iszgprog == 0) return;
  zgcuvtv("zg", "cs", n, 1, size, array, pos, 0, {}, 0, errmes);
  vx::passup(errmes, "ZGUTV");
}

// Fetches levels values of coefficient n from VCLEV, which has no index of its own. The start of a
// run is found by adding up the component counts of the variables stored before it. With runs of 3
// and 4 components ahead, offset is 7 and component 2 of the wanted variable is vclev 9. Results
// go to work from pos + 1 on, so pos is a count of values to skip and not a first position.
void zgcplv(int32_t n, int32_t pick, int32_t nc, int32_t, std::span<const float> vclev, int32_t size,
            std::span<float> work, int32_t pos, int32_t, std::span<const int32_t> csdif, int32_t, int32_t nv,
            std::string_view vcstat, std::span<const int32_t> ncomp, std::span<const int32_t> vccoef, int32_t,
            std::span<const int32_t> list, vx::fstr errmes) {
  constexpr std::string_view name = "ZGCPLV";
  errmes.fill();
  if (!in_range(n, csdif.size()))
    return vx::interr(errmes, "E-Coefficient number " + std::to_string(n) + " out of range", name);
  if (vx::at1(csdif, n) <= 0) return vx::interr(errmes, "E-Unexpected CSDIF", name);
  // The declared size and the real length of work may differ, so the smaller one rules. The sum
  // pos + nc is formed in 64 bits to keep it from overflowing before the comparison.
  const int64_t room = std::min<int64_t>(size, static_cast<int64_t>(work.size()));
  if (pos < 0 || nc < 0 || int64_t{pos} + nc > room) return vx::interr(errmes, "E-DRCMX too small", name);
  // The loop below indexes three tables by variable number, so nv must fit the shortest of them.
  if (nv < 0 || static_cast<std::size_t>(nv) > std::min({vcstat.size(), ncomp.size(), vccoef.size()}))
    return vx::interr(errmes, "E-NV " + std::to_string(nv) + " beyond the variable tables", name);
  if (pick != 0 && static_cast<std::size_t>(nc) > list.size())
    return vx::interr(errmes, "E-Component list shorter than NC " + std::to_string(nc), name);
  int64_t offset = 0;
  for (int32_t v = 1; v <= nv; ++v) {
    const char s = status(vcstat, v);
    if (s != 'c' && s != 'b') continue;
    const int32_t c = vx::at1(vccoef, v);
    // A variable with no levels coefficient takes no room in VCLEV, so it is passed over without
    // moving offset. The same holds for variables whose status is neither 'c' nor 'b'. Counting
    // either would shift every later run.
    if (c == 0) continue;
    if (c != n) {
      offset += vx::at1(ncomp, v);
      continue;
    }
    for (int32_t j = 1; j <= nc; ++j) {
      // With pick set, the list chooses and orders the components; without it, components 1 to nc
      // are taken as they stand.
      const int32_t k = pick != 0 ? vx::at1(list, j) : j;
      // The component must lie within this variable's run of VCLEV.
      if (k < 1 || k > vx::at1(ncomp, v) || offset + k > static_cast<int64_t>(vclev.size()))
        return vx::interr(errmes, "E-Component " + std::to_string(k) + " beyond VCLEV", name);
      vx::at1(work, int64_t{pos} + j) = vx::at1(vclev, offset + k);
    }
    return;
  }
  // Reached when no variable with status 'c' or 'b' names n as its levels coefficient. The
  // successful path returns from inside the loop.
  vx::interr(errmes, "E-VCSN not found in VCLEV", name);
}

namespace vx {

// Matches on leading characters, so the order of the tests matters: "end" compares three
// characters and would also catch "end-step" and "end-subint" if it came before them. By the same
// rule "accurate" decodes as acc. A word that fits nothing gives none, which zgcpsc refuses.
cp_action cp_decode(std::string_view action) {
  if (complementarities_first(action, 3) == "acc") return cp_action::acc;
  if (complementarities_first(action, 8) == "end-step") return cp_action::end_step;
  if (complementarities_first(action, 10) == "end-subint") return cp_action::end_subint;
  if (complementarities_first(action, 3) == "end") return cp_action::end;
  if (complementarities_first(action, 10) == "rep-states") return cp_action::rep_states;
  return cp_action::none;
}

// Turns a variable number into its number among the condensed variables by counting 'c' letters up
// to and including v. With status letters "cbocc", variable 4 gives 2 and variable 5 gives 3. An
// out-of-range v gives 0. Variable 2, a 'b', gives 1, the number of variable 1, so code that needs
// a real condensed variable must look at the letter too.
int32_t cp_condensed(std::string_view vcstat, int32_t v) {
  if (!in_range(v, vcstat.size())) return 0;
  return static_cast<int32_t>(std::count(vcstat.begin(), vcstat.begin() + v, 'c'));
}

// Unpacks the fixed-column text of one complementarity: column 1 says which bounds exist, columns
// 2 and 3 their kinds, 4 to 23 the name, 24 to 43 the lower and 44 to 63 the upper bound as text.
// The text and kind of a bound that column 1 does not announce are never interpreted.
cp_bounds cp_read_bounds(std::string_view cpchar, int32_t lbcoef, int32_t ubcoef, std::span<const int32_t> csdif,
                         int32_t numcs, std::string_view vcstat, fstr errmes) {
  errmes.fill();
  cp_bounds b;
  b.bound = part(cpchar, 1, 1)[0];
  b.lbkind = part(cpchar, 2, 2)[0];
  b.ubkind = part(cpchar, 3, 3)[0];
  b.name = part(cpchar, 4, 23);
  b.lower = b.bound == 'L' || b.bound == 'B';
  b.upper = b.bound == 'U' || b.bound == 'B';
  if (b.lower) {
    read_bound(b.lbkind, part(cpchar, 24, 43), lbcoef, csdif, numcs, vcstat, 'l', b.lbvalue, b.lbcoef, b.lbvar,
               b.lbvarc, errmes);
    // Stops before the upper bound is read, since read_bound would otherwise go on working with an
    // error pending in errmes.
    if (isE(errmes)) return b;
  }
  if (b.upper)
    read_bound(b.ubkind, part(cpchar, 44, 63), ubcoef, csdif, numcs, vcstat, 'u', b.ubvalue, b.ubcoef, b.ubvar,
               b.ubvarc, errmes);
  return b;
}

// Requires the variables of a complementarity to be in the condensed system. A bound variable may
// also be backsolved (status 'b'), but the variable for the difference from that bound may not.
// Bound checks are skipped when lbvar or ubvar is not positive, that is, when the bound has no
// variable.
void cp_check_condensed(int32_t var, int32_t exp, int32_t dum, const cp_bounds& b, int32_t lbdiff, int32_t ubdiff,
                        std::string_view vcstat, fstr errmes) {
  errmes.fill();
  bool ok = true;
  auto need = [&](int32_t v, bool backsolved_ok) {
    // After a first failure the remaining calls do nothing, so a message already placed in errmes
    // is not overwritten by a later check.
    if (!ok) return;
    if (!in_range(v, vcstat.size())) {
      interr(errmes, "E-Variable number " + std::to_string(v) + " out of range", zgcpsc_name);
      ok = false;
      return;
    }
    const char s = status(vcstat, v);
    if (s != 'c' && !(backsolved_ok && s == 'b')) ok = false;
  };
  need(var, false);
  need(exp, false);
  need(dum, false);
  if (b.lower && b.lbvar > 0) {
    need(b.lbvar, true);
    need(lbdiff, false);
  }
  if (b.upper && b.ubvar > 0) {
    need(b.ubvar, true);
    need(ubdiff, false);
  }
  // Two sorts of failure arrive here. An out-of-range number has already set its own error, which
  // must survive, while a wrong status letter has only cleared ok and gets its report below.
  if (isE(errmes) || ok) return;
  vxto1("\\n A variable associated with a complementarity is \\n%t", "    not in the condensed system.", 0, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  interr(errmes, "E-Var assoc with complementarity not in condensed", zgcpsc_name);
}

// Counts three kinds of violation and prints a message for each kind found before failing once at
// the end, so the user sees them together. Offsets are the number of components in front of a
// variable in the condensed system: with varoff 10 and list entry 3, the letter looked at is
// number 13.
void cp_check_closure(std::string_view name, std::string_view varname, std::string_view expname,
                      std::string_view dumname, std::span<const int32_t> list, int32_t nc, int32_t varoff,
                      int32_t expoff, int32_t dumoff, std::string_view cpxnap, std::string_view cpshap, fstr errmes) {
  errmes.fill();
  // A letter beyond the string counts as not "n" / not "y": the caller's
  // offsets come from the same condensed system as the strings.
  auto letter = [](std::string_view s, int64_t p) {
    return p >= 1 && p <= static_cast<int64_t>(s.size()) ? s[p - 1] : ' ';
  };
  const std::string nm(rtrim(name));
  int32_t nx = 0, ne = 0, nd = 0;
  // The variable may range over more components than the complementarity does, so only those in
  // the list are tested. The expression and dummy variables below are tested over components 1 to
  // nc directly.
  for (int32_t j = 1; j <= nc && static_cast<std::size_t>(j) <= list.size(); ++j)
    if (letter(cpxnap, int64_t{varoff} + at1(list, j)) != 'n') ++nx;
  for (int32_t j = 1; j <= nc; ++j) {
    if (letter(cpxnap, int64_t{expoff} + j) != 'n') ++ne;
    if (letter(cpshap, int64_t{dumoff} + j) == 'y') ++nd;
  }
  if (nx > 0) {
    vxto1("\\n \\%\\% Complementarity %t. All components of the", nm, 0, errmes);
    if (passup(errmes, zgcpsc_name)) return;
    vxto2("\\n  variable %t relevant to this complementarity must be %t.",
          "\\n However, %i such components are exogenous.", rtrim(varname), "endogenous", nx, 0, errmes);
    if (passup(errmes, zgcpsc_name)) return;
  }
  if (ne > 0) {
    vxto1("\\n \\%\\% Complementarity %t. All components of the", nm, 0, errmes);
    if (passup(errmes, zgcpsc_name)) return;
    vxto2("\\n  complementarity expression variable %t must be %t.", "\\n However, %i components are exogenous.",
          rtrim(expname), "endogenous", ne, 0, errmes);
    if (passup(errmes, zgcpsc_name)) return;
  }
  if (nd > 0) {
    vxto1("\\n \\%\\% Complementarity %t. No components of the", nm, 0, errmes);
    if (passup(errmes, zgcpsc_name)) return;
    vxto2("\\n  complementarity dummy variable %t can be %t.", "\\n However, %i components are shocked.",
          rtrim(dumname), "shocked", nd, 0, errmes);
    if (passup(errmes, zgcpsc_name)) return;
  }
  if (nx + ne + nd > 0) fail(errmes, "E-Problem with closure/shocks and complementarities", zgcpsc_name);
}

// Reports that the sets of the complementarity and the arguments of the named coefficient list
// their elements in different orders, and then fails. The return from this routine therefore
// always carries an error, which is why one::components simply returns false after it.
void cp_element_order(std::string_view name, std::string_view what, std::string_view coefname, int32_t narg,
                      fstr errmes) {
  errmes.fill();
  // Only the opening quotation mark is added here; the closing one stands in the message text
  // after %t.
  std::string text = std::string(what) + " \"" + std::string(rtrim(coefname));
  text.resize(60, ' ');
  vxtog("t", 0, "\\n \\%\\% Complementarity \"%t\".", "\\n  The Complementarity statement ranges over %i sets.",
        "\\n  The Complementarity %t\" has %i arguments.", rtrim(name), text, " ", narg, narg, 0.0f, 0.0f, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  vxtog("t", 0, " For at least one of these %i sets, the elements are not",
        "\\n  in the same order as the elements of the\\n  %t %t.", "\\n Unfortunately, this is not allowed.",
        "corresponding argument of the Complementarity", what, " ", narg, 0, 0.0f, 0.0f, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  vxmanref::manreftt("vxk2.4.14", " ", errmes);
  if (passup(errmes, zgcpsc_name)) return;
  vxto1(" [However, it should be easy for you to change the order\\n%t", "  of the elements in the relevant subset.]",
        0, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  fail(errmes, "E-Element order problem for a Complementarity", zgcpsc_name);
}

// Allocates the state store on the first call and returns at once on later ones, so the states
// kept in it last from one action to the next. Its size is the sum of the components of the
// expression variables, taken in the same way as zgcpsc advances its offset. The two must stay in
// step.
void cp_alloc_cpcst(std::string_view vcstat, std::span<const int32_t> cvcncp, fstr errmes) {
  errmes.fill();
  auto& kc = kxcomp::st;
  if (kc.cpcst.allocated()) return;
  int64_t n = 0;
  for (int32_t i = 1; i <= kc.numcp; ++i) {
    // The variable number comes from the Auxiliary Table file.
    const int32_t v = kc.cpint(4, i);
    const int32_t c = cp_condensed(vcstat, v);
    // The order of these tests matters. cp_condensed gives 0 for a number out of range, so c < 1
    // ends the condition before status indexes the string with v.
    if (c < 1 || status(vcstat, v) != 'c' || static_cast<std::size_t>(c) > cvcncp.size())
      return interr(errmes, "E-Expression variable " + std::to_string(v) + " not condensed", zgcpsc_name);
    n += at1(cvcncp, c);
  }
  // The size is compared with the int32 maximum before allocation because dcpcst holds it in 32
  // bits.
  if (n > std::numeric_limits<int32_t>::max() || kc.cpcst.allocate(n, ' ') != 0) {
    vxaerr(5014, errmes);
    return (void)passup(errmes, zgcpsc_name);
  }
  kc.dcpcst = static_cast<int32_t>(n);
}

// Builds two strings with one letter per component of the condensed system. Readers here take 'n'
// in cpxnap as endogenous and 'y' in cpshap as shocked. cp_check_closure relies on these letters,
// and at "acc" zgcpsc turns the strings back into component lists.
void cp_closure_strings(int32_t numcvc, std::span<const int32_t> cvcncp, int32_t nctot, std::span<const int32_t> excmp,
                        std::span<const int32_t> exlst, std::span<const int32_t> shcomp, std::span<const int32_t> shlst,
                        fstr cpxnap, fstr cpshap, fstr errmes) {
  errmes.fill();
  ssltc('x', 'n', excmp, exlst, cvcncp, nctot, numcvc, cpxnap.len(), 1, cpxnap, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  ssltc('y', 'n', shcomp, shlst, cvcncp, nctot, numcvc, cpshap.len(), 1, cpshap, errmes);
  passup(errmes, zgcpsc_name);
}

namespace {

// The PRE and POST values of coefficient N.  A bound (BOUND) that is an
// ordinary coefficient has one set of values for both; the complementarity
// variable and expression always take their POST values from the updated
// (or extrapolated) values, and their levels values from zgcplv, which
// refuses a coefficient that holds no levels variable.
void gather(cp_action a, const cp_memories& m, int32_t n, int32_t rst, int32_t ust, std::span<const int32_t> list,
            int32_t nc, std::span<float> pre, std::span<float> post, std::string_view csdifmsg, bool bound,
            fstr errmes) {
  if (!in_range(n, m.csdif.size()))
    return interr(errmes, "E-Coefficient number " + std::to_string(n) + " out of range", zgcpsc_name);
  if (nc < 0 || static_cast<std::size_t>(nc) > pre.size() || static_cast<std::size_t>(nc) > post.size() ||
      (!list.empty() && static_cast<std::size_t>(nc) > list.size()))
    return interr(errmes, "E-NC " + std::to_string(nc) + " beyond the work vectors", zgcpsc_name);
  const int32_t d = at1(m.csdif, n);
  // A negative CSDIF is an error for a bound only. For the variable and the expression the number
  // is not tested here.
  if (bound && d < 0) return interr(errmes, csdifmsg, zgcpsc_name);
  // An empty list stands for the natural order 1 to nc; this is how the expression, whose own
  // arguments define the order, is passed.
  auto comp = [&](int32_t j) -> int64_t { return list.empty() ? j : at1(list, j); };
  // Copies from MEM, value k of the coefficient at START + k - 1.
  auto take = [&](std::span<const float> mem, int32_t start, std::span<float> out, std::string_view what) {
    for (int32_t j = 1; j <= nc; ++j) {
      // With start 11 and component 3 the value is read at position 13. The position is worked out
      // in 64 bits and checked against the memory before each read.
      const int64_t p = int64_t{start} + comp(j) - 1;
      if (p < 1 || p > static_cast<int64_t>(mem.size())) {
        interr(errmes, "E-Position " + std::to_string(p) + " beyond " + std::string(what), zgcpsc_name);
        return false;
      }
      at1(out, j) = at1(mem, p);
    }
    return true;
  };
  if (bound && d == 0) {
    if (!take(m.rcmem, rst, pre, "RCMEM")) return;
    // An ordinary coefficient does not change during the simulation step, so its values are read
    // once from RCMEM and used on both sides, whatever the action.
    std::copy_n(pre.begin(), nc, post.begin());
    return;
  }
  // For these three actions the values before come from the levels in VCLEV. For end_step and
  // rep_states they come from RCMEM, where one::copies has put current values for just those two
  // actions unless the memories are used in place.
  if (a == cp_action::acc || a == cp_action::end_subint || a == cp_action::end) {
    zgcplv(n, list.empty() ? 0 : 1, nc, 0, m.vclev, nc, pre, 0, 0, m.csdif, 0, m.nv, m.vcstat, m.ncomp, m.vccoef, 0,
           list, errmes);
    if (passup(errmes, zgcpsc_name)) return;
  } else if (!take(m.rcmem, rst, pre, "RCMEM")) {
    return;
  }
  // No branch applies to rep_states, so post is left as it was, and one::run does not pass it on.
  // The result of take can be ignored here because nothing follows and errmes carries a failure to
  // the caller.
  if (a == cp_action::acc || a == cp_action::end_step)
    take(m.ucmem, ust, post, "UCMEM");
  else if (a == cp_action::end_subint || a == cp_action::end)
    take(m.ucmemextrap, ust, post, "UCMEMEXTRAP");
}

}  // namespace

// Entry for callers outside this unit. It applies the rules for bounds: CSDIF below 0 is refused
// with csdifmsg, and CSDIF 0 gives equal pre and post values.
void cp_values(cp_action a, const cp_memories& m, int32_t n, int32_t rst, int32_t ust, std::span<const int32_t> list,
               int32_t nc, std::span<float> pre, std::span<float> post, std::string_view csdifmsg, fstr errmes) {
  errmes.fill();
  gather(a, m, n, rst, ust, list, nc, pre, post, csdifmsg, true, errmes);
}

// Prints the heading that belongs to the action, if it has one. hdrdone becomes 1 only when the
// subinterval heading was printed, which takes more than one subinterval or automatic accuracy,
// and zgcps1 receives it for each complementarity. The whole-simulation heading leaves it at 0.
void cp_headers(cp_action a, int32_t nsubint, int32_t autoacc, int32_t& hdrdone, fstr errmes) {
  errmes.fill();
  hdrdone = 0;
  if (a == cp_action::end_subint) {
    if (nsubint > 1 || autoacc != 0) {
      vxto1("\\n Summary of state changes after accurate\\n%s:\\n", "   run for this subinterval", 0, errmes);
      if (passup(errmes, zgcpsc_name)) return;
      hdrdone = 1;
    }
  } else if (a == cp_action::end) {
    vxto("\\n Summary of state changes over whole simulation:\\n", errmes);
    passup(errmes, zgcpsc_name);
  } else if (a == cp_action::rep_states) {
    vxto2c("\\n In order to analyse this singularity problem, you may need", "\\n  to know the effective closure.", " ",
           " ", errmes);
    if (passup(errmes, zgcpsc_name)) return;
    vxto2c(" Because complementarity state changes affect this, below",
           "\\n  we list the pre-step states for all complementarities.\\n", " ", " ", errmes);
    passup(errmes, zgcpsc_name);
  }
}

void cp_rep_states_end(fstr errmes) {
  errmes.fill();
  vxto2c("\\n End of pre-step state information which you may need",
         "\\n  in order to analyse this singularity problem.", " ", " ", errmes);
  if (passup(errmes, zgcpsc_name)) return;
  vxto("\\n ** Earlier fatal error because LHS matrix is singular.", errmes);
  if (passup(errmes, zgcpsc_name)) return;
  vxto2c(" Search the LOG file from the top looking for \"singular\" in",
         "\\n  order to find the start of this very %t. **\\n", "long error message", " ", errmes);
  passup(errmes, zgcpsc_name);
}

// Number 7 gives "C007" and 42 gives "C042"; 1000 gives "C***". Names are thus four characters
// long but distinct only up to 999, which is why one::write_slc stops at cp_max_slc.
std::string cp_header(int32_t i) {
  std::string h = std::to_string(i);
  if (h.size() < 3) h.insert(0, 3 - h.size(), '0');
  if (i < 0 || i > 999) h = "***";  // what an I3.3 edit writes for a number it cannot hold
  return "C" + h;
}

std::string cp_coefname(std::string_view name) { return part(name, 1, 12); }

std::string cp_longname(std::string_view name) {
  std::string l = "Complementarity " + part(name, 1, 20);
  l.resize(70, ' ');
  return l;
}

// Labels of the last dimension of the SLC array, in the order in which the values must lie. There
// are 6 of them plus 2 for each bound, so 8 with one bound and 10 with both. The debug switch
// changes the order, not the count: it puts all the PRE entries ahead of the POST ones.
std::vector<std::string> cp_cpinfo(bool lower, bool upper, bool debug181) {
  std::vector<std::string> e;
  if (debug181) {
    e = {"VAR-PRE", "EXP-PRE"};
    if (lower) e.emplace_back("LB-PRE");
    if (upper) e.emplace_back("UB-PRE");
    e.emplace_back("STATE-PRE");
    e.emplace_back("VAR-POST");
    e.emplace_back("EXP-POST");
    if (lower) e.emplace_back("LB-POST");
    if (upper) e.emplace_back("UB-POST");
    e.emplace_back("STATE-POST");
  } else {
    e = {"STATE-PRE", "STATE-POST", "VAR-PRE", "VAR-POST", "EXP-PRE", "EXP-POST"};
    if (lower) {
      e.emplace_back("LB-PRE");
      e.emplace_back("LB-POST");
    }
    if (upper) {
      e.emplace_back("UB-PRE");
      e.emplace_back("UB-POST");
    }
  }
  // Padded to 12 to match the width of the element names they are stored among.
  for (auto& s : e) s.resize(12, ' ');
  return e;
}

// Writes the values of one complementarity as an array over its sets, with one further dimension
// named $CPINFO for the labels from cp_cpinfo. The array has at most 7 dimensions, so the sets may
// take up no more than 6.
void cp_write_slc(int32_t unit, int32_t i, std::string_view name, const cp_sets& s, bool lower, bool upper,
                  bool debug181, std::span<const float> values, fstr errmes) {
  errmes.fill();
  if (s.narg > 6) return interr(errmes, "E-ACDIM=7 so cannot write CPINFO to SLC file", zgcpsc_name);
  if (s.narg < 0 || static_cast<std::size_t>(s.narg) > s.sets.size())
    return interr(errmes, "E-NARG " + std::to_string(s.narg) + " beyond the sets given", zgcpsc_name);
  const auto info = cp_cpinfo(lower, upper, debug181);
  const auto ninfo = static_cast<int32_t>(info.size());
  // The room of the element names: the elements of all the sets plus 10.
  int64_t room = 10;
  for (int32_t k = 1; k <= s.narg; ++k) {
    const int32_t st = at1(s.sets, k);
    // Checks each set against every table that the second loop indexes without testing, so this
    // pass has to finish first.
    if (!in_range(st, s.ssz.size()) || st > s.stnm->size() || st > s.stelst->size() || !in_range(st, s.elad.size()))
      return interr(errmes, "E-Set number " + std::to_string(st) + " out of range", zgcpsc_name);
    room += std::max(at1(s.ssz, st), 0);
  }
  TextArr setname(7, 12), status(7, 1), names(room, 12);
  std::vector<int32_t> argint(7, 0), elpos(7, 1);
  ha::dims7 ext(1);
  int64_t nel = 0;
  auto put = [&](std::string_view e) {
    if (nel + 1 > room) {
      interr(errmes, "E-Element names beyond their room " + std::to_string(room), zgcpsc_name);
      return false;
    }
    names(++nel).set(e);
    return true;
  };
  int64_t nc = 1;
  for (int32_t k = 1; k <= s.narg; ++k) {
    const int32_t st = at1(s.sets, k);
    const int32_t n = std::max(at1(s.ssz, st), 0);
    setname(k).set((*s.stnm)(st));
    status(k).set((*s.stelst)(st));
    argint[static_cast<std::size_t>(k - 1)] = st;
    ext(k) = n;
    nc *= n;
    // Records where the names of this dimension start. Sets of 3 and 2 named elements start at 1
    // and 4, and the labels follow at 6. A set whose status does not begin with "k" adds no names,
    // so the next dimension starts at the same place.
    elpos[static_cast<std::size_t>(k - 1)] = static_cast<int32_t>(nel + 1);
    if ((*s.stelst)(st).substr(0, 1) == "k") {
      const int32_t a = at1(s.elad, st);
      for (int32_t j = 0; j < n; ++j) {
        if (a + j < 1 || a + j > s.stel->size())
          return interr(errmes, "E-Element address " + std::to_string(a + j) + " out of range", zgcpsc_name);
        if (!put((*s.stel)(a + j))) return;
      }
    }
  }
  // The labels take the dimension directly after the last set; for a complementarity without sets
  // that is dimension 1.
  const int32_t last = s.narg + 1;
  setname(last).set("$CPINFO");
  status(last).set("k");
  ext(last) = ninfo;
  elpos[static_cast<std::size_t>(last - 1)] = static_cast<int32_t>(nel + 1);
  for (const auto& e : info)
    if (!put(e)) return;
  // An empty set makes nc 0, and then no values are required. The check protects the write below
  // from reading beyond values.
  if (static_cast<int64_t>(values.size()) < nc * ninfo)
    return interr(errmes, "E-SLC values fewer than " + std::to_string(nc * ninfo), zgcpsc_name);
  ha::dims7 ld(1);
  // A dimension of an empty set has extent 0 but still gets a leading size of 1.
  for (int32_t k = 1; k <= 7; ++k) ld(k) = std::max(ext(k), 1);
  const std::string coefname = cp_coefname(name);
  // The record holds pointers and spans to setname, status, names, argint and elpos, so these
  // locals must stay alive and unresized until put7re has returned.
  ha::setinfo si;
  si.dimflag = 1;
  si.acdim = last;
  si.coefname = coefname;
  si.eltflag = 1;
  si.stname = &setname;
  si.stelst = &status;
  si.argint = std::span<const int32_t>(argint.data(), 7);
  si.elad = std::span<const int32_t>(elpos.data(), 7);
  si.mmel = static_cast<int32_t>(room);
  si.stel = &names;
  put7re(unit, cp_header(i), values, ld, ha::dims7(1), ext, 1, si, cp_longname(name), 0, errmes);
  passup(errmes, zgcpsc_name);
}

// Multiplies set sizes and returns -1 when the product passes the limit. Sizes 3, 0 and 4 give 0
// plain and 12 padded; no sets at all give 1, a single value. The padded form keeps work arrays
// non-empty when a set is empty.
int64_t cp_size(std::span<const int32_t> sizes, bool padded) {
  // The largest work array is 10 values per padded component.
  constexpr int64_t limit = std::numeric_limits<int32_t>::max() / 10;
  int64_t n = 1;
  for (const int32_t s : sizes) {
    const int64_t f = padded ? std::max<int64_t>(s, 1) : std::max<int64_t>(s, 0);
    n *= f;
    // Tested after each factor, so n is at most 214748364 before the next multiplication and the
    // 64-bit product cannot overflow.
    if (n > limit) return -1;
  }
  return n;
}

// Decides what problems found by the complementarities lead to. Automatic accuracy comes first: it
// clears subintok and returns without error, leaving the caller to act on it. Otherwise statefatal
// chooses between an "E-" error and an "W-" warning, with texts that depend on whether this was
// the accurate run.
void cp_verdict(int32_t anyproblem, int32_t accurate, int32_t autoacc, int32_t& subintok, int32_t keepsln,
                fstr errmes) {
  errmes.fill();
  if (anyproblem == 0) return;
  if (autoacc != 0) {
    // subintok is only ever lowered here. It keeps the caller's value when no problem was found or
    // automatic accuracy is off.
    subintok = 0;
    vxto1("\\n [Because of errors reported earlier, %t.]\\n", "will reduce subinterval length", 0, errmes);
    passup(errmes, zgcpsc_name);
    return;
  }
  int32_t one = 1;
  if (accurate != 0) {
    if (cplog6::st.statefatal() != 0) {
      vxto1("\\n \\%\\% Stopping because of errors reported earlier\\n%t.",
            "    with the accurate complementarity simulation", 0, errmes);
      if (passup(errmes, zgcpsc_name)) return;
      // keepsln affects the wording only; the simulation stops either way.
      if (keepsln != 0) {
        vxto("\\n  [Keeping Solution file to help you anlayse the problem.]", errmes);
        if (passup(errmes, zgcpsc_name)) return;
      }
      return fail(errmes, "E-Problem with accurate simulation", zgcpsc_name);
    }
    vxto1("\\n \\%\\%WARNING. Not stopping despite errors noted earlier\\n%t.",
          "    with the accurate complementarity simulation", 0, errmes);
    if (passup(errmes, zgcpsc_name)) return;
    vxwrn("in", one);
    // Set last, after the messages have used errmes. passup lets a "W-" text through, so zgcpsc
    // carries on and returns it to its own caller.
    errmes.set("W-Problem with accurate simulation");
    return;
  }
  const std::string stmt = "\"complementarity do_approx_run = no ;\"";
  const std::string rerun = "from your Command file and then rerun the simulation.";
  if (cplog6::st.statefatal() != 0) {
    vxto("\\n \\%\\% Stopping because of state changes reported earlier.", errmes);
    if (passup(errmes, zgcpsc_name)) return;
    vxto2c("\\n \\%\\% You should remove the statement\\n   %t\\n    %t", "\\x", stmt, rerun, errmes);
    if (passup(errmes, zgcpsc_name)) return;
    return fail(errmes, "E-Need to do approx and accurate runs", zgcpsc_name);
  }
  vxto("\\n\\%\\%WARNING Not stopping despite state changes noted earlier", errmes);
  if (passup(errmes, zgcpsc_name)) return;
  vxto2c("\\n \\%\\% Maybe you should remove the statement\\n   %t\\n    %t", "\\x", stmt, rerun, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  vxwrn("in", one);
  errmes.set("W-Need to do approx and accurate runs");
}

// Ends the SLC file by keeping or deleting it, as deleteslc says. The complete flag is raised only
// after the kept file has closed without error, and the open flag is cleared even if no file was
// open. A failed close returns early and leaves both flags as they were.
void cp_close_slc(int32_t slcopen, fstr errmes) {
  errmes.fill();
  if (slcopen != 0) {
    const int32_t unit = zgslc1::st.unit();
    if (zgslc2::st.deleteslc() == 0) {
      vxfnrp("SLC file", unit, errmes);
      if (passup(errmes, zgcpsc_name)) return;
      clnwhf(unit, "keep", errmes);
      if (passup(errmes, zgcpsc_name)) return;
      zgslc1::st.complete() = 1;
    } else {
      vxto("Closing and deleting new SLC file", errmes);
      if (passup(errmes, zgcpsc_name)) return;
      clseq(unit, "delete", errmes);
      if (passup(errmes, zgcpsc_name)) return;
    }
  }
  zgslc1::st.open() = 0;
}

// Replaces the shock values on the work file in place: it rewinds, moves to the SHCI header and
// writes from there. The whole length of shock is given as the array size, while values 1 to
// tshock are the ones written. maxrec is the record limit zgcpsc obtained through vxbnf1.
void cp_write_shci(int32_t swku, std::span<const float> shock, int32_t tshock, int32_t maxrec, fstr errmes) {
  errmes.fill();
  if (tshock < 0 || static_cast<std::size_t>(tshock) > shock.size())
    return interr(errmes, "E-Shock count " + std::to_string(tshock) + " beyond the shock values", zgcpsc_name);
  // The rewind comes first so that the search for SHCI starts at the beginning of the file,
  // wherever earlier work left it.
  vxrew(swku, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  ftext lead(4);
  posfil(swku, "SHCI", lead, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  wr1r1b(swku, static_cast<int32_t>(shock.size()), shock, 1, tshock, maxrec, "    ", errmes);
  passup(errmes, zgcpsc_name);
}

}  // namespace vx

namespace {

using vx::at1;
using vx::cp_action;
using vx::fstr;
using vx::interr;
using vx::passup;

// The last complementarity whose SLC record has a header name of its own.
constexpr int32_t cp_max_slc = 999;

// The canonical word of an action, as zgcps1 reads it.
std::string_view word(cp_action a) {
  switch (a) {
    case cp_action::acc:
      return "acc";
    case cp_action::end_step:
      return "end-step";
    case cp_action::end_subint:
      return "end-subint";
    case cp_action::end:
      return "end";
    // Stands for rep_states. The value none does not get this far, because zgcpsc returns an error
    // for it before any complementarity is run.
    default:
      return "rep-states";
  }
}

// Reports lack of memory and returns false so that bool routines can write it directly in their
// return statement. It also serves for sizes that cp_size rejects.
bool insufficient(fstr errmes) {
  vxaerr(5014, errmes);
  passup(errmes, zgcpsc_name);
  return false;
}

// A work array of N values; false (with "E-Insufficient memory") when it
// cannot be had.
bool take(vx::Arr1<float>& a, int64_t n, fstr errmes) {
  if (a.allocate(n, 0.0f) != 0) return insufficient(errmes);
  return true;
}

// One complementarity: I of the kxcomp tables.
class one {
 public:
  // Lives for one turn of the loop in zgcpsc. The references let results outlast it: problem and
  // warning gather over all complementarities, and list is one buffer that each object overwrites.
  // The referenced objects must therefore outlive this one.
  one(cp_action a, const vx::cp_run& r, vx::cp_tables& t, vx::cp_system& s, int32_t i, int32_t hdrdone, int32_t cpoff,
      vx::Arr1<int32_t>& list, int32_t& problem, std::string& warning, fstr errmes)
      : a_(a),
        r_(r),
        t_(t),
        s_(s),
        i_(i),
        hdrdone_(hdrdone),
        cpoff_(cpoff),
        list_(list),
        problem_(problem),
        warning_(warning),
        errmes_(errmes) {}
  // Does the work; false after an error.  EXPC, the condensed expression
  // variable, tells the caller how far CPCST moves on.
  bool run(int32_t& expc);

 private:
  bool coef_number(int32_t n, int32_t row);
  int32_t arg_set(int32_t n, int32_t k) const { return at1(t_.csstn, int64_t{at1(t_.csstnp, n)} + k - 1); }
  bool size_of(int32_t n, int64_t& size);
  bool components(int32_t n, std::string_view what, int32_t offset, int32_t& count);
  bool copies(int32_t cx, int32_t ce, int64_t sx, int64_t se, int64_t slb, int64_t sub, int32_t pos[4][2]);
  bool prepare();
  bool argument_sets(int64_t& npad);
  bool write_slc(const vx::Arr1<float>& slc, int64_t ninfo);

  cp_action a_;
  const vx::cp_run& r_;
  vx::cp_tables& t_;
  vx::cp_system& s_;
  int32_t i_, hdrdone_, cpoff_;
  vx::Arr1<int32_t>& list_;
  int32_t& problem_;
  std::string& warning_;
  fstr errmes_;
  vx::cp_bounds b_;
  // narg_, sets_ and nc_ are filled by argument_sets, and components depends on them, so run must
  // call the two in that order.
  int32_t narg_ = 0;
  std::vector<int32_t> sets_;
  int64_t nc_ = 0;
  // From the complementarity's row of the tables: its name and the
  // coefficients of its variable and expression.
  std::string name_;
  int32_t cx_ = 0, ce_ = 0;
};

// ROW serves the message only, naming the CPINT entry that held the number: 1 for the variable, 2
// for the expression, 5 and 6 for the bounds.
bool one::coef_number(int32_t n, int32_t row) {
  // Coefficient numbers come from the Auxiliary Table file: checked before
  // they index the tables.
  if (n >= 1 && n <= t_.numcs && in_range(n, t_.csnind.size()) && in_range(n, t_.csstnp.size()) &&
      in_range(n, t_.csdif.size()) && n <= t_.csnam->size())
    return true;
  interr(errmes_, "E-CPINT(" + std::to_string(row) + ") coefficient number " + std::to_string(n) + " out of range",
         zgcpsc_name);
  return false;
}

// The number of values of coefficient N: the product of its argument sizes.
bool one::size_of(int32_t n, int64_t& size) {
  // A coefficient without arguments leaves the list empty and so has size 1. A position outside
  // CSSTN is turned into set number 0, which the range test then reports.
  std::vector<int32_t> sizes;
  for (int32_t k = 1; k <= at1(t_.csnind, n); ++k) {
    const int64_t p = int64_t{at1(t_.csstnp, n)} + k - 1;
    const int32_t st = p >= 1 && p <= static_cast<int64_t>(t_.csstn.size()) ? at1(t_.csstn, p) : 0;
    if (st < 1 || st > t_.ssz->size()) {
      interr(errmes_, "E-Argument set " + std::to_string(st) + " of coefficient " + std::to_string(n) + " out of range",
             zgcpsc_name);
      return false;
    }
    sizes.push_back((*t_.ssz)(st));
  }
  size = vx::cp_size(sizes, false);
  if (size < 0) return insufficient(errmes_);
  return true;
}

// The components of coefficient N over the complementarity's sets, into the
// component list from OFFSET + 1 on; WHAT names it in the element-order
// report.
bool one::components(int32_t n, std::string_view what, int32_t offset, int32_t& count) {
  // Finds, for each component of the complementarity, the matching component number of coefficient
  // N, so that entry j of the list pairs with component j of the expression. The count must equal
  // nc_, and the elements must come in the same order; otherwise it returns false with an error
  // set.
  vx::TextArr argtxt(std::max(narg_, 1), 12);
  int32_t found = 0, sorted = 0;
  count = 0;
  const std::span<int32_t> list(list_.data(), static_cast<std::size_t>(list_.size()));
  clcmpa((*t_.csnam)(n), narg_, sets_, argtxt, *t_.stnm, *t_.ssz, *t_.sttp, *t_.elad, t_.numcs, *t_.csnam, t_.csnind,
         t_.csstn, *t_.stel, t_.numss, *t_.ssltsn, *t_.ssbgsn, *t_.ssios, *t_.ssmpst, t_.ssmpused, *t_.ssmp, t_.mmcomp,
         "MMCOMP", offset, list, count, 0, *t_.csnam, found, sorted, errmes_);
  if (passup(errmes_, zgcpsc_name)) return false;
  if (count != nc_) {
    interr(errmes_, "E-NCOMP/ESIZE problem", zgcpsc_name);
    return false;
  }
  if (found == 0) {
    interr(errmes_, "E-ARGOK problem", zgcpsc_name);
    return false;
  }
  if (sorted == 0) {
    vx::cp_element_order(b_.name, what, (*t_.csnam)(n), narg_, errmes_);
    return false;
  }
  return true;
}

// The copies into RCMEM and UCMEM, from position 1 on and each after the
// other: X, E, the lower and the upper bound coefficient (sizes SX, SE,
// SLB, SUB; 0 for a bound that is no coefficient).  POS gets each one's
// start in RCMEM and in UCMEM.
bool one::copies(int32_t cx, int32_t ce, int64_t sx, int64_t se, int64_t slb, int64_t sub, int32_t pos[4][2]) {
  // Entries 0 and 1 are the variable and expression, 2 and 3 the bounds. The loops rely on this
  // order when they test k >= 2.
  const int32_t coef[4] = {cx, ce, b_.lbcoef, b_.ubcoef};
  const int64_t size[4] = {sx, se, slb, sub};
  // With memories used in place nothing is copied: the positions are the coefficient's own starts
  // in RCMEM and UCMEM.
  if (cinril::st.inplace() != 0) {
    for (int k = 0; k < 4; ++k) {
      if (size[k] == 0 && k >= 2) continue;
      const int32_t n = coef[k];
      if (!in_range(n, t_.csrcst.size()) || !in_range(n, t_.csucst.size())) {
        interr(errmes_, "E-Coefficient " + std::to_string(n) + " has no start in RCMEM or UCMEM", zgcpsc_name);
        return false;
      }
      pos[k][0] = at1(t_.csrcst, n);
      pos[k][1] = at1(t_.csucst, n);
    }
    return true;
  }
  // Each size is at most 214748364, so four of them stay below the 32-bit limit and the positions
  // cast further down fit.
  const int64_t total = sx + se + slb + sub;
  const int64_t rroom = std::min<int64_t>(t_.drcmem, static_cast<int64_t>(t_.rcmem.size()));
  const int64_t uroom = std::min<int64_t>(t_.ducmem, static_cast<int64_t>(t_.ucmem.size()));
  if (total > rroom) {
    interr(errmes_, "E-DRCMEM too small", zgcpsc_name);
    return false;
  }
  if (total > uroom) {
    interr(errmes_, "E-DUCMEM too small", zgcpsc_name);
    return false;
  }
  // Decides which memories need the variable and expression, and must agree with gather. Current
  // values are read from RCMEM only at end_step and rep_states, updated ones from UCMEM only at
  // acc and end_step.
  const bool cur_xe = a_ == cp_action::end_step || a_ == cp_action::rep_states;
  const bool upd = a_ == cp_action::acc || a_ == cp_action::end_step;
  int64_t at = 1;
  for (int k = 0; k < 4; ++k) {
    if (size[k] == 0 && k >= 2) continue;
    const int32_t n = coef[k];
    const auto p = static_cast<int32_t>(at);
    // One start serves both memories. With sizes 6, 6 and 4 the starts are 1, 7 and 13, whether or
    // not a coefficient is copied into both.
    pos[k][0] = pos[k][1] = p;
    if (k >= 2 || cur_xe) {
      zgctri(0, 0, n, t_.drcmem, t_.rcmem, p, 0, 0, 0, errmes_);
      if (passup(errmes_, zgcpsc_name)) return false;
    }
    // A bound that is an ordinary coefficient has no updated values to fetch; gather reuses its
    // RCMEM values.
    if (upd && (k < 2 || at1(t_.csdif, n) > 0)) {
      zgutv(0, 0, n, t_.ducmem, t_.ucmem, p, errmes_);
      if (passup(errmes_, zgcpsc_name)) return false;
    }
    at += size[k];
  }
  return true;
}

// The complementarity's row of the tables, its bounds and its
// coefficients, checked.
bool one::prepare() {
  auto& kc = kxcomp::st;
  // Rows up to 11 of CPINT are read below and by run, so that many must exist before any is
  // touched.
  if (kc.cpint.size1() < 11 || i_ > kc.cpint.size2() || i_ > kc.cpchar.size() || i_ > kc.cpeactol.size() ||
      i_ > kc.cpbactol.size()) {
    interr(errmes_, "E-Complementarity " + std::to_string(i_) + " beyond the tables", zgcpsc_name);
    return false;
  }
  const std::string cpchar((kc.cpchar)(i_));
  name_ = part(cpchar, 4, 23);
  // The progress line is limited to these actions; end_step and rep_states go without it.
  if (a_ == cp_action::acc || a_ == cp_action::end_subint || a_ == cp_action::end) {
    vxto1(" [Processing complementarity %t.]", vx::rtrim(name_), 0, errmes_);
    if (passup(errmes_, zgcpsc_name)) return false;
  }
  cx_ = kc.cpint(1, i_);
  ce_ = kc.cpint(2, i_);
  b_ = vx::cp_read_bounds(cpchar, kc.cpint(5, i_), kc.cpint(6, i_), t_.csdif, t_.numcs, t_.vcstat, errmes_);
  if (passup(errmes_, zgcpsc_name)) return false;
  // read_bound checked the number against CSDIF only. The coefficient's arguments and name are
  // looked up later, so the remaining tables have to be checked as well.
  if (b_.lbcoef > 0 && !coef_number(b_.lbcoef, 5)) return false;
  if (b_.ubcoef > 0 && !coef_number(b_.ubcoef, 6)) return false;
  // The variables it names: its own, the expression's, the dummy and the
  // differences of its bounds.
  const int32_t var = kc.cpint(3, i_), exp = kc.cpint(4, i_), dum = kc.cpint(7, i_);
  const int32_t lbdiff = kc.cpint(9, i_), ubdiff = kc.cpint(11, i_);
  vx::cp_check_condensed(var, exp, dum, b_, lbdiff, ubdiff, t_.vcstat, errmes_);
  if (passup(errmes_, zgcpsc_name)) return false;
  return coef_number(cx_, 1) && coef_number(ce_, 2);
}

// The complementarity's sets are the arguments of the expression's
// coefficient: their number of components and the padded size NPAD.
bool one::argument_sets(int64_t& npad) {
  narg_ = at1(t_.csnind, ce_);
  // The variable is paired with the expression argument by argument, so both must have the same
  // number.
  if (at1(t_.csnind, cx_) != narg_) {
    interr(errmes_, "E-ADCIM problem", zgcpsc_name);
    return false;
  }
  sets_.clear();
  std::vector<int32_t> sizes;
  for (int32_t k = 1; k <= narg_; ++k) {
    const int64_t p = int64_t{at1(t_.csstnp, ce_)} + k - 1;
    const int32_t st = p >= 1 && p <= static_cast<int64_t>(t_.csstn.size()) ? at1(t_.csstn, p) : 0;
    if (st < 1 || st > t_.ssz->size()) {
      interr(errmes_,
             "E-Argument set " + std::to_string(st) + " of coefficient " + std::to_string(ce_) + " out of range",
             zgcpsc_name);
      return false;
    }
    sets_.push_back(st);
    sizes.push_back((*t_.ssz)(st));
  }
  // nc_ is the true number of components and npad the room kept for them. Sets of 0 and 5 elements
  // give nc_ 0 and npad 5.
  nc_ = vx::cp_size(sizes, false);
  npad = vx::cp_size(sizes, true);
  if (nc_ < 0 || npad < 0) return insufficient(errmes_);
  return true;
}

// At "end": the SLC values of the complementarity on the SLC file.
bool one::write_slc(const vx::Arr1<float>& slc, int64_t ninfo) {
  if (narg_ > 6) {
    interr(errmes_, "E-ACDIM=7 so cannot write CPINFO to SLC file", zgcpsc_name);
    return false;
  }
  // Header names hold three digits: beyond 999 they would all be "C***",
  // and a reader would find only the first of them.
  if (r_.slcopen == 0 || i_ > cp_max_slc) return true;
  const std::span<const int32_t> ssz(t_.ssz->data(), static_cast<std::size_t>(t_.ssz->size()));
  const std::span<const int32_t> elad(t_.elad->data(), static_cast<std::size_t>(t_.elad->size()));
  const vx::cp_sets cs{narg_, sets_, t_.stnm, ssz, t_.stelst, elad, t_.stel};
  vx::cp_write_slc(zgslc1::st.unit(), i_, name_, cs, b_.lower, b_.upper, zgdebg::st.debg(181) != 0,
                   std::span<const float>(slc.data(), static_cast<std::size_t>(ninfo * nc_)), errmes_);
  return !passup(errmes_, zgcpsc_name);
}

// Takes the row through its stages: check it, size it, place the values, gather them, call zgcps1
// and, at "end", write the SLC record. Each stage relies on checks made by the earlier ones, so
// they cannot be reordered freely.
bool one::run(int32_t& expc) {
  auto& kc = kxcomp::st;
  if (!prepare()) return false;
  int64_t npad = 0;
  if (!argument_sets(npad)) return false;
  int64_t sx = 0, se = 0, slb = 0, sub = 0;
  if (!size_of(cx_, sx) || !size_of(ce_, se)) return false;
  // A size stays 0 for a bound that is missing or a plain number, and copies then gives it no
  // room.
  if (b_.lower && b_.lbkind == 'a' && !size_of(b_.lbcoef, slb)) return false;
  if (b_.upper && b_.ubkind == 'a' && !size_of(b_.ubcoef, sub)) return false;
  const auto nc = static_cast<int32_t>(nc_);

  const int32_t varc = vx::cp_condensed(t_.vcstat, kc.cpint(3, i_));
  expc = vx::cp_condensed(t_.vcstat, kc.cpint(4, i_));
  const int32_t dumc = vx::cp_condensed(t_.vcstat, kc.cpint(7, i_));
  auto diffc = [&](int32_t v) { return vx::cp_condensed(t_.vcstat, v); };

  // The work array: eight vectors of the padded size; the SLC values at
  // "end" (8, or 10 with both bounds, per padded component).
  vx::Arr1<float> work, slc;
  const int64_t ninfo = b_.lower && b_.upper ? 10 : 8;
  if (!take(work, 8 * npad, errmes_)) return false;
  if (!take(slc, a_ == cp_action::end ? ninfo * npad : 1, errmes_)) return false;
  // K counts from 1: with npad 12, vector 3 covers values 24 to 35 of work, counted from 0.
  auto vec = [&](int k) { return std::span<float>(work.data() + (k - 1) * npad, static_cast<std::size_t>(npad)); };
  const auto varpre = vec(1), varpost = vec(2), exppre = vec(3), exppost = vec(4), lbpre = vec(5), lbpost = vec(6),
             ubpre = vec(7), ubpost = vec(8);

  int32_t pos[4][2] = {};
  if (!copies(cx_, ce_, sx, se, slb, sub, pos)) return false;
  vx::cp_memories m;
  m.rcmem = t_.rcmem;
  m.ucmem = t_.ucmem;
  m.ucmemextrap = t_.ucmemextrap;
  m.vclev = t_.vclev;
  m.csdif = t_.csdif;
  // zgcplv walks variables 1 to nv, here every variable that has a status letter.
  m.nv = static_cast<int32_t>(t_.vcstat.size());
  m.vcstat = t_.vcstat;
  m.ncomp = t_.ncomp;
  m.vccoef = t_.vccoef;
  // The updated values are read where they were copied; the extrapolated
  // ones where the coefficient keeps them.
  const bool extrap = a_ == cp_action::end_subint || a_ == cp_action::end;
  // At rep_states this position is handed on too, but gather does not read updated values for that
  // action.
  auto ust = [&](int k, int32_t n) {
    if (!extrap) return pos[k][1];
    return in_range(n, t_.csucst.size()) ? at1(t_.csucst, n) : 0;
  };
  auto list_of = [&](int32_t count) { return std::span<const int32_t>(list_.data(), static_cast<std::size_t>(count)); };

  int32_t count = 0;
  if (b_.lower && b_.lbkind == 'a') {
    // Each call of components overwrites the shared list from its start, so the bound's values are
    // gathered at once, before the next call.
    if (!components(b_.lbcoef, "Lower Bound", 0, count)) return false;
    vx::gather(a_, m, b_.lbcoef, pos[2][0], ust(2, b_.lbcoef), list_of(count), nc, lbpre, lbpost,
               "E-Unexpected CSDIF for lower bound", true, errmes_);
    if (passup(errmes_, zgcpsc_name)) return false;
  }
  if (b_.upper && b_.ubkind == 'a') {
    if (!components(b_.ubcoef, "Upper Bound", 0, count)) return false;
    vx::gather(a_, m, b_.ubcoef, pos[3][0], ust(3, b_.ubcoef), list_of(count), nc, ubpre, ubpost,
               "E-Unexpected CSDIF for upper bound", true, errmes_);
    if (passup(errmes_, zgcpsc_name)) return false;
  }
  // The variable comes after both bounds because xlist is a view of the shared list and is needed
  // again by the closure check and by zgcps1. Another call of components after this point would
  // change it under them.
  if (!components(cx_, "Variable", 0, count)) return false;
  const auto xlist = list_of(count);
  vx::gather(a_, m, cx_, pos[0][0], ust(0, cx_), xlist, nc, varpre, varpost, "E-Unexpected CSDIF", false, errmes_);
  if (passup(errmes_, zgcpsc_name)) return false;
  vx::gather(a_, m, ce_, pos[1][0], ust(1, ce_), {}, nc, exppre, exppost, "E-Unexpected CSDIF", false, errmes_);
  if (passup(errmes_, zgcpsc_name)) return false;

  // Gives the number of components in front of a condensed variable, or 0 if there is no entry for
  // it.
  auto cvc = [&](int32_t c) -> int32_t { return in_range(c, s_.offset.size()) ? at1(s_.offset, c) : 0; };
  auto cvname = [&](int32_t c) -> std::string {
    return s_.names != nullptr && c >= 1 && c <= s_.names->size() ? std::string((*s_.names)(c)) : std::string();
  };
  // Made only at the first step, when zgcpsc has just rebuilt cpxnap and cpshap from the component
  // lists.
  if (a_ == cp_action::end_step && r_.step == 1) {
    vx::cp_check_closure(name_, cvname(varc), cvname(expc), cvname(dumc), xlist, nc, cvc(varc), cvc(expc), cvc(dumc),
                         s_.cpxnap.str(), s_.cpshap.str(), errmes_);
    if (passup(errmes_, zgcpsc_name)) return false;
  }

  vx::cp_one c;
  c.action = word(a_);
  c.name = name_;
  c.i = i_;
  c.numcp = kc.numcp;
  c.bound = b_.bound;
  c.lbkind = b_.lbkind;
  c.ubkind = b_.ubkind;
  // The second entry says whether the bound has a variable. The numbers of the bound variable and
  // its difference variable mean something only when it is 1.
  c.lb = {b_.lbvalue, b_.lbvar > 0 ? 1 : 0, b_.lbvarc, b_.lbvar > 0 ? diffc(kc.cpint(9, i_)) : 0};
  c.ub = {b_.ubvalue, b_.ubvar > 0 ? 1 : 0, b_.ubvarc, b_.ubvar > 0 ? diffc(kc.cpint(11, i_)) : 0};
  c.nc = nc;
  c.varpre = varpre;
  c.exppre = exppre;
  const bool post = a_ != cp_action::rep_states;
  // The post spans stay unset at rep_states, since gather produced nothing for them and the work
  // vectors hold only zeros.
  if (post) {
    c.varpost = varpost;
    c.exppost = exppost;
  }
  if (b_.lower && b_.lbkind == 'a') {
    c.lbpre = lbpre;
    if (post) c.lbpost = lbpost;
  }
  if (b_.upper && b_.ubkind == 'a') {
    c.ubpre = ubpre;
    if (post) c.ubpost = ubpost;
  }
  c.varc = varc;
  c.expc = expc;
  c.dumc = dumc;
  const std::string coefname((*t_.csnam)(cx_));
  c.coefname = coefname;
  c.target = 0.0f;
  // Place of this complementarity's states in the shared store, given as the number of components
  // taken by the earlier ones.
  c.offset = cpoff_;
  c.step = r_.step;
  c.list = xlist;
  c.slc = std::span<float>(slc.data(), static_cast<std::size_t>(slc.size()));
  c.hdrdone = hdrdone_;
  c.statesfree = r_.statesfree;
  c.eactol = kc.cpeactol(i_);
  c.bactol = kc.cpbactol(i_);
  zgcps1(c, s_, problem_, errmes_);
  if (passup(errmes_, zgcpsc_name)) return false;
  // The warning is saved now because the next complementarity blanks errmes when it reads its
  // bounds. If several warn, the last one is kept.
  if (vx::rtrim(errmes_.str()).starts_with("W-")) warning_ = std::string(vx::rtrim(errmes_.str()));

  // Has to follow zgcps1, which is given slc to fill; before that call it holds only zeros.
  if (a_ == cp_action::end && !write_slc(slc, ninfo)) return false;
  return true;
}

}  // namespace

// Entry point for one action. subintok is changed only through cp_verdict, and so only at "end"
// and "end-subint". On return errmes is blank, an "E-" error that ended the work early, or a "W-"
// warning after complete work.
void zgcpsc(std::string_view action, const vx::cp_run& run, int32_t& subintok, vx::cp_tables& t, vx::cp_system& s,
            vx::fstr errmes) {
  errmes.fill();
  const cp_action a = vx::cp_decode(action);
  if (a == cp_action::none) return interr(errmes, "E-Unexpected ACTION", zgcpsc_name);
  // The class one dereferences these pointers without testing them, so all must be present before
  // the loop starts.
  if (t.csnam == nullptr || t.stnm == nullptr || t.sttp == nullptr || t.stelst == nullptr || t.stel == nullptr ||
      t.ssz == nullptr || t.elad == nullptr || t.ssltsn == nullptr || t.ssbgsn == nullptr || t.ssios == nullptr ||
      t.ssmpst == nullptr || t.ssmp == nullptr)
    return interr(errmes, "E-Set or coefficient tables missing", zgcpsc_name);
  int32_t mmrlr = 0;
  vxbnf1("mmrlr", mmrlr, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  vx::Arr1<int32_t> list;
  if (list.allocate(std::max(t.mmcomp, 1), 0) != 0) return (void)insufficient(errmes);

  // The closure strings are built at "acc" and at the first step only; the other actions work with
  // the strings as they already stand in s.
  const bool step1 = a == cp_action::end_step && run.step == 1;
  int64_t nctot = 0;
  for (int32_t c = 1; c <= s.numcvc && in_range(c, s.cvcncp.size()); ++c) nctot += at1(s.cvcncp, c);
  if (a == cp_action::acc || step1) {
    vx::cp_closure_strings(s.numcvc, s.cvcncp, static_cast<int32_t>(std::min<int64_t>(nctot, s.cpxnap.len())), s.excmp,
                           t.exlst, s.shcomp, t.shlst, s.cpxnap, s.cpshap, errmes);
    if (passup(errmes, zgcpsc_name)) return;
  }
  // Must come before the loop, whose offsets refer to places in this store.
  vx::cp_alloc_cpcst(t.vcstat, s.cvcncp, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  int32_t hdrdone = 0;
  vx::cp_headers(a, run.nsubint, run.autoacc, hdrdone, errmes);
  if (passup(errmes, zgcpsc_name)) return;

  int32_t cpoff = 0, problem = 0;
  std::string warning;
  for (int32_t i = 1; i <= kxcomp::st.numcp; ++i) {
    int32_t expc = 0;
    one c(a, run, t, s, i, hdrdone, cpoff, list, problem, warning, errmes);
    if (!c.run(expc)) return;
    // The store is divided by the components of the expression variables. Variables with 4 and 6
    // components give offsets 0 and 4, and the next complementarity starts at 10.
    cpoff += in_range(expc, s.cvcncp.size()) ? at1(s.cvcncp, expc) : 0;
  }

  switch (a) {
    case cp_action::end:
      // With 1002 complementarities the message reports 3 left out, matching the ones
      // one::write_slc passed over.
      if (run.slcopen != 0 && kxcomp::st.numcp > cp_max_slc) {
        vxto1("\\n \\%\\%WARNING. The SLC file has no record for the %i complementarities\\n%t",
              "  after the 999th: their header names cannot be told apart.", kxcomp::st.numcp - cp_max_slc, errmes);
        if (passup(errmes, zgcpsc_name)) return;
        int32_t one_more = 1;
        vxwrn("in", one_more);
        warning = "W-Complementarities after the 999th not on SLC file";
      }
      // The SLC file is closed before the verdict because cp_verdict may return an error, and the
      // file would then stay open.
      vx::cp_close_slc(run.slcopen, errmes);
      if (passup(errmes, zgcpsc_name)) return;
      // The whole-simulation summary needs the same verdict on problems as a subinterval does.
      [[fallthrough]];
    case cp_action::end_subint:
      vx::cp_verdict(problem, run.accurate, run.autoacc, subintok, run.keepsln, errmes);
      if (passup(errmes, zgcpsc_name)) return;
      break;
    case cp_action::acc: {
      // Turns the letters back into component lists: exogenous and endogenous from one string,
      // shocked from the other. s was open to change by zgcps1 in the loop, so the lists are made
      // afterwards from the strings as they now stand, and the shocks go to the work file last.
      const std::string_view xn(s.cpxnap.data(), s.cpxnap.size()), yn(s.cpshap.data(), s.cpshap.size());
      struct lists {
        char letter;
        std::string_view string;
        std::span<const int32_t> expect;
        std::span<int32_t> list;
        int32_t* total;
      } const rows[] = {{'x', xn, s.excmp, t.exlst, t.texlst},
                        {'n', xn, s.endcmp, t.endlst, t.tndlst},
                        {'y', yn, s.shcomp, t.shlst, t.tshlst}};
      for (const auto& r : rows) {
        if (r.total == nullptr) return interr(errmes, "E-Component list total missing", zgcpsc_name);
        ssctl(r.letter, 1, r.string, s.numcvc, s.cvcncp, 0, r.expect, t.mmlist, "MMLIST", 0, r.list, *r.total, errmes);
        if (passup(errmes, zgcpsc_name)) return;
      }
      if (s.tshock == nullptr) return interr(errmes, "E-Shock count missing", zgcpsc_name);
      vx::cp_write_shci(run.swku, s.shock, *s.tshock, mmrlr, errmes);
      if (passup(errmes, zgcpsc_name)) return;
      break;
    }
    case cp_action::rep_states:
      vx::cp_rep_states_end(errmes);
      if (passup(errmes, zgcpsc_name)) return;
      break;
    default:
      break;
  }
  // A warning set by cp_verdict is still in errmes here and takes precedence. The saved one is
  // returned only when errmes is blank.
  if (vx::rtrim(errmes.str()).empty() && !warning.empty()) errmes.set(warning);
}
