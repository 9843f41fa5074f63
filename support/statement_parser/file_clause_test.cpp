// The file clause of the READ ELEMENTS, SUBSET and WRITE statements.
#include "statement_parser/file_clause.h"

#include <string>

#include "model_tables/kxinc5.h"
#include "parser_fixture.h"
#include "run_frame/vxbas1.h"

namespace {

using parsetest::strings;
using vxtest::trimmed;

// Runs a written clause through the real tokenizer and zpsloc, playing the part of the calling
// statement parser, and gathers all that this caller gets to see in one value.
class Clause : public parsetest::parser_case {
 protected:
  void SetUp() override {
    parser_case::SetUp();
    parsetest::model m;
    // The files get the numbers 1 to 4 in this order, which the wanted results use: "out" is 2.
    // Together they pair old and new with Header Array and text form, so each type or form check
    // has a file that fails it.
    m.files = {{"in", "old", 'h'}, {"out", "new", 'h'}, {"txt", "new", 't'}, {"told", "old", 't'}};
    build(m);
  }

  struct result {
    int32_t fileno;
    std::string header, longname;
    int32_t complete, stop;
    std::string handed_back;  // the token the clause did not use
    strings lines;            // the INF file
    int32_t nsyer, nsmer;
    // Compares member by member, so one EXPECT_EQ covers results, message lines and error counts.
    bool operator==(const result&) const = default;
    friend void PrintTo(const result& r, std::ostream* o) {
      *o << r.fileno << " [" << r.header << "] [" << r.longname << "] complete " << r.complete << " stop " << r.stop
         << " back [" << r.handed_back << "] errors " << r.nsyer << "/" << r.nsmer;
      for (const std::string& l : r.lines) *o << "\n" << l;
    }
  };

  // Hands the tokens of the clause TEXT to zpsloc until it completes or
  // stops.
  result clause(char mode, const std::string& text, int32_t hareq = 0, int32_t substate = 1) {
    // The error counts and the overall flag are global; without the resets a case would inherit
    // those of the case before.
    zpsdec::reset();
    pflgl::reset();
    // The same keyword stands before reads and writes. zpsloc does not get to see it: the first
    // token handed over must already be FROM or TO. The closing ";" is the token that comes back
    // when optional parts are left out.
    const vx::statement_context ctx = statement("xwrite " + text + " ;");
    // Start values that no clause delivers, so a wanted 0 or blank header shows that zpsloc really
    // wrote it.
    result r{-9, "?", "?", 0, 0, "", {}, 0, 0};
    vx::ftext header(4, "?"), longname(70, "?");
    vx::token t;
    int32_t consumed = 1;
    const kxinc5::state& k = kxinc5::st;
    // The longest clause has 7 tokens, from TO to the long name; the bound of 20 ends the loop if
    // a clause neither completes nor stops.
    for (int32_t n = 0; n < 20; ++n) {
      vx::next_token(ctx, t, e);
      zpsloc(mode, substate, t, hareq, r.fileno, header, longname, r.complete, r.stop, consumed, k.mmnfl, numfl,
             k.fllnam, k.fltyp, k.flfm, ctx, e);
      if (vx::isE(e)) break;
      // The word is noted before the loop ends, since a clause that gives a token back is also
      // complete.
      if (!consumed) r.handed_back = trimmed(t.word());
      if (r.complete || r.stop || t.kind == 'f') break;
    }
    // The header keeps its blanks so that the padding to 4 characters is compared; the long name
    // is trimmed.
    r.header = header.str();
    r.longname = trimmed(longname);
    r.lines = inf_lines();
    r.nsyer = zpsdec::st.nsyer;
    r.nsmer = zpsdec::st.nsmer;
    return r;
  }
};

// Each row is one clause with its mode, whether a Header Array file is required, and the wanted
// result in the order of the members of result. The last two numbers count syntax errors and
// semantic errors. A clause with semantic errors still completes, with complete 1 and stop 0,
// while a syntax error gives 0 and 1.
TEST_F(Clause, WriteAndRead) {
  struct clause_case {
    char mode;
    std::string text;
    int32_t hareq;
    result want;
  };
  // Exactly the longest long name allowed. The case that adds an "x" has 71 characters: it is
  // reported and stored cut to these 70.
  const std::string l70(70, 'L');
  const clause_case cases[] = {
      {'w', "to terminal", 0, {-1, "    ", "", 1, 0, "", {}, 0, 0}},
      {'w',
       "TO Terminal",
       1,
       {0, "    ", "", 0, 1, "", {" Header Array file required here.", " Expecting 'FILE' or 'TERMINAL'."}, 1, 0}},
      {'r',
       "from terminal",
       1,
       {0, "    ", "", 0, 1, "", {" Header Array file required here.", " Expecting 'FILE' or 'TERMINAL'."}, 1, 0}},
      {'w', "to file OUT header \"ab\" longname \"The values\"", 0, {2, "ab  ", "The values", 1, 0, "", {}, 0, 0}},
      {'w', "to file out header \"X\"", 0, {2, "X   ", "", 1, 0, ";", {}, 0, 0}},
      {'w', "to file out header \"XY\"", 0, {2, "XY  ", "", 1, 0, ";", {}, 0, 0}},
      {'w',
       "to file out header \"abcde\"",
       0,
       {2, "abcd", "", 1, 0, ";", {" Headers must not have more than 4 characters."}, 0, 1}},
      {'w',
       "to file out header \"\"",
       0,
       {2, "    ", "", 1, 0, ";", {" Headers must contain an nonblank character."}, 0, 1}},
      {'w',
       "to file out header \"   \"",
       0,
       {2, "    ", "", 1, 0, ";", {" Headers must contain an nonblank character."}, 0, 1}},
      {'w',
       "to file out header \"xXab\"",
       0,
       {2, "xXab", "", 1, 0, ";", {" Headers beginning with XX are reserved for system use."}, 0, 1}},
      {'w', "to file out header \"a\" longname \"\"", 0, {2, "a   ", " % Blank long name %", 1, 0, "", {}, 0, 0}},
      {'w',
       "to file out header \"a\" longname \"" + l70 + "x\"",
       0,
       {2, "a   ", l70, 1, 0, "", {" Long names must not have more than 70 characters."}, 0, 1}},
      // LONGNAME without HEADER ends the clause after the file.
      {'w',
       "to file out longname \"x\"",
       0,
       {2, "    ", "", 1, 0, "longname", {" Header not specified but file is Header Array file."}, 0, 1}},
      {'w', "to file txt", 0, {3, "    ", "", 1, 0, ";", {}, 0, 0}},
      {'w',
       "to file txt header \"a\" longname \"b\"",
       0,
       {3,
        "a   ",
        "b",
        1,
        0,
        "",
        {" Header specified but file is not Header Array file.",
         " Longname specified but file is not Header Array file."},
        0,
        2}},
      {'w', "to file in header \"a\"", 0, {1, "a   ", "", 1, 0, ";", {" Wrong file type to write to."}, 0, 1}},
      {'w', "to file nofile header \"a\"", 0, {0, "a   ", "", 1, 0, ";", {" Unknown logical file."}, 0, 1}},
      {'r', "from file in header \"a\"", 1, {1, "a   ", "", 1, 0, "", {}, 0, 0}},
      {'r', "from file out header \"a\"", 1, {2, "a   ", "", 1, 0, "", {" Wrong file type to read from."}, 0, 1}},
      {'r',
       "from file told header \"a\"",
       1,
       {4,
        "a   ",
        "",
        1,
        0,
        "",
        {" Header Array file expected.", " Header specified but file is not Header Array file."},
        0,
        2}},
      // The write of all sets ends after the logical file.
      {'S', "to file out header \"a\"", 0, {2, "    ", "", 1, 0, "header", {}, 0, 0}},
      // Syntax errors stop the clause.
      {'w', "into file out", 0, {0, "    ", "", 0, 1, "", {" Expecting 'TO'."}, 1, 0}},
      {'r', "to file in", 1, {0, "    ", "", 0, 1, "", {" Expecting 'FROM'."}, 1, 0}},
      {'w', "to disk out", 0, {0, "    ", "", 0, 1, "", {" Expecting 'FILE' or 'TERMINAL'."}, 1, 0}},
      {'w', "to file ( out", 0, {0, "    ", "", 0, 1, "", {" Expecting a logical file name."}, 1, 0}},
      {'w', "to file out header abc", 0, {2, "    ", "", 0, 1, "", {" Expecting a header."}, 1, 0}},
      {'w', "to file out header \"a\" longname 5", 0, {2, "a   ", "", 0, 1, "", {" Expecting a long name."}, 1, 0}},
      // An error token: the tokenizer's line and the clause's.
      {'w', "to file out header #a", 0, {2, "    ", "", 0, 1, "", {" Expected '#'.", " Expecting a header."}, 1, 0}},
  };
  for (const clause_case& c : cases) {
    SCOPED_TRACE(std::string(1, c.mode) + " " + c.text);
    EXPECT_EQ(clause(c.mode, c.text, c.hareq), c.want);
    // Mistakes in the statement are messages to the user and leave the error text empty; that text
    // is for failures of the program.
    EXPECT_EQ(err(), "");
    // The flag must drop with the first error of either kind and stay up for a clause without
    // errors.
    EXPECT_EQ(pflgl::st.allok, c.want.nsyer + c.want.nsmer == 0 ? 1 : 0);
  }
}

// Wrong arguments from the calling code, unlike wrong statements, must come back as "E-" errors.
TEST_F(Clause, InternalErrors) {
  // The mode is checked before the sub-state is looked at, so the first token already fails.
  clause('q', "to file out");
  EXPECT_EQ(err(), "E-Unexpected type");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  // Separates the two failures, so that what is checked next comes from the second.
  clean();
  // 8 is one past longname_text, the last sub-state.
  clause('w', "to file out", 0, 8);
  EXPECT_EQ(err(), "E-Unexpected substate");
  // The routine's name has to appear although zpsloc skips passup here, because it was given to
  // parser_interr.
  EXPECT_TRUE(printed("ZPSLOC"));
}

}  // namespace
