// Read-only mappings of input files, for the file layer.
//
// A binary input file is read through a mapping of the whole file, so that
// the framing is read in place and each record's bytes are copied once, into
// where the caller wants them.  The mapping is made read-only and private:
// the file is never changed through it.
//
// Another process may shorten a file while it is mapped; touching a page past
// the new end raises SIGBUS.  Every copy out of a mapping therefore goes
// through copy_from, which catches that signal for the copy alone and answers
// false instead, so that the read fails like a read of a short file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vx {

class mapped_input {
 public:
  mapped_input() = default;
  ~mapped_input() { release(); }
  mapped_input(mapped_input&& o) noexcept : p_(o.p_), len_(o.len_) { o.p_ = nullptr, o.len_ = 0; }
  mapped_input& operator=(mapped_input&& o) noexcept {
    if (this != &o) {
      release();
      p_ = o.p_, len_ = o.len_;
      o.p_ = nullptr, o.len_ = 0;
    }
    return *this;
  }
  mapped_input(const mapped_input&) = delete;
  mapped_input& operator=(const mapped_input&) = delete;

  // Maps the first len bytes of the file open on fd; false (nothing mapped)
  // when the system refuses.
  bool map(int fd, int64_t len);
  bool mapped() const { return p_ != nullptr; }
  int64_t size() const { return static_cast<int64_t>(len_); }

  // Copies n bytes from offset at (inside the mapping) to dst; false when the
  // pages are no longer backed by the file.
  bool copy_from(int64_t at, void* dst, std::size_t n) const;

 private:
  void release();

  const char* p_ = nullptr;
  std::size_t len_ = 0;
};

}  // namespace vx
