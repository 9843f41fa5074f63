/*
 * Tests that drive zgoadf against small real files and check the names, status letters, error
 * messages and printed or reported lines it produces. A typical test creates its original files,
 * reads a Command file, loads the kxinc5 table with model(), adjusts run and then calls go(),
 * which returns the message text. That order matters, because go() takes the Command file from
 * global state and model() rewrites the table and some of the run settings. Tests with several
 * scenarios call restart() between them, since the table, the vxbas1, mslave and niouf states and
 * the error text are shared.
 */
#include "data_files/naming.h"

#include <filesystem>
#include <string>
#include <vector>

#include "command_file/cmf_test_fixture.h"
#include "data_files/closing.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/header_listing.h"
#include "header_arrays/model_records.h"
#include "model_tables/kxinc5.h"
#include "model_tables/mslave.h"
#include "run_frame/close_files.h"
#include "run_frame/log_files.h"
#include "run_frame/record_format.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

namespace fs = std::filesystem;

// A model's logical files: name, type, form, and optionally the model's own
// actual name.
struct naming_lfile {
  // The type is "old" for a file the run reads, "new" for one it creates, or "wuv" in the test of
  // consumed statements. The form is "h" for a Header Array file, "t" for text and "g" for GAMS.
  // An empty actual leaves the name to the Command file or a prompt.
  std::string lname, type, form, actual;
};

// Holds the arguments zgoadf fills in, so a test can inspect them after go() returns. The table
// itself is global in kxinc5::st, and afn() and afs() read it from there.
class naming : public cmftest::cmf_case {
 protected:
  // Loads the table as if a model had declared these files. It sets writes back to 1, so a test
  // that needs another value must set it after this call. It returns void because ASSERT_EQ needs
  // that; a failed assertion leaves this helper but not the calling test.
  void model(const std::vector<naming_lfile>& files, int32_t rows = 0) {
    e.fill();
    const auto n = static_cast<int32_t>(files.size());
    // The rows must exist before the loop fills them and before zgiafs clears their status
    // letters.
    kxinc5::allfl(std::max(rows, n), e);
    for (int32_t l = 1; l <= n; ++l) {
      const naming_lfile& f = files[static_cast<std::size_t>(l - 1)];
      kxinc5::st.fllnam(l).set(f.lname);
      kxinc5::st.fltyp(l).set(f.type);
      kxinc5::st.flfm(l).set(f.form);
      kxinc5::st.flsm(l) = 1;
      // Status "a" marks a name supplied by the model itself, which zgoadf prefers to a "file"
      // statement; "n" means that a name is still wanted.
      kxinc5::st.flstat(l).set(f.actual.empty() ? "n" : "a");
      kxinc5::st.flanam(l).set(f.actual);
    }
    // Starts the files at "n", so that a later 'k' or 'd' comes from zgoadf and a file it does not
    // open still reads 'n'.
    zgiafs(kxinc5::st.mmnfl, kxinc5::st.afs, kxinc5::st.fltempcopy, e);
    run.numfl = n;
    run.writes = 1;
    run.program = "TESTPROG";
    ASSERT_EQ(err(), "");
  }
  // An original Header Array file with one header.
  void original(const std::string& path) {
    // Works with its own unit and message text, so the fixture's e is left alone, and gives the
    // unit back to the pool at the end.
    int32_t u = 0, ok = 0;
    vx::ftext e2(70);
    vxunit("new", u, e2);
    opflpn(u, path, "new", "header", ok, e2);
    wrcref(u, "MAKER", "header", e2);
    clseq(u, "keep", e2);
    vxunit("end", u, e2);
  }
  // Call it after read() and model(). The message text is blanked first, so an empty result means
  // that this call reported no error.
  std::string go() {
    e.fill();
    run.cmf = vxbas1::st.cmdfil.view();  // the Command file the test has read
    zgoadf(run, rdun, wrun, lfnord, lfnowr, lffowr, savefi, savefi0, finame, e);
    return err();
  }
  // Gives the name in slot 1 of logical file l without its blank padding. An empty result means
  // that no disk file was named, for instance because the terminal was chosen.
  std::string afn(int32_t l) const { return std::string(vx::rtrim(kxinc5::st.afn(kxinc5::afv(l, 1)))); }
  char afs(int32_t l) const { return kxinc5::st.afs(kxinc5::afv(l, 1))[0]; }

  vx::data_file_run run;
  int32_t rdun = 0, wrun = 0, lfnord = 0, lfnowr = 0, savefi = 0, savefi0 = 0;
  // Starts as a letter so that the blank expected after go() shows that zgoadf set it.
  char lffowr = 'x';
  vx::ftext finame{512};
};

// Both arrays are first filled with other letters, so the "n" found afterwards must come from
// zgiafs. Three rows hold 27 status letters, nine to a row. A row count of zero is accepted
// without an error.
TEST_F(naming, StatusLettersCleared) {
  kxinc5::allfl(3, e);
  kxinc5::st.afs.fill('r');
  kxinc5::st.fltempcopy.fill('y');
  zgiafs(3, kxinc5::st.afs, kxinc5::st.fltempcopy, e);
  for (int64_t k = 1; k <= 27; ++k) EXPECT_EQ(kxinc5::st.afs(k).view(), "n");
  EXPECT_EQ(kxinc5::st.fltempcopy(3).view(), "n");
  zgiafs(0, kxinc5::st.afs, kxinc5::st.fltempcopy, e);
  EXPECT_EQ(err(), "");
}

TEST_F(naming, OriginalAndNewFilesFromTheCommandFile) {
  original("a.har");
  original("b.har");
  // Logical names match whatever their case, so "in2" names IN2. The "<cmf>" token stands for the
  // Command file's name without its ".cmf" suffix: with job.cmf, "<cmf>-b.har" becomes job-b.har.
  ASSERT_EQ(read("file IN1 = a.har ;\nfile in2 = \"<cmf>-b.har\" ;\nfile OUT = out.har ;\nfile TXT = out.txt ;\n"
                 "file GMS = out.gms ;\n",
                 "job.cmf"),
            "");
  // The rename can follow read() because the data files are not opened until go(), but it must
  // come before that.
  fs::rename("b.har", "job-b.har");
  model({{"IN1", "old", "h", ""},
         {"IN2", "old", "h", ""},
         {"OUT", "new", "h", ""},
         {"TXT", "new", "t", ""},
         {"GMS", "new", "g", ""},
         {"OWN", "new", "t", "own.txt"}});
  ASSERT_EQ(go(), "");
  EXPECT_EQ(afn(2), "job-b.har");
  EXPECT_EQ(afn(6), "own.txt");
  for (int32_t l : {1, 2}) EXPECT_EQ(afs(l), 'k') << l;
  for (int32_t l : {3, 4, 5, 6}) EXPECT_EQ(afs(l), 'd') << l;
  EXPECT_EQ(lfnord, 0);
  EXPECT_EQ(lfnowr, 0);
  EXPECT_EQ(lffowr, ' ');
  EXPECT_TRUE(printed("(Data file with logical name 'IN1')"));
  // The new files are made under temporary names beside their own, which
  // are left alone until the normal end gives them those names.
  for (const char* f : {"out.har", "out.txt", "out.gms", "own.txt"}) {
    EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::exists(vxfiles::staged_file(f))) << f;
  }
  // The closing step moves the staged files to their own names, so the contents of out.txt and
  // out.gms can be read only after it.
  zgcdfe(6, rdun, lfnord, wrun, lfnowr, 1, 1, 0, 0, {}, e);
  ASSERT_EQ(err(), "");
  // New files carry their creation information; a GAMS file its opening
  // lines first.
  const std::string txt = vxtest::read_file("out.txt"), gms = vxtest::read_file("out.gms");
  EXPECT_NE(txt.find(" !  TESTPROG\n"), std::string::npos) << txt;
  EXPECT_NE(gms.find(" !  TESTPROG\n"), std::string::npos) << gms;
  EXPECT_EQ(txt.find("$eolcom !"), std::string::npos) << txt;
  EXPECT_EQ(gms.substr(0, 2), "*\n") << gms;
  // GAMS accepts "!" as a comment mark only once $eolcom has declared it, so that line has to come
  // before the creation records, which begin with "!".
  EXPECT_LT(gms.find("$eolcom !"), gms.find(" !  TESTPROG")) << gms;
}

// Each row gives a Command file, the model's files, the expected message and whole lines that must
// be printed; an empty list checks the message alone. An old and a new file may not share a name,
// even when one is spelled ./a.har. Two new files of different forms sharing a name are a naming
// conflict, while two Header Array files both called o.har pass that check and are refused when
// the second is created.
TEST_F(naming, CommandFileRefusals) {
  struct {
    std::string cmf;
    std::vector<naming_lfile> files;
    std::string message;
    std::vector<std::string> lines;
  } cases[] = {
      {"file NOPE = a.har ;\n",
       {{"IN", "old", "h", ""}},
       "E-Unknown logical file name",
       {" %% Unknown logical file name 'NOPE'."}},
      {"file IN = a.har ;\nfile in = a.har ;\n",
       {{"IN", "old", "h", ""}},
       "E-Original file name specified twice",
       {" %% Name of original version of file 'IN'", "  has been specified twice on the Command file."}},
      {"",
       {{"IN", "old", "h", ""}},
       "E-One data file not named",
       {" %% No name has been given to data file with logical name 'IN'.", "  \"file IN = <file_name> ;\""}},
      {"file IN = missing.har ;\n", {{"IN", "old", "h", ""}}, "E-File not opened", {}},
      {"file IN = a.har ;\nfile OUT = a.har ;\n",
       {{"IN", "old", "h", ""}, {"OUT", "new", "h", ""}},
       "E-File name conflict",
       {" %% The same name has been given for files with", "  logical names 'OUT' and 'IN'.",
        "  an existing file and the other for a new file."}},
      {"file IN = a.har ;\nfile OUT = ./a.har ;\n",
       {{"IN", "old", "h", ""}, {"OUT", "new", "h", ""}},
       "E-File name conflict",
       {}},
      {"file OUT = o.har ;\nfile TXT = o.har ;\n",
       {{"OUT", "new", "h", ""}, {"TXT", "new", "t", ""}},
       "E-File name conflict",
       {"  a Header Array file and the other for a text file."}},
      {"file IN = a.har ;\nfile IN2 = a.har ;\nfile OUT = o.har ;\nfile OUT2 = o.har ;\n",
       {{"IN", "old", "h", ""}, {"IN2", "old", "h", ""}, {"OUT", "new", "h", ""}, {"OUT2", "new", "h", ""}},
       "E-File not opened",
       {"  %% UNABLE TO CREATE NEW FILE 'o.har'.", "  This is the new file 'o.har' of this run,"}},
      {"file IN = a.har ;\nfile OUT = o.har ;\nfile OUT2 = sub/../o.har ;\n",
       {{"IN", "old", "h", ""}, {"OUT", "new", "h", ""}, {"OUT2", "new", "h", ""}},
       "E-File not opened",
       {"  This is the new file 'o.har' of this run,"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    restart();
    original("a.har");
    // Taken before go(), so the comparison at the end of the loop shows whether a refused run
    // altered the original.
    const std::string first = vxtest::read_file("a.har");
    ASSERT_EQ(read(c.cmf, "job.cmf"), "");
    model(c.files);
    EXPECT_EQ(go(), c.message);
    for (const auto& l : c.lines) EXPECT_TRUE(printed(l + "\n")) << l << "\n" << out();
    // The original file is untouched whatever the outcome.
    EXPECT_EQ(vxtest::read_file("a.har"), first);
  }
}

// With caseflag 1, a.har and A.HAR are different names and the run goes ahead. With 0 they count
// as the same name for an old and a new file, which is a conflict.
TEST_F(naming, NamesComparedByTheCaseRule) {
  for (int32_t caseflag : {0, 1}) {
    SCOPED_TRACE(caseflag);
    restart();
    original("a.har");
    ASSERT_EQ(read("file IN = a.har ;\nfile OUT = A.HAR ;\n", "job.cmf"), "");
    model({{"IN", "old", "h", ""}, {"OUT", "new", "h", ""}});
    run.caseflag = caseflag;
    EXPECT_EQ(go(), caseflag ? "" : "E-File name conflict");
  }
}

// Statements that have no effect must not stop the run: x.har and u.har do not exist, yet go()
// succeeds. OWN keeps the model's a.har, UV gets no name, and OUT is not created because the run
// writes nothing.
TEST_F(naming, QuietlyConsumedStatements) {
  original("a.har");
  ASSERT_EQ(read("file IN = a.har ;\nfile OWN = x.har ;\nfile UV = u.har ;\nfile OUT = o.har ;\n", "job.cmf"), "");
  model({{"IN", "old", "h", ""}, {"OWN", "old", "h", "a.har"}, {"UV", "wuv", "h", ""}, {"OUT", "new", "h", ""}});
  // Has to follow model(), which sets writes to 1.
  run.writes = 0;  // the new file is not needed
  ASSERT_EQ(go(), "");
  EXPECT_EQ(afn(2), "a.har");  // the model's own name wins
  EXPECT_EQ(afn(3), "");
  EXPECT_TRUE(printed(" is not needed in your Command file."));
  EXPECT_FALSE(fs::exists("o.har"));
  EXPECT_EQ(afs(4), 'n');
}

TEST_F(naming, ReportFileLines) {
  for (const char* f : {"a.har", "b.har", "c.har"}) original(f);
  ASSERT_EQ(read("file A = a.har ;\nfile B = b.har ;\nfile LOGICALNAMEOF19CHAR = c.har ;\n", "job.cmf"), "");
  model({{"A", "old", "h", ""}, {"B", "old", "h", ""}, {"LOGICALNAMEOF19CHAR", "old", "h", ""}});
  int32_t u = 0, ok = 0;
  vxunit("new", u, e);
  opflpn(u, "run.rpt", "new", "formatted", ok, e);
  vxsrpt(1, u);
  // Stands for two files already counted by the naming of the output files, so the three data
  // files are numbered 3, 4 and 5 and the total is 5. The 19-character logical name is cut to 18
  // characters in its report line.
  niouf::st.count = 2;
  ASSERT_EQ(go(), "");
  // The report is closed before it is read back, so that all its lines have reached the disk.
  clseq(u, "keep", e);
  EXPECT_EQ(vxtest::read_file("run.rpt"),
            "Lfile 3 =     HA   input   A\n"
            "File 3 = a.har\n"
            "Lfile 4 =     HA   input   B\n"
            "File 4 = b.har\n"
            "Lfile 5 =     HA   input   LOGICALNAMEOF19CHA\n"
            "File 5 = c.har\n"
            "Number of IOU files = 5\n");
}

// A model with no logical files passes without printing anything about data files. For a servant,
// the names are filled in but the letters stay 'n'; a.har is not created in this part, and go()
// succeeds because nothing is opened.
TEST_F(naming, NoFilesAndServants) {
  model({});
  ASSERT_EQ(go(), "");
  EXPECT_EQ(out().find("Data file"), std::string::npos);
  // A servant names its files from its master's Command file and opens none.
  restart();
  ASSERT_EQ(read("file IN = a.har ;\nfile OUT = o.har ;\n", "master.cmf"), "");
  model({{"IN", "old", "h", ""}, {"OUT", "new", "h", ""}});
  mslave::st.isslave = 1;
  mslave::st.mastercmffile = "master.cmf";
  ASSERT_EQ(go(), "");
  EXPECT_EQ(afn(1), "a.har");
  EXPECT_EQ(afs(1), 'n');
  EXPECT_EQ(afn(2), "o.har");
  EXPECT_FALSE(fs::exists("o.har"));
}

TEST_F(naming, PromptsWithoutACommandFile) {
  original("a.har");
  model({{"IN", "old", "h", ""}, {"TXT", "old", "t", ""}, {"MORE", "old", "t", ""}});
  vxscmf(0);
  // The answers are used in order: a.har for IN, an empty line that makes TXT the terminal, then a
  // missing file for MORE. The final "n" declines to go on after the failed open, which ends the
  // naming with an error.
  in.answers = {"a.har", "", "nothere.txt", "n"};
  EXPECT_EQ(go(), "E-File not opened");
  EXPECT_TRUE(printed(" ORIGINAL DATA FILE WITH LOGICAL NAME 'IN'\n  " + std::string(41, '-') + "\n")) << out();
  EXPECT_TRUE(printed(" Please input the full name (including suffix) of this file, or\n"));
  EXPECT_TRUE(printed("  enter a carriage-return to make this the terminal.\n"));
  EXPECT_TRUE(printed(" Unable to open this.\n"));
  EXPECT_EQ(afs(1), 'k');
  EXPECT_EQ(afn(2), "");  // the terminal
  EXPECT_EQ(afs(2), 'n');
}

TEST_F(naming, RecordLengthsAndTheCmfToken) {
  // A text file with a record length of 5 is opened with 16 * 5 + 1 and the
  // length the open gives is kept.
  ASSERT_EQ(read("file T = t.txt ;\n", "job.cmf"), "");
  model({{"T", "new", "t", ""}});
  // Set after model(), which builds the table, and before go(), which replaces it with the length
  // actually used: 5 becomes 16 * 5 + 1 = 81.
  kxinc5::st.flrls(1) = 5;
  ASSERT_EQ(go(), "");
  EXPECT_EQ(kxinc5::st.flrls(1), 81);
  EXPECT_TRUE(fs::exists(vxfiles::staged_file("t.txt")));
  // "<cmf>" when the Command file's name does not end in ".cmf".
  restart();
  ASSERT_EQ(read("file T = <cmf>.txt ;\n", "job.txt"), "");
  model({{"T", "new", "t", ""}});
  EXPECT_NE(go(), "");
  EXPECT_FALSE(fs::exists("job.txt.txt"));
}

TEST_F(naming, AnOriginalFileOfTheOtherRecordFormatIsReadThroughACopy) {
  vxrun::st.vxruni(49) = 156;
  // The directory for temporary copies must exist before go(), which puts the readable copy of the
  // original there.
  fs::create_directory("tmp");
  vxbas1::st.envvaluetempasstring = dir + "/tmp";
  vxbas1::st.envvaluetempknown = 1;
  original("own.har");
  int32_t done = 0, result = 0;
  // Makes other.har from own.har in the other record format, giving go() an original that it must
  // convert before reading.
  vxtclf("own", "own.har", "other", "other.har", 1, done, result, e);
  ASSERT_EQ(result, 1);
  ASSERT_EQ(read("file IN = other.har ;\n", "job.cmf"), "");
  model({{"IN", "old", "h", ""}});
  int32_t u = 0, ok = 0;
  vxunit("new", u, e);
  opflpn(u, "run.rpt", "new", "formatted", ok, e);
  vxsrpt(1, u);
  ASSERT_EQ(go(), "");
  EXPECT_EQ(kxinc5::st.fltempcopy(1).view(), "y");
  // The table now names the copy, because later reads go through it. The user's own name survives
  // in the Report file, as checked below.
  EXPECT_NE(afn(1), "other.har");
  EXPECT_TRUE(fs::exists(afn(1)));  // kept for the run
  clseq(u, "keep", e);
  // The Report file shows the name the user gave.
  EXPECT_NE(vxtest::read_file("run.rpt").find("File 1 = other.har\n"), std::string::npos)
      << vxtest::read_file("run.rpt");
}

}  // namespace
