// One display on the Display file: the heading of the display (its title,
// its size and the statement's label lines), the page layout taken from the
// display options, and the values as labelled tables through wr7dmt.  A
// display whose sets leave nothing to show gets a short no-data display.
//
// Two ways of paging: continuous (the displays of a run follow one another
// on pages numbered through the whole file, the page number and the lines
// used on the page carried from one display to the next), or a page per
// coefficient (each display begins a new page, its pages numbered from 1).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "text_data/labelled_tables.h"
#include "text_data/matrix_print.h"

namespace vx {

// What a display hands to wr7dmt besides the values: the page, table and
// number records and the three heading blocks (page heading, page foot and
// display heading, of 5, 4 and 8 lines of 200 characters).
struct display_layout {
  page_state page;
  table_layout layout;
  number_format fmt;
  heading_block head1{TextArr(5, 200), 0}, head2{TextArr(4, 200), 0}, head3{TextArr(8, 200), 0};
  bool continuous = false;
};

// What one display shows and on what page (the arguments of zgdsp that its
// layout depends on).
struct display_request {
  std::string_view caller;
  std::string_view name;
  int32_t ndim = 0;
  const ha::dims7& start;
  const ha::dims7& size;
  const ha::dims7& full;
  const ha::dims7& csets;
  const ha::dims7& psets;
  const ha::dims7& pelems;
  const set_labels& labels;
  int32_t nlabel = 0;
  const TextArr& label_lines;
  int32_t newpage = 0, omitident = 0, pageno = 0, lineno = 0, dspwid = 0, dsplpg = 0;
};

// The layout of one display (the checks, records and heading lines of
// zgdsp): DECIMALS is put into 0..10; OUT receives the rest.  The failures
// are those of zgdsp, traced "ZGDSP".
void display_layout_of(const display_request& q, int32_t& decimals, display_layout& out, fstr errmes);

}  // namespace vx

// Displays the values of coefficient NAME (15 characters, NDIM arguments)
// on UNIT (0: the terminal): the real values RARR (declared extents RDIM)
// when DTYPE is "r", the integer values IARR (IDIM) when it is "i".  The
// part shown begins at START and has the extents SIZE; FULL are the sizes of
// the coefficient's sets CSETS.  PSETS and PELEMS are the sets and fixed
// elements (0: none) of the part shown.  The first NLABEL of LABEL_LINES (80
// characters) that are not blank follow the size line; at most two fit.
// Display options: NEWPAGE (a page per coefficient), OMITIDENT (no
// "identical" row messages), ASROW (one-dimensional arrays as rows); the
// current page number PAGENO and the lines used on it LINENO (moved on by a
// continuously paged display, set by a no-data display), the page width
// DSPWID (70..200), page length DSPLPG (at least 20) and DECIMALS (put into
// 0..10).  USEWK and the work arrays are handed to wr7dmt.  Continuous
// paging needs CALLER "zg".  Trace "ZGDSP".
void zgdsp(std::string_view caller, int32_t unit, char dtype, std::span<const float> rarr,
           std::span<const int32_t> iarr, std::string_view name, int32_t ndim, const ha::dims7& rdim,
           const ha::dims7& idim, const ha::dims7& start, const ha::dims7& size, const ha::dims7& full,
           const ha::dims7& csets, const ha::dims7& psets, const ha::dims7& pelems, const vx::set_labels& labels,
           int32_t nlabel, const vx::TextArr& label_lines, int32_t newpage, int32_t omitident, int32_t asrow,
           int32_t& pageno, int32_t& lineno, int32_t dspwid, int32_t dsplpg, int32_t& decimals, int32_t usewk,
           int32_t rwkcap, std::string_view rwkname, std::span<float> rwk, int32_t iwkcap, std::string_view iwkname,
           std::span<int32_t> iwk, vx::fstr errmes);
