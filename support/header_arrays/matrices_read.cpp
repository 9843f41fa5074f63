/*
 * Reads integer and real matrices, and the type and size of a header's data, from Header Array
 * files. A read goes through fixed steps on the unit: search for the header, read its description,
 * check type, storage and room, and only then read the data records, each step starting where the
 * one before left the unit. Thin routines fix some arguments of a general one and hand its error
 * on under their own name. Errors travel in errmes, which is tested after each step that can set
 * it. The last routines compare two sets of extents, stop in front of a header and add up
 * integers.
 */
#include "header_arrays/matrices_read.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "header_arrays/block_order.h"
#include "header_arrays/block_records.h"
#include "header_arrays/damaged_headers.h"
#include "header_arrays/data_type_check.h"
#include "header_arrays/ha_read.h"
#include "header_arrays/header_reports.h"
#include "header_arrays/header_search.h"
#include "header_arrays/record_runs.h"
#include "header_arrays/size_text.h"
#include "run_frame/arrays.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {

// The doubled backslash puts a backslash and an "n" into the text, not a line break; the message
// routines receive it in that form.
constexpr std::string_view unable_matrix = "\\n  ** Unable to read matrix with header '%s'.";

// Finds the header; a missing one is reported under the routine's name.
bool find(int32_t unit, std::string_view header, std::string_view name, fstr errmes) {
  // An error of the search itself is passed up before found is looked at, so a failed search is
  // not reported as a missing header.
  int32_t found = 0;
  ps4bfs(unit, header, found, errmes);
  if (vx::passup(errmes, name)) return false;
  return found || ha::header_not_found(unit, header, name, errmes);
}

// The description of the header just found.
struct description {
  vx::ftext dtype{2}, storage{4};
  int32_t ndim = 0;
  // Starts as zeros; the matrix readers below use the first two extents only.
  std::array<int32_t, 7> dims{};
  vxbas1::haextrainfo extra;
};

// Must follow find directly, since it reads on from where the search stopped. A header of 40 or
// more characters switches on one argument of rdr2hav2; hahmd0 uses this by passing 40 blanks.
bool matrices_describe(int32_t unit, std::string_view header, std::string_view name, description& d, fstr longname,
                       fstr errmes) {
  int32_t v2 = 0;
  rdr2hav2(unit, d.dtype, d.storage, 7, d.ndim, d.dims, longname, header, header.size() >= 40 ? 1 : 0, 0, v2, d.extra,
           errmes);
  return !vx::passup(errmes, name);
}

// Serves the wording of errors, not the choice of what can be read: getrsc takes "2R" alone and
// reports "RL" or "RE" as an unexpected type.
bool is_real(std::string_view dtype) { return vx::same(dtype, "2R") || vx::same(dtype, "RL") || vx::same(dtype, "RE"); }

// The closing advice of a read without room.
void parameter_lines(fstr errmes) {
  if (!vx::isE(errmes))
    vxto1("   (You may be able to do this by increasing one or more\\n%s",
          "    parameter values, as declared in the main program.)", 0, errmes);
}

// A matrix into a sub-matrix: the steps shared by getisc and getrsc.
// "integer" or "real" and the block reader differ.
template <class Read>
void get_sub(std::string_view name, std::string_view word, std::string_view type, int32_t unit, std::string_view header,
             int32_t dim1, int32_t dim2, int32_t row1, int32_t col1, int32_t nrows, int32_t ncols, fstr longname,
             Read read, fstr errmes) {
  const bool integer = type == "2I";
  // The extents asked for are tested before the search, so a bad argument leaves the unit where it
  // stood.
  tstlei(0, nrows, "E 1 110", errmes);
  if (!vx::isE(errmes)) tstlei(0, ncols, "E 1 120", errmes);
  if (vx::passup(errmes, name)) return;
  if (!find(unit, header, name, errmes)) return;
  description d;
  if (!matrices_describe(unit, header, name, d, longname, errmes)) return;

  // The found type picks the message: real and integer data mistaken for each other and character
  // data have their own texts, and what remains is named by its two letters.
  if (!vx::same(d.dtype, type)) {
    if (integer && is_real(d.dtype))
      return ha::wrong_type(unit, header, "\\n Expected integer data, found real data",
                            "E-Expected integer data, found real data", false, name, errmes);
    if (!integer && vx::same(d.dtype, "2I"))
      return ha::wrong_type(unit, header, "\\n Expected real data, found integer data",
                            "E-Expected real data, found integer data", false, name, errmes);
    if (vx::same(d.dtype, "1C"))
      return ha::wrong_type(
          unit, header, std::string("\\n Expected ") + std::string(word) + " data, found character data",
          std::string("E-Expected ") + std::string(word) + " data, found character data", false, name, errmes);
    return ha::wrong_type(unit, header, "\\n Unexpected data type", "E-Unexpected data type: " + d.dtype.str(), true,
                          name, errmes);
  }
  if (!vx::same(d.storage, "FULL")) {
    vxtun(unit);
    return vx::fail(errmes, "E-UNEXPECTED STORAGE METHOD", name);
  }

  const int32_t nr = d.dims[0], nc = d.dims[1];
  // The sizes must be equal, not merely fit: a 3000x5 matrix asked for as 3000x4 is refused. Each
  // message line is written only if no earlier one failed, so the first failure stays in errmes
  // and is the one passed up.
  if (nr != nrows || nc != ncols) {
    vxto1(unable_matrix, header, 0, errmes);
    if (!vx::isE(errmes))
      vxto2("  The " + std::string(word) + " matrix on the file has ", "\\n    %i rows and %i columns.", " ", " ", nr,
            nc, errmes);
    if (!vx::isE(errmes))
      vxto2("  This does not match the specified size of", "\\n    %i rows and %i columns.", " ", " ", nrows, ncols,
            errmes);
    if (vx::passup(errmes, name)) return;
    vxtun(unit);
    return vx::fail(errmes, "E-SIZES DO NOT MATCH", name);
  }
  // The last row and column the matrix would fill, in 64 bits because the sum can exceed int32.
  // Ten rows placed from row 3 end in row 12, which does not fit when dim1 is 11.
  const int64_t lastrow = int64_t{row1} + nr - 1, lastcol = int64_t{col1} + nc - 1;
  if (lastrow > dim1 || lastcol > dim2) {
    vxto1(unable_matrix, header, 0, errmes);
    if (!vx::isE(errmes))
      vxto1("\\n Insufficient memory has been allocated to read this\\n%s",
            "  " + std::string(word) + " matrix, because", 0, errmes);
    if (!vx::isE(errmes))
      vxto2("    (i) the matrix on the file has %i rows", "\\n        and %i columns, but", " ", " ", nr, nc, errmes);
    if (!vx::isE(errmes))
      vxto2("   (ii) you are attempting to read into an " + std::string(word) + " matrix in ",
            "\\n        memory with %i rows and %i %s", "columns altogether,", " ", dim1, dim2, errmes);
    if (!vx::isE(errmes)) vxto2("        starting in row %i and column %i.", "\\x", " ", " ", row1, col1, errmes);
    if (!vx::isE(errmes)) vxto(" This can only be remedied by increasing the size of the", errmes);
    // The needed sizes go in as text through %t, as these 64-bit values may be too large for a %i
    // argument.
    if (!vx::isE(errmes))
      vxto2("  matrix in (ii) to at least %t rows and %t columns.", "\\x", vx::itoa(lastrow), vx::itoa(lastcol), 0, 0,
            errmes);
    parameter_lines(errmes);
    if (vx::passup(errmes, name)) return;
    // The sizes matched those asked for: the caller's place does not fit.
    return vx::interr(errmes, "E-INSUFFICIENT MEMORY TO READ DATA", name);
  }

  // The block reader reports the extents it met in the data records, and these are compared with
  // the description afterwards. On a mismatch the caller's array may already have been written to.
  int32_t rows = 0, cols = 0;
  read(rows, cols, errmes);
  ha::name_header_of_blocks(header, errmes);
  if (vx::passup(errmes, name)) return;
  if (rows != nr || cols != nc) return ha::damaged(unit, errmes, "E-Size mismatch", name);
  ha::echo_header(integer ? ha::int_matrix_echo : ha::real_matrix_echo, "read", header, rows, cols, name, errmes);
}

}  // namespace

// The lambda captures by reference, which holds because get_sub calls it before returning. It runs
// only after the checks of type and room have passed.
void getisc(int32_t unit, std::string_view header, std::span<int32_t> a, int32_t dim1, int32_t dim2, int32_t row1,
            int32_t col1, int32_t nrows, int32_t ncols, fstr longname, fstr errmes) {
  get_sub(
      "GETISC", "integer", "2I", unit, header, dim1, dim2, row1, col1, nrows, ncols, longname,
      [&](int32_t& r, int32_t& c, fstr e) {
        xr2i2b(unit, dim1, dim2, a, row1, col1, r, c, ha::blank_lead, vxbas1::st.tfilpb, e);
      },
      errmes);
}

// The case of getisc that starts at row 1, column 1. The second passup hands the error on under
// this routine's name as well.
void getimc(int32_t unit, std::string_view header, std::span<int32_t> a, int32_t dim1, int32_t dim2, int32_t nrows,
            int32_t ncols, fstr longname, fstr errmes) {
  getisc(unit, header, a, dim1, dim2, 1, 1, nrows, ncols, longname, errmes);
  vx::passup(errmes, "GETIMC");
}

// Differs from getisc in the type demanded, the words of the messages and the block reader; the
// order of the checks is the same.
void getrsc(int32_t unit, std::string_view header, std::span<float> a, int32_t dim1, int32_t dim2, int32_t row1,
            int32_t col1, int32_t nrows, int32_t ncols, fstr longname, fstr errmes) {
  get_sub(
      "GETRSC", "real", "2R", unit, header, dim1, dim2, row1, col1, nrows, ncols, longname,
      [&](int32_t& r, int32_t& c, fstr e) {
        xr2r2b(unit, dim1, dim2, a, row1, col1, r, c, ha::blank_lead, vxbas1::st.tfilpb, e);
      },
      errmes);
}

void getrmc(int32_t unit, std::string_view header, std::span<float> a, int32_t dim1, int32_t dim2, int32_t nrows,
            int32_t ncols, fstr longname, fstr errmes) {
  getrsc(unit, header, a, dim1, dim2, 1, 1, nrows, ncols, longname, errmes);
  vx::passup(errmes, "GETRMC");
}

// Reads a whole integer matrix into a vector from position start. The caller gives no expected
// sizes and learns them from rows and cols, which keep their old values when a check before the
// data read fails.
void getivn(int32_t unit, std::string_view header, std::span<int32_t> v, int32_t dim, int32_t start, int32_t& rows,
            int32_t& cols, fstr longname, fstr errmes) {
  constexpr std::string_view name = "GETIVN";
  if (!find(unit, header, name, errmes)) return;
  description d;
  if (!matrices_describe(unit, header, name, d, longname, errmes)) return;
  if (!vx::same(d.dtype, "2I")) {
    if (is_real(d.dtype))
      return ha::wrong_type(unit, header, "\\n Expected integer data, found real data",
                            "E-Expected integer data, found real data", false, name, errmes);
    if (vx::same(d.dtype, "1C"))
      return ha::wrong_type(unit, header, "\\n Expected integer data, found character data",
                            "E-Expected integer data, found character data", false, name, errmes);
    return ha::wrong_type(unit, header, "\\n Unexpected data type", "E-Unexpected data type: " + d.dtype.str(), true,
                          name, errmes);
  }
  if (!vx::same(d.storage, "FULL")) {
    vxtun(unit);
    return vx::fail(errmes, "E-UNEXPECTED STORAGE METHOD", name);
  }
  const int32_t nr = d.dims[0], nc = d.dims[1];
  // Needed because there are no asked-for sizes to compare with: extents of -2 and -3 would
  // multiply to a believable 6.
  if (nr < 0 || nc < 0) return ha::damaged(unit, errmes, "E-Extents out of range", name);
  // The last position filled: a 4x5 matrix from position 11 ends at 20 + 11 - 1 = 30. The product
  // is taken in 64 bits, where two int32 extents cannot overflow.
  const int64_t last = int64_t{nr} * nc + start - 1;
  if (last > dim) {
    vxto1(unable_matrix, header, 0, errmes);
    if (!vx::isE(errmes))
      vxto1("\\n Insufficient memory has been allocated to read this\\n%s", "  integer matrix, because", 0, errmes);
    if (!vx::isE(errmes))
      vxto2("    (i) the matrix on the file has %i rows", "\\n        and %i columns, but", " ", " ", nr, nc, errmes);
    if (!vx::isE(errmes))
      vxto2("   (ii) you are attempting to read into an integer vector in ", "\\n        memory of total size %i,", " ",
            " ", dim, 0, errmes);
    if (!vx::isE(errmes)) vxto1("        starting in position %i.", " ", start, errmes);
    if (!vx::isE(errmes)) vxto(" This can only be remedied by increasing the size of the", errmes);
    if (!vx::isE(errmes)) vxto1("  vector in (ii) to at least %t.", vx::itoa(last), 0, errmes);
    parameter_lines(errmes);
    if (vx::passup(errmes, name)) return;
    // The header holds more than the caller's sets allow: the user's error.
    return ha::damaged(unit, errmes, "E-INSUFFICIENT MEMORY TO READ DATA", name);
  }
  xr2i1b(unit, dim, v, start, rows, cols, ha::blank_lead, vxbas1::st.tfilpb, errmes);
  if (vx::passup(errmes, name)) return;
  if (rows != nr || cols != nc) return ha::damaged(unit, errmes, "E-Size mismatch", name);
  ha::echo_header(ha::int_matrix_echo, "read", header, rows, cols, name, errmes);
}

// Gives the type letter, extents and number of items of a header without reading its data. With
// search zero the unit must already stand just behind the header record. With stepback the unit
// ends in front of that record, ready for the header to be read again; an error before that step
// leaves it further on.
void hahmd7(int32_t unit, std::string_view header, int32_t search, int32_t stepback, int32_t typecheck,
            std::string_view expletter, fstr letter, int32_t& ndim, ha::dims7& dims, int32_t& nitems, fstr errmes) {
  constexpr std::string_view name = "HAHMD7";
  if (search && !find(unit, header, name, errmes)) return;
  vx::ftext dtype(2), storage(4), longname(1024);
  std::array<int32_t, 7> d{};
  int32_t v2 = 0;
  vxbas1::haextrainfo extra;
  rdr2hav2(unit, dtype, storage, 7, ndim, d, longname, search ? header : std::string_view(" "),
           header.size() >= 40 ? 1 : 0, 0, v2, extra, errmes);
  if (vx::passup(errmes, name)) return;
  if (!vx::same(dtype, "1C")) {
    // Whatever is neither "1C" nor "2I" counts as real here.
    letter.set(vx::same(dtype, "2I") ? "i" : "r");
    int64_t items = 1;
    for (int32_t k = 1; k <= 7; ++k) {
      // Unused extents become 1, so the product over all seven is that of the real ones: 30x20
      // gives 600.
      dims(k) = k <= ndim ? vx::at1(d, k) : 1;
      // Once a negative extent is met, items stays -1 and is not multiplied again; otherwise two
      // negative extents would give a positive count.
      if (dims(k) < 0) items = -1;
      if (items >= 0) items = ha::mul_sat(items, dims(k));
    }
    // mul_sat keeps a huge product from wrapping round into the allowed range. On this error
    // nitems keeps its old value, though letter and dims are already set.
    if (items < 0 || items > ha::int32_max) return vx::fail(errmes, "E-UNEXPECTED SIZE OF DATA", name);
    nitems = static_cast<int32_t>(items);
  } else {
    letter.set("c");
    // For character data the items are the strings, not their characters: 3 strings of length 8
    // give 3. The length goes to dims(2).
    nitems = d[0];
    if (ndim != 2) return ha::damaged(unit, errmes, "E-Expect NSUM=2 for character data", name);
    dims(1) = d[0];
    dims(2) = d[1];
  }
  if (stepback) {
    // Goes back over the records after the first of the description, that first one, and the
    // header record itself, hence the 2.
    vxbsp(unit, extra.recordsafterfirst + 2, errmes);
    if (vx::passup(errmes, name)) return;
  }
  // Comes after the step back, so a wrong type still leaves the unit in front of the header.
  if (typecheck) {
    int32_t match = 0;
    vxcdt(expletter, letter, match, errmes);
    if (vx::passup(errmes, name)) return;
    if (!match) vx::fail(errmes, "E-Unexpected data type", name);
  }
}

// The type check is off, so the "r" has no effect and a header of any type is counted.
void hahmd1(int32_t unit, std::string_view header, int32_t& nitems, fstr errmes) {
  vx::ftext letter(1);
  int32_t ndim = 0;
  ha::dims7 dims;
  hahmd7(unit, header, 1, 1, 0, "r", letter, ndim, dims, nitems, errmes);
  vx::passup(errmes, "HAHMD1");
}

// Counts the items of the header the unit has just passed, without a search. The 40 blanks matter
// for their length, which sets the switch taken from header.size() in hahmd7.
void hahmd0(int32_t unit, int32_t& count, fstr errmes) {
  vx::ftext letter(1);
  int32_t ndim = 0;
  ha::dims7 dims;
  hahmd7(unit, std::string(40, ' '), 0, 1, 0, "r", letter, ndim, dims, count, errmes);
  vx::passup(errmes, "HAHMD0");
}

// Compares the expected extents e with the n extents f from the file. exact asks for equality
// place by place, same only for equality once extents of 1 are left out. A difference is no error:
// it is described in messages and returned as same = 0, so the caller must test that.
void vxchmd2(const ha::dims7& e, int32_t n, ha::dims7& f, std::string_view word, int32_t& same, int32_t& exact,
             fstr errmes) {
  constexpr std::string_view name = "VXCHMD2";
  // Keeps the indexes into f within 1 to 7 whatever n is. The places of f behind nf are then
  // overwritten with 1.
  const int32_t nf = std::clamp(n, 0, 7);
  for (int32_t k = nf + 1; k <= 7; ++k) f(k) = 1;
  bool equal = true;
  for (int32_t k = 1; k <= 7; ++k) equal = equal && (k <= nf ? f(k) == e(k) : e(k) == 1);
  if (equal) {
    same = exact = 1;
    return;
  }
  exact = 0;
  // Only extents above 1 are kept, in order. Expected 30x20x1x9 and found 30x20x9 both give 30,
  // 20, 9, hence same = 1 and exact = 0; 20x30 against 30x20 differs.
  std::vector<int32_t> le, lf;
  for (int32_t k = 1; k <= 7; ++k)
    if (e(k) > 1) le.push_back(e(k));
  for (int32_t k = 1; k <= nf; ++k)
    if (f(k) > 1) lf.push_back(f(k));
  if (le == lf) {
    same = 1;
    return;
  }
  same = 0;
  // The expected size is shown without its extents of 1, the found one as it stands on the file.
  ha::dims7 listed;
  listed.fill(1);
  for (std::size_t k = 0; k < le.size(); ++k) listed(static_cast<int64_t>(k) + 1) = le[k];
  // Room for seven extents of ten digits each with their six "x".
  vx::ftext etext(80), ftext(80);
  int32_t elen = 0, flen = 0;
  vxcxsz(static_cast<int32_t>(le.size()), listed, etext, elen, errmes);
  if (!vx::isE(errmes)) vxcxsz(n, f, ftext, flen, errmes);
  if (vx::passup(errmes, name)) return;
  vxto2("\\n Expecting %t of size %s but found", "\\x", word, etext.view().substr(0, static_cast<std::size_t>(elen)), 0,
        0, errmes);
  if (!vx::isE(errmes))
    vxto2("     %t of size %s on the file.", "\\x", word, ftext.view().substr(0, static_cast<std::size_t>(flen)), 0, 0,
          errmes);
  vx::passup(errmes, name);
}

void vxchmd(const ha::dims7& e, int32_t n, ha::dims7& f, int32_t& same, int32_t& exact, fstr errmes) {
  vxchmd2(e, n, f, "data", same, exact, errmes);
  vx::passup(errmes, "VXCHMD");
}

// Leaves the unit in front of the found header, so that the next read gives the header record once
// more. When nothing is found there is no step back.
void ps4bfsbs(int32_t unit, std::string_view header, int32_t& found, fstr errmes) {
  ps4bfs(unit, header, found, errmes);
  if (vx::passup(errmes, "PS4BFSBS") || !found) return;
  vxbsp(unit, 1, errmes);
  vx::passup(errmes, "PS4BFSBS");
}

// The first argument is not used. total is set to 0 first and stays so if n fails the test.
void inttot(int32_t, int32_t n, std::span<const int32_t> v, int32_t& total, fstr errmes) {
  total = 0;
  tstlei(0, n, "E 1 110", errmes);
  if (vx::passup(errmes, "INTTOT")) return;
  // Adds without sign because signed overflow is undefined; the sum wraps instead, so 2147483647 +
  // 1 gives -2147483648.
  uint32_t sum = 0;
  // The counter has 64 bits so that it can step past n even when n is the largest int32.
  for (int64_t k = 1; k <= n; ++k) sum += static_cast<uint32_t>(vx::at1(v, k));
  total = static_cast<int32_t>(sum);
}
