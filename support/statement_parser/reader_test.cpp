// The statement reader and tokenizer of the extra statements, and the two
// error reports.
#include "statement_parser/reader.h"

#include <string>
#include <vector>

#include "parser_fixture.h"
#include "run_frame/vxbas1.h"

namespace {

using parsetest::strings;
using vxtest::trimmed;

class Tokenizer : public parsetest::parser_case {};

// One token as read: kind, text, length, store position and the reading
// position after it.
struct tok {
  char kind;
  std::string text;
  int32_t len, pos, rdcpos;
  bool operator==(const tok&) const = default;
};
std::ostream& operator<<(std::ostream& o, const tok& t) {
  return o << t.kind << " '" << t.text << "' " << t.len << " @" << t.pos << " rd" << t.rdcpos;
}

struct lex_case {
  std::string statement;
  std::vector<tok> tokens;  // up to and including the first f or e token
  strings lines;            // the tokenizer's own lines (INF file)
};

TEST_F(Tokenizer, TokensOfStoredStatements) {
  const std::string long_word(255, 'w');
  const lex_case cases[] = {
      {"xset s1 ( a , b ) ;",
       {{'n', "s1", 2, 6, 7},
        {'o', "(", 1, 9, 9},
        {'n', "a", 1, 11, 11},
        {'o', ",", 1, 13, 13},
        {'n', "b", 1, 15, 15},
        {'o', ")", 1, 17, 17},
        {'o', ";", 1, 19, 19},
        {'f', "", 1, 19, 19}},
       {}},
      // "<" and ">" never form LE, GE or NE here (the store keeps "=" a
      // word of its own).
      {"xset <= <> >< ;",
       {{'o', "LT", 2, 6, 6},
        {'o', "=", 1, 8, 8},
        {'o', "LT", 2, 10, 10},
        {'o', "GT", 2, 11, 11},
        {'o', "GT", 2, 13, 13},
        {'o', "LT", 2, 14, 14},
        {'o', ";", 1, 16, 16},
        {'f', "", 1, 16, 16}},
       {}},
      {"xset sum Sum SUM summer and pRod ;",
       {{'o', "SUM", 3, 6, 8},
        {'o', "SUM", 3, 10, 12},
        {'o', "SUM", 3, 14, 16},
        {'n', "summer", 6, 18, 23},
        {'o', "AND", 3, 25, 27},
        {'o', "PROD", 4, 29, 32},
        {'o', ";", 1, 34, 34},
        {'f', "", 1, 34, 34}},
       {}},
      {"xset 123 12ab 1.5 .5 5. 1.5e3 a_b@1 ;",
       {{'d', "123", 3, 6, 8},
        {'n', "12ab", 4, 10, 13},
        {'r', "1.5", 3, 15, 17},
        {'r', ".5", 2, 19, 20},
        {'r', "5.", 2, 22, 23},
        {'r', "1.5", 3, 25, 27},
        {'n', "e3", 2, 28, 29},
        {'n', "a_b@1", 5, 31, 35},
        {'o', ";", 1, 37, 37},
        {'f', "", 1, 37, 37}},
       {}},
      // A "." ends a word that is not all digits.
      {"xset ab.5 ;", {{'n', "ab", 2, 6, 7}, {'r', ".5", 2, 8, 9}, {'o', ";", 1, 11, 11}, {'f', "", 1, 11, 11}}, {}},
      {"xset 1.2.3 ;", {{'e', "", 1, 9, 9}}, {" Two decimal points."}},
      {"xset . ;",
       {{'r', ".", 1, 6, 6}, {'o', ";", 1, 8, 8}, {'f', "", 1, 8, 8}},
       {" Not a real number. (No digit before or after dot.)"}},
      {"xset $pos $Pos ;",
       {{'$', "$POS", 4, 6, 9}, {'$', "$POS", 4, 11, 14}, {'o', ";", 1, 16, 16}, {'f', "", 1, 16, 16}},
       {}},
      {"xset $abc ;", {{'e', "", 1, 9, 9}}, {" Unexpected word."}},
      // Texts: positioned at the opening mark, read up to the closing one.
      {"xset \"ab c\" #x# ;",
       {{'q', "ab c", 4, 6, 11}, {'i', "x", 1, 13, 15}, {'o', ";", 1, 17, 17}, {'f', "", 1, 17, 17}},
       {}},
      {"xset ## ;", {{'i', "", 1, 6, 7}, {'o', ";", 1, 9, 9}, {'f', "", 1, 9, 9}}, {}},
      {"xset #abc ;", {{'e', "", 1, 11, 11}}, {" Expected '#'."}},
      {"xset ? ;", {{'e', "", 1, 6, 6}}, {" Unexpected character '?'.", "   [ICHAR value is 63.]"}},
      {"xset a !! ;",
       {{'n', "a", 1, 6, 6}, {'e', "", 1, 8, 8}},
       {" ZEPLA-like comments are not allowed in \"extra\" statements."}},
      // The longest word and the longest text the buffer holds.
      {"xset " + long_word + " ;",
       {{'n', long_word, 255, 6, 260}, {'o', ";", 1, 262, 262}, {'f', "", 1, 262, 262}},
       {}},
      {"xset \"" + long_word + "\" ;",
       {{'q', long_word, 255, 6, 262}, {'o', ";", 1, 264, 264}, {'f', "", 1, 264, 264}},
       {}},
      // One more character: the statement ends at it, nothing cut or
      // written past the buffer.
      {"xset " + long_word + "w ;", {{'e', "", 1, 261, 261}}, {" Word or number too long (at most 255 characters)."}},
      {"xset " + std::string(250, '1') + ".123456789 ;",
       {{'e', "", 1, 261, 261}},
       {" Word or number too long (at most 255 characters)."}},
      {"xset \"" + long_word + "w\" ;", {{'e', "", 1, 261, 261}}, {" Expected '\"'."}},
  };
  for (const lex_case& c : cases) {
    SCOPED_TRACE(c.statement.substr(0, 40));
    const vx::statement_context ctx = statement(c.statement);
    std::vector<tok> got;
    vx::token t;
    for (std::size_t k = 0; k < c.tokens.size() + 1 && got.size() < 40; ++k) {
      vx::next_token(ctx, t, e);
      ASSERT_EQ(err(), "");
      got.push_back({t.kind, trimmed(t.word()), t.len, t.pos, zpsdec::st.rdcpos});
      if (t.kind == 'f' || t.kind == 'e') break;
    }
    EXPECT_EQ(got, c.tokens);
    EXPECT_EQ(inf_lines(), c.lines);
    const bool bad = !c.lines.empty();
    EXPECT_EQ(flags(), (counts{bad ? 1 : 0, 0, bad ? 0 : 1, bad ? 0 : 1}));
    if (got.back().kind == 'f') {  // and so on every further call
      vx::next_token(ctx, t, e);
      EXPECT_EQ(t.kind, 'f');
      EXPECT_EQ(zpsdec::st.rdcpos, ctx.lastpos);
    }
    zpsdec::reset();
    pflgl::reset();
  }
}

// The report of an error: the statement, the marker, the statement's
// number and the position counted from its first character (the keyword
// counts) with the line of the Command file, then the tokenizer's line on
// the terminal and the INF file.
TEST_F(Tokenizer, AnErrorIsShownAtItsPositionInTheStatement) {
  load("cpu = yes ;\nxset  a ? ;\n");
  const vx::statement_context ctx = begin(2);
  EXPECT_EQ(parsetest::all_tokens(ctx, e), (strings{"n a", "e "}));
  EXPECT_EQ(err(), "");
  EXPECT_EQ(term_lines(),
            (strings{"  ", "  xset a ? ;", "         ?", "  %% Semantic error in Command file statement number 2 near",
                     "       character number 8.", "  (Line 2 of the file.)", "   File is: run.cmf", "  ",
                     "  Unexpected character '?'.", "    [ICHAR value is 63.]"}));
  EXPECT_EQ(inf_lines(), (strings{" Unexpected character '?'.", "   [ICHAR value is 63.]"}));
  EXPECT_EQ(flags(), (counts{1, 0, 0, 0}));

  // The next statement starts good again; the counts and ALLOK stay.
  load("xset #ab ;\n");
  const vx::statement_context c2 = begin(1);
  EXPECT_EQ(parsetest::all_tokens(c2, e), (strings{"e "}));
  EXPECT_EQ(flags(), (counts{2, 0, 0, 0}));
}

// A character is shown by its code as an unsigned byte.
TEST_F(Tokenizer, HighCharactersShowTheirUnsignedCode) {
  const vx::statement_context ctx = statement("xset a\xe9 ;");
  EXPECT_EQ(parsetest::all_tokens(ctx, e), (strings{"n a", "e "}));
  EXPECT_EQ(inf_lines().at(1), "   [ICHAR value is 233.]");
}

// An overlong word is reported at its first character.
TEST_F(Tokenizer, OverlongWordIsShownAtItsStart) {
  const vx::statement_context ctx = statement("xset a " + std::string(300, '7') + " ;");
  EXPECT_EQ(parsetest::all_tokens(ctx, e), (strings{"n a", "e "}));
  EXPECT_TRUE(printed("character number 8.")) << out();
  EXPECT_EQ(zpsdec::st.rdcpos, 8 + 255);
}

TEST_F(Tokenizer, SemanticReportCountsApart) {
  const vx::statement_context ctx = statement("xset abc ;");
  zpsme2(0, 7, ctx, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(flags(), (counts{0, 1, 0, 0}));
  EXPECT_NE(out().find("character number 7."), std::string::npos);
  EXPECT_EQ(inf_lines(), strings{});  // the statement is shown on the terminal only

  // The statement routines below the parser reach the same report.
  vx::statement_site site{1, 0, 6, 1, ctx.lastpos};
  vx::parser_semantic_report(site, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(zpsdec::st.nsmer, 2);
}

TEST_F(Tokenizer, SemanticErrorWithoutSemanticChecking) {
  const vx::statement_context ctx = statement("xset abc ;");
  pflgl::st.semchk = 0;
  zpsme2(0, 7, ctx, e);
  EXPECT_EQ(err(), "E-Cannot be semantic error if SEMCHK is FALSE");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_TRUE(printed("A fatal error has occurred"));
  const strings inf = inf_lines();
  EXPECT_NE(std::find_if(inf.begin(), inf.end(),
                         [](const std::string& l) { return l.find("A fatal error has occurred") != l.npos; }),
            inf.end());
  EXPECT_EQ(flags(), (counts{0, 0, 1, 1}));
}

// The branches that read model-description files are not part of these
// programs: they stop as internal errors.
TEST_F(Tokenizer, ModelDescriptionBranchesAreInternalErrors) {
  const vx::statement_context good = statement("xset abc ;");
  vx::statement_context ctx = good;
  ctx.extras = 0;
  struct stub_case {
    std::string name;
    void (*call)(const vx::statement_context&, vx::fstr);
  };
  const stub_case cases[] = {
      {"ZPSGNL",
       [](const vx::statement_context& c, vx::fstr e) {
         char ch;
         int32_t eos, eol;
         zpsgnc(c, ch, eos, eol, e);
       }},
      {"ZPSGNL", [](const vx::statement_context& c, vx::fstr e) { parsetest::all_tokens(c, e); }},
      {"ZPSSE", [](const vx::statement_context& c, vx::fstr e) { zpsse2(0, 7, c, e); }},
      {"ZPSME", [](const vx::statement_context& c, vx::fstr e) { zpsme2(0, 7, c, e); }},
  };
  for (const stub_case& c : cases) {
    clean();
    vxbas1::st.vxinternalerroroccurred = 0;
    c.call(ctx, e);
    EXPECT_EQ(err(), "E-Routine should not be called") << c.name;
    EXPECT_TRUE(printed("Subroutine '" + c.name + "' should not be called in this setting.")) << out();
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  }
}

TEST_F(Tokenizer, ARestoredPositionReadsTheSameTokenAgain) {
  const vx::statement_context ctx = statement("xset a b ;");
  vx::token t;
  vx::next_token(ctx, t, e);
  zpssrp();
  vx::next_token(ctx, t, e);
  EXPECT_EQ(t.word(), "b");
  zpsrrp(e);
  EXPECT_EQ(err(), "");
  vx::next_token(ctx, t, e);
  EXPECT_EQ(t.word(), "b");
  EXPECT_EQ(t.pos, 8);

  // A position is restored once.
  zpsrrp(e);
  EXPECT_EQ(err(), "E-values not stored");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_TRUE(printed("ZPSRRP"));
  EXPECT_FALSE(inf_lines().empty());  // the box
}

}  // namespace
