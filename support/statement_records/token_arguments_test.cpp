/*
 * Writes token streams into memory with zpttk1 and checks that the zpnxt4 family of readers
 * returns the right arguments, sets, mappings and next position, or refuses a bad stream with the
 * right message. In each case stream() lays down the tokens and leaves the last written position
 * in end, read() parses from position 1 up to that bound, and the test compares the fixture's
 * fields and a. Store, tables and a are shared by all cases of one test, so stream() has to run
 * before read().
 */
#include <string>
#include <vector>

#include "run_frame/vxbas1.h"
#include "statement_records/token_records.h"
#include "vxtest.h"

namespace {

// One token to be written. The defaults serve tokens whose payload is of the other sort: zpttk0
// ignores text for the integer types and tkint for the text types.
struct argument_tok {
  std::string_view tktp;
  int32_t tkint = 0;
  std::string_view text = " ";
};

// Token streams in memory read by zpnxt4 against small tables: coefficient
// 5 has two arguments, 6 has nine; variable 2 has one; set 1 (REG, 4
// elements) has fixed elements, set 2 (COM, 5) known ones, set 3 (IND, 6)
// neither.  Room for seven arguments and three mappings.
class token_arguments_read : public vxtest::fresh {
 protected:
  vx::TextArr rec{60, 4};
  int32_t end = 0;
  // These sizes are the bounds that zpnxt4 checks against: nargcs with 6 entries refuses
  // coefficient 7, and the seven entries of ieint and its companions turn down NARG 8 or 9.
  vx::Arr1<int32_t> nargcs{6}, nargvc{3}, ssz{3};
  vx::TextArr stelst{3, 1}, stnm{3, 12}, iekind{7, 1};
  vx::Arr1<int32_t> ieint{7}, ieoff{7}, elstn{7}, argnmap{7}, mapint{3}, mapoff{3};
  token_arguments a;
  int32_t next = 0, tkint = 0, tkchal = 0;
  vx::ftext tktp{2}, tkop{6}, tkcha{128};

  void SetUp() override {
    vxtest::fresh::SetUp();
    nargcs(5) = 2;
    nargcs(6) = 9;
    nargvc(2) = 1;
    const char* names[] = {"REG", "COM", "IND"};
    const char* status[] = {"f", "k", "n"};
    for (int32_t s = 1; s <= 3; ++s) {
      ssz(s) = 3 + s;
      stnm(s).set(names[s - 1]);
      stelst(s).set(status[s - 1]);
    }
    // a points at the fixture's arrays, so what zpnxt4 stores through it is read by the tests from
    // ieint, mapint and the others directly.
    a.iekind = &iekind;
    a.ieint = &ieint;
    a.ieoff = &ieoff;
    a.elstn = &elstn;
    a.argnmap = &argnmap;
    a.mxmap = 3;
    a.mxmap_name = "MXMAP";
    a.mapint = &mapint;
    a.mapoff = &mapoff;
    a.nargcs = &nargcs;
    a.nargvc = &nargvc;
    a.numst = 3;
    a.stelst = &stelst;
    a.ssz = &ssz;
    a.stnm = &stnm;
  }
  // The stream from position 1; "jn", "j*" and "np" take the offset that
  // follows as an "os" token.
  void stream(const std::vector<argument_tok>& toks) {
    rec.fill();
    e.fill();
    end = 0;
    // Each token goes right behind the one before it, n being the records it took: "rv" 5 fills
    // position 1, "mp" 3 position 2, and end finishes on the last one.
    for (const argument_tok& t : toks) {
      int32_t n = 0;
      zpttk1(0, 60, "MMREC", rec, end + 1, t.tktp, t.tkint, t.text, n, e);
      ASSERT_EQ(err(), "");
      end += n;
    }
  }
  void read(std::string_view caller = "zgkx") {
    // Reset here because the refusal cases expect the flag to be 1 after their own read; a 1 left
    // by an earlier case would hide a missing report.
    vxbas1::st.vxinternalerroroccurred = 0;
    e.fill();
    zpnxt4(caller, 0, 60, rec, 1, end, next, tktp, tkint, tkop, tkcha, tkchal, a, e);
  }
  // Joins the first characters of iekind for the arguments read, so an index followed by an
  // element gives "ie".
  std::string kinds() const {
    std::string k;
    for (int32_t j = 1; j <= a.narg; ++j) k += iekind(j)[0];
    return k;
  }
};

// Values with their arguments, and indices read first as index expressions.
TEST_F(token_arguments_read, ValuesWithTheirArguments) {
  // kinds, ieint, ieoff, elstn and argnmap have one entry per argument, mapint and mapoff one per
  // mapping over all arguments. In the "coefficient" case each argument has one mapping, so
  // argnmap is {1, 1} and the mappings are 3 with offset 0 and 2 with offset -1.
  struct {
    std::string_view what, caller;
    std::vector<argument_tok> toks;
    std::string_view tktp;
    int32_t narg;
    std::string kinds;
    std::vector<int32_t> ieint, ieoff, elstn, argnmap, mapint, mapoff;
    int32_t qset;
  } cases[] = {
      {"element first", "zgkx", {{"el", 2}, {"st", 2}}, "ie", 1, "e", {2}, {0}, {2}, {0}, {}, {}, 0},
      {"index first", "zgkx", {{"in", 4}}, "ie", 1, "i", {4}, {0}, {0}, {0}, {}, {}, 0},
      {"index with offset first", "zgkx", {{"jn", 4}, {"os", -2}}, "ie", 1, "i", {4}, {-2}, {0}, {0}, {}, {}, 0},
      {"mapping first", "zgkx", {{"mp", 3}, {"in", 1}}, "ie", 1, "i", {1}, {0}, {0}, {1}, {3}, {0}, 0},
      {"coefficient",
       "zgkx",
       {{"rv", 5}, {"mp", 3}, {"in", 1}, {"np", 2}, {"os", -1}, {"el", 3}, {"st", 2}},
       "rv",
       2,
       "ie",
       {1, 3},
       {0, 0},
       {0, 2},
       {1, 1},
       {3, 2},
       {0, -1},
       0},
      {"coefficient by its arguments",
       "zgkx",
       {{"rv", -2}, {"in", 1}, {"jn", 2}, {"os", 1}},
       "rv",
       2,
       "ii",
       {1, 2},
       {0, 1},
       {0, 0},
       {0, 0},
       {},
       {},
       0},
      {"coefficient without arguments", "zgkx", {{"rv", 0}}, "rv", 0, "", {}, {}, {}, {}, {}, {}, 0},
      {"variable with a pointer", "zepla", {{"vv", 2}, {"i*", 4}}, "vv", 1, "*", {4}, {0}, {0}, {0}, {}, {}, 0},
      {"$POS", "zgkx", {{"$p", 0}, {"in", 3}, {"st", 2}}, "$p", 1, "i", {3}, {0}, {0}, {0}, {}, {}, 2},
      {"other token", "zgkx", {{"rc", 0, "1.5"}}, "rc", 0, "", {}, {}, {}, {}, {}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    stream(c.toks);
    read(c.caller);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(tktp.str(), c.tktp);
    EXPECT_EQ(a.narg, c.narg);
    EXPECT_EQ(kinds(), c.kinds);
    for (int32_t j = 1; j <= a.narg; ++j) {
      EXPECT_EQ(ieint(j), c.ieint[j - 1]) << j;
      EXPECT_EQ(ieoff(j), c.ieoff[j - 1]) << j;
      EXPECT_EQ(elstn(j), c.elstn[j - 1]) << j;
      EXPECT_EQ(argnmap(j), c.argnmap[j - 1]) << j;
    }
    // Fatal on a mismatch, because the loop below indexes the expected lists by nmap.
    ASSERT_EQ(a.nmap, static_cast<int32_t>(c.mapint.size()));
    for (int32_t m = 1; m <= a.nmap; ++m) {
      EXPECT_EQ(mapint(m), c.mapint[m - 1]);
      EXPECT_EQ(mapoff(m), c.mapoff[m - 1]);
    }
    EXPECT_EQ(a.qset, c.qset);
    // Each stream here is one token with its arguments, so the read has to stop just past the last
    // record written.
    EXPECT_EQ(next, end + 1);
  }
}

// Quantifiers with their index and set, and whether a condition block
// follows.
TEST_F(token_arguments_read, QuantifiersAndConditions) {
  // qindex is negative for an index pointer: "i*" 4 gives -4. A BCOND is looked at but not
  // consumed, so ALL with its pointer and set ends at next 4 whether a condition follows or not.
  struct {
    std::vector<argument_tok> toks;
    int32_t qindex, qset, qcond, next;
  } cases[] = {
      {{{"op", 0, "ALL"}, {"i*", 4}, {"st", 2}}, -4, 2, 0, 4},
      {{{"op", 0, "ALL"}, {"i*", 4}, {"st", 2}, {"op", 0, "BCOND"}}, -4, 2, 1, 4},
      {{{"op", 0, "RSUM"}, {"in", 1}, {"st", 1}, {"op", 0, "("}}, 1, 1, 0, 4},
      {{{"op", 0, "IMAXS"}, {"jn", 2}, {"os", 1}, {"st", 3}, {"op", 0, "BCOND"}}, 2, 3, 1, 5},
      {{{"op", 0, "BCE"}, {"op", 0, "BCOND"}}, 0, 0, 1, 2},
      {{{"op", 0, "BICE"}, {"op", 0, "BCOND"}}, 0, 0, 1, 2},
      {{{"op", 0, "ESUM"}, {"op", 0, "BCOND"}}, 0, 0, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.toks[0].text));
    stream(c.toks);
    read();
    ASSERT_EQ(err(), "");
    EXPECT_EQ(a.qindex, c.qindex);
    EXPECT_EQ(a.qset, c.qset);
    // ESUM is not among the operators that take a condition, so the BCOND behind it leaves qcond
    // at 0.
    EXPECT_EQ(a.qcond, c.qcond);
    EXPECT_EQ(next, c.next);
  }
}

// Each refusal with its message and the lines that explain it.
TEST_F(token_arguments_read, Refusals) {
  struct {
    std::string_view what, caller;
    std::vector<argument_tok> toks;
    int32_t mxmap;
    std::string_view message;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"caller", "kx", {{"in", 1}}, 3, "E-unexpected caller: kx", {}},
      {"no index", "zgkx", {{"op", 0, "ALL"}, {"st", 1}}, 3, "E-Index expected", {}},
      {"no set", "zgkx", {{"op", 0, "ALL"}, {"in", 1}, {"in", 2}}, 3, "E-Set expected", {}},
      {"pointer", "zgkx", {{"i*", 1}}, 3, "E-Index pointers not expected here", {}},
      {"mappings",
       "zgkx",
       {{"rv", 5}, {"mp", 1}, {"in", 1}, {"mp", 2}, {"in", 2}},
       1,
       "E-Parameter value problem",
       {"(Parameter problem with 'MXMAP'.)", "(Current value is 1 but should be at least 2.)"}},
      {"argument", "zgkx", {{"rv", 5}, {"st", 1}}, 3, "E-Unexpected TKTP1: st", {}},
      {"element without set", "zgkx", {{"el", 1}, {"in", 1}}, 3, "E-Expect set following element", {}},
      {"set number", "zgkx", {{"el", 1}, {"st", 4}}, 3, "E-ELSTN out of range", {"ELSTN(1)=4 is out of range."}},
      {"fixed elements",
       "zepla",
       {{"el", 1}, {"st", 2}},
       3,
       "E-STELST not fixed",
       {"tkint1=2, stelst(tkint1)=k", "Set 'COM' does not have fixed elements."}},
      {"known elements",
       "zgkx",
       {{"el", 1}, {"st", 1}},
       3,
       "E-STELST not known",
       {"tkint1=1, stelst(tkint1)=f", "Set 'REG' does not have known elements."}},
      {"element number",
       "zgkx",
       {{"vv", 2}, {"el", 6}, {"st", 2}},
       3,
       "E-IEINT(INDREC) out of range",
       {"Element number 6 is out of range for set 'COM'."}},
      {"$POS without set", "zgkx", {{"$p", 0}, {"in", 3}, {"in", 4}}, 3, "E-Expect set for $POS", {}},
      // Numbers from the records are checked before they index the tables.
      {"coefficient number", "zgkx", {{"rv", 7}}, 3, "E-Unexpected coefficient number 7 (tables of 6)", {}},
      {"variable number", "zgkx", {{"vv", 0}}, 3, "E-Unexpected variable number 0 (tables of 3)", {}},
      {"arguments", "zgkx", {{"rv", 6}}, 3, "E-Unexpected NARG 9 (room for 7)", {}},
      {"arguments by count", "zgkx", {{"rv", -8}}, 3, "E-Unexpected NARG 8 (room for 7)", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    stream(c.toks);
    // Set for every case, as a lives through the whole loop and the limit of 1 in one case would
    // otherwise carry over.
    a.mxmap = c.mxmap;
    term.clear();
    read(c.caller);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZPNXT4)"), std::string::npos) << out();
    for (std::string_view l : c.lines) EXPECT_NE(out().find(l), std::string::npos) << l << "\n" << out();
  }
}

// The integer forms of the operators read under their real names through
// zpnxt3, zpnxt2 and zpnxpt; zpnxt4 and zpnxpt2 keep them.
TEST_F(token_arguments_read, IntegerFormsRenamed) {
  // RSUM, ALL and EMINS have the same text in both columns: the renaming has to leave them alone.
  struct {
    std::string_view stored, renamed;
  } cases[] = {{"ISUM", "RSUM"}, {"IPROD", "RPROD"}, {"IMAXS", "MAXS"}, {"IMINS", "MINS"},
               {"BICE", "BCE"},  {"RSUM", "RSUM"},   {"ALL", "ALL"},    {"EMINS", "EMINS"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored));
    // An index and a set follow the operator because zpnxt4 demands them after a quantifier;
    // zpnxpt and zpnxpt2 read the operator alone and need neither.
    stream({{"op", 0, c.stored}, {"in", 1}, {"st", 1}});
    read();
    EXPECT_EQ(vxtest::trimmed(tkop), c.stored);
    zpnxt3("zgkx", 0, 60, rec, 1, end, next, tktp, tkint, tkop, tkcha, tkchal, a, e);
    EXPECT_EQ(vxtest::trimmed(tkop), c.renamed);
    zpnxt2(0, 60, rec, 1, end, next, tktp, tkint, tkop, tkcha, tkchal, a, e);
    EXPECT_EQ(vxtest::trimmed(tkop), c.renamed);
    int32_t tkoff = 0;
    zpnxpt(0, 60, rec, 1, end, next, tktp, tkint, tkop, tkoff, tkcha, tkchal, e);
    EXPECT_EQ(vxtest::trimmed(tkop), c.renamed);
    // Brings back the stored name after the renaming reads, since those change only TKOP and not
    // the records.
    zpnxpt2(0, 60, rec, 1, end, next, tktp, tkint, tkop, tkoff, tkcha, tkchal, e);
    EXPECT_EQ(vxtest::trimmed(tkop), c.stored);
    EXPECT_EQ(err(), "");
  }
}

}  // namespace
