// weskahalbin's coefficient store against the generator's description of
// the model and through the library's store interface: shapes, the
// extents built into the program and the numbers it does not know.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model_tables/kxinc5.h"
#include "models/weskahalbin/coefficients.h"
#include "statements/coefficient_store.h"
#include "weskahalbin_fixture.h"

namespace {

using store = weskahalbin_test::tables;

using model_test::associated;

// With the other sets all of different sizes, every coefficient comes
// through one real view of the description's rank and extents, VERNUM
// through the rank-1 view of one element; no integer view is ever set.
TEST_F(store, ShapesMatchTheDescription) {
  vxstore::use(&weskahalbin_c1::st.store);
  for (int32_t c = 1; c <= 32; ++c) {
    ssal1c(c);
    ASSERT_EQ(err(), "") << c;
  }
  for (int32_t c = 1; c <= 32; ++c) {
    SCOPED_TRACE(c);
    vx::store_outputs out;
    weskahalbin_c1::st.store.ssctp(c, out, e);
    ASSERT_EQ(err(), "");
    const std::vector<int32_t> sets = sets_of(c);
    EXPECT_EQ(d.coefs[static_cast<std::size_t>(c - 1)].type, "r");
    const auto rank = static_cast<int32_t>(std::max<std::size_t>(sets.size(), 1));
    EXPECT_EQ(associated(out), std::vector<std::string>{"r" + std::to_string(rank)});
    for (int32_t k = 1; k <= rank; ++k) {
      const int32_t want = sets.empty() ? 1 : kxinc5::st.ssz(sets[static_cast<std::size_t>(k - 1)]);
      EXPECT_EQ(out.real(rank).upper[static_cast<std::size_t>(k - 1)], want) << "dimension " << k;
    }
  }
  vx::store_outputs out;
  weskahalbin_c1::st.store.ssctp(33, out, e);
  EXPECT_EQ(err(), "E-Unexpected CSNO");
  EXPECT_TRUE(associated(out).empty());
}

// The array that NATIONAL is taken from, over sets 13, 9 and 6 of 3, 4 and
// 5 elements: 240 reals.
TEST_F(store, NationalSourceHolds240Reals) {
  kxinc5::st.ssz(13) = 3;
  kxinc5::st.ssz(9) = 4;
  kxinc5::st.ssz(6) = 5;
  ssal1c(2);
  ASSERT_EQ(err(), "");
  vx::store_outputs o;
  weskahalbin_c1::st.store.ssctp(2, o, e);
  ASSERT_TRUE(o.real(5).associated());
  EXPECT_EQ(o.real(5).count(), 240);
}

// A set 10 or 14 of another size than 2 is refused at the allocation of
// every coefficient that has such a dimension; the others allocate.
TEST_F(store, FixedExtentsAreChecked) {
  struct row {
    int32_t set, size;
    std::vector<int32_t> refused;
  };
  for (const row& x :
       std::vector<row>{{10, 3, {2, 3, 4, 5}}, {10, 1, {2, 3, 4, 5}}, {14, 3, {2, 3}}, {14, 0, {2, 3}}}) {
    SCOPED_TRACE(x.set * 10 + x.size);
    weskahalbin_c1::reset();
    all_sizes_different();
    kxinc5::st.ssz(x.set) = x.size;
    for (int32_t c = 1; c <= 32; ++c) {
      clean();
      ssal1c(c);
      const bool refused = std::find(x.refused.begin(), x.refused.end(), c) != x.refused.end();
      EXPECT_EQ(err(), refused ? "E-Set size not as built into program" : "") << c;
      EXPECT_EQ(weskahalbin_c1::st.store.allocated(c), !refused) << c;
      if (refused) {
        EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSAL1C    )")) << out();
      }
    }
  }
}

}  // namespace
