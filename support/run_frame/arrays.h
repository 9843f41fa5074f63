// Arrays indexed from 1, as object numbers, element positions and array
// indices are counted everywhere in the system.
//
//   Arr1<T>        growable 1-D array with an allocated state (span() views
//                  its elements)
//   Arr2<T>        growable 2-D array, first index running fastest
//   FixArr1<T, N>  fixed-size 1-D array
//   at1(span, k)   element k of an array passed as a span
//
//   at1(a, k)      element k, counted from 1, of any contiguous array
//                  (span, vector, string, std::array, C array)
//
// Allocation reports failure as a status (0 ok, 1 no memory) so that the
// caller can pass it to vxaerr; nothing throws across routine boundaries.
// allocate and resize are fault points (run_frame/fault_points.h); the
// constructors are not.  For the tests of the failure paths, an allocation
// can be made to fail as the k-th from now (vxfault::arm(k)) or whenever it
// asks for more than N elements (vxfault::limit(N)).  Index products are formed in 64 bits.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <ranges>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "run_frame/bounds.h"
#include "run_frame/fault_points.h"
#include "run_frame/memory_status.h"

namespace vx {

// Element k (1-based) of a contiguous array that is not one of the classes
// below: an argument passed as a span, a vector, a string or string_view, a
// std::array or a C array.  Bounds are checked in debug and sanitizer builds
// like those of Arr1.  A temporary that owns its elements is refused, so
// that the reference never outlives the array.
template <std::ranges::contiguous_range R>
requires std::ranges::sized_range<R> && std::ranges::borrowed_range<R>
constexpr std::ranges::range_reference_t<R> at1(R&& a, int64_t k) {
  VX_CHECK_INDEX(k >= 1 && static_cast<uint64_t>(k) <= static_cast<uint64_t>(std::ranges::size(a)), k,
                 static_cast<int64_t>(std::ranges::size(a)));
  return std::ranges::data(a)[k - 1];
}

// Is X all zero bits, as a fresh block of zeroed_allocator holds it?  (Only
// values of arithmetic types are; a negative zero is not.)
template <class T>
bool all_zero_bits(const T& x) {
  if constexpr (std::is_arithmetic_v<T>) {
    const T z{};
    return std::memcmp(&x, &z, sizeof(T)) == 0;
  } else {
    return false;
  }
}

template <class T>
class Arr1 {
 public:
  Arr1() = default;
  explicit Arr1(int64_t n, const T& init = T{}) { take(n, init); }

  bool allocated() const { return alloc_; }
  int64_t size() const { return static_cast<int64_t>(v_.size()); }

  // Allocates n elements set to init; any earlier contents are dropped.
  // On failure the array is left as it was.
  int allocate(int64_t n, const T& init = T{}) {
    if (vxfault::hit_alloc(n)) return 1;
    return take(n, init);
  }
  // Changes the size keeping the first min(old, new) elements.
  int resize(int64_t n, const T& init = T{}) {
    if (vxfault::hit_alloc(n)) return 1;
    if (memory_status([&] { v_.resize(static_cast<std::size_t>(n < 0 ? 0 : n), init); })) return 1;
    alloc_ = true;
    return 0;
  }
  void deallocate() {
    vec().swap(v_);
    alloc_ = false;
  }
  void fill(const T& x) {
    for (auto& e : v_) e = x;
  }

  T& operator()(int64_t i) { return at1(v_, i); }
  const T& operator()(int64_t i) const { return at1(v_, i); }

  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }
  // The elements as a span (element k at index k - 1).
  std::span<T> span() { return {v_.data(), v_.size()}; }
  std::span<const T> span() const { return {v_.data(), v_.size()}; }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

 private:
  int take(int64_t n, const T& init) {
    const auto count = static_cast<std::size_t>(n < 0 ? 0 : n);
    if (memory_status([&] { (all_zero_bits(init) ? vec(count) : vec(count, init)).swap(v_); })) return 1;
    alloc_ = true;
    return 0;
  }

  // The elements live in blocks known to hold zeros (zeroed_allocator): a
  // fresh array of zeros is made without a value (vec(n)), any other with
  // its value; resize always gives its value.
  using vec = std::vector<T, zeroed_allocator<T>>;
  vec v_;
  bool alloc_ = false;
};

template <class T>
class Arr2 {
 public:
  Arr2() = default;
  Arr2(int64_t n1, int64_t n2, const T& init = T{}) { take(n1, n2, init); }

  bool allocated() const { return alloc_; }
  int64_t size1() const { return n1_; }
  int64_t size2() const { return n2_; }

  // On failure the array is left as it was.
  int allocate(int64_t n1, int64_t n2, const T& init = T{}) {
    if (vxfault::hit_alloc(n1 * n2)) return 1;
    return take(n1, n2, init);
  }
  void deallocate() {
    vec().swap(v_);
    n1_ = n2_ = 0;
    alloc_ = false;
  }
  void fill(const T& x) {
    for (auto& e : v_) e = x;
  }

  T& operator()(int64_t i, int64_t j) {
    VX_CHECK_INDEX(i >= 1 && i <= n1_ && j >= 1 && j <= n2_, i, n1_);
    return v_[static_cast<std::size_t>((i - 1) + (j - 1) * n1_)];
  }
  const T& operator()(int64_t i, int64_t j) const {
    VX_CHECK_INDEX(i >= 1 && i <= n1_ && j >= 1 && j <= n2_, i, n1_);
    return v_[static_cast<std::size_t>((i - 1) + (j - 1) * n1_)];
  }
  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }

 private:
  int take(int64_t n1, int64_t n2, const T& init) {
    if (n1 < 0) n1 = 0;
    if (n2 < 0) n2 = 0;
    const std::size_t count = static_cast<std::size_t>(n1) * static_cast<std::size_t>(n2);
    if (memory_status([&] { (all_zero_bits(init) ? vec(count) : vec(count, init)).swap(v_); })) return 1;
    n1_ = n1;
    n2_ = n2;
    alloc_ = true;
    return 0;
  }

  // As Arr1's.
  using vec = std::vector<T, zeroed_allocator<T>>;
  vec v_;
  int64_t n1_ = 0, n2_ = 0;
  bool alloc_ = false;
};

template <class T, int64_t N>
class FixArr1 {
 public:
  static constexpr int64_t extent = N;
  FixArr1() { a_.fill(T{}); }
  // Every element x.
  explicit FixArr1(const T& x) { a_.fill(x); }
  int64_t size() const { return N; }
  T& operator()(int64_t i) { return at1(a_, i); }
  const T& operator()(int64_t i) const { return at1(a_, i); }
  void fill(const T& x) { a_.fill(x); }
  T* data() { return a_.data(); }
  auto begin() { return a_.begin(); }
  auto end() { return a_.end(); }

 private:
  std::array<T, static_cast<std::size_t>(N)> a_;
};

// Element k (1-based) of an array passed as a span; bounds are checked in
// debug and sanitizer builds like those of Arr1.
template <class T>
inline T& at1(std::span<T> a, int64_t k) {
  VX_CHECK_INDEX(k >= 1 && static_cast<uint64_t>(k) <= a.size(), k, static_cast<int64_t>(a.size()));
  return a[static_cast<std::size_t>(k - 1)];
}

}  // namespace vx
