// pilvastu's coefficient store against the generator's description of the
// model and through the library's store interface.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/zgincf.h"
#include "models/pilvastu/coefficients.h"
#include "pilvastu_fixture.h"
#include "run_frame/fault_points.h"
#include "run_frame/vxbas1.h"
#include "statements/coefficient_store.h"

namespace {

using store = pilvastu_test::tables;

using model_test::associated;

// Every view's rank and extents, with all set sizes different, are those
// of the description's sets; the sets whose sizes the program fixes give 2,
// 2 and 3.  The library reaches the views through the registered store.
TEST_F(store, ShapesMatchTheDescription) {
  vxstore::use(&pilvastu_c1::st.store);
  for (int32_t c = 1; c <= 41; ++c) {
    ssal1c(c);
    ASSERT_EQ(err(), "") << c;
  }
  for (int32_t c = 1; c <= 41; ++c) {
    SCOPED_TRACE(c);
    vx::store_outputs out;
    ssctp(c, out, e);
    ASSERT_EQ(err(), "");
    const std::vector<int32_t> sets = sets_of(c);
    const auto rank = static_cast<int32_t>(sets.size());
    EXPECT_EQ(associated(out), std::vector<std::string>{"r" + std::to_string(rank)});
    const vx::store_view<float>& v = out.real(rank);
    int64_t n = 1;
    for (int32_t d = 1; d <= rank; ++d) {
      const int32_t s = sets[static_cast<std::size_t>(d - 1)];
      const int32_t want = s == 16 || s == 28 ? 2 : s == 29 ? 3 : s + 3;
      EXPECT_EQ(v.lower[static_cast<std::size_t>(d - 1)], 1);
      EXPECT_EQ(v.upper[static_cast<std::size_t>(d - 1)], want) << "dimension " << d;
      n *= want;
    }
    EXPECT_EQ(v.count(), n);
    ASSERT_NE(v.data, nullptr);
  }
}

// One table of allocations: the fill, a set of size 0, and every refusal.
TEST_F(store, Allocation) {
  struct row {
    std::string name;
    std::function<void()> before;
    int32_t csno;
    std::string errmes;                // "" success
    std::vector<std::string> printed;  // in this order
    std::vector<std::string> trace;    // return lines in this order
    bool internal = false;
    float value = 0.0f;  // of every element after success
  };
  auto fill = [](int32_t flag, float v) {
    return [=] {
      zgincf::st.flag = flag;
      zgincf::st.value = v;
    };
  };
  const std::vector<row> rows = {
      {"default fill", fill(1, 0.0f), 23, "", {}, {}, false, 0.0f},
      {"fill value", fill(1, 1.5f), 23, "", {}, {}, false, 1.5f},
      // No fill: zeros, even where an earlier array held other values.
      {"no fill",
       [&] {
         fill(1, 9.0f)();
         ssal1c(23);
         pilvastu_c1::st.store.ssdaac(e);
         fill(0, 9.0f)();
       },
       23,
       "",
       {},
       {},
       false,
       0.0f},
      {"second allocation",
       [&] { ssal1c(23); },
       23,
       "E-Insufficient memory",
       {"Unable to allocate sufficient memory.", "(IOSTAT value is 5014.)"},
       {"SSAL1C"}},
      {"no memory",
       [] { vxfault::limit(10); },
       23,
       "E-Insufficient memory",
       {"Unable to allocate sufficient memory.", "(IOSTAT value is 5014.)"},
       {"SSAL1C"}},
      {"number 0", {}, 0, "E - csno out of range", {}, {"ZGCVSIZ", "SSAL1C"}, true},
      // An argument set not yet sized: the auxiliary files disagree.
      {"negative set size",
       [] { kxinc5::st.ssz(2) = -1; },
       23,
       "E-Set size should not be negative",
       {"has an argument set (set 2) without a size yet:", "disagree: one of them is damaged."},
       {"ZGCVSIZ", "SSAL1C"},
       false},
      {"set 16 of 3 elements",
       [] { kxinc5::st.ssz(16) = 3; },
       24,
       "E-Set size not as built into program",
       {"Set 'SOURCE' has 3 elements, but this program is built for 2 elements."},
       {"SSAL1C"}},
      {"set 29 of 2 elements",
       [] { kxinc5::st.ssz(29) = 2; },
       41,
       "E-Set size not as built into program",
       {"Set 'REPCOL' has 2 elements, but this program is built for 3 elements."},
       {"SSAL1C"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    pilvastu_c1::reset();
    all_sizes_different();
    fill(1, 0.0f)();
    vxbas1::st.vxinternalerroroccurred = 0;
    if (r.before) r.before();
    clean();
    ssal1c(r.csno);
    vxfault::disarm();
    EXPECT_EQ(err(), r.errmes);
    std::size_t at = 0;
    for (const std::string& p : r.printed) {
      at = out().find(p, at);
      EXPECT_NE(at, std::string::npos) << p << "\n" << out();
    }
    at = 0;
    for (const std::string& t : r.trace) {
      at = out().find("(ERROR RETURN FROM ROUTINE: " + t + ")", at);
      EXPECT_NE(at, std::string::npos) << t << "\n" << out();
    }
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred != 0, r.internal);
    if (!r.errmes.empty()) {
      if (r.name != "second allocation" && r.csno >= 1) {
        EXPECT_FALSE(pilvastu_c1::st.store.allocated(r.csno));
      }
      continue;
    }
    vx::store_outputs v;
    pilvastu_c1::st.store.ssctp(r.csno, v, e);
    ASSERT_TRUE(v.real(4).associated());
    ASSERT_EQ(v.real(4).count(), 6 * 5 * 4 * 4);
    for (float x : v.real(4).values()) ASSERT_EQ(x, r.value);
  }
}

// A set of size 0: an allocated empty array, upper bound 0, no error.
TEST_F(store, EmptySetGivesAnEmptyArray) {
  kxinc5::st.ssz(1) = 0;
  ssal1c(28);
  ASSERT_EQ(err(), "");
  vx::store_outputs v;
  pilvastu_c1::st.store.ssctp(28, v, e);
  ASSERT_TRUE(v.real(3).associated());
  EXPECT_EQ(v.real(3).upper[0], 5);
  EXPECT_EQ(v.real(3).upper[1], 0);
  EXPECT_EQ(v.real(3).count(), 0);
  EXPECT_TRUE(v.real(3).values().empty());
}

// A number beyond the store's table that the model tables accept is an
// internal error, not a silent return.
TEST_F(store, NumberBeyondTheTable) {
  kxinc1::reset();
  kxinc1::allcs(42, e);
  kxinc1::allcss(1, e);
  ASSERT_EQ(err(), "");
  kxinc1::st.numcs = 42;
  kxinc1::st.csnind(42) = 0;
  ssal1c(42);
  EXPECT_EQ(err(), "E-Unexpected CSNO");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSAL1C)"));
  EXPECT_NE(vxbas1::st.vxinternalerroroccurred, 0);
}

// ssalac compares each flag with blanks appended, stops at the first
// failure keeping what it allocated, and does nothing for numcs 0.
TEST_F(store, AllocateThoseBeforeTheSimulation) {
  vx::TextArr flags(5, 3);
  const char* f[] = {"n", "n  ", "ny", "y", "n "};
  for (int32_t k = 1; k <= 5; ++k) flags(k).set(f[k - 1]);
  pilvastu_c1::st.store.ssalac(5, flags, kxinc5::st.mmnst, kxinc5::st.ssz, e);
  EXPECT_EQ(err(), "");
  const bool want[] = {true, true, false, false, true};
  for (int32_t k = 1; k <= 5; ++k) EXPECT_EQ(pilvastu_c1::st.store.allocated(k), want[k - 1]) << k;

  pilvastu_c1::st.store.ssdaac(e);
  for (int32_t k = 1; k <= 5; ++k) flags(k).set("y");
  pilvastu_c1::st.store.ssalac(5, flags, kxinc5::st.mmnst, kxinc5::st.ssz, e);
  for (int32_t k = 1; k <= 5; ++k) flags(k).set("n");
  pilvastu_c1::st.store.ssalac(0, flags, kxinc5::st.mmnst, kxinc5::st.ssz, e);
  EXPECT_EQ(err(), "");
  for (int32_t k = 1; k <= 41; ++k) EXPECT_FALSE(pilvastu_c1::st.store.allocated(k)) << k;

  ssal1c(3);
  clean();
  pilvastu_c1::st.store.ssalac(5, flags, kxinc5::st.mmnst, kxinc5::st.ssz, e);
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_LT(out().find("ROUTINE: SSAL1C)"), out().find("ROUTINE: SSALAC)"));
  EXPECT_NE(out().find("ROUTINE: SSALAC)"), std::string::npos);
  EXPECT_TRUE(pilvastu_c1::st.store.allocated(1));
  EXPECT_TRUE(pilvastu_c1::st.store.allocated(2));
  EXPECT_FALSE(pilvastu_c1::st.store.allocated(4));
}

// ssdaac on an empty store changes nothing; afterwards every coefficient
// can be allocated, and is filled again.
TEST_F(store, FreeAndAllocateAgain) {
  pilvastu_c1::st.store.ssdaac(e);
  EXPECT_EQ(err(), "");
  zgincf::st.value = 2.5f;
  for (int32_t c = 1; c <= 41; ++c) ssal1c(c);
  ASSERT_EQ(err(), "");
  vx::store_outputs v;
  pilvastu_c1::st.store.ssctp(2, v, e);
  v.real(1).values()[0] = 7.0f;
  pilvastu_c1::st.store.ssdaac(e);
  for (int32_t c = 1; c <= 41; ++c) EXPECT_FALSE(pilvastu_c1::st.store.allocated(c));
  for (int32_t c = 1; c <= 41; ++c) ssal1c(c);
  ASSERT_EQ(err(), "");
  pilvastu_c1::st.store.ssctp(2, v, e);
  for (float x : v.real(1).values()) EXPECT_EQ(x, 2.5f);
}

// ssctp clears all fourteen views first; ssvtp and ssutp change nothing.
TEST_F(store, Views) {
  ssal1c(24);
  ASSERT_EQ(err(), "");
  float junk = 0;
  int32_t ijunk = 0;
  auto dirty = [&](vx::store_outputs& o) {
    for (int32_t k = 1; k <= 7; ++k) {
      o.real(k).associate(&junk, k, std::vector<int32_t>(7, 1));
      o.integer(k).associate(&ijunk, k, std::vector<int32_t>(7, 1));
    }
  };
  struct row {
    int32_t csno;
    std::string errmes;
    std::vector<std::string> views;
  };
  for (const row& r :
       std::vector<row>{{0, "E-Unexpected CSNO", {}}, {42, "E-Unexpected CSNO", {}}, {24, "", {"r4"}}, {25, "", {}}}) {
    SCOPED_TRACE(r.csno);
    clean();
    vx::store_outputs o;
    dirty(o);
    pilvastu_c1::st.store.ssctp(r.csno, o, e);
    EXPECT_EQ(err(), r.errmes);
    EXPECT_EQ(printed("(ERROR RETURN FROM ROUTINE: SSCTP)"), !r.errmes.empty());
    EXPECT_EQ(associated(o), r.views);
    if (r.csno == 24) {
      EXPECT_EQ(o.real(4).upper[1], 2);
      EXPECT_EQ(o.real(4).data, pilvastu_c1::st.store.real_data(24));
    }
  }
  vx::real_outputs ro;
  for (int32_t k = 1; k <= 7; ++k) ro.real(k).associate(&junk, k, std::vector<int32_t>(7, 1));
  e = "W-kept";
  pilvastu_c1::st.store.ssvtp(1, ro, e);
  pilvastu_c1::st.store.ssutp(24, ro, e);
  EXPECT_EQ(err(), "W-kept");
  for (int32_t k = 1; k <= 7; ++k) EXPECT_EQ(ro.real(k).data, &junk);
}

}  // namespace
