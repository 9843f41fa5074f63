#include "model_tables/aux_tables.h"

#include <span>
#include <string>

#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "model_tables/kxcomp.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/set_expressions.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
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
    getimc(unit_, hdr, std::span<int32_t>(a.data(), static_cast<std::size_t>(a.size1() * a.size2())),
           static_cast<int32_t>(a.size1()), static_cast<int32_t>(a.size2()), nrows, ncols, ln_, e_);
    return !vx::passup(e_, name_);
  }
  // A single integer (a 1 x 1 matrix).
  bool one(std::string_view hdr, int32_t& v) {
    int32_t x[1] = {0};
    getimc(unit_, hdr, std::span<int32_t>(x, 1), 1, 1, 1, 1, ln_, e_);
    if (vx::passup(e_, name_)) return false;
    v = x[0];
    return true;
  }

  // A count from the file below 0: the files do not belong to this program.
  bool count(std::string_view hdr, int32_t k, int32_t v) {
    if (v >= 0) return true;
    vxto2i(std::string("\\n \\%\\% Auxiliary Table file header ").append(hdr).append(": entry %i"), " is the count %i.",
           k, v, e_);
    if (vx::passup(e_, name_)) return false;
    vx::fail(e_, "E-Incompatible Auxiliary files", name_);
    return false;
  }
  // Entry K of HDR, V, must lie in LO..HI: it indexes a table.
  bool index(std::string_view hdr, int32_t k, int32_t v, int32_t lo, int32_t hi) {
    if (v >= lo && v <= hi) return true;
    vxto2i(std::string("\\n \\%\\% Auxiliary Table file header ").append(hdr).append(": entry %i"),
           " is %i, outside the table.", k, v, e_);
    if (vx::passup(e_, name_)) return false;
    vx::interr(e_, std::string("E-Bad index in AXT header ").append(hdr), name_);
    return false;
  }
  // The entries 1..N of HDR are counts whose total must not pass ROOM: they
  // are laid one after another in a list of that length.
  bool counts_within(std::string_view hdr, const vx::Arr1<int32_t>& a, int32_t n, int64_t room) {
    int64_t total = 0;
    for (int32_t k = 1; k <= n; ++k) {
      if (!count(hdr, k, a(k))) return false;
      total += a(k);
    }
    if (total <= room) return true;
    vxto2i(std::string("\\n \\%\\% Auxiliary Table file header ").append(hdr).append(": its entries add up to %i,"),
           " more than the list length %i.", static_cast<int32_t>(total > INT32_MAX ? INT32_MAX : total),
           static_cast<int32_t>(room), e_);
    if (vx::passup(e_, name_)) return false;
    vx::interr(e_, std::string("E-Bad index in AXT header ").append(hdr), name_);
    return false;
  }
  // Every entry 1..N of HDR in LO..HI.
  bool all_within(std::string_view hdr, const vx::Arr1<int32_t>& a, int32_t n, int32_t lo, int32_t hi) {
    for (int32_t k = 1; k <= n; ++k)
      if (!index(hdr, k, a(k), lo, hi)) return false;
    return true;
  }

 private:
  int32_t unit_;
  std::string_view name_;
  fstr e_;
  vx::ftext ln_{70};
};

bool is(fstr a, std::string_view b) { return a.view() == b; }

// Starts of the argument-set lists: 1, then each start plus the previous
// count.
void starts(vx::Arr1<int32_t>& stnp, const vx::Arr1<int32_t>& nind, int32_t n) {
  if (n < 1) return;
  stnp(1) = 1;
  for (int32_t k = 1; k <= n - 1; ++k) stnp(k + 1) = stnp(k) + nind(k);
}

}  // namespace

void zgrxt1(int32_t axtunit, std::string_view caller, const axsprelude& p, fstr axtstamp, int32_t& nucs, fstr errmes) {
  constexpr std::string_view name = "ZGRXT1";
  static_cast<void>(caller);
  const vx::ha_echo_off quiet(errmes);
  reader rd(axtunit, name, errmes);
  using namespace kxinc1;
  using namespace kxinc5;

  vx::TextArr st(1, 40);
  if (!rd.text("DTXT", st, 1)) return;
  axtstamp.set(st(1));

  // Statement list.
  const int32_t numig = p.numig;
  if (!rd.text("IGTP", igtp, numig) || !rd.ints("IGLN", iglno, numig) || !rd.ints("NCSR", ncsrig, numig)) return;
  if (!rd.counts_within("NCSR", ncsrig, numig, p.dcsrigm)) return;
  if (!rd.ints("CSRI", csrig, p.dcsrigm)) return;
  // Positive entries are coefficient numbers.
  if (!rd.all_within("CSRI", csrig, p.dcsrigm, INT32_MIN, p.numcs)) return;
  if (!rd.text("IGPS", igpostsim, numig) || !rd.ints("IGTN", igtbn, numig)) return;
  for (int32_t k = 1; k <= numig; ++k)
    if (is(igtp(k), "fm") && !rd.index("IGTN", k, igtbn(k), 1, p.numfm)) return;
  if (!rd.text("FMHR", fmhasras, p.numfm) || !rd.text("INNM", innam, p.numin)) return;

  // Coefficients.
  nucs = 0;
  if (p.numcs > 0) {
    const int32_t n = p.numcs;
    if (!rd.text("CSNM", csnam, n) || !rd.ints("CNIN", csnind, n)) return;
    if (!rd.counts_within("CNIN", csnind, n, p.ncsstn)) return;
    if (!rd.all_within("CNIN", csnind, n, 0, 7)) return;
    starts(csstnp, csnind, n);
    if (!rd.ints("CSTN", csstn, p.ncsstn)) return;
    if (!rd.all_within("CSTN", csstn, p.ncsstn, 1, p.numst)) return;
    if (!rd.text("CSOW", cstp, n)) return;
    for (int32_t k = 1; k <= n; ++k) {
      if (is(cstp(k), "y"))
        csow(k) = 1;
      else if (is(cstp(k), "n"))
        csow(k) = 0;
      else
        return vx::interr(errmes, "E-Unexpected CSOW", name);
    }
    if (!rd.text("CSSM", cssmch, n) || !rd.text("CSTP", cstp, n) || !rd.text("CSAS", csas, n) ||
        !rd.text("CSNU", csnud, n) || !rd.ints("CSMD", csmpdm, n) || !rd.ints("CSMC", csmpcd, n) ||
        !rd.text("CSIU", csiufm, n) || !rd.ints("CSDI", csdif, n) || !rd.text("CSLB", cslb, n) ||
        !rd.ints("CSRP", csvrp, n))
      return;
    int32_t tp = 0;
    if (!rd.one("TPCR", tp) || !rd.count("TPCR", 1, tp)) return;
    tpcsvr = tp;
    if (!rd.text("CSRT", csvrst, tpcsvr)) return;
    int32_t nu = 0;
    if (!rd.one("NUCS", nu) || !rd.index("NUCS", 1, nu, 0, n)) return;
    nucs = nu;
    if (!rd.text("CSPI", cspostsim, n) || !rd.text("CSMT", csmptp, n)) return;
  }

  // Sets.
  if (p.numst > 0) {
    const int32_t n = p.numst;
    if (!rd.text("STNM", stnm, n) || !rd.ints("SZUB", szub, n) || !rd.ints("ELAD", elad, n) ||
        !rd.text("STLB", stlb, n) || !rd.text("STEH", stelhd, n) || !rd.ints("STEF", stelfn, n))
      return;
    if (!rd.all_within("STEF", stelfn, n, 0, p.numfl)) return;
    if (!rd.text("ELST", stelst, n) || !rd.text("STTP", sttp, n) || !rd.ints("STIS", stiscn, n) ||
        !rd.ints("STIE", stiecn, n) || !rd.ints("STSI", stisin, n) || !rd.ints("STEI", stiein, n) ||
        !rd.text("STTM", stistm, n) || !rd.text("STPS", stpostsim, n))
      return;
  }
  for (int64_t k = int64_t{p.numst} + 1; k <= stpostsim.size(); ++k) stpostsim(k).set("?");
  zgbas1::zgrdsetexpinfo(axtunit, p.numst, errmes);
  if (vx::passup(errmes, name)) return;
  zgbas1::zgasetexpstack(zgdebg::debg(211) != 0 ? 1 : 0, errmes);
  if (vx::passup(errmes, name)) return;

  // Subsets.
  {
    const int32_t n = p.numss;
    if (!rd.ints("SSLS", ssltsn, n) || !rd.all_within("SSLS", ssltsn, n, 1, p.numst)) return;
    if (!rd.ints("SSBS", ssbgsn, n) || !rd.all_within("SSBS", ssbgsn, n, 1, p.numst)) return;
    if (!rd.ints("SSEF", ssenfn, n) || !rd.all_within("SSEF", ssenfn, n, 0, p.numfl)) return;
    if (!rd.text("SSEH", ssenhd, n) || !rd.text("SSPS", sspostsim, n)) return;
    for (int64_t k = int64_t{n} + 1; k <= sspostsim.size(); ++k) {
      sspostsim(k).set("?");
      ssenhd(k).fill();
      ssenfn(k) = 0;
    }
  }

  // Logical files.
  if (p.numfl > 0) {
    const int32_t n = p.numfl;
    if (!rd.text("FLSM", flstat, n)) return;
    for (int32_t k = 1; k <= n; ++k) flsm(k) = is(flstat(k), "y") ? 1 : 0;
    if (!rd.text("FLTP", fltyp, n) || !rd.text("FLST", flstat, n) || !rd.text("FLFM", flfm, n) ||
        !rd.text("FLLN", fllnam, n) || !rd.text("FLAN", flanam, n) || !rd.text("FLTO", fltoo, n) ||
        !rd.text("FLSP", flspsp, n))
      return;
  }
  if (!rd.text("FLUS", fludst, p.numfl + 1)) return;

  // Reads.
  if (p.numrd > 0) {
    const int32_t n = p.numrd;
    if (!rd.ints("RDFN", rdfln, n) || !rd.all_within("RDFN", rdfln, n, INT32_MIN, p.numfl)) return;
    if (!rd.ints2("RDAG", rdarg, n, 7) || !rd.text("RDIN", rdinit, n) || !rd.text("RDHD", rdhd, n) ||
        !rd.text("RDLN", rdlnm, n))
      return;
  }
  // The coefficient of each read: the first entry of its statement.
  {
    int64_t pos = 1;
    int32_t r = 0;
    for (int32_t k = 1; k <= numig; ++k) {
      if (is(igtp(k), "rd")) {
        ++r;
        if (!rd.index("IGTP", k, r, 1, p.numrd) || !rd.index("NCSR", k, ncsrig(k), 1, INT32_MAX)) return;
        rdcsn(r) = csrig(pos);
      }
      pos += ncsrig(k);
    }
  }

  // Transfers.
  if (p.numtr > 0) {
    const int32_t n = p.numtr;
    if (!rd.ints("TRF1", trfln1, n) || !rd.all_within("TRF1", trfln1, n, -p.numfl, p.numfl)) return;
    if (!rd.ints("TRF2", trfln2, n) || !rd.all_within("TRF2", trfln2, n, -p.numfl, p.numfl)) return;
    if (!rd.text("TRHD", trhd, n) || !rd.text("TRIH", trifheaderexists, n)) return;
  }

  // Writes.
  if (p.numwr > 0) {
    const int32_t n = p.numwr;
    if (!rd.ints("WRFN", wrfln, n) || !rd.all_within("WRFN", wrfln, n, INT32_MIN, p.numfl)) return;
    if (!rd.text("WRHD", wrhd, n) || !rd.text("WRVL", wrvltp, n)) return;
  }
}

void zgrxt2(int32_t axtunit, std::string_view caller, const axsprelude& p, int32_t pgdsim, fstr errmes) {
  constexpr std::string_view name = "ZGRXT2";
  static_cast<void>(caller);
  const vx::ha_echo_off quiet(errmes);
  reader rd(axtunit, name, errmes);
  using namespace kxinc1;
  const bool tables = p.pf(2) != 0;

  if (tables && p.numvc > 0) {
    const int32_t n = p.numvc;
    if (!rd.text("VCNM", vcnam, n) || !rd.text("VCST", vcstat, n) || !rd.ints("VNIN", vcnind, n)) return;
    if (!rd.counts_within("VNIN", vcnind, n, p.nvcstn) || !rd.all_within("VNIN", vcnind, n, 0, 7)) return;
    starts(vcstnp, vcnind, n);
    if (!rd.ints("VSTN", vcstn, p.nvcstn) || !rd.all_within("VSTN", vcstn, p.nvcstn, 1, p.numst)) return;
    if (!rd.text("VCPG", vcpgch, n) || !rd.text("VCLB", vclb, n) || !rd.ints("NCSV", ncsmvc, n)) return;
    if (!rd.counts_within("NCSV", ncsmvc, n, p.dcsmvc)) return;
    if (!rd.ints("CSMV", csmvc, p.dcsmvc) || !rd.all_within("CSMV", csmvc, p.dcsmvc, 1, p.numcs)) return;
    if (!rd.ints("VCLV", vclev, n) || !rd.all_within("VCLV", vclev, n, INT32_MIN, p.numcs)) return;
    if (!rd.text("VCLC", vclevc, n) || !rd.text("VCTP", vctp, n)) return;
    if (pgdsim != 0 && (!rd.text("CVTP", cvctp, p.numcvc) || !rd.text("BVTP", bvctp, p.numbvc))) return;
  }

  if (p.numeq > 0 && tables) {
    const int32_t n = p.numeq;
    if (!rd.text("EQNM", eqnam, n) || !rd.text("EQLB", eqlb, n) || !rd.text("EQST", eqstat, n) ||
        !rd.ints("ENIN", eqnind, n))
      return;
    if (!rd.counts_within("ENIN", eqnind, n, p.neqstn) || !rd.all_within("ENIN", eqnind, n, 0, 7)) return;
    starts(eqstnp, eqnind, n);
    if (!rd.ints("ESTN", eqstn, p.neqstn) || !rd.all_within("ESTN", eqstn, p.neqstn, 1, p.numst)) return;
    if (!rd.text("EQPG", eqpgch, n) || !rd.ints("ENSB", eqnsubmat, n) || !rd.ints("EOIN", eqoccinfo, p.topeqoccinfo) ||
        !rd.ints("VOIN", vcoccinfo, p.topvcoccinfo) || !rd.ints("VOSI", vcoccsinfo, p.topvcoccinfo))
      return;
  }

  if (!rd.ints2("CPIN", kxcomp::cpint, 11, p.numcp) || !rd.text("CPCH", kxcomp::cpchar, p.numcp)) return;
}
