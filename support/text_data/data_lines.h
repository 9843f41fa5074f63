// The lines around the values of an array on a text data file: the opening
// lines of a GAMS-form file, and the "how much data" line that introduces
// each array (its sizes, type, order, and optionally its header and long
// name), with the comment lines written around it.
//
// A how-much-data line is one logical line that may run over several
// physical lines and ends at ";": the sizes (1 to 7 unsigned integers)
// first, then in any order "real" or "integer", "row_order", "col_order"
// or "spreadsheet", header "...." and longname "....", and a coefficient
// clause; or for strings: one size, "strings length" and the length.  A
// "!" begins a comment ("!!" stands for one "!"), "," is ignored, and
// keywords are compared without regard to case.  A physical line whose
// text before its comment runs past column 500 is refused.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Writes the nine opening lines of a GAMS-form file to the file on UNIT.
// ACTION must be "top".
void txtbgf(std::string_view action, int32_t unit, vx::fstr errmes);

namespace vx {

// What one how-much-data line says.
struct data_line {
  vx::FixArr1<int32_t, 7> sizes{1};  // as given; the others 1
  int32_t nsizes = 0;                // how many were given (2 for strings)
  vx::ftext order{3, "xxx"};         // "row", "col", "sso"; "xxx" when refused
  int32_t noword = 1;                // the file ended before any word
  int32_t accepted = 1;              // 0 when the line was refused
  int32_t headgiven = 0;
  vx::ftext header{4};
  int32_t longgiven = 0;
  vx::ftext longname{70};
  int32_t coefgiven = 0;
  vx::ftext coefname{12};
};

}  // namespace vx

// Parses the next how-much-data line on the text file on ACTUN (never the
// terminal) for data of the expected type RQDTP ("r", "i" or "c"); a type
// on the line that differs is refused.  A refused line is explained (with
// the expected form for a fault of syntax) and gives accepted 0 with ERRMES
// blank while recovery is on, "E-Unexpected input in non-recovery mode"
// otherwise.  Control characters on the line give a warning and ERRMES
// "W-Is this really a text file?".  After an accepted line the file stands
// at the first line of the values.
void txhmdf(int32_t actun, std::string_view rqdtp, vx::data_line& found, vx::fstr errmes);

// Reads ("r") or writes ("w") the how-much-data line of one array and its
// comment lines on UNIT (0: the terminal, where reading only shows the size
// expected).  RQDTP is the type "r", "i" or "c"; SIZES the array's extents
// (KNOWSZ 0, only when reading a file: unknown, taken from the file).  The
// size list FILESIZES(1..NSIZES) leaves out extents of 1 (unless KEEPPOS),
// POSITIONS gives where each entry stands among SIZES; a read from a file
// gives the sizes found there.  DFTOPT is the layout ("row", "col", "sso",
// "sse"), replaced on a read from a file by the order found.  The sizes
// are written separated by blanks in every layout, so that the line reads
// back whatever the SEPARATOR of a spreadsheet's values (not used here).
// SHOWSIZE writes a comment line
// with the size first; LABELS says values are written with element labels;
// HEADGIVEN writes HEADER and LONGNAME on the line.  OK 0 when the array
// cannot be read (no further array, line refused, sizes differ); EXACT when
// the sizes found equal the expected ones position by position.
void txphmd(std::string_view acttp, int32_t unit, std::string_view rqdtp, int32_t knowsz, int32_t keeppos,
            vx::fstr dftopt, std::string_view separator, int32_t solutions, int32_t showsize,
            const vx::FixArr1<int32_t, 7>& sizes, int32_t& reading, int32_t& writing, int32_t& terminal,
            vx::FixArr1<int32_t, 7>& filesizes, int32_t& nsizes, vx::FixArr1<int32_t, 7>& positions, int32_t labels,
            int32_t& exact, int32_t& ok, int32_t headgiven, std::string_view header, std::string_view longname,
            vx::fstr errmes);
