// Set mappings added by the statement layer.
#include <gtest/gtest.h>

#include <string>

#include "model_tables/zpzgcom1.h"
#include "run_frame/fault_points.h"
#include "run_frame/vxbas1.h"
#include "statement_records/table.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

// Works on the module's global table. full() fills it directly, without zpaddmf, so the growth
// tests start from known contents.
class set_mappings : public vxtest::fresh {
 protected:
  zpzgcom1::state& mf = zpzgcom1::st;
  // Mappings (domain k, codomain 10 + k, "t") 1..N of a table of capacity N.
  void full(int32_t n) {
    zpzgcom1::zgallmf("p", n, e);
    ASSERT_EQ(err(), "");
    for (int32_t k = 1; k <= n; ++k) {
      mf.mfdomain(k) = k;
      // Differs from the domain, so exchanged fields would be noticed.
      mf.mfcodomain(k) = 10 + k;
      mf.mfneededforzgorkx(k).set("t");
      mf.mfpostsim(k).set("y");
    }
    // Entries written directly are not counted, so the count is set by hand; with nummf equal to
    // the capacity, the next new mapping must grow the table.
    mf.nummf = n;
  }
  // Returns 0 when there is no such mapping. Both results start at -1, so a lookup that leaves one
  // unset fails the check.
  int32_t number(int32_t dom, int32_t cod, std::string_view need) {
    int32_t found = -1, num = -1;
    zpzgcom1::findmfnumber(dom, cod, need, found, num, e);
    EXPECT_EQ(found, num == 0 ? 0 : 1);
    return num;
  }
  void expect_kept(int32_t n) {
    for (int32_t k = 1; k <= n; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(mf.mfdomain(k), k);
      EXPECT_EQ(mf.mfcodomain(k), 10 + k);
      EXPECT_EQ(mf.mfneededforzgorkx(k).str(), "t");
      EXPECT_EQ(mf.mfpostsim(k).str(), "y");
    }
  }
};

TEST_F(set_mappings, OneMappingPerTriple) {
  zpzgcom1::zgallmf("p", 1, e);
  EXPECT_EQ(number(4, 9, "t"), 0) << "no mappings";
  table::zpaddmf("t", 4, 9, e);
  // The trailing blank makes no difference: the mapping is found and no second one is added.
  table::zpaddmf("t ", 4, 9, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(mf.nummf, 1);
  // The need is part of the key, so this is a new mapping. The table of 1 is full and grows to 2 x
  // 1 + 1 = 3.
  table::zpaddmf("g", 4, 9, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(mf.nummf, 2);
  EXPECT_EQ(mf.mmnmf, 3);
  EXPECT_EQ(number(4, 9, "t"), 1);
  EXPECT_EQ(number(4, 9, "g"), 2);
  EXPECT_EQ(number(9, 4, "t"), 0);
  EXPECT_EQ(trimmed(e), "") << "the lookup leaves ERRMES alone";

  // An unknown need is refused before the table is touched.
  table::zpaddmf("x", 5, 6, e);
  EXPECT_EQ(err(), "E-Unexpected NeededFor: x");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZPADDMF)"), std::string::npos);
  EXPECT_EQ(mf.nummf, 2);
}

// A full table grows to 2 x 3 + 1 keeping its mappings; the new mapping's
// other fields are blank even where the storage held something.
TEST_F(set_mappings, FullTableGrows) {
  full(3);
  table::zpaddmf("g", 7, 8, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(mf.nummf, 4);
  EXPECT_EQ(mf.mmnmf, 7);
  EXPECT_EQ(mf.mfdomain.size(), 7);
  EXPECT_EQ(mf.mfvalueschecked.size(), 7);
  expect_kept(3);
  EXPECT_EQ(number(7, 8, "g"), 4);
  for (int64_t k = 4; k <= 7; ++k) EXPECT_EQ(trimmed(mf.mfpostsim(k)), "") << k;

  // Entry 5 lies beyond the 4 in use. The next mapping lands there without a grow, so zpaddmf
  // itself must blank the old values.
  mf.mfneededhere(5).set("y");
  mf.mfpostsim(5).set("y");
  table::zpaddmf("t", 1, 2, e);
  EXPECT_EQ(trimmed(mf.mfneededhere(5)), "");
  EXPECT_EQ(trimmed(mf.mfpostsim(5)), "");
  EXPECT_EQ(trimmed(mf.mfvalueschecked(5)), "");
}

// A grow that cannot have its memory leaves the mappings as they were.
TEST_F(set_mappings, FailedGrowKeepsTheMappings) {
  full(3);
  // Adding to the full table forces a grow, where the armed fault strikes.
  vxfault::arm(1);
  table::zpaddmf("t", 7, 8, e);
  vxfault::disarm();
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZPALMF)"), std::string::npos);
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZPADDMF)"), std::string::npos);
  // The count goes up only after the grow has succeeded.
  EXPECT_EQ(mf.nummf, 3);
  EXPECT_EQ(mf.mmnmf, 3);
  EXPECT_EQ(mf.mfdomain.size(), 3);
  expect_kept(3);
}

}  // namespace
