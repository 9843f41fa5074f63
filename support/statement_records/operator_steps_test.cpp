/*
 * Checks the four operator steps against small record stores built by hand, for ordinary results
 * as well as for refused input. Internal errors go through one helper, which also clears the error
 * state so that the next call starts fresh. The push test sets the stack tops itself and carries
 * them from one case to the next, so the order of its cases matters. The other tests keep their
 * cases in tables and run each of them independently.
 */
#include "statement_records/operator_steps.h"

#include <string>
#include <vector>

#include "run_frame/direct_records.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "statement_records/token_records.h"
#include "statement_records/zpstack.h"
#include "vxtest.h"

namespace {

class operator_steps : public vxtest::in_temp_dir {
 protected:
  // REC holding the given records from position 1.
  static vx::TextArr records(const std::vector<std::string_view>& recs) {
    vx::TextArr r(static_cast<int64_t>(recs.size()), 4);
    // Records are numbered from 1 and the vector from 0, hence the + 1.
    for (std::size_t i = 0; i < recs.size(); ++i) r(static_cast<int64_t>(i) + 1).set(recs[i]);
    return r;
  }
  // Looks for the trace anywhere in the output, so other printed text does no harm. The flag and
  // the message are reset at the end because later calls in the same test share them.
  void expect_internal(std::string_view message, std::string_view trace) {
    EXPECT_EQ(err(), message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: " + std::string(trace) + ")"), std::string::npos) << out();
    vxbas1::st.vxinternalerroroccurred = 0;
    e.fill();
  }
};

// The numbers are repeated here instead of being taken from the code under test, so a changed
// precedence has to be entered in both places.
TEST_F(operator_steps, PrecedenceOfEveryOperator) {
  struct {
    std::string_view op;
    int32_t prec;
  } table[] = {{"^", 5},       {"RN", 10},     {"VN", 10},     {"RP", 20},   {"VP", 20},    {"*", 40},
               {"/", 40},      {"SM", 40},     {"R-", 60},     {"V-", 60},   {"R+", 70},    {"V+", 70},
               {"LT", 72},     {"LE", 72},     {"EQ", 72},     {"NE", 72},   {"GT", 72},    {"GE", 72},
               {"NOT", 74},    {"AND", 76},    {"OR", 78},     {"ECE", 80},  {"ESUM", 80},  {"EMAXS", 80},
               {"EMINS", 80},  {"EPROD", 82},  {"RPROD", 88},  {"BCE", 90},  {"RSUM", 90},  {"VSUM", 90},
               {"VSU(", 90},   {"MAXS", 90},   {"MINS", 90},   {")", 100},   {"(", 102},    {"ECOND", 105},
               {"BCOND", 106}, {"EFARG", 111}, {"BFARG", 112}, {":=", 113},  {"EALL", 120}, {"ALL", 130},
               {"EEQ", 140},   {"EFM", 140},   {"EUD", 140},   {"BEQ", 150}, {"BFM", 150},  {"BUD", 150}};
  for (const auto& t : table) {
    // Padded to six characters because zpprec needs a blank to find the end of the name.
    EXPECT_EQ(zpprec(vx::padded(t.op, 6), e), t.prec) << t.op;
    EXPECT_EQ(err(), "");
  }
  // The first three are well formed but not in the table; AL shows that the beginning of ALL is
  // not enough. SUMSUM has no blank, and the last two start with one, so all three fail the length
  // test.
  struct {
    std::string_view op, message;
  } wrong[] = {{"IN    ", "E-Unknown operator: IN"},      {"ISUM  ", "E-Unknown operator: ISUM"},
               {"AL    ", "E-Unknown operator: AL"},      {"SUMSUM", "E-Length error for 'SUMSUM'"},
               {"      ", "E-Length error for '      '"}, {" ALL  ", "E-Length error for ' ALL  '"}};
  for (const auto& w : wrong) {
    EXPECT_EQ(zpprec(w.op, e), -1000) << w.op;
    expect_internal(w.message, "ZPPREC");
  }
}

// The records of an operator go onto OESK and their count beside the
// operator, from memory or from a direct-access file.
TEST_F(operator_steps, OperatorRecordsPushed) {
  using zpstack::st;
  zpstack::zpaoek("p", 10000, 10000, e);
  zpstack::zpaopk("p", 10, 10, e);
  st.tpopsk = 1;
  const vx::TextArr rec = records({"OALL", "I1  ", "S2  ", "XBCO"});
  // Equal positions are an empty stretch: the top stays at 0 and the operator gets a count of 0.
  zppsop(0, 4, rec, 2, 2, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(st.tpoesk, 0);
  EXPECT_EQ(st.oelsk(1), 0);

  // The top is placed one below the 10000 records asked for, so three more need 9999 + 3 = 10002
  // and OESK has to grow. KEEP shows that the old contents survive this.
  st.tpoesk = 9999;
  st.oesk(9999).set("KEEP");
  st.tpopsk = 2;
  zppsop(0, 4, rec, 1, 4, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(st.mmoesk, 20004);
  EXPECT_EQ(st.tpoesk, 10002);
  EXPECT_EQ(st.oelsk(2), 3);
  EXPECT_EQ(st.oesk(9999).str(), "KEEP");
  EXPECT_EQ(st.oesk(10000).str(), "OALL");
  EXPECT_EQ(st.oesk(10002).str(), "S2  ");

  int32_t u = 0, ok = 0;
  vxunit("new", u, e);
  opdir(u, "ops.tmp", "new", "formatted", 4, 0, 0, ok, e);
  // Puts the same four records into the file. The push below is given an empty array, so what it
  // finds must have come from the file; records 3 and 4 raise the top from 10002 to 10004.
  for (int32_t p = 1; p <= 4; ++p) zpptrc(u, p, rec(p), e);
  st.tpopsk = 3;
  zppsop(u, 0, vx::TextArr(), 3, 5, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(st.tpoesk, 10004);
  EXPECT_EQ(st.oelsk(3), 2);
  EXPECT_EQ(st.oesk(10003).str(), "S2  ");
  EXPECT_EQ(st.oesk(10004).str(), "XBCO");

  // ENDPOS below STPOS makes the count -1, which is refused before the operator stack is looked
  // at.
  zppsop(0, 4, rec, 3, 2, e);
  expect_internal("E-Unexpected STPOS, ENDPOS", "ZPPSOP");
  st.tpopsk = 0;
  zppsop(0, 4, rec, 1, 2, e);
  expect_internal("E-Unexpected TPOPSK", "ZPPSOP");

  // A need beyond what a 32-bit size can hold.
  st.tpopsk = 1;
  // Three more records would need INT32_MAX + 2. The push must refuse this and leave both the size
  // and the top as they were. The message is not cleared afterwards, so a case added below would
  // have to do that first.
  st.tpoesk = INT32_MAX - 1;
  zppsop(0, 4, rec, 1, 4, e);
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_EQ(st.mmoesk, 20004);
  EXPECT_EQ(st.tpoesk, INT32_MAX - 1);
}

// Two operands on top of VESK that may begin with the same condition block.
TEST_F(operator_steps, LeadingConditionBlocksCompared) {
  // Q and R are the record counts of the lower and the upper operand; the top is the length of
  // RECS. S1 to S4 are compared in the cases without a message, because after an error the routine
  // may have stopped before setting them all.
  struct {
    std::string_view what;
    std::vector<std::string_view> recs;
    int32_t q, r;
    int32_t found, len, s1, s2, s3, s4;
    std::string_view message;
  } cases[] = {
      {"equal blocks",
       {"C1  ", "XBCO", "C2  ", "XECO", "C3  ", "XBCO", "C2  ", "XECO", "C4  "},
       4,
       4,
       1,
       3,
       2,
       4,
       6,
       8,
       ""},
      {"nested block",
       {"XBCO", "XBCO", "C2  ", "XECO", "XECO", "C5  ", "XBCO", "XBCO", "C2  ", "XECO", "XECO", "C6  "},
       6,
       6,
       1,
       5,
       1,
       5,
       7,
       11,
       ""},
      {"one record differs",
       {"XBCO", "C2  ", "XECO", "C5  ", "XBCO", "C3  ", "XECO", "C5  "},
       4,
       4,
       0,
       0,
       1,
       3,
       5,
       7,
       ""},
      {"lengths differ", {"XBCO", "C2  ", "XECO", "XBCO", "C2  ", "C2  ", "XECO"}, 3, 4, 0, 0, 1, 3, 4, 7, ""},
      {"lower block not closed",
       {"XBCO", "C2  ", "C3  ", "XBCO", "C2  ", "XECO"},
       3,
       3,
       0,
       0,
       1,
       0,
       0,
       0,
       "E-ECOND not found"},
      {"upper block not closed",
       {"XBCO", "C2  ", "XECO", "XBCO", "C2  ", "C3  "},
       3,
       3,
       0,
       0,
       1,
       3,
       4,
       0,
       "E-ECOND not found"},
      {"no lower operand", {"XBCO", "C2  ", "XECO"}, 0, 3, 0, 0, 1, 0, 0, 0, "E-ECOND not found"},
      {"below the stack", {"XBCO", "XECO"}, 2, 2, 0, 0, 0, 0, 0, 0, "E-Unexpected TOP, Q, R"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    const vx::TextArr vesk = records(c.recs);
    // FOUND and LEN start at -1 to prove that the routine sets them to 0 itself, on errors too.
    int32_t found = -1, len = -1, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    zprwsc(0, vesk, static_cast<int32_t>(c.recs.size()), c.q, c.r, found, len, s1, s2, s3, s4, e);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(len, c.len);
    if (!c.message.empty()) {
      expect_internal(c.message, "ZPRWSC");
      continue;
    }
    ASSERT_EQ(err(), "");
    EXPECT_EQ(s1, c.s1);
    EXPECT_EQ(s2, c.s2);
    EXPECT_EQ(s3, c.s3);
    EXPECT_EQ(s4, c.s4);
  }
}

// The five tokens take positions 1 to 2, 3, 4, 5 to 7 and 8. The long name OIN OIN contains the
// letters of the operator and ISUM begins with the same one, yet neither may be found.
TEST_F(operator_steps, OperatorInFoundInAStretch) {
  vx::TextArr vesk(12, 4);
  int32_t pos = 1, n = 0;
  for (auto [tktp, tkint, text] : std::vector<std::tuple<std::string_view, int32_t, std::string_view>>{
           {"rv", 1000, " "}, {"op", 0, "IN"}, {"in", 2, " "}, {"lg", 0, "OIN OIN"}, {"op", 0, "ISUM"}}) {
    zpttk1(0, 12, "MMREC", vesk, pos, tktp, tkint, text, n, e);
    pos += n;
  }
  ASSERT_EQ(err(), "");
  struct {
    int32_t s, e, found;
  } cases[] = {{1, 2, 0}, {1, 3, 1}, {3, 3, 1}, {4, 4, 0}, {5, 8, 0}, {8, 8, 0}};
  for (const auto& c : cases) {
    int32_t found = -1;
    zprwis(12, vesk, c.s, c.e, found, e);
    EXPECT_EQ(err(), "") << c.s << ".." << c.e;
    EXPECT_EQ(found, c.found) << c.s << ".." << c.e;
  }
  int32_t found = -1;
  // An end one below the start is an error here, not an empty stretch.
  zprwis(12, vesk, 3, 2, found, e);
  expect_internal("E-Unexpected BCE,ECO pos", "ZPRWIS");
  // A stretch that ends inside a token is refused by the reader.
  zprwis(12, vesk, 1, 1, found, e);
  expect_internal("E-MAXPOS too small", "ZPRWIS");
}

}  // namespace
