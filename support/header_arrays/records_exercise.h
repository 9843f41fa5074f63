// Reading a binary file with every reader of the records beyond plain
// arrays, whatever the file holds: the model-file records, text blocks,
// variable and pointer lists, set elements, chained and counted records,
// the header listing and the creation texts, the array readers that take
// their sizes from the caller, and the direct-access reads.  Errors are the
// readers' answers to bad data and are passed over; the point is that no
// input can crash a reader, hang it, or make it touch memory outside its
// arrays.  Used by the fuzz target of these readers and by the test that
// replays its findings.
//
// The input is one settings byte and the file:
//   bit 0      the unit carries the Header Array mark (else the file is
//              read as a "4b" model file, label record by label record);
//   bit 1      the write type is given to the readers (bit 2: "4b", else
//              "ha") instead of being read from the file;
//   bits 3-7   K: the capacities of the caller's arrays grow with K (sets
//              1 + K, elements and list entries 4 + 4K), direct-access
//              records are 4 + 4K bytes long, and the readers that take a
//              header name are tried on eight of the file's n headers from
//              the (K mod n)+1-th on, one group of readers each.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "header_arrays/block_records.h"
#include "header_arrays/chained_records.h"
#include "header_arrays/copy_close.h"
#include "header_arrays/counted_records.h"
#include "header_arrays/ha_read.h"
#include "header_arrays/header_listing.h"
#include "header_arrays/header_search.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/model_file_support.h"
#include "header_arrays/model_records.h"
#include "header_arrays/model_sets.h"
#include "header_arrays/real_arrays.h"
#include "header_arrays/real_data_records.h"
#include "header_arrays/text_blocks.h"
#include "header_arrays/variable_lists.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"

namespace ha {

struct records_settings {
  bool hafile = false;
  int32_t known = 0;
  std::string wtype = "  ";
  int32_t k = 0;
  int32_t sets() const { return 1 + k; }
  int32_t items() const { return 4 + 4 * k; }
  int32_t recl() const { return 4 + 4 * k; }
};

inline records_settings settings_of(uint8_t b) {
  records_settings s;
  s.hafile = (b & 1) != 0;
  s.known = (b & 2) ? 1 : 0;
  s.wtype = (b & 4) ? "4b" : "ha";
  s.k = b >> 3;
  return s;
}

namespace detail {

// Opens NAME on a new unit (0 when it cannot be opened).
inline int32_t open_unit(const std::string& name, const vxfiles::open_options& how) {
  vx::ftext e(70);
  int32_t u = 0;
  vxunit("new", u, e);
  if (u == 0) return 0;
  if (vxfiles::open(u, name, how) != 0) {
    vxunit("end", u, e);
    return 0;
  }
  return u;
}

inline vxfiles::open_options opts(char status, char access, char form, int32_t recl, bool read_only) {
  vxfiles::open_options o;
  o.status = status;
  o.access = access;
  o.form = form;
  o.recl = recl;
  o.read_only = read_only;
  return o;
}

inline void drop(int32_t& unit, bool del) {
  if (unit == 0) return;
  vxfiles::close(unit, del);
  vx::ftext e(70);
  vxunit("end", unit, e);
  unit = 0;
}

// The most items a writer puts in one record (4 to 10).
inline int32_t maxrec(const records_settings& st) { return 8 + st.k % 7; }

// The whole-file readers of a model file, and the writers of what they read
// (to OUT).
inline void model_file(int32_t unit, int32_t out, const records_settings& st, std::vector<int32_t>& ncomp,
                       int32_t& nv) {
  vx::ftext e(70), wt(2), mname(12), ident(60), tmdate(40), longname(70);
  const int32_t sets = st.sets(), items = st.items();
  vxflwt("rd", unit, wt, e);
  // A write type that the file does not give is the reader's answer; the
  // writers below take only one they know.
  if (vx::isE(e)) wt = "4b";
  int32_t nb = 0;
  e.fill();
  vxflnb("rd", unit, nb, e);
  int32_t version = 0;
  e.fill();
  rmodel(unit, st.known, st.wtype, mname, version, ident, e);
  int32_t found = 0;
  e.fill();
  rdtmdt(unit, "unformatted", "DTXT", found, tmdate, longname, e);

  // Set elements, with the sizes the settings give.
  std::vector<int32_t> stsz(static_cast<std::size_t>(sets)), elad(static_cast<std::size_t>(sets));
  for (int32_t s = 0; s < sets; ++s) stsz[static_cast<std::size_t>(s)] = s % 3;
  vx::TextArr stelst(sets, 1), stel(items, 12);
  int32_t numst = sets, eladfound = 0, eltread = 0, nstel = 0;
  e.fill();
  rdste2(unit, st.known, st.wtype, sets, "MMNST", numst, stsz, elad, eladfound, eltread, stelst, items, "MMEL", stel,
         nstel, e);

  // Variables and the pointer lists of old Equations and Solution files.
  vx::TextArr names(items, 15);
  ncomp.assign(static_cast<std::size_t>(items), 0);
  int32_t maxcomp = 0;
  e.fill();
  rdvars(unit, st.known, st.wtype, items, "MMVC", maxcomp, nv, names, ncomp, e);
  if (vx::isE(e)) {
    nv = std::min(3, items);
    for (int32_t v = 0; v < items; ++v) ncomp[static_cast<std::size_t>(v)] = v % 4 + 1;
  }
  int32_t nvar = 0, nvcar = 0, neqnm = 0, neqar = 0, nrow = 0, nnonz = 0, ncptr = 0, stnmflag = 0, numel = 0,
          elstflag = 0, vclbflag = 0, eqlbflag = 0, ssflag = 0, numss = 0, nssmp = 0;
  e.fill();
  rdneq(unit, st.known, st.wtype, nvar, nvcar, maxcomp, neqnm, neqar, nrow, nnonz, ncptr, stnmflag, numst, numel,
        elstflag, vclbflag, eqlbflag, ssflag, numss, nssmp, e);
  std::vector<int32_t> vncomp(static_cast<std::size_t>(items)), orexc(static_cast<std::size_t>(items)),
      orndc(static_cast<std::size_t>(items)), orexl(static_cast<std::size_t>(items)),
      orndl(static_cast<std::size_t>(items)), work(static_cast<std::size_t>(items));
  int32_t nv4 = 0, orext = 0, ornt = 0;
  e.fill();
  rden4(unit, mname, version, ident, items, "MMVC", nv4, names, vncomp, maxcomp, orexc, orndc, items, "MMLIST", orext,
        orexl, ornt, orndl, 1, e);
  int32_t nc = 0;
  e.fill();
  rdensl(unit, 1, nc, 0, items, work, mname, version, ident, names, vncomp, orexc, orndc, items, "MMLIST", orext, orexl,
         ornt, orndl, 0, e);
  e.fill();
  rdensl(unit, 0, nc, 0, items, work, mname, version, ident, names, vncomp, orexc, orndc, items, "MMLIST", orext, orexl,
         ornt, orndl, 1, e);

  // What was read, written again; with K odd the post-simulation sets (the
  // last set when K & 2) are left out.
  vx::TextArr post(sets, 1), hist(1, 60), stnm(sets, 12), stlb(sets, 80), sttp(sets, 1);
  post.fill('n');
  if (st.k & 2) post(sets).set("y");
  hist(1).set("read by the records target");
  const int32_t filter = st.k & 1;
  int32_t nsets = 0, len = 0;
  e.fill();
  getcvn(unit, "STNM", stnm, sets, 1, nsets, len, longname, e);
  const int32_t ns = std::clamp(numst, 0, sets);
  e.fill();
  wrsts(out, wt, sets, ns, stnm, stsz, stlb, filter, filter, sets, post, e);
  const std::vector<int32_t> none(1), ssmp(static_cast<std::size_t>(items));
  e.fill();
  wrssmp(out, wt, 1, 0, none, none, none, none, sets, ns, sttp, stsz, items, 0, ssmp, filter, filter, sets, post, 1,
         vx::TextArr(1, 1), e);
  e.fill();
  vxflwt("wr", out, wt, e);
  e.fill();
  vxflnb("wr", out, nb, e);
  e.fill();
  wmodel(out, wt, mname, version, ident, e);
  e.fill();
  wrcref(out, "RECFUZZ", st.hafile ? "header" : "unformatted", e);
  e.fill();
  wrtmdt(out, "unformatted", tmdate, "DTXT", longname, e);
  e.fill();
  wrstel(out, wt, sets, ns, stsz, stelst, items, stel, filter, filter, sets, post, eladfound, elad, e);
  e.fill();
  wrvars(out, wt, "c", items, std::min(nv, items), names, ncomp, e);
  // (A pointer list is written for at least one variable, as the program
  // writes it.)
  e.fill();
  if (nv4 >= 1)
    wrptr(out, "OREX", wt, "Exogenous components", std::min(nv4, items), items, orexc, std::min(orext, items), items,
          orexl, e);
  e.fill();
  wrhist(out, 1, hist, 1, e);
  // The argument counts and letters of the variables read (as condensed ones).
  const int32_t nvs = std::clamp(nv, 0, items);
  std::vector<int32_t> narg(static_cast<std::size_t>(items)), args(static_cast<std::size_t>(items));
  for (int32_t v = 0; v < nvs; ++v) narg[static_cast<std::size_t>(v)] = v < items / 2 ? 1 : 0;
  vx::TextArr labels(items, 80), letters(items, 1);
  letters.fill('c');
  e.fill();
  wrvcal(out, wt, "c", nvs, narg, items, args, labels, e);
  e.fill();
  wrvcst(out, wt, nvs, letters, e);

  // Creation information, and the header listing.
  e.fill();
  rcrepw(unit, st.hafile ? "header" : "unformatted", 1, 0, e);
  vx::TextArr heads(items, 40);
  int32_t nhead = 0, nodup = 0;
  e.fill();
  lsthd2(unit, 1, items, "MMHEAD", heads, nhead, e);
  // The list is read into room for the headers counted, as its callers do.
  e.fill();
  if (nhead <= items) lsthd2(unit, 0, items, "MMHEAD", heads, nhead, e);
  if (!vx::isE(e)) {
    e.fill();
    duphd(0, nhead, heads, nodup, e);
  }
}

// The readers that take a header (or label) name, for one header: GROUP 0
// the searches and descriptions, 1 the array readers with the caller's own
// sizes, 2 pointer lists, time texts and text blocks, 3 counted records
// after the label record.
inline void one_header(int32_t unit, const std::string& h, int32_t group, const records_settings& st,
                       const std::vector<int32_t>& ncomp, int32_t nv, int32_t text, int32_t out, int32_t direct) {
  vx::ftext e(70), longname(70), dtype(2), storage(4);
  const int32_t items = st.items();
  const std::string h4 = vx::padded(h, 4).substr(0, 4);
  int32_t found = 0, d1 = 0, d2 = 0, size = 0, total = 0;
  switch (group) {
    case 0: {
      fndarr(unit, h, dtype, d1, d2, longname, found, e);
      e.fill();
      ps4bfsbs(unit, h, found, e);
      int32_t count = 0;
      e.fill();
      ps4bfs(unit, h, found, e);
      if (found && !vx::isE(e)) hahmd0(unit, count, e);
      e.fill();
      ps4bfs(unit, h, found, e);
      if (found && !vx::isE(e)) {
        int32_t ndim = 0;
        std::vector<int32_t> dims(7);
        rdr2ha(unit, dtype, storage, 7, ndim, dims, longname, e);
      }
      int32_t nitems = 0;
      e.fill();
      hahmd1(unit, h, nitems, e);
      e.fill();
      rhmdv2(unit, st.wtype, h, 0, found, size, e);
      e.fill();
      rhmd1h(unit, h, size, e);
      return;
    }
    case 1: {
      // The file's sizes when they are small, else the settings'.
      fndarr(unit, h, dtype, d1, d2, longname, found, e);
      const int32_t r = d1 >= 1 && d1 <= items ? d1 : items, c = d2 >= 1 && d2 <= items ? d2 : 1;
      std::vector<int32_t> ia(static_cast<std::size_t>(r * c));
      e.fill();
      getimc(unit, h4, ia, r, c, r, c, longname, e);
      e.fill();
      inttot(static_cast<int32_t>(ia.size()), static_cast<int32_t>(ia.size()), ia, total, e);
      std::vector<float> ra(static_cast<std::size_t>(r * c)), work(static_cast<std::size_t>(r * c) + 2);
      // Each matrix read is written again to OUT as block records.
      const int32_t m = 9 + maxrec(st);
      if (!vx::isE(e)) xw2i2b(out, r, c, ia, 1, 1, r, c, m, "    ", e);
      e.fill();
      getrmc(unit, h4, ra, r, c, r, c, longname, e);
      if (!vx::isE(e)) xw1r2b(out, r * c, ra, 1, r, c, m, "    ", e);
      const dims7 d = seven({r, c}), s = seven({});
      e.fill();
      fgtr7c(unit, h4, ra, d, s, d, 1, longname, static_cast<int32_t>(work.size()), work, 2, e);
      dims7 ext;
      e.fill();
      gtrvad(unit, h, work, static_cast<int32_t>(work.size()), 0, 2, ext, 2, longname, 1, e);
      vx::TextArr strings(items, 60);
      int32_t n = 0, l = 0;
      e.fill();
      getcvn(unit, h, strings, items, 1, n, l, longname, e);
      return;
    }
    case 2: {
      std::vector<int32_t> counts(std::max<std::size_t>(ncomp.size(), 1)), list(static_cast<std::size_t>(items));
      rptrd(unit, h4, st.known, st.wtype, std::min<int32_t>(nv, static_cast<int32_t>(ncomp.size())), ncomp, counts,
            total, items, "MMLIST", list, e);
      e.fill();
      vx::ftext tmdate(40);
      rdtmdt(unit, "unformatted", h4, found, tmdate, longname, e);
      // A text block under this name, to every target.
      int32_t nlines = 0;
      const std::string from = st.hafile ? "ha" : "4b";
      e.fill();
      vxdt4b(from + "tot", text, unit, 0, h4, found, nlines, e);
      e.fill();
      vxdt4b(from + "tod", direct, unit, st.recl(), h4, found, nlines, e);
      if (!st.hafile) {
        e.fill();
        vxdt4b("4bto4b", unit, out, 0, h4, found, nlines, e);
      }
      return;
    }
    default: {
      vx::ftext filpb(4);
      const auto at_label = [&]() {
        e.fill();
        ps4bfs(unit, h4, found, e);
        return found && !vx::isE(e);
      };
      std::vector<float> rv(static_cast<std::size_t>(items));
      std::vector<int32_t> iv(static_cast<std::size_t>(items));
      vx::TextArr cv(items, 12);
      // Each run read is written again to OUT.
      const auto again = [&](auto write) {
        if (vx::isE(e)) return;
        e.fill();
        write(std::clamp(total, 0, items));
      };
      const int32_t m = maxrec(st);
      if (at_label()) r1r1bd(unit, items, "MMR", rv, 1, total, "    ", filpb, e);
      again([&](int32_t n) { wr1r1b(out, items, rv, 1, n, m, "    ", e); });
      if (at_label()) r1i1bd(unit, items, "MMI", iv, 1, total, "    ", filpb, e);
      again([&](int32_t n) { wr1i1b(out, items, iv, 1, n, m, "    ", e); });
      if (at_label()) r1c1bd(unit, items, "MMC", cv, 1, total, "    ", filpb, e);
      again([&](int32_t n) { wr1c1b(out, items, cv, 1, n, 4 + 12 * (m - 4), "    ", e); });
      if (at_label()) rd1i1b(unit, items, iv, 1, total, "    ", filpb, e);
      if (at_label()) rd1c1b(unit, items, cv, 1, total, "    ", filpb, e);
      if (at_label()) {
        total = 1;
        rd1irb(unit, items, iv, rv, 1, total, e);
        again([&](int32_t n) { wr1irb(out, items, iv, rv, 1, n, e); });
      }
      if (at_label()) xmrcbd(unit, items, "MMC", cv, 1, 8, total, "    ", filpb, e);
      again([&](int32_t n) { xmpwcb(out, items, cv, 1, n, 8, 4 + 8 * (m - 4), "    ", e); });
      if (at_label()) skarb(unit, 2, "    ", filpb, e);
      if (at_label()) rhmd1v2(unit, 1, 1, size, e);
      if (at_label()) rhmd1(unit, 1, size, e);
      return;
    }
  }
}

// Chained records from the top of the file, as a work file holds them.
inline void chained(int32_t unit, int32_t out, const records_settings& st) {
  vx::ftext e(70);
  const int32_t items = st.items();
  std::vector<float> rv(static_cast<std::size_t>(items));
  std::vector<int32_t> iv(static_cast<std::size_t>(items));
  vx::TextArr cv(items, 12);
  int32_t total = 0;
  // Each array read is written again to OUT.  The reals are read from the
  // top, the integers after one array, the strings after two (as a work file
  // of one array of each kind holds them).
  const int32_t m = maxrec(st);
  vxrew(unit, e);
  for (int k = 0; k < 4 && !vx::isE(e); ++k) {
    rd1r1(unit, items, rv, 1, total, e);
    if (!vx::isE(e)) wr1r1(out, items, rv, 1, std::clamp(total, 0, items), m, e);
  }
  e.fill();
  vxrew(unit, e);
  skar(unit, 1, e);
  for (int k = 0; k < 4 && !vx::isE(e); ++k) {
    rd1i1(unit, items, iv, 1, total, e);
    if (!vx::isE(e)) wr1i1(out, items, iv, 1, std::clamp(total, 0, items), m, e);
  }
  e.fill();
  vxrew(unit, e);
  skar(unit, 2, e);
  for (int k = 0; k < 4 && !vx::isE(e); ++k) {
    rd1c1(unit, items, cv, 1, total, e);
    if (!vx::isE(e)) wr1c1(out, items, cv, 1, std::clamp(total, 0, items), 3 + 12 * (m - 3), e);
  }
  e.fill();
  vxrew(unit, e);
  skar(unit, 3, e);
  e.fill();
  vxrew(unit, e);
}

}  // namespace detail

// Writes BYTES (the settings byte and the file) to IN_PATH and reads the
// file with every reader; OUT_PATH (binary), TEXT_PATH and DIRECT_PATH
// receive what the readers copy.  Every file is removed afterwards.
inline void read_records(std::string_view bytes, const std::string& in_path, const std::string& out_path,
                         const std::string& text_path, const std::string& direct_path) {
  if (bytes.empty()) return;
  const records_settings st = settings_of(static_cast<uint8_t>(bytes[0]));
  bytes.remove_prefix(1);
  if (std::FILE* f = std::fopen(in_path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  } else {
    return;
  }
  std::error_code ec;
  for (const std::string* p : {&out_path, &text_path, &direct_path}) std::filesystem::remove(*p, ec);
  vx::ftext e(70);
  using detail::open_unit, detail::opts;
  int32_t in = open_unit(in_path, opts('o', 's', 'u', 0, true));
  int32_t out = open_unit(out_path, opts('n', 's', 'u', 0, false));
  int32_t text = open_unit(text_path, opts('n', 's', 'f', 0, false));
  int32_t direct = open_unit(direct_path, opts('n', 'd', 'f', st.recl(), false));
  if (in != 0 && out != 0 && text != 0 && direct != 0) {
    if (st.hafile) vxbas1::setvxishafile(in, 1, e);
    std::vector<int32_t> ncomp;
    int32_t nv = 0;
    if (st.hafile) vxbas1::setvxishafile(out, 1, e);
    detail::model_file(in, out, st, ncomp, nv);

    // The headers (or label records) of the file, at most 32.
    std::vector<std::string> headers;
    e.fill();
    vxrew(in, e);
    vx::ftext header(40);
    for (int k = 0; k < 32; ++k) {
      int32_t found = 0, count = 0, eof = 0;
      e.fill();
      getnextheaderon4bfile(in, 1, found, header, count, eof, e);
      if (eof || vx::isE(e)) break;
      if (std::find(headers.begin(), headers.end(), header.str()) == headers.end()) headers.push_back(header.str());
    }
    // Each reader searches the file: eight headers, from the (K mod n)+1-th
    // on, each with one group of readers in turn, are enough for one input.
    for (std::size_t k = 0; k < std::min<std::size_t>(headers.size(), 8); ++k)
      detail::one_header(in, headers[(static_cast<std::size_t>(st.k) + k) % headers.size()],
                         static_cast<int32_t>(k % 4), st, ncomp, nv, text, out, direct);
    detail::chained(in, out, st);
  }
  detail::drop(direct, true);
  detail::drop(text, true);
  detail::drop(out, true);
  detail::drop(in, false);

  // The same bytes as a text file and as a direct-access file: the sources
  // of text blocks, and the real values of direct-access records.
  int32_t nlines = 0, found = 0;
  out = open_unit(out_path, opts('n', 's', 'u', 0, false));
  text = open_unit(in_path, opts('o', 's', 'f', 0, true));
  if (out != 0 && text != 0) {
    vxdt4b(st.hafile ? "ttoha" : "tto4b", text, out, 0, "CMDF", found, nlines, e);
  }
  detail::drop(text, false);
  direct = open_unit(in_path, opts('o', 'd', 'f', st.recl(), true));
  if (out != 0 && direct != 0) {
    nlines = std::min(st.items(), static_cast<int32_t>(bytes.size()) / st.recl());
    e.fill();
    vxdt4b(st.hafile ? "dtoha" : "dto4b", direct, out, st.recl(), "STFL", found, nlines, e);
  }
  detail::drop(direct, false);
  direct = open_unit(in_path, opts('o', 'd', 'u', st.recl(), true));
  if (direct != 0) {
    const int32_t n = st.items();
    const dims7 d = seven({n, n}), s = seven({});
    dims7 f;
    std::vector<float> target(static_cast<std::size_t>(n * n));
    e.fill();
    rd7rm(direct, "dir", "", 1, d, target, s, f, e);
    std::string rec;
    for (int32_t r = 1; r <= 8; ++r) vxfiles::read_direct(direct, r, rec);
  }
  detail::drop(direct, false);
  detail::drop(out, true);
  std::filesystem::remove(in_path, ec);
}

}  // namespace ha
