#include "statement_records/extra_check.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "command_file/parameters.h"
#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "data_files/naming.h"
#include "header_arrays/file_opening.h"
#include "model_tables/aux_open.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "run_frame/binary_fields.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/held_command_file.h"
#include "run_frame/held_files.h"
#include "run_frame/left_files.h"
#include "run_frame/messages.h"
#include "run_frame/outside_input.h"
#include "run_frame/strings.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "statement_parser/file_statement.h"
#include "statement_parser/postsim.h"
#include "statement_parser/reader.h"
#include "statement_parser/set_statement.h"
#include "statement_parser/subset_statement.h"
#include "statement_parser/transfer_statement.h"
#include "statement_parser/write_statement.h"
#include "statement_records/action_records.h"
#include "statement_records/rwd_actions.h"
#include "statements/parse_report.h"

using vx::fstr;

namespace {

constexpr std::size_t max_name = 512;

std::string check_one(char c) { return std::string(1, c); }

// An EOF met inside a statement that its parser should have reported.
void eof_error(fstr errmes, std::string_view message, std::string_view name) {
  vx::parser_interr(errmes, message, name);
}

// Sets the postsim flag and clears the coefficient count of the entries
// from FIRST to NUMIG.
void entries_from(int32_t first, char postsim) {
  kxinc5::state& k = kxinc5::st;
  for (int32_t j = first; j <= k.numig; ++j) {
    k.ncsrig(j) = 0;
    k.igpostsim(j).set(check_one(postsim));
  }
}

// Appends coefficient CSNO to CSRIG; false (with the caller's trace line)
// when there is no room.
bool append_coefficient(int32_t csno, int32_t& used, std::string_view caller, fstr errmes) {
  kxinc5::state& k = kxinc5::st;
  incpar(used + 1, k.dcsrig, "DCSRIG", errmes);
  if (vx::passup(errmes, caller)) return false;
  k.csrig(++used) = csno;
  return true;
}

// The ss action of subset SSNO with the start and end data of its small set.
void subset_action(int32_t exsun, int32_t ssno, char postsim, char kind, int32_t enfn, std::string_view enhd,
                   fstr errmes) {
  kxinc5::state& k = kxinc5::st;
  const int32_t s = k.ssltsn(ssno);
  zpcdss(exsun, ssno, postsim, k.ssltsn, k.ssbgsn, kind, enfn, enhd, k.stiscn(s), k.stiecn(s), k.stisin(s), k.stiein(s),
         k.stnm, k.sttp, k.stelst, 1, errmes);
}

// The st action of set SETNO from what the tables hold of it.
void set_action_from_tables(int32_t exsun, int32_t setno, char postsim, fstr errmes) {
  kxinc5::state& k = kxinc5::st;
  zpcdst(exsun, setno, postsim, k.stnm, k.szub, k.stelst, k.sttp, 'f', k.stelfn(setno), k.stelhd(setno).view(), 0,
         k.stiscn(setno), k.stiecn(setno), k.stisin(setno), k.stiein(setno), k.stistm(setno).view(), errmes);
}

bool good() { return zpsdec::st.vxok != 0; }

}  // namespace

void zgpefl(int32_t& numfl, const vx::statement_context& ctx, fstr errmes) {
  kxinc5::state& k = kxinc5::st;
  int32_t eos = 0, newfl = 0;
  vx::ftext info(80);
  zpsfl(eos, k.mmnfl, numfl, k.fltyp, k.flfm, k.fltoo, k.flspsp, k.fllnam, k.flanam, k.flstat, newfl, info, ctx,
        errmes);
  if (vx::passup(errmes, "ZGPEFL")) return;
  if (eos) return eof_error(errmes, "E-EOF error", "ZGPEFL");
  if (!good() || newfl < 1) return;
  // Nothing on a file of the Command file is updated.
  k.flsm(newfl) = 1;
  k.fludst(newfl).set("n");
}

void zgpest(int32_t exsun, int32_t& hasactions, int32_t numfl, int32_t& csrigused, const vx::statement_context& ctx,
            fstr errmes) {
  kxinc5::state& k = kxinc5::st;
  kxinc1::state& c = kxinc1::st;
  const int32_t own = k.numig, before = nssbfi::st.nssbfi;
  set_results r;
  r.nssnew = k.numss;
  zpsst(r, numfl, 1, ctx, errmes);
  if (vx::passup(errmes, "ZGPEST")) return;
  if (r.eofflag) return eof_error(errmes, "E-EOF error", "ZGPEST");
  if (!good() || r.newset < 1) return;
  const int32_t set = r.newset;

  // The coefficients that define the set must have values.
  bool some = false;
  for (int32_t cs : {r.szcn, r.iscn, r.iecn}) {
    if (cs < 1) continue;
    const char as = c.csas(cs)[0];
    if (as == 'a') continue;
    if (as != 'n' && as != 's') return vx::parser_interr(errmes, "E-Unexpected CSAS", "ZGPEST");
    vx::parser_line("\\n Coefficient '%t' used in \"extra\" statement", " to define set '%t'.", c.csnam(cs).view(),
                    k.stnm(set).view(), 0, 0, errmes);
    if (vx::passup(errmes, "ZGPEST")) return;
    if (as == 'n') {
      vx::parser_line("\\%\\% Semantic problem. No values have been %s", "\\x", "assigned to this coefficient.", " ", 0,
                      0, errmes);
      zpsdec::st.vxok = 0;
      pflgl::st.allok = 0;
    } else {
      vx::parser_line("\\%\\%WARNING Only some values have been %s", "\\x", "assigned to this coefficient.", " ", 0, 0,
                      errmes);
      int32_t one_more = 1;
      vxwrn("in", one_more);
      some = true;
    }
    if (vx::passup(errmes, "ZGPEST")) return;
  }
  if (!good()) return;

  k.stiscn(set) = r.iscn;
  k.stiecn(set) = r.iecn;
  k.stisin(set) = r.isin;
  k.stiein(set) = r.iein;
  k.stistm(set).set(r.istm.view());
  k.stelhd(set).set(r.elhd.view());
  k.stelfn(set) = r.elfn;

  const char postsim = zpsdec::st.dfpostsim;
  entries_from(own, postsim);
  int32_t appended = 0;
  const char type = k.sttp(set)[0];
  if (type == 'i') {
    for (int32_t cs : {r.iscn, r.iecn})
      if (cs >= 1) {
        if (!append_coefficient(cs, csrigused, "ZGPEST", errmes)) return;
        ++appended;
      }
  } else if (type == 'n') {
    if (r.szcn > 0) {
      if (!append_coefficient(r.szcn, csrigused, "ZGPEST", errmes)) return;
      ++appended;
    }
  } else {
    return vx::parser_interr(errmes, "E-Unexpected STTP", "ZGPEST");
  }
  k.ncsrig(own) = appended;

  zpcdst(exsun, set, postsim, k.stnm, k.szub, k.stelst, k.sttp, r.szst, r.elfn, r.elhd.view(), r.szcn, r.iscn, r.iecn,
         r.isin, r.iein, r.istm.view(), errmes);
  if (vx::passup(errmes, "ZGPEST")) return;
  hasactions = 1;

  // The subsets the definition implies.
  int32_t from = 0;
  if (r.defkind == '=' || r.defkind == 'r') {
    if (k.numss > before)
      from = std::max(before + 1, k.numss - 1);
    else if (r.defkind == 'r')
      return vx::parser_interr(errmes, "E-Expect new subsets", "ZGPEST");
  } else if (r.defkind == 'e') {
    from = before + 1;
  }
  if (from > 0)
    for (int32_t ss = from; ss <= k.numss; ++ss) {
      subset_action(exsun, ss, postsim, r.sskind, 0, " ", errmes);
      if (vx::passup(errmes, "ZGPEST")) return;
    }
  if (some) errmes.set("W-Only some values assigned to coefficient in \"extra\" set statement");
}

void zgpess(int32_t exsun, int32_t& hasactions, int32_t numfl, const vx::statement_context& ctx, fstr errmes) {
  kxinc5::state& k = kxinc5::st;
  int32_t eos = 0, newss = 0, file = 0;
  char kind = 'e';
  vx::ftext header(4);
  zpsss_model(eos, numfl, newss, kind, file, header, ctx, errmes);
  if (vx::passup(errmes, "ZGPESS")) return;
  if (eos) return eof_error(errmes, "E-EOF error", "ZGPESS");
  if (!good() || newss < 1) return;
  k.ssenfn(newss) = file;
  k.ssenhd(newss).set(header.view());
  subset_action(exsun, newss, zpsdec::st.dfpostsim, kind, file, header.view(), errmes);
  if (vx::passup(errmes, "ZGPESS")) return;
  hasactions = 1;
}

void zgpe3t(std::string_view caller, std::string_view kind, int32_t exsun, int32_t numfl, int32_t dscount,
            int32_t& hasactions, const vx::statement_context& ctx, int32_t extras, int32_t& csrigused, fstr errmes) {
  constexpr std::string_view me = "ZGPE3T";
  if (caller != "zg" && caller != "kx") return vx::parser_interr(errmes, "E-unexpected caller", me);
  if (kind != "wr" && kind != "ds") return vx::parser_interr(errmes, "E-Unexpected IGTYPE", me);
  if (!extras) return vx::parser_interr(errmes, "E-Expect EXTRAS true", me);
  kxinc5::state& k = kxinc5::st;
  const bool write = kind == "wr";
  if (write) {
    incpar(k.numwr + 1, k.mmnwr, "MMNWR", errmes);
    if (vx::passup(errmes, me)) return;
  }
  const int32_t own = k.numig, numst = k.numst, numss = k.numss;

  // The statement's token records.
  vx::TextArr mmrec(vx::mmrec, 4);
  vx::rwd_results r;
  int32_t nrec = 0, numds = dscount;
  zpsrwd(kind, numfl, r, vx::mmrec, mmrec, nrec, numds, ctx, errmes);
  if (vx::passup(errmes, me)) return;
  if (r.eos) return eof_error(errmes, "E-EOF encountered", me);
  // Also after an error in an earlier extra statement: the sets and
  // subsets it would take may be missing.
  if (!pflgl::st.allok) return;
  // A warning of the parser is handed on once the action is written.
  const std::string warning = vx::isW(errmes) ? std::string(vx::rtrim(errmes)) : std::string();
  errmes.fill();

  if (write) {
    const int32_t w = k.numwr;
    k.wrfln(w) = r.wr_file;
    k.wrhd(w).set(r.wr_header.view());
    k.wrvltp(w).set(check_one(r.wr_kind));
  }
  incpar(csrigused + 1, k.dcsrig, "DCSRIG", errmes);
  if (vx::passup(errmes, me)) return;
  ++csrigused;
  const char postsim = r.postsim == 'y' ? 'y' : zpsdec::st.dfpostsim;
  entries_from(own, postsim);
  k.ncsrig(own) = 1;

  // The sets and subsets the statement implied, in the order of their
  // entries.
  int32_t kst = numst, kss = numss;
  for (int32_t j = own + 1; j <= k.numig; ++j) {
    const std::string_view tp = k.igtp(j).view();
    if (tp == "st") {
      ++kst;
      k.stpostsim(kst).set(check_one(postsim));
      set_action_from_tables(exsun, kst, postsim, errmes);
    } else if (tp == "ss") {
      ++kss;
      k.sspostsim(kss).set(check_one(postsim));
      subset_action(exsun, kss, postsim, 'e', 0, " ", errmes);
    } else {
      return vx::parser_interr(errmes, "E - Unexpected IGTP", me);
    }
    if (vx::passup(errmes, me)) return;
  }
  k.csrig(csrigused) = write ? r.wr_object : r.ds_object;
  nssbfi::st.nssbfi = k.numss;
  if (k.numig > own && kss != k.numss) return vx::parser_interr(errmes, "E-expect NUMSS=KSS here", me);

  zpcd3t(own, exsun, kind, r.first, r.last, postsim, r.wr_label.view(), r.ds_label.view(), mmrec, 1,
         model_rwd_tables(numfl), errmes);
  if (vx::passup(errmes, me)) return;
  hasactions = 1;
  if (!warning.empty()) errmes.set(warning);
}

void zgpetr(int32_t exsun, int32_t& hasactions, int32_t numfl, const vx::statement_context& ctx, fstr errmes) {
  kxinc5::state& k = kxinc5::st;
  int32_t eos = 0, newtr = 0;
  zpstr_model(eos, numfl, newtr, ctx, errmes);
  if (vx::passup(errmes, "ZGPETR")) return;
  if (eos) return eof_error(errmes, "E-EOF error", "ZGPETR");
  if (!good() || newtr < 1) return;
  const int32_t from = k.trfln1(newtr);
  if (k.trfln2(newtr) == -from && k.fludst(from)[0] != 'y') {
    vx::parser_line("\\%\\% Semantic problem. Nothing on file '%t' is being",
                    "\\n   updated, so updated version of this file is %s.", k.fllnam(from).view(), " ", 0, 0, errmes);
    if (!vx::isE(errmes)) vx::parser_line("\\n  Hence transferring to updated version is not allowed.", errmes);
    if (vx::passup(errmes, "ZGPETR")) return;
    zpsdec::st.vxok = 0;
    pflgl::st.allok = 0;
    return;
  }
  zpcdtr(exsun, newtr, k.trfln1, k.trfln2, k.trhd, k.trifheaderexists, errmes);
  if (vx::passup(errmes, "ZGPETR")) return;
  hasactions = 1;
}

namespace {

// The first record of the EXS file of a Command file: a tag record of its
// own ("mk", which the driver passes over) and a text.  A run tells by it
// a work file of these programs (held by a living run, or left by one that
// was killed) from a user's file of the same name.
std::string exs_mark() {
  const std::string body = "    mkVORANEX extra-statement work file of a run; removed when the run ends";
  char len[4];
  vx::put_le_i32(len, static_cast<int32_t>(body.size()));
  return std::string(len, 4) + body + std::string(len, 4);
}
// The first line of the INF file, to the same end.
constexpr std::string_view inx_mark = " VORANEX work file: messages of the check of extra statements";

vx::hold_answer hold_exs(std::string_view name, int* why = nullptr) {
  int error = 0;
  const vx::hold_answer a = vx::hold_work_file(name, exs_mark(), error);
  if (why) *why = error;
  return a;
}

// A run refused because another living run holds its Command file leaves
// no log: what it says reaches the terminal, also where -lon or -los keeps
// it quiet.  False when ERRMES holds an error.
bool refused_to_terminal(fstr errmes) {
  vx::refused_for_another_run();
  char mode = 'n';
  int32_t unit = 0;
  vxlog(mode, unit, errmes);
  if (vx::isE(errmes)) return false;
  if (mode == 'l') {
    vxssil(0);
    vxslog(1, unit, "b", errmes);
    if (vx::isE(errmes)) return false;
  }
  return true;
}

// The refusal of a run whose EXS file another living run holds.
void say_in_use(std::string_view name, fstr errmes) {
  if (!refused_to_terminal(errmes)) return;
  vxto1("\\n \\%\\% File \\b'%t' already exists.", name, 0, errmes);
  if (!vx::isE(errmes)) vxto(" Another run of this Command file is using it, and two runs of one Command", errmes);
  if (!vx::isE(errmes)) vxto("  file cannot go on at once in one directory: run this one when it has ended.", errmes);
}

// The refusal of a run whose Command file CMF another living run holds by
// another name (a link of it, or the file that CMF links to).
void say_command_file_in_use(std::string_view cmf, fstr errmes) {
  if (!refused_to_terminal(errmes)) return;
  const std::string to = vx::linked_file(cmf);
  const std::string named = "'" + std::string(cmf) + "'" + (to.empty() ? "" : " (a link to '" + to + "')");
  vxto1("\\n \\%\\% Command file \\b%t is in use.", named, 0, errmes);
  if (!vx::isE(errmes)) vxto(" Another run is using this file as its Command file by another name (a", errmes);
  if (!vx::isE(errmes)) vxto("  symbolic or hard link), and two runs of one Command file cannot go on at", errmes);
  if (!vx::isE(errmes)) vxto("  once: run this one when it has ended.", errmes);
}

// The refusal of a run that cannot make the EXS file NAME (a read-only
// directory, no permission): the system's reason ERROR.
void say_not_made(std::string_view name, int error, fstr errmes) {
  vxto1("\\n \\%\\% UNABLE TO CREATE NEW FILE \\b'%t'.", name, 0, errmes);
  if (!vx::isE(errmes)) vxto1(" %t", std::generic_category().message(error), 0, errmes);
  if (!vx::isE(errmes)) vxto(" This is the work file that a run keeps beside its Command file while it", errmes);
  if (!vx::isE(errmes)) vxto("  goes on: copy the Command file to a directory where files can be made.", errmes);
}

// The refusal of a run for the file NAME of its work file's name that is
// not a work file of these programs: WHAT says which file of the run it
// is ("" when none).
void say_not_ours(std::string_view name, const std::string& what, fstr errmes) {
  vxto1("\\n \\%\\% File \\b'%t' already exists.", name, 0, errmes);
  if (vx::isE(errmes)) return;
  if (what.empty()) {
    vxto(" It is not a work file of a run of these programs, so the run leaves it", errmes);
    if (!vx::isE(errmes)) vxto("  as it is: give the Command file or this file another name.", errmes);
  } else {
    vxto1(" %t", what, 0, errmes);
    if (!vx::isE(errmes)) vxto("  which the run must not write over: give the Command file or this file", errmes);
    if (!vx::isE(errmes)) vxto("  another name.", errmes);
  }
}

// Which file of the run the Command file's line LINE names as WORD: the
// data file of a file statement on one line ('file LOGICAL = NAME ;'),
// the xfile of an xfile statement ('xfile (QUALIFIERS) LOGICAL "NAME" ;'),
// else only the name the Command file gives it.
std::string named_as(const std::string& word, const std::string& line) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t end = std::min(line.find_first_of(" \t=;\"(),", at), line.size());
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  const auto is = [&](std::size_t k, std::string_view w) { return words.size() > k && iccheq(words[k], w); };
  if (is(0, "file") && words.size() >= 3 && words[2] == word)
    return "This is the data file with logical name '" + words[1] + "' of this run,";
  const std::size_t open = line.find('('), close = line.find(')');
  if (is(0, "xfile") && open != std::string::npos && close != std::string::npos && open < close) {
    std::string q = line.substr(open + 1, close - open - 1);
    for (char& ch : q) ch = vx::is_letter(ch) ? vx::to_lower(ch) : ' ';
    const bool fresh = (" " + q + " ").find(" new ") != std::string::npos;
    const std::string after = line.substr(close + 1);
    const std::size_t q1 = after.find('"');
    const std::string lname(vx::rtrim(vx::ltrim(std::string_view(after).substr(0, q1))));
    if (q1 != std::string::npos && !lname.empty())
      return std::string(fresh ? "This is the new xfile" : "This is the xfile") + " with logical name '" + lname +
             "' of this run,";
  }
  return "The Command file names this file as '" + word + "',";
}

// The name of the check's file of kind CODE ("exs" or "inx") for the
// Command file CMF: its root with the suffix; "" when CMF does not end in
// ".cmf" (the file then gets a temporary name).
std::string named_work_file(std::string_view cmf, std::string_view code, fstr errmes) {
  vx::ftext suffix(4), root(max_name);
  int32_t suflen = 0, endscmf = 0, rootlen = 0;
  vxsuf(code, suffix, suflen, errmes);
  if (vx::isE(errmes)) return {};
  zgcmrt2(vx::rtrim(cmf), endscmf, root, rootlen, errmes);
  if (vx::isE(errmes) || !endscmf) return {};
  return std::string(root.view().substr(0, static_cast<std::size_t>(rootlen))) +
         std::string(suffix.view().substr(0, static_cast<std::size_t>(suflen)));
}

// Is NAME an INF file that a run of this Command file left (it begins with
// the mark)?  Only the run that holds the EXS file asks: no other run can
// be using it.
bool left_inx_file(const std::string& name) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(name, ec))) return false;
  std::ifstream in(name, std::ios::binary);
  std::string first;
  return std::getline(in, first) && first == inx_mark;
}

// The name of the check's file of kind CODE ("exs" or "inx"): the Command
// file's root with the suffix, or a temporary name.  False when that name
// would be too long to open.  HELD is set when it is the EXS file that the
// run holds.
bool work_file_name(std::string_view code, vx::fstr name, bool& held, fstr errmes) {
  held = false;
  const std::string full = named_work_file(vxbas1::st.cmdfil.view(), code, errmes);
  if (vx::isE(errmes)) return false;
  if (full.empty()) {
    vx::ftext suffix(4);
    int32_t suflen = 0;
    vxsuf(code, suffix, suflen, errmes);
    if (vx::isE(errmes)) return false;
    vxtmpn(suffix.view().substr(0, static_cast<std::size_t>(suflen)), name, errmes);
    return !vx::isE(errmes);
  }
  if (full.size() > name.size()) return false;
  // The EXS file of a run of the programs is this run's (taken when the run
  // began, or now): the INF file is then this run's too, and one that an
  // earlier run of the Command file left is removed.
  if (code == "exs") {
    const vx::hold_answer a = hold_exs(full);
    if (a == vx::hold_answer::in_use) {
      say_in_use(full, errmes);
      return false;
    }
    held = a == vx::hold_answer::held;
  } else if (vx::holds_work_file(named_work_file(vxbas1::st.cmdfil.view(), "exs", errmes)) && left_inx_file(full)) {
    std::error_code ec;
    std::filesystem::remove(full, ec);
  }
  if (held) {
    name.set(full);
    return true;
  }
  // An existing file is not replaced: it is one of this run's files, one
  // that the Command file names, or one that a run of these programs did
  // not make (a work file that another run holds stopped the run before).
  int32_t exists = 0;
  vxflexst(full, exists, errmes);
  if (vx::isE(errmes)) return false;
  if (exists) {
    std::string what;
    {
      // The data files and xfiles are not open yet: their names are
      // guarded here.
      const vx::data_files_guarded named(vxbas1::st.cmdfil.view(), true);
      if (vxfiles::check_new(full, what) != vxfiles::ios_guarded) what.clear();
    }
    say_not_ours(full, what.empty() ? std::string() : "This is " + what + " of this run,", errmes);
    return false;
  }
  name.set(full);
  return true;
}

}  // namespace

void zgpelk(std::string_view cmf, std::string_view reads, fstr errmes) {
  constexpr std::string_view me = "ZGPELK";
  const std::string name = named_work_file(cmf, "exs", errmes);
  if (vx::passup(errmes, me)) return;
  if (name.empty() || name.size() > max_name) return;
  std::error_code ec;
  const bool was = std::filesystem::exists(std::filesystem::symlink_status(name, ec));
  // What a killed run of the Command file left is removed, and this run's
  // files are listed from here on (the list is given up again when the
  // run does not take the work file and its Command file).
  vx::keep_file_list(name);
  int error = 0;
  const vx::hold_answer a = hold_exs(name, &error);
  if (a != vx::hold_answer::held) vxleft::release();
  if (a == vx::hold_answer::held) {
    if (reads.empty() || vx::hold_run_command_file(reads, errmes)) return;
    vxleft::release();
    // Refused: the EXS file is left as it was found (made now, it goes).
    if (was)
      vx::let_go_work_file();
    else
      vx::release_work_file();
    return;
  }
  if (a == vx::hold_answer::failed) {
    say_not_made(name, error, errmes);
  } else if (a == vx::hold_answer::in_use) {
    say_in_use(name, errmes);
  } else if (a == vx::hold_answer::not_ours) {
    // The run needs the name for its EXS file (zgpebg): refused now, before
    // it writes a file.
    const auto kind = std::filesystem::symlink_status(name, ec).type();
    if (kind != std::filesystem::file_type::regular && kind != std::filesystem::file_type::symlink) {
      vxto1("\\n \\%\\% UNABLE TO CREATE NEW FILE \\b'%t'.", name, 0, errmes);
      if (!vx::isE(errmes)) vxto(" The name is that of a directory, a device, a pipe or a socket,", errmes);
      if (!vx::isE(errmes)) vxto("  which is never replaced by a new file.", errmes);
    } else {
      std::string line;
      const std::string named = vx::named_in_lines(name, &line);
      say_not_ours(name, named.empty() ? std::string() : named_as(named, line), errmes);
    }
  }
  if (vx::passup(errmes, me)) return;
  vx::fail(errmes, "E-Unable to open EXS file", me);
}

bool vx::hold_run_command_file(std::string_view cmf, fstr errmes) {
  int error = 0;
  if (vx::hold_command_file(cmf, error) != vx::hold_answer::in_use) return true;
  say_command_file_in_use(cmf, errmes);
  if (vx::isE(errmes)) return false;
  vx::fail(errmes, "E-Unable to open EXS file", "ZGPELK");
  return false;
}

void zgpebg(int32_t& exsun, int32_t& exsopen, int32_t infun, int32_t& infopen, fstr errmes) {
  constexpr std::string_view me = "ZGPEBG";
  vxsefo(0);
  const auto fail = [&](std::string_view message) {
    vxsefo(1);
    if (vx::isE(errmes))
      peret(me);
    else
      vx::fail(errmes, message, me);
  };
  vx::ftext desc(6, "EXSUN "), name(max_name);
  vxuni2("new", exsun, desc, errmes);
  if (vx::isE(errmes)) return fail("");
  int32_t ok = 0;
  bool held = false;
  if (work_file_name("exs", name, held, errmes)) {
    if (held) {
      // The file held since the run began, past its mark (what a killed
      // run left after it is cut off).
      vxfiles::open_options o;
      o.status = 'n';
      o.form = 'u';
      std::string mark;
      ok = vxfiles::open_held(exsun, vx::rtrim(name), vx::held_descriptor(), o) == 0 &&
                   vxfiles::read_record(exsun, mark) == 0 && vxfiles::endfile(exsun) == 0
               ? 1
               : 0;
      if (!ok) vxfiles::disconnect(exsun);
    } else {
      opflpn(exsun, vx::rtrim(name), "new", "unformatted", ok, errmes);
      // Removed, like the run's other work files, if the run is interrupted.
      if (ok && !vx::isE(errmes)) vxfiles::working(exsun);
    }
  }
  if (vx::isE(errmes) || !ok) return fail("E-Unable to open EXS file");
  exsopen = 1;
  ok = 0;
  name.fill();
  bool marked = false;
  if (work_file_name("inx", name, held, errmes)) {
    const std::string n(vx::rtrim(name));
    if (n == named_work_file(vxbas1::st.cmdfil.view(), "inx", errmes)) {
      // The file named after the Command file, which a later run looks at,
      // appears under its name only with its mark in it: a run killed at
      // any moment leaves no unmarked file that would stop the next one.
      vxfiles::open_options o;
      o.status = 'n';
      const int32_t s = vxfiles::open_new_with(infun, n, std::string(inx_mark) + "\n", o);
      ok = s == 0 ? 1 : 0;
      marked = ok != 0;
      if (!ok) {
        vxsefo(1);
        vxtios(s);
        vxto1("\\n \\%\\% UNABLE TO CREATE NEW FILE \\b'%t'.", n, 0, errmes);
      }
    } else if (!vx::isE(errmes)) {
      opflpn(infun, n, "new", "formatted", ok, errmes);
    }
  }
  if (vx::isE(errmes) || !ok) return fail("E-Unable to open INF file");
  infopen = 1;
  vxfiles::working(infun);
  if (const int32_t ios = marked ? 0 : vxfiles::write_line(infun, inx_mark); ios != 0) {
    vxsefo(1);
    vxwerr(infun, ios, errmes);
    return fail("");
  }
  vxsefo(1);
  pflgl::st.semchk = 1;
  pflgl::st.allok = 1;
}

void zgpend(int32_t exsun, int32_t hasactions, int32_t infun, int32_t& infopen, fstr errmes) {
  constexpr std::string_view me = "ZGPEND";
  clseq(infun, "delete", errmes);
  if (vx::passup(errmes, me)) return;
  infopen = 0;
  if (pflgl::st.allok) {
    if (!hasactions) return;
    vx::write_action_tag(exsun, "dn", me, errmes);
    if (vx::isE(errmes)) return;
    vxrew(exsun, errmes);
    vx::passup(errmes, me);
    return;
  }
  vxto1("\\n \\%\\% Stopping because errors have been found in\\n%s",
        "  the \"extra\" ZEPLA-like statements on the Command file.", 0, errmes);
  if (vx::passup(errmes, me)) return;
  vx::fail(errmes, "E-Errors found in \"extra\" statements on Command file", me);
}

namespace {

// The keywords of the extra statements and their statement kinds.
struct extra_kind {
  std::string_view keyword, igtp;
};
constexpr extra_kind extra_kinds[] = {{"xfile", "fl"},    {"xset", "st"},      {"xsubset", "ss"}, {"xwrite", "wr"},
                                      {"xdisplay", "ds"}, {"xtransfer", "tr"}, {"xpostsim", "ps"}};

const extra_kind* kind_of(std::string_view word) {
  for (const extra_kind& x : extra_kinds)
    if (iccheq(word, x.keyword)) return &x;
  return nullptr;
}

// Every postsim flag of the sets and subsets is "y" or "n"; each bad one
// is reported.  The flags of the model's sets and subsets (the first
// MODELST and MODELSS) are the Auxiliary Table file's: HEADER gets the
// header of the first bad one of those (blank when all are good).
bool postsim_flags_good(int32_t modelst, int32_t modelss, std::string& header, fstr errmes) {
  const kxinc5::state& k = kxinc5::st;
  const auto bad = [](const vx::TextArr& a, int32_t i) {
    const char f = a(i)[0];
    return f != 'y' && f != 'n';
  };
  bool all = true;
  for (int32_t s = 1; s <= k.numst; ++s) {
    if (!bad(k.stpostsim, s)) continue;
    all = false;
    if (s <= modelst && header.empty()) header = "STPS";
    vxtog("t", 0, " \\n \\%\\% STPOSTSIM(%i)=\"%t\" - bad value - STNAM here is \"%t\"", "\\x", "\\x", k.stpostsim(s),
          k.stnm(s), " ", s, 0, 0.0f, 0.0f, errmes);
    if (vx::isE(errmes)) return false;
  }
  for (int32_t s = 1; s <= k.numss; ++s) {
    if (!bad(k.sspostsim, s)) continue;
    all = false;
    if (s <= modelss && header.empty()) header = "SSPS";
    const int32_t lit = k.ssltsn(s), big = k.ssbgsn(s);
    const std::string_view none = " ";
    vxtog("t", 0, " \\n \\%\\% SSPOSTSIM(%i)=\"%t\" - bad value", " STNAM(LITSN)=\"%t\" and STNAM(BIGSN)=\"%t\" here",
          "\\x", k.sspostsim(s), lit >= 1 && lit <= k.numst ? k.stnm(lit) : none,
          big >= 1 && big <= k.numst ? k.stnm(big) : none, s, 0, 0.0f, 0.0f, errmes);
    if (vx::isE(errmes)) return false;
  }
  return all;
}

}  // namespace

void zgpeac(int32_t& exsun, int32_t& exsopen, int32_t& hasactions, int32_t allowed, int32_t& numfl, int32_t dscount,
            int32_t extras, int32_t& csrigused, int32_t el2un, fstr errmes) {
  constexpr std::string_view me = "ZGPEAC";
  errmes.fill();
  vxto1("\\n [Starting to check \"extra\" statements %t.]\\n", "on the Command file", 0, errmes);
  if (vx::passup(errmes, me)) return;
  int32_t infun = 0, infopen = 0;
  vx::ftext desc(6, "INFUN ");
  vxuni2("new", infun, desc, errmes);
  if (vx::passup(errmes, me)) return;

  zpsdec::reset();
  pflgl::reset();
  units1::reset();
  nssbfi::reset();
  units1::st.infun = infun;
  units1::st.tkunit = 0;
  units1::st.el2un = el2un;

  // Leaves through the error exit: the INF file closed and deleted when it
  // is still open; the EXS file is left to the caller.
  const auto error_exit = [&] {
    if (infopen) {
      vx::ftext e2(70);
      clseq(infun, "delete", e2);
      infopen = 0;
    }
  };

  zgpebg(exsun, exsopen, infun, infopen, errmes);
  if (vx::passup(errmes, me)) return error_exit();

  kxinc5::state& k = kxinc5::st;
  const vxcm::state& s = vxcm::st;
  // The model's sets and subsets, before the extra statements add theirs.
  const int32_t modelst = k.numst, modelss = k.numss;
  std::string warning;
  for (int32_t i = 1; i <= s.ncm; ++i) {
    if (s.cmst(i) < 0) continue;
    const std::string_view first = vx::cm_first_word(i, s.mmcmch, s.cmch, s.mmcm, s.cmst, s.cmen, s.ncm);
    const extra_kind* x = kind_of(first);
    if (!x) continue;
    if (!allowed) {
      vxto("\\n Cannot have \"extra\" statements here.", errmes);
      if (!vx::isE(errmes))
        vxto1("\\n (These can only be allowed if you rerun ZEPLA\\n%s",
              "  without selecting option NXS at the Code stage.)", 0, errmes);
      if (!vx::isE(errmes))
        vx::fail(errmes, "E-Extra statements not allowed", me);
      else
        peret(me);
      return error_exit();
    }
    const vx::statement_context ctx{i, s.cmen(i), extras};
    zpsdec::st.rdcpos = std::abs(s.cmst(i)) + zpsll(first);
    nssbfi::st.nssbfi = k.numss;
    incpar(k.numig + 1, k.mmnig, "MMNIG", errmes);
    if (vx::passup(errmes, me)) return error_exit();
    const int32_t own = ++k.numig;
    k.igtp(own).set(x->igtp);
    zpsdec::st.vxok = 1;
    // Every statement starts from the postsim flag of its place; WRITE and
    // DISPLAY raise it with their qualifier.
    zpsdec::st.currentpostsim = zpsdec::st.dfpostsim;
    const std::string_view t = x->igtp;
    if (t == "fl") {
      incpar(numfl + 1, k.mmnfl, "MMNFL", errmes);
      if (vx::passup(errmes, me)) return error_exit();
      k.igpostsim(own).set(check_one(zpsdec::st.dfpostsim));
      zgpefl(numfl, ctx, errmes);
      k.ncsrig(own) = 0;
    } else if (t == "st") {
      incpar(k.numst + 1, k.mmnst, "MMNST", errmes);
      if (vx::passup(errmes, me)) return error_exit();
      const int32_t numst = k.numst;
      zgpest(exsun, hasactions, numfl, csrigused, ctx, errmes);
      // The postsim flags of what the statement entered, and of nothing
      // else.
      if (!vx::isE(errmes) && k.numst > numst) {
        k.stpostsim(k.numst).set(check_one(zpsdec::st.dfpostsim));
        for (int32_t j = nssbfi::st.nssbfi + 1; j <= k.numss; ++j) k.sspostsim(j).set(check_one(zpsdec::st.dfpostsim));
      }
    } else if (t == "ss") {
      incpar(k.numss + 1, k.mmnss, "MMNSS", errmes);
      if (vx::passup(errmes, me)) return error_exit();
      k.igpostsim(own).set(check_one(zpsdec::st.dfpostsim));
      const int32_t numss = k.numss;
      zgpess(exsun, hasactions, numfl, ctx, errmes);
      k.ncsrig(own) = 0;
      if (!vx::isE(errmes) && k.numss > numss) k.sspostsim(k.numss).set(check_one(zpsdec::st.dfpostsim));
    } else if (t == "wr" || t == "ds") {
      zgpe3t("kx", t, exsun, numfl, dscount, hasactions, ctx, extras, csrigused, errmes);
    } else if (t == "tr") {
      k.igpostsim(own).set(check_one(zpsdec::st.dfpostsim));
      zgpetr(exsun, hasactions, numfl, ctx, errmes);
      k.ncsrig(own) = 0;
    } else {
      k.igpostsim(own).set(check_one(zpsdec::st.dfpostsim));
      int32_t eos = 0;
      zpsps(eos, ctx, errmes);
      if (!vx::isE(errmes) && eos) vx::parser_interr(errmes, "E-EOF error", "ZPSPS");
      k.ncsrig(own) = 0;
    }
    if (vx::passup(errmes, me)) return error_exit();
    if (vx::isW(errmes)) warning = std::string(vx::rtrim(errmes));
    errmes.fill();
  }

  zgpend(exsun, hasactions, infun, infopen, errmes);
  if (vx::passup(errmes, me)) return error_exit();
  std::string bad_header;
  if (!postsim_flags_good(modelst, modelss, bad_header, errmes)) {
    if (vx::passup(errmes, me)) return;
    if (!bad_header.empty())
      vx::damaged_file(vxauxunits::st.axt, "header '" + bad_header + "'", errmes,
                       "E-Bad ST/SSPOSTSIM - see earlier messages", me);
    else
      vx::interr(errmes, "E-Bad ST/SSPOSTSIM - see earlier messages", me);
    return;
  }
  vxto1("\\n [Finished checking \"extra\" statements %t.]\\n", "on the Command file", 0, errmes);
  if (vx::passup(errmes, me)) return;
  if (!warning.empty()) errmes.set(warning);
}
