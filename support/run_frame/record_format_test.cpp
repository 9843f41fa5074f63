/*
 * Exercises the record-format conversion from single marker bytes up to the run-control switches,
 * comparing files byte for byte with images built by hand. The fixture's put and get move raw
 * bytes to and from disk, own and cat build the images, and run calls vxtclf quietly and hands
 * back the trimmed message. Several tests also look at what is left behind: units still held,
 * targets that should not exist, temporary copies. Files have relative names and the copies are
 * looked for in tmp, so the tests depend on the working directory.
 */
#include "run_frame/record_format.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/open_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

namespace fs = std::filesystem;
using bytes = std::vector<int>;

class RecordFormat : public vxtest::with_temp_copies {
 protected:
  static void put(const std::string& name, const bytes& b) {
    // Opening for output truncates, so a table loop can reuse one file name without leftovers from
    // a longer earlier case.
    std::ofstream f(name, std::ios::binary);
    for (int c : b) f.put(static_cast<char>(c));
  }
  static void put(const std::string& name, const std::string& b) { std::ofstream(name, std::ios::binary) << b; }
  static bytes get(const std::string& name) {
    bytes b;
    // Taking each character as unsigned keeps bytes above 127 positive; through a signed char 253
    // would come back as -3 and not equal the expected number.
    for (unsigned char c : vxtest::read_file(name)) b.push_back(c);
    return b;
  }
  // The system's framing of one record.
  static bytes own(const std::string& payload) {
    const auto n = static_cast<uint32_t>(payload.size());
    // The shifts give the length least significant byte first: 100 becomes 100 0 0 0, and 300
    // would become 44 1 0 0.
    bytes b{int(n & 255), int((n >> 8) & 255), int((n >> 16) & 255), int(n >> 24)};
    for (unsigned char c : payload) b.push_back(c);
    b.insert(b.end(), b.begin(), b.begin() + 4);
    return b;
  }
  static bytes cat(std::initializer_list<bytes> parts) {
    bytes b;
    for (const auto& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
  }
  static bytes letters(const std::string& s) { return bytes(s.begin(), s.end()); }
  // Adds up the allocation entries of units 1 to npool. A test that expects 0 thereby finds a unit
  // that some path, above all an error path, did not give back.
  static int used_units() {
    int n = 0;
    for (int32_t i = 1; i <= vxbas1::npool; ++i) n += vxbas1::st.unitalloc(i);
    return n;
  }
  static int temp_files() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("tmp")) ++n;
    return n;
  }
  // vxtclf with its flags; the ERRMES text.
  std::string run(std::string_view mode, std::string_view from, std::string_view tmode, std::string_view to,
                  int32_t& done, int32_t& result) {
    vx::ftext e(70);
    vxtclf(mode, from, tmode, to, 1, done, result, e);
    return trimmed(e);
  }
};

// The ABCD record of the other format: one 4-byte record.
const bytes abcd_other{253, 16, 65, 66, 67, 68, 20};

// Each row writes one marker alone into a file and compares the bytes; a leading marker is then
// read back with get_rl. The rows sit at the size limits, where a wrong comparison would pick the
// wrong byte count.
TEST_F(RecordFormat, MarkersOfTheOtherFormat) {
  struct marker {
    const char* action;
    int32_t value;
    bytes expected;
    int32_t extra;
  };
  // For 16384 the marker is 4 x 16384 + 2 = 65538, hexadecimal 010002, hence the bytes 2 0 1. For
  // 4194304 it is 16777219, hexadecimal 01000003, hence 3 0 0 1 as a leading marker and the
  // reverse, 1 0 0 3, as a trailing one.
  const marker table[] = {
      {"s", 4, {16}, 0},                // V = 4
      {"e", 5, {20}, 0},                // trailing marker of a 4-byte record
      {"s", 100, {145, 1}, 1},          // 4 x 100 + 1 = 401
      {"e", 102, {1, 153}, 1},          // 4 x 102 + 1 = 409, most significant first
      {"s", 63, {252}, 0},              // the largest 1-byte value
      {"e", 64, {1, 1}, 1},             // the smallest 2-byte value
      {"s", 16384, {2, 0, 1}, 2},       // 3 bytes
      {"s", 4194304, {3, 0, 0, 1}, 3},  // 4 bytes
      {"e", 4194304, {1, 0, 0, 3}, 3},
  };
  for (const auto& m : table) {
    // Emptying the file first makes sure that the bytes compared later are those of this row's
    // marker alone.
    put("m.bin", bytes{});
    int32_t u = 0;
    vx::ftext e(70);
    vxunit("new", u, e);
    vxfiles::open_options opts;
    opts.access = 't';
    opts.form = 'u';
    ASSERT_EQ(vxfiles::open(u, "m.bin", opts), 0);
    // No marker has -5 extra bytes, so a call that left EXTRA untouched would fail the comparison
    // below.
    int32_t extra = -5;
    wr_lse(u, m.action, m.value, extra, e);
    EXPECT_EQ(trimmed(e), "") << m.value;
    EXPECT_EQ(extra, m.extra) << m.value;
    // The file is closed before get reads it by name. The unit number is kept for the reopening
    // below and is given back only by the "end" call.
    vxfiles::close(u, false);
    EXPECT_EQ(get("m.bin"), m.expected) << m.action << " " << m.value;

    // A leading marker reads back.
    if (std::string_view(m.action) == "s") {
      opts.read_only = true;
      ASSERT_EQ(vxfiles::open(u, "m.bin", opts), 0);
      int32_t len = 0, k = 0, eof = 1;
      get_rl(u, 0, len, k, eof, e);
      EXPECT_EQ(trimmed(e), "");
      EXPECT_EQ(len, m.value);
      EXPECT_EQ(k, m.extra);
      EXPECT_EQ(eof, 0);
      // The marker was the whole file, so the second read meets the end at once and must report it
      // through EOF and the length, not as an error.
      get_rl(u, 0, len, k, eof, e);
      EXPECT_EQ(eof, 1);
      EXPECT_EQ(len, -1);
      vxfiles::close(u, false);
    }
    vxunit("end", u, e);
  }

  int32_t u = 0, extra = 0;
  vx::ftext e(70);
  vxunit("new", u, e);
  wr_lse(u, "x", 1, extra, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected ACTION");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(RecordFormat, ConvertsBothWaysByteForByte) {
  const bytes r100_payload(100, 'x');
  // The 63-byte record is the case where the two markers differ in size: the leading one holds 63
  // in 1 byte, but the trailing one holds 63 + 1 = 64, the first value that needs 2.
  std::string p100(100, 'x'), p63(63, 'y');
  // A record of 100 bytes: leading 145 1, trailing 1 153; one of 63 bytes:
  // leading 252, trailing 1 1.
  const bytes other =
      cat({{253, 16}, letters("ABCD"), {20}, {145, 1}, letters(p100), {1, 153}, {252}, letters(p63), {1, 1}});
  const bytes mine = cat({own("ABCD"), own(p100), own(p63)});
  put("other.bin", other);
  int32_t done = 0, result = 0;
  EXPECT_EQ(run("other", "other.bin", "own", "mine.bin", done, result), "");
  EXPECT_EQ(done, 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(get("mine.bin"), mine);

  // And back, over an existing file of the target's name.
  EXPECT_EQ(run("own", "mine.bin", "other", "other.bin", done, result), "");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(get("other.bin"), other);

  // The example of one 4-byte header record.
  put("abcd.bin", abcd_other);
  EXPECT_EQ(run("other", "abcd.bin", "own", "abcd.own", done, result), "");
  // The marker bytes 16 (4 x 4) and 20 (4 x (4 + 1)) both turn into the plain count 4 0 0 0, and
  // the opening 253 is dropped.
  EXPECT_EQ(get("abcd.own"), (bytes{4, 0, 0, 0, 65, 66, 67, 68, 4, 0, 0, 0}));
  EXPECT_EQ(used_units(), 0);
}

TEST_F(RecordFormat, TheCheckLooksAtTheFirstRecordOnly) {
  struct check {
    const char* what;
    bytes file;
    int32_t result;
  };
  // The 5-byte record is framed correctly (4 x 5 = 20, 4 x 6 = 24) and still gives 0, because only
  // a first record of 4 bytes counts. In the last row 145 1 announces 100 bytes and a single byte
  // follows, which the check must not notice.
  const check table[] = {
      {"one 4-byte record", abcd_other, 1},
      {"first record of 5 bytes", cat({{253, 20}, letters("ABCDE"), {24}}), 0},
      {"only the byte 253", {253}, 1},
      {"empty file", {}, 0},
      {"this program's format", own("ABCD"), 0},
      {"a damaged rest is not looked at", cat({abcd_other, {145, 1, 9}}), 1},
  };
  for (const auto& c : table) {
    put("c.bin", c.file);
    // Starting from 7 shows that RESULT is set in every row, also where 0 is expected.
    int32_t done = 0, result = 7;
    EXPECT_EQ(run("otherchk", "c.bin", " ", " ", done, result), "") << c.what;
    EXPECT_EQ(done, 1) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
  }
  // The check for this program's format.
  put("c.bin", own("ABCD"));
  int32_t done = 0, result = 0;
  EXPECT_EQ(run("ownchk", "c.bin", " ", " ", done, result), "");
  EXPECT_EQ(result, 1);
  // A file that cannot be opened is no error.
  EXPECT_EQ(run("otherchk", "missing.bin", " ", " ", done, result), "");
  EXPECT_EQ(done, 1);
  // RESULT was 1 after the check before, so the 0 must have been set although no file was opened.
  EXPECT_EQ(result, 0);
  // Only the byte 253 converts to an empty file.
  put("c.bin", bytes{253});
  EXPECT_EQ(run("other", "c.bin", "own", "empty.bin", done, result), "");
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(fs::exists("empty.bin"));
  // This program's format has no opening byte of its own, so a file without records has no bytes
  // at all.
  EXPECT_EQ(fs::file_size("empty.bin"), 0u);
  EXPECT_EQ(used_units(), 0);
}

TEST_F(RecordFormat, FramingThatDoesNotFitLeavesNoTarget) {
  struct bad {
    const char* what;
    bytes file;
    std::string error;
  };
  // 24 holds the value 6 where 4 + 1 = 5 is due; 21 holds the right 5, but its low bits announce 2
  // bytes. 3 255 255 255 is a 4-byte marker for 1073741760 bytes, with one byte behind it. After
  // 145 1 and its 100 bytes the trailing marker needs 2 bytes and finds 1; a lone 145 lacks its
  // second byte.
  const bad table[] = {
      {"trailing marker with the wrong value", cat({{253, 16}, letters("ABCD"), {24}}), ""},
      {"trailing marker with the wrong byte count", cat({{253, 16}, letters("ABCD"), {21}}), ""},
      {"first byte not 253", cat({{252, 16}, letters("ABCD"), {20}}), ""},
      // A length beyond the file is refused before any memory is asked for.
      {"record longer than the file", {253, 3, 255, 255, 255, 65}, "E--END OF FILE DURING READ"},
      {"file ends inside the trailing marker", cat({{253, 145, 1}, bytes(100, 7), {1}}), "E--END OF FILE DURING READ"},
      {"file ends inside the leading marker", cat({abcd_other, {145}}), "E--END OF FILE DURING READ"},
  };
  for (const auto& b : table) {
    put("bad.bin", b.file);
    int32_t done = 5, result = 5;
    EXPECT_EQ(run("other", "bad.bin", "own", "out.bin", done, result), b.error) << b.what;
    EXPECT_EQ(result, 0) << b.what;
    // Framing that does not fit is an ordinary end, with DONE 1 and no message; running out of
    // bytes is an error and leaves DONE at 0.
    EXPECT_EQ(done, b.error.empty() ? 1 : 0) << b.what;
    EXPECT_FALSE(fs::exists("out.bin")) << b.what;
    EXPECT_EQ(used_units(), 0) << b.what;
  }
  // In this program's format: a trailing count that differs, or a negative
  // length.
  put("bad.bin", cat({bytes{4, 0, 0, 0}, letters("ABCD"), bytes{5, 0, 0, 0}}));
  int32_t done = 0, result = 0;
  EXPECT_EQ(run("own", "bad.bin", "other", "out.bin", done, result), "");
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(fs::exists("out.bin"));
  // Read as a signed 4-byte number, four bytes of 255 are -1, which must be refused without an
  // error message.
  put("bad.bin", bytes{255, 255, 255, 255, 1, 2, 3});
  EXPECT_EQ(run("own", "bad.bin", "other", "out.bin", done, result), "");
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(fs::exists("out.bin"));

  // Not quiet, the reason is shown.
  put("bad.bin", cat({{252, 16}, letters("ABCD"), {20}}));
  vx::ftext e(70);
  // The helper run always asks for quiet, so vxtclf is called directly here to get the reason
  // printed.
  vxtclf("other", "bad.bin", " ", " ", 0, done, result, e);
  EXPECT_TRUE(printed("  File bad.bin is not in the other record format.")) << out();
}

TEST_F(RecordFormat, ModesAreChecked) {
  int32_t done = 0, result = 0;
  EXPECT_EQ(run("foreign", "x", " ", " ", done, result), "E-Unexpected RDFLTP");
  // No file "x" exists, and a missing file would give no message; the expected text therefore
  // shows that both modes are checked before anything is opened.
  EXPECT_EQ(run("other", "x", "theirs", "y", done, result), "E-Unexpected WRFLTP");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(RecordFormat, ConversionThroughTemporaryCopies) {
  put("abcd.bin", abcd_other);
  vx::ftext name(512), e(70);
  int32_t converted = 0;
  vxlahcvb("abcd.bin", 1, converted, name, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(converted, 1);
  const std::string copy(vx::rtrim(name));
  EXPECT_EQ(copy, dir + "/tmp/g1560001.tmg");
  EXPECT_EQ(get(copy), own("ABCD"));
  EXPECT_TRUE(printed("  [Converted file \"abcd.bin\", in the other record format, to file\n \"" + copy +
                      "\", in this program's record format.]\n"))
      << out();

  // A file in this program's format is not converted.
  put("mine.bin", own("ABCD"));
  vxlahcvb("mine.bin", 1, converted, name, e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(converted, 0);
  // Both outputs still held the values of the first conversion, so this shows that they are set
  // again when nothing is converted.
  EXPECT_EQ(trimmed(name), "mine.bin");
}

// The second record ends in 24, the value 6, where 5 is due. The check of the first record says
// "convert", each full conversion then fails, and the attempts run out: the printed counter stands
// at 31, one past the thirty allowed. The failure belongs to the file, so the internal-error flag
// stays 0.
TEST_F(RecordFormat, BadTrailingMarkersEndInCouldNotConvert) {
  // The first record passes the check, the second does not fit.
  put("bad.bin", cat({abcd_other, {16}, letters("ABCD"), {24}}));
  vx::ftext name(512), e(70);
  int32_t converted = 0;
  vxlahcvb("bad.bin", 1, converted, name, e);
  EXPECT_EQ(trimmed(e), "E-Could not do file conversion");
  EXPECT_EQ(converted, 0);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_TRUE(printed(" ThisTry=31\n")) << out();
  EXPECT_EQ(temp_files(), 0);
  EXPECT_EQ(used_units(), 0);
}

TEST_F(RecordFormat, TheRunControlColumnsSwitchTheChecks) {
  put("abcd.bin", abcd_other);
  vx::ftext name(512), e(70);
  int32_t converted = 0;

  // Column 12 off: the name is given back unread (even for no file).
  vxsclf(0, 0);
  vxcvbf("no such file", converted, name, e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(converted, 0);
  EXPECT_EQ(trimmed(name), "no such file");
  // "y": converted without the report line.
  vxsclf(1, 0);
  vxcvbf("abcd.bin", converted, name, e);
  EXPECT_EQ(converted, 1);
  EXPECT_FALSE(printed("Converted")) << out();
  EXPECT_EQ(trimmed(name), dir + "/tmp/g1560001.tmg");
  // The name to open must be as long as the file name.
  vx::ftext shortname(3);
  // The text holds 3 characters and "abcd.bin" needs 8; the call must refuse rather than hand back
  // a cut name.
  vxcvbf("abcd.bin", converted, shortname, e);
  EXPECT_EQ(trimmed(e), "E-CONVNM not long enough");

  // Column 10: the check of sequential binary files.
  vx::ftext e2(70);
  int32_t status = 0;
  vxstlf(0);
  vxlahtbf("abcd.bin", status, e2);
  EXPECT_EQ(status, 0);
  vxstlf(1);
  vxlahtbf("abcd.bin", status, e2);
  EXPECT_EQ(status, 22);
  // The call leaves STATUS alone when it finds nothing, so the 22 from before has to be cleared
  // here or the next comparison would see it.
  status = 0;
  put("mine.bin", own("ABCD"));
  vxlahtbf("mine.bin", status, e2);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(trimmed(e2), "");

  // Built with "LF90", this program's format is the foreign one.
  vxrun::col(27) = 'L';
  vxrun::col(28) = '9';
  // The same file gave 0 a moment ago; only the compiler code has changed, which turns the
  // direction round.
  vxlahtbf("mine.bin", status, e2);
  EXPECT_EQ(status, 21);
  // A compiler code that converts nothing.
  vxrun::col(27) = 'U';
  vxrun::col(28) = 'N';
  vxcvbf("abcd.bin", converted, name, e2);
  EXPECT_EQ(converted, 0);
  EXPECT_EQ(trimmed(e2), "");
  // With such a code the two routines differ: vxcvbf hands the file back unconverted without a
  // message, while vxlahtbf reports an error.
  vxlahtbf("abcd.bin", status, e2);
  EXPECT_EQ(trimmed(e2), "E-Unexpected CMPILE");
}

}  // namespace
