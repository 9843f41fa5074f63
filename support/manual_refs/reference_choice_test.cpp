// The choice between the built-in table and the local manual's table.
#include <string>
#include <vector>

#include "manual_refs/vxmanref.h"
#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/number_text.h"
#include "run_frame/stop.h"
#include "run_frame/strings.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

// Checks which row and which notes vxwhichmanref hands back as the shared state vxmanref::st
// changes. SetUp loads the built-in table with no local one, and a test that needs a local manual
// fills the htm_ fields through local_table before it calls choose. choose passes buffers with
// marks in them and returns trimmed copies, so the tests compare plain strings. Most expected
// values lean on built-in row 576, with topic id vxk3.7.5 and section 26.5, and on the built-in
// date 20130602.
struct local_row {
  std::string id, sec, title;
};

class Choice : public vxtest::fresh {
 protected:
  // The assertions stop a test whose starting state is wrong: with havehtmmanrefs already 1, the
  // branch for a missing local copy could not be reached.
  void SetUp() override {
    vxtest::fresh::SetUp();
    vxmanref::reset();
    vx::ftext e(70);
    vxmanref::vximanrefs(e);  // no product directory: the built-in table alone
    ASSERT_EQ(trimmed(e), "");
    ASSERT_EQ(vxmanref::st.havehtmmanrefs, 0);
  }
  void TearDown() override {
    // The tables outlive the fixture object, so a local table is dropped here before the next test
    // can see it.
    vxmanref::reset();
    vxtest::fresh::TearDown();
  }

  // Puts a local manual table in use, as reading a complete block does.
  static void local_table(int32_t date, const std::vector<local_row>& rows,
                          std::string_view name = "/vx/vxmanual.htm") {
    using namespace vxmanref;
    // Only this many rows are written. Rows of an earlier, longer table may remain beyond the
    // count, but the lookups stop at it.
    st.htm_nmanref = static_cast<int32_t>(rows.size());
    for (int32_t i = 1; i <= st.htm_nmanref; ++i) {
      st.htm_manref_id(i).set(vx::at1(rows, i).id);
      st.htm_manref_sectionno(i).set(vx::at1(rows, i).sec);
      st.htm_manref_text(i).set(vx::at1(rows, i).title);
    }
    st.htm_manref_creation_date = date;
    vx::ftext e(70);
    // The integer date decides whether the versions match and this text appears in the notes, so
    // both are made from one value. A date that vxmrcdps refuses ends the function at the
    // assertion, with havehtmmanrefs not yet set.
    vxmrcdps(date, st.htm_mr_cd_pstring, st.len_htm_mr_cd_pstring, e);
    ASSERT_EQ(trimmed(e), "");
    st.fullnamevxhtmmanfile = name;
    st.lenfullnamevxhtm = zpsll(st.fullnamevxhtmmanfile);
    // vxwhichmanref reads the htm_ fields only when this is not 0, so it is set once they are
    // complete.
    st.havehtmmanrefs = 1;
  }

  // The built-in rows, with changes.
  static std::vector<local_row> builtin_rows() {
    // The table counts from 1 and the vector from 0: built-in row 576 becomes rows[575].
    std::vector<local_row> rows;
    for (int32_t i = 1; i <= vxmanref::st.nmanref; ++i)
      rows.push_back({std::string(vxmanref::st.manref_id(i)), std::string(vxmanref::st.manref_sectionno(i)),
                      std::string(vxmanref::st.manref_text(i))});
    return rows;
  }

  struct choice {
    std::string sec, title;
    // Neither 0 nor 1, so a flag that the call leaves alone fails the comparison.
    int32_t hasnotes = -1;
    std::vector<std::string> notes;
    std::string e;
  };
  static choice choose(std::string_view id) {
    choice c;
    vx::ftext sec(12), title(70), e(70);
    vx::TextArr notes(10, 80);
    // The marks show that vxwhichmanref blanks the whole array itself: a line it did not touch
    // would come back full of them instead of empty.
    notes.fill('#');
    vxmanref::vxwhichmanref(id, sec, title, c.hasnotes, notes, e);
    c.sec = vx::rtrim(sec);
    c.title = vx::rtrim(title);
    for (int32_t i = 1; i <= 10; ++i) c.notes.emplace_back(vx::rtrim(notes(i)));
    c.e = vx::rtrim(e);
    return c;
  }
};

const std::string newton = "Newton's method for levels models";
const std::string archive_line = "    https://example.org/vxmanual-archive.htm.";

// The ten lines expected when the local copy differs. Six carry text and four stay blank; the
// built-in date is fixed, while the file name and the local date vary.
std::vector<std::string> other_version_notes(std::string_view file, std::string_view date) {
  return {"  The reference given above is for the version of VXMANUAL.HTM dated",
          "  02 June 2013. The local file",
          "    " + std::string(file),
          "  is dated " + std::string(date) + " and may be significantly different at the",
          "  given reference. Download the appropriate version at:",
          archive_line,
          "",
          "",
          "",
          ""};
}

TEST_F(Choice, WithoutALocalTableTheBuiltInRowAndTheNoCopyNotes) {
  const choice c = choose("vxk3.7.5");
  EXPECT_EQ(c.e, "");
  EXPECT_EQ(c.sec, "26.5");
  EXPECT_EQ(c.title, newton);
  EXPECT_EQ(c.hasnotes, 1);
  const std::vector<std::string> notes = {"  The reference given above is for the version of VXMANUAL.HTM dated",
                                          "  02 June 2013. A local copy of VXMANUAL.HTM was not found. Download",
                                          "  the appropriate version at:",
                                          archive_line,
                                          "",
                                          "",
                                          "",
                                          "",
                                          "",
                                          ""};
  EXPECT_EQ(c.notes, notes);
  EXPECT_EQ(out(), "");
}

TEST_F(Choice, TrailingBlanksDoNotCountButCaseAndLeadingBlanksDo) {
  EXPECT_EQ(choose("vxk3.7.5            ").sec, "26.5");
  for (const std::string id : {" vxk3.7.5", "VXK3.7.5", "vxk3.7.55", "no-such-topic"}) {
    // Cleared so that the checks below read only what this round printed and raised.
    term.clear();
    vxbas1::st.vxinternalerroroccurred = 0;
    const choice c = choose(id);
    EXPECT_EQ(c.e, "E-ManRef identifier not found:" + id);
    EXPECT_EQ(vx_exit_status(c.e), 4) << id;
    ASSERT_GE(term.lines.size(), 2u);
    // The routine that raised the error is named first, and vxwhichmanref adds its own line when
    // it passes the error up.
    EXPECT_EQ(term.lines[term.lines.size() - 3], "   (ERROR RETURN FROM ROUTINE: VXFindManRefID)");
    EXPECT_EQ(term.lines.back(), "   (ERROR RETURN FROM ROUTINE: VXWhichManRef)");
  }
}

TEST_F(Choice, SameDateTakesTheLocalRowAtTheBuiltInPosition) {
  std::vector<local_row> rows = builtin_rows();
  // With equal dates the position alone links the tables, so the different id in this row does not
  // matter and its section and title are used.
  rows[575] = {"some-other-id", "27.5", "Newton's method, revised"};  // row 576
  local_table(20130602, rows);
  const choice c = choose("vxk3.7.5");
  EXPECT_EQ(c.sec, "27.5");
  EXPECT_EQ(c.title, "Newton's method, revised");
  EXPECT_EQ(c.hasnotes, 0);
  EXPECT_EQ(c.notes, std::vector<std::string>(10, ""));
}

TEST_F(Choice, SameDateButTheLocalTableEndsBeforeTheRowGivesTheBuiltInRowWithNotes) {
  std::vector<local_row> rows = builtin_rows();
  // Position 576 now lies past the local count of 500, so the choice falls through to the built-in
  // row, with notes although both dates are the same.
  rows.resize(500);
  local_table(20130602, rows);
  const choice c = choose("vxk3.7.5");  // row 576
  EXPECT_EQ(c.e, "");
  EXPECT_EQ(c.sec, "26.5");
  EXPECT_EQ(c.title, newton);
  EXPECT_EQ(c.hasnotes, 1);
  EXPECT_EQ(c.notes, other_version_notes("/vx/vxmanual.htm", "02 June 2013"));
}

TEST_F(Choice, OtherDateWithTheSameTitleTakesTheLocalSectionNumber) {
  // The title differs only in letter case and trailing blanks, and stands in
  // a local row beyond the built-in count.
  std::vector<local_row> rows;
  // These 1399 filler rows put the match at row 1400, so it is found only if the search runs to
  // the local count.
  for (int i = 1; i < 1400; ++i) rows.push_back({"l" + vx::itoa(i), "1." + vx::itoa(i), "T"});
  rows.push_back({"vxk3.7.5", "27.5", "NEWTON'S METHOD FOR LEVELS MODELS    "});
  local_table(20140101, rows);
  const choice c = choose("vxk3.7.5");
  EXPECT_EQ(c.sec, "27.5");
  // The built-in spelling is returned, not the capitals of the local row; only the section number
  // is local.
  EXPECT_EQ(c.title, newton);
  EXPECT_EQ(c.hasnotes, 0);
  // The same again: nothing changes between choices.
  const choice again = choose("vxk3.7.5");
  EXPECT_EQ(again.sec, c.sec);
  EXPECT_EQ(again.title, c.title);
}

TEST_F(Choice, OtherDateWithAnotherTitleGivesTheBuiltInRowAndTheOtherVersionNotes) {
  // The id matches but the title is shorter than the built-in one, so section 27.5 is not trusted
  // to mean the same passage.
  local_table(20140101, {{"vxk3.7.5", "27.5", "Newton's method"}});
  const choice c = choose("vxk3.7.5");
  EXPECT_EQ(c.sec, "26.5");
  EXPECT_EQ(c.title, newton);
  EXPECT_EQ(c.hasnotes, 1);
  EXPECT_EQ(c.notes, other_version_notes("/vx/vxmanual.htm", "01 January 2014"));
}

TEST_F(Choice, ALongFileNameIsCutAtTheEndOfItsNoteLine) {
  // The name has 100 characters. A note line holds 80, of which the indent takes 4, so 76
  // characters of the name remain.
  const std::string name = "/" + std::string(99, 'n');
  local_table(20140101, {{"vxk3.7.5", "27.5", "Newton's method"}}, name);
  EXPECT_EQ(choose("vxk3.7.5").notes[2], "    " + name.substr(0, 76));
}

TEST_F(Choice, OtherDateThatLacksTheTopicIdGivesTheBuiltInRowAndTheNotes) {
  // One table holds another id and one has no rows. Neither is an error, because vxwhichmanref
  // searches the local table without raising one for a missing id.
  for (const std::vector<local_row>& rows :
       {std::vector<local_row>{{"vxk2.3.1", "10.1", "SET"}}, std::vector<local_row>{}}) {
    term.clear();
    local_table(20140101, rows);
    const choice c = choose("vxk3.7.5");
    EXPECT_EQ(c.e, "");
    EXPECT_EQ(c.sec, "26.5");
    EXPECT_EQ(c.hasnotes, 1);
    EXPECT_EQ(c.notes, other_version_notes("/vx/vxmanual.htm", "01 January 2014"));
    EXPECT_EQ(out(), "");
  }
}

// The built-in lookup comes first and its error returns at once, so the local row with this id is
// not consulted.
TEST_F(Choice, AnIdMissingFromTheBuiltInTableStopsWhateverTheLocalTableHolds) {
  local_table(20140101, {{"only-local", "1", "Local"}});
  const choice c = choose("only-local");
  EXPECT_EQ(c.e, "E-ManRef identifier not found:only-local");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

// Called directly because vxwhichmanref does not use this lookup. Of the two rows with id b the
// first counts, and a missing id gives position 0 as well as the error.
TEST_F(Choice, TheLocalLookupFindsTheFirstMatchingRowOrFails) {
  local_table(20140101, {{"a", "1", "x"}, {"b", "2", "y"}, {"b", "3", "z"}});
  int32_t pos = -1;
  vx::ftext e(70);
  vxmanref::vxfindhtmmanrefid("b", pos, e);
  EXPECT_EQ(pos, 2);
  vxmanref::vxfindhtmmanrefid("c", pos, e);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(trimmed(e), "E-HTM_ManRef identifier not found:c");
  EXPECT_EQ(term.lines.back(), "   (E-HTM_ManRef identifier not found:c)");
}

}  // namespace
