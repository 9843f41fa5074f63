/*
 * Runs the expression walker's reduction steps one at a time and compares the token records and
 * stacks they leave with expected results. A typical test pushes values and operators by hand onto
 * the shared stacks of zpstack, calls one step, then reads back the top value as text with its
 * type and form. Values go on in operand order, so the last one pushed is the right operand. The
 * tables hold accepted cases; the refusal tests check the message, the step named in it and often
 * that the stacks keep their heights. The last tests leave the stacks aside and cover token
 * reading and object marking.
 */
#include "statement_records/expression_steps.h"

#include <string>
#include <vector>

#include "statement_records/expression_fixture.h"
#include "statement_records/units1.h"
#include "statement_records/zpkxim.h"

namespace {

using exprtest::fixture;
using list = std::vector<std::string>;

// Adds what the reduction tests share: emptying the stacks between table rows, checking that one
// finished value is left, and supplying the end token of a construct. The stacks are module state,
// so a row that skipped clear() would start on top of the previous row's values.
class steps : public fixture {
 protected:
  // Empties the stacks (keeping their storage) and the terminal, before the
  // next case of a table.
  void clear() {
    // Setting the four tops to zero is enough, because the tops define what counts as occupied.
    // These assignments do not touch the function stack in zpkxim, which has a top of its own.
    auto& s = zpstack::st;
    s.tpvesk = s.tpvtsk = s.tpopsk = s.tpoesk = 0;
    clean();
  }
  // The stacks hold only the result: one value from the first record, no
  // operator.
  void expect_single_result() {
    auto& s = zpstack::st;
    EXPECT_EQ(s.tpvtsk, 1);
    // The single value must account for each record below the top of VESK. Leftover operand
    // records would make the top larger than the value's length; for a zero result both are 0.
    EXPECT_EQ(s.tpvesk, s.velsk(1));
    EXPECT_EQ(s.tpopsk, 0);
    EXPECT_EQ(s.tpoesk, 0);
  }
  // Closes TOPOP with the end token END, whose records stand high in VESK
  // as the statement's own records do.
  void close(const std::string& topop, const std::string& end, int32_t& bodystart) {
    auto& s = zpstack::st;
    // The end token is written at record 150, so VESK needs that room before write() is called.
    // Position 150 is far above the few records of the operands used here, so rebuilding the value
    // at the bottom does not overwrite the end token first.
    if (s.mmvesk < 200) zpstack::zpavek("d", 200, 200, e);
    // The position returned is the one after the token's last record, which is how zprwoe expects
    // NXTPOS: the end records are 150 to next - 1.
    const int32_t next = write(s.vesk, s.mmvesk, "MMVESK", 150, {"op " + end});
    zprwoe(vx::padded(topop, 6), vx::padded(end, 6), 0, 150, next, bodystart, 0, 0, e);
  }
  // For cases where the movement of BODYSTART is of no interest.
  void close(const std::string& topop, const std::string& end) {
    int32_t bodystart = 1;
    close(topop, end, bodystart);
  }
};

// The binary step rebuilds the two operands in infix order, with brackets
// only where an operand's form needs them, and simplifies with 0 and 1.
TEST_F(steps, BinaryOperationsRebuiltAndSimplified) {
  const list x{"rv X"}, sum{"rv Y", "op R+", "rv Z"}, product{"rv X", "op *", "rv Y"};
  // A power in the shape the step itself produces, with both operands already bracketed. As an
  // operand of a product it still has form w, so it gains one more pair of brackets around the
  // whole.
  const list power{"op (", "rv X", "op )", "op ^", "op (", "rv Y", "op )"};
  const list one{"rc 1.0"}, none{};
  // Type and form are pushed exactly as the row gives them and are not derived from the tokens, so
  // a row must pair them sensibly: a sum with w, a product with s, and the types 0 and z with an
  // empty list.
  struct {
    list a;
    char vt1, ec1;
    std::string op;
    list b;
    char vt2, ec2;
    std::string result;
    char type, form;
  } table[] = {
      {x, 'r', 't', "*", sum, 'r', 'w', "X * ( Y R+ Z )", 'r', 's'},
      {product, 'r', 's', "/", {"rv Z"}, 'r', 't', "X * Y / Z", 'r', 's'},
      {{"rv Z"}, 'r', 't', "/", product, 'r', 's', "Z / ( X * Y )", 'r', 's'},
      {sum, 'r', 'w', "*", {"rv X"}, 'r', 't', "( Y R+ Z ) * X", 'r', 's'},
      {x, 'r', 't', "^", {"rv Y"}, 'r', 't', "( X ) ^ ( Y )", 'r', 'w'},
      {none, '0', 't', "R-", sum, 'r', 'w', "RN ( Y R+ Z )", 'r', 't'},
      {x, 'r', 't', "R+", {"rv Y", "op *", "rv Z"}, 'r', 's', "X R+ Y * Z", 'r', 'w'},
      {power, 'r', 'w', "*", {"rv Z"}, 'r', 't', "( ( X ) ^ ( Y ) ) * Z", 'r', 's'},
      {none, '0', 't', "^", x, 'r', 't', "( 0 ) ^ ( X )", 'r', 'w'},
      {x, 'r', 't', "LT", none, '0', 't', "X LT 0", 'l', 't'},
      {x, 'r', 't', "SM", {"vv V", "op V+", "vv W"}, 'v', 'w', "X SM ( V V+ W )", 'v', 's'},
      {x, 'r', 't', "SM", {"rv Y", "op SM", "vv W"}, 'v', 's', "X * Y SM W", 'v', 's'},
      {none, 'z', 't', "V-", {"vv V"}, 'v', 't', "VN V", 'v', 't'},
      {none, 'z', 't', "V-", {"rv X", "op SM", "vv V"}, 'v', 's', "RN X SM V", 'v', 's'},
      {{"vv V"}, 'v', 't', "V-", {"vv V", "op V+", "vv W"}, 'v', 'w', "V V- ( V V+ W )", 'v', 'w'},
      {{"rv X", "op LT", "rv Y"}, 'l', 't', "AND", {"rv Z", "op GT", "rv X"}, 'l', 't', "X LT Y AND Z GT X", 'l', 's'},
      {x, 'r', 't', ":=", sum, 'r', 'w', "X := Y R+ Z", 'r', 'w'},
      // The simplifications.
      {x, 'r', 't', "*", none, '0', 't', "", '0', 't'},
      {none, '0', 't', "/", sum, 'r', 'w', "", '0', 't'},
      {x, 'r', 's', "SM", none, 'z', 't', "", 'z', 't'},
      {sum, 'r', 'w', "^", none, '0', 't', "1.0", '1', 't'},
      {one, '1', 't', "^", x, 'r', 't', "1.0", '1', 't'},
      {x, 'r', 't', "^", one, '1', 't', "X", 'r', 't'},
      {none, '0', 't', "R+", product, 'r', 's', "X * Y", 'r', 's'},
      {one, '1', 't', "*", sum, 'r', 'w', "Y R+ Z", 'r', 'w'},
      {none, 'z', 't', "V+", {"vv V", "op V+", "vv W"}, 'v', 'w', "V V+ W", 'v', 'w'},
      {sum, 'r', 'w', "R-", none, '0', 't', "Y R+ Z", 'r', 'w'},
      {product, 'r', 's', "/", one, '1', 't', "X * Y", 'r', 's'},
      {{"vv V"}, 'v', 't', "V-", none, 'z', 't', "V", 'v', 't'},
      {x, 'r', 't', ":=", none, '0', 't', "X := 0.0", 'r', 't'},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.result + " from " + c.op);
    clear();
    value(c.vt1, c.ec1, c.a);
    value(c.vt2, c.ec2, c.b);
    op(c.op);
    // Starts at a value the step would not set, so that finding 0 afterwards proves the step
    // clears the flag itself when no division by zero occurs.
    int32_t zerohit = 7;
    // Brackets depend on form and side. For X * (Y R+ Z) the right operand has form w and is
    // bracketed, giving form s. X * Y / Z leaves its left product bare, but Z / (X * Y) must
    // bracket the right one, or the value would change.
    zprwob(vx::padded(c.op, 6), 0, zerohit, 0, 0, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(zerohit, 0);
    expect_single_result();
    EXPECT_EQ(top(), c.result);
    EXPECT_EQ(top_type(), c.type);
    EXPECT_EQ(top_form(), c.form);
  }
  // A long operand moves within VESK as it grows.
  EXPECT_GE(zpstack::st.mmvesk, 16);
}

TEST_F(steps, DivisionByTheZeroConstant) {
  // Both settings of ZEROERR must report the hit and leave the stacks alone; they differ in
  // whether an error is raised. With 0 the caller learns of the division from ZEROHIT alone.
  for (int32_t zeroerr : {0, 1}) {
    clear();
    value('r', 't', {"rv X"});
    value('0', 't', {});
    op("/");
    int32_t zerohit = 0;
    zprwob("/     ", zeroerr, zerohit, 0, 0, e);
    EXPECT_EQ(zerohit, 1);
    // Nothing is popped.
    EXPECT_EQ(zpstack::st.tpvtsk, 2);
    EXPECT_EQ(zpstack::st.tpopsk, 1);
    if (zeroerr == 0)
      EXPECT_EQ(err(), "");
    else
      expect_internal("E-Division by zero", "ZPRWOB");
  }
}

TEST_F(steps, BinaryRefusals) {
  // Zero to the power zero is an ordinary error, without the box.
  value('0', 't', {});
  // Both operands have to be zero to be refused: the table above accepts 0 ^ X as a power and
  // reduces a sum raised to zero to 1.0.
  value('0', 't', {});
  op("^");
  int32_t zerohit = 0;
  zprwob("^     ", 0, zerohit, 0, 0, e);
  EXPECT_EQ(err(), "E-Zero raised to the power zero is undefined");
  // The internal error flag must stay 0, since this failure comes from the expression's content
  // and not from a broken stack.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_TRUE(printed("ZPRWOB"));

  // An OR as an operand of AND.
  clear();
  // The OR has form w, which AND does not accept. Closing it in "(" and ")" first would give it
  // form t, as the closing table shows, so a bracketed OR does not meet this refusal.
  value('l', 'w', {"rv X", "op LT", "rv Y", "op OR", "rv Y", "op LT", "rv Z"});
  value('l', 't', {"rv Z", "op GT", "rv X"});
  op("AND");
  zprwob("AND   ", 0, zerohit, 0, 0, e);
  expect_internal("E-Unexpected EC for AND", "ZPRWOB");

  // Types that do not suit the operation: the operands' records listed
  // first.
  clear();
  // X takes one record and the condition three, hence LV1=1 and LV2=3 in the listing, and the last
  // operand record is VESK(4).
  value('r', 't', {"rv X"});
  value('l', 't', {"rv Y", "op LT", "rv Z"});
  op("R+");
  zprwob("R+    ", 0, zerohit, 0, 0, e);
  expect_internal("E-Unexpected value types", "ZPRWOB");
  const std::string o = out();
  const std::size_t lines[] = {o.find("LV1=1, LV2=3"),
                               o.find("VESK(1)=\"C1\""),
                               o.find("VESK(4)=\"C3\""),
                               o.find(" ZPRWOB. OP=\"R+\""),
                               o.find(" ZPRWOB. VT1=\"r\", VT2=\"l\""),
                               o.find("%%%%%%%%")};
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    // The search must succeed before positions are compared. A failed find gives npos, the largest
    // size_t, which would otherwise pass as a position after the previous line.
    ASSERT_NE(lines[i], std::string::npos) << i << "\n" << o;
    if (i > 0) {
      EXPECT_LT(lines[i - 1], lines[i]) << o;
    }
  }

  // NVALUES and NOPS set the stack heights before the call. The first row has both values but no
  // operator, and is still reported as too few values; RN is refused because it is a prefix
  // operation.
  struct {
    int nvalues, nops;
    std::string op;
    int32_t codemode;
    std::string message;
  } refusals[] = {
      {2, 0, "*", 0, "E-TOO FEW VALUES ON STACK"},
      {1, 1, "*", 0, "E-TOO FEW VALUES ON STACK"},
      {2, 1, "RN", 0, "E-UNEXPECTED OPERATION [2]:RN"},
      {2, 1, "*", 1, "E-Code, integer or fix switch set"},
  };
  for (const auto& r : refusals) {
    clear();
    for (int v = 0; v < r.nvalues; ++v) value('r', 't', {"rv X"});
    for (int p = 0; p < r.nops; ++p) op(r.op);
    zprwob(vx::padded(r.op, 6), 0, zerohit, r.codemode, 0, e);
    expect_internal(r.message, "ZPRWOB");
    // A refused operation must leave its operands where they were.
    EXPECT_EQ(zpstack::st.tpvtsk, r.nvalues);
  }
}

// The end of a bracketed construct.
TEST_F(steps, ClosingOperations) {
  const list sum{"rv X", "op R+", "rv Y"};
  // WITH holds the records that follow the begin operation on OESK, such as the index and its set.
  // The end token need not name the begin's own partner: BCE closed by ESUM is accepted and its
  // result is written with ECE.
  struct {
    std::string begin;
    list with;
    char vt, ec;
    list body;
    std::string end, result;
    char type, form;
    // How far BODYSTART must advance, which is the number of begin records for a quantifier,
    // equation or update. ALL with i and COM has three, so BODYSTART goes from 1 to 4; the other
    // constructs in the table leave it at 1.
    int32_t body_moves;
  } table[] = {
      // A zero passes through brackets, sums and conditional expressions.
      {"(", {}, '0', 'w', {}, ")", "", '0', 't', 0},
      {"RSUM", {"in i", "st COM"}, '0', 't', {}, "ESUM", "", '0', 't', 0},
      {"BCE", {}, 'z', 's', {}, "ECE", "", 'z', 't', 0},
      // A zero argument is written as the constant 0.
      {"BFARG", {}, '0', 't', {}, "EFARG", "BFARG 0 EFARG", 'r', 't', 0},
      // Brackets vanish around a sum and stay around a condition.
      {"(", {}, 'r', 'w', sum, ")", "X R+ Y", 'r', 'w', 0},
      {"(",
       {},
       'l',
       'w',
       {"rv X", "op LT", "rv Y", "op OR", "rv Z", "op LT", "rv Y"},
       ")",
       "( X LT Y OR Z LT Y )",
       'l',
       't',
       0},
      {"RSUM", {"in i", "st COM"}, 'r', 'w', sum, "ESUM", "RSUM i COM X R+ Y ESUM", 'r', 't', 0},
      {"RPROD",
       {"in j", "st IND"},
       'r',
       's',
       {"rv X", "op *", "rv Y"},
       "EPROD",
       "RPROD j IND X * Y EPROD",
       'r',
       't',
       0},
      {"BCE", {}, 'r', 't', {"rv X"}, "ESUM", "BCE X ECE", 'r', 't', 0},
      // Quantifiers and statements over the zero expression of variables.
      {"ALL", {"in i", "st COM"}, 'z', 't', {}, "EALL", "ALL i COM EALL", 'v', 't', 3},
      {"BEQ", {}, 'z', 't', {}, "EEQ", "BEQ EEQ", 'v', 't', 1},
      {"BFM", {}, '0', 't', {}, "EFM", "BFM 0 EFM", 'r', 't', 0},
      {"BBS", {}, 'z', 't', {}, "EBS", "BBS EBS", 'z', 't', 0},
      {"BUD", {}, 'r', 'w', {"rv X", "op :=", "rv Y"}, "EUD", "BUD X := Y EUD", 'r', 't', 1},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.begin + " " + c.end);
    clear();
    op(c.begin, c.with);
    value(c.vt, c.ec, c.body);
    int32_t bodystart = 1;
    close(c.begin, c.end, bodystart);
    ASSERT_EQ(err(), "");
    expect_single_result();
    EXPECT_EQ(top(), c.result);
    EXPECT_EQ(top_type(), c.type);
    EXPECT_EQ(top_form(), c.form);
    EXPECT_EQ(bodystart, 1 + c.body_moves);
  }
}

// A condition closed by ECOND leaves the value stack and comes back inside
// the value that closes its owner.
TEST_F(steps, ConditionFoldedIntoItsOwner) {
  op("RSUM", {"in i", "st COM"});
  // BCOND stands directly on its owner RSUM. That adjacency matters, because the closing step
  // appends the condition to the operator found just below.
  op("BCOND");
  value('l', 't', {"rv X", "op GT", "rv Y"});
  close("BCOND", "ECOND");
  ASSERT_EQ(err(), "");
  auto& s = zpstack::st;
  EXPECT_EQ(s.tpvtsk, 0);
  EXPECT_EQ(s.tpvesk, 0);
  ASSERT_EQ(s.tpopsk, 1);
  // RSUM, i and COM are three records, and BCOND, X, GT, Y and ECOND add five. The owner's length
  // must grow with them, or closing RSUM later would copy too few begin records.
  EXPECT_EQ(s.oelsk(1), 8);
  EXPECT_EQ(readable(s.oesk, 1, s.tpoesk), "RSUM i COM BCOND X GT Y ECOND");
  // The body arrives after the condition is gone from VESK, so it is again the first value on the
  // stack.
  value('r', 'w', {"rv X", "op R+", "rv Z"});
  close("RSUM", "ESUM");
  ASSERT_EQ(err(), "");
  expect_single_result();
  EXPECT_EQ(top(), "RSUM i COM BCOND X GT Y ECOND X R+ Z ESUM");
  EXPECT_EQ(top_form(), 't');

  // Without an owner that takes a condition.
  for (const list& below : {list{}, list{"("}}) {
    // Two ways to lack an owner: BCOND alone on the operator stack, and BCOND on a bracket, which
    // takes no condition.
    clear();
    for (const std::string& b : below) op(b);
    op("BCOND");
    value('l', 't', {"rv X", "op GT", "rv Y"});
    close("BCOND", "ECOND");
    expect_internal("E-Unexp OPSK at ECOND", "ZPRWOE");
  }
}

// The end records read from a statement on a direct-access file.
TEST_F(steps, EndRecordsFromAFile) {
  const int32_t unit = direct_file("statement.tmp", 4);
  // Stays empty: with a nonzero unit the token goes to the file, here from record 7 on.
  vx::TextArr none;
  int32_t n = 0;
  zpttk(unit, 0, "MMREC", none, 7, "op", 0, "ESUM", n, e);
  ASSERT_EQ(err(), "");
  op("RSUM", {"in j", "st IND"});
  value('r', 't', {"rv Z"});
  int32_t bodystart = 1;
  // N is the number of records the end token took, so 7 + n is the position just after it.
  zprwoe("RSUM  ", "ESUM  ", unit, 7, 7 + n, bodystart, 0, 0, e);
  ASSERT_EQ(err(), "");
  expect_single_result();
  EXPECT_EQ(top(), "RSUM j IND Z ESUM");
}

// The translator's switches are not built: each step refuses them.
TEST_F(steps, TranslatorSwitchesRefused) {
  for (int32_t which = 0; which < 3; ++which) {
    const int32_t codemode = which == 0, intmode = which == 1;
    // The fix switch is module state and not a parameter, so it is set here. Each round turns on
    // exactly one of the three switches.
    zprw::st.arefixing = which == 2;
    clear();
    value('r', 't', {"rv X"});
    value('r', 't', {"rv Y"});
    // One set of stacks serves all four steps, although it suits none of the later calls fully.
    // This works because the switch is refused before anything is popped, which the two heights at
    // the end confirm.
    op("(");
    op("R+");
    int32_t zerohit = 0, bodystart = 1, state = 8;
    zprwob("R+    ", 0, zerohit, codemode, intmode, e);
    expect_internal("E-Code, integer or fix switch set", "ZPRWOB");
    clean();
    zprwou("RN    ", codemode, intmode, e);
    expect_internal("E-Code, integer or fix switch set", "ZPRWOU");
    clean();
    zprwoe("(     ", ")     ", 0, 1, 2, bodystart, codemode, intmode, e);
    expect_internal("E-Code, integer or fix switch set", "ZPRWOE");
    clean();
    zprwof(state, "op", ")     ", vx::padded("", 24), 0, codemode, intmode, e);
    expect_internal("E-Code, integer or fix switch set", "ZPRWOF");
    EXPECT_EQ(zpstack::st.tpvtsk, 2);
    EXPECT_EQ(zpstack::st.tpopsk, 2);
  }
}

TEST_F(steps, ClosingRefusals) {
  op("RPROD", {"in i", "st COM"});
  // A zero body passes through RSUM but is refused under RPROD, so the two sum-like operators
  // cannot share one rule for zeros.
  value('0', 't', {});
  close("RPROD", "EPROD");
  expect_internal("E-UNEXPECTED VALUE TYPE: 0", "ZPRWOE");
  EXPECT_TRUE(printed("ZPRWOE. VT=\"0\"")) << out();
  EXPECT_TRUE(printed("ZPRWOE. TOPOP=\"RPROD\", TKOP=\"EPROD\"")) << out();

  clear();
  op("RSUM", {"in i", "st COM"});
  value('r', 't', {"rv X"});
  close("RSUM", "EPROD");
  expect_internal("E-UNEXPECTED OPERATIONS", "ZPRWOE");

  clear();
  op("(");
  close("(", ")");
  expect_internal("E-TOO FEW VALUES", "ZPRWOE");

  clear();
  op("(");
  // Type 0 promises a value without records. Giving it one breaks that rule and is caught as a
  // length mismatch.
  value('0', 't', {"rv X"});
  close("(", ")");
  expect_internal("E-length mismatch", "ZPRWOE");
}

TEST_F(steps, PrefixOperations) {
  const list sum{"rv X", "op R+", "rv Y"};
  // OPS is listed from the outermost operation inwards, so its last entry ends on top of OPSK. A
  // form w operand is bracketed, while a product is not: RN X * Y keeps form s. Negating X SM V
  // puts RN on the real factor in front instead of writing VN.
  struct {
    list ops;
    char vt, ec;
    list body;
    std::string result;
    char type, form;
  } table[] = {
      {{"RN"}, '0', 't', {}, "", '0', 't'},
      {{"RP"}, 'r', 'w', sum, "X R+ Y", 'r', 'w'},
      {{"VP"}, 'v', 't', {"vv V"}, "V", 'v', 't'},
      {{"RN"}, '1', 't', {"rc 1.0"}, "RN 1.0", 'r', 't'},
      {{"RN"}, 'r', 'w', sum, "RN ( X R+ Y )", 'r', 't'},
      {{"RN", "RN"}, 'r', 'w', sum, "RN RN ( X R+ Y )", 'r', 't'},
      {{"RN"}, 'r', 's', {"rv X", "op *", "rv Y"}, "RN X * Y", 'r', 's'},
      {{"VN"}, 'v', 's', {"rv X", "op SM", "vv V"}, "RN X SM V", 'v', 's'},
      {{"VN"}, 'v', 't', {"vv V"}, "VN V", 'v', 't'},
      {{"VN"}, 'z', 't', {}, "", 'z', 't'},
      {{"NOT"}, 'l', 't', {"rv X", "op LT", "rv Y"}, "NOT X LT Y", 'l', 't'},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.result);
    clear();
    for (const std::string& o : c.ops) op(o);
    value(c.vt, c.ec, c.body);
    // Applies the operations from the innermost out, matching the stack order. For RN RN on a sum,
    // the first call gives RN ( X R+ Y ) with form t, so the second adds its RN without further
    // brackets.
    for (auto it = c.ops.rbegin(); it != c.ops.rend(); ++it) {
      zprwou(vx::padded(*it, 6), 0, 0, e);
      ASSERT_EQ(err(), "");
    }
    expect_single_result();
    EXPECT_EQ(top(), c.result);
    EXPECT_EQ(top_type(), c.type);
    EXPECT_EQ(top_form(), c.form);
  }
}

TEST_F(steps, PrefixRefusals) {
  // NOT of an AND: the records are written, the value's records listed
  // before the box, and ERRMES set last.
  op("NOT");
  // The condition has seven records. With NOT written in front they move up by one, so the last of
  // them is expected at VESK(8).
  value('l', 's', {"rv X", "op LT", "rv Y", "op AND", "rv Z", "op GT", "rv Y"});
  zprwou("NOT   ", 0, 0, e);
  expect_internal("E-NOT only applies to t", "ZPRWOU");
  const std::string o = out();
  EXPECT_LT(o.find("VESK(1)=\"ONOT\""), o.find("%%%%%%%%")) << o;
  EXPECT_NE(o.find("VESK(8)=\"C2\""), std::string::npos) << o;

  struct {
    std::string op;
    char vt;
    int nvalues;
    std::string message, line;
  } table[] = {
      {"RN", 'l', 1, "E-UNEXPECTED VALUE TYPE FOR REAL OPERATION [2]:l", "VT=\"l\", OP=\"RN\""},
      {"VN", 'r', 1, "E-UNEXPECTED VALUE TYPE FOR VECTOR OPERATION:r", "VESK(1)=\"C1\""},
      {"NOT", 'r', 1, "E-UNEXPECTED VALUE TYPE FOR LOGICAL OPERATION:r", "VESK(1)=\"C1\""},
      {"*", 'r', 1, "E-UNEXPECTED OPERATION [2]:*", "VESK(1)=\"C1\""},
      {"RN", 'r', 0, "E-TOO FEW VALUES ON STACK", ""},
  };
  for (const auto& c : table) {
    clear();
    op(c.op);
    // The last row pushes no value, so there are no records to list and its LINE is empty.
    if (c.nvalues > 0) value(c.vt, 't', {"rv X"});
    zprwou(vx::padded(c.op, 6), 0, 0, e);
    expect_internal(c.message, "ZPRWOU");
    EXPECT_EQ(zpstack::st.tpopsk, 1);
    if (!c.line.empty()) {
      EXPECT_TRUE(printed(c.line)) << out();
    }
  }
}

// A function call followed through its tokens, with the walker's part (the
// arguments and their EFARG) done here.
TEST_F(steps, FunctionCall) {
  int32_t state = 1;
  // An ASSERT inside a lambda leaves just the lambda, so a failed step does not stop the test by
  // itself.
  auto step = [&](const std::string& tktp, const std::string& tkop, const std::string& func = "") {
    zprwof(state, tktp, vx::padded(tkop, 6), vx::padded(func, 24), static_cast<int32_t>(func.size()), 0, 0, e);
    ASSERT_EQ(err(), "") << tkop;
  };
  // Plays the walker's part for one argument. BFARG sends the state back to 1, where a value is
  // expected; after EFARG the walker must set 8 itself, so that the next token may be a comma or
  // the closing bracket.
  auto argument = [&](const std::string& coefficient) {
    step("op", "BFARG");
    EXPECT_EQ(state, 1);
    value('r', 't', {"rv " + coefficient});
    close("BFARG", "EFARG");
    ASSERT_EQ(err(), "");
    state = 8;
  };
  step("fn", "", "MAX");
  EXPECT_EQ(state, 6);
  // The open call is a value of type f under its arguments. The comma and the closing bracket each
  // need two values, the call and a finished argument, which they join.
  EXPECT_EQ(top_type(), 'f');
  // The name is also kept on a separate function stack while the call is open, and the closing
  // bracket must take it off again.
  EXPECT_EQ(zpkxim::st.tpfskzprwof, 1);
  EXPECT_EQ(vxtest::trimmed(zpkxim::st.fnskzprwof(1)), "MAX");
  step("op", "(");
  EXPECT_EQ(state, 7);
  argument("A");
  step("op", ",");
  EXPECT_EQ(state, 7);
  argument("B");
  step("op", ")");
  EXPECT_EQ(state, 2);
  expect_single_result();
  EXPECT_EQ(top(), "MAX ( BFARG A EFARG , BFARG B EFARG )");
  EXPECT_EQ(top_type(), 'r');
  EXPECT_EQ(top_form(), 't');
  EXPECT_EQ(zpkxim::st.tpfskzprwof, 0);
}

TEST_F(steps, FunctionRefusals) {
  struct {
    int32_t state;
    std::string tktp, tkop;
    int nvalues;
    std::string line, message;
  } table[] = {
      {7, "op", ")", 1, "STATE=7, TKOP=\")\"", "E-Unexpected operator for this state"},
      {8, "op", ")", 1, "", "E-Expected TPVTSK at least 2"},
      {8, "op", ",", 1, "", "E-Expected TPVTSK at least 2"},
      {6, "op", "(", 0, "", "E-Expected TPVTSK at least 1"},
      {6, "rv", "", 1, "STATE=6, TKTP=\"rv\"", "E-Expected operator"},
      {1, "op", "(", 0, "", "E-Expected function"},
      {3, "op", "(", 1, "", "E-Unexpected state"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.message);
    clear();
    // The call is pushed by hand with a blank form, bypassing state 1, so nothing is entered on
    // the function stack.
    for (int v = 0; v < c.nvalues; ++v) value('f', ' ', {"fn LOGE", "op ("});
    int32_t state = c.state;
    zprwof(state, c.tktp, vx::padded(c.tkop, 6), vx::padded("", 24), 0, 0, 0, e);
    expect_internal(c.message, "ZPRWOF");
    if (!c.line.empty()) {
      EXPECT_TRUE(printed(c.line)) << out();
    }
    // A refusal must not advance the walker's state.
    EXPECT_EQ(state, c.state);
  }
  // A call closed with no call open on the function stack.
  clear();
  value('f', ' ', {"fn LOGE", "op ("});
  // With two values and a valid state the earlier checks pass, so the empty function stack is what
  // stops the step.
  value('r', 't', {"rv X"});
  int32_t state = 8;
  zprwof(state, "op", ")     ", vx::padded("", 24), 0, 0, 0, e);
  expect_internal("E-Expect tpfskZPRWOF>0 at end of a function", "ZPRWOF");
  EXPECT_TRUE(printed("tpfskZPRWOF=0")) << out();
}

// The integer forms of the sum-like operators come back under their real
// names, with the position after their records unchanged.
TEST_F(steps, TokensReadWithRealForms) {
  struct {
    list tokens;
    std::string kind, tkop;
  } table[] = {
      {{"op ISUM", "in i", "st COM"}, "op", "RSUM"},
      {{"op IPROD"}, "op", "RPROD"},
      {{"op IMAXS"}, "op", "MAXS"},
      {{"op IMINS"}, "op", "MINS"},
      {{"op BICE"}, "op", "BCE"},
      {{"op RSUM"}, "op", "RSUM"},
      {{"op *"}, "op", "*"},
      {{"rv 1234"}, "rv", ""},
      {{"rc 12.25"}, "rc", ""},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.tokens[0]);
    vx::TextArr rec(10, 4);
    const int32_t after = write(rec, 10, "MMREC", 1, c.tokens);
    vx::ftext tktp(2), tkop(6), tkcha(128), tkop2(6);
    int32_t tkint = 0, tkoff = 0, tkchal = 0, next = 0, next2 = 0;
    // Reads the same token with both routines to compare the positions they return. The second
    // call overwrites TKTP, so the kind checked below is the one zpnxpt delivers.
    zpnxpt2(0, 10, rec, 1, after - 1, next2, tktp, tkint, tkop2, tkoff, tkcha, tkchal, e);
    zpnxpt(0, 10, rec, 1, after - 1, next, tktp, tkint, tkop, tkoff, tkcha, tkchal, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(next, next2);
    EXPECT_EQ(vxtest::trimmed(tktp), c.kind);
    EXPECT_EQ(vxtest::trimmed(tkop), c.tkop);
  }
}

TEST_F(steps, ObjectsMarked) {
  vx::TextArr rec(20, 4);
  const int32_t after =
      write(rec, 20, "MMREC", 1, {"op BFM", "rv X", "op :=", "mp Z", "rv MAP", "op *", "vv W", "op EFM"});
  vx::TextArr marks(6, 1);
  marks.fill('n');
  // MARKS has elements of one character, so of "yes" just the y is kept. X and MAP stand for
  // objects 1 and 6, which gives ynnnny; Z has number 3 but is of kind mp and must stay unmarked
  // here.
  zptoix(0, 20, rec, 1, after - 1, "rv", "yes", 6, marks, e);
  ASSERT_EQ(err(), "");
  std::string got;
  for (int32_t i = 1; i <= 6; ++i) got += marks(i)[0];
  EXPECT_EQ(got, "ynnnny");
  zptoix(0, 20, rec, 1, after - 1, "mp", "y", 6, marks, e);
  // COUNT may equal the largest number met: W is object 2, so a limit of 2 is still in range.
  // Earlier marks of other objects stay, giving yvynny.
  zptoix(0, 20, rec, 1, after - 1, "vv", "v", 2, marks, e);
  ASSERT_EQ(err(), "");
  got.clear();
  for (int32_t i = 1; i <= 6; ++i) got += marks(i)[0];
  EXPECT_EQ(got, "yvynny");

  // One token is read once, even when the stretch ends inside it.
  vx::TextArr one(4, 4);
  write(one, 4, "MMREC", 1, {"rv 1234"});
  vx::TextArr many(2000, 1);
  zptoix(0, 4, one, 1, 1, "rv", "y", 2000, many, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(many(1234)[0], 'y');
}

TEST_F(steps, MarkOutOfRange) {
  std::string path;
  units1::st.infun = vxtest::temp_unit(path);
  vx::TextArr rec(20, 4);
  const int32_t after = write(rec, 20, "MMREC", 1, {"rv X", "op *", "rv MAP"});
  vx::TextArr marks(6, 1);
  marks.fill('n');
  // MAP is object 6 and the limit is 5, although the array has six elements. That lets the test
  // read element 6 afterwards and see that it was not written.
  zptoix(0, 20, rec, 1, after - 1, "rv", "y", 5, marks, e);
  expect_internal("E-TKINT out of range", "ZPTOIX");
  EXPECT_NE(vxtest::read_file(path).find("A fatal error has occurred"), std::string::npos);
  EXPECT_EQ(marks(6)[0], 'n');
}

}  // namespace
