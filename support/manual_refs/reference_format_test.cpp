// Layout of a reference within the line width, and the date text.
#include <string>

#include "manual_refs/vxmanref.h"
#include "run_frame/fixed_text.h"
#include "run_frame/number_text.h"
#include "run_frame/stop.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using Format = vxtest::fresh;

// Calls vxfmtmrtts and vxmrcdps directly and compares text, lengths and errors. lay supplies both
// line buffers and gathers all the outputs in a layout, whose counts start at -1 so that an
// untouched argument can be told from a zero. The layout and date tests run through tables of
// cases, while the others each probe one limit or switch. The fixture's terminal lines and the
// internal-error flag are shared state, which the loops that need a fresh start clear themselves.
struct layout {
  std::string line1, line2;
  int32_t len1 = -1, len2 = -1, two = -1;
  vx::ftext e{70};
};

// Both buffers get the same length, by default 79, the widest line allowed. Trailing blanks are
// cut from the returned lines, but len1 and len2 are as the routine set them.
layout lay(std::string_view id, std::string_view sec, std::string_view title, int32_t w, int32_t i1, int32_t i2,
           std::size_t buffer = 79, int32_t tag = 1) {
  layout r;
  vx::ftext m1(buffer), m2(buffer);
  vxmanref::vxfmtmrtts(id, sec, title, tag, w, i1, m1, r.len1, i2, m2, r.len2, r.two, r.e);
  r.line1 = vx::rtrim(m1);
  r.line2 = vx::rtrim(m2);
  return r;
}

std::string errtext(const layout& r) { return trimmed(r.e); }

TEST_F(Format, WidthZeroMeans79AndOnly48To79AreAccepted) {
  // 68 characters, which fit in 79 columns.
  const std::string one = "  [See Section 10.1 of the VORANEX Manual, \"SET\".][TopicID:vxk2.3.1]";
  for (const int32_t w : {0, 48, 79}) {
    const layout r = lay("vxk2.3.1", "10.1", "SET", w, 2, 3);
    EXPECT_EQ(errtext(r), "") << w;
    // At width 48 only acceptance is checked. The 44 columns of head and the 3 each of title and
    // closing make 50, so the text takes two lines there.
    if (w != 48) {
      EXPECT_EQ(r.line1, one);
    }
  }
  for (const int32_t w : {47, 80, -1}) {
    term.clear();
    vxbas1::st.vxinternalerroroccurred = 0;
    const layout r = lay("vxk2.3.1", "10.1", "SET", w, 2, 3);
    EXPECT_EQ(errtext(r), "E-ReqMaxLL out of allowed range");
    ASSERT_FALSE(term.lines.empty());
    // The refused value is printed ahead of the error itself, and each message starts with a
    // blank.
    EXPECT_EQ(term.lines[0], " VXFMTMRTTS: ReqMaxLL=" + vx::itoa(w));
    EXPECT_EQ(term.lines[term.lines.size() - 2], "   (ERROR RETURN FROM ROUTINE: VXFMTMRTTS)");
    EXPECT_EQ(vx_exit_status(r.e), 4);
    // Refused before any output argument is touched.
    EXPECT_EQ(r.len1, -1);
    EXPECT_EQ(r.two, -1);
  }
}

TEST_F(Format, LineBuffersMustHoldTheWidth) {
  // Width 0 stands for 79, so a buffer of 78 is one short although the text would fit in it.
  EXPECT_EQ(errtext(lay("vxk2.3.1", "10.1", "SET", 0, 2, 3, 78)), "E-length of ManRefMess1/2 too small");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_EQ(errtext(lay("vxk2.3.1", "10.1", "SET", 0, 2, 3, 79)), "");
  // The buffer is measured against the requested width, not against 79.
  EXPECT_EQ(errtext(lay("vxk2.3.1", "10.1", "SET", 60, 2, 3, 60)), "");
}

TEST_F(Format, IndentsOutsideTheirRangeAreRefused) {
  // One step outside each limit, for one indent at a time, with the other kept valid.
  for (const auto& [i1, i2] : {std::pair{-1, 3}, {22, 3}, {2, -1}, {2, 22}})
    EXPECT_EQ(errtext(lay("vxk2.3.1", "10.1", "SET", 79, i1, i2)), "E-Indent out of allowed range") << i1 << " " << i2;
  // The two ends of the range, 21 and 0, are themselves accepted.
  EXPECT_EQ(errtext(lay("vxk2.3.1", "10.1", "SET", 79, 21, 0)), "");
}

TEST_F(Format, ChapterForANumberWithoutPointSectionOtherwise) {
  EXPECT_EQ(lay("vxk3.18", "35", "S", 79, 0, 0).line1,
            "[See Chapter 35 of the VORANEX Manual, \"S\".][TopicID:vxk3.18]");
  EXPECT_EQ(lay("x", "35.1.2", "S", 79, 0, 0).line1, "[See Section 35.1.2 of the VORANEX Manual, \"S\".][TopicID:x]");
}

// Each case: width, indents, id, section, title, then the lines, their
// lengths and the two-line flag.
struct layout_case {
  const char* what;
  int32_t w, i1, i2;
  std::string id, sec, title;
  std::string line1, line2;
  int32_t len1, len2, two;
};

TEST_F(Format, LayoutRules) {
  // Makes a tag of 9 + 20 + 1 = 30 characters, the longest that is not cut.
  const std::string id20 = "abcdefghij0123456789";
  // Without a blank the title cannot be divided, and at 12 + 60 + 4 = 76 columns it is too long
  // for a line of 67.
  const std::string nb60(60, 'x');
  const layout_case cases[] = {
      {"exactly the width on one line", 79, 2, 3, "vxk2.3.1", "10.1", "ABCDEFGH IJKLM",
       "  [See Section 10.1 of the VORANEX Manual, \"ABCDEFGH IJKLM\".][TopicID:vxk2.3.1]", "", 79, 1, 0},
      {"one column short: the tag alone on line 2", 78, 2, 3, "vxk2.3.1", "10.1", "ABCDEFGH IJKLM",
       "  [See Section 10.1 of the VORANEX Manual, \"ABCDEFGH IJKLM\".]", "  [TopicID:vxk2.3.1]", 61, 20, 1},
      {"title cut one past its end: line 2 begins with the closing", 60, 0, 21, id20, "9", "Ab cdefghijklmnopqrs",
       "[See Chapter 9 of the VORANEX Manual, \"Ab cdefghijklmnopqrs",
       std::string(21, ' ') + "\".][TopicID:" + id20 + "]", 59, 54, 1},
      {"no blank in the title: the quote moves, the tag fits", 67, 11, 12, "abc", "30.4", "Ignoring/keeping",
       "           [See Section 30.4 of the VORANEX Manual,", "            \"Ignoring/keeping\".][TopicID:abc]", 51, 45,
       1},
      {"no blank and too long: line 2 shortened", 67, 11, 12, "abc", "30.4", nb60,
       "           [See Section 30.4 of the VORANEX Manual,",
       std::string(12, ' ') + "\"" + std::string(47, 'x') + "...\".]", 51, 66, 1},
  };
  for (const layout_case& c : cases) {
    const layout r = lay(c.id, c.sec, c.title, c.w, c.i1, c.i2);
    EXPECT_EQ(errtext(r), "") << c.what;
    EXPECT_EQ(r.line1, c.line1) << c.what;
    EXPECT_EQ(r.line2, c.line2) << c.what;
    EXPECT_EQ(r.len1, c.len1) << c.what;
    EXPECT_EQ(r.len2, c.len2) << c.what;
    EXPECT_EQ(r.two, c.two) << c.what;
  }
}

TEST_F(Format, WithoutTheTagSwitchNoTagIsWritten) {
  // The last argument is the tag switch; the buffer length before it must be given to reach it.
  const layout r = lay("vxk2.3.1", "10.1", "SET", 79, 2, 3, 79, 0);
  EXPECT_EQ(r.line1, "  [See Section 10.1 of the VORANEX Manual, \"SET\".]");
  EXPECT_EQ(r.two, 0);
}

TEST_F(Format, AHeadWiderThanTheLineIsAnInternalError) {
  const layout r = lay("vxk5.5.2.1", "61.2.3.1", "Compressions if using new MA48A routine", 48, 21, 21);
  EXPECT_EQ(errtext(r), "E-lenManReffMess1/2 too big, something went wrong");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  ASSERT_GE(term.lines.size(), 4u);
  // The length and the text are printed as separate lines before the error is raised, so the log
  // shows the line that did not fit.
  EXPECT_EQ(term.lines[0], " lenManRefMess1=" + vx::itoa(r.len1));
  EXPECT_EQ(term.lines[1], " ManRefMess1=" + r.line1);
  EXPECT_GT(r.len1, 48);
}

struct date_case {
  int32_t date;
  // An empty error marks a date that must be accepted.
  std::string text, error;
};

TEST_F(Format, DateTexts) {
  // The dates of seven and nine digits lie on either side of the required eight, and months 00 and
  // 13 on either side of the valid range. Day 00 is accepted, as only the month is checked.
  const date_case cases[] = {
      {20130602, "02 June 2013", ""},
      {20130901, "01 September 2013", ""},
      {20131231, "31 December 2013", ""},
      {20130600, "00 June 2013", ""},
      {2013060, "", "E-DateInt must be exactly 8 digits"},
      {201306021, "", "E-DateInt must be exactly 8 digits"},
      {20130002, "", "E-Month identifier must be one of 01,...,12"},
      {20131302, "", "E-Month identifier must be one of 01,...,12"},
      {-20130602, "", "E-Negative integer not allowed here"},
  };
  for (const date_case& c : cases) {
    // 17 characters is the shortest text accepted, and "01 September 2013" fills it exactly.
    vx::ftext e(70), text(17);
    int32_t len = -1;
    vxbas1::st.vxinternalerroroccurred = 0;
    vxmanref::vxmrcdps(c.date, text, len, e);
    EXPECT_EQ(trimmed(e), c.error) << c.date;
    // For a refused date this checks that the text was left blank.
    EXPECT_EQ(trimmed(text), c.text) << c.date;
    if (c.error.empty()) {
      EXPECT_EQ(len, static_cast<int32_t>(c.text.size())) << c.date;
    } else {
      EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1) << c.date;
      EXPECT_NE(out().find("   (ERROR RETURN FROM ROUTINE: VXMRCDPS)\n"), std::string::npos) << c.date;
    }
  }
}

TEST_F(Format, ADateTextOf16CharactersIsRefusedBeforeTheDateIsLookedAt) {
  vx::ftext e(70), text(16);
  int32_t len = 0;
  // The date -1 would raise an error of its own, so getting the length error shows which check
  // comes first.
  vxmanref::vxmrcdps(-1, text, len, e);
  EXPECT_EQ(trimmed(e), "E-Length PString must be at least MMLenPString");
  ASSERT_FALSE(term.lines.empty());
  EXPECT_EQ(term.lines[0], "   Date string not long enough");
}

}  // namespace
