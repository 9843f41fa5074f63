/*
 * Checks zgincp through its visible results: kept contents, values of new elements, the resulting
 * capacity, refused calls and a failed allocation. Four of the five tests start from ssmp_of,
 * whose entries equal their positions, so a lost or moved element shows at once. CURVAL is mostly
 * passed from the capacity variable itself, because the routine compares the two.
 */
#include "statements/grow_arrays.h"

#include <string>

#include "model_tables/kxinc3.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc6.h"
#include "model_tables/psimmod2.h"
#include "model_tables/zgincf.h"
#include "run_frame/fault_points.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

class grow_arrays : public vxtest::fresh {
 protected:
  // SSMP of capacity N holding 1..N.
  void ssmp_of(int32_t n) {
    kxinc6::allssm("p", n, e);
    ASSERT_EQ(err(), "");
    for (int32_t j = 1; j <= n; ++j) kxinc6::st.ssmp(j) = j;
  }
};

TEST_F(grow_arrays, SubsetMapsKeepTheirEntries) {
  // Starting from 10, half as much again is 15: NEEDED 11 and 12 both end there, 16 exceeds it and
  // is taken as it is, and 10 already fits.
  struct {
    int32_t needed, cap;
  } cases[] = {{10, 10}, {16, 16}, {12, 15}, {11, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.needed);
    vxtest::reset_all();
    ssmp_of(10);
    zgincp(c.needed, kxinc6::st.dssmp, "DSSMP", e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(kxinc6::st.dssmp, c.cap);
    ASSERT_EQ(kxinc6::st.ssmp.size(), c.cap);
    for (int32_t j = 1; j <= c.cap; ++j) EXPECT_EQ(kxinc6::st.ssmp(j), j <= 10 ? j : 0) << j;
  }
}

TEST_F(grow_arrays, EveryArrayOfTheTable) {
  // The element names from none: one blank name.
  zgincp(1, kxinc3::st.mmel, "MMEL", e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc3::st.mmel, 1);
  EXPECT_EQ(kxinc3::st.stel(1).view(), std::string(12, ' '));
  kxinc3::st.stel(1).set("north");
  zgincp(3, kxinc3::st.mmel, "MMEL  ", e);  // trailing blanks do not count
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc3::st.mmel, 3);
  EXPECT_EQ(vx::rtrim(kxinc3::st.stel(1).view()), "north");
  EXPECT_EQ(kxinc3::st.stel(3).view(), std::string(12, ' '));

  // A coefficient memory: the new part takes the start value.
  zgincf::st.flag = 1;
  zgincf::st.value = 2.5f;
  kxinc4::allrcm("p", 4, e);
  kxinc4::st.rcmem(4) = 9;
  // From 4, NEEDED 5 gives max(5, 6) = 6. Element 6 was not asked for, yet it must hold the start
  // value too.
  zgincp(5, kxinc4::st.drcmem, "DRCMEM", e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc4::st.drcmem, 6);
  EXPECT_EQ(kxinc4::st.rcmem(4), 9);
  EXPECT_EQ(kxinc4::st.rcmem(6), 2.5f);
  for (const char* name : {"DICMEM", "DRCMEMPS", "DICMEMPS"}) {
    // With CURVAL 0, growth by half gives 0, so NEEDED alone sets the capacity to 7.
    zgincp(7, 0, name, e);
    ASSERT_EQ(err(), "") << name;
  }
  EXPECT_EQ(kxinc4::st.dicmem, 7);
  EXPECT_EQ(kxinc4::st.icmem(7), 2);  // truncated for integers
  EXPECT_EQ(psimmod2::st.drcmemps, 7);
  EXPECT_EQ(psimmod2::st.dicmemps, 7);

  // The stack doubles what is needed and keeps its values.
  kxinc3::zgaiinsvsk("p", 40, 40, e);
  for (int32_t j = 1; j <= 40; ++j) kxinc3::st.iins_values_stack(j) = 100 + j;
  // The stack goes to 2 * 50 = 100; the rule of the other arrays would give max(50, 60) = 60.
  zgincp(50, 40, "Dim_IINS_Values_Stack", e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc3::st.dim_iins_values_stack, 100);
  EXPECT_EQ(kxinc3::st.iins_values_stack.size(), 100);
  EXPECT_EQ(kxinc3::st.iins_values_stack(40), 140);
}

TEST_F(grow_arrays, RefusedNamesAndCapacities) {
  ssmp_of(10);
  // NEEDED exceeds CURVAL in each case, as otherwise the call would return before any check.
  // CURVAL is tried both below and above the true capacity of 10.
  struct {
    int32_t needed, curval;
    const char* name;
    std::string message;
  } cases[] = {
      {16, 10, "dssmp", "E-Unexpected DNAME 'dssmp'"},
      {16, 9, "DSSMP", "E-curval/DSSMP problem"},
      {16, 12, "DSSMP", "E-curval/DSSMP problem"},
      {16, 3, "Dim_IINS_Values_Stack", "E-curval/Dim_IINS_Values_Stack problem"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Message, terminal text and error flag left by the preceding case could satisfy the checks
    // below, so they are cleared first.
    e.fill();
    term.clear();
    vxbas1::st.vxinternalerroroccurred = 0;
    zgincp(c.needed, c.curval, c.name, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGINCP)"), std::string::npos);
    EXPECT_EQ(kxinc6::st.dssmp, 10);
  }
  // Enough room already: not even the name is looked at.
  e.fill();
  zgincp(5, 10, "anything", e);
  EXPECT_EQ(err(), "");
}

TEST_F(grow_arrays, FailedAllocationKeepsTheOldArray) {
  ssmp_of(10);
  // Armed only around the call, so that the setup before it and the checks after it run without
  // the fault.
  vxfault::arm(1);
  zgincp(20, 10, "DSSMP", e);
  vxfault::disarm();
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGINCP)"), std::string::npos);
  EXPECT_EQ(kxinc6::st.dssmp, 10);
  ASSERT_EQ(kxinc6::st.ssmp.size(), 10);
  for (int32_t j = 1; j <= 10; ++j) EXPECT_EQ(kxinc6::st.ssmp(j), j);
}

TEST_F(grow_arrays, OneEntryAtATimeReallocatesRarely) {
  ssmp_of(1);
  int32_t changes = 0;
  for (int32_t need = 2; need <= 1000000; ++need) {
    const int32_t before = kxinc6::st.dssmp;
    zgincp(need, kxinc6::st.dssmp, "DSSMP", e);
    ASSERT_EQ(err(), "");
    if (kxinc6::st.dssmp != before) ++changes;
  }
  // Growth by half runs 2, 3, 4, 6, 9, 13, 19 and passes 1000000 at the 34th change. Growth to
  // NEEDED alone would reallocate on every pass.
  EXPECT_LE(changes, 40);
  EXPECT_EQ(kxinc6::st.ssmp(1), 1);
}

}  // namespace
