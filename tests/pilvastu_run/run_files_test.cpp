// Every file that a run writes is checked against every file it reads and
// every other file it writes, however and whenever it is named (the command
// line, the options screen, a Stored-input file, the Command file): a clash
// ends the run with status 1, a message that names the two and the file,
// the inputs byte for byte as they were and no output under its name.  A
// log or Stored-input file named at the start is made only once the run
// knows the files it reads; a work file whose name a user's file has takes
// another name.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "pilvastu_run.h"

namespace {

namespace fs = std::filesystem;

const std::string error_box = "A fatal error has occurred while running this program.";

class run_files : public pilvastu_test::run {
 protected:
  void SetUp() override {
    run::SetUp();
    place_program_here();
  }
  // The inputs afresh, the example's Command file without its log statement
  // (the rows name their own logs) with EXTRA after it, and nothing else.
  static void fresh(const std::string& extra) {
    const std::vector<std::string> program = {"pilvastu", "pilvastu.axs", "pilvastu.axt"};
    for (const auto& f : fs::directory_iterator("."))
      if ((f.is_symlink() || f.is_regular_file()) &&
          std::find(program.begin(), program.end(), f.path().filename()) == program.end())
        fs::remove(f.path());
    write_inputs(3);
    std::string c = pilvastu_inputs::command_file();
    c.erase(c.find("log file = yes ;\n"), 17);
    std::ofstream("pilvastu.cmf") << c << extra;
  }
  // The bytes of the files in the directory that the run reads.
  static std::map<std::string, std::string> read_files(const std::vector<std::string>& also) {
    std::map<std::string, std::string> m;
    std::vector<std::string> names = {"basedata.har", "weights.txt", "pilvastu.cmf", "pilvastu.axs", "pilvastu.axt"};
    names.insert(names.end(), also.begin(), also.end());
    for (const std::string& f : names)
      if (fs::exists(f)) m[f] = vxtest::read_file(f);
    return m;
  }
  static std::vector<std::string> temporaries() {
    std::vector<std::string> t;
    for (const auto& f : fs::directory_iterator("."))
      if (f.path().extension() == ".tmp") t.push_back(f.path().filename().string());
    return t;
  }
};

// The answers of the options screen and the questions that run the
// example, after the lines FIRST (an empty line ends the options).
std::string answers(const std::string& first) {
  return first + "\npilvastu.dis\nbasedata.har\nweights.txt\noutput.har\nsummary.txt\n";
}

struct clash {
  const char* what;
  std::vector<std::string> args;
  std::string input;                    // standard input
  std::string extra;                    // lines after the Command file
  std::string name;                     // the refused name
  std::string says;                     // what it clashes with
  std::vector<std::string> reads = {};  // further files that the run reads
  std::string also_in = "";             // a file that also shows the message
  // Made before the run: a symbolic link (second: what it holds), or a hard
  // link of a file of an earlier run (first: "=" and the name).
  std::vector<std::pair<std::string, std::string>> links = {};
};

// Makes the links of row C.
void make_links(const clash& c) {
  for (const auto& [name, target] : c.links)
    if (name.starts_with("=")) {
      std::ofstream(target) << "an earlier run's file";
      fs::create_hard_link(target, name.substr(1));
    } else {
      fs::create_symlink(target, name);
    }
}

// One row: the run ends with status 1 and the message on the terminal (also
// with -lon or -los, there being no log to read it in), and leaves every
// file it reads as it was and no output.
void expect_refused(const clash& c, const vxtest::process_result& r) {
  EXPECT_EQ(r.status, 1) << r.out;
  std::vector<std::string> shown = {r.out};
  if (!c.also_in.empty()) shown.push_back(vxtest::read_file(c.also_in));
  for (const std::string& s : shown) {
    EXPECT_NE(s.find("UNABLE TO CREATE NEW FILE '" + c.name + "'."), std::string::npos) << s;
    EXPECT_NE(s.find(c.says), std::string::npos) << s;
    EXPECT_EQ(s.find(error_box), std::string::npos) << s;
    EXPECT_NE(s.find("(The program terminated with an error.)"), std::string::npos) << s;
  }
  EXPECT_FALSE(fs::exists("output.har"));
  EXPECT_FALSE(fs::exists("summary.txt"));
}

// A log or Stored-input file, the work files and the new Command file never
// replace a file that the run reads, by whatever name and at whatever stage
// it is named.
TEST_F(run_files, NoWrittenFileReplacesAFileThatTheRunReads) {
  const std::vector<std::string> cmf = {"-cmf", "pilvastu.cmf"};
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> a = cmf;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  const std::string basedata = "This is the original file with logical name 'basedata' of this run,";
  const clash rows[] = {
      {"-log naming an input", with({"-log", "basedata.har"}), "", "", "basedata.har", basedata, {}},
      {"-lon naming the Command file",
       with({"-lon", "pilvastu.cmf"}),
       "",
       "",
       "pilvastu.cmf",
       "This is the Command file of this run,",
       {},
       "pilvastu-stopped.log"},
      {"-los naming an input by another path",
       with({"-los", "./weights.txt"}),
       "",
       "",
       "./weights.txt",
       "This is the original file with logical name 'weights' of this run,",
       {},
       "pilvastu-stopped.log"},
      {"-log #cmf.axs naming the Auxiliary Statement file",
       with({"-log", "#cmf.axs"}),
       "",
       "",
       "pilvastu.axs",
       "This is the Auxiliary Statement file of this run,",
       {}},
      {"-log naming the Stored-input file",
       {"-sti", "run.sti", "-log", "run.sti"},
       "",
       "",
       "run.sti",
       "This is the Stored-input file of this run,",
       {"run.sti"}},
      {"log at the options screen naming an input",
       {},
       answers("log\nbasedata.har\n"),
       "",
       "basedata.har",
       basedata,
       {}},
      {"sif at the options screen naming an input",
       {},
       answers("sif\nbasedata.har\n"),
       "",
       "basedata.har",
       basedata,
       {}},
      {"-newcmf= naming an old xfile",
       with({"-newcmf=w"}),
       "",
       "xfile (old) ex \"w.cmf\" ;\n",
       "w.cmf",
       "The Command file names this file as 'w.cmf',",
       {"w.cmf"}},
      {"-newcmf= naming an old xfile by another path",
       with({"-newcmf=./w"}),
       "",
       "xfile (old) ex \"w.cmf\" ;\n",
       "./w.cmf",
       "The Command file names this file as 'w.cmf',",
       {"w.cmf"}},
      {"log file = run.log where run.log is an old xfile",
       {"-cmf", "run.cmf"},
       "",
       "log file = run.log ;\nxfile (old) ex \"run.log\" ;\n",
       "run.log",
       "This is the xfile with logical name 'ex' of this run,",
       {"run.log", "run.cmf"}},
  };
  for (const clash& c : rows) {
    SCOPED_TRACE(c.what);
    fresh(c.extra);
    fs::copy_file("pilvastu.cmf", "run.cmf");
    fs::copy_file("basedata.har", "run.log");
    fs::copy_file("basedata.har", "w.cmf");
    std::ofstream("run.sti") << answers("");
    const auto before = read_files(c.reads);
    const vxtest::process_result r = vxtest::run_process("./pilvastu", c.args, c.input);
    expect_refused(c, r);
    EXPECT_EQ(read_files(c.reads), before);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
  }

  // A log that can be made keeps -los's terminal silent.
  fresh("");
  const vxtest::process_result r = vxtest::run_process("./pilvastu", with({"-los", "free.log"}));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(vxtest::read_file("free.log").find("(The program has completed without error.)"), std::string::npos);
}

// Two files that a run writes are never one file: outputs, xfiles, the
// log, a Stored-input file, the Display file, the new Command file and
// the temporary log, under the same name or another path to it.
TEST_F(run_files, NoTwoWrittenFilesAreOneFile) {
  fs::create_directory("sub");
  const std::vector<std::string> cmf = {"-cmf", "pilvastu.cmf"};
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> a = cmf;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  const auto output = [](const std::string& n) { return "This is the new file '" + n + "' of this run,"; };
  const clash rows[] = {
      {"an xfile named as an output by another path", cmf, "",
       "xfile (new,text) xx \"./summary.txt\" ;\nxwrite NATIONAL to file xx ;\n", "./summary.txt",
       output("summary.txt")},
      {"two xfiles of one name in two spellings", cmf, "",
       "xfile (new) xx \"x.har\" ;\nxwrite NATIONAL to file xx header \"NAT1\" ;\n"
       "xfile (new) yy \"./x.har\" ;\nxwrite NATIONAL to file yy header \"NAT2\" ;\n",
       "./x.har", output("x.har")},
      {"-log naming an output", with({"-log", "output.har"}), "", "", "output.har", output("output.har")},
      {"-log naming the Display file by another path", with({"-log", "sub/../pilvastu.dis"}), "", "",
       "sub/../pilvastu.dis", output("pilvastu.dis")},
      {"-log naming a new xfile", with({"-log", "x.har"}), "",
       "xfile (new) xx \"x.har\" ;\nxwrite NATIONAL to file xx header \"NAT1\" ;\n", "x.har", output("x.har")},
      {"-log naming the temporary log", {"-log", "vxxx1.log"}, answers(""), "", "vxxx1.log", output("vxxx1.log")},
      {"-log naming the program at the options screen",
       {"-log", "pilvastu"},
       answers(""),
       "",
       "pilvastu",
       "This is the program file of this run,"},
      {"sif naming an output", {}, answers("sif\noutput.har\n"), "", "output.har", output("output.har")},
      {"-newcmf= naming the log", with({"-newcmf=new", "-log", "new.cmf"}), "", "", "new.cmf",
       "This is the Command file of this run,"},
      {"an xfile named by a symbolic link to an output not made yet",
       cmf,
       "",
       "xfile (new,text) xx \"sl.txt\" ;\nxwrite NATIONAL to file xx ;\n",
       "sl.txt",
       output("summary.txt"),
       {},
       "",
       {{"sl.txt", "sub/../summary.txt"}}},
      {"-log naming a symbolic link to the Display file",
       with({"-log", "sl.dis"}),
       "",
       "",
       "sl.dis",
       output("pilvastu.dis"),
       {},
       "",
       {{"sl.dis", "pilvastu.dis"}}},
      {"an xfile named as a hard link of the Display file of an earlier run",
       cmf,
       "",
       "xfile (new) xx \"hl.dis\" ;\nxwrite NATIONAL to file xx header \"NAT1\" ;\n",
       "hl.dis",
       output("pilvastu.dis"),
       {},
       "",
       {{"=hl.dis", "pilvastu.dis"}}},
  };
  for (const clash& c : rows) {
    SCOPED_TRACE(c.what);
    fresh(c.extra);
    make_links(c);
    const auto before = read_files({});
    const vxtest::process_result r = vxtest::run_process("./pilvastu", c.args, c.input);
    expect_refused(c, r);
    EXPECT_EQ(read_files({}), before);
    for (const auto& [name, target] : c.links)
      if (name.starts_with("=")) {
        EXPECT_EQ(vxtest::read_file(name.substr(1)), "an earlier run's file");
      } else {
        EXPECT_TRUE(fs::is_symlink(name)) << name;
      }
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
  }

  // An output named as another by another path, refused where the names
  // are compared (a Header Array file and a text file in one).
  fresh("");
  std::string c = vxtest::read_file("pilvastu.cmf");
  c.replace(c.find("summary.txt"), 11, "./output.har");
  std::ofstream("pilvastu.cmf") << c;
  vxtest::process_result r = vxtest::run_process("./pilvastu", cmf);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("(E-File name conflict)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("logical names 'summary' and 'output'."), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists("output.har"));

  // An output named as the Command file that -newcmf= wrote.
  fresh("");
  c = vxtest::read_file("pilvastu.cmf");
  c.replace(c.find("output.har"), 10, "new.cmf");
  std::ofstream("pilvastu.cmf") << c;
  r = vxtest::run_process("./pilvastu", with({"-newcmf=new"}));
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("UNABLE TO CREATE NEW FILE 'new.cmf'."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("This is the Command file of this run,"), std::string::npos) << r.out;
  EXPECT_EQ(vxtest::read_file("new.cmf"), c);
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// The work files named after the Command file (or, without one, the first
// free temporary name) take another name when a user's file has theirs,
// and leave that file as it was; the file of a failed formula's values
// does so when the Command file names a file of its name (an earlier
// run's file of values, which the run does not name, it replaces).
TEST_F(run_files, WorkFilesNeverReplaceAFileOfTheirName) {
  for (const bool with_cmf : {true, false}) {
    SCOPED_TRACE(with_cmf ? "with a Command file" : "at the questions");
    fresh(with_cmf ? "xfile (old) af \"pilvastu-assert-arith-fail.har\" ;\n" : "");
    const std::string mine = vxtest::read_file("basedata.har");
    const std::vector<std::string> names =
        with_cmf ? std::vector<std::string>{"pilvastu.rdt", "pilvastu.el2", "pilvastu-assert-arith-fail.har"}
                 : std::vector<std::string>{"vxxx1-assert-arith-fail.har"};
    for (const std::string& n : names) std::ofstream(n) << mine;
    const vxtest::process_result r = with_cmf ? vxtest::run_process("./pilvastu", {"-cmf", "pilvastu.cmf"})
                                              : vxtest::run_process("./pilvastu", {}, answers(""));
    EXPECT_EQ(r.status, 0) << r.out;
    for (const std::string& n : names) {
      EXPECT_EQ(vxtest::read_file(n), mine) << n;
      EXPECT_EQ(r.out.find("(Existing file '" + n + "' has been deleted.)"), std::string::npos) << r.out;
    }
    EXPECT_TRUE(fs::exists("output.har"));
  }
}

// The work files that cannot take another name (run.exs, run.inx for
// -cmf run.cmf) stop the run when a file has their name; a file of the run
// or one that the Command file names is said to be that, never another
// run's to be removed, and stays as it was.
TEST_F(run_files, AWorkFileNamedAsAUsersFileSaysWhichItIs) {
  struct row {
    const char* what;
    std::string from, to;  // the example's Command file with FROM replaced by TO
    std::string extra;     // lines after it
    std::string name;      // the work file's name
    std::string says;
    std::string error;
  };
  const std::string basedata = "This is the data file with logical name 'basedata' of this run,";
  const row rows[] = {
      {"an input named as the EXS file", "basedata.har", "run.exs", "", "run.exs", basedata,
       "(E-Unable to open EXS file)"},
      {"an input named as the INX file", "basedata.har", "run.inx", "", "run.inx", basedata,
       "(E-Unable to open INF file)"},
      {"an old xfile named as the EXS file", "", "", "xfile (old) ex \"run.exs\" ;\n", "run.exs",
       "This is the xfile with logical name 'ex' of this run,", "(E-Unable to open EXS file)"},
      {"an output of an earlier run named as the EXS file", "output.har", "run.exs", "", "run.exs",
       "This is the data file with logical name 'output' of this run,", "(E-Unable to open EXS file)"},
      {"a new xfile of an earlier run named as the EXS file", "", "",
       "xfile (new) xx \"run.exs\" ;\nxwrite NATIONAL to file xx header \"NAT1\" ;\n", "run.exs",
       "This is the new xfile with logical name 'xx' of this run,", "(E-Unable to open EXS file)"},
  };
  for (const row& w : rows) {
    SCOPED_TRACE(w.what);
    fresh("");
    std::string c = vxtest::read_file("pilvastu.cmf");
    if (!w.from.empty()) c.replace(c.find(w.from), w.from.size(), w.to);
    std::ofstream("run.cmf") << c << w.extra;
    fs::copy_file("basedata.har", w.name);
    const std::string before = vxtest::read_file(w.name);
    const vxtest::process_result r = vxtest::run_process("./pilvastu", {"-cmf", "run.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    const std::size_t at = r.out.find("%% File '" + w.name + "' already exists.");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(w.says, at), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Another run of this Command file may be using it."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(w.error, at), std::string::npos) << r.out;
    EXPECT_EQ(vxtest::read_file(w.name), before);
    EXPECT_FALSE(fs::exists("output.har"));
  }
}

}  // namespace
