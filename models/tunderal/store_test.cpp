// tunderal's coefficient store against the generator's description of the
// model and through the library's store interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_tables/kxinc5.h"
#include "models/tunderal/coefficients.h"
#include "run_frame/vxbas1.h"
#include "statements/coefficient_store.h"
#include "tunderal_fixture.h"

namespace {

using store = tunderal_test::tables;

using model_test::associated;

// With the other sets all of different sizes, every view is real, of the
// description's rank and extents (2 over sets 1 and 2); DEFSHR comes
// through the rank-1 view with bounds 1 to 1.
TEST_F(store, ShapesMatchTheDescription) {
  vxstore::use(&tunderal_c1::st.store);
  for (int32_t c = 1; c <= 21; ++c) {
    ssal1c(c);
    ASSERT_EQ(err(), "") << c;
  }
  for (int32_t c = 1; c <= 21; ++c) {
    SCOPED_TRACE(c);
    vx::store_outputs out;
    ssctp(c, out, e);
    ASSERT_EQ(err(), "");
    const std::vector<int32_t> sets = sets_of(c);
    EXPECT_EQ(d.coefs[static_cast<std::size_t>(c - 1)].type, "r");
    EXPECT_EQ(sets.empty(), c == 3);
    const auto rank = static_cast<int32_t>(std::max<std::size_t>(sets.size(), 1));
    EXPECT_EQ(associated(out), std::vector<std::string>{"r" + std::to_string(rank)});
    for (int32_t k = 1; k <= rank; ++k) {
      const int32_t s = sets.empty() ? 0 : sets[static_cast<std::size_t>(k - 1)];
      const int32_t want = s == 0 ? 1 : s <= 2 ? 2 : s + 3;
      EXPECT_EQ(out.real(rank).lower[static_cast<std::size_t>(k - 1)], 1);
      EXPECT_EQ(out.real(rank).upper[static_cast<std::size_t>(k - 1)], want) << "dimension " << k;
    }
  }
}

// Sets 1 and 2 have the extent 2 built in: another size is refused when a
// coefficient over them is allocated, with nothing allocated.
TEST_F(store, SetOneOrTwoOfAnotherSize) {
  for (const int32_t s : {1, 2}) {
    for (const int32_t n : {3, 1}) {
      SCOPED_TRACE(std::to_string(s) + " of " + std::to_string(n));
      tunderal_c1::reset();
      clean();
      all_sizes_different();
      kxinc5::st.ssz(s) = n;
      ssal1c(15);
      EXPECT_EQ(err(), "E-Set size not as built into program");
      EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSAL1C    )")) << out();
      EXPECT_FALSE(tunderal_c1::st.store.allocated(15));
      // DEFSHR and the trade arrays do not run over them.
      clean();
      ssal1c(3);
      ssal1c(6);
      EXPECT_EQ(err(), "");
    }
  }
}

// A set of size 0: an allocated array with extent 0 and a non-null view; a
// second allocation is refused.
TEST_F(store, EmptySetGivesAnEmptyArray) {
  kxinc5::st.ssz(10) = 0;
  ssal1c(9);
  ASSERT_EQ(err(), "");
  vx::store_outputs v;
  tunderal_c1::st.store.ssctp(9, v, e);
  ASSERT_TRUE(v.real(5).associated());
  EXPECT_EQ(v.real(5).upper[0], 0);
  EXPECT_EQ(v.real(5).upper[1], 2);
  EXPECT_EQ(v.real(5).count(), 0);
  ssal1c(9);
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSAL1C    )")) << out();
  EXPECT_TRUE(tunderal_c1::st.store.allocated(9));
}

// ssctp outside 1..21: "E-Unexpected CSNO" with the 10-character trace
// name, no internal-error box, fourteen null views.
TEST_F(store, ViewOfANumberOutsideTheTable) {
  ssal1c(3);
  for (const int32_t c : {0, 22}) {
    SCOPED_TRACE(c);
    clean();
    vxbas1::st.vxinternalerroroccurred = 0;
    vx::store_outputs o;
    float junk = 0;
    o.real(1).associate(&junk, 1, std::vector<int32_t>(7, 1));
    tunderal_c1::st.store.ssctp(c, o, e);
    EXPECT_EQ(err(), "E-Unexpected CSNO");
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSCTP     )")) << out();
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
    EXPECT_EQ(associated(o), std::vector<std::string>{});
  }
}

// ssalac allocates exactly the "n" ones, in number order; ssdaac twice,
// then allocation fills again.
TEST_F(store, AllocateFreeAndAllocateAgain) {
  vx::TextArr flags(21, 1);
  for (int32_t k = 1; k <= 21; ++k) flags(k).set(k == 4 || k == 12 ? "y" : "n");
  zgincf::st.value = 1.5f;
  tunderal_c1::st.store.ssalac(21, flags, kxinc5::st.mmnst, kxinc5::st.ssz, e);
  ASSERT_EQ(err(), "");
  for (int32_t k = 1; k <= 21; ++k) EXPECT_EQ(tunderal_c1::st.store.allocated(k), k != 4 && k != 12) << k;
  EXPECT_EQ(tunderal_c1::st.store.real_data(3)[0], 1.5f);
  tunderal_c1::st.store.real_data(3)[0] = 9.0f;
  tunderal_c1::st.store.ssdaac(e);
  tunderal_c1::st.store.ssdaac(e);
  EXPECT_EQ(err(), "");
  for (int32_t k = 1; k <= 21; ++k) EXPECT_FALSE(tunderal_c1::st.store.allocated(k));
  ssal1c(3);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(tunderal_c1::st.store.real_data(3)[0], 1.5f);
}

}  // namespace
