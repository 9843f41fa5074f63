// The data records of one real header into a sub-block of a 7-dimensional
// target array, each dimension's index passing through a chain of subset
// maps or an offset.  The three real layouts are read: "RL"/"RE" stored
// "FULL", "RL"/"RE" stored "SPSE", and "2R" matrices in 2-D block records.
//
// The loop index i(k) of dimension k runs from S(k) to S(k)+N(k)-1, and the
// sub-block is visited with dimension 1 fastest.  The target index of
// dimension k is
//   M(k) = 0:   i(k);
//   M(k) = m:   t := i(k), then t := SSMP(SSMPST(s) + t - 1) for each of the
//               m subsets s listed for the dimension, in order;
//   M(k) = -m:  i(k) + SSIOS(s1) + ... + SSIOS(sm).
// The map list holds the subsets of dimension 1 first, then those of
// dimension 2, and so on (at most 60 in all).  Every mapped index is checked
// against 1..D(k), and every index into SSMP, SSMPST and SSIOS against its
// array, before any record is read.
//
// "FULL" and "2R" values are consumed in file order, one per loop point;
// sparse positions are 1-based linear positions in the file's array and must
// rise, since each is matched against the count of the points visited.
// Every element of the sub-block is written ("SPSE": its value or 0).  On
// success the file stands just after the header's last data record; after a
// failure the sub-block is partly filled.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"

// D: declared extents of TARGET; S, N: start and amount per dimension; F:
// the file's extents from the description (F3..F7 1 for "2R"); SPARSE: the
// storage is "SPSE"; IS2R: type "2R"; M: the subset-map counts.  ACCESS must
// be "seq".
void rd7rbss(int32_t unit, std::string_view access, const ha::dims7& d, std::span<float> target, const ha::dims7& s,
             const ha::dims7& n, const ha::dims7& f, int32_t sparse, int32_t is2r, const ha::dims7& m,
             std::span<const int32_t> maplist, std::span<const int32_t> ssmp, std::span<const int32_t> ssmpst,
             std::span<const int32_t> ssios, vx::fstr errmes);
