// Coefficients and sets on text files as plain lines: the comment block
// above an array on a text data file, and the GAMS form of a coefficient (a
// PARAMETER or SCALAR statement) and of a set (a SET statement).  Every
// line goes through the message engine to the file's unit.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"
#include "text_data/labelled_tables.h"
#include "text_data/matrix_print.h"

namespace vx {
// Is set S in the set tables and, when its element names are known, do
// they lie inside the element table?  Otherwise an error traced NAME: the
// internal error "E-SETNO problem" for a set number outside the tables, or
// the location code of a failed check of the element range ("E 1 120",
// "E 1 130").
bool set_in_tables(int32_t s, const set_labels& labels, std::string_view name, fstr errmes);
}  // namespace vx

// The " !" comment lines that stand before the values of coefficient NAME
// (15 characters) on the text data file on UNIT: its name with the argument
// text of sets SETS and fixed elements ELEMS (separated by SEP), its size
// from the extents EXT, underlined to the end of the argument text, then
// LONGTEXT when it is not blank.  NDIM 0 or less is a single number.  The
// fourth argument is not used.  Trace "ZGHWCT".
void zghwct(int32_t unit, std::string_view name, int32_t ndim, const ha::dims7& unused, const ha::dims7& ext,
            std::string_view sep, std::string_view longtext, const ha::dims7& sets, const ha::dims7& elems,
            const vx::set_labels& labels, vx::fstr errmes);

// Coefficient NAME (12 characters, NDIM arguments over the sets SETS) as a
// GAMS PARAMETER statement (SCALAR for NDIM 0) on UNIT: a line of element
// names and the value for each value that is not zero, over the whole sets.
// The values are the reals RARR (declared extents RDIM) for DTYPE "r", the
// integers IARR (IDIM) for "i".  With DECLARE, MARKS holds one letter for
// each of the NMARKS sets ("n" not yet declared on the file, "w" declared):
// the SET statement of each argument set marked "n" is written first and
// its mark becomes "w".  WITHARGS puts the argument sets after the name;
// TEXT is the explanatory text.  With ECHO the write is echoed.  Trace
// "ZGWRIG".
void zgwrig(int32_t unit, char dtype, int32_t ndim, const ha::dims7& rdim, std::span<const float> rarr,
            const ha::dims7& idim, std::span<const int32_t> iarr, std::string_view name, const ha::dims7& sets,
            const vx::set_labels& labels, int32_t echo, int32_t declare, int32_t nmarks, vx::fstr marks,
            int32_t withargs, std::string_view text, vx::fstr errmes);

// Set SETNO (its element names known) as a GAMS SET statement on UNIT: the
// name, one element name a line, "/;".  Trace "ZGWSEG".
void zgwseg(int32_t unit, int32_t setno, const vx::set_labels& labels, vx::fstr errmes);
