/*
 * Runs the component routines on a small model with known sets, variables and subset relations,
 * and compares their numbers, lists, texts and messages with values worked out by hand. Where one
 * routine undoes another they are checked as a pair: a status string is written and read back, a
 * component number is split into positions and joined again. A failure shows in the message e, in
 * the internal-error flag and in printed lines, and the failure tests look at these separately.
 * That state outlives a call, so clean() has to come before a case that follows a failure. Failure
 * tables hold closures, so that a call runs only after the loop has cleaned up for it.
 */
#include "simulation_setup/components.h"

#include <functional>
#include <string>
#include <vector>

#include "component_fixture.h"
#include "run_frame/vxbas1.h"
#include "statement_records/argument_text.h"

namespace {

using comp::COM;
using comp::FWD;
using comp::ONE;
using comp::POS;
using comp::REG;
using comp::SVF;
using comp::TIME;

// The message that location "E 1 110" turns into. The type number is part of the text, so the "E 3
// 110" of vxagst needs its own string further down.
constexpr const char* loc110 = "E--TYPE: 1  POSITION: 110";

class components : public comp::model {
 protected:
  // The flag is global and stays set after an internal error until clean(), so a missing clean()
  // would make a later case look boxed. It separates internal errors from ordinary ones such as a
  // text that does not fit.
  bool boxed() const { return vxbas1::st.vxinternalerroroccurred != 0; }
};

// The three variables of 2, 3 and 1 components.
const std::vector<int32_t> ncomp3{2, 3, 1};

TEST_F(components, StatusStringFromListAndBack) {
  // The letters y y / n y n / n: the first wholly chosen, the second at 2.
  std::vector<int32_t> list(5, -1);
  // Starts at a value no successful call can give, so a TOTAL left unset shows up.
  int32_t total = -1;
  // Variables 1 and 3 have uniform letters and add no entries; their counts 2 and 0 say enough.
  // The entry for variable 2 is 2, its number within the variable, not its place 4 in the string.
  ssctl('y', 1, "yynynn", 3, ncomp3, 0, std::vector<int32_t>{2, 1, 0}, 5, "MMLIST", 0, list, total, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(total, 1);
  EXPECT_EQ(list[0], 2);

  // A list written and read back: counts as expected, entries increasing
  // within each variable, the letters beyond the group untouched.
  struct {
    // The list has entries only for variables chosen in part: with counts 1, 2, 1 over sizes 2, 3,
    // 1 it is 2 for the first, 3 and 1 for the second, and nothing for the third.
    std::vector<int32_t> ncomp, count, list;
    int32_t start;
    std::string string;
    // Kept apart from list because reading back sorts: the entries 3, 1 written for one variable
    // return as 1, 3.
    std::vector<int32_t> read;
  } cases[] = {
      {{2, 3, 1}, {2, 1, 0}, {2}, 1, "yynynn??", {2}},
      {{2, 3, 1}, {1, 2, 1}, {2, 3, 1}, 1, "nyynyy??", {2, 1, 3}},
      {{2, 0, 3}, {0, 0, 3}, {}, 3, "??nnyyy?", {}},
      {{3, 2}, {2, 0}, {3, 1}, 2, "?ynynn??", {1, 3}},
  };
  for (const auto& c : cases) {
    clean();
    const int32_t nv = static_cast<int32_t>(c.ncomp.size());
    int32_t nctot = 0;
    // The group's letter count must be the sum of the sizes, since FILL covers exactly that many
    // positions from START.
    for (int32_t n : c.ncomp) nctot += n;
    // The question marks show what was not written: six letters from position 1 leave the last
    // two, and five from position 3 leave two in front and one behind.
    std::string s(8, '?');
    vx::fstr sf(s);
    // START moves the whole group: with sizes 2, 0, 3 and START 3, variable 1 has positions 3 and
    // 4, variable 2 takes no room, and variable 3 begins at 5.
    ssltc('y', 'n', c.count, c.list, c.ncomp, nctot, nv, 8, c.start, sf, e);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(s, c.string);
    std::vector<int32_t> back(6, 0);
    // The counts used for writing serve as the expected counts here, so a letter lost or added on
    // the way would end in a count mismatch.
    ssctl('y', c.start, s, nv, c.ncomp, 0, c.count, 6, "MMLIST", 0, back, total, e);
    EXPECT_EQ(err(), "") << c.string;
    // Cut to TOTAL so that the unused zeros behind the entries do not take part in the comparison.
    back.resize(static_cast<std::size_t>(total));
    EXPECT_EQ(back, c.read) << c.string;
  }
}

TEST_F(components, StatusStringFailures) {
  std::vector<int32_t> list(5, 0);
  int32_t total = 0;
  // A count other than the one expected.
  ssctl('y', 1, "yynynn", 3, ncomp3, 0, std::vector<int32_t>{2, 2, 0}, 5, "MMLIST", 0, list, total, e);
  // Variable 2 has the letters n y n, one chosen component, where 2 were expected.
  EXPECT_EQ(err(), "E-Count mismatch");
  EXPECT_TRUE(boxed());
  // A full list, under its name; the entries before it stay.
  clean();
  // Entry 2 of variable 1 fills the single place; component 1 of variable 2 would be the second
  // entry. The vector has five places, so it is LIMIT and not the size of the storage that stops
  // the call.
  ssctl('y', 1, "nyynyn", 3, ncomp3, 0, std::vector<int32_t>{1, 2, 0}, 1, "MMLIST", 0, list, total, e);
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'MMLIST'.)"));
  EXPECT_EQ(list[0], 2);
  // Keeping the other letters: only the chosen ones change.
  clean();
  std::string s = "abcdefgh";
  // From START 2, variable 1 has positions 2 and 3 and variable 2 has 4 to 6. Components 1 and 3
  // of variable 2 therefore change d and f, and FILL is not used.
  ssltc2(1, 'y', 'n', std::vector<int32_t>{0, 2, 0}, std::vector<int32_t>{1, 3}, ncomp3, 6, 3, 8, 2, vx::fstr(s), e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(s, "abcyeygh");
  // The group beyond the string's length.
  clean();
  // Six letters from position 2 end at 7, beyond the LENGTH of 6. The string itself has eight
  // characters, so the stated length is what counts.
  ssltc('y', 'n', std::vector<int32_t>{2, 1, 0}, std::vector<int32_t>{2}, ncomp3, 6, 3, 6, 2, vx::fstr(s), e);
  EXPECT_EQ(err(), loc110);
  // An entry outside its variable would write another variable's letter.
  clean();
  s = "????????";
  // Variable 1 has two components, so its entry 3 would land on position 3, the first letter of
  // variable 2.
  ssltc('y', 'n', std::vector<int32_t>{1, 0, 0}, std::vector<int32_t>{3}, ncomp3, 6, 3, 8, 1, vx::fstr(s), e);
  EXPECT_EQ(err(), loc110);
}

TEST_F(components, MacroCopyAndClear) {
  // Offered one-component variables are chosen, nothing else; TOTAL 0.
  std::vector<int32_t> count(4, -1);
  int32_t total = 9, nmacro = -1;
  // Variable 1 is offered but has two components, and variable 4 has one component but is not
  // offered; only variable 3 meets both conditions.
  mcptr(4, std::vector<int32_t>{2, 3, 1, 1}, std::vector<int32_t>{2, 0, 1, 0}, count, total, nmacro);
  EXPECT_EQ(count, (std::vector<int32_t>{0, 0, 1, 0}));
  EXPECT_EQ(total, 0);
  EXPECT_EQ(nmacro, 1);

  std::vector<int32_t> count2(3, -1), list2(4, -1);
  int32_t total2 = -1;
  // TOTAL 3 ends the copy before the fourth entry, 7, so the last place of list2 must keep its -1.
  eqptr(3, std::vector<int32_t>{1, 2, 0}, 3, std::vector<int32_t>{2, 3, 1, 7}, count2, total2, list2);
  EXPECT_EQ(count2, (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(total2, 3);
  EXPECT_EQ(list2, (std::vector<int32_t>{2, 3, 1, -1}));
  zroptr(3, count2, total2);
  EXPECT_EQ(count2, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(total2, 0);
}

TEST_F(components, NumberingBothWays) {
  // Component 3 over sizes (2, 3) is at (1, 2); back with the first index
  // fastest it is 3, with the last fastest 2.
  std::vector<int32_t> pos(2, 0);
  vxcnta(3, 2, std::vector<int32_t>{2, 3}, pos, e);
  EXPECT_EQ(pos, (std::vector<int32_t>{1, 2}));
  // First index fastest: 1 + (1 - 1) + 2 * (2 - 1) = 3.
  EXPECT_EQ(vxparg('f', 7, 2, std::vector<int32_t>{2, 3}, pos, e), 3);
  // Last index fastest: (1 - 1) * 3 + 2 = 2.
  EXPECT_EQ(vxparg('l', 7, 2, std::vector<int32_t>{2, 3}, pos, e), 2);
  // No arguments still means one component, so the position is 1 and not 0, which is the failure
  // result.
  EXPECT_EQ(vxparg('f', 7, 0, std::vector<int32_t>{}, std::vector<int32_t>{}, e), 1);
  EXPECT_EQ(vxparg('l', 7, 0, std::vector<int32_t>{}, std::vector<int32_t>{}, e), 1);
  EXPECT_EQ(err(), "");
  // Every component of three arguments comes back to its number, the
  // largest at the last element of each set.
  const std::vector<int32_t> sizes{2, 3, 4};
  std::vector<int32_t> p3(3, 0);
  for (int32_t c = 1; c <= 24; ++c) {
    vxcnta(c, 3, sizes, p3, e);
    EXPECT_EQ(vxparg('f', 3, 3, sizes, p3, e), c);
    // Row-wise: the last index fastest.
    EXPECT_EQ(vxparg('l', 3, 3, sizes, p3, e), (p3[0] - 1) * 12 + (p3[1] - 1) * 4 + p3[2]);
  }
  // p3 still holds the positions of component 24, the last one of the loop.
  EXPECT_EQ(p3, (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(err(), "");
  // Ten indices with the first fastest.
  const std::vector<int32_t> ones(10, 1), twos(10, 2);
  // Ten indices are the most that 'f' accepts; at the last element of ten sets of size 2 the
  // position is 2 to the power 10.
  EXPECT_EQ(vxparg('f', 10, 10, twos, twos, e), 1024);
  EXPECT_EQ(vxparg('f', 10, 10, twos, ones, e), 1);
  EXPECT_EQ(err(), "");
}

TEST_F(components, NumberingFailures) {
  const std::vector<int32_t> ones(10, 1);
  // Eight places, so that the case with 8 arguments fails on NARG and not for lack of room.
  std::vector<int32_t> pos(8, 0);
  struct {
    const char* what;
    std::function<void()> call;
    // An empty line means that no printed text is checked for the case.
    std::string errmes, line;
  } cases[] = {
      {"last fastest, 8 indices", [&] { EXPECT_EQ(vxparg('l', 10, 8, ones, ones, e), 0); }, "E-Not implemented", ""},
      {"first fastest, 11 indices",
       [&] { EXPECT_EQ(vxparg('f', 11, 11, std::vector<int32_t>(11, 1), std::vector<int32_t>(11, 1), e), 0); },
       "E-Not implemented", ""},
      {"beyond MMARG", [&] { EXPECT_EQ(vxparg('f', 2, 3, ones, ones, e), 0); }, "E-MMARG is not large enough", ""},
      {"FASTIN", [&] { EXPECT_EQ(vxparg('x', 7, 2, ones, ones, e), 0); }, "E-Unexpected FASTIN", ""},
      {"component 7 of 6",
       [&] {
         vxcnta(7, 2, std::vector<int32_t>{2, 3}, pos, e);
       },
       "E-CMPNO too big", "CMPNO=7, NARG=2, N1="},
      {"component 0",
       [&] {
         vxcnta(0, 2, std::vector<int32_t>{2, 3}, pos, e);
       },
       "E-Argument out of range", ""},
      {"empty set",
       [&] {
         // The size 0 becomes a divisor when the number is split, so the failure appears as a
         // division message.
         vxcnta(1, 2, std::vector<int32_t>{0, 3}, pos, e);
       },
       "E-Cannot divide by DIV here", ""},
      {"8 arguments", [&] { vxcnta(1, 8, ones, pos, e); }, "E-NARG too big", ""},
  };
  for (const auto& c : cases) {
    clean();
    c.call();
    EXPECT_EQ(err(), c.errmes) << c.what;
    EXPECT_TRUE(boxed()) << c.what;
    if (!c.line.empty()) {
      EXPECT_TRUE(printed(c.line)) << c.what << "\n" << out();
    }
  }
  // The line of a component beyond the last gives the quotient and the
  // last set's size as reals.
  clean();
  // Past the first set of 2 lie (7 - 1) / 2 = 3 whole steps, while a last set of 3 elements allows
  // only 0 to 2.
  vxcnta(7, 2, std::vector<int32_t>{2, 3}, pos, e);
  EXPECT_TRUE(printed(" CMPNO=7, NARG=2, N1=3.0000000, SETSZ(NARG)=3.0000000\n")) << out();
}

// The text of a component in every form.
TEST_F(components, Texts) {
  const auto& k5 = kxinc5::st;
  const auto& stel = kxinc3::st.stel;
  const auto atc2 = [&](std::vector<int32_t> pos, std::vector<int32_t> sets, std::string_view sep, int32_t quote) {
    vx::ftext out(80);
    int32_t len = -1;
    vxatc2(static_cast<int32_t>(pos.size()), 7, pos, sets, k5.stelst, k5.elad, stel, sep, quote, out, len, e);
    // Cut to the reported length, so a wrong OUTLEN fails like a wrong text. If the call leaves
    // -1, the cast gives npos and the whole buffer is compared.
    return out.str().substr(0, static_cast<std::size_t>(len));
  };
  const auto cta2 = [&](int32_t v, int32_t c, int32_t quote) {
    vx::ftext out(80);
    int32_t len = -1;
    // Component 14 of z, over REG of 2 and COM of 3 elements and then POS, splits as 13 = 1 + 2 *
    // 0 + 6 * 2, giving eu, food and position 3.
    vxcta2(v, c, 7, vnames, vnarg, vargsets, k5.stelst, k5.ssz, k5.elad, stel, ",", quote, out, len, e);
    return out.str().substr(0, static_cast<std::size_t>(len));
  };
  const auto cvac = [&](std::string kind, int32_t no, int32_t bynumber, int32_t c, std::vector<int32_t> p,
                        int32_t quote) {
    vx::FixArr1<int32_t, 7> pp{0};
    // The target counts from 1 and the vector from 0. It has seven places, so a case may give at
    // most seven positions.
    for (std::size_t i = 0; i < p.size(); ++i) pp(static_cast<int64_t>(i) + 1) = p[i];
    vx::ftext out(80);
    int32_t len = -1;
    zgcvac(kind, no, bynumber, c, pp, ",", quote, out, len, e);
    return out.str().substr(0, static_cast<std::size_t>(len));
  };
  struct {
    // The texts are produced while the table is built, so every call has already run when the loop
    // starts, and one look at err() afterwards covers them together.
    std::string got, want;
  } cases[] = {
      // Arguments alone: none, one bare, two in parentheses, quoted, and a
      // position for a set whose elements are not known.
      {atc2({}, {}, ",", 0), "1"},
      {atc2({2}, {REG}, ",", 0), "eu"},
      {atc2({1, 1}, {REG, COM}, ",", 0), "(usa,food)"},
      {atc2({1, 1}, {REG, COM}, ",", 1), "(\"usa\",\"food\")"},
      {atc2({3}, {POS}, ",", 1), "3"},
      {atc2({2, 3, 1}, {REG, POS, COM}, ", ", 0), "(eu, 3, food)"},
      // A group's variable: bare name, one argument, several.
      {cta2(3, 1, 0), "m"},
      {cta2(1, 2, 0), "p(eu)"},
      {cta2(4, 1, 0), "x(usa,food)"},
      {cta2(5, 14, 1), "z(\"eu\",\"food\",3)"},
      // From the model tables, each kind.
      {cvac("cs", 3, 1, 1, {}, 0), "SCALE"},
      {cvac("cs", 1, 1, 3, {}, 0), "PRICE(svc)"},
      {cvac("va", 4, 1, 1, {}, 0), "x(usa,food)"},
      {cvac("vb", 1, 1, 6, {}, 0), "x(eu,svc)"},
      {cvac("vb", 2, 1, 1, {}, 1), "p(\"usa\")"},
      {cvac("vc", 1, 1, 2, {}, 0), "q(mfg)"},
      {cvac("va ", 7, 1, 4, {}, 0), "w(4)"},
      // The whole object by its sets.
      {cvac("va", 4, 1, 0, {}, 0), "x(REG,COM)"},
      {cvac("cs", 1, 1, 0, {}, 0), "PRICE(COM)"},
      {cvac("vb", 2, 1, 0, {}, 0), "p(REG)"},
      {cvac("va", 3, 1, 0, {}, 0), "m"},
      // By positions, those beyond the arguments ignored.
      {cvac("cs", 2, 0, 5, {2, 3, 7, 7}, 0), "VAL(eu,svc)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(out(), "");
}

TEST_F(components, TextFailures) {
  const auto& k5 = kxinc5::st;
  const auto cvac = [&](std::string kind, int32_t no, int32_t c) {
    vx::ftext out(80);
    int32_t len = 0;
    // BYNUMBER is 1, so the component number decides and the positions passed here play no part.
    zgcvac(kind, no, 1, c, vx::FixArr1<int32_t, 7>{1}, ",", 0, out, len, e);
  };
  struct {
    const char* what;
    std::function<void()> call;
    std::string errmes;
    // Whether the failure must also count as an internal error; an argument text too long for OUT
    // must not.
    bool box;
    std::vector<std::string> lines;
  } cases[] = {
      {"component 7 of 6",
       [&] { cvac("cs", 2, 7); },
       "E-CMPNO out of range",
       true,
       {"ThisName=VAL, cmpno=7, ThisSize=6", "CSVCNO=2, CSVCTP=cs"}},
      {"negative component", [&] { cvac("va", 4, -1); }, "E-Unexpected Cmpno", true, {}},
      {"kind", [&] { cvac("xx", 1, 1); }, "E-Unexpected CSVCTP:xx", true, {}},
      {"object number", [&] { cvac("vb", 3, 1); }, "E-Unexpected CSVCNO", true, {"CSVCNO=3, CSVCTP=vb"}},
      {"set number from a file",
       [&] {
         // One past the model's 7 sets. The table is global, so COM is put back after the call for
         // whatever reads it next.
         kxinc1::st.csstn(1) = 8;
         cvac("cs", 1, 1);
         kxinc1::st.csstn(1) = COM;
       },
       "E-Unexpected set number",
       true,
       {"Set number=8, NUMST=7"}},
      {"group variable",
       [&] {
         vx::ftext out(80);
         int32_t len = 0;
         vxcta2(8, 1, 7, vnames, vnarg, vargsets, k5.stelst, k5.ssz, k5.elad, kxinc3::st.stel, ",", 0, out, len, e);
       },
       "E-VCNO out of range",
       true,
       {}},
      {"group set",
       [&] {
         vx::ftext out(80);
         int32_t len = 0;
         // A copy, so that the fixture's sets stay intact. Its first entry is the argument set of
         // variable 1, and 0 lies below the valid numbers.
         std::vector<int32_t> bad = vargsets;
         bad[0] = 0;
         vxcta2(1, 1, 7, vnames, vnarg, bad, k5.stelst, k5.ssz, k5.elad, kxinc3::st.stel, ",", 0, out, len, e);
       },
       "E-Unexpected set number",
       true,
       {"Set number=0, NUMST=7"}},
      {"set names beyond OUT",
       [&] {
         // One character short: (REG,COM) needs 9.
         vx::ftext out(8);
         int32_t len = 0;
         vxagst(2, std::vector<int32_t>{REG, COM}, 1, k5.stnm, ",", out, len, e);
       },
       "E--TYPE: 3  POSITION: 110",
       true,
       {}},
      // Each piece is checked, names and digits as well as separators.
      {"element beyond OUT",
       [&] {
         // The piece (usa, with its comma takes 5 of the 6 characters, so the element food is what
         // does not fit.
         vx::ftext out(6);
         int32_t len = 0;
         vxatc2(2, 7, std::vector<int32_t>{1, 1}, std::vector<int32_t>{REG, COM}, k5.stelst, k5.elad, kxinc3::st.stel,
                ",", 0, out, len, e);
       },
       "E-CHAR too short",
       false,
       {}},
      {"closing parenthesis beyond OUT",
       [&] {
         vx::ftext out(6);
         int32_t len = 0;
         vxatc2(2, 7, std::vector<int32_t>{1, 3}, std::vector<int32_t>{REG, POS}, k5.stelst, k5.elad, kxinc3::st.stel,
                ",", 0, out, len, e);
         // The six characters that fit stay in OUT; only the closing parenthesis is refused.
         EXPECT_EQ(out.str(), "(usa,3");
       },
       "E-CHAR too short",
       false,
       {}},
      {"more arguments than allowed",
       [&] {
         vx::ftext out(80);
         int32_t len = 0;
         // The second argument allows one argument where two are passed, so the call must stop
         // although OUT has ample room.
         vxatc2(2, 1, std::vector<int32_t>{1, 1}, std::vector<int32_t>{REG, COM}, k5.stelst, k5.elad, kxinc3::st.stel,
                ",", 0, out, len, e);
       },
       loc110,
       true,
       {}},
  };
  for (const auto& c : cases) {
    clean();
    c.call();
    EXPECT_EQ(err(), c.errmes) << c.what;
    EXPECT_EQ(boxed(), c.box) << c.what;
    for (const auto& l : c.lines) EXPECT_TRUE(printed(l)) << c.what << ": " << l << "\n" << out();
  }
}

// Positions in a subset mapped into the set an argument requires.
TEST_F(components, SubsetPositions) {
  const auto& k5 = kxinc5::st;
  const auto& ssmp = kxinc6::st.ssmp;
  // Arguments: 1 SVF (chain 1), 2 ONE (chain 3, 1), 3 FWD (chain 2), 4 an
  // element given directly, 5 COM itself (no chain).
  const std::vector<int32_t> argset{SVF, ONE, FWD, -COM, COM};
  const std::vector<int32_t> argval{0, 0, 0, 2, 0};
  // Offsets into chain: argument K owns the entries from start(K) + 1 to start(K + 1). Argument 2
  // has entries 2 and 3, argument 3 has entry 4, and arguments 4 and 5 have none, the last one
  // ending at CHAINEND 4.
  const std::vector<int32_t> start{0, 1, 3, 4, 4};
  const std::vector<int32_t> chain{1, 3, 1, 2};
  const auto map = [&](int32_t pos, int32_t k, int32_t ssmpused = 6) {
    int32_t out = -1;
    clcma1(pos, k, k5.ssmpst, k5.sttp, k5.numss, k5.ssios, 5, argset, argval, ssmpused, ssmp, start, 4, chain, out, e);
    return out;
  };
  EXPECT_EQ(map(1, 1), 3);  // svc
  EXPECT_EQ(map(2, 1), 1);  // food
  // Relation 3 leads from ONE to position 2 of SVF, and relation 1 takes that on to position 1 of
  // COM, so the relations must be applied in chain order.
  EXPECT_EQ(map(1, 2), 1);  // food through SVF
  EXPECT_EQ(map(1, 3), 3);  // t2: offset 2, not the map
  // The same offset again: 3 + 2 = 5.
  EXPECT_EQ(map(3, 3), 5);
  // A negative set number means a fixed element, so the position 9 is ignored and ARGVAL gives 2.
  EXPECT_EQ(map(9, 4), 2);
  // With an empty chain the position comes back unchanged.
  EXPECT_EQ(map(2, 5), 2);
  EXPECT_EQ(map(2, 6), 1);  // beyond the arguments
  EXPECT_EQ(err(), "");

  struct {
    const char* what;
    // Replace the good tables so that each case spoils one thing; in the first, argument 2 would
    // run from entry 3 back to entry 1.
    std::vector<int32_t> start, chain;
    // The last case lowers this to 2 with good tables: the map entry that worked above now lies
    // beyond the used part and must be refused.
    int32_t ssmpused;
    int32_t k;
    std::string errmes;
  } cases[] = {
      {"chain ending before its start", {0, 2, 1, 4, 4}, chain, 6, 2, "E-Bad LEVEL"},
      {"intertemporal relation 0", start, {1, 3, 1, 0}, 6, 3, "E-Bad SSIOS POS"},
      {"relation beyond NUMSS", start, {4, 3, 1, 2}, 6, 1, "E-Bad POS1"},
      {"map beyond its used length", start, chain, 2, 2, "E-Bad SSMP POS"},
  };
  for (const auto& c : cases) {
    clean();
    int32_t out = 0;
    clcma1(1, c.k, k5.ssmpst, k5.sttp, k5.numss, k5.ssios, 5, argset, argval, c.ssmpused, ssmp, c.start, 4, c.chain,
           out, e);
    EXPECT_EQ(err(), c.errmes) << c.what;
    EXPECT_TRUE(boxed()) << c.what;
  }
}

}  // namespace
