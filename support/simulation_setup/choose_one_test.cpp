/*
 * Tests the choosing of components through cai1v2 on a fixed group of seven variables. Each test
 * sets letters in the class and choice strings, calls choose, and compares the outputs, the
 * printed text, the letters and the counts. The fixture keeps those strings and counts between
 * calls, so restart must run between independent cases, while a test of repeated choice leaves it
 * out. Recovery mode, the shock flag and the internal-error flag are program-wide state that the
 * tests set themselves.
 */
#include "simulation_setup/choose_one.h"

#include <numeric>
#include <string>
#include <vector>

#include "command_file/vxcm.h"
#include "component_fixture.h"
#include "model_tables/pass_state.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

// The group of the fixture: p(REG) 2, q(COM) 3, m 1, x(REG,COM) 6,
// z(REG,COM,POS) 24, k(TIME) 5, w(POS) 4 components.  Offered (the class):
// everything but components 2 of q and all of w.
class choose_one : public comp::model {
 protected:
  void SetUp() override {
    comp::model::SetUp();
    // Recovery is on by default, so a refusal gives ok 0 with a blank errmes. Tests of the failing
    // path switch it off.
    vxsrec(1);
    int32_t off = 0;
    for (int32_t n : ncomp) {
      // The offset is stored before n is added, which gives 0, 2, 5, 6, 12, 36, 41 and a total of
      // 45 letters.
      offs.push_back(off);
      off += n;
    }
    clstr = std::string(static_cast<std::size_t>(off), 'y');
    letters(clstr, 2, "yny");
    letters(clstr, 7, "nnnn");
    // Counts the y letters of each variable from the finished class string, so that clcount agrees
    // with it: 2, 2, 1, 6, 24, 5, 0.
    for (std::size_t v = 0; v < ncomp.size(); ++v)
      clcount.push_back(
          static_cast<int32_t>(std::count(clstr.begin() + offs[v], clstr.begin() + offs[v] + ncomp[v], 'y')));
    // Comes last because restart takes the length of the choice string from clstr and the number
    // of counts from ncomp.
    restart();
  }
  // Nothing chosen, the terminal output and ERRMES cleared.
  void restart() {
    chstr = std::string(clstr.size(), 'n');
    chcount.assign(ncomp.size(), 0);
    // The flag is global, so a case that turned it on would otherwise let later shocked choices
    // take nothing.
    sh0x::st.on = 0;
    clean();
  }
  // Sets the letters of variable V in a status string.
  void letters(std::string& s, int32_t v, std::string_view l) {
    // V counts from 1. The replaced stretch is as long as the new text, so the string keeps its
    // length and the later offsets stay right.
    s.replace(static_cast<std::size_t>(offs[static_cast<std::size_t>(v - 1)]), l.size(), l);
  }
  std::string letters_of(int32_t v) const {
    return chstr.substr(static_cast<std::size_t>(offs[static_cast<std::size_t>(v - 1)]),
                        static_cast<std::size_t>(ncomp[static_cast<std::size_t>(v - 1)]));
  }

  // The cases fill this by position, so the order of the members matters: the ninth value in a
  // braced list is uselevels and the tenth is line.
  struct call {
    std::string vtext;
    char which = 'a';
    std::vector<int32_t> nums = {};
    std::string role = "cumulatively-retained endogenous";
    char final = 'y', mark = '?';
    int32_t setinfo = 0, point = 0, uselevels = 0, line = 80;
  };
  // The -1 values cannot come from a completed choice, so an output that was never set shows up in
  // the comparisons.
  struct result {
    int32_t ok = -1, vno = -1, nnew = -1, notnew = -1;
  };
  result choose(const call& c) {
    result r;
    r.vno = 0;
    // The zeros match the noff of 2 passed below. If the offset were ignored, they would be read
    // as component numbers and refused as out of range.
    std::vector<int32_t> nums{0, 0};  // two places before the numbers
    nums.insert(nums.end(), c.nums.begin(), c.nums.end());
    const auto& t = kxinc5::st;
    cai1v2(7, ncomp, vnames, offs, "endogenous", c.role, 0, clstr, 0, vx::fstr(chstr), c.vtext, c.which, c.final,
           c.mark, r.vno, 2, static_cast<int32_t>(c.nums.size()), nums, 1, 'y', clcount, chcount, c.line, r.nnew,
           r.notnew, c.uselevels, levnames, vnarg, vargsets, c.setinfo, t.stelst, t.ssz, t.elad, kxinc3::st.stel,
           c.point, 1, 36, r.ok, e);
    return r;
  }
  // Tells an internal error from a plain refusal, which leaves this flag alone even when it ends
  // in an error message.
  bool boxed() const { return vxbas1::st.vxinternalerroroccurred != 0; }

  std::vector<int32_t> ncomp{2, 3, 1, 6, 24, 5, 4}, offs, clcount, chcount;
  std::string clstr, chstr;
};

TEST_F(choose_one, ChoicesMade) {
  struct {
    const char* what;
    call c;
    std::string printed;
    int32_t vno, nnew;
    std::string after;  // the variable's letters afterwards
    int32_t count;
  } cases[] = {
      {"all of a variable wholly offered",
       {"P"},
       "  (All components of 'p' chosen to be cumulatively-retained endogenous.)\n",
       1,
       2,
       "yy",
       2},
      {"all of a variable offered in part",
       {"q"},
       "  (The following components of 'q' have been chosen to be\n  cumulatively-retained endogenous :\n  1, 3\n",
       2,
       2,
       "yny",
       2},
      {"listed numbers, runs joined",
       {"z", 's', {1, 2, 3, 4, 7, 9, 10}},
       "  (The following components of 'z' have been chosen to be\n  cumulatively-retained endogenous :\n"
       "  1-4, 7, 9-10\n",
       5,
       7,
       "yyyynnynyynnnnnnnnnnnnnn",
       7},
      {"a levels name",
       {"x_l", 'a', {}, "summed over", 'y', '?', 0, 0, 1},
       "  (All components of 'x' chosen to be summed over.)\n",
       4,
       6,
       "yyyyyy",
       6},
      // Nothing offered, but the role may take nothing.
      {"nothing offered, summed over",
       {"w", 'a', {}, "summed over"},
       "  (Zero components of 'w' have been chosen to be summed over.)\n",
       7,
       0,
       "nnnn",
       0},
      {"nothing offered, no list given",
       {"w", 's'},
       "  (Zero components of 'w' have been chosen to be\n"
       "  cumulatively-retained endogenous.)\n",
       7,
       0,
       "nnnn",
       0},
  };
  // Each case starts with nothing chosen, so notnew is 0 throughout and the count of the variable
  // equals nnew. For q, with class letters yny, components 1 and 3 are taken and 2 keeps its n.
  for (const auto& c : cases) {
    restart();
    const result r = choose(c.c);
    EXPECT_EQ(err(), "") << c.what;
    EXPECT_EQ(r.ok, 1) << c.what;
    EXPECT_EQ(r.vno, c.vno) << c.what;
    EXPECT_EQ(r.nnew, c.nnew) << c.what;
    EXPECT_EQ(r.notnew, 0) << c.what;
    // Compares the whole output, so the line breaks and the joined number ranges are tested as
    // well as the words.
    EXPECT_EQ(out(), c.printed) << c.what;
    EXPECT_EQ(letters_of(c.vno), c.after) << c.what;
    EXPECT_EQ(chcount[static_cast<std::size_t>(c.vno - 1)], c.count) << c.what;
  }
}

TEST_F(choose_one, RefusalsChangeNothing) {
  struct {
    const char* what;
    call c;
    std::string printed;
  } cases[] = {
      {"an unknown name", {"nosuch"}, "  'nosuch' is not one of the variables.\n"},
      {"number 0",
       {"q", 's', {0}},
       "  \n  Component number 0 chosen is out of range.\n  Variable 'q' only has 3 components.\n"},
      {"number NCOMP + 1",
       {"q", 's', {1, 4}},
       "  \n  Component number 4 chosen is out of range.\n  Variable 'q' only has 3 components.\n"},
      {"more numbers than components",
       {"q", 's', {1, 2, 3, 1}},
       "  \n  The number of components nominated (4) is out of range.\n  Variable 'q' only has 3 components.\n"},
      {"a component not offered, by number",
       {"q", 's', {1, 2}},
       "  \n  Component number 2 of variable 'q' is not endogenous\n"
       "   and so it cannot be chosen to be cumulatively-retained endogenous.\n"},
      {"a component not offered, by its text",
       {"x_l", 's', {2}, "summed over", 'y', '?', 1, 0, 1},
       "  \n  x(\"eu\",\"food\") [this is component number 2] is not endogenous\n"
       "   and so it cannot be chosen to be summed over.\n"},
      {"nothing offered, all components",
       {"w"},
       "  \n  No components of 'w' are endogenous.\n"
       "  Hence none can be chosen to be cumulatively-retained endogenous.\n"},
      {"nothing offered, a list",
       {"w", 's', {1}, "summed over"},
       "  \n  No components of 'w' are endogenous.\n  Hence none can be chosen to be summed over.\n"},
      {"nothing offered, shocked without the flag",
       {"w", 'a', {}, "shocked"},
       "  \n  No components of 'w' are endogenous.\n  Hence none can be chosen to be shocked.\n"},
  };
  for (const auto& c : cases) {
    restart();
    // Takes component 2 of x out of the class, for the case that names it by its text. Its clcount
    // stays 6, which does no harm as no case here chooses all of x.
    letters(clstr, 4, "ynyyyy");
    // Gives p an earlier choice, with its count to match, so that the test would notice a refusal
    // that cleared letters or counts instead of leaving them.
    letters(chstr, 1, "ny");
    chcount[0] = 1;
    const std::string before = chstr;
    const result r = choose(c.c);
    EXPECT_EQ(err(), "") << c.what;
    EXPECT_EQ(r.ok, 0) << c.what;
    EXPECT_EQ(out(), c.printed) << c.what;
    EXPECT_EQ(chstr, before) << c.what;
    EXPECT_EQ(chcount, (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0})) << c.what;
    // Put back by hand, because restart resets the choice string but not the class string.
    letters(clstr, 4, "yyyyyy");
  }
  // Without recovery a refusal is an error.
  restart();
  vxsrec(0);
  // Component 2 of q is outside the class, the same refusal as above, but with recovery off it
  // must set errmes.
  EXPECT_EQ(choose({"q", 's', {2}}).ok, 0);
  EXPECT_EQ(err(), "E-Unexpected input in non-recovery mode");
  // The message comes from the refusal path, so the internal-error flag must stay off.
  EXPECT_FALSE(boxed());
}

TEST_F(choose_one, NothingOfferedWhenShocksMayTakeNone) {
  sh0x::st.on = 1;
  // The final letter is 'y' here, so this is not shock mode: the role prints without quotes, and
  // only the flag lets the empty class through.
  const result r = choose({"w", 'a', {}, "shocked"});
  EXPECT_EQ(err(), "");
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(out(), "  (Zero components of 'w' have been chosen to be shocked.)\n");
}

TEST_F(choose_one, ChosenAgain) {
  choose({"p", 's', {1}});
  // Clears the output of the first call but keeps the letters and counts, which restart would wipe
  // out.
  clean();
  const result r = choose({"p", 's', {1}});
  EXPECT_EQ(err(), "");
  EXPECT_EQ(r.ok, 1);
  // The letter is already y, so taken and notnew are both 1. Nothing is new, and the count stays
  // at the 1 from the first call.
  EXPECT_EQ(r.nnew, 0);
  EXPECT_EQ(r.notnew, 1);
  EXPECT_EQ(letters_of(1), "yn");
  EXPECT_EQ(chcount[0], 1);
  EXPECT_EQ(out(),
            "  (The following components of 'p' have been chosen to be\n  cumulatively-retained endogenous :\n  1\n  \n"
            "  (1 of these components were already cumulatively-retained endogenous.)\n");
}

TEST_F(choose_one, ShockMode) {
  struct {
    const char* what;
    call c;
    std::string after;
    int32_t count, notnew;
    std::string printed;
  } cases[] = {
      {"all, final a",
       {"x", 'a', {}, "shocked", 'a'},
       "NAAANN",
       3,
       1,
       "  (All components of 'x' chosen to be \"ashocked\".)\n  \n  (1 of these components were already "
       "\"ashocked\".)\n"},
      {"all, final t",
       {"x", 'a', {}, "shocked", 't'},
       "NTTTNN",
       3,
       2,
       "  (All components of 'x' chosen to be \"tshocked\".)\n  \n  (2 of these components were already "
       "\"tshocked\".)\n"},
      {"listed, final t",
       {"x", 's', {1, 2}, "shocked", 't'},
       "NTatnn",
       1,
       0,
       "  (The following components of 'x' have been chosen to be \"tshocked\" :\n  1-2\n"},
  };
  for (const auto& c : cases) {
    restart();
    // One start covers all the accepted letters. The count begins at 0 although y, a and t are
    // present, so it shows growth only: 3 for the three n letters when all are chosen.
    letters(chstr, 4, "nyatnn");
    const result r = choose(c.c);
    EXPECT_EQ(err(), "") << c.what;
    EXPECT_EQ(r.ok, 1) << c.what;
    // Components that were not listed must keep their small letters, as atnn does in the last
    // case.
    EXPECT_EQ(letters_of(4), c.after) << c.what;
    EXPECT_EQ(chcount[3], c.count) << c.what;
    EXPECT_EQ(r.notnew, c.notnew) << c.what;
    EXPECT_EQ(out(), c.printed) << c.what;
  }
}

TEST_F(choose_one, RefusalPointsAtTheCommandFileStatement) {
  const std::string stmt = "cumulatively-retained endogenous p 9 ;";
  vxcm::vxalcm("p", 1, static_cast<int32_t>(stmt.size()), e);
  // The store counts characters from 1 and the string from 0, hence the shift by one.
  for (std::size_t i = 0; i < stmt.size(); ++i) vxcm::st.cmch(static_cast<int64_t>(i + 1)) = stmt[i];
  vxcm::st.cmst(1) = 1;
  vxcm::st.cmen(1) = static_cast<int32_t>(stmt.size());
  vxcm::st.ncm = 1;
  // Marks a Command file as in use. Without it a point of 1 would not be enough to show the
  // statement.
  vxscmf(1);
  // The statement and the messages must be the same with and without recovery. Only errmes
  // differs.
  for (int32_t rec : {1, 0}) {
    restart();
    vxsrec(rec);
    call c{"p", 's', {9}};
    c.point = 1;
    EXPECT_EQ(choose(c).ok, 0);
    EXPECT_EQ(err(), rec ? "" : "E-Unexpected input in non-recovery mode");
    // The 9 is character 36 of the statement: 21 letters and hyphen, a blank, 10 letters, a blank,
    // p and a blank come before it. The marker stands two columns further right because printed
    // lines are indented by two.
    const std::string shown =
        "  \n  cumulatively-retained endogenous p 9 ;\n                                     ?\n"
        "  %% Semantic error in Command file statement number 1 near\n       character number 36.\n  \n"
        "  Component number 9 chosen is out of range.\n  Variable 'p' only has 2 components.\n"
        "  (No change made to components of 'p'.)\n";
    // Only the beginning is compared, so text printed after the refusal does not matter.
    EXPECT_EQ(out().substr(0, shown.size()), shown) << rec;
  }
}

TEST_F(choose_one, InternalErrors) {
  struct {
    const char* what;
    call c;
    const char* errmes;
  } cases[] = {
      {"an unknown WHICH", {"p", 'x'}, "E-Unexpected WHICH"},
      {"a line of 81", {"p", 'a', {}, "summed over", 'y', '?', 0, 0, 0, 81}, "E-LINE not long enough"},
      {"a role of 81 characters", {"p", 'a', {}, std::string(81, 'r')}, "E-SSDSC2 not long enough"},
  };
  for (const auto& c : cases) {
    restart();
    // Cleared for each case, so that the flag seen afterwards was set by this call and not by the
    // case before.
    vxbas1::st.vxinternalerroroccurred = 0;
    EXPECT_EQ(choose(c.c).ok, 0) << c.what;
    EXPECT_EQ(err(), c.errmes) << c.what;
    EXPECT_TRUE(boxed()) << c.what;
    // The arguments are checked before the selection, so p must still have nothing chosen.
    EXPECT_EQ(letters_of(1), "nn") << c.what;
  }
}

}  // namespace
