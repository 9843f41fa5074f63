// The auxiliary files of the generator's description of weskahalbin load
// with the library's own loaders (the fixture loads them): the statement
// list holds the 30 formulas at their statement numbers and ZEP lines, and
// the counts of coefficients, sets and subsets are the program's.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "weskahalbin_fixture.h"

namespace {

using axt = weskahalbin_test::tables;

TEST_F(axt, FormulasAtTheirStatementNumbers) {
  const std::map<int32_t, int32_t> lines = {{6, 8},     {41, 50},   {43, 55},   {45, 59},   {55, 77},   {95, 151},
                                            {96, 153},  {97, 154},  {98, 155},  {101, 157}, {102, 158}, {103, 159},
                                            {104, 160}, {105, 162}, {106, 164}, {107, 166}, {108, 168}, {111, 171},
                                            {112, 173}, {113, 175}, {114, 177}, {115, 180}, {116, 181}, {119, 183},
                                            {122, 185}, {123, 187}, {124, 189}, {127, 191}, {128, 194}, {129, 195}};
  EXPECT_EQ(kxinc1::st.numcs, 32);
  EXPECT_EQ(kxinc5::st.numst, 23);
  EXPECT_EQ(kxinc5::st.numss, 19);
  ASSERT_EQ(kxinc5::st.numig, static_cast<int32_t>(d.stmts.size()));
  int32_t formulas = 0;
  for (int32_t k = 1; k <= kxinc5::st.numig; ++k) {
    const std::string kind(vx::rtrim(kxinc5::st.igtp(k)));
    const auto it = lines.find(k);
    EXPECT_EQ(kind == "fm", it != lines.end()) << "statement " << k << " is " << kind;
    if (kind != "fm") continue;
    ++formulas;
    EXPECT_EQ(kxinc5::st.iglno(k), it->second) << k;
  }
  EXPECT_EQ(formulas, 30);
  // A placeholder has no record group; COEFFICIENT statements do not occur.
  for (const axgen::stmt_d& s : d.stmts)
    if (s.kind == "cs") {
      EXPECT_EQ(s.tbn, 0);
      EXPECT_FALSE(s.has_group);
    }
}

}  // namespace
