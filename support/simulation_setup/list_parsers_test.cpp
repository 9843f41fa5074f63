/*
 * Checks the list parsers and the two routines that store numbers by feeding them short texts and
 * values and comparing what comes back. The two table tests run each row in the same way: clean()
 * first, then the row's pieces in order into one set of result variables, then the counters, the
 * stored entries and the printed explanation. Because results and parser state carry over from
 * piece to piece, the pieces of a row must stay in order, with the starting action first. The
 * remaining tests cover errors just past a full line and storing into a list that is full or has
 * an offset.
 */
#include "simulation_setup/list_parsers.h"

#include <string>
#include <utility>
#include <vector>

#include "component_fixture.h"
#include "run_frame/vxbas1.h"

namespace {

using calls = std::vector<std::pair<std::string, std::string>>;

// Fixture that adds one question to the component model: whether an internal error was raised. The
// tests need it because a user's mistake and a programming mistake both fail, but only the second
// may set the flag.
class list_parsers : public comp::model {
 protected:
  // Reads the global flag directly, so it tells about whatever ran earlier in the same case, not
  // just the last call.
  bool boxed() const { return vxbas1::st.vxinternalerroroccurred != 0; }
};

// Holds both the expected and the actual results of clas. The counters start at -1, a value no row
// expects for the count or the flags, so an output that clas leaves untouched shows up as a
// mismatch.
struct clas_result {
  int32_t narg = -1, ok1 = -1, ok2 = -1, finished = -1, endpos = -1;
  std::vector<int32_t> argset;
  std::vector<std::string> argtxt;
};

// Each row gives pieces, options and the results after the last piece. ENDPOS counts within the
// last piece alone: "(REG," then "COM)" ends at 4, while "(REG,COM)" in one piece ends at 9.
TEST_F(list_parsers, ArgumentLists) {
  struct {
    const char* what;
    calls in;
    // The rows are filled by position, so the order here matters: elemok, colonok, maxarg. It
    // differs from the order of the parameters of clas, where colonok comes near the end.
    int32_t elemok, colonok, maxarg;
    clas_result want;
    std::string printed;
  } cases[] = {
      {"two sets", {{"w", "(REG,COM)"}}, 0, 0, 7, {2, 1, 1, 1, 9, {1, 2}, {"", ""}}, ""},
      {"in two pieces", {{"s", "(REG,"}, {"c", "COM)"}}, 0, 0, 7, {2, 1, 1, 1, 4, {1, 2}, {"", ""}}, ""},
      {"set names in any case", {{"w", "( reg , Com )"}}, 0, 0, 7, {2, 1, 1, 1, 13, {1, 2}, {"", ""}}, ""},
      {"an element, then a set", {{"w", "(\"usa\",REG)"}}, 1, 0, 7, {2, 1, 1, 1, 11, {0, 1}, {"usa", ""}}, ""},
      {"element:set", {{"w", "(\"usa\":REG,COM)"}}, 1, 1, 7, {2, 1, 1, 1, 15, {-1, 2}, {"usa", ""}}, ""},
      {"12 characters", {{"w", "(\"abcdefghijkl\")"}}, 1, 0, 7, {1, 1, 1, 1, 16, {0}, {"abcdefghijkl"}}, ""},
      {"13 characters",
       {{"w", "(\"abcdefghijklm\")"}},
       1,
       0,
       7,
       {0, 0, 0, 0, -1, {}, {}},
       " (\"abcdefghijklm\")\n  ?\n Element names are restricted to 12 characters.\n"
       " (\"abcdefghijklm\")\n                 ?\n Expecting a set name\n"},
      {"13 characters after a blank",
       {{"w", "( \"abcdefghijklm\",REG)"}},
       1,
       0,
       7,
       {0, 0, 0, 0, -1, {}, {}},
       " ( \"abcdefghijklm\",REG)\n   ?\n Element names are restricted to 12 characters.\n"
       " ( \"abcdefghijklm\",REG)\n                  ?\n Expecting a set name\n"},
      {"a blank inside quotes",
       {{"w", "(\"a b\")"}},
       1,
       0,
       7,
       {0, 0, 0, 0, -1, {}, {}},
       " (\"a b\")\n  ?\n Element name must begin and end with \" and contain no spaces.\n"},
      {"an unknown set, then a comma",
       {{"w", "(XYZ,COM)"}},
       0,
       0,
       7,
       {0, 0, 0, 0, -1, {}, {}},
       " (XYZ,COM)\n  ?\n Unknown set name 'XYZ'.\n (XYZ,COM)\n     ?\n Expecting a set name\n"},
      {"a tab before the offending word", {{"w", "(\t  XYZ)"}}, 0, 0, 7, {0, 0, 0, 0, -1, {}, {}}, "\n  ?  ?\n"},
      {"element names not allowed",
       {{"w", "(\"usa\",REG)"}},
       0,
       0,
       7,
       {0, 0, 0, 0, -1, {}, {}},
       " (\"usa\",REG)\n  ?\n Element names not allowed here\n (\"usa\",REG)\n       ?\n Expecting a set name\n"},
      {"too many arguments",
       {{"w", "(REG,COM)"}},
       0,
       0,
       1,
       {2, 0, 0, 0, -1, {1}, {""}},
       " (REG,COM)\n      ?\n Too many arguments. At most 1 are allowed.\n"},
      // The list ends at the first argument too many: a piece after it
      // counts no more (a fuzz input once counted on, two past the maximum).
      {"too many arguments in pieces",
       {{"s", "(REG,"}, {"c", "\"usa\""}, {"c", "\"usa\":ms(Rsa)"}},
       1,
       1,
       1,
       {2, 0, 0, 0, -1, {1}, {""}},
       " \"usa\"\n ?\n Too many arguments. At most 1 are allowed.\n"
       " \"usa\":ms(Rsa)\n ?\n Too many arguments. At most 1 are allowed.\n"},
      {"no opening parenthesis", {{"w", "REG)"}}, 0, 0, 7, {0, 0, 1, 0, -1, {}, {}}, " REG)\n ?\n Expecting '('.\n"},
      {"no separator",
       {{"w", "(REG COM)"}},
       0,
       0,
       7,
       {1, 0, 1, 0, -1, {1}, {""}},
       " (REG COM)\n      ?\n Expected ',' or ')'.\n"},
      {"no colon after an element",
       {{"w", "(\"usa\",REG)"}},
       1,
       1,
       7,
       {1, 0, 1, 0, -1, {0}, {"usa"}},
       " (\"usa\",REG)\n       ?\n Expected ':' and set name.\n"},
      {"not a set name", {{"w", "(1REG)"}}, 0, 0, 7, {0, 0, 1, 0, -1, {}, {}}, " (1REG)\n  ?\n Expecting a set name\n"},
      // A whole text that ends too early.
      {"ending after a comma",
       {{"w", "(REG,"}},
       0,
       0,
       7,
       {1, 0, 1, 0, -1, {1}, {""}},
       " (REG,\n      ?\n Expecting set followed by ')' to end arguments\n"},
      {"ending after a comma, elements allowed",
       {{"w", "(REG,"}},
       1,
       0,
       7,
       {1, 0, 1, 0, -1, {1}, {""}},
       " (REG,\n      ?\n Expecting set/element followed by ')' to end arguments\n"},
      {"ending after a set",
       {{"w", "(REG  "}},
       0,
       0,
       7,
       {1, 0, 1, 0, -1, {1}, {""}},
       " (REG\n     ?\n Expecting ')' to end arguments\n"},
      {"no word at all", {{"w", "   "}}, 0, 0, 7, {0, 0, 1, 0, -1, {}, {}}, "  \n ?\n Expecting '('.\n"},
      {"ending before the colon",
       {{"w", "(\"usa\""}},
       1,
       1,
       7,
       {1, 0, 1, 0, -1, {0}, {"usa"}},
       " (\"usa\"\n       ?\n Expected ':' and set name.\n"},
      // Pieces wait for more.
      {"a piece without its end", {{"s", "(REG,"}}, 0, 0, 7, {1, 1, 1, 0, -1, {1}, {""}}, ""},
  };
  for (const auto& c : cases) {
    clean();
    clas_result r;
    // The 99s and the '#' below are filler that no correct result contains. An entry that clas
    // should have written or blanked but did not therefore stays visible.
    std::vector<int32_t> argset(7, 99);
    vx::TextArr argtxt(7, 12);
    argtxt.fill('#');
    // The loop does not stop at an error. The row "too many arguments in pieces" relies on this:
    // its third piece arrives after the list has already failed, and NARG must still be 2 and not
    // 3.
    for (const auto& [action, text] : c.in)
      clas(action, text, 7, 7, kxinc5::st.stnm, c.elemok, c.maxarg, r.narg, argset, argtxt, r.ok1, r.ok2, r.finished,
           r.endpos, c.colonok, e);
    EXPECT_EQ(err(), "") << c.what;
    // NARG may be one more than the allowed number after an argument too many. With maxarg 1 and
    // "(REG,COM)" it is 2, but only one entry may be read back.
    const int32_t n = std::min(r.narg, c.maxarg);
    for (int32_t i = 1; i <= n; ++i) {
      r.argset.push_back(argset[static_cast<std::size_t>(i - 1)]);
      r.argtxt.emplace_back(vx::rtrim(argtxt(i)));
    }
    // The slots after the last argument must be blank, which shows that the start action cleared
    // the '#' from all maxarg entries.
    for (int32_t i = n + 1; i <= c.maxarg; ++i) EXPECT_EQ(vx::rtrim(argtxt(i)), "") << c.what;
    EXPECT_EQ(r.narg, c.want.narg) << c.what;
    EXPECT_EQ(r.ok1, c.want.ok1) << c.what;
    EXPECT_EQ(r.ok2, c.want.ok2) << c.what;
    EXPECT_EQ(r.finished, c.want.finished) << c.what;
    // An unfinished list has no end position, so the -1 in those rows is not compared.
    if (c.want.finished) {
      EXPECT_EQ(r.endpos, c.want.endpos) << c.what;
    }
    // After an error the stored arguments are not compared, so the lists given in the failing rows
    // are for the reader only.
    if (c.want.ok1 && c.want.ok2) {
      EXPECT_EQ(r.argset, c.want.argset) << c.what;
      EXPECT_EQ(r.argtxt, c.want.argtxt) << c.what;
    }
    // The row is picked out by the start of its name, so renaming it would switch it to the exact
    // comparison below. Its text is "(", a tab, two blanks and XYZ: the marker line has "?" under
    // the tab (character 2) and under the X (character 5), each shifted right by the leading
    // blank.
    if (std::string(c.what).starts_with("a tab")) {
      EXPECT_NE(out().find(c.printed), std::string::npos) << c.what << "\n" << out();
    } else {
      EXPECT_EQ(out(), c.printed) << c.what;
    }
  }
  // Another action.
  clean();
  int32_t narg = 0, ok1 = 0, ok2 = 0, finished = 0, endpos = 0;
  std::vector<int32_t> argset(7, 0);
  vx::TextArr argtxt(7, 12);
  // The text is a correct list, so the unknown action is the only thing that can fail.
  clas("x", "(REG)", 7, 7, kxinc5::st.stnm, 0, 7, narg, argset, argtxt, ok1, ok2, finished, endpos, 0, e);
  EXPECT_EQ(err(), "E-Unexpected ACTION");
  EXPECT_TRUE(boxed());
}

// The defaults describe a list that succeeds, ends and is increasing, so a row names only what
// differs. Designated initializers must follow the order of declaration, so moving a field means
// reordering the rows. An endpos of -1 means the position is not compared.
struct cmp_case {
  const char* what;
  calls in;
  int32_t ntot = 0, endni = 0, endsco = 0, dupok = 0;
  std::vector<int32_t> list;
  int32_t ok = 1, sorted = 1, finished = 1, endpos = -1;
  std::string printed = "";
  std::string errmes = "";
  int32_t limit = 10, checkn = 0;
  bool box = false;
};

// ENDPOS depends on the ending rule: after ";" it is one past it ("2 2;" gives 5), but at a word
// it is the word's first character ("4 7 p_x" gives 5). A repeated single number is reported and
// reading goes on to the ";", whereas a repeat inside a range stops it with FINISHED 0. In the
// last two rows the list is too short: with CHECKN that is the user's error, without it an
// internal one.
TEST_F(list_parsers, ComponentNumbers) {
  const cmp_case cases[] = {
      {.what = "numbers and a range up to ;",
       .in = {{"w", "1 3-5, 9 ;"}},
       .endsco = 1,
       .list = {1, 3, 4, 5, 9},
       .endpos = 11},
      {.what = "two commas",
       .in = {{"w", "1,,3;"}},
       .endsco = 1,
       .list = {1},
       .ok = 0,
       .finished = 0,
       .printed = " 1,,3;\n   ?\n  Expecting an integer.\n"},
      {.what = "a comma twice after a range",
       .in = {{"w", "3-5,, 7;"}},
       .endsco = 1,
       .list = {3, 4, 5},
       .ok = 0,
       .finished = 0,
       .printed = " 3-5,, 7;\n     ?\n  Expecting an integer.\n"},
      {.what = "a word after a range",
       .in = {{"w", "3-5 x;"}},
       .endsco = 1,
       .list = {3, 4, 5},
       .ok = 0,
       .finished = 0,
       .printed = " 3-5 x;\n     ?\n  Expecting ',' or an integer.\n"},
      {.what = "a range backwards",
       .in = {{"w", "5 - 3;"}},
       .endsco = 1,
       .list = {},
       .ok = 0,
       .finished = 0,
       .printed = " 5 - 3;\n ?\n  Input of the form M - N is only accepted if M is less than or equal to N.\n"},
      {.what = "a duplicate",
       .in = {{"w", "2 2;"}},
       .endsco = 1,
       .list = {2, 2},
       .ok = 0,
       .sorted = 0,
       .printed = " 2 2;\n   ?\n  Number 2 is duplicated.\n"},
      {.what = "a duplicate allowed",
       .in = {{"w", "2 2;"}},
       .endsco = 1,
       .dupok = 1,
       .list = {2, 2},
       .sorted = 0,
       .endpos = 5},
      {.what = "a duplicate inside a range",
       .in = {{"w", "3 1-4;"}},
       .endsco = 1,
       .list = {3, 1, 2, 3, 4},
       .ok = 0,
       .sorted = 0,
       .finished = 0,
       .printed = " 3 1-4;\n   ?\n  Number 3 is duplicated.\n"},
      {.what = "not increasing", .in = {{"w", "5 1-2"}}, .endni = 1, .list = {5, 1, 2}, .sorted = 0, .finished = 0},
      {.what = "ending at a word", .in = {{"w", "4 7 p_x"}}, .endni = 1, .list = {4, 7}, .endpos = 5},
      {.what = "a fixed count over two lines", .in = {{"s", "1 2"}, {"c", "3"}}, .ntot = 3, .list = {1, 2, 3}},
      {.what = "one number too many",
       .in = {{"w", "1 2 3 4"}},
       .ntot = 3,
       .list = {1, 2, 3, -1},
       .ok = 0,
       .printed = "  \n  Expected 3 integers but found 4.\n"},
      {.what = "a range left open",
       .in = {{"w", "3 -"}},
       .endni = 1,
       .list = {},
       .ok = 0,
       .finished = 0,
       .printed = " 3 -\n    ?\n  Expecting an integer.\n"},
      {.what = "continued and ended", .in = {{"s", "4 5"}, {"e", "6"}}, .endsco = 1, .list = {4, 5, 6}, .finished = 0},
      {.what = "too many components",
       .in = {{"w", "1 2 3 4;"}},
       .endsco = 1,
       .list = {1, 2, 3},
       .printed = "\n  You have specified at least 4 components of\n  variable 'x' but this only has 3 components.\n",
       .errmes = "E-Too many components specified",
       .limit = 3,
       .checkn = 1},
      {.what = "a full list",
       .in = {{"w", "1-4;"}},
       .endsco = 1,
       .list = {},
       .ok = 1,
       .finished = 0,
       .errmes = "E-Parameter value problem",
       .limit = 3,
       .box = true},
  };
  for (const auto& c : cases) {
    clean();
    // The list has exactly LIMIT slots, and -1 marks those never written. In "one number too many"
    // COUNT reaches 4 but the fourth slot is still -1, so the extra number was counted and not
    // stored.
    std::vector<int32_t> list(static_cast<std::size_t>(c.limit), -1);
    int32_t count = -1, ok = -1, sorted = -1, finished = -1, endpos = -1;
    for (const auto& [action, text] : c.in) {
      clcmp2(action, text, c.checkn, "x", 3, c.limit, "MMCOMP", list, 0, c.ntot, count, ok, sorted, finished, endpos,
             c.endni, c.endsco, c.dupok, e);
      // After the first of several pieces the list must still be open, since neither "1 2" with
      // NTOT 3 nor "4 5" without its ";" meets the ending rule.
      if (c.in.size() > 1 && action == "s") {
        EXPECT_EQ(finished, 0) << c.what;
      }
    }
    EXPECT_EQ(err(), c.errmes) << c.what;
    EXPECT_EQ(boxed(), c.box) << c.what;
    // COUNT is capped at the capacity before the list is cut to the numbers stored, because
    // resizing beyond it would add zeros that no parser wrote.
    list.resize(static_cast<std::size_t>(std::min<int32_t>(count, c.limit)));
    EXPECT_EQ(list, c.list) << c.what;
    EXPECT_EQ(ok, c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(sorted, c.sorted) << c.what;
    }
    EXPECT_EQ(finished, c.finished) << c.what;
    if (c.endpos > 0) {
      EXPECT_EQ(endpos, c.endpos) << c.what;
    }
    // Rows that expect an error message look only for a fragment, as other lines may be printed
    // around it. The others must match the whole output, so an empty text means nothing may be
    // printed.
    if (c.errmes.empty()) {
      EXPECT_EQ(out(), c.printed) << c.what;
    } else {
      EXPECT_NE(out().find(c.printed), std::string::npos) << c.what << "\n" << out();
    }
  }
  // clcmp is clcmp2 without the component check.
  clean();
  std::vector<int32_t> list(3, 0);
  int32_t count = 0, ok = 0, sorted = 0, finished = 0, endpos = 0;
  // Three numbers fill the list and the fourth finds no room. Without a variable to compare with,
  // this is a parameter problem, and the message names the limit passed in.
  clcmp("w", "1 2 3 4;", 3, "MMLIST", list, 0, 0, count, ok, sorted, finished, endpos, 0, 1, 0, e);
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'MMLIST'.)"));
  // Ending rules: none, or two.
  for (const auto& [ntot, endni, endsco] : {std::tuple{0, 0, 0}, std::tuple{3, 0, 1}, std::tuple{0, 1, 1}}) {
    clean();
    clcmp("w", "1", 3, "MMLIST", list, 0, ntot, count, ok, sorted, finished, endpos, endni, endsco, 0, e);
    EXPECT_EQ(err(), "E-NTOT,ENDNI,ENDSCO problem");
    EXPECT_TRUE(boxed());
  }
  clean();
  // NTOT 1 alone is a valid ending rule, so the error can only come from the action.
  clcmp("x", "1", 3, "MMLIST", list, 0, 1, count, ok, sorted, finished, endpos, 0, 0, 0, e);
  EXPECT_EQ(err(), "E-Unexpected ACTION");
}

// An error just past the end of a full line (200 characters for component
// numbers, 512 for argument lists) is shown with its marker there: the
// text is the user's, and so is the error, never an internal one.
TEST_F(list_parsers, AnErrorPastAFullLineIsTheUsersError) {
  // 198 blanks and "4-" make exactly 200 characters. The missing range end is noticed at position
  // 201, so the marker has to go one past the full line.
  const std::string numbers = std::string(198, ' ') + "4-";
  std::vector<int32_t> list(8, 0);
  int32_t count = 0, ok = -1, sorted = 0, finished = 0, endpos = 0;
  clcmp2("w", numbers, 1, "x", 8, 8, "MMCOMP", list, 0, 0, count, ok, sorted, finished, endpos, 0, 1, 0, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(ok, 0);
  EXPECT_FALSE(boxed());
  EXPECT_TRUE(printed("?")) << out();
  EXPECT_TRUE(printed(" Expecting an integer.")) << out();

  clean();
  // 508 blanks and "(REG" make 512 characters, and the missing ")" is marked at 513.
  const std::string args = std::string(508, ' ') + "(REG";
  clas_result r;
  // A clas_result starts with an empty argset, so it needs its 7 slots here, matching the maxarg
  // passed below.
  r.argset.assign(7, 0);
  vx::TextArr argtxt(7, 12);
  clas("w", args, 7, 7, kxinc5::st.stnm, 1, 7, r.narg, r.argset, argtxt, r.ok1, r.ok2, r.finished, r.endpos, 0, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(r.ok1, 0);
  EXPECT_FALSE(boxed());
  EXPECT_TRUE(printed("?")) << out();
}

TEST_F(list_parsers, StoringNumbers) {
  // No room: nothing stored past the list, the count unchanged.
  std::vector<int32_t> list{7, 8, -1};
  int32_t count = 2, sorted = 1, status = -1, value = -1;
  // Two numbers are stored and the limit is 2, so a third would need length 3, which is the VALUE
  // returned.
  pone(2, list, 0, 9, count, sorted, status, value);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(list[2], -1);
  // With limit 3 there is room for the 9 but not for the 10: 2 + 2 = 4. A range is stored whole or
  // not at all, so the free third slot keeps its -1.
  prange(3, list, 0, 9, 10, count, sorted, status, value);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(list[2], -1);
  // After an offset the numbers before it take no part.
  std::vector<int32_t> l2{5, -1, -1, -1};
  count = 0;
  sorted = 1;
  // The 5 in the first slot lies before the offset, so storing 5 to 6 is no duplicate. The numbers
  // go to slots 2 and 3 and COUNT becomes 2.
  prange(4, l2, 1, 5, 6, count, sorted, status, value);
  EXPECT_EQ(status, 0);
  // This 6 repeats the end of the range, yet it is stored in slot 4. SORTED drops to 0 because 6
  // is not above 6.
  pone(4, l2, 1, 6, count, sorted, status, value);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(value, 6);
  EXPECT_EQ(l2, (std::vector<int32_t>{5, 5, 6, 6}));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(sorted, 0);
  prange(4, l2, 1, 2, 1, count, sorted, status, value);
  EXPECT_EQ(status, 2);
}

}  // namespace
