#include "simulation_steps/zgmnz.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "header_arrays/chained_records.h"
#include "manual_refs/vxmanref.h"
#include "run_frame/arithmetic_checks.h"
#include "run_frame/close_files.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/open_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"

using vx::fstr;

namespace zgmnz {

namespace {

// The status given to vxaerr and vxderr for an allocation that could not
// be had and a free of an array not allocated.
constexpr int32_t no_memory_status = 5014;

// Does the text begin with the word?  Words are compared on their own
// length, exactly.
bool lead_is(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && text.substr(0, word.size()) == word;
}

int32_t length(const auto& a) { return a.allocated() ? static_cast<int32_t>(a.size()) : 0; }

// The lengths from the arrays, MMNZ48 first, then MINMMNZ.
void lengths() {
  st.mmnz = length(st.eqrow);
  st.mmnz1 = length(st.eqcoef);
  st.mmnz2 = length(st.eqcol);
  st.mmnz48 = std::min(st.mmnz, st.mmnz1);
  st.minmmnz = std::min(st.mmnz48, st.mmnz2);
}

// x times n in single precision, truncated toward zero; a product beyond
// the integer range is held at its end.
int32_t times(float x, int32_t n) {
  const float v = x * static_cast<float>(n);
  if (!(v < 2147483648.0f)) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// One message: up to three format parts, three texts and two integers.
void mnz_say(fstr errmes, std::string_view f1, std::string_view f2, std::string_view f3, std::string_view t1,
             std::string_view t2, std::string_view t3, int32_t i1 = 0, int32_t i2 = 0) {
  vxtog("t", 0, f1, f2, f3, t1, t2, t3, i1, i2, 0.0f, 0.0f, errmes);
}
void mnz_say(fstr errmes, std::string_view f, std::string_view t1, int32_t i1 = 0, int32_t i2 = 0,
             std::string_view t2 = " ") {
  mnz_say(errmes, f, "\\x", "\\x", t1, t2, " ", i1, i2);
}

// The digits of a length that is not negative (the internal error of
// vxpitc otherwise).
std::string digits(int32_t n, fstr errmes) {
  vx::ftext text(12);
  int32_t count = 0;
  vxpitc(n, text, count, errmes);
  return std::string(text.view().substr(0, static_cast<std::size_t>(std::max(count, 0))));
}

// The three arrays by the position of their values on the work file.
enum array_id { coef = 0, row = 1, col = 2 };
constexpr std::array<array_id, 3> file_order{coef, row, col};

int32_t length_of(array_id a) {
  switch (a) {
    case coef:
      return length(st.eqcoef);
    case row:
      return length(st.eqrow);
    default:
      return length(st.eqcol);
  }
}
bool allocated(array_id a) {
  switch (a) {
    case coef:
      return st.eqcoef.allocated();
    case row:
      return st.eqrow.allocated();
    default:
      return st.eqcol.allocated();
  }
}
// Allocates the array at n elements (its earlier values dropped): 0, or 1
// when the memory cannot be had.
int allocate(array_id a, int32_t n) {
  switch (a) {
    case coef:
      return st.eqcoef.allocate(n);
    case row:
      return st.eqrow.allocate(n);
    default:
      return st.eqcol.allocate(n);
  }
}
void drop(array_id a) {
  switch (a) {
    case coef:
      st.eqcoef.deallocate();
      break;
    case row:
      st.eqrow.deallocate();
      break;
    default:
      st.eqcol.deallocate();
      break;
  }
}

template <class T>
std::span<T> all(vx::Arr1<T>& a) {
  return {a.data(), static_cast<std::size_t>(a.size())};
}

// The work file of one resize: the arrays written to it, how many values
// of each and the length each had.  Once the arrays are freed, a resize
// that does not finish (any error, whatever its place) gets them back at
// their old lengths with their values, or leaves them unallocated when
// that cannot be done; the file is deleted and its unit released in every
// case.
class work_file {
 public:
  // desc: the unit's description in the pool, or empty for none.
  work_file(std::string_view name, std::string_view desc) : name_(name), desc_(6, desc), described_(!desc.empty()) {}
  work_file(const work_file&) = delete;
  work_file& operator=(const work_file&) = delete;
  ~work_file() {
    vx::ftext scratch(70);
    if (freed_ && !done_) restore();
    if (unit_ == 0) return;
    if (vxfiles::connected(unit_)) clseq(unit_, "delete", scratch);
    release(scratch);
  }

  // A unit from the pool and the file vxbas1::zgmnzworkfile, new and
  // unformatted.
  bool open(fstr errmes) {
    int32_t unit = 0;
    if (described_)
      vxuni2("new", unit, desc_, errmes);
    else
      vxunit("new", unit, errmes);
    if (vx::passup(errmes, name_)) return false;
    unit_ = unit;
    int32_t reclused = 0, ok = 0;
    opseq(unit_, vx::rtrim(vxbas1::st.zgmnzworkfile), "new", "unformatted", 0, reclused, ok, errmes);
    if (vx::passup(errmes, name_)) return false;
    if (ok == 0) {
      vx::fail(errmes, "E-Unable to open work file", name_);
      return false;
    }
    return true;
  }

  // Writes the first count values of the array.
  bool save(array_id a, int32_t count, fstr errmes) {
    int32_t maxrec = 0;
    vxbnf1(a == coef ? "mmrlr" : "mmrli", maxrec, errmes);
    if (vx::passup(errmes, name_)) return false;
    const int32_t dim = length_of(a);
    if (a == coef)
      wr1r1(unit_, dim, all(st.eqcoef), 1, count, maxrec, errmes);
    else
      wr1i1(unit_, dim, all(a == row ? st.eqrow : st.eqcol), 1, count, maxrec, errmes);
    if (vx::passup(errmes, name_)) return false;
    saved_[a] = true;
    count_[a] = count;
    old_[a] = dim;
    return true;
  }

  // Frees the arrays written.
  void free_saved() {
    for (const array_id a : file_order)
      if (saved_[a]) drop(a);
    freed_ = true;
  }

  bool saved(array_id a) const { return saved_[a]; }
  int32_t old_length(array_id a) const { return old_[a]; }

  // Reads the values written back into the arrays from element 1, in the
  // order written; a count other than the one written is the internal
  // error problem[a].
  bool load(const std::array<std::string_view, 3>& problem, fstr errmes) {
    vxrew(unit_, errmes);
    if (vx::passup(errmes, name_)) return false;
    for (const array_id a : file_order) {
      if (!saved_[a]) continue;
      // An empty array still has its record on the file.
      const int32_t dim = std::max(length_of(a), 1);
      int32_t here = 0;
      if (a == coef)
        rd1r1(unit_, dim, all(st.eqcoef), 1, here, errmes);
      else
        rd1i1(unit_, dim, all(a == row ? st.eqrow : st.eqcol), 1, here, errmes);
      if (vx::passup(errmes, name_)) return false;
      if (here != count_[a]) {
        vx::interr(errmes, problem[a], name_);
        return false;
      }
    }
    return true;
  }

  // The resize has finished: closes the file deleting it and releases the
  // unit.
  bool finish(fstr errmes) {
    done_ = true;
    clseq(unit_, "delete", errmes);
    if (vx::passup(errmes, name_)) return false;
    release(errmes);
    unit_ = 0;
    return !vx::passup(errmes, name_);
  }

 private:
  void release(fstr errmes) {
    if (described_)
      vxuni2("end", unit_, desc_, errmes);
    else
      vxunit("end", unit_, errmes);
  }

  // The arrays written back at their old lengths with their values, or
  // unallocated when that cannot be had.
  void restore() {
    bool made = true;
    for (const array_id a : file_order) {
      if (!saved_[a]) continue;
      drop(a);
      if (made && allocate(a, old_[a]) != 0) made = false;
    }
    if (!made || unit_ == 0 || !load_quietly()) {
      for (const array_id a : file_order)
        if (saved_[a]) drop(a);
    }
    lengths();
  }
  // load without messages of its own: a failure only answers false.
  bool load_quietly() {
    vx::ftext scratch(70);
    vxrew(unit_, scratch);
    if (vx::isE(scratch)) return false;
    for (const array_id a : file_order) {
      if (!saved_[a]) continue;
      const int32_t dim = std::max(length_of(a), 1);
      int32_t here = 0;
      if (a == coef)
        rd1r1(unit_, dim, all(st.eqcoef), 1, here, scratch);
      else
        rd1i1(unit_, dim, all(a == row ? st.eqrow : st.eqcol), 1, here, scratch);
      if (vx::isE(scratch) || here != count_[a]) return false;
    }
    return true;
  }

  std::string_view name_;
  vx::ftext desc_;
  bool described_;
  int32_t unit_ = 0;
  std::array<bool, 3> saved_{};
  std::array<int32_t, 3> count_{}, old_{};
  bool freed_ = false, done_ = false;
};

// The arrays to be resized must all be allocated before anything is
// written: otherwise the deallocation error, and nothing changes.
bool all_allocated(std::initializer_list<std::pair<array_id, bool>> which, std::string_view name, fstr errmes) {
  int32_t missing = 0;
  for (const auto& [a, on] : which)
    if (on && !allocated(a)) ++missing;
  if (missing == 0) return true;
  vxderr(no_memory_status, errmes);
  peretm(name, errmes);
  return false;
}

// ---------------------------------------------------------------------------
// allmnz2

constexpr std::string_view allmnz2_name = "ALLMNZ2";

// Allocates EQROW, EQCOL and EQCOEF in this order; on a failure frees
// those it allocated.
bool make_three(int32_t n1, int32_t n2, int32_t n3) {
  if (st.eqrow.allocate(n1) != 0) return false;
  if (st.eqcol.allocate(n3) != 0) {
    st.eqrow.deallocate();
    return false;
  }
  if (st.eqcoef.allocate(n2) != 0) {
    st.eqrow.deallocate();
    st.eqcol.deallocate();
    return false;
  }
  return true;
}

void free_three() {
  st.eqrow.deallocate();
  st.eqcol.deallocate();
  st.eqcoef.deallocate();
}

// A message of the three lengths, MMNZ2 as digits after the routine's name
// when the format names it.
bool say_lengths(fstr errmes, std::string_view format, int32_t n1, int32_t n2, int32_t n3, bool named = true) {
  const std::string d3 = digits(n3, errmes);
  if (vx::passup(errmes, allmnz2_name)) return false;
  if (named)
    mnz_say(errmes, format, allmnz2_name, n1, n2, d3);
  else
    mnz_say(errmes, format, d3, n1, n2);
  return !vx::passup(errmes, allmnz2_name);
}

void no_memory_error(std::string_view name, fstr errmes) {
  vxaerr(no_memory_status, errmes);
  if (vx::isE(errmes)) peretm(name, errmes);
}

// The arithmetic-problem flag as it was on entry is given back on every
// return: the overflows of the factor tries are not problems of the run.
struct keep_intarith {
  int32_t saved = vxbas1::st.intarithproblem;
  ~keep_intarith() { vxbas1::st.intarithproblem = saved; }
};

}  // namespace

void allmnz2(std::string_view action, int32_t n1, int32_t n2, int32_t n3, fstr errmes) {
  constexpr std::string_view name = allmnz2_name;
  const bool d = lead_is(action, "d"), e = lead_is(action, "e"), p = lead_is(action, "p");
  if (d || e) {
    const int32_t missing = !st.eqrow.allocated() + !st.eqcol.allocated() + !st.eqcoef.allocated();
    free_three();
    lengths();
    if (missing != 0) {
      vxderr(no_memory_status, errmes);
      peretm(name, errmes);
      return;
    }
  } else if (!p) {
    return vx::interr(errmes, "E-Unexpected ACTION", name);
  }
  if (n1 > n2) return vx::interr(errmes, "E-MMNZ/MMNZ1 problem", name);
  const std::string d3 = digits(n3, errmes);
  if (vx::passup(errmes, name)) return;

  bqnznx::st.mnznox = 0;
  mnz_say(errmes, "(ALLMNZ2 - ACTION=\"%t\", N1=%i, N2=%i, N3=%t, MNZNOX is FALSE)", vx::rtrim(action), n1, n2, d3);
  if (vx::passup(errmes, name)) return;

  keep_intarith flag;
  bool made = false;
  // The factor tries: a margin that fits is proved, then the arrays are
  // made with half that margin.
  constexpr std::array<float, 3> factors{1.2f, 1.1f, 1.05f};
  for (int32_t t = 1; e && !made && t <= 3 && bqnznx::st.mnznox == 0; ++t) {
    const float f = factors[static_cast<std::size_t>(t - 1)];
    vxbas1::st.intarithproblem = 0;
    std::array<int32_t, 3> m{};
    bool over = false;
    for (std::size_t k = 0; k < 3 && !over; ++k) {
      m[k] = vxrintop("*", f, k == 0 ? n1 : k == 1 ? n2 : n3, errmes);
      if (vx::passup(errmes, name)) return;
      over = vxbas1::st.intarithproblem != 0;
    }
    if (over) continue;
    if (!say_lengths(errmes, "%t. Trying MMNZ=%i, MMNZ1=%i, MMNZ2=%t", m[0], m[1], m[2])) return;
    if (!make_three(m[0], m[1], m[2])) {
      mnz_say(errmes, "(%t - TRY %i did not work)", name, t);
      if (vx::passup(errmes, name)) return;
      continue;
    }
    free_three();
    const float g = (1.0f + f) * 0.5f;
    const int32_t u1 = times(g, n1), u2 = times(g, n2), u3 = times(g, n3);
    if (!say_lengths(errmes, "%t. Trying (to be used) MMNZ=%i, MMNZ1=%i, MMNZ2=%t", u1, u2, u3)) return;
    if (!make_three(u1, u2, u3)) {
      lengths();
      vxto("\\n ** Reallocation failed.", errmes);
      if (vx::passup(errmes, name)) return;
      return no_memory_error(name, errmes);
    }
    made = true;
  }
  if (!made) {
    if (!say_lengths(errmes, "%t. Trying MMNZ=%i, MMNZ1=%i, MMNZ2=%t", n1, n2, n3)) return;
    // A first allocation finds the arrays free.
    const bool held = st.eqrow.allocated() || st.eqcol.allocated() || st.eqcoef.allocated();
    if (held || !make_three(n1, n2, n3)) {
      lengths();
      return no_memory_error(name, errmes);
    }
  }
  lengths();
  if (!p) {
    if (!say_lengths(errmes, "(Reallocated MMNZ=%i, MMNZ1=%i, MMNZ2=%t)", st.mmnz, st.mmnz1, st.mmnz2, false)) return;
  }
  zgdebg::st.debg(208) = 1;
  st.eqcoef.fill(-246.123f);
}

void allmnz(std::string_view action, int32_t n1, int32_t n2, fstr errmes) {
  allmnz2(action, n1, n2, n2, errmes);
  vx::passup(errmes, "ALLMNZ");
}

// ---------------------------------------------------------------------------
// zgsvraeqcol

void zgsvraeqcol(int32_t newvalue, fstr errmes) {
  constexpr std::string_view name = "ZGSVRAEQCOL";
  const int32_t dimorig = length(st.eqcol);
  if (dimorig < newvalue) return vx::interr(errmes, "E-NewValue,DimOrig problem", name);
  if (!all_allocated({{col, true}}, name, errmes)) return;
  work_file wf(name, "");
  if (!wf.open(errmes) || !wf.save(col, newvalue, errmes)) return;
  wf.free_saved();
  mnz_say(errmes, "  [%t. Reallocating MMNZ2 from %i down to %i.]", name, dimorig, newvalue);
  if (vx::passup(errmes, name)) return;
  if (allocate(col, newvalue) != 0) return no_memory_error(name, errmes);
  lengths();
  if (!wf.load({"", "", "E-NHERE,NewValue problem"}, errmes)) return;
  wf.finish(errmes);
}

// ---------------------------------------------------------------------------
// zgsvramnzxx

void zgsvramnzxx(int32_t inccoef, int32_t incrow, int32_t inccol, fstr errmes) {
  constexpr std::string_view name = "ZGSVRAMNZ";
  const std::array<int32_t, 3> inc{inccoef, incrow, inccol};
  const auto grows = [&](array_id a) { return inc[a] > 0; };
  if (!all_allocated({{coef, grows(coef)}, {row, grows(row)}, {col, grows(col)}}, name, errmes)) return;
  work_file wf(name, "");
  if (!wf.open(errmes)) return;
  for (const array_id a : file_order)
    if (grows(a) && !wf.save(a, length_of(a), errmes)) return;
  wf.free_saved();
  static constexpr std::array<std::string_view, 3> label{"MMNZ1", "MMNZ", "MMNZ2"};
  for (const array_id a : {col, coef, row}) {
    if (!grows(a)) continue;
    const std::string by = "  [%t. Increasing " + std::string(label[a]) + " by %i.]";
    const std::string from = "  [%t. Increasing " + std::string(label[a]) + " from %i to %i.]";
    const int64_t want = int64_t{wf.old_length(a)} + inc[a];
    mnz_say(errmes, by, name, inc[a]);
    if (vx::passup(errmes, name)) return;
    mnz_say(errmes, from, name, wf.old_length(a), static_cast<int32_t>(std::min<int64_t>(want, INT32_MAX)));
    if (vx::passup(errmes, name)) return;
    // A length beyond the largest integer cannot be had either.
    if (want > INT32_MAX || allocate(a, static_cast<int32_t>(want)) != 0) return no_memory_error(name, errmes);
    lengths();
  }
  if (!wf.load({"E-NHERE1,MMNZ1Orig problem", "E-NHERE2,MMNZOrig problem", "E-NHERE3,MMNZ2Orig problem"}, errmes))
    return;
  if (!wf.finish(errmes)) return;
  lengths();
}

// ---------------------------------------------------------------------------
// zgsvramnz

namespace {

constexpr std::string_view svra_name = "ZGSVRAMNZ";

// The message of the lengths the arrays would have, "3" or "fr".
bool say_try(fstr errmes, bool three, std::string_view what, const std::array<int32_t, 3>& len) {
  if (three) {
    const std::string d3 = digits(len[col], errmes);
    if (vx::passup(errmes, svra_name)) return false;
    mnz_say(errmes, "  [%t. " + std::string(what) + " MMNZ=%i, MMNZ1=%i, MMNZ2=%t.]", svra_name, len[row], len[coef],
            d3);
  } else {
    mnz_say(errmes, "  [%t. " + std::string(what) + " MMNZ=%i, MMNZ1=%i.]", svra_name, len[row], len[coef]);
  }
  return !vx::passup(errmes, svra_name);
}

// Compression instead of growth, after earlier tries went badly or several
// growths: true when it is turned on (the arrays stay as they are).
bool svra_compress_instead(bool ma48ag, fstr errmes) {
  auto& b = vxbas1::st;
  if (zgdebg::st.debg(138) != 0 || !ma48ag || lead_is(b.compressma48a, "yes")) return false;
  std::string_view reason;
  if (st.numtry1fails + st.numtry2fails >= 3)
    reason = "Looks like cannot increase MMNZ etc much more";
  else if (st.numnwalnz >= 4)
    reason = "Have increased MMNZ etc a few times before";
  if (reason.empty()) return false;
  b.compressma48a = "yes";
  mnz_say(errmes, "\\n \\%\\%INFORMATION. %t. So, \\n%t,", "\\n    are turning on compression within MA48AG and\\n%t.",
          "\\x", reason, "     instead of increasing MMNZ etc", "     continuing with the same MMNZ etc values");
  return true;
}

// Near the largest integer the speed goes down: the rate of growth is
// lowered when NEWMINVALUE comes close to it.
bool svra_near_largest(int32_t newminvalue, fstr errmes) {
  constexpr std::string_view name = svra_name;
  auto& b = vxbas1::st;
  vx::ftext text(20);
  int32_t len = 0, valid = 0, maxint = 0;
  vxbnfc("max int", text, len, errmes);
  if (vx::passup(errmes, name)) return false;
  vxctip(text.view().substr(0, static_cast<std::size_t>(std::clamp(len, 0, 20))), valid, maxint, errmes);
  if (vx::passup(errmes, name)) return false;
  if (valid == 0) {
    vx::interr(errmes, "E-Expect integer from max int call", name);
    return false;
  }
  const float w = 0.98f * static_cast<float>(maxint);
  const float nmv = static_cast<float>(newminvalue);
  const std::string_view speed = b.increasemmnzratema48;
  const char* lowered = nullptr;
  if (nmv * 1.2f > w && !lead_is(speed, "slow"))
    lowered = "slow";
  else if (nmv * 1.3f > w && (lead_is(speed, "fast") || lead_is(speed, "veryfast")))
    lowered = "medium";
  if (lowered == nullptr) return true;
  b.increasemmnzratema48 = lowered;
  mnz_say(errmes, "\\n Are setting INCREASE_MMNZ ", "\\n  to \"%t\" since new minimum value %i for MMNZ",
          "\\n   is close to the largest value %i allowed.", lowered, " ", " ", newminvalue, maxint);
  if (vx::passup(errmes, name)) return false;
  vxmanref::manreftt("vxk5.5.2.2", "[See section 5.2.2 of VXK-5.]", errmes);
  return !vx::passup(errmes, name);
}

// The rate of growth: the factors of the tries before the one at
// NewMinValue, and the factor of the length used after a factor's length
// could be had.
enum class svra_rate { slow, medium, fast, veryfast };
struct svra_factors {
  svra_rate rate = svra_rate::slow;
  std::array<float, 3> factor{};
  int32_t nfac = 0;
  float to_be_used(float f) const {
    switch (rate) {
      case svra_rate::medium:
        return (f + 1.0f) * 0.5f;
      case svra_rate::fast:
        return (5.0f * f + 1.0f) / 6.0f;
      default:
        return f;
    }
  }
};

bool svra_factors_of(int32_t beyond, std::string_view speed, svra_factors& f, fstr errmes) {
  if (beyond == 0 || lead_is(speed, "slow")) return true;
  if (lead_is(speed, "medium")) {
    f.rate = svra_rate::medium;
    f.factor = {1.2f, 1.1f, 1.05f};
  } else if (lead_is(speed, "fast")) {
    f.rate = svra_rate::fast;
    f.factor = {1.3f, 1.2f, 1.1f};
  } else if (lead_is(speed, "veryfast")) {
    f.rate = svra_rate::veryfast;
    f.factor = {1.5f, 1.35f, 1.15f};
  } else {
    vx::interr(errmes, "E-Unexpected value of IncreaseMMNZRateMA48: " + std::string(vx::rtrim(speed)), svra_name);
    return false;
  }
  f.nfac = 3;
  return true;
}

// NewMinValue times a factor of at least 1: never below NewMinValue, which
// single precision may hold a little lower.
int32_t beyond_min(int32_t newminvalue, float f) { return std::max(newminvalue, times(f, newminvalue)); }

// The arrays that grow, saved on the work file and freed.
struct svra_growth {
  bool three;
  int32_t newminvalue;
  std::array<bool, 3> grow;
  work_file& wf;

  int32_t beyond_min(float f) const { return zgmnz::beyond_min(newminvalue, f); }
  // The lengths the arrays have when those grown get n: never below their
  // old lengths.
  std::array<int32_t, 3> lengths_at(int32_t n) const {
    std::array<int32_t, 3> l{};
    for (const array_id a : file_order) l[a] = grow[a] ? std::max(n, wf.old_length(a)) : length_of(a);
    return l;
  }
  // Allocates the arrays grown at those lengths, EQCOEF, EQROW, EQCOL,
  // stopping at the first failure; then frees those it made.
  bool make_grown(const std::array<int32_t, 3>& l) const {
    for (const array_id a : file_order) {
      if (!grow[a]) continue;
      if (allocate(a, l[a]) != 0) {
        for (const array_id x : file_order)
          if (grow[x]) drop(x);
        return false;
      }
    }
    return true;
  }
  void free_grown() const {
    for (const array_id a : file_order)
      if (grow[a]) drop(a);
  }
};

// The tries: a round of positions with factors, then NewMinValue.  A
// length at or above one that failed is not tried again.  LAST_FAILED is
// set when not even NewMinValue could be had; false when the run stops.
bool svra_tries(const svra_growth& g, const svra_factors& f, bool& last_failed, fstr errmes) {
  constexpr std::string_view name = svra_name;
  const int32_t newminvalue = g.newminvalue;
  std::array<float, 3> round = f.factor;
  int32_t k = f.nfac;  // positions with a factor in this round
  bool first_round = true;
  int64_t lastfail = 0;
  for (int32_t p = 1;;) {
    const bool last = p == k + 1;
    const int32_t tryvalue = last ? newminvalue : g.beyond_min(round[static_cast<std::size_t>(p - 1)]);
    if (tryvalue < 1 || tryvalue < newminvalue) {
      mnz_say(errmes, "NewMinValue=%i but TryValue=%i.", " ", newminvalue, tryvalue);
      if (vx::passup(errmes, name)) return false;
      vx::interr(errmes, "E-Bad TryValue", name);
      return false;
    }
    if (first_round && p == 1) lastfail = int64_t{tryvalue} + 1;
    if (tryvalue >= lastfail) {
      // Known to fail: the next position, or, at the last one, the
      // failure of the last position.
      if (!last) {
        ++p;
        continue;
      }
      last_failed = true;
      return true;
    }
    const auto l = g.lengths_at(tryvalue);
    if (!say_try(errmes, g.three, "Trying", l)) return false;
    if (g.make_grown(l)) {
      if (!last) {
        g.free_grown();
        const int32_t used = g.beyond_min(f.to_be_used(round[static_cast<std::size_t>(p - 1)]));
        const auto u = g.lengths_at(used);
        if (!say_try(errmes, g.three, "Trying (to be used)", u)) return false;
        if (!g.make_grown(u)) {
          vxto("\\n ** Reallocation failed.", errmes);
          if (vx::passup(errmes, name)) return false;
          no_memory_error(name, errmes);
          return false;
        }
      }
      ++st.numnwalnz;
      return true;
    }
    lastfail = tryvalue;
    if (p == k && newminvalue < tryvalue) {
      mnz_say(errmes, " [Trying %i failed. Trying smaller values.]", " ", tryvalue);
      if (vx::passup(errmes, name)) return false;
      const float fp = round[static_cast<std::size_t>(p - 1)];
      round = {(2.0f * fp + 1.0f) / 3.0f, (fp + 2.0f) / 3.0f, 0.0f};
      k = 2;
      p = 1;
      first_round = false;
      continue;
    }
    mnz_say(errmes, "(%t - TRY %i did not work)", name, p);
    if (vx::passup(errmes, name)) return false;
    if (p == 1) ++st.numtry1fails;
    if (p == 2) ++st.numtry2fails;
    if (p == 3) ++st.numtry3fails;
    if (last) {
      last_failed = true;
      return true;
    }
    ++p;
  }
}

// Not even NewMinValue: for the analyse step, compression with the arrays
// as they were; otherwise the error, with the arrays back as they were.
bool svra_after_failure(const svra_growth& g, bool ma48ag, int32_t& outflag, fstr errmes) {
  constexpr std::string_view name = svra_name;
  auto& b = vxbas1::st;
  if (zgdebg::st.debg(134) != 0 || !ma48ag || lead_is(b.compressma48a, "yes")) {
    no_memory_error(name, errmes);
    return false;
  }
  std::array<int32_t, 3> old{};
  for (const array_id a : file_order) old[a] = g.grow[a] ? g.wf.old_length(a) : length_of(a);
  if (!g.make_grown(old)) {
    no_memory_error(name, errmes);
    return false;
  }
  b.compressma48a = "yes";
  mnz_say(errmes, "\\n \\%\\%INFORMATION. Could not increase MMNZ etc because\\n%t.",
          "\\n  Instead turning on compression within MA48AG and\\n%t.", "\\x", "     of insufficient memory",
          "     continuing with the same MMNZ etc values", " ");
  if (vx::passup(errmes, name)) return false;
  outflag = 1;
  return true;
}

}  // namespace

void zgsvramnz(std::string_view caller, std::string_view dowhich, int32_t beyond, int32_t newminvalue, int32_t& outflag,
               fstr errmes) {
  constexpr std::string_view name = svra_name;
  outflag = 0;
  const bool three = lead_is(dowhich, "3"), fr = lead_is(dowhich, "fr");
  if (!three && !fr) return vx::interr(errmes, "E-Unexpected DOWHICH: " + std::string(vx::rtrim(dowhich)), name);
  if (newminvalue <= 0) {
    mnz_say(errmes, " NewMinValue=%i", " ", newminvalue);
    if (vx::passup(errmes, name)) return;
    return vx::interr(errmes, "E-Negative NewMinValue", name);
  }
  const int32_t testval = three ? std::min({st.mmnz, st.mmnz1, st.mmnz2}) : std::min(st.mmnz, st.mmnz1);
  if (newminvalue <= testval) {
    mnz_say(errmes, " NewMinValue=%i, TestVal=%i", " ", newminvalue, testval);
    if (vx::passup(errmes, name)) return;
    return vx::interr(errmes, "E-NewMinValue not bigger than TESTVAL", name);
  }
  const bool ma48ag = lead_is(caller, "ma48ag");
  if (svra_compress_instead(ma48ag, errmes)) {
    if (vx::passup(errmes, name)) return;
    outflag = 1;
    return;
  }
  if (!svra_near_largest(newminvalue, errmes)) return;
  svra_factors f;
  if (!svra_factors_of(beyond, vxbas1::st.increasemmnzratema48, f, errmes)) return;
  const int32_t target = f.nfac == 0 ? newminvalue : beyond_min(newminvalue, f.factor[0]);

  // The arrays to grow go to the work file and are freed.
  work_file wf(name, "NZWKUN");
  const svra_growth g{three,
                      newminvalue,
                      {length(st.eqcoef) < target, length(st.eqrow) < target, three && length(st.eqcol) < target},
                      wf};
  if (!wf.open(errmes)) return;
  if (!all_allocated({{coef, g.grow[coef]}, {row, g.grow[row]}, {col, g.grow[col]}}, name, errmes)) return;
  for (const array_id a : file_order)
    if (g.grow[a] && !wf.save(a, length_of(a), errmes)) return;
  wf.free_saved();

  bool last_failed = false;
  if (!svra_tries(g, f, last_failed, errmes)) return;
  if (last_failed && !svra_after_failure(g, ma48ag, outflag, errmes)) return;

  // The values back.
  zgdebg::st.debg(208) = 1;
  if (g.grow[coef]) st.eqcoef.fill(-123.123f);
  lengths();
  if (!say_try(errmes, three, "Reallocated", {st.mmnz1, st.mmnz, st.mmnz2})) return;
  if (!wf.load({"E-NHERE1,CoefDimOrig problem", "E-NHERE2,RowDimOrig problem", "E-NHERE3,ColDimOrig problem"}, errmes))
    return;
  wf.finish(errmes);
}

}  // namespace zgmnz
