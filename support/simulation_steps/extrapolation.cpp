#include "simulation_steps/extrapolation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model_tables/kxinc1.h"
#include "run_frame/arithmetic_checks.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/zgdebg.h"

using vx::fstr;

namespace {

// Ten to the power k, in single precision.
float ten(int32_t k) { return std::pow(10.0f, static_cast<float>(k)); }

// The step measures of a method: h = n for the Euler method, n squared for
// the others (whose errors are of second order in 1/n).
struct steps {
  double h1, h2, h3;
  steps(std::string_view method, int32_t n1, int32_t n2, int32_t n3) {
    const bool euler = vx::same(method, "euler");
    auto h = [euler](int32_t n) {
      const auto x = static_cast<double>(n);
      return euler ? x : x * x;
    };
    h1 = h(n1);
    h2 = h(n2);
    h3 = h(n3);
  }
};

// The linear extrapolation to 1/h = 0 of the solutions VA and VB found with
// the step measures HA and HB.
double two_solution(double ha, double hb, double va, double vb) { return hb / (hb - ha) * vb - ha / (hb - ha) * va; }

// The least of the figures of agreement of the three pairs of A, B, C.
void least_agreement(float a, float b, float c, int32_t wanted, int32_t& least, fstr errmes) {
  int32_t ab = 0, bc = 0, ca = 0;
  zgnfa(a, b, wanted, ab, errmes);
  if (vx::isE(errmes)) return;
  zgnfa(b, c, wanted, bc, errmes);
  if (vx::isE(errmes)) return;
  zgnfa(c, a, wanted, ca, errmes);
  if (vx::isE(errmes)) return;
  least = std::min({ab, bc, ca});
}

// Is D2 within LOW x T x D1 to HIGH x T x D1 (in the order of D1's sign)?
bool ratio_within(float d1, float d2, double t, double low, double high) {
  const double a = d1 * (low * t), b = d1 * (high * t);
  if (d1 > 0) return a <= d2 && d2 <= b;
  if (d1 < 0) return b <= d2 && d2 <= a;
  return false;
}

bool all_within(float v1, float v2, float v3, float bound) {
  return std::fabs(v1) <= bound && std::fabs(v2) <= bound && std::fabs(v3) <= bound;
}

}  // namespace

void zgnfa(float a, float b, int32_t wanted, int32_t& nfa, fstr errmes) {
  constexpr std::string_view name = "ZGNFA";
  if (a == b) {
    nfa = wanted;
    return;
  }
  // A value that is not finite gives no figures of agreement.  It is the
  // case of an infinite D below, which ten cannot bring into [1, 10); it is
  // caught here, before the comparisons, which would otherwise count an
  // infinite B as agreeing with any finite A to every figure.
  if (!std::isfinite(a) || !std::isfinite(b)) {
    nfa = 0;
    constexpr std::string_view note = "W-Implied floating point";
    if (errmes.view().substr(0, note.size()) != note) {
      int32_t one = 1;
      vxwrn("in", one);
      vxto1("\\n \\%\\%Warning. %t", "Implied floating point overflow detected while extrapolating.", 0, errmes);
      if (vx::passup(errmes, name)) return;
    }
    errmes.set("W-Implied floating point overflow detected in routineZGNFA ");
    return;
  }
  float d = std::fabs(b == 0 ? a : b);
  const float e = std::fabs(b - a);
  if (e > d) {
    nfa = 0;
    return;
  }
  if (e <= 0.5f * d * ten(-wanted)) {
    nfa = wanted;
    return;
  }
  // D x 10^k in [1, 10); D is finite and not 0 here.
  int32_t k = 0;
  while (d < 1) {
    d *= 10;
    ++k;
  }
  while (d >= 10) {
    d /= 10;
    --k;
  }
  float s = e;
  if (std::abs(k) <= 20) {
    s = e * ten(k);
  } else {
    for (int32_t i = 0; i < k; ++i) s *= 10;
    for (int32_t i = 0; i > k; --i) s /= 10;
  }
  nfa = 0;
  for (int32_t n = wanted; n >= 0; --n) {
    if (s < 5 * ten(-n)) {
      nfa = n;
      return;
    }
  }
}

void zgtds(int32_t, int32_t nsol, int32_t n1, int32_t n2, int32_t n3, float v1, float v2, float v3,
           std::string_view method, int32_t machf, int32_t reqf, int32_t& code, int32_t& nfa, std::string_view type,
           int32_t& nfa2, fstr errmes) {
  constexpr std::string_view name = "ZGTDS";
  code = -1;
  if (nsol != 3) return vx::interr(errmes, "E-Not implemented", name);
  const steps h(method, n1, n2, n3);
  const auto e12 = static_cast<float>(two_solution(h.h1, h.h2, v1, v2));
  const auto e23 = static_cast<float>(two_solution(h.h2, h.h3, v2, v3));
  const auto e13 = static_cast<float>(two_solution(h.h1, h.h3, v1, v3));

  // Problems already flagged (by the extrapolations just formed, or earlier
  // work) are not those of the judgement below.
  int32_t before = 0, after = 0;
  vx::ftext problem(128);
  vxaprb(0, before, problem, errmes);
  least_agreement(e12, e23, e13, machf, nfa, errmes);
  if (vx::passup(errmes, name)) return;
  if (vx::same(type, "p")) {
    auto shifted = [](float e) { return 0.5f * e + 50; };
    least_agreement(shifted(e12), shifted(e23), shifted(e13), machf, nfa2, errmes);
    if (vx::passup(errmes, name)) return;
  } else {
    nfa2 = nfa;
  }
  vxaprb(0, after, problem, errmes);
  if (after && !before) {
    vxto1("\\%\\% Has been arithmetic problems in ZGNFA. PRBDSC=\"%t\"", problem, 0, errmes);
    if (vx::passup(errmes, name)) return;
    return vx::interr(errmes, "E-Arithmetic problems in ZGNFA", name);
  }

  if (nfa >= machf) {
    code = 3;
    return;
  }
  if (reqf >= 1 && nfa >= reqf) {
    code = 4;
    return;
  }
  if (all_within(v1, v2, v3, ten(-2 - machf)))
    code = 5;
  else if (all_within(v1, v2, v3, ten(1 - machf)))
    code = 6;
  if (code > 0) {
    nfa = -1;
    nfa2 = machf;
    return;
  }

  const float d1 = v2 - v1, d2 = v3 - v2;
  // The ratio D2 / D1 that the error model predicts.
  const double t = (h.h3 - h.h2) * h.h1 / ((h.h2 - h.h1) * h.h3);
  if (ratio_within(d1, d2, t, 2.0 / 3, 4.0 / 3))
    code = 7;
  else if (ratio_within(d1, d2, t, 2.0 / 5, 8.0 / 5))
    code = 8;
  if (code > 0) {
    if (nfa == 0) code = 11;
    return;
  }

  const bool one_sign = (d1 >= 0 && d2 >= 0) || (d1 <= 0 && d2 <= 0);
  int32_t nfa12 = 0;
  zgnfa(v2, v3, machf, nfa, errmes);
  if (vx::passup(errmes, name)) return;
  zgnfa(v1, v2, machf, nfa12, errmes);
  if (vx::passup(errmes, name)) return;
  if (nfa >= machf - 1 && nfa12 >= machf - 1) {
    code = 9;
  } else if (all_within(v1, v2, v3, 0.0001f)) {
    code = 10;
    nfa2 = std::max(nfa2, 5);
  } else if (std::fabs(d1) > std::fabs(d2)) {
    code = 11;
  } else if (std::fabs(d2) <= 2 * std::fabs(d1)) {
    code = 12;
  } else {
    code = 13;
  }
  if (!one_sign) code += 5;
}

void zgrex1(int32_t nsol, int32_t n1, int32_t n2, int32_t n3, double v1, double v2, double v3, double& result,
            fstr errmes) {
  if (nsol != 2 && nsol != 3) return;
  const auto& k1 = kxinc1::st;
  const steps h(k1.method, n1, n2, n3);
  if (nsol == 2) {
    result = two_solution(h.h1, h.h2, v1, v2);
    return;
  }
  // The quadratic in 1/h through the three solutions, at 1/h = 0.
  const double big = (h.h3 - h.h1) * (h.h2 - h.h1) * (h.h3 - h.h2);
  result = (h.h2 - h.h1) * h.h3 * h.h3 / big * v3 + (h.h3 - h.h2) * h.h1 * h.h1 / big * v1 -
           (h.h3 - h.h1) * h.h2 * h.h2 / big * v2;

  int32_t code = 0, nfa = 0, nfa2 = 0;
  zgtds(0, 3, n1, n2, n3, static_cast<float>(v1), static_cast<float>(v2), static_cast<float>(v3), k1.method, k1.machf,
        k1.reqf, code, nfa, " ", nfa2, errmes);
  if (vx::passup(errmes, "ZGREX1")) return;

  const auto& debg = zgdebg::st.debg;
  if (debg(194)) return;
  switch (code) {
    case 9:
    case 10:
    case 14:
    case 15:
      result = (v1 + v2 + v3) / 3;
      break;
    case 11:
    case 16:
      if (!debg(196)) result = v3;
      break;
    case 12:
    case 13:
    case 17:
    case 18:
      if (!debg(195)) result = v3;
      break;
    default:
      break;
  }
}
