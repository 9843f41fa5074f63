#include "command_file/statement_queries.h"

#include <string>

#include "run_frame/fixed_text.h"
#include "vxtest.h"

namespace {

struct icceq2_case {
  std::string a, b;
  int32_t equal;
};

TEST(Icceq2, EqualIgnoringCaseAndTrailingBlanksOnly) {
  const icceq2_case cases[] = {
      {"Newton", "NEWTON", 1},
      {"newton   ", "Newton", 1},  // lengths may differ
      {"", "", 1},
      {"   ", " ", 1},           // two blank texts
      {" ", "a", 0},             // a blank text never equals a one-character word
      {" newton", "newton", 0},  // leading blanks count
      {"new ton", "newton", 0},
      {"newton", "newtons", 0},
      {"a-1_b.c", "A-1_B.C", 1},
      {"\x96", "\x96", 1},
      {"@[`{", "`{@[", 0},  // only letters have another case
  };
  for (const icceq2_case& c : cases) {
    vx::ftext e(70);
    int32_t equal = -1;
    icceq2(c.a, c.b, equal, e);
    EXPECT_EQ(equal, c.equal) << "'" << c.a << "' '" << c.b << "'";
    icceq2(c.b, c.a, equal, e);
    EXPECT_EQ(equal, c.equal) << "'" << c.b << "' '" << c.a << "'";
    EXPECT_EQ(e.view(), std::string(70, ' '));
  }
}

}  // namespace
