/*
 * Writes headers to fresh units and compares the raw records with the expected bytes, so the file
 * layout itself is pinned down and not merely what a reader would return. In these tests a header
 * takes a header record, a description and one or more data records, which fixes the record
 * indices used below. In the description the type and storage start at byte 4, and the number of
 * dimensions and the extents at byte 80. Further tests cover refusals, which must leave the unit
 * empty, and the echo lines.
 */
#include "header_arrays/matrix_writers.h"

#include <numeric>
#include <vector>

#include "header_arrays/writer_tests.h"
#include "run_frame/vxrun.h"

namespace {

using hatest::names;
using recdump::ints;
using recdump::rec;

// Adds nothing to the shared fixture and serves to group the tests under their own name.
struct Matrices : hatest::files {};

TEST_F(Matrices, StringHeaders) {
  // No strings: the description has 0 and the length, then one empty run.
  const vx::TextArr one = names(5, {"abc"});
  int32_t u = unit_on();
  putcv(u, "EMPT", one, 1, 1, 0, 3, "Nothing", e);
  ASSERT_EQ(err(), "");
  auto recs = written(u);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(ints(recs[1], 80), (std::vector<int32_t>{2, 0, 3}));
  // After four blanks a string record has three counts: records left including this one, strings
  // in all, and strings in this record. Here they are 1, 0 and 0.
  EXPECT_EQ(recs[2], rec().t("    ").i(1).i(0).i(0).str());

  // Strings a record follow the declared length of the array (100 here: 299
  // a record), not the length written.
  vx::TextArr wide(300, 100);
  for (int32_t k = 1; k <= 300; ++k) wide(k).set(std::to_string(k % 100));
  u = unit_on();
  putcv(u, "WIDE", wide, 300, 1, 300, 2, "x", e);
  ASSERT_EQ(err(), "");
  recs = written(u);
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(ints(recs[2], 4, 3), (std::vector<int32_t>{2, 300, 299}));
  // Four blanks and three 4-byte counts make 16 bytes, followed by 299 strings of 2 characters.
  EXPECT_EQ(recs[2].size(), 16u + 2 * 299);
  // String 300 was set to 300 % 100 = 0, so it is written as "0" and a blank.
  EXPECT_EQ(recs[3], rec().t("    ").i(1).i(300).i(1).t("0 ").str());

  // A text cut into pieces: 2500 characters in strings of 1000.
  std::string text(2500, 'a');
  // The running alphabet makes a wrong cut visible: 1000 is not a multiple of 26, so the second
  // piece starts with a different letter from the first.
  for (std::size_t k = 0; k < text.size(); ++k) text[k] = static_cast<char>('a' + k % 26);
  u = unit_on();
  // The four blanks added at the end must not count towards the length of the text.
  putcsha(text + "    ", u, "TEXT", "A long text", 1000, e);
  ASSERT_EQ(err(), "");
  recs = written(u);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(ints(recs[1], 80), (std::vector<int32_t>{2, 3, 1000}));
  EXPECT_EQ(ints(recs[2], 4, 3), (std::vector<int32_t>{1, 3, 3}));
  // The three pieces follow one another without gaps; the last has 500 characters and is padded to
  // 1000 with blanks.
  EXPECT_EQ(recs[2].substr(16), text + std::string(500, ' '));
}

TEST_F(Matrices, PutcshaLimits) {
  struct limit {
    std::size_t textlen;
    int32_t len;
    std::string message;
    bool internal;
  };
  // 11 characters in strings of 1 need 11 pieces, one more than allowed. 1100 in strings of 1100
  // need one piece, but longer than 1024. In the third case the text is short enough for putcsha,
  // and the refusal comes from putcv's test of the element length.
  const limit limits[] = {
      {11, 1, "E-LocalMaxNumStrings is too small", true},
      {1100, 1100, "E-LocalMaxLen is too small", true},
      {20, 1100, recdump::expanded("E 1 120"), true},
      {20, 0, recdump::expanded("E 1 110"), true},
  };
  for (const auto& l : limits) {
    SCOPED_TRACE(l.message);
    e.fill();
    // The flag is global and stays set after an internal error, so it is reset before each case.
    vxbas1::st.vxinternalerroroccurred = 0;
    const int32_t u = unit_on();
    putcsha(std::string(l.textlen, 'x'), u, "TEXT", "x", l.len, e);
    EXPECT_EQ(err(), l.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, l.internal ? 1 : 0);
    EXPECT_TRUE(written(u).empty());
  }
}

TEST_F(Matrices, MatrixHeaders) {
  // A sub-matrix: rows 2..3, columns 2..4 of a 4 x 5 integer matrix.
  std::vector<int32_t> a(20);
  // Element (i, j) holds i + (j - 1) * 4, so A(2, 2) is 6 and A(3, 4) is 15.
  std::iota(a.begin(), a.end(), 1);
  int32_t u = unit_on();
  putis(u, "SUBM", a, 4, 5, 2, 2, 2, 3, "Sub-matrix", e);
  ASSERT_EQ(err(), "");
  auto recs = written(u);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[1].substr(4, 6), "2IFULL");
  EXPECT_EQ(ints(recs[1], 80), (std::vector<int32_t>{2, 2, 3}));
  // The counts are records left, rows and columns in all, then the row range and column range of
  // this record. The ranges count from 1 within the sub-matrix: 1..2 and 1..3, not 2..3 and 2..4.
  // The values follow column by column.
  EXPECT_EQ(ints(recs[2], 4), (std::vector<int32_t>{1, 2, 3, 1, 2, 1, 3, 6, 7, 10, 11, 14, 15}));

  // A real matrix from the top corner, and one held in a vector.
  const std::vector<float> r{1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f, 9.5f};
  u = unit_on();
  putrm(u, "REAL", r, 3, 3, 2, 2, "x", e);
  // Starting at position 4 the six values are 4.5 to 9.5; the first three elements of r must not
  // appear.
  putrv(u, "RVEC", r, 9, 4, 2, 3, "x", e);
  ASSERT_EQ(err(), "");
  recs = written(u);
  ASSERT_EQ(recs.size(), 6u);
  EXPECT_EQ(recs[2], rec().t("    ").i(1).i(2).i(2).i(1).i(2).i(1).i(2).r(1.5f).r(2.5f).r(4.5f).r(5.5f).str());
  EXPECT_EQ(recs[4].substr(4, 6), "2RFULL");
  EXPECT_EQ(recs[5],
            rec().t("    ").i(1).i(2).i(3).i(1).i(2).i(1).i(3).r(4.5f).r(5.5f).r(6.5f).r(7.5f).r(8.5f).r(9.5f).str());

  // No rows or no columns: one record without values.
  u = unit_on();
  putrv(u, "NONE", r, 9, 1, 0, 5, "x", e);
  putiv(u, "NONI", a, 20, 1, 3, 0, "x", e);
  putrm(u, "NOCL", r, 3, 3, 3, 0, "x", e);
  ASSERT_EQ(err(), "");
  recs = written(u);
  ASSERT_EQ(recs.size(), 9u);
  // An empty extent shows as a range that ends before it begins: rows 1..0, while the columns keep
  // 1..5.
  EXPECT_EQ(recs[2], rec().t("    ").i(1).i(0).i(5).i(1).i(0).i(1).i(5).str());
  EXPECT_EQ(recs[5], rec().t("    ").i(1).i(3).i(0).i(1).i(3).i(1).i(0).str());
  EXPECT_EQ(ints(recs[7], 80), (std::vector<int32_t>{2, 3, 0}));
  EXPECT_EQ(recs[8], rec().t("    ").i(1).i(3).i(0).i(1).i(3).i(1).i(0).str());
}

TEST_F(Matrices, ARefusedDescriptionWritesNoData) {
  const std::vector<int32_t> v{1, 2, 3, 4, 5, 6};
  const int32_t u = unit_on();
  // The vector and extents are valid, so the five-character name is what gets the header refused.
  // The description comes before the data, hence no record at all.
  putiv(u, "ABCDE", v, 6, 1, 3, 2, "x", e);
  EXPECT_EQ(err(), "E-Cannot write version 2 header here");
  EXPECT_TRUE(written(u).empty());
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: WriteR2HAM)")) << out();
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: PUTIV)")) << out();
}

TEST_F(Matrices, EchoLines) {
  const std::vector<int32_t> v{1, 2, 3, 4, 5, 6};
  const std::vector<float> r(6, 1.0f);
  const vx::TextArr s = names(2, {"AB", "CD"});
  for (std::string_view setting : {"on", "local", "off"}) {
    SCOPED_TRACE(setting);
    vxseha(setting, e);
    // Cleared after the setting is changed, so that the comparison covers the output of the
    // writers alone.
    term.clear();
    const int32_t u = unit_on();
    putiv(u, "ABCD", v, 6, 1, 3, 2, "x", e);
    putrm(u, "AB  ", r, 3, 2, 3, 2, "x", e);
    putcv(u, "NAME", s, 2, 1, 2, 2, "x", e);
    // The lower-case prefix silences the echo just as "XX" does in the call below.
    putcv(u, "xxwt", s, 2, 1, 2, 2, "x", e);
    putim(u, "XXCD", v, 3, 2, 3, 2, "x", e);
    ASSERT_EQ(err(), "");
    if (setting == "off") {
      EXPECT_EQ(out(), "");
      continue;
    }
    // "on" and "local" must give the same three lines, in writing order; the name "AB  " keeps its
    // trailing blanks.
    EXPECT_EQ(out(),
              "   (Integer matrix with 3 rows and 2 columns written. Header 'ABCD')\n"
              "   (Real matrix with 3 rows and 2 columns written. Header 'AB  ')\n"
              "   (2 character strings, each of length 2 written. Header 'NAME')\n");
  }
}

}  // namespace
