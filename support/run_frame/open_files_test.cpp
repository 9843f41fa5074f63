/*
 * Drives the file-opening routines on files in the working directory and checks the ok flag, the
 * error text, the screen lines and the bytes left on disk. Most tests take a fresh unit from
 * new_unit, open through an entry ending in _with that is handed vx::plain_creation, and then look
 * at the outcome. A file that cannot be opened mostly shows as ok 0 with a blank error text and an
 * explanation on the screen, while a wrong argument gives a text beginning with E-. Where a name
 * is asked for, in.answers supplies the typed replies in order.
 */
#include "run_frame/open_files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "run_frame/close_files.h"
#include "run_frame/creation_records.h"
#include "run_frame/open_files_fixture.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

using vxtest::blank;
using vxtest::trimmed;

class Open : public vxtest::opening {};

TEST_F(Open, StatusWordsIgnoreCaseButMustHaveTheirLength) {
  make_file("a.txt", "x\n");
  struct row {
    const char* status;
    int32_t ok;
    const char* error;
  };
  // The third status ends in a blank, so it is four characters long. It is refused just like the
  // two-letter one, which shows that the status is not trimmed before it is compared.
  const row rows[] = {
      {"OLD", 1, ""},
      {"Old", 1, ""},
      {"old ", 0, "E-Unexpected STATUS or FORM"},
      {"ol", 0, "E-Unexpected STATUS or FORM"},
  };
  for (const auto& r : rows) {
    vx::ftext e(70);
    int32_t used = -1, ok = -1;
    const int32_t u = new_unit();
    opseq2(u, "a.txt", r.status, "FORMATTED", 0, used, ok, 0, e);
    EXPECT_EQ(ok, r.ok) << r.status;
    EXPECT_EQ(trimmed(e), r.error) << r.status;
    // Only an accepted row leaves a.txt open, so only that row closes it before the next one opens
    // the same file on another unit.
    if (ok) clseq(u, "keep", e);
  }
  // The refused rows above have set this flag: a bad status word counts as an internal error.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  vx::ftext e(70);
  int32_t ok = 0;
  vx::opflpn_with(vx::plain_creation, new_unit(), "a.txt", "old ", "formatted", ok, e);
  // The message repeats the status as it was passed, with its trailing blank, hence the two blanks
  // before OR.
  EXPECT_EQ(trimmed(e), "E-UNEXPECTED STATUS: old  OR TYPE: formatted");
  vx::ftext e2(70);
  vx::opflpn_with(vx::plain_creation, new_unit(), "a.txt", "wro", "print", ok, e2);
  // The file a.txt exists, so it is the pairing of wro with the print form that is refused here.
  EXPECT_EQ(trimmed(e2), "E-PRINT FILES CANNOT BE OLD FILES");
}

TEST_F(Open, OldOnAMissingNameExplainsAndLeavesErrmesBlank) {
  vx::ftext e(70);
  int32_t ok = -1;
  vx::opflpn_with(vx::plain_creation, new_unit(), "missing.txt", "old", "formatted", ok, e);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(blank(e));
  EXPECT_EQ(vxopen::st.oseq.omess, 4);
  // The whole output is compared, so this also shows that the general lines about illegal names or
  // files in use stay away when the file is simply missing.
  EXPECT_EQ(out(),
            "  \n"
            "  %% UNABLE TO OPEN EXISTING FILE 'missing.txt'.\n"
            "   It seems that the file does not exist.\n");
}

TEST_F(Open, NewReplacesAnExistingFileAndLeavesItEmptyAndOpen) {
  make_file("run.out", "old contents\n");
  vx::ftext e(70);
  int32_t ok = 0;
  const int32_t u = new_unit();
  vx::opflpn_with(vx::plain_creation, u, "run.out", "new", "formatted", ok, e);
  ASSERT_EQ(ok, 1);
  EXPECT_TRUE(blank(e));
  EXPECT_TRUE(has("  (Existing file 'run.out' has been deleted.)\n"));
  EXPECT_TRUE(has(" (Opened new text file 'run.out'.)\n"));
  // The unit is still open here and nothing has been written through it, so the old contents must
  // be gone as soon as the open returns.
  EXPECT_EQ(vxtest::read_file("run.out"), "");
  ASSERT_EQ(vxfiles::write_line(u, "fresh"), 0);
  clseq(u, "keep", e);
  EXPECT_TRUE(blank(e));
  EXPECT_EQ(vxtest::read_file("run.out"), "fresh\n");  // no test record left behind
}

TEST_F(Open, RecordLengthsOfFormattedFiles) {
  struct row {
    int32_t asked, used, width;
  };
  // A request of 50 is raised to 80 and one of 40000 is cut to 32000, while 5000 is kept. The
  // width stops at 999 however long the record is. A request of 0 stays 0 in used, and the width
  // is then 80.
  const row rows[] = {{50, 80, 80}, {5000, 5000, 999}, {40000, 32000, 999}, {0, 0, 80}};
  for (const auto& r : rows) {
    vx::ftext e(70);
    int32_t used = -1, ok = 0;
    const int32_t u = new_unit();
    vx::opsfpn_with(vx::plain_creation, u, "w" + std::to_string(r.asked) + ".txt", "new", "print", r.asked, used, ok,
                    e);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(used, r.used) << r.asked;
    // vxunit takes the unit in lu and returns the width in the same argument, so it gets a copy
    // and u can still be used for the lookup below.
    int32_t lu = u;
    vxunit("width", lu, e);
    EXPECT_EQ(lu, r.width) << r.asked;
    EXPECT_EQ(vxfiles::find(u)->recl, r.used);
  }
}

TEST_F(Open, TheRunFrameReadsTheCreationLinesOfItsOwnTextFiles) {
  make_file("made.txt", "CREI\nProgram PILVASTU\nRelease 2.1\nfirst line\n");
  vx::ftext e(70);
  int32_t ok = 0;
  const int32_t u = new_unit();
  vx::opflpn_with(vx::plain_creation, u, "made.txt", "old", "formatted", ok, e);
  ASSERT_EQ(ok, 1);
  EXPECT_TRUE(blank(e)) << e.str();
  EXPECT_TRUE(has(" !    Program PILVASTU\n")) << out();
  std::string line;
  // The open has read past the three creation records, so the next read gives the first line of
  // the data.
  ASSERT_EQ(vxfiles::read_line(u, line), 0);
  EXPECT_EQ(line, "first line");

  // The headers of a Header Array file are the business of that layer: the
  // run frame's reader refuses to show them.
  vx::ftext e2(70);
  vx::plain_creation(u, "header", 1, 0, e2);
  EXPECT_EQ(trimmed(e2), "E-Header Array file opened without its creation headers");
}

TEST_F(Open, WroOpensForWritingAtTheStart) {
  make_file("w.txt", "one\ntwo\n");
  vx::ftext e(70);
  int32_t ok = 0;
  const int32_t u = new_unit();
  vx::opflpn_with(vx::plain_creation, u, "w.txt", "wro", "formatted", ok, e);
  ASSERT_EQ(ok, 1);
  ASSERT_EQ(vxfiles::write_line(u, "ONE"), 0);
  clseq(u, "keep", e);
  // Nothing of the line "two" remains: the one line written replaces the whole former contents,
  // not just its first four bytes.
  EXPECT_EQ(vxtest::read_file("w.txt"), "ONE\n");
  // "old" is for reading only.
  const int32_t u2 = new_unit();
  vx::opflpn_with(vx::plain_creation, u2, "w.txt", "old", "formatted", ok, e);
  ASSERT_EQ(ok, 1);
  // The open itself succeeds. The refusal comes at the write, as its returned status.
  EXPECT_EQ(vxfiles::write_line(u2, "no"), vxfiles::ios_read_only);
}

TEST_F(Open, ARetriedOpenSaysOnWhichTryItWorked) {
  // The first close of the test record fails: the first try fails and the
  // second finds and deletes the test file before it succeeds.
  vxfiles::st.failing_closes = 1;
  vx::ftext e(70);
  int32_t ok = 0, used = 0;
  const int32_t u = new_unit();
  opseq(u, "r.bin", "nwk", "unformatted", 0, used, ok, e);
  EXPECT_EQ(ok, 1);
  EXPECT_TRUE(has("  (Existing file 'r.bin' has been deleted.)\n"));
  EXPECT_TRUE(has("  [OPSEQ2. Success with ThisTry=2. File=\"r.bin\"]\n"));
  // An empty file means that the test record of the successful try has been removed too.
  EXPECT_EQ(vxtest::read_file("r.bin"), "");
}

TEST_F(Open, AFailedInquiryEndsTheOpenAtOnce) {
  // A name of 300 characters is over the usual Linux limit of 255 bytes for one path component, so
  // the inquiry itself fails with ENAMETOOLONG.
  const std::string name(300, 'n');
  vx::ftext e(70);
  int32_t ok = -1;
  vx::opflpn_with(vx::plain_creation, new_unit(), name, "new", "formatted", ok, e);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(blank(e));
  EXPECT_EQ(vxopen::st.oseq.inquiry_failed, 1);
  EXPECT_EQ(vxopen::st.oseq.iostat, ENAMETOOLONG);
  EXPECT_TRUE(has("  %% UNABLE TO CREATE NEW FILE"));
  EXPECT_TRUE(has(" File name too long\n"));
  // 36 is the Linux value of ENAMETOOLONG; other platforms may number it differently.
  EXPECT_TRUE(has("      [IOSTAT value is 36, an Inquire error.]\n"));
}

TEST_F(Open, AFileThatCannotBeMadeGetsTheGeneralLines) {
  vx::ftext e(70);
  int32_t ok = -1;
  // The parent directories do not exist, so the creation fails with ENOENT, the 2 at the end of
  // the expected text. That last line does not speak of an Inquire error, unlike the one in the
  // test above.
  vx::opflpn_with(vx::plain_creation, new_unit(), "no/such/dir/f.txt", "new", "formatted", ok, e);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(blank(e));
  EXPECT_EQ(out(),
            "  \n"
            "  %% UNABLE TO CREATE NEW FILE 'no/such/dir/f.txt'.\n"
            "  This may be because this file does not exist, or\n"
            "  \n"
            "   because this is not a legal file name,\n"
            "   or an existing version of this file may be in use\n"
            "   in another application. [If so, you will need to\n"
            "   close the file in that application before\n"
            "   proceeding here.]\n"
            "  Alternatively, perhaps the file is owned by another\n"
            "   user, or is read only.\n"
            "  \n"
            " %% C++ file layer error message is:\n"
            " No such file or directory\n"
            "  \n"
            "      [IOSTAT value is 2.]\n");
}

TEST_F(Open, TypedNamesGetTheSuffixUnlessTheyHaveIt) {
  struct row {
    const char* typed;
    const char* used;
  };
  // The suffix is compared without regard to letter case, so RUN.LOG stays as typed. Another
  // ending does not count as the suffix: a.b becomes a.b.log.
  const row rows[] = {{"run", "run.log"}, {"RUN.LOG", "RUN.LOG"}, {"a.b", "a.b.log"}};
  for (const auto& r : rows) {
    in.answers = {r.typed};
    vx::ftext e(70), name(512);
    int32_t used = 0, lusnam = 0, ok = 0;
    vx::opsfl_with(vx::plain_creation, new_unit(), 0, " ", "new", "formatted", 1, ".log", 0, " ", 0, used, name, lusnam,
                   0, ok, e);
    ASSERT_EQ(ok, 1) << r.typed;
    EXPECT_EQ(trimmed(name), r.used);
    // The length includes the appended suffix: typing run gives 7, the length of run.log.
    EXPECT_EQ(lusnam, static_cast<int32_t>(std::string(r.used).size()));
    EXPECT_TRUE(std::filesystem::exists(r.used));
  }
  EXPECT_TRUE(
      has("  Input the full name (excluding suffix) of this file.\n"
          "   (The suffix '.log' will be appended automatically to your input.)\n"));
}

TEST_F(Open, ADefaultThatFailsIsNotOfferedAgain) {
  make_file("other.txt", "o\n");
  // The empty answer takes the default name, which does not exist. The y then agrees to try
  // another name, and other.txt is the name opened.
  in.answers = {"", "y", "other.txt"};
  vx::ftext e(70), name(512);
  int32_t used = 0, lusnam = 0, ok = 0;
  vx::opsfl_with(vx::plain_creation, new_unit(), 0, " ", "old", "formatted", 0, " ", 1, "default.txt", 0, used, name,
                 lusnam, 0, ok, e);
  EXPECT_EQ(ok, 1);
  EXPECT_TRUE(blank(e));
  EXPECT_EQ(trimmed(name), "other.txt");
  const std::string o = out();
  const std::string offer = "Enter a CARRIAGE-RETURN to use the name";
  ASSERT_NE(o.find(offer), std::string::npos);
  // The second search starts one character past the first hit, so finding nothing proves that the
  // offer was made just once.
  EXPECT_EQ(o.find(offer, o.find(offer) + 1), std::string::npos);
  EXPECT_TRUE(has("UNABLE TO OPEN EXISTING FILE 'default.txt'."));
  EXPECT_TRUE(has("  Do you wish to enter a different file name?    [Y/n]\n"));
}

TEST_F(Open, FailuresWhenNoOtherNameMayBeTried) {
  {
    // The first answer is refused for its leading blank, and n declines a further try, so the call
    // ends with ok 0 and no error text.
    in.answers = {" lead", "n"};
    vx::ftext e(70), name(512);
    int32_t used = 0, lusnam = 0, ok = -1;
    vx::opsfl_with(vx::plain_creation, new_unit(), 0, " ", "old", "formatted", 0, " ", 0, " ", 0, used, name, lusnam, 0,
                   ok, e);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(blank(e));
    EXPECT_TRUE(has("  Filenames should not begin with a blank character.\n"));
    EXPECT_TRUE(has("   (Not attempting again to open the file.)\n"));
  }
  {
    vx::ftext e(70), name(512);
    int32_t used = 0, lusnam = 0, ok = -1;
    // With 1 passed just before ok, the failure also sets ERRMES, where the block above only got
    // ok 0.
    vx::opsfl_with(vx::plain_creation, new_unit(), 1, "missing", "old", "formatted", 0, " ", 0, " ", 0, used, name,
                   lusnam, 1, ok, e);
    EXPECT_EQ(trimmed(e), "E-Unable to open an essential file");
  }
  {
    // With recovery switched off by vxsrec(0), the failed open may not go on to ask for another
    // name, and that becomes the error.
    vxsrec(0);
    vx::ftext e(70), name(512);
    int32_t ok = -1;
    vx::opflps_with(vx::plain_creation, new_unit(), "old", "formatted", "missing", ".txt", name, ok, e);
    EXPECT_EQ(trimmed(e), "E-Unexpected input in non-recovery mode");
    // The joined name comes back to the caller even though the open failed.
    EXPECT_EQ(trimmed(name), "missing.txt");
    int32_t answer = -1;
    vx::ftext e2(70);
    vxdfnm(answer, e2);
    EXPECT_EQ(trimmed(e2), "E-Unexpected input in non-recovery mode");
  }
}

TEST_F(Open, GivenNamesThatDoNotFit) {
  // The text toolong fits the 8 characters of name by itself, but with .log it needs 11.
  vx::ftext e(70), name(8);
  int32_t ok = 0;
  vx::opflps_with(vx::plain_creation, new_unit(), "new", "formatted", "toolong", ".log", name, ok, e);
  EXPECT_EQ(trimmed(e), "E-NAME plus SUFFIX too long");
  vx::ftext e2(70), name2(512);
  // The given name is one character longer than name2. ok also takes the outputs that this test
  // does not look at.
  vx::opsfl_with(vx::plain_creation, new_unit(), 1, std::string(513, 'n'), "new", "formatted", 0, " ", 0, " ", 0, ok,
                 name2, ok, 0, ok, e2);
  EXPECT_EQ(trimmed(e2), "E-NAMEXS too short");
}

TEST_F(Open, HeaderArrayMarksNeedAHandedOutUnit) {
  vx::ftext e(70);
  vxbas1::setvxishafile(51, 1, e);
  EXPECT_EQ(trimmed(e), "E-Unit not allocated");
  EXPECT_TRUE(has("  (ERROR RETURN FROM ROUTINE: SetVXIsHAFile)\n"));
  vx::ftext e2(70);
  // Starting from 7 shows that the failed call sets the value to 0 and does not just leave it
  // alone.
  int32_t v = 7;
  vxbas1::getvxishafile(51, v, e2);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(trimmed(e2), "E-Unit not allocated");
  const int32_t u = new_unit();
  vx::ftext e3(70);
  vxbas1::setvxishafile(u, 1, e3);
  EXPECT_EQ(mark(u), 1);
}

}  // namespace
