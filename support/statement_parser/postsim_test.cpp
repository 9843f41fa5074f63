// The POSTSIM statement and the postsim flags of sets, subsets and
// coefficients.
#include "statement_parser/postsim.h"

#include <string>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "parser_fixture.h"
#include "run_frame/vxbas1.h"

namespace {

using parsetest::strings;

// The tests drive zpsps through parse, which presets dfpostsim, tokenizes one stored statement and
// returns the flag, so a case can tell "set to n" from "left at n" by choosing the value before.
class Postsim : public parsetest::parser_case {
 protected:
  // Parses the statement; the flag afterwards.
  char parse(const std::string& text, char before = 'n') {
    const vx::statement_context ctx = statement(text);
    zpsdec::st.dfpostsim = before;
    // A value no case expects: a zpsps that forgot to write eos would leave -1 and fail the
    // comparison with 0.
    eos = -1;
    zpsps(eos, ctx, e);
    EXPECT_EQ(err(), "");
    return zpsdec::st.dfpostsim;
  }
  int32_t eos = -1;
};

TEST_F(Postsim, Statements) {
  struct ps_case {
    std::string statement;
    char before, after;
    strings lines;  // the parser's line
    int32_t eos = 0;
  };
  const ps_case cases[] = {
      {"xpostsim ( begin ) ;", 'n', 'y', {}},
      {"xpostsim (BEGIN) ;", 'y', 'y', {}},  // a second BEGIN changes nothing
      {"xpostsim (End) ;", 'y', 'n', {}},
      {"xpostsim (end) ;", 'n', 'n', {}},  // END without BEGIN
      {"xpostsim (START) ;", 'n', 'n', {" Expected \"BEGIN\" or \"END\"."}},
      {"xpostsim begin ;", 'n', 'n', {" Expected '('."}},
      {"xpostsim (begin ;", 'n', 'y', {" Expected ')'."}},
      {"xpostsim (begin) x ;", 'n', 'y', {" Expected ';'."}},
      // An error token: the tokenizer's line, then the state's.
      {"xpostsim (?) ;",
       'n',
       'n',
       {" Unexpected character '?'.", "   [ICHAR value is 63.]", " Expected \"BEGIN\" or \"END\"."}},
  };
  for (const ps_case& c : cases) {
    SCOPED_TRACE(c.statement);
    // Error counts and allok outlast a statement, so without both resets one bad case would spoil
    // the nsyer and allok checks of the next.
    zpsdec::reset();
    pflgl::reset();
    EXPECT_EQ(parse(c.statement, c.before), c.after);
    EXPECT_EQ(inf_lines(), c.lines);
    EXPECT_EQ(eos, c.eos);
    // One bad statement counts once however many lines it prints; the "?" case has three lines and
    // still one syntax error.
    EXPECT_EQ(zpsdec::st.nsyer, c.lines.empty() ? 0 : 1);
    EXPECT_EQ(pflgl::st.allok, c.lines.empty() ? 1 : 0);
  }

  // The end of the statement before its ";" (the store always has one: the
  // context ends early).
  zpsdec::reset();
  vx::statement_context ctx = statement("xpostsim ( begin ) ;");
  // "(" is character 10 and begin starts at 12, so a last position of 11 makes the reader report
  // the end where BEGIN or END is expected.
  ctx.lastpos = 11;
  zpsps(eos, ctx, e);
  EXPECT_EQ(eos, 1);
  EXPECT_EQ(inf_lines(), (strings{" Expected \"BEGIN\" or \"END\"."}));
  EXPECT_TRUE(printed("character number 11."));
}

TEST_F(Postsim, Getters) {
  vx::TextArr flags(3, 1);
  flags(1).set("y");
  flags(2).set("n");
  // Neither y nor n; the error cases below read this entry.
  flags(3).set("x");
  char f = '?';
  for (auto* get : {zpsstp, zpscsp, zpsssp}) {
    get(0, flags, f, e);
    // Numbers below 1 are no table entries and read as n.
    EXPECT_EQ(f, 'n');
    get(-2, flags, f, e);
    EXPECT_EQ(f, 'n');
    get(1, flags, f, e);
    EXPECT_EQ(f, 'y');
    get(2, flags, f, e);
    EXPECT_EQ(f, 'n');
    EXPECT_EQ(err(), "");
  }

  struct bad_case {
    void (*get)(int32_t, const vx::TextArr&, char&, vx::fstr);
    std::string error;
    strings lines;
  };
  kxinc5::allss("p", 3, e);
  // Two different numbers, so that the expected subset line would show them swapped.
  kxinc5::st.ssltsn(3) = 4;
  kxinc5::st.ssbgsn(3) = 5;
  const bad_case cases[] = {
      {zpsstp, "E-Invalid value for STPOSTSIM", {" PSIMCH=\"x\", SETNO=3"}},
      {zpsssp, "E-Invalid value for SSPOSTSIM", {" PSIMCH=\"x\", SSNO=3", " LitSetNo=4, BigSetNo=5"}},
      {zpscsp, "E-Invalid value for CSPOSTSIM", {" PSIMCH=\"x\", CSNO=3"}},
  };
  for (const bad_case& c : cases) {
    clean();
    c.get(3, flags, f, e);
    EXPECT_EQ(err(), c.error);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    // Fewer lines than expected must stop the test here, or the iterator range below would run
    // past the end of term.lines.
    ASSERT_GE(term.lines.size(), c.lines.size());
    EXPECT_EQ(strings(term.lines.begin(), term.lines.begin() + static_cast<long>(c.lines.size())), c.lines);
  }
}

}  // namespace
