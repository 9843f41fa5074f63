// The names of the files that a run writes which reach a file it reads or
// another file it writes only by a way round: the CVL file and the report
// file (named before the data files are opened) over an input, the files
// to delete that dro and dre name, and two written names of one file
// through a symbolic or hard link (the new Command file and the log are
// refused before they are made).  Each is refused with status 1 and
// a message that names both, and leaves the files it named as they were.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ha_files.h"
#include "pilvastu_run.h"

namespace {

namespace fs = std::filesystem;

class written_names : public pilvastu_test::run {
 protected:
  void SetUp() override {
    run::SetUp();
    place_program_here();
  }
  // Everything in the directory but the program, its auxiliary files and
  // the run's logs, removed; the inputs afresh and the example's Command
  // file without its log statement as run.cmf, with EXTRA after it.
  static void fresh(const std::string& extra) {
    std::vector<fs::path> gone;
    for (const auto& f : fs::directory_iterator(".")) {
      const std::string n = f.path().filename().string();
      if (n != "pilvastu" && n != "pilvastu.axs" && n != "pilvastu.axt") gone.push_back(f.path());
    }
    for (const fs::path& p : gone) fs::remove_all(p);
    write_inputs(3);
    std::string c = pilvastu_inputs::command_file();
    c.erase(c.find("log file = yes ;\n"), 17);
    std::ofstream("run.cmf") << c << extra;
  }
  // Each name in the directory with what it is: the bytes of a file, or
  // "-> TARGET" for a symbolic link.
  static std::map<std::string, std::string> contents() {
    std::map<std::string, std::string> m;
    for (const auto& f : fs::directory_iterator(".")) {
      const std::string n = f.path().filename().string();
      if (n == "pilvastu" || n == "pilvastu.axs" || n == "pilvastu.axt" || n == "stdin.txt" || n == "stdout.txt")
        continue;
      if (f.is_symlink())
        m[n] = "-> " + fs::read_symlink(f.path()).string();
      else if (f.is_regular_file())
        m[n] = vxtest::read_file(n);
    }
    return m;
  }
};

// The answers of the options screen and the questions that run the
// example, after the lines FIRST.
std::string screen_answers(const std::string& first) {
  return first + "\npilvastu.dis\nbasedata.har\nweights.txt\noutput.har\nsummary.txt\n";
}

struct written_refusal {
  const char* what;
  std::function<void()> setup;  // after fresh(extra)
  std::string extra;            // lines after the Command file
  std::vector<std::string> args;
  std::string input;  // standard input
  std::string name;   // the refused name
  std::string says;   // what it is
  // The names whose files the run may make or replace although refused:
  // the run's log and the temporary log it keeps.
  std::vector<std::string> written = {"run.log", "pilvastu-stopped.log"};
  // The refusal's first line ("" for the refusal of a new file NAME).
  std::string refusal = {};
};

void copy_as(const std::string& from, const std::string& to) { fs::copy_file(from, to); }

TEST_F(written_names, AreRefusedBeforeAnyFileChanges) {
  const std::vector<std::string> cmf = {"-cmf", "run.cmf"};
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> a = cmf;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  const auto weights = [](const std::string& to) {
    std::string c = vxtest::read_file("run.cmf");
    c.replace(c.find("= weights.txt"), 13, "= " + to);
    std::ofstream("run.cmf") << c;
  };
  const std::string log_yes = "log file = yes ;\n";
  const written_refusal rows[] = {
      {"CVL file over the text input",
       [&] {
         copy_as("weights.txt", "w.cvl");
         weights("w.cvl");
       },
       "CVL file = w ;\n" + log_yes, cmf, "", "w.cvl",
       "This is the data file with logical name 'weights' of this run,"},
      {"CVL file over the Header Array input",
       [&] {
         copy_as("basedata.har", "b.cvl");
         std::string c = vxtest::read_file("run.cmf");
         c.replace(c.find("= basedata.har"), 14, "= b.cvl");
         std::ofstream("run.cmf") << c;
       },
       "CVL file = b.cvl ;\n" + log_yes, cmf, "", "b.cvl",
       "This is the data file with logical name 'basedata' of this run,"},
      {"CVL file over an old xfile", [&] { copy_as("basedata.har", "prev.cvl"); },
       "xfile (old) prev \"prev.cvl\" ;\nCVL file = prev ;\n" + log_yes, cmf, "", "prev.cvl",
       "This is the xfile with logical name 'prev' of this run,"},
      {"CVL file by another path",
       [&] {
         copy_as("weights.txt", "w.cvl");
         weights("w.cvl");
       },
       "CVL file = ./w ;\n" + log_yes, cmf, "", "./w.cvl",
       "This is the data file with logical name 'weights' of this run,"},
      {"CVL file = yes over an input named after the Command file",
       [&] {
         copy_as("weights.txt", "run.cvl");
         weights("run.cvl");
       },
       "CVL file = yes ;\n" + log_yes, cmf, "", "run.cvl",
       "This is the data file with logical name 'weights' of this run,"},
      {"CVL file through a symbolic link to an input", [&] { fs::create_symlink("weights.txt", "w.cvl"); },
       "CVL file = w ;\n" + log_yes, cmf, "", "w.cvl",
       "This is the data file with logical name 'weights' of this run,"},
      {"-newcmf= a symbolic link to the log not made yet",
       [&] { fs::create_symlink("same.cmf", "lnk.cmf"); },
       "",
       with({"-log", "same.cmf", "-newcmf=lnk"}),
       "",
       "lnk.cmf",
       "This is the log file 'same.cmf' of this run,",
       {"same.cmf", "pilvastu-stopped.log"}},
      {"-newcmf= a symbolic link to the log statement's file",
       [&] { fs::create_symlink("same.cmf", "lnk.cmf"); },
       "log file = same.cmf ;\n",
       with({"-newcmf=lnk"}),
       "",
       "lnk.cmf",
       "The Command file names this file as 'same.cmf',",
       {"pilvastu-stopped.log"}},
      {"sif a symbolic link to the log chosen before it",
       [&] { fs::create_symlink("a.log", "sl.sif"); },
       "",
       {},
       screen_answers("log\na.log\nsif\nsl.sif\n"),
       "sl.sif",
       "This is the log file 'a.log' of this run,",
       {"pilvastu-stopped.log"}},
      {"rpt at the options screen naming an input",
       [] {},
       "",
       {},
       screen_answers("rpt\nbasedata.har\n"),
       "basedata.har",
       "This is the original file with logical name 'basedata' of this run,",
       {"pilvastu-stopped.log"}},
      {"log a symbolic link to the Display file",
       [&] { fs::create_symlink("pilvastu.dis", "sl.log"); },
       "",
       {},
       screen_answers("log\nsl.log\n"),
       "sl.log",
       "This is the new file 'pilvastu.dis' of this run,",
       {"pilvastu-stopped.log"}},
      {"Display file a hard link of the log file's earlier file",
       [&] {
         std::ofstream("a.log") << "an earlier run's log";
         fs::create_hard_link("a.log", "b.dis");
       },
       "log file = a.log ;\ndisplay file = b.dis ;\n",
       cmf,
       "",
       "a.log",
       "This is another name of 'b.dis', a file that this run writes,",
       {"pilvastu-stopped.log"}},
      {"log file = yes a hard link of the Display file of the Command file's name",
       [&] {
         std::ofstream("run.dis") << "an earlier run's Display file";
         fs::create_hard_link("run.dis", "run.log");
       },
       log_yes,
       cmf,
       "",
       "run.log",
       "This is another name of 'run.dis', a file that this run writes,",
       {"pilvastu-stopped.log"}},
      {"log file a symbolic link to the new Command file's name",
       [&] { fs::create_symlink("made.cmf", "lnk.log"); },
       "log file = lnk.log ;\n",
       with({"-newcmf=made"}),
       "",
       "made.cmf",
       "This is another name of 'lnk.log', a file that this run writes,",
       {"pilvastu-stopped.log"}},
      {"-newcmf= a symbolic link to its Display file, not made yet",
       [&] { fs::create_symlink("new.dis", "new.cmf"); },
       "",
       with({"-newcmf=new"}),
       "",
       "new.cmf",
       "This is another name of 'new.dis', a file that this run writes,",
       {"pilvastu-stopped.log"}},
      {"-newcmf= a symbolic link to an xfile not made yet",
       [&] { fs::create_symlink("x.har", "new.cmf"); },
       "xfile (new) xx \"x.har\" ;\nxwrite NATIONAL to file xx header \"NAT1\" ;\n",
       with({"-newcmf=new"}),
       "",
       "new.cmf",
       "The Command file names this file as 'x.har',",
       {"pilvastu-stopped.log"}},
      {"dre naming the Auxiliary Statement file",
       [] {},
       "",
       {},
       screen_answers("dre\npilvastu.axs\n"),
       "pilvastu.axs",
       "This is the Auxiliary Statement file of this run,",
       {"pilvastu-stopped.log"},
       "FILE TO DELETE 'pilvastu.axs' IS NOT DELETED."},
      {"dro naming an input",
       [] {},
       "",
       {},
       screen_answers("dro\nbasedata.har\n"),
       "basedata.har",
       "This is the original file with logical name 'basedata' of this run,",
       {"pilvastu-stopped.log"},
       "FILE TO DELETE 'basedata.har' IS NOT DELETED."},
      {"dre naming an output",
       [] { std::ofstream("summary.txt") << "an earlier run's summary"; },
       "",
       {},
       screen_answers("dre\nsummary.txt\n"),
       "summary.txt",
       "This is the new file 'summary.txt' of this run,",
       {"pilvastu-stopped.log"},
       "FILE TO DELETE 'summary.txt' IS NOT DELETED."},
  };
  for (const written_refusal& c : rows) {
    SCOPED_TRACE(c.what);
    fresh(c.extra);
    c.setup();
    auto before = contents();
    const std::string axs = vxtest::read_file("pilvastu.axs"), axt = vxtest::read_file("pilvastu.axt");
    const vxtest::process_result r = vxtest::run_process("./pilvastu", c.args, c.input);
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string refusal = c.refusal.empty() ? "UNABLE TO CREATE NEW FILE '" + c.name + "'." : c.refusal;
    EXPECT_NE(r.out.find(refusal), std::string::npos) << r.out;
    EXPECT_EQ(vxtest::read_file("pilvastu.axs"), axs);
    EXPECT_EQ(vxtest::read_file("pilvastu.axt"), axt);
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("A fatal error has occurred"), std::string::npos) << r.out;
    auto after = contents();
    for (const std::string& n : c.written) {
      before.erase(n);
      after.erase(n);
    }
    for (const auto& [n, was] : before) EXPECT_EQ(after.contains(n) ? after[n] : "(gone)", was) << n;
    for (const auto& [n, is] : after) EXPECT_TRUE(before.contains(n)) << "made " << n;
  }
}

// A CVL file that may be made is written under its own name at the end of
// a sound run, replacing an earlier run's; a run that fails after it was
// begun leaves the earlier file as it was.
TEST_F(written_names, ACvlFileReplacesOnlyAtTheEndOfASoundRun) {
  fresh("CVL file = yes ;\n");
  std::ofstream("run.cvl") << "an earlier run's file";
  vxtest::process_result r = vxtest::run_process("./pilvastu", {"-cmf", "run.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("(Existing file 'run.cvl' has been deleted.)"), std::string::npos) << r.out;
  EXPECT_FALSE(vxtest::header_names("run.cvl").empty());

  fresh("CVL file = yes ;\ndisplay file = weights.txt ;\n");
  std::ofstream("run.cvl") << "an earlier run's file";
  r = vxtest::run_process("./pilvastu", {"-cmf", "run.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(vxtest::read_file("run.cvl"), "an earlier run's file");
}

// The files to delete that dro and dre name at the options screen are not
// held open: the run reads its inputs as ever, deletes the file named after
// the run it names (dro after a sound run, dre after a failed one) and
// keeps it otherwise, also when a run fails before it knows every file it
// reads (what the file is cannot be told then).
TEST_F(written_names, AFileToDeleteIsDeletedOnlyByItsOwnEnd) {
  struct row {
    const char* what;
    std::string option, summary;  // the option and the name given for the summary file
    bool deleted;
    std::string says;
  };
  const row rows[] = {
      {"dro after a sound run", "dro", "summary.txt", true, "(Ran ok so deleting specified file)"},
      {"dre after a sound run", "dre", "summary.txt", false, ""},
      {"dre after a run that fails on a name", "dre", "weights.txt", false,
       "(The file is kept: the run ended before it knew every file it reads.)"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    fresh("");
    std::ofstream("flag.txt") << "the user's flag";
    const vxtest::process_result r = vxtest::run_process(
        "./pilvastu", {},
        c.option + "\nflag.txt\n\npilvastu.dis\nbasedata.har\nweights.txt\noutput.har\n" + c.summary + "\n");
    EXPECT_EQ(r.status, c.summary == "summary.txt" ? 0 : 1) << r.out;
    EXPECT_EQ(fs::exists("flag.txt"), !c.deleted);
    if (!c.says.empty()) {
      EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    EXPECT_FALSE(vxtest::header_names("basedata.har").empty());
  }
}

}  // namespace
