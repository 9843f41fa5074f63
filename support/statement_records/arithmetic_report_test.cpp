/*
 * Tests the terminal report, the final error text and the coefficient file that zgier produces for
 * an arithmetic failure in a formula. A test lists the formula as tokens, adjusts the shared state
 * in aritherror, kxinc5 and zgbas1, and calls run, where group writes the tokens to a rewound unit
 * before zgier reads them. SetUp describes a failure at the first division, and the tests change
 * single fields of that state. Output is compared whole with whole_report or piecewise through
 * in_order. Since run clears only the terminal text, a test calls clean before a further run; the
 * fault test calls zgier directly and resets the state itself.
 */
#include <string>
#include <tuple>
#include <vector>

#include "command_file/zgbas1.h"
#include "fault_loop.h"
#include "header_arrays/counted_records.h"
#include "recdump.h"
#include "run_frame/arithmetic_checks.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "run_frame/zgdebg.h"
#include "statement_records/aritherror.h"
#include "statement_records/token_records.h"
#include "statements/value_writer_fixture.h"

namespace {

using report_tok = std::tuple<std::string, int32_t, std::string>;

// The three parts are the token's kind, number and text; a part that the kind does not use stays 0
// or empty.
report_tok op(const std::string& o) { return {"op", 0, o}; }
report_tok rv(int32_t k) { return {"rv", k, ""}; }
report_tok ix(int32_t k) { return {"in", k, ""}; }

// ALL c COM: U(c) := U(c) * S / IC(c) + S
const std::vector<report_tok> formula{op("BFM"),      op("ALL"), ix(1),         {"st", vxtest::COM, ""},
                                      rv(vxtest::U),  ix(1),     op(":="),      rv(vxtest::U),
                                      ix(1),          op("*"),   rv(vxtest::S), op("/"),
                                      rv(vxtest::IC), ix(1),     op("R+"),      rv(vxtest::S),
                                      op("EALL"),     op("EFM")};

// Holds the state zgier reads besides its arguments. It lives in globals, so a field that a test
// changes keeps its value for the later runs of that test.
class report : public vxtest::value_writer {
 protected:
  void SetUp() override {
    value_writer::SetUp();
    auto& k5 = kxinc5::st;
    // Two indices, c as number 1 and r as number 2; ix(1) in the token lists therefore prints as
    // c.
    k5.mmnin = k5.numin = 2;
    k5.innam = vx::TextArr(2, 12);
    k5.innam(1).set("c");
    k5.innam(2).set("r");
    auto& a = aritherror::st;
    a.currentaction = "formula for coefficient \"U\"";
    a.currentaction2 = "at line 12 in the ZEP file";
    a.currentigtp = "fm";
    // Counts divisions from 1 in the order they are met. The formula has one division, so 1
    // selects it and 2 or 3 selects none.
    a.errordivno = 1;
    auto& z = zgbas1::st;
    z.assertfailfilename = "m-assert-arith-fail.har";
    // The coefficient values go to this unit as headers; the name set above is the one quoted in
    // the report.
    z.assertfailunit = create("m-assert-arith-fail.har");
  }
  void TearDown() override {
    // A unit of 0 means that the test has closed the file already, as AssertArithFailFile does,
    // and must not be closed twice.
    if (zgbas1::st.assertfailunit != 0) close(zgbas1::st.assertfailunit);
    value_writer::TearDown();
  }
  // A unit on a file holding the statement's record group: its token records
  // as one counted array.
  int32_t group(const std::vector<report_tok>& tokens) {
    // Room for 200 records of 4 characters. The store does not grow here, so a longer formula
    // needs a larger size, both here and in the two calls that are given 200.
    vx::TextArr rec(200, 4);
    int32_t pos = 1;
    for (const auto& [kind, value, text] : tokens) {
      int32_t n = 0;
      zpttk1(0, 200, "MMREC", rec, pos, kind, value, text, n, e);
      // A token may take more than one record, so the position moves by the count that zpttk1
      // returns and ends one past the last record.
      pos += n;
    }
    std::string path;
    const int32_t u = recdump::unit_on({}, path);
    paths.push_back(path);
    wr1c1b(u, 200, rec, 1, pos - 1, 1024, "    ", e);
    // zgier reads from the current position, so the unit must stand at its start again.
    EXPECT_EQ(vxfiles::rewind(u), 0);
    EXPECT_EQ(err(), "");
    return u;
  }
  // The report's terminal text for code IER.
  std::string run(int32_t ier, const std::vector<report_tok>& tokens = formula) {
    const int32_t u = group(tokens);
    // Cleared after the group is written, so that the returned text comes from zgier alone.
    term.clear();
    zgier(ier, u, e);
    return out();
  }
  std::vector<std::string> paths;
};

// The texts appear in this order in the output.
::testing::AssertionResult in_order(const std::string& out, const std::vector<std::string>& texts) {
  // The search resumes after the previous match, so a text listed twice must also occur twice, and
  // a text found only before its predecessor counts as missing.
  std::size_t at = 0;
  for (const std::string& t : texts) {
    at = out.find(t, at);
    if (at == std::string::npos) return ::testing::AssertionFailure() << "missing \"" << t << "\" in\n" << out;
    at += t.size();
  }
  return ::testing::AssertionSuccess();
}

// The complete text for IER 2 with the state of DivisionByZero, compared exactly, trailing blanks
// included. AfterTheFloatingPointCheck cuts a piece out of it by searching for "[See Section" and
// "(ERROR" with three blanks before each, so those line starts must stay as they are.
const std::string whole_report = R"(  
     Arithmetic error report
     -----------------------
  
  %% Error doing formula for coefficient "U",
     at line 12 in the ZEP file.
  
     Division by zero when this is not allowed.
     This occurred first when:
  
     numerator=3.5000000
     (There are 2 active indices)
     index "c" from set "COM", value "manu" (element 2)
     index "r" from set "REG", value "1" (element 1)
  
     Expression for numerator is:
  
       U(c) * S
  
  
     Expression for the denominator is:
  
       IC(c)
  
  
     Expression being evaluated is:
  
       (ALL,c,COM) U(c) = U(c) * S / IC(c) + S
  
  [Have written Coefficient values to headers "0001" to "0003"
   of file "m-assert-arith-fail.har".]
  
     This occurred doing formula for coefficient "U",
     at line 12 in the ZEP file.
   [See Section 34.3 of the VORANEX Manual, "Reporting arithmetic errors".]
   [TopicID:vxk9.7.4]
   The reference given above is for the version of VXMANUAL.HTM dated
   02 June 2013. A local copy of VXMANUAL.HTM was not found. Download
   the appropriate version at:
     https://example.org/vxmanual-archive.htm.
  
     If you have a log file search for "Arithmetic error report" to locate the
     start of the report.
  
     End of arithmetic error report
     ------------------------------
  
   (ERROR RETURN FROM ROUTINE: ZGIER)
   (E-Division by zero)
)";

TEST_F(report, DivisionByZero) {
  auto& a = aritherror::st;
  // Active indices are listed in the report in this order, each with its set and element number: c
  // is element 2 of COM, r is element 1 of REG.
  a.numactiveind = 2;
  a.errorindname(1).set("c");
  a.errorindsetno(1) = vxtest::COM;
  a.errorindval(1) = 2;
  a.errorindname(2).set("r");
  a.errorindsetno(2) = vxtest::REG;
  a.errorindval(2) = 1;
  // With this setting the report is expected to show the REG element as "1", while the COM element
  // appears by its name, "manu".
  kxinc5::st.stelst(vxtest::REG).set("f");
  a.errorrval1 = 3.5f;
  EXPECT_EQ(run(2), whole_report);
  EXPECT_EQ(err(), "E-Division by zero");
  // One header for each of U, S and IC. S stands twice on the right-hand side but is written once.
  EXPECT_EQ(zgbas1::st.numheadassertfailwritten, 3);
}

// ALL c COM: U(c) := RHS
std::vector<report_tok> for_u(std::vector<report_tok> rhs) {
  // Opens the formula and its ALL loop; the two tokens added at the end close them in reverse
  // order, so RHS must be balanced in itself.
  std::vector<report_tok> t{op("BFM"), op("ALL"), ix(1), {"st", vxtest::COM, ""}, rv(vxtest::U), ix(1), op(":=")};
  t.insert(t.end(), rhs.begin(), rhs.end());
  t.insert(t.end(), {op("EALL"), op("EFM")});
  return t;
}

TEST_F(report, Codes) {
  auto& a = aritherror::st;
  // The first value is reported as the numerator or the square root argument, the second as the
  // power. Each row therefore shows which of the two its code picks: -2.0000000 for 4 and 31,
  // 0.50000000 for 12.
  a.errorrval1 = -2.0f;
  a.errorrval2 = 0.5f;
  // The failing operation is counted separately for powers and square roots; each formula below
  // has one of its kind, so 1 finds it.
  a.errorpowerno = a.errorsqrtno = 1;
  const std::vector<report_tok> power =
      for_u({rv(vxtest::S), op("^"), op("("), rv(vxtest::IC), ix(1), op("R+"), rv(vxtest::S), op(")")});
  const std::vector<report_tok> root =
      for_u({{"fn", 0, "SQRT"}, op("("), op("BFARG"), rv(vxtest::S), op("EFARG"), op(")")});
  struct row {
    int32_t ier;
    std::vector<report_tok> tokens;
    std::vector<std::string> texts;
    std::string error;
  };
  const row rows[] = {
      {4,
       formula,
       {"Arithmetic error report", "    Division of a nonzero by zero when this is not allowed.\n",
        "    nonzero numerator=-2.0000000\n", "Expression for numerator is:", "U(c) * S",
        "Expression for the denominator is:", "IC(c)"},
       "E-Unexpected division of nonzero by zero"},
      {12,
       power,
       {"    Zero raised to a negative power.\n", "    power = 0.50000000\n",
        "Expression for value being raised to power is:", "  S\n", "Expression for the power is:", "  IC(c) + S\n",
        "U(c) = S^{IC(c) + S}"},
       "E-Zero raised to negative power"},
      {22,
       power,
       {"    Zero raised to a negative power.\n", "Expression for the power is:"},
       "E-Zero raised to negative power"},
      {31,
       root,
       {"    Attempt to take square root of a negative number.\n", "    value of square root argument is -2.0000000\n",
        "Expression for the function argument is:", "  S\n", "Expression being evaluated is:", "SQRT{S}"},
       "E-square root of a negative number"},
  };
  for (const row& c : rows) {
    clean();
    const std::string text = run(c.ier, c.tokens);
    EXPECT_TRUE(in_order(text, c.texts)) << c.ier;
    EXPECT_EQ(err(), c.error) << c.ier;
    // The numerator heading belongs to divisions. For IER 4 the expected value is the same search,
    // so the comparison says nothing there and in_order has already required the heading; the
    // other rows must not contain it.
    EXPECT_EQ(text.find("Expression for numerator"),
              c.ier == 4 ? text.find("Expression for numerator") : std::string::npos)
        << c.ier;
  }
}

TEST_F(report, AfterTheFloatingPointCheck) {
  // With IER -100 no failing operation is known, so the report has no numerator, denominator or
  // index values and goes straight to the whole expression. The closing part is the same as in
  // whole_report and is cut from there, to keep a single copy of that text.
  EXPECT_EQ(run(-100),
            "  \n"
            "    This occurred doing formula for coefficient \"U\",\n"
            "     at line 12 in the ZEP file.\n"
            "  \n"
            "     Expression being evaluated is:\n"
            "  \n"
            "       (ALL,c,COM) U(c) = U(c) * S / IC(c) + S\n"
            "  \n"
            "  [Have written Coefficient values to headers \"0001\" to \"0003\"\n"
            "   of file \"m-assert-arith-fail.har\".]\n"
            "  \n"
            "     This occurred doing formula for coefficient \"U\",\n"
            "     at line 12 in the ZEP file.\n" +
                whole_report.substr(whole_report.find("   [See Section"),
                                    whole_report.find("   (ERROR") - whole_report.find("   [See Section")) +
                "   (ERROR RETURN FROM ROUTINE: ZGIER)\n   (E-Arithmetic error)\n");
  EXPECT_EQ(err(), "E-Arithmetic error");
}

// The report through the check after a formula, with the division-by-zero
// flag raised.
TEST_F(report, ThroughTheFormulaCheck) {
  const int32_t u = group(formula);
  term.clear();
  vxbas1::st.arithmeticproblemfatal = 1;
  // Bit 2 of MXCSR, value 4, is the divide-by-zero flag; the check finds it and calls zgier
  // through the pointer passed to it.
  mxcsr::ldmxcsr(4);
  vxaprw2(zgier, u, 0, 0, " while calculating formula for coefficient \"U\"", "at line 12 in the ZEP file", e);
  // The check passes on the general error, as in the direct call with IER -100, although the text
  // above it names the division by zero.
  EXPECT_EQ(err(), "E-Arithmetic error");
  EXPECT_TRUE(in_order(
      out(), {"Arithmetic error report", "division by zero", "   This occurred doing formula",
              "(ALL,c,COM) U(c) = U(c) * S / IC(c) + S", "End of arithmetic error report",
              "(ERROR RETURN FROM ROUTINE: ZGIER)\n   (E-Arithmetic error)\n", "(ERROR RETURN FROM ROUTINE: VXAPW3)"}));
}

TEST_F(report, StopsEarly) {
  // IER 1: the box and the trace only.
  EXPECT_EQ(run(1).find("Arithmetic error report"), std::string::npos);
  // IER 1 is refused before the heading is written, whereas IER 5 below is refused after it.
  EXPECT_EQ(err(), "E-Do not expect IER=1 here");
  EXPECT_TRUE(boxed());
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGIER)"));
  clean();
  // IER 5: the head, then the refusal.
  const std::string five = run(5);
  EXPECT_TRUE(in_order(five, {"Arithmetic error report", "Error doing formula"}));
  EXPECT_EQ(five.find("This occurred first"), std::string::npos);
  EXPECT_EQ(err(), "E-Unexpected IER=5");
  EXPECT_TRUE(boxed());
  clean();
  // A formula without ":=".
  run(-100, {op("BFM"), rv(vxtest::S), op("EFM")});
  EXPECT_EQ(err(), "E-Did not find assignment operator");
  EXPECT_TRUE(boxed());
  clean();
  // A statement kind that zgier does not know; the kind itself is quoted in the error text.
  aritherror::st.currentigtp = "xx";
  run(2);
  EXPECT_EQ(err(), "E-Unexpected currentIGTP:xx");
}

TEST_F(report, OperationNotFound) {
  // The formula has a single division, so a third one is never met. The report then replaces the
  // operand expressions by a note and still prints the whole statement.
  aritherror::st.errordivno = 3;
  EXPECT_TRUE(in_order(run(2), {"This occurred first when:", " [Extra info about the error not found in ZPRWOV2]\n",
                                "Expression being evaluated is:"}));
  EXPECT_FALSE(printed("ErrorDivNo"));
  clean();
  // This debug switch adds the number that was searched for; without it the line must be absent,
  // as checked just before.
  zgdebg::st.debg(45) = 1;
  EXPECT_TRUE(in_order(run(2), {" [Extra info about the error not found in ZPRWOV2]\n", " [ErrorDivNo=3]\n"}));
  EXPECT_EQ(err(), "E-Division by zero");
}

// A walk that fails is a warning; the report goes on, the box stays.
TEST_F(report, WalkerFailure) {
  // The formula fills records 1 to 18, one for each token, so the added token is record 19, the
  // number expected in NXTPOS and RDEND.
  std::vector<report_tok> t = formula;
  t.push_back(rv(vxtest::S));  // a record after the end
  // One more than the number of divisions, so the walk does not end at a match and gets as far as
  // the extra record.
  aritherror::st.errordivno = 2;
  int32_t before = 0;
  // "hm" returns the number of warnings so far. The count belongs to the whole run, hence the
  // comparison of before and after instead of a fixed number.
  vxwrn("hm", before);
  const std::string text = run(2, t);
  EXPECT_TRUE(in_order(
      text, {"NXTPOS=19, RDEND=19", "  %%INFORMATION. Suppressing the fatal error in ZPRWOV2",
             "so that can continue with this error report.", " [Extra info about the error not found in ZPRWOV2]",
             "Expression being evaluated is:", "End of arithmetic error report"}));
  int32_t after = 0;
  vxwrn("hm", after);
  EXPECT_EQ(after, before + 1);
  EXPECT_TRUE(boxed());
  EXPECT_EQ(err(), "E-Division by zero");
}

TEST_F(report, StatementKinds) {
  auto& a = aritherror::st;
  // sm: no walk, the scan from the first record, no variables.
  a.currentigtp = "sm";
  const std::string sm =
      run(2, {op("BEQ"), rv(vxtest::S), op("*"), {"vv", 1, ""}, ix(1), op("/"), rv(vxtest::IC), ix(1), op("EEQ")});
  EXPECT_EQ(sm.find("Expression for"), std::string::npos);
  EXPECT_EQ(sm.find("Extra info"), std::string::npos);
  // S and IC get a header each and the variable x gets none, hence 0001 to 0002.
  EXPECT_TRUE(in_order(sm, {"S * x(c) / IC(c)", "[Have written Coefficient values to headers \"0001\" to \"0002\""}));
  // as and st are walked as fm and named in the printed expression.
  for (const auto& [kind, shown] : {std::pair{"as", "Assertion"}, std::pair{"st", "Data dependent set"}}) {
    clean();
    a.currentigtp = kind;
    // The number 0 stands where a formula has its left-hand coefficient; for a number below 1 the
    // printed name is chosen by CURRENTIGTP.
    const std::string text =
        run(2, {op("BFM"), rv(0), op(":="), rv(vxtest::S), op("/"), rv(vxtest::IC), ix(1), op("EFM")});
    EXPECT_TRUE(in_order(text, {"Expression for numerator is:", "  S\n", "Expression being evaluated is:", shown}))
        << kind;
  }
}

TEST_F(report, AssertArithFailFile) {
  run(2);
  // The file is closed before it is read back, and the unit is set to 0 so that TearDown leaves it
  // alone.
  close(zgbas1::st.assertfailunit);
  zgbas1::st.assertfailunit = 0;
  // U and S real, IC an integer coefficient written as reals.
  const std::vector<std::tuple<std::string, std::string, std::vector<float>>> heads{
      {"0001", "Values of U", {1, 2, 3}}, {"0002", "Values of S", {4.5f}}, {"0003", "Values of IC", {7, 8, 9}}};
  for (const auto& [head, longname, values] : heads) {
    // Header numbers follow the first appearance on the right-hand side: U, then S, then IC.
    const real_header h = read_real("m-assert-arith-fail.har", head);
    EXPECT_EQ(h.longname, longname);
    EXPECT_EQ(h.values, values) << head;
  }
}

TEST_F(report, HeaderCounter) {
  // The left-hand side only where it also stands on the right; one header.
  const std::vector<report_tok> one = for_u({rv(vxtest::S), op("/"), rv(vxtest::S)});
  // U is absent from the right-hand side and S is repeated, which leaves one header and the
  // singular wording of the summary.
  EXPECT_TRUE(in_order(run(2, one), {"  [Have written Coefficient values to header \"0001\"\n",
                                     "   of file \"m-assert-arith-fail.har\".]"}));
  EXPECT_EQ(zgbas1::st.numheadassertfailwritten, 1);
  clean();
  // No coefficient on the right: no summary.
  EXPECT_EQ(run(2, for_u({{"rc", 0, "1.0"}, op("/"), {"rc", 0, "2.0"}})).find("Have written"), std::string::npos);
  clean();
  // One header number is left, 9999. U takes it, S gets the apology, and IC, which also finds
  // none, must not add a second one.
  zgbas1::st.numheadassertfailwritten = 9998;
  const std::string text = run(2);
  EXPECT_TRUE(in_order(text, {"  [Sorry unable to write values of \"S\" - have run out of headers]\n",
                              "  [Have written Coefficient values to header \"9999\"\n"}));
  EXPECT_EQ(text.find("Sorry", text.find("Sorry") + 1), std::string::npos);
  EXPECT_EQ(zgbas1::st.numheadassertfailwritten, 9999);
}

// A fault at each fault point in turn: the report always ends with an error
// and leaves no stack or buffer behind that a second report would trip on.
TEST_F(report, FaultAtEachPoint) {
  // The group is written once, before faults are injected, and only rewound between attempts.
  const int32_t u = group(formula);
  int32_t file = 0;
  // A fresh start for the next attempt, made with the countdown off.
  auto fresh_start = [&] {
    // ASSERT inside this lambda leaves the lambda only, not the test, so the steps after a failed
    // one are skipped while the loop goes on.
    e.fill();
    ASSERT_EQ(vxfiles::rewind(u), 0);
    zgbas1::st.numheadassertfailwritten = 0;
    close(zgbas1::st.assertfailunit);
    // Each attempt gets a file name of its own (f1.har, f2.har and so on), so nothing written
    // before a fault is met again. The unit opened last is closed by TearDown.
    zgbas1::st.assertfailunit = create("f" + std::to_string(++file) + ".har");
    vxbas1::st.vxinternalerroroccurred = 0;
    ASSERT_EQ(err(), "");
  };
  fresh_start();
  for (bool repeat : {false, true}) {
    vxtest::each_fault_point(
        repeat, [&] { zgier(2, u, e); },
        [&](int64_t, bool fired) {
          EXPECT_TRUE(vx::isE(e));
          // An attempt in which no fault fired must end as the undisturbed report does; after a
          // fault any error text will do, as long as it is an error.
          if (!fired) {
            EXPECT_EQ(err(), "E-Division by zero");
          }
          fresh_start();
        });
  }
  // The stacks of the last report are reused by the next one.
  ASSERT_EQ(vxfiles::rewind(u), 0);
  zgbas1::st.numheadassertfailwritten = 0;
  term.clear();
  // A last report without faults, on stacks that the failed ones have left allocated, must again
  // find the failing division.
  zgier(2, u, e);
  EXPECT_EQ(err(), "E-Division by zero");
  EXPECT_TRUE(printed("Expression for the denominator is:"));
}

}  // namespace
