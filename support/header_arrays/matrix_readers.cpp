/*
 * Reads the strings of a "1C" header into a caller's string array once the description on the file
 * agrees with what the caller asked for. Control runs in one line through getcvc: arguments,
 * search, description, type, storage, extents and room, then the values and the echo. The order
 * matters, since the description can only be read where the search has left the unit, and the
 * values only after the description. Errors travel in errmes; after a call that may set it,
 * vx::passup adds this routine's name to the trace and tells whether to leave.
 */
#include "header_arrays/matrix_readers.h"

#include <array>
#include <string>

#include "header_arrays/counted_records.h"
#include "header_arrays/damaged_headers.h"
#include "header_arrays/ha_format.h"
#include "header_arrays/header_reports.h"
#include "header_arrays/header_search.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {
// Opens the refusals for length, number and room; %s takes the header name.
constexpr std::string_view unable_text = "\\n  ** Unable to read character data with header '%s'.";
}

void getcvc(int32_t unit, std::string_view header, vx::TextArr& strings, int32_t dim, int32_t start, int32_t n,
            int32_t l, fstr longname, fstr errmes) {
  constexpr std::string_view name = "GETCVC";
  // N may be 0, but L must be at least 1. The second test runs only if the first passed, so the
  // first error is the one reported.
  tstlei(0, n, "E 1 110", errmes);
  if (!vx::isE(errmes)) tstlei(1, l, "E 1 120", errmes);
  if (vx::passup(errmes, name)) return;
  const auto elen = static_cast<int32_t>(strings.elem_len());
  // Elements shorter than L could not hold the strings; with N = 0 nothing is stored and the
  // element length does not matter. This needs nothing from the file, so it comes before the
  // search.
  if (n > 0 && elen < l) {
    vxto1(unable_text, header, 0, errmes);
    if (!vx::isE(errmes)) vxto1("  The length of the strings to be read is specified as %i%s", " but", l, errmes);
    if (!vx::isE(errmes))
      vxto2("   you are attempting to read them into memory as ", "    substrings of an array of strings of length %i.",
            " ", " ", elen, 0, errmes);
    // If printing the explanation itself failed, that error is passed up in place of the length
    // error. The other refusals below do the same.
    if (vx::passup(errmes, name)) return;
    vxtun(unit);
    return vx::fail(errmes, "E-LENGTH ERROR IN SUBROUTINE GETCVC", name);
  }

  int32_t found = 0;
  ps4bfs(unit, header, found, errmes);
  if (vx::passup(errmes, name)) return;
  // A missing header comes back as found = 0 without an error in errmes, so it needs its own test
  // after passup.
  if (!found) return (void)ha::header_not_found(unit, header, name, errmes);
  vx::ftext dtype(2), storage(4);
  int32_t ndim = 0, v2 = 0;
  std::array<int32_t, 7> dims{};
  vxbas1::haextrainfo extra;
  rdr2hav2(unit, dtype, storage, 7, ndim, dims, longname, header, header.size() >= 40 ? 1 : 0, 0, v2, extra, errmes);
  if (vx::passup(errmes, name)) return;

  // Binds the arguments that the type refusals share. INTERNAL is false for the known real and
  // integer types, which a file may well hold, and true for a type code not recognised here.
  const auto wrong_type = [&](std::string_view line, std::string_view message, bool internal) {
    ha::wrong_type(unit, header, line, message, internal, name, errmes);
  };
  if (vx::same(dtype, "2R") || vx::same(dtype, "RL") || vx::same(dtype, "RE"))
    return wrong_type("\\n Expected character data, found real data", "E-Expected character data, found real data",
                      false);
  if (vx::same(dtype, "2I"))
    return wrong_type("\\n Expected character data, found integer data",
                      "E-Expected character data, found integer data", false);
  // The joined message is a temporary string; it lives until the whole return expression is done,
  // so the view handed to the lambda stays valid during the call.
  if (!vx::same(dtype, "1C"))
    return wrong_type("\\n Unexpected data type", "E-Unexpected data type: " + dtype.str(), true);
  if (!vx::same(storage, "FULL")) {
    vxtun(unit);
    return vx::fail(errmes, "E-UNEXPECTED STORAGE METHOD", name);
  }

  const int32_t nfile = dims[0], lfile = dims[1];
  // For strings the first extent is their number and the second their length. An empty array is
  // allowed, a length below 1 is not.
  if (nfile < 0 || lfile < 1) return ha::damaged(unit, errmes, "E-Extents out of range", name);
  // The number must agree exactly; a smaller array on the file is refused too. Past this check and
  // the next, nfile equals N and lfile equals L.
  if (nfile != n) {
    vxto1(unable_text, header, 0, errmes);
    if (!vx::isE(errmes)) vxto("\\n  ** Unexpected number of strings.", errmes);
    if (!vx::isE(errmes))
      vxto2("  Array on file contains %i strings but", "\\n   number of strings specified is %i.", " ", " ", nfile, n,
            errmes);
    if (vx::passup(errmes, name)) return;
    vxtun(unit);
    return vx::fail(errmes, "E-UNEXPECTED NUMBER OF STRINGS", name);
  }
  if (lfile != l) {
    vxto1(unable_text, header, 0, errmes);
    if (!vx::isE(errmes))
      vxto2("  The strings on the file have length %i but", "\\n   the length of the strings was specified as %i.", " ",
            " ", lfile, l, errmes);
    if (vx::passup(errmes, name)) return;
    vxtun(unit);
    return vx::fail(errmes, "E-UNEXPECTED LENGTH OF STRINGS", name);
  }
  // Position of the last string, summed in 64 bits so that a large START cannot wrap. With 5
  // strings from position 3 it is 7, so a DIM of 6 is refused and the message asks for at least 7.
  const int64_t last = int64_t{nfile} + start - 1;
  if (last > dim) {
    vxto1(unable_text, header, 0, errmes);
    if (!vx::isE(errmes))
      vxto1("\\n Insufficient memory has been allocated to read these\\n%s", "  character strings, because", 0, errmes);
    if (!vx::isE(errmes))
      vxto1("    (i) there are %i strings on the file but\\n%s",
            "   (ii) you are attempting to read them into a character", nfile, errmes);
    if (!vx::isE(errmes))
      vxto2("        vector of total size %i,", "\\n        starting in position %i.", " ", " ", dim, start, errmes);
    if (!vx::isE(errmes)) vxto("\\n This can only be remedied by increasing the size of the", errmes);
    // The 64-bit value goes in as text through %t, while the other numbers here are 32-bit and use
    // %i.
    if (!vx::isE(errmes)) vxto1("  vector in (ii) to at least %t.", vx::itoa(last), 0, errmes);
    if (!vx::isE(errmes))
      vxto1("   (You may be able to do this by increasing one or more\\n%s",
            "    parameter values, as declared in the main program.)", 0, errmes);
    if (vx::passup(errmes, name)) return;
    vxtun(unit);
    return vx::fail(errmes, "E-INSUFFICIENT MEMORY TO READ DATA", name);
  }

  int32_t count = 0;
  xmrcbd(unit, dim, " DIMARR in call to subroutine GETCVC", strings, start, lfile, count, ha::blank_lead,
         vxbas1::st.tfilpb, errmes);
  if (vx::passup(errmes, name)) return;
  // The number of strings read must match the description. Unlike the earlier refusals, this one
  // comes after the values were read, so STRINGS may already have changed.
  if (count != nfile) return ha::damaged(unit, errmes, "E-Size mismatch", name);

  // The format has no closing bracket because echo_header finishes the line with the verb and the
  // header name.
  ha::echo_header("  (%i character strings, each of length %i", "read", header, count, lfile, name, errmes);
}
