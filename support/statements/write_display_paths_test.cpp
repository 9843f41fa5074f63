/*
 * Exercises zgscrs on WRITE and DISPLAY actions built by hand and checks what comes out. A test
 * fills in actions, run() loads them as statements and calls zgscrs, and the result is looked for
 * in the recorded value-writer calls, the terminal output, the text file or a Header Array file
 * read back. Recording functions stand in the two value-writer links of rv, so coefficient values
 * sent to a Header Array file through them are noted, not written; sets, mappings and some integer
 * arrays still reach the file. A write file stays open between runs, so it must be closed with
 * finish() before its contents are read.
 */
#include "statements/write_display_paths.h"

#include <string>
#include <vector>

#include "command_file/option_blocks.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/header_listing.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "model_tables/kxinc4.h"
#include "read_fixture.h"
#include "statements/data_actions.h"

namespace {

using readfix::action;
using readfix::pass;

// What reached the value writer.
struct writer_call {
  // Owned copies: the writers receive string views, which need not outlive the call.
  std::string kind, writeto, header, longname;
  int32_t csno = 0, updated = 0, unit = 0, asreals = 0;
  ha::dims7 sets{0}, elements{0};
};
// Shared by the recorders and the tests. Loops that call run() more than once clear it themselves,
// or calls of an earlier round would be counted again.
std::vector<writer_call> writer_calls;

// Leaves the error text alone, so zgscrs carries on as after a successful write. The long name
// loses its trailing blanks, which lets tests compare it with plain literals.
void record_zgwcvva(std::string_view, std::string_view csvctp, int32_t csvcno, int32_t writeupdatedvalues,
                    std::string_view writeto, int32_t unit, std::string_view header, std::string_view longname, int32_t,
                    int32_t integersasreals, int32_t, std::span<float>, int32_t, int32_t, const ha::dims7& argsetno,
                    const ha::dims7& eltno, int32_t, int32_t, vx::fstr) {
  writer_calls.push_back({std::string(csvctp), std::string(writeto), std::string(header),
                          std::string(vx::rtrim(longname)), csvcno, writeupdatedvalues, unit, integersasreals, argsetno,
                          eltno});
}
// This link carries no update flag and no set or element numbers, so those are recorded as zeros.
void record_zgwcvv(std::string_view, std::string_view csvctp, int32_t csvcno, std::string_view writeto, int32_t unit,
                   std::string_view header, std::string_view longname, int32_t, int32_t integersasreals, vx::fstr) {
  writer_calls.push_back({std::string(csvctp), std::string(writeto), std::string(header),
                          std::string(vx::rtrim(longname)), csvcno, 0, unit, integersasreals, ha::dims7(0),
                          ha::dims7(0)});
}

class write_display : public readfix::fixture {
 protected:
  // The base fixture goes first, since the lines after it change the rv and values it prepares.
  void SetUp() override {
    readfix::fixture::SetUp();
    writer_calls.clear();
    rv.links.zgwcvva = record_zgwcvva;
    rv.links.zgwcvv = record_zgwcvv;
    // OUT exists (writes go on at its end); TXT is an empty text file.
    const int32_t u = create("out.har");
    putiv(u, "XXCD", std::vector<int32_t>{1}, 1, 1, 1, 1, "first", e);
    close(u);
    const int32_t upd = create("upd.har");
    putiv(upd, "XXCD", std::vector<int32_t>{1}, 1, 1, 1, 1, "first", e);
    close(upd);
    text("in.txt", "");
    values.fill(0.0f);
    // Arrays are stored with the first argument varying fastest. VVAL(COM,REG) is 2x3, so 1..6
    // gives agri the row 1 3 5 and manu the row 2 4 6; the integers 10..60 lie the same way.
    for (int32_t k = 1; k <= 6; ++k) {
      values.reals[1][static_cast<std::size_t>(k - 1)] = static_cast<float>(k);
      values.ints[2][static_cast<std::size_t>(k - 1)] = k * 10;
    }
    values.ints[7] = {3, 1};  // MAPC: agri -> east, manu -> north
    // These labels come back in the expected long names, such as "Set COM commodities".
    kxinc5::st.stlb(1).set("commodities");
    kxinc1::st.cslb(1).set("values of things");
    ASSERT_EQ(err(), "");
    term.clear();
  }
  // Loads the actions as statements before the call; the count handed to zgscrs has to match what
  // was loaded.
  void run(const std::vector<action>& acts) {
    statements(acts);
    zgscrs("zg", static_cast<int32_t>(acts.size()), rv, e);
  }
  // Sets only the kind of action and its destination. The remaining fields keep their defaults,
  // which stand for the real array VVAL(COM,REG). File 4 is out.har, file 2 is in.txt and -1 is
  // the terminal.
  static action write_to(int32_t flno, char flform = 'h') {
    action a;
    a.actp = "wr";
    a.flno = flno;
    a.flform = flform;
    return a;
  }
  // Closes the current write file: what was written can be read back.
  void finish() {
    // A separate error text, so that closing cannot disturb e, which the tests compare afterwards.
    vx::ftext e2(70);
    if (rv.lfnowr) clseq(rv.wrun, "keep", e2);
    // Zero means no current write file: a second finish() does nothing, and the next write has to
    // open its file again.
    rv.lfnowr = 0;
  }
  // Closes the write file first, then opens out.har on a new unit for reading. The caller closes
  // the unit returned.
  int32_t open_out() {
    finish();
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, dir + "out.har", "old", "header", ok, e);
    return u;
  }
  // Has the side effect of ending the current write file, because the text is read from disk.
  std::string text_written() {
    finish();
    return vxtest::read_file(dir + "in.txt");
  }
};

// A write can be carried out, silently left out, or refused with an error. The rows pair the pass,
// destination and complementarity setting with the outcome; only the terminal row is still written
// in a later pass.
TEST_F(write_display, Screening) {
  struct row {
    const char* what;
    pass p;
    int32_t flno;
    char flform;
    int32_t complementarity;  // cplog1 word 2 set
    int32_t wtalls;
    const char* error;
    bool done;
  } rows[] = {
      {"Header Array file, first pass", pass::first, 4, 'h', 0, 0, "", true},
      {"Header Array file, later pass", pass::later, 4, 'h', 0, 0, "", false},
      {"text file, later pass", pass::later, 2, 't', 0, 0, "", false},
      {"terminal, later pass", pass::later, -1, 't', 0, 0, "", true},
      {"left to the write of all arrays", pass::first, 4, 'h', 1, 1, "", false},
      {"left, WTALLS false", pass::first, 4, 'h', 1, 0, "E-Expect WTALLS to be true", false},
      {"complementarity, text file", pass::first, 2, 't', 1, 0, "", true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    writer_calls.clear();
    // The check at the end of a round may stop before it reaches text_written(), which leaves the
    // write file open; closing it here starts the round without one.
    finish();
    set_pass(r.p);
    cplog1::st.approxrun() = r.complementarity;
    rv.wtalls = r.wtalls;
    rv.termtx = "row";
    run({write_to(r.flno, r.flform)});
    EXPECT_EQ(err(), r.error) << out();
    // Three signs, one per destination: a recorded call for the Header Array file, the array's
    // name on the terminal, or text in in.txt. The last is evaluated only when the first two are
    // false.
    const bool done = !writer_calls.empty() || printed("VVAL(COM,REG)") || !text_written().empty();
    EXPECT_EQ(done, r.done) << out();
    // Emptied so that text from this row cannot count as output of a later one.
    text("in.txt", "");
  }
  // Update mode: PRELRD "n" leaves the write out in the last pass of the
  // last subinterval unless UPDALL.
  for (int32_t updall : {0, 1}) {
    clean();
    writer_calls.clear();
    set_pass(pass::later);
    rv.npass = 2;
    rv.nsubint = 1;
    rv.updall = updall;
    kxinc1::st.csiufm(1).set("y");
    // The file number and the text form given here do not settle the destination: with updmod 1
    // the writer is still called with "har".
    action a = write_to(0, 't');
    a.updmod = 1;
    a.prelrd = 'n';
    a.csiufm = 'y';
    run({a});
    EXPECT_EQ(err(), "");
    EXPECT_EQ(writer_calls.size(), updall ? 1u : 0u);
    if (updall) {
      EXPECT_EQ(writer_calls[0].updated, 1);
      EXPECT_EQ(writer_calls[0].writeto, "har");
      // The long name of the READ whose layout the write reuses, or the
      // coefficient's label when that is blank.
      EXPECT_EQ(writer_calls[0].longname, "values of things");
    }
  }
}

// Covers the sources of a default long name: an earlier READ of the same coefficient with the same
// arguments, else a name built from the coefficient and its label, or the label alone. A name
// given in the action wins over these.
TEST_F(write_display, DefaultLongNames) {
  // READ 1 (statement 1) took VVAL(COM, REG) from IN with a long name.
  auto& c = kxinc1::st;
  c.rdfln(1) = 1;
  c.rdinit(1).set("y");
  c.rdcsn(1) = 1;
  // Sets 1 and 2, COM and REG, are the arguments the write must share for the READ's long name to
  // be reused.
  c.rdarg(1, 1) = 1;
  c.rdarg(1, 2) = 2;
  c.rdlnm(1).set("Long name read");
  struct row {
    const char* what;
    action a;
    std::string longname;  // given to the value writer
  };
  action same = write_to(4);
  // Puts the write at statement 2, after the READ at statement 1.
  same.k = 2;
  action fixed = same;
  fixed.argknd = 'c';
  // Zero leaves COM whole and 2 fixes the second argument at element 2 of REG, "south". The
  // arguments now differ from the READ's, so its long name is not taken.
  fixed.ieint = {0, 2};
  action labelled = same;
  labelled.csno = 6;
  labelled.argset = {1};
  labelled.cvname = "VCOM";
  // Five characters longer than a long name can be: of the 75 letters, 70 are expected at the
  // writer.
  kxinc1::st.cslb(6).set(std::string(75, 'L'));
  action blank = same;
  // The request for a blank name reaches the writer as the marker "%none%", not as an empty text,
  // so it stays distinct from a name that was not given.
  blank.longname = " % Blank long name %";
  action given = same;
  given.longname = "As given";
  const std::vector<row> rows = {
      {"an earlier READ with the same arguments", same, "Long name read"},
      {"other arguments", fixed, "VVAL(COM,\"south\") values of things"},
      {"label of an ARGKND s write", labelled, std::string(70, 'L')},
      {"blank long name", blank, "%none%"},
      {"long name given", given, "As given"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    writer_calls.clear();
    kxinc5::st.igtp(1).set("rd");
    run({r.a});
    ASSERT_EQ(err(), "") << out();
    // Stops the test here when nothing was recorded, since the next lines index the first call.
    ASSERT_EQ(writer_calls.size(), 1u);
    EXPECT_EQ(writer_calls[0].longname, r.longname);
    EXPECT_EQ(writer_calls[0].writeto, "har");
    EXPECT_EQ(writer_calls[0].unit, rv.wrun);
  }
  // File 4 is still the current write file after five separate runs: zgscrs keeps it open between
  // calls.
  EXPECT_EQ(rv.lfnowr, 4);
  EXPECT_EQ(rv.lffowr, 'h');
}

// Mappings and sets do not pass through the recorded links, so their headers and long names can be
// read back from out.har.
TEST_F(write_display, LongNamesWrittenByTheLibrarysWriters) {
  action map = write_to(4);  // the mapping MAPC as numbers
  map.actp = "wm";
  map.csno = 7;
  map.cstp = 'i';
  map.argset = {1};
  map.header = "MAPN";
  map.mpstyl = 'n';
  action set = write_to(4);  // the elements of COM
  // With cstp 's' the action writes a set's elements and has no coefficient, hence the negative
  // number.
  set.csno = -1;
  set.cstp = 's';
  set.argset = {};
  set.header = "SCOM";
  run({map, set});
  ASSERT_EQ(err(), "") << out();
  const int32_t u = open_out();
  std::vector<int32_t> m(2);
  vx::ftext longname(70);
  getimc(u, "MAPN", m, 2, 1, 2, 1, longname, e);
  // The numbers are positions in REG: agri maps to east, the third element, and manu to north, the
  // first.
  EXPECT_EQ(m, (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(vxtest::trimmed(longname), "Mapping MAP from COM(2) to REG(3)");
  vx::TextArr names(2, 12);
  getcvc(u, "SCOM", names, 2, 1, 2, 12, longname, e);
  EXPECT_EQ(vxtest::trimmed(names(2)), "manu");
  EXPECT_EQ(vxtest::trimmed(longname), "Set COM commodities");
  EXPECT_EQ(err(), "");
  close(u);
}

TEST_F(write_display, TextAndTerminalOutput) {
  action coef = write_to(2, 't');
  action set = coef;
  set.csno = -1;
  set.cstp = 's';
  set.argset = {};
  action sub = coef;  // VVAL(COM, SUB) through RWORK
  // SUB holds the second and third elements of REG, so the agri row 1 3 5 shrinks to 3 5, the line
  // expected below.
  sub.argknd = 'S';
  sub.argss = {1, 3};
  sub.nssmap = {0, 1};
  sub.mpsk = {1};
  action gams = coef;
  gams.flform = 'g';
  run({coef, set, sub, gams});
  ASSERT_EQ(err(), "") << out();
  const std::string t = text_written();
  // Looks for fragments anywhere in the file; the order of the four outputs is not checked.
  for (const char* want :
       {" ! Values of VVAL(COM,REG) - an array of size 2x3\n", " ! [comment]\n",
        "   1.0000000       3.0000000       5.0000000     !%1=agri\n",
        "\n! Elements of the set 'COM'\n! -------------------------\n \n 2 strings length 12 ;\nagri\nmanu\n",
        " ! The matrix VVAL(%1,%2) with %1 in COM and %2 in SUB.", "   3.0000000       5.0000000     !%1=agri\n",
        "PARAMETER VVAL(COM,REG) comment /", "\"manu\".\"east\""})
    EXPECT_NE(t.find(want), std::string::npos) << want << "\n" << t;
  // The terminal takes TERMTX.
  clean();
  // By column, the first line holds the values for north, agri 1 and manu 2, where the text file
  // began with the agri row 1 3 5.
  rv.termtx = "col";
  run({write_to(-1, 't')});
  ASSERT_EQ(err(), "") << out();
  EXPECT_TRUE(printed("2 3  real col_order;")) << out();
  EXPECT_TRUE(printed("   1.0000000       2.0000000     !%2=north\n")) << out();
}

TEST_F(write_display, Displays) {
  int32_t u = 0;
  std::string path;
  u = vxtest::temp_unit(path);
  int32_t w = u;
  vxunit("w200", w, e);
  rv.dsunit = u;
  rv.dspwid = 80;
  rv.dsplen = 60;
  rv.dspdec = 2;
  action real;
  real.actp = "ds";
  action integer = real;
  integer.csno = 4;
  integer.cstp = 'i';
  integer.argset = {1, 2, 4};
  integer.cvname = "I3";
  run({real, integer});
  ASSERT_EQ(err(), "") << out();
  // Flushes all open output streams, so the display can be read from disk while its unit is still
  // open.
  std::fflush(nullptr);
  const std::string d = vxtest::read_file(path);
  EXPECT_NE(d.find("VVAL"), std::string::npos) << d;
  EXPECT_NE(d.find("I3"), std::string::npos) << d;
}

// Integer arrays take two routes: one of three dimensions goes to the value writer as reals, while
// one of two dimensions is written as an integer header.
TEST_F(write_display, IntegerWrites) {
  struct row {
    const char* what;
    action a;
    const char* error;
  };
  action three = write_to(4);
  three.csno = 4;
  three.cstp = 'i';
  three.argset = {1, 2, 4};
  three.cvname = "I3";
  action three_c = three;
  three_c.argknd = 'c';
  // Fixing the third argument makes this more than a simple write, which is refused for an integer
  // coefficient of three dimensions.
  three_c.ieint = {0, 0, 1};
  action over_sub = write_to(4);  // NUMS(COM, SUB): a 2I header of 2 x 2
  over_sub.csno = 2;
  over_sub.cstp = 'i';
  over_sub.header = "NSUB";
  over_sub.argknd = 'S';
  over_sub.argss = {1, 3};
  over_sub.nssmap = {0, 1};
  over_sub.mpsk = {1};
  run({three, over_sub});
  ASSERT_EQ(err(), "") << out();
  EXPECT_TRUE(printed(" !  [Writing values of this integer coefficient as real numbers.]")) << out();
  // Two actions ran but one call was recorded, because over_sub went to the integer header writer.
  ASSERT_EQ(writer_calls.size(), 1u);
  EXPECT_EQ(writer_calls[0].asreals, 1);
  EXPECT_EQ(writer_calls[0].csno, 4);
  int32_t u = open_out();
  std::vector<int32_t> m(4);
  vx::ftext longname(70);
  getimc(u, "NSUB", m, 2, 2, 2, 2, longname, e);
  // NUMS holds 10 20, 30 40 and 50 60 by column; SUB selects columns two and three.
  EXPECT_EQ(m, (std::vector<int32_t>{30, 40, 50, 60}));
  EXPECT_EQ(err(), "");
  close(u);

  clean();
  run({three_c});
  EXPECT_EQ(err(), "E-Only simple write of int coeff of dim 3 plus allowed");
  EXPECT_TRUE(boxed());
}

// With argknd 'c' the mapping's values 3 and 1 are written as the names of those REG elements,
// east and north.
TEST_F(write_display, MappingsAsElementNames) {
  // The "c" style mapping (its style letter is in the mapping record,
  // written "c" by the fixture).
  action a = write_to(4);
  a.actp = "wm";
  a.csno = 7;
  a.cstp = 'i';
  a.argset = {1};
  a.header = "MAPC";
  a.argknd = 'c';
  a.ieint = {0};
  run({a});
  ASSERT_EQ(err(), "") << out();
  const int32_t u = open_out();
  vx::TextArr names(2, 12);
  vx::ftext longname(70);
  getcvc(u, "MAPC", names, 2, 1, 2, 12, longname, e);
  EXPECT_EQ(vxtest::trimmed(names(1)), "east");
  EXPECT_EQ(vxtest::trimmed(names(2)), "north");
  close(u);
  // To a text file: the names one a line, or with ARGKND "s" the mapping
  // writer's lines.
  clean();
  action t = a;
  t.flno = 2;
  t.flform = 't';
  action numbers = t;
  // Here argknd decides the route: 's' goes to the mapping writer, whose heading line is checked
  // below, instead of a plain list of names.
  numbers.argknd = 's';
  numbers.mpstyl = 'n';
  run({t, numbers});
  ASSERT_EQ(err(), "") << out();
  const std::string text = text_written();
  EXPECT_NE(text.find("2 strings length 12 ;\neast\nnorth\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Mapping MAP from COM(2) to REG(3)"), std::string::npos) << text;
  // A value outside the codomain is a data error.
  clean();
  // REG has three elements, so 4 names none of them and the write must stop with an error.
  values.ints[7] = {4, 1};
  a.header = "MAPX";
  run({a});
  EXPECT_EQ(err(), "E-Mapping value out of range");
  // Bad data gives a plain error, unlike the unexpected combinations of action fields in other
  // tests, whose errors are boxed.
  EXPECT_FALSE(boxed());
}

// Capital 'S' writes all sets and small 's' a single one. All sets can go only to a Header Array
// file, and a single set must not carry a positive coefficient number.
TEST_F(write_display, SetWrites) {
  action all = write_to(4);
  all.csno = -1;
  all.cstp = 'S';
  all.argset = {};
  run({all});
  ASSERT_EQ(err(), "") << out();
  const int32_t u = open_out();
  int32_t found = 0;
  // Finding header "0001" shows that the sets were stored in out.har.
  ps4bfsbs(u, "0001", found, e);
  EXPECT_EQ(found, 1);
  close(u);
  struct row {
    const char* what;
    action a;
    const char* error;
  };
  action all_text = all;
  all_text.flno = 2;
  all_text.flform = 't';
  action set_pos = all;
  set_pos.cstp = 's';
  set_pos.csno = 1;
  for (const row& r : {row{"all sets to a text file", all_text, "E-Problem when CSTP=S"},
                       row{"one set with a coefficient number", set_pos, "E-Unexpected when CSTP=s"}}) {
    SCOPED_TRACE(r.what);
    clean();
    run({r.a});
    EXPECT_EQ(err(), r.error);
    EXPECT_TRUE(boxed());
  }
}

}  // namespace

namespace {

TEST_F(write_display, RoundTripThroughTheValueWriter) {
  // Written by the library's value writer with the set information, read
  // back by a READ with every check on.
  rv.links = {};
  action w = write_to(4);
  w.header = "WVAL";
  run({w});
  ASSERT_EQ(err(), "") << out();
  // The file just written is read next, so it must be closed first.
  finish();
  // Wipes the values so that the numbers compared at the end can only have come from the file.
  values.fill(0.0f);
  zgchel::st.chel = "ffff";
  // A default action is a READ of VVAL(COM,REG), so only the file and header need setting.
  action r;
  r.flno = 4;
  r.header = "WVAL";
  run({r});
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(values.reals[1], (std::vector<float>{1, 2, 3, 4, 5, 6}));
  // An ARGKND "s" write takes the label as its long name.
  EXPECT_EQ(vxtest::trimmed(kxinc1::st.rdlnm(1)), "values of things");
}

}  // namespace
