#include "statements/value_writer.h"

#include <algorithm>
#include <string>

#include "command_file/option_blocks.h"
#include "header_arrays/array_data.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrix_writers.h"
#include "model_tables/aux_open.h"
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
#include "run_frame/outside_input.h"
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

// The store's array of the coefficient does not fit its arguments.  In a
// statement of the model the arguments (their number and sets) are the
// Auxiliary Table file's, and the program's store is made for a sound one:
// damage of that file.  Otherwise an internal error.
void store_mismatch(std::string_view message, vx::fstr errmes) {
  if (vx::reading_outside_input())
    return vx::damaged_file(vxauxunits::st.axt, "headers 'CNIN' and 'CSTN'", errmes, message, zgwcvva_name);
  vx::interr(errmes, message, zgwcvva_name);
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
        store_mismatch("E-No array in the store for this coefficient", errmes);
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
    store_mismatch("E-Array smaller than its sets", errmes);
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
      store_mismatch("E-No array in the store for this coefficient", errmes);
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
    store_mismatch("E-Array smaller than its sets", errmes);
    return false;
  }
  return true;
}

// Where the values go.
struct destination {
  std::string_view to;
  bool har = false, ter = false, txt = false, dsp = false, gaps = false, nogaps = false, arr = false;
};

// The block written: the argument sets of the object, the set (LOCAL) and
// element (ELT) written of each dimension, the subset chains from each
// local set up to its argument set, and the declared extents, first
// positions, extents, names and element positions handed to the writers.
struct value_block {
  int32_t nind = 0;
  int64_t n = 1;  // values of the object
  ha::dims7 full{0}, local{0}, elt{0};
  vx::FixArr1<int32_t, dssdecn> chains{0};
  ha::dims7 depth{0};
  ha::dims7 decl{1}, first{1}, ext{1}, elpos{0};
  vx::TextArr setname{7, 12}, status{7, 1};
};

// One call of the writer with what its checks found.
struct value_request {
  bool cs = false, zg = false;
  int32_t no = 0;
  int32_t unit = 0;
  destination d;
  int32_t mxrecl = 0;
  value_block b;
  std::string lname, cname, dname, head;
};

// The object: a coefficient, or a variable of the condensed model.
bool object_of(std::string_view csvctp, int32_t csvcno, bool& cs, vx::fstr errmes) {
  using kxinc1::st;
  const std::string kind = writer_code2(csvctp);
  cs = kind == "cs";
  if (cs) {
    if (csvcno < 1 || csvcno > st.numcs) return vx::interr(errmes, "E - csno out of range", zgwcvva_name), false;
    return true;
  }
  if (kind != "vc") return vx::interr(errmes, "E - bad csvctp (cs/vc)", zgwcvva_name), false;
  if (csvcno < 1 || csvcno > st.numvc) return vx::interr(errmes, "E - vcno out of range", zgwcvva_name), false;
  const char s = st.vcstat(csvcno)[0];
  if (s == 'b' || s == 'c') return true;
  vxto1(" Variable %t number %i is not in condensed model", st.vcnam(csvcno), csvcno, errmes);
  if (vx::passup(errmes, zgwcvva_name)) return false;
  unable(false, csvcno, errmes);
  return false;
}

bool destination_of(std::string_view writeto, int32_t usearginfo, destination& d, vx::fstr errmes) {
  d.to = vx::rtrim(writeto);
  d.har = d.to == "har";
  d.ter = d.to == "ter";
  d.txt = d.to == "txt";
  d.dsp = d.to == "dsp";
  d.gaps = d.to == "arr-gaps";
  d.nogaps = d.to == "arr-nogaps";
  d.arr = d.gaps || d.nogaps;
  if (d.nogaps && !usearginfo)
    return vx::interr(errmes, "E-Expect UseArgInfo true in arr-nogaps case", zgwcvva_name), false;
  if (!d.har && !d.ter && !d.txt && !d.dsp && !d.arr)
    return vx::fail(errmes, "E-Invalid WriteTo value:" + std::string(d.to), zgwcvva_name), false;
  return true;
}

// The argument sets of the object, the number of its values, and the set
// and element written of each dimension (with USEARGINFO those given, else
// the whole argument sets).
bool argument_sets(const value_request& r, int32_t usearginfo, const ha::dims7& argsetno, const ha::dims7& eltno,
                   int32_t& subsetcount, value_block& b, vx::fstr errmes) {
  using kxinc1::st;
  auto& k5 = kxinc5::st;
  const int32_t no = r.no;
  b.nind = r.cs ? st.csnind(no) : st.vcnind(no);
  if (b.nind < 0 || b.nind > 7) return vx::interr(errmes, "E-Unexpected number of arguments", zgwcvva_name), false;
  int32_t size = 0;
  zgcvsiz(r.cs ? "cs" : "vc", no, size, errmes);
  if (vx::passup(errmes, zgwcvva_name)) return false;
  for (int32_t i = 1; i <= b.nind; ++i)
    b.full(i) = r.cs ? st.csstn(st.csstnp(no) + i - 1) : st.vcstn(st.vcstnp(no) + i - 1);
  for (int32_t i = 1; i <= b.nind; ++i) b.n *= k5.ssz(b.full(i));
  if (!usearginfo) {
    for (int32_t i = 1; i <= b.nind; ++i) b.local(i) = b.full(i);
    subsetcount = k5.numss;
    return true;
  }
  if (!r.d.har && !r.d.arr)
    return vx::interr(errmes, "E-Set/Elt arguments not allowed when WriteTo=" + std::string(r.d.to), zgwcvva_name),
           false;
  for (int32_t i = 1; i <= b.nind; ++i) {
    // An element must lie in the argument set and a set among the sets,
    // or the names and positions handed on would be taken from outside
    // the tables.
    if (eltno(i) < 0 || (argsetno(i) < 1 && eltno(i) > 0) || eltno(i) > k5.ssz(b.full(i)))
      return vx::interr(errmes, "E-Invalid input ArgSet/EltNo information", zgwcvva_name), false;
    if (argsetno(i) < 1 || argsetno(i) > k5.numst || argsetno(i) > k5.ssz.size())
      return vx::interr(errmes, "E-Invalid input ArgSetNo information", zgwcvva_name), false;
    b.local(i) = argsetno(i);
    b.elt(i) = eltno(i);
  }
  return true;
}

// Subset chains from each local set up to its argument set.
bool subset_chains(int32_t skippostsimsubsets, int32_t subsetcount, value_block& b, vx::fstr errmes) {
  auto& k5 = kxinc5::st;
  int32_t used = 0;
  for (int32_t i = 1; i <= b.nind; ++i) {
    if (b.elt(i) != 0 || b.local(i) == b.full(i)) continue;
    int32_t found = 0, d = 0;
    zpsmis(b.local(i), b.full(i), skippostsimsubsets, k5.mmnss, subsetcount, k5.ssltsn, k5.ssbgsn, found, d, dssdecn,
           "DSSDECN local to ZGWCVVA", used, std::span<int32_t>(b.chains.data(), dssdecn), errmes);
    if (vx::passup(errmes, zgwcvva_name)) return false;
    if (!found) {
      vxto2("LocalArgSetNo(i)=%i, FullArgSetNo(i)=%i", "\\x", " ", " ", b.local(i), b.full(i), errmes);
      if (vx::passup(errmes, zgwcvva_name)) return false;
      // A statement of the model: its sets (the statement records) and the
      // argument sets (the Auxiliary Table file) come from the auxiliary
      // files.
      if (vx::reading_outside_input())
        return vx::aux_files_disagree("A set of the statement is not a subset of the argument set", "CSTN", errmes,
                                      "E-Not a subset", zgwcvva_name),
               false;
      return vx::interr(errmes, "E-Not a subset", zgwcvva_name), false;
    }
    b.depth(i) = k5.sttp(b.local(i))[0] != 'n' ? -d : d;
    used += d;
  }
  return true;
}

// Declared extents, first positions, extents, names and element positions.
void block_extents(value_block& b) {
  auto& k5 = kxinc5::st;
  for (int32_t i = 1; i <= b.nind; ++i) {
    b.decl(i) = std::max(1, k5.ssz(b.full(i)));
    if (b.elt(i) > 0) {
      b.first(i) = b.elt(i);
      b.ext(i) = 1;
      b.setname(i).set(k5.stnm(b.full(i)));
      b.status(i).set("e");
      b.elpos(i) = k5.elad(b.full(i)) + b.elt(i) - 1;
    } else {
      b.ext(i) = k5.ssz(b.local(i));
      b.setname(i).set(k5.stnm(b.local(i)));
      b.status(i).set(k5.stelst(b.local(i)));
      b.elpos(i) = k5.elad(b.local(i));
    }
  }
}

// The interpreter's objects must have their work positions.
bool work_positions(const value_request& r, vx::fstr errmes) {
  using kxinc1::st;
  if (!r.cs && st.vcwkst(r.no) < 1) {
    vxto(" VCWKST not set up", errmes);
    if (vx::passup(errmes, zgwcvva_name)) return false;
    unable(false, r.no, errmes);
    return false;
  }
  if (r.cs && !r.zg && st.cswkst(r.no) < 1) {
    vxto(" CSWKST not set up", errmes);
    if (vx::passup(errmes, zgwcvva_name)) return false;
    unable(true, r.no, errmes);
    return false;
  }
  return true;
}

// The long name, the object's names as the writers take them, the header.
void writer_names(value_request& r, std::string_view longname, std::string_view header) {
  using kxinc1::st;
  r.lname = vx::padded(longname.substr(0, std::min<std::size_t>(70, longname.size())), 70);
  if (vx::same(r.lname, "%none%"))
    r.lname = vx::padded("", 70);
  else if (vx::rtrim(r.lname).empty())
    r.lname = r.cs ? vx::padded(st.csnam(r.no), 70) : variable_longname(r.no);
  r.cname = r.cs ? std::string(st.csnam(r.no)) : vx::padded(st.vcnam(r.no), 12);
  r.dname = r.cs ? vx::padded(st.csnam(r.no), 15) : std::string(st.vcnam(r.no));
  r.head = vx::padded(header.substr(0, std::min<std::size_t>(4, header.size())), 4);
}

// The display of the values through zgdsp, REALS (type 'r') or INTS
// (type 'i') with the extents RDIM or IDIM, with the display options of the
// run and one blank label line.
void display(const value_request& r, char dtype, std::span<const float> reals, std::span<const int32_t> ints,
             const ha::dims7& rdim, const ha::dims7& idim, std::span<float> rwk, std::span<int32_t> iwk,
             vx::fstr errmes) {
  const vx::TextArr label(1, 80);
  const ha::dims7 ones(1);
  auto& opt = zgdspi::st;
  auto& flag = zgdspl::st;
  const value_block& b = r.b;
  zgdsp("zg", r.unit, dtype, reals, ints, r.dname, b.nind, rdim, idim, ones, b.ext, b.ext, b.local, b.local, b.elt,
        model_labels(), 1, label, flag.newpage(), flag.omitident(), flag.rows1d(), opt.pageno(), opt.linesused(),
        opt.dspwid(), opt.dsplpg(), opt.decimals(), 1, static_cast<int32_t>(rwk.size()), "DRWALOC", rwk,
        static_cast<int32_t>(iwk.size()), "DIWALOC", iwk, errmes);
}

// Integer route: matrices of up to 2 dimensions (any number displayed),
// whole and in memory.
void write_integer_values(const value_request& r, vx::fstr errmes) {
  using kxinc1::st;
  const value_block& b = r.b;
  const destination& d = r.d;
  if (b.nind > 2 && !d.dsp) {
    vxto(" Can only write integer coefficients", errmes);
    if (vx::passup(errmes, zgwcvva_name)) return;
    vxto1(" upto 2 dimensions - this coefficient has %i.", " ", b.nind, errmes);
    if (vx::passup(errmes, zgwcvva_name)) return;
    return unable(true, r.no, errmes);
  }
  if (st.csow(r.no) != 0) return vx::interr(errmes, "E-Integers should be in memory", zgwcvva_name);
  // Nothing of this kind reaches the array destinations, and the matrix
  // writer takes no first positions: such requests would write nothing
  // or the wrong block.
  if (d.arr)
    return vx::interr(errmes, "E-Integer coefficient not allowed when WriteTo=" + std::string(d.to), zgwcvva_name);
  if (d.har)
    for (int32_t i = 1; i <= b.nind; ++i)
      if (b.elt(i) != 0 || b.local(i) != b.full(i))
        return vx::interr(errmes, "E-Set/Elt arguments not allowed for an integer coefficient", zgwcvva_name);

  vx::Arr1<int32_t> diwaloc;
  vx::Arr1<float> drwaloc;
  if (!d.har && (!work(diwaloc, b.n, errmes) || !work(drwaloc, 1, errmes))) return;
  std::span<int32_t> vals;
  if (!integer_values(r.zg, r.no, b.n, vals, errmes)) return;
  if (d.har) {
    putim(r.unit, r.head, vals, b.decl(1), b.decl(2), b.ext(1), b.ext(2), r.lname, errmes);
    vx::passup(errmes, zgwcvva_name);
  } else if (d.dsp) {
    display(r, 'i', std::span<const float>(drwaloc.data(), 1), vals, ha::dims7(1), b.decl,
            std::span<float>(drwaloc.data(), 1),
            std::span<int32_t>(diwaloc.data(), static_cast<std::size_t>(diwaloc.size())), errmes);
    vx::passup(errmes, zgwcvva_name);
  } else {
    vx::ftext opt(3);
    opt = "row";
    int32_t ok = 0;
    rwi2tx('w', r.unit, opt, b.nind, vals, ",", r.mxrecl, b.decl(1), b.decl(2), 1, 1, b.ext(1), b.ext(2), 0, 1, r.cname,
           b.local(1), b.local(2), model_labels(), 0, ok, 0, " ", " ", errmes);
    if (vx::passup(errmes, zgwcvva_name)) return;
    if (!ok) return vx::fail(errmes, "E-Stop because of RWI2TX error", zgwcvva_name);
  }
}

// Real values to a Header Array file (with the set information and subset
// chains) or into the caller's array, with or without the gaps of the
// block.
void put_real_block(value_request& r, std::span<float> vals, int32_t dimoutarray, std::span<float> outarray,
                    int32_t outarraystartpos, vx::fstr errmes) {
  value_block& b = r.b;
  ha::copy_mode cp;
  if (r.d.arr) {
    cp.copy = 1;
    cp.dimoutarray = dimoutarray;
    cp.outarray = outarray;
    cp.outarraystartpos = outarraystartpos;
    cp.copystyle = r.d.gaps ? "gaps" : "nogaps";
    cp.outad = r.d.gaps ? b.decl : ha::dims7(1);
  }
  ha::submaps sm;
  sm.stx = b.depth;
  sm.ssmpsk = std::span<const int32_t>(b.chains.data(), dssdecn);
  sm.ssmp = std::span<const int32_t>(
      kxinc6::st.ssmp.data(),
      static_cast<std::size_t>(std::min<int64_t>(kxinc6::st.ssmp.size(), std::max(kxinc6::st.dssmp, 0))));
  sm.ssmpst = kxinc5::st.ssmpst.span();
  sm.ssios = kxinc5::st.ssios.span();
  ha::setinfo si;
  si.dimflag = 1;
  si.acdim = b.nind;
  si.coefname = r.cname;
  si.eltflag = 1;
  si.stname = &b.setname;
  si.stelst = &b.status;
  si.argint = std::span<const int32_t>(b.elt.data(), 7);
  si.elad = std::span<const int32_t>(b.elpos.data(), 7);
  si.mmel = kxinc3::st.mmel;
  si.stel = &kxinc3::st.stel;
  put7ress(r.unit, r.head, cp, vals, b.decl, b.first, b.ext, sm, 1, si, r.lname, kxinc1::st.echo1, errmes);
  vx::passup(errmes, zgwcvva_name);
}

// Real route (integer coefficients converted): to a Header Array file or
// an array, the Display file, or a text file or the terminal.
void write_real_values(value_request& r, int32_t writeupdatedvalues, int32_t writetexthead, int32_t dimoutarray,
                       std::span<float> outarray, int32_t outarraystartpos, vx::fstr errmes) {
  using kxinc1::st;
  const value_block& b = r.b;
  const destination& d = r.d;
  vx::Arr1<float> drwaloc, converted;
  vx::Arr1<int32_t> diwaloc;
  if (!d.har && (!work(drwaloc, b.n, errmes) || !work(diwaloc, 1, errmes))) return;
  std::span<float> vals;
  if (r.cs && st.cstp(r.no)[0] == 'i') {
    std::span<int32_t> ivals;
    if (!integer_values(r.zg, r.no, b.n, ivals, errmes)) return;
    if (!work(converted, b.n, errmes)) return;
    for (int64_t k = 1; k <= b.n; ++k) converted(k) = static_cast<float>(vx::at1(ivals, k));
    vals = std::span<float>(converted.data(), static_cast<std::size_t>(b.n));
  } else if (!real_values(r.zg, r.cs, r.no, writeupdatedvalues != 0, b.n, vals, errmes)) {
    return;
  }
  if (d.har || d.arr) return put_real_block(r, vals, dimoutarray, outarray, outarraystartpos, errmes);
  const std::span<float> rwk(drwaloc.data(), static_cast<std::size_t>(drwaloc.size()));
  if (d.dsp) {
    display(r, 'r', vals, std::span<const int32_t>(diwaloc.data(), 1), b.decl, ha::dims7(1), rwk,
            std::span<int32_t>(diwaloc.data(), 1), errmes);
    vx::passup(errmes, zgwcvva_name);
    return;
  }
  const vx::set_labels labels = model_labels();
  if (writetexthead) {
    zghwct(r.unit, r.dname, b.nind, b.first, b.ext, ",", " ", b.local, b.elt, labels, errmes);
    if (vx::passup(errmes, zgwcvva_name)) return;
  }
  vx::ftext opt(3);
  opt = "row";
  ha::dims7 orsz = b.ext;
  int32_t ok = 0;
  rwr7tx('w', r.unit, 'a', 1, 0, b.nind, b.decl, vals, ha::dims7(1), static_cast<int32_t>(rwk.size()), "DRWALOC", rwk,
         1, orsz, opt, ",", 0, r.mxrecl, 0, 1, r.cname, b.local, b.elt, labels, 0, ok, 0, " ", " ", errmes);
  if (vx::passup(errmes, zgwcvva_name)) return;
  if (!ok) vx::fail(errmes, "E-Stop because of RWR7TX error", zgwcvva_name);
}

}  // namespace

void zgwcvva(std::string_view caller, std::string_view csvctp, int32_t csvcno, int32_t writeupdatedvalues,
             std::string_view writeto, int32_t unit, std::string_view header, std::string_view longname,
             int32_t writetexthead, int32_t integersasreals, int32_t dimoutarray, std::span<float> outarray,
             int32_t outarraystartpos, int32_t usearginfo, const ha::dims7& argsetno, const ha::dims7& eltno,
             int32_t skippostsimsubsets, int32_t subsetcount, vx::fstr errmes) {
  using kxinc1::st;
  value_request r;
  r.no = csvcno;
  if (!object_of(csvctp, csvcno, r.cs, errmes)) return;
  const std::string who = writer_code2(caller);
  r.zg = who == "zg";
  if (!r.zg && who != "kx") return vx::interr(errmes, "E - caller should be zg or kx", zgwcvva_name);

  int32_t mmrlr = 0;
  vxbnf1("mmrlr", mmrlr, errmes);
  if (vx::passup(errmes, zgwcvva_name)) return;
  vxbnf1("mxrecl", r.mxrecl, errmes);
  if (vx::passup(errmes, zgwcvva_name)) return;

  if (!destination_of(writeto, usearginfo, r.d, errmes)) return;
  r.unit = r.d.ter ? 0 : unit;
  if (writeupdatedvalues &&
      !(r.cs && st.cstp(csvcno)[0] == 'r' && st.csiufm(csvcno)[0] == 'y' && st.cspostsim(csvcno)[0] == 'n'))
    return vx::interr(errmes, "E-Invalid call with WriteUpdatedValues true", zgwcvva_name);

  if (!argument_sets(r, usearginfo, argsetno, eltno, subsetcount, r.b, errmes)) return;
  if (!subset_chains(skippostsimsubsets, subsetcount, r.b, errmes)) return;
  block_extents(r.b);
  if (!work_positions(r, errmes)) return;
  writer_names(r, longname, header);

  if (r.cs && st.cstp(csvcno)[0] == 'i' && !integersasreals) return write_integer_values(r, errmes);
  write_real_values(r, writeupdatedvalues, writetexthead, dimoutarray, outarray, outarraystartpos, errmes);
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
