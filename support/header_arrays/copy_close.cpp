/*
 * Copies headers between Header Array files, moves the accuracy-summary lines on and off such
 * files, and closes a new file once its header names have been checked. vxtrhd finds a header,
 * reads its description and picks a helper by data type; the helper reads on from where the
 * description ended, so these steps cannot change order. The helpers pass values through
 * process-wide work arrays, which they allocate, check against the description, write out and
 * release again on failure too. Errors travel in errmes, and passup tells a caller to stop.
 * vxwiacs uses vxtrhd for its copying action.
 */
#include "header_arrays/copy_close.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "header_arrays/block_records.h"
#include "header_arrays/counted_records.h"
#include "header_arrays/damaged_headers.h"
#include "header_arrays/ha_format.h"
#include "header_arrays/ha_read.h"
#include "header_arrays/header_listing.h"
#include "header_arrays/header_search.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/real_data_records.h"
#include "header_arrays/set_element_info.h"
#include "header_arrays/vxaccsum.h"
#include "run_frame/arrays.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/platform.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/work_arrays.h"

using vx::fstr;

namespace {

// The longest string that copy_1c takes: 1024 passes, 1025 is refused.
constexpr int32_t maxstrlen = 1024;

// The size of a work array of n + 1 elements, or -1 when it cannot be had.
int32_t work_size(int64_t n) { return n < 0 || n >= ha::int32_max ? -1 : static_cast<int32_t>(n + 1); }

// At most how many items of `width` bytes the file on the unit can hold: a
// count taken from a description is never trusted beyond that, so that a
// damaged file cannot make the copy ask for memory its data could never
// fill.  (The reader then finds too few items and says so.)
int64_t file_can_hold(int32_t unit, int64_t n, int64_t width) {
  // Record lead fields count in the file size too, so the result is an upper bound and does not
  // cut a count that the file really holds. A description claiming 1000000 values of 4 bytes in a
  // file of 4000 bytes gives min(1000000, 1000) = 1000. A unit without an entry has no size to go
  // by and keeps n.
  const vxfiles::unitfile* f = vxfiles::find(unit);
  if (!f) return n;
  return std::min(n, f->size / width);
}

// Sets and reports the out-of-memory error and returns false, so that a caller can return its
// result directly. It releases nothing, so it belongs before a work array is allocated.
bool copy_no_memory(std::string_view name, fstr errmes) {
  vxaerr(5014, errmes);
  peretm(name, errmes);
  return false;
}

// The full form of sparse header HEADER of the file on UNIT, NVALUES
// values, takes more memory than the process can have: the copy is refused
// before any of it is asked for.
bool full_form_refused(int32_t unit, std::string_view header, int64_t nvalues, fstr errmes) {
  std::string file;
  if (!vxfiles::name_of(unit, file) || vx::rtrim(file).empty()) file = "on unit " + std::to_string(unit);
  // The byte count is worked out in 64 bits, since 2000000000 values take 8000000000 bytes.
  vxtog("t", 0, "\\n \\%\\% Header '%t' of file \\b'%t' is stored sparsely.",
        "\\n  With WHS = no it is copied in full: its " + vx::itoa(nvalues) + " values take",
        "\\n  " + vx::itoa(4 * nvalues) + " bytes, more memory than this run can have.", vx::rtrim(header),
        vx::rtrim(file), " ", 0, 0, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, "VXTRHD")) return false;
  vx::fail(errmes, "E-Full form of a sparse header too large", "VXTRHD");
  return false;
}

// Copies an integer matrix through the shared integer work array. The description's extents size
// the array; the data records then give their own nr and nc, and both must agree with the
// description before anything is written.
bool copy_2i(int32_t in, int32_t out, std::string_view header, const std::array<int32_t, 7>& dims,
             std::string_view longname, std::string_view name, fstr errmes) {
  // The product is formed in 64 bits: 50000 x 50000 is 2500000000, past the 32-bit range. A
  // product of 0 still gives an array of one element, and a negative one gives -1 and the refusal
  // below.
  const int32_t size = work_size(file_can_hold(in, int64_t{dims[0]} * dims[1], 4));
  if (size < 0) return copy_no_memory(name, errmes);
  vxiwk::vxaiw(size, errmes);
  if (vx::passup(errmes, name)) return false;
  int32_t nr = 0, nc = 0;
  xr2i1b(in, vxiwk::st.diwork, std::span(vxiwk::st.iwork.data(), vxiwk::st.iwork.size()), 1, nr, nc, ha::blank_lead,
         vxbas1::st.tfilpb, errmes);
  // The comparison stands before the write, so a mismatch leaves no part of this header on the
  // output file.
  if (!vx::isE(errmes) && (nr != dims[0] || nc != dims[1])) ha::damaged(in, errmes, "E-Size mismatch", name);
  if (!vx::isE(errmes))
    putiv(out, header, std::span<const int32_t>(vxiwk::st.iwork.data(), vxiwk::st.iwork.size()), vxiwk::st.diwork, 1,
          nr, nc, longname, errmes);
  // After an error the release reports into st, so that errmes keeps the first error; after
  // success a failed release is itself the error returned.
  vx::ftext st(70);
  vxiwk::vxdiw(vx::isE(errmes) ? fstr(st) : errmes);
  return !vx::passup(errmes, name);
}

// The same steps as copy_2i on the shared real work array. Headers of type 2R have no set
// information and no sparse form here, which is what separates this from copy_real.
bool copy_2r(int32_t in, int32_t out, std::string_view header, const std::array<int32_t, 7>& dims,
             std::string_view longname, std::string_view name, fstr errmes) {
  const int32_t size = work_size(file_can_hold(in, int64_t{dims[0]} * dims[1], 4));
  if (size < 0) return copy_no_memory(name, errmes);
  vxrwk::vxarw(size, errmes);
  if (vx::passup(errmes, name)) return false;
  int32_t nr = 0, nc = 0;
  xr2r1b(in, vxrwk::st.drwork, std::span(vxrwk::st.rwork.data(), vxrwk::st.rwork.size()), 1, nr, nc, ha::blank_lead,
         vxbas1::st.tfilpb, errmes);
  if (!vx::isE(errmes) && (nr != dims[0] || nc != dims[1])) ha::damaged(in, errmes, "E-Size mismatch", name);
  if (!vx::isE(errmes))
    putrv(out, header, std::span<const float>(vxrwk::st.rwork.data(), vxrwk::st.rwork.size()), vxrwk::st.drwork, 1, nr,
          nc, longname, errmes);
  vx::ftext st(70);
  vxrwk::vxdrw(vx::isE(errmes) ? fstr(st) : errmes);
  return !vx::passup(errmes, name);
}

// Copies an array of strings; dims[0] is their number and dims[1] their length. The length is
// checked first, before memory is taken or data are read.
bool copy_1c(int32_t in, int32_t out, std::string_view header, const std::array<int32_t, 7>& dims,
             std::string_view longname, std::string_view name, fstr errmes) {
  const int32_t n = dims[0], len = dims[1];
  if (len > maxstrlen) {
    vxto2("\\n \\%\\% This routine cannot handle strings of length %i.", "\\n  [Maximum length is %i at present.]", " ",
          " ", len, maxstrlen, errmes);
    if (vx::passup(errmes, name)) return false;
    vx::fail(errmes, "E-Cannot handle strings of length " + vx::itoa(len), name);
    return false;
  }
  // A length of 0 is counted as 1, because file_can_hold divides by the width. A negative number
  // of strings ends as -1 and is refused as lack of memory.
  const int32_t size = work_size(file_can_hold(in, n, std::max(len, 1)));
  if (size < 0) return copy_no_memory(name, errmes);
  vxcwk::vxacw(size, errmes);
  if (vx::passup(errmes, name)) return false;
  int32_t count = 0;
  xmrcbd(in, vxcwk::st.dcwork, "DCWORK", vxcwk::st.cwork, 1, len, count, ha::blank_lead, vxbas1::st.tfilpb, errmes);
  // The number of strings found must equal the described one, since putcv is called with n and not
  // with count.
  if (!vx::isE(errmes) && count != n) ha::damaged(in, errmes, "E-Size mismatch", name);
  if (!vx::isE(errmes)) putcv(out, header, vxcwk::st.cwork, vxcwk::st.dcwork, 1, n, len, longname, errmes);
  vx::ftext st(70);
  vxcwk::vxdcw(vx::isE(errmes) ? fstr(st) : errmes);
  return !vx::passup(errmes, name);
}

// Copies a real array of up to seven dimensions, with set and element information when re is true.
// That information comes before the values on the file, so it is read first; then the storage
// method decides between the pairs of a sparse header and a full array. Returns true only if the
// whole copy succeeded.
bool copy_real(int32_t in, int32_t out, std::string_view header, bool re, std::string_view storage,
               const std::array<int32_t, 7>& dims, const vxbas1::haextrainfo& extra, std::string_view longname,
               std::string_view name, fstr errmes) {
  ha::dims7 d, ld, f1;
  f1.fill(1);
  for (int k = 1; k <= 7; ++k) {
    d(k) = vx::at1(dims, k);
    if (d(k) < 0) {
      ha::damaged(in, errmes, "E-Extents out of range", name);
      return false;
    }
    // Declared sizes are kept at 1 or more even where the extent is 0: extents 3, 0 give sizes 3,
    // 1. The writers get both, the extents saying how much is written and f1 starting at position
    // 1 in every dimension.
    ld(k) = std::max(d(k), 1);
  }
  const bool full = vx::same(storage, "FULL"), sparse = vx::same(storage, "SPSE");
  if (!full && !sparse) {
    ha::damaged(in, errmes, "E-Invalid STMETH: " + std::string(storage), name);
    return false;
  }
  // The set and element information, element names at 40 characters,
  // read before the values take memory: a set of known elements whose
  // extent the file's names do not give is damage found there.
  ha::setbuffers b(1, ha::name_len_v2, "MMEL");
  ha::readsetinfo si = b.args(1);
  int32_t nblocks = 0, nfix = 0, blockcount = 0, nelnames = 0;
  vx::TextArr fixnames(7, ha::name_len_v2);
  std::array<int32_t, 7> blocksizes{};
  // The common way out once reading has begun. It releases the work array if there is one, and
  // with ok false keeps the error already in errmes by reporting the release into st. passup
  // stands on the left of the && so that it runs for a failed copy as well.
  auto done = [&](bool ok) {
    vx::ftext st(70);
    if (vxrwk::st.rwork.allocated()) vxrwk::vxdrw(ok ? errmes : fstr(st));
    return !vx::passup(errmes, name) && ok;
  };
  if (re) {
    // This call yields the number of element names, from which the table is sized; rdhseb then
    // reads with si.elcap telling it how many names fit.
    rdhset(in, d, extra, si, nblocks, nfix, fixnames, nelnames, errmes);
    if (vx::isE(errmes)) return done(false);
    // A name is counted as at least one byte of the file, which caps a damaged count; the added 1
    // keeps the table from having size 0.
    const int64_t names = file_can_hold(in, std::max<int64_t>(nelnames, 0), 1) + 1;
    if (b.ellist.allocate(names, ha::name_len_v2) != 0) {
      vxaerr(5014, errmes);
      peretm(name, errmes);
      return done(false);
    }
    si.elcap = static_cast<int32_t>(b.ellist.size());
    rdhseb(in, d, extra, si, nblocks, nfix, fixnames, blockcount, blocksizes, nelnames, errmes);
    if (vx::isE(errmes)) return done(false);
    // With the dimension flag set the sets cover every extent above 1: set
    // information that says otherwise is damage, which the copy would write.
    if (si.logical)
      for (int k = std::max(si.nsets, 0) + 1; k <= 7; ++k)
        if (d(k) > 1) {
          // With two sets, extents 3, 4, 5 are refused because the third has no set, while 3, 4, 1
          // pass.
          ha::damaged(in, errmes, "E-ACDIM,ARDIM problem", name);
          return done(false);
        }
  }
  // The writer's view of what was just read. It points into the tables of b, so b has to live
  // until the header is written. For data without sets it keeps its defaults and reflag is 0.
  ha::setinfo w;
  if (re) {
    w.dimflag = si.logical;
    w.acdim = si.nsets;
    w.coefname = b.coefname.view();
    w.eltflag = si.eltinfo;
    w.stname = &b.setnames;
    w.stelst = &b.status;
    w.argint = b.setsizes;
    w.elad = b.elstart;
    w.mmel = static_cast<int32_t>(b.ellist.size());
    w.stel = &b.ellist;
  }
  const int32_t reflag = re ? 1 : 0;

  // A sparse header is copied as the pairs of its values, in memory and on
  // the new file alike: its extents may be far beyond what memory holds.
  // With WHS = no every array is written in full, for readers that cannot
  // read sparse headers: the full form is made from the pairs, once its
  // memory is known to be there.
  if (sparse) {
    if (vxbas1::st.echosparseheaderreadswrites) vxto1(" [Reading sparse header \"%t\".]", header, 0, errmes);
    if (vx::isE(errmes)) return done(false);
    std::vector<ha::sparse_pair> pairs;
    if (!ha::sparse_pairs(in, d, pairs, "RDSPARSE", errmes)) return done(false);
    // The pairs go straight to the writer and no work array is taken, so memory follows the number
    // of stored values and not the extents.
    if (vxbas1::st.writesparseha) {
      put7rpairs(out, header, pairs, d, reflag, w, longname, 1, errmes);
      return done(!vx::isE(errmes));
    }
    const int64_t nvalues = ha::extent_product(d);
    const int32_t size = work_size(nvalues);
    const int64_t limit = vxjobs::memory_limit();
    // A negative limit means that none is known. The array has one element more than the values,
    // so 12 values are weighed as 13 * 4 = 52 bytes. Nothing is allocated yet, so the refusal can
    // return without done.
    if (size < 0 || (limit >= 0 && int64_t{size} * 4 > limit)) return full_form_refused(in, header, nvalues, errmes);
    vxrwk::vxarw(size, errmes);
    if (vx::passup(errmes, name)) return false;
    // Only the stored positions, counted from 1, are assigned; the full form is right only because
    // the other elements of the new array are zero.
    for (const ha::sparse_pair& p : pairs) vxrwk::st.rwork(p.pos) = p.val;
    put7rfull(out, header, std::span<const float>(vxrwk::st.rwork.data(), vxrwk::st.rwork.size()), ld, f1, d, reflag, w,
              longname, 1, errmes);
    return done(!vx::isE(errmes));
  }

  const int64_t nvalues = ha::extent_product(d);  // 0 when an extent is 0
  // If the file is too short for the described extents, the array is sized by the file, and the
  // read or the comparison of extents below ends the copy.
  const int32_t size = work_size(file_can_hold(in, nvalues, 4));
  if (size < 0) return copy_no_memory(name, errmes);
  vxrwk::vxarw(size, errmes);
  if (vx::passup(errmes, name)) return false;
  const std::span<float> work(vxrwk::st.rwork.data(), vxrwk::st.rwork.size());
  ha::dims7 found;
  rd7rb1(in, ha::blank_lead, vxrwk::st.drwork, work, 1, found, errmes);
  if (vx::isE(errmes)) return done(false);
  // The data must fill the extents that the description gives, which the
  // copy is written with.
  for (int k = 1; k <= 7; ++k)
    if (found(k) != d(k)) {
      ha::damaged(in, errmes, "E-Size mismatch", name);
      return done(false);
    }
  put7rfull(out, header, std::span<const float>(work), ld, f1, d, reflag, w, longname, 1, errmes);
  return done(!vx::isE(errmes));
}

}  // namespace

// Ends with an error, and with nothing written, if the header is missing or its description cannot
// be read. On success of those steps the input unit stands at the header's data, which the copy
// helpers depend on.
void vxtrhd(std::string_view header, int32_t inunit, int32_t outunit, fstr errmes) {
  constexpr std::string_view name = "VXTRHD";
  int32_t found = 0;
  ps4bfs(inunit, header, found, errmes);
  if (vx::passup(errmes, name)) return;
  if (!found) {
    vxto2("\\n \\%\\% while searching unit number %i,", " unable to find header \"%s\".\\n", header, " ", inunit, 0,
          errmes);
    if (vx::passup(errmes, name)) return;
    vxtun(inunit);
    return vx::fail(errmes, "E-header \"" + std::string(header) + "\" not found", name);
  }
  vx::ftext dtype(2), storage(4), longname(1024);
  int32_t ndim = 0, v2 = 0;
  std::array<int32_t, 7> dims{};
  vxbas1::haextrainfo extra;
  rdr2hav2(inunit, dtype, storage, 7, ndim, dims, longname, header, 0, 0, v2, extra, errmes);
  if (vx::passup(errmes, name)) return;
  // A blank long name is handed on as one space instead of an empty text.
  const std::string_view ln = vx::rtrim(longname.view()).empty() ? std::string_view(" ") : vx::rtrim(longname.view());
  if (vx::same(dtype, "2I")) {
    copy_2i(inunit, outunit, header, dims, ln, name, errmes);
  } else if (vx::same(dtype, "1C")) {
    copy_1c(inunit, outunit, header, dims, ln, name, errmes);
  } else if (vx::same(dtype, "2R")) {
    copy_2r(inunit, outunit, header, dims, ln, name, errmes);
  } else if (vx::same(dtype, "RE") || vx::same(dtype, "RL")) {
    copy_real(inunit, outunit, header, vx::same(dtype, "RE"), storage, dims, extra, ln, name, errmes);
  } else {
    // An unknown data type comes from the file's contents, so it is reported as damage of the file
    // and not as an internal error.
    ha::damaged(inunit, errmes, "E-unexpectedDTYPE", name);
  }
}

// Saves the echo setting, turns the echo off, does the action and restores the setting at the end.
// Once the echo is off, failures must fall through to that end: a return in between would leave
// the echo off for the rest of the run.
void vxwiacs(std::string_view action, int32_t outunit, int32_t inunit, fstr errmes) {
  constexpr std::string_view name = "VXWIACS";
  vx::ftext eha(5);
  vxeha(eha, errmes);
  if (vx::passup(errmes, name)) return;
  vxseha("off", errmes);
  if (vx::passup(errmes, name)) return;

  // Writes one summary header. A count of 0 or less is a success with nothing written, and then
  // the kind is not looked at. The kind, "1" or "o", chooses the long name; another one is an
  // internal error, and the false result stops the caller from going on to the second header.
  auto write = [&](std::string_view header, const vx::TextArr& lines, int32_t count, std::string_view kind,
                   std::string_view one, std::string_view overall, std::string_view unexpected) {
    if (count <= 0) return true;
    std::string_view longname;
    if (vx::same(kind, "1"))
      longname = one;
    else if (vx::same(kind, "o"))
      longname = overall;
    else {
      vx::interr(errmes, std::string(unexpected) + std::string(kind), name);
      return false;
    }
    // The strings are written only as wide as the longest line needs, and at least 1 wide. The
    // loop stops at the table's size in case the count is larger.
    int32_t len = 1;
    for (int64_t k = 1; k <= std::min<int64_t>(count, lines.size()); ++k) len = std::max(len, zpsll(lines(k)));
    putcv(outunit, header, lines, static_cast<int32_t>(lines.size()), 1, count, len, longname, errmes);
    return !vx::passup(errmes, name);
  };

  if (vx::same(action, "i")) {
    // The lines themselves stay in memory; with the counts at 0 the action "w" passes them over.
    vxaccsum::st.numvarsumstrings = 0;
    vxaccsum::st.numdatasumstrings = 0;
    vxaccsum::st.varaccsumtype.fill();
    vxaccsum::st.dataaccsumtype.fill();
  } else if (vx::same(action, "w")) {
    if (write("ACSV", vxaccsum::st.varaccsumstrings, vxaccsum::st.numvarsumstrings, vxaccsum::st.varaccsumtype,
              "Variable Accuracy Summary", "Overall Variable Accuracy Summary", "E-Unexpected VarAccSumType:"))
      write("ACSD", vxaccsum::st.dataaccsumstrings, vxaccsum::st.numdatasumstrings, vxaccsum::st.dataaccsumtype,
            "Updated Data Accuracy Summary", "Overall Updated Data Accuracy Summary", "E-Unexpected DataAccSumType:");
  } else if (vx::same(action, "rw")) {
    for (std::string_view label : {"ACSV", "ACSD"}) {
      vx::ftext lead(4);
      int32_t found = 0;
      // The label is looked for first because vxtrhd treats a missing header as an error, while
      // here it is simply skipped.
      psfils(inunit, label, lead, found, errmes);
      // break and not return, so that the echo setting is still restored below.
      if (vx::passup(errmes, name)) break;
      if (!found) continue;
      vxtrhd(label, inunit, outunit, errmes);
      if (vx::passup(errmes, name)) break;
    }
  } else {
    vx::interr(errmes, "E-Unexpected ACTION:" + std::string(action), name);
  }
  // The echo setting as it was, whatever happened.
  vx::ftext st(70);
  vxseha(vx::rtrim(eha.view()), vx::isE(errmes) ? fstr(st) : errmes);
  vx::passup(errmes, name);
}

// A delete needs no checks and closes at once. Otherwise the header names are listed and compared,
// and duplicates are put to the policy. If that leaves an error, the file is closed here as the
// policy says; a mere warning goes on to the ordinary close and stays in errmes.
void clnwhf(int32_t unit, std::string_view status, fstr errmes) {
  constexpr std::string_view name = "CLNWHF";
  if (iccheq(status, "delete")) {
    clseq(unit, "delete", errmes);
    vx::passup(errmes, name);
    return;
  }
  int32_t n = 0;
  vx::TextArr one(1, 40);
  // Two passes: this one, with a table of a single name, is for the count n, and the second fills
  // a table allocated to fit. A file without headers gives n = 0, and the table still gets one
  // element.
  lsthd2(unit, 1, 1, "MMHEAD", one, n, errmes);
  if (vx::passup(errmes, name)) return;
  vx::TextArr heads;
  if (heads.allocate(std::max(n, 1), 40) != 0) {
    vxaerr(5014, errmes);
    peretm(name, errmes);
    return;
  }
  lsthd2(unit, 0, std::max(n, 1), "MMHEAD", heads, n, errmes);
  if (vx::passup(errmes, name)) return;
  // Stays 1 when the names differ; duphd makes it 0 when it finds duplicates.
  int32_t nodup = 1;
  duphd(0, n, heads, nodup, errmes);
  if (vx::passup(errmes, name)) return;
  if (!nodup) {
    vx::ftext st(70);
    // Names the file after the list of duplicates. It reports into its own status text, which is
    // copied to errmes only if it holds an error.
    vxiefn(0, unit, "Headers above are on file", st);
    if (vx::isE(st)) {
      errmes.set(st);
      peret(name);
      return;
    }
    vx::ftext policy(1), occurred(1, "y");
    vxdphs("o", policy, occurred, unit, errmes);
    // The policy's answer is read from the kind of message: an "E" closes the file here by policy
    // letter, "d" deleting and any other keeping it.
    if (vx::isE(errmes)) {
      const bool del = vx::same(policy, "d");
      vx::ftext said(70);
      // A new file that takes its name only at the normal end of the run
      // is not written after an error, whatever the policy: it is not said
      // to be kept (the end of the run names it among the files not
      // written).
      std::string given;
      const bool staged = vxfiles::name_of(unit, given) && vxfiles::staged(given);
      if (del)
        vxto("This new Header Array file deleted because of the above errors.", said);
      else if (!staged)
        vxto("This new Header Array file kept despite the above errors.", said);
      clseq(unit, del ? "delete" : "keep", errmes);
      peret(name);
      return;
    }
  }
  clseq(unit, status, errmes);
  if (vx::passup(errmes, name)) return;
  // The mark belongs to the unit number, so it is cleared after the close; otherwise the next file
  // opened on this unit would inherit it.
  vxbas1::setvxishafile(unit, 0, errmes);
  vx::passup(errmes, name);
}
