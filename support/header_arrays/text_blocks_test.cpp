/*
 * Moves lines of text between text files, direct-access files and binary files and compares the
 * records of the target with hand-built ones. Several tests write a block, look at its raw
 * records, then move it back into a fresh file, which also shows what a round trip changes. The
 * fixture makes the temporary files and turns a call into its message text, an empty text meaning
 * success. FOUND and N are often reused from call to call, so N must be set again before a copy
 * out of a direct-access file, which takes it as input.
 */
#include "header_arrays/text_blocks.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "header_arrays/header_writers.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/direct_records.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/work_arrays.h"

namespace {

using recdump::rec;

// Both file makers below add their names to paths, and TearDown deletes what is listed there after
// the base class has finished. A file made in another way must be added by hand or it stays
// behind.
struct TextBlocks : hatest::files {
  std::vector<std::string> paths;
  void TearDown() override {
    hatest::files::TearDown();
    for (const auto& p : paths) std::remove(p.c_str());
  }
  // A text file holding the lines, rewound.
  int32_t text_file(const std::vector<std::string>& lines) {
    std::string path;
    const int32_t u = vxtest::temp_unit(path);
    paths.push_back(path);
    // EXPECT rather than ASSERT: a fatal gtest assertion returns without a value and does not
    // compile in a function that returns one.
    for (const auto& l : lines) EXPECT_EQ(vxfiles::write_line(u, l), 0);
    EXPECT_EQ(vxfiles::rewind(u), 0);
    return u;
  }
  // Reads the file by its name and not through the unit, so a test gets the whole text wherever
  // the unit stands.
  std::string text_of(int32_t u) {
    std::string name;
    vxfiles::name_of(u, name);
    return vxtest::read_file(name);
  }
  // A new direct-access file of records of RECL characters holding the
  // lines.
  int32_t direct_file(int32_t recl, const std::vector<std::string>& lines = {}) {
    // A writable array is needed, since mkstemp replaces the six X in place.
    char name[] = "/tmp/vxdaXXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    ::close(fd);
    // mkstemp is wanted for the unique name. The file it made goes away again, so that opdir with
    // "new" finds none of that name.
    std::remove(name);
    paths.push_back(name);
    int32_t u = 0, ok = 0;
    e.fill();
    vxunit("new", u, e);
    opdir(u, name, "new", "formatted", recl, 0, 0, ok, e);
    EXPECT_EQ(ok, 1);
    int32_t n = 0;
    // Records are numbered from 1 and filled to RECL: with 20, "alpha" gets 15 trailing blanks.
    // Without lines no record is written and the file serves as a target.
    for (const auto& l : lines) zpptrc(u, ++n, vx::padded(l, static_cast<std::size_t>(recl)), e);
    EXPECT_EQ(err(), "");
    return u;
  }
  // vxdt4b; the ERRMES text.
  std::string move(std::string_view action, int32_t u1, int32_t u2, int32_t recl, std::string_view header,
                   int32_t& found, int32_t& n) {
    // Cleared before the call, so that the message of an earlier refused call is not taken for the
    // result of this one.
    e.fill();
    vxdt4b(action, u1, u2, recl, header, found, n, e);
    return err();
  }
};

TEST_F(TextBlocks, TextFileToFourB) {
  // Lines of significant lengths 5, 0 and 12: L is 12.
  const int32_t t = text_file({"first", "", "twelve chars   "});
  const int32_t b = unit_on();
  int32_t found = -1, n = -1;
  ASSERT_EQ(move("tto4b", t, b, 0, "CMDF", found, n), "");
  EXPECT_EQ(n, 3);
  EXPECT_EQ(found, -1);  // not set by a copy into a binary file
  const auto recs = written(b);
  ASSERT_EQ(recs.size(), 5u);
  EXPECT_EQ(recs[0], "CMDF");
  EXPECT_EQ(recs[1], rec().t("    ").i(3).i(12).str());
  // Four blanks and L = 12 characters make records of 16; the empty line below is stored as 16
  // blanks and not as a shorter record.
  EXPECT_EQ(recs[2], "    first       ");
  EXPECT_EQ(recs[3], "                ");
  EXPECT_EQ(recs[4], "    twelve chars");
  // The text file stands after its last line.
  std::string line;
  EXPECT_EQ(vxfiles::read_line(t, line), vxfiles::ios_eof);

  // Back to a text file: lines cut after their last non-blank, a blank line
  // as one blank.
  const int32_t back = text_file({});
  // The label was written as "CMDF" and is asked for as "cmdf": the search does not depend on
  // case.
  ASSERT_EQ(move("4btot", back, b, 0, "cmdf", found, n), "");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(text_of(back), "first\n \ntwelve chars\n");

  // An empty text file: N 0, L 1 and no line records.
  const int32_t empty = unit_on();
  ASSERT_EQ(move("tto4b", text_file({}), empty, 0, "STFL", found, n), "");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(written(empty), (std::vector<std::string>{"STFL", rec().t("    ").i(0).i(1).str()}));
}

TEST_F(TextBlocks, LinesAreCutAt512) {
  const std::string longline = std::string(600, 'a');
  const int32_t b = unit_on();
  int32_t found = 0, n = 0;
  // The cut gives no message: 512 of the 600 characters are stored, the other 88 are lost, and N
  // is still 1.
  ASSERT_EQ(move("tto4b", text_file({longline}), b, 0, "ZPFL", found, n), "");
  const auto recs = written(b);
  EXPECT_EQ(recs[1], rec().t("    ").i(1).i(512).str());
  EXPECT_EQ(recs[2], "    " + std::string(512, 'a'));
}

TEST_F(TextBlocks, HaBlocks) {
  struct named {
    const char* header;
    const char* longname;
  };
  const named table[] = {{"ZPFL", "Lines of the ZEPLA Input file"},
                         {"CMDF", "Lines of the Command file"},
                         {"STFL", "Lines of the STI file used to run ZEPLA"},
                         {"OTHR", "[Written by VXDT4B]"}};
  for (const auto& t : table) {
    // A block of three lines of 12 characters.
    const int32_t b = ha_unit();
    int32_t found = 0, n = 0;
    // Significant lengths are 8, 0 and 12, so L is 12; the trailing blanks of the first line do
    // not count.
    ASSERT_EQ(move("ttoha", text_file({"line one    ", "", "line three !"}), b, 0, t.header, found, n), "");
    EXPECT_EQ(n, 3);
    const auto recs = written(b);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[1].substr(10, 70), vx::padded(t.longname, 70));
    // The strings follow one another without separators, 3 times 12 = 36 characters, so the gap is
    // 4 blanks of the first line and 12 of the second.
    EXPECT_EQ(recs[2].substr(16), "line one                line three !");
    // The shared character work array must be given back after each move, here after writing,
    // below after reading and further down after a refusal.
    EXPECT_FALSE(vxcwk::st.cwork.allocated());

    const int32_t back = text_file({});
    ASSERT_EQ(move("hatot", back, b, 0, t.header, found, n), "");
    EXPECT_EQ(found, 1);
    EXPECT_EQ(text_of(back), "line one\n \nline three !\n");
    EXPECT_FALSE(vxcwk::st.cwork.allocated());
  }
  // An empty block.
  const int32_t b = ha_unit();
  int32_t found = 0, n = -1;
  ASSERT_EQ(move("ttoha", text_file({}), b, 0, "CMDF", found, n), "");
  EXPECT_EQ(n, 0);
  const int32_t back = text_file({});
  // An empty block is still found: FOUND 1 with N 0 differs from a missing block, which gives
  // FOUND 0.
  ASSERT_EQ(move("hatot", back, b, 0, "CMDF", found, n), "");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(text_of(back), "");
  // Not on the file: nothing happens.
  ASSERT_EQ(move("hatot", back, b, 0, "ZPFL", found, n), "");
  EXPECT_EQ(found, 0);
}

TEST_F(TextBlocks, DirectAccessFiles) {
  const int32_t d = direct_file(20, {"alpha", "", "gamma delta"});
  const int32_t b = unit_on();
  // N is input here and tells how many records to take. L comes from the longest line, "gamma
  // delta" with 11 characters, not from the record length of 20.
  int32_t found = 0, n = 3;
  ASSERT_EQ(move("dto4b", d, b, 20, "ZPFL", found, n), "");
  EXPECT_EQ(n, 3);
  auto recs = written(b);
  ASSERT_EQ(recs.size(), 5u);
  EXPECT_EQ(recs[1], rec().t("    ").i(3).i(11).str());
  EXPECT_EQ(recs[4], "    gamma delta");

  // Into another direct-access file of records of 12.
  const int32_t d2 = direct_file(12);
  ASSERT_EQ(move("4btod", d2, b, 12, "ZPFL", found, n), "");
  EXPECT_EQ(found, 1);
  vx::ftext r(12);
  zpgtrc(d2, 3, r, e);
  EXPECT_EQ(r.str(), "gamma delta ");

  // N = 0: the label, a count record of 0 and 1, no lines.
  const int32_t b0 = unit_on();
  // The calls before left 3 in n. The file still holds three records, so it is N alone that makes
  // this block empty.
  n = 0;
  ASSERT_EQ(move("dto4b", d, b0, 20, "ZPFL", found, n), "");
  EXPECT_EQ(written(b0), (std::vector<std::string>{"ZPFL", rec().t("    ").i(0).i(1).str()}));

  // "ha" both ways.
  const int32_t h = ha_unit();
  n = 3;
  ASSERT_EQ(move("dtoha", d, h, 20, "ZPFL", found, n), "");
  const int32_t d3 = direct_file(11);
  ASSERT_EQ(move("hatod", d3, h, 11, "ZPFL", found, n), "");
  vx::ftext r11(11);
  zpgtrc(d3, 1, r11, e);
  EXPECT_EQ(r11.str(), "alpha      ");
  // Records shorter than the strings.
  const int32_t d4 = direct_file(10);
  // The strings are 11 long: records of 11 took them above, records of 10 are refused rather than
  // filled with cut lines.
  EXPECT_EQ(move("hatod", d4, h, 10, "ZPFL", found, n), "E-ChLRead is too large");
  EXPECT_FALSE(vxcwk::st.cwork.allocated());
}

TEST_F(TextBlocks, RecordLengths) {
  // A block of lines of 100 characters into records of 80.
  const int32_t b = unit_on();
  int32_t found = 0, n = 0;
  ASSERT_EQ(move("tto4b", text_file({std::string(100, 'x')}), b, 0, "CMDF", found, n), "");
  const int32_t d = direct_file(80);
  EXPECT_EQ(move("4btod", d, b, 80, "CMDF", found, n), "E-LLDAF,MAXL problem");
  // (What a file from outside holds is the user's error.)
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  // Records above 512 for every action with a direct-access file.
  for (const char* action : {"dto4b", "dtoha", "4btod", "hatod"})
    EXPECT_EQ(move(action, d, b, 600, "CMDF", found, n), "E-MMLINE is too small") << action;
  // Text files have no record length.
  const int32_t t = text_file({});
  EXPECT_EQ(move("4btot", t, b, 600, "CMDF", found, n), "");
  // A block of lines above 512 characters: the file is damaged.
  vxbas1::st.vxinternalerroroccurred = 0;
  // Written record by record, because a copy from a text file cuts at 512 and cannot produce such
  // a block.
  const int32_t big = unit_on();
  ASSERT_EQ(vxfiles::write_record(big, "CMDF"), 0);
  ASSERT_EQ(vxfiles::write_record(big, rec().t("    ").i(1).i(600).str()), 0);
  ASSERT_EQ(vxfiles::write_record(big, "    " + std::string(600, 'y')), 0);
  EXPECT_EQ(move("4btot", t, big, 0, "CMDF", found, n), "E-MMLINE is too small");
  // The message is the same as for a record length of 600 in the call; the flag left at 0 and the
  // printed lines tell a damaged file from a wrong call.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_TRUE(printed("is damaged")) << out();
  EXPECT_TRUE(printed("(found in header 'CMDF').")) << out();
}

TEST_F(TextBlocks, CopiesBetweenBinaryFiles) {
  const int32_t src = unit_on();
  int32_t found = 0, n = 0;
  // The block stands between two other labels, so the copy has to find its start and stop after
  // its own two lines.
  ASSERT_EQ(vxfiles::write_record(src, "OTHR"), 0);
  ASSERT_EQ(move("tto4b", text_file({"one", "two"}), src, 0, "CMDF", found, n), "");
  ASSERT_EQ(vxfiles::write_record(src, "LAST"), 0);
  const int32_t dst = unit_on();
  ASSERT_EQ(move("4bto4b", src, dst, 0, "CMDF", found, n), "");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(written(dst), (std::vector<std::string>{"CMDF", rec().t("    ").i(2).i(3).str(), "    one", "    two"}));
  // Not there: nothing is written.
  ASSERT_EQ(move("4bto4b", src, dst, 0, "STFL", found, n), "");
  EXPECT_EQ(found, 0);
  // The four records are those of the first copy: label, counts and two lines.
  EXPECT_EQ(written(dst).size(), 4u);
}

TEST_F(TextBlocks, CallsAreChecked) {
  int32_t found = 0, n = 0;
  EXPECT_EQ(move("tto5b", 0, 0, 0, "CMDF", found, n), "E-Unexpected ACTION: tto5b");
  // A header must have exactly four characters; five and three are both refused, and as a mistake
  // of the caller this sets the internal error flag.
  EXPECT_EQ(move("tto4b", 0, 0, 0, "CMDFL", found, n), "E-HEADER problem");
  EXPECT_EQ(move("tto4b", 0, 0, 0, "CMD", found, n), "E-HEADER problem");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(TextBlocks, DamagedCountsAreRefusedBeforeUse) {
  struct damaged {
    const char* what;
    int32_t n, l;
    std::string error;
  };
  // The file built below holds one line of 5 characters, so 1 and 5 would be the right counts.
  // Negative values get a message of their own, while a count that is too high ends as a read past
  // the end of the file.
  const damaged table[] = {
      {"negative number of lines", -3, 5, "E-Damaged text block"},
      {"negative line length", 2, -1, "E-Damaged text block"},
      {"more lines than the file holds", 2000000000, 5, "E--END OF FILE DURING READ"},
      {"one line more than the file holds", 2, 5, "E--END OF FILE DURING READ"},
  };
  for (const auto& d : table) {
    for (const char* action : {"4btot", "4btod", "4bto4b"}) {
      const int32_t b = unit_on();
      ASSERT_EQ(vxfiles::write_record(b, "CMDF"), 0);
      ASSERT_EQ(vxfiles::write_record(b, rec().t("    ").i(d.n).i(d.l).str()), 0);
      ASSERT_EQ(vxfiles::write_record(b, "    abcde"), 0);
      const int32_t t = std::string_view(action) == "4btod" ? direct_file(20) : text_file({});
      const bool copy = std::string_view(action) == "4bto4b";
      const int32_t target = copy ? unit_on() : t;
      int32_t found = 0, n = 0;
      // A copy between binary files takes the source first; the other two actions take the text or
      // direct-access file first and the binary source second.
      EXPECT_EQ(move(action, copy ? b : target, copy ? target : b, 20, "CMDF", found, n), d.error)
          << d.what << " " << action;
      if (copy) {
        // Not even the label may be there, also when just the second line is missing: the source
        // block has to be checked to its end before the first write.
        EXPECT_TRUE(written(target).empty()) << d.what;
      }
    }
  }
  // An "ha" block whose description claims more strings than the file can
  // hold: refused before the work array is asked for.
  const int32_t h = ha_unit();
  int32_t version = 0;
  e.fill();
  // Claims 100000000 strings of 80, which is 8000000000 characters and more than a 32-bit integer
  // holds, with no strings written after it.
  writer2ham(h, "CMDF", "1C", "FULL", "Lines of the Command file", 100000000, 80, version, e);
  ASSERT_EQ(err(), "");
  int32_t found = 0, n = 0;
  EXPECT_EQ(move("hatot", text_file({}), h, 0, "CMDF", found, n), "E--END OF FILE DURING READ");
  EXPECT_FALSE(vxcwk::st.cwork.allocated());
}

}  // namespace
