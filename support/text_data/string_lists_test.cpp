// Set mappings and lists of strings on a text data file.
#include "text_data/string_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_frame/errors.h"
#include "run_frame/number_files_fixture.h"
#include "run_frame/strings.h"
#include "text_data/array_output.h"

namespace {

// Sets REG (a, b, c) and AGG (x, y) with names, and N3 (3 elements) and
// N2 (2 elements) without.
class string_lists : public vxtest::text_files {
 protected:
  // ELAD points REG at names 1 to 3 and AGG at names 4 and 5 of STEL; the 0 of N3 and N2 marks a
  // set without names. The base SetUp runs first.
  void SetUp() override {
    text_files::SetUp();
    const char* sets[] = {"REG", "AGG", "N3", "N2"};
    const int32_t sizes[] = {3, 2, 3, 2}, first[] = {1, 4, 0, 0};
    for (int32_t s = 1; s <= 4; ++s) {
      stnm(s).set(sets[s - 1]);
      ssz(s) = sizes[s - 1];
      elad(s) = first[s - 1];
    }
    const char* names[] = {"a", "b", "c", "x", "y"};
    for (int32_t k = 1; k <= 5; ++k) stel(k).set(names[k - 1]);
  }
  // Each call writes to a new unit, so the returned text holds the output of this one mapping, and
  // is empty when the call was refused before its first write.
  std::string mapping(char wrtp, std::vector<int32_t> map, int32_t s1, int32_t s2, vx::fstr e) {
    const int32_t unit = create_text();
    wrmptx(wrtp, unit, "M", map, 0, s1, s2, ssz, stnm, elad, stel, e);
    return written(unit);
  }
  // The element length of 12 is what makes L = 13 fail in the string list cases below.
  vx::TextArr stnm{4, 12}, stel{5, 12};
  vx::Arr1<int32_t> elad{4}, ssz{4};
};

TEST_F(string_lists, Mappings) {
  const struct {
    char wrtp;
    std::vector<int32_t> map;
    int32_t s1, s2;
    // The whole expected file, or null for a mapping that must be refused.
    const char* text;
  } cases[] = {
      {'i',
       {2, 1, 2},
       1,
       2,
       " 3 integer longname\n"
       " \"Mapping M from REG(3) to AGG(2)\" ;\n"
       "2         ! a maps to y\n"
       "1         ! b maps to x\n"
       "2         ! c maps to y\n"},
      {'c',
       {2, 1, 2},
       1,
       2,
       " 3 strings length 12 longname\n"
       " \"Mapping M from REG(3) to AGG(2)\" ;\n"
       "y              ! a maps to y\n"
       "x              ! b maps to x\n"
       "y              ! c maps to y\n"},
      // Values out of range: the range comment, and no name looked up.
      {'i',
       {0, 1, 3},
       1,
       2,
       " 3 integer longname\n"
       " \"Mapping M from REG(3) to AGG(2)\" ;\n"
       "0         ! %% Value not in the required range 1 to 2\n"
       "1         ! b maps to x\n"
       "3         ! %% Value not in the required range 1 to 2\n"},
      {'c',
       {3, 1, 0},
       1,
       2,
       " 3 strings length 12 longname\n"
       " \"Mapping M from REG(3) to AGG(2)\" ;\n"
       "               ! %% Value not in the required range 1 to 2\n"
       "x              ! b maps to x\n"
       "               ! %% Value not in the required range 1 to 2\n"},
      // The other combinations of sets with and without names.
      {'i',
       {2, 1, 2},
       3,
       2,
       " 3 integer longname\n"
       " \"Mapping M from N3(3) to AGG(2)\" ;\n"
       "2         ! Element number 1 of set N3 maps to y\n"
       "1         ! Element number 2 of set N3 maps to x\n"
       "2         ! Element number 3 of set N3 maps to y\n"},
      {'i',
       {2, 1, 2},
       1,
       4,
       " 3 integer longname\n"
       " \"Mapping M from REG(3) to N2(2)\" ;\n"
       "2         ! a            maps to element number 2 of set N2\n"
       "1         ! b            maps to element number 1 of set N2\n"
       "2         ! c            maps to element number 2 of set N2\n"},
      {'i', {2}, 3, 4, nullptr},  // a map shorter than S1: refused
      {'i',
       {1, 2, 1},
       3,
       4,
       " 3 integer longname\n"
       " \"Mapping M from N3(3) to N2(2)\" ;\n"
       "1         ! Element number 1 of set N3 maps to element number 1 of set N2\n"
       "2         ! Element number 2 of set N3 maps to element number 2 of set N2\n"
       "1         ! Element number 3 of set N3 maps to element number 1 of set N2\n"},
  };
  for (const auto& c : cases) {
    vx::ftext e(70);
    const std::string got = mapping(c.wrtp, c.map, c.s1, c.s2, e);
    if (c.text) {
      EXPECT_TRUE(vxtest::blank(e)) << e.str();
      EXPECT_EQ(got, c.text);
    } else {
      // The refused case has a map of 1 value for the 3 elements of N3. It must set an error and
      // leave the file empty, without even a how-much-data line.
      EXPECT_TRUE(vx::isE(e));
      EXPECT_EQ(got, "");
    }
  }
}

// Mappings between sets of 12-character names whose comments do not fit
// the file's width of 80: every line stays within it, the comment goes on
// on lines of its own that begin with "!", and the project's reader of
// integer arrays reads the values back.
TEST_F(string_lists, LongCommentsReadBack) {
  // Names of 12 characters and sizes above 9 make the comments long: "! Element number 1 of set
  // REGIONS12345 maps to element number 1 of set AGGREG123456" has 83 characters and starts at
  // column 11, so it ends in column 93.
  stnm(3).set("REGIONS12345");
  stnm(4).set("AGGREG123456");
  ssz(3) = 12;
  ssz(4) = 11;
  // The map is 1 to 11 followed by 11 again, since the target set has one element fewer than the
  // source.
  std::vector<int32_t> map;
  for (int32_t i = 1; i <= 12; ++i) map.push_back(i == 12 ? 11 : i);
  // Neither set with names (the longest comment), only one with names, and
  // a value out of range.
  const struct { int32_t s1, s2, bad; } cases[] = {{3, 4, 0}, {1, 4, 0}, {3, 2, 0}, {3, 4, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.s1) + " to " + std::to_string(c.s2));
    // A map must have one value for each element of S1, so REG takes the first 3 values and the
    // renamed set 3 takes 12.
    std::vector<int32_t> m(map.begin(), map.begin() + ssz(c.s1));
    // Values are lowered to the size of S2 to keep them in range: with AGG the map becomes 1, 2, 2
    // and so on. The bad value is set afterwards, as this step would otherwise turn 12 into 11.
    for (int32_t& v : m) v = std::min(v, ssz(c.s2));
    if (c.bad) m[1] = c.bad;
    vx::ftext e(70);
    const std::string text = mapping('i', m, c.s1, c.s2, e);
    ASSERT_TRUE(vxtest::blank(e)) << e.str();
    std::size_t from = 0, lines = 0;
    // The scan relies on each line ending in a newline, because the next start is taken as end +
    // 1.
    while (from < text.size()) {
      const std::size_t end = text.find('\n', from);
      const std::string line = text.substr(from, end - from);
      EXPECT_LE(line.size(), 80u) << line;
      // After the two lines of the how-much-data line, a line is a value or
      // a comment.
      if (++lines > 2) {
        EXPECT_TRUE(vx::is_digit(line[0]) || line[0] == '!') << line;
      }
      from = end + 1;
    }
    // The first piece has exactly 80 characters, as the blank that follows "set" falls just past
    // the width and is dropped. This fixes the break at its edge: a limit one smaller would move
    // "set" to the next line.
    if (c.s1 == 3 && c.s2 == 4 && !c.bad) {
      EXPECT_NE(text.find("1         ! Element number 1 of set REGIONS12345 maps to element number 1 of set\n"
                          "! AGGREG123456\n"),
                std::string::npos)
          << text;
    }
    const int32_t in = open_text(text);
    // The map holds no negative value, so an element that the reader leaves untouched stays -1 and
    // fails the comparison with m.
    std::vector<int32_t> back(m.size(), -1);
    vx::ftext order(3, "row");
    int32_t ok = 0;
    const vx::set_labels labels{stnm, stnm, elad, ssz, stel};
    const auto n = static_cast<int32_t>(m.size());
    rwi2tx('r', in, order, 1, back, ",", 0, n, 1, 1, 1, n, 1, 0, 0, "M", 0, 0, labels, 0, ok, 0, " ", " ", e);
    close(in);
    EXPECT_TRUE(vxtest::blank(e)) << e.str();
    // With the bad value 12 the reader must still succeed: the number is written as it is, and the
    // range remark is just a comment.
    EXPECT_EQ(ok, 1) << text << out();
    EXPECT_EQ(back, m) << text;
  }
}

TEST_F(string_lists, RefusedMappingsWriteNothing) {
  const struct {
    char wrtp;
    int32_t s2;
    const char* error;
  } cases[] = {{'c', 4, "E-Unexpected CODESK for WRTP c"}, {'x', 2, "E-Unexpected WRTP"}};
  // Set 4 has no element names, so WRTP c has nothing to write for it. The letter x is refused
  // even though AGG has names, because the letter is checked before the names.
  for (const auto& c : cases) {
    vx::ftext e(70);
    EXPECT_EQ(mapping(c.wrtp, {1, 2, 1}, 1, c.s2, e), "");
    EXPECT_EQ(vx::rtrim(e), c.error);
  }
}

// The refusals sit just past their limits: L = 13 exceeds the 12-character elements, and FIRST 5
// with NUM 2 would end at string 6 of 5. NUM 0 is valid and writes the how-much-data line alone.
TEST_F(string_lists, StringLists) {
  const struct {
    int32_t first, num, l;
    const char* text;
    const char* error;
  } cases[] = {
      {1, 0, 12, " 0 strings length 12 ;\n", ""},     {4, 2, 12, " 2 strings length 12 ;\nx\ny\n", ""},
      {1, 2, 1, " 2 strings length 1 ;\na\nb\n", ""}, {1, 1, 13, "", "E--TYPE: 1  POSITION: 120"},
      {1, 1, 0, "", "E--TYPE: 1  POSITION: 110"},     {0, 1, 12, "", "E--TYPE: 1  POSITION: 140"},
      {1, -1, 12, "", "E--TYPE: 1  POSITION: 150"},   {5, 2, 12, "", "E--TYPE: 1  POSITION: 160"},
  };
  for (const auto& c : cases) {
    const int32_t unit = create_text();
    vx::ftext e(70);
    txwcar(unit, stel, 5, c.first, c.num, c.l, 0, "    ", " ", e);
    EXPECT_EQ(written(unit), c.text) << c.first << " " << c.num << " " << c.l;
    EXPECT_TRUE(vx::rtrim(e).starts_with(c.error)) << e.str();
  }
  const int32_t unit = create_text();
  vx::ftext e(70);
  // HDR not 0 adds the header to the first line and moves the long name and the closing ";" to a
  // second one. L = 2 takes "x" and a blank from the table, but the blank does not appear at the
  // end of the written line.
  txwcar(unit, stel, 5, 4, 1, 2, 1, "HDR1", "set AGG", e);
  EXPECT_EQ(written(unit), " 1 strings length 2 header \"HDR1\"  longname\n  \"set AGG\" ;\nx\n");
}

}  // namespace
