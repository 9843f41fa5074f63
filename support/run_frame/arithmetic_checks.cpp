/*
 * Turns sticky arithmetic problem states into report text, warnings or errors. The entry checks
 * vxaprw, vxaprw2 and vxapw2 lead to vxapw3, which takes the floating-point problems from vxaprb,
 * joins the integer flag to them, and then counts, prints and decides. vxintop and vxrintop work
 * on the other side: they set that integer flag, and while it is set they return 1 without
 * computing. Both sides meet in vxbas1::st, which holds the integer flag, the problem count and
 * the fatal switch.
 */
#include "run_frame/arithmetic_checks.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "manual_refs/vxmanref.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/vxbas1.h"

using vx::fstr;

namespace mxcsr {
namespace {
// The status bits and the <cfenv> flag of each.
struct bitflag {
  int32_t bit;
  int flag;
};
constexpr bitflag flags[] = {
    {1 << 0, FE_INVALID}, {1 << 2, FE_DIVBYZERO}, {1 << 3, FE_OVERFLOW}, {1 << 4, FE_UNDERFLOW}, {1 << 5, FE_INEXACT},
};
constexpr int32_t status_bits = 0x3f;
}  // namespace

void mxcsr_init() {
  if (st.mxcsr_allocated == 1) return;
  // Nothing to prepare: the flags are reached through <cfenv>.
  st.mxcsr_allocated = 1;
}

int32_t stmxcsr() {
  const int raised = std::fetestexcept(FE_ALL_EXCEPT);
  int32_t value = 0;
  // Adds up the bits of the raised flags: division by zero together with an inexact result gives 4
  // + 32 = 36.
  for (const auto& f : flags)
    if (raised & f.flag) value |= f.bit;
  return value;
}

void ldmxcsr(int32_t value) {
  int clear = 0, raise = 0;
  // The conditional picks which of the two masks receives the flag, so a table entry lands in
  // exactly one: value 5 puts invalid and division by zero in raise and the other three in clear.
  for (const auto& f : flags) (value & status_bits & f.bit ? raise : clear) |= f.flag;
  std::feclearexcept(clear);
  // Every exception is masked, so raising a flag only sets it.
  if (raise) std::feraiseexcept(raise);
}

void clear_flags() { std::feclearexcept(FE_ALL_EXCEPT); }
}  // namespace mxcsr

void vxaprb(int32_t clear, int32_t& found, fstr text, fstr) {
  mxcsr::mxcsr_init();
  const int32_t value = mxcsr::stmxcsr();
  if (clear != 0) mxcsr::ldmxcsr(value & ~int32_t{0x3f});
  constexpr int32_t invalid = 1 << 0, divzero = 1 << 2, overflow = 1 << 3;
  found = (value & (overflow | divzero | invalid)) != 0 ? 1 : 0;
  text.fill();
  if (!found) return;
  std::string s = " ";
  auto add = [&](std::string_view piece) {
    if (s.size() > 1) s += ", ";
    s += piece;
  };
  if (value & overflow) add("arithmetic overflow");
  if (value & divzero) add("division by zero");
  if (value & invalid) add("invalid operation");
  text.set(s);
}

void vxapw3(vx::formula_report report, int32_t unit, int32_t completion, int32_t unit2, std::string_view where,
            std::string_view where2, int32_t makeerror, int32_t& foundfatal, fstr errmes) {
  foundfatal = 0;
  int32_t found = 0;
  vx::ftext problem(78);
  // Reading and clearing come before the test of errmes, so a check that runs while an error is
  // pending still leaves the flags clear for later work.
  vxaprb(1, found, problem, errmes);
  if (vx::passup(errmes, "VXAPW3")) return;

  if (vxbas1::st.intarithproblem != 0) {
    if (!found) {
      found = 1;
      problem = "integer overflow";
    } else {
      // Drops the blank padding before adding. The longest result, with four problems, takes 75
      // characters and fits the 78 of problem.
      const auto n = static_cast<std::size_t>(zpsll(problem));
      problem = std::string(problem.view().substr(0, n)) + ", integer overflow";
    }
  }
  if (!found) return;

  // Counted before the choice of what to print, so warnings past the twentieth still raise the
  // count.
  const int32_t n = ++vxbas1::st.numberarithmeticproblemsfound;
  const bool fatal = vxbas1::st.arithmeticproblemfatal != 0;

  bool printed = false;
  if (fatal) {
    if (report != nullptr) {
      vxto1("\\n    Arithmetic error report\\n%t", "    -----------------------", 0, errmes);
      if (vx::passup(errmes, "VXAPW3")) return;
    }
    vxto2("\\n \\%\\% Have encountered the following arithmetic problem(s)", "\\n   %t", problem, " ", 0, 0, errmes);
    if (vx::passup(errmes, "VXAPW3")) return;
    printed = true;
  } else if (n <= 20) {
    vxto2("\\n \\%\\%WARNING. Have encountered the following arithmetic problem(s)", "\\n   %t", problem, " ", 0, 0,
          errmes);
    if (vx::passup(errmes, "VXAPW3")) return;
    printed = true;
  }

  if (printed && report == nullptr) {
    vxto1(" This problem occurred \\b %t", where, 0, errmes);
    if (vx::passup(errmes, "VXAPW3")) return;
    if (!vx::rtrim(where2).empty()) {
      vxto1(" %t", where2, 0, errmes);
      if (vx::passup(errmes, "VXAPW3")) return;
    }
    vxmanref::manreftt("vxk9.7.4", " ", errmes);
    if (vx::passup(errmes, "VXAPW3")) return;
  }

  // A warning that was not printed still reaches vxwrn and leaves its W text in errmes; makeerror
  // and report play no part in this branch.
  if (!fatal) {
    int32_t one = 1;
    vxwrn("in", one);
    errmes.set("W-Arithmetic problem - " + problem.str());
    return;
  }

  foundfatal = 1;
  if (makeerror == 0) return;
  // If the report ends in an error, that message is kept and passed up; the general message below
  // is set only when it returns without one.
  if (report != nullptr) {
    if (completion == 0)
      report(-100, unit, errmes);
    else
      report(-120, unit2, errmes);
    if (vx::passup(errmes, "VXAPW3")) return;
  }
  vx::fail(errmes, "E-Arithmetic problem - " + problem.str(), "VXAPW3");
}

void vxaprw(std::string_view where, std::string_view where2, fstr errmes) {
  vxaprw2(nullptr, 0, 0, 0, where, where2, errmes);
  vx::passup(errmes, "VXAPRW");
}

void vxaprw2(vx::formula_report report, int32_t unit, int32_t completion, int32_t unit2, std::string_view where,
             std::string_view where2, fstr errmes) {
  int32_t foundfatal = 0;
  // The fatal switch doubles as makeerror: a nonzero switch makes the error, and with 0 vxapw3
  // returns from its warning branch before reading makeerror.
  vxapw3(report, unit, completion, unit2, where, where2, vxbas1::st.arithmeticproblemfatal, foundfatal, errmes);
  vx::passup(errmes, "VXAPRW2");
}

void vxapw2(std::string_view where, std::string_view where2, int32_t makeerror, int32_t& foundfatal, fstr errmes) {
  vxapw3(nullptr, 0, 0, 0, where, where2, makeerror, foundfatal, errmes);
  vx::passup(errmes, "VXAPW2");
}

namespace {

// i to the power j in wrapping 32-bit arithmetic.
int32_t wrapped_power(int32_t i, int32_t j) {
  if (j == 0) return 1;
  // For bases beyond 1 and -1 the reciprocal truncates to 0, as 5 to the power -2 is 0.04. An odd
  // negative j such as -3 has remainder -1, not 1, hence the comparison with 0.
  if (j < 0) {
    if (i == 1) return 1;
    if (i == -1) return j % 2 == 0 ? 1 : -1;
    return 0;  // also for a zero base, whose power is then found to overflow
  }
  // Unsigned products wrap where signed overflow would be undefined. For 3 to the power 5, result
  // becomes 3, base goes to 9 and then 81, and the last step gives 3 * 81 = 243.
  uint32_t base = static_cast<uint32_t>(i), result = 1;
  for (uint32_t e = static_cast<uint32_t>(j); e != 0;) {
    if (e & 1u) result *= base;
    e >>= 1;
    if (e != 0) base *= base;
  }
  return static_cast<int32_t>(result);
}

// x to the integer power j by repeated squaring in single precision.
float real_power(float x, int32_t j) {
  // The negation is done in 64 bits because the negative of -2147483648 does not fit in 32.
  uint64_t e = j < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(j)) : static_cast<uint64_t>(j);
  float result = 1.0f, base = x;
  while (e != 0) {
    if (e & 1u) result *= base;
    e >>= 1;
    if (e != 0) base *= base;  // no square beyond the last one needed
  }
  return j < 0 ? 1.0f / result : result;
}

}  // namespace

int32_t vxintop(std::string_view op, int32_t i, int32_t j) {
  if (vxbas1::st.intarithproblem != 0) return 1;
  const char o = op.size() == 1 ? op[0] : ' ';
  const auto ui = static_cast<uint32_t>(i), uj = static_cast<uint32_t>(j);
  const double di = i, dj = j;
  int32_t r = 0;
  double d = 0.0;
  switch (o) {
    case '+':
      r = static_cast<int32_t>(ui + uj);
      d = di + dj;
      break;
    case '-':
      r = static_cast<int32_t>(ui - uj);
      d = di - dj;
      break;
    case '*':
      r = static_cast<int32_t>(ui * uj);
      d = di * dj;
      break;
    case '^': {
      r = wrapped_power(i, j);
      // The floating-point power only measures the integer result: whatever
      // it raises is no problem of the computation being checked.
      std::fexcept_t saved;
      std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
      d = std::pow(di, dj);
      std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
      break;
    }
    default:
      // NaN fails both comparisons below, so an unknown operator is recorded as an overflow and
      // returns 1.
      d = std::numeric_limits<double>::quiet_NaN();
      break;
  }
  const double dr = r;
  // A wrapped result is off by a multiple of 4294967296, far outside the margin of 10000, while
  // rounding in d stays well inside it for results that fit. For 2147483647 + 1, r is -2147483648
  // and d is 2147483648, so the first comparison fails.
  if (d - 10000.0 <= dr && dr <= d + 10000.0) return r;
  vxbas1::st.intarithproblem = 1;
  return 1;
}

int32_t vxrintop(std::string_view op, float x, int32_t j, fstr errmes) {
  if (vxbas1::st.intarithproblem != 0) return 1;
  const char o = op.size() == 1 ? op[0] : ' ';
  if (o != '+' && o != '-' && o != '*' && o != '^') {
    vx::interr(errmes, "E-Unexpected OpType: " + std::string(op), "VXRINTOP");
    return 1;
  }
  const float fj = static_cast<float>(j);
  float v = 0.0f;
  switch (o) {
    case '+':
      v = x + fj;
      break;
    case '-':
      v = x - fj;
      break;
    case '*':
      v = fj * x;
      break;
    default:
      v = real_power(x, j);
      break;
  }
  // A value that is not finite or lies beyond the 64-bit range gives the
  // most negative 64-bit integer, which no bound accepts; only a value in
  // range is converted.
  constexpr float two63 = 9223372036854775808.0f;
  int64_t r = std::numeric_limits<int64_t>::min();
  if (std::isfinite(v) && v < two63 && v >= -two63) r = static_cast<int64_t>(v);

  vx::ftext text(20);
  int32_t len = 0, maxint = 0, minint = 0, valid = 0;
  // The bounds are fetched as text and converted on each call, with len giving the part of text to
  // convert. A failure here returns 1 with errmes set and leaves the integer flag alone.
  vxbnfc("max int", text, len, errmes);
  if (vx::passup(errmes, "VXRINTOP")) return 1;
  vxchti(text.view().substr(0, static_cast<std::size_t>(len)), maxint, errmes);
  if (vx::passup(errmes, "VXRINTOP")) return 1;
  vxbnfc("min int", text, len, errmes);
  if (vx::passup(errmes, "VXRINTOP")) return 1;
  vxctai(text.view().substr(0, static_cast<std::size_t>(len)), valid, minint, errmes);
  if (vx::passup(errmes, "VXRINTOP")) return 1;
  if (!valid) {
    vx::interr(errmes, "E-Min Int / integer problem", "VXRINTOP");
    return 1;
  }
  if (minint <= r && r <= maxint) return static_cast<int32_t>(r);
  vxbas1::st.intarithproblem = 1;
  return 1;
}
