/*
 * Writes and reads a model's variables and the choices among their components, each choice being
 * counts per variable plus a list of component numbers. Both file forms, "4b" and "ha", lead to
 * the same arrays. The variables have to be read before a choice, because their numbers of
 * components are the measure for its counts and entries; rden4 and rdensl keep that order. Control
 * follows errmes: after a step that can fail the routines test it and leave, passing the error up
 * under their own name. Damage found in a pointer list is reported apart from mistakes of the
 * caller.
 */
#include "header_arrays/variable_lists.h"

#include <algorithm>
#include <string>

#include "header_arrays/counted_records.h"
#include "header_arrays/damaged_headers.h"
#include "header_arrays/ha_read.h"
#include "header_arrays/header_search.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/model_file_support.h"
#include "header_arrays/model_records.h"
#include "header_arrays/record_runs.h"
#include "run_frame/arrays.h"
#include "run_frame/binary_fields.h"
#include "run_frame/close_files.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/vxbas1.h"

using vx::fstr;

namespace {

// Handed to the "4b" writers as the lead of their records; rptrd compares the lead it read with
// the same four blanks.
constexpr std::string_view lists_blanks4 = "    ";

// The result is false in every case. rdensl, which returns nothing, casts it to void so that
// report and return fit in one statement.
bool lists_no_memory(std::string_view name, fstr errmes) {
  vxaerr(5014, errmes);
  peretm(name, errmes);
  return false;
}

// The list header H' of a pointer list H: its fourth character "L".
std::string list_header(std::string_view h) {
  // Filled to four characters first, so that l[3] exists: "OREX" gives "OREL", and a short "AB"
  // gives "AB L".
  std::string l = vx::padded(h, std::max<std::size_t>(h.size(), 4));
  l[3] = 'L';
  return l;
}

// An empty text counts as a blank, so its first character is not read.
char lists_first(std::string_view s) { return s.empty() ? ' ' : s[0]; }

// The checks of what a pointer-list file holds, with the lines and codes of
// tstlei and tsteqi: a failure is damage of the file, the user's error.
bool held_fails(int32_t unit, std::string_view code, std::string_view name, fstr errmes) {
  // The caller's say_greater or say_unequal may itself have failed. That error is then passed on
  // and no damage is reported on top of it.
  if (vx::passup(errmes, name)) return false;
  vx::ftext message(errmes.size());
  dcdev(code, message);
  ha::damaged(unit, errmes, vx::rtrim(message.view()), name);
  return false;
}
// Tests a <= b, so a range takes two calls, and int32_t operands mean that a 64-bit sum must be
// limited before it comes here. On failure the report has been made and the caller just returns.
bool held_le(int32_t unit, int32_t a, int32_t b, std::string_view code, std::string_view name, fstr errmes) {
  if (a <= b) return true;
  say_greater(a, b, errmes);
  return held_fails(unit, code, name, errmes);
}
bool held_eq(int32_t unit, int32_t a, int32_t b, std::string_view code, std::string_view name, fstr errmes) {
  if (a == b) return true;
  say_unequal(a, b, errmes);
  return held_fails(unit, code, name, errmes);
}

}  // namespace

void wrvars(int32_t unit, std::string_view wtype, std::string_view which, int32_t dim, int32_t n,
            const vx::TextArr& names, std::span<const int32_t> ncomp, fstr errmes) {
  constexpr std::string_view name = "WRVARS";
  if (ha::is_wt(wtype, "4b")) {
    int32_t mmrli = 0, mmrlch = 0;
    vxbnf1("mmrli", mmrli, errmes);
    if (!vx::isE(errmes)) vxbnf1("mmrlch", mmrlch, errmes);
    // Both record limits are fetched before the label is written, so a failure there leaves the
    // file as it was.
    if (vx::passup(errmes, name) || !vx::runs::write(unit, "VARS", name, errmes)) return;
    wr1c1b(unit, dim, names, 1, n, mmrlch, lists_blanks4, errmes);
    if (!vx::isE(errmes)) wr1i1b(unit, dim, ncomp, 1, n, mmrli, lists_blanks4, errmes);
    vx::passup(errmes, name);
    return;
  }
  if (!ha::is_wt(wtype, "ha")) return vx::interr(errmes, "E-Unexpected WriteType:" + std::string(wtype), name);
  std::string longname;
  // WHICH matters in "ha" alone, where it chooses the long name; trailing blanks are dropped
  // first, so "c " counts as "c".
  const std::string_view w = vx::rtrim(which);
  if (w == "c")
    longname = "Names of the variables (condensed only)";
  else if (w == "b")
    longname = "Names of the variables (condensed+backsolved)";
  else if (w == "?")
    longname = "Names of the variables";
  else
    return vx::interr(errmes, "E-Unexpected WhichVar:" + std::string(which), name);
  putcv(unit, "VARS", names, dim, 1, n, 15, vx::padded(longname, 70), errmes);
  if (!vx::isE(errmes))
    putiv(unit, "VNCP", ncomp, dim, 1, n, 1, "Number of components of variables at header VARS", errmes);
  vx::passup(errmes, name);
}

// Writes the counts and then the list, in either form. The caller must see to it that TOTAL is the
// sum of those counts that lie strictly between 0 and the variable's number of components; this is
// not tested here, but rptrd refuses a file where it does not hold.
void wrptr(int32_t unit, std::string_view header, std::string_view wtype, std::string_view longname, int32_t nv,
           int32_t dimc, std::span<const int32_t> counts, int32_t total, int32_t mmlist, std::span<const int32_t> list,
           fstr errmes) {
  constexpr std::string_view name = "WRPTR";
  const bool b4 = ha::is_wt(wtype, "4b");
  if (!b4 && !ha::is_wt(wtype, "ha")) return vx::interr(errmes, "E-Unexpected WriteType:" + std::string(wtype), name);
  // The sizes are tested before anything is written: TOTAL within MMLIST, at least one variable,
  // and NV within DIMC. The first failure decides the message.
  tstlei(total, mmlist, "E 1 110", errmes);
  if (!vx::isE(errmes)) tstlei(1, nv, "E 1 120", errmes);
  if (!vx::isE(errmes)) tstlei(nv, dimc, "E 1 130", errmes);
  if (vx::passup(errmes, name)) return;
  if (!b4) {
    putiv(unit, header, counts, dimc, 1, nv, 1, longname, errmes);
    if (vx::passup(errmes, name)) return;
    const std::string h2 = list_header(header);
    // A header whose fourth character is already "L", such as "ABCL", would give counts and list
    // the same name, and a search for the list would meet the counts.
    if (h2 == header) return vx::interr(errmes, "E-Headers must not agree", name);
    // The prefix takes 9 of the 70 characters, so a long name above 61 is cut: one of 65 loses its
    // last 4.
    const std::string ln = "LIST for " + std::string(longname);
    putiv(unit, h2, list, mmlist, 1, total, 1, std::string_view(ln).substr(0, std::min<std::size_t>(70, ln.size())),
          errmes);
    vx::passup(errmes, name);
    return;
  }
  int32_t mmrli = 0;
  vxbnf1("mmrli", mmrli, errmes);
  if (vx::passup(errmes, name) || !vx::runs::write(unit, header, name, errmes)) return;
  wr1i1b(unit, dimc, counts, 1, nv, mmrli, lists_blanks4, errmes);
  if (!vx::isE(errmes)) wr1i1b(unit, mmlist, list, 1, total, mmrli, lists_blanks4, errmes);
  vx::passup(errmes, name);
}

// Fills counts, total and list first and checks them afterwards, so after an error their contents
// must not be used. The checks run from the outside in: the total against the room, the counts
// against NCOMP, then one walk along the list that hands each variable its share.
void rptrd(int32_t unit, std::string_view header, int32_t known, std::string_view wtype, int32_t nv,
           std::span<const int32_t> ncomp, std::span<int32_t> counts, int32_t& total, int32_t mmlist,
           std::string_view capname, std::span<int32_t> list, fstr errmes) {
  constexpr std::string_view name = "RPTRD";
  tstlei(1, nv, "E 1 110", errmes);
  if (vx::passup(errmes, name)) return;
  // The write type is taken first: reading it from the file rewinds the file.
  vx::ftext wt(2);
  if (!ha::write_type(unit, known, wtype, wt, name, errmes)) return;
  vx::ftext lead(header.size());
  posfil(unit, header, lead, errmes);
  if (vx::passup(errmes, name)) return;

  if (wt.view() == "4b") {
    int32_t n = 0;
    rd1i1b(unit, nv, counts, 1, n, lists_blanks4, vxbas1::st.tfilpb, errmes);
    // The file's count of lists must be the number of variables: a file
    // that differs is damaged.
    if (!vx::isE(errmes) && !held_eq(unit, n, nv, "E 2 150", name, errmes)) return;
    if (!vx::isE(errmes)) r1i1bd(unit, mmlist, capname, list, 1, total, lists_blanks4, vxbas1::st.tfilpb, errmes);
    if (vx::passup(errmes, name)) return;
    // Both reads above are given the same tfilpb, so this looks at what the read of the list left
    // there.
    if (vxbas1::st.tfilpb.view() != lists_blanks4) return vx::interr(errmes, "E-FILPB/TFILPB problem", name);
  } else if (wt.view() == "ha") {
    // Back before the header record, where the reader finds it at once.
    vxbsp(unit, 1, errmes);
    if (vx::passup(errmes, name)) return;
    vx::ftext longname(70);
    getimc(unit, header, counts, nv, 1, nv, 1, longname, errmes);
    if (vx::passup(errmes, name)) return;
    int32_t cols = 0;
    getivn(unit, list_header(header), list, mmlist, 1, total, cols, longname, errmes);
    if (vx::passup(errmes, name)) return;
    // The list has to be a matrix of one column; with more, TOTAL rows would not be the number of
    // entries.
    if (cols != 1) return vx::interr(errmes, "E-Expect NCREAD=1", name);
  } else {
    return vx::interr(errmes, "E-Unexpected ReadType:" + wt.str(), name);
  }

  // Must come before the walk, since list has room for MMLIST entries and the walk trusts TOTAL as
  // its end.
  if (!held_le(unit, total, mmlist, "E 3 160", name, errmes)) return;
  const auto at = [](std::span<const int32_t> a, int64_t k) { return vx::at1(a, k); };
  const std::span<const int32_t> c(counts.data(), counts.size()), l(list.data(), list.size());
  // The counts are tested in a pass of their own, 0 <= count <= NCOMP, because the walk below adds
  // them up and a negative one would move it backwards.
  for (int32_t v = 1; v <= nv; ++v) {
    if (!held_le(unit, 0, at(c, v), "E 2 210", name, errmes) ||
        !held_le(unit, at(c, v), at(ncomp, v), "E 2 220", name, errmes))
      return;
  }
  // r is the number of list entries used so far. With NCOMP 3, 4, 5, counts 3, 2, 0 and TOTAL 2,
  // variables 1 and 3 take nothing, variable 2 takes entries 1 and 2, and r ends at 2.
  int64_t r = 0;
  for (int32_t v = 1; v <= nv; ++v) {
    const int32_t cnt = at(c, v), nc = at(ncomp, v);
    // None or all of the components: the count says it already and the list has no entries for
    // this variable.
    if (cnt == 0 || cnt == nc) continue;
    // The share must end within TOTAL before its entries are read. The sum is kept in 64 bits and
    // limited to the largest int32_t, so it cannot wrap to a small number and pass.
    if (!held_le(unit, static_cast<int32_t>(std::min<int64_t>(r + cnt, ha::int32_max)), total, "E 4 230", name, errmes))
      return;
    for (int64_t k = r + 1; k <= r + cnt; ++k) {
      if (!held_le(unit, 1, at(l, k), "E 2 230", name, errmes) || !held_le(unit, at(l, k), nc, "E 2 240", name, errmes))
        return;
    }
    for (int64_t k = r + 1; k < r + cnt; ++k) {
      // Equal neighbours are reported too. Entries 2, 5, 5 pass at the first pair and warn at the
      // second with J = 2, since k - r is the place within this variable's share.
      if (at(l, k) < at(l, k + 1)) continue;
      vxto1("\\n \\%\\%WARNING IN %t", "RPTRD", 0, errmes);
      if (!vx::isE(errmes))
        vxto2(" Components in list for variable number  %i", " are not in strictly increasing order.", " ", " ", v, 0,
              errmes);
      if (!vx::isE(errmes)) vxto1(" When J= %i", " ", static_cast<int32_t>(k - r), errmes);
      if (!vx::isE(errmes)) vxto2(" N3= %i and N4= %i\\n", "\\x", " ", " ", at(l, k), at(l, k + 1), errmes);
      if (vx::passup(errmes, name)) return;
      int32_t one = 1;
      vxwrn("in", one);
      // Set after the messages and without a return: the remaining pairs and variables are still
      // checked, and a later failure can still turn the warning into an error.
      errmes.set("W-Components not in increasing order");
    }
    r += cnt;
  }
  // No entry may be left over: with r = 2 and TOTAL 3 the last entry belongs to no variable and
  // the file is refused.
  held_eq(unit, static_cast<int32_t>(std::min<int64_t>(r, ha::int32_max)), total, "E 4 240", name, errmes);
}

void rdneq(int32_t unit, int32_t known, std::string_view wtype, int32_t& nvar, int32_t& nvcar, int32_t& maxcomp,
           int32_t& neqnm, int32_t& neqar, int32_t& nrow, int32_t& nnonz, int32_t& ncptr, int32_t& stnmflag,
           int32_t& numst, int32_t& numel, int32_t& elstflag, int32_t& vclbflag, int32_t& eqlbflag, int32_t& ssflag,
           int32_t& numss, int32_t& nssmp, fstr errmes) {
  constexpr std::string_view name = "RDNEQ";
  vx::ftext wt(2);
  // Settles the type once; the calls that take a known flag then get 1 together with wt.
  if (!ha::write_type(unit, known, wtype, wt, name, errmes)) return;
  const bool b4 = wt.view() == "4b";
  if (!b4 && wt.view() != "ha") return vx::interr(errmes, "E-Unexpected ThisReadType:" + wt.str(), name);
  rdneqsl(unit, 1, wt, nvar, nvcar, maxcomp, stnmflag, numst, numel, elstflag, vclbflag, ssflag, numss, nssmp, errmes);
  if (vx::passup(errmes, name)) return;

  if (b4) {
    posfil(unit, "NROW", vxbas1::st.tfilpb, errmes);
    if (vx::passup(errmes, name)) return;
    std::string rec;
    if (!vx::runs::read(unit, rec, vx::runs::read_report::common, name, errmes)) return;
    vx::recreader rd(rec);
    vxbas1::st.tfilpb = rd.text(4);
    nrow = rd.i32();
    // One test after both fields is enough: a record that ends within the lead or the number is
    // reported, and the value in nrow must then not be used.
    if (rd.short_read()) return vx::runs::short_record(unit, vx::runs::read_report::common, name, errmes);
  } else {
    // The reader fills a matrix, so the single number is read as one of 1 by 1 and copied out.
    int32_t v[1] = {0};
    vx::ftext longname(70);
    getimc(unit, "NROW", v, 1, 1, 1, 1, longname, errmes);
    if (vx::passup(errmes, name)) return;
    nrow = v[0];
  }

  int32_t found = 0;
  rhmdv2(unit, wt, "NONZ", 1, found, nnonz, errmes);
  if (!vx::isE(errmes)) rhmdv2(unit, wt, "CPTR", 1, found, ncptr, errmes);
  if (vx::passup(errmes, name)) return;
  // Set before the two early returns below. If EQNM is not found, neqar stays 0, and EQLB is
  // looked for when both EQNM and EQAR are there; otherwise its flag stays 0 without an error.
  eqlbflag = 0;
  neqar = 0;
  rhmdv2(unit, wt, "EQNM", b4 ? 0 : 1, found, neqnm, errmes);
  if (vx::passup(errmes, name) || !found) return;
  rhmdv2(unit, wt, "EQAR", b4 ? 0 : 1, found, neqar, errmes);
  if (vx::passup(errmes, name) || !found) return;
  ps4bfs(unit, "EQLB", eqlbflag, errmes);
  vx::passup(errmes, name);
}

// Takes the type from the file once and hands it on as known. The variables come before the two
// pointer lists, because rptrd needs nv and ncomp; a warning about the order of entries in OREX
// does not keep ORND from being read.
void rden4(int32_t unit, fstr mname, int32_t& version, fstr ident, int32_t dim, std::string_view capname, int32_t& nv,
           vx::TextArr& names, std::span<int32_t> ncomp, int32_t& maxcomp, std::span<int32_t> orexc,
           std::span<int32_t> orndc, int32_t mmlist, std::string_view listcapname, int32_t& orext,
           std::span<int32_t> orexl, int32_t& ornt, std::span<int32_t> orndl, int32_t print, fstr errmes) {
  constexpr std::string_view name = "RDEN4";
  vx::ftext wt(2);
  vxflwt("rd", unit, wt, errmes);
  if (!vx::isE(errmes)) rmodel(unit, 1, wt, mname, version, ident, errmes);
  if (vx::passup(errmes, name)) return;
  if (print) {
    vxto(" INFORMATION FROM THE OLD FILE IS AS FOLLOWS:", errmes);
    if (!vx::isE(errmes)) tmodel(0, mname, version, ident, errmes);
    if (vx::passup(errmes, name)) return;
  }
  rdvars(unit, 1, wt, dim, capname, maxcomp, nv, names, ncomp, errmes);
  if (vx::passup(errmes, name)) return;
  const std::span<const int32_t> nc(ncomp.data(), ncomp.size());
  rptrd(unit, "OREX", 1, wt, nv, nc, orexc, orext, mmlist, listcapname, orexl, errmes);
  if (!vx::isE(errmes)) rptrd(unit, "ORND", 1, wt, nv, nc, orndc, ornt, mmlist, listcapname, orndl, errmes);
  vx::passup(errmes, name);
}

// VARS holds condensed and backsolved variables, VCNM all variables with a letter for each in
// VCS0; the two are matched by position. With COUNTONLY the routine ends once NC is known and
// leaves the other out arguments alone, so a caller can size its arrays for a second call. The
// endogenous list is the complement of the exogenous one: of 4 components with 1 and 3 exogenous,
// 2 and 4 are endogenous.
void rdensl(int32_t unit, int32_t countonly, int32_t& nc, int32_t /*unused*/, int32_t mmcomp, std::span<int32_t> work,
            fstr mname, int32_t& version, fstr ident, vx::TextArr& names, std::span<int32_t> ncomp,
            std::span<int32_t> exc, std::span<int32_t> enc, int32_t mmlist, std::string_view listcapname, int32_t& ext,
            std::span<int32_t> exl, int32_t& ent, std::span<int32_t> enl, int32_t print, fstr errmes) {
  constexpr std::string_view name = "RDENSL";
  vx::ftext wt(2);
  vxflwt("rd", unit, wt, errmes);
  if (vx::passup(errmes, name)) return;
  if (wt.view() != "ha") return vx::fail(errmes, "E-Can only read HA Solution file", name);

  // The variables of the condensed system and the backsolved ones.
  int32_t found = 0, nvars = 0;
  rhmdv2(unit, "ha", "VARS", 1, found, nvars, errmes);
  // The number comes from the file and is held against what the file can contain before memory is
  // asked for, so a damaged count does not lead to a huge request.
  if (vx::passup(errmes, name) || !ha::file_holds(unit, nvars, 15, name, errmes)) return;
  vx::TextArr vnames;
  vx::Arr1<int32_t> vncomp;
  // At least one element, so that a count of 0 still gives arrays with a valid size.
  if (vnames.allocate(std::max(nvars, 1), 15) != 0 || vncomp.allocate(std::max(nvars, 1)) != 0)
    return (void)lists_no_memory(name, errmes);
  const auto vdim = static_cast<int32_t>(vncomp.size());
  int32_t nv = 0, maxc = 0;
  rdvars(unit, 1, "ha", vdim, "numbvcFile in RDENSL", maxc, nv, vnames,
         std::span<int32_t>(vncomp.data(), static_cast<std::size_t>(vdim)), errmes);
  if (vx::passup(errmes, name)) return;

  // All variables of the model and their letters.
  int32_t nvc = 0;
  rhmdv2(unit, "ha", "VCNM", 1, found, nvc, errmes);
  if (vx::passup(errmes, name) || !ha::file_holds(unit, nvc, 15, name, errmes)) return;
  vx::TextArr vcnm, vcs0;
  if (vcnm.allocate(std::max(nvc, 1), 15) != 0 || vcs0.allocate(std::max(nvc, 1), 1) != 0)
    return (void)lists_no_memory(name, errmes);
  const auto cdim = static_cast<int32_t>(vcnm.size());
  vx::ftext longname(70);
  getcvc(unit, "VCNM", vcnm, cdim, 1, nvc, 15, longname, errmes);
  if (!vx::isE(errmes)) getcvc(unit, "VCS0", vcs0, cdim, 1, nvc, 1, longname, errmes);
  if (vx::passup(errmes, name)) return;
  nc = 0;
  // The letters are counted here and again in the matching loop below, which must come to the same
  // number.
  for (int32_t i = 1; i <= nvc; ++i)
    if (lists_first(vcs0(i)) == 'c') ++nc;
  if (countonly) return;

  rmodel(unit, 1, "ha", mname, version, ident, errmes);
  if (vx::passup(errmes, name)) return;
  if (print) {
    vxto(" INFORMATION FROM THE OLD FILE IS AS FOLLOWS:", errmes);
    if (!vx::isE(errmes)) tmodel(0, mname, version, ident, errmes);
    if (vx::passup(errmes, name)) return;
  }

  // The exogenous components of the VARS variables.
  vx::Arr1<int32_t> vexc;
  if (vexc.allocate(vdim) != 0) return (void)lists_no_memory(name, errmes);
  // The list goes straight into the caller's exl. This works for the condensed variables alone
  // because the loop below insists that backsolved ones have a count of 0 and so no entries.
  rptrd(unit, "OREX", 1, "ha", nv, std::span<const int32_t>(vncomp.data(), static_cast<std::size_t>(vdim)),
        std::span<int32_t>(vexc.data(), static_cast<std::size_t>(vdim)), ext, mmlist, listcapname, exl, errmes);
  if (vx::passup(errmes, name)) return;

  // The caller's arrays must hold the NC variables.
  const int64_t room = std::min({static_cast<int64_t>(names.size()), static_cast<int64_t>(ncomp.size()),
                                 static_cast<int64_t>(exc.size()), static_cast<int64_t>(enc.size())});
  // The smallest of the four arrays decides; without this the loop below could write behind its
  // end.
  tstlei(nc, static_cast<int32_t>(std::min<int64_t>(room, ha::int32_max)), "E 1 110", errmes);
  if (vx::passup(errmes, name)) return;

  // The condensed variables in VCNM order.
  int32_t taken = 0, passed = 0;
  // With letters c, o, b, c the o is skipped, and passed numbers the others 1, 2, 3, their places
  // in VARS. The caller gets names from VCNM entries 1 and 4, and components and counts from VARS
  // entries 1 and 3.
  for (int32_t i = 1; i <= nvc; ++i) {
    const char letter = lists_first(vcs0(i));
    if (letter != 'c' && letter != 'b') continue;
    // Entries beyond the VARS variables are counted but not looked at.
    const int32_t k = ++passed;
    if (letter == 'c') {
      ++taken;
      // No copy is made outside the arrays, but counting goes on, so that the two tests after the
      // loop see the true numbers.
      if (k > nv || taken > nc) continue;
      const auto j = static_cast<std::size_t>(taken - 1);
      names(taken).set(vcnm(i));
      ncomp[j] = vncomp(k);
      exc[j] = vexc(k);
    } else if (k <= nv && vexc(k) != 0) {
      // Even a count equal to the number of components, which has no list entries, is refused for
      // a backsolved variable.
      return vx::interr(errmes, "E-Expect EXCMPFile=0", name);
    }
  }
  if (taken != nc) return vx::interr(errmes, "E-KCOND,NUMCVCFILE problem", name);
  // VARS must hold exactly the variables with letter c or b; a VARS list without the backsolved
  // ones fails here when there are letters b.
  if (passed != nv) return vx::interr(errmes, "E-KCONDPLUSBS,NUMBVCFILE problem", name);
  // Tested before opptr, whose work array is promised for no more than MMCOMP numbers.
  for (int32_t j = 0; j < nc; ++j)
    if (ncomp[static_cast<std::size_t>(j)] > mmcomp) return vx::interr(errmes, "E-MMCOMP too small", name);

  // The endogenous components: the complement.
  opptr(nc, std::span<const int32_t>(ncomp.data(), ncomp.size()), std::span<const int32_t>(exc.data(), exc.size()), ext,
        std::span<const int32_t>(exl.data(), exl.size()), mmlist, mmcomp, enc, ent, enl, work, errmes);
  vx::passup(errmes, name);
}
