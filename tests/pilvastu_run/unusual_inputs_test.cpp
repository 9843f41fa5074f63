// Inputs that are not what a run expects of a file: a name that is a FIFO,
// a directory or a device is refused unread, a file that an editor saved
// with a byte-order mark reads as without it, and a user's file with the
// name of the Command file's work file is named when it stops the run, as
// is the work file that cannot be made beside a Command file in a
// read-only directory.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pilvastu_run.h"

namespace {

namespace fs = std::filesystem;

class unusual_inputs : public pilvastu_test::run {
 protected:
  void SetUp() override {
    run::SetUp();
    place_program_here();
    write_inputs(3);
    write_cmf("");
  }
  // The program run here with ARGS; a run that still waits after a minute
  // is ended (by coreutils' timeout, status 124), so that a run that would
  // wait for ever fails the test instead of hanging it.
  static vxtest::process_result timed(const std::vector<std::string>& args) {
    if (!fs::exists("/usr/bin/timeout")) return vxtest::run_process("./pilvastu", args);
    std::vector<std::string> a = {"60", "./pilvastu"};
    a.insert(a.end(), args.begin(), args.end());
    return vxtest::run_process("/usr/bin/timeout", a);
  }
  // The names in the directory but the terminal's files and the logs
  // (every failed run keeps its log).
  static std::vector<std::string> names() {
    std::vector<std::string> n;
    for (const auto& f : fs::directory_iterator(".")) {
      const std::string s = f.path().filename().string();
      if (s != "stdin.txt" && s != "stdout.txt" && f.path().extension() != ".log") n.push_back(s);
    }
    std::sort(n.begin(), n.end());
    return n;
  }
};

// Each of the files that a run reads, made a FIFO (with no writer, or with
// one that writes nothing), a directory or a device: the run stops where it
// opens the file, before it reads from it, naming it and saying what it
// is; status 1, and none of the run's temporary or work files left.
TEST_F(unusual_inputs, AnInputThatIsNotARegularFileIsRefusedUnread) {
  std::ofstream("run.sti") << "nds\n \nbasedata.har\nweights.txt\noutput.har\nsummary.txt\n";
  struct row {
    std::string file;
    char kind;  // 'p' a FIFO, 'w' a FIFO with a writer, 'd' a directory, 'c' a link to a character device
    std::vector<std::string> args;
    std::string said;
  };
  const std::vector<std::string> cmf = {"-cmf", "pilvastu.cmf"};
  const std::string fifo = "It is a FIFO (named pipe), not a regular file,";
  const row rows[] = {
      {"basedata.har", 'p', cmf, fifo},
      {"basedata.har", 'w', cmf, fifo},
      {"basedata.har", 'c', cmf, "It is a character device, not a regular file,"},
      {"weights.txt", 'p', cmf, fifo},
      {"weights.txt", 'd', cmf, "It is a directory, not a regular file,"},
      {"pilvastu.cmf", 'p', cmf, fifo},
      {"pilvastu.cmf", 'w', cmf, fifo},
      {"run.sti", 'p', {"-sti", "run.sti"}, fifo},
      {"pilvastu.axs", 'p', cmf, fifo},
      {"pilvastu.axt", 'd', cmf, "It is a directory, not a regular file,"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.file + " as " + c.kind);
    const std::string kept = c.file + ".kept";
    fs::rename(c.file, kept);
    const std::vector<std::string> before = names();
    int writer = -1;
    if (c.kind == 'd') {
      fs::create_directory(c.file);
    } else if (c.kind == 'c') {
      fs::create_symlink("/dev/zero", c.file);
    } else {
      ASSERT_EQ(mkfifo(c.file.c_str(), 0600), 0);
      if (c.kind == 'w') writer = ::open(c.file.c_str(), O_RDWR | O_NONBLOCK);
    }
    const vxtest::process_result r = timed(c.args);
    if (writer >= 0) ::close(writer);
    EXPECT_EQ(r.status, 1) << r.out;
    const std::size_t at = r.out.find("UNABLE TO OPEN EXISTING FILE");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.file + "'.", at), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.said, at), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("and only regular files are read.", at), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("may be in use"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("A fatal error has occurred"), std::string::npos) << r.out;
    std::error_code ec;
    fs::remove(c.file, ec);
    EXPECT_EQ(names(), before);
    fs::rename(kept, c.file);
  }
}

// A UTF-8 byte-order mark at the very start of the Command file, of a
// Stored-input file and of a text data file is skipped: each run gives what
// the run of the files without it gives.  A mark anywhere else is data.
TEST_F(unusual_inputs, AByteOrderMarkAtTheStartIsSkipped) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string sti = "nds\n \nbasedata.har\nweights.txt\noutput.har\nsummary.txt\n";
  std::ofstream("run.sti") << sti;
  const std::string weights = vxtest::read_file("weights.txt");
  // What a run wrote, but for the line with the time it was made.
  const auto summary = [] {
    std::string s = vxtest::read_file("summary.txt");
    const std::size_t at = s.find("This file was created at");
    if (at != std::string::npos) s.erase(at, s.find('\n', at) - at);
    return s;
  };
  struct row {
    const char* what;
    std::vector<std::string> args;
    std::string file, plain;
  };
  const row rows[] = {
      {"the Command file", {"-cmf", "pilvastu.cmf"}, "pilvastu.cmf", pilvastu_inputs::command_file()},
      {"a Stored-input file", {"-sti", "run.sti"}, "run.sti", sti},
      {"a text data file", {"-cmf", "pilvastu.cmf"}, "weights.txt", weights},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    std::ofstream(c.file, std::ios::binary) << c.plain;
    const vxtest::process_result plain = timed(c.args);
    ASSERT_EQ(plain.status, 0) << plain.out;
    const std::string expected = summary();
    std::ofstream(c.file, std::ios::binary) << bom << c.plain;
    const vxtest::process_result marked = timed(c.args);
    EXPECT_EQ(marked.status, 0) << marked.out;
    EXPECT_NE(marked.out.find("(The program has completed without error.)"), std::string::npos) << marked.out;
    EXPECT_EQ(summary(), expected);
    std::ofstream(c.file, std::ios::binary) << c.plain;
  }
  // Not at the start: the Command file's second line.
  std::ofstream("pilvastu.cmf", std::ios::binary) << "! a comment\n" << bom << pilvastu_inputs::command_file();
  const vxtest::process_result r = timed({"-cmf", "pilvastu.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("Unknown keyword"), std::string::npos) << r.out;
}

// A file with the name of the Command file's work file that no run of the
// programs made (it lacks their mark: here a user's) stops the run, which
// names it and says why, and leaves it alone.  (Another run's work file:
// runs_meet_test.cpp.)
TEST_F(unusual_inputs, AnotherRunsWorkFileIsNamed) {
  std::ofstream("pilvastu.exs") << "another run's";
  const vxtest::process_result r = timed({"-cmf", "pilvastu.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  const std::size_t at = r.out.find("%% File 'pilvastu.exs' already exists.");
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("It is not a work file of a run of these programs", at), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(E-Unable to open EXS file)", at), std::string::npos) << r.out;
  EXPECT_EQ(vxtest::read_file("pilvastu.exs"), "another run's");
}

// A directory "ro" that the run cannot write to, holding what FILL puts
// there: made read-only by its mode, or, for a user whom no mode stops
// (root), a small file system of its own remounted read-only (where it
// cannot be mounted, WHY says so and the test is skipped).  REASON is what
// the system answers a file made there.
struct read_only_directory {
  std::string at = fs::absolute("ro").string(), why, reason;
  bool mounted = false, ready = false;
  template <class Fill>
  explicit read_only_directory(Fill fill) {
    fs::create_directory(at);
    if (geteuid() != 0) {
      fill();
      fs::permissions(at, fs::perms::owner_read | fs::perms::owner_exec);
      reason = std::strerror(EACCES);
      ready = true;
      return;
    }
    mounted = mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") == 0;
    if (!mounted) {
      why = std::strerror(errno);
      return;
    }
    fill();
    ready = mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    if (!ready) why = std::strerror(errno);
    reason = std::strerror(EROFS);
  }
  ~read_only_directory() {
    if (mounted) umount2(at.c_str(), MNT_DETACH);
    std::error_code ec;
    fs::permissions(at, fs::perms::owner_all, ec);
  }
  read_only_directory(const read_only_directory&) = delete;
  read_only_directory& operator=(const read_only_directory&) = delete;
};

// A Command file in a read-only directory, run from a directory that is
// not: the run cannot make the work file beside it, and stops there,
// naming it and the system's reason (status 1), before it makes a file of
// its own, and leaves nothing there (in the current directory only the log
// that a stopped run keeps).  A read-only Command file in a directory that
// is not read-only runs as any other.
TEST_F(unusual_inputs, ACommandFileInAReadOnlyDirectoryStopsAtItsWorkFile) {
  const std::string cmf = vxtest::read_file("pilvastu.cmf");
  const read_only_directory ro([&] { std::ofstream("ro/run.cmf") << cmf; });
  if (!ro.ready) GTEST_SKIP() << "no directory could be made read-only here: " << ro.why;
  const std::vector<std::string> before = names();
  const vxtest::process_result r = timed({"-cmf", "ro/run.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  const std::size_t at = r.out.find("%% UNABLE TO CREATE NEW FILE 'ro/run.exs'.");
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(ro.reason, at), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("This is the work file that a run keeps beside its Command file", at), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("(E-Unable to open EXS file)", at), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("IOSTAT"), std::string::npos) << r.out;
  EXPECT_EQ(names(), before);
  std::vector<std::string> logs;
  for (const auto& f : fs::directory_iterator("."))
    if (f.path().extension() == ".log") logs.push_back(f.path().filename().string());
  EXPECT_EQ(logs, std::vector<std::string>{"pilvastu-stopped.log"});
  std::vector<std::string> there;
  for (const auto& f : fs::directory_iterator("ro")) there.push_back(f.path().filename().string());
  EXPECT_EQ(there, std::vector<std::string>{"run.cmf"});
  EXPECT_EQ(vxtest::read_file("ro/run.cmf"), cmf);

  fs::permissions("pilvastu.cmf", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const vxtest::process_result plain = timed({"-cmf", "pilvastu.cmf"});
  EXPECT_EQ(plain.status, 0) << plain.out;
  EXPECT_FALSE(fs::exists("pilvastu.exs"));
}

}  // namespace
