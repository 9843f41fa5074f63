// Fixed-width, blank-padded texts.
//
// Texts of the system have a declared length that is part of their meaning:
// a result is cut or padded with blanks to that length, and several rules
// (equality of texts, "%s" printing trailing blanks, counted-string widths)
// depend on it.  Three types carry such texts:
//   fstr    a mutable, non-owning view of a fixed-width text (an argument that
//           a routine may write into, such as ERRMES);
//   ftext   an owning fixed-width text;
//   TextArr an array of equal-length texts, indexed from 1.
// Read-only text arguments are plain std::string_view, which keeps the
// declared length, trailing blanks included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run_frame/bounds.h"
#include "run_frame/memory_status.h"

namespace vx {

class fstr {
 public:
  fstr() = default;
  fstr(char* p, std::size_t n) : p_(p), n_(n) {}
  explicit fstr(std::string& s) : p_(s.data()), n_(s.size()) {}

  std::size_t size() const { return n_; }
  int32_t len() const { return static_cast<int32_t>(n_); }
  char* data() const { return p_; }
  bool empty() const { return n_ == 0; }

  // 0-based access.
  char& operator[](std::size_t i) const {
    VX_CHECK_INDEX(i < n_, i, n_);
    return p_[i];
  }
  // 1-based access, as positions are counted in the system.
  char& at1(int64_t i) const {
    VX_CHECK_INDEX(i >= 1 && static_cast<std::size_t>(i) <= n_, i, n_);
    return p_[i - 1];
  }

  std::string_view view() const { return {p_, n_}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(p_, n_); }

  // Copies s into the text, cut to the width or padded with blanks.
  void set(std::string_view s) const;
  // Fills the whole text with one character (a blank by default).
  void fill(char c = ' ') const;
  // Positions first..last (1-based, inclusive) as a view of their own.
  fstr sub(int64_t first, int64_t last) const;
  // The first character, or a blank for a text of length 0.
  char first() const { return n_ ? p_[0] : ' '; }

 private:
  char* p_ = nullptr;
  std::size_t n_ = 0;
};

class ftext {
 public:
  ftext() = default;
  explicit ftext(std::size_t n, std::string_view init = {}) : s_(n, ' ') { fstr(s_).set(init); }

  std::size_t size() const { return s_.size(); }
  int32_t len() const { return static_cast<int32_t>(s_.size()); }
  char* data() { return s_.data(); }
  const char* data() const { return s_.data(); }
  char& operator[](std::size_t i) { return fstr(s_)[i]; }
  char operator[](std::size_t i) const {
    VX_CHECK_INDEX(i < s_.size(), i, s_.size());
    return s_[i];
  }
  char first() const { return s_.empty() ? ' ' : s_[0]; }

  fstr f() { return fstr(s_); }
  operator fstr() { return fstr(s_); }
  std::string_view view() const { return s_; }
  operator std::string_view() const { return s_; }
  const std::string& str() const { return s_; }

  // Assignment keeps the declared width: the value is cut or padded.
  ftext& operator=(std::string_view v) {
    fstr(s_).set(v);
    return *this;
  }
  void fill(char c = ' ') { fstr(s_).fill(c); }
  // Changes the declared width (padding with blanks or cutting).
  void resize(std::size_t n) { s_.resize(n, ' '); }

 private:
  std::string s_;
};

// An array of texts of one declared length, indexed from 1.
class TextArr {
 public:
  TextArr() = default;
  TextArr(int64_t n, std::size_t elem_len) { take(n, elem_len); }

  // Returns 0, or 1 when the memory could not be had (the array is then as
  // it was).  allocate and resize are fault points
  // (run_frame/fault_points.h); the constructor is not.
  int allocate(int64_t n, std::size_t elem_len);
  // Changes the number of texts, keeping those that remain.
  int resize(int64_t n);
  void deallocate();
  bool allocated() const { return alloc_; }
  int64_t size() const { return n_; }
  std::size_t elem_len() const { return len_; }

  fstr operator()(int64_t i) {
    VX_CHECK_INDEX(alloc_ && i >= 1 && i <= n_, i, n_);
    return fstr(buf_.data() + static_cast<std::size_t>(i - 1) * len_, len_);
  }
  std::string_view operator()(int64_t i) const {
    VX_CHECK_INDEX(alloc_ && i >= 1 && i <= n_, i, n_);
    return std::string_view(buf_.data() + static_cast<std::size_t>(i - 1) * len_, len_);
  }
  void fill(char c = ' ');

 private:
  int take(int64_t n, std::size_t elem_len);

  std::basic_string<char, std::char_traits<char>, nothrow_allocator<char>> buf_;
  std::size_t len_ = 0;
  int64_t n_ = 0;
  bool alloc_ = false;
};

// Text comparisons and trimming as the system's texts need them.

// Equality of two texts with the shorter padded with blanks.
bool same(std::string_view a, std::string_view b);
// The text up to its last non-blank character (empty for an all-blank text).
std::string_view rtrim(std::string_view s);
// The text without leading blanks.
std::string_view ltrim(std::string_view s);
// A text of n blanks followed by nothing else: s padded or cut to n.
std::string padded(std::string_view s, std::size_t n);

}  // namespace vx
