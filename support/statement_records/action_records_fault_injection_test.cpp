// The action writers with a fault at every fault point in turn: each either
// fails with an error in ERRMES, having written a first part of its
// records, or writes them all.
#include <string>
#include <vector>

#include "exs_fixture.h"
#include "fault_loop.h"
#include "run_frame/errors.h"
#include "statement_records/action_records.h"
#include "statement_records/rwd_actions.h"

namespace {

using namespace exstest;

class ActionFaults : public exs {
 protected:
  // A complement subset found through three subsets, then a WRITE through a
  // subset map with an implied one-element set.
  void write_all(int32_t u) {
    const kxinc5::state& k = kxinc5::st;
    zpcdss(u, U_A, 'n', k.ssltsn, k.ssbgsn, 'C', 0, " ", -100, -100, A, X, k.stnm, k.sttp, k.stelst, 1, e);
    if (vx::isE(e)) return;
    stream s;
    s.op("BWRIT").op("rv").op("in").all(1, S).tok("rv", C2).index(1).element(1, R1).eall().to_ha("CCCC", "c2");
    s.op("EWRIT");
    zpcd3t(3, u, "wr", 1, s.last(), 'n', " ", " ", s.rec, 1, model_rwd_tables(NFILES), e);
  }
};

TEST_F(ActionFaults, EveryRecordOrAnErrorAfterAFirstPart) {
  const int32_t u = unit_on();
  write_all(u);
  ASSERT_EQ(err(), "");
  const strings all = written(u);
  ASSERT_EQ(all.size(), 8u);
  const int64_t points = vxtest::each_fault_point(
      false,
      [&] {
        clean();
        refill(u, "");
        write_all(u);
      },
      [&](int64_t, bool fired) {
        const strings got = written(u);
        if (vx::isE(e)) {
          EXPECT_TRUE(fired);
          ASSERT_LT(got.size(), all.size());
          EXPECT_EQ(got, strings(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(got.size())));
        } else {
          EXPECT_EQ(got, all);
        }
      });
  // Every record written passes one.
  EXPECT_GE(points, static_cast<int64_t>(all.size()));
}

}  // namespace
