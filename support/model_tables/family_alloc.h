// The allocation steps shared by the allocators of the model-table modules:
// the ACTION letter, the freeing of "d" and the allocation of each array of
// a group in order, with the reports of a failure.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace vxfam {

// One array of a group: allocated with n * per + extra elements (or texts),
// a 2-D array with n rows and `per` columns.
struct slot {
  vx::Arr1<int32_t>* i = nullptr;
  vx::Arr1<float>* r = nullptr;
  vx::Arr2<int32_t>* i2 = nullptr;
  vx::TextArr* t = nullptr;
  std::size_t len = 0;
  int64_t per = 1;
  int64_t extra = 0;
  bool rows_fixed = false;  // a 2-D array of `per` rows and n columns
  bool allocated() const;
  void free();
  int alloc(int64_t n);
};

inline slot I(vx::Arr1<int32_t>& a, int64_t extra = 0) { return slot{&a, nullptr, nullptr, nullptr, 0, 1, extra}; }
inline slot R(vx::Arr1<float>& a, int64_t per = 1) { return slot{nullptr, &a, nullptr, nullptr, 0, per, 0}; }
inline slot I2(vx::Arr2<int32_t>& a, int64_t cols) { return slot{nullptr, nullptr, &a, nullptr, 0, cols, 0}; }
inline slot I2rows(vx::Arr2<int32_t>& a, int64_t rows) { return slot{nullptr, nullptr, &a, nullptr, 0, rows, 0, true}; }
// Texts of length LEN; PER texts for each of the n objects.
inline slot T(vx::TextArr& a, std::size_t len, int64_t per = 1) {
  return slot{nullptr, nullptr, nullptr, &a, len, per, 0};
}

// An ACTION letter with its trailing blanks removed.
std::string_view letter(std::string_view action);

// True when ACTION is "p" or "d"; otherwise the internal error
// "E-Unexpected ACTION" with trace NAME.
bool known_letter(std::string_view action, std::string_view name, vx::fstr errmes);

// Allocates the group with size N. With REPLACE every array is freed first,
// and a group that is not wholly allocated is reported through vxderr.
// False after a reported failure.
bool group(bool replace, int64_t n, const std::vector<slot>& g, std::string_view name, vx::fstr errmes);

inline int32_t atleast1(int32_t n) { return n < 1 ? 1 : n; }

// New arrays of N objects for every array of the group, made before the old
// ones are let go: the first KEEP objects of each old array are copied into
// its new one (the new objects above them are zero or blank), then the new
// arrays take the place of the old.  0, or 1 when the memory could not be
// had: the group is then as it was.  The group's arrays may be unallocated
// (nothing to keep).
int renew(const std::vector<slot>& g, int64_t n, int64_t keep);

// The allocator of a group that keeps its contents ("p" first allocation,
// "d" new capacity keeping entries 1..capacity, "dnc" new capacity without
// them), for the capacity variable CAPACITY:
//   1. early return (see below), doing nothing;
//   2. a letter other than "p", "d" and (when the kind takes it) "dnc" is
//      the internal error "E-Unexpected ACTION";
//   3. "d" and "dnc" need the group allocated ("E-Deallocation error"
//      otherwise), "p" needs it unallocated ("E-Insufficient memory");
//   4. the group is renewed with N entries, or, when those cannot be had and
//      the kind has a second try, with NMIN entries for "d" and "dnc"; the
//      capacity becomes the size made.
// A failure leaves the group, its capacity and its contents as they were
// and reports "E-Insufficient memory" through vxaerr (status 5014), traced
// under NAME.
enum class early_return {
  none,      // no early return
  unless_p,  // any letter but "p" with N <= capacity
  d_or_dnc,  // "d" or "dnc" with N <= capacity
};
struct keeping_kind {
  early_return early = early_return::none;
  bool second_try = true;
  bool takes_dnc = true;
};
void keeping(std::string_view action, int32_t n, int32_t nmin, int32_t& capacity, const std::vector<slot>& g,
             keeping_kind kind, std::string_view name, vx::fstr errmes);

}  // namespace vxfam
