// Reading the integer and real matrices of "2I" and "2R" headers into the
// caller's memory, the size of a header's array, and the size comparison
// that ignores extents of 1.
//
// Each reader finds the header, reads its description and checks the data
// type, the storage, the sizes and the room in the caller's array, in that
// order, before it reads any value; every refusal prints a short
// explanation.  Matrices are column-major and 1-based: A(i, j) of declared
// extents DIM1 x DIM2 is a[(i-1) + (j-1)*DIM1]; spans must hold the declared
// sizes.  On success the file stands after the header's last data record.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"

// The NROWS x NCOLS integer matrix of the "2I" header into A at (ROW1, COL1);
// the matrix on the file must have exactly NROWS rows and NCOLS columns.
void getisc(int32_t unit, std::string_view header, std::span<int32_t> a, int32_t dim1, int32_t dim2, int32_t row1,
            int32_t col1, int32_t nrows, int32_t ncols, vx::fstr longname, vx::fstr errmes);
// getisc at row 1, column 1.
void getimc(int32_t unit, std::string_view header, std::span<int32_t> a, int32_t dim1, int32_t dim2, int32_t nrows,
            int32_t ncols, vx::fstr longname, vx::fstr errmes);
// The real twin of getisc for "2R" headers.
void getrsc(int32_t unit, std::string_view header, std::span<float> a, int32_t dim1, int32_t dim2, int32_t row1,
            int32_t col1, int32_t nrows, int32_t ncols, vx::fstr longname, vx::fstr errmes);
// getrsc at row 1, column 1.
void getrmc(int32_t unit, std::string_view header, std::span<float> a, int32_t dim1, int32_t dim2, int32_t nrows,
            int32_t ncols, vx::fstr longname, vx::fstr errmes);
// The integer matrix of the "2I" header, column by column, into
// V(START..START+ROWS*COLS-1) (DIM declared); ROWS and COLS receive its
// extents.
void getivn(int32_t unit, std::string_view header, std::span<int32_t> v, int32_t dim, int32_t start, int32_t& rows,
            int32_t& cols, vx::fstr longname, vx::fstr errmes);

// The size of a header's array.  With SEARCH set the header is found first;
// otherwise the unit must stand just after the header's record.  LETTER
// receives "c" ("1C"), "i" ("2I") or "r" ("2R", "RE", "RL"); NDIM and DIMS
// the description's dimensions (extents beyond NDIM 1; for "1C" only the
// number and length of the strings); NITEMS the number of values (of
// strings for "1C").  With STEPBACK set the unit is left just before the
// header record; with TYPECHECK set a letter other than EXPLETTER is
// refused.
void hahmd7(int32_t unit, std::string_view header, int32_t search, int32_t stepback, int32_t typecheck,
            std::string_view expletter, vx::fstr letter, int32_t& ndim, ha::dims7& dims, int32_t& nitems,
            vx::fstr errmes);
// hahmd7 with search and step back, without type check.
void hahmd1(int32_t unit, std::string_view header, int32_t& nitems, vx::fstr errmes);
// The number of items of the header whose description begins at the current
// record; afterwards the header record itself is the next record read.
void hahmd0(int32_t unit, int32_t& count, vx::fstr errmes);

// Compares the expected extents E with the N extents F found (F(N+1..7)
// are set to 1).  EXACT when they are equal extent by extent; SAME when the
// extents greater than 1 agree in order.  When they do not, two lines name
// the sizes, with WORD for what is compared ("data" for vxchmd); ERRMES is
// not set for a mismatch.
void vxchmd2(const ha::dims7& e, int32_t n, ha::dims7& f, std::string_view word, int32_t& same, int32_t& exact,
             vx::fstr errmes);
void vxchmd(const ha::dims7& e, int32_t n, ha::dims7& f, int32_t& same, int32_t& exact, vx::fstr errmes);

// ps4bfs, then one record back, so that the next read returns the header
// record itself.
void ps4bfsbs(int32_t unit, std::string_view header, int32_t& found, vx::fstr errmes);

// The sum of V(1..N), wrapping in 32 bits.
void inttot(int32_t dim, int32_t n, std::span<const int32_t> v, int32_t& total, vx::fstr errmes);
