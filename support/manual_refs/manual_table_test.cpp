// The rules that every row of the built-in manual reference table follows.
#include "manual_refs/manual_table.h"

#include <set>
#include <string>
#include <vector>

#include "manual_refs/vxmanref.h"
#include "run_frame/fixed_text.h"
#include "run_frame/strings.h"
#include "vxtest.h"

namespace {

using vxmanref_data::builtin_rows;
using vxmanref_data::manual_rows;

// The rows as the fillers write them into zero-filled columns of 2000 slots.
struct loaded_columns {
  // The argument is the width of the cells in characters, so the three columns match the 20, 12
  // and 70 that the fillers pad to.
  vx::TextArr ids = vxmanref::detail::nul_column(20);
  vx::TextArr secs = vxmanref::detail::nul_column(12);
  vx::TextArr titles = vxmanref::detail::nul_column(70);
  // The column members are initialised before this body runs, so the fillers write over slots that
  // already hold NUL bytes, and a slot they skip can still be told from a blank-padded one.
  loaded_columns() {
    int32_t n = 0;
    getnhelpid(n);
    setmanref_id(ids, n);
    setmanref_sectionno(secs, n);
    setmanref_text(titles, n);
  }
};

// The union of the characters of all three id forms. The form checks below are narrower: only
// lettered_form accepts an underscore, and only word_form accepts a hyphen without looking
// further.
bool is_id_char(char c) { return vx::is_lower(c) || vx::is_digit(c) || c == '.' || c == '-' || c == '_'; }

// "vxk", a document number 1 to 9, and a path of numbers joined by points.
bool numbered_form(std::string_view id) {
  // The length test has to come first: with at least six characters, id[3] and id[4] exist and the
  // path from position 5 is not empty.
  if (id.size() < 6 || id.substr(0, 3) != "vxk" || id[3] < '1' || id[3] > '9' || id[4] != '.') return false;
  bool digit_before = false;
  for (const char c : id.substr(5)) {
    if (vx::is_digit(c)) {
      digit_before = true;
    } else if (c == '.' && digit_before) {
      digit_before = false;
    } else {
      return false;
    }
  }
  return digit_before;
}

// "vxk" and a document number, with a path that ends in letters or a word
// or joins numbers with underscores.
bool lettered_form(std::string_view id) {
  if (numbered_form(id) || id.size() < 6 || id.substr(0, 3) != "vxk" || id[3] < '1' || id[3] > '9' || id[4] != '.')
    return false;
  // Either sign is enough: "vxk6.4.4a" passes by its last letter, "vxk2.3.16_17_18" by its
  // underscores although it ends in a digit. The characters in between are not looked at here; the
  // test of the ids checks them with is_id_char.
  return vx::is_lower(id.back()) || id.find('_') != std::string_view::npos;
}

// Plain lower-case words, some with digits, joined by a point or a hyphen.
bool word_form(std::string_view id) {
  if (id.empty() || !vx::is_lower(id[0])) return false;
  // Ids that start with "vxk" and a digit belong to the other two forms. Refusing them here keeps
  // the forms apart, so that an id such as "vxk3.5.textfile" is not counted twice.
  if (id.size() >= 4 && id.substr(0, 3) == "vxk" && vx::is_digit(id[3])) return false;
  // The blank stands for no separator yet. Since prev holds the last character read, two
  // separators in a row are refused inside the loop and a trailing one by the final return.
  char prev = ' ';
  for (const char c : id) {
    if (c == '.' || c == '-') {
      if (prev == '.' || prev == '-') return false;
    } else if (!vx::is_lower(c) && !vx::is_digit(c)) {
      return false;
    }
    prev = c;
  }
  return prev != '.' && prev != '-';
}

// A section number as its numbers; empty when it is not 1 to 4 numbers
// joined by points.
std::vector<int> numbers_of(std::string_view s) {
  std::vector<int> v;
  // -1 means that the current part has no digit yet, which sets it apart from a part that reads 0.
  // "20.9.1" gives {20, 9, 1}; "20..9" and "20." give the empty result because a part is missing,
  // and "20.09" because a digit follows a 0.
  int cur = -1;
  for (const char c : s) {
    if (vx::is_digit(c)) {
      if (cur == 0) return {};  // no leading zeros
      cur = (cur < 0 ? 0 : cur * 10) + (c - '0');
    } else if (c == '.' && cur > 0) {
      v.push_back(cur);
      cur = -1;
    } else {
      return {};
    }
  }
  // Catches the end of the text, where no point closes the last part: an empty text, a trailing
  // point or a last part of 0 all end here.
  if (cur <= 0) return {};
  v.push_back(cur);
  return v.size() <= 4 ? v : std::vector<int>{};
}

// Columns count rows from 1 and manual_rows from 0, hence the i - 1. Each comparison covers the
// full width of the cell, so the padding is checked along with the text.
TEST(ManualTable, FillersGiveCountDateAndBlankPaddedRowsLeavingTheOtherSlotsNul) {
  int32_t n = 0, date = 0;
  getnhelpid(n);
  gethelpdate(date);
  EXPECT_EQ(n, 1366);
  EXPECT_EQ(date, 20130602);
  loaded_columns t;
  for (int32_t i = 1; i <= 2000; ++i) {
    if (i <= n) {
      const auto& r = manual_rows[i - 1];
      ASSERT_EQ(t.ids(i).view(), vx::padded(r.id, 20)) << "row " << i;
      ASSERT_EQ(t.secs(i).view(), vx::padded(r.sectionno, 12)) << "row " << i;
      ASSERT_EQ(t.titles(i).view(), vx::padded(r.title, 70)) << "row " << i;
    } else {
      for (const std::string_view cell : {t.ids(i).view(), t.secs(i).view(), t.titles(i).view()})
        ASSERT_EQ(cell, std::string(cell.size(), '\0')) << "row " << i;
    }
  }
  // The count passed to a filler is not used: it writes its 1366 rows.
  vx::TextArr ids = vxmanref::detail::nul_column(20);
  setmanref_id(ids, 5);
  EXPECT_NE(ids(1366).view()[0], '\0');
  EXPECT_EQ(ids(1367).view()[0], '\0');
}

// Looks at the source rows and not at filled columns, because a column cell has its fixed width
// whatever the length of the text put into it.
TEST(ManualTable, CellsFitTheirColumnsWithoutBeingCut) {
  int32_t full_titles = 0, full_ids = 0;
  for (int32_t i = 0; i < builtin_rows; ++i) {
    const auto& r = manual_rows[i];
    EXPECT_LE(r.id.size(), 20u) << r.id;
    // Tighter than the 12 characters of the column: this is the longest section number the data
    // may hold.
    EXPECT_LE(r.sectionno.size(), 9u) << r.sectionno;
    EXPECT_LE(r.title.size(), 70u) << r.title;
    // No cell carries blanks of its own at either end.
    for (const std::string_view cell : {r.id, r.sectionno, r.title}) {
      // Must stop the test on an empty cell, since front() and back() are undefined on an empty
      // view.
      ASSERT_FALSE(cell.empty()) << "row " << i + 1;
      EXPECT_NE(cell.front(), ' ') << "row " << i + 1;
      EXPECT_NE(cell.back(), ' ') << "row " << i + 1;
    }
    full_titles += r.title.size() == 70;
    full_ids += r.id.size() == 20;
  }
  EXPECT_EQ(full_titles, 8);
  EXPECT_GE(full_ids, 1);
}

TEST(ManualTable, TitlesAreSingleByteTextWithOneEnDashOfByte150) {
  int32_t rows_with_high_bytes = 0;
  for (int32_t i = 0; i < builtin_rows; ++i) {
    const std::string_view t = manual_rows[i].title;
    int32_t high = 0;
    for (const char c : t) {
      // Plain char may be signed, in which case byte 150 would read as -106 and escape the test
      // for values above 127.
      const auto u = static_cast<unsigned char>(c);
      if (u > 127) {
        EXPECT_EQ(u, 150u) << "row " << i + 1;
        ++high;
      } else {
        EXPECT_GE(u, 32u) << "row " << i + 1;
        EXPECT_LT(u, 127u) << "row " << i + 1;
      }
    }
    EXPECT_LE(high, 1) << "row " << i + 1;
    rows_with_high_bytes += high > 0;
  }
  // Together with the limit of one high byte per row, this makes exactly one such byte in the
  // whole table.
  EXPECT_EQ(rows_with_high_bytes, 1);
  for (int32_t i = 0; i < builtin_rows; ++i) {
    const std::string_view id = manual_rows[i].id, sec = manual_rows[i].sectionno;
    for (const char c : std::string(id) + std::string(sec))
      EXPECT_TRUE(static_cast<unsigned char>(c) < 127 && c > ' ') << "row " << i + 1;
  }
}

TEST(ManualTable, TopicIdsAreUniqueIgnoringCaseAndOfTheThreeForms) {
  std::set<std::string> seen;
  int32_t numbered = 0, lettered = 0, words = 0;
  for (int32_t i = 0; i < builtin_rows; ++i) {
    const std::string_view id = manual_rows[i].id;
    for (const char c : id) ASSERT_TRUE(is_id_char(c)) << id;
    std::string lower(id);
    for (char& c : lower) c = vx::to_lower(c);
    // insert() reports false in second when the id is already in the set, which is how a repeat
    // shows up.
    EXPECT_TRUE(seen.insert(lower).second) << "repeated id " << id;
    // Adds three yes-or-no answers: 0 means an id of no known form, 2 or more means that the forms
    // overlap.
    const int forms = numbered_form(id) + lettered_form(id) + word_form(id);
    EXPECT_EQ(forms, 1) << id;
    numbered += numbered_form(id);
    lettered += lettered_form(id);
    words += word_form(id);
  }
  // The three counts add up to the 1366 rows, so adding or removing a row changes one of them as
  // well as builtin_rows.
  EXPECT_EQ(numbered, 1224);
  EXPECT_EQ(lettered, 46);
  EXPECT_EQ(words, 96);
}

TEST(ManualTable, SectionNumbersIncreaseStrictlyAndCoverChapters1To84) {
  std::vector<int> prev;
  std::set<int> chapters;
  for (int32_t i = 0; i < builtin_rows; ++i) {
    const std::vector<int> v = numbers_of(manual_rows[i].sectionno);
    ASSERT_FALSE(v.empty()) << "row " << i + 1 << ": " << manual_rows[i].sectionno;
    // Vectors compare number by number, so 9 comes before 10, which as text it would not, and 3.8
    // comes before 3.8.1. The empty prev of the first row is less than any section number.
    EXPECT_LT(prev, v) << "row " << i + 1 << ": " << manual_rows[i].sectionno;
    // In the order of the manual: a row is the first child of the one
    // before it, or the next of one of that row's ancestors.
    if (!prev.empty()) {
      bool next = v.size() == prev.size() + 1 && v.back() == 1 && std::equal(prev.begin(), prev.end(), v.begin());
      for (std::size_t k = 1; k <= prev.size() && !next; ++k)
        next = v.size() == k && std::equal(prev.begin(), prev.begin() + static_cast<long>(k) - 1, v.begin()) &&
               v.back() == prev[k - 1] + 1;
      EXPECT_TRUE(next) << "row " << i + 1 << ": " << manual_rows[i].sectionno;
    }
    if (v.size() == 1) chapters.insert(v[0]);
    prev = v;
  }
  // 84 different chapters with 1 as the lowest and 84 as the highest leave no room for a missing
  // one.
  EXPECT_EQ(chapters.size(), 84u);
  EXPECT_EQ(*chapters.begin(), 1);
  EXPECT_EQ(*chapters.rbegin(), 84);
}

// The row counts from 1, as in the columns, so row 79 is manual_rows[78]. The id has to be listed
// beside the section number because neither follows from the other: section 30.1.3 has the id
// vxk9.7.6.
struct fixed_row {
  int32_t row;
  const char* id;
  const char* sectionno;
  const char* title;
};

// The rows that the messages of the programs cite.
const fixed_row cited_rows[] = {
    {79, "vxk1.2.8.1", "3.8.1", "Specifying a simulation via a VORANEX command file"},
    {203, "vxk2.3.1", "10.1", "SET"},
    {255, "vxk2.4.2.1", "11.2.1", "Names"},
    {259, "vxk2.4.2.4", "11.2.5", "Index expressions with elements from run-time sets"},
    {302, "vxk2.4.6.9", "11.7.10", "Reading set elements from a file"},
    {346, "vxk2.4.14", "11.14", "Complementarity semantics"},
    {413, "vxk2.7.4", "16.4", "Enhancements to semantics for intertemporal models"},
    {437, "vxk3.2", "20", "Command (CMF) files"},
    {451, "vxk3.2.7", "20.7", "General points about command file statements"},
    {453, "cmfparm", "20.9", "Replaceable parameters in CMF files"},
    {454, "newcmf", "20.9.1", "The newcmf= option"},
    {475, "vxk3.4.4", "22.4", "Checking set and element information when reading data"},
    {519, "vxk3.6.1", "25.1", "Possible actions in KORTIX and ZEPLA-generated programs"},
    {562, "vxk3.7.2.3", "26.2.3", "Extrapolation accuracy files"},
    {566, "vxk3.7.2.4", "26.2.6", "Command file statements affecting extrapolation accuracy reports"},
    {567, "vxk3.7.3", "26.3", "Splitting a simulation into several subintervals"},
    {576, "vxk3.7.5", "26.5", "Newton's method for levels models"},
    {593, "vxk3.7.7.1", "26.7.1", "Saving solutions or updated data after each multi-step calculation"},
    {631, "vxk3.12.1", "30.1", "How VORANEX programs solve linear equations"},
    {634, "vxk9.7.6", "30.1.3", "Accuracy warnings from iterative refinement"},
    {636, "vxk3.12.2", "30.2", "Gragg's method and the midpoint method"},
    {637, "vxk3.12.3", "30.3", "Reusing pivots"},
    {638, "vxk3.12.5", "30.4", "Ignoring/keeping zero coefficients"},
    {644, "vxk3.12.6.1", "30.6.1", "Warnings about equations not being satisfied very accurately"},
    {669, "vxk3.13.3", "32.3", "MMNZ: Allocating memory for the LU decomposition"},
    {673, "vxk3.14", "33", "Options for KORTIX and ZEPLA-generated programs"},
    {675, "vxk3.14.2", "33.2", "Options affecting extrapolation accuracy summaries and files"},
    {677, "vxk3.14.4", "33.4", "Options affecting the actions carried out"},
    {685, "vxk3.15.2", "34.2", "Structurally singular matrices"},
    {687, "vxk9.7.4", "34.3", "Reporting arithmetic errors"},
    {691, "vxk3.18", "35", "Summary of command file statements"},
    {766, "vxk4.6", "38", "Syntax of VORANEX text data files"},
    {1000, "vxk1.5.3", "48.3", "Interactive and batch operation, stored-input and log files"},
    {1003, "vxk1.5.3.3", "48.3.3", "Terminal output and log files"},
    {1007, "vxk1.5.4", "48.4", "Other program options"},
    {1025, "vxk9.4.1.1", "49.3.4", "Other size limits"},
    {1026, "vxk9.4.1.2", "49.3.5", "Limits for KORTIX"},
    {1058, "vxk3.16.5.6", "51.5.6", "Omitting the accurate run"},
    {1208, "vxk5.5.2.1", "61.2.3.1", "Compressions if using new MA48A routine"},
    {1209, "vxk5.5.2.2", "61.2.3.2", "Reallocations if using the new MA48 routines"},
};

// Reads the cited rows through the filled columns, so a row inserted or removed earlier in the
// table shows up here as a shift of all cited rows after it.
TEST(ManualTable, CitedTopicIdsStandOnTheirRows) {
  loaded_columns t;
  EXPECT_EQ(std::size(cited_rows), 40u);
  for (const fixed_row& r : cited_rows) {
    EXPECT_EQ(t.ids(r.row).view(), vx::padded(r.id, 20)) << r.row;
    EXPECT_EQ(t.secs(r.row).view(), vx::padded(r.sectionno, 12)) << r.row;
    EXPECT_EQ(t.titles(r.row).view(), vx::padded(r.title, 70)) << r.row;
  }
  // Ids of the other two forms that the manual's own text uses as examples.
  std::set<std::string_view> ids;
  // The set holds views into the constant table, not copies. Only the presence of the three ids is
  // checked, not their row.
  for (const auto& r : manual_rows) ids.insert(r.id);
  for (const std::string_view id : {"vxk6.4.4a", "vxk2.3.16_17_18", "vxk3.5.textfile"})
    EXPECT_TRUE(ids.count(id)) << id;
}

}  // namespace
