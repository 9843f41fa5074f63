#include "run_frame/unit_files.h"

#include "run_frame/binary_fields.h"
#include "vxtest.h"

namespace {

using Files = vxtest::fresh;

TEST_F(Files, UnformattedRecordsAreFramedAndPositionable) {
  std::string path;
  const int32_t unit = vxtest::temp_unit(path);
  vxfiles::find(unit)->form = 'u';
  vx::recbuf r;
  r.text("NAME");
  r.i32(7);
  ASSERT_EQ(vxfiles::write_record(unit, r.bytes()), 0);
  ASSERT_EQ(vxfiles::write_record(unit, ""), 0);
  ASSERT_EQ(vxfiles::write_record(unit, "abc"), 0);
  EXPECT_EQ(vxtest::read_file(path), std::string("\x08\0\0\0NAME\x07\0\0\0\x08\0\0\0"
                                                 "\0\0\0\0\0\0\0\0"
                                                 "\x03\0\0\0abc\x03\0\0\0",
                                                 16 + 8 + 11));
  std::string rec;
  EXPECT_EQ(vxfiles::read_record(unit, rec), vxfiles::ios_eof);
  ASSERT_EQ(vxfiles::backspace(unit), 0);
  ASSERT_EQ(vxfiles::read_record(unit, rec), 0);
  EXPECT_EQ(rec, "abc");
  ASSERT_EQ(vxfiles::rewind(unit), 0);
  ASSERT_EQ(vxfiles::read_record(unit, rec), 0);
  vx::recreader rd(rec);
  EXPECT_EQ(rd.text(4), "NAME");
  EXPECT_EQ(rd.i32(), 7);
  rd.i32();
  EXPECT_TRUE(rd.short_read());
  // Writing after the first record makes it the last one.
  ASSERT_EQ(vxfiles::write_record(unit, "z"), 0);
  ASSERT_EQ(vxfiles::rewind(unit), 0);
  vxfiles::read_record(unit, rec);
  ASSERT_EQ(vxfiles::read_record(unit, rec), 0);
  EXPECT_EQ(rec, "z");
  EXPECT_EQ(vxfiles::read_record(unit, rec), vxfiles::ios_eof);
  std::remove(path.c_str());
}

TEST_F(Files, ADamagedFrameIsAnErrorNotAnAllocation) {
  std::string path;
  const int32_t unit = vxtest::temp_unit(path);
  vxfiles::unitfile* f = vxfiles::find(unit);
  f->form = 'u';
  std::fwrite("\xff\xff\xff\x7f" "abc", 1, 7, f->fp);
  std::fflush(f->fp);
  f->size = 7;
  vxfiles::rewind(unit);
  std::string rec;
  EXPECT_EQ(vxfiles::read_record(unit, rec), vxfiles::ios_past_eof);
  EXPECT_TRUE(rec.empty());
  std::remove(path.c_str());
}

TEST_F(Files, FormattedLinesDropCarriageReturnsAndBackspace) {
  std::string path;
  const int32_t unit = vxtest::temp_unit(path);
  vxfiles::unitfile* f = vxfiles::find(unit);
  std::fwrite("one\r\ntwo\n\nlast", 1, 14, f->fp);
  vxfiles::rewind(unit);
  std::string line;
  ASSERT_EQ(vxfiles::read_line(unit, line), 0);
  EXPECT_EQ(line, "one");
  ASSERT_EQ(vxfiles::read_line(unit, line), 0);
  EXPECT_EQ(line, "two");
  ASSERT_EQ(vxfiles::backspace(unit), 0);
  ASSERT_EQ(vxfiles::read_line(unit, line), 0);
  EXPECT_EQ(line, "two");
  ASSERT_EQ(vxfiles::read_line(unit, line), 0);
  EXPECT_EQ(line, "");
  ASSERT_EQ(vxfiles::read_line(unit, line), 0);
  EXPECT_EQ(line, "last");
  EXPECT_EQ(vxfiles::read_line(unit, line), vxfiles::ios_eof);
  std::remove(path.c_str());
}

}  // namespace
