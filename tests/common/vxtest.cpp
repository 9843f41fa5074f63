/*
 * Gives each test a known process state and temporary files that vanish afterwards. The fixtures
 * build on each other: a derived SetUp calls its base first, and fresh resets the modules before
 * anything is set. On the way down the reset closes the files, and only then are they removed.
 * temp_unit adds its files to a list shared by the whole program, emptied at each TearDown and at
 * exit.
 */
#include "vxtest.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "run_frame/dates.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"
#include "run_frame/open_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace vxtest {

std::string capture::text() const {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

int32_t script::read_line(std::string& line) {
  if (answers.empty()) return -1;
  line = answers.front();
  answers.pop_front();
  return 0;
}

namespace {
// The files made by temp_unit, removed when the test that made them ends
// (or, for a test without the fixture, when the program ends).
std::vector<std::string>& temp_files() {
  static std::vector<std::string> files;
  return files;
}

void remove_temp_files() {
  for (const auto& f : temp_files()) std::remove(f.c_str());
  temp_files().clear();
}
}  // namespace

int32_t temp_unit(std::string& path) {
  vx::ftext e(70), d(6, "test");
  int32_t unit = 0;
  vxuni2("new", unit, d, e);
  EXPECT_EQ(e.str(), blank_errmes);
  char name[] = "/tmp/vxtestXXXXXX";
  int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  path = name;
  // temp_files() has run before atexit is called, so its static list is destroyed only after the
  // handler has used it. The static flag registers the handler once, although the list is empty
  // again after each test.
  if (temp_files().empty()) {
    static const bool registered = std::atexit(remove_temp_files) == 0;
    (void)registered;
  }
  temp_files().push_back(path);
  vxfiles::unitfile f;
  f.name = path;
  // The stream takes over the descriptor from mkstemp, so closing the stream closes both.
  f.fp = fdopen(fd, "w+");
  vxfiles::connect(unit, f);
  return unit;
}

std::string read_file(const std::string& path) {
  std::fflush(nullptr);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  std::string s;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

void reset_all() { vx::reset_modules(); }

void fresh::SetUp() {
  // Comes first, as it would undo the clock and terminal set below. Those pointers lead to members
  // of this fixture, so TearDown resets again while they still exist.
  reset_all();
  vxclock::st.now = [] { return vxclock::reading{2013, 6, 5, 14, 3, 9}; };
  vxterm::st.out = &term;
  vxterm::st.err = &errout;
  vxterm::st.in = &in;
  vx::ftext st(70);
  vxrun::start_defaults(1, "ZGPROG", st);
  vxssil(0);  // as the command line does without -los
  ASSERT_EQ(st.str(), blank_errmes);
}

void fresh::TearDown() {
  reset_all();  // closes every file first
  remove_temp_files();
}

void in_temp_dir::SetUp() {
  fresh::SetUp();
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // Kept before the directory is made, and dir before chdir, so that TearDown can clean up after a
  // SetUp that stopped halfway.
  old_cwd_ = cwd;
  char name[] = "/tmp/vxdirXXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  dir = name;
  ASSERT_EQ(chdir(name), 0);
}

void fresh::clean() {
  // The error output, the unread answers and the other module state stay as they are.
  e.fill();
  term.clear();
  vxbas1::st.vxinternalerroroccurred = 0;
}

void with_temp_copies::SetUp() {
  in_temp_dir::SetUp();
  // The day of the year of the fixed clock's 5 June 2013: 151 days to the end of May, plus 5. The
  // two must change together.
  vxrun::st.vxruni(49) = 156;
  std::filesystem::create_directory("tmp");
  vxbas1::st.envvaluetempasstring = dir + "/tmp";
  vxbas1::st.envvaluetempknown = 1;
}

void in_temp_dir::TearDown() {
  fresh::TearDown();  // closes every file first
  // Goes back first, so that the directory removed below is not the current one.
  if (!old_cwd_.empty()) {
    EXPECT_EQ(chdir(old_cwd_.c_str()), 0);
  }
  std::error_code ec;
  if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

int32_t open_new_text(const std::string& name) {
  vx::ftext e(70);
  int32_t unit = 0, used = 0, ok = 0;
  vxunit("new", unit, e);
  opseq2(unit, name, "new", "formatted", 0, used, ok, 0, e);
  EXPECT_EQ(ok, 1) << name;
  return unit;
}

}  // namespace vxtest
