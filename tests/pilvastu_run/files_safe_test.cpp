// A user's files are safe from a run: it never writes over its own Command
// file, log file, auxiliary files or inputs (however they are named), an
// output name never removes what is not a file, a run that fails leaves an
// earlier output as it was and no partial file under an output's name, and a
// damaged input is the user's error (exit status 1), never the internal_box of an
// internal error.  Every test checks afterwards that the run's inputs are
// byte for byte what they were.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "ha_files.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/ha_read.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrix_writers.h"
#include "pilvastu_run.h"
#include "run_frame/binary_fields.h"
#include "run_frame/close_files.h"
#include "run_frame/strings.h"
#include "run_frame/unit_pool.h"

namespace {

namespace fs = std::filesystem;

const std::string internal_box = "A fatal error has occurred while running this program.";

// The program and its auxiliary files beside the inputs (hard links where
// the file system allows them, else copies), so that a run can name them;
// each test's inputs are written afresh.
class files_safe : public pilvastu_test::run {
 protected:
  void SetUp() override {
    run::SetUp();
    place_program_here();
    write_inputs(3);
  }
  static vxtest::process_result here(const std::string& cmf = "pilvastu.cmf") {
    return vxtest::run_process("./pilvastu", {"-cmf", cmf});
  }
  // The example's Command file with its output file named NAME.
  static std::string output_named(const std::string& name) {
    std::string c = pilvastu_inputs::command_file();
    const std::size_t at = c.find("output.har");
    return c.replace(at, 10, name);
  }
  // The bytes of every file the run reads, to compare after it.
  static std::map<std::string, std::string> inputs() {
    std::map<std::string, std::string> m;
    for (const char* f : {"basedata.har", "weights.txt", "pilvastu.cmf", "pilvastu.axs", "pilvastu.axt"})
      if (fs::exists(f)) m[f] = vxtest::read_file(f);
    return m;
  }
  // A run on inputs damaged by DAMAGE (after sound auxiliary files are put
  // back), with EXTRA added to the Command file; see its definition.
  std::string expect_damage(const std::function<void()>& damage, const std::string& extra,
                            const std::vector<std::string>& lines, bool limited = false);
  // The names in the directory that end in ".tmp" (temporary outputs).
  static std::vector<std::string> temporaries() {
    std::vector<std::string> t;
    for (const auto& f : fs::directory_iterator("."))
      if (f.path().extension() == ".tmp") t.push_back(f.path().filename().string());
    return t;
  }
};

// The records of a sequential binary file (4-byte length before and after
// each), to damage one and write the file back.
std::vector<std::string> records_of(const std::string& path) {
  const std::string b = vxtest::read_file(path);
  std::vector<std::string> r;
  for (std::size_t at = 0; at + 8 <= b.size();) {
    const auto n = static_cast<std::size_t>(vx::le_i32(b.data() + at));
    r.push_back(b.substr(at + 4, n));
    at += n + 8;
  }
  return r;
}
void write_records(const std::string& path, const std::vector<std::string>& r) {
  std::string b;
  for (const std::string& x : r) {
    char len[4];
    vx::put_le_i32(len, static_cast<int32_t>(x.size()));
    b.append(len, 4).append(x).append(len, 4);
  }
  std::ofstream(path, std::ios::binary) << b;
}
// extra.har with the header XTRA of six values: a 3 x 2 matrix ("2R"), or
// an array of seven dimensions ("RL", or with RE set "RE" without sets).
void write_extra(bool matrix, bool re = false) {
  int32_t u = 0, ok = 0;
  vx::ftext e(70);
  vxunit("new", u, e);
  opflpn(u, "extra.har", "new", "header", ok, e);
  const float v[] = {1, 2, 3, 4, 5, 6};
  if (matrix) {
    putrv(u, "XTRA", v, 6, 1, 3, 2, "Extra values", e);
  } else if (re) {
    ha::dims7 d = ha::seven({3, 2});
    put7re(u, "XTRA", v, d, ha::seven({}), d, 1, ha::setinfo{}, "Extra values", 0, e);
  } else {
    ha::dims7 d = ha::seven({3, 2});
    put7r(u, "XTRA", v, d, ha::seven({}), d, "Extra values", 0, e);
  }
  clseq(u, "keep", e);
  vxunit("end", u, e);
  ASSERT_EQ(vx::rtrim(e), "");
}

// The index of the header record of HEADER (its lead field).
std::size_t header_record(const std::vector<std::string>& r, const std::string& header) {
  for (std::size_t k = 0; k < r.size(); ++k)
    if (r[k].size() >= 4 && r[k].substr(0, 4) == vx::padded(header, 4)) return k;
  ADD_FAILURE() << "no header " << header;
  return 0;
}

// OUT holds LINES in their order.
void expect_in_order(const std::string& out, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    at = out.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << "\n" << out;
    if (at == std::string::npos) break;
  }
}

// A tmpfs of SIZE mounted on the new directory DIR while it lives (a user
// without the privilege gets none: mounted false, why the reason).
struct small_file_system {
  std::string at, why;
  bool mounted = false;
  small_file_system(const std::string& dir, const char* size) : at(fs::absolute(dir).string()) {
    fs::create_directory(at);
    mounted = mount("tmpfs", at.c_str(), "tmpfs", 0, size) == 0;
    if (!mounted) why = std::strerror(errno);
  }
  ~small_file_system() {
    if (mounted) umount2(at.c_str(), MNT_DETACH);
  }
  small_file_system(const small_file_system&) = delete;
  small_file_system& operator=(const small_file_system&) = delete;
};

// A copy of the program's Auxiliary Statement file beside the inputs, with
// the integer after the first record that is MARKER set to VALUE.
// The program's own Auxiliary Statement file beside it again.
void sound_statement_file() {
  fs::remove("pilvastu.axs");
  vxtest::place_program(std::string(VX_PILVASTU_PROGRAM) + ".axs", "pilvastu.axs");
}

void patch_statement_file(const std::string& marker, int32_t value, std::size_t at = 4, std::size_t after = 1) {
  fs::remove("pilvastu.axs");
  fs::copy_file(std::string(VX_PILVASTU_PROGRAM) + ".axs", "pilvastu.axs");
  auto r = records_of("pilvastu.axs");
  std::size_t k = 0;
  while (k + after < r.size() && r[k] != marker) ++k;
  ASSERT_LT(k + after, r.size());
  ASSERT_GE(r[k + after].size(), at + 4);
  vx::put_le_i32(r[k + after].data() + at, value);
  write_records("pilvastu.axs", r);
}

// The program's own Auxiliary Table file beside it again.
void sound_table_file() {
  fs::remove("pilvastu.axt");
  vxtest::place_program(std::string(VX_PILVASTU_PROGRAM) + ".axt", "pilvastu.axt");
}

// A copy of the program's Auxiliary Table file beside the inputs, with the
// integer at byte AT of the values record of HEADER (the record after its
// description) set to VALUE; AT counts from the record's lead field, and
// the values of an integer header start at byte 32.
void patch_table_file(const std::string& header, std::size_t at, int32_t value) {
  fs::remove("pilvastu.axt");
  fs::copy_file(std::string(VX_PILVASTU_PROGRAM) + ".axt", "pilvastu.axt");
  auto r = records_of("pilvastu.axt");
  const std::size_t k = header_record(r, header) + 2;
  ASSERT_LT(k, r.size());
  ASSERT_GE(r[k].size(), at + 4);
  vx::put_le_i32(r[k].data() + at, value);
  write_records("pilvastu.axt", r);
}

// Naming an output after a file the run reads or writes (the program itself
// too) is refused before anything is written: the same name, another path
// to it, a link to it.
// The run stops as on damaged input: status 1, the LINES in order, no
// internal-error box, every input as it was (extra.har too, when a row
// writes one) and no output.  With LIMITED the run is held to 512 MiB of
// address space.  The files the row made and the temporaries are removed.
// Returns what the run wrote.
std::string files_safe::expect_damage(const std::function<void()>& damage, const std::string& extra,
                                      const std::vector<std::string>& lines, bool limited) {
  write_inputs(3);
  sound_statement_file();
  sound_table_file();
  damage();
  write_cmf(extra);
  const auto before = inputs();
  const std::string extra_har = fs::exists("extra.har") ? vxtest::read_file("extra.har") : "";
  const vxtest::process_result r =
      limited ? vxtest::run_process("/usr/bin/prlimit", {"--as=536870912", "./pilvastu", "-cmf", "pilvastu.cmf"})
              : here();
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.out.find(internal_box), std::string::npos) << r.out;
  expect_in_order(r.out, lines);
  EXPECT_EQ(inputs(), before);
  if (!extra_har.empty()) {
    EXPECT_EQ(vxtest::read_file("extra.har"), extra_har);
  }
  EXPECT_FALSE(fs::exists("output.har"));
  EXPECT_FALSE(fs::exists("copies.har"));
  fs::remove("extra.har");
  for (const std::string& t : temporaries()) fs::remove(t);
  return r.out;
}

TEST_F(files_safe, NoOutputReplacesTheRunsOwnFiles) {
  fs::create_directory("sub");
  fs::create_symlink("basedata.har", "alias.har");
  const std::string cmf_path = fs::absolute("pilvastu.cmf").string();
  struct row {
    const char* what;
    std::string cmf;
    std::string says;  // why the run refuses
  };
  const auto ours = [](const std::string& which) { return "This is " + which + " of this run,"; };
  const std::string log_line = "log file = yes ;\n";
  const row rows[] = {
      {"output named as the Command file", output_named("pilvastu.cmf"), ours("the Command file")},
      {"output named through ./", output_named("./pilvastu.cmf"), ours("the Command file")},
      {"output by the Command file's full path", output_named(cmf_path), ours("the Command file")},
      {"output through a directory and back", output_named("sub/../pilvastu.cmf"), ours("the Command file")},
      // (Two data files: the comparison of their names finds it first.)
      {"output through a link to an input", output_named("alias.har"), "The same name has been given for files with"},
      {"output named as the log file", output_named("pilvastu.log"), ours("the log file")},
      {"output named as the Auxiliary Statement file", output_named("pilvastu.axs"),
       ours("the Auxiliary Statement file")},
      {"output named as the Auxiliary Table file", output_named("./pilvastu.axt"), ours("the Auxiliary Table file")},
      {"output named as the program", output_named("pilvastu"), ours("the program file")},
      {"output by the program's full path", output_named(fs::absolute("pilvastu").string()), ours("the program file")},
      {"log file named as the program", pilvastu_inputs::command_file() + "log file = ./pilvastu ;\n",
       ours("the program file")},
      {"Display file named as the program", pilvastu_inputs::command_file() + "display file = pilvastu ;\n",
       ours("the program file")},
      {"log file named as an input", pilvastu_inputs::command_file() + "log file = ./basedata.har ;\n",
       ours("the data file with logical name 'basedata'")},
      {"log file named as the Command file", pilvastu_inputs::command_file() + "log file = pilvastu.cmf ;\n",
       ours("the Command file")},
      {"Display file named as an input", pilvastu_inputs::command_file() + "display file = alias.har ;\n",
       ours("the data file with logical name 'basedata'")},
      {"Display file named as an auxiliary file", pilvastu_inputs::command_file() + "display file = pilvastu.axs ;\n",
       ours("the Auxiliary Statement file")},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    // Each run starts without the log and Display files of the last.
    fs::remove("pilvastu.log");
    fs::remove("pilvastu.dis");
    std::string cmf = c.cmf;
    // Only one log statement: the row's own, where it has one.
    if (cmf.find("log file = yes") != std::string::npos && cmf.rfind("log file =") != cmf.find("log file = yes"))
      cmf.erase(cmf.find(log_line), log_line.size());
    std::ofstream("pilvastu.cmf") << cmf;
    const auto before = inputs();
    const auto program = fs::last_write_time("pilvastu");
    const vxtest::process_result r = here();
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(internal_box), std::string::npos) << r.out;
    EXPECT_EQ(inputs(), before);
    EXPECT_EQ(fs::last_write_time("pilvastu"), program);
    EXPECT_EQ(fs::file_size("pilvastu"), fs::file_size(VX_PILVASTU_PROGRAM));
    EXPECT_TRUE(fs::is_symlink("alias.har"));
    EXPECT_FALSE(fs::exists("output.har"));
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
  }
}

// A directory, a pipe, a socket or a device that has an output's name stays
// as it was; a link of that name is replaced by the output, and the file it
// led to is left alone.
TEST_F(files_safe, OutputNameNeverRemovesWhatIsNotAFile) {
  fs::create_directory("adir");
  ASSERT_EQ(mkfifo("apipe", 0644), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, "asock", sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  // A character device can be made only with the privilege to make one.
  const bool device = mknod("adevice", S_IFCHR | 0666, makedev(1, 7)) == 0;
  std::vector<std::string> names = {"adir", "apipe", "asock"};
  if (device) names.push_back("adevice");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const fs::file_type kind = fs::symlink_status(name).type();
    std::ofstream("pilvastu.cmf") << output_named(name);
    const auto before = inputs();
    const vxtest::process_result r = here();
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("The name is that of a directory, a device, a pipe or a socket,"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(internal_box), std::string::npos) << r.out;
    EXPECT_EQ(fs::symlink_status(name).type(), kind);
    EXPECT_EQ(inputs(), before);
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
  }
  close(sock);
  if (!device) std::cout << "[ NOTE     ] no character device made (no privilege): that case was left out\n";

  std::ofstream("target.dat") << "the file the link leads to";
  fs::create_symlink("target.dat", "link.har");
  std::ofstream("pilvastu.cmf") << output_named("link.har");
  const vxtest::process_result r = here();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(fs::is_symlink("link.har"));
  EXPECT_NE(vxtest::header_names("link.har").size(), 0u);
  EXPECT_EQ(vxtest::read_file("target.dat"), "the file the link leads to");
}

// A run that fails leaves an earlier output of the same name as it was (the
// Display file of an earlier run too), removes its temporary files and says
// which outputs it did not write.  A new file that the run keeps after its
// error (retained, possibly incomplete) is kept only when it holds some of
// the run's data, under the one name "NAME.incomplete", which the terminal
// gives and which the next failure replaces; one that holds only its
// heading is removed.  A run that ends normally replaces the earlier
// outputs.
TEST_F(files_safe, FailedRunKeepsEarlierOutputs) {
  write_cmf("");
  ASSERT_EQ(here().status, 0);
  const std::string display = vxtest::read_file("pilvastu.dis");
  std::ofstream("output.har") << "an earlier output";
  std::ofstream("summary.txt") << "an earlier summary";
  // The first region's weight is not a number: the run fails after it has
  // written part of output.har and shown some arrays, at the read of
  // weights.txt.
  std::string w = vxtest::read_file("weights.txt");
  w.replace(w.find("4.0000000"), 9, "four     ");
  std::ofstream("weights.txt") << w;
  const auto before = inputs();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("failure " + std::to_string(round));
    const vxtest::process_result r = here();
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Writing 'NATIONAL'"), std::string::npos) << r.out;
    EXPECT_EQ(vxtest::read_file("output.har"), "an earlier output");
    EXPECT_EQ(vxtest::read_file("summary.txt"), "an earlier summary");
    EXPECT_EQ(vxtest::read_file("pilvastu.dis"), display);
    EXPECT_EQ(inputs(), before);
    const std::string log = vxtest::read_file("pilvastu.log");
    for (const char* f : {"output.har", "summary.txt", "pilvastu.dis"})
      EXPECT_NE(log.find(std::string("(%%Information. Because of the error, not written: new file '") + f + "'.)"),
                std::string::npos)
          << f << "\n"
          << log;
    // summary.txt had been made and not yet written: removed.  The Display
    // file had shown arrays: kept, as the terminal says (the name goes on a
    // line of its own when the line would be long).
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists("summary.txt.incomplete"));
    ASSERT_TRUE(fs::exists("pilvastu.dis.incomplete"));
    const std::string kept = vxtest::read_file("pilvastu.dis.incomplete");
    EXPECT_NE(kept.find("Display of (all of) 'INP01(CGDS,REG)'."), std::string::npos) << kept;
    const std::size_t retained = r.out.find("(%%Information. Retained (possibly incomplete) file");
    ASSERT_NE(retained, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("'pilvastu.dis.incomplete'.)", retained), std::string::npos) << r.out;
    // The Display file is named when it is opened, not as one written.
    const std::size_t named = r.out.find("(Display file is 'pilvastu.dis'.)");
    EXPECT_NE(named, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("(Display file is 'pilvastu.dis'.)", named + 1), std::string::npos) << r.out;
    std::size_t incomplete = 0;
    for (const auto& f : fs::directory_iterator("."))
      if (f.path().extension() == ".incomplete") ++incomplete;
    EXPECT_EQ(incomplete, 1u);
  }

  write_inputs(3);
  const vxtest::process_result r = here();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("(Existing file 'output.har' has been deleted.)"), std::string::npos) << r.out;
  EXPECT_NE(vxtest::header_names("output.har").size(), 0u);
  EXPECT_NE(vxtest::read_file("summary.txt"), "an earlier summary");
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// A disk that fills while an output is written: the run says so where it
// happens, naming the file and the reason, writes nothing more to it, ends
// with status 1 and leaves nothing on the full disk.  Run on a small file
// system of its own, a tmpfs, which only a user with the privilege can
// mount (elsewhere the test says so and is skipped).
TEST_F(files_safe, AFullDiskIsReportedWhereItHappens) {
  const small_file_system full("full", "size=8k");
  if (!full.mounted) GTEST_SKIP() << "no small file system could be mounted here: " << full.why;
  std::ofstream("pilvastu.cmf") << output_named("full/output.har");
  const auto before = inputs();
  const vxtest::process_result r = here();
  EXPECT_EQ(r.status, 1) << r.out;
  const std::size_t failed = r.out.find("ERROR during write to unit number");
  ASSERT_NE(failed, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("File is: full/output.har", failed), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("No space left on device", failed), std::string::npos) << r.out;
  // Nothing is said to be written after the write that failed.
  EXPECT_EQ(r.out.find("(Written real array", failed), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(internal_box), std::string::npos) << r.out;
  // No file of the output's name; a file that the run keeps after its
  // error is under its temporary name, which the run gives.
  EXPECT_FALSE(fs::exists("full/output.har"));
  for (const auto& f : fs::directory_iterator("full")) {
    const std::string kept = "full/" + f.path().filename().string();
    const std::size_t retained = r.out.find("Retained (possibly incomplete) file");
    EXPECT_NE(retained, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("'" + kept + "'.)", retained), std::string::npos) << kept;
  }
  EXPECT_EQ(inputs(), before);
}

// A disk that is full, or fills, while the outputs, the log and the Display
// file are written: whatever room is left, the closing line and the status
// agree, a run that says it completed has written everything whole, a log
// that could not be written in full is said so on the terminal, a file that
// could not be made is explained by the system's reason, and no temporary
// file is left.  On a small file system of its own (a tmpfs of 2 MB, which
// only a user with the privilege can mount; elsewhere the test is skipped).
TEST_F(files_safe, AFullDiskIsNeverReportedAsSuccess) {
  const small_file_system full("full", "size=2m");
  if (!full.mounted) GTEST_SKIP() << "no small file system could be mounted here: " << full.why;
  std::string cmf = output_named("full/output.har");
  cmf.replace(cmf.find("summary.txt"), 11, "full/summary.txt");
  cmf.replace(cmf.find("log file = yes ;"), 16, "log file = full/run.log ;");
  std::ofstream("pilvastu.cmf") << cmf << "display file = full/run.dis ;\n";
  const auto before = inputs();
  int ended_well = 0, failed = 0;
  for (const int64_t left : {0, 4, 8, 12, 16, 24, 32, 40, 48, 56, 64, 72, 80, 96, 128, 256}) {
    SCOPED_TRACE(std::to_string(left) + " KB left");
    for (const auto& f : fs::directory_iterator("full")) fs::remove(f.path());
    struct statvfs sv;
    ASSERT_EQ(statvfs("full", &sv), 0);
    const int64_t room = static_cast<int64_t>(sv.f_bavail) * static_cast<int64_t>(sv.f_frsize);
    {
      std::ofstream fill("full/fill", std::ios::binary);
      const std::string block(1024, 'x');
      for (int64_t k = 0; k < room / 1024 - left; ++k) fill.write(block.data(), 1024);
    }
    const vxtest::process_result r = here();
    EXPECT_EQ(r.out.find(internal_box), std::string::npos) << r.out;
    const bool completed = r.out.find("(The program has completed without error.)") != std::string::npos;
    const bool terminated = r.out.find("(The program terminated with an error.)") != std::string::npos;
    EXPECT_NE(completed, terminated) << r.out;
    EXPECT_EQ(r.status, completed ? 0 : 1) << r.out;
    const std::string log = fs::exists("full/run.log") ? vxtest::read_file("full/run.log") : "";
    const bool log_whole = log.find(" This run ended ") != std::string::npos;
    if (completed) {
      ++ended_well;
      EXPECT_TRUE(log_whole) << log;
      EXPECT_NE(vxtest::header_names("full/output.har").size(), 0u);
      EXPECT_TRUE(fs::exists("full/summary.txt"));
      EXPECT_TRUE(fs::exists("full/run.dis"));
    } else {
      ++failed;
      if (fs::exists("full/run.log") && !log_whole) {
        EXPECT_NE(r.out.find("(Output could not all be written to log file 'full/run.log'.)"), std::string::npos)
            << r.out;
        EXPECT_EQ(log.empty(), r.out.find("(The log is empty:") != std::string::npos) << r.out;
      }
    }
    for (std::size_t at = r.out.find("UNABLE TO CREATE NEW FILE"); at != std::string::npos;
         at = r.out.find("UNABLE TO CREATE NEW FILE", at + 1)) {
      EXPECT_NE(r.out.find("No space left on device", at), std::string::npos) << r.out.substr(at);
    }
    for (const auto& f : fs::directory_iterator("full")) {
      EXPECT_NE(f.path().extension(), ".tmp") << f.path();
    }
    EXPECT_EQ(inputs(), before);
  }
  EXPECT_GT(ended_well, 0);
  EXPECT_GT(failed, 0);
}

// A disk with room for the outputs and none for the log: the outputs take
// it all before the log is written out at the end, which then gets none of
// its lines.  The terminal says that the log is empty, besides that it was
// not written in full.  (The room is what the outputs of a run with enough
// of it took; on a small file system of its own, as above.)
TEST_F(files_safe, ALogThatGotNothingIsSaidToBeEmpty) {
  const small_file_system full("full", "size=2m");
  if (!full.mounted) GTEST_SKIP() << "no small file system could be mounted here: " << full.why;
  std::string cmf = output_named("full/output.har");
  cmf.replace(cmf.find("summary.txt"), 11, "full/summary.txt");
  cmf.replace(cmf.find("log file = yes ;"), 16, "log file = full/run.log ;");
  std::ofstream("pilvastu.cmf") << cmf << "display file = full/run.dis ;\n";
  ASSERT_EQ(here().status, 0);
  int64_t outputs = 0;
  for (const char* f : {"full/output.har", "full/summary.txt", "full/run.dis"}) {
    struct stat sb;
    ASSERT_EQ(stat(f, &sb), 0) << f;
    outputs += static_cast<int64_t>(sb.st_blocks) * 512;
  }
  for (const auto& f : fs::directory_iterator("full")) fs::remove(f.path());
  struct statvfs sv;
  ASSERT_EQ(statvfs("full", &sv), 0);
  const int64_t room = static_cast<int64_t>(sv.f_bavail) * static_cast<int64_t>(sv.f_frsize);
  std::ofstream("full/fill", std::ios::binary) << std::string(static_cast<std::size_t>(room - outputs), 'x');
  const auto before = inputs();
  const vxtest::process_result r = here();
  EXPECT_EQ(r.status, 1) << r.out;
  ASSERT_TRUE(fs::exists("full/run.log")) << r.out;
  ASSERT_EQ(fs::file_size("full/run.log"), 0u) << "the log got some room: " << r.out;
  EXPECT_NE(r.out.find("(Output could not all be written to log file 'full/run.log'.)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(The log is empty: nothing could be written to log file 'full/run.log'.)"), std::string::npos)
      << r.out;
  EXPECT_EQ(inputs(), before);
}

// A damaged Header Array input ends the run as the user's error, with the
// file and the header named where the damage is found.
TEST_F(files_safe, DamagedInputsAreTheUsersError) {
  struct row {
    const char* what;
    std::function<void()> damage;
    std::string extra;  // Command-file lines
    std::vector<std::string> lines;
  };
  // The first block of the values of header I001 (INP01) starts one place late.
  const auto late_block = [] {
    auto r = records_of("basedata.har");
    std::size_t k = header_record(r, "I001");
    while (k < r.size() && !(r[k].size() == 40 && vx::le_i32(r[k].data() + 8) == 7)) ++k;
    ASSERT_LT(k + 1, r.size());
    vx::put_le_i32(r[k + 1].data() + 8, 2);
    write_records("basedata.har", r);
  };
  // Extents of header I001 (INP01) in its description (the record after the
  // header record: lead field, type, storage, long name, the number of
  // dimensions at byte 80 and the extents from byte 84).
  const auto extents_of = [](const char* header, std::vector<int32_t> extents) {
    return [header, extents] {
      auto r = records_of("basedata.har");
      const std::size_t k = header_record(r, header) + 1;
      ASSERT_EQ(vx::le_i32(r[k].data() + 80), 7);
      for (std::size_t j = 0; j < extents.size(); ++j) vx::put_le_i32(r[k].data() + 84 + 4 * j, extents[j]);
      write_records("basedata.har", r);
    };
  };
  // The records left in the values record of I001 set to the most negative
  // integer.
  const auto values_left = [] {
    auto r = records_of("basedata.har");
    std::size_t k = header_record(r, "I001");
    while (k < r.size() && !(r[k].size() == 40 && vx::le_i32(r[k].data() + 8) == 7)) ++k;
    ASSERT_LT(k + 2, r.size());
    ASSERT_EQ(vx::le_i32(r[k + 2].data() + 4), 1);
    vx::put_le_i32(r[k + 2].data() + 4, INT32_MIN);
    write_records("basedata.har", r);
  };
  // A header that the program does not read, with its first extent damaged
  // in its description (the description record: lead field, type, storage,
  // long name, the number of dimensions and the extents), copied by an
  // extra statement.
  const auto huge_extent = [] {
    write_extra(false);
    auto r = records_of("extra.har");
    const std::size_t k = header_record(r, "XTRA") + 1;
    ASSERT_EQ(r[k].substr(4, 2), "RL");
    ASSERT_EQ(vx::le_i32(r[k].data() + 80), 7);
    vx::put_le_i32(r[k].data() + 84, 67108865);
    write_records("extra.har", r);
  };
  // A 2R matrix whose block leaves its last row without values.
  const auto gap = [] {
    write_extra(true);
    auto r = records_of("extra.har");
    std::size_t k = header_record(r, "XTRA") + 2;
    // The block record: lead, records left, rows, columns, first and last
    // row, first and last column, values.
    ASSERT_EQ(vx::le_i32(r[k].data() + 8), 3);
    vx::put_le_i32(r[k].data() + 20, 2);
    write_records("extra.har", r);
  };
  // The Auxiliary Statement file (a copy of its own) with the number of the
  // first set that it carries out far beyond the model's sets.
  const auto bad_set_number = [] { patch_statement_file("    st", 9999); };
  // An "RE" header without sets whose set record says that its sets cover
  // its dimensions (the flag after the lead field and the count of names).
  const auto re_flag = [] {
    write_extra(false, true);
    auto r = records_of("extra.har");
    const std::size_t k = header_record(r, "XTRA") + 1;
    ASSERT_EQ(r[k].substr(4, 2), "RE");
    ASSERT_EQ(vx::le_i32(r[k + 1].data() + 8), 0);
    vx::put_le_i32(r[k + 1].data() + 8, 1);
    write_records("extra.har", r);
  };
  // The second program flag of the statement file's prelude set.
  const auto program_flag = [] { patch_statement_file("BPNF", 1000000, 8); };
  // The text layout of a write in its main record (record K, "row")
  // overwritten.
  const auto layout = [](std::size_t k, int32_t value) {
    return [k, value] {
      fs::remove("pilvastu.axs");
      fs::copy_file(std::string(VX_PILVASTU_PROGRAM) + ".axs", "pilvastu.axs");
      auto r = records_of("pilvastu.axs");
      ASSERT_GT(r.size(), k);
      ASSERT_EQ(r[k].substr(63, 4), "row,");
      vx::put_le_i32(r[k].data() + 64, value);
      write_records("pilvastu.axs", r);
    };
  };
  const std::string copy =
      "xfile extra \"extra.har\" ;\nxfile (new) copies \"copies.har\" ;\n"
      "xtransfer \"XTRA\" from file extra to file copies ;\n";
  const row rows[] = {
      {"a block of values out of place",
       late_block,
       "",
       {"%% File 'basedata.har' is damaged", "(found in header 'I001').", "(E-Start pos problem)"}},
      {"a negative extent in a header's description",
       extents_of("I001", {1, 3, -1, 3}),
       "",
       {"%% File 'basedata.har' is damaged", "(found in header 'I001').", "(E-Extents out of range)"}},
      {"extents of -65535 and 65535",
       extents_of("I001", {-65535, 65535}),
       "",
       {"%% File 'basedata.har' is damaged", "(found in header 'I001').", "(E-Extents out of range)"}},
      {"the most negative integer as an extent",
       extents_of("I002", {INT32_MIN}),
       "",
       {"%% File 'basedata.har' is damaged", "(found in header 'I002').", "(E-Extents out of range)"}},
      {"records left of the most negative integer",
       values_left,
       "",
       {"NREC=-2147483648, KREC=2", "%% File 'basedata.har' is damaged", "(found in header 'I001').",
        "(E-NREC not as expected)"}},
      {"an extent damaged in a header's description",
       huge_extent,
       copy,
       {"%% File 'extra.har' is damaged", "(found in header 'XTRA').", "(E--END OF FILE DURING READ)"}},
      {"a gap between the blocks of a matrix",
       gap,
       copy,
       {"The blocks give values to 4 of the 6 positions of the array.", "%% File 'extra.har' is damaged",
        "(found in header 'XTRA').", "(E-Blocks of the array overlap, leave a gap or are out of order)"}},
      {"a set number out of range in the Auxiliary Statement file",
       bad_set_number,
       "",
       {"pilvastu.axs' is damaged", "(found in the statement records).", "(E-Unexpected N1)"}},
      {"an RE header without sets whose dimension flag is set",
       re_flag,
       "xfile extra \"extra.har\" ;\nxfile (new) copies \"copies.har\" ;\n"
       "xtransfer unread from file extra to file copies ;\n",
       {"%% File 'extra.har' is damaged", "(found in header 'XTRA').", "(E-ACDIM,ARDIM problem)"}},
      {"a program flag that no sound statement file holds",
       program_flag,
       "",
       {"pilvastu.axs' is damaged", "(found in the prelude).", "(E-Program flag inconsistency)"}},
      {"a write's text layout of 10^8",
       layout(273, 100000000),
       "",
       {"pilvastu.axs' is damaged", "(found in the statement records).", "(E-Unexpected TXOO)"}},
      {"a write's text layout of the largest integer",
       layout(273, INT32_MAX),
       "",
       {"pilvastu.axs' is damaged", "(found in the statement records).", "(E-Unexpected TXOO)"}},
      {"another write's text layout of 10^8",
       layout(276, 100000000),
       "",
       {"pilvastu.axs' is damaged", "(found in the statement records).", "(E-Unexpected TXOO)"}},
      {"the small set of the first subset record one set further",
       [] {
         fs::remove("pilvastu.axs");
         fs::copy_file(std::string(VX_PILVASTU_PROGRAM) + ".axs", "pilvastu.axs");
         auto r = records_of("pilvastu.axs");
         // The record after the first tag "ss": lead, subset, small set, big set.
         std::size_t k = 0;
         while (k + 1 < r.size() && r[k] != "    ss") ++k;
         ASSERT_LT(k + 1, r.size());
         ASSERT_EQ(vx::le_i32(r[k + 1].data() + 8), 2);
         vx::put_le_i32(r[k + 1].data() + 8, 3);
         write_records("pilvastu.axs", r);
       },
       "",
       {"Subset 1: LITSN is '3' in its record but '2' in its table:", "header 'SSLS' of file", "pilvastu.axt'",
        "pilvastu.axs' disagree: one of them is damaged.", "(E-Unexpected LITSN)"}},
      // The Auxiliary Table file's tables, checked where the run uses them.
      {"the first formula without coefficient entries",
       [] { patch_table_file("NCSR", 32 + 4 * 101, 0); },
       "",
       {"pilvastu.axt' is damaged", "(found in headers 'NCSR' and 'CSRI').", "(E-Unexpected CSNO here)"}},
      {"a coefficient entry of a formula of the most negative integer",
       [] { patch_table_file("CSRI", 160, INT32_MIN); },
       "",
       {"pilvastu.axt' is damaged", "(found in headers 'NCSR' and 'CSRI').",
        "(E-Expect CSRIG positive except on PostSimPass3 or 2)"}},
      {"the value kind of the first write damaged",
       [] { patch_table_file("WRVL", 20, INT32_MIN); },
       "",
       {"pilvastu.axt' is damaged", "(found in header 'WRVL').", "(E-Expect WRVLTP to be c or v)"}},
      {"a coefficient's argument list shifted onto a set not yet sized",
       [] { patch_table_file("CNIN", 40, 0); },
       "",
       {"Coefficient INP17 has an argument set (set 6) without a size yet:", "header 'CSTN' of file", "pilvastu.axt'",
        "pilvastu.axs' disagree: one of them is damaged.", "(E-Set size should not be negative)"}},
      {"a coefficient's argument set that a write's set is no subset of",
       [] { patch_table_file("CSTN", 260, 1); },
       "",
       {"Statement 168: ARGSET is '16' in its records but '1' in its table:", "header 'CSTN' of file", "pilvastu.axt'",
        "pilvastu.axs' disagree: one of them is damaged.", "(E-Unexpected ARGSET)"}},
      {"a set's elements placed beyond the element table",
       [] { patch_table_file("ELAD", 44, 100000000); },
       "",
       {"pilvastu.axt' is damaged", "(found in header 'ELAD').", "(E-Bad index in AXT header ELAD)"}},
      {"a coefficient statement turned into a display",
       [] {
         patch_table_file("IGTP", 36, 0);
         auto r = records_of("pilvastu.axt");
         const std::size_t k = header_record(r, "IGTP") + 2;
         r[k].replace(36, 4, "dsds");
         write_records("pilvastu.axt", r);
         // The prelude counts the two displays more.
         patch_statement_file("BPNF", 12, 8, 3);
       },
       "",
       {"Two unequal integers should have been equal.", "pilvastu.axt' is damaged",
        "(found in headers 'IGTP' and 'NCSR').", "(E--TYPE: 1  POSITION: 110)"}},
      {"a set's postsim flag of the most negative integer",
       [] { patch_table_file("STPS", 16, INT32_MIN); },
       "",
       {"STPOSTSIM(1)=", "pilvastu.axt' is damaged", "(found in header 'STPS').",
        "(E-Bad ST/SSPOSTSIM - see earlier messages)"}},
      {"a coefficient's argument count that the program's store does not hold",
       [] { patch_table_file("CNIN", 184, 0); },
       "",
       {"Statement 201: NIND is '2' in its records but '0' in its table:", "header 'CNIN' of file", "pilvastu.axt'",
        "pilvastu.axs' disagree: one of them is damaged.", "(E-Unexpected NIND)"}},
      {"a coefficient's argument set larger than the program's store holds",
       [] { patch_table_file("CSTN", 36, 2); },
       "",
       {"Statement 58: ARGSET is '1' in its records but '2' in its table:", "header 'CSTN' of file", "pilvastu.axt'",
        "pilvastu.axs' disagree: one of them is damaged.", "(E-Unexpected ARGSET)"}},
      {"a file's kind of the most negative integer",
       [] { patch_table_file("FLTP", 16, INT32_MIN); },
       "",
       {"pilvastu.axt' is damaged", "(found in header 'FLTP').", "(E-Unexpected FLTYP)"}},
      {"a set's size bound of the largest integer",
       [] { patch_table_file("SZUB", 48, INT32_MAX); },
       "",
       {"%% The sizes of the fixed sets in header SZUB of the AXT file add up to", "pilvastu.axt' is damaged",
        "(found in header 'SZUB').", "(E-UNEXPECTED NUMBER OF STRINGS)"}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    expect_damage(c.damage, c.extra, c.lines);
  }
}

// A field of a statement record whose value no sound Auxiliary Statement
// file holds (a letter outside its set, a logical set that the model has no
// use for), or that disagrees with what the Auxiliary Table file says of
// the statement (its kind, object, file, header, sets), stops the run as
// damage, where without the check the statement was skipped or changed and
// the run ended without error: status 1, the file (or both files) named,
// and no output written.
TEST_F(files_safe, DamagedStatementFieldsAreDamage) {
  struct row {
    std::string what;
    std::function<void()> damage;
    std::vector<std::string> lines;
  };
  // Where a field lies in a group: in its tag record, at a byte of its main
  // record, or at a byte from the main record's object name CVNAME (the
  // file number 26 bytes before it, the form 18, the header 17, the value
  // type 5; UPDMOD 15 bytes after it, PRELRD 19, TXOO 20, CSIUFM 28, IFHEX
  // 114).
  enum class in { tag, main, name };
  // The group whose tag is TAG and whose object is NAME with BYTES put
  // into the field at AT.
  const auto group = [](const std::string& tag, const std::string& name, in where, long at, const std::string& bytes) {
    return [=] {
      fs::remove("pilvastu.axs");
      fs::copy_file(std::string(VX_PILVASTU_PROGRAM) + ".axs", "pilvastu.axs");
      auto r = records_of("pilvastu.axs");
      const std::string cvname = vx::padded(name, 15);
      std::size_t k = 1;
      while (k < r.size() && !(r[k - 1].substr(4, 2) == tag && r[k].find(cvname) != std::string::npos)) ++k;
      ASSERT_LT(k, r.size()) << tag << " " << name;
      const long base = where == in::name ? static_cast<long>(r[k].find(cvname)) : 0;
      std::string& rec = where == in::tag ? r[k - 1] : r[k];
      ASSERT_GE(base + at, 4);
      ASSERT_LE(static_cast<std::size_t>(base + at) + bytes.size(), rec.size());
      rec.replace(static_cast<std::size_t>(base + at), bytes.size(), bytes);
      write_records("pilvastu.axs", r);
    };
  };
  const auto i4 = [](int32_t v) {
    std::string b(4, '\0');
    vx::put_le_i32(b.data(), v);
    return b;
  };
  const auto damaged = [](const std::string& message) {
    return std::vector<std::string>{"pilvastu.axs' is damaged", "(found in the statement records).", message};
  };
  // The statement file and the table file disagree over HEADER.
  const auto disagree = [](const std::string& says, const std::string& header, const std::string& message) {
    return std::vector<std::string>{says, "header '" + header + "' of file", "pilvastu.axt'",
                                    "pilvastu.axs' disagree: one of them is damaged.", message};
  };
  std::vector<row> rows = {
      // Letters and logicals outside their sets.
      {"the preliminary-pass flag of a READ 'q'", group("rd", "INP01", in::name, 19, "q"),
       damaged("(E-Unexpected PRELRD)")},
      {"the preliminary-pass flag of a READ 'Y'", group("rd", "INP01", in::name, 19, "Y"),
       damaged("(E-Unexpected PRELRD)")},
      {"the preliminary-pass flag of a READ '0'", group("rd", "INP01", in::name, 19, "0"),
       damaged("(E-Unexpected PRELRD)")},
      {"the update-formula flag of a READ", group("rd", "INP02", in::name, 28, "q"), damaged("(E-Unexpected CSIUFM)")},
      {"the if-header-exists flag of a READ", group("rd", "INP03", in::name, 114, "q"),
       damaged("(E-Unexpected IFHEX)")},
      {"the text layout of a READ", group("rd", "INP04", in::name, 20, "rox"), damaged("(E-Unexpected TXOO)")},
      {"the value type of a DISPLAY", group("ds", "INP17", in::name, -5, "q"), damaged("(E-Unexpected CSTP)")},
      {"the preliminary-pass flag of a WRITE", group("wr", "TRADECHK", in::name, 19, "q"),
       damaged("(E-Unexpected PRELRD)")},
      {"a WRITE in update mode in a model without UPDATE statements", group("wr", "TRADECHK", in::name, 15, i4(1)),
       damaged("(E-Unexpected UPDMOD)")},
      {"a DISPLAY's update-mode word of -1", group("ds", "VOM", in::name, 15, i4(-1)),
       damaged("(E-Unexpected UPDMOD)")},
      {"a DISPLAY's form letter", group("ds", "VOM", in::name, -18, "q"), damaged("(E-Unexpected FLFORM)")},
      // Fields that disagree with the tables of their statement.
      {"a READ's statement number one more", group("rd", "INP02", in::tag, 6, i4(60)),
       disagree("Statement 60: CSNO is '2' in its records but '3' in its table", "CSRI", "(E-Unexpected CSNO)")},
      {"a READ's kind of statement", group("rd", "INP02", in::tag, 4, "ds"),
       disagree("Statement 59: ACTP is 'ds' in its records but 'rd' in its table", "IGTP", "(E-Unexpected ACTP)")},
      {"a READ's file form turned to text", group("rd", "INP05", in::name, -18, "t"),
       disagree("FLFORM is 't' in its records but 'h' in its table", "FLFM", "(E-Unexpected FLFORM)")},
      {"a READ's header", group("rd", "INP06", in::name, -17, "I007"),
       disagree("HEADER is 'I007' in its records but 'I006' in its table", "RDHD", "(E-Unexpected HEADER)")},
      {"a READ's coefficient", group("rd", "INP03", in::main, 5, i4(4)),
       disagree("CSNO is '4' in its records but '3' in its table", "CSRI", "(E-Unexpected CSNO)")},
      {"a WRITE to another file", group("wr", "VFA", in::name, -26, i4(1)),
       disagree("FLNO is '1' in its records but '3' in its table", "WRFN", "(E-Unexpected FLNO)")},
      {"a WRITE under another header", group("wr", "VOA", in::name, -17, "VOB "),
       disagree("HEADER is 'VOB ' in its records but 'VOA ' in its table", "WRHD", "(E-Unexpected HEADER)")},
      {"a WRITE's first set one further", group("wr", "TRADECHK", in::main, 13, i4(3)),
       disagree("ARGSET is '3' in its records but '2' in its table", "CSTN", "(E-Unexpected ARGSET)")},
      {"a DISPLAY of another coefficient", group("ds", "INP02", in::main, 5, i4(1)),
       disagree("CSNO is '1' in its records but '2' in its table", "CSRI", "(E-Unexpected CSNO)")},
      {"a DISPLAY's object name", group("ds", "INP17", in::name, 0, "INQ17"),
       disagree("CVNAME is 'INQ17' in its records but 'INP17' in its table", "CSNM", "(E-Unexpected CVNAME)")},
  };
  // Subset records, the prelude's counts of the statements, and Table
  // files that do not go with the statement file.
  // The first subset's tag "qs", or (TAG false) its postsim letter "q"
  // (the last byte of its record).
  static const auto subset_tag_or_letter = [](bool tag) {
    fs::remove("pilvastu.axs");
    fs::copy_file(std::string(VX_PILVASTU_PROGRAM) + ".axs", "pilvastu.axs");
    auto r = records_of("pilvastu.axs");
    std::size_t k = 0;
    while (k + 1 < r.size() && r[k] != "    ss") ++k;
    ASSERT_LT(k + 1, r.size());
    if (tag)
      r[k] = "    qs";
    else
      r[k + 1].back() = 'q';
    write_records("pilvastu.axs", r);
  };
  const std::vector<row> more = {
      {"a subset's tag", [] { subset_tag_or_letter(true); }, damaged("(E-Expected SS)")},
      {"a subset's small set one further", [] { patch_statement_file("    ss", 3, 8); },
       disagree("Subset 1: LITSN is '3' in its record but '2' in its table", "SSLS", "(E-Unexpected LITSN)")},
      {"a subset's small set that its map has no room for", [] { patch_statement_file("    ss", 2, 8, 3); },
       disagree("Subset 2: LITSN is '2' in its record but '4' in its table", "SSLS", "(E-Unexpected LITSN)")},
      {"a subset's postsim letter", [] { subset_tag_or_letter(false); }, damaged("(E-Unexpected SSPOSTSIM)")},
      {"no displays in the prelude",
       [] { patch_statement_file("BPNF", 0, 8, 3); },
       {"%% The count NDISPLAYS in the prelude of the AXS file is",
        "0, but header 'IGTP' of the AXT file lists 10 displays.", "Header 'IGTP' of file", "pilvastu.axt'",
        "and the prelude of file", "pilvastu.axs' disagree: one of them is damaged,",
        "(E-Incompatible Auxiliary files)"}},
      {"the Table file of another program",
       [] {
         fs::remove("pilvastu.axt");
         fs::copy_file(VX_TUNDERAL_TABLE_FILE, "pilvastu.axt");
       },
       {"%% The count NUMIG in the prelude of the AXS file is", "Header 'IGTP' of file", "pilvastu.axt'",
        "and the prelude of file", "pilvastu.axs' disagree: one of them is damaged,",
        "or they are not the two files of one program.", "(E-Incompatible Auxiliary files)"}},
      {"the sizes of two fixed sets changed with their sum kept",
       [] {
         patch_table_file("SZUB", 36, 3);
         auto r = records_of("pilvastu.axt");
         const std::size_t k = header_record(r, "SZUB") + 2;
         vx::put_le_i32(r[k].data() + 40, 2);
         write_records("pilvastu.axt", r);
       },
       {"%% Auxiliary Table file header ELAD: entry 3 is", "but the sizes of the fixed sets in header SZUB place it at",
        "pilvastu.axt' is damaged", "(found in headers 'SZUB' and 'ELAD').", "(E-Bad index in AXT header ELAD)"}},
  };
  // Letters of a text header of the Table file: its values record (two
  // records after the header record) holds the strings from byte 16.
  const auto table_text = [](const std::string& header, std::size_t at, const std::string& text) {
    return [=] {
      fs::remove("pilvastu.axt");
      fs::copy_file(std::string(VX_PILVASTU_PROGRAM) + ".axt", "pilvastu.axt");
      auto r = records_of("pilvastu.axt");
      const std::size_t k = header_record(r, header) + 2;
      ASSERT_LE(16 + at + text.size(), r[k].size());
      r[k].replace(16 + at, text.size(), text);
      write_records("pilvastu.axt", r);
    };
  };
  const std::vector<row> table = {
      {"a statement's postsim letter",
       table_text("IGPS", 57, "q"),
       {"pilvastu.axt' is damaged", "(found in header 'IGPS').", "(E-Unexpected IGPOSTSIM)"}},
      {"a read's initial-values letter",
       table_text("RDIN", 0, "Y"),
       {"pilvastu.axt' is damaged", "(found in header 'RDIN').", "(E-Unexpected RDINIT)"}},
      // Statement 104, a formula.
      {"a formula's kind of statement",
       table_text("IGTP", 2 * 103, "qm"),
       {"%% The count NUMFM in the prelude of the AXS file is",
        "54, but header 'IGTP' of the AXT file lists 53 formulas.", "Header 'IGTP' of file", "pilvastu.axt'",
        "(E-Incompatible Auxiliary files)"}},
  };
  rows.insert(rows.end(), more.begin(), more.end());
  rows.insert(rows.end(), table.begin(), table.end());
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    for (const char* f : {"summary.txt", "pilvastu.dis"}) fs::remove(f);
    expect_damage(c.damage, "", c.lines);
    EXPECT_FALSE(fs::exists("summary.txt"));
    EXPECT_FALSE(fs::exists("pilvastu.dis"));
  }
}

// A count read from a file that the file cannot hold, or that disagrees
// with what the files hold, is damage of that file, found before memory is
// taken for it: the runs are held to 512 MiB of address space (without the
// check each would take far more, or fail for want of memory naming no
// file).  Under AddressSanitizer, whose shadow memory needs more room than
// that, they run without the limit.
TEST_F(files_safe, CountsTheFileCannotHoldAreDamage) {
  struct row {
    std::string what;
    std::function<void()> damage;
    std::vector<std::string> lines;
    std::string extra = "";  // Command-file lines
  };
  // The number of strings in the description of the set header REG (the
  // record after the header record: lead field, type, storage, long name,
  // the number of dimensions at byte 80, the extents from byte 84).
  const auto strings_of_reg = [](int32_t n) {
    return [n] {
      auto r = records_of("basedata.har");
      const std::size_t k = header_record(r, "REG") + 1;
      ASSERT_EQ(r[k].substr(4, 6), "1CFULL");
      vx::put_le_i32(r[k].data() + 84, n);
      write_records("basedata.har", r);
    };
  };
  std::vector<row> rows;
  for (const int32_t n : {0x60000000, 0x77ff3dfa, 0x7ffffff0})
    rows.push_back({"REG of " + std::to_string(n) + " strings",
                    strings_of_reg(n),
                    {"%% File 'basedata.har' is damaged", "(found in header 'REG').", "(E--END OF FILE DURING READ)"}});
  // The counts of the statement file's prelude that size the tables: the
  // record after the marker that holds each and its byte there.
  const struct {
    const char* count;
    const char* marker;
    std::size_t after, at;
    const char* header;  // of the table the count sizes
  } counts[] = {{"NUMIG", "BENF", 2, 4, "IGTP"},  {"DCSRIGM", "BENF", 2, 8, "CSRI"}, {"DCSMVC", "BENF", 2, 12, "CSMV"},
                {"NUMIN", "BENF", 3, 4, "INNM"},  {"NUMFM", "BENF", 4, 4, "FMHR"},   {"NUMCS", "BPNF", 2, 4, "CSNM"},
                {"NUMFL", "BPNF", 2, 16, "FLUS"}, {"NUMST", "BPNF", 2, 20, "STNM"},  {"NUMSS", "BPNF", 2, 24, "SSLS"},
                {"NUMRD", "BPNF", 2, 28, "RDFN"}, {"NUMWR", "BPNF", 2, 32, "WRFN"},  {"NCSSTN", "BPNF", 2, 48, "CSTN"},
                {"NUMTR", "BPNF", 2, 56, "TRF1"}, {"NUMCP", "BPNF", 2, 60, "CPIN"}};
  for (const auto& c : counts)
    for (const int32_t v : {100000000, 1})
      rows.push_back({std::string(c.count) + " of " + std::to_string(v),
                      [c, v] {
                        // 1 where the sound count is 0, else one more.
                        const auto r = records_of(std::string(VX_PILVASTU_PROGRAM) + ".axs");
                        std::size_t k = 0;
                        while (k + c.after < r.size() && r[k] != c.marker) ++k;
                        ASSERT_LT(k + c.after, r.size());
                        const int32_t sound = vx::le_i32(r[k + c.after].data() + c.at);
                        patch_statement_file(c.marker, v == 1 ? sound + 1 : v, c.at, c.after);
                      },
                      {std::string("%% The count ") + c.count + " in the prelude of the AXS file is",
                       std::string("Header '") + c.header + "' of file", "pilvastu.axt'", "and the prelude of file",
                       "pilvastu.axs' disagree: one of them is damaged,",
                       "or they are not the two files of one program.", "(E-Incompatible Auxiliary files)"}});
  // The sizes of the fixed sets in the Table file (header SZUB), which size
  // the table of their element names.
  for (const int32_t v : {100000000, 0x7ffffff0})
    rows.push_back({"a fixed set of " + std::to_string(v) + " elements",
                    [v] { patch_table_file("SZUB", 36, v); },
                    {"%% The sizes of the fixed sets in header SZUB of the AXT file add up to",
                     "pilvastu.axt' is damaged", "(found in header 'SZUB').", "(E-UNEXPECTED NUMBER OF STRINGS)"}});
  // The first extent of the sparse header VMDF of an output of the run
  // (its description: lead field, type, storage, long name, the number of
  // dimensions at byte 80, the extents from byte 84), a set of 4 known
  // elements, copied by an extra statement.
  const std::string copy =
      "xfile extra \"extra.har\" ;\nxfile (new) copies \"copies.har\" ;\n"
      "xtransfer unread from file extra to file copies ;\n";
  for (const int32_t v : {100000000, 0x7ffffff0})
    rows.push_back(
        {"a sparse header of " + std::to_string(v) + " rows",
         [v] {
           write_cmf("");
           ASSERT_EQ(here().status, 0);
           fs::rename("output.har", "extra.har");
           for (const char* f : {"summary.txt", "pilvastu.dis", "pilvastu.log"}) fs::remove(f);
           auto r = records_of("extra.har");
           const std::size_t k = header_record(r, "VMDF") + 1;
           ASSERT_EQ(r[k].substr(4, 6), "RESPSE");
           ASSERT_EQ(vx::le_i32(r[k].data() + 84), 4);
           vx::put_le_i32(r[k].data() + 84, v);
           write_records("extra.har", r);
         },
         {"%% File 'extra.har' is damaged", "(found in header 'VMDF').", "(E-Size problem (known elements case))"},
         copy});
  // A sparse header of 2000 x 1000 x 2000 cells, more than its 32-bit
  // positions can address (written as 1000 x 1000 x 2000, its first extent
  // then doubled), copied by name.
  rows.push_back(
      {"a sparse header of more than 2^31 - 1 cells",
       [] {
         vxtest::write_real_headers("extra.har", {{"XTRA", {1000, 1000, 2000}, true, false, {{7, 1.0f}}}});
         auto r = records_of("extra.har");
         const std::size_t k = header_record(r, "XTRA") + 1;
         ASSERT_EQ(r[k].substr(4, 6), "RLSPSE");
         vx::put_le_i32(r[k].data() + 84, 2000);
         write_records("extra.har", r);
       },
       {"Sparse data of 4000000000 values: 32-bit positions reach at most 2147483647.",
        "%% File 'extra.har' is damaged", "(found in header 'XTRA').", "(E-Sparse array too large for its positions)"},
       "xfile extra \"extra.har\" ;\nxfile (new) copies \"copies.har\" ;\n"
       "xtransfer \"XTRA\" from file extra to file copies ;\n"});
  // A sparse header whose positions do not rise, copied by name and as
  // "unread": a value given twice ([2, 5, 5, 9]) or out of order ([2, 9,
  // 5]) is damage of the file, as to a read of it, not tidied into a copy.
  // (The positions of the pair record, the third after the header record,
  // from byte 16.)
  for (const std::vector<int32_t>& positions : {std::vector<int32_t>{2, 5, 5, 9}, std::vector<int32_t>{2, 9, 5}})
    for (const char* which : {"\"XTRA\"", "unread"}) {
      const int32_t back = positions[2], front = positions[1];
      rows.push_back({std::string("a sparse header of positions not rising, copied by ") + which,
                      [positions] {
                        std::vector<std::pair<int32_t, float>> values;
                        for (std::size_t k = 0; k < positions.size(); ++k)
                          values.emplace_back(static_cast<int32_t>(k + 1), static_cast<float>(k + 1));
                        vxtest::write_real_headers("extra.har", {{"XTRA", {2, 5}, true, false, values}});
                        auto r = records_of("extra.har");
                        std::string& pairs = r[header_record(r, "XTRA") + 3];
                        ASSERT_EQ(pairs.size(), 16 + 8 * positions.size());
                        for (std::size_t k = 0; k < positions.size(); ++k)
                          vx::put_le_i32(pairs.data() + 16 + 4 * k, positions[k]);
                        write_records("extra.har", r);
                      },
                      {"Sparse position " + std::to_string(back) + " follows position " + std::to_string(front) + ":",
                       "%% File 'extra.har' is damaged", "(found in header 'XTRA').",
                       "(E-k_NZ/NumNZThisHA problem - sparse case)"},
                      "xfile extra \"extra.har\" ;\nxfile (new) copies \"copies.har\" ;\n"
                      "xtransfer " +
                          std::string(which) + " from file extra to file copies ;\n"});
    }
#if defined(__SANITIZE_ADDRESS__)
  const bool limited = false;
#else
  const bool limited = fs::exists("/usr/bin/prlimit");
#endif
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    expect_damage(c.damage, c.extra, c.lines, limited);
  }
}

// A damaged field of an auxiliary file is reported as damage of the file
// that holds it (or of both files, where the statement file and the Table
// file disagree), never of the other file or of none: status 1, no
// internal-error box, no output.  The counts of the Table file that size a
// table are checked against the header that holds it before the memory is
// taken: such a run stays within a few megabytes (without the check one of
// 10^8 set mappings took 789 MB; the largest integer ended in "Unable to
// allocate sufficient memory" naming no file).
TEST_F(files_safe, DamagedAuxiliaryFieldsNameTheirFile) {
  struct row {
    std::string field;
    std::function<void()> damage;
    std::string file;  // the file named as damaged: "axt", "axs", or "both" (they disagree)
    std::vector<std::string> lines;
    bool count = false;  // a count that sizes a table: the run's memory is measured
  };
  // Entry K (from 1) of the integer header HEADER.
  const auto entry = [](const std::string& header, int32_t k, int32_t v) {
    return [header, k, v] { patch_table_file(header, static_cast<std::size_t>(32 + 4 * (k - 1)), v); };
  };
  // The first byte of string K (from 1, of length LEN) of the text header
  // HEADER set to B.
  const auto letter = [](const std::string& header, std::size_t len, std::size_t k, char b) {
    return [=] {
      fs::remove("pilvastu.axt");
      fs::copy_file(std::string(VX_PILVASTU_PROGRAM) + ".axt", "pilvastu.axt");
      auto r = records_of("pilvastu.axt");
      const std::size_t at = header_record(r, header) + 2;
      ASSERT_LT(at, r.size());
      ASSERT_GE(r[at].size(), 16 + len * k);
      r[at][16 + len * (k - 1)] = b;
      write_records("pilvastu.axt", r);
    };
  };
  const std::vector<row> rows = {
      // Names of the Table file: the logical names of the files (four of
      // 20 characters) and the fixed element names (12 characters; COM's
      // first, "food", is number 1 and MARG's one, "trans", number 4).
      {"FLLN with a control character",
       letter("FLLN", 20, 1, '\x01'),
       "axt",
       {"(found in header 'FLLN').", "(E-Unexpected FLLNAM)"}},
      {"FLLN another name",
       letter("FLLN", 20, 1, 'q'),
       "both-command",
       {"Unknown logical file name 'basedata'.", "The Command file and header 'FLLN' of file", "pilvastu.axt'",
        "disagree: one of them is at fault.", "Its logical names: 'qasedata', 'weights', 'output', 'summary'.",
        "(E-Unknown logical file name)"}},
      {"FLSM of an output",
       letter("FLSM", 1, 3, 'q'),
       "axt",
       {"(found in headers 'FLSM' and 'WRFN').", "(E-Unexpected FLSM)"}},
      {"STEL with a control character",
       letter("STEL", 12, 1, '\x01'),
       "axt",
       {"(found in header 'STEL').", "(E-Unexpected element name)"}},
      {"STEL a name of a subset",
       letter("STEL", 12, 4, 'q'),
       "axt",
       {"element 'trans' of set 'MARG' is not", "(found in the names of sets 'MARG' and 'COM').",
        "(E-Subset declaration not satisfied)"}},
      {"STEL a name that a data file gives too",
       letter("STEL", 12, 1, 'q'),
       "both-data",
       {"is 'food' but expected 'qood'.", "(Set is 'COM'.)",
        "(The names of set 'COM' are those of the Auxiliary Table file.)", "pilvastu.axt", "File is: basedata.har"}},
      {"NOMF 10^8",
       entry("NOMF", 1, 100000000),
       "axt",
       {"The count NOMF of the AXT file is 100000000,", "but the file has no header 'MFDM'.",
        "(found in header 'NOMF').", "(E-Incompatible Auxiliary files)"},
       true},
      {"NOMF 2^31-1",
       entry("NOMF", 1, INT32_MAX),
       "axt",
       {"The count NOMF of the AXT file is 2147483647,", "(found in header 'NOMF').",
        "(E-Incompatible Auxiliary files)"},
       true},
      {"TPCR 10^8",
       entry("TPCR", 1, 100000000),
       "axt",
       {"The count TPCR of the AXT file is 100000000,", "but header 'CSRT' holds 0.", "(found in header 'TPCR').",
        "(E-Incompatible Auxiliary files)"},
       true},
      {"TPCR 2^31-1",
       entry("TPCR", 1, INT32_MAX),
       "axt",
       {"The count TPCR of the AXT file is 2147483647,", "(found in header 'TPCR').",
        "(E-Incompatible Auxiliary files)"},
       true},
      {"PGCN(11) 10^8",
       entry("PGCN", 11, 100000000),
       "axt",
       {"The count PGCN(11) of the AXT file is 100000000,", "but the file has no header 'UDTP'.",
        "(found in header 'PGCN').", "(E-Incompatible Auxiliary files)"},
       true},
      {"PGCN(11) -1",
       entry("PGCN", 11, -1),
       "axt",
       {"Auxiliary Table file header PGCN: -1 UPDATE statements.", "(found in header 'PGCN').",
        "(E-Incompatible Auxiliary files)"}},
      {"IGTN of a write",
       entry("IGTN", 148, 0),
       "axt",
       {"Auxiliary Table file header IGTN: entry 148 is 0, outside the table.", "(found in header 'IGTN').",
        "(E-Bad index in AXT header IGTN)"}},
      {"NOMF -1",
       entry("NOMF", 1, -1),
       "axt",
       {"Auxiliary Table file header NOMF: entry 1 is the count -1.", "(found in header 'NOMF')."}},
      {"NCSR -1",
       entry("NCSR", 1, -1),
       "axt",
       {"Auxiliary Table file header NCSR: entry 1 is the count -1.", "(found in header 'NCSR')."}},
      {"NTSE 10^8",
       entry("NTSE", 6, 100000000),
       "axt",
       {"The counts of header NTSE of the Auxiliary Table file add up to too many.", "(found in header 'NTSE')."}},
      {"NSSG -1",
       entry("NSSG", 6, -1),
       "axt",
       {"A negative count in header NSSG of the Auxiliary Table file.", "(found in header 'NSSG')."}},
      {"SXPA item out of range",
       entry("SXPA", 1, 100000000),
       "axt",
       {"Item 1 of the set expression of set 6 is out of range.", "(found in header 'SXPA')."}},
      {"SXPA operator out of place",
       entry("SXPA", 1, -1),
       "axt",
       {"(found in header 'SXPA').", "(E-Unexpected OP in state 1: u)"}},
      {"ELAD",
       entry("ELAD", 6, 1),
       "axt",
       {"For set number 6, ELAD is", "(found in header 'ELAD').", "(E-ELAD,SSZ,STELST not consistent)"}},
      {"SZUB",
       entry("SZUB", 1, 0),
       "both",
       {"Set 1: SZUB0 is '10' in its record but '0' in its table:", "header 'SZUB' of file", "(E-SZUB0 problem)"}},
      {"the header of REG's names in its SET record",
       [] {
         fs::remove("pilvastu.axs");
         fs::copy_file(std::string(VX_PILVASTU_PROGRAM) + ".axs", "pilvastu.axs");
         auto r = records_of("pilvastu.axs");
         // The first set record: lead, set number, name, size bound, three
         // letters, the file (byte 27) and the header (byte 31).
         std::size_t k = 0;
         while (k + 1 < r.size() && r[k] != "    st") ++k;
         ASSERT_LT(k + 1, r.size());
         ASSERT_EQ(r[k + 1].substr(31, 4), "REG ");
         r[k + 1].replace(31, 4, "RGE ");
         write_records("pilvastu.axs", r);
       },
       "both",
       {"Set 1: STELHD is 'RGE' in its record but 'REG' in its table:", "header 'STEH' of file",
        "(E-Unexpected STELHD)"}},
      {"a prelude count of the statement file",
       [] { patch_statement_file("BPNF", -1, 4, 2); },
       "axs",
       {"A count of -1 in the prelude of the AXS/KXS file.", "(found in the prelude).",
        "(E-Incompatible Auxiliary files)"}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.field);
    // The file's line goes before the part of it where the damage was
    // found; two files that disagree are named after the header.
    std::vector<std::string> lines = c.lines;
    if (c.file.rfind("both-", 0) == 0) {
      // A disagreement with the Command file or a data file: the lines as
      // given, and neither auxiliary file said to be damaged.
    } else if (c.file == "both") {
      lines.insert(lines.begin() + 2, {"pilvastu.axt'", "pilvastu.axs' disagree: one of them is damaged."});
    } else {
      auto at = lines.begin();
      while (at != lines.end() && at->rfind("(found in", 0) != 0) ++at;
      lines.insert(at, "pilvastu." + c.file + "' is damaged");
    }
    const std::string out = expect_damage(c.damage, "", lines);
    // The other auxiliary file is not named as damaged.
    if (c.file != "axs") {
      EXPECT_EQ(out.find("pilvastu.axs' is damaged"), std::string::npos) << out;
    }
    if (c.file.rfind("both-", 0) == 0) {
      EXPECT_EQ(out.find("pilvastu.axt' is damaged"), std::string::npos) << out;
    }
    if (c.file == "axs") {
      EXPECT_EQ(out.find("pilvastu.axt' is damaged"), std::string::npos) << out;
    }
#if !defined(__SANITIZE_ADDRESS__)
    if (c.count) {
      struct rusage u {};
      ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &u), 0);
      EXPECT_LT(u.ru_maxrss, 64 * 1024) << "kB resident";
    }
#endif
  }
}

// A statement's comment text with a control character (a damaged byte of
// the Auxiliary Statement file) is written into no text output: the
// comment lines of a text WRITE and the label of a DISPLAY show '?' in its
// place, and the run is otherwise the sound run's.
TEST_F(files_safe, CommentsWriteNoControlCharacters) {
  // The comment field begins 29 bytes after the object name CVNAME in the
  // main record of the group whose tag is TAG.
  const auto comment = [](const std::string& tag, const std::string& cvname) {
    auto r = records_of("pilvastu.axs");
    std::size_t k = 1;
    while (k < r.size() && !(r[k - 1].substr(4, 2) == tag && r[k].find(vx::padded(cvname, 15)) != std::string::npos))
      ++k;
    ASSERT_LT(k, r.size()) << tag << " " << cvname;
    const std::size_t at = r[k].find(vx::padded(cvname, 15)) + 29;
    ASSERT_LE(at + 9, r[k].size());
    r[k].replace(at, 9, std::string("note\x01\x1b[2J", 9));
    write_records("pilvastu.axs", r);
  };
  write_cmf("");
  ASSERT_EQ(here().status, 0);
  const std::string summary = vxtest::read_file("summary.txt"), display = vxtest::read_file("pilvastu.dis");
  fs::remove("pilvastu.axs");
  fs::copy_file(std::string(VX_PILVASTU_PROGRAM) + ".axs", "pilvastu.axs");
  comment("wr", "AUX35");
  comment("ds", "INP01");
  for (const char* f : {"summary.txt", "pilvastu.dis", "output.har", "pilvastu.log"}) fs::remove(f);
  const auto r = here();
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string s = vxtest::read_file("summary.txt"), d = vxtest::read_file("pilvastu.dis");
  EXPECT_NE(s.find("note??[2J"), std::string::npos) << s;
  EXPECT_NE(d.find("note??[2J"), std::string::npos);
  // Only the page breaks of the Display file are control characters.
  for (const std::string* t : {&s, &d})
    for (const char c : *t) {
      const auto u = static_cast<unsigned char>(c);
      EXPECT_FALSE((u < 32 && c != '\n' && c != '\f') || u == 127) << static_cast<int>(u);
    }
  EXPECT_NE(s, summary);
  EXPECT_NE(d, display);
  sound_statement_file();
}

// An error met while reading an input names the file it was read from (and,
// for a text data file, the line), after the report of what was wrong.
TEST_F(files_safe, ReadErrorsNameTheFile) {
  struct row {
    const char* what;
    std::function<void()> damage;
    std::string extra;  // Command-file lines
    std::vector<std::string> lines;
  };
  // Changes the header I001's description record: BYTES at byte AT.
  const auto description = [](std::size_t at, std::string bytes) {
    return [at, bytes] {
      auto r = records_of("basedata.har");
      const std::size_t k = header_record(r, "I001") + 1;
      r[k].replace(at, bytes.size(), bytes);
      write_records("basedata.har", r);
    };
  };
  const auto cut = [] {
    auto r = records_of("basedata.har");
    r.resize(header_record(r, "I003") + 3);
    write_records("basedata.har", r);
  };
  const auto renamed = [] {
    auto r = records_of("basedata.har");
    r[header_record(r, "I002")] = "X002";
    write_records("basedata.har", r);
  };
  // The first element name of the first set of I003 (its set record:
  // lead, records left, the flag, the number of sets, the coefficient name
  // and so on, the element block after it).
  const auto element = [] {
    auto r = records_of("basedata.har");
    const std::size_t k = header_record(r, "I003") + 3;
    ASSERT_EQ(r[k].substr(16, 4), "food");
    r[k].replace(16, 4, "xxxx");
    write_records("basedata.har", r);
  };
  // (Last in the table: the copy stays for the rows after it.)
  const auto other_version = [] { patch_statement_file("XSVN", 12345); };
  // The first array of weights.txt one value short, or declared with 4.
  const auto weights = [](bool short_of_one) {
    return [short_of_one] {
      std::string t = vxtest::read_file("weights.txt");
      if (short_of_one) {
        const std::size_t at = t.find("10.000000");
        ASSERT_NE(at, std::string::npos);
        t.erase(at, 9);
      } else {
        const std::size_t at = t.find(" 3  real ;");
        ASSERT_NE(at, std::string::npos);
        t[at + 1] = '4';
      }
      std::ofstream("weights.txt") << t;
    };
  };
  // weights.txt cut after its first LINES lines, or with WORD in place of
  // the first array's size in its how-much-data line.
  const auto weights_cut = [](int lines) {
    return [lines] {
      const std::string t = vxtest::read_file("weights.txt");
      std::size_t at = 0;
      for (int k = 0; k < lines; ++k) at = t.find('\n', at) + 1;
      ASSERT_NE(at, 0u);
      std::ofstream("weights.txt") << t.substr(0, at);
    };
  };
  const auto weights_word = [] {
    std::string t = vxtest::read_file("weights.txt");
    const std::size_t at = t.find(" 3  real ;");
    ASSERT_NE(at, std::string::npos);
    t.replace(at + 1, 1, "3.5");
    std::ofstream("weights.txt") << t;
  };
  // The integer at byte AT of the record OFFSET after HEADER's header record
  // (the element block of REG's header, I001's set record) set to VALUE.
  const auto field = [](std::string header, std::size_t offset, std::size_t at, int32_t value) {
    return [header, offset, at, value] {
      auto r = records_of("basedata.har");
      vx::put_le_i32(r[header_record(r, header) + offset].data() + at, value);
      write_records("basedata.har", r);
    };
  };
  // REG's first element name (in its element block) as NAME.
  const auto first_region = [](std::string name) {
    return [name] {
      auto r = records_of("basedata.har");
      const std::size_t k = header_record(r, "REG") + 2;
      ASSERT_EQ(r[k].substr(16, 4), "REG1");
      r[k].replace(16, 4, name);
      write_records("basedata.har", r);
    };
  };
  // extra.har whose header XTRA says it has 6 dimensions, not 7: its values
  // do not fit where they are copied through.
  const auto extra_dimensions = [] {
    write_extra(false);
    auto r = records_of("extra.har");
    const std::size_t k = header_record(r, "XTRA") + 1;
    ASSERT_EQ(vx::le_i32(r[k].data() + 80), 7);
    vx::put_le_i32(r[k].data() + 80, 6);
    write_records("extra.har", r);
  };
  // A copy of the Auxiliary Table file whose creation stamp is an hour later
  // than the Auxiliary Statement file's.
  const auto later_table = [] {
    fs::remove("pilvastu.axt");
    fs::copy_file(std::string(VX_PILVASTU_PROGRAM) + ".axt", "pilvastu.axt");
    std::string t = vxtest::read_file("pilvastu.axt");
    const std::size_t at = t.find("at 13:00:05 on ");
    ASSERT_NE(at, std::string::npos);
    t[at + 4] = '4';
    std::ofstream("pilvastu.axt", std::ios::binary) << t;
  };
  // A copy of the Auxiliary Table file that says it was written for the
  // release 0 (the second value of XXPR).
  const auto table_of_release_0 = [] {
    fs::remove("pilvastu.axt");
    fs::copy_file(std::string(VX_PILVASTU_PROGRAM) + ".axt", "pilvastu.axt");
    auto r = records_of("pilvastu.axt");
    const std::size_t k = header_record(r, "XXPR") + 2;
    ASSERT_EQ(r[k].size(), 40u);
    vx::put_le_i32(r[k].data() + 36, 0);
    write_records("pilvastu.axt", r);
  };
  const std::string transfer =
      "xfile extra \"extra.har\" ;\nxfile (new) copies \"copies.har\" ;\n"
      "xtransfer \"XTRA\" from file extra to file copies ;\n";
  const std::string file = "File is: basedata.har";
  const std::string cmf = "File is: pilvastu.cmf";
  const row rows[] = {
      {"the file ends inside a header",
       cut,
       "",
       {"**STOP since end of file reached during", "a read statement from unit number", file,
        "(E--END OF FILE DURING READ)"}},
      {"a header missing", renamed, "", {"There is no header 'I002' on the file.", file, "(E-HEADER NOT FOUND)"}},
      {"a header to copy missing",
       [] {},
       "xfile extra \"basedata.har\" ;\nxfile (new) copies \"copies.har\" ;\n"
       "xtransfer \"QQQQ\" from file extra to file copies ;\n",
       {"while searching unit number", "unable to find header \"QQQQ\".", file, "(E-header \"QQQQ\" not found)"}},
      {"an element name unlike the model's",
       element,
       "",
       {"Element number 1 in set at argument 1 on file", "is 'xxxx' but expected 'food'.", file,
        "(E:Check-on-read fatal error)"}},
      {"an array of another size",
       description(88, std::string("\4\0\0\0", 4)),
       "",
       {"Expecting data of size 3 but found", "data of size 1x4x1x1x1x1x1 on the file.", file,
        "(E-Unexpected amount of data)"}},
      {"an unknown storage method", description(6, "XXXX"), "", {file, "(E-UNEXPECTED STORAGE METHOD)"}},
      {"an unknown data type", description(4, "ZZ"), "", {file, "(E-UNEXPECTED DATA TYPE: ZZ)"}},
      {"a text array one value short",
       weights(true),
       "",
       {"Expecting one or more real numbers.", "(Expected 3 real numbers; found 2 before line 11 and 1 on it.)",
        "File is: weights.txt"}},
      {"a text array of another size",
       weights(false),
       "",
       {"Expecting data of size 3 but found", "data of size 4 on the file.", "(Line 3 of the file.)",
        "File is: weights.txt"}},
      {"a how-much-data line with a word it does not take",
       weights_word,
       "",
       {"encoutered unexpected word '3.5'.", "Line:  3.5  real ;", "(Line 3 of the file.)", "File is: weights.txt",
        "(E-Unexpected input in non-recovery mode)"}},
      {"a text file cut before a how-much-data line",
       weights_cut(8),
       "",
       {"There is no \"how much data\" information on the file.", "File is: weights.txt"}},
      {"a text file cut after a how-much-data line",
       weights_cut(3),
       "",
       {"End of file reached unexpectedly while reading data from a text file.",
        "(Expected 3 real numbers; found 0 before the end of the file.)", "File is: weights.txt",
        "(E-Stop because of RWR7TX error)"}},
      {"more element names than the header's sizes",
       field("I001", 3, 8, 65536),
       "",
       {"(The file gives 65536 items here, where the header's sizes take 1.)", "%% File 'basedata.har' is damaged",
        "(found in header 'I001').", "(E-More items than the header's sizes take)"}},
      {"element names longer than the program's",
       field("REG", 1, 88, 13),
       "",
       {"The length of the strings to be read is specified as 13 but", file, "(E-LENGTH ERROR IN SUBROUTINE GETCVC)"}},
      {"an element name that is not a name",
       first_region("1EG1"),
       "",
       {"Element number 1 \"1EG1\" does not begin with a letter.", file, "(E-Illegal element name (ZEPLA style))"}},
      {"an element name twice",
       first_region("REG2"),
       "",
       {"Element numbers 1 and 2 are the same 'REG2'", file, "(E-Duplicate names)"}},
      {"values that do not fit where they are copied through",
       extra_dimensions,
       transfer,
       {"Not enough room in array to read data.", "File is: extra.har", "(E-Not enough room in array)"}},
      {"an unknown keyword in the Command file",
       [] {},
       "bogus statement = 3 ;\n",
       {"%% Unknown keyword 'bogus'", "(Line 8 of the file.)", cmf, "(E-Error in command file input)"}},
      {"an extra statement in error",
       [] {},
       "xfile (new, text, sse, separator = \".\") sheet \"sheet.csv\" ;\n",
       {"%% Semantic error in Command file statement number 6 near", "(Line 8 of the file.)", cmf,
        "SEPARATOR \".\" can stand in a written number."}},
      // (The copies of the auxiliary files stay for the rows after them.)
      {"an Auxiliary Table file of another release",
       table_of_release_0,
       "",
       {"was from a different VORANEX release than", "File is: ", "pilvastu.axt",
        "(E-ZEPLA and libraries from different VORANEX releases)"}},
      {"auxiliary files made at different times",
       later_table,
       "",
       {"%% Auxiliary files were created at different times.", "File is: ", "pilvastu.axs", "File is: ", "pilvastu.axt",
        "(E-AX date problem)"}},
      {"an Auxiliary Statement file of another version",
       other_version,
       "",
       {"This AXS/KXS file must have been written by", "File is: ", "pilvastu.axs",
        "(E-Incompatible Auxiliary files)"}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    expect_damage(c.damage, c.extra, c.lines);
  }
}

}  // namespace
