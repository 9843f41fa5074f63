/*
 * Checks the Command-file choice through cmchss and cmgas on a small group of seven variables. The
 * fixture owns the vectors and strings, the choice ch looks into them, and restart puts both back
 * to a known state. store writes statements into the global store of vxcm and run makes one call,
 * after which counts, list, error and terminal text are compared. store must come before run,
 * which takes the sizes of the store as it finds them. Two tables of cases cover defaults and
 * items; the later tests follow what is left in the store from call to call.
 */
#include "simulation_setup/choose_cmf.h"

#include <functional>
#include <string>
#include <vector>

#include "command_file/vxcm.h"
#include "component_fixture.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

using comp::COM;
using comp::REG;

// The group of the fixture: p(REG) 2, q(COM) 3, m 1, x(REG,COM) 6,
// z(REG,COM,POS) 24, k(TIME) 5, w(POS) 4 components.  Offered: all of p, m,
// x and z, components 1 and 3 of q, 2 to 5 of k; nothing of w.
class choose_cmf : public comp::model {
 protected:
  void SetUp() override {
    comp::model::SetUp();
    vxsrec(0);
    vxscmf(1);
    restart();
  }
  void restart() {
    clean();
    // The flag is global, so an internal error of one case would otherwise show in the next.
    vxbas1::st.vxinternalerroroccurred = 0;
    // Set again because a case may change it: one "%macro" case takes m out of the offer.
    clcnt = {2, 2, 1, 6, 24, 4, 0};
    uselevels = 0;
    // The fillers '#' and -1 are no valid results, so an output that was not written shows up in
    // the comparisons.
    clstr.assign(60, '#');
    chstr.assign(60, '#');
    chcnt.assign(7, -1);
    chlist.assign(static_cast<std::size_t>(mmlist), -1);
    nums.assign(30, 0);
    descr.assign(20, '#');
    const auto& t = kxinc5::st;
    // Comes after the assignments above, because ch keeps views of these vectors and strings and
    // an assign may move their storage.
    ch = vx::choice{};
    ch.word = "endogenous";
    ch.nv = 7;
    ch.vnames = &vnames;
    ch.ncomp = ncomp;
    ch.vnarg = vnarg;
    ch.vargsets = vargsets;
    ch.setinfo = ch.subsetinfo = 1;
    ch.numst = t.numst;
    ch.stnm = &t.stnm;
    ch.stelst = &t.stelst;
    ch.sttp = &t.sttp;
    ch.stel = &kxinc3::st.stel;
    ch.ssz = &t.ssz;
    ch.elad = &t.elad;
    ch.numss = t.numss;
    ch.ssmpused = zgtpsi::st.nssmp();
    ch.ssltsn = &t.ssltsn;
    ch.ssbgsn = &t.ssbgsn;
    ch.ssios = &t.ssios;
    ch.ssmpst = &t.ssmpst;
    ch.ssmp = &kxinc6::st.ssmp;
    ch.clcnt = clcnt;
    ch.cllist = cllist;
    ch.cltot = static_cast<int32_t>(cllist.size());
    ch.chcnt = chcnt;
    ch.chlist = chlist;
    ch.mmlist = mmlist;
    ch.clstr = vx::fstr(clstr);
    ch.chstr = vx::fstr(chstr);
    ch.mbncol = 60;
  }
  // The Command-file store holding the statements given.
  void store(const std::vector<std::string>& stmts) {
    auto& c = vxcm::st;
    std::string all;
    for (const std::string& s : stmts) all += s;
    vx::ftext e2(70);
    // Room for at least one statement and one character is asked for, even when STMTS is empty.
    // The first argument depends on whether an earlier case has left the arrays allocated.
    vxcm::vxalcm(c.cmst.allocated() ? "d" : "p", std::max<int32_t>(1, static_cast<int32_t>(stmts.size())),
                 std::max<int32_t>(1, static_cast<int32_t>(all.size())), e2);
    // ASSERT_EQ needs a function returning void, and a failure leaves store but not the test that
    // called it.
    ASSERT_EQ(vxtest::trimmed(e2), "");
    int32_t p = 1, i = 0;
    for (const std::string& s : stmts) {
      // Statements lie end to end, counted from 1, with cmen on the last character: "xx (REG, COM
      // ) rest ;" takes 1 to 21 and "xx REG ;" after it takes 22 to 29.
      c.cmst(++i) = p;
      for (char ch1 : s) c.cmch(p++) = ch1;
      c.cmen(i) = p - 1;
    }
    c.ncm = i;
  }
  void run(std::string_view keyword, char deflt) {
    // The 30 is the size that restart gives nums and must follow it. An empty default list is
    // enough for dfcount, because m is taken whole.
    cmchss(ch, keyword, deflt, dfcount, 0, {}, uselevels, levnames, 30, nums, vx::vxcm_store(), vx::fstr(descr), e);
  }
  // Statements of the role, one call: ERRMES.
  std::string choose(const std::vector<std::string>& items, char deflt = 'n') {
    std::vector<std::string> stmts;
    // The blank before ";" makes it a word by itself, which is how cmchss_items recognises the
    // end.
    for (const std::string& s : items) stmts.push_back("cumulatively-retained endogenous " + s + " ;");
    store(stmts);
    run("cumulatively-retained endogenous", deflt);
    return err();
  }
  // The first chtot entries are the result; behind them may lie fillers or numbers left over from
  // the work of cmchss_arguments.
  std::vector<int32_t> chosen_list() const { return {chlist.begin(), chlist.begin() + ch.chtot}; }
  bool boxed() const { return vxbas1::st.vxinternalerroroccurred != 0; }

  std::vector<int32_t> ncomp{2, 3, 1, 6, 24, 5, 4};
  std::vector<int32_t> clcnt{2, 2, 1, 6, 24, 4, 0};
  // Numbers are listed for variables taken in part: 1 and 3 for q, 2 to 5 for k. The others are
  // whole or empty, so their counts say enough.
  std::vector<int32_t> cllist{1, 3, 2, 3, 4, 5};
  std::vector<int32_t> dfcount{0, 0, 1, 0, 0, 0, 0};
  int32_t mmlist = 40, uselevels = 0;
  std::vector<int32_t> chcnt, chlist, nums;
  std::string clstr, chstr, descr;
  vx::choice ch;
};

// The store holds a statement with another keyword, so cmgnck finds nothing and DEFLT decides. 'a'
// gives 2 + 2 + 1 + 6 + 24 + 4 = 39, 'd' gives the 1 of m, and the unknown letter 'x' ends in the
// internal error box.
TEST_F(choose_cmf, DefaultsWithoutAStatement) {
  struct {
    char deflt;
    std::string keyword;
    std::string error;
    std::vector<int32_t> counts, list;  // when there is no error
    std::string printed;                // all the terminal showed (a part of it after an error)
    bool box;
  } cases[] = {
      {'a',
       "cumulatively-retained endogenous",
       "",
       {2, 2, 1, 6, 24, 4, 0},
       {1, 3, 2, 3, 4, 5},
       "  \n   Total number (of components) chosen to\n    be cumulatively-retained endogenous is 39.\n  \n",
       false},
      {'n',
       "cumulatively-retained endogenous",
       "",
       {0, 0, 0, 0, 0, 0, 0},
       {},
       "  \n   Total number (of components) chosen to\n    be cumulatively-retained endogenous is 0.\n  \n",
       false},
      {'d',
       "cumulatively-retained endogenous",
       "",
       {0, 0, 1, 0, 0, 0, 0},
       {},
       "  \n   Total number (of components) chosen to\n    be cumulatively-retained endogenous is 1.\n  \n",
       false},
      {'?',
       "xac-retained",
       "E-set not specified",
       {},
       {},
       "\n  The xac-retained variables have not been specified.\n",
       false},
      {'x', "xac-retained", "E-Unexpected DEFLT", {}, {}, "", true},
  };
  for (const auto& c : cases) {
    restart();
    store({"steps = 3 ;"});
    run(c.keyword, c.deflt);
    EXPECT_EQ(err(), c.error) << c.deflt;
    EXPECT_EQ(boxed(), c.box) << c.deflt;
    EXPECT_EQ(chstr, std::string(60, '#')) << c.deflt;  // the string is not touched
    if (!c.error.empty()) {
      EXPECT_TRUE(printed(c.printed)) << c.deflt << "\n" << out();
      continue;
    }
    EXPECT_EQ(chcnt, c.counts) << c.deflt;
    int32_t total = 0;
    for (int32_t n : c.counts) total += n;
    EXPECT_EQ(ch.total, total) << c.deflt;
    EXPECT_EQ(chosen_list(), c.list) << c.deflt;
    EXPECT_EQ(out(), c.printed) << c.deflt;
  }
}

// For x over REG (2) and COM (3) the first set runs fastest: component = r + 2 * (c - 1). So "eu",
// the second of REG, gives 2, 4, 6, and "food", the first of COM, gives 1 and 2. A variable chosen
// whole shows in the counts and adds nothing to the list.
TEST_F(choose_cmf, Statements) {
  struct {
    std::vector<std::string> stmts;  // the role's statements, after the keyword
    std::string error;
    std::vector<int32_t> counts = {}, list = {};  // when there is no error
    std::vector<std::string> shown = {};          // parts of what the terminal showed
    bool box = false;
    std::function<void()> before = {};  // a change of the choice before the call
  } cases[] = {
      // "%none" clears what came before it.
      {{"p q %none m"}, "", {0, 0, 1, 0, 0, 0, 0}, {}},
      {{"%MACRO"}, "", {0, 0, 1, 0, 0, 0, 0}, {}},
      {{"%scalar"}, "", {0, 0, 1, 0, 0, 0, 0}, {}},
      {{"%All"}, "", {2, 2, 1, 6, 24, 4, 0}, {1, 3, 2, 3, 4, 5}},
      // Every variable over exactly these sets.
      {{"(REG,COM)"}, "", {0, 0, 0, 6, 0, 0, 0}, {}},
      {{"(REG, COM) k"}, "", {0, 0, 0, 6, 0, 4, 0}, {2, 3, 4, 5}},
      // Element arguments, whole or split over words.
      {{"x(REG,\"food\")"}, "", {0, 0, 0, 2, 0, 0, 0}, {1, 2}},
      {{"x(REG, \"food\")"}, "", {0, 0, 0, 2, 0, 0, 0}, {1, 2}},
      {{"x(\"eu\", COM) q"}, "", {0, 2, 0, 3, 0, 0, 0}, {1, 3, 2, 4, 6}},
      // Numbers, ranges and commas; the next name is a new item.
      {{"z 3 - 5, 7 p"}, "", {2, 0, 0, 0, 4, 0, 0}, {3, 4, 5, 7}},
      {{"z 3-5,7"}, "", {0, 0, 0, 0, 4, 0, 0}, {3, 4, 5, 7}},
      // Two statements in one call.
      {{"p", "m"}, "", {2, 0, 1, 0, 0, 0, 0}, {}},
      // Levels names with USELEVELS.
      {{"X_L 2"}, "", {0, 0, 0, 1, 0, 0, 0}, {2}, {}, false, [this] { uselevels = 1; }},
      // Refusals.
      {{"%all p"},
       "E-NOTNEW > 0 after CHAI1V called.",
       {},
       {},
       {"Some components of 'p' have been specified more than once."}},
      {{"%all x(REG,COM)"},
       "E-NOTNEW > 0 after CLCMPA called.",
       {},
       {},
       {"Some components of 'x' have been specified"}},
      {{"p", "p 1"}, "E-NOTNEW > 0 after CHAI1V called.", {}, {}, {"more than once."}},
      {{"%abcdefg"}, "E-Unknown % command", {}, {}, {"Unknown % command '%abcdefg',."}},
      {{"%foo"}, "E-Unknown % command", {}, {}, {"Unknown % command '%foo',."}},
      {{"%"}, "E-Unknown % command", {}, {}, {"Unknown % command '%',."}},
      // The statement is shown with a marker under the word.
      {{"p %foo"},
       "E-Unknown % command",
       {},
       {},
       {"cumulatively-retained endogenous p %foo ;", std::string(35, ' ') + "?"}},
      {{"(POS)"}, "E-None chosen from set specification"},
      {{"(REG,NOSUCH)"}, "E-Error reading set arguments"},
      {{"nosuch"}, "E-Unknown variable", {}, {}, {" 'nosuch' is not one of the variables."}},
      // A levels name is one of the variables (linear or levels).
      {{"nosuch"},
       "E-Unknown variable",
       {},
       {},
       {" 'nosuch' is not one of the variables (linear or levels)."},
       false,
       [this] { uselevels = 1; }},
      {{"x 1 1"}, "E- can not find components."},
      {{"w"}, "E-CHAI1V error", {}, {}, {}, true},
      {{"x(REG,\"mars\")"}, "E-CLCMPA error", {}, {}, {}, true},
      // No macro variable offered.
      {{"%macro"}, "E-No macros chosen", {}, {}, {}, false, [this] { clcnt[2] = 0; }},
      // Without set information patterns and arguments cannot be read.
      {{"(REG,COM)"},
       "E-Set or variable info not available",
       {},
       {},
       {"Cannot process '(REG,COM)'.", "Set name and/or variable argument info is not available."},
       false,
       [this] { ch.setinfo = 0; }},
      {{"x(REG,COM)"},
       "E-Set or variable info not available",
       {},
       {},
       {"Cannot process 'x(REG,COM)'.", "Set,subset and/or variable argument info is not available."},
       false,
       [this] { ch.setinfo = 0; }},
      {{"x(REG,COM)"}, "E-Set or variable info not available", {}, {}, {}, false, [this] { ch.subsetinfo = 0; }},
  };
  for (const auto& c : cases) {
    restart();
    // Must come after restart, which would undo the change. Setting clcnt reaches the choice
    // because ch.clcnt views the same vector.
    if (c.before) c.before();
    EXPECT_EQ(choose(c.stmts), c.error) << c.stmts[0] << "\n" << out();
    EXPECT_EQ(boxed(), c.box) << c.stmts[0];
    for (const std::string& part : c.shown) EXPECT_TRUE(printed(part)) << c.stmts[0] << "\n" << out();
    // On an error cmchss returns before the list is rebuilt, so there is no result to compare.
    if (!c.error.empty()) continue;
    EXPECT_EQ(chcnt, c.counts) << c.stmts[0];
    EXPECT_EQ(chosen_list(), c.list) << c.stmts[0];
    EXPECT_TRUE(printed("Total number (of components) chosen to")) << c.stmts[0] << "\n" << out();
  }
}

// Everything was consumed: a second call sees none and its default applies.
TEST_F(choose_cmf, SecondCallSeesNone) {
  ASSERT_EQ(choose({"p", "m"}), "");
  // No restart or store here, since the store must stay as the first call left it. The default 'n'
  // then clears the counts of that call.
  clean();
  run("cumulatively-retained endogenous", 'n');
  ASSERT_EQ(err(), "");
  EXPECT_EQ(ch.total, 0);
}

// One call takes one subtotal, passes over the "steps" statement and leaves the rest for later
// calls. The counts start afresh, so p is back to 0 in the second call. Its list is in variable
// order, 1, 3 for q and then 1, 3, 5 for x, although x is typed first.
TEST_F(choose_cmf, Subtotals) {
  store({"subtotal p = Price effects ;", "steps = 3 ;", "subtotal x(\"usa\",COM) q = Trade ;",
         "subtotal m = A description that is far too long ;"});
  run("subtotal", 'n');
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(chcnt, (std::vector<int32_t>{2, 0, 0, 0, 0, 0, 0}));
  // descr holds 20 characters, so the 13 of the text are padded with 7 blanks, which the message
  // shows as well.
  EXPECT_EQ(descr, "Price effects       ");
  EXPECT_TRUE(printed(" (Subtotal description is 'Price effects       '.)")) << out();
  EXPECT_TRUE(printed("be summed over is 2.")) << out();

  clean();
  run("subtotal", 'n');
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(chcnt, (std::vector<int32_t>{0, 2, 0, 3, 0, 0, 0}));
  EXPECT_EQ(chosen_list(), (std::vector<int32_t>{1, 3, 1, 3, 5}));
  EXPECT_EQ(descr, "Trade               ");

  clean();
  run("subtotal", 'n');
  // The text has 34 characters against the 20 of descr. Its item m was read without an error, so
  // the refusal comes from the description alone.
  EXPECT_EQ(err(), "E-Subtotal too long");
  EXPECT_TRUE(printed("\n  Subtotal description is too long.\n")) << out();
  EXPECT_TRUE(printed("(Subtotal descriptions cannot exceed 20 characters.)")) << out();

  // None left: the default.
  clean();
  // The refused statement was consumed too: this call finds no subtotal, and the default gives the
  // 39 components offered.
  run("subtotal", 'a');
  ASSERT_EQ(err(), "");
  EXPECT_EQ(ch.total, 39);
}

// The list begins at position 4 and takes three words, "(REG,", "COM" and ")". The bracket is at
// 14, so ENDPOS is 15 and "rest" is left for the next reader.
TEST_F(choose_cmf, SetArgumentsOverWords) {
  store({"xx (REG, COM ) rest ;", "xx REG ;"});
  std::vector<int32_t> argset(7, 0);
  vx::TextArr argtxt(7, 12);
  int32_t narg = 0, endpos = 0;
  const auto& t = kxinc5::st;
  cmgas(1, 4, endpos, static_cast<int32_t>(t.stnm.size()), t.numst, t.stnm, 0, 7, narg, argset, argtxt,
        vx::vxcm_store(), e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(narg, 2);
  EXPECT_EQ(argset[0], REG);
  EXPECT_EQ(argset[1], COM);
  EXPECT_EQ(endpos, 15);  // after ")"
  // Position 4 of the second statement is the word REG. Without a "(" cmgas treats the call itself
  // as wrong and reports an internal error.
  cmgas(2, 4, endpos, static_cast<int32_t>(t.stnm.size()), t.numst, t.stnm, 0, 7, narg, argset, argtxt,
        vx::vxcm_store(), e);
  EXPECT_EQ(err(), "E-no (");
  EXPECT_TRUE(boxed());
}

}  // namespace
