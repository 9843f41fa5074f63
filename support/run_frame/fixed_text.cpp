/*
 * Cuts, pads, compares and trims fixed-width texts, and manages the storage of the 1-based text
 * arrays. Cutting and padding a text to its width is done in fstr::set, which padded uses too.
 * TextArr's allocate and resize pass a fault point before they touch the buffer.
 */
#include "run_frame/fixed_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "run_frame/fault_points.h"
#include "run_frame/memory_status.h"

namespace vx {

void bounds_failure(const char* file, int line, long long index, long long extent) {
  std::fprintf(stderr, "index %lld out of bounds (extent %lld) at %s:%d\n", index, extent, file, line);
  std::abort();
}

void fstr::set(std::string_view s) const {
  std::size_t k = s.size() < n_ ? s.size() : n_;
  // memmove allows s to overlap this text, as when a text is set from a part of itself.
  if (k) std::memmove(p_, s.data(), k);
  if (k < n_) std::memset(p_ + k, ' ', n_ - k);
}

void fstr::fill(char c) const {
  if (n_) std::memset(p_, c, n_);
}

fstr fstr::sub(int64_t first, int64_t last) const {
  // An empty range such as sub(3, 2) gives a text of length 0 without a bounds check.
  if (last < first) return fstr(p_ + (first >= 1 ? first - 1 : 0), 0);
  VX_CHECK_INDEX(first >= 1 && static_cast<std::size_t>(last) <= n_, last, n_);
  return fstr(p_ + first - 1, static_cast<std::size_t>(last - first + 1));
}

int TextArr::allocate(int64_t n, std::size_t elem_len) {
  if (vxfault::hit_alloc(n)) return 1;
  return take(n, elem_len);
}

int TextArr::take(int64_t n, std::size_t elem_len) {
  if (vx::memory_status([&] { buf_.assign(static_cast<std::size_t>(n < 0 ? 0 : n) * elem_len, ' '); })) return 1;
  // The sizes change only once the memory is had, so after a failure they still match the old
  // buffer.
  len_ = elem_len;
  n_ = n < 0 ? 0 : n;
  alloc_ = true;
  return 0;
}

int TextArr::resize(int64_t n) {
  if (vxfault::hit_alloc(n)) return 1;
  if (n < 0) n = 0;
  if (vx::memory_status([&] { buf_.resize(static_cast<std::size_t>(n) * len_, ' '); })) return 1;
  n_ = n;
  alloc_ = true;
  return 0;
}

void TextArr::deallocate() {
  // Swapping with an empty buffer gives the memory back; clear() could keep it.
  decltype(buf_)().swap(buf_);
  n_ = 0;
  alloc_ = false;
}

void TextArr::fill(char c) {
  if (!buf_.empty()) std::memset(buf_.data(), c, buf_.size());
}

bool same(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  if (a.substr(0, n) != b.substr(0, n)) return false;
  // For "ab" and "ab  " the rest is two blanks, so the texts are equal.
  std::string_view rest = a.size() > n ? a.substr(n) : b.substr(n);
  for (char c : rest)
    if (c != ' ') return false;
  return true;
}

std::string_view rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string_view ltrim(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

std::string padded(std::string_view s, std::size_t n) {
  std::string r(n, ' ');
  fstr(r).set(s);
  return r;
}

}  // namespace vx
