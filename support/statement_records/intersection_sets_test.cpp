// System set names and the intersection sets that the system adds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "model_tables/set_expressions.h"
#include "run_frame/vxbas1.h"
#include "statement_records/table.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;
using namespace table;

// Fixture that builds a small set table together with the expression storage that zpaddsetint and
// zpfindsetint work on. Each capacity is a separate argument, so that a test decides which table
// is full and which has to grow.
class intersection_sets : public vxtest::fresh {
 protected:
  // NAMES as sets 1..n of a set table of capacity CAP (at least n), with the
  // set-expression storage of zgbas1 for NTERMS sets and TERMS terms, and a
  // subset table of capacity SUBSETS holding NUMSS subsets.
  void sets(const std::vector<std::string>& names, int32_t cap, int32_t nterms, int32_t terms, int32_t subsets = 4,
            int32_t numss = 0) {
    zpalst("p", cap, cap, e);
    zpalss("p", subsets, subsets, e);
    zgbas1::zgantermssetexp(nterms, e);
    zgbas1::zganumsetsingleton(nterms, e);
    zgbas1::zgasetexparray(terms, e);
    // A failed allocation stops the helper here. It also means that e must be blank on entry, so a
    // test that provoked an error has to clear it before calling sets again.
    ASSERT_EQ(err(), "");
    // The counts are set directly, past the routines that add sets, so fields other than the names
    // keep what the allocation gave them.
    st.numst = static_cast<int32_t>(names.size());
    st.numss = numss;
    for (int32_t k = 1; k <= st.numst; ++k) st.stnam(k).set(names[k - 1]);
  }
  // N sets named N1, N2, ...
  static std::vector<std::string> numbered(int32_t n) {
    std::vector<std::string> v;
    for (int32_t k = 1; k <= n; ++k) v.push_back("N" + std::to_string(k));
    return v;
  }
  std::pair<int32_t, int32_t> find(int32_t s1, int32_t s2) {
    // Starting from -1 shows that the routine writes both results itself, also when nothing is
    // found.
    int32_t found = -1, number = -1;
    zpfindsetint(s1, s2, found, number, e);
    EXPECT_EQ(err(), "");
    return {found, number};
  }
  std::vector<int32_t> terms(int64_t from, int64_t to) const {
    std::vector<int32_t> v;
    for (int64_t k = from; k <= to; ++k) v.push_back(zgbas1::st.setexparray(k));
    return v;
  }
  // True when the terminal output names the routine in the error trace, which shows that the error
  // was passed up through it.
  bool traced(std::string_view routine) const {
    return out().find("(ERROR RETURN FROM ROUTINE: " + std::string(routine) + ")") != std::string::npos;
  }
};

TEST_F(intersection_sets, SystemSetNames) {
  // Each row gives the stored names, how many of them count, and the name expected. COUNT limits
  // the search, not the array size: with SYS1 and sys2 stored, count 1 sees only the first and so
  // yields SYS2. SYS10 does not block SYS1 or SYS3, as whole names are compared.
  struct row {
    std::vector<std::string> names;
    int32_t count;
    const char* want;
  } const rows[] = {
      {{"SYS1", "sys2"}, 2, "SYS3"},  // without regard to case
      {{"SYS1", "sys2"}, 0, "SYS1"},
      {{"SYS1", "sys2"}, 1, "SYS2"},
      {{"sys2", "SyS1", "SYS10"}, 3, "SYS3"},
  };
  for (const row& r : rows) {
    vx::TextArr names(static_cast<int64_t>(r.names.size()), 12);
    for (std::size_t k = 0; k < r.names.size(); ++k) names(static_cast<int64_t>(k) + 1).set(r.names[k]);
    // The old text must be replaced and the rest of the 12 characters blanked.
    vx::ftext got(12, "old");
    zpfindsyssetname(static_cast<int32_t>(r.names.size()), r.count, names, got, e);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(got.str(), vx::padded(r.want, 12));
  }
}

// Sets 2 "A" and 5 "B" of a full set table; set 3 has an expression of two
// terms, so that the new set's terms follow them; the expression storage
// and both tables must grow.
TEST_F(intersection_sets, AddsTheIntersectionOfTwoSets) {
  // Set and subset tables are full (5 of 5, 1 of 1) and there is room for 4 terms, so all three
  // have to grow. The term counts get 7 places at once, since that array is not grown and two sets
  // are added below.
  sets({"X1", "A", "X3", "X4", "B"}, 5, 7, 4, 1, 1);
  zgbas1::st.ntermssetexp(3) = 2;
  zgbas1::st.setexparray(1) = 1;
  zgbas1::st.setexparray(2) = 4;
  st.ssltsn(1) = 4;
  st.stnam(3).set("X3");

  zpaddsetint(2, 5, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(st.numst, 6);
  // The growth rule gives 11, which also leaves room for set 7 without another step.
  EXPECT_EQ(st.mmnst, 11) << "2 x 5 + 1";
  EXPECT_EQ(trimmed(st.stnam(3)), "X3") << "kept through the grow";
  EXPECT_EQ(trimmed(st.stnam(6)), "S2INTS5");
  EXPECT_EQ(st.stlb(6).str(), vx::padded("Intersection of set 2 \"A\" and set 5 \"B\"", 80));
  EXPECT_EQ(st.stnamedby(6).str(), "s");
  EXPECT_EQ(st.stszst(6).str(), "e");
  EXPECT_EQ(st.stelst(6).str(), "E");
  EXPECT_EQ(st.sttp(6).str(), "n");
  EXPECT_EQ(st.stiscn(6), -150);
  EXPECT_EQ(st.stiecn(6), -150);
  EXPECT_EQ(st.stszcn(6), 0);
  EXPECT_EQ(st.stszub(6), 0) << "fields the routine does not set are zero or blank";
  EXPECT_EQ(trimmed(st.stpostsim(6)), "");

  EXPECT_EQ(zgbas1::st.ntermssetexp(6), 3);
  EXPECT_EQ(zgbas1::st.numsetsingleton(6), 0);
  EXPECT_EQ(zgbas1::st.dimsetexparray, 10) << "2 x (P + 3), P = 2";
  // Terms 1 and 2 are those of set 3. The new set follows with operand 2, the intersection
  // operator, stored as -4, and operand 5.
  EXPECT_EQ(terms(1, 5), (std::vector<int32_t>{1, 4, 2, -4, 5}));

  EXPECT_EQ(st.numss, 3);
  // One row was used and two are added, so three are needed.
  EXPECT_EQ(st.mmnss, 3);
  EXPECT_EQ(st.ssltsn(1), 4) << "kept through the grow";
  for (int32_t ss = 2; ss <= 3; ++ss) {
    SCOPED_TRACE(ss);
    EXPECT_EQ(st.sstp(ss).str(), "e");
    EXPECT_EQ(st.ssltsn(ss), 6);
    EXPECT_EQ(st.ssbgsn(ss), ss == 2 ? 2 : 5);
    EXPECT_EQ(st.ssenhd(ss).str(), "    ");
    EXPECT_EQ(st.ssenfn(ss), 0);
  }

  // The order of the operands matters: (5, 2) is another set.
  EXPECT_EQ(find(2, 5), std::make_pair(1, 6));
  EXPECT_EQ(find(5, 2), std::make_pair(0, 0));
  zpaddsetint(5, 2, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(st.numst, 7);
  EXPECT_EQ(trimmed(st.stnam(7)), "S5INTS2");
  // Now p = 2 + 3 = 5, and the last term, 8, fits in the 10 places, so the storage is not grown
  // again.
  EXPECT_EQ(terms(6, 8), (std::vector<int32_t>{5, -4, 2}));
  EXPECT_EQ(find(5, 2), std::make_pair(1, 7));
  EXPECT_EQ(find(2, 5), std::make_pair(1, 6));
  EXPECT_EQ(st.numss, 5);
  // Five rows are needed and 3 are there; the growth step from 3 gives 7, more than the need.
  EXPECT_EQ(st.mmnss, 7);
}

// Names and labels: a taken name gives the first free system name (also
// searched in the new entry), long numbers are cut, blank names show as one
// blank.
TEST_F(intersection_sets, NamesAndLabels) {
  // NAMES overrides the default N1, N2, ... for single sets and may also fill the entry after the
  // last set. A null label means that the row checks the name only.
  struct row {
    const char* what;
    int32_t numst;
    std::vector<std::pair<int32_t, std::string>> names;  // set, name
    int32_t set1, set2;
    const char* name;
    const char* label;
  } const rows[] = {
      {"name free", 5, {{2, "A"}, {5, "B"}}, 2, 5, "S2INTS5", "Intersection of set 2 \"A\" and set 5 \"B\""},
      {"name taken", 5, {{3, "s2ints5"}}, 2, 5, "SYS1", "Intersection of set 2 \"N2\" and set 5 \"N5\""},
      {"name and SYS1 taken", 5, {{3, "s2ints5"}, {4, "Sys1"}}, 2, 5, "SYS2", nullptr},
      {"SYS1 in the new entry", 5, {{3, "S2INTS5"}, {6, "SYS1"}}, 2, 5, "SYS2", nullptr},
      {"blank name", 5, {{2, ""}}, 2, 1, "S2INTS1", "Intersection of set 2 \" \" and set 1 \"N1\""},
      {"long numbers",
       5678,
       {{1234, "LONGNAME12"}},
       1234,
       5678,
       "S1234INTS567",
       "Intersection of set 1234 \"LONGNAME12\" and set 5678 \"N5678\""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Googletest runs SetUp once per test, so each row after the first has to start over by hand.
    fresh::SetUp();
    // Exactly one spare set and three terms, so the set table and the expression storage are used
    // up without growing.
    sets(numbered(r.numst), r.numst + 1, r.numst + 1, 3);
    // For the row that names set 6 of 5, this writes into the unused entry. The provisional name
    // is looked for in sets 1 to 5 only, but the system name in 1 to 6, so SYS1 there counts as
    // taken and SYS2 results.
    for (const auto& [s, n] : r.names) st.stnam(s).set(n);
    zpaddsetint(r.set1, r.set2, e);
    ASSERT_EQ(err(), "");
    const int32_t s = r.numst + 1;
    EXPECT_EQ(st.numst, s);
    EXPECT_EQ(st.stnam(s).str(), vx::padded(r.name, 12));
    if (r.label) {
      EXPECT_EQ(st.stlb(s).str(), vx::padded(r.label, 80));
    }
  }
}

TEST_F(intersection_sets, EmptySubsetTableGrowsForBothSubsets) {
  // Sets, term counts and terms have just enough room for the new set, which leaves the subset
  // table, of capacity 0, as the only one to grow.
  sets(numbered(2), 3, 3, 3, 0);
  zpaddsetint(1, 2, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(st.mmnss, 2);
  EXPECT_EQ(st.numss, 2);
  EXPECT_EQ(st.ssbgsn(1), 1);
  EXPECT_EQ(st.ssbgsn(2), 2);
}

TEST_F(intersection_sets, TermCountsWithoutRoomForTheNewSet) {
  // The set table has room for a sixth set but the term counts do not, so the refusal comes after
  // the set has been counted, named and labelled.
  sets(numbered(5), 6, 5, 3);
  zpaddsetint(2, 5, e);
  EXPECT_EQ(err(), "E-DimNTermsSetExp is too small");
  EXPECT_NE(out().find("NUMST=6, DimNTermsSetExp=5"), std::string::npos) << out();
  EXPECT_TRUE(traced("ZPADDSetINT"));
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_EQ(st.numst, 6) << "the new set stays counted";
  EXPECT_EQ(trimmed(st.stnam(6)), "S2INTS5");
}

// The search reads the expression storage only where it has room; other
// refusals leave the tables alone.
TEST_F(intersection_sets, StorageAndOperandsAreCheckedBeforeUse) {
  struct row {
    const char* what;
    int32_t nterms, terms;
    const char* want;
    const char* shows;
  } const rows[] = {
      {"term counts for two sets of three", 2, 9, "E-DimNTermsSetExp is too small", "Set 3, DimNTermsSetExp=2"},
      {"terms of set 2 beyond the storage", 3, 5, "E-DimSetExpArray is too small", "Last term 6, DimSetExpArray=5"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh::SetUp();
    term.clear();
    e.fill();
    // In the first row sets 1 and 2 are passed and set 3 has no term count. In the second, set 2
    // begins after p = 3 and would end at term 6, one beyond the 5 stored.
    sets(numbered(3), 3, r.nterms, r.terms);
    for (int32_t k = 1; k <= 2; ++k) {
      st.stelst(k).set("E");
      zgbas1::st.ntermssetexp(k) = 3;
    }
    // The first operand sought is 1, so 7 makes set 1 differ and the search goes on to the place
    // where storage runs out.
    zgbas1::st.setexparray(1) = 7;  // set 1 is not 1 INTERSECT 3
    int32_t found = -1, number = -1;
    zpfindsetint(1, 3, found, number, e);
    EXPECT_EQ(err(), r.want);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(traced("ZPFindSetINT"));
    EXPECT_NE(out().find(r.shows), std::string::npos) << out();
  }

  fresh::SetUp();
  e.fill();
  sets(numbered(3), 3, 4, 3);
  // One pair falls below the range 1 to 3 and the other above it, one in each operand. The table
  // is full at 3 sets, but the operands are checked before any growth or counting, so both counts
  // stay as they were.
  for (const auto& [s1, s2] : {std::pair{0, 1}, std::pair{1, 4}}) {
    e.fill();
    zpaddsetint(s1, s2, e);
    EXPECT_EQ(err(), "E-Unexpected set number");
    EXPECT_EQ(st.numst, 3);
    EXPECT_EQ(st.numss, 0);
  }
}

}  // namespace
