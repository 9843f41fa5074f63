/*
 * Turns framed bytes into payloads and payloads back into framed bytes, and lets a test do both on
 * the file behind a unit. Reading rests on split, which records and files::written use for a whole
 * file; building goes from fields in rec to payloads to frame. The files fixture keeps each unit
 * with its path, so refill and written can find the file again from the unit number. Units are
 * connected through the library, while records opens the same path separately.
 */
#include "recdump.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "vxtest.h"

namespace recdump {
namespace {
// Starts with the byte at AT + 3 and shifts down to AT, so 05 01 00 00 gives 0x105 = 261. The cast
// to unsigned char keeps a byte of 0x80 or more from spreading its sign over the others. Four
// bytes must be there.
uint32_t u32(std::string_view b, std::size_t at) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
  return v;
}
void add_u32(std::string& s, uint32_t v) {
  for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}
}  // namespace

std::vector<std::string> split(std::string_view bytes, bool* ok) {
  std::vector<std::string> out;
  std::size_t at = 0;
  bool good = true;
  while (at < bytes.size()) {
    if (bytes.size() - at < 8) {
      good = false;
      break;
    }
    const uint64_t n = u32(bytes, at);
    // At least 8 bytes remain here, so the subtraction cannot wrap, and its test must come before
    // the trailing length is read. With 12 bytes left, n may be at most 4, and the trailing length
    // then stands at at + 8.
    if (n > bytes.size() - at - 8 || u32(bytes, at + 4 + n) != n) {
      good = false;
      break;
    }
    out.emplace_back(bytes.substr(at + 4, n));
    at += 8 + n;
  }
  if (ok) *ok = good;
  return out;
}

std::vector<std::string> records(const std::string& path, bool* ok) {
  // Writes out the buffered output of every open stream, as the unit may still be connected and
  // its latest records not yet in the file.
  std::fflush(nullptr);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return split(s.str(), ok);
}

int32_t i32(std::string_view payload, std::size_t offset) { return static_cast<int32_t>(u32(payload, offset)); }

float f32(std::string_view payload, std::size_t offset) {
  const uint32_t u = u32(payload, offset);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

std::vector<int32_t> ints(std::string_view payload, std::size_t offset, std::size_t count) {
  std::vector<int32_t> v;
  // Bytes left over at the end are ignored: 10 bytes from offset 0 give two integers.
  for (std::size_t at = offset; at + 4 <= payload.size() && v.size() < count; at += 4) v.push_back(i32(payload, at));
  return v;
}

rec& rec::i(int32_t v) {
  add_u32(b_, static_cast<uint32_t>(v));
  return *this;
}

rec& rec::r(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  add_u32(b_, u);
  return *this;
}

rec& rec::t(std::string_view s) {
  b_.append(s);
  return *this;
}

std::string frame(const std::vector<std::string>& payloads) {
  std::string s;
  for (const auto& p : payloads) {
    add_u32(s, static_cast<uint32_t>(p.size()));
    s += p;
    add_u32(s, static_cast<uint32_t>(p.size()));
  }
  return s;
}

namespace {
// Puts the bytes in the file and connects it, for unformatted records, to
// the unit (closing what was connected there).
void connect_with(int32_t unit, const std::string& path, std::string_view bytes) {
  // Must come before the file is emptied, or output still buffered on the old stream could land
  // among the new bytes.
  vxfiles::disconnect(unit);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  vxfiles::unitfile f;
  f.name = path;
  // "r+b" keeps the bytes just written and stands at their start, open for reading and writing.
  f.fp = std::fopen(path.c_str(), "r+b");
  f.form = 'u';
  vxfiles::connect(unit, f);
}
}  // namespace

int32_t unit_on(std::string_view bytes, std::string& path) {
  const int32_t unit = vxtest::temp_unit(path);
  connect_with(unit, path, bytes);
  return unit;
}

std::string expanded(std::string_view code) {
  vx::ftext e(70);
  dcdev(code, e);
  return std::string(vx::rtrim(e.view()));
}

void files::TearDown() {
  // The base step resets the modules, which closes the units, before the files are removed.
  vxtest::fresh::TearDown();
  for (const auto& [unit, path] : paths_) std::remove(path.c_str());
}

int32_t files::unit_on(std::string_view bytes) {
  std::string path;
  const int32_t unit = recdump::unit_on(bytes, path);
  paths_.emplace_back(unit, path);
  return unit;
}

void files::refill(int32_t unit, std::string_view bytes) {
  for (const auto& [u, path] : paths_)
    if (u == unit) return connect_with(unit, path, bytes);
  ADD_FAILURE() << "no file on unit " << unit;
}

std::vector<std::string> files::written(int32_t unit) {
  for (const auto& [u, path] : paths_)
    if (u == unit) {
      bool ok = false;
      auto r = records(path, &ok);
      EXPECT_TRUE(ok) << "damaged frame in " << path;
      return r;
    }
  ADD_FAILURE() << "no file on unit " << unit;
  return {};
}

}  // namespace recdump
