/*
 * Runs set expressions written as text through zgstexp and zgstexp1 and compares sizes, names,
 * messages and error flags with tables of expected values. Each test calls build first, which
 * resets the shared tables and lays out the base sets with S behind them, then eval, then reads
 * the outcome back from the fixture and from STEL. The parser tests put on_file between the two,
 * which moves the names to the element file and blanks STEL, so a name found afterwards shows
 * which store was used.
 */
#include "statements/set_evaluation.h"

#include <algorithm>
#include <string>

#include "command_file/vxcm.h"
#include "command_file/zgbas1.h"
#include "model_tables/kxinc3.h"
#include "run_frame/vxbas1.h"
#include "set_evaluation_fixture.h"

namespace {

using vxtest::ParserEvaluation;
using vxtest::SetEvaluation;
using vxtest::trimmed;

// A result keeps the left operand's order and then adds the right operand's new names in their own
// order: C u B gives a3 b1 a1 and then only b2, since b1 is already there. A u B i C tells the
// grouping apart: from the left it loses a2, while A u (B i C) keeps it.
TEST_F(SetEvaluation, ResultsInTheOrderOfTheirOperands) {
  const struct {
    const char* expr;
    const char* names;
  } rows[] = {
      {"A + B", "a1 a2 a3 b1 b2"},
      {"A - SUB", "a2"},
      {"A - CA", "a1 a3"},  // CA's A2 lies in A: case does not count
      {"A - \"a2\"", "a1 a3"},
      {"A \\ OUT", "a2 a3"},  // never fails
      {"A \\ A", ""},
      {"A i C", "a1 a3"},  // A's order, not C's
      {"E i A", ""},
      {"A u C", "a1 a2 a3 b1"},
      {"C u B", "a3 b1 a1 b2"},
      {"A u B i C", "a1 a3 b1"},  // (A u B) i C
      {"A u ( B i C )", "a1 a2 a3 b1"},
      {"( A )", "a1 a2 a3"},
      {"\"x\"", "x"},
      {"A + \"x\" + \"y\"", "a1 a2 a3 x y"},
      {"( E + \"x\" ) u E", "x"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.expr);
    build(r.expr);
    eval();
    EXPECT_EQ(err(), "");
    EXPECT_EQ(doneok, 1);
    EXPECT_EQ(trimmed(errortype), "");
    const std::string want = r.names;
    // Names are separated by single blanks, so their number is the blanks plus one; the empty
    // result needs its own case or it would count as 1.
    EXPECT_EQ(size, want.empty() ? 0 : static_cast<int32_t>(std::count(want.begin(), want.end(), ' ') + 1));
    EXPECT_EQ(names(size), want);
  }
}

// The texts of the messages a failed operand check prints.
const std::string sorry = "  %% Sorry, there was an error while working out the\n      expression for set \"S\".\n";
const std::string union_hint = "  Maybe use operator \"UNION\" here instead of \"+\"?\n";
const std::string comp_hint = "  Maybe use relative complement operator \"\\\" here instead of \"-\"?\n";

// The element named is the first offender in the second operand's order and spelling: A + C shares
// a1 and a3 but reports a3, which comes first in C, and A + CA reports A2, not a2. Operands are
// called sets only when both are single set names; otherwise both are shown as expressions in
// angle brackets.
TEST_F(SetEvaluation, OperandChecksNameTheElement) {
  const struct {
    const char* expr;
    const char* type;
    const char* error;
    std::string lines;
  } rows[] = {
      {"A + C", "disj union", "E-Sets not disjoint",
       "  Problem forming disjoint union of sets \"A\" and \"C\"\n   since element \"a3\" is in both sets.\n" +
           union_hint},
      {"A + CA", "disj union", "E-Sets not disjoint",
       "  Problem forming disjoint union of sets \"A\" and \"CA\"\n   since element \"A2\" is in both sets.\n" +
           union_hint},
      {"( A u B ) + C", "disj union", "E-Sets not disjoint",
       "  Problem forming disjoint union of expressions  <(AuB)> and\n   <C>  since element \"a3\" is in both "
       "sets.\n" +
           union_hint},
      {"A - OUT", "set comp", "E-Error forming set complement",
       "  Problem forming complement of set \"OUT\" in \"A\"\n   since element \"zz\" is in first set above but not "
       "in second.\n" +
           comp_hint},
      {"( A u \"x\" ) - OUT", "set comp", "E-Error forming set complement",
       "  Problem forming complement of expression <OUT> in <(Au\"x\")>\n   since element \"zz\" is in first "
       "expression above but not in second.\n" +
           comp_hint},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.expr);
    build(r.expr);
    eval();
    EXPECT_EQ(err(), r.error);
    EXPECT_EQ(doneok, 0);
    EXPECT_EQ(trimmed(errortype), r.type);
    EXPECT_EQ(out().rfind("  \n" + sorry + r.lines + "  \n   (ERROR RETURN FROM ROUTINE: ZGSTEXP)\n", 0), 0u) << out();
    // A bad operand is the user's mistake, so the call fails without raising the internal error
    // flag.
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
    EXPECT_EQ(names(1), "");  // nothing written
  }
}

// With sizes alone the operators are plain arithmetic: A - OUT gives 3 - 2 = 1 although zz is not
// in A, which fails once names are compared. A union needs the names to find duplicates, so A u C
// is worked out in full even when nothing is to be written: 3 + 3 - 2 = 4.
TEST_F(SetEvaluation, SizesAloneAndNamesOnlyWhenAsked) {
  const struct {
    const char* expr;
    int32_t doelements, justdosize, size;
    const char* names;
  } rows[] = {
      {"A + B", 0, 1, 5, ""},
      {"A - OUT", 0, 1, 1, ""},  // no names looked at
      {"( A + \"x\" ) - SUB", 0, 1, 2, ""},
      {"A u C", 0, 0, 4, ""},  // worked out but not written
      {"A u C", 1, 0, 4, "a1 a2 a3 b1"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.expr);
    build(r.expr);
    eval("zg", r.doelements, r.justdosize);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(doneok, 1);
    EXPECT_EQ(size, r.size);
    // Unwritten slots are blank and trim away to the empty text, so an empty expectation proves
    // that S's places were left alone.
    EXPECT_EQ(names(r.size), r.names);
  }
}

// S is set number 9, behind the eight base sets, so term 10 names no set and term 9 is S itself.
// In A B the printed ThisOpInt=2 is B's set number. A ( B ) is caught only by the closing count,
// which finds two operands left instead of one.
TEST_F(SetEvaluation, ImpossibleRequestsAreInternalErrors) {
  const struct {
    const char* expr;
    const char* caller;
    int32_t doelements, justdosize;
    const char* error;
    const char* before = "";  // a line printed before the box
    int32_t size_of_s = 0;
  } rows[] = {
      {"A", "kx", 1, 0, "E-Unexpected CALLER: kx"},
      {"A", "zg", 1, 1, "E-Do not allow both JustDoSize and DoElements true"},
      {"A u B", "zg", 0, 1, "E-When JustDoSize is true, do not expect u"},
      {"", "zg", 1, 0, "E-Expect STATE=2 at end of expression"},
      {"A u", "zg", 1, 0, "E-Expect STATE=2 at end of expression"},
      {"A u u B", "zg", 1, 0, "E-Unexpected OP in state 1: u"},
      {") A", "zg", 1, 0, "E-Unexpected OP in state 1: )"},
      {"#-8", "zg", 1, 0, "E-Unexpected value in state 1"},
      {"A B", "zg", 1, 0, "E-Unexpected value in state 2", " ThisOpInt=2\n"},
      {"A #-19", "zg", 1, 0, "E-Unexpected value in state 2", " ThisOpInt=-19\n"},
      {"( A", "zg", 1, 0, "E-Unexpected operator in state 2: ("},
      {"A ( B )", "zg", 1, 0, "E-Expect TopSetExpStack=1 and TopSetExpOpStack=1",
       " TopSetExpStack=2, TopSetExpOpStack=1\n"},
      {"A + #-22", "zg", 1, 0, "E-DimSetSingletonArray problem", " SingletonPos=2, DimSetSingletonArray=1\n"},
      {"\"x\"", "zp", 1, 0, "E-Expect ELTUN nonzero"},
      // Terms and tables that do not fit are refused before they are used.
      {"#10", "zg", 1, 0, "E-Unexpected set number in set expression"},
      {"A u #9", "zg", 1, 0, "E-Unexpected set number in set expression", "", -1},  // size unknown
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.expr + std::string(" ") + r.caller);
    build(r.expr);
    ssz(s) = r.size_of_s;
    // Cleared for each row, since a flag left at 1 by the row before would satisfy the check
    // below.
    vxbas1::st.vxinternalerroroccurred = 0;
    eval(r.caller, r.doelements, r.justdosize);
    EXPECT_EQ(err(), r.error);
    EXPECT_EQ(doneok, 0);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    const std::string o = out();
    // An empty text matches at position 0 of anything, so rows without a preceding line pass here
    // and are judged by the next check.
    EXPECT_EQ(o.rfind(r.before, 0), 0u) << o;
    EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: ZGSTEXP)\n   (" + std::string(r.error) + ")"), std::string::npos)
        << o;
  }
}

TEST_F(SetEvaluation, NamesOutsideStelAreRefused) {
  // An operand whose names would lie beyond MMEL.
  build("A + B");
  // B has two names, so a block that starts at the last place of STEL would end one place beyond
  // it.
  elad(number["B"]) = kxinc3::st.mmel;
  eval();
  EXPECT_EQ(err(), "E-Unexpected set number in set expression");
  // A result with no room left for its names.
  build("A + B", 4);
  // The base sets use 13 names, so S starts at 14 and room for 4 ends at 17; the five names of A +
  // B would need 14 to 18.
  eval();
  EXPECT_EQ(err(), "E-Unexpected element positions");
  EXPECT_NE(out().find(" First position=14, number of names=5\n"), std::string::npos) << out();
  EXPECT_EQ(doneok, 0);
}

TEST_F(SetEvaluation, StacksNotAllocatedAreRefused) {
  build("A + B");
  // Only the stack of names goes; the operand and operator stacks stay allocated, so checking
  // those alone would miss this.
  zgbas1::st.setexpeltstack.deallocate();  // as a failed growth leaves it
  eval();
  EXPECT_EQ(err(), "E-Expect the set-expression stacks to be allocated");
  EXPECT_EQ(doneok, 0);
}

TEST_F(SetEvaluation, StacksGrowAndEveryEvaluationStartsEmpty) {
  // Must be set before build, which passes it on when it allocates the stacks.
  small_stacks = 1;  // 2 entries each
  build("( ( A u B ) + ( \"x\" u \"y\" ) ) i ( A + B + \"x\" + \"y\" )");
  ASSERT_EQ(zgbas1::st.dimsetexpeltstack, 2);
  // The second pass runs on stacks already grown and used; entries left over from the first would
  // upset its operand count or its names.
  for (int pass = 0; pass < 2; ++pass) {
    eval();
    EXPECT_EQ(err(), "");
    EXPECT_EQ(names(size), "a1 a2 a3 b1 b2 x y");
  }
  EXPECT_GT(zgbas1::st.dimsetexpstack, 2);
  EXPECT_GT(zgbas1::st.dimsetexpopstack, 2);
  // Both sides of the intersection hold seven names at the same time, 7 + 7 = 14.
  EXPECT_GE(zgbas1::st.dimsetexpeltstack, 14);
}

TEST_F(ParserEvaluation, NamesFromAndToTheElementFile) {
  build("A u C u \"x\" i ( B + \"x\" )");
  // Has to follow build, because it copies the names that build put into STEL to the file before
  // blanking them.
  on_file();
  eval("zp", 1, 0, msgunit);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(doneok, 1);
  ASSERT_EQ(size, 2);
  EXPECT_EQ(record(elad(s)) + " " + record(elad(s) + 1), "b1 x");
  // The result went to the file's records alone; STEL is still blank.
  EXPECT_EQ(names(2), "");
  EXPECT_TRUE(reports.empty());
}

TEST_F(ParserEvaluation, AnOperandErrorIsASemanticErrorOfTheStatement) {
  build("A + C");
  on_file();
  eval("zp", 1, 0, msgunit);
  // The failure shows only in DoneOK, ErrorType and the report, so a caller that tests ERRMES
  // alone would miss it.
  EXPECT_EQ(err(), "");
  EXPECT_EQ(doneok, 0);
  EXPECT_EQ(trimmed(errortype), "disj union");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].statement, 4);
  EXPECT_EQ(reports[0].position, 77);
  const std::string lines[] = {" Problem forming disjoint union of sets \"A\" and \"C\"\n",
                               "  since element \"a3\" is in both sets.\n",
                               " Maybe use operator \"UNION\" here instead of \"+\"?\n"};
  // The terminal's lines begin with one blank more; no "Sorry" line with the parser.
  EXPECT_EQ(out(), " " + lines[0] + " " + lines[1] + " " + lines[2]);
  EXPECT_EQ(vxtest::read_file(msgpath), lines[0] + lines[1] + lines[2]);
  EXPECT_EQ(record(elad(s)), "");  // nothing written
}

TEST_F(ParserEvaluation, TheLeastReportShowsTheStatement) {
  // Without the parser's report in place: the statement with its marker.
  build("A + C");
  on_file();
  // Set after on_file, which installs the recording report and would otherwise replace this one.
  site.zpsme2 = vx::least_semantic_report;
  vxcm::vxalcm("p", 1, 40, e);
  const std::string stmt = "xset S = A + C ;";
  for (std::size_t i = 0; i < stmt.size(); ++i) vxcm::st.cmch(static_cast<int64_t>(i + 1)) = stmt[i];
  // Statement 1 occupies characters 1 to 16 of CMCH.
  vxcm::st.cmst(1) = 1;
  vxcm::st.cmen(1) = static_cast<int32_t>(stmt.size());
  vxcm::st.ncm = 1;
  site.statement = 1;
  // Character 12 of the statement is the "+" whose operands overlap.
  site.position = 12;
  eval("zp", 1, 0, msgunit);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(doneok, 0);
  EXPECT_NE(out().find("xset S = A + C ;"), std::string::npos) << out();
  EXPECT_NE(out().find("Semantic error in Command file statement number 1"), std::string::npos) << out();
}

TEST_F(SetEvaluation, PartsOfAnExpressionAsText) {
  build("( A u B ) i \"x\" + SUB");
  const int32_t first = 4;  // behind PRE's three terms
  const struct {
    int32_t from, to;
    const char* text;
    int32_t single;
  } rows[] = {
      {first, first + 6, "(AuB)i\"x\"", 0},     {first + 1, first + 1, "A", 1},
      {first + 6, first + 6, "\"x\"", 0},       {first + 8, first + 8, "SUB", 1},
      {first, first + 8, "(AuB)i\"x\"+SUB", 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    vx::ftext text(2048);
    // Starts at neither 0 nor 1, so the call has to set it in every row.
    int32_t single = -1;
    // The 1 skips PRE's quoted name q; S's own quoted names come after it in the shared table.
    zgstexp1(first, 1, r.from, r.to, s, s, s, stnm, single, text, e);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(trimmed(text), r.text);
    EXPECT_EQ(single, r.single);
  }
  // The whole text has 13 characters, but the call stops at the first term that does not fit:
  // (AuB)i takes 6 and the quoted x 3 more, which gives the 9 reported against 8.
  vx::ftext shorttext(8);
  int32_t single = 0;
  zgstexp1(first, 1, first, first + 8, s, s, s, stnm, single, shorttext, e);
  EXPECT_EQ(err(), "E-ThisExpression not long enough");
  EXPECT_NE(out().find(" ExpLen=9, LenOutputString=8\n"), std::string::npos) << out();
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGSTEXP1)"), std::string::npos);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

}  // namespace
