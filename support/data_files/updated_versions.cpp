/*
 * Gives names to the new versions of the data files in a run that updates data, and tries out the
 * ones the run needs by opening and closing a file under each name. The work is done in two passes
 * over the rows of the kxinc5 tables: the first settles version 2, the final updated file, and the
 * second settles versions 3 to 9. Names come from Command file statements or from prompts and land
 * in the name table or in FINAME; a row is repeated while the user is asked again. Errors travel
 * in one shared text, tested as the calls return.
 */
#include "data_files/updated_versions.h"

#include <string>

#include "command_file/parameters.h"
#include "data_files/current_files.h"
#include "header_arrays/file_opening.h"
#include "model_tables/kxinc5.h"
#include "model_tables/mslave.h"
#include "model_tables/psimmod1.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"

namespace {

using vx::fstr;
// The trace name that passup, fail and interr are handed along with an error.
constexpr std::string_view versions_name = "ZGOADF";
// The stem of names made up by the program.
constexpr std::string_view made_up = "VXXXX";

// The handle returned writes through: set() on it changes the name table. Version J is 1 for the
// original file, 2 for the final updated one and 3 to 9 for the intermediate ones.
fstr versions_afn(int32_t l, int32_t j) { return kxinc5::st.afn(kxinc5::afv(l, j)); }
// Status of version J: "w" while it is open for the test, "n" once it is closed again.
fstr versions_afs(int32_t l, int32_t j) { return kxinc5::st.afs(kxinc5::afv(l, j)); }
// Table fields are padded with blanks, so the field is trimmed first; V has to be given without
// trailing blanks and in the same case.
bool versions_is(std::string_view field, std::string_view v) { return vx::rtrim(field) == v; }

// How the handling of one row ended.
enum class row_end { done, again, error };

// Holds the settings of one call and the handles to its results. updated() has to run before
// intermediate(), which reads the names that the former leaves in version 2. After an error in
// either, the text in e_ is all that counts; rows already handled are not undone.
class versions {
 public:
  versions(const vx::naming_context& c, int32_t savefi, int32_t savefi0, fstr finame, fstr errmes)
      : c_(c), run_(c.run), numfl_(c.run.numfl), savefi_(savefi), savefi0_(savefi0), finame_(finame), e_(errmes) {}

  void updated();
  void intermediate();

 private:
  // Is the row one of the model's files that the run reads (or that only
  // holds updated values)?
  bool read_or_wuv(int32_t l) const {
    // A zero flsm leaves the row out whatever its type; "new" files are left out as well.
    return kxinc5::st.flsm(l) != 0 &&
           (versions_is(kxinc5::st.fltyp(l), "old") || versions_is(kxinc5::st.fltyp(l), "wuv"));
  }
  // Is anything read from the row updated?
  bool updated_row(int32_t l) const {
    // A "wuv" row counts as updated whatever its fludst says.
    return versions_is(kxinc5::st.fludst(l), "y") || versions_is(kxinc5::st.fltyp(l), "wuv");
  }
  // A new answer can be typed only at the terminal, and only with recovery.
  bool ask_again() const { return c_.recover && !c_.cmf; }
  // Puts the Command file's root in place of <cmf> within TEXT itself: with job.cmf, "<cmf>-u.har"
  // becomes "job-u.har".
  bool replace_cmf(fstr text) {
    vxreps("cmf", c_.endscmf, c_.root, text, e_);
    return !vx::passup(e_, versions_name);
  }
  // passup is true when e_ holds an error, so the result is turned round here and in the helpers
  // below: true means go on, false means leave at once. Callers can therefore chain messages with
  // || and stop at the first failure.
  bool say(std::string_view text) {
    vxto(text, e_);
    return !vx::passup(e_, versions_name);
  }
  bool say1(std::string_view format, std::string_view text, int32_t i = 0) {
    vxto1(format, text, i, e_);
    return !vx::passup(e_, versions_name);
  }
  bool say2(std::string_view f1, std::string_view f2, std::string_view t1, std::string_view t2 = " ") {
    vxto2(f1, f2, t1, t2, 0, 0, e_);
    return !vx::passup(e_, versions_name);
  }
  bool say3(std::string_view f1, std::string_view f2, std::string_view f3, std::string_view t1, std::string_view t2,
            std::string_view t3) {
    vxtog("t", 0, f1, f2, f3, t1, t2, t3, 0, 0, 0.0f, 0.0f, e_);
    return !vx::passup(e_, versions_name);
  }
  // Gives row_end::error back, so that a caller can set the message and leave in one return
  // statement.
  row_end fail(std::string_view message) {
    vx::fail(e_, message, versions_name);
    return row_end::error;
  }
  int32_t lookup(int32_t istat, int32_t at, std::string_view lname);
  bool updated_statements();
  // Unlike the one-argument updated_row above, which only asks a question, this one names the file
  // and opens it. FIRST is true on the first try at a row, the only one on which single statements
  // are looked up in the Command file.
  row_end updated_row(int32_t l, bool first);
  row_end prompt_name(fstr target);
  bool intermediate_statements();
  row_end stem_row(int32_t l, bool first, std::string_view fallback);
  bool needed(int32_t l, int32_t k) const;

  // Kept by reference, so the context must outlive the object; name_updated_versions uses the
  // object only as a local.
  const vx::naming_context& c_;
  const vx::data_file_run& run_;
  const int32_t numfl_;
  // savefi_ decides whether there is a formula(initial) row; savefi0_ only decides whether its
  // file is put on the Report file.
  const int32_t savefi_, savefi0_;
  // Handles on the caller's own texts: the formula(initial) name and the error are written
  // straight into them.
  fstr finame_, e_;
  vx::cm_store cm_;
  vx::ftext stem_{512};  // the stem of an "intermediate file" statement
};

// The row of logical name LNAME among the model's files, 0 (the error
// shown at word position AT of statement ISTAT) when there is none.
int32_t versions::lookup(int32_t istat, int32_t at, std::string_view lname) {
  // The search does not mind case: "updated file in = ..." finds the logical file IN.
  int32_t found = 0, l = 0;
  gicfd(lname, numfl_, kxinc5::st.fllnam, 1, numfl_, found, l, e_);
  if (vx::passup(e_, versions_name)) return 0;
  if (found) return l;
  cm_.point(istat, at, e_);
  if (!say1("\\n \\%\\% Unknown logical file name '%t'.", lname)) return 0;
  vx::fail(e_, "E-Unknown logical file name", versions_name);
  return 0;
}

// The "updated file" statements of the Command file.
bool versions::updated_statements() {
  using kxinc5::st;
  // next() moves istat on to the following statement with this keyword and gives 0 after the last
  // one, which is the normal way out.
  for (int32_t istat = 0;;) {
    cm_.next("updated file", istat);
    if (istat == 0) return true;
    vx::ftext lname(80), fname(512);
    // Each of these is the position after the word of that number, where the next read starts: in
    // "updated file IN = u.har ;" after3 lies behind IN and after5 behind u.har.
    int32_t after2 = 0, after3 = 0, after4 = 0, after5 = 0, after6 = 0;
    // The 1 before e_ passes over "updated", so the word read is "file". The next read overwrites
    // it; only after2 is wanted.
    cm_.word(lname, istat, 1, after2, 1, e_);
    if (vx::passup(e_, versions_name)) return false;
    cm_.word(lname, istat, after2, after3, 0, e_);
    if (vx::passup(e_, versions_name)) return false;
    const int32_t l = lookup(istat, after2, lname);
    if (l == 0) return false;
    if (versions_is(st.fltyp(l), "new")) {
      cm_.point(istat, after2, e_);
      if (!say2("\\n \\%\\% Logical file '%t' is a NEW file so must not", "\\n  produce updated version of it.",
                st.fllnam(l)))
        return false;
      vx::fail(e_, "E-Do not update NEW file", versions_name);
      return false;
    }
    // Version 2 is blank until a statement fills it, so "updated file IN = u.har ;" followed by
    // "updated file in = v.har ;" stops here.
    if (!vx::rtrim(versions_afn(l, 2)).empty()) {
      if (!say2("\\n \\%\\% Name of updated version of file '%t'", "\\n  has been specified twice on the Command file.",
                st.fllnam(l)))
        return false;
      vx::fail(e_, "E-Updated file name specified twice", versions_name);
      return false;
    }
    cm_.expect("=", istat, after3, after4, e_);
    if (vx::passup(e_, versions_name)) return false;
    cm_.word(fname, istat, after4, after5, 0, e_);
    if (vx::passup(e_, versions_name)) return false;
    // A statement without its name ends at the ";" where the name should
    // be: shown as the error it is, not as a missing word.
    if (vx::rtrim(fname) == ";") cm_.expect("<file_name>", istat, after4, after5, e_);
    // Left out when the check above has already failed, so that its error is the one reported.
    if (!vx::isE(e_)) cm_.expect(";", istat, after5, after6, e_);
    if (vx::passup(e_, versions_name)) return false;
    versions_afn(l, 2).set(fname.view());
    if (!replace_cmf(versions_afn(l, 2))) return false;
    // A name for a row without updates is no error. The user is told, and the name is blanked so
    // that the file is neither created nor compared with other names.
    if (!updated_row(l)) {
      if (!say2("\\n \\%\\% For information only. Nothing read from logical file",
                " '%t' is\\n  updated so an updated version of %s.", st.fllnam(l), "this file will not be produced") ||
          !say3(" [Thus a statement of the form", "\\n  \"updated file %t = ... ;\"", "\\n is not needed %s.]",
                st.fllnam(l), "in your Command file", " "))
        return false;
      versions_afn(l, 2).fill(' ');
    }
  }
}

// Without a Command file: the name of an updated version, asked for as
// the open routines ask for a file's name.  It is only checked and opened
// afterwards, so that no original file is replaced under a name typed by
// mistake.
row_end versions::prompt_name(fstr target) {
  if (!say("\\n Input the full name (INCLUDING suffix) of this file.")) return row_end::error;
  vx::ftext line(512);
  vxincs(line, e_);
  if (vx::passup(e_, versions_name)) return row_end::error;
  // An empty answer reads as blanks, so it is turned down here together with names that begin with
  // a blank.
  if (line[0] != ' ') {
    target.set(vx::rtrim(line));
    return row_end::done;
  }
  if (!say(" Filenames should not begin with a blank character.")) return row_end::error;
  vx::name_stored_input_line();
  int32_t another = 0;
  // A nonzero answer sends the caller round its loop for the same row; zero ends the naming with
  // an error.
  vxdfnm(another, e_);
  if (vx::passup(e_, versions_name)) return row_end::error;
  return another ? row_end::again : fail("E-Unable to open updated data file");
}

// One row of the updated versions, from its heading.
row_end versions::updated_row(int32_t l, bool first) {
  using kxinc5::st;
  // What a row past the data files holds depends on the flags. With numfl_ 3 and terminal updates,
  // row 4 is the terminal row and row 5 the formula(initial) one; without terminal updates, row 4
  // is the formula(initial) one.
  const bool data = l <= numfl_;
  const bool terminal = !data && run_.terminal_updates && l == numfl_ + 1;
  const bool fi = !data && !terminal;
  const std::string_view lname = data ? st.fllnam(l).view() : std::string_view(" ");
  // One blank and 74 dashes, cut to the length of the name plus 50: for 'IN' that leaves 52
  // characters, the blank and 51 dashes. Names of 25 characters or more get all 75.
  std::string underline = " " + std::string(74, '-');
  if (data) {
    if (!say1("\\n UPDATED VERSION OF DATA FILE WITH LOGICAL NAME '%t'", lname) ||
        !say(underline.substr(0, std::min<std::size_t>(static_cast<std::size_t>(zpsll(lname)) + 50, underline.size()))))
      return row_end::error;
    // With prompts a blank name is normal at this point, since it is asked for further down; hence
    // the test of cmf.
    if (c_.cmf && vx::rtrim(versions_afn(l, 2)).empty()) {
      if (!say1("\\n \\%\\% No name has been given to updated data file with logical name '%t'.", lname) ||
          !say3(" (Put a statement of the form", "\\n  \"updated file %t = <file_name> ;\"",
                "\\n in your Command file.)", lname, " ", " "))
        return row_end::error;
      return fail("E-One updated data file not named");
    }
  } else if (terminal) {
    // The terminal row is visited even when nothing in it is updated, because a needless statement
    // still has to be noticed and its name blanked.
    const bool y = versions_is(st.fludst(l), "y");
    if (y && !say1("\\n FILE TO CONTAIN UPDATED VERSIONS OF DATA\\n%s", "  READ INITIALLY FROM THE TERMINAL"))
      return row_end::error;
    if (c_.cmf && first) {
      int32_t found = 0;
      // The name is the fifth word, after "updated", "terminal", "data" and "=".
      cm_.value("updated terminal data =", 5, found, versions_afn(l, 2), e_);
      if (vx::passup(e_, versions_name)) return row_end::error;
      if (found && !replace_cmf(versions_afn(l, 2))) return row_end::error;
      if (y && !found) {
        if (!say2("\\n \\%\\% No name has been given to the file to hold updated versions of\\n%s.", "\\x",
                  "   data read initially from the terminal.") ||
            !say3(" (Put a statement of the form", "\\n  \"updated terminal data = <file_name> ;\"",
                  "\\n in your Command file.)", " ", " ", " "))
          return row_end::error;
        return fail("E-Updated terminal data file not named");
      }
      if (!y && found) {
        if (!say2("\\n \\%\\% For information only. Nothing read from the terminal",
                  " is updated\\n  so an updated version of %s.", "terminal data will not be produced") ||
            !say3(" [Thus a statement of the form", "\\n  \"updated terminal data = <file_name> ;\"", "\\n %s.]",
                  "is not needed in your Command file", " ", " "))
          return row_end::error;
        versions_afn(l, 2).fill(' ');
      }
    }
    // There is nothing to hold, so no name is asked for and no file is opened.
    if (!y) return row_end::done;
  } else {
    if (!say1("\\n FILE TO CONTAIN UPDATED VERSIONS OF DATA\\n%s", "  SET INITIALLY VIA FORMULA(INITIAL)s"))
      return row_end::error;
    if (c_.cmf && first) {
      int32_t found = 0;
      // Read into FINAME and not into the name table; the statement is one word longer, which puts
      // its name at word 6.
      cm_.value("updated formula initial data =", 6, found, finame_, e_);
      if (vx::passup(e_, versions_name)) return row_end::error;
      if (found) {
        if (!replace_cmf(finame_)) return row_end::error;
      } else if (psimmod1::st.dopostsimpass1) {
        // A post-simulation pass needs no statement: base.cmf gives "base-suifil.ud0", and a
        // Command file without that ending gives "VXXXX.ud0".
        finame_.set(c_.endscmf ? std::string(c_.root) + "-suifil.ud0" : std::string(made_up) + ".ud0");
      } else {
        if (!say2("\\n \\%\\% No name has been given to the file to hold updated versions of\\n%s.", "\\x",
                  "   data set initially via FORMULA(INITIAL)s.") ||
            !say3(" (Put a statement of the form", "\\n  \"updated formula initial data = <file_name> ;\"",
                  "\\n in your Command file.)", " ", " ", " "))
          return row_end::error;
        return fail("E-Updated formula initial data file not named");
      }
    }
  }

  // A handle, not a copy: what prompt_name puts into it lands in FINAME or in the name table.
  const fstr target = fi ? finame_ : versions_afn(l, 2);
  if (!c_.cmf) {
    const row_end r = prompt_name(target);
    if (r != row_end::done) return r;
  }

  // The name: checked, and not that of an original file.
  if (c_.cmf && !fi) {
    // zgcfn takes a row and a version of the name table; FINAME is kept outside that table and
    // does not go through it.
    zgcfn(st.mmnfl, st.afn, l, 2, e_);
    if (vx::passup(e_, versions_name)) return row_end::error;
  }
  // A servant has its version 2 name by now, which intermediate() uses for the default stem, but
  // it creates no updated file.
  if (mslave::st.isslave) return row_end::done;
  if (data) {
    // Has to come before the open below, which would replace the original. Row L's own original
    // counts too, and so do those of other rows: "updated file IN2 = in.har" is refused when IN
    // reads in.har.
    for (int32_t m = 1; m <= st.mmnfl && m <= c_.orig.size(); ++m) {
      const std::string_view o = vx::rtrim(c_.orig(m));
      if (o.empty() || !vx::same_file(vx::rtrim(versions_afn(l, 2)), o, c_.caseflag)) continue;
      if (!say2("\\n \\%\\% Names for %s", "\\n  not be the same as for any original data file.",
                "updated data files must") ||
          !say3(" But you have used the same name \"%t\"", "\\n  for updated logical file \"%t\" as for",
                "\\n  original logical file \"%t\".", vx::rtrim(versions_afn(l, 2)), lname, st.fllnam(m)))
        return row_end::error;
      if (ask_again()) return say(" Please enter your answer again.") ? row_end::again : row_end::error;
      if (!say1(" Please re-run the program and choose a different \\n%s", "  name for the updated data file."))
        return row_end::error;
      return fail("E-Update file name same as orig file name");
    }
  }

  // Test-open: the version is created.  Data in text form (also of a GAMS
  // text file) go on formatted files.
  const bool header = fi || (data && versions_is(st.flfm(l), "h"));
  int32_t ok = 0;
  // Opening as "new" shows that the name can be created. The unit wrun is shared by all rows, so
  // it has to be closed again before the next one.
  opflpn(c_.wrun, vx::rtrim(target), "new", header ? "header" : "formatted", ok, e_);
  if (vx::passup(e_, versions_name)) return row_end::error;
  if (!ok) {
    // The Command file would only give the same name again, so the question is put to a user at
    // the terminal only.
    if (!c_.cmf) {
      int32_t another = 0;
      vxdfnm(another, e_);
      if (vx::passup(e_, versions_name)) return row_end::error;
      if (another) return row_end::again;
    }
    return fail("E-Unable to open updated data file");
  }
  if (c_.rpt && !(fi && !savefi0_)) {
    // The count is shared with the files reported earlier. It goes up once, before both lines, so
    // that "Lfile 4" and "File 4" speak of the same file.
    ++niouf::st.count;
    vxtowe("f", c_.rptunit, "a", vx::lfile_line(niouf::st.count, header, "updated", data ? lname : " "));
    vxfnrp("File " + vx::itoa(niouf::st.count), c_.wrun, e_);
    if (vx::passup(e_, versions_name)) return row_end::error;
  }
  if (!fi) versions_afs(l, 2).set("w");
  // Every test-opened version is closed: the data files' versions are kept
  // (empty), those of the extra rows deleted.
  clseq(c_.wrun, data ? "keep" : "delete", e_);
  if (vx::passup(e_, versions_name)) return row_end::error;
  // FINAME has no status in the table and is not compared with the names of other rows.
  if (fi) return row_end::done;
  versions_afs(l, 2).set("n");
  // Looking at earlier rows only means that each pair is met once, when its later row is handled.
  // A blank name belongs to a row without an updated version.
  for (int32_t m = 1; m < l; ++m) {
    const std::string_view other = vx::rtrim(versions_afn(m, 2));
    if (other.empty() || !vx::same_file(other, vx::rtrim(versions_afn(l, 2)), c_.caseflag)) continue;
    if (!say2("\\n \\%\\% Names for %s", "\\n  be different for different logical files.", "updated data files must") ||
        !say3(" But you have used the same name '%t'", "\\n  for logical files '%t'", " and '%t'.", other, st.fllnam(m),
              lname))
      return row_end::error;
    if (ask_again()) return say(" Please enter your answer again.") ? row_end::again : row_end::error;
    if (!say1(" Please re-run the program and choose %s", "different names for one of these.")) return row_end::error;
    return fail("E-Update file name problem");
  }
  return row_end::done;
}

void versions::updated() {
  // With 3 data files, terminal updates and formula(initial) data this gives 5.
  const int32_t nupd = numfl_ + (run_.terminal_updates ? 1 : 0) + (savefi_ ? 1 : 0);
  if (!run_.final_updates) return;
  // Has to come before the rows, which expect to find the names of the statements in version 2.
  if (c_.cmf && !updated_statements()) return;
  if (run_.terminal_updates) {
    // The terminal row uses row numfl_ + 1 of the tables, so there must be room for it. The
    // formula(initial) row takes no place there, as its name is in FINAME.
    tstlei(numfl_ + 1, kxinc5::st.mmnfl, "E 1 110", e_);
    if (vx::passup(e_, versions_name)) return;
  }
  for (int32_t l = 1; l <= nupd; ++l) {
    // Only data rows can be passed over here; for the extra rows the call below decides what there
    // is to do.
    if (l <= numfl_ && !(read_or_wuv(l) && updated_row(l))) continue;
    for (bool first = true;; first = false) {
      const row_end r = updated_row(l, first);
      if (r == row_end::error) return;
      if (r == row_end::done) break;
    }
  }
}

// The "intermediate file" statements of the Command file: the stems of the
// data files' intermediate versions, kept in version 3 until the names are
// made.
bool versions::intermediate_statements() {
  using kxinc5::st;
  for (int32_t istat = 0;;) {
    cm_.next("intermediate file", istat);
    if (istat == 0) return true;
    vx::ftext lname(80), stem(512);
    int32_t after2 = 0, after3 = 0, after5 = 0;
    cm_.word(lname, istat, 1, after2, 1, e_);
    if (vx::passup(e_, versions_name)) return false;
    cm_.word(lname, istat, after2, after3, 0, e_);
    if (vx::passup(e_, versions_name)) return false;
    const int32_t l = lookup(istat, after2, lname);
    if (l == 0) return false;
    // Two statements for IN are caught here, since the first has left its stem behind.
    if (!vx::rtrim(versions_afn(l, 3)).empty()) {
      cm_.point(istat, after2, e_);
      if (!say2("\\n \\%\\% Name of intermediate version of file '%t'",
                "\\n  has been specified twice on the Command file.", st.fllnam(l)))
        return false;
      vx::fail(e_, "E-Intermediate file name specified twice", versions_name);
      return false;
    }
    // The 1 passes over the "=", so the word read is the fifth, the stem.
    cm_.word(stem, istat, after3, after5, 1, e_);
    if (vx::passup(e_, versions_name)) return false;
    versions_afn(l, 3).set(stem.view());
    if (!replace_cmf(versions_afn(l, 3))) return false;
  }
}

// Is intermediate version K of row L needed by the run (and test-opened)?
bool versions::needed(int32_t l, int32_t k) const {
  const bool extra = l == numfl_ + 1;
  if ((k == 3 || k == 4) && !run_.intermediate) return false;
  // With one calculation a data file needs none of versions 5 to 7 and the extra row only 5; with
  // two, only 7 falls away.
  if (run_.nmstsl == 1 && (k == 6 || k == 7 || (k == 5 && !extra))) return false;
  if (run_.nmstsl == 2 && k == 7) return false;
  // With autoacc versions 8 and 9 stay at any nsubint. Without it a data row needs neither at 1,
  // only 8 at 2, and both from 3 on.
  if (!run_.autoacc) {
    // In a post-simulation pass the extra row keeps version 8 at any count and version 9 from two
    // subintervals on.
    if (extra && psimmod1::st.dopostsimpass1) {
      if (k == 9 && run_.nsubint == 1) return false;
    } else if (((k == 8 || k == 9) && run_.nsubint == 1) || (k == 9 && run_.nsubint == 2)) {
      return false;
    }
  }
  // A servant is left with one version at most: 5 for servant 1, 6 for servant 2 and 7 for servant
  // 3.
  return !mslave::st.isslave || k == mslave::st.thisslavekmstsl + 4;
}

// The stem and the intermediate versions of one row: named, compared and
// test-opened.  FALLBACK is the default stem ("" for none).
row_end versions::stem_row(int32_t l, bool first, std::string_view fallback) {
  using kxinc5::st;
  const bool extra = l == numfl_ + 1;
  // The longest stem that leaves room for a suffix in a name of 512 characters: 508 with ".ud3".
  const std::size_t room = 512 - c_.suffix[0].size();
  std::string stem;
  if (c_.cmf) {
    if (extra && first) {
      int32_t found = 0;
      cm_.value("intermediate extra data =", 5, found, stem_, e_);
      if (vx::passup(e_, versions_name)) return row_end::error;
      if (found && !replace_cmf(stem_)) return row_end::error;
    } else if (first) {
      // Taken out of version 3 now, because the finished name overwrites that place further down.
      stem_ = versions_afn(l, 3).view();
    }
    stem = vx::rtrim(stem_);
    if (stem.empty()) {
      const std::string digits = vx::itoa(l);
      // The order of choice after a statement: the default handed in, then the root with "-VXXXX"
      // and the row number, such as "base-VXXXX2", and last a made-up name without a root.
      if (!fallback.empty()) {
        stem = fallback;
      } else if (c_.endscmf) {
        stem = std::string(c_.root) + "-" + std::string(made_up) + digits;
      } else if (extra) {
        stem = made_up;
      } else {
        // The digits replace the end of "VXXXX", which keeps the name at five characters: row 7
        // gives VXXX7 and row 12 gives VXX12. Five digits would leave nothing of the stem, so they
        // are an internal error.
        if (digits.size() > 4) {
          vx::interr(e_, "E-LCHINT too large", versions_name);
          return row_end::error;
        }
        stem = std::string(made_up.substr(0, made_up.size() - digits.size())) + digits;
      }
    }
  } else {
    if (!say("\\n Name of file to use for intermediate updated versions") ||
        !(extra ? say("   of extra data. (No suffix is necessary.)")
                : say1("   of data file with logical name '%t'.", st.fllnam(l))))
      return row_end::error;
    if (!fallback.empty() && (!say(" Enter carriage-return to use the name:") || !say1("   '%t'", fallback)))
      return row_end::error;
    vx::ftext line(512);
    vxincs(line, e_);
    if (vx::passup(e_, versions_name)) return row_end::error;
    stem = vx::rtrim(line);
    // Carriage-return takes the default, which is itself empty when there is none.
    if (stem.empty()) stem = fallback;
    if (stem.empty()) {
      // No answer and no default: there is no name to give the versions.
      if (ask_again()) return say(" Please enter your answer again.") ? row_end::again : row_end::error;
      return fail("E-Intermediate file name problem");
    }
  }
  if (stem.size() > room) stem.resize(room);
  // The cut can fall just behind a blank, which would then stand in the middle of the name, before
  // the suffix.
  stem = std::string(vx::rtrim(stem));
  // All seven names are set, even those of versions the run does not need; needed() only decides
  // which of them are opened.
  for (int32_t k = 3; k <= 9; ++k) versions_afn(l, k).set(stem + c_.suffix[static_cast<std::size_t>(k - 3)]);

  // Equal stems give equal names in every version, so comparing version 5 is enough. Rows that are
  // read as they are have only 8 and 9 filled by this pass, and their blank version 5 leaves them
  // out.
  for (int32_t m = 1; m < l; ++m) {
    const std::string_view other = vx::rtrim(versions_afn(m, 5));
    if (other.empty() || !vx::same_file(other, vx::rtrim(versions_afn(l, 5)), c_.caseflag)) continue;
    if (!say2("\\n \\%\\% Names excluding suffix for %s", "\\n  be different for different logical files.",
              "updated data files must") ||
        !say3(" But you have used the same name excluding ", "suffix '%t'\\n  for logical files '%t'", " and '%t'.",
              stem, st.fllnam(m), st.fllnam(l)))
      return row_end::error;
    if (ask_again()) return say(" Please enter your answer again.") ? row_end::again : row_end::error;
    if (!say1(" Please re-run the program and choose %s", "different names for one of these.")) return row_end::error;
    return fail("E-Intermediate file name problem");
  }

  for (int32_t k = 3; k <= 9; ++k) {
    if (!needed(l, k)) continue;
    zgcfn(st.mmnfl, st.afn, l, k, e_);
    if (vx::passup(e_, versions_name)) return row_end::error;
    const std::string_view file = vx::rtrim(versions_afn(l, k));
    int32_t ok = 0;
    opflpn(c_.wrun, file, "new", "unformatted", ok, e_);
    if (vx::passup(e_, versions_name)) return row_end::error;
    if (!ok) {
      if (!say1("\\n Unable to open one of the intermediate %s", "update files.")) return row_end::error;
      // The question is put in either mode, but another name can come only from the terminal.
      int32_t another = 0;
      vxdfnm(another, e_);
      if (vx::passup(e_, versions_name)) return row_end::error;
      // From the Command file the same name would come again.
      if (another && !c_.cmf) return row_end::again;
      return fail("E-File not opened");
    }
    // Debug option 174 lists the files as they are opened, which lets the choice made by needed()
    // be followed.
    if (zgdebg::st.debg(174)) {
      if (!(extra ? say1("Will be using extra temp update file\\n   %t", file)
                  : say2("Associated with logical file \"%t\",", "  will be using temp update file\\n   %t",
                         st.fllnam(l), file)))
        return row_end::error;
    }
    versions_afs(l, k).set("w");
    // Opened only to see that it can be, so nothing of the file is kept.
    clseq(c_.wrun, "delete", e_);
    if (vx::passup(e_, versions_name)) return row_end::error;
    versions_afs(l, k).set("n");
  }
  return row_end::done;
}

// Works out whether there is an extra row, gives the updated Header Array files their stems, and
// leads rows without updates to their original file. Returns at the first error with e_ set.
void versions::intermediate() {
  using kxinc5::st;
  if (!run_.pgdsim) return;
  vxsefo(0);
  // The first updated text data file: its data go through the extra row.
  int32_t text = 0;
  for (int32_t l = 1; l <= numfl_ && text == 0; ++l)
    if (read_or_wuv(l) && versions_is(st.flfm(l), "t")) text = l;
  int32_t nint = numfl_;
  const bool gragg = run_.intermediate && iccheq(vx::rtrim(run_.method), "gragg");
  // An updated text file is enough for the extra row, as it meets both halves of the test; extif
  // needs one of the other conditions as well.
  if ((run_.extif || text) &&
      (run_.nmstsl > 1 || run_.terminal_updates || savefi_ || text || gragg || run_.mstsl > 1)) {
    nint = numfl_ + 1;
    tstlei(nint, st.mmnfl, "E 1 430", e_);
    if (vx::passup(e_, versions_name)) return;
  }
  if (c_.cmf && !intermediate_statements()) return;
  const std::size_t s = c_.suffix[0].size();
  for (int32_t l = 1; l <= nint; ++l) {
    const bool extra = l == numfl_ + 1;
    if (!extra) {
      // Text files have no intermediate versions of their own, and when nmstsl and mstsl are both
      // 1 the Header Array files get none either.
      if (!read_or_wuv(l) || !versions_is(st.flfm(l), "h") || (run_.nmstsl == 1 && run_.mstsl == 1)) continue;
      if (!updated_row(l)) {
        // A restart can go on with an unchanged file only when there is one subinterval and
        // autoacc is off.
        if (run_.restart && (run_.autoacc || run_.nsubint > 1)) {
          if (!say2("\\n \\%\\% Nothing on data file with logical name '%t' is %s.",
                    "\\n Consequently, at present you cannot carry out this", st.fllnam(l), "updated") ||
              !say2("  simulation starting from existing Equations and BCV files.",
                    "\\n Please re-run this starting from the original data\\n%s",
                    "  files (rather than from the Equations/BCV files)."))
            return;
          vx::fail(e_, "E-Must start from original data", versions_name);
          return;
        }
        // Nothing changes in this file, so both names lead to the original itself. The row must
        // not go on to stem_row, whose test-open creates and deletes the files it names.
        versions_afn(l, 8).set(versions_afn(l, 1).view());
        versions_afn(l, 9).set(versions_afn(l, 1).view());
        continue;
      }
    }
    // The default stem: an updated name less its suffix.
    std::string fallback;
    if (run_.final_updates) {
      std::string_view from;
      // With terminal or formula(initial) data the extra row looks at its own version 2, otherwise
      // at that of the first text file.
      if (!extra)
        from = versions_afn(l, 2).view();
      else if (run_.terminal_updates || savefi_)
        from = versions_afn(l, 2).view();
      else if (text)
        from = versions_afn(text, 2).view();
      from = vx::rtrim(from);
      // Cuts as many characters as a version suffix has, whatever they are: "upd.har" gives "upd".
      // A name no longer than a suffix gives no default.
      if (from.size() > s) fallback = from.substr(0, from.size() - s);
    }
    // The stem of the row before must not pass on to this one.
    stem_.fill(' ');
    for (bool first = true;; first = false) {
      const row_end r = stem_row(l, first, fallback);
      if (r == row_end::error) return;
      if (r == row_end::done) break;
    }
  }
  vxsefo(1);
}

}  // namespace

// The intermediate names come second because their defaults are cut from the updated names.
void vx::name_updated_versions(const naming_context& c, int32_t savefi, int32_t savefi0, fstr finame, fstr errmes) {
  versions v(c, savefi, savefi0, finame, errmes);
  v.updated();
  // The first error is the one reported; the second pass would otherwise work with names that are
  // missing or refused.
  if (vx::isE(errmes)) return;
  v.intermediate();
}
