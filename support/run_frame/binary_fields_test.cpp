#include "run_frame/binary_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bytes on the file are little-endian whatever the machine: known
// integers and reals against their bytes, both ways.
TEST(BinaryFields, IntegersAndRealsAgainstTheirBytes) {
  const struct {
    int32_t v;
    std::string bytes;
  } ints[] = {
      {0, std::string(4, '\0')},
      {0x01020304, "\x04\x03\x02\x01"},
      {-2, "\xfe\xff\xff\xff"},
      {INT32_MIN, std::string("\0\0\0\x80", 4)},
  };
  for (const auto& c : ints) {
    char b[4];
    vx::put_le_i32(b, c.v);
    EXPECT_EQ(std::string(b, 4), c.bytes) << c.v;
    EXPECT_EQ(vx::le_i32(c.bytes.data()), c.v) << c.v;
  }

  const std::vector<float> reals{1.0f, -2.5f, 0.0f};
  const std::string rbytes("\0\0\x80\x3f\0\0\x20\xc0\0\0\0\0", 12);
  char one[4];
  vx::put_le_f32(one, 1.0f);
  EXPECT_EQ(std::string(one, 4), rbytes.substr(0, 4));
  EXPECT_EQ(vx::le_f32(rbytes.data() + 4), -2.5f);
  std::string many(12, 'x');
  vx::put_le_f32s(many.data(), reals.data(), 3);
  EXPECT_EQ(many, rbytes);
  std::vector<float> back(3, 9.0f);
  vx::le_f32s(back.data(), rbytes.data(), 3);
  EXPECT_EQ(back, reals);
  vx::le_f32s(back.data(), nullptr, 0);  // nothing to take, nothing touched
  EXPECT_EQ(back, reals);
}

// A record built field by field reads back field by field; asking for more
// than it holds gives zeros and marks the read short.
TEST(BinaryFields, RecordsBuildAndTakeApartAlike) {
  const std::vector<float> reals{0.5f, 3.0f};
  vx::recbuf r;
  r.text("AB", 4);
  r.i32(-7);
  for (float v : reals) r.f32(v);
  r.f32(1.0f);
  EXPECT_EQ(r.size(), 4u + 4 + 8 + 4);
  EXPECT_EQ(r.bytes().substr(0, 8), std::string("AB  \xf9\xff\xff\xff"));

  vx::recreader rd(r.bytes());
  EXPECT_EQ(rd.text(4), "AB  ");
  EXPECT_EQ(rd.i32(), -7);
  EXPECT_EQ(rd.f32(), 0.5f);
  EXPECT_EQ(rd.f32(), 3.0f);
  EXPECT_EQ(rd.f32(), 1.0f);
  EXPECT_FALSE(rd.short_read());
  EXPECT_EQ(rd.f32(), 0.0f);
  EXPECT_TRUE(rd.short_read());
  EXPECT_EQ(rd.remaining(), 0u);
}

}  // namespace
