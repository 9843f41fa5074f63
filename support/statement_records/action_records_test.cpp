/*
 * Runs the st, ss and tr writers on small set tables and compares what lands on the file, byte for
 * byte, with records built by hand. The fixture class supplies the tables, the units and the error
 * text; helpers fill in the long argument lists. Error cases check the message, the writer's name
 * in the trace and how many records were written before the stop. The last test writes a file of
 * mixed actions and takes it back through the readers, in file order, so both sides of the record
 * layout are held together.
 */
#include "statement_records/action_records.h"

#include <functional>
#include <string>
#include <vector>

#include "exs_fixture.h"
#include "run_frame/fault_points.h"
#include "run_frame/unit_files.h"
#include "statement_records/rwd_actions.h"
#include "statements/set_executor.h"
#include "statements/statement_records.h"
#include "statements/subsets.h"

namespace {

using namespace exstest;
using recdump::rec;

// The values a SET passes for its set record's fields 6 and 8 to 15.
struct set_input {
  // The defaults describe a set given by a fixed list: both codes are 0, which matches no
  // definition code, so kind and operands stay empty.
  int32_t setno = A;
  char szst = 'f';
  int32_t elfn = 0;
  std::string elhd{};
  int32_t szcn = 0, iscn = 0, iecn = 0, isin = 0, iein = 0;
  std::string stem{};
  char postsim = 'n';
};

// The tables belong to kxinc5 and are shared by the helpers and the tests, so a test that changes
// an entry does so before it calls a writer.
class action_records : public exs {
 protected:
  // Hands the unit back so that a test can open, write and keep the unit in one expression.
  int32_t write_set(int32_t unit, const set_input& s) {
    const kxinc5::state& k = kxinc5::st;
    zpcdst(unit, s.setno, s.postsim, k.stnm, k.szub, k.stelst, k.sttp, s.szst, s.elfn, s.elhd, s.szcn, s.iscn, s.iecn,
           s.isin, s.iein, s.stem, e);
    return unit;
  }
  // The set record expected: the inputs and the set's tables as they are,
  // the kind, operands and condition flag as derived.
  static std::string set_payload(const set_input& s, char kind, int32_t op1, int32_t op2, int32_t cond) {
    const kxinc5::state& k = kxinc5::st;
    // Field order follows the record, not set_input: the positions ISIN and IEIN come before SZCN
    // and the codes. Short texts are padded to the field width, as an unpadded name would shift
    // every later field.
    return rec()
        .t("    ")
        .i(s.setno)
        .t(pad(k.stnm(s.setno), 12))
        .i(k.szub(s.setno))
        .t(k.sttp(s.setno))
        .t(one(s.szst))
        .t(k.stelst(s.setno))
        .i(s.elfn)
        .t(pad(s.elhd, 4))
        .i(s.isin)
        .i(s.iein)
        .i(s.szcn)
        .i(s.iscn)
        .i(s.iecn)
        .t(pad(s.stem, 6))
        .t(one(kind))
        .i(op1)
        .i(op2)
        .i(cond)
        .t(one(s.postsim));
  }
  // TXT and NUMS are passed for every kind. The cases by elements therefore show that the writer
  // drops them, and the cases by numbers that it keeps them.
  void write_subset(int32_t unit, int32_t ssno, char kind, int32_t iscn = 0, int32_t iecn = 0, int32_t isin = 0,
                    int32_t iein = 0, int32_t info = 1, char postsim = 'n') {
    const kxinc5::state& k = kxinc5::st;
    zpcdss(unit, ssno, postsim, k.ssltsn, k.ssbgsn, kind, TXT, "NUMS", iscn, iecn, isin, iein, k.stnm, k.sttp, k.stelst,
           info, e);
  }
  // The subset-information record: blanks, subset number, type letter of the small set, its number
  // and the kind.
  static std::string info(int32_t ssno, char type, int32_t small, char kind) {
    return rec().t("    ").i(ssno).t(one(type)).i(small).t(one(kind));
  }
};

// Each case gives the inputs and the four derived fields expected: kind, two operands and
// condition flag. The ranked and expression cases pass nonzero positions (3 and 4, 5 and 6) to
// show that these are not copied to the operands, while the condition case copies A and 2 and sets
// the flag. The case with -130 and -140 shows that one matching code is not enough.
TEST_F(action_records, SetRecordsDeriveTheDefinitionFromBothCodes) {
  const struct {
    std::string what;
    set_input in;
    char kind;
    int32_t op1, op2, cond;
  } cases[] = {
      {"fixed list", {}, ' ', 0, 0, 0},
      {"equal", {.setno = Y, .szst = 'u', .iscn = -130, .iecn = -130, .isin = Z, .iein = Z}, '=', Z, Z, 0},
      {"product", {.setno = B, .szst = 'p', .iscn = -140, .iecn = -140, .isin = A, .iein = S}, 'p', A, S, 0},
      {"ranked", {.setno = B, .iscn = -210, .iecn = -210, .isin = 3, .iein = 4}, 'r', 0, 0, 0},
      {"expression", {.setno = B, .szst = 'e', .iscn = -150, .iecn = -150, .isin = 5, .iein = 6}, 'e', 0, 0, 0},
      {"complement", {.setno = U, .szst = 'c', .iscn = -100, .iecn = -100, .isin = A, .iein = X}, 'e', 0, 0, 0},
      {"condition", {.setno = B, .iscn = -200, .iecn = -200, .isin = A, .iein = 2}, ' ', A, 2, 1},
      {"one code only", {.setno = Y, .iscn = -130, .iecn = -140, .isin = Z, .iein = Z}, ' ', 0, 0, 0},
      {"size coefficient", {.setno = R, .szst = 'c', .elfn = HA, .elhd = "RNAM", .szcn = 5}, ' ', 0, 0, 0},
      {"intertemporal",
       {.setno = T, .szst = 'i', .szcn = 2, .iscn = 3, .iecn = 4, .isin = 0, .iein = 1, .stem = "yr", .postsim = 'y'},
       ' ',
       0,
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new unit for each case, so the file holds just this action.
    const int32_t u = write_set(unit_on(), c.in);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(written(u), (strings{tag("st"), set_payload(c.in, c.kind, c.op1, c.op2, c.cond)}));
    // Fixed length whatever the kind: 12 integers of 4 bytes make 48, the texts and letters 27.
    EXPECT_EQ(written(u).back().size(), 75u);
  }
}

TEST_F(action_records, ComplementOfAKnownOrIntertemporalSetIsAnInternalErrorAfterTheTag) {
  // A fails on its element status, as its names are known; T fails on its type. Either one alone
  // must be enough to refuse the complement.
  for (int32_t setno : {A, T}) {
    // Clears the error left by the round before, which would otherwise be taken for this one's.
    clean();
    const int32_t u = write_set(unit_on(), {.setno = setno, .iscn = -100, .iecn = -100, .isin = A, .iein = X});
    EXPECT_EQ(err(), "E-Expected simple KU set complement");
    EXPECT_TRUE(boxed());
    EXPECT_TRUE(printed("ZPCDST"));
    // The check sits behind the tag write, so one record is already on the file.
    EXPECT_EQ(written(u), strings{tag("st")});
  }
}

// Compares whole files, so an extra, missing or misplaced record fails as well as a wrong field.
// The complement cases differ in their chain: removing A from A needs no subset and writes depth
// 0, while removing X from A passes X_Y, Y_Z and Z_A and writes depth 3 followed by those numbers.
// The intertemporal record has the status letter where the others have the kind.
TEST_F(action_records, SubsetRecordsOfEachLayout) {
  const struct {
    std::string what;
    int32_t ssno;
    char kind;
    int32_t iscn, iecn, isin, iein, info;
    strings want;
  } cases[] = {
      {"by elements: no file nor header whatever is passed",
       S_A,
       'e',
       0,
       0,
       0,
       0,
       1,
       {tag("ss"), info(S_A, 'n', S, 'e'),
        rec().t("    ").i(S_A).i(S).i(A).t("e").i(0).t("    ").t(pad("S", 12)).t(pad("A", 12)).t("n")}},
      {"by numbers: the caller's file and header",
       S_A,
       'n',
       0,
       0,
       0,
       0,
       1,
       {tag("ss"), info(S_A, 'n', S, 'n'),
        rec().t("    ").i(S_A).i(S).i(A).t("n").i(TXT).t("NUMS").t(pad("S", 12)).t(pad("A", 12)).t("n")}},
      {"without the information record",
       S_A,
       'e',
       0,
       0,
       0,
       0,
       0,
       {tag("ss"), rec().t("    ").i(S_A).i(S).i(A).t("e").i(0).t("    ").t(pad("S", 12)).t(pad("A", 12)).t("n")}},
      {"intertemporal",
       T2_T,
       'e',
       0,
       0,
       0,
       0,
       1,
       {tag("ss"), info(T2_T, 'i', T2, 'e'),
        rec().t("    ").i(T2_T).i(T2).i(T).t("i").t(pad("T2", 12)).t(pad("T", 12)).t("n")}},
      {"complement of the big set itself: empty chain",
       U0_A,
       'C',
       -100,
       -100,
       A,
       A,
       1,
       {tag("ss"), info(U0_A, 'n', U0, 'C'), rec().t("    ").i(A).i(A).i(0).t(pad("U0", 12)).t(pad("A", 12)).t("n")}},
      {"complement through three subsets, nearest the removed set first",
       U_A,
       'C',
       -100,
       -100,
       A,
       X,
       1,
       {tag("ss"), info(U_A, 'n', U, 'C'),
        rec().t("    ").i(A).i(X).i(3).i(X_Y).i(Y_Z).i(Z_A).t(pad("U", 12)).t(pad("A", 12)).t("n")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t u = unit_on();
    // INFO is 1 in all cases but one, where the subset record must follow the tag directly.
    write_subset(u, c.ssno, c.kind, c.iscn, c.iecn, c.isin, c.iein, c.info);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(written(u), c.want);
  }
}

TEST_F(action_records, ComplementChainsLeaveOutPostSimulationSubsetsOnlyForAMainPartSubset) {
  // Breaks the only path used from X to A in its middle: X_Y and Z_A stay main-part subsets, but
  // without Y_Z they do not connect.
  kxinc5::st.sspostsim(Y_Z).set("y");
  write_subset(unit_on(), U_A, 'C', -100, -100, A, X, 1, 'n');
  EXPECT_EQ(err(), "E-Not subset");
  clean();
  const int32_t u = unit_on();
  // The same tables with flag y: the search may now use Y_Z, and the chain of three comes back
  // whole.
  write_subset(u, U_A, 'C', -100, -100, A, X, 1, 'y');
  EXPECT_EQ(err(), "");
  EXPECT_EQ(written(u).back(),
            rec().t("    ").i(A).i(X).i(3).i(X_Y).i(Y_Z).i(Z_A).t(pad("U", 12)).t(pad("A", 12)).t("y").str());
}

TEST_F(action_records, ComplementChainsLongerThanTwoHundredSubsetsAreFound) {
  // Sets W1 .. W205, each a subset of the next, W205 of A; U is A without W1.
  constexpr int32_t n = 205;
  // The tables are asked for at the larger size first, because rows beyond NSETS and NSUBSETS are
  // written below; fill() then sets up the usual entries.
  vx::ftext e2(70);
  kxinc5::allst("d", NSETS + n, e2);
  kxinc5::allss("d", NSUBSETS + n, e2);
  ASSERT_TRUE(vxtest::blank(e2));
  fill();
  kxinc5::state& k = kxinc5::st;
  // Subset i joins W(i) to W(i+1), so 1 joins W1 to W2 and 204 joins W204 to W205; the last, 205,
  // joins W205 to A.
  for (int32_t i = 1; i <= n; ++i) {
    k.stnm(NSETS + i).set("W" + std::to_string(i));
    k.sttp(NSETS + i).set("n");
    k.ssltsn(NSUBSETS + i) = NSETS + i;
    k.ssbgsn(NSUBSETS + i) = i < n ? NSETS + i + 1 : A;
    k.sspostsim(NSUBSETS + i).set("n");
  }
  k.numst = NSETS + n;
  // The writer takes its subset count from nssbfi, not from kxinc5. Left at the old value, it
  // would keep the new subsets out of the search and the chain would not be found.
  k.numss = nssbfi::st.nssbfi = NSUBSETS + n;
  const int32_t u = unit_on();
  write_subset(u, U_A, 'C', -100, -100, A, NSETS + 1);
  ASSERT_EQ(err(), "");
  const std::string r = written(u).back();
  // Depth is at byte 12, behind the blanks, the big set and the removed set, 4 bytes each; the
  // chain starts at byte 16.
  EXPECT_EQ(recdump::i32(r, 12), n);
  // The chain runs from the removed set upward, so the subset of W1 comes first and the one that
  // reaches A comes last.
  EXPECT_EQ(recdump::ints(r, 16, n).front(), NSUBSETS + 1);
  EXPECT_EQ(recdump::ints(r, 16, n).back(), NSUBSETS + n);
}

// Each case breaks one rule of the ss action. A count of 2 means that the tag and the information
// record were out before the rule was tested; the case of different types is caught earlier and
// leaves the file empty.
TEST_F(action_records, BrokenSubsetContractsAreInternalErrors) {
  const struct {
    std::string what;
    int32_t ssno;
    char kind;
    int32_t iscn, iecn, isin, iein;
    std::string message;
    std::size_t records;  // written before the error
  } cases[] = {
      {"intertemporal sets of different status", TF_T, 'e', 0, 0, 0, 0, "E-Expected ELST equal", 2},
      {"complement of sets with known names", S_A, 'C', -100, -100, A, X, "E-Expected special KUSimpleComplement case",
       2},
      {"complement of intertemporal sets", T2_T, 'C', -100, -100, T, T, "E-Expected special KUSimpleComplement case",
       2},
      {"complement without its codes", U_A, 'C', -100, -150, A, X, "E-Unexpected STISECN values", 2},
      {"complement within another set", U_A, 'C', -100, -100, B, X, recdump::expanded("E 1 765"), 2},
      {"complement of a set outside the big set", U_A, 'C', -100, -100, A, B, "E-Not subset", 2},
      {"sets of different types: nothing written", B_T, 'e', 0, 0, 0, 0, "E-Unexpected set types for subset", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clean();
    // The information record is left on by default here, which is why the later errors count two
    // records and not one.
    const int32_t u = unit_on();
    write_subset(u, c.ssno, c.kind, c.iscn, c.iecn, c.isin, c.iein);
    EXPECT_EQ(err(), c.message);
    EXPECT_TRUE(boxed());
    EXPECT_TRUE(printed("ZPCDSS"));
    EXPECT_EQ(written(u).size(), c.records);
  }
}

TEST_F(action_records, TransferOfAllUnreadHeadersToTheUpdatedFile) {
  kxinc5::state& k = kxinc5::st;
  // The from file 3 and the to file -3 differ in sign only, so the test shows that the sign is
  // kept and that the two are not swapped.
  k.trhd(2).set(" % r");
  k.trfln1(2) = 3;
  k.trfln2(2) = -3;
  k.trifheaderexists(2).set("n");
  const int32_t u = unit_on();
  zpcdtr(u, 2, k.trfln1, k.trfln2, k.trhd, k.trifheaderexists, e);
  EXPECT_EQ(err(), "");
  // The leading blank of the header must survive, since the field is compared with all four
  // characters.
  EXPECT_EQ(written(u), (strings{tag("tr"), rec().t("    ").t(" % r").i(3).i(-3).t("n")}));
}

TEST_F(action_records, AFailedWriteIsReportedWithTheWritersName) {
  const kxinc5::state& k = kxinc5::st;
  // The record counts include the tag; the subset has three because its information record is on.
  const struct {
    std::string name;
    std::function<void(int32_t)> call;
    int records;
  } writers[] = {
      {"ZPCDST", [&](int32_t u) { write_set(u, {}); }, 2},
      {"ZPCDSS", [&](int32_t u) { write_subset(u, S_A, 'e'); }, 3},
      {"ZPCDTR", [&](int32_t u) { zpcdtr(u, 1, k.trfln1, k.trfln2, k.trhd, k.trifheaderexists, e); }, 2},
  };
  for (const auto& w : writers) {
    // Fails each record in turn: with n = 3 for ZPCDSS the tag and the information record are
    // written and the subset record is not, so the file holds 2.
    for (int n = 1; n <= w.records; ++n) {
      SCOPED_TRACE(w.name + " record " + std::to_string(n));
      clean();
      const int32_t u = unit_on();
      vxfault::arm(n);
      w.call(u);
      // Disarmed before the file is read back, so that no fault is left waiting for the calls that
      // follow.
      vxfault::disarm();
      EXPECT_EQ(err(), "E-WRITE ERROR");
      EXPECT_TRUE(printed(w.name));
      EXPECT_EQ(written(u).size(), static_cast<std::size_t>(n - 1));
    }
  }
}

// A file of actions read back as the driver and the executors read it.
TEST_F(action_records, TheReadersTakeTheActionsBack) {
  // All actions go to one unit without a rewind in between, so the reads below must follow the
  // same order: two st, two ss, tr, 3t, dn. A reader that took a record too many or too few would
  // throw off everything after it.
  const int32_t u = unit_on();
  write_set(u, {.setno = A, .szst = 'f'});
  write_set(u, {.setno = U, .szst = 'c', .iscn = -100, .iecn = -100, .isin = A, .iein = X});
  write_subset(u, S_A, 'n');
  write_subset(u, U_A, 'C', -100, -100, A, X);
  kxinc5::st.trhd(1).set("HDR1");
  kxinc5::st.trfln1(1) = 1;
  kxinc5::st.trfln2(1) = 2;
  kxinc5::st.trifheaderexists(1).set("y");
  zpcdtr(u, 1, kxinc5::st.trfln1, kxinc5::st.trfln2, kxinc5::st.trhd, kxinc5::st.trifheaderexists, e);
  stream s;
  s.op("BWRIT").op("rv").op("in").all(1, S).tok("rv", C).index(1).element(3, B).eall().to_ha("CCCC", "c values");
  s.op("EWRIT");
  zpcd3t(9, u, "wr", 1, s.last(), 'n', "lab", " ", s.rec, 1, model_rwd_tables(NFILES), e);
  // The closing action is a tag alone, with no data record behind it.
  vx::write_action_tag(u, "dn", "TEST", e);
  ASSERT_EQ(err(), "");
  // The file stands at its end after the last write.
  ASSERT_EQ(vxfiles::rewind(u), 0);

  const vx::record_source src{u, vx::runs::read_report::own, "TEST"};
  vx::ftext actp(2);
  // st: the driver reads the tag and steps back; the executor reads tag and
  // record ahead, steps back over both, and reads them again.
  ASSERT_TRUE(vx::read_tag(src, actp, e));
  EXPECT_EQ(actp.str(), "st");
  // One step back covers the tag, the only record read so far.
  ASSERT_EQ(vxfiles::backspace(u), 0);
  // The values start at -1 because 0 is what the record holds for the coefficient; a variable left
  // untouched would show.
  int32_t setno = 0, szcn = -1, iscn = -1, iecn = -1;
  zgrsti("zg", u, setno, szcn, iscn, iecn, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(setno, A);
  EXPECT_EQ(szcn, 0);
  vx::set_record sr;
  ASSERT_TRUE(vx::read_tag(src, actp, e));
  ASSERT_TRUE(vx::read_set_record(src, sr, e));
  EXPECT_EQ(sr.n1, A);
  EXPECT_EQ(sr.stnm.str(), pad("A", 12));
  // The field read as iscomp is the writer's kind: blank for the fixed list A, e for the
  // complement U.
  EXPECT_EQ(sr.iscomp, ' ');
  ASSERT_TRUE(vx::read_tag(src, actp, e));
  ASSERT_TRUE(vx::read_set_record(src, sr, e));
  EXPECT_EQ(sr.n1, U);
  EXPECT_EQ(sr.iscomp, 'e');
  EXPECT_EQ(sr.stpostsim, 'n');

  // ss: the driver reads the information record and steps back over it;
  // the executor reads it for good.
  ASSERT_TRUE(vx::read_tag(src, actp, e));
  EXPECT_EQ(actp.str(), "ss");
  for (int32_t backsp : {1, 0}) {
    int32_t ssno = 0, litsn = 0;
    vx::ftext settp(1), sstp(1);
    zgrssi(u, backsp, ssno, settp, litsn, sstp, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(ssno, S_A);
    EXPECT_EQ(settp.str(), "n");
    EXPECT_EQ(litsn, S);
    EXPECT_EQ(sstp.str(), "n");
  }
  vx::subset_prerecord pre;
  vx::subset_record ss;
  // The information record has been taken for good by the pass with 0, so the subset record is
  // next.
  ASSERT_TRUE(vx::read_subset_record(src, ss, e));
  EXPECT_EQ(ss.bigsn, A);
  EXPECT_EQ(ss.ssenfn, TXT);
  EXPECT_EQ(ss.ssenhd.str(), "NUMS");
  EXPECT_EQ(ss.sspostsim, 'n');
  // The second ss action, the complement, is read without the step back, this time through the
  // plain record reader.
  ASSERT_TRUE(vx::read_tag(src, actp, e));
  ASSERT_TRUE(vx::read_subset_prerecord(src, pre, e));
  EXPECT_EQ(pre.sstp, 'C');
  vx::complement_subset_record cs;
  ASSERT_TRUE(vx::read_complement_subset_record(src, cs, e));
  EXPECT_EQ(cs.a, A);
  EXPECT_EQ(cs.b, X);
  // The depth tells the reader how many chain entries follow; the first is the subset nearest the
  // removed set X, the last the one that ends in A.
  ASSERT_EQ(cs.nssmap, 3);
  EXPECT_EQ(cs.chain(1), X_Y);
  EXPECT_EQ(cs.chain(3), Z_A);
  EXPECT_EQ(cs.big_name.str(), pad("A", 12));

  vx::transfer_record tr;
  ASSERT_TRUE(vx::read_tag(src, actp, e));
  EXPECT_EQ(actp.str(), "tr");
  ASSERT_TRUE(vx::read_transfer_record(src, tr, e));
  EXPECT_EQ(tr.trhead.str(), "HDR1");
  EXPECT_EQ(tr.fln2, 2);
  EXPECT_EQ(tr.ifheaderexists, 'y');

  vx::rwd_group g;
  ASSERT_TRUE(vx::read_tag(src, actp, e));
  EXPECT_EQ(actp.str(), "3t");
  ASSERT_TRUE(vx::read_rwd_group(src, g, e)) << err();
  EXPECT_EQ(g.tag.actp.str(), "wr");
  // The 9 given as first argument to zpcd3t comes back in the group's tag.
  EXPECT_EQ(g.tag.k, 9);
  EXPECT_EQ(g.main.argknd, 'S');
  EXPECT_EQ(g.main.csno, C);
  EXPECT_EQ(g.main.header.str(), "CCCC");
  // The label of three characters comes back filled with blanks to the 80 of its field.
  EXPECT_EQ(g.main.cmtxt.str(), pad("lab", 80));
  EXPECT_EQ(vxtest::trimmed(g.long_name), "c values");
  // Argument 2 was given as element 3 of B, and argument 1 ranges over S. The map of argument 1
  // has one subset, S_A, so the shared list of map entries holds one number.
  EXPECT_EQ(g.args.ieint(2), 3);
  EXPECT_EQ(g.args.argss(1), S);
  EXPECT_EQ(g.args.nssmap(1), 1);
  EXPECT_EQ(g.args.nmpsk, 1);
  EXPECT_EQ(g.args.mpsk(1), S_A);
  // Reaching the dn tag here shows that the group reader took exactly the records of its action.
  ASSERT_TRUE(vx::read_tag(src, actp, e));
  EXPECT_EQ(actp.str(), "dn");
}

}  // namespace
