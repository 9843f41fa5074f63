/*
 * Calls read_driver_words on word lists laid out as start-up leaves them, and checks the entry,
 * ERRMES, the printed echo and the stored settings. One table covers the options and runs each
 * refusal a second time in a child process to see its exit status. Separate tests cover words
 * without -cmf, the words a servant may leave over, and the file names it is given. The settings
 * are module state shared by the whole process, so each row of the table starts with fresh::SetUp
 * and clean.
 */
#include "driver/command_words.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "driver/run_end.h"
#include "driver/run_state.h"
#include "model_tables/mslave.h"
#include "run_frame/terminal.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "vxtest.h"

namespace {

using vx::exit_entry;
using vxtest::trimmed;

// The text as a regular expression that matches it.
std::string escaped(const std::string& text) {
  // Puts a backslash before each character that has a meaning in a regular expression, so a.b
  // becomes a\.b. The exit check below matches its text as a pattern and would otherwise misread
  // such characters.
  std::string r;
  for (const char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) r += '\\';
    r += c;
  }
  return r;
}

// Built on in_temp_dir because the servant tests create directories such as sv under relative
// names.
class DriverWords : public vxtest::in_temp_dir {
 protected:
  // The words as start-up leaves them, with or without -cmf; then the
  // driver reads them.
  exit_entry read(const std::vector<std::string>& words, bool cmf = true) {
    auto& b = vxbas1::st;
    b.cmfcml = cmf ? 1 : 0;
    // The driver trusts this count and the stored length of each slot, so both are set along with
    // the text. Slots count from 1: words[0] goes to slot 1. Slots beyond the count are not read.
    b.pgnumotherwordscommandline = static_cast<int32_t>(words.size());
    for (size_t j = 0; j < words.size(); ++j) {
      b.pgotherwordscommandline(static_cast<int64_t>(j + 1)).set(words[j]);
      b.lenpgotherwordscmdline(static_cast<int32_t>(j + 1)) = static_cast<int32_t>(words[j].size());
    }
    return read_driver_words(e);
  }
  static vx::exit_entry read_driver_words(vx::fstr e) { return vx::read_driver_words(e); }
};

TEST_F(DriverWords, EachWordIsCheckedStoredAndEchoed) {
  // c and b refer to the module states and are not copies, so the stored checks that capture them
  // see the values as they are after that row's read.
  const auto& c = zgcml::st;
  const auto& b = zgbas1::st;
  struct row {
    std::vector<std::string> words;
    exit_entry entry;
    // An empty errmes means that no error is expected. An empty echo means that the output is not
    // looked at, not that nothing is printed.
    std::string errmes, echo;
    std::function<bool()> stored;
  } rows[] = {
      {{"-p3=abc"},
       exit_entry::none,
       "",
       "Set CMFParam(3)=\"abc\"",
       [&] { return trimmed(b.cmfparam[3]) == "abc" && b.lencmfparam[3] == 3 && b.cmfparamset[3] == 1; }},
      {{"-p3="},
       exit_entry::none,
       "",
       "Set CMFParam(3)=\" \"",
       [&] { return trimmed(b.cmfparam[3]).empty() && b.lencmfparam[3] == 0 && b.cmfparamset[3] == 1; }},
      {{"-p3"}, exit_entry::e4, "E-bad value for LenCMFParam", "", [&] { return b.cmfparamset[3] == 0; }},
      {{"-newcmf=re.cmf"},
       exit_entry::none,
       "",
       "NewCMFNameCommandLine=\"re.cmf\"",
       [&] { return b.newcmfsetcommandline == 1 && trimmed(b.newcmfnamecommandline) == "re.cmf"; }},
      {{"-DEB=7"}, exit_entry::none, "", "[DEBG(7) set (from command line)]", [] { return zgdebg::st.debg(7) == 1; }},
      {{"-TR"}, exit_entry::e3, "E-Unexpected option on command line: TR", "", [&] { return c.tr == 0; }},
      {{"-tr", "-m28", "-nosim", "-nps", "-udc", "-shm", "-nrp", "-aa"},
       exit_entry::none,
       "",
       "",
       [&] { return c.tr + c.m28 + c.nosim + c.nps + c.udc + c.shm + c.nrp + c.aa == 8; }},
      {{"-deb=0"}, exit_entry::e3, "E-\"-deb=\" value out of range", "", [] { return true; }},
      {{"-deb=401"}, exit_entry::e3, "E-\"-deb=\" value out of range", "", [] { return true; }},
      {{"-deb=400"}, exit_entry::none, "", "[DEBG(400) set", [] { return zgdebg::st.debg(400) == 1; }},
      {{"-deb=x"}, exit_entry::e3, "E-deb string not a positive integer", "", [] { return true; }},
      {{"-minvf=x"},
       exit_entry::none,
       "",
       " [Set MinVFaceInt=-1 on command line]",
       [&] { return b.minvfaceintcommandline == -1 && b.minvfacesetcommandline == 1; }},
      {{"-minoalldf=12"},
       exit_entry::none,
       "",
       " [Set MinOALLDFaceInt=12 on command line]",
       [&] { return b.minoalldfaceintcommandline == 12 && b.minoalldfacesetcommandline == 1; }},
      {{"-aaflsiz=3"}, exit_entry::e3, "E-Unexpected AAFLSI word:aaflsiz", "", [] { return true; }},
      {{"-aaflsi"}, exit_entry::e3, "E-aaflsi string not a positive integer", "", [] { return true; }},
      {{"-aaflsia=2", "-aafllast", "-likeserv1=x"}, exit_entry::none, "", "", [] { return true; }},
      {{"-csiflud=2,1"},
       exit_entry::none,
       "",
       " [CSIFLUD set to KSINT=2, KMSTSL=1 (command line)]",
       [] { return true; }},
      {{"-csiflud=2"}, exit_entry::e3, "E-Expect two integers after \"-csiflud=\"", "", [] { return true; }},
      {{"-csiflud=1,2,3"}, exit_entry::e3, "E-Expect two integers after \"-csiflud=\"", "", [] { return true; }},
      {{"-csiflud=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21"},
       exit_entry::e3,
       "E-Expect two integers after \"-csiflud=\"",
       "",
       [] { return vxbas1::st.vxinternalerroroccurred == 0; }},
      {{"-csiflud=1," + std::string(200, '2')},
       exit_entry::e3,
       "E-Expect two integers after \"-csiflud=\"",
       "",
       [] { return vxbas1::st.vxinternalerroroccurred == 0; }},
      {{"-csifludexsi=4"}, exit_entry::none, "", " [CSIFLUDEXSI set to 4 (command line)]", [] { return true; }},
      {{"-csifludexsi=a"}, exit_entry::e3, "E-csifludexsi string not a positive integer", "", [] { return true; }},
      {{"-ap=2.5"}, exit_entry::none, "", "", [&] { return c.ap == 1 && c.apval == 2.5f; }},
      {{"-ap=x"}, exit_entry::e3, "E-ap string not a positive integer", "", [&] { return c.ap == 0; }},
      {{"-af=x"}, exit_entry::e3, "E-af string not a positive integer", "", [&] { return c.af == 0; }},
      {{"-si=x"}, exit_entry::e3, "E-si string not a positive integer", "", [&] { return c.si == 0; }},
      {{"-si=3", "-af=5", "-ac=abcdefghijklmn", "-meth=eulerxyz", "-steps=2 4 6", "-msc=abcdefgh"},
       exit_entry::none,
       "",
       "",
       [&] {
         // The long values show the cut made by keep: the 14 letters for acval end at abcdefghij,
         // the 10 it holds, and eulerxyz and abcdefgh are cut to 6. The step counts fit in their
         // 40 characters and keep their inner blanks.
         return c.si == 1 && c.sival == 3 && c.af == 1 && c.afval == 5 && trimmed(c.acval) == "abcdefghij" &&
                trimmed(c.methval) == "eulerx" && trimmed(c.stepsval) == "2 4 6" && trimmed(c.mscval) == "abcdef";
       }},
      {{"-serv2"}, exit_entry::none, "", "", [] { return zgdrv::st.servcml == 1 && zgdrv::st.servcount == 2; }},
      {{"-servant4=d"},
       exit_entry::e3,
       "E-Unexpected -servantx on command line",
       "",
       [] { return mslave::st.isslave == 0; }},
      {{"-servant2"}, exit_entry::e3, "E-Expect \"=\" after -servantx on command line", "", [] { return true; }},
      // A repeated word: the last value wins.
      {{"-p1=first", "-p1=second"},
       exit_entry::none,
       "",
       "Set CMFParam(1)=\"second\"",
       [&] { return trimmed(b.cmfparam[1]) == "second"; }},
      {{"stray"}, exit_entry::e3, "E-Found unknown options on command line", "", [] { return true; }},
      {{"-nrp", "stray"}, exit_entry::e3, "E-Found unknown options on command line", "", [&] { return c.nrp == 1; }},
  };
  for (const auto& r : rows) {
    // Without a new start, rows would see each other's settings. The row for -p3 expects
    // cmfparamset[3] to be 0, although the two rows before it set it to 1.
    fresh::SetUp();
    clean();
    const std::string what = r.words[0];
    EXPECT_EQ(read(r.words), r.entry) << what;
    EXPECT_EQ(err(), r.errmes) << what;
    if (!r.echo.empty()) {
      EXPECT_TRUE(printed(r.echo)) << what << "\n" << out();
    }
    EXPECT_TRUE(r.stored()) << what;
    // A refused word ends the run through the error exit, with the status of
    // its kind of error.
    if (r.entry == exit_entry::none) continue;
    // The block runs in a child process, as error_exit ends the process it is called in. The child
    // starts afresh and reads the words again. Its terminal output goes to standard error because
    // that is the stream the pattern is matched against. The leading "E-" is left out of the
    // pattern. An e4 refusal must end with status 4, an e3 one with 1.
    EXPECT_EXIT(
        {
          fresh::SetUp();
          clean();
          vxterm::st.out = &vxterm::stderr_sink();
          vx::error_exit(read(r.words), zgend::calls{}, e);
        },
        ::testing::ExitedWithCode(r.entry == exit_entry::e4 ? 4 : 1), escaped(r.errmes.substr(2)))
        << what;
  }
}

TEST_F(DriverWords, WithoutACommandFileOnlyAServantMayHaveWords) {
  EXPECT_EQ(read({"-nrp"}, false), exit_entry::e3);
  EXPECT_EQ(err(), "E-Options on command line allowed only if also have \"-cmf\"");
  // The refusal comes before any word is recognised, so the switch stays at 0.
  EXPECT_EQ(zgcml::st.nrp, 0);

  clean();
  // The directory must exist, because servant_option writes the running file into it.
  std::filesystem::create_directory("sv");
  EXPECT_EQ(read({"-servant1=sv"}, false), exit_entry::none) << err();
  // The read began with cmfcml at 0; the servant set-up turned it on.
  EXPECT_EQ(vxbas1::st.cmfcml, 1);
}

TEST_F(DriverWords, AServantMayRedirectItsErrorsButHasNoOtherStrayWords) {
  std::filesystem::create_directory("sv");
  EXPECT_EQ(read({"-servant3=sv", "2>", "errors.txt"}, false), exit_entry::none) << err();
  // The option word no longer counts, and the two others have moved forward: errors.txt came in
  // slot 3 and is now in slot 2.
  EXPECT_EQ(vxbas1::st.pgnumotherwordscommandline, 2);
  EXPECT_EQ(trimmed(vxbas1::st.pgotherwordscommandline(2)), "errors.txt");

  fresh::SetUp();
  clean();
  // A file name alone is one leftover word, and the exception asks for exactly two, the first
  // being "2>".
  EXPECT_EQ(read({"-servant3=sv", "errors.txt"}, false), exit_entry::e3);
  EXPECT_EQ(err(), "E-Found unknown options on command line");
  fresh::SetUp();
  clean();
  // Here "2>" comes first, but three words are left over, so the exception does not apply.
  EXPECT_EQ(read({"-servant3=sv", "2>", "a", "b"}, false), exit_entry::e3);
}

TEST_F(DriverWords, AServantNamesItsFilesInItsDirectoryWhateverTheNameHolds) {
  // A name that a shell would split, quote or run.
  const std::string dir = this->dir + "/job 1 'a\" ;$(touch hacked)";
  std::filesystem::create_directory(dir);
  // Stops the test on failure, since the checks below rely on names that only a completed set-up
  // has filled.
  ASSERT_EQ(read({"-servant2=" + dir}, false), exit_entry::none) << err();
  const auto& ms = mslave::st;
  EXPECT_EQ(ms.isslave, 1);
  EXPECT_EQ(ms.thisslavekmstsl, 2);
  EXPECT_EQ(trimmed(ms.thisslaveworkdir), dir);
  EXPECT_TRUE(std::filesystem::exists(dir + "/servant-running.ms0"));
  // The time is compared in full, so vxtdc has to give this same stamp in each run of the test.
  EXPECT_TRUE(printed(" [Servant Running file created at 14:03:09 on 05-JUN-2013.]")) << out();
  // Each pair holds the stored full name and the short name expected at its end. The names for swk
  // and pns are taken from mslave itself, so for these the test checks the joining and not the
  // spelling.
  const std::pair<std::string, std::string> names[] = {
      {trimmed(ms.thisslaverunningfile), "servant-running.ms0"},
      {trimmed(ms.thisslavesetinfofile), "servant-set.ms0"},
      {trimmed(ms.thisslaveslcinfofile), "servant-slc.ms0"},
      {trimmed(ms.thisslavetopsolfile), "servant-topsol.ms0"},
      {trimmed(ms.thisslaveoutputfile), "servant-output"},
      {trimmed(ms.thisslavejobinfofile), "servant-job.ms0"},
      {trimmed(ms.thisslavelogfile), "servant-log.ms0"},
      {trimmed(ms.thisslavecmffile), "servant-cmf.cmf"},
      {trimmed(ms.thisslavexsfile), "servant-xs"},
      {trimmed(ms.thisslavextfile), "servant-xt"},
      {trimmed(ms.thisslaveswkfile), trimmed(ms.slaveswkshortname)},
      {trimmed(ms.thisslavepnsfile), trimmed(ms.slavepnsshortname)},
      {trimmed(vxbas1::st.zgmnzworkfile), "vxxxx.w5k"},
      {trimmed(ms.thisslave_slavestopfile), "servant-stop"},
      {trimmed(ms.thisslave_masterstopfile), "master-stop"},
      {trimmed(ms.thisslavefinishedfile), "servant-finished.ms0"},
  };
  for (const auto& [full, shortname] : names) EXPECT_EQ(full, dir + "/" + shortname);
  // The run's Command file is the servant's, and there is no recovery.
  EXPECT_EQ(vxbas1::st.cmfcml, 1);
  EXPECT_EQ(trimmed(vxbas1::st.cmdfil), dir + "/servant-cmf.cmf");
  EXPECT_EQ(vxrun::col(1), 'n');
  // A shell given this directory name would run the touch command inside it and leave a file
  // called hacked. The working directory and the fixture's directory are both searched for it.
  EXPECT_FALSE(std::filesystem::exists("hacked"));
  EXPECT_FALSE(std::filesystem::exists(this->dir + "/hacked"));
}

TEST_F(DriverWords, AServantWhoseRunningFileCannotBeMadeStopsThroughACalledRoutine) {
  // The directory does not exist and the set-up does not create it, so the error comes from a
  // called routine and the entry is e2, not the e3 of the driver's own refusals. Only the "E-" is
  // compared, as the rest of the text belongs to that routine.
  EXPECT_EQ(read({"-servant2=no/such/dir"}, false), exit_entry::e2);
  EXPECT_EQ(err().substr(0, 2), "E-");
}

}  // namespace
