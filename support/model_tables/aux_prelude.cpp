/*
 * Reads the counts at the start of the Auxiliary Statement file and checks that this file, the
 * Auxiliary Table file and the program belong together. zgraxs must come first: it fills the
 * axsprelude that zgcaxc compares with the extents of headers in the Table file and that
 * keep_prelude_counts copies into the modules. zgcaxd compares the creation stamps, and zgcgrn the
 * release and the compiler. Failures travel in ERRMES, which is tested after the calls that can
 * set it, so that the first error ends the routine and is not overwritten.
 */
#include "model_tables/aux_prelude.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "header_arrays/header_search.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "model_tables/aux_open.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "run_frame/binary_fields.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/outside_input.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {

// Reads the next record whole; an end of file, a read error or a record
// too short for what is wanted fails here.
bool next(int32_t unit, std::string& rec, std::size_t need, fstr errmes) {
  int32_t status = vxfiles::read_record(unit, rec);
  // Only a record shorter than NEED is turned into an error; a longer one is accepted. After true
  // the caller can take NEED bytes without a further test.
  if (status == 0 && rec.size() < need) status = vxfiles::ios_record_short;
  if (status == 0) return true;
  if (status == vxfiles::ios_eof)
    vxeofe(unit, errmes);
  else
    vxrerr(unit, status, errmes);
  peretm("ZGRAXS", errmes);
  return false;
}

// Reads one record of N four-byte integers behind 4 bytes that are skipped; for N = 3 the record
// must hold at least 4 + 12 = 16 bytes. After true V has exactly N elements. After false V is as
// it was and the error has been reported, so the caller just returns.
bool ints(int32_t unit, std::vector<int32_t>& v, std::size_t n, fstr errmes) {
  std::string rec;
  if (!next(unit, rec, 4 + 4 * n, errmes)) return false;
  vx::recreader rd(rec);
  rd.text(4);
  v.resize(n);
  for (std::size_t k = 0; k < n; ++k) v[k] = rd.i32();
  return true;
}

// Reports a Statement file of another version and ends with the error. If writing one of the lines
// fails, it returns at once, so that failure stays in ERRMES and the closing message does not
// replace it.
void prelude_incompatible(int32_t unit, int32_t rqvno, int32_t version, fstr errmes) {
  vxto2i(" [RQVNO=%i but version number", " on AXS/KXS file is %i.]\\x", rqvno, version, errmes);
  if (vx::passup(errmes, "ZGRAXS")) return;
  vxto1("\\n \\%\\% This AXS/KXS file must have been written by %s.", "a different version of ZEPLA", 0, errmes);
  if (vx::passup(errmes, "ZGRAXS")) return;
  vxto1("\\n   It is not compatible with the program you are %s.", "running", 0, errmes);
  if (vx::passup(errmes, "ZGRAXS")) return;
  vxto("\\n You need to rerun the current version of ZEPLA first.", errmes);
  if (vx::passup(errmes, "ZGRAXS")) return;
  vxtun(unit);
  vx::fail(errmes, "E-Incompatible Auxiliary files", "ZGRAXS");
}

// The files of a stamp that does not match: the Auxiliary Statement file
// (when its unit is known) and the Auxiliary Table file.
void named(int32_t axsunit, int32_t axtunit) {
  if (axsunit != 0) vxtun(axsunit);
  vxtun(axtunit);
}

// Positions UNIT at MARKER so that the next record read is the first one behind it. posfil has no
// found flag, unlike psfils, so ERRMES is the only sign that it failed.
bool after(int32_t unit, std::string_view marker, fstr errmes) {
  vx::ftext lead(4);
  posfil(unit, marker, lead, errmes);
  return !vx::passup(errmes, "ZGRAXS");
}

}  // namespace

// Each read takes the next record, so the calls must keep the order and the lengths in which the
// records stand behind their markers. The version is compared first, before any record is taken
// for counts. On an error P can be filled in part and must not be used.
void zgraxs(int32_t unit, int32_t rqvno, axsprelude& p, int32_t& cpflag, fstr errmes) {
  constexpr std::string_view name = "ZGRAXS";
  vx::ftext lead(4);
  int32_t found = 0;
  psfils(unit, "XSVN", lead, found, errmes);
  if (vx::passup(errmes, name)) return;
  // Without a marker no version was read: the report shows 0.
  if (!found) return prelude_incompatible(unit, rqvno, 0, errmes);
  std::vector<int32_t> v;
  if (!ints(unit, v, 1, errmes)) return;
  if (v[0] != rqvno) return prelude_incompatible(unit, rqvno, v[0], errmes);

  if (!after(unit, "BENF", errmes)) return;
  if (!ints(unit, v, 4, errmes)) return;
  p.numcvc = v[0], p.dcvcsn = v[1], p.numbvc = v[2], p.dbvcsn = v[3];
  if (!ints(unit, v, 3, errmes)) return;
  p.numig = v[0], p.dcsrigm = v[1], p.dcsmvc = v[2];
  if (!ints(unit, v, 1, errmes)) return;
  p.numin = v[0];
  if (!ints(unit, v, 1, errmes)) return;
  p.numfm = v[0];
  if (!ints(unit, v, 2, errmes)) return;
  p.topeqoccinfo = v[0], p.topvcoccinfo = v[1];

  if (!after(unit, "KXEN", errmes)) return;
  if (!ints(unit, v, 8, errmes)) return;
  for (std::size_t k = 0; k < 8; ++k) p.mxkx[k] = v[k];

  if (!after(unit, "BPNF", errmes)) return;
  if (!ints(unit, v, 17, errmes)) return;
  // Any value other than 0 becomes 1, so a stored -1 also counts as set. The flags therefore need
  // no place in the test for negative values below.
  for (std::size_t k = 0; k < 17; ++k) p.pflag[k] = v[k] != 0 ? 1 : 0;
  if (!ints(unit, v, 15, errmes)) return;
  // The order of these pointers is the order of the integers in the record: the first integer goes
  // to NUMCS, the fifteenth to NUMCP. Moving one entry would fill the wrong counts without an
  // error.
  int32_t* c13[15] = {&p.numcs,   &p.numvc,  &p.numeq,  &p.numfl,  &p.numst,     &p.numss, &p.numrd, &p.numwr,
                      &p.ncount9, &p.nvcstn, &p.neqstn, &p.ncsstn, &p.numassert, &p.numtr, &p.numcp};
  for (std::size_t k = 0; k < 15; ++k) *c13[k] = v[k];
  // CPFLAG is only ever cleared here; with a NUMCP other than 0 it keeps the value the caller
  // passed.
  if (p.numcp == 0) cpflag = 0;
  if (!ints(unit, v, 5, errmes)) return;
  p.neqfile = v[0], p.ndisplays = v[1], p.nwrites = v[2], p.neqcond = v[3], p.ncount5 = v[4];
  std::string rec;
  if (!next(unit, rec, 4 + 512, errmes)) return;
  // next has made sure of 516 bytes, so this takes all 512 characters of the name, trailing blanks
  // included.
  p.infofile = std::string_view(rec).substr(4, 512);
  if (!next(unit, rec, 4 + 40, errmes)) return;
  p.axsstamp = std::string_view(rec).substr(4, 40);

  // Every count is later a size or an index: none may be negative.
  const int32_t all[] = {p.numcvc,  p.dcvcsn,  p.numbvc,       p.dbvcsn,       p.numig, p.dcsrigm, p.dcsmvc,
                         p.numin,   p.numfm,   p.topeqoccinfo, p.topvcoccinfo, p.numcs, p.numvc,   p.numeq,
                         p.numfl,   p.numst,   p.numss,        p.numrd,        p.numwr, p.ncount9, p.nvcstn,
                         p.neqstn,  p.ncsstn,  p.numassert,    p.numtr,        p.numcp, p.neqfile, p.ndisplays,
                         p.nwrites, p.neqcond, p.ncount5};
  for (int32_t c : all)
    if (c < 0) {
      // The count as text: the integer form refuses the most negative one.
      vxto1("\\n \\%\\% A count of %t in the prelude of the AXS/KXS file.", std::to_string(c), 0, errmes);
      if (vx::passup(errmes, name)) return;
      return vx::damaged_file(unit, "the prelude", errmes, "E-Incompatible Auxiliary files", name);
    }
}

// Takes the counts in the order of the table and stops at the first that disagrees, so one report
// covers one count. P must come from a zgraxs that ended without an error, because the comparison
// below relies on counts that are not negative.
void zgcaxc(int32_t axsunit, int32_t axtunit, const axsprelude& p, fstr errmes) {
  constexpr std::string_view name = "ZGCAXC";
  // The count, the header of its table and the extent there that it gives
  // (less ADD).
  const struct {
    std::string_view count;
    int32_t value;
    std::string_view header;
    int32_t extent, add;
  } counts[] = {
      {"NUMIG", p.numig, "IGTP", 1, 0},   {"DCSRIGM", p.dcsrigm, "CSRI", 1, 0}, {"NUMFM", p.numfm, "FMHR", 1, 0},
      {"NUMIN", p.numin, "INNM", 1, 0},   {"NUMCS", p.numcs, "CSNM", 1, 0},     {"NCSSTN", p.ncsstn, "CSTN", 1, 0},
      {"NUMST", p.numst, "STNM", 1, 0},   {"NUMSS", p.numss, "SSLS", 1, 0},     {"NUMFL", p.numfl, "FLUS", 1, 1},
      {"NUMRD", p.numrd, "RDFN", 1, 0},   {"NUMTR", p.numtr, "TRF1", 1, 0},     {"NUMWR", p.numwr, "WRFN", 1, 0},
      {"DCSMVC", p.dcsmvc, "CSMV", 1, 0}, {"NUMCP", p.numcp, "CPIN", 2, 0},
  };
  for (const auto& c : counts) {
    int64_t held = 0;
    bool found = false;
    if (!vx::aux_header_holds(axtunit, c.header, c.extent, held, found, name, errmes)) return;
    // FLUS is one longer than its count: with NUMFL 5 its first extent must be 6. A missing header
    // gives 0 here, which agrees with a count of 0 when ADD is 0. For FLUS it gives -1, which no
    // count from zgraxs can equal, so that header must be there even when NUMFL is 0.
    held -= c.add;
    if (held == c.value) continue;
    // The figure reported for the header has ADD already taken off, so a FLUS of extent 6 is shown
    // as holding 5 and can be compared directly with the count.
    const std::string rest =
        std::to_string(c.value) +
        (found ? ", but header '" + std::string(c.header) + "' of the AXT file holds " + std::to_string(held) + "."
               : ", but the AXT file has no header '" + std::string(c.header) + "'.");
    vxto2("\\n \\%\\% The count %t in the prelude of the AXS file is", " %t", c.count, rest, 0, 0, errmes);
    if (vx::passup(errmes, name)) return;
    static_cast<void>(axsunit);
    return vx::aux_prelude_disagrees(c.header, errmes, "E-Incompatible Auxiliary files", name);
  }
}

// True means that the question could be answered, not that the header exists; FOUND tells that,
// and HELD is 0 without it. False means that the search or the read failed, with the error in
// ERRMES. The search has to come first, because it decides whether there is a header to read.
bool vx::aux_header_holds(int32_t axtunit, std::string_view header, int32_t extent, int64_t& held, bool& found,
                          std::string_view name, fstr errmes) {
  int32_t there = 0;
  ps4bfs(axtunit, header, there, errmes);
  if (vx::passup(errmes, name)) return false;
  found = there != 0;
  held = 0;
  if (!found) return true;
  vx::ftext dtype(2), storage(4), longname(1024);
  int32_t ndim = 0, v2 = 0;
  std::array<int32_t, 7> dims{};
  vxbas1::haextrainfo extra;
  rdr2hav2(axtunit, dtype, storage, 7, ndim, dims, longname, header, 0, 0, v2, extra, errmes);
  if (vx::passup(errmes, name)) return false;
  // An extent beyond the header's dimensions counts as 1: a header of one dimension with 8
  // elements holds 8 for EXTENT 1 and 1 for EXTENT 2. EXTENT starts at 1; a 0 would index before
  // the array.
  held = extent <= ndim ? dims[static_cast<std::size_t>(extent - 1)] : 1;
  return true;
}

// Compares VALUE, a count kept in header IN, with the extent of HEADER, the table it counts. On a
// disagreement the damage is reported against IN, where the count stands. False covers both a
// failed read and a disagreement, and in either case the error is already in ERRMES.
bool vx::aux_count_held(int32_t axtunit, std::string_view count, std::string_view in, int32_t value,
                        std::string_view header, int32_t extent, std::string_view name, fstr errmes) {
  int64_t held = 0;
  bool found = false;
  if (!vx::aux_header_holds(axtunit, header, extent, held, found, name, errmes)) return false;
  // A missing header leaves HELD at 0, so a count of 0 agrees with a table that was not written.
  if (held == value) return true;
  const std::string what = "The count " + std::string(count) + " of the AXT file is " + std::to_string(value) + ",";
  const std::string rest = found ? "but header '" + std::string(header) + "' holds " + std::to_string(held) + "."
                                 : "but the file has no header '" + std::string(header) + "'.";
  vxto2("\\n \\%\\% %t", "\\n  %t", what, rest, 0, 0, errmes);
  if (vx::passup(errmes, name)) return false;
  vx::damaged_file(axtunit, "header '" + std::string(in) + "'", errmes, "E-Incompatible Auxiliary files", name);
  return false;
}

// For "zg" three things are checked in turn: the two files against each other, the program against
// the files, and the kind of code in header 90CD. Other callers get only the first, and PGSTAMP is
// not looked at for them.
void zgcaxd(std::string_view caller, int32_t axsunit, std::string_view axsstamp, fstr axtstamp, int32_t axtunit,
            std::string_view pgstamp, fstr errmes) {
  constexpr std::string_view name = "ZGCAXD";
  const bool zg = caller == "zg";
  if (zg) {
    vxto1("[This ZG-program was created by ZEPLA %t.]", pgstamp, 0, errmes);
    if (vx::passup(errmes, name)) return;
  }
  vx::TextArr st(1, 40);
  vx::ftext ln(70);
  getcvc(axtunit, "DTXT", st, 1, 1, 1, 40, ln, errmes);
  if (vx::passup(errmes, name)) return;
  // Handed back before the comparison, so the caller has the Table file's stamp even when the
  // check fails.
  axtstamp.set(st(1));
  // All three are brought to 40 characters, so stamps that differ only in trailing blanks are
  // equal.
  const vx::ftext a(40, axsstamp), t(40, st(1)), g(40, pgstamp);
  if (std::string_view(a) != std::string_view(t)) {
    vxto("\\n \\%\\% Auxiliary files were created at different times.", errmes);
    if (vx::passup(errmes, name)) return;
    if (zg || caller == "kx") {
      vxto2(zg ? "\\n AXS file was created %t while" : "\\n KXS file was created %t while",
            zg ? "\\n AXT was created %t." : "\\n KXT was created %t.", a, t, 0, 0, errmes);
      if (vx::passup(errmes, name)) return;
    }
    named(axsunit, axtunit);
    vx::fail(errmes, "E-AX date problem", name);
    return;
  }
  if (!zg) return;
  // The two file stamps are known to be equal at this point, so comparing the program with one of
  // them covers both, and the message can give a single time for the AXS and AXT files.
  if (std::string_view(g) != std::string_view(a)) {
    vxto2("\\n \\%\\% Program and Auxiliary files were created at different times.\\n Program was created %t ",
          "while\\n AXS,AXT files were created %t.", g, a, 0, 0, errmes);
    if (vx::passup(errmes, name)) return;
    named(axsunit, axtunit);
    vx::fail(errmes, "E-PG date problem", name);
    return;
  }
  // Keeps the echo off for the read of 90CD until the function returns, on whichever path that is.
  const vx::ha_echo_off quiet(errmes);
  vx::TextArr cd(1, 1);
  getcvc(axtunit, "90CD", cd, 1, 1, 1, 1, ln, errmes);
  if (vx::passup(errmes, name)) return;
  const vx::TextArr& cdr = cd;
  // Only a small "y" passes. A small "n" has its own explanation, and any other character, a
  // capital or a blank included, is reported as damage of the header.
  if (cdr(1) == "y") return;
  if (cdr(1) == "n") {
    vxto("\\n \\%\\% This program was generated as code of the older kind,", errmes);
    vxto("\\n   but it has been linked with libraries of the current kind.", errmes);
    if (vx::passup(errmes, name)) return;
    vxtun(axtunit);
    vx::fail(errmes, "E-Older-kind program linked with current-kind libraries", name);
    return;
  }
  vx::damaged_file(axtunit, "header '90CD'", errmes, "E-Unexpected CH90CD", name);
}

void zgcgrn(int32_t axtunit, fstr errmes) {
  constexpr std::string_view name = "ZGCGRN";
  int32_t pr[2] = {0, 0};
  vx::ftext ln(70);
  getimc(axtunit, "XXPR", std::span<int32_t>(pr, 2), 2, 1, 2, 1, ln, errmes);
  if (vx::passup(errmes, name)) return;
  const int32_t mine = vxrun::st.vxruni(14);
  // Only the second integer of XXPR is compared, and it must be equal: a higher release is refused
  // just like a lower one.
  if (pr[1] != mine) {
    vxto1("\\n \\%\\% The ZEPLA which wrote this ZEPLA-generated %t", "program (the FOR file)", 0, errmes);
    vxto("\\n  was from a different VORANEX release than", errmes);
    vxto("   the VORANEX libraries used to make this executable", errmes);
    vxto("\\n    version (.EXE file) of the ZG-program.", errmes);
    vxto1("%t",
          "  [Zepla Release number=" + std::to_string(pr[1]) +
              ", ZG-program Library Release number=" + std::to_string(mine) + ".]",
          0, errmes);
    vxto("\\n Please run ZEPLA and then Compile and Link (QRV) again,", errmes);
    vxto1("\\n  ensuring that you use the same release of %t.\\n", "VORANEX for each of these steps", 0, errmes);
    if (vx::passup(errmes, name)) return;
    vxtun(axtunit);
    vx::fail(errmes, "E-ZEPLA and libraries from different VORANEX releases", name);
    return;
  }
  vx::TextArr cp(1, 6);
  getcvc(axtunit, "XXCP", cp, 1, 1, 1, 6, ln, errmes);
  if (vx::passup(errmes, name)) return;
  vx::ftext mycode(6);
  vxccmp(mycode, errmes);
  if (vx::passup(errmes, name)) return;
  const vx::TextArr& cpr = cp;
  // Reached only when the releases agree, so a program that differs in both is told about the
  // release first. Both codes are compared over their full 6 characters.
  if (cpr(1) != std::string_view(mycode)) {
    vxto2(
        "\\n \\%\\% The ZEPLA which wrote this ZEPLA-generated program (the FOR file)\\n  was built with the compiler "
        "of code %t",
        "\\n  while this program's EXE was built with the compiler of code %t.", cp(1), mycode, 0, 0, errmes);
    vxto("\\n Please run ZEPLA and then Compile and Link (QRV) again,", errmes);
    vxto1("\\n  ensuring that you use the same compiler %t.\\n", "for each of these steps", 0, errmes);
    if (vx::passup(errmes, name)) return;
    vxtun(axtunit);
    vx::fail(errmes, "E-ZEPLA and EXE built with different compilers", name);
  }
}

// Copies the counts as they are, without a test of its own. Call it only after zgraxs has returned
// with a blank ERRMES, or a partly filled prelude ends up in the modules.
void keep_prelude_counts(const axsprelude& p) {
  kxinc5::st.numig = p.numig;
  kxinc5::st.numst = p.numst;
  kxinc5::st.numss = p.numss;
  kxinc5::st.numwr = p.numwr;
  kxinc5::st.numtr = p.numtr;
  kxinc1::st.numcs = p.numcs;
  kxinc1::st.numrd = p.numrd;
  kxinc1::st.ncsstn = p.ncsstn;
}
