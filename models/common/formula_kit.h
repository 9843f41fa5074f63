// The kit of the formula bodies: the frame every formula routine shares,
// the arrays of the store indexed by the current set sizes, the subset maps
// and single-precision sums.  Everything that could go wrong with the data
// is checked once, before the loops (an unallocated coefficient, a set
// whose size changed since its coefficient was allocated, a map entry
// outside the extent it indexes, the first element of an empty set); the
// loops themselves hold no call and no test.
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
#include <string_view>

#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "models/common/block_runner.h"
#include "models/common/table_store.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/messages.h"

namespace vx {

// What the frame needs of a formula: its trace name ("S00006"), statement
// number, ZEP line and left-hand side's name.
struct formula_info {
  std::string_view trace;
  int32_t statement = 0;
  int32_t line = 0;
  std::string_view lhs;
};

namespace kit {

// The current size of set S for loops and strides; a negative size counts
// as 0.
inline int32_t size(int32_t s) {
  const int32_t n = kxinc5::st.ssz(s);
  return n < 0 ? 0 : n;
}

// A real coefficient of N dimensions in the store, first index fastest.
template <std::size_t N>
struct real_array {
  float* p = nullptr;
  std::array<int64_t, N> stride{};
  template <class... I>
  requires(sizeof...(I) == N) float& operator()(I... i) const {
    const std::array<int64_t, N> at{static_cast<int64_t>(i)...};
    int64_t off = 0;
    for (std::size_t d = 0; d < N; ++d) off += (at[d] - 1) * stride[d];
    return p[off];
  }
};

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
  scope(table_store& store, const formula_info& f, vx::fstr errmes) : store_(store), f_(f), errmes_(errmes) {}

  // A to the array of real coefficient CSNO, which must be allocated with
  // extents that are the current sizes of its sets.
  template <std::size_t N>
  bool open(int32_t csno, real_array<N>& a) {
    if (csno < 1 || csno > store_.count()) return internal("E-Unexpected CSNO");
    if (!store_.allocated(csno)) return internal("E-Coefficient not allocated");
    const coef_shape& s = store_.shape(csno);
    if (s.type != 'r' || s.rank != static_cast<int32_t>(N)) return internal("E-Unexpected coefficient shape");
    int64_t stride = 1;
    for (std::size_t d = 0; d < N; ++d) {
      const int32_t n = size(s.dims[d].set);
      if (store_.extent(csno, static_cast<int32_t>(d) + 1) != n) return internal("E-Set size changed since allocation");
      a.stride[d] = stride;
      stride *= n;
    }
    a.p = store_.real_data(csno);
    return true;
  }

  // M to the map of subset SSNO, of which the loops use elements 1..USED;
  // each of those entries must lie within 1..BOUND, the extent it indexes.
  bool map(int32_t ssno, int32_t used, int32_t bound, subset_map& m) {
    m = subset_map{};
    if (used <= 0) return true;
    const vx::Arr1<int32_t>& ssmpst = kxinc5::st.ssmpst;
    const vx::Arr1<int32_t>& ssmp = kxinc6::st.ssmp;
    if (ssno < 1 || ssno > ssmpst.size()) return internal("E-Subset map out of range");
    const int64_t start = ssmpst(ssno);
    if (start < 1 || start + used - 1 > ssmp.size()) return internal("E-Subset map out of range");
    for (int64_t x = start; x < start + used; ++x)
      if (ssmp(x) < 1 || ssmp(x) > bound) return internal("E-Subset map out of range");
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
  table_store& store_;
  const formula_info& f_;
  vx::fstr errmes_;
};

}  // namespace kit

using formula_body = void (*)(kit::scope& k);

// The frame of every formula routine: the context of the Arithmetic error
// report, the check of the floating-point status before, the body unless
// DOFLAG is 'n', the check after it, and the skip of the statement's record
// group, which comes last because the error report reads it.  Each error
// returns at once with the routine's trace.
void run_formula(model_context& cx, const formula_info& f, char doflag, formula_body body, vx::fstr errmes);

}  // namespace vx
