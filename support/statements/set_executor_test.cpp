/*
 * Carries out SET statements against a small hand-made model and checks the set tables, the
 * element names, the printed lines and the error text they leave. The path of a case is build,
 * which fills the model tables, then statements, which frames the records and ends them with a
 * NEXT record, then zgst or zgrsti, and last names, map and next_record, which read the outcome
 * back. The model tables are shared by all the cases, so a case that needs other values sets them
 * after build, which would otherwise overwrite them. The run values rv and the coefficient store
 * belong to the fixture and carry over from one case to the next within a test.
 */
#include "statements/set_executor.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_writers.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/pass_state.h"
#include "model_tables/set_expressions.h"
#include "recdump.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "statements/coefficient_store.h"
#include "statements/statement_records.h"

namespace {

using recdump::rec;
using vxtest::trimmed;

// Gives the single-letter codes as text, both for the record's one-character fields and for the
// status and type columns of the set tables.
std::string executor_c1(char c) { return std::string(1, c); }

// The set record, field by field.
struct setrec {
  // The members stand in record order, and the designated initializers in the test tables must
  // follow the same order to compile. The defaults describe set 6, COM, so a row names only the
  // fields in which it differs.
  int32_t n1 = 6;
  std::string stnm = "COM";
  int32_t szub0 = 0;
  char type = 'n', szst = 'f', elst = 'f';
  int32_t stelfn = 0;
  std::string stelhd = "";
  int32_t isin = 0, iein = 0, szcn = 0, iscn = 0, iecn = 0;
  std::string istem = "";
  char iscomp = ' ';
  int32_t opno1 = 0, opno2 = 0, setcnd = 0;
  char post = 'n';
  // Writes the fields in the order of the members. Texts are padded to 12, 4 and 6 characters, so
  // the fields behind them keep their places however short the text is.
  std::string str() const {
    return rec()
        .t("FILP")
        .i(n1)
        .t(vx::padded(stnm, 12))
        .i(szub0)
        .t(executor_c1(type))
        .t(executor_c1(szst))
        .t(executor_c1(elst))
        .i(stelfn)
        .t(vx::padded(stelhd, 4))
        .i(isin)
        .i(iein)
        .i(szcn)
        .i(iscn)
        .i(iecn)
        .t(vx::padded(istem, 6))
        .t(executor_c1(iscomp))
        .i(opno1)
        .i(opno2)
        .i(setcnd)
        .t(executor_c1(post));
  }
};

// The integer scalars and the real vector the sizes and rankings use.
class small_store final : public vx::coefficient_store {
 public:
  // Both maps are keyed by coefficient number; build puts the three integer scalars and VAL in
  // them.
  std::map<int32_t, std::vector<float>> reals;
  std::map<int32_t, std::vector<int32_t>> ints;
  // The first letter of the coefficient's type decides which output is filled: "i" gives one
  // integer, anything else the whole real vector with its own length, 5 for VAL. The output is
  // tied to the vector's own memory, so the vector must not be resized while an output is in use.
  void ssctp(int32_t csno, vx::store_outputs& out, vx::fstr) override {
    if (kxinc1::st.cstp(csno)[0] == 'i') {
      const std::vector<int32_t> ext = {1};
      out.integer(1).associate(ints[csno].data(), 1, ext);
    } else {
      const std::vector<int32_t> ext = {static_cast<int32_t>(reals[csno].size())};
      out.real(1).associate(reals[csno].data(), 1, ext);
    }
  }
  // The interface asks for the remaining members too; they do nothing, since the SETs here take
  // their values through ssctp alone.
  void ssutp(int32_t, vx::real_outputs&, vx::fstr) override {}
  void ssvtp(int32_t, vx::real_outputs&, vx::fstr) override {}
  void ssal1c(int32_t, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssalac(int32_t, const vx::TextArr&, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssdaac(vx::fstr) override {}
};

// The model: sets 1 BIG (a..e), 2 SMALL (b d), 3 EMPTY, 4 T (intertemporal,
// p[0] p[1]), 5 UNK (size 2, names unknown), 6 COM (the set carried out),
// 7 LATER (x y, with room after the others); subset 1 has its map at SSMP(1),
// subset 2 none.  Coefficients 1 NCOM = 3, 2 TSTART = 2, 3 TEND = 4 and 4
// VAL over BIG.
class set_executor : public recdump::files {
 protected:
  void SetUp() override {
    recdump::files::SetUp();
    build();
  }
  // Rebuilds the model from nothing. STATUS, STTP and SZUB apply to COM only: whether its element
  // names are to be known ("k" or "u"), its type, and its maximum size, which must agree with
  // SZUB0 of the record that is then run.
  void build(char status = 'k', char sttp = 'n', int32_t szub = 0) {
    using kxinc5::st;
    // Cleared before anything is allocated, because a SET carried out by an earlier case has
    // changed sizes, addresses and names.
    kxinc5::reset();
    kxinc1::reset();
    kxinc3::reset();
    kxinc6::reset();
    zgtpei::reset();
    zgtpsi::reset();
    struct def {
      // The size is held apart from the names because the two can disagree: UNK has size 2 but no
      // names, and COM starts at -1, a size not yet known.
      const char* name;
      char stelst, sttp;
      std::vector<std::string> names;
      int32_t size;
    };
    const std::vector<def> sets = {{"BIG", 'k', 'n', {"a", "b", "c", "d", "e"}, 5},
                                   {"SMALL", 'k', 'n', {"b", "d"}, 2},
                                   {"EMPTY", 'k', 'n', {}, 0},
                                   {"T", 'k', 'i', {"p[0]", "p[1]"}, 2},
                                   {"UNK", 'u', 'n', {}, 2},
                                   {"COM", status, sttp, {}, -1},
                                   {"LATER", 'k', 'n', {"x", "y"}, 2}};
    kxinc5::allst("p", 7, e);
    kxinc5::allss("p", 2, e);
    st.numst = 7;
    st.numss = 2;
    // Room for exactly the names of the model, 5 + 2 + 2 + 2 = 11, so a SET that gives COM
    // elements needs more than is there.
    kxinc3::allel("p", 11, e);
    // Next free place in STEL. The blocks start at 1 for BIG, 6 for SMALL, 8 for EMPTY, 8 again
    // for T, because EMPTY takes no places, and 10 for LATER.
    int32_t at = 1;
    for (int32_t k = 1; k <= 7; ++k) {
      const def& d = sets[static_cast<std::size_t>(k - 1)];
      st.stnm(k).set(d.name);
      st.stelst(k).set(executor_c1(d.stelst));
      st.sttp(k).set(executor_c1(d.sttp));
      st.ssz(k) = d.size;
      st.szub(k) = d.size;
      // An empty set with status "k" still gets an address, as the layout walk counts it; UNK
      // (status "u") and COM (size -1) get none.
      if (d.stelst == 'k' && d.size >= 0) st.elad(k) = at;
      for (const auto& n : d.names) kxinc3::st.stel(at++).set(n);
    }
    // Replaces the -1 that the loop copied from COM's size.
    st.szub(6) = szub;
    zgtpei::st.tpstel() = 11;
    kxinc6::allssm("p", 10, e);
    // Only subset 1 is given a start, which is what lets a condition over subset 2 be refused with
    // "Unexpected SSMPST(OPNO2)".
    st.ssmpst(1) = 1;
    // The five places that subset 1's map takes, one for each element of BIG; the map of a
    // condition set is counted on from here.
    zgtpsi::st.nssmp() = 5;
    // With PRELIM at 1 and FSTPAS at 0 a main SET is due, so a test that sets no pass flags has
    // its SET carried out.
    zgprei::st.prelimsets() = 1;
    zgprei::st.prelim() = 1;
    layout::coefficients({{"NCOM", "i", {}}, {"TSTART", "i", {}}, {"TEND", "i", {}}, {"VAL", "r", {1}}});
    store.ints[1] = {3};
    store.ints[2] = {2};
    store.ints[3] = {4};
    // VAL for a to e in order. Ranked downwards this gives c e a d b (5 4 3 2 1), upwards b d a e
    // c.
    store.reals[4] = {3, 1, 5, 2, 4};
    vxstore::use(&store);
    // An ASSERT ends only the function it stands in, so after a failure here the calling test
    // still goes on.
    ASSERT_EQ(err(), "");
  }
  // Set 6's expression: set numbers and operator codes.
  void expression(const std::vector<int32_t>& terms) {
    // build leaves the expression tables alone, so they are cleared here first. Positive terms are
    // set numbers and negative ones operators: 1, -6, 2 gives a c e, the names of BIG that SMALL
    // does not have.
    zgbas1::reset();
    zgbas1::zgantermnsing(7, e);
    zgbas1::zgasetexparray(static_cast<int32_t>(terms.size()), e);
    zgbas1::zgasetsingletonarray(1, e);
    zgbas1::zgasetexpstack(0, e);
    ASSERT_EQ(err(), "");
    // The count belongs to set 6, so the terms are found only by a SET for COM.
    zgbas1::st.ntermssetexp(6) = static_cast<int32_t>(terms.size());
    for (std::size_t j = 0; j < terms.size(); ++j) zgbas1::st.setexparray(static_cast<int64_t>(j + 1)) = terms[j];
  }
  // The NEXT record added at the end shows where reading stopped: a SET that consumed exactly its
  // own records leaves NEXT to be read.
  void statements(std::vector<std::string> records) {
    records.push_back(rec().t("NEXT"));
    rv.axsun = unit_on(recdump::frame(records));
  }
  // Reads one tag record and returns its leading four characters, such as TAG1, FILP or NEXT. It
  // moves the unit on by that record, and its own error text e2 leaves e as the statement left it.
  std::string next_record() {
    vx::ftext actp(2), e2(70);
    vx::read_tag(vx::record_source{rv.axsun, vx::runs::read_report::own, "TEST"}, actp, e2);
    return std::string(vxbas1::st.tfilpb.view());
  }
  // Runs the SET of the record as a statement block does.
  void run(const setrec& r) {
    // Caller "zg" expects the tag record with "st" ahead of the set record, and finds the set
    // number by reading ahead, so SETNO can start at 0.
    statements({rec().t("TAG1").t("st"), r.str()});
    int32_t setno = 0;
    zgst("zg", setno, rv, e);
  }
  // The names of set S, trimmed and joined by blanks.
  std::string names(int32_t s) const {
    // A size of 0 or -1 gives an empty text without a look at ELAD, so it can be called for a set
    // that has no room.
    std::string r;
    for (int32_t j = 0; j < kxinc5::st.ssz(s); ++j)
      r += (j ? " " : "") + trimmed(kxinc3::st.stel(kxinc5::st.elad(s) + j));
    return r;
  }
  // The first N entries of SSMP, which is where subset 1's map lies.
  std::vector<int32_t> map(int32_t n) const {
    std::vector<int32_t> m;
    for (int32_t i = 1; i <= n; ++i) m.push_back(kxinc6::st.ssmp(i));
    return m;
  }
  // Not renewed by build: pass flags, units and the current read file stay as the previous case
  // left them unless the case sets them.
  vx::run_values rv;
  small_store store;
};

// A main SET ("n") runs in the preliminary pass, or in the first pass if the preliminary one is
// not marked done. A post-simulation SET ("y") runs with POSTSIMPASS2 at 1 and FSTPAS at 0; the
// sixth and seventh rows differ in FSTPAS alone.
TEST_F(set_executor, DueTest) {
  struct {
    char post;
    int32_t fstpas, prelim, prelimdone, postsimpass2;
    bool runs;
  } cases[] = {
      {'n', 0, 1, 0, 0, true},  {'n', 1, 0, 1, 0, false}, {'n', 0, 0, 0, 0, false}, {'n', 1, 0, 0, 0, true},
      {'y', 0, 1, 0, 0, false}, {'y', 0, 0, 1, 1, true},  {'y', 1, 0, 1, 1, false}, {'y', 0, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.post << c.fstpas << c.prelim << c.prelimdone << c.postsimpass2);
    clean();
    build('u', 'n', 4);
    rv.fstpas = c.fstpas;
    // Set after build, which has just put PRELIM back to 1.
    zgprei::st.prelim() = c.prelim;
    zgprei::st.prelimdone() = c.prelimdone;
    zgpostsim1::st.postsimpass2() = c.postsimpass2;
    run({.szub0 = 4, .elst = 'u', .post = c.post});
    EXPECT_EQ(err(), "");
    // A SET that is not due leaves the size at -1 and prints nothing.
    EXPECT_EQ(kxinc5::st.ssz(6), c.runs ? 4 : -1);
    EXPECT_EQ(out(), c.runs ? " Set 'COM'\n   [Set has size 4.]\n" : "");
    // Holds for both outcomes: a SET that is not due must still consume its records, or the next
    // statement would be read from the wrong place.
    EXPECT_EQ(next_record(), "NEXT");
  }
}

// SZUB0 in the record stays 5 while SZUB in the table falls to 2, so the same record cannot be
// carried out twice.
TEST_F(set_executor, SecondRunWithoutPreliminaryDoneMeetsItsOldSize) {
  // Carried out in the preliminary pass, COM = SMALL takes SMALL's size 2,
  // which becomes its maximum size; the first pass carries it out again
  // unless the preliminary pass is marked done.
  build('k', 'n', 5);
  const setrec r{.szub0 = 5, .elst = '=', .iscomp = '=', .opno1 = 2};
  run(r);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc5::st.szub(6), 2);
  // PRELIM 0 with FSTPAS 1 is the first pass, where PRELIMDONE alone decides: at 1 the second run
  // only consumes its records, at 0 the third run carries the SET out and meets SZUB 2 against
  // SZUB0 5.
  zgprei::st.prelim() = 0;
  rv.fstpas = 1;
  zgprei::st.prelimdone() = 1;
  clean();
  run(r);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(out(), "");
  zgprei::st.prelimdone() = 0;
  run(r);
  EXPECT_EQ(err(), "E-SZUB0 problem");
  EXPECT_TRUE(printed("SZUB0=5, SZUB(SETNO)=2\n")) << out();
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

// Takes COM through the ways of giving a size and names. Intertemporal bounds add a coefficient to
// an offset, and an end before the start (5 to 2) gives size 0. A product varies its first set
// fastest, b_p[0] d_p[0] b_p[1] d_p[1]. Copying T to a plain set turns p[0] into p0. The range
// from -2000000000 to 2000000000 has 4000000001 elements and is reported as 2147483647.
TEST_F(set_executor, SizesAndNames) {
  struct {
    setrec r;
    // Status and type that COM has in the tables before the SET; some rows set them against the
    // record on purpose, to be refused.
    char status, sttp;
    int32_t size;
    std::string names, message;
    std::vector<std::string> lines;
    // True where the failure has to be flagged as an internal error; the size beyond 32 bits is
    // reported without that flag.
    bool box;
    // Terms of COM's set expression, empty for rows that use none.
    std::vector<int32_t> terms;
  } cases[] = {
      {{.szub0 = 4, .elst = 'u'}, 'u', 'n', 4, "", "", {}, false, {}},
      {{.szub0 = 9, .szst = 'c', .elst = 'u', .szcn = 1}, 'u', 'n', 3, "", "", {}, false, {}},
      {{.szub0 = 9, .szst = 'c', .elst = 'u'}, 'u', 'n', -1, "", "E-Unexpected SZCN", {}, true, {}},
      {{.szub0 = 9, .szst = 'c', .elst = 'u', .szcn = 7}, 'u', 'n', -1, "", "E-Unexpected SZCN", {}, true, {}},
      // START = 1 + 2, END = 0 + 4.
      {{.szub0 = 2, .type = 'i', .elst = 'i', .isin = 1, .iscn = 2, .iecn = 3, .istem = "t"},
       'k',
       'i',
       2,
       "t[3] t[4]",
       "",
       {},
       false,
       {}},
      {{.szub0 = 0, .type = 'i', .elst = 'i', .isin = 5, .iein = 2, .istem = "t"}, 'k', 'i', 0, "", "", {}, false, {}},
      {{.szub0 = 5, .type = 'i', .elst = 'i', .iein = 2, .istem = "t"},
       'k',
       'i',
       -1,
       "",
       "E-Size and Max size expected equal",
       {},
       true,
       {}},
      {{.elst = 'p', .iscomp = 'p', .opno1 = 1, .opno2 = 3}, 'k', 'n', 0, "", "", {}, false, {}},
      {{.elst = 'p', .iscomp = 'p', .opno1 = 2, .opno2 = 4},
       'k',
       'n',
       4,
       "b_p[0] d_p[0] b_p[1] d_p[1]",
       "",
       {},
       false,
       {}},
      {{.elst = 'p', .iscomp = 'p', .opno1 = 99, .opno2 = 4}, 'k', 'n', -1, "", "E-Unexpected OPNO1", {}, true, {}},
      {{.elst = 'R', .isin = 1, .iein = 4, .istem = "d", .iscomp = 'r'}, 'k', 'n', 5, "c e a d b", "", {}, false, {}},
      {{.elst = 'R', .isin = 1, .iein = 4, .istem = "u", .iscomp = 'r'}, 'k', 'n', 5, "b d a e c", "", {}, false, {}},
      {{.elst = 'R', .isin = 1, .iein = 4, .istem = "x", .iscomp = 'r'},
       'k',
       'n',
       5,
       "",
       "E-Unexpected ISTEM value for Set Ranked:x",
       {},
       true,
       {}},
      {{.elst = 'R', .isin = 1, .istem = "d", .iscomp = 'r'},
       'k',
       'n',
       5,
       "",
       "E-Unexpected IEIN value for ranked set",
       {},
       true,
       {}},
      {{.elst = '=', .iscomp = '=', .opno1 = 4},
       'k',
       'n',
       2,
       "p0 p1",
       "",
       {"  [Converting intertemporal set to non-intertemporal]"},
       false,
       {}},
      {{.elst = '=', .iscomp = '=', .opno1 = 2},
       'k',
       'i',
       2,
       "b d",
       "",
       {"  [Converting non-intertemporal set to intertemporal]"},
       false,
       {}},
      {{.elst = '=', .iscomp = '=', .opno1 = 1}, 'k', 'n', 5, "a b c d e", "", {}, false, {}},
      {{.elst = 'F', .opno1 = 1, .opno2 = 1, .setcnd = 1}, 'k', 'n', 3, "a c e", "", {}, false, {}},
      {{.elst = 'F', .opno1 = 1, .opno2 = 2, .setcnd = 1},
       'k',
       'n',
       -1,
       "",
       "E-Unexpected SSMPST(OPNO2)",
       {},
       true,
       {}},
      {{.szst = 'x', .elst = 'u'},
       'u',
       'n',
       -1,
       "",
       "E-Unexpected TYPE, SZST and/or ELST",
       {"TYPE=\"n\", SZST=\"x\"", "ELST=\"u\""},
       true,
       {}},
      {{.type = 'i', .elst = 'p', .iscomp = 'p', .opno1 = 1, .opno2 = 2},
       'k',
       'i',
       -1,
       "",
       "E-Unexpected ISCOMP/SETCND,TYPE",
       {},
       true,
       {}},
      {{.elst = 'E', .iscomp = 'e'}, 'k', 'n', 3, "a c e", "", {}, false, {1, -6, 2}},
      {{.elst = 'u', .iscomp = 'e'}, 'u', 'n', 3, "", "", {}, false, {1, -6, 5}},
      {{.elst = 'u', .iscomp = 'e'},
       'k',
       'n',
       -1,
       "",
       "E-Expect stelstUnknown",
       {"BIGSETNO=1, LITSETNO=5,", " STELST(BIGSETNO)=k, STELST(LITSETNO)=u", "STELST(SETNO)=k, SETNO=6"},
       true,
       {1, -6, 5}},
      {{.elst = 'u', .iscomp = 'e'}, 'u', 'n', -1, "", "E-Expect Non-Intertemporal sets", {}, true, {4, -6, 5}},
      // A size beyond 32 bits.
      {{.type = 'i', .szst = ' ', .elst = 'i', .isin = -2000000000, .iein = 2000000000, .istem = "t"},
       'k',
       'i',
       -1,
       "",
       "E-Unexpected set size",
       {" Error in specifying size of set 'COM'.", " Specified size 2147483647 exceeds maximum size 0."},
       false,
       {}},
  };
  for (const auto& c : cases) {
    // Drops the leading "FILP", which is the same in every row.
    SCOPED_TRACE(c.r.str().substr(4) + " " + c.message);
    clean();
    // The record's SZUB0 is used as the table's maximum too, so that a row fails for its own
    // reason and not with "SZUB0 problem".
    build(c.status, c.sttp, c.r.szub0);
    // Marks elements 1, 3 and 5 of BIG in subset 1's map, so the condition set is a c e. These
    // lines must follow build, which resets the map.
    kxinc6::st.ssmp(1) = 1;
    kxinc6::st.ssmp(3) = 1;
    kxinc6::st.ssmp(5) = 1;
    if (!c.terms.empty()) expression(c.terms);
    run(c.r);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.box ? 1 : 0);
    for (const auto& l : c.lines) EXPECT_TRUE(printed(l + "\n")) << l << "\n" << out();
    // A refused row ends here: its size and names in the table are not compared.
    if (!c.message.empty()) {
      EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGST)")) << out();
      continue;
    }
    EXPECT_EQ(kxinc5::st.ssz(6), c.size);
    // The maximum size follows the real one: with SZUB0 9 and NCOM 3, both SSZ and SZUB end at 3.
    EXPECT_EQ(kxinc5::st.szub(6), c.size);
    if (c.r.szcn == 1) {
      EXPECT_EQ(kxinc4::st.icmem(1), 3);  // fetched in the preliminary pass
    }
    // With status "u" the set gets a size but no names to compare.
    if (c.status == 'k') {
      EXPECT_EQ(names(6), c.names);
    }
    EXPECT_EQ(names(7), "x y");  // LATER, moved up when COM was given room
    EXPECT_TRUE(printed(" Set 'COM'\n")) << out();
    EXPECT_TRUE(printed("   [Set has size " + std::to_string(c.size) + ".]\n")) << out();
  }
}

// The map starts as one flag for each element of BIG and is rewritten as the numbers of the chosen
// elements, packed to the front: 1 0 1 0 1 becomes 1 3 5 0 0. NSSMP grows by the size of the new
// set, 5 + 3 = 8, and stays at 5 when nothing is chosen.
TEST_F(set_executor, ConditionSetMap) {
  struct {
    std::vector<int32_t> flags, map;
    int32_t nssmp;
  } cases[] = {{{1, 0, 1, 0, 1}, {1, 3, 5, 0, 0}, 8}, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 5}};
  for (const auto& c : cases) {
    build();
    // Written after build, which resets the map.
    for (int32_t i = 1; i <= 5; ++i) kxinc6::st.ssmp(i) = c.flags[static_cast<std::size_t>(i - 1)];
    run({.elst = 'F', .opno1 = 1, .opno2 = 1, .setcnd = 1});
    ASSERT_EQ(err(), "");
    EXPECT_EQ(map(5), c.map);
    EXPECT_EQ(zgtpsi::st.nssmp(), c.nssmp);
  }
}

TEST_F(set_executor, RoomAndLayout) {
  // COM gets LATER's place; LATER moves up by 2, its last name first.
  run({.elst = '=', .iscomp = '=', .opno1 = 2});
  ASSERT_EQ(err(), "");
  // The sets before COM fill 5 + 2 + 0 + 2 = 9 places, so COM starts at 10, and LATER follows its
  // two names at 12. The last place in use goes from 11 to 13.
  EXPECT_EQ(kxinc5::st.elad(6), 10);
  EXPECT_EQ(kxinc5::st.elad(7), 12);
  EXPECT_EQ(zgtpei::st.tpstel(), 13);
  EXPECT_EQ(names(6), "b d");
  EXPECT_EQ(names(7), "x y");
  // Without a later set with room the names go at the end.
  build();
  // Both the address and the size must go, since either one would keep LATER in the layout walk.
  // TPSTEL then falls back to 9, the end of T's names.
  kxinc5::st.elad(7) = 0;
  kxinc5::st.ssz(7) = -1;
  zgtpei::st.tpstel() = 9;
  run({.elst = '=', .iscomp = '=', .opno1 = 2});
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc5::st.elad(6), 10);
  EXPECT_EQ(names(6), "b d");
  // A broken layout is found after the names.
  build();
  // T should start at 1 + 5 + 2 + 0 = 8, so 9 breaks the chain of blocks.
  kxinc5::st.elad(4) = 9;
  clean();
  run({.elst = '=', .iscomp = '=', .opno1 = 2});
  EXPECT_EQ(err(), "E-ELAD,SSZ,STELST not consistent");
  EXPECT_TRUE(printed(" %% For set number 4, ELAD is 9 but it should be 8")) << out();
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

// Names are the stem with the offset in brackets while they fit 12 characters: abcdef[9998] is
// exactly that long. With 10000 elements the brackets go from the first name on, abcdef0, though
// abcdef[0] alone would fit. The stem with 1000000 has 13 characters even without brackets and is
// refused.
TEST_F(set_executor, GeneratedIntertemporalNames) {
  struct {
    std::string stem;
    int32_t first, last;
    // Position in the set, counted from 1, and the name expected there; the refused row lists
    // none, so its names are not looked up.
    std::vector<std::pair<int32_t, std::string>> names;
    std::string message;
  } cases[] = {
      {"p", 0, 2, {{1, "p[0]"}, {3, "p[2]"}}, ""},
      {"yr", 0, 99, {{1, "yr[0]"}, {100, "yr[99]"}}, ""},
      {"abcdef", 0, 9998, {{1, "abcdef[0]"}, {9999, "abcdef[9998]"}}, ""},
      {"abcdef", 0, 9999, {{1, "abcdef0"}, {10000, "abcdef9999"}}, ""},
      {"abcdef", 1, 1000000, {}, "E-ISTEM too long"},
      {"t", -1, 0, {{1, "t[-1]"}, {2, "t[0]"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem + " " + std::to_string(c.last));
    clean();
    build('k', 'i');
    run({.type = 'i', .szst = ' ', .elst = 'i', .isin = c.first, .iein = c.last, .istem = c.stem});
    EXPECT_EQ(err(), c.message);
    for (const auto& [j, n] : c.names) EXPECT_EQ(trimmed(kxinc3::st.stel(kxinc5::st.elad(6) + j - 1)), n);
    if (c.message.empty()) {
      // STIST keeps the offset of the first element, which can be negative.
      EXPECT_EQ(kxinc5::st.stist(6), c.first);
    }
  }
}

// Writes one header for each list of names and lets a SET read it. With SZST "e" the size is the
// number of names found, so three names pass against a maximum of 2; with "f" the count has to
// match. SERTAB 1 applies the rules on letters and characters; at 0 they are dropped, but blank
// names and names equal but for case are still refused.
TEST_F(set_executor, NamesFromAFile) {
  // The process number keeps test runs that go on at the same time out of each other's directory.
  const std::string dir = ::testing::TempDir() + "set_executor_" + std::to_string(::getpid()) + "/";
  std::filesystem::create_directories(dir);
  // Removes the directory when the test function is left, also when an ASSERT leaves it early.
  struct cleanup {
    std::string d;
    ~cleanup() { std::filesystem::remove_all(d); }
  } gone{dir};
  const std::string file = dir + "names.har";
  const std::vector<std::pair<std::string, std::vector<std::string>>> headers = {{"GOOD", {"x1", "y_2", "Z@3"}},
                                                                                 {"LEN8", {"abcdefgh", "b"}},
                                                                                 {"BAD1", {"1abc"}},
                                                                                 {"BAD2", {"ab c"}},
                                                                                 {"BAD3", {"ab-c"}},
                                                                                 {"BLNK", {"a", " "}},
                                                                                 {"DUPS", {"aBC", "Abc"}}};
  {
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, file, "new", "header", ok, e);
    for (const auto& [h, v] : headers) {
      vx::TextArr s(static_cast<int64_t>(v.size()), 12);
      for (std::size_t j = 0; j < v.size(); ++j) s(static_cast<int64_t>(j + 1)).set(v[j]);
      const auto n = static_cast<int32_t>(v.size());
      // LEN8 is stored with 8 characters for each name instead of 12, to try the widening to the
      // 12 of STEL.
      putcv(u, h, s, n, 1, n, h == "LEN8" ? 8 : 12, "names", e);
    }
    // Closed before the SETs run, as they open the file by its name on a unit of their own.
    clseq(u, "keep", e);
    vxunit("end", u, e);
    ASSERT_EQ(err(), "");
  }
  struct {
    const char* header;
    char szst;
    int32_t szub0, sertab;
    std::string names, message;
    std::vector<std::string> lines;
  } cases[] = {
      {"GOOD", 'e', 2, 1, "x1 y_2 Z@3", "", {}},
      {"GOOD", 'f', 3, 1, "x1 y_2 Z@3", "", {}},
      {"LEN8", 'e', 2, 1, "abcdefgh b", "", {}},
      {"GOOD", 'f', 2, 1, "", "E-Unexpected number of names", {"  At header 'GOOD' expected 2 names but found 3."}},
      {"BAD1",
       'e',
       1,
       1,
       "",
       "E-Illegal element name (ZEPLA style)",
       {" Element number 1 \"1abc\" does not begin with a letter.", "  This is normally not allowed."}},
      {"BAD2",
       'e',
       1,
       1,
       "",
       "E-Illegal element name (ZEPLA style)",
       {" Element number 1 \"ab c\" has a space in its name."}},
      {"BAD3",
       'e',
       1,
       1,
       "",
       "E-Illegal element name (ZEPLA style)",
       {" Element number 1 \"ab-c\" contains character \"-\".",
        "  Normally characters must be letters, digits, \"_\" or \"@\"."}},
      {"BAD1", 'e', 1, 0, "1abc", "", {}},
      {"BAD2", 'e', 1, 0, "ab c", "", {}},
      {"BAD3", 'e', 1, 0, "ab-c", "", {}},
      {"BLNK", 'e', 2, 0, "", "E-One name blank", {"  Element name number 2 is all blanks.", "  This is not allowed."}},
      {"DUPS",
       'e',
       2,
       0,
       "",
       "E-Duplicate names",
       {"  Element numbers 1 and 2 are the same 'aBC' (ignoring case).", "  This is not allowed."}},
      {"DUPS", 'e', 2, 1, "", "E-Duplicate names", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.header) + " " + executor_c1(c.szst) + std::to_string(c.sertab));
    clean();
    build('k', 'n', c.szub0);
    kxinc5::allfl(1, e);
    // Makes the file logical file 1, the number the record gives in STELFN.
    kxinc5::st.afn(kxinc5::afv(1, 1)).set(file);
    // One read unit is taken for the first row and used again by the later ones, because rv
    // outlives the row.
    if (rv.rdun == 0) vxunit("new", rv.rdun, e);
    // Puts the current read file back to none, so that the 1 expected below must come from this
    // row's SET, also when its names are refused.
    rv.lfnord = 0;
    rv.rdfsno = 1;
    rv.sertab = c.sertab;
    run({.szub0 = c.szub0, .szst = c.szst, .elst = 'r', .stelfn = 1, .stelhd = c.header});
    EXPECT_EQ(err(), c.message);
    // Faulty names are the user's data, so they are reported without the internal error flag.
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
    EXPECT_EQ(rv.lfnord, 1);
    for (const auto& l : c.lines) EXPECT_TRUE(printed(l + "\n")) << l << "\n" << out();
    EXPECT_EQ(names(7), "x y");  // never overwritten
    if (c.message == "E-Illegal element name (ZEPLA style)") {
      EXPECT_TRUE(printed(" If you wish to use this element name, add the statement\n")) << out();
      EXPECT_TRUE(printed("   \"set elements read style = flexible ;\"")) << out();
      EXPECT_TRUE(printed(" to your Command file.\n")) << out();
      EXPECT_TRUE(printed("4.6.9")) << out();
    }
    if (!c.message.empty()) continue;
    EXPECT_EQ(names(6), c.names);
    EXPECT_EQ(kxinc5::st.szub(6), kxinc5::st.ssz(6));
    // The longest name in the accepted rows has 8 characters, so the last four of the 12 must be
    // blanks, also for LEN8.
    for (int32_t j = 0; j < kxinc5::st.ssz(6); ++j)
      EXPECT_EQ(kxinc3::st.stel(kxinc5::st.elad(6) + j).view().substr(8), "    ");
  }
}

// Joining with "_" can give one name from two pairs, which has to stop the product even though
// each set's own names differ.
TEST_F(set_executor, ProductClash) {
  // a x b_c and a_b x c give the same name a_b_c.
  kxinc3::st.stel(2).set("a_b");
  // Places 6 and 7 hold the two names of SMALL, and place 2 above the second name of BIG.
  kxinc3::st.stel(6).set("b_c");
  kxinc3::st.stel(7).set("c");
  run({.elst = 'p', .iscomp = 'p', .opno1 = 1, .opno2 = 2});
  EXPECT_EQ(err(), "E-Product not set up");
  EXPECT_TRUE(printed(" Unable to allocate names for elements of Set product.\n")) << out();
  EXPECT_TRUE(printed(" [Problem occurs with element \"")) << out();
  EXPECT_TRUE(printed("   set, and element \"")) << out();
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

// Where reading goes on tells the callers apart: "zg" is back at the tag record, "kx" at the set
// record, and another caller stands behind it at NEXT.
TEST_F(set_executor, ReadAhead) {
  const setrec r{.n1 = 4, .szcn = 7, .iscn = 8, .iecn = 9};
  struct {
    const char* caller;
    bool tag;
    std::string next;
  } cases[] = {{"zg", true, "TAG1"}, {"kx", false, "FILP"}, {"ab", false, "NEXT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caller);
    std::vector<std::string> recs;
    if (c.tag) recs.push_back(rec().t("TAG1").t("st"));
    recs.push_back(r.str());
    statements(recs);
    int32_t setno = 0, szcn = 0, iscn = 0, iecn = 0;
    zgrsti(c.caller, rv.axsun, setno, szcn, iscn, iecn, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(std::vector<int32_t>({setno, szcn, iscn, iecn}), std::vector<int32_t>({4, 7, 8, 9}));
    EXPECT_EQ(next_record(), c.next);
  }
  // A tag other than "st" is an internal error; a set record that is too short is a plain read
  // error. In the last row NEXT itself is read as the set record.
  struct {
    std::vector<std::string> records;
    std::string message;
    bool box;
    std::string line;
  } refused[] = {
      {{rec().t("TAG1").t("ss"), r.str()}, "E-Expected ST", true, ""},
      {{rec().t("TAG1").t("st"), rec().t("FILP").i(4)},
       "E--READ ERROR",
       false,
       "  **STOP since error during read from unit number"},
      {{rec().t("TAG1").t("st")}, "E--READ ERROR", false, ""},  // the sentinel is too short
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.message);
    clean();
    statements(c.records);
    int32_t setno = 0, szcn = 0, iscn = 0, iecn = 0;
    zgrsti("zg", rv.axsun, setno, szcn, iscn, iecn, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.box ? 1 : 0);
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGRSTI)")) << out();
    if (!c.line.empty()) {
      EXPECT_TRUE(printed(c.line)) << out();
    }
  }
  // The end of the file.
  clean();
  // Framed without statements(), because its NEXT record would turn the end of the file into a
  // record that is too short.
  rv.axsun = unit_on(recdump::frame({rec().t("TAG1").t("st")}));
  int32_t setno = 0, szcn = 0, iscn = 0, iecn = 0;
  zgrsti("zg", rv.axsun, setno, szcn, iscn, iecn, e);
  EXPECT_EQ(err(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(printed("  **STOP since end of file reached during\n")) << out();
  // The executor's own reads take the common form.
  clean();
  // The same kind of short record gives "Read error" from zgst but "-READ ERROR" from zgrsti, so
  // the two message forms must stay apart.
  statements({rec().t("FILP").i(6)});
  zgst("kx", setno, rv, e);
  EXPECT_EQ(err(), "E-Read error");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGST)")) << out();
}

// Caller "kx" finds the tag already consumed, so only the set record is framed and SETNO comes
// from its first number, 6.
TEST_F(set_executor, ExtraStatementCallerTakesTheNumberFromTheRecord) {
  build('u', 'n', 4);
  statements({setrec{.szub0 = 4, .elst = 'u'}.str()});
  int32_t setno = 0;
  zgst("kx", setno, rv, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(setno, 6);
  EXPECT_EQ(kxinc5::st.ssz(6), 4);
  EXPECT_EQ(next_record(), "NEXT");
  // The interpreter's size coefficient is found at its position in ICMEM.
  build('u', 'n', 4);
  kxinc4::allicm("p", 3, e);
  // With CSPOS allocated, the size is taken from ICMEM at the coefficient's position: CSPOS(1) = 2
  // and ICMEM(2) = 7 give size 7, not the 3 that the store holds for NCOM. The maximum of 4 does
  // not limit a size given by a coefficient.
  ASSERT_EQ(kxinc1::st.cspos.allocate(4), 0);  // the interpreter's positions
  kxinc1::st.cspos(1) = 2;
  kxinc4::st.icmem(2) = 7;
  statements({setrec{.szub0 = 4, .szst = 'c', .elst = 'u', .szcn = 1}.str()});
  zgst("kx", setno, rv, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc5::st.ssz(6), 7);
  build('u', 'n', 4);
  // build has reset the coefficient tables, so the positions must be allocated anew; 9 then lies
  // beyond the three entries asked for in ICMEM.
  ASSERT_EQ(kxinc1::st.cspos.allocate(4), 0);
  kxinc1::st.cspos(1) = 9;
  statements({setrec{.szub0 = 4, .szst = 'c', .elst = 'u', .szcn = 1}.str()});
  zgst("kx", setno, rv, e);
  EXPECT_EQ(err(), "E-Unexpected CSWKST(SZCN)");
  // A set number outside the model.
  clean();
  // The model has seven sets, so number 9 has to be refused.
  statements({rec().t("TAG1").t("st"), setrec{.n1 = 9, .szub0 = 4, .elst = 'u'}.str()});
  zgst("zg", setno, rv, e);
  EXPECT_EQ(err(), "E-Unexpected N1");
}

}  // namespace
