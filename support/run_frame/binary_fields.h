// Building and taking apart the payload of binary records: 32-bit integers
// and reals little-endian byte by byte, texts as fixed-width bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vx {

// The little-endian 32-bit integer and real whose bytes start at p.
inline int32_t le_i32(const char* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(p[0])) |
                              static_cast<uint32_t>(static_cast<unsigned char>(p[1])) << 8 |
                              static_cast<uint32_t>(static_cast<unsigned char>(p[2])) << 16 |
                              static_cast<uint32_t>(static_cast<unsigned char>(p[3])) << 24);
}
inline float le_f32(const char* p) {
  const uint32_t u = static_cast<uint32_t>(le_i32(p));
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
// N little-endian reals from src on into dst.  On a little-endian machine
// their bytes are those of the floats and are copied as they are.
inline void le_f32s(float* dst, const char* src, int64_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    if (n > 0) std::memcpy(dst, src, static_cast<std::size_t>(n) * 4);
  } else {
    for (int64_t k = 0; k < n; ++k, src += 4) dst[k] = le_f32(src);
  }
}

// Stores the 32-bit integer little-endian in the 4 bytes from p on.
inline void put_le_i32(char* p, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) p[k] = static_cast<char>((u >> (8 * k)) & 0xffu);
}
inline void put_le_f32(char* p, float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  put_le_i32(p, static_cast<int32_t>(u));
}
// Stores N reals little-endian in the 4 N bytes from dst on.
inline void put_le_f32s(char* dst, const float* v, int64_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    if (n > 0) std::memcpy(dst, v, static_cast<std::size_t>(n) * 4);
  } else {
    for (int64_t k = 0; k < n; ++k, dst += 4) put_le_f32(dst, v[k]);
  }
}

// On a little-endian machine (runs_as_stored) a run of reals or 32-bit
// integers in memory is already the run of little-endian fields that a
// record holds: f32s_as_stored and i32s_as_stored give its bytes, to be
// written as they stand.  Elsewhere the fields go through put_le_f32s and
// put_le_i32, and these two are not to be used.
inline constexpr bool runs_as_stored = std::endian::native == std::endian::little;
inline std::string_view f32s_as_stored(const float* v, int64_t n) {
  return n > 0 ? std::string_view(reinterpret_cast<const char*>(v), static_cast<std::size_t>(n) * 4)
               : std::string_view();
}
inline std::string_view i32s_as_stored(const int32_t* v, int64_t n) {
  return n > 0 ? std::string_view(reinterpret_cast<const char*>(v), static_cast<std::size_t>(n) * 4)
               : std::string_view();
}

class recbuf {
 public:
  void i32(int32_t v) {
    char b[4];
    put_le_i32(b, v);
    for (char c : b) b_.push_back(c);
  }
  void f32(float v) {
    char b[4];
    put_le_f32(b, v);
    for (char c : b) b_.push_back(c);
  }
  // The text at exactly n bytes: cut or padded with blanks.
  void text(std::string_view s, std::size_t n) {
    const std::size_t k = s.size() < n ? s.size() : n;
    b_.append(s.data(), k);
    b_.append(n - k, ' ');
  }
  void text(std::string_view s) { b_.append(s.data(), s.size()); }
  const std::string& bytes() const { return b_; }
  std::size_t size() const { return b_.size(); }
  void clear() { b_.clear(); }

 private:
  std::string b_;
};

// Reads fields from the front of a record's payload.  Asking for more than
// the record holds sets short_read() and gives zeros or blanks: the caller
// reports it as a read error.
class recreader {
 public:
  explicit recreader(std::string_view bytes) : b_(bytes) {}
  int32_t i32() {
    if (!need(4)) return 0;
    const int32_t v = le_i32(b_.data() + p_);
    p_ += 4;
    return v;
  }
  float f32() {
    if (!need(4)) return 0.0f;
    const float v = le_f32(b_.data() + p_);
    p_ += 4;
    return v;
  }
  std::string_view text(std::size_t n) {
    if (!need(n)) return {};
    std::string_view s = b_.substr(p_, n);
    p_ += n;
    return s;
  }
  std::size_t remaining() const { return b_.size() - p_; }
  std::size_t position() const { return p_; }
  bool short_read() const { return short_; }

 private:
  bool need(std::size_t n) {
    if (b_.size() - p_ < n) {
      short_ = true;
      p_ = b_.size();
      return false;
    }
    return true;
  }
  std::string_view b_;
  std::size_t p_ = 0;
  bool short_ = false;
};

}  // namespace vx
