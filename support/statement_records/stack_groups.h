// The allocation protocol of the walker's stacks: each group of arrays that
// share one size variable has one allocator taking an ACTION letter, a
// wanted size and a smaller size to fall back on.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"

namespace vxstk {

// One array of a group: integers or texts of length LEN, PER entries for
// each unit of the group's size.
struct member {
  vx::Arr1<int32_t>* ints = nullptr;
  vx::TextArr* texts = nullptr;
  std::size_t len = 0;
  int64_t per = 1;
};
inline member I(vx::Arr1<int32_t>& a, int64_t per = 1) { return member{&a, nullptr, 0, per}; }
inline member T(vx::TextArr& a, std::size_t len) { return member{nullptr, &a, len, 1}; }

// ACTION "p" allocates the group with NEWDIM entries; the group must not be
// allocated yet (an allocation failure otherwise).  "d" gives the group
// NEWDIM entries, or MINDIM when NEWDIM cannot be had, keeping the first
// entries up to the smaller of the old and the new size; the group must be
// allocated (a deallocation failure otherwise).  The new arrays are made
// before the old ones are let go, so that after any failure the group keeps
// its arrays, size and contents.  Any other letter is the internal error
// "E-Unexpected ACTION".  SIZE is the group's size variable; NAME the trace.
void allocate(std::string_view action, int32_t newdim, int32_t mindim, int32_t& size, const std::vector<member>& group,
              std::string_view name, vx::fstr errmes);

// A growth size formed in 64 bits: N when a 32-bit size can hold it, else
// -1 (the caller reports "E-Insufficient memory").
inline int32_t fits(int64_t n) { return n > INT32_MAX ? -1 : static_cast<int32_t>(n); }

// Grows a group to 2 * NEED entries, falling back on NEED, through its
// allocator ALLOC ("d"); a NEED that a 32-bit size cannot hold (even once)
// is "E-Insufficient memory" under NAME.
template <class Alloc>
void grow(int64_t need, Alloc alloc, std::string_view name, vx::fstr errmes) {
  const int32_t min = fits(need);
  if (min < 0) {
    vxaerr(5014, errmes);
    peretm(name, errmes);
    return;
  }
  const int32_t twice = fits(2 * need);
  alloc("d", twice < 0 ? min : twice, min, errmes);
  vx::passup(errmes, name);
}

}  // namespace vxstk
