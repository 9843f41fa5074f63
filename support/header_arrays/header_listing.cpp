/*
 * Collects the headers of a Header Array file, finds repeats among them, and words the echo and
 * creation lines. lsthd2 walks the unit, taking headers from the file's index as far as that
 * reaches and from getnextheaderon4bfile beyond; duphd works on such a list in memory alone.
 * rcrepw gets its texts through vx::read_creation_records or, for a Header Array file, by looking
 * up the XX headers with fndarr, and ends in vx::end_creation. Failures are told in errmes.
 */
#include "header_arrays/header_listing.h"

#include <algorithm>
#include <optional>
#include <string>

#include "header_arrays/damaged_headers.h"
#include "header_arrays/ha_format.h"
#include "header_arrays/header_index.h"
#include "header_arrays/header_search.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/size_text.h"
#include "run_frame/arrays.h"
#include "run_frame/close_files.h"
#include "run_frame/creation_records.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

using vx::fstr;

void lsthd2(int32_t unit, int32_t countonly, int32_t capacity, std::string_view capname, vx::TextArr& heads,
            int32_t& nhead, fstr errmes) {
  constexpr std::string_view name = "LSTHD2";
  const bool long_elements = heads.elem_len() >= 40;
  if (!countonly && !long_elements) return vx::interr(errmes, "E-Strings in HEAD() array may be too short", name);
  nhead = 0;
  vxrew(unit, errmes);
  if (vx::passup(errmes, name)) return;
  // The list cannot take more than it holds, whatever the capacity says.
  const int32_t room = static_cast<int32_t>(std::min<int64_t>(capacity, heads.size()));
  // Short elements rule out long headers even for a count: with 4-character elements a header such
  // as LONGER ends the run in an error instead of being counted.
  const int32_t allowlong = long_elements ? 1 : 0;
  if (const int32_t mark = ha::mark_of(unit); mark >= 0) ha::index_of(unit, mark);
  vx::ftext header(40);
  // The headers that the index of the file knows are taken from there, the
  // list being at AT in the file, as if it had read them; the unit is put
  // there before the list reads on or returns (and when that fails, the
  // list starts again from the top, reading all).
  int64_t at = 0;
  // Turns true once and stays so. Until then AT is the place in the file while the unit still
  // stands at the top; afterwards the unit's own position counts and AT is no longer moved.
  bool reading = false;
  const auto settle = [&] {
    if (reading) return;
    reading = true;
    // With AT 0 the unit is already at the top. After a failed seek NHEAD must go back to 0, or
    // the scan would count the headers taken so far a second time.
    if (at == 0 || vxfiles::seek(unit, at) == 0) return;
    nhead = 0;
    vxrew(unit, errmes);
  };
  for (;;) {
    if (!reading) {
      // Looked up anew in each round, so when the index is gone midway the list goes over to
      // reading from AT.
      const int32_t mark = ha::mark_of(unit);
      const ha::header_index* ix = mark < 0 ? nullptr : ha::find_index(unit, mark);
      bool taken = false;
      if (ix && at < ix->covered()) {
        const std::size_t k = ix->first_from(at);
        // No known header is left from AT on. AT moves to the end of what the index covers, the
        // place from which getnextheaderon4bfile adds what it reads to the index.
        if (k == ix->headers().size()) {
          vxbas1::st.tfilpb = ix->last_lead();
          at = ix->covered();
        } else if (const ha::indexed_header& h = ix->headers()[k]; allowlong || zpsll(h.name) <= ha::header_max_v1) {
          header = h.name;
          vxbas1::st.tfilpb = h.lead;
          ha::found_header(unit, h.name);
          at = h.after_desc;
          taken = true;
        } else {
          at = h.pos;  // a header too long for the list: the scan reports it
        }
      }
      if (!taken) {
        settle();
        if (vx::passup(errmes, name)) return;
        continue;
      }
    } else {
      int32_t found = 0, count = 0, eof = 0;
      getnextheaderon4bfile(unit, allowlong, found, header, count, eof, errmes);
      if (vx::passup(errmes, name)) return;
      if (eof) {
        vxrew(unit, errmes);
        vx::passup(errmes, name);
        return;
      }
    }
    ++nhead;
    if (countonly) continue;
    // NHEAD already includes this header, so the check must precede the store: with room for 3,
    // the fourth header arrives as NHEAD 4.
    incpar(nhead, room, capname, errmes);
    // When the list fails on an indexed header the unit has not moved yet, so it is put just
    // behind that header's description, where reading would have left it.
    if (vx::isE(errmes) && !reading && at != 0) vxfiles::seek(unit, at);
    if (vx::passup(errmes, name)) return;
    heads(nhead).set(header);
  }
}

// Compares pairs, with the earliest member leading its group. For ABC, xy, abc, XY, Abc the first
// pass prints 1, 3 and 5 and the second 2 and 4; positions 3 and 4 lead nothing, since an earlier
// header already equals them.
void duphd(int32_t, int32_t n, const vx::TextArr& heads, int32_t& nodup, fstr errmes) {
  constexpr std::string_view name = "DUPHD";
  nodup = 1;
  n = static_cast<int32_t>(std::min<int64_t>(n, heads.size()));
  if (n < 2) return;
  const auto line = [&](int32_t k) {
    vxto1("       %i                  %s", heads(k), k, errmes);
    return !vx::passup(errmes, name);
  };
  for (int32_t i = 1; i < n; ++i) {
    bool reported = false;
    for (int32_t k = 1; k < i && !reported; ++k) reported = iccheq(heads(k), heads(i));
    if (reported) continue;
    bool first_here = true;
    for (int32_t j = i + 1; j <= n; ++j) {
      if (!iccheq(heads(j), heads(i))) continue;
      // NODUP still being 1 also means that the banner has not been printed, so it comes once
      // however many groups follow.
      if (nodup) {
        vxto2("\\n \\%\\%WARNING.   This Header Array file contains two or more",
              "\\n  different arrays with headers which are identical (apart", " ", " ", 0, 0, errmes);
        if (!vx::isE(errmes))
          vxto2("   from possible differences between upper and lower case", "\\n    letters).", " ", " ", 0, 0,
                errmes);
        if (!vx::isE(errmes))
          vxto2("\\n NOTE that a Header Array file should not contain two such",
                "\\n  headers because results of reading data from such a file", " ", " ", 0, 0, errmes);
        if (!vx::isE(errmes))
          vxto2("   are unpredictable.", "\\n\\n Details of such duplicate headers are displayed below.", " ", " ", 0,
                0, errmes);
        if (vx::passup(errmes, name)) return;
        int32_t one = 1;
        vxwrn("in", one);
        // A W- text is no error to isE, so the details below still print while it stands in
        // ERRMES.
        errmes.set("W-Duplicate headers");
        nodup = 0;
      }
      if (first_here) {
        first_here = false;
        vxto1("\\n\\n **** Below are details %s", "of two (or more) identical headers. ***", 0, errmes);
        if (!vx::isE(errmes)) vxto("\\n   POSITION ON FILE        HEADER\\n", errmes);
        if (vx::passup(errmes, name) || !line(i)) return;
      }
      if (!line(j)) return;
    }
  }
  if (!nodup) {
    vxto("**** END OF WARNING about duplicate headers.  ********\\n", errmes);
    vx::passup(errmes, name);
  }
}

void rprwhs(std::string_view action, std::string_view type, int32_t ndim, std::span<const int32_t> dims,
            int32_t showheader, std::string_view header, int32_t linwid, fstr errmes) {
  constexpr std::string_view name = "RPRWHS";
  vx::ftext eha(5);
  vxeha(eha, errmes);
  if (vx::passup(errmes, name)) return;
  // The setting is asked before the arguments are checked, so with "off" even wrong arguments go
  // unreported.
  if (vx::same(eha, "off")) return;
  if (action.size() != 1 || type.size() != 1) return vx::interr(errmes, "E-length error", name);
  std::string line;
  if (action == "r")
    line = "(Read ";
  else if (action == "w")
    line = "(Written ";
  else
    return vx::interr(errmes, "E-ACT or TYPE incorrect", name);
  if (type == "r")
    line += "real array, size ";
  else if (type == "i")
    line += "integer array, size ";
  else
    return vx::interr(errmes, "E-ACT or TYPE incorrect", name);
  tstlei(ndim, 7, "E 1 110", errmes);
  if (vx::passup(errmes, name)) return;
  if (static_cast<int64_t>(dims.size()) < ndim) return vx::interr(errmes, "E-DIMS shorter than NDIM", name);
  // Extents beyond NDIM count as 1: dimensions 3 and 4 become 3, 4, 1, 1, 1, 1, 1 and print as
  // 3x4, and NDIM 0 prints as size 1. The limit of 7 tested above keeps the loop inside E.
  vx::FixArr1<int32_t, 7> e;
  e.fill(1);
  for (int32_t k = 1; k <= ndim; ++k) e(k) = vx::at1(dims, k);

  vx::ftext size(200 - line.size());
  int32_t count = -1, length = 0;
  vxcxsz2(count, e, size, length, errmes);
  if (vx::passup(errmes, name)) return;
  line += size.view().substr(0, static_cast<std::size_t>(length));
  if (showheader) {
    const int32_t l = zpsll(header);
    if (linwid < static_cast<int32_t>(line.size()) + l + 2) return vx::interr(errmes, "E-LINWID too small", name);
    line += ", header \"";
    line += header.substr(0, static_cast<std::size_t>(l));
    line += "\"";
  }
  line += ".)";
  vxto1("%t", line, 0, errmes);
  vx::passup(errmes, name);
}

namespace {

// One "1C" header of n strings of length l, when the file has it.
bool strings_of(int32_t unit, std::string_view header, int32_t n, int32_t l, vx::TextArr& s, fstr errmes) {
  vx::ftext dtype(2), longname(70);
  int32_t d1 = 0, d2 = 0, found = 0;
  fndarr(unit, header, dtype, d1, d2, longname, found, errmes);
  // False stands for an absent header as well as for an error; the callers tell them apart by
  // ERRMES.
  if (vx::isE(errmes) || !found) return false;
  s.allocate(n, static_cast<std::size_t>(l));
  getcvc(unit, header, s, n, 1, n, l, longname, errmes);
  return !vx::isE(errmes);
}

// The headers XXCR and XXCD of a Header Array file.
void header_creation(int32_t unit, vx::creation& c, fstr errmes) {
  vx::TextArr s;
  // XXCR alone decides whether there is creation information. XXCD is looked for only after it,
  // and its absence leaves just the date unset.
  if (!strings_of(unit, "XXCR", 2, 70, s, errmes)) return;
  c.found = true;
  c.program = s(1);
  c.release = s(2);
  if (strings_of(unit, "XXCD", 1, 70, s, errmes)) c.date = s(1);
}

}  // namespace

void rcrepw(int32_t unit, std::string_view filetype, int32_t writeflag, int32_t outunit, fstr errmes) {
  constexpr std::string_view name = "RCREPW";
  vx::creation c;
  const char kind = vx::read_creation_records(unit, filetype, c, errmes);
  if (vx::isE(errmes)) return;
  vx::TextArr code;
  bool has_code = false;
  // Without the write flag the headers are not searched at all. XXCP is looked for only when XXCR
  // was there.
  if (kind == 'h' && writeflag) {
    header_creation(unit, c, errmes);
    if (c.found && !vx::isE(errmes)) has_code = strings_of(unit, "XXCP", 1, 6, code, errmes);
    if (vx::passup(errmes, name)) return;
  }
  vx::end_creation(unit, kind, c, writeflag, outunit,
                   has_code ? std::optional<std::string_view>(code(1)) : std::nullopt, errmes);
}
