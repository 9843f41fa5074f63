// The data records of one "RL" or "RE" header, read from the position just
// after its description and set information:
//   "FULL": a first record (lead field, NREC, NDIM = 7, F1..F7), then pairs
//           of an extents record (lead field, NREC, S1 E1 .. S7 E7) and a
//           values record (lead field, NREC, the block's values, dimension 1
//           fastest), NREC counting down to 1 in the last values record;
//   "SPSE": a first record (lead field, NNZ, integer kind 4, real kind 4, 80
//           characters), then pair records of 1-based linear positions and
//           values.
// Every block's indices are checked against the file's extents, and every
// sparse position against F1 x ... x F7, before any value is placed; a
// values record must hold exactly its block.  After a failure the
// destination is partly written and the file stands where the failing read
// stopped.
//
// Arrays are column-major, dimension 1 fastest, indices 1-based; a span
// must hold its declared size.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"

// "FULL" records into WORK(START..START+F1*..*F7-1) in the file array's own
// order; F receives the file's extents.  EXPECTED is the lead field of every
// record (at most 200 characters).
void rd7rb1(int32_t unit, std::string_view expected, int32_t worksize, std::span<float> work, int32_t start,
            ha::dims7& f, vx::fstr errmes);
// "FULL" records into the sub-block of TARGET (declared extents D) that
// starts at S: file element (e1..e7) goes to (S1+e1-1, ..., S7+e7-1).
// ACCESS "seq" reads sequential records with lead fields EXPECTED; "dir"
// reads direct-access records without lead fields from record RECNO on.
void rd7rm(int32_t unit, std::string_view access, std::string_view expected, int32_t recno, const ha::dims7& d,
           std::span<float> target, const ha::dims7& s, ha::dims7& f, vx::fstr errmes);
// "SPSE" records into WORK(START..START+FIN1*..*FIN7-1), zero-filled first;
// FIN are the extents of the description, FOUT receives a copy.
void rd7rs1(int32_t unit, int32_t worksize, std::span<float> work, const ha::dims7& fin, int32_t start, ha::dims7& fout,
            vx::fstr errmes);
// "SPSE" records into the sub-block S / N of TARGET: the nonzero values at
// their places, zeros elsewhere in the block.  The file's extents equal N.
void rd7rsp(int32_t unit, const ha::dims7& d, std::span<float> target, const ha::dims7& s, const ha::dims7& n,
            vx::fstr errmes);
// Copies A(i1..i7) into B(i1..i7) over the sub-block S / N; A and B have
// the declared extents D.
void vxeqar(const ha::dims7& d, std::span<const float> a, std::span<float> b, const ha::dims7& s, const ha::dims7& n,
            vx::fstr errmes);
// The whole array: vxeqar with every start 1 and the extents D.
void vxeqr7(const ha::dims7& d, std::span<const float> a, std::span<float> b, vx::fstr errmes);

namespace ha {
// The seven integers, each right-justified in 7 characters.
std::string seven_text(const dims7& v);
// The lines of a sub-block S / N that does not fit in the declared extents D.
void room_lines(const dims7& s, const dims7& n, const dims7& d, vx::fstr errmes);
// Does the sub-block S / N lie within D?  Starts below 1 and negative amounts
// count as outside.
bool block_fits(const dims7& s, const dims7& n, const dims7& d);
// Reads the first record of "SPSE" data and checks its kinds; NNZ receives
// the number of nonzero values.  False after a failure (trace begun with
// NAME).
bool sparse_head(int32_t unit, std::string_view name, int32_t& nnz, vx::fstr errmes);
// The "SPSE" records of a header of extents FIN as the pairs of its values
// (rd7rs1 without the array), as the file stores them, zeros it stores
// included.  Positions that do not rise (out of order, or one given twice)
// are damage of the file, as they are to the readers of arrays.
// Memory is taken for the pairs that the file holds, never for the
// extents.  An array of more than 2^31 - 1 values, which positions of 32
// bits cannot address, is damage of the file.  False after a failure
// (trace begun with NAME).
bool sparse_pairs(int32_t unit, const dims7& fin, std::vector<sparse_pair>& pairs, std::string_view name,
                  vx::fstr errmes);
}  // namespace ha
