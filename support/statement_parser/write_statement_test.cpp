// The extra WRITE and DISPLAY statements with their quantifiers, argument
// lists and element arguments, over a small model: the token records
// decoded, the results, and the messages in order.
#include "statement_parser/write_statement.h"

#include <array>
#include <string>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "parser_fixture.h"
#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "statement_records/token_records.h"

namespace {

using parsetest::strings;
using vxtest::trimmed;

// Sets.
enum : int32_t { scom = 1, ssub, sb, sx, sy, su, sti, syr, sys, sps, stj };

// Fixture that builds one small model per test and then parses statements against it. SetUp notes
// the table counts in base, parse puts them back before each statement, and result packs what the
// statement gave into tokens, facts and message lines that one EXPECT_EQ can compare. Numbers in
// the expected texts are positions in the model lists, so inserting a file, set or coefficient
// anywhere but at the end of its list shifts the expectations.
class WriteStatement : public parsetest::parser_case {
 protected:
  void SetUp() override {
    parser_case::SetUp();
    parsetest::model m;
    // A file's position is its logical file number in the results: out is 1, out2 is 2, txt is 3,
    // gms is 4 and out3 is 6, hence "file 6" and "ln 1" in the cases. The last letter is the kind
    // of file the statement rules depend on; a HEADER or ALLSETS write is expected to succeed only
    // on an 'h' file.
    m.files = {{"out", "new", 'h'}, {"out2", "new", 'h'}, {"txt", "new", 't'},
               {"gms", "new", 'g'}, {"base", "old", 'h'}, {"out3", "new", 'h'}};
    // The order must follow the enum above, because the tests compare set numbers: COM is scom = 1
    // and U is su = 6, so WRITE (SET) U reports object -6. X and Y are run-time sets without
    // elements here, U has no elements specified, and TI, YR, YS and TJ are intertemporal. PS is a
    // post-simulation set holding the single element food.
    m.sets = {{"COM", {"agr", "mnf", "ser"}, 'n', 'f'},
              {"SUB", {"agr"}, 'n', 'f'},
              {"B", {"x", "y"}, 'n', 'f'},
              {"X", {}, 'n', 'r'},
              {"Y", {}, 'n', 'r'},
              {"U", {}, 'n', 'u'},
              {"TI", {"t1", "t2", "t3"}, 'i', 'f'},
              {"YR", {}, 'i', 'i'},
              {"YS", {}, 'i', 'i'},
              {"PS", {"food"}, 'n', 'f', 'y'},
              {"TJ", {"t1", "t2"}, 'i', 'f'}};
    // The only subset known at the start. It lets an index over SUB be used where c1 expects COM,
    // with coverage "s" instead of "a". TJ is deliberately absent from this list: its elements t1
    // and t2 also occur in TI, yet an index over TJ is refused for ct.
    m.subsets = {{"SUB", "COM"}};
    // Coefficients are numbered from 1 in this order, so c1 is 2, cx is 6, c4 is 13 and c7 is 14
    // in the "rv" and "ar" tokens. The letter after the type tells how far values are assigned: cs
    // has some, which gives a warning, and cn has none, which is an error. The final 'y' makes cp
    // a post-simulation coefficient.
    m.coefs = {{"c2", {"COM", "B"}},
               {"c1", {"COM"}},
               {"ci3", {"COM", "COM", "COM"}, 'i'},
               {"cs", {}, 'r', 's'},
               {"cn", {}, 'r', 'n'},
               {"cx", {"X"}},
               {"cy", {"Y"}},
               {"ct", {"TI"}},
               {"cu", {"U"}},
               {"c8", strings(8, "COM")},
               {"cp", {}, 'r', 'a', 0, 0, 'y'},
               {"cr", {"YR"}},
               {"c4", {"COM", "COM", "B", "B"}},
               {"c7", strings(7, "COM")}};
    // Two writes already exist, so the first WRITE a case completes is number 3, seen as "n 3".
    // They also set up the conflicts: header "wh" clashes with WH on out2 whatever the case of its
    // letters, ALLSETS is refused on out2 because of that write, and every later write to out3 is
    // refused because xXaS stands there.
    m.writes = {{"out2", "WH"}, {"out3", "xXaS"}};
    m.room = 8;
    build(m);
    kxinc5::state& k = kxinc5::st;
    // The two run-time intertemporal sets get different element stems, so that an index over YS
    // used in cr, whose argument is over YR, fails on the stem.
    k.stistm(syr).set("y");
    k.stistm(sys).set("z");
    kxinc5::alltr(4, e);
    kxinc5::allin(2, e);
    kxinc1::allvc(2, e);
    kxinc1::allvcs(2, e);
    ASSERT_EQ(err(), "");
    // One variable, over COM.
    kxinc1::state& c = kxinc1::st;
    // The variable gets number 1: a whole-variable WRITE reports object 1 and a DISPLAY reports
    // -1, since display objects carry variables with a minus sign. Its one argument is found
    // through vcstnp, which points at entry 1 of vcstn, where COM is stored.
    c.numvc = 1;
    c.vcnam(1).set("v1");
    c.vcnind(1) = 1;
    c.vcstnp(1) = 1;
    c.vcstn(1) = scom;
    // none
    k.numin = 2;
    // Names already in the table keep their numbers, so an index i in a statement becomes "in 2",
    // while the first new name, such as j, becomes "in 3".
    k.innam(1).set("c");
    k.innam(2).set("i");
    // Taken last, after numin and the other counts have their final values. The order of the six
    // numbers must match the subscripts in restore, and added uses subscripts 1 and 2 for the
    // subset and statement-list counts.
    base = {k.numst, k.numss, k.numig, k.numwr, k.numin, zgtpei::st.tpstel()};
  }

  // The model as it was built: what a statement added dropped, the flags
  // and counts of the check at their start.
  void restore() {
    // Only the counts go back. Entries above them are left in the tables and overwritten by later
    // statements, and a change made to an entry below them, such as a renamed set, survives and
    // has to be undone by the test itself.
    kxinc5::state& k = kxinc5::st;
    k.numst = base[0];
    k.numss = base[1];
    k.numig = base[2];
    k.numwr = base[3];
    k.numin = base[4];
    zgtpei::st.tpstel() = base[5];
    // The DISPLAY count lives in the fixture, not in kxinc5, so it is cleared separately; a
    // completed DISPLAY after restore is therefore number 1.
    numds = 0;
    zpsdec::reset();
    pflgl::reset();
  }

  // What a statement gave: its token stream, results and messages.
  struct result {
    // Tokens stay empty for a statement that was not compiled, facts holds the fields of
    // rwd_results as one line of text, and lines holds the messages in order. The defaulted
    // comparison covers all three, so an additional or misplaced message fails a case as surely as
    // a wrong token.
    strings tokens;
    std::string facts;
    strings lines;
    bool operator==(const result&) const = default;
    // GoogleTest finds this friend through the argument's type and prints a failed comparison with
    // it, one bracketed token after another.
    friend void PrintTo(const result& r, std::ostream* o) {
      *o << r.facts << "\n tokens:";
      for (const std::string& t : r.tokens) *o << " [" << t << "]";
      for (const std::string& l : r.lines) *o << "\n" << l;
    }
  };

  // The tokens of records 1..NREC, each "type payload".
  strings decode(int32_t nrec) {
    // Turns the packed records back into readable text, so the expectations do not depend on how
    // many records a token takes. A quantifier over COM with index i reads "op ALL", "in 2", "st
    // 1".
    strings v;
    // The loop header has no step: the reader returns the position of the next token and the end
    // of the body moves there.
    for (int32_t at = 1; at <= nrec;) {
      vx::ftext tktp(2), tkop(6), tkcha(128);
      int32_t next = 0, tkint = 0, tkoff = 0, tkchal = 0;
      zpnxpt2(0, vx::mmrec, rec, at, nrec, next, tktp, tkint, tkop, tkoff, tkcha, tkchal, e);
      // A position that does not advance counts as an error too, since the loop would otherwise
      // never end. A message in e that begins "W-" does not stop decoding, which the test of the
      // partly assigned coefficient relies on.
      if (vx::isE(e) || next <= at) {
        ADD_FAILURE() << "unreadable token at " << at << ": " << err();
        break;
      }
      // The type decides which output of the reader is meaningful: the operator name, the text up
      // to its length tkchal, or the integer. An empty long name becomes "lg " with nothing after
      // the blank.
      const std::string type = tktp.str();
      if (type == "op")
        v.push_back("op " + trimmed(tkop));
      else if (type == "hd" || type == "lg")
        v.push_back(type + " " + trimmed(tkcha.view().substr(0, static_cast<std::size_t>(tkchal))));
      else
        v.push_back(type + " " + std::to_string(tkint));
      at = next;
    }
    return v;
  }

  // The statement TEXT (with its keyword) parsed once.
  result parse(const std::string& text) {
    // Going back to the built model first makes the cases independent of their order; index names,
    // sets and write counts from the previous statement would otherwise change the numbers.
    // Setting nrec to 0 makes the tokens start at record 1 again, which decode assumes.
    restore();
    const vx::statement_context ctx = statement(text);
    nrec = 0;
    // The text up to the first blank selects the kind; anything but xwrite is parsed as a DISPLAY.
    const std::string keyword = text.substr(0, text.find(' '));
    // The results in r are not cleared here. Cases that expect untouched() after an earlier
    // successful one therefore also check that the parser itself sets them back to their start
    // values.
    zpsrwd(keyword == "xwrite" ? "wr" : "ds", numfl, r, vx::mmrec, rec, nrec, numds, ctx, e);
    // The records of a statement that was not compiled are of no use.
    return {r.last ? decode(nrec) : strings{}, facts(), inf_lines()};
  }
  // Flattens the results into one line in a fixed layout that the expected strings repeat
  // character for character. The two coverages stand side by side, WRITE first, so "a?" is a WRITE
  // of a whole object and "?s" a DISPLAY of a part. The two labels are joined because a statement
  // fills at most one of them.
  std::string facts() const {
    std::string f = "kind " + std::string(1, r.wr_kind) + " wobj " + std::to_string(r.wr_object) + " dobj " +
                    std::to_string(r.ds_object) + " file " + std::to_string(r.wr_file) + " hd [" +
                    trimmed(r.wr_header) + "] ln [" + trimmed(r.wr_longname) + "] lab [" + trimmed(r.wr_label) +
                    trimmed(r.ds_label) + "] cov " + std::string(1, r.wr_coverage) + std::string(1, r.ds_coverage) +
                    " post [" + std::string(1, r.postsim) + "] n " + std::to_string(r.statement);
    // Appended only when set, so an expectation without " eos" also asserts that the statement did
    // not end early.
    if (r.eos) f += " eos";
    return f;
  }

  vx::TextArr rec{vx::mmrec, 4};
  int32_t nrec = 0, numds = 0;
  vx::rwd_results r;
  std::array<int32_t, 6> base{};
};

// The facts of a statement not counted: everything at its start value.
std::string untouched(char kind = 'c') {
  // Must equal what facts() gives for a default rwd_results. It fits statements refused while
  // their qualifiers or first quantifier are being read: "xwrite ( set ;" still shows kind c
  // although SET was recognised.
  return "kind " + std::string(1, kind) + " wobj 0 dobj 0 file 0 hd [] ln [] lab [] cov ?? post [ ] n 0";
}

// Runs each text on its own against the model and compares everything it gave. The cases separate
// two kinds of failure: a statement that is wrong but reaches its ";" is still counted and shows n
// 3 or n 1 without tokens, while one abandoned earlier shows n 0.
TEST_F(WriteStatement, Statements) {
  // Exactly as long as wr_longname, so the case using it shows that the last character is kept.
  const std::string l70(70, 'L');
  const strings unknown_file_hd = {};
  struct rwd_case {
    std::string text;
    result want;
  };
  // The tokens show how the object was named. A whole coefficient is "ar" with its number, c1
  // giving "ar 2", and a whole set is "ar" with minus its number, COM giving "ar -1" after "op
  // st". ALLSETS also gives "ar -1" but without an "op st" before it. With arguments the object is
  // "rv", followed by "in" for an index or "el" and "st" for an element: c1("Mnf") gives "rv 2",
  // "el 2", "st 1", since mnf is the second element of COM.
  const rwd_case cases[] = {
      // All sets to a new Header Array file, and HEADER after its file.
      {"xwrite (allsets) to file out;",
       {{"op BWRIT", "ar -1", "ln 1", "hd xXaS", "lg ", "op EWRIT"},
        "kind S wobj 0 dobj 0 file 1 hd [xXaS] ln [] lab [] cov ?? post [ ] n 3",
        {}}},
      {"xwrite (allsets) to file out header \"abc\";",
       {{},
        "kind c wobj 0 dobj 0 file 1 hd [xXaS] ln [] lab [] cov ?? post [ ] n 0",
        {" Expected labelling information or ';'.", " (Neither header nor long name allowed here.)"}}},
      {"xwrite (allsets) to terminal;",
       {{}, untouched(), {" Header Array file required here.", " Expecting 'FILE' or 'TERMINAL'."}}},
      // The terminal, a text file and long names.
      {"xwrite c1 to terminal #Some info# ;",
       {{"op BWRIT", "op rv", "op in", "ar 2", "ln -1", "op EWRIT"},
        "kind c wobj 2 dobj 0 file -1 hd [] ln [] lab [Some info] cov a? post [ ] n 3",
        {}}},
      {"xwrite c1 to file txt longname \"x\";",
       {{},
        "kind c wobj 2 dobj 0 file 3 hd [] ln [] lab [] cov a? post [ ] n 0",
        {" Expected information, ';' or 'LONGNAME'."}}},
      {"xwrite c1 to file out header \"ab\" longname \"\";",
       {{"op BWRIT", "op rv", "op in", "ar 2", "ln 1", "hd ab", "lg  % Blank long name %", "op EWRIT"},
        "kind c wobj 2 dobj 0 file 1 hd [ab] ln [ % Blank long name %] lab [] cov a? post [ ] n 3",
        {}}},
      // Values not all assigned, or none.
      {"xwrite cn to terminal;",
       {{},
        "kind c wobj 5 dobj 0 file -1 hd [] ln [] lab [] cov a? post [ ] n 3",
        {" Coefficient 'cn' cannot be written or displayed in an \"extra\"",
         "  statement since no values have been assigned to it."}}},
      // Qualifiers.
      {"xwrite (sets) c1 to terminal;",
       {{}, untouched(), {" Expecting a WRITE qualifier SET/ALLSETS/BY_ELEMENTS/POSTSIM."}}},
      {"xwrite (set, allsets) COM to terminal;",
       {{},
        "kind s wobj -1 dobj 0 file -1 hd [] ln [] lab [] cov a? post [ ] n 3",
        {" WRITE type [SET or ALLSETS or BY_ELEMENTS] has already been specified."}}},
      {"xwrite (set) COM to file out header \"cm\";",
       {{"op BWRIT", "op st", "op in", "ar -1", "ln 1", "hd cm", "lg ", "op EWRIT"},
        "kind s wobj -1 dobj 0 file 1 hd [cm] ln [] lab [] cov a? post [ ] n 3",
        {}}},
      {"xwrite (set) (all,c,COM) COM to file out header \"cm\" ;",
       {{},
        "kind s wobj -1 dobj 0 file 1 hd [cm] ln [] lab [] cov a? post [ ] n 3",
        {" No quantifiers are allowed when writing a set."}}},
      {"xwrite (set,postsim,postsim) U to terminal;",
       {{},
        "kind s wobj -6 dobj 0 file -1 hd [] ln [] lab [] cov a? post [y] n 3",
        {"Qualifier \"PostSim\" has already been specified.", " The elements of this set have not been specified."}}},
      {"xwrite (set) PS to terminal;",
       {{},
        "kind s wobj 0 dobj 0 file -1 hd [] ln [] lab [] cov a? post [ ] n 3",
        {" This set \"PS\" is a Postsim one, so is  only allowed in Postsim statements."}}},
      {"xwrite (set) NOSET to terminal;",
       {{}, "kind s wobj 0 dobj 0 file -1 hd [] ln [] lab [] cov a? post [ ] n 3", {" Unknown set."}}},
      {"xwrite (postsim) cp to terminal;",
       {{"op BWRIT", "op rv", "op in", "ar 11", "ln -1", "op EWRIT"},
        "kind c wobj 11 dobj 0 file -1 hd [] ln [] lab [] cov a? post [y] n 3",
        {}}},
      {"xwrite cp to terminal;",
       {{},
        "kind c wobj 0 dobj 0 file -1 hd [] ln [] lab [] cov a? post [ ] n 3",
        {" This coefficient \"cp\" is a Postsim one, so is", "  only allowed in Postsim statements."}}},
      {"xwrite (by_elements) c1 to terminal;",
       {{},
        "kind c wobj 2 dobj 0 file -1 hd [] ln [] lab [] cov a? post [ ] n 3",
        {" Only set mappings can be read/written BY_ELEMENTS."}}},
      {"xwrite nothing to terminal;",
       {{}, "kind c wobj 0 dobj 0 file -1 hd [] ln [] lab [] cov a? post [ ] n 3", {" Unknown coefficient."}}},
      {"xwrite ( set ; ", {{}, untouched(), {" Expecting ')' to end WRITE qualifier SET."}}},
      // Headers already on the file.
      {"xwrite c1 to file out2 header \"wh\";",
       {{},
        "kind c wobj 2 dobj 0 file 2 hd [wh] ln [] lab [] cov a? post [ ] n 3",
        {" A previous WRITE statement writes to the", "  same header \"wh  \" on this file 'out2'.",
         " Header 'wh  ' has already been used on the WRITE file with", "  logical name 'out2                '."}}},
      {"xwrite c1 to file out3 header \"ab\";",
       {{},
        "kind c wobj 2 dobj 0 file 6 hd [ab] ln [] lab [] cov a? post [ ] n 3",
        {" Cannot write again to this file since is an.", "  an earlier WRITE(ALLSETS) to this file."}}},
      {"xwrite (allsets) to file out2;",
       {{},
        "kind S wobj 0 dobj 0 file 2 hd [xXaS] ln [] lab [] cov ?? post [ ] n 3",
        {" Cannot WRITE(ALLSETS) to this file since is", "  an earlier write to this same file."}}},
      // Labelling twice.
      {"xdisplay c1 #one# #two# ;",
       {{},
        "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [one] cov ?a post [ ] n 1",
        {" More than one text of labelling information was given.", "  All but the first are ignored."}}},
      {"xdisplay (postsim) c1 ;",
       {{"op BDISP", "ar 2", "op EDISP"}, "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [] cov ?a post [y] n 1", {}}},
      {"xdisplay (set) c1 ;", {{}, untouched(), {" Expecting the DISPLAY qualifier POSTSIM."}}},
      {"xdisplay c1 to ;",
       {{}, "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [] cov ?a post [ ] n 0", {" Expected information or ';'."}}},
      // Variables, in post-simulation statements only.
      {"xdisplay v1 ;",
       {{},
        "kind c wobj 0 dobj 0 file 0 hd [] ln [] lab [] cov ?a post [ ] n 1",
        {" A variable must not occur here."}}},
      {"xdisplay (postsim) v1(\"agr\") ;",
       {{"op BDISP", "rv 1", "el 1", "st 1", "op EDISP"},
        "kind c wobj 0 dobj -1 file 0 hd [] ln [] lab [] cov ?s post [y] n 1",
        {}}},
      {"xwrite (postsim) v1 to terminal ;",
       {{"op BWRIT", "op vv", "op in", "ar 1", "ln -1", "op EWRIT"},
        "kind v wobj 1 dobj 0 file -1 hd [] ln [] lab [] cov a? post [y] n 3",
        {}}},
      // Integer coefficients of three arguments.
      {"xwrite ci3 to terminal;",
       {{"op BWRIT", "op rv", "op in", "ar 3", "ln -1", "op EWRIT"},
        "kind c wobj 3 dobj 0 file -1 hd [] ln [] lab [] cov a? post [ ] n 3",
        {}}},
      {"xwrite (all,c,COM) ci3(c,c,\"agr\") to terminal;",
       {{},
        "kind c wobj 3 dobj 0 file -1 hd [] ln [] lab [] cov s? post [ ] n 3",
        {" Only simple writes are allowed from integer", "    coefficients of dimension 3 or more.",
         " Repeated indices not allowed here."}}},
      {"xwrite ci3(\"agr\",\"mnf\",\"ser\") to terminal;",
       {{},
        "kind c wobj 3 dobj 0 file -1 hd [] ln [] lab [] cov s? post [ ] n 3",
        {" Only simple writes are allowed from integer", "    coefficients of dimension 3 or more."}}},
      // Quantifiers.
      {"xdisplay (all,i,COM) c1(i) ;",
       {{"op BDISP", "op ALL", "in 2", "st 1", "rv 2", "in 2", "op EALL", "op EDISP"},
        "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [] cov ?a post [ ] n 1",
        {}}},
      {"xdisplay (all,i,COM : c1(i) ;",
       {{}, "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [] cov ?s post [ ] n 1", {" Conditionals not allowed here."}}},
      {"xdisplay (all,i,NOSET) c1(i) ;",
       {{}, "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [] cov ?s post [ ] n 1", {" Unknown set."}}},
      {"xdisplay (all,abcdefghijklm,COM) c1(abcdefghijklm) ;",
       {{},
        "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [] cov ?s post [ ] n 1",
        {" Indices are limited to 12 characters.", " Index is not active (or unknown set mapping).",
         " ALL index 'abcdefghijkl' expected in one argument."}}},
      {"xdisplay (all,1i,COM) c1 ;",
       {{},
        "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [] cov ?s post [ ] n 1",
        {" Index names must begin with a letter.", " ALL index '1i          ' expected in one argument."}}},
      {"xdisplay (all i,COM) c1 ;",
       {{},
        "kind c wobj 0 dobj 0 file 0 hd [] ln [] lab [] cov ?? post [ ] n 0",
        {" Expecting the DISPLAY qualifier POSTSIM."}}},
      {"xdisplay (all,i,COM ; ", {{}, untouched(), {" Expecting ')' as part of a quantifier."}}},
      // Argument lists.
      {"xdisplay (all,i,COM) (all,j,B) c2 ;",
       {{},
        "kind c wobj 0 dobj 1 file 0 hd [] ln [] lab [] cov ?a post [ ] n 1",
        {" ALL index 'i           ' expected in one argument.",
         " ALL index 'j           ' expected in one argument."}}},
      {"xdisplay (all,i,COM) (all,j,B) c2(i,j,i) ;",
       {{},
        "kind c wobj 0 dobj 1 file 0 hd [] ln [] lab [] cov ?s post [ ] n 1",
        {" Repeated indices not allowed here.", " Expected 2 argument(s), but found 3."}}},
      {"xdisplay (all,i,SUB) c1(i) ;",
       {{"op BDISP", "op ALL", "in 2", "st 2", "rv 2", "in 2", "op EALL", "op EDISP"},
        "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [] cov ?s post [ ] n 1",
        {}}},
      {"xdisplay (all,i,COM) c2(\"AGR\",i) ;",
       {{},
        "kind c wobj 0 dobj 1 file 0 hd [] ln [] lab [] cov ?s post [ ] n 1",
        {" Expected index \"i\" to range over (a subset of) \"B\"."}}},
      {"xdisplay c1(\"agr\"+1) ;",
       {{},
        "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [] cov ?? post [ ] n 0",
        {" Integer offset not allowed after set element."}}},
      {"xdisplay (all,i,COM) c1(i-1) ;",
       {{},
        "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [] cov ?? post [ ] n 0",
        {" Index offsets not allowed in Display statement."}}},
      {"xwrite (all,i,COM) c1(i+1) to terminal ;",
       {{},
        "kind c wobj 2 dobj 0 file 0 hd [] ln [] lab [] cov ?? post [ ] n 0",
        {" Index offsets not allowed in Write statement."}}},
      {"xdisplay c2(c1, \"x\") ;",
       {{},
        "kind c wobj 0 dobj 1 file 0 hd [] ln [] lab [] cov ?? post [ ] n 0",
        {" Set Mappings not allowed in Display statement."}}},
      {"xdisplay c1(k) ;",
       {{},
        "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [] cov ?s post [ ] n 1",
        {" Index is not active (or unknown set mapping)."}}},
      {"xdisplay c1(\"\") ;",
       {{},
        "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [] cov ?s post [ ] n 1",
        {" Expected an element name between the quotes \"\".", " Expected an element of the set 'COM'."}}},
      {"xdisplay c1(\"agr\" \"mnf\") ;",
       {{},
        "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [] cov ?? post [ ] n 0",
        {" Expecting ',' or ')' to end an argument."}}},
      {"xdisplay c1(;",
       {{},
        "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [] cov ?? post [ ] n 0",
        {" Expecting a set mapping, index or element name."}}},
      {"xdisplay c7(\"agr\",\"agr\",\"agr\",\"agr\",\"agr\",\"agr\",\"agr\",\"agr\",\"agr\") ;",
       {{},
        "kind c wobj 0 dobj 14 file 0 hd [] ln [] lab [] cov ?s post [ ] n 1",
        {" Number of arguments must not exceed 7.", " Expected 7 argument(s), but found 9."}}},
      {"xdisplay c8 ;",
       {{},
        "kind c wobj 0 dobj 10 file 0 hd [] ln [] lab [] cov ?a post [ ] n 1",
        {" Cannot  display coefficients with more than 7 arguments."}}},
      {"xdisplay c1(\"Mnf\") ;",
       {{"op BDISP", "rv 2", "el 2", "st 1", "op EDISP"},
        "kind c wobj 0 dobj 2 file 0 hd [] ln [] lab [] cov ?s post [ ] n 1",
        {}}},
      // A GAMS file.
      {"xwrite (all,i,COM) c1(i) to file gms;",
       {{},
        "kind c wobj 2 dobj 0 file 4 hd [] ln [] lab [] cov a? post [ ] n 3",
        {" No ALL quantifiers are allowed in WRITEs to a GAMS file."}}},
      {"xwrite cu to file gms;",
       {{},
        "kind c wobj 9 dobj 0 file 4 hd [] ln [] lab [] cov a? post [ ] n 3",
        {" Elements have not been specified for the set 'U' over",
         "  which one of the arguments of the coefficient 'cu' range."}}},
      // Four quantifiers, four index arguments, a header and a long name of
      // 70 characters.
      {"xwrite (all,i,COM) (all,j,COM) (all,k,B) (all,l,B) c4(i,j,k,l) to file out header \"ABCD\" longname \"" + l70 +
           "\";",
       {{"op BWRIT", "op ALL",  "in 2",    "st 1",    "op ALL", "in 3",    "st 1",      "op ALL",  "in 4", "st 3",
         "op ALL",   "in 5",    "st 3",    "op rv",   "op in",  "rv 13",   "in 2",      "in 3",    "in 4", "in 5",
         "op EALL",  "op EALL", "op EALL", "op EALL", "ln 1",   "hd ABCD", "lg " + l70, "op EWRIT"},
        "kind c wobj 13 dobj 0 file 1 hd [ABCD] ln [" + l70 + "] lab [] cov a? post [ ] n 3",
        {}}},
  };
  for (const rwd_case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse(c.text), c.want);
    // Mistakes in the statement text appear only as message lines; ERRMES has to stay empty even
    // for the refused statements.
    EXPECT_EQ(err(), "");
  }
}

// A set of the model: name, label, status, size, type, element, postsim.
struct made_set {
  // The fields are filled by position in set_at and in the expected values, so both have to keep
  // this order.
  std::string name, label;
  char status;
  int32_t size;
  char type;
  std::string element;
  char postsim;
  bool operator==(const made_set&) const = default;
  friend void PrintTo(const made_set& m, std::ostream* o) {
    *o << m.name << " [" << m.label << "] " << m.status << " " << m.size << " " << m.type << " [" << m.element << "] "
       << m.postsim;
  }
};

// Adds ways to look at the sets and subsets that element arguments create, and to parse several
// statements in a row without dropping what the earlier ones added.
class ElementArguments : public WriteStatement {
 protected:
  // Reads a set's table entry together with its first element, which is the whole content of the
  // one-element sets made here. The element is not in the table: elad gives its record on the unit
  // el2un.
  made_set set_at(int32_t s) {
    const kxinc5::state& k = kxinc5::st;
    vx::ftext el(12);
    zpgtrc(units1::st.el2un, k.elad(s), el, e);
    return {trimmed(k.stnm(s)), trimmed(k.stlb(s)), k.stelst(s).front(),   k.szub(s),
            k.sttp(s).front(),  trimmed(el),        k.stpostsim(s).front()};
  }
  // The subsets and statement-list entries added since the model was built.
  strings added() const {
    // Lists what lies above the counts saved in base: first the subsets as "small in big" with
    // their post-simulation flag, then the statement-list types. A new set adds "st" and a new
    // subset relation "ss", so one fresh element gives "S@food in X n", "st", "ss".
    const kxinc5::state& k = kxinc5::st;
    strings v;
    for (int32_t s = base[1] + 1; s <= k.numss; ++s)
      v.push_back(trimmed(k.stnm(k.ssltsn(s))) + " in " + trimmed(k.stnm(k.ssbgsn(s))) + " " + k.sspostsim(s).front());
    for (int32_t i = base[2] + 1; i <= k.numig; ++i) v.push_back(trimmed(k.igtp(i)));
    return v;
  }
  // A statement parsed after the earlier ones, keeping what they added.
  result more(const std::string& text) {
    // Unlike parse, this does not call restore, so a test must do that once before its first use.
    // The text must be an xdisplay statement, as the kind is fixed to "ds" below.
    const vx::statement_context ctx = statement(text);
    nrec = 0;
    // The reset done by restore is skipped here, so this flag is set by hand to give each
    // statement the same start, whatever the one before it was.
    zpsdec::st.dfpostsim = 'n';
    zpsrwd("ds", numfl, r, vx::mmrec, rec, nrec, numds, ctx, e);
    return {r.last ? decode(nrec) : strings{}, facts(), inf_lines()};
  }
};

// Elements of run-time sets become sets of one element, subsets of the
// expected set, found again by later arguments.
TEST_F(ElementArguments, RunTimeSets) {
  restore();
  // Sets made by the statements are numbered upwards from this count, so the first is s0 + 1
  // without the test knowing the size of the model.
  const int32_t s0 = kxinc5::st.numst;
  result got = more("xdisplay cx(\"food\") ;");
  EXPECT_EQ(got.tokens, (strings{"op BDISP", "rv 6", "el 1", "st " + std::to_string(s0 + 1), "op EDISP"}));
  EXPECT_EQ(got.lines, strings{});
  EXPECT_EQ(kxinc5::st.numst, s0 + 1);
  EXPECT_EQ(set_at(s0 + 1), (made_set{"S@food", "Set with one element food, a subset of X", 'f', 1, 'n', "food", 'n'}));
  EXPECT_EQ(added(), (strings{"S@food in X n", "st", "ss"}));
  // Again with X: nothing new; with Y: only the subset.
  got = more("xdisplay cx(\"FOOD\") ;");
  // FOOD finds the set made for food, because element names are matched without regard to case;
  // the token still refers to s0 + 1 and no table grows.
  EXPECT_EQ(got.tokens, (strings{"op BDISP", "rv 6", "el 1", "st " + std::to_string(s0 + 1), "op EDISP"}));
  EXPECT_EQ(added(), (strings{"S@food in X n", "st", "ss"}));
  more("xdisplay cy(\"food\") ;");
  // For Y the existing one-element set is reused and only made a subset of Y as well, so the set
  // count stays and the list gains one "ss" but no "st".
  EXPECT_EQ(kxinc5::st.numst, s0 + 1);
  EXPECT_EQ(added(), (strings{"S@food in X n", "S@food in Y n", "st", "ss", "ss"}));
  // A long element: the name cut to 12 characters.
  more("xdisplay cx(\"abcdefghijkl\") ;");
  // Two characters go to the prefix "S@", which leaves room for ten of the element's twelve:
  // abcdefghijkl is cut after j.
  EXPECT_EQ(set_at(s0 + 2).name, "S@abcdefghij");
  EXPECT_EQ(err(), "");
}

TEST_F(ElementArguments, NamesTakenAndPostsimSets) {
  restore();
  kxinc5::state& k = kxinc5::st;
  const int32_t s0 = k.numst;
  // A user's set named S@food with another element.
  k.stnm(sb).set("S@food");
  // A set of the wanted name exists but does not hold food, so it cannot be reused, nor can its
  // name. The new set gets a numbered name instead, and the next clash, on S@milk, takes the
  // following number.
  more("xdisplay cx(\"food\") ;");
  EXPECT_EQ(set_at(s0 + 1).name, "S@xxxx1");
  k.stnm(sb).set("S@milk");
  more("xdisplay cx(\"milk\") ;");
  EXPECT_EQ(set_at(s0 + 2).name, "S@xxxx2");
  EXPECT_EQ(err(), "");

  // The post-simulation set PS of the one element food serves a
  // post-simulation statement, never another one.
  restore();
  // The rename has to be undone by hand, since restore lowers counts but does not put back names.
  k.stnm(sb).set("B");
  const vx::statement_context ctx = statement("xdisplay (postsim) cy(\"food\") ;");
  // Called directly rather than through more, and only the tables are checked afterwards, not the
  // tokens.
  zpsrwd("ds", numfl, r, vx::mmrec, rec, nrec, numds, ctx, e);
  // No set is made, as PS already consists of food; it only becomes a subset of Y, marked 'y' for
  // post-simulation. The ordinary statement that follows must not use it, so there a new S@food is
  // created.
  EXPECT_EQ(k.numst, s0);
  EXPECT_EQ(added(), (strings{"PS in Y y", "ss"}));
  more("xdisplay cy(\"food\") ;");
  EXPECT_EQ(k.numst, s0 + 1);
  EXPECT_EQ(set_at(s0 + 1), (made_set{"S@food", "Set with one element food, a subset of Y", 'f', 1, 'n', "food", 'n'}));
  EXPECT_EQ(err(), "");
}

TEST_F(ElementArguments, RefusedElementsAndIntertemporalIndices) {
  struct element_case {
    std::string text;
    strings lines;
    // Empty when the case expects no manual reference.
    std::string topic;  // the manual reference shown on the terminal
  };
  // An index over an unsuitable set gives two reports: first the particular reason, such as a mix
  // of intertemporal and other sets, a different stem or fixed elements, then the general one that
  // it must range over the expected set or a subset of it. Whether a set is a subset is decided by
  // the subset table, so TJ is refused for TI although t1 and t2 are elements of both.
  const element_case cases[] = {
      {"xdisplay cr(\"y2001\") ;",
       {" Intertemporal elements of intertemporal sets are not", "  allowed as arguments."},
       "vxk2.4.2.4"},
      {"xdisplay cu(\"a\") ;", {" No elements of the set 'U' have been declared."}, ""},
      {"xdisplay c1(\"food\") ;", {" Expected an element of the set 'COM'."}, ""},
      {"xdisplay (all,t,TI) c1(t) ;",
       {" Expected index \"t\" to range over non-intertemporal set", "    (either \"COM\" or a subset of \"COM\")",
        "    but it is ranging over intertemporal set \"TI\".",
        " Expected index \"t\" to range over (a subset of) \"COM\"."},
       ""},
      {"xdisplay (all,c,COM) ct(c) ;",
       {" Expected index \"c\" to range over intertemporal set", "    (either \"TI\" or a subset of \"TI\")",
        "    but it is ranging over non-intertemporal set \"COM\".",
        " Expected index \"c\" to range over (a subset of) \"TI\"."},
       ""},
      {"xdisplay (all,t,YS) cr(t) ;",
       {" Expected index \"t\" to range over a set with intertemporal element",
        "  stem \"y\" (the intertemporal element stem for set \"YR\")",
        "   but it is ranging over the set \"YS\" with intertemporal element stem \"z\".",
        " Expected index \"t\" to range over (a subset of) \"YR\"."},
       "vxk2.7.4"},
      {"xdisplay (all,t,YR) ct(t) ;",
       {" Expected index \"t\"", "  to range over \"TI\" or a subset of \"TI\"",
        "   since set \"TI\" has fixed elements.", " Expected index \"t\" to range over (a subset of) \"TI\"."},
       "vxk2.7.4"},
      {"xdisplay (all,t,TJ) ct(t) ;",
       {" Expected index \"t\"", "  to range over \"TI\" or a subset of \"TI\"",
        "   since set \"TI\" has fixed elements.", " Expected index \"t\" to range over (a subset of) \"TI\"."},
       "vxk2.7.4"},
  };
  for (const element_case& c : cases) {
    SCOPED_TRACE(c.text);
    // Only the messages are compared here; tokens and results of refused arguments are covered by
    // the cases of the larger table.
    EXPECT_EQ(parse(c.text).lines, c.lines);
    const bool shown = out().find("[TopicID:" + c.topic + "]") != std::string::npos;
    EXPECT_EQ(shown, !c.topic.empty()) << out();
    EXPECT_EQ(err(), "");
  }
}

// The model's index names stay; new ones follow them, the table growing.
TEST_F(WriteStatement, IndexNames) {
  parse("xdisplay (all,I,COM) (all,j,B) c2(i,j) ;");
  const kxinc5::state& k = kxinc5::st;
  EXPECT_EQ(r.act.tpinsk, 2);
  EXPECT_EQ(r.act.innisk(1), 2);
  EXPECT_EQ(r.act.innisk(2), 3);
  EXPECT_EQ(r.act.stnisk(2), sb);
  // Parsed without restore, so j from the first statement is still there: J is matched to number 3
  // and only k is added, as number 4. The indices on the stack are thus 4 and then 3.
  const vx::statement_context ctx = statement("xdisplay (all,k,COM) (all,J,COM) c2(k,j) ;");
  zpsrwd("ds", numfl, r, vx::mmrec, rec, nrec, numds, ctx, e);
  // An assertion rather than an expectation, because the lines below read names 3 and 4.
  ASSERT_EQ(k.numin, 4);
  EXPECT_GE(k.mmnin, 4);
  const strings names = {trimmed(k.innam(1)), trimmed(k.innam(2)), trimmed(k.innam(3)), trimmed(k.innam(4))};
  EXPECT_EQ(names, (strings{"c", "i", "j", "k"}));
  EXPECT_EQ(r.act.innisk(1), 4);
  EXPECT_EQ(r.act.innisk(2), 3);
  EXPECT_EQ(err(), "");
}

// The same index twice is reported once and pushed twice; seven quantifiers
// are the most a statement may have.
TEST_F(WriteStatement, ActiveIndices) {
  // C counts as the same index as c, so it is reported, but it is still pushed with its own set
  // SUB. Both stack entries carry index number 1.
  result got = parse("xdisplay (all,c,COM) (ALL,C,SUB) c1(c) ;");
  EXPECT_EQ(got.lines, strings{" Index is already active."});
  EXPECT_EQ(r.act.tpinsk, 2);
  EXPECT_EQ(r.act.innisk(2), 1);
  EXPECT_EQ(r.act.stnisk(2), ssub);

  got = parse("xdisplay (all,i,NOSET) c1(i) ;");
  // An index over an unknown set is pushed with set -1. It counts as active, so using it in c1(i)
  // does not bring a second message on top of "Unknown set.".
  EXPECT_EQ(r.act.stnisk(1), -1);

  got = parse("xdisplay (all,i,COM : c1(i) ;");
  // The flag records that the last quantifier ended with ":", even though such a condition is then
  // refused.
  EXPECT_EQ(r.cond, 1);
  EXPECT_EQ(nrec, 1);  // the opening operator only

  std::string seven, args;
  // The letter e is left out because the last statement of this test uses it as the eighth index;
  // with e among the seven, that statement would repeat an active index.
  for (const char* i : {"a", "b", "c", "d", "f", "g", "h"}) {
    seven += "(all," + std::string(i) + ",COM) ";
    args += std::string(args.empty() ? "" : ",") + i;
  }
  got = parse("xwrite " + seven + "c7(" + args + ") to file out header \"h7\" longname \"" + std::string(70, 'x') +
              "\";");
  EXPECT_EQ(got.lines, strings{});
  EXPECT_EQ(r.quantifiers, 7);
  // With seven quantifiers, seven arguments, a header and a long name of 70 characters the record
  // counter ends at 66, well within mmrec = 128. Four quantifiers with a four-character header end
  // at 52.
  EXPECT_EQ(r.last, 66);
  got = parse("xwrite (all,i,COM) (all,j,COM) (all,k,B) (all,l,B) c4(i,j,k,l) to file out header \"ABCD\" longname \"" +
              std::string(70, 'x') + "\";");
  EXPECT_EQ(got.lines, strings{});
  EXPECT_EQ(r.last, 52);
  got = parse("xwrite " + seven + "(all,e,COM) c7(" + args + ") to terminal;");
  EXPECT_EQ(got.lines, strings{" At most 7 ALL quantifiers are allowed."});
  // The eighth quantifier is refused and not counted. Parsing stops there, before the ";", so the
  // statement number stays 0.
  EXPECT_EQ(r.quantifiers, 7);
  EXPECT_EQ(r.statement, 0);
  EXPECT_EQ(err(), "");
  // Errors in the statement text, including too many quantifiers, must not be treated as errors
  // inside the program.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

// Only some values assigned: a warning, counted, and ERRMES "W-".
TEST_F(WriteStatement, SomeValuesAssigned) {
  int32_t before = 0, after = 0;
  // The warning count is read before and after the statement, so the check is on the difference
  // and not on warnings given earlier in the run.
  vxwrn("hm", before);
  const result got = parse("xdisplay cs ;");
  vxwrn("hm", after);
  EXPECT_EQ(after, before + 1);
  EXPECT_EQ(err(), "W-Only some values assigned to coefficient in \"extra\" write/display");
  // A partly assigned coefficient is still compiled, unlike cn, which has no values and gives no
  // tokens. The "ar 4" is cs, the fourth coefficient, written whole.
  EXPECT_EQ(got.tokens, (strings{"op BDISP", "ar 4", "op EDISP"}));
  EXPECT_EQ(got.lines, (strings{" ", " %%WARNING.  Only some values have been assigned to coefficient",
                                " 'cs' which is being written or displayed in an \"extra\" statement.", " "}));
  EXPECT_EQ(flags(), (counts{0, 0, 1, 1}));
}

}  // namespace
