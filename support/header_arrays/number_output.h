// Runs of numbers written as lines of text: reals in fields of 15
// characters and integers in fields of 10 or 11, optionally with a comment
// line of element labels above each line of values and a comment naming the
// row after the first line.  Label lines and row comments begin with "!",
// so that the readers of text data files pass over them.  These writers
// also serve the unlabelled array prints, which is why they sit below the
// text data files.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Writes NUM values ARRAY(FIRST), ARRAY(FIRST+INC), ... (DIM declared) to
// DEST ("t" terminal, "f" the file on UNIT, "b" both with the terminal
// first, "u" the terminal when UNIT is 0 else the file; any other letter
// writes nothing).  Without LABELS: 5 values a line; NUM 0 writes one empty
// line, a negative NUM nothing.  With LABELS: 4 values a line, a label line
// of the elements of COLSET above each line when NUM is more than one
// line's worth or ALWAYS is set (prefix "!%" LBLTXT "=", or "!" and three
// blanks for a blank LBLTXT), and on the first line the row comment
// " !%" DIMTXT "=" with element ROWPOS of ROWSET (ROWSET 0: none).
// Elements are shown by name when NAMES is set and their set's status
// letter in STELST is "k", else by position.  ELAD and STEL are the element
// tables: element j of set s is STEL(ELAD(s) + j - 1).  A negative set, a
// set or element outside the tables, or a value position outside 1..DIM,
// is an internal error.
void vxoare(std::string_view dest, int32_t unit, int32_t dim, std::span<const float> array, int32_t first, int32_t num,
            int32_t inc, int32_t labels, int32_t names, int32_t always, char dimtxt, char lbltxt, int32_t rowset,
            int32_t rowpos, int32_t colset, int32_t nsets, const vx::TextArr& stelst, const vx::Arr1<int32_t>& elad,
            int32_t nelements, const vx::TextArr& stel, vx::fstr errmes);

// The same for integers: 5 values a line (in fields of 10 after one blank,
// asterisks when a value does not fit; with LABELS, three blanks and fields
// of 11 under the labels).  The row comment starts at column 12n+5.
void vxoaie(std::string_view dest, int32_t unit, int32_t dim, std::span<const int32_t> array, int32_t first,
            int32_t num, int32_t inc, int32_t labels, int32_t names, int32_t always, char dimtxt, char lbltxt,
            int32_t rowset, int32_t rowpos, int32_t colset, int32_t nsets, const vx::TextArr& stelst,
            const vx::Arr1<int32_t>& elad, int32_t nelements, const vx::TextArr& stel, vx::fstr errmes);

// Integers in spreadsheet form on the file on UNIT: (MAXLEN - 1) / 12
// values a line (all NUM when MAXLEN is 0 or less; at least 1), each right-
// aligned in 10 characters and followed by SEP.  OK 1 at the end; a write
// error is explained and gives OK 0 with ERRMES blank.
void txwiss(int32_t unit, int32_t dim, std::span<const int32_t> array, int32_t first, int32_t num, int32_t inc,
            int32_t maxlen, std::string_view sep, int32_t& ok, vx::fstr errmes);
