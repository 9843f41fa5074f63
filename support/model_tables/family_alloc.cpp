/*
 * Allocates, replaces and resizes groups of arrays that share one object count, each array
 * described by a slot that points to it. group frees the old arrays before allocating, so contents
 * are lost, while keeping has renew build new arrays aside, copy what is kept and swap them in.
 * Inner steps return nonzero on failure; group and keeping turn that into a message in errmes.
 */
#include "model_tables/family_alloc.h"

#include <algorithm>
#include <utility>

#include "run_frame/errors.h"

namespace vxfam {

// One of the four pointers must be set: t is used without a test when the others are null.
bool slot::allocated() const {
  if (i) return i->allocated();
  if (r) return r->allocated();
  if (i2) return i2->allocated();
  return t->allocated();
}

void slot::free() {
  if (i) i->deallocate();
  if (r) r->deallocate();
  if (i2) i2->deallocate();
  if (t) t->deallocate();
}

// Returns 1 if the array exists already. A negative count becomes 0, but extra still applies to
// flat arrays: n = -2, per = 1, extra = 1 gives one entry.
int slot::alloc(int64_t n) {
  if (allocated()) return 1;
  if (n < 0) n = 0;
  if (i2) return rows_fixed ? i2->allocate(per, n) : i2->allocate(n, per);
  const int64_t k = n * per + extra;
  if (i) return i->allocate(k);
  if (r) return r->allocate(k);
  return t->allocate(k, len);
}

// The result is a view into the caller's characters, not a copy.
std::string_view letter(std::string_view a) {
  while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
  return a;
}

bool known_letter(std::string_view action, std::string_view name, vx::fstr errmes) {
  const std::string_view a = letter(action);
  if (a == "p" || a == "d") return true;
  vx::interr(errmes, "E-Unexpected ACTION", name);
  return false;
}

// The slots are copied, but their pointers still lead to the caller's arrays. Without replace, an
// array that is already allocated ends in the out-of-memory report.
bool group(bool replace, int64_t n, const std::vector<slot>& g, std::string_view name, vx::fstr errmes) {
  std::vector<slot> s = g;
  if (replace) {
    int32_t missing = 0;
    for (const slot& x : s)
      if (!x.allocated()) ++missing;
    // Checked before anything is freed, so a refused replacement leaves the group as it was.
    if (missing != 0) {
      vxderr(missing, errmes);
      peretm(name, errmes);
      return false;
    }
    for (slot& x : s) x.free();
  }
  for (slot& x : s)
    if (x.alloc(n) != 0) {
      vxaerr(5014, errmes);
      peretm(name, errmes);
      return false;
    }
  return true;
}

namespace {

// The new arrays of a group, one of the kind of each slot.
struct made {
  vx::Arr1<int32_t> i;
  vx::Arr1<float> r;
  vx::Arr2<int32_t> i2;
  vx::TextArr t;
};

// The slot X over the new arrays M.
slot over(const slot& x, made& m) {
  // Shape and length carry over; only the target changes.
  slot y = x;
  y.i = x.i ? &m.i : nullptr;
  y.r = x.r ? &m.r : nullptr;
  y.i2 = x.i2 ? &m.i2 : nullptr;
  y.t = x.t ? &m.t : nullptr;
  return y;
}

// The first KEEP objects of the old arrays of X into the new ones M.
void copy_kept(const slot& x, made& m, int64_t keep) {
  if (keep <= 0) return;
  if (x.i || x.r) {
    // Entries from extra are not counted, and the copy is clipped to both arrays: keep = 50 with
    // an old size of 2 copies 2.
    const int64_t k = keep * x.per;
    if (x.i) {
      const int64_t n = std::min({k, x.i->size(), m.i.size()});
      std::copy_n(x.i->data(), n, m.i.data());
    } else {
      const int64_t n = std::min({k, x.r->size(), m.r.size()});
      std::copy_n(x.r->data(), n, m.r.data());
    }
  } else if (x.i2) {
    // Objects are the rows, or with rows_fixed the columns.
    const int64_t r =
        x.rows_fixed ? std::min(x.i2->size1(), m.i2.size1()) : std::min({keep, x.i2->size1(), m.i2.size1()});
    const int64_t c =
        x.rows_fixed ? std::min({keep, x.i2->size2(), m.i2.size2()}) : std::min(x.i2->size2(), m.i2.size2());
    for (int64_t col = 1; col <= c; ++col)
      for (int64_t row = 1; row <= r; ++row) m.i2(row, col) = (*x.i2)(row, col);
  } else {
    const int64_t n = std::min({keep * x.per, x.t->size(), m.t.size()});
    const vx::TextArr& old = *x.t;
    for (int64_t k = 1; k <= n; ++k) m.t(k).set(old(k));
  }
}

// Afterwards m holds the old array, which goes away with renew's local vector.
void take_place(const slot& x, made& m) {
  if (x.i) std::swap(*x.i, m.i);
  if (x.r) std::swap(*x.r, m.r);
  if (x.i2) std::swap(*x.i2, m.i2);
  if (x.t) std::swap(*x.t, m.t);
}

}  // namespace

int renew(const std::vector<slot>& g, int64_t n, int64_t keep) {
  std::vector<made> fresh(g.size());
  // All allocations come before the first swap, so a failure leaves the old group intact for
  // another try.
  for (std::size_t k = 0; k < g.size(); ++k)
    if (over(g[k], fresh[k]).alloc(n) != 0) return 1;
  for (std::size_t k = 0; k < g.size(); ++k) {
    copy_kept(g[k], fresh[k], keep);
    take_place(g[k], fresh[k]);
  }
  return 0;
}

void keeping(std::string_view action, int32_t n, int32_t nmin, int32_t& capacity, const std::vector<slot>& g,
             keeping_kind kind, std::string_view name, vx::fstr errmes) {
  const std::string_view a = letter(action);
  const bool d = a == "d", dnc = a == "dnc" && kind.takes_dnc, p = a == "p";
  switch (kind.early) {
    case early_return::none:
      break;
    case early_return::unless_p:
      // Comes before the letter check, so an unknown letter passes silently when the size
      // suffices.
      if (!p && n <= capacity) return;
      break;
    case early_return::d_or_dnc:
      if ((a == "d" || a == "dnc") && n <= capacity) return;
      break;
  }
  if (!p && !d && !dnc) return vx::interr(errmes, "E-Unexpected ACTION", name);
  const auto held = std::count_if(g.begin(), g.end(), [](const slot& x) { return x.allocated(); });
  auto no_memory = [&] {
    vxaerr(5014, errmes);
    peretm(name, errmes);
  };
  if (p && held != 0) return no_memory();
  if (!p && held != static_cast<std::ptrdiff_t>(g.size())) {
    vxderr(5014, errmes);
    peretm(name, errmes);
    return;
  }
  // "dnc" keeps nothing.
  const int64_t keep = d ? capacity : 0;
  int32_t made_n = n;
  if (renew(g, n, keep) != 0) {
    if (p || !kind.second_try) return no_memory();
    // With n = 6 and nmin = 3, a failed 6 falls back to 3, and capacity records 3.
    made_n = nmin;
    if (renew(g, nmin, keep) != 0) return no_memory();
  }
  capacity = made_n;
}

}  // namespace vxfam
