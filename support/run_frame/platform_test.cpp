/*
 * Runs the platform services against the real environment, file system, kernel figures and shell.
 * Tables of rows cover the width and blank rules, and env_var changes a variable for one scope and
 * then puts it back. Out-arguments often start with values that no correct call returns, so a
 * result left unset is noticed. The product directory test depends on the order of its calls,
 * because getvxdir keeps its first answer in vxbas1::st.
 */
#include "run_frame/platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using Platform = vxtest::in_temp_dir;

// Sets (or with a null value unsets) an environment variable for one test.
class env_var {
 public:
  env_var(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    // Kept apart from the text so that the destructor can tell a variable that was unset from one
    // that was empty.
    had_ = old != nullptr;
    // Copied as text because the setenv or unsetenv below may invalidate the pointer from getenv.
    if (had_) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~env_var() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST_F(Platform, EnvironmentValuesKeepLeadingBlanksAndFitTheirText) {
  struct row {
    const char* value;  // null: unset
    std::size_t width;
    std::string expect;
    int32_t length;
  };
  // A width of 10 leaves room for 8 characters, so nine digits lose the last one and eight just
  // fit. Unset and all-blank values both give length 1.
  const row rows[] = {
      {nullptr, 10, "", 1},
      {"   ", 10, "", 1},
      {"  abc  ", 10, "  abc", 5},
      {"123456789", 10, "12345678", 8},
      {"12345678", 10, "12345678", 8},
  };
  for (const auto& r : rows) {
    env_var v("VX_PLATFORM_TEST", r.value);
    // The junk text must be overwritten, also in the rows that expect blanks.
    vx::ftext value(r.width, "junk"), e(70);
    int32_t length = -5;
    // The trailing blanks in the name must be dropped, or the variable would not be found.
    vxgetenv("VX_PLATFORM_TEST  ", value, length, e);
    EXPECT_EQ(value.str(), vx::padded(r.expect, r.width)) << (r.value ? r.value : "(unset)");
    EXPECT_EQ(length, r.length);
    EXPECT_EQ(e.str(), vxtest::blank_errmes);
  }
}

TEST_F(Platform, ProductDirectoryIsFoundOnceAndStaysBlankWhenUnset) {
  vx::ftext d(512), e(70);
  int32_t length = 0;
  {
    // The inner scope restores VXDIR at its end, but the remembered blank answer stays.
    env_var v("VXDIR", nullptr);
    getvxdir(d, length, e);
  }
  EXPECT_TRUE(vx::rtrim(d).empty());
  EXPECT_EQ(length, 1);
  EXPECT_EQ(vxbas1::st.envvaluevxdirknown, 1);
  {
    env_var v("VXDIR", "/opt/vx");
    getvxdir(d, length, e);  // later changes of the environment are not seen
  }
  EXPECT_TRUE(vx::rtrim(d).empty());

  // Forgets the kept directory, so the next call reads the environment again.
  vxbas1::reset();
  {
    env_var v("VXDIR", "/opt/vx");
    getvxdir(d, length, e);
  }
  EXPECT_EQ(trimmed(d), "/opt/vx");
  EXPECT_EQ(length, 7);
  EXPECT_EQ(trimmed(vxbas1::st.envvaluevxdirasstring), "/opt/vx");

  // The directory is known by now, yet 100 characters are still refused because the size test
  // comes first.
  vx::ftext short_dir(100);
  getvxdir(short_dir, length, e);
  EXPECT_EQ(trimmed(e), "E-ENV too short");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(Platform, FilesAndDirectoriesAreToldApart) {
  ASSERT_EQ(mkdir("sub", 0777), 0);
  std::FILE* f = std::fopen("ro.txt", "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // A file without write permission must still be found, since stat needs no access to the file
  // itself.
  ASSERT_EQ(chmod("ro.txt", 0444), 0);
  struct row {
    const char* name;
    int32_t file, dir;
  };
  // The padded name checks that trailing blanks are ignored, and "sub/" that a closing slash still
  // names the directory.
  const row rows[] = {{"sub", 0, 1}, {"missing", 0, 0}, {"ro.txt   ", 1, 0}, {"sub/", 0, 1}};
  for (const auto& r : rows) {
    int32_t success = 0, exists = -1;
    vx::ftext e(70);
    vxjobs::vxfileexists(r.name, success, exists, e);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(exists, r.file) << r.name;
    vxjobs::vxdirexists(r.name, success, exists);
    EXPECT_EQ(exists, r.dir) << r.name;
  }
}

TEST_F(Platform, ProgramPathAndCurrentDirectory) {
  vx::ftext path(512), dir(512);
  int32_t success = 0, status = -1;
  vxjobs::vxgetprogrampathname(path, success, status);
  EXPECT_EQ(success, 1);
  EXPECT_EQ(status, 0);
  // Ties the test to the name of the test program: renaming the executable makes this fail.
  EXPECT_EQ(std::filesystem::path(trimmed(path)).filename(), "run_frame_tests");
  // Five characters cannot hold the path, so the old text must give way to blanks instead of a cut
  // path.
  vx::ftext tiny(5, "xx");
  vxjobs::vxgetprogrampathname(tiny, success, status);
  EXPECT_EQ(success, 0);
  EXPECT_EQ(tiny.str(), "     ");

  vxjobs::vxgetcurrentdirectory(dir, success);
  EXPECT_EQ(success, 1);
  // Both sides are resolved because getcwd reports the real path, while the temporary directory
  // may have been reached through a symbolic link.
  EXPECT_EQ(std::filesystem::canonical(trimmed(dir)), std::filesystem::canonical(this->dir));
  vxjobs::vxgetcurrentdirectory(tiny, success);
  EXPECT_EQ(success, 0);
  EXPECT_EQ(tiny.str(), "     ");
}

TEST_F(Platform, MachineFigures) {
  int32_t platform = 0, major = 0, minor = 0, build = 0, success = 0;
  vxjobs::vxosversion(platform, major, minor, build, success);
  EXPECT_EQ(success, 1);
  EXPECT_GE(major, 2);
  EXPECT_GE(minor, 0);
  EXPECT_GE(vxjobs::getnumlogicalproc(), 1);
  int32_t ram = 0;
  vxjobs::vxgetphysicalram(ram);
  EXPECT_GT(ram, 0);
  // Starts at a nonzero value to show that the call does set it.
  int32_t done = 5;
  vxjobs::vxisjobdone(1, 2, 300, done);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(vxjobs::winexecwait(), 0);
  // A negative time counts as zero seconds and returns after a yield.
  vxjobs::vxsleep(-20);
  vxjobs::vxsleep(999);  // whole seconds only: no pause
}

TEST_F(Platform, MkdirTakesTheNameLiterally) {
  vx::ftext e(70);
  vxmkdir("with blank", e);
  // The name goes straight to mkdir and not through a shell, so the semicolon is an ordinary
  // character and no file "pwned" appears.
  vxmkdir("x;touch pwned", e);
  vxmkdir("with blank", e);  // already there: not reported
  EXPECT_TRUE(std::filesystem::is_directory("with blank"));
  EXPECT_TRUE(std::filesystem::is_directory("x;touch pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
}

TEST_F(Platform, QuotingForCommandsAndRunningThem) {
  struct row {
    const char* name;
    std::size_t width;
    std::string expect;
    bool error;
  };
  // With its quotes "ab c" takes exactly 6 characters, so width 6 passes, while width 5 loses the
  // closing quote and reports the error.
  const row rows[] = {
      {"ab c", 6, "\"ab c\"", false},
      {"abc  ", 6, "abc", false},
      {"ab c", 5, "\"ab c", true},
  };
  for (const auto& r : rows) {
    vx::ftext q(r.width), e(70);
    vxadqn1(r.name, q, e);
    EXPECT_EQ(q.str(), vx::padded(r.expect, r.width));
    EXPECT_EQ(vx::rtrim(e) == "E-OutputString too short", r.error) << r.name;
  }
  vx::ftext e(70);
  // A nonzero code shows that the exit code is unpacked from the wait status, where it is not
  // stored as a plain 3.
  EXPECT_EQ(vxsyst("exit 3", e), 3);
  EXPECT_EQ(vxsyst("true", e), 0);
}

TEST_F(Platform, EnvironmentThroughTheNarrowBuffers) {
  vx::ftext v(8), st(70);
  int32_t length = 0, success = 0;
  {
    env_var x("VX_PLATFORM_TEST", nullptr);
    vxjobs::vxgetenvwin32("VX_PLATFORM_TEST", v, length, success);
  }
  // The message is written before the variable is looked up, so it appears even though the lookup
  // fails.
  EXPECT_EQ(out(), " Calling VXGetEnvWin32\n");
  EXPECT_EQ(trimmed(v), "?");
  EXPECT_EQ(success, 0);
  {
    env_var x("VX_PLATFORM_TEST", "");
    vxjobs::vxgetenvwin32("VX_PLATFORM_TEST", v, length, success);
  }
  // A variable set to nothing counts as found: blanks and success 1, unlike the "?" for an unset
  // one.
  EXPECT_EQ(v.str(), std::string(8, ' '));
  EXPECT_EQ(length, 1);
  EXPECT_EQ(success, 1);
  {
    // Fifteen characters do not fit the 8 of v, so the value is refused and not cut to "too long".
    env_var x("VX_PLATFORM_TEST", "too long for it");
    vxjobs::vxgetenvwin32("VX_PLATFORM_TEST", v, length, success);
  }
  EXPECT_EQ(trimmed(v), "?");
  EXPECT_EQ(success, 0);
  {
    env_var x("VX_PLATFORM_TEST", "fits");
    vxjobs::vxgetenvwin32("VX_PLATFORM_TEST", v, length, success);
  }
  EXPECT_EQ(trimmed(v), "fits");
  EXPECT_EQ(length, 4);
}

}  // namespace
