/*
 * Fills an array stored column by column, or a rectangular part of an integer matrix, by cutting
 * it into runs and handing them to a number reader. A run is a first position, a count and a step:
 * step 1 goes down a column, a step of the column length goes along a row. Unit 0 is the terminal,
 * where a prompt goes out before the read; spreadsheet order on a file uses read_row instead of
 * the usual reader. An error in ERRMES is kept apart from a failed read, which gives OK 0 with
 * ERRMES blank.
 */
#include "text_data/array_input.h"

#include <algorithm>
#include <string>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_input.h"
#include "run_frame/strings.h"

using vx::fstr;

namespace {

// A product of extents, held below 2**40 so that it cannot overflow; only
// compared with the room of an array.
int64_t capped_product(const vx::FixArr1<int32_t, 7>& e, int32_t from, int32_t to) {
  int64_t p = 1;
  for (int32_t k = from; k <= to; ++k) p = std::min<int64_t>(p * std::max(e(k), 0), int64_t{1} << 40);
  return p;
}

// Narrows a 64-bit position to 32 bits. A value out of range sticks at the limit instead of
// wrapping to a small number that would pass a room check.
int32_t as_position(int64_t p) { return static_cast<int32_t>(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX)); }

}  // namespace

void r7rvtx(int32_t unit, std::string_view dftopt, const vx::FixArr1<int32_t, 7>& rdsz, int32_t ndim,
            std::span<float> array, int32_t dim, int32_t start, int32_t& ok, fstr errmes) {
  ok = 0;
  const int32_t nd = std::clamp(ndim, 0, 7);
  // This comes before the checks of the option and the room, so an array with an extent 0 succeeds
  // whatever DFTOPT holds.
  for (int32_t k = 1; k <= nd; ++k)
    if (rdsz(k) == 0) {
      ok = 1;  // nothing to read
      return;
    }
  const bool terminal = unit == 0;
  const std::string opt(vx::rtrim(dftopt.substr(0, std::min<std::size_t>(dftopt.size(), 3))));
  // A vector on a file is one run of RDSZ(1) values. The other extents must multiply to 1, or
  // values would be left out without notice.
  if (!terminal && nd == 1) {
    if (capped_product(rdsz, 2, 7) != 1) {
      vx::interr(errmes, "E-Unexpected RDSZ(2..7)", "R7RVTX");
      return;
    }
    if (opt == "sso")
      vx::read_row(unit, dim, array, start, rdsz(1), 1, ok, errmes);
    else
      vxinra(unit, "vx", dim, array, start, rdsz(1), 1, ok, errmes);
    vx::passup(errmes, "R7RVTX");
    return;
  }
  if (opt != "col" && opt != "row" && opt != "sso") {
    vx::interr(errmes, "E- Bad value of data format option DFTOPT on file", "R7RVTX");
    return;
  }
  tstlei(as_position(start - 1 + capped_product(rdsz, 1, 7)), dim, "E 1 130", errmes);
  if (vx::passup(errmes, "R7RVTX")) return;

  const int32_t n1 = rdsz(1), n2 = rdsz(2);
  vx::FixArr1<int32_t, 7> at(1);  // the matrix being read: at(3..7)
  int64_t offset = start - 1;
  // At the terminal each column or row is asked for with its slice.
  const auto prompt = [&](int32_t i, int32_t j, int32_t ni, int32_t nj) {
    if (!terminal) return true;
    // The slice as first positions S and counts N: column 2 of a 3 by 4 matrix has S = (1, 2) and
    // N = (3, 1), shown as (1-3, 2).
    vx::FixArr1<int32_t, 7> s = at, n(1);
    s(1) = i;
    s(2) = j;
    n(1) = ni;
    n(2) = nj;
    vx::ftext text(100);
    int32_t length = 0;
    vxcpsz(std::max(nd, 1), s, n, text, length, errmes);
    if (vx::passup(errmes, "R7RVTX")) return false;
    vxto1("\\n%s",
          " Please input the " + std::string(text.view().substr(0, static_cast<std::size_t>(length))) + " entries.", 0,
          errmes);
    return !vx::passup(errmes, "R7RVTX");
  };
  while (true) {
    if (opt == "col") {
      for (int32_t j = 1; j <= n2; ++j) {
        if (!prompt(1, j, n1, 1)) return;
        vxinra(unit, "vx", dim, array, as_position(offset + 1), n1, 1, ok, errmes);
        if (vx::passup(errmes, "R7RVTX") || !ok) return;
        offset += n1;
      }
    } else {
      for (int32_t i = 1; i <= n1; ++i) {
        if (!prompt(i, 1, 1, n2)) return;
        if (opt == "sso" && !terminal)
          vx::read_row(unit, dim, array, as_position(offset + i), n2, n1, ok, errmes);
        else
          vxinra(unit, "vx", dim, array, as_position(offset + i), n2, n1, ok, errmes);
        if (vx::passup(errmes, "R7RVTX") || !ok) return;
      }
      offset += static_cast<int64_t>(n1) * n2;
    }
    // The next matrix: the third index fastest.
    int32_t k = 3;
    while (k <= 7 && ++at(k) > rdsz(k)) at(k++) = 1;
    // The carry ran past the seventh index, so the last matrix is done. Extents beyond NDIM must
    // be 1 for the carry to pass over them.
    if (k > 7) break;
  }
  ok = 1;
}

void r2iatx(int32_t unit, int32_t d1, int32_t d2, std::span<int32_t> array, int32_t r0, int32_t c0, int32_t nr,
            int32_t nc, int32_t flndim, int32_t flsz1, int32_t flsz2, std::string_view dftopt, int32_t& ok,
            fstr errmes) {
  const std::string opt(vx::rtrim(dftopt.substr(0, std::min<std::size_t>(dftopt.size(), 3))));
  if (opt != "row" && opt != "col" && opt != "sso") {
    vx::interr(errmes, "E-Unexpected DFTOPT", "R2IATX");
    return;
  }
  if (r0 < 1 || c0 < 1 || d1 < int64_t{r0} + nr - 1 || d2 < int64_t{c0} + nc - 1) {
    vx::interr(errmes, "E-Not enough room in array", "R2IATX");
    return;
  }
  const bool terminal = unit == 0;
  const bool rows_free = opt == "sso" && !terminal;  // rows read by the spreadsheet reader
  const int32_t dim = as_position(int64_t{d1} * d2);
  // Position of (I, J) counted from 1: with D1 = 3, element (2, 3) is 2 + 3 * 2 = 8.
  const auto pos = [&](int32_t i, int32_t j) { return as_position(i + int64_t{d1} * (j - 1)); };
  // One read; false when the call ends here.
  const auto read = [&](int32_t first, int32_t num, int32_t inc, bool row) {
    if (row)
      vx::read_row(unit, dim, array, first, num, inc, ok, errmes);
    else
      vxini2(unit, "vx", dim, array, first, num, inc, ok, errmes);
    return !vx::passup(errmes, "R2IATX") && ok;
  };
  const auto ask = [&](std::string_view f1, std::string_view f2, int32_t i1, int32_t i2) {
    if (terminal) vxto2(f1, f2, " ", " ", i1, i2, errmes);
    return !vx::passup(errmes, "R2IATX");
  };

  // The sizes on the file count for a file alone. At the terminal the shape of the part decides,
  // and a single row or column is asked for in one go below.
  const bool whole = terminal ? nr > 1 && nc > 1 : flndim == 2 && nr == flsz1 && nc == flsz2;
  if (whole) {
    if (opt == "col") {
      for (int32_t j = 1; j <= nc; ++j)
        if (!ask("\\n Please input the %i entries in", " column %i of this matrix.", nr, j) ||
            !read(pos(r0, c0 + j - 1), nr, 1, false))
          return;
    } else {
      for (int32_t i = 1; i <= nr; ++i)
        if (!ask("\\n Please input the %i entries in", " row %i of this matrix.", nc, i) ||
            !read(pos(r0 + i - 1, c0), nc, d1, rows_free))
          return;
    }
    return;
  }
  if (terminal) {
    vxto1("\\n Please input the %i integers.", " ", as_position(int64_t{nr} * nc), errmes);
    if (vx::passup(errmes, "R2IATX")) return;
    if (nr < 2)
      read(pos(r0, c0), nc, d1, false);
    else
      read(pos(r0, c0), nr, 1, false);
    return;
  }
  if (flndim == 1) {
    // A vector on the file: down column C0 or along row R0.
    if (flsz2 != 1) {
      vx::interr(errmes, "E-Unexpected FLSZ2", "R2IATX");
      return;
    }
    if (nr == flsz1)
      read(pos(r0, c0), flsz1, 1, rows_free);
    else if (nc == flsz1)
      read(pos(r0, c0), flsz1, d1, rows_free);
    else
      vx::interr(errmes, "E-FLSZ1 problem", "R2IATX");
    return;
  }
  // Other sizes on the file: a part of one row is a file matrix of one
  // column, a part of one column a file matrix of one row.
  if (nr == 1) {
    if (opt == "col") {
      read(pos(r0, c0), nc, d1, false);
      return;
    }
    for (int32_t j = 1; j <= nc; ++j)
      if (!read(pos(r0, c0 + j - 1), 1, 1, rows_free)) return;
  } else if (nc == 1) {
    // The mirror image: a file row of NR values is one read, but in column order each value is a
    // column by itself. With NR and NC both above 1 neither branch applies and OK stays as it was.
    if (opt == "col") {
      for (int32_t i = 1; i <= nr; ++i)
        if (!read(pos(r0 + i - 1, c0), 1, 1, false)) return;
      return;
    }
    read(pos(r0, c0), nr, 1, rows_free);
  }
}
