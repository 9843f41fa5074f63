// The status of an allocation as the array types answer it: 0 when OP got its
// memory, 1 when the memory cannot be had (or the size cannot be held).
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>

namespace vx {

// The allocator of the array types: it asks for memory through the nothrow
// operator new and reports a null answer as std::bad_alloc, which
// memory_status turns into its status.  (Under the address sanitizer with
// allocator_may_return_null, the throwing operator new ends the process on
// an allocation it cannot give; the nothrow one answers null.)
template <class T>
struct nothrow_allocator {
  using value_type = T;
  nothrow_allocator() = default;
  template <class U>
  nothrow_allocator(const nothrow_allocator<U>&) noexcept {}  // NOLINT: rebinding is implicit
  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    void* p = ::operator new(n * sizeof(T), std::nothrow);
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) noexcept { ::operator delete(p); }
  friend bool operator==(const nothrow_allocator&, const nothrow_allocator&) { return true; }
};

template <class Op>
int memory_status(Op&& op) {
  try {
    op();
  } catch (const std::bad_alloc&) {
    return 1;
  } catch (const std::length_error&) {
    return 1;
  }
  return 0;
}

}  // namespace vx
