// The shared parsing pieces: the quantifier look-ahead, a demanded keyword
// and the set-name lookup.
#include "statement_parser/parse_pieces.h"

#include <string>

#include "model_tables/kxinc5.h"
#include "parser_fixture.h"
#include "run_frame/vxbas1.h"

namespace {

using parsetest::strings;

class Pieces : public parsetest::parser_case {};

// Each case gives the statement, the number of tokens asked for and the expected FOUND and ISERR.
// "(all)" is found with 2 tokens but not with 3, because the third is ")" and not ",".
TEST_F(Pieces, QuantifierLookAhead) {
  struct iq_case {
    std::string statement;
    int32_t nmchrq, found, iserr;
  };
  const iq_case cases[] = {
      {"xset (all, x) ;", 3, 1, 0}, {"xset ( ALL , ;", 3, 1, 0}, {"xset (alle, x) ;", 3, 0, 0},
      {"xset (all) ;", 3, 0, 0},    {"xset (all) ;", 2, 1, 0},   {"xset ( x ;", 1, 1, 0},
      {"xset all ;", 1, 0, 0},      {"xset ( ? ;", 3, 0, 1},     {"xset ( all ?", 3, 0, 1},
  };
  for (const iq_case& c : cases) {
    SCOPED_TRACE(c.statement + " " + std::to_string(c.nmchrq));
    // A case that does not end in ";" gets one added, so "xset ( all ?" is stored as "xset ( all ?
    // ;" and the error token still comes before the end.
    const vx::statement_context ctx = statement(c.statement + (c.statement.back() == ';' ? "" : " ;"));
    // Starting from -1 shows that zpsiq writes both results itself, zeros included.
    int32_t iserr = -1, found = -1;
    zpsiq(c.nmchrq, iserr, found, ctx, e);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(iserr, c.iserr);
  }

  // A statement that ends after "(".
  zpsdec::reset();
  // The error tokens of the loop may leave counts and flags behind; the ones compared below must
  // come from this statement alone.
  pflgl::reset();
  vx::statement_context ctx = statement("xset ( all , ;");
  // Character 6 is the "(", so the second token asked for is already the end of the statement.
  ctx.lastpos = 6;
  int32_t iserr = -1, found = -1;
  zpsiq(3, iserr, found, ctx, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(found, 0);
  EXPECT_EQ(iserr, 0);
  // No errors are counted and both flags stay 1: running out of tokens is a plain "not found" for
  // the look-ahead.
  EXPECT_EQ(flags(), (counts{0, 0, 1, 1}));

  // The range check comes before any reading, so the position left by the call above does not
  // matter.
  zpsiq(4, iserr, found, ctx, e);
  EXPECT_EQ(err(), "E-Unexpected value of NMCHRQ");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_TRUE(printed("ZPSIQ"));
  EXPECT_FALSE(inf_lines().empty());  // the box there too
}

// Text and kind are handed over directly and no token is read; the statement serves only the error
// report.
TEST_F(Pieces, DemandedKeyword) {
  const vx::statement_context ctx = statement("xset a ;");
  int32_t stop = -1;
  zpsxw("by", 'n', 0, 7, "BY", units1::st.infun, stop, ctx, e);
  EXPECT_EQ(stop, 0);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(inf_lines(), strings{});

  zpsxw("=", 'o', 0, 7, "BY", units1::st.infun, stop, ctx, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(stop, 1);
  // One syntax error is counted, and it also takes both ok flags down to 0.
  EXPECT_EQ(flags(), (counts{1, 0, 0, 0}));
  EXPECT_TRUE(printed("character number 7."));
  EXPECT_EQ(inf_lines(), (strings{" Expecting 'BY'."}));

  // Whole words only.
  zpsxw("ELEMENT", 'n', 0, 7, "ELEMENTS", units1::st.infun, stop, ctx, e);
  EXPECT_EQ(stop, 1);
  // The count runs on from the "=" case above, as nothing is reset between the two calls.
  EXPECT_EQ(zpsdec::st.nsyer, 2);
}

class SetNames : public parsetest::parser_case {
 protected:
  // COM becomes set 1 and PSET set 2, the latter with postsim flag "y". The array is filled with 9
  // so that a stored value stands out.
  void SetUp() override {
    parser_case::SetUp();
    parsetest::model m;
    m.sets = {{"COM", {"c1", "c2"}}, {"PSET", {"p1"}, 'n', 'k', 'y'}};
    build(m);
    ctx = statement("xset x ;");
    array.allocate(3);
    array.fill(9);
  }
  // Looks NAME up with INDEX fixed at 2, so a stored result lands in array(2). The start value -7
  // is no possible answer and would show a SETNO left unwritten.
  int32_t find(const std::string& name, char current, int32_t store = 0) {
    int32_t setno = -7;
    const kxinc5::state& k = kxinc5::st;
    zpsmst(name, 7, k.mmnst, k.numst, k.stnm, store, 0, 2, array, 0, units1::st.infun, current, setno, ctx, e);
    return setno;
  }
  vx::statement_context ctx;
  vx::Arr1<int32_t> array;
};

TEST_F(SetNames, FoundInAnyCase) {
  EXPECT_EQ(find("com", 'n', 1), 1);
  EXPECT_EQ(array(2), 1);
  EXPECT_EQ(find("Pset", 'y'), 2);  // a postsim statement may use it
  EXPECT_EQ(err(), "");
  EXPECT_EQ(out(), "");
  EXPECT_EQ(flags(), (counts{0, 0, 1, 1}));
}

TEST_F(SetNames, PostsimSetInANormalStatement) {
  EXPECT_EQ(find("PSET", 'n'), 2);
  // A misused set is the user's error: it is counted and printed, while ERRMES stays blank.
  EXPECT_EQ(err(), "");
  EXPECT_EQ(flags(), (counts{0, 1, 0, 0}));
  EXPECT_EQ(inf_lines(), (strings{" This set \"PSET\" is a Postsim one, so is  only allowed in Postsim statements."}));
}

TEST_F(SetNames, UnknownSet) {
  EXPECT_EQ(find("zz", 'n', 1), 0);
  // An unknown set has two marks, 0 in SETNO and -1 in the array.
  EXPECT_EQ(array(2), -1);
  EXPECT_EQ(flags(), (counts{0, 1, 0, 0}));
  EXPECT_EQ(inf_lines(), (strings{" Unknown set."}));
  EXPECT_EQ(err(), "");
}

TEST_F(SetNames, BadPostsimFlagOfTheStatement) {
  // COM has to be a known set here, since an unknown name returns before the statement's flag is
  // looked at.
  find("COM", 'x');
  EXPECT_EQ(err(), "E-Unexpected value of CurrentPostsim: x");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_FALSE(inf_lines().empty());
}

}  // namespace

namespace {

// The model of the later parser tests as the builder puts it into the
// tables: names found by the lookups, arguments by set, elements on the
// element file at their places in STEL.
TEST_F(Pieces, ModelBuilderFillsTheTables) {
  parsetest::model m;
  m.files = {{"base", "old", 'h'}, {"out", "new", 't'}};
  m.sets = {{"COM", {"c1", "c2"}}, {"REG", {"r1"}, 'n', 'k', 'y'}};
  m.subsets = {{"REG", "COM"}};
  m.coefs = {{"V", {"COM", "REG"}, 'r', 's', 1, 0, 'y'}, {"N", {}, 'i'}};
  m.reads = {{"base", "VVVV"}};
  m.writes = {{"out", "WWWW"}};
  build(m);
  const kxinc5::state& k = kxinc5::st;
  const kxinc1::state& c = kxinc1::st;
  EXPECT_EQ(numfl, 2);
  // Two files plus the model's default room of 4 spare entries.
  EXPECT_EQ(k.mmnfl, 2 + 4);
  EXPECT_EQ(k.fltyp(2), "new");
  const int32_t reg = set_no("REG");
  EXPECT_EQ(reg, 2);
  vx::ftext name(12);
  // COM's elements take places 1 and 2, so REG starts at 3 and that record of the element file
  // holds "r1".
  zpgtrc(units1::st.el2un, k.elad(reg), name, e);
  EXPECT_EQ(vxtest::trimmed(name), "r1");
  EXPECT_EQ(vxtest::trimmed(kxinc3::st.stel(k.elad(1) + 1)), "c2");
  EXPECT_EQ(k.ssltsn(1), reg);
  EXPECT_EQ(k.ssbgsn(1), 1);
  EXPECT_EQ(nssbfi::st.nssbfi, 1);
  const int32_t v = coef_no("V");
  EXPECT_EQ(c.csnind(v), 2);
  // V's arguments start at entry 1 of CSSTN, so the entry after it is its second argument, REG.
  EXPECT_EQ(c.csstn(c.csstnp(v) + 1), reg);
  EXPECT_EQ(c.csas(v), "s");
  EXPECT_EQ(c.csow(v), 1);
  EXPECT_EQ(c.cspostsim(v), "y");
  EXPECT_EQ(c.cstp(coef_no("N")), "i");
  EXPECT_EQ(c.rdfln(1), 1);
  EXPECT_EQ(k.wrfln(1), 2);
  EXPECT_EQ(k.wrhd(1), "WWWW");
  EXPECT_EQ(err(), "");
}

}  // namespace
