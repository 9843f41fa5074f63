// The table-driven store on a table of the test's own: integer
// coefficients, a coefficient without arguments, a constant extent.
#include "models/common/table_store.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/zgincf.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

constexpr std::array<vx::coef_shape, 4> store_table = {
    vx::integer({2, 1}),       // 1
    vx::real({}),              // 2: no arguments
    vx::integer({{3, 2}, 1}),  // 3: set 3 built in with 2 elements
    vx::real({1, 2, 1}),       // 4
};

class table_store : public vxtest::fresh {
 protected:
  vx::table_store store{store_table};

  void SetUp() override {
    fresh::SetUp();
    kxinc5::allst("p", 3, e);
    kxinc1::allcs(4, e);
    kxinc1::allcss(8, e);
    ASSERT_EQ(err(), "");
    kxinc5::st.numst = 3;
    const int32_t sizes[] = {4, 3, 2};
    for (int32_t s = 1; s <= 3; ++s) kxinc5::st.ssz(s) = sizes[s - 1];
    kxinc5::st.stnm(3).set("PAIR");
    // The model tables' view of the same coefficients.
    kxinc1::st.numcs = 4;
    int32_t pos = 1;
    for (int32_t c = 1; c <= 4; ++c) {
      const vx::coef_shape& s = store_table[static_cast<std::size_t>(c - 1)];
      kxinc1::st.csnind(c) = s.rank;
      kxinc1::st.csstnp(c) = pos;
      for (int32_t d = 0; d < s.rank; ++d) kxinc1::st.csstn(pos++) = s.dims[static_cast<std::size_t>(d)].set;
    }
    zgincf::st.flag = 1;
  }
  void alloc(int32_t c) { store.ssal1c(c, kxinc5::st.mmnst, kxinc5::st.ssz, e); }
};

// Integer coefficients take the fill value truncated toward zero and are
// seen through the integer view of their rank; the real views stay clear.
TEST_F(table_store, IntegerCoefficients) {
  for (const float fill : {2.7f, -2.7f, 0.0f}) {
    SCOPED_TRACE(fill);
    store.ssdaac(e);
    zgincf::st.value = fill;
    alloc(1);
    alloc(3);
    ASSERT_EQ(err(), "");
    vx::store_outputs out;
    store.ssctp(1, out, e);
    ASSERT_TRUE(out.integer(2).associated());
    for (int32_t k = 1; k <= 7; ++k) EXPECT_FALSE(out.real(k).associated());
    EXPECT_EQ(out.integer(2).upper[0], 3);
    EXPECT_EQ(out.integer(2).upper[1], 4);
    ASSERT_EQ(out.integer(2).count(), 12);
    for (int32_t v : out.integer(2).values()) EXPECT_EQ(v, static_cast<int32_t>(fill));
    store.ssctp(3, out, e);
    EXPECT_EQ(out.integer(2).upper[0], 2);
  }
}

// A coefficient without arguments holds one value, seen with rank 1.
TEST_F(table_store, NoArguments) {
  zgincf::st.value = 3.5f;
  alloc(2);
  ASSERT_EQ(err(), "");
  vx::store_outputs out;
  store.ssctp(2, out, e);
  ASSERT_TRUE(out.real(1).associated());
  EXPECT_EQ(out.real(1).upper[0], 1);
  ASSERT_EQ(out.real(1).values().size(), 1u);
  EXPECT_EQ(out.real(1).values()[0], 3.5f);
}

// The built-in extent refuses another size of its set, before anything is
// allocated, as an error of the run (no internal error).
TEST_F(table_store, BuiltInExtent) {
  kxinc5::st.ssz(3) = 5;
  alloc(3);
  EXPECT_EQ(err(), "E-Set size not as built into program");
  EXPECT_TRUE(printed("Set 'PAIR' has 5 elements, but this program is built for 2 elements."));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSAL1C)"));
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_FALSE(store.allocated(3));
}

}  // namespace
