/*
 * Checks the value writer on the fixture's small model: which requests it refuses, what it writes
 * to each destination, and where it takes the values from. A test fills a call record and passes
 * it to zgwcvva through run or to_file, or calls the short form zgwcvv or the copy routine zgutca
 * directly. Results are then read back from a Header Array file, the text written, the printed
 * output, a target array or the store. The calls work on global model tables and on the fixture's
 * store, both of which tests change between calls, so the order of steps inside a test matters.
 */
#include "value_writer_fixture.h"

namespace {

using value_writer = vxtest::value_writer;
using call = vxtest::value_writer::call;
using real_header = vxtest::value_writer::real_header;

// Each row turns a default call, a whole write of V to a Header Array file, into one that must be
// refused, and gives the exact error text and whether it is boxed. The rows share one file and are
// given a marked target array, so a refusal that comes too late shows up as output.
TEST_F(value_writer, RequestsRefusedBeforeAnythingIsWritten) {
  // The row that expects "E-Integers should be in memory" sets this flag to 1. It stays 1 for the
  // rows after that one, none of which uses IC.
  kxinc1::st.csow(vxtest::IC) = 0;
  struct row {
    // May change the tables or the store as well as the call, and such changes last into later
    // rows. The row that sets vcwkst(1) must therefore stay below the one that expects "VCWKST not
    // set up".
    std::function<void(call&)> set;
    std::string message;
    bool box;
    // Texts that the printed output must hold, in this order.
    std::vector<std::string> lines = {};
  };
  const std::vector<row> rows = {
      {[](call& c) { c.no = 0; }, "E - csno out of range", true},
      {[](call& c) { c.no = vxtest::E0 + 1; }, "E - csno out of range", true},
      {[](call& c) { c.kind = "vc", c.no = 3; }, "E - vcno out of range", true},
      {[](call& c) { c.kind = "xs"; }, "E - bad csvctp (cs/vc)", true},
      {[](call& c) { c.caller = "zp"; }, "E - caller should be zg or kx", true},
      {[](call& c) { c.to = "arr-nogaps"; }, "E-Expect UseArgInfo true in arr-nogaps case", true},
      {[](call& c) { c.to = "hat"; }, "E-Invalid WriteTo value:hat", false},
      {[](call& c) { c.updated = 1; }, "E-Invalid call with WriteUpdatedValues true", true},
      {[](call& c) { c.kind = "vc", c.no = 1, c.updated = 1; }, "E-Invalid call with WriteUpdatedValues true", true},
      {[](call& c) {
         // Arguments are refused for a text file even when, as here, they name the coefficient's
         // own full sets.
         c.to = "txt", c.useargs = 1, c.sets = ha::seven({vxtest::COM, vxtest::REG});
       },
       "E-Set/Elt arguments not allowed when WriteTo=txt", true},
      {[](call& c) {
         // An element number needs a set to count in: set 0 with element 1 is refused.
         c.useargs = 1, c.sets = ha::seven({0, vxtest::REG}), c.elts = ha::seven({1, 0});
       },
       "E-Invalid input ArgSet/EltNo information", true},
      {[](call& c) {
         c.useargs = 1, c.sets = ha::seven({vxtest::COM, vxtest::REG}), c.elts = ha::seven({0, -1});
       },
       "E-Invalid input ArgSet/EltNo information", true},
      // An element beyond its argument set.
      {[](call& c) {
         // COM has three elements, so 4 is the first number past its end; the read-back test uses
         // 3 as a good one.
         c.useargs = 1, c.sets = ha::seven({vxtest::COM, vxtest::REG}), c.elts = ha::seven({4, 0});
       },
       "E-Invalid input ArgSet/EltNo information", true},
      {[](call& c) {
         // With no element chosen, a missing set gives the message that names ArgSetNo alone,
         // unlike set 0 with element 1 above.
         c.useargs = 1, c.sets = ha::seven({vxtest::COM, 0}), c.elts = ha::seven({0, 0});
       },
       "E-Invalid input ArgSetNo information", true},
      {[](call& c) {
         // NONE is the last of the model's seven sets, so this is set number 8.
         c.useargs = 1, c.sets = ha::seven({vxtest::COM, vxtest::NONE + 1}), c.elts = ha::seven({0, 0});
       },
       "E-Invalid input ArgSetNo information", true},
      {[](call& c) {
         // V's first argument runs over COM, and no subset entry joins OTH to COM. The printed
         // line gives their set numbers, 4 and 1.
         c.useargs = 1, c.sets = ha::seven({vxtest::OTH, vxtest::REG}), c.elts = ha::seven({0, 0});
       },
       "E-Not a subset",
       true,
       {"LocalArgSetNo(i)=4, FullArgSetNo(i)=1"}},
      {[](call& c) { c.no = vxtest::IC, kxinc1::st.csow(vxtest::IC) = 1; }, "E-Integers should be in memory", true},
      {[](call& c) { c.kind = "vc", c.no = 2; },
       "E-Unable to write in ZGWCVVA",
       true,
       {" Variable y number 2 is not in condensed model", " Unable to write variable \"y\". CSVCNO=2 in ZGWCVV"}},
      {[](call& c) { c.caller = "kx"; },
       "E-Unable to write in ZGWCVVA",
       true,
       {" CSWKST not set up", " Unable to write coefficient \"V\". CSNO=1 in ZGWCVV"}},
      {[](call& c) { c.caller = "kx", c.kind = "vc", c.no = 1; },
       "E-Unable to write in ZGWCVVA",
       true,
       {" VCWKST not set up", " Unable to write variable \"x\". CSVCNO=1 in ZGWCVV"}},
      // The programs' stores hold neither variables nor updated values.
      {[](call& c) { c.kind = "vc", c.no = 1, kxinc1::st.vcwkst(1) = 1; }, "E-No variables in this program", true},
      {[&](call& c) { c.no = vxtest::U, c.updated = 1, store.updated.clear(); }, "E-No updated values in this program",
       true},
      // Integer coefficients go nowhere they would be written wrongly.
      {[](call& c) { c.no = vxtest::I2, c.to = "arr-gaps"; }, "E-Integer coefficient not allowed when WriteTo=arr-gaps",
       true},
      {[](call& c) {
         // The argument sets are given so that the call gets past the arr-nogaps demand for
         // UseArgInfo and is refused for its integer type.
         c.no = vxtest::I2, c.to = "arr-nogaps", c.useargs = 1, c.sets = ha::seven({vxtest::COM, vxtest::REG});
       },
       "E-Integer coefficient not allowed when WriteTo=arr-nogaps", true},
      {[](call& c) {
         // The sets are the coefficient's own; fixing element 2 of COM is enough for the refusal.
         // The next row has no fixed element but a proper subset.
         c.no = vxtest::I2, c.useargs = 1, c.sets = ha::seven({vxtest::COM, vxtest::REG}), c.elts = ha::seven({2, 0});
       },
       "E-Set/Elt arguments not allowed for an integer coefficient", true},
      {[](call& c) {
         c.no = vxtest::I2, c.useargs = 1, c.sets = ha::seven({vxtest::SUB, vxtest::REG});
       },
       "E-Set/Elt arguments not allowed for an integer coefficient", true},
  };
  const int32_t u = create("refused.har");
  for (const row& r : rows) {
    SCOPED_TRACE(r.message);
    clean();
    call c;
    c.unit = u;
    // The value -1 marks places not written; the check at the end of the loop finds any that a
    // refused call has touched.
    std::vector<float> target(8, -1.0f);
    c.out = &target;
    // The row's changes to tables and store happen here, just before its call, and not when the
    // table of rows is built. The unit and target are set earlier so that a row can override them.
    r.set(c);
    run(c);
    expect_refused(r.message, r.box);
    std::size_t at = 0;
    for (const auto& line : r.lines) {
      // Searching from the last hit is what checks the order. After a miss, at is npos, so the
      // searches for the remaining lines fail too.
      at = out().find(line, at);
      EXPECT_NE(at, std::string::npos) << line << "\n" << out();
    }
    EXPECT_EQ(target, std::vector<float>(8, -1.0f));
  }
  close(u);
  // Looked at after the file is closed: none of the refused calls may have left even part of a
  // header.
  EXPECT_TRUE(contents("refused.har").empty());
}

TEST_F(value_writer, HeaderArrayBlocksReadBackWithTheirSets) {
  // Whole, with the coefficient's name as long name.
  to_file("v.har", call{});
  ASSERT_EQ(err(), "");
  real_header h = read_real("v.har", "HEAD");
  // The store and the file share one order, the first argument running fastest: 11 12 13 for
  // north, then 21 22 23 for south.
  EXPECT_EQ(h.values, store.reals[vxtest::V]);
  EXPECT_EQ(h.longname, "V");
  EXPECT_EQ(h.coefname, "V");
  EXPECT_EQ(h.sets, (std::vector<std::string>{"COM", "REG"}));
  EXPECT_EQ(h.elements, (std::vector<std::string>{"agri", "manu", "serv", "north", "south"}));

  // The third element of COM: V(serv, REG), with the status "e" under COM's
  // name.
  call c;
  c.useargs = 1;
  c.sets = ha::seven({vxtest::COM, vxtest::REG});
  // A 0 takes the whole argument set and a positive number fixes one element, so (3, 0) picks 13
  // and 23 out of V.
  c.elts = ha::seven({3, 0});
  to_file("elt.har", c);
  ASSERT_EQ(err(), "");
  h = read_real("elt.har", "HEAD");
  EXPECT_EQ(h.values, (std::vector<float>{13, 23}));
  // A fixed argument keeps its dimension, with extent 1, so the header still has two.
  EXPECT_EQ(h.ext(1), 1);
  EXPECT_EQ(h.ext(2), 2);
  EXPECT_EQ(h.sets, (std::vector<std::string>{"COM", "REG"}));
  EXPECT_EQ(h.status, (std::vector<std::string>{"e", "k"}));
  EXPECT_EQ(h.fixed, (std::vector<std::string>{"serv"}));

  // Over the subset SUB of COM, through its map.
  c.sets = ha::seven({vxtest::SUB, vxtest::REG});
  // SUB's map (1, 3) leads to agri and serv, and element 2 of REG is south, which gives V(agri,
  // south) = 21 and V(serv, south) = 23.
  c.elts = ha::seven({0, 2});
  // A blank long name would be replaced by the coefficient's name, as in the first write; this
  // text is the way to ask for a blank one.
  c.longname = "%none%";
  to_file("sub.har", c);
  ASSERT_EQ(err(), "");
  h = read_real("sub.har", "HEAD");
  EXPECT_EQ(h.values, (std::vector<float>{21, 23}));
  EXPECT_EQ(h.sets, (std::vector<std::string>{"SUB", "REG"}));
  EXPECT_EQ(h.fixed, (std::vector<std::string>{"south"}));
  EXPECT_EQ(h.elements, (std::vector<std::string>{"agri", "serv", "south"}));
  EXPECT_EQ(h.longname, "");

  // Over the intertemporal subset TF of TT, through its offset.
  c.no = vxtest::T;
  // TF starts at offset 1 in TT, so its elements 1 and 2 are elements 2 and 3 of TT: 101 and 102.
  c.sets = ha::seven({vxtest::TF});
  c.elts = ha::seven({0});
  c.longname = "Some years of T";
  to_file("tf.har", c);
  ASSERT_EQ(err(), "");
  h = read_real("tf.har", "HEAD");
  EXPECT_EQ(h.values, (std::vector<float>{101, 102}));
  EXPECT_EQ(h.sets, (std::vector<std::string>{"TF"}));
  EXPECT_EQ(h.longname, "Some years of T");

  // A scalar, and an array over an empty set.
  c = call{};
  // The call was reset first, because the argument sets left from T do not fit a scalar.
  c.no = vxtest::S;
  c.header = "SCALAR";  // four characters used
  to_file("s.har", c);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(read_real("s.har", "SCAL").values, std::vector<float>{4.5f});
  c.no = vxtest::E0;
  to_file("e0.har", c);
  ASSERT_EQ(err(), "");
  // The empty set gives an extent of 0, so the product of the extents is 0 and read_real takes no
  // values from its buffer.
  EXPECT_TRUE(read_real("e0.har", "SCAL").values.empty());
}

// With caller "kx" the values come from the memory arrays simres, rcmem and ucmem, each from a
// start position held in the tables, and not from the fixture's store.
TEST_F(value_writer, VariableLongNamesAndTheInterpretersMemories) {
  // A variable of the interpreter: the results from its work position, the
  // long name from its name and label.
  simres0::allsmr(5, e);
  for (int32_t j = 1; j <= 5; ++j) simres0::st.simres(j) = 0.5f * static_cast<float>(j);
  // simres holds 0.5, 1.0, 1.5, 2.0, 2.5; three values from position 2 are 1.0, 1.5 and 2.0.
  kxinc1::st.vcwkst(1) = 2;
  call c;
  c.caller = "kx";
  c.kind = "vc";
  c.no = 1;
  to_file("x.har", c);
  ASSERT_EQ(err(), "");
  real_header h = read_real("x.har", "HEAD");
  EXPECT_EQ(h.values, (std::vector<float>{1.0f, 1.5f, 2.0f}));
  EXPECT_EQ(h.longname, "x #price of goods#");
  EXPECT_EQ(h.coefname, "x");

  // A label that fills the long name: "#" at position 70.
  kxinc1::st.vclb(1).set(std::string(80, 'L'));
  to_file("x2.har", c);
  // The 3 characters "x #", 66 of the label's 80 and the closing "#" make 70: the label is cut,
  // not the mark that ends it.
  EXPECT_EQ(read_real("x2.har", "HEAD").longname, "x #" + std::string(66, 'L') + "#");

  // A coefficient of the interpreter, its updated values from UCMEM.
  kxinc4::allrcm("p", 6, e);
  kxinc7::allucm("p", 4, e);
  for (int32_t j = 1; j <= 6; ++j) kxinc4::st.rcmem(j) = static_cast<float>(j);
  for (int32_t j = 1; j <= 4; ++j) kxinc7::st.ucmem(j) = 10.0f * static_cast<float>(j);
  // Current and updated values have separate start positions: rcmem from 4 gives 4, 5, 6 and ucmem
  // from 2 gives 20, 30, 40.
  kxinc1::st.cswkst(vxtest::U) = 4;
  kxinc1::st.ucwkst(vxtest::U) = 2;
  c = call{};
  c.caller = "kx";
  c.no = vxtest::U;
  to_file("u.har", c);
  c.updated = 1;
  c.header = "UPD";
  std::vector<float> target(3, -1.0f);
  c.to = "arr-gaps";
  c.out = &target;
  run(c);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(read_real("u.har", "HEAD").values, (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(target, (std::vector<float>{20, 30, 40}));
}

TEST_F(value_writer, ArrayDestinationsWithAndWithoutGaps) {
  std::vector<float> target(8, -1.0f);
  call c;
  c.to = "arr-gaps";
  c.out = &target;
  // Positions count from 1, so the first place of the target must keep its -1.
  c.start = 2;
  c.useargs = 1;
  c.sets = ha::seven({vxtest::SUB, vxtest::REG});
  run(c);
  ASSERT_EQ(err(), "");
  // With gaps, each value keeps its place in the full 3 by 2 array, counted from position 2: 11
  // goes to 2, 13 to 4, 21 to 5 and 23 to 7. Places 3 and 6 belong to manu, which is not in SUB,
  // and are left alone.
  EXPECT_EQ(target, (std::vector<float>{-1, 11, -1, 13, 21, -1, 23, -1}));

  target.assign(8, -1.0f);
  c.to = "arr-nogaps";
  c.elts = ha::seven({0, 2});
  run(c);
  ASSERT_EQ(err(), "");
  // Without gaps the chosen values are packed from the start position: 21 and 23 go to 2 and 3.
  EXPECT_EQ(target, (std::vector<float>{-1, 21, 23, -1, -1, -1, -1, -1}));

  // An integer coefficient as reals.
  target.assign(8, -1.0f);
  c = call{};
  c.no = vxtest::IC;
  c.to = "arr-gaps";
  // This flag is what admits an integer coefficient here; without it arr-gaps is refused.
  c.asreals = 1;
  c.out = &target;
  run(c);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(target, (std::vector<float>{7, 8, 9, -1, -1, -1, -1, -1}));
}

TEST_F(value_writer, IntegerCoefficients) {
  // Three arguments: displayed, but neither a header nor text.
  for (const char* to : {"har", "ter", "txt"}) {
    SCOPED_TRACE(to);
    clean();
    call c;
    c.no = vxtest::I3;
    c.to = to;
    c.unit = unit;
    run(c);
    expect_refused("E-Unable to write in ZGWCVVA", true);
    EXPECT_TRUE(
        printed("  Can only write integer coefficients\n  upto 2 dimensions - this coefficient has 3.\n"
                "  Unable to write coefficient \"I3\". CSNO=3 in ZGWCVV\n"))
        << out();
  }
  // The "txt" call was given this file's unit, so its refusal must come before any comment or size
  // line is written.
  EXPECT_EQ(written(), "");
  clean();
  call c;
  c.no = vxtest::I3;
  c.to = "dsp";
  c.unit = unit;
  run(c);
  ASSERT_EQ(err(), "");
  EXPECT_NE(written().find("Display of (all of) 'I3(COM,REG,REG)'."), std::string::npos) << written();

  // As reals: a real header with its sets; else a 2I matrix.
  c = call{};
  c.no = vxtest::I2;
  c.asreals = 1;
  to_file("asreals.har", c);
  ASSERT_EQ(err(), "");
  real_header h = read_real("asreals.har", "HEAD");
  EXPECT_EQ(h.values, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(h.sets, (std::vector<std::string>{"COM", "REG"}));
  c.asreals = 0;
  c.longname = "Integers";
  to_file("ints.har", c);
  ASSERT_EQ(err(), "");
  {
    vx::ftext longname(70);
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, "ints.har", "old", "header", ok, e);
    std::vector<int32_t> m(6, 0);
    // Read with the matrix's full size, 3 by 2, as declared size, so m is filled without gaps and
    // can be compared with the store directly.
    getimc(u, "HEAD", m, 3, 2, 3, 2, longname, e);
    ASSERT_EQ(err(), "");
    close(u);
    EXPECT_EQ(m, store.ints[vxtest::I2]);
    EXPECT_EQ(vxtest::trimmed(longname), "Integers");
  }

  // To a text file: the matrix with its sets' names.
  new_file();
  c = call{};
  c.no = vxtest::I2;
  c.to = "txt";
  c.unit = unit;
  run(c);
  ASSERT_EQ(err(), "");
  const std::string t = written();
  EXPECT_NE(t.find(" 3 2  integer row_order;\n"), std::string::npos) << t;
  // The store holds 1 2 3 for north and 4 5 6 for south, so the text's row for agri shows 1 and 4.
  EXPECT_NE(t.find(" !%2=      north       south\n               1           4  !%1=agri\n"), std::string::npos) << t;
}

TEST_F(value_writer, TextTerminalAndDisplayThroughTheShortForm) {
  // The 1 after the long name asks for the comment block before the values; the 0 after it is the
  // as-reals flag.
  zgwcvv("zg", "cs", vxtest::V, "txt", unit, "HEAD", " ", 1, 0, e);
  ASSERT_EQ(err(), "");
  const std::string t = written();
  // The comment block of the coefficient comes first, then the values.
  EXPECT_EQ(t.rfind(" \n !\n ! Values of V(COM,REG) - an array of size 3x2\n !---------------------\n", 0), 0u) << t;
  EXPECT_NE(t.find(" 3 2  real row_order;\n"), std::string::npos) << t;
  EXPECT_NE(t.find("   11.000000       21.000000     !%1=agri\n"), std::string::npos) << t;

  // The terminal, whatever the unit given.
  clean();
  // The blanks after "ter" must not matter either.
  zgwcvv("zg", "cs", vxtest::S, "ter  ", 77, "HEAD", " ", 0, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("4.5")) << out();

  // The Display file.
  new_file();
  zgwcvv("zg", "cs", vxtest::V, "dsp", unit, " ", " ", 0, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_NE(written().find("Display of (all of) 'V(COM,REG)'."), std::string::npos) << written();

  // Only the four file and terminal destinations.
  clean();
  zgwcvv("zg", "cs", vxtest::V, "arr-gaps", unit, " ", " ", 0, 0, e);
  expect_refused("E-Invalid WriteTo value for ZGWCVV: arr-gaps", true, "ZGWCVV");
  // The short form refuses the destination itself, so the trace must not name the longer routine.
  EXPECT_FALSE(printed("ZGWCVVA"));
}

// zgutca copies updated values over the current ones. The fixture's store hands out pointers to
// its own vectors, so the copy shows directly in store.reals.
TEST_F(value_writer, UpdatedValuesIntoTheCurrentOnes) {
  // The chosen block takes the updated values, the rest keeps its own.
  zgutca("zg", vxtest::U, 1, ha::seven({vxtest::SUB}), ha::seven({0}), 0, kxinc5::st.numss, e);
  ASSERT_EQ(err(), "");
  // U starts as 1 2 3 with updates 10 20 30; SUB covers elements 1 and 3 of COM, so the 2 stays.
  EXPECT_EQ(store.reals[vxtest::U], (std::vector<float>{10, 2, 30}));
  // New updates tell this copy from the last one: fixing element 2 may change only the middle
  // value, to -2.
  store.updated[vxtest::U] = {-1, -2, -3};
  zgutca("zg", vxtest::U, 1, ha::seven({vxtest::COM}), ha::seven({2}), 0, kxinc5::st.numss, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(store.reals[vxtest::U], (std::vector<float>{10, -2, 30}));
  // Without argument information the sets and elements are all 0 and the whole coefficient is
  // copied.
  zgutca("zg", vxtest::U, 0, ha::dims7(0), ha::dims7(0), 0, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(store.reals[vxtest::U], (std::vector<float>{-1, -2, -3}));

  // The interpreter's current values in RCMEM.
  kxinc4::allrcm("p", 5, e);
  kxinc7::allucm("p", 3, e);
  // Zeros on both sides of the block show a copy that starts early or runs on: U fills positions 2
  // to 4 of five.
  kxinc4::st.rcmem.fill(0.0f);
  for (int32_t j = 1; j <= 3; ++j) kxinc7::st.ucmem(j) = static_cast<float>(j);
  kxinc1::st.cswkst(vxtest::U) = 2;
  kxinc1::st.ucwkst(vxtest::U) = 1;
  zgutca("kx", vxtest::U, 0, ha::dims7(0), ha::dims7(0), 0, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(std::vector<float>(kxinc4::st.rcmem.begin(), kxinc4::st.rcmem.end()), (std::vector<float>{0, 1, 2, 3, 0}));

  // Not updated, and out of range (before any flag is read).
  clean();
  zgutca("zg", vxtest::V, 0, ha::dims7(0), ha::dims7(0), 0, 0, e);
  expect_refused("E-Invalid CSNO", true, "ZGUTCA");
  EXPECT_TRUE(printed("Coefficient is \"V\" - not updated")) << out();
  clean();
  // E0 is the last coefficient, so this number is one past the end, where the tables have no name
  // or flag to report.
  zgutca("zg", vxtest::E0 + 1, 0, ha::dims7(0), ha::dims7(0), 0, 0, e);
  expect_refused("E - csno out of range", true, "ZGUTCA");
  EXPECT_FALSE(printed("not updated"));
}

}  // namespace
