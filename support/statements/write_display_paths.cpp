#include "statements/write_display_paths.h"

#include <algorithm>
#include <string>

#include "header_arrays/matrix_writers.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/outside_input.h"
#include "run_frame/strings.h"
#include "run_frame/work_arrays.h"
#include "statements/block_copies.h"
#include "statements/coefficient_values.h"
#include "statements/display_file.h"
#include "statements/set_writes.h"
#include "statements/text_writes.h"
#include "text_data/array_output.h"
#include "text_data/string_lists.h"

namespace {

using vx::fstr;
constexpr std::string_view display_paths_name = "ZGSCRS";

// A record of the action that does not fit the model's tables: damage of
// the statement file when it comes from outside (an internal error when
// the run wrote the records itself).
bool paths_refuse(fstr errmes, std::string_view message) {
  vx::damaged_input(errmes, message, display_paths_name);
  return false;
}

// The comment of a statement as the text outputs show it: a control
// character (which no sound statement file holds) is shown as '?', as the
// messages show one.
std::string shown_comment(const vx::main_record& m) {
  std::string s(m.cmtxt.view());
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return s;
}

std::string cut70(std::string s) {
  if (s.size() > 70) s.resize(70);
  return s;
}

// The default long name of a WRITE to a Header Array file (no long name in
// the statement).
bool default_long_name(vx::rwd_action& a, fstr errmes) {
  using kxinc5::st;
  auto& c1 = kxinc1::st;
  const vx::main_record& m = a.g.main;
  if (a.iswm) {
    const vx::mapping_record& mp = a.g.mapping;
    if (!kxinc5::known_set(mp.mpdom) || !kxinc5::known_set(mp.mpcod)) return paths_refuse(errmes, "E-Unexpected MPDOM");
    a.long_name = cut70("Mapping " + std::string(vx::rtrim(mp.mpname.view())) + " from " +
                        std::string(vx::rtrim(st.stnm(mp.mpdom))) + "(" + vx::itoa(st.ssz(mp.mpdom)) + ") to " +
                        std::string(vx::rtrim(st.stnm(mp.mpcod))) + "(" + vx::itoa(st.ssz(mp.mpcod)) + ")");
    return true;
  }
  if (m.nind > 7) return paths_refuse(errmes, "E - MMIND problem");
  if (!a.isvar) {
    // An earlier READ of the same array from a Header Array file.
    ha::dims7 codes(0);
    for (int32_t i = 1; i <= m.nind; ++i) codes(i) = a.elpos(i) > 0 ? -a.elpos(i) : a.argss(i);
    int32_t r = 0;
    for (int32_t j = 1; j < a.k; ++j) {
      if (st.igtp(j).view().substr(0, 2) != "rd") continue;
      ++r;
      if (r > c1.numrd || r > c1.rdfln.size()) break;
      const int32_t f = c1.rdfln(r);
      if (f < 1 || f > st.mmnfl || c1.rdinit(r)[0] != 'y' || st.flfm(f)[0] != 'h' || c1.rdcsn(r) != a.csno) continue;
      bool same = true;
      for (int32_t i = 1; i <= 7 && same; ++i) same = c1.rdarg(r, i) == codes(i);
      if (!same || vx::rtrim(c1.rdlnm(r)).empty()) continue;
      a.long_name = c1.rdlnm(r);
      return true;
    }
  }
  const std::string label(vx::rtrim(a.isvar ? c1.vclb(a.csno) : c1.cslb(a.csno)));
  if (m.argknd == 's' && !label.empty()) {
    a.long_name = cut70(label);
    return true;
  }
  std::string text(vx::rtrim(m.cvname.view()));
  if (m.nind >= 1) {
    vx::ftext args(1024);
    int32_t len = 0;
    vxses2(m.nind, ",", a.argss, a.elpos, st.numst, st.stnm, st.stelst, st.elad,
           static_cast<int32_t>(kxinc3::st.stel.size()), kxinc3::st.stel, args, len, errmes);
    if (vx::passup(errmes, display_paths_name)) return false;
    text += std::string(args.view().substr(0, static_cast<std::size_t>(std::max(len, 0))));
  }
  if (!label.empty()) text += " " + label;
  a.long_name = cut70(text);
  return true;
}

// The long name for the value writer: blank there means the object's own
// name, "%none%" a blank long name.
std::string writer_long_name(const vx::rwd_action& a) {
  if (vx::rtrim(a.long_name.view()).empty()) return a.noln ? std::string() : std::string("%none%");
  return std::string(a.long_name.view());
}

// Whether a due WRITE is still left out in this pass: a WRITE of all such
// arrays at once is left to the later step that does it, other WRITEs wait
// for the passes that write, and an update-mode WRITE of a coefficient read
// in the preliminary pass is not made at the very end.  ERRMES may hold an
// error.
bool left_out(const vx::rwd_action& a, const vx::run_values& rv, fstr errmes) {
  const vx::main_record& m = a.g.main;
  const bool terminal = a.istx && a.unit == 0;
  if (a.iswr && !m.updmod) {
    if ((rv.frstrd && rv.subcnt == 1) || a.ps3) {
      if (cplog1::st.approxrun() && !cplog7::st.noaccrun() && a.isha) {
        if (!rv.wtalls) vx::interr(errmes, "E-Expect WTALLS to be true", display_paths_name);
        return true;
      }
    } else if (!((cplog1::st.accrun() && !cplog1a::st.noallwrites()) || terminal)) {
      return true;
    }
  }
  return a.iswr && m.updmod && m.prelrd == 'n' && rv.passno == rv.npass && rv.ksint == rv.nsubint && !rv.updall;
}

// The long name of a WRITE to a Header Array file: built when the statement
// gives none, that of its READ for an updated file.
bool write_long_name(vx::rwd_action& a, fstr errmes) {
  auto& c1 = kxinc1::st;
  const vx::main_record& m = a.g.main;
  if (a.iswr && a.isha && !m.updmod && a.noln && a.csno > 0 && m.cstp != 'S' && m.cstp != 's' &&
      !default_long_name(a, errmes))
    return false;
  if (a.iswr && a.isha && m.updmod) {
    if (m.readno < 1 || m.readno > c1.mmnrd || m.readno > c1.rdlnm.size())
      return paths_refuse(errmes, "E-Unexpected READNO");
    a.long_name = c1.rdlnm(m.readno);
    if (vx::rtrim(a.long_name.view()).empty() && a.csno > 0) a.long_name = c1.cslb(a.csno).view().substr(0, 70);
  }
  return true;
}

// The current write file, and the progress line.
bool write_file_and_progress(vx::rwd_action& a, vx::run_values& rv, fstr errmes) {
  const vx::main_record& m = a.g.main;
  if (a.iswr && !vx::switch_data_file(a, rv, errmes)) return false;
  if (!kxinc1::st.echo1) return true;
  if (a.isds)
    vxto1("Displaying '%t'", vx::rtrim(m.cvname.view()), 0, errmes);
  else if (!m.updmod && a.csno > 0)
    vxto1("Writing '%t'", vx::rtrim(m.cvname.view()), 0, errmes);
  else if (!m.updmod && m.cstp == 's')
    vxto1("Writing elements of set '%t'", vx::rtrim(m.cvname.view()), 0, errmes);
  return !vx::passup(errmes, display_paths_name);
}

// What the writers of one action share: the text layout (record length,
// layout and separator; an updated text file keeps the layout it was read
// in), the set labels and the object's short name.
struct write_context {
  int32_t recl = 0;
  vx::ftext opt{3};
  std::string sep;
  vx::set_labels labels;
  std::string_view cname;
  int32_t echo = 0;
  std::span<const int32_t> chain;
  int32_t nolabels = 0;  // no element labels (NEL), on text files only
};

bool text_layout(const vx::rwd_action& a, const vx::run_values& rv, write_context& w, fstr errmes) {
  using kxinc5::st;
  auto& c1 = kxinc1::st;
  const vx::main_record& m = a.g.main;
  w.recl = a.iswr && a.flno >= 1 ? st.flrls(a.flno) : 0;
  w.opt = m.txoo.view();
  w.sep = std::string(1, m.sepch);
  w.nolabels = a.unit != 0 && rv.nolabels ? 1 : 0;
  if (a.iswr && a.flno == -1 && !m.updmod) w.opt = rv.termtx.view();
  if (!(a.iswr && m.updmod && a.istx)) return true;
  if (m.readno < 1 || m.readno > c1.mmnrd || m.readno > c1.rdtxor.size())
    return paths_refuse(errmes, "E-Unexpected READNO");
  const char l = c1.rdtxor(m.readno)[0];
  if (l == 'c' || l == 'r') {
    w.opt = l == 'c' ? "col" : "row";
    w.sep = " ";
  } else if (l == 's') {
    w.opt = "sso";
    w.sep = ",";
  } else {
    return paths_refuse(errmes, "E-Unexpected RDTXOR");
  }
  return true;
}

// The layout of an array's text write, which comes from its statement
// record unless the write goes to the terminal or updates a text file: one
// that no sound record holds is damage of the record's file.
bool known_layout(const vx::rwd_action& a, const write_context& w, fstr errmes) {
  if (a.flno == -1 || a.g.main.updmod) return true;
  const std::string_view o = w.opt.view();
  if (o == "row" || o == "col" || o == "sse" || o == "sso") return true;
  return paths_refuse(errmes, "E-Unexpected TXOO");
}

// Comment lines before text output.
bool comment_lines(const vx::rwd_action& a, const write_context& w, fstr errmes) {
  using kxinc5::st;
  const vx::main_record& m = a.g.main;
  if (!(a.iswr && a.istx && m.flform != 'g')) return true;
  if (a.csno >= 1) {
    zghwct(a.unit, m.cvname.view(), m.nind, a.orig, a.ext, std::string_view(&a.labsep, 1), shown_comment(m), a.argss,
           a.elpos, w.labels, errmes);
    return !vx::passup(errmes, display_paths_name);
  }
  if (m.cstp != 's') return true;
  const int32_t s = -a.csno;
  if (s < 1 || s > st.numst) return paths_refuse(errmes, "E-Unexpected CSNO");
  vxtog("u", a.unit, "\\n! Elements of the set '%t'", "\\n! -------------------------\\n", "\\x", vx::rtrim(st.stnm(s)),
        " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  return !vx::passup(errmes, display_paths_name);
}

// A WRITE of all sets (CSTP "S") or of the elements of one set ("s").
void write_sets(vx::rwd_action& a, const vx::run_values& rv, const write_context& w, fstr errmes) {
  using kxinc5::st;
  const vx::main_record& m = a.g.main;
  if (m.cstp == 'S') {
    if (!a.iswr || !a.isha || a.csno >= 0) return (void)paths_refuse(errmes, "E-Problem when CSTP=S");
    zgwase(std::string_view(&m.flform, 1), rv.wrun, rv.frstrd && rv.subcnt == 1, a.ps3, st.numst, w.labels, st.stlb,
           st.stelhd, st.stpostsim, errmes);
    vx::passup(errmes, display_paths_name);
    return;
  }
  if (!a.iswr || a.csno >= 0) return (void)paths_refuse(errmes, "E-Unexpected when CSTP=s");
  const int32_t s = -a.csno;
  if (s > st.numst) return (void)paths_refuse(errmes, "E-Unexpected CSNO");
  if (a.isha && a.noln)
    a.long_name = cut70("Set " + std::string(vx::rtrim(st.stnm(s))) + " " + std::string(st.stlb(s).view()));
  zgwse(std::string_view(&m.flform, 1), a.isha ? rv.wrun : a.unit, s, w.labels, a.header.view(), a.long_name.view(),
        errmes);
  vx::passup(errmes, display_paths_name);
}

// Update mode: whether the updated values are written (UPDATED), and the
// integer values of a generated program staged for the writers.
bool update_source(const vx::rwd_action& a, bool& updated, fstr errmes) {
  using kxinc5::st;
  const vx::main_record& m = a.g.main;
  updated = false;
  if (!m.updmod) return true;
  if (m.cstp == 'r' && m.csiufm == 'y') {
    if (!a.isha) return paths_refuse(errmes, "E-Should never write updated values to text file");
    updated = true;
    return true;
  }
  if (a.caller != "zg" || kxinc1::st.cspostsim(a.csno)[0] != 'n') return true;
  if (m.cstp == 'r' && !a.isha) return paths_refuse(errmes, "E-Should never write updated values to text file");
  if (m.cstp != 'i') return true;
  kxinc4::allicm("?", std::max(a.n, 1), errmes);
  if (!vx::isE(errmes))
    ssctri(st.mmnst, st.ssz, a.csno, kxinc4::st.drcmem,
           {kxinc4::st.rcmem.data(), static_cast<std::size_t>(kxinc4::st.rcmem.size())}, kxinc4::st.dicmem,
           {kxinc4::st.icmem.data(), static_cast<std::size_t>(kxinc4::st.icmem.size())}, errmes);
  return !vx::passup(errmes, display_paths_name);
}

// A DISPLAY of real or integer values: VALUES (with IDIM and IORIG for
// integers) or the real block DECL from ORIG.
void display_values(const vx::rwd_action& a, vx::run_values& rv, const write_context& w, char type,
                    std::span<const float> reals, std::span<const int32_t> ints, const ha::dims7& rdim,
                    const ha::dims7& idim, const ha::dims7& orig, fstr errmes) {
  using kxinc5::st;
  const vx::main_record& m = a.g.main;
  const ha::dims7 ones(1);
  ha::dims7 size(1);
  for (int32_t i = 1; i <= m.nind; ++i) size(i) = st.ssz(a.argset(i));
  vx::TextArr label(1, 80);
  label(1).set(shown_comment(m));
  int32_t decimals = rv.dspdec;
  zgdsp("zg", rv.dsunit, type, reals, ints, m.cvname.view(), m.nind, rdim, idim, orig, a.ext, size, a.argset, a.argss,
        a.elpos, w.labels, 1, label, rv.dspnpg, rv.dspoir, rv.dsprow, rv.dsppag, rv.dsplin, rv.dspwid, rv.dsplen,
        decimals, 0, 0, "DWA", {}, 0, "DIWA", {}, errmes);
  vx::passup(errmes, display_paths_name);
}

// Real values (a coefficient or a variable): to a Header Array file through
// the value writer, else from their staged place to the Display file, a
// GAMS file or a text file.
void write_reals(vx::rwd_action& a, vx::run_values& rv, write_context& w, bool updated, fstr errmes) {
  using kxinc5::st;
  const vx::main_record& m = a.g.main;
  if (a.iswr && a.isha) {
    ha::dims7 sets(0);
    for (int32_t i = 1; i <= m.nind; ++i) sets(i) = a.argss(i);
    (rv.links.zgwcvva ? rv.links.zgwcvva : zgwcvva)(a.caller, a.isvar ? "vc" : "cs", a.csno, updated ? 1 : 0, "har",
                                                    rv.wrun, a.header.view(), writer_long_name(a), 0, 0, 0, {}, 1, 1,
                                                    sets, a.elpos, a.notps, a.nssvis, errmes);
    vx::passup(errmes, display_paths_name);
    return;
  }
  std::span<float> values;
  if (!vx::staged(a, values, errmes)) return;
  std::span<float> work(vxrwk::st.rwork.data(), static_cast<std::size_t>(vxrwk::st.rwork.size()));
  const bool subsets = m.argknd == 'S';
  // The table writer prints in place only a whole array: a display of a
  // part with fixed elements is gathered into the work array first, as a
  // part over subsets is.
  const bool gather = subsets || (a.isds && m.argknd == 'c');
  if (gather) {
    zgtrss("f", vxrwk::st.drwork, "DRWORK", work, a.ext, a.decl, values, a.orig, kxinc6::st.dssmp, kxinc6::st.ssmp,
           a.nssmap, 0, w.chain, st.mmnss, st.ssios, errmes);
    if (vx::passup(errmes, display_paths_name)) return;
  }
  if (a.isds) {
    const ha::dims7 ones(1);
    ha::dims7 least(1);
    for (int32_t i = 1; i <= 7; ++i) least(i) = std::max(a.ext(i), 1);
    return display_values(a, rv, w, 'r', gather ? std::span<const float>(work) : std::span<const float>(values), {},
                          gather ? least : a.decl, ones, gather ? ones : a.orig, errmes);
  }
  if (m.flform == 'g' && !subsets) {
    vx::ftext marks(1);
    zgwrig(a.unit, 'r', m.nind, a.decl, values, ha::dims7(1), {}, w.cname, a.argset, w.labels, w.echo, 0, 0, marks, 1,
           shown_comment(m), errmes);
    vx::passup(errmes, display_paths_name);
    return;
  }
  if (!known_layout(a, w, errmes)) return;
  int32_t ok = 0;
  ha::dims7 sizes = a.ext;
  if (subsets)
    rwr7tx('w', a.unit, 'v', 1, 0, m.nind, a.decl, {}, a.orig, vxrwk::st.drwork, "DRWORK", work, 1, sizes, w.opt, w.sep,
           0, w.recl, w.nolabels, 1, w.cname, a.argss, a.elpos, w.labels, w.echo, ok, 0, a.header.view(),
           a.long_name.view(), errmes);
  else
    rwr7tx('w', a.unit, 'a', 1, 0, m.nind, a.decl, values, a.orig, vxrwk::st.drwork, "DRWORK", work, 1, sizes, w.opt,
           w.sep, 0, w.recl, w.nolabels, 1, w.cname, a.argss, a.elpos, w.labels, w.echo, ok, 0, a.header.view(),
           a.long_name.view(), errmes);
  if (vx::passup(errmes, display_paths_name)) return;
  if (!ok) vx::fail(errmes, "E-Stop because of RWR7TX error", display_paths_name);
}

// A mapping written with the element names of its codomain: the names of
// the first EXT(1) values FROM, to a Header Array file or a text file.
void write_mapping_names(const vx::rwd_action& a, const vx::run_values& rv, std::span<const int32_t> from,
                         fstr errmes) {
  using kxinc5::st;
  const int32_t cod = a.g.mapping.mpcod;
  if (cod < 1 || cod > st.numst) return (void)paths_refuse(errmes, "E-Unexpected MPCOD");
  const int32_t n = a.ext(1);
  vx::TextArr elnames(std::max(n, 1), 12);
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t v = vx::at1(from, j);
    if (v < 1 || v > st.ssz(cod)) {
      vxtog("t", 0, "\\n \\%\\% Value %i of mapping '%t' is", " not an element number of its codomain (entry %i).",
            "\\x", vx::rtrim(a.g.mapping.mpname.view()), " ", " ", v, j, 0.0f, 0.0f, errmes);
      if (vx::passup(errmes, display_paths_name)) return;
      return vx::fail(errmes, "E-Mapping value out of range", display_paths_name);
    }
    elnames(j).set(kxinc3::st.stel(st.elad(cod) + v - 1));
  }
  if (a.isha) {
    putcv(rv.wrun, a.header.view(), elnames, std::max(n, 1), 1, n, 12, a.long_name.view(), errmes);
  } else {
    vxtog("u", a.unit, "%i strings length 12 ;", "\\x", "\\x", " ", " ", " ", n, 0, 0.0f, 0.0f, errmes);
    for (int32_t j = 1; j <= n && !vx::isE(errmes); ++j)
      vxtog("u", a.unit, "%s", "\\x", "\\x", elnames(j), " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  }
  vx::passup(errmes, display_paths_name);
}

// Integer values: one of more than two dimensions as reals through the
// value writer, else from their staged place (gathered first when the
// block does not start at the first position, so that the writers of whole
// matrices get its values) to the Display file, a mapping's writer, a
// Header Array file, a GAMS file or a text file.
void write_integers(vx::rwd_action& a, vx::run_values& rv, write_context& w, fstr errmes) {
  using kxinc5::st;
  const vx::main_record& m = a.g.main;
  if (m.cstp != 'i') return (void)paths_refuse(errmes, "E-Unexpected CSTP");
  if (m.nind > 2 && !a.isds && !(a.istx && m.flform == 'g')) {
    if (m.argknd != 's') return (void)paths_refuse(errmes, "E-Only simple write of int coeff of dim 3 plus allowed");
    vxto1(" !  [Writing values of this integer coefficient as %t.]", "real numbers", 0, errmes);
    if (vx::passup(errmes, display_paths_name)) return;
    const bool terminal = a.istx && a.unit == 0;
    (rv.links.zgwcvv ? rv.links.zgwcvv : zgwcvv)(a.caller, "cs", a.csno,
                                                 a.isha     ? "har"
                                                 : terminal ? "ter"
                                                            : "txt",
                                                 a.isha ? rv.wrun : a.unit, a.header.view(), writer_long_name(a), 0, 1,
                                                 errmes);
    vx::passup(errmes, display_paths_name);
    return;
  }
  std::span<int32_t> values;
  if (!vx::staged(a, values, errmes)) return;
  std::span<int32_t> work(vxiwk::st.iwork.data(), static_cast<std::size_t>(vxiwk::st.iwork.size()));
  const bool gather = m.argknd == 'S' || m.argknd == 'c';
  if (gather) {
    zgtiss("f", vxiwk::st.diwork, "DIWORK", work, a.ext, a.decl, values, a.orig, kxinc6::st.dssmp, kxinc6::st.ssmp,
           a.nssmap, 0, w.chain, st.mmnss, st.ssios, errmes);
    if (vx::passup(errmes, display_paths_name)) return;
  }
  const std::span<int32_t> from = gather ? work : values;
  ha::dims7 least(1);
  for (int32_t i = 1; i <= 7; ++i) least(i) = std::max(a.ext(i), 1);
  const int32_t d1 = gather ? least(1) : a.decl(1), d2 = gather ? least(2) : a.decl(2);
  if (a.isds) {
    const ha::dims7 ones(1);
    ha::dims7 idim(1);
    for (int32_t i = 1; i <= 7; ++i) idim(i) = gather ? least(i) : a.decl(i);
    return display_values(a, rv, w, 'i', {}, from, ones, idim, gather ? ones : a.orig, errmes);
  }
  const bool names = a.iswm && a.g.mapping.mpstyl == 'c';
  if (a.iswm && a.istx && m.argknd == 's') {
    wrmptx(names ? 'c' : 'i', a.unit, a.g.mapping.mpname.view(), values, 0, a.g.mapping.mpdom, a.g.mapping.mpcod,
           st.ssz, st.stnm, st.elad, kxinc3::st.stel, errmes);
    vx::passup(errmes, display_paths_name);
    return;
  }
  if (names) return write_mapping_names(a, rv, from, errmes);
  if (a.isha) {
    putim(rv.wrun, a.header.view(), from, d1, d2, a.ext(1), a.ext(2), a.long_name.view(), errmes);
    vx::passup(errmes, display_paths_name);
    return;
  }
  if (m.flform == 'g') {
    vx::ftext marks(1);
    ha::dims7 idim(1);
    idim(1) = d1;
    idim(2) = d2;
    zgwrig(a.unit, 'i', m.nind, ha::dims7(1), {}, idim, from, w.cname, a.argset, w.labels, w.echo, 0, 0, marks, 1,
           shown_comment(m), errmes);
    vx::passup(errmes, display_paths_name);
    return;
  }
  if (!known_layout(a, w, errmes)) return;
  int32_t ok = 0;
  rwi2tx('w', a.unit, w.opt, m.nind, from, w.sep, w.recl, d1, d2, gather ? 1 : a.orig(1), gather ? 1 : a.orig(2),
         a.ext(1), a.ext(2), w.nolabels, 1, w.cname, a.argss(1), a.argss(2), w.labels, w.echo, ok, 0, a.header.view(),
         a.long_name.view(), errmes);
  if (vx::passup(errmes, display_paths_name)) return;
  if (!ok) vx::fail(errmes, "E-Stop because of RWI2TX error", display_paths_name);
}

}  // namespace

void zgscrs_write_display(vx::rwd_action& a, vx::run_values& rv, fstr errmes) {
  using kxinc5::st;
  const vx::main_record& m = a.g.main;
  if (left_out(a, rv, errmes)) return;
  if (!write_long_name(a, errmes) || !write_file_and_progress(a, rv, errmes)) return;
  write_context w{0,
                  vx::ftext(3),
                  std::string(),
                  vx::set_labels{st.stnm, st.stelst, st.elad, st.ssz, kxinc3::st.stel},
                  m.cvname.view().substr(0, 12),
                  kxinc1::st.echo1,
                  std::span<const int32_t>(a.chain.data(), static_cast<std::size_t>(std::min(a.nmpsk, vx::mxmpsk)))};
  if (!text_layout(a, rv, w, errmes) || !comment_lines(a, w, errmes)) return;
  if (m.cstp == 'S' || m.cstp == 's') return write_sets(a, rv, w, errmes);
  if (a.csno < 1) return (void)paths_refuse(errmes, "E-Unexpected CSNO");
  bool updated = false;
  if (!update_source(a, updated, errmes)) return;
  if (a.isvar || m.cstp == 'r') return write_reals(a, rv, w, updated, errmes);
  write_integers(a, rv, w, errmes);
}
