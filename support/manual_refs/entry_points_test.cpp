// Loading the tables on the first reference, and the two entry points.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "manual_refs/manual_table.h"
#include "manual_refs/vxmanref.h"
#include "run_frame/fixed_text.h"
#include "run_frame/number_text.h"
#include "run_frame/stop.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

namespace fs = std::filesystem;

// Resets the module's state around each test, so the tables load anew at a test's first reference.
// The product directory exists only for tests that call manual_file.
class EntryPoints : public vxtest::fresh {
 protected:
  void SetUp() override {
    vxtest::fresh::SetUp();
    vxmanref::reset();
  }
  void TearDown() override {
    vxmanref::reset();
    // dir_ stays empty unless manual_file ran, and then there is nothing to remove.
    if (!dir_.empty()) fs::remove_all(dir_);
    vxtest::fresh::TearDown();
  }
  // Writes vxmanual.htm into a fresh product directory known as VXDIR.
  fs::path manual_file(const std::vector<std::string>& lines) {
    // mkdtemp replaces the six X's in place, so the name has to be a writable array and not a
    // literal.
    char name[] = "/tmp/vxmanXXXXXX";
    dir_ = mkdtemp(name);
    // Both fields are needed: the reader looks for the file only when the flag is nonzero and the
    // directory text is not blank.
    vxbas1::st.envvaluevxdirknown = 1;
    vxbas1::st.envvaluevxdirasstring = dir_.string();
    std::ofstream f(dir_ / "vxmanual.htm");
    for (const std::string& l : lines) f << l << "\n";
    return dir_ / "vxmanual.htm";
  }
  fs::path dir_;
};

// The lines that follow a reference when no local manual was found. The date in them is that of
// the built-in table.
const std::vector<std::string> no_copy_notes = {
    "   The reference given above is for the version of VXMANUAL.HTM dated",
    "   02 June 2013. A local copy of VXMANUAL.HTM was not found. Download",
    "   the appropriate version at:",
    "     https://example.org/vxmanual-archive.htm.",
};

// Puts a newline after every line, the last one too, to match the captured terminal text.
std::string lines_of(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& l : v) s += l + "\n";
  return s;
}

// --- Loading -----------------------------------------------------------------

TEST_F(EntryPoints, NothingIsLoadedBeforeTheFirstReference) {
  EXPECT_EQ(vxmanref::st.vxrefinitialised, 0);
  EXPECT_EQ(vxmanref::st.nmanref, 0);
  // A NUL in the first character marks a row that has not been filled; the load checks below rest
  // on the same mark.
  EXPECT_EQ(vxmanref::st.manref_id(1)[0], '\0');
  EXPECT_EQ(vxmanref::st.mr_cd_pstring[0], '\0');
  EXPECT_EQ(vxmanref::st.use_vxmanref, 1);
  EXPECT_EQ(vxmanref::st.vxmanref_writetopicid, 1);
}

TEST_F(EntryPoints, TheFirstReferenceLoadsTheTablesOnce) {
  int32_t count_calls = 0;
  // Only the count function is replaced, and it still calls the real one, so the built-in rows
  // load as usual while the number of loads is counted.
  vxmanref::st.source.count = [&](int32_t& n) {
    ++count_calls;
    getnhelpid(n);
  };
  vx::ftext e(70), l1(79), l2(79);
  int32_t n1 = 0, n2 = 0;
  vxmanref::manrefr2l("vxk2.3.1", " ", 79, 2, l1, n1, 3, l2, n2, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(vxmanref::st.vxrefinitialised, 1);
  EXPECT_EQ(vxmanref::st.nmanref, 1366);
  EXPECT_EQ(vxmanref::st.manref_creation_date, 20130602);
  // 20130602 becomes "02 June 2013", which has 12 characters. The view is cut to 12 because the
  // field may hold more than the text.
  EXPECT_EQ(vxmanref::st.mr_cd_pstring.view().substr(0, 12), "02 June 2013");
  EXPECT_EQ(vxmanref::st.len_mr_cd_pstring, 12);
  EXPECT_EQ(vxmanref::st.havehtmmanrefs, 0);
  // Row 1366 is the last one filled; row 1367 must still be unset, which shows that the fillers
  // stop at the count.
  EXPECT_EQ(vxmanref::st.manref_text(1366)[0] != '\0', true);
  EXPECT_EQ(vxmanref::st.manref_text(1367)[0], '\0');
  EXPECT_EQ(vxmanref::st.htm_manref_id(1)[0], '\0');
  // Two further references, one through each entry point and with another layout, must find the
  // tables in place and leave the counter at 1.
  vxmanref::manreftt("vxk3.7.5", " ", e);
  vxmanref::manrefr2l("vxk3.7.5", " ", 67, 11, l1, n1, 12, l2, n2, e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(count_calls, 1);
}

// One load with its expected outcome. The row numbers are separate from the count so that a case
// can announce more rows than a filler delivers.
struct load_case {
  const char* what;
  int32_t count, date;
  int32_t id_rows, sec_rows, title_rows;  // rows that each filler writes
  std::string error;                      // "" when the load passes
};

// A table source whose fillers write the given numbers of rows.
vxmanref::table_source source_of(const load_case& c, std::vector<std::string>& called) {
  // Makes a filler that logs its name before it writes. The name and row number are copied into
  // the inner lambda, which outlives this call; the log is held by reference, so the caller's
  // vector must live as long as the source is used.
  const auto filler = [&called](std::string name, int32_t rows) {
    return [&called, name, rows](vx::TextArr& col, int32_t) {
      called.push_back(name);
      // The rows hold "r1", "r2" and so on, so the id "r1" stands in row 1 whatever the count is.
      for (int32_t i = 1; i <= rows; ++i) col(i).set("r" + vx::itoa(i));
    };
  };
  return {[n = c.count](int32_t& v) { v = n; }, [d = c.date](int32_t& v) { v = d; }, filler("ids", c.id_rows),
          filler("secs", c.sec_rows), filler("titles", c.title_rows)};
}

// Runs the load against the edges of its checks: a count from 1 to 2000, a date from 20110101 to
// 21110101, both ends included, and a filled last row in each column. With a count of 1366 and
// 1365 section numbers, for example, row 1366 of that column is unset and the load stops there.
// Rows beyond the count do no harm, as the cases with counts 1 and 1000 show.
TEST_F(EntryPoints, LoadChecks) {
  const load_case cases[] = {
      {"count 1", 1, 20130602, 1366, 1366, 1366, ""},
      {"count 1000", 1000, 20130602, 1366, 1366, 1366, ""},
      {"count 2000 with rows to it", 2000, 20130602, 2000, 2000, 2000, ""},
      {"count 0", 0, 20130602, 1366, 1366, 1366, "E-Bad NManRef value: 0"},
      {"count 2001", 2001, 20130602, 1366, 1366, 1366, "E-Bad NManRef value: 2001"},
      {"negative count", -1, 20130602, 1366, 1366, 1366, "E-Negative integer not allowed here"},
      {"earliest date", 1366, 20110101, 1366, 1366, 1366, ""},
      {"latest date", 1366, 21110101, 1366, 1366, 1366, ""},
      {"date too early", 1366, 20110100, 1366, 1366, 1366, "E-Bad ManRef_Creation_Date value: 20110100"},
      {"date too late", 1366, 21110102, 1366, 1366, 1366, "E-Bad ManRef_Creation_Date value: 21110102"},
      {"count 2000 with 1366 rows", 2000, 20130602, 1366, 1366, 1366, "E-ManRef_ID(2000) is NULL"},
      {"count past the rows", 1367, 20130602, 1366, 1366, 1366, "E-ManRef_ID(1367) is NULL"},
      {"section numbers short", 1366, 20130602, 1366, 1365, 1366, "E-ManRef_SectionNo(1366) is NULL"},
      {"titles short", 1366, 20130602, 1366, 1366, 10, "E-ManRef_Text(1366) is NULL"},
  };
  for (const load_case& c : cases) {
    // A load that passed would otherwise leave the tables marked as loaded, and the next case
    // would never call its own source.
    vxmanref::reset();
    // This flag is kept in vxbas1 and not in the manual module's state, so it is cleared
    // separately to keep a failed case from marking the next one.
    vxbas1::st.vxinternalerroroccurred = 0;
    term.clear();
    std::vector<std::string> called;
    vxmanref::st.source = source_of(c, called);
    vx::ftext e(70);
    vxmanref::manreftt("r1", " ", e);
    EXPECT_EQ(trimmed(e), c.error) << c.what;
    if (c.error.empty()) {
      EXPECT_EQ(vxmanref::st.vxrefinitialised, 1) << c.what;
      EXPECT_EQ(vxmanref::st.nmanref, c.count) << c.what;
      continue;
    }
    EXPECT_EQ(vxmanref::st.vxrefinitialised, 0) << c.what;
    EXPECT_EQ(vx_exit_status(e), 4) << c.what;
    // Stops here when the trace is too short, since back() on an empty list below would be
    // undefined.
    ASSERT_GE(term.lines.size(), 3u) << c.what;
    // The trace runs from the inner routine outwards: the loader is named first and the entry
    // point that was called comes last.
    EXPECT_NE(out().find("   (ERROR RETURN FROM ROUTINE: VXIVXMANREFS)\n"), std::string::npos) << c.what;
    EXPECT_EQ(term.lines.back(), "   (ERROR RETURN FROM ROUTINE: MANREFTT)") << c.what;
    EXPECT_EQ(out().find("[See"), std::string::npos) << c.what;
  }
  // A check that fails stops the loading: later fillers are not called.
  std::vector<std::string> called;
  vxmanref::reset();
  // Index 11 is the case "count past the rows": 1367 announced, 1366 written. The ids are checked
  // before the next column is filled, so only that filler is logged. A case inserted above it
  // shifts this index.
  vxmanref::st.source = source_of(cases[11], called);
  vx::ftext e(70);
  vxmanref::manreftt("r1", " ", e);
  EXPECT_EQ(called, std::vector<std::string>{"ids"});
}

// --- The worked examples -----------------------------------------------------

struct example {
  // One layout: the width, the indents of the two lines, the topic id, and the expected lines
  // without their trailing blanks. The lengths include the indent, and a blank second line has
  // length 1.
  int32_t w, i1, i2;
  const char* id;
  std::string line1, line2;
  int32_t len1, len2;
};

TEST_F(EntryPoints, WorkedExamplesAtWidth79And67) {
  const example examples[] = {
      {79, 2, 3, "vxk2.3.1", "  [See Section 10.1 of the VORANEX Manual, \"SET\".][TopicID:vxk2.3.1]", "", 68, 1},
      {79, 2, 3, "vxk3.18", "  [See Chapter 35 of the VORANEX Manual, \"Summary of command file statements\".]",
       "  [TopicID:vxk3.18]", 79, 19},
      {79, 2, 3, "vxk3.7.5", "  [See Section 26.5 of the VORANEX Manual, \"Newton's method for levels",
       "   models\".][TopicID:vxk3.7.5]", 70, 30},
      {67, 11, 12, "vxk3.7.3", "           [See Section 26.3 of the VORANEX Manual, \"Splitting a si",
       "            mulation into several subintervals\".][TopicID:vxk3.7.3]", 67, 67},
      {67, 11, 12, "vxk3.12.5", "           [See Section 30.4 of the VORANEX Manual,",
       "            \"Ignoring/keeping zero coefficients\".]", 51, 50},
      {67, 11, 12, "vxk3.7.2.4", "           [See Section 26.2.6 of the VORANEX Manual, \"Command",
       "            file statements affecting extrapolation accuracy...\".]", 62, 66},
      // The option help's width for a topic that fits in one line at 79.
      {67, 11, 12, "vxk2.3.1", "           [See Section 10.1 of the VORANEX Manual, \"SET\".]",
       "           [TopicID:vxk2.3.1]", 59, 29},
  };
  for (const example& x : examples) {
    vx::ftext e(70), l1(79), l2(79);
    // Starting at -1 shows that the call sets both lengths, even when the second line is blank.
    int32_t n1 = -1, n2 = -1;
    vxmanref::manrefr2l(x.id, "[old text]", x.w, x.i1, l1, n1, x.i2, l2, n2, e);
    EXPECT_EQ(trimmed(e), "") << x.id;
    // Compares all 79 columns, so text left over behind the reference would be noticed.
    EXPECT_EQ(l1.view(), vx::padded(x.line1, 79)) << x.id;
    EXPECT_EQ(l2.view(), vx::padded(x.line2, 79)) << x.id;
    EXPECT_EQ(n1, x.len1) << x.id;
    EXPECT_EQ(n2, x.len2) << x.id;
  }
  EXPECT_EQ(out(), "");  // manrefr2l writes nothing, notes included
}

// --- manreftt ------------------------------------------------------------------

TEST_F(EntryPoints, ManrefttWritesTheReferenceAndTheNotes) {
  // The expected lines are those of the 79, 2, 3 layout above with one more blank in front.
  vx::ftext e(70);
  vxmanref::manreftt("vxk3.7.5", "[See section 7.5 of VXK-3.]", e);
  EXPECT_EQ(trimmed(e), "");
  std::vector<std::string> expect = {"   [See Section 26.5 of the VORANEX Manual, \"Newton's method for levels",
                                     "    models\".][TopicID:vxk3.7.5]"};
  // The notes come after the reference, never between its two lines.
  expect.insert(expect.end(), no_copy_notes.begin(), no_copy_notes.end());
  EXPECT_EQ(out(), lines_of(expect));

  // One line when it fits; the old text has no effect.
  term.clear();
  vxmanref::manreftt("vxk2.3.1", " ", e);
  expect = {"   [See Section 10.1 of the VORANEX Manual, \"SET\".][TopicID:vxk2.3.1]"};
  expect.insert(expect.end(), no_copy_notes.begin(), no_copy_notes.end());
  EXPECT_EQ(out(), lines_of(expect));
}

// The tables load without error and only the search fails, so the message comes back in the error
// text and the trace names each routine on the way out.
TEST_F(EntryPoints, AMissingTopicIdIsAnInternalErrorWithoutAReferenceLine) {
  vx::ftext e(70);
  vxmanref::manreftt("vxk9.9.9.9", " ", e);
  EXPECT_EQ(trimmed(e), "E-ManRef identifier not found:vxk9.9.9.9");
  EXPECT_EQ(vx_exit_status(e), 4);
  EXPECT_EQ(out().find("[See"), std::string::npos);
  const std::string trace =
      "   (ERROR RETURN FROM ROUTINE: VXFindManRefID)\n"
      "   (E-ManRef identifier not found:vxk9.9.9.9)\n"
      "   (ERROR RETURN FROM ROUTINE: VXWhichManRef)\n"
      "   (ERROR RETURN FROM ROUTINE: MANREFTT)\n";
  // Without this check a shorter output would make the subtraction below wrap around and substr
  // throw.
  ASSERT_GE(out().size(), trace.size());
  // Only the end of the output is compared, because the error report writes other lines before the
  // trace.
  EXPECT_EQ(out().substr(out().size() - trace.size()), trace);
  // The tables stay loaded.
  EXPECT_EQ(vxmanref::st.vxrefinitialised, 1);
}

// A width of 30 is refused. The caller still gets defined results: the length goes from -1 to 0
// and the first line is all blanks.
TEST_F(EntryPoints, Manrefr2lPassesOnARefusedWidth) {
  vx::ftext e(70), l1(79), l2(79);
  int32_t n1 = -1, n2 = -1;
  vxmanref::manrefr2l("vxk2.3.1", " ", 30, 11, l1, n1, 12, l2, n2, e);
  EXPECT_EQ(trimmed(e), "E-ReqMaxLL out of allowed range");
  EXPECT_EQ(term.lines.back(), "   (ERROR RETURN FROM ROUTINE: MANREFR2L)");
  EXPECT_EQ(n1, 0);
  EXPECT_EQ(l1.view(), std::string(79, ' '));
}

// --- With the local manual file ------------------------------------------------

std::string points_entry(std::string_view id, std::string_view sec, std::string_view title) {
  // The reader cuts entries at fixed columns, so the id must fill 20 and the section number 12.
  // The title needs no padding, since the reader pads the line itself.
  return vx::padded(id, 20) + vx::padded(sec, 12) + std::string(title);
}

TEST_F(EntryPoints, ALocalManualOfTheSameDateGivesItsRowAndNoNotes) {
  // The header carries the count and the date of the built-in table; the equal date is what lets
  // the local rows be used.
  std::vector<std::string> lines = {"<html><body>", "<pre>BeginHelpIDs", "1366  20130602  20  12  70"};
  for (int32_t i = 0; i < vxmanref_data::builtin_rows; ++i) {
    const auto& r = vxmanref_data::manual_rows[i];
    // Only this row differs from the built-in table, so section 27.5 in place of 26.5 shows which
    // table the reference came from.
    lines.push_back(r.id == "vxk3.7.5" ? points_entry(r.id, "27.5", "Newton's method for levels models, revised")
                                       : points_entry(r.id, r.sectionno, r.title));
  }
  // The closing marker has to come right after the 1366th entry, or the block counts as damaged.
  lines.push_back("EndHelpIDs</pre>");
  manual_file(lines);
  vx::ftext e(70);
  vxmanref::manreftt("vxk3.7.5", " ", e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(vxmanref::st.havehtmmanrefs, 1);
  EXPECT_EQ(out(),
            "   [See Section 27.5 of the VORANEX Manual, \"Newton's method for levels models,\n"
            "    revised\".][TopicID:vxk3.7.5]\n");
}

// The block is well formed, but its date is not the built-in one. The reference therefore keeps
// section 26.5, and the notes give both dates and the name of the local file.
TEST_F(EntryPoints, ALocalManualOfAnotherVersionGivesTheBuiltInRowAndItsNotes) {
  const fs::path file =
      manual_file({"BeginHelpIDs", "   1  20140101", points_entry("vxk3.7.5", "27.5", "Newton"), "EndHelpIDs"});
  vx::ftext e(70);
  vxmanref::manreftt("vxk3.7.5", " ", e);
  EXPECT_EQ(trimmed(e), "");
  // The text is 17 characters wide, enough for the longest month name, as in "30 September 2014";
  // this date has 15 and gets two blanks.
  EXPECT_EQ(vxmanref::st.htm_mr_cd_pstring.view(), "01 January 2014  ");
  EXPECT_EQ(out(),
            "   [See Section 26.5 of the VORANEX Manual, \"Newton's method for levels\n"
            "    models\".][TopicID:vxk3.7.5]\n"
            "   The reference given above is for the version of VXMANUAL.HTM dated\n"
            "   02 June 2013. The local file\n"
            "     " +
                file.string() +
                "\n"
                "   is dated 01 January 2014 and may be significantly different at the\n"
                "   given reference. Download the appropriate version at:\n"
                "     https://example.org/vxmanual-archive.htm.\n");
}

TEST_F(EntryPoints, ALocalManualWithABadDateIsTakenAsDamaged) {
  // The date field, columns 7 to 14, reads " 2014010", that is 2014010, which has fewer than eight
  // digits and is refused.
  manual_file({"BeginHelpIDs", "   1   2014010", points_entry("vxk3.7.5", "27.5", "Newton"), "EndHelpIDs"});
  vx::ftext e(70);
  vxmanref::manreftt("vxk3.7.5", " ", e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(vxmanref::st.havehtmmanrefs, 0);
  // Damage in the user's file gives a warning only. The run goes on with the built-in table as if
  // there were no local copy, so the usual note appears as well.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  const std::string o = out();
  EXPECT_NE(o.find("%%WARNING. Corrupt VXMANUAL.HTM file."), std::string::npos) << o;
  EXPECT_NE(o.find("[See Section 26.5 of the VORANEX Manual"), std::string::npos) << o;
  EXPECT_NE(o.find("A local copy of VXMANUAL.HTM was not found."), std::string::npos) << o;
}

}  // namespace
