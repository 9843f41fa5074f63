// The generator's token encoder against literal records and against the
// programs' own token writer, and the formula texts it compiles.
#include "formula_tokens.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "description.h"
#include "pilvastu_model.h"
#include "run_frame/fixed_text.h"
#include "statement_records/token_records.h"

namespace {

using list = std::vector<std::string>;

// Each row is checked twice: axgen::encode must give the literal records, and zpttk1 must fill rec
// with the same ones.
TEST(formula_tokens, RecordsOfEachKind) {
  struct row {
    axgen::token t;
    list records;
  };
  // The integer rows sit at the record limits. 999 has three characters and fits one record, while
  // 1000 splits into "S10*" and "00  ". The minus sign counts as a character, so -99999 fills all
  // six places.
  const row rows[] = {
      {{"rv", 0, ""}, {"C0  "}},
      {{"in", 999, ""}, {"I999"}},
      {{"st", 1000, ""}, {"S10*", "00  "}},
      {{"el", -99999, ""}, {"E-9*", "9999"}},
      {{"op", 0, "ALL"}, {"OALL"}},
      {{"op", 0, ":="}, {"O:= "}},
      {{"op", 0, "BREAD"}, {"XBRE"}},
      {{"op", 0, "EALL"}, {"XEAL"}},
      {{"hd", 0, "ABCD"}, {"HABC", "*D  "}},
      {{"rc", 0, ""}, {"R   "}},
      {{"rc", 0, "42"}, {"R42 "}},
      {{"$p", 0, "ignored"}, {"p   "}},
      {{"lg", 0, "Values of B"}, {"LVal", "*ues", "* of", "* B "}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.t.type + " " + std::to_string(r.t.value) + " " + r.t.text);
    EXPECT_EQ(axgen::encode(r.t), r.records);
    // The programs' writer makes the same records.
    vx::TextArr rec(4, 4);
    vx::ftext e(200);
    int32_t n = 0;
    // The longest row, "Values of B", needs four records: 3 + 3 + 3 + 2 characters.
    zpttk1(0, 4, "MMREC", rec, 1, r.t.type, r.t.value, r.t.text, n, e);
    ASSERT_EQ(vx::rtrim(e.view()), "");
    // This has to be an ASSERT, because the loop below indexes r.records up to n and a larger n
    // would run past its end.
    ASSERT_EQ(n, static_cast<int32_t>(r.records.size()));
    for (int32_t k = 1; k <= n; ++k) EXPECT_EQ(rec(k).view(), r.records[static_cast<std::size_t>(k - 1)]);
  }
  // Both integers have seven characters, the sign included. "SQRT" is longer than three letters
  // and not in the encoder's list of long operators, and "zz" matches no kind.
  for (const axgen::token& bad : {axgen::token{"rv", 1000000, ""}, axgen::token{"in", -100000, ""},
                                  axgen::token{"op", 0, "SQRT"}, axgen::token{"zz", 1, ""}})
    EXPECT_THROW(axgen::encode(bad), std::invalid_argument) << bad.type << " " << bad.value << " " << bad.text;
}

TEST(formula_tokens, FormulaTexts) {
  const axgen::description d = axgen::pilvastu_description();
  // Operators and real constants are shown by their text, the other tokens by their number, so "in
  // 3" is the third entry of d.indexes, c.
  auto words = [](const std::vector<axgen::token>& ts) {
    list out;
    for (const axgen::token& t : ts)
      out.push_back(t.type + " " + (t.type == "op" || t.type == "rc" ? t.text : std::to_string(t.value)));
    return out;
  };
  // Quantifiers, fixed elements of the argument's own set and of a named
  // set, a sum and a bracket.
  EXPECT_EQ(words(d.formula_tokens("(all,r,REG)(all,c,COM) BAS(c,\"imp\",\"hhold\"@HH,r) = "
                                   "sum(i,ENDW,INP15(c,i,r)) - (INP04(c,r) / 2)")),
            (list{"op BFM", "op ALL", "in 1", "st 1",  "op ALL",  "in 3",    "st 2",    "rv 24", "in 3",
                  "el 2",   "st 16",  "el 1", "st 20", "in 1",    "op :=",   "op RSUM", "in 5",  "st 4",
                  "rv 15",  "in 3",   "in 5", "in 1",  "op ESUM", "op R-",   "op (",    "rv 4",  "in 3",
                  "in 1",   "op /",   "rc 2", "op )",  "op EALL", "op EALL", "op EFM"}));
  // Each text breaks one rule: too few arguments, an unknown coefficient, index or set, a missing
  // or surplus bracket, an element outside its set, and no "=".
  for (const char* bad :
       {"BAS(c,s,u) = 0", "NOSUCH(c) = 0", "(all,z,REG) VDM(z,r) = 0", "(all,r,NOSET) AUX35(r) = 0",
        "VDM(c,r) = INP04(c,r", "VDM(c,r) = INP04(c,r))", "BAS(c,\"xyz\",u,r) = 0", "VDM(c,r) INP04(c,r)"})
    EXPECT_THROW(d.formula_tokens(bad), std::invalid_argument) << bad;
}

}  // namespace
