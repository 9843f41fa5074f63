/*
 * These tests pin down the text, word, name and sorting routines of strings.h by running each over
 * a table of cases and comparing texts, positions and flags with values worked out by hand.
 * Results come back through reference arguments, so many tests preset them to a value such as 9 or
 * -1 that a correct call must overwrite. Ordinary outcomes such as "not found" leave the error
 * text blank, while bad arguments put a message beginning with E into it. Printed output is read
 * back through out() or term.lines. Positions count from 1 throughout.
 */
#include "run_frame/strings.h"
#include "run_frame/arrays.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
using namespace std::string_literals;

#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using Strings = vxtest::fresh;

TEST_F(Strings, SignificantLength) {
  // The s suffix on " \0" keeps the NUL in the string, which makes its length 2 and shows that a
  // NUL counts as a non-blank. In the fifth case 250 letters, one blank and the y put the last
  // non-blank at 252, whatever number of blanks follows.
  const std::pair<std::string, int32_t> cases[] = {
      {"abc       ", 3},
      {std::string(10, ' '), 1},
      {"", 0},
      {"a b" + std::string(600, ' '), 3},
      {std::string(250, 'x') + " y" + std::string(333, ' '), 252},
      {"\t  ", 1},
      {" \0"s, 2},
      {"x" + std::string(7, ' '), 1},
      {std::string(8, ' ') + "x" + std::string(8, ' '), 9},
      {std::string(16, ' '), 1},
      {"ab" + std::string(6, ' ') + "c" + std::string(15, ' '), 9},
  };
  // The size is shown on failure because these texts differ mostly in their runs of blanks.
  for (const auto& [text, len] : cases) EXPECT_EQ(zpsll(text), len) << text.size();
}

TEST_F(Strings, CaseTranslation) {
  vx::ftext t(4, "a1-b"), e(70);
  zptrcs(t, "UPPER", e);
  EXPECT_EQ(t.str(), "A1-B");
  zptrcs(t, "lower", e);
  EXPECT_EQ(t.str(), "a1-b");
  // Only the all-upper and all-lower spellings of the type are accepted, so the mixed "Upper" is
  // an error.
  zptrcs(t, "Upper", e);
  EXPECT_EQ(trimmed(e), "E - Invalid TYPE of case translation");
  // A wrong type is reported through the error text alone and must not raise the internal-error
  // flag.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  // A second error text is needed here because e already holds the message of the previous call.
  vx::ftext e2(70);
  zptrcs(t, "", e2);
  EXPECT_EQ(trimmed(e2), "E - Empty TYPE");
}

TEST_F(Strings, EqualityIgnoringCaseNeedsEqualLengths) {
  EXPECT_TRUE(iccheq("Header", "HEADER"));
  EXPECT_FALSE(iccheq("header", "header   "));
  // The codes of "[" and "{" differ by 32, just as those of a letter's two cases do. Folding case
  // by that bit without first testing for a letter would wrongly make these texts equal.
  EXPECT_FALSE(iccheq("a[", "A{"));
  EXPECT_TRUE(iccheq("", ""));
}

struct icceq2_case {
  std::string a, b;
  int32_t equal;
};

TEST_F(Strings, EqualIgnoringCaseAndTrailingBlanksOnly) {
  const icceq2_case cases[] = {
      {"Newton", "NEWTON", 1},
      {"newton   ", "Newton", 1},  // lengths may differ
      {"", "", 1},
      {"   ", " ", 1},           // two blank texts
      {" ", "a", 0},             // a blank text never equals a one-character word
      {" newton", "newton", 0},  // leading blanks count
      {"new ton", "newton", 0},
      {"newton", "newtons", 0},
      {"a-1_b.c", "A-1_B.C", 1},
      {"\x96", "\x96", 1},
      {"@[`{", "`{@[", 0},  // only letters have another case
  };
  for (const icceq2_case& c : cases) {
    vx::ftext e(70);
    // A start value of -1 is neither answer, so a call that sets nothing is noticed.
    int32_t equal = -1;
    icceq2(c.a, c.b, equal, e);
    EXPECT_EQ(equal, c.equal) << "'" << c.a << "' '" << c.b << "'";
    // The arguments are swapped because the comparison has to be symmetric, also when the shorter
    // text comes first.
    icceq2(c.b, c.a, equal, e);
    EXPECT_EQ(equal, c.equal) << "'" << c.b << "' '" << c.a << "'";
    EXPECT_EQ(e.view(), std::string(70, ' '));
  }
}

TEST_F(Strings, NamesInLists) {
  // COM is stored twice, at 2 and 5, to show that the first match inside the range wins. The blank
  // third entry is what an empty name has to find.
  vx::TextArr list(5, 12);
  list(1).set("COMMOD");
  list(2).set("COM");
  list(3).set("");
  list(4).set("reg");
  list(5).set("COM");
  struct tc {
    const char* name;
    int32_t first, number, found, position;
  };
  // Positions are counted from the start of the list and not from first: "com" searched from 3
  // over three entries gives 5, not 3. A number of 0 or less is an empty range, which gives found
  // 0 without an error. So does a 13-character name that cannot fit the 12-character entries.
  const tc cases[] = {
      {"com", 1, 5, 1, 2}, {"COM   ", 1, 5, 1, 2},        {"com", 3, 3, 1, 5}, {"REG", 1, 5, 1, 4},
      {"co", 1, 5, 0, 0},  {"comm", 1, 5, 0, 0},          {"com", 1, 0, 0, 0}, {"com", 1, -2, 0, 0},
      {"", 1, 5, 1, 3},    {"abcdefghijklm", 1, 5, 0, 0},
  };
  for (const auto& c : cases) {
    vx::ftext e(70);
    int32_t found = 9, pos = 9;
    gicfd(c.name, 5, list, c.first, c.number, found, pos, e);
    EXPECT_EQ(e.str(), vxtest::blank_errmes) << c.name;
    EXPECT_EQ(found, c.found) << c.name << " from " << c.first;
    EXPECT_EQ(pos, c.position) << c.name << " from " << c.first;
  }
  // Ranges outside the list are assertion failures.
  int32_t found = 0, pos = 0;
  vx::ftext e1(70), e2(70);
  gicfd("com", 5, list, 0, 2, found, pos, e1);
  EXPECT_EQ(e1[0], 'E');
  // Entries 4 to 6 are asked for in a list of 5, so the end of the range is refused even though
  // its start is valid.
  gicfd("com", 5, list, 4, 3, found, pos, e2);
  EXPECT_EQ(e2[0], 'E');
  EXPECT_NE(out().find("GICFD"), std::string::npos);
  // A name longer than the work text.
  vx::TextArr longlist(2, 300);
  vx::ftext e3(70);
  // The entries are 300 wide, so it is the 201-character name and not the list that breaks the
  // limit, which the printed output names as MMLEN.
  gicfd(std::string(201, 'a'), 2, longlist, 1, 2, found, pos, e3);
  EXPECT_EQ(trimmed(e3), "E-Parameter value problem");
  EXPECT_NE(out().find("MMLEN"), std::string::npos);
}

TEST_F(Strings, ValuesInArraysAndPatternsInTexts) {
  vx::Arr1<int32_t> a(5, 0);
  for (int k = 1; k <= 5; ++k) a(k) = k * 10;
  int32_t found = 9, pos = 9;
  vx::ftext e(70);
  iarfd(30, 5, a, 1, 5, found, pos, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(pos, 3);
  // The range covers elements 4 and 5, which hold 40 and 50; the 30 at position 3 lies before it
  // and must not be seen.
  iarfd(30, 5, a, 4, 2, found, pos, e);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(pos, 0);
  // The range would end at 3 + 4 - 1 = 6, past the 5 elements. It is an error although 30 is the
  // very first element of the range.
  iarfd(30, 5, a, 3, 4, found, pos, e);
  EXPECT_EQ(trimmed(e), "E-END too large");

  struct tc {
    const char* text;
    const char* pattern;
    int32_t found, position;
  };
  // In "aaaa" the pattern "aa" fits at 1, 2 and 3, and the last of these overlapping places is the
  // answer. A pattern longer than the text is simply not found.
  const tc cases[] = {
      {"a.b.c", ".", 1, 4}, {"aaaa", "aa", 1, 3}, {"abc", "x", 0, 0},
      {"", ".", 0, 0},      {"ab", "abc", 0, 0},  {"abc", "abc", 1, 1},
  };
  for (const auto& c : cases) {
    vx::ftext e2(70);
    vxfplc(c.text, c.pattern, found, pos, e2);
    EXPECT_EQ(found, c.found) << c.text;
    EXPECT_EQ(pos, c.position) << c.text;
  }
}

TEST_F(Strings, WordsOfALine) {
  struct tc {
    const char* line;
    int32_t start, sepflag;
    const char* seps;
    int32_t quoteflag;
    int32_t found, ws, we;
  };
  // A start inside a word gives the rest of that word: from 4 in "  ab cd" the answer is 4 to 4. A
  // start past the end, or with only blanks left, gives found 0. With the separator flag "a=b;"
  // splits into a, =, b and ;, without it the line is one word from 1 to 4. A quoted word's
  // positions include both quotes.
  const tc cases[] = {
      {"  ab cd", 1, 0, " ", 0, 1, 3, 4},     {"  ab cd", 4, 0, " ", 0, 1, 4, 4},
      {"  ab cd", 5, 0, " ", 0, 1, 6, 7},     {"  ab cd   ", 8, 0, " ", 0, 0, 0, 0},
      {"ab", 3, 0, " ", 0, 0, 0, 0},          {"\t\tx\ty", 1, 0, " ", 0, 1, 3, 3},
      {"a=b;", 1, 1, "=;", 0, 1, 1, 1},       {"a=b;", 2, 1, "=;", 0, 1, 2, 2},
      {"a=b;", 1, 0, "=;", 0, 1, 1, 4},       {"x \"a b\" y", 2, 0, " ", 1, 1, 3, 7},
      {"x \"a b\" y", 2, 0, " ", 0, 1, 3, 4},  // quotes are ordinary without the flag
      {"ab\"c d", 1, 0, " ", 1, 1, 1, 4},      // a quote inside a word is ordinary
  };
  for (const auto& c : cases) {
    vx::ftext e(70);
    int32_t found = 9, ws = 0, we = 0;
    vxgnw3(c.line, c.start, c.sepflag, c.seps, c.quoteflag, found, ws, we, e);
    EXPECT_EQ(e.str(), vxtest::blank_errmes) << c.line;
    EXPECT_EQ(found, c.found) << c.line << " from " << c.start;
    // The positions are compared only for a word that was found.
    if (c.found) {
      EXPECT_EQ(ws, c.ws) << c.line << " from " << c.start;
      EXPECT_EQ(we, c.we) << c.line << " from " << c.start;
    }
  }
  // None of these lines may print anything; output is expected only for an unmatched quote.
  EXPECT_EQ(out(), "");
  // vxgnwl and vxgnw2 never treat quotes specially.
  vx::ftext e(70);
  int32_t found = 0, ws = 0, we = 0;
  vxgnwl("  \"a b\"", 1, found, ws, we, e);
  EXPECT_EQ(ws, 3);
  EXPECT_EQ(we, 4);
  vxgnw2("k=\"v\"", 1, 1, "=", found, ws, we, e);
  EXPECT_EQ(we, 1);
  // The text from 3 to 5 is the v together with its two quotes, which are ordinary characters of
  // the word here.
  vxgnw2("k=\"v\"", 3, 1, "=", found, ws, we, e);
  EXPECT_EQ(ws, 3);
  EXPECT_EQ(we, 5);
}

TEST_F(Strings, UnmatchedQuoteIsShownAndGivesNoWord) {
  vx::ftext e(70);
  int32_t found = 9, ws = 0, we = 0;
  // From position 1 the word is file, so the unmatched quote further along is not yet reached and
  // nothing is printed. The expected lines below hold a single report, which confirms this.
  vxgnw3("file = \"a b", 1, 1, "=", 1, found, ws, we, e);
  EXPECT_EQ(found, 1);
  // The search skips the blank at 7 and meets the quote at 8, the position named in the message.
  // The error text stays blank because this is a mistake in the user's line, not a failure of the
  // routine.
  vxgnw3("file = \"a b", 7, 1, "=", 1, found, ws, we, e);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_EQ(found, 0);
  // The line, a marker line and the message.
  const std::vector<std::string> expected = {"  ", " file = \"a b", "         ?", "  ",
                                             "  %% No matching quote for quote in position 8."};
  EXPECT_EQ(term.lines, expected);
}

TEST_F(Strings, NthWord) {
  struct tc {
    const char* text;
    int32_t n, found, ws, we;
  };
  // The words of "log file = x.log ;" stand at 1-3, 5-8, 10, 12-16 and 18, so asking for a sixth
  // gives found 0. The tab in the last case belongs to the word, unlike in vxgnw3.
  const tc cases[] = {
      {"log file = x.log ;", 1, 1, 1, 3},
      {"log file = x.log ;", 4, 1, 12, 16},
      {"log file = x.log ;", 5, 1, 18, 18},
      {"log file = x.log ;", 6, 0, 0, 0},
      {"   ab", 1, 1, 4, 5},
      {"", 1, 0, 0, 0},
      {"a\tb c", 1, 1, 1, 3},  // only blanks separate
  };
  for (const auto& c : cases) {
    vx::ftext e(70);
    int32_t found = 9, ws = 0, we = 0;
    cmsubw(c.text, c.n, found, ws, we, e);
    EXPECT_EQ(found, c.found) << c.text << " " << c.n;
    if (c.found) {
      EXPECT_EQ(ws, c.ws) << c.text << " " << c.n;
      EXPECT_EQ(we, c.we) << c.text << " " << c.n;
    }
  }
  vx::ftext e(70);
  int32_t found = 9, ws = 0, we = 0;
  // A word number below 1 is a caller's error, whereas a number beyond the last word is an
  // ordinary "not found".
  cmsubw("a b", 0, found, ws, we, e);
  EXPECT_EQ(e[0], 'E');
  EXPECT_NE(out().find("CMSUBW"), std::string::npos);
}

TEST_F(Strings, CommentsRemoved) {
  struct tc {
    const char* line;
    const char* after;
    int32_t length;
  };
  // Pairs of "!" are taken from the left: in "x !!!y" the first two become one "!" and the third
  // starts the comment, which leaves "x !" with length 3. The length counts blanks before the
  // comment too, so "ab ! comment" gives 3 and not 2.
  const tc cases[] = {
      {"abc", "abc", 3},
      {"ab ! comment", "ab          ", 3},
      {"! all comment", "             ", 0},
      {"a!!b", "a!b ", 3},
      {"a!!b!c", "a!b   ", 3},
      {"x !!!y", "x !   ", 3},
      {"abc!", "abc ", 3},
      {"a!!", "a! ", 2},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    vx::ftext e(70);
    int32_t length = -9;
    // The routine writes through the fstr into the string itself. The width stays the same and the
    // freed tail is filled with blanks, which is why the expected texts are blank-padded.
    vxisex(vx::fstr(line), length, e);
    EXPECT_EQ(line, c.after) << c.line;
    EXPECT_EQ(length, c.length) << c.line;
  }
}

TEST_F(Strings, StatementPieces) {
  // Two statements: "cpu = yes ;" (consumed) and "log file = x ;".
  const std::string chars = "cpu = yes ;log file = x ;";
  vx::Arr1<char> cmch(static_cast<int64_t>(chars.size()));
  for (std::size_t i = 0; i < chars.size(); ++i) cmch(static_cast<int64_t>(i + 1)) = chars[i];
  vx::Arr1<int32_t> cmst(2), cmen(2);
  // The minus sign marks the statement as consumed, while its size still gives the start at
  // character 1. The first statement fills characters 1 to 11 and the second 12 to 25.
  cmst(1) = -1;
  cmen(1) = 11;
  cmst(2) = 12;
  cmen(2) = 25;
  struct tc {
    int32_t s, p;
    std::size_t width;
    const char* result;
  };
  // Positions count within the statement: in the second one, 5 is the f of file and 14 the closing
  // semicolon. Position 15 is just past the end and gives blanks. A result narrower than the rest
  // of the statement receives what fits.
  const tc cases[] = {
      {1, 1, 15, "cpu = yes ;    "}, {1, 7, 8, "yes ;   "}, {2, 5, 6, "file ="}, {2, 14, 4, ";   "}, {2, 15, 4, "    "},
  };
  for (const auto& c : cases) {
    // The result starts out as "zzzz" so that characters left over from before the call would
    // show.
    vx::ftext r(c.width, "zzzz"), e(70);
    cmrfpc(c.s, c.p, r, 25, cmch, 2, cmst, cmen, e);
    EXPECT_EQ(r.str(), c.result) << c.s << " " << c.p;
  }
}

TEST_F(Strings, PrototypeWords) {
  struct tc {
    const char* word;
    const char* proto;
    int32_t matched;
    const char* match;
    int32_t length;
  };
  // An abbreviation must fit exactly one alternative. Even the complete word "set" fails against
  // "set|setelement", because it also begins the second one. The match is given in the prototype's
  // spelling, so "yes" returns "YES". Without a match the text is blank and its length is 1.
  const tc cases[] = {
      {"wr", "write|read", 1, "write", 5},
      {"RE", "write|read", 1, "read", 4},
      {"re", "read|recover", 0, "", 1},
      {"set", "set|setelement", 0, "", 1},
      {"setel", "set|setelement", 1, "setelement", 10},
      {"redo_step", "redo_steps|redo_step_min_fraction", 0, "", 1},
      {"x.har", "*", 1, "x.har", 5},
      {"=", "...", 1, "=", 1},
      {"writer", "write|read", 0, "", 1},
      {"yes", "YES|no", 1, "YES", 3},
  };
  for (const auto& c : cases) {
    vx::ftext m(20), e(70);
    int32_t matched = 9, len = 9;
    cmmat(c.word, c.proto, matched, m, len, e);
    EXPECT_EQ(e.str(), vxtest::blank_errmes) << c.word;
    EXPECT_EQ(matched, c.matched) << c.word << " " << c.proto;
    EXPECT_EQ(trimmed(m), c.match) << c.word << " " << c.proto;
    EXPECT_EQ(len, c.length) << c.word << " " << c.proto;
  }
  // The word has two characters, but its match is the full "write", which does not fit a width of
  // 3.
  vx::ftext m(3), e(70);
  int32_t matched = 0, len = 0;
  cmmat("wr", "write|read", matched, m, len, e);
  EXPECT_EQ(trimmed(e), "E-MATCH too short");
}

TEST_F(Strings, ModelNames) {
  struct tc {
    const char* kind;
    const char* name;
    int32_t check, valid;
    const char* reason;
  };
  // The length limit depends on the kind: 12 for sets and coefficients, 20 for equations, 10 for
  // complementarities. It holds even when the character check is off, as the 11-character
  // complementarity name shows. The reason repeats the kind as the caller wrote it, with a capital
  // first letter.
  const tc cases[] = {
      {"set", "1abc", 1, 0, "Set names must begin with a letter."},
      {"coefficient", "ABCDEFGHIJKLM", 1, 0, "Coefficient names are restricted to 12 characters."},
      {"set", "ABCDEFGHIJKLM", 1, 0, "Set names are restricted to 12 characters."},
      {"coefficient", "a-b", 0, 1, ""},
      {"coefficient", "a-b", 1, 0, "Coefficient names can contain only letters, digits, \"_\" or \"@\"."},
      {"set element", "e_1@x", 1, 1, ""},
      {"SET ELEMENT", "-", 1, 0, "SET ELEMENT names must begin with a letter."},
      {"equation", "E23456789012345678901", 1, 0, "Equation names are restricted to 20 characters."},
      {"logical file", "infile", 1, 1, ""},
      {"complementarity", "c2345678901", 0, 0, "Complementarity names are restricted to 10 characters."},
      {"variable", "v23456789012345", 1, 1, ""},
  };
  for (const auto& c : cases) {
    vx::ftext reason(80), e(70);
    int32_t valid = 9;
    vxchname(c.kind, c.name, c.check, valid, reason, e);
    // An invalid name is a normal answer, explained in reason; errmes is kept for misuse such as
    // an unknown kind.
    EXPECT_EQ(e.str(), vxtest::blank_errmes) << c.name;
    EXPECT_EQ(valid, c.valid) << c.kind << " " << c.name;
    EXPECT_EQ(trimmed(reason), c.reason) << c.kind << " " << c.name;
  }
  vx::ftext reason(80), e1(70), e2(70);
  int32_t valid = 0;
  vxchname("table", "x", 1, valid, reason, e1);
  EXPECT_EQ(trimmed(e1), "E-Unexpected TypeString: table");
  vxchname(std::string(21, 'x'), "x", 1, valid, reason, e2);
  EXPECT_EQ(trimmed(e2), "E-MaxLenTypeString is too small");
}

TEST_F(Strings, ArgumentTexts) {
  vx::TextArr names(3, 12), status(3, 1), elnames(6, 12);
  names(1).set("COM");
  names(2).set("REG");
  names(3).set("SRC");
  status(1).set("k");
  status(2).set("u");
  status(3).set("k");
  // Each entry is where a set's elements start in the common element list: COM has food and mfg
  // from 1, REG has x at 3, SRC has dom, imp and other from 4.
  vx::Arr1<int32_t> elad(3, 0);
  elad(1) = 1;
  elad(2) = 3;
  elad(3) = 4;
  const char* els[] = {"food", "mfg", "x", "dom", "imp", "other"};
  for (int k = 0; k < 6; ++k) elnames(k + 1).set(els[k]);
  struct tc {
    int32_t ndim;
    const char* sep;
    std::vector<int32_t> sets, codes;
    std::size_t width;
    const char* text;
    int32_t pos;
    const char* error;
  };
  // Code 0 prints the set name, a positive code an element and -1 the text %1, also when it stands
  // second. For a set with status k the element appears as a quoted name: code 2 in SRC is entry 4
  // + 2 - 1 = 5, "imp". REG has status u, so its element appears as the number 2. An empty
  // separator becomes a blank.
  const tc cases[] = {
      {2, ",", {1, 2}, {0, 0}, 20, "(COM,REG)", 9, ""},
      {2, ",", {1, 2}, {-1, 0}, 20, "(%1,REG)", 8, ""},
      {3, ":", {1, 2, 3}, {-1, 2, 2}, 30, "(%1:2:\"imp\")", 12, ""},
      {2, ",", {1, 3}, {2, -1}, 20, "(\"mfg\",%1)", 10, ""},
      {1, "", {1}, {0}, 10, "(COM)", 5, ""},
      {2, "", {1, 2}, {0, 0}, 20, "(COM REG)", 9, ""},
      {0, ",", {}, {}, 10, "(", 1, ""},
      {2, ",", {1, 2}, {0, 0}, 8, "(COM,REG", 0, "E-SECH too small"},
  };
  for (const auto& c : cases) {
    vx::FixArr1<int32_t, 7> sets, codes;
    for (std::size_t k = 0; k < c.sets.size(); ++k) {
      sets(static_cast<int64_t>(k + 1)) = c.sets[k];
      codes(static_cast<int64_t>(k + 1)) = c.codes[k];
    }
    vx::ftext sech(c.width), e(70);
    int32_t pos = -1;
    vxses2(c.ndim, c.sep, sets, codes, 3, names, status, elad, 6, elnames, sech, pos, e);
    EXPECT_EQ(trimmed(e), c.error) << c.text;
    EXPECT_EQ(trimmed(sech), c.text);
    // After an error no particular length is promised, so it is compared only on success.
    if (!*c.error) {
      EXPECT_EQ(pos, c.pos) << c.text;
    }
  }
  // A set number outside the set arrays is refused.
  vx::FixArr1<int32_t, 7> sets, codes;
  // Only three sets are passed, so set number 4 has no entry in the set arrays.
  sets(1) = 4;
  vx::ftext sech(20), e(70);
  int32_t pos = 0;
  vxses2(1, ",", sets, codes, 3, names, status, elad, 6, elnames, sech, pos, e);
  EXPECT_EQ(e[0], 'E');
}

TEST_F(Strings, ControlCharacters) {
  vx::ftext out5(5), e(70);
  int32_t found = 9, first = 9, count = 9;
  // The tab is listed in blanks, so it becomes a blank and is not counted. The other two control
  // characters stand at 4 and 5, which gives first position 4 and a count of 2.
  vxrmcc2("a\tb\x01\x7f", "\t", "", '?', 1, out5, found, first, count, e);
  EXPECT_EQ(out5.str(), "a b??");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(count, 2);
  // A character listed in kept passes through unchanged and is not counted as found.
  vxrmcc2("ab\x1a", "", "\x1a", '?', 1, out5, found, first, count, e);
  EXPECT_EQ(out5.str(), "ab\x1a  ");
  EXPECT_EQ(found, 0);
  EXPECT_EQ(count, 0);
  vx::ftext keep(3, "xyz");
  vxrmcc2("\x02\x03", "", "", '?', 0, keep, found, first, count, e);  // counting only
  EXPECT_EQ(keep.str(), "xyz");
  EXPECT_EQ(count, 2);
  vx::ftext out2(2);
  // vxrmcc has no replacement argument; the control character turns into a blank here but is still
  // reported at position 2.
  vxrmcc("a\x01", "", "", out2, found, first, e);
  EXPECT_EQ(out2.str(), "a ");
  EXPECT_EQ(first, 2);
  vxrmcc("abc", "", "", out2, found, first, e);
  EXPECT_EQ(trimmed(e), "E-OUTSTR not long enough");
}

TEST_F(Strings, Quotes) {
  struct tc {
    const char* name;
    std::size_t width;
    const char* quoted;
    const char* error;
  };
  // Trailing blanks stay outside the quotes. The quoted abc needs 5 characters, so a width of 4
  // keeps the part that fits and reports the error.
  const tc adq[] = {
      {"my file  ", 12, "\"my file\"   ", ""},
      {"\"a b\"  ", 7, "\"a b\"  ", ""},
      {"abc", 4, "\"abc", "E-OutputString too short"},
  };
  for (const auto& c : adq) {
    vx::ftext o(c.width), e(70);
    vxadqn(c.name, o, e);
    EXPECT_EQ(o.str(), c.quoted) << c.name;
    EXPECT_EQ(trimmed(e), c.error) << c.name;
  }
  struct oc {
    const char* text;
    const char* after;
  };
  // The quotes go only when they are the first and the last significant characters with something
  // between them. An empty pair, a lone quote and quotes that enclose just part of the text stay
  // as they are.
  const oc omq[] = {
      {"\"a b\"   ", "a b     "}, {"\"a b\" x ", "\"a b\" x "}, {"\"\" ", "\"\" "},
      {"\"abc  ", "\"abc  "},     {"ab\"c\"", "ab\"c\""},       {"\"a", "\"a"},
  };
  for (const auto& c : omq) {
    std::string t = c.text;
    vx::ftext e(70);
    vxomq(vx::fstr(t), e);
    EXPECT_EQ(t, c.after) << c.text;
  }
  // Without its quotes this text still has 1030 characters, more than the routine's work text can
  // hold.
  std::string big = "\"" + std::string(1030, 'a') + "\"";
  vx::ftext e(70);
  vxomq(vx::fstr(big), e);
  EXPECT_EQ(trimmed(e), "E-NEWSTR not long enough");
}

TEST_F(Strings, ReplacingAndCopyingCharacters) {
  vx::ftext t(8, "a\\b\\c"), e(70);
  vxrcst(t, "\\", "/", e);
  EXPECT_EQ(t.str(), "a/b/c   ");
  vx::ftext blank(4);
  // An all-blank text has significant length 1, so just the first blank is replaced.
  vxrcst(blank, " ", "x", e);
  EXPECT_EQ(blank.str(), "x   ");
  vxrcst(t, "ab", "/", e);
  EXPECT_EQ(trimmed(e), "E-Expect InChar and OutChar to be single characters");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);

  vx::Arr1<char> arr(6, '.');
  vx::ftext e2(70);
  // With 2 characters in use the three new ones go to 3 to 5, and the dots around them must
  // survive.
  vxcsca("abc", 6, "MMCMCH", arr, 2, e2);
  EXPECT_EQ(e2.str(), vxtest::blank_errmes);
  EXPECT_EQ(std::string(arr.data(), 6), "..abc.");
  // Here 4 + 3 = 7 exceeds the capacity of 6. Nothing may be copied in that case, not even the two
  // characters that would fit.
  vxcsca("abc", 6, "MMCMCH", arr, 4, e2);
  EXPECT_EQ(trimmed(e2), "E-Parameter value problem");
  EXPECT_NE(out().find("MMCMCH"), std::string::npos);
  EXPECT_EQ(std::string(arr.data(), 6), "..abc.");
  vx::ftext e3(70);
  vxcsca("a", 6, "MMCMCH", arr, -1, e3);
  EXPECT_EQ(e3[0], 'E');
}

// values(k) must be the original value at index(k), bit for bit.
void expect_permutation(const std::vector<float>& orig, const vx::Arr1<float>& v, const vx::Arr1<int32_t>& idx,
                        int32_t n) {
  // One slot more than n lets the positions, which start at 1, be used directly; slot 0 stays
  // unused.
  std::vector<int> seen(static_cast<std::size_t>(n) + 1, 0);
  for (int32_t k = 1; k <= n; ++k) {
    // These must be ASSERT and not EXPECT: they leave the function before a wrong index is used on
    // seen and orig.
    ASSERT_GE(idx(k), 1);
    ASSERT_LE(idx(k), n);
    ++seen[static_cast<std::size_t>(idx(k))];
    // Bytes are compared because a NaN is not equal to itself.
    EXPECT_EQ(std::memcmp(&v(k), &vx::at1(orig, idx(k)), sizeof(float)), 0) << k;
  }
  // Valid indexes with matching values are not enough, since with equal values one position could
  // be used twice and another left out.
  for (int32_t k = 1; k <= n; ++k) EXPECT_EQ(seen[static_cast<std::size_t>(k)], 1);
}

TEST_F(Strings, Sorting) {
  struct tc {
    std::vector<float> values;
    int32_t desc;
    std::vector<float> sorted;
    std::vector<int32_t> index;
  };
  // The index tells where each sorted value came from: for 3, 1, 2 ascending, the smallest value
  // was at 2, the next at 3 and the largest at 1, hence 2, 3, 1.
  const tc cases[] = {
      {{3, 1, 2}, 0, {1, 2, 3}, {2, 3, 1}},
      {{3, 1, 2}, 1, {3, 2, 1}, {1, 3, 2}},
      {{5, 9, 1, 7, 3, 8, 2, 6, 4, 0}, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 3, 7, 5, 9, 1, 8, 4, 6, 2}},
      {{1}, 0, {1}, {1}},
  };
  for (const auto& c : cases) {
    const auto n = static_cast<int32_t>(c.values.size());
    // Both arrays get one extra element holding -7, which would reveal a write past n.
    vx::Arr1<float> v(n + 1, -7.0f);
    vx::Arr1<int32_t> idx(n + 1, -7);
    for (int32_t k = 1; k <= n; ++k) v(k) = vx::at1(c.values, k);
    vxqsort(n, c.desc, v, idx);
    for (int32_t k = 1; k <= n; ++k) {
      EXPECT_EQ(v(k), vx::at1(c.sorted, k));
      EXPECT_EQ(idx(k), vx::at1(c.index, k));
    }
    EXPECT_EQ(v(n + 1), -7.0f);  // nothing beyond n is touched
    EXPECT_EQ(idx(n + 1), -7);
  }
  // Larger inputs: sorted order and a true permutation, also with many
  // equal values and with values that are not numbers.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A fixed seed gives the same numbers in each run, so a failure can be repeated. The unsigned
  // arithmetic wraps around by definition.
  uint32_t seed = 12345;
  auto rnd = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) % 1000; };
  for (int trial = 0; trial < 4; ++trial) {
    const int32_t n = trial == 0 ? 1000 : 300;
    std::vector<float> orig(static_cast<std::size_t>(n));
    for (auto& x : orig) {
      const uint32_t r = rnd();
      // The second trial keeps only the values 0, 1 and 2, so its 300 elements are full of ties.
      x = trial == 1 ? static_cast<float>(r % 3) : static_cast<float>(r);
      // The last two trials mix in NaN, replacing the multiples of 7 in one and the even numbers
      // in the other.
      if (trial >= 2 && r % (trial == 3 ? 2 : 7) == 0) x = nan;
    }
    vx::Arr1<float> v(n), sorted(n);
    vx::Arr1<int32_t> idx(n);
    for (int32_t k = 1; k <= n; ++k) v(k) = vx::at1(orig, k);
    vxrank(n, 0, v, sorted, idx);
    expect_permutation(orig, sorted, idx, n);
    // Order is checked only in the trials without NaN, because a comparison with NaN is false and
    // would fail here. The permutation check still covers the others.
    if (trial < 2) {
      for (int32_t k = 2; k <= n; ++k) EXPECT_LE(sorted(k - 1), sorted(k));
    }
    // vxrank sorts a copy, so its input must come back unchanged to the last bit.
    for (int32_t k = 1; k <= n; ++k) EXPECT_EQ(std::memcmp(&v(k), &vx::at1(orig, k), 4), 0);
  }
  // n of 0 leaves both arrays alone.
  vx::Arr1<float> v(2, 5.0f);
  vx::Arr1<int32_t> idx(2, 9);
  vxqsort(0, 0, v, idx);
  EXPECT_EQ(idx(1), 9);
}

}  // namespace
