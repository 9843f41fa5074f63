/*
 * Exercises the close, delete and positioning routines on real files in a temporary directory,
 * checking the error text, the printed lines and what is left on disk or in the unit tables. Most
 * tests get a unit with a file from one helper, which also clears the printed text, so that later
 * output checks see what came after the open. Failures are provoked by a counter of closes that
 * are to fail, by an error text set before the call, by a stopping run or by a unit without a
 * file. The messages that name unit 51 or 52 depend on the order in which the pool hands units
 * out.
 */
#include "run_frame/close_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "run_frame/creation_records.h"
#include "run_frame/open_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

using vxtest::blank;
using vxtest::trimmed;

namespace fs = std::filesystem;

class Close : public vxtest::in_temp_dir {
 protected:
  // A unit with a new file of the type opened on it.
  int32_t opened(const std::string& name, std::string_view type = "formatted", std::string_view status = "new") {
    // The unit has to be drawn before the open, which takes its number. One error text serves both
    // calls and must still be blank at the end.
    int32_t u = 0, ok = 0;
    vx::ftext e(70);
    vxunit("new", u, e);
    vx::opflpn_with(vx::plain_creation, u, name, status, type, ok, e);
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(blank(e));
    term.clear();
    return u;
  }
  bool has(std::string_view t) const { return out().find(t) != std::string::npos; }
  // Writes the bytes without going through the unit layer, so no unit is drawn and no unit table
  // changes. A failed ASSERT here leaves this helper only, not the test that called it.
  static void make_file(const std::string& name, const std::string& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // The per-unit tables count from 1 for unit 51, hence the 50 taken off.
  static char tempmark(int32_t u) { return vxbas1::st.istempcopyopen(u - 50); }
};

TEST_F(Close, StatusMustBeLowerCase) {
  const int32_t u = opened("a.txt");
  vx::ftext e(70);
  // With a blank error text on entry a wrong status is refused before anything is closed, so the
  // same unit can be closed properly in the second half.
  clfile(u, "KEEP", e);
  EXPECT_EQ(trimmed(e), "E-Unexpected status");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_TRUE(has("  Status must be lowercase 'keep' or 'delete'\n"));
  EXPECT_TRUE(vxfiles::connected(u));  // not closed

  vx::ftext e2(70);
  clfile(u, "keep  ", e2);  // trailing blanks do not count
  EXPECT_TRUE(blank(e2));
  EXPECT_FALSE(vxfiles::connected(u));
  EXPECT_TRUE(fs::exists("a.txt"));
}

TEST_F(Close, ATemporaryCopyIsDeletedWhateverTheCloseAsks) {
  const int32_t u = opened("copy.tmg", "unformatted");
  int32_t lu = u;
  vx::ftext d(6), e(70);
  vxuni2("tempcopy", lu, d, e);
  // The temporary mark outranks "keep". It must also go back to 'n', or the next file opened on
  // this still allocated unit would be taken for a temporary copy.
  clfile(u, "keep", e);
  EXPECT_TRUE(blank(e));
  EXPECT_FALSE(fs::exists("copy.tmg"));
  EXPECT_EQ(tempmark(u), 'n');
  EXPECT_EQ(vxbas1::st.unitalloc(u - 50), 1);  // still handed out
}

TEST_F(Close, AnUnexpectedStatusInAFatalSituationKeepsTheFile) {
  const int32_t u = opened("f.txt");
  vx::ftext e(70, "E-Earlier trouble");
  // The same kind of bad status as in the first test, but with an error already present: it is
  // replaced by "keep" instead of being refused, and it does not count as an internal error.
  clfile(u, "remove", e);
  EXPECT_EQ(trimmed(e), "E-Earlier trouble");
  EXPECT_EQ(out(),
            "  (In subroutine CLFILE,\n"
            "   status set to 'keep' for file in fatal error situation.)\n");
  EXPECT_FALSE(vxfiles::connected(u));
  EXPECT_TRUE(fs::exists("f.txt"));
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

TEST_F(Close, FailedClosesAreTriedFourTimes) {
  const int32_t u = opened("r.txt");
  // One close fails and the second try succeeds, which is what the printed ThisTry=2 reports.
  vxfiles::st.failing_closes = 1;
  vx::ftext e(70);
  clfile(u, "delete", e);
  EXPECT_TRUE(blank(e));
  EXPECT_EQ(out(), "  [CLFILE. Success with ThisTry=2. UNIT=" + std::to_string(u) + ".]\n");
  EXPECT_FALSE(fs::exists("r.txt"));

  const int32_t u2 = opened("s.txt");
  // Four failures use up all the tries, so clfile gives up; the counter back at 0 shows that four
  // tries were made. The number is 52 because unit 51, though closed, was not given back to the
  // pool. The file stays connected, and the last part closes the same unit again.
  vxfiles::st.failing_closes = 4;
  clfile(u2, "keep", e);
  EXPECT_EQ(trimmed(e), "E-Error closing unit");
  EXPECT_TRUE(
      has("    ** ERROR closing file attached to unit number     52.\n"
          "       (IOSTAT value is      5.)\n"));
  EXPECT_TRUE(has(" Input/output error\n"));
  EXPECT_TRUE(vxfiles::connected(u2));
  EXPECT_EQ(vxfiles::st.failing_closes, 0);

  // In a fatal-error situation a close that never works says nothing.
  term.clear();
  // The earlier call has used the counter up, so it is set again.
  vxfiles::st.failing_closes = 4;
  vx::ftext e2(70, "E-Earlier");
  clfile(u2, "keep", e2);
  EXPECT_EQ(trimmed(e2), "E-Earlier");
  EXPECT_EQ(out(), "");
}

TEST_F(Close, ClseqInAFatalSituationRewindsClosesAndClearsTheMark) {
  const int32_t u = opened("h.har", "header");
  // Four data bytes between two length words of four bytes each give the 12 bytes compared below.
  ASSERT_EQ(vxfiles::write_record(u, "ABCD"), 0);
  vx::ftext e(70, "E-Something failed");
  clseq(u, "keep", e);
  EXPECT_EQ(trimmed(e), "E-Something failed");
  EXPECT_FALSE(vxfiles::connected(u));
  EXPECT_EQ(vxbas1::st.vxishafile(u - 50), 0);
  EXPECT_EQ(vxtest::read_file("h.har"), std::string("\x04\0\0\0ABCD\x04\0\0\0", 12));
  EXPECT_EQ(out(), "");

  // A unit without a file, the run going on: an internal error.
  vx::ftext e2(70);
  clseq(u, "keep", e2);
  EXPECT_EQ(trimmed(e2), "E-No file connected to unit");
  EXPECT_TRUE(has("  (ERROR RETURN FROM ROUTINE: CLSEQ)\n"));

  // While the run stops, clseq goes on past its failures.
  term.clear();
  // From here on the run counts as stopping, so clseq no longer returns at the missing file. It
  // goes on to the rewind, and the failure of that is the one left in the error text.
  vxsstp(1);
  vx::ftext e3(70);
  clseq(u, "keep", e3);
  EXPECT_TRUE(has(" [VXFLATUN. %% There is no file connected to unit     51]\n"));
  EXPECT_EQ(trimmed(e3), "E-ERROR REWINDING FILE");
  EXPECT_FALSE(has("(ERROR RETURN FROM ROUTINE: CLSEQ)"));
}

TEST_F(Close, BackspaceRewindAndEndfile) {
  const int32_t u = opened("b.bin", "unformatted");
  for (const char* r : {"one", "two", "three"}) ASSERT_EQ(vxfiles::write_record(u, r), 0);
  vx::ftext e(70);
  // Zero and negative counts must leave the file where it is, after "three"; the end-of-file read
  // below shows it.
  for (int32_t n : {0, -3}) {
    vxbsp(u, n, e);
    EXPECT_TRUE(blank(e));
  }
  std::string rec;
  EXPECT_EQ(vxfiles::read_record(u, rec), vxfiles::ios_eof);
  // Meeting the end of the file does not count as a record to step back over: two back from the
  // end is just after "one", so the next read gives "two".
  vxbsp(u, 2, e);
  ASSERT_EQ(vxfiles::read_record(u, rec), 0);
  EXPECT_EQ(rec, "two");
  // Written just after "two", the end-of-file record cuts off "three"; after the rewind two
  // records can be read and then the end is met.
  vxwndf(u, e);
  EXPECT_TRUE(blank(e));
  vxrew(u, e);
  ASSERT_EQ(vxfiles::read_record(u, rec), 0);
  ASSERT_EQ(vxfiles::read_record(u, rec), 0);
  EXPECT_EQ(vxfiles::read_record(u, rec), vxfiles::ios_eof);

  // Failures on a unit without a file.
  const int32_t none = 200;
  vxbsp(none, 1, e);
  EXPECT_EQ(trimmed(e), "E-ERROR backspacing file");
  EXPECT_TRUE(has("   ** ERROR backspacing file attached to unit number 200.\n"));
  vx::ftext e2(70);
  vxrew(none, e2);
  EXPECT_EQ(trimmed(e2), "E-ERROR REWINDING FILE");
  EXPECT_TRUE(has("  (ERROR RETURN FROM ROUTINE: VXREW )\n"));
  vx::ftext e3(70);
  vxwndf(none, e3);
  EXPECT_EQ(trimmed(e3), "E-ENDFILE error");
}

TEST_F(Close, EndseqPositionsAfterTheLastRecord) {
  struct row {
    const char* word;
    int records;
  };
  // Each kind is tried with an empty file and with five records, and the upper-case word shows
  // that letter case does not matter to endseq.
  const row rows[] = {{"unformatted", 0}, {"header", 5}, {"FORMATTED", 0}, {"formatted", 5}};
  int k = 0;
  for (const auto& r : rows) {
    const bool text_file = r.word[0] == 'f' || r.word[0] == 'F';
    const std::string name = "e" + std::to_string(++k);
    const int32_t u = opened(name, text_file ? "formatted" : "unformatted");
    for (int i = 1; i <= r.records; ++i)
      ASSERT_EQ(text_file ? vxfiles::write_line(u, "line") : vxfiles::write_record(u, "rec"), 0);
    vx::ftext e(70);
    // Without the rewind the file would already stand at its end, and endseq would have nothing to
    // do.
    vxrew(u, e);
    int32_t positioned = 0;
    endseq(u, r.word, positioned, e);
    EXPECT_EQ(positioned, 1) << r.word;
    EXPECT_TRUE(blank(e));
    ASSERT_EQ(text_file ? vxfiles::write_line(u, "added") : vxfiles::write_record(u, "added"), 0);
    const std::string content = vxtest::read_file(name);
    if (text_file) {
      std::string expect;
      for (int i = 1; i <= r.records; ++i) expect += "line\n";
      EXPECT_EQ(content, expect + "added\n");
    } else {
      // A record takes its data plus 8 bytes of length words: 3 + 8 = 11 for "rec" and 5 + 8 = 13
      // for "added". Five records give 5 * 11 + 13 = 68, an empty start gives 13.
      EXPECT_EQ(content.size(), static_cast<std::size_t>(r.records * 11 + 13));
    }
  }
}

TEST_F(Close, EndseqRefusesOtherWordsAndReportsReadErrors) {
  const int32_t u = opened("t.txt");
  vx::ftext e(70);
  // Starting from -1 shows that endseq itself sets the 0 when it refuses.
  int32_t positioned = -1;
  endseq(u, "header   ", positioned, e);
  EXPECT_EQ(trimmed(e), "E-UNEXPECTED FILE TYPE");
  EXPECT_EQ(positioned, 0);

  // A text file read as binary records.
  ASSERT_EQ(vxfiles::write_line(u, "text"), 0);
  vx::ftext e2(70);
  endseq(u, "unformatted", positioned, e2);
  EXPECT_EQ(trimmed(e2), "E-Read error");
  EXPECT_TRUE(has("   **STOP since error during read from unit number 51.\n"));
  EXPECT_EQ(positioned, 0);
}

TEST_F(Close, PosfilFindsALabelBeforeThePosition) {
  const int32_t u = opened("p.bin", "unformatted");
  for (const char* r : {"AAAA first", "XXNBsecond", "CCCC third"}) ASSERT_EQ(vxfiles::write_record(u, r), 0);
  vx::ftext e(70);
  vxrew(u, e);
  std::string rec;
  // Reading all three records leaves the file at its end, so the label can be found only by the
  // second search, from the top.
  for (int i = 0; i < 3; ++i) vxfiles::read_record(u, rec);
  posfil(u, "XXNB", vxbas1::st.tfilpb, e);
  EXPECT_TRUE(blank(e));
  EXPECT_EQ(vxbas1::st.tfilpb.str(), "XXNB");
  ASSERT_EQ(vxfiles::read_record(u, rec), 0);
  EXPECT_EQ(rec, "CCCC third");

  // The search is exact: another letter case is another label.
  posfil(u, "xxnb", vxbas1::st.tfilpb, e);
  EXPECT_EQ(trimmed(e), "E-Header \"xxnb\" not found");
  EXPECT_TRUE(has("  %% While searching unit number 51,\n   unable to find header 'xxnb'.\n"));
  ASSERT_EQ(vxfiles::read_record(u, rec), 0);
  EXPECT_EQ(rec, "AAAA first");  // left rewound

  int32_t found = -1;
  // A lead field of three characters cannot hold the four of the label, which is an error rather
  // than a label not found.
  vx::ftext small(3), e2(70);
  psfils(u, "XXNB", small, found, e2);
  EXPECT_EQ(trimmed(e2).substr(0, 8), "E--TYPE:");
}

TEST_F(Close, PsfilsReportsARecordTooShortForTheLabel) {
  const int32_t u = opened("q.bin", "unformatted");
  // Two bytes cannot fill a label of four characters, so psfils stops with a read error instead of
  // passing over the record.
  ASSERT_EQ(vxfiles::write_record(u, "AB"), 0);
  vx::ftext e(70);
  vxrew(u, e);
  int32_t found = -1;
  psfils(u, "XXNB", vxbas1::st.tfilpb, found, e);
  EXPECT_EQ(trimmed(e), "E-Read error");
  EXPECT_TRUE(has(" Header is: XXNB\n"));
  EXPECT_TRUE(has("  (ERROR RETURN FROM ROUTINE: PSFILS)\n"));
}

TEST_F(Close, DeletingIsDoneWithoutAShell) {
  make_file("keep.me", "k");
  const std::string odd = "a'b\"c$(touch x);d`touch y`e f";
  make_file(odd, "o");
  vx::ftext e(70);
  // A shell would run the touch commands in this name and create x or y; the directory listing
  // below, with keep.me alone, shows that none did. The trailing blanks are not part of the name.
  vxd1fl(odd + "   ", 1, e);
  EXPECT_TRUE(blank(e));
  EXPECT_FALSE(fs::exists(odd));
  // A file that does not exist counts as deleted, even with report 1.
  vxd1fl("never.there", 1, e);
  EXPECT_TRUE(blank(e));
  int n = 0;
  for (const auto& entry : fs::directory_iterator(".")) {
    ++n;
    EXPECT_EQ(entry.path().filename(), "keep.me");
  }
  EXPECT_EQ(n, 1);

  // The file-layer method on its own.
  make_file("second.way", "s");
  // This method needs a unit for its open and close, so the checks below cover both the unit and
  // the echo column.
  vxtd1fl("second.way", "filelayer", e);
  EXPECT_TRUE(blank(e));
  EXPECT_FALSE(fs::exists("second.way"));
  EXPECT_EQ(vxrun::col(15), 'y');         // echo setting restored
  EXPECT_EQ(vxbas1::st.unitalloc(1), 0);  // unit given back

  vxtd1fl("x", "shell", e);
  EXPECT_EQ(trimmed(e), "E-Unexpected MethodToUse shell");
}

TEST_F(Close, EmptyingADirectoryLeavesItsSubdirectories) {
  fs::create_directories("d/sub");
  for (const char* f : {"d/one.dat", "d/.hidden", "d/it's;$(x).txt", "d/sub/inner"}) make_file(f, "z");
  // The link leads to a directory but must go like a file: the link itself is removed, and what it
  // points to is not entered.
  fs::create_symlink("/", "d/link");
  vx::ftext e(70);
  vxdfld("d", e);
  EXPECT_TRUE(blank(e));
  int n = 0;
  for (const auto& entry : fs::directory_iterator("d")) {
    ++n;
    EXPECT_EQ(entry.path().filename(), "sub");
  }
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(fs::exists("d/sub/inner"));
  EXPECT_FALSE(fs::exists("vxcrxxx.sti"));
  EXPECT_EQ(vxrun::col(15), 'y');
}

}  // namespace
