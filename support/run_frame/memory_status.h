// The status of an allocation as the array types answer it: 0 when OP got its
// memory, 1 when the memory cannot be had (or the size cannot be held).
#pragma once

#include <new>
#include <stdexcept>

namespace vx {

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
