// The store's allocations with the fault countdown: every failure is the
// allocation-failure report, the coefficients before it stay allocated,
// and the store can be freed and filled again.
#include <gtest/gtest.h>

#include "fault_loop.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "models/pilvastu/coefficients.h"
#include "pilvastu_fixture.h"

namespace {

using store_faults = pilvastu_test::tables;

TEST_F(store_faults, AllocateAllBeforeTheSimulation) {
  const int64_t points = vxtest::each_fault_point(
      false,
      [&] {
        clean();
        pilvastu_c1::st.store.ssdaac(e);
        pilvastu_c1::st.store.ssalac(41, kxinc1::st.cspostsim, kxinc5::st.mmnst, kxinc5::st.ssz, e);
      },
      [&](int64_t n, bool fired) {
        if (!fired) {
          EXPECT_EQ(err(), "");
          for (int32_t c = 1; c <= 41; ++c) EXPECT_TRUE(pilvastu_c1::st.store.allocated(c)) << c;
          return;
        }
        EXPECT_EQ(err(), "E-Insufficient memory");
        EXPECT_TRUE(printed("(IOSTAT value is 5014.)"));
        // One allocation per coefficient: the n-th failed.
        for (int32_t c = 1; c <= 41; ++c) EXPECT_EQ(pilvastu_c1::st.store.allocated(c), c < n) << c;
        clean();
        pilvastu_c1::st.store.ssdaac(e);
        pilvastu_c1::st.store.ssalac(41, kxinc1::st.cspostsim, kxinc5::st.mmnst, kxinc5::st.ssz, e);
        EXPECT_EQ(err(), "");
      });
  EXPECT_EQ(points, 41);
}

}  // namespace
