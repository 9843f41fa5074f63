// Writing the headers of character strings ("1C"), integer matrices ("2I")
// and real matrices ("2R"), always in storage "FULL".  Each writes the
// header record and the description, then the data records, then echoes the
// write (never for headers beginning "XX", and only while the Header Array
// echo setting is "on" or "local").  A refused description stops the writer
// before any data record.
//
// Matrices are column-major and 1-based: A(i, j) of declared extents
// LD1 x LD2 is a[(i-1) + (j-1)*LD1]; the spans must hold the declared sizes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"

// The N strings S(FIRST..FIRST+N-1) (DIM declared), each written with its
// first LEN characters.
void putcv(int32_t unit, std::string_view header, const vx::TextArr& s, int32_t dim, int32_t first, int32_t n,
           int32_t len, std::string_view longname, vx::fstr errmes);
// TEXT (to its last non-blank) cut into strings of LEN characters, at most
// 10 of them.
void putcsha(std::string_view text, int32_t unit, std::string_view header, std::string_view longname, int32_t len,
             vx::fstr errmes);

// The ROWS x COLS matrix held column by column in V(FIRST..).
void putiv(int32_t unit, std::string_view header, std::span<const int32_t> v, int32_t dim, int32_t first, int32_t rows,
           int32_t cols, std::string_view longname, vx::fstr errmes);
void putrv(int32_t unit, std::string_view header, std::span<const float> v, int32_t dim, int32_t first, int32_t rows,
           int32_t cols, std::string_view longname, vx::fstr errmes);

// A(R0..R0+ROWS-1, C0..C0+COLS-1) of the matrix A(LD1, LD2).
void putis(int32_t unit, std::string_view header, std::span<const int32_t> a, int32_t ld1, int32_t ld2, int32_t r0,
           int32_t c0, int32_t rows, int32_t cols, std::string_view longname, vx::fstr errmes);
void putrs(int32_t unit, std::string_view header, std::span<const float> a, int32_t ld1, int32_t ld2, int32_t r0,
           int32_t c0, int32_t rows, int32_t cols, std::string_view longname, vx::fstr errmes);
// A(1..ROWS, 1..COLS).
void putim(int32_t unit, std::string_view header, std::span<const int32_t> a, int32_t ld1, int32_t ld2, int32_t rows,
           int32_t cols, std::string_view longname, vx::fstr errmes);
void putrm(int32_t unit, std::string_view header, std::span<const float> a, int32_t ld1, int32_t ld2, int32_t rows,
           int32_t cols, std::string_view longname, vx::fstr errmes);
