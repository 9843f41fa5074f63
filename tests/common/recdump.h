// An independent view of sequential unformatted files for the tests: splits
// bytes into framed records (4-byte little-endian length, payload, length)
// and builds records field by field.  It shares no code with the library's
// record writers, so a test that compares the two cannot be fooled by one
// fault on both sides.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run_frame/fixed_text.h"
#include "vxtest.h"

namespace recdump {

// The payloads of the records in the bytes.  A damaged frame (a length that
// runs past the end, or a trailing length that differs) makes ok false and
// ends the list.
std::vector<std::string> split(std::string_view bytes, bool* ok = nullptr);
// The payloads of the records of a file.
std::vector<std::string> records(const std::string& path, bool* ok = nullptr);

// Fields of a payload at a byte offset.
int32_t i32(std::string_view payload, std::size_t offset);
float f32(std::string_view payload, std::size_t offset);
// The payload's 4-byte integers from a byte offset on.
std::vector<int32_t> ints(std::string_view payload, std::size_t offset = 0, std::size_t count = SIZE_MAX);

// A payload built field by field.
class rec {
 public:
  rec& i(int32_t v);
  rec& r(float v);
  rec& t(std::string_view s);
  operator std::string() const { return b_; }
  const std::string& str() const { return b_; }

 private:
  std::string b_;
};

// The framed bytes of the payloads, one record each.
std::string frame(const std::vector<std::string>& payloads);

// A unit of the unit pool connected, for unformatted records, to a new
// temporary file holding the bytes; the path is set.
int32_t unit_on(std::string_view bytes, std::string& path);

// The ERRMES that a failed assertion with the location code leaves, cut of
// its trailing blanks ("E 2 230" gives "E--TYPE: 2  POSITION: 230").
std::string expanded(std::string_view code);

// A fresh test state with units on temporary files of unformatted records,
// removed at the end of the test.
class files : public vxtest::fresh {
 protected:
  void TearDown() override;
  // A unit on a file holding the bytes (none: an empty file).
  int32_t unit_on(std::string_view bytes = {});
  // Replaces the whole file on a unit of unit_on by the bytes and stands at
  // its start.
  void refill(int32_t unit, std::string_view bytes);
  // The payloads of the records now on the unit's file.
  std::vector<std::string> written(int32_t unit);

 private:
  std::vector<std::pair<int32_t, std::string>> paths_;
};

}  // namespace recdump
