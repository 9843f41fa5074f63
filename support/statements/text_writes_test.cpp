#include "statements/text_writes.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "run_frame/vxbas1.h"
#include "text_file_fixture.h"

namespace {

using text_writes = vxtest::text_file;

// The comment block of an array: the empty line and " !" before and the
// " !" after the title and its underline.
std::string block(const std::string& title, std::size_t underline) {
  return " \n !\n" + title + "\n !" + std::string(underline - 2, '-') + "\n !\n";
}

TEST_F(text_writes, CommentBlocks) {
  struct comment_case {
    const char* name;
    int32_t ndim;
    ha::dims7 ext, sets, elems;
    const char* sep;
    std::string longtext;
    std::string expected;
  };
  const ha::dims7 none;
  const ha::dims7 ones(1);
  const auto seven = [](std::initializer_list<int32_t> v) {
    ha::dims7 d(1);
    int32_t k = 0;
    for (int32_t x : v) d(++k) = x;
    return d;
  };
  const ha::dims7 com_reg = seven({1, 2}), by2x3 = seven({2, 3}), wide = seven({5, 5});
  const std::string text74(74, 'x'), text75(75, 'y'), text140(140, 'z');
  const comment_case cases[] = {
      {"V", 0, ones, none, none, ",", " ", block(" ! Values of V  (a single number)", 14)},
      {"V", 2, by2x3, com_reg, none, ",", " ", block(" ! Values of V(COM,REG) - an array of size 2x3", 23)},
      {"V", 2, by2x3, com_reg, none, ":", " ", block(" ! Values of V(COM:REG) - an array of size 2x3", 23)},
      {"V", 2, seven({1, 3}), com_reg, seven({1, 0}), ",", " ",
       block(" ! Values of V(\"agri\",REG) - an array of size 1x3", 26)},
      // Title 13 + 15 + 27 = 55 long: with a size of 3 characters the line
      // is 78 long and keeps the size; with 4 the size has its own line.
      {"ABCDEFGHIJKLMNO", 2, ones, wide, none, ",", " ",
       block(" ! Values of ABCDEFGHIJKLMNO(LONGSETNAME1,LONGSETNAME1) - an array of size 1x1", 55)},
      {"ABCDEFGHIJKLMNO", 2, seven({10, 1}), wide, none, ",", " ",
       block(" ! Values of ABCDEFGHIJKLMNO(LONGSETNAME1,LONGSETNAME1)", 55) + " ! This array is of size 10x1\n"},
      // Long-name texts: leading blanks dropped, brackets up to 74
      // characters, at most 128 characters in the line.
      {"V", 0, ones, none, none, ",", "   " + text74,
       block(" ! Values of V  (a single number)", 14) + " ! [" + text74 + "]\n"},
      {"V", 0, ones, none, none, ",", text75, block(" ! Values of V  (a single number)", 14) + " ! " + text75 + "\n"},
      {"V", 0, ones, none, none, ",", text140,
       block(" ! Values of V  (a single number)", 14) + " ! " + text140.substr(0, 125) + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    new_file();
    zghwct(unit, vx::padded(c.name, 15), c.ndim, ones, c.ext, c.sep, c.longtext, c.sets, c.elems, labels, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(written(), c.expected);
  }
}

// VOM(COM,REG) and the values of the golden GAMS file.
class gams : public vxtest::text_file {
 public:
  void SetUp() override {
    text_file::SetUp();
    rdim(1) = 2;
    rdim(2) = 3;
    sets(1) = 1;
    sets(2) = 2;
  }
  void write(char dtype, int32_t ndim, std::string_view name, const std::vector<float>& r,
             const std::vector<int32_t>& i = {0}) {
    zgwrig(unit, dtype, ndim, dtype == 'r' ? rdim : ha::dims7(1), r, dtype == 'i' ? rdim : ha::dims7(1), i,
           vx::padded(name, 12), sets, labels, echo, declare, nmarks, marks, 1, " ", e);
  }
  ha::dims7 rdim{1}, sets;
  int32_t echo = 0, declare = 0, nmarks = 5;
  vx::ftext marks{5, "nnnnn"};
};

TEST_F(gams, GoldenFile) {
  zgwseg(unit, 1, labels, e);
  zgwseg(unit, 4, labels, e);  // a set without elements
  // VOM: zeros left out, a negative value with its sign.
  write('r', 2, "VOM", {123.5f, 0, 0, -2.5f, 0, 1e-3f});
  // An all-zero coefficient: its last value only.
  write('r', 2, "ZERO", {0, 0, 0, 0, 0, 0});
  // An integer coefficient with a name of 12 characters, cut to 10.
  write('i', 2, "ABCDEFGHIJKL", {}, {1, 0, 0, 0, 0, -7});
  // A scalar.
  write('r', 0, "S", {42});
  ASSERT_EQ(err(), "");
  EXPECT_EQ(written(), golden("values.gms"));
}

TEST_F(gams, ValuesInE20_12) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::pair<float, const char*> cases[] = {
      {123.456789012f, "0.123456787109E+03"},  // the nearest single-precision value
      {123.5f, "0.123500000000E+03"},
      {0.0f, "0.000000000000E+00"},
      {-2.5f, "-0.250000000000E+01"},
      {1e-30f, "0.100000000317E-29"},
      {std::nanf(""), "NaN"},
      {inf, "Infinity"},
      {-inf, "-Infinity"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    new_file();
    write('r', 0, "S", {value});
    ASSERT_EQ(err(), "");
    EXPECT_EQ(written(),
              " \nSCALAR S   /\n \n " + std::string(20 - std::string_view(text).size(), ' ') + text + "\n \n/;\n");
  }
}

TEST_F(gams, SetsDeclaredOnce) {
  declare = 1;
  marks = "nwnnn";  // REG declared already
  write('r', 1, "A", {1, 2});
  ASSERT_EQ(err(), "");
  EXPECT_EQ(marks.str(), "wwnnn");
  const std::string first = written();
  EXPECT_EQ(first.find("SET COM /"), 2u) << first;
  write('r', 2, "B", {1, 2, 3, 4, 5, 6});
  ASSERT_EQ(err(), "");
  EXPECT_EQ(written().find("SET", first.size()), std::string::npos);
  EXPECT_EQ(marks.str(), "wwnnn");
}

TEST_F(gams, Refused) {
  struct refused {
    const char* message;
    std::function<void(gams&)> setup;
    char dtype = 'r';
  };
  const refused cases[] = {
      {"E-Unexpected DATTP", [](gams&) {}, 'x'},
      {"E-The elements of one of the sets have not been specified", [](gams& t) { t.sets(2) = 3; }},
      {"E-SETNO problem", [](gams& t) { t.sets(1) = 0; }},
      {"E-SETNO problem", [](gams& t) { t.sets(1) = 6; }},
      {"E-MMNST2 problem",
       [](gams& t) {
         t.declare = 1;
         t.nmarks = 4;
       }},
      {"E-SETDN problem",
       [](gams& t) {
         t.declare = 1;
         t.marks = "wxnnn";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    new_file();
    e.fill();
    vxbas1::st.vxinternalerroroccurred = 0;
    sets(1) = 1;
    sets(2) = 2;
    declare = 0;
    nmarks = 5;
    marks = "wwnnn";
    c.setup(*this);
    write(c.dtype, 2, "VOM", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(err(), c.message);
    EXPECT_TRUE(boxed());
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGWRIG)"), std::string::npos);
    EXPECT_EQ(written(), "");
  }

  // Element names said to lie beyond the element table are not read.
  new_file();
  e.fill();
  elad(2) = 7;
  write('r', 2, "VOM", {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(err(), "E--TYPE: 1  POSITION: 130");
  EXPECT_EQ(written(), "");
  elad(2) = 3;

  // A SET statement of a set whose names are unknown.
  new_file();
  e.fill();
  zgwseg(unit, 3, labels, e);
  EXPECT_EQ(err(), "E-Unexpected STELST u");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGWSEG)"), std::string::npos);
  EXPECT_EQ(written(), "");
}

TEST_F(gams, Echo) {
  echo = 1;
  write('r', 2, "VOM", {1, 2, 3, 4, 5, 6});
  ASSERT_EQ(err(), "");
  EXPECT_NE(out().find("(Written real array, size 2x3.)"), std::string::npos) << out();
}

}  // namespace
