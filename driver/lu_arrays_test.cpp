// The driver's call of the LU arrays' allocation (an existing Equations
// file's nonzeros): two lengths without a simulation, three with one, and
// the arrays replaced when they are there already.
#include <gtest/gtest.h>

#include <string>

#include "driver/pass_blocks.h"
#include "simulation_steps/zgmnz.h"
#include "vxtest.h"

namespace {

struct LuArrays : vxtest::fresh {};

TEST_F(LuArrays, TheDriverAllocatesThroughTheModule) {
  const auto lengths = [] {
    const auto& s = zgmnz::st;
    return std::to_string(s.eqrow.size()) + " " + std::to_string(s.eqcoef.size()) + " " +
           std::to_string(s.eqcol.size());
  };
  zgpcalls::table{}.allmnz(10, 12, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(lengths(), "10 12 12");
  EXPECT_FALSE(printed("(Reallocated")) << "a first allocation";
  zgpcalls::table{}.allmnz(20, 20, 30, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(lengths(), "20 20 30");
  EXPECT_TRUE(printed("(Reallocated MMNZ=20, MMNZ1=20, MMNZ2=30)")) << out();
}

}  // namespace
