// The paged matrix print: a block of a real or integer matrix printed as a
// table on a file unit or the terminal.  Column numbers run across the top,
// one row per line with its row number (and element names for labelled
// matrices), with optional row and column totals and one summary line in
// place of a run of identical rows.  Columns that do not fit across the
// page are printed in column groups, one after the other.  Pages begin with
// the caller's page header and end with its page footer; every column group
// and every new page repeats the matrix heading and the column numbers.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace vx {

// One block of heading lines (page header, page footer or matrix heading):
// the lines (200 characters each, laid out by wrparl) and how many of them
// are in use.  The capacity is the number of lines.
struct heading_block {
  TextArr lines;
  int32_t n = 0;
};

// The model's set and element names as a labelled table reads them: set
// names (kxinc5::stnm), element status letters (kxinc5::stelst, "k" when
// the element names are known), element addresses (kxinc5::elad), set
// sizes (kxinc5::ssz) and element names (kxinc3::stel; element j of set s
// is stel(elad(s) + j - 1)).
struct set_labels {
  const TextArr& stnm;
  const TextArr& stelst;
  const Arr1<int32_t>& elad;
  const Arr1<int32_t>& ssz;
  const TextArr& stel;
};

// The page state kept by the caller from one table to the next:
//   (1) page length, (2) page width W, (3) current page number,
//   (4) flags: 1 begin on a new page, 2 end the page after the table,
//   (5) lines used on the current page, (6) lines kept in reserve.
using page_state = FixArr1<int32_t, 6>;
// The layout record: (1) totals choice (1 row and column totals, 2 none,
// 3 row totals only and the matrix total, 4 column totals, 5 row totals),
// (2) number shown for the first row, (3) for the first column,
// (4) reserved.
using table_layout = FixArr1<int32_t, 4>;
// The number-format record: (1) least width of a real value, (2) decimals,
// (3) reserved, (4) identical-row threshold (0: no summary), (5) reserved.
using number_format = FixArr1<int32_t, 5>;

}  // namespace vx

// Prints NR rows from row SR and NC columns from column SC of the real
// matrix RMAT (RD1 x RD2) when DTYPE is 'r', or of the integer matrix IMAT
// (ID1 x ID2) when it is 'i', both stored column by column, on UNIT (0: the
// terminal).  PAGE, LAYOUT and FMT are corrected on entry and the
// corrections kept; PAGE(3) and PAGE(5) hold the page number and the lines
// used afterwards, LAYOUT(1) gets back its value.  HEAD1, HEAD2 and HEAD3
// are the page header, page footer and matrix heading; the first SKIP lines
// of the matrix heading are printed only while FIRST is not 0.  With PAUSE
// not 0 the terminal waits at every new page: "f" ends the table with
// REPLY 'f', "n" clears PAUSE and the footer count.  With LABELLED not 0,
// the rows and columns of sets ROWSET and COLSET (0: none) carry element
// names unless ROWELEM or COLELEM is not 0.  MSG2 receives the message of a
// page too small for the table.  Row and column totals of reals are summed
// in double precision and shown in single precision; a total beyond the
// single range is shown in the general form of its value.  The
// floating-point status flags are left as they were found.
void wr2dmt(char dtype, std::span<const float> rmat, std::span<const int32_t> imat, int32_t rd1, int32_t rd2,
            int32_t id1, int32_t id2, int32_t nr, int32_t nc, int32_t sr, int32_t sc, vx::page_state& page,
            vx::table_layout& layout, vx::number_format& fmt, vx::heading_block& head1, vx::heading_block& head2,
            vx::heading_block& head3, int32_t unit, vx::fstr msg2, int32_t& pause, char& reply, int32_t& first,
            int32_t skip, int32_t labelled, int32_t rowset, int32_t colset, int32_t rowelem, int32_t colelem,
            const vx::set_labels& labels, vx::fstr errmes);

// The 17-character label of the row shown as ROWNO: with element names
// (LABELLED not 0, SETNO at least 1, ELEM 0 and the names of set SETNO
// known) the number in columns 2 to 4 and the name from column 6, otherwise
// the number right-justified in columns 6 to 10.
void wr2drs(vx::fstr label, int32_t rowno, int32_t setno, int32_t elem, int32_t labelled, const vx::set_labels& labels,
            vx::fstr errmes);

// Writes one table line: LABEL followed by NVALS values of RVALS (DTYPE
// 'r', with NDEC decimals) or IVALS, each right-justified in FW characters
// and followed by one blank.  An exact real zero is marked with "*".
void wr2d1r(char dtype, int32_t unit, int32_t ndec, int32_t fw, std::string_view label, std::span<const float> rvals,
            std::span<const int64_t> ivals, int32_t nvals, vx::fstr errmes);
