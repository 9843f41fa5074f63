#include "data_files/naming.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "command_file/parameters.h"
#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "data_files/current_files.h"
#include "data_files/updated_versions.h"
#include "header_arrays/copy_close.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/model_records.h"
#include "model_tables/aux_open.h"
#include "model_tables/kxinc5.h"
#include "model_tables/mslave.h"
#include "run_frame/close_files.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "text_data/data_lines.h"

void zgiafs(int32_t mmnfl, vx::TextArr& afs, vx::TextArr& fltempcopy, vx::fstr) {
  for (int64_t l = 1; l <= mmnfl; ++l) {
    for (int64_t j = 1; j <= 9; ++j) {
      const int64_t at = l + (j - 1) * mmnfl;
      if (at <= afs.size()) afs(at).set("n");
    }
    if (l <= fltempcopy.size()) fltempcopy(l).set("n");
  }
}

std::string vx::lfile_line(int32_t count, bool header, std::string_view use, std::string_view lname) {
  std::string line = "Lfile " + vx::itoa(count) + " =";
  line.resize(14, ' ');
  line += header ? "HA" : "text";
  line.resize(19, ' ');
  line += use;
  line.resize(27, ' ');
  line += std::string(vx::rtrim(lname));
  if (line.size() > 45) line.resize(45);
  return line;
}

namespace {

using vx::fstr;
constexpr std::string_view naming_name = "ZGOADF";

fstr naming_afn(int32_t l, int32_t j) { return kxinc5::st.afn(kxinc5::afv(l, j)); }
fstr naming_afs(int32_t l, int32_t j) { return kxinc5::st.afs(kxinc5::afv(l, j)); }
bool naming_is(std::string_view field, std::string_view v) { return vx::rtrim(field) == v; }

// The two Report-file lines of a data file.
void report_lines(int32_t count, bool header, bool old, std::string_view lname, bool cmf, std::string_view orig,
                  int32_t rptunit, int32_t unit, fstr errmes) {
  vxtowe("f", rptunit, "a", vx::lfile_line(count, header, old ? "input" : "output", lname));
  const std::string label = "File " + vx::itoa(count);
  if (old && cmf) {
    if (vx::rtrim(orig).empty()) return vx::interr(errmes, "E-AFNOrig1 is blank", naming_name);
    vxtowe("f", rptunit, "a", label + " = " + std::string(vx::rtrim(orig)));
    return;
  }
  vxfnrp(label, unit, errmes);
  vx::passup(errmes, naming_name);
}

// Do the known names of the rows other than L clash with L's?  An original
// and a new file may not share a name (equal as the case flag says, or one
// file under two names); two new files may, unless one is a Header Array
// file and the other a text file.
bool no_conflict(int32_t l, const vx::TextArr& known, int32_t numfl, int32_t caseflag, fstr errmes) {
  using kxinc5::st;
  const std::string_view b = vx::rtrim(known(l));
  if (b.empty()) return true;
  for (int32_t m = 1; m <= numfl; ++m) {
    const std::string_view a = vx::rtrim(known(m));
    if (m == l || a.empty()) continue;
    const bool oldl = naming_is(st.fltyp(l), "old"), oldm = naming_is(st.fltyp(m), "old");
    // Opening an original file harms nothing: it is compared with the rows
    // before it; a new file, before it is created, with every original row.
    if (m > l && (oldl || !oldm)) continue;
    const bool ha_l = naming_is(st.flfm(l), "h"), ha_m = naming_is(st.flfm(m), "h");
    const bool kinds = oldl != oldm;
    const bool forms = !oldl && !oldm && ha_l != ha_m;
    if (!kinds && !forms) continue;
    if (!vx::same_file(a, b, caseflag)) continue;
    vxto2("\\n \\%\\% The same name has been given for files with", "\\n  logical names '%t' and '%t'.", st.fllnam(l),
          st.fllnam(m), 0, 0, errmes);
    if (vx::passup(errmes, naming_name)) return false;
    vxto1(" You must change one of these since one is for\\n%s",
          kinds ? "  an existing file and the other for a new file."
                : "  a Header Array file and the other for a text file.",
          0, errmes);
    if (vx::passup(errmes, naming_name)) return false;
    vx::fail(errmes, "E-File name conflict", naming_name);
    return false;
  }
  return true;
}
}  // namespace

vx::data_files_guarded::data_files_guarded(std::string_view cmfname_of_run, bool new_xfiles)
    : before_(vxfiles::st.guarded.size()) {
  vx::ftext e(70);
  const int32_t cmf = vxcmdf(e);
  if (vx::isE(e) || !cmf) return;
  vx::ftext root(512);
  int32_t endscmf = 0, rootlen = 0;
  const std::string_view cmfname = mslave::st.isslave ? mslave::st.mastercmffile.view() : cmfname_of_run;
  zgcmrt2(vx::rtrim(cmfname), endscmf, root, rootlen, e);
  if (vx::isE(e)) return;
  vx::cm_store cm;
  std::vector<int32_t> found;
  for (int32_t istat = 0;;) {
    cm.next("file", istat);
    if (istat == 0) break;
    found.push_back(istat);
    vx::ftext lname(80), fname(512);
    int32_t after1 = 0, after2 = 0, after4 = 0;
    cm.word(lname, istat, 1, after1, 0, e);
    if (!vx::isE(e)) cm.word(lname, istat, after1, after2, 0, e);
    if (!vx::isE(e)) cm.word(fname, istat, after2, after4, 1, e);
    if (vx::isE(e)) break;
    // "<cmf>" is put in as zgoadf does it; where it cannot be, zgoadf says so.
    const bool token = fname.view().find('<') != std::string_view::npos;
    if (token && !endscmf) continue;
    if (token) vxreps("cmf", endscmf, root.view().substr(0, static_cast<std::size_t>(rootlen)), fname, e);
    if (vx::isE(e)) break;
    vxfiles::guard(vx::rtrim(fname), "the data file with logical name '" + std::string(vx::rtrim(lname)) + "'");
  }
  // The statements are zgoadf's to consume.
  for (const int32_t istat : found) vx::cm_restore(istat, vxcm::st.cmst);
  // The files that old xfiles name: 'xfile (QUALIFIERS) LOGICAL "NAME" ;'
  // without "new" among the qualifiers (and those of new ones if asked).
  const auto& s = vxcm::st;
  for (int32_t i = 1; i <= s.ncm && i <= s.cmst.size() && i <= s.cmen.size(); ++i) {
    const int32_t from = std::abs(s.cmst(i)), to = s.cmen(i);
    if (from < 1 || to < from || to > s.cmch.size()) continue;
    std::string t;
    for (int32_t k = from; k <= to; ++k) t += s.cmch(k);
    std::size_t at = t.find_first_not_of(' ');
    if (at == std::string::npos || t.size() < at + 6 || !iccheq(std::string_view(t).substr(at, 5), "xfile") ||
        (vx::is_letter(t[at + 5]) || vx::is_digit(t[at + 5])))
      continue;
    at += 5;
    bool fresh = false;
    const std::size_t open = t.find_first_not_of(' ', at);
    if (open != std::string::npos && t[open] == '(') {
      const std::size_t close = t.find(')', open);
      if (close == std::string::npos) continue;
      std::string q(t, open + 1, close - open - 1);
      for (char& ch : q) ch = vx::is_letter(ch) ? vx::to_lower(ch) : ' ';
      fresh = (" " + q + " ").find(" new ") != std::string::npos;
      at = close + 1;
    }
    const std::size_t q1 = t.find('"', at);
    const std::size_t q2 = q1 == std::string::npos ? q1 : t.find('"', q1 + 1);
    if ((fresh && !new_xfiles) || q2 == std::string::npos) continue;
    const std::string lname(vx::rtrim(vx::ltrim(std::string_view(t).substr(at, q1 - at))));
    vxfiles::guard(std::string_view(t).substr(q1 + 1, q2 - q1 - 1),
                   std::string(fresh ? "the new xfile" : "the xfile") + " with logical name '" + lname + "'");
  }
}

vx::data_files_guarded::~data_files_guarded() { vxfiles::st.guarded.resize(before_); }

namespace {

// What opening the data files works with, from the set-up to the last file.
struct oadf_run {
  oadf_run(const vx::data_file_run& r, int32_t& rd, int32_t& wr, int32_t& lfn)
      : run(r), rdun(rd), wrun(wr), lfnord(lfn) {}
  const vx::data_file_run& run;
  int32_t& rdun;
  int32_t& wrun;
  int32_t& lfnord;
  int32_t caseflag = 0, cmf = 0, recover = 0, endscmf = 0, rootlen = 0, rpt = 0, rptunit = 0;
  std::array<std::string, 7> suffixes;
  vx::ftext root{512};
  vx::TextArr orig;   // the names of the original files as given
  vx::TextArr known;  // the names known so far, compared before a file is opened

  std::string_view root_view() const { return root.view().substr(0, static_cast<std::size_t>(rootlen)); }
  // Does data file L take part in this run's opening?
  bool takes_part(int32_t l) const {
    using kxinc5::st;
    const bool isnew = naming_is(st.fltyp(l), "new");
    return !(st.flsm(l) == 0 || (isnew && !run.writes) || (isnew && mslave::st.isslave) ||
             naming_is(st.fltyp(l), "wuv"));
  }
};

bool oadf_allocated(vx::TextArr& a, int32_t rows, fstr errmes) {
  if (a.allocate(std::max(rows, 1), 512) != 0) {
    vxaerr(5014, errmes);
    peretm(naming_name, errmes);
    return false;
  }
  a.fill(' ');
  return true;
}

// The case flag, the units, the suffixes of the updated versions and the
// Command file's root (for "<cmf>").
bool oadf_setup(oadf_run& o, int32_t& savefi, int32_t& savefi0, fstr errmes) {
  o.caseflag = o.run.caseflag;
  if (o.caseflag < 0) {
    vxbnf1("case-sensitive file names", o.caseflag, errmes);
    if (vx::passup(errmes, naming_name)) return false;
  }
  if (!o.run.formula_initial) savefi = savefi0 = 0;
  o.cmf = vxcmdf(errmes);
  if (vx::passup(errmes, naming_name)) return false;
  o.recover = vxrec(errmes);
  if (vx::passup(errmes, naming_name)) return false;
  {
    vx::ftext desc(6, "RDUN");
    vxuni2("new", o.rdun, desc, errmes);
    if (vx::passup(errmes, naming_name)) return false;
    desc = "WRUN";
    vxuni2("new", o.wrun, desc, errmes);
    if (vx::passup(errmes, naming_name)) return false;
  }
  int32_t suflen = -1;
  for (int k = 3; k <= 9; ++k) {
    vx::ftext suffix(20);
    int32_t len = 0;
    vxsuf("ud" + std::to_string(k), suffix, len, errmes);
    if (vx::passup(errmes, naming_name)) return false;
    if (suflen >= 0 && len != suflen) {
      vx::fail(errmes, "E-Suffix lengths not equal", naming_name);
      return false;
    }
    suflen = len;
    o.suffixes[static_cast<std::size_t>(k - 3)] = suffix.view().substr(0, static_cast<std::size_t>(len));
  }
  if (o.cmf) {
    const std::string_view cmfname = mslave::st.isslave ? mslave::st.mastercmffile.view() : o.run.cmf;
    zgcmrt2(vx::rtrim(cmfname), o.endscmf, o.root, o.rootlen, errmes);
    if (vx::passup(errmes, naming_name)) return false;
  }
  return true;
}

// Clears the names and states of every row and opens the Report file's unit.
bool oadf_clear(oadf_run& o, int32_t& lfnowr, char& lffowr, fstr errmes) {
  using kxinc5::st;
  const int32_t numfl = o.run.numfl;
  o.lfnord = lfnowr = 0;
  lffowr = ' ';
  if (o.run.extif) {
    tstlei(numfl + 1, st.mmnfl, "E 1 110", errmes);
    if (vx::passup(errmes, naming_name)) return false;
  }
  if (numfl > st.mmnfl) {
    vx::interr(errmes, "E-Unexpected NUMFL", naming_name);
    return false;
  }
  for (int32_t l = 1; l <= st.mmnfl; ++l) {
    for (int32_t j = 1; j <= 9; ++j) naming_afn(l, j).fill(' ');
    st.flntru(l) = 0;
  }
  o.rpt = vxrpt(o.rptunit, errmes);
  if (vx::passup(errmes, naming_name)) return false;
  return oadf_allocated(o.orig, st.mmnfl, errmes);
}

// Reads the "file" statements of the Command file into the original names.
bool oadf_file_statements(const oadf_run& o, fstr errmes) {
  using kxinc5::st;
  const int32_t numfl = o.run.numfl;
  vx::cm_store cm;
  for (int32_t istat = 0; o.cmf;) {
    cm.next("file", istat);
    if (istat == 0) break;
    vx::ftext lname(80), fname(512);
    int32_t after1 = 0, after2 = 0, after4 = 0;
    cm.word(lname, istat, 1, after1, 0, errmes);
    if (vx::passup(errmes, naming_name)) return false;
    cm.word(lname, istat, after1, after2, 0, errmes);
    if (vx::passup(errmes, naming_name)) return false;
    int32_t found = 0, l = 0;
    gicfd(lname, numfl, st.fllnam, 1, numfl, found, l, errmes);
    if (vx::passup(errmes, naming_name)) return false;
    if (!found) {
      cm.point(istat, after1, errmes);
      vxto1("\\n \\%\\% Unknown logical file name '%t'.", lname, 0, errmes);
      if (vx::passup(errmes, naming_name)) return false;
      // The model's logical names are those of the Table file.
      std::string names = "Its logical names:";
      for (int32_t k = 1; k <= numfl; ++k) names += (k > 1 ? ", '" : " '") + std::string(vx::rtrim(st.fllnam(k))) + "'";
      names += ".";
      vx::aux_command_disagrees("FLLN", names);
      vx::fail(errmes, "E-Unknown logical file name", naming_name);
      return false;
    }
    if (!vx::rtrim(naming_afn(l, 1)).empty()) {
      cm.point(istat, after1, errmes);
      vxto2("\\n \\%\\% Name of original version of file '%t'", "\\n  has been specified twice on the Command file.",
            st.fllnam(l), " ", 0, 0, errmes);
      if (vx::passup(errmes, naming_name)) return false;
      vx::fail(errmes, "E-Original file name specified twice", naming_name);
      return false;
    }
    cm.word(fname, istat, after2, after4, 1, errmes);
    if (vx::passup(errmes, naming_name)) return false;
    naming_afn(l, 1).set(fname.view());
    vxreps("cmf", o.endscmf, o.root_view(), naming_afn(l, 1), errmes);
    if (vx::passup(errmes, naming_name)) return false;
    if (naming_is(st.fltyp(l), "wuv")) {
      vxto2("\\n \\%\\% For information only. Logical file '%t'", " is only to hold updated", st.fllnam(l), " ", 0, 0,
            errmes);
      if (vx::passup(errmes, naming_name)) return false;
      vxtog("t", 0, " values.  Thus a statement of the form", "\\n  \"file %t = ... ;\"", "\\n is not needed %s.",
            st.fllnam(l), "in your Command file", " ", 0, 0, 0.0f, 0.0f, errmes);
      if (vx::passup(errmes, naming_name)) return false;
      naming_afn(l, 1).fill(' ');
    }
  }
  return true;
}

// Opens data file L under the name it was given, once that name is seen
// not to clash with another file's.
bool oadf_open_named(oadf_run& o, int32_t l, int32_t unit, char form, int32_t& reclused, fstr errmes) {
  using kxinc5::st;
  // Names are compared before anything is opened: creating a new file
  // must never replace an original one.
  o.known(l).set(naming_afn(l, 1).view());
  if (!no_conflict(l, o.known, o.run.numfl, o.caseflag, errmes)) return false;
  const std::string given(vx::rtrim(naming_afn(l, 1)));
  int32_t ok = 0;
  if (form == 'h') {
    opflpn(unit, given, st.fltyp(l), "header", ok, errmes);
  } else if (form == 't' && st.flrls(l) > 0) {
    vx::ftext used(512);
    int32_t lus = 0;
    opsfl(unit, 1, given, st.fltyp(l), "formatted", 0, " ", 0, " ", st.flrls(l), reclused, used, lus, 1, ok, errmes);
  } else {
    opflpn(unit, given, st.fltyp(l), "formatted", ok, errmes);
  }
  if (vx::passup(errmes, naming_name)) return false;
  if (!ok) {
    vx::fail(errmes, "E-File not opened", naming_name);
    return false;
  }
  return true;
}

// Without a Command file the name of data file L is asked for; a text file
// may be the terminal (TERMINAL set).
bool oadf_open_prompted(int32_t l, int32_t unit, bool old, char form, int32_t& reclused, bool& terminal, fstr errmes) {
  using kxinc5::st;
  const std::string_view lname = st.fllnam(l);
  const std::string underline = " " + std::string(74, '-');
  const std::string heading =
      old ? "\\n ORIGINAL DATA FILE WITH LOGICAL NAME '%t'" : "\\n NEW DATA FILE WITH LOGICAL NAME '%t'";
  vxto1(heading, lname, 0, errmes);
  if (vx::passup(errmes, naming_name)) return false;
  const std::size_t len = static_cast<std::size_t>(zpsll(lname)) + (old ? 40 : 35);
  vxto(underline.substr(0, std::min(len, underline.size())), errmes);
  if (vx::passup(errmes, naming_name)) return false;
  int32_t ok = 0;
  if (form == 'h') {
    opfile(unit, st.fltyp(l), "header", naming_afn(l, 1), ok, errmes);
    if (vx::passup(errmes, naming_name)) return false;
    if (!ok) {
      vx::fail(errmes, "E-Unable to open original data file", naming_name);
      return false;
    }
    return true;
  }
  if (form == 't' && st.flrls(l) > 0) {
    int32_t lus = 0;
    opsfl(unit, 0, " ", st.fltyp(l), "formatted", 0, " ", 0, " ", st.flrls(l), reclused, naming_afn(l, 1), lus, 1, ok,
          errmes);
    if (vx::passup(errmes, naming_name)) return false;
    if (!ok) {
      vx::fail(errmes, "E-File not opened", naming_name);
      return false;
    }
    return true;
  }
  for (;;) {
    vxto2(" Please input the full name %s", "  enter a carriage-return to make this the terminal.",
          "(including suffix) of this file, or", " ", 0, 0, errmes);
    if (vx::passup(errmes, naming_name)) return false;
    vxincs(naming_afn(l, 1), errmes);
    if (vx::passup(errmes, naming_name)) return false;
    if (vx::rtrim(naming_afn(l, 1)).empty()) {
      terminal = true;
      return true;
    }
    opflpn(unit, vx::rtrim(naming_afn(l, 1)), st.fltyp(l), "formatted", ok, errmes);
    if (vx::passup(errmes, naming_name)) return false;
    if (ok) return true;
    vxto("\\n Unable to open this.", errmes);
    if (vx::passup(errmes, naming_name)) return false;
    int32_t again = 0;
    vxdfnm(again, errmes);
    if (vx::passup(errmes, naming_name)) return false;
    if (!again) {
      vx::fail(errmes, "E-File not opened", naming_name);
      return false;
    }
  }
}

// What follows the opening of data file L on UNIT: its state, the guard of
// an original file, the Report file's lines; a new file gets its creation
// record and is closed until it is written.
bool oadf_after_open(oadf_run& o, int32_t l, int32_t unit, bool old, bool named, char form, int32_t reclused,
                     fstr errmes) {
  using kxinc5::st;
  const std::string_view lname = st.fllnam(l);
  if (!named) {
    // A name given at a prompt is known only once it is open.  An
    // original file's is kept, so that no updated version replaces it.
    if (old) o.orig(l).set(naming_afn(l, 1).view());
    o.known(l).set(naming_afn(l, 1).view());
    if (!no_conflict(l, o.known, o.run.numfl, o.caseflag, errmes)) return false;
  }
  // A binary file of the other record format was opened as a converted
  // copy: the copy is kept for the whole run.
  if (vxopen::st.vxcvnm.converted == 'y') {
    naming_afn(l, 1).set(vxopen::st.vxcvnm.opened.view());
    st.fltempcopy(l).set("y");
    vx::ftext desc(6);
    vxuni2("nottempc", o.rdun, desc, errmes);
    if (vx::passup(errmes, naming_name)) return false;
  }
  naming_afs(l, 1).set(old ? "r" : "w");
  // No new file of the run may replace an original one.
  if (old) {
    const std::string what = "the original file with logical name '" + std::string(vx::rtrim(lname)) + "'";
    vxfiles::guard_unit(unit, what);
    vxfiles::guard(vx::rtrim(o.orig(l)), what);
  }
  if (form == 't' && st.flrls(l) > 0) st.flrls(l) = reclused;
  if (o.rpt) {
    ++niouf::st.count;
    report_lines(niouf::st.count, form == 'h', old, lname, o.cmf, o.orig(l), o.rptunit, unit, errmes);
    if (vx::isE(errmes)) return false;
  }
  if (old) {
    o.lfnord = l;
    return true;
  }
  if (form == 'g') {
    txtbgf("top", o.wrun, errmes);
    if (vx::passup(errmes, naming_name)) return false;
  }
  wrcref(o.wrun, o.run.program, form == 'h' ? "header" : "print", errmes);
  if (vx::passup(errmes, naming_name)) return false;
  std::string given;
  vxfiles::name_of(o.wrun, given);
  if (form == 'h')
    clnwhf(o.wrun, "keep", errmes);
  else
    clseq(o.wrun, "keep", errmes);
  if (vx::passup(errmes, naming_name)) return false;
  // What the new file holds so far is its heading: a run that fails before
  // it writes more keeps nothing of it.
  vxfiles::mark_bare(given);
  naming_afs(l, 1).set("d");
  return true;
}

// The Command file that names no data file of that name: whether it holds
// any statement, and its name.
void command_file_named() {
  const vxcm::state& cm = vxcm::st;
  if (cm.ncm == 0)
    vxtowe("t", 0, "x",
           cm.linepos.empty() ? " (The Command file is empty.)" : " (The Command file holds no statements.)");
  if (!cm.source.empty()) vxtowe("t", 0, "x", "  File is: " + cm.source);
}

// Names and opens original or new data file L.
bool oadf_one_file(oadf_run& o, int32_t l, fstr errmes) {
  using kxinc5::st;
  const bool old = naming_is(st.fltyp(l), "old"), isnew = naming_is(st.fltyp(l), "new");
  if (!o.takes_part(l)) return true;
  const std::string_view lname = st.fllnam(l);
  bool named = false;
  if (naming_is(st.flstat(l), "a")) {
    naming_afn(l, 1).set(st.flanam(l).view());
    named = true;
  } else if (o.cmf) {
    named = !vx::rtrim(naming_afn(l, 1)).empty();
    if (!named) {
      vxto1("\\n \\%\\% No name has been given to data file with logical name '%t'.", lname, 0, errmes);
      if (vx::passup(errmes, naming_name)) return false;
      vxtog("t", 0, " (Put a statement of the form", "\\n  \"file %t = <file_name> ;\"", "\\n in your Command file.)",
            lname, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
      if (vx::passup(errmes, naming_name)) return false;
      command_file_named();
      vx::fail(errmes, "E-One data file not named", naming_name);
      return false;
    }
  }
  int32_t unit = o.wrun;
  if (old) {
    if (o.lfnord != 0 && o.lfnord != l) {
      clseq(o.rdun, "keep", errmes);
      if (vx::passup(errmes, naming_name)) return false;
      naming_afs(o.lfnord, 1).set("k");
      o.lfnord = 0;
    }
    unit = o.rdun;
  } else if (!isnew) {
    vx::interr(errmes, "E-Unexpected FLTYP", naming_name);
    return false;
  }
  const char form = st.flfm(l)[0];
  if (form == 't' && st.flrls(l) > 0) st.flrls(l) = 16 * st.flrls(l) + 1;
  int32_t reclused = 0;
  bool terminal = false;
  // A new file is written under a temporary name and takes its own at
  // the normal end of the run (zgcdfe): a run that fails leaves a file
  // of that name as it was.
  std::optional<vxopen::staging_new_files> staging;
  if (isnew) staging.emplace();
  if (named) {
    vxto1("\\n (Data file with logical name '%t')", lname, 0, errmes);
    if (vx::passup(errmes, naming_name)) return false;
    zgcfn(st.mmnfl, st.afn, l, 1, errmes);
    if (vx::passup(errmes, naming_name)) return false;
    if (old) o.orig(l).set(naming_afn(l, 1).view());
    if (mslave::st.isslave) return true;
    if (!oadf_open_named(o, l, unit, form, reclused, errmes)) return false;
  } else if (!oadf_open_prompted(l, unit, old, form, reclused, terminal, errmes)) {
    return false;
  }
  if (terminal) return true;
  return oadf_after_open(o, l, unit, old, named, form, reclused, errmes);
}

// Names and opens the original and new files in turn; the last original
// file is closed at the end.
bool oadf_originals_and_new(oadf_run& o, fstr errmes) {
  using kxinc5::st;
  const int32_t numfl = o.run.numfl;
  // The names known before anything is opened: the model's own, and with
  // a Command file those of its "file" statements.
  if (!oadf_allocated(o.known, numfl, errmes)) return false;
  for (int32_t l = 1; l <= numfl; ++l)
    if (o.takes_part(l)) o.known(l).set(naming_is(st.flstat(l), "a") ? st.flanam(l).view() : naming_afn(l, 1).view());
  for (int32_t l = 1; l <= numfl; ++l)
    if (!oadf_one_file(o, l, errmes)) return false;
  if (o.lfnord > 0) {
    clseq(o.rdun, "keep", errmes);
    if (vx::passup(errmes, naming_name)) return false;
    naming_afs(o.lfnord, 1).set("k");
    o.lfnord = 0;
  }
  return true;
}
}  // namespace

void zgoadf(const vx::data_file_run& run, int32_t& rdun, int32_t& wrun, int32_t& lfnord, int32_t& lfnowr, char& lffowr,
            int32_t& savefi, int32_t& savefi0, fstr finame, fstr errmes) {
  oadf_run o(run, rdun, wrun, lfnord);
  if (!oadf_setup(o, savefi, savefi0, errmes)) return;
  if (!oadf_clear(o, lfnowr, lffowr, errmes)) return;
  const auto finish = [&]() {
    vxseci(0);
    if (o.rpt) vxtowe("f", o.rptunit, "a", "Number of IOU files = " + vx::itoa(niouf::st.count));
  };
  if (run.numfl == 0 && !run.extif) return finish();
  if (!run.restart) {
    if (!oadf_file_statements(o, errmes)) return;
    if (!oadf_originals_and_new(o, errmes)) return;
  }
  // The updated and intermediate versions.
  if (run.updates) {
    const vx::naming_context c{run,           wrun,  o.cmf,     o.recover, o.caseflag, o.endscmf,
                               o.root_view(), o.rpt, o.rptunit, o.orig,    o.suffixes};
    vx::name_updated_versions(c, savefi, savefi0, finame, errmes);
    if (vx::isE(errmes)) return;
  }
  finish();
}
