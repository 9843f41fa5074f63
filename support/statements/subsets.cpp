#include "statements/subsets.h"

#include <algorithm>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "data_files/current_files.h"
#include "header_arrays/matrices_read.h"
#include "manual_refs/vxmanref.h"
#include "model_tables/aux_open.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/outside_input.h"
#include "run_frame/strings.h"
#include "statements/element_names.h"
#include "statements/grow_arrays.h"
#include "statements/statement_records.h"

namespace {

using vx::fstr;

vx::record_source source(int32_t unit, std::string_view name) {
  return vx::record_source{unit, vx::runs::read_report::own, name};
}

// The caller's kind: "zg" reads the action's tag record first, which must be
// "ss"; "kx" reads none.
bool caller_and_tag(std::string_view caller, int32_t unit, std::string_view name, fstr errmes) {
  const std::string_view who = caller.substr(0, std::min<std::size_t>(2, caller.size()));
  if (who == "kx") return true;
  if (who != "zg") {
    vx::interr(errmes, "E-Unexpected CALLER", name);
    return false;
  }
  vx::ftext actp(2);
  if (!vx::read_tag(source(unit, name), actp, errmes)) return false;
  if (actp.view() != "ss") {
    vx::damaged_input(errmes, "E-Expected SS", name);
    return false;
  }
  return true;
}

// Is a statement with this postsim letter carried out in this pass?
bool runs_now(char postsim, int32_t fstpas) {
  const bool prelimsets = zgprei::st.prelimsets() != 0, prelim = zgprei::st.prelim() != 0;
  if (postsim == 'n') return (fstpas && !prelimsets) || (prelim && prelimsets);
  if (postsim == 'y') return zgpostsim1::st.postsimpass2() != 0;
  return false;
}

void announce(std::string_view small, std::string_view big, fstr errmes) {
  vxto2("'%t' as a subset of '%t'", "\\x", small.substr(0, static_cast<std::size_t>(zpsll(small))),
        big.substr(0, static_cast<std::size_t>(zpsll(big))), 0, 0, errmes);
}

// A number taken from a record that indexes a table: within 1..HI, or the
// error "E-Unexpected <FIELD>" (the statement records are damaged).
bool in_range(int32_t v, int64_t hi, std::string_view field, std::string_view name, fstr errmes) {
  if (v >= 1 && v <= hi) return true;
  vx::damaged_input(errmes, "E-Unexpected " + std::string(field), name);
  return false;
}

bool set_ok(int32_t set, std::string_view field, std::string_view name, fstr errmes) {
  if (!in_range(set, std::min<int64_t>(kxinc5::st.numst, kxinc5::st.ssz.size()), field, name, errmes)) return false;
  if (kxinc5::st.ssz(set) >= 0) return true;
  vx::damaged_input(errmes, "E-Unexpected SSZ", name);
  return false;
}

bool subset_ok(int32_t ssno, std::string_view field, std::string_view name, fstr errmes) {
  return in_range(ssno, std::min<int64_t>(kxinc5::st.numss, kxinc5::st.ssmpst.size()), field, name, errmes);
}

// The names of set S lie within STEL.  A statement record that names a set
// without them (a subset by elements of a set whose elements have no
// names) is damage of a statement file from outside.
bool names_ok(int32_t s, std::string_view name, fstr errmes) {
  const int64_t first = kxinc5::st.elad(s), n = kxinc5::st.ssz(s);
  if (n == 0 || (first >= 1 && first + n - 1 <= std::min<int64_t>(kxinc3::st.mmel, kxinc3::st.stel.size())))
    return true;
  vx::damaged_input(errmes, "E-ELAD,SSZ,STELST not consistent", name);
  return false;
}

// A subset record of the model, read from the Auxiliary Statement file:
// its postsim letter is "n" or "y", and its subset's small and big sets are
// the ones that the Auxiliary Table file gives the subset (headers SSLS
// and SSBS).  A record of the run's own extra statements is not checked
// here.
bool model_subset_ok(int32_t ssno, int32_t litsn, int32_t bigsn, char sspostsim, std::string_view name, fstr errmes) {
  if (!vx::reading_outside_input()) return true;
  if (sspostsim != 'n' && sspostsim != 'y') {
    vx::damaged_input(errmes, "E-Unexpected SSPOSTSIM", name);
    return false;
  }
  if (!subset_ok(ssno, "SSNO", name, errmes)) return false;
  const auto agrees = [&](int32_t got, const vx::Arr1<int32_t>& table, std::string_view field,
                          std::string_view header) {
    const int32_t want = ssno <= table.size() ? table(ssno) : 0;
    if (got == want) return true;
    vx::aux_files_disagree("Subset " + vx::itoa(ssno) + ": " + std::string(field) + " is '" + vx::itoa(got) +
                               "' in its record but '" + vx::itoa(want) + "' in its table",
                           header, errmes, "E-Unexpected " + std::string(field), name);
    return false;
  };
  return agrees(litsn, kxinc5::st.ssltsn, "LITSN", "SSLS") && agrees(bigsn, kxinc5::st.ssbgsn, "BIGSN", "SSBS");
}

// The room of SSMP: its capacity, or what is allocated if that is less.
int64_t ssmp_room() { return std::min<int64_t>(kxinc6::st.dssmp, kxinc6::st.ssmp.size()); }

// The SSZ(LITSN) entries of the map of subset SSNO, after the checks that
// the slot was given and lies within SSMP.
bool map_of(int32_t ssno, int32_t litsn, std::string_view name, fstr errmes, std::span<int32_t>& map) {
  const int64_t start = kxinc5::st.ssmpst(ssno), n = kxinc5::st.ssz(litsn);
  if (start <= 0) {
    vx::interr(errmes, "E-Expect SSMPST(SSNO) > 0", name);
    return false;
  }
  if (start + n - 1 > ssmp_room()) {
    incpar(static_cast<int32_t>(std::min<int64_t>(start + n - 1, INT32_MAX)), static_cast<int32_t>(ssmp_room()),
           "DSSMP", errmes);
    if (!vx::passup(errmes, name)) vx::interr(errmes, "E-Parameter value problem", name);
    return false;
  }
  map = std::span<int32_t>(kxinc6::st.ssmp.data() + (start - 1), static_cast<std::size_t>(n));
  return true;
}

// After the report of a set that is not a subset: the header and file
// that set SETNO took its elements from, when it read them from a file.
void elements_from_file(int32_t setno, int32_t rdfsno) {
  using kxinc5::st;
  if (setno < 1 || setno > st.stelfn.size() || setno > st.stelhd.size()) return;
  const int32_t l = st.stelfn(setno);
  if (l < 1 || l > st.mmnfl || rdfsno < 1 || rdfsno > 9 || kxinc5::afv(l, rdfsno) > st.afn.size()) return;
  const std::string_view file = vx::rtrim(st.afn(kxinc5::afv(l, rdfsno)));
  if (file.empty()) return;
  vxtowe("t", 0, "x",
         "  (Elements of set '" + std::string(vx::rtrim(st.stnm(setno))) + "' read from header '" +
             std::string(vx::rtrim(st.stelhd(setno))) + "'.)");
  vxtowe("t", 0, "x", "  File is: " + std::string(file));
}

}  // namespace

void zgniss(std::string_view caller, int32_t ssno, vx::run_values& rv, fstr errmes) {
  constexpr std::string_view name = "ZGNISS";
  using kxinc5::st;
  if (!caller_and_tag(caller, rv.axsun, name, errmes)) return;
  vx::subset_record r;
  if (!vx::read_subset_record(source(rv.axsun, name), r, errmes)) return;
  if (r.n1 != ssno && vx::reading_outside_input()) return vx::damaged_input(errmes, "E-Unexpected N1", name);
  if (!model_subset_ok(ssno, r.litsn, r.bigsn, r.sspostsim, name, errmes)) return;
  if (!runs_now(r.sspostsim, rv.fstpas)) return;
  announce(r.small_name, r.big_name, errmes);
  if (vx::passup(errmes, name)) return;
  if (r.n1 != ssno) return vx::damaged_input(errmes, "E-Unexpected N1", name);
  if (!subset_ok(ssno, "SSNO", name, errmes) || !set_ok(r.litsn, "LITSN", name, errmes) ||
      !set_ok(r.bigsn, "BIGSN", name, errmes))
    return;
  incpar(static_cast<int32_t>(std::min<int64_t>(int64_t{st.ssmpst(ssno)} + st.ssz(r.litsn) - 1, INT32_MAX)),
         kxinc6::st.dssmp, "DSSMP", errmes);
  if (vx::passup(errmes, name)) return;
  if (r.sstp == 'f') return;
  if (r.sstp != 'e' && r.sstp != 'n') return vx::damaged_input(errmes, "E-Unexpected SSTP", name);
  std::span<int32_t> map;
  if (!map_of(ssno, r.litsn, name, errmes, map)) return;
  const int32_t n = st.ssz(r.litsn);
  if (r.sstp == 'e') {
    zgssel(r.litsn, r.bigsn, n, map, rv.rdfsno, errmes);
  } else {
    zgssen(r.ssenfn, rv, r.ssenhd, n, st.ssz(r.bigsn), n, map, errmes);
  }
  vx::passup(errmes, name);
}

void zgssel(int32_t litsn, int32_t bigsn, int32_t dimmap, std::span<int32_t> map, int32_t rdfsno, fstr errmes) {
  constexpr std::string_view name = "ZGSSEL";
  using kxinc5::st;
  if (!set_ok(litsn, "LITSN", name, errmes) || !set_ok(bigsn, "BIGSN", name, errmes)) return;
  const int32_t n = st.ssz(litsn);
  if (dimmap < n) return vx::fail(errmes, "E-DIMMAP is too small", name);
  if (n <= 0) return;
  if (static_cast<int64_t>(map.size()) < n) return vx::interr(errmes, "E-DIMMAP is too small", name);
  if (!names_ok(litsn, name, errmes) || !names_ok(bigsn, name, errmes)) return;
  const vx::TextArr& stel = kxinc3::st.stel;
  for (int32_t i = 1; i <= n; ++i) {
    const std::string_view element = stel(st.elad(litsn) + i - 1);
    int32_t found = 0, p = 0;
    gicfd(element, kxinc3::st.mmel, stel, st.elad(bigsn), st.ssz(bigsn), found, p, errmes);
    if (vx::passup(errmes, name)) return;
    if (found) {
      vx::at1(map, i) = p - st.elad(bigsn) + 1;
      continue;
    }
    const std::string_view small = vx::rtrim(st.stnm(litsn)), big = vx::rtrim(st.stnm(bigsn));
    const std::string_view el = vx::rtrim(element);
    vxto1("\\n Must stop because set '%t' is not", small, 0, errmes);
    if (vx::passup(errmes, name)) return;
    vxto1("  a subset of the set '%t'. This is because", big, 0, errmes);
    if (vx::passup(errmes, name)) return;
    vxto2("   element '%t' of set '%t' is not", "\\x", el, small, 0, 0, errmes);
    if (vx::passup(errmes, name)) return;
    vxto1("    an element of set '%t'.", big, 0, errmes);
    if (vx::passup(errmes, name)) return;
    // A one-element set whose name begins "S@" was made by the translator
    // for a quoted element.
    const std::string_view setname = st.stnm(litsn);
    const std::string_view set12 = setname.substr(0, std::min<std::size_t>(12, setname.size()));
    if (n == 1 && zpsll(set12) > 2 && vx::to_upper(set12[0]) == 'S' && set12[1] == '@') {
      const std::string quoted = "\"" + std::string(el) + "\" in a statement in your ZEPLA Input file.";
      vxtog("t", 0, " Please note that the set '%t' is probably a set",
            "\\n  introduced by ZEPLA to handle the quoted element", "\\n  %t", small, quoted, " ", 0, 0, 0.0f, 0.0f,
            errmes);
      if (vx::passup(errmes, name)) return;
      vxmanref::manreftt("vxk2.4.2.4", "[See section 4.2.4 of VXK-2.]", errmes);
      if (vx::passup(errmes, name)) return;
    }
    elements_from_file(litsn, rdfsno);
    elements_from_file(bigsn, rdfsno);
    // Names that only the Table file gives cannot fail a subset of the
    // model unless that file is damaged.
    if (vx::names_from_table(litsn) && vx::names_from_table(bigsn) && litsn <= zgbas1::st.tablesetexps)
      vx::say_damaged_file(vxauxunits::st.axt,
                           "the names of sets '" + std::string(small) + "' and '" + std::string(big) + "'");
    return vx::fail(errmes, "E-Subset declaration not satisfied", name);
  }
}

void zgssen(int32_t flno, vx::run_values& rv, std::string_view header, int32_t nsmall, int32_t nbig, int32_t dimmap,
            std::span<int32_t> map, fstr errmes) {
  constexpr std::string_view name = "ZGSSEN";
  using kxinc5::st;
  // The file comes from the subset's record: one beyond the model's files
  // is damage of the statement file when that comes from outside.
  if (flno < 1 || flno > st.mmnfl) return vx::damaged_input(errmes, "E-ARG1 problem", name);
  if (flno != rv.lfnord) {
    zgcfn(st.mmnfl, st.afn, flno, rv.rdfsno, errmes);
    if (vx::passup(errmes, name)) return;
    zgcofl(st.afn(kxinc5::afv(flno, rv.rdfsno)), rv.rdun, rv.lfnord, " ", "r", "h", flno, rv.rdfsno, st.mmnfl, st.afs,
           0, errmes);
    if (vx::passup(errmes, name)) return;
  }
  if (dimmap < 0 || static_cast<int64_t>(map.size()) < dimmap) return vx::interr(errmes, "E-DIMMAP is too small", name);
  int32_t n1 = 0, n2 = 0;
  vx::ftext longname(70);
  getivn(rv.rdun, header, map, dimmap, 1, n1, n2, longname, errmes);
  if (vx::passup(errmes, name)) return;
  if (n1 != 1 && n2 != 1) {
    vxtog("t", 0, "\\n  At header '%s' expected vector of %i integers but", "\\x", "\\x", header, " ", " ", nsmall, 0,
          0.0f, 0.0f, errmes);
    if (vx::passup(errmes, name)) return;
    vxto2i("   found a matrix of size %i by %i.", "\\x", n1, n2, errmes);
    if (vx::passup(errmes, name)) return;
    return vx::fail(errmes, "E-Matrix found when vector expected", name);
  }
  if (!((n1 == nsmall && n2 == 1) || (n2 == nsmall && n1 == 1))) {
    vxtog("t", 0, "\\n  At header '%s' expected %i integers but found %i.", "\\x", "\\x", header, " ", " ", nsmall,
          std::max(n1, n2), 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, name)) return;
    return vx::fail(errmes, "E-Size mismatch", name);
  }
  for (int32_t i = 1; i <= nsmall; ++i) {
    const int32_t v = vx::at1(map, i);
    if (v >= 1 && v <= nbig) continue;
    vxtog("t", 0, "\\n  At header '%s' expected numbers between one and %i", "\\n    but one is equal to %i.", "\\x",
          header, " ", " ", nbig, v, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, name)) return;
    return vx::fail(errmes, "E-Value out of range", name);
  }
  bool increasing = true;
  for (int32_t i = 2; i <= nsmall && increasing; ++i) increasing = vx::at1(map, i - 1) < vx::at1(map, i);
  if (increasing) return;
  // The values lie in 1..NBIG: a table of those seen finds the first equal
  // pair (k, l) in the order k, then l, by the earliest second element.
  std::vector<int32_t> first_at(static_cast<std::size_t>(nbig) + 1, 0);
  int32_t best_k = 0, best_l = 0;
  for (int32_t l = 1; l <= nsmall; ++l) {
    int32_t& f = first_at[static_cast<std::size_t>(vx::at1(map, l))];
    if (f == 0) {
      f = l;
    } else if (best_k == 0 || f < best_k) {
      best_k = f;
      best_l = l;
    }
  }
  if (best_k == 0) return;
  vxtog("t", 0, "\\n  At header '%s' expected numbers to be distinct,but", "\\n   found two equal to %i.", "\\x",
        header, " ", " ", vx::at1(map, best_l), 0, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, name)) return;
  vx::fail(errmes, "E-Values not distinct", name);
}

void zgrssi(int32_t unit, int32_t backsp, int32_t& ssno, fstr settp, int32_t& litsn, fstr sstp, fstr errmes) {
  constexpr std::string_view name = "ZGRSSI";
  vx::subset_prerecord r;
  if (!vx::read_subset_prerecord(source(unit, name), r, errmes)) return;
  ssno = r.ssno;
  settp.set(std::string_view(&r.settp, 1));
  litsn = r.litsn;
  sstp.set(std::string_view(&r.sstp, 1));
  if (!backsp) return;
  vxbsp(unit, 1, errmes);
  vx::passup(errmes, name);
}

void zgiss(std::string_view caller, int32_t ssno, vx::run_values& rv, fstr errmes) {
  constexpr std::string_view name = "ZGISS";
  using kxinc5::st;
  if (!caller_and_tag(caller, rv.axsun, name, errmes)) return;
  vx::intertemporal_subset_record r;
  if (!vx::read_intertemporal_subset_record(source(rv.axsun, name), r, errmes)) return;
  if (r.n1 != ssno && vx::reading_outside_input()) return vx::damaged_input(errmes, "E-N1 unexpected value", name);
  if (!model_subset_ok(ssno, r.litsn, r.bigsn, r.sspostsim, name, errmes)) return;
  if (!runs_now(r.sspostsim, rv.fstpas)) return;
  announce(r.small_name, r.big_name, errmes);
  if (vx::passup(errmes, name)) return;
  if (r.n1 != ssno) return vx::damaged_input(errmes, "E-N1 unexpected value", name);
  if (!in_range(ssno, std::min<int64_t>(st.numss, st.ssios.size()), "SSNO", name, errmes) ||
      !set_ok(r.litsn, "LITSN", name, errmes) || !set_ok(r.bigsn, "BIGSN", name, errmes))
    return;
  const std::string_view small = r.small_name.view(), big = r.big_name.view();
  const auto not_a_subset = [&](const char* line) {
    vxto2(line, "\\x", small.substr(0, static_cast<std::size_t>(zpsll(small))),
          big.substr(0, static_cast<std::size_t>(zpsll(big))), 0, 0, errmes);
    if (vx::passup(errmes, name)) return;
    vx::fail(errmes, "E-Not a subset", name);
  };
  int32_t& ssios = st.ssios(ssno);
  if (r.elst == 'i') {
    ssios = st.stist(r.litsn) - st.stist(r.bigsn);
    if (ssios < 0) return not_a_subset("\\n The first element of '%t' is not in '%t'.");
  } else if (r.elst == 'f' || r.elst == '=') {
    if (st.ssz(r.litsn) > 0) {
      if (!names_ok(r.litsn, name, errmes)) return;
      int32_t found = 0, p = 0;
      gicfd(kxinc3::st.stel(st.elad(r.litsn)), kxinc3::st.mmel, kxinc3::st.stel, st.elad(r.bigsn), st.ssz(r.bigsn),
            found, p, errmes);
      if (vx::passup(errmes, name)) return;
      if (!found) return vx::interr(errmes, "E-Element not found", name);
      ssios = p - st.elad(r.bigsn);
    } else {
      ssios = 0;  // an empty small set has no first element to look up
    }
  } else {
    return vx::damaged_input(errmes, "E-Unexpected ELST:" + std::string(1, r.elst), name);
  }
  // The whole small set must follow within the big set.
  if (int64_t{ssios} + st.ssz(r.litsn) > st.ssz(r.bigsn))
    return not_a_subset("\\n The last element of '%t' is not in '%t'.");
}

void zgssc(std::string_view caller, int32_t ssno, int32_t litsn, std::string_view dname, vx::run_values& rv,
           fstr errmes) {
  constexpr std::string_view name = "ZGSSC";
  using kxinc5::st;
  if (!caller_and_tag(caller, rv.axsun, name, errmes)) return;
  vx::complement_subset_record r;
  if (!vx::read_complement_subset_record(source(rv.axsun, name), r, errmes)) return;
  const bool prelimsets = zgprei::st.prelimsets() != 0, prelim = zgprei::st.prelim() != 0;
  if (!((rv.fstpas && !prelimsets) || (prelim && prelimsets))) return;
  announce(r.small_name, r.big_name, errmes);
  if (vx::passup(errmes, name)) return;
  if (!subset_ok(ssno, "SSNO", name, errmes) || !set_ok(litsn, "LITSN", name, errmes) ||
      !set_ok(r.a, "A", name, errmes) || !set_ok(r.b, "B", name, errmes))
    return;
  // A post-simulation subset gets its slot only in the post-simulation
  // passes, while a complement is carried out in the preliminary pass.
  if (st.sspostsim(ssno)[0] == 'y') return vx::interr(errmes, "E-Complement subset of the postsim part", name);
  incpar(static_cast<int32_t>(std::min<int64_t>(int64_t{st.ssmpst(ssno)} + st.ssz(litsn) - 1, INT32_MAX)),
         kxinc6::st.dssmp, vx::rtrim(dname), errmes);
  if (vx::passup(errmes, name)) return;
  std::span<int32_t> map;
  if (!map_of(ssno, litsn, name, errmes, map)) return;

  // Every position of B carried up the chain, each step checked against its
  // map and the set it leads to; the positions of A reached are hit.
  const int32_t na = st.ssz(r.a), nb = st.ssz(r.b);
  std::vector<char> hit(static_cast<std::size_t>(na) + 1, 0);
  for (int32_t chain = 1; chain <= r.nssmap; ++chain) {
    const int32_t t = r.chain(chain);
    if (!subset_ok(t, "chain entry", name, errmes)) return;
    if (!set_ok(st.ssltsn(t), "small set of chain", name, errmes) ||
        !set_ok(st.ssbgsn(t), "big set of chain", name, errmes))
      return;
    if (st.ssmpst(t) <= 0 || int64_t{st.ssmpst(t)} + st.ssz(st.ssltsn(t)) - 1 > ssmp_room())
      return vx::interr(errmes, "E-Chain subset without a map", name);
  }
  for (int32_t i = 1; i <= nb; ++i) {
    int64_t o = i;
    for (int32_t chain = 1; chain <= r.nssmap; ++chain) {
      const int32_t t = r.chain(chain);
      if (o < 1 || o > st.ssz(st.ssltsn(t))) return vx::interr(errmes, "E-Position outside a chain map", name);
      o = kxinc6::st.ssmp(st.ssmpst(t) + o - 1);
      if (o < 1 || o > st.ssz(st.ssbgsn(t))) return vx::interr(errmes, "E-Position outside a chain map", name);
    }
    if (o >= 1 && o <= na) hit[static_cast<std::size_t>(o)] = 1;
  }
  int32_t count = 0;
  for (int32_t j = 1; j <= na; ++j) count += hit[static_cast<std::size_t>(j)] ? 0 : 1;
  // Counted before anything is stored, so that a wrong count never writes
  // past the slot.
  tsteqi(count, st.ssz(litsn), "E 1 100", errmes);
  if (vx::passup(errmes, name)) return;
  int32_t k = 0;
  for (int32_t j = 1; j <= na; ++j)
    if (!hit[static_cast<std::size_t>(j)]) map[static_cast<std::size_t>(k++)] = j;
}

namespace vx {

void give_subset_slot(int32_t ssno, int32_t litsn, fstr errmes) {
  constexpr std::string_view name = "SSSLOT";
  using kxinc5::st;
  if (!subset_ok(ssno, "SSNO", name, errmes) || !set_ok(litsn, "LITSN", name, errmes)) return;
  const char post = st.sspostsim(ssno)[0];
  const bool now = (zgprei::st.prelim() != 0 && post == 'n') || (zgpostsim1::st.postsimpass2() != 0 && post == 'y');
  if (!now || st.ssmpst(ssno) > 0) return;
  int32_t& nssmp = zgtpsi::st.nssmp();
  const int32_t n = st.ssz(litsn);
  if (int64_t{nssmp} + std::max(n, 1) > INT32_MAX) return vx::interr(errmes, "E-Too many subset map entries", name);
  st.ssmpst(ssno) = nssmp + 1;
  nssmp += n;
  zgincp(nssmp + std::max(1, n) - n, kxinc6::st.dssmp, "DSSMP", errmes);
  vx::passup(errmes, name);
}

}  // namespace vx
