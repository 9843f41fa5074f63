/*
 * Checks each vector way of picking and counting nonzero reals that the machine supports, and the
 * portable one, against a simple loop written out in the test. One repeatable array of mixed
 * values serves all cases; the nested loops vary the way, the run length, the first slot and the
 * room. Slots, values, the next free slot and the number of values looked at must all agree.
 */
#include "header_arrays/nonzero_pairs.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "vxtest.h"

namespace {

using ha::nonzeros::way;

struct NonzeroPairs : vxtest::fresh {};

// Every way the machine has gives the slots and the count of a plain loop
// over the values: runs of every length around the vector widths, starting at
// several slots, with room for all of them or running out part-way, over
// values that include -0, NaN, infinities and the smallest reals.
TEST_F(NonzeroPairs, EveryWayGivesTheSlotsAndCountOfAPlainLoop) {
  EXPECT_TRUE(ha::nonzeros::available(way::portable));
  EXPECT_TRUE(ha::nonzeros::available(ha::nonzeros::fastest()));
  const float specials[] = {-0.0f,
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            -1.5f};
  std::vector<float> v(1100);
  // A fixed seed gives the same values on each run, so a failure can be repeated.
  uint32_t seed = 2024;
  for (std::size_t k = 0; k < v.size(); ++k) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t r = (seed >> 8) % 100;
    // About 55 in 100 values are zero and 10 are special ones; the rest lie between 16.25 and
    // 24.75.
    v[k] = r < 55 ? 0.0f : r < 65 ? specials[(seed >> 3) % 8] : static_cast<float>(r) * 0.25f;
  }
  // Values are compared by their bits, because a NaN is unequal even to itself.
  auto bits = [](float x) {
    uint32_t u;
    std::memcpy(&u, &x, 4);
    return u;
  };
  // The calls pass q - 1200, so the highest position is 1999999900, still within a signed 32-bit
  // integer.
  constexpr int64_t q = 2000000000;  // positions near the top of 32 bits
  for (const way w : {way::portable, way::avx2, way::avx512}) {
    if (!ha::nonzeros::available(w)) continue;
    for (const int64_t m : {0, 1, 7, 8, 9, 15, 16, 17, 31, 33, 100, 1024, 1100}) {
      int64_t nonzero = 0;
      for (int64_t k = 0; k < m; ++k) nonzero += v[static_cast<std::size_t>(k)] != 0.0f;
      EXPECT_EQ(ha::nonzeros::count(w, v.data(), m), nonzero) << "way " << static_cast<int>(w) << ", m " << m;
      for (const int64_t j0 : {0, 3, 40}) {
        // For m = 100 from slot 3 the rooms are 103, 37, 4, 20 and 1200: just enough, about a
        // third, a single slot, one more than a step of 16, and plenty.
        for (const int64_t room : {j0 + m, j0 + m / 3 + 1, j0 + 1, j0 + 17, int64_t{1200}}) {
          SCOPED_TRACE("way " + std::to_string(static_cast<int>(w)) + ", m " + std::to_string(m) + ", from slot " +
                       std::to_string(j0) + ", room " + std::to_string(room));
          // pick requires a free slot; with m = 0 the first room equals j0 and is passed over.
          if (room <= j0) continue;
          // The plain loop.
          std::vector<int32_t> want_pos;
          std::vector<uint32_t> want_val;
          int64_t want_k = 0;
          // Stops as soon as the last slot is filled, so zeros after that value do not count as
          // looked at.
          for (; want_k < m && j0 + static_cast<int64_t>(want_pos.size()) < room; ++want_k)
            if (v[static_cast<std::size_t>(want_k)] != 0.0f) {
              want_pos.push_back(static_cast<int32_t>(q - 1200 + want_k + 1));
              want_val.push_back(bits(v[static_cast<std::size_t>(want_k)]));
            }
          // The arrays end exactly at room, and -7 marks the slots that were not written.
          std::vector<int32_t> pos(static_cast<std::size_t>(room), -7);
          std::vector<float> val(static_cast<std::size_t>(room), -7.0f);
          int64_t k = -1;
          const int64_t j = ha::nonzeros::pick(w, v.data(), m, q - 1200, pos.data(), val.data(), j0, room, k);
          ASSERT_EQ(j, j0 + static_cast<int64_t>(want_pos.size()));
          EXPECT_EQ(k, want_k);
          for (int64_t s = 0; s < j0; ++s) {
            EXPECT_EQ(pos[static_cast<std::size_t>(s)], -7);  // slots before j untouched
            EXPECT_EQ(val[static_cast<std::size_t>(s)], -7.0f);
          }
          // Only the slots that were kept are compared: those from j up to room may hold leftovers
          // of a vector store.
          for (std::size_t s = 0; s < want_pos.size(); ++s) {
            EXPECT_EQ(pos[static_cast<std::size_t>(j0) + s], want_pos[s]);
            EXPECT_EQ(bits(val[static_cast<std::size_t>(j0) + s]), want_val[s]);
          }
        }
      }
    }
  }
}

}  // namespace
