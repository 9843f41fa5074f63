/*
 * Checks suffix lookup, path joining, suffix replacement and the report of a unit's file against
 * results written out by hand. Result texts are often wider than needed or prefilled with junk, so
 * that missing padding shows, and the tests also look at the error text, the captured output and
 * vxinternalerroroccurred. Expected paths use "/" and the rules of Unix-like systems. FileReport
 * gives a unit a name to report, with no real file needed.
 */
#include "run_frame/file_names.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "run_frame/errors.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using FileNames = vxtest::fresh;

// Known rows of the file-kind table, written out here rather than copied
// from it, spread over the table: its first and last rows, codewords of 2
// and 12 characters, suffixes that do not follow their codeword (".d4t",
// ".zp0", ".zpr", ".pi5") and the work, update and auxiliary kinds.
TEST_F(FileNames, DocumentedCodewordsGiveTheirSuffixes) {
  const std::pair<const char*, const char*> rows[] = {
      {"sln", ".sl4"}, {"eq", ".eq4"},  {"lu", ".lu4"},  {"env", ".en4"}, {"smd", ".d4t"}, {"tolvin_print", ".pi5"},
      {"for", ".for"}, {"cds", ".zp7"}, {"cmw", ".zpm"}, {"kxt", ".kxt"}, {"exs", ".exs"}, {"log", ".log"},
      {"rec", ".zpr"}, {"inr", ".zp0"}, {"cnw", ".zp3"}, {"bcv", ".bcv"}, {"swk", ".swk"}, {"iwk", ".iwk"},
      {"xac", ".xac"}, {"ud3", ".ud3"}, {"ud9", ".ud9"}, {"inx", ".inx"},
  };
  for (const auto& [code, suffix] : rows) {
    // At width 6 the two z's after the suffix must turn into blanks.
    vx::ftext suf(6, "zzzzzz"), e(70);
    int32_t len = 0;
    vxsuf(std::string(code) + "   ", suf, len, e);  // trailing blanks do not count
    EXPECT_EQ(e.str(), vxtest::blank_errmes) << code;
    EXPECT_EQ(suf.str(), std::string(suffix) + "  ") << code;
    EXPECT_EQ(len, 4) << code;
  }
  EXPECT_EQ(out(), "");
}

// The rules the whole table keeps: 46 rows, no codeword twice, codewords of
// 2, 3 or 12 lower-case letters and digits (one with an underscore),
// suffixes of exactly 4 characters beginning with ".", and every row found
// by vxsuf.
TEST_F(FileNames, TheCodewordTableKeepsItsRules) {
  const auto table = vx::file_kinds();
  EXPECT_EQ(table.size(), 46u);
  std::set<std::string_view> seen;
  int underscores = 0;
  for (const auto& row : table) {
    const std::string_view c = row.codeword;
    EXPECT_TRUE(seen.insert(c).second) << "twice: " << c;
    EXPECT_TRUE(c.size() == 2 || c.size() == 3 || c.size() == 12) << c;
    for (char ch : c) {
      EXPECT_TRUE(vx::is_lower(ch) || vx::is_digit(ch) || ch == '_') << c;
      underscores += ch == '_';
    }
    EXPECT_EQ(row.suffix.size(), 4u) << c;
    EXPECT_TRUE(row.suffix.starts_with('.')) << c;

    vx::ftext suf(4), e(70);
    int32_t len = 0;
    vxsuf(c, suf, len, e);
    EXPECT_EQ(e.str(), vxtest::blank_errmes) << c;
    EXPECT_EQ(suf.view(), row.suffix) << c;
  }
  EXPECT_EQ(underscores, 1);
}

TEST_F(FileNames, UnknownCodewords) {
  // Wrong case, a leading blank, the mere beginning of "tolvin_print" and an empty codeword are
  // all unknown: the match is exact but for trailing blanks.
  for (const char* code : {"SLN", "Log", " sln", "tolvin", "xyz", ""}) {
    vx::ftext suf(4), e(70);
    int32_t len = 0;
    vxsuf(code, suf, len, e);
    EXPECT_EQ(trimmed(e), "E-Unknown codeword") << code;
    EXPECT_EQ(len, 4) << code;
  }
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_NE(out().find("VXSUF"), std::string::npos);
  // A text narrower than the suffix takes what fits of ".sl4".
  vx::ftext two(2), e(70);
  int32_t len = 0;
  vxsuf("sln", two, len, e);
  EXPECT_EQ(two.str(), ".s");
}

// In the row "../../../x" the first two parts take "/home/u" to "/home" and then to the root, the
// third stays there, and x gives "/x". "..x/y" and ".hidden" hold ordinary names, as only parts
// equal to ".." or "." are special. The blank directory shows the relative name left as it is.
TEST_F(FileNames, FullPaths) {
  struct tc {
    const char* dir;
    const char* rel;
    const char* full;
  };
  const tc cases[] = {
      {"/home/u", "/tmp/x", "/tmp/x"},
      {"/home/u", "a/b", "/home/u/a/b"},
      {"/home/u", "../x", "/home/x"},
      {"/home/u", "./x", "/home/u/x"},
      {"/home/u/", "x", "/home/u/x"},
      {"/home/u   ", "x.har   ", "/home/u/x.har"},
      {"/home/u", "a/../b", "/home/u/b"},
      {"/home/u", "a/./b", "/home/u/a/b"},
      {"/home/u", "a//b", "/home/u/a/b"},
      {"/home/u", "../../../x", "/x"},
      {"/home/u", ".", "/home/u"},
      {"/home/u", "..", "/home"},
      {"/home/u", ".hidden", "/home/u/.hidden"},
      {"/home/u", "..x/y", "/home/u/..x/y"},
      {"/", "x", "/x"},
      {"/", "../x", "/x"},
      {"//", "x", "/x"},
      {"/", ".", "/"},
      {"work", "x", "work/x"},
      {"   ", "x/y", "x/y"},
  };
  for (const auto& c : cases) {
    vx::ftext full(40, "garbage"), e(70);
    vxflpn(c.dir, c.rel, full, e);
    EXPECT_EQ(e.str(), vxtest::blank_errmes) << c.dir << " + " << c.rel;
    EXPECT_EQ(trimmed(full), c.full) << c.dir << " + " << c.rel;
  }
  EXPECT_EQ(out(), "");
}

// "work" has no separator to cut back to, so ".." cannot be resolved. This goes through vx::interr
// and shows in vxinternalerroroccurred, unlike a name that is too long.
TEST_F(FileNames, ParentOfADirectoryWithoutSeparator) {
  vx::ftext full(40), e(70);
  vxflpn("work", "../x", full, e);
  EXPECT_EQ(trimmed(e), "E-Expect / in DirectoryName here");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  const std::string o = out();
  EXPECT_NE(o.find("Making full path name. Illegal combination:"), std::string::npos);
  EXPECT_NE(o.find("DirectoryName=\"work\""), std::string::npos);
  EXPECT_NE(o.find("RelativeName=\"../x\""), std::string::npos);
}

TEST_F(FileNames, LongestFullPath) {
  const std::string dir = "/" + std::string(509, 'd');  // 510 characters
  vx::ftext full(600), e(70);
  vxflpn(dir, "x", full, e);  // 512 characters
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_EQ(trimmed(full), dir + "/x");
  vx::ftext e2(70);
  vxflpn(dir, "xy", full, e2);  // 513 characters
  EXPECT_EQ(trimmed(e2), "E-Output name too long");
  // A result that is too long blanks the whole width, so the good path from the call before must
  // not survive.
  EXPECT_EQ(full.str(), std::string(600, ' '));
  EXPECT_NE(out().find("Length 513 of output name is larger than the allowed maximum of 512."), std::string::npos);
  vx::ftext e3(70);
  // 510 + 1 + 2 is 513, so the loop stops at "xy" and never reaches "z".
  vxflpn(dir, "xy/z", full, e3);  // the directory part alone is too long
  EXPECT_EQ(trimmed(e3), "E-Output name too long");
  vx::ftext e4(70);
  // An absolute name skips the joining but is measured all the same, here 513 characters.
  vxflpn("/a", "/" + std::string(512, 'x'), full, e4);
  EXPECT_EQ(trimmed(e4), "E-Output name too long");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

// The dot in "my.dir" belongs to the directory and stays, "a.b.c" loses just its last suffix, and
// the last two rows show "run.log" fitting in 7 characters and cut in 6.
TEST_F(FileNames, NewSuffix) {
  struct tc {
    const char* name;
    const char* suffix;
    std::size_t width;
    const char* result;
    const char* error;
  };
  const tc cases[] = {
      {"run.sti", ".log", 20, "run.log", ""},
      {"run.sti     ", ".log", 20, "run.log", ""},
      {"my.dir/run", ".log", 20, "my.dir/run.log", ""},
      {"my.dir/run   ", ".log", 20, "my.dir/run.log", ""},
      {"a.b.c", ".x", 20, "a.b.x", ""},
      {"run", ".log", 7, "run.log", ""},
      {"run", ".log", 6, "run.lo", "E-NEWFN not long enough"},
  };
  for (const auto& c : cases) {
    vx::ftext fn(c.width), e(70);
    vxcfe(c.name, c.suffix, fn, e);
    EXPECT_EQ(trimmed(fn), c.result) << c.name;
    EXPECT_EQ(trimmed(e), c.error) << c.name;
  }
}

// A name ending in the separator leaves a blank short name. nlfnam answers 1 for an all-blank name
// and 0 for a text of length 0.
TEST_F(FileNames, NameWithoutDirectoryAndLength) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a/b.har", "b.har"},
      {"b.har", "b.har"},
      {"a/", ""},
      {"dir/sub/x y ", "x y"},
  };
  for (const auto& [name, shortname] : cases) {
    vx::ftext s(10, "zz"), e(70);
    vxshfn(name, s, e);
    EXPECT_EQ(trimmed(s), shortname) << name;
  }
  vx::ftext e(70);
  EXPECT_EQ(nlfnam("abc   ", 6, e), 3);
  EXPECT_EQ(nlfnam("      ", 6, e), 1);
  EXPECT_EQ(nlfnam("", 0, e), 0);
}

class FileReport : public vxtest::fresh {
 protected:
  // A unit with a file of the given name connected to it (not opened).
  int32_t unit_named(const std::string& name) {
    vx::ftext e(70), d(6, "test");
    int32_t unit = 0;
    vxuni2("new", unit, d, e);
    // The report needs just the name, so the other fields are left alone and no file is made on
    // disk.
    vxfiles::unitfile f;
    f.name = name;
    vxfiles::connect(unit, f);
    return unit;
  }
};

// 1 + 25 + 2 + 40 + 3 gives 71 characters, within the 77 allowed on one line; with a name of 50
// the sum is 81 and the name moves to a second line.
TEST_F(FileReport, LabelAndNameOnTheTerminal) {
  const std::string label = "Headers above are on file";  // 25 characters
  const std::string n40 = "/" + std::string(39, 'n');
  const std::string n50 = "/" + std::string(49, 'n');
  vx::ftext e(70);
  vxiefn(0, unit_named(n40), label, e);
  ASSERT_EQ(term.lines.size(), 1u);
  EXPECT_EQ(term.lines[0], " (" + label + " '" + n40 + "'.)");
  EXPECT_EQ(term.lines[0].size(), 72u);  // 71 and the leading blank
  term.clear();
  vxiefn(0, unit_named(n50), label, e);
  const std::vector<std::string> two = {" (" + label, "   '" + n50 + "'.)"};
  EXPECT_EQ(term.lines, two);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
}

// In a file both lines of a split report carry a "!". The second name makes 3 + 9 + 2 + 70 + 3 =
// 87 characters and so takes two lines.
TEST_F(FileReport, LabelAndNameOnAFile) {
  std::string path;
  const int32_t out_unit = vxtest::temp_unit(path);
  vx::ftext e(70);
  vxiefn(out_unit, unit_named("/tmp/short.har"), "Read from", e);
  vxiefn(out_unit, unit_named("/" + std::string(69, 'n')), "Read from", e);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_EQ(vxtest::read_file(path),
            " ! (Read from '/tmp/short.har'.)\n ! (Read from\n ! '/" + std::string(69, 'n') + "'.)\n");
  EXPECT_EQ(out(), "");
  // EXPECT checks let the test run on after a failure, so the temporary file is removed then too.
  std::remove(path.c_str());
}

TEST_F(FileReport, UnitWithoutAFile) {
  vx::ftext e(70);
  // The test connects no file to unit 60, so vxiefn finds no name. The IOSTAT shown is its fixed
  // 0.
  vxiefn(0, 60, "Label", e);
  EXPECT_EQ(trimmed(e), "E-INQUIRE ERROR");
  EXPECT_NE(out().find("   ** INQUIRE ERROR on unit number     60."), std::string::npos);
  EXPECT_NE(out().find("      (IOSTAT value is      0.)"), std::string::npos);
  EXPECT_NE(out().find("VXIEFN"), std::string::npos);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  // In a fatal-error situation nothing is written.
  term.clear();
  // An error text on entry makes vxiefn return before it writes, and the earlier error is kept.
  vx::ftext fatal(70, "E-Earlier");
  vxiefn(0, 60, "Label", fatal);
  EXPECT_EQ(trimmed(fatal), "E-Earlier");
  EXPECT_EQ(out(), "");
}

}  // namespace
