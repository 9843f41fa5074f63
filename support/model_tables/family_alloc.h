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

}  // namespace vxfam
