/*
 * Checks both constant lookups against tables of expected values, and checks how they fail.
 * Successful lookups must leave the error text blank; failures must leave the caller's integer
 * unchanged and name the routine in the output. The two lookups differ in whether a bad key sets
 * the internal-error flag.
 */
#include "run_frame/constants.h"

#include <string>

#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using Constants = vxtest::fresh;

TEST_F(Constants, IntegersByKey) {
  // The "dirsep" and file-name rows expect a Unix system; on Windows the lookup gives 92 and 0.
  const std::pair<const char*, int32_t> cases[] = {
      {"ff", 12},
      {"mmrli", 8000},
      {"mmrlr", 8000},
      {"mmrlch", 30000},
      {"mmrdr", 200},
      {"tab", 9},
      {"page width", 132},
      {"page length", 58},
      {"chprl", 4},
      {"chpi", 4},
      {"machf", 6},
      {"mxrecl", 32000},
      {"max read length", 512},
      {"ctrlz", 26},
      {"dirsep", 47},
      {"case-sensitive file names", 1},
      {"tab      ", 9},  // compared blank-padded
  };
  for (const auto& [key, value] : cases) {
    vx::ftext e(70);
    // No key has the value -1, so a lookup that sets nothing is noticed.
    int32_t v = -1;
    vxbnf1(key, v, e);
    EXPECT_EQ(e.str(), vxtest::blank_errmes) << key;
    EXPECT_EQ(v, value) << key;
  }
  EXPECT_EQ(out(), "");
}

TEST_F(Constants, UnknownIntegerKeyIsAnInternalError) {
  // A capital letter, an extra character, an empty key and a leading blank must each miss,
  // although trailing blanks are accepted.
  for (const char* key : {"Page width", "dirsep2", "", " tab"}) {
    vx::ftext e(70);
    int32_t v = -5;
    vxbnf1(key, v, e);
    EXPECT_EQ(trimmed(e), "E-Unexpected key") << key;
    EXPECT_EQ(v, -5) << key;
  }
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_NE(out().find("VXBNF1"), std::string::npos);
}

TEST_F(Constants, TextsByKey) {
  struct tc {
    const char* key;
    std::size_t width;
    const char* value;
    int32_t length;
  };
  // The widths cover a padded, an exactly filled and a cut value. A width of 4 keeps "2147" but
  // still reports 10.
  const tc cases[] = {
      {"max int", 12, "2147483647  ", 10},
      {"min int", 11, "-2147483647", 11},
      {"max real", 7, "3.39E38", 7},
      {"min real", 8, "-3.39E38", 8},
      {"npch", 2, "\x01 ", 1},
      {"max int", 4, "2147", 10},  // cut to the text, full length returned
  };
  for (const auto& c : cases) {
    vx::ftext v(c.width), e(70);
    int32_t n = 0;
    vxbnfc(c.key, v, n, e);
    EXPECT_EQ(e.str(), vxtest::blank_errmes) << c.key;
    EXPECT_EQ(v.str(), c.value) << c.key;
    EXPECT_EQ(n, c.length) << c.key;
  }
}

TEST_F(Constants, UnknownTextKeyIsAnOrdinaryError) {
  vx::ftext v(10), e(70);
  int32_t n = 0;
  // Capitals miss here too, and the key is printed as given.
  vxbnfc("MAX INT", v, n, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected key");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_NE(out().find(" Unexpected KEY 'MAX INT'."), std::string::npos);
  EXPECT_NE(out().find("VXBNFC"), std::string::npos);
}

}  // namespace
