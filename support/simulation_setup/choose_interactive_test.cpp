/*
 * Drives the choice of variables with typed answers and compares the terminal text, the error
 * message, the counts, the packed lists and the order of choosing with what is expected. One
 * fixture owns the vectors and strings, and a vx::choice points into them, so a test changes the
 * offer through the fixture and reads the result back from it. Most tests loop over a table of
 * cases: the state is made new, the modes are set, a case may then alter the choice, the answers
 * are loaded and one routine runs. The order matters, because making the state new undoes earlier
 * alterations but leaves the recovery and menu modes as they were. Answers left unread count as a
 * failure, as they show a dialogue that asked fewer questions than expected.
 */
#include "simulation_setup/choose_interactive.h"

#include <functional>
#include <string>
#include <vector>

#include "component_fixture.h"
#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

// The group of the fixture: p(REG) 2, q(COM) 3, m 1, x(REG,COM) 6,
// z(REG,COM,POS) 24, k(TIME) 5, w(POS) 4 components.  Offered: all of p, m
// and x, components 1 and 3 of q, 2 to 5 of k; nothing of z and w.
class choose_interactive : public comp::model {
 public:
  // The modes are set here and not in restart(), so a loop that changes them for one case has to
  // set them again itself for the next.
  void SetUp() override {
    comp::model::SetUp();
    vxsrec(1);
    vxsfpr(1);
    restart();
  }
  // A new choice: nothing chosen, terminal output and ERRMES cleared.
  void restart() {
    // Also called on its own between the cases of the printer tests, which need a cleared terminal
    // and ERRMES but no new choice.
    clean();
    // The flag outlives a case, so without this a case that raises the internal-error box would
    // make boxed() true for those after it.
    vxbas1::st.vxinternalerroroccurred = 0;
    // Written again on each restart because some cases set the count of m to 0. The sum is 2 + 2 +
    // 1 + 6 + 4 = 15, the total shown when all is chosen.
    clcnt = {2, 2, 1, 6, 0, 4, 0};
    // The strings, counts and lists start with values that no finished choice is expected to
    // leave. A place the routines should have written but did not then shows up in the comparison
    // instead of passing as a 0. The 60 characters have room for the 2 + 3 + 1 + 6 + 24 + 5 + 4 =
    // 45 components of the group.
    clstr.assign(60, '#');
    chstr.assign(60, '#');
    chcnt.assign(7, -1);
    // The size comes from the fixture's own capacity of 40, not from ch.mmlist. A case may
    // therefore lower ch.mmlist to provoke the capacity error while the storage behind it stays
    // large enough.
    chlist.assign(static_cast<std::size_t>(mmlist), -1);
    dvord.assign(7, 0);
    const auto& t = kxinc5::st;
    // Starting from a default choice puts back everything a case may have altered, such as LLINEW,
    // MMLIST, DESCR or a shortened DVORD, and sets NORD, CHTOT and TOTAL to 0.
    ch = vx::choice{};
    ch.word = "endogenous";
    ch.descr = "cumulatively-retained endogenous";
    ch.nv = 7;
    ch.vnames = &vnames;
    ch.ncomp = ncomp;
    ch.vnarg = vnarg;
    ch.vargsets = vargsets;
    // Both have to be on for the sessions that choose by a pattern such as (REG,COM) or by an
    // element argument such as "usa", since these need the set and subset tables attached below.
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
    // The spans look into the fixture's vectors, so they are taken after the assignments above,
    // which could move the storage. Setting clcnt[2] to 0 later is seen by the choice without
    // attaching it again.
    ch.clcnt = clcnt;
    ch.cllist = cllist;
    // Six places: two for q and four for k. Variables offered whole (p, m, x) or not at all (z, w)
    // have no entry in the class list.
    ch.cltot = static_cast<int32_t>(cllist.size());
    ch.chcnt = chcnt;
    ch.chlist = chlist;
    // Copied by value, so a later change of ch.mmlist stays in the choice and the next restart
    // brings 40 back.
    ch.mmlist = mmlist;
    ch.clstr = vx::fstr(clstr);
    ch.chstr = vx::fstr(chstr);
    // Has to agree with the length the two status strings were given above, since it is the
    // capacity the routines go by.
    ch.mbncol = 60;
    // Without this flag the order of choosing would not be kept, and order() would have nothing to
    // compare.
    ch.ordflag = 1;
    ch.dvord = dvord;
  }
  // Replaces whatever answers are waiting; it does not add to them.
  void answers(std::initializer_list<std::string> a) { in.answers.assign(a.begin(), a.end()); }
  // The chosen list as the choice left it.
  std::vector<int32_t> chosen_list() const { return {chlist.begin(), chlist.begin() + ch.chtot}; }
  // The variables chosen, as numbers counted from 1 in the order of choosing: {4, 1} means x first
  // and then p. Only the first NORD places are returned, as the rest still hold the 0 from
  // restart().
  std::vector<int32_t> order() const { return {dvord.begin(), dvord.begin() + ch.nord}; }
  // Tells an internal error, which shows the box, from an ordinary one that only sets ERRMES. The
  // refusal cases check this apart from the message.
  bool boxed() const { return vxbas1::st.vxinternalerroroccurred != 0; }

  // Component counts in variable order p, q, m, x, z, k, w. A variable with arguments has the
  // product of its set sizes: x(REG,COM) has 2 * 3 = 6 and z(REG,COM,POS) has 2 * 3 * 4 = 24.
  std::vector<int32_t> ncomp{2, 3, 1, 6, 24, 5, 4};
  // How many components of each variable are offered. A count equal to that in ncomp means the
  // whole variable, a smaller one above 0 means that its numbers are in cllist, and 0 means it is
  // not offered.
  std::vector<int32_t> clcnt{2, 2, 1, 6, 0, 4, 0};
  // The numbers of the partly offered variables packed one after another: 1, 3 belong to q and 2,
  // 3, 4, 5 to k. Where a variable begins follows from the counts of the partly offered ones
  // before it, so k begins after 2 places.
  std::vector<int32_t> cllist{1, 3, 2, 3, 4, 5};
  int32_t mmlist = 40;
  std::vector<int32_t> chcnt, chlist, dvord;
  std::string clstr, chstr;
  // Holds views of the vectors and strings above and owns none of them, so it is of use only while
  // the fixture lives and after restart() has attached them.
  vx::choice ch;
};

// ---------------------------------------------------------------------------
// The printers.

TEST_F(choose_interactive, SpacedRanges) {
  // An empty LIST stands for the long list made in the loop. PRINTED is the complete terminal
  // text, except for the case wider than 200, where it is a part around the line break.
  struct {
    const char* what;
    std::vector<int32_t> list;
    int32_t width;
    std::string printed;
  } cases[] = {
      {"runs of three or more joined", {1, 2, 3, 4, 7, 9, 10, 11}, 80, "  1 - 4, 7, 9 - 11\n"},
      {"two numbers are no range", {5, 6}, 80, "  5, 6\n"},
      {"a narrow width", {1, 2, 3, 4, 7, 9, 10, 11}, 8, "  1 - 4,\n  7,\n  9 - 11\n"},
      {"a width above 200 is cut", {}, 500, "101,\n  103, "},
  };
  for (const auto& c : cases) {
    clean();
    std::vector<int32_t> list = c.list;
    // The odd numbers 1 to 119 have no neighbours, so no run shortens the line. With its comma and
    // blank a one-digit number takes 3 places and a two-digit one 4, so 1 to 99 take 5 * 3 + 45 *
    // 4 = 195. Adding "101," gives 199, and with the leading blank 200, so 103 starts the next
    // line although the width asked for is 500.
    if (list.empty())
      for (int32_t k = 1; k <= 120; k += 2) list.push_back(k);
    // The 99 in front is not part of the list. It is skipped by the offset 1 given to prcmp and
    // would appear in the output if the offset were ignored.
    std::vector<int32_t> buf{99};
    buf.insert(buf.end(), list.begin(), list.end());
    // The capacity passed is the length with the 99 included, because offset plus count has to
    // stay within it: for the first case 1 + 8 = 9.
    prcmp(0, static_cast<int32_t>(buf.size()), buf, static_cast<int32_t>(list.size()), 1, c.width, e);
    EXPECT_EQ(err(), "") << c.what;
    // A part of the widest holds the numbers up to 101 (200 characters).
    if (c.width > 200)
      EXPECT_NE(out().find(c.printed), std::string::npos) << out();
    else
      EXPECT_EQ(out(), c.printed) << c.what;
  }
  // A width that takes no number.
  clean();
  // Five digits in a width of 5 leave no place for the blank that begins a line. A number is never
  // split, so the call has to end with an error.
  const std::vector<int32_t> big{12345};
  prcmp(0, 1, big, 1, 0, 5, e);
  EXPECT_EQ(err(), "E-No room to write next part");
  // This failure is reported through ERRMES alone; the internal-error flag has to stay 0.
  EXPECT_FALSE(boxed());
}

// vxlstc receives the numbers one at a time and cannot look ahead, so it keeps the open run in RUN
// and the unfinished text in LINE between calls. Unlike prcmp it joins two neighbours already: 9,
// 10 becomes "9-10", where prcmp prints 5, 6 as two numbers. In the narrow case six numbers with
// their commas and the blanks between them take 29 characters, so a seventh does not fit in 30.
TEST_F(choose_interactive, CloseRanges) {
  struct {
    const char* what;
    std::vector<int32_t> numbers;
    int32_t width;
    std::string printed;
  } cases[] = {
      {"runs of two or more joined", {1, 2, 3, 4, 7, 9, 10}, 80, "  1-4, 7, 9-10\n"},
      {"a long run of single numbers wraps",
       {},
       30,
       "  100, 102, 104, 106, 108, 110,\n 112, 114, 116, 118, 120, 122,\n 124, 126, 128, 130\n"},
  };
  for (const auto& c : cases) {
    clean();
    std::vector<int32_t> numbers = c.numbers;
    // The even numbers 100 to 130 are sixteen single numbers, which break into lines of six, six
    // and four.
    if (numbers.empty())
      for (int32_t k = 100; k <= 130; k += 2) numbers.push_back(k);
    // LINE and RUN carry the state of one list, so they are made new for each case; otherwise an
    // unfinished run could reach into the next list.
    vx::ftext line(200);
    vx::close_run run;
    for (int32_t k : numbers) vxlstc(0, c.width, line, 'a', k, run, e);
    // The last run is still open after the last number and the last line is not yet printed, so
    // this call is needed to see them. The 0 is a filler and does not appear in the expected text.
    vxlstc(0, c.width, line, 'f', 0, run, e);
    EXPECT_EQ(err(), "") << c.what;
    EXPECT_EQ(out(), c.printed) << c.what;
  }
}

// ---------------------------------------------------------------------------
// The menu.

// A session of the menu: the ways allowed, the answers typed, what the
// terminal showed and what was chosen.
struct menu_session {
  // A label that is added to failed comparisons, since the cases of a loop share the same source
  // lines.
  const char* what;
  // The order of the letters matters: the menu lists the ways in the order given here, apart from
  // L in the brief line, which comes first even for "nL".
  std::string allowed;
  int32_t full;  // the full menu, else the brief line
  // The lines typed, in order, for the menu and for the dialogues it opens.
  std::vector<std::string> answers;
  std::string printed;  // all the terminal showed, or a part of it (WHOLE false)
  // What CHCNT, the first CHTOT places of CHLIST and the first NORD places of DVORD should hold at
  // the end. Variables chosen whole add nothing to LIST. Counts {2, 1, 0, 3, 0, 4, 0} thus go with
  // {3, 1, 2, 6, 2, 3, 4, 5}: 3 for q, then 1, 2, 6 for x, then 2 to 5 for k, and nothing for p.
  std::vector<int32_t> count, list, order;
  bool whole = true;
  // The table is built outside the fixture, so a change cannot capture the running test and
  // receives it as an argument instead.
  void (*before)(choose_interactive&) = nullptr;  // a change of the choice before the session
};
// The expected text includes the answers, echoed after a blank. Several sessions check that a
// failed attempt leaves nothing behind. After the command language is given up the two components
// of p are gone and the total is 0, and after p is named twice the whole attempt with f is
// dropped, so choosing x then gives 6 and not 8. In the dialogue of s only the variable with the
// wrong answer is asked again.
const menu_session menu_sessions[] = {
    {"the command language given up, then none",
     "nL",
     0,
     {"", "a p", "q", "y", "n"},
     "  \n"
     "    CHOICE OF WHICH endogenous VARIABLES YOU WANT\n"
     "                 TO BE cumulatively-retained endogenous.\n"
     "  Make ONE of the following choices:\n"
     "   L(ist - the default)  N(one)\n"
     "  \n"
     "  \n"
     "  \n"
     "  \n"
     "  > Next command (or ? for help)\n"
     "  \n"
     "  \n"
     " a p\n"
     "  (All components of 'p' chosen to be cumulatively-retained endogenous.)\n"
     "  \n"
     "  > Next command (or ? for help)\n"
     "  \n"
     "  \n"
     " q\n"
     "  \n"
     "  Are you sure [y/n] ?\n"
     "  \n"
     "  \n"
     " y\n"
     "  \n"
     "  Please make your choice again.\n"
     "  \n"
     "    CHOICE OF WHICH endogenous VARIABLES YOU WANT\n"
     "                 TO BE cumulatively-retained endogenous.\n"
     "  Make ONE of the following choices:\n"
     "   L(ist - the default)  N(one)\n"
     "  \n"
     "  \n"
     " n\n"
     "  \n"
     "   Total number (of components) chosen to\n"
     "    be cumulatively-retained endogenous is 0.\n"
     "  \n",
     {0, 0, 0, 0, 0, 0, 0},
     {},
     {}},
    {"the default L, nothing chosen, then all",
     "am1fsLw",
     1,
     {"", "f", "a"},
     "  \n"
     "    CHOICE OF WHICH endogenous VARIABLES YOU WANT\n"
     "                 TO BE cumulatively-retained endogenous.\n"
     "  Make ONE of the following choices:\n"
     "   L     LISTS of variables, all or some of whose\n"
     "          components are to be cumulatively-retained endogenous.\n"
     "   a     ALL components of ALL endogenous\n"
     "          variables to be cumulatively-retained endogenous.\n"
     "   m     All endogenous MACRO\n"
     "            variables to be cumulatively-retained endogenous.\n"
     "   1     All components of ONE endogenous\n"
     "          variable to be cumulatively-retained endogenous.\n"
     "   f     All components of a FEW endogenous\n"
     "          variables to be cumulatively-retained endogenous.\n"
     "   s     SOME components of SOME endogenous\n"
     "          variables to be cumulatively-retained endogenous.\n"
     "   w     WHICH are the endogenous variables.\n"
     "  Enter your choice now. ('L' is the default.)\n"
     "  \n"
     "  \n"
     "  \n"
     "  \n"
     "  > Next command (or ? for help)\n"
     "  \n"
     "  \n"
     " f\n"
     "  \n"
     "   Total number (of components) chosen to\n"
     "    be cumulatively-retained endogenous is 0.\n"
     " This is not a valid choice since there must be at least one.\n"
     "    Please choose again.\n"
     "  \n"
     "    CHOICE OF WHICH endogenous VARIABLES YOU WANT\n"
     "                 TO BE cumulatively-retained endogenous.\n"
     "  Make ONE of the following choices:\n"
     "   L     LISTS of variables, all or some of whose\n"
     "          components are to be cumulatively-retained endogenous.\n"
     "   a     ALL components of ALL endogenous\n"
     "          variables to be cumulatively-retained endogenous.\n"
     "   m     All endogenous MACRO\n"
     "            variables to be cumulatively-retained endogenous.\n"
     "   1     All components of ONE endogenous\n"
     "          variable to be cumulatively-retained endogenous.\n"
     "   f     All components of a FEW endogenous\n"
     "          variables to be cumulatively-retained endogenous.\n"
     "   s     SOME components of SOME endogenous\n"
     "          variables to be cumulatively-retained endogenous.\n"
     "   w     WHICH are the endogenous variables.\n"
     "  Enter your choice now. ('L' is the default.)\n"
     "  \n"
     "  \n"
     " a\n"
     "  \n"
     "   Total number (of components) chosen to\n"
     "    be cumulatively-retained endogenous is 15.\n"
     "  \n",
     {2, 2, 1, 6, 0, 4, 0},
     {1, 3, 2, 3, 4, 5},
     {1, 2, 3, 4, 6}},
    {"the brief menu",
     "amnLw",
     0,
     {"n"},
     "  \n"
     "    CHOICE OF WHICH endogenous VARIABLES YOU WANT\n"
     "                 TO BE cumulatively-retained endogenous.\n"
     "  Make ONE of the following choices:\n"
     "   L(ist - the default)  A(ll) M(acros) N(one) W(hich)\n"
     "  \n"
     "  \n"
     " n\n"
     "  \n"
     "   Total number (of components) chosen to\n"
     "    be cumulatively-retained endogenous is 0.\n"
     "  \n",
     {0, 0, 0, 0, 0, 0, 0},
     {},
     {}},
    {"which, then the macros",
     "mw",
     1,
     {"w", "m"},
     "  \n"
     "    CHOICE OF WHICH endogenous VARIABLES YOU WANT\n"
     "                 TO BE cumulatively-retained endogenous.\n"
     "  Make ONE of the following choices:\n"
     "   m     All endogenous MACRO\n"
     "            variables to be cumulatively-retained endogenous.\n"
     "   w     WHICH are the endogenous variables.\n"
     "  Enter your choice now.\n"
     "  \n"
     "  \n"
     " w\n"
     "  \n"
     "   TOTAL NUMBER OF endogenous VARIABLES IS 15.\n"
     "     THEY ARE AS FOLLOWS:\n"
     "  \n"
     "  All 2 components of 'p'\n"
     "  Just 2 of the 3 components of 'q' -- namely components:\n"
     "  1, 3\n"
     "  All 1 components of 'm'\n"
     "  All 6 components of 'x'\n"
     "  Just 4 of the 5 components of 'k' -- namely components:\n"
     "  2 - 5\n"
     "  \n"
     "  You will now be asked again to choose the\n"
     "       cumulatively-retained endogenous variables.\n"
     "  \n"
     "    CHOICE OF WHICH endogenous VARIABLES YOU WANT\n"
     "                 TO BE cumulatively-retained endogenous.\n"
     "  Make ONE of the following choices:\n"
     "   m     All endogenous MACRO\n"
     "            variables to be cumulatively-retained endogenous.\n"
     "   w     WHICH are the endogenous variables.\n"
     "  Enter your choice now.\n"
     "  \n"
     "  \n"
     " m\n"
     "  \n"
     "   Total number (of components) chosen to\n"
     "    be cumulatively-retained endogenous is 1.\n"
     "  \n",
     {0, 0, 1, 0, 0, 0, 0},
     {},
     {3}},
    {"one variable",
     "1a",
     1,
     {"1", "x"},
     "  \n"
     "    CHOICE OF WHICH endogenous VARIABLES YOU WANT\n"
     "                 TO BE cumulatively-retained endogenous.\n"
     "  Make ONE of the following choices:\n"
     "   1     All components of ONE endogenous\n"
     "          variable to be cumulatively-retained endogenous.\n"
     "   a     ALL components of ALL endogenous\n"
     "          variables to be cumulatively-retained endogenous.\n"
     "  Enter your choice now.\n"
     "  \n"
     "  \n"
     " 1\n"
     "  Enter the NAME of the vector to be cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " x\n"
     "  (All components of 'x' chosen to be cumulatively-retained endogenous.)\n"
     "  \n"
     "   Total number (of components) chosen to\n"
     "    be cumulatively-retained endogenous is 6.\n"
     "  \n",
     {0, 0, 0, 6, 0, 0, 0},
     {},
     {4}},
    {"a single letter: no menu", "a", 1, {}, "  \n", {2, 2, 1, 6, 0, 4, 0}, {1, 3, 2, 3, 4, 5}, {1, 2, 3, 4, 6}},
    {"no macro offered: the message, then the menu again",
     "amw",
     1,
     {"m", "a"},
     "  \n"
     "    CHOICE OF WHICH endogenous VARIABLES YOU WANT\n"
     "                 TO BE cumulatively-retained endogenous.\n"
     "  Make ONE of the following choices:\n"
     "   a     ALL components of ALL endogenous\n"
     "          variables to be cumulatively-retained endogenous.\n"
     "   m     All endogenous MACRO\n"
     "            variables to be cumulatively-retained endogenous.\n"
     "   w     WHICH are the endogenous variables.\n"
     "  Enter your choice now.\n"
     "  \n"
     "  \n"
     " m\n"
     "  \n"
     "   None of the endogenous variables are macros.\n"
     "  \n"
     "  Please make your choice again.\n"
     "  \n"
     "    CHOICE OF WHICH endogenous VARIABLES YOU WANT\n"
     "                 TO BE cumulatively-retained endogenous.\n"
     "  Make ONE of the following choices:\n"
     "   a     ALL components of ALL endogenous\n"
     "          variables to be cumulatively-retained endogenous.\n"
     "   m     All endogenous MACRO\n"
     "            variables to be cumulatively-retained endogenous.\n"
     "   w     WHICH are the endogenous variables.\n"
     "  Enter your choice now.\n"
     "  \n"
     "  \n"
     " a\n"
     "  \n"
     "   Total number (of components) chosen to\n"
     "    be cumulatively-retained endogenous is 14.\n"
     "  \n",
     {2, 2, 0, 6, 0, 4, 0},
     {1, 3, 2, 3, 4, 5},
     {1, 2, 4, 6},
     true,
     [](choose_interactive& t) { t.clcnt[2] = 0; }},
    {"a few",
     "fa",
     1,
     {"f", "2", "p", "q"},
     "  \n"
     "    CHOICE OF WHICH endogenous VARIABLES YOU WANT\n"
     "                 TO BE cumulatively-retained endogenous.\n"
     "  Make ONE of the following choices:\n"
     "   f     All components of a FEW endogenous\n"
     "          variables to be cumulatively-retained endogenous.\n"
     "   a     ALL components of ALL endogenous\n"
     "          variables to be cumulatively-retained endogenous.\n"
     "  Enter your choice now.\n"
     "  \n"
     "  \n"
     " f\n"
     "  \n"
     "   Type in the NUMBER of endogenous vector variables you\n"
     "    wish to be cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " 2\n"
     "  \n"
     "   Type in the 2 NAMES of the vectors you want\n"
     "    to be cumulatively-retained endogenous    (one per line).\n"
     "  Enter the NAME of the first vector to be cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " p\n"
     "  (All components of 'p' chosen to be cumulatively-retained endogenous.)\n"
     "  Enter the NAME of the last vector to be cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " q\n"
     "  (The following components of 'q' have been chosen to be\n"
     "  cumulatively-retained endogenous :\n"
     "  1, 3\n"
     "  \n"
     "   Total number (of components) chosen to\n"
     "    be cumulatively-retained endogenous is 4.\n"
     "  \n",
     {2, 2, 0, 0, 0, 0, 0},
     {1, 3},
     {1, 2}},
    {"a name given twice, then one",
     "fa",
     1,
     {"f", "2", "p", "P", "f", "1", "x"},
     "  \n"
     "    CHOICE OF WHICH endogenous VARIABLES YOU WANT\n"
     "                 TO BE cumulatively-retained endogenous.\n"
     "  Make ONE of the following choices:\n"
     "   f     All components of a FEW endogenous\n"
     "          variables to be cumulatively-retained endogenous.\n"
     "   a     ALL components of ALL endogenous\n"
     "          variables to be cumulatively-retained endogenous.\n"
     "  Enter your choice now.\n"
     "  \n"
     "  \n"
     " f\n"
     "  \n"
     "   Type in the NUMBER of endogenous vector variables you\n"
     "    wish to be cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " 2\n"
     "  \n"
     "   Type in the 2 NAMES of the vectors you want\n"
     "    to be cumulatively-retained endogenous    (one per line).\n"
     "  Enter the NAME of the first vector to be cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " p\n"
     "  (All components of 'p' chosen to be cumulatively-retained endogenous.)\n"
     "  Enter the NAME of the last vector to be cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " P\n"
     "  (All components of 'p' chosen to be cumulatively-retained endogenous.)\n"
     "  \n"
     "  (2 of these components were already cumulatively-retained endogenous.)\n"
     "  \n"
     "    This is a repetition since vector 'p' has\n"
     "     already been chosen to be cumulatively-retained endogenous.\n"
     "  \n"
     "  Please make your choice again.\n"
     "  \n"
     "    CHOICE OF WHICH endogenous VARIABLES YOU WANT\n"
     "                 TO BE cumulatively-retained endogenous.\n"
     "  Make ONE of the following choices:\n"
     "   f     All components of a FEW endogenous\n"
     "          variables to be cumulatively-retained endogenous.\n"
     "   a     ALL components of ALL endogenous\n"
     "          variables to be cumulatively-retained endogenous.\n"
     "  Enter your choice now.\n"
     "  \n"
     "  \n"
     " f\n"
     "  \n"
     "   Type in the NUMBER of endogenous vector variables you\n"
     "    wish to be cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " 1\n"
     "  Enter the NAME of the vector to be cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " x\n"
     "  (All components of 'x' chosen to be cumulatively-retained endogenous.)\n"
     "  \n"
     "   Total number (of components) chosen to\n"
     "    be cumulatively-retained endogenous is 6.\n"
     "  \n",
     {0, 0, 0, 6, 0, 0, 0},
     {},
     {4}},
    {"some components of some",
     "s",
     1,
     {"a", "w", "s", "1", "3", "n", "s", "3", "1 2", "6", "a"},
     "  \n"
     "    CHOICE OF WHICH endogenous VARIABLES YOU WANT\n"
     "                 TO BE cumulatively-retained endogenous.\n"
     "  \n"
     "  What follows is a list of all the endogenous variables.\n"
     "  \n"
     "  In each case type:     a, s or n     and RETURN\n"
     "  depending on whether you wish  ALL, SOME or NONE  of the\n"
     "  endogenous components of this variable to\n"
     "   be cumulatively-retained endogenous.\n"
     "  (Alternatively, type:   w   and RETURN  to find out  which are the\n"
     "   endogenous components of this variable.\n"
     "  \n"
     " p\n"
     "  \n"
     "  \n"
     " a\n"
     "  (All components of 'p' chosen to be cumulatively-retained endogenous.)\n"
     " q\n"
     "  \n"
     "  \n"
     " w\n"
     "  \n"
     "  Just 2 of the 3 components of variable 'q' are\n"
     "    endogenous. These are components numbered:\n"
     "  1, 3\n"
     "  \n"
     "  Now enter a response  (a/s/n)  for variable 'q'.\n"
     "  \n"
     "  \n"
     " s\n"
     "  \n"
     "  Type in the NUMBER of components of 'q' you wish to set\n"
     " cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " 1\n"
     "  \n"
     "  Type in the 1 ACTUAL COMPONENT(S) of 'q' you wish to set\n"
     " cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " 3\n"
     "  (The following components of 'q' have been chosen to be\n"
     "  cumulatively-retained endogenous :\n"
     "  3\n"
     " m\n"
     "  \n"
     "  \n"
     " n\n"
     " x\n"
     "  \n"
     "  \n"
     " s\n"
     "  \n"
     "  Type in the NUMBER of components of 'x' you wish to set\n"
     " cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " 3\n"
     "  \n"
     "  Type in the 3 ACTUAL COMPONENT(S) of 'x' you wish to set\n"
     " cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " 1 2\n"
     "  \n"
     "  \n"
     " 6\n"
     "  (The following components of 'x' have been chosen to be\n"
     "  cumulatively-retained endogenous :\n"
     "  1-2, 6\n"
     " k\n"
     "  \n"
     "  \n"
     " a\n"
     "  (The following components of 'k' have been chosen to be\n"
     "  cumulatively-retained endogenous :\n"
     "  2-5\n"
     "  \n"
     "   Total number (of components) chosen to\n"
     "    be cumulatively-retained endogenous is 10.\n"
     "  \n",
     {2, 1, 0, 3, 0, 4, 0},
     {3, 1, 2, 6, 2, 3, 4, 5},
     {1, 2, 4, 6}},
    {"some, refused and given again",
     "s",
     1,
     {"n", "n", "n", "s", "2", "7 8", "s", "2", "1 x", "a", "n"},
     "  \n"
     "    CHOICE OF WHICH endogenous VARIABLES YOU WANT\n"
     "                 TO BE cumulatively-retained endogenous.\n"
     "  \n"
     "  What follows is a list of all the endogenous variables.\n"
     "  \n"
     "  In each case type:     a, s or n     and RETURN\n"
     "  depending on whether you wish  ALL, SOME or NONE  of the\n"
     "  endogenous components of this variable to\n"
     "   be cumulatively-retained endogenous.\n"
     "  (Alternatively, type:   w   and RETURN  to find out  which are the\n"
     "   endogenous components of this variable.\n"
     "  \n"
     " p\n"
     "  \n"
     "  \n"
     " n\n"
     " q\n"
     "  \n"
     "  \n"
     " n\n"
     " m\n"
     "  \n"
     "  \n"
     " n\n"
     " x\n"
     "  \n"
     "  \n"
     " s\n"
     "  \n"
     "  Type in the NUMBER of components of 'x' you wish to set\n"
     " cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " 2\n"
     "  \n"
     "  Type in the 2 ACTUAL COMPONENT(S) of 'x' you wish to set\n"
     " cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " 7 8\n"
     "  \n"
     "  Component number 7 chosen is out of range.\n"
     "  Variable 'x' only has 6 components.\n"
     "  Please enter the information for variable 'x' again.\n"
     "  Begin by entering again the response (a/s/n/w) for this variable.\n"
     "  \n"
     "  \n"
     " s\n"
     "  \n"
     "  Type in the NUMBER of components of 'x' you wish to set\n"
     " cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " 2\n"
     "  \n"
     "  Type in the 2 ACTUAL COMPONENT(S) of 'x' you wish to set\n"
     " cumulatively-retained endogenous.\n"
     "  \n"
     "  \n"
     " 1 x\n"
     " 1 x\n"
     "   ?\n"
     "  Expecting an integer.\n"
     "  Please enter the information for variable 'x' again.\n"
     "  Begin by entering again the response (a/s/n/w) for this variable.\n"
     "  \n"
     "  \n"
     " a\n"
     "  (All components of 'x' chosen to be cumulatively-retained endogenous.)\n"
     " k\n"
     "  \n"
     "  \n"
     " n\n"
     "  \n"
     "   Total number (of components) chosen to\n"
     "    be cumulatively-retained endogenous is 6.\n"
     "  \n",
     {0, 0, 0, 6, 0, 0, 0},
     {},
     {4}},
    {"the brief instructions of some",
     "s",
     0,
     {"n", "a", "n", "n", "n"},
     "  What follows is a list of all the endogenous variables.\n"
     "    In each case enter A(ll)/S(ome)/N(one)/W(hich) to say which\n"
     "      are to be cumulatively-retained endogenous.\n  \n p\n",
     {0, 2, 0, 0, 0, 0, 0},
     {1, 3},
     {2},
     false},
    // A role that may take nothing: the variable is accepted by the
    // one-variable choice, but nothing of it is chosen.
    {"no component chosen",
     "1n",
     1,
     {"1", "w", "1", "p"},
     "  \n    No components of 'w' are summed over.\n  \n  Please make your choice again.\n",
     {2, 0, 0, 0, 0, 0, 0},
     {},
     {1},
     false,
     [](choose_interactive& t) { t.ch.descr = "summed over"; }},
};

// Runs the sessions that end well: ERRMES has to stay clear even where answers were refused on the
// way, since recovery mode explains and asks again.
TEST_F(choose_interactive, MenuSessions) {
  for (const auto& c : menu_sessions) {
    restart();
    vxsrec(1);
    // Chooses between the full menu, one entry per way, and the brief menu of a single line.
    vxsfpr(c.full);
    // Has to come after restart(), which would put the altered value back, and before chss, which
    // reads the offer.
    if (c.before) c.before(*this);
    in.answers.assign(c.answers.begin(), c.answers.end());
    chss(ch, c.allowed, e);
    EXPECT_EQ(err(), "") << c.what;
    if (c.whole) {
      EXPECT_EQ(out(), c.printed) << c.what;
    } else {
      EXPECT_TRUE(printed(c.printed)) << c.what << "\n" << out();
    }
    // Compares all seven counts, so a variable that was never touched must have been set from -1
    // to 0.
    EXPECT_EQ(chcnt, c.count) << c.what;
    EXPECT_EQ(chosen_list(), c.list) << c.what;
    EXPECT_EQ(order(), c.order) << c.what;
    // The total is added up from the expected counts and not from chcnt, so it checks TOTAL on its
    // own. It counts components, not variables: p and q chosen together give 2 + 2 = 4.
    int32_t total = 0;
    for (int32_t n : c.count) total += n;
    EXPECT_EQ(ch.total, total) << c.what;
    // An answer left over means that the dialogue ended early or accepted something it should have
    // asked about again.
    EXPECT_TRUE(in.answers.empty()) << c.what;
  }
}

// The cases that end the choice with an error: ways not known, limits of width and capacity, a
// single way that cannot succeed, and wrong answers without recovery. Two capacity cases use the
// numbers of the fixture. Seven variables need seven places in CHLIST for their offsets, so a
// capacity of 6 is refused, and choosing all takes p, q, m, x and k, five variables for an order
// list of 2.
TEST_F(choose_interactive, MenuRefusals) {
  struct {
    const char* what;
    std::string allowed;
    std::vector<std::string> answers;
    std::string errmes;
    std::string shown;  // a part of what the terminal showed
    bool box;           // the internal-error box shown
    // A std::function, as the table stands inside the test and its changes capture the fixture.
    // The default is empty, so it has to be tested before the call.
    std::function<void()> before = {};
  } cases[] = {
      {"a letter that is not a way of choosing", "amx", {}, "E--UNEXPECTED CHOICE IN GLOBANSCHOICE", "", false},
      {"the brief menu line wider than the input line",
       "amLw",
       {},
       "E-Parameter value problem",
       "LLINEW in CHSS",
       true,
       [this] {
         // The width is checked for the one-line menu, so the brief mode has to be on for this
         // case to reach it.
         vxsfpr(0);
         // The four items of this line, "L(ist - the default)", "A(ll)", "M(acros)" and "W(hich)",
         // take 20 + 5 + 8 + 7 = 40 characters before any blank between them, so the line cannot
         // fit.
         ch.llinew = 40;
       }},
      {"the brief menu line wider than 79 (letters may be repeated)",
       "aaaaaaaaaaaaaa",
       {},
       "E-Parameter value problem",
       "LLTMPL in CHSS",
       true,
       [this] {
         // Each repeated "A(ll)" takes six places with its blank, which brings the line above 79.
         vxsfpr(0);
         // Wide enough that the input line width is not what stops this case; the limit of the
         // menu line itself is reached first.
         ch.llinew = 100;
       }},
      {"more variables than the chosen list holds",
       "1a",
       {"1"},
       "E-Parameter value problem",
       "(Parameter problem with 'MMLIST'.)",
       true,
       [this] { ch.mmlist = 6; }},
      {"an order list too short for the variables chosen",
       "a",
       {},
       "E-DVORD is too small",
       "",
       true,
       [this] { ch.dvord = std::span<int32_t>(dvord).first(2); }},
      // A single way that reads no answer is not asked again for ever.
      {"only w", "w", {}, "E-Unexpected input in non-recovery mode", "", false, [this] { clcnt[2] = 0; }},
      {"only m, no macro offered",
       "m",
       {},
       "E-Unexpected input in non-recovery mode",
       "",
       false,
       [this] { clcnt[2] = 0; }},
      // Without recovery.
      {"no macro offered",
       "amw",
       {"m"},
       "E-Unexpected input in non-recovery mode",
       "",
       false,
       [this] {
         // Takes away m, the one variable with a single component, so that the choice of macros
         // finds nothing.
         clcnt[2] = 0;
         // With recovery the same answer leads to a message and a second menu, as one of the
         // sessions above shows. Here the first failure has to end the choice.
         vxsrec(0);
       }},
      {"an answer outside the letters", "am", {"z"}, "E-Unexpected choice in batch", "", false, [] { vxsrec(0); }},
      {"a name given twice", "f", {"2", "p", "p"}, "E - Error in non-recovery mode", "", false, [] { vxsrec(0); }},
      {"a rejected list of numbers",
       "s",
       {"s", "2", "1 x"},
       "E - Error in non-recovery mode",
       "",
       false,
       [] { vxsrec(0); }},
      {"an unknown name", "1", {"nosuch"}, "E-Unexpected input in non-recovery mode", "", false, [] { vxsrec(0); }},
  };
  for (const auto& c : cases) {
    restart();
    // Set for each case because an earlier one may have switched recovery off or asked for the
    // brief menu, and restart() does not touch either mode.
    vxsrec(1);
    vxsfpr(1);
    // Comes after the default modes are set, so that a case can override them.
    if (c.before) c.before();
    in.answers.assign(c.answers.begin(), c.answers.end());
    chss(ch, c.allowed, e);
    EXPECT_EQ(err(), c.errmes) << c.what;
    EXPECT_TRUE(printed(c.shown)) << c.what << "\n" << out();
    // Checked for the cases without a box too, so a wrong answer must not be reported as an
    // internal error.
    EXPECT_EQ(boxed(), c.box) << c.what;
    // Shows how far the dialogue came: the answers were all read before the error ended it, and
    // nothing typed remained.
    EXPECT_TRUE(in.answers.empty()) << c.what;
  }
}

// ---------------------------------------------------------------------------
// The parts of the menu's dialogues.

TEST_F(choose_interactive, TypedComponents) {
  // Numbers may be parted by blanks or commas, spread over several lines or given as a range: "2 -
  // 4" counts as three numbers. They keep the order typed, as 3, 1, 2, 9, 5 shows; nothing is
  // sorted here.
  struct {
    const char* what;
    std::vector<std::string> lines;
    int32_t n;
    std::string result;
    std::vector<int32_t> list;
    // The last case sets 4. With two places kept free and three numbers to come, 2 + 3 = 5 places
    // would be needed, so the call ends with an error. The vector itself still has ten places.
    int32_t limit = 10;       // the list's capacity
    std::string errmes = "";  // the error
    std::string shown = "";   // a part of what the terminal showed
  } cases[] = {
      {"over two lines", {"3 1, 2", "9 5"}, 5, "ok", {3, 1, 2, 9, 5}},
      {"a range", {"2 - 4"}, 3, "ok", {2, 3, 4}},
      {"a rejected second line", {"3 1", "x"}, 4, "no", {}},
      {"typed numbers beyond the list's capacity",
       {"1 2 3"},
       3,
       "no",
       {},
       4,
       "E-Parameter value problem",
       "(Parameter problem with 'MMLIST'.)"},
  };
  for (const auto& c : cases) {
    clean();
    in.answers.assign(c.lines.begin(), c.lines.end());
    // Ten places, of which the first two lie before the numbers; PLACE is 2, so the first number
    // typed goes to the third place.
    std::vector<int32_t> list(10, -1);
    vx::ftext result(2);
    rdcmp(c.limit, "MMLIST", list, 2, c.n, 80, result, e);
    EXPECT_EQ(err(), c.errmes) << c.what;
    EXPECT_EQ(result.str(), c.result) << c.what;
    // After "no" the contents of the list are not compared, because the caller is not meant to use
    // them.
    if (c.result == "ok") {
      EXPECT_EQ(std::vector<int32_t>(list.begin() + 2, list.begin() + 2 + c.n), c.list) << c.what;
    }
    EXPECT_TRUE(printed(c.shown)) << c.what << "\n" << out();
    // Holds for the refused cases too, including the one over capacity, whose line has been read
    // by the time the error is set.
    EXPECT_TRUE(in.answers.empty()) << c.what;
  }
  // A line wider than 200 is cut, with a warning.
  clean();
  answers({"1 2"});
  int32_t warnings = 0;
  // Has to come before the call under test, as the "hm" call afterwards reports the warnings
  // counted since this one.
  vxwrn("st", warnings);
  std::vector<int32_t> list(10, -1);
  vx::ftext result(2);
  // The width of 201 is one more than the limit, the smallest value that has to give the warning.
  rdcmp(10, "MMLIST", list, 0, 2, 201, result, e);
  // A message beginning with W does not stop the work: the two numbers are still read and the
  // result is "ok".
  EXPECT_EQ(err(), "W-INPUT LINE SHORTENED IN RDCMP");
  EXPECT_EQ(result.str(), "ok");
  EXPECT_TRUE(
      printed("  \n  %%WARNING from routine 'RDCMP'.\n  Only the first 200 characters per line will be read.\n  \n"))
      << out();
  vxwrn("hm", warnings);
  // Exactly one warning, so the shortening is reported once for the call and not again further on.
  EXPECT_EQ(warnings, 1);
}

// Covers the two forms of the report: one sentence when the whole variable is offered, and a list
// of numbers when only some components are. With the word "original", or with no word, the
// sentence gives just the number of components and no role.
TEST_F(choose_interactive, OneVariableOffered) {
  struct {
    const char* what;
    std::string word;
    // V counts variables from 1. OFFSET is the number of places in the class list before those of
    // V: for k it is 2, the two numbers of q. For a variable offered whole it plays no part, so x
    // passes 0 although the numbers of q come before it.
    int32_t v, offset;
    std::string printed;
  } cases[] = {
      {"all offered", "endogenous", 4, 0, "  \n  All 6 components of variable 'x' are\n      endogenous.\n  \n"},
      {"all, original", "original", 1, 0, "  \n  Variable 'p' has 2 components.\n  \n"},
      {"all, no word", "", 1, 0, "  \n  Variable 'p' has 2 components.\n  \n"},
      {"some offered", "endogenous", 6, 2,
       "  \n  Just 4 of the 5 components of variable 'k' are\n    endogenous. These are components numbered:\n"
       "  2 - 5\n  \n"},
  };
  for (const auto& c : cases) {
    clean();
    avlc(c.word, c.v, vnames, ncomp, clcnt, cllist, c.offset, 80, e);
    EXPECT_EQ(err(), "") << c.what;
    EXPECT_EQ(out(), c.printed) << c.what;
  }
}

// ---------------------------------------------------------------------------
// The command language.

struct command_session {
  // One session of the command language, called directly and not through the menu. The answers are
  // the command lines, mixed with the replies to the questions that the commands ask.
  const char* what;
  std::vector<std::string> answers;
  // The expected counts, packed list and order. LIST goes by variable and ORDER by time: after "s
  // x q" with 1, 6 for x and 3 for q the list is {3, 1, 6}, while the order is {4, 2}.
  std::vector<int32_t> count, list, order;
  std::string printed = "";  // a part of the terminal text (all of it when WHOLE)
  // 1 when the user gave up. What was chosen before stays in the counts, as the session with "a p"
  // and q shows with 2 for p, so a caller has to look at this before using the lists.
  int32_t quit = 0;
  std::string errmes = "";
  // With 0 the first wrong command or name ends the session with an error, and q gives up at once
  // without asking for a confirmation.
  int32_t recover = 1;  // recovery mode
  bool whole = false;
};
// For the element argument, x(REG,COM) has 2 * 3 components with the first argument running
// fastest. The element "usa" of REG therefore has the numbers 1, 3 and 5, one for each element of
// COM. A pattern needs the sets in the same order as the variable: (REG,COM) finds x, while
// (COM,REG) finds nothing and is only reported. An unknown name in a list is passed over and the
// names after it are still chosen.
const command_session command_sessions[] = {
    {"the macros", {"m", "f"}, {0, 0, 1, 0, 0, 0, 0}, {}, {3}},
    {"a letter in capitals", {" M ", "F"}, {0, 0, 1, 0, 0, 0, 0}, {}, {3}},
    {"a pattern of sets", {"a (REG,COM)", "f"}, {0, 0, 0, 6, 0, 0, 0}, {}, {4}},
    {"a pattern over blanks, then a name", {"a ( REG , COM ) p", "f"}, {2, 0, 0, 6, 0, 0, 0}, {}, {4, 1}},
    {"a pattern that no variable has",
     {"a (COM,REG)", "f"},
     {0, 0, 0, 0, 0, 0, 0},
     {},
     {},
     "  \n  There are no variables of the form\n  '(COM,REG)'\n  \n  available for selection.\n"},
    {"element arguments", {"a x(\"usa\",COM)", "f"}, {0, 0, 0, 3, 0, 0, 0}, {1, 3, 5}, {4}},
    {"typed components", {"s x q", "2", "1 6", "1", "3", "f"}, {0, 1, 0, 2, 0, 0, 0}, {3, 1, 6}, {4, 2}},
    {"an unknown name among others",
     {"a nosuch p", "f"},
     {2, 0, 0, 0, 0, 0, 0},
     {},
     {1},
     " a nosuch p\n  'nosuch' is not one of the variables.\n  (All components of 'p'"},
    {"no variables", {"a", "f"}, {0, 0, 0, 0, 0, 0, 0}, {}, {}, "  No variables specified. (No change made.)\n"},
    {"m with a word",
     {"m x", "n", "f"},
     {0, 0, 0, 0, 0, 0, 0},
     {},
     {},
     "  \n  This is not one of the expected commands.\n  Do you want a list of the legal commands?   [Y/n]\n"},
    {"the list of commands by default", {"zz", "", "f"}, {0, 0, 0, 0, 0, 0, 0}, {}, {}, "The commands are:"},
    {"quit, not sure, then quit",
     {"a p", "q", "n", "q", "y"},
     {2, 0, 0, 0, 0, 0, 0},
     {},
     {1},
     "  Are you sure [y/n] ?\n",
     1},
    {"what is offered and what is chosen",
     {"a p q", "w", "c", "f"},
     {2, 2, 0, 0, 0, 0, 0},
     {1, 3},
     {1, 2},
     "   TOTAL NUMBER OF cumulatively-retained endogenous VARIABLES (SO FAR) IS 4.\n     THEY ARE AS FOLLOWS:\n  \n"
     "  All 2 components of 'p'\n  Just 2 of the 3 components of 'q' -- namely components:\n  1, 3\n"},
    // Without recovery: no question asked.
    {"an unknown command, without recovery",
     {"zz"},
     {0, 0, 0, 0, 0, 0, 0},
     {},
     {},
     "",
     0,
     "E - Error in non-recovery mode",
     0},
    {"an unknown name, without recovery",
     {"a nosuch"},
     {0, 0, 0, 0, 0, 0, 0},
     {},
     {},
     "",
     0,
     "E-Unexpected input in non-recovery mode",
     0},
    {"no variables, without recovery",
     {"s"},
     {0, 0, 0, 0, 0, 0, 0},
     {},
     {},
     "",
     0,
     "E-Unexpected input in non-recovery mode",
     0},
    {"quit at once, without recovery", {"q"}, {0, 0, 0, 0, 0, 0, 0}, {}, {}, "", 1, "", 0},
    // The help.
    {"help",
     {"?", "f"},
     {0, 0, 0, 0, 0, 0, 0},
     {},
     {},
     "  \n"
     "  > Next command (or ? for help)\n"
     "  \n"
     "  \n"
     " ?\n"
     "  \n"
     " The commands are:\n"
     " COMMAND          MEANING\n"
     " a <list>         All  endogenous components of\n"
     "                  the variables in the list.\n"
     " s <list>         Some endogenous components of\n"
     "                  the variables in the list.\n"
     " m                Choose all endogenous MACRO variables.\n"
     " w                Which are the endogenous variables?\n"
     " c                Which are the cumulatively-retained endogenous\n"
     "  variables (so far)?\n"
     " f                Finish.\n"
     " q                Quit. (Give up this attempt\n"
     "                  to choose a set of variables.)\n"
     " ?                Help.\n"
     " ? <list>         Detailed help for the specified commands.\n"
     "  \n"
     "  > Next command (or ? for help)\n"
     "  \n"
     "  \n"
     " f\n",
     0,
     "",
     1,
     true},
    {"every detailed help, and a word that is no command",
     {"? a s m w c f q zz", "f"},
     {0, 0, 0, 0, 0, 0, 0},
     {},
     {},
     "  \n"
     "  > Next command (or ? for help)\n"
     "  \n"
     "  \n"
     " ? a s m w c f q zz\n"
     "  \n"
     "  TO CHOOSE ALL endogenous COMPONENTS OF A VARIABLE\n"
     "  \n"
     "  Command:  a <list>     (for 'choosing ALL components')\n"
     "  \n"
     "   <list>  is the variables which are to have all components selected.\n"
     "  \n"
     "  TO CHOOSE SOME endogenous COMPONENTS OF A VARIABLE\n"
     "  \n"
     "  Command:  s <list>     (for 'choosing SOME components')\n"
     "  \n"
     "   <list>  is the variables which are to have some components selected.\n"
     "  \n"
     "  TO CHOOSE ALL endogenous MACRO VARIABLES\n"
     "  \n"
     "  Command:  m   (for 'MACRO')\n"
     "  \n"
     "  [Here, MACRO just means variables with exactly 1 component.]\n"
     "  \n"
     "  TO BE REMINDED OF WHICH COMPONENTS OF\n"
     "  THE VARIABLES ARE endogenous\n"
     "  \n"
     "  Command:  w     (for 'WHICH')\n"
     "  \n"
     "  TO BE REMINDED OF WHICH COMPONENTS OF THE VARIABLES\n"
     "  HAVE ALREADY BEEN CHOSEN AS endogenous\n"
     "  \n"
     "  Command:  c     (for 'CHOSEN?')\n"
     "  \n"
     "  TO FINISH SELECTING A SET OF VARIABLES\n"
     "  \n"
     "  Command:  f     (for 'FINISH')\n"
     "  \n"
     "  TO QUIT THIS ATTEMPT AT CHOOSING A SET OF VARIABLES\n"
     "  \n"
     "  Command  q     (for 'QUIT')\n"
     "  \n"
     "  (Note that if you quit you will lose any changes you have made,\n"
     "  and will be able to start choosing a set of variables again.)\n"
     "  \n"
     "  There is no command called 'zz'.\n"
     "  \n"
     "  > Next command (or ? for help)\n"
     "  \n"
     "  \n"
     " f\n",
     0,
     "",
     1,
     true},
};

// Calls chssl with counts that still hold -1, and the expected counts of untouched variables are
// 0. So the command language has to set up the start of the choice itself and cannot rely on the
// menu having done so.
TEST_F(choose_interactive, CommandSessions) {
  for (const auto& c : command_sessions) {
    restart();
    // Set for each session, as the table mixes sessions with and without recovery.
    vxsrec(c.recover);
    in.answers.assign(c.answers.begin(), c.answers.end());
    // Neither 0 nor 1, so a session that returns without setting QUIT fails the comparison.
    int32_t quit = -1;
    chssl(ch, quit, e);
    EXPECT_EQ(err(), c.errmes) << c.what;
    EXPECT_EQ(quit, c.quit) << c.what;
    EXPECT_EQ(chcnt, c.count) << c.what;
    EXPECT_EQ(chosen_list(), c.list) << c.what;
    // An order may differ from the order of the variables: "a ( REG , COM ) p" chooses x through
    // the pattern first and p after it, which gives {4, 1}.
    EXPECT_EQ(order(), c.order) << c.what;
    if (c.whole) {
      EXPECT_EQ(out(), c.printed) << c.what;
    } else {
      EXPECT_TRUE(printed(c.printed)) << c.what << "\n" << out();
    }
    // Without recovery there may be nobody at the terminal to reply, so the question before
    // quitting must not appear.
    if (c.recover == 0) {
      EXPECT_FALSE(printed("Are you sure")) << c.what;
    }
    EXPECT_TRUE(in.answers.empty()) << c.what;
  }
}

// The command letter may follow the question mark directly or after a blank, and both ways must
// lead to the same detailed help.
TEST_F(choose_interactive, HelpOfOneCommand) {
  // "?a" and "? a" both give the help of a.
  std::string help[2];
  for (int32_t k = 0; k < 2; ++k) {
    restart();
    // The closing f is needed because help does not end the session; the next command is asked for
    // straight after it.
    answers({k == 0 ? "?a" : "? a", "f"});
    int32_t quit = 0;
    chssl(ch, quit, e);
    EXPECT_EQ(err(), "");
    help[k] = out();
    // The echo of the command is the one place where the two texts should differ, so it is cut
    // out: two characters for "?a", three for "? a". The prompt also holds a question mark but
    // goes on with "for", so the search does not stop there.
    help[k].erase(help[k].find(k == 0 ? "?a" : "? a"), k == 0 ? 2 : 3);
  }
  EXPECT_EQ(help[0], help[1]);
  // Equality alone would also hold if both forms gave the same wrong text, such as the general
  // help, so the heading of the help for a is looked for as well.
  EXPECT_NE(help[0].find("TO CHOOSE ALL endogenous COMPONENTS OF A VARIABLE"), std::string::npos) << help[0];
}

}  // namespace
