#include "text_data/layout_lines.h"

#include <array>
#include <string>

#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using LayoutLines = vxtest::fresh;

// Replacement text 1 is the digit 7.
struct replacements {
  vx::TextArr repl{5, 200};
  std::array<int32_t, 5> len{1, 0, 0, 0, 0};
  replacements() { repl(1).set("7"); }
};

// The lines written by wrparl for the heading lines given, on a file of
// width 200.
std::string written(const std::vector<std::string>& heads, int32_t first, int32_t last, int32_t w, int32_t nrepl,
                    vx::fstr e) {
  std::string path;
  int32_t unit = vxtest::temp_unit(path);
  int32_t width = unit;
  vxunit("w200", width, e);
  vx::TextArr lines(static_cast<int64_t>(heads.size()), 200);
  for (std::size_t k = 0; k < heads.size(); ++k) lines(static_cast<int64_t>(k + 1)).set(heads[k]);
  replacements r;
  wrparl(unit, lines, first, last, r.repl, nrepl, r.len, w, e);
  const std::string text = vxtest::read_file(path);
  vxfiles::disconnect(unit);
  std::remove(path.c_str());
  return text;
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

struct layout_case {
  std::string head;
  std::string line;  // the written line, without its line end
};

TEST_F(LayoutLines, GroupsAndPlaceHoldersOnALineOfForty) {
  const std::string longtext = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMN";  // 50 characters
  const layout_case table[] = {
      {"Page %1 of the display", "Page 7 of the display"},
      {"%C(Title%C)", blanks(17) + "Title"},
      // The group Page 7 and a blank ends in column 40, which is not written.
      {"Left%R(Page %1 %R)", "Left" + blanks(29) + "Page 7"},
      {"50% more", "50% more"},
      {"%L(%L)x", "x"},
      {"x%L(A%L)y", "xAy"},
      {"ab%R(XY%R)", "ab" + blanks(36) + "X"},
      // A right group of one character in the one column left for it.
      {"%R(XY%R)%R(Z%R)", blanks(37) + "ZX"},
      // The left opener is found first: what stands before it is plain text.
      {"%C(a%C) %L(b%L)", "%C(a%C) b"},
      // Text before an opener keeps its place-holders.
      {"p%1 %L(q%1%L)", "p%1 q7"},
      {"a %2 b %0 c %-1 d %x e % f", "a %2 b %0 c %-1 d %x e % f"},
      {"%C(Page %1%C)", blanks(17) + "Page 7"},
      {"%+1 is seven", "7 is seven"},
      // A group inside three others: its opener is plain text.
      {"%L(%L(%L(%L(x%L)%L)%L)%L)y", "%L(x%L)y"},
      // A centred text longer than the line, cut to W and written from column 1.
      {"%C(" + longtext + "%C)", longtext.substr(0, 39)},
      // A group without its closer, an opener with no room for one, a closer alone.
      {"a%L(b", "a%L(b"},
      {"a%L(", "a%L("},
      {"a%L)b", "a%L)b"},
      {"a%l(b%l)", "a%l(b%l)"},
      // A left group that fills its parent: the parent is still closed.
      {"%L(%L(" + longtext + "%L)zz%L)", longtext.substr(0, 39)},
      // Right text inside a centred group lies beyond the group's fill point.
      {"%C(ab%R(cd%R)%C)", blanks(19) + "ab"},
      {"", ""},
  };
  for (const layout_case& c : table) {
    SCOPED_TRACE(c.head);
    e.fill();
    // A line of nothing but blanks is written as one blank.
    const std::string expected = (c.line.empty() ? std::string(" ") : c.line) + "\n";
    EXPECT_EQ(written({c.head}, 1, 1, 40, 1, e), expected);
    EXPECT_EQ(e.str(), vxtest::blank_errmes);
  }
}

TEST_F(LayoutLines, RangeOfLinesWidthAndTerminal) {
  const std::vector<std::string> heads = {"one", "two %1", "three"};
  EXPECT_EQ(written(heads, 2, 3, 40, 1, e), "two 7\nthree\n");
  EXPECT_EQ(written(heads, 3, 2, 40, 1, e), "");
  EXPECT_EQ(written(heads, 1, 9, 40, 1, e), "one\ntwo 7\nthree\n");
  // Without replacement texts a place-holder stays.
  EXPECT_EQ(written(heads, 2, 2, 40, 0, e), "two %1\n");
  // No width: an empty line; a width above 200 counts as 200.
  EXPECT_EQ(written(heads, 1, 1, 0, 1, e), " \n");
  EXPECT_EQ(written({"%R(rs%R)"}, 1, 1, 500, 1, e), blanks(198) + "r\n");
  EXPECT_EQ(e.str(), vxtest::blank_errmes);

  vx::TextArr lines(1, 200);
  lines(1).set("%C(Title%C)");
  replacements r;
  wrparl(0, lines, 1, 1, r.repl, 1, r.len, 40, e);
  EXPECT_EQ(out(), " " + blanks(17) + "Title\n");
}

// A line without groups or place-holders is laid out as the general layout
// lays it out once an empty group is added at its end: its text, cut to the
// width, less its trailing blanks, at most W - 1 columns, one blank when
// nothing is left.
TEST_F(LayoutLines, PlainLinesAsTheGeneralLayout) {
  const std::string lines[] = {"",
                               " ",
                               "Next submatrix contains numbers from V(COM,REG) part",
                               "  two leading blanks",
                               std::string(39, 'x'),
                               std::string(40, 'y'),
                               std::string(45, 'z') + "  tail",
                               blanks(39) + "q",
                               blanks(38) + "qr",
                               "a\tb\f"};
  for (const std::string& line : lines)
    for (int32_t w : {0, 1, 2, 40, 180, 200}) {
      SCOPED_TRACE(line + " in " + std::to_string(w));
      e.fill();
      EXPECT_EQ(written({line}, 1, 1, w, 1, e), written({line + "%L(%L)"}, 1, 1, w, 1, e));
      EXPECT_EQ(e.str(), vxtest::blank_errmes);
    }
}

TEST_F(LayoutLines, InitchFillsWithOneCharacter) {
  std::string ch = "abcd";
  initch(vx::fstr(ch), "-", e);
  EXPECT_EQ(ch, "----");
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  initch(vx::fstr(ch), "xy", e);
  EXPECT_EQ(ch, "----");
  EXPECT_EQ(err(), "E-LEN(CH) not 1");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: INITCH)"), std::string::npos);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

}  // namespace
