/*
 * Writes one small model with the three set writers and checks what reaches the unit, both as
 * headers and as label records with runs. The members of the fixture hold a valid model; a test
 * changes what it needs, writes through thin wrappers or calls a writer directly, and examines the
 * result as raw records or through the header readers. Leaving out the post-simulation sets takes
 * know and ignore both at 1 and a set flagged "y", so the tests vary these three. The error text e
 * is shared by writers and readers, which is why err() is checked after writing, before anything
 * read back is judged.
 */
#include "header_arrays/model_sets.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/model_records.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/close_files.h"
#include "run_frame/vxbas1.h"

namespace {

using hatest::names;
using recdump::ints;
using recdump::rec;

// The sets of a model as the Solution-file writer passes them.
struct SetData {
  int32_t numst = 4;
  vx::TextArr stnm = names(12, {"COM", "IND", "REG", "POST"});
  // The sizes count the elements of unknown sets too: IND has size 3 but status "u", and so no
  // names in stel.
  std::vector<int32_t> ssz{2, 3, 4, 5};
  vx::TextArr stlb = names(80, {"Commodities", "Industries", "Regions", "Post-simulation"});
  vx::TextArr stelst = names(1, {"k", "u", "k", "k"});
  vx::TextArr sttp = names(1, {"n", "n", "i", "n"});
  vx::TextArr post = names(1, {"n", "n", "n", "y"});
  vx::TextArr stel = names(12, {"c1", "c2", "r1", "r2", "r3", "r4", "p1", "p2", "p3", "p4", "p5"});
  // Address in stel of the first name of each set: COM has 1 and 2, REG 3 to 6, POST 7 to 11. IND
  // has no names, hence 0. A test that changes ssz, stelst or stel has to keep these in step.
  std::vector<int32_t> elad{1, 0, 3, 7};
  // Subsets: 1 of set 1 in set 3, 2 of set 4 in set 3.
  int32_t numss = 2;
  // One entry per subset in each array; starts gives the place in ssmp where the map of the subset
  // begins.
  std::vector<int32_t> small{1, 4}, big{3, 3}, offs{0, 1}, starts{1, 3};
  // A map has one entry per element of the small set: 2, 4 for COM from place 1, then 1, 2, 3, 4,
  // 4 for the five elements of POST from place 3.
  std::vector<int32_t> ssmp{2, 4, 1, 2, 3, 4, 4};
  vx::TextArr sspost = names(1, {"n", "y"});
};

// Joins the file helpers with the model data, so that a test can change a member and the wrappers
// pick it up. SetData is a separate base so that the model alone can be put back to its defaults.
struct ModelSets : hatest::files, SetData {
  // Passes numst as declared size, used size and flag dimension alike, so no test going through
  // here can meet a dimension error.
  void sets(int32_t u, std::string_view wt, int32_t know, int32_t ignore) {
    wrsts(u, wt, numst, numst, stnm, ssz, stlb, know, ignore, numst, post, e);
  }
  // The declared size of the element list follows stel, so a test may shorten the list without
  // changing anything else here.
  void elements(int32_t u, std::string_view wt, int32_t know, int32_t ignore, int32_t wrelad = 1) {
    wrstel(u, wt, numst, numst, ssz, stelst, static_cast<int32_t>(stel.size()), stel, know, ignore, numst, post, wrelad,
           elad, e);
  }
  // Both the declared and the used length of the map are the length of ssmp, so a test that
  // changes the subsets must give a map without spare entries.
  void subsets(int32_t u, std::string_view wt, int32_t know, int32_t ignore) {
    wrssmp(u, wt, numss, numss, small, big, offs, starts, numst, numst, sttp, ssz, static_cast<int32_t>(ssmp.size()),
           static_cast<int32_t>(ssmp.size()), ssmp, know, ignore, numst, post, numss, sspost, e);
  }
  // The order of the calls fixes the order of the labels that the tests expect on the unit.
  void all(int32_t u, std::string_view wt, int32_t know, int32_t ignore) {
    sets(u, wt, know, ignore);
    elements(u, wt, know, ignore);
    subsets(u, wt, know, ignore);
  }
  // The integers of a 2I header of N rows.
  std::vector<int32_t> ints_of(int32_t u, std::string_view h, int32_t n) {
    // At least one entry is kept so that the reader has a buffer even for n = 0. The filler -1
    // makes an entry that was not read stand out in a comparison.
    std::vector<int32_t> v(static_cast<std::size_t>(std::max(n, 1)), -1);
    vx::ftext ln(70);
    getimc(u, h, v, std::max(n, 1), 1, n, 1, ln, e);
    EXPECT_EQ(err(), "") << h;
    v.resize(static_cast<std::size_t>(n));
    return v;
  }
  // The strings of a 1C header, cut of their trailing blanks.
  std::vector<std::string> strings_of(int32_t u, std::string_view h) {
    // Room for 50 strings of 80 characters: enough for the 11 element names and for the set
    // labels, which are 80 wide.
    vx::TextArr a(50, 80);
    int32_t n = 0, l = 0;
    vx::ftext ln(70);
    getcvn(u, h, a, 50, 1, n, l, ln, e);
    EXPECT_EQ(err(), "") << h;
    std::vector<std::string> v;
    for (int32_t k = 1; k <= n; ++k) v.emplace_back(vx::rtrim(a(k).view()));
    return v;
  }
  // The labels of the label records among the records.
  static std::vector<std::string> labels(const std::vector<std::string>& recs) {
    std::vector<std::string> v;
    // A label is told by its length of four alone. Header names are records of that length too, so
    // STEL and ELAD show up in the list even in "4b".
    for (const auto& r : recs)
      if (r.size() == 4 && r != "    ") v.push_back(r);
    return v;
  }
};

TEST_F(ModelSets, WrittenAsGivenInBothWriteTypes) {
  // "ha": every array a header.
  int32_t u = ha_unit();
  // With ignore at 0 nothing is filtered, although POST is flagged as a post-simulation set.
  all(u, "ha", 1, 0);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(strings_of(u, "STNM"), (std::vector<std::string>{"COM", "IND", "REG", "POST"}));
  EXPECT_EQ(ints_of(u, "SSZ ", 4), ssz);
  EXPECT_EQ(strings_of(u, "STLB")[3], "Post-simulation");
  EXPECT_EQ(strings_of(u, "ELST"), (std::vector<std::string>{"k", "u", "k", "k"}));
  EXPECT_EQ(strings_of(u, "STEL"),
            (std::vector<std::string>{"c1", "c2", "r1", "r2", "r3", "r4", "p1", "p2", "p3", "p4", "p5"}));
  EXPECT_EQ(ints_of(u, "ELAD", 4), elad);
  EXPECT_EQ(strings_of(u, "STTP"), (std::vector<std::string>{"n", "n", "i", "n"}));
  EXPECT_EQ(ints_of(u, "SSLS", 2), small);
  EXPECT_EQ(ints_of(u, "SSBS", 2), big);
  EXPECT_EQ(ints_of(u, "SSIO", 2), offs);
  EXPECT_EQ(ints_of(u, "SSMS", 2), starts);
  EXPECT_EQ(ints_of(u, "SSMP", 7), ssmp);
  const auto recs = written(u);
  // The description is compared over its full width of 70, blanks included, after the first ten
  // characters of the record.
  EXPECT_EQ(recs[1].substr(10, 70), vx::padded("STNAM(NUMST) - names of the sets", 70));

  // "4b": labels and runs; STEL and ELAD are headers in both.
  u = unit_on();
  all(u, "4b", 1, 0);
  ASSERT_EQ(err(), "");
  const auto r4 = written(u);
  // The number in an element label is the ordinal of the set, not a running count: IND is unknown,
  // so E002 is missing and E003 follows E001.
  EXPECT_EQ(labels(r4), (std::vector<std::string>{"STNM", "STSZ", "STLB", "ELST", "E001", "E003", "E004", "STEL",
                                                  "ELAD", "STTP", "SSI1", "SSMP"}));
  // A run has four blanks, a 1 and the number of values twice, then the values themselves. The
  // names stand side by side, 12 characters each, without separators.
  EXPECT_EQ(r4[1], rec()
                       .t("    ")
                       .i(1)
                       .i(4)
                       .i(4)
                       .t(std::string(stnm(1)) + std::string(stnm(2)) + std::string(stnm(3)) + std::string(stnm(4)))
                       .str());
  EXPECT_EQ(r4[3], rec().t("    ").i(1).i(4).i(4).i(2).i(3).i(4).i(5).str());
  // The four runs under SSI1, then SSMP's.
  const auto ssi1 = std::find(r4.begin(), r4.end(), "SSI1") - r4.begin();
  // ints skips the four blanks, so the list starts with 1, 2, 2 and the two values of the run come
  // after it. This first run holds the small sets 1 and 4.
  EXPECT_EQ(ints(r4[ssi1 + 1], 4), (std::vector<int32_t>{1, 2, 2, 1, 4}));
  // The fourth run under SSI1 holds the map starts. The label SSMP comes next, which puts its run
  // at offset 6.
  EXPECT_EQ(ints(r4[ssi1 + 4], 4), (std::vector<int32_t>{1, 2, 2, 1, 3}));
  EXPECT_EQ(ints(r4[ssi1 + 6], 4), (std::vector<int32_t>{1, 7, 7, 2, 4, 1, 2, 3, 4, 4}));
  // The element blocks follow the element list from its start.
  const auto e004 = std::find(r4.begin(), r4.end(), "E004") - r4.begin();
  EXPECT_EQ(r4[e004 + 1],
            rec().t("    ").i(1).i(5).i(5).t("p1          p2          p3          p4          p5          ").str());

  // Read back as a model file's set elements.
  std::vector<int32_t> ad(4);
  vx::TextArr st(4, 1), el(20, 12);
  int32_t n = 4, found = 0, read = 0, nel = 0;
  rdste2(u, 1, "4b", 4, "MMNST", n, ssz, ad, found, read, st, 20, "MMEL", el, nel, e);
  ASSERT_EQ(err(), "");
  // 2 + 4 + 5 names for COM, REG and POST; the size 3 of IND adds none.
  EXPECT_EQ(nel, 11);
  EXPECT_EQ(ad, elad);
}

// Both flags are set here, but with numst at 0 there is no flagged set among those used, so the
// plain path is taken. The arrays keep their old contents, and the empty runs show that the counts
// decide what is written.
TEST_F(ModelSets, NoSetsInFourB) {
  numst = 0;
  numss = 0;
  ssmp.clear();
  const int32_t u = unit_on();
  all(u, "4b", 1, 1);
  ASSERT_EQ(err(), "");
  const auto recs = written(u);
  EXPECT_EQ(labels(recs),
            (std::vector<std::string>{"STNM", "STSZ", "STLB", "ELST", "STEL", "ELAD", "STTP", "SSI1", "SSMP"}));
  // An empty array still gives a run, with 0 for both counts, so a label is not left without a
  // record after it.
  const std::string empty = rec().t("    ").i(1).i(0).i(0).str();
  // STEL and ELAD are not in this list because they are headers in both write types and have no
  // run.
  for (const char* l : {"STNM", "STSZ", "STLB", "ELST", "STTP", "SSMP"}) {
    const auto k = std::find(recs.begin(), recs.end(), l) - recs.begin();
    EXPECT_EQ(recs[k + 1], empty) << l;
  }
}

TEST_F(ModelSets, UnknownAndNegativeSetsGetNoBlock) {
  stelst = names(1, {"k", "u", "k", "k"});
  // Set 3 is known but has size -1: it gets no block and uses up no names. Set 4 therefore starts
  // at address 3, right after the two names of set 1, and stel has 2 + 5 = 7 names.
  ssz = {2, 3, -1, 5};
  elad = {1, 0, 3, 3};
  stel = names(12, {"c1", "c2", "p1", "p2", "p3", "p4", "p5"});
  const int32_t u = unit_on();
  elements(u, "4b", 0, 0);
  ASSERT_EQ(err(), "");
  const auto recs = written(u);
  EXPECT_EQ(labels(recs), (std::vector<std::string>{"ELST", "E001", "E004", "STEL", "ELAD"}));
  vxrew(u, e);
  EXPECT_EQ(strings_of(u, "STEL"), (std::vector<std::string>{"c1", "c2", "p1", "p2", "p3", "p4", "p5"}));
}

TEST_F(ModelSets, NoMoreThan999ElementBlocks) {
  // The label has room for three digits, so set 1000 is the first that cannot be numbered.
  numst = 1000;
  std::vector<int32_t> sizes(1000, 0), addr(1000, 1);
  vx::TextArr status(1000, 1), flags(1000, 1);
  status.fill('k');
  flags.fill('n');
  const int32_t u = unit_on();
  // All sets are known but of size 0, so a list of one name will do, and the blocks written are
  // empty.
  wrstel(u, "4b", 1000, 1000, sizes, status, 1, names(12, {"x"}), 0, 0, 1000, flags, 0, addr, e);
  EXPECT_EQ(err(), "E - too many sets");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_TRUE(printed(" Unable to write header Eddd for set 1000\n")) << out();
  const auto l = labels(written(u));
  // The fault comes only when set 1000 is reached: the 999 blocks before it are already on the
  // unit, and STEL is not.
  ASSERT_EQ(l.size(), 1000u);  // ELST and E001 .. E999
  EXPECT_EQ(l[1], "E001");
  EXPECT_EQ(l[999], "E999");
  // In "ha" there are no element blocks to number.
  e.fill();
  wrstel(ha_unit(), "ha", 1000, 1000, sizes, status, 1, names(12, {"x"}), 0, 0, 1000, flags, 0, addr, e);
  EXPECT_EQ(err(), "");
}

// Compares whole files, record by record: asking for the filter when no set or subset is flagged
// must give the same bytes as not asking for it.
TEST_F(ModelSets, FlagsWithoutPostSimulationSetsChangeNothing) {
  post = names(1, {"n", "n", "n", "n"});
  sspost = names(1, {"n", "n"});
  for (const char* wt : {"ha", "4b"}) {
    const int32_t a = unit_on(), b = unit_on();
    all(a, wt, 1, 1);
    all(b, wt, 1, 0);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(written(a), written(b)) << wt;
  }
}

TEST_F(ModelSets, PostSimulationSetsAreLeftOut) {
  // Four sets, the last one a post-simulation set; the subset of set 4 is a
  // post-simulation subset.
  for (const char* wt : {"ha", "4b"}) {
    const int32_t u = ha_unit();
    // Both rounds open the unit in the same way, so for "4b" its mark as a Header Array file is
    // set to 0 before anything is written.
    vxbas1::setvxishafile(u, std::string_view(wt) == "ha" ? 1 : 0, e);
    all(u, wt, 1, 1);
    ASSERT_EQ(err(), "") << wt;
    if (std::string_view(wt) == "4b") {
      const auto l = labels(written(u));
      // The element block of the post-simulation set is still written.
      EXPECT_EQ(l, (std::vector<std::string>{"STNM", "STSZ", "STLB", "ELST", "E001", "E003", "E004", "STEL", "ELAD",
                                             "STTP", "SSI1", "SSMP"}));
      continue;
    }
    EXPECT_EQ(strings_of(u, "STNM"), (std::vector<std::string>{"COM", "IND", "REG"}));
    EXPECT_EQ(ints_of(u, "SSZ ", 3), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(strings_of(u, "ELST"), (std::vector<std::string>{"k", "u", "k"}));
    // The 6 names of sets 1 and 3; their addresses in STEL.
    EXPECT_EQ(strings_of(u, "STEL"), (std::vector<std::string>{"c1", "c2", "r1", "r2", "r3", "r4"}));
    // Addresses are counted afresh: COM takes 1 and 2, so the next free one is 3. IND has no names
    // and gets that 3 in place of the 0 it was given, and REG starts there as well.
    EXPECT_EQ(ints_of(u, "ELAD", 3), (std::vector<int32_t>{1, 3, 3}));
    EXPECT_EQ(strings_of(u, "STTP"), (std::vector<std::string>{"n", "n", "i"}));
    // The ordinary subset: its sets renumbered, its map copied.
    EXPECT_EQ(ints_of(u, "SSLS", 1), (std::vector<int32_t>{1}));
    // REG keeps the number 3 because the set left out comes after it.
    EXPECT_EQ(ints_of(u, "SSBS", 1), (std::vector<int32_t>{3}));
    EXPECT_EQ(ints_of(u, "SSIO", 1), (std::vector<int32_t>{0}));
    EXPECT_EQ(ints_of(u, "SSMS", 1), (std::vector<int32_t>{1}));
    EXPECT_EQ(ints_of(u, "SSMP", 2), (std::vector<int32_t>{2, 4}));
  }
}

TEST_F(ModelSets, SubsetsOfRenumberedSets) {
  // Three sets, set 2 a post-simulation set; subsets: 1 in 3 (ordinary), 3
  // in 3 (ordinary), 2 in 3 (post-simulation).
  numst = 3;
  stnm = names(12, {"A", "P", "C"});
  ssz = {2, 1, 3};
  stlb = names(80, {"a", "p", "c"});
  stelst = names(1, {"k", "k", "k"});
  sttp = names(1, {"n", "n", "n"});
  post = names(1, {"n", "y", "n"});
  stel = names(12, {"a1", "a2", "p1", "c1", "c2", "c3"});
  // A has names 1 and 2, P has 3, and C has 4 to 6.
  elad = {1, 3, 4};
  numss = 3;
  small = {1, 3, 2};
  big = {3, 3, 3};
  offs = {0, 0, 0};
  starts = {1, 3, 6};
  // The maps of the three subsets in turn: 1, 3 for A in C, then 1, 2, 3 for C in itself, then 2
  // for P in C.
  ssmp = {1, 3, 1, 2, 3, 2};
  sspost = names(1, {"n", "n", "y"});
  const int32_t u = unit_on();
  all(u, "4b", 1, 1);
  ASSERT_EQ(err(), "");
  const auto recs = written(u);
  const auto k = std::find(recs.begin(), recs.end(), "SSI1") - recs.begin();
  EXPECT_EQ(ints(recs[k + 1], 4), (std::vector<int32_t>{1, 2, 2, 1, 2}));  // small sets 1, 3 as 1, 2
  EXPECT_EQ(ints(recs[k + 2], 4), (std::vector<int32_t>{1, 2, 2, 2, 2}));  // big set 3 as 2
  EXPECT_EQ(ints(recs[k + 3], 4), (std::vector<int32_t>{1, 2, 2, 0, 0}));
  // The first kept map has two entries, so the second starts at 1 + 2 = 3.
  EXPECT_EQ(ints(recs[k + 4], 4), (std::vector<int32_t>{1, 2, 2, 1, 3}));  // new map starts
  EXPECT_EQ(recs[k + 5], "SSMP");
  // Five of the six entries remain: the last one belonged to the subset of P.
  EXPECT_EQ(ints(recs[k + 6], 4), (std::vector<int32_t>{1, 5, 5, 1, 3, 1, 2, 3}));
}

TEST_F(ModelSets, Faults) {
  // One row of the table: change spoils a fresh model, call runs the writer, and error is the
  // whole text expected in e.
  struct fault {
    const char* what;
    std::function<void(ModelSets&)> change;
    std::function<void(ModelSets&, int32_t)> call;
    std::string error;
  };
  // These three calls set both know and ignore, since flags, sizes, addresses and set numbers are
  // checked on the filtering path; POST or its subset supplies the flag "y" that the path needs.
  const auto sets_call = [](ModelSets& s, int32_t u) { s.sets(u, "ha", 1, 1); };
  const auto elements_call = [](ModelSets& s, int32_t u) { s.elements(u, "ha", 1, 1); };
  const auto subsets_call = [](ModelSets& s, int32_t u) { s.subsets(u, "ha", 1, 1); };
  const fault faults[] = {
      {"upper-case write type", [](ModelSets&) {}, [](ModelSets& s, int32_t u) { s.sets(u, "HA", 0, 0); },
       "E-Unexpected WriteType:HA"},
      {"postsim flag",
       [](ModelSets& s) {
         s.post = names(1, {"n", "x", "n", "y"});
       },
       sets_call, "E-Unexpected STPostsim value:x"},
      {"postsim dimension", [](ModelSets&) {},
       [](ModelSets& s, int32_t u) { wrsts(u, "ha", 4, 4, s.stnm, s.ssz, s.stlb, 1, 1, 3, s.post, s.e); },
       "E-DimSTPostsim error"},
      {"subset postsim flag",
       [](ModelSets& s) {
         s.sspost = names(1, {"n", "?"});
       },
       subsets_call, "E-Unexpected SSPostsim value:?"},
      {"element names of 10",
       [](ModelSets& s) {
         s.stel = names(10, {"a", "b"});
       },
       elements_call, "E-Unexpected size of STEL(1)"},
      {"known ordinary set of negative size",
       [](ModelSets& s) {
         // Only the filtering path refuses this: without the flags, a known set of size -1 was
         // written without error in an earlier test.
         s.ssz = {2, 3, -4, 5};
       },
       elements_call, "E-STSZ should not be negative here"},
      {"element address outside the list",
       [](ModelSets& s) {
         // REG has four elements, so address 9 would need names up to 12, but the list ends at 11.
         s.elad = {1, 0, 9, 7};
       },
       elements_call, recdump::expanded("E 3 120")},
      {"subset of no set",
       [](ModelSets& s) {
         // The subset is an ordinary one and is kept, so its small set must be given a new number,
         // and 0 is not a set.
         s.small = {0, 4};
       },
       subsets_call, recdump::expanded("E 3 210")},
  };
  for (const auto& f : faults) {
    // Assigns only the model part of the fixture, so the changes of the row before are gone while
    // the file helpers stay as they are.
    static_cast<SetData&>(*this) = SetData{};
    e.fill();
    // Without this reset the flag left by one row would satisfy the check of the next.
    vxbas1::st.vxinternalerroroccurred = 0;
    f.change(*this);
    f.call(*this, ha_unit());
    EXPECT_EQ(err(), f.error) << f.what;
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1) << f.what;
  }
}

}  // namespace
