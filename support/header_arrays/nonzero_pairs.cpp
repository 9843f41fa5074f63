#include "header_arrays/nonzero_pairs.h"

#include <array>
#include <bit>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VX_NONZERO_VECTORS 1
#include <immintrin.h>
#else
#define VX_NONZERO_VECTORS 0
#endif

namespace ha::nonzeros {
namespace {

// Every value is stored in the next free slot, which it keeps only when it
// is nonzero: no branch on the values, whose pattern the processor cannot
// foresee.
int64_t portable(const float* v, int64_t m, int64_t q, int32_t* pos, float* val, int64_t j, int64_t room, int64_t& k) {
  int64_t i = 0;
  if (room - j >= m) {
    // All of them fit: no test of the room on the way.
    for (; i < m; ++i) {
      const float x = v[i];
      pos[j] = static_cast<int32_t>(q + i + 1);
      val[j] = x;
      j += x != 0.0f;
    }
  } else {
    for (; i < m && j < room; ++i) {
      const float x = v[i];
      pos[j] = static_cast<int32_t>(q + i + 1);
      val[j] = x;
      j += x != 0.0f;
    }
  }
  k = i;
  return j;
}

// Counted in 32 bits, which the compiler does several at a time.
int64_t count_portable(const float* v, int64_t m) {
  int32_t n = 0;
  for (int64_t k = 0; k < m; ++k) n += v[k] != 0.0f;
  return n;
}

#if VX_NONZERO_VECTORS

__attribute__((target("avx2"))) int64_t count_avx2(const float* v, int64_t m) {
  const __m256 zero = _mm256_setzero_ps();
  __m256i n = _mm256_setzero_si256();  // minus the count, lane by lane
  int64_t i = 0;
  for (; i + 8 <= m; i += 8)
    n = _mm256_add_epi32(n, _mm256_castps_si256(_mm256_cmp_ps(_mm256_loadu_ps(v + i), zero, _CMP_NEQ_UQ)));
  alignas(32) int32_t lanes[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), n);
  int64_t total = 0;
  for (const int32_t x : lanes) total -= x;
  return total + count_portable(v + i, m - i);
}

__attribute__((target("avx512f,popcnt"))) int64_t count_avx512(const float* v, int64_t m) {
  const __m512 zero = _mm512_setzero_ps();
  int64_t total = 0, i = 0;
  for (; i + 16 <= m; i += 16)
    total += std::popcount(static_cast<unsigned>(_mm512_cmp_ps_mask(_mm512_loadu_ps(v + i), zero, _CMP_NEQ_UQ)));
  return total + count_portable(v + i, m - i);
}

// For each pattern of 8 nonzero flags, the lanes of the nonzero values in
// order (the lanes after them are of no account).
constexpr std::array<std::array<int32_t, 8>, 256> lanes_of = [] {
  std::array<std::array<int32_t, 8>, 256> t{};
  for (int mask = 0; mask < 256; ++mask) {
    int n = 0;
    for (int lane = 0; lane < 8; ++lane)
      if (mask & (1 << lane)) t[static_cast<std::size_t>(mask)][static_cast<std::size_t>(n++)] = lane;
  }
  return t;
}();

// 8 values a step: their flags pick a pattern of lanes that moves the
// nonzero values (and their positions) to the front, and all 8 lanes are
// stored at the next free slot.  The rest, or the steps that could pass
// room, go the portable way.
__attribute__((target("avx2,popcnt"))) int64_t by_avx2(const float* v, int64_t m, int64_t q, int32_t* pos, float* val,
                                                       int64_t j, int64_t room, int64_t& k) {
  const __m256 zero = _mm256_setzero_ps();
  const __m256i next = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 8);
  int64_t i = 0;
  for (; i + 8 <= m && j + 8 <= room; i += 8) {
    const __m256 x = _mm256_loadu_ps(v + i);
    const int mask = _mm256_movemask_ps(_mm256_cmp_ps(x, zero, _CMP_NEQ_UQ));
    const __m256i lanes =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes_of[static_cast<std::size_t>(mask)].data()));
    const __m256i p = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(q + i)), next);
    _mm256_storeu_ps(val + j, _mm256_permutevar8x32_ps(x, lanes));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pos + j), _mm256_permutevar8x32_epi32(p, lanes));
    j += std::popcount(static_cast<unsigned>(mask));
  }
  int64_t rest = 0;
  j = portable(v + i, m - i, q + i, pos, val, j, room, rest);
  k = i + rest;
  return j;
}

// 16 values a step, moved to the front by the processor's own compress.
__attribute__((target("avx512f,popcnt"))) int64_t by_avx512(const float* v, int64_t m, int64_t q, int32_t* pos,
                                                            float* val, int64_t j, int64_t room, int64_t& k) {
  const __m512 zero = _mm512_setzero_ps();
  const __m512i next = _mm512_setr_epi32(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  int64_t i = 0;
  for (; i + 16 <= m && j + 16 <= room; i += 16) {
    const __m512 x = _mm512_loadu_ps(v + i);
    const __mmask16 mask = _mm512_cmp_ps_mask(x, zero, _CMP_NEQ_UQ);
    const __m512i p = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int32_t>(q + i)), next);
    _mm512_storeu_ps(val + j, _mm512_maskz_compress_ps(mask, x));
    _mm512_storeu_si512(pos + j, _mm512_maskz_compress_epi32(mask, p));
    j += std::popcount(static_cast<unsigned>(mask));
  }
  int64_t rest = 0;
  j = portable(v + i, m - i, q + i, pos, val, j, room, rest);
  k = i + rest;
  return j;
}

#endif

}  // namespace

bool available(way w) {
  switch (w) {
    case way::portable:
      return true;
#if VX_NONZERO_VECTORS
    case way::avx2:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    case way::avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("popcnt");
#else
    case way::avx2:
    case way::avx512:
      return false;
#endif
  }
  return false;
}

way fastest() {
  static const way w = available(way::avx512) ? way::avx512 : available(way::avx2) ? way::avx2 : way::portable;
  return w;
}

int64_t pick(way w, const float* v, int64_t m, int64_t q, int32_t* pos, float* val, int64_t j, int64_t room,
             int64_t& k) {
#if VX_NONZERO_VECTORS
  if (w == way::avx512) return by_avx512(v, m, q, pos, val, j, room, k);
  if (w == way::avx2) return by_avx2(v, m, q, pos, val, j, room, k);
#else
  (void)w;
#endif
  return portable(v, m, q, pos, val, j, room, k);
}

int64_t count(way w, const float* v, int64_t m) {
#if VX_NONZERO_VECTORS
  if (w == way::avx512) return count_avx512(v, m);
  if (w == way::avx2) return count_avx2(v, m);
#else
  (void)w;
#endif
  return count_portable(v, m);
}

}  // namespace ha::nonzeros
