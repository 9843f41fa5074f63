// Reading the Command file: lines into checked statements in the store,
// against the prototype commands.
#include "command_file/command_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cmf_test_fixture.h"
#include "command_file/prototypes.h"
#include "command_file/vxcm.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using cmftest::cmf_case;
using strings = std::vector<std::string>;

// For a bad statement the reader only sets ok to 0 and reads on; this is the text that read()
// hands back once the passes have found such a statement.
constexpr const char* bad_input = "E-Error in command file input";

// An empty errors list is what marks the input as good, so a row with neither statements nor
// errors, such as an empty file, must read without error and store nothing. For a bad row the
// stored list is not compared.
struct reader_case {
  std::string input;
  strings stored;  // the statements of a good file
  strings errors;  // the error lines of a bad one
};

// Drives one input through both passes of the reader and compares either the stored statements or
// the listed errors. It also checks that the two passes agree, because the storing pass works in
// arrays sized from what the counting pass measured.
class Reader : public cmf_case {
 protected:
  void check(const reader_case& c) {
    SCOPED_TRACE(c.input);
    const std::string e = read(c.input);
    if (c.errors.empty()) {
      EXPECT_EQ(e, "");
      EXPECT_EQ(statements(), c.stored);
      expect_good_store();
      EXPECT_FALSE(vxcm::lines_allocated());  // freed after a good storing pass
    } else {
      EXPECT_EQ(e, bad_input);
      EXPECT_EQ(error_lines(), c.errors);
      // The counting pass reports nothing (but an unmatched quote) and
      // counts as the storing pass.
      if (c.input.find('"') == std::string::npos) {
        // statement_error prints only when storing, so the counting output holds no "%%". The
        // quote message is the exception, since it comes from the word finder, which runs alike in
        // both passes.
        EXPECT_EQ(counting_output.find("%%"), std::string::npos);
      }
      // The number rises once a first word has matched, even when a later word is wrong. "shok x ;
      // cpu = nope ; log = x.log ; log fo = x ;" counts 3 in both passes: only the unknown keyword
      // is left out.
      EXPECT_EQ(vxcm::st.ncm, counted_statements);
    }
  }
};

// What is stored is the matched spelling of the prototype, not the typed word, with one blank
// between words: "log f = z ;" becomes "log file = z ;". On "..." the reader does not move to the
// next prototype word, so "exogenous a b c ;" matches each value, and then the ";" too, against
// the same "...".
TEST_F(Reader, StatementsAreStoredInTheirNormalForm) {
  const reader_case cases[] = {
      {"Log FILE=run1.log; ! main log\n", {"log file = run1.log ;"}, {}},
      {"cpu = y ;", {"CPU = yes ;"}, {}},
      {"meth = gragg ;\n", {"method = GRAGG ;"}, {}},
      {"WriteHAV2 = i ;\nwritehav2 = n ;\n", {"WriteHAV2 = IfNeeded ;", "WriteHAV2 = Never ;"}, {}},
      {"set elements read style = z ;", {"set elements read style = ZEPLA ;"}, {}},
      {"complementarity redo_steps = yes ;", {"complementarity redo_steps = yes ;"}, {}},
      {"Harwell parameter = 0.1 ;", {"Harwell parameter = 0.1 ;"}, {}},
      {"log file = x.log ;\nlog only = y.log ;\nlog f = z ;",
       {"log file = x.log ;", "log only = y.log ;", "log file = z ;"},
       {}},
      {"range test updated values = b ;", {"range test updated values = BOTH ;"}, {}},
      {"initialize coefficients = 0 ;", {"initialize coefficients = 0 ;"}, {}},
      // Values as typed; "..." takes every word up to the ";".
      {"exogenous   a b\n  c ;", {"exogenous a b c ;"}, {}},
      {"xset s1 = a union b ;", {"xset s1 = a union b ;"}, {}},
      {"display file = ;", {"display file = ;"}, {}},
      // Quoted names keep their blanks, "=" and ";" and their quotes.
      {"file BASE = \"my data.har\" ;", {"file BASE = \"my data.har\" ;"}, {}},
      {"file x=\"a=b;c\";", {"file x = \"a=b;c\" ;"}, {}},
      {"file x = \"a\"b ;", {}, {"%% Unexpected input 'b'"}},
      // "!!" stands for one "!"; a single "!" starts a comment.
      {"file x = a!!b.har ; ! note", {"file x = a!b.har ;"}, {}},
      {"file x = y.har ! ;\n;", {"file x = y.har ;"}, {}},
      // Tabs are blanks, also inside a quoted name.
      {"cpu\t=\tyes\t;", {"CPU = yes ;"}, {}},
      {"file x = \"a\tb\" ;", {"file x = \"a b\" ;"}, {}},
      // Statements across lines and several on a line.
      {"cpu = yes\n;\n", {"CPU = yes ;"}, {}},
      {"cpu = yes ; nds = no ;", {"CPU = yes ;", "NDS = NO ;"}, {}},
      {"\n   \n! only a comment\n!\n", {}, {}},
      {"", {}, {}},
  };
  for (const reader_case& c : cases) {
    // The store vxcm::st is shared by all reads, so each row starts afresh.
    restart();
    check(c);
  }
}

// After an error the reader skips to the next ";" and then goes on, so one run lists several
// errors. An unknown keyword leaves at_start true, so "shok x" gives no second error at the end of
// the file. "cpu = maybe" had already begun a statement and is also listed as incomplete. In the
// last row the ";" that ends the skipping is the one after "cpu = yes", so that line is never
// checked as a statement.
TEST_F(Reader, EveryBadStatementIsListedAndTheRunStops) {
  const reader_case cases[] = {
      {"m = x ;", {}, {"%% Ambiguous keyword 'm'"}},
      {"mod = x ;", {}, {"%% Ambiguous keyword 'mod'"}},
      {"shok x ;\ncpu = nope ;\nlog = x.log ;\nlog fo = x ;\n",
       {},
       {"%% Unknown keyword 'shok'", "%% Unexpected input 'nope'", "%% Unexpected input '='",
        "%% Unexpected input 'fo'"}},
      {"complementarity redo_step = 1 ;", {}, {"%% Unexpected input 'redo_step'"}},
      // First words must be unique across the table; alternatives within a word too.
      {"init coefficients = 1 ;", {}, {"%% Unknown keyword 'init'"}},
      // A missing ";" at the end; none after an unknown keyword.
      {"cpu = yes\n\n! comment\n", {}, {"%% Last command not complete 'yes'"}},
      {"cpu = yes ;\nshok x", {}, {"%% Unknown keyword 'shok'"}},
      {"cpu = maybe", {}, {"%% Unexpected input 'maybe'", "%% Last command not complete 'maybe'"}},
      // An unmatched double quote loses the rest of its line.
      {"file x = \"abc ;\ncpu = yes ;", {}, {"%% No matching quote for quote in position 10."}},
  };
  for (const reader_case& c : cases) {
    restart();
    check(c);
  }
}

TEST_F(Reader, WithALogTheErrorsAreLookedForThere) {
  std::string path;
  const int32_t logunit = vxtest::temp_unit(path);
  vx::ftext e(70);
  vxslog(1, logunit, "b", e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(read("shok x ;\n"), bad_input);
  const std::string o = out();
  EXPECT_NE(o.find("  There is at least one error in your Command file.\n (To see the error(s), look at the LOG file"),
            std::string::npos)
      << o;
  EXPECT_NE(o.find(path), std::string::npos);
  EXPECT_NE(o.find(" (Search for %% in this LOG file.)\n"), std::string::npos) << o;
  // The error line itself has to be in the log file, while the captured output is checked for the
  // pointer to it and for the path.
  EXPECT_NE(vxtest::read_file(path).find("%% Unknown keyword 'shok'"), std::string::npos);
}

// The words "file", "x" and "=" are read before the quote fails, which leaves "=" as the last word
// found. No later ";" ends the statement, so the incomplete statement is listed as well and quotes
// that "=".
TEST_F(Reader, TheUnmatchedQuoteIsShownInBothPasses) {
  EXPECT_EQ(read("cpu = yes ;\nfile x = \"abc ;\n"), bad_input);
  EXPECT_NE(counting_output.find("No matching quote for quote in position 10."), std::string::npos);
  const std::string o = out();
  // The marker stands one place to the right of the quote.
  EXPECT_NE(o.find(" file x = \"abc ;\n           ?\n"), std::string::npos) << o;
  // The statement never ends.
  EXPECT_EQ(error_lines(),
            (strings{"%% No matching quote for quote in position 10.", "%% Last command not complete '='"}));
}

TEST_F(Reader, ProgressLinesAndTheEcho) {
  ASSERT_EQ(read("cpu = y ; ! reports\n\nnds=n;\n"), "");
  const std::string o = out();
  // The counting pass runs first, so cutting off the length of its output leaves the text of the
  // storing pass.
  const std::string storing = o.substr(counting_output.size());
  EXPECT_EQ(counting_output.find("Reading the Command file"), std::string::npos);
  // Lines are echoed as typed, before the comment is dropped and before an empty line is passed
  // over, so the blank line and "! reports" both appear.
  EXPECT_NE(storing.find("\n  --> Reading the Command file.\n  \n cpu = y ; ! reports\n  \n nds=n;\n  \n"
                         "  (Finished reading the command file.)\n"),
            std::string::npos)
      << storing;
}

TEST_F(Reader, ControlZMayOnlyEndTheLastLine) {
  // A Control-Z at the very end of a line is only remembered, and it becomes an error when a line
  // that is not blank follows. Here only blank lines come after it.
  EXPECT_EQ(read("cpu = yes ;\x1a\n\n   \n"), "");
  EXPECT_EQ(statements(), strings{"CPU = yes ;"});

  restart();
  // Reported with the Control-Z's own position and line, in the counting pass.
  EXPECT_EQ(read("cpu = yes ;\x1a\nnds = no ;\n"), "E-Control character in Command file");
  EXPECT_EQ(counted_statements, -1);
  const std::string o = out();
  EXPECT_NE(o.find("%% Found a Control-Z character in the Command file\n"
                   "    at character position 12 of line number 1.\n"
                   "    Please remove this character and try again."),
            std::string::npos)
      << o;
  EXPECT_NE(o.find("[Having such a character before the end of the file will"), std::string::npos);
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: CMRDF)"), std::string::npos);

  restart();
  // Here the Control-Z is not the last character of its line, so the reader stops at once without
  // waiting for a later line.
  EXPECT_EQ(read("cpu = yes ;\n\x1a x ;\n"), "E-Control character in Command file");
  EXPECT_NE(out().find("Control-Z character in the Command file\n    at character position 1 of line number 2."),
            std::string::npos);
}

TEST_F(Reader, OtherControlCharactersStopTheRun) {
  EXPECT_EQ(read("cpu = yes ;\nnds\x01 = no ;\n"), "E-Control character in Command file");
  const std::string o = out();
  EXPECT_NE(o.find("%% Found a Control Character in the Command file\n"
                   "    at character position 4 of line number 2."),
            std::string::npos)
      << o;
  EXPECT_NE(o.find("[The offending character has ICHAR value 1.]"), std::string::npos);
}

TEST_F(Reader, LineLengthBeforeTheComment) {
  // 500 characters before the comment pass, also with more after it.
  const std::string ok = "exogenous " + std::string(488, 'a') + " ;";
  ASSERT_EQ(ok.size(), 500u);
  EXPECT_EQ(read(ok + "! " + std::string(10, 'c') + "\n"), "");
  EXPECT_EQ(statements(), strings{ok});

  restart();
  EXPECT_EQ(read(ok + "x\n"), "E-Line too long");
  // This wording has "new" in it and the reader's own message does not, so the line was refused
  // before cmrdf tested its length.
  EXPECT_NE(out().find("%% This line of the new Command file is too long."), std::string::npos);
}

// A formatted file read by the reader itself (not through the memory
// lines): the length limit is tested in the storing pass only.
TEST_F(Reader, ReadsAnOpenUnitAndTestsTheLengthWhenStoring) {
  std::string path;
  const int32_t unit = vxtest::temp_unit(path);
  // 10 + 489 + 2 = 501, one over the limit.
  const std::string longline = "exogenous " + std::string(489, 'a') + " ;";
  ASSERT_EQ(vxfiles::write_line(unit, "cpu = yes ;"), 0);
  ASSERT_EQ(vxfiles::write_line(unit, longline), 0);
  vx::TextArr protos;
  zgscmd(protos);
  vx::ftext e(70);
  int32_t ok = -1;
  // Even the counting pass needs one element in cmst, because it hands back the number of
  // characters in cmst(1).
  vxcm::vxalcm("p", 1, 1, e);
  cmrdf(unit, nscmd, protos, 1, ok, e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(vxcm::st.ncm, 2);
  // "CPU = yes ;" takes 11 characters and the long statement 501. Statements are stored end to end
  // with nothing between them.
  EXPECT_EQ(vxcm::st.cmst(1), 11 + 501);
  vxcm::vxalcm("d", vxcm::st.ncm, vxcm::st.cmst(1), e);
  // The same open unit can be read again because each pass rewinds it first, and it is closed only
  // at the end of a complete storing pass.
  cmrdf(unit, nscmd, protos, 0, ok, e);
  EXPECT_EQ(trimmed(e), "E-Line too long");
  // The message quotes characters 501 - 40 = 461 to 501, counted from 1, which is substr(460)
  // counted from 0: 41 characters.
  EXPECT_NE(out().find("%% This line of the Command file is too long.\n"
                       "   At most 500 characters are allowed in each line.\n"
                       "  The line in question ends with\n"
                       "   '" +
                       longline.substr(460) + "'."),
            std::string::npos)
      << out();
}

TEST_F(Reader, VerbalLinesAreStoredWhole) {
  // Must equal the "npch" character that the reader fetches in setup, which it puts between the
  // pieces of a verbal text.
  const char brk = '\x01';
  // Whole-line storing starts on the line after "verbal description =", once three words have
  // matched. Leading blanks are kept, the blanks before a comment are dropped, and a line not
  // ending in ";" is followed by a break. The ";" of line two returns the reader to word mode for
  // "cpu".
  ASSERT_EQ(read("verbal description =\n  This is line one   ! comment\nand line two;\ncpu = yes ;\n"), "");
  EXPECT_EQ(statements(),
            (strings{std::string("verbal description =  This is line one") + brk + "and line two;", "CPU = yes ;"}));
  expect_good_store();

  // A long line is broken at a blank near 79 characters; a line without
  // blanks there gets a break between two characters.
  restart();
  std::string words;
  // Gives 129 characters without the last blank. Position 79 falls inside a word, so the break
  // moves back to the blank at 74, leaving pieces of 73 and 55.
  for (int i = 0; i < 20; ++i) words += "word" + std::to_string(i) + " ";
  // With the ";" this is 151 characters without a blank, so a break is inserted after 79 of them
  // and 72 remain.
  const std::string solid(150, 'x');
  ASSERT_EQ(read("verbal description =\n" + words + "\n" + solid + ";\n"), "");
  const std::string s = statements().at(0);
  const std::string text = s.substr(std::string("verbal description =").size());
  std::vector<std::string> pieces;
  std::size_t b = 0;
  for (std::size_t k; (k = text.find(brk, b)) != std::string::npos; b = k + 1) pieces.push_back(text.substr(b, k - b));
  pieces.push_back(text.substr(b));
  for (const std::string& p : pieces) EXPECT_LE(p.size(), 79u) << p;
  std::string joined;
  for (const std::string& p : pieces) joined += p;
  // Nothing lost: breaks replace blanks or stand between characters.
  std::string expected = trimmed(words) + solid + ";";
  std::string got = joined;
  // Blanks are taken out of both texts because a break may have replaced one, which would
  // otherwise look like a difference.
  std::erase(expected, ' ');
  std::erase(got, ' ');
  EXPECT_EQ(got, expected);
  // The other words contain no "x", so 150 shows that inserting the break overwrote none of the
  // solid line.
  EXPECT_EQ(std::count(s.begin(), s.end(), 'x'), 150);
  expect_good_store();
}

// Blank and comment lines leave the remembered last word alone, so the error quotes "here" from
// the last line with text.
TEST_F(Reader, AnIncompleteVerbalStatementQuotesItsLastWord) {
  EXPECT_EQ(read("verbal description =\nsome text\nmore text here\n\n! comment\n"), bad_input);
  EXPECT_EQ(error_lines(), strings{"%% Last command not complete 'here'"});
}

// Two prototypes matching the same first word would make it ambiguous, so this also fails when a
// new prototype clashes with an old one.
TEST_F(Reader, EveryPrototypeCanBeTyped) {
  // Each prototype typed with its first alternatives and a value for every
  // "*" and "..." is stored exactly so: no prototype hides another.
  vx::TextArr protos;
  zgscmd(protos);
  ASSERT_EQ(protos.size(), 106);
  std::string file;
  strings expected;
  for (int32_t k = 1; k <= nscmd; ++k) {
    const std::string p(vx::rtrim(protos(k)));
    ASSERT_EQ(p.substr(p.size() - 2), " ;") << k;
    std::string typed, stored;
    std::size_t b = 0;
    while (b < p.size()) {
      std::size_t e = p.find(' ', b);
      if (e == std::string::npos) e = p.size();
      std::string w = p.substr(b, e - b);
      if (w == "*" || w == "...") w = "v" + std::to_string(k);
      // Takes the first of the alternatives separated by "|".
      w = w.substr(0, w.find('|'));
      stored += (stored.empty() ? "" : " ") + w;
      std::string t = w;
      // Other words are typed in swapped case to show that matching ignores case while the
      // prototype's spelling is stored. Words beginning with "v" keep their case, which protects
      // the values, as these are stored as typed.
      if (t[0] != 'v')
        for (char& c : t) c = vx::swap_case(c);
      typed += t + " ";
      b = e + 1;
    }
    file += typed + "\n";
    expected.push_back(stored);
  }
  ASSERT_EQ(read(file), "") << out();
  EXPECT_EQ(statements(), expected);
  expect_good_store();
  EXPECT_EQ(expected.front(), "equations file = v1 ;");
  EXPECT_EQ(expected.back(), "WriteHAV2 = Never ;");
}

// "p" comes first and sets the limits for the counting pass; "d" then replaces that store with one
// of the measured size. "d" with no "p" before it is an error, as the end of the test shows.
TEST_F(Reader, TheStoreAllocator) {
  vx::ftext e(70);
  vxcm::vxalcm("p", 3, 10, e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(vxcm::st.mmcm, 3);
  EXPECT_EQ(vxcm::st.mmcmch, 10);
  vxcm::vxalcm("d", 5, 20, e);
  EXPECT_EQ(vxcm::st.cmst.size(), 5);
  EXPECT_EQ(vxcm::st.cmch.size(), 20);
  vxcm::vxalcm("x", 1, 1, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected ACTION");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

  restart();
  // Clears the message left by the earlier failure.
  e.fill();
  vxcm::vxalcm("d", 1, 1, e);
  EXPECT_EQ(trimmed(e), "E-Trying to deallocate something not allocated");
}

TEST_F(Reader, AStoreTooSmallIsAnInternalError) {
  write("run.cmf", "cpu = yes ;\nnds = no ;\n");
  vx::ftext e(70), cmf(512, "run.cmf"), newname(512);
  zgrwcmf(cmf, newname, e);
  vxcm::vxalcm("p", 1, 1, e);
  zgrcmf(1, e);
  // The two statements need 11 + 10 = 21 characters and the store gets 20, so only the closing ";"
  // of the second finds no room. The count is read from cmst(1) before the arrays are replaced.
  vxcm::vxalcm("d", vxcm::st.ncm, vxcm::st.cmst(1) - 1, e);
  zgrcmf(0, e);
  EXPECT_EQ(trimmed(e), "E-Parameter value problem");
  EXPECT_NE(out().find("(Parameter problem with 'MMCMCH'.)"), std::string::npos);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

}  // namespace
