// The layout of Header Array files, shared by their writers and readers.
//
// A file is a sequence of headers; each header is
//   1. the header record: 4 bytes, the first four characters of the header;
//   2. the description: one record (version 1) or the records R1 to R8 with
//      NSKIP reserved records between R4 and R5 (version 2);
//   3. for "RE" only, the set record and the element blocks;
//   4. the data records: counted records ("1C"), 2-D block records ("2R",
//      "2I"), or "FULL" or "SPSE" records ("RE", "RL").
// Every record but the header record begins with the lead field of four
// blanks; a lead field that is not blank starts a new header.
//
// Version-1 description (84 + 4 x NDIM bytes):
//   lead(4) type(2) storage(4) long name(70) NDIM DIMS(1..NDIM)
// Version-2 description:
//   R1 lead "02" storage long name(70) 1 2
//   R2 lead 5 HL LNL SNL ENL CNL
//   R3 lead true 2 NSETEL NELT
//   R4 lead NSKIP(0) 1
//   R5 lead header(HL)
//   R6 lead type storage NDIM DIMS(1..NDIM)
//   R7 lead long name(LNL)
//   R8 lead bytes per value (4, or 1 for "1C")
// Set record ("RE"; names 12 characters in version 1, else CNL/SNL/ENL):
//   lead NSETEL DIMFLAG ACDIM coefname ELTFLAG STNAME(1..ACDIM)
//   STELST(1..ACDIM) ARGINT(1..ACDIM) NFIX FIXNAME(1..NFIX)
//   followed by one counted-record run of element names for the first "k"
//   argument of each set.
// "FULL": dimension record lead NREC 7 D1..D7, then pairs of an extent
//   record (lead, records left, S1 E1 .. S7 E7) and a value record (lead,
//   records left, the block's values, dimension 1 fastest).
// "SPSE": head record lead NNZ 4 4 and 80 blanks, then pair records (lead,
//   records left, NNZ, n, n positions, n values), at most 3996 pairs each.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/strings.h"

namespace ha {

// The lead field of every record but the header record.
inline constexpr std::string_view blank_lead = "    ";

// Seven extents, starts or declared extents of an array, from 1.
using dims7 = vx::FixArr1<int32_t, 7>;

// The values given, the rest 1.
inline dims7 seven(std::initializer_list<int32_t> v) {
  dims7 d;
  d.fill(1);
  int64_t k = 1;
  for (int32_t x : v)
    if (k <= 7) d(k++) = x;
  return d;
}

// D1 x ... x D7 in 64 bits (0 as soon as one extent is 0 or less).
inline int64_t product(const dims7& d) {
  int64_t p = 1;
  for (int64_t k = 1; k <= 7; ++k) {
    if (d(k) <= 0) return 0;
    p *= d(k);
  }
  return p;
}

// A value of a sparse array and its 1-based linear position (dimension 1
// fastest).
struct sparse_pair {
  int32_t pos = 0;
  float val = 0.0f;
};

// The rows of a block of up to seven dimensions, in the order of the
// values on the file: every combination of the positions of dimensions 2
// to 7, dimension 2 fastest and 7 slowest, dimension k running from
// first(k) to last(k).  Dimension 1 stays at first(1): each step is a row
// of dimension 1 that the caller takes whole.  A block with an empty
// dimension (last below first) has no rows.
//
//   for (ha::block_rows r(s, e); !r.done(); r.next()) ... r(2) ... r(7) ...
class block_rows {
 public:
  // Positions 1 to extents(k).
  explicit block_rows(const dims7& extents) {
    for (int64_t k = 1; k <= 7; ++k) set(k, 1, extents(k));
  }
  block_rows(const dims7& first, const dims7& last) {
    for (int64_t k = 1; k <= 7; ++k) set(k, first(k), last(k));
  }
  // The same from 0-based arrays of the seven firsts and lasts.
  block_rows(std::span<const int32_t, 7> first, std::span<const int32_t, 7> last) {
    for (int64_t k = 1; k <= 7; ++k) set(k, vx::at1(first, k), vx::at1(last, k));
  }
  // count(k) positions from start(k) on.
  static block_rows counted(const dims7& start, const dims7& count) {
    block_rows r;
    for (int64_t k = 1; k <= 7; ++k) r.set(k, start(k), int64_t{start(k)} + count(k) - 1);
    return r;
  }

  bool done() const { return done_; }
  // The current position in dimension k (1 to 7).
  int64_t operator()(int64_t k) const { return vx::at1(p_, k); }
  // On to the next row; done() after the last.
  void next() {
    for (std::size_t k = 1; k < 7; ++k) {
      if (++p_[k] <= hi_[k]) return;
      p_[k] = lo_[k];
    }
    done_ = true;
  }

 private:
  block_rows() = default;
  void set(int64_t k, int64_t first, int64_t last) {
    vx::at1(lo_, k) = vx::at1(p_, k) = first;
    vx::at1(hi_, k) = last;
    if (last < first) done_ = true;
  }
  std::array<int64_t, 7> lo_{}, hi_{}, p_{};
  bool done_ = false;
};

// Limits of the two description versions.
inline constexpr int32_t header_max_v1 = 4, header_max_v2 = 40;
inline constexpr int32_t longname_max_v1 = 70, longname_max_v2 = 1024;
// Width at which set, element and coefficient names are held: 12 in
// version 1, 40 in version 2.
inline constexpr int32_t name_len_v1 = 12, name_len_v2 = 40;

// Headers whose first two characters are "XX" (any case) describe the file
// itself and are never echoed.
inline bool is_system_header(std::string_view header) {
  return header.size() >= 2 && vx::to_upper(header[0]) == 'X' && vx::to_upper(header[1]) == 'X';
}

}  // namespace ha
