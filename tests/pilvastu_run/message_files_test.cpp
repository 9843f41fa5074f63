// The messages of a run that stops on its Command file, its Stored-input
// file or where it makes its files name the file (and the line) that they
// are about, and a log that they point at is there when the run has
// ended.  A Command file of many lines takes memory in proportion to its
// size.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pilvastu_run.h"
#include "run_frame/binary_fields.h"

namespace {

namespace fs = std::filesystem;

class message_files : public pilvastu_test::run {
 protected:
  void SetUp() override {
    run::SetUp();
    place_program_here();
    write_inputs(3);
  }
};

// The example's Command file without its last statements from the line
// that begins with CUT, then EXTRA.
std::string command_file_with(const std::string& cut, const std::string& extra) {
  std::string c = pilvastu_inputs::command_file();
  if (!cut.empty()) c.erase(c.find(cut));
  return c + extra;
}

// The answers that run the example from a Stored-input file, after the
// option lines OPTIONS; the file names come after them.
std::string stored_answers(const std::string& options, const std::string& names) { return options + "\n \n" + names; }

// basedata.har with its last header (all its records) once more at its end.
void write_duplicated_header(const std::string& to) {
  const std::string data = vxtest::read_file("basedata.har");
  // Records are a 4-byte length, that many bytes and the length again; a
  // header's first record holds its name, a later one begins with four blanks.
  std::size_t p = 0, last = 0;
  while (p + 8 <= data.size()) {
    const auto n = static_cast<std::size_t>(vx::le_i32(data.data() + p));
    if (data.compare(p + 4, 4, "    ") != 0) last = p;
    p += 8 + n;
  }
  std::ofstream(to, std::ios::binary) << data << data.substr(last);
}

// The names of the files that the output says a log is in, or that the run
// kept: "... LOG file 'NAME'." and "... log file 'NAME'." and "Retained
// (possibly incomplete) file 'NAME'.".
std::vector<std::string> named_files(const std::string& out) {
  std::vector<std::string> names;
  for (const std::string lead : {"LOG file '", "log file '", "Retained (possibly incomplete) file '"}) {
    for (std::size_t at = out.find(lead); at != std::string::npos; at = out.find(lead, at + 1)) {
      const std::size_t from = at + lead.size(), to = out.find('\'', from);
      if (to != std::string::npos) names.push_back(out.substr(from, to - from));
    }
  }
  return names;
}

struct row {
  const char* what;
  std::function<void()> make;      // the files of the row, beside the inputs
  std::vector<std::string> args;   // the command line
  std::vector<std::string> lines;  // shown in this order
  std::string log = "";            // the log that the run must leave
};

// Each row stops with status 1, no internal-error box, the lines in order
// (the existing message, then the file and line it is about), and every
// log or kept file that the output names is there.
TEST_F(message_files, StoppedRunsNameTheFileAndLine) {
  const std::vector<std::string> cmf = {"-cmf", "pilvastu.cmf"}, sti = {"-sti", "run.sti"};
  const std::string names = "basedata.har\nweights.txt\noutput.har\nsummary.txt\n";
  const auto command = [](const std::string& text) { return [text] { std::ofstream("pilvastu.cmf") << text; }; };
  const auto stored = [](const std::string& text) { return [text] { std::ofstream("run.sti") << text; }; };
  const std::vector<row> rows = {
      {"a quote without its partner",
       command(command_file_with("file output", "file output = \"output.har ;\nfile summary = summary.txt ;\n")),
       cmf,
       {" file output = \"output.har ;\n", "%% No matching quote for quote in position 15.", "(Line 5 of the file.)",
        "File is: pilvastu.cmf", "There is at least one error in your Command file.",
        "(To see the error(s), look at the LOG file 'pilvastu-stopped.log'.)", "(E-Error in command file input)",
        "(Output has also been written to log file 'pilvastu-stopped.log'.)"},
       "pilvastu-stopped.log"},
      {"an unknown keyword, with a log named on the command line",
       command(command_file_with("log file", "shok = 1 ;\n")),
       {"-cmf", "pilvastu.cmf", "-log", "given.log"},
       {"%% Unknown keyword 'shok'", "(Line 7 of the file.)", "File is: pilvastu.cmf",
        "(To see the error(s), look at the LOG file 'given.log'.)"},
       "given.log"},
      {"an empty Command file",
       command(""),
       cmf,
       {"%% No name has been given to data file with logical name 'basedata'.", "in your Command file.)",
        "(The Command file is empty.)", "File is: pilvastu.cmf", "(E-One data file not named)"},
       "pilvastu-stopped.log"},
      {"a Command file of comments",
       command("! nothing yet\n\n"),
       cmf,
       {"%% No name has been given to data file with logical name 'basedata'.",
        "(The Command file holds no statements.)", "File is: pilvastu.cmf", "(E-One data file not named)"},
       "pilvastu-stopped.log"},
      {"an invalid option in a Stored-input file",
       stored(stored_answers("nds\nzzz", names)),
       sti,
       {" zzz\n", "Invalid option code", "(Line 2 of the file.)", "File is: run.sti",
        "(E-Unexpected input in non-recovery mode)"},
       "pilvastu-stopped.log"},
      {"a file name that begins with a blank in a Stored-input file",
       stored(stored_answers("nds", " " + names)),
       sti,
       {"Filenames should not begin with a blank character.", "(Line 3 of the file.)", "File is: run.sti",
        "(E-Unexpected input in non-recovery mode)"},
       "pilvastu-stopped.log"},
      {"a Stored-input file that ends early",
       stored(stored_answers("nds", "basedata.har\n")),
       sti,
       {"** END OF FILE reached during a read from", "the Stored-input file on unit number", "File is: run.sti",
        "(E--END OF FILE DURING READ)"},
       "pilvastu-stopped.log"},
      {"a control character in a Stored-input file",
       stored(stored_answers("nds",
                             "base\x01"
                             "data.har\n")),
       sti,
       {"%% Found a Control Character in the Stored-input file", "at character position 5 in line 3",
        "(Line 3 of the file.)", "File is: run.sti", "(E-Control character in Stored-input file/terminal input)"},
       "pilvastu-stopped.log"},
      {"a subset of a set read from a file",
       command(command_file_with("", "xset XX (nowhere) ;\nxsubset XX is subset of REG ;\n")),
       cmf,
       {"Must stop because set 'XX' is not", "an element of set 'REG'.",
        "(Elements of set 'REG' read from header 'REG'.)", "File is: basedata.har",
        "(E-Subset declaration not satisfied)"},
       "pilvastu.log"},
      {"duplicate headers = keep",
       [&] {
         write_duplicated_header("dup.har");
         command(command_file_with("",
                                   "duplicate headers = keep ;\nxfile (old) two \"dup.har\" ;\n"
                                   "xfile (new) cop \"copy.har\" ;\n"
                                   "xtransfer unread from file two to file cop ;\n"))();
       },
       cmf,
       {"(Headers above are on file 'copy.har'.)", "(E-Duplicate headers)",
        "(%%Information. Because of the error, not written: new file 'copy.har'.)"},
       "pilvastu.log"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    for (const std::string f :
         {"pilvastu.cmf", "run.sti", "pilvastu-stopped.log", "pilvastu.log", "given.log", "copy.har.incomplete"})
      fs::remove(f);
    c.make();
    const vxtest::process_result r = start(c.args);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out.find("A fatal error has occurred"), std::string::npos) << r.out;
    std::size_t at = 0;
    for (const std::string& l : c.lines) {
      const std::size_t found = r.out.find(l, at);
      EXPECT_NE(found, std::string::npos) << "missing or out of order: " << l << "\n" << r.out;
      if (found != std::string::npos) at = found + l.size();
    }
    for (const std::string& f : named_files(r.out)) EXPECT_TRUE(fs::exists(f)) << f << " is named but not there";
    ASSERT_TRUE(fs::exists(c.log)) << r.out;
    // The log holds the error too.
    EXPECT_NE(vxtest::read_file(c.log).find(c.lines.front()), std::string::npos);
    EXPECT_FALSE(fs::exists("output.har"));
    // A file that is not written is not said to be kept.
    EXPECT_EQ(r.out.find("kept despite the above errors"), std::string::npos);
    EXPECT_FALSE(fs::exists("copy.har"));
    EXPECT_FALSE(fs::exists("copy.har.incomplete"));
  }
}

// A Command file of a million blank lines (1 MB) after the example's runs
// as the example does within 256 MiB of address space: its lines take
// about their size, not a fixed width each (which took 511 MB).
TEST_F(message_files, ACommandFileOfManyLinesTakesAboutItsSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory needs more address space";
#endif
  if (!fs::exists("/usr/bin/prlimit")) GTEST_SKIP() << "no prlimit";
  write_cmf(std::string(1000000, '\n'));
  const vxtest::process_result r =
      vxtest::run_process("/usr/bin/prlimit", {"--as=268435456", "./pilvastu", "-cmf", "pilvastu.cmf"});
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() - std::min<std::size_t>(r.out.size(), 3000));
  EXPECT_TRUE(fs::exists("output.har"));
  EXPECT_NE(r.out.find("(Finished reading the command file.)"), std::string::npos);
}

// A display limit out of its range in the Command file is refused with the
// statement, a marker under the value, its line and the Command file, then
// the limit: status 1 and no Display file.
TEST_F(message_files, DisplayLimitsNameTheLineAndTheFile) {
  const struct {
    const char* statement;
    std::size_t value;  // the value's character number
    const char* refusal;
  } cases[] = {
      {"display width = 69 ;", 17, "%% Display width must be between 70 and 200."},
      {"display width = 201 ;", 17, "%% Display width must be between 70 and 200."},
      {"display length = 19 ;", 18, "%% Display length must be at least 20."},
      {"display decimals = 11 ;", 20, "%% Display decimals must be between 0 and 10."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    write_cmf(std::string("! the layout of the Display file\n") + c.statement + "\n");
    const vxtest::process_result r = start({"-cmf", "pilvastu.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    std::size_t at = 0;
    for (const std::string& line :
         {std::string(c.statement), "\n" + std::string(c.value + 1, ' ') + "?\n",
          std::string("%% Semantic error in Command file statement number 6 near"),
          "character number " + std::to_string(c.value) + ".", std::string("(Line 9 of the file.)"),
          std::string("File is: pilvastu.cmf"), std::string(c.refusal)}) {
      at = r.out.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << r.out;
    }
    EXPECT_FALSE(fs::exists("pilvastu.dis"));
  }
}

}  // namespace
