/*
 * Runs one formula from start to finish and supplies the array operations its body can use. The
 * frame first records in aritherror what is being calculated, then reserves flag space where a set
 * needs it, calls the body with a scope, and turns failed or replaced divisions into reports.
 * Coefficients are handled as flat storage with strides, so one loop serves arrays of different
 * rank. Failed divisions do not stop the body: the scope keeps the first one, and the frame acts
 * on it after the body returns.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "models/common/formula_kit.h"
#include "run_frame/arithmetic_checks.h"
#include "run_frame/number_text.h"
#include "run_frame/vxbas1.h"
#include "statement_records/aritherror.h"
#include "statements/zpedz.h"

namespace vx {

namespace kit {

// Points fl at the flags of a set inside the shared array ssmp, using the 1-based start held in
// ssmpst. An empty flag_big succeeds with fl left cleared, before the start is even looked at.
bool scope::flags(set_flags& fl) {
  fl = set_flags{};
  const int32_t n = size(f_.flag_big);
  if (n == 0) return true;
  const vx::Arr1<int32_t>& ssmpst = kxinc5::st.ssmpst;
  vx::Arr1<int32_t>& ssmp = kxinc6::st.ssmp;
  const int32_t ssno = f_.flag_subset;
  if (ssno < 1 || ssno > ssmpst.size()) return internal("E-Subset map out of range");
  const int64_t start = ssmpst(ssno);
  // The usable room is the smaller of the declared size and the real storage. With start 11 and n
  // 5 the flags fill places 11 to 15, so room must be at least 15, and base is data() + 10.
  const int64_t room = std::min<int64_t>(kxinc6::st.dssmp, ssmp.size());
  if (start < 1 || start + n - 1 > room) return internal("E-Subset map out of range");
  fl.base = ssmp.data() + (start - 1);
  return true;
}

// Supplies the value that stands in for a quotient whose denominator is zero. With the
// zero-by-zero default on, 0/0 gives zdzval and is counted in nzd_; 5/0 sets ier_ to 4, or to 2 if
// the denominator is constant, and gives 1 so that the calculation can go on.
float scope::zero_denominator(float n, float d, bool constant, int32_t divno, std::span<const index_at> at) {
  const bool default_on = f_.div == zero_divide::zero_by_zero;
  if (default_on && n == 0.0f) {
    ++nzd_;
    return kxinc1::st.zdzval;
  }
  // Only the first failure is recorded; later ones must not overwrite the indices and operands
  // that belong to the code in ier_.
  if (ier_ == 0) {
    ier_ = default_on && !constant ? 4 : 2;
    aritherror::state& a = aritherror::st;
    a.errordivno = divno;
    // The module holds up to 10 indices; no formula has more.
    a.numactiveind = static_cast<int32_t>(std::min<std::size_t>(at.size(), 10));
    int32_t k = 0;
    for (const index_at& x : at) {
      if (++k > a.numactiveind) break;
      a.errorindname(k).set(x.name);
      a.errorindsetno(k) = x.set;
      a.errorindval(k) = x.element;
    }
    a.errorrval1 = n;
    a.errorrval2 = d;
  }
  return 1.0f;
}

// Describes a real coefficient as a data pointer with sizes and strides, the first dimension
// varying fastest. Sizes 3, 4, 2 give strides 1, 3, 12. A rank of 0 leaves the loop unused and
// still yields the pointer.
bool scope::open(int32_t csno, flat_array& a) {
  a = flat_array{};
  const coef_shape* shape = allocated_shape(csno);
  if (!shape) return false;
  const coef_shape& s = *shape;
  if (s.type != 'r') return internal("E-Unexpected coefficient shape");
  a.rank = s.rank;
  int64_t stride = 1;
  for (int32_t d = 0; d < s.rank; ++d) {
    const std::size_t j = static_cast<std::size_t>(d);
    a.set[j] = s.dims[j].set;
    a.n[j] = size(a.set[j]);
    // The strides come from the present set sizes, so a size that differs from the allocated
    // extent would make them address the wrong elements.
    if (store_.extent(csno, d + 1) != a.n[j]) return internal("E-Set size changed since allocation");
    a.stride[j] = stride;
    stride *= a.n[j];
  }
  a.p = store_.real_data(csno);
  return true;
}

namespace {

// W and T of a shared shape, with T's dimensions matched to W's others:
// for each dimension of W, T's stride there (0 for a summed one).
struct total_pair {
  flat_array w, t;
  std::array<int64_t, 7> t_stride{};
  std::array<bool, 7> is_summed{};
  std::array<int32_t, 2> summed{};  // W's summed dimensions from 0, inner first
  int32_t nsummed = 0;
};

// Opens W and T and matches their dimensions. For W of sizes 3, 4, 2 summed over dimension 2, T
// has sizes 3, 2 and t_stride becomes 1, 0, 3. The numbers in dims count from 1, must be one or
// two, and may not repeat.
bool open_pair(scope& k, int32_t w, int32_t t, std::initializer_list<int32_t> dims, total_pair& tp) {
  if (!k.open(w, tp.w) || !k.open(t, tp.t)) return false;
  bool ok = dims.size() >= 1 && dims.size() <= 2 && tp.t.rank == tp.w.rank - static_cast<int32_t>(dims.size());
  std::array<bool, 7>& is_summed = tp.is_summed;
  for (const int32_t d : dims) {
    if (!ok || d < 1 || d > tp.w.rank || is_summed[static_cast<std::size_t>(d - 1)]) {
      ok = false;
      break;
    }
    is_summed[static_cast<std::size_t>(d - 1)] = true;
    tp.summed[static_cast<std::size_t>(tp.nsummed++)] = d - 1;
  }
  std::size_t j = 0;
  for (std::size_t d = 0; ok && d < static_cast<std::size_t>(tp.w.rank); ++d) {
    if (is_summed[d]) continue;
    // The sets themselves must agree, not just their sizes, and T must keep W's order of
    // dimensions. The rank check above keeps j within T's dimensions.
    if (tp.t.set[j] != tp.w.set[d]) ok = false;
    tp.t_stride[d] = tp.t.stride[j++];
  }
  return ok || k.unexpected("E-Unexpected coefficient shape");
}

}  // namespace

// Stores in T the sums of W over one or two dimensions. The first entry of dims is the inner sum;
// swapping two entries changes the order of addition and so possibly the rounding.
void total(scope& k, int32_t w, int32_t t, std::initializer_list<int32_t> dims) {
  total_pair tp;
  if (!open_pair(k, w, t, dims, tp)) return;
  // With a single summed dimension summed[1] is still 0, so q and sq then describe dimension 1 and
  // are not used.
  const std::size_t p = static_cast<std::size_t>(tp.summed[0]), q = static_cast<std::size_t>(tp.summed[1]);
  const int32_t np = tp.w.n[p], nq = tp.nsummed == 2 ? tp.w.n[q] : 0;
  const int64_t sp = tp.w.stride[p], sq = tp.w.stride[q];
  const float* wp = tp.w.p;
  // T's elements in storage order, with the offset in W of their first term.
  int64_t count = 1;
  for (int32_t d = 0; d < tp.t.rank; ++d) count *= tp.t.n[static_cast<std::size_t>(d)];
  std::array<int32_t, 7> idx{};
  int64_t base = 0;
  for (int64_t e = 0; e < count; ++e) {
    if (tp.nsummed == 1)
      tp.t.p[e] = sum(np, [&](int32_t i) { return wp[base + (i - 1) * sp]; });
    else
      tp.t.p[e] = sum(
          nq, [&](int32_t j) { return sum(np, [&](int32_t i) { return wp[base + (i - 1) * sp + (j - 1) * sq]; }); });
    // The next element of T: W's other dimensions step like an odometer.
    for (std::size_t d = 0; d < static_cast<std::size_t>(tp.w.rank); ++d) {
      if (tp.is_summed[d]) continue;
      base += tp.w.stride[d];
      if (++idx[d] < tp.w.n[d]) break;
      // A dimension that has run out gives back its whole span before the next one steps. For
      // sizes 3, 4, 2 summed over dimension 2, base runs 0, 1, 2, then 3 - 3 + 12 = 12, 13, 14.
      base -= tp.w.stride[d] * tp.w.n[d];
      idx[d] = 0;
    }
  }
}

// Divides each element of W in place by its total in T, which must already hold the totals. names
// gives one character for each dimension of W, used to label the indices.
void divide_by_total(scope& k, int32_t w, int32_t t, std::initializer_list<int32_t> dims, std::string_view names,
                     bool where_positive) {
  total_pair tp;
  if (!open_pair(k, w, t, dims, tp)) return;
  const std::size_t rank = static_cast<std::size_t>(tp.w.rank);
  if (names.size() != rank) {
    k.unexpected("E-Unexpected coefficient shape");
    return;
  }
  int64_t count = 1;
  for (std::size_t d = 0; d < rank; ++d) count *= tp.w.n[d];
  std::array<int32_t, 7> idx{};  // from 0
  int64_t at_t = 0;
  for (int64_t e = 0; e < count; ++e) {
    const float tot = tp.t.p[at_t];
    // With where_positive, elements whose total is zero, negative or NaN keep their value and no
    // division is attempted.
    if (!where_positive || std::isgreater(tot, 0.0f))
      tp.w.p[e] = k.divide_then(tp.w.p[e], tot, 1, [&] {
        index_list l;
        for (std::size_t d = 0; d < rank; ++d) l.at[d] = {names.substr(d, 1), tp.w.set[d], idx[d] + 1};
        l.size = rank;
        return l;
      });
    for (std::size_t d = 0; d < rank; ++d) {
      // A summed dimension has stride 0 here, so at_t stays on the same total while it steps. With
      // t_stride 1, 0, 3 and sizes 3, 4, 2, at_t repeats 0, 1, 2 four times and then moves to 3,
      // 4, 5.
      at_t += tp.t_stride[d];
      if (++idx[d] < tp.w.n[d]) break;
      at_t -= tp.t_stride[d] * tp.w.n[d];
      idx[d] = 0;
    }
  }
}

void fill(scope& k, int32_t c, float v) {
  flat_array a;
  if (!k.open(c, a)) return;
  // Starting from 1 makes a coefficient of rank 0 count as one element, while an empty set gives 0
  // and nothing is written.
  int64_t count = 1;
  for (int32_t d = 0; d < a.rank; ++d) count *= a.n[static_cast<std::size_t>(d)];
  std::fill(a.p, a.p + count, v);
}

// Sets a one-element coefficient to 1 over the size of set s: 0.25 for four elements. An empty set
// makes the denominator 0, which is left to divide_constant.
void reciprocal_of_count(scope& k, int32_t c, int32_t s) {
  real_array<1> v;
  if (!k.open(c, v)) return;
  const int32_t n = int_sum(size(s), [](int32_t) { return 1; });
  v(1) = k.divide_constant(1.0f, static_cast<float>(n), 1);
}

}  // namespace kit

namespace {

// What the formula computes: "coefficient" or "set".
void frame(model_context& cx, const formula_info& f, std::string_view what, std::string_view igtp, char doflag,
           formula_body body, vx::fstr errmes) {
  const std::string quoted = "\"" + std::string(f.lhs) + "\"";
  const std::string where = "at line " + vx::itoa(f.line) + " in the ZEP file";
  const std::string action = "formula for " + std::string(what) + " " + quoted;
  // This must be in place before the body runs, because zero_denominator adds the division number,
  // indices and operands to the same state.
  aritherror::st.currentaction = action;
  aritherror::st.currentaction2 = where;
  aritherror::st.currentigno = f.statement;
  aritherror::st.currentigtp = igtp;

  // A problem left over from earlier work is reported as such.
  vxaprw(" before calculating " + action, where, errmes);
  if (vx::passup(errmes, f.trace)) return;

  // With doflag 'n' the calculation and its reports are skipped, but the skarb call at the end is
  // still made.
  if (doflag != 'n') {
    // A set formula reserves its flags' place in the pass that builds sets.
    if (f.flag_subset != 0 && (zgprei::st.prelim() != 0 || zgpostsim1::st.postsimpass2() != 0) &&
        zgtpsi::st.prelimsets() != 0) {
      if (f.flag_subset < 1 || f.flag_subset > kxinc5::st.ssmpst.size())
        return vx::interr(errmes, "E-Subset map out of range", f.trace);
      // The flags start just after the places in use: with nssmp 40 and a set of 10, the start is
      // 41 and zgincp is asked for 50. The start must be stored before the body runs, since
      // scope::flags reads it.
      const int32_t tpsi = zgtpsi::st.nssmp();
      kxinc5::st.ssmpst(f.flag_subset) = tpsi + 1;
      cx.ex.zgincp(tpsi + kit::size(f.flag_big), kxinc6::st.dssmp, "DSSMP", errmes);
      if (vx::passup(errmes, f.trace)) return;
    }
    kit::scope k(cx, f, errmes);
    body(k);
    if (vx::isE(errmes)) return;  // the body's check has begun the trace with the routine's name
    // Replaced divisions are reported only if echo is on and no division failed; a failure takes
    // the branch below instead.
    if (f.div != zero_divide::none && kxinc1::st.echo1 != 0 && k.ier() == 0) {
      zpedz(k.nzd(), kxinc1::st.zdzval, k.nnzd(), kxinc1::st.ndzval, "fm", errmes);
      if (vx::passup(errmes, f.trace)) return;
    }
    // A failed division: the report reads the record group, which stays
    // where it is.
    if (k.ier() != 0) {
      zgier(k.ier(), cx.rv.axsun, errmes);
      peret(f.trace);
      return;
    }
    // With problems fatal this prints the report of the statement, which
    // reads the record group still standing next on the unit.
    vxaprw2(zgier, cx.rv.axsun, 0, 0, " while calculating " + action, where, errmes);
    if (vx::passup(errmes, f.trace)) return;
  }

  cx.ex.skarb(cx.rv.axsun, 1, "    ", vxbas1::st.tfilpb, errmes);
  vx::passup(errmes, f.trace);
}

}  // namespace

void run_formula(model_context& cx, const formula_info& f, char doflag, formula_body body, vx::fstr errmes) {
  frame(cx, f, "coefficient", "fm", doflag, body, errmes);
}

void run_set_formula(model_context& cx, const set_formula_info& f, char doflag, formula_body body, vx::fstr errmes) {
  // The values follow the member order of formula_info. With zero_divide::none, any zero
  // denominator counts as a failure with code 2, even for 0/0.
  const formula_info info{f.trace, f.statement, f.line, f.set, zero_divide::none, f.subset, f.big};
  frame(cx, info, "set", "st", doflag, body, errmes);
}

}  // namespace vx
