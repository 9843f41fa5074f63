#include "statements/set_executor.h"

#include <algorithm>
#include <span>
#include <string>

#include "command_file/zgbas1.h"
#include "data_files/current_files.h"
#include "header_arrays/matrices_read.h"
#include "model_tables/aux_open.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "model_tables/psimmod2.h"
#include "model_tables/zgcvsiz.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/outside_input.h"
#include "run_frame/strings.h"
#include "statements/coefficient_values.h"
#include "statements/element_names.h"
#include "statements/grow_arrays.h"
#include "statements/set_evaluation.h"
#include "statements/statement_records.h"

namespace {

using vx::fstr;
constexpr std::string_view set_executor_name = "ZGST";

std::string_view executor_code2(std::string_view caller) {
  return caller.substr(0, std::min<std::size_t>(2, caller.size()));
}

int32_t clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The pass flags a SET reads.
struct pass {
  bool prelimsets = zgprei::st.prelimsets() != 0;
  bool prelim = zgprei::st.prelim() != 0;
  bool prelimdone = zgprei::st.prelimdone() != 0;
  bool postsimpass2 = zgpostsim1::st.postsimpass2() != 0;
};

// Is the SET with this postsim letter skipped in this pass?
bool skipped(char postsim, bool fstpas, const pass& p) {
  if (postsim == 'n') return (!fstpas && !p.prelim) || (fstpas && p.prelimdone);
  if (postsim == 'y') return !p.postsimpass2 || (fstpas && p.prelimdone);
  return false;
}

// The value of integer coefficient C (SZCN, ISCN or IECN, named FIELD) for
// the size: "zg" finds it in ICMEM(WORD), where the value fetch put it;
// "kx" in the interpreter's memory of the coefficient.
bool coefficient_value(bool zg, int32_t c, int32_t word, std::string_view field, int32_t& v, fstr errmes) {
  if (zg) {
    v = kxinc4::st.icmem.size() >= word ? kxinc4::st.icmem(word) : 0;
    return true;
  }
  if (c > kxinc1::st.numcs || c > kxinc1::st.cspos.size() || c > kxinc1::st.cspostsim.size()) {
    vx::damaged_input(errmes, "E-Unexpected " + std::string(field), set_executor_name);
    return false;
  }
  const int32_t p = kxinc1::st.cspos(c);
  const bool post = kxinc1::st.cspostsim(c).first() != 'n';
  const vx::Arr1<int32_t>& mem = post ? psimmod2::st.icmemps : kxinc4::st.icmem;
  const int64_t held = std::min<int64_t>(post ? psimmod2::st.dicmemps : kxinc4::st.dicmem, mem.size());
  if (p < 1 || p > held) {
    vx::damaged_input(errmes, "E-Unexpected CSWKST(" + std::string(field) + ")", set_executor_name);
    return false;
  }
  v = mem(p);
  return true;
}

// The two lines of a size beyond the maximum, then the error.
void size_too_large(const vx::set_record& r, int64_t size, int32_t most, fstr errmes) {
  vxto1("\\n Error in specifying size of set '%t'.", vx::rtrim(r.stnm), 0, errmes);
  if (vx::passup(errmes, set_executor_name)) return;
  vxto2i(" Specified size %i exceeds maximum size %i.", "\\x", clamp32(size), most, errmes);
  if (vx::passup(errmes, set_executor_name)) return;
  vx::fail(errmes, "E-Unexpected set size", set_executor_name);
}

// The set is defined by a condition: the flags at SSMP(B..) (1 for an
// element of OPNO1 that belongs) become the map of its positions in place.
bool condition_set(const vx::set_record& r, const pass& p, int64_t& size, fstr errmes) {
  int32_t b = 0;
  if (!vx::set_operand_ok(r.opno1, "OPNO1", errmes) || !vx::condition_map_ok(r.opno2, r.opno1, b, errmes)) return false;
  vx::Arr1<int32_t>& ssmp = kxinc6::st.ssmp;
  const int32_t n = kxinc5::st.ssz(r.opno1);
  int32_t c = 0, written = 0;
  for (int32_t i = 1; i <= n; ++i) c += ssmp(b + i - 1) == 1 ? 1 : 0;
  for (int32_t i = 1; i <= n; ++i)
    if (ssmp(b + i - 1) != 0) ssmp(b + written++) = i;
  if (written != c) {
    vx::damaged_input(errmes, "E-ELPOS problem", set_executor_name);
    return false;
  }
  for (int32_t i = c; i < n; ++i) ssmp(b + i) = 0;
  size = c;
  int32_t& nssmp = zgtpsi::st.nssmp();
  const int64_t grown = int64_t{nssmp} + ((p.prelim || p.postsimpass2) && p.prelimsets ? c : r.szub0);
  if (grown > INT32_MAX) {
    vx::damaged_input(errmes, "E-Too many subset map entries", set_executor_name);
    return false;
  }
  nssmp = static_cast<int32_t>(grown);
  return true;
}

// The current read file becomes the record's file; NFOUND the number of
// names at its header.
bool count_names_on_file(const vx::set_record& r, vx::run_values& rv, int32_t& nfound, fstr errmes) {
  using kxinc5::st;
  if (r.stelfn < 1 || r.stelfn > st.mmnfl) {
    vx::damaged_input(errmes, "E-Unexpected STELFN", set_executor_name);
    return false;
  }
  if (r.stelfn != rv.lfnord) {
    zgcfn(st.mmnfl, st.afn, r.stelfn, rv.rdfsno, errmes);
    if (vx::passup(errmes, set_executor_name)) return false;
    zgcofl(st.afn(kxinc5::afv(r.stelfn, rv.rdfsno)), rv.rdun, rv.lfnord, " ", "r", "h", r.stelfn, rv.rdfsno, st.mmnfl,
           st.afs, 0, errmes);
    if (vx::passup(errmes, set_executor_name)) return false;
  }
  hahmd1(rv.rdun, r.stelhd, nfound, errmes);
  return !vx::passup(errmes, set_executor_name);
}

// The complement A - B of a set B whose names are unknown in a set A whose
// names are known: the size only.  False (and nothing done) when the set's
// expression is not of that form.
bool unknown_complement(int32_t setno, int64_t& size, bool& done, fstr errmes) {
  using kxinc5::st;
  const zgbas1::state& z = zgbas1::st;
  done = false;
  if (setno > z.ntermssetexp.size() || z.ntermssetexp(setno) != 3) return true;
  int64_t first = 1;
  for (int32_t s = 1; s < setno; ++s) first += z.ntermssetexp(s);
  if (first < 1 || first + 2 > std::min<int64_t>(z.dimsetexparray, z.setexparray.size())) return true;
  const int32_t a = z.setexparray(first), op = z.setexparray(first + 1), b = z.setexparray(first + 2);
  const int64_t sets = std::min<int64_t>(st.numst, st.ssz.size());
  if (a < 1 || b < 1 || a > sets || b > sets || op != -6) return true;
  if (st.stelst(b).first() != 'u' || st.stelst(a).first() == 'u') return true;
  if (st.stelst(setno).first() != 'u') {
    vxtog("t", 0, "BIGSETNO=%i, LITSETNO=%i,", "\\n STELST(BIGSETNO)=%t, STELST(LITSETNO)=%t", "\\x", st.stelst(a),
          st.stelst(b), " ", a, b, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, set_executor_name)) return false;
    vxto1("STELST(SETNO)=%t, SETNO=%i", st.stelst(setno), setno, errmes);
    if (vx::passup(errmes, set_executor_name)) return false;
    vx::damaged_input(errmes, "E-Expect stelstUnknown", set_executor_name);
    return false;
  }
  if (st.sttp(a).first() == 'i' || st.sttp(b).first() == 'i') {
    vx::damaged_input(errmes, "E-Expect Non-Intertemporal sets", set_executor_name);
    return false;
  }
  size = int64_t{st.ssz(a)} - st.ssz(b);
  done = true;
  return true;
}

// The layout of STEL: the blocks of the sets with known names and a size
// or room follow one another in set-number order.
bool layout_ok(fstr errmes) {
  using kxinc5::st;
  int64_t sum = 0;
  for (int32_t k = 1; k <= st.numst; ++k) {
    if (st.stelst(k).first() != 'k' || (st.ssz(k) < 0 && st.elad(k) <= 0)) continue;
    if (st.elad(k) != sum + 1) {
      vxtog("t", 0, "\\n \\%\\% For set number %i, ELAD is %i but it should be %r.", "\\x", "\\x", " ", " ", " ", k,
            st.elad(k), static_cast<float>(sum + 1), 0.0f, errmes);
      if (vx::passup(errmes, set_executor_name)) return false;
      // The places of the names are those of the Table file (when the
      // tables come from outside; otherwise the program's own fault).
      if (vx::reading_outside_input())
        vx::damaged_file(vxauxunits::st.axt, "header 'ELAD'", errmes, "E-ELAD,SSZ,STELST not consistent",
                         set_executor_name);
      else
        vx::damaged_input(errmes, "E-ELAD,SSZ,STELST not consistent", set_executor_name);
      return false;
    }
    sum += st.ssz(k) >= 0 ? st.ssz(k) : st.szub(k);
  }
  return true;
}

// Room for the N names of SETNO at the end of the used part of STEL, or in
// front of the first later set that has room, whose block and those after
// it move up by N, the last name first.
bool make_room(int32_t setno, fstr errmes) {
  using kxinc5::st;
  const int32_t n = st.ssz(setno);
  int32_t& tpstel = zgtpei::st.tpstel();
  st.elad(setno) = tpstel + 1;
  if (n < 0 || int64_t{tpstel} + n > INT32_MAX) {
    vx::damaged_input(errmes, "E-SSZ(SETNO) problem", set_executor_name);
    return false;
  }
  tpstel += n;
  zgincp(tpstel, kxinc3::st.mmel, "MMEL", errmes);
  if (vx::passup(errmes, set_executor_name)) return false;
  int32_t j = 0;
  for (int32_t k = setno + 1; k <= st.numst && j == 0; ++k)
    if (st.elad(k) > 0) j = k;
  if (j == 0) return true;
  st.elad(setno) = st.elad(j);
  vx::TextArr& stel = kxinc3::st.stel;
  const int64_t room = std::min<int64_t>(kxinc3::st.mmel, stel.size());
  for (int32_t k = st.numst; k >= j; --k) {
    if (st.elad(k) <= 0) continue;
    const int64_t first = st.elad(k), len = st.szub(k);
    if (len < 0 || first + len - 1 + n > room) {
      vx::damaged_input(errmes, "E-ELAD,SSZ,STELST not consistent", set_executor_name);
      return false;
    }
    for (int64_t i = first + len - 1; i >= first; --i) stel(i + n).set(stel(i));
    st.elad(k) += n;
  }
  return true;
}

}  // namespace

void zgrsti(std::string_view caller, int32_t axsun, int32_t& setno, int32_t& szcn, int32_t& iscn, int32_t& iecn,
            fstr errmes) {
  constexpr std::string_view me = "ZGRSTI";
  const vx::record_source src{axsun, vx::runs::read_report::own, me};
  const std::string_view who = executor_code2(caller);
  if (who == "zg") {
    vx::ftext actp(2);
    if (!vx::read_tag(src, actp, errmes)) return;
    if (actp.view() != "st") return vx::damaged_input(errmes, "E-Expected ST", me);
  }
  vx::set_record r;
  if (!vx::read_set_record(src, r, errmes)) return;
  setno = r.n1;
  szcn = r.szcn;
  iscn = r.iscn;
  iecn = r.iecn;
  if (who != "zg" && who != "kx") return;
  vxbsp(axsun, who == "zg" ? 2 : 1, errmes);
  vx::passup(errmes, me);
}

namespace {

// The coefficients whose values give a set's size, first and last element.
struct set_coefficients {
  int32_t szcn = 0, iscn = 0, iecn = 0;
};

// The SET statement's records (with a generated program's read-ahead and
// tag first), checked, and its set number.
bool read_set_statement(bool zg, const vx::run_values& rv, int32_t& setno, vx::set_record& r, set_coefficients& cn,
                        fstr errmes) {
  using kxinc5::st;
  const vx::record_source src{rv.axsun, vx::runs::read_report::common, set_executor_name};
  if (zg) {
    zgrsti("zg", rv.axsun, setno, cn.szcn, cn.iscn, cn.iecn, errmes);
    if (vx::passup(errmes, set_executor_name)) return false;
    vx::ftext actp(2);
    if (!vx::read_tag(src, actp, errmes)) return false;
    if (actp.view() != "st") return vx::damaged_input(errmes, "E-Expected ST", set_executor_name), false;
  }
  if (!vx::read_set_record(src, r, errmes)) return false;
  if (!zg) cn = {r.szcn, r.iscn, r.iecn};
  if (!((r.iscomp == ' ' && !r.setcnd) || r.type == 'n' || r.iscomp == '='))
    return vx::damaged_input(errmes, "E-Unexpected ISCOMP/SETCND,TYPE", set_executor_name), false;
  if (zg) {
    if (r.n1 != setno) return vx::damaged_input(errmes, "E-Unexpected N1", set_executor_name), false;
  } else {
    setno = r.n1;
  }
  if (setno < 1 || setno > std::min<int64_t>(st.numst, st.ssz.size()))
    return vx::damaged_input(errmes, "E-Unexpected N1", set_executor_name), false;
  // The coefficients of an intertemporal set's first and last elements are
  // those of the Auxiliary Table file (headers STIS and STIE).
  if (zg && vx::reading_outside_input() && setno <= st.stiscn.size() && setno <= st.stiecn.size() &&
      (cn.iscn != st.stiscn(setno) || cn.iecn != st.stiecn(setno))) {
    vx::aux_files_disagree("Set " + vx::itoa(setno) + ": ISCN and IECN are " + vx::itoa(cn.iscn) + " and " +
                               vx::itoa(cn.iecn) + " in its record but " + vx::itoa(st.stiscn(setno)) + " and " +
                               vx::itoa(st.stiecn(setno)) + " in its table",
                           "STIS", errmes, "E-Unexpected ISCN", set_executor_name);
    return false;
  }
  // So are the file and the header its names or size are read from
  // (headers STEF and STEH).
  if (zg && vx::reading_outside_input() && setno <= st.stelfn.size() && setno <= st.stelhd.size()) {
    const std::string set = "Set " + vx::itoa(setno) + ": ";
    if (r.stelfn != st.stelfn(setno)) {
      vx::aux_files_disagree(set + "STELFN is '" + vx::itoa(r.stelfn) + "' in its record but '" +
                                 vx::itoa(st.stelfn(setno)) + "' in its table",
                             "STEF", errmes, "E-Unexpected STELFN", set_executor_name);
      return false;
    }
    if (r.stelhd.view() != st.stelhd(setno).view()) {
      vx::aux_files_disagree(set + "STELHD is '" + std::string(vx::rtrim(r.stelhd.view())) + "' in its record but '" +
                                 std::string(vx::rtrim(st.stelhd(setno).view())) + "' in its table",
                             "STEH", errmes, "E-Unexpected STELHD", set_executor_name);
      return false;
    }
  }
  return true;
}

// A generated program's values of those coefficients, into ICMEM(1..3), in
// the pass that works the set out.
bool fetch_coefficient_values(bool zg, const vx::set_record& r, const pass& p, const set_coefficients& cn,
                              fstr errmes) {
  using kxinc5::st;
  if (!(zg && (r.stpostsim == 'n' ? p.prelim : r.stpostsim == 'y' && p.postsimpass2))) return true;
  kxinc4::allicm("?", 3, errmes);
  if (vx::passup(errmes, set_executor_name)) return false;
  const struct {
    int32_t c;
    const char* field;
  } fetch[] = {{cn.szcn, "SZCN"}, {cn.iscn, "ISCN"}, {cn.iecn, "IECN"}};
  for (int32_t word = 1; word <= 3; ++word) {
    const auto& f = fetch[word - 1];
    if (f.c <= 0) continue;
    if (f.c > kxinc1::st.numcs)
      return vx::damaged_input(errmes, "E-Unexpected " + std::string(f.field), set_executor_name), false;
    // The value is that of an integer coefficient of one value.
    if (vx::reading_outside_input()) {
      int32_t n = 0;
      zgcvsiz("cs", f.c, n, errmes);
      if (vx::passup(errmes, set_executor_name)) return false;
      if (n != 1 || kxinc1::st.cstp(f.c).first() != 'i')
        return vx::damaged_input(errmes, "E-Unexpected " + std::string(f.field), set_executor_name), false;
    }
    const std::span<int32_t> into(kxinc4::st.icmem.data() + (word - 1), 1);
    ssctri(st.mmnst, st.ssz, f.c, 0, {}, 1, into, errmes);
    if (vx::passup(errmes, set_executor_name)) return false;
  }
  return true;
}

// What the set's size comes to, before its expressions: SIZE, START (the
// first element of an intertemporal set), and NFOUND with COUNTED when the
// names on a file were counted.
struct set_size {
  int64_t size = 0;
  int64_t start = 0;
  int32_t nfound = 0;
  bool counted = false;
};

// The size as the set's kind gives it.
bool size_of_kind(bool zg, const vx::set_record& r, const pass& p, const set_coefficients& cn, vx::run_values& rv,
                  set_size& z, fstr errmes) {
  using kxinc5::st;
  if (r.iscomp == '=' || r.iscomp == 'e') {
    // below, with the expressions (a set expression's size letter "e"
    // says that its size comes from the expression, not from names on a
    // file)
  } else if (r.iscomp == 'r') {
    if (!vx::set_operand_ok(r.isin, "ISIN", errmes)) return false;
    z.size = st.ssz(r.isin);
  } else if (r.iscomp == 'p') {
    if (!vx::set_operand_ok(r.opno1, "OPNO1", errmes) || !vx::set_operand_ok(r.opno2, "OPNO2", errmes)) return false;
    z.size = int64_t{st.ssz(r.opno2)} * st.ssz(r.opno1);
  } else if (r.setcnd) {
    return condition_set(r, p, z.size, errmes);
  } else if (r.type == 'n' && r.szst == 'f') {
    z.size = r.szub0;
  } else if (r.type == 'n' && r.szst == 'c') {
    if (cn.szcn <= 0) return vx::damaged_input(errmes, "E-Unexpected SZCN", set_executor_name), false;
    int32_t v = 0;
    if (!coefficient_value(zg, cn.szcn, 1, "SZCN", v, errmes)) return false;
    z.size = v;
  } else if (r.type == 'n' && r.szst == 'e') {
    if (!count_names_on_file(r, rv, z.nfound, errmes)) return false;
    z.counted = true;
    z.size = z.nfound;
  } else if (r.type == 'i' && r.elst == 'f') {
    z.size = r.szub0;
  } else if (r.type == 'i' && r.elst == 'i') {
    int32_t vs = 0, ve = 0;
    if (cn.iscn > 0 && !coefficient_value(zg, cn.iscn, 2, "ISCN", vs, errmes)) return false;
    if (cn.iecn > 0 && !coefficient_value(zg, cn.iecn, 3, "IECN", ve, errmes)) return false;
    z.start = int64_t{r.isin} + vs;
    const int64_t end = int64_t{r.iein} + ve;
    z.size = std::max<int64_t>(0, end - z.start + 1);
    if (r.szst == 'f' && z.size != r.szub0)
      return vx::damaged_input(errmes, "E-Size and Max size expected equal", set_executor_name), false;
    if (z.start < INT32_MIN || z.start > INT32_MAX || (z.size > 0 && end > INT32_MAX))
      return size_too_large(r, z.size > INT32_MAX ? z.size : INT32_MAX + int64_t{1}, r.szub0, errmes), false;
  } else {
    const std::string t(1, r.type), sz(1, r.szst), el(1, r.elst);
    vxto2("TYPE=\"%t\", SZST=\"%t\"", "\\x", t, sz, 0, 0, errmes);
    if (vx::passup(errmes, set_executor_name)) return false;
    vxto1("ELST=\"%t\"", el, 0, errmes);
    if (vx::passup(errmes, set_executor_name)) return false;
    return vx::damaged_input(errmes, "E-Unexpected TYPE, SZST and/or ELST", set_executor_name), false;
  }
  return true;
}

// Names on a file: their count, at most the declared size once the sets
// are laid out.
bool names_on_file(const vx::set_record& r, const pass& p, vx::run_values& rv, set_size& z, fstr errmes) {
  if (r.type == 'n' && r.elst == 'r' && !z.counted && !count_names_on_file(r, rv, z.nfound, errmes)) return false;
  if (!(r.type == 'n' && r.szst == 'e' && z.nfound > r.szub0 && !p.prelimsets)) return true;
  vxtog("t", 0, "\\n  At header '%s' expected at most %i", " names but found %i.", "\\x", r.stelhd, " ", " ", r.szub0,
        z.nfound, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, set_executor_name)) return false;
  return vx::fail(errmes, "E-Too many names", set_executor_name), false;
}

// The size of a set expression, or of a set equal to another (whose
// intertemporal kind may differ, which is said).
bool expression_size(int32_t setno, const vx::set_record& r, int64_t& size, fstr errmes) {
  using kxinc5::st;
  if (r.iscomp == 'e') {
    bool done = false;
    if (!unknown_complement(setno, size, done, errmes)) return false;
    if (done) return true;
    int32_t doneok = 0, thissize = 0;
    vx::ftext errortype(20);
    zgstexp("zg", setno, st.mmnst, st.numst, st.ssz, st.elad, st.stelst, st.stnm, 0, 0, 0, 0, vx::statement_site{},
            doneok, errortype, thissize, errmes);
    if (vx::passup(errmes, set_executor_name)) return false;
    if (!doneok) return vx::damaged_input(errmes, "E-Expect DoneOK true [1]", set_executor_name), false;
    size = thissize;
    return true;
  }
  if (r.iscomp != '=') return true;
  if (!vx::set_operand_ok(r.opno1, "OPNO1", errmes)) return false;
  size = st.ssz(r.opno1);
  const char to = st.sttp(setno).first(), from = st.sttp(r.opno1).first();
  if (to == from) return true;
  if (to == 'i' && from == 'n')
    vxto("  [Converting non-intertemporal set to intertemporal]", errmes);
  else if (to == 'n' && from == 'i')
    vxto("  [Converting intertemporal set to non-intertemporal]", errmes);
  else
    return vx::damaged_input(errmes, "E-Unexpected STTP combination in Set Equality case", set_executor_name), false;
  return !vx::passup(errmes, set_executor_name);
}

// The set's size and element names as worked out, checked against its
// declared size and the element table, and reported.
bool settle_set(std::string_view who, int32_t setno, const vx::set_record& r, const pass& p, int32_t oldsz,
                const set_size& z, vx::run_values& rv, fstr errmes) {
  using kxinc5::st;
  if (z.size > INT32_MAX) return size_too_large(r, z.size, r.szub0, errmes), false;
  st.ssz(setno) = static_cast<int32_t>(z.size);
  // Room for the names.
  constexpr std::string_view with_room = "ripEF=R";
  if ((p.prelim || p.postsimpass2) && p.prelimsets && (p.prelim || oldsz == -1) &&
      with_room.find(r.elst) != std::string_view::npos && !make_room(setno, errmes))
    return false;
  vx::make_element_names(who, setno, r, static_cast<int32_t>(z.start), z.nfound, rv, errmes);
  if (vx::isE(errmes)) return false;
  if (!p.prelimsets && st.ssz(setno) > r.szub0) return size_too_large(r, st.ssz(setno), r.szub0, errmes), false;
  if (st.elad(setno) > 0) {
    zgincp(st.elad(setno), kxinc3::st.mmel, "MMEL", errmes);
    if (vx::passup(errmes, set_executor_name)) return false;
  }
  vxto1("  [Set has size %i.]", " ", st.ssz(setno), errmes);
  if (vx::passup(errmes, set_executor_name)) return false;
  if (!layout_ok(errmes)) return false;
  st.szub(setno) = st.ssz(setno);
  return true;
}

}  // namespace

void zgst(std::string_view caller, int32_t& setno, vx::run_values& rv, fstr errmes) {
  using kxinc5::st;
  const std::string_view who = executor_code2(caller);
  const bool zg = who == "zg";
  if (!zg && who != "kx") return vx::interr(errmes, "E-Unexpected CALLER", set_executor_name);
  vx::set_record r;
  set_coefficients cn;
  if (!read_set_statement(zg, rv, setno, r, cn, errmes)) return;
  const pass p;
  if (!fetch_coefficient_values(zg, r, p, cn, errmes)) return;

  // Due test.
  const int32_t oldsz = st.ssz(setno);
  if (skipped(r.stpostsim, rv.fstpas != 0, p)) return;
  if (st.szub(setno) != r.szub0) {
    vxto2i("SZUB0=%i, SZUB(SETNO)=%i", "\\x", r.szub0, st.szub(setno), errmes);
    if (vx::passup(errmes, set_executor_name)) return;
    // From outside, the record and the table of the set disagree.
    if (!vx::reading_outside_input()) return vx::damaged_input(errmes, "E-SZUB0 problem", set_executor_name);
    return vx::aux_files_disagree("Set " + vx::itoa(setno) + ": SZUB0 is '" + vx::itoa(r.szub0) +
                                      "' in its record but '" + vx::itoa(st.szub(setno)) + "' in its table",
                                  "SZUB", errmes, "E-SZUB0 problem", set_executor_name);
  }
  vxto1("Set '%t'", vx::rtrim(r.stnm), 0, errmes);
  if (vx::passup(errmes, set_executor_name)) return;

  set_size z;
  z.size = oldsz;
  if (!size_of_kind(zg, r, p, cn, rv, z, errmes) || !names_on_file(r, p, rv, z, errmes)) return;
  if (!expression_size(setno, r, z.size, errmes)) return;
  settle_set(who, setno, r, p, oldsz, z, rv, errmes);
}
