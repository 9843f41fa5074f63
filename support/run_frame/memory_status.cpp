/*
 * Supplies zeroed memory and huge page advice for large arrays. Requests below large_block go to
 * calloc, larger ones to a mapping trimmed to a 2 MiB boundary, or to aligned_alloc under the
 * address sanitizer. Freeing repeats the same choice from the size.
 */
#include "run_frame/memory_status.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vx {

void advise_huge_pages(void* p, std::size_t bytes) noexcept {
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  // Rounds inward, so memory outside the block is never advised: 6 MiB starting at 3 MiB gives the
  // range 4 to 8 MiB.
  const std::uintptr_t first = (start + large_block - 1) & ~(large_block - 1);
  const std::uintptr_t last = (start + bytes) & ~(large_block - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool mapped_blocks = false;
#else
constexpr bool mapped_blocks = true;
#endif

constexpr std::size_t mapping_page = 4096;

std::size_t whole_pages(std::size_t bytes) { return (bytes + mapping_page - 1) & ~(mapping_page - 1); }

}  // namespace

void* allocate_zeroed_block(std::size_t bytes) noexcept {
  // Zero bytes become one, so a null answer means failure only.
  if (bytes < large_block) return std::calloc(bytes == 0 ? 1 : bytes, 1);
  if (!mapped_blocks) {
    const std::size_t size = (bytes + large_block - 1) & ~(large_block - 1);
    if (size < bytes) return nullptr;
    void* p = std::aligned_alloc(large_block, size);
    if (p != nullptr) std::memset(p, 0, bytes);
    return p;
  }
  // A mapping larger by 2 MiB, cut down to the 2 MiB boundary in it.
  const std::size_t size = whole_pages(bytes);
  if (size > std::numeric_limits<std::size_t>::max() - large_block) return nullptr;
  // For 2 MiB mapped at 5 MiB, the mapping ends at 9; 5 to 6 and 8 to 9 are unmapped, leaving 6 to
  // 8.
  const std::size_t total = size + large_block;
  void* raw = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t first = (start + large_block - 1) & ~(large_block - 1);
  if (first > start) munmap(raw, first - start);
  const std::uintptr_t tail = first + size;
  if (start + total > tail) munmap(reinterpret_cast<void*>(tail), start + total - tail);
  void* p = reinterpret_cast<void*>(first);
  madvise(p, size, MADV_HUGEPAGE);
  return p;
}

// Needs the size given at allocation, as it selects the way of freeing and the length unmapped.
void free_zeroed_block(void* p, std::size_t bytes) noexcept {
  if (p == nullptr) return;
  if (!mapped_blocks || bytes < large_block)
    std::free(p);
  else
    munmap(p, whole_pages(bytes));
}

}  // namespace vx
