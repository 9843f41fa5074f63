// The extra TRANSFER statement, the header clash checks and the look-up of
// coefficients and variables.
#include "statement_parser/transfer_statement.h"

#include <string>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "parser_fixture.h"
#include "run_frame/vxbas1.h"

namespace {

using parsetest::strings;
using vxtest::trimmed;

// A transfer in the tables: header, from file, to file.
struct transfer {
  // Header as the tables keep it. The two constants for all unread and all unwritten headers go
  // here as well, so " % r" stands for a whole TRANSFER UNREAD.
  std::string hd;
  // f2 is the number of the new logical file, or minus f1 when the headers go to the updated
  // version of f1: base to updated base is {1, -1}.
  int32_t f1, f2;
};

// Logical files: 1 base, 2 base2 (old), 3 out, 4 out2 (new), 5 txt, 6 otxt (old text).
enum : int32_t { fbase = 1, fbase2, fout, fout2, ftxt, fotxt };

// Puts each statement through zpstr_model against one small model of six logical files, one read,
// one write, two coefficients and two variables. The expected results below depend on the order in
// which SetUp lists these, because files, coefficients and variables are known by their place in
// the tables.
class TransferStatement : public parsetest::parser_case {
 protected:
  // The base set-up runs first, then the model is built, and only then are the transfer and
  // variable tables sized and filled.
  void SetUp() override {
    parser_case::SetUp();
    parsetest::model m;
    // The order must match the enum above: the first entry is logical file 1 (fbase), the last is
    // 6 (fotxt). The last letter tells Header Array files 'h' from text files 't', which a
    // transfer must refuse.
    m.files = {{"base", "old", 'h'}, {"base2", "old", 'h'}, {"out", "new", 'h'},
               {"out2", "new", 'h'}, {"txt", "old", 't'},   {"otxt", "old", 't'}};
    // This read of RD01 and the write of WH below are what the clash cases run into: a transfer of
    // "rd01" to updated base and one of "wh" to out must both be refused.
    m.reads = {{"base", "RD01"}};
    m.writes = {{"out", "WH"}};
    // PRICE carries the postsim flag 'y' and QTY does not, so the look-up test can see both values
    // of the flag.
    m.coefs = {{"PRICE", {}, 'r', 'a', 0, 0, 'y'}, {"QTY", {}}};
    build(m);
    kxinc5::alltr(8, e);
    kxinc1::allvc(4, e);
    // A fatal assertion leaves SetUp here, before names are written into a variable table that may
    // not have been set up.
    ASSERT_EQ(err(), "");
    kxinc1::st.numvc = 2;
    kxinc1::st.vcnam(1).set("x");
    // The same name as coefficient 1 in another case, which makes the order of the look-up
    // visible.
    kxinc1::st.vcnam(2).set("price");
  }

  // Makes the given transfers the earlier ones. Entries from 1 are overwritten and NUMTR is set to
  // their number; entries behind it keep what an earlier case left there, so NUMTR alone decides
  // what counts as declared.
  void declare(const std::vector<transfer>& before) {
    kxinc5::state& k = kxinc5::st;
    k.numtr = static_cast<int32_t>(before.size());
    for (int32_t i = 1; i <= k.numtr; ++i) {
      // The tables count from 1 and the vector from 0, so entry 1 comes from before[0].
      const transfer& t = before[static_cast<std::size_t>(i - 1)];
      k.trhd(i).set(t.hd);
      k.trfln1(i) = t.f1;
      k.trfln2(i) = t.f2;
    }
  }

  // The entry of the statement and what it gave.
  struct result {
    // The header comes back at its full width of 4, so "ab" is expected as "ab  ".
    std::string hd;
    int32_t f1, f2;
    char ifh;
    // numtr is the count after the call and newtr the number given to the statement: with one
    // earlier transfer a good statement gives 2 and 2, a bad one 1 and 0.
    int32_t numtr, newtr;
    strings lines;
    // Compares the members one by one, so a case is checked whole by one EXPECT_EQ.
    bool operator==(const result&) const = default;
    // GoogleTest finds this by argument-dependent look-up and uses it to show both results when
    // they differ.
    friend void PrintTo(const result& r, std::ostream* o) {
      *o << "[" << r.hd << "] " << r.f1 << " -> " << r.f2 << " " << r.ifh << " numtr " << r.numtr << " new " << r.newtr;
      for (const std::string& l : r.lines) *o << "\n" << l;
    }
  };

  // Runs one statement after the transfers in BEFORE and collects the table entry, the counts and
  // the printed lines. It expects the text to reach its end without an internal error; wrong
  // statements show themselves in the lines alone.
  result parse(const std::string& text, const std::vector<transfer>& before = {}) {
    // Both parser states start afresh, so that an error found in one case doesn't change how the
    // next one is handled.
    zpsdec::reset();
    pflgl::reset();
    declare(before);
    const vx::statement_context ctx = statement(text);
    // Starts at a value the call doesn't give, so the 0 expected below must have been written by
    // the call.
    int32_t eos = -1;
    result r{};
    zpstr_model(eos, numfl, r.newtr, ctx, e);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(eos, 0);
    const kxinc5::state& k = kxinc5::st;
    // The statement is parsed into the entry behind the last counted one. That entry is read even
    // when the statement was refused and NUMTR did not grow, which shows how far the parse came:
    // after one earlier transfer it is entry 2, while NUMTR may still be 1.
    const int32_t n = static_cast<int32_t>(before.size()) + 1;
    r.hd = k.trhd(n);
    r.f1 = k.trfln1(n);
    r.f2 = k.trfln2(n);
    r.ifh = k.trifheaderexists(n).front();
    r.numtr = k.numtr;
    r.lines = inf_lines();
    return r;
  }
};

// Covers good statements, clashes with earlier transfers, writes and reads, and errors in the
// header, the files and the words.
TEST_F(TransferStatement, Statements) {
  const strings unwritten_updated = {" \"Transfer Unwritten from File xx to Updated File\" is not allowed.",
                                     "  Use \"Transfer Unread (etc)\" instead."};
  const std::string again = " A previous TRANSFER statement already does this.";
  const std::string together = " Together these will produce duplicate headers on the new file.";
  const strings not_ha = {" Transfer statements only apply to Header Array files.",
                          "  Logical file \"txt\" is not a Header Array file."};
  // want lists header, from file, to file, qualifier flag, NUMTR, NEWTR and the message lines.
  struct tr_case {
    std::string text;
    std::vector<transfer> before;
    result want;
  };
  // A file number of 0 means the parse stopped before that file or didn't accept its name. "to
  // updated out" still expects -fbase, since the word UPDATED settles the target before FILE is
  // missed; "to new file out" expects 0.
  const tr_case cases[] = {
      // Counted.
      {"xtransfer unread from file base to updated file ;", {}, {" % r", fbase, -fbase, 'n', 1, 1, {}}},
      {"xtransfer UNWRITTEN From File BASE To File Out ;", {}, {" % w", fbase, fout, 'n', 1, 1, {}}},
      {"xtransfer \"ab\" from file base to file out ;", {{" % r", fbase, fout}}, {"ab  ", fbase, fout, 'n', 2, 2, {}}},
      {"xtransfer (IfHeaderExists) \"ab\" from file base to file out ;", {}, {"ab  ", fbase, fout, 'y', 1, 1, {}}},
      {"xtransfer \"RD01\" from file base2 to updated file ;", {}, {"RD01", fbase2, -fbase2, 'n', 1, 1, {}}},
      {"xtransfer \"WH\" from file base to file out2 ;", {}, {"WH  ", fbase, fout2, 'n', 1, 1, {}}},
      // Not to the updated file: all unwritten.
      {"xtransfer unwritten from file base to updated file ;",
       {},
       {" % w", fbase, -fbase, 'n', 0, 0, unwritten_updated}},
      // Clashes with earlier transfers.
      {"xtransfer unread from file base to updated file ;",
       {{" % r", fbase, -fbase}},
       {" % r", fbase, -fbase, 'n', 1, 0, {again}}},
      {"xtransfer unread from file base to file out ;",
       {{" % w", fbase, fout2}, {" % r", fbase, fout}},
       {" % r", fbase, fout, 'n', 2, 0, {again}}},
      {"xtransfer unwritten from file base to file out ;",
       {{" % r", fbase, fout}},
       {" % w",
        fbase,
        fout,
        'n',
        1,
        0,
        {" This transfers all unwritten from file \"base\" to file \"out\".",
         " A previous TRANSFER statement transfers all unread", "  between the same files.", together}}},
      {"xtransfer unread from file base to file out ;",
       {{" % w", fbase, fout}},
       {" % r",
        fbase,
        fout,
        'n',
        1,
        0,
        {" This transfers all unread from file \"base\" to file \"out\".",
         " A previous TRANSFER statement transfers all unwritten", "  between the same files.", together}}},
      {"xtransfer \"ab\" from file base2 to file out ;",
       {{"AB", fbase, fout}},
       {"ab  ",
        fbase2,
        fout,
        'n',
        1,
        0,
        {" A previous TRANSFER statement writes to the", "  same header \"ab  \" on this file 'out'."}}},
      {"xtransfer \"ab\" from file base to updated file ;",
       {{"Ab", fbase, -fbase}},
       {"ab  ",
        fbase,
        -fbase,
        'n',
        1,
        0,
        {" A previous TRANSFER statement writes to the", "  same header \"ab  \" on updated file 'base'."}}},
      // With writes and reads.
      {"xtransfer \"wh\" from file base to file out ;",
       {},
       {"wh  ",
        fbase,
        fout,
        'n',
        0,
        0,
        {" A previous WRITE statement writes to the", "  same header \"wh  \" on this file 'out'."}}},
      {"xtransfer \"rd01\" from file base to updated file ;",
       {},
       {"rd01",
        fbase,
        -fbase,
        'n',
        0,
        0,
        {" A previous READ statement means is a write to the", "  same header \"rd01\" on updated file 'base'."}}},
      // Headers.
      {"xtransfer \"abcde\" from file base to file out ;",
       {},
       {"abcd", fbase, fout, 'n', 0, 0, {" Headers are limited to 4 characters."}}},
      {"xtransfer \"    \" from file base to file out ;",
       {},
       {"    ", fbase, fout, 'n', 0, 0, {" Headers must contain an nonblank character."}}},
      {"xtransfer \"\" from file base to file out ;",
       {},
       {"    ", fbase, fout, 'n', 0, 0, {" Headers must contain an nonblank character."}}},
      {"xtransfer (ifheaderexists) unread from file base to file out ;",
       {},
       {" % r", fbase, fout, 'y', 0, 0, {" Expecting header after qualifier (IFHEADEREXISTS)."}}},
      {"xtransfer (ifheaderexists) (ifheaderexists) \"ab\" from file base to file out ;",
       {},
       {"    ", 0, 0, 'y', 0, 0, {" Expecting header after qualifier (IFHEADEREXISTS).", " Expecting header."}}},
      {"xtransfer from file base to file out ;",
       {},
       {"    ", 0, 0, 'n', 0, 0, {" Expecting header or \"UNREAD\" or \"UNWRITTEN\" or \"(IFHEADEREXISTS)\"."}}},
      {"xtransfer (header) \"ab\" from file base to file out ;",
       {},
       {"    ", 0, 0, 'n', 0, 0, {" Expecting 'IFHEADEREXISTS'."}}},
      {"xtransfer (\"ab\") from file base to file out ;",
       {},
       {"    ", 0, 0, 'n', 0, 0, {" Expecting qualifier \"IFHEADEREXISTS\"."}}},
      {"xtransfer (ifheaderexists \"ab\" from file base to file out ;",
       {},
       {"    ", 0, 0, 'y', 0, 0, {" Expecting ')'."}}},
      // Files.
      {"xtransfer \"ab\" from file txt to file out ;", {}, {"ab  ", ftxt, fout, 'n', 0, 0, not_ha}},
      {"xtransfer \"ab\" from file base to file base2 ;",
       {},
       {"ab  ", fbase, fbase2, 'n', 0, 0, {" New file required here."}}},
      {"xtransfer \"ab\" from file base to file otxt ;",
       {},
       {"ab  ",
        fbase,
        fotxt,
        'n',
        0,
        0,
        {" Transfer statements only apply to Header Array files.",
         "  Logical file \"otxt\" is not a Header Array file.", " New file required here."}}},
      {"xtransfer \"ab\" from file out to file out2 ;",
       {},
       {"ab  ", fout, fout2, 'n', 0, 0, {" Old file required here."}}},
      {"xtransfer \"ab\" from file nofile to file out ;", {}, {"ab  ", 0, fout, 'n', 0, 0, {" Unknown logical file."}}},
      {"xtransfer \"ab\" from file 12 to file out ;",
       {},
       {"ab  ", 0, 0, 'n', 0, 0, {" Expecting logical name of file original data is on."}}},
      {"xtransfer \"ab\" from file base to file \"out\" ;",
       {},
       {"ab  ", fbase, 0, 'n', 0, 0, {" Expecting logical name of file data is to be transferred to."}}},
      // The words.
      {"xtransfer \"ab\" file base to file out ;", {}, {"ab  ", 0, 0, 'n', 0, 0, {" Expecting 'FROM'."}}},
      {"xtransfer \"ab\" from base to file out ;", {}, {"ab  ", 0, 0, 'n', 0, 0, {" Expecting 'FILE'."}}},
      {"xtransfer \"ab\" from file base file out ;", {}, {"ab  ", fbase, 0, 'n', 0, 0, {" Expecting 'TO'."}}},
      {"xtransfer \"ab\" from file base to new file out ;", {}, {"ab  ", fbase, 0, 'n', 0, 0, {" Expecting 'FILE'."}}},
      {"xtransfer \"ab\" from file base to updated out ;",
       {},
       {"ab  ", fbase, -fbase, 'n', 0, 0, {" Expecting 'FILE'."}}},
      {"xtransfer \"ab\" from file base to file out out ;", {}, {"ab  ", fbase, fout, 'n', 0, 0, {" Expecting ';'."}}},
  };
  for (const tr_case& c : cases) {
    // Names the statement in each failure, as the cases share one line of checks.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse(c.text, c.before), c.want);
  }
}

// Two ways a statement can fail that parse() doesn't allow for: the text ends early, and the
// transfer table is full.
TEST_F(TransferStatement, EndOfTextAndNoRoom) {
  zpsdec::reset();
  vx::statement_context ctx = statement("xtransfer \"ab\" from file base to file out ;");
  // Ends the text behind the header: 9 characters of keyword, a blank, 4 for "ab" with its quotes
  // and a blank make 15, so FROM is cut off.
  ctx.lastpos = 15;
  int32_t eos = 0, newtr = -1;
  zpstr_model(eos, numfl, newtr, ctx, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(eos, 1);
  EXPECT_EQ(newtr, 0);
  // The end of the text gives the same message as a wrong word would; EOS is what sets the two
  // apart.
  EXPECT_EQ(inf_lines(), (strings{" Expecting 'FROM'."}));

  // With NUMTR at its limit there is no entry NUMTR + 1 to parse into. This must come back as an
  // internal error, with no new number and the count unchanged.
  kxinc5::st.numtr = kxinc5::st.mmntr;
  ctx = statement("xtransfer \"ab\" from file base to file out ;");
  zpstr_model(eos, numfl, newtr, ctx, e);
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_EQ(newtr, 0);
  EXPECT_EQ(kxinc5::st.numtr, kxinc5::st.mmntr);
}

// Arguments that no statement could lead to are faults of the caller. They must set an error text
// and the internal error flag and print the routine's trace line, and not be taken for a clash.
TEST_F(TransferStatement, ClashCheckInternalErrors) {
  const kxinc5::state& k = kxinc5::st;
  const kxinc1::state& c = kxinc1::st;
  // The count of transfers is given as 0, so none is looked at; the tables are held by reference
  // and must outlive this object.
  const header_uses uses{0, k.trhd, k.trfln1, k.trfln2, k.numwr, k.wrfln, k.wrhd, c.numrd, c.rdfln, c.rdhd, k.fllnam};
  const vx::statement_context ctx = statement("xtransfer \"ab\" from file base to file out ;");
  struct bad {
    int32_t file;
    std::string header;
    char mode;
    std::string error;
  };
  // Each case has one bad argument: file number 0, a blank header, then an unknown mode.
  const bad cases[] = {
      {0, "ab", 'w', "E-Unexpected WRFLNO/WRHEAD"},
      {fout, "    ", 'u', "E-Unexpected WRFLNO/WRHEAD"},
      {fout, "ab", 'x', "E-Unexpected WRFLTP"},
  };
  for (const bad& b : cases) {
    clean();
    // Cleared for each case, or the flag set by the first would satisfy the check in the later
    // ones.
    vxbas1::st.vxinternalerroroccurred = 0;
    // The expected 0 shows that the call sets CLASH even when it fails.
    int32_t clash = -1;
    zpswtr(b.file, b.header, b.mode, uses, 1, clash, ctx, e);
    EXPECT_EQ(err(), b.error);
    EXPECT_EQ(clash, 0);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZPSWTR)")) << out();
  }
}

// The look-up ignores case and tries the coefficients first. Number and kind belong together,
// since both tables count from 1: "price" and "X" both give number 1.
TEST_F(TransferStatement, CoefficientsThenVariables) {
  struct cv {
    std::string name;
    int32_t found;
    char kind;
    int32_t number;
    char postsim;
  };
  const cv cases[] = {
      {"price", 1, 'c', 1, 'y'},  // a coefficient before a variable of its name
      {"Qty", 1, 'c', 2, 'n'},
      {"X", 1, 'v', 1, ' '},
      {"y", 0, ' ', 0, ' '},
  };
  const kxinc1::state& c = kxinc1::st;
  for (const cv& w : cases) {
    SCOPED_TRACE(w.name);
    // None of these starting values is a valid answer, so each output must be set by the call,
    // also when the name isn't found.
    int32_t found = -1, number = -1;
    char kind = '?', postsim = '?';
    zpsmcv(w.name, found, kind, number, c.numcs, c.csnam, c.numvc, c.vcnam, postsim, e);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(found, w.found);
    EXPECT_EQ(kind, w.kind);
    EXPECT_EQ(number, w.number);
    EXPECT_EQ(postsim, w.postsim);
  }
}

}  // namespace
