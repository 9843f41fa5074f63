#include "statements/data_actions.h"

#include <algorithm>
#include <limits>
#include <string>

#include "command_file/option_blocks.h"
#include "data_files/current_files.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/record_runs.h"
#include "model_tables/aux_open.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/kxinc7.h"
#include "model_tables/pass_state.h"
#include "model_tables/psimmod2.h"
#include "model_tables/zgcvsiz.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/outside_input.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxrun.h"
#include "run_frame/work_arrays.h"
#include "run_frame/zgdebg.h"
#include "statements/action_plan.h"
#include "statements/block_copies.h"
#include "statements/check_on_read.h"
#include "statements/coefficient_values.h"
#include "statements/grow_arrays.h"
#include "statements/rwd_action.h"
#include "text_data/array_output.h"

namespace {

using vx::fstr;
constexpr std::string_view data_actions_name = "ZGSCRS";

// A check of a statement record that fails: while the Auxiliary Statement
// file is read the file is damaged (the user's error), otherwise the record
// is the program's own and this is an internal error.
bool actions_refuse(fstr errmes, std::string_view message) {
  vx::damaged_input(errmes, message, data_actions_name);
  return false;
}

// The group of a READ, WRITE or DISPLAY of the model, read from the
// Auxiliary Statement file, against what its fields may hold and what the
// Auxiliary Table file says of its statement.  A field whose value no sound
// file holds (a letter outside its set, a logical other than false where
// the model has nothing it could be true for) is damage of the statement
// file; a field that disagrees with the tables of its statement (its kind,
// object, file, header, arguments) is damage of one of the two files.  A
// value that is valid and agrees with the tables cannot be told from the
// one the translator wrote.
std::string_view text_of(const vx::TextArr& t, int64_t k) { return t(k); }

bool group_field(bool ok, std::string_view field, fstr errmes) {
  if (ok) return true;
  vx::damaged_input(errmes, "E-Unexpected " + std::string(field), data_actions_name);
  return false;
}

// FIELD of the records of statement K holds GOT where header HEADER of
// the table file holds WANT.
bool group_agrees(bool ok, int32_t k, std::string_view field, std::string_view got, std::string_view want,
                  std::string_view header, fstr errmes) {
  if (ok) return true;
  vx::aux_files_disagree("Statement " + vx::itoa(k) + ": " + std::string(field) + " is '" + std::string(got) +
                             "' in its records but '" + std::string(want) + "' in its table",
                         header, errmes, "E-Unexpected " + std::string(field), data_actions_name);
  return false;
}

bool in_letters(char c, std::string_view letters) { return letters.find(c) != std::string_view::npos; }

bool model_group_ok(const vx::rwd_group& g, fstr errmes) {
  using kxinc5::st;
  const auto& c1 = kxinc1::st;
  const vx::main_record& m = g.main;
  const std::string_view actp = g.tag.actp.view();
  const int32_t k = g.tag.k;
  // The letters of the main record.
  if (!group_field(in_letters(m.cstp, "risS"), "CSTP", errmes) ||
      !group_field(in_letters(m.flform, "htg "), "FLFORM", errmes) ||
      !group_field(in_letters(m.prelrd, "yn"), "PRELRD", errmes) ||
      !group_field(in_letters(m.csiufm, "yn"), "CSIUFM", errmes) ||
      !group_field(in_letters(m.ifhex, "yn"), "IFHEX", errmes))
    return false;
  const std::string_view txoo = m.txoo.view();
  if (!group_field(txoo == "row" || txoo == "col" || txoo == "sse" || txoo == "sso", "TXOO", errmes)) return false;
  // Update mode writes the values that UPDATE statements changed.
  if (!group_field(!m.updmod || c1.numud > 0, "UPDMOD", errmes)) return false;
  if (!group_field(!m.isvc || c1.numvc > 0, "ISVC", errmes)) return false;
  if (g.has_mapping && !group_field(in_letters(g.mapping.mpstyl, "cn"), "MPSTYL", errmes)) return false;

  // The statement's entry in the tables.
  if (k < 1 || k > st.numig || k > st.igtp.size() || k > st.igtbn.size() || k > st.ncsrig.size())
    return group_field(false, "statement number", errmes);
  const std::string_view kind = actp == "wm" ? "wr" : actp;
  const std::string_view listed = text_of(st.igtp, k);
  if (!group_agrees(listed == kind, k, "ACTP", kind, listed, "IGTP", errmes)) return false;
  const int32_t tbn = st.igtbn(k);
  int64_t first = 1;
  for (int32_t j = 1; j < k; ++j) first += st.ncsrig(j);
  const bool coefficient = m.cstp == 'r' || m.cstp == 'i';
  if (coefficient) {
    const int32_t cs = st.ncsrig(k) >= 1 && first <= st.csrig.size() ? st.csrig(first) : 0;
    if (!group_agrees(m.csno == cs, k, "CSNO", vx::itoa(m.csno), vx::itoa(cs), "CSRI", errmes)) return false;
    if (!group_field(cs >= 1 && cs <= c1.numcs && cs <= c1.cstp.size(), "CSNO", errmes)) return false;
    const std::string_view tp = text_of(c1.cstp, cs).substr(0, 1);
    if (!group_agrees(tp.size() == 1 && tp[0] == m.cstp, k, "CSTP", std::string(1, m.cstp), tp, "CSTP", errmes))
      return false;
    const std::string_view name = text_of(c1.csnam, cs), cvname = m.cvname.view().substr(0, 12);
    if (!group_agrees(name == cvname, k, "CVNAME", vx::rtrim(cvname), vx::rtrim(name), "CSNM", errmes)) return false;
    const std::string_view iu = text_of(c1.csiufm, cs).substr(0, 1);
    if (!group_agrees(iu.size() == 1 && iu[0] == m.csiufm, k, "CSIUFM", std::string(1, m.csiufm), iu, "CSIU", errmes))
      return false;
    if (!group_agrees(m.nind == c1.csnind(cs), k, "NIND", vx::itoa(m.nind), vx::itoa(c1.csnind(cs)), "CNIN", errmes))
      return false;
    for (int32_t i = 1; i <= m.nind; ++i) {
      const int64_t at = int64_t{c1.csstnp(cs)} + i - 1;
      const int32_t s = at >= 1 && at <= c1.csstn.size() ? c1.csstn(at) : 0;
      if (!group_agrees(m.argset(i) == s, k, "ARGSET", vx::itoa(m.argset(i)), vx::itoa(s), "CSTN", errmes))
        return false;
    }
    if (g.has_mapping) {
      // The mapping is the coefficient: its name is the coefficient's.
      const std::string_view mpname = g.mapping.mpname.view();
      if (!group_agrees(mpname == name, k, "MPNAME", vx::rtrim(mpname), vx::rtrim(name), "CSNM", errmes)) return false;
      if (!group_agrees(g.mapping.mpdom == c1.csmpdm(cs), k, "MPDOM", vx::itoa(g.mapping.mpdom),
                        vx::itoa(c1.csmpdm(cs)), "CSMD", errmes) ||
          !group_agrees(g.mapping.mpcod == c1.csmpcd(cs), k, "MPCOD", vx::itoa(g.mapping.mpcod),
                        vx::itoa(c1.csmpcd(cs)), "CSMC", errmes))
        return false;
    }
  } else {
    // The elements of a set, or all sets: only a WRITE writes them.
    if (!group_field(kind == "wr" && m.csno < 0 && !g.has_mapping, "CSTP", errmes)) return false;
    if (m.cstp == 's') {
      if (!group_field(kxinc5::known_set(-int64_t{m.csno}), "CSNO", errmes)) return false;
      const std::string_view name = text_of(st.stnm, -m.csno), cvname = m.cvname.view().substr(0, 12);
      if (!group_agrees(name == cvname, k, "CVNAME", vx::rtrim(cvname), vx::rtrim(name), "STNM", errmes)) return false;
    }
  }
  // The file and the header of a READ and a WRITE.
  if (kind == "rd") {
    if (!group_agrees(m.readno == tbn, k, "READNO", vx::itoa(m.readno), vx::itoa(tbn), "IGTN", errmes)) return false;
    if (!group_field(tbn >= 1 && tbn <= c1.numrd && tbn <= c1.rdfln.size() && tbn <= c1.rdhd.size(), "READNO", errmes))
      return false;
    if (!group_agrees(m.flno == c1.rdfln(tbn), k, "FLNO", vx::itoa(m.flno), vx::itoa(c1.rdfln(tbn)), "RDFN", errmes))
      return false;
    const std::string_view hd = text_of(c1.rdhd, tbn);
    if (m.flform == 'h' && !group_agrees(m.header.view() == hd, k, "HEADER", m.header.view(), hd, "RDHD", errmes))
      return false;
    int32_t code[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t i = 1; i <= m.nind; ++i)
      code[i] = g.args.ieint(i) > 0 ? -g.args.ieint(i) : m.argknd == 'S' ? g.args.argss(i) : m.argset(i);
    for (int32_t i = 1; i <= vx::mxind; ++i)
      if (!group_agrees(code[i] == c1.rdarg(tbn, i), k, "argument code", vx::itoa(code[i]), vx::itoa(c1.rdarg(tbn, i)),
                        "RDAG", errmes))
        return false;
  } else if (kind == "wr") {
    if (!group_field(tbn >= 1 && tbn <= st.numwr && tbn <= st.wrfln.size() && tbn <= st.wrhd.size(), "statement number",
                     errmes))
      return false;
    if (!group_agrees(m.flno == st.wrfln(tbn), k, "FLNO", vx::itoa(m.flno), vx::itoa(st.wrfln(tbn)), "WRFN", errmes))
      return false;
    const std::string_view hd = text_of(st.wrhd, tbn);
    if (m.flform == 'h' && !group_agrees(m.header.view() == hd, k, "HEADER", m.header.view(), hd, "WRHD", errmes))
      return false;
  }
  if (kind != "ds" && m.flno >= 1 && m.flno <= st.flfm.size()) {
    const std::string_view fm = text_of(st.flfm, m.flno).substr(0, 1);
    if (!group_agrees(fm.size() == 1 && fm[0] == m.flform, k, "FLFORM", std::string(1, m.flform), fm, "FLFM", errmes))
      return false;
  }
  return true;
}

// What an action holds while it runs and must give back however it ends:
// the work arrays, and the log mode changed for a terminal read.
struct action_hold {
  bool work = false;
  bool log_taken = false;
  char mode = 'n';
  int32_t logunit = 0;
  void give_back_log(fstr errmes) {
    if (!log_taken) return;
    log_taken = false;
    vxslog(1, logunit, std::string_view(&mode, 1), errmes);
  }
  ~action_hold() {
    vx::ftext e2(70);
    give_back_log(e2);
    if (work) {
      if (vxrwk::st.rwork.allocated()) vxrwk::vxdrw(e2);
      if (vxiwk::st.iwork.allocated()) vxiwk::vxdiw(e2);
    }
  }
};

// The memory of an interpreter object: RCMEM or ICMEM, or the
// post-simulation memories for a post-simulation coefficient.
template <class T>
bool interpreter_run(const vx::rwd_action& a, std::span<T>& run, fstr errmes) {
  const bool ps = a.csno >= 1 && a.csno <= kxinc1::st.cspostsim.size() && kxinc1::st.cspostsim(a.csno)[0] == 'y';
  if constexpr (std::is_same_v<T, float>) {
    if (a.isvar)
      return vx::memory_run(kxinc4::st.rcmem, kxinc4::st.drcmem, a.pos, a.ntot, "DRCMEM", "variable", data_actions_name,
                            errmes, run);
    if (ps)
      return vx::memory_run(psimmod2::st.rcmemps, psimmod2::st.drcmemps, a.pos, a.ntot, "DRCMEMPS", "RCMEMPS",
                            data_actions_name, errmes, run);
    return vx::memory_run(kxinc4::st.rcmem, kxinc4::st.drcmem, a.pos, a.ntot, "DRCMEM", "RCMEM", data_actions_name,
                          errmes, run);
  } else {
    if (ps)
      return vx::memory_run(psimmod2::st.icmemps, psimmod2::st.dicmemps, a.pos, a.ntot, "DICMEMPS", "ICMEMPS",
                            data_actions_name, errmes, run);
    return vx::memory_run(kxinc4::st.icmem, kxinc4::st.dicmem, a.pos, a.ntot, "DICMEM", "ICMEM", data_actions_name,
                          errmes, run);
  }
}

// Where the values of a READ not made into the object's own array go:
// RCMEM or ICMEM from position 1 for a generated program, the object's own
// place in the coefficient memories for the interpreter.
template <class T>
bool staging(const vx::rwd_action& a, std::span<T>& run, fstr errmes) {
  if (a.caller != "zg") return interpreter_run(a, run, errmes);
  if constexpr (std::is_same_v<T, float>)
    run = kxinc4::st.rcmem.span();
  else
    run = kxinc4::st.icmem.span();
  return true;
}

// The coefficient's own array in the store, checked against the declared
// extents of the read.
bool own_array(vx::rwd_action& a, std::span<float>& run, fstr errmes) {
  const int32_t rank = std::max(a.g.main.nind, 1);
  const vx::store_view<float>& v = a.views.real(rank);
  const int64_t want = ha::product(a.decl);
  if (ha::product(a.ext) > 0 && (!v.associated() || v.data == nullptr || v.count() != want))
    return actions_refuse(errmes, "E-Unexpected coefficient storage");
  run = v.values();
  return true;
}

// The argument ranges: declared extent, first position, extent and fixed
// element of each argument (1, 1, 1 and 0 beyond NIND).
bool set_ranges(vx::rwd_action& a, fstr errmes) {
  using kxinc5::st;
  const char kind = a.g.main.argknd;
  a.decl.fill(1);
  a.orig.fill(1);
  a.ext.fill(1);
  a.elpos.fill(0);
  for (int32_t i = 1; i <= a.g.main.nind; ++i) {
    const int32_t size = st.ssz(a.argset(i));
    a.decl(i) = std::max(size, 1);
    a.ext(i) = size;
    const int32_t el = a.ieint(i);
    if (el < 0 || el > size) return actions_refuse(errmes, "E-Unexpected IEINT");
    if ((kind == 'c' || kind == 'S') && el > 0) {
      a.orig(i) = a.elpos(i) = el;
      a.ext(i) = 1;
    } else if (kind == 'S') {
      const int32_t s = a.argss(i);
      if (!kxinc5::known_set(s) || st.ssz(s) < 0) return actions_refuse(errmes, "E-Unexpected ARGSS");
      a.ext(i) = st.ssz(s);
    }
  }
  return true;
}

// The READ's values from a Header Array file, a text file or the terminal.
// READ false: IfHeaderExists found no header and nothing was read.
bool read_values(vx::rwd_action& a, vx::run_values& rv, bool& read, vx::ftext& lnread, fstr errmes) {
  using kxinc5::st;
  const vx::main_record& m = a.g.main;
  const bool zg = a.caller == "zg";
  const int32_t echo = kxinc1::st.echo1;
  const std::string_view cname = m.cvname.view().substr(0, 12);
  read = false;
  if (a.isha && (m.cstp == 'r' || m.cstp == 'i') && m.ifhex == 'y') {
    int32_t found = 0;
    ps4bfsbs(rv.rdun, a.header, found, errmes);
    if (vx::passup(errmes, data_actions_name)) return false;
    if (!found) {
      if (echo) {
        vxto1("  [Header \"%t\" does not exist so nothing read.]", vx::rtrim(a.header), 0, errmes);
        if (vx::passup(errmes, data_actions_name)) return false;
      }
      return true;
    }
  }
  const vx::set_labels labels{st.stnm, st.stelst, st.elad, st.ssz, kxinc3::st.stel};
  vx::ftext opt(3, m.txoo.view());
  const std::string sep(1, m.sepch);
  const std::span<const int32_t> chain(a.chain.data(), static_cast<std::size_t>(std::min(a.nmpsk, vx::mxmpsk)));
  const std::span<const int32_t> mpsk(a.mpsk.data(), chain.size());

  if (m.cstp == 'r') {
    std::span<float> into;
    if (a.isha) {
      if (zg && !a.direct) return actions_refuse(errmes, "E-Expect DIRECT");
      if (!(zg ? own_array(a, into, errmes) : interpreter_run(a, into, errmes))) return false;
      int64_t names = 0;
      for (int32_t i = 1; i <= 7; ++i) names += std::max(a.ext(i), 0);
      vx::TextArr buffer;
      if (buffer.allocate(std::max<int64_t>(names, 1), 12) != 0) {
        vxaerr(5014, errmes);
        peretm(data_actions_name, errmes);
        return false;
      }
      vx::read_arguments ra;
      ra.coefname = cname;
      ra.nind = m.nind;
      ra.argss = a.argss;
      ra.ieint = a.ieint;
      ra.ext = a.ext;
      zggr7c(rv.rdun, a.header, into, a.decl, a.orig, ra, a.nssmap, mpsk, echo, lnread, a.chel.view(), buffer, errmes);
      if (vx::passup(errmes, data_actions_name)) return false;
    } else {
      if (!staging(a, into, errmes)) return false;
      int32_t ok = 0;
      ha::dims7 sizes = a.ext;
      std::span<float> work = vxrwk::st.rwork.span();
      if (m.argknd == 'S') {
        rwr7tx('r', a.unit, 'v', 1, 0, m.nind, a.decl, {}, a.orig, vxrwk::st.drwork, "DRWORK", work, 1, sizes, opt, sep,
               0, rv.text_file_value, 0, 1, cname, a.argss, a.elpos, labels, echo, ok, 0, " ", " ", errmes);
        if (vx::passup(errmes, data_actions_name)) return false;
        if (!ok) return vx::fail(errmes, "E-Stop because of RWR7TX error", data_actions_name), false;
        zgtrss("t", vxrwk::st.drwork, "DRWORK", work, a.ext, a.decl, into, a.orig, kxinc6::st.dssmp, kxinc6::st.ssmp,
               a.nssmap, 0, chain, st.mmnss, st.ssios, errmes);
        if (vx::passup(errmes, data_actions_name)) return false;
      } else {
        rwr7tx('r', a.unit, 'a', 1, 0, m.nind, a.decl, into, a.orig, vxrwk::st.drwork, "DRWORK", work, 1, sizes, opt,
               sep, 0, rv.text_file_value, 0, 1, cname, a.argss, a.elpos, labels, echo, ok, 0, " ", " ", errmes);
        if (vx::passup(errmes, data_actions_name)) return false;
        if (!ok) return vx::fail(errmes, "E-Stop because of RWR7TX error", data_actions_name), false;
      }
    }
  } else {
    if (m.nind > 2) return actions_refuse(errmes, "E-Int coeffs read must have dim at most 2 here");
    std::span<int32_t> into;
    if (!staging(a, into, errmes)) return false;
    std::span<int32_t> work = vxiwk::st.iwork.span();
    const bool subsets = m.argknd == 'S';
    if (a.isha) {
      if (subsets) {
        vx::ftext letter(1);
        int32_t ndim = 0, nitems = 0, same = 0, exact = 0;
        ha::dims7 dims(1);
        hahmd7(rv.rdun, a.header, 1, 1, 1, "i", letter, ndim, dims, nitems, errmes);
        if (vx::passup(errmes, data_actions_name)) return false;
        vxchmd(a.ext, ndim, dims, same, exact, errmes);
        if (vx::passup(errmes, data_actions_name)) return false;
        if (!same) {
          vxtun(rv.rdun);
          return vx::fail(errmes, "E-Size mismatch", data_actions_name), false;
        }
        incpar(a.ext(1) * a.ext(2), vxiwk::st.diwork, "DIWORK", errmes);
        if (vx::passup(errmes, data_actions_name)) return false;
        int32_t rows = 0, cols = 0;
        getivn(rv.rdun, a.header, work, vxiwk::st.diwork, 1, rows, cols, lnread, errmes);
        if (vx::passup(errmes, data_actions_name)) return false;
      } else {
        getisc(rv.rdun, a.header, into, a.decl(1), a.decl(2), a.orig(1), a.orig(2), a.ext(1), a.ext(2), lnread, errmes);
        if (vx::passup(errmes, data_actions_name)) return false;
      }
    } else {
      int32_t ok = 0;
      if (subsets)
        rwi2tx('r', a.unit, opt, m.nind, work, sep, rv.text_file_value, a.ext(1), a.ext(2), 1, 1, a.ext(1), a.ext(2), 0,
               1, cname, a.argss(1), a.argss(2), labels, echo, ok, 0, " ", " ", errmes);
      else
        rwi2tx('r', a.unit, opt, m.nind, into, sep, rv.text_file_value, a.decl(1), a.decl(2), a.orig(1), a.orig(2),
               a.ext(1), a.ext(2), 0, 1, cname, a.argss(1), a.argss(2), labels, echo, ok, 0, " ", " ", errmes);
      if (vx::passup(errmes, data_actions_name)) return false;
      if (!ok) return vx::fail(errmes, "E-Stop because of RWI2TX error", data_actions_name), false;
    }
    if (subsets) {
      zgtiss("t", vxiwk::st.diwork, "DIWORK", work, a.ext, a.decl, into, a.orig, kxinc6::st.dssmp, kxinc6::st.ssmp,
             a.nssmap, 0, chain, st.mmnss, st.ssios, errmes);
      if (vx::passup(errmes, data_actions_name)) return false;
    }
  }
  read = true;
  return true;
}

// Terminal data of the preliminary pass on the RDT file: header READNO as
// four digits.
bool record_terminal_data(vx::rwd_action& a, vx::run_values& rv, fstr errmes) {
  using kxinc5::st;
  const vx::main_record& m = a.g.main;
  if (rv.rdtun == 0) return actions_refuse(errmes, "E-RDT file not open");
  std::string head = vx::itoa(m.readno);
  head.insert(0, head.size() < 4 ? 4 - head.size() : 0, '0');
  const std::string longname = "Read number " + head + " from terminal";
  const std::span<const int32_t> chain(a.chain.data(), static_cast<std::size_t>(std::min(a.nmpsk, vx::mxmpsk)));
  ha::dims7 ones(1), least(1);
  for (int32_t i = 1; i <= 7; ++i) least(i) = std::max(a.ext(i), 1);
  if (m.cstp == 'r') {
    std::span<float> from;
    if (!staging(a, from, errmes)) return false;
    if (m.argknd == 'S') {
      std::span<float> work = vxrwk::st.rwork.span();
      zgtrss("f", vxrwk::st.drwork, "DRWORK", work, a.ext, a.decl, from, a.orig, kxinc6::st.dssmp, kxinc6::st.ssmp,
             a.nssmap, 0, chain, st.mmnss, st.ssios, errmes);
      if (vx::passup(errmes, data_actions_name)) return false;
      put7r(rv.rdtun, head, work, least, ones, least, longname, rv.put7r_value, errmes);
    } else {
      put7r(rv.rdtun, head, from, a.decl, a.orig, a.ext, longname, rv.put7r_value, errmes);
    }
  } else {
    // Integers are gathered into IWORK first whatever the argument kind, so
    // that a fixed element's values are the ones written.
    std::span<int32_t> from, work = vxiwk::st.iwork.span();
    if (!staging(a, from, errmes)) return false;
    zgtiss("f", vxiwk::st.diwork, "DIWORK", work, a.ext, a.decl, from, a.orig, kxinc6::st.dssmp, kxinc6::st.ssmp,
           a.nssmap, 0, chain, st.mmnss, st.ssios, errmes);
    if (vx::passup(errmes, data_actions_name)) return false;
    putim(rv.rdtun, head, work, least(1), least(2), a.ext(1), a.ext(2), longname, errmes);
  }
  vx::passup(errmes, data_actions_name);
  return !vx::isE(errmes);
}

// The tag and the main record of the action just read: kind, pass and
// visible subsets, the object and the long name of a WRITE.  RV reports
// whether the action is a WRITE.
bool take_tag_and_main(vx::run_values& rv, vx::rwd_action& a, fstr errmes) {
  using kxinc5::st;
  const vx::main_record& m = a.g.main;
  a.prelim = zgprei::st.prelim() != 0;
  a.ps1 = zgpostsim1::st.postsimpass1() != 0;
  a.ps2 = zgpostsim1::st.postsimpass2() != 0;
  a.ps3 = zgpostsim1::st.postsimpass3() != 0;
  a.notps = !(a.ps1 || a.ps2 || a.ps3);
  a.k = a.g.tag.k;
  if (a.k < 1 || a.k > st.numig || a.k > st.doig.size() || a.k > st.igtp.size())
    return actions_refuse(errmes, "E-Unexpected statement number");
  if (a.prelim || a.ps1) {
    a.nssvis = 0;
    for (int32_t j = 1; j < a.k; ++j)
      if (st.igtp(j).view().substr(0, 2) == "ss") ++a.nssvis;
  } else {
    a.nssvis = st.numss;
  }
  rv.iswr = 0;
  const std::string_view actp = a.g.tag.actp.view();
  a.iswm = actp == "wm";
  a.isrd = actp == "rd";
  a.iswr = actp == "wr" || a.iswm;
  a.isds = actp == "ds";
  if (a.iswr) {
    rv.iswr = 1;
    rv.wrstno = a.k;
  }

  if (m.csow) return actions_refuse(errmes, "E-Expect CSOW false");
  if (zgdebg::st.debg(204) && m.updmod) {
    vxto1("%s", "ZGSCRS. UPDMOD. ACTP=\"" + std::string(1, m.argknd) + "\"", 0, errmes);
    if (!vx::isE(errmes))
      vxto1("%s",
            "ZGSCRS. UPDMOD. CVNAME=\"" + std::string(m.cvname.view()) + "\", HEADER=\"" +
                std::string(m.header.view()) + "\", FLNO=" + vx::itoa(m.flno),
            0, errmes);
    if (vx::passup(errmes, data_actions_name)) return false;
  }
  a.csno = m.csno;
  if (a.isds && a.csno < 0) {
    a.csno = -a.csno;
    a.isvar = 1;
  }
  a.nwflno = m.nwflno == 0 ? rv.numfl + 1 : m.nwflno;
  const std::string_view txoo = m.txoo.view();
  a.labsep = m.sepch == ',' && (txoo == "sso" || txoo == "sse") ? ':' : ',';

  if (a.g.has_long_name) {
    a.long_name = a.g.long_name.view();
    if (a.long_name.view().substr(0, 20) == " % Blank long name %") {
      a.long_name.fill();
      a.noln = 0;
    } else {
      a.noln = vx::rtrim(a.long_name.view()).empty();
    }
  }
  return true;
}

// The arguments of the action: sets, fixed elements and, for subsets, the
// subset maps with their chains into SSMP.
bool take_arguments(vx::rwd_action& a, fstr errmes) {
  using kxinc5::st;
  const vx::main_record& m = a.g.main;
  if (m.nind < 0 || m.nind > vx::mxind) return actions_refuse(errmes, "E-Unexpected NIND");
  for (int32_t i = 1; i <= m.nind; ++i) {
    a.argset(i) = a.argss(i) = m.argset(i);
    if (m.argknd == 'c' || m.argknd == 'S') a.ieint(i) = a.g.args.ieint(i);
    if (m.argknd == 'S') {
      a.argss(i) = a.g.args.argss(i);
      a.nssmap(i) = a.g.args.nssmap(i);
    }
  }
  if (m.argknd != 'S') return true;
  a.nmpsk = a.g.args.nmpsk;
  if (a.nmpsk > vx::mxmpsk) return actions_refuse(errmes, "E-MXMPSK too small");
  int32_t total = 0, own = 0;
  for (int32_t i = 1; i <= m.nind; ++i) {
    if (a.ieint(i) > 0 && a.nssmap(i) != 0) return actions_refuse(errmes, "E-IEINT,NSSMAP error");
    total += std::abs(a.nssmap(i));
  }
  // The statement file's counts that do not add up are its damage.
  if (vx::reading_outside_input() && total != a.nmpsk) return actions_refuse(errmes, "E-Unexpected NSSMAP");
  tsteqi(total, a.nmpsk, "E 1 123", errmes);
  if (vx::passup(errmes, data_actions_name)) return false;
  int32_t at = 0;
  for (int32_t i = 1; i <= m.nind; ++i) {
    const int32_t count = std::abs(a.nssmap(i));
    for (int32_t j = at + 1; j <= at + count; ++j) {
      a.mpsk(j) = a.chain(j) = a.g.args.mpsk(j);
      if (a.ieint(i) != 0 || a.nssmap(i) <= 0) continue;
      const int32_t s = a.mpsk(j);
      if (s < 1 || s > st.numss || s > st.ssmpst.size()) return actions_refuse(errmes, "E-Unexpected MPSK");
      a.chain(j) = st.ssmpst(s) - 1;
    }
    at += count;
    if (a.ieint(i) == 0) own += count;
  }
  if (vx::reading_outside_input() && own != a.nmpsk) return actions_refuse(errmes, "E-Unexpected NSSMAP");
  tsteqi(own, a.nmpsk, "E 1 154", errmes);
  return !vx::passup(errmes, data_actions_name);
}

// The source or destination that the plan found goes into the action.
void take_place(const vx::action_plan& p, vx::rwd_action& a) {
  const vx::main_record& m = a.g.main;
  a.flno = p.flno;
  a.header = p.new_header ? m.nwhead.view() : m.header.view();
  a.wrver = p.wrver;
  a.isha = p.header_file;
  a.istx = p.text_file;
  a.unit = p.unit;
  a.direct = p.direct;
}

// A generated program's object as the plan has it: its size and arrays in
// the coefficient store, its staging memories (with the values a partial
// action needs), or the memory of the user's objects.
bool prepare_values(const vx::action_plan& p, vx::rwd_action& a, fstr errmes) {
  using kxinc5::st;
  if (p.store_values) {
    zgcvsiz(a.isvar ? "vc" : "cs", a.csno, a.n, errmes);
    if (vx::passup(errmes, data_actions_name)) return false;
    if (a.isvar)
      ssvtp(a.csno, a.views, errmes);
    else
      ssctp(a.csno, a.views, errmes);
    if (vx::passup(errmes, data_actions_name)) return false;
    if (p.stage_reals) kxinc4::allrcm("?", std::max(a.n, 1), errmes);
    if (p.stage_integers) kxinc4::allicm("?", std::max(a.n, 1), errmes);
    if (vx::passup(errmes, data_actions_name)) return false;
    if (p.copy_in == vx::staged_copy::coefficient)
      ssctri(st.mmnst, st.ssz, a.csno, kxinc4::st.drcmem, kxinc4::st.rcmem.span(), kxinc4::st.dicmem,
             kxinc4::st.icmem.span(), errmes);
    else if (p.copy_in == vx::staged_copy::variable)
      zgcuvtv(a.caller, "vc", a.csno, 0, kxinc4::st.drcmem, kxinc4::st.rcmem.span(), 1, kxinc4::st.dicmem,
              kxinc4::st.icmem.span(), 1, errmes);
    if (vx::passup(errmes, data_actions_name)) return false;
  } else if (p.user_memory) {
    kxinc7::allucm("?", std::max(kxinc7::st.ducmem, 1), errmes);
    if (vx::passup(errmes, data_actions_name)) return false;
  }
  a.pos = 1;
  return true;
}

// The number of values of the object (the product of its argument sets'
// sizes) and the work arrays of that size that the plan asks for.
bool size_and_work(const vx::action_plan& p, vx::rwd_action& a, action_hold& hold, fstr errmes) {
  using kxinc5::st;
  const vx::main_record& m = a.g.main;
  a.ntot = 1;
  for (int32_t i = 1; i <= m.nind; ++i) {
    const int32_t s = a.argset(i);
    if (!kxinc5::known_set(s)) return actions_refuse(errmes, "E-Unexpected ARGSET");
    if (st.ssz(s) < 0) return actions_refuse(errmes, "E-Unexpected SSZ");
    a.ntot = ha::mul_sat(a.ntot, st.ssz(s));
  }
  if (a.ntot > std::numeric_limits<int32_t>::max()) {
    vx::array_too_large(vx::rtrim(m.cvname.view()), std::numeric_limits<int32_t>::max(), data_actions_name, errmes);
    return false;
  }
  if (!p.work) return true;
  hold.work = true;
  const int32_t full = static_cast<int32_t>(std::max<int64_t>(a.ntot, 1));
  vxrwk::vxarw(p.work_reals ? full : 0, errmes);
  if (!vx::isE(errmes)) vxiwk::vxaiw(p.work_integers ? full : 0, errmes);
  return !vx::passup(errmes, data_actions_name);
}

// The interpreter's coefficients get their place in the memories in the
// pass that lays them out; every object's values are then found there.
bool interpreter_place(vx::rwd_action& a, fstr errmes) {
  using kxinc5::st;
  auto& c1 = kxinc1::st;
  const vx::main_record& m = a.g.main;
  if (!a.isvar && (a.csno > c1.numcs || a.csno > c1.cswkst.size())) return actions_refuse(errmes, "E-Unexpected CSNO");
  if (a.isvar && (a.csno > c1.numvc || a.csno > c1.vcwkst.size())) return actions_refuse(errmes, "E-Unexpected CSNO");
  if (!a.isvar && (a.prelim || a.ps2) && c1.cswkst(a.csno) < 1) {
    if (c1.csow(a.csno)) return actions_refuse(errmes, "E-CSOW/CSWKST problem");
    for (int32_t i = 1; i <= m.nind; ++i) c1.csdim(a.csno, i) = st.ssz(a.argset(i));
    const auto place = [&](int32_t& used, int32_t cap, std::string_view capname) {
      c1.cswkst(a.csno) = used + 1;
      const int64_t top = int64_t{used} + a.ntot;
      if (top > std::numeric_limits<int32_t>::max()) return actions_refuse(errmes, "E-Unexpected SSZ");
      used = static_cast<int32_t>(top);
      zgincp(used, cap, capname, errmes);
      return !vx::passup(errmes, data_actions_name);
    };
    bool placed = false;
    if (m.cstp == 'r')
      placed = a.prelim ? place(zgtpri::st.tprcm(), kxinc4::st.drcmem, "DRCMEM")
                        : place(psimmod2::st.tprcmps, psimmod2::st.drcmemps, "DRCMEMPS");
    else if (m.cstp == 'i')
      placed = a.prelim ? place(zgtpri::st.tpicm(), kxinc4::st.dicmem, "DICMEM")
                        : place(psimmod2::st.tpicmps, psimmod2::st.dicmemps, "DICMEMPS");
    else
      return actions_refuse(errmes, "E-Unexpected CSTP");
    if (!placed) return false;
  }
  a.pos = a.isvar ? c1.vcwkst(a.csno) : c1.cswkst(a.csno);
  return true;
}

// A READ in a later pass: the values come back from the updated values.
bool restore_values(vx::rwd_action& a, const vx::run_values& rv, fstr errmes) {
  const vx::main_record& m = a.g.main;
  if (kxinc1::st.echo1) {
    vxto1("Reading '%t'", vx::rtrim(m.cvname.view().substr(0, 12)), 0, errmes);
    if (vx::passup(errmes, data_actions_name)) return false;
  }
  if (!set_ranges(a, errmes)) return false;
  ha::dims7 sets(0);
  for (int32_t i = 1; i <= m.nind; ++i) sets(i) = a.argss(i);
  (rv.links.zgutca ? rv.links.zgutca : zgutca)(a.caller, a.csno, 1, sets, a.elpos, a.notps, a.nssvis, errmes);
  if (vx::passup(errmes, data_actions_name)) return false;
  if (a.caller == "zg" && !a.direct) return actions_refuse(errmes, "E-Must not copy from RCMEM after ZGUTCA");
  return true;
}

// A WRITE or DISPLAY goes to the writers; what it wrote has then reached its
// file, so that a full disk is reported at the statement that met it.
bool hand_on_write(vx::rwd_action& a, vx::run_values& rv, fstr errmes) {
  (rv.links.write_display ? rv.links.write_display : zgscrs_write_display)(a, rv, errmes);
  if (vx::isE(errmes)) return false;
  const int32_t written = a.isds ? rv.dsunit : a.isha ? rv.wrun : a.unit;
  if (written != 0 && vxfiles::connected(written) && !vx::runs::flush(written, data_actions_name, errmes)) return false;
  return true;
}

// A READ from the terminal is kept out of a log that records the Command
// file's input only: the log mode is changed for the read and given back
// by HOLD.
bool terminal_log(action_hold& hold, fstr errmes) {
  vxlog(hold.mode, hold.logunit, errmes);
  if (vx::passup(errmes, data_actions_name)) return false;
  char sti = 'n';
  int32_t stiunit = 0;
  const int32_t cmf = vxcmdf(errmes);
  if (!vx::isE(errmes)) vxsti(sti, stiunit, errmes);
  if (vx::passup(errmes, data_actions_name)) return false;
  if (hold.mode != 'n' && cmf && sti == 'n') {
    hold.log_taken = true;
    vxslog(1, hold.logunit, "b", errmes);
    if (vx::passup(errmes, data_actions_name)) return false;
  }
  return true;
}

// What a READ read is noted for its READ number: the layout of a text file,
// the long name of a Header Array.
bool note_read(const vx::rwd_action& a, const vx::ftext& lnread, fstr errmes) {
  auto& c1 = kxinc1::st;
  const vx::main_record& m = a.g.main;
  const std::string_view txoo = m.txoo.view();
  const int32_t readno = m.readno;
  const bool known = readno >= 1 && readno <= c1.mmnrd;
  if (a.istx) {
    if (!known || readno > c1.rdtxor.size()) return actions_refuse(errmes, "E-READNO out of range");
    if (txoo != "row" && txoo != "col" && txoo != "sso") return actions_refuse(errmes, "E-Unexpected TXOO");
    c1.rdtxor(readno).set(txoo.substr(0, 1));
  } else {
    if (!known || readno > c1.rdlnm.size()) return actions_refuse(errmes, "E-Unexpected READNO");
    c1.rdlnm(readno).set(lnread.view());
  }
  return true;
}

// The READ: its file, the terminal's log, the values, what is noted of
// them, and the staged values into the coefficient as the plan asks.
bool carry_out_read(const vx::action_plan& p, vx::rwd_action& a, vx::run_values& rv, action_hold& hold, fstr errmes) {
  using kxinc5::st;
  const vx::main_record& m = a.g.main;
  if (!vx::switch_data_file(a, rv, errmes)) return false;
  if (a.istx && a.unit == 0 && !terminal_log(hold, errmes)) return false;
  if (kxinc1::st.echo1) {
    vxto1("Reading '%t'", vx::rtrim(m.cvname.view()), 0, errmes);
    if (vx::passup(errmes, data_actions_name)) return false;
  }
  bool read = false;
  vx::ftext lnread(70);
  if (m.cstp != 'r' && m.cstp != 'i') return actions_refuse(errmes, "E-Unexpected CSTP");
  if (!read_values(a, rv, read, lnread, errmes)) return false;
  if (!read) return true;
  if (!note_read(a, lnread, errmes)) return false;
  hold.give_back_log(errmes);
  if (vx::passup(errmes, data_actions_name)) return false;
  if (a.flno == -1 && a.prelim && !record_terminal_data(a, rv, errmes)) return false;
  if (!p.copy_back) return true;
  kxinc4::allrcm("?", std::max(kxinc4::st.drcmem, 1), errmes);
  if (!vx::isE(errmes)) kxinc4::allicm("?", std::max(kxinc4::st.dicmem, 1), errmes);
  if (!vx::isE(errmes))
    ssritc(st.mmnst, st.ssz, a.csno, kxinc4::st.drcmem, kxinc4::st.rcmem.span(), kxinc4::st.dicmem,
           kxinc4::st.icmem.span(), errmes);
  return !vx::passup(errmes, data_actions_name);
}

// One action: its records, its plan for this pass, and the plan carried
// out; false after an error (reported).
bool one_action(std::string_view caller, std::string_view chel, vx::run_values& rv, fstr errmes) {
  vx::rwd_action a;
  a.caller = std::string(caller.substr(0, std::min<std::size_t>(2, caller.size())));
  a.chel = chel;
  const vx::record_source src{rv.axsun, vx::runs::read_report::common, data_actions_name};
  if (!vx::read_rwd_group(src, a.g, errmes)) return false;
  if (vx::reading_outside_input() && !model_group_ok(a.g, errmes)) return false;
  if (!take_tag_and_main(rv, a, errmes) || !take_arguments(a, errmes)) return false;

  const vx::action_plan p = vx::plan_action(a, rv, vx::tables_of(a));
  if (!p.refusal.empty()) return actions_refuse(errmes, p.refusal);
  if (!p.due) return true;
  take_place(p, a);
  if (a.caller == "zg" && !prepare_values(p, a, errmes)) return false;

  action_hold hold;
  if (!size_and_work(p, a, hold, errmes)) return false;
  if (a.caller != "zg" && a.csno > 0 && !interpreter_place(a, errmes)) return false;
  if (p.restore) return restore_values(a, rv, errmes);
  if (a.g.main.updmod && !a.iswr) return actions_refuse(errmes, "E-Expected write in update mode");
  if (!set_ranges(a, errmes)) return false;
  if (a.iswr || a.isds) return hand_on_write(a, rv, errmes);
  return carry_out_read(p, a, rv, hold, errmes);
}

}  // namespace

namespace vx {

bool staged(const rwd_action& a, std::span<float>& run, fstr errmes) { return staging(a, run, errmes); }
bool staged(const rwd_action& a, std::span<int32_t>& run, fstr errmes) { return staging(a, run, errmes); }

bool switch_data_file(rwd_action& a, run_values& rv, fstr errmes) {
  using kxinc5::st;
  if (a.flno <= 0 || (!a.isha && a.unit == 0)) return true;
  const std::string_view form = a.isha ? "h" : "t";
  if (a.isrd && a.flno != rv.lfnord) {
    zgcfn(st.mmnfl, st.afn, a.flno, rv.rdfsno, errmes);
    if (vx::passup(errmes, data_actions_name)) return false;
    zgcofl(st.afn(kxinc5::afv(a.flno, rv.rdfsno)), rv.rdun, rv.lfnord, " ", "r", form, a.flno, rv.rdfsno, st.mmnfl,
           st.afs, 0, errmes);
    return !vx::passup(errmes, data_actions_name);
  }
  if (a.iswr && a.flno != rv.lfnowr) {
    const bool recl = !a.isha && st.flrls(a.flno) > 0;
    const int32_t ver = recl ? rv.wrfsno : a.wrver;
    zgcfn(st.mmnfl, st.afn, a.flno, ver, errmes);
    if (vx::passup(errmes, data_actions_name)) return false;
    zgcofl(st.afn(kxinc5::afv(a.flno, ver)), rv.wrun, rv.lfnowr, std::string_view(&rv.lffowr, 1), "w", form, a.flno,
           ver, st.mmnfl, st.afs, recl ? st.flrls(a.flno) : 0, errmes);
    if (vx::passup(errmes, data_actions_name)) return false;
    rv.lffowr = form[0];
  }
  return true;
}

}  // namespace vx

void zgscrs(std::string_view caller, int32_t nact, vx::run_values& rv, fstr errmes) {
  if (rv.ucshm) return vx::interr(errmes, "E-Expect UCSHM to be false", data_actions_name);
  const std::string chel = rv.ksint == 1 && rv.frstrd ? std::string(zgchel::st.chel.view()) : "nnnn";
  for (int32_t n = 1; n <= nact; ++n)
    if (!one_action(caller, chel, rv, errmes)) return;
}
