// The values of an array read from a text data file (after its
// how-much-data line) or typed at the terminal (unit 0), in row order
// ("row"), column order ("col") or spreadsheet order ("sso", one matrix row
// per line, from a file only).
//
// In a file each column (col) or row (row, sso) of each matrix begins on a
// new line, and in row and column order it also ends its last line; a
// vector may be laid out freely.  At the terminal each column or row is
// asked for with the size text of its slice, such as (1-3, 2).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// The values of a real array of NDIM (up to 7) dimensions with extents
// RDSZ (1 beyond NDIM) into ARRAY(START ..), first index fastest (DIM
// elements); arrays of more than two dimensions are matrices of RDSZ(1) by
// RDSZ(2) with the third index fastest.  OK 1 when all were read (also for
// an array with an extent 0: nothing is read); OK 0 after a failed read,
// whose reason has been printed.
void r7rvtx(int32_t unit, std::string_view dftopt, const vx::FixArr1<int32_t, 7>& rdsz, int32_t ndim,
            std::span<float> array, int32_t dim, int32_t start, int32_t& ok, vx::fstr errmes);

// The NR by NC part at (R0, C0) of the D1 by D2 integer matrix ARRAY (column
// by column).  FLNDIM, FLSZ1 and FLSZ2 are the number of sizes and the first
// two sizes on the array's how-much-data line.  Called with OK 1; OK 0 after
// a failed read.
void r2iatx(int32_t unit, int32_t d1, int32_t d2, std::span<int32_t> array, int32_t r0, int32_t c0, int32_t nr,
            int32_t nc, int32_t flndim, int32_t flsz1, int32_t flsz2, std::string_view dftopt, int32_t& ok,
            vx::fstr errmes);
