// Numbers read from lines of text: the line readers of reals and integers
// (from a text file open on a unit, or from the terminal, unit 0), the
// strict reader of one spreadsheet row, and the size text of a slice of an
// array that the prompts show.
//
// Words of a number line are separated by blanks and tabs; a comma is a
// word of its own, and one comma right after a number on the same line is
// passed over (any other comma is a bad word).  A word is a value or a
// repeat item n*v (n copies of v; 0*v stands for none).  A "!" begins a
// comment ("!!" stands for one "!").  A line whose text before its comment
// runs past column 500 is refused.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// One real number word, plain or n*v.  OK 1 with REPEAT and VALUE; OK 0 when
// the word is not one, with POS the position in the word where the fault
// was found.
void vxctmr(std::string_view word, int32_t& ok, int32_t& repeat, float& value, int32_t& pos, vx::fstr errmes);

// Reads NUM reals into ARRAY(FIRST), ARRAY(FIRST+INC), ... (DIM elements,
// counted from 1) from the text file on UNIT or, for unit 0, the terminal.
// STYLE must be "vx".  The numbers may run over any number of lines, but
// the last of them must end its line.  OK 1 when all were read.  A wrong
// line is shown with a "?" under the fault; then at the terminal with
// recovery on all NUM numbers are asked for again, from a file with
// recovery on OK is 0 (ERRMES blank), and with recovery off ERRMES is
// "E-Unexpected input in non-recovery mode".
void vxinra(int32_t unit, std::string_view style, int32_t dim, std::span<float> array, int32_t first, int32_t num,
            int32_t inc, int32_t& ok, vx::fstr errmes);
// The same for integers.
void vxini2(int32_t unit, std::string_view style, int32_t dim, std::span<int32_t> array, int32_t first, int32_t num,
            int32_t inc, int32_t& ok, vx::fstr errmes);
// Reads NUM integers from the terminal (or the Stored-input file) into
// ARRAY(FIRST), ARRAY(FIRST+INC), ... through vxini2 with style "vx": the
// integer reader of the run frame's prompts (vxinnt, the list of DEBUG
// numbers).  A read that ends without all of them is an internal error.
void vxinia(int32_t dim, vx::Arr1<int32_t>& array, int32_t first, int32_t num, int32_t inc, vx::fstr errmes);

namespace vx {

// The characters that part the values of a spreadsheet row besides blanks
// and tabs: each is a word of its own, and one of them right after a
// number is passed over, as a comma is on a number line.
inline constexpr std::string_view sheet_separators = ",;";
// Does the spreadsheet reader take C as a separator between values (a
// blank, a tab or one of sheet_separators)?  Only such a character can
// be written between the values of a spreadsheet that is read back.
constexpr bool parts_sheet_values(char c) {
  return c == ' ' || c == '\t' || sheet_separators.find(c) != std::string_view::npos;
}

// One row of a spreadsheet layout from the text file on UNIT: NUM values into
// ARRAY(FIRST), ARRAY(FIRST+INC), ... (DIM elements).  The row begins on the
// next line that holds a word and goes on over further lines until it has
// its values; a line may be of any length.  Values are separated as
// parts_sheet_values says, n*v works as in the line readers.  What follows
// the row's last value on its last line must be separators or a comment.
// An empty value, "/" or any other bad word, more values than NUM, a read
// error or the end of the file prints why (the line with a "?" under the
// fault, the line's number and the file) and gives OK 0 with ERRMES blank.
void read_row(int32_t unit, int32_t dim, std::span<float> array, int32_t first, int32_t num, int32_t inc, int32_t& ok,
              vx::fstr errmes);
void read_row(int32_t unit, int32_t dim, std::span<int32_t> array, int32_t first, int32_t num, int32_t inc, int32_t& ok,
              vx::fstr errmes);

}  // namespace vx

// The size text of a slice of an array for the prompts: for each of the
// first ACDIM dimensions, START(d) when N(d) is 1, "0" when it is 0, or
// START(d)-(START(d)+N(d)-1); "%1", "%2", ... for a negative START(d); as in
// (1-3, 2).  LENGTH is the position of the ")".
void vxcpsz(int32_t acdim, const vx::FixArr1<int32_t, 7>& start, const vx::FixArr1<int32_t, 7>& n, vx::fstr text,
            int32_t& length, vx::fstr errmes);
