/*
 * Runs the placing routines over tables of texts, widths and cuts and compares the whole field
 * afterwards. Fields start with visible filler, so a field that was overwritten can be told from
 * one left alone. Misuse has to set the error text, raise the internal error flag and keep the
 * field as it was.
 */
#include "run_frame/text_place.h"

#include <string>

#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using TextPlace = vxtest::fresh;

struct placing {
  char posch;
  const char* text;
  int width;
  char cut;
  const char* before;  // the field's content before the call
  const char* field;   // its content after
};

TEST_F(TextPlace, TextsThatFitAndTextsThatAreCut) {
  // Where a "d" cut is impossible, the expected field equals the one before. "a.b.cdefghij" has 11
  // characters from its first ".", which with ".." need 13 places out of 10. In a field of 6,
  // ".xyz" and ".." fill everything and no leading text remains.
  const placing table[] = {
      // Texts that fit: placed by POSCH, trailing blanks of the text ignored.
      {'l', "AB   ", 5, 'r', "xxxxx", "AB   "},
      {'r', "AB", 5, 'r', "xxxxx", "   AB"},
      {'c', "AB", 5, 'r', "xxxxx", " AB  "},
      {'c', "ABC", 6, 'r', "xxxxxx", " ABC  "},
      {'c', "ABCDEF", 6, 'r', "xxxxxx", "ABCDEF"},
      {'r', "", 3, 'r', "xxx", "   "},
      {'l', "   ", 3, 'd', "xxx", "   "},
      // CUT "r": the first W - 2 characters and "..", whatever POSCH is.
      {'l', "abcdefghijkl", 8, 'r', "        ", "abcdef.."},
      {'c', "abcdefghijkl", 8, 'r', "        ", "abcdef.."},
      {'r', "abcd", 3, 'r', "   ", "a.."},
      // CUT "d": the part from the first "." kept at the right end.
      {'l', "abcdefgh.xyz", 10, 'd', "          ", "abcd...xyz"},
      {'r', "abcdefgh.xyz", 11, 'd', "           ", "abcde...xyz"},
      {'l', "abcdefg.h.ij", 10, 'd', "          ", "abc...h.ij"},  // from the first "."
      {'l', "a.b.cdefghij", 10, 'd', "----------", "----------"},
      {'l', "abcdefgh.xyz", 6, 'd', "      ", "...xyz"},
      {'l', "abc.defghijkl", 10, 'd', "----------", "----------"},   // the part does not fit with ".."
      {'l', "abcdefghijk.xy", 10, 'd', "----------", "----------"},  // fewer than 3 after the "."
      {'l', "abcdefghijklmn", 10, 'd', "----------", "----------"},  // no "."
      {'l', "abcdefghij.xyz", 5, 'd', "-----", "-----"},
  };
  for (const placing& c : table) {
    SCOPED_TRACE(std::string(1, c.posch) + " '" + c.text + "' in " + std::to_string(c.width) + " cut " + c.cut);
    std::string field = c.before;
    // The string is the storage the routine writes into, so its size is the field width; this
    // catches a row whose filler does not match its stated width.
    ASSERT_EQ(static_cast<int>(field.size()), c.width);
    vx::ftext e(70);
    vxptcs2(c.posch, c.text, vx::fstr(field), c.cut, e);
    // Leaving a field as it was is not an error: `errmes` stays blank for those rows too.
    EXPECT_EQ(e.str(), vxtest::blank_errmes);
    EXPECT_EQ(field, c.field);
  }
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_EQ(out(), "");
}

TEST_F(TextPlace, MisuseIsAnInternalError) {
  struct misuse {
    char posch;
    const char* text;
    int width;
    char cut;
    const char* message;
  };
  // The width is checked before anything else. POSCH is judged only when the text fits, and CUT
  // only when it does not, so the 'q' row needs 8 characters in a field of 5.
  const misuse table[] = {
      {'l', "AB", 2, 'd', "E-WIDTH too small"},
      {'l', "", 0, 'r', "E-WIDTH too small"},
      {'x', "AB", 5, 'r', "E-Unexpected POSCH"},
      {'l', "abcdefgh", 5, 'q', "E-Unexpected CUT"},
  };
  for (const misuse& m : table) {
    SCOPED_TRACE(m.message);
    // The internal error flag and the output must start afresh, or a later row could pass on what
    // an earlier one left behind.
    fresh::SetUp();
    term.clear();
    std::string field(static_cast<std::size_t>(m.width), '-');
    vx::ftext e(70);
    vxptcs2(m.posch, m.text, vx::fstr(field), m.cut, e);
    EXPECT_EQ(trimmed(e), m.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_NE(out().find("VXPTCS2"), std::string::npos);
    EXPECT_EQ(field, std::string(static_cast<std::size_t>(m.width), '-'));
  }
}

TEST_F(TextPlace, PlainPlacingCutsAtTheRight) {
  std::string field(8, ' ');
  vx::ftext e(70);
  vxptcs('c', "abcdefgh.xyz", vx::fstr(field), e);
  // 'c' has no effect here, as 12 characters do not fit in 8. The "A" below does fit and gets (8 -
  // 1) / 2 = 3 blanks before it.
  EXPECT_EQ(field, "abcdef..");
  vxptcs('c', "A", vx::fstr(field), e);
  EXPECT_EQ(field, "   A    ");
  std::string narrow(2, ' ');
  vxptcs('l', "A", vx::fstr(narrow), e);
  EXPECT_EQ(trimmed(e), "E-WIDTH too small");
  EXPECT_NE(out().find("VXPTCS"), std::string::npos);
}

}  // namespace
