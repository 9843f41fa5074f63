#include "simulation_steps/sparse_lu.h"

#include <klu.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace vx {

// Entries of a matrix by column (or, transposed, by row), 1-based: column j
// holds positions start(j) .. start(j + 1) - 1 of index and the values.
// Outside the unnamed namespace, since sparse_factors::impl holds them.
struct kept_entries {
  Arr1<int32_t> start, index;
  Arr1<double> dval;  // by column only: the values the library and the refinement use
  Arr1<float> fval;
  int32_t count() const { return static_cast<int32_t>(index.size()); }
};

namespace {

using namespace sparse_flag;

}  // namespace

struct sparse_factors::impl {
  klu_common common{};
  klu_symbolic* symbolic = nullptr;
  klu_numeric* numeric = nullptr;
  char form = ' ';
  int32_t n = 0;
  int32_t la = 0, licn = 0, lirn = 0;
  kept_entries cols, rows;  // the kept entries by column and by row
  Arr1<double> work;        // 3 N: solution, right-hand side, residual

  impl() { klu_defaults(&common); }
  ~impl() { drop(); }
  impl(const impl&) = delete;
  impl& operator=(const impl&) = delete;

  void drop_numeric() {
    if (numeric) klu_free_numeric(&numeric, &common);
    numeric = nullptr;
  }
  void drop() {
    drop_numeric();
    if (symbolic) klu_free_symbolic(&symbolic, &common);
    symbolic = nullptr;
    form = ' ';
    n = la = licn = lirn = 0;
    cols = kept_entries{};
    rows = kept_entries{};
    work.deallocate();
  }
};

sparse_factors::sparse_factors() : p_(new (std::nothrow) impl) { icntl(9) = 10; }
sparse_factors::~sparse_factors() = default;

int32_t sparse_factors::n() const { return p_ ? p_->n : 0; }
bool sparse_factors::usable() const { return p_ && p_->numeric; }
char sparse_factors::form() const { return p_ ? p_->form : ' '; }

kept_view sparse_factors::kept(bool transposed) const {
  if (!p_ || p_->n == 0) return {};
  const kept_entries& e = transposed ? p_->rows : p_->cols;
  return {p_->n,
          {e.start.data(), static_cast<std::size_t>(e.start.size())},
          {e.index.data(), static_cast<std::size_t>(e.index.size())},
          {e.fval.data(), static_cast<std::size_t>(e.fval.size())}};
}

// The state behind the factors (null only when it could not be made).
sparse_factors::impl* guts(sparse_factors& f) { return f.p_.get(); }

namespace {

// The checks of a factorisation's arguments: 0 or the refusal.
int32_t check_triplets(int32_t n, int32_t ne, std::span<const int32_t> irn, std::span<const int32_t> jcn,
                       std::span<const float> a) {
  if (n < 1 || n == std::numeric_limits<int32_t>::max()) return bad_n;
  const auto count = static_cast<std::size_t>(ne);
  if (ne < 0 || irn.size() < count || jcn.size() < count || a.size() < count) return bad_count;
  for (int32_t k = 1; k <= ne; ++k) {
    const int32_t i = at1(irn, k), j = at1(jcn, k);
    if (i < 1 || i > n || j < 1 || j > n) return bad_index;
  }
  return 0;
}

// Turns counts per column, in start(1..n), into the first positions, with
// start(n + 1) one past the last.
void counts_to_starts(Arr1<int32_t>& start, int32_t n) {
  int32_t pos = 1;
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t c = start(j);
    start(j) = pos;
    pos += c;
  }
  start(n + 1) = pos;
}

// The triplets (checked) by column, rows increasing, duplicates summed in
// double precision.  False when memory runs short.
bool compress(int32_t n, int32_t ne, std::span<const int32_t> irn, std::span<const int32_t> jcn,
              std::span<const float> a, kept_entries& out) {
  // Order the triplets by row (stable), then place them by column in that
  // order: every column then has its rows increasing.
  Arr1<int32_t> rstart, order, cstart, cnext, crow;
  Arr1<double> cval;
  if (rstart.allocate(n + 1, 0) || order.allocate(ne) || cstart.allocate(n + 1, 0) || cnext.allocate(n + 1) ||
      crow.allocate(ne) || cval.allocate(ne))
    return false;
  for (int32_t k = 1; k <= ne; ++k) ++rstart(at1(irn, k));
  counts_to_starts(rstart, n);
  for (int32_t k = 1; k <= ne; ++k) order(rstart(at1(irn, k))++) = k;
  for (int32_t k = 1; k <= ne; ++k) ++cstart(at1(jcn, k));
  counts_to_starts(cstart, n);
  for (int32_t j = 1; j <= n + 1; ++j) cnext(j) = cstart(j);
  for (int32_t t = 1; t <= ne; ++t) {
    const int32_t k = order(t);
    const int32_t pos = cnext(at1(jcn, k))++;
    crow(pos) = at1(irn, k);
    cval(pos) = at1(a, k);
  }
  // Sum the duplicates (neighbours within a column).
  int32_t nz = 0;
  for (int32_t j = 1; j <= n; ++j)
    for (int32_t p = cstart(j); p < cstart(j + 1); ++p)
      if (p == cstart(j) || crow(p) != crow(p - 1)) ++nz;
  kept_entries e;
  if (e.start.allocate(n + 1) || e.index.allocate(nz) || e.dval.allocate(nz) || e.fval.allocate(nz)) return false;
  int32_t q = 0;
  for (int32_t j = 1; j <= n; ++j) {
    e.start(j) = q + 1;
    for (int32_t p = cstart(j); p < cstart(j + 1); ++p) {
      if (p == cstart(j) || crow(p) != crow(p - 1)) {
        ++q;
        e.index(q) = crow(p);
        e.dval(q) = 0.0;
      }
      e.dval(q) += cval(p);
    }
  }
  e.start(n + 1) = q + 1;
  for (int32_t k = 1; k <= nz; ++k) e.fval(k) = static_cast<float>(e.dval(k));
  out = std::move(e);
  return true;
}

// The entries by row, from those by column.  False when memory runs short.
bool transpose(int32_t n, const kept_entries& c, kept_entries& out) {
  kept_entries t;
  const int32_t nz = c.count();
  Arr1<int32_t> next;
  if (t.start.allocate(n + 1, 0) || t.index.allocate(nz) || t.fval.allocate(nz) || next.allocate(n + 1)) return false;
  for (int32_t k = 1; k <= nz; ++k) ++t.start(c.index(k));
  counts_to_starts(t.start, n);
  for (int32_t i = 1; i <= n + 1; ++i) next(i) = t.start(i);
  for (int32_t j = 1; j <= n; ++j)
    for (int32_t p = c.start(j); p < c.start(j + 1); ++p) {
      const int32_t q = next(c.index(p))++;
      t.index(q) = j;
      t.fval(q) = c.fval(p);
    }
  out = std::move(t);
  return true;
}

// The outcome of a factorisation by the library.
enum class made { ok, structural, numerical, failed };
struct factor_result {
  made how = made::failed;
  int32_t rank = 0;  // structural or numerical rank when singular
  int32_t need = 0;  // kept entries and factor entries, when made
};

// The library's 0-based copies of the pattern.  False when memory runs short.
bool zero_based(int32_t n, const kept_entries& c, Arr1<int32_t>& ap, Arr1<int32_t>& ai) {
  if (ap.allocate(n + 1) || ai.allocate(c.count())) return false;
  for (int32_t j = 1; j <= n + 1; ++j) ap(j) = c.start(j) - 1;
  for (int32_t k = 1; k <= c.count(); ++k) ai(k) = c.index(k) - 1;
  return true;
}

// The most rows of a matrix whose numerical rank is estimated on a dense
// copy (32 MB of doubles); a larger one keeps the library's lower bound.
constexpr int32_t dense_rank_limit = 2000;

// An estimate of the numerical rank of the kept entries of a matrix that the
// library found singular after LOWER pivots (which the rank is at least):
// Gaussian elimination with complete pivoting on a dense copy, counting the
// pivots larger than N times the double-precision epsilon times the largest
// entry.  The library stops at its first zero pivot, so LOWER alone may be
// far below the rank (0 when the zero pivot comes first).  The estimate
// lies between LOWER and N - 1; a matrix too large for the dense copy, or
// memory refused, keeps LOWER.
int32_t rank_estimate(const sparse_factors::impl& p, int32_t lower) {
  const int32_t n = p.n;
  lower = std::clamp(lower, 0, std::max(n - 1, 0));
  if (n > dense_rank_limit) return lower;
  Arr1<double> a;  // row i, column j at i + n (j - 1)
  if (a.allocate(static_cast<int64_t>(n) * n, 0.0)) return lower;
  const auto at = [n](int32_t i, int32_t j) { return i + static_cast<int64_t>(n) * (j - 1); };
  double largest = 0.0;
  for (int32_t j = 1; j <= n; ++j)
    for (int32_t k = p.cols.start(j); k < p.cols.start(j + 1); ++k) {
      a(at(p.cols.index(k), j)) = p.cols.dval(k);
      largest = std::max(largest, std::fabs(p.cols.dval(k)));
    }
  if (!(largest > 0.0) || !std::isfinite(largest)) return lower;
  const double tol = static_cast<double>(n) * std::numeric_limits<double>::epsilon() * largest;
  // Rows and columns still to eliminate stand at positions r..n of these.
  Arr1<int32_t> row, col;
  if (row.allocate(n) || col.allocate(n)) return lower;
  for (int32_t k = 1; k <= n; ++k) row(k) = col(k) = k;
  int32_t rank = 0;
  for (int32_t r = 1; r <= n; ++r) {
    int32_t pi = r, pj = r;
    double big = -1.0;
    for (int32_t jj = r; jj <= n; ++jj)
      for (int32_t ii = r; ii <= n; ++ii)
        if (const double v = std::fabs(a(at(row(ii), col(jj)))); v > big) {
          big = v;
          pi = ii;
          pj = jj;
        }
    if (!(big > tol)) break;
    ++rank;
    std::swap(row(r), row(pi));
    std::swap(col(r), col(pj));
    const double piv = a(at(row(r), col(r)));
    for (int32_t ii = r + 1; ii <= n; ++ii) {
      const double m = a(at(row(ii), col(r))) / piv;
      if (m == 0.0) continue;
      for (int32_t jj = r + 1; jj <= n; ++jj) a(at(row(ii), col(jj))) -= m * a(at(row(r), col(jj)));
    }
  }
  return std::clamp(rank, lower, std::max(n - 1, 0));
}

// Factorises the kept entries of p (analysing them first when p has no
// symbolic object yet).
factor_result factorise(sparse_factors::impl& p) {
  factor_result r;
  if (p.cols.count() == 0) {  // no entries: every column is empty
    r.how = made::structural;
    return r;
  }
  Arr1<int32_t> ap, ai;
  if (!zero_based(p.n, p.cols, ap, ai)) return r;
  if (!p.symbolic) {
    p.symbolic = klu_analyze(p.n, ap.data(), ai.data(), &p.common);
    if (!p.symbolic) return r;
    const int32_t srank = p.symbolic->structural_rank;
    if (srank >= 0 && srank < p.n) {
      r.how = made::structural;
      r.rank = srank;
      return r;
    }
  }
  p.numeric = klu_factor(ap.data(), ai.data(), p.cols.dval.data(), p.symbolic, &p.common);
  if (p.common.status == KLU_SINGULAR) {
    p.drop_numeric();
    r.how = made::numerical;
    r.rank = rank_estimate(p, p.common.numerical_rank);
    return r;
  }
  if (!p.numeric || p.common.status != KLU_OK) {
    p.drop_numeric();
    return r;
  }
  const int64_t need = static_cast<int64_t>(p.cols.count()) + p.numeric->lnz + p.numeric->unz + p.numeric->nzoff;
  r.need = static_cast<int32_t>(std::min<int64_t>(need, std::numeric_limits<int32_t>::max()));
  r.how = made::ok;
  return r;
}

// Replaces whatever p held by the entries c of an N x N matrix and
// factorises them.
factor_result make_new(sparse_factors::impl& p, int32_t n, kept_entries&& c) {
  p.drop();
  p.n = n;
  p.cols = std::move(c);
  if (!transpose(n, p.cols, p.rows) || p.work.allocate(3 * static_cast<int64_t>(n))) return {};
  return factorise(p);
}

// Solves op(A) w = w in place with the factors.
bool lib_solve(sparse_factors::impl& p, bool trans, double* w) {
  const int ok = trans ? klu_tsolve(p.symbolic, p.numeric, p.n, 1, w, &p.common)
                       : klu_solve(p.symbolic, p.numeric, p.n, 1, w, &p.common);
  return ok != 0 && p.common.status == KLU_OK;
}

// r = b - op(A) x with the kept entries (all 0-based pointers to N values).
void residual(const sparse_factors::impl& p, bool trans, const double* b, const double* x, double* r) {
  const kept_entries& c = p.cols;
  if (trans) {
    for (int32_t j = 1; j <= p.n; ++j) {
      double s = 0.0;
      for (int32_t k = c.start(j); k < c.start(j + 1); ++k) s += c.dval(k) * x[c.index(k) - 1];
      r[j - 1] = b[j - 1] - s;
    }
    return;
  }
  for (int32_t i = 0; i < p.n; ++i) r[i] = b[i];
  for (int32_t j = 1; j <= p.n; ++j)
    for (int32_t k = c.start(j); k < c.start(j + 1); ++k) r[c.index(k) - 1] -= c.dval(k) * x[j - 1];
}

double lu_max_abs(const double* v, int32_t n) {
  double m = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double a = std::fabs(v[i]);
    if (a > m || std::isnan(a)) m = a;
    if (std::isnan(m)) break;
  }
  return m;
}

}  // namespace

}  // namespace vx

using vx::sparse_factors;
namespace flag = vx::sparse_flag;

void ma48a(int32_t n, int32_t ne, std::span<const int32_t> irn, std::span<const int32_t> jcn, std::span<const float> a,
           int32_t la, sparse_factors& f, vx::sparse_info& info) {
  int32_t refused = vx::check_triplets(n, ne, irn, jcn, a);
  if (!refused && la < 0) refused = flag::bad_count;
  sparse_factors::impl* p = guts(f);
  if (!refused && !p) refused = flag::library_failed;
  if (refused) {
    info(1) = refused;
    return;
  }
  // From here on the factors are replaced, or gone when this fails.
  info.fill(0);
  vx::kept_entries c;
  if (!vx::compress(n, ne, irn, jcn, a, c)) {
    p->drop();
    info(1) = flag::library_failed;
    return;
  }
  const vx::factor_result r = vx::make_new(*p, n, std::move(c));
  info(10) = r.how == vx::made::structural ? r.rank : n;
  info(5) = r.how == vx::made::numerical ? r.rank : n;
  if (r.how == vx::made::ok) {
    info(3) = info(4) = r.need;
    if (la >= r.need) {
      p->form = '4';
      p->la = la;
      return;
    }
  }
  info(1) = r.how == vx::made::ok           ? -3
            : r.how == vx::made::structural ? -4
            : r.how == vx::made::numerical  ? 2
                                            : flag::library_failed;
  p->drop();
}

void ma48b(int32_t n, int32_t ne, std::span<const int32_t> irn, std::span<const int32_t> jcn, std::span<const float> a,
           int32_t la, sparse_factors& f, vx::sparse_info& info) {
  int32_t refused = vx::check_triplets(n, ne, irn, jcn, a);
  if (!refused && la < 0) refused = flag::bad_count;
  sparse_factors::impl* p = guts(f);
  if (!refused && (!p || p->form != '4' || !p->symbolic)) refused = flag::no_factors;
  if (!refused && n != p->n) refused = flag::bad_n;
  vx::kept_entries c;
  if (!refused && !vx::compress(n, ne, irn, jcn, a, c)) {
    // The new values cannot even be looked at: the old factors must not
    // stand for them.
    p->drop_numeric();
    refused = flag::library_failed;
  }
  if (!refused) {
    const auto same = [](const vx::Arr1<int32_t>& u, const vx::Arr1<int32_t>& v) {
      return u.size() == v.size() && std::equal(u.begin(), u.end(), v.begin());
    };
    if (!same(c.start, p->cols.start) || !same(c.index, p->cols.index)) refused = flag::other_pattern;
  }
  if (refused) {
    info(1) = refused;
    return;
  }
  info.fill(0);
  p->drop_numeric();
  p->la = la;
  p->cols.dval = std::move(c.dval);
  p->cols.fval = std::move(c.fval);
  if (!vx::transpose(n, p->cols, p->rows)) {
    p->drop();
    info(1) = flag::library_failed;
    return;
  }
  const vx::factor_result r = vx::factorise(*p);
  info(10) = n;
  info(5) = r.how == vx::made::numerical ? r.rank : n;
  if (r.how == vx::made::ok) {
    info(4) = r.need;
    if (la >= r.need) return;
    info(1) = -3;
  } else {
    info(1) = r.how == vx::made::numerical ? 2 : flag::library_failed;
  }
  p->drop_numeric();
}

void ma48c(int32_t n, int32_t trans, int32_t job, sparse_factors& f, std::span<const float> rhs, std::span<float> x,
           vx::sparse_info& info) {
  sparse_factors::impl* p = guts(f);
  int32_t refused = 0;
  const auto count = static_cast<std::size_t>(n < 0 ? 0 : n);
  if (n < 1)
    refused = flag::bad_n;
  else if (!f.usable() || p->form != '4')
    refused = flag::no_factors;
  else if (n != p->n)
    refused = flag::bad_n;
  else if ((job != 2 && job != 4) || rhs.size() < count || x.size() < count || (job == 4 && f.icntl(9) < 0))
    refused = flag::bad_count;
  if (refused) {
    info(1) = refused;
    return;
  }
  double* xs = p->work.data();
  double* b = xs + n;
  double* r = b + n;
  for (int32_t i = 1; i <= n; ++i) b[i - 1] = xs[i - 1] = vx::at1(rhs, i);
  const bool tr = trans != 0;
  if (!vx::lib_solve(*p, tr, xs)) {
    info(1) = flag::library_failed;
    return;
  }
  info(1) = 0;
  if (job == 4) {
    const int32_t maxit = f.icntl(9);
    int32_t steps = 0;
    double errmax = 0.0;
    bool converged = maxit == 0;
    for (int32_t k = 1; k <= maxit && !converged; ++k) {
      vx::residual(*p, tr, b, xs, r);
      if (vx::lu_max_abs(r, n) == 0.0) {
        converged = true;
        break;
      }
      if (!vx::lib_solve(*p, tr, r)) {
        info(1) = flag::library_failed;
        return;
      }
      for (int32_t i = 0; i < n; ++i) xs[i] += r[i];
      steps = k;
      errmax = vx::lu_max_abs(r, n);
      converged = errmax <= f.refine_tolerance * vx::lu_max_abs(xs, n);
    }
    ma28ctl::st.noiter = steps;
    ma28ctl::st.errmax = static_cast<float>(errmax);
    if (!converged) info(1) = -8;
  }
  for (int32_t i = 1; i <= n; ++i) vx::at1(x, i) = static_cast<float>(xs[i - 1]);
}

void ma28a(int32_t n, int32_t ne, std::span<const int32_t> irn, std::span<const int32_t> icn, std::span<const float> a,
           int32_t licn, int32_t lirn, sparse_factors& f, int32_t& iflag, int32_t& minicn, int32_t& minirn) {
  int32_t refused = vx::check_triplets(n, ne, irn, icn, a);
  if (!refused && (licn < 0 || lirn < 0)) refused = flag::bad_count;
  sparse_factors::impl* p = guts(f);
  if (!refused && !p) refused = flag::library_failed;
  if (refused) {
    iflag = refused;
    return;
  }
  vx::kept_entries c;
  if (!vx::compress(n, ne, irn, icn, a, c)) {
    p->drop();
    iflag = flag::library_failed;
    return;
  }
  const vx::factor_result r = vx::make_new(*p, n, std::move(c));
  iflag = 0;
  if (r.how == vx::made::ok) {
    minicn = r.need;
    minirn = p->cols.count();
    if (lirn < minirn)
      iflag = -3;
    else if (licn < minicn)
      iflag = -5;
    else {
      p->form = '2';
      p->licn = licn;
      p->lirn = lirn;
      return;
    }
  } else {
    iflag = r.how == vx::made::structural ? -1 : r.how == vx::made::numerical ? -2 : flag::library_failed;
  }
  p->drop();
}

int32_t ma28c(int32_t n, sparse_factors& f, int32_t licn, std::span<float> rhs, std::span<float> w, int32_t mtype) {
  sparse_factors::impl* p = guts(f);
  const auto count = static_cast<std::size_t>(n < 0 ? 0 : n);
  if (n < 1) return flag::bad_n;
  if (!f.usable() || p->form != '2') return flag::no_factors;
  if (n != p->n) return flag::bad_n;
  if (licn < 0 || rhs.size() < count || w.size() < count) return flag::bad_count;
  double* xs = p->work.data();
  for (int32_t i = 1; i <= n; ++i) xs[i - 1] = vx::at1(rhs, i);
  if (!vx::lib_solve(*p, mtype != 1, xs)) return flag::library_failed;
  for (int32_t i = 1; i <= n; ++i) vx::at1(rhs, i) = static_cast<float>(xs[i - 1]);
  return 0;
}
