#include "run_frame/memory_status.h"

#include <sys/mman.h>

#include <cstdint>

namespace vx {

void advise_huge_pages(void* p, std::size_t bytes) noexcept {
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t first = (start + large_block - 1) & ~(large_block - 1);
  const std::uintptr_t last = (start + bytes) & ~(large_block - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace vx
