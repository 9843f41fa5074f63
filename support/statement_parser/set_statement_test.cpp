// The extra SET statement: its forms over a small model with an element
// file, the sets and subsets it enters, and its messages.
#include "statement_parser/set_statement.h"

#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "model_tables/set_expressions.h"
#include "parser_fixture.h"
#include "run_frame/direct_records.h"

namespace {

using parsetest::strings;
using vxtest::trimmed;

// Runs zpsst on single SET statements over a small model and compares what it entered with what
// was expected. SetUp builds the model once per test. parse() runs one statement, checks the
// counts and condenses the tables into a result, and check() does this for a table of rows,
// calling reset_sets() before each. The tables are global state, so a test that parses twice
// without a reset builds on the first statement's outcome.
class SetStatement : public parsetest::parser_case {
 protected:
  // The base SetUp runs first, then build() fills the tables from the model, and only then are
  // single entries changed by hand. The model's sets get the numbers 1 to 11 in the order listed,
  // so the first set that a statement enters is number 12.
  void SetUp() override {
    parser_case::SetUp();
    parsetest::model m;
    // "base" can be read and "out" is a new file, so READ ELEMENTS from "out" is refused. numfl
    // below has to match the number of files here.
    m.files = {{"base", "old", 'h'}, {"out", "new", 'h'}};
    // The contents are chosen for the expected results. A and B share only a4, which gives a
    // one-element intersection and makes A + B fail. P1 and P2 give the product name x_y_z twice,
    // as x with y_z and as x_y with z.
    m.sets = {
        {"A", {"a1", "a2", "a3", "a4"}, 'n', 'f'},
        {"B", {"a4", "b1"}, 'n', 'f'},
        {"C", {"c1", "c2"}, 'n', 'f'},
        {"SB", {"a1", "a2"}, 'n', 'f'},
        {"SC", {"a3"}, 'n', 'f'},
        {"R", {}, 'n', 'r'},
        {"T", {"t0", "t1", "t2"}, 'i', 'f'},
        {"U", {}, 'n', 'u'},
        {"BU", {}, 'n', 'u'},
        {"P1", {"x", "x_y"}, 'n', 'f'},
        {"P2", {"z", "y_z"}, 'n', 'f'},
    };
    // BU is the only declared subset. The elements of SB and SC also lie in A, but nothing
    // declares that, and "A - SB" is refused for this reason.
    m.subsets = {{"BU", "A"}};
    // NT is the coefficient that serves as a size or as an intertemporal end. The others mostly
    // break one condition each, so that a refused row shows which check stopped it.
    m.coefs = {
        {"NT", {}, 'i'},                  // an integer parameter
        {"RT", {"T"}, 'r'},               // real, over T
        {"OW", {}, 'i', 'a', 1, 0},       // not in memory
        {"DF", {}, 'i', 'a', 0, 1},       // not a parameter
        {"RA", {"A"}, 'r'},               // real, over A
        {"IA", {"A"}, 'i'},               // integer, over A
        {"R2", {"A", "B"}, 'r'},          // two arguments
        {"PSC", {}, 'i', 'a', 0, 0, 'y'}  // postsim
    };
    m.room = 6;
    build(m);
    numfl = 2;
    kxinc5::state& k = kxinc5::st;
    // R has no names in the model, so its size is set by hand. The 5 comes back as the size of "s
    // = R" and as 4 * 5 = 20 for the product A x R.
    k.szub(set_no("R")) = 5;
    k.numig = 1;  // the statement's own entry, made by the check
    k.igtp(1).set("st");
    // The set-expression arrays are cleared and then set up again, with 1 as the starting room.
    // The three items of the first expression in StoredExpressions therefore make them grow, which
    // is how the growth rule becomes visible.
    zgbas1::reset();
    zgbas1::zgantermnsing(k.mmnst, e);
    zgbas1::zgasetexparray(1, e);
    zgbas1::zgasetsingletonarray(1, e);
    zgbas1::zgasetexpstack(0, e);
    ASSERT_EQ(err(), "");
    // Taken after the model is built, this is the last element record in use. The first new set's
    // names start at tpei0 + 1, and reset_sets() goes back to this mark.
    tpei0 = zgtpei::st.tpstel();
  }
  int32_t tpei0 = 0;  // the names of the model's sets

  // What one statement gave:
  //   entered  "szst status size" of the new set, or "-" (not entered)
  //   codes    "iscn iecn isin iein [istm] defkind sskind nssnew"
  //   names    the element records of the new set (fixed names only)
  //   subsets  the subsets added, "small<big"
  struct result {
    std::string entered, codes, names, subsets;
    strings lines;
    // The defaulted comparison covers the message lines too, so a row expecting {} also demands
    // that the statement gave no message.
    bool operator==(const result&) const = default;
    // GoogleTest finds this friend through the argument's type and uses it to print a result when
    // a comparison fails, with the messages below the four texts.
    friend void PrintTo(const result& r, std::ostream* o) {
      *o << "[" << r.entered << "] [" << r.codes << "] [" << r.names << "] [" << r.subsets << "]";
      for (const std::string& l : r.lines) *o << "\n" << l;
    }
  };

  // Element records are 12 characters wide, the same as the longest element name allowed. The
  // blanks that fill a shorter name are trimmed off before comparing.
  std::string record(int32_t n) {
    vx::ftext r(12);
    zpgtrc(units1::st.el2un, n, r, e);
    return trimmed(r);
  }
  // Joins COUNT records with single blanks. A count of 0 gives an empty text, which is what the
  // row for the empty list "()" expects.
  std::string records(int32_t first, int32_t count) {
    std::string s;
    for (int32_t j = 0; j < count; ++j) s += (j ? " " : "") + record(first + j);
    return s;
  }

  // Keeps the full results of the latest parse(), refused statements included, for fields that the
  // result texts leave out, such as condflag.
  set_results last{};

  // Whether the terminal shows the manual reference TOPIC.
  bool cites(const std::string& topic) const {
    // The closing bracket is part of the text looked for, so a topic such as vxk2.3.1 does not
    // match a longer one that begins the same way.
    for (const std::string& l : term_lines())
      if (l.find("[TopicID:" + topic + "]") != std::string::npos) return true;
    return false;
  }

  // Parses TEXT as the next statement; the counts of a failed statement
  // must be as they were, those of a good one must have grown by its set
  // (and its fixed names) and its subsets.
  result parse(const std::string& text, int32_t growth = 1) {
    // Set before each statement so that a value left by an earlier one does not carry over.
    zpsdec::st.vxok = 1;
    const vx::statement_context ctx = statement(text);
    kxinc5::state& k = kxinc5::st;
    // The counts are taken just before the call instead of assuming the model's own, so parse()
    // also works after earlier statements have entered sets.
    const int32_t numst = k.numst, numss = k.numss, numig = k.numig, tpei = zgtpei::st.tpstel();
    // A fresh record has nssnew 0, and forms that imply no subsets leave it so. Equality adds two
    // subsets to the model's one and shows 3. An expression reports the count even when it adds
    // none, hence the 1 in some rows.
    set_results r;
    zpsst(r, numfl, growth, ctx, e);
    // A refused statement must still leave this empty, because mistakes in the statement go to the
    // message lines. Tests that expect a service failure call zpsst directly for that reason.
    EXPECT_EQ(err(), "");
    last = r;
    result out;
    out.lines = inf_lines();
    const int32_t added = k.numss - numss;
    // Each implied subset needs its own "ss" entry in the statement list, in the same order. The
    // subset numss + 1 therefore belongs to the entry numig + 1, which the loop below checks.
    EXPECT_EQ(k.numig - numig, added);
    for (int32_t s = numss + 1; s <= k.numss; ++s) {
      EXPECT_TRUE(vx::same(k.igtp(numig + s - numss), "ss"));
      out.subsets += (s > numss + 1 ? " " : "") + trimmed(k.stnm(k.ssltsn(s))) + "<" + trimmed(k.stnm(k.ssbgsn(s)));
    }
    // For a refused statement only the messages and "-" are filled in. The expected rows therefore
    // leave codes, names and subsets empty.
    if (!r.newset) {
      EXPECT_EQ(k.numst, numst);
      EXPECT_EQ(added, 0);
      EXPECT_EQ(zgtpei::st.tpstel(), tpei);
      out.entered = "-";
      return out;
    }
    EXPECT_EQ(r.newset, numst + 1);
    EXPECT_EQ(k.numst, numst + 1);
    const int32_t n = r.newset;
    // The status and size come from the tables, while the size status comes from the results
    // record, so a row checks both places at once. "f f 3" is a fixed size, fixed names and three
    // elements.
    out.entered = std::string(1, r.szst) + " " + trimmed(k.stelst(n)) + " " + std::to_string(k.szub(n));
    out.codes = std::to_string(r.iscn) + " " + std::to_string(r.iecn) + " " + std::to_string(r.isin) + " " +
                std::to_string(r.iein) + " " + (trimmed(r.istm).empty() ? "" : trimmed(r.istm) + " ") +
                std::string(1, r.defkind) + " " + std::string(1, r.sskind) + " " + std::to_string(r.nssnew);
    // Only status "f" means that the names are on the element file now. They must start directly
    // behind the old end and move it by exactly the set's size. Other sets, intertemporal ones
    // included, leave names empty here.
    if (vx::same(k.stelst(n), "f")) {
      EXPECT_EQ(k.elad(n), tpei + 1);
      EXPECT_EQ(zgtpei::st.tpstel(), tpei + k.szub(n));
      out.names = records(k.elad(n), k.szub(n));
    }
    return out;
  }

  struct row {
    std::string text;
    result want;
  };
  // Each statement of ROWS over the model as it was built.
  void check(const std::vector<row>& rows) {
    // The reset makes the rows independent of each other: each new set is number 12 again and the
    // order of the rows does not matter. The trace adds the statement's text to a failure.
    for (const row& c : rows) {
      SCOPED_TRACE(c.text);
      reset_sets();
      EXPECT_EQ(parse(c.text), c.want);
    }
  }
  // The sets, subsets and statement list as the model has them.
  void reset_sets() {
    // These numbers repeat the model of SetUp: 11 sets, 1 subset and the statement's own entry.
    // They must be changed together with it. Only the counts go back; entries beyond them stay in
    // the tables and are written over, and the stored set expressions are not touched.
    kxinc5::state& k = kxinc5::st;
    k.numst = 11;
    k.numss = 1;
    k.numig = 1;
    zgtpei::st.tpstel() = tpei0;
    // The counters of syntax and semantic errors start from 0 again, so a test can check that one
    // bad statement counts exactly once.
    zpsdec::st.nsyer = zpsdec::st.nsmer = 0;
    zpsdec::st.currentpostsim = zpsdec::st.dfpostsim = 'n';
  }
};

// Set numbers of the model, and the code of a definition that counts from
// nothing.
const std::string n0 = "-1 -1 0 0 ";

// A range needs a common stem followed by digits only, and the first number must be less than the
// second. Names keep the case in which they were typed, except that "sum" comes back as SUM.
TEST_F(SetStatement, ListsAndRanges) {
  // Leading zeros fix the width. y08 - y12 has two digits at both ends and gives y08 to y12, and
  // c9 - c11 is accepted because neither number has a leading zero. c09 - c100 mixes two digits
  // with three, so the message offers both ways to write it.
  check({
      {"xset s (a, b, c) ;", {"f f 3", n0 + "  e 0", "a b c", "", {}}},
      {"xset s (c1 - c3, x) ;", {"f f 4", n0 + "  e 0", "c1 c2 c3 x", "", {}}},
      {"xset s (y08 - y12) ;", {"f f 5", n0 + "  e 0", "y08 y09 y10 y11 y12", "", {}}},
      {"xset s (c9 - c11) ;", {"f f 3", n0 + "  e 0", "c9 c10 c11", "", {}}},
      {"xset s (c09 - c100) ;",
       {"-",
        "",
        "",
        "",
        {" Digits before and after the common stem do not match.", "   Expected 'c9 - c100' or 'c009 - c100'"}}},
      {"xset s (c5 - c2) ;",
       {"-", "", "", "", {" After the common stem, expected first integer to be less than the second."}}},
      {"xset s (ab - ab) ;",
       {"-", "", "", "", {" Expected at least one digit after common stem in names before and after this."}}},
      {"xset s (x - y) ;", {"-", "", "", "", {" Element names before and after this have no common stem."}}},
      {"xset s (a1b - a9b) ;",
       {"-", "", "", "", {" Expected digits only after common stem in names before and after this."}}},
      // Duplicates are looked for in lists with a comma.
      {"xset s (a, A) ;",
       {"-",
        "",
        "",
        "",
        {" The same name (ignoring case) \"a\" has been used for", "  element numbers 1 and 2 in this set."}}},
      {"xset s (a) ;", {"f f 1", n0 + "  e 0", "a", "", {}}},
      {"xset s (a1 - a3) ;", {"f f 3", n0 + "  e 0", "a1 a2 a3", "", {}}},
      {"xset s () ;", {"f f 0", n0 + "  e 0", "", "", {}}},
      {"xset s (a, ) ;", {"-", "", "", "", {"Expecting a set element name."}}},
      {"xset s ) ;", {"-", "", "", "", {"Looking for information, 'MAXIMUM', 'SIZE' or '('."}}},
      {"xset s (OR, sum) ;", {"f f 2", n0 + "  e 0", "OR SUM", "", {}}},
  });
}

// Sound limits: no more than a million fixed elements, and digits that do
// not fit in 32 bits refused.
TEST_F(SetStatement, RangeLimits) {
  // Shared by list ranges and intertemporal ends, since one limit holds for both.
  const std::string too_many = " Too many elements: a set may have at most 1000000 fixed elements.";
  // The limit counts the whole list: c0 plus c1 - c1000000 is 1000001 names. The extreme offsets
  // need a count wider than 32 bits. From -2147483647 to 2147483647 there are 4294967295 elements,
  // which would wrap to -1. The reverse order gives -4294967293, which would wrap to 3, but it
  // must count as an empty set.
  check({
      {"xset s (c1 - c999999999) ;", {"-", "", "", "", {too_many}}},
      {"xset s (c0, c1 - c1000000) ;", {"-", "", "", "", {too_many}}},
      {"xset s (c1 - c99999999999999999999) ;",
       {"-", "", "", "", {" Set element names are restricted to 12 characters.", " This number is too large."}}},
      {"xset (intertemporal) p (p[0] - p[1000000]) ;", {"-", "", "", "", {too_many}}},
      {"xset (intertemporal) p (p[-2147483647] - p[2147483647]) ;", {"-", "", "", "", {too_many}}},
      {"xset (intertemporal) p (p[0] - p[99999999999]) ;", {"-", "", "", "", {" This number is too large."}}},
      {"xset (intertemporal) p (p[2147483647] - p[-2147483647]) ;",
       {"f i 0", "0 0 2147483647 -2147483647 p   e 0", "", "", {}}},
  });
  reset_sets();
  // Exactly one million is still accepted. parse() reads back the whole million records for its
  // names text, and the line after it checks that the last one is in its proper place.
  EXPECT_EQ(parse("xset s (c1 - c1000000) ;").entered, "f f 1000000");
  EXPECT_EQ(record(tpei0 + 1000000), "c1000000");
}

TEST_F(SetStatement, NamesLabelsAndSizes) {
  const std::string digit_first = "1a";
  // SIZE with a number gives size status f, SIZE with a coefficient gives c, and READ ELEMENTS
  // without a fixed size gives e. MAXIMUM SIZE only supplies the number: "maximum size 5 read
  // elements" stays e with 5, while "size 5 read elements" is f. The message about a second text
  // says that it is ignored, yet the statement is not entered.
  check({
      {"xset s (1a, b) ;", {"-", "", "", "", {" Set element names must begin with a letter."}}},
      {"xset a (x) ;", {"-", "", "", "", {" This has already been used as a set."}}},
      {"xset or (x) ;", {"-", "", "", "", {" OR is reserved as an operator. It cannot be used as a SET name."}}},
      {"xset (other) s (x) ;",
       {"-", "", "", "", {" Unexpected SET qualifier. Expected 'INTERTEMPORAL' or 'NON_INTERTEMPORAL'."}}},
      {"xset s ;", {"-", "", "", "", {"Looking for information, 'MAXIMUM', 'SIZE' or '('."}}},
      {"xset s #one# ;", {"-", "", "", "", {"Expecting 'MAXIMUM', 'SIZE' or '('."}}},
      {"xset s #one# #two# (x) ;",
       {"-", "", "", "", {" More than one text of information given.", "  All but the first are ignored."}}},
      {"xset s size 0 ;", {"-", "", "", "", {" At present, size zero is not allowed."}}},
      {"xset s size 1234567890 ;", {"-", "", "", "", {" Set sizes are restricted to 9 characters."}}},
      {"xset s size 2.5 ;", {"-", "", "", "", {" Set sizes cannot contain a decimal point."}}},
      {"xset s size 7 ;", {"f u 7", n0 + "  e 0", "", "", {}}},
      {"xset s maximum size 7 ;", {"-", "", "", "", {"Expecting 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."}}},
      {"xset s size NT ;", {"c u 0", n0 + "  e 0", "", "", {}}},
      {"xset s maximum size 7 size NT ;", {"c u 7", n0 + "  e 0", "", "", {}}},
      {"xset s size XX ;", {"-", "", "", "", {" Unknown coefficient."}}},
      {"xset s size RT ;", {"-", "", "", "", {" This is not an integer coefficient."}}},
      {"xset s size IA ;", {"-", "", "", "", {" Set size coefficients must have no arguments."}}},
      {"xset s size DF ;", {"-", "", "", "", {" Set size coefficients must be parameters."}}},
      {"xset s size OW ;",
       {"-",
        "",
        "",
        "",
        {" Coefficient 'OW' cannot be used in the definition of", "  an \"extra\" set since it is not in memory."}}},
      {"xset s read elements from file base header \"ELS\" ;", {"e r 0", n0 + "  e 0", "", "", {}}},
      {"xset s size 5 read elements from file base header \"ELS\" ;", {"f r 5", n0 + "  e 0", "", "", {}}},
      {"xset s maximum size 5 read elements from file base header \"ELS\" ;", {"e r 5", n0 + "  e 0", "", "", {}}},
      {"xset s read elements from file out header \"ELS\" ;", {"-", "", "", "", {" Wrong file type to read from."}}},
  });
  reset_sets();
  EXPECT_EQ(parse("xset or (x) ;").entered, "-");
  EXPECT_TRUE(cites("vxk2.4.2.1"));
  reset_sets();
  // With this switch on, DF is accepted as a size although it is not a parameter; in the rows
  // above the same statement is refused. It must be set after reset_sets(), which puts it back to
  // 'n'.
  zpsdec::st.dfpostsim = 'y';
  const vx::statement_context ctx = statement("xset s size DF ;");
  set_results r;
  zpsst(r, numfl, 1, ctx, e);
  EXPECT_EQ(r.newset, 12);
  EXPECT_EQ(r.szcn, coef_no("DF"));
  EXPECT_EQ(inf_lines(), strings{});
}

TEST_F(SetStatement, Intertemporal) {
  // The common beginning of the rows. The qualifier is what makes "p[0]" an intertemporal element,
  // with p as its stem.
  const std::string it = "xset (intertemporal) p ";
  // The same four lines are given for SIZE with a number and for SIZE with a coefficient, because
  // neither tells which elements the set has.
  const strings rule = {
      " Intertemporal sets must have fixed elements or intertemporal elements.",
      "  Fixed elements should be specified as in case (1) of the reference",
      "  given here. Intertemporal elements should be specified as in case (5)",
      "  of the reference given here.",
  };
  // An end that counts from NT carries this coefficient number in iscn or iecn, and an end that is
  // a plain integer carries 0 there. The offset stands apart from it in isin or iein.
  const std::string nt = std::to_string(coef_no("NT"));
  // The number of elements is known when both ends count from the same base. 0 to 10 gives 11, and
  // NT - 2 to NT gives 0 - (-2) + 1 = 3 without NT's value. 5 to 2 gives -2, which counts as 0.
  // With different bases the size status is i and MAXIMUM SIZE is allowed, but SIZE is not. With a
  // known number, a stated size must agree with it exactly.
  check({
      {it + "(p[0] - p[10]) ;", {"f i 11", "0 0 0 10 p   e 0", "", "", {}}},
      {it + "(p[0] - p[NT]) ;", {"i i 0", "0 " + nt + " 0 0 p   e 0", "", "", {}}},
      {it + "(p[NT - 2] - p[NT]) ;", {"f i 3", nt + " " + nt + " -2 0 p   e 0", "", "", {}}},
      {it + "(p[-3]) ;", {"f i 1", "0 0 -3 -3 p   e 0", "", "", {}}},
      {it + "(p[5] - p[2]) ;", {"f i 0", "0 0 5 2 p   e 0", "", "", {}}},
      {it + "size 5 (p[0] - p[10]) ;",
       {"-", "", "", "", {" Number of elements 11 does not agree with set size 5 specified."}}},
      {it + "size 5 (p[0] - p[NT]) ;",
       {"-",
        "",
        "",
        "",
        {" Set size fixed but not a fixed number of elements.", "  [ Use 'MAXIMUM SIZE', not 'SIZE'. ]"}}},
      {it + "maximum size 11 (p[0] - p[10]) ;", {"f i 11", "0 0 0 10 p   e 0", "", "", {}}},
      {it + "maximum size 20 (p[0] - p[NT]) ;", {"i i 20", "0 " + nt + " 0 0 p   e 0", "", "", {}}},
      {it + "maximum size 20 (p[0] - p[10]) ;",
       {"-",
        "",
        "",
        "",
        {" The fixed number 11 of elements does not agree with the",
         "  MAXIMUM SIZE 20 specified. [ Use just 'SIZE', not 'MAXIMUM SIZE'. ]"}}},
      {it + "size 5 ;", {"-", "", "", "", rule}},
      {it + "size NT ;", {"-", "", "", "", rule}},
      {it + "(p[0] - periods[3]) ;",
       {"-",
        "",
        "",
        "",
        {" Intertemporal element stem names are restricted to 6 characters.",
         " Intertemporal elements stems are different."}}},
      {it + "(p[0] - q[3]) ;", {"-", "", "", "", {" Intertemporal elements stems are different."}}},
      {it + "(p[0] - P[3]) ;", {"f i 4", "0 0 0 3 p   e 0", "", "", {}}},
      {it + "(p[0] - p[XX]) ;", {"-", "", "", "", {" Unknown coefficient."}}},
      {it + "(p[0] - p[RT]) ;", {"-", "", "", "", {" This is not an integer coefficient."}}},
      {it + "(p[0] - p[OW]) ;",
       {"-",
        "",
        "",
        "",
        {" Coefficient 'OW' cannot be used in the definition of", "  an \"extra\" set since it is not in memory."}}},
      {it + "(p[0] - p[PSC]) ;",
       {"-",
        "",
        "",
        "",
        {" This coefficient \"PSC\" is a Postsim one, so is", "  only allowed in Postsim statements."}}},
      {it + "(p[0] - p[--1]) ;", {"-", "", "", "", {"Expecting integer as part of intertemporal element."}}},
      {it + "(p[0] - p[NT 1]) ;", {"-", "", "", "", {"Expecting '+', '-' or ']' as part of intertemporal element."}}},
      {it + "(p[0] ; ", {"-", "", "", "", {"Expecting '-' or ')' as part of intertemporal element specification."}}},
  });
  // READ ELEMENTS, refused with its reference.
  reset_sets();
  // Only the first message line is compared here, so the test first makes sure that there is one
  // before reading lines[0].
  const result read = parse(it + "read elements from file base header \"ELS\" ;");
  EXPECT_EQ(read.entered, "-");
  ASSERT_FALSE(read.lines.empty());
  EXPECT_EQ(read.lines[0], " \"READ ELEMENTS\" is not allowed for intertemporal sets.");
  EXPECT_TRUE(cites("vxk2.3.1"));
  // The rule for intertemporal sets cites the same section.
  reset_sets();
  EXPECT_EQ(parse(it + "size 5 ;").entered, "-");
  EXPECT_TRUE(cites("vxk2.3.1"));
  // Places are reserved for the names made at run time, unless the run has
  // a preliminary pass.
  reset_sets();
  // Set after the reset, which does not touch this flag. The set has status i, so parse() does not
  // look at its element address; the address 0 and the unmoved end of the element file are checked
  // separately below.
  zgprei::st.prelimsets() = 1;
  EXPECT_EQ(parse(it + "(p[0] - p[10]) ;").entered, "f i 11");
  EXPECT_EQ(kxinc5::st.elad(12), 0);
  EXPECT_EQ(zgtpei::st.tpstel(), tpei0);
}

TEST_F(SetStatement, EqualityProductAndRanked) {
  // The operands appear in the results as set numbers, so these are looked up instead of written
  // into the rows.
  const std::string a = std::to_string(set_no("A")), r = std::to_string(set_no("R")), t = std::to_string(set_no("T")),
                    c = std::to_string(set_no("C"));
  const std::string ra = std::to_string(coef_no("RA"));
  // The codes are -130 for equality, -140 for a product and -210 for a ranked set. Equality and
  // ranking imply subsets both ways, so nssnew is 1 + 2 = 3. In a product the first set runs
  // fastest: a1_c1, a2_c1 and so on. P1 x P2 thus makes x_z, then x_y_z from x_y and z, and fails
  // at its third name, x with y_z, as the message says.
  check({
      {"xset s = A ;", {"? f 4", "-130 -130 " + a + " " + a + " = e 3", "a1 a2 a3 a4", "A<s s<A", {}}},
      {"xset s = r ;", {"? = 5", "-130 -130 " + r + " " + r + " = e 3", "", "R<s s<R", {}}},
      {"xset (non_intertemporal) s = T ;", {"? f 3", "-130 -130 " + t + " " + t + " = e 0", "t0 t1 t2", "", {}}},
      {"xset (intertemporal) s = T ;",
       {"-",
        "",
        "",
        "",
        {" Set statments of the form \"SET (INTERTEMPORAL) set1 = set2 ;\"",
         "   where set2 is an intertemporal set are not allowed."}}},
      {"xset s = T ;",
       {"-",
        "",
        "",
        "",
        {" Intertemporal sets are only allowed in SET statements",
         "  of the form \"set1 = set2 ;\" when an explicit qualifier",
         "   \"(INTERTEMPORAL)\" or \"(NON_INTETEMPORAL)\" is included."}}},
      {"xset s = U ;",
       {"-",
        "",
        "",
        "",
        {" Sets in set equality statements must have element names.", "   But this set 'U' has unknown elements."}}},
      {"xset s = Q ;", {"-", "", "", "", {" Unknown set."}}},
      {"xset s = (all, c, C) ;",
       {"-",
        "",
        "",
        "",
        {" At present, sets defined by a condition are not",
         "  allowed in \"extra\" statements (that is, those on a Command file)."}}},
      // Products.
      {"xset s = A x C ;",
       {"p f 8", "-140 -140 " + a + " " + c + " p e 0", "a1_c1 a2_c1 a3_c1 a4_c1 a1_c2 a2_c2 a3_c2 a4_c2", "", {}}},
      {"xset s = A x R ;", {"p p 20", "-140 -140 " + a + " " + r + " p e 0", "", "", {}}},
      {"xset s = A X U ;", {"p u 0", "-140 -140 " + a + " " + std::to_string(set_no("U")) + " p e 0", "", "", {}}},
      {"xset s = P1 x P2 ;",
       {"-",
        "",
        "",
        "",
        {" Unable to allocate names for elements of Set product.",
         " [Problem occurs with element \"x\" (number 1) of first",
         "   set, and element \"y_z\" (number 2) of second set.]"}}},
      {"xset s = T x A ;",
       {"-",
        "",
        "",
        "",
        {" Intertemporal sets are not allowed in SET", "   union/interesct/prod/complement/ranked statements."}}},
      {"xset (intertemporal) s = A x C ;",
       {"-",
        "",
        "",
        "",
        {" The set qualifier \"(INTERTEMPORAL)\" is not allowed in SET",
         "   union/interesct/prod/complement/ranked statements."}}},
      {"xset s = A y C ;",
       {"-", "", "", "", {"Expecting \"x\", \"ranked\" or \";\"  in set product/ranked/equality."}}},
      // Ranked sets.
      {"xset s = A ranked down by RA ;", {"? R 4", "-210 -210 " + a + " " + ra + " d r e 3", "", "A<s s<A", {}}},
      {"xset s = A RANKED UP BY RA ;", {"? R 4", "-210 -210 " + a + " " + ra + " u r e 3", "", "A<s s<A", {}}},
      {"xset s = A ranked up by IA ;",
       {"-", "", "", "", {" This Coefficient \"IA\" is not a REAL Coefficient so is not allowed here."}}},
      {"xset s = A ranked up by R2 ;",
       {"-",
        "",
        "",
        "",
        {" Only Coefficients with one argument are allowed here, but", "  this Coefficient has 2 arguments."}}},
      {"xset s = A ranked up by RT ;",
       {"-", "", "", "", {" The argument of this Coefficient does not range over the set \"A\"."}}},
      {"xset s = A ranked up by QQ ;", {"-", "", "", "", {" Unknown coefficient or variable."}}},
      {"xset s = U ranked up by RA ;",
       {"-",
        "",
        "",
        "",
        {" Sets in set union/intersect/prod/complement/ranked", "    statements must have element names.",
         "   But the earlier set \"U\" has unknown elements.",
         " The argument of this Coefficient does not range over the set \"U\"."}}},
      {"xset s = A ranked sideways by RA ;",
       {"-", "", "", "", {"Expecting \"UP\" or \"DOWN\" as part of Set Ranked statement."}}},
      {"xset s = A ranked up with RA ;", {"-", "", "", "", {" Expecting 'BY'."}}},
      // The subsets of a ranked set are added only once the statement has
      // ended well.
      {"xset s = A ranked down by RA more ;", {"-", "", "", "", {"Expecting \";\" to end a SET statement."}}},
  });
}

TEST_F(SetStatement, Expressions) {
  // Only the complement A - BU names its operands in the results. The other expressions show 0 0
  // there, because their operands are in the stored expression.
  const std::string a = std::to_string(set_no("A")), bu = std::to_string(set_no("BU"));
  // "-" before a plain set name demands a declared subset, while the backslash does not. In
  // brackets, "A - (SB)" is accepted without the declaration.
  const strings not_subset = {" Set 'SB' is not a subset of set 'A'."};
  // Operators work from left to right with equal rank. A union C intersect B is (A union C)
  // intersect B, which is a4 alone; if INTERSECT came first, the set would have four elements. The
  // implied subsets follow the same order, so only relations that still hold at the end are
  // entered: here s is in B, but A and C are not in s.
  check({
      {"xset s = (A union B) ;", {"f f 5", "-150 -150 0 0 e e 3", "a1 a2 a3 a4 b1", "A<s B<s", {}}},
      {"xset s = A intersect B ;", {"f f 1", "-150 -150 0 0 e e 3", "a4", "s<A s<B", {}}},
      {"xset s = A + C ;", {"f f 6", "-150 -150 0 0 e e 3", "a1 a2 a3 a4 c1 c2", "A<s C<s", {}}},
      {"xset s = A \\ SB union C ;", {"f f 4", "-150 -150 0 0 e e 2", "a3 a4 c1 c2", "C<s", {}}},
      {"xset s = A intersect B union C ;", {"f f 3", "-150 -150 0 0 e e 2", "a4 c1 c2", "C<s", {}}},
      {"xset s = A union C intersect B ;", {"f f 1", "-150 -150 0 0 e e 2", "a4", "s<B", {}}},
      {"xset s = A \\ (SB union SC) ;", {"f f 1", "-150 -150 0 0 e e 1", "a4", "", {}}},
      {"xset s = A \\ SB ;", {"f f 2", "-150 -150 0 0 e e 2", "a3 a4", "s<A", {}}},
      {"xset s = A - SB ;", {"-", "", "", "", not_subset}},
      {"xset s = A - (SB) ;", {"f f 2", "-150 -150 0 0 e e 1", "a3 a4", "", {}}},
      {"xset s = A - BU ;", {"e u 0", "-100 -100 " + a + " " + bu + " e C 2", "", "s<A", {}}},
      {"xset s = A union R ;", {"e E 0", "-150 -150 0 0 e e 3", "", "A<s R<s", {}}},
      {"xset s = A union U ;",
       {"-",
        "",
        "",
        "",
        {" Sets in set expression statements must have element names.", "   But this set 'U' has unknown elements."}}},
      {"xset s = U union A ;",
       {"-",
        "",
        "",
        "",
        {" Sets in set expression statements must have element names.", "   But this set 'U' has unknown elements."}}},
      {"xset s = A union BU ;",
       {"-",
        "",
        "",
        "",
        {" Sets in set expression statements must have element names.", "   But this set 'BU' has unknown elements."}}},
      {"xset s = A union T ;",
       {"-",
        "",
        "",
        "",
        {" Intertemporal sets are not allowed in SET statements", "  of the form \"set1 = set2 <etc> ;\"."}}},
      {"xset s = A + B ;",
       {"-",
        "",
        "",
        "",
        {" Problem forming disjoint union of sets \"A\" and \"B\"", "  since element \"a4\" is in both sets.",
         " Maybe use operator \"UNION\" here instead of \"+\"?"}}},
      {"xset s = \"a1\" union \"b1\" ;", {"f f 2", "-150 -150 0 0 e e 1", "a1 b1", "", {}}},
      {"xset s = \"a1\" ;", {"-", "", "", "", {"Expecting set operator or ) as part of set expression."}}},
      {"xset s = (\"a1\") ;", {"f f 1", "-150 -150 0 0 e e 1", "a1", "", {}}},
      {"xset s = A union B) union C ;", {"-", "", "", "", {" Is no earlier matching \"(\""}}},
      {"xset s = (A union B ;", {"-", "", "", "", {" Bracket mismatch problem in set expression."}}},
      {"xset s = (A union ;", {"-", "", "", "", {"Expecting set name or element or ( as part of set expression."}}},
      {"xset s = A union B union ((C)) ;", {"f f 7", "-150 -150 0 0 e e 4", "a1 a2 a3 a4 b1 c1 c2", "A<s B<s C<s", {}}},
  });
  // With the subset declared, directly or through a chain.
  kxinc5::state& k = kxinc5::st;
  // The first round declares SB in A, the second SB in C and C in A. The chain counts although c1
  // and c2 are not elements of A, so the check follows the declarations and not the names.
  for (const std::string& mid : {std::string("A"), std::string("C")}) {
    SCOPED_TRACE(mid);
    reset_sets();
    // The count must come after reset_sets(), which puts it back to 1. In the first round entry 3
    // is written but not counted, so it has no effect, and the new subset takes its place.
    k.numss = mid == "A" ? 2 : 3;
    k.ssltsn(2) = set_no("SB");
    k.ssbgsn(2) = set_no(mid);
    k.ssltsn(3) = set_no("C");
    k.ssbgsn(3) = set_no("A");
    k.sspostsim(2).set("n");
    k.sspostsim(3).set("n");
    const result r = parse("xset s = A - SB ;");
    EXPECT_EQ(r.entered, "f f 2");
    EXPECT_EQ(r.subsets, "s<A");
  }
}

// The stored form of an expression, and the arrays' growth.
TEST_F(SetStatement, StoredExpressions) {
  reset_sets();
  zgbas1::state& z = zgbas1::st;
  // The second statement below uses this set by name, so nothing is reset between them. ASSERT
  // stops the test here if the set is not entered, since the array checks would then mean nothing.
  ASSERT_EQ(parse("xset s = \"a1\" union \"b1\" ;").entered, "f f 2");
  EXPECT_EQ(z.ntermssetexp(12), 3);
  EXPECT_EQ(z.numsetsingleton(12), 2);
  // Three items are stored, and with growth on the arrays get twice the room needed, 2 * 3 = 6.
  EXPECT_EQ(z.dimsetexparray, 6);
  // A quoted name is stored as -20 minus its position among the quoted names, so "a1" is -21 and
  // "b1" is -22. The operator UNION between them is -3.
  EXPECT_EQ((std::vector<int32_t>{z.setexparray(1), z.setexparray(2), z.setexparray(3)}),
            (std::vector<int32_t>{-21, -3, -22}));
  EXPECT_EQ(trimmed(z.setsingletonarray(1)), "a1");
  EXPECT_EQ(trimmed(z.setsingletonarray(2)), "b1");
  // The next expression behind it, without growth to spare: exactly the
  // room needed.  The driver gives the new set its postsim flag.
  kxinc5::st.stpostsim(12).set("n");
  // "(A union s)" has five items, and they go behind the three already stored, at 4 to 8. The
  // bracket is at 4, UNION at 6 and s, set number 12, at 7. The room of 6 is too small, and
  // without growth it becomes exactly 3 + 5 = 8.
  ASSERT_EQ(parse("xset s2 = (A union s) ;", 0).entered, "f f 5");
  EXPECT_EQ(z.ntermssetexp(13), 5);
  EXPECT_EQ(z.dimsetexparray, 8);
  EXPECT_EQ(z.setexparray(4), -1);
  EXPECT_EQ(z.setexparray(6), -3);
  EXPECT_EQ(z.setexparray(7), 12);
  EXPECT_EQ(records(kxinc5::st.elad(13), 5), "a1 a2 a3 a4 b1");
}

// More items than an expression may have: an error of the statement, once,
// and the check goes on.
TEST_F(SetStatement, LongExpressions) {
  std::string text = "xset s = A";
  // Each round adds an operator and a name, so the text has 1 + 2 * 249 = 499 items, just within
  // the limit of 500. Line breaks after every 20 rounds keep the lines short. Taking SB away again
  // and again changes nothing after the first time, so a3 and a4 remain.
  for (int32_t i = 0; i < 249; ++i) text += (i % 20 == 0 ? "\n" : "") + std::string(" \\ SB");
  reset_sets();
  EXPECT_EQ(parse(text + " ;").entered, "f f 2");
  reset_sets();
  // "union C" brings the expression to 501 items. The reset before it also clears the error
  // counter, so the count of 1 at the end shows that the excess is reported once.
  const result r = parse(text + " union C ;");
  EXPECT_EQ(r.entered, "-");
  EXPECT_EQ(r.lines, (strings{" This set expression is too long: at most 500 names, brackets",
                              "  and operators are allowed in one expression."}));
  EXPECT_EQ(zpsdec::st.nsmer, 1);
}

// A failed statement leaves the counts as they were, and the next one
// writes over its element records.
TEST_F(SetStatement, FailedStatementsAreWrittenOver) {
  reset_sets();
  // The names go to the element file while the list is being read, before the word "extra" spoils
  // the statement. Only the end mark stays where it was, so records behind it hold no names of a
  // set.
  EXPECT_EQ(parse("xset s (p, q, r) extra ;").entered, "-");
  EXPECT_EQ(records(tpei0 + 1, 3), "p q r");
  // There is deliberately no reset before this statement: it must start at the same record by
  // itself. x and y replace p and q, while r stays in the third record, behind the new end at
  // tpei0 + 2.
  EXPECT_EQ(parse("xset s (x, y) ;").names, "x y");
  EXPECT_EQ(records(tpei0 + 1, 3), "x y r");
  EXPECT_EQ(zgtpei::st.tpstel(), tpei0 + 2);
}

// The statement's end, error tokens and the results a driver reads.
TEST_F(SetStatement, EndsAndErrorTokens) {
  reset_sets();
  vx::statement_context ctx = statement("xset s (a, b) ;");
  // Position 12 is the b, so the text ends before the closing bracket and the semicolon. The
  // parser must then report an incomplete statement through eofflag as well as by its message.
  ctx.lastpos = 12;
  set_results r;
  // Values that the parser would not produce itself. Finding them unchanged afterwards shows that
  // a failed statement leaves these two passed-in fields alone.
  r.nssnew = 7;
  r.sskind = 'x';
  zpsst(r, numfl, 1, ctx, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(r.eofflag, 1);
  EXPECT_EQ(r.newset, 0);
  EXPECT_EQ(r.nssnew, 7);
  EXPECT_EQ(r.sskind, 'x');
  EXPECT_EQ(inf_lines(), strings{"Expecting ',' or '-' or ')' as part of list of fixed set elements."});

  reset_sets();
  // The bad character gives its own two lines, and the parser then adds that it wanted a name.
  // Together they count as one syntax error.
  const result bad = parse("xset s (a, ?) ;");
  EXPECT_EQ(bad.lines,
            (strings{" Unexpected character '?'.", "   [ICHAR value is 63.]", "Expecting a set element name."}));
  EXPECT_EQ(zpsdec::st.nsyer, 1);

  reset_sets();
  EXPECT_EQ(parse("xset s = (all, c, C) ;").entered, "-");
  // condflag is set although the statement is refused, so a driver can tell this case from other
  // errors. It is not part of the result texts and is therefore read from last.
  EXPECT_EQ(last.condflag, 1);
}

// The tables must have room for the new set's expression counts.
TEST_F(SetStatement, NoRoomForTheExpressionCounts) {
  reset_sets();
  // With the count at the array's dimension, the new set's number would be one beyond its end. The
  // statement itself is good, so the failure comes back in ERRMES and not as a message about the
  // statement.
  kxinc5::st.numst = zgbas1::st.dimntermssetexp;
  const vx::statement_context ctx = statement("xset s (a) ;");
  set_results r;
  zpsst(r, numfl, 1, ctx, e);
  EXPECT_EQ(err(), "E-DimNTermsSetExp is too small");
}

TEST_F(SetStatement, NoRoomForImpliedSubsets) {
  reset_sets();
  // This leaves one free place in the statement list, while "s = A" implies two subsets, A in s
  // and s in A, and needs an entry for each.
  kxinc5::st.numig = kxinc5::st.mmnig - 1;
  const vx::statement_context ctx = statement("xset s = A ;");
  set_results r;
  zpsst(r, numfl, 1, ctx, e);
  EXPECT_EQ(err(), "E-Parameter value problem");
}

}  // namespace
