/*
 * Runs zgscrs on small record groups and checks which actions were due in a pass, where the values
 * of a READ landed and which error ended the call. A test builds action records, `run` puts them
 * on the statement file through `statements`, and zgscrs reads them back from there. READs show in
 * `values`, where -1 marks an untouched element, while WRITEs, DISPLAYs and restores end in two
 * recorders that fill the shared `calls`. Errors, pass settings and stored values outlive a single
 * run, so the table loops call `clean` and reset what they compare before each row.
 */
#include "statements/data_actions.h"

#include <string>
#include <vector>

#include "command_file/option_blocks.h"
#include "fault_loop.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/real_arrays.h"
#include "model_tables/kxinc7.h"
#include "read_fixture.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxrun.h"
#include "run_frame/work_arrays.h"
#include "run_frame/zgdebg.h"

namespace {

using readfix::action;
using readfix::pass;

// What reached the links of the executor.
struct link_calls {
  std::vector<std::string> writes;  // ACTP and statement number of each WRITE or DISPLAY handed on
  std::vector<int32_t> restores;    // coefficient of each restore from updated values
  ha::dims7 restore_sets{0}, restore_elements{0};
  int32_t restore_skip = -1, restore_count = -1;
};
// The recorders are free functions with no fixture to write to, so they share this one object.
// SetUp empties it, and a test that loops over rows and looks at it has to empty it for each row.
link_calls calls;

void record_write(vx::rwd_action& a, vx::run_values&, vx::fstr) {
  // An entry reads like "wr 1" or "ds 1", so one string comparison checks the action code, the
  // statement number and the order of the hand-overs.
  calls.writes.push_back(std::string(a.g.tag.actp.view()) + " " + std::to_string(a.k));
}
void record_restore(std::string_view, int32_t csno, int32_t, const ha::dims7& sets, const ha::dims7& elements,
                    int32_t skip, int32_t count, vx::fstr) {
  // The list grows with each restore, but the fields set below are overwritten, so after several
  // restores they describe the last one.
  calls.restores.push_back(csno);
  calls.restore_sets = sets;
  calls.restore_elements = elements;
  calls.restore_skip = skip;
  calls.restore_count = count;
}

// Fixture with the Header Array file in.har and the recorders in place of the real links. The
// headers differ in size and values, so a wrong header or a wrong position gives a visibly
// different result.
class data_actions : public readfix::fixture {
 protected:
  void SetUp() override {
    readfix::fixture::SetUp();
    calls = link_calls{};
    // With both links replaced, a test sees that an action was handed on without any output being
    // written or any updated values being needed.
    rv.links.write_display = record_write;
    rv.links.zgutca = record_restore;
    // IN: VVAL (with sets), VSUB 2 x 2, VCOL 2 x 1, SCAL, and integer
    // headers NUMS 2 x 3, NCOL 2 x 1, NSUB 2 x 2, NBAD 3 x 3.
    const int32_t u = create("in.har");
    put_vval(u);
    put7r(u, "VSUB", std::vector<float>{10, 11, 12, 13}, ha::seven({2, 2}), ha::seven({}), ha::seven({2, 2}),
          "Block over SUB", 0, e);
    put7r(u, "VCOL", std::vector<float>{20, 21}, ha::seven({2}), ha::seven({}), ha::seven({2}), "Column", 0, e);
    put7r(u, "SCAL", std::vector<float>{7}, ha::seven({1}), ha::seven({}), ha::seven({1}), "Scalar", 0, e);
    putim(u, "NUMS", std::vector<int32_t>{1, 2, 3, 4, 5, 6}, 2, 3, 2, 3, "Integers", e);
    putim(u, "NCOL", std::vector<int32_t>{7, 8}, 2, 1, 2, 1, "Integer column", e);
    putim(u, "NSUB", std::vector<int32_t>{30, 31, 32, 33}, 2, 2, 2, 2, "Integers over SUB", e);
    // The parentheses matter: they give nine elements of value 5, enough for 3 x 3, where braces
    // would give the two elements 9 and 5.
    putim(u, "NBAD", std::vector<int32_t>(9, 5), 3, 3, 3, 3, "Other size", e);
    put7r(u, "VC9", std::vector<float>{1, 2, 3, 4, 5, 6}, ha::seven({2, 3, 1}), ha::seven({}), ha::seven({2, 3, 1}),
          "Three dimensions", 0, e);
    close(u);
    // A fatal failure here keeps the test body from running, so no test works on a half-built
    // file.
    ASSERT_EQ(err(), "");
    term.clear();
  }
  void TearDown() override {
    vx::ftext e2(70);
    // Zero means that no such file is open. A test that closes the file itself must set rdt_ back
    // to 0, or it would be closed a second time here.
    if (rdt_) close(rdt_);
    readfix::fixture::TearDown();
  }
  // Runs the actions, NACT of them (all by default).
  void run(const std::vector<action>& acts, int32_t nact = -1, std::string_view caller = "zg") {
    statements(acts);
    // Only a negative NACT stands for all the actions; 0 is passed on as it is.
    zgscrs(caller, nact < 0 ? static_cast<int32_t>(acts.size()) : nact, rv, e);
  }
  // A READ of SCAL from IN: the action whose effect the tables look for.
  static action scal(int32_t k = 1) {
    action a;
    a.k = k;
    a.csno = 3;
    // A scalar runs over no sets, so the argument list is emptied instead of keeping the one a
    // plain action has.
    a.argset = {};
    a.header = "SCAL";
    a.cvname = "SCAL";
    return a;
  }
  // A WRITE that is never done (DOIG "n"): its group must be read in step.
  action never(int32_t k = 9) {
    // DOIG is kept per statement number, not in the record, so it has to be set for the same k
    // that the action carries.
    kxinc5::st.doig(k).set("n");
    action a;
    a.actp = "wr";
    a.k = k;
    a.flno = 4;
    a.longname = "never";
    return a;
  }
  // The store's arrays are indexed by coefficient number: VVAL is 1, NUMS is 2, SCAL is 3 and VCOM
  // is 6, the same numbers the records give as csno.
  std::vector<float>& vval() { return values.reals[1]; }
  std::vector<int32_t>& nums() { return values.ints[2]; }
  void open_rdt() {
    rdt_ = create("run.rdt");
    // The executor finds the file for recorded terminal READs through rdtun; rdt_ keeps the same
    // unit for TearDown.
    rv.rdtun = rdt_;
  }
  int32_t rdt_ = 0;
};

// Each row runs one action under test in one pass, followed by a WRITE that is not due. The
// outcome is read from three separate places (SCAL's value, the restores, the hand-overs), so an
// action that does the wrong thing fails as surely as one that does nothing.
TEST_F(data_actions, DecisionTable) {
  enum effect { none, read, restore, handed };
  struct row {
    pass p;
    const char* what;
    action a;
    char doig;
    effect want;
    // Rows that leave this out run with writes allowed; the rows that give 0 show that it stops a
    // WRITE even when DOIG is "y".
    int32_t dowr = 1;
  };
  // PRELRD "n" holds a READ back in the preliminary and first passes, yet it is done in
  // first_later_sub and after the simulation. CSIUFM "y" turns the READ of a later pass into a
  // restore.
  action rd = scal(), rd_n = scal(), rd_csiufm = scal(), rd_csiufm_n = scal();
  rd_n.prelrd = 'n';
  rd_csiufm.csiufm = 'y';
  rd_csiufm_n.csiufm = 'y';
  rd_csiufm_n.prelrd = 'n';
  action wr_file;
  wr_file.actp = "wr";
  wr_file.flno = 4;
  wr_file.longname = "to OUT";
  // File number -1 stands for the terminal. It changes when the WRITE is due: the terminal gets it
  // in the preliminary pass and in postsim2, where a WRITE to a file is skipped.
  action wr_term = wr_file;
  wr_term.flno = -1;
  wr_term.flform = 't';
  action ds;
  ds.actp = "ds";
  ds.flno = -1;
  // For this kind of WRITE the rows expect DOIG "n" to be ignored: it is handed on in the first
  // pass and in postsim3, and not in first_later_sub or a later pass.
  action allsets;
  allsets.actp = "wr";
  allsets.csno = -1;
  allsets.argset = {};
  allsets.cstp = 'S';
  allsets.flno = 4;
  // An update-mode WRITE likewise goes on with DOIG "n" but not with dowr 0. The variant for
  // coefficient 5 is not due in the first pass even with both allowing it.
  action upd = wr_file;
  upd.updmod = 1;
  upd.flform = 't';
  action upd_postsim = upd;
  upd_postsim.csno = 5;
  upd_postsim.argset = {1};

  const std::vector<row> rows = {
      {pass::prelim, "read, PRELRD y", rd, 'y', read},
      {pass::prelim, "read, DOIG n: never", rd, 'n', none},
      {pass::prelim, "read, PRELRD n", rd_n, 'y', none},
      {pass::first, "read, PRELRD y", rd, 'y', read},
      {pass::first, "read, PRELRD n", rd_n, 'y', none},
      {pass::first, "read, PRELRD n, CSIUFM y", rd_csiufm_n, 'y', none},
      {pass::first, "read, DOIG n", rd, 'n', none},
      {pass::later, "read, CSIUFM n", rd, 'y', none},
      {pass::later, "read, CSIUFM y: restored", rd_csiufm, 'y', restore},
      {pass::later, "read, CSIUFM y, DOIG n", rd_csiufm, 'n', none},
      {pass::first_later_sub, "read, PRELRD n", rd_n, 'y', read},
      {pass::postsim1, "read", rd_n, 'y', read},
      {pass::postsim2, "read, DOIG n", rd, 'n', none},
      {pass::postsim3, "read", rd_n, 'y', read},
      {pass::prelim, "write to a file", wr_file, 'y', none},
      {pass::first, "write to a file", wr_file, 'y', handed},
      {pass::first, "write to a file, DOIG n", wr_file, 'n', none},
      {pass::later, "write to a file", wr_file, 'y', handed},
      {pass::postsim1, "write to a file", wr_file, 'y', none},
      {pass::postsim2, "write to a file", wr_file, 'y', none},
      {pass::postsim3, "write to a file", wr_file, 'y', handed},
      {pass::prelim, "write to the terminal", wr_term, 'y', handed},
      {pass::prelim, "write to the terminal, DOIG n", wr_term, 'n', none},
      {pass::postsim1, "write to the terminal", wr_term, 'y', none},
      {pass::postsim2, "write to the terminal", wr_term, 'y', handed},
      {pass::prelim, "display", ds, 'y', none},
      {pass::first, "display", ds, 'y', handed},
      {pass::first, "display, DOIG n", ds, 'n', none},
      {pass::postsim1, "display", ds, 'y', none},
      {pass::postsim2, "display", ds, 'y', none},
      {pass::postsim3, "display", ds, 'y', handed},
      {pass::first, "write all sets", allsets, 'n', handed},
      {pass::first, "write all sets, no writes", allsets, 'y', none, 0},
      {pass::first_later_sub, "write all sets", allsets, 'y', none},
      {pass::later, "write all sets", allsets, 'y', none},
      {pass::postsim3, "write all sets", allsets, 'n', handed},
      {pass::first, "update-mode write", upd, 'n', handed},
      {pass::first, "update-mode write, no writes", upd, 'y', none, 0},
      {pass::first, "update-mode write of a postsim coefficient", upd_postsim, 'y', none},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(readfix::pass_name(r.p)) + ": " + r.what);
    clean();
    calls = link_calls{};
    // SCAL holds 7 on the file, so -1 beforehand makes a 7 afterwards proof that this row's READ
    // was done.
    values.fill(-1.0f);
    set_pass(r.p);
    rv.dowr = r.dowr;
    kxinc5::st.doig(1).set(std::string(1, r.doig));
    const action second = never();
    run({r.a, second});
    ASSERT_EQ(err(), "") << out();
    // The second group was read in step after the first.
    EXPECT_EQ(rv.iswr, 1);
    // These are set from the last action even though its DOIG "n" keeps it from being carried out.
    // Had the first group been read short or long, the second would not arrive with number 9.
    EXPECT_EQ(rv.wrstno, 9);
    // Comparing two truth values catches a READ that was wrongly skipped as well as one that was
    // wrongly done.
    EXPECT_EQ(values.reals[3][0] == 7.0f, r.want == read);
    EXPECT_EQ(calls.restores.size(), r.want == restore ? 1u : 0u);
    // The second action must not show up here: for a row that is handed on the list is exactly "wr
    // 1" or "ds 1", with no "wr 9" after it.
    const std::vector<std::string> handed_on =
        r.want == handed ? std::vector<std::string>{r.a.actp + " 1"} : std::vector<std::string>{};
    EXPECT_EQ(calls.writes, handed_on);
  }
}

TEST_F(data_actions, NoActionReadsNothing) {
  action a = scal();
  statements({a});
  // Calls zgscrs directly, since `run` would put the statements on the file anew and hide whether
  // the first call had moved past the group.
  zgscrs("zg", 0, rv, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(values.reals[3][0], -1.0f);
  // The group is still the next one on the file.
  zgscrs("zg", 1, rv, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(values.reals[3][0], 7.0f);
}

TEST_F(data_actions, HeaderArrayReadsLandInTheStoresArray) {
  struct row {
    const char* what;
    action a;
    std::vector<float> want;
    const char* longname;
  };
  action whole;
  action over_sub;  // VVAL(COM, SUB): through the map of SUB in REG
  over_sub.argknd = 'S';
  over_sub.header = "VSUB";
  over_sub.argss = {1, 3};
  // The second argument has one subset map, number 1 in mpsk. SUB holds elements 2 and 3 of REG,
  // so the 2 x 2 block fills columns 2 and 3 of the 2 x 3 VVAL, which are positions 2 to 5 counted
  // from 0.
  over_sub.nssmap = {0, 1};
  over_sub.mpsk = {1};
  action column;  // VVAL(COM, "east")
  column.argknd = 'c';
  column.header = "VCOL";
  // A nonzero entry fixes that argument at the element of that number. Element 3 of REG starts at
  // (3 - 1) * 2 = 4, so the column lands in the last two places.
  column.ieint = {0, 3};
  const std::vector<row> rows = {
      {"whole", whole, {1, 2, 3, 4, 5, 6}, "Long name of VVAL"},
      {"over a subset", over_sub, {-1, -1, 10, 11, 12, 13}, "Block over SUB"},
      {"one element fixed", column, {-1, -1, -1, -1, 20, 21}, "Column"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    values.fill(-1.0f);
    run({r.a});
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(vval(), r.want);
    // Straight into the coefficient: RCMEM is not grown.
    EXPECT_EQ(kxinc4::st.drcmem, 0);
    EXPECT_EQ(vxtest::trimmed(kxinc1::st.rdlnm(1)), r.longname);
    EXPECT_EQ(rv.lfnord, 1);
  }
}

TEST_F(data_actions, IfHeaderExistsWithTheHeaderMissing) {
  for (int32_t echo : {0, 1}) {
    SCOPED_TRACE(echo);
    clean();
    values.fill(-1.0f);
    kxinc1::st.echo1 = echo;
    action real;
    real.header = "MISS";
    real.ifhex = 'y';
    // An integer READ must not copy the stale ICMEM into the coefficient.
    kxinc4::allicm("?", 6, e);
    // 77 is neither the -1 in the store nor a value on the file, so a copy from ICMEM would show
    // in NUMS at once.
    kxinc4::st.icmem.fill(77);
    action integer = real;
    // The copy keeps the header name and ifhex, so both READs meet the same missing header and
    // neither may end the call.
    integer.csno = 2;
    integer.cstp = 'i';
    integer.cvname = "NUMS";
    run({real, integer});
    ASSERT_EQ(err(), "") << out();
    EXPECT_EQ(vval(), std::vector<float>(6, -1.0f));
    EXPECT_EQ(nums(), std::vector<int32_t>(6, -1));
    // Echo decides only whether the message is shown; leaving the coefficients untouched does not
    // depend on it.
    EXPECT_EQ(printed("  [Header \"MISS\" does not exist so nothing read.]"), echo == 1) << out();
  }
}

TEST_F(data_actions, TextReadsGoThroughTheMemories) {
  // The four arrays are taken in file order, so the order of the READs below must match. Rows are
  // written across while the store runs down columns: "1 2 3" over "4 5 6" becomes 1, 4, 2, 5, 3,
  // 6.
  text("in.txt",
       "2 3 real row_order;\n1 2 3\n4 5 6\n"
       "2 2 real row_order;\n10 12\n11 13\n"
       "2 3 integer row_order;\n1 2 3\n4 5 6\n"
       "2 2 integer row_order;\n30 32\n31 33\n");
  action whole;
  whole.flform = 't';
  whole.flno = 2;
  action over_sub = whole;
  over_sub.argknd = 'S';
  over_sub.argss = {1, 3};
  over_sub.nssmap = {0, 1};
  over_sub.mpsk = {1};
  over_sub.readno = 2;
  over_sub.txoo = "col";
  action ints = whole;
  ints.csno = 2;
  ints.cstp = 'i';
  ints.readno = 3;
  ints.txoo = "sso";
  action ints_sub = over_sub;
  ints_sub.csno = 2;
  ints_sub.cstp = 'i';
  ints_sub.readno = 4;
  run({whole});
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(vval(), (std::vector<float>{1, 4, 2, 5, 3, 6}));
  // Text is staged, so RCMEM must have grown to at least the 2 x 3 = 6 values, unlike a Header
  // Array READ of reals, which leaves it at 0.
  EXPECT_GE(kxinc4::st.drcmem, 6);
  values.fill(-1.0f);
  // The file stays open between the runs, so this one goes on at the second array. A `clean` or a
  // new file here would upset that position.
  run({over_sub, ints, ints_sub});
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(vval(), (std::vector<float>{-1, -1, 10, 11, 12, 13}));
  // The whole READ gives 1, 4, 2, 5, 3, 6, and the READ over SUB that follows replaces only the
  // last four.
  EXPECT_EQ(nums(), (std::vector<int32_t>{1, 4, 30, 31, 32, 33}));
  // The order is kept per READ number and as its first letter: "col" is stored as "c" and "sso" as
  // "s".
  EXPECT_EQ(vxtest::trimmed(kxinc1::st.rdtxor(1)), "r");
  EXPECT_EQ(vxtest::trimmed(kxinc1::st.rdtxor(2)), "c");
  EXPECT_EQ(vxtest::trimmed(kxinc1::st.rdtxor(3)), "s");
  EXPECT_EQ(rv.lfnord, 2);
}

TEST_F(data_actions, IntegerReadsFromHeaderArrayFiles) {
  action column;  // NUMS(COM, "east") at its place in ICMEM
  column.csno = 2;
  column.cstp = 'i';
  column.cvname = "NUMS";
  column.argknd = 'c';
  column.header = "NCOL";
  column.ieint = {0, 3};
  action over_sub = column;
  over_sub.argknd = 'S';
  over_sub.header = "NSUB";
  // Clears the fixed element copied from `column`: an argument that has both a fixed element and a
  // subset map is refused, as RefusedRecords shows.
  over_sub.ieint = {};
  over_sub.argss = {1, 3};
  over_sub.nssmap = {0, 1};
  over_sub.mpsk = {1};
  run({column});
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(nums(), (std::vector<int32_t>{-1, -1, -1, -1, 7, 8}));
  values.fill(-1.0f);
  run({over_sub});
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(nums(), (std::vector<int32_t>{-1, -1, 30, 31, 32, 33}));
  EXPECT_EQ(vxtest::trimmed(kxinc1::st.rdlnm(1)), "Integers over SUB");
  // A header of another size: no box.
  clean();
  // The record asks for 2 x 2 and the header holds 3 x 3. The reader's own message comes back, and
  // zgscrs adds only its routine line.
  over_sub.header = "NBAD";
  run({over_sub});
  EXPECT_EQ(err(), "E-Size mismatch");
  EXPECT_FALSE(boxed());
  EXPECT_TRUE(printed("ROUTINE: ZGSCRS")) << out();
}

TEST_F(data_actions, IntegerReadsOfThreeArgumentsAreRefused) {
  text("in.txt", "2 3 1 integer row_order;\n1 2 3\n4 5 6\n");
  // File 1 is the Header Array file, 2 the text file and -1 the terminal; the limit of two
  // dimensions holds whichever the values come from.
  for (int32_t flno : {1, 2, -1}) {
    SCOPED_TRACE(flno);
    clean();
    action a;
    a.csno = 4;
    a.cstp = 'i';
    a.argset = {1, 2, 4};
    a.header = "NUMS";
    a.flno = flno;
    a.flform = flno == 1 ? 'h' : 't';
    run({a});
    EXPECT_EQ(err(), "E-Int coeffs read must have dim at most 2 here");
    EXPECT_TRUE(boxed());
  }
}

TEST_F(data_actions, TextReaderFailures) {
  struct row {
    const char* what;
    char cstp;
    const char* file;
    const char* error;
  } rows[] = {
      {"reals of other sizes", 'r', "3 3 real row_order;\n1 2 3\n4 5 6\n7 8 9\n", "E-Stop because of RWR7TX error"},
      {"integers of other sizes", 'i', "3 3 integer row_order;\n1 2 3\n4 5 6\n7 8 9\n",
       "E-Stop because of RWI2TX error"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    // The text file of the row before is still open and partly read. It is closed before being
    // rewritten, and lfnord goes to 0 so that the next READ opens the file afresh and starts at
    // its top.
    if (rv.lfnord) {
      vx::ftext e2(70);
      clseq(rv.rdun, "keep", e2);
      rv.lfnord = 0;
    }
    text("in.txt", r.file);
    action a;
    a.flform = 't';
    a.flno = 2;
    a.cstp = r.cstp;
    // Both coefficients are 2 x 3, so the 3 x 3 arrays in the table cannot fit either of them.
    a.csno = r.cstp == 'i' ? 2 : 1;
    run({a, scal()});
    EXPECT_EQ(err(), r.error);
    EXPECT_FALSE(boxed());
    // The next action is not attempted.
    EXPECT_EQ(values.reals[3][0], -1.0f);
  }
}

TEST_F(data_actions, TerminalReadsAreRecordedInThePreliminaryPass) {
  open_rdt();
  set_pass(pass::prelim);
  action real;  // VCOM(COM) from the terminal, READ number 3
  real.csno = 6;
  real.argset = {1};
  real.flno = -1;
  real.flform = 't';
  real.readno = 3;
  real.cvname = "VCOM";
  action over_sub;  // VVAL(COM, SUB), READ number 4
  over_sub.flno = -1;
  over_sub.flform = 't';
  over_sub.argknd = 'S';
  over_sub.argss = {1, 3};
  over_sub.nssmap = {0, 1};
  over_sub.mpsk = {1};
  over_sub.readno = 4;
  action ints;  // NUMS(COM, "north"), READ number 5
  ints.flno = -1;
  ints.flform = 't';
  ints.csno = 2;
  ints.cstp = 'i';
  ints.argknd = 'c';
  ints.ieint = {0, 1};
  ints.readno = 5;
  action term = real;  // VCOM through the TERM file, whose name is blank: not recorded
  term.flno = 3;
  term.readno = 1;
  // Answers are used up in the order of the actions, so "5 6" goes to `term` and "3 4" then
  // replaces it in VCOM. The matrix is typed by rows, "10 12" over "11 13", and is stored as 10,
  // 11, 12, 13.
  in.answers = {"5 6", "3 4", "", "10 12", "11 13", "8 9"};
  run({term, real, over_sub, ints});
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(values.reals[6], (std::vector<float>{3, 4}));
  EXPECT_EQ(vval(), (std::vector<float>{-1, -1, 10, 11, 12, 13}));
  EXPECT_EQ(nums(), (std::vector<int32_t>{8, 9, -1, -1, -1, -1}));
  // The recorded file must be closed before it is opened again for reading, and rdt_ set to 0 so
  // that TearDown leaves it alone.
  close(rdt_);
  rdt_ = 0;

  int32_t u = 0, ok = 0;
  vxunit("new", u, e);
  opflpn(u, dir + "run.rdt", "old", "header", ok, e);
  vx::ftext longname(70);
  std::vector<float> v(2), w(4);
  // The header name is the READ number padded with zeros to four digits, so READ 3 is found under
  // "0003".
  fgtr7c(u, "0003", v, ha::seven({2}), ha::seven({}), ha::seven({2}), 0, longname, 0, {}, 1, e);
  EXPECT_EQ(v, (std::vector<float>{3, 4}));
  EXPECT_EQ(vxtest::trimmed(longname), "Read number 0003 from terminal");
  fgtr7c(u, "0004", w, ha::seven({2, 2}), ha::seven({}), ha::seven({2, 2}), 0, longname, 0, {}, 1, e);
  EXPECT_EQ(w, (std::vector<float>{10, 11, 12, 13}));
  std::vector<int32_t> m(2);
  getimc(u, "0005", m, 2, 1, 2, 1, longname, e);
  EXPECT_EQ(m, (std::vector<int32_t>{8, 9}));
  EXPECT_EQ(vxtest::trimmed(longname), "Read number 0005 from terminal");
  EXPECT_EQ(err(), "");
  // Starts at 1 so that the 0 expected below has to come from the search itself. READ 1 was the
  // one through the TERM file.
  int32_t found = 1;
  ps4bfsbs(u, "0001", found, e);
  EXPECT_EQ(found, 0);
  close(u);
}

TEST_F(data_actions, TerminalReadsUnderACommandFileShowTheirPrompts) {
  std::string logpath;
  const int32_t log = vxtest::temp_unit(logpath);
  vxscmf(1);
  vxslog(1, log, "l", e);
  // The second number makes the call fail once the values are in, which checks that the log mode
  // is put back on the error path too.
  for (int32_t readno : {1, 9}) {
    SCOPED_TRACE(readno);
    clean();
    action a;
    a.csno = 6;
    a.argset = {1};
    a.flno = -1;
    a.flform = 't';
    a.readno = readno;  // 9 is out of range: an error after the read
    in.answers = {"3 4"};
    run({a});
    EXPECT_EQ(err(), readno == 1 ? "" : "E-READNO out of range");
    // The prompt was shown on the terminal: logging was "b" meanwhile.
    EXPECT_TRUE(printed("(1-2)")) << out();
    // The starting values differ from what is expected, so a match must have come from vxlog.
    char mode = '?';
    int32_t unit = 0;
    vx::ftext e2(70);
    vxlog(mode, unit, e2);
    EXPECT_EQ(mode, 'l');
    EXPECT_EQ(unit, log);
  }
}

TEST_F(data_actions, TheReadTable) {
  action a;
  a.flform = 't';
  a.flno = 2;
  a.txoo = "sse";
  // The text fits the coefficient, so the error can come only from the order "sse".
  text("in.txt", "2 3 real row_order;\n1 2 3\n4 5 6\n");
  run({a});
  EXPECT_EQ(err(), "E-Unexpected TXOO");
  EXPECT_TRUE(boxed());
}

TEST_F(data_actions, RefusedRecords) {
  struct row {
    const char* what;
    action a;
    const char* error;
    bool box;
  };
  // Applies one change to a plain action, so each row shows just the field that makes the record
  // unacceptable.
  const auto with = [](auto f) {
    action a;
    f(a);
    return a;
  };
  // A valid READ over SUB, as other tests use it; the rows that call this spoil one more thing.
  const auto sub = [](action& a) {
    a.argknd = 'S';
    a.header = "VSUB";
    a.argss = {1, 3};
    a.nssmap = {0, 1};
    a.mpsk = {1};
  };
  const std::vector<row> rows = {
      {"NMPSK 61", with([&](action& a) {
         sub(a);
         // The count of 61 and the length of mpsk agree, so the record is consistent and fails
         // only on the size limit.
         a.nssmap = {0, 61};
         a.mpsk.assign(61, 1);
       }),
       "E-MXMPSK too small", true},
      {"IEINT and NSSMAP", with([&](action& a) {
         sub(a);
         a.ieint = {0, 1};
       }),
       "E-IEINT,NSSMAP error", true},
      {"sum of NSSMAP", with([&](action& a) {
         sub(a);
         // The counts in nssmap add up to 1 but two subset numbers are given. Rows with a null
         // error take their message from recdump in the loop below.
         a.mpsk = {1, 1};
       }),
       nullptr, true},
      {"sum over the arguments running over sets", with([&](action& a) {
         sub(a);
         a.ieint = {0, -1};
       }),
       nullptr, true},
      {"argument kind", with([](action& a) { a.argknd = 'x'; }), "E-Unexpected ACTP", true},
      {"action code", with([](action& a) { a.actp = "xx"; }), "E-Unexpected IGTYPE:xx", true},
      {"CSOW", with([](action& a) { a.csow = 1; }), "E-Expect CSOW false", true},
      {"statement number", with([](action& a) { a.k = 21; }), "E-Unexpected statement number", true},
      {"coefficient number", with([](action& a) { a.csno = 10; }), "E-Unexpected CSNO", true},
      {"file number", with([](action& a) { a.flno = 6; }), "E-Unexpected FLNO", true},
      {"argument set", with([](action& a) {
         a.argset = {1, 6};
       }),
       "E-Unexpected ARGSET", true},
      {"subset run over", with([&](action& a) {
         sub(a);
         a.argss = {1, 6};
       }),
       "E-Unexpected ARGSS", true},
      {"fixed element", with([](action& a) {
         a.argknd = 'c';
         // REG has three elements, so 4 is the first number past its end.
         a.ieint = {0, 4};
       }),
       "E-Unexpected IEINT", true},
      {"subset number", with([&](action& a) {
         sub(a);
         a.mpsk = {2};
       }),
       "E-Unexpected MPSK", true},
      {"read number", with([](action& a) { a.readno = 6; }), "E-Unexpected READNO", true},
      {"updated file", with([](action& a) {
         a.actp = "wr";
         a.longname = "L";
         a.updmod = 1;
         a.flform = 't';
         a.nwflno = 4;
         kxinc5::st.doig(1).set("y");
       }),
       "E-Unexpected NWFLNO", true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    values.fill(-1.0f);
    run({r.a, scal(2)});
    // For the rows without a text of their own, the length of mpsk tells them apart: two entries
    // mean the NSSMAP sum row, otherwise it is the row with -1 in IEINT. A new row with a null
    // error would have to fit this choice.
    const std::string want =
        r.error ? r.error : (r.a.mpsk.size() == 2 ? recdump::expanded("E 1 123") : recdump::expanded("E 1 154"));
    EXPECT_EQ(err(), want) << out();
    EXPECT_EQ(boxed(), r.box);
    EXPECT_TRUE(printed("ROUTINE: ZGSCRS")) << out();
    // Later actions are not attempted.
    EXPECT_EQ(values.reals[3][0], -1.0f);
  }
  // Refused before any record is read.
  clean();
  rv.ucshm = 1;
  run({scal()});
  EXPECT_EQ(err(), "E-Expect UCSHM to be false");
  EXPECT_TRUE(boxed());
  EXPECT_EQ(values.reals[3][0], -1.0f);
}

TEST_F(data_actions, CheckOnReadOnlyInTheFirstReadPass) {
  // The file's REG has another second element name.
  const int32_t u = create("in.har");
  put_re(u, "VVAL", {1, 2, 3, 4, 5, 6}, {2, 3}, "VVAL",
         {{"COM", 'k', {"agri", "manu"}}, {"REG", 'k', {"north", "SOUTHX", "east"}}});
  close(u);
  struct row {
    pass p;
    const char* chel;
    const char* error;
  } rows[] = {{pass::first, "wfnn", "E:Check-on-read fatal error"},
              {pass::first, "wynn", "E:Check-on-read fatal error"},
              {pass::first, "wnnn", ""},
              {pass::first_later_sub, "ffff", ""},
              {pass::postsim1, "ffff", ""},
              {pass::prelim, "ffff", ""}};
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(readfix::pass_name(r.p)) + " " + r.chel);
    clean();
    set_pass(r.p);
    zgchel::st.chel = r.chel;
    values.fill(-1.0f);
    run({action{}});
    EXPECT_EQ(err(), r.error) << out();
    // The values are in place even in the rows that end in an error, so the names are checked
    // after the data has been stored.
    EXPECT_EQ(vval(), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  }
}

TEST_F(data_actions, RestoreInALaterPass) {
  set_pass(pass::later);
  kxinc1::st.echo1 = 1;
  action a;  // VVAL(COM, SUB)
  a.argknd = 'S';
  a.csiufm = 'y';
  a.argss = {1, 3};
  a.nssmap = {0, 1};
  a.mpsk = {1};
  run({a});
  ASSERT_EQ(err(), "");
  EXPECT_EQ(calls.restores, std::vector<int32_t>{1});
  // The restore gets the subset's number, 3, for the second argument and not that of REG, since
  // the READ runs over SUB only.
  EXPECT_EQ(calls.restore_sets(1), 1);
  EXPECT_EQ(calls.restore_sets(2), 3);
  EXPECT_EQ(calls.restore_skip, 1);
  EXPECT_EQ(calls.restore_count, 1);
  EXPECT_TRUE(printed("Reading 'VVAL'"));
  // An integer coefficient cannot be restored so.
  clean();
  action i;
  i.csno = 2;
  i.cstp = 'i';
  i.csiufm = 'y';
  run({i});
  EXPECT_EQ(err(), "E-Must not copy from RCMEM after ZGUTCA");
}

TEST_F(data_actions, DisplaysOfVariablesAskTheStoreForTheVariable) {
  action a;
  a.actp = "ds";
  // A negative csno names a variable, and the store is asked for it by the positive number: -2
  // asks for variable 2.
  a.csno = -2;
  a.argset = {};
  run({a});
  ASSERT_EQ(err(), "");
  EXPECT_EQ(values.variables_asked, std::vector<int32_t>{2});
  EXPECT_EQ(calls.writes, std::vector<std::string>{"ds 1"});
}

TEST_F(data_actions, UpdateModeDebugLines) {
  zgdebg::st.debg(204) = 1;
  action a;
  a.actp = "wr";
  a.longname = "L";
  a.updmod = 1;
  a.flform = 't';
  a.flno = 4;
  run({a});
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("ZGSCRS. UPDMOD. ACTP=\"s\"")) << out();
  EXPECT_TRUE(printed("ZGSCRS. UPDMOD. CVNAME=\"VVAL           \", HEADER=\"VVAL\", FLNO=4")) << out();
}

TEST_F(data_actions, TheInterpretersMemories) {
  // In the preliminary pass the coefficient gets its place after the used
  // length, and is read there.
  set_pass(pass::prelim);
  // Four places count as used, so the coefficient starts at 5, and its 2 x 3 = 6 values bring the
  // used length to 10.
  zgtpri::st.tprcm() = 4;
  run({action{}}, -1, "kx");
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(kxinc1::st.cswkst(1), 5);
  EXPECT_EQ(zgtpri::st.tprcm(), 10);
  // Stops the test if the memory is too short, since the loop below reads places 5 to 10.
  ASSERT_GE(kxinc4::st.rcmem.size(), 10);
  for (int32_t k = 1; k <= 6; ++k) EXPECT_EQ(kxinc4::st.rcmem(4 + k), static_cast<float>(k));
  // A coefficient without a place cannot have CSOW set.
  clean();
  kxinc1::st.csow(2) = 1;
  action i;
  i.csno = 2;
  i.cstp = 'i';
  i.header = "NUMS";
  run({i}, -1, "kx");
  EXPECT_EQ(err(), "E-CSOW/CSWKST problem");
}

TEST_F(data_actions, TheInterpreterRecordsTheExtentsOfEachCoefficient) {
  // Coefficient 9, over COM, REG and ONE, is laid out in the preliminary
  // pass: its extents go in its own row of the table, dimension by
  // dimension, and the other rows keep theirs.
  set_pass(pass::prelim);
  zgtpri::st.tprcm() = 4;
  // No extent can be -5, so any entry of the table that gets written stands out.
  kxinc1::st.csdim.fill(-5);
  action a;
  a.csno = 9;
  a.argset = {1, 2, 4};
  a.header = "VC9";
  a.cvname = "C9";
  run({a}, -1, "kx");
  ASSERT_EQ(err(), "") << out();
  std::vector<int32_t> dims;
  for (int32_t i = 1; i <= 3; ++i) dims.push_back(kxinc1::st.csdim(9, i));
  EXPECT_EQ(dims, (std::vector<int32_t>{2, 3, 1}));
  // Goes through all seven dimensions of each other row, so an extent stored under the wrong
  // coefficient is caught.
  for (int32_t c = 1; c <= 8; ++c)
    for (int32_t i = 1; i <= 7; ++i) EXPECT_EQ(kxinc1::st.csdim(c, i), -5) << c << " " << i;
  EXPECT_EQ(kxinc1::st.cswkst(9), 5);
  // The used length grows by the product of the extents: 4 + 2 * 3 * 1 = 10.
  EXPECT_EQ(zgtpri::st.tprcm(), 10);
  for (int32_t k = 1; k <= 6; ++k) EXPECT_EQ(kxinc4::st.rcmem(4 + k), static_cast<float>(k));
}

TEST_F(data_actions, EveryFaultPointGivesAnErrorOrTheRead) {
  // A Header Array read with check-on-read, then a text read staged in
  // RCMEM; after each attempt the work arrays are free and the log mode as
  // it was.
  text("in.txt", "2 3 real row_order;\n1 2 3\n4 5 6\n");
  zgchel::st.chel = "ffff";
  action from_text;
  from_text.flform = 't';
  from_text.flno = 2;
  // The READ number does not choose the place in the file: READ 2 takes the first array, as the
  // file has just been opened.
  from_text.readno = 2;
  // Put on the file once, outside the attempts, so the statement file has to be rewound after each
  // of them.
  statements({action{}, from_text});
  vxtest::each_fault_point(
      false,
      [&] {
        e = "";
        values.fill(-1.0f);
        zgscrs("zg", 2, rv, e);
      },
      [&](int64_t, bool fired) {
        // An error is accepted only if a fault was injected. Without an error the result must be
        // complete, whether or not a fault fired.
        if (vx::isE(e)) {
          EXPECT_TRUE(fired) << err();
        } else {
          EXPECT_EQ(err(), "");
          // These are the text file's values; the Header Array READ alone would leave 1, 2, 3, 4,
          // 5, 6, so this shows that the second action was done as well.
          EXPECT_EQ(vval(), (std::vector<float>{1, 4, 2, 5, 3, 6}));
        }
        EXPECT_FALSE(vxrwk::st.rwork.allocated());
        EXPECT_FALSE(vxiwk::st.iwork.allocated());
        vx::ftext e2(70);
        // An attempt may stop with a data file open. Closing it and clearing lfnord lets the next
        // attempt open its files from the start.
        if (rv.lfnord) clseq(rv.rdun, "keep", e2);
        rv.lfnord = 0;
        ASSERT_EQ(vxfiles::rewind(rv.axsun), 0);
      });
}

}  // namespace
