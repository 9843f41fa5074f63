/*
 * Checks how a run's data files are closed and removed, using real Header Array files in a
 * temporary directory. The fixture fills a small file table, "current" opens a version through
 * zgcofl, and "cdf" or zgcdfe then closes or deletes; the tests compare the state letters, the
 * current-file numbers, the error text and the disk with what is expected. Units, current-file
 * numbers and error text are shared within a test, so a later case has to clear or reset what an
 * earlier one left.
 */
#include "data_files/closing.h"

#include <filesystem>
#include <string>
#include <vector>

#include "data_files/current_files.h"
#include "ha_files.h"
#include "header_arrays/header_listing.h"
#include "header_arrays/matrix_writers.h"
#include "model_tables/kxinc5.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "run_frame/close_files.h"
#include "run_frame/open_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "vxtest.h"

namespace {

namespace fs = std::filesystem;

// Three logical files: 1 IN (old Header Array file, its data updated), 2 OUT
// (new Header Array file), 3 KEEPS (old, not updated); row 4 is the extra
// file.  Version j of file l is "f<l>v<j>.har".
class closing : public vxtest::in_temp_dir {
 protected:
  static constexpr int32_t numfl = 3;
  void SetUp() override {
    vxtest::in_temp_dir::SetUp();
    // Gives the table 3 + 1 = 4 rows, so that the extra file has a row of its own.
    kxinc5::allfl(numfl + 1, e);
    const char* types[] = {"old", "new", "old", "   "};
    const char* forms[] = {"h", "h", "h", " "};
    const char* upd[] = {"y", "n", "n", "n"};
    for (int32_t l = 1; l <= numfl + 1; ++l) {
      kxinc5::st.fltyp(l).set(types[l - 1]);
      kxinc5::st.flfm(l).set(forms[l - 1]);
      kxinc5::st.fludst(l).set(upd[l - 1]);
      kxinc5::st.flsm(l) = l <= numfl ? 1 : 0;
      for (int32_t j = 1; j <= 9; ++j) kxinc5::st.afn(kxinc5::afv(l, j)).set(file(l, j));
    }
    // With 'n' everywhere at the start, a 'k', 'd', 'r' or 'w' found later was put there by a call
    // or by the test itself.
    kxinc5::st.afs.fill('n');
    kxinc5::st.fltempcopy.fill('n');
    vxunit("new", rdun, e);
    vxunit("new", wrun, e);
    ASSERT_EQ(err(), "");
  }
  static std::string file(int32_t l, int32_t j) { return "f" + std::to_string(l) + "v" + std::to_string(j) + ".har"; }
  static void make(const std::string& path, const std::vector<std::string>& heads) {
    vxtest::write_int_headers(path, heads);
  }
  static std::vector<std::string> heads_of(const std::string& path) { return vxtest::header_names(path); }
  char letter(int32_t l, int32_t j) const { return kxinc5::st.afs(kxinc5::afv(l, j))[0]; }
  // Opens version J of file L as the current read (or write) file.
  void current(bool write, int32_t l, int32_t j) {
    // Taken by reference because zgcofl reads and updates it: a number other than 0 makes it close
    // that file first, and on success it holds L.
    int32_t& cur = write ? lfnowr : lfnord;
    // Opening for writing needs an existing file and goes to its end, so the file is made
    // beforehand; its header XXCD stays in front of what a test adds.
    if (write) make(file(l, j), {"XXCD"});
    zgcofl(file(l, j), write ? wrun : rdun, cur, " ", write ? "w" : "r", "h", l, j, kxinc5::st.mmnfl, kxinc5::st.afs, 0,
           e);
    // zgcofl has no argument that returns the form of the write file, so the fixture records it
    // for zgcdf.
    if (write) lffowr = 'h';
    ASSERT_EQ(err(), "");
  }
  // The defaults describe versions 1, no extra file, no automatic accuracy, and a single
  // subinterval that is both first and last.
  void cdf(const char* phase, int32_t rdfsno = 1, int32_t wrfsno = 1, int32_t extif = 0, int32_t ucs = 0,
           int32_t autoacc = 0, int32_t vswap = 0, int32_t ksint = 1, int32_t nsubint = 1) {
    zgcdf(phase, numfl, rdun, lfnord, wrun, lfnowr, lffowr, rdfsno, wrfsno, extif, ucs, autoacc, vswap, ksint, nsubint,
          e);
  }
  int32_t rdun = 0, wrun = 0, lfnord = 0, lfnowr = 0;
  char lffowr = ' ';
};

TEST_F(closing, EndOfTheRunClosesTheCurrentFiles) {
  make(file(1, 1), {"ABCD"});
  current(false, 1, 1);
  current(true, 2, 1);
  // RDFSNO is 1, not 8 or 9, so phase "c" has nothing to remove and the call shows the closing
  // alone.
  cdf("c");
  ASSERT_EQ(err(), "");
  EXPECT_EQ(letter(1, 1), 'k');
  EXPECT_EQ(letter(2, 1), 'k');
  EXPECT_EQ(lfnord, 0);
  EXPECT_EQ(lfnowr, 0);
  EXPECT_EQ(lffowr, ' ');
  EXPECT_TRUE(fs::exists(file(1, 1)));
  EXPECT_EQ(heads_of(file(2, 1)), std::vector<std::string>{"XXCD"});

  // The write file is completed through the duplicate-header check.
  current(true, 2, 1);
  const std::vector<int32_t> v{1};
  // The file already holds XXCD; the new header differs from it in case only and still counts as a
  // duplicate. The current number must go back to 0 although the close reports an error.
  putiv(wrun, "xxcd", v, 1, 1, 1, 1, "again", e);
  cdf("c");
  EXPECT_EQ(err(), "E-Duplicate headers");
  EXPECT_EQ(lfnowr, 0);

  // A wrong phase, after the files are closed; "e" without automatic
  // accuracy only closes them.
  e.fill();
  make(file(1, 1), {"ABCD"});
  current(false, 1, 1);
  cdf("x");
  EXPECT_EQ(err(), "E-Unexpected PHASE");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_EQ(lfnord, 0);
  e.fill();
  // The file is not made again: the failed call with phase "x" closed and kept it.
  current(false, 1, 1);
  cdf("e");
  EXPECT_EQ(err(), "");
  EXPECT_EQ(lfnord, 0);
}

TEST_F(closing, VersionsRemovedByPhase) {
  struct row {
    const char* what;
    const char* phase;
    // In phase "e" the parity of KSINT picks the version: at 3 version 8 goes, at 2 version 9, and
    // VSWAP exchanges the two. NSUBINT is 4 in these rows, so none of them reaches the last
    // subinterval, where the final updated file is cut.
    int32_t rdfsno, ucs, autoacc, vswap, ksint, nsubint, debg6;
    int32_t removed;  // the version of file 1 removed, 0 for none
  } rows[] = {
      {"c, version 8", "c", 8, 0, 0, 0, 1, 1, 0, 8},  {"c, version 8, debug 6", "c", 8, 0, 0, 0, 1, 1, 1, 0},
      {"c, version 1", "c", 1, 0, 0, 0, 1, 1, 0, 0},  {"c with automatic accuracy", "c", 8, 0, 1, 0, 1, 1, 0, 0},
      {"u, version 3", "u", 3, 1, 0, 0, 1, 1, 0, 3},  {"u, debug 6 does not stop it", "u", 3, 1, 0, 0, 1, 1, 1, 3},
      {"u without UCS", "u", 3, 0, 0, 0, 1, 1, 0, 0}, {"e, odd", "e", 1, 0, 1, 0, 3, 4, 0, 8},
      {"e, odd, swap", "e", 1, 0, 1, 1, 3, 4, 0, 9},  {"e, even", "e", 1, 0, 1, 0, 2, 4, 0, 9},
      {"e, even, swap", "e", 1, 0, 1, 1, 2, 4, 0, 8}, {"e, first subinterval, swap", "e", 1, 0, 1, 1, 1, 4, 0, 0},
      {"e, debug 6", "e", 1, 0, 1, 0, 3, 4, 1, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    e.fill();
    zgdebg::st.debg(6) = r.debg6;
    // Starting from 'k' makes a removal visible as a change to 'n'.
    kxinc5::st.afs.fill('k');
    // The three versions exist for every row of the table, so removing the wrong one shows on the
    // disk as well as in the letters.
    for (int32_t j : {3, 8, 9}) {
      make(file(1, j), {"ABCD"});
      make(file(3, j), {"ABCD"});
    }
    cdf(r.phase, r.rdfsno, 1, 0, r.ucs, r.autoacc, r.vswap, r.ksint, r.nsubint);
    ASSERT_EQ(err(), "");
    for (int32_t j : {3, 8, 9}) {
      EXPECT_EQ(fs::exists(file(1, j)), j != r.removed) << j;
      EXPECT_EQ(letter(1, j), j == r.removed ? 'n' : 'k') << j;
      EXPECT_TRUE(fs::exists(file(3, j))) << j;  // not updated: kept
    }
  }
}

TEST_F(closing, RemovalDetails) {
  // The echo of file openings announces each removal.
  vxsefo(1);
  make(file(1, 8), {"ABCD"});
  cdf("c", 8);
  ASSERT_EQ(err(), "");
  EXPECT_NE(out().find("      ... and has now been deleted.\n"), std::string::npos) << out();
  // A version that cannot be opened is passed over; a blank version 2 of
  // the extra file too.
  e.fill();
  kxinc5::st.afn(kxinc5::afv(4, 2)).set(" ");
  // KSINT = NSUBINT = 1 is the last subinterval, so version 2 is wanted; file 1 has none on the
  // disk, and EXTIF brings in row 4 with its blank name.
  cdf("e", 1, 1, 1, 0, 1, 0, 1, 1);
  EXPECT_EQ(err(), "");
  // The extra row must fit the table.
  kxinc5::st.mmnfl = numfl;
  // With EXTIF set, row 3 + 1 = 4 is needed but the table now claims 3 rows.
  cdf("c", 8, 1, 1);
  EXPECT_EQ(err(), "E--TYPE: 1  POSITION: 430");
}

TEST_F(closing, ServantAndPostsimRules) {
  mslave::st.isslave = 1;
  // The same close of a version 4 write file is done twice: with the servant flag on its letter
  // ends as 'k', with the flag off as 'd'.
  current(true, 2, 4);
  cdf("c", 1, 4);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(letter(2, 4), 'k');
  mslave::st.isslave = 0;
  current(true, 2, 4);
  cdf("c", 1, 4);
  EXPECT_EQ(letter(2, 4), 'd');

  // The flag stays on for all the cases below: version 3 is accepted with letter 'r' or 'k', while
  // another letter or another version is an error that leaves the letter alone.
  zgpostsim1::st.postsimpass1() = 1;
  struct {
    int32_t rdfsno;
    char before, after;
    std::string message;
  } cases[] = {{3, 'r', 'k', ""},
               {3, 'k', 'k', ""},
               {3, 'w', 'w', "E-Unexpected AFS(,3) value"},
               {1, 'r', 'r', "E-Expect RDFSNO=3 during PostsimPass1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    e.fill();
    make(file(1, c.rdfsno), {"ABCD"});
    current(false, 1, c.rdfsno);
    // zgcofl has just set 'r', so the letter of the case has to be put in after the opening.
    kxinc5::st.afs(kxinc5::afv(1, c.rdfsno)).set(std::string(1, c.before));
    cdf("c", c.rdfsno);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(letter(1, c.rdfsno), c.after);
    // Whatever the call left here, 0 keeps the next opening from first closing a file and marking
    // its letter.
    lfnord = 0;
  }
}

// The cut falls at XXCR, in upper or lower case: ABCD, XXCR, XXCD leaves ABCD, and XXCR in first
// place leaves an empty file. A file with headers but no XXCR ends in a read error, while one with
// no headers at all passes.
TEST_F(closing, FinalUpdatedFileCutBeforeItsCreationInformation) {
  struct {
    std::vector<std::string> heads;
    std::vector<std::string> left;
    std::string message;
  } cases[] = {
      {{"XXCR", "XXCD"}, {}, ""},
      {{"ABCD", "XXCR", "XXCD"}, {"ABCD"}, ""},
      {{"ABCD", "xxcr"}, {"ABCD"}, ""},
      {{"ABCD", "EFGH"}, {}, "E--END OF FILE DURING READ"},
      {{}, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heads.size());
    e.fill();
    make(file(1, 2), c.heads);
    cdf("e", 1, 1, 0, 0, 1, 0, 1, 1);
    EXPECT_EQ(err(), c.message);
    if (c.message.empty()) {
      EXPECT_EQ(heads_of(file(1, 2)), c.left);
    }
    vx::ftext e2(70);
    // A failed cut can leave the unit connected, and the next case needs it again. The separate
    // error text keeps this close apart from the result under test.
    if (vxfiles::connected(wrun)) clseq(wrun, "keep", e2);
  }
}

TEST_F(closing, TemporaryCopiesAtTheEnd) {
  // Nothing to do: ERRMES as it was.
  e = "W-a warning";
  zgcdfe(numfl, rdun, lfnord, wrun, lfnowr, 1, 1, 0, 0, {0, 0, 0, 0}, e);
  EXPECT_EQ(err(), "W-a warning");
  // A copy is deleted (the current read file closed first).
  e.fill();
  make(file(1, 1), {"ABCD"});
  make(file(3, 1), {"ABCD"});
  kxinc5::st.fltempcopy(1).set("y");
  kxinc5::st.fltempcopy(3).set("y");
  current(false, 1, 1);
  zgdebg::st.debg(201) = 1;
  term.clear();
  zgcdfe(numfl, rdun, lfnord, wrun, lfnowr, 1, 1, 0, 0, {0, 0, 0, 0}, e);
  EXPECT_EQ(err(), "");
  // Shows that the copy being read was closed before its deletion, and that the caller's number
  // was updated.
  EXPECT_EQ(lfnord, 0);
  EXPECT_FALSE(fs::exists(file(1, 1)));
  EXPECT_FALSE(fs::exists(file(3, 1)));
  // The mark returns to "n", the state in which the first call above found nothing to do.
  EXPECT_EQ(kxinc5::st.fltempcopy(1).view(), "n");
  EXPECT_NE(out().find(" Deleted following file - it is a temporary copy of an original file:\n " + file(3, 1) + "\n"),
            std::string::npos)
      << out();
}

TEST_F(closing, AfterAFatalError) {
  const std::string fatal = "E-Something went wrong";
  // A new file being written (kept with the information line), versions
  // marked "d" (1 and 2 kept, the others deleted), and a "d" version of the
  // extra file without EXTIF.
  current(true, 2, 1);
  for (int32_t j : {1, 2, 5}) {
    make(file(3, j), {"ABCD"});
    kxinc5::st.afs(kxinc5::afv(3, j)).set("d");
  }
  make(file(4, 3), {"ABCD"});
  kxinc5::st.afs(kxinc5::afv(4, 3)).set("d");
  // Set after the files are open, because zgcofl would take an error already in this text for its
  // own and "current" asserts that it is blank.
  e = fatal;
  zgcdfe(numfl, rdun, lfnord, wrun, lfnowr, 1, 1, 0, 0, {0, 0, 0, 0}, e);
  EXPECT_EQ(err(), fatal);
  EXPECT_TRUE(fs::exists(file(2, 1)));
  EXPECT_TRUE(fs::exists(file(3, 1)));
  EXPECT_TRUE(fs::exists(file(3, 2)));
  EXPECT_FALSE(fs::exists(file(3, 5)));
  EXPECT_TRUE(fs::exists(file(4, 3)));
  const std::string o = out();
  EXPECT_NE(o.find("%%Information. Retained (possibly incomplete) file"), std::string::npos) << o;
  EXPECT_NE(o.find(" [EXTIF problem]\n"), std::string::npos) << o;

  // A version 3 being written is deleted; letters that do not fit the
  // current files are reported.
  e.fill();
  // zgcdfe takes LFNOWR by value, so the fixture's copy still says 2 after the file is closed;
  // left so, zgcofl would try to close it again.
  lfnowr = 0;  // closed by the clean-up
  current(true, 2, 3);
  // File 1 was not opened in this test and its version 1 letter is still 'n', which contradicts
  // its being the current read file.
  lfnord = 1;
  term.clear();
  e = fatal;
  zgcdfe(numfl, rdun, lfnord, wrun, lfnowr, 1, 3, 0, 0, {0, 0, 0, 0}, e);
  EXPECT_EQ(err(), fatal);
  EXPECT_FALSE(fs::exists(file(2, 3)));
  EXPECT_NE(out().find(" [Inconsistent LFNORD]\n"), std::string::npos) << out();
  // The opposite mismatch for the write side: file 2 is named as current while its version 3
  // letter says 'k'.
  lfnowr = 2;
  kxinc5::st.afs(kxinc5::afv(2, 3)).set("k");
  e = fatal;
  zgcdfe(numfl, rdun, lfnord, wrun, lfnowr, 1, 3, 0, 0, {0, 0, 0, 0}, e);
  EXPECT_NE(out().find(" [Inconsistent LFNOWR]\n"), std::string::npos) << out();
  EXPECT_EQ(err(), fatal);
}

}  // namespace
