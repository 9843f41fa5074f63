#include "run_frame/arrays.h"

#include "run_frame/fixed_text.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// at1 reaches element k counted from 1 whatever the contiguous array is,
// and writes go to the array itself.
TEST(Arrays, At1CountsFromOneInEveryKindOfArray) {
  std::vector<int32_t> v{10, 20, 30};
  vx::at1(v, 3) = 33;
  EXPECT_EQ(vx::at1(v, 1), 10);
  EXPECT_EQ(v[2], 33);

  const std::span<int32_t> s(v);
  vx::at1(s, 2) = 22;
  EXPECT_EQ(v[1], 22);
  EXPECT_EQ(vx::at1(std::span<const int32_t>(v), 3), 33);

  std::string t = "abc";
  vx::at1(t, 1) = 'A';
  EXPECT_EQ(t, "Abc");
  EXPECT_EQ(vx::at1(std::string_view("xyz"), 3), 'z');

  int32_t c[4] = {1, 2, 3, 4};
  vx::at1(c, 4) = 40;
  EXPECT_EQ(c[3], 40);
  std::array<float, 2> f{0.5f, 1.5f};
  EXPECT_EQ(vx::at1(f, 2), 1.5f);

  // The classes of this header index through it too.
  vx::Arr1<int32_t> a(3, 7);
  a(3) = 9;
  EXPECT_EQ(vx::at1(std::span<const int32_t>(a.data(), 3), 3), 9);
  vx::FixArr1<int32_t, 7> d;
  d(7) = 5;
  EXPECT_EQ(*(d.data() + 6), 5);
}

#if defined(VX_BOUNDS_CHECK) && VX_BOUNDS_CHECK
TEST(ArraysDeathTest, At1StopsOutsideTheArrayInCheckedBuilds) {
  std::vector<int32_t> v{1, 2, 3};
  EXPECT_DEATH(vx::at1(v, 0), "index 0 out of bounds \\(extent 3\\)");
  EXPECT_DEATH(vx::at1(v, 4), "index 4 out of bounds \\(extent 3\\)");
  vx::Arr1<int32_t> a(2);
  EXPECT_DEATH(a(3), "index 3 out of bounds \\(extent 2\\)");
}
#endif

}  // namespace

namespace {

// The size limit of the fault points refuses every allocation above it, of
// each kind of array, leaves the array as it was, and lets the countdown
// run on for the allocations within it.
TEST(Arrays, SizeLimitRefusesLargerAllocationsOnly) {
  vxfault::reset();
  vxfault::limit(10);
  vx::Arr1<int32_t> a;
  EXPECT_EQ(a.allocate(11), 1);
  EXPECT_FALSE(a.allocated());
  ASSERT_EQ(a.allocate(10, 4), 0);
  EXPECT_EQ(a.resize(20), 1);
  EXPECT_EQ(a.size(), 10);
  EXPECT_EQ(a(10), 4);
  vx::Arr2<int32_t> b;
  EXPECT_EQ(b.allocate(4, 3), 1);
  EXPECT_EQ(b.allocate(5, 2), 0);
  vx::TextArr t;
  EXPECT_EQ(t.allocate(11, 4), 1);
  ASSERT_EQ(t.allocate(2, 4), 0);
  EXPECT_EQ(t.resize(11), 1);
  EXPECT_EQ(t.size(), 2);
  EXPECT_EQ(vxfault::st.fired, 5);

  // Within the limit the countdown still decides; the refused request does
  // not pass it.
  vxfault::arm(2);
  EXPECT_EQ(a.allocate(50), 1);
  EXPECT_EQ(a.allocate(5), 0);
  EXPECT_EQ(a.allocate(5), 1);
  EXPECT_EQ(a.allocate(5), 0);

  vxfault::disarm();
  EXPECT_EQ(a.allocate(50), 0);
  EXPECT_EQ(vxfault::st.limit, 0);
}

}  // namespace

namespace {

// Memory no machine has, asked for for real (no fault point): each kind of
// array answers "no memory" and stays as it was, nothing is thrown.  (Under
// the address sanitizer such an allocation ends the process unless the run
// lets the allocator answer null, as the fuzz runs do.)
#if !defined(__SANITIZE_ADDRESS__)
TEST(Arrays, MemoryNoMachineHasIsRefusedAsAStatus) {
  constexpr int64_t huge = int64_t{1} << 42;  // elements: 16 TB of 4-byte values
  vx::Arr1<int32_t> a;
  ASSERT_EQ(a.allocate(3, 7), 0);
  EXPECT_EQ(a.allocate(huge), 1);
  EXPECT_EQ(a.resize(huge), 1);
  EXPECT_EQ(a.size(), 3);
  EXPECT_EQ(a(3), 7);
  vx::Arr2<float> b;
  EXPECT_EQ(b.allocate(huge, 1), 1);
  EXPECT_FALSE(b.allocated());
  vx::TextArr t;
  EXPECT_EQ(t.allocate(huge, 4), 1);
  EXPECT_FALSE(t.allocated());
}
#endif

}  // namespace

namespace {

// Arrays of 2 MiB and more are placed apart from the small ones (on a 2 MiB
// boundary, for huge pages): growing a small array past that size and
// shrinking it back keeps its values, and each block goes back the way it
// came (the sanitizer build checks the pairing).
TEST(Arrays, LargeArraysKeepValuesAcrossTheLargeBlockSize) {
  constexpr int64_t large = int64_t{1} << 20;  // 4 MiB of 4-byte values
  vx::Arr1<float> a;
  ASSERT_EQ(a.allocate(5, 2.5f), 0);
  ASSERT_EQ(a.resize(large, -1.0f), 0);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.data()) % vx::large_block, 0u);
  EXPECT_EQ(a(5), 2.5f);
  EXPECT_EQ(a(6), -1.0f);
  EXPECT_EQ(a(large), -1.0f);
  a(large) = 4.0f;
  ASSERT_EQ(a.resize(7), 0);
  EXPECT_EQ(a(5), 2.5f);
  EXPECT_EQ(a(7), -1.0f);
  vx::Arr2<int32_t> b;
  ASSERT_EQ(b.allocate(1024, 1024, 3), 0);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.data()) % vx::large_block, 0u);
  EXPECT_EQ(b(1024, 1024), 3);
  b.deallocate();
  EXPECT_FALSE(b.allocated());
}

// A fresh array of zeros is taken from memory known to hold zeros, small or
// large, also where an earlier array left other values; other fills, a
// negative zero included, and the elements that resize adds get their
// value, also in memory used before.
TEST(Arrays, FreshArraysHoldTheirFillAndReusedMemoryIsFilled) {
  for (const int64_t n : {int64_t{1000}, int64_t{1} << 20}) {
    SCOPED_TRACE(n);
    for (int round = 0; round < 2; ++round) {
      vx::Arr1<float> a;
      ASSERT_EQ(a.allocate(n), 0);
      for (int64_t k = 1; k <= n; ++k) ASSERT_EQ(std::bit_cast<uint32_t>(a(k)), 0u) << k;
      a.fill(7.0f);
      ASSERT_EQ(a.allocate(n, -0.0f), 0);
      EXPECT_EQ(std::bit_cast<uint32_t>(a(1)), 0x80000000u);
      EXPECT_EQ(std::bit_cast<uint32_t>(a(n)), 0x80000000u);
      ASSERT_EQ(a.allocate(n, 2.5f), 0);
      EXPECT_EQ(a(n), 2.5f);
      // Shrunk and grown again inside the same block: the new elements get
      // the value given, not what the block held.
      a.fill(9.0f);
      ASSERT_EQ(a.resize(n / 2), 0);
      ASSERT_EQ(a.resize(n), 0);
      EXPECT_EQ(a(n / 2), 9.0f);
      EXPECT_EQ(a(n / 2 + 1), 0.0f);
      EXPECT_EQ(a(n), 0.0f);
      vx::Arr2<int32_t> b(1, n, 0);
      int64_t nonzero = 0;
      for (int64_t k = 1; k <= n; ++k) nonzero += b(1, k) != 0;
      EXPECT_EQ(nonzero, 0);
      b.fill(-1);
    }
  }
}

}  // namespace
