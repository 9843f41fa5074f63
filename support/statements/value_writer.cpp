#include "statements/value_writer.h"

#include <algorithm>
#include <string>

#include "command_file/option_blocks.h"
#include "header_arrays/array_data.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrix_writers.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/kxinc7.h"
#include "model_tables/psimmod2.h"
#include "model_tables/simres0.h"
#include "model_tables/zgcvsiz.h"
#include "run_frame/arrays.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "statements/coefficient_store.h"
#include "statements/coefficient_values.h"
#include "statements/display_file.h"
#include "statements/subset_chain.h"
#include "statements/text_writes.h"
#include "text_data/array_output.h"

namespace {

constexpr std::string_view zgwcvva_name = "ZGWCVVA";
constexpr int32_t dssdecn = 60;  // room for the subset chains of all dimensions

// The first two characters of a code argument, blank-padded.
std::string writer_code2(std::string_view s) {
  std::string c(s.substr(0, std::min<std::size_t>(2, s.size())));
  c.resize(2, ' ');
  return c;
}

// The set tables of the model, as the text and display writers take them.
vx::set_labels model_labels() {
  return {kxinc5::st.stnm, kxinc5::st.stelst, kxinc5::st.elad, kxinc5::st.ssz, kxinc3::st.stel};
}

// The report after which an object cannot be written: its name and number,
// then "E-Unable to write in ZGWCVVA" with the box.
void unable(bool cs, int32_t no, vx::fstr errmes) {
  if (cs)
    vxto1(" Unable to write coefficient \"%t\". CSNO=%i in ZGWCVV", vx::rtrim(kxinc1::st.csnam(no)), no, errmes);
  else
    vxto1(" Unable to write variable \"%t\". CSVCNO=%i in ZGWCVV", vx::rtrim(kxinc1::st.vcnam(no)), no, errmes);
  if (vx::passup(errmes, zgwcvva_name)) return;
  vx::interr(errmes, "E-Unable to write in ZGWCVVA", zgwcvva_name);
}

// A work array of at least one element; false after the memory report.
template <class A>
bool work(A& a, int64_t n, vx::fstr errmes) {
  if (a.allocate(std::max<int64_t>(n, 1)) != 0) {
    vxaerr(5014, errmes);
    peretm(zgwcvva_name, errmes);
    return false;
  }
  return true;
}

// The long name of a variable with a blank long name given: its name, " #",
// its label, cut to 70, and a closing "#" just after the last non-blank
// character (at position 70 when that is beyond 68).
std::string variable_longname(int32_t vcno) {
  std::string t = std::string(vx::rtrim(kxinc1::st.vcnam(vcno))) + " #" + std::string(kxinc1::st.vclb(vcno));
  t = vx::padded(t, 70);
  const std::size_t last = vx::rtrim(t).size();  // position of the last non-blank
  t[last <= 68 ? last : 69] = '#';
  return t;
}

// The current (or updated) real values of the object from the store or the
// memories: at least N values, dimension 1 fastest with the declared
// extents.  False after the error is reported.
bool real_values(bool zg, bool cs, int32_t no, bool updated, int64_t n, std::span<float>& vals, vx::fstr errmes) {
  using kxinc1::st;
  const int32_t rank = std::max(cs ? st.csnind(no) : st.vcnind(no), 1);
  if (zg) {
    if (cs && !updated) {
      vx::store_outputs out;
      ssctp(no, out, errmes);
      if (vx::passup(errmes, zgwcvva_name)) return false;
      if (!out.real(rank).associated()) {
        vx::interr(errmes, "E-No array in the store for this coefficient", zgwcvva_name);
        return false;
      }
      vals = out.real(rank).values();
    } else {
      // The programs' stores hold no updated values and no variables: such a
      // request is refused before any value is touched.
      vx::real_outputs out;
      if (cs)
        ssutp(no, out, errmes);
      else
        ssvtp(no, out, errmes);
      if (vx::passup(errmes, zgwcvva_name)) return false;
      if (!out.real(rank).associated()) {
        vx::interr(errmes, cs ? "E-No updated values in this program" : "E-No variables in this program", zgwcvva_name);
        return false;
      }
      vals = out.real(rank).values();
    }
  } else {
    bool ok = true;
    if (!cs)
      ok = vx::memory_run(simres0::st.simres, simres0::st.dsmres, st.vcwkst(no), n, "DSMRES", "variable", zgwcvva_name,
                          errmes, vals);
    else if (st.cspostsim(no)[0] == 'y')
      ok = vx::memory_run(psimmod2::st.rcmemps, psimmod2::st.drcmemps, st.cswkst(no), n, "DRCMEMPS", "RCMEMPS",
                          zgwcvva_name, errmes, vals);
    else if (updated)
      ok = vx::memory_run(kxinc7::st.ucmem, kxinc7::st.ducmem, st.ucwkst(no), n, "DUCMEM", "UCMEM", zgwcvva_name,
                          errmes, vals);
    else
      ok = vx::memory_run(kxinc4::st.rcmem, kxinc4::st.drcmem, st.cswkst(no), n, "DRCMEM", "RCMEM", zgwcvva_name,
                          errmes, vals);
    if (!ok) return false;
  }
  if (static_cast<int64_t>(vals.size()) < n) {
    vx::interr(errmes, "E-Array smaller than its sets", zgwcvva_name);
    return false;
  }
  return true;
}

// The integer values of coefficient NO, as real_values.
bool integer_values(bool zg, int32_t no, int64_t n, std::span<int32_t>& vals, vx::fstr errmes) {
  using kxinc1::st;
  if (zg) {
    const int32_t rank = std::max(st.csnind(no), 1);
    vx::store_outputs out;
    ssctp(no, out, errmes);
    if (vx::passup(errmes, zgwcvva_name)) return false;
    if (!out.integer(rank).associated()) {
      vx::interr(errmes, "E-No array in the store for this coefficient", zgwcvva_name);
      return false;
    }
    vals = out.integer(rank).values();
  } else {
    const bool ok = st.cspostsim(no)[0] == 'y'
                        ? vx::memory_run(psimmod2::st.icmemps, psimmod2::st.dicmemps, st.cswkst(no), n, "DICMEMPS",
                                         "ICMEMPS", zgwcvva_name, errmes, vals)
                        : vx::memory_run(kxinc4::st.icmem, kxinc4::st.dicmem, st.cswkst(no), n, "DICMEM", "ICMEM",
                                         zgwcvva_name, errmes, vals);
    if (!ok) return false;
  }
  if (static_cast<int64_t>(vals.size()) < n) {
    vx::interr(errmes, "E-Array smaller than its sets", zgwcvva_name);
    return false;
  }
  return true;
}

// The display of REAL (type 'r') or INT (type 'i') values through zgdsp,
// with the display options of the run and one blank label line.
void display(int32_t unit, char dtype, std::span<const float> rvals, std::span<const int32_t> ivals,
             std::string_view dname, int32_t n, const ha::dims7& rdim, const ha::dims7& idim, const ha::dims7& ext,
             const ha::dims7& sets, const ha::dims7& elts, std::span<float> rwk, std::span<int32_t> iwk,
             vx::fstr errmes) {
  const vx::TextArr label(1, 80);
  const ha::dims7 ones(1);
  auto& opt = zgdspi::st;
  auto& flag = zgdspl::st;
  zgdsp("zg", unit, dtype, rvals, ivals, dname, n, rdim, idim, ones, ext, ext, sets, sets, elts, model_labels(), 1,
        label, flag.newpage(), flag.omitident(), flag.rows1d(), opt.pageno(), opt.linesused(), opt.dspwid(),
        opt.dsplpg(), opt.decimals(), 1, static_cast<int32_t>(rwk.size()), "DRWALOC", rwk,
        static_cast<int32_t>(iwk.size()), "DIWALOC", iwk, errmes);
}

}  // namespace

void zgwcvva(std::string_view caller, std::string_view csvctp, int32_t csvcno, int32_t writeupdatedvalues,
             std::string_view writeto, int32_t unit, std::string_view header, std::string_view longname,
             int32_t writetexthead, int32_t integersasreals, int32_t dimoutarray, std::span<float> outarray,
             int32_t outarraystartpos, int32_t usearginfo, const ha::dims7& argsetno, const ha::dims7& eltno,
             int32_t skippostsimsubsets, int32_t subsetcount, vx::fstr errmes) {
  using kxinc1::st;
  auto& k5 = kxinc5::st;

  // The object.
  const std::string kind = writer_code2(csvctp);
  const bool cs = kind == "cs";
  if (cs) {
    if (csvcno < 1 || csvcno > st.numcs) return vx::interr(errmes, "E - csno out of range", zgwcvva_name);
  } else if (kind == "vc") {
    if (csvcno < 1 || csvcno > st.numvc) return vx::interr(errmes, "E - vcno out of range", zgwcvva_name);
    const char s = st.vcstat(csvcno)[0];
    if (s != 'b' && s != 'c') {
      vxto1(" Variable %t number %i is not in condensed model", st.vcnam(csvcno), csvcno, errmes);
      if (vx::passup(errmes, zgwcvva_name)) return;
      return unable(false, csvcno, errmes);
    }
  } else {
    return vx::interr(errmes, "E - bad csvctp (cs/vc)", zgwcvva_name);
  }
  const std::string who = writer_code2(caller);
  const bool zg = who == "zg";
  if (!zg && who != "kx") return vx::interr(errmes, "E - caller should be zg or kx", zgwcvva_name);

  int32_t mmrlr = 0, mxrecl = 0;
  vxbnf1("mmrlr", mmrlr, errmes);
  if (vx::passup(errmes, zgwcvva_name)) return;
  vxbnf1("mxrecl", mxrecl, errmes);
  if (vx::passup(errmes, zgwcvva_name)) return;

  // The destination.
  const std::string_view to = vx::rtrim(writeto);
  const bool har = to == "har", ter = to == "ter", txt = to == "txt", dsp = to == "dsp";
  const bool gaps = to == "arr-gaps", nogaps = to == "arr-nogaps", arr = gaps || nogaps;
  if (ter) unit = 0;
  if (nogaps && !usearginfo) return vx::interr(errmes, "E-Expect UseArgInfo true in arr-nogaps case", zgwcvva_name);
  if (!har && !ter && !txt && !dsp && !arr)
    return vx::fail(errmes, "E-Invalid WriteTo value:" + std::string(to), zgwcvva_name);

  if (writeupdatedvalues &&
      !(cs && st.cstp(csvcno)[0] == 'r' && st.csiufm(csvcno)[0] == 'y' && st.cspostsim(csvcno)[0] == 'n'))
    return vx::interr(errmes, "E-Invalid call with WriteUpdatedValues true", zgwcvva_name);

  // The argument sets of the object and the number of its values.
  const int32_t nind = cs ? st.csnind(csvcno) : st.vcnind(csvcno);
  if (nind < 0 || nind > 7) return vx::interr(errmes, "E-Unexpected number of arguments", zgwcvva_name);
  int32_t size = 0;
  zgcvsiz(cs ? "cs" : "vc", csvcno, size, errmes);
  if (vx::passup(errmes, zgwcvva_name)) return;
  ha::dims7 full(0);
  for (int32_t i = 1; i <= nind; ++i)
    full(i) = cs ? st.csstn(st.csstnp(csvcno) + i - 1) : st.vcstn(st.vcstnp(csvcno) + i - 1);
  int64_t n = 1;
  for (int32_t i = 1; i <= nind; ++i) n *= k5.ssz(full(i));

  // The block: the set and the element of each dimension.
  ha::dims7 local(0), elt(0);
  if (usearginfo) {
    if (!har && !arr)
      return vx::interr(errmes, "E-Set/Elt arguments not allowed when WriteTo=" + std::string(to), zgwcvva_name);
    for (int32_t i = 1; i <= nind; ++i) {
      // An element must lie in the argument set and a set among the sets,
      // or the names and positions handed on would be taken from outside
      // the tables.
      if (eltno(i) < 0 || (argsetno(i) < 1 && eltno(i) > 0) || eltno(i) > k5.ssz(full(i)))
        return vx::interr(errmes, "E-Invalid input ArgSet/EltNo information", zgwcvva_name);
      if (argsetno(i) < 1 || argsetno(i) > k5.numst || argsetno(i) > k5.ssz.size())
        return vx::interr(errmes, "E-Invalid input ArgSetNo information", zgwcvva_name);
      local(i) = argsetno(i);
      elt(i) = eltno(i);
    }
  } else {
    for (int32_t i = 1; i <= nind; ++i) local(i) = full(i);
    subsetcount = k5.numss;
  }

  // Subset chains from each local set up to its argument set.
  vx::FixArr1<int32_t, dssdecn> chains(0);
  ha::dims7 depth(0);
  int32_t used = 0;
  for (int32_t i = 1; i <= nind; ++i) {
    if (elt(i) != 0 || local(i) == full(i)) continue;
    int32_t found = 0, d = 0;
    zpsmis(local(i), full(i), skippostsimsubsets, k5.mmnss, subsetcount, k5.ssltsn, k5.ssbgsn, found, d, dssdecn,
           "DSSDECN local to ZGWCVVA", used, std::span<int32_t>(chains.data(), dssdecn), errmes);
    if (vx::passup(errmes, zgwcvva_name)) return;
    if (!found) {
      vxto2("LocalArgSetNo(i)=%i, FullArgSetNo(i)=%i", "\\x", " ", " ", local(i), full(i), errmes);
      if (vx::passup(errmes, zgwcvva_name)) return;
      return vx::interr(errmes, "E-Not a subset", zgwcvva_name);
    }
    depth(i) = k5.sttp(local(i))[0] != 'n' ? -d : d;
    used += d;
  }

  // Declared extents, first positions, extents, names and element positions.
  ha::dims7 decl(1), first(1), ext(1), elpos(0);
  vx::TextArr setname(7, 12), status(7, 1);
  for (int32_t i = 1; i <= nind; ++i) {
    decl(i) = std::max(1, k5.ssz(full(i)));
    if (elt(i) > 0) {
      first(i) = elt(i);
      ext(i) = 1;
      setname(i).set(k5.stnm(full(i)));
      status(i).set("e");
      elpos(i) = k5.elad(full(i)) + elt(i) - 1;
    } else {
      ext(i) = k5.ssz(local(i));
      setname(i).set(k5.stnm(local(i)));
      status(i).set(k5.stelst(local(i)));
      elpos(i) = k5.elad(local(i));
    }
  }

  // Work positions of the interpreter.
  if (!cs && st.vcwkst(csvcno) < 1) {
    vxto(" VCWKST not set up", errmes);
    if (vx::passup(errmes, zgwcvva_name)) return;
    return unable(false, csvcno, errmes);
  }
  if (cs && !zg && st.cswkst(csvcno) < 1) {
    vxto(" CSWKST not set up", errmes);
    if (vx::passup(errmes, zgwcvva_name)) return;
    return unable(true, csvcno, errmes);
  }

  // The long name.
  std::string lname = vx::padded(longname.substr(0, std::min<std::size_t>(70, longname.size())), 70);
  if (vx::same(lname, "%none%"))
    lname = vx::padded("", 70);
  else if (vx::rtrim(lname).empty())
    lname = cs ? vx::padded(st.csnam(csvcno), 70) : variable_longname(csvcno);

  const std::string cname = cs ? std::string(st.csnam(csvcno)) : vx::padded(st.vcnam(csvcno), 12);
  const std::string dname = cs ? vx::padded(st.csnam(csvcno), 15) : std::string(st.vcnam(csvcno));
  const std::string head = vx::padded(header.substr(0, std::min<std::size_t>(4, header.size())), 4);
  const vx::set_labels labels = model_labels();

  if (cs && st.cstp(csvcno)[0] == 'i' && !integersasreals) {
    // Integer route: matrices of up to 2 dimensions (any number displayed),
    // whole and in memory.
    if (nind > 2 && !dsp) {
      vxto(" Can only write integer coefficients", errmes);
      if (vx::passup(errmes, zgwcvva_name)) return;
      vxto1(" upto 2 dimensions - this coefficient has %i.", " ", nind, errmes);
      if (vx::passup(errmes, zgwcvva_name)) return;
      return unable(true, csvcno, errmes);
    }
    if (st.csow(csvcno) != 0) return vx::interr(errmes, "E-Integers should be in memory", zgwcvva_name);
    // Nothing of this kind reaches the array destinations, and the matrix
    // writer takes no first positions: such requests would write nothing
    // or the wrong block.
    if (arr)
      return vx::interr(errmes, "E-Integer coefficient not allowed when WriteTo=" + std::string(to), zgwcvva_name);
    if (har)
      for (int32_t i = 1; i <= nind; ++i)
        if (elt(i) != 0 || local(i) != full(i))
          return vx::interr(errmes, "E-Set/Elt arguments not allowed for an integer coefficient", zgwcvva_name);

    vx::Arr1<int32_t> diwaloc;
    vx::Arr1<float> drwaloc;
    if (!har && (!work(diwaloc, n, errmes) || !work(drwaloc, 1, errmes))) return;
    std::span<int32_t> vals;
    if (!integer_values(zg, csvcno, n, vals, errmes)) return;
    if (har) {
      putim(unit, head, vals, decl(1), decl(2), ext(1), ext(2), lname, errmes);
      vx::passup(errmes, zgwcvva_name);
    } else if (dsp) {
      display(unit, 'i', std::span<const float>(drwaloc.data(), 1), vals, dname, nind, ha::dims7(1), decl, ext, local,
              elt, std::span<float>(drwaloc.data(), 1),
              std::span<int32_t>(diwaloc.data(), static_cast<std::size_t>(diwaloc.size())), errmes);
      vx::passup(errmes, zgwcvva_name);
    } else {
      vx::ftext opt(3);
      opt = "row";
      int32_t ok = 0;
      rwi2tx('w', unit, opt, nind, vals, ",", mxrecl, decl(1), decl(2), 1, 1, ext(1), ext(2), 0, 1, cname, local(1),
             local(2), labels, 0, ok, 0, " ", " ", errmes);
      if (vx::passup(errmes, zgwcvva_name)) return;
      if (!ok) return vx::fail(errmes, "E-Stop because of RWI2TX error", zgwcvva_name);
    }
    return;
  }

  // Real route.
  vx::Arr1<float> drwaloc, converted;
  vx::Arr1<int32_t> diwaloc;
  if (!har && (!work(drwaloc, n, errmes) || !work(diwaloc, 1, errmes))) return;
  std::span<float> vals;
  if (cs && st.cstp(csvcno)[0] == 'i') {
    std::span<int32_t> ivals;
    if (!integer_values(zg, csvcno, n, ivals, errmes)) return;
    if (!work(converted, n, errmes)) return;
    for (int64_t k = 1; k <= n; ++k) converted(k) = static_cast<float>(vx::at1(ivals, k));
    vals = std::span<float>(converted.data(), static_cast<std::size_t>(n));
  } else if (!real_values(zg, cs, csvcno, writeupdatedvalues != 0, n, vals, errmes)) {
    return;
  }

  if (har || arr) {
    ha::copy_mode cp;
    if (arr) {
      cp.copy = 1;
      cp.dimoutarray = dimoutarray;
      cp.outarray = outarray;
      cp.outarraystartpos = outarraystartpos;
      cp.copystyle = gaps ? "gaps" : "nogaps";
      cp.outad = gaps ? decl : ha::dims7(1);
    }
    ha::submaps sm;
    sm.stx = depth;
    sm.ssmpsk = std::span<const int32_t>(chains.data(), dssdecn);
    sm.ssmp = std::span<const int32_t>(
        kxinc6::st.ssmp.data(),
        static_cast<std::size_t>(std::min<int64_t>(kxinc6::st.ssmp.size(), std::max(kxinc6::st.dssmp, 0))));
    sm.ssmpst = k5.ssmpst.span();
    sm.ssios = k5.ssios.span();
    ha::setinfo si;
    si.dimflag = 1;
    si.acdim = nind;
    si.coefname = cname;
    si.eltflag = 1;
    si.stname = &setname;
    si.stelst = &status;
    si.argint = std::span<const int32_t>(elt.data(), 7);
    si.elad = std::span<const int32_t>(elpos.data(), 7);
    si.mmel = kxinc3::st.mmel;
    si.stel = &kxinc3::st.stel;
    put7ress(unit, head, cp, vals, decl, first, ext, sm, 1, si, lname, st.echo1, errmes);
    vx::passup(errmes, zgwcvva_name);
    return;
  }
  const std::span<float> rwk(drwaloc.data(), static_cast<std::size_t>(drwaloc.size()));
  if (dsp) {
    display(unit, 'r', vals, std::span<const int32_t>(diwaloc.data(), 1), dname, nind, decl, ha::dims7(1), ext, local,
            elt, rwk, std::span<int32_t>(diwaloc.data(), 1), errmes);
    vx::passup(errmes, zgwcvva_name);
    return;
  }
  if (writetexthead) {
    zghwct(unit, dname, nind, first, ext, ",", " ", local, elt, labels, errmes);
    if (vx::passup(errmes, zgwcvva_name)) return;
  }
  vx::ftext opt(3);
  opt = "row";
  ha::dims7 orsz = ext;
  int32_t ok = 0;
  rwr7tx('w', unit, 'a', 1, 0, nind, decl, vals, ha::dims7(1), static_cast<int32_t>(rwk.size()), "DRWALOC", rwk, 1,
         orsz, opt, ",", 0, mxrecl, 0, 1, cname, local, elt, labels, 0, ok, 0, " ", " ", errmes);
  if (vx::passup(errmes, zgwcvva_name)) return;
  if (!ok) vx::fail(errmes, "E-Stop because of RWR7TX error", zgwcvva_name);
}

void zgwcvv(std::string_view caller, std::string_view csvctp, int32_t csvcno, std::string_view writeto, int32_t unit,
            std::string_view header, std::string_view longname, int32_t writetexthead, int32_t integersasreals,
            vx::fstr errmes) {
  constexpr std::string_view name = "ZGWCVV";
  const std::string_view to = vx::rtrim(writeto);
  if (to != "har" && to != "ter" && to != "txt" && to != "dsp")
    return vx::interr(errmes, "E-Invalid WriteTo value for ZGWCVV: " + std::string(to), name);
  float dummy[1] = {0.0f};
  const ha::dims7 none(0);
  zgwcvva(caller, csvctp, csvcno, 0, writeto, unit, header, longname, writetexthead, integersasreals, 1, dummy, 1, 0,
          none, none, 0, kxinc5::st.numss, errmes);
  vx::passup(errmes, name);
}

void zgutca(std::string_view caller, int32_t csno, int32_t usearginfo, const ha::dims7& argsetno,
            const ha::dims7& eltno, int32_t skippostsimsubsets, int32_t subsetcount, vx::fstr errmes) {
  constexpr std::string_view name = "ZGUTCA";
  using kxinc1::st;
  if (csno < 1 || csno > st.numcs) return vx::interr(errmes, "E - csno out of range", name);
  if (st.cstp(csno)[0] != 'r' || st.csiufm(csno)[0] != 'y' || st.cspostsim(csno)[0] != 'n') {
    vxto1("Coefficient is \"%t\" - not updated", vx::rtrim(st.csnam(csno)), 0, errmes);
    if (vx::passup(errmes, name)) return;
    return vx::interr(errmes, "E-Invalid CSNO", name);
  }
  int32_t n = 0;
  zgcvsiz("cs", csno, n, errmes);
  if (vx::passup(errmes, name)) return;

  std::span<float> target;
  int32_t dim = 0, start = 1;
  if (writer_code2(caller) == "zg") {
    const int32_t rank = std::max(st.csnind(csno), 1);
    vx::store_outputs out;
    ssctp(csno, out, errmes);
    if (vx::passup(errmes, name)) return;
    if (!out.real(rank).associated()) return vx::interr(errmes, "E-No array in the store for this coefficient", name);
    target = out.real(rank).values();
    dim = std::max(n, 1);
  } else {
    target = std::span<float>(kxinc4::st.rcmem.data(), static_cast<std::size_t>(kxinc4::st.rcmem.size()));
    dim = kxinc4::st.drcmem;
    start = st.cswkst(csno);
  }
  zgwcvva(caller, "cs", csno, 1, "arr-gaps", 0, " ", " ", 0, 0, dim, target, start, usearginfo, argsetno, eltno,
          skippostsimsubsets, subsetcount, errmes);
  vx::passup(errmes, name);
}
