// One whole array on a text data file (or at the terminal): its
// how-much-data line and comments, the heading of each matrix, and the
// values, read or written.  Real arrays have up to 7 dimensions, integer
// arrays up to 2.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"
#include "text_data/matrix_print.h"

// Reads (ACTTP 'r') or writes ('w') the part of sizes ORSZ of a real array
// of NDIM dimensions on UNIT (0: the terminal; spreadsheets only to a
// file).  AVCH 'a': the part lives in ARRAY (extents D) from ORST and is
// copied through VECTOR; 'v': it lives in VECTOR (DIM declared, named
// DIMNAME in the message when too small) from START, first index fastest.
// DFTOPT is the layout "row", "col", "sse" or "sso" (on reading, the order
// found or answered); SEP the spreadsheet separator, MAXLEN its longest
// line (0: no limit).  NOLABELS drops label lines and row comments; with
// NAMES, elements are shown by name, SETN gives the set of each dimension
// and FIXEL the element of a dimension of extent 1 (0: runs over its set).
// CNAME names the array in the headings.  ECHO reports the array after a
// file.  OK 0 with ERRMES blank when the array cannot be read or written
// (the reason has been shown).  Trace "RWR7TX".
void rwr7tx(char acttp, int32_t unit, char avch, int32_t knowsz, int32_t keeppos, int32_t ndim, const ha::dims7& d,
            std::span<float> array, const ha::dims7& orst, int32_t dim, std::string_view dimname,
            std::span<float> vector, int32_t start, ha::dims7& orsz, vx::fstr dftopt, std::string_view sep,
            int32_t solutions, int32_t maxlen, int32_t nolabels, int32_t names, std::string_view cname,
            const ha::dims7& setn, const ha::dims7& fixel, const vx::set_labels& labels, int32_t echo, int32_t& ok,
            int32_t headgiven, std::string_view header, std::string_view longname, vx::fstr errmes);

// The NR x NC part at (R0, C0) of the D1 x D2 integer matrix ARRAY (column
// by column) of an array of NDIM (0 to 2) dimensions, read or written as
// rwr7tx does; spreadsheets are written by txwiss, without labels.
// SETN(1), SETN(2) are the sets of the two dimensions.  Trace "RWI2TX".
void rwi2tx(char acttp, int32_t unit, vx::fstr dftopt, int32_t ndim, std::span<int32_t> array, std::string_view sep,
            int32_t maxlen, int32_t d1, int32_t d2, int32_t r0, int32_t c0, int32_t nr, int32_t nc, int32_t nolabels,
            int32_t names, std::string_view cname, int32_t set1, int32_t set2, const vx::set_labels& labels,
            int32_t echo, int32_t& ok, int32_t headgiven, std::string_view header, std::string_view longname,
            vx::fstr errmes);

// Asks at the terminal whether the values will be typed in row or column
// order; DFTOPT becomes "row" (also for a blank answer) or "col".  Below 2
// dimensions it is "col" without a question.
void txortr(int32_t ndim, vx::fstr dftopt, vx::fstr errmes);

// The heading of one matrix: with WRHEAD, its comment line(s) on UNIT,
// the row and column dimensions (POSITIONS) shown as %1 and %2 and the
// others by ELPOS; with NAMES, CSEXP (CSLEN long) becomes CNAME and its
// argument text with the set names of the row and column dimensions.
// LSEP separates the arguments; SIZES are the numbers of rows and columns.
void txsmhd(int32_t wrhead, int32_t unit, int32_t ndim, int32_t names, std::string_view cname, std::string_view lsep,
            const ha::dims7& setn, const ha::dims7& elpos, const vx::FixArr1<int32_t, 2>& positions,
            const vx::FixArr1<int32_t, 2>& sizes, const vx::set_labels& labels, vx::fstr csexp, int32_t& cslen,
            vx::fstr errmes);
