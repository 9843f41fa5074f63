// drabe_kint's coefficient store against the generator's description of
// the model and through the library's store interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drabe_kint_fixture.h"
#include "model_tables/kxinc5.h"
#include "model_tables/zgincf.h"
#include "models/drabe_kint/coefficients.h"
#include "run_frame/vxbas1.h"
#include "statements/coefficient_store.h"

namespace {

using store = drabe_kint_test::tables;

using model_test::associated;

// With all set sizes different, every view's type, rank and extents are
// those of the description; SplitPos and SplitPos1 come only through the
// integer rank-1 view, as one value.
TEST_F(store, ShapesMatchTheDescription) {
  vxstore::use(&drabe_kint_c1::st.store);
  for (int32_t c = 1; c <= 30; ++c) {
    ssal1c(c);
    ASSERT_EQ(err(), "") << c;
  }
  for (int32_t c = 1; c <= 30; ++c) {
    SCOPED_TRACE(c);
    vx::store_outputs out;
    ssctp(c, out, e);
    ASSERT_EQ(err(), "");
    const std::vector<int32_t> sets = sets_of(c);
    const bool integer = d.coefs[static_cast<std::size_t>(c - 1)].type == "i";
    EXPECT_EQ(integer, c <= 2);
    const auto rank = static_cast<int32_t>(std::max<std::size_t>(sets.size(), 1));
    EXPECT_EQ(associated(out), std::vector<std::string>{(integer ? "i" : "r") + std::to_string(rank)});
    const auto& upper = integer ? out.integer(rank).upper : out.real(rank).upper;
    const auto& lower = integer ? out.integer(rank).lower : out.real(rank).lower;
    for (int32_t k = 1; k <= rank; ++k) {
      const int32_t want = sets.empty() ? 1 : sets[static_cast<std::size_t>(k - 1)] + 3;
      EXPECT_EQ(lower[static_cast<std::size_t>(k - 1)], 1);
      EXPECT_EQ(upper[static_cast<std::size_t>(k - 1)], want) << "dimension " << k;
    }
  }
}

// The fill: reals take the value, integers the value truncated toward
// zero.
TEST_F(store, Fill) {
  for (const float v : {2.7f, -2.7f}) {
    SCOPED_TRACE(v);
    drabe_kint_c1::reset();
    zgincf::st.value = v;
    ssal1c(1);
    ssal1c(14);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(drabe_kint_c1::st.store.integer_data(1)[0], v > 0 ? 2 : -2);
    vx::store_outputs o;
    drabe_kint_c1::st.store.ssctp(14, o, e);
    ASSERT_EQ(o.real(2).count(), 11 * 4);
    for (float x : o.real(2).values()) ASSERT_EQ(x, v);
  }
}

// With the fill flag 0 a new array holds zeros, also where an earlier
// array held other values.
TEST_F(store, NoFillGivesZeros) {
  zgincf::st.value = 9.0f;
  ssal1c(14);
  drabe_kint_c1::st.store.ssdaac(e);
  zgincf::st.flag = 0;
  ssal1c(14);
  ssal1c(1);
  ASSERT_EQ(err(), "");
  vx::store_outputs o;
  drabe_kint_c1::st.store.ssctp(14, o, e);
  for (float x : o.real(2).values()) ASSERT_EQ(x, 0.0f);
  EXPECT_EQ(drabe_kint_c1::st.store.integer_data(1)[0], 0);
}

// A set of size 0: an allocated empty array, upper bound 0, and a view.
TEST_F(store, EmptySetGivesAnEmptyArray) {
  kxinc5::st.ssz(1) = 0;
  ssal1c(18);
  ASSERT_EQ(err(), "");
  vx::store_outputs v;
  drabe_kint_c1::st.store.ssctp(18, v, e);
  ASSERT_TRUE(v.real(3).associated());
  EXPECT_EQ(v.real(3).upper[0], 11);
  EXPECT_EQ(v.real(3).upper[1], 0);
  EXPECT_EQ(v.real(3).count(), 0);
}

// A second allocation is refused with the memory report and the store's
// 10-character trace name, and the array keeps its values.
TEST_F(store, SecondAllocationKeepsTheValues) {
  ssal1c(4);
  ASSERT_EQ(err(), "");
  float* before = drabe_kint_c1::st.store.real_data(4);
  before[3] = 42.0f;
  kxinc5::st.ssz(16) = 2;  // the second request asks for other extents
  ssal1c(4);
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_TRUE(printed("Unable to allocate sufficient memory.")) << out();
  EXPECT_TRUE(printed("(IOSTAT value is 5014.)"));
  EXPECT_TRUE(printed("  (ERROR RETURN FROM ROUTINE: SSAL1C    )"));
  EXPECT_EQ(drabe_kint_c1::st.store.real_data(4), before);
  EXPECT_EQ(drabe_kint_c1::st.store.extent(4, 1), 19);
  EXPECT_EQ(before[3], 42.0f);
}

// ssctp outside 1..30: "E-Unexpected CSNO" with the 10-character trace
// name, no internal-error box, fourteen null views.
TEST_F(store, ViewOfANumberOutsideTheTable) {
  ssal1c(1);
  for (const int32_t c : {0, 31}) {
    SCOPED_TRACE(c);
    clean();
    vxbas1::st.vxinternalerroroccurred = 0;
    vx::store_outputs o;
    int32_t junk = 0;
    o.integer(1).associate(&junk, 1, std::vector<int32_t>(7, 1));
    drabe_kint_c1::st.store.ssctp(c, o, e);
    EXPECT_EQ(err(), "E-Unexpected CSNO");
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSCTP     )")) << out();
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
    EXPECT_EQ(associated(o), std::vector<std::string>{});
  }
}

// ssalac passes over an upper-case "N"; ssdaac twice, then allocation
// fills again.
TEST_F(store, AllocateFreeAndAllocateAgain) {
  vx::TextArr flags(30, 1);
  for (int32_t k = 1; k <= 30; ++k) flags(k).set(k == 3 ? "N" : k == 5 ? "y" : "n");
  zgincf::st.value = 1.5f;
  drabe_kint_c1::st.store.ssalac(30, flags, kxinc5::st.mmnst, kxinc5::st.ssz, e);
  ASSERT_EQ(err(), "");
  for (int32_t k = 1; k <= 30; ++k) EXPECT_EQ(drabe_kint_c1::st.store.allocated(k), k != 3 && k != 5) << k;
  drabe_kint_c1::st.store.real_data(4)[0] = 9.0f;
  drabe_kint_c1::st.store.ssdaac(e);
  drabe_kint_c1::st.store.ssdaac(e);
  EXPECT_EQ(err(), "");
  for (int32_t k = 1; k <= 30; ++k) EXPECT_FALSE(drabe_kint_c1::st.store.allocated(k));
  ssal1c(4);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(drabe_kint_c1::st.store.real_data(4)[0], 1.5f);
}

}  // namespace
