// morlak's coefficient store against the generator's description of the
// model and through the library's store interface: shapes, the extents
// built into the program, the integer mapping UMAP and the fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model_tables/kxinc5.h"
#include "model_tables/zgincf.h"
#include "models/morlak/coefficients.h"
#include "morlak_fixture.h"
#include "statements/coefficient_store.h"

namespace {

using store = morlak_test::tables;

using model_test::associated;

// With the other sets all of different sizes, every view's type, rank and
// extents are those of the description; only UMAP comes through the
// integer rank-1 view, every other coefficient through one real view.
TEST_F(store, ShapesMatchTheDescription) {
  vxstore::use(&morlak_c1::st.store);
  for (int32_t c = 1; c <= 22; ++c) {
    ssal1c(c);
    ASSERT_EQ(err(), "") << c;
  }
  for (int32_t c = 1; c <= 22; ++c) {
    SCOPED_TRACE(c);
    vx::store_outputs out;
    ssctp(c, out, e);
    ASSERT_EQ(err(), "");
    const std::vector<int32_t> sets = sets_of(c);
    const bool integer = d.coefs[static_cast<std::size_t>(c - 1)].type == "i";
    EXPECT_EQ(integer, c == 1);
    const auto rank = static_cast<int32_t>(std::max<std::size_t>(sets.size(), 1));
    EXPECT_EQ(associated(out), std::vector<std::string>{(integer ? "i" : "r") + std::to_string(rank)});
    const auto& upper = integer ? out.integer(rank).upper : out.real(rank).upper;
    for (int32_t k = 1; k <= rank; ++k) {
      const int32_t want = sets.empty() ? 1 : kxinc5::st.ssz(sets[static_cast<std::size_t>(k - 1)]);
      EXPECT_EQ(upper[static_cast<std::size_t>(k - 1)], want) << "dimension " << k;
    }
  }
}

// ROWWGT over sets 11, 13 and 4 of 5, 3 and 2 elements: 120 reals.
TEST_F(store, RowWeightsHold120Reals) {
  kxinc5::st.ssz(11) = 5;
  kxinc5::st.ssz(13) = 3;
  kxinc5::st.ssz(4) = 2;
  ssal1c(12);
  ASSERT_EQ(err(), "");
  vx::store_outputs o;
  morlak_c1::st.store.ssctp(12, o, e);
  ASSERT_TRUE(o.real(5).associated());
  EXPECT_EQ(o.real(5).count(), 120);
}

// A set 1, 2 or 20 of another size than built into the program is refused
// at the allocation of every coefficient that has such a dimension; the
// others allocate.
TEST_F(store, FixedExtentsAreChecked) {
  struct row {
    int32_t set, size;
    std::vector<int32_t> refused;
  };
  for (const row& x : std::vector<row>{
           {1, 3, {12, 17, 21}}, {2, 3, {11, 12, 16, 17, 20, 21}}, {20, 5, {9, 10, 11}}, {20, 3, {9, 10, 11}}}) {
    SCOPED_TRACE(x.set);
    morlak_c1::reset();
    all_sizes_different();
    kxinc5::st.ssz(x.set) = x.size;
    for (int32_t c = 1; c <= 22; ++c) {
      clean();
      ssal1c(c);
      const bool refused = std::find(x.refused.begin(), x.refused.end(), c) != x.refused.end();
      EXPECT_EQ(err(), refused ? "E-Set size not as built into program" : "") << c;
      EXPECT_EQ(morlak_c1::st.store.allocated(c), !refused) << c;
      if (refused) {
        EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSAL1C    )")) << out();
      }
    }
  }
}

// Set 18 empty: UMAP is allocated and empty, its integer view ends at 0.
TEST_F(store, EmptyDomainGivesAnEmptyMapping) {
  kxinc5::st.ssz(18) = 0;
  ssal1c(1);
  ASSERT_EQ(err(), "");
  vx::store_outputs o;
  morlak_c1::st.store.ssctp(1, o, e);
  EXPECT_EQ(associated(o), std::vector<std::string>{"i1"});
  EXPECT_EQ(o.integer(1).upper[0], 0);
  EXPECT_EQ(o.integer(1).count(), 0);
}

// The fill 3.9: UMAP holds 3 everywhere, the reals 3.9.
TEST_F(store, FillTruncatesForTheMapping) {
  zgincf::st.value = 3.9f;
  for (const int32_t c : {1, 2, 12}) ssal1c(c);
  ASSERT_EQ(err(), "");
  vx::store_outputs o;
  morlak_c1::st.store.ssctp(1, o, e);
  for (int32_t v : o.integer(1).values()) EXPECT_EQ(v, 3);
  EXPECT_EQ(o.integer(1).count(), 22);
  vx::store_outputs r;
  morlak_c1::st.store.ssctp(12, r, e);
  ASSERT_GT(r.real(5).count(), 0);
  for (float v : r.real(5).values()) ASSERT_EQ(v, 3.9f);
  EXPECT_EQ(morlak_c1::st.store.real_data(2)[0], 3.9f);
}

}  // namespace
