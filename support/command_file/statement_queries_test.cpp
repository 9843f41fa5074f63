// Queries on the stored statements, the consumed marks and the error
// pointer.
#include "command_file/statement_queries.h"

#include <string>
#include <vector>

#include "cmf_test_fixture.h"
#include "command_file/vxcm.h"
#include "run_frame/fixed_text.h"
#include "run_frame/strings.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

// The store as the queries take it.
#define STORE vxcm::st.mmcmch, vxcm::st.cmch, vxcm::st.mmcm, vxcm::st.cmst, vxcm::st.cmen, vxcm::st.ncm

namespace {

using vxtest::trimmed;

using cmftest::cmf_case;

// Runs the queries on the run's own vxcm store. load fills the store from text and empties the
// terminal record, STORE passes the store's six parts, and the checks compare returned values,
// displayed text and the signs of cmst. Consumed marks last from one query to the next, so the
// order of calls within a test matters.
class Queries : public cmf_case {
 protected:
  // Reads the Command file; the test stops when it is not good.
  void load(const std::string& content) {
    ASSERT_EQ(read(content), "") << out();
    term.clear();
  }

  // The starting -9 differs from cmpsc's own not-found values (0, -1 and -1.0), so an output left
  // unset would show.
  struct value {
    int32_t found = -9;
    std::string text;
    int32_t i = -9;
    float r = -9.0f;
    std::string e;
  };
  static value cmpsc_(std::string_view keyword, std::string_view type, int32_t word) {
    value v;
    // The text starts as "old" so that the blanking by cmpsc can be seen.
    vx::ftext t(512, "old"), e(70);
    cmpsc(keyword, type, word, v.found, t, v.i, v.r, STORE, e);
    v.text = trimmed(t);
    v.e = trimmed(e);
    return v;
  }
  static bool consumed(int32_t i) { return vxcm::st.cmst(i) < 0; }
};

TEST_F(Queries, KeywordsFindStatementsByWholeWords) {
  load("log file = x ;\nLOG only = y ;\ndisplay file = d ;\ncheck-on-read coefficients = yes ;\n");
  int32_t i = -1;
  cmgnck("log fil", i, STORE);
  EXPECT_EQ(i, 0);
  cmgnck("display", i, STORE);
  EXPECT_EQ(i, 3);
  EXPECT_TRUE(consumed(3));
  cmgnck("display", i, STORE);  // found only once
  EXPECT_EQ(i, 0);
  // "Log" fits statements 1 and 2; the lower number is taken, which leaves statement 2 for "log
  // only".
  cmgnck("Log", i, STORE);
  EXPECT_EQ(i, 1);
  cmgnck("log only", i, STORE);
  EXPECT_EQ(i, 2);
  cmgnck("CHECK-ON-READ coefficients =", i, STORE);
  EXPECT_EQ(i, 4);
  // The text of a consumed statement is still there.
  EXPECT_EQ(vx::cm_statement(1, 5, STORE), "file = x ;");
  // All four statements are consumed by now, so restoring 3 makes it the one the blank keyword can
  // find.
  vx::cm_restore(3, vxcm::st.cmst);
  cmgnck(" ", i, STORE);  // a blank keyword takes the first unconsumed statement
  EXPECT_EQ(i, 3);
}

TEST_F(Queries, WordsOfAStatement) {
  load("file BASE = \"my data.har\" ;\n");
  vx::ftext w(20), e(70);
  int32_t end = 0;
  // Word numbers count from 0; the quoted name with its blank is word 3 and keeps its quotes.
  const std::pair<int32_t, std::string> words[] = {{0, "file"}, {1, "BASE"}, {3, "\"my data.har\""}, {4, ";"}};
  for (const auto& [k, word] : words) {
    cmgnwc(w, 1, 1, end, k, STORE, e);
    EXPECT_EQ(trimmed(w), word) << k;
  }
  // 12 characters before the name, 13 for the quoted name, a blank and the ";" make 27, so the
  // position after is 28.
  EXPECT_EQ(end, 28);                 // just after the ";"
  // From position 6 the text begins "BASE =", so k 1 is the "=" at statement position 11.
  cmgnwc(w, 1, 6, end, 1, STORE, e);  // counted from position 6
  EXPECT_EQ(trimmed(w), "=");
  EXPECT_EQ(end, 12);
  // The statement has five words, 0 to 4, so k 5 asks for one too many.
  cmgnwc(w, 1, 1, end, 5, STORE, e);
  EXPECT_EQ(trimmed(e), "E-Word not found");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(Queries, ValuesOfEachKind) {
  load("RQF = 12 ;\nsubintervals = 0 ;\ninitialise coefficients = -1.5E3 ;\nlog file = \"a b.log\" ;\n");
  const value none = cmpsc_("display file =", "c", 4);
  EXPECT_EQ(none.found, 0);
  EXPECT_EQ(none.text, "");
  EXPECT_EQ(none.i, -1);
  EXPECT_EQ(none.r, -1.0f);
  EXPECT_EQ(none.e, "");

  const value rqf = cmpsc_("RQF =", "i", 3);
  EXPECT_EQ(rqf.found, 1);
  EXPECT_EQ(rqf.i, 12);
  EXPECT_EQ(cmpsc_("subintervals =", "i", 3).i, 0);
  EXPECT_EQ(cmpsc_("initialise coefficients =", "r", 4).r, -1500.0f);
  EXPECT_EQ(cmpsc_("log file =", "c", 4).text, "\"a b.log\"");
  EXPECT_EQ(out(), "");
  for (int32_t i = 1; i <= 4; ++i) EXPECT_TRUE(consumed(i)) << i;
}

TEST_F(Queries, WrongValues) {
  struct bad_value {
    std::string statement, keyword, type;
    int32_t word;
    std::string error, line;
  };
  // Each case gives a statement, the query made on it, the error expected and a line to be
  // displayed. The last has a good statement but an unknown type, so it expects no such line.
  const bad_value cases[] = {
      {"display file = ;", "display file =", "c", 4, "E-Expected word in Command file statement",
       "Expected word after \"display file =\"."},
      {"subintervals = -1 ;", "subintervals =", "i", 3, "E-Expected integer in Command file statement",
       "Expected integer after \"subintervals =\"."},
      {"subintervals = 99999999999 ;", "subintervals =", "i", 3, "E-Integer is too large",
       "After \"subintervals =\", largest integer allowed is 2147483647."},
      {"initialise coefficients = 1.5.2 ;", "initialise coefficients =", "r", 4,
       "E-Expected real number in Command file statement", "Expected real number after \"initialise coefficients =\"."},
      {"steps = 2 4 6 ;", "steps =", "c", 3, "E-Error in Command file statement", "Expected ';' but found '4'."},
      {"RQF = 1 ;", "RQF =", "x", 3, "E-Unexpected EXVAL", ""},
  };
  for (const bad_value& c : cases) {
    SCOPED_TRACE(c.statement);
    // Each case has to start anew, since out() is searched for text that an earlier case could
    // also have displayed.
    restart();
    load(c.statement + "\n");
    const value v = cmpsc_(c.keyword, c.type, c.word);
    EXPECT_EQ(v.e, c.error);
    // found is set before the value is checked, so it is 1 in these failing cases too.
    EXPECT_EQ(v.found, 1);
    if (!c.line.empty()) {
      EXPECT_NE(out().find(c.line), std::string::npos) << out();
      EXPECT_NE(out().find("%% Semantic error in Command file statement number 1 near"), std::string::npos);
    }
  }
  EXPECT_NE(out().find("%%%%%%%%"), std::string::npos);  // the last one is internal
}

TEST_F(Queries, TheErrorPointerOfTheExample) {
  load("cpu = yes ;\nnds = no ;\nnwr = no ;\nlog file = a ;\nRQF = 12x ;\n");
  EXPECT_EQ(cmpsc_("RQF =", "i", 3).e, "E-Expected integer in Command file statement");
  // The "?" stands under character 7, where 12x begins: two blanks of margin and six before the
  // mark. Statement and line are both number 5 because each statement has a line of its own.
  EXPECT_EQ(out(),
            "  \n"
            "  RQF = 12x ;\n"
            "        ?\n"
            "  %% Semantic error in Command file statement number 5 near\n"
            "       character number 7.\n"
            "  (Line 5 of the file.)\n"
            "   File is: run.cmf\n"
            "  \n"
            " Expected integer after \"RQF =\".\n"
            "  \n"
            "   (ERROR RETURN FROM ROUTINE: CMPSC)\n"
            "   (E-Expected integer in Command file statement)\n");
}

TEST_F(Queries, TheErrorPointerInLongStatements) {
  // A statement of 100 characters; the window of 76 and the marker column.
  std::string s = "exogenous";
  // 9 characters, 29 times 3, and a last 4 make 100.
  for (int k = 0; k < 29; ++k) s += " ab";
  s += " w ;";
  load(s + "\n");
  ASSERT_EQ(vxcm::st.cmen(1), 100);
  struct window_case {
    int32_t pos, first, column;
  };
  // column is pos - first + 1 when pos lies in the statement: 90 - 25 + 1 = 66. Position 103 is
  // first moved to 100, so its column is 76.
  const window_case cases[] = {
      {90, 25, 66},   // near the end: the last 76 characters
      {103, 25, 76},  // just beyond the end: the end
      {20, 1, 20},    // near the start: the first 76
      {50, 13, 38},   // in the middle: centred
  };
  for (const window_case& c : cases) {
    SCOPED_TRACE(c.pos);
    term.clear();
    vx::ftext e(70);
    cmsep("sy", 1, c.pos, STORE, e);
    EXPECT_EQ(trimmed(e), "");
    ASSERT_GE(term.lines.size(), 4u);
    EXPECT_EQ(term.lines[1], "  " + std::string(vx::rtrim(s.substr(static_cast<std::size_t>(c.first - 1), 76))));
    EXPECT_EQ(term.lines[2], "  " + std::string(static_cast<std::size_t>(c.column - 1), ' ') + "?");
    EXPECT_EQ(term.lines[3], "  %% Syntax error in Command file statement number 1 near");
  }
  vx::ftext e(70);
  // 104 is the first position beyond the three allowed past the end at 100.
  cmsep("sy", 1, 104, STORE, e);
  EXPECT_EQ(trimmed(e), "E-CMCHPS is out of range");
  EXPECT_NE(out().find("%% START=1, END=100\n  but CMCHPS=104"), std::string::npos) << out();
  restart();
  load("cpu = yes ;\n");
  e.fill();
  cmsep("zz", 1, 1, STORE, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected TYPE");
}

TEST_F(Queries, ChoicesByTheirFirstLetter) {
  load("method = GRAGG ;\nRQF = yellow ;\nWriteHAV2 = Never ;\n");
  int32_t found = -1;
  char choice = '?';
  vx::ftext e(70);
  cmpsoc("method =", 3, "jemGn", found, choice, STORE, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(choice, 'G');  // as written in the list
  // "yellow" is taken as y: the rest of the word is not looked at.
  cmpsoc("RQF =", 3, "yn", found, choice, STORE, e);
  EXPECT_EQ(choice, 'y');
  // Reset so that an unchanged choice can be told from the y found before.
  choice = '?';
  cmpsoc("SSL =", 3, "nal", found, choice, STORE, e);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(choice, '?');
  EXPECT_EQ(trimmed(e), "");
  cmpsoc("WriteHAV2 =", 3, "ai", found, choice, STORE, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected option Never in Command file statement");
  EXPECT_NE(out().find("%% Unexpected word number 3 \"Never\" in Command file\n"
                       "     statement beginning \"WriteHAV2 =\"."),
            std::string::npos)
      << out();
  EXPECT_NE(out().find("Summary of command file statements"), std::string::npos);
}

TEST_F(Queries, YesNoStatements) {
  load("CPU = yes ;\nNDS = NO ;\nstatements to shock variable with none exogenous are ok = y ;\nNWR = n ;\n");
  int32_t flag = -1;
  vx::ftext e(70);
  cmpyn("CPU", flag, "Reporting CPU times", " ", STORE, e);
  EXPECT_EQ(flag, 1);
  cmpyn("NDS", flag, "Reporting CPU times", " ", STORE, e);
  EXPECT_EQ(flag, 0);
  // Nine keyword words put the value at word 11.
  cmpyn("statements to shock variable with none exogenous are ok", flag, "Shocks allowed", " ", STORE, e);
  EXPECT_EQ(flag, 1);
  cmpyn("NWR", flag, "Writing", "Not writing anything", STORE, e);
  EXPECT_EQ(flag, 0);
  // 7 is neither answer, so a flag left alone can be recognised.
  flag = 7;
  cmpyn("NEQ", flag, "x", " ", STORE, e);
  EXPECT_EQ(flag, 7);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(out(),
            "  \n  (Reporting CPU times.)\n  \n  (Not reporting CPU times.)\n  \n  (Shocks allowed.)\n"
            "  \n  (Not writing anything.)\n");
}

TEST_F(Queries, ARepeatedStatementIsAnError) {
  load("CPU = yes ;\nnds = no ;\nCPU = no ;\n");
  int32_t flag = -1;
  vx::ftext e(70);
  // The first CPU statement is read well; the second pass of cmpsc then meets statement 3 and
  // fails.
  cmpyn("CPU", flag, "Reporting CPU times", " ", STORE, e);
  EXPECT_EQ(trimmed(e), "E-Repeated command not allowed here");
  // cmpyn returns before it decodes the choice, so flag keeps its -1.
  EXPECT_EQ(flag, -1);
  const std::string o = out();
  EXPECT_NE(o.find("  CPU = NO ;\n  ?\n  %% Semantic error in Command file statement number 3 near"), std::string::npos)
      << o;
  EXPECT_NE(o.find("%% Found more than one command beginning with\n  'CPU'\n  This should not happen."),
            std::string::npos)
      << o;
  // Both CPU statements are marked although the query failed, and the one for nds is untouched.
  EXPECT_TRUE(consumed(1));
  EXPECT_TRUE(consumed(3));
  EXPECT_FALSE(consumed(2));
}

}  // namespace
