// The sizes of the model's tables from the prelude and the extra counts,
// and their allocation in one go.
#include "driver/table_sizing.h"

#include <gtest/gtest.h>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "vxtest.h"

namespace {

class table_sizing : public vxtest::fresh {};

axsprelude model() {
  axsprelude p;
  p.numig = 20;
  p.numst = 6;
  p.numss = 2;
  p.numcs = 9;
  p.numwr = 3;
  p.numtr = 1;
  p.numfl = 2;
  p.dcsrigm = 30;
  p.numvc = 5;
  p.numeq = 4;
  p.nvcstn = 7;
  p.dcvcsn = 8;
  return p;
}

TEST_F(table_sizing, ExtraStatementsAndSpareRoom) {
  struct row {
    bool nospare;
    vx::extra_counts x;
    int32_t ig, st, ss, rig, wr, tr, fl;
  };
  // One display and two writes give R = 7 * 3 + 50 = 71.
  const row rows[] = {
      {false, {}, 20 + 100, 50 + 6, 50 + 2, 30 + 100, 3, 1, 5},
      {false, {1, 2, 3, 2, 1, 1, 10}, 20 + 10 + 42 + 100, 71 + 2 + 6, 71 + 3 + 2, 2 + 30 + 1 + 2 * (71 + 2), 5, 2, 6},
      {true, {0, 2, 0, 2, 1, 0, 5}, 20 + 5 + 42, 21 + 2 + 6, 21 + 2, 2 + 30 + 1 + 2 * 23, 5, 1, 5},
  };
  for (const row& r : rows) {
    const vx::table_sizes s = vx::size_tables(model(), r.x, r.nospare);
    EXPECT_EQ(s.ig, r.ig);
    EXPECT_EQ(s.st, r.st);
    EXPECT_EQ(s.ss, r.ss);
    EXPECT_EQ(s.rig, r.rig);
    EXPECT_EQ(s.wr, r.wr);
    EXPECT_EQ(s.tr, r.tr);
    EXPECT_EQ(s.fl, r.fl);
  }
}

TEST_F(table_sizing, EmptyCountsBecomeOneAndEquationsNeedTheirFlag) {
  axsprelude p = model();
  p.numcs = 0;
  p.numwr = 0;
  vx::table_sizes s = vx::size_tables(p, {}, true);
  EXPECT_EQ(s.cs, 1);
  EXPECT_EQ(s.wr, 1);
  EXPECT_EQ(s.css, 1);
  EXPECT_EQ(s.ss, 2);
  // Without the equations flag the variable and equation families get 1,
  // without the simulation flag the condensed-variable lists too.
  EXPECT_EQ(s.vc, 1);
  EXPECT_EQ(s.eq, 1);
  EXPECT_EQ(s.vcs, 1);
  EXPECT_EQ(s.cvs, 1);
  p.pflag[1] = 1;
  s = vx::size_tables(p, {}, true);
  EXPECT_EQ(s.vc, 5);
  EXPECT_EQ(s.eq, 4);
  EXPECT_EQ(s.vcs, 7);
  EXPECT_EQ(s.cvs, 1);
  p.pflag[4] = 1;
  EXPECT_EQ(vx::size_tables(p, {}, true).cvs, 8);
}

TEST_F(table_sizing, AllocatesEveryFamily) {
  const vx::table_sizes s = vx::size_tables(model(), {0, 1, 0, 0, 0, 0, 1}, false);
  vx::allocate_tables(s, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc5::st.mmnig, s.ig);
  EXPECT_EQ(kxinc5::st.mmnst, s.st);
  EXPECT_EQ(kxinc5::st.mmnss, s.ss);
  EXPECT_EQ(kxinc5::st.mmnfl, s.fl);
  EXPECT_EQ(kxinc1::st.mmncs, 9);
  EXPECT_EQ(kxinc1::st.cspos.size(), 9);
}

}  // namespace
