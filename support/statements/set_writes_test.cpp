/*
 * Writes sets to temporary files and compares what is read back, along with the messages and
 * traces. The first tests use the fixture's own tables for single sets. The class all_sets builds
 * separate tables of twelve sets, which its tests change before calling write_all; that creates
 * the file, runs zgwase and closes the file, so its contents can then be read.
 */
#include "statements/set_writes.h"

#include <cstdio>
#include <string>
#include <vector>

#include "statements/text_writes.h"
#include "text_file_fixture.h"

namespace {

using set_writes = vxtest::text_file;

TEST_F(set_writes, OneSetInEachForm) {
  // A Header Array of strings, read back.
  const int32_t u = create("one.har");
  // The unit is closed before the contents are read back, so the check sees the finished file.
  zgwse("h", u, 2, labels, "REGS", "The regions", e);
  ASSERT_EQ(err(), "");
  close(u);
  EXPECT_EQ(contents("one.har"), (std::vector<header>{{"REGS", "The regions", {"north", "south", "east"}}}));

  // A text data file: the how-much-data line without header or long name,
  // then the names.
  zgwse("t", unit, 2, labels, "REGS", "The regions", e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(written(), " 3 strings length 12 ;\nnorth\nsouth\neast\n");

  // A GAMS file.
  new_file();
  zgwse("g", unit, 1, labels, "COMS", " ", e);
  ASSERT_EQ(err(), "");
  std::string gams_set = written();
  // The same set is written once through zgwse and once by zgwseg directly, each to a new file, so
  // the two texts can be compared whole.
  new_file();
  zgwseg(unit, 1, labels, e);
  EXPECT_EQ(gams_set, written());
  EXPECT_NE(gams_set.find("SET COM /\n"), std::string::npos);
}

TEST_F(set_writes, OneSetRefused) {
  // Both cases pass the form "x". That the second reports the status of set 3 shows that the
  // status is checked before the form.
  const std::pair<const char*, int32_t> cases[] = {{"E-Unexpected FLFORM", 1}, {"E-Unexpected STELST u", 3}};
  for (const auto& [message, set] : cases) {
    SCOPED_TRACE(message);
    // The message and the global error flag are cleared for each case, so that one case cannot
    // pass on what the one before left behind.
    e.fill();
    vxbas1::st.vxinternalerroroccurred = 0;
    zgwse("x", unit, set, labels, "XXXX", " ", e);
    EXPECT_EQ(err(), message);
    EXPECT_TRUE(boxed());
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGWSE)"), std::string::npos);
  }
  EXPECT_EQ(written(), "");
}

// Twelve sets for WRITE (ALLSETS): 1 COM, 2 REG (postsim), 3 IND (names
// unknown), 4 EMPTY (no elements), 5 and 6 with stored headers that differ
// only in case, 7 to 11 unknown, 12 S12 without a stored header.
class all_sets : public set_writes {
 public:
  void SetUp() override {
    set_writes::SetUp();
    tables(12);
    const char* names[] = {"COM", "REG", "IND", "EMPTY", "FIVE", "SIX", "", "", "", "", "", "S12"};
    const char* headers[] = {"", "REGH", "", "", "abcd", "ABCD", "", "", "", "", "", ""};
    const int32_t sizes[] = {2, 3, 2, 0, 1, 1, 0, 0, 0, 0, 0, 1};
    int32_t next = 1;
    for (int32_t s = 1; s <= 12; ++s) {
      stnm12(s).set(names[s - 1]);
      stelhd(s).set(headers[s - 1]);
      ssz12(s) = sizes[s - 1];
      // The running sum gives the first positions 1, 3, 6, 8, 8, 9 for the first six sets and 10
      // for the last. EMPTY takes no room, so it shares position 8 with FIVE. The sizes add up to
      // the ten names filled in below.
      elad12(s) = next;
      next += sizes[s - 1];
      stelst12(s).set(s == 3 || (s >= 7 && s <= 11) ? "u" : "k");
      stpostsim(s).set(s == 2 ? "y" : "n");
      stlb(s).set("Label of " + std::string(names[s - 1]));
    }
    const char* els[] = {"agri", "manu", "north", "south", "east", "i1", "i2", "e5", "e6", "e12"};
    for (int32_t k = 1; k <= 10; ++k) stel12(k).set(els[k - 1]);
  }
  void tables(int32_t n) {
    for (vx::TextArr* t : {&stnm12, &stelhd, &stelst12, &stpostsim, &stlb}) {
      const std::size_t len = t == &stlb ? 80 : t == &stnm12 ? 12 : t == &stelhd ? 4 : 1;
      t->allocate(n, len);
    }
    elad12.allocate(n);
    ssz12.allocate(n);
    // Size 0 and first position 1 make each set a valid empty one until a test fills it in. The
    // test with 5000 sets relies on this for its last set.
    ssz12.fill(0);
    elad12.fill(1);
  }
  // The long name of a set with its label.
  static std::string longname(const std::string& set) { return "Set " + vx::padded(set, 12) + " Label of " + set; }
  void write_all(const std::string& file, int32_t fstpas, int32_t pass3, std::string_view form = "h") {
    const int32_t u = create(file);
    // NUMST is the size of the table of names, so a test changes the number of sets, and with it
    // the step between headers, by calling tables.
    zgwase(form, u, fstpas, pass3, static_cast<int32_t>(stnm12.size()), l12, stlb, stelhd, stpostsim, e);
    close(u);
  }

  vx::TextArr stnm12, stelhd, stelst12, stpostsim, stlb, stel12{10, 12};
  vx::Arr1<int32_t> elad12, ssz12;
  // Declared after the tables because members are initialised in the order of their declaration,
  // and this one is built from them.
  vx::set_labels l12{stnm12, stelst12, elad12, ssz12, stel12};
};

TEST_F(all_sets, FirstPassAndPostsimPass) {
  write_all("first.har", 1, 0);
  ASSERT_EQ(err(), "");
  // REG is left out as a postsim set, and IND and 7 to 11 as unknown. FIVE and SIX clash with each
  // other's stored header and move on by 12, to 17 and 18. The order is that of the set numbers,
  // not of the headers.
  EXPECT_EQ(contents("first.har"), (std::vector<header>{{"0001", longname("COM"), {"agri", "manu"}},
                                                        {"0004", longname("EMPTY"), {}},
                                                        {"0017", longname("FIVE"), {"e5"}},
                                                        {"0018", longname("SIX"), {"e6"}},
                                                        {"0012", longname("S12"), {"e12"}}}));
  EXPECT_NE(out().find("\n  (Writing all sets with known elements.)\n  (Set 'COM')\n"), std::string::npos) << out();
  EXPECT_EQ(out().find("(Set 'REG')"), std::string::npos);

  term.clear();
  write_all("pass3.har", 0, 1);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(contents("pass3.har"), (std::vector<header>{{"REGH", longname("REG"), {"north", "south", "east"}}}));
  EXPECT_NE(out().find(" (Set 'REG')"), std::string::npos);
}

TEST_F(all_sets, HeadersThatClash) {
  // Another set's stored header "0012": set 12 moves on by NUMST, and set
  // 1 keeps its own.
  stelhd(1).set("0012");
  write_all("clash.har", 1, 0);
  ASSERT_EQ(err(), "");
  const auto c = contents("clash.har");
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].name, "0012");
  EXPECT_EQ(c[4].name, "0024");

  // The long name keeps the padding of the set name and is cut at 70.
  stlb(1).set(std::string(80, 'L'));
  // Set 1 goes back to having no stored header; its long name is 17 characters in front of the
  // label and 53 of the label's 80.
  stelhd(1).set(" ");
  write_all("long.har", 1, 0);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(contents("long.har")[0].longname, "Set " + vx::padded("COM", 12) + " " + std::string(53, 'L'));
}

TEST_F(all_sets, NumberOfFiveDigits) {
  // 5000 sets; the last has the header 5000 that set 1 has stored, so that
  // its next header would be 10000.
  tables(5000);
  for (int32_t s = 1; s <= 5000; ++s) {
    stelst12(s).set("u");
    stpostsim(s).set("n");
  }
  stelhd(1).set("5000");
  // The only known set, so the loop skips the other 4999. Its header fails before putcv is
  // reached, which is why the file must hold no arrays.
  stelst12(5000).set("k");
  stnm12(5000).set("LAST");
  write_all("many.har", 1, 0);
  EXPECT_EQ(err(), "E-Internal write error");
  EXPECT_NE(out().find("** ERROR during internal write."), std::string::npos);
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGWASE)"), std::string::npos);
  EXPECT_TRUE(contents("many.har").empty());
}

TEST_F(all_sets, Refused) {
  struct refused {
    const char* message;
    int32_t fstpas, pass3;
    const char* form;
  };
  // Each case has just one wrong argument: the first a valid form but neither pass, the second a
  // valid pass but the wrong form.
  const refused cases[] = {{"E-Expect FSTPAS or PostsimPass3 to be true here", 0, 0, "h"},
                           {"E-Unexpected FLFORM", 1, 0, "t"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    e.fill();
    vxbas1::st.vxinternalerroroccurred = 0;
    write_all("refused.har", c.fstpas, c.pass3, c.form);
    EXPECT_EQ(err(), c.message);
    EXPECT_TRUE(boxed());
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGWASE)"), std::string::npos);
    EXPECT_TRUE(contents("refused.har").empty());
    // Removed so that the next case creates its file afresh.
    std::remove("refused.har");
  }
}

}  // namespace
