/*
 * Copies a dense block between a flat work vector and a seven-dimensional array, with one template
 * serving both element types. Two thin entry points supply the element type and the routine name
 * for error traces. The template first checks capacity, extents and the action letter, then turns
 * each dimension's block positions into a table of array offsets, and last walks those tables.
 * Index errors surface while the tables are built, so a refused request leaves both sides
 * unchanged.
 */
#include "statements/block_copies.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "run_frame/errors.h"

namespace {

template <class T>
void block_copy(std::string_view name, std::string_view act, int32_t nw, std::string_view wname, std::span<T> work,
                const ha::dims7& n, const ha::dims7& d, std::span<T> big, const ha::dims7& s, int32_t dssmp,
                std::span<const int32_t> ssmp, const ha::dims7& c, std::span<const int32_t> chain, int32_t mmnss,
                std::span<const int32_t> ssios, vx::fstr errmes) {
  int64_t t = 1;
  for (int k = 1; k <= 7; ++k) t = n(k) <= 0 ? 0 : t * n(k);
  const std::string_view a = vx::rtrim(act);
  if (t > nw) {
    if (a == "f" && vx::rtrim(wname) != "?") {
      // T is counted in 64 bits, so it is clamped to the int32_t maximum before being reported as
      // the size needed.
      incpar(static_cast<int32_t>(std::min<int64_t>(t, std::numeric_limits<int32_t>::max())), nw, vx::rtrim(wname),
             errmes);
      if (vx::passup(errmes, name)) return;
    }
    return vx::interr(errmes, "E-DSVECT problem", name);
  }
  for (int k = 1; k <= 7; ++k)
    if (int64_t{s(k)} + n(k) - 1 > d(k)) return vx::interr(errmes, "E-BS,N,BD problem", name);
  for (int k = 1; k <= 7; ++k)
    if (s(k) > 1 && n(k) > 1) return vx::interr(errmes, "E-BS,N problem", name);
  if (a != "t" && a != "f") return vx::interr(errmes, "E-ACT problem", name);
  // The copy loop visits a first position before it tests the extents of dimensions 2 to 7, so an
  // empty block has to leave here.
  if (t == 0) return;

  // Every position the copy will touch, checked before the first copy: the
  // work vector, the array, the chain entries and the mapped positions.
  if (static_cast<int64_t>(work.size()) < t) return vx::interr(errmes, "E-DSVECT problem", name);
  // stride[k] is the product of D(1..k-1), and held ends as the element count the array must have.
  // For D = (3, 4, 2) the strides are 1, 3 and 12, so element (2, 3, 2) sits at offset 1 + 6 + 12
  // = 19.
  int64_t stride[8] = {0}, held = 1;
  for (int k = 1; k <= 7; ++k) {
    if (s(k) < 1 || d(k) < 1) return vx::interr(errmes, "E-BS,N,BD problem", name);
    stride[k] = held;
    held *= d(k);
  }
  if (static_cast<int64_t>(big.size()) < held) return vx::interr(errmes, "E-BS,N,BD problem", name);
  const int64_t maps = std::min<int64_t>(dssmp, static_cast<int64_t>(ssmp.size()));
  const int64_t subsets = std::min<int64_t>(mmnss, static_cast<int64_t>(ssios.size()));
  std::vector<int64_t> offsets[8];  // offsets[k][p - 1]: the array offset of block position p
  std::size_t used = 0;             // chain entries taken by earlier dimensions
  for (int k = 1; k <= 7; ++k) {
    const std::size_t levels = static_cast<std::size_t>(c(k) < 0 ? -int64_t{c(k)} : c(k));
    // used never exceeds the chain's size, so this unsigned subtraction cannot wrap.
    if (levels > chain.size() - used) return vx::interr(errmes, "E-BS,N,BD problem", name);
    const std::span<const int32_t> mine = chain.subspan(used, levels);
    used += levels;
    auto& off = offsets[k];
    off.resize(static_cast<std::size_t>(n(k)));
    for (int32_t p = 1; p <= n(k); ++p) {
      // Each map's result feeds the next. With SSMP = 1, 3, 5, 2, 3 and chain entries 3, 0,
      // position 1 reads SSMP(4) = 2, then SSMP(2) = 3.
      int64_t m = p;
      for (const int32_t e : mine) {
        if (c(k) > 0) {
          const int64_t at = int64_t{e} + m;
          if (at < 1 || at > maps) return vx::interr(errmes, "E-BS,N,BD problem", name);
          m = vx::at1(ssmp, at);
        } else {
          if (e < 1 || e > subsets) return vx::interr(errmes, "E-BS,N,BD problem", name);
          m += vx::at1(ssios, e);
        }
      }
      const int64_t x = m + s(k) - 1;
      if (x < 1 || x > d(k)) return vx::interr(errmes, "E-BS,N,BD problem", name);
      off[static_cast<std::size_t>(p - 1)] = (x - 1) * stride[k];
    }
  }

  // p7 outermost, p1 innermost; the work vector's place advances by one per
  // element visited.
  const bool from = a == "f";
  T* w = work.data();
  T* b = big.data();
  int32_t p[8] = {0, 1, 1, 1, 1, 1, 1, 1};
  for (;;) {
    int64_t outer = 0;
    for (int k = 2; k <= 7; ++k) outer += offsets[k][static_cast<std::size_t>(p[k] - 1)];
    const int64_t* o1 = offsets[1].data();
    if (from) {
      for (int32_t q = 0; q < n(1); ++q) *w++ = b[outer + o1[q]];
    } else {
      for (int32_t q = 0; q < n(1); ++q) b[outer + o1[q]] = *w++;
    }
    // Dimensions 2 to 7 advance like an odometer: one that passes its extent returns to 1 and
    // carries into the next. A carry out of dimension 7 leaves k at 8, which ends the copy.
    int k = 2;
    for (; k <= 7; ++k) {
      if (++p[k] <= n(k)) break;
      p[k] = 1;
    }
    if (k > 7) return;
  }
}

}  // namespace

void zgtrss(std::string_view act, int32_t nw, std::string_view wname, std::span<float> work, const ha::dims7& n,
            const ha::dims7& d, std::span<float> big, const ha::dims7& s, int32_t dssmp, std::span<const int32_t> ssmp,
            const ha::dims7& c, int32_t, std::span<const int32_t> chain, int32_t mmnss, std::span<const int32_t> ssios,
            vx::fstr errmes) {
  block_copy<float>("ZGTRSS", act, nw, wname, work, n, d, big, s, dssmp, ssmp, c, chain, mmnss, ssios, errmes);
}

void zgtiss(std::string_view act, int32_t nw, std::string_view wname, std::span<int32_t> work, const ha::dims7& n,
            const ha::dims7& d, std::span<int32_t> big, const ha::dims7& s, int32_t dssmp,
            std::span<const int32_t> ssmp, const ha::dims7& c, int32_t, std::span<const int32_t> chain, int32_t mmnss,
            std::span<const int32_t> ssios, vx::fstr errmes) {
  block_copy<int32_t>("ZGTISS", act, nw, wname, work, n, d, big, s, dssmp, ssmp, c, chain, mmnss, ssios, errmes);
}
