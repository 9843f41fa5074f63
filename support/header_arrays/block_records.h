// 2-D block records: the data of "2R" and "2I" headers.  Each record holds
//     lead field, records left, NR, NC, R1, R2, C1, C2,
//     the values of rows R1..R2 x columns C1..C2, column by column
// for an NR x NC matrix, the records left counting down to 1 in the last
// record.  With M = MAXREC - 9 values per record, a writer puts a matrix with
// no rows or no columns in the single record 1, NR, NC, 1, NR, 1, NC; a
// matrix of at most M rows in records of M div NR whole columns; a taller one
// in pieces of at most M rows, column after column.
//
// Matrices in memory, column-major and 1-based:
//   sub-matrix form: A of declared extents DIM1 x DIM2 (A(i, j) is
//     a[(i-1) + (j-1)*DIM1]); element (i, j) of the matrix on file is
//     A(ROW1+i-1, COL1+j-1);
//   contiguous form: V of declared length DIM; element (i, j) is
//     V(START + (j-1)*NROWS + i-1).
// The spans must hold the declared sizes.  Readers accept any split whose
// blocks pass their checks and together hold NR*NC values; they check every
// record before storing any of its values, and never store outside the array.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"

void xw2r2b(int32_t unit, int32_t dim1, int32_t dim2, std::span<const float> a, int32_t row1, int32_t col1,
            int32_t nrows, int32_t ncols, int32_t maxrec, std::string_view filpb, vx::fstr errmes);
void xw2i2b(int32_t unit, int32_t dim1, int32_t dim2, std::span<const int32_t> a, int32_t row1, int32_t col1,
            int32_t nrows, int32_t ncols, int32_t maxrec, std::string_view filpb, vx::fstr errmes);
void xw1r2b(int32_t unit, int32_t dim, std::span<const float> v, int32_t start, int32_t nrows, int32_t ncols,
            int32_t maxrec, std::string_view filpb, vx::fstr errmes);
void xw1i2b(int32_t unit, int32_t dim, std::span<const int32_t> v, int32_t start, int32_t nrows, int32_t ncols,
            int32_t maxrec, std::string_view filpb, vx::fstr errmes);

// NROWS and NCOLS receive the matrix's extents from the first record.
void xr2r2b(int32_t unit, int32_t dim1, int32_t dim2, std::span<float> a, int32_t row1, int32_t col1, int32_t& nrows,
            int32_t& ncols, std::string_view expected, vx::fstr filpb, vx::fstr errmes);
void xr2i2b(int32_t unit, int32_t dim1, int32_t dim2, std::span<int32_t> a, int32_t row1, int32_t col1, int32_t& nrows,
            int32_t& ncols, std::string_view expected, vx::fstr filpb, vx::fstr errmes);
void xr2r1b(int32_t unit, int32_t dim, std::span<float> v, int32_t start, int32_t& nrows, int32_t& ncols,
            std::string_view expected, vx::fstr filpb, vx::fstr errmes);
void xr2i1b(int32_t unit, int32_t dim, std::span<int32_t> v, int32_t start, int32_t& nrows, int32_t& ncols,
            std::string_view expected, vx::fstr filpb, vx::fstr errmes);
