#include "statements/check_on_read.h"

#include <string>
#include <vector>

#include "header_arrays/real_arrays.h"
#include "manual_refs/vxmanref.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "statements/element_names.h"

namespace {

using vx::fstr;

// A discrepancy letter of the sets, elements or coefficient position: "y"
// counts as "f", any letter but "f", "w" and "n" as "w".
char level(char c) {
  if (c == 'y' || c == 'f') return 'f';
  if (c == 'n') return 'n';
  return 'w';
}

bool same_name(std::string_view a, std::string_view b) {
  int32_t equal = 0;
  vx::ftext dummy(1);
  icceq2(vx::rtrim(a), vx::rtrim(b), equal, dummy);
  return equal != 0;
}

// One entry of a compared list: the model's set and fixed element, or the
// file's position.
struct model_arg {
  int32_t set = 0, el = 0;
};

// The file's information about position P, through its set entry.
struct file_view {
  const ha::readsetinfo& si;
  int32_t eltinfo = 0;
  int32_t nfdim() const { return si.nsets; }
  int32_t idx(int32_t p) const {
    const int32_t e = p <= static_cast<int32_t>(si.setpos.size()) ? vx::at1(si.setpos, p) : 0;
    return e >= 1 && e <= si.nsets ? e : p;
  }
  std::string_view name(int32_t p) const { return (*si.setnames)(idx(p)); }
  // The status of the position's set entry; without element information
  // the statuses say nothing.
  char stat(int32_t p) const { return eltinfo ? (*si.status)(idx(p))[0] : 'u'; }
  // Is position P a fixed element?
  bool fixed(int32_t p) const { return eltinfo && (*si.status)(p)[0] == 'e'; }
  // The element name at list position Q, or nothing past the names read.
  bool element(int64_t q, std::string_view& out) const {
    if (!si.ellist || q < 1 || q > si.ellist->size() || q > si.elcap) return false;
    out = (*si.ellist)(q);
    return true;
  }
  int64_t first(int32_t p) const {
    const int32_t e = idx(p);
    return e <= static_cast<int32_t>(si.elstart.size()) ? vx::at1(si.elstart, e) : 0;
  }
  // The fixed element's name of position P.
  bool fixed_name(int32_t p, std::string_view& out) const {
    const int64_t q = p <= static_cast<int32_t>(si.elstart.size()) ? vx::at1(si.elstart, p) : 0;
    return element(q, out);
  }
};

// The model's name of SET, its element names when known, and its M-th
// element's name.
std::string_view model_set(int32_t set) {
  using kxinc5::st;
  return set >= 1 && set <= st.numst ? st.stnm(set) : std::string_view{};
}
bool model_known(int32_t set) {
  using kxinc5::st;
  return set >= 1 && set <= st.numst && st.stelst(set)[0] == 'k';
}
bool model_element(int32_t set, int64_t m, std::string_view& out) {
  if (!model_known(set)) return false;
  const int64_t q = int64_t{kxinc5::st.elad(set)} + m - 1;
  if (q < 1 || q > kxinc3::st.stel.size()) return false;
  out = kxinc3::st.stel(q);
  return true;
}

constexpr std::string_view zgcse_name = "ZGCSE";

// One check of what a Header Array file says about the sets, elements and
// coefficient of the array read against the model, with the compared
// lists: the model's arguments (all with exact checking, else those over a
// set of more than one element) and the file's positions likewise.
struct read_check {
  const vx::read_arguments& a;
  const ha::readsetinfo& si;
  const file_view& f;
  fstr errmes;
  char raw_s = ' ', s = ' ', e = ' ', c = ' ';
  bool exact = false, arginf = false;
  int32_t nfdim = 0;
  std::vector<model_arg> mlist;
  std::vector<int32_t> flist;
  int32_t ncomp = 0, nfcomp = 0;
  std::string kind;  // what differs
  int32_t sev = 0;   // 1 fatal, 2 a warning
  int32_t r = 1;     // the sweep

  read_check(const vx::read_arguments& args, const ha::readsetinfo& info, const file_view& file, fstr err)
      : a(args), si(info), f(file), errmes(err) {}

  void compared_lists() {
    using kxinc5::st;
    for (int32_t j = 1; j <= std::min(a.nind, 7); ++j) {
      const int32_t set = a.argss(j);
      const int32_t size = set >= 1 && set <= st.numst ? st.ssz(set) : 0;
      if (exact || (a.ieint(j) == 0 && size > 1)) mlist.push_back({set, exact ? a.ieint(j) : 0});
    }
    for (int32_t p = 1; p <= nfdim; ++p)
      if (exact || (!f.fixed(p) && a.ext(p) > 1)) flist.push_back(p);
    ncomp = static_cast<int32_t>(mlist.size());
    nfcomp = static_cast<int32_t>(flist.size());
  }

  // An unexpected set on the file (exact "n" only): fatal at once with sets
  // "f", remembered (UNEXPECTED) with sets "w"; any other letter leaves it
  // out.  False after an error.
  bool unexpected_set(bool& unexpected) {
    using kxinc5::st;
    if (exact || (raw_s != 'f' && raw_s != 'y' && raw_s != 'w')) return true;
    for (int32_t p = 1; p <= nfdim; ++p) {
      if (f.fixed(p)) continue;
      int32_t found = 0, pos = 0;
      gicfd(vx::rtrim(f.name(p)), static_cast<int32_t>(st.stnm.size()), st.stnm, 1, st.numst, found, pos, errmes);
      if (vx::passup(errmes, zgcse_name)) return false;
      if (found) continue;
      if (raw_s == 'w') {
        unexpected = true;
        continue;
      }
      vxto1("\\n \\%\\% Unexpected set \"%t\" on the file.", vx::rtrim(f.name(p)), 0, errmes);
      if (!vx::isE(errmes)) vxto("\\n   Unexpected since this set is not in the ZEP file.", errmes);
      if (vx::passup(errmes, zgcse_name)) return false;
      kind = "Set";
      sev = 1;
      break;
    }
    return true;
  }

  // Does a discrepancy of letter L end this sweep?  Sweep 1 reacts to "f"
  // discrepancies only and prints the message SAY first, sweep 2 to every
  // discrepancy that is checked at all.
  template <class Say>
  bool found(char l, const std::string& k, const Say& say) {
    if (r == 1 ? l != 'f' : l == 'n') return false;
    if (r == 1) {
      say();
      if (vx::isE(errmes)) return true;
    }
    kind = k;
    sev = r;
    return true;
  }

  bool argument_count() {
    return found(s, "Number of arguments", [&] {
      vxto2i("\\n\\%\\% Number of arguments on file is %i,", " expected %i.", nfcomp, ncomp, errmes);
    });
  }

  // Compared position J: its set, its fixed element, and (exact checking)
  // a set where an element is expected or the other way round.
  bool position_differs(int32_t j) {
    const model_arg m = mlist[static_cast<std::size_t>(j - 1)];
    const int32_t p = flist[static_cast<std::size_t>(j - 1)];
    const std::string fset(vx::rtrim(f.name(p))), mset(vx::rtrim(model_set(m.set)));
    const bool same_set = same_name(fset, mset);
    if (!same_set && s != 'n' && found(s, "Set", [&] {
          vxtog("t", 0, "\\n\\%\\% Set at argument %i on file is '%t' but", " expected '%t'.", "\\x", fset, mset, " ",
                j, 0, 0.0f, 0.0f, errmes);
        }))
      return true;
    const bool ffix = f.fixed(p);
    std::string_view fel, mel;
    if (m.el > 0 && ffix && same_set && model_known(m.set) && f.fixed_name(p, fel) && model_element(m.set, m.el, mel) &&
        !same_name(fel, mel) && e != 'n' && found(e, "Element", [&] {
          vxtog("t", 0, "\\n\\%\\% Element at argument %i on file is '%t' but", "\\n  expected '%t'.", "\\x",
                vx::rtrim(fel), vx::rtrim(mel), " ", j, 0, 0.0f, 0.0f, errmes);
        }))
      return true;
    if (!exact) return false;
    const char mix = s == 'f' || e == 'f' ? 'f' : 'w';
    if (m.el > 0 && !ffix && model_known(m.set)) {
      std::string_view mname;
      model_element(m.set, m.el, mname);
      if (found(mix, "Set/Element", [&] {
            vxtog("t", 0, "\\n\\%\\% Found set '%t' at argument %i on file but", "\\n  expected element '%t'.", "\\x",
                  fset, vx::rtrim(mname), " ", j, 0, 0.0f, 0.0f, errmes);
          }))
        return true;
    }
    if (m.el == 0 && ffix) {
      std::string_view fname;
      if (f.fixed_name(p, fname) && found(mix, "Set/Element", [&] {
            vxtog("t", 0, "\\n\\%\\% Found element '%t' at argument %i on file but", "\\n  expected set '%t'.", "\\x",
                  vx::rtrim(fname), mset, " ", j, 0, 0.0f, 0.0f, errmes);
          }))
        return true;
    }
    return false;
  }

  // The sets and fixed elements of the compared positions.
  bool positions_differ(bool unexpected) {
    if (r == 2 && unexpected && found(s, "Set", [] {})) return true;
    for (int32_t j = 1; j <= ncomp; ++j) {
      // The file lists fewer positions than are compared.
      if (j > nfcomp) return argument_count();
      if (position_differs(j)) return true;
    }
    return false;
  }

  // The element names of each compared set whose names the file and the
  // model both know.
  bool elements_differ() {
    for (int32_t j = 1; j <= std::min(ncomp, nfcomp); ++j) {
      const model_arg m = mlist[static_cast<std::size_t>(j - 1)];
      const int32_t p = flist[static_cast<std::size_t>(j - 1)];
      if (m.el > 0 || f.fixed(p)) continue;
      if (!same_name(f.name(p), model_set(m.set)) || !model_known(m.set) || f.stat(p) != 'k') continue;
      const int32_t size = kxinc5::st.ssz(m.set);
      for (int32_t k = 1; k <= size; ++k) {
        std::string_view mname, fname;
        model_element(m.set, k, mname);
        const bool present = f.element(f.first(p) + k - 1, fname);
        if (present && same_name(fname, mname)) continue;
        // A name missing from the list read differs from every name.
        const std::string fshown(present ? vx::rtrim(fname) : std::string_view{});
        if (found(e, "Element", [&] {
              vxtog("t", 0, "\\n\\%\\% Element number %i in set at argument %i on file",
                    "\\n  is '%t' but expected '%t'.", "\\x", fshown, vx::rtrim(mname), " ", k, j, 0.0f, 0.0f, errmes);
              if (!vx::isE(errmes)) vxto1("(Set is '%t'.)", vx::rtrim(model_set(m.set)), 0, errmes);
              if (!vx::isE(errmes)) vx::say_names_from_table(m.set);
            }))
          return true;
        break;
      }
    }
    return false;
  }

  // One sweep over the checks, in their order; the first discrepancy it
  // reacts to ends it.
  void sweep(bool unexpected) {
    if (arginf && exact && s != 'n' && ncomp != nfcomp && argument_count()) return;
    if (arginf && (s != 'n' || e != 'n') && positions_differ(unexpected)) return;
    if (arginf && e != 'n' && elements_differ()) return;
    if (c != 'n' && !same_name(vx::rtrim(si.coefname), vx::rtrim(a.coefname)))
      found(c, "Coefficient", [&] {
        vxtog("t", 0, "\\n\\%\\% Coefficient name on file is '%t' but", " expected '%t'.", "\\x",
              vx::rtrim(si.coefname), vx::rtrim(a.coefname), " ", 0, 0, 0.0f, 0.0f, errmes);
      });
  }

  // The discrepancy found: a fatal error, or a warning counted and passed
  // on in ERRMES.
  void report(int32_t unit, std::string_view header, int32_t& ok) {
    const std::string head(vx::rtrim(header));
    ok = 0;
    if (sev == 1) {
      vxto2("(%t information mismatch reading", " from header '%t')", kind, head, 0, 0, errmes);
      if (!vx::isE(errmes) && unit != 0) vxtun(unit);
      if (!vx::isE(errmes)) vxto(" You can turn off check-on-read.", errmes);
      if (!vx::isE(errmes)) vxmanref::manreftt("vxk3.4.4", "[See section 4.4 of VXK-3.]", errmes);
      if (vx::passup(errmes, zgcse_name)) return;
      return vx::fail(errmes, "E:Check-on-read fatal error", zgcse_name);
    }
    vxto2("(\\%\\%WARNING. %t info mismatch reading", " from header '%t')", kind, head, 0, 0, errmes);
    if (!vx::isE(errmes)) vxmanref::manreftt("vxk3.4.4", "[See section 4.4 of VXK-3.]", errmes);
    if (vx::passup(errmes, zgcse_name)) return;
    int32_t one = 1;
    vxwrn("in", one);
    errmes.set("W-Check-on-read warning");
  }
};

}  // namespace

void zgcse(int32_t unit, std::string_view chel, std::string_view header, const vx::read_arguments& a, int32_t setinf,
           const ha::readsetinfo& si, int32_t& ok, fstr errmes) {
  ok = 1;
  const auto at = [&](std::size_t i) { return i < chel.size() ? chel[i] : ' '; };
  const file_view f{si, si.eltinfo};
  read_check k(a, si, f, errmes);
  k.raw_s = at(0);
  k.s = level(k.raw_s);
  k.e = level(at(1));
  k.c = level(at(2));
  k.exact = at(3) == 'y';
  k.nfdim = std::min<int32_t>(std::max(f.nfdim(), 0), 7);
  k.arginf = si.logical != 0;
  k.compared_lists();

  bool unexpected = false;
  if (setinf && !k.unexpected_set(unexpected)) return;
  for (k.r = 1; k.r <= 2 && k.sev == 0 && setinf && !vx::isE(errmes); ++k.r) k.sweep(unexpected);
  if (vx::isE(errmes)) return (void)vx::passup(errmes, zgcse_name);
  if (k.sev != 0) k.report(unit, header, ok);
}

void zggr7c(int32_t unit, std::string_view header, std::span<float> array, const ha::dims7& decl, const ha::dims7& orig,
            const vx::read_arguments& a, const ha::dims7& nssmap, std::span<const int32_t> mpsk, int32_t echo,
            fstr longname, std::string_view chel, vx::TextArr& buffer, fstr errmes) {
  constexpr std::string_view name = "ZGGR7C";
  const bool check = chel.substr(0, 4) != "nnnn";
  vx::TextArr setnames(7, 40), status(7, 1);
  std::vector<int32_t> setpos(7, 0), setsizes(7, 0), elstart(7, 0);
  vx::ftext coefname(40);
  ha::readsetinfo si;
  si.read = check ? 1 : 0;
  si.coefname = coefname.f();
  si.capacity = 7;
  si.setnames = &setnames;
  si.setpos = setpos;
  si.status = &status;
  si.setsizes = setsizes;
  si.elstart = elstart;
  si.elcap = static_cast<int32_t>(buffer.size());
  si.elcapname = "MMRDEL declared in ZGSCRS";
  si.ellist = &buffer;
  fgr7cess(unit, header, array, decl, orig, a.ext, nssmap, mpsk, kxinc6::st.ssmp, kxinc5::st.ssmpst, kxinc5::st.ssios,
           echo, longname, si, errmes);
  if (vx::passup(errmes, name) || !check) return;
  // An "RL" header, or an "RE" header whose set record holds nothing,
  // carries no set information.
  const int32_t setinf = si.nsets > 0 || si.logical != 0 || !vx::rtrim(si.coefname).empty() ? 1 : 0;
  int32_t ok = 1;
  zgcse(unit, chel, header, a, setinf, si, ok, errmes);
  vx::passup(errmes, name);
}
