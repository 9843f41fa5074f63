// Readers given damaged runs: whatever the bytes, they fail or succeed
// without touching memory outside the caller's array.  The arrays here are
// exactly as long as their declared sizes, so a stray store is caught by the
// bounds checks of debug builds and by the sanitizers.
#include <functional>
#include <random>
#include <vector>

#include "header_arrays/block_records.h"
#include "header_arrays/chained_records.h"
#include "header_arrays/counted_records.h"
#include "recdump.h"
#include "run_frame/errors.h"

namespace {

using vxtest::trimmed;

struct Corrupted : recdump::files {
  vx::ftext lead{4};
};

// Damages a run: a few bytes or whole 4-byte fields replaced, or the end cut.
std::string damage(std::string bytes, std::mt19937& rng) {
  static const int32_t odd[] = {0, 1, -1, 2, 3, 7, 8, 9, 10, 11, 65536, 2147483647, -2147483647 - 1, 1 << 30};
  const int edits = 1 + static_cast<int>(rng() % 3);
  for (int k = 0; k < edits && !bytes.empty(); ++k) {
    const std::size_t at = rng() % bytes.size();
    switch (rng() % 4) {
      case 0:
        bytes[at] = static_cast<char>(rng());
        break;
      case 1:
      case 2: {
        const std::size_t f = at & ~std::size_t{3};
        const uint32_t v = static_cast<uint32_t>(odd[rng() % std::size(odd)]);
        for (std::size_t b = 0; b < 4 && f + b < bytes.size(); ++b) bytes[f + b] = static_cast<char>(v >> (8 * b));
        break;
      }
      default:
        bytes.resize(at);
    }
  }
  return bytes;
}

TEST_F(Corrupted, DamagedRunsNeverReachOutsideTheArray) {
  const int32_t u = unit_on();
  // Runs of several records of each kind, written with small record limits.
  std::vector<int32_t> iv(30);
  std::vector<float> rv(30);
  for (int32_t k = 0; k < 30; ++k) {
    iv[static_cast<std::size_t>(k)] = k + 1;
    rv[static_cast<std::size_t>(k)] = static_cast<float>(k) + 0.5f;
  }
  vx::TextArr sv(7, 6);
  for (int32_t k = 1; k <= 7; ++k) sv(k).set("elem" + std::to_string(k));
  std::vector<std::pair<std::string, std::function<void()>>> writers = {
      {"blocks", [&] { xw1i2b(u, 30, iv, 1, 10, 3, 20, "    ", e); }},
      {"tall blocks", [&] { xw1r2b(u, 30, rv, 1, 15, 2, 17, "    ", e); }},
      {"integers", [&] { wr1i1b(u, 30, iv, 1, 25, 14, "    ", e); }},
      {"strings", [&] { xmpwcb(u, 7, sv, 1, 7, 4, 16, "    ", e); }},
      {"pairs", [&] { wr1irb(u, 30, iv, rv, 1, 30, e); }},
      {"chained", [&] { wr1r1(u, 30, rv, 1, 25, 13, e); }},
  };
  std::vector<std::string> runs;
  for (auto& [what, w] : writers) {
    refill(u, "");
    w();
    ASSERT_EQ(trimmed(e), "") << what;
    runs.push_back(recdump::frame(written(u)));
  }

  // The readers, each into arrays of exactly its declared size.
  const int32_t dim = 12;
  std::vector<std::function<void()>> readers = {
      [&] {
        std::vector<int32_t> a(dim);
        int32_t r, c;
        xr2i2b(u, 4, 3, a, 2, 1, r, c, "    ", lead, e);
      },
      [&] {
        std::vector<float> a(dim);
        int32_t r, c;
        xr2r1b(u, dim, a, 3, r, c, "    ", lead, e);
      },
      [&] {
        std::vector<float> a(dim);
        int32_t t;
        r1r1bd(u, dim, "MMX", a, 2, t, "    ", lead, e);
      },
      [&] {
        std::vector<int32_t> a(dim);
        int32_t t;
        rd1i1b(u, dim, a, 1, t, "    ", lead, e);
      },
      [&] {
        vx::TextArr s(5, 6);
        int32_t t;
        rd1c1b(u, 5, s, 1, t, "    ", lead, e);
      },
      [&] {
        vx::TextArr s(5, 6);
        int32_t t;
        xmrcbd(u, 5, "MMEL", s, 2, 4, t, "    ", lead, e);
      },
      [&] {
        std::vector<int32_t> a(dim);
        std::vector<float> b(dim);
        int32_t t = 1;
        rd1irb(u, dim, a, b, 1, t, e);
      },
      [&] {
        std::vector<float> a(dim);
        int32_t t;
        rd1r1(u, dim, a, 2, t, e);
      },
      [&] {
        vx::TextArr s(5, 6);
        int32_t t;
        rd1c1(u, 5, s, 1, t, e);
      },
      [&] { skar(u, 2, e); },
  };

  std::mt19937 rng(20130605);
  int failures = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string bytes = damage(runs[rng() % runs.size()], rng);
    auto& read = readers[rng() % readers.size()];
    refill(u, bytes);
    e = "";
    term.clear();
    read();
    if (vx::isE(e)) ++failures;
  }
  // Most damaged runs are refused; none of them got outside its array.
  EXPECT_GT(failures, 1500);
}

}  // namespace
