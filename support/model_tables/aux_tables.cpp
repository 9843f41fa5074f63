/*
 * Fills the model tables from the headers of the Auxiliary Table file, with the prelude's counts
 * as the lengths to read. Each header passes through the reader class, whose methods return false
 * once the error text is set; the loaders then return at once and leave the tables partly filled.
 * Numbers that later index a table or lay out a list are compared with the prelude's counts before
 * this code uses them. zgrxt1 loads the statement list and the tables hanging on it, zgrxt2 the
 * VC, EQ and CP tables, and zgrxtmf the mappings. zgrxtmf needs the statement list of zgrxt1, so
 * it must run after it. The first two write into family arrays that must already be taken, while
 * zgrxtmf takes its own.
 */
#include "model_tables/aux_tables.h"

#include <span>
#include <string>

#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "model_tables/aux_open.h"
#include "model_tables/aux_prelude.h"
#include "model_tables/family_alloc.h"
#include "model_tables/kxcomp.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/set_expressions.h"
#include "model_tables/zpzgcom1.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/outside_input.h"
#include "run_frame/strings.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"

using vx::fstr;

namespace {

// Reads one header into a family array, tracing under the routine's name.
class reader {
 public:
  reader(int32_t unit, std::string_view name, fstr errmes) : unit_(unit), name_(name), e_(errmes) {}

  // N strings of the array's element length.
  bool text(std::string_view hdr, vx::TextArr& a, int32_t n) {
    // The array's full size goes along with N because an array may be longer than its count, for
    // example one element for a count of 0.
    getcvc(unit_, hdr, a, static_cast<int32_t>(a.size()), 1, n, static_cast<int32_t>(a.elem_len()), ln_, e_);
    return !vx::passup(e_, name_);
  }
  // An N x 1 integer matrix into a vector.
  bool ints(std::string_view hdr, vx::Arr1<int32_t>& a, int32_t n) {
    getimc(unit_, hdr, std::span<int32_t>(a.data(), static_cast<std::size_t>(a.size())), static_cast<int32_t>(a.size()),
           1, n, 1, ln_, e_);
    return !vx::passup(e_, name_);
  }
  // An NROWS x NCOLS integer matrix into a 2-D array.
  bool ints2(std::string_view hdr, vx::Arr2<int32_t>& a, int32_t nrows, int32_t ncols) {
    // Both pairs of extents are passed: those the array was taken with, which fix where a column
    // starts, and those to be read.
    getimc(unit_, hdr, std::span<int32_t>(a.data(), static_cast<std::size_t>(a.size1() * a.size2())),
           static_cast<int32_t>(a.size1()), static_cast<int32_t>(a.size2()), nrows, ncols, ln_, e_);
    return !vx::passup(e_, name_);
  }
  // A single integer (a 1 x 1 matrix).
  bool one(std::string_view hdr, int32_t& v) {
    // Read into a local first, so V keeps its old value when the read fails.
    int32_t x[1] = {0};
    getimc(unit_, hdr, std::span<int32_t>(x, 1), 1, 1, 1, 1, ln_, e_);
    if (vx::passup(e_, name_)) return false;
    v = x[0];
    return true;
  }

  // A count from the file below 0: the files do not belong to this program.
  bool count(std::string_view hdr, int32_t k, int32_t v) {
    if (v >= 0) return true;
    // The count as text: the integer form refuses the most negative one.
    vxto2(std::string("\\n \\%\\% Auxiliary Table file header ").append(hdr).append(": entry %i"), " is the count %t.",
          std::to_string(v), " ", k, 0, e_);
    // When the message itself can't be written, its error stands and the report of the damaged
    // file is left out. The other checks below do the same.
    if (vx::passup(e_, name_)) return false;
    vx::damaged_file(unit_, "header '" + std::string(hdr) + "'", e_, "E-Incompatible Auxiliary files", name_);
    return false;
  }
  // Entry K of HDR, V, must lie in LO..HI: it indexes a table.
  bool index(std::string_view hdr, int32_t k, int32_t v, int32_t lo, int32_t hi) {
    // Both bounds are allowed values. Callers pass INT32_MIN as LO where zero and negative entries
    // are legal and only a positive one is an index.
    if (v >= lo && v <= hi) return true;
    vxto2i(std::string("\\n \\%\\% Auxiliary Table file header ").append(hdr).append(": entry %i"),
           " is %i, outside the table.", k, v, e_);
    if (vx::passup(e_, name_)) return false;
    vx::damaged_file(unit_, "header '" + std::string(hdr) + "'", e_,
                     std::string("E-Bad index in AXT header ").append(hdr), name_);
    return false;
  }
  // The entries 1..N of HDR are counts whose total must not pass ROOM: they
  // are laid one after another in a list of that length.
  bool counts_within(std::string_view hdr, const vx::Arr1<int32_t>& a, int32_t n, int64_t room) {
    // Summed in 64 bits because two large entries would already overflow 32. Negative entries are
    // refused one by one, so none can hide an excess by lowering the total. Entries 3, 0, 2 fit a
    // ROOM of 5 but not of 4; a total below ROOM is accepted.
    int64_t total = 0;
    for (int32_t k = 1; k <= n; ++k) {
      if (!count(hdr, k, a(k))) return false;
      total += a(k);
    }
    if (total <= room) return true;
    // The message takes 32-bit integers, so a larger total is shown as INT32_MAX.
    vxto2i(std::string("\\n \\%\\% Auxiliary Table file header ").append(hdr).append(": its entries add up to %i,"),
           " more than the list length %i.", static_cast<int32_t>(total > INT32_MAX ? INT32_MAX : total),
           static_cast<int32_t>(room), e_);
    if (vx::passup(e_, name_)) return false;
    vx::damaged_file(unit_, "header '" + std::string(hdr) + "'", e_,
                     std::string("E-Bad index in AXT header ").append(hdr), name_);
    return false;
  }
  // Every entry 1..N of HDR in LO..HI.
  bool all_within(std::string_view hdr, const vx::Arr1<int32_t>& a, int32_t n, int32_t lo, int32_t hi) {
    // Stops at the first entry out of range, so one message is given. With N of 0 nothing is
    // looked at and the answer is true.
    for (int32_t k = 1; k <= n; ++k)
      if (!index(hdr, k, a(k), lo, hi)) return false;
    return true;
  }

 private:
  int32_t unit_;
  // Only a view: the name must outlive the reader, which holds for the constants the loaders pass.
  std::string_view name_;
  // Refers to the caller's error text, so an error set during a read is there when the loader
  // returns.
  fstr e_;
  // Handed to every getcvc and getimc call as they require it; nothing here looks at what it holds
  // afterwards.
  vx::ftext ln_{70};
};

// Compares the whole element, blanks included: an element padded to "n " does not equal "n".
// Fields that may be padded are trimmed before they are compared, as FLTP is.
bool is(fstr a, std::string_view b) { return a.view() == b; }

// Starts of the argument-set lists: 1, then each start plus the previous
// count.
void starts(vx::Arr1<int32_t>& stnp, const vx::Arr1<int32_t>& nind, int32_t n) {
  // Counts 2, 0, 3 give starts 1, 3, 3: an empty list shares its start with the next one. The last
  // count is not used here. The counts must have passed counts_within first, or the starts could
  // point past the list.
  if (n < 1) return;
  stnp(1) = 1;
  for (int32_t k = 1; k <= n - 1; ++k) stnp(k + 1) = stnp(k) + nind(k);
}

}  // namespace

// The order of the reads matters. The statement list comes first because the reads further down
// take their coefficients from it; counts come before the lists they divide, and the files before
// the writes that are checked against them. NUCS stays 0 for a model without coefficients.
void zgrxt1(int32_t axtunit, std::string_view caller, const axsprelude& p, fstr axtstamp, int32_t& nucs, fstr errmes) {
  constexpr std::string_view name = "ZGRXT1";
  static_cast<void>(caller);
  const vx::ha_echo_off quiet(errmes);
  reader rd(axtunit, name, errmes);

  vx::TextArr st(1, 40);
  if (!rd.text("DTXT", st, 1)) return;
  // Handed over before anything else is read, so the caller has the stamp even when a later header
  // is refused.
  axtstamp.set(st(1));

  // Statement list.
  const int32_t numig = p.numig;
  if (!rd.text("IGTP", kxinc5::st.igtp, numig) || !rd.ints("IGLN", kxinc5::st.iglno, numig) ||
      !rd.ints("NCSR", kxinc5::st.ncsrig, numig))
    return;
  // Every statement of a kind that the prelude counts is one of that
  // count: a kind changed into another makes two counts disagree with the
  // list (and a run would skip the statement, or do nothing for a count of
  // 0).
  {
    // The kind "wr" stands here twice, so NUMWR and NWRITES must both equal the number of writes
    // listed, and therefore each other. With an empty statement list, all of these counts must be
    // 0.
    const struct {
      std::string_view kind, count;
      int32_t value;
      std::string_view what;
    } kinds[] = {{"fl", "NUMFL", p.numfl, "files"},
                 {"st", "NUMST", p.numst, "sets"},
                 {"ss", "NUMSS", p.numss, "subsets"},
                 {"rd", "NUMRD", p.numrd, "reads"},
                 {"wr", "NUMWR", p.numwr, "writes"},
                 {"wr", "NWRITES", p.nwrites, "writes"},
                 {"ds", "NDISPLAYS", p.ndisplays, "displays"},
                 {"tr", "NUMTR", p.numtr, "transfers"},
                 {"fm", "NUMFM", p.numfm, "formulas"}};
    for (const auto& c : kinds) {
      int32_t listed = 0;
      for (int32_t k = 1; k <= numig; ++k) listed += is(kxinc5::st.igtp(k), c.kind) ? 1 : 0;
      if (listed == c.value) continue;
      vxto2("\\n \\%\\% The count %t in the prelude of the AXS file is", " %t", c.count,
            std::to_string(c.value) + ", but header 'IGTP' of the AXT file lists " + std::to_string(listed) + " " +
                std::string(c.what) + ".",
            0, 0, errmes);
      // Returns on either path: with the file reported when the message was written, or with the
      // message's own error.
      if (!vx::passup(errmes, name)) vx::aux_prelude_disagrees("IGTP", errmes, "E-Incompatible Auxiliary files", name);
      return;
    }
  }
  // This limit is also what keeps the later walk for the reads inside CSRI, since that walk moves
  // on by these counts.
  if (!rd.counts_within("NCSR", kxinc5::st.ncsrig, numig, p.dcsrigm)) return;
  if (!rd.ints("CSRI", kxinc5::st.csrig, p.dcsrigm)) return;
  // Positive entries are coefficient numbers.
  if (!rd.all_within("CSRI", kxinc5::st.csrig, p.dcsrigm, INT32_MIN, p.numcs)) return;
  if (!rd.text("IGPS", kxinc5::st.igpostsim, numig) || !rd.ints("IGTN", kxinc5::st.igtbn, numig)) return;
  // A statement belongs to the part before the simulation ("n") or after
  // it ("y"); with another letter no pass would carry it out.
  for (int32_t k = 1; k <= numig; ++k)
    if (!is(kxinc5::st.igpostsim(k), "n") && !is(kxinc5::st.igpostsim(k), "y"))
      return vx::damaged_file(axtunit, "header 'IGPS'", errmes, "E-Unexpected IGPOSTSIM", name);
  // The object number of a formula and of a write indexes their tables.
  for (int32_t k = 1; k <= numig; ++k) {
    // Numbers of "mf" statements are not checked here, because the number of mappings is not known
    // yet; zgrxtmf checks them after reading NOMF.
    if (is(kxinc5::st.igtp(k), "fm") && !rd.index("IGTN", k, kxinc5::st.igtbn(k), 1, p.numfm)) return;
    if (is(kxinc5::st.igtp(k), "wr") && !rd.index("IGTN", k, kxinc5::st.igtbn(k), 1, p.numwr)) return;
  }
  if (!rd.text("FMHR", kxinc5::st.fmhasras, p.numfm) || !rd.text("INNM", kxinc5::st.innam, p.numin)) return;

  // Coefficients.
  nucs = 0;
  if (p.numcs > 0) {
    const int32_t n = p.numcs;
    if (!rd.text("CSNM", kxinc1::st.csnam, n) || !rd.ints("CNIN", kxinc1::st.csnind, n)) return;
    // The total is checked before the starts are made from it, and then each coefficient is held
    // to at most 7 argument sets.
    if (!rd.counts_within("CNIN", kxinc1::st.csnind, n, p.ncsstn)) return;
    if (!rd.all_within("CNIN", kxinc1::st.csnind, n, 0, 7)) return;
    starts(kxinc1::st.csstnp, kxinc1::st.csnind, n);
    if (!rd.ints("CSTN", kxinc1::st.csstn, p.ncsstn)) return;
    // Covers the whole list, including places that the counts in CNIN leave unused, so each of
    // them must hold a set number from 1 to NUMST.
    if (!rd.all_within("CSTN", kxinc1::st.csstn, p.ncsstn, 1, p.numst)) return;
    // cstp serves as a work array here: the letters of CSOW are read into it and turned into 1 or
    // 0 in csow. The header CSTP then overwrites it with its lasting contents, so the loop must
    // stay ahead of that read.
    if (!rd.text("CSOW", kxinc1::st.cstp, n)) return;
    for (int32_t k = 1; k <= n; ++k) {
      if (is(kxinc1::st.cstp(k), "y"))
        kxinc1::st.csow(k) = 1;
      else if (is(kxinc1::st.cstp(k), "n"))
        kxinc1::st.csow(k) = 0;
      else
        return vx::damaged_file(axtunit, "header 'CSOW'", errmes, "E-Unexpected CSOW", name);
    }
    if (!rd.text("CSSM", kxinc1::st.cssmch, n) || !rd.text("CSTP", kxinc1::st.cstp, n) ||
        !rd.text("CSAS", kxinc1::st.csas, n) || !rd.text("CSNU", kxinc1::st.csnud, n) ||
        !rd.ints("CSMD", kxinc1::st.csmpdm, n) || !rd.ints("CSMC", kxinc1::st.csmpcd, n) ||
        !rd.text("CSIU", kxinc1::st.csiufm, n) || !rd.ints("CSDI", kxinc1::st.csdif, n) ||
        !rd.text("CSLB", kxinc1::st.cslb, n) || !rd.ints("CSRP", kxinc1::st.csvrp, n))
      return;
    int32_t tp = 0;
    if (!rd.one("TPCR", tp) || !rd.count("TPCR", 1, tp)) return;
    kxinc1::st.tpcsvr = tp;
    if (!rd.text("CSRT", kxinc1::st.csvrst, kxinc1::st.tpcsvr)) return;
    int32_t nu = 0;
    // There can't be more of these than coefficients, and the caller's NUCS is set only after this
    // check.
    if (!rd.one("NUCS", nu) || !rd.index("NUCS", 1, nu, 0, n)) return;
    nucs = nu;
    if (!rd.text("CSPI", kxinc1::st.cspostsim, n) || !rd.text("CSMT", kxinc1::st.csmptp, n)) return;
  }

  // Sets.
  if (p.numst > 0) {
    const int32_t n = p.numst;
    if (!rd.text("STNM", kxinc5::st.stnm, n) || !rd.ints("SZUB", kxinc5::st.szub, n) ||
        !rd.ints("ELAD", kxinc5::st.elad, n) || !rd.text("STLB", kxinc5::st.stlb, n) ||
        !rd.text("STEH", kxinc5::st.stelhd, n) || !rd.ints("STEF", kxinc5::st.stelfn, n))
      return;
    // 0 passes as well as the file numbers 1 to NUMFL.
    if (!rd.all_within("STEF", kxinc5::st.stelfn, n, 0, p.numfl)) return;
    if (!rd.text("ELST", kxinc5::st.stelst, n) || !rd.text("STTP", kxinc5::st.sttp, n) ||
        !rd.ints("STIS", kxinc5::st.stiscn, n) || !rd.ints("STIE", kxinc5::st.stiecn, n) ||
        !rd.ints("STSI", kxinc5::st.stisin, n) || !rd.ints("STEI", kxinc5::st.stiein, n) ||
        !rd.text("STTM", kxinc5::st.stistm, n) || !rd.text("STPS", kxinc5::st.stpostsim, n))
      return;
    // Emptied first, since the loop appends and a second load would otherwise lengthen the old
    // string. Afterwards the character at offset k-1 belongs to set k.
    zgbas1::st.tableelst.clear();
    for (int32_t k = 1; k <= n; ++k) zgbas1::st.tableelst += kxinc5::st.stelst(k).first();
  }
  // The array can be longer than the number of sets, so the elements past it get a letter that is
  // neither "n" nor "y". The 64-bit counter keeps NUMST + 1 from overflowing.
  for (int64_t k = int64_t{p.numst} + 1; k <= kxinc5::st.stpostsim.size(); ++k) kxinc5::st.stpostsim(k).set("?");
  zgbas1::zgrdsetexpinfo(axtunit, p.numst, errmes);
  if (vx::passup(errmes, name)) return;
  zgbas1::zgasetexpstack(zgdebg::st.debg(211) != 0 ? 1 : 0, errmes);
  if (vx::passup(errmes, name)) return;

  // Subsets.
  {
    // Runs without a test for 0 subsets: the reads and checks then cover no entries, and the loop
    // at the end still clears the spare elements. That loop goes by the size of sspostsim, so the
    // three arrays it clears must be equally long.
    const int32_t n = p.numss;
    if (!rd.ints("SSLS", kxinc5::st.ssltsn, n) || !rd.all_within("SSLS", kxinc5::st.ssltsn, n, 1, p.numst)) return;
    if (!rd.ints("SSBS", kxinc5::st.ssbgsn, n) || !rd.all_within("SSBS", kxinc5::st.ssbgsn, n, 1, p.numst)) return;
    if (!rd.ints("SSEF", kxinc5::st.ssenfn, n) || !rd.all_within("SSEF", kxinc5::st.ssenfn, n, 0, p.numfl)) return;
    if (!rd.text("SSEH", kxinc5::st.ssenhd, n) || !rd.text("SSPS", kxinc5::st.sspostsim, n)) return;
    for (int64_t k = int64_t{n} + 1; k <= kxinc5::st.sspostsim.size(); ++k) {
      kxinc5::st.sspostsim(k).set("?");
      kxinc5::st.ssenhd(k).fill();
      kxinc5::st.ssenfn(k) = 0;
    }
  }

  // Logical files.
  if (p.numfl > 0) {
    const int32_t n = p.numfl;
    // flstat is borrowed for the letters of FLSM, which become 1 for "y" and 0 for anything else.
    // The read of FLST below then replaces them, so this pair of lines must come first.
    if (!rd.text("FLSM", kxinc5::st.flstat, n)) return;
    for (int32_t k = 1; k <= n; ++k) kxinc5::st.flsm(k) = is(kxinc5::st.flstat(k), "y") ? 1 : 0;
    if (!rd.text("FLTP", kxinc5::st.fltyp, n) || !rd.text("FLST", kxinc5::st.flstat, n) ||
        !rd.text("FLFM", kxinc5::st.flfm, n) || !rd.text("FLLN", kxinc5::st.fllnam, n) ||
        !rd.text("FLAN", kxinc5::st.flanam, n) || !rd.text("FLTO", kxinc5::st.fltoo, n) ||
        !rd.text("FLSP", kxinc5::st.flspsp, n))
      return;
    for (int32_t k = 1; k <= n; ++k)
      if (!vx::aux_name_ok(kxinc5::st.fllnam(k)))
        return vx::damaged_file(axtunit, "header 'FLLN'", errmes, "E-Unexpected FLLNAM", name);
    // Every file of the model is one to read or one to write.
    for (int32_t k = 1; k <= n; ++k) {
      // The type may be padded with blanks, hence the trim before the comparison.
      const std::string_view t = vx::rtrim(kxinc5::st.fltyp(k).view());
      if (t != "old" && t != "new")
        return vx::damaged_file(axtunit, "header 'FLTP'", errmes, "E-Unexpected FLTYP", name);
    }
  }
  // Has one entry more than there are files, so it is read even when NUMFL is 0.
  if (!rd.text("FLUS", kxinc5::st.fludst, p.numfl + 1)) return;

  // Reads.
  if (p.numrd > 0) {
    const int32_t n = p.numrd;
    // Only positive entries are file numbers; zero and negative ones pass and must not be used as
    // an index.
    if (!rd.ints("RDFN", kxinc1::st.rdfln, n) || !rd.all_within("RDFN", kxinc1::st.rdfln, n, INT32_MIN, p.numfl))
      return;
    if (!rd.ints2("RDAG", kxinc1::st.rdarg, n, 7) || !rd.text("RDIN", kxinc1::st.rdinit, n) ||
        !rd.text("RDHD", kxinc1::st.rdhd, n) || !rd.text("RDLN", kxinc1::st.rdlnm, n))
      return;
    // Whether a read gives initial values: "y" or "n".
    for (int32_t k = 1; k <= n; ++k)
      if (!is(kxinc1::st.rdinit(k), "y") && !is(kxinc1::st.rdinit(k), "n"))
        return vx::damaged_file(axtunit, "header 'RDIN'", errmes, "E-Unexpected RDINIT", name);
  }
  // The coefficient of each read: the first entry of its statement.
  {
    // Walks CSRI with pos at the first entry of statement k. With NCSR of 2, 1, 3 and a read as
    // the second statement, pos is 3 there and rdcsn(1) becomes csrig(3). A read with no entries
    // is refused, because pos would then be at another statement's entry or past the end.
    int64_t pos = 1;
    int32_t r = 0;
    for (int32_t k = 1; k <= numig; ++k) {
      if (is(kxinc5::st.igtp(k), "rd")) {
        ++r;
        if (!rd.index("IGTP", k, r, 1, p.numrd) || !rd.index("NCSR", k, kxinc5::st.ncsrig(k), 1, INT32_MAX)) return;
        kxinc1::st.rdcsn(r) = kxinc5::st.csrig(pos);
      }
      pos += kxinc5::st.ncsrig(k);
    }
  }

  // Transfers.
  if (p.numtr > 0) {
    const int32_t n = p.numtr;
    // Either sign is allowed, with a size of at most NUMFL: for 2 files the range is -2 to 2.
    if (!rd.ints("TRF1", kxinc5::st.trfln1, n) || !rd.all_within("TRF1", kxinc5::st.trfln1, n, -p.numfl, p.numfl))
      return;
    if (!rd.ints("TRF2", kxinc5::st.trfln2, n) || !rd.all_within("TRF2", kxinc5::st.trfln2, n, -p.numfl, p.numfl))
      return;
    if (!rd.text("TRHD", kxinc5::st.trhd, n) || !rd.text("TRIH", kxinc5::st.trifheaderexists, n)) return;
  }

  // Writes.
  if (p.numwr > 0) {
    const int32_t n = p.numwr;
    if (!rd.ints("WRFN", kxinc5::st.wrfln, n) || !rd.all_within("WRFN", kxinc5::st.wrfln, n, INT32_MIN, p.numfl))
      return;
    if (!rd.text("WRHD", kxinc5::st.wrhd, n) || !rd.text("WRVL", kxinc5::st.wrvltp, n)) return;
    // A file that a WRITE writes takes part in the run (without it the
    // file would not be opened for the write).
    for (int32_t k = 1; k <= n; ++k) {
      const int32_t f = kxinc5::st.wrfln(k);
      // The test f >= 1 comes first because WRFN may hold zero or negative values, which have no
      // entry in flsm. The file section above must already have filled flsm.
      if (f >= 1 && !kxinc5::st.flsm(f))
        return vx::damaged_file(axtunit, "headers 'FLSM' and 'WRFN'", errmes, "E-Unexpected FLSM", name);
    }
  }
}

// The checks here use only the prelude's counts, not the tables loaded by zgrxt1. PFLAG(2) decides
// about the VC and EQ tables; with it at 0 only the two CP headers are read.
void zgrxt2(int32_t axtunit, std::string_view caller, const axsprelude& p, int32_t pgdsim, fstr errmes) {
  constexpr std::string_view name = "ZGRXT2";
  static_cast<void>(caller);
  const vx::ha_echo_off quiet(errmes);
  reader rd(axtunit, name, errmes);
  using namespace kxinc1;
  const bool tables = p.pf(2) != 0;

  if (tables && p.numvc > 0) {
    const int32_t n = p.numvc;
    if (!rd.text("VCNM", st.vcnam, n) || !rd.text("VCST", st.vcstat, n) || !rd.ints("VNIN", st.vcnind, n)) return;
    // The same steps as for the coefficients: total, range of each count, starts, and then the
    // list they point into.
    if (!rd.counts_within("VNIN", st.vcnind, n, p.nvcstn) || !rd.all_within("VNIN", st.vcnind, n, 0, 7)) return;
    starts(st.vcstnp, st.vcnind, n);
    if (!rd.ints("VSTN", st.vcstn, p.nvcstn) || !rd.all_within("VSTN", st.vcstn, p.nvcstn, 1, p.numst)) return;
    if (!rd.text("VCPG", st.vcpgch, n) || !rd.text("VCLB", st.vclb, n) || !rd.ints("NCSV", st.ncsmvc, n)) return;
    // NCSV divides the list CSMV into one stretch for each VC entry, so its total may not pass
    // DCSMVC. Every place of that list must hold a coefficient number.
    if (!rd.counts_within("NCSV", st.ncsmvc, n, p.dcsmvc)) return;
    if (!rd.ints("CSMV", st.csmvc, p.dcsmvc) || !rd.all_within("CSMV", st.csmvc, p.dcsmvc, 1, p.numcs)) return;
    // Only the upper end is checked: a positive entry is at most NUMCS, while zero and negative
    // values are let through.
    if (!rd.ints("VCLV", st.vclev, n) || !rd.all_within("VCLV", st.vclev, n, INT32_MIN, p.numcs)) return;
    if (!rd.text("VCLC", st.vclevc, n) || !rd.text("VCTP", st.vctp, n)) return;
    // These two headers are asked for only when PGDSIM is not 0, so a file without them can still
    // be loaded otherwise. Their lengths are NUMCVC and NUMBVC, not NUMVC.
    if (pgdsim != 0 && (!rd.text("CVTP", st.cvctp, p.numcvc) || !rd.text("BVTP", st.bvctp, p.numbvc))) return;
  }

  if (p.numeq > 0 && tables) {
    const int32_t n = p.numeq;
    if (!rd.text("EQNM", st.eqnam, n) || !rd.text("EQLB", st.eqlb, n) || !rd.text("EQST", st.eqstat, n) ||
        !rd.ints("ENIN", st.eqnind, n))
      return;
    if (!rd.counts_within("ENIN", st.eqnind, n, p.neqstn) || !rd.all_within("ENIN", st.eqnind, n, 0, 7)) return;
    starts(st.eqstnp, st.eqnind, n);
    if (!rd.ints("ESTN", st.eqstn, p.neqstn) || !rd.all_within("ESTN", st.eqstn, p.neqstn, 1, p.numst)) return;
    // The last three headers have lengths of their own from the prelude instead of one entry for
    // each equation; VOIN and VOSI share the same one.
    if (!rd.text("EQPG", st.eqpgch, n) || !rd.ints("ENSB", st.eqnsubmat, n) ||
        !rd.ints("EOIN", st.eqoccinfo, p.topeqoccinfo) || !rd.ints("VOIN", st.vcoccinfo, p.topvcoccinfo) ||
        !rd.ints("VOSI", st.vcoccsinfo, p.topvcoccinfo))
      return;
  }

  // Outside both conditions above, so these are read whatever PFLAG(2) says. CPIN has 11 rows and
  // one column for each of the NUMCP entries.
  if (!rd.ints2("CPIN", kxcomp::st.cpint, 11, p.numcp) || !rd.text("CPCH", kxcomp::st.cpchar, p.numcp)) return;
}

// Unlike the other loaders, it gets its count from the table file itself, since the prelude has
// none for mappings. It reads the kinds, numbers and letters that zgrxt1 put in the statement
// list.
void zgrxtmf(int32_t axtunit, const axsprelude& p, fstr errmes) {
  constexpr std::string_view name = "ZGRXTMF";
  const vx::ha_echo_off quiet(errmes);
  reader rd(axtunit, name, errmes);
  using namespace zpzgcom1;

  int32_t nomf = 0;
  if (!rd.one("NOMF", nomf) || !rd.count("NOMF", 1, nomf)) return;
  // The mappings' tables are taken only for as many as the file holds.
  if (!vx::aux_count_held(axtunit, "NOMF", "NOMF", nomf, "MFDM", 1, name, errmes)) return;
  // The tables get at least one element even without mappings; nummf keeps the true count, which
  // can be 0.
  zgallmf("p", vxfam::atleast1(nomf), errmes);
  if (vx::passup(errmes, name)) return;
  st.nummf = nomf;
  if (nomf > 0) {
    if (!rd.ints("MFDM", st.mfdomain, nomf) || !rd.all_within("MFDM", st.mfdomain, nomf, 1, p.numst)) return;
    if (!rd.ints("MFCD", st.mfcodomain, nomf) || !rd.all_within("MFCD", st.mfcodomain, nomf, 1, p.numst)) return;
    if (!rd.text("MFGT", st.mfneededforzgorkx, nomf)) return;
    // The letter for before or after the simulation stands with the statement, not with the
    // mapping, so it is copied across by the statement's object number. The index check must come
    // before the copy because zgrxt1 left these numbers unchecked.
    for (int32_t k = 1; k <= p.numig; ++k) {
      if (!is(kxinc5::st.igtp(k), "mf")) continue;
      const int32_t m = kxinc5::st.igtbn(k);
      if (!rd.index("IGTN", k, m, 1, nomf)) return;
      st.mfpostsim(m).set(kxinc5::st.igpostsim(k));
    }
  }
  // Taken with size 1 whether or not the model has mappings.
  zgallmfval("p", 1, errmes);
  if (vx::passup(errmes, name)) return;
  vx::TextArr cits(1, 1);
  if (!rd.text("CITS", cits, 1)) return;
  // Only a small "y" sets the flag; every other character gives 0.
  st.haveconvertediinstosums = cits(1).first() == 'y' ? 1 : 0;
}
