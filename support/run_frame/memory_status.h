// The status of an allocation as the array types answer it: 0 when OP got its
// memory, 1 when the memory cannot be had (or the size cannot be held).
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace vx {

// Asks the kernel to back the whole 2 MiB pages within [p, p + bytes) with
// huge pages (madvise); without effect where that is not available.
void advise_huge_pages(void* p, std::size_t bytes) noexcept;

// The allocator of the array types: it asks for memory through the nothrow
// operator new and reports a null answer as std::bad_alloc, which
// memory_status turns into its status.  (Under the address sanitizer with
// allocator_may_return_null, the throwing operator new ends the process on
// an allocation it cannot give; the nothrow one answers null.)
//
// Blocks of 2 MiB and more (the large arrays of a run) start on a 2 MiB
// boundary and are offered to the kernel for huge pages: a first touch then
// maps 2 MiB at once instead of 512 small pages, and the kernel's copies
// from them (the writes of whole arrays) walk far fewer pages.  Where huge
// pages are off, the advice is ignored.
inline constexpr std::size_t large_block = std::size_t{1} << 21;

inline void* allocate_block(std::size_t bytes) {
  if (bytes < large_block) return ::operator new(bytes, std::nothrow);
  void* p = ::operator new (bytes, std::align_val_t{large_block}, std::nothrow);
  if (p != nullptr) advise_huge_pages(p, bytes);
  return p;
}

inline void free_block(void* p, std::size_t bytes) noexcept {
  if (bytes < large_block)
    ::operator delete(p);
  else
    ::operator delete (p, std::align_val_t{large_block});
}

template <class T>
struct nothrow_allocator {
  using value_type = T;
  nothrow_allocator() = default;
  template <class U>
  nothrow_allocator(const nothrow_allocator<U>&) noexcept {}  // NOLINT: rebinding is implicit
  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    void* p = allocate_block(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept { free_block(p, n * sizeof(T)); }
  friend bool operator==(const nothrow_allocator&, const nothrow_allocator&) { return true; }
};

// Blocks known to hold zeros, for the arrays of the array types: a fresh
// array of zeros is taken as it comes instead of being filled again.  A
// large block (2 MiB and more) is a private anonymous mapping of its own,
// which the kernel clears when it first maps each page; it starts on a
// 2 MiB boundary and is offered for huge pages, as allocate_block's are.
// A smaller one comes from calloc, which clears only memory used before.
// (Under the address sanitizer a large block comes from aligned_alloc and
// is cleared, so that the sanitizer keeps track of it.)  Null when there is
// no memory.
void* allocate_zeroed_block(std::size_t bytes) noexcept;
void free_zeroed_block(void* p, std::size_t bytes) noexcept;

// The allocator of the array types' elements: its blocks hold zeros, and an
// element of an arithmetic type constructed without a value (a value
// initialisation) is left as the block holds it, zero.  Only a fresh block
// may be constructed so: the array types construct without a value only
// when they take a fresh block of zeros (std::vector's constructor of n
// elements), never when they grow or reuse one (resize with a value).
template <class T>
struct zeroed_allocator {
  using value_type = T;
  zeroed_allocator() = default;
  template <class U>
  zeroed_allocator(const zeroed_allocator<U>&) noexcept {}  // NOLINT: rebinding is implicit
  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    void* p = allocate_zeroed_block(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept { free_zeroed_block(p, n * sizeof(T)); }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) != 0 || !std::is_arithmetic_v<U>)
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const zeroed_allocator&, const zeroed_allocator&) { return true; }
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
