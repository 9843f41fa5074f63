/*
 * Sorts the components of one complementarity per call into state 1, 2 or 3 from X - E and the
 * bounds, and acts on the result as the action word asks. zgcps1 decodes the word, start checks
 * indices and resets shared values, component does the work per component, and summaries, output
 * array and redo decision follow. Action "acc" stores the end states in cpcst and rewrites closure
 * and shocks; "end-subint" later compares with those stored states. Calls of one round must run
 * from c.i = 1 to c.numcp, because totals are reset by the first and used at the last.
 */
#include "simulation_steps/complementarity_states.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "model_tables/kxcomp.h"
#include "model_tables/pass_state.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/zgdebg.h"
#include "simulation_setup/components.h"

using vx::at1;
using vx::fstr;

namespace {

constexpr std::string_view zgcps1_name = "ZGCPS1";

// The single-precision constants of the step fractions, as doubles.
constexpr double stretch = 1.0000100135803223;  // 1.00001
// The limits start as single-precision literals and are then widened, so they carry
// single-precision rounding and are not equal to the same literals written as doubles.
constexpr double min_step = static_cast<double>(1.0E-5f);
constexpr double min_step189 = static_cast<double>(1.0E-4f);
constexpr double redo_below = static_cast<double>(0.999f);
constexpr double redo_extra = static_cast<double>(1.0E-4f);
constexpr double redo_extra192 = static_cast<double>(2.0E-4f);

enum class act { acc, end_step, end_subint, end, rep_states };

bool states_debug(int32_t flag) { return zgdebg::st.debg(flag) != 0; }

// The first n characters of a word, blank-padded.
std::string states_first(std::string_view s, std::size_t n) {
  std::string t(s.substr(0, std::min(n, s.size())));
  t.resize(n, ' ');
  return t;
}

// The longer words are tried before plain "end", whose three characters also begin "end-step" and
// "end-subint"; tested first, it would swallow both. Only the leading characters count, so
// "accurate" is read as "acc".
bool decode(std::string_view a, act& out) {
  if (states_first(a, 3) == "acc")
    out = act::acc;
  else if (states_first(a, 8) == "end-step")
    out = act::end_step;
  else if (states_first(a, 10) == "end-subint")
    out = act::end_subint;
  else if (states_first(a, 3) == "end")
    out = act::end;
  else if (states_first(a, 10) == "rep-states")
    out = act::rep_states;
  else
    return false;
  return true;
}

// One message of up to three parts.  False after an error (traced).
bool states_say(fstr errmes, std::string_view f1, std::string_view f2 = "\\x", std::string_view f3 = "\\x",
                std::string_view t1 = " ", std::string_view t2 = " ", std::string_view t3 = " ", int32_t i1 = 0,
                int32_t i2 = 0, float r1 = 0.0f, float r2 = 0.0f) {
  vxtog("t", 0, f1, f2, f3, t1, t2, t3, i1, i2, r1, r2, errmes);
  return !vx::passup(errmes, zgcps1_name);
}

std::string states_num(int64_t v) { return vx::itoa(v); }

// The state of d against the bounds of the complementarity.
int32_t state_of(char bound, double d, double l, double u) {
  if (bound != 'U' && d < l) return 1;
  if (bound != 'L' && d > u) return 3;
  return 2;
}

// Holds the working data of a single zgcps1 call. The inputs, the system and the problem flag are
// references to the caller's objects, so changes to closure, shocks and flag take effect at once
// and are not undone if a later component fails.
struct states_work {
  states_work(const vx::cp_one& c0, vx::cp_system& s0, int32_t& problem0, fstr errmes0)
      : c(c0), s(s0), problem(problem0), errmes(errmes0) {}
  const vx::cp_one& c;
  vx::cp_system& s;
  int32_t& problem;
  fstr errmes;
  act a = act::acc;
  std::string warning;
  // Indexed by state before, then state after; index 0 is unused so that the states 1 to 3 can be
  // used directly.
  std::array<std::array<int32_t, 4>, 4> count{};
  std::vector<int32_t> pre, post;
  // "acc": where the next shock of each tracked variable goes (0: none).
  int32_t posvar = 0, posexp = 0, poslb = 0, posub = 0;

  bool has_lower() const { return c.bound == 'L' || c.bound == 'B'; }
  bool has_upper() const { return c.bound == 'U' || c.bound == 'B'; }
  // With kind 'a' the bound has a value per component before and after; with any other kind one
  // value serves for both. Callers ask only for a bound that the complementarity has.
  float lower(bool post, int32_t k) const { return c.lbkind == 'a' ? at1(post ? c.lbpost : c.lbpre, k) : c.lb.value; }
  float upper(bool post, int32_t k) const { return c.ubkind == 'a' ? at1(post ? c.ubpost : c.ubpre, k) : c.ub.value; }

  bool interr(const std::string& message) {
    vx::interr(errmes, message, zgcps1_name);
    return false;
  }
  bool fail(std::string_view message) {
    vx::fail(errmes, message, zgcps1_name);
    return false;
  }

  // Position of component k of condensed variable v in the closure strings.
  bool position(int32_t v, int64_t k, int64_t& p) {
    if (v < 1 || v > s.numcvc)
      return interr("E-Condensed index problem: " + states_num(v) + " of " + states_num(s.numcvc));
    // The offset is the number of letters before variable v, so with an offset of 3 its component
    // 1 sits at position 4. Both strings are checked because callers use the same position in
    // either one.
    p = static_cast<int64_t>(at1(s.offset, v)) + k;
    if (k < 1 || k > at1(s.cvcncp, v) || p > static_cast<int64_t>(s.cpxnap.size()) ||
        p > static_cast<int64_t>(s.cpshap.size()))
      return interr("E-Component problem: " + states_num(k) + " of variable " + states_num(v));
    return true;
  }

  // The shock position of condensed variable v: 1 + the shocked components
  // before its first one.
  int32_t shock_position(int32_t v) const {
    // With CPSHAP "ynynn" and an offset of 3, two shocks come before the variable and the result
    // is 3. The result is also valid when the variable has no shocks yet: it is the place where
    // its first one belongs.
    int32_t n = 1;
    const int64_t before = at1(s.offset, v);
    for (int64_t p = 1; p <= before && p <= static_cast<int64_t>(s.cpshap.size()); ++p)
      if (s.cpshap.at1(p) == 'y') ++n;
    return n;
  }

  // The argument text of component k, such as (food,usa): the text of X's
  // component less the variable's name.
  bool argtext(int32_t k, std::string& out) {
    vx::ftext t(256);
    int32_t len = 0;
    vxcta2(c.varc, at1(c.list, k), s.numcvc, *s.names, s.vnarg, s.vargsets, *s.stelst, *s.ssz, *s.elad, *s.stel, ",", 0,
           t, len, errmes);
    if (vx::passup(errmes, zgcps1_name)) return false;
    // A negative length is raised to 0, since as an unsigned count it would be huge and select the
    // whole buffer.
    const std::string_view whole = t.view().substr(0, static_cast<std::size_t>(std::max(len, 0)));
    const std::size_t n = static_cast<std::size_t>(zpsll((*s.names)(c.varc).substr(0, 20)));
    // The start is limited to the text's length because substr throws when asked to begin past the
    // end.
    out = std::string(whole.substr(std::min(n, whole.size())));
    return true;
  }

  bool start();
  bool component(int32_t k);
  bool step_fraction(int32_t p, int32_t q, double dpre, double dpost, float lpre, float lpost, float upre, float upost,
                     double& f);
  bool state_change(int32_t k, int32_t p, int32_t q, double f, const std::array<char, 4>& close);
  bool outside_bounds(int32_t k, float xpost, float lpost, float upost);
  bool swap(int32_t k, int32_t q);
  bool insert_shock(int32_t v, float value);
  bool summary();
  void fill_slc();
  bool redo();
};

// Prepares a call and rejects inconsistent indices before any component is touched. The resets are
// tied to the first complementarity because the values they clear gather results over all
// complementarities of a round.
bool states_work::start() {
  auto& ns = zgcps1_saved::st.nstch;
  if (c.i == 1) {
    ns = 0;
    if (a == act::end || a == act::end_subint) problem = 0;
    if (a == act::end_step) {
      // On a first pass the search for the least fraction starts from 1, which means no change
      // within the step. On a redo pass the fraction is left alone and only the request for a
      // longer step is cleared.
      if (cplog2::st.cprdos() == 0)
        cpdbl1::st.redofrac() = 1.0;
      else
        cplog3::st.redolonger() = 0;
    }
  }
  // Zero is allowed at this point because bounds may lack a difference or levels variable; the
  // three variables that are always needed are tested for zero afterwards. The two vectors must
  // cover all numcvc variables before they are indexed below.
  for (const int32_t v : {c.varc, c.expc, c.dumc, c.lb.diffc, c.ub.diffc, c.lb.levc, c.ub.levc})
    if (v < 0 || v > s.numcvc || static_cast<int64_t>(s.cvcncp.size()) < s.numcvc ||
        static_cast<int64_t>(s.offset.size()) < s.numcvc)
      return interr("E-Condensed index problem: " + states_num(v) + " of " + states_num(s.numcvc));
  if (c.varc == 0 || c.expc == 0 || c.dumc == 0) return interr("E-Condensed index problem: 0");
  // The variable may have more components than the complementarity, because c.list maps component
  // k to its own component number. The others are indexed by k directly and so must match exactly.
  bool ok = at1(s.cvcncp, c.dumc) == c.nc && at1(s.cvcncp, c.expc) == c.nc && at1(s.cvcncp, c.varc) >= c.nc;
  for (const int32_t v : {c.lb.diffc, c.ub.diffc})
    if (v > 0 && at1(s.cvcncp, v) != c.nc) ok = false;
  if (!ok) return interr("E-CVCNCP problem");
  if (a == act::acc) {
    for (int32_t k = 1; k <= c.nc; ++k) {
      int64_t p = 0;
      if (!position(c.dumc, k, p)) return false;
      if (s.cpshap.at1(p) == 'y') return interr("E-Dummy variable was shocked in approx sim");
    }
    // These positions are counted once, before swap writes new "y" letters into CPSHAP. From then
    // on insert_shock moves them along; counting again halfway would mix old and new shocks.
    posvar = shock_position(c.varc);
    posexp = shock_position(c.expc);
    poslb = c.lb.diffc > 0 ? shock_position(c.lb.diffc) : 0;
    posub = c.ub.diffc > 0 ? shock_position(c.ub.diffc) : 0;
  }
  return true;
}

// The difference from the expected value of state st: |X - L|, |E| or
// |X - U|.
float difference(int32_t st, float x, float e, float l, float u) {
  // Which distance matters depends on the state: in state 1 X should sit on the lower bound, in
  // state 2 E should be zero, and in state 3 X should sit on the upper bound.
  return st == 1 ? std::fabs(x - l) : st == 2 ? std::fabs(e) : std::fabs(x - u);
}

// Works out the states of component k before and after, checks how accurate they are, then passes
// them to the methods that count, report and, for "acc", change the closure. Returning false ends
// the whole call, with the error already in errmes.
bool states_work::component(int32_t k) {
  const bool haspost = a != act::rep_states;
  const float xpre = at1(c.varpre, k), epre = at1(c.exppre, k);
  // The subtraction is done in single precision and widened afterwards, so the difference has
  // single-precision accuracy although it is held in a double.
  const double dpre = static_cast<double>(xpre - epre);
  const float lpre = has_lower() ? lower(false, k) : 0.0f, upre = has_upper() ? upper(false, k) : 0.0f;
  float xpost = 0, epost = 0, lpost = 0, upost = 0;
  double dpost = 0;
  int32_t q = 0;
  // Closeness letters of L, E and U ("end-subint").
  std::array<char, 4> close{' ', 'n', 'n', 'n'};
  if (haspost) {
    xpost = at1(c.varpost, k);
    epost = at1(c.exppost, k);
    dpost = static_cast<double>(xpost - epost);
    lpost = has_lower() ? lower(true, k) : 0.0f;
    upost = has_upper() ? upper(true, k) : 0.0f;
    q = state_of(c.bound, dpost, lpost, upost);
    if (a == act::end_subint) {
      // Closeness is tested for all three states, not only the one found. If X is on L and E is
      // also near zero, state 1 gets 'a' and state 2 gets 'c', which lets state_change treat a
      // disagreement between those two as harmless.
      const bool within[4] = {false, has_lower() && std::fabs(xpost - lpost) <= c.bactol, std::fabs(epost) <= c.eactol,
                              has_upper() && std::fabs(xpost - upost) <= c.bactol};
      for (int32_t j = 1; j <= 3; ++j)
        if (within[j]) close[static_cast<std::size_t>(j)] = j == q ? 'a' : 'c';
    }
  }
  const int32_t p = state_of(c.bound, dpre, lpre, upre);
  // The states are kept per component because fill_slc writes them out once all components are
  // done.
  at1(pre, k) = p;
  at1(post, k) = q;

  std::string args;
  // This action has no values after the step, so it reports the first state and leaves before
  // anything is counted or compared.
  if (a == act::rep_states) {
    if (!argtext(k, args)) return false;
    return states_say(errmes, " Complementarity %t%t: Pre-step state is %i.", "\\x", "\\x", c.name, args, " ", p);
  }

  // Accuracy: the tolerances are 0 under switch 186.
  const bool exact = states_debug(186);
  const float etol = exact ? 0.0f : c.eactol, btol = exact ? 0.0f : c.bactol;
  auto accurate = [&](int32_t st, float diff) { return diff <= (st == 2 ? etol : btol); };
  const float dfpre = difference(p, xpre, epre, lpre, upre), dfpost = difference(q, xpost, epost, lpost, upost);
  // The state before is judged only in step 1 and the state after only at the end of the
  // subinterval. An inaccurate state leads to a warning, not an error, and the component is still
  // processed.
  if ((a == act::end_step && c.step == 1 && !accurate(p, dfpre)) || (a == act::end_subint && !accurate(q, dfpost))) {
    const bool before = a == act::end_step;
    if (!argtext(k, args)) return false;
    if (!states_say(
            errmes, " \\%\\%WARNING for Complementarity %t%t:",
            before ? "\\n   Pre-sim state %i is not very accurate." : "\\n   Post-sim state %i is not very accurate.",
            "\\n   [Difference from expected value is %r.]", c.name, args, " ", before ? p : q, 0,
            before ? dfpre : dfpost))
      return false;
    int32_t one = 1;
    vxwrn("in", one);
    // The warning is held here because errmes still carries the results of the calls that follow;
    // zgcps1 sets it at the end if no error has taken its place.
    warning =
        before ? "W-At least one pre-sim state not very accurate" : "W-At least one post-sim state not very accurate";
  }

  double f = 0;
  // The fraction is needed before state_change, which prints it, and is computed only when the
  // state really changed.
  if (a == act::end_step && p != q && !step_fraction(p, q, dpre, dpost, lpre, lpost, upre, upost, f)) return false;
  if (!state_change(k, p, q, f, close)) return false;
  if ((a == act::end || a == act::end_subint) && !outside_bounds(k, xpost, lpost, upost)) return false;
  if (a == act::acc) return swap(k, q);
  return true;
}

// The part of the step after which the state changed from P to Q (F); the
// least such part of the step is kept.
bool states_work::step_fraction(int32_t p, int32_t q, double dpre, double dpost, float lpre, float lpost, float upre,
                                float upost, double& f) {
  // X - E and the bounds are taken to move in a straight line during the step. With dp and dq the
  // distances from the bound before and after, the crossing lies at dp / (dp - dq): from 3 to -1
  // that is 3 / 4 = 0.75. The bound used is the one crossed on entering the final state, so a move
  // from 3 to 1 is measured at the lower bound.
  double dp = 0, dq = 0, quotient = 0;
  const auto zero = [&](int32_t n) { return interr("E-Division by zero " + states_num(n)); };
  if (q == 1) {
    dp = dpre - lpre;
    dq = dpost - lpost;
    if (dp - dq == 0) return zero(1);
    f = dp / (dp - dq);
  } else if (q == 2) {
    if (p == 1) {
      dp = dpre - lpre;
      dq = dpost - lpost;
      if (dq - dp == 0) return zero(2);
      quotient = -dp / (dq - dp);
    } else {
      dp = dpre - upre;
      dq = dpost - upost;
      if (dp - dq == 0) return zero(2);
      quotient = dp / (dp - dq);
    }
    // Entry into state 2 is pushed slightly past the crossing: 0.25 becomes about 0.2500025.
    f = quotient * stretch;
    // The stretched value must still be larger once rounded to single precision. Writing the test
    // as a negation makes it fail for NaN as well.
    if (!(static_cast<float>(quotient) < static_cast<float>(f))) return interr("E-STFRA0 problem");
  } else {
    dp = dpre - upre;
    dq = dpost - upost;
    if (dq - dp == 0) return zero(3);
    f = -dp / (dq - dp);
  }
  if (cplog2::st.cprdos() == 0) {
    // The value is shared by all complementarities, so after the last one it marks the earliest
    // change: 0.75 followed by 0.25 leaves 0.25. NaN is replaced explicitly because no comparison
    // with it is true. A redo pass does not touch it.
    double& least = cpdbl1::st.redofrac();
    if (std::isnan(least) || f < least) least = f;
  }
  return true;
}

// The count of states P to Q of component K, the closure of the accurate
// run, and the reports of a change of state.
bool states_work::state_change(int32_t k, int32_t p, int32_t q, double f, const std::array<char, 4>& close) {
  auto& ns = zgcps1_saved::st.nstch;
  std::string args;
  ++count[static_cast<std::size_t>(p)][static_cast<std::size_t>(q)];
  if (a == act::acc) {
    const int64_t at = static_cast<int64_t>(c.offset) + k;
    auto& kc = kxcomp::st;
    if (at < 1 || at > kc.dcpcst || at > kc.cpcst.size())
      return interr("E-CPCST position problem: " + states_num(at) + " of DCPCST=" + states_num(kc.dcpcst));
    // The digit stored here is the state reached by the approximate run; the "end-subint" branch
    // below reads it from the same position, so c.offset must be the same in both calls.
    kc.cpcst(at) = '0' + q;
  }
  // The total runs over all complementarities since the call with c.i = 1, and redo uses it to see
  // whether a repeated step brought any change.
  if (p != q) ++ns;

  if (a == act::end_step && p != q) {
    if (!argtext(k, args)) return false;
    if (!states_say(errmes, " [Complementarity %t%t:", "\\n   State change from %i to %i during this step.",
                    "\\n    Occurs after %r part of the step.]", c.name, args, " ", p, q, static_cast<float>(f)))
      return false;
    // Only changes during the approximate run raise this flag; the accurate run is expected to
    // stay in its states.
    if (cplog1::st.approxrun()) cplog9::st.statechange() = 1;
  } else if (a == act::end && p != q && c.statesfree == 0) {
    if (!argtext(k, args)) return false;
    if (!states_say(errmes, " \\%\\% Complementarity %t%t: Post-sim state %i",
                    "\\n   is different from pre-sim state %i",
                    "\\n    so complementarity simulation has not worked.\\n ", c.name, args, " ", q, p))
      return false;
    problem = 1;
  } else if (a == act::end_subint) {
    const int64_t at = static_cast<int64_t>(c.offset) + k;
    auto& kc = kxcomp::st;
    if (at < 1 || at > kc.dcpcst || at > kc.cpcst.size())
      return interr("E-CPCST position problem: " + states_num(at) + " of DCPCST=" + states_num(kc.dcpcst));
    const int32_t letter = kc.cpcst(at);
    // A position that was never filled by "acc" would give a meaningless state, so only the digits
    // 1 to 3 are accepted.
    if (letter < '1' || letter > '3') return interr("E-Unexpected APRPST value");
    const int32_t ap = letter - '0';
    if (q != ap) {
      if (!argtext(k, args)) return false;
      // The state found must match its own condition within tolerance and the approximate run's
      // state must be close as well. Then the difference is reported as information and the
      // problem flag stays as it was; otherwise the simulation counts as failed.
      if (close[static_cast<std::size_t>(q)] == 'a' && close[static_cast<std::size_t>(ap)] == 'c') {
        if (!states_say(errmes, " \\%\\%INFORMATION. Complementarity %t%t: State %i after",
                        "\\n   accurate simulation is different from state %i after",
                        "\\n    approx run, but states are sufficiently close to %t.", c.name, args, "be ok", q, ap))
          return false;
      } else {
        if (!states_say(errmes, " \\%\\% Complementarity %t%t: State %i after accurate",
                        "\\n   simulation is different from state %i after approx",
                        "\\n    run (so complementarity simulation has not worked).\\n ", c.name, args, " ", q, ap))
          return false;
        problem = 1;
      }
    }
  }
  return true;
}

// After the simulation: the value of the variable of component K beyond
// one of its bounds.
bool states_work::outside_bounds(int32_t k, float xpost, float lpost, float upost) {
  std::string args;
  const float t = c.bactol;
  // The tolerance is relative, so its sign follows the bound's. With a tolerance of 0.01, a lower
  // bound of 100 lets X fall to 99 and one of -100 lets it fall to -101. A bound of 0 has no
  // scale, so the tolerance itself is the margin.
  const bool below = has_lower() && (lpost > 0   ? xpost < lpost * (1 - t)
                                     : lpost < 0 ? xpost < lpost * (1 + t)
                                                 : xpost < -t);
  const bool above = has_upper() && (upost > 0   ? xpost > upost * (1 + t)
                                     : upost < 0 ? xpost > upost * (1 - t)
                                                 : xpost > t);
  for (int32_t side = 0; side < 2; ++side) {
    if (!(side == 0 ? below : above)) continue;
    if (!argtext(k, args)) return false;
    const std::string what =
        std::string(vx::rtrim(c.coefname.substr(0, std::min<std::size_t>(12, c.coefname.size())))) + args;
    const bool sub = a == act::end_subint;
    if (!states_say(errmes, " \\%\\% Complementarity %t: Value of complementarity variable",
                    sub ? "\\n   %t after accurate simulation is %r." : "\\n   %t after simulation is %r.",
                    side == 0 ? "\\n  This is lower than specified lower bound of %r\\n%t\\n "
                              : "\\n  This is larger than specified upper bound of %r\\n%t\\n ",
                    c.name, what,
                    sub ? "    (so complementarity simulation has not worked)."
                        : "    so complementarity simulation has not worked.",
                    0, 0, xpost, side == 0 ? lpost : upost))
      return false;
    problem = 1;
  }
  return true;
}

// Puts one shock into the shock vector at the place of variable v and keeps the tracked positions
// right for later insertions. The vector follows the order of condensed variables, so the position
// depends on v and not on the order of the calls.
bool states_work::insert_shock(int32_t v, float value) {
  int32_t& n = *s.tshock;
  // The room for one more shock is tested against the smaller of the stated capacity and the real
  // length, before any element is moved.
  incpar(n + 1, std::min<int32_t>(s.mmshk, static_cast<int32_t>(s.shock.size())), "MMSHK", errmes);
  if (vx::passup(errmes, zgcps1_name)) return false;
  int32_t* own = v == c.varc ? &posvar : v == c.expc ? &posexp : v == c.lb.diffc ? &poslb : &posub;
  const int32_t at = *own;
  if (at < 1 || at > n + 1) return interr("E-Shock position problem: " + states_num(at) + " of " + states_num(n));
  // Copying runs from the end down so that no value is overwritten before it has moved: inserting
  // 3 at position 1 of {5, 7} gives {3, 5, 7}.
  for (int32_t j = n; j >= at; --j) at1(s.shock, j + 1) = at1(s.shock, j);
  at1(s.shock, at) = value;
  ++n;
  ++*own;
  // The later variables' shocks have moved up by one.
  const std::array<std::pair<int32_t, int32_t*>, 4> tracked{
      {{c.varc, &posvar}, {c.expc, &posexp}, {c.lb.diffc, &poslb}, {c.ub.diffc, &posub}}};
  // Only variables with a higher index than v lie behind the new shock. If X and E both stand at 1
  // and X has the lower index, a shock for X moves both to 2, while a shock for E leaves X at 1.
  for (const auto& [u, pos] : tracked)
    if (pos != own && u > 0 && *pos > 0 && u > v) ++*pos;
  return true;
}

// Makes the dummy's component endogenous and one other component exogenous and shocked, so the
// number of exogenous components stays the same. Letters, counts and shocks have to change
// together, since they describe one closure.
bool states_work::swap(int32_t k, int32_t q) {
  int64_t pd = 0, pv = 0, pe = 0;
  if (!position(c.dumc, k, pd) || !position(c.varc, at1(c.list, k), pv) || !position(c.expc, k, pe)) return false;
  // The component made exogenous: E's for state 2; for state 1 (3) the
  // bound-diff variable's when the bound is a levels variable whose
  // component is endogenous, else X's.
  int32_t tv = c.expc;
  int64_t tp = pe;
  if (q == 1 || q == 3) {
    const vx::cp_bound& b = q == 1 ? c.lb : c.ub;
    tv = c.varc;
    tp = pv;
    if (b.levels != 0 && b.diffc > 0) {
      // A bound that is a backsolved variable (no condensed index) is
      // endogenous.
      int64_t pl = 0;
      if (b.levc > 0 && !position(b.levc, k, pl)) return false;
      // The index is tested first, because without one pl stays 0 and is not a position in the
      // string.
      if (b.levc == 0 || s.cpxnap.at1(pl) == 'n') {
        tv = b.diffc;
        if (!position(tv, k, tp)) return false;
      }
    }
  }
  const char dl = s.cpxnap.at1(pd), vl = s.cpxnap.at1(pv), el = s.cpxnap.at1(pe);
  if (dl != 'x') return interr(std::string("E-Unexpected DPOS value ") + dl);
  if (vl != 'n' || el != 'n') return interr(std::string("E-Unexpected VPOS/EPOS value ") + vl + " " + el);
  s.cpxnap.at1(pd) = 'n';
  // The counts per variable are adjusted along with each letter so that they go on agreeing with
  // the string.
  --at1(s.excmp, c.dumc);
  ++at1(s.endcmp, c.dumc);
  if (s.cpshap.at1(pd) == 'y') return fail("E-Expect no shock in approx run to dummy variable");
  // This check must come before the new "y" is written: when a difference variable is the one
  // chosen, the letter set below would otherwise be taken for an earlier shock.
  for (int32_t side = 0; side < 2; ++side) {
    const int32_t v = side == 0 ? c.lb.diffc : c.ub.diffc;
    if (v <= 0) continue;
    int64_t pb = 0;
    if (!position(v, k, pb)) return false;
    if (s.cpshap.at1(pb) == 'y')
      return fail(side == 0 ? "E-Expect no shock in approx run to lower-bound-diff"
                            : "E-Expect no shock in approx run to upper-bound-diff");
  }
  s.cpxnap.at1(tp) = 'x';
  s.cpshap.at1(tp) = 'y';
  ++at1(s.excmp, tv);
  --at1(s.endcmp, tv);
  ++at1(s.shcomp, tv);

  // The shock that takes the component to its final state.
  const auto percent = [&](float from, float to, std::string_view message, float& out) {
    // Equal values are handled first, so going from 0 to 0 is a shock of 0 and not an error. Going
    // from 4 to 5 gives 25, going to 0 gives -100, and leaving 0 can't be expressed as a
    // percentage.
    if (to == from)
      out = 0.0f;
    else if (to == 0.0f)
      out = -100.0f;
    else if (from == 0.0f)
      return fail(message);
    else
      out = 100.0f * (to - from) / from;
    return true;
  };
  const float xpre = at1(c.varpre, k), epre = at1(c.exppre, k);
  const bool pct = at1(s.types, tv) == 'p';
  float shock = 0.0f;
  if (tv == c.varc) {
    // X is aimed at the bound's value after the approximate run, starting from its value before.
    const float target = q == 1 ? lower(true, k) : upper(true, k);
    if (!pct)
      shock = target - xpre;
    else if (!percent(xpre, target, "E-Division by zero getting Comp Var shock", shock))
      return false;
  } else if (tv == c.expc) {
    if (!pct)
      shock = c.target - epre;
    else if (!percent(epre, c.target, "E-Division by zero getting Comp Exp shock", shock))
      return false;
  } else if (tv == c.lb.diffc && q == 1) {
    // For a difference variable the shock is a plain change that closes the gap to the bound's
    // value before the run: a bound of 2 and X at 5 give -3. The percentage form is not used for
    // it.
    shock = lower(false, k) - xpre;
  } else {
    shock = upper(false, k) - xpre;
  }
  return insert_shock(tv, shock);
}

// Prints how many components changed or kept their state, taken from count, so all components must
// have been processed. One-sided complementarities have two possible states and get shorter
// messages than those with both bounds.
bool states_work::summary() {
  const auto& n = count;
  const auto total = [&](int32_t q) {
    return n[1][static_cast<std::size_t>(q)] + n[2][static_cast<std::size_t>(q)] + n[3][static_cast<std::size_t>(q)];
  };
  const auto changing = [&](int32_t a, int32_t b, int32_t c2) {
    return states_say(errmes, "  [Are %i changing from state " + states_num(a) + " to state " + states_num(b) + ", and",
                      "\\n       %i changing from state " + states_num(a) + " to state " + states_num(c2) + ".]", "\\x",
                      " ", " ", " ", n[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)],
                      n[static_cast<std::size_t>(a)][static_cast<std::size_t>(c2)]);
  };
  if (c.bound == 'L' || c.bound == 'U') {
    // A lower bound allows states 1 and 2, an upper bound states 2 and 3, so the same code serves
    // both through the pair lo and hi.
    const int32_t lo = c.bound == 'L' ? 1 : 2, hi = lo + 1;
    const auto l = static_cast<std::size_t>(lo), h = static_cast<std::size_t>(hi);
    const std::string states = states_num(lo) + " and " + states_num(hi);
    const std::string second = "\\n    %i and %i respectively.]";
    if (n[l][h] + n[h][l] > 0) {
      if (!states_say(errmes,
                      "  [Are %i changing from state " + states_num(lo) + " to state " + states_num(hi) + ", and",
                      "\\n       %i changing from state " + states_num(hi) + " to state " + states_num(lo) + ".]",
                      "\\x", " ", " ", " ", n[l][h], n[h][l]))
        return false;
      if (!states_say(errmes, "  [Are %i remaining unchanged in state " + states_num(lo) + ", and",
                      "\\n       %i remaining unchanged in state " + states_num(hi) + ".]", "\\x", " ", " ", " ",
                      n[l][l], n[h][h]))
        return false;
      return states_say(errmes, "  [Total numbers in post-sim states " + states + " are", second, "\\x", " ", " ", " ",
                        total(lo), total(hi));
    }
    if (!states_say(errmes, "  [Are no state changes.]")) return false;
    // Without changes the totals before and after are equal, so one line can stand for both.
    return states_say(errmes, "  [Total numbers in pre- and post-sim states " + states + " are", second, "\\x", " ",
                      " ", " ", total(lo), total(hi));
  }
  const std::string second = "\\n    %i, %i and %t respectively.]";
  bool changes = false;
  for (int32_t a2 = 1; a2 <= 3; ++a2)
    for (int32_t b = 1; b <= 3; ++b)
      if (a2 != b && n[static_cast<std::size_t>(a2)][static_cast<std::size_t>(b)] > 0) changes = true;
  // states_say passes on only two integers, so the third number travels as text.
  const std::string t3 = states_num(total(3));
  if (changes) {
    if (!changing(1, 2, 3) || !changing(2, 1, 3) || !changing(3, 1, 2)) return false;
    if (!states_say(errmes, "  [Numbers remaining unchanged in states 1,2 and 3 are", second, "\\x",
                    states_num(n[3][3]), " ", " ", n[1][1], n[2][2]))
      return false;
    return states_say(errmes, "  [Total numbers in post-sim states 1,2 and 3 are", second, "\\x", t3, " ", " ",
                      total(1), total(2));
  }
  if (!states_say(errmes, "  [Are no state changes.]")) return false;
  return states_say(errmes, "  [Total numbers in pre- and post-sim states 1,2 and 3 are", second, "\\x", t3, " ", " ",
                    total(1), total(2));
}

// Fills c.slc with blocks of nc values, one block after another. Three pairs for state, variable
// and expression plus one pair per bound make 8 blocks for one bound and 10 for two, the size that
// zgcps1 checks beforehand.
void states_work::fill_slc() {
  const int32_t nc = c.nc;
  int64_t at = 0;
  const auto put = [&](auto value) {
    for (int32_t k = 1; k <= nc; ++k) at1(c.slc, ++at) = value(k);
  };
  const auto state_pre = [&](int32_t k) { return static_cast<float>(at1(pre, k)); };
  const auto state_post = [&](int32_t k) { return static_cast<float>(at1(post, k)); };
  const auto var_pre = [&](int32_t k) { return at1(c.varpre, k); };
  const auto var_post = [&](int32_t k) { return at1(c.varpost, k); };
  const auto exp_pre = [&](int32_t k) { return at1(c.exppre, k); };
  const auto exp_post = [&](int32_t k) { return at1(c.exppost, k); };
  const auto lb_pre = [&](int32_t k) { return lower(false, k); };
  const auto lb_post = [&](int32_t k) { return lower(true, k); };
  const auto ub_pre = [&](int32_t k) { return upper(false, k); };
  const auto ub_post = [&](int32_t k) { return upper(true, k); };
  // Switch 181 changes only the order: all blocks from before the simulation, then all from after
  // it. Normally each before block is followed by its after block.
  if (states_debug(181)) {
    put(var_pre);
    put(exp_pre);
    if (has_lower()) put(lb_pre);
    if (has_upper()) put(ub_pre);
    put(state_pre);
    put(var_post);
    put(exp_post);
    if (has_lower()) put(lb_post);
    if (has_upper()) put(ub_post);
    put(state_post);
  } else {
    put(state_pre);
    put(state_post);
    put(var_pre);
    put(var_post);
    put(exp_pre);
    put(exp_post);
    if (has_lower()) {
      put(lb_pre);
      put(lb_post);
    }
    if (has_upper()) {
      put(ub_pre);
      put(ub_post);
    }
  }
}

// Decides after the last complementarity whether the step just taken has to be repeated. cprdos
// tells whether this pass was itself a repeat: if it was, the pass is either accepted or marked
// for a longer try; if not, a repeat may be requested.
bool states_work::redo() {
  int32_t& cprdos = cplog2::st.cprdos();
  int32_t& again = cplog3::st.redolonger();
  double& f = cpdbl1::st.redofrac();
  if (cprdos != 0) {
    // A repeated step is meant to end just after a change of state, so it is accepted once some
    // component has changed; switch 187 accepts it without one.
    if (zgcps1_saved::st.nstch > 0 || states_debug(187)) {
      cprdos = 0;
      again = 0;
      return true;
    }
    again = 1;
    return states_say(errmes, "\\n No state change when redoing this step.\\n%t.", "\\x", "\\x",
                      " Will increase step length slightly and redo the step again");
  }
  const double len = cpdbl2::st.steplen();
  // When nothing changed, the fraction is still 1 and fails the test against 0.999. Steps at or
  // below the minimum length are not split further, and switch 189 raises that minimum.
  if (cplog5::st.redosteps() != 0 && len > min_step && f < redo_below && (!states_debug(189) || len > min_step189)) {
    cprdos = 1;
    again = 0;
    // The small addition carries the shortened step past the change: 0.25 becomes 0.2501, or
    // 0.2503 when switch 192 is also on.
    if (!states_debug(183)) f += redo_extra;
    if (states_debug(192)) f += redo_extra192;
  }
  return true;
}

}  // namespace

void zgcps1(const vx::cp_one& c, vx::cp_system& s, int32_t& problem, vx::fstr errmes) {
  errmes.fill();
  states_work w(c, s, problem, errmes);
  if (!decode(c.action, w.a)) return vx::interr(errmes, "E-Unexpected ACTION", zgcps1_name);
  if (!w.start()) return;
  const act a = w.a;
  // The lengths are tested once before the loop. The values after the step are not needed for
  // "rep-states", which may leave them short.
  if (c.nc < 0 || static_cast<int64_t>(c.varpre.size()) < c.nc || static_cast<int64_t>(c.exppre.size()) < c.nc ||
      static_cast<int64_t>(c.list.size()) < c.nc ||
      (a != act::rep_states &&
       (static_cast<int64_t>(c.varpost.size()) < c.nc || static_cast<int64_t>(c.exppost.size()) < c.nc)))
    return vx::interr(errmes, "E-Value vectors too short for NC=" + states_num(c.nc), zgcps1_name);
  w.pre.assign(static_cast<std::size_t>(std::max(c.nc, 0)), 0);
  w.post.assign(static_cast<std::size_t>(std::max(c.nc, 0)), 0);
  for (int32_t k = 1; k <= c.nc; ++k)
    if (!w.component(k)) return;

  // At the end of a subinterval the summary appears only if a heading was printed or some
  // complementarity has reported a problem, including one from an earlier call of the round.
  if (a == act::acc || a == act::end || (a == act::end_subint && (c.hdrdone != 0 || problem != 0)))
    if (!w.summary()) return;
  if (a == act::end_step && c.step == 1 && cplog2::st.cprdos() == 0) {
    std::array<int32_t, 4> row{};
    // Adding over the final states gives the number that began in each state: 2 staying in state 1
    // and 1 moving to state 2 make 3 initially in state 1.
    for (int32_t p = 1; p <= 3; ++p)
      for (int32_t q = 0; q <= 3; ++q)
        row[static_cast<std::size_t>(p)] += w.count[static_cast<std::size_t>(p)][static_cast<std::size_t>(q)];
    const std::string head = " [Complementarity %t. Numbers initially in states";
    bool ok = true;
    if (c.bound == 'L')
      ok = states_say(errmes, head, "\\n  1 and 2 are %i and %i respectively.]", "\\x", c.name, " ", " ", row[1],
                      row[2]);
    else if (c.bound == 'U')
      ok = states_say(errmes, head, "\\n  2 and 3 are %i and %i respectively.]", "\\x", c.name, " ", " ", row[2],
                      row[3]);
    else
      ok = states_say(errmes, head, "\\n  1, 2 and 3 are %t, %i and %i respectively.]", "\\x", c.name,
                      states_num(row[1]), " ", row[2], row[3]);
    if (!ok) return;
  }
  if (a == act::end) {
    const int64_t need = static_cast<int64_t>(c.bound == 'B' ? 10 : 8) * c.nc;
    if (static_cast<int64_t>(c.slc.size()) < need)
      return vx::interr(errmes, "E-SLC value array too short: " + states_num(static_cast<int64_t>(c.slc.size())),
                        zgcps1_name);
    w.fill_slc();
  }
  // Only the last complementarity may decide this, because the least fraction and the number of
  // changes are complete only then.
  if (a == act::end_step && c.i == c.numcp)
    if (!w.redo()) return;
  // An error already in errmes takes precedence over the held warning.
  if (!w.warning.empty() && !vx::isE(errmes)) errmes.set(w.warning);
}
