// Reading the help-id block of the local manual file.
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "manual_refs/vxmanref.h"
#include "run_frame/fixed_text.h"
#include "run_frame/number_text.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

namespace fs = std::filesystem;

// Calls the two readers directly, without a manual reference, and resets the module around each
// test so that each starts with an empty local table. A product directory is made only for tests
// that ask for one.
class LocalManual : public vxtest::fresh {
 protected:
  void SetUp() override {
    vxtest::fresh::SetUp();
    vxmanref::reset();
  }
  void TearDown() override {
    vxmanref::reset();
    if (!dir_.empty()) fs::remove_all(dir_);
    vxtest::fresh::TearDown();
  }
  // A fresh product directory, known as VXDIR.
  fs::path product_dir() {
    // A second call in one test keeps the same directory and only sets the two state fields again.
    if (dir_.empty()) {
      char name[] = "/tmp/vxmanXXXXXX";
      dir_ = mkdtemp(name);
    }
    vxbas1::st.envvaluevxdirknown = 1;
    vxbas1::st.envvaluevxdirasstring = dir_.string();
    return dir_;
  }
  static int32_t free_units() {
    int32_t n = 0;
    // Adds 1 for each pool entry marked 0, which means free. Comparing the number before and after
    // a call shows whether the reader gave its unit back.
    for (int32_t i = 1; i <= vxbas1::npool; ++i) n += vxbas1::st.unitalloc(i) == 0;
    return n;
  }
  fs::path dir_;
};

// Lines given one at a time, then the end of the file (or a read error).
class given_lines final : public vxmanref::line_source {
 public:
  // The reader takes any nonzero status as the end of its input, so -1 for the end of the file and
  // another value for a read error lead to the same result.
  explicit given_lines(std::vector<std::string> l, int32_t end_status = -1)
      : lines_(l.begin(), l.end()), end_(end_status) {}
  int32_t read_line(std::string& line) override {
    // At the end the line is left untouched and not counted, so the counter holds only lines that
    // were delivered.
    if (lines_.empty()) return end_;
    line = lines_.front();
    lines_.pop_front();
    ++read;
    return 0;
  }
  int32_t read = 0;

 private:
  std::deque<std::string> lines_;
  int32_t end_;
};

// An entry line in its columns: id 1-20, section 21-32, title from 33.
std::string manual_entry(std::string_view id, std::string_view sec, std::string_view title) {
  return vx::padded(id, 20) + vx::padded(sec, 12) + std::string(title);
}

// Count in columns 1 to 4, date in 7 to 14, widths in 17 to 18, 21 to 22 and 25 to 26. The widths
// are stored but do not steer the reading: entries are always cut at 20, 12 and 70.
const std::string header3 = "   3  20140101  20  12  70";

std::vector<std::string> block(std::string header, std::vector<std::string> entries, std::string close = "EndHelpIDs") {
  std::vector<std::string> l = {"<html>", "<!-- BeginHelpIDs -->", std::move(header)};
  l.insert(l.end(), entries.begin(), entries.end());
  l.push_back(std::move(close));
  l.push_back("</html>");
  return l;
}

const std::vector<std::string> three = {manual_entry("vxk2.3.1", "10.2", "SET"),
                                        manual_entry("vxk3.7.5", "27.5", "Newton"),
                                        manual_entry("newcmf", "21.9.1", "The newcmf= option")};

// Starts found at -1 to show that the reader sets it to 0 or 1. No file of this name is opened;
// the name is only text for the warning.
int32_t read(given_lines& lines, vx::ftext& e) {
  int32_t found = -1;
  vxmanref::vxreadhtmblock(lines, "/p/vxmanual.htm", found, e);
  return found;
}

TEST_F(LocalManual, ACompleteBlockFillsTheLocalTable) {
  given_lines lines(block(header3, three));
  vx::ftext e(70);
  EXPECT_EQ(read(lines, e), 1);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(out(), "");
  EXPECT_EQ(lines.read, 7);  // nothing after the closing marker line is read
  EXPECT_EQ(vxmanref::st.htm_nmanref, 3);
  EXPECT_EQ(vxmanref::st.htm_manref_creation_date, 20140101);
  EXPECT_EQ(vxmanref::st.htm_manref_id_fwidth, 20);
  EXPECT_EQ(vxmanref::st.htm_manref_sectionno_fwidth, 12);
  EXPECT_EQ(vxmanref::st.htm_manref_text_fwidth, 70);
  EXPECT_EQ(vxmanref::st.htm_manref_id(2).view(), vx::padded("vxk3.7.5", 20));
  EXPECT_EQ(vxmanref::st.htm_manref_sectionno(3).view(), vx::padded("21.9.1", 12));
  EXPECT_EQ(vxmanref::st.htm_manref_text(3).view(), vx::padded("The newcmf= option", 70));
  // The row after the count stays unset, so the closing marker was not stored as an entry.
  EXPECT_EQ(vxmanref::st.htm_manref_id(4)[0], '\0');
}

struct header_case {
  const char* header;
  int32_t count, date, w1, w2, w3;
};

// Every count here is zero or negative, so the entry loop does not run and the closing marker may
// follow the header at once. In the third case columns 1 to 4 hold "0  0", which reads as 0, and
// the widths are taken from "2 ", " 1" and "7 " while the dots between them are skipped.
TEST_F(LocalManual, HeaderFieldsInFixedColumns) {
  const header_case cases[] = {
      {"   0  20140101  20  12  70", 0, 20140101, 20, 12, 70},
      {"  -5  20140101", -5, 20140101, 0, 0, 0},  // a 14-character header: widths 0
      // Skipped columns hold anything; blanks and a sign inside a field.
      {"0  0xx20140101..2 .. 1..7 and more", 0, 20140101, 2, 1, 7},
      {" + 0  20140101  +2", 0, 20140101, 2, 0, 0},
  };
  for (const header_case& c : cases) {
    vxmanref::reset();
    given_lines lines({"BeginHelpIDs", c.header, "EndHelpIDs"});
    vx::ftext e(70);
    EXPECT_EQ(read(lines, e), 1) << c.header;
    EXPECT_EQ(vxmanref::st.htm_nmanref, c.count) << c.header;
    EXPECT_EQ(vxmanref::st.htm_manref_creation_date, c.date) << c.header;
    EXPECT_EQ(vxmanref::st.htm_manref_id_fwidth, c.w1) << c.header;
    EXPECT_EQ(vxmanref::st.htm_manref_sectionno_fwidth, c.w2) << c.header;
    EXPECT_EQ(vxmanref::st.htm_manref_text_fwidth, c.w3) << c.header;
  }
}

TEST_F(LocalManual, BlanksInsideTheCountAreIgnored) {
  // The count field is columns 1 to 4: "1 3" there reads as 13.
  std::vector<std::string> entries;
  // Thirteen entries are needed for the block to pass. Had the field been read as 1 or 3, an entry
  // would stand where the closing marker is expected and the block would be refused.
  for (int i = 0; i < 13; ++i) entries.push_back(manual_entry("id" + vx::itoa(i), "1." + vx::itoa(i + 1), "T"));
  given_lines lines(block("1 3   20140101", entries));
  vx::ftext e(70);
  EXPECT_EQ(read(lines, e), 1);
  EXPECT_EQ(vxmanref::st.htm_nmanref, 13);
}

TEST_F(LocalManual, EntryColumnsAreTakenAsTheyStand) {
  // The title starts in column 33 and only 70 characters are kept, so the last ten of the 80 and
  // the word behind them are dropped.
  const std::string long_title(80, 't');
  given_lines lines(block("   2  20140101", {manual_entry(" vxk2.3.1", "10.1", long_title + "IGNORED"),
                                             manual_entry("a", "1", std::string(1, '\x96'))}));
  vx::ftext e(70);
  EXPECT_EQ(read(lines, e), 1);
  EXPECT_EQ(vxmanref::st.htm_manref_id(1).view(), vx::padded(" vxk2.3.1", 20));  // the leading blank stays
  EXPECT_EQ(vxmanref::st.htm_manref_text(1).view(), std::string(70, 't'));       // columns 33 to 102
  EXPECT_EQ(vxmanref::st.htm_manref_text(2).view(), vx::padded("\x96", 70));     // byte for byte
}

TEST_F(LocalManual, TheLargestCountIsRead) {
  std::vector<std::string> entries;
  // 2000 is the largest count the reader accepts; the damage cases below try 2001. Each line needs
  // text beyond column 32, which the one-letter title supplies.
  for (int i = 1; i <= 2000; ++i) entries.push_back(manual_entry("id" + vx::itoa(i), "1." + vx::itoa(i), "T"));
  given_lines lines(block("2000  20140101", entries));
  vx::ftext e(70);
  EXPECT_EQ(read(lines, e), 1);
  EXPECT_EQ(vxmanref::st.htm_manref_id(2000).view(), vx::padded("id2000", 20));
}

// Lines that must be refused, with the status given once they run out. Most cases keep the
// default, the end of the file.
struct damage_case {
  const char* what;
  std::vector<std::string> lines;
  int32_t end_status = -1;
};

// The cases fail at different steps of the reader: finding the opening marker, the header line and
// its fields, the entry lines, and the closing marker. The one with the marker beyond column 200
// puts 189 blanks before its 12 characters, so the last one falls in column 201 and is cut off.
// The entry with only "27.5" after its id ends in column 24, short of the title.
TEST_F(LocalManual, DamagedBlocksGiveTheWarningAndNothingFound) {
  const damage_case cases[] = {
      {"no block at all", {"<html>", "</html>"}},
      {"opening marker in lower case", {"beginhelpids", header3, three[0], three[1], three[2], "EndHelpIDs"}},
      {"opening marker beyond column 200",
       {std::string(189, ' ') + "BeginHelpIDs", header3, three[0], three[1], three[2], "EndHelpIDs"}},
      {"a line that cannot be read", {"<html>"}, 5},
      {"no header line", {"BeginHelpIDs"}},
      {"a letter in the count", block("  3a  20140101", three)},
      {"two signs in the count", block(" -+3  20140101", three)},
      {"count above 2000", block("2001  20140101", three)},
      {"the file ends before the last entry line", {"BeginHelpIDs", header3, three[0], three[1]}},
      {"an entry line with nothing beyond column 32",
       block(header3, {three[0], vx::padded("vxk3.7.5", 20) + "27.5", three[2]})},
      {"a fourth entry line where the closing marker belongs",
       block(header3, {three[0], three[1], three[2], three[0]})},
      {"closing marker missing", {"BeginHelpIDs", header3, three[0], three[1], three[2]}},
      {"a date of seven digits", block("   3   2014010", three)},
      {"a date whose month is 13", block("   3  20141301", three)},
  };
  for (const damage_case& c : cases) {
    vxmanref::reset();
    term.clear();
    given_lines lines(c.lines, c.end_status);
    vx::ftext e(70);
    EXPECT_EQ(read(lines, e), 0) << c.what;
    // The error text stays blank because a damaged manual is not an error of the run; the user is
    // told by the warning alone.
    EXPECT_EQ(trimmed(e), "") << c.what;
    EXPECT_EQ(out(),
              "  \n"
              "  %%WARNING. Corrupt VXMANUAL.HTM file. An error occurred reading\n"
              "     /p/vxmanual.htm.\n"
              "   To fix this please re-install the manual using the vxmanual.exe install\n"
              "   program. You can download the VORANEX manual from\n"
              "     https://example.org/vxmanual-archive.htm.\n"
              "  \n")
        << c.what;
  }
}

TEST_F(LocalManual, AMarkerInColumns189To200IsSeen) {
  // 188 blanks and 12 characters make exactly 200 columns, the last width at which the whole
  // marker is seen.
  given_lines lines({std::string(188, ' ') + "BeginHelpIDs", "   0  20140101", std::string(188, ' ') + "EndHelpIDs"});
  vx::ftext e(70);
  EXPECT_EQ(read(lines, e), 1);
}

// A file in the product directory, its lines ended by CR LF.
void write_manual(const fs::path& p, const std::vector<std::string>& lines) {
  // Binary mode writes CR LF exactly as given. If the reading kept the CR, it would end up as the
  // last character of the titles.
  std::ofstream f(p, std::ios::binary);
  for (const std::string& l : lines) f << l << "\r\n";
}

TEST_F(LocalManual, TheFileInTheProductDirectoryIsRead) {
  const fs::path dir = product_dir();
  write_manual(dir / "vxmanual.htm", block(header3, three));
  // Taken before the call because the reader obtains a unit of its own, which must be free again
  // afterwards.
  const int32_t before = free_units();
  int32_t found = 0;
  vx::ftext e(70);
  vxmanref::vxreadhtmmanrefs(found, e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(out(), "");
  const std::string name = (dir / "vxmanual.htm").string();
  EXPECT_EQ(trimmed(vxmanref::st.fullnamevxhtmmanfile), name);
  EXPECT_EQ(vxmanref::st.lenfullnamevxhtm, static_cast<int32_t>(name.size()));
  EXPECT_EQ(vxmanref::st.htm_manref_text(3).view(), vx::padded("The newcmf= option", 70));  // no CR kept
  EXPECT_EQ(free_units(), before);
}

TEST_F(LocalManual, ADamagedFileIsNamedInTheWarning) {
  const fs::path dir = product_dir();
  write_manual(dir / "vxmanual.htm", {"<html>", "no block here"});
  const int32_t before = free_units();
  // Starts at 1 so that the 0 expected below must come from the reader.
  int32_t found = 1;
  vx::ftext e(70);
  vxmanref::vxreadhtmmanrefs(found, e);
  EXPECT_EQ(found, 0);
  EXPECT_NE(out().find("     " + (dir / "vxmanual.htm").string() + ".\n"), std::string::npos) << out();
  // After the warning the reader still closes the file and releases the unit, so damage must not
  // cost a unit.
  EXPECT_EQ(free_units(), before);
}

// Each place leads to no usable file, and the reader must pass over it silently with found at 0.
// The reasons differ: the flag is off, the directory is blank, the file is absent, the name
// belongs to a directory, or the full name is too long to be stored.
TEST_F(LocalManual, NoFileIsNoMessage) {
  struct place {
    const char* what;
    int32_t known;
    std::string dir;
  };
  const fs::path dir = product_dir();
  fs::create_directory(dir / "sub");
  fs::create_directory(dir / "sub" / "vxmanual.htm");  // a directory is not the file
  const place places[] = {
      {"no product directory", 0, dir.string()},
      {"a blank product directory", 1, ""},
      {"no file there", 1, dir.string()},
      {"a directory of that name", 1, (dir / "sub").string()},
      {"a name too long to be kept whole", 1, dir.string() + "/" + std::string(250, 'd')},
  };
  const int32_t before = free_units();
  for (const place& p : places) {
    // Clears what the previous place left behind, such as the stored file name.
    vxmanref::reset();
    vxbas1::st.envvaluevxdirknown = p.known;
    vxbas1::st.envvaluevxdirasstring = p.dir;
    int32_t found = 1;
    vx::ftext e(70);
    vxmanref::vxreadhtmmanrefs(found, e);
    EXPECT_EQ(found, 0) << p.what;
    EXPECT_EQ(trimmed(e), "") << p.what;
    EXPECT_EQ(out(), "") << p.what;
    // The unit is obtained before the directory is looked at, so even the places where nothing is
    // opened have one to give back.
    EXPECT_EQ(free_units(), before) << p.what;
  }
}

}  // namespace
