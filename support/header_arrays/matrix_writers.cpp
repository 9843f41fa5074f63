/*
 * Writes string, integer and real headers through one sequence: look up the record limit, write
 * the header and its description, write the data records, echo. putcv, putiv, putrv, putis and
 * putrs carry out that sequence themselves; putim and putrm call the sub-matrix writers at row 1,
 * column 1, and putcsha cuts a text into pieces for putcv. The limit comes first so that a failed
 * lookup leaves nothing on the unit. Each layer passes errors up under its own name, so the trace
 * shows the path of the call.
 */
#include "header_arrays/matrix_writers.h"

#include <string>

#include "header_arrays/block_records.h"
#include "header_arrays/counted_records.h"
#include "header_arrays/ha_format.h"
#include "header_arrays/header_reports.h"
#include "header_arrays/header_writers.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {

// The description of a 2-dimensional header; false (with the trace) when it
// was refused.
bool writers_describe(int32_t unit, std::string_view header, std::string_view dtype, std::string_view longname,
                      int32_t d1, int32_t d2, std::string_view name, fstr errmes) {
  // Receives the version from writer2ham; the writers here make no use of it.
  int32_t version = 0;
  writer2ham(unit, header, dtype, "FULL", longname, d1, d2, version, errmes);
  return !vx::passup(errmes, name);
}

// Looks up the limit handed to the block writers. After a failed lookup the returned number means
// nothing, so callers must test errmes before they go on; the trace line has been added by then.
int32_t writers_limit(std::string_view key, std::string_view name, fstr errmes) {
  int32_t v = 0;
  vxbnf1(key, v, errmes);
  vx::passup(errmes, name);
  return v;
}

}  // namespace

void putcv(int32_t unit, std::string_view header, const vx::TextArr& s, int32_t dim, int32_t first, int32_t n,
           int32_t len, std::string_view longname, fstr errmes) {
  constexpr std::string_view name = "PUTCV";
  const int32_t mmrlch = writers_limit("mmrlch", name, errmes);
  if (vx::isE(errmes)) return;
  // LEN must lie between 1 and the element length of S. Both tests come before the description, so
  // a refused length leaves no header without data.
  tstlei(1, len, "E 1 110", errmes);
  if (!vx::isE(errmes)) tstlei(len, static_cast<int32_t>(s.elem_len()), "E 1 120", errmes);
  if (vx::passup(errmes, name)) return;
  // The description holds the number of strings and then their length, the order in which getcvc
  // takes them back.
  if (!writers_describe(unit, header, "1C", longname, n, len, name, errmes)) return;
  xmpwcb(unit, dim, s, first, n, len, mmrlch, ha::blank_lead, errmes);
  // A failure here comes after the header record and description have gone out, so those stay on
  // the unit.
  if (vx::passup(errmes, name)) return;
  ha::echo_header("  (%i character strings, each of length %i", "written", header, n, len, name, errmes);
}

void putcsha(std::string_view text, int32_t unit, std::string_view header, std::string_view longname, int32_t len,
             fstr errmes) {
  constexpr std::string_view name = "PUTCSHA";
  // Bounds of the local array of pieces; the two refusals below keep the cutting loop inside them.
  constexpr int32_t max_strings = 10, max_len = 1024;
  // A length below 1 could make no piece; refused as putcv refuses it.
  tstlei(1, len, "E 1 110", errmes);
  if (vx::passup(errmes, name)) return;
  // A blank text counts as length 1 and still makes one string. For an empty text substr(0, 1) is
  // valid and gives an empty piece.
  const int32_t l = std::max(1, zpsll(text));
  // Rounds l / len up; the check above has ruled out a zero divisor. 2500 characters in strings of
  // 1000 give 2499 / 1000 + 1 = 3 pieces.
  const int32_t np = (l - 1) / len + 1;
  if (np > max_strings) return vx::interr(errmes, "E-LocalMaxNumStrings is too small", name);
  // A LEN above 1024 is refused here only if the text is that long too. With 20 characters and LEN
  // 1100 the single piece fits, and putcv then refuses LEN against the element length of 1024.
  if (len > max_len && l > max_len) return vx::interr(errmes, "E-LocalMaxLen is too small", name);
  vx::TextArr pieces(max_strings, max_len);
  for (int32_t k = 1; k <= np; ++k) {
    // The 32-bit product cannot overflow, because (k - 1) * len stays below l for k up to np. The
    // end k * len may go beyond l, so it is formed in the wider type and cut back: for the third
    // piece above, from 2000 to 2500.
    const auto from = static_cast<std::size_t>((k - 1) * len);
    const auto to = std::min(static_cast<std::size_t>(k) * static_cast<std::size_t>(len), static_cast<std::size_t>(l));
    pieces(k).set(text.substr(from, to - from));
  }
  putcv(unit, header, pieces, max_strings, 1, np, len, longname, errmes);
  vx::passup(errmes, name);
}

void putiv(int32_t unit, std::string_view header, std::span<const int32_t> v, int32_t dim, int32_t first, int32_t rows,
           int32_t cols, std::string_view longname, fstr errmes) {
  constexpr std::string_view name = "PUTIV";
  const int32_t mmrli = writers_limit("mmrli", name, errmes);
  // The lookup error is tested first, so no description is written without a limit. When
  // writers_describe returns false it has already added the trace line, and a plain return is
  // enough.
  if (vx::isE(errmes) || !writers_describe(unit, header, "2I", longname, rows, cols, name, errmes)) return;
  xw1i2b(unit, dim, v, first, rows, cols, mmrli, ha::blank_lead, errmes);
  if (vx::passup(errmes, name)) return;
  ha::echo_header(ha::int_matrix_echo, "written", header, rows, cols, name, errmes);
}

// Runs as putiv does, with the real type code, limit and block writer; a change to the order of
// steps belongs in both.
void putrv(int32_t unit, std::string_view header, std::span<const float> v, int32_t dim, int32_t first, int32_t rows,
           int32_t cols, std::string_view longname, fstr errmes) {
  constexpr std::string_view name = "PUTRV";
  const int32_t mmrlr = writers_limit("mmrlr", name, errmes);
  if (vx::isE(errmes) || !writers_describe(unit, header, "2R", longname, rows, cols, name, errmes)) return;
  xw1r2b(unit, dim, v, first, rows, cols, mmrlr, ha::blank_lead, errmes);
  if (vx::passup(errmes, name)) return;
  ha::echo_header(ha::real_matrix_echo, "written", header, rows, cols, name, errmes);
}

// The description gets ROWS and COLS, not the declared LD1 x LD2, so on the file the sub-matrix is
// a matrix of its own. LD1 and LD2 serve to locate its elements in A.
void putis(int32_t unit, std::string_view header, std::span<const int32_t> a, int32_t ld1, int32_t ld2, int32_t r0,
           int32_t c0, int32_t rows, int32_t cols, std::string_view longname, fstr errmes) {
  constexpr std::string_view name = "PUTIS";
  const int32_t mmrli = writers_limit("mmrli", name, errmes);
  if (vx::isE(errmes) || !writers_describe(unit, header, "2I", longname, rows, cols, name, errmes)) return;
  xw2i2b(unit, ld1, ld2, a, r0, c0, rows, cols, mmrli, ha::blank_lead, errmes);
  if (vx::passup(errmes, name)) return;
  ha::echo_header(ha::int_matrix_echo, "written", header, rows, cols, name, errmes);
}

void putrs(int32_t unit, std::string_view header, std::span<const float> a, int32_t ld1, int32_t ld2, int32_t r0,
           int32_t c0, int32_t rows, int32_t cols, std::string_view longname, fstr errmes) {
  constexpr std::string_view name = "PUTRS";
  const int32_t mmrlr = writers_limit("mmrlr", name, errmes);
  if (vx::isE(errmes) || !writers_describe(unit, header, "2R", longname, rows, cols, name, errmes)) return;
  xw2r2b(unit, ld1, ld2, a, r0, c0, rows, cols, mmrlr, ha::blank_lead, errmes);
  if (vx::passup(errmes, name)) return;
  ha::echo_header(ha::real_matrix_echo, "written", header, rows, cols, name, errmes);
}

void putim(int32_t unit, std::string_view header, std::span<const int32_t> a, int32_t ld1, int32_t ld2, int32_t rows,
           int32_t cols, std::string_view longname, fstr errmes) {
  putis(unit, header, a, ld1, ld2, 1, 1, rows, cols, longname, errmes);
  // An error from putis already carries the PUTIS trace line; this adds the outer name.
  vx::passup(errmes, "PUTIM");
}

void putrm(int32_t unit, std::string_view header, std::span<const float> a, int32_t ld1, int32_t ld2, int32_t rows,
           int32_t cols, std::string_view longname, fstr errmes) {
  putrs(unit, header, a, ld1, ld2, 1, 1, rows, cols, longname, errmes);
  vx::passup(errmes, "PUTRM");
}
