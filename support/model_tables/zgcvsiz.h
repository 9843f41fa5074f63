// Sizes of coefficients and variables: the number of values is the product
// of the sizes of the argument sets, and no array is made whose size cannot
// be held as a 32-bit integer.  Routines of the statement layer that the
// model tables need for their layout and reports.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// The number of values of coefficient N (KIND "cs") or variable N ("vc").
// A coefficient, and a variable of status "c", "b" or "B", must not pass the
// largest integer ("E-One array too large").  Trace "ZGCVSIZ".
void zgcvsiz(std::string_view kind, int32_t n, int32_t& size, vx::fstr errmes);

// The size of an array of NDIM extents (product of E(1..NDIM), 1 for none);
// a size that passes the largest integer (times 1.01) is reported for
// OBJECT and gives size 0 and "E-One array too large".  Trace "ZGTARSZ".
void zgtarsz(int32_t ndim, const vx::Arr1<int32_t>& e, std::string_view object, int32_t& size, vx::fstr errmes);

namespace vx {

// The largest integer (basic constant "max int") and the limit X that a
// total must not pass: X is that integer times 1.01 in single precision.
// False after an internal error reported with trace NAME.
bool max_int_limit(int32_t& maxint, float& x, std::string_view name, vx::fstr errmes);

// The report of an array for OBJECT that is larger than MAXINT: the message
// lines, the manual reference and ERRMES "E-One array too large" with the
// trace NAME.
void array_too_large(std::string_view object, int32_t maxint, std::string_view name, vx::fstr errmes);

// The number of values of an object whose NIND argument sets are listed
// from position FIRST of STN (capacity DSTN, set numbers up to MMNST, sizes
// in SSZ): COUNT in 64 bits, held at 2^40 once it passes that (every
// caller refuses such a size, and sums of them stay exact); REAL as a
// 64-bit real; WRAPPED as the 32-bit integer that wraps as the generated
// programs' own arithmetic does.  A list position or set number out of
// range is an internal error with trace NAME.
struct arg_count {
  int64_t count = 1;
  double real = 1;
  int32_t wrapped = 1;
};
bool count_args(int32_t nind, int64_t first, const vx::Arr1<int32_t>& stn, int32_t dstn, int32_t mmnst,
                const vx::Arr1<int32_t>& ssz, arg_count& out, std::string_view name, vx::fstr errmes);

}  // namespace vx
