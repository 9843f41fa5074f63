/*
 * Runs the naming of data files through zgoadf on small models and checks the error text, the
 * printed lines, the name and status tables and the files left on disk. The fixture sets up the
 * tables and the original files, a test then changes single settings in `run`, and go() makes the
 * call. Names come from a Command file written by commands(), or from queued answers once the
 * Command file is switched off. Several tests go through a table of cases, each begun with
 * restart().
 */
#include "data_files/updated_versions.h"

#include <filesystem>
#include <string>
#include <vector>

#include "command_file/cmf_test_fixture.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/model_records.h"
#include "model_tables/kxinc5.h"
#include "model_tables/mslave.h"
#include "model_tables/psimmod1.h"
#include "run_frame/close_files.h"
#include "run_frame/log_files.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "vxtest.h"

namespace {

namespace fs = std::filesystem;

// A model's logical file: name, type, form and whether its data are updated.
struct versions_lfile {
  // The type is "old", "new" or "wuv". The form is "h" for a Header Array file; any other form,
  // such as "t" or "g", is handled as text.
  std::string lname, type, form;
  // Left out, it gives a file that needs an updated version; false gives one that is only read.
  bool updated = true;
};

// The files of most cases: two updated original Header Array files and one
// of which nothing is updated.
const std::vector<versions_lfile> usual = {{"IN", "old", "h"}, {"IN2", "old", "h"}, {"FIX", "old", "h", false}};

// The file name of an original file: its logical name in lower case.
std::string file_of(const versions_lfile& f) {
  // IN becomes in.har with form "h", and TXT becomes txt.txt with form "t". commands() and model()
  // both call this, so the statement and the file on disk agree.
  std::string n = f.lname;
  for (char& ch : n) ch = vx::to_lower(ch);
  return n + (f.form == "h" ? ".har" : ".txt");
}

// model() resets `run`, so a test's own settings have to follow it. commands() has to come before
// go(), which takes the name of the Command file last read.
class versions : public cmftest::cmf_case {
 protected:
  // The model's files, with one extra row; the originals exist.
  void model(const std::vector<versions_lfile>& files) {
    // Blanked first, because the calls below share this error text and the assertion at the end
    // looks at it.
    e.fill();
    fresh_run();
    const auto n = static_cast<int32_t>(files.size());
    // One row more than there are files: row n + 1 is for terminal or extra data.
    kxinc5::allfl(n + 1, e);
    for (int32_t l = 1; l <= n; ++l) {
      const versions_lfile& f = files[static_cast<std::size_t>(l - 1)];
      kxinc5::st.fllnam(l).set(f.lname);
      kxinc5::st.fltyp(l).set(f.type);
      kxinc5::st.flfm(l).set(f.form);
      // With zero here the row would not count as read and would be passed over.
      kxinc5::st.flsm(l) = 1;
      kxinc5::st.flstat(l).set("n");
      kxinc5::st.fludst(l).set(f.updated ? "y" : "n");
      // Only "old" files are put on disk beforehand, since they are the ones the run has to open
      // as they stand.
      if (f.type == "old") original(file_of(f), f.form == "h");
    }
    // Nothing from the terminal is updated unless a test sets this to "y" after model().
    kxinc5::st.fludst(n + 1).set("n");
    zgiafs(kxinc5::st.mmnfl, kxinc5::st.afs, kxinc5::st.fltempcopy, e);
    run.numfl = n;
    run.writes = 1;
    run.program = "TESTPROG";
    // With final_updates off the first pass would return at once, so tests of intermediate
    // versions alone switch it off again.
    run.updates = run.final_updates = 1;
    ASSERT_EQ(err(), "");
  }
  // The Command file: a "file" statement for each original file, then MORE.
  std::string commands(const std::vector<versions_lfile>& files, const std::string& more,
                       const std::string& cmfname = "job.cmf") {
    std::string text;
    // A "wuv" row has no original file to name, so it gets no "file" statement; a "new" one does.
    for (const versions_lfile& f : files)
      if (f.type != "wuv") text += "file " + f.lname + " = " + file_of(f) + " ;\n";
    // Gives the error text of the reading, which is "" when the Command file was accepted.
    return read(text + more, cmfname);
  }
  void original(const std::string& path, bool header) {
    int32_t u = 0, ok = 0;
    // A separate error text, so that making a file does not touch the one under test.
    vx::ftext e2(70);
    vxunit("new", u, e2);
    opflpn(u, path, "new", header ? "header" : "formatted", ok, e2);
    // Puts something into the file, so that a test can see whether it was replaced.
    wrcref(u, "MAKER", header ? "header" : "print", e2);
    clseq(u, "keep", e2);
    vxunit("end", u, e2);
  }
  void fresh_run() {
    // A new object puts each setting back to its default, so that a case does not inherit flags
    // from the one before.
    run = vx::data_file_run{};
    savefi = savefi0 = 0;
    finame.fill();
  }
  std::string go() {
    // An error left by an earlier call must not be taken for the result of this one.
    e.fill();
    run.cmf = vxbas1::st.cmdfil.view();  // the Command file the test has read
    zgoadf(run, rdun, wrun, lfnord, lfnowr, lffowr, savefi, savefi0, finame, e);
    return err();
  }
  static std::string afn(int32_t l, int32_t j) { return std::string(vx::rtrim(kxinc5::st.afn(kxinc5::afv(l, j)))); }
  // The first character is enough to tell "w" from "n".
  static char afs(int32_t l, int32_t j) { return kxinc5::st.afs(kxinc5::afv(l, j))[0]; }
  // The files test-opened, by the lines of debug option 174.
  std::vector<std::string> temp_files() const {
    std::vector<std::string> v;
    const auto& lines = term.lines;
    // The file name is printed on the line after the text, so the search stops one line short of
    // the end and has a next line to take.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].find("will be using temp update file") != std::string::npos ||
          lines[i].find("Will be using extra temp update file") != std::string::npos)
        v.push_back(lines[i + 1].substr(lines[i + 1].find_first_not_of(' ')));
    return v;
  }

  vx::data_file_run run;
  int32_t rdun = 0, wrun = 0, lfnord = 0, lfnowr = 0, savefi = 0, savefi0 = 0;
  char lffowr = 'x';
  vx::ftext finame{512};
};

// Each wrong statement must stop with its own error and message. Some are found while the
// statement is read, such as an unknown name or a missing "=", others when the row is handled,
// such as a row without a name or a name already taken. The last case goes through and only prints
// a note.
TEST_F(versions, UpdatedFileStatements) {
  struct row {
    // The statements that follow the "file" statements, and the expected error, "" for success.
    std::string more, error;
    std::vector<std::string> lines;
  } rows[] = {
      {"updated file NOPE = u.har ;\n", "E-Unknown logical file name", {" %% Unknown logical file name 'NOPE'."}},
      {"updated file OUT = u.har ;\n",
       "E-Do not update NEW file",
       {" %% Logical file 'OUT' is a NEW file so must not", "  produce updated version of it."}},
      {"updated file IN = u.har ;\nupdated file in = v.har ;\n",
       "E-Updated file name specified twice",
       {" %% Name of updated version of file 'IN'", "  has been specified twice on the Command file."}},
      {"updated file IN u.har ;\n", "E-Error in Command file statement", {" Expected '=' but found 'u.har'."}},
      {"updated file IN = u.har more ;\n", "E-Error in Command file statement", {" Expected ';' but found 'more'."}},
      {"updated file IN = ;\n", "E-Error in Command file statement", {" Expected '<file_name>' but found ';'."}},
      {"updated file IN2 = u2.har ;\n",
       "E-One updated data file not named",
       {" %% No name has been given to updated data file with logical name 'IN'.",
        "  \"updated file IN = <file_name> ;\""}},
      {"updated file IN = u.har ;\nupdated file IN2 = in.har ;\n",
       "E-Update file name same as orig file name",
       {" %% Names for updated data files must", "  not be the same as for any original data file.",
        " But you have used the same name \"in.har\"", "  for updated logical file \"IN2\" as for",
        "  original logical file \"IN\".", " Please re-run the program and choose a different",
        "  name for the updated data file."}},
      {"updated file IN = u.har ;\nupdated file IN2 = U.HAR ;\n",
       "E-Update file name problem",
       {" %% Names for updated data files must", "  be different for different logical files.",
        " But you have used the same name 'u.har'", "  for logical files 'IN' and 'IN2'.",
        " Please re-run the program and choose different names for one of these."}},
      {"updated file IN = u.har ;\nupdated file IN2 = u2.har ;\nupdated file FIX = f.har ;\n",
       "",
       {" %% For information only. Nothing read from logical file 'FIX' is",
        "  updated so an updated version of this file will not be produced.", " [Thus a statement of the form",
        "  \"updated file FIX = ... ;\"", " is not needed in your Command file.]"}},
  };
  std::vector<versions_lfile> files = usual;
  // OUT is there for the case of a NEW file, for which an updated version is refused.
  files.push_back({"OUT", "new", "h"});
  for (const row& r : rows) {
    SCOPED_TRACE(r.more);
    restart();
    ASSERT_EQ(commands(files, r.more), "");
    model(files);
    // Case does not count in names here, which makes U.HAR the same file as u.har.
    run.caseflag = 0;
    const std::string in = vxtest::read_file("in.har");
    EXPECT_EQ(go(), r.error);
    // The added line end makes sure that nothing more follows the expected text on its line.
    for (const auto& l : r.lines) EXPECT_TRUE(printed(l + "\n")) << l << "\n" << out();
    EXPECT_EQ(vxtest::read_file("in.har"), in);  // never replaced
    if (r.error.empty()) {
      // Only the case of FIX gets here: its name has been blanked and no file made.
      EXPECT_EQ(afn(3, 2), "");
      EXPECT_FALSE(fs::exists("f.har"));
    }
  }
}

// Takes all kinds of row through in one run: data files in rows 1 to 3, terminal data in row 4,
// and formula(initial) data, whose name goes to FINAME. A second run then looks at the Report file
// when savefi0 is zero.
TEST_F(versions, UpdatedVersionsAreCreatedAndReported) {
  // The three forms lead to one header file and two formatted ones, shown as "HA" and "text" in
  // the report.
  const std::vector<versions_lfile> files = {{"IN", "old", "h"}, {"TXT", "old", "t"}, {"GMS", "wuv", "g"}};
  ASSERT_EQ(commands(files,
                     "updated file IN = <cmf>-u.har ;\nupdated file TXT = u.txt ;\nupdated file GMS = u.gms ;\n"
                     "updated terminal data = term.upd ;\nupdated formula initial data = \"fi.upd\" ;\n"),
            "");
  model(files);
  // Row 4 comes after the three data files. Without the "y" its statement would be called needless
  // and its name blanked.
  kxinc5::st.fludst(4).set("y");
  run.terminal_updates = 1;
  run.formula_initial = savefi = savefi0 = 1;
  int32_t u = 0, ok = 0;
  // The Report file gets a unit of its own, since wrun is opened and closed again for each file
  // tested.
  vxunit("new", u, e);
  opflpn(u, "run.rpt", "new", "formatted", ok, e);
  vxsrpt(1, u);
  // From 1 the originals of IN and TXT take numbers 2 and 3, so the first updated file is number
  // 4.
  niouf::st.count = 1;
  ASSERT_EQ(go(), "") << out();
  // Closed so that the whole report can be read back below.
  clseq(u, "keep", e);
  // <cmf> has been replaced by the root of job.cmf.
  EXPECT_EQ(afn(1, 2), "job-u.har");
  EXPECT_EQ(afn(4, 2), "term.upd");
  EXPECT_EQ(vx::rtrim(finame), "fi.upd");
  for (int32_t l = 1; l <= 4; ++l) EXPECT_EQ(afs(l, 2), 'n') << l;
  // The data files' versions are kept, empty; the others deleted.
  for (const char* f : {"job-u.har", "u.txt", "u.gms"}) {
    EXPECT_TRUE(fs::exists(f)) << f;
    // Nothing was written between the open and the close, so a kept file has no content.
    EXPECT_EQ(fs::file_size(f), 0u) << f;
  }
  EXPECT_FALSE(fs::exists("term.upd"));
  EXPECT_FALSE(fs::exists("fi.upd"));
  // The last test-open must not leave the unit connected.
  EXPECT_FALSE(vxfiles::connected(wrun));
  EXPECT_TRUE(printed(" UPDATED VERSION OF DATA FILE WITH LOGICAL NAME 'IN'\n  " + std::string(51, '-') + "\n"))
      << out();
  EXPECT_TRUE(printed(" FILE TO CONTAIN UPDATED VERSIONS OF DATA\n   READ INITIALLY FROM THE TERMINAL\n"));
  EXPECT_TRUE(printed(" FILE TO CONTAIN UPDATED VERSIONS OF DATA\n   SET INITIALLY VIA FORMULA(INITIAL)s\n"));
  // The five updated files take numbers 4 to 8, each with an Lfile and a File line under the same
  // number, and the closing total is the number of the last.
  const std::string report = vxtest::read_file("run.rpt");
  EXPECT_NE(report.find("Lfile 4 =     HA   updated IN\nFile 4 = job-u.har\n"
                        "Lfile 5 =     text updated TXT\nFile 5 = u.txt\n"
                        "Lfile 6 =     text updated GMS\nFile 6 = u.gms\n"
                        "Lfile 7 =     text updated\nFile 7 = term.upd\n"
                        "Lfile 8 =     HA   updated\nFile 8 = fi.upd\n"
                        "Number of IOU files = 8\n"),
            std::string::npos)
      << report;
  // The formula(initial) file set for a post-simulation pass only (the saved
  // flag false) is not reported.
  restart();
  ASSERT_EQ(commands({{"IN", "old", "h"}}, "updated file IN = u.har ;\nupdated formula initial data = fi.upd ;\n"), "");
  model({{"IN", "old", "h"}});
  run.formula_initial = savefi = 1;
  // savefi still brings the row in and its name is still tried out, but zero here keeps it off the
  // report.
  savefi0 = 0;
  vxunit("new", u, e);
  opflpn(u, "run2.rpt", "new", "formatted", ok, e);
  vxsrpt(1, u);
  // From 0, one original and one updated file make 2; if fi.upd were reported too the total would
  // be 3.
  niouf::st.count = 0;
  ASSERT_EQ(go(), "") << out();
  clseq(u, "keep", e);
  EXPECT_EQ(vxtest::read_file("run2.rpt").find("fi.upd"), std::string::npos) << vxtest::read_file("run2.rpt");
  EXPECT_NE(vxtest::read_file("run2.rpt").find("Number of IOU files = 2\n"), std::string::npos);
}

// Covers the rows that follow the data files. There is one data file throughout, so the terminal
// row is row 2. The four flags of a case say whether terminal data are updated, whether the
// terminal row is present, whether formula(initial) data are saved, and whether this is a
// post-simulation pass.
TEST_F(versions, TheRowsOfTerminalAndFormulaInitialData) {
  struct row {
    const char* what;
    std::string more, cmfname;
    bool terminal_y, terminal, fi, postsim;
    std::string error, name;
    std::vector<std::string> lines;
  } rows[] = {
      {"terminal data updated, not named",
       "",
       "job.cmf",
       true,
       true,
       false,
       false,
       "E-Updated terminal data file not named",
       "",
       {" %% No name has been given to the file to hold updated versions of",
        "    data read initially from the terminal..", "  \"updated terminal data = <file_name> ;\""}},
      {"terminal data not updated, named",
       "updated terminal data = t.upd ;\n",
       "job.cmf",
       false,
       true,
       false,
       false,
       "",
       "",
       {" %% For information only. Nothing read from the terminal is updated",
        "  so an updated version of terminal data will not be produced.", "  \"updated terminal data = <file_name> ;\"",
        " is not needed in your Command file.]"}},
      {"two terminal statements",
       "updated terminal data = t.upd ;\nupdated terminal data = t2.upd ;\n",
       "job.cmf",
       true,
       true,
       false,
       false,
       "E-Repeated command not allowed here",
       "",
       {}},
      {"formula(initial) data not named",
       "",
       "job.cmf",
       false,
       false,
       true,
       false,
       "E-Updated formula initial data file not named",
       "",
       {" %% No name has been given to the file to hold updated versions of",
        "    data set initially via FORMULA(INITIAL)s..", "  \"updated formula initial data = <file_name> ;\""}},
      {"post-simulation pass, Command file base.cmf",
       "",
       "base.cmf",
       false,
       false,
       true,
       true,
       "",
       "base-suifil.ud0",
       {}},
      {"post-simulation pass, no root", "", "base.txt", false, false, true, true, "", "VXXXX.ud0", {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    restart();
    ASSERT_EQ(commands({{"IN", "old", "h"}}, "updated file IN = u.har ;\n" + r.more, r.cmfname), "");
    model({{"IN", "old", "h"}});
    // Sets the flag of the row after the data file, which model() has left at "n".
    kxinc5::st.fludst(2).set(r.terminal_y ? "y" : "n");
    run.terminal_updates = r.terminal;
    run.formula_initial = savefi = savefi0 = r.fi;
    // With this on, the formula(initial) row makes up a name where it would otherwise stop for
    // want of a statement.
    psimmod1::st.dopostsimpass1 = r.postsim;
    EXPECT_EQ(go(), r.error);
    for (const auto& l : r.lines) EXPECT_TRUE(printed(l + "\n")) << l << "\n" << out();
    if (r.error.empty()) {
      // Blank in each case that succeeds: a needless terminal name has been taken away again, and
      // a formula(initial) name goes to FINAME.
      EXPECT_EQ(afn(2, 2), "");
    }
    // Checked in the failing cases too, where no name may have been put in.
    EXPECT_EQ(vxtest::trimmed(finame), r.name);
  }
}

// A refused name can be typed again in recovery mode only; without recovery the first refusal ends
// with an error.
TEST_F(versions, AnUpdatedNameIsAskedAgainWithoutACommandFile) {
  for (const int32_t recover : {1, 0}) {
    SCOPED_TRACE(recover);
    restart();
    model({{"IN", "old", "h"}});
    // Without a Command file zgoadf prompts and takes its replies from in.answers.
    vxscmf(0);
    vxsrec(recover);
    const std::string first = vxtest::read_file("in.har");
    // The original file, then its updated version: the original's name,
    // then a name that cannot be created, then a good one.
    in.answers = {"in.har", "in.har", "nodir/u.har", "y", "u.har"};
    // Without recovery the second answer already ends the call, and the remaining three are not
    // used.
    EXPECT_EQ(go(), recover ? "" : "E-Update file name same as orig file name") << out();
    // The clash is found before anything is opened under the typed name, so the original keeps its
    // content.
    EXPECT_EQ(vxtest::read_file("in.har"), first);
    EXPECT_TRUE(printed("  original logical file \"IN\".\n"));
    if (recover) {
      EXPECT_TRUE(printed(" Please enter your answer again.\n"));
      // Asked after "nodir/u.har" could not be opened; the "y" leads back to the prompt, which
      // then gets u.har.
      EXPECT_TRUE(printed(" Do you wish to enter a different file name?    [Y/n]\n"));
      EXPECT_EQ(afn(1, 2), "u.har");
      EXPECT_TRUE(fs::exists("u.har"));
    } else {
      EXPECT_TRUE(printed(" Please re-run the program and choose a different\n"));
    }
  }
}

// --- intermediate versions --------------------------------------------------

class intermediate : public versions {
 protected:
  // A simulating run with final updates, one multi-step calculation of a
  // model whose MSTSL is 2, one subinterval.
  void simulating() {
    // Without this the pass for intermediate versions returns at once.
    run.pgdsim = 1;
    // With nmstsl and mstsl both 1 the data rows would be passed over.
    run.mstsl = 2;
  }
};

// Follows the choice of a stem through its order: a statement, the updated name less its suffix,
// the root, a made-up name. The other cases are the errors of the statement, equal stems, and
// restarts. With three files the extra row is row 4, and extif brings it in.
TEST_F(intermediate, NamesOfTheVersions) {
  struct row {
    const char* what;
    std::vector<versions_lfile> files;
    std::string more, cmfname;
    int32_t final_updates, extif, restart, autoacc, caseflag;
    std::string error;
    // Only the stem is listed; the check adds the suffixes .ud3 to .ud9.
    std::vector<std::pair<int32_t, std::string>> stems;  // row and its stem
    std::vector<std::string> lines;
  } rows[] = {
      {"the updated name less its suffix",
       usual,
       "updated file IN = upd.har ;\nupdated file IN2 = <cmf>.har ;\n",
       "job.cmf",
       1,
       0,
       0,
       0,
       1,
       "",
       {{1, "upd"}, {2, "job"}},
       {}},
      {"a statement wins",
       usual,
       "updated file IN = upd.har ;\nupdated file IN2 = u2.har ;\nintermediate file in = \"<cmf>-i\" ;\n",
       "job.cmf",
       1,
       0,
       0,
       0,
       1,
       "",
       {{1, "job-i"}, {2, "u2"}},
       {}},
      {"the Command file's root",
       usual,
       "",
       "base.cmf",
       0,
       1,
       0,
       0,
       1,
       "",
       {{1, "base-VXXXX1"}, {2, "base-VXXXX2"}, {4, "base-VXXXX4"}},
       {}},
      {"no root", usual, "", "base.txt", 0, 1, 0, 0, 1, "", {{1, "VXXX1"}, {4, "VXXXX"}}, {}},
      {"unknown logical file",
       usual,
       "intermediate file NOPE = x ;\n",
       "job.cmf",
       0,
       0,
       0,
       0,
       1,
       "E-Unknown logical file name",
       {},
       {" %% Unknown logical file name 'NOPE'."}},
      {"two statements for one file",
       usual,
       "intermediate file IN = a ;\nintermediate file IN = b ;\n",
       "job.cmf",
       0,
       0,
       0,
       0,
       1,
       "E-Intermediate file name specified twice",
       {},
       {" %% Name of intermediate version of file 'IN'", "  has been specified twice on the Command file."}},
      {"equal stems",
       usual,
       "intermediate file IN = a ;\nintermediate file IN2 = A ;\n",
       "job.cmf",
       0,
       0,
       0,
       0,
       0,
       "E-Intermediate file name problem",
       {},
       {" %% Names excluding suffix for updated data files must", "  be different for different logical files.",
        " But you have used the same name excluding suffix 'A'", "  for logical files 'IN' and 'IN2'.",
        " Please re-run the program and choose different names for one of these."}},
      {"stems differing in case",
       usual,
       "intermediate file IN = a ;\nintermediate file IN2 = A ;\n",
       "job.cmf",
       0,
       0,
       0,
       0,
       1,
       "",
       {{1, "a"}, {2, "A"}},
       {}},
      {"restart with a file of which nothing is updated",
       usual,
       "",
       "job.cmf",
       0,
       0,
       1,
       1,
       1,
       "E-Must start from original data",
       {},
       {" %% Nothing on data file with logical name 'FIX' is updated.",
        "  Consequently, at present you cannot carry out this",
        "   simulation starting from existing Equations and BCV files.",
        "  Please re-run this starting from the original data",
        "   files (rather than from the Equations/BCV files)."}},
      {"restart, one subinterval", usual, "", "job.cmf", 0, 0, 1, 0, 1, "", {{1, "job-VXXXX1"}}, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    restart();
    ASSERT_EQ(commands(r.files, r.more, r.cmfname), "");
    model(r.files);
    simulating();
    // Has to follow model(), which switches final_updates on.
    run.final_updates = r.final_updates;
    run.extif = r.extif;
    run.restart = r.restart;
    run.autoacc = r.autoacc;
    // With 0 the stems "a" and "A" are the same and clash; with 1 they are two names.
    run.caseflag = r.caseflag;
    EXPECT_EQ(go(), r.error) << out();
    for (const auto& l : r.lines) EXPECT_TRUE(printed(l + "\n")) << l << "\n" << out();
    // All seven names are expected in the table, including those of versions that this run does
    // not open.
    for (const auto& [l, stem] : r.stems)
      for (int32_t k = 3; k <= 9; ++k) EXPECT_EQ(afn(l, k), stem + ".ud" + std::to_string(k)) << l << " " << k;
    if (r.error.empty()) {
      // The file of which nothing is updated is read as it is.
      EXPECT_EQ(afn(3, 8), r.restart ? "" : "fix.har");
      // Both are copies of version 1, so they must agree whether it is blank or not.
      EXPECT_EQ(afn(3, 9), afn(3, 8));
      // No stem was made for this row, and the blank version 5 also keeps it out of the comparison
      // of stems.
      EXPECT_EQ(afn(3, 5), "");
    }
  }
}

// The row number replaces the last characters of the made-up name, so the one file has to sit in a
// chosen row. model() fills rows from 1 on, which is why the tables are set up by hand here.
TEST_F(intermediate, MadeUpNamesOfLaterRows) {
  // Rows 7 and 12, and a row number of five digits.
  for (const int32_t n : {7, 12, 10000}) {
    SCOPED_TRACE(n);
    restart();
    const std::vector<versions_lfile> files = {{"LAST", "old", "h"}};
    // A name that does not end in .cmf gives no root. With job.cmf the stem would be "job-VXXXX7",
    // where the number is added at the end and its length does not matter.
    ASSERT_EQ(commands(files, "", "job.txt"), "");
    original("last.har", true);
    fresh_run();
    kxinc5::allfl(n + 1, e);
    ASSERT_EQ(err(), "");
    // All rows look alike here, but only row N gets a name and a nonzero flsm below, so the
    // earlier ones are passed over.
    for (int32_t l = 1; l <= n; ++l) {
      kxinc5::st.fltyp(l).set("old");
      kxinc5::st.flfm(l).set("h");
      kxinc5::st.fludst(l).set("y");
    }
    kxinc5::st.fllnam(n).set("LAST");
    kxinc5::st.flsm(n) = 1;
    zgiafs(kxinc5::st.mmnfl, kxinc5::st.afs, kxinc5::st.fltempcopy, e);
    run.numfl = n;
    run.updates = 1;
    simulating();
    // Cleared so that the check for 10000 sees a flag set by this very call.
    vxbas1::st.vxinternalerroroccurred = 0;
    if (n == 10000) {
      EXPECT_EQ(go(), "E-LCHINT too large");
      // Five digits count as an internal error, which raises this flag besides setting the error
      // text.
      EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    } else {
      EXPECT_EQ(go(), "") << out();
      // One digit leaves VXXX of the made-up name, two leave VXX.
      EXPECT_EQ(afn(n, 4), n == 7 ? "VXXX7.ud4" : "VXX12.ud4");
    }
  }
}

// The versions the run needs, by the table of needed versions: K of the data
// row, or of the extra row (EXTRA), the run's counts and flags.
bool needed(int32_t k, bool extra, int32_t nmstsl, int32_t nsubint, int32_t autoacc, int32_t inter, bool postsim) {
  // States when a version is wanted, where the code under test states when it is not, so that the
  // two can check each other. With NMSTSL 1, for instance, version 5 is wanted for the extra row
  // only, and 7 is wanted at 3 alone.
  switch (k) {
    case 3:
    case 4:
      return inter;
    case 5:
      return extra || nmstsl != 1;
    case 6:
      return nmstsl != 1;
    case 7:
      return nmstsl == 3;
    case 8:
      // The extra row of a post-simulation pass wants version 8 even with a single subinterval.
      return autoacc || nsubint != 1 || (extra && postsim);
    default:
      // Version 9: a data row wants it from three subintervals on, the extra row of a
      // post-simulation pass from two.
      return autoacc || nsubint > 2 || (extra && postsim && nsubint != 1);
  }
}

// Goes through combinations of counts and flags and compares the files opened, as listed by debug
// option 174, with the table above. The data row takes the stem "upd" from upd.har; the extra row,
// row 2, has no default and gets "job-VXXXX2".
TEST_F(intermediate, ExactlyTheNeededVersionsAreTestOpened) {
  const std::vector<versions_lfile> files = {{"IN", "old", "h"}};
  zgdebg::st.debg(174) = 1;
  for (int32_t nmstsl = 1; nmstsl <= 3; ++nmstsl)
    for (int32_t nsubint = 1; nsubint <= 3; ++nsubint)
      for (int32_t autoacc = 0; autoacc <= 1; ++autoacc)
        for (int32_t inter = 0; inter <= 1; ++inter)
          for (int32_t servant = 0; servant <= 3; ++servant)
            for (const bool postsim : {false, true}) {
              if (postsim && (servant || inter)) continue;
              SCOPED_TRACE(testing::Message()
                           << "NMSTSL " << nmstsl << " NSUBINT " << nsubint << " autoacc " << autoacc
                           << " intermediate " << inter << " servant " << servant << " postsim " << postsim);
              restart();
              zgdebg::st.debg(174) = 1;
              ASSERT_EQ(commands(files, "updated file IN = upd.har ;\n"), "");
              model(files);
              simulating();
              // Together with mstsl 2 this brings in the extra row.
              run.extif = 1;
              run.nmstsl = nmstsl;
              run.nsubint = nsubint;
              run.autoacc = autoacc;
              run.intermediate = inter;
              // Servant 0 stands for a run that is not a servant; 1 to 3 are left with version 5,
              // 6 or 7.
              mslave::st.isslave = servant > 0;
              mslave::st.thisslavekmstsl = servant;
              mslave::st.mastercmffile = "job.cmf";
              psimmod1::st.dopostsimpass1 = postsim;
              ASSERT_EQ(go(), "") << out();
              // Built in the order in which the files are opened, data row first and versions
              // going up, because the lists are compared as a whole.
              std::vector<std::string> want;
              for (const bool extra : {false, true})
                for (int32_t k = 3; k <= 9; ++k)
                  if (needed(k, extra, nmstsl, nsubint, autoacc, inter, postsim) && (!servant || k == servant + 4))
                    want.push_back((extra ? "job-VXXXX2.ud" : "upd.ud") + std::to_string(k));
              // Equality also catches a file that was opened without being needed.
              EXPECT_EQ(temp_files(), want);
              // The status must be the same for versions that were opened and closed as for those
              // never opened.
              for (int32_t l = 1; l <= 2; ++l)
                for (int32_t k = 2; k <= 9; ++k) EXPECT_EQ(afs(l, k), 'n') << l << " " << k;
              // Each intermediate file is deleted as it is closed.
              for (const auto& f : want) EXPECT_FALSE(fs::exists(f)) << f;
              // A servant test-opens no updated version.
              EXPECT_EQ(fs::exists("upd.har"), servant == 0);
              // The run keeps this file. If it stayed on disk, the next servant round would find
              // it and fail the check above.
              fs::remove("upd.har");
              // intermediate() puts this back to 1 after its last row, so the value shows that it
              // got to its end.
              EXPECT_EQ(vxefo(e), 1);
            }
  // The lines of the debug option.
  EXPECT_TRUE(printed(" Associated with logical file \"IN\",  will be using temp update file\n    upd.ud7\n")) << out();
  // The last round has servant 3, for which version 7 is the only one opened in either row.
  EXPECT_TRUE(printed(" Will be using extra temp update file\n    job-VXXXX2.ud7\n")) << out();
}

// Answers are used up in order: the original file, its updated version, the stem of the data row
// and the stem of the extra row, with more in between where a name fails or is blank. A blank
// answer is good for the data row, whose default is "upd", but not for the extra row, which has
// none.
TEST_F(intermediate, StemsAskedAtTheTerminal) {
  struct row {
    const char* what;
    int32_t recover;
    std::vector<std::string> answers;
    std::string error, stem, extra_stem;
    std::vector<std::string> lines;
  } rows[] = {
      {"the defaults",
       1,
       {"in.har", "upd.har", "", "ext"},
       "",
       "upd",
       "ext",
       {" Name of file to use for intermediate updated versions", "   of data file with logical name 'IN'.",
        " Enter carriage-return to use the name:", "   'upd'", "   of extra data. (No suffix is necessary.)"}},
      {"a version that cannot be made, then another name",
       1,
       {"in.har", "upd.har", "nodir/x", "y", "mine", "ext"},
       "",
       "mine",
       "ext",
       {" Unable to open one of the intermediate update files.",
        " Do you wish to enter a different file name?    [Y/n]"}},
      {"a version that cannot be made, and no other name",
       1,
       {"in.har", "upd.har", "nodir/x", "n"},
       "E-File not opened",
       "",
       "",
       {"  (Not attempting again to open the file.)"}},
      {"a blank answer without a default",
       1,
       {"in.har", "upd.har", "", "", "ext"},
       "",
       "upd",
       "ext",
       {" Please enter your answer again."}},
      {"a blank answer without a default, without recovery",
       0,
       {"in.har", "upd.har", "", ""},
       "E-Intermediate file name problem",
       "",
       "",
       {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    restart();
    model({{"IN", "old", "h"}});
    simulating();
    // The extra row gets no default stem here, as there are no terminal data, no formula(initial)
    // data and no text file to take one from.
    run.extif = 1;
    // Versions 3 and 4 are then needed as well, so a bad stem fails at the first open.
    run.intermediate = 1;
    vxscmf(0);
    vxsrec(r.recover);
    in.answers = {r.answers.begin(), r.answers.end()};
    EXPECT_EQ(go(), r.error) << out();
    for (const auto& l : r.lines) EXPECT_TRUE(printed(l + "\n")) << l << "\n" << out();
    if (r.error.empty()) {
      EXPECT_EQ(afn(1, 3), r.stem + ".ud3");
      // One version of each row is enough, as all seven share the stem.
      EXPECT_EQ(afn(2, 9), r.extra_stem + ".ud9");
      // Nothing left over shows that each expected question was asked.
      EXPECT_TRUE(in.answers.empty());
    }
  }
  // From the Command file a failed version cannot be named again.
  restart();
  // The stem leads into a directory that is not made, so the first version opened fails.
  ASSERT_EQ(commands({{"IN", "old", "h"}}, "updated file IN = upd.har ;\nintermediate file IN = nodir/x ;\n"), "");
  model({{"IN", "old", "h"}});
  simulating();
  // With two calculations the data row needs version 5, so there is a file to fail on.
  run.nmstsl = 2;
  vxsrec(0);
  // Without recovery the question about another name fails by itself, and that error is passed on
  // before "E-File not opened" can be set.
  EXPECT_EQ(go(), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(printed(" Unable to open one of the intermediate update files.\n")) << out();
}

}  // namespace
