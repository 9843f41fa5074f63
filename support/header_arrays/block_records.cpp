/*
 * Writes and reads two-dimensional matrices as runs of records, each holding a rectangular block
 * behind seven integers that locate it. The exported functions fix the element type and the
 * routine name, and the templates for the sub-matrix and contiguous forms check the arguments and
 * supply a lambda that maps (i, j) to memory. One shared writer and one shared reader then do the
 * input and output. Errors travel in errmes: a failed check sets it, passup adds the routine name
 * to the trace, and the function returns early. A reader learns the extents from the first record,
 * so its room checks run inside the loop.
 */
#include "header_arrays/block_records.h"

#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>

#include "header_arrays/block_order.h"
#include "header_arrays/record_runs.h"
#include "run_frame/arrays.h"
#include "run_frame/binary_fields.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"

using vx::at1;
using vx::fstr;
using namespace vx::runs;

namespace {

// Any T other than float takes the integer branch, so instantiate only with float or int32_t. The
// reader counts on four bytes per value.
template <class T>
void put_value(vx::recbuf& r, T v) {
  if constexpr (std::is_same_v<T, float>)
    r.f32(v);
  else
    r.i32(v);
}

template <class T>
T get(vx::recreader& rd) {
  if constexpr (std::is_same_v<T, float>)
    return rd.f32();
  else
    return rd.i32();
}

// Writes the records of an nrows x ncols matrix whose element (i, j) is
// elem(i, j); the argument checks are the caller's.
template <class T, class Elem>
void write_blocks(std::string_view name, int32_t unit, int32_t nrows, int32_t ncols, int64_t m, std::string_view filpb,
                  Elem elem, fstr errmes) {
  vx::recbuf r;
  // Clears the buffer, so it must run before a block's values are put. Narrowing to 32 bits loses
  // nothing: records left is at most ncols in the whole-column case and is range-checked in the
  // other.
  auto head = [&](int64_t nrecleft, int64_t r1, int64_t r2, int64_t c1, int64_t c2) {
    r.clear();
    r.text(filpb);
    for (const int64_t v : {nrecleft, int64_t{nrows}, int64_t{ncols}, r1, r2, c1, c2}) r.i32(static_cast<int32_t>(v));
  };
  // Must come first because the next case divides by nrows. The record holds no values but still
  // tells a reader the extents.
  if (nrows == 0 || ncols == 0) {
    head(1, 1, nrows, 1, ncols);
    write(unit, r.bytes(), name, errmes);
    return;
  }
  if (nrows <= m) {
    // nrows <= m makes k at least 1. With m = 7991, a 2 x 10000 matrix gets k = 3995 columns per
    // record and 9999 / 3995 + 1 = 3 records.
    const int64_t k = m / nrows;
    int64_t nrecleft = (int64_t{ncols} - 1) / k + 1;
    for (int64_t c = 1; c <= ncols; c += k) {
      const int64_t c2 = std::min<int64_t>(c + k - 1, ncols);
      head(nrecleft, 1, nrows, c, c2);
      for (int64_t j = c; j <= c2; ++j)
        for (int64_t i = 1; i <= nrows; ++i) put_value<T>(r, elem(i, j));
      // write already has the routine name and errmes, so a failure needs no passup here.
      if (!write(unit, r.bytes(), name, errmes)) return;
      --nrecleft;
    }
    // The count came from a formula and the loop ran on column numbers; anything but 0 means the
    // two disagree.
    if (!eq(nrecleft, 0, "E 4 210", errmes)) vx::passup(errmes, name);
    return;
  }
  // Columns cut into pieces of m rows.  A run too long to count in its
  // records-left field is refused before anything is written.
  int64_t nrecleft = ((int64_t{nrows} - 1) / m + 1) * ncols;
  if (nrecleft > std::numeric_limits<int32_t>::max()) {
    vxto1("KREC=%i", " ", static_cast<int32_t>(static_cast<uint32_t>(nrecleft)), errmes);
    if (vx::passup(errmes, name)) return;
    // This check is bound to fail here and is made for the error it sets.
    le(nrecleft, std::numeric_limits<int32_t>::max(), "E 4 310", errmes);
    vx::passup(errmes, name);
    return;
  }
  // Pieces never span two columns. With m = 7991, a 10000 x 2 matrix takes (9999 / 7991 + 1) * 2 =
  // 4 records, rows 1 to 7991 and 7992 to 10000 of each column.
  for (int64_t j = 1; j <= ncols; ++j) {
    for (int64_t i0 = 1; i0 <= nrows; i0 += m) {
      const int64_t i2 = std::min<int64_t>(i0 + m - 1, nrows);
      head(nrecleft, i0, i2, j, j);
      for (int64_t i = i0; i <= i2; ++i) put_value<T>(r, elem(i, j));
      if (!write(unit, r.bytes(), name, errmes)) return;
      --nrecleft;
    }
  }
  if (!eq(nrecleft, 0, "E 4 310", errmes)) vx::passup(errmes, name);
}

template <class T>
void write_sub(std::string_view name, int32_t unit, int32_t dim1, int32_t dim2, std::span<const T> a, int32_t row1,
               int32_t col1, int32_t nrows, int32_t ncols, int32_t maxrec, std::string_view filpb, fstr errmes) {
  bool ok = le(0, nrows, "E 1 150", errmes) && le(0, ncols, "E 1 160", errmes);
  // A position is checked only along a dimension that has elements, so an empty matrix may come
  // with an arbitrary row1 or col1. The && chains stop at the first failure, which decides the
  // code reported.
  if (ok && nrows > 0)
    ok = le(1, row1, "E 1 110", errmes) && le(row1, dim1, "E 1 130", errmes) &&
         le(int64_t{row1} + nrows - 1, dim1, "E 1 170", errmes);
  if (ok && ncols > 0)
    ok = le(1, col1, "E 1 120", errmes) && le(col1, dim2, "E 1 140", errmes) &&
         le(int64_t{col1} + ncols - 1, dim2, "E 1 180", errmes);
  // Widened before subtracting so that a very negative maxrec cannot overflow. The check that m is
  // at least 1 also protects the divisions by m and k in write_blocks.
  const int64_t m = int64_t{maxrec} - 9;
  if (ok) ok = le(1, m, "E 1 190", errmes);
  if (!ok) return (void)vx::passup(errmes, name);
  // at1 counts from 1. With dim1 = 5, row1 = 2 and col1 = 3, element (1, 1) is at 2 + 2 * 5 = 12,
  // which is A(2, 3).
  write_blocks<T>(
      name, unit, nrows, ncols, m, filpb,
      [&](int64_t i, int64_t j) { return at1(a, row1 + i - 1 + (col1 + j - 2) * int64_t{dim1}); }, errmes);
}

template <class T>
void write_vec(std::string_view name, int32_t unit, int32_t dim, std::span<const T> v, int32_t start, int32_t nrows,
               int32_t ncols, int32_t maxrec, std::string_view filpb, fstr errmes) {
  bool ok = le(0, nrows, "E 1 120", errmes) && le(0, ncols, "E 1 130", errmes);
  // Start matters only if there are values to fetch. The product is taken in 64 bits, since 65536
  // x 65536 would wrap to 0 in 32.
  if (ok && nrows > 0 && ncols > 0)
    ok = le(1, start, "E 1 110", errmes) && le(int64_t{start} + int64_t{nrows} * ncols - 1, dim, "E 1 140", errmes);
  const int64_t m = int64_t{maxrec} - 9;
  if (ok) ok = le(1, m, "E 1 150", errmes);
  if (!ok) return (void)vx::passup(errmes, name);
  write_blocks<T>(
      name, unit, nrows, ncols, m, filpb,
      [&](int64_t i, int64_t j) { return at1(v, start + (j - 1) * int64_t{nrows} + i - 1); }, errmes);
}

// a + b * c, held at the ends of the 64-bit range instead of wrapping.
int64_t add_product(int64_t a, int64_t b, int64_t c) {
  constexpr int64_t hi = std::numeric_limits<int64_t>::max(), lo = std::numeric_limits<int64_t>::min();
  int64_t p = 0, s = 0;
  // Factors whose product overflows are both non-zero, so comparing their signs gives the sign of
  // the true product. The sum can overflow only in the direction of p, which therefore picks the
  // end on the next line.
  if (__builtin_mul_overflow(b, c, &p)) p = (b < 0) == (c < 0) ? hi : lo;
  if (__builtin_add_overflow(a, p, &s)) s = p > 0 ? hi : lo;
  return s;
}

// Reads one run.  room(nr, nc) makes the room checks of the first record;
// place(i, j) is the element that value (i, j) of the file goes to, or null
// when it lies outside the array.
template <class T, class Room, class Place>
void read_blocks(std::string_view name, int32_t unit, int32_t& nrows, int32_t& ncols, std::string_view expected,
                 fstr filpb, Room room, Place place, fstr errmes) {
  std::string rec;
  int64_t total = 0, prev = 0;
  bool first = true;
  // A placeholder until the first record supplies the extents.
  ha::block_order order(nullptr, 0);
  for (;;) {
    // Blocks stored from earlier records stay in the array when a later read fails.
    if (!read(unit, rec, read_report::own, name, errmes)) return;
    vx::recreader rd(rec);
    // The lead field's length on file is taken to be that of the caller's buffer. The buffer is
    // filled before the comparison, so the caller sees the field found even when it is not the
    // expected one.
    const std::string_view lead = rd.text(filpb.size());
    if (!rd.short_read()) filpb.set(lead);
    int32_t f[7];
    for (int32_t& x : f) x = rd.i32();
    const auto [nrecleft, nr, nc, r1, r2, c1, c2] = f;
    // Reversed ranges count as empty here, so they reach the range checks below and get their own
    // code instead of a short-record error.
    const int64_t rows = std::max<int64_t>(0, int64_t{r2} - r1 + 1);
    const int64_t cols = std::max<int64_t>(0, int64_t{c2} - c1 + 1);
    const uint64_t have = rd.remaining() / 4;
    // Dividing avoids the product rows * cols, which a corrupt header could make huge. For a 2 x 2
    // block with 3 values present, 2 <= 3 holds but 2 <= 3 / 2 = 1 does not. Surplus bytes are
    // accepted.
    const bool holds_values =
        rows == 0 || cols == 0 || (static_cast<uint64_t>(cols) <= have && static_cast<uint64_t>(rows) <= have / cols);
    if (rd.short_read() || !holds_values) return short_record(unit, read_report::own, name, errmes);

    // The first failing test decides the code. A reversed range is let through only along an empty
    // dimension, where the writer itself produces 1 to 0.
    bool ok = eqc(filpb, expected, "E 2 205", errmes) && (first || eq(nrecleft, prev - 1, "E 2 210", errmes)) &&
              le(1, r1, "E 2 220", errmes) && le(1, c1, "E 2 230", errmes) &&
              (nr <= 0 || le(r1, r2, "E 2 240", errmes)) && (nc <= 0 || le(c1, c2, "E 2 250", errmes)) &&
              le(r2, nr, "E 2 260", errmes) && le(c2, nc, "E 2 270", errmes);
    if (ok && first) {
      // Set before any call of place, because the contiguous form computes its column stride from
      // nrows.
      nrows = nr;
      ncols = nc;
      ok = room(nr, nc, errmes);
      const int32_t extents[2] = {nr, nc};
      order = ha::block_order(extents, 2, ha::block_order::rule::any_order);
    }
    if (ok) ok = eq(nr, nrows, "E 3 330", errmes) && eq(nc, ncols, "E 3 340", errmes);
    if (!ok) return (void)vx::passup(errmes, name);
    if (rows > 0 && cols > 0) {
      const int32_t s[2] = {r1, c1}, e[2] = {r2, c2};
      if (!order.next(s, e, rows * cols, name, errmes)) return;
    }

    // Every check of this record is behind us, so a rejected record stores nothing. The value is
    // fetched even when place gives null, to keep the read position in step.
    for (int64_t j = c1; j < c1 + cols; ++j)
      for (int64_t i = r1; i < r1 + rows; ++i) {
        const T v = get<T>(rd);
        if (T* p = place(i, j)) *p = v;
      }
    // The lengths are deliberately not the clamped ones. For a 0 x 5 matrix, rows 1 to 0 add 5 * 0
    // = 0, while rows 2 to 0 would add -5 and fail the total below.
    total = add_product(total, int64_t{c2} - c1 + 1, int64_t{r2} - r1 + 1);
    if (nrecleft > 1) {
      prev = nrecleft;
      first = false;
      continue;
    }
    if (!eq(total, int64_t{nrows} * ncols, "E 4 360", errmes)) vx::passup(errmes, name);
    return;
  }
}

template <class T>
void read_sub(std::string_view name, int32_t unit, int32_t dim1, int32_t dim2, std::span<T> a, int32_t row1,
              int32_t col1, int32_t& nrows, int32_t& ncols, std::string_view expected, fstr filpb, fstr errmes) {
  // Only lower bounds can be tested now; the upper ones wait in room for the extents on file. The
  // lengths must agree because filpb is compared with expected.
  const bool ok = le(1, row1, "E 1 110", errmes) && le(1, col1, "E 1 120", errmes) &&
                  eq(static_cast<int64_t>(expected.size()), static_cast<int64_t>(filpb.size()), "E 1 150", errmes);
  if (!ok) return (void)vx::passup(errmes, name);
  auto room = [&](int32_t nr, int32_t nc, fstr e) {
    return le(int64_t{row1} + nr - 1, dim1, "E 3 310", e) && le(int64_t{col1} + nc - 1, dim2, "E 3 320", e);
  };
  // With dim1 = 4 and row1 = col1 = 2, element (1, 1) goes to index 2 + 1 * 4 = 6.
  auto place = [&](int64_t i, int64_t j) -> T* {
    const int64_t r = row1 + i - 1, c = col1 + j - 1;
    if (r < 1 || r > dim1 || c < 1 || c > dim2) return nullptr;
    return &at1(a, r + (c - 1) * int64_t{dim1});
  };
  read_blocks<T>(name, unit, nrows, ncols, expected, filpb, room, place, errmes);
}

template <class T>
void read_vec(std::string_view name, int32_t unit, int32_t dim, std::span<T> v, int32_t start, int32_t& nrows,
              int32_t& ncols, std::string_view expected, fstr filpb, fstr errmes) {
  const bool ok = le(1, start, "E 1 110", errmes) &&
                  eq(static_cast<int64_t>(expected.size()), static_cast<int64_t>(filpb.size()), "E 1 150", errmes);
  if (!ok) return (void)vx::passup(errmes, name);
  auto room = [&](int32_t nr, int32_t nc, fstr e) { return le(int64_t{nr} * nc + start - 1, dim, "E 3 310", e); };
  // nrows is captured by reference, so this sees the value stored from the first record, not the
  // one passed in.
  auto place = [&](int64_t i, int64_t j) -> T* {
    const int64_t p = start + (j - 1) * int64_t{nrows} + i - 1;
    if (p < 1 || p > dim) return nullptr;
    return &at1(v, p);
  };
  read_blocks<T>(name, unit, nrows, ncols, expected, filpb, room, place, errmes);
}

}  // namespace

void xw2r2b(int32_t unit, int32_t dim1, int32_t dim2, std::span<const float> a, int32_t row1, int32_t col1,
            int32_t nrows, int32_t ncols, int32_t maxrec, std::string_view filpb, fstr errmes) {
  write_sub<float>("XW2R2B", unit, dim1, dim2, a, row1, col1, nrows, ncols, maxrec, filpb, errmes);
}

void xw2i2b(int32_t unit, int32_t dim1, int32_t dim2, std::span<const int32_t> a, int32_t row1, int32_t col1,
            int32_t nrows, int32_t ncols, int32_t maxrec, std::string_view filpb, fstr errmes) {
  write_sub<int32_t>("XW2I2B", unit, dim1, dim2, a, row1, col1, nrows, ncols, maxrec, filpb, errmes);
}

void xw1r2b(int32_t unit, int32_t dim, std::span<const float> v, int32_t start, int32_t nrows, int32_t ncols,
            int32_t maxrec, std::string_view filpb, fstr errmes) {
  write_vec<float>("XW1R2B", unit, dim, v, start, nrows, ncols, maxrec, filpb, errmes);
}

void xw1i2b(int32_t unit, int32_t dim, std::span<const int32_t> v, int32_t start, int32_t nrows, int32_t ncols,
            int32_t maxrec, std::string_view filpb, fstr errmes) {
  write_vec<int32_t>("XW1I2B", unit, dim, v, start, nrows, ncols, maxrec, filpb, errmes);
}

// nrows and ncols keep the caller's values if the call fails before the first record's extents are
// accepted.
void xr2r2b(int32_t unit, int32_t dim1, int32_t dim2, std::span<float> a, int32_t row1, int32_t col1, int32_t& nrows,
            int32_t& ncols, std::string_view expected, fstr filpb, fstr errmes) {
  read_sub<float>("XR2R2B", unit, dim1, dim2, a, row1, col1, nrows, ncols, expected, filpb, errmes);
}

void xr2i2b(int32_t unit, int32_t dim1, int32_t dim2, std::span<int32_t> a, int32_t row1, int32_t col1, int32_t& nrows,
            int32_t& ncols, std::string_view expected, fstr filpb, fstr errmes) {
  read_sub<int32_t>("XR2I2B", unit, dim1, dim2, a, row1, col1, nrows, ncols, expected, filpb, errmes);
}

void xr2r1b(int32_t unit, int32_t dim, std::span<float> v, int32_t start, int32_t& nrows, int32_t& ncols,
            std::string_view expected, fstr filpb, fstr errmes) {
  read_vec<float>("XR2R1B", unit, dim, v, start, nrows, ncols, expected, filpb, errmes);
}

void xr2i1b(int32_t unit, int32_t dim, std::span<int32_t> v, int32_t start, int32_t& nrows, int32_t& ncols,
            std::string_view expected, fstr filpb, fstr errmes) {
  read_vec<int32_t>("XR2I1B", unit, dim, v, start, nrows, ncols, expected, filpb, errmes);
}
