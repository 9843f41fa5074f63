#include "run_frame/unit_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>
#include <vector>

#include "run_frame/binary_fields.h"
#include "run_frame/fault_points.h"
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
  std::fwrite(
      "\xff\xff\xff\x7f"
      "abc",
      1, 7, f->fp);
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

namespace {

using Layer = vxtest::in_temp_dir;

void make_file(const std::string& name, const std::string& bytes) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

bool exists(const std::string& name) {
  int32_t e = 0;
  EXPECT_EQ(vxfiles::inquire_exists(name, e), 0);
  return e != 0;
}

vxfiles::open_options opts(char status, char access = 's', char form = 'f', int32_t recl = 0, bool read_only = false) {
  vxfiles::open_options s;
  s.status = status;
  s.access = access;
  s.form = form;
  s.recl = recl;
  s.read_only = read_only;
  return s;
}

TEST_F(Layer, OpenOldNeedsTheFileAndNewNeedsItAbsent) {
  EXPECT_EQ(vxfiles::open(60, "a.txt", opts('o')), ENOENT);
  EXPECT_FALSE(vxfiles::connected(60));
  make_file("a.txt", "x\n");
  EXPECT_EQ(vxfiles::open(60, "a.txt", opts('n')), EEXIST);
  EXPECT_EQ(vxtest::read_file("a.txt"), "x\n");  // left as it was
  EXPECT_EQ(vxfiles::open(60, "a.txt", opts('o')), 0);
  EXPECT_EQ(vxfiles::open(61, ".", opts('o', 's', 'f', 0, true)), EISDIR);
  EXPECT_EQ(vxfiles::open(61, "b.dat", opts('n', 'd', 'u', 0)), vxfiles::ios_bad_option);
  EXPECT_FALSE(exists("b.dat"));
}

TEST_F(Layer, OpeningAConnectedUnitClosesItsFileFirst) {
  ASSERT_EQ(vxfiles::open(60, "first.txt", opts('n')), 0);
  ASSERT_EQ(vxfiles::write_line(60, "kept"), 0);
  ASSERT_EQ(vxfiles::open(60, "second.txt", opts('n')), 0);
  EXPECT_EQ(vxtest::read_file("first.txt"), "kept\n");
  std::string name;
  ASSERT_TRUE(vxfiles::name_of(60, name));
  EXPECT_EQ(name, "second.txt");
  int32_t opened = 0, unit = 0;
  vxfiles::inquire_opened("first.txt", opened, unit);
  EXPECT_EQ(opened, 0);
  vxfiles::inquire_opened("./second.txt", opened, unit);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(unit, 60);
  // One file is never open on two units.
  EXPECT_EQ(vxfiles::open(61, "second.txt", opts('o')), vxfiles::ios_already_open);
  EXPECT_FALSE(vxfiles::connected(61));
}

TEST_F(Layer, CloseWithDeleteRemovesOnlyTheFileOpened) {
  ASSERT_EQ(vxfiles::open(60, "gone.txt", opts('n')), 0);
  ASSERT_EQ(vxfiles::close(60, true), 0);
  EXPECT_FALSE(exists("gone.txt"));
  EXPECT_EQ(vxfiles::close(60, true), 0);  // nothing connected: no error

  // Another file has taken the name meanwhile: it stays.
  ASSERT_EQ(vxfiles::open(61, "taken.txt", opts('n')), 0);
  ASSERT_EQ(std::rename("taken.txt", "moved.txt"), 0);
  make_file("taken.txt", "theirs");
  ASSERT_EQ(vxfiles::close(61, true), 0);
  EXPECT_EQ(vxtest::read_file("taken.txt"), "theirs");

  // A failed close leaves the file connected for another try.
  ASSERT_EQ(vxfiles::open(62, "again.txt", opts('n')), 0);
  vxfiles::st.failing_closes = 1;
  EXPECT_EQ(vxfiles::close(62, true), vxfiles::ios_io_error);
  EXPECT_TRUE(vxfiles::connected(62));
  EXPECT_EQ(vxfiles::close(62, true), 0);
  EXPECT_FALSE(exists("again.txt"));
}

TEST_F(Layer, ReadOnlyFilesRefuseWrites) {
  make_file("r.txt", "line\n");
  ASSERT_EQ(vxfiles::open(60, "r.txt", opts('o', 's', 'f', 0, true)), 0);
  EXPECT_EQ(vxfiles::write_line(60, "no"), vxfiles::ios_read_only);
  EXPECT_EQ(vxfiles::endfile(60), vxfiles::ios_read_only);
  std::string line;
  EXPECT_EQ(vxfiles::read_line(60, line), 0);
  EXPECT_EQ(line, "line");
  EXPECT_EQ(vxtest::read_file("r.txt"), "line\n");
}

TEST_F(Layer, ALineWrittenAfterAnUnendedLastLineStartsItsOwnLine) {
  make_file("s.txt", "one\ntwo");
  ASSERT_EQ(vxfiles::open(60, "s.txt", opts('o')), 0);
  std::string line;
  while (vxfiles::read_line(60, line) == 0) {
  }
  ASSERT_EQ(vxfiles::write_line(60, "three"), 0);
  EXPECT_EQ(vxtest::read_file("s.txt"), "one\ntwo\nthree\n");
}

TEST_F(Layer, LinesWrittenAfterAnyMoveEndTheFileThere) {
  ASSERT_EQ(vxfiles::open(60, "w.txt", opts('n')), 0);
  const auto lines = [](std::initializer_list<std::string_view> ls) {
    for (std::string_view l : ls) ASSERT_EQ(vxfiles::write_line(60, l), 0);
  };
  const auto file = [] {
    EXPECT_EQ(vxfiles::flush(60), 0);
    EXPECT_EQ(static_cast<std::size_t>(vxfiles::find(60)->size), vxtest::read_file("w.txt").size());
    return vxtest::read_file("w.txt");
  };
  lines({"one", "two"});
  ASSERT_EQ(vxfiles::flush(60), 0);
  lines({"three"});
  EXPECT_EQ(file(), "one\ntwo\nthree\n");
  ASSERT_EQ(vxfiles::backspace(60), 0);
  lines({"THREE", "four"});
  EXPECT_EQ(file(), "one\ntwo\nTHREE\nfour\n");
  ASSERT_EQ(vxfiles::backspace(60), 0);
  ASSERT_EQ(vxfiles::backspace(60), 0);
  ASSERT_EQ(vxfiles::backspace(60), 0);
  lines({"2"});
  EXPECT_EQ(file(), "one\n2\n");
  ASSERT_EQ(vxfiles::rewind(60), 0);
  std::string line;
  ASSERT_EQ(vxfiles::read_line(60, line), 0);
  lines({"second", "third"});
  EXPECT_EQ(file(), "one\nsecond\nthird\n");
  ASSERT_EQ(vxfiles::rewind(60), 0);
  lines({"first"});
  EXPECT_EQ(file(), "first\n");
}

TEST_F(Layer, RecordHeadsAndSkipsMovePastWholeRecords) {
  ASSERT_EQ(vxfiles::open(60, "r.bin", opts('n', 's', 'u')), 0);
  ASSERT_EQ(vxfiles::write_record(60, "ABCDEFGH"), 0);
  ASSERT_EQ(vxfiles::write_record(60, "XY"), 0);
  ASSERT_EQ(vxfiles::write_record(60, "last"), 0);
  ASSERT_EQ(vxfiles::rewind(60), 0);
  std::string head;
  ASSERT_EQ(vxfiles::read_record_head(60, 4, head), 0);
  EXPECT_EQ(head, "ABCD");
  ASSERT_EQ(vxfiles::read_record_head(60, 4, head), 0);
  EXPECT_EQ(head, "XY");  // the record gave only two
  ASSERT_EQ(vxfiles::skip_record(60), 0);
  EXPECT_EQ(vxfiles::skip_record(60), vxfiles::ios_eof);
  std::string line;
  EXPECT_EQ(vxfiles::read_line(60, line), vxfiles::ios_wrong_form);
}

TEST_F(Layer, SplitRecordReadsPutTheRestWhereTheCallerSays) {
  ASSERT_EQ(vxfiles::open(61, "s.bin", opts('n', 's', 'u')), 0);
  for (const char* r : {"HEADrest of it", "HEADother", "HE", "HEADlast"}) ASSERT_EQ(vxfiles::write_record(61, r), 0);
  ASSERT_EQ(vxfiles::rewind(61), 0);
  std::string head, place(10, '.');
  std::vector<std::size_t> asked;
  bool direct = false;
  // Given room: the rest goes there and only the first part into head.
  auto into_place = [&](std::size_t rest) -> char* {
    asked.push_back(rest);
    return place.data();
  };
  ASSERT_EQ(vxfiles::read_record_split(61, 4, head, into_place, direct), 0);
  EXPECT_TRUE(direct);
  EXPECT_EQ(head, "HEAD");
  EXPECT_EQ(place, "rest of it");
  // Room refused: the whole record in head.
  auto none = [&](std::size_t rest) -> char* {
    asked.push_back(rest);
    return nullptr;
  };
  ASSERT_EQ(vxfiles::read_record_split(61, 4, head, none, direct), 0);
  EXPECT_FALSE(direct);
  EXPECT_EQ(head, "HEADother");
  // A record no longer than the first part asks for no room.
  ASSERT_EQ(vxfiles::read_record_split(61, 4, head, into_place, direct), 0);
  EXPECT_EQ(head, "HE");
  EXPECT_EQ(asked, (std::vector<std::size_t>{10, 5}));
  // The records after a split read are where they should be.
  ASSERT_EQ(vxfiles::read_record(61, head), 0);
  EXPECT_EQ(head, "HEADlast");
  EXPECT_EQ(vxfiles::read_record_split(61, 4, head, into_place, direct), vxfiles::ios_eof);
}

TEST_F(Layer, ASplitReadOfADamagedFrameTouchesNothing) {
  ASSERT_EQ(vxfiles::open(62, "d.bin", opts('n', 's', 'u')), 0);
  ASSERT_EQ(vxfiles::write_record(62, "HEADbody"), 0);
  ASSERT_EQ(vxfiles::close(62, false), 0);
  // Cut the file inside the record's body.
  std::filesystem::resize_file("d.bin", 9);
  ASSERT_EQ(vxfiles::open(62, "d.bin", opts('o', 's', 'u')), 0);
  std::string head = "old";
  bool called = false, direct = true;
  auto room = [&](std::size_t) -> char* {
    called = true;
    return nullptr;
  };
  EXPECT_EQ(vxfiles::read_record_split(62, 4, head, room, direct), vxfiles::ios_past_eof);
  EXPECT_FALSE(called);
  EXPECT_FALSE(direct);
  EXPECT_TRUE(head.empty());
}

// A short file and a record whose two length words disagree are told apart:
// each has its own status and text, and the position stays at the record.
TEST_F(Layer, AShortFileAndADamagedFrameHaveTheirOwnStatus) {
  struct row {
    const char* what;
    void (*damage)(const char*);
    int32_t status;
  };
  const row rows[] = {
      {"cut inside the body", [](const char* n) { std::filesystem::resize_file(n, 9); }, vxfiles::ios_past_eof},
      {"cut inside the trailing word", [](const char* n) { std::filesystem::resize_file(n, 14); },
       vxfiles::ios_past_eof},
      {"one byte of the trailing word changed",
       [](const char* n) {
         std::fstream f(n, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(12);
         f.put('\x09');
       },
       vxfiles::ios_bad_frame},
  };
  for (const row& r : rows) {
    std::filesystem::remove("d.bin");
    ASSERT_EQ(vxfiles::open(62, "d.bin", opts('n', 's', 'u')), 0);
    ASSERT_EQ(vxfiles::write_record(62, "HEADbody"), 0);
    ASSERT_EQ(vxfiles::close(62, false), 0);
    r.damage("d.bin");
    ASSERT_EQ(vxfiles::open(62, "d.bin", opts('o', 's', 'u')), 0);
    std::string rec = "old";
    EXPECT_EQ(vxfiles::read_record(62, rec), r.status) << r.what;
    EXPECT_TRUE(rec.empty()) << r.what;
    EXPECT_EQ(vxfiles::read_record(62, rec), r.status) << r.what << ": the position moved";
    ASSERT_EQ(vxfiles::close(62, false), 0);
  }
  EXPECT_EQ(vxfiles::ios_text(vxfiles::ios_bad_frame), "Record length markers do not match (damaged record)");
  EXPECT_NE(vxfiles::ios_text(vxfiles::ios_bad_frame), vxfiles::ios_text(vxfiles::ios_past_eof));
}

TEST_F(Layer, DirectAccessRecordsByNumber) {
  ASSERT_EQ(vxfiles::open(60, "d.txt", opts('n', 'd', 'f', 6)), 0);
  ASSERT_EQ(vxfiles::write_direct(60, 2, "abc"), 0);
  ASSERT_EQ(vxfiles::write_direct(60, 1, "123456"), 0);
  EXPECT_EQ(vxfiles::write_direct(60, 3, "1234567"), vxfiles::ios_record_overflow);
  EXPECT_EQ(vxfiles::write_direct(60, 0, "x"), vxfiles::ios_bad_record);
  std::string rec;
  ASSERT_EQ(vxfiles::read_direct(60, 2, rec), 0);
  EXPECT_EQ(rec, "abc   ");
  EXPECT_EQ(vxfiles::read_direct(60, 3, rec), vxfiles::ios_no_record);
  EXPECT_EQ(vxfiles::write_record(60, "x"), vxfiles::ios_wrong_access);
  EXPECT_EQ(vxfiles::backspace(60), vxfiles::ios_wrong_access);
  ASSERT_EQ(vxfiles::close(60, false), 0);
  EXPECT_EQ(vxtest::read_file("d.txt"), "123456abc   ");

  ASSERT_EQ(vxfiles::open(61, "d.bin", opts('n', 'd', 'u', 4)), 0);
  ASSERT_EQ(vxfiles::write_direct(61, 2, "zz"), 0);
  ASSERT_EQ(vxfiles::close(61, false), 0);
  EXPECT_EQ(vxtest::read_file("d.bin"), std::string("\0\0\0\0zz\0\0", 8));
}

TEST_F(Layer, StreamsReadAndWritePlainBytes) {
  ASSERT_EQ(vxfiles::open(60, "s.bin", opts('n', 't', 'u')), 0);
  ASSERT_EQ(vxfiles::write_bytes(60, std::string("\xfd\x10"
                                                 "ABCD",
                                                 6)),
            0);
  ASSERT_EQ(vxfiles::rewind(60), 0);
  std::string b;
  ASSERT_EQ(vxfiles::read_bytes(60, 1, b), 0);
  EXPECT_EQ(b, "\xfd");
  EXPECT_EQ(vxfiles::read_bytes(60, 1000000000, b), vxfiles::ios_eof);
  EXPECT_EQ(b,
            "\x10"
            "ABCD");
  EXPECT_EQ(vxfiles::read_bytes(60, 1, b), vxfiles::ios_eof);
  EXPECT_TRUE(b.empty());
}

TEST_F(Layer, InquiriesAndExplanations) {
  int32_t e = 0;
  EXPECT_EQ(vxfiles::inquire_exists(".", e), 0);
  EXPECT_EQ(e, 1);
  EXPECT_EQ(vxfiles::inquire_exists("none/such", e), 0);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(vxfiles::inquire_exists(std::string(300, 'n'), e), ENAMETOOLONG);
  EXPECT_EQ(vxfiles::ios_text(ENOENT), "No such file or directory");
  EXPECT_EQ(vxfiles::ios_text(vxfiles::ios_not_connected), "No file is connected to the unit");
  EXPECT_EQ(vxfiles::ios_text(1), "");
  EXPECT_EQ(vxfiles::ios_text(4999), "");
  std::string line;
  EXPECT_EQ(vxfiles::read_line(77, line), vxfiles::ios_not_connected);
}

// A batch for write_records: the payloads of the records, each cut into
// pieces at the given lengths (the rest of the payload a last piece).
struct batch {
  std::vector<std::string> payloads;
  std::vector<std::string_view> pieces;
  std::vector<std::size_t> counts;
  batch(std::vector<std::string> p, const std::vector<std::vector<std::size_t>>& cuts) : payloads(std::move(p)) {
    for (std::size_t r = 0; r < payloads.size(); ++r) {
      std::string_view rest = payloads[r];
      std::size_t n = 0;
      for (std::size_t c : r < cuts.size() ? cuts[r] : std::vector<std::size_t>{}) {
        pieces.push_back(rest.substr(0, c));
        rest.remove_prefix(std::min(c, rest.size()));
        ++n;
      }
      if (!rest.empty() || n == 0) {
        pieces.push_back(rest);
        ++n;
      }
      counts.push_back(n);
    }
  }
};

// Both ways of write_records: through the stream, and past it.
constexpr int64_t past_the_stream_from[] = {int64_t{1} << 40, 0};

TEST_F(Layer, GatheredRecordsAreThoseOfOneWriteEach) {
  // Records of one piece and of several, empty pieces and an empty record,
  // between records written one by one on the same unit.
  const batch b({"dimension", "", "lead1234values", "x", std::string(1000, 'v')},
                {{4, 5}, {0, 0}, {4, 4}, {0}, {1, 998, 1}});
  std::string want;
  {
    ASSERT_EQ(vxfiles::open(60, "want.bin", opts('n', 's', 'u')), 0);
    ASSERT_EQ(vxfiles::write_record(60, "before"), 0);
    for (const auto& p : b.payloads) ASSERT_EQ(vxfiles::write_record(60, p), 0);
    ASSERT_EQ(vxfiles::write_record(60, "after"), 0);
    ASSERT_EQ(vxfiles::close(60, false), 0);
    want = vxtest::read_file("want.bin");
  }
  for (const int64_t from : past_the_stream_from) {
    SCOPED_TRACE("past the stream from " + std::to_string(from));
    vxfiles::st.direct_write_from = from;
    std::filesystem::remove("got.bin");
    ASSERT_EQ(vxfiles::open(60, "got.bin", opts('n', 's', 'u')), 0);
    ASSERT_EQ(vxfiles::write_record(60, "before"), 0);
    ASSERT_EQ(vxfiles::write_records(60, b.pieces, b.counts), 0);
    ASSERT_EQ(vxfiles::write_record(60, "after"), 0);
    // The layer's size and position follow: the records read back.
    ASSERT_EQ(vxfiles::rewind(60), 0);
    std::string rec;
    ASSERT_EQ(vxfiles::read_record(60, rec), 0);
    EXPECT_EQ(rec, "before");
    for (const auto& p : b.payloads) {
      ASSERT_EQ(vxfiles::read_record(60, rec), 0);
      EXPECT_EQ(rec, p);
    }
    ASSERT_EQ(vxfiles::read_record(60, rec), 0);
    EXPECT_EQ(rec, "after");
    EXPECT_EQ(vxfiles::read_record(60, rec), vxfiles::ios_eof);
    // Written after a read, a batch ends the file, as a record does.
    ASSERT_EQ(vxfiles::rewind(60), 0);
    ASSERT_EQ(vxfiles::read_record(60, rec), 0);
    const batch two({"one", "two"}, {});
    ASSERT_EQ(vxfiles::write_records(60, two.pieces, two.counts), 0);
    ASSERT_EQ(vxfiles::write_record(60, "end"), 0);
    EXPECT_EQ(vxfiles::find(60)->size, 4 * 8 + 6 + 3 + 3 + 3);
    ASSERT_EQ(vxfiles::close(60, false), 0);
    EXPECT_EQ(vxtest::read_file("got.bin"), want.substr(0, 14) + std::string("\x03\0\0\0one\x03\0\0\0", 11) +
                                                std::string("\x03\0\0\0two\x03\0\0\0", 11) +
                                                std::string("\x03\0\0\0end\x03\0\0\0", 11));
    std::filesystem::remove("got.bin");
    ASSERT_EQ(vxfiles::open(60, "got.bin", opts('n', 's', 'u')), 0);
    ASSERT_EQ(vxfiles::write_record(60, "before"), 0);
    ASSERT_EQ(vxfiles::write_records(60, b.pieces, b.counts), 0);
    ASSERT_EQ(vxfiles::write_record(60, "after"), 0);
    ASSERT_EQ(vxfiles::close(60, false), 0);
    EXPECT_EQ(vxtest::read_file("got.bin"), want);
  }
}

TEST_F(Layer, ABatchOfMoreRecordsThanOneSystemCallTakes) {
  // Three pieces a record, some 6000 pieces and length words in all.
  std::vector<std::string> payloads;
  for (int k = 0; k < 2000; ++k)
    payloads.push_back(std::to_string(k) + std::string(static_cast<std::size_t>(k % 50), 'p'));
  const batch b(payloads, std::vector<std::vector<std::size_t>>(payloads.size(), {1, 1}));
  vxfiles::st.direct_write_from = 0;
  ASSERT_EQ(vxfiles::open(60, "many.bin", opts('n', 's', 'u')), 0);
  ASSERT_EQ(vxfiles::write_records(60, b.pieces, b.counts), 0);
  ASSERT_EQ(vxfiles::close(60, false), 0);
  std::string want;
  for (const auto& p : payloads) {
    vx::recbuf r;
    r.i32(static_cast<int32_t>(p.size()));
    r.text(p);
    r.i32(static_cast<int32_t>(p.size()));
    want += r.bytes();
  }
  EXPECT_EQ(vxtest::read_file("many.bin"), want);
}

TEST_F(Layer, AGatheredBatchStopsAtTheRecordThatFails) {
  const batch b({"r1", "r2", "r3", "r4"}, {{1}, {1}, {1}, {1}});
  const std::string two = std::string("\x02\0\0\0r1\x02\0\0\0\x02\0\0\0r2\x02\0\0\0", 20);
  for (const int64_t from : past_the_stream_from) {
    SCOPED_TRACE("past the stream from " + std::to_string(from));
    vxfiles::st.direct_write_from = from;
    // Every record passes its own fault point.
    std::filesystem::remove("f.bin");
    ASSERT_EQ(vxfiles::open(60, "f.bin", opts('n', 's', 'u')), 0);
    vxfault::arm(3);
    EXPECT_EQ(vxfiles::write_records(60, b.pieces, b.counts), vxfiles::ios_io_error);
    EXPECT_EQ(vxfault::st.fired, 1);
    vxfault::disarm();
    ASSERT_EQ(vxfiles::close(60, false), 0);
    EXPECT_EQ(vxtest::read_file("f.bin"), two);
    // A record whose pieces are not all there is refused the same way.
    std::filesystem::remove("f.bin");
    ASSERT_EQ(vxfiles::open(60, "f.bin", opts('n', 's', 'u')), 0);
    const std::vector<std::size_t> short_of_pieces{2, 2, 3};
    EXPECT_EQ(vxfiles::write_records(60, std::span(b.pieces).first(6), short_of_pieces), vxfiles::ios_bad_option);
    ASSERT_EQ(vxfiles::close(60, false), 0);
    EXPECT_EQ(vxtest::read_file("f.bin"), two);
  }
  EXPECT_EQ(vxfiles::write_records(77, b.pieces, b.counts), vxfiles::ios_not_connected);
  ASSERT_EQ(vxfiles::open(61, "t.txt", opts('n')), 0);
  EXPECT_EQ(vxfiles::write_records(61, b.pieces, b.counts), vxfiles::ios_wrong_form);
  make_file("r.bin", "");
  ASSERT_EQ(vxfiles::open(62, "r.bin", opts('o', 's', 'u', 0, true)), 0);
  EXPECT_EQ(vxfiles::write_records(62, b.pieces, b.counts), vxfiles::ios_read_only);
}

// A staged output whose unit cannot write out what it holds before the
// rename: what the file holds is not known, so its records no longer count
// as sound.
TEST_F(Layer, AStagedOutputNotWrittenOutIsNoLongerSound) {
  vxfiles::stage("s.bin");
  ASSERT_EQ(vxfiles::open(60, "s.bin", opts('n', 's', 'u')), 0);
  ASSERT_EQ(vxfiles::write_record(60, "abc"), 0);
  EXPECT_TRUE(vxfiles::records_sound(60));
  bool replaced = true;
  vxfault::arm(1);
  EXPECT_EQ(vxfiles::commit_staged("s.bin", replaced), vxfiles::ios_io_error);
  EXPECT_EQ(vxfault::st.fired, 1);
  vxfault::disarm();
  EXPECT_FALSE(replaced);
  EXPECT_FALSE(vxfiles::records_sound(60));
  EXPECT_TRUE(vxfiles::staged("s.bin"));
  ASSERT_EQ(vxfiles::close(60, false), 0);
  EXPECT_EQ(vxfiles::discard_staged("s.bin"), 0);
  EXPECT_FALSE(exists("s.bin"));
}

// An output that replaced an earlier file frees that file's inode, which the
// file system gives to the next file made: a file made after it (here by
// someone else) is not the output under another name, and the run may
// write it.  A hard link of the earlier file keeps it, and stays refused.
TEST_F(Layer, AReplacedFilesInodeGivenToAnotherFileIsNotTheRunsFile) {
  const auto inode = [](const char* name) {
    struct stat sb;
    return ::stat(name, &sb) == 0 ? sb.st_ino : 0;
  };
  make_file("x.bin", "an earlier output");
  const auto freed = inode("x.bin");
  vxfiles::stage("x.bin");
  ASSERT_EQ(vxfiles::open(60, "x.bin", opts('n', 's', 'u')), 0);
  ASSERT_EQ(vxfiles::write_record(60, "new"), 0);
  ASSERT_EQ(vxfiles::close(60, false), 0);
  bool replaced = false;
  ASSERT_EQ(vxfiles::commit_staged("x.bin", replaced), 0);
  ASSERT_TRUE(replaced);
  ASSERT_NE(inode("x.bin"), freed);
  std::string reused;
  for (int k = 0; k < 200 && reused.empty(); ++k) {
    const std::string name = "other" + std::to_string(k) + ".bin";
    make_file(name, "");
    if (inode(name.c_str()) == freed) reused = name;
  }
  if (reused.empty()) GTEST_SKIP() << "the file system gave the freed inode to none of 200 new files";
  std::string what;
  EXPECT_EQ(vxfiles::check_new(reused, what), 0) << what;

  make_file("y.bin", "an earlier output");
  std::filesystem::create_hard_link("y.bin", "y-link.bin");
  vxfiles::stage("y.bin");
  ASSERT_EQ(vxfiles::open(61, "y.bin", opts('n', 's', 'u')), 0);
  ASSERT_EQ(vxfiles::close(61, false), 0);
  ASSERT_EQ(vxfiles::commit_staged("y.bin", replaced), 0);
  EXPECT_EQ(vxfiles::check_new("y-link.bin", what), vxfiles::ios_guarded);
  EXPECT_EQ(what, "the new file 'y.bin'");
}

// A new file that a failed run keeps: kept, under the output's one name for
// an incomplete file, only when it holds more than its heading; a second
// failure replaces what the first kept; a name for it that reaches a file of
// the run's own leaves it under its temporary name.
TEST_F(Layer, AKeptOutputIsKeptUnderOneNameOnlyWithData) {
  // Writes the output NAME (its heading, then DATA when not empty) and ends
  // the run with it kept; the name it was kept under.
  const auto fail_with = [](const std::string& name, const std::string& data) {
    vxfiles::stage(name);
    EXPECT_EQ(vxfiles::open(60, name, opts('n', 's', 'u')), 0);
    EXPECT_EQ(vxfiles::write_record(60, "head"), 0);
    vxfiles::mark_bare(name);
    if (!data.empty()) {
      EXPECT_EQ(vxfiles::write_record(60, data), 0);
    }
    EXPECT_EQ(vxfiles::holds_data(name), !data.empty());
    EXPECT_EQ(vxfiles::close(60, false), 0);
    const std::string temp = vxfiles::staged_file(name);
    vxfiles::keep_staged(name);
    std::string kept = "?";
    EXPECT_EQ(vxfiles::discard_staged(name, &kept), 0);
    EXPECT_FALSE(std::filesystem::exists(temp) && kept != temp);
    EXPECT_FALSE(vxfiles::staged(name));
    return kept;
  };
  const auto entries = [] {
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(".")) names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  make_file("o.har", "an earlier output");
  EXPECT_EQ(fail_with("o.har", "first"), "o.har.incomplete");
  EXPECT_EQ(fail_with("o.har", "second"), "o.har.incomplete");
  EXPECT_EQ(entries(), (std::vector<std::string>{"o.har", "o.har.incomplete"}));
  EXPECT_NE(vxtest::read_file("o.har.incomplete").find("second"), std::string::npos);
  EXPECT_EQ(vxtest::read_file("o.har"), "an earlier output");
  EXPECT_EQ(vxfiles::st.retained, (std::vector<std::string>{"o.har.incomplete", "o.har.incomplete"}));

  EXPECT_EQ(fail_with("h.har", ""), "");
  EXPECT_EQ(entries(), (std::vector<std::string>{"o.har", "o.har.incomplete"}));

  make_file("g.har.incomplete", "the run's own");
  vxfiles::guard("g.har.incomplete", "the Command file");
  const std::string kept = fail_with("g.har", "data");
  EXPECT_EQ(kept.rfind("g.har.", 0), 0u) << kept;
  EXPECT_EQ(kept.substr(kept.size() - 4), ".tmp") << kept;
  EXPECT_EQ(vxtest::read_file("g.har.incomplete"), "the run's own");
}

TEST_F(Layer, AFullDeviceGivesItsErrorNumber) {
  // Past the stream the failure comes from the write itself; through the
  // stream, from the close that writes the stream's buffer out.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const batch b({"r1", std::string(5000, 'v')}, {});
  for (const int64_t from : past_the_stream_from) {
    SCOPED_TRACE("past the stream from " + std::to_string(from));
    vxfiles::st.direct_write_from = from;
    ASSERT_EQ(vxfiles::open(60, "/dev/full", opts('o', 's', 'u')), 0);
    const int32_t wrote = vxfiles::write_records(60, b.pieces, b.counts);
    const int32_t closed = vxfiles::close(60, false);
    EXPECT_EQ(from == 0 ? wrote : closed, ENOSPC);
    if (vxfiles::connected(60)) vxfiles::disconnect(60);
  }
}

}  // namespace

namespace {

// With mappings on, binary files opened for reading only are read through
// a mapping; every other file through its stream.
TEST_F(Layer, OnlyBinaryInputFilesAreMapped) {
  make_file("data.bin", std::string("\x03\0\0\0abc\x03\0\0\0", 11));
  make_file("empty.bin", "");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  // A writer on the pipe, so that opening it for reading does not wait.
  const int writer = ::open("pipe", O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  struct row {
    const char* name;
    vxfiles::open_options how;
    bool map_inputs;
    bool mapped;
  };
  const row rows[] = {
      {"data.bin", opts('o', 's', 'u', 0, true), true, true},
      {"data.bin", opts('o', 's', 'u', 0, false), true, false},  // open for update
      {"data.bin", opts('o', 's', 'f', 0, true), true, false},   // formatted
      {"data.bin", opts('o', 't', 'u', 0, true), true, false},   // a stream of bytes
      {"data.bin", opts('o', 'd', 'u', 11, true), true, false},  // direct access
      {"data.bin", opts('o', 's', 'u', 0, true), false, false},  // mappings switched off
      {"empty.bin", opts('o', 's', 'u', 0, true), true, false},
      {"pipe", opts('o', 's', 'u', 0, true), true, false},
  };
  for (const row& r : rows) {
    vxfiles::st.map_inputs = r.map_inputs;
    ASSERT_EQ(vxfiles::open(60, r.name, r.how), 0) << r.name;
    EXPECT_EQ(vxfiles::mapped(60), r.mapped) << r.name << " " << r.how.access << r.how.form << r.how.read_only;
    ASSERT_EQ(vxfiles::close(60, false), 0);
  }
  ::close(writer);
}

// The records of one file read through its mapping and through its stream:
// the same bytes, statuses and positions, whatever the mix of whole, head,
// split and skipped reads, backspaces and rewinds.
TEST_F(Layer, AMappedFileReadsAsItsStream) {
  vxfiles::st.map_inputs = true;
  const std::string big(100000, 'v');
  ASSERT_EQ(vxfiles::open(61, "recs.bin", opts('n', 's', 'u')), 0);
  for (const std::string& r : {std::string("first"), std::string(), big, std::string("HEADtail"), std::string("z")})
    ASSERT_EQ(vxfiles::write_record(61, r), 0);
  ASSERT_EQ(vxfiles::close(61, false), 0);

  auto walk = [](bool read_only) {
    std::vector<std::string> seen;
    EXPECT_EQ(vxfiles::open(62, "recs.bin", opts('o', 's', 'u', 0, read_only)), 0);
    EXPECT_EQ(vxfiles::mapped(62), read_only);
    std::string b;
    std::vector<char> place(200000);
    bool direct = false;
    auto note = [&](int32_t status) {
      seen.push_back(std::to_string(status) + ":" + std::to_string(b.size()) + ":" + b.substr(0, 8) + "@" +
                     std::to_string(vxfiles::position(62)));
    };
    note(vxfiles::read_record(62, b));
    note(vxfiles::read_record_head(62, 2, b));
    note(vxfiles::read_record_split(
        62, 4, b, [&](std::size_t) { return place.data(); }, direct));
    seen.push_back(std::string(direct ? "direct " : "copied ") + std::string(place.data(), 3));
    note(vxfiles::backspace(62));
    note(vxfiles::read_record_split(
        62, 4, b, [](std::size_t) -> char* { return nullptr; }, direct));
    note(vxfiles::skip_record(62));
    note(vxfiles::read_record(62, b));
    note(vxfiles::read_record(62, b));  // the end
    note(vxfiles::backspace(62));
    note(vxfiles::read_record(62, b));
    note(vxfiles::rewind(62));
    note(vxfiles::read_record_head(62, 3, b));
    EXPECT_EQ(vxfiles::close(62, false), 0);
    return seen;
  };
  const std::vector<std::string> mapped = walk(true), streamed = walk(false);
  EXPECT_EQ(mapped, streamed);
  EXPECT_EQ(mapped.at(8), "-1:0:@100054");  // the end of the file
}

// A file shortened by another descriptor while it is read: the read fails as
// a read of a short file would, never with a signal, and the position stays.
TEST_F(Layer, AMappedFileShortenedUnderTheReaderGivesAReadError) {
  vxfiles::st.map_inputs = true;
  const std::string big(200000, 'v');
  ASSERT_EQ(vxfiles::open(63, "shrink.bin", opts('n', 's', 'u')), 0);
  for (int k = 0; k < 3; ++k) ASSERT_EQ(vxfiles::write_record(63, big), 0);
  ASSERT_EQ(vxfiles::close(63, false), 0);
  ASSERT_EQ(vxfiles::open(63, "shrink.bin", opts('o', 's', 'u', 0, true)), 0);
  ASSERT_TRUE(vxfiles::mapped(63));
  std::string b;
  ASSERT_EQ(vxfiles::read_record(63, b), 0);
  const int64_t at = vxfiles::position(63);
  std::filesystem::resize_file("shrink.bin", static_cast<std::uintmax_t>(at + 100));
  EXPECT_EQ(vxfiles::read_record(63, b), vxfiles::ios_past_eof);
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(vxfiles::position(63), at);
  // The straight read of a split record fails the same way.
  std::vector<char> place(big.size());
  bool direct = false;
  EXPECT_EQ(vxfiles::read_record_split(
                63, 4, b, [&](std::size_t) { return place.data(); }, direct),
            vxfiles::ios_past_eof);
  EXPECT_EQ(vxfiles::position(63), at);
  // Records before the cut are still there.
  ASSERT_EQ(vxfiles::rewind(63), 0);
  EXPECT_EQ(vxfiles::read_record(63, b), 0);
  EXPECT_EQ(b.size(), big.size());
  ASSERT_EQ(vxfiles::close(63, false), 0);
}

}  // namespace
