// Labelled tables of arrays of up to seven dimensions: the array is printed
// as a sequence of two-dimensional tables (submatrices) by the paged matrix
// print.  The first two dimensions that vary give the rows and columns of
// every table; each combination of positions of the further varying
// dimensions gives one submatrix, announced by one line (two for a labelled
// array) in the matrix heading.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "text_data/matrix_print.h"

// Prints SIZE(k) positions from START(k) of each dimension k of the real
// array RARR (declared dimensions RDIM) when DTYPE is 'r', or of the integer
// array IARR (IDIM) when it is 'i', both stored with the first index
// fastest.  NARGS is the number of arguments of the array (0 or less: the
// highest dimension shown with more than one position or from a position
// above 1).  With USEWK not 0 each submatrix is copied into the work array
// of its type (capacity RWKCAP or IWKCAP, reported under its name);
// otherwise it is printed in place, which needs the whole array.  PAGE,
// LAYOUT, FMT, the heading blocks, UNIT, MSG2, PAUSE, REPLY, FIRST and SKIP
// are those of wr2dmt; the submatrix lines go after the HEAD3 lines in
// use, and the line counts of the three blocks get back their values on
// return.  With LABELLED not 0, SETS(k) is the set of argument k and
// ELEMS(k) its element number when it is a fixed element (0 for a whole
// set); NAME is the array's name.  With ASROW not 0 an array with one
// varying dimension is printed as one row.
void wr7dmt(char dtype, std::span<const float> rarr, std::span<const int32_t> iarr, const ha::dims7& rdim,
            const ha::dims7& idim, const ha::dims7& size, const ha::dims7& start, int32_t nargs, int32_t usewk,
            int32_t rwkcap, std::string_view rwkname, std::span<float> rwk, int32_t iwkcap, std::string_view iwkname,
            std::span<int32_t> iwk, vx::page_state& page, vx::table_layout& layout, vx::number_format& fmt,
            vx::heading_block& head1, vx::heading_block& head2, vx::heading_block& head3, int32_t unit, vx::fstr msg2,
            int32_t& pause, char& reply, int32_t first, int32_t skip, int32_t labelled, std::string_view name,
            const ha::dims7& sets, const ha::dims7& elems, const vx::set_labels& labels, int32_t asrow,
            vx::fstr errmes);

// The argument text of an array, such as (REG,"food",IND): "(", then for
// each of the NARGS arguments the name of set S(k) when E(k) is 0, the name
// of element E(k) of that set in double quotes when its names are known (its
// number otherwise), or "%" and a running number when E(k) is negative,
// separated by ","; ")" after the last.  LEN is the position of ")"; NARGS
// below 1 gives "(" and LEN 1.
void vxsesz(int32_t nargs, const ha::dims7& s, const ha::dims7& e, const vx::set_labels& labels, vx::fstr text,
            int32_t& len, vx::fstr errmes);
