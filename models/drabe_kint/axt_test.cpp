// The auxiliary files of the generator's description of drabe_kint load
// with the library's own loaders (the fixture loads them): the statement
// list holds the 36 formulas at their statement numbers and ZEP lines, the
// set formulas with -1 first among their coefficients, and no statement
// for the COEFFICIENT declarations.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "drabe_kint_fixture.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"

namespace {

using axt = drabe_kint_test::tables;

TEST_F(axt, FormulasAtTheirStatementNumbers) {
  // Statement number and ZEP line of every formula of the program.
  const std::map<int32_t, int32_t> lines = {
      {22, 52},   {24, 54},   {27, 56},   {43, 75},   {45, 77},   {48, 79},   {65, 101},  {78, 122},  {84, 127},
      {88, 132},  {90, 137},  {92, 142},  {105, 174}, {109, 184}, {112, 186}, {114, 188}, {115, 190}, {120, 202},
      {121, 204}, {126, 216}, {127, 218}, {132, 231}, {133, 233}, {136, 239}, {140, 249}, {141, 251}, {142, 253},
      {143, 255}, {148, 267}, {149, 269}, {154, 281}, {155, 283}, {161, 303}, {162, 305}, {167, 318}, {168, 320}};
  ASSERT_EQ(kxinc5::st.numig, 169);
  EXPECT_EQ(kxinc1::st.numcs, 30);
  EXPECT_EQ(kxinc5::st.numst, 31);
  EXPECT_EQ(kxinc5::st.numss, 30);
  int32_t formulas = 0;
  for (int32_t k = 1; k <= kxinc5::st.numig; ++k) {
    const std::string kind(vx::rtrim(kxinc5::st.igtp(k)));
    const auto it = lines.find(k);
    EXPECT_EQ(kind == "fm", it != lines.end()) << "statement " << k << " is " << kind;
    if (kind != "fm") continue;
    ++formulas;
    EXPECT_EQ(kxinc5::st.iglno(k), it->second) << k;
  }
  EXPECT_EQ(formulas, 36);
  for (const int32_t k : {24, 27, 45, 48})
    EXPECT_EQ(d.stmts[static_cast<std::size_t>(k - 1)].csrig, (std::vector<int32_t>{-1, k < 40 ? 1 : 2})) << k;
  // A placeholder has no record group; COEFFICIENT statements do not occur.
  for (const axgen::stmt_d& s : d.stmts)
    if (s.kind == "cs") {
      EXPECT_EQ(s.tbn, 0);
      EXPECT_FALSE(s.has_group);
    }
}

}  // namespace
