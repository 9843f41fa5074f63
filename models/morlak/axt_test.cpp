// The auxiliary files of the generator's description of morlak load with
// the library's own loaders (the fixture loads them): the statement list
// holds block 1's eight formulas at their statement numbers and ZEP lines,
// UMAP is a mapping coefficient from set 18 to set 20 whose formulas run
// in the preliminary pass and in pass 1, and its WRITE is a "wm" group.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "axgen.h"
#include "model_tables/do_flags.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "morlak_fixture.h"

namespace {

using axt = morlak_test::tables;

TEST_F(axt, FormulasAtTheirStatementNumbers) {
  const std::map<int32_t, int32_t> lines = {{43, 70},   {44, 71},   {46, 74},   {48, 77},   {52, 81},   {53, 82},
                                            {55, 87},   {59, 92},   {63, 98},   {67, 105},  {72, 116},  {76, 122},
                                            {80, 128},  {84, 135},  {88, 143},  {92, 149},  {96, 155},  {100, 161},
                                            {104, 168}, {108, 177}, {112, 184}, {116, 191}, {120, 198}, {124, 205}};
  ASSERT_EQ(kxinc5::st.numig, 130);
  EXPECT_EQ(kxinc1::st.numcs, 22);
  EXPECT_EQ(kxinc5::st.numst, 20);
  EXPECT_EQ(kxinc5::st.numss, 16);
  int32_t formulas = 0;
  for (int32_t k = 1; k <= kxinc5::st.numig; ++k) {
    const std::string kind(vx::rtrim(kxinc5::st.igtp(k)));
    const auto it = lines.find(k);
    EXPECT_EQ(kind == "fm", it != lines.end()) << "statement " << k << " is " << kind;
    if (kind != "fm") continue;
    ++formulas;
    EXPECT_EQ(kxinc5::st.iglno(k), it->second) << k;
  }
  EXPECT_EQ(formulas, 24);
  // A placeholder has no record group; COEFFICIENT statements do not occur.
  for (const axgen::stmt_d& s : d.stmts)
    if (s.kind == "cs") {
      EXPECT_EQ(s.tbn, 0);
      EXPECT_FALSE(s.has_group);
    }
}

// UMAP is the only mapping coefficient; with nothing else asked for, the
// do-flags run its two formulas in the preliminary pass and in pass 1,
// and nothing in a later pass.
TEST_F(axt, MappingFormulasRunInTheFirstPasses) {
  EXPECT_EQ(kxinc1::st.csmpdm(1), 18);
  EXPECT_EQ(kxinc1::st.csmpcd(1), 20);
  EXPECT_EQ(std::string(kxinc1::st.csmptp(1)).substr(1), "p");
  for (int32_t c = 2; c <= 22; ++c) EXPECT_EQ(kxinc1::st.csmpdm(c), 0) << c;
  for (const int32_t passno : {0, 1, 2}) {
    SCOPED_TRACE(passno);
    zgprei::st.prelim() = passno == 0;
    zgrftd(0, 0, "n", passno, 1, 1, 0, 0, 0, 0, 0, 0, 0, kxinc5::st.numig, 0, 0, 0, 0, kxinc1::st.numcs, 0, e);
    ASSERT_EQ(err(), "") << out();
    const char want = passno < 2 ? 'y' : 'n';
    EXPECT_EQ(kxinc5::st.doig(43)[0], want);
    EXPECT_EQ(kxinc5::st.doig(44)[0], want);
    EXPECT_EQ(kxinc5::st.doig(46)[0], 'n');
  }
}

// The WRITE of UMAP: the tag "wm" with its statement number, then the
// mapping record naming UMAP from set 18 to set 20.
TEST_F(axt, WriteOfTheMapping) {
  const axgen::stmt_d& s = d.stmts.at(48);
  ASSERT_EQ(s.kind, "wr");
  const std::vector<std::string> g = d.group_of(49).records;
  ASSERT_GE(g.size(), 3u);
  EXPECT_EQ(g[0], axgen::tag("wm", 49));
  // All but the last field, the long name's length.
  const std::string want = axgen::mapping_record("c", 1, "UMAP", 18, 20, 0);
  ASSERT_EQ(g[1].size(), want.size());
  EXPECT_EQ(g[1].substr(0, want.size() - 4), want.substr(0, want.size() - 4));
}

}  // namespace
