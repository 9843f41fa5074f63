/*
 * Checks temporary-name, direct-access and existence routines by their effects on real files,
 * mostly named relative to the current directory. The fixture clears TEMP and TMPDIR before each
 * test and puts them back afterwards, so results do not depend on the caller's environment. Within
 * a test the steps build on each other: a name taken or file made earlier decides which name comes
 * next. Shown text is matched through the captured output, and returned errors through
 * blank-padded message buffers.
 */
#include "run_frame/temp_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

namespace fs = std::filesystem;

class Temp : public vxtest::in_temp_dir {
 protected:
  void SetUp() override {
    vxtest::in_temp_dir::SetUp();
    for (const char* v : {"TEMP", "TMPDIR"}) {
      const char* old = std::getenv(v);
      // The flag keeps a variable that was unset apart from one set to an empty text; both save an
      // empty value, but only the second is set again.
      saved_.push_back({v, old ? std::string(old) : std::string(), old != nullptr});
      unsetenv(v);
    }
  }
  void TearDown() override {
    for (const auto& s : saved_)
      if (s.had)
        setenv(s.name, s.value.c_str(), 1);
      else
        unsetenv(s.name);
    vxtest::in_temp_dir::TearDown();
  }
  // Mode "w" empties a file that already exists. A failed ASSERT_NE leaves only this helper, so
  // the calling test goes on.
  static void touch(const std::string& name) {
    std::FILE* f = std::fopen(name.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  int32_t new_unit() {
    int32_t u = 0;
    vx::ftext e(70);
    vxunit("new", u, e);
    return u;
  }
  // Searches everything captured since the last term.clear(), so an earlier step's text can
  // satisfy it unless it is cleared first.
  bool has(std::string_view t) const { return out().find(t) != std::string::npos; }

 private:
  struct saved {
    const char* name;
    std::string value;
    bool had;
  };
  std::vector<saved> saved_;
};

// A name is taken by making its file, empty and exclusively: the next
// name given is another, a file that has a name (a user's, another run's)
// is skipped and never touched, and the names taken go at the end of the
// run (release_reserved) unless a file of the run has been made there.
TEST_F(Temp, ShortNamesAreTakenByMakingTheirFiles) {
  vx::ftext name(12), e(70);
  vxtmpn(".log", name, e);
  EXPECT_EQ(trimmed(name), "vxxx1.log");
  EXPECT_TRUE(fs::exists("vxxx1.log"));
  EXPECT_EQ(fs::file_size("vxxx1.log"), 0U);
  vxtmpn(".log", name, e);
  EXPECT_EQ(trimmed(name), "vxxx2.log");
  // With 1 and 2 taken by the calls above and 3 to 9 by these files, the next number has two
  // digits and replaces one more x: vxx10.
  for (int i = 3; i <= 9; ++i) touch("vxxx" + std::to_string(i) + ".log");
  vxtmpn(".log", name, e);
  EXPECT_EQ(trimmed(name), "vxx10.log");
  // Any entry of the name counts: a directory, a link to nowhere (which is
  // not followed).
  fs::create_directory("vxx11.log");
  fs::create_symlink("nowhere", "vxx12.log");
  vxtmpn(".log", name, e);
  EXPECT_EQ(trimmed(name), "vxx13.log");
  EXPECT_FALSE(fs::exists("nowhere"));
  EXPECT_EQ(trimmed(e), "");
  // A taken name holds no file for the file layer until it makes one.
  int32_t exists = 1;
  // The empty placeholder is on disk, yet the file layer answers 0 for existence, with status 0.
  EXPECT_EQ(vxfiles::inquire_exists("vxxx1.log", exists), 0);
  EXPECT_EQ(exists, 0);
  vxfiles::release_reserved();
  for (const char* n : {"vxxx1.log", "vxxx2.log", "vxx10.log", "vxx13.log"}) EXPECT_FALSE(fs::exists(n)) << n;
  EXPECT_TRUE(fs::exists("vxxx3.log"));
  EXPECT_TRUE(fs::is_directory("vxx11.log"));
}

TEST_F(Temp, TheNameToAvoidMustHaveTheSameLength) {
  vx::ftext name(9), e(70);
  // Both texts have nine characters and differ only in case, so vxxx1.log is passed over although
  // no such file exists.
  vxtmn2(".log", "VXXX1.LOG", name, e);
  EXPECT_EQ(name.str(), "vxxx2.log");
  // The trailing blank makes ten characters against nine, so nothing is avoided and the still free
  // vxxx1.log is given.
  vxtmn2(".log", "vxxx1.log ", name, e);
  EXPECT_EQ(name.str(), "vxxx1.log");
}

TEST_F(Temp, WhenEveryNameIsTakenNoneIsGivenAndNothingIsDeleted) {
  for (int i = 1; i <= 99; ++i) {
    std::string s = "vxxxx";
    const std::string d = std::to_string(i);
    // Overwrites the tail of the five characters: 7 gives vxxx7, 42 gives vxx42.
    s.replace(5 - d.size(), d.size(), d);
    touch(s + ".sti");
  }
  vx::ftext name(12), e(70);
  vxtmpn(".sti", name, e);
  EXPECT_EQ(trimmed(e), "E-Cannot find new temporary file name");
  EXPECT_EQ(trimmed(name), "");
  EXPECT_TRUE(fs::exists("vxx99.sti"));
  EXPECT_TRUE(fs::exists("vxxx1.sti"));
  EXPECT_FALSE(fs::exists("vxxxx.sti"));
}

TEST_F(Temp, ConvertedCopyNamesInTheTempDirectory) {
  // The day number fills three digits after the g and a four-digit counter follows: 42 gives g042,
  // then 0001.
  vxrun::st.vxruni(49) = 42;
  vx::ftext name(512), e(70);
  vxlahtmn(".tmg", name, e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(trimmed(name), "./g0420001.tmg");
  EXPECT_FALSE(fs::exists("g0420001.tmg"));  // proved usable, then removed

  touch("g0420001.tmg");
  vxlahtmn(".tmg", name, e);
  EXPECT_EQ(trimmed(name), "./g0420002.tmg");

  // TEMP is read on the first call only.
  fs::create_directory("t");
  setenv("TEMP", (dir + "/t").c_str(), 1);
  // Still 0002, as 0001 is on disk and the file that proved 0002 was removed again.
  vxlahtmn(".tmg", name, e);
  EXPECT_EQ(trimmed(name), "./g0420002.tmg");

  // Forgets the directory kept from the first call, so TEMP is read afresh.
  vxbas1::reset();
  vxrun::st.vxruni(49) = 7;
  // A result field that is too short receives the first 12 characters of the path, with no room
  // for the rest.
  vx::ftext narrow(12);
  vxlahtmn(".tmg", narrow, e);
  EXPECT_EQ(narrow.str(), (dir + "/t/g0070001.tmg").substr(0, 12));

  vxbas1::reset();
  unsetenv("TEMP");
  setenv("TMPDIR", "t", 1);
  vxlahtmn(".tmg", name, e);
  EXPECT_EQ(trimmed(name), "t/g0070001.tmg");
}

TEST_F(Temp, ConvertedCopyNameFailures) {
  setenv("TEMP", "/no/such/place", 1);
  vx::ftext name(512), e(70);
  // 367 is refused as a day number and recorded as an internal error, whereas the unusable
  // directory below is explained to the user.
  vxrun::st.vxruni(49) = 367;
  vxlahtmn(".tmg", name, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected DAYNO");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  vxrun::st.vxruni(49) = 1;
  vx::ftext e2(70);
  vxlahtmn(".tmg", name, e2);
  EXPECT_EQ(trimmed(e2), "E-Cannot find new temporary file name");
  EXPECT_TRUE(
      has("  %% Unable to find a suitable name to use when\n"
          "     converting binary file - see section 15.2.1 of VXK-4.\n"
          "  Please set Environment variable TEMP to point to a\n"
          "    simple place such as C:\\TEMP and try again.\n"
          "  [At present, it seems that TEMP points to\n"
          "    /no/such/place]\n"));
  EXPECT_EQ(vxbas1::st.unitalloc(1), 0);  // its unit given back
}

TEST_F(Temp, DirectAccessFilesOpenNewOverOldWithTheirRecordLength) {
  std::FILE* f = std::fopen("d.bin", "w");
  std::fputs("old contents", f);
  std::fclose(f);
  const int32_t u = new_unit();
  vx::ftext e(70);
  int32_t ok = 0;
  // The record length is 12 + 4 * (0 + 3) = 24 bytes; the status is accepted in capitals.
  opdpfn(u, "d.bin", "NEW", "unformatted", 12, 0, 3, ok, e);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_TRUE(has("  (Existing file 'd.bin' has been deleted.)\n"));
  EXPECT_TRUE(has(" (Opened new file 'd.bin'.)\n"));
  EXPECT_EQ(vxfiles::find(u)->recl, 24);
  // Writing only record 2 still makes the file 2 * 24 = 48 bytes long, with record 1 left as zero
  // bytes.
  ASSERT_EQ(vxfiles::write_direct(u, 2, "record two"), 0);
  ASSERT_EQ(vxfiles::disconnect(u), 0);
  EXPECT_EQ(fs::file_size("d.bin"), 48u);

  term.clear();
  // For a formatted file the two counts of 5 add nothing: the record length is the 16 characters
  // alone.
  opdpfn(u, "d.bin", "old", "formatted", 16, 5, 5, ok, e);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(vxfiles::find(u)->recl, 16);
  EXPECT_TRUE(has(" (Opened existing file 'd.bin'.)\n"));
  std::string rec;
  // Record 2 now covers bytes 16 to 31: the last 8 zero bytes of the old first record, then the
  // first 8 characters of the old second one.
  ASSERT_EQ(vxfiles::read_direct(u, 2, rec), 0);
  EXPECT_EQ(rec, std::string("\0\0\0\0\0\0\0\0record t", 16));
  EXPECT_EQ(vxfiles::write_direct(u, 1, "x"), vxfiles::ios_read_only);
}

TEST_F(Temp, DirectAccessFailures) {
  const int32_t u = new_unit();
  vx::ftext e(70);
  int32_t ok = -1;
  // A failed open is told by ok = 0 and the text shown; the error message stays blank.
  opdpfn(u, "missing.dat", "old", "formatted", 80, 0, 0, ok, e);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(out(),
            "      (IOSTAT value is 2.)\n"
            "  \n"
            "  **UNABLE TO OPEN FILE 'missing.dat'.\n"
            "  \n"
            "  This may be because this file does not exist, or\n"
            "   because this is not a legal file name, or\n"
            "    for one of several other reasons.\n");

  opdir(u, "x.dat", "new", "binary", 80, 0, 0, ok, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected STATUS or FORM");
  vx::ftext e2(70);
  // The trailing blank makes the status unknown. Neither this nor the bad form above counts as an
  // internal error.
  opdpfn(u, "x.dat", "new ", "formatted", 80, 0, 0, ok, e2);
  EXPECT_EQ(trimmed(e2), "E-UNEXPECTED STATUS OR TYPE");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);

  term.clear();
  vx::ftext e3(70);
  opdir(u, "z.dat", "new", "formatted", 0, 0, 0, ok, e3);  // no record length
  EXPECT_EQ(ok, 0);
  EXPECT_FALSE(fs::exists("z.dat"));
  EXPECT_EQ(out(), "      (IOSTAT value is 5002.)\n");
}

TEST_F(Temp, FileExistence) {
  touch("f");
  fs::create_directory("d");
  struct row {
    const char* name;
    int32_t exists;
  };
  // Trailing blanks do not belong to the name, and a directory does not count as a file. Starting
  // x at -1 exposes a result that was never set.
  for (const row& r : {row{"f", 1}, row{"f  ", 1}, row{"d", 0}, row{"g", 0}}) {
    int32_t x = -1;
    vx::ftext e(70);
    vxflexst(r.name, x, e);
    EXPECT_EQ(x, r.exists) << r.name;
  }
}

}  // namespace
