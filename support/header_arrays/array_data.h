// The data records of "RE" and "RL" headers: a block of a real array of up
// to seven dimensions written in storage "FULL" or "SPSE", counted, or copied
// into another array.
//
// The block starts at F1..F7 in ARRAY, whose declared extents are LD1..LD7
// (ARRAY must hold LD1 x ... x LD7 values, column-major), and has extents
// D1..D7.  Positions of the block are visited in column-major order,
// dimension 1 fastest; the linear position of a block position is its
// 1-based place in that order.  A dimension may be read through subset maps
// (`submaps`), so that an array held over a big set is written over one of
// its subsets.
//
// "FULL" records hold at most mmrlr - 4 values; on a little-endian machine
// those that are one run of ARRAY go to the file straight from it, many
// records at a time, and the others through one record buffer.  "SPSE"
// keeps only the nonzero values with their positions, one record at a time.
// The array is never copied whole or rearranged.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"

namespace ha {

// The copy mode: the block's values go into OUTARRAY instead of the file.
//   "nogaps": value q (linear position) to OUTARRAY(OUTARRAYSTARTPOS + q - 1);
//   "gaps":   OUTARRAY is addressed as an array of extents OUTAD(1..7) whose
//             first element is OUTARRAY(OUTARRAYSTARTPOS), and each value
//             goes to the element at its source positions.
struct copy_mode {
  int32_t copy = 0;
  int32_t dimoutarray = 0;  // declared size of outarray
  std::span<float> outarray{};
  int32_t outarraystartpos = 1;
  std::string_view copystyle = "nogaps";
  dims7 outad;
};

// Subset maps.  STX(i) = 0: dimension i is read as it stands; k > 0: through
// a chain of k subset maps, x := SSMP(SSMPST(s) + x - 1) for each subset s
// in turn; -k < 0: x := x + SSIOS(s) for each of k subsets.  The subset
// numbers of dimension i are entries c+1 .. c+|STX(i)| of SSMPSK, c being
// |STX(1)| + ... + |STX(i-1)|.  A mapped dimension starts at F(i) = 1.
struct submaps {
  dims7 stx;  // all 0: no maps
  std::span<const int32_t> ssmpsk{}, ssmp{}, ssmpst{}, ssios{};
};

}  // namespace ha

// One of five modes, chosen by the flags (at most one set):
//   none      write the block in storage "FULL";
//   sparse    write it in storage "SPSE", NUMNZ being the number of nonzero
//             values (from a count made before);
//   count     NUMNZ := number of values different from zero;
//   cp.copy   copy the block into cp.outarray (nothing is written);
//   copy7     copy every value to the same position of ARRAY7, which has
//             the declared extents LD7 (equal to LD).
// ACCESS must be "seq".  The debug flags zgdebg::st.debg(214..218) cut "FULL"
// records at dimension 1..5 at the latest.
void wr7rbss(int32_t unit, std::string_view access, const ha::dims7& ld, std::span<const float> array,
             const ha::dims7& f, const ha::dims7& d, const ha::copy_mode& cp, int32_t copy7, std::span<float> array7,
             const ha::dims7& ld7, const ha::submaps& sm, int32_t countflag, int32_t sparseflag, int32_t& numnz,
             vx::fstr errmes);

namespace ha {
// The "SPSE" data records of the values PAIRS (positions rising, each
// once; a zero among them stored as given): the first record and the pair
// records, cut as wr7rbss cuts them.  False after a failure (trace begun
// with NAME).
bool write_sparse_pairs(int32_t unit, std::span<const sparse_pair> pairs, std::string_view name, vx::fstr errmes);
}  // namespace ha

// The older "FULL" writer, with the record length MMRECL as an argument.
// Access "seq": the records of storage "FULL" with FILPB as lead field and
// MMRECL - 4 values per value record.  Access "dir": direct-access records
// from record number FIRSTREC on, MMRECL - 20 values a record, without lead
// fields: first the number of records, 7 and D1..D7, then one record per
// block holding the records left, S1, E1, ..., S7, E7 and the values.
void wr7rm(int32_t unit, std::string_view access, std::string_view filpb, int32_t firstrec, const ha::dims7& ld,
           std::span<const float> array, const ha::dims7& f, const ha::dims7& d, int32_t mmrecl, vx::fstr errmes);
