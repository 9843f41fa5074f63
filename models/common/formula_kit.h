// The kit of the formula bodies: the frame every formula routine shares,
// the arrays of the store indexed by the current set sizes, the subset maps
// and single-precision sums.  Everything that could go wrong with the data
// is checked once, before the loops (an unallocated coefficient, a set
// whose size changed since its coefficient was allocated, a map entry
// outside the extent it indexes, the first element of an empty set); the
// loops themselves hold no call and no test.
//
// Divisions are checked where the body writes them (k.divide), under the
// formula's zero-divide policy; a failed division records the first
// failure, gives 1 and lets the loops run on, and the frame reports it
// after the loops.  Integer sums are guarded (kit::add, kit::int_sum).
// Conditions use the quiet comparisons (std::isgreater and kin), so that a
// NaN makes a condition false without raising the invalid-operation flag.
//
// A formula routine is one line of frame around a body.  For a formula
// A(1, r) = Σ_{i ∈ set 4} B(σ2(i), r), r ∈ set 1 (A and B coefficients 3
// and 4 over sets 6 and 1, subset 2 placing set 4 in set 6; the fixed
// element 1 needs set 6 not to be empty):
//
//   void body(vx::kit::scope& k) {
//     const int32_t n1 = vx::kit::size(1), n4 = vx::kit::size(4);
//     vx::kit::real_array<2> a, b;
//     vx::kit::subset_map s2;
//     if (!k.open(3, a) || !k.open(4, b)) return;
//     if (n1 == 0) return;                       // the loops store nothing
//     if (!k.first_of(6) || !k.map(2, n4, vx::kit::size(6), s2)) return;
//     for (int32_t r = 1; r <= n1; ++r)
//       a(1, r) = vx::kit::sum(n4, [&](int32_t i) { return b(s2(i), r); });
//   }
//   void s000NN(vx::model_context& cx, char doflag, vx::fstr errmes) {
//     vx::run_formula(cx, {"S000NN", statement, line, "A"}, doflag, body, errmes);
//   }
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "models/common/block_runner.h"
#include "models/common/table_store.h"
#include "run_frame/arithmetic_checks.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/messages.h"
#include "run_frame/outside_input.h"

namespace vx {

// What a formula's divisions do with a zero denominator.
enum class zero_divide : uint8_t {
  none,          // the formula does not divide
  no_default,    // every zero denominator fails (code 2)
  zero_by_zero,  // zero over zero gives kxinc1's zdzval, counted; a nonzero
                 // numerator fails (code 4), a constant one too (code 2)
};

// What the frame needs of a formula: its trace name ("S00006"), statement
// number, ZEP line, left-hand side's name and zero-divide policy (none
// when it does not divide).  For a set formula (run_set_formula) also the
// subset whose map start holds its flags and the big set they run over.
struct formula_info {
  std::string_view trace;
  int32_t statement = 0;
  int32_t line = 0;
  std::string_view lhs;
  zero_divide div = zero_divide::none;
  int32_t flag_subset = 0;
  int32_t flag_big = 0;
};

// A set formula: trace name, statement number, ZEP line, the set's name,
// the subset S that places the flags and the big set b.
struct set_formula_info {
  std::string_view trace;
  int32_t statement = 0;
  int32_t line = 0;
  std::string_view set;
  int32_t subset = 0;
  int32_t big = 0;
};

namespace kit {

// The current size of set S for loops and strides; a negative size counts
// as 0.
inline int32_t size(int32_t s) {
  const int32_t n = kxinc5::st.ssz(s);
  return n < 0 ? 0 : n;
}

// A coefficient of N dimensions in the store, first index fastest, of
// values T (float for a real coefficient, int32_t for an integer one).
template <class T, std::size_t N>
struct coef_array {
  T* p = nullptr;
  std::array<int64_t, N> stride{};
  template <class... I>
  requires(sizeof...(I) == N) T& operator()(I... i) const {
    const std::array<int64_t, N> at{static_cast<int64_t>(i)...};
    int64_t off = 0;
    for (std::size_t d = 0; d < N; ++d) off += (at[d] - 1) * stride[d];
    return p[off];
  }
};
template <std::size_t N>
using real_array = coef_array<float, N>;
template <std::size_t N>
using int_array = coef_array<int32_t, N>;

// The flags of a set formula: f(k) = 1 when element k of the big set
// belongs to the new set, else 0.
struct set_flags {
  int32_t* base = nullptr;
  int32_t& operator()(int32_t k) const { return base[k - 1]; }
};

// An index active at a division: its name, its set and the element it
// stands at.
struct index_at {
  std::string_view name;
  int32_t set = 0;
  int32_t element = 0;
};

// Up to seven active indices, built where a division fails.
struct index_list {
  std::array<index_at, 7> at{};
  std::size_t size = 0;
};

// A real coefficient of any rank, as the shared formula shapes below walk
// it: its values in storage order (first index fastest) and, per
// dimension, its set, extent and stride.  Rank 0 is one value.
struct flat_array {
  float* p = nullptr;
  int32_t rank = 0;
  std::array<int32_t, 7> set{}, n{};
  std::array<int64_t, 7> stride{};
};

// A + B in 32-bit integers: directly when both lie in -10^9..10^9, else
// through vxintop, which gives 1 on overflow (and while the overflow flag
// is set).
inline int32_t add(int32_t a, int32_t b) {
  constexpr int32_t limit = 1000000000;
  if (a >= -limit && a <= limit && b >= -limit && b <= limit) return a + b;
  return vxintop("+", a, b);
}

// An integer sum from 0, the terms added with add in ascending order of I.
template <class F>
inline int32_t int_sum(int32_t n, F term) {
  int32_t t = 0;
  for (int32_t i = 1; i <= n; ++i) t = add(t, term(i));
  return t;
}

// The map of a subset: m(x) is the position in the big set of element x of
// the small set.  Chains are written m2(m1(x)).
struct subset_map {
  const int32_t* base = nullptr;
  int32_t operator()(int32_t x) const { return base[x - 1]; }
};

// Single precision from 0.0, the terms added in ascending order of I.
template <class F>
inline float sum(int32_t n, F term) {
  float t = 0.0f;
  for (int32_t i = 1; i <= n; ++i) t += term(i);
  return t;
}

// The checks of one formula's data before its loops.  Each answers true
// when all is well; otherwise ERRMES holds the error with the routine's
// trace and the body returns.
class scope {
 public:
  scope(model_context& cx, const formula_info& f, vx::fstr errmes) : store_(cx.store), f_(f), errmes_(errmes) {}

  // A to the array of coefficient CSNO, real for a real_array and integer
  // for an int_array, which must be allocated with extents that are the
  // current sizes of its sets.
  template <class T, std::size_t N>
  bool open(int32_t csno, coef_array<T, N>& a) {
    const coef_shape* shape = allocated_shape(csno);
    if (!shape) return false;
    const coef_shape& s = *shape;
    constexpr char type = std::is_same_v<T, float> ? 'r' : 'i';
    // A coefficient without arguments is an array of one element.
    const bool single = s.rank == 0 && N == 1;
    if (s.type != type || (s.rank != static_cast<int32_t>(N) && !single))
      return internal("E-Unexpected coefficient shape");
    int64_t stride = 1;
    for (std::size_t d = 0; d < N && !single; ++d) {
      const int32_t n = size(s.dims[d].set);
      if (store_.extent(csno, static_cast<int32_t>(d) + 1) != n) return internal("E-Set size changed since allocation");
      a.stride[d] = stride;
      stride *= n;
    }
    if (single) a.stride[0] = 1;
    if constexpr (std::is_same_v<T, float>)
      a.p = store_.real_data(csno);
    else
      a.p = store_.integer_data(csno);
    return true;
  }

  // A to the array of real coefficient CSNO whatever its rank, with the
  // same checks.
  bool open(int32_t csno, flat_array& a);

  // F to the flags of a set formula, one per element of its big set, at
  // the map start of its subset.  When there are flags to write, the start
  // must have been reserved and the maps must hold them all.
  bool flags(set_flags& fl);

  // N / D, checked: D equal to 0 (either sign) takes the formula's
  // zero-divide policy; a failure gives 1 and records the first one, with
  // DIVNO the ordinal of the division in the formula (from 1) and AT the
  // active indices, innermost first.  A NaN denominator divides.
  float divide(float n, float d, int32_t divno, std::initializer_list<index_at> at = {}) {
    if (d != 0.0f) [[likely]]
      return n / d;
    return zero_denominator(n, d, false, divno, {at.begin(), at.size()});
  }
  // The same, for a caller that has the active indices built only when the
  // denominator is 0: AT() gives them as an index_list.
  template <class F>
  float divide_then(float n, float d, int32_t divno, F at) {
    if (d != 0.0f) [[likely]]
      return n / d;
    const index_list l = at();
    return zero_denominator(n, d, false, divno, {l.at.data(), l.size});
  }
  // The same for a constant numerator C, which fails with code 2 under
  // every policy unless it is 0 over 0 under the zero/zero default.
  float divide_constant(float c, float d, int32_t divno, std::initializer_list<index_at> at = {}) {
    if (d != 0.0f) [[likely]]
      return c / d;
    return zero_denominator(c, d, true, divno, {at.begin(), at.size()});
  }

  // An internal error with the routine's trace; false.
  bool unexpected(std::string_view message) { return internal(message); }

  // For a body that calls a library routine: its ERRMES, and whether all
  // is well after the call (else the routine's trace line is added).
  vx::fstr errmes() { return errmes_; }
  bool ok() { return !vx::passup(errmes_, f_.trace); }

  // The formula's arithmetic error code (0 none) and its counts of zero
  // over zero and nonzero over zero divisions that took a default.
  int32_t ier() const { return ier_; }
  int32_t nzd() const { return nzd_; }
  int32_t nnzd() const { return nnzd_; }

  // M to the map of subset SSNO, of which the loops use elements 1..USED;
  // each of those entries must lie within 1..BOUND, the extent it indexes.
  bool map(int32_t ssno, int32_t used, int32_t bound, subset_map& m) {
    m = subset_map{};
    if (used <= 0) return true;
    const vx::Arr1<int32_t>& ssmpst = kxinc5::st.ssmpst;
    const vx::Arr1<int32_t>& ssmp = kxinc6::st.ssmp;
    if (ssno < 1 || ssno > ssmpst.size()) return internal("E-Subset map out of range");
    const int64_t start = ssmpst(ssno);
    // The maps are built from the subset records: in a block of the model
    // a map that does not fit the formula is damage of the statement file.
    if (start < 1 || start + used - 1 > ssmp.size()) return from_records("E-Subset map out of range");
    for (int64_t x = start; x < start + used; ++x)
      if (ssmp(x) < 1 || ssmp(x) > bound) return from_records("E-Subset map out of range");
    m.base = ssmp.data() + (start - 1);
    return true;
  }

  // Set S must have an element 1 for the formula to use it.
  bool first_of(int32_t s) {
    if (size(s) >= 1) return true;
    const vx::TextArr& stnm = kxinc5::st.stnm;
    const std::string_view name = s >= 1 && s <= stnm.size() ? stnm(s) : std::string_view{};
    vxto2("\\n \\%\\% Set '%t' is empty, but the formula for coefficient",
          " \"%t\" at line %i in the ZEP file needs its first element.", name, f_.lhs, f_.line, 0, errmes_);
    if (vx::passup(errmes_, f_.trace)) return false;
    vx::fail(errmes_, "E-Empty set in formula", f_.trace);
    return false;
  }

 private:
  bool internal(std::string_view message) {
    vx::interr(errmes_, message, f_.trace);
    return false;
  }
  // What the statement records made does not fit: while they are being
  // carried out, damage of the file they come from; else an internal error.
  bool from_records(std::string_view message) {
    vx::damaged_input(errmes_, message, f_.trace);
    return false;
  }
  // The shape of coefficient CSNO when the store holds it allocated;
  // otherwise nullptr, with the error made.
  const coef_shape* allocated_shape(int32_t csno) {
    if (csno < 1 || csno > store_.count()) return internal("E-Unexpected CSNO"), nullptr;
    if (!store_.allocated(csno)) return internal("E-Coefficient not allocated"), nullptr;
    return &store_.shape(csno);
  }
  float zero_denominator(float n, float d, bool constant, int32_t divno, std::span<const index_at> at);

  table_store& store_;
  const formula_info& f_;
  vx::fstr errmes_;
  int32_t ier_ = 0, nzd_ = 0, nnzd_ = 0;
};

// The formula shapes that recur across the models, written once.  W and T
// are real coefficients; DIMS are dimensions of W (from 1), the first the
// inner one; T runs over W's other dimensions in their order (checked).
// The loops go through the arrays in storage order, the first index
// fastest, so that a sum or the first failed division is the same as in
// loops written out with the last index outermost.

// T(others) = Σ W over DIMS: each total in single precision from 0.0, the
// index ascending; over a second dimension, the sum of the inner sums.
//   ROWTOT(s, u, r, t) = Σ_{n} ROWWGT(n, s, u, r, t):
//     vx::kit::total(k, coef::rowwgt, coef::rowtot, {1});
void total(scope& k, int32_t w, int32_t t, std::initializer_list<int32_t> dims);

// W(i) = W(i) / T(others), division 1 of the formula under its zero-divide
// policy; NAMES has the letter of each of W's indices, first to last (the
// active indices of a failed division, innermost first).  WHERE_POSITIVE
// divides only where T > 0 (a quiet comparison), leaving W elsewhere.
//   ROWWGT(n, s, u, r, t) = ROWWGT(n, s, u, r, t) / ROWTOT(s, u, r, t):
//     vx::kit::divide_by_total(k, coef::rowwgt, coef::rowtot, {1}, "nsurt");
void divide_by_total(scope& k, int32_t w, int32_t t, std::initializer_list<int32_t> dims, std::string_view names,
                     bool where_positive = false);

// Every element of C = V.
//   TRADE1(x, j, f, t) = 42: vx::kit::fill(k, coef::trade1, 42.0f);
void fill(scope& k, int32_t c, float v);

// C = 1 / N with N the count of set S as a guarded integer sum, taken as a
// real; an empty set divides the constant 1 by zero (code 2).
void reciprocal_of_count(scope& k, int32_t c, int32_t s);

}  // namespace kit

using formula_body = void (*)(kit::scope& k);

// The frame of every formula routine: the context of the Arithmetic error
// report, the check of the floating-point status before, the body unless
// DOFLAG is 'n', then, in a formula that divides, the division-count report
// (with echo1 set and no failed division) and the Arithmetic error report
// of a failed division, the check after it, and the skip of the statement's
// record group, which comes last because the error report reads it.  Each
// error returns at once with the routine's trace; after a failed division
// the record group is not skipped.
void run_formula(model_context& cx, const formula_info& f, char doflag, formula_body body, vx::fstr errmes);
// The same for a set formula, whose context names the set and whose kind
// is "st".  Before the body, in the pass that builds sets (the preliminary
// pass or the second post-simulation pass, with set formulas allowed to
// reserve, zgtpsi word 2), the subset's map start becomes zgtpsi word 1 + 1
// and the maps are grown to hold the flags; zgtpsi word 1 is left for the
// SET statement that turns the flags into the set.
void run_set_formula(model_context& cx, const set_formula_info& f, char doflag, formula_body body, vx::fstr errmes);

}  // namespace vx
