/*
 * Allocates or resizes a group of arrays as one step. After the action letter and the group's
 * present state are checked, make builds a complete set of new arrays; only then are entries
 * copied and the arrays swapped in, so a failed allocation leaves the group untouched.
 */
#include "statement_records/stack_groups.h"

#include <algorithm>
#include <utility>

#include "model_tables/family_alloc.h"
#include "run_frame/errors.h"

namespace vxstk {

namespace {

// New arrays for every member of a group, N units each.
struct fresh_arrays {
  std::vector<vx::Arr1<int32_t>> ints;
  std::vector<vx::TextArr> texts;
};

// Stops at the first failure; clearing A on entry lets the caller retry with a smaller size.
// Integers and texts each keep the group's order, which the counters in allocate rely on.
bool make(const std::vector<member>& group, int64_t n, fresh_arrays& a) {
  a = {};
  a.ints.reserve(group.size());
  a.texts.reserve(group.size());
  const int64_t units = n < 0 ? 0 : n;
  for (const member& m : group) {
    if (m.ints) {
      a.ints.emplace_back();
      if (a.ints.back().allocate(units * m.per) != 0) return false;
    } else {
      a.texts.emplace_back();
      if (a.texts.back().allocate(units * m.per, m.len) != 0) return false;
    }
  }
  return true;
}

bool is_allocated(const member& m) { return m.ints ? m.ints->allocated() : m.texts->allocated(); }

}  // namespace

void allocate(std::string_view action, int32_t newdim, int32_t mindim, int32_t& size, const std::vector<member>& group,
              std::string_view name, vx::fstr errmes) {
  if (!vxfam::known_letter(action, name, errmes)) return;
  const bool keep = vxfam::letter(action) == "d";
  auto no_memory = [&] {
    vxaerr(5014, errmes);
    peretm(name, errmes);
  };
  const auto held = std::count_if(group.begin(), group.end(), is_allocated);
  if (!keep && held != 0) return no_memory();
  if (keep && held != static_cast<std::ptrdiff_t>(group.size())) {
    vxderr(5014, errmes);
    peretm(name, errmes);
    return;
  }

  fresh_arrays a;
  int32_t n = newdim;
  if (!make(group, n, a)) {
    // Only "d" falls back on MINDIM.
    if (!keep) return no_memory();
    n = mindim;
    if (!make(group, n, a)) return no_memory();
  }
  // The entries kept, then the new arrays in place of the old.
  std::size_t ki = 0, kt = 0;
  for (const member& m : group) {
    if (m.ints) {
      vx::Arr1<int32_t>& fresh = a.ints[ki++];
      if (keep) {
        const int64_t k = std::min(m.ints->size(), fresh.size());
        for (int64_t j = 1; j <= k; ++j) fresh(j) = (*m.ints)(j);
      }
      // The old array moves into A and is released on return.
      std::swap(*m.ints, fresh);
    } else {
      vx::TextArr& fresh = a.texts[kt++];
      if (keep) {
        const int64_t k = std::min(m.texts->size(), fresh.size());
        for (int64_t j = 1; j <= k; ++j) fresh(j).set(std::as_const(*m.texts)(j));
      }
      std::swap(*m.texts, fresh);
    }
  }
  // The size actually obtained, MINDIM after a fallback.
  size = n;
}

}  // namespace vxstk
